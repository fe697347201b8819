#pragma once

#include "workspace/ui/ToolWindow.h"

struct AppSettings;
class DevicesDownloadPage;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "Settings": edits the program's settings. Every showing loads the controls
// from the settings; OK stores them back, Cancel leaves them untouched.
class Workspace;

class TSettingsFrm : public ToolWindow {
    Q_OBJECT
public:
    // Typed numbers that are not integers are replaced by these.
    static constexpr int TCPFallback = 3000;
    static constexpr int RespFallback = 1000;
    static constexpr int SendFallback = 10;
    static constexpr int WriteFallback = 10;

    TSettingsFrm(Workspace& workspace, AppSettings& settings, QWidget* parent = nullptr);

    // The "Devices" tab: the definition download.
    DevicesDownloadPage* downloadPage() const { return DownloadPage; }

signals:
    // OK stored new values: windows that copy the reading direction of
    // device names take it again.
    void settingsApplied();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* createGeneralTab();
    QWidget* createConnectionTab();
    QWidget* createDevicesTab();
    void FormShow();
    void OkBtnClick();

    AppSettings& Settings;
    QCheckBox* BackupChk;
    QCheckBox* GroupNameChk;
    QCheckBox* SubgroupNameChk;
    QCheckBox* RTLChk;
    QLineEdit* TCPEdt;
    QLineEdit* RespEdt;
    QLineEdit* SendEdt;
    QLineEdit* WriteEdt;
    QCheckBox* IndyChk;
    DevicesDownloadPage* DownloadPage;
    QPlainTextEdit* ReposMem;
    QPushButton* OkBtn;
    QPushButton* CancelBtn;
};
