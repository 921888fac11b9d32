#pragma once

#include "highscorestore.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <limits>

inline constexpr Long LowestScore = std::numeric_limits<Long>::min();

// The rows a game's table holds, whatever their score.
inline int rowsIn(Integer gameMode)
{
    return HighScoreStore::countScoresAtLeast(gameMode, LowestScore);
}

inline QStringList names(const QList<ScoreRow> &rows)
{
    QStringList result;
    for (const ScoreRow &row : rows)
        result << row.name;
    return result;
}

// The behaviour every high-score back end shows through HighScoreStore:
// order, ties, qualifying, trimming, one table at a time, names kept exactly.
// Each test program runs the whole table against its own back end.
class StoreTarget
{
public:
    virtual ~StoreTarget() = default;
    // The name as the back end stores it.
    virtual QString storedName(const QString &typed) const { return typed; }
    // How many of the three tables exist.
    virtual int tableCount() const = 0;
};

struct StoreCase
{
    QString name;
    std::function<void(const StoreTarget &)> run;
};

QList<StoreCase> storeCases();

// Runs the named case (a QTest data row) against the target; for a _data
// function: one row per case.
void addStoreCaseRows();
void runStoreCase(const QString &name, const StoreTarget &target);
