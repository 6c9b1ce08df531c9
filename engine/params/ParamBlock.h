#pragma once

#include "ModTarget.h"
#include "SmoothCurveTables.h"
#include <optional>
#include <vector>

/** How a setter turns an incoming raw parameter value into a field value. */
enum class StoreRule
{
    asReceived, // float unchanged
    toggle,     // bool: value > 0.5 (exactly 0.5 is off)
    integer,    // int: truncated toward zero
    flag01,     // float: 1.0 when value > 0.5, else 0.0
    binary01,   // int: 1 when value > 0.5, else 0
    curve1,     // float through signedCurve1
    curve2,
    curve3
};

/** The parameter-block pattern: plain atomic fields plus the ordered list of parameter IDs the block
    answers to. Each ID is bound once, when the block builds its list, to the field it writes and the
    rule it stores by; the setter finds the ID's index and stores with one atomic store.
    Setters may run on any thread (the audio thread included) and never allocate. */
class ParamBlock
{
public:
    ParamBlock() = default;
    virtual ~ParamBlock() = default;
    ParamBlock (const ParamBlock&) = delete;
    ParamBlock& operator= (const ParamBlock&) = delete;

    /** Stores value when the block holds id; returns whether it does. Looks the ID up. */
    bool handleParameter (const juce::String& id, float value) noexcept;
    void setParameter (const juce::String& id, float value) noexcept    { handleParameter (id, value); }

    /** The binding id is bound to (its place in getParameterIds()), or -1: looked up once, so that a value
        can be stored through it later without a lookup. */
    int bindingOf (const juce::String& id) const noexcept               { return ids.indexOf (id); }
    /** Stores value through a binding bindingOf gave, by its rule. Any thread; looks nothing up. */
    virtual void storeBinding (int binding, float value) noexcept;
    /** Asks the processor to fetch what storing through binding touches into its cache ahead of the
        store. Any thread. */
    void prefetchBinding (int binding) const noexcept
    {
        const auto& b = bindings[(size_t) binding];
        __builtin_prefetch (b.field, 1);
    }

    bool holds (const juce::String& id) const noexcept                  { return ids.contains (id); }
    /** The field id is bound to, as stored (ints and bools as floats); empty for an ID the block lacks. */
    std::optional<float> getStoredValue (const juce::String& id) const noexcept;
    const juce::StringArray& getParameterIds() const noexcept           { return ids; }

    /** Applies a store rule; exposed for the blocks' own tests and for callers that mirror it. */
    static float storeFloat (StoreRule rule, float value, const SmoothCurveTables& curves) noexcept;
    static int storeInt (StoreRule rule, float value) noexcept;

protected:
    void clearParameterIds();
    void bindFloat (const juce::String& id, std::atomic<float>& field, StoreRule rule = StoreRule::asReceived);
    void bindInt (const juce::String& id, std::atomic<int>& field, StoreRule rule = StoreRule::integer);
    void bindBool (const juce::String& id, std::atomic<bool>& field);
    void bindModSource (ModTarget& target, int slot);
    void bindModDepth (ModTarget& target, int slot);
    /** source 1, source 2, depth 1, depth 2 */
    void bindModSlots (ModTarget& target);

    CurveTablesRef curves;

private:
    enum class Kind { floatField, intField, boolField, modSource, modDepth };

    struct Binding
    {
        Kind kind;
        void* field;
        StoreRule rule;
        ModTarget* target;
    };

    juce::StringArray ids;
    std::vector<Binding> bindings;
};
