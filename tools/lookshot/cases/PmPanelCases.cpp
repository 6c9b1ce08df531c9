#include "../LookShotSupport.h"
#include "ModePanelSheet.h"
#include "plugin/PluginProcessor.h"
#include "ui/delaymodes/QvTessel_PmDelayPanel.h"

// The hidden PM panel, bound to a processor's state and laid out at the delay section's size in an editor
// at the harness scale, drawn at 1:1. Time A, ADJ and Time B are at their tops and "x2" is chosen, so both
// times read "1ms". Besides the whole panel ("panel"), the sheet names the children the probes need:
// "fb" (FB A), "frame-0", "display", "value-<i>", "mul-<i>" (the multiplier segments), and
// "vol-caption-<i>" / "pan-caption-<i>" (the sub-panels' caption rectangles), all in sheet pixels.
namespace lookshot
{
    namespace
    {
        Sheet pmSheet (Env& env, float scale)
        {
            auto& state = env.processor().getValueTreeState();
            auto* fb = state.getParameter ("simpl_fb");
            fb->setValueNotifyingHost (fb->convertTo0to1 (0.4f));

            using Panel = QvTessel_PmDelayPanel;
            Panel panel;
            panel.attachToParameters (state);
            const auto size = sectionSizeAt (scale);
            panel.setSize (size.x, size.y);
            for (int i : { Panel::timeA, Panel::adjust, Panel::timeB })
                panel.getKnob (i).getFxKnob().setValue (1.0, juce::sendNotificationSync);
            auto& multiplier = panel.getMultiplierSelector();
            multiplier.getSegment (1).setToggleState (true, juce::sendNotification);   // a click, without the pressed look

            // The click and the display's texts arrive through asynchronous messages.
            auto& display = panel.getTimeDisplay();
            if (! pumpUntil ([&] { return display.getValueLabel (0).getText() == "1ms"; }))
                return {};

            auto sheet = modePanelSheet (panel, Panel::fbA, display);
            for (int i = 0; i < multiplier.getNumSegments(); ++i)
                sheet.cells.emplace_back ("mul-" + juce::String (i),
                                          multiplier.getSegment (i).getBounds() + multiplier.getPosition());
            for (int i = 0; i < 2; ++i)
            {
                auto& vol = panel.getVolPanel (i);
                auto& pan = panel.getPanPanel (i);
                sheet.cells.emplace_back ("vol-caption-" + juce::String (i), vol.getCaptionRect() + vol.getPosition());
                sheet.cells.emplace_back ("pan-caption-" + juce::String (i), pan.getCaptionRect() + pan.getPosition());
            }
            return sheet;
        }
    }

    void addPmPanelCases (std::vector<Case>& cases)
    {
        Case c;
        c.name = "pm";
        c.renderSheet = &pmSheet;
        cases.push_back (std::move (c));
    }
}
