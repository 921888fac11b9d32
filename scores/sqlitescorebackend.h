#pragma once

#include "scorebackend.h"

// The high-score lists in the local database file "highscores.mdb", each row
// with a Newscore mark. The file is the one AssetPaths::databasePath() names:
// the program folder's when it can be written there, else the player's own.
//
// A missing file is created with its three empty tables; a missing file of the
// player's own starts instead as a copy of the program folder's file when that
// one can be read. A file that cannot be used (not a database, a table or
// field missing, locked by another program) ends the program through
// fatalError() with the engine's error and the file's name; so does any change
// to a read-only file of the player's own (the lists of one can still be
// shown). Such a file is never rewritten or re-created.
//
// A file of the player's own that is missing and cannot be made (no folder
// for the player's data, or one that cannot be written) is not fatal: every
// operation then throws ScoresCannotBeKept and writes nothing anywhere.
struct ScoresCannotBeKept
{
    QString path;   // where the player's file would be; empty without a data folder
    QString reason; // why it cannot be made
};

class SqliteScoreBackend : public ScoreBackend
{
public:
    void markScoresOld(const QString &table) override;
    int countScoresAtLeast(const QString &table, Long score) override;
    // Returns the row id.
    qint64 addScore(const QString &table, const QString &name, Long score, const QString &time) override;
    // Also deletes the row that stands next after the list, if there is one.
    QList<ScoreRow> readScoreList(const QString &table, int listLength) override;
    void clearScoreList(const QString &table) override;

    // Creates the database file with its three empty tables unless a file of
    // that name exists; an existing file is left exactly as it is.
    static void createIfMissing(const QString &path);
};
