#pragma once

#include "card.h"
#include "cardmemory.h"

#include <QList>
#include <QString>
#include <array>
#include <optional>

// The memory of every card, and what the player is shown of it. Times are
// milliseconds since 1970 (UTC).
//
// A card is known when the player would recall it now with at least
// KnownRecall and its latest answer was right. Due are the cards asked before
// and not known: those missed last time first, then the least likely
// recalled. Cards never asked are neither known nor due.
//
// The headline counts a state among the "states" the player knows when its
// name cards (find it by name, name it) have been asked, in either game, and
// every one of them asked is known; "capitals" likewise with its two capital
// cards. So a player who only ever plays one game is counted by that game,
// and a state forgotten in either direction is not counted.
class Progress
{
public:
    static constexpr double KnownRecall = 0.9;
    static constexpr int DueLimit = 12;

    const CardMemory &memory(Card card) const { return m_cards[card.index()]; }
    CardMemory &memory(Card card) { return m_cards[card.index()]; }

    // Nothing asked yet: a new player.
    bool isEmpty() const;
    bool isKnown(Card card, qint64 now) const;

    int knownStates(qint64 now) const;
    int knownCapitals(qint64 now) const;
    // "You know 41 of 48 states and 30 of 48 capitals"
    QString headline(qint64 now) const;
    // "Nebraska: 94 % likely, last seen 3 days ago, 7 of 8 right"; a capital
    // card names the capital and its state.
    QString cardText(Card card, qint64 now) const;

    // Up to limit due cards, most due first; of one kind only when given.
    QList<Card> dueCards(qint64 now, std::optional<CardKind> kind = std::nullopt, int limit = DueLimit) const;

    friend bool operator==(const Progress &, const Progress &) = default;

private:
    int knownIn(CardKind first, CardKind second, qint64 now) const;

    std::array<CardMemory, CardCount> m_cards{};
};
