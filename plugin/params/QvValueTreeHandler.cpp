#include "QvValueTreeHandler.h"

QvValueTreeHandler::QvValueTreeHandler (juce::AudioProcessor& processor)
    : parameterState (processor, &undoManager)
{
    defTable.build();
}

void QvValueTreeHandler::registerParameter (juce::RangedAudioParameter& parameter)
{
    indexById.emplace (parameter.paramID, parameterIds.size());
    parameterIds.add (parameter.paramID);
    parameters.push_back (&parameter);
    rawValues.push_back (parameterState.getRawParameterValue (parameter.paramID));
}

void QvValueTreeHandler::setParameterByIndex (float value, int index)
{
    jassert (juce::isPositiveAndBelow (index, (int) parameters.size()));
    auto& parameter = *parameters[(size_t) index];
    // convertTo0to1 snaps to the step and clamps to the range; no change gesture, as for a preset load.
    parameter.setValueNotifyingHost (parameter.convertTo0to1 (value));
}

int QvValueTreeHandler::indexOfParameter (const juce::String& id) const noexcept
{
    const auto found = indexById.find (id);
    return found != indexById.end() ? found->second : -1;
}

float QvValueTreeHandler::getParameterByIndex (int index) const
{
    jassert (juce::isPositiveAndBelow (index, (int) rawValues.size()));
    return rawValues[(size_t) index]->load();
}

float QvValueTreeHandler::heldValue (int index, float value) const
{
    jassert (juce::isPositiveAndBelow (index, (int) parameters.size()));
    const auto& parameter = *parameters[(size_t) index];
    // As the parameter takes it: snapped into its range; the value-tree state reads it back from 0..1.
    const float taken = parameter.convertFrom0to1 (parameter.convertTo0to1 (value));
    return parameter.convertFrom0to1 (parameter.convertTo0to1 (taken));
}

void QvValueTreeHandler::initialiseAllParameters()
{
    const juce::ScopedLock sl (initialiseLock);
    const int end = isMasterLocked() ? (int) ParamIndex::duckerFirst : (int) parameters.size();
    for (int i = 0; i < end; ++i)
        setParameterByIndex (defTable.getDefault (i), i);
}

bool QvValueTreeHandler::isMasterLocked() const
{
    return (int) uiState.getProperty (StateIds::masterLock, 0) == 1;
}

bool QvValueTreeHandler::isRandomiseOptionOn (bool mod) const
{
    return (int) uiState.getProperty (mod ? StateIds::rndOptMod : StateIds::rndOptFxType, 0) == 1;
}

void QvValueTreeHandler::undo()
{
    if (undoManager.canUndo())
        undoManager.undo();
}

void QvValueTreeHandler::redo()
{
    if (undoManager.canRedo())
        undoManager.redo();
}

void QvValueTreeHandler::beginNewTransaction()
{
    undoManager.beginNewTransaction();
}
