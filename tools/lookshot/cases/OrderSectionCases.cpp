#include "../LookCase.h"
#include "OrderSectionRig.h"

// The effect-order section (never on screen in the editor) at 399 x 21: "default" with the stored order
// "TB:1 2 3 4 5 6", "reversed" after "procorder" became "TB:6 5 4 3 2 1" on the tree.
namespace lookshot
{
    void addOrderSectionCases (std::vector<Case>& cases)
    {
        Case c;
        c.name = "order-section";
        c.build = [] (Env&)
        {
            std::vector<Cell> cells;
            for (auto reversed : { false, true })
            {
                auto rig = std::make_unique<OrderSectionRig<>>();
                if (reversed)
                    rig->setStoredOrder ("TB:6 5 4 3 2 1");
                cells.push_back ({ reversed ? "reversed" : "default", std::move (rig), false });
            }
            return cells;
        };
        cases.push_back (std::move (c));
    }
}
