/*
 * Polls the main mouse source on a timer and copies the tooltip found there into the label's text.
 */
#include "EditorHelpLine.h"

EditorHelpLine::EditorHelpLine() : juce::Label ("tooltip", {})
{
    // Without hover there is no resting pointer to follow, so the timer stays off.
    if (juce::Desktop::getInstance().getMainMouseSource().canHover())
        startTimer (refreshIntervalMs);
}

EditorHelpLine::~EditorHelpLine()
{
    stopTimer();
}

void EditorHelpLine::refresh()
{
    auto* under = juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse();
    juce::String tip;
    if (auto* client = dynamic_cast<juce::TooltipClient*> (under))
        if (! under->isCurrentlyBlockedByAnotherModalComponent())
            tip = client->getTooltip();
    setText (tip, juce::dontSendNotification);
}
