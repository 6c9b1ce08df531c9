// Drags on the effect-order strip in a real window (needs the display; the tests run under Xvfb), so the
// toolbar's own drag-and-drop runs as it does for a user: its drag image is a window of its own and
// finds its target among the desktop windows. The real pointer is parked away from every window the
// test opens, and the mouse events are handed to the window's peer, the path the X server's events
// take: each press, move and release is processed before the call returns, so nothing races the server.
#include "OrderTestSupport.h"
#include "tools/common/XTestPointer.h"
#include "tools/lookshot/LookShotSupport.h"

using qvtest::tilesOf;
using qvtest::transactionsIn;

namespace
{
    struct OrderDragWindow : ::testing::Test
    {
        lookshot::RootLookScope rootLook;
        xtest::XTestPointer pointer;
        qvtest::OrderRig rig;
        juce::Point<int> parked, mouse;
        bool buttonDown = false;
        juce::int64 eventTime = juce::Time::currentTimeMillis();

        void SetUp() override
        {
            ASSERT_TRUE (pointer.isAvailable()) << "no X display with the test extension";

            // The real pointer waits in a corner no window of the test reaches (the drag images
            // included), so no crossing or motion event of the X server mixes with the handed ones.
            parked = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->totalArea.getBottomRight()
                         - juce::Point<int> (2, 2);
            pointer.moveTo (parked);
            ASSERT_TRUE (lookshot::pumpUntil ([&] { return juce::Desktop::getMousePosition() == parked; }));

            rig.addToDesktop (0);
            rig.setTopLeftPosition (120, 140);
            rig.setVisible (true);
            ASSERT_TRUE (lookshot::pumpUntil ([&] { return rig.isShowing() && rig.getPeer() != nullptr; }));
            ASSERT_FALSE (rig.getScreenBounds().expanded (200).contains (parked)) << "screen too small";
        }

        void TearDown() override
        {
            if (rig.getPeer() != nullptr)
            {
                if (buttonDown)
                    send (mouse, false);
                send (parked, false);   // the mouse leaves the window for where the real pointer waits
                settled();
            }
            rig.removeFromDesktop();
        }

        juce::Component& tile (int index) { return *rig.toolBar().getToolbar().getItemComponent (index); }
        static juce::Point<int> centreOf (juce::Component& c) { return c.getScreenBounds().getCentre(); }

        /** Hands the window the mouse event of the pointer at a screen point with the left button held
            or not. Each event is stamped 10 ms after the one before: a press followed by no move is
            never taken for a long press, whatever the machine's speed. */
        void send (juce::Point<int> screenPosition, bool leftButton)
        {
            auto* peer = rig.getPeer();
            ASSERT_NE (peer, nullptr);
            eventTime += 10;
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse,
                                    peer->globalToLocal (screenPosition.toFloat()),
                                    juce::ModifierKeys (leftButton ? juce::ModifierKeys::leftButtonModifier : 0),
                                    juce::MouseInputSource::defaultPressure,
                                    juce::MouseInputSource::defaultOrientation, eventTime);
            mouse = screenPosition;
            buttonDown = leftButton;
        }

        /** Moves the mouse over the middle of the component; returns whether the framework has it there. */
        bool hover (juce::Component& c)
        {
            send (centreOf (c), false);
            auto* under = juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse();
            return under == &c || c.isParentOf (under);
        }

        /** Presses the button where the mouse is and walks it to the screen point in steps. */
        void dragTo (juce::Point<int> screenTarget)
        {
            const auto from = mouse;
            send (from, true);
            const int steps = 12;
            for (int i = 1; i <= steps; ++i)
                send (from + (screenTarget - from) * i / steps, true);
        }

        void release() { send (mouse, false); }

        /** The drag is over: its image is gone (the container's timer ends it once no button is held)
            and no tile or image is still sliding. */
        bool settled()
        {
            auto& animator = juce::Desktop::getInstance().getAnimator();
            return lookshot::pumpUntil ([&]
            {
                return ! rig.toolBar().getToolbar().isDragAndDropActive() && ! animator.isAnimating();
            });
        }

        /** Waits for the first hand-over after a release and for the drag to be over, then until the
            strip's tick (a 1 ms one-shot) would have fired again, so a second hand-over would show. */
        bool settle()
        {
            const bool handed = lookshot::pumpUntil ([&] { return ! rig.section->received.isEmpty(); });
            const bool over = settled();
            qvtest::pumpUntilTimersDue (1);
            return handed && over;
        }
    };
}

TEST_F (OrderDragWindow, DraggingWsBeforeDelayHandsTheNewOrderOnce)
{
    ASSERT_TRUE (hover (tile (2)));
    const auto delayLeft = tile (0).getScreenPosition().x;
    const auto grabX = tile (2).getWidth() / 2;
    dragTo ({ delayLeft + grabX - 6, centreOf (tile (2)).y });

    EXPECT_EQ (rig.toolBar().getToolbar().toString(), "TB:3 1 2 4 5 6");
    EXPECT_TRUE (rig.toolBar().getToolbar().isDragAndDropActive());
    EXPECT_TRUE (rig.section->received.isEmpty());   // nothing reaches the section before the release

    release();
    ASSERT_TRUE (settle());
    EXPECT_EQ (rig.section->received, juce::StringArray ("TB:3 1 2 4 5 6"));
    EXPECT_EQ (rig.storedOrder(), "TB:3 1 2 4 5 6");
    EXPECT_EQ (qvtest::recordOf (rig.order), "2 0 1 3 4 5");
    EXPECT_EQ (tilesOf (rig.toolBar()), "WS DELAY AMP EQ FX1 FX2");
    EXPECT_EQ (transactionsIn (rig.undoManager), 1);
}

TEST_F (OrderDragWindow, TileDroppedOutsideStaysInTheStrip)
{
    ASSERT_TRUE (hover (tile (0)));
    dragTo (rig.getScreenBounds().getBottomLeft().translated (40, 120));

    EXPECT_TRUE (rig.toolBar().getToolbar().isDragAndDropActive());
    EXPECT_EQ (rig.toolBar().getToolbar().getNumItems(), 6);
    release();
    ASSERT_TRUE (settle());

    EXPECT_EQ (rig.section->received, juce::StringArray ("TB:1 2 3 4 5 6"));
    EXPECT_EQ (tilesOf (rig.toolBar()), "DELAY AMP WS EQ FX1 FX2");
    EXPECT_TRUE (tile (0).isVisible());
    EXPECT_EQ (tile (0).getX(), 0);
    EXPECT_EQ (rig.storedOrder(), "TB:1 2 3 4 5 6");
    EXPECT_EQ (transactionsIn (rig.undoManager), 0);
}

TEST_F (OrderDragWindow, ClickWithoutAMoveChangesNothing)
{
    ASSERT_TRUE (hover (tile (4)));
    send (mouse, true);
    EXPECT_FALSE (rig.toolBar().getToolbar().isDragAndDropActive());
    release();
    ASSERT_TRUE (settle());

    EXPECT_EQ (rig.section->received, juce::StringArray ("TB:1 2 3 4 5 6"));
    EXPECT_EQ (tilesOf (rig.toolBar()), "DELAY AMP WS EQ FX1 FX2");
    EXPECT_EQ (rig.storedOrder(), "TB:1 2 3 4 5 6");
    EXPECT_EQ (transactionsIn (rig.undoManager), 0);
}
