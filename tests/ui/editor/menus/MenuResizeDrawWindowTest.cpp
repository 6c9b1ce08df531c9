// A size chosen from the main menu, read back from the X server: the whole window is drawn at its new
// size without any pointer movement.
#include "tests/ui/editor/EditorTestSupport.h"
#include "tools/editorshot/XWindowCapture.h"
#include "tools/lookshot/LookShotSupport.h"

struct MenuResizeDraw : qvtest::EditorFixture {};

namespace
{
    /** Points of a grid over the editor where the X server's picture differs from the editor's own
        rendering; the meters, which move on their own, are left out. */
    juce::StringArray differences (QvtesselAudioProcessorEditor& editor, const juce::Image& shown)
    {
        juce::StringArray out;
        if (shown.getBounds() != editor.getLocalBounds())
            return { "window " + shown.getBounds().toString() };

        const auto own = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
        auto& meters = editor.getMainPanel()->getMasterSection().getMeterUnit();
        const auto skip = editor.getLocalArea (&meters, meters.getLocalBounds()).expanded (2);
        for (int gy = 0; gy < 24; ++gy)
            for (int gx = 0; gx < 48; ++gx)
            {
                const juce::Point<int> p ((editor.getWidth() - 1) * gx / 47, (editor.getHeight() - 1) * gy / 23);
                if (! skip.contains (p) && shown.getPixelAt (p.x, p.y) != own.getPixelAt (p.x, p.y))
                    out.add (p.toString() + ": " + shown.getPixelAt (p.x, p.y).toDisplayString (true));
            }
        return out;
    }
}

TEST_F (MenuResizeDraw, LargerSizesFromTheMenuAreDrawnWhole)
{
    open (1.0f, true);
    qvtest::ignoreXErrors();
    // The pointer rests away from the window and does not move while the sizes change.
    lookshot::warpPointer ({ 1910, 1070 });
    editor->addToDesktop (0);
    editor->setTopLeftPosition (0, 0);
    editor->setVisible (true);
    editor->toFront (true);
    ASSERT_TRUE (qvtest::pumpUntil ([] { return juce::Process::isForegroundProcess(); }));
    juce::StringArray diff;
    ASSERT_TRUE (qvtest::pumpUntil ([&] { diff = differences (*editor, xcapture::captureWindow (*editor)); return diff.isEmpty(); }))
        << diff.joinIntoString ("\n");

    juce::TextButton button ("Menu");
    for (const int percent : { 150, 200 })
    {
        SCOPED_TRACE (percent);
        // The menu's own road: the popup answers with the item's id and its callback runs the command.
        editor->showMainMenu (&button);
        auto* modal = juce::ModalComponentManager::getInstance();
        ASSERT_TRUE (qvtest::pumpUntil ([modal] { return modal->getNumModalComponents() > 0; }));
        juce::Component::getCurrentlyModalComponent()->exitModalState (MainMenuItemId::firstScaleId + (percent - 50) / 10);
        ASSERT_TRUE (qvtest::pumpUntil ([&] { return editor->getWidth() == 950 * percent / 100; }));

        // The final state: the X server shows the editor's whole picture at the new size.
        EXPECT_TRUE (qvtest::pumpUntil ([&] { diff = differences (*editor, xcapture::captureWindow (*editor)); return diff.isEmpty(); }))
            << diff.size() << " differences, first " << diff[0];
    }
    editor->removeFromDesktop();
}
