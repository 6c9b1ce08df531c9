#include "../LookShotSupport.h"
#include "ui/editor/fxunit/QvFx_MainPanel2.h"

// The FX-unit panel (built by no editor) at 800 x 250, drawn at the harness scale, for the empty unit
// (type 0), a delay (type 1, Sync and XFB on) and the reverb (type 22, HiCut on). The sheet names the
// panel and the children the probes need: "power", "selector", "step-<k>", "die", "label", "slider",
// "knob-<i>" and "button-<i>", in sheet pixels.
namespace lookshot
{
    namespace
    {
        Sheet fxUnitSheet (int type, const std::vector<int>& buttonsOn, float scale)
        {
            QvFx_MainPanel2 panel;
            panel.setSize (800, 250);
            panel.getTypeSelector().setSelectedItemIndex (type, juce::sendNotificationSync);
            for (int i : buttonsOn)
                panel.getUnitButton (i).setToggleState (true, juce::sendNotification);

            const auto inSheet = [scale] (juce::Rectangle<int> r) { return (r.toFloat() * scale).toNearestInt(); };
            Sheet sheet;
            sheet.image = panel.createComponentSnapshot (panel.getLocalBounds(), true, scale);
            sheet.cells.emplace_back ("panel", inSheet (panel.getLocalBounds()));
            sheet.cells.emplace_back ("power", inSheet (panel.getPowerButton().getBounds()));
            sheet.cells.emplace_back ("selector", inSheet (panel.getTypeSelector().getBounds()));
            for (int k = 0; k < 2; ++k)
                sheet.cells.emplace_back ("step-" + juce::String (k), inSheet (panel.getTypeStepButton (k).getBounds()));
            sheet.cells.emplace_back ("die", inSheet (panel.getAuxButton (0).getBounds()));
            sheet.cells.emplace_back ("label", inSheet (panel.getButtonColumnLabel().getBounds()));
            sheet.cells.emplace_back ("slider", inSheet (panel.getSliderUnit().getBounds()));
            for (int i = 0; i < QvFx_MainPanel2::numUnits; ++i)
            {
                sheet.cells.emplace_back ("knob-" + juce::String (i), inSheet (panel.getKnobUnit (i).getBounds()));
                sheet.cells.emplace_back ("button-" + juce::String (i), inSheet (panel.getUnitButton (i).getBounds()));
            }
            return sheet;
        }
    }

    void addFxUnitCases (std::vector<Case>& cases)
    {
        struct Row { const char* name; int type; std::vector<int> on; };
        static const Row rows[] = { { "fx-unit-type-0", 0, {} }, { "fx-unit-type-1", 1, { 0, 2 } }, { "fx-unit-type-22", 22, { 0 } } };
        for (const auto& row : rows)
        {
            Case c;
            c.name = row.name;
            c.renderSheet = [&row] (Env&, float scale) { return fxUnitSheet (row.type, row.on, scale); };
            cases.push_back (std::move (c));
        }
    }
}
