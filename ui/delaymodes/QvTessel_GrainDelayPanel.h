#pragma once

#include "BarSliderSetup.h"
#include "GrainDelayTimeDispPanel.h"
#include "ModePanelBase.h"
#include "ui/controls/knobs/QvModulatableKnob.h"
#include "ui/controls/knobs/QvModulatableNumbBox.h"

/** The controls of delay mode GRAIN: time, offset, pitch tune and fine, feedback, cross feedback and the
    two filters as modulatable knobs; grain length, pitch randomness and diffusion as number boxes; the
    Sync, PingPong and Inv toggles (the right Sync and Unlink toggles are built but neither bound nor
    placed); the captions, the clear button and the TIME / PITCH / GRAIN LEN display.
    Controls whose IDs name a SIMPLE parameter share it; the others ("grain_...") stay unbound on 0..1.
    Message thread only. */
class QvTessel_GrainDelayPanel : private BarModePanelLooks,
                                 public ModePanelBase,
                                 public TimeDispOwner<GrainDelayTimeDispPanel>
{
public:
    enum KnobIndex { dlt, offset, tune, fine, fb, xfb, hp, lp, numKnobs };
    enum ToggleIndex { sync, pingPong, syncRight, unlink, inv, numToggles };
    enum BoxIndex { grainLen, pitchRnd, diffuse, numBoxes };

    QvTessel_GrainDelayPanel();

    void attachToParameters (juce::AudioProcessorValueTreeState& state);
    TimeDispState readTimeState() const override;

    void resized() override;
    void calcLayout() override;

    // Access for owners and tests.
    QvModulatableNumbBox& getNumberBox (int i) noexcept        { return *numberBoxes[i]; }
    GrainDelayTimeDispPanel& getTimeDisplay() noexcept         { return timeDisplay; }

private:
    QvTessel_GuiBase& getTimeDisplayComponent() noexcept override { return timeDisplay; }
    void setupTooltips();

    juce::RectangleList<int> boxRects;
    GrainDelayTimeDispPanel timeDisplay { this };
    juce::OwnedArray<QvModulatableNumbBox> numberBoxes;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvTessel_GrainDelayPanel)
};
