#include "XWindowCapture.h"
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <limits>
#include <utility>

namespace xcapture
{
    namespace
    {
        /** A connection of the capture's own to the X server, whose errors are recorded instead of handled
            while it is open: a refused read is an answer here, and Xlib's default handler would end the
            program. Errors on other connections go on to the handler that was there before. The handler
            is the process's one, so one connection at a time (the message thread's). */
        class Connection
        {
        public:
            Connection() : display (XOpenDisplay (nullptr))
            {
                if (display != nullptr)
                {
                    jassert (own == nullptr);
                    own = display;
                    previous = XSetErrorHandler (record);
                }
            }

            ~Connection()
            {
                if (display != nullptr)
                {
                    XSync (display, False);
                    XSetErrorHandler (previous);
                    own = nullptr;
                    XCloseDisplay (display);
                }
            }

            Display* get() const { return display; }

            /** The error code of the last error since the previous call (Success when none); Xlib reports
                a request's error before the request's call returns. */
            int takeError() { return std::exchange (lastError, (int) Success); }

        private:
            static int record (Display* d, XErrorEvent* event)
            {
                if (d != own)
                    return previous (d, event);
                lastError = event->error_code;
                return 0;
            }

            Display* const display;
            static inline Display* own = nullptr;
            static inline XErrorHandler previous = nullptr;
            static inline int lastError = Success;
            JUCE_DECLARE_NON_COPYABLE (Connection)
        };

        /** The part of area (in window's own coordinates) that the windows window is nested in let show,
            up to the root window, which is the screen. */
        juce::Rectangle<int> unclippedArea (Display* display, ::Window window, juce::Rectangle<int> area)
        {
            for (auto current = window; ! area.isEmpty();)
            {
                ::Window root = 0, parent = 0, * children = nullptr;
                unsigned int numChildren = 0;
                if (XQueryTree (display, current, &root, &parent, &children, &numChildren) == 0)
                    return {};
                if (children != nullptr)
                    XFree (children);

                XWindowAttributes attributes {};
                int x = 0, y = 0;
                ::Window child = 0;
                if (XGetWindowAttributes (display, parent, &attributes) == 0
                    || XTranslateCoordinates (display, parent, window, 0, 0, &x, &y, &child) == 0)
                    return {};
                area = area.getIntersection ({ x, y, attributes.width, attributes.height });

                if (parent == root)
                    break;
                current = parent;
            }
            return area;
        }

        /** The server's picture of area, or an invalid image when it refuses to read it. */
        juce::Image readPixels (Display* display, ::Window window, juce::Rectangle<int> area)
        {
            auto* image = XGetImage (display, window, area.getX(), area.getY(), (unsigned) area.getWidth(),
                                     (unsigned) area.getHeight(), AllPlanes, ZPixmap);
            if (image == nullptr)
                return {};

            juce::Image result (juce::Image::ARGB, area.getWidth(), area.getHeight(), false);
            const auto shiftOf = [] (unsigned long mask) { int s = 0; while (mask != 0 && (mask & 1) == 0) { mask >>= 1; ++s; } return s; };
            const int rs = shiftOf (image->red_mask), gs = shiftOf (image->green_mask), bs = shiftOf (image->blue_mask);
            for (int y = 0; y < area.getHeight(); ++y)
                for (int x = 0; x < area.getWidth(); ++x)
                {
                    const auto p = XGetPixel (image, x, y);
                    result.setPixelAt (x, y, juce::Colour ((juce::uint8) ((p & image->red_mask) >> rs),
                                                           (juce::uint8) ((p & image->green_mask) >> gs),
                                                           (juce::uint8) ((p & image->blue_mask) >> bs)));
                }
            XDestroyImage (image);
            return result;
        }

        /** The picture captureArea describes; windowSize receives the window's size. */
        juce::Image capture (juce::Component& desktopComponent, juce::Rectangle<int> area, juce::Rectangle<int>& shown,
                             juce::Rectangle<int>& windowSize)
        {
            shown = windowSize = {};
            auto* peer = desktopComponent.getPeer();
            if (peer == nullptr)
                return {};

            Connection connection;
            auto* display = connection.get();
            if (display == nullptr)
                return {};

            const auto window = (::Window) (juce::pointer_sized_uint) peer->getNativeHandle();
            XWindowAttributes attributes {};
            if (XGetWindowAttributes (display, window, &attributes) == 0)
                return {};
            windowSize = { attributes.width, attributes.height };

            // The server reads a window across the screen's edge only where it keeps the window's pixels
            // whole; elsewhere it answers BadMatch, and the part on screen is all it has.
            auto part = area.getIntersection (windowSize);
            if (part.isEmpty())
                return {};
            auto result = readPixels (display, window, part);
            if (! result.isValid() && connection.takeError() == BadMatch)
            {
                part = unclippedArea (display, window, part);
                if (! part.isEmpty())
                    result = readPixels (display, window, part);
            }
            if (result.isValid())
                shown = part;
            return result;
        }
    }

    juce::Image captureArea (juce::Component& desktopComponent, juce::Rectangle<int> area, juce::Rectangle<int>& shown)
    {
        juce::Rectangle<int> windowSize;
        return capture (desktopComponent, area, shown, windowSize);
    }

    juce::Image captureWindow (juce::Component& desktopComponent)
    {
        juce::Rectangle<int> shown, windowSize;
        constexpr auto everything = std::numeric_limits<int>::max();
        auto result = capture (desktopComponent, { everything, everything }, shown, windowSize);
        return shown == windowSize ? result : juce::Image();
    }
}
