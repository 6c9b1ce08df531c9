/*
 * Translates the values of one FX unit to and from XML attributes and moves the resulting element
 * in and out of a file. One constant table ties an attribute name to its default and its field,
 * and both directions walk that table, so reading and writing agree on names. Reading turns a
 * stored value into a finite number or the row's default; writing turns the field back into text.
 * File access goes through helpers, and a failed read surfaces as a null element. Nothing here
 * keeps state between calls.
 */
#include "FxUnitPresetFile.h"
#include "plugin/state/HostStateBlock.h"
#include "plugin/state/SafeXml.h"
#include "plugin/files/BoundedFileRead.h"
#include "plugin/files/SafeFileWrite.h"
#include <charconv>
#include <cmath>
#include <limits>

namespace FxUnitPresetFile
{
namespace
{
    using Values = UnitValues;

    // The value attributes, in writing order. A '#' in the name stands for the knob unit 1 .. 4; such a
    // row reaches that unit's field. Whole-number rows read integer text only.
    struct Row
    {
        const char* name;
        // Has to equal the field's initial value in UnitValues, because a default-constructed
        // object stands for a preset without attributes.
        double whenMissing;
        bool wholeNumber;
        // Returns a mutable reference so that one accessor serves both reading and writing; it
        // does not check the range of unit.
        double& (*field) (Values&, int unit);
    };

    const Row rows[] =
    {
        { "knobUnit#_mainknob",      0.0, false, [] (Values& v, int u) -> double& { return v.knobUnits[u].value; } },
        { "knobUnit#_modknob1_dep",  0.5, false, [] (Values& v, int u) -> double& { return v.knobUnits[u].depth[0]; } },
        { "knobUnit#_modknob1_src",  0.0, false, [] (Values& v, int u) -> double& { return v.knobUnits[u].source[0]; } },
        { "knobUnit#_modknob2_dep",  0.5, false, [] (Values& v, int u) -> double& { return v.knobUnits[u].depth[1]; } },
        { "knobUnit#_modknob2_src",  0.0, false, [] (Values& v, int u) -> double& { return v.knobUnits[u].source[1]; } },
        { "button#",                 0.0, false, [] (Values& v, int u) -> double& { return v.buttons[u]; } },
        { "sliderUnit_slider",       0.0, false, [] (Values& v, int)   -> double& { return v.sliderUnit.value; } },
        { "sliderUnit_modknob1_dep", 0.5, false, [] (Values& v, int)   -> double& { return v.sliderUnit.depth[0]; } },
        { "sliderUnit_modknob1_src", 0.0, false, [] (Values& v, int)   -> double& { return v.sliderUnit.source[0]; } },
        { "sliderUnit_modknob2_dep", 0.5, false, [] (Values& v, int)   -> double& { return v.sliderUnit.depth[1]; } },
        { "sliderUnit_modknob2_src", 0.0, false, [] (Values& v, int)   -> double& { return v.sliderUnit.source[1]; } },
        { "fxindex",                 0.0, true,  [] (Values& v, int)   -> double& { return v.fxIndex; } },
    };

    // Calls visit (attribute name, row, unit) for every attribute a row stands for.
    template <typename Visitor>
    void forEachAttribute (Visitor&& visit)
    {
        for (const auto& row : rows)
        {
            const juce::String pattern (row.name);
            if (! pattern.containsChar ('#'))
            {
                visit (juce::Identifier (pattern), row, 0);
                continue;
            }
            // Names count from 1 and arrays from 0: unit 2 of "button#" becomes "button3" and
            // reaches buttons[2].
            for (int unit = 0; unit < numKnobUnits; ++unit)
                visit (juce::Identifier (pattern.replace ("#", juce::String (unit + 1))), row, unit);
        }
    }

    // Decimal text as the framework's number conversion reads it (leading blanks and a '+' skipped,
    // trailing text ignored), but with overflow and non-numbers reported instead of guessed.
    bool parseNumber (const juce::String& text, bool wholeNumber, double& result)
    {
        // Held in a local because begin and end point into its characters.
        auto utf8 = text.trimStart().toStdString();
        const char* begin = utf8.data();
        const char* end = begin + utf8.size();
        // std::from_chars takes a minus sign but no leading plus.
        if (begin != end && *begin == '+')
            ++begin;

        if (wholeNumber)
        {
            int value = 0;
            const auto [ptr, error] = std::from_chars (begin, end, value);
            // Parsing stops at the first character that is no digit, so "3.7" gives 3, while
            // "3000000000" exceeds int and fails.
            if (error != std::errc() || ptr == begin)
                return false;
            result = value;
            return true;
        }

        double value = 0.0;
        const auto [ptr, error] = std::from_chars (begin, end, value);
        // std::from_chars also accepts "inf" and "nan", so success alone does not prove a finite
        // number.
        if (error != std::errc() || ptr == begin || ! std::isfinite (value))
            return false;
        result = value;
        return true;
    }

    double readValue (const juce::var& stored, const Row& row)
    {
        double value = row.whenMissing;

        if (stored.isString())
        {
            if (! parseNumber (stored.toString(), row.wholeNumber, value))
                return row.whenMissing;
            return value;
        }

        // Values read from XML arrive as strings; this branch serves trees whose properties were
        // set as numbers in code. A missing property is a void var and falls through to the
        // default.
        if (stored.isInt() || stored.isInt64() || stored.isDouble() || stored.isBool())
        {
            value = (double) stored;
            if (! std::isfinite (value))
                return row.whenMissing;
            if (row.wholeNumber)
            {
                // Converting a double outside int's range is undefined, so the range is tested
                // first. The bounds lie one beyond the limits because the cast drops the fraction:
                // 2147483647.5 still becomes 2147483647, but 2147483648.0 gives the default.
                if (value <= (double) std::numeric_limits<int>::min() - 1.0 || value >= (double) std::numeric_limits<int>::max() + 1.0)
                    return row.whenMissing;
                return (double) (int) value;
            }
            return value;
        }

        return row.whenMissing;
    }

    // The shortest decimal text that reads back to exactly the same double.
    juce::String formatNumber (double value, bool wholeNumber)
    {
        if (wholeNumber)
            return juce::String ((int) value);

        char buffer[64];
        const auto [end, error] = std::to_chars (buffer, buffer + sizeof (buffer), value);
        if (error != std::errc())
            return juce::String (value, 17);
        // std::to_chars writes no terminating zero, so the length has to be passed along.
        return juce::String (buffer, (size_t) (end - buffer));
    }
}

juce::Identifier rootTag()             { return "qvfxunit"; }
juce::Identifier presetNameAttribute() { return "presetname"; }

UnitValues fromTree (const juce::ValueTree& tree)
{
    UnitValues values;
    forEachAttribute ([&] (const juce::Identifier& name, const Row& row, int unit)
    {
        row.field (values, unit) = readValue (tree.getProperty (name), row);
    });
    return values;
}

juce::ValueTree toTree (const UnitValues& values)
{
    juce::ValueTree tree (rootTag());
    // The accessors need a non-const object, so they work on a copy of the caller's values.
    auto copy = values;
    forEachAttribute ([&] (const juce::Identifier& name, const Row& row, int unit)
    {
        tree.setProperty (name, formatNumber (row.field (copy, unit), row.wholeNumber), nullptr);
    });
    return tree;
}

std::unique_ptr<juce::XmlElement> readFile (const juce::File& file)
{
    juce::MemoryBlock data;
    if (BoundedFileRead::readFile (file, data, maxFileSize).failed())
        return nullptr;
    return HostStateBlock::parseUtf8 (static_cast<const char*> (data.getData()), (int) data.getSize());
}

juce::Result writeFile (const juce::File& file, const juce::XmlElement& element)
{
    return SafeFileWrite::replaceWith (file, SafeXml::writable (element).toString());
}
}
