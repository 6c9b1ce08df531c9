#pragma once

#include "plugin/PluginProcessor.h"
#include "tools/lookshot/LookCase.h"
#include "ui/controls/looks/QvCLAF_Base.h"
#include <gtest/gtest.h>
#include <dlfcn.h>

namespace qvtest
{
    /** Makes the root look the default for the scope, as the editor does, so text resolves to the
        embedded faces. */
    struct RootLookScope
    {
        RootLookScope()
        {
            juce::LookAndFeel::setDefaultLookAndFeel (&root.get());
            juce::Typeface::clearTypefaceCache();
        }
        ~RootLookScope()
        {
            juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
            juce::Typeface::clearTypefaceCache();
        }
        SharedRef<QvCLAF_Base> root;
    };

    /** The cells of one harness case, built as the harness builds them. */
    class CaseSheet : private lookshot::Env
    {
    public:
        explicit CaseSheet (const juce::String& caseName)
        {
            auto* c = lookshot::findCase (caseName);
            if (c == nullptr)
            {
                ADD_FAILURE() << "no look case " << caseName;
                return;
            }
            cells = c->build (*this);
        }

        juce::Component& cell (const juce::String& state)
        {
            for (auto& c : cells)
                if (c.state == state)
                    return *c.component;
            ADD_FAILURE() << "no cell " << state;
            return missing;
        }

        template <typename T>
        T& cellAs (const juce::String& state)
        {
            auto* t = dynamic_cast<T*> (&cell (state));
            if (t == nullptr)
                throw std::runtime_error (("cell of another kind: " + state).toStdString());
            return *t;
        }

        juce::Image snap (const juce::String& state) { return snapshot (cell (state)); }

        static juce::Image snapshot (juce::Component& c)
        {
            return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
        }

        std::vector<lookshot::Cell> cells;

    private:
        QvtesselAudioProcessor& processor() override
        {
            if (proc == nullptr)
                proc = std::make_unique<QvtesselAudioProcessor>();
            return *proc;
        }

        std::unique_ptr<QvtesselAudioProcessor> proc;
        juce::Component missing;
    };

    // ---- real windows ------------------------------------------------------------------------------

    /** The test program is not a JUCE application, so JUCE leaves Xlib's default error handler in place,
        which ends the process on the harmless errors a window raises without a window manager. */
    inline void tolerateXErrors()
    {
        juce::Desktop::getInstance().getDisplays(); // makes JUCE load Xlib
        using Handler = int (*) (void*, void*);
        using SetHandler = Handler (*) (Handler);
        if (auto* lib = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD))
            if (auto set = reinterpret_cast<SetHandler> (dlsym (lib, "XSetErrorHandler")))
                set ([] (void*, void*) { return 0; });
    }

    // ---- pixel probes ------------------------------------------------------------------------------

    inline int colourDistance (juce::Colour a, juce::Colour b)
    {
        return juce::jmax (std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                           std::abs (a.getBlue() - b.getBlue()), std::abs (a.getAlpha() - b.getAlpha()));
    }

    /** The bounding box of the pixels where two images of the same size differ by more than tolerance. */
    inline juce::Rectangle<int> differenceBounds (const juce::Image& a, const juce::Image& b, int tolerance = 8)
    {
        juce::Rectangle<int> box;
        bool any = false;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (colourDistance (a.getPixelAt (x, y), b.getPixelAt (x, y)) > tolerance)
                {
                    const juce::Rectangle<int> p (x, y, 1, 1);
                    box = any ? box.getUnion (p) : p;
                    any = true;
                }
        return box;
    }

    /** The bounding box of the pixels that differ from a plain colour. */
    inline juce::Rectangle<int> inkBounds (const juce::Image& img, juce::Colour background, int tolerance = 8)
    {
        juce::Image plain (juce::Image::ARGB, img.getWidth(), img.getHeight(), true);
        plain.clear (plain.getBounds(), background);
        return differenceBounds (img, plain, tolerance);
    }

    /** The pixel colour furthest from the background: where a solid shape or glyph is fully covered, its colour. */
    inline juce::Colour strongestInk (const juce::Image& img, juce::Colour background)
    {
        juce::Colour best = background;
        int bestDistance = 0;
        for (int y = 0; y < img.getHeight(); ++y)
            for (int x = 0; x < img.getWidth(); ++x)
                if (const auto d = colourDistance (img.getPixelAt (x, y), background); d > bestDistance)
                {
                    bestDistance = d;
                    best = img.getPixelAt (x, y);
                }
        return best;
    }

    inline bool sameImage (const juce::Image& a, const juce::Image& b, int tolerance = 0)
    {
        return a.getBounds() == b.getBounds() && differenceBounds (a, b, tolerance).isEmpty();
    }

    /** Separate runs of rows that hold ink (e.g. 3 for three horizontal bars, 1 for a line of text). */
    inline int inkRowBands (const juce::Image& img, juce::Colour background, int tolerance = 8)
    {
        int bands = 0;
        bool inBand = false;
        for (int y = 0; y < img.getHeight(); ++y)
        {
            bool ink = false;
            for (int x = 0; x < img.getWidth() && ! ink; ++x)
                ink = colourDistance (img.getPixelAt (x, y), background) > tolerance;
            if (ink && ! inBand)
                ++bands;
            inBand = ink;
        }
        return bands;
    }
}
