#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include "../controls/QvMessageWindow.h"
#include "../controls/looks/QvCLAF_Base.h"

class QvMeter;
class ProcessOrderState;

/** The plug-in's editor window, 950 x 390 at scale 1. */
class QvtesselAudioProcessorEditor : public juce::AudioProcessorEditor,
                                     private juce::Value::Listener
{
public:
    static constexpr int baseWidth = 950, baseHeight = 390;

    QvtesselAudioProcessorEditor (juce::AudioProcessor& processor, QvMeter& meter1, QvMeter& meterUnitMeter,
                                  QvMeter& meter2, juce::Value inputLevel, ProcessOrderState& order,
                                  juce::Value& stateLoading, juce::Value& stateLoadingForEditor,
                                  juce::Value& stateApplied);
    ~QvtesselAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Shows a message over the editor, replacing the window shown before. */
    void showMessage (const juce::String& message);
    /** Hides the held message window (it stays owned until replaced or the editor closes). */
    void hideMessageWindow();
    QvMessageWindow* getMessageWindow() const noexcept { return messageWindow.get(); }

private:
    void valueChanged (juce::Value&) override {}

    // Declared first: it outlives every component that draws with it.
    SharedRef<QvCLAF_Base> rootLook;
    QvMeter& outputMeter1;
    QvMeter& outputMeter2;
    juce::Value inputLevelValue;
    ProcessOrderState& processOrder;
    juce::Value stateLoadingValue, stateAppliedValue;
    juce::Rectangle<int> contentRect;
    std::unique_ptr<QvMessageWindow> messageWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvtesselAudioProcessorEditor)
};
