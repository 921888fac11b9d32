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

// One open file with one transaction in progress; without commit() the
// transaction is rolled back. The connection is removed again on closing.
class Session
{
public:
    Session(const QString &path, bool write)
        : m_path(path), m_name(QStringLiteral("tarvolo-progress-%1").arg(++s_serial))
    {
        try {
            open(write);
        } catch (...) {
            close();
            throw;
        }
    }
    ~Session() { close(); }
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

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
    void commit()
    {
        run(QStringLiteral("COMMIT"));
        m_committed = true;
    }

    [[noreturn]] void fail(const QSqlError &error) const { fail(engineText(error)); }
    [[noreturn]] void fail(const QString &reason) const
    {
        throw Fault{QStringLiteral("The progress file \"%1\" cannot be used: %2")
                        .arg(QDir::toNativeSeparators(m_path), reason)};
    }

private:
    void open(bool write)
    {
        m_database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        // mode=rw never creates a file; a read-only file is opened read-only.
        // Readers open it for writing too where they may, so that the journal
        // a killed writer left behind can be rolled back.
        QUrl url = QUrl::fromLocalFile(m_path);
        url.setQuery(QStringLiteral("mode=rw"));
        m_database.setDatabaseName(url.toString(QUrl::FullyEncoded));
        m_database.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=1500"));
        if (!m_database.open())
            fail(m_database.lastError());
        // The rollback journal with a full sync at every commit: a crash or
        // a power cut leaves the file as before or after the game, never between.
        run(QStringLiteral("PRAGMA synchronous = FULL"));
        // IMMEDIATE takes the write lock at once: a file locked by another
        // program fails here, before anything is read or changed.
        run(write ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
        m_begun = true;
        QSqlQuery id = run(QStringLiteral("PRAGMA application_id"));
        if (!id.next() || id.value(0).toInt() != ApplicationId)
            fail(QStringLiteral("it is not a Tarvolo progress file."));
        QSqlQuery version = run(QStringLiteral("PRAGMA user_version"));
        if (!version.next() || version.value(0).toInt() != SchemaVersion)
            fail(QStringLiteral("it was made by another version of Tarvolo."));
    }

    void close()
    {
        if (m_database.isValid()) {
            if (m_begun && !m_committed)
                QSqlQuery(m_database).exec(QStringLiteral("ROLLBACK"));
            m_database.close();
        }
        m_database = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }

    static inline int s_serial = 0;
    QString m_path;
    QString m_name;
    QSqlDatabase m_database;
    bool m_begun = false;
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
                QStringList statements{QStringLiteral("BEGIN"),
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

void readCards(Session &session, Progress &progress)
{
    QSqlQuery query = session.run(QStringLiteral(
        "SELECT card, stability, difficulty, asked, answeredRight, lastAnsweredAt, lastRight FROM cards"));
    while (query.next()) {
        const int index = query.value(0).toInt();
        if (index < 0 || index >= CardCount)
            session.fail(QStringLiteral("it holds an unknown card %1.").arg(index));
        CardMemory &card = progress.memory(Card::fromIndex(index));
        card.memory = {query.value(1).toDouble(), query.value(2).toDouble()};
        card.asked = query.value(3).toInt();
        card.answeredRight = query.value(4).toInt();
        card.lastAnsweredAt = query.value(5).toLongLong();
        card.lastRight = query.value(6).toBool();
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

template<typename Work>
bool attempt(QString &error, Work work)
{
    try {
        work();
        error.clear();
        return true;
    } catch (const Fault &fault) {
        error = fault.description;
        return false;
    }
}

} // namespace

AnswerHistory::AnswerHistory(const QString &path) : m_path(path) {}

QString AnswerHistory::defaultPath()
{
    return QDir::toNativeSeparators(QFileInfo(AssetPaths::databasePath()).absolutePath()
                                    + QStringLiteral("/progress.sqlite"));
}

bool AnswerHistory::append(const PlayedGame &game, const AnswerRecord &record)
{
    const QList<CardAnswer> answers = cardAnswers(game, record);
    if (answers.isEmpty())
        return attempt(m_error, [] {});
    return attempt(m_error, [&] {
        createIfMissing(m_path);
        Session session(m_path, true);
        const int kind = static_cast<int>(answers.first().card.kind);

        QList<double> recent;
        {
            QSqlQuery query = session.run(
                QStringLiteral("SELECT seconds FROM answers WHERE kind = ? AND right = 1 ORDER BY id DESC LIMIT ?"),
                {kind, AnswerGrade::RecentAnswers});
            while (query.next())
                recent.append(query.value(0).toDouble());
        }
        Progress progress;
        readCards(session, progress);
        takeGame(progress, answers, AnswerGrade::usualSeconds(recent));

        const qint64 gameId =
            session
                .run(QStringLiteral("INSERT INTO games (startedAt, mode, capitals, practice, aborted, seconds, score)"
                                    " VALUES (?, ?, ?, ?, ?, ?, ?)"),
                     {game.startedAt.toMSecsSinceEpoch(), game.gameMode, game.capitals, game.practice, game.aborted,
                      game.elapsedSeconds, game.score})
                .lastInsertId()
                .toLongLong();
        QSqlQuery insert = session.prepare(QStringLiteral(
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
            session.exec(insert);
            if (!touched.contains(answer.card.index()))
                touched.append(answer.card.index());
        }
        QSqlQuery store = session.prepare(QStringLiteral(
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
            session.exec(store);
        }
        session.commit();
    });
}

bool AnswerHistory::read(Progress &progress)
{
    return attempt(m_error, [&] {
        Progress kept;
        if (QFileInfo::exists(m_path)) {
            Session session(m_path, false);
            readCards(session, kept);
            session.commit();
        }
        progress = kept;
    });
}

bool AnswerHistory::replay(Progress &progress)
{
    return attempt(m_error, [&] {
        Progress worked;
        if (QFileInfo::exists(m_path)) {
            Session session(m_path, false);
            QSqlQuery query = session.run(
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
                    session.fail(QStringLiteral("it holds an unknown card."));
                if (answerGame != game)
                    endGame();
                game = answerGame;
                answers.append({Card{static_cast<CardKind>(kind), asked}, query.value(1).toLongLong(),
                                query.value(4).toInt(), query.value(5).toBool(), query.value(6).toDouble()});
            }
            endGame();
            session.commit();
        }
        progress = worked;
    });
}

bool AnswerHistory::forget()
{
    return attempt(m_error, [&] {
        if (!QFileInfo::exists(m_path))
            return;
        Session session(m_path, true);
        for (const char *table : {"answers", "games", "cards"})
            session.run(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        session.commit();
    });
}
