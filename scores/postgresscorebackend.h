#pragma once

#include "scorebackend.h"
#include "scoreserver.h"

#include <QHash>

// The high-score lists of a class on a PostgreSQL server, reached through
// libpq. The tables come from the teacher's script
// (scripts/highscore-server.sql); this program never creates them. Each row
// has an identity key, and equal scores list the older key first.
//
// The server keeps each list to its best 17 rows as a row is added, one
// adder at a time per table, so pupils need no right to delete. A shared list
// has no use for a "new" mark that every machine would clear: this back end
// remembers the key of the row it added itself and reports that row as new,
// until the next game of that table begins.
//
// Each operation runs on a thread of its own through libpq while the window
// keeps going (ServerWait), and ends within ScoreServer::TimeLimit seconds in
// all, connecting included; its transaction is read committed with its own
// time limits and search path, whatever the login role's defaults.
//
// Every failure throws ScoreBackendFault with the server's reason (an
// operation over the time limit is Unreachable); nothing is changed on the
// server then.
class PostgresScoreBackend : public ScoreBackend
{
public:
    explicit PostgresScoreBackend(ScoreServer server);

    const ScoreServer &server() const { return m_server; }

    // Forgets this table's new row, and checks that the server can be
    // reached and the table read, so that the player learns before the game.
    void markScoresOld(const QString &table) override;
    int countScoresAtLeast(const QString &table, Long score) override;
    // Returns the row's identity key.
    qint64 addScore(const QString &table, const QString &name, Long score, const QString &time) override;
    QList<ScoreRow> readScoreList(const QString &table, int listLength) override;
    void clearScoreList(const QString &table) override;

    // The text stored for a name or a time: its first LongestCell
    // characters (the server refuses longer ones), and the character NUL,
    // which the server's text type cannot hold, as U+FFFD, as the lists show
    // it anyway.
    static QString storedName(const QString &name);

private:
    ScoreServer m_server;
    QHash<QString, qint64> m_addedRows; // table -> key of the row this program added
};
