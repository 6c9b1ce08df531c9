#pragma once

#include "../LookCase.h"
#include "ui/delaymodes/ColumnTimeDispPanel.h"
#include "ui/delaymodes/ModePanelBase.h"

namespace lookshot
{
    /** A mode panel drawn at 1:1, with the cells every mode panel's probes need: "panel", "fb" (the knob
        fbKnob), "frame-0", "display" and "value-<i>" (the display's value labels), in the panel's pixels. */
    inline Sheet modePanelSheet (ModePanelBase& panel, int fbKnob, const ColumnTimeDispPanel& display)
    {
        Sheet sheet;
        sheet.image = panel.createComponentSnapshot (panel.getLocalBounds(), true, 1.0f);
        sheet.cells.emplace_back ("panel", panel.getLocalBounds());
        sheet.cells.emplace_back ("fb", panel.getKnob (fbKnob).getBounds());
        sheet.cells.emplace_back ("frame-0", panel.getFrameRects().getRectangle (0));
        sheet.cells.emplace_back ("display", display.getBounds());
        for (int i = 0; i < display.getNumColumns(); ++i)
            sheet.cells.emplace_back ("value-" + juce::String (i),
                                      display.getValueLabel (i).getBounds() + display.getPosition());
        return sheet;
    }
}
