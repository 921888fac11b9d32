#pragma once

#include "gamestate.h"

#include <QList>
#include <QString>

// One row of a high-score list as the window shows it.
struct ScoreRow
{
    QString name;
    QString time;
    QString score;
    bool isNew = false;
};

// The high-score lists in the database file "highscores.mdb": one table per
// game (1 pickstates, 2 pickall, 3 picknames), each row a Name, a Time, a
// Score and a Newscore mark. The file is the one AssetPaths::databasePath()
// names: the program folder's when it can be written there, else the
// player's own.
//
// Every operation opens the file, does its work in one transaction and closes
// the file again; nothing is kept in memory between operations. A missing file
// is created with its three empty tables; a missing file of the player's own
// starts instead as a copy of the program folder's file when that one can be
// read. A file that cannot be used (not a database, a table or field missing,
// locked by another program) ends the program through fatalError() with the
// engine's error and the file's name; so does any change to a read-only file of
// the player's own (the lists of one can still be shown). Such a file is never
// rewritten or re-created.
//
// Rows with equal scores are listed oldest first.
namespace HighScoreStore {

inline constexpr int ListLength = 17;

// Sets Newscore false on every row; the menu calls it before each game.
void markScoresOld(Integer gameMode);
// The number of rows whose Score is at least score (rows without a score do
// not count). A score qualifies for the list when this is below ListLength.
int countScoresAtLeast(Integer gameMode, Long score);
// Appends a row marked new and returns its row id.
qint64 addScore(Integer gameMode, const QString &name, Long score, const QString &time);
// Up to ListLength rows, best first. Deletes the row that stands next after
// them, if there is one (the list keeps ListLength rows).
QList<ScoreRow> readScoreList(Integer gameMode);
// Deletes every row of the game's table.
void clearScoreList(Integer gameMode);

// Creates the database file with its three empty tables unless a file of that
// name exists; an existing file is left exactly as it is.
void createIfMissing(const QString &path);

} // namespace HighScoreStore
