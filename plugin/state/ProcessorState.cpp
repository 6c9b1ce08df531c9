// The processor's state road: writing the state element, the host block, the doors that take a state
// (its values stored at once, its sound switched by the blocks) and the rest of it applied on the
// message thread.
#include "../PluginProcessor.h"
#include "HostStateBlock.h"
#include "StateTextCaps.h"
#include <optional>

namespace
{
    namespace Attr
    {
        const juce::Identifier version ("pluginVersion");
        const juce::Identifier presetPath ("lastPresetFolder");
    }

    constexpr int numPteUnits = StateToApply::numTables;
}

QvtesselAudioProcessor::StateSnapshot QvtesselAudioProcessor::takeSnapshot()
{
    StateSnapshot state;
    state.ui = uiStateMirror->get();
    state.values = takeValues();
    state.shape = getWaveShaperShape();
    for (size_t unit = 0; unit < (size_t) numPteUnits; ++unit)
        state.tableTrees[unit] = pteParams[unit].tree;
    return state;
}

std::vector<float> QvtesselAudioProcessor::takeValues()
{
    std::vector<float> values ((size_t) getParameterIds().size());
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = getParameterByIndex ((int) i);
    return values;
}

QvtesselAudioProcessor::WrittenState QvtesselAudioProcessor::writtenState()
{
    // What applying a state replaces is taken under the lock, so it is all of one state: while the message
    // thread stores a state's rest, what it held before, copied before its first store, with that state
    // written over it; then the newest state handed over, whose values too while its door stores them. A
    // host thread reads only the locked copy of "uistate".
    WrittenState state;
    std::optional<StateAhead> beingApplied;
    StateAhead ahead;
    {
        const juce::ScopedLock sl (stateLock);
        state.presetName = presetName.toString();
        for (size_t unit = 0; unit < (size_t) numPteUnits; ++unit)
            state.tables[unit] = pteParams[unit].getStateTable();

        // The values are the door's, stored at once; the trees an application stores outside the lock.
        if (applying.has_value())
        {
            state.snapshot = applying->before;
            state.snapshot.values = takeValues();
            beingApplied = applying->state;
        }
        else
        {
            state.snapshot = takeSnapshot();
        }
        ahead = stateAhead;
    }

    if (beingApplied.has_value() && beingApplied->next != nullptr && beingApplied->next != ahead.next)
        writeAhead (state, *beingApplied);
    if (ahead.next != nullptr)
        writeAhead (state, ahead);
    return state;
}

void QvtesselAudioProcessor::writeStateAttributes (juce::XmlElement& element)
{
    // The text and the trees' XML are made outside the lock.
    const auto state = writtenState();
    const auto& ui = state.snapshot.ui;
    element.setAttribute (Attr::version, juce::String (JucePlugin_VersionString).getDoubleValue());
    element.setAttribute (StateIds::presetName, state.presetName);
    element.setAttribute (Attr::presetPath, getCurrentPresetPath());
    element.setAttribute (StateIds::procOrder, ui.procOrder);
    element.setAttribute (StateIds::masterLock, ui.masterLock);
    element.setAttribute (StateIds::rndOptFxType, ui.rndOptFxType);
    element.setAttribute (StateIds::rndOptMod, ui.rndOptMod);

    const auto& ids = getParameterIds();
    for (int i = 0; i < ids.size(); ++i)
        element.setAttribute (ids[i], (double) state.snapshot.values[(size_t) i]);

    for (int unit = 0; unit < numPteUnits; ++unit)
        element.setAttribute (StateToApply::tableAttribute (unit), PteParams::encodeTable (state.tables[(size_t) unit]));

    // Applying a state replaces a tree and never changes one in place, so the trees taken are read
    // here as they were.
    if (state.snapshot.shape.isValid())
        element.addChildElement (state.snapshot.shape.createXml().release());

    for (const auto& tree : state.snapshot.tableTrees)
        if (tree.isValid())
            element.addChildElement (tree.createXml().release());
}

void QvtesselAudioProcessor::writeAhead (WrittenState& state, const StateAhead& ahead) const
{
    // As the door stores the values and applyRest the rest.
    const auto& next = *ahead.next;
    const auto rules = ahead.rules;
    state.presetName = next.presetName;
    auto& ui = state.snapshot.ui;
    ui.procOrder = next.order;
    if (rules.hostRestore)
    {
        ui.masterLock = next.options[StateToApply::masterLock];
        ui.rndOptFxType = next.options[StateToApply::rndOptFxType];
        ui.rndOptMod = next.options[StateToApply::rndOptMod];
    }

    if (! ahead.valuesStored)
        for (size_t i = 0; i < state.snapshot.values.size(); ++i)
            if (! rules.keeps ((int) i))
                state.snapshot.values[i] = heldValue ((int) i, next.values[i]);

    if (next.shape.isValid())
        state.snapshot.shape = next.shape;

    for (size_t unit = 0; unit < (size_t) numPteUnits; ++unit)
    {
        if (next.tableTrees[unit].isValid())
            state.snapshot.tableTrees[unit] = next.tableTrees[unit];
        if (next.tables[unit].has_value())
            state.tables[unit] = PteParams::sanitised (*next.tables[unit]);
    }
}

namespace
{
    bool sameTree (const juce::ValueTree& a, const juce::ValueTree& b)
    {
        return a.isValid() == b.isValid() && (! a.isValid() || a.isEquivalentTo (b));
    }
}

bool QvtesselAudioProcessor::holdsAlready (const std::shared_ptr<const StateToApply>& next, StateRules rules)
{
    const auto held = writtenState();
    auto after = held;
    writeAhead (after, { next, rules, false });

    const auto& a = held.snapshot;
    const auto& b = after.snapshot;
    bool same = held.presetName == after.presetName && held.tables == after.tables && a.values == b.values
             && a.ui.procOrder == b.ui.procOrder && a.ui.masterLock == b.ui.masterLock
             && a.ui.rndOptFxType == b.ui.rndOptFxType && a.ui.rndOptMod == b.ui.rndOptMod
             && sameTree (a.shape, b.shape);
    for (size_t unit = 0; unit < (size_t) numPteUnits; ++unit)
        same = same && sameTree (a.tableTrees[unit], b.tableTrees[unit]);
    return same;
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

    takeState (std::move (element));
    juce::MultiTimer::startTimer (hostRestoreWindowTimer, 200);
}

StateRules QvtesselAudioProcessor::stateRulesNow() const
{
    const bool restoring = hostRestore.load();
    // A host thread reads only the locked copy of "uistate".
    return { restoring, ! restoring && uiStateMirror->get().masterLock == 1 };
}

juce::Result QvtesselAudioProcessor::setPendingState (std::unique_ptr<juce::XmlElement> element)
{
    if (element == nullptr)
        return juce::Result::fail ("it holds no state");
    if (auto checked = StateTextCaps::check (*element); checked.failed())
        return checked;

    takeState (std::move (element));
    return juce::Result::ok();
}

void QvtesselAudioProcessor::takeState (std::unique_ptr<juce::XmlElement> element)
{
    auto next = readForApplying (*element);
    if (next == nullptr)
    {
        // Another tag is rejected whole: nothing of it is applied, nor replaces a state on its way, but the
        // host-restore window closes.
        hostRestore = false;
        juce::MultiTimer::startTimer (stateLoadedTimer, 100);
        return;
    }

    StateHandOver::Pending replaced;   // freed outside the door lock
    {
        // The rules are decided here and travel with the state. A state the plug-in holds already changes
        // nothing: no fade, no clear.
        const juce::ScopedLock dl (doorLock);
        const auto rules = stateRulesNow();
        if (holdsAlready (next, rules) || ! storeValues (next, rules))
            return;

        replaced = handOver.hand ({ std::move (element), std::move (next), rules });
    }
    applyRestSoon();
}

bool QvtesselAudioProcessor::storeValues (const std::shared_ptr<const StateToApply>& next, StateRules rules)
{
    // The engine keeps the sound it had from here until the blocks switch it, at silence, once the door
    // has closed. Where they reach silence for an earlier state while this door still stores (two doors
    // on two threads), they switch to the values as they are then, and to this state once it has closed.
    const juce::ScopedLock dl (doorLock);
    const auto door = soundAhead.open();
    const auto mine = valueStoresBegun.fetch_add (1) + 1;
    {
        const juce::ScopedLock sl (stateLock);
        stateAhead = { next, rules, false };
    }

    // Only values that change are stored: a host hears of each of those once, during this call. A door
    // from within a store (a listener's) has stored its own state by the time it returns: these stop.
    const auto& values = next->values;
    for (int i = 0; i < (int) values.size() && valueStoresBegun.load() == mine; ++i)
        if (! rules.keeps (i) && ! holdsValue (i, values[(size_t) i]))
            setParameterByIndex (values[(size_t) i], i);

    {
        const juce::ScopedLock sl (stateLock);
        if (stateAhead.next == next)
            stateAhead.valuesStored = true;
    }
    changedSinceTick.store (false);   // the state gives the values and the name: a change before it marks nothing
    return valueStoresBegun.load() == mine;
}

std::shared_ptr<const StateToApply> QvtesselAudioProcessor::readForApplying (const juce::XmlElement& element) const
{
    if (element.getTagName() != stateTag)
        return nullptr;
    return std::make_shared<const StateToApply> (element, getParameterIds());
}

void QvtesselAudioProcessor::applyRestSoon()
{
    if (juce::MessageManager::existsAndIsCurrentThread() && ! isStateLoading())
    {
        juce::MultiTimer::stopTimer (applyStateTimer);
        applyPendingRest();
    }
    else
    {
        juce::MultiTimer::startTimer (applyStateTimer, 1);
    }
}

void QvtesselAudioProcessor::applyPendingRest()
{
    // Its application ends when taken goes, however it ends.
    auto taken = handOver.take();
    if (taken.pending.element == nullptr)
        return;

    appliedState = std::move (taken.pending.element);
    applyRest (std::move (taken.pending.parsed), taken.pending.rules);
}

void QvtesselAudioProcessor::applyStateXml (const juce::XmlElement* element)
{
    auto next = element != nullptr ? readForApplying (*element) : nullptr;
    const auto rules = stateRulesNow();
    if (next == nullptr)
    {
        applyRest (nullptr, rules);
        return;
    }

    {
        // A state handed over earlier whose rest the message thread has not applied yet gives way to this
        // one: applied after it, its rest would stand with this state's values.
        const juce::ScopedLock dl (doorLock);
        if (! storeValues (next, rules))
            return;
        const auto olderGivesWay = handOver.take();
    }
    applyRest (std::move (next), rules);
}

void QvtesselAudioProcessor::applyRest (std::shared_ptr<const StateToApply> nextState, StateRules rules)
{
    if (nextState != nullptr)
    {
        const auto& next = *nextState;
        stateLoadingValue = 1;
        stateLoading = true;

        // Until this ends, the writer takes what was held before it with this state written over it,
        // while the stores that call listeners run outside the lock. So a save meanwhile is the whole of
        // this state, or of a newer one handed over meanwhile.
        {
            auto was = takeSnapshot();
            const juce::ScopedLock sl (stateLock);
            applying = Applying { std::move (was), { nextState, rules } };
        }

        auto& ui = getUiState();
        beginNewTransaction();
        ui.setProperty (StateIds::procOrder, next.order, &getUndoManager());
        processOrder.setFromToolbarText (next.order);

        if (rules.hostRestore)
            for (int i = 0; i < StateToApply::numOptions; ++i)
                ui.setProperty (StateToApply::optionId ((StateToApply::Option) i), next.options[(size_t) i], nullptr);

        if (next.shape.isValid())
            getWaveShaperShape() = next.shape;

        for (size_t unit = 0; unit < (size_t) numPteUnits; ++unit)
            if (next.tableTrees[unit].isValid())
                pteParams[unit].tree = next.tableTrees[unit];

        // The name and the tables call nobody: stored with the end of the application, when the state
        // ahead, if this is it, is the state as it is.
        std::optional<Applying> was;   // freed outside the lock
        StateAhead ahead;              // likewise
        const juce::ScopedLock sl (stateLock);
        presetName = next.presetName;
        for (size_t unit = 0; unit < (size_t) numPteUnits; ++unit)
            if (next.tables[unit].has_value())
                pteParams[unit].setTable (*next.tables[unit]);
        std::swap (was, applying);
        if (stateAhead.next == nextState && stateAhead.valuesStored)
            std::swap (ahead, stateAhead);
    }

    hostRestore = false;
    stateLoading = false;
    juce::MultiTimer::startTimer (stateLoadedTimer, 100);
}

void QvtesselAudioProcessor::finishStateLoading()
{
    stateLoadingValue = 0;
    if (getActiveEditor() != nullptr)
        stateAppliedValue = ((int) stateAppliedValue.getValue() == 1) ? 0 : 1;
}
