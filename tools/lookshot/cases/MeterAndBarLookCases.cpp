#include "../LookCase.h"

namespace lookshot
{
    // Cases for the meter unit, lamp, tab bar, toolbar, spare looks.
    void addMeterAndBarCases (std::vector<Case>&)
    {
    }
}
