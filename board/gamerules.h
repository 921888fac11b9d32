#pragma once

#include "gamestate.h"

#include <QString>

class RandomSource;

// The rules of the three games, on the game state alone: preparing a game,
// judging an answer, moving on to the next question and knowing when the game
// is over. The board window paints what these decide.
namespace GameRules {

enum class Verdict { Ignored, Right, Wrong };

struct Outcome
{
    Verdict verdict = Verdict::Ignored;
    Integer askedState = 0; // the state asked when the answer came
    bool gameOver = false;  // this answer ended the game
};

// Opening position of a game in the mode already set: counters cleared, the
// answer record emptied, the question order shuffled (or, in a practice round,
// the round's questions in their order), the first question asked, no state
// hovered.
void prepareGame(GameState &state, RandomSource &random);

// The questions of a practice round: every state missed in the record, each
// once, in a new uniformly random order.
QList<Integer> practiceOrder(const AnswerRecord &record, RandomSource &random);

// A game that has ended (or was abandoned) takes no more answers: a click that
// was queued while the end of the game paused the board must change nothing.
bool isOver(const GameState &state);

// A click on state n on the map (its window or its capital's star). Judged in
// Pick States and Find All States; ignored otherwise. A judged answer goes
// into the answer record with the clock's time.
Outcome answerOnMap(GameState &state, int n, AnswerControl control = AnswerControl::StateWindow,
                    Single clockSeconds = 0);

// A click on the name button of state n. Judged in Pick Names; ignored otherwise.
Outcome answerOnNameButton(GameState &state, int n, Single clockSeconds = 0);

// The prompt for the state asked: its name, or its capital when capitals are played.
QString promptText(const GameState &state);

} // namespace GameRules
