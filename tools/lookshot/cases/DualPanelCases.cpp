#include "../LookShotSupport.h"
#include "ModePanelSheet.h"
#include "plugin/PluginProcessor.h"
#include "ui/delaymodes/QvTessel_DualDelayPanel.h"
#include "ui/delaymodes/TimeDispTexts.h"

// The hidden DUAL panel, bound to a processor's state and laid out at the delay section's size in an
// editor at the harness scale (549 x 275 at 100 %, 1100 x 550 at 200 %), drawn at 1:1. Delay 1 at 0.5 on
// the stored range, delay 2 at 0.75 on "M", FB1 at 0.4; delay 1's Sync as the state has it (off unless
// the caller turned "simpl_timel_sync" on), delay 2's off.
// Besides the whole panel ("panel"), the sheet names the children the probes need: "display",
// "value-<i>" (the display's value labels, in sheet pixels), "range-<i>" (the range selectors),
// "range-0-selected" (selector 0's selected segment, in sheet pixels), "fb" and "frame-0".
namespace lookshot
{
    namespace
    {
        void setNormalised (juce::AudioProcessorValueTreeState& state, const juce::String& id, float value)
        {
            state.getParameter (id)->setValueNotifyingHost (value);
        }

        juce::StringArray displayTexts (const DualDelayTimeDispPanel& display)
        {
            return { display.getValueLabel (0).getText(), display.getValueLabel (1).getText() };
        }

        Sheet dualPanelSheet (Env& env, float scale)
        {
            using Panel = QvTessel_DualDelayPanel;
            auto& state = env.processor().getValueTreeState();
            setNormalised (state, "simpl_timel", 0.5f);
            setNormalised (state, "simpl_timer", 0.75f);
            setNormalised (state, "simpl_timer_sync", 0.0f);
            setNormalised (state, "simpl_fb", 0.4f);

            Panel panel;
            panel.attachToParameters (state);
            const auto size = sectionSizeAt (scale);
            panel.setSize (size.x, size.y);

            // Delay 2's range names no parameter: a click puts it on "M".
            auto& range1 = panel.getRangeButton (1);
            range1.getSegment (1).setToggleState (true, juce::sendNotification);

            // The display's texts arrive with its asynchronous update.
            auto& display = panel.getTimeDisplay();
            if (! pumpUntil ([&] { return displayTexts (display) == TimeDispTexts::dual (panel.readTimeState()); }))
                return {};

            auto sheet = modePanelSheet (panel, Panel::fb1, display);
            for (int i = 0; i < 2; ++i)
                sheet.cells.emplace_back ("range-" + juce::String (i), panel.getRangeButton (i).getBounds());
            auto& range0 = panel.getRangeButton (0);
            sheet.cells.emplace_back ("range-0-selected",
                                      range0.getSegment (range0.getSelectedIndex()).getBounds() + range0.getPosition());
            return sheet;
        }
    }

    void addDualPanelCases (std::vector<Case>& cases)
    {
        Case c;
        c.name = "dual";
        c.renderSheet = &dualPanelSheet;
        cases.push_back (std::move (c));
    }
}
