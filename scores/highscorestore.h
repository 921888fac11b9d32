#pragma once

#include "gamestate.h"
#include "scorebackend.h"

#include <QList>
#include <QString>

// The high-score lists, one table per game (1 pickstates, 2 pickall,
// 3 picknames), each row a Name, a Time and a Score. The windows call only
// these functions and never learn where the lists live:
//
// - By default in the local database file (SqliteScoreBackend): rows carry a
//   Newscore mark, and a file that cannot be used ends the program.
// - When the settings name a class's PostgreSQL server (section "Scores",
//   key "server"; see ScoreServer) on that server (PostgresScoreBackend).
//   A fault there never ends the game: the player is told once, naming the
//   server and its reason (showNotice()), and the local lists stand in until
//   the server is tried again, at the start of the next game or when the
//   menu shows the lists. An operation that takes longer than the server's
//   time limit is such a fault; the window keeps going while it waits. A
//   finished game's score is then kept locally if it belongs on the local
//   list; if not, the player is told it is not kept. Only erasing never
//   falls back: a list the server would not erase stays.
//
// Rows with equal scores are listed oldest first.
namespace HighScoreStore {

inline constexpr int ListLength = 17;

// Before each game: no row of the game's list counts as new any more.
void markScoresOld(Integer gameMode);
// The number of rows whose Score is at least score (rows without a score do
// not count). A score qualifies for the list when this is below ListLength.
int countScoresAtLeast(Integer gameMode, Long score);
// Adds a row marked new and returns its key; 0 when the server failed and
// the local list standing in holds ListLength scores at least as good.
qint64 addScore(Integer gameMode, const QString &name, Long score, const QString &time);
// Up to ListLength rows, best first. The list keeps its ListLength best rows.
QList<ScoreRow> readScoreList(Integer gameMode);
// Deletes every row of the game's table.
void clearScoreList(Integer gameMode);

// False once the player's own high-score file turned out impossible to make
// (a home folder that cannot be written, say): the player has been told where
// and why, the games are played on, and no score is asked for or stored.
bool scoresKept();

// Tries the class's server again at the next operation after an earlier
// fault; the menu calls it before it shows the lists.
void retryServer();

// Creates the local database file with its three empty tables unless a file
// of that name exists; an existing file is left exactly as it is.
void createIfMissing(const QString &path);

} // namespace HighScoreStore
