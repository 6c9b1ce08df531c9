#include "SystemCallCounter.h"
#include <cstdarg>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/epoll.h>
#include <sys/mman.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <ctime>
#include <unistd.h>

namespace
{
    thread_local qvtest::ThreadCallCount calls;

    inline void noteCall() noexcept { calls.note(); }

    template <typename Fn>
    Fn real (Fn& slot, const char* name) noexcept { return qvtest::realFunction (slot, name); }
}

namespace qvtest
{
    SystemCallScope::SystemCallScope() : scope (calls) {}
}

// Each hook: its return type, name, parameters and the arguments it passes on. Looked up before main as
// well, so that no lookup (which may allocate) runs inside a counted scope.
#define QV_SYSTEM_CALL_HOOKS(X) \
    X (ssize_t, read, (int fd, void* b, size_t n), (fd, b, n)) \
    X (ssize_t, write, (int fd, const void* b, size_t n), (fd, b, n)) \
    X (int, close, (int fd), (fd)) \
    X (int, nanosleep, (const timespec* t, timespec* r), (t, r)) \
    X (int, clock_nanosleep, (clockid_t c, int f, const timespec* t, timespec* r), (c, f, t, r)) \
    X (int, usleep, (useconds_t u), (u)) \
    X (int, sched_yield, (), ()) \
    X (int, poll, (pollfd* f, nfds_t n, int t), (f, n, t)) \
    X (int, ppoll, (pollfd* f, nfds_t n, const timespec* t, const sigset_t* s), (f, n, t, s)) \
    X (int, select, (int n, fd_set* r, fd_set* w, fd_set* e, timeval* t), (n, r, w, e, t)) \
    X (int, epoll_wait, (int e, epoll_event* v, int m, int t), (e, v, m, t)) \
    X (ssize_t, sendto, (int s, const void* b, size_t n, int f, const sockaddr* a, socklen_t l), (s, b, n, f, a, l)) \
    X (ssize_t, recvfrom, (int s, void* b, size_t n, int f, sockaddr* a, socklen_t* l), (s, b, n, f, a, l)) \
    X (ssize_t, sendmsg, (int s, const msghdr* m, int f), (s, m, f)) \
    X (ssize_t, recvmsg, (int s, msghdr* m, int f), (s, m, f)) \
    X (void*, mmap, (void* a, size_t n, int p, int f, int fd, off_t o), (a, n, p, f, fd, o)) \
    X (int, munmap, (void* a, size_t n), (a, n)) \
    X (int, madvise, (void* a, size_t n, int v), (a, n, v)) \
    X (int, mprotect, (void* a, size_t n, int p), (a, n, p))

namespace
{
#define QV_DECLARE_SLOT(type, name, params, args) type (*name##Real) params = nullptr;
    QV_SYSTEM_CALL_HOOKS (QV_DECLARE_SLOT)
#undef QV_DECLARE_SLOT

    using OpenFn = int (*) (const char*, int, ...);
    using OpenAtFn = int (*) (int, const char*, int, ...);
    using IoctlFn = int (*) (int, unsigned long, ...);
    using SyscallFn = long (*) (long, ...);
    OpenFn openReal = nullptr;
    OpenAtFn openatReal = nullptr;
    IoctlFn ioctlReal = nullptr;
    SyscallFn syscallReal = nullptr;

    [[maybe_unused]] const bool lookedUp = []
    {
#define QV_LOOK_UP(type, name, params, args) real (name##Real, #name);
        QV_SYSTEM_CALL_HOOKS (QV_LOOK_UP)
#undef QV_LOOK_UP
        real (openReal, "open");
        real (openatReal, "openat");
        real (ioctlReal, "ioctl");
        real (syscallReal, "syscall");
        return true;
    }();

    /** The mode an open() or openat() passes on: only with O_CREAT or O_TMPFILE. */
    mode_t modeOf (int flags, va_list& rest)
    {
        return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? (mode_t) va_arg (rest, int) : 0;
    }
}

extern "C"
{
#define QV_DEFINE_HOOK(type, name, params, args) \
    type name params { noteCall(); return real (name##Real, #name) args; }
    QV_SYSTEM_CALL_HOOKS (QV_DEFINE_HOOK)
#undef QV_DEFINE_HOOK

    int open (const char* path, int flags, ...)
    {
        noteCall();
        va_list rest;
        va_start (rest, flags);
        const auto mode = modeOf (flags, rest);
        va_end (rest);
        return real (openReal, "open") (path, flags, mode);
    }

    int openat (int dir, const char* path, int flags, ...)
    {
        noteCall();
        va_list rest;
        va_start (rest, flags);
        const auto mode = modeOf (flags, rest);
        va_end (rest);
        return real (openatReal, "openat") (dir, path, flags, mode);
    }

    int ioctl (int fd, unsigned long request, ...)
    {
        noteCall();
        va_list rest;
        va_start (rest, request);
        void* argument = va_arg (rest, void*);
        va_end (rest);
        return real (ioctlReal, "ioctl") (fd, request, argument);
    }

    long syscall (long number, ...)
    {
        noteCall();
        va_list rest;
        va_start (rest, number);
        long a[6];
        for (auto& x : a)
            x = va_arg (rest, long);
        va_end (rest);
        return real (syscallReal, "syscall") (number, a[0], a[1], a[2], a[3], a[4], a[5]);
    }
}
