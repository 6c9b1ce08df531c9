#include "CentreSnapNames.h"

// "Attack " and "Sustain " carry a trailing blank on purpose: only knobs named exactly so snap.
CentreSnapNames::CentreSnapNames()
    : juce::StringArray ({ "L-R Offst", "Offset", "L-Shift", "R-Shift", "Attack ", "Sustain ", "low", "mid", "high",
                           "Spread", "F-Shift", "Pan", "AmpVol", "Gain_bi", "Freq_bi", "In", "Mix", "Out", "Shuffle",
                           "Tune", "Fine", "Tone", "CTone" })
{
}
