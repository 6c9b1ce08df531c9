/*
 * Shows two delay times and keeps them current with the tempo. Requests from outside and the tempo
 * timer both end in handleAsyncUpdate, the one place that rewrites the labels after construction:
 * it notes the tempo, pulls the state from the enclosing panel and has TimeDispTexts::simple turn
 * both into strings. calcLayout prepares the rectangles and the gradient that resized and paint
 * use, so it has to run before them.
 */
#include "SimpleDelayTimeDispPanel.h"
#include "TimeDispTexts.h"

namespace
{
    int truncMul (int x, float k) { return (int) ((float) x * k); }

    // RectangleList drops empty rectangles as they are added, so a very small display can leave
    // fewer than two entries.
    juce::Rectangle<int> entryOrEmpty (const juce::RectangleList<int>& list, int i)
    {
        return i < list.getNumRectangles() ? list.getRectangle (i) : juce::Rectangle<int>();
    }
}

SimpleDelayTimeDispPanel::SimpleDelayTimeDispPanel (QvTessel_SimpleDelayPanel* ownerPanel, DelayTempoSource tempo)
    : owner (ownerPanel), delayTempo (std::move (tempo))
{
    for (auto& label : valueLabels)
    {
        addAndMakeVisible (label);
        // This placeholder stands until the first update that finds a panel.
        label.setText ("-----", juce::dontSendNotification);
        label.setLookAndFeel (&look.get());
        label.setEditable (false, false, false);
        label.setJustificationType (juce::Justification::centred);
        label.setColour (juce::Label::textColourId, palette.get()[0].darker (0.9f));
    }
    setOpaque (true);
    startTimer (tempoWatchTimer, tempoWatchIntervalMs);
}

SimpleDelayTimeDispPanel::~SimpleDelayTimeDispPanel()
{
    cancelPendingUpdate();
    for (auto& label : valueLabels)
        label.setLookAndFeel (nullptr);
}

void SimpleDelayTimeDispPanel::calcLayout()
{
    const int w = getWidth(), h = getHeight();
    localArea = { 0, 0, w, h };
    localAreaF = localArea.toFloat();
    captionRects.clear();
    labelRects.clear();

    // Two columns of the truncated half width: for an odd width the last pixel column stays unused.
    const int w0 = truncMul (w, 0.5f);
    const int centres[] { w0 / 2, w0 + w0 / 2 };

    const int capH = juce::jmax (0, truncMul (h, 0.225f));
    const int capY = truncMul (h, 0.14f);
    const int capW = truncMul (w0, 0.46f);
    for (int c : centres)
        captionRects.add ({ c - capW / 2, capY, capW, capH });

    // For 201 x 105 pixels the captions are 23 high from y = 14, so top is 14 + 23 + 11 = 48 and
    // bottom is 94: labels 82 wide and 46 high, centred on x = 50 and 150.
    const int lw = truncMul (w, 0.41f);
    const int top = capY + capH + truncMul (capH, 0.5f);
    const int bottom = truncMul (h, 0.9f);
    for (int c : centres)
        labelRects.add ({ c - lw / 2, juce::jmin (top, bottom), lw, juce::jmax (0, bottom - top) });

    const float cx = (float) w * 0.5f;
    // The gradient is radial: its centre lies a tenth of the height above the top edge, and its
    // radius of 1.1 heights ends at the middle of the bottom edge.
    background = juce::ColourGradient (juce::Colour (0xff5dab70), cx, -0.1f * (float) h,
                                       juce::Colour (0xff438f55), cx, (float) h, true);
}

void SimpleDelayTimeDispPanel::resized()
{
    calcLayout();
    for (int i = 0; i < 2; ++i)
        valueLabels[i].setBounds (entryOrEmpty (labelRects, i));
}

void SimpleDelayTimeDispPanel::paint (juce::Graphics& g)
{
    // The component is opaque, so the corners outside the rounded rectangle have to be painted
    // too.
    g.fillAll (juce::Colour (0xff202020));
    g.setGradientFill (background);
    g.fillRoundedRectangle (localAreaF.reduced (3.0f), 3.0f);

    g.setFont (juce::Font ("SemiBold", (float) entryOrEmpty (captionRects, 0).getHeight() * 0.95f, juce::Font::plain));
    g.setColour (palette.get()[0].darker (0.9f));
    for (int i = 0; i < captionRects.getNumRectangles(); ++i)
        g.drawFittedText (i == 0 ? "LEFT" : "RIGHT", captionRects.getRectangle (i), juce::Justification::centred, 1, 0.5f);
}

void SimpleDelayTimeDispPanel::timerCallback (int timerId)
{
    if (timerId == tempoWatchTimer && delayTempo.bpm() != textTempo)
        triggerAsyncUpdate();
}

void SimpleDelayTimeDispPanel::handleAsyncUpdate()
{
    // Stored even when no panel is found; otherwise the timer would ask for another update at each
    // tick after a tempo change.
    textTempo = delayTempo.bpm();
    auto* panel = findParentComponentOfClass<TimeDispOwner<SimpleDelayTimeDispPanel>>();
    if (panel == nullptr)
        return;

    const auto texts = TimeDispTexts::simple (panel->readTimeState(), timeRanges, textTempo);
    for (int i = 0; i < 2; ++i)
        valueLabels[i].setText (texts[i], juce::dontSendNotification);
}
