#include "EngineRoutes.h"

void EngineRoutes::build (const juce::StringArray& ids, const std::vector<ParamBlock*>& processorBlocks,
                          QvTessel_MainEngine& mainEngine)
{
    engine = &mainEngine;
    routes.clear();
    routes.reserve ((size_t) ids.size());

    for (const auto& id : ids)
    {
        ParamRoute found = {};
        for (auto* block : processorBlocks)
            if (const int binding = block->bindingOf (id); binding >= 0)
            {
                found = { block, binding, false };
                break;
            }

        routes.push_back (found.isEmpty() ? engine->routeFor (id) : found);
    }
}

void EngineRoutes::route (int index, float value) const noexcept
{
    if (juce::isPositiveAndBelow (index, size()))
        engine->store (routes[(size_t) index], value);
}
