/*
 * Builds a fixed-size dialog of three tabs over an AppSettings held by reference, so that object
 * must outlive the dialog. Each showing calls FormShow to load the controls from it. OK copies the
 * controls back, closes the dialog and emits settingsApplied; Cancel closes without copying. Only
 * the fields on the form are touched; window geometry, recent files and the other values stay as
 * they were.
 */
#include "editor/settings/ui/SettingsFrm.h"

#include "editor/download/ui/DevicesDownloadPage.h"
#include "editor/settings/AppSettings.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Sets the object name and tool tip and hands the same widget back, so a control can be made,
// named and stored in one statement.
template <typename W> W* named(W* widget, const char* name, const QString& hint) {
    widget->setObjectName(QLatin1String(name));
    widget->setToolTip(hint);
    return widget;
}

// A number typed by the user; text that is no integer gives the fallback.
// The link cannot work with a time-out or a number of tries below 1.
int typedNumber(const QLineEdit* edit, int fallback) {
    bool ok = false;
    // Trimmed first, so " 500 " gives 500, while "", "5 0" or "0x10" give the fallback; "0" or
    // "-4" do parse and go through atLeastOne instead.
    const int value = edit->text().trimmed().toInt(&ok, 10);
    return ok ? AppSettings::atLeastOne(value) : fallback;
}

} // namespace

TSettingsFrm::TSettingsFrm(Workspace& workspace, AppSettings& settings, QWidget* parent)
    : ToolWindow(workspace, parent)
    , Settings(settings) {
    setObjectName(QStringLiteral("SettingsFrm"));
    setWindowFlags(DialogFrame);
    setWindowTitle(QStringLiteral("Settings"));

    // The tab builders set the member control pointers that FormShow and OkBtnClick use, so they
    // must run here, before the dialog can be shown.
    auto* pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("SettingsPgc"));
    pages->addTab(createGeneralTab(), QStringLiteral("General"));
    pages->addTab(createConnectionTab(), QStringLiteral("tvn Connection"));
    pages->addTab(createDevicesTab(), QStringLiteral("Devices"));

    OkBtn = named(new QPushButton(QStringLiteral("OK"), this), "OkBtn",
                  QStringLiteral("Click to close this dialog box and apply changes."));
    // Pressing Enter in the dialog presses OK.
    OkBtn->setDefault(true);
    CancelBtn = named(new QPushButton(QStringLiteral("Cancel"), this), "CancelBtn",
                      QStringLiteral("Click to close this dialog box without applying changes."));
    connect(OkBtn, &QPushButton::clicked, this, &TSettingsFrm::OkBtnClick);
    // Cancel goes straight to reject, so no control is copied back.
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addLayout(buttons);
    // The dialog takes its layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QWidget* TSettingsFrm::createGeneralTab() {
    // Made without a parent; addTab reparents it to the tab widget.
    auto* page = new QWidget;
    BackupChk =
        named(new QCheckBox(QStringLiteral("Generate backup file before saving."), page), "BackupChk",
              QStringLiteral("If this box is checked, Ovira will copy last project file to a backup file "
                             "before saving changes."));
    GroupNameChk =
        named(new QCheckBox(QStringLiteral("Include group name to deivce name."), page), "GroupNameChk",
              QStringLiteral("If this box is checked, the group name will be added before devices names."));
    SubgroupNameChk = named(
        new QCheckBox(QStringLiteral("Include subgroup name to deivce name."), page), "SubgroupNameChk",
        QStringLiteral("If this box is checked, the subgroup name will be added before devices names."));
    RTLChk = named(new QCheckBox(QStringLiteral("I am using right-to-left names."), page), "RTLChk",
                   QStringLiteral("If you are using right-to-left names for devices, check this box."));
    auto* layout = new QVBoxLayout(page);
    for (QWidget* w : {BackupChk, GroupNameChk, SubgroupNameChk, RTLChk})
        layout->addWidget(w);
    layout->addStretch();
    return page;
}

QWidget* TSettingsFrm::createConnectionTab() {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    const auto numberEdit = [page, form](const char* name, const QString& label, const QString& hint) {
        // The label gets the edit's hint too, so hovering over either one shows it.
        auto* edit = named(new QLineEdit(page), name, hint);
        auto* lbl = new QLabel(label, page);
        lbl->setBuddy(edit);
        lbl->setToolTip(hint);
        form->addRow(lbl, edit);
        return edit;
    };
    TCPEdt = numberEdit("TCPEdt", QStringLiteral("TCP Timeout (ms):"),
                        QStringLiteral("Specifies the maximum time to wait for TCP data transmission."));
    RespEdt = numberEdit("RespEdt", QStringLiteral("Response Timeout (ms):"),
                         QStringLiteral("Specifies the maximum time to wait for command response."));
    SendEdt = numberEdit("SendEdt", QStringLiteral("Maximum Send Tries:"),
                         QStringLiteral("Specifies the maximum number of tries to send commands."));
    WriteEdt =
        numberEdit("WriteEdt", QStringLiteral("Maximum Write Tries:"),
                   QStringLiteral("Specifies the maximum number of tries to write data into devices."));
    IndyChk = named(new QCheckBox(QStringLiteral("Use Indy for device programming"), page), "IndyChk",
                    QStringLiteral("If there are errors while programming devices, toggle this box."));
    // A row holding one widget spans both columns of the form.
    form->addRow(IndyChk);
    return page;
}

QWidget* TSettingsFrm::createDevicesTab() {
    DownloadPage = new DevicesDownloadPage;
    // The repository text box belongs to the download page, which the dialog shows as its Devices
    // tab.
    ReposMem = DownloadPage->reposMem();
    return DownloadPage;
}

void TSettingsFrm::showEvent(QShowEvent* event) {
    // Controls are loaded before the base class shows the window, and every showing overwrites
    // edits left from a showing that was cancelled.
    FormShow();
    ToolWindow::showEvent(event);
}

void TSettingsFrm::FormShow() {
    RTLChk->setChecked(Settings.RTL);
    // Any of the three line-break forms becomes \n for the editor, so "a\r\nb\rc" shows as three
    // lines; the expression is built once, on first use.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    ReposMem->setPlainText(Settings.Repositories.split(lineBreak).join(QLatin1Char('\n')));
    TCPEdt->setText(QString::number(Settings.TCPTimeOut));
    RespEdt->setText(QString::number(Settings.ResponseTimeOut));
    SendEdt->setText(QString::number(Settings.MaxSendTries));
    WriteEdt->setText(QString::number(Settings.MaxWriteTries));
    IndyChk->setChecked(Settings.UseIndy);
    BackupChk->setChecked(Settings.MakeBackup);
    GroupNameChk->setChecked(Settings.IncludeGroupName);
    SubgroupNameChk->setChecked(Settings.IncludeSubgroupName);
}

void TSettingsFrm::OkBtnClick() {
    Settings.RTL = RTLChk->isChecked();
    // Stored with \r\n breaks: editor text "a\nb" becomes "a\r\nb", so a lone \r read from the
    // store comes back as \r\n.
    Settings.Repositories = ReposMem->toPlainText().split(QLatin1Char('\n')).join(QStringLiteral("\r\n"));
    Settings.TCPTimeOut = typedNumber(TCPEdt, TCPFallback);
    Settings.ResponseTimeOut = typedNumber(RespEdt, RespFallback);
    Settings.MaxSendTries = typedNumber(SendEdt, SendFallback);
    Settings.MaxWriteTries = typedNumber(WriteEdt, WriteFallback);
    Settings.UseIndy = IndyChk->isChecked();
    Settings.MakeBackup = BackupChk->isChecked();
    Settings.IncludeGroupName = GroupNameChk->isChecked();
    Settings.IncludeSubgroupName = SubgroupNameChk->isChecked();
    // accept comes first, so receivers of settingsApplied find the dialog closed and every field
    // already stored.
    accept();
    emit settingsApplied();
}
