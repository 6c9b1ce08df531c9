#include "QvTessel_SimpleDelayPanel.h"

using ModePanelParts::entryOrEmpty;
using ModePanelParts::truncMul;

namespace
{
    const ModePanelControl knobTable[QvTessel_SimpleDelayPanel::numKnobs] = {
        { "TimeL", "simpl_timel",
          "Delay Time Left: Controls the delay time. By unlinking the left/right time, you can set them independently" },
        { "Offset", "simpl_offst",
          "Offset: Sets the delay time offset between left and right. Left/right unlinked is not available" },
        { "FB", "simpl_fb", "Feedback: Sets the feedback level" },
        { "XFB", "simpl_xfb", "Cross Feedback: Sets the cross feedback level" },
        { "HP", "simpl_hp", "HP: Sets the cutoff freq of highpass filter" },
        { "LP", "simpl_lp", "LP: Sets the cutoff freq of lowpass filter" },
        { "TimeR", "simpl_timer",
          "Delay Time Right: Controls the right delay time. Unlinking the left/right time, this becomes available." },
    };

    struct KnobLook
    {
        bool feedbackRow;   // knob colour entry 3 darker
        int modColourEntry;
        bool listened;      // shown on the time display
    };

    const KnobLook knobLooks[QvTessel_SimpleDelayPanel::numKnobs] = {
        { false, 24, true }, { false, 24, true }, { true, 25, false }, { true, 25, false },
        { true, 25, false }, { true, 25, false }, { false, 25, true },
    };

    const ModePanelControl toggleTable[QvTessel_SimpleDelayPanel::numToggles] = {
        { "Sync", "simpl_timel_sync", "Bpm Sync Left: Delay time will be synced to the host bpm speed" },
        { "PingPong", "simpl_pingpong", "PingPong: Delay is set to pingpong mode" },
        { "Sync", "simpl_timer_sync", "Bpm Sync Right: Delay time will be synced to the host bpm speed" },
        { "Unlink", "simpl_unlink", "Left/Right Unlink: Unlinks left/right delay time" },
        { "Inv", "simpl_fbinv", "FB Pol Invert: Inverts feedback signal polarity" },
    };
}

const char* QvTessel_SimpleDelayPanel::knobParamId (int knob) noexcept     { return knobTable[knob].id; }
const char* QvTessel_SimpleDelayPanel::toggleParamId (int toggle) noexcept { return toggleTable[toggle].id; }

QvTessel_SimpleDelayPanel::QvTessel_SimpleDelayPanel()
    : ModePanelBase (numKnobs, numToggles, { 0.5f, true })
{
    const auto& p = palette.get();

    addAndMakeVisible (rangeButton);
    rangeValue.referTo (rangeButton.getHiddenSliderValue());
    rangeValue.addListener (this);

    addAndMakeVisible (timeDisplay);

    for (int i = 0; i < numKnobs; ++i)
    {
        const auto& look = knobLooks[i];
        ModePanelParts::setupKnob (*this, knobs[i], p, knobTable[i].name,
                                   look.feedbackRow ? p[3].darker (0.095f) : p[3], p[look.modColourEntry]);
        if (look.listened)
            knobs[i].getFxKnob().addListener (this);
    }

    for (int i = 0; i < numToggles; ++i)
        ModePanelParts::setupToggle (*this, toggles[i], svgButtonLook.get(), p, toggleTable[i].name);

    toggles[syncLeftToggle].onClick = [this] { refreshTimeDisplay(); updateTimeRangeEnablement(); };
    toggles[pingPongToggle].onClick = [this] { refreshTimeDisplay(); };
    toggles[syncRightToggle].onClick = [this] { refreshTimeDisplay(); updateTimeRangeEnablement(); };
    toggles[unlinkToggle].onClick = [this] { updateLinkVisibility(); updateTimeRangeEnablement(); };
    ModePanelParts::setupInvToggle (toggles[invToggle], fbInvButtonLook.get(), p);

    setupCaptionsAndClearButton (*this);

    setOpaque (true);
    updateLinkVisibility();
    setupTooltips();
}

QvTessel_SimpleDelayPanel::~QvTessel_SimpleDelayPanel()
{
    rangeValue.removeListener (this);
    rangeValue.referTo (juce::Value());
}

void QvTessel_SimpleDelayPanel::attachToParameters (juce::AudioProcessorValueTreeState& state)
{
    rangeButton.attachToParameter (state, "simpl_timerng");
    bindControls (state, knobTable, toggleTable);

    refreshTimeDisplay();
    updateTimeRangeEnablement();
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
    setHelpTexts (knobTable, toggleTable, "Delay Buffer Clear: Clears delay buffer");
}

void QvTessel_SimpleDelayPanel::calcLayout()
{
    // Left part: delay times; right part: feedback.
    const auto parts = beginLayout();
    const int H = getHeight(), LW = parts.leftWidth, RW = parts.rightWidth;

    addDelayCaption (parts, 0.21f);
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
    // TimeL, Offset, FB, XFB, HP, LP take the (at most six) entries in order; TimeR shares Offset's.
    placeSharedChildren();
    if (knobRects.getNumRectangles() > 1)
        knobs[timeRKnob].setBounds (knobRects.getRectangle (1));

    for (int i = 0; i < juce::jmin ((int) numToggles, toggleRects.getNumRectangles()); ++i)
        toggles[i].setBounds (toggleRects.getRectangle (i));
}
