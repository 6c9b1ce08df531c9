#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include "MessagePump.h"
#include "ScratchHome.h"
#include <dlfcn.h>

namespace
{
    // Window tests run on a bare X server (no window manager), where some of the properties JUCE sets
    // name atoms that do not exist. A JUCE application ignores such X errors; this program is none, so
    // it installs the same ignoring handler (Xlib's default one would end the process).
    void ignoreXErrors()
    {
        using Handler = int (*) (void*, void*);
        using SetHandler = Handler (*) (Handler);
        if (auto* x11 = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL))
            if (auto set = reinterpret_cast<SetHandler> (dlsym (x11, "XSetErrorHandler")))
                set ([] (void*, void*) { return 0; });
    }

    // A test that ends with a menu, alert or call-out still open must not hand it to the next test:
    // each test starts with no modal component and no menu.
    class CloseModalsAfterEachTest : public ::testing::EmptyTestEventListener
    {
        void OnTestEnd (const ::testing::TestInfo&) override
        {
            auto* modals = juce::ModalComponentManager::getInstanceWithoutCreating();
            const bool menus = juce::PopupMenu::dismissAllActiveMenus();
            if (menus || (modals != nullptr && modals->getNumModalComponents() > 0))
            {
                if (modals != nullptr)
                    modals->cancelAllModalComponents();
                qvtest::pumpUntil ([modals]
                                           { return modals == nullptr || modals->getNumModalComponents() == 0; },
                                           2000);
                qvtest::dispatchPendingMessages();
            }
        }
    };
}

// Runs every test on a thread that owns JUCE's message manager, so timers, values and components work.
int main (int argc, char** argv)
{
    // Settings and preset folders resolve under the home folder: the tests never touch the user's files.
    const qvtest::ScratchHome home ("qv_tests");
    if (! home.isReady())
        return 1;

    ::testing::InitGoogleTest (&argc, argv);
    ignoreXErrors();
    ::testing::UnitTest::GetInstance()->listeners().Append (new CloseModalsAfterEachTest());
    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();

        // Delayed one-shot calls still queued by closed editors (the lock refresh runs 1800 ms after the
        // last) run now and find their editor gone, instead of being dropped with the message loop.
        qvtest::pumpUntilTimersDue (2000);
    }
    return result;
}
