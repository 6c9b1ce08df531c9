// The processor's state road: writing the state element, the host block, the pending-state
// hand-over and its fade, and applying an element on the message thread.
#include "../PluginProcessor.h"
#include "HostStateBlock.h"
#include "StateTextCaps.h"
#include <cfloat>
#include <cmath>
#include <optional>

namespace
{
    namespace Attr
    {
        const juce::Identifier version ("pluginVersion");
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

    const juce::Identifier optionIds[] = { StateIds::masterLock, StateIds::rndOptFxType, StateIds::rndOptMod };

    /** What applying a state takes from its element, all read and parsed before anything is stored. */
    struct StateToApply
    {
        juce::String presetName, order;
        std::array<int, std::size (optionIds)> options {};
        std::vector<float> values;                                     // by parameter index
        juce::ValueTree shape;                                         // invalid: the element holds none
        std::array<juce::ValueTree, numPteUnits> tableTrees;           // likewise
        std::array<std::optional<PteParams::Table>, numPteUnits> tables;

        StateToApply (const juce::XmlElement& element, const juce::StringArray& ids)
            : presetName (element.getStringAttribute (StateIds::presetName)),
              order (element.getStringAttribute (StateIds::procOrder, ProcessOrderState::defaultText))
        {
            for (size_t i = 0; i < options.size(); ++i)
                options[i] = readOption (element, optionIds[i]);

            values.reserve ((size_t) ids.size());
            for (const auto& id : ids)
                values.push_back (readParameterValue (element, id));

            if (auto* child = childTagged (element, StateIds::wsShape.toString()))
                shape = juce::ValueTree::fromXml (*child);

            for (int unit = 0; unit < numPteUnits; ++unit)
            {
                if (auto* child = childTagged (element, tableChild (unit)))
                    tableTrees[(size_t) unit] = juce::ValueTree::fromXml (*child);

                // Text that does not decode to a whole table is ignored; the unit keeps its table.
                PteParams::Table table;
                if (PteParams::decodeTableText (element.getStringAttribute (tableAttribute (unit)), table))
                    tables[(size_t) unit] = table;
            }
        }
    };
}

void QvtesselAudioProcessor::writeStateAttributes (juce::XmlElement& element)
{
    // What applying a state replaces is taken under the lock, so it is all of one state; the text and
    // the trees' XML are made outside it. A host thread reads only the locked copy of "uistate".
    juce::String name;
    UiStateMirror::Values ui;
    std::vector<float> values ((size_t) getParameterIds().size());
    juce::ValueTree shape;
    std::array<juce::ValueTree, numPteUnits> tableTrees;
    std::array<PteParams::Table, numPteUnits> tables;
    {
        const juce::ScopedLock sl (stateLock);
        name = presetName.toString();
        ui = uiStateMirror->get();
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = getParameterByIndex ((int) i);
        shape = getWaveShaperShape();
        for (size_t unit = 0; unit < (size_t) numPteUnits; ++unit)
        {
            tableTrees[unit] = pteParams[unit].tree;
            tables[unit] = pteParams[unit].getStateTable();
        }
    }

    element.setAttribute (Attr::version, juce::String (JucePlugin_VersionString).getDoubleValue());
    element.setAttribute (StateIds::presetName, name);
    element.setAttribute (Attr::presetPath, getCurrentPresetPath());
    element.setAttribute (StateIds::procOrder, ui.procOrder);
    element.setAttribute (StateIds::masterLock, ui.masterLock);
    element.setAttribute (StateIds::rndOptFxType, ui.rndOptFxType);
    element.setAttribute (StateIds::rndOptMod, ui.rndOptMod);

    const auto& ids = getParameterIds();
    for (int i = 0; i < ids.size(); ++i)
        element.setAttribute (ids[i], (double) values[(size_t) i]);

    for (int unit = 0; unit < numPteUnits; ++unit)
        element.setAttribute (tableAttribute (unit), PteParams::encodeTable (tables[(size_t) unit]));

    // Applying a state replaces a tree and never changes one in place, so the trees taken are read
    // here as they were.
    if (shape.isValid())
        element.addChildElement (shape.createXml().release());

    for (const auto& tree : tableTrees)
        if (tree.isValid())
            element.addChildElement (tree.createXml().release());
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
    auto element = HostStateBlock::read (data, sizeInBytes);
    if (element != nullptr && StateTextCaps::check (*element).wasOk())
    {
        // Before the hand-over: the element's own application comes after this in any case.
        if (const auto bypassValue = valueAheadOf (*element, bypassParameter->getParameterIndex()))
            setBypassAhead (*bypassValue);
        makePending (std::move (element));
    }
    juce::MultiTimer::startTimer (hostRestoreWindowTimer, 200);
}

std::optional<float> QvtesselAudioProcessor::valueAheadOf (const juce::XmlElement& element, int index) const
{
    // The value applying the element will give the parameter: none for a foreign element, which is
    // rejected whole, nor while the master lock keeps a master-section parameter.
    if (element.getTagName() != stateTag)
        return {};

    // A host thread reads only the locked copy of "uistate".
    if (! hostRestore && index >= firstMasterParameter && uiStateMirror->get().masterLock == 1)
        return {};
    return readParameterValue (element, getParameterIds()[index]);
}

void QvtesselAudioProcessor::setBypassAhead (float value)
{
    bypassSetAheadBy.store (std::this_thread::get_id());
    bypassAheadUnsounded.store (true);
    setParameterByIndex (value, bypassParameter->getParameterIndex());
    bypassSetAheadBy.store ({});
}

juce::Result QvtesselAudioProcessor::setPendingState (std::unique_ptr<juce::XmlElement> element)
{
    if (element == nullptr)
        return juce::Result::fail ("it holds no state");
    if (auto checked = StateTextCaps::check (*element); checked.failed())
        return checked;

    makePending (std::move (element));
    return juce::Result::ok();
}

void QvtesselAudioProcessor::makePending (std::unique_ptr<juce::XmlElement> element)
{
    // Read ahead of the application, so that prepareToPlay reports the latency this state will give.
    const auto& limiter = *limiterParameter;
    const auto limiterValue = valueAheadOf (*element, limiter.getParameterIndex());
    limiterAhead.store (! limiterValue.has_value() ? -1
                        : limiter.convertFrom0to1 (limiter.convertTo0to1 (*limiterValue)) > 0.0f ? 1 : 0);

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
        // Everything is read and parsed first: the lock the state writer needs covers the stores only.
        const StateToApply next (*element, getParameterIds());

        stateLoadingValue = 1;
        stateLoading = true;

        // "uistate" tells its listeners at once (the writer's copy, the editor's order section): set
        // outside the lock.
        auto& ui = getUiState();
        beginNewTransaction();
        ui.setProperty (StateIds::procOrder, next.order, &getUndoManager());
        processOrder.setFromToolbarText (next.order);

        if (hostRestore)
            for (size_t i = 0; i < next.options.size(); ++i)
                ui.setProperty (optionIds[i], next.options[i], nullptr);

        const bool keepMaster = ! hostRestore && isMasterLocked();
        const auto& ids = getParameterIds();
        const int bypassIndex = bypassParameter->getParameterIndex();

        // The writer sees the name, the values, the trees and the tables of one state or the other.
        const juce::ScopedLock sl (stateLock);
        presetName = next.presetName;

        for (int i = 0; i < ids.size(); ++i)
        {
            const float value = next.values[(size_t) i];
            // A bypass set when its state was handed over holds its value already: setting it again
            // would announce it to the host twice.
            if ((keepMaster && i >= firstMasterParameter) || (i == bypassIndex && holdsValue (i, value)))
                continue;
            setParameterByIndex (value, i);
        }

        if (next.shape.isValid())
            getWaveShaperShape() = next.shape;

        for (size_t unit = 0; unit < (size_t) numPteUnits; ++unit)
        {
            auto& block = pteParams[unit];
            if (next.tableTrees[unit].isValid())
                block.tree = next.tableTrees[unit];
            if (next.tables[unit].has_value())
                block.setTable (*next.tables[unit]);
        }
    }

    // A bypass set ahead of this state, or of one this state replaced, sounds from now on.
    if (bypassAheadUnsounded.exchange (false))
        bypass.store (getParameterByIndex (bypassParameter->getParameterIndex()) > 0.0f);

    hostRestore = false;
    stateLoading = false;
    juce::MultiTimer::startTimer (stateLoadedTimer, 100);
}

bool QvtesselAudioProcessor::holdsValue (int index, float value) const
{
    const auto& parameter = *parameters[(size_t) index];
    return getParameterByIndex (index) == parameter.convertFrom0to1 (parameter.convertTo0to1 (value));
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
