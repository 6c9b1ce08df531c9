#include "StateTextCaps.h"
#include "RetainedTrees.h"
#include "plugin/files/BoundedFileRead.h"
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

    size_t retained = 0;
    for (const auto* tree : RetainedTrees::of (state))
        retained += RetainedTrees::writtenBytes (*tree).indented;
    if (retained > maxRetainedTreeBytes)
        return juce::Result::fail ("its wave-shaper shape and table trees would take more than "
                                   + BoundedFileRead::sizeText (maxRetainedTreeBytes) + " once saved");
    return juce::Result::ok();
}
}
