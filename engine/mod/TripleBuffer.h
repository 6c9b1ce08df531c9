#pragma once

#include <array>
#include <atomic>
#include <cstdint>

/** Hands the latest of a series of values from one writer thread to one reader thread without locks:
    the writer fills its own slot and swaps it into the middle; the reader swaps the middle slot out
    when it is new. Neither side waits and neither ever sees a slot the other is using. */
template <typename T>
class TripleBuffer
{
public:
    /** Writer thread: the slot to fill before publish(). */
    T& writeSlot() noexcept { return slots[(size_t) back]; }

    /** Writer thread: hands the filled slot to the reader. */
    void publish() noexcept
    {
        back = middle.exchange ((std::uint8_t) (back | newBit), std::memory_order_acq_rel) & indexMask;
    }

    /** Reader thread: when a slot was published since the last call, makes it the read slot and returns true. */
    bool takeLatest() noexcept
    {
        if ((middle.load (std::memory_order_acquire) & newBit) == 0)
            return false;
        front = middle.exchange ((std::uint8_t) front, std::memory_order_acq_rel) & indexMask;
        return true;
    }

    /** Reader thread: the slot taken last. */
    const T& readSlot() const noexcept { return slots[(size_t) front]; }

    /** Any thread: whether a published slot waits for the reader. */
    bool hasNew() const noexcept { return (middle.load (std::memory_order_acquire) & newBit) != 0; }

private:
    static constexpr std::uint8_t newBit = 4, indexMask = 3;

    std::array<T, 3> slots {};
    std::uint8_t back = 0, front = 1;
    std::atomic<std::uint8_t> middle { 2 };
};
