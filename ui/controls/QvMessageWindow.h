#pragma once

#include "QvTessel_GuiBase.h"

/** A full-window message overlay: black, with a coloured box and a short text in the middle.
    A click hides it again through the editor that holds it.

    The text is wrapped at word breaks (a word longer than a line, such as a long file name, is broken
    where it must) and centred. It stays readable at every size: where the box's own proportions leave
    too little room, the text keeps at least minFontHeight and the box grows around it, up to the whole
    window less a small margin. */
class QvMessageWindow : public QvTessel_GuiBase
{
public:
    /** The smallest text height the window draws with, in pixels. */
    static constexpr float minFontHeight = 12.0f;

    QvMessageWindow (const juce::String& message, juce::Colour boxColour, juce::Colour textColour,
                     juce::Colour c1, juce::Colour c2, juce::Colour c3, juce::Colour c4);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;

    juce::Rectangle<int> getBoxRect() const noexcept  { return boxRect; }
    juce::Rectangle<int> getTextRect() const noexcept { return textRect; }
    float getFontHeight() const noexcept               { return fontHeight; }
    const juce::String& getMessage() const noexcept   { return message; }
    /** Where the glyphs of the text end up, in the window's coordinates. */
    juce::Rectangle<float> getTextBounds() const      { return glyphs.getBoundingBox (0, -1, true); }

private:
    /** Lays the text out in the given width and font height, centred in area; returns the text's height. */
    float layOut (juce::Rectangle<int> area, float height);

    juce::Rectangle<int> textRect, boxRect;
    juce::String message;
    juce::Colour boxColour, textColour;
    juce::Colour extraColours[4];
    float fontHeight = 0.0f;
    juce::GlyphArrangement glyphs;
};
