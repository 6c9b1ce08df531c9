#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Shared bits of the spare looks: fonts by face name, the pressed test and the icons they draw. */
namespace SpareLook
{
    /** F(face, s): the bold font of the face at height s. */
    inline juce::Font font (const juce::String& face, float height)
    {
        return juce::Font (face, height, juce::Font::bold);
    }

    /** P(face, p): the bold font of the face sized to a point height. */
    inline juce::Font pointFont (const juce::String& face, float pointHeight)
    {
        return font (face, 1.0f).withPointHeight (pointHeight);
    }

    /** The button's own state, not the flags the framework passes. */
    inline bool isPressed (const juce::Button& b)  { return b.getState() == juce::Button::buttonDown; }

    inline juce::Colour textColour (const juce::Button& b, bool on)
    {
        return b.findColour (on ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId);
    }

    /** Icon names in the icon table. */
    namespace Icons
    {
        inline constexpr const char* menuBars      = "menuBars";
        inline constexpr const char* eraser        = "eraser";
        inline constexpr const char* die           = "die";
        inline constexpr const char* chevronLeft   = "chevronLeft";
        inline constexpr const char* chevronRight  = "chevronRight";
        inline constexpr const char* upDownArrow   = "upDownArrow";
        inline constexpr const char* rightTriangle = "rightTriangle";
        inline constexpr const char* downTriangle  = "downTriangle";
    }
}
