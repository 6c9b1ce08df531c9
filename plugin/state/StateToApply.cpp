#include "StateToApply.h"
#include "plugin/params/QvValueTreeHandler.h"
#include "engine/params/ProcessOrderState.h"
#include <cfloat>
#include <cmath>

const juce::Identifier& StateToApply::optionId (Option option)
{
    static const juce::Identifier ids[numOptions] { StateIds::masterLock, StateIds::rndOptFxType, StateIds::rndOptMod };
    return ids[option];
}

juce::String StateToApply::tableAttribute (int unit)
{
    return "ptetblstr" + juce::String (unit + 1);
}

float StateToApply::readParameterValue (const juce::XmlElement& element, const juce::String& id)
{
    const double value = element.getDoubleAttribute (id, 0.0);
    if (! std::isfinite (value))
        return 0.0f;
    return (float) juce::jlimit (-(double) FLT_MAX, (double) FLT_MAX, value);
}

namespace
{
    int readOption (const juce::XmlElement& element, const juce::Identifier& name)
    {
        if (! std::isfinite (element.getDoubleAttribute (name, 0.0)))
            return 0;
        return element.getIntAttribute (name, 0);
    }
}

StateToApply::StateToApply (const juce::XmlElement& element, const juce::StringArray& ids)
    : presetName (element.getStringAttribute (StateIds::presetName)),
      order (element.getStringAttribute (StateIds::procOrder, ProcessOrderState::defaultText))
{
    for (int i = 0; i < numOptions; ++i)
        options[(size_t) i] = readOption (element, optionId ((Option) i));

    values.reserve ((size_t) ids.size());
    for (const auto& id : ids)
        values.push_back (readParameterValue (element, id));

    if (auto* child = RetainedTrees::childTagged (element, StateIds::wsShape.toString()))
        shape = juce::ValueTree::fromXml (*child);

    for (int unit = 0; unit < numTables; ++unit)
    {
        if (auto* child = RetainedTrees::childTagged (element, RetainedTrees::tableTag (unit)))
            tableTrees[(size_t) unit] = juce::ValueTree::fromXml (*child);

        // Text that does not decode to a whole table is ignored; the unit keeps its table.
        PteParams::Table table;
        if (PteParams::decodeTableText (element.getStringAttribute (tableAttribute (unit)), table))
            tables[(size_t) unit] = table;
    }
}
