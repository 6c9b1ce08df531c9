#pragma once

#include <cstddef>
#include <dlfcn.h>

// What the real-time counters share: a count of calls of one kind on a thread, the scope that counts
// them, and the lookup of the C library's own function behind a hook.
namespace qvtest
{
    /** Calls of one kind made on one thread while a scope counts them (each counter keeps one a thread). */
    struct ThreadCallCount
    {
        bool counting = false;
        size_t calls = 0;

        void note() noexcept
        {
            if (counting)
                ++calls;
        }
    };

    /** Counts the calls made while it lives. Scopes nest: an outer scope counts what an inner one counted
        as well. */
    class CallCountScope
    {
    public:
        explicit CallCountScope (ThreadCallCount& c) noexcept
            : count (c), outerCounting (c.counting), outerCalls (c.calls)
        {
            c.calls = 0;
            c.counting = true;
        }

        ~CallCountScope()
        {
            count.counting = outerCounting;
            count.calls += outerCalls;
        }

        CallCountScope (const CallCountScope&) = delete;
        CallCountScope& operator= (const CallCountScope&) = delete;

        size_t calls() const noexcept { return count.calls; }

    private:
        ThreadCallCount& count;
        bool outerCounting;
        size_t outerCalls;
    };

    /** The C library's own function of that name (of that version, where one is given), looked up on first
        use into slot. */
    template <typename Fn>
    Fn realFunction (Fn& slot, const char* name, const char* version = nullptr) noexcept
    {
        if (slot == nullptr)
            slot = reinterpret_cast<Fn> (version != nullptr ? dlvsym (RTLD_NEXT, name, version) : dlsym (RTLD_NEXT, name));
        return slot;
    }
}
