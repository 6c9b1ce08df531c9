/*
 * Asks whether to overwrite a preset or save it as new, inside a call-out box. Each button carries
 * its choice as a command id; a click runs buttonChosen, which hands that id to the menu panel and
 * then closes the box. The message and button rectangles come from calcLayout, so they are valid
 * only after a resize.
 */
#include "QvOverWritePresetWndw.h"
#include "QvTessel_MenuPanel.h"
#include "ui/controls/looks/QvLookText.h"
#include "ui/editor/PanelMath.h"

using namespace PanelMath;

QvOverWritePresetWndw::QvOverWritePresetWndw (QvTessel_MenuPanel* ownerPanel, juce::String text,
                                              juce::Colour background, juce::Colour textCol, juce::Colour c1,
                                              juce::Colour c2, juce::Colour c3, juce::Colour c4)
    : message (std::move (text)), backgroundColour (background), textColour (textCol),
      spareColours { c1, c2, c3, c4 }, owner (ownerPanel)
{
    setupButton (overwriteButton, "Overwrite", overwriteChoice);
    setupButton (saveAsNewButton, "Save as new", saveAsNewChoice);
    setOpaque (true);
}

QvOverWritePresetWndw::~QvOverWritePresetWndw()
{
    overwriteButton.setLookAndFeel (nullptr);
    saveAsNewButton.setLookAndFeel (nullptr);
}

void QvOverWritePresetWndw::setupButton (juce::TextButton& button, const juce::String& text, Choice choice)
{
    addAndMakeVisible (button);
    button.setButtonText (text);
    button.setLookAndFeel (&flatButtonLook.get());
    button.setOpaque (true);

    const auto& p = *palette;
    button.setColour (juce::TextButton::buttonOnColourId, p[46]);
    button.setColour (juce::TextButton::buttonColourId, p[3].brighter (0.05f));
    button.setColour (juce::TextButton::textColourOffId, p[4].darker (0.1f));
    button.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffeeeeee));

    // The id only tells the buttons apart: no command manager, no generated tooltip.
    button.setCommandToTrigger (nullptr, (int) choice, false);
    // The captured reference is to a member button that itself holds this callback, so it cannot
    // outlive its target.
    button.onClick = [this, &button] { buttonChosen (&button); };
}

void QvOverWritePresetWndw::calcLayout()
{
    const int w = getWidth(), h = getHeight();
    windowArea = { 0, 0, w, h };
    localArea = windowArea;
    localAreaF = localArea.toFloat();

    const int a = part (0.15f, h);
    messageArea = { a, part (0.21f, h), nonNegative (w - 2 * a), part (0.155f, h) };
    buttonRects.clear();

    // The button zone starts one pixel below the message, but no lower than h - 1, so its height
    // cannot go negative.
    const int lowerY = messageArea.getBottom() + 1 < h ? messageArea.getBottom() + 1 : h - 1;
    const juce::Rectangle<int> lower (0, lowerY, w, nonNegative (h - 1 - lowerY));
    const auto area = lower.reduced (part (0.1f, w), part (0.3f, lower.getHeight()));

    // The top tenth of the zone is left free. A zone at 20, 55 of 160 by 26 with t = 2 and bw = 65
    // gives buttons at x 20 and x 115, both at y 57 and 24 high.
    const int t = juce::jmin (area.getHeight(), part (0.1f, area.getHeight()));
    const int bw = part (0.41f, area.getWidth());
    buttonRects.add ({ area.getX(), area.getY() + t, bw, area.getHeight() - t });
    const auto first = entry (buttonRects, 0);
    buttonRects.add ({ area.getRight() - bw, first.getY(), first.getWidth(), first.getHeight() });
}

void QvOverWritePresetWndw::resized()
{
    calcLayout();
    juce::TextButton* buttons[] = { &overwriteButton, &saveAsNewButton };
    // A RectangleList drops empty rectangles, so a tiny window may yield fewer than two; a button
    // without one keeps its old bounds.
    for (int i = 0; i < buttonRects.getNumRectangles() && i < 2; ++i)
        buttons[i]->setBounds (buttonRects.getRectangle (i));
}

void QvOverWritePresetWndw::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
    g.setColour (textColour);
    g.setFont (QvLookText::font ("SemiBold", 0.9f * (float) messageArea.getHeight()));
    // Keeps the text on one line, squeezing it to as little as a tenth of its width before cutting
    // it short.
    g.drawFittedText (message, messageArea, juce::Justification::centred, 1, 0.1f);
}

void QvOverWritePresetWndw::buttonChosen (juce::Button* button)
{
    // Take what is needed first: a save-as chooser may outlive the box, and nothing of this dialog is
    // touched once the choice has been handed on.
    juce::Component::SafePointer<juce::CallOutBox> box (findParentComponentOfClass<juce::CallOutBox>());
    if (button != nullptr)
        if (auto* panel = owner.getComponent())
            panel->handleOverwriteChoice (button->getCommandID());

    // Null when there was no enclosing box or when handing on the choice has already destroyed it.
    // A null button or a vanished panel still closes the box.
    if (box != nullptr)
        box->dismiss();
}
