/*
 * Tests QCalcStore::read and write on a FakeSettingsStore, which keeps values in memory, records
 * each successful write in order, and can refuse either the whole key or one named value. Formulas
 * live under QCalc/Count, QCalc/FormulaN and QCalc/NameN. A store with none of these reads as the
 * four built-in formulas. Whatever write stores must read back as the same list.
 */
#include "editor/FakeSettingsStore.h"

#include "editor/calculator/QCalcStore.h"

#include <gtest/gtest.h>

namespace {

// Renders each formula as "name = formula", so one list comparison checks both fields and their
// order.
QStringList shown(const QCalcFormulas& formulas) {
    QStringList out;
    for (const QCalcFormula& f : formulas)
        out << f.name + " = " + f.formula;
    return out;
}

TEST(QCalcStore, FirstRunHasTheBuiltInFormulas) {
    FakeSettingsStore empty;
    // The program's own settings are no formulas.
    empty.values.insert("IP", QString("192.168.1.20"));
    // This key has no "/" after QCalc, so it must not be taken for QCalc/Count, and the built-ins
    // still appear.
    empty.values.insert("QCalcCount", 3);
    EXPECT_EQ(
        shown(QCalcStore::read(empty)),
        QStringList({"LM335 -> C = ([input] * 500 / 1023) - 273", "C -> LM335 = ([input] + 273) * 1023 / 500",
                     "LM335 -> F = (([input] * 500 / 1023) - 273) * 1.8 + 32",
                     "F -> LM335 = (([input] - 32) / 1.8 + 273) * 1023 / 500"}));
}

// Names and formulas are read as pairs up to "Count"; a missing value reads
// as empty, and whatever ends the reading keeps the pairs before it and
// never leaves a name without its formula.
TEST(QCalcStore, MissingValuesReadAsEmptyAndAnUnreadableOneEndsTheReading) {
    struct Case {
        const char* what;
        QMap<QString, FakeSettingsStore::Value> values;
        QStringList expected;
    };
    const QMap<QString, FakeSettingsStore::Value> twoPairs = {{"QCalc/Formula0", QString("[input]*2")},
                                                              {"QCalc/Name0", QString("Double")},
                                                              {"QCalc/Formula1", QString("[input]/2")},
                                                              {"QCalc/Name1", QString("Half")}};
    // Builds one case from the two pairs: extra values are inserted over them, replacing a key
    // already present, and then the keys in drop are removed.
    auto with = [&](std::initializer_list<std::pair<const QString, FakeSettingsStore::Value>> extra,
                    const QStringList& drop = {}) {
        QMap<QString, FakeSettingsStore::Value> v = twoPairs;
        for (const auto& [k, value] : extra)
            v.insert(k, value);
        for (const QString& k : drop)
            v.remove(k);
        return v;
    };
    // A missing value reads as empty, but a value of the wrong type ends the reading at its pair,
    // dropping that pair and every later one. A wrong-typed Name1 therefore keeps only pair 0, and
    // a wrong-typed Formula0 keeps nothing. A Count of 4 over two pairs gives two empty entries.
    const Case cases[] = {
        {"both pairs", with({{"QCalc/Count", 2}}), {"Double = [input]*2", "Half = [input]/2"}},
        {"no Count", with({}), {}},
        {"Count of the wrong type", with({{"QCalc/Count", QString("2")}}), {}},
        {"negative Count", with({{"QCalc/Count", -3}}), {}},
        {"Count beyond the pairs",
         with({{"QCalc/Count", 4}}),
         {"Double = [input]*2", "Half = [input]/2", " = ", " = "}},
        {"a name missing",
         with({{"QCalc/Count", 2}}, {"QCalc/Name1"}),
         {"Double = [input]*2", " = [input]/2"}},
        {"a formula missing",
         with({{"QCalc/Count", 2}}, {"QCalc/Formula0"}),
         {"Double = ", "Half = [input]/2"}},
        {"a whole pair missing",
         with({{"QCalc/Count", 2}}, {"QCalc/Formula0", "QCalc/Name0"}),
         {" = ", "Half = [input]/2"}},
        {"a name of the wrong type", with({{"QCalc/Count", 2}, {"QCalc/Name1", 7}}), {"Double = [input]*2"}},
        {"a formula of the wrong type", with({{"QCalc/Count", 2}, {"QCalc/Formula0", 7}}), {}},
        {"Count 0", with({{"QCalc/Count", 0}}), {}},
    };
    for (const Case& c : cases) {
        FakeSettingsStore store;
        store.values = c.values;
        EXPECT_EQ(shown(QCalcStore::read(store)), c.expected) << c.what;
    }
}

TEST(QCalcStore, ADamagedCountReadsAtMostTheCap) {
    FakeSettingsStore store;
    // Count is the largest 32-bit value, and MaxFormulas + 5 pairs exist; read must stop after
    // exactly MaxFormulas pairs, the last named F(MaxFormulas − 1).
    store.values.insert("QCalc/Count", std::numeric_limits<qint32>::max());
    for (int i = 0; i < QCalcStore::MaxFormulas + 5; ++i) {
        store.values.insert(QString("QCalc/Formula%1").arg(i), QString::number(i));
        store.values.insert(QString("QCalc/Name%1").arg(i), QString("F%1").arg(i));
    }
    const QCalcFormulas read = QCalcStore::read(store);
    ASSERT_EQ(int(read.size()), QCalcStore::MaxFormulas);
    EXPECT_EQ(read.back().name, QString("F%1").arg(QCalcStore::MaxFormulas - 1));
}

TEST(QCalcStore, WritingStoresCountAndPairsAndLeavesOlderValues) {
    FakeSettingsStore store;
    // This value lies beyond the two pairs written next, and write must leave it in place.
    store.values.insert("QCalc/Formula5", QString("old"));
    QCalcStore::write(store, {{"A", "1"}, {"B", "2"}});
    // Count is written before the pairs, and within each pair the formula is written before the
    // name.
    EXPECT_EQ(store.writeOrder,
              QStringList({"QCalc/Count", "QCalc/Formula0", "QCalc/Name0", "QCalc/Formula1", "QCalc/Name1"}));
    EXPECT_EQ(shown(QCalcStore::read(store)), QStringList({"A = 1", "B = 2"}));
    EXPECT_TRUE(store.values.contains("QCalc/Formula5"));

    // No formulas left: the next start has none, not the built-in ones.
    QCalcStore::write(store, {});
    EXPECT_TRUE(QCalcStore::read(store).empty());
}

TEST(QCalcStore, WriteFailuresAreSilentAndKeepWhatWasWritten) {
    FakeSettingsStore store;
    // Writing Name1 fails, and the write stops there. Formula2 and Name2 are never attempted,
    // because an attempt would have succeeded and been recorded. The values written earlier stay.
    store.failWriting = "QCalc/Name1";
    QCalcStore::write(store, {{"A", "1"}, {"B", "2"}, {"C", "3"}});
    EXPECT_EQ(store.writeOrder,
              QStringList({"QCalc/Count", "QCalc/Formula0", "QCalc/Name0", "QCalc/Formula1"}));

    FakeSettingsStore locked;
    // When the key cannot be opened, nothing is written, not even Count.
    locked.writable = false;
    QCalcStore::write(locked, {{"A", "1"}});
    EXPECT_TRUE(locked.writeOrder.isEmpty());
}

} // namespace
