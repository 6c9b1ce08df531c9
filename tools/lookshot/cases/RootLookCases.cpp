/*
 * Registers the cases for what the default look draws: fonts, alerts, a popup menu, a bubble, a
 * call-out, a lasso, the help line and the message window. Fonts, bubble, lasso and message window
 * are plain components returned as cells. The other four need live windows, so their functions
 * open the window, pump messages until it has reached the wanted state, capture it and return a
 * sheet of tiles. An empty sheet means failure. These functions share the pointer and the desktop,
 * so alerts, menu and call-out are closed before the function returns, also when a wait has
 * failed.
 */
#include "../LookShotSupport.h"
#include "ui/controls/QvMessageWindow.h"
#include "ui/editor/EditorSizeRules.h"
#include "ui/editor/presets/PresetMessages.h"
#include "ui/controls/TooltipComponent.h"

namespace lookshot
{
    namespace
    {
        // One line of sample text in a font named by its role.
        class FontSample : public juce::Component
        {
        public:
            // Sets its own size, so buildFonts() can use the sample as it is.
            explicit FontSample (juce::String role) : roleName (std::move (role)) { setSize (460, 34); }

            void paint (juce::Graphics& g) override
            {
                g.fillAll (juce::Colour (0xff202020));
                g.setColour (juce::Colour (0xffdbdbce));
                // The role is passed as the typeface name. JUCE asks the default look for the
                // typeface that belongs to a font, so the line shows what each name resolves to.
                g.setFont (juce::Font (roleName, 22.0f, juce::Font::plain));
                g.drawText (roleName + ": Tessel 1/16T 0.25 dB", getLocalBounds().reduced (6, 0),
                            juce::Justification::centredLeft, false);
            }

        private:
            juce::String roleName;
        };

        // A bubble pointing at a spot of its parent, as the slider popups show it.
        class ValueBubble : public juce::BubbleComponent
        {
        public:
            explicit ValueBubble (juce::String t) : text (std::move (t)) {}

            // A fixed size, so the bubble's outline does not depend on how wide the text is in the
            // font at hand.
            void getContentSize (int& w, int& h) override { w = 60; h = 22; }
            void paintContent (juce::Graphics& g, int w, int h) override
            {
                g.setColour (juce::Colour (0xffdddddd));
                g.setFont (juce::Font ("SemiBold", 15.0f, juce::Font::bold));
                g.drawText (text, 0, 0, w, h, juce::Justification::centred, false);
            }

        private:
            juce::String text;
        };

        class BubbleCell : public juce::Component
        {
        public:
            // The order matters. setPosition() reads its rectangle in the parent's coordinates and
            // fits the bubble into the parent's area, so the cell needs its size and the bubble
            // its parent first. The allowed placement must also be known by then, as setPosition()
            // picks the side from it. The bubble is shown once it is in place.
            BubbleCell()
            {
                setSize (140, 90);
                addChildComponent (bubble);
                bubble.setAllowedPlacement (juce::BubbleComponent::above);
                // The same rectangle that paint() fills in white; change both together, or the
                // arrow points at nothing.
                bubble.setPosition (juce::Rectangle<int> (60, 70, 20, 10));
                bubble.setVisible (true);
            }
            void paint (juce::Graphics& g) override
            {
                g.fillAll (juce::Colour (0xff5c8a70));
                g.setColour (juce::Colours::white);
                g.fillRect (60, 70, 20, 10);
            }

        private:
            ValueBubble bubble { "0.50" };
        };

        class LassoCell : public juce::Component
        {
        public:
            LassoCell()
            {
                setSize (140, 90);
                lasso.setColour (juce::LassoComponent<int>::lassoOutlineColourId, juce::Colour (0xffffffff));
                // The bounds are set directly instead of by a drag, so no lasso source or mouse
                // event is needed. The fill colour is not set here and comes from the look.
                lasso.setBounds (20, 15, 100, 60);
                addAndMakeVisible (lasso);
            }
            void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff202020)); }

        private:
            juce::LassoComponent<int> lasso;
        };

        // A small panel: a few controls with tooltips above the help line.
        class HelpPanel : public juce::Component
        {
        public:
            // setSize() comes last, when the children have been added, and its call to resized()
            // places them. "No tip" gets no tooltip, so the help line has to be empty over it.
            HelpPanel()
            {
                for (auto* b : { &first, &second })
                    addAndMakeVisible (b);
                first.setTooltip ("Turns the delay time sync on and off");
                second.setTooltip ("Inverts the feedback polarity");
                addAndMakeVisible (plain);
                addAndMakeVisible (helpLine);
                helpLine.setColour (juce::Label::textColourId, juce::Colour (0xffdbdbce));
                setSize (360, 110);
            }
            void resized() override
            {
                first.setBounds (10, 10, 100, 50);
                second.setBounds (130, 10, 100, 50);
                plain.setBounds (250, 10, 100, 50);
                helpLine.setBounds (0, 80, getWidth(), 24);
            }
            void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff202020)); }

            juce::TextButton first { "Sync" }, second { "Inv" }, plain { "No tip" };
            TooltipComponent helpLine;
        };

        // "SemiBold" and "semibold" are both listed, so the sheet shows whether the lookup minds
        // the case. "<Sans-Serif>" is the name JUCE uses for its default sans-serif font.
        const char* const roleNames[] = { "Thin", "Light", "Regular", "Medium", "SemiBold", "Bold", "Black",
                                          "Logo", "Numb", "semibold", "Asap", "<Sans-Serif>" };

        std::vector<Cell> buildFonts (Env&)
        {
            std::vector<Cell> cells;
            for (auto* role : roleNames)
                cells.push_back ({ role, std::make_unique<FontSample> (role), false });
            return cells;
        }

        // One alert to draw: the tile's name, the icon, and the button count given to
        // createAlertWindow(), which receives all three button texts in any case.
        struct AlertSpec
        {
            const char* state;
            juce::MessageBoxIconType icon;
            int buttons;
        };

        const AlertSpec alertSpecs[] = {
            { "none-1", juce::MessageBoxIconType::NoIcon, 1 },         { "info-1", juce::MessageBoxIconType::InfoIcon, 1 },
            { "warning-2", juce::MessageBoxIconType::WarningIcon, 2 }, { "question-2", juce::MessageBoxIconType::QuestionIcon, 2 },
            { "question-3", juce::MessageBoxIconType::QuestionIcon, 3 }, { "none-3", juce::MessageBoxIconType::NoIcon, 3 },
        };

        Sheet renderAlerts (Env&, float scale)
        {
            // No button is drawn under the pointer: it waits in a corner, away from the centred alerts.
            if (! movePointerTo ({ 0, 0 }, nullptr))
                return {};

            std::vector<Tile> tiles;
            for (auto& spec : alertSpecs)
            {
                std::unique_ptr<juce::AlertWindow> alert (juce::LookAndFeel::getDefaultLookAndFeel().createAlertWindow (
                    "Overwrite preset", "A preset with this name exists.\nReplace it?", "Yes", "No", "Cancel",
                    spec.icon, spec.buttons, nullptr));
                // The last argument keeps JUCE from deleting the alert when it is dismissed. The
                // unique_ptr owns it, so passing true would delete it twice.
                alert->enterModalState (true, nullptr, false);
                const bool shown = pumpUntil ([&] { return alert->isShowing(); });
                if (shown)
                    tiles.push_back ({ spec.state, captureWindows ({ alert.get() }, scale) });
                // Clean-up runs whether or not the alert was shown, and the failure is returned
                // only afterwards, so no modal window stays behind. Leaving the modal state queues
                // follow-up work, and dispatchPending() lets it finish before the next alert
                // opens.
                alert->exitModalState (0);
                alert.reset();
                dispatchPending();
                if (! shown)
                    return {};
            }
            return gridSheet (tiles, 2, scale);
        }

        // An anchor window that a popup menu, a call-out or the help line belongs to.
        class Anchor : public juce::Component
        {
        public:
            Anchor() { setSize (320, 220); }
            void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff202020)); }
        };

        // Captures the menu twice, once as opened and once with an item highlighted. The entries
        // cover a header, a plain, a ticked and a disabled item, a separator and a submenu. Item
        // ids are not 0, because JUCE reports 0 for a menu dismissed without a choice.
        Sheet renderMenu (Env&, float scale)
        {
            Anchor anchor;
            if (! showFocusedWindow (anchor, { 40, 40 }))
                return {};

            juce::PopupMenu sub;
            sub.addItem (21, "Bank A");
            sub.addItem (22, "Bank B");
            juce::PopupMenu menu;
            menu.addSectionHeader ("Presets");
            menu.addItem (1, "Init");
            menu.addItem (2, "Tape echo", true, true);
            menu.addItem (3, "Disabled entry", false);
            menu.addSeparator();
            menu.addSubMenu ("Banks", sub);
            menu.addItem (4, "About");

            std::vector<Tile> tiles;
            // Returns at once, before the menu can be captured, so the window has to be looked up
            // in the wait below.
            menu.showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea ({ 60, 60, 1, 1 }));
            juce::Component* window = nullptr;
            // Waits for full opacity as well as for the window, so a half-faded menu is never
            // captured. The lambda leaves the window it found in the variable above.
            bool ok = pumpUntil ([&] { window = findMenuWindow(); return window != nullptr && window->getAlpha() >= 1.0f; });
            if (ok)
            {
                tiles.push_back ({ "open", captureWindows ({ &anchor, window }, scale) });
                // Hover the second item row, and wait until the menu has moved its highlight there (the
                // highlighted item takes the accessibility focus, which shows it as selected).
                const auto row = window->getScreenBounds().getTopLeft() + juce::Point<int> (40, 42);
                // A null source means that the point is in screen coordinates, so this turns it
                // back into (40, 42) inside the menu window. The result may be null; the wait
                // below then cannot succeed and the sheet fails.
                auto* item = window->getComponentAt (window->getLocalPoint (nullptr, row));
                warpPointer (row);
                ok = pumpUntil ([item]
                {
                    auto* handler = item != nullptr ? item->getAccessibilityHandler() : nullptr;
                    return handler != nullptr && handler->getCurrentState().isSelected();
                });
                tiles.push_back ({ "hover", captureWindows ({ &anchor, window }, scale) });
            }
            juce::PopupMenu::dismissAllActiveMenus();
            // The wait stands to the left of &&, so it runs even when ok is already false. The
            // menu is thus given time to close before the anchor goes out of scope.
            ok = pumpUntil ([] { return findMenuWindow() == nullptr; }) && ok;
            dispatchPending();
            if (! ok)
                return {};
            return gridSheet (tiles, 2, scale);
        }

        // Shows a label in a call-out that points at a 10 x 10 area in the middle of the anchor
        // window.
        Sheet renderCallOut (Env&, float scale)
        {
            Anchor anchor;
            if (! showFocusedWindow (anchor, { 40, 40 }))
                return {};

            auto content = std::make_unique<juce::Label> ("content", "Overwrite?");
            content->setColour (juce::Label::textColourId, juce::Colour (0xffdbdbce));
            content->setSize (140, 50);
            // The box takes over the content and deletes itself once dismissed. With no parent
            // given, the area it points at is read in screen coordinates.
            auto& box = juce::CallOutBox::launchAsynchronously (std::move (content),
                                                                anchor.getScreenBounds().withSizeKeepingCentre (10, 10), nullptr);
            // Turns null when the box deletes itself, so the waits below can test it where a plain
            // reference would dangle.
            juce::Component::SafePointer<juce::CallOutBox> safeBox (&box);
            box.setColour (juce::BubbleComponent::backgroundColourId, juce::Colour (0xff2e3b44));
            box.setColour (juce::BubbleComponent::outlineColourId, juce::Colour (0xff72bff3));
            const bool shown = pumpUntil ([&] { return safeBox != nullptr && safeBox->isShowing(); });

            std::vector<Tile> tiles;
            if (shown)
                tiles.push_back ({ "open", captureWindows ({ &anchor, safeBox.getComponent() }, scale) });
            if (safeBox != nullptr)
                safeBox->dismiss();
            // Dismissal takes effect through a later message, so this pumps until the box is gone.
            // The wait comes first in the condition and therefore also runs when the box was never
            // shown.
            if (! pumpUntil ([&] { return safeBox == nullptr; }) || ! shown)
                return {};
            return gridSheet (tiles, 1, scale);
        }

        // Fails (an empty sheet) unless each tip appears once the pointer reaches its control and the
        // strip clears when the pointer leaves the window.
        Sheet renderHelpLine (Env&, float scale)
        {
            HelpPanel panel;
            // Failures are collected in ok instead of ending the function, so every step runs and
            // the result is judged once at the end.
            bool ok = showFocusedWindow (panel, { 40, 40 });

            std::vector<Tile> tiles;
            for (auto* target : { (juce::Component*) &panel.first, (juce::Component*) &panel.second, (juce::Component*) &panel.plain })
            {
                ok = movePointerTo (target->getScreenBounds().getCentre(), target) && ok;
                // The expected text comes from the control itself, so a reworded tooltip needs no
                // change here. Each target must be a TooltipClient, as the cast is not checked.
                // For "No tip" the expected text is empty, so the strip has to drop the tip of the
                // button before it.
                const auto expected = dynamic_cast<juce::TooltipClient*> (target)->getTooltip();
                // The strip refreshes every 123 ms; the margin allows for a loaded machine.
                ok = pumpUntil ([&] { return panel.helpLine.getText() == expected; }) && ok;
                // A text button's name is its text, so the tiles are called "hover-sync",
                // "hover-inv" and "hover-no-tip".
                tiles.push_back ({ "hover-" + target->getName().toLowerCase().replace (" ", "-"),
                                   captureWindows ({ &panel }, scale) });
            }

            // After "No tip" the strip is already empty, so the wait below would pass at once and
            // prove nothing. With this text in place, it passes only when the strip clears itself.
            panel.helpLine.setText ("stale", juce::dontSendNotification);
            warpPointer (panel.getScreenBounds().getBottomRight() + juce::Point<int> (200, 200));
            ok = pumpUntil ([&] { return panel.helpLine.getText().isEmpty(); }) && ok;
            tiles.push_back ({ "left", captureWindows ({ &panel }, scale) });

            if (! ok)
                return {};
            return gridSheet (tiles, 1, scale);
        }

        std::vector<Cell> buildMessageWindow (Env&)
        {
            const juce::Colour black (0xff000000);
            // Varies only the message and the size; the colours are the same for all three cells.
            const auto make = [black] (const juce::String& message, juce::Point<int> size)
            {
                auto window = std::make_unique<QvMessageWindow> (message, juce::Colour (0xff5c8a70), juce::Colour (0xffdbdbce),
                                                                 black, black, black, black);
                window->setSize (size.x, size.y);
                return window;
            };

            // A refusal naming a preset file with a 250-byte name, over the editor at 50 % and 200 %.
            const auto longName = juce::String::repeatedString ("Long preset name ", 16).substring (0, 246) + ".zip";
            // "Long preset name " has 17 characters, so 16 copies give 272. Cut to 246 and with
            // ".zip" added, the name has exactly 250, one byte each.
            const auto refusal = PresetMessages::loadRefused ("/presets/" + longName, "it does not hold a preset of this plug-in");

            std::vector<Cell> cells;
            cells.push_back ({ "editor-size", make ("QV-Tessel_free\nVersion 1.0.2", { 950, 390 }), false });
            cells.push_back ({ "long-name-50", make (refusal, EditorSizeRules::sizeForScale (0.5f)), false });
            cells.push_back ({ "long-name-200", make (refusal, EditorSizeRules::sizeForScale (2.0f)), false });
            return cells;
        }
    }

    // Cases for the root look: fonts, alerts, menu, bubble, call-out, lasso, help line, message window.
    void addRootLookCases (std::vector<Case>& cases)
    {
        // Each case fills either the cell builder, in second place, or the sheet renderer, in last
        // place, and leaves the other empty. The flag is true for exactly the four cases that
        // render from live windows.
        cases.push_back ({ "root-fonts", buildFonts, false, {}, {} });
        cases.push_back ({ "root-alerts", {}, true, {}, renderAlerts });
        cases.push_back ({ "root-menu", {}, true, {}, renderMenu });
        cases.push_back ({ "root-bubble", [] (Env&) {
                               std::vector<Cell> cells;
                               cells.push_back ({ "above", std::make_unique<BubbleCell>(), false });
                               return cells; }, false, {}, {} });
        cases.push_back ({ "root-callout", {}, true, {}, renderCallOut });
        cases.push_back ({ "root-lasso", [] (Env&) {
                               std::vector<Cell> cells;
                               cells.push_back ({ "drag", std::make_unique<LassoCell>(), false });
                               return cells; }, false, {}, {} });
        cases.push_back ({ "root-help-line", {}, true, {}, renderHelpLine });
        cases.push_back ({ "root-message-window", buildMessageWindow, false, {}, {} });
    }
}
