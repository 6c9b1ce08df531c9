#pragma once

#include "engine/params/ProcessOrderState.h"

/** The effect-order text: "TB:" followed by the toolbar item ids (1 DELAY .. 6 FX2) separated by blanks,
    position i naming the unit processed i-th. Pure functions; any thread. */
namespace OrderText
{
    constexpr int numUnits = 6;
    constexpr const char* prefix = "TB:";

    /** The tokens after the first three characters (the prefix is not checked), split at blanks, line
        feeds, carriage returns and tabs; empty tokens are dropped. */
    juce::StringArray tokensOf (const juce::String& text);

    /** The leading decimal integer of a token as the C library reads it: an optional sign, then digits;
        0 without digits. Saturates instead of overflowing. */
    juce::int64 leadingDecimal (const juce::String& token);

    /** Six 0-based unit indices: token i's value minus 1, clamped to 0..5; an entry without a token
        keeps its default index i; tokens past the sixth are ignored. */
    ProcessOrderState::Order parse (const juce::String& text);

    /** A text with the prefix cut to its first six tokens (rejoined by single blanks), so a stored order
        never builds more than six tiles; any other text is returned unchanged. */
    juce::String limitedForToolbar (const juce::String& text);
}
