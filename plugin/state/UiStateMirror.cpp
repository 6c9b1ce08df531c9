#include "UiStateMirror.h"
#include "plugin/params/QvValueTreeHandler.h"

UiStateMirror::UiStateMirror (juce::ValueTree& treeToMirror, juce::CriticalSection& lockToUse)
    : tree (treeToMirror), lock (lockToUse)
{
    copyFromTree();
    tree.addListener (this);
}

UiStateMirror::~UiStateMirror()
{
    tree.removeListener (this);
}

UiStateMirror::Values UiStateMirror::get() const
{
    const juce::ScopedLock sl (lock);
    return values;
}

void UiStateMirror::copyFromTree()
{
    // Read on the message thread, the tree's only writer; only the copy is shared.
    Values next;
    next.procOrder = tree.getProperty (StateIds::procOrder).toString();
    next.masterLock = (int) tree.getProperty (StateIds::masterLock);
    next.rndOptFxType = (int) tree.getProperty (StateIds::rndOptFxType);
    next.rndOptMod = (int) tree.getProperty (StateIds::rndOptMod);

    const juce::ScopedLock sl (lock);
    values = std::move (next);
}
