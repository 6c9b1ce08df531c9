#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include "../engine/QvTessel_MainEngine.h"
#include "params/QvParamBase.h"
#include "state/PluginSettingState.h"
#include "meter/QvMeter.h"
#include "state/UiStateMirror.h"
#include "state/StateHandOver.h"
#include "state/OutputGate.h"
#include "state/SoundAhead.h"
#include "state/StateToApply.h"
#include "state/StreamContinuity.h"
#include "params/EngineRoutes.h"
#include "BypassDelay.h"
#include <optional>

/** The processor the host instantiates: three buses, the processor-side parameter blocks, the main
    engine and a thin per-block frame around it (latency poll, bus split, bypass delay, output ramp,
    ±20 clip and meter feed). */
class QvtesselAudioProcessor : public juce::AudioProcessor,
                               public QvParamBase,
                               public PluginSettingState
{
public:
    QvtesselAudioProcessor();
    ~QvtesselAudioProcessor() override;

    const juce::String getName() const override { return "QV-Tessel_free"; }
    bool isBusesLayoutSupported (const BusesLayout& layout) const override;

    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return "Default"; }   // hosts and validators want a named program
    void changeProgramName (int, const juce::String&) override {}

    /** "master_byp": the host's bypass is the plug-in's own Bypass, so the wrappers add none of their own
        and keep calling processBlock, which passes the input through, delayed by the latency it runs
        with, while the engine runs on. */
    juce::AudioProcessorParameter* getBypassParameter() const override { return bypassParameter; }

    bool hasEditor() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override;

    /** Writes the host state block: the state the plug-in holds, with a state whose part for the
        message thread is still on its way written as it will be (see writeStateAttributes). Host thread
        or message thread. */
    void getStateInformation (juce::MemoryBlock& destData) override;
    /** Parses a host state block and takes its element as setPendingState does; restarts the
        host-restore window's 200 ms. A block that is refused changes nothing, the window included. Any
        thread but the audio thread. */
    void setStateInformation (const void* data, int sizeInBytes) override;

    /** Writes the state attributes and children into element, all of one state: the parameters as they
        are (while a door stores its values, the state it stores), and what the message thread has still
        to apply of the states handed over, as applying it will leave it. Any thread; never waits for a
        host or listener call. */
    void writeStateAttributes (juce::XmlElement& element);
    juce::XmlElement createStateXml();
    /** The state element as one line of XML text without a declaration (the clipboard form). */
    juce::String createStateText();

    /** Takes element as a state, by the host-restore window and master lock as they are now: every
        parameter it gives takes its value before this returns, and the engine keeps the sound it had
        until the blocks have faded the output out, where the audio thread switches it to the parameters,
        clears the echoes and fades back in. The rest of the state (the editor's tree, the preset name, the undo
        step, the shape and the tables) is applied on the message thread: here when this is it, else as
        soon as it comes. A state equal to what the plug-in holds changes nothing. A null element, or one
        over a cap of StateTextCaps, is refused: nothing changes and the result says why. Any thread but
        the audio thread. */
    juce::Result setPendingState (std::unique_ptr<juce::XmlElement> element);
    juce::Result setPendingState (juce::XmlElement* element) { return setPendingState (std::unique_ptr<juce::XmlElement> (element)); }

    /** Applies a state element at once, by the host-restore window and master lock as they are now, even
        one equal to what the plug-in holds; its sound follows as a door's does. One with another tag is
        rejected whole. Message thread. */
    void applyStateXml (const juce::XmlElement* element);

    /** The parameter listener: marks the parameter's index, and the audio thread routes its value to the
        engine before its next block (unless the engine keeps its sound for a state: the switch takes the
        change then). The audio thread is the one writer of the engine's values. Runs on the thread that
        changed the parameter, the audio thread included: it takes no lock and allocates nothing, so it
        only notes the change for the preset-modified mark. A change while a state's values are stored or
        its rest applied marks nothing: the state gives the values. */
    void parameterChanged (const juce::String& id, float value) override;
    /** Message thread (the 50 ms tick calls it): when a parameter changed since the last call,
        (re)starts the 500 ms preset-modified mark (timer 2). */
    void markPresetAfterChanges();
    void timerCallback (int timerId) override;
    /** Restarts the randomiser's 200 ms busy window (timer 4). */
    void onRandomiseFinished() override;

    QvTessel_MainEngine& getMainEngine() noexcept { return *mainEngine; }
    DelayModeParams& getDelayParams() noexcept { return delayParams; }
    WaveShaperParams& getWaveShaperParams() noexcept { return waveShaperParams; }
    MacroValues& getMacroValues() noexcept { return macroValues; }
    ModUnitTypeSlots& getUnitTypeSlots() noexcept { return unitTypeSlots; }
    ProcessOrderState& getProcessOrder() noexcept { return processOrder; }
    LfoParams& getLfoParams (int unit) noexcept { return lfoParams[(size_t) unit]; }
    EnvParams& getEnvParams (int unit) noexcept { return envParams[(size_t) unit]; }
    StepLfoParams& getStepLfoParams (int unit) noexcept { return stepLfoParams[(size_t) unit]; }
    PteParams& getPteParams (int unit) noexcept { return pteParams[(size_t) unit]; }
    SahParams& getSahParams (int unit) noexcept { return sahParams[(size_t) unit]; }
    QvMeter& getOutputMeter (int index) noexcept { return index == 0 ? meter1 : meter2; }
    juce::Value& getInputLevelValue() noexcept { return inputLevel; }
    juce::Value& getStateLoadingValue() noexcept { return stateLoadingValue; }
    juce::Value& getStateAppliedValue() noexcept { return stateAppliedValue; }
    /** Whether the blocks pass the input through: the bypass parameter, except while the engine keeps
        the sound it had for a state, when they keep what they did until the switch. Any thread. */
    bool isBypassed() const noexcept;
    /** A state is pending: from its door until the message thread has applied the rest of it. Any thread. */
    bool isStatePending() const noexcept { return soundAhead.isStoring() || handOver.isWaiting(); }
    /** A state has come in that the blocks have not switched the engine's sound to yet. Any thread. */
    bool isSoundAhead() const noexcept { return soundAhead.isAhead(); }
    /** The latency the blocks run with (the bypassed output's delay); the host hears of it from the
        message thread's tick and prepareToPlay. Any thread. */
    int getRunningLatency() const noexcept { return runningLatency.load(); }
    const juce::dsp::ProcessSpec& getProcessSpec() const noexcept { return spec; }
    const juce::AudioBuffer<float>& getDryBuffer() const noexcept { return dryBuffer; }
    const GainRamp& getOutputRamp() const noexcept { return outputGate.getRamp(); }
    /** Where the output is on the state road. Audio thread (or between blocks). */
    OutputGate::Phase getOutputPhase() const noexcept { return outputGate.getPhase(); }
    /** The message thread's 50 ms tick (tests fire it by hand). */
    juce::Timer& getMessageThreadTick() noexcept { return messageThreadTick; }


    /** The processor's multi-timer jobs (timerCallback's IDs). */
    enum TimerJob
    {
        newTransactionTimer = 0,
        presetModifiedTimer = 2,
        clearUndoTimer = 3,
        randomiseBusyTimer = 4,
        randomiseAllTimer = 5,
        applyStateTimer = 6,
        stateLoadedTimer = 8,
        hostRestoreWindowTimer = 9
    };

private:
    static BusesProperties makeBuses();
    void pollLatency() noexcept;
    /** Tells the host the latency the blocks run with, when it is not the one told. Message thread (the
        50 ms tick calls it) or prepareToPlay; never the audio thread, which only notes its latency. */
    void reportLatency();
    void processSlice (juce::AudioBuffer<float>& buffer, int start, int numSamples) noexcept;
    void processorLayoutsChanged() override;
    /** Takes the buses' channel counts, which the blocks split the host's buffer by. Not while a block runs. */
    void takeBusChannels() noexcept;
    /** At the start of the first call after a preparation: where it begins a new stream (by the host's
        timeline), the stream before it is gone: every stage starts afresh, at full gain. */
    void followStream() noexcept;
    /** Where the host's timeline stands, in samples; none without one. Audio thread. */
    std::optional<juce::int64> hostTimeInSamples() const noexcept;
    /** At the start of a slice: a state that came in fades the output out, and where the output is
        silent the engine switches to it once no door is storing (or the output has been silent for
        doorWaitSeconds). Audio thread. */
    void followStateRoad() noexcept
    {
        if (soundAhead.isAhead() || outputGate.getPhase() == OutputGate::Phase::silent)
            walkStateRoad();
    }
    void walkStateRoad() noexcept;
    /** A state that came in while nothing was heard since the stream began, the output at full gain and
        no door storing, is switched to at once, at full gain. Audio thread, or prepareToPlay. */
    void switchIfNothingHeard() noexcept;
    /** Switches the engine's sound to the parameters as they are (the bypass and the limiter's latency
        among them) and clears what it held; where the engine then holds one whole state, opens the
        output: at once when nothing was heard since the stream began (afresh), else by the fade-in. Else
        the output stays silent for the next switch. Audio thread, or prepareToPlay. */
    void switchSound (bool afresh) noexcept;
    /** Routes the parameters changed since to the engine, unless it keeps its sound; then notes a
        latency the engine took. Audio thread, or between blocks. */
    void routeChanges() noexcept
    {
        if (soundAhead.hasChanges())
            routeMarkedChanges();
    }
    void routeMarkedChanges() noexcept;
    /** Asks the processor to fetch what routing parameter index reads and writes into its cache. */
    void prefetchRoute (int index) const noexcept
    {
        prefetchParameter (index);
        engineRoutes.prefetch (index);
    }
    /** Routes every parameter changed since the changes were last routed to the engine (the engine holds
        every other one's value), taking the states stored so far. Audio thread, or between blocks. */
    void switchEngineValues() noexcept;

    /** How long the silence at a switch waits for a door still storing a state's values, in audio. */
    static constexpr double doorWaitSeconds = 0.1;
    /** Sets samples that are NaN or infinite to 0; returns whether there were any. */
    static bool replaceNonFinite (juce::AudioBuffer<float>& buffer, int numSamples) noexcept;

    /** A snapshot of what applying a state stores outside the state lock, as its stores call
        listeners: "uistate", the parameter values (by index) and the trees. */
    struct StateSnapshot
    {
        UiStateMirror::Values ui;
        std::vector<float> values;
        juce::ValueTree shape;
        std::array<juce::ValueTree, 4> tableTrees;
    };

    /** The parameters, "uistate" and trees as they are now (the writer's copy of "uistate"). */
    StateSnapshot takeSnapshot();
    /** The parameter values, by index. */
    std::vector<float> takeValues();

    /** Everything the state writer writes but the version and the preset folder. */
    struct WrittenState
    {
        juce::String presetName;
        StateSnapshot snapshot;
        std::array<PteParams::Table, 4> tables;
    };

    /** A state handed over, as its door read it, with the rules it travels with. */
    struct StateAhead
    {
        std::shared_ptr<const StateToApply> next;   // null: none, or a foreign element, which changes nothing
        StateRules rules;
        bool valuesStored = true;                   // false while its door stores its values
    };

    /** The state whose rest the message thread is storing, and what it replaces, copied before its first
        store (the values aside: they are the parameters'). */
    struct Applying
    {
        StateSnapshot before;
        StateAhead state;
    };

    /** The state as the writer gives it: the parameters as they are, with what the message thread has
        still to apply of the states handed over written as it will leave it (the one being applied, then
        the newest handed over); while a door stores its values, its state. Any thread; never waits for a
        host or listener call. */
    WrittenState writtenState();

    /** Makes state what applying next by rules leaves: the values the master lock keeps stay as they are
        (all values stay while next's are stored already), the options change only with the host-restore
        window open, what next lacks stays. Any thread. */
    void writeAhead (WrittenState& state, const StateAhead& next) const;

    /** Applying next by rules would leave the state as the plug-in holds it. */
    bool holdsAlready (const std::shared_ptr<const StateToApply>& next, StateRules rules);

    // The state road (the doors, on any thread but the audio thread, and the message thread's part).
    StateRules stateRulesNow() const;
    /** A door: takes a checked element, by the rules as they are now (see setPendingState). */
    void takeState (std::unique_ptr<juce::XmlElement> element);
    /** Gives every parameter next gives by rules its value, the writer taking next meanwhile. A door
        within these stores (a listener's) stores after them, and they stop: returns false, as next is
        then no longer the newest state. Holds the door lock. */
    bool storeValues (const std::shared_ptr<const StateToApply>& next, StateRules rules);
    /** The element read for applying, or null when it is not a state of the plug-in's own tag. */
    std::shared_ptr<const StateToApply> readForApplying (const juce::XmlElement& element) const;
    /** The rest of the newest state handed over: applied here when this is the message thread and no
        application is under way (a door from within one leaves it to the job), else by the job. */
    void applyRestSoon();
    /** The job: applies the rest of the newest state handed over. Message thread. */
    void applyPendingRest();
    /** Applies what is not sound of next (null: a foreign element, rejected whole) and closes the
        host-restore window. Message thread. */
    void applyRest (std::shared_ptr<const StateToApply> next, StateRules rules);
    void finishStateLoading();

    /** The message thread's 50 ms tick: copies the engine's input level into the input-level value,
        turns parameter changes from any thread into the preset-modified mark and tells the host a
        latency the blocks took. */
    struct MessageThreadTick : juce::Timer
    {
        explicit MessageThreadTick (QvtesselAudioProcessor& p) : owner (p) {}
        void timerCallback() override
        {
            owner.mainEngine->publishInputLevel();
            owner.markPresetAfterChanges();
            owner.reportLatency();
        }
        QvtesselAudioProcessor& owner;
    };

    juce::dsp::ProcessSpec spec { 0.0, 0, 0 };
    OutputGate outputGate;                              // the audio thread's, but prepareToPlay
    std::unique_ptr<QvTessel_MainEngine> mainEngine;
    DelayModeParams delayParams;
    WaveShaperParams waveShaperParams;
    QvMeter meter1, meter2;
    juce::Value inputLevel;
    std::array<LfoParams, 4> lfoParams;
    std::array<EnvParams, 4> envParams;
    std::array<StepLfoParams, 4> stepLfoParams;
    std::array<PteParams, 4> pteParams;
    std::array<SahParams, 4> sahParams;
    MacroValues macroValues;
    std::atomic<bool> bypassSounded { false };          // written by the audio thread: what its last block did
    std::atomic<int> runningLatency { 0 };              // the audio thread's and prepareToPlay's
    juce::CriticalSection latencyReportLock;            // one report at a time; never the audio thread
    juce::AudioProcessorParameter* bypassParameter = nullptr;   // set once the parameters exist
    EngineRoutes engineRoutes;                          // each parameter's road to the engine, by index
    struct { int mainIn = 0, mainOut = 0, side = 0; } busChannels;   // as the layout is; side 0: disabled
    StreamContinuity stream;                            // the audio thread's, but prepareToPlay
    juce::AudioBuffer<float> dryBuffer;
    BypassDelay bypassDelay;
    juce::AudioBuffer<float> sideChainScratch;
    ProcessOrderState processOrder;
    ModUnitTypeSlots unitTypeSlots;
    StateHandOver handOver;                           // the rest of a state, on its way to the message thread
    SoundAhead soundAhead;                            // states the engine has not switched its sound to yet
    juce::CriticalSection doorLock;                   // one door stores its values at a time; never the audio thread
    std::atomic<std::uint32_t> valueStoresBegun { 0 };   // counted under doorLock
    std::unique_ptr<juce::XmlElement> appliedState;   // message thread: the element timer 6 took
    juce::Value stateLoadingValue { juce::var (0) };
    juce::Value stateAppliedValue;
    juce::AudioPlayHead* enginePlayHead = nullptr;     // the audio thread's: the play head handed to the engine
    std::atomic<bool> changedSinceTick { false };    // any thread: a parameter change the tick has not seen
    MessageThreadTick messageThreadTick { *this };
    std::unique_ptr<UiStateMirror> uiStateMirror;     // what the state writer reads of "uistate"
    std::optional<Applying> applying;                 // under stateLock: while the message thread stores a state's rest
    StateAhead stateAhead;                            // under stateLock: the newest state handed over, until its rest is applied
    std::atomic<std::uint32_t> markedAfterStores { 0 };   // the value stores begun when the modified mark was started

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvtesselAudioProcessor)
};
