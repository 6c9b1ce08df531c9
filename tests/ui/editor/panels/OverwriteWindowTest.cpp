// The Save button's overwrite question: the dialog's layout and colours, the call-out it opens in on a
// real editor window, the two choices, closing without a choice, and the strip going while it is open.
#include "MenuPanelTestSupport.h"

using R = juce::Rectangle<int>;
using S = QvTessel_MenuPanel;
using qvtest::MenuStripFixture;

// The dialog is built without an owner and never put on screen, so setSize alone has to run the
// layout that is checked here.
TEST (OverwriteWindow, LayoutButtonsAndColours)
{
    const juce::Colour black (0xff000000);
    // The four black arguments stand out: none of the button colours expected below is black, so
    // one that leaked through to a button would show.
    QvOverWritePresetWndw dialog (nullptr, "Overwrite existing file?", juce::Colour (0xff5c8a70),
                                  juce::Colour (0xffdbdbce), black, black, black, black);
    EXPECT_TRUE (dialog.isOpaque());
    EXPECT_EQ (dialog.getMessage(), "Overwrite existing file?");

    struct Case { int w, h; R message, overwrite, saveAsNew; };
    // The second size is twice the first, but its rectangles are not: 15 becomes 31 and 72 becomes
    // 143, so a layout that merely doubled the small one fails. Both rows are symmetric, with 21
    // pixels left of Overwrite and 218 - (125 + 72) = 21 right of Save as new.
    for (const auto& c : { Case { 218, 104, { 15, 21, 188, 16 }, { 21, 59, 72, 25 }, { 125, 59, 72, 25 } },
                           Case { 436, 208, { 31, 43, 374, 32 }, { 43, 120, 143, 48 }, { 250, 120, 143, 48 } } })
    {
        dialog.setSize (c.w, c.h);
        EXPECT_EQ (dialog.getLocalArea(), R (0, 0, c.w, c.h));
        EXPECT_EQ (dialog.getMessageArea(), c.message) << c.w;
        ASSERT_EQ (dialog.getButtonRects().getNumRectangles(), 2) << c.w;
        EXPECT_EQ (dialog.getOverwriteButton().getBounds(), c.overwrite) << c.w;
        EXPECT_EQ (dialog.getSaveAsNewButton().getBounds(), c.saveAsNew) << c.w;
    }
    // Too small for buttons: none laid out, nothing negative.
    dialog.setSize (4, 2);
    EXPECT_EQ (dialog.getButtonRects().getNumRectangles(), 0);
    EXPECT_GE (dialog.getMessageArea().getWidth(), 0);

    struct Button { juce::TextButton* button; const char* text; int command; };
    for (auto b : { Button { &dialog.getOverwriteButton(), "Overwrite", QvOverWritePresetWndw::overwriteChoice },
                    Button { &dialog.getSaveAsNewButton(), "Save as new", QvOverWritePresetWndw::saveAsNewChoice } })
    {
        EXPECT_EQ (b.button->getButtonText(), b.text);
        EXPECT_EQ (b.button->getCommandID(), b.command);
        EXPECT_TRUE (b.button->getTooltip().isEmpty());
        EXPECT_TRUE (b.button->isOpaque());
        // Comparing addresses demands the dialog's own look object, not just one of the same type.
        EXPECT_EQ (&b.button->getLookAndFeel(), &dialog.getButtonLook());
        // findColour falls back to the look-and-feel when a button has no colour of its own, so
        // these lines check the colour in effect, wherever it was set.
        EXPECT_EQ (b.button->findColour (juce::TextButton::buttonOnColourId).getARGB(), 0xff248984u);
        EXPECT_EQ (b.button->findColour (juce::TextButton::buttonColourId).getARGB(), 0xffdcdcd0u);
        EXPECT_EQ (b.button->findColour (juce::TextButton::textColourOffId).getARGB(), 0xff537d65u);
        EXPECT_EQ (b.button->findColour (juce::TextButton::textColourOnId).getARGB(), 0xffeeeeeeu);
    }

    // Without an owner a choice goes nowhere.
    dialog.buttonChosen (&dialog.getOverwriteButton());
    // Neither call has an expectation: the test passes if both return without touching a null
    // owner or button.
    dialog.buttonChosen (nullptr);
}

TEST (OverwriteWindow, PaintsTheQuestionCentredOnItsBackground)
{
    // Declared before the dialog, so it is destroyed after it and covers the painting.
    const lookshot::RootLookScope fonts;
    const juce::Colour black (0xff000000);
    QvOverWritePresetWndw dialog (nullptr, "Overwrite existing file?", juce::Colour (0xff5c8a70),
                                  juce::Colour (0xffdbdbce), black, black, black, black);
    dialog.setSize (218, 104);
    // At scale 1 a pixel of the image has the same coordinates as in the dialog, so the layout's
    // rectangles can be used on it directly.
    const auto image = dialog.createComponentSnapshot (dialog.getLocalBounds(), true, 1.0f);
    EXPECT_EQ (image.getPixelAt (3, 3).getARGB(), 0xff5c8a70u);

    // Text pixels only inside the message area, and some near its middle.
    const auto m = dialog.getMessageArea();
    int inside = 0, outside = 0;
    // The message area is 15, 21, 188 x 16, so the scan ends after row 46, above the light buttons
    // at y 59 that would count as text. The background's red of 0x5c stays below the 0x90
    // threshold and the text's 0xdb lies above it.
    for (int y = 0; y < m.getBottom() + 10; ++y)
        for (int x = 0; x < 218; ++x)
            if (image.getPixelAt (x, y).getRed() > 0x90)
                ++(m.contains (x, y) ? inside : outside);
    // 100 of the area's 188 x 16 = 3008 pixels is a low floor: it shows that text was drawn,
    // whatever the font's exact shapes.
    EXPECT_GT (inside, 100);
    EXPECT_EQ (outside, 0);
}

// The empty subclass gives these tests a suite name of their own on top of the shared fixture.
struct OverwriteBoxWindow : MenuStripFixture {};

TEST_F (OverwriteBoxWindow, SaveOpensTheQuestionBelowAndRightOfSaveAtEachScale)
{
    // The check stands before the loop, so a display too small for the larger scale skips both.
    QV_SKIP_UNLESS_DISPLAY_HOLDS (1900, 780);   // the editor at 200 %
    struct Case { float scale; int w, h; R overwrite; };
    for (auto c : { Case { 1.0f, 218, 104, { 21, 59, 72, 25 } }, Case { 2.0f, 436, 208, { 43, 120, 143, 48 } } })
    {
        SCOPED_TRACE (c.scale);
        open (c.scale, true);
        ASSERT_TRUE (openOverwriteBox());
        auto* box = strip().getOverwriteBox();
        auto* content = dialog();
        ASSERT_NE (content, nullptr);

        // The box is a child of the main panel and not a desktop window, so its bounds are in the
        // panel's coordinates.
        EXPECT_EQ (box->getParentComponent(), editor->getMainPanel());
        // With false, a component anywhere in the modal stack counts, not just the foremost one.
        EXPECT_TRUE (box->isCurrentlyModal (false));
        EXPECT_EQ (content->getWidth(), c.w);
        EXPECT_EQ (content->getHeight(), c.h);
        EXPECT_EQ (content->getMessage(), "Overwrite existing file?");
        EXPECT_EQ (content->getOverwriteButton().getBounds(), c.overwrite);
        EXPECT_EQ (&box->getLookAndFeel(), &strip().getButtonLook());
        EXPECT_EQ (box->findColour (juce::BubbleComponent::backgroundColourId).getARGB(), 0xff5c8a70u);
        EXPECT_EQ (box->findColour (juce::BubbleComponent::outlineColourId).getARGB(), 0xffc7c7bbu);

        // Pointing at (Save's right, Save's bottom, its size): the box hangs below that area.
        const auto save = button (S::saveSlot).getBounds();
        // The area starts at Save's bottom right corner: a button from x 100 to 140 gives 140 to
        // 180, with its centre at 160. It is compared with the box without conversion, which works
        // because the menu strip starts at 0, 0 of the main panel.
        const R target (save.getRight(), save.getBottom(), save.getWidth(), save.getHeight());
        EXPECT_GE (box->getY(), target.getY());
        EXPECT_NEAR (box->getBounds().getCentreX(), target.getCentreX(), 2);

        // The box is deleted by a later message, so the queue is emptied before the next scale
        // opens another editor.
        editor.reset();
        qvtest::dispatchPendingMessages();
    }
}

TEST_F (OverwriteBoxWindow, EachChoiceIsHandedToTheEditorAndClosesTheBox)
{
    open (1.0f, true);
    struct Case { bool overwrite; const char* call; };
    for (auto c : { Case { true, "command 100000001" }, Case { false, "command 100000002" } })
    {
        // Both choices share one editor, so the first command must not be left in the list when
        // the second is checked.
        editor->calls.clear();
        ASSERT_TRUE (openOverwriteBox());
        auto& chosen = c.overwrite ? dialog()->getOverwriteButton() : dialog()->getSaveAsNewButton();
        clickAt (chosen, chosen.getLocalBounds().getCentre());
        // Comparing the whole joined list also fails if the choice is handed over twice or with
        // another call beside it.
        EXPECT_EQ (editor->calls.joinIntoString (","), c.call);
        EXPECT_TRUE (boxClosed()) << c.call;
    }
}

TEST_F (OverwriteBoxWindow, ClosingWithoutAChoiceSavesNothing)
{
    open (1.0f, true);
    ASSERT_TRUE (openOverwriteBox());

    // The dialog's own background ignores clicks: the box stays.
    clickAt (*dialog(), dialog()->getMessageArea().getCentre());
    // A call-out is dismissed through a posted message, so without this the checks below would
    // pass even if the click had closed it.
    qvtest::dispatchPendingMessages();
    ASSERT_NE (dialog(), nullptr);
    EXPECT_TRUE (strip().getOverwriteBox()->isCurrentlyModal (false));

    // A click outside (on the strip between Save As and Undo) closes it.
    const int x = (button (S::saveAsSlot).getRight() + button (S::undoSlot).getX()) / 2;
    clickAt (strip(), { x, 10 });
    EXPECT_TRUE (boxClosed());
    EXPECT_TRUE (editor->calls.isEmpty()) << editor->calls.joinIntoString (",");
}

TEST_F (OverwriteBoxWindow, ClosingTheEditorWhileTheBoxIsOpenLeavesNothingBehind)
{
    open (1.0f, true);
    ASSERT_TRUE (openOverwriteBox());
    // Both pointers are fetched before the editor goes, as the strip is reached through it, and
    // they turn null once their component is deleted.
    juce::Component::SafePointer<juce::CallOutBox> box (strip().getOverwriteBox());
    juce::Component::SafePointer<QvOverWritePresetWndw> content (dialog());
    // Kept only as an address to compare with; the look may be gone by then, so it must not be
    // dereferenced.
    const auto* stripLook = &strip().getButtonLook();

    editor.reset();
    // Still alive until the framework deletes it, but closed, no longer modal and off the strip's look.
    ASSERT_NE (box, nullptr);
    EXPECT_FALSE (box->isVisible());
    EXPECT_FALSE (box->isCurrentlyModal (false));
    // The box outlives the strip, so it has to let go of the strip's look before that is
    // destroyed.
    EXPECT_NE (&box->getLookAndFeel(), stripLook);
    // The dialog still exists here, so a count of 0 means that it holds no share of the look
    // either.
    EXPECT_EQ (SharedObjectHolder<QvCLAF_PresetButton>::getUseCount(), 0);

    // A late choice reaches nothing.
    ASSERT_NE (content, nullptr);
    content->buttonChosen (&content->getSaveAsNewButton());
    // Deletion needs the message loop, so it is run until the safe pointer turns null.
    EXPECT_TRUE (qvtest::pumpUntil ([&] { return box == nullptr; }));
}
