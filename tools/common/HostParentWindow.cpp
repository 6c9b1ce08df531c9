#include "HostParentWindow.h"
#include <X11/Xlib.h>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace qvcommon
{
    namespace
    {
        /** Xlib's own handler ends the process on any error on any connection. A plug-in's framework installs
            none of its own (it leaves that to the host) and asks for properties an X server without a window
            manager may not know of, so the host goes on, as hosts do. */
        int ignoreError (Display*, XErrorEvent*) { return 0; }
    }

    HostParentWindow::HostParentWindow (int width, int height)
    {
        // The process's handler from now on: the plug-in's connection outlives the window.
        XSetErrorHandler (ignoreError);
        const char* name = std::getenv ("DISPLAY");
        if (name == nullptr || *name == 0)
        {
            why = "no X display (DISPLAY is not set)";
            return;
        }

        // An X server resets once its last client has gone, and refuses connections meanwhile, longer on a
        // busy machine.
        auto* x = XOpenDisplay (nullptr);
        for (int waited = 0; x == nullptr && waited < 10000; waited += 20)
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (20));
            x = XOpenDisplay (nullptr);
        }
        if (x == nullptr)
        {
            why = std::string ("cannot open the X display ") + name;
            return;
        }
        display = x;
        window = XCreateSimpleWindow (x, DefaultRootWindow (x), 0, 0, (unsigned) width, (unsigned) height, 0,
                                      BlackPixel (x, DefaultScreen (x)), BlackPixel (x, DefaultScreen (x)));
        XMapWindow (x, window);
        // The plug-in reparents its editor into the window over its own connection: the window must be known
        // to the server by then.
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
