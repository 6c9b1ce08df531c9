#include "StateHandOver.h"

StateHandOver::Pending StateHandOver::hand (Pending next)
{
    const juce::SpinLock::ScopedLockType sl (lock);
    std::swap (pending, next);
    handedCount.fetch_add (1);
    return next;
}

StateHandOver::Taken StateHandOver::take()
{
    const juce::SpinLock::ScopedLockType sl (lock);
    Taken taken (*this, std::exchange (pending, {}), handedCount.load());
    if (taken.pending.element == nullptr)
        taken.road = nullptr;   // nothing taken: it ends nobody's application
    return taken;
}

StateHandOver::Taken::Taken (StateHandOver& r, Pending p, std::uint32_t handedBefore) noexcept
    : pending (std::move (p)), road (&r), handed (handedBefore)
{
}

StateHandOver::Taken::Taken (Taken&& other) noexcept
    : pending (std::move (other.pending)), road (std::exchange (other.road, nullptr)), handed (other.handed)
{
}

StateHandOver::Taken::~Taken()
{
    // Only forward: a later take that has already ended counted this one's hand-overs too.
    if (road == nullptr)
        return;
    auto applied = road->appliedCount.load();
    while ((std::int32_t) (handed - applied) > 0 && ! road->appliedCount.compare_exchange_weak (applied, handed))
    {
    }
}
