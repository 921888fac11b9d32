#include "postgresscorebackend.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <utility>

namespace {

// The server's message as one paragraph of sentences, for the player: the
// error and any hint, without the statement's text, its caret line or Qt's
// SQLSTATE in brackets.
QString oneParagraph(const QString &message)
{
    static const QRegularExpression notForThePlayer(QStringLiteral("^(\\([0-9A-Z]{5}\\)|LINE \\d+:.*|\\^)$"));
    QStringList sentences;
    for (QString line : message.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        line = line.simplified();
        if (line.isEmpty() || notForThePlayer.match(line).hasMatch())
            continue;
        if (!QStringLiteral(".?!:").contains(line.back()))
            line += QLatin1Char('.');
        sentences << line;
    }
    return sentences.join(QLatin1Char(' '));
}

ScoreBackendFault faultFrom(const QSqlError &error, ScoreBackendFault::Kind kind)
{
    QString reason = error.databaseText();
    if (reason.isEmpty())
        reason = error.driverText();
    // SQLSTATE classes 08 (connection exception) and 57P (operator intervention,
    // e.g. a server shutting down) mean the connection is gone, not that a
    // statement was refused.
    const QString state = error.nativeErrorCode();
    if (state.isEmpty() || state.startsWith(QLatin1String("08")) || state.startsWith(QLatin1String("57P")))
        kind = ScoreBackendFault::Unreachable;
    return {kind, oneParagraph(reason)};
}

// One connection with one transaction in progress; closing without commit()
// rolls it back, and the connection is closed again.
class ServerTransaction
{
public:
    explicit ServerTransaction(const ScoreServer &server)
        : m_name(QStringLiteral("tarvolo-class-scores-%1").arg(++s_serial))
    {
        m_database = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
        m_database.setConnectOptions(server.connectOptions());
        if (!m_database.open() || !m_database.transaction()) {
            const ScoreBackendFault fault = faultFrom(m_database.lastError(), ScoreBackendFault::Unreachable);
            close();
            throw fault;
        }
    }
    ~ServerTransaction() { close(); }
    ServerTransaction(const ServerTransaction &) = delete;
    ServerTransaction &operator=(const ServerTransaction &) = delete;

    // Prepares a statement and binds the values in order; a statement
    // without values is sent as it is.
    QSqlQuery run(const QString &statement, const QVariantList &values = {})
    {
        QSqlQuery query(m_database);
        if (values.isEmpty()) {
            if (!query.exec(statement))
                throw faultFrom(query.lastError(), ScoreBackendFault::Refused);
            return query;
        }
        if (!query.prepare(statement))
            throw faultFrom(query.lastError(), ScoreBackendFault::Refused);
        for (const QVariant &value : values)
            query.addBindValue(value);
        if (!query.exec())
            throw faultFrom(query.lastError(), ScoreBackendFault::Refused);
        return query;
    }

    void commit()
    {
        if (!m_database.commit())
            throw faultFrom(m_database.lastError(), ScoreBackendFault::Refused);
        m_committed = true;
    }

private:
    void close()
    {
        if (m_database.isOpen()) {
            if (!m_committed)
                m_database.rollback();
            m_database.close();
        }
        m_database = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }

    static inline int s_serial = 0;
    QString m_name;
    QSqlDatabase m_database;
    bool m_committed = false;
};

} // namespace

PostgresScoreBackend::PostgresScoreBackend(ScoreServer server)
    : m_server(std::move(server))
{
}

QString PostgresScoreBackend::storedName(const QString &name)
{
    QString stored = name;
    stored.replace(QChar(0), QChar(QChar::ReplacementCharacter));
    return stored;
}

void PostgresScoreBackend::markScoresOld(const QString &table)
{
    m_addedRows.remove(table);
    ServerTransaction transaction(m_server);
    transaction.run(QStringLiteral("SELECT 1 FROM %1 LIMIT 0").arg(table));
    transaction.commit();
}

int PostgresScoreBackend::countScoresAtLeast(const QString &table, Long score)
{
    ServerTransaction transaction(m_server);
    int count = 0;
    {
        QSqlQuery query = transaction.run(QStringLiteral("SELECT count(*) FROM %1 WHERE score >= ?").arg(table), {score});
        if (query.next())
            count = query.value(0).toInt();
    }
    transaction.commit();
    return count;
}

qint64 PostgresScoreBackend::addScore(const QString &table, const QString &name, Long score, const QString &time)
{
    ServerTransaction transaction(m_server);
    qint64 key = 0;
    {
        // The server's triggers serialise adders and keep the best rows.
        QSqlQuery query = transaction.run(
            QStringLiteral("INSERT INTO %1 (name, time, score) VALUES (?, ?, ?) RETURNING id").arg(table),
            {storedName(name.isNull() ? QStringLiteral("") : name), storedName(time.isNull() ? QStringLiteral("") : time),
             score});
        if (query.next())
            key = query.value(0).toLongLong();
    }
    transaction.commit();
    m_addedRows.insert(table, key);
    return key;
}

QList<ScoreRow> PostgresScoreBackend::readScoreList(const QString &table, int listLength)
{
    ServerTransaction transaction(m_server);
    const qint64 addedRow = m_addedRows.value(table, -1);
    QList<ScoreRow> rows;
    {
        QSqlQuery query = transaction.run(
            QStringLiteral("SELECT id, name, time, score FROM %1 ORDER BY score DESC, id ASC LIMIT ?").arg(table),
            {listLength});
        while (query.next())
            rows.append({query.value(1).toString(), query.value(2).toString(), query.value(3).toString(),
                         query.value(0).toLongLong() == addedRow});
    }
    transaction.commit();
    return rows;
}

void PostgresScoreBackend::clearScoreList(const QString &table)
{
    ServerTransaction transaction(m_server);
    transaction.run(QStringLiteral("DELETE FROM %1").arg(table));
    transaction.commit();
}
