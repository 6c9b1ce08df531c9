#include "StateHandOver.h"

// The audio thread reads the count and the fade-in without a lock.
static_assert (std::atomic<int>::is_always_lock_free && std::atomic<std::uint32_t>::is_always_lock_free
               && std::atomic<std::uint64_t>::is_always_lock_free);

StateHandOver::Door StateHandOver::open() noexcept
{
    doorsOpen.fetch_add (1);
    return Door (*this);
}

StateHandOver::Door::~Door()
{
    if (road != nullptr)
        road->doorsOpen.fetch_sub (1);
}

StateHandOver::Handed StateHandOver::Door::hand (Pending next)
{
    jassert (road != nullptr);
    if (road == nullptr)
        return { std::move (next), 0 };

    std::uint32_t number;
    {
        const juce::SpinLock::ScopedLockType sl (road->lock);
        std::swap (road->pending, next);
        ++road->doorsHanded;
        number = road->statesHanded.fetch_add (1) + 1;
        road->fadeInDue.store (true);
    }
    road = nullptr;                   // counted on by the application that takes it
    return { std::move (next), number };   // an earlier state not yet taken, freed outside the lock
}

StateHandOver::Taken::Taken (StateHandOver& r, Pending& p, int doorsTaken)
    : element (std::move (p.element)), parsed (std::move (p.parsed)), rules (p.rules), atOnce (p.atOnce),
      doorCount (doorsTaken), road (&r)
{
}

StateHandOver::Taken::Taken (Taken&& other) noexcept
    : element (std::move (other.element)), parsed (std::move (other.parsed)), rules (other.rules), atOnce (other.atOnce),
      doorCount (other.doorCount), road (std::exchange (other.road, nullptr))
{
}

StateHandOver::Taken::~Taken()
{
    if (road != nullptr)
        road->applied (doorCount);
}

StateHandOver::Taken StateHandOver::take()
{
    const juce::SpinLock::ScopedLockType sl (lock);
    return Taken (*this, pending, std::exchange (doorsHanded, 0));
}

void StateHandOver::applied (int doorCount)
{
    if (doorCount == 0)
        return;   // nothing was taken

    {
        // A state handed over meanwhile keeps its own limiter switch.
        const juce::SpinLock::ScopedLockType sl (lock);
        if (pending.element == nullptr)
            pending.limiter.reset();
    }
    doorsOpen.fetch_sub (doorCount);
}

std::optional<StateHandOver::FadeIn> StateHandOver::finish()
{
    // Under the lock, so a door that hands a state over meanwhile puts it back on the road after this,
    // and counts after the number this fade-in is tagged with.
    const juce::SpinLock::ScopedLockType sl (lock);
    if (isWaiting())
        return std::nullopt;
    fadeInDue.store (false);
    return FadeIn { statesHanded.load() };
}

void StateHandOver::post (FadeIn fadeIn) noexcept
{
    fadeInPost.store (fadeIn.statesHandedBefore | (fadeIn.atFullGain ? fullGainFlag : 0));
}

std::optional<StateHandOver::FadeIn> StateHandOver::takeFadeIn() noexcept
{
    // A state handed over since the fade-in was finished voids it: that state fades in by its own.
    const auto posted = fadeInPost.exchange (noFadeIn);
    const auto handed = statesHanded.load();
    if (posted == noFadeIn || (std::uint32_t) posted != handed)
        return std::nullopt;
    return FadeIn { handed, (posted & fullGainFlag) != 0 };
}

std::optional<bool> StateHandOver::limiterAhead() const
{
    const juce::SpinLock::ScopedLockType sl (lock);
    return pending.limiter;
}

bool StateHandOver::appliesAtOnce() const
{
    const juce::SpinLock::ScopedLockType sl (lock);
    return pending.element != nullptr && pending.atOnce;
}
