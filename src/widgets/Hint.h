#pragma once

class QString;
class QWidget;

// Gives a control of the main window its hint, written "Title|Long text" or
// as one text: the title (or the whole text) is its tooltip, the long text
// (or the whole text) shows in the status line while the mouse is over it.
void setHint(QWidget& control, const QString& hint);
