#pragma once

#include "workspace/ui/ToolWindow.h"
#include <QUrl>

#include <functional>

class QLabel;

// "About...": the program's picture with the maker's logo, its name,
// version and date, and a link to the maker's web page.
class Workspace;

class TAboutFrm : public ToolWindow {
    Q_OBJECT
public:
    // The maker's web page, opened from the link.
    static constexpr const char* MakerWebPage = "https://www.tessivo.com/";

    explicit TAboutFrm(Workspace& workspace, QWidget* parent = nullptr);

    // Opens the link; a failure is ignored. Replaceable for tests.
    std::function<bool(const QUrl&)> OpenUrl;

    void LinkLblClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QLabel* ProgImg;
    QLabel* TsLogoImg;
    QLabel* CoLbl;
    QLabel* TitleLbl;
    QLabel* VerLbl;
    QLabel* DateLbl;
    QLabel* HelpLbl;
    QLabel* OnlineLbl;
    QLabel* LinkLbl;
};
