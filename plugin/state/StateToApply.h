#pragma once

#include "engine/mod/PteParams.h"
#include "RetainedTrees.h"
#include <juce_data_structures/juce_data_structures.h>
#include <array>
#include <optional>
#include <vector>

/** What applying a state takes from its element, all read and parsed before anything is stored. A state
    handed over is parsed at its door, so the state writer can give it as it will be while it waits. Any
    thread but the audio thread; allocates. */
struct StateToApply
{
    /** The options a state carries, taken only while the host-restore window is open. */
    enum Option { masterLock, rndOptFxType, rndOptMod, numOptions };
    static const juce::Identifier& optionId (Option option);

    static constexpr int numTables = RetainedTrees::numTables;
    /** "ptetblstr1".."ptetblstr4": the attribute holding unit's table as text. */
    static juce::String tableAttribute (int unit);

    /** A parameter's value as element holds it under id: missing or not a finite number reads as 0.0;
        a finite one beyond float's range is kept finite for the parameter's own clamp. */
    static float readParameterValue (const juce::XmlElement& element, const juce::String& id);

    /** Reads element, a state element of the plug-in's own tag; ids are the parameters' in index order. */
    StateToApply (const juce::XmlElement& element, const juce::StringArray& ids);

    juce::String presetName, order;
    std::array<int, numOptions> options {};
    std::vector<float> values;                                   // by parameter index
    juce::ValueTree shape;                                       // invalid: the element holds none
    std::array<juce::ValueTree, numTables> tableTrees;           // likewise
    std::array<std::optional<PteParams::Table>, numTables> tables;   // none: the text is not a whole table
};
