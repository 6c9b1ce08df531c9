#pragma once

#include "ProcessorFixture.h"
#include <optional>

namespace qvtest
{
    /** The value p's engine keeps for parameter id: a block's field, or the limiter switch; the bypass as
        the blocks read it from its parameter; none for a parameter nothing keeps. */
    inline std::optional<float> engineValue (QvtesselAudioProcessor& p, const juce::String& id)
    {
        auto& engine = p.getMainEngine();
        if (id == "master_byp") return p.isBypassed() ? 1.0f : 0.0f;
        if (id == "master_lim") return engine.isLimiterOn() ? 1.0f : 0.0f;

        const ParamBlock* blocks[] = { &p.getDelayParams(), &engine.getEqParams(), &engine.getAmpParams(),
                                       &engine.getMasterParams(), &engine.getDuckerParams() };
        for (const auto* block : blocks)
            if (auto value = block->getStoredValue (id))
                return value;
        return {};
    }

    /** The parameters whose value in p's engine differs from what an instance's engine keeps once it has
        taken p's parameter values: empty when the engine follows its parameters. */
    inline juce::StringArray unfollowedParameters (QvtesselAudioProcessor& p)
    {
        QvtesselAudioProcessor twin;
        const auto& ids = p.getParameterIds();
        for (int i = 0; i < ids.size(); ++i)
            twin.setParameterByIndex (p.getParameterByIndex (i), i);
        takeChanges (twin);

        juce::StringArray unfollowed;
        for (const auto& id : ids)
            if (engineValue (p, id) != engineValue (twin, id))
                unfollowed.add (id);
        return unfollowed;
    }
}
