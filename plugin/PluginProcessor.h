#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include "../engine/QvTessel_MainEngine.h"
#include "params/QvParamBase.h"
#include "state/PluginSettingState.h"
#include "meter/QvMeter.h"
#include "state/UiStateMirror.h"
#include "state/StateHandOver.h"
#include "state/OutputGate.h"
#include "state/FadeOutWait.h"
#include "state/StateToApply.h"
#include "state/SettleSignal.h"
#include "state/OutputSilence.h"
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

    /** Writes the host state block: the state as it will be once applied while a state handed over
        waits (see writeStateAttributes). Host thread or message thread. */
    void getStateInformation (juce::MemoryBlock& destData) override;
    /** Parses a host state block and hands its element over as the pending state; restarts the
        host-restore window's 200 ms. The host's bypass ("master_byp") takes the value the state will
        give it before this returns, as hosts read it at once; its sound follows with the rest of the
        state, behind the fade. A block that is refused changes nothing, the window included. Any
        thread but the audio thread. */
    void setStateInformation (const void* data, int sizeInBytes) override;

    /** Writes the state attributes and children into element, all of one state. From the door of a
        state handed over (setStateInformation, setPendingState) until its application ends, that state
        as applying it will leave it (of several, the newest); while a state is applied directly
        (applyStateXml), the state it leaves. The parameters themselves, as the host and the editor read
        them, change only with the application. Any thread; never waits for a host or listener call. */
    void writeStateAttributes (juce::XmlElement& element);
    juce::XmlElement createStateXml();
    /** The state element as one line of XML text without a declaration (the clipboard form). */
    juce::String createStateText();

    /** Takes element as the pending state: the output fades out, and once the blocks have faded it out
        (checked from 30 ms on; while no block runs, after a bound) the element is applied on the message
        thread, by the host-restore window and master lock as they are now; 50 ms after that the echoes
        are cleared and the output fades back in. An element arriving before that fade-in takes over: the
        output stays silent until it is applied. A null element, or one over a cap of StateTextCaps, is
        refused: nothing changes and the result says why. Any thread but the audio thread. */
    juce::Result setPendingState (std::unique_ptr<juce::XmlElement> element);
    juce::Result setPendingState (juce::XmlElement* element) { return setPendingState (std::unique_ptr<juce::XmlElement> (element)); }

    /** Applies a state element at once, by the host-restore window and master lock as they are now;
        one with another tag is rejected whole. Message thread. */
    void applyStateXml (const juce::XmlElement* element);

    /** The parameter listener: routes an ID to the block that holds it, in a fixed order. Runs on the
        thread that changed the parameter, the audio thread included: it takes no lock and allocates
        nothing, so it only notes the change for the preset-modified mark. A change while a state is on
        its way or being applied marks nothing: the state gives the values. */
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
    /** Whether the blocks pass the input through: the bypass parameter, except while a state is on its
        way, when they keep what they did until it has been applied. Any thread. */
    bool isBypassed() const noexcept;
    /** A state is pending: from its door until the fade-in after its application. Any thread. */
    bool isStatePending() const noexcept { return handOver.isStatePending(); }
    /** The latency the blocks run with (the bypassed output's delay); the host hears of it from the
        message thread's tick and prepareToPlay. Any thread. */
    int getRunningLatency() const noexcept { return runningLatency.load(); }
    const juce::dsp::ProcessSpec& getProcessSpec() const noexcept { return spec; }
    const juce::AudioBuffer<float>& getDryBuffer() const noexcept { return dryBuffer; }
    const juce::SmoothedValue<float>& getOutputRamp() const noexcept { return outputGate.getRamp(); }
    /** Who holds the output silent for a state on its way. Any thread. */
    const OutputSilence& getOutputSilence() const noexcept { return silence; }
    /** When a handed-over state may be applied (tests drive its clock). */
    FadeOutWait& getFadeOutWait() noexcept { return fadeOutWait; }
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
        fadeInTimer = 7,
        stateLoadedTimer = 8,
        hostRestoreWindowTimer = 9
    };

    /** How often the application job looks again while the blocks are still fading the output out. */
    static constexpr int fadeOutCheckMs = 5;

private:
    static BusesProperties makeBuses();
    void pollLatency() noexcept;
    /** Tells the host the latency the blocks run with, when it is not the one told. Message thread (the
        50 ms tick calls it) or prepareToPlay; never the audio thread, which only notes its latency. */
    void reportLatency();
    void processSlice (juce::AudioBuffer<float>& buffer, int start, int numSamples) noexcept;
    /** processBlock's slices while the host renders offline, where the render may wait for a state. */
    void processOffline (juce::AudioBuffer<float>& buffer, int sliceLength);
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

    /** Everything the state writer writes but the version and the preset folder. */
    struct WrittenState
    {
        juce::String presetName;
        StateSnapshot snapshot;
        std::array<PteParams::Table, 4> tables;
    };

    /** A state handed over or being applied, as its door read it, with the rules it travels with. */
    struct StateAhead
    {
        std::shared_ptr<const StateToApply> next;   // null: none, or a foreign element, which changes nothing
        StateRules rules;
    };

    /** The state an application is storing, and what it replaces, copied before its first store. */
    struct Applying
    {
        StateSnapshot before;
        StateAhead state;
    };

    /** The state as the writer gives it: what the plug-in holds, or, while states are on their way, what it
        will hold once they have been applied (the one being applied, then the newest handed over). Any
        thread; never waits for a host or listener call. */
    WrittenState writtenState();

    /** Makes state what applying next by rules leaves: the values the master lock keeps stay as they are,
        the options change only with the host-restore window open, what next lacks stays. Any thread. */
    void writeAhead (WrittenState& state, const StateAhead& next) const;

    /** No state is on its way, and applying next by rules would leave the state as the plug-in holds it. */
    bool holdsAlready (const std::shared_ptr<const StateToApply>& next, StateRules rules);

    // The state road: the hand-over of a checked element with the rules it is applied by, the bypass
    // set ahead of it, and the timer jobs (message thread).
    StateRules stateRulesNow() const;
    /** Hands element over; a host that is not playing has it applied before its next block. */
    void makePending (StateHandOver::Door door, std::unique_ptr<juce::XmlElement> element,
                      std::shared_ptr<const StateToApply> next, StateRules rules);
    /** The value applying element by rules will give parameter index, if it gives one. */
    std::optional<float> valueAheadOf (const juce::XmlElement& element, int index, StateRules rules) const;
    void setBypassAheadOf (const juce::XmlElement& element, StateRules rules);
    /** The element read for applying, or null when it is not a state of the plug-in's own tag. */
    std::shared_ptr<const StateToApply> readForApplying (const juce::XmlElement& element) const;
    /** The application job: applies the state on its way once it is not heard. Message thread. */
    void runApplicationJob();
    /** Applies the state a door handed over while the host was not playing, with its fade-in, unless the
        host has started playing since. Returns whether it did. Message thread. */
    bool applyAtOnce();
    /** A door that found the host not playing: the state numbered number is applied before this returns,
        here on the message thread, or by it, waited for up to the wait's limit. */
    void settleBeforeNextBlock (std::uint32_t number);
    /** An offline render whose output has faded out for number states: has them applied and their fade-in
        posted, here on the message thread or by it, waited for until deadline or a newer state's door.
        Returns whether they were. Audio thread, offline only. */
    bool settleWhileOffline (std::uint32_t number, std::chrono::steady_clock::time_point deadline);
    /** An offline render whose output is silent for a state: waits for the newest state's application and
        takes its fade-in, or past the bound gives the silence up. Audio thread, offline only. */
    void holdWhileOffline();
    /** Requests the clear that goes with a fade-in a block took. Audio thread. */
    void clearForFadeIn (OutputGate::FadeInStart start) noexcept;
    /** Returns whether a state was taken. */
    bool applyPendingState();
    /** Applies next (null: a foreign element, rejected whole) and closes the host-restore window. */
    void applyState (std::shared_ptr<const StateToApply> next, StateRules rules);
    /** Posts the fade-in after the states applied; atFullGain: nothing was heard since the host prepared
        the plug-in. */
    void fadeInAfterState (bool atFullGain = false);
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
    juce::AudioProcessorParameter* limiterParameter = nullptr;  // likewise
    juce::AudioBuffer<float> dryBuffer;
    BypassDelay bypassDelay;
    juce::AudioBuffer<float> sideChainScratch;
    ProcessOrderState processOrder;
    ModUnitTypeSlots unitTypeSlots;
    StateHandOver handOver;                           // the pending state's way to the message thread
    FadeOutWait fadeOutWait { MillisecondClock::system() };
    std::unique_ptr<juce::XmlElement> appliedState;   // message thread: the element timer 6 took
    juce::Value stateLoadingValue { juce::var (0) };
    juce::Value stateAppliedValue;
    bool playHeadHandedOver = false;
    std::atomic<bool> changedSinceTick { false };    // any thread: a parameter change the tick has not seen
    MessageThreadTick messageThreadTick { *this };
    std::unique_ptr<UiStateMirror> uiStateMirror;     // what the state writer reads of "uistate"
    std::optional<Applying> applying;                 // under stateLock: while an application stores its state
    StateAhead stateAhead;                            // under stateLock: the newest state handed over
    SettleSignal settled;                             // states applied with their fade-in posted
    std::atomic<std::uint32_t> markedAfterStates { 0 };   // the states handed over when the modified mark was started
    OutputSilence silence;                            // who holds the output silent for a state
    std::optional<std::uint32_t> offlineWaitEndedFor; // the audio thread's: the states an offline wait ran out on while being applied

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvtesselAudioProcessor)
};
