#include "editor/project/ByteState.h"
#include "editor/project/Project.h"
#include "editor/properties/ui/PropertyPanel.h"
#include "editor/properties/ui/PropertyPanelStack.h"
#include "editor/script/RunExpression.h"

#include "../../support/CraftedDefinitions.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

namespace {

const QString Type = QStringLiteral("PropTest");

class PropertyPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        QFile file(QStringLiteral(OVIRA_FIXTURES "/PropTest.ini"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        ASSERT_TRUE(project.store().LoadDeviceIniFromBytes(Type, file.readAll()));
        auto item = std::make_unique<TDeviceItem>();
        item->DeviceType = Type;
        item->EEPROM.assign(64, 0xAA);
        item->EEPROM[20] = 7;
        item->EEPROM[21] = 0x0F;
        item->EEPROM[22] = 6;
        item->EEPROM[40] = 0x00;
        item->EEPROM[41] = 251;
        device = project.appendDevice(std::move(item), Bytes(64, ByteState::Definition | ByteState::InSync));
        stack.resize(400, 400);
        stack.show();
    }

    template <typename T> T* control(const QString& name) const { return stack.findChild<T*>(name); }
    quint8 byte(int address) const { return project.device(device).EEPROM[address]; }
    quint8 state(int address) const { return project.copies().GetActiveEEByteState(device, address); }

    Project project;
    ScriptHost host;
    PropertyPanelStack stack{project, host};
    int device = -1;
};

TEST_F(PropertyPanelTest, ShowsTheSubItemsControlsFilledFromTheImage) {
    ASSERT_TRUE(stack.showDevice(device, 0));
    auto* panel = control<PropertyPanel>(QStringLiteral("DevPropTestPropsRelay1Pnl"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(stack.shownPanel(), panel);
    EXPECT_FALSE(project.isModified());

    auto* delay = control<QLineEdit>(QStringLiteral("DevPropTestProp0Edt"));
    ASSERT_NE(delay, nullptr);
    EXPECT_EQ(delay->text(), QStringLiteral("7"));
    auto* label = control<QLabel>(QStringLiteral("DevPropTestProp0Lbl"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Delay:"));
    EXPECT_EQ(label->buddy(), delay);
    EXPECT_TRUE(control<QCheckBox>(QStringLiteral("DevPropTestProp1Chk"))->isChecked());
    EXPECT_EQ(control<QComboBox>(QStringLiteral("DevPropTestProp2Cmb0"))->currentText(),
              QStringLiteral("On"));
    EXPECT_EQ(control<QComboBox>(QStringLiteral("DevPropTestProp2Cmb1"))->currentText(),
              QStringLiteral("Fast"));
    EXPECT_EQ(control<QComboBox>(QStringLiteral("DevPropTestProp2Cmb1"))->accessibleName(),
              QStringLiteral("Mode (2 of 2)"));

    // A property outside the image is there, disabled, and says why.
    auto* broken = control<QLineEdit>(QStringLiteral("DevPropTestProp6Edt"));
    ASSERT_NE(broken, nullptr);
    EXPECT_FALSE(broken->isEnabled());
    EXPECT_TRUE(control<QLabel>(QStringLiteral("DevPropTestProp6Lbl"))
                    ->accessibleDescription()
                    .contains(QLatin1String("Unavailable")));
    // A property of no sub-item gets no control.
    EXPECT_EQ(control<QLineEdit>(QStringLiteral("DevPropTestProp7Edt")), nullptr);
    // The hints of every panel of the type show their ranges through GetF,
    // worked out after the values.
    EXPECT_EQ(control<QLineEdit>(QStringLiteral("DevPropTestProp5Edt"))->statusTip(),
              QStringLiteral("Threshold in volts. (0-100)"));

    // The other sub-item's panel, and an entry without properties.
    ASSERT_TRUE(stack.showDevice(device, 1));
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(control<QLineEdit>(QStringLiteral("DevPropTestProp5Edt"))->text(), QStringLiteral("25.1"));
    EXPECT_FALSE(stack.showDevice(device, 2));
    EXPECT_EQ(stack.shownPanel(), nullptr);
    EXPECT_FALSE(stack.showDevice(device + 1, 0));
}

TEST_F(PropertyPanelTest, EditingControlsWritesTheFieldAndMarksTheProject) {
    ASSERT_TRUE(stack.showDevice(device, 0));
    QSignalSpy described(&stack, &PropertyPanelStack::describe);

    auto* delay = control<QLineEdit>(QStringLiteral("DevPropTestProp0Edt"));
    delay->selectAll();
    QTest::keyClicks(delay, QStringLiteral("300"));
    EXPECT_TRUE(stack.isPropertyChanging());
    EXPECT_FALSE(project.isModified());
    QTest::keyClick(delay, Qt::Key_Return);
    EXPECT_FALSE(stack.isPropertyChanging());
    EXPECT_EQ(byte(20), 0xFF);
    EXPECT_EQ(state(20), ByteState::UserData);
    EXPECT_TRUE(project.isModified());
    EXPECT_EQ(delay->text(), QStringLiteral("255")); // what is shown is what is stored
    ASSERT_FALSE(described.isEmpty());
    EXPECT_TRUE(described.last().at(0).toString().contains(QLatin1String("(0-255)")));

    control<QCheckBox>(QStringLiteral("DevPropTestProp1Chk"))->click();
    EXPECT_EQ(byte(21), 0x07);

    control<QComboBox>(QStringLiteral("DevPropTestProp2Cmb1"))->setCurrentIndex(0); // Slow
    EXPECT_EQ(byte(22), 4);

    auto* label = control<QLineEdit>(QStringLiteral("DevPropTestProp3Edt"));
    EXPECT_EQ(label->maxLength(), 8);
    label->selectAll();
    QTest::keyClicks(label, QStringLiteral("ABC"));
    QTest::keyClick(label, Qt::Key_Return);
    EXPECT_EQ((Bytes(project.device(device).EEPROM.begin() + 24, project.device(device).EEPROM.begin() + 29)),
              (Bytes{0x41, 0x42, 0x43, 0x00, 0xAA}));
    EXPECT_EQ(state(27), ByteState::UserData);
    EXPECT_EQ(state(28), ByteState::Definition | ByteState::InSync);

    ASSERT_TRUE(stack.showDevice(device, 1));
    auto* threshold = control<QLineEdit>(QStringLiteral("DevPropTestProp5Edt"));
    threshold->selectAll();
    QTest::keyClicks(threshold, QStringLiteral("30"));
    QTest::keyClick(threshold, Qt::Key_Return);
    EXPECT_EQ(byte(40), 0x01);
    EXPECT_EQ(byte(41), 0x2C);
    EXPECT_EQ(threshold->text(), QStringLiteral("30"));
}

// A device of a type defined in the test, its panel of SubItems entry 0 shown
// in an active window; each formula may run for `LimitMs`.
template <int LimitMs> struct InlinePanel : ::testing::Test {
    void show(const QByteArray& properties) {
        showDefinition("[General]\nEEPROMSize=32\nSubItems=Main[O]\n[Properties]\n" + properties, 32);
    }
    void showDefinition(const QByteArray& definition, int imageSize) {
        ASSERT_TRUE(project.store().LoadDeviceIniFromBytes("Odd", definition));
        auto item = std::make_unique<TDeviceItem>();
        item->DeviceType = "Odd";
        item->EEPROM.assign(size_t(imageSize), 0);
        device = project.appendDevice(std::move(item), Bytes(size_t(imageSize), ByteState::Definition));
        stack.resize(400, 300);
        stack.show();
        QApplication::setActiveWindow(&stack);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&stack));
        ASSERT_TRUE(stack.showDevice(device, 0));
    }
    template <typename T> T* control(const char* name) const { return stack.findChild<T*>(name); }
    // Types `typed` into the edit as a user does and presses Enter; the
    // edit's text afterwards.
    QString store(const char* name, const char* typed) {
        auto* edit = control<QLineEdit>(name);
        EXPECT_NE(edit, nullptr) << name;
        if (!edit)
            return QString();
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, typed);
        QTest::keyClick(edit, Qt::Key_Return);
        return edit->text();
    }

    Project project;
    ScriptHost host{std::chrono::milliseconds(LimitMs)};
    PropertyPanelStack stack{project, host};
    int device = -1;
};

// Each formula may run far longer than an action's budget, so that an
// endless one spends the budget whatever the machine's speed.
using InlineTypePanel = InlinePanel<30000>;
// Each formula has a user's time limit.
using DefaultLimitPanel = InlinePanel<int(ScriptHost::DefaultTimeLimit.count())>;

// Slightly irregular texts of existing definitions ("0 - 100", "Boolean", a
// blank after a choice list) keep their properties shown and editable.
TEST_F(InlineTypePanel, IrregularTextsStayShownAndEditable) {
    show("Count=3\n"
         "Prp0SAdr=20|1\nPrp0GetF=[Value]\nPrp0SetF=[Value]\nPrp0Rang=0 - 100\nPrp0Name=Level\n"
         "Prp1SAdr=21|1\nPrp1Rang=Boolean\nPrp1Name=Enabled\n"
         "Prp2SAdr=22|1\nPrp2GetF={Off,On} \nPrp2Name=Mode\n");
    auto* level = control<QLineEdit>("DevOddProp0Edt");
    auto* enabled = control<QCheckBox>("DevOddProp1Chk");
    auto* mode = control<QComboBox>("DevOddProp2Cmb0");
    ASSERT_TRUE(level && enabled && mode);
    for (QWidget* c :
         {static_cast<QWidget*>(level), static_cast<QWidget*>(enabled), static_cast<QWidget*>(mode)})
        EXPECT_TRUE(c->isEnabled()) << c->objectName().toStdString();

    QTest::mouseClick(level, Qt::LeftButton);
    QTest::keyClick(level, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(level, "150");
    QTest::keyClick(level, Qt::Key_Return);
    EXPECT_EQ(project.device(device).EEPROM[20], 100);
    EXPECT_EQ(level->text(), "100");

    enabled->setFocus();
    QTest::keyClick(enabled, Qt::Key_Space);
    EXPECT_EQ(project.device(device).EEPROM[21], 0x01);

    mode->setFocus();
    QTest::keyClick(mode, Qt::Key_Down);
    EXPECT_EQ(mode->currentText(), "On");
    EXPECT_EQ(project.device(device).EEPROM[22], 0x01);
}

// A caption cut where the controls begin shows its whole text in its pop-up,
// above the description; the controls' hints reach the status line.
TEST_F(InlineTypePanel, CutCaptionsShowTheirWholeTextInThePopup) {
    show(
        "Count=2\n"
        "Prp0SAdr=20|1\nPrp0GetF=[Value]\nPrp0SetF=[Value]\nPrp0Rang=0-9\n"
        "Prp0Name=Delay before the output switches off again\nPrp0Desc=In seconds.\n"
        "Prp1SAdr=21|1\nPrp1GetF=[Value]\nPrp1SetF=[Value]\nPrp1Rang=0-9\nPrp1Name=Delay\nPrp1Desc=Short.\n");
    auto* cut = control<QLabel>("DevOddProp0Lbl");
    auto* whole = control<QLabel>("DevOddProp1Lbl");
    ASSERT_TRUE(cut && whole);
    EXPECT_LE(cut->geometry().right(), 128);
    EXPECT_LT(cut->width(), cut->sizeHint().width());
    // The pop-ups are made when they are first asked for.
    for (QLabel* label : {cut, whole}) {
        QHelpEvent tip(QEvent::ToolTip, QPoint(2, 2), label->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(label, &tip);
    }
    QToolTip::hideText();
    EXPECT_EQ(cut->toolTip(), "Delay before the output switches off again:\nIn seconds.");
    EXPECT_EQ(whole->toolTip(), "Short.");
    EXPECT_EQ(cut->accessibleDescription(), "In seconds.");
    EXPECT_EQ(control<QLineEdit>("DevOddProp0Edt")->statusTip(), "In seconds. (0-9)");
}

// A caption of thousands of characters is measured by its start: it is cut
// where the room ends like a short one, and its pop-up holds all of it; a
// check box with such a caption is as high as any other.
TEST_F(InlineTypePanel, VeryLongCaptionsAreCutLikeShortOnes) {
    const QByteArray name(3000, 'w');
    show("Count=3\n"
         "Prp0SAdr=20|1\nPrp0GetF=[Value]\nPrp0SetF=[Value]\nPrp0Rang=0-9\nPrp0Name=" +
         name +
         "\nPrp0Desc=Long.\n"
         "Prp1SAdr=21|1\nPrp1Rang=Bool0\nPrp1Name=" +
         name +
         "\n"
         "Prp2SAdr=22|1\nPrp2Rang=Bool1\nPrp2Name=Short\n");
    auto* label = control<QLabel>("DevOddProp0Lbl");
    ASSERT_NE(label, nullptr);
    // It shows what its room can hold; screen readers get all of it.
    EXPECT_TRUE(QString::fromLatin1(name + ":").startsWith(label->text()));
    EXPECT_EQ(label->accessibleName(), QString::fromLatin1(name + ":"));
    EXPECT_LE(label->geometry().right(), 128);
    QHelpEvent tip(QEvent::ToolTip, QPoint(2, 2), label->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(label, &tip);
    QToolTip::hideText();
    EXPECT_EQ(label->toolTip(), QString::fromLatin1(name + ":\nLong."));
    EXPECT_EQ(control<QCheckBox>("DevOddProp1Chk")->height(), control<QCheckBox>("DevOddProp2Chk")->height());
}

// Storing a value has a formula budget of its own. A value outside the range
// runs SetF, then GetF to show what is stored. SetF stores the clamped value
// at once; GetF never ends, and as each formula may run longer than the
// action's budget, it runs until the budget is spent and gives nothing. The
// budget is generous, so that SetF (after a new helper replaced the one the
// showing's GetF ended) fits in it however busy the machine is.
TEST_F(InlineTypePanel, StoringAValueHasAFormulaBudget) {
    const QByteArray endless = CraftedDefinitions::hostileFormula(CraftedDefinitions::Hostile::Loop);
    host.setActionBudget(std::chrono::seconds(3));
    show("Count=1\nPrp0SAdr=20|1\nPrp0GetF=" + endless +
         "\nPrp0SetF=[Value]\nPrp0Rang=0-99\nPrp0Name=Slow\n");
    QSignalSpy cut(&stack, &PropertyPanelStack::formulasCutShort);
    auto* edit = control<QLineEdit>("DevOddProp0Edt");
    ASSERT_NE(edit, nullptr);
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, "500");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(project.device(device).EEPROM[20], 99);
    EXPECT_EQ(edit->text(), QString());
    ASSERT_EQ(cut.count(), 1);
    EXPECT_TRUE(cut.first().at(0).toString().contains(QLatin1String("Odd")));
}

// A value whose SetF the budget cut short is unknown: nothing is stored, the
// edit shows the stored value again and the status line says why. A SetF
// that merely cannot be evaluated gives 0, raised to the minimum, as before.
// The endless SetF runs last, so that no helper has to start again before
// the other one; each formula may run longer than the budget, so the endless
// one is cut by the budget whatever the machine's speed.
TEST_F(InlineTypePanel, AValueWhoseFormulaWasCutShortIsNotStored) {
    const QByteArray endless = CraftedDefinitions::hostileFormula(CraftedDefinitions::Hostile::Loop);
    host.setActionBudget(std::chrono::seconds(2));
    show("Count=2\n"
         "Prp0SAdr=20|1\nPrp0GetF=[Value]\nPrp0SetF=" +
         endless +
         "\nPrp0Rang=5-99\nPrp0Name=Endless\n"
         "Prp1SAdr=21|1\nPrp1GetF=[Value]\nPrp1SetF=Math.floor(\nPrp1Rang=5-99\nPrp1Name=Broken\n");
    project.device(device).EEPROM[20] = 42;
    project.device(device).EEPROM[21] = 43;
    ASSERT_TRUE(stack.showDevice(device, 0));
    QSignalSpy status(&stack, &PropertyPanelStack::formulasCutShort);

    EXPECT_EQ(store("DevOddProp1Edt", "7"), "5");
    EXPECT_EQ(project.device(device).EEPROM[21], 5);
    EXPECT_EQ(project.copies().GetActiveEEByteState(device, 21), ByteState::UserData);
    EXPECT_EQ(status.count(), 0);
    project.clearModified();

    EXPECT_EQ(store("DevOddProp0Edt", "7"), "42");
    EXPECT_EQ(project.device(device).EEPROM[20], 42);
    EXPECT_EQ(project.copies().GetActiveEEByteState(device, 20), ByteState::Definition);
    EXPECT_FALSE(project.isModified());
    EXPECT_FALSE(stack.isPropertyChanging());
    ASSERT_EQ(status.count(), 1);
    EXPECT_EQ(status.first().at(0).toString(),
              "The Odd definition's formulas were cut short after 2000 ms; the value was not stored.");
}

// With a generous budget, a SetF that never ends meets its own time limit:
// nothing is stored for it either, and the status line names that limit,
// not the budget. SetFs that fail on their own (a syntax error, no number,
// no value, an exception) store 0 raised to the minimum, 100; the fields
// hold 800 before, and a SetF that works stores what it gives.
TEST_F(DefaultLimitPanel, AValueWhoseFormulaItsTimeLimitEndedIsNotStored) {
    host.setActionBudget(std::chrono::seconds(60));
    const std::vector<QByteArray> setFs = {
        "while(true){}", CraftedDefinitions::hostileFormula(CraftedDefinitions::Hostile::Loop),
        "Math.floor(",   "'many'",
        "undefined",     "(function(){throw new Error('no')})()",
        "[Value]*2",
    };
    constexpr int Endless = 2;
    showDefinition(CraftedDefinitions::conversions(setFs), 32);
    Bytes& image = project.device(device).EEPROM;
    for (size_t i = 0; i < setFs.size(); ++i) {
        image[9 + 2 * i] = 0x03;
        image[10 + 2 * i] = 0x20;
    }
    ASSERT_TRUE(stack.showDevice(device, 0));
    QSignalSpy status(&stack, &PropertyPanelStack::formulasCutShort);

    for (size_t i = 0; i < setFs.size(); ++i) {
        SCOPED_TRACE(setFs[i].toStdString());
        const int at = 9 + 2 * int(i);
        const bool endless = i < Endless;
        const bool works = i + 1 == setFs.size();
        project.clearModified();
        status.clear();
        const QByteArray edit = "DevOddProp" + QByteArray::number(qulonglong(i)) + "Edt";
        EXPECT_EQ(store(edit.constData(), "250"), endless ? "800" : works ? "500" : "100");
        EXPECT_EQ((Bytes{image[size_t(at)], image[size_t(at) + 1]}), endless ? (Bytes{0x03, 0x20})
                                                                     : works ? (Bytes{0x01, 0xF4})
                                                                             : (Bytes{0x00, 0x64}));
        for (const int a : {at, at + 1})
            EXPECT_EQ(project.copies().GetActiveEEByteState(device, a),
                      endless ? ByteState::Definition : ByteState::UserData);
        EXPECT_EQ(project.isModified(), !endless);
        EXPECT_FALSE(stack.isPropertyChanging());
        if (endless) {
            ASSERT_EQ(status.count(), 1);
            EXPECT_EQ(status.first().at(0).toString(), "A formula of the Odd definition was stopped at its "
                                                       "time limit of 200 ms; the value was not stored.");
        } else {
            EXPECT_EQ(status.count(), 0);
        }
    }
}

TEST_F(PropertyPanelTest, ACommitAfterTheDeviceListChangedWritesNothing) {
    for (int k = 0; k < 2; ++k) {
        auto item = std::make_unique<TDeviceItem>();
        item->DeviceType = Type;
        item->EEPROM.assign(64, 0);
        project.appendDevice(std::move(item), Bytes(64, ByteState::Definition));
    }
    ASSERT_TRUE(stack.showDevice(1, 0));
    project.removeDevice(0); // index 1 now holds the other device of the type
    project.clearModified();

    auto* delay = control<QLineEdit>(QStringLiteral("DevPropTestProp0Edt"));
    delay->selectAll();
    QTest::keyClicks(delay, QStringLiteral("9"));
    QTest::keyClick(delay, Qt::Key_Return);
    EXPECT_EQ(project.device(0).EEPROM[20], 0);
    EXPECT_EQ(project.device(1).EEPROM[20], 0);
    EXPECT_FALSE(project.isModified());
    EXPECT_FALSE(stack.isPropertyChanging());
}

TEST_F(PropertyPanelTest, LeavingAnEditStoresOnlyWhatWasTyped) {
    ASSERT_TRUE(stack.showDevice(device, 0));
    auto* delay = control<QLineEdit>(QStringLiteral("DevPropTestProp0Edt"));
    QFocusEvent out(QEvent::FocusOut);

    QApplication::sendEvent(delay, &out);
    EXPECT_FALSE(project.isModified());
    EXPECT_EQ(state(20), ByteState::Definition | ByteState::InSync);

    delay->selectAll();
    QTest::keyClicks(delay, QStringLiteral("12"));
    QApplication::sendEvent(delay, &out);
    EXPECT_EQ(byte(20), 12);
    EXPECT_TRUE(project.isModified());
    EXPECT_FALSE(stack.isPropertyChanging());
}

TEST_F(PropertyPanelTest, LaysRowsOutFromTheTopOfEachPanel) {
    ASSERT_TRUE(stack.showDevice(device, 0));
    const int width = control<PropertyPanel>(QStringLiteral("DevPropTestPropsRelay1Pnl"))->width();
    EXPECT_EQ(
        control<QLineEdit>(QStringLiteral("DevPropTestProp0Edt"))->geometry(),
        QRect(128, 8, width - 136, control<QLineEdit>(QStringLiteral("DevPropTestProp0Edt"))->height()));
    EXPECT_EQ(control<QCheckBox>(QStringLiteral("DevPropTestProp1Chk"))->y(), 38);
    // The check box row moves the later rows up by 4.
    auto* first = control<QComboBox>(QStringLiteral("DevPropTestProp2Cmb0"));
    auto* second = control<QComboBox>(QStringLiteral("DevPropTestProp2Cmb1"));
    EXPECT_EQ(first->y(), 64);
    EXPECT_EQ(first->width(), (width - 136) / 2 - 4);
    EXPECT_EQ(second->x(), 128 + first->width() + 4);
    EXPECT_EQ(control<QLabel>(QStringLiteral("DevPropTestProp2Lbl"))->y(), 67);
    EXPECT_EQ(control<QLineEdit>(QStringLiteral("DevPropTestProp3Edt"))->y(), 94);

    // Another panel starts at the top again.
    ASSERT_TRUE(stack.showDevice(device, 1));
    EXPECT_EQ(control<QLineEdit>(QStringLiteral("DevPropTestProp4Edt"))->y(), 8);
}

TEST_F(PropertyPanelTest, ControlsAreBuiltOncePerTypeUntilTheReset) {
    stack.CreatePropertyControls(Type);
    auto* panel = control<PropertyPanel>(QStringLiteral("DevPropTestPropsRelay1Pnl"));
    ASSERT_NE(panel, nullptr);
    stack.CreatePropertyControls(Type);
    ASSERT_TRUE(stack.showDevice(device, 0));
    EXPECT_EQ(stack.shownPanel(), panel);

    QTest::keyClicks(control<QLineEdit>(QStringLiteral("DevPropTestProp0Edt")), QStringLiteral("5"));
    ASSERT_TRUE(stack.isPropertyChanging());
    stack.reset();
    EXPECT_FALSE(stack.isPropertyChanging());
    EXPECT_FALSE(stack.hasPropertyControls(Type));
    EXPECT_EQ(control<PropertyPanel>(QStringLiteral("DevPropTestPropsRelay1Pnl")), nullptr);
    EXPECT_EQ(byte(20), 7); // typed text that was never committed is not stored

    // A type whose definition is not loaded gets nothing, and nothing that
    // would stop it from being built once it is.
    project.store().UnloadAllDeviceInis();
    EXPECT_FALSE(stack.showDevice(device, 0));
    EXPECT_FALSE(stack.hasPropertyControls(Type));
}

TEST_F(PropertyPanelTest, ACommitForADeviceOfAnotherTypeWritesNothing) {
    ASSERT_TRUE(stack.showDevice(device, 0));
    project.device(device).DeviceType = QStringLiteral("Other");
    auto* delay = control<QLineEdit>(QStringLiteral("DevPropTestProp0Edt"));
    delay->selectAll();
    QTest::keyClicks(delay, QStringLiteral("9"));
    QTest::keyClick(delay, Qt::Key_Return);
    EXPECT_EQ(byte(20), 7);
    EXPECT_FALSE(project.isModified());
    EXPECT_FALSE(stack.isPropertyChanging());
}

} // namespace
