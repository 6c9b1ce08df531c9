#pragma once

#include <juce_dsp/juce_dsp.h>
#include "../core/SharedObjectHolder.h"

/** Three 512-point curve tables on [0, 1], read odd-symmetrically:
    f1 = 3x^2.3 - 2x^3.3, f2 = 3x^3.1 - 2x^4.5, f3 = 3x^3.8 - 2x^5.2.
    Shared by every parameter block and engine through SharedRef<SmoothCurveTables>. */
class SmoothCurveTables
{
public:
    static constexpr size_t numPoints = 512;

    SmoothCurveTables();

    float signedCurve1 (float x) const noexcept { return signedLookup (tables[0], x); }
    float signedCurve2 (float x) const noexcept { return signedLookup (tables[1], x); }
    float signedCurve3 (float x) const noexcept { return signedLookup (tables[2], x); }

    /** curve 1..3 */
    float signedCurve (int curve, float x) const noexcept { return signedLookup (tables[(size_t) juce::jlimit (1, 3, curve) - 1], x); }

    static SmoothCurveTables& acquire()   { return SharedObjectHolder<SmoothCurveTables>::acquire(); }
    static void release()                 { SharedObjectHolder<SmoothCurveTables>::release(); }

private:
    static float signedLookup (const juce::dsp::LookupTableTransform<float>& t, float x) noexcept;

    juce::dsp::LookupTableTransform<float> tables[3];
};

using CurveTablesRef = SharedRef<SmoothCurveTables>;
