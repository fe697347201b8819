#pragma once

#include <QLineEdit>

class QAction;

// The edit of an access key, which is a secret: at most eight characters,
// masked; the eye at its end (`KeyShowAct`) shows the key until it is
// pressed again.
class AccessKeyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit AccessKeyEdit(QWidget* parent = nullptr);

    QAction* showAction() const { return ShowKeyAct; }

private:
    QAction* ShowKeyAct;
};
