/*
 * Builds the list of cases once, on the first call to allCases, by letting the group functions
 * append to one vector; findCase searches that same list by name.
 */
#include "LookCase.h"

namespace lookshot
{
    const std::vector<Case>& allCases()
    {
        static const std::vector<Case> cases = []
        {
            // The order of these calls is the order in which the cases are rendered.
            std::vector<Case> all;
            addRootLookCases (all);
            addButtonLookCases (all);
            addLabelLookCases (all);
            addKnobLookCases (all);
            addMeterAndBarCases (all);
            addModePanelCases (all);
            addDelayModeCases (all);
            addPmPanelCases (all);
            addFxUnitCases (all);
            addDualPanelCases (all);
            addOrderSectionCases (all);
            addMenuStripCases (all);
            return all;
        }();
        return cases;
    }

    const Case* findCase (const juce::String& name)
    {
        // Bound by reference because the returned pointer must point into the static vector, not
        // at a loop copy.
        for (auto& c : allCases())
            if (c.name == name)
                return &c;
        return nullptr;
    }
}
