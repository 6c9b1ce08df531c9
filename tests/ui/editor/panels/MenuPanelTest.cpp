// The menu strip: its layout at the editor's default and smallest sizes, its buttons and colours, the
// preset name it shows, and what each button asks of the editor.
#include "MenuPanelTestSupport.h"

using R = juce::Rectangle<int>;
using S = QvTessel_MenuPanel;
using qvtest::MenuStripFixture;

// One panel is resized through two exact layouts and then three degenerate sizes, so each layout
// has to replace the one before it completely.
TEST (MenuPanel, LayoutAtTheDefaultAndSmallestSizes)
{
    struct Case
    {
        int w, h;
        R productLogo, makerLogo;
        R slots[S::numSlots];   // version, (empty), Menu, Preset, <, >, Save, Save As, Undo, Redo
    };
    // Slots in a group keep a 5 pixel gap at both sizes while their widths shrink: the version
    // ends at 127 + 63 = 190 and the next slot starts at 195; in the small case it ends at 50 + 25
    // = 75 and the next starts at 80.
    const Case cases[] = {
        { 948, 25, { 0, 4, 109, 16 }, { 856, 4, 92, 16 },
          { { 127, 4, 63, 15 }, { 195, 4, 75, 15 }, { 275, 4, 28, 15 }, { 358, 4, 176, 15 }, { 539, 4, 20, 15 },
            { 564, 4, 20, 15 }, { 589, 4, 44, 15 }, { 638, 4, 56, 15 }, { 739, 4, 46, 15 }, { 790, 4, 46, 15 } } },
        // The smallest editor: the gaps are 26, so the preset button sits 16 and Undo 6 pixels clear.
        { 378, 10, { 0, 1, 43, 7 }, { 342, 1, 36, 7 },
          { { 50, 1, 25, 6 }, { 80, 1, 30, 6 }, { 115, 1, 11, 6 }, { 142, 1, 70, 6 }, { 217, 1, 8, 6 },
            { 230, 1, 8, 6 }, { 243, 1, 17, 6 }, { 265, 1, 22, 6 }, { 293, 1, 18, 6 }, { 316, 1, 18, 6 } } },
    };

    QvTessel_MenuPanel panel;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.w) + " x " + juce::String (c.h));
        panel.setSize (c.w, c.h);
        // The bottom pixel row is kept out of the layout area for the separator, so a height of 25
        // leaves 24 rows for logos and buttons.
        EXPECT_EQ (panel.getLocalArea(), R (0, 0, c.w, c.h - 1));
        EXPECT_EQ (panel.getProductLogoArea(), c.productLogo);
        EXPECT_EQ (panel.getMakerLogoArea(), c.makerLogo);
        EXPECT_EQ (panel.getProductLogo().getBounds(), c.productLogo);
        EXPECT_EQ (panel.getMakerLogo().getBounds(), c.makerLogo);

        // Empty rectangles are dropped from the list, so only a full count guarantees that index s
        // still means slot s. The test stops here otherwise, before the loop indexes the list.
        ASSERT_EQ (panel.getSlotRects().getNumRectangles(), (int) S::numSlots);
        for (int s = 0; s < S::numSlots; ++s)
        {
            EXPECT_EQ (panel.getSlotRects().getRectangle (s), c.slots[s]) << "slot " << s;
            if (auto* b = panel.getButton ((S::Slot) s))
                EXPECT_EQ (b->getBounds(), c.slots[s]) << "slot " << s;
            // Starting at s + 1 tests each pair once. The expected rectangles can stand in for the
            // real ones because the check above has already matched them.
            for (int t = s + 1; t < S::numSlots; ++t)
                EXPECT_FALSE (c.slots[s].intersects (c.slots[t])) << s << " and " << t;
        }
        // By default Redo ends at 790 + 46 = 836, 20 pixels before the maker logo at 856; at the
        // smallest size it ends at 334, 8 before 342.
        EXPECT_LE (c.slots[S::redoSlot].getRight(), c.makerLogo.getX());

        // The separator runs along the bottom row.
        const auto line = panel.getBottomLine().getBounds();
        EXPECT_FLOAT_EQ (line.getX(), 0.0f);
        EXPECT_FLOAT_EQ (line.getRight(), (float) c.w);
        EXPECT_FLOAT_EQ (line.getCentreY(), (float) (c.h - 1));
    }

    // Far below the smallest editor nothing overlaps or goes negative; empty slots are dropped.
    for (auto [w, h] : { std::pair { 40, 4 }, std::pair { 1, 1 }, std::pair { 0, 0 } })
    {
        panel.setSize (w, h);
        const auto& rects = panel.getSlotRects();
        // With empty slots dropped an index no longer names a slot, so the loop runs over what is
        // left and checks only rules that hold for any slot.
        for (int s = 0; s < rects.getNumRectangles(); ++s)
        {
            EXPECT_FALSE (rects.getRectangle (s).isEmpty()) << w << " x " << h;
            // At 0 x 0 no non-empty rectangle can fit inside the panel, so that size passes only
            // if the list is empty.
            EXPECT_TRUE (panel.getLocalBounds().contains (rects.getRectangle (s))) << w << " x " << h;
        }
        EXPECT_GE (panel.getProductLogoArea().getWidth(), 0);
    }
}

TEST (MenuPanel, ButtonsLabelsAndColours)
{
    QvTessel_MenuPanel panel;
    struct Case { S::Slot slot; const char* text; const char* id; const char* tip; };
    const Case cases[] = {
        { S::versionSlot, "ver 1.0.2", "", "" },
        { S::menuSlot, "Menu", "menu", "Plugin Menu" },
        { S::presetSlot, "Preset", "preset", "Preset" },
        { S::prevSlot, "<", "preset_left", "Preset Change Arrow" },
        { S::nextSlot, ">", "preset_right", "Preset Change Arrow" },
        { S::saveSlot, "Save", "save", "Save: Overwrites the existing preset" },
        { S::saveAsSlot, "Save As", "saveas", "Save as: Saves as a new preset" },
        { S::undoSlot, "Undo", "undo", "Undo" },
        { S::redoSlot, "Redo", "redo", "Redo" },
    };
    // This slot takes up room in the layout but has no button, so code that walks the slots has to
    // test getButton for nullptr.
    EXPECT_EQ (panel.getButton (S::emptySlot), nullptr);
    for (const auto& c : cases)
    {
        auto* b = panel.getButton (c.slot);
        ASSERT_NE (b, nullptr) << c.text;
        EXPECT_EQ (b->getButtonText(), c.text);
        EXPECT_EQ (b->getComponentID(), c.id);
        EXPECT_EQ (b->getTooltip(), c.tip);
        // Compared by address: the buttons have to share the panel's own look object, and another
        // instance of the same class would fail.
        EXPECT_EQ (&b->getLookAndFeel(), &panel.getButtonLook()) << c.text;
        EXPECT_TRUE (b->isVisible() && b->getParentComponent() == &panel) << c.text;
        // The on state swaps light and dark: a light body with green text when on, a green body
        // with light text when off.
        EXPECT_EQ (b->findColour (juce::TextButton::buttonOnColourId).getARGB(), 0xffdbdbceu) << c.text;
        EXPECT_EQ (b->findColour (juce::TextButton::buttonColourId).getARGB(), 0xff537d65u) << c.text;
        EXPECT_EQ (b->findColour (juce::TextButton::textColourOnId).getARGB(), 0xff537d65u) << c.text;
        EXPECT_EQ (b->findColour (juce::TextButton::textColourOffId).getARGB(), 0xffd4d4c8u) << c.text;
        // getInterceptsMouseClicks fills in both flags, but only the button's own one matters
        // here. The version turns it off so that clicks fall through to the panel.
        bool self = false, children = false;
        b->getInterceptsMouseClicks (self, children);
        EXPECT_EQ (self, c.slot != S::versionSlot) << c.text;
    }

    for (auto [label, text] : { std::pair { &panel.getProductLogo(), "QV-Tessel free" },
                                std::pair { &panel.getMakerLogo(), "QV-Sonics" } })
    {
        EXPECT_EQ (label->getText(), text);
        EXPECT_FALSE (label->isEditable());
        EXPECT_TRUE (label->isOpaque());
        EXPECT_EQ (label->getJustificationType(), juce::Justification (juce::Justification::centred));
        // Only the class of the look is checked here, not which object it is, unlike the buttons'
        // look above.
        EXPECT_NE (dynamic_cast<QvCLAF_LogoLabel*> (&label->getLookAndFeel()), nullptr);
        EXPECT_EQ (label->findColour (juce::Label::backgroundColourId).getARGB(), 0xff5c8a70u);
        EXPECT_EQ (label->findColour (juce::Label::textColourId).getARGB(), 0xffd4d4c8u);
    }
    EXPECT_TRUE (panel.isOpaque());

    // A click on the version reaches the panel itself.
    panel.setSize (948, 25);
    // A component starts out hidden, and getComponentAt returns nullptr for a hidden one, so the
    // hit test needs this as well as a size.
    panel.setVisible (true);
    EXPECT_EQ (panel.getComponentAt (panel.getButton (S::versionSlot)->getBounds().getCentre()), &panel);
}

TEST (MenuPanel, PaintsItsFillAndTheDarkerBottomLine)
{
    const lookshot::RootLookScope fonts;
    QvTessel_MenuPanel panel;
    panel.setSize (948, 25);
    // At scale 1 one image pixel is one component pixel, so the bounds read from the panel can be
    // used directly as image coordinates.
    const auto image = panel.createComponentSnapshot (panel.getLocalBounds(), true, 1.0f);

    // Between Save As and Undo nothing covers the panel.
    const int x = (panel.getButton (S::saveAsSlot)->getRight() + panel.getButton (S::undoSlot)->getX()) / 2;
    for (int y : { 0, 10, 21 })
        EXPECT_EQ (image.getPixelAt (x, y).getARGB(), 0xff5c8a70u) << y;
    // Row 24 is the last one; the first and last columns show that the line spans the full width.
    for (int px : { 0, x, 947 })
        EXPECT_EQ (image.getPixelAt (px, 24).getARGB(), 0xff365141u) << px;

    // A button's body and a logo's background.
    const auto save = panel.getButton (S::saveSlot)->getBounds();
    // One pixel in from the corner lies inside the body and away from the centred text.
    EXPECT_EQ (image.getPixelAt (save.getX() + 1, save.getY() + 1).getARGB(), 0xff537d65u);
    EXPECT_EQ (image.getPixelAt (1, panel.getProductLogoArea().getY() + 1).getARGB(), 0xff5c8a70u);
}

TEST (MenuPanel, ShowsTheBoundPresetNameAndKeepsItForAnEmptyName)
{
    QvTessel_MenuPanel panel;
    auto& button = *panel.getButton (S::presetSlot);
    EXPECT_EQ (button.getButtonText(), "Preset");

    // An empty name at binding time must leave the button's default text alone.
    juce::Value name (juce::var (""));
    panel.bindPresetName (name);
    EXPECT_EQ (button.getButtonText(), "Preset");

    // The value notifies its listeners asynchronously.
    struct Step { const char* set; const char* shown; };
    // The steps depend on their order: an empty name is expected to show whatever the step before
    // it left, so the last one still shows "Tape Echo*".
    for (auto step : { Step { "init*", "init*" }, Step { "", "init*" }, Step { "Tape Echo", "Tape Echo" },
                       Step { "Tape Echo*", "Tape Echo*" }, Step { "", "Tape Echo*" } })
    {
        name = step.set;
        qvtest::dispatchPendingMessages();
        EXPECT_EQ (button.getButtonText(), step.shown) << "after \"" << step.set << "\"";
    }

    // Binding shows the current text at once.
    QvTessel_MenuPanel other;
    juce::Value current (juce::var ("Dub"));
    // No messages are dispatched before the check, so the text has to be set during the binding
    // itself and not by a later notification.
    other.bindPresetName (current);
    EXPECT_EQ (other.getButton (S::presetSlot)->getButtonText(), "Dub");
}

TEST_F (MenuStripFixture, FollowsTheProcessorsPresetName)
{
    // Set before the editor exists, so the strip has to pick the name up while it is being built.
    processor.presetName = "Wide";
    open();
    EXPECT_EQ (button (S::presetSlot).getButtonText(), "Wide");
    processor.presetName = "init*";
    EXPECT_TRUE (qvtest::pumpUntil ([this] { return button (S::presetSlot).getButtonText() == "init*"; }));
    processor.presetName = "";
    // The button already reads "init*", so waiting for that text would succeed at once and prove
    // nothing. Delivering the pending change first gives the empty name its chance to do harm.
    qvtest::dispatchPendingMessages();
    EXPECT_EQ (button (S::presetSlot).getButtonText(), "init*");
}

TEST_F (MenuStripFixture, EachButtonAsksTheEditor)
{
    open();
    struct Case { S::Slot slot; juce::StringArray calls; };
    // Save is missing because it opens the overwrite box instead of calling the editor. The word
    // after "at" is the ID of the button handed over, which shows that the menu is anchored to the
    // button pressed.
    const Case cases[] = {
        { S::menuSlot, { "main menu at menu" } },
        { S::presetSlot, { "preset menu at preset" } },
        { S::prevSlot, { "step previous" } },
        { S::nextSlot, { "step next" } },
        { S::saveAsSlot, { "command 100000002" } },
        { S::undoSlot, {} },        // the undo manager, not a command
        { S::redoSlot, {} },
        { S::versionSlot, {} },
    };
    for (const auto& c : cases)
    {
        editor->calls.clear();
        // triggerClick only posts the click, so the messages have to run before the calls are
        // compared. It also bypasses the mouse, which lets it press the version although that
        // ignores real clicks.
        button (c.slot).triggerClick();
        qvtest::dispatchPendingMessages();
        EXPECT_EQ (editor->calls, c.calls) << button (c.slot).getButtonText();
    }

    // The overwrite choices, as the dialog hands them on; unknown choices do nothing.
    for (auto [choice, call] : { std::pair { 0, "command 100000001" }, std::pair { 1, "command 100000002" },
                                 std::pair { 2, "" }, std::pair { -1, "" } })
    {
        editor->calls.clear();
        // Called directly and checked without dispatching messages, so the command has to be sent
        // before this returns. Choice 1 ends in the same command as the Save As button.
        strip().handleOverwriteChoice (choice);
        EXPECT_EQ (editor->calls.joinIntoString (","), call) << choice;
    }
}

TEST (MenuPanel, WithoutAnEditorClicksDoNothingAndWithoutAParentSaveShowsNothing)
{
    QvTessel_MenuPanel panel;
    panel.setSize (948, 25);
    // This includes Save, whose click would open the overwrite box if the panel had a parent.
    for (int s = 0; s < S::numSlots; ++s)
        if (auto* b = panel.getButton ((S::Slot) s))
            b->triggerClick();
    panel.handleOverwriteChoice (0);
    panel.handleOverwriteChoice (1);
    // The clicks are still only queued here; without this their handlers would not run and the
    // test would pass without testing them.
    qvtest::dispatchPendingMessages();
    EXPECT_EQ (panel.getOverwriteBox(), nullptr);
}
