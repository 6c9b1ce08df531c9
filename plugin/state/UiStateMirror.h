#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** A copy of the "uistate" properties that the state writer reads, kept under the state lock.

    The tree itself changes on the message thread by many roads (the master lock and randomiser
    option buttons, the effect order, undo and redo, state loads); every change reaches the copy
    through this listener, under the lock. A host thread writing the state reads only the copy, which
    get() hands out by value under the same lock, so it never reads a property while it is being
    replaced. */
class UiStateMirror : private juce::ValueTree::Listener
{
public:
    struct Values
    {
        juce::String procOrder;
        int masterLock = 0, rndOptFxType = 0, rndOptMod = 0;
    };

    /** Message thread; tree and lock must outlive the mirror. */
    UiStateMirror (juce::ValueTree& tree, juce::CriticalSection& lock);
    ~UiStateMirror() override;

    /** A copy of the values, taken under the lock (any thread). */
    Values get() const;

private:
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override { copyFromTree(); }
    void valueTreeRedirected (juce::ValueTree&) override { copyFromTree(); }
    void copyFromTree();

    juce::ValueTree& tree;
    juce::CriticalSection& lock;
    Values values;

    JUCE_DECLARE_NON_COPYABLE (UiStateMirror)
};
