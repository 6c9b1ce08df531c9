#pragma once

#include "ui/controls/icons/QvIcons.h"

/** The generated icon table (QvIconData.cpp, written by tools/icongen). */
namespace QvIcons::data
{
    extern const Entry entries[];
    extern const int numEntries;
}
