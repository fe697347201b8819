#pragma once

class QAction;
class QLineEdit;
class QString;

// The eye button at the end of a masked edit, as password fields have it: a
// click shows what was typed, so a wrong secret can be seen and fixed; a
// second click masks it again. The edit starts masked.
QAction* addRevealAction(QLineEdit& edit, const QString& objectName);
