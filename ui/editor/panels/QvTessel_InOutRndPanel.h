/*
 * Declares the master strip's controls together with the rectangles computed for them. The owner
 * constructs the strip, calls attachToParameters() once and sets its bounds; resized() then
 * refreshes the rectangles through calcLayout() before it moves any child. The area getters
 * therefore describe the latest layout and are empty before the first one.
 */
#pragma once

#include "QvTessel_RndPanel.h"
#include "ui/controls/knobs/QvModulatableKnob.h"
#include "ui/controls/meter/LevelIndicator.h"
#include "ui/controls/meter/QvLevelMeterUnit.h"
#include "ui/controls/looks/buttons/QvCLAF_LockButton.h"

/** The master strip: the randomiser, the input lamp, the In/Mix/Out knobs, the master lock, the
    Limit and Bypass switches and the output meters turned a quarter turn. Message thread only. */
class QvTessel_InOutRndPanel : public QvTessel_GuiBase
{
public:
    QvTessel_InOutRndPanel (QvMeter* leftMeter, QvMeter* rightMeter, juce::Value inputLevel, bool masterLocked,
                            bool fxTypeOption, bool modOption);
    ~QvTessel_InOutRndPanel() override;

    /** Knobs (with their slots) and switches, then the randomiser's range boxes. */
    void attachToParameters (juce::AudioProcessorValueTreeState& state);

    void calcLayout() override;
    void resized() override;
    void paint (juce::Graphics&) override;

    QvTessel_RndPanel& getRndPanel() noexcept                      { return rndPanel; }
    /* Valid for 0 to 2 (In, Mix, Out); the index is not checked. */
    QvModulatableKnob& getKnob (int i) noexcept                    { return knobs[i]; }
    /* Valid for 0 (Limit) and 1 (Bypass); the index is not checked. */
    juce::TextButton& getSwitch (int i) noexcept                   { return switches[i]; }
    juce::TextButton& getLockButton() noexcept                     { return lockButton; }
    LevelIndicator& getLevelLamp() noexcept                        { return levelLamp; }
    QvLevelMeterUnit& getMeterUnit() noexcept                      { return meterUnit; }
    juce::Rectangle<int> getRndArea() const noexcept               { return rndArea; }
    /* Holds fewer than three entries when the panel is too small, because empty rectangles are not
       stored. */
    const juce::RectangleList<int>& getKnobAreas() const noexcept  { return knobAreas; }
    const juce::RectangleList<int>& getSwitchAreas() const noexcept { return switchAreas; }
    juce::Rectangle<int> getMeterArea() const noexcept             { return meterArea; }
    juce::Rectangle<int> getLampArea() const noexcept              { return lampArea; }
    juce::Rectangle<int> getLockArea() const noexcept              { return lockArea; }

private:
    void lockClicked();

    /* The looks are declared ahead of the controls, so they are destroyed after them. */
    SharedRef<QvCLAF_LimBypButton> switchLook;
    SharedRef<QvCLAF_LockButton> lockLook;
    juce::Path topLine;
    juce::Rectangle<int> rndArea;
    juce::RectangleList<int> knobAreas, switchAreas;
    juce::Rectangle<int> meterArea, lampArea, lockArea;
    QvTessel_RndPanel rndPanel;
    QvModulatableKnob knobs[3];
    juce::TextButton switches[2];
    LevelIndicator levelLamp;
    juce::TextButton lockButton;
    QvLevelMeterUnit meterUnit;
    /* Declared after the switches, so it would be destroyed before them even without the clear()
       in the destructor. */
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ButtonAttachment> switchAttachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvTessel_InOutRndPanel)
};
