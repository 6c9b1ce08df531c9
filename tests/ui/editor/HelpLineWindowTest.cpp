// The help line in a real window, driven by the real X pointer (the test runs under Xvfb).
#include "EditorTestSupport.h"
#include "tools/lookshot/LookShotSupport.h"

struct HelpLineWindow : qvtest::EditorFixture {};

TEST_F (HelpLineWindow, ShowsTheTooltipUnderThePointerAndNothingBehindAPopup)
{
    open();
    qvtest::ignoreXErrors();
    editor->addToDesktop (0);
    editor->setTopLeftPosition (40, 40);
    editor->setVisible (true);
    // JUCE on Linux closes menus while none of its windows has had the X input focus.
    editor->toFront (true);
    ASSERT_TRUE (qvtest::pumpUntil ([] { return juce::Process::isForegroundProcess(); }));

    auto& helpLine = mainPanel().getBottomPanel().getHelpLine();
    auto& volume = mainPanel().getAmpPanPanel().getVolumeKnob().getFxKnob();
    auto& ampPanel = mainPanel().getAmpPanPanel();

    lookshot::warpPointer (volume.getScreenBounds().getCentre());
    EXPECT_TRUE (qvtest::pumpUntil ([&] { return helpLine.getText() == "Vol: Sets the amp level"; }))
        << helpLine.getText();

    // The panel's own background carries no tooltip.
    lookshot::warpPointer (ampPanel.localPointToGlobal (juce::Point<int> (3, ampPanel.getHeight() - 5)));
    EXPECT_TRUE (qvtest::pumpUntil ([&] { return helpLine.getText().isEmpty(); })) << helpLine.getText();

    // Behind an open popup the control under the pointer yields nothing: the pointer rests on the knob
    // while a menu opens elsewhere.
    lookshot::warpPointer (volume.getScreenBounds().getCentre());
    ASSERT_TRUE (qvtest::pumpUntil ([&] { return helpLine.getText() == "Vol: Sets the amp level"; }));
    juce::PopupMenu menu;
    menu.addItem (1, "item");
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea ({ 40 + 200, 40 + 100, 1, 1 }));
    auto* modalManager = juce::ModalComponentManager::getInstance();
    ASSERT_TRUE (qvtest::pumpUntil ([&] { return modalManager->getNumModalComponents() > 0; }));
    EXPECT_TRUE (qvtest::pumpUntil ([&] { return helpLine.getText().isEmpty(); })) << helpLine.getText();
    EXPECT_EQ (juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse(), &volume);
    EXPECT_EQ (modalManager->getNumModalComponents(), 1);

    juce::PopupMenu::dismissAllActiveMenus();
    qvtest::pumpUntil ([&] { return modalManager->getNumModalComponents() == 0; });
    editor->removeFromDesktop();
}
