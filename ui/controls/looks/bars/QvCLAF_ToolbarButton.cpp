/*
 * Paints toolbar items as rounded tabs with a name and two arrows, and gives text buttons a flat
 * body. The label painter covers the whole item first, then draws tab, name and arrows over it in
 * that order. The arrows come from arrowsFor, which works from the label area alone.
 */
#include "QvCLAF_ToolbarButton.h"

void QvCLAF_ToolbarButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool)
{
    g.fillAll (juce::Colour (0xff121212));
    g.setColour (button.findColour (button.getToggleState() ? juce::TextButton::buttonOnColourId
                                                            : juce::TextButton::buttonColourId));
    // Leaves one dark column at each side: a button 80 wide is filled from 1 to 79. The limit at 0
    // covers buttons narrower than 2 pixels.
    g.fillRect (1, 0, juce::jmax (0, button.getWidth() - 2), button.getHeight());
}

void QvCLAF_ToolbarButton::paintToolbarBackground (juce::Graphics& g, int, int, juce::Toolbar& toolbar)
{
    // Only the colour: whatever lies behind the toolbar shows between its items.
    g.setColour (toolbar.findColour (juce::Toolbar::backgroundColourId));
}

// A label at (0, 0), 100 wide and 20 high, has its right quarter at x 75 and an inset of 5.6. The
// right arrow spans x 80.6 to 94.4, and its mirror image points left from 19.4 to 5.6. If the
// quarter is no wider than two insets, the arrows have no width.
juce::Path QvCLAF_ToolbarButton::arrowsFor (int x, int y, int width, int height)
{
    const int q = (int) (0.75f * (float) width);
    const float inset = 0.28f * (float) height;
    const juce::Rectangle<float> quarter ((float) (x + q), (float) y, (float) juce::jmax (0, width - q), (float) height);
    const auto a = quarter.reduced (inset);   // sizes stop at 0
    const float r = (float) (x + width);
    const float midY = a.getY() + a.getHeight() / 2.0f;

    juce::Path p;
    p.addTriangle (a.getX(), a.getY(), a.getX(), a.getBottom(), a.getRight(), midY);
    p.addTriangle (r - a.getX(), a.getY(), r - a.getX(), a.getBottom(), r - a.getRight(), midY);
    return p;
}

void QvCLAF_ToolbarButton::paintToolbarButtonLabel (juce::Graphics& g, int x, int y, int width, int height,
                                                    const juce::String& text, juce::ToolbarItemComponent& item)
{
    const auto c = item.findColour (juce::Toolbar::backgroundColourId);
    const bool over = item.isMouseOverOrDragging();

    g.fillAll (c.darker (0.9f));

    // The tab covers the whole item, not just the label area.
    const juce::Rectangle<float> tab (1.5f, 0.0f, (float) juce::jmax (0, item.getWidth() - 3), (float) item.getHeight());
    // A darkening of 0 leaves the colour as it is, so the tab changes only under the mouse or
    // while dragged.
    g.setColour (c.darker (over ? 0.55f : 0.0f));
    g.fillRoundedRectangle (tab, 2.0f);
    g.setColour (c.brighter (0.5f));
    g.drawRoundedRectangle (tab, 2.0f, 1.0f);

    g.setFont (juce::Font ("SemiBold", 1.0f, juce::Font::bold).withPointHeight (0.53f * (float) item.getHeight()));
    g.setColour (c.brighter (3.8f));

    // A label 4 pixels wide or less gets no name, but painting goes on to the arrows, which use
    // the text's colour.
    if (width - 4 > 0)
        g.drawFittedText (text, 2, y, width - 4, height, juce::Justification::centred, 1, 0.5f);

    arrowPath = arrowsFor (x, y, width, height);
    g.fillPath (arrowPath);
}
