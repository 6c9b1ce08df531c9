/*
 * Runs two delays side by side, with a balance band under their common display. The constructor
 * creates the controls from static tables and registers the listeners; attachToParameters then
 * binds them and brings the display and the range selectors up to date. A Sync click repeats those
 * two updates. The display gets its values from readTimeState, which packs both delays into one
 * TimeDispState. For layout, calcLayout and calcBalanceBand only compute rectangles, and resized
 * applies them.
 */
#include "QvTessel_DualDelayPanel.h"
#include "ModePanelGeometry.h"

using namespace ModePanelGeometry;

namespace
{
    // Mix1 and Mix2 bind nothing and have no help text.
    const ModePanelControl knobTable[] = {
        { "Delay1", "simpl_timel", "Delay Time1  :  sets the delay time of delay1" },
        { "Delay2", "simpl_timer", "Delay Time2  :  sets the delay time of delay2" },
        { "FB1", "simpl_fb", "Feedback1  :  sets the feedback level for delay1" },
        { "FB2", "dual_fb", "Feedback2  :  sets the feedback level for delay2" },
        ModePanelRows::hp, ModePanelRows::lp,
        { "Mix1", nullptr, nullptr },
        { "Mix2", nullptr, nullptr },
    };

    // The rows must stay in ToggleIndex order; the assertion below compares counts and would not
    // notice two swapped rows.
    const ModePanelControl toggleTable[] = {
        { "Sync", "simpl_timel_sync", "Bpm Sync Delay1  :  turn on this, delay time of delay1 will be synced to host bpm" },
        { "Sync", "simpl_timer_sync", "Bpm Sync Delay2  :  turn on this, delay time of delay2 will be synced to host bpm" },
        ModePanelRows::inv,
    };

    static_assert (std::size (knobTable) == QvTessel_DualDelayPanel::numKnobs
                   && std::size (toggleTable) == QvTessel_DualDelayPanel::numToggles, "a row per control");

    // Delay 1 follows the SIMPLE range parameter; delay 2's range names none.
    const char* const rangeIds[2] = { "simpl_timerng", "dual_timerng" };

    const juce::String balanceId = "dual_bal";
    const char* const balanceHelp = "Balance  :  mix balance of delay1 and delay2";
}

QvTessel_DualDelayPanel::QvTessel_DualDelayPanel()
    : ModePanelBase (knobTable, toggleTable, { 1.0f, true })
{
    const auto& pal = palette.get();

    for (int i = 0; i < 2; ++i)
    {
        auto& range = rangeButtons[i];
        addAndMakeVisible (range);
        range.setSegmentTexts ("S", "M", "L");
        range.setCompactLayout();
    }
    for (int i = 0; i < 2; ++i)
    {
        // The Value shares the source behind the selector's hidden slider, so a range change
        // notifies this panel. referTo itself notifies registered listeners, which is why the
        // listener is added afterwards.
        rangeValues[i].referTo (rangeButtons[i].getHiddenSliderValue());
        rangeValues[i].addListener (this);
    }

    addAndMakeVisible (timeDisplay);

    // The time knobs on the panel fill; the feedback and filter knobs on their frames' fill.
    for (int i = 0; i < getNumKnobs(); ++i)
    {
        const bool timeKnob = i == delay1 || i == delay2;
        // This relies on the enum order: fb1 to lp are indices 2 to 5, which leaves out the time
        // knobs before them and Mix1 and Mix2 after them.
        const bool framed = i >= fb1 && i <= lp;
        setupKnob (i, framed ? pal[3].darker (0.095f) : pal[3], pal[timeKnob ? 24 : 25]);
    }
    for (int i : { delay1, delay2 })
        getKnob (i).getFxKnob().addListener (this);

    setupToggles (*this, inv);
    for (int i : { sync1, sync2 })
        getToggle (i).onClick = [this] { refreshTimeDisplay(); updateTimeRangeEnablement(); };

    setupCaptionsAndClearButton (*this);
    balance.setup (*this, *this, pal, "Balance", "balance", pal[24]);

    setOpaque (true);
    // The children exist by now, so the display can be filled with their unbound values until
    // attachToParameters refreshes it.
    refreshTimeDisplay();
    setupTooltips();
}

QvTessel_DualDelayPanel::~QvTessel_DualDelayPanel()
{
    for (auto& value : rangeValues)
    {
        // The listener is removed first because pointing the Value elsewhere would otherwise call
        // back into this panel during its destruction.
        value.removeListener (this);
        value.referTo (juce::Value());
    }
}

void QvTessel_DualDelayPanel::attachToParameters (juce::AudioProcessorValueTreeState& state)
{
    for (int i = 0; i < 2; ++i)
        rangeButtons[i].attachToParameter (state, rangeIds[i]);
    bindControls (state);
    balance.attach (state, balanceId);

    // Both updates come after the binding, since they read the toggles, knobs and ranges that the
    // parameters have just set.
    refreshTimeDisplay();
    updateTimeRangeEnablement();
}

// Each delay's sync flag fills two of the SIMPLE slots; the display reads fields 2-6 and 8.
TimeDispState QvTessel_DualDelayPanel::readTimeState() const
{
    // For example, with Sync 1 off, Sync 2 on and the second range at "M", pingPong and syncRight
    // are true, syncLeft and unlinked are false, and offset is 1.0, the second range's index.
    TimeDispState s;
    s.pingPong = isToggleOn (sync2);
    s.offset = (float) rangeButtons[1].getSelectedIndex();
    s.timeRight = knobValue (delay2);
    s.syncRight = isToggleOn (sync2);
    s.timeLeft = knobValue (delay1);
    s.syncLeft = isToggleOn (sync1);
    s.unlinked = isToggleOn (sync1);
    s.rangeIndex = rangeButtons[0].getSelectedIndex();
    return s;
}

void QvTessel_DualDelayPanel::updateTimeRangeEnablement()
{
    // The toggle index doubles as the selector index, so sync1 and sync2 must remain 0 and 1 in
    // the enum.
    for (int i : { sync1, sync2 })
        rangeButtons[i].setEnabled (! isToggleOn (i));
}

void QvTessel_DualDelayPanel::setupTooltips()
{
    setHelpTexts (ModePanelRows::clearHelp);
    balance.slider.setTooltip (balanceHelp);
}

void QvTessel_DualDelayPanel::calcLayout()
{
    const auto parts = beginLayout();
    const int h = getHeight(), W = parts.leftWidth;

    const auto l0 = layout.addDelayCaption (parts, h, 0.21f);

    // The two time knobs side by side; each delay's Sync over its range selector in the strip beside it.
    const int k = truncMul (W, 0.24f), g = truncMul (W, 0.125f);
    // m is the margin on each side that centres the knob pair: for W = 400, k = 96 and g = 50 it
    // is (400 - 192 - 50) / 2 = 79.
    const int m = truncMul (W - 2 * k - g, 0.5f);
    // Capping the caption height at h keeps the knob height from going negative on a very low
    // panel.
    const int H1 = truncMul (h - juce::jmin (h, l0.getHeight()), 0.48f);
    const int y0 = l0.getBottom() + truncMul (H1, 0.07f);
    layout.knobRects.add ({ m, y0, k, H1 });
    layout.knobRects.add ({ m + k + g, y0, k, H1 });

    // Each strip is centred in its margin: m = 80 and b = 16 give a square Sync of s = 48.
    const int b = truncMul (m, 0.22f), s = m - 2 * b;
    const int stripX[2] = { b, m + 2 * k + g + b };
    const int ys = y0 + s + truncMul (s, 0.25f);
    for (int i = 0; i < 2; ++i)
    {
        layout.toggleRects.add ({ stripX[i], y0, s, s });
        // The selector ends level with the knob: y0 = 40, H1 = 100 and s = 48 give ys = 100 and a
        // height of 40. If ys falls below the knob's bottom, the height becomes 0.
        rangeButtonRects[i] = { stripX[i], juce::jmin (y0 + H1, ys), s, juce::jmax (0, y0 + H1 - ys) };
    }

    layout.timeDisplay = { m, y0 + H1 + truncMul (H1, 0.07f), 2 * k + g, truncMul (H1, 0.438f) };

    const auto side = feedbackSide (parts, h, l0, H1);
    layout.addFeedbackSide (side, truncMul (side.fb.getWidth(), 0.15f));
    // Inv is added after both Syncs because resized looks for it at entry 2.
    layout.toggleRects.add (layout.inv);

    // This has to come after layout.timeDisplay is set, as the band is measured from it.
    calcBalanceBand();
}

// The band under the display: "Balance", the slider, then the two slots at its right end. A panel too low
// for the band gives it no height rather than a negative one.
void QvTessel_DualDelayPanel::calcBalanceBand()
{
    const int h = getHeight();
    const auto& T = layout.timeDisplay;
    const int t = T.getBottom() + 1;
    const int top = h <= t ? h - 1 : t;
    // With h = 300 and t = 260 the band is 39 pixels high. With h = 250 it is 0, and the heights
    // derived from it are 0 too.
    const int Ha = juce::jmax (0, (h - 1) - t);
    const int v = truncMul (Ha, 0.185f);
    const int hb = Ha - 2 * v;

    const int e = truncMul (T.getWidth(), 0.1f);
    const int xb = T.getX() - e, wb = T.getWidth() + 2 * e;
    // The slider and its slots share about 80 percent of the band, and the label gets the rest.
    const int w80 = juce::jmin (wb, truncMul (wb, 0.8f));
    const int yb = top + v - juce::jmax (1, truncMul (hb, 0.05f));
    const int lv = truncMul (hb, 0.18f), lh = hb - 2 * lv;
    balanceLabelRect = { xb, yb + lv, wb - w80, lh };

    const int p = juce::jmin (w80, truncMul (w80, 0.05f));
    // Limiting the slots' width to w80 - p keeps the slider's width from going below zero.
    const int mw = juce::jmin (w80 - p, truncMul (lh, 2.5f));
    balanceSliderRect = { xb + wb - w80 + p, yb, w80 - p - mw, hb };

    const int x1 = balanceSliderRect.getRight();
    const int g3 = truncMul (mw, 0.1f);
    // o centres the two square slots: lh = 24 gives mw = 60, g3 = 6 and o = 3, so they start at x1
    // + 3 and x1 + 33.
    const int o = truncMul (mw - 2 * lh - g3, 0.5f);
    balanceModKnobRects[0] = { x1 + o, yb + lv, lh, lh };
    balanceModKnobRects[1] = { x1 + o + lh + g3, yb + lv, lh, lh };
}

void QvTessel_DualDelayPanel::resized()
{
    calcLayout();
    for (int i = 0; i < 2; ++i)
        rangeButtons[i].setBounds (rangeButtonRects[i]);
    // At most six knob entries: Mix1 and Mix2 never get bounds.
    placeSharedChildren();
    // RectangleList does not store empty rectangles, so there may be fewer entries than toggles;
    // the smaller count bounds the loop.
    for (int i = 0; i < juce::jmin (getNumToggles(), layout.toggleRects.getNumRectangles()); ++i)
        getToggle (i).setBounds (layout.toggleRects.getRectangle (i));
    balance.label.setBounds (balanceLabelRect);
    balance.slider.setBounds (balanceSliderRect);
    for (int i = 0; i < 2; ++i)
        balance.slots[i].setBounds (balanceModKnobRects[i]);
    // When empty entries have moved the list up, Inv gets the third entry or nothing.
    getToggle (inv).setBounds (entryOrEmpty (layout.toggleRects, 2));
}
