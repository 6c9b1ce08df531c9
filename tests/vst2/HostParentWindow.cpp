#include "HostParentWindow.h"
#include <X11/Xlib.h>

namespace qvtest::vst2
{
    namespace
    {
        /** Xlib's own handler ends the process on any error on any connection. A plug-in's framework installs
            none of its own (it leaves that to the host) and does ask for properties the X server may not know
            of (a display with no window manager), so the host goes on, as hosts do. */
        int ignoreError (Display*, XErrorEvent*) { return 0; }
    }

    HostParentWindow::HostParentWindow (int width, int height)
    {
        // The process's handler from now on: the plug-in's connection outlives the window.
        XSetErrorHandler (ignoreError);
        auto* x = XOpenDisplay (nullptr);
        if (x == nullptr)
            return;
        display = x;
        window = XCreateSimpleWindow (x, DefaultRootWindow (x), 0, 0, (unsigned) width, (unsigned) height, 0,
                                      BlackPixel (x, DefaultScreen (x)), BlackPixel (x, DefaultScreen (x)));
        XMapWindow (x, window);
        // The plug-in reparents its editor into the window over its own connection: the window must be
        // known to the server by then.
        XSync (x, False);
    }

    HostParentWindow::~HostParentWindow()
    {
        auto* x = static_cast<Display*> (display);
        if (x == nullptr)
            return;
        if (window != 0)
            XDestroyWindow (x, window);
        XCloseDisplay (x);
    }
}
