#include "QvMod2_EngineBase.h"

namespace
{
    constexpr float dotted = 0.666667f;

    /** Length in whole notes and the factor of each tempo-sync step. */
    struct SyncRate { const char* name; float wholeNotes; float factor; };

    constexpr SyncRate syncRates[QvMod2_EngineBase::numSyncRates] = {
        { "16/1", 16.0f, 1.0f },      { "8/1", 8.0f, 1.0f },        { "4/1", 4.0f, 1.0f },
        { "2/1D", 2.0f, dotted },     { "4/1T", 4.0f, 1.5f },       { "2/1", 2.0f, 1.0f },
        { "1/1D", 1.0f, dotted },     { "2/1T", 2.0f, 1.5f },       { "1/1", 1.0f, 1.0f },
        { "1/2D", 0.5f, dotted },     { "1/1T", 1.0f, 1.5f },       { "1/2", 0.5f, 1.0f },
        { "1/4D", 0.25f, dotted },    { "1/2T", 0.5f, 1.5f },       { "1/4", 0.25f, 1.0f },
        { "1/8D", 0.125f, dotted },   { "1/4T", 0.25f, 1.5f },      { "1/8", 0.125f, 1.0f },
        { "1/16D", 0.0625f, dotted }, { "1/8T", 0.125f, 1.5f },     { "1/16", 0.0625f, 1.0f },
        { "1/32D", 0.03125f, dotted },{ "1/16T", 0.0625f, 1.5f },   { "1/32", 0.03125f, 1.0f },
        { "1/64D", 0.015625f, dotted },{ "1/32T", 0.03125f, 1.5f }, { "1/64", 0.015625f, 1.0f }
    };
}

QvMod2_EngineBase::QvMod2_EngineBase()
{
    random.setSeedRandomly();
}

float QvMod2_EngineBase::syncRateToHz (float selection, float bpmValue) noexcept
{
    const float wholeNote = 60.0f / bpmValue * 4.0f;
    // 26.9999, not 27: a selection of 1.0 is the last step.
    const int index = (int) (selection * 26.9999f);
    if (index < 0 || index >= numSyncRates)
        return 0.0f;
    return syncRates[index].factor / (wholeNote * syncRates[index].wholeNotes);
}

const char* QvMod2_EngineBase::syncRateName (int index) noexcept
{
    return juce::isPositiveAndBelow (index, numSyncRates) ? syncRates[index].name : "";
}

void QvMod2_EngineBase::buildShapeTable (ShapeTable& table, int type) const
{
    table.initialise (shapes->makeShape (type), 0.0f, 1.0f, (size_t) shapeTablePoints);
}
