#include "../LookCase.h"

namespace lookshot
{
    // Cases for the root look: fonts, alerts, menu, bubble, call-out, lasso, help line, message window.
    void addRootLookCases (std::vector<Case>&)
    {
    }
}
