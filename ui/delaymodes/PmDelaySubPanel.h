#pragma once

#include "HeldLook.h"
#include "ui/controls/knobs/FxModKnob.h"
#include "ui/controls/looks/sliders/QvCLAF_FlatPanKnob.h"
#include "ui/controls/looks/sliders/QvCLAF_LinearSliders.h"
#include <juce_audio_processors/juce_audio_processors.h>

/** One control of a PM delay (its pan or its volume): a painted caption over one slider and the slider's
    two modulation slots, stacked below it. The owner writes the caption and binds the slider to an ID
    and its slots. Message thread only. */
class PmDelaySubPanel : public QvTessel_GuiBase
{
public:
    /** What differs between the pan and the volume control. */
    struct Shape
    {
        const char* caption;        // the caption until the owner writes its own
        float captionHeight;        // of the height
        float gapUnderCaption;      // of the caption height
        float slotGap;              // between the slider and each slot, of the slot side
        float captionFontHeight;    // of the caption height
        void (*setupSlider) (juce::Component& parent, juce::Slider&, juce::LookAndFeel&, const GuiPalette&);
    };

    ~PmDelaySubPanel() override;

    /** Binds the slider to id and slot n to id + "_modsrc<n>" / "_moddep<n>". An ID that names no
        parameter leaves the slider unbound on 0..1. */
    void attachToParameter (juce::AudioProcessorValueTreeState& state, juce::String id);

    void setCaption (const juce::String& text)                 { caption = text; repaint(); }
    const juce::String& getCaption() const noexcept            { return caption; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void calcLayout() override;

    // Access for owners and tests.
    juce::Slider& getSlider() noexcept                         { return slider; }
    FxModKnob& getModKnob (int i) noexcept                     { return modKnobs[i]; }
    juce::Rectangle<int> getCaptionRect() const noexcept       { return captionRect; }
    juce::Rectangle<int> getSliderRect() const noexcept        { return sliderRect; }
    const juce::RectangleList<int>& getModKnobRects() const noexcept { return modKnobRects; }
    bool isBound() const noexcept                              { return attachment != nullptr; }

protected:
    PmDelaySubPanel (juce::LookAndFeel& look, const Shape&);

private:
    const Shape& shape;
    juce::Rectangle<int> captionRect;
    juce::Rectangle<int> sliderRect;
    juce::RectangleList<int> modKnobRects;
    juce::String caption;
    juce::Slider slider;
    FxModKnob modKnobs[2];
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PmDelaySubPanel)
};

/** The pan of a PM delay: a flat rotary knob. */
class PmDelayPanPanel : private HeldLook<QvCLAF_FlatPanKnob>,
                        public PmDelaySubPanel
{
public:
    PmDelayPanPanel();
};

/** The volume of a PM delay: a vertical fader. */
class PmDelayVolPanel : private HeldLook<QvCLAF_VerSlider>,
                        public PmDelaySubPanel
{
public:
    PmDelayVolPanel();
};
