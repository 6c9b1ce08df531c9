// The processor's state road: writing the state element, the host block, the pending-state
// hand-over and its fade, and applying an element on the message thread.
#include "../PluginProcessor.h"
#include "HostStateBlock.h"
#include <cfloat>
#include <cmath>

namespace
{
    namespace Attr
    {
        const juce::Identifier version ("pluginVersion");
        const juce::Identifier presetName ("presetName");
        const juce::Identifier presetPath ("lastPresetFolder");
    }

    constexpr int numPteUnits = 4;
    constexpr int firstMasterParameter = 84; // ducker, master section and randomiser ranges follow

    juce::String tableAttribute (int unit) { return "ptetblstr" + juce::String (unit + 1); }
    juce::String tableChild (int unit) { return "pte" + juce::String (unit + 1); }

    // A value that is missing or not a finite number reads as 0.0; a finite one beyond float's
    // range is kept finite for the parameter's own clamp.
    float readParameterValue (const juce::XmlElement& element, const juce::String& id)
    {
        const double value = element.getDoubleAttribute (id, 0.0);
        if (! std::isfinite (value))
            return 0.0f;
        return (float) juce::jlimit (-(double) FLT_MAX, (double) FLT_MAX, value);
    }

    // The framework's tag lookups ignore case; a state's tags must match exactly.
    const juce::XmlElement* childTagged (const juce::XmlElement& element, const juce::String& tag)
    {
        for (auto* child : element.getChildIterator())
            if (child->getTagName() == tag)
                return child;
        return nullptr;
    }

    int readOption (const juce::XmlElement& element, const juce::Identifier& name)
    {
        if (! std::isfinite (element.getDoubleAttribute (name, 0.0)))
            return 0;
        return element.getIntAttribute (name, 0);
    }
}

void QvtesselAudioProcessor::writeStateAttributes (juce::XmlElement& element)
{
    const juce::ScopedLock sl (stateLock);
    // The "uistate" tree changes on the message thread; a host thread reads only its locked copy.
    const auto ui = uiStateMirror->get();

    element.setAttribute (Attr::version, juce::String (JucePlugin_VersionString).getDoubleValue());
    element.setAttribute (Attr::presetName, presetName.toString());
    element.setAttribute (Attr::presetPath, getCurrentPresetPath());
    element.setAttribute (StateIds::procOrder, ui.procOrder);
    element.setAttribute (StateIds::masterLock, ui.masterLock);
    element.setAttribute (StateIds::rndOptFxType, ui.rndOptFxType);
    element.setAttribute (StateIds::rndOptMod, ui.rndOptMod);

    const auto& ids = getParameterIds();
    for (int i = 0; i < ids.size(); ++i)
        element.setAttribute (ids[i], (double) getParameterByIndex (i));

    for (int unit = 0; unit < numPteUnits; ++unit)
        element.setAttribute (tableAttribute (unit), pteParams[(size_t) unit].getTableText());

    if (getWaveShaperShape().isValid())
        element.addChildElement (getWaveShaperShape().createXml().release());

    for (auto& block : pteParams)
        if (block.tree.isValid())
            element.addChildElement (block.tree.createXml().release());
}

juce::XmlElement QvtesselAudioProcessor::createStateXml()
{
    juce::XmlElement element (stateTag);
    writeStateAttributes (element);
    return element;
}

juce::String QvtesselAudioProcessor::createStateText()
{
    return HostStateBlock::toText (createStateXml());
}

void QvtesselAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    HostStateBlock::write (createStateXml(), destData);
}

void QvtesselAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    setPendingState (HostStateBlock::read (data, sizeInBytes));
    juce::MultiTimer::startTimer (hostRestoreWindowTimer, 200);
}

void QvtesselAudioProcessor::setPendingState (std::unique_ptr<juce::XmlElement> element)
{
    if (element == nullptr)
        return;

    {
        // Under the lock, so a fade-in of an earlier state either runs entirely before this or sees
        // this element waiting and leaves the output faded out.
        const juce::SpinLock::ScopedLockType sl (pendingStateLock);
        std::swap (pendingState, element);
        statePending.store (true);
        postOutputFadeTarget (0.0f);
    }
    element.reset(); // an element not yet applied, freed outside the lock

    // The newer state takes over the sequence: no fade-in until it has been applied.
    juce::MultiTimer::stopTimer (fadeInTimer);
    juce::MultiTimer::startTimer (applyStateTimer, 30);
}

void QvtesselAudioProcessor::applyPendingState()
{
    std::unique_ptr<juce::XmlElement> next;
    {
        const juce::SpinLock::ScopedLockType sl (pendingStateLock);
        next = std::move (pendingState);
    }

    // Nothing new when an earlier run of this job took the element already.
    if (next == nullptr)
        return;

    appliedState = std::move (next);
    applyStateXml (appliedState.get());
}

void QvtesselAudioProcessor::applyStateXml (const juce::XmlElement* element)
{
    if (element != nullptr && element->getTagName() == stateTag)
    {
        const juce::ScopedLock sl (stateLock);
        stateLoadingValue = 1;
        stateLoading = true;

        presetName = element->getStringAttribute (Attr::presetName);

        auto& ui = getUiState();
        const auto order = element->getStringAttribute (StateIds::procOrder, ProcessOrderState::defaultText);
        beginNewTransaction();
        ui.setProperty (StateIds::procOrder, order, &getUndoManager());
        processOrder.setFromToolbarText (order);

        if (hostRestore)
            for (const auto& option : { StateIds::masterLock, StateIds::rndOptFxType, StateIds::rndOptMod })
                ui.setProperty (option, readOption (*element, option), nullptr);

        const bool keepMaster = ! hostRestore && isMasterLocked();
        const auto& ids = getParameterIds();
        for (int i = 0; i < ids.size(); ++i)
            if (! (keepMaster && i >= firstMasterParameter))
                setParameterByIndex (readParameterValue (*element, ids[i]), i);

        if (auto* shape = childTagged (*element, StateIds::wsShape.toString()))
            getWaveShaperShape() = juce::ValueTree::fromXml (*shape);

        for (int unit = 0; unit < numPteUnits; ++unit)
        {
            auto& block = pteParams[(size_t) unit];
            if (auto* tree = childTagged (*element, tableChild (unit)))
                block.tree = juce::ValueTree::fromXml (*tree);

            // Text that does not decode to a whole table is ignored; the unit keeps its table.
            const auto text = element->getStringAttribute (tableAttribute (unit));
            if (text.isNotEmpty())
                block.setTableText (text);
        }
    }

    hostRestore = false;
    stateLoading = false;
    juce::MultiTimer::startTimer (stateLoadedTimer, 100);
}

void QvtesselAudioProcessor::fadeInAfterState()
{
    const juce::SpinLock::ScopedLockType sl (pendingStateLock);
    if (pendingState != nullptr)
        return;   // a newer state arrived: its own application ends in its own fade-in

    postOutputFadeTarget (1.0f);
    delayParams.bufferClearRequest.store (true);
    mainEngine->requestFxUnitReset();
    statePending.store (false);
}

void QvtesselAudioProcessor::finishStateLoading()
{
    stateLoadingValue = 0;
    if (getActiveEditor() != nullptr)
        stateAppliedValue = ((int) stateAppliedValue.getValue() == 1) ? 0 : 1;
}
