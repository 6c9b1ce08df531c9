#include "../LookCase.h"

namespace lookshot
{
    // Cases for the button looks, icons.
    void addButtonLookCases (std::vector<Case>&)
    {
    }
}
