/*
 * Links controller numbers to control IDs through a short learn mode. Choosing learn in the menu
 * stores the target and starts the timer; the next valid controller, an unlearn or the time-out
 * then ends the mode through endLearnMode. The index in controllerTable is the controller number,
 * and assignments keep each ID on at most one controller. Entries are therefore blanked, never
 * removed, since removal would shift the later ones to other controllers.
 */
#include "QvMidiLearnHandler.h"

QvMidiLearnHandler::QvMidiLearnHandler()
{
    buildLearnableIds();
}

QvMidiLearnHandler::~QvMidiLearnHandler()
{
    juce::Timer::stopTimer();
}

// Yields 207 IDs, from "seqstep1_note" to "modmatrix8_amt". Numbers start at 1 without padding,
// and the lookup is case-sensitive, so a component's ID must be spelled exactly like this.
void QvMidiLearnHandler::buildLearnableIds()
{
    // IDs are section + number + "_" + item.
    auto addFamily = [this] (const juce::String& section, int count, const juce::StringArray& items)
    {
        for (int n = 1; n <= count; ++n)
            for (auto& item : items)
                learnableIds.add (section + juce::String (n) + "_" + item);
    };
    auto numbered = [] (const juce::String& stem, int count)
    {
        juce::StringArray names;
        for (int n = 1; n <= count; ++n)
            names.add (stem + juce::String (n));
        return names;
    };

    // Controls of a step sequencer, a scale quantiser, two modulation units and a modulation matrix.
    addFamily ("seqstep", 16, { "note", "vel", "gate", "on" });
    addFamily ("seqrow", 3, { "on", "length", "dir" });
    addFamily ("seqset", 3, { "rate", "swing", "sync" });
    addFamily ("scale", 1, { "root", "mode", "on" });
    addFamily ("scale", 1, numbered ("deg", 12));
    addFamily ("modunit", 2, { "lfo_rate", "lfo_shape", "lfo_depth", "lfo_sync",
                               "steplfo_rate", "steplfo_steps", "steplfo_glide",
                               "sah_rate", "sah_smooth", "engine_type", "engine_on" });
    addFamily ("modunit", 2, numbered ("draw_step", 32));
    addFamily ("modmatrix", 8, { "src", "dst", "amt" });
}

void QvMidiLearnHandler::timerCallback()
{
    endLearnMode();
}

void QvMidiLearnHandler::endLearnMode()
{
    // learnTarget keeps its last value, so it means something only while learnMode is true.
    juce::Timer::stopTimer();
    learnMode = false;
}

juce::String QvMidiLearnHandler::findLearnableId (const juce::Component* component) const
{
    if (component == nullptr)
        return {};

    if (learnableIds.contains (component->getComponentID()))
        return component->getComponentID();

    // Covers a click that lands on a child part of a control. Only the direct parent is tried, so
    // a deeper child finds nothing.
    if (auto* parent = component->getParentComponent())
        if (learnableIds.contains (parent->getComponentID()))
            return parent->getComponentID();

    return {};
}

juce::PopupMenu QvMidiLearnHandler::createMidiLearnMenu (const juce::String& id) const
{
    const int cc = getAssignedCc (id);

    juce::PopupMenu menu;
    menu.addItem (learnItem, "Midi Learn", true);
    menu.addItem (unlearnItem, "Midi UnLearn", true);
    menu.addSeparator(); // the framework adds none after a separator
    menu.addItem (assignedCcItem, "Assigned CC: " + (cc >= 0 ? juce::String (cc) : juce::String ("---")), false);
    return menu;
}

void QvMidiLearnHandler::showMidiLearnMenu (const juce::MouseEvent& e)
{
    auto* component = e.originalComponent;
    const auto id = findLearnableId (component);
    if (id.isEmpty())
        return;

    // The menu returns later, when the handler may be gone: the weak reference then reads null and
    // the choice is dropped. The ID is captured by value and the component not at all, so its
    // deletion does no harm here.
    juce::WeakReference<QvMidiLearnHandler> self (this);
    createMidiLearnMenu (id).showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea (component->getScreenBounds()),
                                            [self, id] (int result)
                                            {
                                                if (auto* handler = self.get())
                                                    handler->handleMidiLearnMenuResult (result, id);
                                            });
}

void QvMidiLearnHandler::showMidiLearnMenuFor (juce::Component& component, std::function<void (int)> onResult)
{
    // The callback does not touch this handler, so a choice changes nothing here unless onResult
    // passes it to handleMidiLearnMenuResult.
    createMidiLearnMenu (component.getComponentID())
        .showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea (component.getScreenBounds()),
                        [onResult = std::move (onResult)] (int result)
                        {
                            if (onResult != nullptr)
                                onResult (result);
                        });
}

void QvMidiLearnHandler::handleMidiLearnMenuResult (int result, const juce::String& id)
{
    if (result == learnItem)
    {
        learnTarget = id;
        learnMode = true;
        // Starting a running timer restarts it, so choosing learn again, even for another control,
        // gives the new target the full 5 seconds.
        juce::Timer::startTimer (learnTimeoutMs);
    }
    else if (result == unlearnItem)
    {
        unlearn (id);
    }
}

void QvMidiLearnHandler::unlearn (const juce::String& id)
{
    const int cc = getAssignedCc (id);
    // Controller 0 is a valid assignment, so only a negative number means none.
    if (cc >= 0)
        controllerTable.set (cc, {});
    endLearnMode();
}

int QvMidiLearnHandler::getAssignedCc (const juce::String& id) const
{
    // Unassigned entries are empty strings, so an empty ID must not match them.
    return id.isEmpty() ? -1 : controllerTable.indexOf (id);
}

void QvMidiLearnHandler::handleIncomingController (int controllerNumber)
{
    if (! learnMode || learnTarget.isEmpty() || ! juce::isPositiveAndBelow (controllerNumber, numControllers))
        return;

    // Frees the target's old controller first, or the ID would stand in two entries and
    // getAssignedCc would report just the lower one.
    const int previous = getAssignedCc (learnTarget);
    if (previous >= 0)
        controllerTable.set (previous, {});

    // The table grows on demand: controller 7 on an empty table first makes eight empty entries, 0
    // to 7. Without this, set would append an index past the end at the next free place, under the
    // wrong number.
    while (controllerTable.size() <= controllerNumber)
        controllerTable.add ({});
    // Overwriting the entry also takes the controller away from the control that held it.
    controllerTable.set (controllerNumber, learnTarget);
    endLearnMode();
}
