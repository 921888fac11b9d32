#pragma once

#include "gamestate.h"

#include <QStringList>

// The score of a game and the five lines the results window shows for it.
// The widths and the order of the arithmetic decide the rounding: the time
// bonus is a Single, the score a Long rounded with halves to even.
struct GameResult
{
    Integer megaBonus = 0;
    Single timeBonus = 0;
    Integer demerits = 0;
    Long score = 0;
    QStringList lines; // result lines 1 to 5
};

// Reads statesRight, elapsedSeconds, timeText, gameMode and gameAborted. A
// practice round scores 0 and its lines tell how many of its states were
// right and the time, with no bonuses.
GameResult computeGameResult(const GameState &state);
