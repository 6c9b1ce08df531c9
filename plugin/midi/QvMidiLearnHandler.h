#pragma once

#include <juce_events/juce_events.h>

/** MIDI-learn assignments and the learn-mode timer. */
class QvMidiLearnHandler : public juce::Timer
{
public:
    void timerCallback() override {}
};
