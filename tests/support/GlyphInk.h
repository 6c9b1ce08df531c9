#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <vector>

namespace qvtest
{
    /** One glyph a component drew: the pixels its ink covers (every pixel the software renderer gives any
        coverage, without a clip) and the area it is drawn in (the component's bounds and every parent's up
        to the root, narrowed by any clip the painting sets itself), both in the root's pixels. */
    struct GlyphInk
    {
        juce::Rectangle<int> ink, shown;

        /** Whether all of the ink lies where it shows. */
        bool whole() const { return ink.isEmpty() || shown.contains (ink); }
    };

    /** Paints one component as it paints inside root, which is the component itself or one of its
        parents (its own paint and paintOverChildren, not its children's), and returns every glyph it draws,
        in drawing order. Nothing else it draws is kept. Message thread. */
    std::vector<GlyphInk> paintedGlyphs (juce::Component& component, juce::Component& root);
}
