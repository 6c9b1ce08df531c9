#pragma once

#include <juce_core/juce_core.h>

/** One process-wide instance of T, created by its first user and deleted by its last.
    acquire/release take a spin lock and keep a use count. Message-thread or construction-time only. */
template <typename T>
class SharedObjectHolder
{
public:
    static T& acquire()
    {
        const juce::SpinLock::ScopedLockType sl (lock());
        if (count()++ == 0)
            instance().reset (new T());
        return *instance();
    }

    static void release()
    {
        const juce::SpinLock::ScopedLockType sl (lock());
        jassert (count() > 0);
        if (count() > 0 && --count() == 0)
            instance().reset();
    }

    static int getUseCount()
    {
        const juce::SpinLock::ScopedLockType sl (lock());
        return count();
    }

private:
    static juce::SpinLock& lock()              { static juce::SpinLock l; return l; }
    static int& count()                        { static int c = 0; return c; }
    static std::unique_ptr<T>& instance()      { static std::unique_ptr<T> p; return p; }
};

/** A held reference on a shared object: acquires on construction, releases on destruction. */
template <typename T>
class SharedRef
{
public:
    SharedRef() : object (SharedObjectHolder<T>::acquire()) {}
    ~SharedRef() { SharedObjectHolder<T>::release(); }

    SharedRef (const SharedRef&) : SharedRef() {}
    SharedRef& operator= (const SharedRef&) { return *this; }

    T& get() const noexcept          { return object; }
    T* operator->() const noexcept   { return &object; }
    T& operator*() const noexcept    { return object; }

private:
    T& object;
};
