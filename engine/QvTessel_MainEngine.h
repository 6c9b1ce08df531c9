#pragma once

#include "core/QvAudioProcBase.h"
#include "core/ShelfSection.h"
#include "params/DelayModeParams.h"
#include "params/FxUnitParams.h"
#include "params/ProcessOrderState.h"
#include "params/ParamRoute.h"
#include "waveshaper/WaveShaperParams.h"
#include "mod/QvTessel_ModHandler.h"
#include "mod/ModSignalBuffer.h"
#include "delay/QvTessel_DelayModeEngineMain.h"
#include "amp/QvAmpEngine.h"
#include "eq/Qv3BandEQ.h"
#include "master/QvMasterOutEngine.h"
#include "limiter/QvLimiter.h"
#include <optional>

/** The sound of the plug-in: a fixed chain run over every block.
    master input gain -> delay -> amp/pan -> equaliser -> ducker, mix, output gain -> limiter.
    prepare() allocates everything; process() allocates nothing and takes no lock. */
class QvTessel_MainEngine : public QvAudioProcBase
{
public:
    QvTessel_MainEngine (DelayModeParams* delay, WaveShaperParams* waveShaper,
                         LfoParams* lfo0, LfoParams* lfo1, LfoParams* lfo2, LfoParams* lfo3,
                         EnvParams* env0, EnvParams* env1, EnvParams* env2, EnvParams* env3,
                         StepLfoParams* step0, StepLfoParams* step1, StepLfoParams* step2, StepLfoParams* step3,
                         PteParams* pte0, PteParams* pte1, PteParams* pte2, PteParams* pte3,
                         SahParams* sah0, SahParams* sah1, SahParams* sah2, SahParams* sah3,
                         MacroValues* macros, juce::Value* inputLevel, ProcessOrderState* order,
                         ModUnitTypeSlots* typeSlots);
    ~QvTessel_MainEngine() override;

    /** Host thread, never during process(). Allocates; a repeated spec changes nothing. */
    void prepare (const juce::dsp::ProcessSpec& newSpec);

    /** Audio thread. Works in place on main; sideChain may have no channels. */
    void process (juce::AudioBuffer<float>& main, const juce::AudioBuffer<float>& sideChain) noexcept;

    /** Any thread: offers the ID to the equaliser, amp/pan and master blocks, the limiter switch and the
        ducker. */
    void parameterChanged (const juce::String& id, float value) override;
    /** Where the engine takes id, in parameterChanged's order; empty for an ID it does not hold. Looks the
        ID up: for a table built once. */
    ParamRoute routeFor (const juce::String& id) noexcept;
    /** Stores value through a route routeFor gave. Any thread; looks nothing up. */
    void store (const ParamRoute& route, float value) noexcept;
    /** Asks the processor to fetch what store (route) touches into its cache. Any thread. */
    static void prefetch (const ParamRoute& route) noexcept
    {
        if (route.block != nullptr)
            route.block->prefetchBinding (route.binding);
    }

    void requestFxUnitReset() noexcept;

    /** Any thread: every stage starts afresh at the next block, as in a fresh instance given the
        parameters as they are then: the echoes, filters, envelopes and limiter cleared, every glide at
        its target. The processor asks for it where a new stream starts (nothing heard before it: a switch
        at once, a host that renders or plays again from elsewhere) and when a non-finite sample reached
        the output, so the chain recovers. */
    void requestStateClear() noexcept { stateClearRequested.store (true); }
    /** Resets every stage now when a clear was requested; their glides snap at their next parameter
        update. The audio thread, at the start of process(), or the host's thread between blocks. Costs
        in proportion to the stages' own state: the delay lines are cleared without being written. */
    void clearStateIfRequested() noexcept;
    void reset() override {}

    /** Switches the stages' fast paths (on by default); off, every stage takes its plain per-sample path
        with the same result. For tests and benchmarks; not while processing. */
    void setFastPathsEnabled (bool on) noexcept;

    // Latency report, polled by the processor.
    std::atomic<bool> latencyChanged { true };
    bool isLimiterOn() const noexcept         { return limiterOn.load(); }
    int getLimiterLookAhead() const noexcept  { return limiter.getLookAhead(); }

    /** The signed block maximum of the input after the input gain, refreshed every 4096 samples. */
    float getInputLevel() const noexcept      { return inputLevel.load(); }
    /** Message thread: copies the input level into the processor's value object. */
    void publishInputLevel();

    const juce::dsp::ProcessSpec& getSpec() const noexcept { return spec; }
    double getTempo() const noexcept { return tempo; }
    /** The tempo the delay's synchronised times follow: 120 until a playing host reports one. Any thread. */
    float getDelayTempo() const noexcept { return delayTempo.load(); }
    float getHostPosition() const noexcept { return hostPosition.load(); }
    /** Where the host's timeline stood at the start of the last block, in samples; none without one.
        Audio thread. */
    std::optional<juce::int64> getTimeInSamples() const noexcept { return timeInSamples; }

    EqParams& getEqParams() noexcept               { return eqParams; }
    AmpParams& getAmpParams() noexcept             { return ampParams; }
    MasterOutParams& getMasterParams() noexcept    { return masterParams; }
    DuckerParams& getDuckerParams() noexcept       { return duckerParams; }
    QvTessel_ModHandler& getModHandler() noexcept  { return modHandler; }
    QvLimiter& getLimiter() noexcept               { return limiter; }
    const FxUnitParams& getFxUnitParams (int unit) const noexcept { return fxUnits[(size_t) unit]; }
    const ShelfSection& getShelfSection (int i) const noexcept { return shelves[(size_t) i]; }
    juce::dsp::AudioBlock<float> getModSignals() const noexcept { return modSignals.getBlock(); }

private:
    /** Returns whether the host plays in this block. */
    bool readPlayHead (int numSamples) noexcept;
    void updateInputLevel (const juce::dsp::AudioBlock<float>& block) noexcept;

    EqParams eqParams;
    WaveShaperParams* waveShaperParams;
    AmpParams ampParams;
    std::atomic<bool> limiterOn { false }, limiterResetPending { false };
    bool resetOnPlay = false;
    std::atomic<float> hostPosition { 0.0f };
    std::optional<juce::int64> timeInSamples;
    bool preparedOnce = false;
    std::atomic<bool> stateClearRequested { false };

    QvLimiter limiter;
    MasterOutParams masterParams;
    DuckerParams duckerParams;
    QvMasterOutEngine masterSection { &masterParams, &duckerParams };
    QvTessel_ModHandler modHandler;
    ModSignalBuffer modSignals;
    juce::HeapBlock<char> dryStorage;
    juce::dsp::AudioBlock<float> dryBuffer;
    juce::Value* inputLevelValue;
    std::atomic<float> inputLevel { 0.0f };
    std::atomic<float> delayTempo { 120.0f };
    int levelCountdown = 0;

    QvTessel_DelayModeEngineMain* delayEngine = nullptr;
    QvAmpEngine* ampEngine = nullptr;
    Qv3BandEQ* eqEngine = nullptr;
    juce::OwnedArray<juce::dsp::ProcessorBase> chain;

    std::array<FxUnitParams, 2> fxUnits;
    std::array<FxUnitModParams, 2> fxUnitMods;
    ProcessOrderState* processOrder;
    int ownOrder[6] { 0, 1, 2, 3, 4, 5 };
    std::array<ShelfSection, 2> shelves;

    JUCE_DECLARE_NON_COPYABLE (QvTessel_MainEngine)
};
