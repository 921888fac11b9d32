/*
 * Maps a game mode and its capitals flag to the card kind it trains, and maps a kind back to its
 * mode and flag.
 */
#include "card.h"

namespace CardKinds {

std::optional<CardKind> forGame(Integer gameMode, bool capitals)
{
    switch (gameMode) {
    case PickStates:
    case FindAllStates:
        return capitals ? CardKind::FindByCapital : CardKind::FindByName;
    case PickNames:
        return capitals ? CardKind::NameCapital : CardKind::NameState;
    default:
        return std::nullopt;
    }
}

Integer gameMode(CardKind kind)
{
    // Find All States also trains the map kinds, but a map kind maps back only to Pick States.
    return kind == CardKind::FindByName || kind == CardKind::FindByCapital ? PickStates : PickNames;
}

bool playsCapitals(CardKind kind)
{
    return kind == CardKind::FindByCapital || kind == CardKind::NameCapital;
}

} // namespace CardKinds
