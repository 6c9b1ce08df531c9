/*
 * Gives the window cases their footing: the root look, a window with focus, a pointer the
 * framework has noticed, and pictures of what is on screen. Moving the pointer or asking for focus
 * takes effect some time later, so these functions pump messages until the state they need is seen
 * or the wait gives up. showFocusedWindow and movePointerTo both rely on warpPointer, which moves
 * the pointer without waiting. captureWindows and gridSheet work on finished windows and images
 * and do no waiting.
 */
#include "LookShotSupport.h"

namespace lookshot
{
    RootLookScope::RootLookScope()
    {
        juce::LookAndFeel::setDefaultLookAndFeel (&rootLook.get());
        // Typefaces cached under the previous look would otherwise still be used, so they are
        // dropped and resolved again through the new one.
        juce::Typeface::clearTypefaceCache();
    }

    RootLookScope::~RootLookScope()
    {
        // The default look is a plain pointer, so it must not be left pointing at a look that goes
        // with this scope's reference. It is handed back if it is still this look and the use
        // count is down to 1; with other holders the look lives on and stays the default.
        if (&juce::LookAndFeel::getDefaultLookAndFeel() == &rootLook.get()
              && SharedObjectHolder<QvCLAF_Base>::getUseCount() == 1)
            juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        juce::Typeface::clearTypefaceCache();
    }

    bool showFocusedWindow (juce::Component& window, juce::Point<int> screenPosition)
    {
        // A window that appears under the pointer gets the X server's crossing event for it at some
        // later time, which may land after the caller's own pointer moves and undo them: so the pointer
        // leaves the window's place first.
        const auto place = window.getBounds().withPosition (screenPosition);
        // Grown by one pixel so that a pointer just touching the window's edge is moved as well.
        if (place.expanded (1).contains (juce::Desktop::getMousePosition()))
            warpPointer (place.getBottomRight() + juce::Point<int> (20, 20));

        window.setTopLeftPosition (screenPosition);
        if (! window.isOnDesktop())
            window.addToDesktop (0);
        window.setVisible (true);
        window.setWantsKeyboardFocus (true);
        // Focus can be taken only by a component that is showing, so this wait comes before the
        // grab.
        pumpUntil ([&] { return window.isShowing(); });
        window.toFront (true);
        window.grabKeyboardFocus();
        return pumpUntil ([&] { return juce::Process::isForegroundProcess() && window.hasKeyboardFocus (true); });
    }

    void warpPointer (juce::Point<int> screenPosition)
    {
        juce::Desktop::setMousePosition (screenPosition);

        // A bare X server (no window manager) does not report the warp to the windows as pointer
        // motion, so hand the framework the motion event the window under the pointer would get: to
        // the newest window containing the point (always-on-top ones first), else to every window (which
        // makes them see it leave).
        juce::ComponentPeer* target = nullptr;
        // A later peer replaces the earlier choice unless the earlier one is always on top and the
        // later one is not. With peers A (normal), B (on top) and C (normal) all under the point,
        // A gives way to B and C is passed over.
        for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
            if (auto* peer = juce::ComponentPeer::getPeer (i))
                if (peer->getComponent().isShowing() && peer->getComponent().getScreenBounds().contains (screenPosition))
                    if (target == nullptr || peer->getComponent().isAlwaysOnTop() || ! target->getComponent().isAlwaysOnTop())
                        target = peer;

        // The position is converted for each peer, because handleMouseEvent expects it relative to
        // that peer's own window.
        auto send = [&] (juce::ComponentPeer& peer)
        {
            peer.handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse,
                                   peer.globalToLocal (screenPosition.toFloat()), juce::ModifierKeys::currentModifiers,
                                   juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                   juce::Time::getCurrentTime().toMilliseconds());
        };

        // The loop counts down and checks for null because handling the event may close a window
        // and shorten the list.
        if (target != nullptr)
            send (*target);
        else
            for (int i = juce::ComponentPeer::getNumPeers(); --i >= 0;)
                if (auto* peer = juce::ComponentPeer::getPeer (i))
                    send (*peer);
    }

    // The match is exact: a child of expectedUnder lying under the pointer does not satisfy it.
    // Pass nullptr to wait until the pointer is over no component of this process.
    bool movePointerTo (juce::Point<int> screenPosition, juce::Component* expectedUnder, int timeoutMs)
    {
        warpPointer (screenPosition);
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        return pumpUntil ([&] { return source.getComponentUnderMouse() == expectedUnder; }, timeoutMs);
    }

    juce::Component* findMenuWindow()
    {
        auto& desktop = juce::Desktop::getInstance();
        // Searched from the front, so with several menu windows open the front-most is returned.
        for (int i = desktop.getNumComponents(); --i >= 0;)
            if (auto* c = desktop.getComponent (i); c != nullptr && c->getName() == "menu" && c->isVisible())
                return c;
        return nullptr;
    }

    juce::Image captureWindows (const std::vector<juce::Component*>& windows, float scale)
    {
        juce::Rectangle<int> area;
        for (auto* w : windows)
            area = area.isEmpty() ? w->getScreenBounds() : area.getUnion (w->getScreenBounds());

        // At least one pixel each way, so an empty window list still gives a valid image.
        juce::Image image (juce::Image::ARGB, juce::jmax (1, juce::roundToInt ((float) area.getWidth() * scale)),
                           juce::jmax (1, juce::roundToInt ((float) area.getHeight() * scale)), true);
        juce::Graphics g (image);
        g.fillAll (juce::Colour (0xff101010));
        for (auto* w : windows)
        {
            const auto shot = w->createComponentSnapshot (w->getLocalBounds(), true, scale);
            // The window's distance from the corner of the joint area, in picture pixels: 30 to
            // the right at scale 1.5 gives 45.
            const auto offset = (w->getScreenPosition() - area.getPosition()).toFloat() * scale;
            g.drawImageAt (shot, juce::roundToInt (offset.x), juce::roundToInt (offset.y));
        }
        return image;
    }

    Sheet gridSheet (const std::vector<Tile>& tiles, int columns, float scale)
    {
        // The tiles' images are already at the target scale, so the gap alone is scaled here.
        const int gap = juce::roundToInt (8.0f * scale);
        std::vector<int> colWidths ((size_t) juce::jmax (1, columns), 0);
        // Rounds up so that a part-filled last row counts: five tiles in two columns give (5 + 2 -
        // 1) / 2 = 3 rows. A column count below 1 is treated as 1, which also keeps the division
        // from being by zero.
        std::vector<int> rowHeights ((tiles.size() + colWidths.size() - 1) / colWidths.size(), 0);
        for (size_t i = 0; i < tiles.size(); ++i)
        {
            auto& cw = colWidths[i % colWidths.size()];
            auto& rh = rowHeights[i / colWidths.size()];
            cw = juce::jmax (cw, tiles[i].image.getWidth());
            rh = juce::jmax (rh, tiles[i].image.getHeight());
        }

        // There is one gap more than there are columns or rows, so the sheet has a margin on all
        // four sides.
        int width = gap, height = gap;
        for (auto w : colWidths) width += w + gap;
        for (auto h : rowHeights) height += h + gap;

        Sheet sheet;
        sheet.image = juce::Image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (sheet.image);
        g.fillAll (juce::Colour (0xff101010));

        int y = gap;
        for (size_t row = 0; row < rowHeights.size(); ++row)
        {
            int x = gap;
            for (size_t col = 0; col < colWidths.size(); ++col)
            {
                const auto index = row * colWidths.size() + col;
                if (index >= tiles.size())
                    break;
                const auto& tile = tiles[index];
                g.drawImageAt (tile.image, x, y);
                // Records the tile's own size, not that of its column and row, so a probe stays
                // inside the picture.
                sheet.cells.emplace_back (tile.state, juce::Rectangle<int> (x, y, tile.image.getWidth(), tile.image.getHeight()));
                x += colWidths[col] + gap;
            }
            y += rowHeights[row] + gap;
        }
        return sheet;
    }
}
