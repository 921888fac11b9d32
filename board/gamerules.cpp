/*
 * Judges answers and moves the game on, working only on the GameState. prepareGame sets the
 * question order and the first question; answerOnMap and answerOnNameButton drop answers that are
 * out of range, arrive after the game is over or come in the wrong mode, then pass the rest to one
 * of two judging helpers. Each helper records the answer, updates the counters and picks the next
 * state to ask. isOver tests lastOpenSlot in Find All States and questionIndex otherwise, so
 * prepareGame must run before any answer.
 */
#include "gamerules.h"

#include "questionorder.h"
#include "statecatalogue.h"

#include <utility>

namespace GameRules {

namespace {

// Pick States and Pick Names ask every state once, in order; a wrong answer
// moves on like a right one.
Outcome answerInOrder(GameState &state, int n, AnswerControl control, Single clockSeconds)
{
    const Integer asked = state.currentState;
    const bool right = n == asked;
    state.stateFound[asked] = right;
    if (right)
        ++state.statesRight;
    // Both the state asked and the state clicked are recorded, so a wrong answer keeps what was
    // actually picked.
    state.answerRecord.answers.append({asked, Integer(n), control, right, clockSeconds});
    ++state.questionIndex;
    const bool over = state.questionIndex >= state.questionCount;
    // After the last question currentState keeps the last state asked, so promptText still has a
    // valid index.
    if (!over)
        state.currentState = state.questionOrder[state.questionIndex];
    return {right ? Verdict::Right : Verdict::Wrong, asked, over};
}

// Find All States: the states still to find are slots 0 to lastOpenSlot and
// the one asked is always slot 0. A right answer removes it; a wrong one swaps
// it with the last open slot, which is asked next.
Outcome answerUntilAllFound(GameState &state, int n, AnswerControl control, Single clockSeconds)
{
    const Integer asked = state.currentState;
    const bool right = n == asked;
    state.answerRecord.answers.append({asked, Integer(n), control, right, clockSeconds});
    auto &order = state.questionOrder;
    if (right) {
        // This reads order[k + 1] up to lastOpenSlot + 1, which can be the spare slot 48. For
        // example, open slots [5, 9, 2] with lastOpenSlot 2 and a right answer on 5 become [9, 2,
        // …] with lastOpenSlot 1.
        for (int k = 0; k <= state.lastOpenSlot; ++k)
            order[k] = order[k + 1];
        --state.lastOpenSlot;
        state.stateFound[asked] = true;
        ++state.statesRight;
    } else {
        // For example, [5, 9, 2] answered wrong becomes [2, 9, 5]: 2 is asked next and 5 comes
        // back after the others. With one open slot the state swaps with itself and is asked
        // again.
        std::swap(order[0], order[state.lastOpenSlot]);
    }
    const bool over = state.lastOpenSlot < 0;
    if (!over)
        state.currentState = order[0];
    return {right ? Verdict::Right : Verdict::Wrong, asked, over};
}

} // namespace

void prepareGame(GameState &state, RandomSource &random)
{
    state.gameAborted = false;
    state.statesRight = 0;
    state.answerRecord = {};
    state.stateFound.fill(false);
    if (state.isPracticeRound()) {
        // askFirst's return value is the count of practice questions, so the round ends after
        // those alone.
        state.questionCount = static_cast<Integer>(QuestionOrder::askFirst(state.questionOrder, state.practiceQuestions));
    } else {
        QuestionOrder::resetToStateOrder(state.questionOrder);
        QuestionOrder::shuffle(state.questionOrder, random);
        state.questionCount = StateCount;
    }
    state.hoveredState = NoHoveredState;
    state.questionIndex = 0;
    state.currentState = state.questionOrder[0];
    if (state.gameMode == FindAllStates)
        state.lastOpenSlot = static_cast<Integer>(state.questionCount - 1);
}

QList<Integer> practiceOrder(const AnswerRecord &record, RandomSource &random)
{
    QList<Integer> states = record.missedStates();
    QuestionOrder::shuffleUniformly(states, random);
    return states;
}

bool isOver(const GameState &state)
{
    if (state.gameAborted)
        return true;
    if (state.gameMode == FindAllStates)
        return state.lastOpenSlot < 0;
    return state.questionIndex >= state.questionCount;
}

static bool isStateNumber(int n)
{
    return n >= 0 && n < StateCount;
}

Outcome answerOnMap(GameState &state, int n, AnswerControl control, Single clockSeconds)
{
    // A default Outcome is Verdict::Ignored with gameOver false, so the caller changes nothing.
    if (!isStateNumber(n) || isOver(state))
        return {};
    if (state.gameMode == PickStates)
        return answerInOrder(state, n, control, clockSeconds);
    if (state.gameMode == FindAllStates)
        return answerUntilAllFound(state, n, control, clockSeconds);
    return {};
}

Outcome answerOnNameButton(GameState &state, int n, Single clockSeconds)
{
    if (!isStateNumber(n) || isOver(state) || state.gameMode != PickNames)
        return {};
    return answerInOrder(state, n, AnswerControl::NameButton, clockSeconds);
}

QString promptText(const GameState &state)
{
    const int asked = state.currentState;
    return state.playCapitals ? state.capitalNames[asked] : state.stateNames[asked];
}

} // namespace GameRules
