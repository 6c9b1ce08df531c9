#include "ParamBlock.h"

float ParamBlock::storeFloat (StoreRule rule, float value, const SmoothCurveTables& c) noexcept
{
    switch (rule)
    {
        case StoreRule::flag01:  return value > 0.5f ? 1.0f : 0.0f;
        case StoreRule::curve1:  return c.signedCurve1 (value);
        case StoreRule::curve2:  return c.signedCurve2 (value);
        case StoreRule::curve3:  return c.signedCurve3 (value);
        case StoreRule::toggle:  return value > 0.5f ? 1.0f : 0.0f;
        case StoreRule::integer: return (float) storeInt (rule, value);
        case StoreRule::binary01:
        case StoreRule::asReceived:
        default:                 return value;
    }
}

int ParamBlock::storeInt (StoreRule rule, float value) noexcept
{
    if (rule == StoreRule::binary01 || rule == StoreRule::toggle)
        return value > 0.5f ? 1 : 0;

    // Truncation toward zero; a value that is not finite or out of int range stores 0.
    if (! (std::abs (value) < 2.0e9f))
        return 0;
    return (int) value;
}

bool ParamBlock::handleParameter (const juce::String& id, float value) noexcept
{
    const int binding = bindingOf (id);
    if (binding < 0)
        return false;

    storeBinding (binding, value);
    return true;
}

void ParamBlock::storeBinding (int binding, float value) noexcept
{
    // Each field is read on its own, never as a sign that another one was stored: the stores need no
    // order, and without one a run of them into fields that are not in the cache does not wait on each.
    constexpr auto order = std::memory_order_relaxed;
    const auto& b = bindings[(size_t) binding];
    switch (b.kind)
    {
        case Kind::floatField: static_cast<std::atomic<float>*> (b.field)->store (storeFloat (b.rule, value, *curves), order); break;
        case Kind::intField:   static_cast<std::atomic<int>*> (b.field)->store (storeInt (b.rule, value), order); break;
        case Kind::boolField:  static_cast<std::atomic<bool>*> (b.field)->store (value > 0.5f, order); break;
        case Kind::modSource:
            static_cast<std::atomic<int>*> (b.field)->store (storeInt (StoreRule::integer, value), order);
            b.target->updateActive();
            break;
        case Kind::modDepth:
            static_cast<std::atomic<float>*> (b.field)->store (curves->signedCurve (b.target->depthCurve, value), order);
            b.target->updateActive();
            break;
    }
}

std::optional<float> ParamBlock::getStoredValue (const juce::String& id) const noexcept
{
    const int index = ids.indexOf (id);
    if (index < 0)
        return {};

    const auto& b = bindings[(size_t) index];
    switch (b.kind)
    {
        case Kind::intField:
        case Kind::modSource:  return (float) static_cast<const std::atomic<int>*> (b.field)->load();
        case Kind::boolField:  return static_cast<const std::atomic<bool>*> (b.field)->load() ? 1.0f : 0.0f;
        case Kind::floatField:
        case Kind::modDepth:
        default:               return static_cast<const std::atomic<float>*> (b.field)->load();
    }
}

void ParamBlock::clearParameterIds()
{
    ids.clear();
    bindings.clear();
}

void ParamBlock::bindFloat (const juce::String& id, std::atomic<float>& field, StoreRule rule)
{
    ids.add (id);
    bindings.push_back ({ Kind::floatField, &field, rule, nullptr });
}

void ParamBlock::bindInt (const juce::String& id, std::atomic<int>& field, StoreRule rule)
{
    ids.add (id);
    bindings.push_back ({ Kind::intField, &field, rule, nullptr });
}

void ParamBlock::bindBool (const juce::String& id, std::atomic<bool>& field)
{
    ids.add (id);
    bindings.push_back ({ Kind::boolField, &field, StoreRule::toggle, nullptr });
}

void ParamBlock::bindModSource (ModTarget& target, int slot)
{
    ids.add (ModTarget::sourceId (target.id, slot));
    bindings.push_back ({ Kind::modSource, &target.slots[slot].source, StoreRule::integer, &target });
}

void ParamBlock::bindModDepth (ModTarget& target, int slot)
{
    ids.add (ModTarget::depthId (target.id, slot));
    bindings.push_back ({ Kind::modDepth, &target.slots[slot].depth, StoreRule::asReceived, &target });
}

void ParamBlock::bindModSlots (ModTarget& target)
{
    bindModSource (target, 0);
    bindModSource (target, 1);
    bindModDepth (target, 0);
    bindModDepth (target, 1);
}
