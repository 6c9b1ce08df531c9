#pragma once

#include <cerrno>

/** Calls a system call again for as long as it fails with EINTR (a signal arrived before it finished);
    returns its first other result. For calls that return -1 on failure and set errno. */
template <typename SystemCall>
auto retryOnInterrupt (SystemCall&& call)
{
    for (;;)
        if (const auto result = call(); result != -1 || errno != EINTR)
            return result;
}
