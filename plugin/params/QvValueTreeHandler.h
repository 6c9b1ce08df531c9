#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The processor's parameter store: the parameter state with its undo manager, the ordered IDs of
    the host parameters and the user-interface trees. */
class QvValueTreeHandler
{
public:
    explicit QvValueTreeHandler (juce::AudioProcessor& processor);
    virtual ~QvValueTreeHandler() = default;
    QvValueTreeHandler (const QvValueTreeHandler&) = delete;
    QvValueTreeHandler& operator= (const QvValueTreeHandler&) = delete;

    virtual juce::AudioProcessorValueTreeState& getValueTreeState() = 0;

    juce::UndoManager& getUndoManager() noexcept { return undoManager; }
    const juce::StringArray& getParameterIds() const noexcept { return parameterIds; }
    juce::ValueTree& getUiState() noexcept { return uiState; }
    juce::ValueTree& getWaveShaperShape() noexcept { return wsShape; }
    void setParameterByIndex (float, int) {}
    float getParameterByIndex (int) const { return 0.0f; }
    bool isMasterLocked() const { return (int) uiState.getProperty ("masterlock") == 1; }
    void beginNewTransaction() { undoManager.beginNewTransaction(); }

protected:
    juce::UndoManager undoManager;
    juce::AudioProcessorValueTreeState parameterState;
    bool parametersCreated = false;
    juce::StringArray parameterIds;
    juce::ValueTree uiState, wsShape;
    juce::CriticalSection initialiseLock;
};

namespace StateIds
{
    inline const juce::Identifier uiState { "uistate" };
    inline const juce::Identifier wsShape { "wsshape" };
    inline const juce::Identifier procOrder { "procorder" };
    inline const juce::Identifier masterLock { "masterlock" };
    inline const juce::Identifier rndOptFxType { "rndopt_fxtyp" };
    inline const juce::Identifier rndOptMod { "rndopt_mod" };
}
