#pragma once

#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

/** States with texts just within and just beyond their caps, and in encodings other than UTF-8: every
    door that takes a state from outside (the host's state in both formats, the preset menu, the step
    buttons, the clipboard) is tried with each. Built from a valid state text, so a state taken shows by
    its preset name; every refused state is followed by a valid one, which must then be taken. Plain
    C++, so the test of the bare plug-in binary can use it too. */
namespace qvtest
{
    /** The caps, restated: a whole state's text, the preset name, the effect order, any other text. */
    constexpr size_t stateTextCap = 8u << 20, presetNameCap = 4096, orderTextCap = 1024, valueTextCap = 65536;

    struct StateTextCase
    {
        std::string what;
        std::string text;         // the state's bytes
        bool accepted;
        std::string presetName;   // the name an accepted state gives the plug-in
    };

    /** state with attribute name set to value (added after the root's tag when missing). The values
        used here need no escaping. */
    inline std::string withAttribute (std::string state, const std::string& name, const std::string& value)
    {
        const auto key = " " + name + "=\"";
        const auto at = state.find (key);
        if (at == std::string::npos)
            return state.insert (state.find (' '), key + value + "\"");
        const auto start = at + key.size();
        return state.replace (start, state.find ('"', start) - start, value);
    }

    /** state padded with blanks after the root's tag to exactly size bytes. */
    inline std::string paddedTo (std::string state, size_t size)
    {
        if (state.size() > size)
            throw std::length_error ("the state is longer than the size to pad to");
        return state.insert (state.find (' '), size - state.size(), ' ');
    }

    /** An ASCII text in UTF-16 or UTF-32, either byte order, with its byte-order mark. */
    inline std::string encoded (const std::string& ascii, size_t unitBytes, bool bigEndian)
    {
        std::string result;
        const auto put = [&] (unsigned long c)
        {
            for (size_t i = 0; i < unitBytes; ++i)
            {
                const auto shift = 8 * (bigEndian ? unitBytes - 1 - i : i);
                result += (char) ((c >> shift) & 0xff);
            }
        };
        put (0xfeff);
        for (auto c : ascii)
            put ((unsigned char) c);
        return result;
    }

    /** The cases for a valid state text of the plug-in whose root tag is followed by a blank. */
    inline std::vector<StateTextCase> stateTextCases (const std::string& state)
    {
        std::vector<StateTextCase> cases;
        int valid = 0;
        const auto named = [&state] (const std::string& name) { return withAttribute (state, "presetName", name); };
        const auto add = [&] (const std::string& what, const std::string& text, bool accepted, const std::string& name)
        {
            cases.push_back ({ what, text, accepted, name });
            if (! accepted)
            {
                const auto next = "valid " + std::to_string (++valid);
                cases.push_back ({ "a valid state after: " + what, named (next), true, next });
            }
        };
        const auto atCap = [&] (const std::string& what, const std::string& name, std::string value, size_t cap)
        {
            // value's first characters matter; the rest fills it to the cap and one byte beyond.
            value.resize (cap, value.back());
            add (what + " at its cap", withAttribute (named (what), name, value), true, what);
            add (what + " one byte over its cap", withAttribute (named (what), name, value + value.back()), false, {});
        };

        add ("an effect order of 300,000 characters", withAttribute (named ("order"), "procorder", "TB:" + std::string (299997, '1')), false, {});
        add ("a preset name of 50 MB", named (std::string (50000000, 'n')), false, {});
        {
            const auto name = std::string (presetNameCap, 'n');
            add ("a preset name at its cap", named (name), true, name);
            add ("a preset name one byte over its cap", named (name + "n"), false, {});
        }
        atCap ("an effect order", "procorder", "TB:2 1 3 4 5 6 ", orderTextCap);
        atCap ("a preset path", "lastPresetFolder", "/p", valueTextCap);
        add ("a whole state at its cap", paddedTo (named ("whole"), stateTextCap), true, "whole");
        add ("a whole state one byte over its cap", paddedTo (named ("whole"), stateTextCap + 1), false, {});
        add ("UTF-8 with a byte-order mark", "\xef\xbb\xbf" + named ("UTF-8"), true, "UTF-8");
        for (const auto& [what, unit, bigEndian] : { std::tuple { "UTF-16 LE", 2, false }, std::tuple { "UTF-16 BE", 2, true },
                                                     std::tuple { "UTF-32 LE", 4, false }, std::tuple { "UTF-32 BE", 4, true } })
            add (std::string (what) + " with a byte-order mark", encoded (named (what), (size_t) unit, bigEndian), false, {});
        return cases;
    }

    /** Host-state texts, the bytes the block's length states, that hold a zero byte: each is refused
        whole, whatever stands before the zero, and a valid state after it is taken. */
    inline std::vector<StateTextCase> zeroByteCases (const std::string& state)
    {
        const auto valid = withAttribute (state, "presetName", "before a zero");
        const auto after = [&state] (const std::string& what)
        {
            const auto name = "valid after " + what;
            return StateTextCase { "a valid state after " + what, withAttribute (state, "presetName", name), true, name };
        };
        return {
            { "a state, a zero byte and junk", valid + '\0' + "junk", false, {} },
            after ("junk"),
            { "a state, a zero byte and another state", valid + '\0' + withAttribute (state, "presetName", "behind a zero"), false, {} },
            after ("another state"),
            { "a state followed by UTF-16 text", valid + encoded (valid, 2, false), false, {} },
            after ("UTF-16"),
            { "a zero byte first", '\0' + valid, false, {} },
            after ("a zero first"),
        };
    }
}
