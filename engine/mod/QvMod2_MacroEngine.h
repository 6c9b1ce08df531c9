#pragma once

#include "QvMod2_EngineBase.h"
#include "MacroValues.h"

/** Turns the four macro values into four signals, each ramped over 10 ms toward its value. */
class QvMod2_MacroEngine : public QvMod2_EngineBase
{
public:
    static constexpr int numMacros = 4;

    explicit QvMod2_MacroEngine (MacroValues* values) : macros (values) {}

    void prepare (const juce::dsp::ProcessSpec& s) override;
    void reset() override {}
    void updateFromParams() override;

    /** Audio thread: channel m - 1 of out (up to four channels) := macro m's ramp. */
    void renderMacro (Block& out) override;

    const juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>& getRamp (int macro) const noexcept
    {
        return ramps[(size_t) macro];
    }

private:
    std::array<juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>, numMacros> ramps;
    MacroValues* macros;
};
