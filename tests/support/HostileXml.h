#pragma once

#include <string>
#include <vector>

/** XML texts built to hurt a reader: every door that reads state text from outside (the host's
    state in both formats, preset archives, the clipboard) is tried with each. Plain C++, so the test
    of the bare plug-in binary can use it too. */
namespace qvtest
{
    struct HostileXml
    {
        const char* what;
        std::string text;
        bool wellFormed;   // parses (as a foreign element); every other text is refused by the parser
    };

    /** The nesting limit of the state parser, restated: the cases sit just below and above it. */
    constexpr int stateNestingLimit = 64;

    inline std::string nested (const std::string& tag, int depth, const std::string& inner = {})
    {
        // One tag throughout, so the closing tags need no reversing.
        std::string text;
        text.reserve ((size_t) depth * (2 * tag.size() + 5) + inner.size());
        for (int i = 0; i < depth; ++i)
            text += "<" + tag + ">";
        text += inner;
        for (int i = 0; i < depth; ++i)
            text += "</" + tag + ">";
        return text;
    }

    inline std::vector<HostileXml> hostileXmlCases()
    {
        const std::string bomb = "<!DOCTYPE QVTESSELFREE [<!ENTITY e \"" + std::string (1000, 'x') + "\">]>";
        std::string references;
        for (int i = 0; i < 2000; ++i)
            references += "&e;";
        const std::string bombedState = "<QVTESSELFREE presetName=\"" + references + "\"/>";
        const std::string entityState = "<QVTESSELFREE presetName=\"&e;\"/>";
        const std::string doctype = "<!DOCTYPE QVTESSELFREE [<!ENTITY e \"evil\">]>";
        const std::string state = "<QVTESSELFREE presetName=\"evil\" amp_vol=\"0.5\"/>";

        return {
            { "quoted ?> in the declaration, then deep nesting", "<?xml a=\"?>" + nested ("a", 200000), false },
            { "quoted ?> in a processing instruction, then deep nesting", "<?x a=\"?>" + nested ("a", 200000), false },
            { "quoted ?> in the declaration, then an entity bomb", "<?xml a=\"?>" + bomb + bombedState, false },
            { "entity bomb", "<?xml version=\"1.0\"?>" + bomb + bombedState, false },
            { "document type after a comment", "<!-- <x> -->" + doctype + entityState, false },
            { "document type after a processing instruction", "<?pi <x a='?>'?>" + doctype + entityState, false },
            { "document type after a character data section", "<QVTESSELFREE><![CDATA[<x>]]>" + doctype + "&e;</QVTESSELFREE>", false },
            { "external document type", "<!DOCTYPE QVTESSELFREE SYSTEM \"file:///etc/passwd\">" + state, false },
            { "nesting just below the limit", nested ("deep", stateNestingLimit), true },
            { "nesting just above the limit", nested ("deep", stateNestingLimit + 1), false },
            { "undefined entity", entityState, false },
            { "invalid UTF-8", "<QVTESSELFREE presetName=\"\xc3\x28\xff\" amp_vol=\"0.5\"/>", false },
            { "a zero byte", std::string ("<QVTESSELFREE presetName=\"a") + '\0' + "b\"/>", false },
            { "truncated text", state.substr (0, state.size() / 2), false },
            { "unclosed root", "<QVTESSELFREE presetName=\"evil\">", false },
            { "two roots", state + state, false },
        };
    }
}
