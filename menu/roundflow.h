#pragma once

#include "answerhistory.h"
#include "card.h"
#include "gamestate.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <memory>

class Form1;
class QWidget;

// The rounds the menu starts, each a nest of modal windows over the menu: the
// board, the results (and from them the review), and after a scored game the
// high-score list. From the review the player may practise the misses, again
// and again; such a round starts from here, so no window nests deeper than in
// a game.
//
// Every round's answers (an aborted game's up to the abort) are added to the
// answer history once, as the board closes. When the history cannot take them
// the player is told once in the run, naming the file and what to do, and the
// games go on; nothing is written over a file that is not sound.
class RoundFlow : public QObject
{
    Q_OBJECT

public:
    // The board and the result windows are windows of the owner. Without a
    // path the history is the player's own, found at the first round rather
    // than while the menu starts.
    explicit RoundFlow(QWidget *owner, const QString &historyPath = {});
    ~RoundFlow() override;

    // A game of the mode with the options the game state holds, scored and
    // listed, then the practice rounds of its misses the player asks for.
    void playGame(GameMode mode);

    // An unscored round captioned "Practice" of exactly these cards' states,
    // in the order given, in the game that asks them: Pick States for the
    // finding kinds, Pick Names for the naming kinds, capitals or names as
    // the kind says. A round asks one kind: that of the first card; cards of
    // other kinds are left out; no cards, no round. The option of capitals is
    // as before afterwards. Nothing but the answer history is written: no
    // high score, no setting.
    void practiseDue(const QList<Card> &cards);

    // True while a round's windows are up; a round asked for meanwhile is not started.
    bool isPlaying() const { return m_playing; }

    // The board while it is loaded; it stays loaded between rounds until the
    // player closes it.
    Form1 *board() const;
    AnswerHistory &history();

signals:
    // Before each round's board shows, and once its windows are closed.
    void roundStarting();
    void roundEnded();

private:
    // The rounds of a mode until the player asks for no more practice.
    void playRounds(GameMode mode, QList<Integer> questions);
    // One round; with questions a practice round of just those states. The
    // questions of the practice round the player then asked for, if any.
    QList<Integer> playRound(GameMode mode, const QList<Integer> &questions);
    void recordAnswers();

    QWidget *m_owner;
    QPointer<Form1> m_board;
    QString m_historyPath;
    std::unique_ptr<AnswerHistory> m_history;
    bool m_historyFaultTold = false;
    bool m_playing = false;
};
