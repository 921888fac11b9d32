#pragma once

#include "gamestate.h"

#include <QList>
#include <QString>

// No cell read from a store holds more than this many characters, however
// long a text the store holds.
inline constexpr int LongestCell = 100;

// One row of a high-score list as the window shows it.
struct ScoreRow
{
    QString name;
    QString time;
    QString score;
    bool isNew = false;
};

// What a back end could not do; the lists it holds are left as they were.
struct ScoreBackendFault
{
    enum Kind {
        Unreachable, // no connection could be made, or it was lost
        Refused,     // the other side refused the statement (a missing right, a missing table)
    };
    Kind kind;
    QString reason; // the engine's own words
};

// Where the high-score lists live. Each operation names its table by one of
// the fixed table names; it does its work in one transaction and keeps no
// connection open afterwards.
class ScoreBackend
{
public:
    virtual ~ScoreBackend() = default;

    // Before a game of this table: no row counts as new any more.
    virtual void markScoresOld(const QString &table) = 0;
    // The number of rows whose score is at least score.
    virtual int countScoresAtLeast(const QString &table, Long score) = 0;
    // Adds a row marked new; returns its key.
    virtual qint64 addScore(const QString &table, const QString &name, Long score, const QString &time) = 0;
    // Up to listLength rows, best first, equal scores oldest first.
    virtual QList<ScoreRow> readScoreList(const QString &table, int listLength) = 0;
    // Deletes every row of the table.
    virtual void clearScoreList(const QString &table) = 0;
};
