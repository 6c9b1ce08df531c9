/*
 * Holds the source data of the effect-unit types as literals and copies it once into the public
 * arrays of the table. A row's position in the array is its type number, so moving a row renumbers
 * types. The constructor walks the rows, turns captions into strings, copies the defaults and the
 * pop-up flag, and has makeFxFormatter turn each format rule into a callable. The strings and
 * formatters hold their own copies, so the finished table no longer refers to the rows.
 */
#include "FxTypeTable.h"

namespace
{
    using F = FxFormat;

    // One type's data, filled by position: a row must keep the order knob captions, button
    // captions, defaults, pop-up flag, formats. A row missing from the end of the array would
    // still compile, zero-filled and with null caption pointers, while one too many would not
    // compile.
    struct TypeRow
    {
        // Index k means the same knob in knobs, buttons and formats, and in the first four
        // defaults.
        const char* knobs[FxTypeTable::numKnobs];
        const char* buttons[FxTypeTable::numKnobs];
        // Normalised positions, not displayed values: the 0.5 for "L-R Offst" in row 1 reads "0%"
        // through spread30, since floor (60 * 0.5 - 30) is 0.
        float defaults[FxTypeTable::numDefaults];
        bool popupOnFirstKnob; // no type shows a pop-up on another knob
        // F::none makes the knob's text "----". It also stands on captioned knobs such as "Time",
        // so it does not mark a knob as unused.
        FxFormat formats[FxTypeTable::numKnobs];
    };

    // Captions are kept exactly as the panel shows them, "SampRare" and the trailing blanks included.
    const TypeRow rows[FxTypeTable::numTypes] = {
        { { "----", "----", "----", "----" },           { "----", "----", "----", "----" },     { 0, 0, 0, 0, 0.5f },             false, { F::none, F::none, F::none, F::none } },
        { { "Time", "L-R Offst", "FBK", "Tone" },       { "Sync", "----", "XFB", "----" },      { 0.5f, 0.5f, 0.5f, 0.5f, 1 },    true,  { F::none, F::spread30, F::plain100, F::plain100 } },
        { { "Time", "Interval", "FBK", "Tone" },        { "Sync", "----", "----", "----" },     { 0.5f, 1, 0.5f, 0.5f, 1 },       true,  { F::none, F::none, F::plain100, F::plain100 } },
        { { "Time", "L-R Offst", "FBK", "Tone" },       { "Sync", "----", "XFB", "----" },      { 0.5f, 0.5f, 0.5f, 0.5f, 1 },    true,  { F::none, F::spread30, F::plain100, F::plain100 } },
        { { "Time", "Spread", "FBK", "Tone" },          { "Sync", "Width", "----", "----" },    { 0.5f, 0.5f, 0.5f, 0.5f, 1 },    true,  { F::none, F::spread100, F::plain100, F::plain100 } },
        { { "L-Delay", "R-Delay", "Gain", "----" },     { "----", "----", "----", "----" },     { 0, 0, 0, 0, 1 },                false, { F::ms40, F::ms40, F::gain12, F::none } },
        { { "Type", "Cutoff", "Reso", "Smooth" },       { "----", "----", "----", "----" },     { 0, 1, 0, 0.5f, 1 },             false, { F::none, F::plain100, F::plain100, F::none } },
        { { "HP", "LP", "Gain", "----" },               { "----", "----", "----", "----" },     { 0, 1, 0, 0, 1 },                false, { F::plain100, F::plain100, F::gain12, F::none } },
        { { "Vowel", "Smooth", "Char", "Gain" },        { "----", "----", "----", "----" },     { 0, 0.5f, 0, 0, 1 },             true,  { F::vowel, F::percent, F::voice, F::gain12 } },
        { { "Delay1", "Delay2", "FB", "CTone" },        { "Long1", "Long2", "XFB", "----" },    { 0.5f, 0.5f, 0.5f, 0.5f, 0.5f }, false, { F::ms10to25, F::ms10to25, F::plain100, F::plain100 } },
        { { "Rate", "Depth", "HP", "LP" },              { "----", "----", "----", "----" },     { 0.5f, 0.5f, 0, 1, 0.5f },       false, { F::rate2, F::percent, F::plain100, F::plain100 } },
        { { "Rate", "Depth", "FBK", "Delay" },          { "----", "Width", "+/-", "----" },     { 0.5f, 0.5f, 0.5f, 0, 0.5f },    false, { F::rate10a, F::percent, F::plain100, F::none } },
        { { "Rate", "Q", "FBK", "Tone" },               { "----", "Width", "----", "----" },    { 0.5f, 0.5f, 0.5f, 0.5f, 0.5f }, false, { F::rate10b, F::percent, F::plain100, F::plain100 } },
        { { "Rate", "Width", "HP", "LP" },              { "Sync", "Sin/Tri", "----", "----" },  { 0.5f, 0, 0, 1, 1 },             false, { F::rate20, F::percent, F::plain100, F::plain100 } },
        { { "L-Shift", "R-Shift", "Gain", "----" },     { "Detune", "Detune", "----", "----" }, { 0.5f, 0.5f, 0, 0, 1 },          false, { F::semitones, F::semitones, F::gain12, F::none } },
        { { "F-Shift", "NSB", "Gain", "----" },         { "----", "----", "----", "----" },     { 0.5f, 0, 0, 0, 1 },             false, { F::shift1000, F::plain100, F::gain12, F::none } },
        { { "BitDep", "SampRare", "HP", "LP" },         { "1/2", "----", "----", "----" },      { 1, 1, 0, 1, 1 },                false, { F::bits, F::plain100, F::plain100, F::plain100 } },
        { { "Drive", "HP", "LP", "Level" },             { "----", "----", "----", "----" },     { 0, 0, 1, 1, 1 },                false, { F::plain100, F::plain100, F::plain100, F::plain100 } },
        { { "Gain", "HP", "LP", "Level" },              { "----", "----", "----", "----" },     { 0, 0, 1, 1, 1 },                false, { F::plain100, F::plain100, F::plain100, F::plain100 } },
        { { "Thresh", "Attack", "Release", "Gain" },    { "4/1/8/1", "----", "----", "----" },  { 1, 0.5f, 0.5f, 0, 1 },          false, { F::threshold, F::ms100, F::ms1000, F::gain12 } },
        { { "Thresh", "Attack", "Release", "Gain" },    { "----", "----", "----", "----" },     { 0, 0.5f, 0.5f, 0, 1 },          false, { F::threshold, F::ms500, F::ms1500, F::gain12 } },
        { { "Attack ", "Sustain ", "Gain", "----" },    { "----", "----", "----", "----" },     { 0.5f, 0.5f, 0, 0, 1 },          false, { F::spread100, F::spread100, F::gain12, F::none } },
        { { "Pre", "Decay", "HiDamp", "Gain" },         { "HiCut", "LoCut", "----", "----" },   { 0, 0.5f, 0.5f, 0, 0.5f },       false, { F::ms500z, F::plain100, F::plain100, F::gain12 } },
    };
}

FxTypeTable::FxTypeTable()
    : delayTimeFormatter (makeFxFormatter (FxFormat::ms1000x)),
      noteFormatter (makeFxFormatter (FxFormat::note))
{
    for (size_t type = 0; type < (size_t) numTypes; ++type)
    {
        const auto& row = rows[type];
        for (size_t k = 0; k < (size_t) numKnobs; ++k)
        {
            knobCaptions[type][k] = row.knobs[k];
            buttonCaptions[type][k] = row.buttons[k];
            // Made for F::none too, so none of the 23 * 4 entries is an empty std::function and
            // each can be called without testing it first.
            formatters[type][k] = makeFxFormatter (row.formats[k]);
        }
        // Runs one entry further than the knob loop, because the fifth default has no caption,
        // button or formatter beside it.
        for (size_t d = 0; d < (size_t) numDefaults; ++d)
            defaults[type][d] = row.defaults[d];
        // Entries 1 to 4 keep the zeros of the member's initialiser. Types 1 to 4 and 8 get a 1
        // here.
        popupFlags[type][0] = row.popupOnFirstKnob ? 1 : 0;
    }
}
