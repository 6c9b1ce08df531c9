// A fresh install has no preset folder: the editor makes the default one the first time it needs it,
// and never makes a folder the user chose.
#include "tests/ui/editor/EditorTestSupport.h"
#include "PresetTestSupport.h"
#include "plugin/PluginProcessor.h"
#include <cstdlib>

namespace
{
    /** HOME points into a scratch folder for the test's life, so the documents folder is a fresh one. */
    struct ScopedHome
    {
        // The old value is copied in the initialiser, before the body replaces the variable.
        explicit ScopedHome (const juce::File& home) : previous (std::getenv ("HOME"))
        {
            setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        }
        // Restoring in the destructor also covers a test that an assertion ends early.
        ~ScopedHome() { setenv ("HOME", previous.toRawUTF8(), 1); }
        juce::String previous;
    };

    struct DefaultPresetFolder : qvtest::EditorFixture
    {
        // The order of these members matters. The scratch folder must exist before HOME points
        // into it, and HOME must be changed before the default folder is asked for. Destruction
        // runs the other way, so HOME is restored before the scratch folder goes.
        qvtest::ScratchFolder scratch;
        ScopedHome home { scratch.root };
        juce::File folder = PluginSettingState::getDefaultPresetFolder();
        std::vector<juce::File> chooserStarts;
        std::function<void (const juce::File&)> pendingChoice;

        void SetUp() override
        {
            open();
            // Set explicitly, so that the processor's path and the folder the tests look at are
            // the same.
            processor.presetFolder = folder.getFullPathName();
            editor->setPresetSaveChooser ([this] (const juce::String&, const juce::File& start, const juce::String&,
                                                  std::function<void (const juce::File&)> onChosen)
            {
                chooserStarts.push_back (start);
                pendingChoice = std::move (onChosen);
            });
        }

        juce::String message() const
        {
            // A window that exists but is hidden counts as no message.
            auto* window = editor->getMessageWindow();
            return window != nullptr && window->isVisible() ? window->getMessage() : juce::String();
        }
    };
}

TEST_F (DefaultPresetFolder, FirstSaveAsStartsInsideItAndTheSavedPresetIsListed)
{
    ASSERT_TRUE (folder.isAChildOf (scratch.root));
    // Even the parent is missing, so making the folder has to create the levels above it too.
    ASSERT_FALSE (folder.getParentDirectory().exists());

    editor->savePreset (true);
    // Checked before the chooser is answered: the folder must be there when the chooser opens, not
    // only once the preset is written.
    EXPECT_TRUE (folder.isDirectory());
    ASSERT_EQ (chooserStarts.size(), 1u);
    EXPECT_EQ (chooserStarts[0], folder);

    ASSERT_TRUE (pendingChoice != nullptr);
    // The member is emptied before the callback runs, so a chooser opened from inside it would not
    // be overwritten.
    std::exchange (pendingChoice, nullptr) (folder.getChildFile ("first"));
    EXPECT_EQ (message(), "");
    const auto archive = folder.getChildFile ("first.zip");
    EXPECT_TRUE (archive.existsAsFile());

    // Building the menu is what scans the folder and fills presetFileList.
    editor->buildPresetMenu (processor.getPresetFolder(), processor.getCurrentPresetPath());
    ASSERT_EQ (editor->presetFileList.size(), 1);
    EXPECT_EQ (editor->presetFileList[0], archive.getFullPathName());
}

TEST_F (DefaultPresetFolder, PresetMenuAndSteppingMakeItToo)
{
    juce::TextButton button;
    editor->showPresetBrowser (&button);
    EXPECT_TRUE (folder.isDirectory());
    juce::PopupMenu::dismissAllActiveMenus();
    // Menus close through the message loop, so wait until nothing is modal before stepping.
    qvtest::pumpUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; });

    // Removes what the menu made, so that the step has to create the folder again by itself.
    folder.getParentDirectory().deleteRecursively();
    editor->stepPreset (true);
    EXPECT_TRUE (folder.isDirectory());
    EXPECT_EQ (message(), "");
}

TEST_F (DefaultPresetFolder, AChosenFolderIsNeverMadeAndAFailureSaysWhy)
{
    const auto chosen = scratch.root.getChildFile ("mine/presets");
    processor.presetFolder = chosen.getFullPathName();
    editor->savePreset (true);
    editor->stepPreset (false);
    EXPECT_FALSE (chosen.getParentDirectory().exists());
    // The default folder must not appear as a substitute for the missing chosen one either.
    EXPECT_FALSE (folder.getParentDirectory().exists());
    pendingChoice = nullptr;

    // A file where the documents folder should be: the default folder cannot be made.
    processor.presetFolder = folder.getFullPathName();
    // Two levels above the default folder, a plain file takes the place of a directory, so
    // creating anything below it fails. Its own parent is made first, because the file could not
    // be written otherwise.
    auto blocker = folder.getParentDirectory().getParentDirectory();
    ASSERT_TRUE (blocker.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (blocker.replaceWithText ("not a folder"));
    // The Save as into the chosen folder has recorded a start, which would spoil the check below.
    chooserStarts.clear();
    editor->savePreset (true);
    EXPECT_TRUE (chooserStarts.empty());
    // Only the start is compared, as the reason follows it.
    EXPECT_TRUE (message().startsWith ("Could not create the preset folder \"QV-Tessel_free\"")) << message();
}
