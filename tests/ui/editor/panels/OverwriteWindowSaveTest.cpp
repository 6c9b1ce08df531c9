// The overwrite question on the real editor's save road: "Overwrite" rewrites the current archive in
// place, or asks for a file like Save as when there is none; "Save as new" always asks.
#include "tests/ui/editor/EditorTestSupport.h"
#include "tests/ui/editor/presets/PresetTestSupport.h"
#include "tools/lookshot/LookShotSupport.h"
#include "ui/editor/panels/QvOverWritePresetWndw.h"

namespace
{
    struct OverwriteSaveWindow : qvtest::EditorFixture
    {
        qvtest::ScratchFolder scratch;
        // Titles of the chooser calls so far. The list is not cleared between saves, so the
        // expected sizes add up within a test.
        juce::StringArray chooserCalls;
        juce::File answer;   // what the chooser picks (File() = cancelled)

        void openOnDesktop()
        {
            qvtest::ignoreXErrors();
            open (1.0f, false);
            // The window needs focus because a call-out closes at once while no window of the
            // process has it.
            ASSERT_TRUE (lookshot::showFocusedWindow (*editor, { 20, 20 }));
            // The lambda reads answer when it is called, not when it is installed, so a test can
            // change the answer between two saves.
            editor->setPresetSaveChooser ([this] (const juce::String& title, const juce::File&, const juce::String&,
                                                  std::function<void (const juce::File&)> onChosen)
            {
                chooserCalls.add (title);
                onChosen (answer);   // answered at once, while the dialog's click is still running
            });
        }

        QvTessel_MenuPanel& strip() { return mainPanel().getMenuPanel(); }

        /** Save, then a real click on one of the dialog's buttons; waits until the box has gone. */
        void chooseInTheBox (bool overwrite)
        {
            strip().getButton (QvTessel_MenuPanel::saveSlot)->triggerClick();
            // The click is only posted, so the box appears later. It has to be showing, not just
            // created, before a mouse event can reach it.
            ASSERT_TRUE (qvtest::pumpUntil ([this] { auto* b = strip().getOverwriteBox(); return b != nullptr && b->isShowing(); }));
            auto* dialog = dynamic_cast<QvOverWritePresetWndw*> (strip().getOverwriteBox()->getChildComponent (0));
            ASSERT_NE (dialog, nullptr);
            auto& button = overwrite ? dialog->getOverwriteButton() : dialog->getSaveAsNewButton();

            auto* peer = editor->getPeer();
            // The event goes to the editor's peer, so the button's centre is converted to the
            // editor's coordinates first.
            const auto pos = editor->getLocalPoint (&button, button.getLocalBounds().getCentre()).toFloat();
            // Left button down, then no button: the two events make a press and a release at the
            // same point.
            for (auto mods : { juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), juce::ModifierKeys() })
                peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, pos, mods,
                                        juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                        juce::Time::getCurrentTime().toMilliseconds());
            EXPECT_TRUE (qvtest::pumpUntil ([this] { return strip().getOverwriteBox() == nullptr; }));
        }

        void TearDown() override
        {
            // Cleared before the base fixture tears down, so the processor no longer names an
            // archive in the scratch folder.
            processor.setCurrentPresetPath ({});
            EditorFixture::TearDown();
        }
    };
}

TEST_F (OverwriteSaveWindow, OverwriteWithoutACurrentPresetAsksForAFileLikeSaveAs)
{
    processor.setCurrentPresetPath ({});
    openOnDesktop();
    // The name has no extension; the save is expected to add it, giving "First.zip" both on disk
    // and as the current path.
    answer = scratch.root.getChildFile ("First");
    chooseInTheBox (true);
    EXPECT_EQ (chooserCalls.size(), 1);
    EXPECT_TRUE (scratch.root.getChildFile ("First.zip").existsAsFile()) << scratch.names().joinIntoString (",");
    EXPECT_EQ (processor.getCurrentPresetPath(), scratch.root.getChildFile ("First.zip").getFullPathName());

    // Cancelled: nothing written, nothing changed.
    processor.setCurrentPresetPath ({});
    // The first save made First.zip current, which is why the path was cleared again: with a
    // current archive, Overwrite would not ask.
    answer = juce::File();
    const auto before = scratch.snapshot();
    chooseInTheBox (true);
    // One call from the first save plus this one: the question was asked, and only the answer was
    // empty.
    EXPECT_EQ (chooserCalls.size(), 2);
    EXPECT_EQ (scratch.snapshot(), before);
    EXPECT_EQ (processor.getCurrentPresetPath(), "");
}

TEST_F (OverwriteSaveWindow, OverwriteRewritesTheCurrentArchiveAndSaveAsNewAsks)
{
    const auto archive = scratch.root.getChildFile ("Dub.zip");
    // Plain text is no archive, so finding an entry in the file afterwards proves that it was
    // rewritten.
    archive.replaceWithText ("old bytes");
    processor.setCurrentPresetPath (archive.getFullPathName());
    openOnDesktop();

    chooseInTheBox (true);
    EXPECT_TRUE (chooserCalls.isEmpty());
    // The archive holds a single entry named after the file: Dub.zip contains Dub.qvpreset.
    EXPECT_EQ (qvtest::contentOf (archive).names, juce::StringArray ("Dub.qvpreset"));
    EXPECT_EQ (processor.presetName.toString(), "Dub");

    answer = scratch.root.getChildFile ("Other");
    chooseInTheBox (false);
    // Overwrite added no call, so this one comes from "Save as new", which asks even though a
    // current archive is set.
    EXPECT_EQ (chooserCalls.size(), 1);
    EXPECT_TRUE (scratch.root.getChildFile ("Other.zip").existsAsFile());
}
