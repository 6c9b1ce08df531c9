// The processor's state road: writing the state element, the host block, the pending-state
// hand-over and its fade, and applying an element on the message thread.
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
    state.values.resize ((size_t) getParameterIds().size());
    for (size_t i = 0; i < state.values.size(); ++i)
        state.values[i] = getParameterByIndex ((int) i);
    state.shape = getWaveShaperShape();
    for (size_t unit = 0; unit < (size_t) numPteUnits; ++unit)
        state.tableTrees[unit] = pteParams[unit].tree;
    return state;
}

QvtesselAudioProcessor::WrittenState QvtesselAudioProcessor::writtenState()
{
    // What applying a state replaces is taken under the lock, so it is all of one state: while a state
    // is being applied, the one before it, copied before its first store, with the state being applied
    // written over it. A state handed over is written as it will be once applied, from its door until its
    // application ends: a host that reads the state back at once gets the state it set. A host thread
    // reads only the locked copy of "uistate".
    WrittenState state;
    std::optional<StateAhead> beingApplied;
    StateAhead ahead;
    {
        const juce::ScopedLock sl (stateLock);
        state.presetName = presetName.toString();
        for (size_t unit = 0; unit < (size_t) numPteUnits; ++unit)
            state.tables[unit] = pteParams[unit].getStateTable();

        if (applying.has_value())
        {
            state.snapshot = applying->before;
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
    // As applyState stores it.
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
    // A foreign element goes the whole road, as it always has. So does any state while another is on its
    // way: the host's changes since that one's door (its bypass, set ahead at once, among them) are the
    // plug-in's until that state is applied, and a state handed over again sets them as it did.
    if (next == nullptr || handOver.isStatePending())
        return false;

    const auto held = writtenState();
    auto after = held;
    writeAhead (after, { next, rules });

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

    // The rules are decided here and travel with the element. A state the plug-in holds already changes
    // nothing: no fade, no clear. Otherwise the state counts as on its way before the bypass takes its
    // value, so its sound stays as it was until the state has been applied.
    const auto rules = stateRulesNow();
    auto next = readForApplying (*element);
    if (! holdsAlready (next, rules))
    {
        auto door = handOver.open();
        setBypassAheadOf (*element, rules);
        makePending (std::move (door), std::move (element), std::move (next), rules);
    }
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
    return StateToApply::readParameterValue (element, getParameterIds()[index]);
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

    const auto rules = stateRulesNow();
    auto next = readForApplying (*element);
    if (! holdsAlready (next, rules))
        makePending (handOver.open(), std::move (element), std::move (next), rules);
    return juce::Result::ok();
}

void QvtesselAudioProcessor::makePending (StateHandOver::Door door, std::unique_ptr<juce::XmlElement> element,
                                          std::shared_ptr<const StateToApply> next, StateRules rules)
{
    // Read ahead of the application, so that prepareToPlay reports the latency this state will give.
    const int limiterIndex = limiterParameter->getParameterIndex();
    std::optional<bool> limiter;
    if (const auto value = valueAheadOf (*element, limiterIndex, rules))
        limiter = heldValue (limiterIndex, *value) > 0.0f;

    // A host that is not playing has nothing of the state's application to hear: it is applied before the
    // host's next block, which renders it.
    const bool atOnce = fadeOutWait.isHostIdle();

    // From the door on, the blocks fade the output out and keep it so until the state's own fade-in. The
    // writer's state ahead and the state handed over change together, so they are always the same one.
    StateHandOver::Handed handed;   // what it replaced is freed outside the lock
    StateAhead before;
    {
        const juce::ScopedLock sl (stateLock);
        before = std::exchange (stateAhead, { next, rules });
        handed = door.hand ({ std::move (element), rules, limiter, std::move (next), atOnce });
    }
    changedSinceTick.store (false);   // the state gives the values and the name: a change before it marks nothing
    settled.poke();                   // an offline render waiting for an earlier state waits for this one

    // The newer state takes over the sequence: no fade-in until it has been applied. Offline the render
    // waits for the application, so the job looks at once.
    juce::MultiTimer::stopTimer (fadeInTimer);
    juce::MultiTimer::startTimer (applyStateTimer, isNonRealtime() ? fadeOutCheckMs : 30);

    if (atOnce)
        settleBeforeNextBlock (handed.number);
}

namespace
{
    /** The message thread's claim on the output's silence, from before an application until it ends. */
    struct SilenceClaim
    {
        SilenceClaim (OutputSilence& s, std::uint32_t states) : silence (s), fadedOut (s.claim (states)) {}
        ~SilenceClaim() { silence.release(); }

        OutputSilence& silence;
        const bool fadedOut;   // the blocks had faded the output out for the states claimed
    };
}

void QvtesselAudioProcessor::settleBeforeNextBlock (std::uint32_t number)
{
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        // A door from within an application (a listener of its stores) leaves the state to the job, which
        // applies it right after.
        if (isStateLoading())
            juce::MultiTimer::startTimer (applyStateTimer, 1);
        else
            applyAtOnce();
        return;
    }

    // Never while holding anything the application needs: the message thread applies it. Where it does
    // not come within the bound, the blocks play on in the state held while the state waits for it.
    juce::MultiTimer::startTimer (applyStateTimer, 1);
    const bool applied = settled.wait (number, SettleSignal::deadlineAfter (FadeOutWait::limitMs), [] { return false; });
    if (! applied && handOver.statesHandedSoFar() == number)
        silence.giveUp (number);
}

std::shared_ptr<const StateToApply> QvtesselAudioProcessor::readForApplying (const juce::XmlElement& element) const
{
    if (element.getTagName() != stateTag)
        return nullptr;
    return std::make_shared<const StateToApply> (element, getParameterIds());
}

void QvtesselAudioProcessor::runApplicationJob()
{
    if (handOver.appliesAtOnce() && applyAtOnce())
        return;

    // Where the output played on because the job did not come within the bound, it fades out again first.
    const auto states = handOver.statesHandedSoFar();
    if (silence.takeBack (states))
    {
        juce::MultiTimer::startTimer (applyStateTimer, fadeOutCheckMs);
        return;
    }

    // Applied only where it is not heard: the blocks have faded the output out, or the host has made no
    // call for longer than its cadence. The claim keeps the blocks from giving the silence up meanwhile.
    const SilenceClaim claim (silence, states);
    if (! fadeOutWait.mayApply (claim.fadedOut))
    {
        juce::MultiTimer::startTimer (applyStateTimer, fadeOutCheckMs);
        return;
    }

    if (! applyPendingState())
        return;

    // An offline render waits for the state with its output faded out: it fades back in at once, so no
    // silent block comes between. Played in real time, the echoes are cleared 50 ms later.
    if (isNonRealtime())
        fadeInAfterState();
    else
        juce::MultiTimer::startTimer (fadeInTimer, 50);
}

bool QvtesselAudioProcessor::applyAtOnce()
{
    // Marked before the host is looked at: a block that starts from here on and finds the host idle runs
    // during the application. A host that has started playing since the door hears the state's fade-out:
    // the usual road.
    handOver.markAppliedAtOnce();
    if (! fadeOutWait.isHostIdle())
    {
        handOver.clearAppliedAtOnce();
        return false;
    }

    const bool heard = fadeOutWait.hasCalledSincePrepare();
    juce::MultiTimer::stopTimer (applyStateTimer);
    juce::MultiTimer::stopTimer (fadeInTimer);   // this application posts its own fade-in
    const SilenceClaim claim (silence, handOver.statesHandedSoFar());
    if (applyPendingState())
        fadeInAfterState (! heard);
    return true;
}

bool QvtesselAudioProcessor::settleWhileOffline (std::uint32_t number, std::chrono::steady_clock::time_point deadline)
{
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        runApplicationJob();   // the host renders on the message thread: nothing else would apply it
        return settled.hasSettled (number);
    }
    return settled.wait (number, deadline, [this, number] { return handOver.statesHandedSoFar() != number; });
}

bool QvtesselAudioProcessor::applyPendingState()
{
    // Nothing new when an earlier run of this job took the element already. Once taken goes, however
    // the application ends, the sound follows the parameters again from the next block, the bypass and
    // the latency among them, unless a later state is on its way.
    auto taken = handOver.take();
    if (taken.element == nullptr)
        return false;

    appliedState = std::move (taken.element);
    applyState (std::move (taken.parsed), taken.rules);
    return true;
}

void QvtesselAudioProcessor::applyStateXml (const juce::XmlElement* element)
{
    applyState (element != nullptr ? readForApplying (*element) : nullptr, stateRulesNow());
}

void QvtesselAudioProcessor::applyState (std::shared_ptr<const StateToApply> nextState, StateRules rules)
{
    if (nextState != nullptr)
    {
        const auto& next = *nextState;
        stateLoadingValue = 1;
        stateLoading = true;

        // Until the application ends, the writer takes the state as it was before it with this state
        // written over it, while the stores that call the host and listeners run outside the lock. So a
        // save meanwhile is the whole of this state, or of a newer one handed over meanwhile.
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
        if (stateAhead.next == nextState)
            std::swap (ahead, stateAhead);
    }

    hostRestore = false;
    stateLoading = false;
    juce::MultiTimer::startTimer (stateLoadedTimer, 100);
}

void QvtesselAudioProcessor::fadeInAfterState (bool atFullGain)
{
    const auto fadeIn = handOver.finish();
    if (! fadeIn.has_value())
        return;   // a newer state is on its way: its own application ends in its own fade-in

    // The block that takes it requests the clear that goes with how it starts.
    handOver.post ({ fadeIn->statesHandedBefore, atFullGain });
    settled.raise (fadeIn->statesHandedBefore);
}

void QvtesselAudioProcessor::finishStateLoading()
{
    stateLoadingValue = 0;
    if (getActiveEditor() != nullptr)
        stateAppliedValue = ((int) stateAppliedValue.getValue() == 1) ? 0 : 1;
}
