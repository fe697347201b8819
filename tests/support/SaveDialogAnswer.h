#pragma once

// Answers the modal windows that a click or key opens in widget tests.

#include "widgets/CheckedSaveDialog.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Runs `answer` on the first modal window of type T that shows within a
// few seconds; a box that shows only after a dialog has closed is met too.
template <typename T> void answerModalOf(std::function<void(T*)> answer) {
    auto* poll = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [poll, tries, answer] {
        if (auto* modal = qobject_cast<T*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            answer(modal);
        } else if (++*tries > 500) {
            poll->stop();
            poll->deleteLater();
            ADD_FAILURE() << "no modal window showed";
        }
    });
    poll->start(10);
}

// Puts `path` into the dialog's file name box and confirms it. (The box is
// Qt's own; a list selection that the dialog keeps from a previous run can
// override selectFile, and typing a path opens its completer.)
inline void chooseInSaveDialog(CheckedSaveDialog* dialog, const QString& path) {
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->setText(path);
    dialog->accept();
}
