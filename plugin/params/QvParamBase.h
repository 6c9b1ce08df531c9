#pragma once

#include "QvValueTreeHandler.h"
#include "../fxtypes/FxTypeTable.h"
#include <optional>

class QvtesselAudioProcessor;

/** The parameter store plus the processor's multi-timer, its parameter listener and the randomiser. */
class QvParamBase : public QvValueTreeHandler,
                    public juce::MultiTimer,
                    public juce::AudioProcessorValueTreeState::Listener
{
public:
    explicit QvParamBase (QvtesselAudioProcessor& processor);
    ~QvParamBase() override;

    juce::AudioProcessorValueTreeState& getValueTreeState() override { return parameterState; }

    /** Creates the host parameters and the state trees; called once by the processor's constructor,
        after its parameter blocks exist: every block receives each parameter's default. */
    void createParametersAndState();

    void timerCallback (int) override {}

    //==============================================================================
    /** Randomises a group ("ALL", "DL", "AMP", "EQ"; the other group names change nothing), or sets
        it to its defaults when clear is true. A call within the busy window of the previous one
        changes nothing and only extends the window. Message thread. */
    void randomise (const juce::String& group, bool clear);

    /** Ends the busy window (the processor's timer 4, 200 ms after the last randomise call). */
    void finishRandomise();

    bool isRandomiseBusy() const noexcept                { return randomiseBusy; }
    /** True from each randomise call until the busy window ends; the editor may show it. */
    juce::Value& getRandomisingValue() noexcept          { return randomisingValue; }
    /** The editor releases the scratch list's storage some time after a randomisation. */
    void releaseRandomiseScratch()                       { randomiseScratch.clear(); }

    /** Replaces the random seeding of both generators by fixed seeds, so runs repeat exactly. */
    void useFixedRandomSeeds (juce::int64 valueSeed, juce::int64 slotSeed);

    /** A random value near current: uniform over low..high when amount is 1, otherwise current
        moved up or down by at most (high - low) * amount, clamped to low..high. */
    static float randomAround (juce::Random& generator, float current, float amount, float low, float high);

    /** The group names in the order "ALL" runs them. */
    static const juce::StringArray& getRandomiseGroups();

    //==============================================================================
    /** Hooks for the processor; empty here. */
    virtual void onRandomiseFinished() {}
    virtual void notifyGuiValue (int) {}
    virtual void notifyHook4() {}
    virtual void notifyPteUnitValue (int, int) {}
    virtual void notifyStepLfoValues (int, int, float) {}

    /** The effect-unit type table, held for the life of the processor. */
    const FxTypeTableRef fxTypeTable;

private:
    void randomiseMainValues (const juce::String& group, bool clear);
    void randomiseModSlots (const juce::String& group, bool clear);
    float groupAmount (int rangeIndex) const;
    bool isSimpleDelayMode() const;
    bool isEqualiserOn() const;
    void setToDefaults (const std::vector<int>& indexes);
    /** Draws numSources sources from list[firstSource], then numDepths depths from list[firstDepth]. */
    void randomiseSlots (const std::vector<int>& list, size_t firstSource, size_t numSources,
                         size_t firstDepth, size_t numDepths, float amount);
    void reseedSlotGenerator();

    juce::Random slotRandom, valueRandom;
    std::optional<juce::int64> fixedSlotSeed;
    bool randomiseBusy = false;
    juce::Array<int> randomiseScratch;
    juce::Value randomisingValue { juce::var (false) };

    // Parameter indexes of the randomised groups; slot lists hold sources first, then depths.
    const std::vector<int> delayValues, delaySlots, ampValues, ampSlots, eqValues, eqSlots;
};
