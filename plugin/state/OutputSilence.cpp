#include "OutputSilence.h"

static_assert (std::atomic<std::uint64_t>::is_always_lock_free);

void OutputSilence::markFadedOut (std::uint32_t states) noexcept
{
    auto old = word.load();
    while (! word.compare_exchange_weak (old, states | fadedOut | (old & claimed)))
    {
    }
}

bool OutputSilence::isFadedOutAfter (std::uint32_t states) const noexcept
{
    const auto w = word.load();
    return statesOf (w) == states && (w & fadedOut) != 0;
}

bool OutputSilence::claim (std::uint32_t states) noexcept
{
    auto old = word.load();
    for (;;)
    {
        // A mark for other states says nothing of these; a silence given up is taken over by the claim.
        const bool faded = statesOf (old) == states && (old & fadedOut) != 0;
        if (word.compare_exchange_weak (old, states | claimed | (faded ? fadedOut : 0)))
            return faded;
    }
}

void OutputSilence::release() noexcept
{
    word.fetch_and (~claimed);
}

bool OutputSilence::giveUp (std::uint32_t states) noexcept
{
    auto old = word.load();
    while ((old & claimed) == 0)
        if (word.compare_exchange_weak (old, states | givenUp))
            return true;
    return false;
}

bool OutputSilence::isGivenUpFor (std::uint32_t states) const noexcept
{
    return word.load() == (states | givenUp);
}

bool OutputSilence::takeBack (std::uint32_t states) noexcept
{
    auto expected = states | givenUp;
    return word.compare_exchange_strong (expected, std::uint64_t (states));
}
