#pragma once

#include <string>

// A plain X window, as a host makes one to hand a plug-in's editor as its parent (effEditOpen), for the
// tools and tests that host the legacy-interface plug-in through its binary interface. Xlib's macros stay
// in its source.

namespace qvcommon
{
    class HostParentWindow
    {
    public:
        /** Opens a connection to the X display and maps a window of this size on it; isOpen() says whether
            there was a display to do it on, problem() why not. */
        HostParentWindow (int width, int height);
        ~HostParentWindow();

        HostParentWindow (const HostParentWindow&) = delete;
        HostParentWindow& operator= (const HostParentWindow&) = delete;

        bool isOpen() const noexcept { return window != 0; }
        const std::string& problem() const noexcept { return why; }

        /** The window as effEditOpen takes it: its X id in the pointer. */
        void* handle() const noexcept { return (void*) window; }

    private:
        void* display = nullptr;
        unsigned long window = 0;
        std::string why;
    };
}
