/*
 * Checks the wave shaper's parameters without an engine: values go in by string id and are read
 * back from the fields, and a shape list is handed over under one flag. Each test makes its own
 * WaveShaperParams, so nothing carries over. The id tests call buildParameterIds() first; the
 * shape test needs no ids.
 */
#include "engine/waveshaper/WaveShaperParams.h"
#include <gtest/gtest.h>

TEST (WaveShaperParams, IdListAndConstructionValues)
{
    WaveShaperParams p;
    p.buildParameterIds();

    // StringArray equality is ordered and case-sensitive, so a moved id fails like a missing one.
    const juce::StringArray expected {
        "ws_onoff", "ws_in", "ws_mix", "ws_out", "ws_curv", "ws_mode",
        "ws_curv_modsrc1", "ws_curv_modsrc2", "ws_curv_moddep1", "ws_curv_moddep2",
        "ws_in_modsrc1", "ws_in_modsrc2", "ws_in_moddep1", "ws_in_moddep2",
        "ws_mix_modsrc1", "ws_mix_modsrc2", "ws_mix_moddep1", "ws_mix_moddep2",
        "ws_out_modsrc1", "ws_out_modsrc2", "ws_out_moddep1", "ws_out_moddep2" };
    EXPECT_EQ (p.getParameterIds(), expected);

    EXPECT_TRUE (p.on.load());
    EXPECT_EQ (p.mode.load(), 0);
    EXPECT_EQ (p.input.load(), 0.0f);
    EXPECT_EQ (p.output.load(), 0.0f);
    EXPECT_EQ (p.mix.load(), 1.0f);
    EXPECT_EQ (p.curve.load(), 0.0f);
    for (auto* t : { &p.curveMod, &p.inputMod, &p.mixMod, &p.outputMod })
        EXPECT_FALSE (t->active.load());
    EXPECT_EQ ((float) p.curveDisplay.getValue(), 1.0f);

    p.buildParameterIds(); // a second build does not grow the list
    EXPECT_EQ (p.getParameterIds(), expected);
}

TEST (WaveShaperParams, IdsReachTheFieldsTheEngineReads)
{
    WaveShaperParams p;
    p.buildParameterIds();
    p.setParameter ("ws_onoff", 0.0f);
    p.setParameter ("ws_mode", 2.0f);
    p.setParameter ("ws_in", -0.25f);
    p.setParameter ("ws_out", 0.5f);
    p.setParameter ("ws_mix", 0.3f);
    p.setParameter ("ws_curv", 0.7f);
    p.setParameter ("ws_mix_modsrc2", 4.0f);
    p.setParameter ("ws_mix_moddep2", 1.0f);

    EXPECT_FALSE (p.on.load());
    EXPECT_EQ (p.mode.load(), 2);
    // Exact equality holds because values arrive unscaled: -0.25 is neither clamped to 0..1 nor
    // mapped.
    EXPECT_EQ (p.input.load(), -0.25f);
    EXPECT_EQ (p.output.load(), 0.5f);
    EXPECT_EQ (p.mix.load(), 0.3f);
    EXPECT_EQ (p.curve.load(), 0.7f);
    // Ids count slots from 1, the array from 0: ws_mix_modsrc2 lands in slots[1].
    EXPECT_EQ (p.mixMod.slots[1].source.load(), 4);
    EXPECT_TRUE (p.mixMod.active.load());
    EXPECT_FALSE (p.curveMod.active.load());
}

TEST (WaveShaperParams, ANewShapeWaitsUntilTheEngineTookThePreviousOne)
{
    WaveShaperParams p;
    EXPECT_TRUE (p.offerShape ({ 0.0f, 1.0f }));
    // shapeChanged is still set by the first offer, so this one is refused and must leave
    // shapePoints untouched.
    EXPECT_FALSE (p.offerShape ({ 0.5f }));
    EXPECT_EQ (p.shapePoints, juce::Array<float> ({ 0.0f, 1.0f }));

    p.shapeChanged.store (false); // what the engine does once it copied the list
    EXPECT_TRUE (p.offerShape ({ 0.5f }));
    EXPECT_EQ (p.shapePoints, juce::Array<float> ({ 0.5f }));
}
