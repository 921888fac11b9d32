#pragma once

#include "playedgame.h"
#include "progress.h"

#include <QString>
#include <functional>
#include <memory>

// The player's answer history: every answer of every game and practice round
// in a database file of its own, "progress.sqlite", in the folder of the
// player's high-score file. Beside the answers it keeps each card's memory,
// brought up to date in the same transaction as the answers that change it,
// so that the memories are read without replaying every answer.
//
// A game's answers are appended whole or not at all: a crash or a kill while
// they are written loses that game's answers only and leaves a whole file.
// The file is opened at the first operation and stays open until the history
// is destroyed, so that an append needs no sync of its own (about a
// millisecond); its log reaches the disk at each checkpoint (every four
// megabytes of log, about a hundred games) and when the history is destroyed.
// A power cut in between can lose the games since, but never breaks the file.
//
// When an operation cannot do its work (a file that is not a progress file,
// locked by another program, read-only, a folder that cannot be written) it
// returns false and leaves the file exactly as it was; errorString() then
// tells the player what and where, and the next operation opens the file
// afresh. A file or folder this program may not write is still read. A
// missing file (also one removed meanwhile) is made at the next append;
// reading it finds no answers.
class AnswerHistory
{
public:
    explicit AnswerHistory(const QString &path = defaultPath());
    ~AnswerHistory();
    AnswerHistory(const AnswerHistory &) = delete;
    AnswerHistory &operator=(const AnswerHistory &) = delete;

    // progress.sqlite beside the file AssetPaths::databasePath() names.
    static QString defaultPath();
    QString path() const { return m_path; }
    QString errorString() const { return m_error; }

    // Appends the answers of a game (of an aborted one, those up to the abort)
    // and takes each into its card's memory. A game without answers or without
    // a mode adds nothing.
    bool append(const PlayedGame &game, const AnswerRecord &record);
    // The memory of every card, as kept.
    bool read(Progress &progress);
    // Every game kept, oldest first.
    bool readGames(QList<PlayedGame> &games);
    // The memories worked out again from every answer in time order: to check
    // the memories kept, not for showing (it reads every answer).
    bool replay(Progress &progress);
    // Forgets every game, answer and memory.
    bool forget();

    class Connection;

private:
    bool attempt(const std::function<void()> &work);
    // The file, opened if need be; none when there is no file.
    Connection *existingFile();

    QString m_path;
    QString m_error;
    std::unique_ptr<Connection> m_connection;
};
