#include "../LookCase.h"

namespace lookshot
{
    // Cases for the label looks.
    void addLabelLookCases (std::vector<Case>&)
    {
    }
}
