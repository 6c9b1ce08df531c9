// Loads the built VST3 bundle with JUCE's own plug-in hosting, as a host would.
#include "PluginHost.h"
#include "plugin/params/ParamDefTable.h"
#include <gtest/gtest.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstunits.h>

namespace
{
    // Each test gets its own freshly loaded instance, so nothing one test sets can reach another.
    // A fatal failure in SetUp keeps GoogleTest from running the test body, so the bodies use
    // plugin without a null check. Only the audio test prepares the instance.
    struct Vst3 : ::testing::Test
    {
        void SetUp() override
        {
            plugin = qvhost::loadVst3 (juce::File (QV_VST3_BUNDLE), 44100.0, 512, error, &description);
            ASSERT_NE (plugin, nullptr) << error;
        }

        juce::String error;
        juce::PluginDescription description;
        std::unique_ptr<juce::AudioPluginInstance> plugin;
    };
}

TEST_F (Vst3, Identity)
{
    EXPECT_EQ (description.name, "QV-Tessel_free");
    EXPECT_EQ (description.manufacturerName, "QV-Sonics");
    EXPECT_EQ (description.version, "1.0.2");
    EXPECT_EQ (description.category, "Fx|Delay");
    EXPECT_FALSE (description.isInstrument);
    EXPECT_FALSE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());
    EXPECT_EQ (plugin->getTailLengthSeconds(), 0.0);

    // The counts are fatal checks because getBus returns null for a bus that does not exist, and
    // its result is dereferenced below.
    ASSERT_EQ (plugin->getBusCount (true), 2);
    ASSERT_EQ (plugin->getBusCount (false), 1);
    EXPECT_EQ (plugin->getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (plugin->getBus (true, 1)->getName(), "Sidechain");
    EXPECT_EQ (plugin->getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (plugin->getChannelCountOfBus (true, 0), 2);
    EXPECT_EQ (plugin->getChannelCountOfBus (true, 1), 1);
    EXPECT_EQ (plugin->getChannelCountOfBus (false, 0), 2);
}

TEST_F (Vst3, TheOneProgramIsNamedDefault)
{
    // The plug-in's program list, as a host reads it from the component's unit information.
    struct Visitor : juce::ExtensionsVisitor
    {
        // No reference is taken here, so the pointer is good only while the fixture's plugin
        // lives.
        void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
        Steinberg::Vst::IComponent* component = nullptr;
    } visitor;
    plugin->getExtensions (visitor);
    ASSERT_NE (visitor.component, nullptr);

    Steinberg::Vst::IUnitInfo* units = nullptr;
    // queryInterface hands back a counted reference, which the release at the end of the test
    // returns. Once units is known to be non-null the checks are EXPECTs, so a failed one still
    // reaches that release.
    ASSERT_EQ (visitor.component->queryInterface (Steinberg::Vst::IUnitInfo_iid, (void**) &units), Steinberg::kResultOk);
    ASSERT_NE (units, nullptr);
    // Reads the fixed UTF-16 array up to its zero terminator.
    const auto text = [] (const Steinberg::Vst::String128& s) { return juce::String (juce::CharPointer_UTF16 ((const juce::CharPointer_UTF16::CharType*) s)); };

    EXPECT_EQ (units->getProgramListCount(), 1);
    Steinberg::Vst::ProgramListInfo list {};
    EXPECT_EQ (units->getProgramListInfo (0, list), Steinberg::kResultTrue);
    EXPECT_EQ (text (list.name), "Factory Presets");
    EXPECT_EQ (list.programCount, 1);

    Steinberg::Vst::String128 name {};
    // The program is looked up by the list's ID, filled in by the call above, and by its index
    // within that list.
    EXPECT_EQ (units->getProgramName (list.id, 0, name), Steinberg::kResultTrue);
    EXPECT_EQ (text (name), "Default");
    units->release();
}

TEST_F (Vst3, ProcessesAudioWithoutNaN)
{
    plugin->prepareToPlay (44100.0, 512);
    const auto input = qvhost::makeDemoSignal (44100.0, 1.0);
    const auto output = qvhost::render (*plugin, input, 512);
    ASSERT_EQ (output.getNumSamples(), input.getNumSamples());
    // isfinite rejects infinities as well as NaN, and the fatal check stops at the first bad
    // sample.
    for (int ch = 0; ch < output.getNumChannels(); ++ch)
        for (int i = 0; i < output.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (output.getSample (ch, i)));
    plugin->releaseResources();
}

TEST_F (Vst3, ParametersInTableOrderWithNamesRangesAndDefaults)
{
    ParamDefTable table;
    table.build();
    const auto& parameters = plugin->getParameters();

    // The host's bypass is the plug-in's own "Master Bypass": the client appends no bypass of its own.
    ASSERT_EQ (parameters.size(), table.size());
    EXPECT_EQ (plugin->getBypassParameter(), parameters[table.indexOf ("master_byp")]);
    // The loop below would still pass if the table and the plug-in were reordered together; these
    // literal names pin the positions.
    EXPECT_EQ (parameters[0]->getName (128), "Delay Mode");
    EXPECT_EQ (parameters[1]->getName (128), "Dummy01");
    EXPECT_EQ (parameters[121]->getName (128), "Rnd Range EQ");

    for (int i = 0; i < table.size(); ++i)
    {
        SCOPED_TRACE (table.getId (i));
        auto* p = parameters[i];
        const auto range = table.getRange (i);
        EXPECT_EQ (p->getName (128), table.getName (i));
        EXPECT_TRUE (p->isAutomatable());
        // The host's values run from 0 to 1, the table's in the parameter's own units: on a linear
        // range of 0 to 200, a default of 50 becomes 0.25.
        EXPECT_NEAR (p->getDefaultValue(), range.convertTo0to1 (table.getDefault (i)), 1e-6);
        EXPECT_NEAR (p->getValue(), range.convertTo0to1 (table.getDefault (i)), 1e-6);

        // The range as the plug-in's own value texts show it: both ends, and a stepped value snapped.
        EXPECT_NEAR (p->getText (0.0f, 64).getFloatValue(), range.start, 1e-5);
        EXPECT_NEAR (p->getText (1.0f, 64).getFloatValue(), range.end, 1e-5);
        // On a linear range of 0 to 4 in steps of 1, 0.3 converts to 1.2 and snaps to 1, so the
        // text must read 1.
        EXPECT_NEAR (p->getText (0.3f, 64).getFloatValue(), range.snapToLegalValue (range.convertFrom0to1 (0.3f)), 1e-5);
    }
}
