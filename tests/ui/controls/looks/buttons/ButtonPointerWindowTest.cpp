// The delay-mode and range segments ask the real pointer whether it is over them, so a disabled segment
// under the pointer still brightens its off text. Needs an X display (the test runs under Xvfb).

#include "tools/lookshot/LookShotSupport.h"
#include "tests/support/MessagePump.h"
#include "tests/ui/controls/looks/LookSheet.h"
#include "tools/lookshot/cases/ButtonCaseColours.h"

TEST (ButtonLookWindow, DisabledSegmentUnderThePointerBrightensItsOffText)
{
    using namespace lookshot::buttoncases;
    qvtest::RootLookScope rootLook;
    qvtest::tolerateXErrors();

    for (auto [caseName, text] : { std::pair { "button-delaymode", "SIMPLE" }, std::pair { "button-timerng", "Short" } })
    {
        qvtest::CaseSheet sheet (caseName);
        auto& button = sheet.cell (cellName (text, false, false, true, false));
        ASSERT_FALSE (button.isEnabled());

        juce::Component window;
        window.setOpaque (true);
        window.setBounds (200, 200, button.getWidth() + 40, button.getHeight() + 40);
        window.addAndMakeVisible (button);
        button.setTopLeftPosition (20, 20);
        window.addToDesktop (0);
        window.setVisible (true);
        ASSERT_TRUE (qvtest::pumpUntil ([&] { return window.isShowing() && window.getPeer() != nullptr; }));

        // Warped again on every poll, a pixel apart, until the window (mapped asynchronously) reports it; the
        // warp also hands the window the motion event that a bare X server does not send.
        int nudge = 0;
        ASSERT_TRUE (qvtest::pumpUntil ([&]
        {
            lookshot::warpPointer (button.getScreenBounds().getCentre().translated (nudge++ % 2, 0));
            qvtest::pumpUntilTimersDue (10);
            return button.isMouseOver();
        })) << caseName;
        const auto under = qvtest::CaseSheet::snapshot (button);

        ASSERT_TRUE (qvtest::pumpUntil ([&]
        {
            lookshot::warpPointer ({ 5 + nudge++ % 2, 5 });
            qvtest::pumpUntilTimersDue (10);
            return ! button.isMouseOver();
        })) << caseName;
        const auto away = qvtest::CaseSheet::snapshot (button);

        const auto background = away.getPixelAt (2, 2);
        EXPECT_EQ (qvtest::strongestInk (away, background), juce::Colour (textOffColour)) << caseName;
        EXPECT_EQ (qvtest::strongestInk (under, background), juce::Colour (textOffColour).brighter (0.3f)) << caseName;

        window.removeChildComponent (&button);
    }
}
