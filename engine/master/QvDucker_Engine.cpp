#include "QvDucker_Engine.h"
#include <sleef.h>

namespace
{
    /** The detector's per-sample logarithm and exponential, four samples per call of the vector-math
        library (its 1-ulp functions, chosen for the processor at run time). Each lane is computed on its
        own, so one sample given alone (in every lane) gets exactly the value it gets among three others. */
    struct DetectorMath
    {
        DetectorMath (float sensitivityGain, float slope) noexcept
            : sensitivity (_mm_set1_ps (sensitivityGain)),
              thresholdGain (_mm_set1_ps (std::pow (10.0f, QvDucker_Engine::thresholdDb / 20.0f))),
              ratio (_mm_set1_ps (slope - 1.0f)),
              lnGainPerDb (_mm_set1_ps ((slope - 1.0f) * std::log (10.0f) / 20.0f))
        {
        }

        /** dB of the keys above the threshold, 0 at or below it (where the level needs no logarithm). */
        __m128 overshoot (__m128 key) const noexcept
        {
            // An infinite key counts as the largest finite one, so the envelope stays finite and releases;
            // a key that is not a number stays one (this operand order) and fails the threshold test.
            const __m128 x = _mm_min_ps (largest, _mm_mul_ps (key, sensitivity));
            const __m128 level = _mm_sub_ps (_mm_mul_ps (twenty, Sleef_log10f4_u10 (x)), threshold);
            return _mm_and_ps (_mm_cmpgt_ps (x, thresholdGain), _mm_max_ps (zero, level));
        }

        /** 10^(reduction / 20) of the envelopes: 1 without an envelope, 0 from -100 dB of reduction down. */
        __m128 gain (__m128 envelope) const noexcept
        {
            const __m128 g = Sleef_expf4_u10 (_mm_mul_ps (lnGainPerDb, envelope));
            const __m128 audible = _mm_andnot_ps (_mm_cmple_ps (_mm_mul_ps (ratio, envelope), floorDb), g);
            const __m128 none = _mm_cmpeq_ps (envelope, zero);
            return _mm_or_ps (_mm_and_ps (none, one), _mm_andnot_ps (none, audible));
        }

        const __m128 sensitivity, thresholdGain, ratio, lnGainPerDb;
        const __m128 largest = _mm_set1_ps (std::numeric_limits<float>::max());
        const __m128 twenty = _mm_set1_ps (20.0f), threshold = _mm_set1_ps (QvDucker_Engine::thresholdDb);
        const __m128 floorDb = _mm_set1_ps (-100.0f), zero = _mm_setzero_ps(), one = _mm_set1_ps (1.0f);
    };

    /** data[i] = f (data[i]) for n samples: four at a time (reading and writing up to three samples past
        n, which the buffer must hold), or one at a time in every lane. */
    template <typename Function>
    void mapInPlace (float* data, size_t n, bool fourAtATime, Function&& f) noexcept
    {
        if (fourAtATime)
        {
            for (size_t i = 0; i < n; i += 4)
                _mm_storeu_ps (data + i, f (_mm_loadu_ps (data + i)));
        }
        else
        {
            for (size_t i = 0; i < n; ++i)
                data[i] = _mm_cvtss_f32 (f (_mm_set1_ps (data[i])));
        }
    }
}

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

    // Channel 0: the key, then its overshoot in dB; channel 1: the envelope, then the gain. Each rounded
    // up to whole groups of four samples for the vector passes.
    keyBuffer = juce::dsp::AudioBlock<float> (keyStorage, 2, (newSpec.maximumBlockSize + 3) & ~3u);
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
    const DetectorMath math (sensitivityGain, slope);

    // Three passes: the overshoot (independent samples, four per logarithm), the envelope (the one serial
    // step) and the gain (four per exponential).
    mapInPlace (key, n, fastPaths, [&math] (__m128 k) { return math.overshoot (k); });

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

    mapInPlace (gain, n, fastPaths, [&math] (__m128 e) { return math.gain (e); });

    juce::FloatVectorOperations::multiply (left, gain, (int) n);
    juce::FloatVectorOperations::multiply (right, gain, (int) n);
}
