#include "postgresscorebackend.h"

#include "serverwait.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <libpq-fe.h>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

// The server's message as one paragraph of sentences, for the player:
// without the statement's text or its caret line.
QString oneParagraph(const QString &message)
{
    static const QRegularExpression notForThePlayer(QStringLiteral("^(LINE \\d+:.*|\\^)$"));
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

// What the player is told when the server took longer than the time limit:
// a list locked by someone else, a statement that never ends, a silent host.
ScoreBackendFault tooSlow()
{
    return {ScoreBackendFault::Unreachable,
            QStringLiteral("it did not answer within %1 seconds.").arg(ScoreServer::TimeLimit)};
}

// Time the last statements leave for their answer to come back before the
// caller stops waiting.
constexpr int MarginMs = 300;

using Rows = QList<QStringList>;

// One connection through libpq with one transaction in progress, on the
// worker's thread; destroying it without commit() rolls the transaction
// back. Every step stops at the deadline.
class Session
{
public:
    Session(const QList<std::pair<QByteArray, QByteArray>> &parameters, QDeadlineTimer deadline)
        : m_deadline(deadline)
    {
        std::vector<const char *> keywords, values;
        for (const auto &[keyword, value] : parameters) {
            keywords.push_back(keyword.constData());
            values.push_back(value.constData());
        }
        keywords.push_back(nullptr);
        values.push_back(nullptr);
        m_connection = PQconnectdbParams(keywords.data(), values.data(), 0);
        // The destructor does not run for a constructor that throws.
        try {
            if (!m_connection || PQstatus(m_connection) != CONNECTION_OK)
                throw ScoreBackendFault{ScoreBackendFault::Unreachable,
                                        oneParagraph(QString::fromUtf8(PQerrorMessage(m_connection)))};
            const qint64 limit = timeLeft();
            // Read committed and the program's own time limits and search
            // path, whatever the login role's defaults say.
            run(QStringLiteral("BEGIN ISOLATION LEVEL READ COMMITTED READ WRITE; "
                               "SET LOCAL search_path = pg_catalog, public, pg_temp; "
                               "SET LOCAL lock_timeout = %1; SET LOCAL statement_timeout = %1; "
                               "SET LOCAL idle_in_transaction_session_timeout = %2")
                    .arg(limit)
                    .arg(ScoreServer::TimeLimit * 1000));
        } catch (...) {
            PQfinish(m_connection);
            throw;
        }
    }
    ~Session() { PQfinish(m_connection); }
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    // Runs a statement with its values as text parameters ($1, $2, ...);
    // returns the rows as texts, a NULL as a null QString.
    Rows run(const QString &statement, const QList<QByteArray> &values = {})
    {
        timeLeft();
        const QByteArray text = statement.toUtf8();
        PGresult *result;
        if (values.isEmpty()) {
            result = PQexec(m_connection, text.constData());
        } else {
            std::vector<const char *> parameters;
            for (const QByteArray &value : values)
                parameters.push_back(value.constData());
            result = PQexecParams(m_connection, text.constData(), int(parameters.size()), nullptr, parameters.data(),
                                  nullptr, nullptr, 0);
        }
        std::unique_ptr<PGresult, decltype(&PQclear)> owned(result, &PQclear);
        const ExecStatusType status = PQresultStatus(result);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            throw faultOf(result);
        Rows rows;
        for (int r = 0; r < PQntuples(result); ++r) {
            QStringList row;
            for (int c = 0; c < PQnfields(result); ++c)
                row << (PQgetisnull(result, r, c) ? QString() : QString::fromUtf8(PQgetvalue(result, r, c)));
            rows << row;
        }
        return rows;
    }

    void commit() { run(QStringLiteral("COMMIT")); }

private:
    // Milliseconds left for a statement; a fault when the caller is about to stop waiting.
    qint64 timeLeft() const
    {
        const qint64 left = m_deadline.remainingTime() - MarginMs;
        if (left <= 0)
            throw tooSlow();
        return left;
    }

    ScoreBackendFault faultOf(const PGresult *result) const
    {
        const QString state = QString::fromLatin1(PQresultErrorField(result, PG_DIAG_SQLSTATE));
        // Lock wait or statement over the time limit.
        if (state == QLatin1String("55P03") || state == QLatin1String("57014"))
            return tooSlow();
        QString message = QString::fromUtf8(PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY));
        const QString hint = QString::fromUtf8(PQresultErrorField(result, PG_DIAG_MESSAGE_HINT));
        if (!hint.isEmpty())
            message += QLatin1Char('\n') + hint;
        if (message.isEmpty())
            message = QString::fromUtf8(PQerrorMessage(m_connection));
        // SQLSTATE classes 08 (connection exception) and 57P (operator
        // intervention, e.g. a server shutting down), or none at all: the
        // connection is gone, not a statement refused.
        const bool gone = state.isEmpty() || state.startsWith(QLatin1String("08")) || state.startsWith(QLatin1String("57P"));
        return {gone ? ScoreBackendFault::Unreachable : ScoreBackendFault::Refused, oneParagraph(message)};
    }

    QDeadlineTimer m_deadline;
    PGconn *m_connection = nullptr;
};

// Runs work(session) on a thread of its own, within the time limit, and
// hands back its result or throws its fault. The work gets only copies.
template <typename Result>
Result onServer(const ScoreServer &server, std::function<Result(Session &)> work)
{
    struct Outcome
    {
        Result result{};
        std::optional<ScoreBackendFault> fault;
    };
    auto outcome = std::make_shared<Outcome>();
    const QDeadlineTimer deadline(ScoreServer::TimeLimit * 1000);
    const auto parameters = server.connectionParameters();
    const bool finished = ServerWait::run(
        [outcome, parameters, deadline, work] {
            try {
                Session session(parameters, deadline);
                outcome->result = work(session);
            } catch (const ScoreBackendFault &fault) {
                outcome->fault = fault;
            }
        },
        ScoreServer::TimeLimit * 1000,
        QStringLiteral("the class's high-score server (%1)").arg(server.description()));
    if (!finished)
        throw tooSlow();
    if (outcome->fault)
        throw *outcome->fault;
    return outcome->result;
}

// The first characters of a text, whole characters only.
QString firstCharacters(const QString &text, int characters)
{
    const QList<uint> codePoints = text.toUcs4();
    if (codePoints.size() <= characters)
        return text;
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(codePoints.constData()), characters);
}

} // namespace

PostgresScoreBackend::PostgresScoreBackend(ScoreServer server)
    : m_server(std::move(server))
{
}

QString PostgresScoreBackend::storedName(const QString &name)
{
    QString stored = firstCharacters(name, LongestCell);
    stored.replace(QChar(0), QChar(QChar::ReplacementCharacter));
    return stored;
}

void PostgresScoreBackend::markScoresOld(const QString &table)
{
    m_addedRows.remove(table);
    onServer<bool>(m_server, [table](Session &session) {
        session.run(QStringLiteral("SELECT 1 FROM %1 LIMIT 0").arg(table));
        session.commit();
        return true;
    });
}

int PostgresScoreBackend::countScoresAtLeast(const QString &table, Long score)
{
    return onServer<int>(m_server, [table, score](Session &session) {
        const Rows rows =
            session.run(QStringLiteral("SELECT count(*) FROM %1 WHERE score >= $1").arg(table), {QByteArray::number(score)});
        session.commit();
        return rows.value(0).value(0).toInt();
    });
}

qint64 PostgresScoreBackend::addScore(const QString &table, const QString &name, Long score, const QString &time)
{
    const QByteArray storedNameText = storedName(name).toUtf8();
    const QByteArray storedTimeText = storedName(time).toUtf8();
    // The server's triggers serialise adders and keep the best rows.
    const qint64 key = onServer<qint64>(m_server, [=](Session &session) {
        const Rows rows = session.run(
            QStringLiteral("INSERT INTO %1 (name, time, score) VALUES ($1, $2, $3) RETURNING id").arg(table),
            {storedNameText, storedTimeText, QByteArray::number(score)});
        session.commit();
        return rows.value(0).value(0).toLongLong();
    });
    m_addedRows.insert(table, key);
    return key;
}

QList<ScoreRow> PostgresScoreBackend::readScoreList(const QString &table, int listLength)
{
    const Rows rows = onServer<Rows>(m_server, [table, listLength](Session &session) {
        // However long a cell the server holds, only its first characters travel.
        Rows read = session.run(QStringLiteral("SELECT id, substr(name, 1, %2), substr(time, 1, %2), score FROM %1 "
                                               "ORDER BY score DESC, id ASC LIMIT $1")
                                    .arg(table)
                                    .arg(LongestCell),
                                {QByteArray::number(listLength)});
        session.commit();
        return read;
    });
    const qint64 addedRow = m_addedRows.value(table, -1);
    QList<ScoreRow> list;
    for (const QStringList &row : rows)
        list.append({row.value(1), row.value(2), row.value(3), row.value(0).toLongLong() == addedRow});
    return list;
}

void PostgresScoreBackend::clearScoreList(const QString &table)
{
    onServer<bool>(m_server, [table](Session &session) {
        session.run(QStringLiteral("DELETE FROM %1").arg(table));
        session.commit();
        return true;
    });
}
