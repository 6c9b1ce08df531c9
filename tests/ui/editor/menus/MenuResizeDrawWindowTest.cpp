// A size chosen from the main menu, read back from the X server: the whole window is drawn at its new
// size without any pointer movement.
#include "tests/ui/editor/EditorTestSupport.h"
#include "tools/editorshot/XWindowCapture.h"
#include "tools/lookshot/LookShotSupport.h"

struct MenuResizeDrawWindow : qvtest::EditorFixture {};

namespace
{
    /** Points of a grid over the part of the editor the X server's picture covers (shown) where the
        picture differs from the editor's own rendering; the meters, which move on their own, are left out. */
    juce::StringArray differences (QvtesselAudioProcessorEditor& editor, const juce::Image& picture, juce::Rectangle<int> shown)
    {
        if (! picture.isValid())
            return { "no picture" };

        juce::StringArray out;
        const auto own = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
        auto& meters = editor.getMainPanel()->getMasterSection().getMeterUnit();
        const auto skip = editor.getLocalArea (&meters, meters.getLocalBounds()).expanded (2);
        for (int gy = 0; gy < 24; ++gy)
            for (int gx = 0; gx < 48; ++gx)
            {
                const juce::Point<int> p ((editor.getWidth() - 1) * gx / 47, (editor.getHeight() - 1) * gy / 23);
                if (! shown.contains (p) || skip.contains (p))
                    continue;
                const auto seen = picture.getPixelAt (p.x - shown.getX(), p.y - shown.getY());
                if (seen != own.getPixelAt (p.x, p.y))
                    out.add (p.toString() + ": " + seen.toDisplayString (true));
            }
        return out;
    }
}

TEST_F (MenuResizeDrawWindow, LargerSizesFromTheMenuAreDrawnWhole)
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

    // The final state at each size: the X server shows the editor's whole picture, as the editor renders
    // it. A server that keeps no pixels off screen for the editor's window shows an editor larger than the
    // screen only as far as it lies on screen, for good: the test checks that part, then skips, saying
    // what display it needs.
    juce::Image picture;
    juce::Rectangle<int> shown;
    juce::StringArray diff;
    const auto drawn = [&]
    {
        picture = xcapture::captureArea (*editor, editor->getLocalBounds(), shown);
        diff = differences (*editor, picture, shown);
        const auto onScreen = editor->getLocalArea (nullptr, juce::Desktop::getInstance().getDisplays().getTotalBounds (false))
                                  .getIntersection (editor->getLocalBounds());
        return diff.isEmpty() && (shown == editor->getLocalBounds() || shown == onScreen);
    };
    const auto failure = [&] { return shown.toString() + " shown, " + juce::String (diff.size()) + " differences, first " + diff[0]; };

    juce::TextButton button ("Menu");
    for (const int percent : { 100, 150, 200 })
    {
        SCOPED_TRACE (percent);
        if (percent != 100)
        {
            // The menu's own road: the popup answers with the item's id and its callback runs the command.
            editor->showMainMenu (&button);
            auto* modal = juce::ModalComponentManager::getInstance();
            ASSERT_TRUE (qvtest::pumpUntil ([modal] { return modal->getNumModalComponents() > 0; }));
            juce::Component::getCurrentlyModalComponent()->exitModalState (MainMenuItemId::firstScaleId + (percent - 50) / 10);
            ASSERT_TRUE (qvtest::pumpUntil ([&] { return editor->getWidth() == 950 * percent / 100; }));
        }

        ASSERT_TRUE (qvtest::pumpUntil (drawn)) << failure();
        if (shown != editor->getLocalBounds())
        {
            QV_SKIP_UNLESS_DISPLAY_HOLDS (editor->getWidth(), editor->getHeight());
            FAIL() << "the X server shows only " << shown.toString() << " of an editor the display holds";
        }
    }
    editor->removeFromDesktop();
}
