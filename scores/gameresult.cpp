#include "gameresult.h"

#include "rounding.h"

namespace {
constexpr Single TimeLimitSeconds = 180;
constexpr Single BonusPerSecond = 10;
constexpr Integer DemeritPerWrongState = 100;
constexpr Integer MegaBonus = 500;
} // namespace

GameResult computeGameResult(const GameState &state)
{
    GameResult result;
    // A full game asks all 48 states; a practice round only the states it practises.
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
