#include "GuiPalette.h"

namespace
{
    // An entry is either a constant or a shade of an earlier entry: darker(d), then brighter(b), each
    // only when its amount is non-zero. Shades use the framework's truncating colour operations.
    struct EntrySpec
    {
        juce::uint32 argb;
        int base;
        float darker;
        float brighter;
    };

    constexpr int constant = -1;

    constexpr EntrySpec constantEntry (juce::uint32 argb) { return { argb, constant, 0.0f, 0.0f }; }
    constexpr EntrySpec shade (int base, float darker, float brighter = 0.0f) { return { 0, base, darker, brighter }; }

    constexpr EntrySpec entrySpecs[GuiPalette::numEntries] = {
        constantEntry (0xff3cb37a),   //  0
        constantEntry (0xff050604),   //  1
        constantEntry (0xff1b1918),   //  2
        constantEntry (0xffdbdbce),   //  3
        constantEntry (0xff5c8a70),   //  4
        constantEntry (0xff202020),   //  5
        shade (3, 0.6f),              //  6
        shade (3, 0.1f),              //  7
        constantEntry (0xff78736f),   //  8
        constantEntry (0xff282625),   //  9
        shade (3, 0.1f),              // 10
        constantEntry (0xff5b7c7d),   // 11
        shade (11, 0.7f),             // 12
        shade (6, 0.15f),             // 13
        shade (3, 0.1f),              // 14
        shade (3, 0.1f),              // 15
        constantEntry (0xff585552),   // 16
        constantEntry (0xffe5e5e5),   // 17
        constantEntry (0xff606060),   // 18
        shade (3, 0.6f, 0.15f),       // 19: two steps, not one combined amount
        shade (3, 0.48f),             // 20
        shade (16, 0.55f),            // 21
        shade (6, 0.5f),              // 22
        constantEntry (0xff020202),   // 23
        shade (7, 0.2f),              // 24
        shade (3, 0.51f),             // 25
        constantEntry (0xff1a1a19),   // 26
        shade (19, 0.32f),            // 27
        shade (27, 0.4f),             // 28
        constantEntry (0xff0073a8),   // 29
        constantEntry (0xff00885a),   // 30
        constantEntry (0xffaf0082),   // 31
        constantEntry (0xff72640c),   // 32
        constantEntry (0xff00a1e9),   // 33
        constantEntry (0xff00a968),   // 34
        constantEntry (0xffb20c87),   // 35
        constantEntry (0xff7e7222),   // 36
        constantEntry (0xff00a1e9),   // 37
        constantEntry (0xff00a968),   // 38
        constantEntry (0xffe4007f),   // 39
        constantEntry (0xfffcc800),   // 40
        shade (3, 0.0f, 0.1f),        // 41
        constantEntry (0x00909090),   // 42: fully transparent
        constantEntry (0xff00a1e9),   // 43
        constantEntry (0xffe74236),   // 44
        constantEntry (0xffcccccc),   // 45
        constantEntry (0xff248984),   // 46
        constantEntry (0xffffffff),   // 47
        shade (3, 0.05f),             // 48..54: one per effect-unit type group
        shade (3, 0.05f),
        shade (3, 0.05f),
        shade (3, 0.05f),
        shade (3, 0.05f),
        shade (3, 0.05f),
        shade (3, 0.05f),
        shade (3, 0.0f, 0.1f)         // 55
    };
}

GuiPalette::GuiPalette()
{
    for (size_t i = 0; i < colours.size(); ++i)
    {
        const auto& spec = entrySpecs[i];
        if (spec.base == constant)
        {
            colours[i] = juce::Colour (spec.argb);
            continue;
        }

        jassert (spec.base < (int) i);
        auto c = colours[(size_t) spec.base];
        if (spec.darker > 0.0f)   c = c.darker (spec.darker);
        if (spec.brighter > 0.0f) c = c.brighter (spec.brighter);
        colours[i] = c;
    }
}

juce::Colour GuiPalette::operator[] (int index) const noexcept
{
    jassert (juce::isPositiveAndBelow (index, numEntries));
    return colours[juce::isPositiveAndBelow (index, numEntries) ? (size_t) index : 0];
}

GuiPalette& acquireSharedPalette()    { return SharedObjectHolder<GuiPalette>::acquire(); }
void releaseSharedPalette()           { SharedObjectHolder<GuiPalette>::release(); }
