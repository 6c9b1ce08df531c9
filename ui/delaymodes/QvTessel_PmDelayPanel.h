#pragma once

#include "BarSliderSetup.h"
#include "ModePanelBase.h"
#include "PmDelaySubPanel.h"
#include "PmDelayTimeDispPanel.h"
#include "PmModeButton.h"
#include "TimeMulButtonPanel.h"
#include "ui/controls/knobs/QvModulatableKnob.h"
#include "ui/controls/looks/buttons/QvCLAF_TimeRngButton.h"

/** The looks of the PM panel: those of the bar-slider panels and the segment look of Hold and Rev (the
    same instance the selectors take). */
struct PmPanelLooks : BarModePanelLooks
{
    SharedRef<QvCLAF_TimeRngButton> timeRngLook;
};

/** The controls of delay mode PM: two step times A and B with a common adjustment (ADJ), two feedback
    levels and the two filters as modulatable knobs; a volume and a pan control per delay; the time
    multiplier and the Vintage/Modern selector; Hold and Rev; the Inv toggle; the captions, the clear
    button and the TIME A / TIME B display. The accent slider, its caption and slots, the "Tape" label and
    three spare toggles are built but never placed. FB A, HP, LP and Inv share the SIMPLE parameters; every
    other ID ("pm_...", "dual_fb", "groove_acc") names no parameter, so those controls stay unbound on 0..1.
    Message thread only. */
class QvTessel_PmDelayPanel : private PmPanelLooks,
                              public ModePanelBase,
                              public TimeDispOwner<PmDelayTimeDispPanel>
{
public:
    enum KnobIndex { timeA, adjust, timeB, fbA, fbB, hp, lp, numKnobs };
    enum ToggleIndex { inv, numToggles = 4 };
    enum HoldRevIndex { hold, rev };

    QvTessel_PmDelayPanel();
    ~QvTessel_PmDelayPanel() override;

    void attachToParameters (juce::AudioProcessorValueTreeState& state);
    TimeDispState readTimeState() const override;

    void resized() override;
    void calcLayout() override;

    // Access for owners and tests.
    juce::TextButton& getHoldRevButton (int i) noexcept        { return holdRevButtons[i]; }
    juce::Slider& getAccentSlider() noexcept                   { return accent.slider; }
    juce::Label& getAccentLabel() noexcept                     { return accent.label; }
    FxModKnob& getAccentModKnob (int i) noexcept               { return accent.slots[i]; }
    bool hasAccentAttachment() const noexcept                  { return accent.attachment != nullptr; }
    TimeMulButtonPanel& getMultiplierSelector() noexcept       { return multiplierSelector; }
    PmModeButton& getModeSelector() noexcept                   { return modeSelector; }
    PmDelayVolPanel& getVolPanel (int i) noexcept              { return volPanels[i]; }
    PmDelayPanPanel& getPanPanel (int i) noexcept              { return panPanels[i]; }
    PmDelayTimeDispPanel& getTimeDisplay() noexcept            { return timeDisplay; }

private:
    QvTessel_GuiBase& getTimeDisplayComponent() noexcept override { return timeDisplay; }
    void setupTooltips();

    juce::Rectangle<int> multiplierRect;
    juce::RectangleList<int> volRects;
    juce::RectangleList<int> panRects;
    juce::RectangleList<int> holdRevRects;
    juce::Rectangle<int> modeRect;
    PmDelayTimeDispPanel timeDisplay { this };
    BarSliderBand accent;
    TimeMulButtonPanel multiplierSelector;
    PmDelayVolPanel volPanels[2];
    PmDelayPanPanel panPanels[2];
    juce::TextButton holdRevButtons[2];
    PmModeButton modeSelector;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvTessel_PmDelayPanel)
};
