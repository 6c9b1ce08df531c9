#include "QvTessel_GrooveDelayPanel.h"
#include "ModePanelGeometry.h"
#include "ui/controls/ParamBinding.h"

using namespace ModePanelGeometry;

namespace
{
    struct KnobSpec { const char* name; const char* id; const char* help; };

    const KnobSpec knobSpecs[] = {
        { "Time", "groove_beat", "Delay Time  :  sets the delay time of delay1" },
        { "Shuffle", "groove_shuffle", "Shuffle  :  delay time of delay2 is delay1 delay time * shuffle value" },
        { "Offset", "simpl_offst", "Time Offset Left/Right  :  right delay time is left delay time x offset value" },
        { "FB", "simpl_fb", "Feedback  :  sets the feedback level" },
        { "XFB", "simpl_xfb", "Cross Feedback  :  sets the cross feedback level" },
        { "HP", "simpl_hp", "HP  :  sets the cutoff freq of highpass filter" },
        { "LP", "simpl_lp", "LP  :  sets the cutoff freq of lowpass filter" },
    };

    struct ToggleSpec { const char* text; const char* id; const char* help; };

    // Only PingPong and Inv are bound.
    const ToggleSpec toggleSpecs[] = {
        { "Sync", nullptr, "Bpm Sync Left  :  turn on this, left delay time will be synced to host bpm" },
        { "PingPong", "simpl_pingpong", "PingPong  :  turn on this, delay becomes pingpong mode" },
        { "Sync", nullptr, "Bpm Sync Right  :  turn on this, right delay time will be synced to host bpm" },
        { "Unlink", nullptr, "Left/Right Unilink  :  turn on this, delay time of left/right are unlinked, then you can set right delay time independently" },
        { "Inv", "simpl_fbinv", "FB Pol Invert  :  turn on this, feedback signal polarity will be inverted" },
    };

    const juce::String accentId = "groove_acc";
    const char* const accentHelp = "Accent  :  as inceresed this value, delay1 output is emphasized more";
    const char* const clearHelp = "Delay Buffer Clear  :  clicking this button, delay buffer will be cleared";
}

QvTessel_GrooveDelayPanel::QvTessel_GrooveDelayPanel()
{
    separator.setUsingNonZeroWinding (true);
    const auto& pal = palette.get();

    addAndMakeVisible (timeDisplay);

    for (int i = 0; i < numKnobs; ++i)
    {
        const bool feedbackKnob = i >= fb;
        ModePanelParts::setupKnob (*this, knobs[i], pal, knobSpecs[i].name,
                                   feedbackKnob ? pal[3].darker (0.095f) : pal[3], pal[feedbackKnob ? 25 : 24]);
        knobs[i].getFxKnob().setColour (juce::Slider::textBoxTextColourId, pal[1].withAlpha (feedbackKnob ? 0.8f : 0.7f));
    }
    for (int i : { time, shuffle })
        knobs[i].getFxKnob().addListener (this);

    // Every toggle refreshes the display, Inv included.
    for (int i = 0; i < numToggles; ++i)
    {
        ModePanelParts::setupToggle (*this, toggles[i], svgButtonLook.get(), pal, toggleSpecs[i].text);
        toggles[i].onClick = [this] { refreshTimeDisplay(); };
    }
    ModePanelParts::setupInvToggle (toggles[inv], fbInvButtonLook.get(), pal);

    ModePanelParts::setupIconLabel (*this, iconLabel, iconLabelLook.get(), pal, "Tape");
    ModePanelParts::setupSectionLabel (*this, sectionLabels[0], sectionLabelLook.get(), pal, "DELAY TIME");
    ModePanelParts::setupSectionLabel (*this, sectionLabels[1], sectionLabelLook.get(), pal, "FEEDBACK");
    ModePanelParts::setupClearButton (*this, clearButton, clearButtonLook.get(), pal);

    ModePanelParts::setupBarSlider (*this, accentSlider, horiSliderLook.get(), pal);
    accentSlider.setName ("accent");

    ModePanelParts::setupBarSliderLabel (*this, accentLabel, panelLabelLook.get(), pal, "Accent");

    for (auto& slot : accentModKnobs)
    {
        addAndMakeVisible (slot);
        slot.setBackgroundColour (pal[3]);
        slot.setDepthOutlineColour (pal[24]);
    }

    setOpaque (true);
    refreshTimeDisplay();
    setupTooltips();
}

QvTessel_GrooveDelayPanel::~QvTessel_GrooveDelayPanel()
{
    accentAttachment.reset();
    buttonAttachments.clear();
    accentSlider.setLookAndFeel (nullptr);
    accentLabel.setLookAndFeel (nullptr);
}

void QvTessel_GrooveDelayPanel::attachToParameters (juce::AudioProcessorValueTreeState& state)
{
    for (int i = 0; i < numKnobs; ++i)
        knobs[i].attachToParameter (state, knobSpecs[i].id);

    accentAttachment.reset();
    accentAttachment = ModePanelParts::attachBarSlider (state, accentId, accentSlider);
    accentModKnobs[0].attachSourceAndDepth (state, accentId + "_modsrc1", accentId + "_moddep1");
    accentModKnobs[1].attachSourceAndDepth (state, accentId + "_modsrc2", accentId + "_moddep2");

    for (int i = 0; i < numToggles; ++i)
        if (toggleSpecs[i].id != nullptr)
            if (auto attachment = attachButton (state, toggleSpecs[i].id, toggles[i]))
                buttonAttachments.add (attachment.release());

    refreshTimeDisplay();
}

TimeDispState QvTessel_GrooveDelayPanel::readTimeState() const
{
    TimeDispState s;
    s.pingPong = toggles[pingPong].getToggleState();
    s.offset = knobValue (shuffle);   // shuffle
    s.timeRight = 0.0f;                                          // not shown
    s.syncRight = toggles[syncRight].getToggleState();
    s.timeLeft = knobValue (time);
    s.syncLeft = toggles[sync].getToggleState();
    s.unlinked = toggles[unlink].getToggleState();
    s.rangeIndex = 0;
    return s;
}

float QvTessel_GrooveDelayPanel::knobValue (int i) const
{
    return (float) knobs[i].getFxKnob().getValue();
}

void QvTessel_GrooveDelayPanel::refreshTimeDisplay()
{
    timeDisplay.triggerAsyncUpdate();
}

void QvTessel_GrooveDelayPanel::sliderValueChanged (juce::Slider*)
{
    refreshTimeDisplay();
}

void QvTessel_GrooveDelayPanel::valueChanged (juce::Value&)
{
    refreshTimeDisplay();
}

void QvTessel_GrooveDelayPanel::calcLayout()
{
    const int w = getWidth(), h = getHeight();
    localArea = { 0, 0, w, h };
    localAreaF = localArea.toFloat();
    knobRects.clear();
    toggleRects.clear();
    labelRects.clear();
    frameRects.clear();
    separator.clear();

    const auto parts = split (w);
    const int W = parts.leftWidth;
    addSeparator (separator, parts, h);

    const auto l0 = delayCaption (parts, h, truncMul (W, 0.21f));
    labelRects.add (l0);

    // Three knobs in a row, the display under them, the accent band below that.
    const int k = truncMul (W, 0.23f), g = truncMul (W, 0.08f);
    const int H1 = truncMul (h - juce::jmin (h, l0.getHeight()), 0.465f);
    juce::Rectangle<int> left[3];
    for (int i = 0; i < 3; ++i)
        left[i] = { truncMul (W - 3 * k - 2 * g, 0.5f) + i * (k + g), l0.getBottom() + truncMul (H1, 0.07f), k, H1 };
    timeDisplayRect = { left[0].getX(), left[0].getBottom() + truncMul (H1, 0.07f), left[2].getRight() - left[0].getX(),
                        truncMul (H1, 0.45f) };
    timeDisplayRect = timeDisplayRect.reduced (truncMul (timeDisplayRect.getWidth(), 0.06f), 0);

    const auto& t = timeDisplayRect;
    const int top = juce::jmin (t.getBottom() + 1, h - 1);
    auto band = juce::Rectangle<int> (t.getX(), top, t.getWidth(), juce::jmax (0, h - 1 - top));
    band = band.reduced (truncMul (band.getWidth(), 0.035f), truncMul (band.getHeight(), 0.22f));

    auto sliderPart = band.removeFromRight (juce::jmin (band.getWidth(), truncMul (band.getWidth(), 0.77f)));
    sliderPart.removeFromLeft (truncMul (sliderPart.getWidth(), 0.05f));
    accentLabelRect = band.reduced (0, truncMul (band.getHeight(), 0.18f));

    // The slots take 2.5 label heights at the right end of the slider part, or all of it when narrower.
    const int mq = accentLabelRect.getHeight();
    const int r = juce::jmin (sliderPart.getWidth(), truncMul (mq, 2.5f));
    const auto slotPart = sliderPart.removeFromRight (r);
    accentSliderRect = sliderPart;
    const int q = truncMul (r, 0.1f);
    accentModKnobRects[0] = { slotPart.getX() + truncMul (r - 2 * mq - q, 0.5f), accentLabelRect.getY(), mq, mq };
    accentModKnobRects[1] = accentModKnobRects[0].withX (accentModKnobRects[0].getRight() + q);

    pingPongRect = juce::Rectangle<int> (truncMul (w, 0.02f), l0.getY(), truncMul (truncMul (w, 0.11f), 0.45f),
                                             truncMul (l0.getHeight(), 1.25f));

    const auto side = feedbackSide (parts, h, l0, H1);
    labelRects.add (side.caption);
    for (auto& rect : left)
        knobRects.add (rect);
    for (auto rect : { side.fb, side.xfb, side.hp, side.lp })
        knobRects.add (rect);
    for (auto rect : frames (side, truncMul (side.fb.getWidth(), 0.15f)))
        frameRects.add (rect);
    clearButtonRect = side.clearButton;
    invRect = side.inv;
    toggleRects.add (pingPongRect);
    toggleRects.add (invRect);
}

void QvTessel_GrooveDelayPanel::resized()
{
    calcLayout();
    timeDisplay.setBounds (timeDisplayRect);
    for (int i = 0; i < juce::jmin ((int) numKnobs, knobRects.getNumRectangles()); ++i)
        knobs[i].setBounds (knobRects.getRectangle (i));
    for (int i = 0; i < juce::jmin (2, labelRects.getNumRectangles()); ++i)
        sectionLabels[i].setBounds (labelRects.getRectangle (i));
    clearButton.setBounds (clearButtonRect);
    accentLabel.setBounds (accentLabelRect);
    accentSlider.setBounds (accentSliderRect);
    for (int i = 0; i < 2; ++i)
        accentModKnobs[i].setBounds (accentModKnobRects[i]);
    // PingPong and Inv take their own rectangles, not list entries.
    toggles[pingPong].setBounds (pingPongRect);
    toggles[inv].setBounds (invRect);
}

void QvTessel_GrooveDelayPanel::paint (juce::Graphics& g)
{
    const auto& pal = palette.get();
    g.fillAll (pal[3]);
    g.setColour (pal[3].darker (0.15f));
    g.strokePath (separator, juce::PathStrokeType (1.0f));
    g.setColour (pal[3].darker (0.095f));
    for (auto r : frameRects)
        g.fillRoundedRectangle (r.toFloat(), 4.0f);
}

void QvTessel_GrooveDelayPanel::setupTooltips()
{
    for (int i = 0; i < numKnobs; ++i)
        knobs[i].getFxKnob().setTooltip (knobSpecs[i].help);
    accentSlider.setTooltip (accentHelp);
    for (int i = 0; i < numToggles; ++i)
        toggles[i].setTooltip (toggleSpecs[i].help);
    clearButton.setTooltip (clearHelp);
}
