/*
 * Answers questions about progress from the card memories held: whether a card is known, how many
 * states and capitals are known, a line of text for each card, and which cards to ask again. Every
 * query takes the current time, because recall decays with it; a card counts as known when its
 * recall reaches KnownRecall.
 */
#include "progress.h"

#include <algorithm>
#include <cmath>
#include <tuple>

bool Progress::isEmpty() const
{
    // Empty means no card was ever asked, not that no memories are held.
    return std::none_of(m_cards.begin(), m_cards.end(), [](const CardMemory &card) { return card.isAsked(); });
}

bool Progress::isKnown(Card card, qint64 now) const
{
    return memory(card).recall(now) >= KnownRecall;
}

int Progress::knownIn(CardKind first, CardKind second, qint64 now) const
{
    int known = 0;
    for (int state = 0; state < StateCount; ++state) {
        // A state counts only if at least one of its two cards was asked and every asked one is
        // known; an unasked card neither helps nor hurts.
        bool asked = false;
        bool allKnown = true;
        for (CardKind kind : {first, second}) {
            const Card card{kind, state};
            if (memory(card).isAsked()) {
                asked = true;
                allKnown = allKnown && isKnown(card, now);
            }
        }
        if (asked && allKnown)
            ++known;
    }
    return known;
}

int Progress::knownStates(qint64 now) const
{
    return knownIn(CardKind::FindByName, CardKind::NameState, now);
}

int Progress::knownCapitals(qint64 now) const
{
    return knownIn(CardKind::FindByCapital, CardKind::NameCapital, now);
}

QString Progress::headline(qint64 now) const
{
    return QStringLiteral("You know %1 of %2 states and %3 of %2 capitals")
        .arg(knownStates(now))
        .arg(StateCount)
        .arg(knownCapitals(now));
}

QString Progress::cardText(Card card, qint64 now) const
{
    const QString subject = CardKinds::playsCapitals(card.kind)
                                ? QStringLiteral("%1, %2").arg(StateCatalogue::capitalName(card.state),
                                                               StateCatalogue::stateName(card.state))
                                : StateCatalogue::stateName(card.state);
    const CardMemory &seen = memory(card);
    if (!seen.isAsked())
        return QStringLiteral("%1: not asked yet").arg(subject);
    // Rounded down, so that "90 %" is never shown for a card that is not known.
    const QString likely = seen.lastRight
                               ? QStringLiteral("%1 % likely").arg(int(std::floor(seen.recall(now) * 100.0)))
                               : QStringLiteral("missed last time");
    // Whole days elapsed by integer division: 47 hours gives 1, shown as yesterday; an answer
    // later than now shows today.
    const qint64 days = std::max<qint64>(0, (now - seen.lastAnsweredAt) / qint64(MillisecondsPerDay));
    const QString when = days == 0   ? QStringLiteral("today")
                         : days == 1 ? QStringLiteral("yesterday")
                                     : QStringLiteral("%1 days ago").arg(days);
    return QStringLiteral("%1: %2, last seen %3, %4 of %5 right")
        .arg(subject, likely, when)
        .arg(seen.answeredRight)
        .arg(seen.asked);
}

QList<Card> Progress::dueCards(qint64 now, std::optional<CardKind> kind, int limit) const
{
    QList<Card> due;
    for (int index = 0; index < CardCount; ++index) {
        const Card card = Card::fromIndex(index);
        // A card never asked is never due.
        if ((!kind || card.kind == *kind) && memory(card).isAsked() && !isKnown(card, now))
            due.append(card);
    }
    // Missed last time first; then the least likely recalled; then the one seen longest ago.
    const auto dueness = [&](Card card) {
        const CardMemory &seen = memory(card);
        // Tuples compare in order: a false lastRight sorts missed cards first, then lower recall,
        // then the earlier time, with the index breaking ties.
        return std::tuple(seen.lastRight, seen.modelRecall(now), seen.lastAnsweredAt, card.index());
    };
    std::sort(due.begin(), due.end(), [&](Card a, Card b) { return dueness(a) < dueness(b); });
    // The list is cut only after sorting, so the cards kept are the most due.
    if (due.size() > limit)
        due.resize(limit);
    return due;
}
