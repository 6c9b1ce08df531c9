// A mode panel's control table is a whole array that keeps its length: neither a bare pointer (whose
// length nobody knows) nor a temporary array (gone before the panel reads it) makes one.
#include "ui/delaymodes/ModePanelTable.h"
#include <gtest/gtest.h>
#include <type_traits>

static_assert (std::is_constructible_v<ModePanelTable, const ModePanelControl (&)[3]>);
static_assert (! std::is_constructible_v<ModePanelTable, const ModePanelControl*>);
static_assert (! std::is_constructible_v<ModePanelTable, ModePanelControl (&&)[3]>);

TEST (ModePanelTable, HasExactlyTheArraysRows)
{
    static const ModePanelControl rows[] = { ModePanelRows::fb, ModePanelRows::xfb, { "Mix1", nullptr, nullptr } };
    const ModePanelTable table (rows);
    ASSERT_EQ (table.size(), 3);
    EXPECT_STREQ (table[0].id, "simpl_fb");
    EXPECT_STREQ (table[2].name, "Mix1");
    EXPECT_EQ (ModePanelTable().size(), 0);
}
