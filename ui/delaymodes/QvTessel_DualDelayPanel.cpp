#include "QvTessel_DualDelayPanel.h"
#include "ModePanelGeometry.h"
#include "ui/controls/ParamBinding.h"

using namespace ModePanelGeometry;

namespace
{
    struct KnobSpec { const char* name; const char* id; const char* help; };

    // Mix1 and Mix2 bind nothing and have no help text.
    const KnobSpec knobSpecs[QvTessel_DualDelayPanel::numKnobs] = {
        { "Delay1", "simpl_timel", "Delay Time1  :  sets the delay time of delay1" },
        { "Delay2", "simpl_timer", "Delay Time2  :  sets the delay time of delay2" },
        { "FB1", "simpl_fb", "Feedback1  :  sets the feedback level for delay1" },
        { "FB2", "dual_fb", "Feedback2  :  sets the feedback level for delay2" },
        { "HP", "simpl_hp", "HP  :  sets the cutoff freq of highpass filter" },
        { "LP", "simpl_lp", "LP  :  sets the cutoff freq of lowpass filter" },
        { "Mix1", nullptr, nullptr },
        { "Mix2", nullptr, nullptr },
    };

    struct ToggleSpec { const char* text; const char* id; const char* help; };

    const ToggleSpec toggleSpecs[QvTessel_DualDelayPanel::numToggles] = {
        { "Sync", "simpl_timel_sync", "Bpm Sync Delay1  :  turn on this, delay time of delay1 will be synced to host bpm" },
        { "Sync", "simpl_timer_sync", "Bpm Sync Delay2  :  turn on this, delay time of delay2 will be synced to host bpm" },
        { "Inv", "simpl_fbinv", "FB Pol Invert  :  turn on this, feedback signal polarity will be inverted" },
    };

    // Delay 1 follows the SIMPLE range parameter; delay 2's range names none.
    const char* const rangeIds[2] = { "simpl_timerng", "dual_timerng" };

    const juce::String balanceId = "dual_bal";
    const char* const balanceHelp = "Balance  :  mix balance of delay1 and delay2";
    const char* const clearHelp = "Delay Buffer Clear  :  clicking this button, delay buffer will be cleared";
}

QvTessel_DualDelayPanel::QvTessel_DualDelayPanel()
{
    separator.setUsingNonZeroWinding (true);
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
        rangeValues[i].referTo (rangeButtons[i].getHiddenSliderValue());
        rangeValues[i].addListener (this);
    }

    addAndMakeVisible (timeDisplay);

    // The time knobs on the panel fill; the feedback and filter knobs on their frames' fill.
    for (int i = 0; i < numKnobs; ++i)
    {
        const bool timeKnob = i == delay1 || i == delay2;
        const bool framed = i >= fb1 && i <= lp;
        ModePanelParts::setupKnob (*this, knobs[i], pal, knobSpecs[i].name,
                                   framed ? pal[3].darker (0.095f) : pal[3], pal[timeKnob ? 24 : 25]);
    }
    for (int i : { delay1, delay2 })
        knobs[i].getFxKnob().addListener (this);

    for (int i = 0; i < numToggles; ++i)
        ModePanelParts::setupToggle (*this, toggles[i], svgButtonLook.get(), pal, toggleSpecs[i].text);
    for (int i : { sync1, sync2 })
        toggles[i].onClick = [this] { refreshTimeDisplay(); updateTimeRangeEnablement(); };
    ModePanelParts::setupInvToggle (toggles[inv], fbInvButtonLook.get(), pal);

    ModePanelParts::setupIconLabel (*this, iconLabel, iconLabelLook.get(), pal, "Tape");
    ModePanelParts::setupSectionLabel (*this, sectionLabels[0], sectionLabelLook.get(), pal, "DELAY TIME");
    ModePanelParts::setupSectionLabel (*this, sectionLabels[1], sectionLabelLook.get(), pal, "FEEDBACK");
    ModePanelParts::setupClearButton (*this, clearButton, clearButtonLook.get(), pal);

    ModePanelParts::setupBarSlider (*this, balanceSlider, horiSliderLook.get(), pal);
    balanceSlider.setName ("balance");
    ModePanelParts::setupBarSliderLabel (*this, balanceLabel, panelLabelLook.get(), pal, "Balance");
    for (auto& slot : balanceModKnobs)
    {
        addAndMakeVisible (slot);
        slot.setBackgroundColour (pal[3]);
        slot.setDepthOutlineColour (pal[24]);
    }

    setOpaque (true);
    refreshTimeDisplay();
    setupTooltips();
}

QvTessel_DualDelayPanel::~QvTessel_DualDelayPanel()
{
    balanceAttachment.reset();
    buttonAttachments.clear();
    for (auto& value : rangeValues)
    {
        value.removeListener (this);
        value.referTo (juce::Value());
    }

    balanceLabel.setLookAndFeel (nullptr);
    balanceSlider.setLookAndFeel (nullptr);
    clearButton.setLookAndFeel (nullptr);
    for (auto& label : sectionLabels)
        label.setLookAndFeel (nullptr);
    for (auto& toggle : toggles)
        toggle.setLookAndFeel (nullptr);
    iconLabel.setLookAndFeel (nullptr);
}

void QvTessel_DualDelayPanel::attachToParameters (juce::AudioProcessorValueTreeState& state)
{
    for (int i = 0; i < 2; ++i)
        rangeButtons[i].attachToParameter (state, rangeIds[i]);
    for (int i = 0; i < numKnobs; ++i)
        if (knobSpecs[i].id != nullptr)
            knobs[i].attachToParameter (state, knobSpecs[i].id);
    for (int i = 0; i < numToggles; ++i)
        if (auto attachment = attachButton (state, toggleSpecs[i].id, toggles[i]))
            buttonAttachments.add (attachment.release());

    balanceAttachment.reset();
    balanceAttachment = ModePanelParts::attachBarSlider (state, balanceId, balanceSlider);
    balanceModKnobs[0].attachSourceAndDepth (state, balanceId + "_modsrc1", balanceId + "_moddep1");
    balanceModKnobs[1].attachSourceAndDepth (state, balanceId + "_modsrc2", balanceId + "_moddep2");

    refreshTimeDisplay();
    updateTimeRangeEnablement();
}

float QvTessel_DualDelayPanel::knobValue (int i) const
{
    return (float) knobs[i].getFxKnob().getValue();
}

// Each delay's sync flag fills two of the SIMPLE slots; the display reads fields 2-6 and 8.
TimeDispState QvTessel_DualDelayPanel::readTimeState() const
{
    TimeDispState s;
    s.pingPong = toggles[sync2].getToggleState();
    s.offset = (float) rangeButtons[1].getSelectedIndex();
    s.timeRight = knobValue (delay2);
    s.syncRight = toggles[sync2].getToggleState();
    s.timeLeft = knobValue (delay1);
    s.syncLeft = toggles[sync1].getToggleState();
    s.unlinked = toggles[sync1].getToggleState();
    s.rangeIndex = rangeButtons[0].getSelectedIndex();
    return s;
}

void QvTessel_DualDelayPanel::refreshTimeDisplay()
{
    timeDisplay.triggerAsyncUpdate();
}

void QvTessel_DualDelayPanel::updateTimeRangeEnablement()
{
    for (int i : { sync1, sync2 })
        rangeButtons[i].setEnabled (! toggles[i].getToggleState());
}

void QvTessel_DualDelayPanel::setupTooltips()
{
    for (int i = 0; i < numKnobs; ++i)
        if (knobSpecs[i].help != nullptr)
            knobs[i].getFxKnob().setTooltip (knobSpecs[i].help);
    balanceSlider.setTooltip (balanceHelp);
    for (int i = 0; i < numToggles; ++i)
        toggles[i].setTooltip (toggleSpecs[i].help);
    clearButton.setTooltip (clearHelp);
}

void QvTessel_DualDelayPanel::sliderValueChanged (juce::Slider*)
{
    refreshTimeDisplay();
}

void QvTessel_DualDelayPanel::valueChanged (juce::Value&)
{
    refreshTimeDisplay();
}

void QvTessel_DualDelayPanel::calcLayout()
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

    // The two time knobs side by side; each delay's Sync over its range selector in the strip beside it.
    const int k = truncMul (W, 0.24f), g = truncMul (W, 0.125f);
    const int m = truncMul (W - 2 * k - g, 0.5f);
    const int H1 = truncMul (h - juce::jmin (h, l0.getHeight()), 0.48f);
    const int y0 = l0.getBottom() + truncMul (H1, 0.07f);
    knobRects.add ({ m, y0, k, H1 });
    knobRects.add ({ m + k + g, y0, k, H1 });

    const int b = truncMul (m, 0.22f), s = m - 2 * b;
    const int stripX[2] = { b, m + 2 * k + g + b };
    const int ys = y0 + s + truncMul (s, 0.25f);
    for (int i = 0; i < 2; ++i)
    {
        toggleRects.add ({ stripX[i], y0, s, s });
        rangeButtonRects[i] = { stripX[i], juce::jmin (y0 + H1, ys), s, juce::jmax (0, y0 + H1 - ys) };
    }

    timeDisplayRect = { m, y0 + H1 + truncMul (H1, 0.07f), 2 * k + g, truncMul (H1, 0.438f) };

    const auto side = feedbackSide (parts, h, l0, H1);
    labelRects.add (side.caption);
    for (auto rect : { side.fb, side.xfb, side.hp, side.lp })
        knobRects.add (rect);
    for (auto rect : frames (side, truncMul (side.fb.getWidth(), 0.15f)))
        frameRects.add (rect);
    invRect = side.inv;
    toggleRects.add (invRect);
    clearButtonRect = side.clearButton;

    calcBalanceBand();
}

// The band under the display: "Balance", the slider, then the two slots at its right end. A panel too low
// for the band gives it no height rather than a negative one.
void QvTessel_DualDelayPanel::calcBalanceBand()
{
    const int h = getHeight();
    const auto& T = timeDisplayRect;
    const int t = T.getBottom() + 1;
    const int top = h <= t ? h - 1 : t;
    const int Ha = juce::jmax (0, (h - 1) - t);
    const int v = truncMul (Ha, 0.185f);
    const int hb = Ha - 2 * v;

    const int e = truncMul (T.getWidth(), 0.1f);
    const int xb = T.getX() - e, wb = T.getWidth() + 2 * e;
    const int w80 = juce::jmin (wb, truncMul (wb, 0.8f));
    const int yb = top + v - juce::jmax (1, truncMul (hb, 0.05f));
    const int lv = truncMul (hb, 0.18f), lh = hb - 2 * lv;
    balanceLabelRect = { xb, yb + lv, wb - w80, lh };

    const int p = juce::jmin (w80, truncMul (w80, 0.05f));
    const int mw = juce::jmin (w80 - p, truncMul (lh, 2.5f));
    balanceSliderRect = { xb + wb - w80 + p, yb, w80 - p - mw, hb };

    const int x1 = balanceSliderRect.getRight();
    const int g3 = truncMul (mw, 0.1f);
    const int o = truncMul (mw - 2 * lh - g3, 0.5f);
    balanceModKnobRects[0] = { x1 + o, yb + lv, lh, lh };
    balanceModKnobRects[1] = { x1 + o + lh + g3, yb + lv, lh, lh };
}

void QvTessel_DualDelayPanel::resized()
{
    calcLayout();
    for (int i = 0; i < 2; ++i)
        rangeButtons[i].setBounds (rangeButtonRects[i]);
    timeDisplay.setBounds (timeDisplayRect);
    // At most six knob entries: Mix1 and Mix2 never get bounds.
    for (int i = 0; i < juce::jmin ((int) numKnobs, knobRects.getNumRectangles()); ++i)
        knobs[i].setBounds (knobRects.getRectangle (i));
    for (int i = 0; i < juce::jmin ((int) numToggles, toggleRects.getNumRectangles()); ++i)
        toggles[i].setBounds (toggleRects.getRectangle (i));
    for (int i = 0; i < juce::jmin (2, labelRects.getNumRectangles()); ++i)
        sectionLabels[i].setBounds (labelRects.getRectangle (i));
    clearButton.setBounds (clearButtonRect);
    balanceLabel.setBounds (balanceLabelRect);
    balanceSlider.setBounds (balanceSliderRect);
    for (int i = 0; i < 2; ++i)
        balanceModKnobs[i].setBounds (balanceModKnobRects[i]);
    // When empty entries have moved the list up, Inv gets the third entry or nothing.
    toggles[inv].setBounds (entryOrEmpty (toggleRects, 2));
}

void QvTessel_DualDelayPanel::paint (juce::Graphics& g)
{
    const auto& pal = palette.get();
    g.fillAll (pal[3]);
    g.setColour (pal[3].darker (0.15f));
    g.strokePath (separator, juce::PathStrokeType (1.0f));
    g.setColour (pal[3].darker (0.3f));
    for (auto r : toggleRects)
        g.drawRoundedRectangle (r.toFloat(), 4.0f, 1.0f);
    g.setColour (pal[3].darker (0.095f));
    for (auto r : frameRects)
        g.fillRoundedRectangle (r.toFloat(), 4.0f);
}
