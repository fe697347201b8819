#pragma once

#include "editor/TreeSearch.h"

#include <QMainWindow>
#include <QMap>

class Project;
class TCloneFrm;
class TProgramFrm;
class GlyphLabel;
class QAction;
class QActionGroup;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QScrollArea;

// The main window: the toolbar of glyph buttons, the device library and the
// object tree on the left, the panels of the selected object on the right, a
// splitter between them, the search box and the status line.
class TMainFrm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainFrm(Project& project, QWidget* parent = nullptr);
    ~TMainFrm() override;

    Project& project() { return project_; }
    TCloneFrm* cloneFrm() const { return CloneFrm; }
    TProgramFrm* programFrm() const { return ProgramFrm; }
    GlyphLabel* glyph(const QString& objectName) const { return glyphs_.value(objectName); }
    QAction* action(const QString& objectName) const { return actions_.value(objectName); }
    QMenu* toolsMenu() const { return ToolsPMn; }
    QMenu* recentMenu() const { return RecentPMn; }

    // The left column's two editors and the right column's box are placed by
    // the window's layout rules; the editors come from their own classes.
    void setLibraryWidget(QWidget* widget);
    void setObjectsWidget(QWidget* widget);
    QScrollArea* propertiesBox() const { return PropertiesBox; }
    QPlainTextEdit* descriptionMemo() const { return ProperyDescMem; }

    int splitterLeft() const;
    // Moves the splitter as a drag would, within its limits, and re-lays out.
    void placeSplitter(int left);

    void UpdateMainFormCaption();
    void MarkAsModified();

    // The project search on the node texts of the tree in pre-order; returns
    // the matching index or -1.
    int searchNext(const QStringList& textsInPreOrder);

signals:
    // Enter in the search box: the tree answers with the node to select.
    void searchRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createGlyphs();
    void createActions();
    void createToolsMenu();
    void layoutWindow();
    GlyphLabel* addGlyph(const QString& name, char16_t glyph, int size, const QString& title,
                         const QString& longText, QWidget* parent);
    void showHint(const QString& longText);

    void CloneLblClick();
    void ToolsLblClick();
    void RecentLblClick();
    void QuorselGeneratorMnIClick();
    void OptionsLblClick();

    Project& project_;
    TCloneFrm* CloneFrm = nullptr;
    TProgramFrm* ProgramFrm = nullptr;

    QFrame* ToolbarBvl = nullptr;
    QLabel* LibraryLbl = nullptr;
    QWidget* LibraryPnl = nullptr;
    QLabel* ObjectsLbl = nullptr;
    QWidget* ObjectsPnl = nullptr;
    QLineEdit* SearchEdt = nullptr;
    QLabel* PropertiesLbl = nullptr;
    QScrollArea* PropertiesBox = nullptr;
    QPlainTextEdit* ProperyDescMem = nullptr;
    QFrame* SplitterPnl = nullptr;
    QMenu* ToolsPMn = nullptr;
    QMenu* RecentPMn = nullptr;

    QMap<QString, GlyphLabel*> glyphs_;
    QMap<QString, QAction*> actions_;
    TreeSearch search_;
    int splitterLeft_ = 283;
    bool MDown = false;
    int MX = 0;
};
