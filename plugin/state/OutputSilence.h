#pragma once

#include <atomic>
#include <cstdint>

/** Who holds the output silent for the states on the road, in one word the blocks and the message thread
    change together, so that neither acts on what the other has just changed:
    - the blocks mark the output faded out after the states handed over so far, once it is silent and
      held so;
    - the message thread claims it before an application, which goes ahead only where the blocks had
      faded the output out (or the host stopped calling); until the claim is released the blocks never
      give the silence up, so no state is applied while the output rises again;
    - the silence is given up for a state whose application has not come within the road's bound (the
      blocks in real time, an offline render's wait, a door's wait): the output plays on in the state
      the plug-in holds while that state waits, until the message thread takes the silence back, which
      fades the output out again for it.

    Every member is lock-free: the audio thread calls those it needs. */
class OutputSilence
{
public:
    /** Audio thread, at the end of a block whose output ended silent and is held so: faded out after the
        first states handed over, the number read before the block began. A claim stays. */
    void markFadedOut (std::uint32_t states) noexcept;

    /** The blocks have faded the output out after the given number of states, and hold it silent. */
    bool isFadedOutAfter (std::uint32_t states) const noexcept;

    /** Message thread, before it applies the states handed over so far: claims the silence for them.
        Returns whether the blocks had faded the output out after them. */
    bool claim (std::uint32_t states) noexcept;

    /** Message thread: the claimed application has ended, or did not go ahead. */
    void release() noexcept;

    /** Gives the silence up for the given number of states, unless the message thread has claimed it.
        Returns whether it is given up. Any thread. */
    bool giveUp (std::uint32_t states) noexcept;

    /** The silence is given up for the given number of states: the output plays on. */
    bool isGivenUpFor (std::uint32_t states) const noexcept;

    /** Message thread: when the silence was given up for the given number of states, takes it back, so
        the blocks fade the output out again for them. Returns whether it did. */
    bool takeBack (std::uint32_t states) noexcept;

private:
    // The number of states in the low 32 bits, with what holds for them above.
    static constexpr std::uint64_t fadedOut = std::uint64_t (1) << 32;
    static constexpr std::uint64_t claimed = std::uint64_t (1) << 33;
    static constexpr std::uint64_t givenUp = std::uint64_t (1) << 34;

    static constexpr std::uint32_t statesOf (std::uint64_t word) noexcept { return (std::uint32_t) word; }

    std::atomic<std::uint64_t> word { 0 };   // no state handed over, and not faded out
};
