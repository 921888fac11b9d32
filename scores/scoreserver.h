#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <utility>

// The class's shared high-score server as the settings store names it
// (section "Scores", key "server"): a libpq connection string or URI, or the
// name of a service in the libpq service file. The password never comes from
// here: libpq finds it in ~/.pgpass, PGPASSFILE or the service file. A
// setting that holds one is refused, and neither the setting nor the
// password is ever shown.
class ScoreServer
{
public:
    // The setting's text; empty when the lists are local.
    static QString setting();

    explicit ScoreServer(const QString &setting);

    // False when the setting cannot be used; problem() then says why.
    bool isUsable() const { return m_problem.isEmpty(); }
    QString problem() const { return m_problem; }

    // Host and database, for the player's messages, e.g.
    // host "db.school", database "tarvolo".
    QString description() const;

    // The connection as libpq key='value' pairs for Qt's PostgreSQL driver,
    // with connect_timeout at most ConnectTimeout seconds.
    QString connectOptions() const;

    // The keywords and values libpq connects with: the setting's, with
    // connect_timeout at most ConnectTimeout seconds, TCP keepalives, UTF-8,
    // and time limits for statements and locks from the first statement on,
    // so that no setting of the login role on the server applies instead.
    QList<std::pair<QByteArray, QByteArray>> connectionParameters() const;

    static constexpr int ConnectTimeout = 5;
    // Every operation on the server, connecting included, ends within this
    // many seconds, however many hosts the setting names.
    static constexpr int TimeLimit = 5;
    // Names in the player's messages are cut to about this many characters.
    static constexpr int LongestShownName = 60;

private:
    QString m_problem;
    QMap<QString, QString> m_options; // libpq keyword -> value, as given
};
