#include "gameresult.h"

#include "rounding.h"

namespace {
constexpr Single TimeLimitSeconds = 180;
constexpr Single BonusPerSecond = 10;
constexpr Integer DemeritPerWrongState = 100;
constexpr Integer MegaBonus = 500;
} // namespace

// A practice round says how it went, without bonuses or a score to compare
// with the lists'.
GameResult practiceResult(const GameState &state)
{
    GameResult result;
    result.lines << QStringLiteral("Your Time was ") + state.timeText
                 << QStringLiteral("%1 of %2 %3 right")
                        .arg(state.statesRight)
                        .arg(state.questionCount)
                        .arg(state.questionCount == 1 ? "State" : "States");
    // Find All States asks a missed state again until it is right: its wrong answers are counted apart.
    const qsizetype wrong = state.answerRecord.misses().size();
    result.lines << (state.gameMode == FindAllStates && wrong > 0
                         ? QStringLiteral("%1 wrong %2 on the way").arg(wrong).arg(wrong == 1 ? "answer" : "answers")
                         : QString())
                 << QString()
                 << (state.gameAborted ? QStringLiteral("Practice Aborted") : QStringLiteral("Practice round: not scored"));
    return result;
}

GameResult computeGameResult(const GameState &state)
{
    if (state.isPracticeRound())
        return practiceResult(state);
    GameResult result;
    const Integer statesInGame = state.questionCount;
    result.megaBonus = state.statesRight == statesInGame ? MegaBonus : 0;
    result.timeBonus = (TimeLimitSeconds - state.elapsedSeconds) * BonusPerSecond;
    if (result.timeBonus < 0)
        result.timeBonus = 0;
    const Integer statesWrong = static_cast<Integer>(statesInGame - state.statesRight);
    result.demerits = static_cast<Integer>(statesWrong * DemeritPerWrongState);
    const Single difference = result.timeBonus - static_cast<Single>(result.demerits);
    result.score = roundToLong(difference);
    // Find All States goes on until every state is right, so it earns no mega bonus.
    if (state.gameMode != FindAllStates)
        result.score += result.megaBonus;

    result.lines << QStringLiteral("Your Time was ") + state.timeText
                 << QStringLiteral("%1 States wrong = -%2 points").arg(statesWrong).arg(result.demerits)
                 << QStringLiteral("Time Bonus = %1 points").arg(QString::number(double(result.timeBonus), 'g', 7))
                 << QStringLiteral("Mega Bonus for All States = %1 points").arg(result.megaBonus);

    if (result.score < 0)
        result.score = 0;
    if (state.gameAborted) {
        result.lines << QStringLiteral("Your Score = Game Aborted");
        result.score = 0;
    } else {
        result.lines << QStringLiteral("Your Score = %1 points").arg(result.score);
    }
    return result;
}
