#include "ProcessOrderState.h"

void ProcessOrderState::setFromToolbarText (const juce::String& text)
{
    const auto rest = text.substring (3);
    juce::StringArray tokens;

    if (rest.isNotEmpty())
    {
        int start = 0;
        for (int i = 0; i <= rest.length(); ++i)
        {
            const auto c = rest[i];
            if (i == rest.length() || c == ' ' || c == '\n' || c == '\r' || c == '\t')
            {
                tokens.add (rest.substring (start, i));
                start = i + 1;
            }
        }
    }

    const juce::SpinLock::ScopedLockType sl (fieldLock);
    toolbarText = text;
    for (int i = 0; i < juce::jmin (6, tokens.size()); ++i)
        pendingOrder[(size_t) i] = juce::jlimit (0, 5, tokens[i].getIntValue() - 1);
    changed.exchange (true);
}

void ProcessOrderState::setOrder (const int order[6], const juce::String& text)
{
    const juce::SpinLock::ScopedLockType sl (fieldLock);
    toolbarText = text;
    for (size_t i = 0; i < 6; ++i)
        pendingOrder[i] = order[i];
    changed.exchange (true);
}

juce::String ProcessOrderState::getToolbarText() const
{
    const juce::SpinLock::ScopedLockType sl (fieldLock);
    return toolbarText;
}

ProcessOrderState::Order ProcessOrderState::getPendingOrder() const
{
    const juce::SpinLock::ScopedLockType sl (fieldLock);
    return pendingOrder;
}
