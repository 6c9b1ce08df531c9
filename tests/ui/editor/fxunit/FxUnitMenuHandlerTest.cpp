/*
 * Drives the preset menu of the FX-unit panel without a user: tests feed menu result IDs into the
 * panel, answer the file choosers and alerts themselves, then compare controls, files, name and
 * paths. Choosers are replaced by recorders that keep the answer callback, so a test decides when
 * and with which file it runs. Alerts are real modal windows found through JUCE's modal manager,
 * and their answers arrive only once messages are dispatched. Loading goes by position: listing a
 * folder fills the panel's file list, and a menu ID is an offset into that list, so listing must
 * come before loading.
 */
#include <gtest/gtest.h>
#include "support/MessagePump.h"
#include "tools/lookshot/LookShotSupport.h"
#include "ui/editor/files/ExternalOpener.h"
#include "plugin/files/SafeFileWrite.h"
#include "ui/editor/fxunit/FxUnitPresetFile.h"
#include "ui/editor/fxunit/QvFx_MainPanel2.h"
#include <filesystem>

namespace
{
    using Handler = QvFxUnitMenuHandler2;

    // Every value a preset restores, read from the panel's controls.
    struct ControlState
    {
        // The first index is the knob unit (0 to 3), the second the modulation slot (0 or 1).
        // Values are kept as double, the type the sliders return, so a comparison sees the last
        // bit.
        double knobs[4] {}, depths[4][2] {}, sources[4][2] {};
        bool buttons[4] {};
        double slider = 0, sliderDepths[2] {}, sliderSources[2] {};
        int type = 0;

        // Reads the controls rather than any stored preset, so a snapshot shows what a load really
        // did to the panel. The type is the selector's zero-based index, which JUCE gives as -1
        // when nothing is selected.
        static ControlState of (QvFx_MainPanel2& panel)
        {
            ControlState s;
            for (int i = 0; i < 4; ++i)
            {
                auto& unit = panel.getKnobUnit (i);
                s.knobs[i] = unit.getFxKnob().getValue();
                for (int k = 0; k < 2; ++k)
                {
                    s.depths[i][k] = unit.getModKnob (k).getDepthSlider().getValue();
                    s.sources[i][k] = unit.getModKnob (k).getSourceSlider().getValue();
                }
                s.buttons[i] = panel.getUnitButton (i).getToggleState();
            }
            auto& slider = panel.getSliderUnit();
            s.slider = slider.getSlider().getValue();
            for (int k = 0; k < 2; ++k)
            {
                s.sliderDepths[k] = slider.getModKnob (k).getDepthSlider().getValue();
                s.sliderSources[k] = slider.getModKnob (k).getSourceSlider().getValue();
            }
            s.type = panel.getTypeSelector().getSelectedItemIndex();
            return s;
        }

        // The panel set to a state where every control differs from its default and from `seed`'s other states.
        static void apply (QvFx_MainPanel2& panel, int seed)
        {
            // The modulo keeps the index in 0 to 22. This setter and the ones below notify
            // synchronously, so listeners have finished with one control before the next is set.
            panel.getTypeSelector().setSelectedItemIndex (seed % 23, juce::sendNotificationSync);
            for (int i = 0; i < 4; ++i)
            {
                // For seed 7 the first knob gets the double just below 8/13. Such a value has no
                // short decimal form, so a preset that wrote too few digits would fail the exact
                // comparison. The modulo keeps the result between 0 and 12/13.
                auto& unit = panel.getKnobUnit (i);
                // Knob values of any precision; depths as the controls store them after a drag (single precision).
                unit.getFxKnob().setValue (std::nextafter (((seed + i) % 12 + 1) / 13.0, 0.0), juce::sendNotificationSync);
                for (int k = 0; k < 2; ++k)
                {
                    // Sources run from 0 to 8 and wrap: seed 7 gives 7 and 8 for the first unit,
                    // then 8 and 0 for the second. Neighbouring slots differ, so a swap of the two
                    // would show.
                    unit.getModKnob (k).getSourceSlider().setValue ((seed + i + k) % 9, juce::sendNotificationSync);
                    // The modulo gives -9 to 9, so the depth stays within about -0.93 to 0.93.
                    // Seed 7, first unit, first slot: 49 % 19 - 9 = 2, and 2 / 9.7 is about 0.206.
                    // The division is done in float, and widening to double afterwards changes
                    // nothing.
                    unit.getModKnob (k).getDepthSlider().setValue ((float) ((seed * 7 + i * 3 + k) % 19 - 9) / 9.7f, juce::sendNotificationSync);
                }
                // Neighbouring buttons get opposite states: an odd seed turns on the first and
                // third, an even seed the second and fourth.
                panel.getUnitButton (i).setToggleState (((seed + i) % 2) == 1, juce::sendNotificationSync);
            }
            auto& slider = panel.getSliderUnit();
            // There is no modulo here, so the seed has to stay at 14 or below for a value under 1;
            // seed 14 gives just over 16/17. The seeds used in these tests go up to 12.
            slider.getSlider().setValue (std::nextafter ((seed + 2) / 17.0, 1.0), juce::sendNotificationSync);
            for (int k = 0; k < 2; ++k)
            {
                slider.getModKnob (k).getSourceSlider().setValue ((seed + 5 + k) % 9, juce::sendNotificationSync);
                // The numerator lies between -2 and 3, so depths run from about -0.61 to 0.91.
                // Seed 7 gives 0 for the first slot and 1 / 3.3, about 0.303, for the second.
                slider.getModKnob (k).getDepthSlider().setValue ((float) (seed % 5 - 2 + k) / 3.3f, juce::sendNotificationSync);
            }
        }

        // Compares doubles without a tolerance, because a preset has to bring back the identical
        // value; a NaN would fail too, as it never equals itself. The checks are non-fatal, so one
        // run reports each control that differs.
        void expectEqual (const ControlState& other) const
        {
            for (int i = 0; i < 4; ++i)
            {
                SCOPED_TRACE ("knob unit " + std::to_string (i + 1));
                EXPECT_EQ (knobs[i], other.knobs[i]);
                EXPECT_EQ (buttons[i], other.buttons[i]);
                for (int k = 0; k < 2; ++k)
                {
                    EXPECT_EQ (depths[i][k], other.depths[i][k]) << "slot " << k;
                    EXPECT_EQ (sources[i][k], other.sources[i][k]) << "slot " << k;
                }
            }
            EXPECT_EQ (slider, other.slider);
            for (int k = 0; k < 2; ++k)
            {
                EXPECT_EQ (sliderDepths[k], other.sliderDepths[k]) << "slider slot " << k;
                EXPECT_EQ (sliderSources[k], other.sliderSources[k]) << "slider slot " << k;
            }
            EXPECT_EQ (type, other.type);
        }
    };

    // The default look, keeping each alert's message on the window (AlertWindow gives no access to it).
    struct AlertRecordingLook : public juce::LookAndFeel_V4
    {
        // Alerts are built by the default look, so this object has to be installed before one
        // opens and stay alive until the last one is gone. Passing nullptr on destruction returns
        // JUCE to its own default look.
        AlertRecordingLook()  { juce::LookAndFeel::setDefaultLookAndFeel (this); }
        ~AlertRecordingLook() override { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }

        juce::AlertWindow* createAlertWindow (const juce::String& title, const juce::String& message, const juce::String& b1,
                                              const juce::String& b2, const juce::String& b3, juce::MessageBoxIconType icon,
                                              int numButtons, juce::Component* associated) override
        {
            auto* alert = LookAndFeel_V4::createAlertWindow (title, message, b1, b2, b3, icon, numButtons, associated);
            alert->getProperties().set ("message", message);
            return alert;
        }
    };

    // Works only for alerts built while AlertRecordingLook was the default look; for others the
    // property is missing and the text comes back empty.
    juce::String messageOf (juce::AlertWindow* alert)
    {
        return alert->getProperties()["message"].toString();
    }

    // Returns the frontmost open alert or nullptr. The manager lists only components whose modal
    // state is still active, so an alert that was just answered is no longer found even if its
    // window has not been deleted yet.
    juce::AlertWindow* findAlert()
    {
        auto* manager = juce::ModalComponentManager::getInstance();
        for (int i = 0; i < manager->getNumModalComponents(); ++i)
            if (auto* alert = dynamic_cast<juce::AlertWindow*> (manager->getModalComponent (i)))
                return alert;
        return nullptr;
    }

    // JUCE's menu window class is private, so a cast as in findAlert() is not possible and the
    // component name "menu" identifies it instead.
    juce::Component* modalMenu()
    {
        auto* manager = juce::ModalComponentManager::getInstance();
        for (int i = 0; i < manager->getNumModalComponents(); ++i)
            if (auto* c = manager->getModalComponent (i); c != nullptr && c->getName() == "menu")
                return c;
        return nullptr;
    }

    // Answers the open alert through its callback: 1 is OK, 0 Cancel.
    void answerAlert (int answer)
    {
        // Ending the modal state only marks the window as finished; JUCE runs the callback from a
        // later message. Without the dispatch at the end, a test would look at the file or panel
        // before the answer had taken effect. A failed assertion here leaves this helper only, and
        // the calling test goes on.
        auto* alert = findAlert();
        ASSERT_NE (alert, nullptr);
        alert->exitModalState (answer);
        ASSERT_TRUE (qvtest::pumpUntil ([] { return findAlert() == nullptr; }));
        qvtest::dispatchPendingMessages();
    }

    // One recorded chooser call. Nothing is answered until a test invokes the callback, and an
    // empty File stands for a cancelled chooser.
    struct ChooserRequest
    {
        juce::String title, pattern;
        juce::File start;
        std::function<void (const juce::File&)> answer;
    };

    // Gives each test a panel of its own on a fresh temporary folder, with both choosers recorded.
    // Tests that need a window take it through the derived suite.
    class FxUnitMenu : public ::testing::Test
    {
    protected:
        FxUnitMenu()
        {
            // The temporary file supplies only an unused path; the folder is created under that
            // name.
            root.createDirectory();
            panel.presetFolder = root.getFullPathName();
            auto record = [] (std::vector<ChooserRequest>& requests)
            {
                // The reference reaches through the parameter to the fixture's own vector, so
                // requests stay readable after the constructor has returned. Save and folder
                // requests go to separate lists, which lets a test prove that the other chooser
                // was not opened.
                return [&requests] (const juce::String& title, const juce::File& start, const juce::String& pattern,
                                    std::function<void (const juce::File&)> answer)
                {
                    requests.push_back ({ title, pattern, start, std::move (answer) });
                };
            };
            panel.saveChooser = record (saveRequests);
            panel.folderChooser = record (folderRequests);
        }

        ~FxUnitMenu() override
        {
            // Alerts left open, for example by a failed assertion, are cancelled and their
            // messages dispatched here, while the panel and the look still exist. The loop ends
            // because an answered alert drops out of the active modal components.
            while (auto* alert = findAlert())
            {
                alert->exitModalState (0);
                qvtest::dispatchPendingMessages();
            }
            // Symbolic links are not followed: the menu test places links inside the tree that
            // point back to its own folders.
            root.deleteRecursively (false);
        }

        // Creates missing parent folders, so a relative path such as "Sub/Deep/z.qvfxunit" is
        // enough, and replaces the content of a file that already exists.
        juce::File preset (const juce::String& relative, const juce::String& text)
        {
            auto file = root.getChildFile (relative);
            file.getParentDirectory().createDirectory();
            file.replaceWithText (text);
            return file;
        }

        // Save as answered with the chosen file (through the chooser's own callback).
        void saveAs (const juce::File& chosen)
        {
            // Exactly one new request must appear before the last one is answered; otherwise an
            // older callback could be run again. On return the file is written, or an overwrite
            // question is open and still needs answerAlert().
            const auto before = saveRequests.size();
            panel.handlePresetMenuResult (Handler::saveAs, &panel);
            ASSERT_EQ (saveRequests.size(), before + 1);
            saveRequests.back().answer (chosen);
        }

        // Lists the folder and loads the preset with the given file name through its menu ID.
        void loadListed (const juce::String& fileName)
        {
            // The menu itself is thrown away; the call is needed because it refills the panel's
            // file list. The position in that list plus the first preset ID is the result a real
            // menu would deliver. Callers dispatch pending messages before they check the outcome.
            juce::PopupMenu menu;
            panel.addPresetItems (menu, panel.presetFolder);
            for (int i = 0; i < panel.presetFiles.size(); ++i)
                if (juce::File (panel.presetFiles[i]).getFileName() == fileName)
                {
                    panel.handlePresetMenuResult (Handler::firstPreset + i, &panel);
                    return;
                }
            ADD_FAILURE() << "not listed: " << fileName;
        }

        // Declaration order matters. The look comes first so that it is destroyed after the panel
        // and its windows, and the holder precedes the root because the root's path is taken from
        // it.
        AlertRecordingLook look;
        juce::TemporaryFile holder;
        juce::File root { holder.getFile() };
        QvFx_MainPanel2 panel;
        std::vector<ChooserRequest> saveRequests, folderRequests;
    };
}

//==============================================================================
// Save as, then load through the menu: every control comes back exactly, with the name and paths.
TEST_F (FxUnitMenu, SaveAsThenLoadRestoresEveryControlExactly)
{
    ControlState::apply (panel, 7);
    const auto saved = ControlState::of (panel);

    saveAs (root.getChildFile ("Warm Room"));
    const auto file = root.getChildFile ("Warm Room.qvfxunit");
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_EQ (panel.currentPresetPath, file.getFullPathName());
    EXPECT_EQ (panel.lastFolder, root.getFullPathName());
    EXPECT_EQ (panel.presetName.toString(), "Warm Room");
    EXPECT_EQ (juce::XmlDocument::parse (file)->getStringAttribute ("presetname"), "Warm Room");

    // Moves the panel away from the saved state, for example type 7 to 12 and the first knob from
    // about 8/13 to 1/13. Name and path are changed as well, so the values checked below have to
    // come from the load.
    ControlState::apply (panel, 12);
    panel.presetName = "other";
    panel.currentPresetPath = {};
    loadListed ("Warm Room.qvfxunit");
    qvtest::dispatchPendingMessages();

    ControlState::of (panel).expectEqual (saved);
    EXPECT_EQ (panel.presetName.toString(), "Warm Room");
    EXPECT_EQ (panel.currentPresetPath, file.getFullPathName());
}

// A file from elsewhere: another root tag, other attributes, a button of exactly 0.5, "nan" depths, an
// index text; missing attributes take their defaults and the missing name clears the preset name.
TEST_F (FxUnitMenu, LoadAppliesForeignRootsDefaultsAndNonNumbers)
{
    // Starting away from the defaults shows that a missing attribute is actively reset and not
    // just left alone.
    ControlState::apply (panel, 3);
    panel.presetName = "before";
    preset ("other.qvfxunit", "<?xml version=\"1.0\"?><anotherunit knobUnit1_mainknob=\"0.25\" button1=\"0.5\" button2=\"0.51\""
                              " knobUnit1_modknob1_dep=\"nan\" knobUnit1_modknob1_src=\"inf\" sliderUnit_slider=\"NaN\""
                              " fxindex=\"5\" gain=\"3\"><child knobUnit2_mainknob=\"0.9\"/></anotherunit>");
    loadListed ("other.qvfxunit");
    qvtest::dispatchPendingMessages();

    const auto s = ControlState::of (panel);
    EXPECT_EQ (s.type, 5);
    EXPECT_EQ (s.knobs[0], 0.25);
    // A button is on only above 0.5. Seed 3 had the first button on and the second off, so 0.5 and
    // 0.51 flip both.
    EXPECT_FALSE (s.buttons[0]);
    EXPECT_TRUE (s.buttons[1]);
    // The unreadable depth ends at 0.5, the same value a missing depth gets, and the "inf" source
    // ends at 0.
    EXPECT_EQ (s.depths[0][0], 0.5);
    EXPECT_EQ (s.sources[0][0], 0.0);
    EXPECT_EQ (s.slider, 0.0);
    for (int i = 1; i < 4; ++i)
    {
        // The second knob stays at 0 although a child element carries 0.9 for it: only attributes
        // of the root element count.
        EXPECT_EQ (s.knobs[i], 0.0);
        EXPECT_EQ (s.buttons[i], i == 1);
        for (int k = 0; k < 2; ++k)
        {
            EXPECT_EQ (s.depths[i][k], 0.5);
            EXPECT_EQ (s.sources[i][k], 0.0);
        }
    }
    for (int k = 0; k < 2; ++k)
    {
        EXPECT_EQ (s.sliderDepths[k], 0.5);
        EXPECT_EQ (s.sliderSources[k], 0.0);
    }
    EXPECT_EQ (panel.presetName.toString(), "");
}

// Refused files apply nothing and leave name and path as they were; a document type reads no other file.
TEST_F (FxUnitMenu, RefusedFilesApplyNothing)
{
    // Seed 4 gives no control the value 0.875, so it would stand out if the document type pulled
    // this text into the first knob. The file sits in a sub-folder with another extension and so
    // never enters the list.
    const auto secret = root.getChildFile ("outside/values.txt");
    secret.getParentDirectory().createDirectory();
    secret.replaceWithText ("0.875");
    const auto secretPath = secret.getFullPathName();

    struct Case { const char* name; juce::String content; };
    const Case cases[] =
    {
        { "entity.qvfxunit",  "<!DOCTYPE qvfxunit [<!ENTITY v SYSTEM \"" + secretPath + "\">]>"
                              "<qvfxunit knobUnit1_mainknob=\"&v;\" presetname=\"&v;\"/>" },
        { "dtd.qvfxunit",     "<!DOCTYPE qvfxunit SYSTEM \"" + secretPath + "\"><qvfxunit knobUnit1_mainknob=\"0.875\"/>" },
        { "text.qvfxunit",    "knobUnit1_mainknob = 0.875" },
        { "huge.qvfxunit",    "<qvfxunit knobUnit1_mainknob=\"0.875\" presetname=\"huge\"/>" },
    };
    for (const auto& c : cases)
        preset (c.name, c.content);
    // Growing the file pads it with zero bytes to 104,857,600 bytes behind a well-formed preset.
    // It has to follow the loop above, which writes the short content.
    std::filesystem::resize_file (root.getChildFile ("huge.qvfxunit").getFullPathName().toStdString(), 100u * 1024u * 1024u);

    ControlState::apply (panel, 4);
    const auto before = ControlState::of (panel);
    panel.presetName = "kept";
    panel.currentPresetPath = "/kept/path.qvfxunit";

    for (const auto& c : cases)
    {
        // loadListed() reports a failure when a file is not in the menu, so each case is shown to
        // be listed first and refused only on loading.
        SCOPED_TRACE (c.name);
        loadListed (c.name);
        qvtest::dispatchPendingMessages();
        ControlState::of (panel).expectEqual (before);
        EXPECT_EQ (panel.presetName.toString(), "kept");
        EXPECT_EQ (panel.currentPresetPath, "/kept/path.qvfxunit");
    }
}

//==============================================================================
// The menu from a tree: sub-folders at any depth become sub-menus named by their own names (sorted),
// hidden presets show in sub-folders only, a folder without presets is a disabled sub-menu without an
// ID, hidden folders and other extensions are skipped, and a symbolic-link loop ends the scan.
TEST_F (FxUnitMenu, MenuListsTheTreeAndIdsBeyondTheListDoNothing)
{
    for (const auto* name : { "b.qvfxunit", "a.qvfxunit", ".hidden.qvfxunit", "notes.txt", "a.qvfxunit.bak",
                              "Sub/x.qvfxunit", "Sub/.secret.qvfxunit", "Sub/Deep/z.qvfxunit", ".Private/p.qvfxunit" })
        preset (name, "<qvfxunit/>");
    root.getChildFile ("Empty").createDirectory();
    // The link is created at the argument and points to the object: "loop" leads from the deepest
    // folder back to the root, and "back" leads from Sub to itself. A scan that followed them
    // freely would not end.
    ASSERT_TRUE (root.createSymbolicLink (root.getChildFile ("Sub/Deep/loop"), true));
    ASSERT_TRUE (root.getChildFile ("Sub").createSymbolicLink (root.getChildFile ("Sub/back"), true));

    juce::PopupMenu menu;
    panel.addPresetItems (menu, root.getFullPathName());

    // Folders come before files, and Deep stands beside Sub rather than inside it. IDs are
    // numbered through in menu order from 1004 and folders use up none: .secret 1004, x 1005, z
    // 1006, a 1007, b 1008.
    struct Expected { juce::String text; int id; bool enabled; juce::StringArray subItems; };
    const Expected expected[] =
    {
        { "Empty", 0, false, {} },
        { "Sub", 0, true, { "1004 .secret", "1005 x" } },
        { "Deep", 0, true, { "1006 z" } },
        { "a", 1007, true, {} },
        { "b", 1008, true, {} },
    };

    juce::PopupMenu::MenuItemIterator items (menu);
    for (const auto& e : expected)
    {
        SCOPED_TRACE (e.text.toStdString());
        ASSERT_TRUE (items.next());
        const auto& item = items.getItem();
        EXPECT_EQ (item.text, e.text);
        EXPECT_EQ (item.itemID, e.id);
        EXPECT_EQ (item.isEnabled, e.enabled);
        juce::StringArray subItems;
        if (item.subMenu != nullptr)
            for (juce::PopupMenu::MenuItemIterator sub (*item.subMenu); sub.next();)
                subItems.add (juce::String (sub.getItem().itemID) + " " + sub.getItem().text);
        EXPECT_EQ (subItems, e.subItems);
    }
    EXPECT_FALSE (items.next());

    // The list holds absolute paths in the same order as the IDs, so index = ID - 1004. A
    // different order here would load the wrong preset.
    const juce::StringArray expectedFiles { "Sub/.secret.qvfxunit", "Sub/x.qvfxunit", "Sub/Deep/z.qvfxunit", "a.qvfxunit", "b.qvfxunit" };
    ASSERT_EQ (panel.presetFiles.size(), expectedFiles.size());
    for (int i = 0; i < expectedFiles.size(); ++i)
        EXPECT_EQ (panel.presetFiles[i], root.getChildFile (expectedFiles[i]).getFullPathName());

    // Results that name no listed preset, and a listed file that went away, change nothing.
    ControlState::apply (panel, 9);
    const auto before = ControlState::of (panel);
    panel.presetName = "kept";
    // b is index 4, ID 1008. The ID stays in range after the deletion, so the loop below covers a
    // stale entry as well as numbers outside the list, where 1009 is the first one past the end.
    root.getChildFile ("b.qvfxunit").deleteFile();
    for (const int result : { 0, 1, 999, 1008, 1009, 1004 + 100, -1004 })
    {
        panel.handlePresetMenuResult (result, &panel);
        qvtest::dispatchPendingMessages();
        EXPECT_EQ (findAlert(), nullptr) << result;
        EXPECT_TRUE (saveRequests.empty() && folderRequests.empty()) << result;
    }
    ControlState::of (panel).expectEqual (before);
    EXPECT_EQ (panel.presetName.toString(), "kept");
    EXPECT_EQ (panel.currentPresetPath, "");

    EXPECT_EQ (panel.fileForPresetIndex (3), root.getChildFile ("a.qvfxunit"));
    EXPECT_EQ (panel.fileForPresetIndex (4), juce::File());
    EXPECT_EQ (panel.currentPresetPath, "");   // finding a file is no load

    // A folder that is missing or no absolute path lists nothing and empties the list.
    for (const juce::String folder : { root.getChildFile ("missing").getFullPathName(), juce::String(), juce::String ("relative/dir") })
    {
        // The first round starts with five entries from the scan above, so an empty list
        // afterwards proves that a failed scan clears the old ones.
        juce::PopupMenu none;
        panel.addPresetItems (none, folder);
        EXPECT_EQ (none.getNumItems(), 0);
        EXPECT_TRUE (panel.presetFiles.isEmpty());
    }
}

// The cases that open a real window: the suite's name ends in Window, so the small-display run takes them.
struct FxUnitMenuWindow : FxUnitMenu {};

// The real preset menu in a window: a preset chosen there arrives through the menu's asynchronous answer.
TEST_F (FxUnitMenuWindow, RealMenuAnswersThroughItsCallback)
{
    lookshot::RootLookScope rootLook;
    preset ("Sub/First.qvfxunit", "<qvfxunit knobUnit1_mainknob=\"0.125\" presetname=\"First\"/>");
    preset ("Second.qvfxunit", "<qvfxunit knobUnit1_mainknob=\"0.375\" fxindex=\"2\" presetname=\"Second\"/>");

    panel.setSize (800, 250);
    ASSERT_TRUE (lookshot::showFocusedWindow (panel, { 40, 40 }));

    // The file in Sub is numbered first, so First is 1004 and Second 1005. Second runs first
    // because its type 2 must then fall back to 0: First has no fxindex. The last two cases expect
    // the state First left behind.
    struct Case { int id; double knob; int type; juce::String name; };
    const Case cases[] =
    {
        { 1005, 0.375, 2, "Second" },
        { 1004, 0.125, 0, "First" },
        { 1006, 0.125, 0, "First" },   // beyond the list: nothing
        { 0,    0.125, 0, "First" },   // dismissed
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        panel.showPresetMenu();
        // The menu opens inside the panel's window (its parent component) as the modal component.
        juce::Component* window = nullptr;
        // The menu appears asynchronously, so the test pumps messages until it is modal and
        // showing.
        ASSERT_TRUE (lookshot::pumpUntil ([&] { return (window = modalMenu()) != nullptr && window->isShowing(); }));
        // Ending the modal state with an ID acts like choosing that item, and 0 is what a
        // dismissed menu returns. The callback still needs the dispatch below.
        window->exitModalState (c.id);
        ASSERT_TRUE (lookshot::pumpUntil ([] { return modalMenu() == nullptr; }));
        qvtest::dispatchPendingMessages();
        EXPECT_EQ (panel.getKnobUnit (0).getFxKnob().getValue(), c.knob);
        EXPECT_EQ (panel.getTypeSelector().getSelectedItemIndex(), c.type);
        EXPECT_EQ (panel.presetName.toString(), c.name);
    }
    panel.removeFromDesktop();
}

//==============================================================================
// Save asks first; OK replaces the file with the unit's state (no name), Cancel leaves it.
TEST_F (FxUnitMenuWindow, SaveAsksBeforeOverwritingAndWritesNoName)
{
    const auto file = preset ("Current.qvfxunit", "old");
    panel.currentPresetPath = file.getFullPathName();
    panel.presetName = "Current";
    ControlState::apply (panel, 5);

    // The old content is not XML, so a file that parses later can only come from the confirmed
    // save. Nothing may be written while the question is open.
    panel.handlePresetMenuResult (Handler::save, &panel);
    auto* alert = findAlert();
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (messageOf (alert), "Overwrite existing file?");
    answerAlert (0);
    EXPECT_EQ (file.loadFileAsString(), "old");

    panel.handlePresetMenuResult (Handler::save, &panel);
    answerAlert (1);
    const auto element = juce::XmlDocument::parse (file);
    // Parsing gives null for anything but well-formed XML, and the pointer is used below, hence
    // the fatal check.
    ASSERT_NE (element, nullptr);
    EXPECT_EQ (element->getTagName(), "qvfxunit");
    EXPECT_FALSE (element->hasAttribute ("presetname"));
    EXPECT_EQ (element->getIntAttribute ("fxindex"), 5);
    EXPECT_EQ (panel.presetName.toString(), "Current");
    EXPECT_EQ (panel.currentPresetPath, file.getFullPathName());
    EXPECT_TRUE (saveRequests.empty());
    EXPECT_EQ (root.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);   // no temporary file left
}

// A failing write and a disabled unit keep the old file, write no new one, and change neither path, folder nor name.
TEST_F (FxUnitMenuWindow, FailedOrDisabledSavesChangeNothing)
{
    const auto file = preset ("Current.qvfxunit", "old bytes");
    const auto elsewhere = root.getChildFile ("Elsewhere");
    elsewhere.createDirectory();
    ControlState::apply (panel, 2);

    // JUCE counts a component as disabled when its parent is, so the panel can be disabled without
    // touching the panel itself.
    juce::Component parent;
    parent.addChildComponent (panel);

    // The order matters: nothing enables the parent again, so disabling it has to be the second
    // run. The simulated write failure ends with the first run, which leaves the disabled parent
    // as the only obstacle in the second.
    const std::function<void()> stoppers[] =
    {
        [] {},                                  // a write that fails (set below)
        [&parent] { parent.setEnabled (false); },
    };

    for (int run = 0; run < 2; ++run)
    {
        SCOPED_TRACE (run == 0 ? "failing write" : "disabled parent");
        std::unique_ptr<SafeFileWrite::ScopedFailure> failing;
        if (run == 0)
            failing = std::make_unique<SafeFileWrite::ScopedFailure>();
        stoppers[run]();

        // The folder differs from the one holding the current file, so a save that wrongly counted
        // as done would show up in the path, the folder or the name.
        panel.currentPresetPath = file.getFullPathName();
        panel.lastFolder = elsewhere.getFullPathName();
        panel.presetName = "Current";

        // The first two attempts need an open question in both runs, since answerAlert() requires
        // one. The save is therefore refused after the answer, not by keeping the question back.
        const std::function<void()> attempts[] =
        {
            [&] { panel.handlePresetMenuResult (Handler::save, &panel); answerAlert (1); },
            [&] { saveAs (root.getChildFile ("Current")); answerAlert (1); },   // the existing file, after the question
            [&] { saveAs (elsewhere.getChildFile ("New")); },                    // a new file
        };
        for (const auto& attempt : attempts)
        {
            attempt();
            EXPECT_EQ (file.loadFileAsString(), "old bytes");
            EXPECT_EQ (elsewhere.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 0);
            EXPECT_EQ (root.getNumberOfChildFiles (juce::File::findFiles, "*"), 1);
            EXPECT_EQ (panel.currentPresetPath, file.getFullPathName());
            EXPECT_EQ (panel.lastFolder, elsewhere.getFullPathName());
            EXPECT_EQ (panel.presetName.toString(), "Current");
        }
    }

    // The panel belongs to the fixture and outlives the local parent, so it is taken out before
    // the parent goes.
    parent.removeChildComponent (&panel);
}

// Save as appends the extension to any other (case-sensitive) and asks about the final name when it
// exists; the chooser starts in the last Save-as folder, else the preset folder, with the file pattern.
TEST_F (FxUnitMenuWindow, SaveAsAsksAboutTheFinalName)
{
    // Only an exact ".qvfxunit" ending is left alone. The dot in the folder name "v1.2" must not
    // be taken for an extension of "Hall".
    struct Case { const char* chosen; const char* written; };
    const Case cases[] =
    {
        { "Plate",               "Plate.qvfxunit" },
        { "Plate.txt",           "Plate.txt.qvfxunit" },
        { "Plate.QVFXUNIT",      "Plate.QVFXUNIT.qvfxunit" },
        { "Plate.qvfxunit",      "Plate.qvfxunit" },
        { "v1.2/Hall",           "v1.2/Hall.qvfxunit" },
    };
    root.getChildFile ("v1.2").createDirectory();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.chosen);
        const auto written = root.getChildFile (c.written);
        // The first and fourth cases write the same file; if it stayed, the fourth would open the
        // overwrite question.
        written.deleteFile();

        saveAs (root.getChildFile (c.chosen));
        EXPECT_EQ (findAlert(), nullptr);
        ASSERT_TRUE (written.existsAsFile());
        EXPECT_EQ (panel.currentPresetPath, written.getFullPathName());
        // Only the last extension is dropped: "Plate.txt.qvfxunit" gives the name "Plate.txt".
        EXPECT_EQ (panel.presetName.toString(), written.getFileNameWithoutExtension());
        EXPECT_EQ (panel.lastFolder, written.getParentDirectory().getFullPathName());
    }
    EXPECT_EQ (saveRequests.front().title, "save preset as...");
    EXPECT_EQ (saveRequests.front().pattern, "*.qvfxunit");
    EXPECT_EQ (saveRequests.front().start, root);

    // The final name exists: the question names it; Cancel keeps it, OK replaces it.
    const auto existing = preset ("Echo.txt.qvfxunit", "old");
    // The chosen name does not exist, but the name with the extension does, so the question has to
    // be decided after the extension is added.
    saveAs (root.getChildFile ("Echo.txt"));
    EXPECT_EQ (saveRequests.back().start, root.getChildFile ("v1.2"));   // where the last Save as went
    auto* alert = findAlert();
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->getName(), "Echo.txt.qvfxunit");
    EXPECT_EQ (messageOf (alert), "Overwrite existing file?");
    answerAlert (0);
    EXPECT_EQ (existing.loadFileAsString(), "old");
    EXPECT_NE (panel.presetName.toString(), "Echo.txt");

    saveAs (root.getChildFile ("Echo.txt"));
    answerAlert (1);
    EXPECT_EQ (juce::XmlDocument::parse (existing)->getStringAttribute ("presetname"), "Echo.txt");
    EXPECT_EQ (panel.presetName.toString(), "Echo.txt");

    // A cancelled chooser does nothing.
    const auto path = panel.currentPresetPath;
    panel.handlePresetMenuResult (Handler::saveAs, &panel);
    saveRequests.back().answer (juce::File());
    EXPECT_EQ (panel.currentPresetPath, path);
}

// Without any folder, Save as (and Save with no current file) shows the alert and opens no chooser; the
// next chooser starts in the folder of the last Save as.
TEST_F (FxUnitMenuWindow, SaveAsWithoutAFolderAlertsAndTheLastFolderLeads)
{
    // With no current file, Save goes the way of Save as, and that needs a folder for the chooser
    // to start in.
    panel.presetFolder = {};
    panel.handlePresetMenuResult (Handler::save, &panel);
    auto* alert = findAlert();
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (messageOf (alert), "Preset folder not found");
    EXPECT_TRUE (saveRequests.empty());
    answerAlert (1);

    // The preset folder is still empty and "Last" was never created: a remembered folder is enough
    // to open the chooser.
    panel.lastFolder = root.getChildFile ("Last").getFullPathName();
    panel.handlePresetMenuResult (Handler::saveAs, &panel);
    ASSERT_EQ (saveRequests.size(), 1u);
    EXPECT_EQ (saveRequests[0].start, root.getChildFile ("Last"));
}

//==============================================================================
// Open Preset Folder hands an existing folder to the desktop opener as one argument; anything else alerts.
TEST_F (FxUnitMenuWindow, OpenPresetFolderOpensOnlyAnExistingFolder)
{
    std::vector<juce::StringArray> launched;
    // The launcher is set through a static call and keeps a reference to the local vector, so it
    // is reset at the end of the test while the vector still exists.
    ExternalOpener::setLauncher ([&launched] (const juce::StringArray& args) { launched.push_back (args); return true; });

    // Spaces, quotes and shell characters must reach the opener unchanged inside a single
    // argument; a command line put together as text would split or expand them.
    const auto odd = root.getChildFile ("a folder; $(touch x) 'q'");
    odd.createDirectory();
    const auto aFile = preset ("plain.qvfxunit", "x");

    struct Case { juce::String folder; bool opens; };
    const Case cases[] =
    {
        { odd.getFullPathName(), true },
        { root.getChildFile ("missing").getFullPathName(), false },
        { aFile.getFullPathName(), false },
        { {}, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.folder);
        launched.clear();
        panel.presetFolder = c.folder;
        panel.handlePresetMenuResult (Handler::openPresetFolder, &panel);
        if (c.opens)
        {
            ASSERT_EQ (launched.size(), 1u);
            EXPECT_EQ (launched[0], (juce::StringArray { "xdg-open", c.folder }));
            EXPECT_EQ (findAlert(), nullptr);
        }
        else
        {
            EXPECT_TRUE (launched.empty());
            auto* alert = findAlert();
            ASSERT_NE (alert, nullptr);
            EXPECT_EQ (messageOf (alert), "Preset folder not found");
            answerAlert (1);
        }
    }
    ExternalOpener::setLauncher ({});
}

// Set Preset Folder asks with the folder chooser from the folder's parent; a pick replaces the folder,
// a cancel keeps it.
TEST_F (FxUnitMenu, SetPresetFolderTakesThePickedFolder)
{
    const auto picked = root.getChildFile ("Picked");
    picked.createDirectory();

    panel.handlePresetMenuResult (Handler::setPresetFolder, &panel);
    ASSERT_EQ (folderRequests.size(), 1u);
    EXPECT_EQ (folderRequests[0].title, "Select Preset Folder");
    // Starting in the parent shows the current preset folder itself among the choices.
    EXPECT_EQ (folderRequests[0].start, root.getParentDirectory());
    folderRequests[0].answer (juce::File());
    EXPECT_EQ (panel.presetFolder, root.getFullPathName());

    panel.handlePresetMenuResult (Handler::setPresetFolder, &panel);
    folderRequests[1].answer (picked);
    EXPECT_EQ (panel.presetFolder, picked.getFullPathName());
}

// Answers that arrive after the unit is gone are harmless.
TEST (FxUnitMenuLifetimeWindow, AnswersAfterThePanelIsGoneDoNothing)
{
    AlertRecordingLook look;
    juce::TemporaryFile holder;
    const auto folder = holder.getFile();
    folder.createDirectory();

    // These outlive the block below and keep the callbacks callable after the panel is destroyed.
    // The test does without the fixture because its panel would live until the end.
    std::function<void (const juce::File&)> saveAnswer, folderAnswer;
    {
        QvFx_MainPanel2 panel;
        panel.presetFolder = folder.getFullPathName();
        panel.saveChooser = [&] (const juce::String&, const juce::File&, const juce::String&, std::function<void (const juce::File&)> a) { saveAnswer = a; };
        panel.folderChooser = [&] (const juce::String&, const juce::File&, const juce::String&, std::function<void (const juce::File&)> a) { folderAnswer = a; };
        panel.handlePresetMenuResult (Handler::saveAs, &panel);
        panel.handlePresetMenuResult (Handler::setPresetFolder, &panel);
        // A current path is what makes Save ask; the file itself does not exist here. The alert
        // stays open when the panel goes out of scope.
        panel.currentPresetPath = folder.getChildFile ("x.qvfxunit").getFullPathName();
        panel.handlePresetMenuResult (Handler::save, &panel);
        ASSERT_NE (findAlert(), nullptr);
    }
    ASSERT_TRUE (saveAnswer && folderAnswer);
    // With a live panel this would write a new preset, and OK on the alert would write x.qvfxunit.
    // The empty folder checked below shows that neither happened.
    saveAnswer (folder.getChildFile ("late"));
    folderAnswer (folder);
    answerAlert (1);
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 0);
    folder.deleteRecursively (false);
}
