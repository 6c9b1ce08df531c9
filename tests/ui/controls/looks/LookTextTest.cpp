/*
 * Compares what the looks' text and geometry helpers return with fixed strings, angles and paths.
 * Names and values go straight into the helpers, so no slider is built, nothing is painted and no
 * window opens. Most helpers are called on the class; the snap names, the ring's depth table and
 * the decor paths need an object, made inside the test that uses it. Many expected texts depend on
 * where a number is cut or rounded, so the odd-looking values are chosen to sit on those edges.
 */
#include <gtest/gtest.h>
#include "ui/controls/knobs/CentreSnapNames.h"
#include "ui/controls/looks/knobs/QvCLAF_FxKnob4.h"
#include "ui/controls/looks/knobs/QvCLAF_RingKnobs.h"
#include "ui/controls/looks/sliders/QvCLAF_NumbBoxSlider.h"
#include "ui/controls/looks/sliders/QvCLAF_LinearSliders.h"

// The texts the looks draw, as pure functions of name and value.

TEST (CentreSnapNames, ExactNamesOnly)
{
    SharedRef<CentreSnapNames> names;
    // The comparison below is by element and in order, so moving an entry fails as well as
    // changing one. The trailing spaces in "Attack " and "Sustain " belong to the names.
    const juce::StringArray all { "L-R Offst", "Offset", "L-Shift", "R-Shift", "Attack ", "Sustain ", "low", "mid", "high",
                                  "Spread", "F-Shift", "Pan", "AmpVol", "Gain_bi", "Freq_bi", "In", "Mix", "Out", "Shuffle",
                                  "Tune", "Fine", "Tone", "CTone" };
    EXPECT_EQ (static_cast<const juce::StringArray&> (*names), all);
    for (const auto& n : all)
    {
        EXPECT_TRUE (names->isSnapName (n)) << n;
        // The added x makes the probe longer than the entry, so case alone is tested by "pan" in
        // the next list.
        EXPECT_FALSE (names->isSnapName (n.toUpperCase() + "x")) << n;
    }
    // Near misses: "Mix1" extends a listed name, "Attack" lacks the trailing space, and "pan"
    // differs only in case.
    for (auto* n : { "Delay1", "Delay2", "FB1", "FB2", "HP", "LP", "Mix1", "Mix2", "Attack", "pan", "----", "Type" })
        EXPECT_FALSE (names->isSnapName (n)) << n;
}

TEST (QvCLAF_FxKnob4, TypeCaptionAndEndLabelTexts)
{
    struct TypeCase { double v; const char* text; };
    // Below 0.5 the text blends LP into BP, from 0.5 on BP into HP. At 0.35 the LP share is (0.5 -
    // 0.35) x 200 = 30 and BP gets the other 70. Exactly 0.5 already counts as the upper half,
    // hence "HP 0" and not "LP 0".
    for (auto c : { TypeCase { 0.0, "LP 100|BP 0" }, { 0.25, "LP 50|BP 50" }, { 0.5, "HP 0|BP 100" },
                    { 1.0, "HP 100|BP 0" }, { 0.35, "LP 30|BP 70" } })
        EXPECT_EQ (QvCLAF_FxKnob4::typeText (c.v), c.text) << c.v;

    EXPECT_EQ (QvCLAF_FxKnob4::captionFor ("AmpVol"), "Vol");
    EXPECT_EQ (QvCLAF_FxKnob4::captionFor ("Gain_bi"), "Gain");
    EXPECT_EQ (QvCLAF_FxKnob4::captionFor ("Freq_bi"), "Freq");
    EXPECT_EQ (QvCLAF_FxKnob4::captionFor ("CTone"), "Tone");
    EXPECT_EQ (QvCLAF_FxKnob4::captionFor ("----"), "----");

    struct LabelCase { const char* name; const char* left; const char* right; float height; };
    // The labels go by the raw name, not by the caption: "CTone" is captioned "Tone" but gets no
    // labels, while "Tone" gets LP and HP.
    for (auto c : { LabelCase { "Pan", "L", "R", 0.75f }, { "Offset", "0.7", "1.3", 0.55f }, { "Tone", "LP", "HP", 0.8f },
                    { "CTone", "", "", 0.0f }, { "Mix", "-", "+", 0.99f } })
    {
        const auto labels = QvCLAF_FxKnob4::endLabelsFor (c.name);
        EXPECT_EQ (labels.left, c.left) << c.name;
        EXPECT_EQ (labels.right, c.right) << c.name;
        EXPECT_EQ (labels.heightFactor, c.height) << c.name;
    }
}

TEST (QvCLAF_NumbBoxSlider, NumberTexts)
{
    struct Case { const char* name; double v; const char* text; };
    // Digits are cut, not rounded: "Grain Len" runs from 5 to 100, so 0.5 gives 52.5 and shows 52.
    // In double precision 0.29 x 100 falls just below 29, hence 28. The sign follows the value and
    // not the digits: 0.001 shows "+0", while exactly 0 has no sign.
    const Case cases[] = {
        { "Grain Len", 0.0, "5ms" }, { "Grain Len", 1.0, "100ms" }, { "Grain Len", 0.5, "52ms" },
        { "Output", 0.25, "+25" },   { "Output", -0.25, "-25" },    { "Output", 0.0, "0" },     { "Output", 0.001, "+0" },
        { "Input", 0.29, "+28" },    { "Mix", 0.29, "28%" },        { "Diffuse", 0.129, "12" }, { "Pitch Rnd", 1.0, "100%" },
        { "Width", 0.5, "50%" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (QvCLAF_NumbBoxSlider::valueText (c.name, c.v), c.text) << c.name << " " << c.v;

    // The bar is chosen by name, apart from the text format: "Mix" and "Pitch Rnd" both show a
    // percentage, but only the second has a bar.
    EXPECT_TRUE (QvCLAF_NumbBoxSlider::hasFillBar ("Grain Len"));
    EXPECT_TRUE (QvCLAF_NumbBoxSlider::hasFillBar ("Diffuse"));
    EXPECT_TRUE (QvCLAF_NumbBoxSlider::hasFillBar ("Pitch Rnd"));
    EXPECT_FALSE (QvCLAF_NumbBoxSlider::hasFillBar ("Mix"));
    EXPECT_FALSE (QvCLAF_NumbBoxSlider::hasFillBar ("Output"));

    // The three-digit box rounds the product to single precision before flooring; the mix text does not.
    struct Digits { double v; const char* box2; const char* mix; };
    // 0.29 is the case that separates the two: its product is just under 29, which single
    // precision rounds up to 29, while the mix text cuts it to 28. 0.129 gives 12.9 and is cut to
    // 12 by both.
    for (auto c : { Digits { 0.07, "007", "007 %" }, { 0.5, "050", "050 %" }, { 1.0, "100", "100 %" },
                    { 0.0, "000", "000 %" }, { 0.29, "029", "028 %" }, { 0.129, "012", "012 %" } })
    {
        EXPECT_EQ (QvCLAF_NumbBoxSlider2::valueText (c.v), c.box2) << c.v;
        EXPECT_EQ (QvCLAF_DelayMixSlider::valueText (c.v), c.mix) << c.v;
    }
}

TEST (QvCLAF_FlatPanKnob, CentreZeroArcWindow)
{
    // Values 0 to 1 map to angles from 1.2 pi to 2.8 pi, with the centre at 2 pi. The arc stops
    // 0.03 pi short of the centre on either side. 0.48 lies at 1.968 pi, which would still leave a
    // sliver up to 1.97 pi, yet the result must be empty.
    const float pi = juce::MathConstants<float>::pi;
    EXPECT_TRUE (QvCLAF_FlatPanKnob::centreZeroArc (0.5f, 2.0f * pi).isEmpty());
    EXPECT_TRUE (QvCLAF_FlatPanKnob::centreZeroArc (0.48f, 1.968f * pi).isEmpty());
    EXPECT_TRUE (QvCLAF_FlatPanKnob::centreZeroArc (0.52f, 2.032f * pi).isEmpty());
    EXPECT_EQ (QvCLAF_FlatPanKnob::centreZeroArc (0.0f, 1.2f * pi), juce::Range<float> (1.2f * pi, 1.97f * pi));
    EXPECT_EQ (QvCLAF_FlatPanKnob::centreZeroArc (1.0f, 2.8f * pi), juce::Range<float> (2.03f * pi, 2.8f * pi));
}

TEST (QvCLAF_RingKnob, DepthShapingAndRingLimits)
{
    SharedRef<QvCLAF_RingKnob> look;
    const float pi = juce::MathConstants<float>::pi;
    EXPECT_EQ (look->shapedDepth (0.0), 0.0);
    // The sign survives the shaping: 0.5 gives 0.25 and -0.5 gives -0.25. The tolerance is wider
    // here than at the limit because the value comes from a table.
    EXPECT_NEAR (look->shapedDepth (0.5), 0.25, 1.0e-3);
    EXPECT_NEAR (look->shapedDepth (-0.5), -0.25, 1.0e-3);
    EXPECT_NEAR (look->shapedDepth (3.0), 1.0, 1.0e-9);   // limited to the table's range

    // About 0.4 pi each way at +-0.5 from the centre; never past the knob's travel.
    EXPECT_NEAR (QvCLAF_RingKnob::ringEnd (2.0f * pi, look->shapedDepth (0.5)), 2.4f * pi, 0.01f);
    EXPECT_NEAR (QvCLAF_RingKnob::ringEnd (2.0f * pi, look->shapedDepth (-0.5)), 1.6f * pi, 0.01f);
    // A full depth moves the end by 1.6 pi. From 2.6 pi that would reach 4.2 pi, so it stops at
    // 2.8 pi; the next case would fall to -0.3 pi and stops at 1.2 pi.
    EXPECT_EQ (QvCLAF_RingKnob::ringEnd (2.6f * pi, 1.0), 2.8f * pi);
    EXPECT_EQ (QvCLAF_RingKnob::ringEnd (1.3f * pi, -1.0), 1.2f * pi);
}

TEST (LinearSliderLooks, EndLabelsByName)
{
    // Of the names tried here, only "shuffle" depends on the second argument: it has signs with
    // true and nothing with false. "balance" keeps its numbers either way, and a name without
    // labels gives an empty array.
    EXPECT_EQ (LinearSliderDrawing::endLabelsFor ("balance", true), juce::StringArray ({ "1", "2" }));
    EXPECT_EQ (LinearSliderDrawing::endLabelsFor ("shuffle", true), juce::StringArray ({ "-", "+" }));
    EXPECT_TRUE (LinearSliderDrawing::endLabelsFor ("shuffle", false).isEmpty());
    EXPECT_EQ (LinearSliderDrawing::endLabelsFor ("balance", false), juce::StringArray ({ "1", "2" }));
    EXPECT_TRUE (LinearSliderDrawing::endLabelsFor ("time", true).isEmpty());
}

TEST (KnobDecorPaths, ShapesInTheirBox)
{
    const KnobDecorPaths decor;

    // Every sub-path as its points, "M" starting one, "L" a line to, "Z" closing it.
    const auto pointsOf = [] (const juce::Path& path)
    {
        // A curve is written as "?", so it can't pass for a straight line in the comparison.
        juce::StringArray out;
        for (juce::Path::Iterator it (path); it.next();)
        {
            if (it.elementType == juce::Path::Iterator::startNewSubPath)
                out.add ("M" + juce::String (it.x1) + "," + juce::String (it.y1));
            else if (it.elementType == juce::Path::Iterator::lineTo)
                out.add ("L" + juce::String (it.x1) + "," + juce::String (it.y1));
            else if (it.elementType == juce::Path::Iterator::closePath)
                out.add ("Z");
            else
                out.add ("?");
        }
        return out.joinIntoString (" ");
    };
    // Brackets with vertical arm v and horizontal arm h at the four corners.
    const auto brackets = [] (int v, int h)
    {
        const auto n = [] (int x) { return juce::String (x); };
        // The corners come in the order top left, bottom left, top right, bottom right, and the
        // paths must be built in that same order. With v = 10 and h = 15 the first one reads
        // "M0,10 L0,0 L15,0".
        return "M0," + n (v) + " L0,0 L" + n (h) + ",0 "
               + "M0," + n (100 - v) + " L0,100 L" + n (h) + ",100 "
               + "M100," + n (v) + " L100,0 L" + n (100 - h) + ",0 "
               + "M100," + n (100 - v) + " L100,100 L" + n (100 - h) + ",100";
    };
    EXPECT_EQ (pointsOf (decor.corners10), brackets (10, 10));
    EXPECT_EQ (pointsOf (decor.corners20), brackets (20, 20));
    EXPECT_EQ (pointsOf (decor.corners10x15), brackets (10, 15));
    EXPECT_TRUE (decor.empty.isEmpty());
    const auto triangle = pointsOf (decor.triangle);
    // Both spellings describe the same closed triangle, one with an explicit line back to the
    // start before the close.
    EXPECT_TRUE (triangle == "M0,0 L120,0 L60,100 Z" || triangle == "M0,0 L120,0 L60,100 L0,0 Z") << triangle;

    // Fitting keeps proportions and centres: the triangle in a flat strip is as high as the strip.
    const auto marker = KnobDecorPaths::fitted (decor.triangle, { 2.0f, 0.0f, 62.0f, 5.0f });
    // The triangle is 120 x 100. The strip's height of 5 limits the scale to 0.05, which makes the
    // width 6, centred at 2 + 62 / 2 = 33.
    EXPECT_NEAR (marker.getBounds().getHeight(), 5.0f, 1.0e-4f);
    EXPECT_NEAR (marker.getBounds().getWidth(), 6.0f, 1.0e-4f);
    EXPECT_NEAR (marker.getBounds().getCentreX(), 33.0f, 1.0e-4f);
}
