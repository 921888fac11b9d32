#pragma once

#include "answerrecord.h"

#include <QList>
#include <QString>
#include <array>
#include <cstdint>

// The game's number types: Integer 16-bit, Long 32-bit, Single and Double.
using Integer = std::int16_t;
using Long = std::int32_t;
using Single = float;

struct StarPosition
{
    Integer x = 0;
    Integer y = 0;
};

// Game modes, also the numbers of the high-score lists.
enum GameMode : Integer {
    NoGameYet = 0,
    PickStates = 1,
    FindAllStates = 2,
    PickNames = 3,
};

inline constexpr Integer NoHoveredState = 99;
inline constexpr Integer NoScoreRow = 18;

// The state through which the windows hand a game to each other: the menu sets
// the mode and options, the board plays and fills the counters and the clock,
// the results compute the score, the name entry sets the player's name and the
// high-score window stores and shows them. Everything starts zero, false or
// empty; flags are true booleans. Per-state arrays have a spare slot 48.
struct GameState
{
    Integer gameMode = NoGameYet;
    bool gameAborted = false;

    // Options, kept in the settings store by the menu.
    bool leaveStates = false;
    bool leaveNames = false;
    bool playCapitals = false;

    // Colours of the state windows: base colour times brightness.
    double brightness = 0;
    std::array<Long, 49> stateBaseColour{};
    std::array<Long, 49> stateColour{};

    // The catalogue, filled each time the board loads.
    std::array<QString, 49> stateNames;
    std::array<QString, 49> capitalNames;
    std::array<StarPosition, 49> capitalStarPos{};
    std::array<Integer, 49> capitalButtonOrder{};

    // One game.
    std::array<Integer, 49> questionOrder{};
    Integer questionIndex = 0;
    Integer currentState = 0;
    Integer lastOpenSlot = 0;
    std::array<bool, 48> stateFound{};
    Integer statesRight = 0;
    Integer hoveredState = 0;
    Integer namesShown = 0; // 0 or 1

    // A practice round asks only these states, in this order; empty for a
    // full game. Set by the menu before the board prepares the round.
    QList<Integer> practiceQuestions;
    bool isPracticeRound() const { return !practiceQuestions.isEmpty(); }
    // Questions in the game being played: 48, or the practice round's.
    Integer questionCount = 48;
    // Every answer of the game, as judged.
    AnswerRecord answerRecord;

    // Its time and score.
    Single elapsedSeconds = 0;
    QString timeText;
    Long score = 0;
    QString playerName;

    // The high-score window.
    Integer showScoresOnly = 0; // 0 or 1
    Integer newScoreRow = 0;
    bool newScoreBlinkOn = false;
    bool fadingOut = false;
    Integer fadeStep = 0;
    Long fadeRed = 0;
    Long fadeGreen = 0;
    Long fadeBlue = 0;
};

// The one game state of the program run. Tests reset it with game() = {}.
GameState &game();

// Copies the state catalogue into the game state's catalogue arrays.
void fillCatalogue(GameState &state);
