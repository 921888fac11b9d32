/*
 * Gives each state a random base colour and derives its shown colour by scaling that base with the
 * single brightness factor held in the game state. bounded keeps the factor in range, and recolour
 * must run after the factor or any base colour changes.
 */
#include "statecolours.h"

#include "colours.h"
#include "randomsource.h"
#include "rounding.h"
#include "statecatalogue.h"

#include <algorithm>
#include <cmath>

namespace StateColours {

static int drawChannel(RandomSource &random)
{
    // With next() in [0, 1], each channel falls between 120 and 165.
    return static_cast<int>(nearestEven(BaseChannelLow + BaseChannelSpread * random.next()));
}

Long drawBaseColour(RandomSource &random)
{
    const int red = drawChannel(random);
    const int green = drawChannel(random);
    const int blue = drawChannel(random);
    return Colours::value(red, green, blue);
}

static int scaledChannel(int channel, double brightness)
{
    // In double: a bright factor must not overflow before the cap.
    return static_cast<int>(std::min(nearestEven(channel * brightness), double(ChannelMaximum)));
}

Long scaled(Long baseColour, double brightness)
{
    // At the upper factor 2.125, a channel of 140 gives 297.5, which is capped to 255.
    return Colours::value(scaledChannel(Colours::red(baseColour), brightness),
                          scaledChannel(Colours::green(baseColour), brightness),
                          scaledChannel(Colours::blue(baseColour), brightness));
}

double bounded(double brightness)
{
    if (!std::isfinite(brightness) || brightness <= 0)
        return 1.0;
    return std::clamp(brightness, MinimumBrightness, MaximumBrightness);
}

double stepped(double brightness, double step)
{
    // Example: 0.05 stepped darker gives 0.0475, which is clamped back to 0.05.
    return bounded(brightness * step);
}

void recolour(GameState &state)
{
    for (int n = 0; n < StateCount; ++n)
        state.stateColour[n] = scaled(state.stateBaseColour[n], state.brightness);
}

} // namespace StateColours
