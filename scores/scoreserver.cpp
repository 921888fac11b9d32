#include "scoreserver.h"

#include "settingsstore.h"

#include <libpq-fe.h>

#include <algorithm>

namespace {

// libpq's own view of the options it would use without being told.
QString libpqDefault(const char *keyword)
{
    QString value;
    if (PQconninfoOption *defaults = PQconndefaults()) {
        for (PQconninfoOption *option = defaults; option->keyword; ++option)
            if (qstrcmp(option->keyword, keyword) == 0 && option->val)
                value = QString::fromUtf8(option->val);
        PQconninfoFree(defaults);
    }
    return value;
}

// A value in single quotes, with quotes and backslashes escaped as libpq reads them.
QString quoted(QString value)
{
    value.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    value.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + value + QLatin1Char('\'');
}

// A name cut in the middle, so that a message naming it stays a readable size.
QString shownName(const QString &name)
{
    if (name.size() <= ScoreServer::LongestShownName)
        return name;
    const int head = ScoreServer::LongestShownName / 2;
    const int tail = ScoreServer::LongestShownName - head - 1;
    return name.left(head) + QChar(0x2026) + name.right(tail);
}

} // namespace

QString ScoreServer::setting()
{
    return SettingsStore::read(QStringLiteral("VIRadozi"), QStringLiteral("Scores"), QStringLiteral("server"), QString())
        .trimmed();
}

ScoreServer::ScoreServer(const QString &setting)
{
    // A word without "=" or "://" is the name of a service.
    const bool serviceName = !setting.contains(QLatin1Char('=')) && !setting.contains(QLatin1String("://"));
    const QByteArray connectionString =
        (serviceName ? QStringLiteral("service=") + quoted(setting) : setting).toUtf8();
    char *parseError = nullptr;
    PQconninfoOption *options = PQconninfoParse(connectionString.constData(), &parseError);
    if (!options) {
        // libpq's complaint may quote the setting, password and all: it is not passed on.
        PQfreemem(parseError);
        m_problem = QStringLiteral("The high-score server setting (section \"Scores\", key \"server\") is neither a "
                                   "PostgreSQL connection string nor a service name.");
        return;
    }
    for (PQconninfoOption *option = options; option->keyword; ++option)
        if (option->val && *option->val)
            m_options.insert(QString::fromUtf8(option->keyword), QString::fromUtf8(option->val));
    PQconninfoFree(options);

    if (m_options.contains(QStringLiteral("password"))) {
        m_options.remove(QStringLiteral("password"));
        m_problem = QStringLiteral("The high-score server setting (section \"Scores\", key \"server\") holds a "
                                   "password, and Tarvolo does not take passwords from its settings. The password "
                                   "belongs in the file ~/.pgpass (or the file PGPASSFILE names).");
        return;
    }
    // Qt's driver reads ";" as a separator between options.
    for (auto it = m_options.cbegin(); it != m_options.cend(); ++it)
        if (it.value().contains(QLatin1Char(';')))
            m_problem = QStringLiteral("The high-score server setting (section \"Scores\", key \"server\") has a "
                                       "\";\" in the value of %1, which Qt's PostgreSQL driver cannot pass on.")
                            .arg(it.key());
}

QString ScoreServer::description() const
{
    const QString service = m_options.value(QStringLiteral("service"));
    QString host = m_options.value(QStringLiteral("host"), m_options.value(QStringLiteral("hostaddr")));
    QString database = m_options.value(QStringLiteral("dbname"));
    // What a service does not fix here comes from the service file, which only libpq reads.
    if (service.isEmpty()) {
        if (host.isEmpty())
            host = libpqDefault("host");
        if (database.isEmpty())
            database = qEnvironmentVariable("PGDATABASE");
        if (database.isEmpty())
            database = m_options.value(QStringLiteral("user"), libpqDefault("user"));
    }
    QStringList parts;
    if (!service.isEmpty())
        parts << QStringLiteral("service \"%1\"").arg(shownName(service));
    if (!host.isEmpty() || service.isEmpty())
        parts << (host.isEmpty() ? QStringLiteral("the local socket")
                                 : QStringLiteral("host \"%1\"").arg(shownName(host)));
    if (!database.isEmpty())
        parts << QStringLiteral("database \"%1\"").arg(shownName(database));
    return parts.join(QStringLiteral(", "));
}

QString ScoreServer::connectOptions() const
{
    QMap<QString, QString> options = m_options;
    // Give up within a few seconds, so that the menu never hangs on a server that does not answer.
    const int timeout = options.value(QStringLiteral("connect_timeout")).toInt();
    if (timeout <= 0 || timeout > ConnectTimeout)
        options.insert(QStringLiteral("connect_timeout"), QString::number(ConnectTimeout));
    QStringList pairs;
    for (auto it = options.cbegin(); it != options.cend(); ++it)
        pairs << it.key() + QLatin1Char('=') + quoted(it.value());
    return pairs.join(QLatin1Char(' '));
}

QList<std::pair<QByteArray, QByteArray>> ScoreServer::connectionParameters() const
{
    QMap<QString, QString> options = m_options;
    // libpq waits connect_timeout for each host in turn: with several hosts,
    // each gets its share of the time limit (libpq's least is 2 seconds), so
    // that a silent first host leaves time for the next.
    const int hosts = int(std::max(options.value(QStringLiteral("host")).count(QLatin1Char(',')),
                                   options.value(QStringLiteral("hostaddr")).count(QLatin1Char(','))))
                      + 1;
    const int share = std::max(2, ConnectTimeout / hosts);
    const int timeout = options.value(QStringLiteral("connect_timeout")).toInt();
    if (timeout <= 0 || timeout > share)
        options.insert(QStringLiteral("connect_timeout"), QString::number(share));
    // A peer that vanishes mid-operation is noticed within seconds.
    options.insert(QStringLiteral("keepalives"), QStringLiteral("1"));
    options.insert(QStringLiteral("keepalives_idle"), QStringLiteral("2"));
    options.insert(QStringLiteral("keepalives_interval"), QStringLiteral("1"));
    options.insert(QStringLiteral("keepalives_count"), QStringLiteral("2"));
    options.insert(QStringLiteral("tcp_user_timeout"), QString::number(TimeLimit * 1000));
    options.insert(QStringLiteral("client_encoding"), QStringLiteral("UTF8"));
    if (!options.contains(QStringLiteral("application_name")))
        options.insert(QStringLiteral("application_name"), QStringLiteral("Tarvolo"));
    // Startup options outrank the login role's settings (ALTER ROLE ... SET),
    // also for the statements before the program's own SET LOCAL.
    const QString limits = QStringLiteral("-c statement_timeout=%1 -c lock_timeout=%1").arg(TimeLimit * 1000);
    const QString given = options.value(QStringLiteral("options"));
    options.insert(QStringLiteral("options"), given.isEmpty() ? limits : given + QLatin1Char(' ') + limits);

    QList<std::pair<QByteArray, QByteArray>> parameters;
    for (auto it = options.cbegin(); it != options.cend(); ++it)
        parameters.append({it.key().toUtf8(), it.value().toUtf8()});
    return parameters;
}
