#include "ProcessOrderState.h"

int ProcessOrderState::readToolbarText (const juce::String& text, Order& order)
{
    auto p = text.getCharPointer();
    const auto* const start = p.getAddress();
    // A text longer than the cap reads as its first maxTextBytes bytes.
    const auto atEnd = [&p, start] { return p.isEmpty() || p.getAddress() - start >= maxTextBytes; };
    const auto isSeparator = [] (juce::juce_wchar c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };
    const auto isDigit = [] (juce::juce_wchar c) { return c >= '0' && c <= '9'; };

    // A token's leading decimal integer (an optional sign, then digits; 0 without digits), minus 1,
    // clamped to an item index. The rest of the token is skipped.
    const auto readToken = [&]
    {
        bool negative = false;
        if (! atEnd() && (*p == '-' || *p == '+'))
            negative = p.getAndAdvance() == '-';

        int value = 0;   // saturates: anything above 6 is the last item anyway
        while (! atEnd() && isDigit (*p))
            value = juce::jmin (1000, value * 10 + (int) (p.getAndAdvance() - '0'));

        while (! atEnd() && ! isSeparator (*p))
            p.getAndAdvance();
        return juce::jlimit (0, 5, (negative ? -value : value) - 1);
    };

    for (int i = 0; i < 3 && ! atEnd(); ++i)   // the first three characters, whatever they are
        p.getAndAdvance();

    if (! atEnd())   // an empty rest holds no token
    {
        for (auto& entry : order)
        {
            entry = readToken();
            if (atEnd())
                break;
            p.getAndAdvance();   // the separator ends the token; one follows, empty at the text's end
        }
    }
    return (int) (p.getAddress() - start);
}

void ProcessOrderState::setFromToolbarText (const juce::String& text)
{
    auto order = getPendingOrder();
    readToolbarText (text, order);

    const juce::SpinLock::ScopedLockType sl (fieldLock);
    toolbarText = text;
    pendingOrder = order;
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
