#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>
#include <QWidget>

// Closes every modal window that opens while it lives and keeps what it said
// (a message box's text, another window's title), so that a box shows in a
// test's expectations instead of waiting for a click.
class ModalWatch {
public:
    ModalWatch() {
        QObject::connect(&Timer, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                const auto* box = qobject_cast<QMessageBox*>(modal);
                Said << (box ? box->text() : modal->windowTitle());
                modal->close();
            }
        });
        Timer.start(0);
    }
    int seen() const { return int(Said.size()); }
    const QStringList& texts() const { return Said; }

private:
    QTimer Timer;
    QStringList Said;
};
