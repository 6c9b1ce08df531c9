#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The editor's icons: one table of named outlines stored as juce::Path stream data (generated once from
    the SVG sources in resources/icons by tools/icongen). Looks load a fresh path at every draw. */
namespace QvIcons
{
    struct Entry
    {
        const char* name;
        const unsigned char* data;
        int size;
    };

    /** Every icon, in table order: for (auto& e : QvIcons::Table{}) or begin()..end(). */
    const Entry* begin();
    const Entry* end();

    /** The named entry, or nullptr for an unknown name. */
    const Entry* find (juce::StringRef name);

    /** A new path loaded from the named entry's data (empty for an unknown name). */
    juce::Path load (juce::StringRef name);

    /** Fills the named icon scaled to fit r (proportions kept, centred) in the current colour; nothing when
        r is empty. */
    void fillIn (juce::Graphics&, juce::StringRef name, juce::Rectangle<float> r);
}

namespace QvIcons
{
    struct Table
    {
        const Entry* begin() const { return QvIcons::begin(); }
        const Entry* end() const   { return QvIcons::end(); }
    };
}
