#include "QvTessel_GrainDelayPanel.h"
#include "ModePanelGeometry.h"
#include "ui/controls/ParamBinding.h"

using namespace ModePanelGeometry;

namespace
{
    struct KnobSpec { const char* name; const char* id; const char* help; };

    const KnobSpec knobSpecs[] = {
        { "DLT", "simpl_timel", "Delay Time  :  sets delay time" },
        { "Offset", "simpl_offst", "Time Offset Left/Right  :  right delay time is left delay time x offset value" },
        { "Tune", "grain_tune", "Pitch Shift Tune  :  sets the pitch shift value with semitones (-12 ~ +12 st)" },
        { "Fine", "grain_fine", "Pitch Shift Fine  :  adds slight pitch shift (-0.5 ~ +0.5 st)" },
        { "FB", "simpl_fb", "Feedback  :  sets the feedback level" },
        { "XFB", "simpl_xfb", "Cross Feedback  :  sets the cross feedback level" },
        { "HP", "simpl_hp", "HP  :  sets the cutoff freq of highpass filter" },
        { "LP", "simpl_lp", "LP  :  sets the cutoff freq of lowpass filter" },
    };

    const KnobSpec boxSpecs[] = {
        { "Grain Len", "grain_grainlen", "Grain Length  :  sets the grain length, this param affects to the pitch shift character" },
        { "Pitch Rnd", "grain_pitchrnd", "Pitch Rnd  :  adds some randomness to the pitch value" },
        { "Diffuse", "grain_panrnd", "Diffuse  :  sets the amout of diffuser added to the delayed signal" },
    };

    struct ToggleSpec { const char* text; const char* id; const char* help; };

    // The right Sync and Unlink toggles are bound to nothing.
    const ToggleSpec toggleSpecs[] = {
        { "Sync", "simpl_timel_sync", "Bpm Sync  :  turn on this, delay time will be synced to host bpm" },
        { "PingPong", "simpl_pingpong", "PingPong  :  turn on this, delay becomes pingpong mode" },
        { "Sync", nullptr, "Bpm Sync Right  :  turn on this, right delay time will be synced to host bpm" },
        { "Unlink", nullptr, "Left/Right Unilink  :  turn on this, delay time of left/right are unlinked, then you can set right delay time independently" },
        { "Inv", "simpl_fbinv", "FB Pol Invert  :  turn on this, feedback signal polarity will be inverted" },
    };

    const char* const clearHelp = "Delay Buffer Clear  :  clicking this button, delay buffer will be cleared";
}

QvTessel_GrainDelayPanel::QvTessel_GrainDelayPanel()
{
    separator.setUsingNonZeroWinding (true);
    const auto& pal = palette.get();

    addAndMakeVisible (timeDisplay);

    for (int i = 0; i < numKnobs; ++i)
    {
        const bool feedbackKnob = i >= fb;
        ModePanelParts::setupKnob (*this, knobs[i], pal, knobSpecs[i].name,
                                   feedbackKnob ? pal[3].darker (0.095f) : pal[3], pal[i <= fine ? 24 : 25]);
        knobs[i].getFxKnob().setColour (juce::Slider::textBoxTextColourId, pal[1].withAlpha (i <= tune ? 0.7f : 0.8f));
    }
    for (int i : { dlt, tune, fine })
        knobs[i].getFxKnob().addListener (this);

    for (int i = 0; i < numToggles; ++i)
    {
        ModePanelParts::setupToggle (*this, toggles[i], svgButtonLook.get(), pal, toggleSpecs[i].text);
        if (i != inv)
            toggles[i].onClick = [this] { refreshTimeDisplay(); };
    }
    ModePanelParts::setupInvToggle (toggles[inv], fbInvButtonLook.get(), pal);

    ModePanelParts::setupIconLabel (*this, iconLabel, iconLabelLook.get(), pal, "Tape");
    ModePanelParts::setupSectionLabel (*this, sectionLabels[0], sectionLabelLook.get(), pal, "DELAY TIME");
    ModePanelParts::setupSectionLabel (*this, sectionLabels[1], sectionLabelLook.get(), pal, "FEEDBACK");
    ModePanelParts::setupClearButton (*this, clearButton, clearButtonLook.get(), pal);

    for (const auto& spec : boxSpecs)
    {
        auto* box = numberBoxes.add (new QvModulatableNumbBox (spec.name));
        addAndMakeVisible (*box);
        box->setBoxColour (pal[3]);
        for (int s = 0; s < 2; ++s)
            box->getModKnob (s).setDepthOutlineColour (pal[24]);
        box->getBox().setColour (juce::Slider::textBoxOutlineColourId, pal[3].darker (0.75f));
    }
    numberBoxes[grainLen]->getBox().addListener (this);

    setOpaque (true);
    refreshTimeDisplay();
    setupTooltips();
}

QvTessel_GrainDelayPanel::~QvTessel_GrainDelayPanel()
{
    buttonAttachments.clear();
}

void QvTessel_GrainDelayPanel::attachToParameters (juce::AudioProcessorValueTreeState& state)
{
    for (int i = 0; i < numKnobs; ++i)
        knobs[i].attachToParameter (state, knobSpecs[i].id);

    for (int i = 0; i < numToggles; ++i)
        if (toggleSpecs[i].id != nullptr)
            if (auto attachment = attachButton (state, toggleSpecs[i].id, toggles[i]))
                buttonAttachments.add (attachment.release());

    for (int j = 0; j < numberBoxes.size(); ++j)
        numberBoxes[j]->attachToParameter (state, boxSpecs[j].id);

    refreshTimeDisplay();
}

TimeDispState QvTessel_GrainDelayPanel::readTimeState() const
{
    TimeDispState s;
    s.pingPong = toggles[pingPong].getToggleState();
    s.offset = (float) numberBoxes[grainLen]->getBox().getValue();   // grain length
    s.timeRight = knobValue (tune);        // tune
    s.syncRight = toggles[syncRight].getToggleState();
    s.timeLeft = knobValue (dlt);
    s.syncLeft = toggles[sync].getToggleState();
    s.unlinked = toggles[unlink].getToggleState();
    s.rangeIndex = 0;
    return s;
}

float QvTessel_GrainDelayPanel::knobValue (int i) const
{
    return (float) knobs[i].getFxKnob().getValue();
}

void QvTessel_GrainDelayPanel::refreshTimeDisplay()
{
    timeDisplay.triggerAsyncUpdate();
}

void QvTessel_GrainDelayPanel::sliderValueChanged (juce::Slider*)
{
    refreshTimeDisplay();
}

void QvTessel_GrainDelayPanel::valueChanged (juce::Value&)
{
    refreshTimeDisplay();
}

void QvTessel_GrainDelayPanel::calcLayout()
{
    const int w = getWidth(), h = getHeight();
    localArea = { 0, 0, w, h };
    localAreaF = localArea.toFloat();
    knobRects.clear();
    toggleRects.clear();
    labelRects.clear();
    frameRects.clear();
    boxRects.clear();
    separator.clear();

    const auto parts = split (w);
    const int W = parts.leftWidth;
    addSeparator (separator, parts, h);

    const auto l0 = delayCaption (parts, h, truncMul (W, 0.275f));
    labelRects.add (l0);

    // Four knobs in a row under the caption, the display under them, the three boxes below that.
    const int k = truncMul (W, 0.188f), g = truncMul (W, 0.05f);
    const int H1 = truncMul (h - juce::jmin (h, l0.getHeight()), 0.45f);
    juce::Rectangle<int> left[4];
    for (int i = 0; i < 4; ++i)
        left[i] = { truncMul (W - 4 * k - 3 * g, 0.5f) + i * (k + g), l0.getBottom() + truncMul (H1, 0.13f), k, H1 };
    const int rowWidth = left[3].getRight() - left[0].getX();
    const int c = truncMul (rowWidth, 0.03f);
    timeDisplayRect = { left[0].getX() + c, left[0].getBottom() + truncMul (H1, 0.01f), juce::jmax (0, rowWidth - 2 * c),
                        truncMul (H1, 0.46f) };

    const auto& t = timeDisplayRect;
    const int top = juce::jmin (t.getBottom() + 1, h - 1);
    const int Ha = juce::jmax (0, h - 1 - top);
    const int v = truncMul (Ha, 0.165f);
    const int bw = truncMul (t.getWidth(), 0.29f), bg = truncMul (t.getWidth(), 0.05f);
    for (int j = 0; j < numBoxes; ++j)
        boxRects.add ({ t.getX() + truncMul (t.getWidth() - 3 * bw - 2 * bg, 0.5f) + j * (bw + bg), top + v, bw,
                        juce::jmax (0, Ha - 2 * v) });

    // Sync and PingPong share the strip left of the caption, centred over the first knob.
    const int m = truncMul (w, 0.02f);
    const int A = juce::jmax (0, l0.getX() - 2 * m);
    const int sh = truncMul (l0.getHeight(), 1.5f);
    const int ys = l0.getY() + l0.getHeight() / 2 - sh / 2 + truncMul (sh, 0.1f);
    const int xs = left[0].getX() + left[0].getWidth() / 2 - A / 2;
    toggleRects.add ({ xs, ys, truncMul (A, 0.45f), sh });
    toggleRects.add ({ xs + A - truncMul (A, 0.45f), ys, truncMul (A, 0.45f), sh });

    const auto side = feedbackSide (parts, h, l0, H1);
    labelRects.add (side.caption);
    for (auto& r : left)
        knobRects.add (r);
    for (auto r : { side.fb, side.xfb, side.hp, side.lp })
        knobRects.add (r);
    for (auto r : frames (side, truncMul (k, 0.15f)))
        frameRects.add (r);
    clearButtonRect = side.clearButton;
    invRect = side.inv;
    toggleRects.add (invRect);
}

void QvTessel_GrainDelayPanel::resized()
{
    calcLayout();
    timeDisplay.setBounds (timeDisplayRect);
    for (int i = 0; i < juce::jmin ((int) numKnobs, knobRects.getNumRectangles()); ++i)
        knobs[i].setBounds (knobRects.getRectangle (i));
    for (int i = 0; i < juce::jmin (2, labelRects.getNumRectangles()); ++i)
        sectionLabels[i].setBounds (labelRects.getRectangle (i));
    clearButton.setBounds (clearButtonRect);
    // Where the list is shorter, later entries have moved up: Inv may land on Sync.
    toggles[sync].setBounds (entryOrEmpty (toggleRects, 0));
    toggles[pingPong].setBounds (entryOrEmpty (toggleRects, 1));
    toggles[inv].setBounds (entryOrEmpty (toggleRects, 2));
    for (int j = 0; j < juce::jmin (numberBoxes.size(), boxRects.getNumRectangles()); ++j)
        numberBoxes[j]->setBounds (boxRects.getRectangle (j));
}

void QvTessel_GrainDelayPanel::paint (juce::Graphics& g)
{
    const auto& pal = palette.get();
    g.fillAll (pal[3]);
    g.setColour (pal[3].darker (0.15f));
    g.strokePath (separator, juce::PathStrokeType (1.0f));
    g.setColour (pal[3].darker (0.095f));
    for (auto r : frameRects)
        g.fillRoundedRectangle (r.toFloat(), 4.0f);
}

void QvTessel_GrainDelayPanel::setupTooltips()
{
    for (int i = 0; i < numKnobs; ++i)
        knobs[i].getFxKnob().setTooltip (knobSpecs[i].help);
    for (int j = 0; j < numberBoxes.size(); ++j)
        numberBoxes[j]->getBox().setTooltip (boxSpecs[j].help);
    for (int i = 0; i < numToggles; ++i)
        toggles[i].setTooltip (toggleSpecs[i].help);
    clearButton.setTooltip (clearHelp);
}
