// The FX-unit panel in a real window: dragging the panel and its preset menu.
#include "ui/editor/fxunit/QvFx_MainPanel2.h"
#include "tools/lookshot/LookShotSupport.h"
#include "tests/support/MessagePump.h"
#include <gtest/gtest.h>

namespace
{
    /** A window that may or may not be a drag-and-drop container, holding the panel at an offset. */
    struct Host : public juce::Component
    {
        std::unique_ptr<QvFx_MainPanel2> panel = std::make_unique<QvFx_MainPanel2>();

        Host()
        {
            setSize (840, 290);
            addAndMakeVisible (*panel);
            panel->setBounds (20, 20, 800, 250);
        }
    };

    struct ContainerHost : public Host, public juce::DragAndDropContainer {};

    void sendMouse (juce::Component& window, juce::Point<int> local, juce::ModifierKeys mods)
    {
        auto* peer = window.getPeer();
        ASSERT_NE (peer, nullptr);
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, local.toFloat(), mods,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                juce::Time::currentTimeMillis());
    }

    /** Presses on the panel's own margin (no child there), drags across it and reports whether a drag
        started, then lets go. */
    juce::var dragAcross (juce::Component& window, juce::DragAndDropContainer* container, QvFx_MainPanel2& panel)
    {
        const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
        const auto start = panel.getBounds().getTopLeft() + juce::Point<int> (1, 1);
        sendMouse (window, start, left);
        sendMouse (window, start + juce::Point<int> (30, 2), left);
        sendMouse (window, start + juce::Point<int> (60, 4), left);
        qvtest::dispatchPendingMessages();
        const auto description = container != nullptr && container->isDragAndDropActive() ? container->getCurrentDragDescription()
                                                                                           : juce::var();
        sendMouse (window, start + juce::Point<int> (60, 4), {});
        lookshot::pumpUntil ([&] { return container == nullptr || ! container->isDragAndDropActive(); });
        return description;
    }
}

TEST (FxUnitPanelWindow, DragWithTheDragButtonHeldStartsAPanelDragInTheContainer)
{
    lookshot::RootLookScope rootLook;
    ContainerHost host;
    ASSERT_TRUE (lookshot::showFocusedWindow (host, { 50, 50 }));
    auto& panel = *host.panel;

    EXPECT_TRUE (dragAcross (host, &host, panel).isVoid()); // drag button up: nothing

    panel.getDragButton().setState (juce::Button::buttonDown);
    EXPECT_EQ (dragAcross (host, &host, panel), juce::var ("test"));
    EXPECT_FALSE (host.isDragAndDropActive());
    host.removeFromDesktop();
}

TEST (FxUnitPanelWindow, DragWithoutAContainerAboveThePanelDoesNothing)
{
    lookshot::RootLookScope rootLook;
    Host host;
    ASSERT_TRUE (lookshot::showFocusedWindow (host, { 50, 50 }));
    host.panel->getDragButton().setState (juce::Button::buttonDown);
    // The panel is a container itself, but only its ancestors count.
    EXPECT_TRUE (dragAcross (host, nullptr, *host.panel).isVoid());
    EXPECT_FALSE (host.panel->isDragAndDropActive());
    host.removeFromDesktop();
}

TEST (FxUnitPanelWindow, PresetMenuListsItsCommandsOpensAtTheButtonAndSurvivesThePanel)
{
    lookshot::RootLookScope rootLook;
    Host host;
    auto& panel = *host.panel;

    // Commands around the (here empty) preset list; JUCE keeps one of two adjacent separators.
    std::vector<std::pair<int, juce::String>> items;
    const auto menu = panel.createPresetMenu();
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        items.emplace_back (it.getItem().itemID, it.getItem().isSeparator ? "-" : it.getItem().text);
    const std::vector<std::pair<int, juce::String>> expected { { 1000, "Save" }, { 1001, "Save as..." }, { 0, "-" },
                                                               { 1002, "Open Preset Folder" }, { 1003, "Set Preset Folder" } };
    EXPECT_EQ (items, expected);

    ASSERT_TRUE (lookshot::showFocusedWindow (host, { 50, 50 }));
    const auto menuInHost = [&host]() -> juce::Component*
    {
        for (auto* c : host.getChildren())
            if (c->getName() == "menu" && c->isVisible())
                return c;
        return nullptr;
    };

    // Dismissed: the answer (0) arrives through the callback and the button returns to normal.
    panel.getPresetButton().setState (juce::Button::buttonDown);
    panel.showPresetMenu();
    ASSERT_TRUE (lookshot::pumpUntil ([&] { return menuInHost() != nullptr; })); // inside the top-level window
    juce::PopupMenu::dismissAllActiveMenus();
    EXPECT_TRUE (lookshot::pumpUntil ([&] { return panel.getPresetButton().getState() == juce::Button::buttonNormal; }));

    // The panel goes while its menu is open: the answer finds it gone.
    panel.showPresetMenu();
    ASSERT_TRUE (lookshot::pumpUntil ([&] { return menuInHost() != nullptr; }));
    host.panel.reset();
    juce::PopupMenu::dismissAllActiveMenus();
    qvtest::dispatchPendingMessages();
    host.removeFromDesktop();
}
