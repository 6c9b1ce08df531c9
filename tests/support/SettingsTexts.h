#pragma once

#include <string>

/** Settings files packed up to the caps, for the settings tests, the host tests and the benchmark.
    Plain C++, so every test program can use them. */
namespace qvtest
{
    /** A settings file of count keys named "key0", "key1"..., each value given as it stands in the file
        between single quotes (so a '"' in it stays one byte). */
    inline std::string settingsWithKeys (int count, const std::string& valueText)
    {
        std::string text = "<PROPERTIES>";
        text.reserve ((size_t) count * (valueText.size() + 32));
        for (int i = 0; i < count; ++i)
            text += "<VALUE name=\"key" + std::to_string (i) + "\" val='" + valueText + "'/>";
        return text + "</PROPERTIES>";
    }

    /** A settings file of count distinct keys of three characters without values, 19 bytes each:
        55,000 of them fill the file to just under 1 MiB. */
    inline std::string settingsWithShortKeys (int count)
    {
        static const std::string digits = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
        std::string text = "<PROPERTIES>";
        text.reserve ((size_t) count * 19 + 32);
        for (int i = 0; i < count; ++i)
            text += std::string ("<VALUE name=\"") + digits[(size_t) i % 62] + digits[(size_t) i / 62 % 62]
                  + digits[(size_t) i / 3844 % 62] + "\"/>";
        return text + "</PROPERTIES>";
    }
}
