#pragma once

#include <juce_core/juce_core.h>
#include <array>
#include <atomic>

/** The effect order kept by the editor's effect-order toolbar: "TB:" followed by six 1-based item IDs
    (1 DELAY, 2 AMP, 3 WS, 4 EQ, 5 FX1, 6 FX2). Stored and undoable; the processing chain is fixed,
    so no engine reads it. Used on the message thread. */
class ProcessOrderState
{
public:
    using Order = std::array<int, 6>;
    static constexpr const char* defaultText = "TB:1 2 3 4 5 6";

    /** The longest order text a state may carry, in UTF-8 bytes: the toolbar writes 14. Reading a text
        never goes further than this, whatever its length. */
    static constexpr int maxTextBytes = 1024;

    /** Parses a toolbar text into the pending order. Two separators in a row make an empty token,
        which selects item 0; entries past the last token keep their previous value. */
    void setFromToolbarText (const juce::String& text);
    void setOrder (const int order[6], const juce::String& text);

    /** The parse of setFromToolbarText: writes the entries of the text's first six tokens into order
        (the others stay as they are) and returns how many bytes of text it read, at most maxTextBytes
        and one character more. One pass, so the work is bounded by the cap. Any thread. */
    static int readToolbarText (const juce::String& text, Order& order);

    juce::String getToolbarText() const;
    Order getPendingOrder() const;
    Order getCurrentOrder() const noexcept { return currentOrder; }
    bool isChanged() const noexcept { return changed.load(); }

private:
    std::atomic<bool> changed { false };
    const Order currentOrder { 0, 1, 2, 3, 4, 5 };
    Order pendingOrder { 0, 1, 2, 3, 4, 5 };
    juce::String toolbarText { defaultText };
    juce::CriticalSection lock; // kept with the record; the spin lock below guards the fields
    mutable juce::SpinLock fieldLock;
};
