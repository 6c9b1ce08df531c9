#pragma once

#include "../params/ParamBlock.h"
#include <array>

/** The four macro values ("macro1".."macro4"), owned by the processor. */
class MacroValues : public ParamBlock
{
public:
    void buildParameterIds()
    {
        clearParameterIds();
        for (int i = 0; i < (int) values.size(); ++i)
            bindFloat ("macro" + juce::String (i + 1), values[(size_t) i]);
    }

    std::array<std::atomic<float>, 4> values {};
};
