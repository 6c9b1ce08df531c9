#pragma once

#include "ui/controls/looks/QvCLAF_Base.h"

/** A two-option switch whose options come from the button text ("LP/HP" shows "LP" and "HP"; off
    selects the left, on the right), or a plain toggle for any other text. "----" draws it inactive.
    Message thread only. */
class QvCLAF_SwitchButton : public QvCLAF_Base
{
public:
    QvCLAF_SwitchButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool highlighted, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override;

    struct PairText
    {
        const char* text;
        const char* left;
        const char* right;
        float fontScale;   // of the text area's height
    };

    /** The pair for a button text, or nullptr for a single text. */
    static const PairText* findPair (const juce::String& text);

private:
    // Per-draw geometry of the shared instance: written by the background, read by the text.
    juce::Rectangle<float> bounds, inner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvCLAF_SwitchButton)
};
