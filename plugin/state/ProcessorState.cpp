// The processor's state road: writing the state element, the host block, the pending-state
// hand-over and its fade, and applying an element on the message thread.
#include "../PluginProcessor.h"
#include "HostStateBlock.h"
#include "RetainedTrees.h"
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

    constexpr int numPteUnits = RetainedTrees::numTables;

    juce::String tableAttribute (int unit) { return "ptetblstr" + juce::String (unit + 1); }
    juce::String tableChild (int unit) { return RetainedTrees::tableTag (unit); }

    // A value that is missing or not a finite number reads as 0.0; a finite one beyond float's
    // range is kept finite for the parameter's own clamp.
    float readParameterValue (const juce::XmlElement& element, const juce::String& id)
    {
        const double value = element.getDoubleAttribute (id, 0.0);
        if (! std::isfinite (value))
            return 0.0f;
        return (float) juce::jlimit (-(double) FLT_MAX, (double) FLT_MAX, value);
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

            if (auto* child = RetainedTrees::childTagged (element, StateIds::wsShape.toString()))
                shape = juce::ValueTree::fromXml (*child);

            for (int unit = 0; unit < numPteUnits; ++unit)
            {
                if (auto* child = RetainedTrees::childTagged (element, tableChild (unit)))
                    tableTrees[(size_t) unit] = juce::ValueTree::fromXml (*child);

                // Text that does not decode to a whole table is ignored; the unit keeps its table.
                PteParams::Table table;
                if (PteParams::decodeTableText (element.getStringAttribute (tableAttribute (unit)), table))
                    tables[(size_t) unit] = table;
            }
        }
    };
}

QvtesselAudioProcessor::StateSnapshot QvtesselAudioProcessor::takeSnapshot()
{
    StateSnapshot state;
    state.ui = uiStateMirror->get();
    state.values.resize ((size_t) getParameterIds().size());
    for (size_t i = 0; i < state.values.size(); ++i)
        state.values[i] = getParameterByIndex ((int) i);
    state.shape = getWaveShaperShape();
    for (size_t unit = 0; unit < (size_t) numPteUnits; ++unit)
        state.tableTrees[unit] = pteParams[unit].tree;
    return state;
}

void QvtesselAudioProcessor::writeStateAttributes (juce::XmlElement& element)
{
    // What applying a state replaces is taken under the lock, so it is all of one state: while a state
    // is being applied, the one before it, copied before its first store. The text and the trees' XML
    // are made outside the lock. A host thread reads only the locked copy of "uistate".
    juce::String name;
    StateSnapshot state;
    std::array<PteParams::Table, numPteUnits> tables;
    {
        const juce::ScopedLock sl (stateLock);
        name = presetName.toString();
        for (size_t unit = 0; unit < (size_t) numPteUnits; ++unit)
            tables[unit] = pteParams[unit].getStateTable();

        state = stateBeingApplied.has_value() ? *stateBeingApplied : takeSnapshot();
    }
    const auto& ui = state.ui;

    element.setAttribute (Attr::version, juce::String (JucePlugin_VersionString).getDoubleValue());
    element.setAttribute (StateIds::presetName, name);
    element.setAttribute (Attr::presetPath, getCurrentPresetPath());
    element.setAttribute (StateIds::procOrder, ui.procOrder);
    element.setAttribute (StateIds::masterLock, ui.masterLock);
    element.setAttribute (StateIds::rndOptFxType, ui.rndOptFxType);
    element.setAttribute (StateIds::rndOptMod, ui.rndOptMod);

    const auto& ids = getParameterIds();
    for (int i = 0; i < ids.size(); ++i)
        element.setAttribute (ids[i], (double) state.values[(size_t) i]);

    for (int unit = 0; unit < numPteUnits; ++unit)
        element.setAttribute (tableAttribute (unit), PteParams::encodeTable (tables[(size_t) unit]));

    // Applying a state replaces a tree and never changes one in place, so the trees taken are read
    // here as they were.
    if (state.shape.isValid())
        element.addChildElement (state.shape.createXml().release());

    for (const auto& tree : state.tableTrees)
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
    if (element == nullptr || StateTextCaps::check (*element).failed())
        return;   // refused: nothing changes, the host-restore window included

    // The rules are decided here and travel with the element. The state counts as on its way before
    // the bypass takes its value, so its sound stays as it was until the state has been applied.
    const auto rules = stateRulesNow();
    auto door = handOver.open();
    setBypassAheadOf (*element, rules);
    makePending (std::move (door), std::move (element), rules);
    juce::MultiTimer::startTimer (hostRestoreWindowTimer, 200);
}

StateRules QvtesselAudioProcessor::stateRulesNow() const
{
    const bool restoring = hostRestore.load();
    // A host thread reads only the locked copy of "uistate".
    return { restoring, ! restoring && uiStateMirror->get().masterLock == 1 };
}

std::optional<float> QvtesselAudioProcessor::valueAheadOf (const juce::XmlElement& element, int index,
                                                           StateRules rules) const
{
    // Nothing for a foreign element, which is rejected whole, nor where the master lock keeps the value.
    if (element.getTagName() != stateTag || rules.keeps (index))
        return {};
    return readParameterValue (element, getParameterIds()[index]);
}

void QvtesselAudioProcessor::setBypassAheadOf (const juce::XmlElement& element, StateRules rules)
{
    const int index = bypassParameter->getParameterIndex();
    if (const auto ahead = valueAheadOf (element, index, rules))
        setParameterByIndex (*ahead, index);
}

juce::Result QvtesselAudioProcessor::setPendingState (std::unique_ptr<juce::XmlElement> element)
{
    if (element == nullptr)
        return juce::Result::fail ("it holds no state");
    if (auto checked = StateTextCaps::check (*element); checked.failed())
        return checked;

    makePending (handOver.open(), std::move (element), stateRulesNow());
    return juce::Result::ok();
}

void QvtesselAudioProcessor::makePending (StateHandOver::Door door, std::unique_ptr<juce::XmlElement> element,
                                          StateRules rules)
{
    // Read ahead of the application, so that prepareToPlay reports the latency this state will give.
    const int limiterIndex = limiterParameter->getParameterIndex();
    std::optional<bool> limiter;
    if (const auto value = valueAheadOf (*element, limiterIndex, rules))
        limiter = heldValue (limiterIndex, *value) > 0.0f;

    // From the door on, the blocks fade the output out and keep it so until the state's own fade-in.
    door.hand ({ std::move (element), rules, limiter });

    // The newer state takes over the sequence: no fade-in until it has been applied.
    juce::MultiTimer::stopTimer (fadeInTimer);
    juce::MultiTimer::startTimer (applyStateTimer, 30);
}

void QvtesselAudioProcessor::applyPendingState()
{
    // Nothing new when an earlier run of this job took the element already. Once taken goes, however
    // the application ends, the sound follows the parameters again from the next block, the bypass and
    // the latency among them, unless a later state is on its way.
    auto taken = handOver.take();
    if (taken.element == nullptr)
        return;

    appliedState = std::move (taken.element);
    applyState (appliedState.get(), taken.rules);
}

void QvtesselAudioProcessor::applyStateXml (const juce::XmlElement* element)
{
    applyState (element, stateRulesNow());
}

void QvtesselAudioProcessor::applyState (const juce::XmlElement* element, StateRules rules)
{
    if (element != nullptr && element->getTagName() == stateTag)
    {
        // Everything is read and parsed first.
        const StateToApply next (*element, getParameterIds());

        stateLoadingValue = 1;
        stateLoading = true;

        // Until the application ends, the writer takes the state as it was before it, while the stores
        // that call the host and listeners run outside the lock. So a save meanwhile is the whole of the
        // earlier state, and one that shows this state finds it applied.
        {
            auto was = takeSnapshot();
            const juce::ScopedLock sl (stateLock);
            stateBeingApplied = std::move (was);
        }

        auto& ui = getUiState();
        beginNewTransaction();
        ui.setProperty (StateIds::procOrder, next.order, &getUndoManager());
        processOrder.setFromToolbarText (next.order);

        if (rules.hostRestore)
            for (size_t i = 0; i < next.options.size(); ++i)
                ui.setProperty (optionIds[i], next.options[i], nullptr);

        const auto& ids = getParameterIds();
        const int bypassIndex = bypassParameter->getParameterIndex();
        for (int i = 0; i < ids.size(); ++i)
        {
            const float value = next.values[(size_t) i];
            // A bypass set when its state was handed over holds its value already: setting it again
            // would announce it to the host twice.
            if (rules.keeps (i) || (i == bypassIndex && holdsValue (i, value)))
                continue;
            setParameterByIndex (value, i);
        }

        if (next.shape.isValid())
            getWaveShaperShape() = next.shape;

        for (size_t unit = 0; unit < (size_t) numPteUnits; ++unit)
            if (next.tableTrees[unit].isValid())
                pteParams[unit].tree = next.tableTrees[unit];

        // The name and the tables call nobody: stored with the end of the application.
        std::optional<StateSnapshot> was;   // freed outside the lock
        const juce::ScopedLock sl (stateLock);
        presetName = next.presetName;
        for (size_t unit = 0; unit < (size_t) numPteUnits; ++unit)
            if (next.tables[unit].has_value())
                pteParams[unit].setTable (*next.tables[unit]);
        std::swap (was, stateBeingApplied);
    }

    hostRestore = false;
    stateLoading = false;
    juce::MultiTimer::startTimer (stateLoadedTimer, 100);
}

void QvtesselAudioProcessor::fadeInAfterState()
{
    const auto fadeIn = handOver.finish();
    if (! fadeIn.has_value())
        return;   // a newer state is on its way: its own application ends in its own fade-in

    // The echoes of the state before are cleared by the block that starts the fade-in, or earlier; what
    // the lines record after the clear rises with the output, so the first echo has no step.
    delayParams.fadeInClearRequest.store (true);
    mainEngine->requestFxUnitReset();
    handOver.post (*fadeIn);
}

void QvtesselAudioProcessor::finishStateLoading()
{
    stateLoadingValue = 0;
    if (getActiveEditor() != nullptr)
        stateAppliedValue = ((int) stateAppliedValue.getValue() == 1) ? 0 : 1;
}
