/*
 * Pins the exact colours of the GUI palette and the lifetime of its shared instance. A PaletteRef
 * takes a share in the one GuiPalette when it is made and gives it back when destroyed, which the
 * use count of SharedObjectHolder makes visible. Colours are compared as whole ARGB values,
 * because a derived shade depends on the rounding of each step.
 */
#include "plugin/palette/GuiPalette.h"
#include <gtest/gtest.h>

TEST (GuiPalette, EveryEntryHasItsArgbValue)
{
    // Derived entries included: they must come out of the truncating darker/brighter exactly so.
    const juce::uint32 expected[GuiPalette::numEntries] = {
        0xff3cb37a, 0xff050604, 0xff1b1918, 0xffdbdbce, 0xff5c8a70, 0xff202020, 0xff888880, 0xffc7c7bb, // 0-7
        0xff78736f, 0xff282625, 0xffc7c7bb, 0xff5b7c7d, 0xff354849, 0xff76766f, 0xffc7c7bb, 0xffc7c7bb, // 8-15
        0xff585552, 0xffe5e5e5, 0xff606060, 0xff979790, 0xff93938b, 0xff383634, 0xff5a5a55, 0xff020202, // 16-23
        0xffa5a59b, 0xff919188, 0xff1a1a19, 0xff72726d, 0xff51514d, 0xff0073a8, 0xff00885a, 0xffaf0082, // 24-31
        0xff72640c, 0xff00a1e9, 0xff00a968, 0xffb20c87, 0xff7e7222, 0xff00a1e9, 0xff00a968, 0xffe4007f, // 32-39
        0xfffcc800, 0xffdeded2, 0x00909090, 0xff00a1e9, 0xffe74236, 0xffcccccc, 0xff248984, 0xffffffff, // 40-47
        0xffd0d0c4, 0xffd0d0c4, 0xffd0d0c4, 0xffd0d0c4, 0xffd0d0c4, 0xffd0d0c4, 0xffd0d0c4, 0xffdeded2  // 48-55
    };

    PaletteRef palette;
    for (int i = 0; i < GuiPalette::numEntries; ++i)
        EXPECT_EQ ((*palette)[i].getARGB(), expected[i]) << "entry " << i;
}

TEST (GuiPalette, TwoStepShadeDiffersFromOneCombinedAmount)
{
    PaletteRef palette;
    const auto base = (*palette)[3];
    // Blue tells the two ways apart. Darkening 206 by 0.6 gives 206 / 1.6 = 128, and brightening
    // that by 0.15 gives 255 - 127 / 1.15 = 144, or 0x90. A single step of 0.45 gives 206 / 1.45 =
    // 142. Red comes out as 151 either way.
    EXPECT_EQ ((*palette)[19].getARGB(), 0xff979790u);
    EXPECT_NE ((*palette)[19].getARGB(), base.darker (0.6f - 0.15f).getARGB());
}

TEST (GuiPalette, TransparentEntryDrawsNothing)
{
    PaletteRef palette;
    juce::Image image (juce::Image::ARGB, 4, 4, true);
    {
        juce::Graphics g (image);
        g.fillAll (juce::Colour (0xff102030));
        // The alpha of entry 42 is 0, so filling with it leaves the background as it was, whatever
        // its RGB part says.
        g.setColour ((*palette)[42]);
        g.fillAll();
    }
    EXPECT_EQ (image.getPixelAt (2, 2).getARGB(), 0xff102030u);
}

TEST (GuiPalette, OneSharedInstanceUntilTheLastUserLetsGo)
{
    const int before = SharedObjectHolder<GuiPalette>::getUseCount();
    GuiPalette* first = nullptr;
    {
        // Held by pointer so that one reference can end before the other within the same scope.
        auto editorA = std::make_unique<PaletteRef>();
        auto editorB = std::make_unique<PaletteRef>();
        first = &editorA->get();
        EXPECT_EQ (&editorB->get(), first);
        EXPECT_EQ (SharedObjectHolder<GuiPalette>::getUseCount(), before + 2);

        editorA.reset();   // closing one keeps the palette alive for the other
        EXPECT_EQ (SharedObjectHolder<GuiPalette>::getUseCount(), before + 1);
        EXPECT_EQ ((*editorB)->operator[] (3).getARGB(), 0xffdbdbceu);

        // The explicit pair used by holders that cannot keep a PaletteRef member.
        EXPECT_EQ (&acquireSharedPalette(), first);
        EXPECT_EQ (SharedObjectHolder<GuiPalette>::getUseCount(), before + 2);
        releaseSharedPalette();
    }
    EXPECT_EQ (SharedObjectHolder<GuiPalette>::getUseCount(), before);
}
