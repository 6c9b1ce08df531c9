/*
 * Builds, binds and lays out the controls of one delay mode from two static tables whose rows
 * follow the panel's enums. The constructor creates the controls, attachToParameters later ties
 * them to the parameter state, and both refresh the time display near their end. readTimeState
 * packs the current knob and toggle values into one struct for that display. On a resize,
 * calcLayout computes the rectangles and resized then hands them to the children, so no rectangle
 * is current until calcLayout has run.
 */
#include "QvTessel_GrooveDelayPanel.h"
#include "ModePanelGeometry.h"

using namespace ModePanelGeometry;

namespace
{
    const ModePanelControl knobTable[] = {
        { "Time", "groove_beat", "Delay Time  :  sets the delay time of delay1" },
        { "Shuffle", "groove_shuffle", "Shuffle  :  delay time of delay2 is delay1 delay time * shuffle value" },
        ModePanelRows::offset,
        ModePanelRows::fb, ModePanelRows::xfb, ModePanelRows::hp, ModePanelRows::lp,
    };

    // Only PingPong and Inv are bound.
    const ModePanelControl toggleTable[] = {
        { "Sync", nullptr, "Bpm Sync Left  :  turn on this, left delay time will be synced to host bpm" },
        ModePanelRows::pingPong, ModePanelRows::syncRight, ModePanelRows::unlink, ModePanelRows::inv,
    };

    static_assert (std::size (knobTable) == QvTessel_GrooveDelayPanel::numKnobs
                   && std::size (toggleTable) == QvTessel_GrooveDelayPanel::numToggles, "a row per control");

    const juce::String accentId = "groove_acc";
    const char* const accentHelp = "Accent  :  as increased this value, delay1 output is emphasized more";
}

QvTessel_GrooveDelayPanel::QvTessel_GrooveDelayPanel()
    : ModePanelBase (knobTable, toggleTable)
{
    const auto& pal = palette.get();

    addAndMakeVisible (timeDisplay);

    setupKnobs (fb, fb);
    for (int i : { time, shuffle })
        getKnob (i).getFxKnob().addListener (this);

    // Every toggle refreshes the display, Inv included.
    setupToggles (*this, inv);
    // Assigning onClick replaces whatever handler a toggle had, so this loop has to stay after
    // setupToggles.
    for (int i = 0; i < getNumToggles(); ++i)
        getToggle (i).onClick = [this] { refreshTimeDisplay(); };

    setupCaptionsAndClearButton (*this);
    accent.setup (*this, *this, pal, "Accent", "accent", pal[24]);

    setOpaque (true);
    refreshTimeDisplay();
    setupTooltips();
}

void QvTessel_GrooveDelayPanel::attachToParameters (juce::AudioProcessorValueTreeState& state)
{
    bindControls (state);
    accent.attach (state, accentId);
    refreshTimeDisplay();
}

// The struct's fields are shared by several delay modes, so the shuffle amount travels in offset;
// the value of the Offset knob itself is not passed on.
TimeDispState QvTessel_GrooveDelayPanel::readTimeState() const
{
    TimeDispState s;
    s.pingPong = isToggleOn (pingPong);
    s.offset = knobValue (shuffle);   // shuffle
    s.timeRight = 0.0f;                                          // not shown
    s.syncRight = isToggleOn (syncRight);
    s.timeLeft = knobValue (time);
    s.syncLeft = isToggleOn (sync);
    s.unlinked = isToggleOn (unlink);
    s.rangeIndex = 0;
    return s;
}

void QvTessel_GrooveDelayPanel::calcLayout()
{
    const auto parts = beginLayout();
    const int w = getWidth(), h = getHeight(), W = parts.leftWidth;

    const auto l0 = layout.addDelayCaption (parts, h, 0.21f);

    // Three knobs in a row, the display under them, the accent band below that.
    const int k = truncMul (W, 0.23f), g = truncMul (W, 0.08f);
    // The jmin keeps the height left under the caption from going negative on a very low panel.
    const int H1 = truncMul (h - juce::jmin (h, l0.getHeight()), 0.465f);
    // The row is centred: with W = 410, k is 94 and g is 32, so it takes 3 * 94 + 2 * 32 = 346 and
    // starts at x = 32.
    juce::Rectangle<int> left[3];
    for (int i = 0; i < 3; ++i)
        left[i] = { truncMul (W - 3 * k - 2 * g, 0.5f) + i * (k + g), l0.getBottom() + truncMul (H1, 0.07f), k, H1 };
    layout.timeDisplay = { left[0].getX(), left[0].getBottom() + truncMul (H1, 0.07f), left[2].getRight() - left[0].getX(),
                        truncMul (H1, 0.45f) };
    layout.timeDisplay = layout.timeDisplay.reduced (truncMul (layout.timeDisplay.getWidth(), 0.06f), 0);

    const auto& t = layout.timeDisplay;
    // The band begins one pixel under the display and ends one pixel above the panel's bottom
    // edge; when the display already reaches that far, the band's height becomes 0 rather than
    // negative.
    const int top = juce::jmin (t.getBottom() + 1, h - 1);
    auto band = juce::Rectangle<int> (t.getX(), top, t.getWidth(), juce::jmax (0, h - 1 - top));
    band = band.reduced (truncMul (band.getWidth(), 0.035f), truncMul (band.getHeight(), 0.22f));

    // removeFromRight also shrinks band, so what is left of it becomes the label. A band of 200 by
    // 40 gives a slider part of 154, cut to 147 by the gap, and a label 46 wide and 26 high.
    auto sliderPart = band.removeFromRight (juce::jmin (band.getWidth(), truncMul (band.getWidth(), 0.77f)));
    sliderPart.removeFromLeft (truncMul (sliderPart.getWidth(), 0.05f));
    accentLabelRect = band.reduced (0, truncMul (band.getHeight(), 0.18f));

    // The slots take 2.5 label heights at the right end of the slider part, or all of it when narrower.
    const int mq = accentLabelRect.getHeight();
    const int r = juce::jmin (sliderPart.getWidth(), truncMul (mq, 2.5f));
    const auto slotPart = sliderPart.removeFromRight (r);
    // Taken only after the slots are cut off, so the slider ends where the slot part begins.
    accentSliderRect = sliderPart;
    const int q = truncMul (r, 0.1f);
    // Two squares of label height with gap q, centred in the slot part: mq = 26 gives r = 65 and q
    // = 6, so they start 3 and 35 pixels in.
    accentModKnobRects[0] = { slotPart.getX() + truncMul (r - 2 * mq - q, 0.5f), accentLabelRect.getY(), mq, mq };
    accentModKnobRects[1] = accentModKnobRects[0].withX (accentModKnobRects[0].getRight() + q);

    pingPongRect = juce::Rectangle<int> (truncMul (w, 0.02f), l0.getY(), truncMul (truncMul (w, 0.11f), 0.45f),
                                             truncMul (l0.getHeight(), 1.25f));

    for (auto& rect : left)
        layout.knobRects.add (rect);
    const auto side = feedbackSide (parts, h, l0, H1);
    layout.addFeedbackSide (side, truncMul (side.fb.getWidth(), 0.15f));
    layout.toggleRects.add (pingPongRect);
    layout.toggleRects.add (layout.inv);
}

void QvTessel_GrooveDelayPanel::resized()
{
    calcLayout();
    placeSharedChildren();
    accent.label.setBounds (accentLabelRect);
    accent.slider.setBounds (accentSliderRect);
    for (int i = 0; i < 2; ++i)
        accent.slots[i].setBounds (accentModKnobRects[i]);
    // PingPong and Inv take their own rectangles, not list entries.
    getToggle (pingPong).setBounds (pingPongRect);
    getToggle (inv).setBounds (layout.inv);
}

void QvTessel_GrooveDelayPanel::setupTooltips()
{
    setHelpTexts (ModePanelRows::clearHelp);
    accent.slider.setTooltip (accentHelp);
}
