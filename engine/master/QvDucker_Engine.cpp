#include "QvDucker_Engine.h"

QvDucker_Engine::QvDucker_Engine (DuckerParams* p)
    : params (p),
      // 1 - ln(92.08) / ln(101): about 98 % of every dB above the threshold is taken off.
      slope (1.0f - std::log (92.08f) / std::log (101.0f))
{
}

float QvDucker_Engine::fastKnobCurve (float v) noexcept
{
    constexpr float ln20 = 2.9957322735539909f;
    return (juce::dsp::FastMathApproximations::exp (ln20 * v) - 1.0f) / 19.0f;
}

float QvDucker_Engine::knobCurve (float v) noexcept
{
    return (std::pow (20.0f, v) - 1.0f) / 19.0f;
}

float QvDucker_Engine::Detector::coefficientFor (float ms) const noexcept
{
    return std::exp (std::log (0.01f) / (ms * sampleRate * 0.001f));
}

void QvDucker_Engine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    QvProcBase::prepare (newSpec);
    detector.sampleRate = (float) newSpec.sampleRate;
    detector.attackCoefficient = detector.coefficientFor (detector.attackMs);
    detector.releaseCoefficient = detector.coefficientFor (detector.releaseMs);

    // Channel 0: the key, then its overshoot in dB; channel 1: the envelope, then the gain.
    keyBuffer = juce::dsp::AudioBlock<float> (keyStorage, 2, newSpec.maximumBlockSize);
    keyBuffer.clear();
}

void QvDucker_Engine::updateParameters() noexcept
{
    sensitivityGain = fastKnobCurve (params->sensitivity.load()) * 1.95f;

    if (const float a = params->attack.load(); a != lastAttack)
    {
        lastAttack = a;
        detector.attackMs = knobCurve (a) * 497.0f + 3.0f;
        detector.attackCoefficient = detector.coefficientFor (detector.attackMs);
    }

    if (const float r = params->release.load(); r != lastRelease)
    {
        lastRelease = r;
        detector.releaseMs = knobCurve (r) * 1970.0f + 30.0f;
        detector.releaseCoefficient = detector.coefficientFor (detector.releaseMs);
    }
}

void QvDucker_Engine::processDucking (juce::dsp::AudioBlock<float>& wet, const juce::dsp::AudioBlock<float>& dry,
                                     const juce::dsp::AudioBlock<float>& sideChain) noexcept
{
    if (! params->on.load())
        return;

    // A side chain switched on while the host leaves its bus off falls back to the dry key.
    const auto& source = params->sideChain.load() && sideChain.getNumChannels() > 0 ? sideChain : dry;
    if (source.getNumChannels() == 0)
        return;

    updateParameters();

    if (wet.getNumChannels() < 2)
        return;

    const size_t n = juce::jmin (wet.getNumSamples(), source.getNumSamples());
    const size_t chunk = keyBuffer.getNumSamples();
    for (size_t start = 0; start < n && chunk > 0; start += chunk)
        duck (wet, source, start, juce::jmin (chunk, n - start));
}

void QvDucker_Engine::duck (juce::dsp::AudioBlock<float>& wet, const juce::dsp::AudioBlock<float>& source,
                            size_t start, size_t n) noexcept
{
    auto* key = keyBuffer.getChannelPointer (0);
    const auto* s0 = source.getChannelPointer (0) + start;
    juce::FloatVectorOperations::abs (key, s0, (int) n);

    // A stereo key follows the louder channel sample by sample.
    if (source.getNumChannels() == 2)
    {
        const auto* s1 = source.getChannelPointer (1) + start;
        for (size_t i = 0; i < n; ++i)
            key[i] = juce::jmax (key[i], std::abs (s1[i]));
    }

    auto* left = wet.getChannelPointer (0) + start;
    auto* right = wet.getChannelPointer (1) + start;
    auto* gain = keyBuffer.getChannelPointer (1);
    const float ratio = slope - 1.0f;
    const float lnGainPerDb = ratio * std::log (10.0f) / 20.0f;
    const float thresholdGain = std::pow (10.0f, thresholdDb / 20.0f);

    // Three passes, each the per-sample arithmetic of the detector: the overshoot (independent samples, so
    // the logarithms overlap), the envelope (the one serial step) and the gain.
    for (size_t i = 0; i < n; ++i)
    {
        // An infinite key counts as the largest finite one, so the envelope stays finite and releases.
        const float x = juce::jmin (key[i] * sensitivityGain, std::numeric_limits<float>::max());
        // Below the threshold the level (floored at -100 dB) gives no overshoot: skip the logarithm.
        key[i] = x > thresholdGain ? juce::jmax (0.0f, 20.0f * std::log10 (x) - thresholdDb) : 0.0f;
    }

    float envelope = detector.envelope;
    for (size_t i = 0; i < n; ++i)
    {
        const float over = key[i];
        const float coefficient = over > envelope ? detector.attackCoefficient : detector.releaseCoefficient;

        envelope = over + coefficient * (envelope - over);
        if (std::abs (envelope) < 1.0e-8f)
            envelope = 0.0f;
        gain[i] = envelope;
    }
    detector.envelope = envelope;

    // The exponential only where the envelope moved: an unchanged envelope gives the gain it gave before.
    float lastEnvelope = 0.0f, lastGain = 1.0f;
    for (size_t i = 0; i < n; ++i)
    {
        const float e = gain[i];
        if (e != lastEnvelope || ! fastPaths)
        {
            lastEnvelope = e;
            const float reduction = ratio * e;
            lastGain = e == 0.0f ? 1.0f : (reduction <= -100.0f ? 0.0f : std::exp (lnGainPerDb * e));
        }
        gain[i] = lastGain;
    }

    juce::FloatVectorOperations::multiply (left, gain, (int) n);
    juce::FloatVectorOperations::multiply (right, gain, (int) n);
}
