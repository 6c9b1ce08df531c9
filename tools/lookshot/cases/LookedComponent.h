#pragma once

#include "engine/core/SharedObjectHolder.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

namespace lookshot
{
    /** A framework component drawn by a shared look, which it holds for its lifetime. */
    template <typename Look, typename ComponentType>
    class LookedComponent : public ComponentType
    {
    public:
        LookedComponent() { this->setLookAndFeel (&look.get()); }
        ~LookedComponent() override { this->setLookAndFeel (nullptr); }

        SharedRef<Look> look;
    };

    /** A cell that paints itself with a function (icons, backdrops). */
    class PaintCell : public juce::Component
    {
    public:
        explicit PaintCell (std::function<void (juce::Graphics&, juce::Rectangle<int>)> p) : painter (std::move (p)) {}
        void paint (juce::Graphics& g) override { painter (g, getLocalBounds()); }

    private:
        std::function<void (juce::Graphics&, juce::Rectangle<int>)> painter;
    };
}
