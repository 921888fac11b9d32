#pragma once

#include <QString>
#include <QTemporaryDir>
#include <QProcess>
#include <memory>
#include <optional>

// A throwaway PostgreSQL cluster, made with initdb in a temporary folder and
// run with pg_ctl as an unprivileged user (PostgreSQL refuses root; under
// root the server runs as "nobody"). It listens on a Unix socket in that
// folder only, on a free port number. Its database "tarvolo" holds what the
// teacher's script (scripts/highscore-server.sql) makes, with the login roles
// "pupil" and "teacher", whose passwords stand in a pgpass file of its own.
//
// Destroying it stops the server and removes the folder. A watchdog process
// does the same should the test process end without cleaning up.
class TestCluster
{
public:
    TestCluster();
    ~TestCluster();
    TestCluster(const TestCluster &) = delete;
    TestCluster &operator=(const TestCluster &) = delete;

    // Empty when the cluster was made and started; otherwise what went wrong.
    QString error() const { return m_error; }

    bool start();
    bool stop();

    // The folder of the server's socket: the "host" of its connection strings.
    QString socketFolder() const { return m_folder.path(); }
    // A libpq connection string for a login role, without its password.
    QString connection(const QString &user, const QString &database = QStringLiteral("tarvolo")) const;
    // The pgpass file with the passwords of "pupil" and "teacher".
    QString passwordFile() const;
    static inline const QString PupilPassword = QStringLiteral("pupil-secret-7b");
    static inline const QString TeacherPassword = QStringLiteral("teacher-secret-7b");

    // Runs SQL with psql as the cluster's superuser; its output, or nothing on failure.
    std::optional<QString> adminSql(const QString &sql, const QString &database = QStringLiteral("tarvolo")) const;
    // Runs the teacher's script again in a database, as a login role (the
    // superuser by default; another role's password must be in the pgpass
    // file), with more psql arguments (e.g. -v class=7b); its output, or
    // nothing on failure.
    std::optional<QString> runScript(const QString &database, const QStringList &arguments = {},
                                     const QString &user = QString()) const;
    // psql started as a login role, reading statements from its standard
    // input; its sessions carry the application name "psql-by-hand".
    std::unique_ptr<QProcess> startPsql(const QString &user, const QString &database = QStringLiteral("tarvolo")) const;

private:
    bool setUp();
    // Nothing when the script ran through; else what psql said.
    std::optional<QString> scriptFailure(const QString &database, const QStringList &arguments, const QString &user,
                                         QString *output = nullptr) const;
    bool runAsServerUser(const QString &program, const QStringList &arguments, QString *output = nullptr) const;
    QString tool(const QString &name) const;

    QTemporaryDir m_folder;
    QString m_binFolder;
    int m_port = 0;
    bool m_running = false;
    qint64 m_watchdog = 0;
    QString m_error;
};
