#include "XWindowCapture.h"
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace xcapture
{
    juce::Image captureWindow (juce::Component& desktopComponent)
    {
        auto* peer = desktopComponent.getPeer();
        if (peer == nullptr)
            return {};

        auto* display = XOpenDisplay (nullptr);
        if (display == nullptr)
            return {};

        const auto window = (::Window) (juce::pointer_sized_uint) peer->getNativeHandle();
        XWindowAttributes attributes {};
        juce::Image result;
        if (XGetWindowAttributes (display, window, &attributes) != 0 && attributes.width > 0 && attributes.height > 0)
        {
            if (auto* image = XGetImage (display, window, 0, 0, (unsigned) attributes.width,
                                         (unsigned) attributes.height, AllPlanes, ZPixmap))
            {
                result = juce::Image (juce::Image::ARGB, attributes.width, attributes.height, false);
                const auto shiftOf = [] (unsigned long mask) { int s = 0; while (mask != 0 && (mask & 1) == 0) { mask >>= 1; ++s; } return s; };
                const int rs = shiftOf (image->red_mask), gs = shiftOf (image->green_mask), bs = shiftOf (image->blue_mask);
                for (int y = 0; y < attributes.height; ++y)
                    for (int x = 0; x < attributes.width; ++x)
                    {
                        const auto p = XGetPixel (image, x, y);
                        result.setPixelAt (x, y, juce::Colour ((juce::uint8) ((p & image->red_mask) >> rs),
                                                               (juce::uint8) ((p & image->green_mask) >> gs),
                                                               (juce::uint8) ((p & image->blue_mask) >> bs)));
                    }
                XDestroyImage (image);
            }
        }
        XCloseDisplay (display);
        return result;
    }
}
