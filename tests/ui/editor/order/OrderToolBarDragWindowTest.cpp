// Real drags on the effect-order strip in a window: the pointer is moved and pressed through the X
// server (needs the display; the tests run under Xvfb), so the toolbar's own drag-and-drop runs as it
// does for a user.
#include "OrderTestSupport.h"
#include "XTestPointer.h"
#include "tools/lookshot/LookShotSupport.h"

using qvtest::tilesOf;
using qvtest::transactionsIn;

namespace
{
    struct OrderDragWindow : ::testing::Test
    {
        lookshot::RootLookScope rootLook;
        qvtest::XTestPointer pointer;
        qvtest::OrderRig rig;

        void SetUp() override
        {
            ASSERT_TRUE (pointer.isAvailable()) << "no X display with the test extension";
            rig.addToDesktop (0);
            rig.setTopLeftPosition (120, 140);
            rig.setVisible (true);
            ASSERT_TRUE (lookshot::pumpUntil ([&] { return rig.isShowing() && rig.getPeer() != nullptr; }));
            lookshot::pumpFor (100);
        }

        void TearDown() override
        {
            pointer.moveTo ({ 5, 5 });
            lookshot::pumpFor (50);
            rig.removeFromDesktop();
        }

        juce::Component& tile (int index) { return *rig.toolBar().getToolbar().getItemComponent (index); }

        /** Moves the real pointer there and waits until the framework has seen it over the component. */
        bool hover (juce::Component& c, juce::Point<int> local)
        {
            const auto target = c.localPointToGlobal (local);
            auto source = juce::Desktop::getInstance().getMainMouseSource();
            int nudge = 0;
            return lookshot::pumpUntil ([&]
            {
                pointer.moveTo (target.translated (nudge++ % 2, 0));
                lookshot::pumpFor (10);
                auto* under = source.getComponentUnderMouse();
                return under != nullptr && (under == &c || c.isParentOf (under));
            });
        }

        /** Holds the button and walks the pointer to the screen point in steps, letting each move land. */
        void dragTo (juce::Point<int> screenTarget)
        {
            auto from = juce::Desktop::getMousePosition();
            pointer.press (true);
            lookshot::pumpFor (50);
            const int steps = 12;
            for (int i = 1; i <= steps; ++i)
            {
                pointer.moveTo (from + (screenTarget - from) * i / steps);
                lookshot::pumpFor (30);
            }
            auto source = juce::Desktop::getInstance().getMainMouseSource();
            EXPECT_TRUE (lookshot::pumpUntil ([&] { return source.getScreenPosition().roundToInt() == screenTarget; }));
            lookshot::pumpFor (50);
        }

        void release()
        {
            pointer.press (false);
        }

        /** Waits for the tick after a release and a while longer, so a second report would show. */
        bool settle()
        {
            const bool handed = lookshot::pumpUntil ([&] { return ! rig.section->received.isEmpty(); });
            lookshot::pumpFor (300);
            return handed;
        }
    };
}

TEST_F (OrderDragWindow, DraggingWsBeforeDelayHandsTheNewOrderOnce)
{
    ASSERT_TRUE (hover (tile (2), tile (2).getLocalBounds().getCentre()));
    const auto delayLeft = tile (0).getScreenPosition().x;
    const auto grabX = tile (2).getWidth() / 2;
    dragTo ({ delayLeft + grabX - 6, tile (2).getScreenBounds().getCentreY() });

    EXPECT_TRUE (lookshot::pumpUntil ([&] { return rig.toolBar().getToolbar().toString() == "TB:3 1 2 4 5 6"; }))
        << rig.toolBar().getToolbar().toString();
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
    ASSERT_TRUE (hover (tile (0), tile (0).getLocalBounds().getCentre()));
    dragTo (rig.getScreenBounds().getBottomLeft().translated (40, 120));

    EXPECT_EQ (rig.toolBar().getToolbar().getNumItems(), 6);
    release();
    ASSERT_TRUE (settle());

    EXPECT_EQ (rig.section->received, juce::StringArray ("TB:1 2 3 4 5 6"));
    EXPECT_EQ (tilesOf (rig.toolBar()), "DELAY AMP WS EQ FX1 FX2");
    ASSERT_TRUE (lookshot::pumpUntil ([&] { return tile (0).isVisible() && tile (0).getX() == 0; }));
    EXPECT_EQ (rig.storedOrder(), "TB:1 2 3 4 5 6");
    EXPECT_EQ (transactionsIn (rig.undoManager), 0);
}

TEST_F (OrderDragWindow, ClickWithoutAMoveChangesNothing)
{
    ASSERT_TRUE (hover (tile (4), tile (4).getLocalBounds().getCentre()));
    pointer.press (true);
    lookshot::pumpFor (50);
    release();
    ASSERT_TRUE (settle());

    EXPECT_EQ (rig.section->received, juce::StringArray ("TB:1 2 3 4 5 6"));
    EXPECT_EQ (tilesOf (rig.toolBar()), "DELAY AMP WS EQ FX1 FX2");
    EXPECT_EQ (rig.storedOrder(), "TB:1 2 3 4 5 6");
    EXPECT_EQ (transactionsIn (rig.undoManager), 0);
}
