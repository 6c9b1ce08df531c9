// The built VST3's editor opened, resized and captured through JUCE's own plug-in hosting, as a host
// does it (needs an X display: ctest runs under Xvfb).
#include "PluginHost.h"
#include "EditorHost.h"
#include <gtest/gtest.h>

namespace
{
    /** The plug-in's settings file under the test home, where it keeps its window scale. */
    juce::File settingsFile()
    {
        return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                   .getChildFile ("QV-Sonics").getChildFile ("QV-Tessel free.ini");
    }

    std::unique_ptr<juce::PropertiesFile> openSettings()
    {
        settingsFile().getParentDirectory().createDirectory();
        return std::make_unique<juce::PropertiesFile> (settingsFile(), juce::PropertiesFile::Options());
    }

    void storeSettings (double scale, bool corner)
    {
        auto file = openSettings();
        file->setValue ("window_scalefactor", scale);
        file->setValue ("resize_rightcorner", corner);
        file->saveIfNeeded();
    }

    double storedScale() { return openSettings()->getDoubleValue ("window_scalefactor", -1.0); }

    struct HostEditor : ::testing::Test
    {
        std::unique_ptr<juce::AudioPluginInstance> load()
        {
            juce::String error;
            auto p = qvhost::loadVst3 (juce::File (QV_VST3_BUNDLE), 44100.0, 512, error);
            EXPECT_NE (p, nullptr) << error;
            return p;
        }

        void TearDown() override { storeSettings (1.0, true); }
    };

    /** Runs the qvhost tool in its own process and returns its output. */
    juce::String runHostTool (const juce::StringArray& extraArgs)
    {
        juce::ChildProcess tool;
        juce::StringArray args { QV_HOST_TOOL, "editor", QV_VST3_BUNDLE };
        args.addArray (extraArgs);
        if (! tool.start (args))
            return {};
        auto output = tool.readAllProcessOutput();
        tool.waitForProcessToFinish (60000);
        return output;
    }
}

TEST_F (HostEditor, OpensAtTheStoredScaleAndTheHostResizesItOnTheAspectRatio)
{
    storeSettings (1.3, true);
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    auto window = qvhost::openEditor (*plugin);
    ASSERT_NE (window, nullptr);
    auto& editor = window->getEditor();
    // The editor opens at 1235 x 506; the host then puts that size through the view's own size check,
    // which keeps the height and fits the width to the fixed aspect ratio.
    EXPECT_EQ (editor.getHeight(), 506);
    EXPECT_NEAR (editor.getWidth(), 1235, 2);

    struct Case { int w, h, expectW, expectH; };
    for (auto c : { Case { 1500, 400, 975, 400 }, Case { 100, 100, 380, 156 }, Case { 9000, 9000, 7600, 3120 } })
    {
        const auto got = qvhost::resizeEditor (*window, c.w, c.h);
        EXPECT_NEAR (got.getWidth(), c.expectW, 1) << c.w << " x " << c.h;
        EXPECT_NEAR (got.getHeight(), c.expectH, 1) << c.w << " x " << c.h;
    }

    qvhost::resizeEditor (*window, 1500, 400);
    const auto capture = qvhost::captureWholeFrame (*window);
    ASSERT_TRUE (qvhost::isWholeFrame (capture));
    EXPECT_EQ (capture.getBounds(), editor.getLocalBounds());
    EXPECT_EQ (capture.getPixelAt (0, capture.getHeight() / 2).getARGB(), 0xff202020u); // the editor's margin

    // 300 ms after the last resize the editor stores height / 390.
    EXPECT_TRUE (qvhost::pumpUntil ([] { return std::abs (storedScale() - 400.0 / 390.0) < 1.0e-5; }));
    window.reset();
    plugin.reset();

    // Another instance, and another process, open at that scale.
    plugin = load();
    window = qvhost::openEditor (*plugin);
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getEditor().getWidth(), 974);
    EXPECT_EQ (window->getEditor().getHeight(), 400);
    window.reset();
    plugin.reset();
    EXPECT_TRUE (runHostTool ({}).contains ("opened 974 x 400"));
}

TEST_F (HostEditor, WithoutTheCornerTheHostCannotResize)
{
    storeSettings (1.0, false);
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    auto window = qvhost::openEditor (*plugin);
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getEditor().getLocalBounds(), juce::Rectangle<int> (950, 390));

    EXPECT_EQ (qvhost::resizeEditor (*window, 1500, 400), juce::Rectangle<int> (950, 390));
    // Nothing is stored once the editor's store timer (300 ms after its last resize) has had its turn.
    EXPECT_TRUE (qvhost::pumpUntilPluginTimersDue (*plugin));
    EXPECT_EQ (storedScale(), 1.0);

    // The tool in its own process: opens, tries the resize, saves what the window shows.
    window.reset();
    plugin.reset();
    const auto capture = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("qvhost-editor.png");
    const auto output = runHostTool ({ "--size", "1500x400", "--out", capture.getFullPathName() });
    EXPECT_TRUE (output.contains ("opened 950 x 390")) << output;
    EXPECT_TRUE (output.contains ("resized 950 x 390")) << output;
    EXPECT_TRUE (output.contains ("captured 950 x 390")) << output;
    auto image = juce::ImageFileFormat::loadFrom (capture);
    EXPECT_EQ (image.getWidth(), 950);
    capture.deleteFile();
}
