// The main menu and the preset-folder menu as real popups over the editor in a desktop window, answered
// through the popup's own asynchronous callback.
#include "MenuTestSupport.h"
#include "tools/lookshot/LookShotSupport.h"
#include "tests/ui/editor/EditorTestSupport.h"
#include "ui/editor/files/ExternalOpener.h"
#include "tests/support/ProcessorFixture.h"
#include <thread>

using namespace menutest;

namespace
{
    /** Notes what each dispatched menu id left behind, right after it ran: the popup's callback runs
        inside the message loop, where the editor's timers can fire before a test looks. */
    struct MenuProbeEditor : QvtesselAudioProcessorEditor
    {
        explicit MenuProbeEditor (QvtesselAudioProcessor& p)
            : QvtesselAudioProcessorEditor (p, p.getOutputMeter (0), p.getOutputMeter (0), p.getOutputMeter (1),
                                            p.getInputLevelValue(), p.getProcessOrder(), p.getStateLoadingValue(),
                                            p.getStateLoadingValue(), p.getStateAppliedValue()) {}

        // The base class acts first and the snapshot is taken in the same call, before control
        // returns to the message loop. Reading the timers or the pending flag from the test body
        // instead would race with the 200 ms and 300 ms timers.
        void handleMainMenu (int id) override
        {
            QvtesselAudioProcessorEditor::handleMainMenu (id);
            afterMenu.scale = getPluginProcessor().getWindowScale();
            afterMenu.storeTimerRunning = isTimerRunning (storeScaleTimer);
            afterMenu.loadPending = isPresetLoadPending();
            // An interval of 0 stands for a timer that is not running, so one number tells both
            // whether it runs and how fast.
            afterMenu.loadTimerInterval = isTimerRunning (presetLoadTimer) ? getTimerInterval (presetLoadTimer) : 0;
        }

        // Overwritten by every dispatch, so it describes the latest id alone. The defaults are
        // what a test sees when nothing was dispatched since the editor was made.
        struct After { float scale = 0.0f; bool storeTimerRunning = false, loadPending = false; int loadTimerInterval = 0; };
        After afterMenu;
    };

    // Tests open the editor with openOnDesktop, bring up a menu with one of the show methods and
    // end it with answer; pick and pickPreset do the last two in one step. A test that opens a
    // second editor first resets menuButton and then editor.
    struct MenuWindow : qvtest::EditorFixture
    {
        // Owned here although it is a child of the editor, so it has to be reset before the editor
        // on every path.
        std::unique_ptr<juce::TextButton> menuButton;
        // Collects the arguments of all launches in one flat list; a test that looks at one launch
        // clears it first.
        juce::StringArray opened;
        const juce::String folderBefore { processor.getPresetFolder() };   // restored: the settings file outlives the test

        // Corner flag and scale go into the processor before the editor is built, because the
        // editor is meant to open with them. A failed ASSERT in here leaves this helper but not
        // the test that called it.
        void openOnDesktop (float scale = 1.0f, bool corner = true)
        {
            processor.setResizeCorner (corner);
            processor.setWindowScale (scale);
            // A probe editor takes the place of the fixture's plain one, which the cast in
            // afterMenu depends on.
            editor = std::make_unique<MenuProbeEditor> (processor);
            ExternalOpener::setLauncher ([this] (const juce::StringArray& args) { opened.addArray (args); return true; });
            menuButton = std::make_unique<juce::TextButton> ("Menu");
            menuButton->setBounds (10, 2, 60, 20);
            editor->addAndMakeVisible (*menuButton);

            // Called before the first native window exists, so it already covers the creation of
            // that window.
            qvtest::ignoreXErrors();
            // Style flags of 0 ask for a bare window without title bar or buttons.
            editor->addToDesktop (0);
            editor->setTopLeftPosition (10, 10);
            editor->setVisible (true);
            // JUCE on Linux closes popups while none of its windows has had the X input focus.
            editor->toFront (true);
            ASSERT_TRUE (qvtest::pumpUntil ([] { return juce::Process::isForegroundProcess(); }));
            // The pointer rests away from the window: a button under it would show its hover state
            // where the tests expect the normal one.
            lookshot::warpPointer ({ 1900, 1060 });
        }

        // Valid only after openOnDesktop, since the cast is unchecked and assumes a
        // MenuProbeEditor.
        const MenuProbeEditor::After& afterMenu() const { return static_cast<MenuProbeEditor&> (*editor).afterMenu; }

        // The order matters. The button goes before its parent, the launcher is replaced because
        // it captures this fixture, and the folder is put back and saved last, after the editor is
        // closed.
        void TearDown() override
        {
            menuButton.reset();
            ExternalOpener::setLauncher ({});
            EditorFixture::TearDown();
            processor.presetFolder = folderBefore;
            processor.saveSettings();
        }

        /** The open popup (or alert) once it is there. */
        static juce::Component* waitForModal()
        {
            auto* modal = juce::ModalComponentManager::getInstance();
            // The popup arrives through the message loop, so the loop is pumped until something is
            // modal. A timeout gives null, which the callers check before they use the result.
            if (! qvtest::pumpUntil ([modal] { return modal->getNumModalComponents() > 0; }))
                return nullptr;
            return juce::Component::getCurrentlyModalComponent();
        }

        /** Ends the open popup with id, as a click on that row does, and lets its callback run. */
        static void answer (juce::Component& popup, int id)
        {
            // The popup is deleted while messages are pumped, so the reference must not be used
            // after exitModalState. The safe pointer turns null at that moment and ends the wait.
            juce::Component::SafePointer<juce::Component> safe (&popup);
            popup.exitModalState (id);
            ASSERT_TRUE (qvtest::pumpUntil ([&] { return safe == nullptr; }));   // deleted with the callback's message
            // Runs whatever the callback itself has posted, so the caller sees the finished
            // result.
            qvtest::dispatchPendingMessages();
        }

        juce::Component* showMainMenu()
        {
            // No real click takes place, so the pressed state is set by hand. Tests can then see
            // that it lasts while the menu is open and ends with the answer.
            menuButton->setState (juce::Button::buttonDown);
            editor->showMainMenu (menuButton.get());
            return waitForModal();
        }

        // Runs the whole round trip for one id: open, answer, callback. When it returns, the
        // effects of the id can be checked at once.
        void pick (int id)
        {
            auto* popup = showMainMenu();
            ASSERT_NE (popup, nullptr) << id;
            answer (*popup, id);
        }

        // The same steps as for the main menu, but a null result can also mean that the editor had
        // no menu to show.
        juce::Component* showPresetMenu()
        {
            menuButton->setState (juce::Button::buttonDown);
            editor->showPresetBrowser (menuButton.get());
            return waitForModal();
        }

        // The id is the position in presetFileList plus one, so 1 picks the first listed archive.
        void pickPreset (int id)
        {
            auto* popup = showPresetMenu();
            ASSERT_NE (popup, nullptr) << id;
            answer (*popup, id);
        }
    };
}

TEST_F (MenuWindow, MainMenuOpensInsideTheEditorAtTheButtonWithItsRows)
{
    openOnDesktop();
    for (const bool corner : { true, false })
    {
        // The flag changes while the editor stays open, so the tick in the second pass shows that
        // the menu reads it at each opening.
        processor.setResizeCorner (corner);
        auto* popup = showMainMenu();
        ASSERT_NE (popup, nullptr);
        // Being a child of the editor keeps the popup inside the plugin window instead of in a
        // desktop window of its own.
        EXPECT_EQ (popup->getParentComponent(), editor.get());
        EXPECT_GE (popup->getWidth(), (int) (0.2f * (float) editor->getWidth()));   // 190 at 950 wide
        EXPECT_EQ (menuButton->getState(), juce::Button::buttonDown);

        const juce::StringArray expected { "Copy Preset to Clipboard", "Paste From Clipboard", "---",
                                           "Initialize All Param Values", "---", "Set Preset Folder Location",
                                           "Open Preset Folder", "---",
                                           corner ? "Use Corner Resizer [x]" : "Use Corner Resizer", "Resize", "---",
                                           "Reset Window Size", "---", "Visit QV-Sonics", "Go to Manual Page",
                                           "Bug Report", "---", "About" };
        EXPECT_EQ (lines (shownRows (*popup)), lines (expected));

        // Dismissed: nothing runs, the button returns to normal.
        const auto bounds = editor->getBounds();
        // Answer 0 is what a menu gives when it is closed without a choice.
        answer (*popup, 0);
        EXPECT_EQ (menuButton->getState(), juce::Button::buttonNormal);
        EXPECT_EQ (editor->getBounds(), bounds);
        EXPECT_EQ (editor->getMessageWindow(), nullptr);
    }
}

// Each item stores its own scale, with or without the corner: the store timer that follows the resize
// stores nothing over it (at 130 % the height / 390 would be 1.2974).
TEST_F (MenuWindow, ResizeItemsSetEachSizeAndStoreTheScale)
{
    // Heights are cut to whole pixels: 130 % gives 506, although 1.3 * 390 is 507 on paper. That
    // missing pixel is why a scale worked back from the height would not match the one chosen.
    struct Case { int percent, width, height; float scale; };
    const Case cases[] = { { 50, 475, 195, 0.5f }, { 60, 570, 234, 0.6f }, { 70, 665, 273, 0.7f }, { 80, 760, 312, 0.8f },
                           { 90, 855, 351, 0.9f }, { 100, 950, 390, 1.0f }, { 110, 1045, 429, 1.1f },
                           { 120, 1140, 468, 1.2f }, { 130, 1235, 506, 1.3f }, { 140, 1330, 546, 1.4f },
                           { 150, 1425, 585, 1.5f }, { 160, 1520, 624, 1.6f }, { 170, 1615, 663, 1.7f },
                           { 180, 1710, 702, 1.8f }, { 190, 1805, 741, 1.9f }, { 200, 1900, 780, 2.0f } };
    for (const bool corner : { false, true })
    {
        openOnDesktop (1.0f, corner);
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.percent) + " %, corner " + (corner ? "on" : "off"));
            // 130 % gives (130 - 50) / 10 = 8, so the id is 100000027.
            const int id = 100000019 + (c.percent - 50) / 10;
            const float scale = (float) (id - 100000019) * 0.1f + 0.5f;   // as the menu computes it
            // Ties the computed scale to the readable one in the table. The exact comparisons
            // below use the computed float, since 8 * 0.1f + 0.5f need not have the same bits as
            // 1.3f.
            EXPECT_NEAR (scale, c.scale, 1.0e-6f);
            pick (id);
            EXPECT_EQ (editor->getWidth(), c.width);
            EXPECT_EQ (editor->getHeight(), c.height);
            EXPECT_EQ (processor.getWindowScale(), scale);
            // The file holds the number as text, so it is compared with a float's tolerance, while
            // the value in memory has to match exactly.
            EXPECT_FLOAT_EQ ((float) qvtest::storedScaleInFile(), scale);
            EXPECT_EQ (menuButton->getState(), juce::Button::buttonNormal);

            editor->timerCallback (QvtesselAudioProcessorEditor::storeScaleTimer);   // as it fires 300 ms later
            EXPECT_EQ (processor.getWindowScale(), scale);
            EXPECT_FLOAT_EQ ((float) qvtest::storedScaleInFile(), scale);
        }
        // The button must go before its parent, and the editor before the next pass opens one with
        // the other corner setting.
        menuButton.reset();
        editor.reset();
    }
}

// The item for the scale this instance shows is stored too: another instance may have saved another
// scale since this one read the settings.
TEST_F (MenuWindow, AResizeItemChosenAgainIsStoredOverAnotherInstancesScale)
{
    openOnDesktop (1.0f, false);
    {
        // A second settings object writes 2.0 to the shared file, as another plugin instance
        // would. The processor under test still holds 1.0 in memory.
        PluginSettingState other;
        other.loadSettings();
        other.setWindowScale (2.0f);
    }
    // Makes sure the other scale really reached the file; otherwise the final check could pass
    // without any store.
    ASSERT_FLOAT_EQ ((float) qvtest::storedScaleInFile(), 2.0f);
    // Step 5 gives 5 * 0.1 + 0.5 = 1.0, the size already shown. Nothing has to be resized, so a
    // store that depended on a change of size or scale would leave 2.0 in the file.
    pick (100000024);   // 100 %
    EXPECT_EQ (processor.getWindowScale(), 1.0f);
    EXPECT_FLOAT_EQ ((float) qvtest::storedScaleInFile(), 1.0f);
}

TEST_F (MenuWindow, ResetWindowSizeKeepsTheScaleUntilTheCornerTimerStoresOne)
{
    for (const bool corner : { true, false })
    {
        // Opened at 1.3 so that both the reset size and a scale of 1 differ from the starting
        // point.
        openOnDesktop (1.3f, corner);
        editor->timerCallback (QvtesselAudioProcessorEditor::storeScaleTimer);   // the opening stores nothing
        const float before = processor.getWindowScale();
        ASSERT_EQ (before, 1.3f);
        pick (100000014);
        EXPECT_EQ (editor->getWidth(), 950) << corner;
        EXPECT_EQ (editor->getHeight(), 390) << corner;
        // Taken from the snapshot: the window already measures 950 x 390 while the processor still
        // holds 1.3.
        EXPECT_EQ (afterMenu().scale, before) << corner;
        // The reset stores nothing itself but starts the store timer through the resize; the next
        // step plays that timer.
        EXPECT_TRUE (afterMenu().storeTimerRunning) << corner;

        // Timer 2, 300 ms after the resize (fired by hand; firing again changes nothing): with the corner
        // on the height / 390 = 1 is stored, without it the scale stays.
        editor->timerCallback (QvtesselAudioProcessorEditor::storeScaleTimer);
        EXPECT_EQ (processor.getWindowScale(), corner ? 1.0f : before) << corner;
        EXPECT_FLOAT_EQ ((float) qvtest::storedScaleInFile(), corner ? 1.0f : before) << corner;
        menuButton.reset();
        editor.reset();
    }
}

TEST_F (MenuWindow, CornerResizerToggleStoresTheFlagAndRebuildsResizing)
{
    openOnDesktop (1.0f, true);
    // A second reader of the same settings file, so the check covers what was written to disk and
    // not the processor's copy.
    juce::PropertiesFile file (PluginSettingState::getSettingsFile(), juce::PropertiesFile::Options());

    // The editor opens with the corner on, so the first toggle turns it off and the second turns
    // it on again.
    for (const bool expectOn : { false, true })
    {
        // Opening the editor or the previous pass may have left this timer running. Once stopped,
        // it can run again only because the toggle led to a resize.
        editor->stopTimer (QvtesselAudioProcessorEditor::storeScaleTimer);
        pick (100000018);
        EXPECT_EQ (processor.isResizeCornerOn(), expectOn);
        // The reader keeps its values in memory, so without a reload it would go on showing the
        // old flag.
        file.reload();
        // The default is the opposite of the expected value, so a missing key fails instead of
        // passing by chance.
        EXPECT_EQ (file.getBoolValue ("resize_rightcorner", ! expectOn), expectOn);
        EXPECT_EQ (editor->isResizable(), expectOn);
        EXPECT_EQ (editor->getCornerResizer() != nullptr && editor->getCornerResizer()->isVisible(), expectOn);
        EXPECT_TRUE (afterMenu().storeTimerRunning);   // resized() ran
        // The ratio is 950 / 390, held as a float and widened to double. The expected value takes
        // the same route, since the double 2.4358974 would differ in its later digits.
        if (expectOn)
            EXPECT_DOUBLE_EQ (editor->getConstrainer()->getFixedAspectRatio(), (double) 2.4358974f);

        // The next menu shows the new flag.
        auto* popup = showMainMenu();
        ASSERT_NE (popup, nullptr);
        EXPECT_EQ (shownRows (*popup).contains ("Use Corner Resizer [x]"), expectOn);
        answer (*popup, 0);
    }
}

TEST_F (MenuWindow, AboutShowsTheMessageOverTheWholeEditorAndReplacesTheLastOne)
{
    openOnDesktop (1.2f, false);
    pick (100000013);
    auto* first = editor->getMessageWindow();
    ASSERT_NE (first, nullptr);
    // The first line alone is compared, so the text below it can change freely.
    EXPECT_TRUE (first->getMessage().upToFirstOccurrenceOf ("\n", false, false) == "QV-Tessel free ver 1.0.2")
        << first->getMessage();
    EXPECT_EQ (first->getParentComponent(), editor.get());
    EXPECT_TRUE (first->isVisible());
    // Compared at 120 % to show that the message follows the editor's current size and not the 950
    // x 390 base.
    EXPECT_EQ (first->getBounds(), editor->getLocalBounds());

    // The second About is expected to delete the first message, so the test keeps a pointer that
    // turns null instead of dangling.
    juce::Component::SafePointer<juce::Component> old (first);
    pick (100000013);
    EXPECT_EQ (old, nullptr);
    ASSERT_NE (editor->getMessageWindow(), nullptr);
    EXPECT_TRUE (editor->getMessageWindow()->isVisible());
}

// Runs twice, with the master lock off and on. Every parameter starts away from its default, so
// both a missed reset and a wrongly kept value show up.
TEST_F (MenuWindow, InitialiseResetsParametersKeepsTheMasterUnderTheLockAndForgetsThePreset)
{
    const auto& table = processor.getParamDefTable();
    for (const bool locked : { false, true })
    {
        openOnDesktop();
        processor.getUiState().setProperty (StateIds::masterLock, locked ? 1 : 0, nullptr);
        // Values that differ from the default are needed here: a parameter already at its default
        // would pass whether or not it was reset.
        for (int i = 0; i < 122; ++i)
            processor.setParameterByIndex (qvtest::nonDefaultValue (table, i), i);
        // A name and a path are set first so that the checks below can see them replaced and
        // emptied.
        processor.setPresetName ("Mine");
        processor.setCurrentPresetPath ("/presets/Mine.zip");

        pick (100000003);

        for (int i = 0; i < 122; ++i)
        {
            // With the lock on, indices 84 to 121 keep their values and 0 to 83 are reset; with it
            // off, all 122 go back to their defaults.
            const bool kept = locked && i >= 84;
            EXPECT_EQ (processor.getParameterByIndex (i), kept ? qvtest::nonDefaultValue (table, i) : table.getDefault (i))
                << "index " << i << (locked ? " locked" : "");
        }
        // The star is part of the expected name, while the path becomes empty, so no file counts
        // as the current preset any more.
        EXPECT_EQ (processor.presetName.toString(), "init*");
        EXPECT_EQ (processor.getCurrentPresetPath(), "");
        EXPECT_EQ (processor.isMasterLocked(), locked);   // the options stay
        EXPECT_FALSE (processor.isStatePending());        // no state road

        menuButton.reset();
        editor.reset();
    }
}

TEST_F (MenuWindow, FolderChoiceLinksAndUnusedIdsReachTheirTargetsOnly)
{
    int chooserCalls = 0;
    // The chooser counts its calls and never runs the callback it is given, so no folder is chosen
    // and the setting stays as it was.
    processor.setFolderChooser ([&] (const juce::String&, const juce::File&, std::function<void (const juce::File&)>) { ++chooserCalls; });
    openOnDesktop();
    // A separate handler supplies the expected addresses, so the test does not repeat them: its
    // links 0, 1 and 2 belong to ids 100000008 to 100000010.
    const QvMainMenuHandler links;

    struct Case { int id; int chooserCalls; juce::String opened; };
    // Each row names the one effect its id may have. The last three ids belong to no menu row and
    // must have none.
    const Case cases[] = {
        { 100000006, 1, {} },
        { 100000008, 0, links.getLinkButton (0).getURL().toString (false) },
        { 100000009, 0, links.getLinkButton (1).getURL().toString (false) },
        { 100000010, 0, links.getLinkButton (2).getURL().toString (false) },
        { 100000004, 0, {} }, { 100000005, 0, {} }, { 100000017, 0, {} },
    };
    for (const auto& c : cases)
    {
        // Reset for every row, so an effect of one id cannot be credited to the next.
        chooserCalls = 0;
        opened.clear();
        const auto bounds = editor->getBounds();
        pick (c.id);
        EXPECT_EQ (chooserCalls, c.chooserCalls) << c.id;
        // lines joins the entries with " | ", so a single launch reads as the opener, the bar and
        // the address.
        EXPECT_EQ (lines (opened), c.opened.isEmpty() ? juce::String() : "xdg-open | " + c.opened) << c.id;
        EXPECT_EQ (editor->getBounds(), bounds) << c.id;
        EXPECT_EQ (editor->getMessageWindow(), nullptr) << c.id;
        EXPECT_FALSE (editor->isPresetLoadPending()) << c.id;
    }

    // Negative ids do nothing at all, not even the preset-load guard.
    editor->handleMainMenu (-1);
    // The guard flag staying clear shows that a negative id is not taken for a preset pick.
    EXPECT_FALSE (editor->isPresetLoadPending());
}

TEST_F (MenuWindow, OpenPresetFolderHandsAnyFolderNameOverAsOneArgument)
{
    TempTree tree;
    // A legal folder name full of shell syntax. If it ever passed through a shell, "touch x" would
    // run and leave a file named x behind, which the checks at the end look for.
    const auto folder = tree.folder ("$(touch x); echo `id` 'q\"");
    processor.presetFolder = folder.getFullPathName();
    openOnDesktop();

    pick (100000007);
    EXPECT_EQ (lines (opened), lines ({ "xdg-open", folder.getFullPathName() }));
    // The count shows that the blanks and quotes in the name did not split it into more arguments.
    EXPECT_EQ (opened.size(), 2);
    EXPECT_EQ (editor->getFolderAlert(), nullptr);

    // The real launcher, with a stand-in "xdg-open" first on the path that records what it was given.
    const auto cwdMark = juce::File::getCurrentWorkingDirectory().getChildFile ("x");
    // A file x that was already there would make the last check of this test meaningless.
    ASSERT_FALSE (cwdMark.exists());
    const auto record = tree.root.getChildFile ("record.txt");
    const auto fakeOpener = tree.folder ("bin").getChildFile ("xdg-open");
    // The script writes the argument count and the first argument to a ".part" file and then
    // renames it. The record thus appears in one step, and the wait below cannot read it half
    // written.
    ASSERT_TRUE (fakeOpener.replaceWithText ("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + record.getFullPathName()
                                                 + ".part'\nmv '" + record.getFullPathName() + ".part' '"
                                                 + record.getFullPathName() + "'\n",
                                             false, false, "\n"));
    ASSERT_TRUE (fakeOpener.setExecutePermission (true));
    const juce::String oldPath (::getenv ("PATH"));
    ::setenv ("PATH", (fakeOpener.getParentDirectory().getFullPathName() + ":" + oldPath).toRawUTF8(), 1);
    // An empty function brings the real launcher back, so the next pick starts the script above.
    ExternalOpener::setLauncher ({});

    pick (100000007);
    // The launch runs in another process, so the test waits for its record; the search path is put
    // back only after that.
    EXPECT_TRUE (qvtest::pumpUntil ([&] { return record.existsAsFile(); }));
    ::setenv ("PATH", oldPath.toRawUTF8(), 1);

    juce::StringArray received;
    received.addLines (record.loadFileAsString());
    received.removeEmptyStrings();
    // The "1" is the argument count printed by the script and the second line is the folder name,
    // still with its quotes and backticks.
    EXPECT_EQ (lines (received), lines ({ "1", folder.getFullPathName() }));   // one argument, unchanged
    // The x could appear in whichever directory a shell ran in, so the tree, the odd folder and
    // the working directory are each checked.
    EXPECT_FALSE (tree.root.getChildFile ("x").exists());
    EXPECT_FALSE (folder.getChildFile ("x").exists());
    EXPECT_FALSE (cwdMark.exists());
}

TEST_F (MenuWindow, OpenPresetFolderWithoutAFolderAsksToChooseOne)
{
    TempTree tree;
    const auto plainFile = tree.file ("presets");
    int chooserCalls = 0;
    juce::String chooserTitle;
    // Stands in for the file dialog: it notes the title and the number of calls and gives no
    // answer.
    processor.setFolderChooser ([&] (const juce::String& title, const juce::File&, std::function<void (const juce::File&)>)
                                {
                                    ++chooserCalls;
                                    chooserTitle = title;
                                });

    // Each row pairs a way of having no usable folder with the key that closes the alert: Return
    // takes the choose button and must call the chooser once, Escape must not call it.
    struct Case { juce::String folder; juce::KeyPress key; int chooserCalls; const char* what; };
    const Case cases[] = {
        { plainFile.getFullPathName(), juce::KeyPress (juce::KeyPress::returnKey), 1, "a file; Return chooses" },
        { tree.path ("missing"), juce::KeyPress (juce::KeyPress::escapeKey), 0, "missing; Escape cancels" },
        { "presets", juce::KeyPress (juce::KeyPress::returnKey), 1, "a relative text counts as missing" },
        { {}, juce::KeyPress (juce::KeyPress::escapeKey), 0, "no folder text" },
    };

    openOnDesktop();
    for (const auto& c : cases)
    {
        processor.presetFolder = c.folder;
        chooserCalls = 0;
        pick (100000007);
        // A folder that cannot be used is never handed to the opener; the alert comes in its
        // place.
        EXPECT_TRUE (opened.isEmpty()) << c.what;

        auto* alert = editor->getFolderAlert();
        ASSERT_NE (alert, nullptr) << c.what;
        EXPECT_EQ (alert->getParentComponent(), editor.get());
        EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), alert);
        EXPECT_EQ (alert->getName(), "");
        EXPECT_EQ (alert->getAlertType(), juce::MessageBoxIconType::NoIcon);
        EXPECT_TRUE (alert->getDescription().endsWith ("Presets folder not found!")) << alert->getDescription();
        juce::StringArray buttons;
        // The alert's buttons are ordinary children, so their labels are read from there in child
        // order.
        for (auto* child : alert->getChildren())
            if (auto* b = dynamic_cast<juce::TextButton*> (child))
                buttons.add (b->getButtonText());
        EXPECT_EQ (lines (buttons), "select default presets folder | cancel");

        // While the alert is up, a second request does not stack another one.
        editor->handleMainMenu (100000007);
        // The same pointer means the second request left the open alert in place.
        EXPECT_EQ (editor->getFolderAlert(), alert);

        // Calls the alert's key handler through the Component base, so the result does not depend
        // on which window has the keyboard focus.
        static_cast<juce::Component*> (alert)->keyPressed (c.key);
        // The alert closes through the message loop, and its callback, which may open the chooser,
        // runs there as well.
        EXPECT_TRUE (qvtest::pumpUntil ([this] { return editor->getFolderAlert() == nullptr; })) << c.what;
        EXPECT_EQ (chooserCalls, c.chooserCalls) << c.what;
        if (c.chooserCalls > 0)
            EXPECT_EQ (chooserTitle, "Select Preset Folder of QV-Tessel free");
    }
}

// Covers two ways in which an answer can arrive after its editor has gone: an alert destroyed
// together with the editor, and a menu whose choice is made but not yet delivered.
TEST_F (MenuWindow, ClosingTheEditorUnderAnOpenAlertOrMenuRunsNothing)
{
    int chooserCalls = 0;
    processor.setFolderChooser ([&] (const juce::String&, const juce::File&, std::function<void (const juce::File&)>) { ++chooserCalls; });
    processor.presetFolder = juce::String ("/no/such/folder");

    openOnDesktop();
    pick (100000007);
    auto* alert = editor->getFolderAlert();
    ASSERT_NE (alert, nullptr);
    menuButton.reset();
    editor.reset();   // the alert goes with it, and its callback finds no editor
    qvtest::dispatchPendingMessages();
    EXPECT_EQ (chooserCalls, 0);
    // An alert that stayed modal would block input to whatever is opened next, including the
    // second half of this test.
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);

    openOnDesktop();
    auto* popup = showMainMenu();
    ASSERT_NE (popup, nullptr);
    juce::Component::SafePointer<juce::Component> safePopup (popup);
    popup->exitModalState (100000013);   // About chosen, but the editor closes before the callback runs
    menuButton.reset();
    // Nothing pumps messages between the choice and this line, so the callback is still waiting
    // when the editor is destroyed.
    editor.reset();
    // The popup has to be cleaned up even though the editor it belonged to no longer exists.
    EXPECT_TRUE (qvtest::pumpUntil ([&] { return safePopup == nullptr; }));
    qvtest::dispatchPendingMessages();
}

namespace
{
    struct PresetMenuWindow : MenuWindow
    {
        TempTree tree;

        void SetUp() override
        {
            // The scan gives A/a1 id 1, A/B/b1 id 2, C/c1 id 3, C/c2 id 4, r1 id 5 and R2 id 6.
            // The hidden .r0.zip at the root gets none. The tests below use these numbers, so a
            // new archive here can shift them.
            for (const auto* name : { "A/a1.zip", "A/B/b1.zip", "C/c1.zip", "C/c2.zip", "r1.zip", "R2.zip", ".r0.zip" })
                archive (name);
            tree.folder ("Empty");
            processor.presetFolder = tree.root.getFullPathName();
        }

        /** A preset archive holding the processor's current state. */
        void archive (const juce::String& relative)
        {
            const auto file = tree.root.getChildFile (relative);
            file.getParentDirectory().createDirectory();
            juce::MemoryOutputStream text;
            text << processor.createStateXml().toString();
            juce::ZipFile::Builder builder;
            // The stream copies the text and the builder takes ownership of the stream, so neither
            // depends on the local buffer later. The entry carries the archive's base name: r1.zip
            // holds r1.qvpreset.
            builder.addEntry (new juce::MemoryInputStream (text.getMemoryBlock(), true), 1,
                              file.getFileNameWithoutExtension() + ".qvpreset", juce::Time::getCurrentTime());
            // JUCE opens an existing file for appending, so an archive that is to be replaced has
            // to be deleted first.
            juce::FileOutputStream out (file);
            ASSERT_TRUE (out.openedOk());
            ASSERT_TRUE (builder.writeToStream (out, nullptr));
        }
    };
}

TEST_F (PresetMenuWindow, OpensAtTheButtonWithFoldersThenArchivesAndTheCurrentTicked)
{
    processor.setCurrentPresetPath (tree.path ("r2.ZIP"));   // differs in case only
    openOnDesktop();
    auto* popup = showPresetMenu();
    ASSERT_NE (popup, nullptr);
    EXPECT_EQ (popup->getParentComponent(), editor.get());
    EXPECT_EQ (lines (shownRows (*popup)), "A | B | C | Empty (disabled) | r1 | R2 [x]");
    // Seven archives lie on disk and six are listed, because the hidden one at the root is
    // skipped.
    EXPECT_EQ (editor->presetFileList.size(), 6);
    EXPECT_EQ (editor->presetFileList[5], tree.path ("R2.zip"));

    // Dismissed: nothing loads, the button returns to normal.
    editor->lastPopupResult = 99;
    answer (*popup, 0);
    // The 99 set above cannot come from this menu, so reading 0 proves that the callback ran with
    // the dismissal.
    EXPECT_EQ (editor->lastPopupResult, 0);
    EXPECT_FALSE (editor->isPresetLoadPending());
    EXPECT_EQ (menuButton->getState(), juce::Button::buttonNormal);
}

TEST_F (PresetMenuWindow, APickLoadsUnderTheGuardAndASecondPickWithin200msIsIgnored)
{
    openOnDesktop();
    // A load timer still running from the opening would blur the interval checks that follow.
    editor->stopTimer (QvtesselAudioProcessorEditor::presetLoadTimer);
    // Reads the timer directly, which works only while no messages are pumped in between; after a
    // pick the snapshot is used instead.
    const auto loadTimerInterval = [this]
    {
        return editor->isTimerRunning (QvtesselAudioProcessorEditor::presetLoadTimer)
                   ? editor->getTimerInterval (QvtesselAudioProcessorEditor::presetLoadTimer) : 0;
    };

    auto focusTaker = std::make_unique<juce::TextEditor>();
    editor->addAndMakeVisible (*focusTaker);
    focusTaker->setBounds (100, 100, 80, 20);
    // Puts the focus on a child of the editor first, so that its loss after the pick can be seen.
    focusTaker->grabKeyboardFocus();

    pickPreset (4);   // C/c2.zip
    EXPECT_EQ (editor->lastPopupResult, 4);
    // Read from the snapshot because the 200 ms timer may already have cleared the flag by the
    // time the pick returns.
    EXPECT_TRUE (afterMenu().loadPending);
    EXPECT_EQ (afterMenu().loadTimerInterval, 200);
    EXPECT_EQ (menuButton->getState(), juce::Button::buttonNormal);
    EXPECT_FALSE (focusTaker->hasKeyboardFocus (true));   // a pick takes the keyboard focus away

    // Still inside the 200 ms (held there: timer 0 parked at 60 s, the first state applied, so only the
    // guard stands): a second pick is dropped; it would have restarted timer 0 at 200 ms.
    ASSERT_TRUE (qvtest::pumpUntil ([this] { return ! processor.isStatePending(); }));
    editor->setPresetLoadPending (true);
    editor->startTimer (QvtesselAudioProcessorEditor::presetLoadTimer, 60000);
    pickPreset (1);
    // The popup's answer is still noted although the load is dropped, so lastPopupResult alone
    // does not show that a preset was loaded.
    EXPECT_EQ (editor->lastPopupResult, 1);
    // The interval still being 60000 shows that the pick did not restart the timer; an accepted
    // pick would have set it to 200.
    EXPECT_EQ (afterMenu().loadTimerInterval, 60000);
    EXPECT_TRUE (afterMenu().loadPending);

    // The guard is clear but the processor has a state still to apply: dropped too. The id goes straight
    // to the dispatcher, with no message loop in which the processor could apply the state first.
    editor->stopTimer (QvtesselAudioProcessorEditor::presetLoadTimer);
    editor->setPresetLoadPending (false);
    auto another = std::make_unique<juce::XmlElement> (processor.createStateXml());
    another->setAttribute ("presetName", "Another");
    // Handing the state over from another thread leaves it pending until this thread pumps
    // messages. The join pumps none, so the state is still waiting at the check below.
    std::thread host ([&] { processor.setPendingState (std::move (another)); });   // its rest waits for this thread
    host.join();
    ASSERT_TRUE (processor.isStatePending());
    editor->handleMainMenu (2);
    // Neither the flag nor the timer was touched, so the pick was dropped before the guard was
    // set.
    EXPECT_FALSE (editor->isPresetLoadPending());
    EXPECT_EQ (loadTimerInterval(), 0);

    // Once it is applied the next pick goes through.
    ASSERT_TRUE (qvtest::pumpUntil ([this] { return ! processor.isStatePending(); }));
    pickPreset (2);
    EXPECT_TRUE (afterMenu().loadPending);
    EXPECT_EQ (afterMenu().loadTimerInterval, 200);
}

// With nothing to pick, a click on the preset name still answers: one disabled line says the folder
// holds no presets yet, or is not there, and names it. With no folder text there is no menu at all.
TEST_F (PresetMenuWindow, NoArchivesShowsOneDisabledLineNamingTheFolder)
{
    TempTree empty;
    // A file that is no archive, so the folder has content and still counts as holding no presets.
    empty.file ("readme.txt");
    openOnDesktop();
    const struct { juce::String folder; juce::String line; } cases[] = {
        { empty.root.getFullPathName(), "The preset folder holds no presets yet: " + empty.root.getFullPathName() },
        { tree.path ("missing"), "The preset folder was not found: " + tree.path ("missing") },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.folder);
        processor.presetFolder = c.folder;
        auto* popup = showPresetMenu();
        ASSERT_NE (popup, nullptr);
        EXPECT_EQ (lines (shownRows (*popup)), c.line + " (disabled)");
        // The line names the folder but stands for no archive, so the list that ids are looked up
        // in stays empty.
        EXPECT_TRUE (editor->presetFileList.isEmpty());
        answer (*popup, 0);
        EXPECT_EQ (menuButton->getState(), juce::Button::buttonNormal);
        EXPECT_FALSE (editor->isPresetLoadPending());
        EXPECT_EQ (editor->getMessageWindow(), nullptr);
    }

    // Empty sub-folders still show, below the line.
    empty.folder ("Sub");
    processor.presetFolder = empty.root.getFullPathName();
    auto* popup = showPresetMenu();
    ASSERT_NE (popup, nullptr);
    EXPECT_EQ (lines (shownRows (*popup)), "The preset folder holds no presets yet: " + empty.root.getFullPathName()
                                               + " (disabled) | Sub (disabled)");
    answer (*popup, 0);

    processor.presetFolder = juce::String();
    editor->lastPopupResult = 99;
    menuButton->setState (juce::Button::buttonDown);
    // Called directly and not through showPresetMenu, which would wait for a popup that is not
    // going to open.
    editor->showPresetBrowser (menuButton.get());
    qvtest::dispatchPendingMessages();
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    EXPECT_EQ (menuButton->getState(), juce::Button::buttonNormal);
    // The 99 is still there, so no popup callback ran; the button was released without one.
    EXPECT_EQ (editor->lastPopupResult, 99);
}

// A listed archive that is removed, or turns into a link loop, while the menu is open loads nothing
// when picked and says why.
TEST_F (PresetMenuWindow, AnArchiveGoneSinceTheMenuOpenedIsRefusedWithAMessage)
{
    openOnDesktop();
    editor->stopTimer (QvtesselAudioProcessorEditor::presetLoadTimer);
    const auto current = processor.getCurrentPresetPath();
    for (const bool loop : { false, true })
    {
        SCOPED_TRACE (loop ? "link loop" : "removed");
        // The menu opens while r1.zip still exists, so its path is already listed when the file is
        // changed underneath.
        auto* popup = showPresetMenu();
        ASSERT_NE (popup, nullptr);
        const auto r1 = tree.root.getChildFile ("r1.zip");
        // Index 4 belongs to id 5, the id answered below; a shift in the list would test the wrong
        // archive.
        ASSERT_EQ (editor->presetFileList[4], r1.getFullPathName());
        ASSERT_TRUE (r1.deleteFile());
        // The link points to itself, so there is an entry on disk under that name but no file can
        // be reached through it.
        if (loop)
            ASSERT_EQ (::symlink (r1.getFullPathName().toRawUTF8(), r1.getFullPathName().toRawUTF8()), 0);

        answer (*popup, 5);
        auto* message = editor->getMessageWindow();
        ASSERT_NE (message, nullptr);
        EXPECT_TRUE (message->isVisible());
        EXPECT_TRUE (message->getMessage().startsWith ("Could not load the preset \"r1.zip\"")) << message->getMessage();
        EXPECT_FALSE (processor.isStatePending());
        // A refused pick must leave the current preset as it was, or the tick and the stepping
        // would follow a file that was not loaded.
        EXPECT_EQ (processor.getCurrentPresetPath(), current);
        editor->closeMessageWindow();
        // The refused pick also sets the guard for a while. Without this wait the pick in the
        // second pass would be dropped and no message would appear.
        ASSERT_TRUE (qvtest::pumpUntil ([this] { return ! editor->isPresetLoadPending(); }));
        // Removes the self-link left by the loop pass, so that archive can create a fresh file
        // under the name.
        r1.deleteFile();
        archive ("r1.zip");
    }
}
