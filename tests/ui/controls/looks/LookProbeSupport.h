#pragma once

#include "support/ProcessorFixture.h"
#include "support/MessagePump.h"
#include "tools/lookshot/LookCase.h"
#include "ui/controls/looks/QvCLAF_Base.h"
#include <cmath>

namespace qvtest
{
    /** Builds a harness case's cells and renders them as the harness does, for pixel probes. */
    class LookSheet : private lookshot::Env
    {
    public:
        explicit LookSheet (const juce::String& caseName)
        {
            juce::LookAndFeel::setDefaultLookAndFeel (&rootLook.get());
            if (auto* c = lookshot::findCase (caseName))
                cells = c->build (*this);
        }

        ~LookSheet() override
        {
            cells.clear();
            juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        }

        juce::Component& cell (const juce::String& state)
        {
            for (auto& c : cells)
                if (c.state == state)
                    return *c.component;
            ADD_FAILURE() << "no cell " << state;
            static juce::Component none;
            return none;
        }

        bool empty() const { return cells.empty(); }

        /** Every cell rendered at scale, in rows: for a look while writing probes. */
        juce::Image renderAll (float scale, int perRow = 8)
        {
            int w = 0, h = 0;
            for (auto& c : cells)
            {
                w = juce::jmax (w, c.component->getWidth());
                h = juce::jmax (h, c.component->getHeight());
            }
            const int rows = ((int) cells.size() + perRow - 1) / perRow;
            juce::Image sheet (juce::Image::ARGB, juce::roundToInt ((float) (w + 4) * (float) perRow * scale),
                               juce::jmax (1, juce::roundToInt ((float) (h + 4) * (float) rows * scale)), true);
            juce::Graphics g (sheet);
            for (size_t i = 0; i < cells.size(); ++i)
                g.drawImageAt (render (*cells[i].component, scale), juce::roundToInt ((float) ((int) i % perRow * (w + 4)) * scale),
                               juce::roundToInt ((float) ((int) i / perRow * (h + 4)) * scale));
            return sheet;
        }

        static juce::Image render (juce::Component& c, float scale)
        {
            return c.createComponentSnapshot (c.getLocalBounds(), true, scale);
        }

    private:
        QvtesselAudioProcessor& processor() override
        {
            if (owned == nullptr)
                owned = std::make_unique<QvtesselAudioProcessor>();
            return *owned;
        }

        SharedRef<QvCLAF_Base> rootLook;
        std::unique_ptr<QvtesselAudioProcessor> owned;
        std::vector<lookshot::Cell> cells;
    };

    /** The pixel of an image rendered at scale that covers the component point p. */
    inline juce::Colour pixelAt (const juce::Image& image, juce::Point<float> p, float scale)
    {
        return image.getPixelAt ((int) std::floor (p.x * scale), (int) std::floor (p.y * scale));
    }

    inline int colourDistance (juce::Colour a, juce::Colour b)
    {
        return std::abs ((int) a.getRed() - (int) b.getRed()) + std::abs ((int) a.getGreen() - (int) b.getGreen())
             + std::abs ((int) a.getBlue() - (int) b.getBlue());
    }

    /** The point at radius from centre in JUCE's angle convention (0 at twelve o'clock, clockwise). */
    inline juce::Point<float> polar (juce::Point<float> centre, float radius, float angle)
    {
        return { centre.x + radius * std::sin (angle), centre.y - radius * std::cos (angle) };
    }

    /** How many pixels of the component area r (at scale) lie within tolerance of colour c. */
    inline int countNear (const juce::Image& image, juce::Rectangle<float> r, float scale, juce::Colour c, int tolerance)
    {
        int n = 0;
        const auto area = (r * scale).getSmallestIntegerContainer().getIntersection (image.getBounds());
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (colourDistance (image.getPixelAt (x, y), c) <= tolerance)
                    ++n;
        return n;
    }

    /** How many pixels of r differ from colour c by more than tolerance. */
    inline int countAway (const juce::Image& image, juce::Rectangle<float> r, float scale, juce::Colour c, int tolerance)
    {
        const auto area = (r * scale).getSmallestIntegerContainer().getIntersection (image.getBounds());
        return area.getWidth() * area.getHeight() - countNear (image, r, scale, c, tolerance);
    }

    constexpr float lookScales[] = { 0.5f, 1.0f, 2.0f };
    constexpr float pi = juce::MathConstants<float>::pi;
}
