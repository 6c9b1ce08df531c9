#include "QvTessel_SimpleDelayPanel.h"
#include "ui/controls/ParamBinding.h"

using ModePanelParts::entryOrEmpty;
using ModePanelParts::truncMul;

namespace
{
    struct KnobSpec
    {
        const char* name;
        const char* paramId;
        bool feedbackRow;   // knob colour entry 3 darker, slot rings entry 25
        int modColourEntry;
        bool listened;      // shown on the time display
        const char* help;
    };

    const KnobSpec knobSpecs[QvTessel_SimpleDelayPanel::numKnobs] = {
        { "TimeL", "simpl_timel", false, 24, true,
          "Delay Time Left: Controls the delay time. By unlinking the left/right time, you can set them independently" },
        { "Offset", "simpl_offst", false, 24, true,
          "Offset: Sets the delay time offset between left and right.Left/right unlinked is not available" },
        { "FB", "simpl_fb", true, 25, false, "Feedback: Sets the feedback level" },
        { "XFB", "simpl_xfb", true, 25, false, "Cross Feedback: Sets the cross feedback level" },
        { "HP", "simpl_hp", true, 25, false, "HP: Sets the cutoff freq of highpass filter" },
        { "LP", "simpl_lp", true, 25, false, "LP: Sets the cutoff freq of lowpass filter" },
        { "TimeR", "simpl_timer", false, 25, true,
          "Delay Time Right: Controls the right delay time. Unlinking the left/right time, this becomes available." },
    };

    struct ToggleSpec
    {
        const char* text;
        const char* paramId;
        const char* help;
    };

    const ToggleSpec toggleSpecs[QvTessel_SimpleDelayPanel::numToggles] = {
        { "Sync", "simpl_timel_sync", "Bpm Sync Left: Delay time will be synced to the host bpm speed" },
        { "PingPong", "simpl_pingpong", "PingPong: Delay is set to pingpong mode" },
        { "Sync", "simpl_timer_sync", "Bpm Sync Right: Delay time will be synced to the host bpm speed" },
        { "Unlink", "simpl_unlink", "Left/Right Unilink: Unlinks left/right delay time" },
        { "Inv", "simpl_fbinv", "FB Pol Invert: Inverts feedback signal polarity" },
    };

    const char* const sectionTexts[2] = { "DELAY TIME", "FEEDBACK" };
}

const char* QvTessel_SimpleDelayPanel::knobParamId (int knob) noexcept     { return knobSpecs[knob].paramId; }
const char* QvTessel_SimpleDelayPanel::toggleParamId (int toggle) noexcept { return toggleSpecs[toggle].paramId; }

QvTessel_SimpleDelayPanel::QvTessel_SimpleDelayPanel()
{
    const auto& p = palette.get();

    addAndMakeVisible (rangeButton);
    rangeValue.referTo (rangeButton.getHiddenSliderValue());
    rangeValue.addListener (this);

    addAndMakeVisible (timeDisplay);

    for (int i = 0; i < numKnobs; ++i)
    {
        const auto& spec = knobSpecs[i];
        ModePanelParts::setupKnob (*this, knobs[i], p, spec.name,
                                   spec.feedbackRow ? p[3].darker (0.095f) : p[3], p[spec.modColourEntry]);
        if (spec.listened)
            knobs[i].getFxKnob().addListener (this);
    }

    for (int i = 0; i < numToggles; ++i)
        ModePanelParts::setupToggle (*this, toggles[i], svgButtonLook.get(), p, toggleSpecs[i].text);

    toggles[syncLeftToggle].onClick = [this] { refreshTimeDisplay(); updateTimeRangeEnablement(); };
    toggles[pingPongToggle].onClick = [this] { refreshTimeDisplay(); };
    toggles[syncRightToggle].onClick = [this] { refreshTimeDisplay(); updateTimeRangeEnablement(); };
    toggles[unlinkToggle].onClick = [this] { updateLinkVisibility(); updateTimeRangeEnablement(); };
    ModePanelParts::setupInvToggle (toggles[invToggle], fbInvButtonLook.get(), p);

    ModePanelParts::setupIconLabel (*this, iconLabel, iconLabelLook.get(), p, "Tape");
    for (int i = 0; i < 2; ++i)
        ModePanelParts::setupSectionLabel (*this, sectionLabels[i], sectionLabelLook.get(), p, sectionTexts[i]);
    ModePanelParts::setupClearButton (*this, clearButton, clearButtonLook.get(), p);

    setOpaque (true);
    updateLinkVisibility();
    setupTooltips();
}

QvTessel_SimpleDelayPanel::~QvTessel_SimpleDelayPanel()
{
    buttonAttachments.clear();
    rangeValue.removeListener (this);
    rangeValue.referTo (juce::Value());

    clearButton.setLookAndFeel (nullptr);
    for (auto& label : sectionLabels)
        label.setLookAndFeel (nullptr);
    for (auto& toggle : toggles)
        toggle.setLookAndFeel (nullptr);
    iconLabel.setLookAndFeel (nullptr);
}

void QvTessel_SimpleDelayPanel::attachToParameters (juce::AudioProcessorValueTreeState& state)
{
    rangeButton.attachToParameter (state, "simpl_timerng");
    for (int i = 0; i < numKnobs; ++i)
        knobs[i].attachToParameter (state, knobSpecs[i].paramId);
    for (int i = 0; i < numToggles; ++i)
        if (auto attachment = attachButton (state, toggleSpecs[i].paramId, toggles[i]))
            buttonAttachments.add (attachment.release());

    refreshTimeDisplay();
    updateTimeRangeEnablement();
}

float QvTessel_SimpleDelayPanel::knobValue (int knob) const
{
    return (float) knobs[knob].getFxKnob().getValue();
}

TimeDispState QvTessel_SimpleDelayPanel::readTimeState() const
{
    TimeDispState s;
    s.pingPong = toggles[pingPongToggle].getToggleState();
    s.offset = knobValue (offsetKnob);
    s.timeRight = knobValue (timeRKnob);
    s.syncRight = toggles[syncRightToggle].getToggleState();
    s.timeLeft = knobValue (timeLKnob);
    s.syncLeft = toggles[syncLeftToggle].getToggleState();
    s.unlinked = toggles[unlinkToggle].getToggleState();
    s.rangeIndex = rangeButton.getSelectedIndex();
    return s;
}

void QvTessel_SimpleDelayPanel::refreshTimeDisplay()
{
    timeDisplay.triggerAsyncUpdate();
}

void QvTessel_SimpleDelayPanel::updateLinkVisibility()
{
    const bool unlinked = toggles[unlinkToggle].getToggleState();
    toggles[pingPongToggle].setVisible (! unlinked);
    knobs[offsetKnob].setVisible (! unlinked);
    toggles[syncRightToggle].setVisible (unlinked);
    knobs[timeRKnob].setVisible (unlinked);
    refreshTimeDisplay();
}

void QvTessel_SimpleDelayPanel::updateTimeRangeEnablement()
{
    const bool left = toggles[syncLeftToggle].getToggleState();
    const bool right = toggles[syncRightToggle].getToggleState();
    const bool unlinked = toggles[unlinkToggle].getToggleState();
    rangeButton.setEnabled (unlinked ? ! (left && right) : ! left);
}

void QvTessel_SimpleDelayPanel::setupTooltips()
{
    for (int i = 0; i < numKnobs; ++i)
        knobs[i].getFxKnob().setTooltip (knobSpecs[i].help);
    for (int i = 0; i < numToggles; ++i)
        toggles[i].setTooltip (toggleSpecs[i].help);
    clearButton.setTooltip ("Delay Buffer Clear: Clears delay buffer");
}

void QvTessel_SimpleDelayPanel::sliderValueChanged (juce::Slider*)
{
    refreshTimeDisplay();
}

void QvTessel_SimpleDelayPanel::valueChanged (juce::Value&)
{
    refreshTimeDisplay();
}

void QvTessel_SimpleDelayPanel::calcLayout()
{
    const int W = getWidth(), H = getHeight();
    localArea = { 0, 0, W, H };
    localAreaF = localArea.toFloat();
    knobRects.clear();
    toggleRects.clear();
    labelRects.clear();
    frameRects.clear();
    separator.clear();

    // Left part: delay times; right part: feedback.
    const int RW = juce::jmin (W, truncMul (W, 0.43f));
    const int LW = W - RW;
    separator.addLineSegment ({ (float) LW, (float) truncMul (H, 0.05f), (float) LW, (float) truncMul (H, 0.95f) }, 1.0f);

    const int m = truncMul (LW, 0.21f);
    labelRects.add ({ m, truncMul (H, 0.04f), juce::jmax (0, LW - 2 * m), truncMul (H, 0.073f) });
    const auto caption = entryOrEmpty (labelRects, 0);
    const int Lh = caption.getHeight(), Ly = caption.getY();

    // Left knobs: TimeL, then Offset (whose place TimeR shares).
    const int gap = truncMul (LW, 0.15f);
    const int kw = truncMul (LW, 0.24f);
    const int kh = truncMul (truncMul (H - juce::jmin (H, Lh), 0.48f), 0.83f);
    const int kx = truncMul (LW - 2 * kw - gap, 0.5f);
    const int ky = Ly + Lh + truncMul (kh, 0.07f);
    knobRects.add ({ kx, ky, kw, kh });
    knobRects.add ({ kx + kw + gap, ky, kw, kh });
    const int R1 = entryOrEmpty (knobRects, 1).getRight();

    timeDisplayRect = { kx, ky + kh + truncMul (kh, 0.07f), R1 - kx, truncMul (kh, 0.6f) };

    const int g = truncMul (timeDisplayRect.getHeight(), 0.33f);
    const int top = timeDisplayRect.getBottom() + g, bottom = H - g;
    rangeButtonRect = { kx, juce::jmin (top, bottom), timeDisplayRect.getWidth(), juce::jmax (0, bottom - top) };

    const int side = rangeButtonRect.getHeight();
    spareSquare = { rangeButtonRect.getX() - truncMul (rangeButtonRect.getWidth(), 0.03f) - side,
                    rangeButtonRect.getY(), side, side };

    // Toggles in the strips left and right of the knob pair: Sync over PingPong, Sync over Unlink.
    const int s0 = kx;
    const int inset = truncMul (s0, 0.21f);
    const int s = juce::jmax (0, s0 - 2 * inset);
    const int gt = truncMul (s, 0.26f);
    const int ty = ky + truncMul (kh - 2 * s - gt, 0.5f);
    toggleRects.add ({ inset, ty, s, s });
    toggleRects.add ({ inset, ty + s + gt, s, s });
    toggleRects.add ({ R1 + inset, ty, s, s });
    toggleRects.add ({ R1 + inset, ty + s + gt, s, s });

    const int m2 = truncMul (RW, 0.275f);
    labelRects.add ({ LW + m2, Ly, juce::jmax (0, RW - 2 * m2), Lh });

    // Right knobs: FB, XFB over HP, LP.
    const int Hb = H - juce::jmin (H, truncMul (H, 0.15f));
    const int fkh = truncMul (Hb, 0.46f);
    const int vgap = truncMul (Hb, 0.035f);
    const int fgap = truncMul (RW, 0.14f);
    const int fkw = truncMul (RW, 0.28f);
    const int fx = LW + truncMul (RW - 2 * fkw - fgap, 0.5f);
    knobRects.add ({ fx, ky, fkw, fkh });
    knobRects.add ({ fx + fkw + fgap, ky, fkw, fkh });
    knobRects.add ({ fx, ky + fkh + vgap, fkw, fkh });
    knobRects.add ({ fx + fkw + fgap, ky + fkh + vgap, fkw, fkh });

    const auto fbRect = entryOrEmpty (knobRects, 2), xfbRect = entryOrEmpty (knobRects, 3);
    const auto hpRect = entryOrEmpty (knobRects, 4);
    const int fm = truncMul (fkw, 0.15f);
    const int frameX = fx - fm, frameW = xfbRect.getRight() + fm - frameX;
    frameRects.add ({ frameX, fbRect.getY(), frameW, fbRect.getHeight() });
    frameRects.add ({ frameX, hpRect.getY(), frameW, fbRect.getHeight() });

    const auto caption2 = entryOrEmpty (labelRects, 1);
    clearButtonRect = { caption2.getRight() + 2, Ly, truncMul (Lh, 1.1f), Lh };

    // Inv sits low in the gap between FB and XFB.
    invRect = { fbRect.getRight(), ky, xfbRect.getX() - fbRect.getRight(), fkh };
    invRect.removeFromTop (truncMul (invRect.getHeight(), 0.72f));
    invRect.removeFromBottom (truncMul (invRect.getHeight(), 0.25f));
    invRect = invRect.reduced (truncMul (invRect.getWidth(), 0.1f), 0);
    toggleRects.add (invRect);

    // The feedback knobs sit a little lower and shorter inside their frames.
    juce::Array<juce::Rectangle<int>> entries;
    for (auto& r : knobRects)
        entries.add (r);
    for (int i = 2; i < juce::jmin (6, entries.size()); ++i)
    {
        auto& r = entries.getReference (i);
        r = r.withY (r.getY() + truncMul (fkh, 0.05f)).withHeight (truncMul (fkh, 0.8f));
    }
    knobRects.clear();
    for (auto& r : entries)
        knobRects.addWithoutMerging (r);
}

void QvTessel_SimpleDelayPanel::resized()
{
    calcLayout();
    rangeButton.setBounds (rangeButtonRect);
    timeDisplay.setBounds (timeDisplayRect);

    // TimeL, Offset, FB, XFB, HP, LP take the entries in order; TimeR shares Offset's.
    const int placed = juce::jmin ((int) timeRKnob, knobRects.getNumRectangles());
    for (int i = 0; i < placed; ++i)
        knobs[i].setBounds (knobRects.getRectangle (i));
    if (knobRects.getNumRectangles() > 1)
        knobs[timeRKnob].setBounds (knobRects.getRectangle (1));

    for (int i = 0; i < juce::jmin ((int) numToggles, toggleRects.getNumRectangles()); ++i)
        toggles[i].setBounds (toggleRects.getRectangle (i));
    for (int i = 0; i < juce::jmin (2, labelRects.getNumRectangles()); ++i)
        sectionLabels[i].setBounds (labelRects.getRectangle (i));
    clearButton.setBounds (clearButtonRect);
}

void QvTessel_SimpleDelayPanel::paint (juce::Graphics& g)
{
    const auto fill = palette.get()[3];
    g.fillAll (fill);

    g.setColour (fill.darker (0.15f));
    g.strokePath (separator, juce::PathStrokeType (0.5f));

    g.setColour (fill.darker (0.3f));
    for (auto& r : toggleRects)
        g.drawRoundedRectangle (r.toFloat(), 4.0f, 1.0f);

    g.setColour (fill.darker (0.095f));
    for (auto& r : frameRects)
        g.fillRoundedRectangle (r.toFloat(), 4.0f);
}
