#pragma once

#include "ui/controls/QvTessel_GuiBase.h"
#include "ui/controls/looks/buttons/QvCLAF_FlatButton.h"

class QvTessel_MenuPanel;

/** The content of the Save button's call-out box: a question and two buttons, "Overwrite" (save into the
    current preset) and "Save as new". A choice goes to the menu panel's editor, then the box closes.
    Message thread only. */
class QvOverWritePresetWndw : public QvTessel_GuiBase
{
public:
    /** The buttons' command ids: they only tell the two apart. */
    enum Choice { overwriteChoice = 0, saveAsNewChoice = 1 };

    /** The last four colours are kept but not drawn. */
    QvOverWritePresetWndw (QvTessel_MenuPanel* owner, juce::String message, juce::Colour background,
                           juce::Colour text, juce::Colour, juce::Colour, juce::Colour, juce::Colour);
    ~QvOverWritePresetWndw() override;

    void calcLayout() override;
    void resized() override;
    void paint (juce::Graphics&) override;
    /** Clicks on the background do nothing. */
    void mouseDown (const juce::MouseEvent&) override {}

    /** Sends the button's choice to the owner's editor, then closes the enclosing call-out box. */
    void buttonChosen (juce::Button* button);

    juce::TextButton& getOverwriteButton() noexcept               { return overwriteButton; }
    juce::TextButton& getSaveAsNewButton() noexcept               { return saveAsNewButton; }
    juce::Rectangle<int> getMessageArea() const noexcept          { return messageArea; }
    const juce::RectangleList<int>& getButtonRects() const noexcept { return buttonRects; }
    const juce::String& getMessage() const noexcept               { return message; }
    QvCLAF_FlatButton& getButtonLook() const noexcept             { return flatButtonLook.get(); }

private:
    void setupButton (juce::TextButton& button, const juce::String& text, Choice choice);

    SharedRef<QvCLAF_FlatButton> flatButtonLook;
    juce::Rectangle<int> messageArea, windowArea;
    juce::RectangleList<int> buttonRects;
    juce::String message;
    juce::Colour backgroundColour, textColour;
    juce::Colour spareColours[4];
    juce::TextButton overwriteButton, saveAsNewButton;
    // The panel may go while the box is still closing: then a late click reaches nothing.
    juce::Component::SafePointer<QvTessel_MenuPanel> owner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvOverWritePresetWndw)
};
