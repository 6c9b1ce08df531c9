#include "../LookCase.h"

namespace lookshot
{
    // Cases for the knobs, slots, number boxes, sliders.
    void addKnobLookCases (std::vector<Case>&)
    {
    }
}
