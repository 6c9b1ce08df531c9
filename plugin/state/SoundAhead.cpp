#include "SoundAhead.h"

// The audio thread reads the counts and takes the marks without a lock.
static_assert (std::atomic<int>::is_always_lock_free && std::atomic<std::uint32_t>::is_always_lock_free
               && std::atomic<std::uint64_t>::is_always_lock_free);

SoundAhead::Door SoundAhead::open() noexcept
{
    doorsStoring.fetch_add (1);
    return Door (*this);
}

SoundAhead::Door::~Door()
{
    // Counted before it stops storing, so the sound is kept throughout.
    if (ahead == nullptr)
        return;
    ahead->statesStored.fetch_add (1);
    ahead->doorsStoring.fetch_sub (1);
}

void SoundAhead::markChanged (int index) noexcept
{
    if (juce::isPositiveAndBelow (index, (int) ParamIndex::count))
        changed[(size_t) (index / 64)].fetch_or (std::uint64_t (1) << (index % 64));
}

SoundAhead::Marks SoundAhead::takeMarks() noexcept
{
    Marks marks {};
    for (size_t word = 0; word < marks.size(); ++word)
        marks[word] = changed[word].exchange (0);
    return marks;
}
