#include "highscorestore.h"

#include "failure.h"
#include "notice.h"
#include "postgresscorebackend.h"
#include "scoretables.h"
#include "sqlitescorebackend.h"

#include <QDir>
#include <functional>
#include <memory>

namespace HighScoreStore {

namespace {

const ScoreTables::Table &tableFor(Integer gameMode)
{
    for (const ScoreTables::Table &table : ScoreTables::All)
        if (table.gameMode == gameMode)
            return table;
    fatalError(QStringLiteral("There is no high-score list for game mode %1.").arg(gameMode));
}

// What the player gets instead when the server fails them.
const QString GameKeptLocally = QStringLiteral("The score of this game will be kept in this computer's own high-score list.");
const QString ScoreKeptLocally = QStringLiteral("Your score is kept in this computer's own high-score list instead.");
const QString ScoreNotKept = QStringLiteral("Your score is not kept: this computer's own high-score list, which stands "
                                           "in, already holds %1 scores at least as good.")
                                .arg(ListLength);
const QString ListsShownLocally = QStringLiteral("This computer's own high-score lists are shown instead.");

struct Store
{
    SqliteScoreBackend local;
    QString serverSetting; // the setting the server back end was made for
    std::unique_ptr<PostgresScoreBackend> server;
    bool serverDown = false; // after a fault: the local lists stand in
    bool scoresKept = true;  // false once the player's own file proved impossible to make
};

Store &store()
{
    static Store instance;
    return instance;
}

// The server back end the settings name, or none for the local lists.
PostgresScoreBackend *configuredServer()
{
    Store &s = store();
    const QString setting = ScoreServer::setting();
    if (setting != s.serverSetting) {
        s.serverSetting = setting;
        s.server = setting.isEmpty() ? nullptr : std::make_unique<PostgresScoreBackend>(ScoreServer(setting));
        s.serverDown = false;
    }
    return s.server.get();
}

QString faultText(const ScoreServer &server, const QString &reason)
{
    return QStringLiteral("Tarvolo cannot use the class's high-score server (%1): %2").arg(server.description(), reason);
}

QString problemText(const ScoreServer &server)
{
    return QStringLiteral("%1\nServer: %2.").arg(server.problem(), server.description());
}

// Runs the operation on the class's server if the settings name one and it
// has not failed since it was last tried. False: the local lists stand in
// (after a fault the player has been told, with the consequence).
template <typename Operation>
bool onServer(const std::function<QString()> &consequence, Operation operation)
{
    PostgresScoreBackend *server = configuredServer();
    Store &s = store();
    if (!server || s.serverDown)
        return false;
    if (!server->server().isUsable()) {
        s.serverDown = true;
        showNotice(problemText(server->server()) + QStringLiteral("\n\n") + consequence());
        return false;
    }
    try {
        operation(*server);
        return true;
    } catch (const ScoreBackendFault &fault) {
        s.serverDown = true;
        showNotice(faultText(server->server(), fault.reason) + QStringLiteral("\n\n") + consequence());
        return false;
    }
}

template <typename Operation>
bool onServer(const QString &consequence, Operation operation)
{
    return onServer([&consequence] { return consequence; }, operation);
}

// Runs the operation on the local lists. When the player's own file cannot
// be made, the player is told once, where and why, and from then on nothing
// is read or written locally this run. False: the operation did not run.
template <typename Operation>
bool onLocal(Operation operation)
{
    Store &s = store();
    if (!s.scoresKept)
        return false;
    try {
        operation(s.local);
        return true;
    } catch (const ScoresCannotBeKept &why) {
        s.scoresKept = false;
        const QString problem = why.path.isEmpty()
            ? why.reason
            : QStringLiteral("they would go in \"%1\", but that file cannot be made: %2")
                  .arg(QDir::toNativeSeparators(why.path), why.reason);
        showNotice(QStringLiteral("Tarvolo cannot keep your high scores this time: %1.\n\nYou can play every game "
                                  "and see its results, but no score is added to a high-score list, and nothing of "
                                  "your progress is kept, until Tarvolo is started again where it can keep them.")
                       .arg(problem));
        return false;
    }
}

} // namespace

bool scoresKept()
{
    return store().scoresKept;
}

void markScoresOld(Integer gameMode)
{
    const QString table = QLatin1String(tableFor(gameMode).name);
    retryServer();
    if (!onServer(GameKeptLocally, [&](ScoreBackend &server) { server.markScoresOld(table); }))
        onLocal([&](ScoreBackend &local) { local.markScoresOld(table); });
}

int countScoresAtLeast(Integer gameMode, Long score)
{
    const QString table = QLatin1String(tableFor(gameMode).name);
    int count = ListLength; // no list to enter when none can be kept
    if (!onServer(ScoreKeptLocally, [&](ScoreBackend &server) { count = server.countScoresAtLeast(table, score); }))
        onLocal([&](ScoreBackend &local) { count = local.countScoresAtLeast(table, score); });
    return count;
}

qint64 addScore(Integer gameMode, const QString &name, Long score, const QString &time)
{
    const QString table = QLatin1String(tableFor(gameMode).name);
    const bool counted = configuredServer() && !store().serverDown; // against the server's list
    bool qualifiesLocally = true;
    // Had the score been counted against the server's list, it is now
    // counted again against the local list it goes to instead.
    const auto consequence = [&] {
        if (!counted)
            return ScoreKeptLocally;
        qualifiesLocally = false;
        if (!onLocal([&](ScoreBackend &local) {
                local.markScoresOld(table);
                qualifiesLocally = local.countScoresAtLeast(table, score) < ListLength;
            }))
            return QStringLiteral("Your score is not kept.");
        return qualifiesLocally ? ScoreKeptLocally : ScoreNotKept;
    };
    qint64 key = 0;
    if (onServer(consequence, [&](ScoreBackend &server) { key = server.addScore(table, name, score, time); }))
        return key;
    if (!qualifiesLocally)
        return 0;
    onLocal([&](ScoreBackend &local) {
        if (configuredServer()) {
            // The server failed after this game began: its local list was never marked.
            local.markScoresOld(table);
        }
        key = local.addScore(table, name, score, time);
    });
    return key;
}

QList<ScoreRow> readScoreList(Integer gameMode)
{
    const QString table = QLatin1String(tableFor(gameMode).name);
    QList<ScoreRow> rows;
    if (!onServer(ListsShownLocally, [&](ScoreBackend &server) { rows = server.readScoreList(table, ListLength); }))
        onLocal([&](ScoreBackend &local) { rows = local.readScoreList(table, ListLength); });
    return rows;
}

void clearScoreList(Integer gameMode)
{
    const ScoreTables::Table &table = tableFor(gameMode);
    PostgresScoreBackend *server = configuredServer();
    if (!server) {
        onLocal([&](ScoreBackend &local) { local.clearScoreList(QLatin1String(table.name)); });
        return;
    }
    // Erasing means the class's list; the local one is never erased in its place.
    const QString notErased = QStringLiteral("The %1 list on the class's high-score server (%2) was not erased")
                                  .arg(QLatin1String(table.game), server->server().description());
    if (!server->server().isUsable()) {
        showNotice(problemText(server->server()) + QStringLiteral("\n\n") + notErased + QLatin1Char('.'));
        return;
    }
    try {
        server->clearScoreList(QLatin1String(table.name));
    } catch (const ScoreBackendFault &fault) {
        showNotice(notErased + QStringLiteral(": ") + fault.reason);
    }
}

void retryServer()
{
    store().serverDown = false;
}

void createIfMissing(const QString &path)
{
    SqliteScoreBackend::createIfMissing(path);
}

} // namespace HighScoreStore
