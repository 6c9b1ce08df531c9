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

    /** Any thread: stores value when id is one of the four macro IDs; returns whether it is. */
    bool handleParameter (const juce::String& id, float value) noexcept
    {
        const int index = ids.indexOf (id);
        if (index < 0)
            return false;
        values[(size_t) index].store (value);
        return true;
    }

    void setParameter (const juce::String& id, float value) noexcept { handleParameter (id, value); }

    const juce::StringArray& getParameterIds() const noexcept { return ids; }

    std::array<std::atomic<float>, 4> values {};

private:
    juce::StringArray ids;
};
