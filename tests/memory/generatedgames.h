#pragma once

#include "playedgame.h"

#include <QRandomGenerator>
#include <algorithm>
#include <cmath>

// Games of a made-up player for the history tests and the benchmark: every
// game and practice round, capitals or not, some aborted; Find All States
// asks a missed state again later. Each state has its own chance of a right
// answer; answer times spread about 3 seconds. A whole game asks each state
// exactly once: Pick States or Pick Names, not aborted.
struct GeneratedGame
{
    PlayedGame game;
    AnswerRecord record;
};

inline GeneratedGame generateGame(QRandomGenerator &random, const QDateTime &startedAt, bool wholeGame = false)
{
    GeneratedGame made;
    PlayedGame &game = made.game;
    game.gameMode = wholeGame ? (random.bounded(2) == 0 ? PickStates : PickNames) : Integer(1 + random.bounded(3));
    game.capitals = random.bounded(3) == 0;
    game.practice = !wholeGame && random.bounded(8) == 0;
    game.startedAt = startedAt;

    QList<int> asked;
    for (int n = 0; n < StateCount; ++n)
        asked << n;
    for (qsizetype i = asked.size() - 1; i > 0; --i)
        asked.swapItemsAt(i, random.bounded(int(i + 1)));
    if (game.practice)
        asked.resize(1 + random.bounded(12));

    double clock = 0;
    for (qsizetype i = 0; i < asked.size(); ++i) {
        const int state = asked[i];
        // A state's own chance of being known, from 55 % to 99 %.
        const bool right = random.bounded(100) < 55 + (state * 37) % 45;
        clock += std::exp(std::log(3.0) + 0.5 * (random.generateDouble() * 2 - 1) * 1.7);
        const int given = right ? state : (state + 1 + random.bounded(StateCount - 1)) % StateCount;
        const AnswerControl control = game.gameMode == PickNames ? AnswerControl::NameButton
                                                                 : AnswerControl::StateWindow;
        made.record.answers.append({Integer(state), Integer(given), control, right, float(clock)});
        if (!right && game.gameMode == FindAllStates && asked.size() < 200)
            asked.append(state);
    }
    if (!wholeGame && random.bounded(10) == 0) {
        game.aborted = true;
        made.record.answers.resize(random.bounded(int(made.record.answers.size())));
    }
    game.elapsedSeconds = clock;
    // Scored roughly as the results window scores a game: ten points a second
    // under three minutes, less a hundred for each wrong answer, and the mega
    // bonus for a game without one.
    int wrong = 0;
    for (const RecordedAnswer &answer : std::as_const(made.record.answers))
        wrong += !answer.right;
    const Long timeBonus = std::max(0L, std::lround(10 * (180 - clock)));
    const Long megaBonus = wrong == 0 && game.gameMode != FindAllStates ? 500 : 0;
    game.score = game.practice || game.aborted ? 0 : timeBonus - 100 * wrong + megaBonus;
    return made;
}
