/*
 * Shared high-score store cases that each back end's test program runs through its own
 * StoreTarget. storeCases() builds the list afresh on every call: six fixed cases plus one name
 * case per entry of nameCases(). addStoreCaseRows() turns the list into QTest data rows keyed by
 * case name, and runStoreCase() looks the fetched name up in a rebuilt list and runs that case
 * against the target, so the _data function and the test function must see the same list. Each
 * case expects its tables to be empty when it starts.
 */
#include "storecases.h"

#include "highscorestore.h"

#include <QTest>

using namespace HighScoreStore;

namespace {

void emptyLists(const StoreTarget &)
{
    // Every table is empty, so counting from 0 finds no rows, and clearing or marking an empty
    // table must leave it empty rather than fail.
    for (Integer mode : {PickStates, FindAllStates, PickNames}) {
        QCOMPARE(countScoresAtLeast(mode, 0), 0); // any score qualifies
        QVERIFY(readScoreList(mode).isEmpty());
        clearScoreList(mode);
        markScoresOld(mode);
        QVERIFY(readScoreList(mode).isEmpty());
    }
}

void bestFirstWithTextValuesAndNewMark(const StoreTarget &)
{
    // Marking before each add leaves only the latest row new; the list comes back highest score
    // first (Bob 1300, Ann 700, Cy -5), with score and time read back as text.
    markScoresOld(PickStates);
    addScore(PickStates, "Ann", 700, "01:10:00");
    markScoresOld(PickStates);
    addScore(PickStates, "Bob", 1300, "00:40:12");
    markScoresOld(PickStates);
    addScore(PickStates, "Cy", -5, "03:00:00");
    const QList<ScoreRow> rows = readScoreList(PickStates);
    QCOMPARE(names(rows), (QStringList{"Bob", "Ann", "Cy"}));
    QCOMPARE(rows[0].time, QStringLiteral("00:40:12"));
    QCOMPARE(rows[0].score, QStringLiteral("1300"));
    QCOMPARE(rows[2].score, QStringLiteral("-5"));
    // Only the row of the latest game is new.
    QCOMPARE(rows[0].isNew, false);
    QCOMPARE(rows[1].isNew, false);
    QCOMPARE(rows[2].isNew, true);
    // A mark after the last add clears the new flag from every row.
    markScoresOld(PickStates);
    for (const ScoreRow &row : readScoreList(PickStates))
        QVERIFY(!row.isNew);
}

void qualifyingAgainstAFullList(const StoreTarget &)
{
    for (int i = 0; i < ListLength; ++i)
        addScore(PickStates, QStringLiteral("p%1").arg(i), 500 + 10 * i, "01:00:00");
    // The rows hold 500, 510, ... 660, so all 17 are at or above 500 and a 500 cannot enter; at
    // 501 only 16 are, which leaves a place.
    QCOMPARE(countScoresAtLeast(PickStates, 500), 17); // does not qualify
    QCOMPARE(countScoresAtLeast(PickStates, 501), 16); // qualifies
    QCOMPARE(countScoresAtLeast(PickStates, 661), 0);
    // FindAllStates holds a single row, so even a score of 0 finds only one row at or above it.
    addScore(FindAllStates, "low", 1, "09:00:00");
    QCOMPARE(countScoresAtLeast(FindAllStates, 0), 1); // fewer than 17: any score qualifies
}

void listKeepsItsBestRows(const StoreTarget &)
{
    // 19 rows score 0, 100, ... 1800; the 17 best run from p18 (1800) down to p2 (200), so p0 and
    // p1 must go.
    for (int i = 0; i < 19; ++i)
        addScore(PickNames, QStringLiteral("p%1").arg(i), 100 * i, "01:00:00");
    // Three readings must give the same 17 rows, and afterwards the table itself holds only 17, so
    // the trim happens in the store and not just in the returned list.
    for (int reading = 0; reading < 3; ++reading) {
        const QList<ScoreRow> rows = readScoreList(PickNames);
        QCOMPARE(rows.size(), 17);
        QCOMPARE(rows.first().name, QStringLiteral("p18"));
        QCOMPARE(rows.last().name, QStringLiteral("p2"));
    }
    QCOMPARE(rowsIn(PickNames), 17);
}

void equalScoresListOlderRowsFirst(const StoreTarget &)
{
    // 16 rows of 500 and one of 400: a new 500 qualifies, lands 17th
    // after the older 500s, and the 400 is trimmed.
    for (int i = 0; i < 16; ++i)
        addScore(PickStates, QStringLiteral("old%1").arg(i), 500, "01:00:00");
    addScore(PickStates, "low", 400, "01:00:00");
    markScoresOld(PickStates);
    // Only the 16 rows of 500 are at or above 500, so a new 500 qualifies.
    QCOMPARE(countScoresAtLeast(PickStates, 500), 16);
    addScore(PickStates, "new", 500, "00:59:00");
    const QList<ScoreRow> rows = readScoreList(PickStates);
    QCOMPARE(rows.size(), 17);
    for (int i = 0; i < 16; ++i)
        QCOMPARE(rows[i].name, QStringLiteral("old%1").arg(i));
    // Equal scores keep their order of arrival: the newest 500 sits last, at index 16, and the 400
    // is the row trimmed.
    QCOMPARE(rows[16].name, QStringLiteral("new"));
    QVERIFY(rows[16].isNew);
    QCOMPARE(rowsIn(PickStates), 17);
}

void operationsTouchOnlyTheirOwnTable(const StoreTarget &)
{
    addScore(PickStates, "a", 1, "x");
    addScore(FindAllStates, "b", 2, "x");
    addScore(PickNames, "c", 3, "x");
    // Marking FindAllStates old must leave the new flags of the other two tables as they were.
    markScoresOld(FindAllStates);
    QVERIFY(readScoreList(PickStates).first().isNew);
    QVERIFY(!readScoreList(FindAllStates).first().isNew);
    QVERIFY(readScoreList(PickNames).first().isNew);
    clearScoreList(PickNames);
    QCOMPARE(rowsIn(PickStates), 1);
    QCOMPARE(rowsIn(FindAllStates), 1);
    QCOMPARE(rowsIn(PickNames), 0);
    // Clearing a full table empties it.
    for (int i = 0; i < 18; ++i)
        addScore(PickStates, "p", i, "x");
    clearScoreList(PickStates);
    QVERIFY(readScoreList(PickStates).isEmpty());
}

// One row of the name table: a label for the data row, the name typed, and, where it differs from
// the back end's own rule, the name that must be read back.
struct NameCase
{
    const char *label;
    QString name;
    QString shown = QString(); // null: the name as the back end stores it
};

QList<NameCase> nameCases()
{
    // The 100000-character name expects only its first LongestCell characters back; every other
    // case expects target.storedName of the typed name.
    return {
        {"empty", QString("")},
        {"blanks kept", QString("  Ann  ")},
        {"quotes", QString("O'Brien \"the\" `great` back\\slash")},
        {"sql", QString("x'); DROP TABLE pickstates; --")},
        {"100000 characters, of which the first are read", QString(100000, QChar('W')), QString(LongestCell, QChar('W'))},
        {"right to left", QString::fromUtf8("\u05e9\u05dc\u05d5\u05dd \u0645\u0631\u062d\u0628\u0627")},
        {"emoji", QString::fromUtf8("\U0001F600\U0001F30E x")},
        {"controls", QString::fromUtf8("a\nb\tc\rd\u202e\x01") + QChar(0) + QString("e")},
    };
}

void nameIsStoredExactly(const QString &name, const QString &shown, const StoreTarget &target)
{
    addScore(PickStates, name, 10, "00:10:00");
    const QList<ScoreRow> rows = readScoreList(PickStates);
    QCOMPARE(rows.size(), 1);
    // A null shown falls back to the target's rule for stored names.
    const QString expected = shown.isNull() ? target.storedName(name) : shown;
    // Comparing sizes first makes a shortened or lengthened name fail with two plain lengths.
    QCOMPARE(rows.first().name.size(), expected.size());
    QVERIFY(rows.first().name == expected);
    // All three tables must still exist after the add, which the sql case's name would break if it
    // reached the database as a statement.
    QCOMPARE(target.tableCount(), 3);
}

} // namespace

QList<StoreCase> storeCases()
{
    QList<StoreCase> cases{
        {"empty lists", emptyLists},
        {"best first, text values, new mark", bestFirstWithTextValuesAndNewMark},
        {"qualifying against a full list", qualifyingAgainstAFullList},
        {"a list keeps its best rows", listKeepsItsBestRows},
        {"equal scores list older rows first", equalScoresListOlderRowsFirst},
        {"operations touch only their own table", operationsTouchOnlyTheirOwnTable},
    };
    for (const NameCase &nameCase : nameCases()) {
        // Name and shown are copied out because the lambda outlives both this loop and the
        // temporary list that nameCases() returned.
        const QString name = nameCase.name;
        const QString shown = nameCase.shown;
        // The prefixed label is the case name, so the QTest row and the lookup in runStoreCase use
        // the same string.
        cases.append({QStringLiteral("name stored exactly: ") + QLatin1String(nameCase.label),
                      [name, shown](const StoreTarget &target) { nameIsStoredExactly(name, shown, target); }});
    }
    return cases;
}

void addStoreCaseRows()
{
    // One QString column holds the case name; the row label and the data are the same text.
    QTest::addColumn<QString>("storeCase");
    for (const StoreCase &storeCase : storeCases())
        QTest::newRow(qPrintable(storeCase.name)) << storeCase.name;
}

void runStoreCase(const QString &name, const StoreTarget &target)
{
    // The list is rebuilt and searched by name; a row name that matches no case fails the test
    // instead of passing silently.
    for (const StoreCase &storeCase : storeCases())
        if (storeCase.name == name)
            return storeCase.run(target);
    QFAIL(qPrintable("no store case " + name));
}
