/*
 * Checks how user settings are loaded, limited, changed and written back to one XML file shared by
 * all instances. The fixture deletes that file around each test, writeFile plants a chosen content
 * and readFile returns what was saved, bypassing the class under test. Most tests load first, then
 * call setters, and look either at the object or at the file. The path is the real one under HOME,
 * so these tests must not run at the same time as others using the same HOME.
 */
#include "plugin/state/PluginSettingState.h"
#include "plugin/state/PluginSettingsFile.h"
#include <gtest/gtest.h>
#include <cmath>

namespace
{
    struct Settings : ::testing::Test
    {
        // Deleting before as well as after protects a test from a file left by a run that was
        // broken off.
        void SetUp() override { PluginSettingState::getSettingsFile().deleteFile(); }
        void TearDown() override { PluginSettingState::getSettingsFile().deleteFile(); }

        static void writeFile (const juce::String& text)
        {
            const auto file = PluginSettingState::getSettingsFile();
            // The folder may not exist yet on a clean machine, and writing the file would then
            // fail. Creating it succeeds as well when it is already there.
            ASSERT_TRUE (file.getParentDirectory().createDirectory());
            ASSERT_TRUE (file.replaceWithText (text));
        }

        /** The file's (key, value) pairs in file order. */
        static std::vector<std::pair<juce::String, juce::String>> readFile()
        {
            std::vector<std::pair<juce::String, juce::String>> pairs;
            if (auto xml = juce::XmlDocument::parse (PluginSettingState::getSettingsFile()))
                for (auto* e : xml->getChildIterator())
                    pairs.emplace_back (e->getStringAttribute ("name"), e->getStringAttribute ("val"));
            return pairs;
        }

        static juce::String home() { return juce::String (std::getenv ("HOME")); }
    };
}

TEST_F (Settings, FileLivesInTheUsersApplicationDataFolder)
{
    EXPECT_EQ (PluginSettingState::getSettingsFile().getFullPathName(), home() + "/.config/QV-Sonics/QV-Tessel free.ini");
    EXPECT_EQ (PluginSettingState::getDefaultPresetFolder().getFullPathName(), home() + "/Documents/QV-Sonics/QV-Tessel_free");
}

TEST_F (Settings, NoFileGivesTheDefaults)
{
    PluginSettingState s;
    s.loadSettings();
    EXPECT_EQ (s.getPresetFolder(), home() + "/Documents/QV-Sonics/QV-Tessel_free");
    EXPECT_EQ (s.getWindowSize().width, 1100);
    EXPECT_EQ (s.getWindowSize().height, 670);
    EXPECT_EQ (s.getWindowScale(), 1.0f);
    EXPECT_TRUE (s.isResizeCornerOn());
    EXPECT_FALSE (s.isRenderingSwitchOn());
    EXPECT_EQ (s.presetName.toString(), "Preset");
    EXPECT_EQ (s.fxUnitFolder, home() + "/Documents/QV-Sonics/QV-Tessel_FxUnit");
    EXPECT_FALSE (PluginSettingState::getSettingsFile().exists()); // loading alone writes nothing
    // A missing file must not be handled like a damaged one, which has a separate path of its own.
    EXPECT_FALSE (PluginSettingsFile::unreadableFileFor (PluginSettingState::getSettingsFile()).exists());
}

TEST_F (Settings, SaveWritesTheTenKeysInOrder)
{
    PluginSettingState s;
    s.loadSettings();
    // The two folders are assigned directly to fields, so they reach the file through the save
    // that a later setter makes.
    s.presetFolder = "/presets/mine";
    s.pteFolder = "/tables";
    s.setWindowSize (1500, 900);
    s.setResizeCorner (false); // saves
    s.setWindowScale (1.5f);   // saves again

    const std::vector<std::pair<juce::String, juce::String>> expected {
        { "presetLocation", "/presets/mine" },
        { "presetLocation_fxunit", home() + "/Documents/QV-Sonics/QV-Tessel_FxUnit" },
        { "presetLocation_ws", home() + "/Documents/Audio/Presets/QV-Sonics/QV-Fold" },
        { "presetLocation_steplfo", home() + "/Documents/QV-Sonics/QV-Pacer3" },
        { "presetLocation_pte", "/tables" },
        { "openglonoff", "0" },
        { "window_width", "1500" },
        { "window_height", "900" },
        { "window_scalefactor", "1.5" },
        { "resize_rightcorner", "0" },
    };
    // Comparing whole lists also catches an additional key, a repeated one or a changed order.
    // Switches are stored as 0 or 1.
    EXPECT_EQ (readFile(), expected);
}

TEST_F (Settings, TwoInstancesShareTheFile)
{
    PluginSettingState first;
    first.loadSettings();
    first.setWindowSize (1300, 800);
    // This call saves, and it takes the window size set just before with it. The second instance
    // must load after this point to see either value.
    first.setWindowScale (2.0f);

    PluginSettingState second;
    second.loadSettings();
    EXPECT_EQ (second.getWindowScale(), 2.0f);
    EXPECT_EQ (second.getWindowSize().width, 1300);
    EXPECT_EQ (second.getWindowSize().height, 800);
}

TEST_F (Settings, StoredScaleIsClampedAndMustBeFinite)
{
    // Finite values are limited to 0.4..8, so 12 loads as 8 and 0.1 as 0.4. Values that are not
    // finite fall back to 1 and are not clamped, so inf does not give 8.
    const struct { const char* stored; float loaded; } cases[] = {
        { "12", 8.0f }, { "0.1", 0.4f }, { "0.75", 0.75f }, { "nan", 1.0f }, { "inf", 1.0f }, { "-inf", 1.0f }, { "1e999", 1.0f },
    };
    for (const auto& c : cases)
    {
        writeFile (juce::String ("<PROPERTIES><VALUE name=\"window_scalefactor\" val=\"") + c.stored + "\"/></PROPERTIES>");
        PluginSettingState s;
        s.loadSettings();
        EXPECT_EQ (s.getWindowScale(), c.loaded) << c.stored;
        // A second round through the file shows that the corrected value is stable: 12 loads as 8,
        // and what is then saved loads as 8 again.
        s.saveSettings();
        PluginSettingState again;
        again.loadSettings();
        EXPECT_EQ (again.getWindowScale(), c.loaded) << c.stored << " after saving";
    }
}

TEST_F (Settings, WindowSizeChangesOnlyWithTheWidth)
{
    PluginSettingState s;
    s.loadSettings();
    // The width already is 1100, so the call counts as no change and the 800 is dropped. With 1200
    // the width differs and both numbers are taken.
    s.setWindowSize (1100, 800);
    EXPECT_EQ (s.getWindowSize().height, 670);
    s.setWindowSize (1200, 800);
    EXPECT_EQ (s.getWindowSize().width, 1200);
    EXPECT_EQ (s.getWindowSize().height, 800);

    // A file whose width equals the stored default keeps the default height as well.
    writeFile ("<PROPERTIES><VALUE name=\"window_width\" val=\"1100\"/><VALUE name=\"window_height\" val=\"800\"/></PROPERTIES>");
    PluginSettingState fromFile;
    fromFile.loadSettings();
    EXPECT_EQ (fromFile.getWindowSize().height, 670);

    // A stored width below 1 reads and saves as the default size.
    s.setWindowSize (0, 300);
    // The object held 1200 by 800 before this call, so the result shows a return to the defaults
    // and not just a refused change; the 300 is dropped along with the width.
    EXPECT_EQ (s.getWindowSize().width, 1100);
    EXPECT_EQ (s.getWindowSize().height, 670);
}

TEST_F (Settings, MarkPresetModifiedAppendsOneStar)
{
    // A star anywhere in the name counts as already marked, so "Dub*Echo" stays as it is. An empty
    // name becomes "Preset*", not a lone star.
    const struct { const char* before; const char* after; } cases[] = {
        { "Preset", "Preset*" }, { "", "Preset*" }, { "Dub*Echo", "Dub*Echo" }, { "Tape*", "Tape*" }, { "*", "*" },
    };
    for (const auto& c : cases)
    {
        PluginSettingState s;
        s.setPresetName (c.before);
        s.markPresetModified();
        s.markPresetModified();
        EXPECT_EQ (s.presetName.toString(), c.after) << '"' << c.before << '"';
    }
}

TEST_F (Settings, FolderChooserPickIsStoredCancelChangesNothing)
{
    struct Request { juce::String title; juce::File start; std::function<void (const juce::File&)> answer; };
    // Declared before the settings object because the chooser holds a reference to this list;
    // locals are destroyed in reverse order, so the list outlives it.
    std::vector<Request> requests;

    PluginSettingState s;
    s.loadSettings();
    // Stands in for the dialog by storing the request with its callback, so the test decides when
    // the user answers and can look at the state in between.
    s.setFolderChooser ([&requests] (const juce::String& title, const juce::File& start, std::function<void (const juce::File&)> answer)
                        { requests.push_back ({ title, start, std::move (answer) }); });
    const auto before = s.getPresetFolder();

    s.choosePresetFolder();
    ASSERT_EQ (requests.size(), 1u);
    EXPECT_EQ (requests[0].title, "Select Preset Folder of QV-Tessel free");
    EXPECT_EQ (requests[0].start.getFullPathName(), before);
    EXPECT_EQ (s.getPresetFolder(), before); // nothing until the user answers
    // An empty File is how a cancelled dialog answers. It must neither change the folder nor
    // create the settings file.
    requests[0].answer (juce::File());
    EXPECT_EQ (s.getPresetFolder(), before);
    EXPECT_FALSE (PluginSettingState::getSettingsFile().exists());

    const auto picked = juce::File (home()).getChildFile ("picked presets");
    s.choosePresetFolder();
    ASSERT_EQ (requests.size(), 2u);
    requests[1].answer (picked);
    EXPECT_EQ (s.getPresetFolder(), picked.getFullPathName());
    ASSERT_FALSE (readFile().empty());
    // The pick has to be in the file without an explicit save, and under the first key.
    EXPECT_EQ (readFile().front(), std::make_pair (juce::String ("presetLocation"), picked.getFullPathName()));
}
