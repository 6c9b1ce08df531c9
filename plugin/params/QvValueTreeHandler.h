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

protected:
    juce::UndoManager undoManager;
    juce::AudioProcessorValueTreeState parameterState;
    bool parametersCreated = false;
    juce::StringArray parameterIds;
    juce::ValueTree uiState, wsShape;
    juce::CriticalSection initialiseLock;
};
