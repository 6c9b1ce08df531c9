#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

/** MIDI learn: a table assigning continuous controllers to control IDs, the list of learnable control IDs,
    a learn mode that ends by itself after 5 seconds, and the learn/unlearn popup menu of a control.
    The processor accepts no MIDI yet, so nothing fills the table; the handler is ready for that path.
    Message thread only. */
class QvMidiLearnHandler : public juce::Timer
{
public:
    enum MenuItem { learnItem = 1, unlearnItem = 2, assignedCcItem = 3 };
    static constexpr int learnTimeoutMs = 5000;
    static constexpr int numControllers = 128;

    QvMidiLearnHandler();
    ~QvMidiLearnHandler() override;

    /** Ends learn mode: the learn time-out. */
    void timerCallback() override;

    /** Shows the learn menu for the control under the mouse event (or its parent) when it is learnable.
        The menu is asynchronous; its choice goes to handleMidiLearnMenuResult. */
    virtual void showMidiLearnMenu (const juce::MouseEvent& e);

    /** Shows the same menu for any component, learnable or not, and passes the chosen item on (0 = dismissed). */
    void showMidiLearnMenuFor (juce::Component& component, std::function<void (int)> onResult);

    /** "Midi Learn", "Midi UnLearn", a separator and the disabled "Assigned CC: " line. */
    juce::PopupMenu createMidiLearnMenu (const juce::String& id) const;

    /** Acts on a menu choice for a control: learn starts learn mode for it, unlearn removes its controller. */
    void handleMidiLearnMenuResult (int result, const juce::String& id);

    /** The component's ID when learnable, else its parent's when learnable, else an empty string. */
    juce::String findLearnableId (const juce::Component* component) const;

    /** Removes id's controller (when any) and ends learn mode. */
    void unlearn (const juce::String& id);

    /** The controller number assigned to id, or -1. */
    int getAssignedCc (const juce::String& id) const;

    /** An incoming controller while learning: assigns it to the learn target (taking it from any other
        control, and the target from any other controller) and ends learn mode. Ignored otherwise. */
    void handleIncomingController (int controllerNumber);

    bool isLearning() const noexcept                          { return learnMode; }
    const juce::String& getLearnTarget() const noexcept       { return learnTarget; }
    const juce::StringArray& getLearnableIds() const noexcept { return learnableIds; }

private:
    void buildLearnableIds();
    void endLearnMode();

    juce::String learnTarget;
    bool learnMode = false;
    juce::StringArray controllerTable; // entry c: the control ID on controller c, empty for none
    juce::StringArray learnableIds;

    JUCE_DECLARE_WEAK_REFERENCEABLE (QvMidiLearnHandler)
    JUCE_DECLARE_NON_COPYABLE (QvMidiLearnHandler)
};
