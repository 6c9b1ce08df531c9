#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include "ParamDefTable.h"
#include <unordered_map>

/** The processor's parameter store: the parameter state with its undo manager, the ordered IDs of
    the host parameters and the user-interface trees. Message thread unless a method says otherwise. */
class QvValueTreeHandler
{
public:
    explicit QvValueTreeHandler (juce::AudioProcessor& processor);
    virtual ~QvValueTreeHandler() = default;
    QvValueTreeHandler (const QvValueTreeHandler&) = delete;
    QvValueTreeHandler& operator= (const QvValueTreeHandler&) = delete;

    virtual juce::AudioProcessorValueTreeState& getValueTreeState() = 0;

    juce::UndoManager& getUndoManager() noexcept                 { return undoManager; }
    const juce::StringArray& getParameterIds() const noexcept    { return parameterIds; }
    const ParamDefTable& getParamDefTable() const noexcept       { return defTable; }
    juce::ValueTree& getUiState() noexcept                       { return uiState; }
    juce::ValueTree& getWaveShaperShape() noexcept               { return wsShape; }

    /** Sets parameter index (0..121) to a raw value, clamped to its range and snapped to its step,
        and notifies the host and the listeners. */
    void setParameterByIndex (float value, int index);

    /** The index of the parameter with this ID, or -1. Any thread; allocates nothing. */
    int indexOfParameter (const juce::String& id) const noexcept;

    /** The current raw value of parameter index (0..121). */
    float getParameterByIndex (int index) const;
    /** Asks the processor to fetch parameter index's value into its cache, so that a run of reads of
        values scattered over the heap waits for their fetches together. Any thread. */
    void prefetchParameter (int index) const noexcept { __builtin_prefetch (rawValues[(size_t) index]); }

    /** The raw value parameter index holds once setParameterByIndex (value, index) has set it. Any thread. */
    float heldValue (int index, float value) const;
    bool holdsValue (int index, float value) const { return getParameterByIndex (index) == heldValue (index, value); }

    /** Resets parameters to their defaults in index order: 0..83 while the master lock is on, else all. */
    void initialiseAllParameters();

    bool isMasterLocked() const;

    /** The "uistate" option for modulation slots (mod = true) or for effect types (mod = false). */
    bool isRandomiseOptionOn (bool mod) const;

    void undo();
    void redo();
    void beginNewTransaction();

protected:
    /** Records parameter index once it exists; called in index order by the creation. */
    void registerParameter (juce::RangedAudioParameter& parameter);

    juce::UndoManager undoManager;
    juce::AudioProcessorValueTreeState parameterState;
    ParamDefTable defTable;
    bool parametersCreated = false;
    juce::StringArray parameterIds;
    std::vector<juce::RangedAudioParameter*> parameters;   // by index, resolved once
    std::vector<std::atomic<float>*> rawValues;
    std::unordered_map<juce::String, int> indexById;   // filled as the parameters are registered
    juce::ValueTree uiState, wsShape;
    juce::CriticalSection initialiseLock;
};

/** The property and type names of the state trees. */
namespace StateIds
{
    inline const juce::Identifier root { "QVTESSEL" };
    inline const juce::Identifier uiState { "uistate" };
    inline const juce::Identifier wsShape { "wsshape" };
    inline const juce::Identifier point { "point1" };
    inline const juce::Identifier presetName { "presetName" };
    inline const juce::Identifier procOrder { "procorder" };
    inline const juce::Identifier masterLock { "masterlock" };
    inline const juce::Identifier rndOptFxType { "rndopt_fxtyp" };
    inline const juce::Identifier rndOptMod { "rndopt_mod" };
    inline const juce::Identifier xFactor { "xfactor" };
    inline const juce::Identifier yFactor { "yfactor" };
    inline const juce::Identifier breakFlag { "breakflag" };
}
