#include "SettleSignal.h"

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

void SettleSignal::poke()
{
    {
        // Under the lock, so a wait that has just found nothing new is waiting when it is woken.
        const std::lock_guard<std::mutex> sl (mutex);
    }
    changed.notify_all();
}

bool SettleSignal::hasSettled (std::uint32_t number) const
{
    const std::lock_guard<std::mutex> sl (mutex);
    return reached (settled, number);
}
