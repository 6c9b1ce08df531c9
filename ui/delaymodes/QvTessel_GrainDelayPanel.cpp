/*
 * Runs a single delay with pitch controls and three number boxes for the grain settings. Static
 * tables supply names, parameter ids and help texts; the constructor builds the controls from
 * them, and attachToParameters binds them and then refreshes the display. The display reads its
 * values through readTimeState, which reuses general time fields for grain length and tune.
 * calcLayout collects rectangles in ordered lists, and resized hands them to the controls by
 * position.
 */
#include "QvTessel_GrainDelayPanel.h"
#include "ModePanelGeometry.h"

using namespace ModePanelGeometry;

namespace
{
    const ModePanelControl knobTable[] = {
        { "DLT", "simpl_timel", "Delay Time  :  sets delay time" },
        ModePanelRows::offset,
        { "Tune", "grain_tune", "Pitch Shift Tune  :  sets the pitch shift value with semitones (-12 ~ +12 st)" },
        { "Fine", "grain_fine", "Pitch Shift Fine  :  adds slight pitch shift (-0.5 ~ +0.5 st)" },
        ModePanelRows::fb, ModePanelRows::xfb, ModePanelRows::hp, ModePanelRows::lp,
    };

    // Row j serves box j throughout: its name at construction, its id when binding and its help
    // text in setupTooltips. Reordering the rows therefore also moves the boxes and must match the
    // box indices.
    const ModePanelControl boxTable[] = {
        { "Grain Len", "grain_grainlen", "Grain Length  :  sets the grain length, this param affects to the pitch shift character" },
        { "Pitch Rnd", "grain_pitchrnd", "Pitch Rnd  :  adds some randomness to the pitch value" },
        { "Diffuse", "grain_panrnd", "Diffuse  :  sets the amount of diffuser added to the delayed signal" },
    };

    // The right Sync and Unlink toggles are bound to nothing.
    const ModePanelControl toggleTable[] = {
        { "Sync", "simpl_timel_sync", "Bpm Sync  :  turn on this, delay time will be synced to host bpm" },
        ModePanelRows::pingPong, ModePanelRows::syncRight, ModePanelRows::unlink, ModePanelRows::inv,
    };

    // This checks only the number of rows; their order has to be kept in line with the indices by
    // hand.
    static_assert (std::size (knobTable) == QvTessel_GrainDelayPanel::numKnobs
                   && std::size (boxTable) == QvTessel_GrainDelayPanel::numBoxes
                   && std::size (toggleTable) == QvTessel_GrainDelayPanel::numToggles, "a row per control");
}

QvTessel_GrainDelayPanel::QvTessel_GrainDelayPanel()
    : ModePanelBase (knobTable, toggleTable)
{
    const auto& pal = palette.get();

    addAndMakeVisible (timeDisplay);

    setupKnobs (fb, fine);
    for (int i : { dlt, tune, fine })
        getKnob (i).getFxKnob().addListener (this);

    setupToggles (*this, inv);
    // These four toggles are the ones readTimeState reads. Inv is not shown in the display and
    // needs no handler.
    for (int i : { sync, pingPong, syncRight, unlink })
        getToggle (i).onClick = [this] { refreshTimeDisplay(); };

    setupCaptionsAndClearButton (*this);

    for (const auto& spec : boxTable)
    {
        auto* box = numberBoxes.add (new QvModulatableNumbBox (spec.name));
        addAndMakeVisible (*box);
        box->setBoxColour (pal[3]);
        for (int s = 0; s < 2; ++s)
            box->getModKnob (s).setDepthOutlineColour (pal[24]);
        box->getBox().setColour (juce::Slider::textBoxOutlineColourId, pal[3].darker (0.75f));
    }
    // This box must already exist here; its value is the grain length that readTimeState reports
    // as offset.
    numberBoxes[grainLen]->getBox().addListener (this);

    setOpaque (true);
    // The refresh follows the loop above because the time state is read from the grain length box.
    refreshTimeDisplay();
    setupTooltips();
}

void QvTessel_GrainDelayPanel::attachToParameters (juce::AudioProcessorValueTreeState& state)
{
    bindControls (state);
    for (int j = 0; j < numberBoxes.size(); ++j)
        numberBoxes[j]->attachToParameter (state, boxTable[j].id);

    // A second refresh replaces the values shown since construction with those of the bound
    // parameters.
    refreshTimeDisplay();
}

TimeDispState QvTessel_GrainDelayPanel::readTimeState() const
{
    TimeDispState s;
    s.pingPong = isToggleOn (pingPong);
    s.offset = (float) numberBoxes[grainLen]->getBox().getValue();   // grain length
    s.timeRight = knobValue (tune);        // tune
    s.syncRight = isToggleOn (syncRight);
    s.timeLeft = knobValue (dlt);
    s.syncLeft = isToggleOn (sync);
    s.unlinked = isToggleOn (unlink);
    // This panel has no range selector, so the index is fixed at 0.
    s.rangeIndex = 0;
    return s;
}

void QvTessel_GrainDelayPanel::calcLayout()
{
    const auto parts = beginLayout();
    // The list is filled by appending, so without this a second layout would leave old rectangles
    // in front, where resized reads them.
    boxRects.clear();
    const int w = getWidth(), h = getHeight(), W = parts.leftWidth;

    const auto l0 = layout.addDelayCaption (parts, h, 0.275f);

    // Four knobs in a row under the caption, the display under them, the three boxes below that.
    const int k = truncMul (W, 0.188f), g = truncMul (W, 0.05f);
    // The caption height is capped at h, so H1 cannot become negative.
    const int H1 = truncMul (h - juce::jmin (h, l0.getHeight()), 0.45f);
    juce::Rectangle<int> left[4];
    for (int i = 0; i < 4; ++i)
        left[i] = { truncMul (W - 4 * k - 3 * g, 0.5f) + i * (k + g), l0.getBottom() + truncMul (H1, 0.13f), k, H1 };
    // The row is centred in W: for W = 400, k = 80 and g = 20 the knobs start at 10, 110, 210 and
    // 310, and rowWidth is 380.
    const int rowWidth = left[3].getRight() - left[0].getX();
    const int c = truncMul (rowWidth, 0.03f);
    layout.timeDisplay = { left[0].getX() + c, left[0].getBottom() + truncMul (H1, 0.01f), juce::jmax (0, rowWidth - 2 * c),
                        truncMul (H1, 0.46f) };

    const auto& t = layout.timeDisplay;
    // On a panel that ends above the display's bottom, top stops at h - 1 and Ha is 0, so the
    // boxes get no height.
    const int top = juce::jmin (t.getBottom() + 1, h - 1);
    const int Ha = juce::jmax (0, h - 1 - top);
    const int v = truncMul (Ha, 0.165f);
    // Three boxes and two gaps take 3 * 0.29 + 2 * 0.05 = 0.97 of the display's width; the
    // remainder is halved to centre them.
    const int bw = truncMul (t.getWidth(), 0.29f), bg = truncMul (t.getWidth(), 0.05f);
    for (int j = 0; j < numBoxes; ++j)
        boxRects.add ({ t.getX() + truncMul (t.getWidth() - 3 * bw - 2 * bg, 0.5f) + j * (bw + bg), top + v, bw,
                        juce::jmax (0, Ha - 2 * v) });

    // Sync and PingPong share the strip left of the caption, centred over the first knob.
    const int m = truncMul (w, 0.02f);
    // A caption too close to the left edge makes A zero, and both toggles then have empty
    // rectangles.
    const int A = juce::jmax (0, l0.getX() - 2 * m);
    const int sh = truncMul (l0.getHeight(), 1.5f);
    const int ys = l0.getY() + l0.getHeight() / 2 - sh / 2 + truncMul (sh, 0.1f);
    const int xs = left[0].getX() + left[0].getWidth() / 2 - A / 2;
    // Each toggle takes 45 percent of the strip from its own end, which leaves about a tenth
    // between them.
    layout.toggleRects.add ({ xs, ys, truncMul (A, 0.45f), sh });
    layout.toggleRects.add ({ xs + A - truncMul (A, 0.45f), ys, truncMul (A, 0.45f), sh });

    // The four knobs on the left go in first, so that the list follows the knob order before the
    // feedback side is added.
    for (auto& r : left)
        layout.knobRects.add (r);
    layout.addFeedbackSide (feedbackSide (parts, h, l0, H1), truncMul (k, 0.15f));
    layout.toggleRects.add (layout.inv);
}

void QvTessel_GrainDelayPanel::resized()
{
    calcLayout();
    placeSharedChildren();
    // Where the list is shorter, later entries have moved up: Inv may land on Sync.
    getToggle (sync).setBounds (entryOrEmpty (layout.toggleRects, 0));
    getToggle (pingPong).setBounds (entryOrEmpty (layout.toggleRects, 1));
    getToggle (inv).setBounds (entryOrEmpty (layout.toggleRects, 2));
    // Empty box rectangles are not stored, so on a panel too low for them this loop places none.
    for (int j = 0; j < juce::jmin (numberBoxes.size(), boxRects.getNumRectangles()); ++j)
        numberBoxes[j]->setBounds (boxRects.getRectangle (j));
}

void QvTessel_GrainDelayPanel::setupTooltips()
{
    setHelpTexts (ModePanelRows::clearHelp);
    for (int j = 0; j < numberBoxes.size(); ++j)
        numberBoxes[j]->getBox().setTooltip (boxTable[j].help);
}
