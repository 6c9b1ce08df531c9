#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <dlfcn.h>

namespace xtest
{
    /** The real pointer driven through the X server's test extension on a connection of its own: moves
        and left-button presses arrive at the windows as a user's would (motion, press, drag, release).
        Libraries are loaded at run time, as JUCE loads X11 itself. Releases a held button when it goes. */
    class XTestPointer
    {
    public:
        XTestPointer()
        {
            x11 = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
            xtst = dlopen ("libXtst.so.6", RTLD_LAZY | RTLD_LOCAL);
            if (x11 == nullptr || xtst == nullptr)
                return;

            openDisplay = reinterpret_cast<OpenDisplay> (dlsym (x11, "XOpenDisplay"));
            closeDisplay = reinterpret_cast<CloseDisplay> (dlsym (x11, "XCloseDisplay"));
            sync = reinterpret_cast<Sync> (dlsym (x11, "XSync"));
            fakeMotion = reinterpret_cast<FakeMotion> (dlsym (xtst, "XTestFakeMotionEvent"));
            fakeButton = reinterpret_cast<FakeButton> (dlsym (xtst, "XTestFakeButtonEvent"));
            queryExtension = reinterpret_cast<QueryExtension> (dlsym (xtst, "XTestQueryExtension"));

            if (openDisplay && closeDisplay && sync && fakeMotion && fakeButton && queryExtension)
                if ((display = openDisplay (nullptr)) != nullptr)
                {
                    int a, b, c, d;
                    available = queryExtension (display, &a, &b, &c, &d) != 0;
                }
        }

        ~XTestPointer()
        {
            if (buttonDown)
                press (false);
            if (display != nullptr)
                closeDisplay (display);
            if (xtst != nullptr) dlclose (xtst);
            if (x11 != nullptr) dlclose (x11);
        }

        bool isAvailable() const noexcept { return available; }

        void moveTo (juce::Point<int> screenPosition)
        {
            fakeMotion (display, -1, screenPosition.x, screenPosition.y, 0);
            sync (display, 0);
        }

        void press (bool down)
        {
            fakeButton (display, 1, down ? 1 : 0, 0);
            sync (display, 0);
            buttonDown = down;
        }

        /** One wheel notch at the pointer: up (X button 4) or down (button 5). */
        void wheel (bool up)
        {
            fakeButton (display, up ? 4 : 5, 1, 0);
            fakeButton (display, up ? 4 : 5, 0, 0);
            sync (display, 0);
        }

    private:
        using OpenDisplay = void* (*) (const char*);
        using CloseDisplay = int (*) (void*);
        using Sync = int (*) (void*, int);
        using FakeMotion = int (*) (void*, int, int, int, unsigned long);
        using FakeButton = int (*) (void*, unsigned int, int, unsigned long);
        using QueryExtension = int (*) (void*, int*, int*, int*, int*);

        void* x11 = nullptr;
        void* xtst = nullptr;
        void* display = nullptr;
        bool available = false, buttonDown = false;
        OpenDisplay openDisplay = nullptr;
        CloseDisplay closeDisplay = nullptr;
        Sync sync = nullptr;
        FakeMotion fakeMotion = nullptr;
        FakeButton fakeButton = nullptr;
        QueryExtension queryExtension = nullptr;

        JUCE_DECLARE_NON_COPYABLE (XTestPointer)
    };
}
