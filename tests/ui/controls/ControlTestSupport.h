#pragma once

#include "support/ProcessorFixture.h"
#include "support/MessagePump.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

namespace qvtest
{
    /** A synthetic mouse event on component c at position p (local), with the given buttons held. */
    inline juce::MouseEvent mouseAt (juce::Component& c, juce::Point<float> p, juce::ModifierKeys mods,
                                     juce::Point<float> downAt, int clicks = 1)
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &c, &c, now, downAt, now, clicks, p != downAt);
    }

    /** A press at from, drags to each of the points in turn, and a release at the last: a full gesture. */
    inline void dragGesture (juce::Component& c, juce::Point<float> from, std::initializer_list<juce::Point<float>> to,
                             juce::ModifierKeys button = juce::ModifierKeys::leftButtonModifier)
    {
        c.mouseDown (mouseAt (c, from, button, from));
        auto last = from;
        for (auto p : to)
        {
            c.mouseDrag (mouseAt (c, p, button, from));
            last = p;
        }
        c.mouseUp (mouseAt (c, last, button, from));
    }

    /** The plain (0..1 mapped back to the parameter's range) value of a parameter. */
    inline float paramValue (juce::AudioProcessorValueTreeState& state, const juce::String& id)
    {
        auto* p = state.getParameter (id);
        return p->convertFrom0to1 (p->getValue());
    }

    inline void setParam (juce::AudioProcessorValueTreeState& state, const juce::String& id, float plain)
    {
        auto* p = state.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (plain));
    }
}

#include <dlfcn.h>

namespace qvtest
{
    /** Desktop windows under a bare X server (no window manager) raise harmless X errors (BadAtom) whose
        default handler ends the program; a JUCE application installs its own handler, a test program must
        do it itself. Call before the first window opens. */
    inline void ignoreXErrors()
    {
        using ErrorHandler = int (*) (void*, void*);
        using SetErrorHandler = ErrorHandler (*) (ErrorHandler);
        static const bool installed = []
        {
            if (auto* x11 = dlopen ("libX11.so.6", RTLD_LAZY))
                if (auto set = (SetErrorHandler) dlsym (x11, "XSetErrorHandler"))
                    set ([] (void*, void*) { return 0; });
            return true;
        }();
        juce::ignoreUnused (installed);
    }
}
