// The state lock guards only the stored copies of the state: no host or listener call runs under it,
// and a save on a host thread takes the whole of one state, also while the message thread applies
// another.
#include "StateTestSupport.h"
#include <thread>

using namespace qvtest;

namespace
{
    /** The processor with its state lock probed from another thread. */
    struct LockProbe : QvtesselAudioProcessor
    {
        /** Whether another thread finds the state lock free now (a try, never a wait). */
        bool stateLockFreeElsewhere()
        {
            bool entered = false;
            std::thread ([this, &entered]
            {
                entered = stateLock.tryEnter();
                if (entered)
                    stateLock.exit();
            }).join();
            return entered;
        }
    };

    /** Each kind of call the application makes out: the host's, a parameter listener's and a
        "uistate" listener's; counts the calls and those made while another thread found the lock held. */
    struct Notifications : juce::AudioProcessorListener,
                           juce::AudioProcessorValueTreeState::Listener,
                           juce::ValueTree::Listener
    {
        explicit Notifications (LockProbe& p) : probe (p) {}

        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { note (host); }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        void parameterChanged (const juce::String&, float) override { note (parameter); }
        void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override { note (uiState); }

        enum Kind { host, parameter, uiState, numKinds };
        void note (Kind kind)
        {
            ++calls[kind];
            if (! probe.stateLockFreeElsewhere())
                ++underLock[kind];
        }

        LockProbe& probe;
        int calls[numKinds] {}, underLock[numKinds] {};
    };
}

TEST (StateLock, NotificationsFindTheLockFreeForOtherThreads)
{
    LockProbe p;
    Notifications notifications (p);
    p.addListener (&notifications);
    for (const auto& id : p.getParameterIds())
        p.getValueTreeState().addParameterListener (id, &notifications);
    p.getUiState().addListener (&notifications);

    const auto first = scatteredState (0.2f, "First", "TB:2 1 3 4 5 6");
    const auto second = scatteredState (0.7f, "Second", "TB:6 5 4 3 2 1");

    // The host's door (the bypass set ahead) and the application it leads to, then one called at once.
    p.setStateInformation (first.getData(), (int) first.getSize());
    applyPendingRest (p);
    ASSERT_EQ (p.presetName.toString(), "First");
    p.applyStateXml (elementOf (second).get());
    ASSERT_EQ (p.presetName.toString(), "Second");

    for (int kind = 0; kind < Notifications::numKinds; ++kind)
    {
        SCOPED_TRACE (kind);
        EXPECT_GT (notifications.calls[kind], 0);
        EXPECT_EQ (notifications.underLock[kind], 0);
    }

    p.getUiState().removeListener (&notifications);
    for (const auto& id : p.getParameterIds())
        p.getValueTreeState().removeParameterListener (id, &notifications);
    p.removeListener (&notifications);
}

// A host thread saves in a loop, and hands a state over now and then (its door reads the master lock),
// while the message thread applies two states in turn, directly, and the host's once its door has
// handed it over: every save is the whole of one of them (the host's from its door until it has been
// applied).
TEST (StateLock, ConcurrentSavesTakeOneStateOrTheOther)
{
    QvtesselAudioProcessor p;
    const auto even = elementOf (scatteredState (0.2f, "Even", "TB:2 1 3 4 5 6"));
    const auto odd = elementOf (scatteredState (0.7f, "Odd", "TB:6 5 4 3 2 1"));
    ASSERT_NE (even, nullptr);
    ASSERT_NE (odd, nullptr);

    // What the processor writes once each has been applied (the window is closed by the first).
    p.applyStateXml (even.get());
    const auto savedEven = p.createStateText();
    p.applyStateXml (odd.get());
    const auto savedOdd = p.createStateText();
    p.applyStateXml (even.get());
    ASSERT_EQ (p.createStateText(), savedEven);
    ASSERT_NE (savedEven, savedOdd);
    const auto handedOver = blockOf (*odd);

    std::atomic<bool> saving { true };
    std::atomic<int> mixed { 0 }, saves { 0 }, applications { 0 };
    std::thread host ([&]
    {
        for (int i = 0; i < 400; ++i)
        {
            const auto text = p.createStateText();
            if (text != savedEven && text != savedOdd)
                ++mixed;
            ++saves;
            if (i % 4 == 0)
                p.setStateInformation (handedOver.getData(), (int) handedOver.getSize());
        }
        saving = false;
    });

    for (int i = 0; saving.load(); ++i, ++applications)
    {
        p.applyStateXml ((i % 2 == 0 ? odd : even).get());
        fireIfRunning (p, QvtesselAudioProcessor::applyStateTimer);
    }
    host.join();

    EXPECT_EQ (mixed.load(), 0) << "of " << saves.load() << " saves during " << applications.load() << " applications";
    EXPECT_GT (applications.load(), 1);
}
