/*
 * Assembles the controls of a delay mode with two delays, A and B, partly from static tables and
 * partly from small sub-panels that bind themselves. The constructor builds and styles everything,
 * attachToParameters connects it to the parameter state, and readTimeState reports the values to
 * the time display. calcLayout works from left to right, each block placed relative to rectangles
 * computed before it, so its steps can't be reordered freely. resized runs it first and then
 * assigns the results, some of them by position in a rectangle list.
 */
#include "QvTessel_PmDelayPanel.h"
#include "ModePanelGeometry.h"

using namespace ModePanelGeometry;

namespace
{
    const ModePanelControl knobTable[] = {
        { "Time A", "pm_timea", "Delay Time A  :  sets delay time of delay A" },
        { "ADJ", "pm_adjust", "Delay Time Adjustment  :  adjusts both delay time within x0.5 ~ x1.0" },
        { "Time B", "pm_timeb", "Delay Time B  :  sets delay time of delay B" },
        { "FB A", "simpl_fb", "Feedback A  :  sets the feedback level of delay A" },
        { "FB B", "dual_fb", "Feedback B  :  sets the feedback level of delay B" },
        ModePanelRows::hp, ModePanelRows::lp,
    };

    // Only Inv is set up and bound, with no help text; the three spare toggles stay as constructed.
    const ModePanelControl toggleTable[] = {
        { "Inv", "simpl_fbinv", nullptr }, { nullptr, nullptr, nullptr }, { nullptr, nullptr, nullptr },
        { nullptr, nullptr, nullptr },
    };

    static_assert (std::size (knobTable) == QvTessel_PmDelayPanel::numKnobs
                   && std::size (toggleTable) == QvTessel_PmDelayPanel::numToggles, "a row per control");

    const ModePanelControl holdRevTable[] = {
        { "Hold", "pm_hold", "Hold  :  turn on this, current delayed signal will be repeated infinitely until turn it off, when hold is active, you can control loop speed by time, adj, multiplier knob/button" },
        { "Rev", "pm_rev", "Rev  :  reversed held signal, so this button is only work when hold is active" },
    };

    const juce::String accentId = "groove_acc";
}

QvTessel_PmDelayPanel::QvTessel_PmDelayPanel()
    : ModePanelBase (knobTable, toggleTable)
{
    const auto& pal = palette.get();

    addAndMakeVisible (timeDisplay);
    addAndMakeVisible (multiplierSelector);
    addAndMakeVisible (modeSelector);

    const char* const ab[] = { "A", "B" };
    for (int i = 0; i < 2; ++i)
    {
        addAndMakeVisible (volPanels[i]);
        volPanels[i].setCaption (juce::String ("Vol ") + ab[i]);
    }
    for (int i = 0; i < 2; ++i)
    {
        addAndMakeVisible (panPanels[i]);
        panPanels[i].setCaption (juce::String ("Pan ") + ab[i]);
    }

    setupKnobs (fbA, fbA);
    // These are the knobs whose values readTimeState puts into the fields the display reads, so a
    // turn of one has to reach this panel.
    for (int i : { timeA, adjust, timeB })
        getKnob (i).getFxKnob().addListener (this);

    // Inv asks for no display update.
    setupToggles (*this, inv);
    getToggle (inv).setColour (juce::TextButton::buttonColourId, pal[3]);

    setupCaptionsAndClearButton (*this);
    accent.setup (*this, *this, pal, "Accent", {}, pal[9].brighter (0.2f));

    // Hold and Rev are two independent switches, not a radio pair.
    for (int i = 0; i < 2; ++i)
    {
        auto& button = holdRevButtons[i];
        addAndMakeVisible (button);
        // The button refers to the look without owning it; the destructor takes the reference
        // back.
        button.setLookAndFeel (&timeRngLook.get());
        button.setButtonText (holdRevTable[i].name);
        button.setClickingTogglesState (true);
        button.setOpaque (true);
        button.setColour (juce::TextButton::buttonOnColourId, pal[0]);
        button.setColour (juce::TextButton::buttonColourId, pal[3]);
        button.setColour (juce::TextButton::textColourOffId, pal[3]);
        button.setColour (juce::TextButton::textColourOnId, pal[0].darker (1.2f));
    }
    // Hold sits directly on top of Rev, so the edges where they touch are marked as connected and
    // the look can draw them as one piece.
    holdRevButtons[hold].setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnBottom);
    holdRevButtons[rev].setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnTop);

    setOpaque (true);
    refreshTimeDisplay();
    setupTooltips();
}

// Detaches the shared look while the buttons still exist. The looks are the first base class and
// so outlive the members, but a button must not still refer to a look when that look is destroyed.
QvTessel_PmDelayPanel::~QvTessel_PmDelayPanel()
{
    for (auto& button : holdRevButtons)
        button.setLookAndFeel (nullptr);
}

void QvTessel_PmDelayPanel::attachToParameters (juce::AudioProcessorValueTreeState& state)
{
    bindControls (state);
    accent.attach (state, accentId);

    multiplierSelector.attachToParameter (state, "pm_timemul");
    for (int i = 0; i < 2; ++i)
    {
        // The suffix completes the ID: i = 1 gives "pm_volb" and "pm_panb".
        const juce::String s (i == 0 ? "a" : "b");
        volPanels[i].attachToParameter (state, "pm_vol" + s);
        panPanels[i].attachToParameter (state, "pm_pan" + s);
    }

    for (int i : { hold, rev })
        bindButton (state, holdRevTable[i].id, holdRevButtons[i]);

    modeSelector.attachToParameter (state, "pm_mode");
    // Comes after the multiplier is attached, because its selected index is part of the state that
    // readTimeState returns.
    refreshTimeDisplay();
}

TimeDispState QvTessel_PmDelayPanel::readTimeState() const
{
    // The spare toggles fill the flag fields; the display reads fields 2, 3, 5 and 8.
    TimeDispState s;
    // The field names don't match their contents here: offset carries Time B, timeRight carries
    // ADJ, timeLeft carries Time A and rangeIndex carries the multiplier.
    s.pingPong = isToggleOn (1);
    s.offset = knobValue (timeB);
    s.timeRight = knobValue (adjust);
    s.syncRight = isToggleOn (2);
    s.timeLeft = knobValue (timeA);
    s.syncLeft = isToggleOn (inv);
    s.unlinked = isToggleOn (3);
    s.rangeIndex = multiplierSelector.getSelectedIndex();
    return s;
}

void QvTessel_PmDelayPanel::calcLayout()
{
    const auto parts = beginLayout();
    // These lists are members and keep their entries between calls. Without clearing,
    // RectangleList::add would combine the new rectangles with those of the previous size, and the
    // positions used in resized would be wrong.
    volRects.clear();
    panRects.clear();
    holdRevRects.clear();
    const int w = getWidth(), h = getHeight(), W = parts.leftWidth;

    // Left part: three knobs under the caption, the display under them, then a strip with the mode
    // selector, the multiplier and Hold/Rev.
    const int a = truncMul (W, 0.21f), b = truncMul (W, 0.12f), c = truncMul (W, 0.1f);
    // Centres the caption with a margin of a + b on both sides: W = 415 gives a = 87 and b = 49,
    // so x is 136 and the width 143.
    const juce::Rectangle<int> l0 (juce::jmin (W - a, a) + b, truncMul (h, 0.04f),
                                   juce::jmax (0, juce::jmax (0, W - 2 * a) - 2 * b), truncMul (h, 0.073f));
    layout.labelRects.add (l0);
    const int H1 = truncMul (h - juce::jmin (h, l0.getHeight()), 0.41f);
    // With W = 415 and c = 41, the knobs start at 36, 164 and 292, and the row ends at 379, again
    // 36 short of W.
    juce::Rectangle<int> left[3];
    for (int i = 0; i < 3; ++i)
        left[i] = { truncMul (W - 3 * a - 2 * c, 0.5f) + i * (a + c), l0.getBottom() + truncMul (H1, 0.07f), a, H1 };

    auto t = juce::Rectangle<int> (left[0].getX(), left[0].getBottom() + truncMul (H1, 0.085f),
                                   juce::jmax (0, left[2].getRight() - left[0].getX()), truncMul (H1, 0.505f));
    const int e = truncMul (t.getWidth(), 0.05f);
    layout.timeDisplay = t.withX (t.getX() + e).withWidth (juce::jmax (0, t.getWidth() - 2 * e));
    t = layout.timeDisplay;

    const int G = truncMul (w, 0.06f);
    // The strip ends at 96.5 percent of the panel height. If the display reaches below that, the
    // jmin and jmax give a strip of height 0 at that line.
    const int stripTop = t.getBottom() + truncMul (t.getHeight(), 0.26f);
    const int stripBottom = truncMul (h, 0.965f);
    const juce::Rectangle<int> strip (juce::jmin (W - G, G), juce::jmin (stripBottom, stripTop),
                                      juce::jmax (0, W - 2 * G), juce::jmax (0, stripBottom - stripTop));
    // Hold and Rev get a column m at the right end and the mode selector an equal one at the left,
    // each giving up a tenth as a gap; the multiplier takes the rest. A strip 410 wide gives m =
    // 75, buttons and mode selector 68 wide, and a multiplier 260 wide.
    const int m = juce::jmin (strip.getWidth(), truncMul (strip.getWidth(), 0.185f));
    const int e1 = juce::jmin (m, truncMul (m, 0.1f));
    const juce::Rectangle<int> holdRect (strip.getRight() - m + e1, strip.getY(), m - e1, truncMul (strip.getHeight(), 0.5f));
    holdRevRects.add (holdRect);
    holdRevRects.add (holdRect.withY (holdRect.getBottom()));
    const int m2 = juce::jmin (strip.getWidth() - m, m);
    modeRect = { strip.getX(), strip.getY(), m2 - juce::jmin (m2, truncMul (m2, 0.1f)), strip.getHeight() };
    multiplierRect = { strip.getX() + m2, strip.getY(), strip.getWidth() - m - m2, strip.getHeight() };

    // Four small squares beside the knobs that no child takes.
    const int span = left[0].getX();
    // The squares are sized from the margin left of the first knob: a span of 36 gives q = 7, s =
    // 22 and v = 5. With no margin s is 0, and RectangleList::add drops empty rectangles, so the
    // list gets shorter.
    const int q = truncMul (span, 0.21f);
    const int s = juce::jmax (0, span - 2 * q);
    const int v = truncMul (s, 0.26f);
    const juce::Rectangle<int> square (q, left[0].getY() + truncMul (left[0].getHeight() - 2 * s - v, 0.5f), s, s);
    for (auto r : { square, square.translated (0, s + v) })
        layout.toggleRects.add (r);
    // Shifting by the second knob's right edge puts this pair in the gap before the third knob.
    // The four squares also fill entries 0 to 3, which makes Inv entry 4.
    for (auto r : { square, square.translated (0, s + v) })
        layout.toggleRects.add (r.translated (left[1].getRight(), 0));

    // Right part: feedback and filter knobs on their frames, the volume and pan controls beside them.
    const auto side = feedbackSide (parts, h, l0, H1, 0.03f);
    for (auto& r : left)
        layout.knobRects.add (r);
    // The same margin goes to addFeedbackSide and to frames, so that the volume controls line up
    // with the frames.
    const int frameMargin = truncMul (side.fb.getWidth(), 0.15f);
    layout.addFeedbackSide (side, frameMargin);
    const auto frame = frames (side, frameMargin);
    // Inv sits left of the caption, the clear button's size.
    const auto& l1 = side.caption;
    // The clear button's rectangle has to be set by the calls above before it is read. With a
    // width of 25 and a caption at x = 500, Inv starts at 500 - 7 - 25 = 468.
    const auto& Q = layout.clearButton;
    layout.inv = { l1.getX() - truncMul (Q.getWidth(), 0.3f) - Q.getWidth(), Q.getY(), Q.getWidth(), Q.getHeight() };
    layout.toggleRects.add (layout.inv);

    // The room between the left part and the first frame; Vol A stands in it with 21 percent free
    // on either side.
    const int gV = juce::jmax (0, frame[0].getX() - W);
    const int vTop = frame[0].getY() - truncMul (h, 0.01f);
    const int vBottom = side.fb.getBottom() + truncMul (h, 0.08f);
    const int inset = truncMul (gV, 0.21f);
    const juce::Rectangle<int> volA (W + inset, vTop + 1, juce::jmax (0, gV - 2 * inset),
                                     juce::jmax (0, juce::jmax (0, vBottom - vTop) - 2));
    volRects.add (volA);
    // The shift moves W onto the frame's right edge, so Vol B keeps Vol A's distance. With W =
    // 415, an inset of 8 and a frame ending at 700, Vol A starts at 423 and Vol B at 708.
    volRects.add (volA.translated (frame[1].getRight() - W, 0));
    for (int i = 0; i < volRects.getNumRectangles(); ++i)
        panRects.add ({ volRects.getRectangle (i).getX(), volA.getBottom() + truncMul (volA.getHeight(), 0.1f),
                        volA.getWidth(), truncMul (volA.getHeight(), 0.69f) });
}

void QvTessel_PmDelayPanel::resized()
{
    calcLayout();
    placeSharedChildren();
    modeSelector.setBounds (modeRect);
    multiplierSelector.setBounds (multiplierRect);
    // Empty rectangles never enter the list, so the count may be below two; a panel without an
    // entry keeps its earlier bounds.
    for (int i = 0; i < juce::jmin (2, volRects.getNumRectangles()); ++i)
        volPanels[i].setBounds (volRects.getRectangle (i));
    for (int i = 0; i < juce::jmin (2, panRects.getNumRectangles()); ++i)
        panPanels[i].setBounds (panRects.getRectangle (i));
    for (int i = 0; i < juce::jmin (2, holdRevRects.getNumRectangles()); ++i)
        holdRevButtons[i].setBounds (holdRevRects.getRectangle (i));
    // Entry 4 only while all four squares exist: a narrow panel leaves Inv with an empty rectangle.
    getToggle (inv).setBounds (entryOrEmpty (layout.toggleRects, 4));
}

void QvTessel_PmDelayPanel::setupTooltips()
{
    setHelpTexts (ModePanelRows::clearHelp);
    // Hold and Rev are not rows of toggleTable, so their help texts are set here by hand.
    for (int i = 0; i < 2; ++i)
        holdRevButtons[i].setTooltip (holdRevTable[i].help);
}
