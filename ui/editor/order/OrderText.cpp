/*
 * Reads order texts leniently, turning odd tokens into valid unit indices instead of reporting
 * errors. tokensOf serves both parse, which needs the numbers, and limitedForToolbar, which only
 * counts tokens and cuts the surplus. No state is kept between calls.
 */
#include "OrderText.h"

namespace OrderText
{
    juce::StringArray tokensOf (const juce::String& text)
    {
        juce::StringArray tokens;
        tokens.addTokens (text.substring (3), " \n\r\t", "");
        tokens.removeEmptyStrings (false);
        return tokens;
    }

    juce::int64 leadingDecimal (const juce::String& token)
    {
        auto p = token.getCharPointer();
        const bool negative = *p == '-';
        if (*p == '-' || *p == '+')
            ++p;

        // At this limit value * 10 + 9 still fits, so the next digit cannot overflow before jmin
        // caps it.
        constexpr juce::int64 limit = std::numeric_limits<juce::int64>::max() / 10 - 9;
        juce::int64 value = 0;
        for (; *p >= '0' && *p <= '9'; ++p)
            value = juce::jmin (limit, value * 10 + (juce::int64) (*p - '0'));

        return negative ? -value : value;
    }

    ProcessOrderState::Order parse (const juce::String& text)
    {
        const auto tokens = tokensOf (text);
        ProcessOrderState::Order order { 0, 1, 2, 3, 4, 5 };
        // "TB:3 1" gives 2, 0, 2, 3, 4, 5; repeats are kept. "9" becomes 8 and clamps to 5, "x"
        // becomes -1 and clamps to 0. Clamping comes before the cast to int, which could not hold
        // a saturated value.
        for (int i = 0; i < juce::jmin (numUnits, tokens.size()); ++i)
            order[(size_t) i] = (int) juce::jlimit ((juce::int64) 0, (juce::int64) numUnits - 1,
                                                    leadingDecimal (tokens[i]) - 1);
        return order;
    }

    juce::String limitedForToolbar (const juce::String& text)
    {
        if (! text.startsWith (prefix))
            return text;

        auto tokens = tokensOf (text);
        if (tokens.size() <= numUnits)
            return text;

        tokens.removeRange (numUnits, tokens.size() - numUnits);
        return prefix + tokens.joinIntoString (" ");
    }
}
