#include "Qv3BandEQ.h"

namespace
{
    using Maker = juce::dsp::IIR::ArrayCoefficients<float>;

    constexpr float shelfQ = 0.75f, peakQ = 0.36f;
    constexpr double glideSeconds = 0.0004, switchSeconds = (double) 0.05f;
    constexpr float lowTop = 500.0f, midTop = 5500.0f, highTop = 20000.0f;

    float centre (float fmin, float fmax) { return fmin * std::sqrt (fmax / fmin); }
}

Qv3BandEQ::BandState::BandState (float low, float high, std::array<float, 6> flat)
    : fmin (low), fmax (high), coefficients (new juce::dsp::IIR::Coefficients<float> (flat))
{
    gainRamp.reset (17);
    frequencyRamp.reset (17);
}

Qv3BandEQ::Qv3BandEQ (EqParams* p)
    : params (p),
      bands { BandState (25.0f, lowTop, Maker::makePeakFilter (44100.0, centre (25.0f, lowTop), 0.75f, 1.0f)),
              BandState (220.0f, midTop, Maker::makePeakFilter (44100.0, centre (220.0f, midTop), 0.8f, 1.0f)),
              BandState (1500.0f, 16000.0f, Maker::makeHighShelf (44100.0, centre (1500.0f, 16000.0f), shelfQ, 1.0f)) }
{
    spec = { 44100.0, 32, 2 };
    cascade.prepare ((int) spec.numChannels);
}

bool Qv3BandEQ::BandState::isIdentity() const noexcept
{
    // y = x * 1 + s1, and with b = a the states see x * b - x * a, exactly 0: from a zero state the
    // section returns its input to the bit.
    const auto* c = coefficients->getRawCoefficients();
    return coefficients->getFilterOrder() == 2 && c[0] == 1.0f && c[1] == c[3] && c[2] == c[4];
}

float Qv3BandEQ::frequencyFor (float x, float fmin, float fmax) noexcept
{
    const float lnMin = std::log (fmin);
    return juce::jmax (std::exp (lnMin + x * (std::log (fmax) - lnMin)), 20.0f);
}

float Qv3BandEQ::gainFactorFor (float x) noexcept
{
    const float dB = x * 32.0f - 16.0f;
    return dB <= -100.0f ? 0.0f : std::pow (10.0f, dB / 20.0f);
}

void Qv3BandEQ::makeCoefficients (Band b, float frequency, float gainFactor) noexcept
{
    const double rate = spec.sampleRate;
    auto& coefficients = *bands[(size_t) b].coefficients;
    switch (b)
    {
        case lowBand:  coefficients = Maker::makeLowShelf (rate, frequency, shelfQ, gainFactor); break;
        case midBand:  coefficients = Maker::makePeakFilter (rate, frequency, peakQ, gainFactor); break;
        case highBand:
        case numBands:
        default:       coefficients = Maker::makeHighShelf (rate, frequency, shelfQ, gainFactor); break;
    }
}

void Qv3BandEQ::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    QvProcBase::prepare (newSpec);
    // Every band stays below Nyquist: a peak or shelf above it diverges. The low and mid tops only move at
    // rates below 12.2 kHz; the high top has its own, closer rule.
    const float rate = (float) spec.sampleRate;
    bands[lowBand].fmax = juce::jmin (rate * 0.45f, lowTop);
    bands[midBand].fmax = juce::jmin (rate * 0.45f, midTop);
    bands[highBand].fmax = juce::jmin (rate * 0.499f, highTop);

    cascade.prepare ((int) spec.numChannels);
    for (size_t b = 0; b < numBands; ++b)
    {
        auto& band = bands[b];
        band.gainRamp.reset (spec.sampleRate, glideSeconds);
        band.frequencyRamp.reset (spec.sampleRate, glideSeconds);

        // The settled coefficients were made for the previous rate.
        makeCoefficients ((Band) b, frequencyFor (band.frequencyRamp.getCurrentValue(), band.fmin, band.fmax),
                          gainFactorFor (band.gainRamp.getCurrentValue()));
    }

    onOffRamp.reset (spec.sampleRate, switchSeconds);
    reset();
}

void Qv3BandEQ::reset()
{
    cascade.reset();
}

Qv3BandEQ::Targets Qv3BandEQ::targetsFromParameters() const noexcept
{
    Targets targets;
    targets.bands[lowBand] = { params->lowGain.load(), params->lowFreq.load() };
    targets.bands[midBand] = { params->midGain.load(), params->midFreq.load() };
    targets.bands[highBand] = { params->highGain.load(), params->highFreq.load() };
    return targets;
}

void Qv3BandEQ::updateBands() noexcept
{
    const auto targets = targetsFromParameters();
    for (size_t b = 0; b < numBands; ++b)
    {
        auto& band = bands[b];
        band.gainRamp.setTargetValue (targets.bands[b].gain);
        band.frequencyRamp.setTargetValue (targets.bands[b].frequency);

        // One step per block, whatever the block size.
        if (band.gainRamp.isSmoothing() || band.frequencyRamp.isSmoothing())
        {
            const float f = frequencyFor (band.frequencyRamp.getNextValue(), band.fmin, band.fmax);
            const float g = gainFactorFor (band.gainRamp.getNextValue());
            makeCoefficients ((Band) b, f, g);
        }
    }

    const bool on = params->isOn();
    onOffRamp.setTargetValue (on ? 1.0f : 0.0f);
    if (! onOffRamp.isSmoothing())
    {
        if (wasOn && ! on)
        {
            reset();
            wasOn = false;
        }
        for (auto& band : bands)
            band.bypass = ! on;
    }

    if (on)
        wasOn = true;
}

void Qv3BandEQ::startAfresh() noexcept
{
    // Every glide at the parameters' values; the block's own update then finds nothing gliding.
    reset();
    const auto targets = targetsFromParameters();
    for (size_t b = 0; b < numBands; ++b)
    {
        auto& band = bands[b];
        const auto [gain, frequency] = targets.bands[b];
        band.gainRamp.setCurrentAndTargetValue (gain);
        band.frequencyRamp.setCurrentAndTargetValue (frequency);
        makeCoefficients ((Band) b, frequencyFor (frequency, band.fmin, band.fmax), gainFactorFor (gain));
    }
    onOffRamp.setCurrentAndTargetValue (params->isOn() ? 1.0f : 0.0f);
}

void Qv3BandEQ::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    updateBands();

    auto block = context.getOutputBlock();
    if (onOffRamp.isSmoothing())
    {
        for (size_t i = 0; i < block.getNumSamples(); ++i)
        {
            const float g = onOffRamp.getNextValue();
            for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
                block.getChannelPointer (ch)[i] *= g;
        }
    }

    if (context.isBypassed)
        return;

    // The bands in order, in one pass per channel. A band that is exactly flat, settled and silent
    // would return its input unchanged, so it is left out. The filters exist for the prepared channels only.
    const float* coefficients[numBands];
    int running[numBands];
    int numRunning = 0;
    for (int b = 0; b < numBands; ++b)
    {
        const auto& band = bands[(size_t) b];
        if (band.bypass)
            continue;
        if (fastPaths && ! band.gainRamp.isSmoothing() && ! band.frequencyRamp.isSmoothing() && band.isIdentity()
              && cascade.isSectionSilent (b))
            continue;
        coefficients[numRunning] = band.coefficients->getRawCoefficients();
        running[numRunning++] = b;
    }

    if (fastPaths)
    {
        cascade.process (block, coefficients, running, numRunning);
        return;
    }

    // Band by band over the whole block, as separate filters would run.
    for (int k = 0; k < numRunning; ++k)
        cascade.process (block, coefficients + k, running + k, 1);
}
