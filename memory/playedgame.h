#pragma once

#include "answerrecord.h"
#include "card.h"

#include <QDateTime>
#include <QList>

// One game or practice round as the answer history keeps it.
struct PlayedGame
{
    Integer gameMode = NoGameYet;
    bool capitals = false;
    bool practice = false;
    bool aborted = false;
    QDateTime startedAt;   // when the clock started
    double elapsedSeconds = 0;
    Long score = 0;        // 0 for a practice round or an aborted game

    friend bool operator==(const PlayedGame &, const PlayedGame &) = default;
};

// The game just played, as the shared game state holds it once the results
// are in, ended at the time given: its start is that time less the clock. A
// practice round or an aborted game keeps no score.
PlayedGame playedGameOf(const GameState &state, const QDateTime &endedAt);

// One answer turned towards the card it trains.
struct CardAnswer
{
    Card card;
    qint64 answeredAt = 0; // milliseconds since 1970 (UTC)
    int given = 0;         // the state whose window, star or name button was clicked
    bool right = false;
    double seconds = 0;    // from the previous answer (or the start) to this one, to the millisecond
};

// The answers of a game, in the order given, each with the card it trains: the
// state asked in the game's kind (CardKinds::forGame). None for a game without
// a mode. An answer's time is the start plus its clock time; the time it took
// is the clock's advance since the answer before. An answer to no state is left out.
QList<CardAnswer> cardAnswers(const PlayedGame &game, const AnswerRecord &record);
