#include "QvMessageWindow.h"
#include "../editor/PluginEditor.h"

QvMessageWindow::QvMessageWindow (const juce::String& m, juce::Colour box, juce::Colour text,
                                  juce::Colour c1, juce::Colour c2, juce::Colour c3, juce::Colour c4)
    : message (m), boxColour (box), textColour (text), extraColours { c1, c2, c3, c4 }
{
    setOpaque (true);
}

float QvMessageWindow::layOut (juce::Rectangle<int> area, float height)
{
    fontHeight = height;
    glyphs.clear();
    glyphs.addJustifiedText (juce::Font ("SemiBold", height, juce::Font::bold), message, (float) area.getX(), 0.0f,
                             (float) area.getWidth(), juce::Justification::horizontallyCentred);
    // The lines' boxes (ascent to descent), whitespace included: the height the text takes.
    const auto lines = glyphs.getBoundingBox (0, -1, true);
    glyphs.moveRangeOfGlyphs (0, -1, 0.0f, area.toFloat().getCentreY() - lines.getCentreY());
    return lines.getHeight();
}

void QvMessageWindow::resized()
{
    const int w = getWidth(), h = getHeight();
    localArea = getLocalBounds();
    localAreaF = localArea.toFloat();
    const int m = (int) ((float) h * 0.35f);
    const int bw = juce::jmax (0, w - 2 * m), bh = juce::jmax (0, h - 2 * m);
    boxRect = { m, m, bw, bh };

    const int e = (int) ((float) bh * 0.15f);
    const int tw = juce::jmax (0, bw - 2 * e);
    int th = juce::jmax (0, bh - 2 * e);
    th -= juce::jmin (th, (int) ((float) th * 0.1f));
    textRect = { m + e, m + e, tw, th };

    // The box's own proportions and text height (0.16 of the text area's) where they hold the text at a
    // readable height; otherwise the box grows around it, the text getting smaller only while it does
    // not fit the window, never below the smallest readable height.
    for (float height = juce::jmax (0.16f * (float) th, minFontHeight);; height = juce::jmax (minFontHeight, 0.9f * height))
    {
        if (layOut (textRect, height) <= (float) textRect.getHeight())
            return;

        const int margin = juce::jmax (1, (int) (0.04f * (float) juce::jmin (w, h)));
        const int pad = (int) std::ceil (0.5f * height);
        const auto room = localArea.reduced (margin + pad);
        if (layOut (room, height) <= (float) room.getHeight() || height <= minFontHeight)
        {
            const auto lines = glyphs.getBoundingBox (0, -1, true).getSmallestIntegerContainer();
            textRect = lines.getIntersection (room);
            boxRect = lines.expanded (pad).getIntersection (localArea.reduced (margin));
            return;
        }
    }
}

void QvMessageWindow::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff000000));
    g.setColour (boxColour);
    g.fillRect (boxRect);
    g.setColour (textColour);
    glyphs.draw (g);
}

void QvMessageWindow::mouseDown (const juce::MouseEvent&)
{
    if (auto* editor = findParentComponentOfClass<QvtesselAudioProcessorEditor>())
        editor->hideMessageWindow();
}
