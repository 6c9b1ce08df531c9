// The built VST3's editor opened, resized and captured through JUCE's own plug-in hosting, as a host
// does it (needs an X display: ctest runs under Xvfb).
#include "PluginHost.h"
#include "EditorHost.h"
#include "ui/editor/EditorSizeRules.h"
#include "tests/support/DisplayArea.h"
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

    struct HostEditorWindow : ::testing::Test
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
    juce::String runHostTool (const juce::StringArray& extraArgs, const juce::StringArray& prefix = {})
    {
        juce::ChildProcess tool;
        juce::StringArray args (prefix);
        args.addArray ({ QV_HOST_TOOL, "editor", QV_VST3_BUNDLE });
        args.addArray (extraArgs);
        if (! tool.start (args))
            return {};
        auto output = tool.readAllProcessOutput();
        tool.waitForProcessToFinish (60000);
        return output;
    }

    /** The tool on a virtual display of its own, of the given size. */
    juce::String runHostToolOnDisplay (int width, int height, const juce::StringArray& extraArgs)
    {
        return runHostTool (extraArgs, { "xvfb-run", "-a", "-s", "-screen 0 " + juce::String (width) + "x"
                                                                    + juce::String (height) + "x24" });
    }

    /** The editor's size and place on screen from the tool's "ended W x H at X,Y" line. */
    juce::Rectangle<int> endedBounds (const juce::String& output)
    {
        const auto line = output.fromFirstOccurrenceOf ("ended ", false, false).upToFirstOccurrenceOf ("\n", false, false);
        const auto size = line.upToFirstOccurrenceOf (" at ", false, false);
        const auto place = line.fromFirstOccurrenceOf (" at ", false, false);
        return { place.upToFirstOccurrenceOf (",", false, false).getIntValue(), place.fromFirstOccurrenceOf (",", false, false).getIntValue(),
                 size.upToFirstOccurrenceOf (" x ", false, false).getIntValue(), size.fromFirstOccurrenceOf (" x ", false, false).getIntValue() };
    }
}

// The host puts every size through the view's own check, which keeps the height and fits the width to
// the aspect ratio; sizes the host gives the editor are never stored as its scale.
TEST_F (HostEditorWindow, OpensAtTheStoredScaleAndTheHostResizesItOnTheAspectRatio)
{
    QV_SKIP_UNLESS_DISPLAY_HOLDS (1500, 506);   // opens at 1235 x 506, captured at 1500 x 400
    storeSettings (1.3, true);
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    auto window = qvhost::openEditor (*plugin);
    ASSERT_NE (window, nullptr);
    auto& editor = window->getEditor();
    // The editor opens at 1235 x 506; the host's check trims the width to the aspect ratio.
    EXPECT_EQ (editor.getLocalBounds(), juce::Rectangle<int> (1233, 506));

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
    EXPECT_FALSE (capture.isCut());
    EXPECT_EQ (capture.image.getBounds(), editor.getLocalBounds());
    EXPECT_EQ (capture.image.getPixelAt (0, capture.image.getHeight() / 2).getARGB(), 0xff202020u); // the editor's margin

    // Once the editor's store timer (300 ms after its last resize) has had its turn, the scale is the
    // one the user chose.
    EXPECT_TRUE (qvhost::pumpUntilPluginTimersDue (*plugin));
    EXPECT_EQ (storedScale(), 1.3);
    window.reset();
    plugin.reset();

    // Another process opens at that scale again.
    EXPECT_TRUE (runHostTool ({}).contains ("opened 1233 x 506"));
    EXPECT_EQ (storedScale(), 1.3);
}

// Each menu size opened in the host ends at the size the rules say the view's check gives it: the
// sizes the opening fit may pick are the ones it keeps.
TEST_F (HostEditorWindow, EveryMenuSizeEndsWhereTheViewCheckPutsIt)
{
    QV_SKIP_UNLESS_DISPLAY_HOLDS (1900, 780);

    for (int i = 0; i < EditorSizeRules::numMenuSizes; ++i)
    {
        const float scale = EditorSizeRules::menuScale (i);
        storeSettings (scale, true);
        auto plugin = load();
        ASSERT_NE (plugin, nullptr);
        auto window = qvhost::openEditor (*plugin);
        ASSERT_NE (window, nullptr);
        const auto checked = EditorSizeRules::viewCheckedSize (EditorSizeRules::sizeForScale (scale));
        EXPECT_EQ (window->getEditor().getLocalBounds(), juce::Rectangle<int> (checked.x, checked.y)) << (i * 10 + 50) << " %";
    }
}

// Where the fault was seen: a stored scale of 8 opened on a 1280 x 720 screen, and the corner dragged
// with the real pointer to the screen's bottom-right corner.
TEST_F (HostEditorWindow, OnA1280x720ScreenTheStoredScaleStaysAndTheCornerStopsAtTheScreen)
{
    storeSettings (8.0, true);
    const auto opened = runHostToolOnDisplay (1280, 720, {});
    EXPECT_TRUE (opened.contains ("opened 1045 x 429")) << opened;   // 110 %: 120 % and 130 % are trimmed by hosts
    EXPECT_EQ (endedBounds (opened).getWidth(), 1045) << opened;
    EXPECT_EQ (storedScale(), 8.0);

    const auto dragged = runHostToolOnDisplay (1280, 720, { "--drag-corner-to", "1279,719" });
    const auto ended = endedBounds (dragged);
    EXPECT_TRUE (juce::Rectangle<int> (1280, 720).contains (ended)) << dragged;
    EXPECT_EQ (ended.getHeight(), 525) << dragged;   // the largest 950:390 size on the screen: 1279 x 525
    EXPECT_NEAR (storedScale(), 525.0 / 390.0, 1.0e-6) << dragged;
}

// An editor larger than the screen, even by a pixel (its window's one-pixel frame counted): the X server
// keeps no pixels off screen for the host's window (an opaque one, which it does not composite), so the
// tool saves the part on screen, says what is cut, and ends.
TEST_F (HostEditorWindow, TheToolCapturesThePartOnScreenOfAnEditorLargerThanTheScreen)
{
    storeSettings (1.0, true);
    const auto png = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("editor.png");
    struct Case { int screenW, screenH; juce::StringArray args; const char* captured; const char* cut; int pictureW, pictureH; };
    const Case cases[] = {
        { 1280, 720, { "--size", "1300x600" }, "captured 1279 x 534 of 1300 x 534 into ", "(cut: 21 px at the right of", 1279, 534 },
        { 2560, 1440, { "--size", "5000x2000" }, "captured 2559 x 1439 of 4872 x 2000 into ",
          "(cut: 2313 px at the right, 561 px at the bottom of", 2559, 1439 },
        // The corner dragged to the screen's edge leaves the editor 1,023 px wide, its window 1,025 px;
        // reopened at that size, all of the editor shows.
        { 1024, 768, { "--drag-corner-to", "1023,767" }, "captured 1023 x 420 into ", nullptr, 1023, 420 },
        { 1024, 768, {}, "captured 1023 x 420 into ", nullptr, 1023, 420 },
    };

    for (const auto& c : cases)
    {
        auto args = c.args;
        args.addArray ({ "--out", png.getFullPathName() });
        const auto output = runHostToolOnDisplay (c.screenW, c.screenH, args);
        SCOPED_TRACE (juce::String (c.screenW) + " x " + juce::String (c.screenH) + " " + args.joinIntoString (" ") + ":\n" + output);
        EXPECT_TRUE (output.contains (c.captured));
        EXPECT_EQ (output.contains ("(cut: "), c.cut != nullptr);
        if (c.cut != nullptr)
            EXPECT_TRUE (output.contains (c.cut));
        EXPECT_TRUE (output.contains ("ended "));

        const auto picture = juce::ImageFileFormat::loadFrom (png);
        EXPECT_EQ (picture.getBounds(), juce::Rectangle<int> (c.pictureW, c.pictureH));
        png.deleteFile();
    }
}

TEST_F (HostEditorWindow, WithoutTheCornerTheHostCannotResize)
{
    QV_SKIP_UNLESS_DISPLAY_HOLDS (950, 390);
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
