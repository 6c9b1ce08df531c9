// Look-harness cases of the delay-mode panels that the editor builds but never shows.

#include "tools/lookshot/LookCase.h"
#include "ui/delaymodes/QvTessel_BypassPanel.h"

namespace lookshot
{
    void addDelayModeCases (std::vector<Case>& cases)
    {
        // The BYPASS panel at the size of the section in the default editor.
        cases.push_back ({ "bypass", [] (Env&)
        {
            std::vector<Cell> cells;
            auto panel = std::make_unique<QvTessel_BypassPanel>();
            panel->setSize (549, 275);
            cells.push_back ({ "panel", std::move (panel), false });
            return cells;
        }, false, {} });
    }
}
