#pragma once

#include "gamestate.h"

class RandomSource;

// The colours of the state windows: a random mid-tone base colour per state,
// shown times a brightness factor that the keypad keys step down and up.
namespace StateColours {

// The range of a base colour's channels: BaseChannelLow + BaseChannelSpread u.
inline constexpr int BaseChannelLow = 120;
inline constexpr int BaseChannelSpread = 45;
inline constexpr int ChannelMaximum = 255;

// The factor is kept within these bounds so that it can always come back:
// unbounded, enough darker steps would reach zero, from which no lighter step
// returns. Above the upper bound even the darkest base channel shows 255, so
// lighter steps past it would change nothing and only have to be undone.
inline constexpr double MinimumBrightness = 0.05;
inline constexpr double MaximumBrightness = double(ChannelMaximum) / BaseChannelLow;
inline constexpr double DarkerStep = 0.95;
inline constexpr double LighterStep = 1.05;

// Each channel is BaseChannelLow + BaseChannelSpread u rounded, halves to
// even; drawn red, green, blue.
Long drawBaseColour(RandomSource &random);

// Each channel times the factor, rounded (halves to even) and capped at 255.
Long scaled(Long baseColour, double brightness);

// A factor within the bounds; a stored value that is not a finite number, or
// is zero or below, reads as 1.
double bounded(double brightness);
double stepped(double brightness, double step);

// stateColour of every state from its base colour and the game's brightness.
void recolour(GameState &state);

} // namespace StateColours
