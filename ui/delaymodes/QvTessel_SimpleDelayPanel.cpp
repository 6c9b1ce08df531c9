/*
 * Runs the controls of a delay mode whose left and right times are either linked, with an offset
 * between them, or set separately. Toggle clicks drive the panel's state: they refresh the time
 * display, swap the controls that belong to one link state, and enable or disable the range
 * selector. readTimeState collects the values for the display. calcLayout fills ordered rectangle
 * lists, and resized gives them to the children by index, so the order of the add calls has to
 * follow the order of the tables.
 */
#include "QvTessel_SimpleDelayPanel.h"

using ModePanelParts::entryOrEmpty;
using ModePanelParts::truncMul;

namespace
{
    const ModePanelControl knobTable[] = {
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

    // Per-knob styling that the shared control table has no room for; row i belongs to row i of
    // knobTable.
    struct KnobLook
    {
        bool feedbackRow;   // knob colour entry 3 darker
        int modColourEntry;
        bool listened;      // shown on the time display
    };

    const KnobLook knobLooks[] = {
        { false, 24, true }, { false, 24, true }, { true, 25, false }, { true, 25, false },
        { true, 25, false }, { true, 25, false }, { false, 25, true },
    };

    const ModePanelControl toggleTable[] = {
        { "Sync", "simpl_timel_sync", "Bpm Sync Left: Delay time will be synced to the host bpm speed" },
        { "PingPong", "simpl_pingpong", "PingPong: Delay is set to pingpong mode" },
        { "Sync", "simpl_timer_sync", "Bpm Sync Right: Delay time will be synced to the host bpm speed" },
        { "Unlink", "simpl_unlink", "Left/Right Unlink: Unlinks left/right delay time" },
        { "Inv", "simpl_fbinv", "FB Pol Invert: Inverts feedback signal polarity" },
    };

    // The array sizes come from the rows, so a forgotten row would otherwise compile and be read
    // past its end in the constructor loop or the ID lookups.
    static_assert (std::size (knobTable) == QvTessel_SimpleDelayPanel::numKnobs && std::size (knobLooks) == std::size (knobTable)
                   && std::size (toggleTable) == QvTessel_SimpleDelayPanel::numToggles, "a row per control");
}

// The index is not checked, so it must lie in 0 to numKnobs - 1. The returned text is a string
// literal and stays valid for the whole run.
const char* QvTessel_SimpleDelayPanel::knobParamId (int knob) noexcept     { return knobTable[knob].id; }
const char* QvTessel_SimpleDelayPanel::toggleParamId (int toggle) noexcept { return toggleTable[toggle].id; }

QvTessel_SimpleDelayPanel::QvTessel_SimpleDelayPanel (DelayTempoSource delayTempo)
    : ModePanelBase (knobTable, toggleTable, { 0.5f, true }),
      timeDisplay (this, std::move (delayTempo))
{
    const auto& p = palette.get();

    addAndMakeVisible (rangeButton);
    // referTo makes rangeValue share the selector's value source, so the panel hears of range
    // changes. The listener is added afterwards, because switching the source would notify
    // listeners already registered.
    rangeValue.referTo (rangeButton.getHiddenSliderValue());
    rangeValue.addListener (this);

    addAndMakeVisible (timeDisplay);

    for (int i = 0; i < getNumKnobs(); ++i)
    {
        const auto& look = knobLooks[i];
        setupKnob (i, look.feedbackRow ? p[3].darker (0.095f) : p[3], p[look.modColourEntry]);
        if (look.listened)
            getKnob (i).getFxKnob().addListener (this);
    }

    setupToggles (*this, invToggle);
    // Sync affects both the display and whether the range can be chosen, while PingPong affects
    // the display alone. The Unlink handler needs no refresh of its own, since
    // updateLinkVisibility ends with one.
    getToggle (syncLeftToggle).onClick = [this] { refreshTimeDisplay(); updateTimeRangeEnablement(); };
    getToggle (pingPongToggle).onClick = [this] { refreshTimeDisplay(); };
    getToggle (syncRightToggle).onClick = [this] { refreshTimeDisplay(); updateTimeRangeEnablement(); };
    getToggle (unlinkToggle).onClick = [this] { updateLinkVisibility(); updateTimeRangeEnablement(); };

    setupCaptionsAndClearButton (*this);

    setOpaque (true);
    updateLinkVisibility();
    setupTooltips();
}

QvTessel_SimpleDelayPanel::~QvTessel_SimpleDelayPanel()
{
    // The listener goes first, so that pointing rangeValue at a fresh source can't call back into
    // a panel being destroyed.
    rangeValue.removeListener (this);
    rangeValue.referTo (juce::Value());
}

void QvTessel_SimpleDelayPanel::attachToParameters (juce::AudioProcessorValueTreeState& state)
{
    rangeButton.attachToParameter (state, "simpl_timerng");
    bindControls (state);

    // Both calls read control states, so they follow the binding, which can change those states.
    refreshTimeDisplay();
    updateTimeRangeEnablement();
}

// Values of hidden controls are included too: TimeR and the right Sync are reported even while
// linked, and the unlinked flag tells the display which case it has.
TimeDispState QvTessel_SimpleDelayPanel::readTimeState() const
{
    TimeDispState s;
    s.pingPong = isToggleOn (pingPongToggle);
    s.offset = knobValue (offsetKnob);
    s.timeRight = knobValue (timeRKnob);
    s.syncRight = isToggleOn (syncRightToggle);
    s.timeLeft = knobValue (timeLKnob);
    s.syncLeft = isToggleOn (syncLeftToggle);
    s.unlinked = isToggleOn (unlinkToggle);
    s.rangeIndex = rangeButton.getSelectedIndex();
    return s;
}

// Shows one of two pairs: PingPong and Offset while linked, the right Sync and TimeR while
// unlinked. Offset and TimeR occupy the same rectangle, so they must never be visible together.
void QvTessel_SimpleDelayPanel::updateLinkVisibility()
{
    const bool unlinked = isToggleOn (unlinkToggle);
    getToggle (pingPongToggle).setVisible (! unlinked);
    getKnob (offsetKnob).setVisible (! unlinked);
    getToggle (syncRightToggle).setVisible (unlinked);
    getKnob (timeRKnob).setVisible (unlinked);
    refreshTimeDisplay();
}

void QvTessel_SimpleDelayPanel::updateTimeRangeEnablement()
{
    const bool left = isToggleOn (syncLeftToggle);
    const bool right = isToggleOn (syncRightToggle);
    const bool unlinked = isToggleOn (unlinkToggle);
    // The range stays selectable as long as a time in use is not synced. With left Sync on and
    // right Sync off, it is disabled while linked, where only the left side counts, but enabled
    // once unlinked.
    rangeButton.setEnabled (unlinked ? ! (left && right) : ! left);
}

void QvTessel_SimpleDelayPanel::setupTooltips()
{
    setHelpTexts ("Delay Buffer Clear: Clears delay buffer");
}

void QvTessel_SimpleDelayPanel::calcLayout()
{
    // Left part: delay times; right part: feedback.
    const auto parts = beginLayout();
    const int H = getHeight(), LW = parts.leftWidth, RW = parts.rightWidth;

    layout.addDelayCaption (parts, H, 0.21f);
    const auto caption = entryOrEmpty (layout.labelRects, 0);
    const int Lh = caption.getHeight(), Ly = caption.getY();

    // Left knobs: TimeL, then Offset (whose place TimeR shares).
    const int gap = truncMul (LW, 0.15f);
    // The pair is centred: LW = 410 gives gap = 61, kw = 98 and kx = 76, so Offset starts at 235
    // and ends at R1 = 333.
    const int kw = truncMul (LW, 0.24f);
    const int kh = truncMul (truncMul (H - juce::jmin (H, Lh), 0.48f), 0.83f);
    const int kx = truncMul (LW - 2 * kw - gap, 0.5f);
    const int ky = Ly + Lh + truncMul (kh, 0.07f);
    layout.knobRects.add ({ kx, ky, kw, kh });
    layout.knobRects.add ({ kx + kw + gap, ky, kw, kh });
    const int R1 = entryOrEmpty (layout.knobRects, 1).getRight();

    layout.timeDisplay = { kx, ky + kh + truncMul (kh, 0.07f), R1 - kx, truncMul (kh, 0.6f) };

    // The range selector fills the space down to the panel's bottom with the same gap g above and
    // below; when there is no room its height becomes 0 instead of negative.
    const int g = truncMul (layout.timeDisplay.getHeight(), 0.33f);
    const int top = layout.timeDisplay.getBottom() + g, bottom = H - g;
    rangeButtonRect = { kx, juce::jmin (top, bottom), layout.timeDisplay.getWidth(), juce::jmax (0, bottom - top) };

    const int side = rangeButtonRect.getHeight();
    spareSquare = { rangeButtonRect.getX() - truncMul (rangeButtonRect.getWidth(), 0.03f) - side,
                    rangeButtonRect.getY(), side, side };

    // Toggles in the strips left and right of the knob pair: Sync over PingPong, Sync over Unlink.
    const int s0 = kx;
    // The strip left of the knobs is kx wide: 76 gives inset = 15, s = 46 and gt = 11. The right
    // pair uses the same inset from R1, so with R1 = 333 it starts at 348.
    const int inset = truncMul (s0, 0.21f);
    const int s = juce::jmax (0, s0 - 2 * inset);
    const int gt = truncMul (s, 0.26f);
    // Centres both squares and their gap on the knob height: kh = 110 leaves 110 - 92 - 11 = 7, so
    // they start 3 pixels below the knob's top.
    const int ty = ky + truncMul (kh - 2 * s - gt, 0.5f);
    layout.toggleRects.add ({ inset, ty, s, s });
    layout.toggleRects.add ({ inset, ty + s + gt, s, s });
    layout.toggleRects.add ({ R1 + inset, ty, s, s });
    layout.toggleRects.add ({ R1 + inset, ty + s + gt, s, s });

    const int m2 = truncMul (RW, 0.275f);
    layout.labelRects.add ({ LW + m2, Ly, juce::jmax (0, RW - 2 * m2), Lh });

    // Right knobs: FB, XFB over HP, LP.
    const int Hb = H - juce::jmin (H, truncMul (H, 0.15f));
    const int fkh = truncMul (Hb, 0.46f);
    const int vgap = truncMul (Hb, 0.035f);
    const int fgap = truncMul (RW, 0.14f);
    const int fkw = truncMul (RW, 0.28f);
    const int fx = LW + truncMul (RW - 2 * fkw - fgap, 0.5f);
    layout.knobRects.add ({ fx, ky, fkw, fkh });
    layout.knobRects.add ({ fx + fkw + fgap, ky, fkw, fkh });
    layout.knobRects.add ({ fx, ky + fkh + vgap, fkw, fkh });
    layout.knobRects.add ({ fx + fkw + fgap, ky + fkh + vgap, fkw, fkh });

    const auto fbRect = entryOrEmpty (layout.knobRects, 2), xfbRect = entryOrEmpty (layout.knobRects, 3);
    const auto hpRect = entryOrEmpty (layout.knobRects, 4);
    const int fm = truncMul (fkw, 0.15f);
    const int frameX = fx - fm, frameW = xfbRect.getRight() + fm - frameX;
    // The frames take the full knob height, so they are computed before the feedback knobs are
    // shortened further down.
    layout.frameRects.add ({ frameX, fbRect.getY(), frameW, fbRect.getHeight() });
    layout.frameRects.add ({ frameX, hpRect.getY(), frameW, fbRect.getHeight() });

    const auto caption2 = entryOrEmpty (layout.labelRects, 1);
    layout.clearButton = { caption2.getRight() + 2, Ly, truncMul (Lh, 1.1f), Lh };

    // Inv sits low in the gap between FB and XFB.
    layout.inv = { fbRect.getRight(), ky, xfbRect.getX() - fbRect.getRight(), fkh };
    // The second cut is a share of what the first one leaves: of 117, 84 go from the top, then 8
    // of the remaining 33 from the bottom, so Inv is 25 high.
    layout.inv.removeFromTop (truncMul (layout.inv.getHeight(), 0.72f));
    layout.inv.removeFromBottom (truncMul (layout.inv.getHeight(), 0.25f));
    layout.inv = layout.inv.reduced (truncMul (layout.inv.getWidth(), 0.1f), 0);
    layout.toggleRects.add (layout.inv);

    // The feedback knobs sit a little lower and shorter inside their frames.
    juce::Array<juce::Rectangle<int>> entries;
    // RectangleList gives only read access to its entries, so they are copied out, changed and put
    // back.
    for (auto& r : layout.knobRects)
        entries.add (r);
    // Entries 2 to 5 are FB, XFB, HP and LP. With fkh = 117 each moves down by 5 and becomes 93
    // high, which leaves 19 free at the bottom of its frame.
    for (int i = 2; i < juce::jmin (6, entries.size()); ++i)
    {
        auto& r = entries.getReference (i);
        r = r.withY (r.getY() + truncMul (fkh, 0.05f)).withHeight (truncMul (fkh, 0.8f));
    }
    // addWithoutMerging puts each entry back as it is; add would clip or replace entries that
    // overlap, and later knobs would then get the wrong rectangle.
    layout.knobRects.clear();
    for (auto& r : entries)
        layout.knobRects.addWithoutMerging (r);
}

void QvTessel_SimpleDelayPanel::resized()
{
    calcLayout();
    rangeButton.setBounds (rangeButtonRect);
    // TimeL, Offset, FB, XFB, HP, LP take the (at most six) entries in order; TimeR shares Offset's.
    placeSharedChildren();
    // TimeR is the last knob and has no entry of its own, so it is placed separately, and only if
    // Offset's entry exists.
    if (layout.knobRects.getNumRectangles() > 1)
        getKnob (timeRKnob).setBounds (layout.knobRects.getRectangle (1));

    for (int i = 0; i < juce::jmin (getNumToggles(), layout.toggleRects.getNumRectangles()); ++i)
        getToggle (i).setBounds (layout.toggleRects.getRectangle (i));
}
