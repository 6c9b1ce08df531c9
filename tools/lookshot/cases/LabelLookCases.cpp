// Look-harness cases of the label looks: one sheet per look, its texts in each justification it may get.

#include "tools/lookshot/LookCase.h"
#include "tools/lookshot/cases/LabelCaseColours.h"
#include "tools/lookshot/cases/LookedComponent.h"
#include "ui/controls/looks/labels/QvCLAF_DelayModeSecLabel.h"
#include "ui/controls/looks/labels/QvCLAF_EqLabel.h"
#include "ui/controls/looks/labels/QvCLAF_IconLabel.h"
#include "ui/controls/looks/labels/QvCLAF_InfoSvgLabel.h"
#include "ui/controls/looks/labels/QvCLAF_LogoLabel.h"
#include "ui/controls/looks/labels/QvCLAF_PanelLabel.h"
#include "ui/controls/looks/labels/QvCLAF_RndUnitLabel.h"
#include "ui/controls/looks/labels/QvCLAF_SecLabel2.h"
#include "ui/controls/looks/labels/QvCLAF_TimeDispLabel.h"
#include "ui/controls/looks/labels/QvCLAF_TooltipLabel.h"

namespace lookshot
{
namespace
{
    // The name becomes the part of the cell name after the bar; the justification goes to the
    // label.
    struct Justify { const char* name; juce::Justification j; };
    // These live at namespace scope, so the case callbacks can use them without capturing
    // anything.
    const Justify justifications[] = {
        { "left", juce::Justification::centredLeft },
        { "centred", juce::Justification::centred },
        { "right", juce::Justification::centredRight },
    };

    // Builds a label that holds its look for as long as it lives and returns it as a plain label.
    // The colours are the shared ones, so a test can probe for the same values.
    template <typename Look>
    std::unique_ptr<juce::Label> makeLabel (const juce::String& text, juce::Justification j, int w, int h)
    {
        auto l = std::make_unique<LookedComponent<Look, juce::Label>>();
        l->setText (text, juce::dontSendNotification);
        l->setJustificationType (j);
        labelcases::applyColours (*l);
        l->setSize (w, h);
        return l;
    }

    /** One case per look: each text in each justification. */
    template <typename Look>
    Case labelCase (const char* name, juce::StringArray texts, int w, int h)
    {
        // The texts and sizes are captured by copy, because the callback runs after this
        // function's parameters are gone.
        return { name, [texts, w, h] (Env&)
        {
            // Three texts give nine cells, named like "AMP|left"; an empty text is named "-".
            std::vector<Cell> cells;
            for (auto& text : texts)
                for (auto& j : justifications)
                    cells.push_back ({ labelcases::cellName (text, j.name), makeLabel<Look> (text, j.j, w, h), false });
            return cells;
        }, false, {} };
    }

    /** The time-display label over a panel: the panel shows through around the text. */
    class PanelWithLabel : public juce::Component
    {
    public:
        // The panel owns the label through the member, as adding a child in JUCE transfers no
        // ownership. When the panel goes, the label is deleted first and removes itself from its
        // parent.
        PanelWithLabel (std::unique_ptr<juce::Label> l) : label (std::move (l))
        {
            addAndMakeVisible (*label);
        }
        // Leaves a margin of 4 on each side: a 100 x 28 panel gives the label 92 x 20, the size it
        // was made with.
        void resized() override { label->setBounds (getLocalBounds().reduced (4)); }
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (labelcases::panel)); }

        std::unique_ptr<juce::Label> label;
    };

    // Kept apart from labelCase() because each label has to be wrapped in a painted panel.
    Case timeDisplayCase()
    {
        return { "label-timedisp", [] (Env&)
        {
            std::vector<Cell> cells;
            for (auto* text : { "1/4", "350.0 ms" })
            {
                for (auto& j : justifications)
                {
                    auto panel = std::make_unique<PanelWithLabel> (makeLabel<QvCLAF_TimeDispLabel> (text, j.j, 92, 20));
                    panel->setSize (100, 28);
                    cells.push_back ({ labelcases::cellName (text, j.name), std::move (panel), false });
                }
            }
            return cells;
        }, false, {} };
    }

    /** The help line at the heights whose point sizes round differently (14.4 -> 14, 16 -> 16, 17.6 -> 18). */
    Case tooltipCase()
    {
        return { "label-tooltip", [] (Env&)
        {
            std::vector<Cell> cells;
            // The three heights share one text, so the height is added to the cell name, as in
            // "left-h18", to keep the names distinct.
            for (int h : { 18, 20, 22 })
            {
                for (auto& j : justifications)
                {
                    auto l = makeLabel<QvCLAF_TooltipLabel> ("Delay Time: the time between echoes", j.j, 300, h);
                    // The text is read before the label is moved away, since the elements of a
                    // braced list are evaluated from left to right. As arguments of an ordinary
                    // call they would have no such order, and the pointer could already be null.
                    cells.push_back ({ labelcases::cellName (l->getText(), juce::String (j.name) + "-h" + juce::String (h)),
                                       std::move (l), false });
                }
            }
            return cells;
        }, false, {} };
    }
}

// Registers one case per look. The template argument picks the look, and the two numbers are the
// width and height of every label in that case.
void addLabelLookCases (std::vector<Case>& cases)
{
    cases.push_back (labelCase<QvCLAF_PanelLabel> ("label-panel", { "AMP", "DUCKER", "EQ" }, 90, 20));
    cases.push_back (labelCase<QvCLAF_SecLabel2> ("label-sec2", { "RND" }, 60, 18));
    cases.push_back (labelCase<QvCLAF_RndUnitLabel> ("label-rndunit", { "Delay", "EQ" }, 70, 14));
    cases.push_back (labelCase<QvCLAF_DelayModeSecLabel> ("label-delaymodesec", { "Time", "Feedback" }, 90, 18));
    cases.push_back (timeDisplayCase());
    cases.push_back (labelCase<QvCLAF_LogoLabel> ("label-logo", { "QV-Tessel", "free" }, 120, 30));
    cases.push_back (tooltipCase());
    // The empty text is a state of its own here and gives cells such as "-|centred".
    cases.push_back (labelCase<QvCLAF_InfoSvgLabel> ("label-infosvg", { "i", "" }, 24, 24));
    cases.push_back (labelCase<QvCLAF_IconLabel> ("label-icon", { "Tape", "Disc" }, 40, 30));
    cases.push_back (labelCase<QvCLAF_EqLabel> ("label-eq", { "low", "mid", "high", "band" }, 60, 30));
}
}
