#pragma once

#include "BarSliderSetup.h"
#include "DualDelayTimeDispPanel.h"
#include "ModePanelBase.h"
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
                                public ModePanelBase,
                                public TimeDispOwner<DualDelayTimeDispPanel>
{
public:
    enum KnobIndex { delay1, delay2, fb1, fb2, hp, lp, mix1, mix2, numKnobs };
    enum ToggleIndex { sync1, sync2, inv, numToggles };

    QvTessel_DualDelayPanel();
    ~QvTessel_DualDelayPanel() override;

    void attachToParameters (juce::AudioProcessorValueTreeState& state);
    TimeDispState readTimeState() const override;
    void updateTimeRangeEnablement();
    void setupTooltips();

    void resized() override;
    void calcLayout() override;

    // Access for owners and tests.
    TimeRangeButton& getRangeButton (int i) noexcept           { return rangeButtons[i]; }
    DualDelayTimeDispPanel& getTimeDisplay() noexcept          { return timeDisplay; }
    juce::Slider& getBalanceSlider() noexcept                  { return balance.slider; }
    juce::Label& getBalanceLabel() noexcept                    { return balance.label; }
    FxModKnob& getBalanceModKnob (int i) noexcept              { return balance.slots[i]; }
    bool hasBalanceAttachment() const noexcept                 { return balance.attachment != nullptr; }

private:
    QvTessel_GuiBase& getTimeDisplayComponent() noexcept override { return timeDisplay; }
    void calcBalanceBand();

    juce::Rectangle<int> rangeButtonRects[2];
    juce::Rectangle<int> balanceSliderRect;
    juce::Rectangle<int> balanceLabelRect;
    juce::Rectangle<int> balanceModKnobRects[2];

    TimeRangeButton rangeButtons[2];
    DualDelayTimeDispPanel timeDisplay { this };
    BarSliderBand balance;
    juce::Value rangeValues[2];

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvTessel_DualDelayPanel)
};
