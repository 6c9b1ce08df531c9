#include "QvMessageWindow.h"
#include "../editor/PluginEditor.h"

QvMessageWindow::QvMessageWindow (const juce::String& m, juce::Colour box, juce::Colour text,
                                  juce::Colour c1, juce::Colour c2, juce::Colour c3, juce::Colour c4)
    : message (m), boxColour (box), textColour (text), extraColours { c1, c2, c3, c4 }
{
    setOpaque (true);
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
}

void QvMessageWindow::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff000000));
    g.setColour (boxColour);
    g.fillRect (boxRect);
    g.setColour (textColour);
    g.setFont (juce::Font ("SemiBold", (float) textRect.getHeight() * 0.16f, juce::Font::bold));
    g.drawFittedText (message, textRect, juce::Justification::centred, 10, 0.1f);
}

void QvMessageWindow::mouseDown (const juce::MouseEvent&)
{
    if (auto* editor = findParentComponentOfClass<QvtesselAudioProcessorEditor>())
        editor->hideMessageWindow();
}
