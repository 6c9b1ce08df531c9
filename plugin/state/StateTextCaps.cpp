#include "StateTextCaps.h"

namespace StateTextCaps
{
juce::Result check (const juce::XmlElement& state)
{
    const struct { const char* attribute; int maxBytes; const char* what; } caps[] = {
        { "presetName", maxPresetNameBytes, "preset name" },
        { "procorder", maxOrderTextBytes, "effect order" },
    };

    for (const auto& cap : caps)
        if (state.getStringAttribute (cap.attribute).getNumBytesAsUTF8() > (size_t) cap.maxBytes)
            return juce::Result::fail (juce::String ("its ") + cap.what + " is longer than "
                                       + juce::String (cap.maxBytes) + " bytes");
    return juce::Result::ok();
}
}
