#pragma once

#include "../params/ParamBlock.h"
#include <juce_data_structures/juce_data_structures.h>

/** The wave shaper's parameter block, owned by the processor. No host parameter carries its IDs,
    so its fields keep their construction values unless code writes them directly. */
class WaveShaperParams : public ParamBlock
{
public:
    WaveShaperParams();

    /** Builds the 22-ID list (bound to the fields below) and sets the curve display to 1. Message thread. */
    void buildParameterIds();

    /** Message thread: hands a new shape (point values over one cycle) to the engine. Returns false, and
        changes nothing, while the engine has not yet taken the previous shape; the caller tries again later.
        The list is written only while the engine does not read it, so no lock is needed. */
    bool offerShape (const juce::Array<float>& points);

    /** Message thread: copies the engine's effective curve into curveDisplay. */
    void publishCurveDisplay();

    std::atomic<bool> on { true };
    std::atomic<int> mode { 0 };            // 0: gain into the shaper; any other value: table mode
    std::atomic<float> input { 0.0f };      // dB = value x 12
    std::atomic<float> output { 0.0f };     // dB = value x 12
    std::atomic<float> mix { 1.0f };        // wet share
    std::atomic<float> curve { 0.0f };      // drive of the gain-into-shaper mode

    ModTarget curveMod, inputMod, mixMod, outputMod;

    std::atomic<bool> shapeChanged { false }; // a new shape waits for the engine
    std::atomic<bool> tableBusy { false };    // set while the engine copies the shape

    /** Written by the engine on the audio thread; published to curveDisplay on the message thread. */
    std::atomic<float> effectiveCurve { 1.0f };
    juce::Value curveDisplay;

    juce::Array<float> shapePoints;
    juce::Array<float> secondList;
    juce::Value guiValue, secondValue;
};
