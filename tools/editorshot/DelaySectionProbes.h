#pragma once

// Pixel probes of the delay section, placed from its children's bounds, so they hold at every window
// scale. Shared by qv_editorshot (on the X server's capture) and the tests (on component snapshots).
#include "ui/delaymodes/QvTessel_DelayModeMainPanel.h"
#include <vector>

namespace delayprobes
{
    struct Failure { juce::String what; };

    class Checker
    {
    public:
        /** image shows `space` with one image pixel per local unit of `space`. */
        Checker (juce::Component& imageSpace, const juce::Image& shownImage) : space (imageSpace), image (shownImage) {}

        juce::StringArray failures;

        juce::Rectangle<int> boundsOf (juce::Component& c) const { return space.getLocalArea (&c, c.getLocalBounds()); }

        juce::Colour at (juce::Point<int> p) const { return image.getPixelAt (p.x, p.y); }

        void expect (const juce::String& what, juce::Point<int> p, juce::uint32 argb)
        {
            if (at (p).getARGB() != argb)
                failures.add (what + " at " + p.toString() + ": " + at (p).toDisplayString (true) + ", expected "
                              + juce::Colour (argb).toDisplayString (true));
        }

        /** Some pixel of the area lies within tolerance of the colour in each channel (anti-aliased text). */
        void expectSomewhere (const juce::String& what, juce::Rectangle<int> area, juce::uint32 argb, int tolerance)
        {
            const juce::Colour c (argb);
            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                {
                    const auto p = image.getPixelAt (x, y);
                    if (std::abs (p.getRed() - c.getRed()) <= tolerance && std::abs (p.getGreen() - c.getGreen()) <= tolerance
                        && std::abs (p.getBlue() - c.getBlue()) <= tolerance)
                        return;
                }
            failures.add (what + ": no pixel near " + c.toDisplayString (true) + " in " + area.toString());
        }

        void expectGreen (const juce::String& what, juce::Point<int> p)
        {
            const auto c = at (p);
            if (! (c.getGreen() > c.getRed() + 40 && c.getGreen() > c.getBlue() + 20))
                failures.add (what + " at " + p.toString() + ": " + c.toDisplayString (true) + ", expected green");
        }

    private:
        juce::Component& space;
        juce::Image image;
    };

    /** The section's probes for the value of "delaymode" the caller read from the parameter (not from
        what the section shows): the SIMPLE panel at 0, only the section's fill otherwise. Returns the
        failures (empty when all hold). */
    inline juce::StringArray check (QvTessel_DelayModeMainPanel& section, int delayMode, juce::Component& imageSpace,
                                    const juce::Image& image)
    {
        Checker c (imageSpace, image);
        const auto sectionBounds = c.boundsOf (section);
        auto& simple = section.getSimplePanel();

        if (delayMode != 0)
        {
            // Nothing but the section's own fill, everywhere.
            for (int gy = 0; gy < 5; ++gy)
                for (int gx = 0; gx < 5; ++gx)
                    c.expect ("section fill", { sectionBounds.getX() + (sectionBounds.getWidth() - 1) * gx / 4,
                                                sectionBounds.getY() + (sectionBounds.getHeight() - 1) * gy / 4 }, 0xff4e4e49);
            return c.failures;
        }

        const auto origin = c.boundsOf (simple).getPosition();
        const auto scaleX = (double) c.boundsOf (simple).getWidth() / juce::jmax (1, simple.getWidth());
        const auto inPanel = [&] (juce::Rectangle<int> r)
        {
            return juce::Rectangle<int> (origin.x + (int) (r.getX() * scaleX), origin.y + (int) (r.getY() * scaleX),
                                         (int) (r.getWidth() * scaleX), (int) (r.getHeight() * scaleX));
        };

        // The panel's fill where no child lies: the spare square left of the range selector.
        c.expect ("panel fill", inPanel (simple.getSpareSquare()).getCentre(), 0xffdbdbce);

        // The frame behind the feedback knobs, between its left edge and the FB knob.
        const auto frame = inPanel (simple.getFrameRects().getRectangle (0));
        const auto fb = c.boundsOf (simple.getKnob (QvTessel_SimpleDelayPanel::fbKnob));
        c.expect ("feedback frame", { (frame.getX() + fb.getX()) / 2, frame.getCentreY() }, 0xffc8c8bc);

        // The display: dark corner, green between the value labels, green text in both.
        auto& display = simple.getTimeDisplay();
        const auto d = c.boundsOf (display);
        c.expect ("display corner", d.getTopLeft() + juce::Point<int> (1, 1), 0xff202020);
        c.expectGreen ("display interior", { d.getCentreX(), d.getY() + d.getHeight() * 3 / 4 });
        for (int i = 0; i < 2; ++i)
            c.expectSomewhere ("value text " + juce::String (i), c.boundsOf (const_cast<juce::Label&> (display.getValueLabel (i))),
                               0xff1f5e40, 24);

        // The selected range segment: green while the selector is enabled, the panel colour while not.
        auto& range = simple.getRangeButton();
        const auto segment = c.boundsOf (range.getSegment (range.getSelectedIndex()));
        c.expect ("selected range segment", segment.getTopLeft() + juce::Point<int> (3, 3),
                  range.isEnabled() ? 0xff45b680 : 0xffdbdbce);

        // A Sync toggle that is on and shown has the green body.
        for (int t : { (int) QvTessel_SimpleDelayPanel::syncLeftToggle, (int) QvTessel_SimpleDelayPanel::syncRightToggle })
        {
            auto& toggle = simple.getToggle (t);
            if (toggle.isVisible() && toggle.getToggleState())
            {
                const auto b = c.boundsOf (toggle);
                c.expect ("Sync body", { b.getX() + juce::jmax (3, b.getWidth() / 12), b.getCentreY() }, 0xff3cb37a);
            }
        }
        return c.failures;
    }
}
