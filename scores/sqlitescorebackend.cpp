#include "sqlitescorebackend.h"

#include "assetpaths.h"
#include "failure.h"
#include "scoretables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <QUrl>
#include <QVariant>
#include <functional>

namespace {

[[noreturn]] void failed(const QString &path, const QSqlError &error)
{
    QString engineText = error.databaseText();
    if (engineText.isEmpty())
        engineText = error.driverText();
    QString description = QStringLiteral("The high-score file \"%1\" cannot be used: %2")
                              .arg(QDir::toNativeSeparators(path), engineText);
    // Not a database, damaged, or without the game's tables: the player can
    // start a new list. A locked or unreadable file calls for no such step.
    const int code = error.nativeErrorCode().toInt() & 0xff;
    if (code == 1 /* SQLITE_ERROR */ || code == 11 /* SQLITE_CORRUPT */ || code == 26 /* SQLITE_NOTADB */)
        description += QStringLiteral("\n\nTo start a new list, move this file to another folder (or rename it); "
                                      "Tarvolo then makes a new, empty one. The old file is kept as it is.");
    fatalError(description);
}

// One open database with one transaction in progress. Closing without
// commit() rolls the transaction back; the connection is removed again, so
// nothing stays open between operations.
class Transaction
{
public:
    // An existing file only: the file is opened read-write and never created here.
    explicit Transaction(const QString &path)
        : m_path(path), m_name(QStringLiteral("tarvolo-highscores-%1").arg(++s_serial))
    {
        try {
            open();
        } catch (...) {
            close();
            throw;
        }
    }
    ~Transaction() { close(); }
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    // Prepares a statement and binds the values in order.
    QSqlQuery run(const QString &statement, const QVariantList &values = {})
    {
        QSqlQuery query(m_database);
        if (!query.prepare(statement))
            failed(m_path, query.lastError());
        for (const QVariant &value : values)
            query.addBindValue(value);
        if (!query.exec())
            failed(m_path, query.lastError());
        return query;
    }

    void commit()
    {
        if (!QSqlQuery(m_database).exec(QStringLiteral("COMMIT")))
            failed(m_path, m_database.lastError());
        m_committed = true;
    }

private:
    void open()
    {
        m_database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        // mode=rw: opening must never create the file; a read-only file is opened read-only.
        QUrl url = QUrl::fromLocalFile(m_path);
        url.setQuery(QStringLiteral("mode=rw"));
        m_database.setDatabaseName(url.toString(QUrl::FullyEncoded));
        m_database.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=1500"));
        if (!m_database.open())
            failed(m_path, m_database.lastError());
        QSqlQuery setup(m_database);
        // The default rollback journal with a full sync at every commit: a
        // crash or a power cut leaves either the old or the new rows, never a
        // broken file.
        if (!setup.exec(QStringLiteral("PRAGMA synchronous = FULL")))
            failed(m_path, setup.lastError());
        // IMMEDIATE takes the write lock at once: a file locked by another
        // program fails here, before anything is read or changed.
        if (!setup.exec(QStringLiteral("BEGIN IMMEDIATE")))
            failed(m_path, setup.lastError());
        m_begun = true;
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

// Makes a new file under a temporary name beside path, lets fill() write it,
// and moves it into place whole, so that no half-made file is ever found under
// the real name. rename() never replaces an existing file: if another program
// made one meanwhile, that one is kept and the draft is dropped.
void createWith(const QString &path, const std::function<void(const QString &draft)> &fill)
{
    QTemporaryFile draft(path + QStringLiteral(".new-XXXXXX"));
    draft.setAutoRemove(true);
    if (!draft.open())
        fatalError(QStringLiteral("The high-score file \"%1\" cannot be created: %2")
                       .arg(QDir::toNativeSeparators(path), draft.errorString()));
    draft.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    draft.close();
    fill(draft.fileName());
    QFile finished(draft.fileName());
    if (finished.rename(path))
        draft.setAutoRemove(false);
    else if (!QFileInfo::exists(path))
        fatalError(QStringLiteral("The high-score file \"%1\" cannot be created: %2")
                       .arg(QDir::toNativeSeparators(path), finished.errorString()));
}

// The player's own file starts as a copy of the rows in the program folder's
// file. The source is only read, and it must hold the three tables: a copy of
// a broken file would leave the player with a broken file of their own.
void copyRows(const QString &source, const QString &draft)
{
    const QString name = QStringLiteral("tarvolo-highscores-source");
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        QUrl url = QUrl::fromLocalFile(source);
        url.setQuery(QStringLiteral("mode=ro"));
        database.setDatabaseName(url.toString(QUrl::FullyEncoded));
        database.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=1500"));
        QSqlError error;
        if (!database.open()) {
            error = database.lastError();
        } else {
            QSqlQuery query(database);
            for (const char *table : ScoreTables::Names) {
                if (!query.exec(QStringLiteral("SELECT Name, Time, Score, Newscore FROM %1 LIMIT 0").arg(QLatin1String(table)))) {
                    error = query.lastError();
                    break;
                }
            }
            // A consistent copy of the whole file, made through the engine.
            if (!error.isValid()) {
                query.prepare(QStringLiteral("VACUUM INTO ?"));
                query.addBindValue(draft);
                if (!query.exec())
                    error = query.lastError();
            }
        }
        database.close();
        if (error.isValid()) {
            database = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            failed(source, error);
        }
    }
    QSqlDatabase::removeDatabase(name);
}

// Why the folder of the player's own file cannot take it, or nothing when it can.
QString whyFolderRefuses(const QString &folder)
{
    if (QDir().mkpath(folder))
        return QFileInfo(folder).isWritable()
            ? QString()
            : QStringLiteral("the folder \"%1\" cannot be written").arg(QDir::toNativeSeparators(folder));
    // The nearest folder that exists is the one that refused.
    QFileInfo existing(folder);
    while (!existing.exists() && !existing.isRoot())
        existing = QFileInfo(existing.absolutePath());
    if (!existing.isDir())
        return QStringLiteral("\"%1\" is not a folder").arg(QDir::toNativeSeparators(existing.filePath()));
    if (!existing.isWritable())
        return QStringLiteral("the folder \"%1\" cannot be written").arg(QDir::toNativeSeparators(existing.filePath()));
    return QStringLiteral("the folder \"%1\" cannot be made").arg(QDir::toNativeSeparators(folder));
}

QString openDatabase()
{
    const QString path = AssetPaths::databasePath();
    if (path.isEmpty())
        throw ScoresCannotBeKept{path, QStringLiteral("there is no folder for your own files (HOME is not set)")};
    if (QFileInfo::exists(path))
        return path;
    const QString shared = AssetPaths::programDatabasePath();
    if (path != shared) {
        const QString folder = QFileInfo(path).absolutePath();
        if (const QString reason = whyFolderRefuses(folder); !reason.isEmpty())
            throw ScoresCannotBeKept{path, reason};
        if (QFileInfo(shared).isReadable()) {
            createWith(path, [&](const QString &draft) { copyRows(shared, draft); });
            return path;
        }
    }
    SqliteScoreBackend::createIfMissing(path);
    return path;
}

// The listing order: best first, and among equal scores the older row first
// (a new row always gets a higher rowid than every row in the table). Of a
// long text only its first characters are read, whatever the file holds.
QString listingQuery(const QString &table)
{
    // A short text is read whole, NUL characters included; substr() would stop at a NUL.
    const auto cut = [](const char *column) {
        return QStringLiteral("CASE WHEN length(CAST(%1 AS BLOB)) > %2 THEN substr(%1, 1, %3) ELSE %1 END")
            .arg(QLatin1String(column))
            .arg(LongestCell * 4) // UTF-8 bytes of LongestCell characters at most
            .arg(LongestCell);
    };
    return QStringLiteral("SELECT rowid, %2, %3, %4, Newscore FROM %1 ORDER BY Score DESC, rowid ASC")
        .arg(table, cut("Name"), cut("Time"), cut("Score"));
}

} // namespace

void SqliteScoreBackend::createIfMissing(const QString &path)
{
    if (QFileInfo::exists(path))
        return;
    createWith(path, [](const QString &draft) {
        Transaction transaction(draft);
        for (const char *table : ScoreTables::Names)
            transaction.run(QStringLiteral("CREATE TABLE %1 (Name TEXT, Time TEXT, Score INTEGER, Newscore BOOLEAN)")
                                .arg(QLatin1String(table)));
        transaction.commit();
    });
}

void SqliteScoreBackend::markScoresOld(const QString &table)
{
    Transaction transaction(openDatabase());
    transaction.run(QStringLiteral("UPDATE %1 SET Newscore = ?").arg(table), {false});
    transaction.commit();
}

int SqliteScoreBackend::countScoresAtLeast(const QString &table, Long score)
{
    Transaction transaction(openDatabase());
    int count = 0;
    {
        QSqlQuery query = transaction.run(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Score >= ?").arg(table), {score});
        if (query.next())
            count = query.value(0).toInt();
    }
    transaction.commit();
    return count;
}

qint64 SqliteScoreBackend::addScore(const QString &table, const QString &name, Long score, const QString &time)
{
    Transaction transaction(openDatabase());
    qint64 rowId = 0;
    {
        // A null QString would be stored as NULL; an empty name stays an empty text.
        const QString storedName = name.isNull() ? QStringLiteral("") : name;
        const QString storedTime = time.isNull() ? QStringLiteral("") : time;
        QSqlQuery query = transaction.run(
            QStringLiteral("INSERT INTO %1 (Name, Time, Score, Newscore) VALUES (?, ?, ?, ?)").arg(table),
            {storedName, storedTime, score, true});
        rowId = query.lastInsertId().toLongLong();
    }
    transaction.commit();
    return rowId;
}

QList<ScoreRow> SqliteScoreBackend::readScoreList(const QString &table, int listLength)
{
    Transaction transaction(openDatabase());
    QList<ScoreRow> rows;
    QVariant rowBeyondList;
    {
        QSqlQuery query = transaction.run(listingQuery(table));
        while (query.next()) {
            if (rows.size() == listLength) {
                rowBeyondList = query.value(0);
                break;
            }
            rows.append({query.value(1).toString(), query.value(2).toString(), query.value(3).toString(),
                         query.value(4).toBool()});
        }
    }
    // Only the one row that stands next after the list goes.
    if (rowBeyondList.isValid())
        transaction.run(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(table), {rowBeyondList});
    transaction.commit();
    return rows;
}

void SqliteScoreBackend::clearScoreList(const QString &table)
{
    Transaction transaction(openDatabase());
    transaction.run(QStringLiteral("DELETE FROM %1").arg(table));
    transaction.commit();
}
