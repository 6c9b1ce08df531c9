// Every text the editor shows (captions, labels, section titles, value ranges, button texts, the menu
// strip's, the time display's and the help line's texts) shows whole at every menu size: each glyph's ink,
// drawn without a clip, lies inside what shows of the component that draws it.
#include "EditorTestSupport.h"
#include "tests/support/GlyphInk.h"
#include <cxxabi.h>
#include <map>

namespace
{
    /** The component and every visible child with an area under it: what it shows once it is on screen. */
    void collectShown (juce::Component& c, juce::Array<juce::Component*>& found)
    {
        found.add (&c);
        for (auto* child : c.getChildren())
            if (child->isVisible() && ! child->getBounds().isEmpty())
                collectShown (*child, found);
    }

    juce::String className (const juce::Component& c)
    {
        int status = 0;
        std::unique_ptr<char, decltype (&std::free)> name (abi::__cxa_demangle (typeid (c).name(), nullptr, nullptr, &status), &std::free);
        return status == 0 ? juce::String (name.get()) : juce::String (typeid (c).name());
    }

    /** The component as a reader finds it: its class, its name or text, and its parents'. */
    juce::String describe (const juce::Component& c)
    {
        juce::String text;
        if (auto* label = dynamic_cast<const juce::Label*> (&c))
            text = label->getText();
        else if (auto* button = dynamic_cast<const juce::Button*> (&c))
            text = button->getButtonText();
        auto said = className (c) + " \"" + c.getName() + "\"" + (text.isNotEmpty() ? " text \"" + text + "\"" : juce::String());
        for (auto* p = c.getParentComponent(); p != nullptr; p = p->getParentComponent())
            said << " in " << className (*p);
        return said;
    }

    /** How far the ink runs past what shows, side by side: "bottom 2" and the like. */
    juce::String overhang (const qvtest::GlyphInk& glyph)
    {
        juce::StringArray sides;
        const auto add = [&sides] (const char* side, int by) { if (by > 0) sides.add (juce::String (side) + " " + juce::String (by)); };
        add ("left", glyph.shown.getX() - glyph.ink.getX());
        add ("top", glyph.shown.getY() - glyph.ink.getY());
        add ("right", glyph.ink.getRight() - glyph.shown.getRight());
        add ("bottom", glyph.ink.getBottom() - glyph.shown.getBottom());
        return sides.joinIntoString (", ");
    }

    /** What the editor shows besides its fixed captions: the state in which it is checked. */
    struct ShownState
    {
        const char* name;
        std::map<juce::String, float> parameters; // normalised values
        const char* presetName;                    // "" keeps the name
        const char* timeTexts[2];                  // what the time display then shows
    };

    const std::vector<ShownState>& shownStates()
    {
        static const std::vector<ShownState> states {
            { "as it opens", {}, "", { "316.2", "316.2" } },
            // The right time's knob shows, the display's longest note names, a name with descenders.
            { "unlinked and synced", { { "simpl_unlink", 1.0f }, { "simpl_timel_sync", 1.0f }, { "simpl_timer_sync", 1.0f },
                                       { "simpl_timel", 0.09f }, { "simpl_timer", 0.05f }, { "simpl_timerng", 1.0f } },
              "Gypsy jig (quiet)", { "1/128D", "1/64T" } },
        };
        return states;
    }

    /** The help texts of the components in the list. */
    juce::StringArray helpTexts (const juce::Array<juce::Component*>& components)
    {
        juce::StringArray tips;
        for (auto* c : components)
            if (auto* client = dynamic_cast<juce::TooltipClient*> (c))
                tips.addIfNotAlreadyThere (client->getTooltip());
        tips.removeEmptyStrings();
        return tips;
    }
}

struct EditorCaptions : qvtest::EditorFixture
{
    juce::String where;
    int glyphs = 0;

    /** Every glyph the component draws shows whole. */
    void expectWhole (juce::Component& c)
    {
        for (const auto& glyph : qvtest::paintedGlyphs (c, *editor))
        {
            ++glyphs;
            EXPECT_TRUE (glyph.whole()) << where << ": " << describe (c) << ": ink " << glyph.ink.toString()
                                        << " runs past " << glyph.shown.toString() << " (" << overhang (glyph) << ")";
        }
    }
};

TEST_F (EditorCaptions, EveryTextShowsWholeAtEveryMenuSize)
{
    open (1.0f);
    auto& helpLine = mainPanel().getBottomPanel().getHelpLine();
    auto& timeDisplay = mainPanel().getDelaySection().getSimplePanel().getTimeDisplay();

    for (const auto& state : shownStates())
    {
        for (const auto& [id, value] : state.parameters)
            processor.getValueTreeState().getParameter (id)->setValueNotifyingHost (value);
        if (*state.presetName != 0)
            processor.presetName = state.presetName;

        for (int i = 0; i < EditorSizeRules::numMenuSizes; ++i)
        {
            const auto size = EditorSizeRules::sizeForScale (EditorSizeRules::menuScale (i));
            editor->setSize (size.x, size.y);
            qvtest::dispatchPendingMessages(); // the texts that follow the parameters and the size
            where = juce::String (state.name) + ", " + juce::String (i * 10 + 50) + " %";
            glyphs = 0;
            for (int t = 0; t < 2; ++t)
                ASSERT_EQ (timeDisplay.getValueLabel (t).getText(), state.timeTexts[t]) << where;

            juce::Array<juce::Component*> shown;
            collectShown (*editor, shown);
            for (auto* c : shown)
                expectWhole (*c);
            EXPECT_GT (glyphs, 0) << where;

            // The help line with each help text it may show; set here, it stays until the strip's timer runs.
            for (const auto& tip : helpTexts (shown))
            {
                helpLine.setText (tip, juce::dontSendNotification);
                expectWhole (helpLine);
            }
            helpLine.setText ({}, juce::dontSendNotification);
        }
    }
}

// The check itself: a glyph cut by the label's own bounds or by a parent's is seen, a whole one passes.
TEST (CaptionsCheck, SeesInkCutByTheComponentOrAParent)
{
    struct Case { const char* name; int labelY, labelHeight, parentHeight; float fontHeight; bool whole; };
    const Case cases[] {
        { "room all round", 10, 40, 100, 16.0f, true },
        { "font taller than the label", 10, 14, 100, 28.0f, false },
        { "parent ends across the text", 10, 40, 32, 16.0f, false },
    };
    for (const auto& c : cases)
    {
        juce::Component root, parent;
        juce::Label label ({}, "Qgjp");
        root.setBounds (0, 0, 200, 200);
        root.addAndMakeVisible (parent);
        parent.setBounds (5, 5, 150, c.parentHeight);
        parent.addAndMakeVisible (label);
        label.setBounds (10, c.labelY, 120, c.labelHeight);
        label.setFont (juce::Font (c.fontHeight));
        label.setBorderSize ({});

        const auto glyphs = qvtest::paintedGlyphs (label, root);
        ASSERT_EQ (glyphs.size(), 4u) << c.name;
        const bool whole = std::all_of (glyphs.begin(), glyphs.end(), [] (const auto& g) { return g.whole(); });
        EXPECT_EQ (whole, c.whole) << c.name;
    }
}
