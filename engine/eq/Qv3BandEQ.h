#pragma once

#include "../core/QvProcBase.h"
#include "EqParams.h"
#include "BiquadCascade.h"

/** Three-band equaliser on the wet signal: low shelf, peak and high shelf. Each band's frequency and gain
    glide one step per block; coefficients are remade in place (nothing allocated) only while a glide
    moves. The on/off switch fades through a 50 ms gain ramp. */
class Qv3BandEQ : public QvProcBase
{
public:
    enum Band { lowBand, midBand, highBand, numBands };

    explicit Qv3BandEQ (EqParams* p);

    /** Host thread. Prepares the filters (allocates), snaps the ramps, remakes the coefficients for the
        new rate and clears the filter state. */
    void prepare (const juce::dsp::ProcessSpec& newSpec) override;

    /** Audio thread, in place. */
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;

    /** Clears the filters' state. */
    void reset() override;
    /** Audio thread: the filters cleared, every band and the switch at the parameters' values at once. */
    void startAfresh() noexcept override;

    /** Audio thread, once per block before filtering: glides the bands and follows the switch. */
    void updateBands() noexcept;

    void setModSignals (juce::dsp::AudioBlock<float> block) { modSignals = block; }

    /** Normalised frequency to Hz over [fmin, fmax], logarithmic, never below 20 Hz. */
    static float frequencyFor (float x, float fmin, float fmax) noexcept;
    /** Normalised gain to a linear factor: -16 dB at 0, 0 dB at 0.5, +16 dB at 1. */
    static float gainFactorFor (float x) noexcept;

    const juce::dsp::IIR::Coefficients<float>& getCoefficients (Band b) const noexcept { return *bands[(size_t) b].coefficients; }
    float getMinFrequency (Band b) const noexcept   { return bands[(size_t) b].fmin; }
    float getMaxFrequency (Band b) const noexcept   { return bands[(size_t) b].fmax; }

private:
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    struct BandState
    {
        BandState (float low, float high, std::array<float, 6> flat);

        /** The section's coefficients pass every sample through unchanged. */
        bool isIdentity() const noexcept;

        float fmin, fmax;
        bool bypass = false;
        juce::dsp::IIR::Coefficients<float>::Ptr coefficients;
        Ramp gainRamp { 0.5f }, frequencyRamp { 0.5f };
    };

    void makeCoefficients (Band b, float frequency, float gainFactor) noexcept;

    /** Each band's gain and frequency as the parameters hold them (normalised). */
    struct Targets
    {
        struct Values { float gain, frequency; };
        std::array<Values, numBands> bands;
    };
    Targets targetsFromParameters() const noexcept;

    EqParams* params;
    bool wasOn = false;
    std::array<BandState, numBands> bands;
    BiquadCascade cascade;   // the three bands' filter states, run in one pass
    Ramp onOffRamp { 1.0f };
    juce::dsp::AudioBlock<float> modSignals;

    JUCE_DECLARE_NON_COPYABLE (Qv3BandEQ)
};
