#pragma once

#include "../core/QvProcBase.h"
#include "../params/FastPowerTable.h"
#include "CyclicLookupTable.h"
#include "OnePoleFilter.h"
#include "WaveShaperParams.h"

/** The wave shaper: input gain, 2x oversampling, a 17 kHz one-pole low-pass, the shaper, down-sampling,
    a 30 Hz one-pole high-pass, then dry/wet mix and output gain. Switching on or off crossfades against the
    unprocessed input over 0.3 s; fully off, the input passes untouched. Not in the main chain yet.

    Mode 0 drives the signal into a soft clipper: gain 10^(2 c), c = curve^2 x 0.97 (ramped over 1 ms,
    stepped once per block), clip to -1..1, then 1.5x - 0.5x^3. Other modes read the cyclic shape table at
    (x + 1) / 2, the table scaled to its number of points and interpolated linearly.

    Choices made here:
    - the first shaper stage passes the signal unchanged; the second is the soft clipper above;
    - the drive's power table uses exponent 2;
    - the dry and crossfade copies hold one maximum block (multiple 1); longer blocks run in pieces;
    - ramps start at bypass 1, processed 0, input/output/wet 1, dry 0, drive 0, so a prepared engine that
      is on fades in from the unprocessed input;
    - an empty shape table leaves the signal as the filters left it;
    - the crossfade copy is taken before the input gain, so the level does not jump when a fade ends;
    - the low-pass cutoff is held below the base rate's Nyquist frequency (17 kHz would be unstable at
      32 kHz and below);
    - the effective curve goes to the block through an atomic (WaveShaperParams::publishCurveDisplay shows it).

    prepare() allocates; process() and the setters never do. */
class QvWaveShaperEngine : public QvProcBase
{
public:
    explicit QvWaveShaperEngine (WaveShaperParams& params);
    ~QvWaveShaperEngine() override;

    /** Host thread, never during process(): builds the oversampler and sizes the copies. */
    void prepare (const juce::dsp::ProcessSpec& newSpec) override;
    void reset() override {}

    /** Audio thread, in place. Channels beyond the prepared count pass unchanged. */
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;

    /** Audio thread: takes a new shape and sets every ramp's target from the block. */
    void updateParameters (int numSamples) noexcept;

    /** The shaping variants, applied to the oversampled block. */
    void applyTable (juce::dsp::AudioBlock<float>& block, size_t numChannels, size_t numSamples) noexcept;
    void applyCurveStage (juce::dsp::AudioBlock<float>& block, size_t numChannels, size_t numSamples) noexcept;

    /** The modulation signals the slots read (the main engine's eight channels). */
    void setModulationSignals (juce::dsp::AudioBlock<float> signals) noexcept { modSignals = signals; }

    /** Sum over both slots of (largest value of the source's channel over numSamples) x depth, for slots
        with a source >= 1 and a non-zero depth; clamped to +-0.999999. */
    static float readModulationAmount (const juce::dsp::AudioBlock<float>& signals, int source1, int source2,
                                       float depth1, float depth2, int numSamples) noexcept;

    float getEffectiveCurve() const noexcept { return effectiveCurve; }

private:
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    void processPiece (juce::dsp::AudioBlock<float> block) noexcept;
    float readSlots (const ModTarget& target, int numSamples) const noexcept;

    WaveShaperParams& params;

    int copyMultiple = 1;
    int displayCountdown = 0, displayReload = 0;
    float effectiveCurve = 0.0f;

    Ramp bypassGain { 1.0f }, processedGain { 0.0f }, inputGain { 1.0f }, outputGain { 1.0f },
         dryGain { 0.0f }, wetGain { 1.0f }, drive { 0.0f };

    juce::HeapBlock<char> dryStorage, bypassStorage;
    juce::dsp::AudioBlock<float> dryCopy, bypassCopy;

    CyclicLookupTable table;
    OnePoleFilter highPass, lowPass;
    FastPowerTable power;

    bool on = true;
    int mode = 0;
    juce::dsp::AudioBlock<float> modSignals;

    std::unique_ptr<juce::dsp::Oversampling<float>> oversampler;
    juce::dsp::WaveShaper<float, float (*) (float)> firstShaper, secondShaper;

    JUCE_DECLARE_NON_COPYABLE (QvWaveShaperEngine)
};
