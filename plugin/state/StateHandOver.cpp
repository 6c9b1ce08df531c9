#include "StateHandOver.h"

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

void StateHandOver::Door::hand (Pending next)
{
    jassert (road != nullptr);
    if (road == nullptr)
        return;

    {
        const juce::SpinLock::ScopedLockType sl (road->lock);
        std::swap (road->pending, next);
        ++road->doorsHanded;
        road->fadeInDue.store (true);
    }
    road = nullptr;   // counted on by the application that takes it
}   // an earlier state not yet taken is freed here, outside the lock

StateHandOver::Taken StateHandOver::take()
{
    const juce::SpinLock::ScopedLockType sl (lock);
    Taken taken { std::move (pending.element), pending.rules, doorsHanded };
    doorsHanded = 0;
    return taken;
}

void StateHandOver::applied (const Taken& taken)
{
    {
        // A state handed over meanwhile keeps its own limiter switch.
        const juce::SpinLock::ScopedLockType sl (lock);
        if (pending.element == nullptr)
            pending.limiter.reset();
    }
    doorsOpen.fetch_sub (taken.doors);
}

bool StateHandOver::finish()
{
    // Under the lock, so a door that hands a state over meanwhile puts it back on the road after this.
    const juce::SpinLock::ScopedLockType sl (lock);
    if (isWaiting())
        return false;
    fadeInDue.store (false);
    return true;
}

std::optional<bool> StateHandOver::limiterAhead() const
{
    const juce::SpinLock::ScopedLockType sl (lock);
    return pending.limiter;
}
