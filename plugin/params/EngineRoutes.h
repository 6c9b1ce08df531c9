#pragma once

#include "../../engine/QvTessel_MainEngine.h"
#include <vector>

/** Each host parameter's road to the engine, by the parameter's index: built once from the IDs, each to
    the first of the processor's blocks that holds it, in the listener's order, else to where the main
    engine takes it (a parameter the processor reads itself, such as the bypass, has none). Following a
    road looks nothing up, allocates nothing and takes no lock. */
class EngineRoutes
{
public:
    /** Allocates: construction time. */
    void build (const juce::StringArray& ids, const std::vector<ParamBlock*>& processorBlocks, QvTessel_MainEngine& engine);

    /** Stores value where parameter index goes. The audio thread, or before the engine runs. */
    void route (int index, float value) const noexcept;
    /** Asks the processor to fetch what routing parameter index touches into its cache. Any thread. */
    void prefetch (int index) const noexcept
    {
        if (juce::isPositiveAndBelow (index, size()))
            QvTessel_MainEngine::prefetch (routes[(size_t) index]);
    }

    int size() const noexcept { return (int) routes.size(); }

private:
    std::vector<ParamRoute> routes;
    QvTessel_MainEngine* engine = nullptr;
};
