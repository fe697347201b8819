#pragma once

#include <QString>

class QLabel;
class QWidget;

// A label that names `buddy`, for the keyboard and for screen readers; `hint`,
// when there is one, is its tool tip as it is the buddy's.
QLabel* labelFor(const QString& text, QWidget* buddy, QWidget* parent, const QString& hint = {});
