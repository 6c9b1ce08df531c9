#include "LockCounter.h"
#include <pthread.h>
#include <ctime>

namespace
{
    thread_local qvtest::ThreadCallCount locks;

    inline void noteLock() noexcept { locks.note(); }

    template <typename Fn>
    Fn real (Fn& slot, const char* name, const char* version) noexcept { return qvtest::realFunction (slot, name, version); }

    using MutexLock = int (*) (pthread_mutex_t*);
    using RwLock = int (*) (pthread_rwlock_t*);
    using TimedMutexLock = int (*) (pthread_mutex_t*, const timespec*);
    using ClockMutexLock = int (*) (pthread_mutex_t*, clockid_t, const timespec*);
    using TimedRwLock = int (*) (pthread_rwlock_t*, const timespec*);
    using CondWait = int (*) (pthread_cond_t*, pthread_mutex_t*);
    using CondTimedWait = int (*) (pthread_cond_t*, pthread_mutex_t*, const timespec*);
    using CondClockWait = int (*) (pthread_cond_t*, pthread_mutex_t*, clockid_t, const timespec*);

    MutexLock mutexLock = nullptr;
    RwLock rwRdLock = nullptr, rwWrLock = nullptr;
    TimedMutexLock mutexTimedLock = nullptr;
    ClockMutexLock mutexClockLock = nullptr;
    TimedRwLock rwTimedRdLock = nullptr, rwTimedWrLock = nullptr;
    CondWait condWait = nullptr;
    CondTimedWait condTimedWait = nullptr;
    CondClockWait condClockWait = nullptr;

    // Looked up before main as well, so that no lookup (which may allocate) runs inside a counted scope.
    [[maybe_unused]] const bool lookedUp = []
    {
        real (mutexLock, "pthread_mutex_lock", "GLIBC_2.2.5");
        real (rwRdLock, "pthread_rwlock_rdlock", "GLIBC_2.2.5");
        real (rwWrLock, "pthread_rwlock_wrlock", "GLIBC_2.2.5");
        real (mutexTimedLock, "pthread_mutex_timedlock", "GLIBC_2.2.5");
        real (mutexClockLock, "pthread_mutex_clocklock", "GLIBC_2.30");
        real (rwTimedRdLock, "pthread_rwlock_timedrdlock", "GLIBC_2.2.5");
        real (rwTimedWrLock, "pthread_rwlock_timedwrlock", "GLIBC_2.2.5");
        real (condWait, "pthread_cond_wait", "GLIBC_2.3.2");
        real (condTimedWait, "pthread_cond_timedwait", "GLIBC_2.3.2");
        real (condClockWait, "pthread_cond_clockwait", "GLIBC_2.30");
        return true;
    }();
}

namespace qvtest
{
    LockScope::LockScope() : scope (locks) {}
}

extern "C"
{
    int pthread_mutex_lock (pthread_mutex_t* m)                                  { noteLock(); return real (mutexLock, "pthread_mutex_lock", "GLIBC_2.2.5") (m); }
    int pthread_mutex_timedlock (pthread_mutex_t* m, const timespec* t)          { noteLock(); return real (mutexTimedLock, "pthread_mutex_timedlock", "GLIBC_2.2.5") (m, t); }
    int pthread_mutex_clocklock (pthread_mutex_t* m, clockid_t c, const timespec* t) { noteLock(); return real (mutexClockLock, "pthread_mutex_clocklock", "GLIBC_2.30") (m, c, t); }
    int pthread_rwlock_rdlock (pthread_rwlock_t* l)                              { noteLock(); return real (rwRdLock, "pthread_rwlock_rdlock", "GLIBC_2.2.5") (l); }
    int pthread_rwlock_wrlock (pthread_rwlock_t* l)                              { noteLock(); return real (rwWrLock, "pthread_rwlock_wrlock", "GLIBC_2.2.5") (l); }
    int pthread_rwlock_timedrdlock (pthread_rwlock_t* l, const timespec* t)      { noteLock(); return real (rwTimedRdLock, "pthread_rwlock_timedrdlock", "GLIBC_2.2.5") (l, t); }
    int pthread_rwlock_timedwrlock (pthread_rwlock_t* l, const timespec* t)      { noteLock(); return real (rwTimedWrLock, "pthread_rwlock_timedwrlock", "GLIBC_2.2.5") (l, t); }
    int pthread_cond_wait (pthread_cond_t* c, pthread_mutex_t* m)                { noteLock(); return real (condWait, "pthread_cond_wait", "GLIBC_2.3.2") (c, m); }
    int pthread_cond_timedwait (pthread_cond_t* c, pthread_mutex_t* m, const timespec* t) { noteLock(); return real (condTimedWait, "pthread_cond_timedwait", "GLIBC_2.3.2") (c, m, t); }
    int pthread_cond_clockwait (pthread_cond_t* c, pthread_mutex_t* m, clockid_t k, const timespec* t) { noteLock(); return real (condClockWait, "pthread_cond_clockwait", "GLIBC_2.30") (c, m, k, t); }
}
