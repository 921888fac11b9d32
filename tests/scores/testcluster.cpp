/*
 * Builds a throwaway PostgreSQL cluster for tests: it finds the newest installed server, runs
 * initdb in a temporary folder, and starts the server on a Unix socket only. It then creates the
 * tarvolo database, runs the highscore script as the admin role, and adds password-protected pupil
 * and teacher logins listed in a pgpass file. When the effective user is root, every server tool
 * runs as nobody. A detached shell watchdog stops the server and deletes the folder if this
 * process dies without cleanup. Setup failures are recorded in m_error instead of being thrown.
 */
#include "testcluster.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTextStream>
#include <QVersionNumber>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// initdb makes this role the cluster's bootstrap superuser, and the pg_hba.conf line in setUp
// spells the same name literally, so the two must change together.
const QString Admin = QStringLiteral("tarvolo_admin");

// A port number no one listens on now; the server only names its socket file after it.
int freePort()
{
    // Binding with sin_port left at zero lets the kernel choose a free port, and getsockname reads
    // it back; any failure returns 0.
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (probe >= 0 && ::bind(probe, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
        && ::getsockname(probe, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    if (probe >= 0)
        ::close(probe);
    return port;
}

// The newest PostgreSQL of Debian's layout, /usr/lib/postgresql/<version>/bin.
QString postgresBinFolder()
{
    QDir versions(QStringLiteral("/usr/lib/postgresql"));
    QStringList found = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Sorting by QVersionNumber rather than by string puts "16" ahead of "9.6"; folders without
    // initdb, such as client-only installs, are skipped.
    std::sort(found.begin(), found.end(), [](const QString &a, const QString &b) {
        return QVersionNumber::fromString(a) > QVersionNumber::fromString(b);
    });
    for (const QString &version : found)
        if (QFile::exists(versions.filePath(version + QStringLiteral("/bin/initdb"))))
            return versions.filePath(version + QStringLiteral("/bin"));
    return {};
}

bool superuser()
{
    return ::geteuid() == 0;
}

QString quotedForShell(const QString &text)
{
    // Each quote becomes '\'' (close, escaped quote, reopen), so a'b turns into 'a'\''b' and
    // reaches sh as one word.
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

} // namespace

TestCluster::TestCluster()
    : m_folder(QDir::tempPath() + QStringLiteral("/tarvolo-cluster-XXXXXX"))
{
    // The generic message covers failures that set no m_error of their own, such as an invalid
    // folder or an unwritable pg_hba.conf or pgpass.
    if (!setUp() && m_error.isEmpty())
        m_error = QStringLiteral("the test cluster could not be made");
}

TestCluster::~TestCluster()
{
    if (m_running)
        stop();
    // Killing the watchdog after a normal stop keeps its delayed stop and rm -rf from running.
    if (m_watchdog > 0)
        ::kill(static_cast<pid_t>(m_watchdog), SIGTERM);
}

QString TestCluster::tool(const QString &name) const
{
    return m_binFolder + QLatin1Char('/') + name;
}

// PostgreSQL refuses to run as root, so under root the program goes through runuser as nobody.
// Output is merged and captured even on failure, and success needs a normal exit with code 0
// within 120 seconds.
bool TestCluster::runAsServerUser(const QString &program, const QStringList &arguments, QString *output) const
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(m_folder.path());
    if (superuser())
        process.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), QStringLiteral("nobody"),
                                                             QStringLiteral("--"), program} + arguments);
    else
        process.start(program, arguments);
    const bool finished = process.waitForFinished(120000);
    const QString text = QString::fromLocal8Bit(process.readAll());
    if (output)
        *output = text;
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool TestCluster::setUp()
{
    if (!m_folder.isValid())
        return false;
    m_binFolder = postgresBinFolder();
    if (m_binFolder.isEmpty()) {
        m_error = QStringLiteral("PostgreSQL is not installed (apt package postgresql)");
        return false;
    }
    if (superuser()) {
        const passwd *nobody = ::getpwnam("nobody");
        // The folder must belong to nobody, or the server user could not create the data directory
        // or the socket inside it.
        if (!nobody || ::chown(QFile::encodeName(m_folder.path()).constData(), nobody->pw_uid, nobody->pw_gid) != 0) {
            m_error = QStringLiteral("cannot hand the cluster's folder to the user nobody");
            return false;
        }
    }
    m_port = freePort();
    QString output;
    const QString data = m_folder.filePath(QStringLiteral("data"));
    // --no-sync skips fsync for speed, trust lets the admin connect before any password exists,
    // and the C locale keeps sorting byte-wise whatever the host's locale.
    if (!runAsServerUser(tool(QStringLiteral("initdb")),
                         {QStringLiteral("--no-sync"), QStringLiteral("-D"), data, QStringLiteral("-U"), Admin,
                          QStringLiteral("-A"), QStringLiteral("trust"), QStringLiteral("-E"), QStringLiteral("UTF8"),
                          QStringLiteral("--locale=C")},
                         &output)) {
        m_error = QStringLiteral("initdb failed: ") + output;
        return false;
    }
    // The superuser may come in freely; every other role needs its password.
    {
        QFile access(data + QStringLiteral("/pg_hba.conf"));
        if (!access.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        // pg_hba.conf uses the first matching line, so the admin's trust line must come before the
        // scram-sha-256 catch-all. Only local lines are needed because the server opens no TCP
        // socket.
        access.write("local all tarvolo_admin trust\nlocal all all scram-sha-256\n");
    }

    // Should this process end without cleaning up, the watchdog stops the server and removes the folder.
    const QString asServerUser = superuser() ? QStringLiteral("runuser -u nobody -- ") : QString();
    // %1 is this process's pid, and /proc/<pid> exists only while it lives. The four-argument arg
    // fills %2 to %5. The runuser prefix stays unquoted because it is a command prefix.
    const QString watch = QStringLiteral("while [ -d /proc/%1 ]; do sleep 1; done; %2%3 -D %4 -m immediate stop; rm -rf %5")
                              .arg(::getpid())
                              .arg(asServerUser, quotedForShell(tool(QStringLiteral("pg_ctl"))), quotedForShell(data),
                                   quotedForShell(m_folder.path()));
    QProcess::startDetached(QStringLiteral("sh"), {QStringLiteral("-c"), watch}, QString(), &m_watchdog);

    if (!start())
        return false;
    // The new database does not exist yet, so this connects to postgres; template0 gives a
    // pristine copy that accepts the stated encoding.
    if (!adminSql(QStringLiteral("CREATE DATABASE tarvolo ENCODING 'UTF8' TEMPLATE template0"), QStringLiteral("postgres"))) {
        m_error = QStringLiteral("the database could not be made");
        return false;
    }
    // The teacher's script, run as the teacher's documentation says.
    if (const std::optional<QString> failure = scriptFailure(QStringLiteral("tarvolo"), {}, Admin)) {
        m_error = QStringLiteral("the teacher's script failed: ") + *failure;
        return false;
    }
    // This runs after the script because IN ROLE needs tarvolo_pupil and tarvolo_teacher to exist
    // already.
    if (!adminSql(QStringLiteral("CREATE ROLE pupil LOGIN PASSWORD '%1' IN ROLE tarvolo_pupil; "
                                 "CREATE ROLE teacher LOGIN PASSWORD '%2' IN ROLE tarvolo_teacher")
                      .arg(PupilPassword, TeacherPassword))) {
        m_error = QStringLiteral("the login roles could not be made");
        return false;
    }

    QFile passwords(passwordFile());
    if (!passwords.open(QIODevice::WriteOnly))
        return false;
    // pgpass lines read host:port:database:user:password, and each * matches anything.
    QTextStream(&passwords) << "*:*:*:pupil:" << PupilPassword << "\n*:*:*:teacher:" << TeacherPassword << "\n";
    passwords.close();
    passwords.setPermissions(QFile::ReadOwner | QFile::WriteOwner); // libpq ignores a file others may read
    return true;
}

bool TestCluster::start()
{
    QString output;
    // -k puts the socket in the cluster folder, and the empty listen_addresses turns TCP off, so
    // the port only names the socket file.
    const QString options = QStringLiteral("-k %1 -c listen_addresses='' -p %2").arg(m_folder.path()).arg(m_port);
    // -w makes pg_ctl wait until the server accepts connections, so callers may connect as soon as
    // this returns true.
    m_running = runAsServerUser(tool(QStringLiteral("pg_ctl")),
                                {QStringLiteral("-D"), m_folder.filePath(QStringLiteral("data")), QStringLiteral("-o"),
                                 options, QStringLiteral("-l"), m_folder.filePath(QStringLiteral("server.log")),
                                 QStringLiteral("-w"), QStringLiteral("start")},
                                &output);
    if (!m_running)
        m_error = QStringLiteral("pg_ctl start failed: ") + output;
    return m_running;
}

bool TestCluster::stop()
{
    const bool stopped = runAsServerUser(tool(QStringLiteral("pg_ctl")),
                                         {QStringLiteral("-D"), m_folder.filePath(QStringLiteral("data")),
                                          QStringLiteral("-m"), QStringLiteral("fast"), QStringLiteral("-w"),
                                          QStringLiteral("stop")});
    // m_running is cleared only when the stop succeeded, so the destructor tries again after a
    // failed stop.
    m_running = m_running && !stopped;
    return stopped;
}

QString TestCluster::connection(const QString &user, const QString &database) const
{
    // libpq treats a host starting with a slash as a socket directory. Note that arg(database,
    // user) fills %3 with the database and %4 with the user.
    return QStringLiteral("host=%1 port=%2 dbname=%3 user=%4").arg(m_folder.path()).arg(m_port).arg(database, user);
}

QString TestCluster::passwordFile() const
{
    return m_folder.filePath(QStringLiteral("pgpass"));
}

// With -A and -t the output is bare values, so "SELECT 1" yields "1". A query with no rows yields
// an empty string, while nullopt means failure, so callers must test the optional itself. No
// password file is set, so this depends on the admin's trust line.
std::optional<QString> TestCluster::adminSql(const QString &sql, const QString &database) const
{
    QProcess psql;
    psql.start(tool(QStringLiteral("psql")),
               {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-A"), QStringLiteral("-t"),
                QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-h"), m_folder.path(),
                QStringLiteral("-p"), QString::number(m_port), QStringLiteral("-U"), Admin, QStringLiteral("-d"),
                database, QStringLiteral("-c"), sql});
    if (!psql.waitForFinished(60000) || psql.exitStatus() != QProcess::NormalExit || psql.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(psql.readAllStandardOutput()).trimmed();
}

// The extra arguments, such as -v settings, go before -f. The return is inverted: nullopt means
// success, and failure returns psql's merged output or "psql failed" when there is none.
std::optional<QString> TestCluster::scriptFailure(const QString &database, const QStringList &arguments,
                                                  const QString &user, QString *output) const
{
    QProcess script;
    script.setProcessChannelMode(QProcess::MergedChannels);
    script.start(tool(QStringLiteral("psql")),
                 QStringList{QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"),
                             QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-h"), m_folder.path(),
                             QStringLiteral("-p"), QString::number(m_port), QStringLiteral("-U"), user,
                             QStringLiteral("-d"), database}
                     + arguments
                     + QStringList{QStringLiteral("-f"), QStringLiteral(TARVOLO_SOURCE_DIR "/scripts/highscore-server.sql")});
    const bool finished = script.waitForFinished(60000);
    const QString text = QString::fromLocal8Bit(script.readAll());
    if (output)
        *output = text;
    if (!finished || script.exitStatus() != QProcess::NormalExit || script.exitCode() != 0)
        return text.isEmpty() ? QStringLiteral("psql failed") : text;
    return std::nullopt;
}

std::optional<QString> TestCluster::runScript(const QString &database, const QStringList &arguments,
                                              const QString &user) const
{
    QString output;
    // An empty user falls back to the admin. This returns the script's output on success and
    // nullopt on failure, the reverse of scriptFailure.
    if (scriptFailure(database, arguments, user.isEmpty() ? Admin : user, &output))
        return std::nullopt;
    return output;
}

std::unique_ptr<QProcess> TestCluster::startPsql(const QString &user, const QString &database) const
{
    auto psql = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // PGPASSFILE lets pupil and teacher pass scram-sha-256, and PGAPPNAME sets application_name so
    // the server can tell these sessions apart.
    environment.insert(QStringLiteral("PGPASSFILE"), passwordFile());
    environment.insert(QStringLiteral("PGAPPNAME"), QStringLiteral("psql-by-hand"));
    psql->setProcessEnvironment(environment);
    psql->start(tool(QStringLiteral("psql")),
                {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-A"), QStringLiteral("-t"),
                 QStringLiteral("-h"), m_folder.path(), QStringLiteral("-p"), QString::number(m_port),
                 QStringLiteral("-U"), user, QStringLiteral("-d"), database});
    // Only the start is awaited. The caller owns the running process and drives it through its
    // standard input and output.
    psql->waitForStarted();
    return psql;
}
