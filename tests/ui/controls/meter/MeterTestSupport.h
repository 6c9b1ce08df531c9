#pragma once

#include "tools/lookshot/LookShotSupport.h"
#include "plugin/meter/QvMeter.h"
#include "tests/support/MessagePump.h"
#include <functional>
#include <dlfcn.h>

namespace qvtest
{
    /** A meter that records which thread ran its last analysis and how many analyses there were. */
    class RecordingMeter : public QvMeter
    {
    public:
        void analysePoints() override
        {
            auto* thread = juce::Thread::getCurrentThread();
            lastThread = thread;
            lastThreadName = thread != nullptr ? thread->getThreadName() : juce::String ("<none>");
            ++analyses;
            QvMeter::analysePoints();
        }

        int getAnalyses() const                { const juce::ScopedLock sl (pointLock); return analyses; }
        juce::String getLastThreadName() const { const juce::ScopedLock sl (pointLock); return lastThreadName; }
        const juce::Thread* getLastThread() const { const juce::ScopedLock sl (pointLock); return lastThread; }

    private:
        // Written by the analysis, which runs under the point lock.
        int analyses = 0;
        juce::String lastThreadName;
        const juce::Thread* lastThread = nullptr;
    };

    /** A test program is not a JUCE application, so JUCE leaves Xlib's default error handler in place,
        which ends the process on the harmless errors a window raises without a window manager. */
    inline void ignoreXErrors()
    {
        static const bool installed = []
        {
            if (auto* lib = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_GLOBAL))
                if (auto* setHandler = (void* (*) (int (*) (void*, void*))) dlsym (lib, "XSetErrorHandler"))
                    setHandler ([] (void*, void*) { return 0; });
            return true;
        }();
        juce::ignoreUnused (installed);
    }

    /** Moves the real pointer over the centre of a component in a desktop window until the component
        sees it, nudging it by a pixel now and then so that the window system reports a move. */
    inline bool hoverOver (juce::Component& c, int timeoutMs = waitBoundMs)
    {
        for (int waited = 0; waited < timeoutMs; waited += 100)
        {
            lookshot::warpPointer (c.getScreenBounds().getCentre().translated ((waited / 100) % 2, 0));
            if (pumpUntil ([&] { return c.isMouseOverOrDragging(); }, 100))
                return true;
        }
        return false;
    }

    inline juce::Image snapshotOf (juce::Component& c)
    {
        return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
    }
}
