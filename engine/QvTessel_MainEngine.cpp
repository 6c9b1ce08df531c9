#include "QvTessel_MainEngine.h"

namespace
{
    template <typename T>
    std::array<T*, 4> four (T* a, T* b, T* c, T* d) { return { a, b, c, d }; }
}

QvTessel_MainEngine::QvTessel_MainEngine (DelayModeParams* delay, WaveShaperParams* waveShaper,
                                          LfoParams* lfo0, LfoParams* lfo1, LfoParams* lfo2, LfoParams* lfo3,
                                          EnvParams* env0, EnvParams* env1, EnvParams* env2, EnvParams* env3,
                                          StepLfoParams* step0, StepLfoParams* step1, StepLfoParams* step2, StepLfoParams* step3,
                                          PteParams* pte0, PteParams* pte1, PteParams* pte2, PteParams* pte3,
                                          SahParams* sah0, SahParams* sah1, SahParams* sah2, SahParams* sah3,
                                          MacroValues* macros, juce::Value* inputLevelToWrite, ProcessOrderState* order,
                                          ModUnitTypeSlots* typeSlots)
    : waveShaperParams (waveShaper),
      modHandler (four (lfo0, lfo1, lfo2, lfo3).data(), four (env0, env1, env2, env3).data(),
                  four (step0, step1, step2, step3).data(), four (pte0, pte1, pte2, pte3).data(),
                  four (sah0, sah1, sah2, sah3).data(), macros, typeSlots),
      inputLevelValue (inputLevelToWrite),
      processOrder (order)
{
    delayEngine = new QvTessel_DelayModeEngineMain (delay);
    ampEngine = new QvAmpEngine (&ampParams);
    eqEngine = new Qv3BandEQ (&eqParams);
    chain.add (delayEngine);
    chain.add (ampEngine);
    chain.add (eqEngine);

    for (int unit = 0; unit < 2; ++unit)
    {
        fxUnits[(size_t) unit].buildParameterIds (unit);
        fxUnitMods[(size_t) unit].buildParameterIds (unit);
    }

    eqParams.buildParameterIds();
    waveShaperParams->buildParameterIds();
    ampParams.buildParameterIds();
    masterParams.buildParameterIds();
    duckerParams.buildParameterIds();
}

QvTessel_MainEngine::~QvTessel_MainEngine() = default;

void QvTessel_MainEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    if (preparedOnce && newSpec.sampleRate == spec.sampleRate
          && newSpec.maximumBlockSize == spec.maximumBlockSize
          && newSpec.numChannels == spec.numChannels)
        return;

    preparedOnce = true;
    spec = newSpec;

    modSignals.allocate (spec.maximumBlockSize);
    delayEngine->setModSignals (modSignals.getBlock());
    ampEngine->setModSignals (modSignals.getBlock());
    eqEngine->setModSignals (modSignals.getBlock());

    dryBuffer = juce::dsp::AudioBlock<float> (dryStorage, spec.numChannels, spec.maximumBlockSize);
    dryBuffer.clear();

    for (auto* stage : chain)
        stage->prepare (spec);

    // The ceiling first: prepare resets the envelope onto it, so the limiter starts at rest. The attack
    // time after prepare, whose sample rate sets the look-ahead.
    limiter.setCeilingDb (-0.1f);
    limiter.prepare (spec);
    limiter.setAttackTime (0.001f);
    limiter.setReleaseTime (0.01f);
    latencyChanged.exchange (true);

    modHandler.prepare (spec);

    masterSection.prepare (spec);
    masterSection.setModSignals (modSignals.getBlock());

    shelves[0].setup (ShelfSection::Kind::low, spec.sampleRate, shelves[0].frequency, shelves[0].q, shelves[0].gainDb);
    shelves[1].setup (ShelfSection::Kind::high, spec.sampleRate, shelves[1].frequency, shelves[1].q, shelves[1].gainDb);
    shelves[0].setup (ShelfSection::Kind::low, spec.sampleRate, 3000.0f, 0.7f, -18.0f);
    shelves[1].setup (ShelfSection::Kind::high, spec.sampleRate, 6000.0f, 0.707f, -18.0f);
}

bool QvTessel_MainEngine::readPlayHead (int numSamples) noexcept
{
    auto* playHead = getPlayHead();
    timeInSamples.reset();
    if (playHead == nullptr)
    {
        resetOnPlay = true;
        return false;
    }

    const auto position = playHead->getPosition();
    if (position.hasValue())
        if (const auto samples = position->getTimeInSamples())
            timeInSamples = *samples;
    // A play head that reports nothing counts as a stopped host; the tempo stays.
    const bool playing = position.hasValue() && position->getIsPlaying();
    const auto ppq = position.hasValue() ? position->getPpqPosition() : juce::Optional<double>();

    hostPosition.store (playing ? (float) ppq.orFallback (0.0) : -1.0f);

    if (playing)
    {
        if (const auto bpm = position->getBpm())
        {
            const auto b = (float) *bpm;
            if ((double) b != tempo && b > 0.0f)
            {
                tempo = b;
                modHandler.setBpm (b);
                delayEngine->setBpm (b);
                delayTempo.store (b);
            }
        }

        if (position->getIsLooping())
        {
            const auto pos = ppq.orFallback (0.0);
            const double beatsPerSample = 1.0 / (spec.sampleRate / (tempo / 60.0));
            const double end = pos + numSamples * beatsPerSample;
            const auto loop = position->getLoopPoints().orFallback (juce::AudioPlayHead::LoopPoints {});

            if (loop.ppqEnd - end < 0.05 && ! loopEndPending)
                loopEndPending = true;
            else if (loopEndPending && pos - loop.ppqStart < 0.5)
                loopEndPending = false;

            lastPosition = (float) pos;
        }
    }

    stopped = ! playing;
    if (! playing)
        resetOnPlay = true;
    return playing;
}

void QvTessel_MainEngine::updateInputLevel (const juce::dsp::AudioBlock<float>& block) noexcept
{
    levelCountdown -= (int) block.getNumSamples();
    if (levelCountdown > 0)
        return;

    levelCountdown = 4096;
    float level = 0.0f;
    for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
    {
        const auto channelMax = juce::FloatVectorOperations::findMaximum (block.getChannelPointer (ch), (int) block.getNumSamples());
        level = ch == 0 ? channelMax : juce::jmax (level, channelMax);
    }
    inputLevel.store (level);
}

void QvTessel_MainEngine::publishInputLevel()
{
    if (inputLevelValue != nullptr)
        inputLevelValue->setValue ((double) inputLevel.load());
}

void QvTessel_MainEngine::clearStateIfRequested() noexcept
{
    if (! stateClearRequested.exchange (false))
        return;
    for (auto* stage : { static_cast<QvProcBase*> (delayEngine), static_cast<QvProcBase*> (ampEngine),
                         static_cast<QvProcBase*> (eqEngine), static_cast<QvProcBase*> (&masterSection) })
        stage->startAfresh();
    limiter.reset();
}

void QvTessel_MainEngine::process (juce::AudioBuffer<float>& main, const juce::AudioBuffer<float>& sideChain) noexcept
{
    const int n = main.getNumSamples();
    const bool playing = readPlayHead (n);

    clearStateIfRequested();

    juce::dsp::AudioBlock<float> mainBlock (main);
    juce::dsp::AudioBlock<float> sideBlock (const_cast<float* const*> (sideChain.getArrayOfReadPointers()),
                                            (size_t) sideChain.getNumChannels(), (size_t) sideChain.getNumSamples());

    masterSection.processInput (mainBlock);
    updateInputLevel (mainBlock);

    const auto numDry = juce::jmin (mainBlock.getNumChannels(), dryBuffer.getNumChannels());
    auto dry = dryBuffer.getSubsetChannelBlock (0, numDry).getSubBlock (0, (size_t) n);
    dry.copyFrom (mainBlock.getSubsetChannelBlock (0, numDry));

    if (playing && resetOnPlay)
    {
        delayEngine->reset();
        resetOnPlay = false;
    }

    const juce::dsp::ProcessContextReplacing<float> context (mainBlock);
    for (auto* stage : chain)
        stage->process (context);

    masterSection.processOutput (mainBlock, dry, sideBlock);

    if (limiterOn.load())
        limiter.process (context);
    else if (limiterResetPending.exchange (false))
        limiter.reset();
}

void QvTessel_MainEngine::parameterChanged (const juce::String& id, float value)
{
    store (routeFor (id), value);
}

ParamRoute QvTessel_MainEngine::routeFor (const juce::String& id) noexcept
{
    for (ParamBlock* block : { static_cast<ParamBlock*> (&eqParams), static_cast<ParamBlock*> (&ampParams),
                               static_cast<ParamBlock*> (&masterParams) })
        if (const int binding = block->bindingOf (id); binding >= 0)
            return { block, binding, false };

    if (id == "master_lim")
        return { nullptr, -1, true };

    if (const int binding = duckerParams.bindingOf (id); binding >= 0)
        return { &duckerParams, binding, false };
    return {};
}

void QvTessel_MainEngine::store (const ParamRoute& route, float value) noexcept
{
    if (route.block != nullptr)
    {
        route.block->storeBinding (route.binding, value);
        return;
    }
    if (! route.limiterSwitch)
        return;

    const bool on = value > 0.0f;
    limiterOn.store (on);
    latencyChanged.exchange (true);
    if (! on)
        limiterResetPending.store (true);
}

void QvTessel_MainEngine::setFastPathsEnabled (bool on) noexcept
{
    delayEngine->setFastPathsEnabled (on);
    ampEngine->setFastPathsEnabled (on);
    eqEngine->setFastPathsEnabled (on);
    masterSection.setFastPathsEnabled (on);
    limiter.setFastPathsEnabled (on);
}

void QvTessel_MainEngine::requestFxUnitReset() noexcept
{
    for (auto& unit : fxUnits)
        unit.resetRequest.exchange (true);
}
