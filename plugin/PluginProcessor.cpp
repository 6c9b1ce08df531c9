#include "PluginProcessor.h"
#include "../ui/editor/PluginEditor.h"

juce::AudioProcessor::BusesProperties QvtesselAudioProcessor::makeBuses()
{
    return juce::AudioProcessor::BusesProperties()
               .withInput ("Input", juce::AudioChannelSet::stereo(), true)
               .withOutput ("Output", juce::AudioChannelSet::stereo(), true)
               .withInput ("Sidechain", juce::AudioChannelSet::mono(), true);
}

QvtesselAudioProcessor::QvtesselAudioProcessor()
    : juce::AudioProcessor (makeBuses()),
      QvParamBase (*this)
{
    delayParams.buildParameterIds();
    for (int unit = 0; unit < 4; ++unit)
    {
        lfoParams[(size_t) unit].buildParameterIds (unit);
        envParams[(size_t) unit].buildParameterIds (unit);
        stepLfoParams[(size_t) unit].buildParameterIds (unit);
        pteParams[(size_t) unit].buildParameterIds (unit);
        sahParams[(size_t) unit].buildParameterIds (unit);
    }
    macroValues.buildParameterIds();

    mainEngine = std::make_unique<QvTessel_MainEngine> (
        &delayParams, &waveShaperParams,
        &lfoParams[0], &lfoParams[1], &lfoParams[2], &lfoParams[3],
        &envParams[0], &envParams[1], &envParams[2], &envParams[3],
        &stepLfoParams[0], &stepLfoParams[1], &stepLfoParams[2], &stepLfoParams[3],
        &pteParams[0], &pteParams[1], &pteParams[2], &pteParams[3],
        &sahParams[0], &sahParams[1], &sahParams[2], &sahParams[3],
        &macroValues, &inputLevel, &processOrder, &unitTypeSlots);

    parametersCreated = false;
    createParametersAndState();
    parametersCreated = true;
    uiStateMirror = std::make_unique<UiStateMirror> (getUiState(), stateLock);
    bypassParameter = parameterState.getParameter ("master_byp");
    takeBusChannels();

    // The listener only marks: every block starts from the parameters' values, routed here once.
    std::vector<ParamBlock*> blocks { &delayParams };
    for (int unit = 0; unit < 4; ++unit)
        for (ParamBlock* block : { static_cast<ParamBlock*> (&lfoParams[(size_t) unit]), static_cast<ParamBlock*> (&envParams[(size_t) unit]),
                                   static_cast<ParamBlock*> (&stepLfoParams[(size_t) unit]), static_cast<ParamBlock*> (&pteParams[(size_t) unit]),
                                   static_cast<ParamBlock*> (&sahParams[(size_t) unit]) })
            blocks.push_back (block);
    blocks.push_back (&macroValues);
    engineRoutes.build (getParameterIds(), blocks, *mainEngine);
    switchEngineValues();

    loadSettings();
    juce::MultiTimer::startTimer (hostRestoreWindowTimer, 2000);
    messageThreadTick.startTimer (50);
}

QvtesselAudioProcessor::~QvtesselAudioProcessor()
{
    for (int id = 0; id < 10; ++id)
        juce::MultiTimer::stopTimer (id);
    messageThreadTick.stopTimer();
}

bool QvtesselAudioProcessor::isBusesLayoutSupported (const BusesLayout& layout) const
{
    const auto in = layout.getMainInputChannels();
    return layout.getMainOutputChannels() == 2 && (in == 1 || in == 2);
}

void QvtesselAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    takeBusChannels();
    spec.sampleRate = sampleRate;
    spec.numChannels = (juce::uint32) (getBusCount (false) > 0 ? getChannelCountOfBus (false, 0) : 0);
    // A negative size read as unsigned would ask every buffer for billions of samples.
    if (samplesPerBlock > 0 && (juce::uint32) samplesPerBlock > spec.maximumBlockSize)
        spec.maximumBlockSize = (juce::uint32) samplesPerBlock;

    if (dryBuffer.getNumChannels() != (int) spec.numChannels || dryBuffer.getNumSamples() != (int) spec.maximumBlockSize)
        dryBuffer.setSize ((int) spec.numChannels, (int) spec.maximumBlockSize);
    dryBuffer.clear();

    const int sideChannels = juce::jmax (1, getBusCount (true) > 1 ? getChannelCountOfBus (true, 1) : 0);
    sideChainScratch.setSize (sideChannels, (int) spec.maximumBlockSize);

    mainEngine->prepare (spec);
    // The look-ahead at this rate is the longest latency the processor reports.
    bypassDelay.prepare ((int) spec.numChannels, mainEngine->getLimiterLookAhead());

    // The output's gain goes on where it was: only the fade's length follows the rate. Whether the stream
    // goes on or a new one begins, the first block tells from the host's timeline.
    outputGate.prepare (sampleRate);
    stream.prepared();

    // Hosts read the latency on activation: the changes made since the last block are taken here, and a
    // state that came in before anything was heard is switched to, so the latency reported now is the one
    // the blocks will run with. The first block checks it again.
    routeChanges();
    switchIfNothingHeard();
    mainEngine->clearStateIfRequested();
    {
        const juce::ScopedLock sl (latencyReportLock);
        runningLatency.store (mainEngine->isLimiterOn() ? mainEngine->getLimiterLookAhead() : 0);
        reportLatency();
    }
    mainEngine->latencyChanged.store (true);
}

void QvtesselAudioProcessor::reportLatency()
{
    // The host hears of a latency from here only: calling it from the audio thread would take the
    // framework's listener lock and the wrappers' message posts there.
    const juce::ScopedLock sl (latencyReportLock);
    const int latency = runningLatency.load();
    if (latency != getLatencySamples())
        setLatencySamples (latency);
}

void QvtesselAudioProcessor::pollLatency() noexcept
{
    // Every block, at the cost of one load while nothing changes. A state's limiter switch reaches the
    // engine only with the switch of its sound, at silence, so the latency follows the limiter it runs.
    if (! mainEngine->latencyChanged.load (std::memory_order_relaxed))
        return;

    if (mainEngine->latencyChanged.exchange (false))
        runningLatency.store (mainEngine->isLimiterOn() ? mainEngine->getLimiterLookAhead() : 0);
}

bool QvtesselAudioProcessor::isBypassed() const noexcept
{
    // The parameter before the count: a door counts its state before it stores the bypass, so a value it
    // stored is never read without its state seen coming.
    const bool requested = getParameterByIndex (bypassParameter->getParameterIndex()) > 0.0f;
    return soundAhead.keepsSound() ? bypassSounded.load (std::memory_order_relaxed) : requested;
}

void QvtesselAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    const int numSamples = buffer.getNumSamples();
    pollLatency();

    for (int ch = getTotalNumInputChannels(); ch < getTotalNumOutputChannels(); ++ch)
        buffer.clear (ch, 0, numSamples);

    // The engine reads the host's play head the processor was given (a host may give another later).
    if (auto* playHead = getPlayHead(); playHead != enginePlayHead)
    {
        mainEngine->setPlayHead (playHead);
        enginePlayHead = playHead;
    }

    const int sliceLength = (int) spec.maximumBlockSize;
    if (sliceLength <= 0)
    {
        buffer.clear(); // never prepared: nothing to run the chain with
        return;
    }

    // A block longer than the prepared size runs through the frame in slices, and a slice ends where a
    // fade-out reaches silence, where the engine switches its sound to a state that came in: in real time
    // and offline alike, nothing waits.
    if (stream.isAsking())
        followStream();
    routeChanges();
    switchIfNothingHeard();
    for (int start = 0; start < numSamples;)
    {
        followStateRoad();
        const int n = outputGate.samplesToSilence (juce::jmin (sliceLength, numSamples - start));
        processSlice (buffer, start, n);
        start += n;
    }
    if (numSamples > 0)
        stream.played (mainEngine->getTimeInSamples(), numSamples);
}

void QvtesselAudioProcessor::followStream() noexcept
{
    // A host that plays on through a re-preparation keeps its echoes and the road it was on: a state that
    // came meanwhile fades like any other. A new stream (an audio editor's next render, a host that starts
    // elsewhere) has nothing of the one before: what the engine held is cleared, as for a fresh instance.
    if (stream.startsNewStream (hostTimeInSamples()))
    {
        mainEngine->requestStateClear();
        bypassDelay.clear();
        outputGate.startStream();
    }
}

std::optional<juce::int64> QvtesselAudioProcessor::hostTimeInSamples() const noexcept
{
    if (auto* playHead = getPlayHead())
        if (const auto info = playHead->getPosition())
            if (const auto samples = info->getTimeInSamples())
                return *samples;
    return {};
}

void QvtesselAudioProcessor::walkStateRoad() noexcept
{
    // Silent on the road: waiting for a switch to a whole state, whether or not one is still ahead.
    const bool silent = outputGate.getPhase() == OutputGate::Phase::silent;

    if (! silent)
    {
        outputGate.fadeOut();
        if (outputGate.getPhase() != OutputGate::Phase::silent)
        {
            // In the last blocks before the silence, what the switch will route is fetched ahead, so
            // that the block that switches does not wait for memory the fade-out left cold.
            const int aheadSamples = 2 * (int) spec.maximumBlockSize;
            if (outputGate.samplesToSilence (aheadSamples) < aheadSamples)
                soundAhead.forEachChange ([this] (int index) { prefetchRoute (index); });
            return;
        }
    }

    // No state is heard in part: a door still storing its values is waited for, in silence, up to a bound.
    if (soundAhead.isStoring() && ! outputGate.hasBeenSilentFor (doorWaitSeconds))
        return;
    switchSound (false);
}

void QvtesselAudioProcessor::switchIfNothingHeard() noexcept
{
    // At full gain with nothing heard since the stream began (a fresh instance, an audio editor applying
    // the effect or rendering again): no fade is needed. A fade under way goes on from where it is, so a
    // re-preparation is never heard as a jump.
    if (soundAhead.isAhead() && ! soundAhead.isStoring() && outputGate.mayOpenAtOnce())
        switchSound (true);
}

void QvtesselAudioProcessor::routeMarkedChanges() noexcept
{
    soundAhead.routeChanges ([this] (int index) { prefetchRoute (index); },
                             [this] (int index) { return getParameterByIndex (index); },
                             [this] (int index, float value) { engineRoutes.route (index, value); });
    pollLatency();
}

void QvtesselAudioProcessor::switchEngineValues() noexcept
{
    soundAhead.switchSound ([this] (int index) { prefetchRoute (index); },
                            [this] (int index) { return getParameterByIndex (index); },
                            [this] (int index, float value) { engineRoutes.route (index, value); });
}

void QvtesselAudioProcessor::switchSound (bool afresh) noexcept
{
    switchEngineValues();
    bypassSounded.store (getParameterByIndex (bypassParameter->getParameterIndex()) > 0.0f, std::memory_order_relaxed);
    pollLatency();

    // The effect units have no engine in this edition: their reset request is raised for one to come.
    mainEngine->requestFxUnitReset();

    // A door that opened or closed while the values were routed may have left part of its state in the
    // engine: the output stays silent for the next switch (past the wait's bound, a door still storing
    // is no longer waited for).
    const bool whole = ! soundAhead.isAhead()
                    && ! (soundAhead.isStoring() && ! outputGate.hasBeenSilentFor (doorWaitSeconds));

    // The echoes of the state before are cleared here; what the lines record after the clear rises with
    // the output, so the first echo has no step. The fade-in starts rising once what the clear changed
    // reaches the output, the look-ahead later. With nothing heard yet, every stage starts afresh and the
    // state plays at full gain from its first sample.
    if (afresh)
    {
        mainEngine->requestStateClear();
        if (whole)
            outputGate.openAtOnce();
        else
            outputGate.closeAtOnce();
    }
    else
    {
        delayParams.fadeInClearRequest.store (true);
        if (whole)
            outputGate.fadeIn (runningLatency.load (std::memory_order_relaxed));
    }
}

void QvtesselAudioProcessor::processorLayoutsChanged()
{
    takeBusChannels();
}

void QvtesselAudioProcessor::takeBusChannels() noexcept
{
    busChannels.mainIn = getBusCount (true) > 0 ? getChannelCountOfBus (true, 0) : 0;
    busChannels.mainOut = getBusCount (false) > 0 ? getChannelCountOfBus (false, 0) : 0;
    busChannels.side = getBusCount (true) > 1 ? getChannelCountOfBus (true, 1) : 0;   // 0 when disabled
}

void QvtesselAudioProcessor::processSlice (juce::AudioBuffer<float>& buffer, int start, int n) noexcept
{
    const int mainInChannels = busChannels.mainIn;
    const int mainOutChannels = juce::jmin (busChannels.mainOut, buffer.getNumChannels());
    const int sideChannels = busChannels.side > 0 ? juce::jmin (busChannels.side, buffer.getNumChannels() - mainInChannels) : 0;

    auto* const* channels = buffer.getArrayOfWritePointers();
    juce::AudioBuffer<float> main (channels, mainOutChannels, start, n);
    juce::AudioBuffer<float> side (channels + mainInChannels, juce::jmax (0, sideChannels), start, n);

    // A mono main input shares buffer channel 1 with the side chain: move the side chain aside,
    // then give the engine the mono input on both channels.
    if (mainInChannels == 1 && mainOutChannels == 2)
    {
        if (sideChannels > 0)
        {
            const int copies = juce::jmin (sideChannels, sideChainScratch.getNumChannels());
            for (int ch = 0; ch < copies; ++ch)
                sideChainScratch.copyFrom (ch, 0, side, ch, 0, n);
            side.setDataToReferTo (sideChainScratch.getArrayOfWritePointers(), copies, n);
        }
        main.copyFrom (1, 0, main, 0, 0, n);
    }

    const bool bypassed = isBypassed();
    bypassSounded.store (bypassed, std::memory_order_relaxed);
    const int dryChannels = juce::jmin (getTotalNumOutputChannels(), main.getNumChannels(), dryBuffer.getNumChannels());
    if (bypassed)
        for (int ch = 0; ch < dryChannels; ++ch)
            dryBuffer.copyFrom (ch, 0, main, ch, 0, n);
    else
        bypassDelay.push (main, dryChannels, n);

    mainEngine->process (main, side);

    // Bypassed, the output is the input delayed by the latency the host compensates.
    if (bypassed)
        bypassDelay.process (dryBuffer, main, dryChannels, n, runningLatency.load (std::memory_order_relaxed));

    if (replaceNonFinite (main, n))
        mainEngine->requestStateClear();

    outputGate.apply (main, n);

    for (int ch = 0; ch < main.getNumChannels(); ++ch)
        juce::FloatVectorOperations::clip (main.getWritePointer (ch), main.getReadPointer (ch), -20.0f, 20.0f, n);

    if (main.getNumChannels() > 0) meter1.pushPoints (main.getReadPointer (0), n);
    if (main.getNumChannels() > 1) meter2.pushPoints (main.getReadPointer (1), n);
}

bool QvtesselAudioProcessor::replaceNonFinite (juce::AudioBuffer<float>& buffer, int n) noexcept
{
    bool found = false;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
    {
        auto* data = buffer.getWritePointer (ch);

        // A sample is NaN or infinite when its exponent bits are all set. Integer tests of independent
        // samples, so the scan runs several samples per instruction; it runs every block.
        juce::uint32 nonFinite = 0;
        for (int i = 0; i < n; ++i)
        {
            juce::uint32 bits;
            std::memcpy (&bits, data + i, sizeof (bits));
            nonFinite |= (bits & 0x7f800000u) == 0x7f800000u ? 1u : 0u;
        }

        if (nonFinite != 0)
        {
            found = true;
            for (int i = 0; i < n; ++i)
                if (! std::isfinite (data[i]))
                    data[i] = 0.0f;
        }
    }
    return found;
}

void QvtesselAudioProcessor::parameterChanged (const juce::String& id, float)
{
    // The value is stored already: the audio thread reads it when it routes the mark.
    soundAhead.markChanged (indexOfParameter (id));

    // Starting the mark's timer here would take the framework's timer locks on the audio thread: the
    // message thread's tick does it.
    if (parametersCreated && ! isStateLoading() && ! soundAhead.isStoring())
        changedSinceTick.store (true);
}

void QvtesselAudioProcessor::markPresetAfterChanges()
{
    // The count before the change is taken: a door counts its stores before it stores, and a change
    // while a door stores marks nothing.
    const auto stores = valueStoresBegun.load();
    if (changedSinceTick.exchange (false) && ! soundAhead.isStoring())
    {
        markedAfterStores.store (stores);
        juce::MultiTimer::startTimer (presetModifiedTimer, 500);
    }
}

void QvtesselAudioProcessor::timerCallback (int timerId)
{
    // Every job but the "ALL" randomiser runs once.
    if (timerId != randomiseAllTimer)
        juce::MultiTimer::stopTimer (timerId);

    switch (timerId)
    {
        case newTransactionTimer:
            beginNewTransaction();
            break;

        case presetModifiedTimer:
            // A state taken since the change gives the values and the name: nothing to mark.
            if (! isStatePending() && valueStoresBegun.load() == markedAfterStores.load())
                markPresetModified();
            break;

        case clearUndoTimer:
            getUndoManager().clearUndoHistory();
            break;

        case randomiseBusyTimer:
            finishRandomise();
            break;

        case randomiseAllTimer:
            randomise ("ALL", false);
            break;

        case applyStateTimer:
            applyPendingRest();
            break;

        case stateLoadedTimer:
            finishStateLoading();
            break;

        case hostRestoreWindowTimer:
            hostRestore = false;
            break;

        default:
            break;
    }
}

void QvtesselAudioProcessor::onRandomiseFinished()
{
    juce::MultiTimer::startTimer (randomiseBusyTimer, 200);
}

juce::AudioProcessorEditor* QvtesselAudioProcessor::createEditor()
{
    return new QvtesselAudioProcessorEditor (*this, meter1, meter1, meter2, inputLevel, processOrder,
                                             stateLoadingValue, stateLoadingValue, stateAppliedValue);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new QvtesselAudioProcessor();
}
