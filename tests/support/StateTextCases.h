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
    /** The caps, restated: a whole state's text, the preset name, the effect order, any other text, and
        the trees a state brings that every save writes back (the wave-shaper shape "wsshape" and the
        table trees "pte1".."pte4", together, as a preset file holds them). */
    constexpr size_t stateTextCap = 8u << 20, presetNameCap = 4096, orderTextCap = 1024, valueTextCap = 65536,
                     retainedTreeCap = 64u << 10;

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

    /** A character (its name, which needs no escaping) and what it takes: in the state's text as
        written here, once read, and once the plug-in writes it back (the framework escapes all but a
        few ASCII characters). */
    struct EscapedUnit
    {
        const char* what;
        std::string text;
        size_t readBytes, writtenBytes;
    };

    inline std::vector<EscapedUnit> escapedUnits()
    {
        return {
            { "quote marks", "&quot;", 1, 6 },                 // &quot;
            { "greater-than signs", "&gt;", 1, 4 },            // &gt;
            { "e acute", "\xc3\xa9", 2, 6 },                   // &#233;
            { "U+1F600", "\xf0\x9f\x98\x80", 4, 9 },           // &#128512;
        };
    }

    /** A tree tagged tag that takes exactly bytes once a preset holds it: "\r\n  <tag>", a line
        "\r\n    <c v=\"...\"/>" for each child, and "\r\n  </tag>". Each child's value holds unit as
        often as the value cap allows; the last one's is topped up with 'x'. */
    inline std::string treeWrittenAs (const std::string& tag, size_t bytes, const EscapedUnit& unit)
    {
        const size_t around = 13 + 2 * tag.size(), perChild = 15;
        const size_t fullUnits = 60000 / unit.readBytes, fullBytes = fullUnits * unit.writtenBytes;
        if (bytes < around + perChild)
            throw std::length_error ("a tree cannot be written in so few bytes");

        std::string text = "<" + tag + ">";
        const auto child = [&text, &unit] (size_t units, size_t topUp)
        {
            text += "<c v=\"";
            for (size_t i = 0; i < units; ++i)
                text += unit.text;
            text.append (topUp, 'x');
            text += "\"/>";
        };
        auto left = bytes - around;
        for (; left >= 2 * perChild + fullBytes; left -= perChild + fullBytes)
            child (fullUnits, 0);
        const auto last = left - perChild;
        child (last / unit.writtenBytes, last % unit.writtenBytes);
        return text + "</" + tag + ">";
    }

    /** state with its wave-shaper shape replaced by shape (a whole element), followed by trees. */
    inline std::string withRetainedTrees (const std::string& state, const std::string& shape, const std::string& trees = {})
    {
        const std::string close = "</wsshape>";
        const auto start = state.find ("<wsshape"), end = state.find (close);
        if (start == std::string::npos || end == std::string::npos)
            throw std::invalid_argument ("the state has no shape with points");
        return state.substr (0, start) + shape + trees + state.substr (end + close.size());
    }

    /** A shape of children with 2048 attributes each, every name new: stemBytes of 'n' and a number. */
    inline std::string wideShape (int children, size_t stemBytes)
    {
        std::string shape = "<wsshape>";
        const std::string stem (stemBytes, 'n');
        int name = 0;
        for (int child = 0; child < children; ++child)
        {
            shape += "<wide";
            for (int i = 0; i < 2048; ++i)
                shape += " " + stem + std::to_string (name++) + "=\"1\"";
            shape += "/>";
        }
        return shape + "</wsshape>";
    }

    /** The cases for the retained trees (see retainedTreeCap), added through add (what, text, accepted,
        preset name) to a state named through named. */
    template <typename Add, typename Named>
    void addRetainedTreeCases (Add&& add, Named&& named)
    {
        for (const auto& unit : escapedUnits())
        {
            const auto what = std::string ("a shape full of ") + unit.what;
            add (what + " at the cap", withRetainedTrees (named (unit.what), treeWrittenAs ("wsshape", retainedTreeCap, unit)),
                 true, unit.what);
            add (what + " one byte over the cap", withRetainedTrees (named (unit.what), treeWrittenAs ("wsshape", retainedTreeCap + 1, unit)),
                 false, "");
        }

        // The cap holds for the shape and the four table trees together.
        const auto quote = escapedUnits().front();
        const auto spread = [&] (size_t extra)
        {
            const auto share = retainedTreeCap / 5;
            std::string tables;
            for (int unit = 1; unit <= 4; ++unit)
                tables += treeWrittenAs ("pte" + std::to_string (unit), share, quote);
            return withRetainedTrees (named ("tables"), treeWrittenAs ("wsshape", retainedTreeCap - 4 * share + extra, quote), tables);
        };
        add ("a shape and four table trees at the cap together", spread (0), true, "tables");
        add ("a shape and four table trees one byte over the cap together", spread (1), false, "");

        // Applying a state keeps the first child tagged exactly so; the cap is on what it keeps.
        const std::string small = "<wsshape><point1 xfactor=\"0.5\"/></wsshape>";
        const auto over = treeWrittenAs ("wsshape", retainedTreeCap + 1, quote);
        add ("a shape over the cap after the shape kept", withRetainedTrees (named ("second shape"), small, over), true, "second shape");
        add ("a shape after one over the cap", withRetainedTrees (named ("first shape"), over, small), false, "");
        add ("a tree over the cap that is not kept", withRetainedTrees (named ("not kept"), small, treeWrittenAs ("WSSHAPE", retainedTreeCap + 1, quote)
                                                                                              + treeWrittenAs ("pte5", retainedTreeCap + 1, quote)),
             true, "not kept");

        // Quote marks in single-quoted values take one byte each where they came and six once saved:
        // 1.5 MB that a save would write as 8.7 MB, more than any door takes.
        std::string quotes = "<wsshape><point1";
        for (int i = 0; i < 22; ++i)
            quotes += " q" + std::to_string (i) + "='" + std::string (valueTextCap, '"') + "'";
        add ("a shape of 22 values of 65,536 quote marks", withRetainedTrees (named ("quotes"), quotes + "/></wsshape>"), false, "");

        // Elements as wide as the parser takes; then as many of them as it takes besides the root's
        // attributes, and fewer with longer names, each beyond the cap.
        add ("a shape of 2 elements with 2048 new attribute names each", withRetainedTrees (named ("wide"), wideShape (2, 1)), true, "wide");
        add ("a shape of 31 elements with 2048 new attribute names each", withRetainedTrees (named ("wider"), wideShape (31, 1)), false, "");
        add ("a shape of 5 elements with 2048 new attribute names of over 100 bytes each",
             withRetainedTrees (named ("long names"), wideShape (5, 101)), false, "");

        // A preset's text continues an element's attributes on new lines indented past its tag: under
        // a tag of 20,000 characters, each takes 20 KB there, though the whole takes 21 KB on one line.
        std::string longTag = "<wsshape><" + std::string (20000, 't');
        for (int i = 0; i < 10; ++i)
            longTag += " a" + std::to_string (i) + "=\"" + std::string (60, 'v') + "\"";
        add ("a shape element of a long tag whose attributes a preset wraps", withRetainedTrees (named ("long tag"), longTag + "/></wsshape>"),
             false, "");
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
        addRetainedTreeCases (add, named);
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
