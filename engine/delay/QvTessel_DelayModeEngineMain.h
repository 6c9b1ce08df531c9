#pragma once

#include "../core/QvProcBase.h"
#include "../params/DelayModeParams.h"
#include "QvTessel_SimpleDelayEngine.h"

/** The delay-mode stage of the chain: forwards prepare, process and reset to the current delay engine,
    which is always the simple delay in this edition ("delaymode" is not read on the audio side). */
class QvTessel_DelayModeEngineMain : public QvProcBase
{
public:
    explicit QvTessel_DelayModeEngineMain (DelayModeParams* params)
        : engine (std::make_unique<QvTessel_SimpleDelayEngine> (params)) {}

    /** Host thread: allocates through the engine. */
    void prepare (const juce::dsp::ProcessSpec& s) override
    {
        QvProcBase::prepare (s);
        engine->prepare (s);
        engine->setModSignals (modSignals);
    }

    void process (const juce::dsp::ProcessContextReplacing<float>& context) override { engine->process (context); }

    /** Clears the delay lines (host playback start). Audio thread. */
    void reset() override { engine->reset(); }
    /** Audio thread: the delay starts afresh with the parameters as they are. */
    void startAfresh() noexcept override { engine->startAfresh(); }

    void setModSignals (juce::dsp::AudioBlock<float> block) { modSignals = block; engine->setModSignals (block); }

    /** Audio thread: the host tempo for the synchronised times. */
    void setBpm (float bpm) noexcept { engine->setTempo (bpm); }

    QvTessel_SimpleDelayEngine& getEngine() noexcept { return *engine; }

    void setFastPathsEnabled (bool on) noexcept { QvProcBase::setFastPathsEnabled (on); engine->setFastPathsEnabled (on); }

private:
    std::unique_ptr<QvTessel_SimpleDelayEngine> engine;
    juce::dsp::AudioBlock<float> modSignals;
};
