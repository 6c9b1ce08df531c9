#pragma once

#include <juce_core/juce_core.h>
#include <array>
#include <atomic>

/** The four macro values ("macro1".."macro4"), owned by the processor. */
class MacroValues
{
public:
    void buildParameterIds()
    {
        ids.clear();
        for (int i = 1; i <= 4; ++i)
            ids.add ("macro" + juce::String (i));
    }

    bool handleParameter (const juce::String& id, float value) noexcept
    {
        const int index = ids.indexOf (id);
        if (index < 0)
            return false;
        values[(size_t) index].store (value);
        return true;
    }

    const juce::StringArray& getParameterIds() const noexcept { return ids; }

    std::array<std::atomic<float>, 4> values {};

private:
    juce::StringArray ids;
};
