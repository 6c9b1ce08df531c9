#pragma once

#include "BarSliderSetup.h"
#include "DualDelayTimeDispPanel.h"
#include "TimeRangeButton.h"
#include "ui/controls/knobs/QvModulatableKnob.h"

/** The controls of delay mode DUAL: two delays, each with its own time knob, Sync toggle and compact
    "S"/"M"/"L" range selector; feedback, filters and polarity on the right; the "Balance" bar slider with its
    two modulation slots; the captions, the clear button and the DELAY1 / DELAY2 display.
    - Delay 1 shares the SIMPLE left time, its Sync and its range parameter; delay 2 the SIMPLE right time
      and Sync. FB2, the second range and the balance ("dual_...") name no parameter: they stay unbound on
      0..1. Mix1 and Mix2 are built but bound to nothing and never placed.
    - Range selector i is enabled exactly while Sync toggle i is off; the toggles' click handlers, which the
      button attachments also run for host changes, keep it so.
    Message thread only. */
class QvTessel_DualDelayPanel : private BarModePanelLooks,
                                public QvTessel_GuiBase,
                                public TimeDispOwner<DualDelayTimeDispPanel>
{
public:
    enum KnobIndex { delay1, delay2, fb1, fb2, hp, lp, mix1, mix2, numKnobs };
    enum ToggleIndex { sync1, sync2, inv, numToggles };

    QvTessel_DualDelayPanel();
    ~QvTessel_DualDelayPanel() override;

    void attachToParameters (juce::AudioProcessorValueTreeState& state);
    TimeDispState readTimeState() const override;
    void refreshTimeDisplay();
    void updateTimeRangeEnablement();
    void setupTooltips();

    void paint (juce::Graphics&) override;
    void resized() override;
    void calcLayout() override;
    void sliderValueChanged (juce::Slider*) override;
    void valueChanged (juce::Value&) override;

    // Access for owners and tests.
    QvModulatableKnob& getKnob (int i) noexcept                { return knobs[i]; }
    TimeRangeButton& getRangeButton (int i) noexcept           { return rangeButtons[i]; }
    juce::TextButton& getToggle (int i) noexcept               { return toggles[i]; }
    juce::Label& getIconLabel() noexcept                       { return iconLabel; }
    juce::Label& getSectionLabel (int i) noexcept              { return sectionLabels[i]; }
    DualDelayTimeDispPanel& getTimeDisplay() noexcept          { return timeDisplay; }
    juce::TextButton& getClearButton() noexcept                { return clearButton; }
    juce::Slider& getBalanceSlider() noexcept                  { return balanceSlider; }
    juce::Label& getBalanceLabel() noexcept                    { return balanceLabel; }
    FxModKnob& getBalanceModKnob (int i) noexcept              { return balanceModKnobs[i]; }
    bool hasBalanceAttachment() const noexcept                 { return balanceAttachment != nullptr; }
    const juce::RectangleList<int>& getFrameRects() const noexcept  { return frameRects; }
    const juce::RectangleList<int>& getToggleRects() const noexcept { return toggleRects; }
    juce::Rectangle<float> getSeparatorBounds() const          { return separator.getBounds(); }

private:
    float knobValue (int i) const;
    void calcBalanceBand();

    juce::RectangleList<int> knobRects;
    juce::Rectangle<int> timeDisplayRect;
    juce::Rectangle<int> rangeButtonRects[2];
    juce::RectangleList<int> toggleRects;
    juce::RectangleList<int> labelRects;
    juce::RectangleList<int> frameRects;
    juce::Rectangle<int> clearButtonRect;
    juce::Rectangle<int> balanceSliderRect;
    juce::Rectangle<int> balanceLabelRect;
    juce::Rectangle<int> balanceModKnobRects[2];
    juce::Rectangle<int> invRect;
    juce::Path separator;

    QvModulatableKnob knobs[numKnobs];
    TimeRangeButton rangeButtons[2];
    juce::Label iconLabel;
    juce::TextButton toggles[numToggles];
    juce::Label sectionLabels[2];
    DualDelayTimeDispPanel timeDisplay { this };
    juce::TextButton clearButton;
    juce::Slider balanceSlider;
    juce::Label balanceLabel;
    FxModKnob balanceModKnobs[2];
    juce::Value rangeValues[2];
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ButtonAttachment> buttonAttachments;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> balanceAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvTessel_DualDelayPanel)
};
