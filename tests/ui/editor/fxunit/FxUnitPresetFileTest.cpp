#include <gtest/gtest.h>
#include "ui/editor/fxunit/FxUnitPresetFile.h"
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>

using FxUnitPresetFile::UnitValues;

namespace
{
    // The file's attributes as the format defines them, each with its default and the value it fills.
    struct Field
    {
        juce::String attribute;
        double whenMissing;
        std::function<double& (UnitValues&)> value;
    };

    std::vector<Field> allFields()
    {
        std::vector<Field> fields;
        for (int u = 0; u < 4; ++u)
        {
            const auto unit = "knobUnit" + juce::String (u + 1);
            fields.push_back ({ unit + "_mainknob",     0.0, [u] (UnitValues& v) -> double& { return v.knobUnits[u].value; } });
            fields.push_back ({ unit + "_modknob1_dep", 0.5, [u] (UnitValues& v) -> double& { return v.knobUnits[u].depth[0]; } });
            fields.push_back ({ unit + "_modknob1_src", 0.0, [u] (UnitValues& v) -> double& { return v.knobUnits[u].source[0]; } });
            fields.push_back ({ unit + "_modknob2_dep", 0.5, [u] (UnitValues& v) -> double& { return v.knobUnits[u].depth[1]; } });
            fields.push_back ({ unit + "_modknob2_src", 0.0, [u] (UnitValues& v) -> double& { return v.knobUnits[u].source[1]; } });
            fields.push_back ({ "button" + juce::String (u + 1), 0.0, [u] (UnitValues& v) -> double& { return v.buttons[u]; } });
        }
        fields.push_back ({ "sliderUnit_slider",       0.0, [] (UnitValues& v) -> double& { return v.sliderUnit.value; } });
        fields.push_back ({ "sliderUnit_modknob1_dep", 0.5, [] (UnitValues& v) -> double& { return v.sliderUnit.depth[0]; } });
        fields.push_back ({ "sliderUnit_modknob1_src", 0.0, [] (UnitValues& v) -> double& { return v.sliderUnit.source[0]; } });
        fields.push_back ({ "sliderUnit_modknob2_dep", 0.5, [] (UnitValues& v) -> double& { return v.sliderUnit.depth[1]; } });
        fields.push_back ({ "sliderUnit_modknob2_src", 0.0, [] (UnitValues& v) -> double& { return v.sliderUnit.source[1]; } });
        fields.push_back ({ "fxindex",                 0.0, [] (UnitValues& v) -> double& { return v.fxIndex; } });
        return fields;
    }

    UnitValues readText (const juce::String& xmlText)
    {
        auto element = juce::XmlDocument::parse (xmlText);
        EXPECT_NE (element, nullptr) << xmlText;
        return element != nullptr ? FxUnitPresetFile::fromTree (juce::ValueTree::fromXml (*element)) : UnitValues();
    }

    struct TempFolder
    {
        juce::TemporaryFile holder;
        juce::File root { holder.getFile() };
        TempFolder()  { root.createDirectory(); }
        ~TempFolder() { root.deleteRecursively (false); }
    };
}

// Every attribute of the table reads its own field, and only that one; missing ones take their defaults.
TEST (FxUnitPresetFile, EachAttributeFillsItsOwnFieldAndMissingOnesTakeTheirDefaults)
{
    const auto fields = allFields();
    EXPECT_EQ (FxUnitPresetFile::toTree ({}).getNumProperties(), (int) fields.size());   // no attribute outside the table

    auto defaults = FxUnitPresetFile::fromTree (juce::ValueTree ("qvfxunit"));
    for (const auto& f : fields)
        EXPECT_EQ (f.value (defaults), f.whenMissing) << f.attribute;

    for (const auto& f : fields)
    {
        SCOPED_TRACE (f.attribute.toStdString());
        auto values = readText ("<qvfxunit " + f.attribute + "=\"7\"/>");
        EXPECT_EQ (f.value (values), 7.0);
        for (const auto& other : fields)
            if (&other != &f)
                EXPECT_EQ (other.value (values), other.whenMissing) << other.attribute;
    }
}

// The root tag is not compared, unknown attributes and children are ignored, and "button" is on only above 0.5.
TEST (FxUnitPresetFile, ForeignRootIsReadAndButtonsNeedMoreThanAHalf)
{
    const auto values = readText ("<somethingelse button1=\"0.5\" button2=\"0.5000001\" button3=\"1\" button4=\"-3\""
                                  " knobUnit2_mainknob=\"0.75\" volume=\"9\">"
                                  "<qvfxunit knobUnit1_mainknob=\"0.9\" fxindex=\"4\"/></somethingelse>");
    EXPECT_FALSE (values.isButtonOn (0));
    EXPECT_TRUE (values.isButtonOn (1));
    EXPECT_TRUE (values.isButtonOn (2));
    EXPECT_FALSE (values.isButtonOn (3));
    EXPECT_EQ (values.knobUnits[1].value, 0.75);
    EXPECT_EQ (values.knobUnits[0].value, 0.0);   // the child's attributes are not read
    EXPECT_EQ (values.getFxIndex(), 0);
}

// Any decimal text reads as the framework reads numbers; text that gives no finite number reads as the
// attribute's default, for a depth (default 0.5) as for the type index (integer text only).
TEST (FxUnitPresetFile, TextThatIsNoFiniteNumberReadsAsTheDefault)
{
    struct Case { const char* text; double depth; double index; };
    const Case cases[] =
    {
        { "0.25",      0.25,   0.0 },
        { "  -0.25",  -0.25,   0.0 },
        { "+0.125",    0.125,  0.0 },
        { "0.25abc",   0.25,   0.0 },
        { "1e-3",      0.001,  1.0 },
        { "12",        12.0,  12.0 },
        { "7.9",       7.9,    7.0 },
        { "-2",       -2.0,   -2.0 },
        { "",          0.5,    0.0 },
        { "abc",       0.5,    0.0 },
        { "nan",       0.5,    0.0 },
        { "NaN",       0.5,    0.0 },
        { "inf",       0.5,    0.0 },
        { "-Infinity", 0.5,    0.0 },
        { "1e999",     0.5,    1.0 },
        { "99999999999999999999", 1.0e20, 0.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        const auto values = readText (juce::String ("<qvfxunit knobUnit3_modknob2_dep=\"") + c.text
                                      + "\" sliderUnit_modknob1_dep=\"" + c.text + "\" fxindex=\"" + c.text + "\"/>");
        EXPECT_EQ (values.knobUnits[2].depth[1], c.depth);
        EXPECT_EQ (values.sliderUnit.depth[0], c.depth);
        EXPECT_EQ (values.fxIndex, c.index);
    }

    // Numbers already held as numbers (a tree built in code) obey the same rule.
    juce::ValueTree tree ("qvfxunit");
    tree.setProperty ("knobUnit1_modknob1_dep", std::numeric_limits<double>::quiet_NaN(), nullptr);
    tree.setProperty ("knobUnit1_mainknob", std::numeric_limits<double>::infinity(), nullptr);
    tree.setProperty ("knobUnit2_mainknob", 0.625, nullptr);
    tree.setProperty ("fxindex", 1.0e12, nullptr);
    const auto values = FxUnitPresetFile::fromTree (tree);
    EXPECT_EQ (values.knobUnits[0].depth[0], 0.5);
    EXPECT_EQ (values.knobUnits[0].value, 0.0);
    EXPECT_EQ (values.knobUnits[1].value, 0.625);
    EXPECT_EQ (values.fxIndex, 0.0);
}

// Written text reads back to exactly the same doubles, including values whose shortest exact form needs
// all 17 digits and values far below 1e-5 (where the framework's own number text keeps only 15).
TEST (FxUnitPresetFile, WrittenFileReadsBackEveryValueExactly)
{
    const auto fields = allFields();
    UnitValues written;
    int n = 0;
    for (const auto& f : fields)
    {
        ++n;
        if (f.attribute == "fxindex")
            f.value (written) = 22.0;
        else if (f.attribute.startsWith ("button"))
            f.value (written) = (n % 2) == 0 ? 1.0 : 0.0;
        else
            f.value (written) = std::nextafter (n / 31.0, 1.0) * ((n % 3) == 0 ? 1.0e-7 : 1.0) * ((n % 4) == 0 ? -1.0 : 1.0);
    }

    TempFolder folder;
    const auto file = folder.root.getChildFile ("unit.qvfxunit");
    auto xml = FxUnitPresetFile::toTree (written).createXml();
    ASSERT_NE (xml, nullptr);
    const juce::String name (juce::CharPointer_UTF8 ("Gr\xc3\xbc\xc3\x9f" "e & <co>"));
    xml->setAttribute ("presetname", name);
    ASSERT_TRUE (FxUnitPresetFile::writeFile (file, *xml).wasOk());

    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << text;

    const auto element = FxUnitPresetFile::readFile (file);
    ASSERT_NE (element, nullptr);
    EXPECT_EQ (element->getTagName(), "qvfxunit");
    EXPECT_EQ (element->getNumChildElements(), 0);
    EXPECT_EQ (element->getStringAttribute ("presetname"), name);

    auto read = FxUnitPresetFile::fromTree (juce::ValueTree::fromXml (*element));
    for (const auto& f : fields)
        EXPECT_EQ (f.value (read), f.value (written)) << f.attribute;
}

// Files from outside: a document type (which could pull in another file), a file beyond the cap, bytes
// that are no UTF-8 and text that is no XML all give no element.
TEST (FxUnitPresetFile, RefusedFilesGiveNoElement)
{
    TempFolder folder;
    const auto secret = folder.root.getChildFile ("secret.txt");
    secret.replaceWithText ("0.9");

    struct Case { const char* name; juce::String content; };
    const Case cases[] =
    {
        { "system entity", "<?xml version=\"1.0\"?><!DOCTYPE qvfxunit [<!ENTITY v SYSTEM \"" + secret.getFullPathName()
                           + "\">]><qvfxunit knobUnit1_mainknob=\"&v;\"/>" },
        { "external dtd",  "<!DOCTYPE qvfxunit SYSTEM \"" + secret.getFullPathName() + "\"><qvfxunit knobUnit1_mainknob=\"0.9\"/>" },
        { "not xml",       "knobUnit1_mainknob=0.9" },
        { "empty",         "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto file = folder.root.getChildFile (juce::String (c.name) + ".qvfxunit");
        file.replaceWithText (c.content);
        EXPECT_EQ (FxUnitPresetFile::readFile (file), nullptr);
    }

    const auto latin1 = folder.root.getChildFile ("latin1.qvfxunit");
    const char bytes[] = "<qvfxunit presetname=\"Gr\xfc\xdf" "e\" knobUnit1_mainknob=\"0.9\"/>";
    latin1.replaceWithData (bytes, sizeof (bytes) - 1);
    EXPECT_EQ (FxUnitPresetFile::readFile (latin1), nullptr);

    // 100 MB (sparse): refused by its size before anything is read.
    const auto huge = folder.root.getChildFile ("huge.qvfxunit");
    huge.replaceWithText ("<qvfxunit knobUnit1_mainknob=\"0.9\"/>");
    std::filesystem::resize_file (huge.getFullPathName().toStdString(), 100u * 1024u * 1024u);
    EXPECT_EQ (FxUnitPresetFile::readFile (huge), nullptr);

    EXPECT_EQ (FxUnitPresetFile::readFile (folder.root.getChildFile ("missing.qvfxunit")), nullptr);
    EXPECT_EQ (FxUnitPresetFile::readFile (folder.root), nullptr);
}
