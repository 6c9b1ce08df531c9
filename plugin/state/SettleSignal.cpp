#include "SettleSignal.h"
#include <chrono>

void SettleSignal::raise (std::uint32_t number)
{
    {
        const std::lock_guard<std::mutex> sl (mutex);
        if (reached (settled, number))
            return;
        settled = number;
    }
    changed.notify_all();
}

bool SettleSignal::wait (std::uint32_t number, double timeoutMs)
{
    std::unique_lock<std::mutex> sl (mutex);
    const auto bound = std::chrono::steady_clock::now() + std::chrono::duration<double, std::milli> (timeoutMs);
    return changed.wait_until (sl, bound, [&] { return reached (settled, number); });
}

bool SettleSignal::hasSettled (std::uint32_t number) const
{
    const std::lock_guard<std::mutex> sl (mutex);
    return reached (settled, number);
}
