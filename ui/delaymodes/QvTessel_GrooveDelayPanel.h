#pragma once

#include "BarSliderSetup.h"
#include "GrooveDelayTimeDispPanel.h"
#include "ModePanelBase.h"
#include "ui/controls/knobs/QvModulatableKnob.h"

/** The controls of delay mode GROOVE: beat time, shuffle, offset, feedback, cross feedback and the two
    filters as modulatable knobs; the "Accent" bar slider with its two modulation slots; five toggles, of
    which only PingPong and Inv are bound and placed; the captions, the clear button and the BEAT / SHUFFLE
    display. Controls whose IDs name a SIMPLE parameter share it; the others ("groove_...") stay unbound.
    Message thread only. */
class QvTessel_GrooveDelayPanel : private BarModePanelLooks,
                                  public ModePanelBase,
                                  public TimeDispOwner<GrooveDelayTimeDispPanel>
{
public:
    enum KnobIndex { time, shuffle, offset, fb, xfb, hp, lp, numKnobs };
    enum ToggleIndex { sync, pingPong, syncRight, unlink, inv, numToggles };

    QvTessel_GrooveDelayPanel();

    void attachToParameters (juce::AudioProcessorValueTreeState& state);
    TimeDispState readTimeState() const override;

    void resized() override;
    void calcLayout() override;

    // Access for owners and tests.
    juce::Slider& getAccentSlider() noexcept                   { return accent.slider; }
    juce::Label& getAccentLabel() noexcept                     { return accent.label; }
    FxModKnob& getAccentModKnob (int i) noexcept               { return accent.slots[i]; }
    bool hasAccentAttachment() const noexcept                  { return accent.attachment != nullptr; }
    GrooveDelayTimeDispPanel& getTimeDisplay() noexcept        { return timeDisplay; }

private:
    QvTessel_GuiBase& getTimeDisplayComponent() noexcept override { return timeDisplay; }
    void setupTooltips();

    juce::Rectangle<int> accentSliderRect;
    juce::Rectangle<int> accentLabelRect;
    juce::Rectangle<int> accentModKnobRects[2];
    juce::Rectangle<int> pingPongRect;
    GrooveDelayTimeDispPanel timeDisplay { this };
    BarSliderBand accent;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvTessel_GrooveDelayPanel)
};
