#pragma once

#include "gamestate.h"
#include "statecatalogue.h"

#include <optional>

// What a card asks of the player about one state.
enum class CardKind {
    FindByName = 0,    // click the state on the map when its name is shown
    FindByCapital = 1, // click the state on the map when its capital is shown
    NameState = 2,     // click the state's name when it blinks
    NameCapital = 3,   // click its capital's name when it blinks
};

inline constexpr int CardKindCount = 4;
inline constexpr int CardCount = CardKindCount * StateCount;

// One state in one kind: 4 x 48 cards, numbered kind by kind (index()).
struct Card
{
    CardKind kind = CardKind::FindByName;
    int state = 0;

    int index() const { return static_cast<int>(kind) * StateCount + state; }
    static Card fromIndex(int index) { return {static_cast<CardKind>(index / StateCount), index % StateCount}; }
    friend bool operator==(const Card &, const Card &) = default;
};

namespace CardKinds {

// The kind of card a game's answers train: Pick States and Find All States
// find on the map, Pick Names names; capitals or names as played. None
// before the first game.
std::optional<CardKind> forGame(Integer gameMode, bool capitals);
// The game that asks cards of a kind, and whether it plays capitals.
Integer gameMode(CardKind kind);
bool playsCapitals(CardKind kind);

} // namespace CardKinds
