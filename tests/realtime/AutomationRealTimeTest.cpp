// Host automation on the audio thread: the parameter listener runs on the thread that moves the
// parameter, so what it does there must neither wait for another thread nor allocate.
#include "RealTimeCounts.h"
#include "support/LatencyLog.h"
#include "support/MessagePump.h"
#include "support/ProcessorFixture.h"
#include <condition_variable>
#include <mutex>
#include <shared_mutex>
#include <thread>
#include <sys/syscall.h>
#include <unistd.h>

using qvtest::counted;
using qvtest::Counts;

namespace
{
    /** The processor with what its parameter listener does counted, on whatever thread it runs. */
    struct CountedListenerProcessor : QvtesselAudioProcessor
    {
        void parameterChanged (const juce::String& id, float value) override
        {
            const auto n = counted ([&] { QvtesselAudioProcessor::parameterChanged (id, value); });
            allocations += n.allocations;
            locks += n.locks;
            systemCalls += n.systemCalls;
            ++calls;
        }

        std::atomic<size_t> allocations { 0 }, locks { 0 }, systemCalls { 0 }, calls { 0 };
    };
}

TEST (RealTime, LockCounterSeesEveryCallThatMayWait)
{
    juce::CriticalSection section;
    std::mutex mutex;
    std::shared_mutex shared;
    std::condition_variable condition;
    juce::SpinLock spin;
    struct Jobs : juce::MultiTimer { void timerCallback (int) override {} } jobs;

    const struct { const char* what; std::function<void()> call; bool waits; } cases[] = {
        { "a critical section", [&] { const juce::ScopedLock sl (section); }, true },
        { "std::mutex", [&] { const std::lock_guard<std::mutex> l (mutex); }, true },
        { "a shared lock", [&] { const std::shared_lock<std::shared_mutex> l (shared); }, true },
        { "an exclusive lock", [&] { const std::unique_lock<std::shared_mutex> l (shared); }, true },
        { "a condition wait", [&] { std::unique_lock<std::mutex> l (mutex); condition.wait_for (l, std::chrono::microseconds (1)); }, true },
        // The framework's timer list and timer thread: what a parameter change must not reach.
        { "starting a multi-timer job", [&] { jobs.startTimer (1, 500); }, true },
        { "restarting it", [&] { jobs.startTimer (1, 500); }, true },
        { "a critical section's try-lock", [&] { if (section.tryEnter()) section.exit(); }, false },
        { "a spin lock's try-lock", [&] { if (spin.tryEnter()) spin.exit(); }, false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (counted (c.call).locks > 0, c.waits) << c.what;
    jobs.stopTimer (1);

    // Scopes nest: the outer one counts the inner one's calls too.
    static void* volatile sink = nullptr;   // keeps the compiler from eliding the allocation
    Counts inner;
    const auto outer = counted ([&]
    {
        inner = counted ([&] { const juce::ScopedLock sl (section); sink = std::malloc (8); std::free (sink); });
        const juce::ScopedLock sl (section);
    });
    EXPECT_EQ (inner.locks, 1u);
    EXPECT_EQ (inner.allocations, 1u);
    EXPECT_EQ (outer.locks, 2u);
    EXPECT_EQ (outer.allocations, 1u);
}

TEST (RealTime, SystemCallCounterSeesCallsIntoTheKernel)
{
    int fds[2];
    ASSERT_EQ (pipe (fds), 0);
    char byte = 1;
    const timespec none {};
    const struct { const char* what; std::function<void()> call; bool entersKernel; } cases[] = {
        { "a write", [&] { EXPECT_EQ (write (fds[1], &byte, 1), 1); }, true },
        { "a read", [&] { EXPECT_EQ (read (fds[0], &byte, 1), 1); }, true },
        { "a yield", [] { std::this_thread::yield(); }, true },
        { "a sleep", [&] { nanosleep (&none, nullptr); }, true },
        { "the framework's sleep", [] { juce::Thread::sleep (0); }, true },
        { "a raw system call", [] { syscall (SYS_getpid); }, true },
        { "an atomic exchange", [] { std::atomic<int> a { 0 }; a.exchange (1); }, false },
        { "the clock", [] { juce::Time::getMillisecondCounterHiRes(); }, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (counted (c.call).systemCalls > 0, c.entersKernel) << c.what;
    close (fds[0]);
    close (fds[1]);
}

// Every host parameter moved on the audio thread between blocks, as hosts deliver automation, while the
// message thread runs: the listener waits for nothing and allocates nothing; the change still marks the
// preset, on the message thread. The framework's own parameter plumbing around the listener takes the
// parameter's listener locks, which the message thread holds only while it changes that same parameter.
TEST (RealTime, AutomationOnTheAudioThreadTakesNoLockAndAllocatesNothing)
{
    CountedListenerProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    const auto& parameters = processor.getParameters();

    std::atomic<bool> done { false };
    Counts automation, blocks;
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (3, 256);
        juce::MidiBuffer midi;
        for (int round = 0; round < 40; ++round)
        {
            for (int i = 0; i < parameters.size(); ++i)
            {
                auto* parameter = parameters[i];
                const float value = std::fmod (0.37f * (float) (round + i), 1.0f);
                automation += counted ([&] { parameter->setValueNotifyingHost (value); });
                automation += counted ([&] { parameter->setValue (1.0f - value); });
            }
            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                for (int s = 0; s < buffer.getNumSamples(); ++s)
                    buffer.setSample (ch, s, 0.3f * std::sin (0.01f * (float) (s + 256 * round)));
            blocks += counted ([&] { processor.processBlock (buffer, midi); });
        }
        done = true;
    });

    EXPECT_TRUE (qvtest::pumpUntil ([&] { return done.load(); }));
    audio.join();

    ASSERT_GT (processor.calls.load(), 0u);
    EXPECT_EQ (processor.locks.load(), 0u);
    EXPECT_EQ (processor.allocations.load(), 0u);
    EXPECT_EQ (processor.systemCalls.load(), 0u);
    EXPECT_EQ (automation.allocations, 0u);
    EXPECT_EQ (blocks.allocations, 0u);
    EXPECT_EQ (blocks.locks, 0u);
    EXPECT_EQ (blocks.systemCalls, 0u);
    EXPECT_TRUE (qvtest::pumpUntil ([&] { return processor.presetName.toString() == "Preset*"; }));
}

// A host's wrapper listens to the processor, and what the processor announces to it locks and allocates
// (the framework's listener lock, the wrapper's message to its message thread). The blocks after a
// limiter switch run with its new latency and announce nothing themselves: the message thread's next
// tick tells the host.
TEST (RealTime, ALimiterSwitchIsAnnouncedByTheTickNotByTheBlocks)
{
    QvtesselAudioProcessor processor;
    qvtest::LatencyLog host;
    processor.addListener (&host);
    processor.prepareToPlay (48000.0, 64);
    auto* limiter = processor.getValueTreeState().getParameter ("master_lim");
    juce::AudioBuffer<float> buffer (3, 64);
    juce::MidiBuffer midi;

    for (const auto& [on, latency] : { std::pair { true, 48 }, { false, 0 }, { true, 48 } })
    {
        SCOPED_TRACE (on);
        host.seen.clear();
        limiter->setValue (on ? 1.0f : 0.0f);   // as a wrapper delivers automation, between blocks
        buffer.clear();
        const auto blocks = counted ([&]
        {
            for (int i = 0; i < 2; ++i)
                processor.processBlock (buffer, midi);
        });
        EXPECT_EQ (blocks.locks, 0u);
        EXPECT_EQ (blocks.allocations, 0u);
        EXPECT_EQ (blocks.systemCalls, 0u);
        EXPECT_EQ (processor.getRunningLatency(), latency);
        EXPECT_TRUE (host.seen.empty()) << "announced by a block";

        qvtest::runTick (processor);
        EXPECT_EQ (host.seen, std::vector<int> { latency });
    }
    processor.removeListener (&host);
}
