#include "QvMod2_EnvEngine.h"

QvMod2_EnvEngine::QvMod2_EnvEngine (EnvParams* p, int unit) : params (p)
{
    setUnitIndex (unit);
    updateFromParams();
}

float QvMod2_EnvEngine::timeCurve (float x) noexcept
{
    return (juce::dsp::FastMathApproximations::exp (std::log (20.0f) * x) - 1.0f) / 19.0f;
}

void QvMod2_EnvEngine::updateFromParams()
{
    const double rate = spec.sampleRate;
    for (auto* r : { &delayRamp, &gainRamp, &amountRamp, &highPassRamp, &lowPassRamp })
        r->reset (rate, (double) 0.0005f);
    delayRamp.setCurrentAndTargetValue (0.0f);
    gainRamp.setCurrentAndTargetValue (1.0f);
    amountRamp.setCurrentAndTargetValue (1.0f);
    highPassRamp.setCurrentAndTargetValue (0.0f);
    lowPassRamp.setCurrentAndTargetValue (1.0f);
}

void QvMod2_EnvEngine::prepare (const juce::dsp::ProcessSpec& s)
{
    QvMod2_EngineBase::prepare (s);
    work = Block (workStorage, 2, s.maximumBlockSize);

    follower.setSampleRate ((float) s.sampleRate);
    follower.setAttack (0.0015f);
    follower.setRelease (0.0055f);

    delayLength = (int) (delayLineRate() * 0.5f);
    delayLine.calloc ((size_t) delayLength + 1);
    delayWrite = 0;
    delaySamples = 0;

    for (auto* r : { &gainRamp, &amountRamp, &highPassRamp, &lowPassRamp })
        r->reset (s.sampleRate, (double) 0.0005f);
    delayRamp.reset (44100.0, (double) 0.0001f);   // 4 steps whatever the rate

    setHighPassCutoff (20.0f * std::pow (50.0f, highPassRamp.getNextValue()));
    setLowPassCutoff (200.0f * std::pow (lowPassTop() / 200.0f, lowPassRamp.getNextValue()));

    reset();
}

void QvMod2_EnvEngine::reset()
{
    work.clear();
    envelope = 0.0f;
    highPass.reset();
    lowPass.reset();
}

void QvMod2_EnvEngine::updateParameters() noexcept
{
    params->changed.store (false);
    highPassRamp.setTargetValue (params->highPass.load());
    lowPassRamp.setTargetValue (params->lowPass.load());

    const float d = params->delay.load();
    delayRamp.setTargetValue (std::pow (juce::jmax (d, 0.0f), 1.5f) * 0.499f);
    const int whole = (int) (delayLineRate() * delayRamp.getNextValue());
    delaySamples = whole >= 2 ? juce::jmin (whole - 1, delayLength) : 0;

    follower.setAttack (timeCurve (params->attack.load()) * 0.24f + 0.01f);
    follower.setRelease (timeCurve (params->release.load()) * 0.785f + 0.015f);

    gainRamp.setTargetValue (juce::Decibels::decibelsToGain (params->gain.load() * 16.0f));
    amountRamp.setTargetValue (params->amount.load());

    const float s = params->smoothing.load();
    smoothG = s == 0.0f ? 0.0f : std::pow (s, 0.1f) * 0.019909978f + 0.98f;
    smoothF = 1.0f - smoothG;

    sideChain = params->sideChain.load();

    if (highPassRamp.isSmoothing())
        setHighPassCutoff (20.0f * std::pow (50.0f, highPassRamp.getNextValue()));
    if (lowPassRamp.isSmoothing())
        setLowPassCutoff (100.0f * std::pow (lowPassTop() / 100.0f, lowPassRamp.getNextValue()));
}

void QvMod2_EnvEngine::renderBlock (Block& out, Block& in1, Block& in2, float, bool, int, bool, int numSamples)
{
    const int n = juce::jmin (numSamples, (int) out.getNumSamples(), (int) work.getNumSamples());
    if (n <= 0 || out.getNumChannels() == 0)
        return;

    updateParameters();

    // The 0.9 input scaling goes into the detector signal; the caller's audio stays untouched.
    const Block& source = sideChain ? in2 : in1;
    const int k = juce::jmin ((int) source.getNumChannels(), 2);
    const bool readable = k > 0 && (int) source.getNumSamples() >= n;
    float* m = work.getChannelPointer (1);
    float* r = work.getChannelPointer (0);
    for (int i = 0; i < n; ++i)
    {
        if (! readable)
            m[i] = 0.0f;
        else if (k == 2)
            m[i] = (source.getSample (0, i) * 0.9f + source.getSample (1, i) * 0.9f) * 0.707f;
        else
            m[i] = source.getSample (0, i) * 0.9f;
    }

    auto detector = work.getSingleChannelBlock (1).getSubBlock (0, (size_t) n);
    highPass.processHighPass (detector);
    lowPass.processLowPass (detector);

    const int lineSize = delayLength + 1;
    for (int i = 0; i < n; ++i)
    {
        delayLine[delayWrite] = std::abs (m[i]);
        r[i] = delayLine[(delayWrite - delaySamples + lineSize) % lineSize];
        delayWrite = (delayWrite + 1) % lineSize;
    }

    float* out0 = out.getChannelPointer (0);
    const float atk = follower.attackCoefficient(), rel = follower.releaseCoefficient();
    for (int i = 0; i < n; ++i)
    {
        preState = r[i] * preSmoothing + (1.0f - preSmoothing) * preState;
        const float x = 2.25f * preState;
        envelope = x + (x > envelope ? atk : rel) * (envelope - x);
        out0[i] = envelope;
    }
    if (std::abs (envelope) <= 1.0e-8f)
        envelope = 0.0f;

    for (int i = 0; i < n; ++i)
    {
        out0[i] = out0[i] * smoothF + smoothState * smoothG;
        smoothState = out0[i];
    }

    auto used = out.getSubBlock (0, (size_t) n);
    used.multiplyBy (gainRamp);
    juce::FloatVectorOperations::clip (out0, out0, 0.0f, 0.99999f, n);
    used.multiplyBy (amountRamp);

    if (params->invert.load())
        used.negate().add (1.0f);

    float largest = used.findMinAndMax().getEnd();
    params->levelDisplay.store (largest + random.nextFloat() * 1.0e-6f);
}
