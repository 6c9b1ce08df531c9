#include <gtest/gtest.h>
#include "tools/lookshot/LookShotSupport.h"
#include "tests/support/MessagePump.h"
#include "ui/controls/TooltipComponent.h"

namespace
{
    using SourceType = juce::MouseInputSource::InputSourceType;

    // A pointer the test sets by hand.
    struct FakePointer
    {
        SourceType type = SourceType::mouse;
        juce::Component* under = nullptr;

        TooltipComponent::PointerSource source()
        {
            return { [this] { return type; }, [this] { return under; } };
        }
    };

    class TipButton : public juce::TextButton
    {
    public:
        TipButton() { setTooltip ("Button tip"); }
    };
}

TEST (TooltipComponent, StartsEmptyAndNamed)
{
    TooltipComponent strip;
    EXPECT_EQ (strip.getName(), "tooltip");
    EXPECT_EQ (strip.getText(), "");
}

// The tip for a component: a tooltip client, a plain component, a client behind a modal, none.
TEST (TooltipComponent, TipForEachKindOfComponent)
{
    FakePointer pointer;
    TooltipComponent strip (pointer.source());

    TipButton client;
    juce::Component plain;
    juce::Label label ("inner", "text"); // a label is a tooltip client without a tip
    EXPECT_EQ (strip.getTipFor (&client), "Button tip");
    EXPECT_EQ (strip.getTipFor (&plain), "");
    EXPECT_EQ (strip.getTipFor (&label), "");
    EXPECT_EQ (strip.getTipFor (nullptr), "");

    {
        juce::Component modal;
        modal.enterModalState (false);
        EXPECT_EQ (strip.getTipFor (&client), "");
        EXPECT_EQ (strip.getTipFor (&modal), ""); // not a client
        modal.exitModalState (0);
    }
    EXPECT_EQ (strip.getTipFor (&client), "Button tip");

    struct Provider : TooltipComponent::TipProvider
    {
        juce::String getTipFor (juce::Component* c) override { return dynamic_cast<juce::TextButton*> (c) == nullptr ? "provided" : ""; }
    } provider;
    strip.setTipProvider (&provider);
    EXPECT_EQ (strip.getTipFor (&plain), "provided");
    EXPECT_EQ (strip.getTipFor (&client), "Button tip"); // an empty answer falls back to the component
}

TEST (TooltipComponent, EachTickShowsTheTipUnderTheMouseOnly)
{
    FakePointer pointer;
    TooltipComponent strip (pointer.source());
    EXPECT_TRUE (strip.isTimerRunning());
    EXPECT_EQ (strip.getTimerInterval(), 123);

    juce::Component parent;
    TipButton client;
    juce::Component child;
    parent.addAndMakeVisible (client);
    client.addAndMakeVisible (child);

    pointer.under = &client;
    strip.timerCallback();
    EXPECT_EQ (strip.getText(), "Button tip");

    pointer.under = &child; // a child without a tip: its parent's tip is not shown
    strip.timerCallback();
    EXPECT_EQ (strip.getText(), "");

    pointer.under = &client;
    strip.timerCallback();
    pointer.under = nullptr;
    strip.timerCallback();
    EXPECT_EQ (strip.getText(), "");

    // A pen hovers, so the timer runs, but it never names a component.
    FakePointer pen { SourceType::pen, &client };
    TooltipComponent penStrip (pen.source());
    EXPECT_TRUE (penStrip.isTimerRunning());
    penStrip.timerCallback();
    EXPECT_EQ (penStrip.getText(), "");

    // A touch screen cannot hover: no timer.
    FakePointer touch { SourceType::touch, &client };
    TooltipComponent touchStrip (touch.source());
    EXPECT_FALSE (touchStrip.isTimerRunning());
    EXPECT_EQ (touchStrip.getText(), "");
}

// In a real window: the tip appears after the pointer reaches a control and clears when it leaves; behind
// a modal component the strip stays empty. (The look harness's help-line case does the same.)
TEST (TooltipComponentWindow, FollowsThePointerInAWindow)
{
    lookshot::RootLookScope rootLook;

    struct Panel : public juce::Component
    {
        Panel()
        {
            addAndMakeVisible (button);
            addAndMakeVisible (strip);
            button.setBounds (10, 10, 100, 40);
            strip.setBounds (0, 70, 300, 24);
            setSize (300, 100);
        }
        TipButton button;
        TooltipComponent strip;
    } panel;

    ASSERT_TRUE (lookshot::showFocusedWindow (panel, { 100, 100 }));
    ASSERT_TRUE (lookshot::movePointerTo (panel.button.getScreenBounds().getCentre(), &panel.button));
    EXPECT_TRUE (lookshot::pumpUntil ([&] { return panel.strip.getText() == "Button tip"; }));

    lookshot::warpPointer (panel.getScreenBounds().getBottomRight() + juce::Point<int> (200, 200));
    EXPECT_TRUE (lookshot::pumpUntil ([&] { return panel.strip.getText().isEmpty(); }));

    juce::Component modal;
    modal.setBounds (600, 600, 50, 50);
    modal.addToDesktop (0);
    modal.setVisible (true);
    modal.enterModalState (false);
    lookshot::warpPointer (panel.button.getScreenBounds().getCentre());
    qvtest::pumpUntilTimersDue (2 * panel.strip.getTimerInterval());   // ticks after the move have run
    EXPECT_EQ (panel.strip.getText(), "");
    modal.exitModalState (0);
}
