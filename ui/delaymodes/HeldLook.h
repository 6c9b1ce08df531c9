#pragma once

#include "engine/core/SharedObjectHolder.h"

/** Holds a shared look for a component that derives from it ahead of its component base, so the look
    is taken before any child uses it and given back after the last child is gone. */
template <typename Look>
struct HeldLook
{
    SharedRef<Look> look;
};
