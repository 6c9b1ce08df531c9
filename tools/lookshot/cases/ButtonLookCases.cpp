// Look-harness cases of the button looks (one sheet per look, every state for each of its texts) and of the
// icon table (one cell per icon).

#include "tools/lookshot/LookCase.h"
#include "tools/lookshot/cases/ButtonCaseColours.h"
#include "tools/lookshot/cases/LookedComponent.h"
#include "ui/controls/icons/QvIcons.h"
#include "ui/controls/looks/buttons/QvCLAF_DelayBufClearButton.h"
#include "ui/controls/looks/buttons/QvCLAF_DelayModeButton.h"
#include "ui/controls/looks/buttons/QvCLAF_FbInvButton.h"
#include "ui/controls/looks/buttons/QvCLAF_FlatButton.h"
#include "ui/controls/looks/buttons/QvCLAF_LimBypButton.h"
#include "ui/controls/looks/buttons/QvCLAF_LockButton.h"
#include "ui/controls/looks/buttons/QvCLAF_PowerButton2.h"
#include "ui/controls/looks/buttons/QvCLAF_PresetButton.h"
#include "ui/controls/looks/buttons/QvCLAF_RCButton.h"
#include "ui/controls/looks/buttons/QvCLAF_ScButton.h"
#include "ui/controls/looks/buttons/QvCLAF_SvgButton.h"
#include "ui/controls/looks/buttons/QvCLAF_TimeRngButton.h"

namespace lookshot
{
namespace
{
    /** The states of one text: off/on x enabled/disabled x plain/hover, and pressed while enabled. */
    struct ButtonState { bool on, enabled, hover, down; };

    // The order here is the order of the cells on the sheet. The pressed entries leave hover
    // false, so the pointer is not sent to them; their look comes from holdDown alone.
    constexpr ButtonState buttonStates[] = {
        { false, true, false, false },  { false, true, true, false },  { false, false, false, false },
        { false, false, true, false },  { true, true, false, false },  { true, true, true, false },
        { true, false, false, false },  { true, false, true, false },  { false, true, false, true },
        { true, true, false, true },
    };

    /** A case button that can be held pressed: showing a button recomputes its state from the pointer,
        which would otherwise undo the pressed state set for the picture. */
    template <typename Look>
    class CaseButton : public LookedComponent<Look, juce::TextButton>
    {
    public:
        // The flag is what makes the pressed state last; setting the state at once covers the time
        // before the button is shown.
        void holdDown()
        {
            held = true;
            this->setState (juce::Button::buttonDown);
        }

        // Runs when layOut makes the button visible. The inherited handler goes first because it
        // works out the state from the pointer; setting buttonDown before it would be lost.
        void visibilityChanged() override
        {
            LookedComponent<Look, juce::TextButton>::visibilityChanged();
            if (held)
                this->setState (juce::Button::buttonDown);
        }

    private:
        // Not cleared again, so a held button stays pressed for as long as it lives.
        bool held = false;
    };

    // Returns the concrete type so that the caller can still call holdDown before the button is
    // moved into its Cell. The size is set here because layOut reads it and does not choose one.
    template <typename Look>
    std::unique_ptr<CaseButton<Look>> makeButton (const juce::String& text, int w, int h)
    {
        auto b = std::make_unique<CaseButton<Look>>();
        b->setButtonText (text);
        b->setSize (w, h);
        buttoncases::applyColours (*b);
        return b;
    }

    /** One case per look: a row of cells per text. */
    template <typename Look>
    Case buttonCase (const char* name, juce::StringArray texts, int w, int h)
    {
        // The builder runs long after this function has returned, so the texts and the size are
        // captured by value.
        return { name, [texts, w, h] (Env&)
        {
            std::vector<Cell> cells;
            for (auto& text : texts)
            {
                for (auto& s : buttonStates)
                {
                    // A new button for each state, so no state carries over from the cell before.
                    auto b = makeButton<Look> (text, w, h);
                    // Without a notification, because the cell needs the toggled look and not the
                    // click handling.
                    b->setToggleState (s.on, juce::dontSendNotification);
                    b->setEnabled (s.enabled);
                    // The framework never highlights a disabled button; the real pointer still lies over it.
                    if (s.down)
                        b->holdDown();
                    else if (s.hover && s.enabled)
                        b->setState (juce::Button::buttonOver);
                    // The hover flag is passed on for disabled buttons too, so the pointer is
                    // really placed over them. The cell names must be unique within the case,
                    // which holds as long as the texts given to one call differ.
                    cells.push_back ({ buttoncases::cellName (text, s.on, s.enabled, s.hover, s.down), std::move (b), s.hover });
                }
            }
            // The true asks for a real window, which the hover cells need. The empty value leaves
            // renderCustom unset, so renderCase lays out the cells.
            return cells;
        }, true, {} };
    }

    /** Range segments joined on their edges, and the degenerate sizes. */
    Case timeRangeEdgesCase()
    {
        // Needs no window, since none of the segments has a hover state; renderCase takes a single
        // snapshot.
        return { "button-timerng-edges", [] (Env&)
        {
            using CB = juce::Button::ConnectedEdgeFlags;
            struct Segment { const char* state; const char* text; int flags; int w, h; };
            // The first seven differ in the edges they join, at one size. The last two shrink one
            // side to a single pixel and leave the other as it was, so the look has to cope with
            // almost no room in one direction.
            static constexpr Segment segments[] = {
                { "alone", "Short", 0, 60, 22 },
                { "joined-right", "Short", CB::ConnectedOnRight, 60, 22 },
                { "joined-both", "Med", CB::ConnectedOnLeft | CB::ConnectedOnRight, 60, 22 },
                { "joined-left", "Long", CB::ConnectedOnLeft, 60, 22 },
                { "joined-top", "Med", CB::ConnectedOnTop, 60, 22 },
                { "joined-bottom", "Med", CB::ConnectedOnBottom, 60, 22 },
                { "joined-top-bottom", "Med", CB::ConnectedOnTop | CB::ConnectedOnBottom, 60, 22 },
                { "width-1", "Short", 0, 1, 22 },
                { "height-1", "Short", 0, 60, 1 },
            };

            std::vector<Cell> cells;
            for (auto& s : segments)
            {
                auto b = makeButton<QvCLAF_TimeRngButton> (s.text, s.w, s.h);
                // Tells the look which edges touch a neighbour; the segment is still drawn alone,
                // with no neighbour beside it.
                b->setConnectedEdges (s.flags);
                cells.push_back ({ s.state, std::move (b), false });
            }
            return cells;
        }, false, {} };
    }

    // Walks the icon table, so an icon added there gets its cell without a change here. At 48
    // wide, 17 cells fit a row: 8 + 17 x 56 = 960, and one more would pass the limit of 1000.
    Case iconCase()
    {
        return { "icons", [] (Env&)
        {
            std::vector<Cell> cells;
            for (auto& e : QvIcons::Table{})
            {
                // An own copy of the name, captured by value, because the cell paints after this
                // loop has ended.
                const juce::String name (e.name);
                auto c = std::make_unique<PaintCell> ([name] (juce::Graphics& g, juce::Rectangle<int> r)
                {
                    g.fillAll (juce::Colour (buttoncases::iconBackground));
                    g.setColour (juce::Colour (buttoncases::iconColour));
                    // Four pixels are taken off each side, so the icon gets a 40 x 40 area inside
                    // the 48 x 48 cell.
                    QvIcons::fillIn (g, name, r.reduced (4).toFloat());
                });
                c->setSize (48, 48);
                cells.push_back ({ name, std::move (c), false });
            }
            return cells;
        }, false, {} };
    }
}

// Appends the button cases in the order they are rendered. A name is also the stem of the PNG file
// and the key in the index, so it must be unique in the whole registry: a second case of the same
// name would overwrite the first one's picture, and findCase would still return the first.
void addButtonLookCases (std::vector<Case>& cases)
{
    // Two texts in ten states make 20 cells. At 80 wide, 11 fit the first row (8 + 11 x 88 = 976)
    // and 9 go to the second, so look cells up by name and not by row.
    cases.push_back (buttonCase<QvCLAF_DelayModeButton> ("button-delaymode", { "SIMPLE", "BYPASS" }, 80, 24));
    cases.push_back (buttonCase<QvCLAF_DelayBufClearButton> ("button-delaybufclear", { "" }, 30, 30));
    cases.push_back (buttonCase<QvCLAF_FbInvButton> ("button-fbinv", { "Inv", "Feedback" }, 40, 20));
    cases.push_back (buttonCase<QvCLAF_SvgButton> ("button-svg", { "Sync", "PingPong", "Unlink", "Inv", "Other" }, 36, 36));
    cases.push_back (buttonCase<QvCLAF_TimeRngButton> ("button-timerng", { "Short", "Med", "Vintage", "Modern" }, 60, 22));
    cases.push_back (timeRangeEdgesCase());
    cases.push_back (buttonCase<QvCLAF_ScButton> ("button-sc", { "" }, 30, 30));
    cases.push_back (buttonCase<QvCLAF_PowerButton2> ("button-power2", { "" }, 30, 30));
    // At 90 wide exactly ten cells fit a row, so here each text does fill a row of its own.
    cases.push_back (buttonCase<QvCLAF_FlatButton> ("button-flat", { "Overwrite", "Save as new" }, 90, 30));
    cases.push_back (buttonCase<QvCLAF_PresetButton> ("button-preset", { "<", ">", "Menu", "Undo", "Redo", "Save" }, 60, 28));
    cases.push_back (buttonCase<QvCLAF_LimBypButton> ("button-limbyp", { "Limit", "Bypass", "FX Typ" }, 70, 24));
    cases.push_back (buttonCase<QvCLAF_LockButton> ("button-lock", { "" }, 30, 30));
    cases.push_back (buttonCase<QvCLAF_RCButton> ("button-rc", { "" }, 36, 36));
    cases.push_back (iconCase());
}
}
