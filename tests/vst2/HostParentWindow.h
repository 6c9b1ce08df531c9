#pragma once

// A plain X window, as a host makes one to hand a plug-in's editor as its parent (effEditOpen). Kept apart
// so that Xlib's macros reach no test source.

namespace qvtest::vst2
{
    class HostParentWindow
    {
    public:
        /** Opens a connection to the X display and maps a window of this size on it; isOpen() says whether
            there was a display to do it on. */
        HostParentWindow (int width, int height);
        ~HostParentWindow();

        HostParentWindow (const HostParentWindow&) = delete;
        HostParentWindow& operator= (const HostParentWindow&) = delete;

        bool isOpen() const noexcept { return window != 0; }

        /** The window as effEditOpen takes it: its X id in the pointer. */
        void* handle() const noexcept { return (void*) window; }

    private:
        void* display = nullptr;
        unsigned long window = 0;
    };
}
