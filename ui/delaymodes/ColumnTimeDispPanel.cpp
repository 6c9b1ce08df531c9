/*
 * Lays out and paints a row of captioned value columns and refreshes their texts on request. A
 * resize recomputes the rectangles and gradient, which paint() and the label bounds then use
 * unchanged. Refreshes arrive asynchronously and pull the texts from the subclass, column by
 * column.
 */
#include "ColumnTimeDispPanel.h"
#include "ModePanelParts.h"

using ModePanelParts::truncMul;
using ModePanelParts::entryOrEmpty;

ColumnTimeDispPanel::ColumnTimeDispPanel (const juce::StringArray& captionTexts, Proportions p)
    : captions (captionTexts), proportions (p)
{
    for (int i = 0; i < captions.size(); ++i)
    {
        auto* label = valueLabels.add (new juce::Label());
        addAndMakeVisible (*label);
        label->setText ("-----", juce::dontSendNotification);
        label->setLookAndFeel (&look.get());
        label->setEditable (false, false, false);
        label->setJustificationType (juce::Justification::centred);
        label->setColour (juce::Label::textColourId, palette.get()[0].darker (0.9f));
    }
    // Opaque obliges paint() to cover every pixel, which its opening fillAll does.
    setOpaque (true);
}

ColumnTimeDispPanel::~ColumnTimeDispPanel()
{
    // A refresh still queued must not run once the labels are going.
    cancelPendingUpdate();
    for (auto* label : valueLabels)
        label->setLookAndFeel (nullptr);
}

void ColumnTimeDispPanel::calcLayout()
{
    const int w = getWidth(), h = getHeight(), n = captions.size();
    localArea = { 0, 0, w, h };
    localAreaF = localArea.toFloat();
    captionRects.clear();
    labelRects.clear();

    const int c = truncMul (w, proportions.columnWidth);
    juce::Array<int> centres;
    for (int i = 0; i < n; ++i)
    {
        // With w = 261 and c = 86, a last column that takes the rest is 261 - 172 = 89 wide and
        // centred at 172 + 44 = 216, not 215.
        const int width = i == n - 1 && proportions.lastColumnTakesRest ? juce::jmax (0, w - i * c) : c;
        centres.add (i * c + width / 2);
    }

    // RectangleList drops empty rectangles and trims overlapping ones, so captions and labels must
    // stay narrower than the column spacing to keep one entry per column. At tiny sizes the lists
    // can be shorter than the captions, hence the guarded reads in resized() and paint().
    const int capW = truncMul (c, proportions.captionWidth);
    const int capH = juce::jmax (0, truncMul (h, 0.225f));
    const int capY = truncMul (h, 0.14f);
    for (int centre : centres)
        captionRects.add ({ centre - capW / 2, capY, capW, capH });

    // Each value label is centred under its caption (the column centre).
    const int lw = truncMul (w, proportions.labelWidth);
    // For h = 105 the caption is 23 high at y = 14, so the label starts at 14 + 23 + 11 = 48 and
    // ends at 94.
    const int top = capY + capH + truncMul (capH, 0.5f);
    const int bottom = truncMul (h, 0.9f);
    for (int centre : centres)
        labelRects.add ({ centre - lw / 2, juce::jmin (top, bottom), lw, juce::jmax (0, bottom - top) });

    // Radial: centred a tenth of the height above the top edge, with a radius of 1.1 h.
    const float cx = (float) w * 0.5f;
    background = juce::ColourGradient (juce::Colour (0xff5dab70), cx, -0.1f * (float) h,
                                       juce::Colour (0xff438f55), cx, (float) h, true);
}

void ColumnTimeDispPanel::resized()
{
    calcLayout();
    for (int i = 0; i < valueLabels.size(); ++i)
        valueLabels[i]->setBounds (entryOrEmpty (labelRects, i));
}

void ColumnTimeDispPanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff202020));
    g.setGradientFill (background);
    g.fillRoundedRectangle (localAreaF.reduced (3.0f), 3.0f);

    g.setFont (juce::Font ("SemiBold", (float) entryOrEmpty (captionRects, 0).getHeight() * 0.95f, juce::Font::plain));
    g.setColour (palette.get()[0].darker (0.9f));
    for (int i = 0; i < captionRects.getNumRectangles() && i < captions.size(); ++i)
        g.drawFittedText (captions[i], captionRects.getRectangle (i), juce::Justification::centred, 1, 0.5f);
}

void ColumnTimeDispPanel::handleAsyncUpdate()
{
    const auto texts = readTexts();
    for (int i = 0; i < juce::jmin (texts.size(), valueLabels.size()); ++i)
        valueLabels[i]->setText (texts[i], juce::dontSendNotification);
}
