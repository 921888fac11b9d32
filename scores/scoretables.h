#pragma once

#include "gamestate.h"

#include <array>

// The fixed table of the high-score lists: the only place table names come from.
namespace ScoreTables {

struct Table
{
    Integer gameMode;
    const char *name; // the table's name in the database
    const char *game; // the game's name as the player knows it
};

inline constexpr std::array<Table, 3> All{{
    {PickStates, "pickstates", "Pick States"},
    {FindAllStates, "pickall", "Find All States"},
    {PickNames, "picknames", "Pick Names"},
}};

inline constexpr std::array<const char *, 3> Names{All[0].name, All[1].name, All[2].name};

} // namespace ScoreTables
