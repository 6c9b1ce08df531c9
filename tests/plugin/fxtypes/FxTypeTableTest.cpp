/*
 * Checks the shared table that gives effect types their captions, default values, popup flags and
 * value formatters, indexed first by type and then by knob. Tests reach it through an
 * FxTypeTableRef, a counted reference that keeps the one table alive while it is held. The
 * references here are locals, so each is given back when its test ends; the lifetime test needs
 * that, as it starts from a count of zero.
 */
#include "plugin/fxtypes/FxTypeTable.h"
#include "plugin/PluginProcessor.h"
#include <gtest/gtest.h>
#include <set>

TEST (FxTypeTable, CaptionsAreKeptExactly)
{
    FxTypeTableRef table;
    struct Row { int type; std::array<const char*, 4> knobs, buttons; };
    // Captions are compared character for character: the space at the end of "Attack " and
    // "Sustain " in type 21 is part of the text. Types without a row are not checked.
    const Row rows[] = {
        { 0,  { "----", "----", "----", "----" },        { "----", "----", "----", "----" } },
        { 1,  { "Time", "L-R Offst", "FBK", "Tone" },    { "Sync", "----", "XFB", "----" } },
        { 11, { "Rate", "Depth", "FBK", "Delay" },       { "----", "Width", "+/-", "----" } },
        { 16, { "BitDep", "SampRare", "HP", "LP" },      { "1/2", "----", "----", "----" } },
        { 19, { "Thresh", "Attack", "Release", "Gain" }, { "4/1/8/1", "----", "----", "----" } },
        { 21, { "Attack ", "Sustain ", "Gain", "----" }, { "----", "----", "----", "----" } },
        { 22, { "Pre", "Decay", "HiDamp", "Gain" },      { "HiCut", "LoCut", "----", "----" } },
    };

    for (const auto& r : rows)
        for (size_t k = 0; k < 4; ++k)
        {
            EXPECT_EQ (table->knobCaptions[(size_t) r.type][k], juce::String (r.knobs[k])) << r.type << " " << k;
            EXPECT_EQ (table->buttonCaptions[(size_t) r.type][k], juce::String (r.buttons[k])) << r.type << " " << k;
        }
}

TEST (FxTypeTable, DefaultsIncludeTheLevelSlider)
{
    FxTypeTableRef table;
    // Slots 0 to 3 are the knobs and slot 4 is the level slider, so type 2 starts with its level
    // at 1.
    struct Row { int type; std::array<float, 5> defaults; };
    const Row rows[] = {
        { 0,  { 0, 0, 0, 0, 0.5f } },
        { 2,  { 0.5f, 1, 0.5f, 0.5f, 1 } },
        { 11, { 0.5f, 0.5f, 0.5f, 0, 0.5f } },
        { 16, { 1, 1, 0, 1, 1 } },
        { 22, { 0, 0.5f, 0.5f, 0, 0.5f } },
    };

    for (const auto& r : rows)
        for (size_t d = 0; d < 5; ++d)
            EXPECT_EQ (table->defaults[(size_t) r.type][d], r.defaults[d]) << r.type << " " << d;
}

TEST (FxTypeTable, PopupOnlyOnTheFirstKnobOfTheDelayAndVowelTypes)
{
    FxTypeTableRef table;
    // The loop below runs over every type, so a type that gains a popup must be added here too.
    const std::set<int> withPopup { 1, 2, 3, 4, 8 };

    for (int type = 0; type < FxTypeTable::numTypes; ++type)
    {
        const auto& flags = table->popupFlags[(size_t) type];
        EXPECT_EQ (flags[0], withPopup.count (type) ? 1 : 0) << type;
        for (size_t k = 1; k < 5; ++k)
            EXPECT_EQ (flags[k], 0) << type << " " << k;
    }
}

TEST (FxTypeTable, FormattersFollowTheirKnobs)
{
    FxTypeTableRef table;
    struct Case { int type, knob; float v; const char* text; };
    // v is the knob position from 0 to 1. End positions tell similar rules apart: at 1, knob 1 of
    // type 20 reads 500.2ms but knob 0 of type 22 reads 500ms.
    const Case cases[] = {
        { 0, 0, 0.3f, "----" },   { 1, 1, 0.0f, "-30%" },     { 4, 1, 1.0f, "+100%" },   { 5, 2, 1.0f, "+12dB" },
        { 8, 0, 1.0f, "u" },      { 8, 2, 0.0f, "Men" },      { 10, 0, 1.0f, "2.05Hz" }, { 14, 1, 1.0f, "+12 st" },
        { 16, 0, 0.0f, "2bit" },  { 19, 1, 1.0f, "99.8ms" },  { 19, 2, 0.0f, "8ms" },    { 20, 2, 1.0f, "1500.2ms" },
        { 20, 1, 1.0f, "500.2ms" }, { 22, 0, 1.0f, "500ms" }, { 21, 1, 0.0f, "-100%" },  { 9, 0, 1.0f, "25ms" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (table->formatters[(size_t) c.type][(size_t) c.knob] (c.v), juce::String (c.text)) << c.type << " " << c.knob;

    EXPECT_EQ (table->delayTimeFormatter (0.0f), "30ms");
    EXPECT_EQ (table->delayTimeFormatter (1.0f), "1000ms");
    EXPECT_EQ (table->noteFormatter (0.0f), "1/128");
    EXPECT_EQ (table->noteFormatter (1.0f), "1/1");
}

TEST (FxTypeTable, ProcessorsShareOneTableForTheirLifetime)
{
    ASSERT_EQ (SharedObjectHolder<FxTypeTable>::getUseCount(), 0);
    {
        // Held by pointer so that the first can go while the second still has its reference: the
        // count goes from 2 to 1 and, at the end of the block, to 0.
        auto first = std::make_unique<QvtesselAudioProcessor>();
        auto second = std::make_unique<QvtesselAudioProcessor>();
        EXPECT_EQ (&first->fxTypeTable.get(), &second->fxTypeTable.get());
        EXPECT_EQ (SharedObjectHolder<FxTypeTable>::getUseCount(), 2);

        first.reset();
        EXPECT_EQ (second->fxTypeTable->knobCaptions[1][0], "Time"); // still alive for the remaining processor
    }
    EXPECT_EQ (SharedObjectHolder<FxTypeTable>::getUseCount(), 0);
}
