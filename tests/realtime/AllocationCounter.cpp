#include "AllocationCounter.h"
#include <cstdlib>
#include <new>

extern "C"
{
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void __libc_free (void*);
}

namespace
{
    thread_local qvtest::ThreadCallCount allocations;

    inline void noteAllocation() noexcept { allocations.note(); }
}

namespace qvtest
{
    AllocationScope::AllocationScope() : scope (allocations) {}
}

extern "C"
{
    void* malloc (size_t size)                 { noteAllocation(); return __libc_malloc (size); }
    void* calloc (size_t n, size_t size)       { noteAllocation(); return __libc_calloc (n, size); }
    void* realloc (void* p, size_t size)       { noteAllocation(); return __libc_realloc (p, size); }
    void free (void* p)                        { __libc_free (p); }
}

void* operator new (size_t size)
{
    noteAllocation();
    if (auto* p = __libc_malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* operator new[] (size_t size) { return operator new (size); }
void* operator new (size_t size, const std::nothrow_t&) noexcept { noteAllocation(); return __libc_malloc (size == 0 ? 1 : size); }
void* operator new[] (size_t size, const std::nothrow_t&) noexcept { noteAllocation(); return __libc_malloc (size == 0 ? 1 : size); }
void operator delete (void* p) noexcept { __libc_free (p); }
void operator delete[] (void* p) noexcept { __libc_free (p); }
void operator delete (void* p, size_t) noexcept { __libc_free (p); }
void operator delete[] (void* p, size_t) noexcept { __libc_free (p); }
