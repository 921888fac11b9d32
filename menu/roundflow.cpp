#include "roundflow.h"

#include "form1.h"
#include "form2.h"
#include "gamerules.h"
#include "highscores.h"
#include "highscorestore.h"
#include "notice.h"
#include "playedgame.h"
#include "randomsource.h"
#include "windowservices.h"

#include <QDateTime>
#include <QScopedValueRollback>
#include <QTimer>

namespace {

// How the board looks in each game: the name plate shows the state to find,
// the flasher blinks the state to name.
struct BoardLook
{
    GameMode mode;
    bool namePlateShown;
    bool flasherRunning;
};

constexpr BoardLook boardLooks[] = {
    {PickStates, true, false},
    {FindAllStates, true, false},
    {PickNames, false, true},
};

const BoardLook &boardLook(GameMode mode)
{
    for (const BoardLook &look : boardLooks)
        if (look.mode == mode)
            return look;
    return boardLooks[0];
}

QString historyFaultText(const QString &error)
{
    return QStringLiteral("Tarvolo cannot keep your progress this time. %1\n\nYou can play on and see every result, "
                          "but the answers are not added to your progress. To keep it again, close any other "
                          "program that uses the file, make the file and its folder writable, or move a broken "
                          "file to another folder (Tarvolo then starts a new one), and start Tarvolo again.")
        .arg(error);
}

} // namespace

RoundFlow::RoundFlow(QWidget *owner, const QString &historyPath)
    : QObject(owner), m_owner(owner), m_historyPath(historyPath)
{
}

RoundFlow::~RoundFlow() = default;

AnswerHistory &RoundFlow::history()
{
    if (!m_history)
        m_history = std::make_unique<AnswerHistory>(m_historyPath.isEmpty() ? AnswerHistory::defaultPath()
                                                                            : m_historyPath);
    return *m_history;
}

Form1 *RoundFlow::board() const
{
    return m_board;
}

void RoundFlow::playGame(GameMode mode)
{
    if (m_playing)
        return;
    playRounds(mode, {});
}

void RoundFlow::practiseDue(const QList<Card> &cards)
{
    if (m_playing || cards.isEmpty())
        return;
    const CardKind kind = cards.first().kind;
    QList<Integer> questions;
    for (const Card &card : cards)
        if (card.kind == kind && card.state >= 0 && card.state < StateCount && !questions.contains(card.state))
            questions << Integer(card.state);
    if (questions.isEmpty())
        return;

    // The kind decides names or capitals for this round only; the player's
    // own option comes back, and is never written.
    QScopedValueRollback capitals(game().playCapitals, CardKinds::playsCapitals(kind));
    playRounds(static_cast<GameMode>(CardKinds::gameMode(kind)), questions);
}

void RoundFlow::playRounds(GameMode mode, QList<Integer> questions)
{
    QScopedValueRollback playing(m_playing, true);
    do
        questions = playRound(mode, questions);
    while (!questions.isEmpty());
    game().practiceQuestions.clear();
}

QList<Integer> RoundFlow::playRound(GameMode mode, const QList<Integer> &questions)
{
    GameState &state = game();
    const bool practice = !questions.isEmpty();
    const BoardLook &look = boardLook(mode);

    if (!practice)
        HighScoreStore::markScoresOld(mode);
    emit roundStarting();

    state.gameAborted = false;
    state.showScoresOnly = 0;
    state.gameMode = mode;
    state.practiceQuestions = questions;

    // Building the board reads the asset tree; a missing file ends the program
    // there, before the board is ever shown.
    if (!m_board)
        m_board = new Form1(m_owner);
    m_board->Picture5->setVisible(look.namePlateShown);
    if (look.flasherRunning)
        m_board->Timer2->start();
    else
        m_board->Timer2->stop();
    m_board->resetGame();
    WindowServices::showModal(m_board);

    bool practiseMisses = false;
    // Made, the results have worked the score out; the history keeps it.
    auto *results = new Form2(m_owner);
    recordAnswers();
    connect(results, &Form2::practiceRequested, this, [&practiseMisses] { practiseMisses = true; });
    WindowServices::showModal(results);
    if (!state.gameAborted && !practice && HighScoreStore::scoresKept())
        WindowServices::showModal(new HighScores(m_owner));

    emit roundEnded();
    if (!practiseMisses)
        return {};
    return GameRules::practiceOrder(state.answerRecord, RandomSource::current());
}

void RoundFlow::recordAnswers()
{
    const GameState &state = game();
    AnswerHistory &kept = history();
    if (kept.append(playedGameOf(state, QDateTime::currentDateTimeUtc()), state.answerRecord))
        return;
    // Where the scores cannot be kept the progress beside them cannot be
    // either, and the player has been told so in the one message about both.
    if (m_historyFaultTold || !HighScoreStore::scoresKept())
        return;
    m_historyFaultTold = true;
    showNotice(historyFaultText(kept.errorString()));
}
