#include "../LookShotSupport.h"
#include "ModePanelSheet.h"
#include "plugin/PluginProcessor.h"
#include "ui/delaymodes/QvTessel_GrainDelayPanel.h"
#include "ui/delaymodes/QvTessel_GrooveDelayPanel.h"

// The hidden delay-mode panels, each bound to a processor's state and laid out at the delay section's size
// in an editor at the harness scale (549 x 275 at 100 %, 1100 x 550 at 200 %), drawn at 1:1. PingPong is on.
// Besides the whole panel ("panel"), the sheet names the children the probes need: "fb", "frame-0",
// "display", "value-<i>" (the display's value labels, in sheet pixels) and "pingpong".
namespace lookshot
{
    namespace
    {
        int truncMul (int x, float k) { return (int) ((float) x * k); }
    }

    // The window is 950 x 390 scaled, the main panel 2 narrower, the section 0.58 of its width and the
    // band between 6.5 % and 77 % of its height.
    juce::Point<int> sectionSizeAt (float s)
    {
        const int W = truncMul (950, s) - 2, H = truncMul (390, s);
        const int menu = juce::jmin (H, truncMul (H, 0.065f));
        return { juce::jmin (W, truncMul (W, 0.58f)), juce::jmax (0, truncMul (H, 0.77f) - menu) };
    }

    namespace
    {
        void setParam (juce::AudioProcessorValueTreeState& state, const juce::String& id, float plain)
        {
            auto* p = state.getParameter (id);
            p->setValueNotifyingHost (p->convertTo0to1 (plain));
        }

        template <typename Panel>
        Sheet panelSheet (Env& env, float scale)
        {
            auto& state = env.processor().getValueTreeState();
            setParam (state, "simpl_pingpong", 1.0f);
            setParam (state, "simpl_timel", 0.5f);
            setParam (state, "simpl_fb", 0.4f);

            Panel panel;
            panel.attachToParameters (state);
            const auto size = sectionSizeAt (scale);
            panel.setSize (size.x, size.y);
            // The display's texts arrive with its asynchronous update.
            auto& display = panel.getTimeDisplay();
            if (! pumpUntil ([&] { return display.getValueLabel (0).getText() != "-----"; }))
                return {};

            auto sheet = modePanelSheet (panel, Panel::fb, display);
            sheet.cells.emplace_back ("pingpong", panel.getToggle (Panel::pingPong).getBounds());
            return sheet;
        }
    }

    void addModePanelCases (std::vector<Case>& cases)
    {
        for (auto [name, render] : { std::pair { "grain", &panelSheet<QvTessel_GrainDelayPanel> },
                                     std::pair { "groove", &panelSheet<QvTessel_GrooveDelayPanel> } })
        {
            Case c;
            c.name = name;
            c.renderSheet = render;
            cases.push_back (std::move (c));
        }
    }
}
