#include "answerhistory.h"

#include "answergrade.h"
#include "assetpaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <QUrl>
#include <QVariant>
#include <array>
#include <deque>
#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// "Tarv": marks a file as this program's progress file.
constexpr int ApplicationId = 0x54617276;
constexpr int SchemaVersion = 1;

const char *const Schema[] = {
    "CREATE TABLE games (id INTEGER PRIMARY KEY, startedAt INTEGER NOT NULL, mode INTEGER NOT NULL,"
    " capitals INTEGER NOT NULL, practice INTEGER NOT NULL, aborted INTEGER NOT NULL,"
    " seconds REAL NOT NULL, score INTEGER NOT NULL)",
    // kind is the card kind of the game; asked and given are state numbers.
    "CREATE TABLE answers (id INTEGER PRIMARY KEY, game INTEGER NOT NULL REFERENCES games (id),"
    " answeredAt INTEGER NOT NULL, kind INTEGER NOT NULL, asked INTEGER NOT NULL, given INTEGER NOT NULL,"
    " right INTEGER NOT NULL, seconds REAL NOT NULL)",
    // The player's usual time is read from the latest right answers of a kind.
    "CREATE INDEX answersByKind ON answers (kind, right)",
    "CREATE TABLE cards (card INTEGER PRIMARY KEY, stability REAL NOT NULL, difficulty REAL NOT NULL,"
    " asked INTEGER NOT NULL, answeredRight INTEGER NOT NULL, lastAnsweredAt INTEGER NOT NULL,"
    " lastRight INTEGER NOT NULL)",
};

// What stops an operation; the public functions turn it into errorString().
struct Fault
{
    QString description;
};

QString engineText(const QSqlError &error)
{
    return error.databaseText().isEmpty() ? error.driverText() : error.databaseText();
}

// Whether this program may write there, by its effective user.
bool canWrite(const QString &path)
{
#ifdef Q_OS_UNIX
    return faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0;
#else
    return QFileInfo(path).isWritable();
#endif
}

[[noreturn]] void cannotUse(const QString &path, const QString &reason)
{
    throw Fault{QStringLiteral("The progress file \"%1\" cannot be used: %2").arg(QDir::toNativeSeparators(path), reason)};
}

} // namespace

// The open file. It stays open between operations: in write-ahead-log mode a
// commit then costs no sync (see open()), where closing the file after each
// game would copy the log back and sync it every time.
class AnswerHistory::Connection
{
public:
    explicit Connection(const QString &path)
        : m_path(path), m_name(QStringLiteral("tarvolo-progress-%1").arg(++s_serial))
    {
        try {
            open();
        } catch (...) {
            close();
            throw;
        }
    }
    ~Connection() { close(); }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    QSqlQuery prepare(const QString &statement)
    {
        QSqlQuery query(m_database);
        query.setForwardOnly(true);
        if (!query.prepare(statement))
            fail(query.lastError());
        return query;
    }
    void exec(QSqlQuery &query)
    {
        if (!query.exec())
            fail(query.lastError());
    }
    QSqlQuery run(const QString &statement, const QVariantList &values = {})
    {
        QSqlQuery query = prepare(statement);
        for (const QVariant &value : values)
            query.addBindValue(value);
        exec(query);
        return query;
    }

    // IMMEDIATE takes the write lock at once: a file locked by another program
    // fails here, before anything is read or changed.
    void begin(bool write) { run(write ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN")); }
    void commit() { run(QStringLiteral("COMMIT")); }
    void rollback() { QSqlQuery(m_database).exec(QStringLiteral("ROLLBACK")); }

    [[noreturn]] void fail(const QSqlError &error) const { cannotUse(m_path, engineText(error)); }
    [[noreturn]] void fail(const QString &reason) const { cannotUse(m_path, reason); }

private:
    void open()
    {
        m_database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        // mode=rw never creates a file. A file that cannot be written, or
        // whose folder cannot (where the log would go), is only read, as it
        // stands: the log needs a writable folder even for reading.
        const bool writable = canWrite(m_path) && canWrite(QFileInfo(m_path).absolutePath());
        QUrl url = QUrl::fromLocalFile(m_path);
        url.setQuery(writable ? QStringLiteral("mode=rw") : QStringLiteral("mode=ro&immutable=1"));
        m_database.setDatabaseName(url.toString(QUrl::FullyEncoded));
        m_database.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=1500"));
        if (!m_database.open())
            fail(m_database.lastError());
        QSqlQuery id = run(QStringLiteral("PRAGMA application_id"));
        if (!id.next() || id.value(0).toInt() != ApplicationId)
            fail(QStringLiteral("it is not a Tarvolo progress file."));
        QSqlQuery version = run(QStringLiteral("PRAGMA user_version"));
        if (!version.next() || version.value(0).toInt() != SchemaVersion)
            fail(QStringLiteral("it was made by another version of Tarvolo."));
        // The file is in write-ahead-log mode from its making. A commit is
        // whole once it returns: a killed program loses nothing committed,
        // and a crash or kill during a commit loses that game alone. The log
        // reaches the disk at each checkpoint (every thousand pages, about
        // a hundred games) and when the file is closed; a power cut before then
        // can lose the games since, but never breaks the file.
        run(QStringLiteral("PRAGMA synchronous = NORMAL"));
    }

    void close()
    {
        if (m_database.isValid())
            m_database.close();
        m_database = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }

    static inline int s_serial = 0;
    QString m_path;
    QString m_name;
    QSqlDatabase m_database;
};

namespace {

// One transaction on the open file; without commit() it is rolled back.
class Transaction
{
public:
    Transaction(AnswerHistory::Connection &connection, bool write) : m_connection(connection)
    {
        m_connection.begin(write);
    }
    ~Transaction()
    {
        if (!m_committed)
            m_connection.rollback();
    }
    void commit()
    {
        m_connection.commit();
        m_committed = true;
    }

private:
    AnswerHistory::Connection &m_connection;
    bool m_committed = false;
};

[[noreturn]] void cannotCreate(const QString &path, const QString &reason)
{
    throw Fault{QStringLiteral("The progress file \"%1\" cannot be made: %2").arg(QDir::toNativeSeparators(path), reason)};
}

// Makes the file with its empty tables under a temporary name beside it and
// moves it into place whole, so no half-made file is ever found under the
// real name. A file made meanwhile by another program is kept.
void createIfMissing(const QString &path)
{
    if (QFileInfo::exists(path))
        return;
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        cannotCreate(path, QStringLiteral("the folder \"%1\" cannot be made.").arg(QDir::toNativeSeparators(folder)));
    QTemporaryFile draft(path + QStringLiteral(".new-XXXXXX"));
    if (!draft.open())
        cannotCreate(path, draft.errorString());
    draft.close();
    {
        const QString name = QStringLiteral("tarvolo-progress-new");
        QString error;
        {
            QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            database.setDatabaseName(draft.fileName());
            if (!database.open()) {
                error = engineText(database.lastError());
            } else {
                QSqlQuery query(database);
                // The log mode is kept in the file.
                QStringList statements{QStringLiteral("PRAGMA journal_mode = WAL"), QStringLiteral("BEGIN"),
                                       QStringLiteral("PRAGMA application_id = %1").arg(ApplicationId),
                                       QStringLiteral("PRAGMA user_version = %1").arg(SchemaVersion)};
                for (const char *statement : Schema)
                    statements << QLatin1String(statement);
                statements << QStringLiteral("COMMIT");
                for (const QString &statement : std::as_const(statements)) {
                    if (!query.exec(statement)) {
                        error = engineText(query.lastError());
                        break;
                    }
                }
            }
            database.close();
        }
        QSqlDatabase::removeDatabase(name);
        if (!error.isEmpty())
            cannotCreate(path, error);
    }
    QFile finished(draft.fileName());
    if (finished.rename(path))
        draft.setAutoRemove(false);
    else if (!QFileInfo::exists(path))
        cannotCreate(path, finished.errorString());
}

void readCards(AnswerHistory::Connection &connection, Progress &progress)
{
    QSqlQuery query = connection.run(QStringLiteral(
        "SELECT card, stability, difficulty, asked, answeredRight, lastAnsweredAt, lastRight FROM cards"));
    while (query.next()) {
        const int index = query.value(0).toInt();
        if (index < 0 || index >= CardCount)
            connection.fail(QStringLiteral("it holds an unknown card %1.").arg(index));
        CardMemory &card = progress.memory(Card::fromIndex(index));
        card.memory = {query.value(1).toDouble(), query.value(2).toDouble()};
        card.asked = query.value(3).toInt();
        card.answeredRight = query.value(4).toInt();
        card.lastAnsweredAt = query.value(5).toLongLong();
        card.lastRight = query.value(6).toBool();
        // Written by another hand: a memory the model cannot hold would show as nonsense.
        const bool valid = card.memory.stability >= MemoryModel::MinimumStability
                           && card.memory.stability <= MemoryModel::MaximumStability
                           && card.memory.difficulty >= 1 && card.memory.difficulty <= 10 && card.asked >= 1
                           && card.answeredRight >= 0 && card.answeredRight <= card.asked;
        if (!valid)
            connection.fail(QStringLiteral("the memory it holds of card %1 is out of range.").arg(index));
    }
}

// Takes one game's answers into the memories, graded against the usual time
// from the answers before the game. The append and the replay both come here.
void takeGame(Progress &progress, const QList<CardAnswer> &answers, double usualSeconds)
{
    static const MemoryModel model;
    for (const CardAnswer &answer : answers)
        progress.memory(answer.card)
            .answer(model, answer.answeredAt, AnswerGrade::grade(answer.right, answer.seconds, usualSeconds));
}

} // namespace

AnswerHistory::AnswerHistory(const QString &path) : m_path(path) {}

AnswerHistory::~AnswerHistory() = default;

QString AnswerHistory::defaultPath()
{
    return QDir::toNativeSeparators(QFileInfo(AssetPaths::databasePath()).absolutePath()
                                    + QStringLiteral("/progress.sqlite"));
}

bool AnswerHistory::attempt(const std::function<void()> &work)
{
    try {
        work();
        m_error.clear();
        return true;
    } catch (const Fault &fault) {
        m_error = fault.description;
        // The next operation opens the file afresh: it may have been mended meanwhile.
        m_connection.reset();
        return false;
    }
}

AnswerHistory::Connection *AnswerHistory::existingFile()
{
    // A file removed while open would take the answers with it, unseen.
    if (!QFileInfo::exists(m_path)) {
        m_connection.reset();
        return nullptr;
    }
    if (!m_connection)
        m_connection = std::make_unique<Connection>(m_path);
    return m_connection.get();
}

bool AnswerHistory::append(const PlayedGame &game, const AnswerRecord &record)
{
    const QList<CardAnswer> answers = cardAnswers(game, record);
    if (answers.isEmpty())
        return attempt([] {});
    return attempt([&] {
        // A file still open but removed since is let go before a new one is made.
        if (!QFileInfo::exists(m_path))
            m_connection.reset();
        createIfMissing(m_path);
        Connection *opened = existingFile();
        if (!opened)
            cannotCreate(m_path, QStringLiteral("it was removed as it was made."));
        Connection &file = *opened;
        Transaction transaction(file, true);
        const int kind = static_cast<int>(answers.first().card.kind);

        QList<double> recent;
        {
            QSqlQuery query = file.run(
                QStringLiteral("SELECT seconds FROM answers WHERE kind = ? AND right = 1 ORDER BY id DESC LIMIT ?"),
                {kind, AnswerGrade::RecentAnswers});
            while (query.next())
                recent.append(query.value(0).toDouble());
        }
        Progress progress;
        readCards(file, progress);
        takeGame(progress, answers, AnswerGrade::usualSeconds(recent));

        const qint64 gameId =
            file.run(QStringLiteral("INSERT INTO games (startedAt, mode, capitals, practice, aborted, seconds, score)"
                                    " VALUES (?, ?, ?, ?, ?, ?, ?)"),
                     {game.startedAt.toMSecsSinceEpoch(), game.gameMode, game.capitals, game.practice, game.aborted,
                      game.elapsedSeconds, game.score})
                .lastInsertId()
                .toLongLong();
        QSqlQuery insert = file.prepare(QStringLiteral(
            "INSERT INTO answers (game, answeredAt, kind, asked, given, right, seconds) VALUES (?, ?, ?, ?, ?, ?, ?)"));
        QList<int> touched;
        for (const CardAnswer &answer : answers) {
            insert.addBindValue(gameId);
            insert.addBindValue(answer.answeredAt);
            insert.addBindValue(kind);
            insert.addBindValue(answer.card.state);
            insert.addBindValue(answer.given);
            insert.addBindValue(answer.right);
            insert.addBindValue(answer.seconds);
            file.exec(insert);
            if (!touched.contains(answer.card.index()))
                touched.append(answer.card.index());
        }
        QSqlQuery store = file.prepare(QStringLiteral(
            "INSERT OR REPLACE INTO cards (card, stability, difficulty, asked, answeredRight, lastAnsweredAt, lastRight)"
            " VALUES (?, ?, ?, ?, ?, ?, ?)"));
        for (int index : std::as_const(touched)) {
            const CardMemory &card = progress.memory(Card::fromIndex(index));
            store.addBindValue(index);
            store.addBindValue(card.memory.stability);
            store.addBindValue(card.memory.difficulty);
            store.addBindValue(card.asked);
            store.addBindValue(card.answeredRight);
            store.addBindValue(card.lastAnsweredAt);
            store.addBindValue(card.lastRight);
            file.exec(store);
        }
        transaction.commit();
    });
}

bool AnswerHistory::read(Progress &progress)
{
    return attempt([&] {
        Progress kept;
        if (Connection *opened = existingFile()) {
            Connection &file = *opened;
            Transaction transaction(file, false);
            readCards(file, kept);
            transaction.commit();
        }
        progress = kept;
    });
}

bool AnswerHistory::readGames(QList<PlayedGame> &games)
{
    return attempt([&] {
        QList<PlayedGame> kept;
        if (Connection *opened = existingFile()) {
            Connection &file = *opened;
            Transaction transaction(file, false);
            QSqlQuery query = file.run(QStringLiteral(
                "SELECT startedAt, mode, capitals, practice, aborted, seconds, score FROM games ORDER BY id"));
            while (query.next()) {
                PlayedGame game;
                game.startedAt = QDateTime::fromMSecsSinceEpoch(query.value(0).toLongLong(), Qt::UTC);
                game.gameMode = Integer(query.value(1).toInt());
                game.capitals = query.value(2).toBool();
                game.practice = query.value(3).toBool();
                game.aborted = query.value(4).toBool();
                game.elapsedSeconds = query.value(5).toDouble();
                game.score = Long(query.value(6).toInt());
                kept.append(game);
            }
            query.finish();
            transaction.commit();
        }
        games = kept;
    });
}

bool AnswerHistory::replay(Progress &progress)
{
    return attempt([&] {
        Progress worked;
        if (Connection *opened = existingFile()) {
            Connection &file = *opened;
            Transaction transaction(file, false);
            QSqlQuery query = file.run(
                QStringLiteral("SELECT game, answeredAt, kind, asked, given, right, seconds FROM answers ORDER BY id"));
            // The latest right answers of each kind, newest last.
            std::array<std::deque<double>, CardKindCount> recent;
            qint64 game = -1;
            QList<CardAnswer> answers;
            const auto endGame = [&] {
                if (answers.isEmpty())
                    return;
                std::deque<double> &times = recent[static_cast<int>(answers.first().card.kind)];
                takeGame(worked, answers, AnswerGrade::usualSeconds(QList<double>(times.begin(), times.end())));
                for (const CardAnswer &answer : std::as_const(answers)) {
                    if (!answer.right)
                        continue;
                    times.push_back(answer.seconds);
                    if (times.size() > AnswerGrade::RecentAnswers)
                        times.pop_front();
                }
                answers.clear();
            };
            while (query.next()) {
                const qint64 answerGame = query.value(0).toLongLong();
                const int kind = query.value(2).toInt();
                const int asked = query.value(3).toInt();
                if (kind < 0 || kind >= CardKindCount || asked < 0 || asked >= StateCount)
                    file.fail(QStringLiteral("it holds an unknown card."));
                if (answerGame != game)
                    endGame();
                game = answerGame;
                answers.append({Card{static_cast<CardKind>(kind), asked}, query.value(1).toLongLong(),
                                query.value(4).toInt(), query.value(5).toBool(), query.value(6).toDouble()});
            }
            endGame();
            query.finish();
            transaction.commit();
        }
        progress = worked;
    });
}

bool AnswerHistory::forget()
{
    return attempt([&] {
        Connection *opened = existingFile();
        if (!opened)
            return;
        Connection &file = *opened;
        Transaction transaction(file, true);
        for (const char *table : {"answers", "games", "cards"})
            file.run(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        transaction.commit();
    });
}
