#include "StateTextCaps.h"
#include "plugin/params/QvValueTreeHandler.h"

namespace StateTextCaps
{
juce::Result check (const juce::XmlElement& state)
{
    const struct { const juce::Identifier& attribute; int maxBytes; const char* what; } caps[] = {
        { StateIds::presetName, maxPresetNameBytes, "preset name" },
        { StateIds::procOrder, maxOrderTextBytes, "effect order" },
    };

    for (const auto& cap : caps)
        if (state.getStringAttribute (cap.attribute).getNumBytesAsUTF8() > (size_t) cap.maxBytes)
            return juce::Result::fail (juce::String ("its ") + cap.what + " is longer than "
                                       + juce::String (cap.maxBytes) + " bytes");
    return juce::Result::ok();
}
}
