/*
 * Turns the finished game state into the record kept for a game, and its recorded answers into
 * card answers timed from that game's start.
 */
#include "playedgame.h"

#include <algorithm>
#include <cmath>

PlayedGame playedGameOf(const GameState &state, const QDateTime &endedAt)
{
    PlayedGame game;
    game.gameMode = state.gameMode;
    game.capitals = state.playCapitals;
    game.practice = state.isPracticeRound();
    game.aborted = state.gameAborted;
    game.elapsedSeconds = state.elapsedSeconds;
    // The clock is rounded to whole milliseconds, e.g. 12.3456 s before the end becomes 12346 ms.
    game.startedAt = endedAt.addMSecs(-std::llround(double(state.elapsedSeconds) * 1000.0));
    game.score = game.practice || game.aborted ? 0 : state.score;
    return game;
}

QList<CardAnswer> cardAnswers(const PlayedGame &game, const AnswerRecord &record)
{
    QList<CardAnswer> answers;
    const std::optional<CardKind> kind = CardKinds::forGame(game.gameMode, game.capitals);
    if (!kind)
        return answers;
    const qint64 start = game.startedAt.toMSecsSinceEpoch();
    qint64 previousMs = 0;
    for (const RecordedAnswer &answer : record.answers) {
        if (answer.asked < 0 || answer.asked >= StateCount)
            continue;
        const qint64 clockMs = std::llround(double(answer.clockSeconds) * 1000.0);
        // previousMs keeps the highest clock seen, so a clock that steps back gives a time of 0,
        // and the next answer measures from the earlier peak.
        const qint64 tookMs = std::max<qint64>(clockMs - previousMs, 0);
        previousMs = std::max(previousMs, clockMs);
        answers.append({Card{*kind, answer.asked}, start + clockMs, answer.given, answer.right, tookMs / 1000.0});
    }
    return answers;
}
