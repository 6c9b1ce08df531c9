#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <memory>

/** The FX-unit preset file: one UTF-8 XML element "qvfxunit" without children whose attributes hold the
    values of one FX unit (four knob units with a switch each, the slider unit, the type index) and, when
    saved under a new name, "presetname". Files come from outside: reads are capped, a document type is
    refused, the root tag is not compared, unknown attributes are ignored, and a value that is missing or
    is no finite number reads as its attribute's default. Message thread or any thread. */
namespace FxUnitPresetFile
{
    constexpr int numKnobUnits = 4;

    /** The largest file read; a preset is a few kilobytes. */
    constexpr size_t maxFileSize = 1024 * 1024;

    /** A control's value and its two modulation slots (depth -1..1, source 0 none, 1-4 units, 5-8 macros). */
    struct Control
    {
        double value = 0.0;
        double depth[2] { 0.5, 0.5 };
        double source[2] { 0.0, 0.0 };
    };

    /** The values of one unit; a default-constructed one holds every attribute's default. */
    struct UnitValues
    {
        Control knobUnits[numKnobUnits];
        double buttons[numKnobUnits] {};   // greater than 0.5 is on
        Control sliderUnit;
        double fxIndex = 0.0;               // item index of the type selector, always a whole number

        bool isButtonOn (int unit) const noexcept { return buttons[unit] > 0.5; }
        int getFxIndex() const noexcept           { return (int) fxIndex; }
    };

    juce::Identifier rootTag();             // "qvfxunit"
    juce::Identifier presetNameAttribute(); // "presetname"

    /** The values a tree's (or an element's) attributes give, whatever its type. */
    UnitValues fromTree (const juce::ValueTree& tree);
    /** A "qvfxunit" tree holding every value attribute as decimal text that reads back to the same value. */
    juce::ValueTree toTree (const UnitValues& values);

    /** The element of a preset file, or nullptr when the file is missing, larger than maxFileSize, not
        UTF-8, carries a document type or is no XML. Reads no other file. */
    std::unique_ptr<juce::XmlElement> readFile (const juce::File& file);
    /** Writes the element as the file's new content (XML header, UTF-8) through a temporary file renamed
        over the old one; on failure the old file stays as it was. */
    juce::Result writeFile (const juce::File& file, const juce::XmlElement& element);
}
