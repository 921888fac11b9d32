#pragma once

#include <QList>
#include <cstdint>

// What the player gave for one question: the state window clicked on the map,
// the capital's star clicked, or a name button clicked.
enum class AnswerControl { StateWindow, Star, NameButton };

// One answer of a game, as the rules judged it.
struct RecordedAnswer
{
    std::int16_t asked = 0;   // the state asked for
    std::int16_t given = 0;   // the state whose window, star or name button was clicked
    AnswerControl control = AnswerControl::StateWindow;
    bool right = false;
    float clockSeconds = 0;   // the game clock's time at the answer
};

// Every answer of the game just played, in the order given. The rules fill it
// as they judge; the review of the misses and the practice round read it.
struct AnswerRecord
{
    QList<RecordedAnswer> answers;

    QList<RecordedAnswer> misses() const;
    // The states missed at least once, each once, in the order first missed.
    QList<std::int16_t> missedStates() const;
    bool hasMisses() const;
};
