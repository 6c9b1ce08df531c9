// The randomiser of QvParamBase: groups of parameters set to random values or to their defaults,
// always through setParameterByIndex so the host, the blocks and the undo manager see every change.
#include "QvParamBase.h"

namespace
{
    constexpr float feedbackCap = 0.93f;        // a randomised delay never runs away
    constexpr float filterAmountCap = 0.15f;    // HP/LP move gently, whatever the range

    /** A generator's next 32-bit number as a fraction 0..1 (never 1). */
    double unitFraction (juce::uint32 r) noexcept { return (double) r / 4294967296.0; }
}

const juce::StringArray& QvParamBase::getRandomiseGroups()
{
    static const juce::StringArray groups { "DL", "AMP", "WS", "EQ", "M1", "M2", "M3", "M4", "MCR", "FX1", "FX2", "ORDR" };
    return groups;
}

void QvParamBase::useFixedRandomSeeds (juce::int64 valueSeed, juce::int64 slotSeed)
{
    valueRandom.setSeed (valueSeed);
    fixedSlotSeed = slotSeed;
    reseedSlotGenerator();
}

void QvParamBase::reseedSlotGenerator()
{
    if (fixedSlotSeed.has_value())
        slotRandom.setSeed (*fixedSlotSeed);
    else
        slotRandom.setSeedRandomly();
}

float QvParamBase::randomAround (juce::Random& generator, float current, float amount, float low, float high)
{
    const auto r1 = (juce::uint32) generator.nextInt();
    if (amount == 1.0f)
        return low + (high - low) * (float) unitFraction (r1);

    const auto r2 = (juce::uint32) generator.nextInt();
    const float offset = (float) unitFraction (r2) * (high - low) * amount;
    const float moved = (r1 & (1u << 30)) != 0 ? current + offset : current - offset;
    return juce::jlimit (low, high, moved);
}

void QvParamBase::randomise (const juce::String& group, bool clear)
{
    randomiseScratch.clearQuick();
    randomisingValue = true;

    if (! randomiseBusy)
    {
        reseedSlotGenerator();
        const bool all = group == "ALL";
        for (const auto& g : all ? getRandomiseGroups() : juce::StringArray (group))
        {
            randomiseMainValues (g, clear);
            randomiseModSlots (g, clear);
        }
        randomiseBusy = true;
    }

    onRandomiseFinished();
}

void QvParamBase::finishRandomise()
{
    randomiseBusy = false;
    randomisingValue = false;
}

float QvParamBase::groupAmount (int rangeIndex) const
{
    const float range = getParameterByIndex (rangeIndex);
    return range * range;
}

bool QvParamBase::isSimpleDelayMode() const
{
    return (int) getParameterByIndex (ParamIndex::delayMode) == 0;
}

bool QvParamBase::isEqualiserOn() const
{
    return getParameterByIndex (ParamIndex::eqOnOff) > 0.5f;
}

void QvParamBase::setToDefaults (const std::vector<int>& indexes)
{
    for (const int index : indexes)
        setParameterByIndex (defTable.getDefault (index), index);
}

void QvParamBase::randomiseMainValues (const juce::String& group, bool clear)
{
    if (group == "DL")
    {
        if (! isSimpleDelayMode())
            return;
        if (clear)
        {
            setToDefaults (delayValues);
            return;
        }

        const float amount = groupAmount (ParamIndex::rndRangeDelay);
        if (amount <= 0.0f)
            return;

        // Switches and the time range are drawn in 0..1 too; their ranges snap the result.
        for (const int index : delayValues)
        {
            const bool filter = index == ParamIndex::delayHighPass || index == ParamIndex::delayLowPass;
            float value = randomAround (valueRandom, getParameterByIndex (index),
                                        filter ? juce::jmin (amount, filterAmountCap) : amount, 0.0f, 1.0f);
            if (index == ParamIndex::delayFeedback)
                value = juce::jmin (value, feedbackCap);
            setParameterByIndex (value, index);
        }
    }
    else if (group == "AMP")
    {
        if (clear)
        {
            setToDefaults (ampValues);
            return;
        }

        const float amount = groupAmount (ParamIndex::rndRangeAmp);
        if (amount <= 0.0f)
            return;

        // The volume is never randomised.
        const int pan = ParamIndex::ampPan;
        setParameterByIndex (randomAround (valueRandom, getParameterByIndex (pan), amount, 0.0f, 1.0f), pan);
    }
    else if (group == "EQ")
    {
        if (! isEqualiserOn())
            return;
        if (clear)
        {
            setToDefaults (eqValues);
            return;
        }

        const float amount = groupAmount (ParamIndex::rndRangeEq);
        if (amount <= 0.0f)
            return;

        for (const int index : eqValues)
            setParameterByIndex (randomAround (valueRandom, getParameterByIndex (index), amount, 0.0f, 1.0f), index);
    }
}

void QvParamBase::randomiseModSlots (const juce::String& group, bool clear)
{
    const bool slotsOption = isRandomiseOptionOn (true);

    if (group == "DL")
    {
        if (! isSimpleDelayMode())
            return;
        if (clear)
        {
            setToDefaults (delaySlots);
            return;
        }

        const float amount = groupAmount (ParamIndex::rndRangeDelay);
        if (slotsOption && amount > 0.0f)
            randomiseSlots (delaySlots, 0, 14, 14, 14, amount);
    }
    else if (group == "AMP")
    {
        if (clear)
        {
            setToDefaults (ampSlots);
            return;
        }

        const float amount = groupAmount (ParamIndex::rndRangeAmp);
        if (slotsOption && amount > 0.0f)
            randomiseSlots (ampSlots, 2, 2, 6, 2, amount); // the pan's slots only
    }
    else if (group == "EQ")
    {
        if (clear)
        {
            setToDefaults (eqSlots);
            return;
        }

        const float amount = groupAmount (ParamIndex::rndRangeEq);
        if (isEqualiserOn() && slotsOption && amount > 0.0f)
            randomiseSlots (eqSlots, 0, 12, 12, 12, amount);
    }
}

void QvParamBase::randomiseSlots (const std::vector<int>& list, size_t firstSource, size_t numSources,
                                  size_t firstDepth, size_t numDepths, float amount)
{
    int firstSlotSource = 0;
    for (size_t i = 0; i < numSources; ++i)
    {
        // 0..12 folded onto 0..8: no source and the four units come up twice as often as a macro.
        int source = slotRandom.nextInt (13) % 9;
        if (i % 2 == 1)
            while (source == firstSlotSource)
                source = slotRandom.nextInt (13) % 9;
        else
            firstSlotSource = source;

        setParameterByIndex ((float) source, list[firstSource + i]);
    }

    for (size_t i = 0; i < numDepths; ++i)
    {
        const int index = list[firstDepth + i];
        const float r = slotRandom.nextFloat();
        float depth;
        if (amount == 1.0f)
        {
            depth = (r - 0.5f) * 2.0f;
        }
        else
        {
            const float direction = r > 0.5f ? 1.0f : -1.0f;
            const float s = slotRandom.nextFloat();
            depth = getParameterByIndex (index) + direction * amount * s * s;
        }
        setParameterByIndex (juce::jlimit (-1.0f, 1.0f, depth), index);
    }
}
