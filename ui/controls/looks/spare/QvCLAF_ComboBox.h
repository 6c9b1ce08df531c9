#pragma once

#include "ui/controls/looks/QvCLAF_Base.h"

/** A flat combo box: the text centred left of a pair of up and down arrows. Message thread only. */
class QvCLAF_ComboBox : public QvCLAF_Base
{
public:
    QvCLAF_ComboBox() = default;

    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;

    /** The two arrows in the button area: up above the middle, down below it. */
    static juce::Path arrowsFor (juce::Rectangle<float> button);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvCLAF_ComboBox)
};
