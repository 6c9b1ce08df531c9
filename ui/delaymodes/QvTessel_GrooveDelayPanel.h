#pragma once

#include "BarSliderSetup.h"
#include "GrooveDelayTimeDispPanel.h"
#include "ui/controls/knobs/QvModulatableKnob.h"

/** The controls of delay mode GROOVE: beat time, shuffle, offset, feedback, cross feedback and the two
    filters as modulatable knobs; the "Accent" bar slider with its two modulation slots; five toggles, of
    which only PingPong and Inv are bound and placed; the captions, the clear button and the BEAT / SHUFFLE
    display. Controls whose IDs name a SIMPLE parameter share it; the others ("groove_...") stay unbound.
    Message thread only. */
class QvTessel_GrooveDelayPanel : private BarModePanelLooks,
                                  public QvTessel_GuiBase,
                                  public TimeDispOwner<GrooveDelayTimeDispPanel>
{
public:
    enum KnobIndex { time, shuffle, offset, fb, xfb, hp, lp, numKnobs };
    enum ToggleIndex { sync, pingPong, syncRight, unlink, inv, numToggles };

    QvTessel_GrooveDelayPanel();
    ~QvTessel_GrooveDelayPanel() override;

    void attachToParameters (juce::AudioProcessorValueTreeState& state);
    TimeDispState readTimeState() const override;
    void refreshTimeDisplay();

    void paint (juce::Graphics&) override;
    void resized() override;
    void calcLayout() override;
    void sliderValueChanged (juce::Slider*) override;
    void valueChanged (juce::Value&) override;

    // Access for owners and tests.
    QvModulatableKnob& getKnob (int i) noexcept                { return knobs[i]; }
    juce::TextButton& getToggle (int i) noexcept               { return toggles[i]; }
    juce::Label& getSectionLabel (int i) noexcept              { return sectionLabels[i]; }
    juce::TextButton& getClearButton() noexcept                { return clearButton; }
    juce::Slider& getAccentSlider() noexcept                   { return accentSlider; }
    juce::Label& getAccentLabel() noexcept                     { return accentLabel; }
    FxModKnob& getAccentModKnob (int i) noexcept               { return accentModKnobs[i]; }
    bool hasAccentAttachment() const noexcept                  { return accentAttachment != nullptr; }
    GrooveDelayTimeDispPanel& getTimeDisplay() noexcept        { return timeDisplay; }
    const juce::RectangleList<int>& getFrameRects() const noexcept { return frameRects; }

private:
    void setupTooltips();
    float knobValue (int i) const;

    juce::RectangleList<int> knobRects;
    juce::Rectangle<int> timeDisplayRect;
    juce::RectangleList<int> toggleRects;
    juce::RectangleList<int> labelRects;
    juce::RectangleList<int> frameRects;
    juce::Rectangle<int> clearButtonRect;
    juce::Rectangle<int> accentSliderRect;
    juce::Rectangle<int> accentLabelRect;
    juce::Rectangle<int> accentModKnobRects[2];
    juce::Rectangle<int> invRect;
    juce::Rectangle<int> pingPongRect;
    juce::Path separator;
    QvModulatableKnob knobs[numKnobs];
    juce::Label iconLabel;
    juce::TextButton toggles[numToggles];
    juce::Label sectionLabels[2];
    GrooveDelayTimeDispPanel timeDisplay { this };
    juce::TextButton clearButton;
    juce::Slider accentSlider;
    juce::Label accentLabel;
    FxModKnob accentModKnobs[2];
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ButtonAttachment> buttonAttachments;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> accentAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvTessel_GrooveDelayPanel)
};
