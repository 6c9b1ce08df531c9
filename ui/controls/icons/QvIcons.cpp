/*
 * Looks icons up by name in the generated table and turns their stored bytes into paths to fill.
 * load and fillIn both rest on find, so an unknown name ends as an empty path that draws nothing.
 */
#include "ui/controls/icons/QvIcons.h"
#include "ui/controls/icons/QvIconData.h"

namespace QvIcons
{
    const Entry* begin() { return data::entries; }
    const Entry* end()   { return data::entries + data::numEntries; }

    const Entry* find (juce::StringRef name)
    {
        // A linear, case-sensitive search in which the first match wins.
        for (auto& e : Table{})
            if (name == juce::StringRef (e.name))
                return &e;
        return nullptr;
    }

    juce::Path load (juce::StringRef name)
    {
        juce::Path p;
        if (auto* e = find (name))
            p.loadPathFromData (e->data, (size_t) e->size);
        return p;
    }

    void fillIn (juce::Graphics& g, juce::StringRef name, juce::Rectangle<float> r)
    {
        // An empty area draws nothing (Path::scaleToFit would leave the outline unscaled at its own place).
        if (r.isEmpty())
            return;
        auto p = load (name);
        if (p.isEmpty())
            return;
        p.scaleToFit (r.getX(), r.getY(), r.getWidth(), r.getHeight(), true);
        g.fillPath (p);
    }
}
