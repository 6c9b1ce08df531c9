#pragma once

#include "QvTessel_GuiBase.h"

/** A full-window message overlay: black, with a coloured box and a short text in the middle.
    A click hides it again through the editor that holds it. */
class QvMessageWindow : public QvTessel_GuiBase
{
public:
    QvMessageWindow (const juce::String& message, juce::Colour boxColour, juce::Colour textColour,
                     juce::Colour c1, juce::Colour c2, juce::Colour c3, juce::Colour c4);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;

    juce::Rectangle<int> getBoxRect() const noexcept  { return boxRect; }
    juce::Rectangle<int> getTextRect() const noexcept { return textRect; }
    const juce::String& getMessage() const noexcept   { return message; }

private:
    juce::Rectangle<int> textRect, boxRect;
    juce::String message;
    juce::Colour boxColour, textColour;
    juce::Colour extraColours[4];
};
