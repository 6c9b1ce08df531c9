// What the X server shows of a window that reaches past the screen's edge: all of it where the server
// reads the window whole (it does for a window it composites off screen), else the part on screen, and
// the capture says which.
#include "tools/editorshot/XWindowCapture.h"
#include "tests/support/MessagePump.h"
#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{
    /** A window painted in 8 x 8 cells of distinct colours, so any picture of it shows where each part
        of it came from. Its sides are multiples of 8, so the cells are all of one size. */
    struct Checkerboard : juce::Component
    {
        Checkerboard() { setSize (240, 160); }

        juce::Colour colourAt (juce::Point<int> p) const
        {
            const int column = p.x * 8 / getWidth(), row = p.y * 8 / getHeight();
            return juce::Colour ((juce::uint8) (column * 32 + 16), (juce::uint8) (row * 32 + 16), (juce::uint8) ((column + row) % 2 * 200));
        }

        void paint (juce::Graphics& g) override
        {
            const int w = getWidth() / 8, h = getHeight() / 8;
            for (int row = 0; row < 8; ++row)
                for (int column = 0; column < 8; ++column)
                {
                    g.setColour (colourAt ({ column * w, row * h }));
                    g.fillRect (column * w, row * h, w, h);
                }
        }
    };

    /** Whether the X server reads the whole of a desktop component's window, asked directly (the test
        program's X error handler lets a refusal pass). */
    bool serverReadsWhole (juce::Component& window)
    {
        auto* display = XOpenDisplay (nullptr);
        if (display == nullptr)
            return false;
        const auto handle = (::Window) (juce::pointer_sized_uint) window.getPeer()->getNativeHandle();
        auto* image = XGetImage (display, handle, 0, 0, (unsigned) window.getWidth(), (unsigned) window.getHeight(), AllPlanes, ZPixmap);
        if (image != nullptr)
            XDestroyImage (image);
        XCloseDisplay (display);
        return image != nullptr;
    }

    /** Points of a grid over the part the picture covers where it differs from the window's cells. */
    juce::StringArray differences (const juce::Image& picture, juce::Rectangle<int> shown, const Checkerboard& window)
    {
        juce::StringArray out;
        for (int gy = 0; gy < 16; ++gy)
            for (int gx = 0; gx < 16; ++gx)
            {
                const juce::Point<int> p (shown.getX() + (shown.getWidth() - 1) * gx / 15, shown.getY() + (shown.getHeight() - 1) * gy / 15);
                const auto got = picture.getPixelAt (p.x - shown.getX(), p.y - shown.getY());
                if (got != window.colourAt (p))
                    out.add (p.toString() + ": " + got.toDisplayString (true));
            }
        return out;
    }
}

TEST (XCaptureWindow, AWindowAcrossTheScreensEdgeIsReadWholeOrItsPartOnScreen)
{
    const auto screen = juce::Desktop::getInstance().getDisplays().getTotalBounds (false);
    ASSERT_FALSE (screen.isEmpty());

    // A transparent window has a visual of its own, which the server composites off screen where it can;
    // an opaque one is drawn on the screen itself. Each lies half off screen, across a corner.
    struct Case { bool opaque; juce::Point<int> centre; };
    for (const auto& c : { Case { true, screen.getBottomRight() }, Case { false, screen.getBottomRight() },
                           Case { true, screen.getPosition() }, Case { false, screen.getPosition() } })
    {
        SCOPED_TRACE ((c.opaque ? "opaque across " : "transparent across ") + c.centre.toString());
        Checkerboard window;
        window.setOpaque (c.opaque);
        window.setCentrePosition (c.centre);
        window.addToDesktop (0);
        window.setVisible (true);

        const auto whole = window.getLocalBounds();
        const auto onScreen = window.getLocalArea (nullptr, screen).getIntersection (whole);
        juce::Image picture;
        juce::Rectangle<int> shown;
        juce::StringArray diff;
        ASSERT_TRUE (qvtest::pumpUntil ([&] {
            picture = xcapture::captureArea (window, whole.expanded (10), shown);
            diff = differences (picture, shown, window);
            return picture.isValid() && (shown == whole || shown == onScreen) && diff.isEmpty();
        })) << "shown " << shown.toString() << " of " << whole.toString() << ", " << diff.size() << " differences, first " << diff[0];
        EXPECT_EQ (picture.getBounds().toString(), shown.withZeroOrigin().toString());

        // The whole window wherever the server reads it; only where it refuses, the part on screen.
        const bool readsWhole = serverReadsWhole (window);
        EXPECT_EQ (shown.toString(), (readsWhole ? whole : onScreen).toString());
        const auto all = xcapture::captureWindow (window);
        EXPECT_EQ (all.getBounds().toString(), (readsWhole ? whole : juce::Rectangle<int>()).toString());
        window.removeFromDesktop();
    }
}
