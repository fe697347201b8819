#pragma once

#include <QDialog>
#include <QStringList>

struct AppSettings;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

// "Settings": edits the program's settings. Every showing loads the controls
// from the settings; OK stores them back, Cancel leaves them untouched.
class TSettingsFrm : public QDialog {
    Q_OBJECT
public:
    // Typed numbers that are not integers are replaced by these.
    static constexpr int TCPFallback = 3000;
    static constexpr int RespFallback = 1000;
    static constexpr int SendFallback = 10;
    static constexpr int WriteFallback = 10;

    explicit TSettingsFrm(AppSettings& settings, QWidget* parent = nullptr);

    // URLs of the archives listed by the definition download, parallel to
    // DevicesLst.
    QStringList NewDevicesList;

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

    AppSettings& settings_;
    QCheckBox* BackupChk;
    QCheckBox* GroupNameChk;
    QCheckBox* SubgroupNameChk;
    QCheckBox* RTLChk;
    QLineEdit* TCPEdt;
    QLineEdit* RespEdt;
    QLineEdit* SendEdt;
    QLineEdit* WriteEdt;
    QCheckBox* IndyChk;
    QPlainTextEdit* ReposMem;
    QListWidget* DevicesLst;
    QPlainTextEdit* ProgressMem;
    QPushButton* DownloadBtn;
    QPushButton* OkBtn;
    QPushButton* CancelBtn;
};
