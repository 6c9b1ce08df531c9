#include "PluginEditor.h"

QvtesselAudioProcessorEditor::QvtesselAudioProcessorEditor (juce::AudioProcessor& p, QvMeter&, QvMeter& meterUnitMeter,
                                                            QvMeter& meter2, juce::Value inputLevel, ProcessOrderState& order,
                                                            juce::Value&, juce::Value& stateLoading, juce::Value& stateApplied)
    : juce::AudioProcessorEditor (p),
      outputMeter1 (meterUnitMeter),
      outputMeter2 (meter2),
      inputLevelValue (inputLevel),
      processOrder (order)
{
    // Every font of the plug-in resolves through the default look; faces resolved through another look
    // must not stay cached.
    juce::LookAndFeel::setDefaultLookAndFeel (&rootLook.get());
    juce::Typeface::clearTypefaceCache();

    stateLoadingValue.referTo (stateLoading);
    stateAppliedValue.referTo (stateApplied);
    stateLoadingValue.addListener (this);
    stateAppliedValue.addListener (this);
    setSize (baseWidth, baseHeight);
}

QvtesselAudioProcessorEditor::~QvtesselAudioProcessorEditor()
{
    stateLoadingValue.removeListener (this);
    stateAppliedValue.removeListener (this);
    messageWindow.reset();

    // The last editor of the process hands the default back to the framework before its look goes;
    // an editor that another open editor still shares the look with leaves it in place.
    if (SharedObjectHolder<QvCLAF_Base>::getUseCount() == 1)
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

void QvtesselAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff202020));
}

void QvtesselAudioProcessorEditor::resized()
{
    contentRect = getLocalBounds();
    if (messageWindow != nullptr)
        messageWindow->setBounds (contentRect);
}

void QvtesselAudioProcessorEditor::showMessage (const juce::String& message)
{
    const juce::Colour black (0xff000000);
    messageWindow = std::make_unique<QvMessageWindow> (message, juce::Colour (0xff5c8a70), juce::Colour (0xffdbdbce),
                                                       black, black, black, black);
    messageWindow->setAlwaysOnTop (true);
    messageWindow->setVisible (true);
    addAndMakeVisible (*messageWindow);
    messageWindow->setBounds (contentRect);
}

void QvtesselAudioProcessorEditor::hideMessageWindow()
{
    if (messageWindow != nullptr)
    {
        messageWindow->setVisible (false);
        messageWindow->toBack();
    }
}
