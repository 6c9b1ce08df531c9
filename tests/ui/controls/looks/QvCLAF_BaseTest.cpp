/*
 * Tests the root look in three ways: by the fonts and numbers it returns, by the pixels its draw
 * methods leave in an in-memory image, and by the behaviour of components and windows while
 * messages are pumped. The fixture's scope provides the look, and lookups that go through JUCE's
 * default look reach it too. Pixel tests call the draw method directly, so the image holds that
 * method's output and nothing else. Fades, key answers and menu results arrive through the message
 * loop, so those tests wait for a condition before they check the outcome.
 */
#include <gtest/gtest.h>
#include "tools/lookshot/LookShotSupport.h"
#include "tests/support/MessagePump.h"

namespace
{
    // Reads a font file from the folder the build passes in QV_FONTS_DIR. An unreadable file gives
    // a null pointer, so callers check the result before they use it.
    juce::Typeface::Ptr typefaceFromFile (const char* fileName)
    {
        juce::MemoryBlock data;
        if (! juce::File (QV_FONTS_DIR).getChildFile (fileName).loadFileAsData (data))
            return nullptr;
        return juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
    }

    // Advances of every glyph of a sample that uses upper and lower case, digits and signs, and the
    // outlines of a few glyphs (the Asap weights share their advances).
    juce::String fingerprint (juce::Typeface& typeface)
    {
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        // The offsets are running x positions, so one glyph of a different width changes every
        // number after it.
        typeface.getGlyphPositions ("Hamburgefonstiv QVTW 0123456789 1/16T -12.5 dB", glyphs, offsets);
        juce::String print;
        for (auto x : offsets)
            print << x << ' ';
        // Uses the first four glyphs of the sample, so the text has to begin with letters whose
        // shapes differ between the weights.
        for (int i = 0; i < 4; ++i)
        {
            juce::Path outline;
            typeface.getOutlineForGlyph (glyphs[i], outline);
            print << outline.toString();
        }
        return print;
    }

    // Compares each channel on its own, alpha included. The channels are promoted to int before
    // the subtraction, so a negative difference doesn't wrap. The small default tolerance absorbs
    // rounding from blending and gradients.
    bool near (juce::Colour a, juce::Colour b, int tolerance = 2)
    {
        return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
            && std::abs (a.getBlue() - b.getBlue()) <= tolerance && std::abs (a.getAlpha() - b.getAlpha()) <= tolerance;
    }

    // Hex text with the alpha, for failure messages.
    juce::String show (juce::Colour c) { return c.toDisplayString (true); }

    class RootLook : public ::testing::Test
    {
    protected:
        lookshot::RootLookScope scope;
        // Bound to the look inside the scope, so the scope must stay declared above it: members
        // are initialised in that order.
        QvCLAF_Base& look = scope.look();
    };
}

// Each role name selects its face (the file's glyph advances, and no other file's); any other name,
// also one differing only in case, gets Asap Regular; the style flags select nothing.
TEST_F (RootLook, RoleNamesSelectTheEmbeddedFaces)
{
    // The position in this list is the index used by the table's file column and by the reference
    // fingerprints, so the order of all three must stay in step.
    const char* files[] = { "Asap_400Regular.ttf", "Asap_500Medium.ttf", "Asap_600SemiBold.ttf", "Asap_700Bold.ttf",
                            "Mogra_400Regular.ttf", "ChelseaMarket_400Regular.ttf" };
    std::vector<juce::String> reference;
    for (auto* f : files)
    {
        auto typeface = typefaceFromFile (f);
        ASSERT_NE (typeface, nullptr) << f;
        reference.push_back (fingerprint (*typeface));
    }

    // Only the role name counts, not the font's own family name: "Mogra" falls back to file 0,
    // while "Logo" selects the Mogra file. "Black" shares the Bold file.
    const struct { const char* name; int file; } table[] = {
        { "Thin", 0 }, { "Light", 0 }, { "Regular", 0 }, { "Medium", 1 }, { "SemiBold", 2 }, { "Bold", 3 },
        { "Black", 3 }, { "Logo", 4 }, { "Numb", 5 }, { "semibold", 0 }, { "SEMIBOLD", 0 }, { "Asap", 0 },
        { "<Sans-Serif>", 0 }, { "Mogra", 0 }, { "", 0 },
    };

    for (auto& row : table)
    {
        // The cast gives both entries of the list the same type, int, which the loop needs to
        // deduce it.
        for (int style : { (int) juce::Font::plain, juce::Font::bold | juce::Font::italic })
        {
            const juce::Font font (row.name, 20.0f, style);
            // The same font is resolved twice, once by asking the look and once the way a
            // component drawing text would, so a look that is right but not reached by JUCE's font
            // code also fails.
            auto direct = look.getTypefaceForFont (font);
            auto resolved = font.getTypefacePtr(); // through the default look and the typeface cache
            ASSERT_NE (direct, nullptr);
            ASSERT_NE (resolved, nullptr);
            // Each face is compared with all the references, so it must match its own file and
            // differ from the other five. This would also show two files whose fingerprints are
            // the same.
            for (size_t f = 0; f < reference.size(); ++f)
            {
                const bool expected = (int) f == row.file;
                EXPECT_EQ (fingerprint (*direct) == reference[f], expected) << row.name << " vs " << files[f];
                EXPECT_EQ (fingerprint (*resolved) == reference[f], expected) << row.name << " vs " << files[f];
            }
        }
    }
}

TEST_F (RootLook, AlertMetricsFollowTheVirtualButtonHeight)
{
    EXPECT_EQ (look.getAlertBoxWindowFlags(), 257);
    EXPECT_EQ (look.getAlertWindowButtonHeight(), 28);

    // The sizes are shares of the button height of 28: 0.58 gives 16.24, 0.57 gives 15.96 and 0.4
    // gives 11.2. They are point sizes, not JUCE's own font height, so the check reads
    // getHeightInPoints.
    const struct { juce::Font font; float points; } fonts[] = {
        { look.getAlertWindowTitleFont(), 16.24f }, { look.getAlertWindowMessageFont(), 15.96f }, { look.getAlertWindowFont(), 11.2f },
    };
    for (auto& f : fonts)
    {
        EXPECT_NEAR (f.font.getHeightInPoints(), f.points, 1.0e-3f);
        EXPECT_EQ (f.font.getTypefaceName(), "Medium");
        EXPECT_TRUE (f.font.isBold());
    }

    // Overrides the button height and nothing else. The fonts must ask the virtual method; if they
    // used a fixed 28, the larger sizes below would not appear.
    struct TallerButtons : public QvCLAF_Base
    {
        int getAlertWindowButtonHeight() override { return 40; }
    } taller;
    // The same shares of 40: 23.2, 22.8 and 16.
    EXPECT_NEAR (taller.getAlertWindowTitleFont().getHeightInPoints(), 23.2f, 1.0e-3f);
    EXPECT_NEAR (taller.getAlertWindowMessageFont().getHeightInPoints(), 22.8f, 1.0e-3f);
    EXPECT_NEAR (taller.getAlertWindowFont().getHeightInPoints(), 16.0f, 1.0e-3f);
}

TEST_F (RootLook, SliderPopupFontRoundsHalfToEvenAndSitsAbove)
{
    // The font is 0.35 of the slider's height, rounded. 30 gives 10.5 and goes down to 10, 50
    // gives 17.5 and goes up to 18: both halves land on the even number. Rounding halves up would
    // give 11 for the first.
    const struct { int height; float fontHeight; } rows[] = { { 20, 7.0f }, { 30, 10.0f }, { 50, 18.0f } };
    for (auto& row : rows)
    {
        juce::Slider slider;
        slider.setSize (40, row.height);
        const auto font = look.getSliderPopupFont (slider);
        EXPECT_EQ (font.getHeight(), row.fontHeight) << row.height;
        EXPECT_EQ (font.getTypefaceName(), "SemiBold");
        EXPECT_TRUE (font.isBold());
        EXPECT_EQ (look.getSliderPopupPlacement (slider), juce::BubbleComponent::above);
    }
}

namespace
{
    // One key press on an alert box. The window factory takes three names whatever the count, so
    // unused places hold empty strings.
    struct AlertCase
    {
        int numButtons;
        const char* names[3];
        juce::KeyPress key;
        int expectedResult; // -1: the key does nothing, the box stays open
    };

    const juce::KeyPress returnKey (juce::KeyPress::returnKey), escapeKey (juce::KeyPress::escapeKey);
    // A key press without modifiers or text character. The cases pass lower-case letters against
    // names such as "OK", so the match has to ignore case.
    juce::KeyPress letter (char c) { return juce::KeyPress (c, 0, 0); }
}

// The cases that open a real window: the suite's name ends in Window, so the small-display run takes them.
struct RootLookWindow : RootLook {};

// Results and keys of one, two and three buttons, answered through the modal callback of a real window.
TEST_F (RootLookWindow, AlertButtonsAnswerTheirKeys)
{
    // The last button answers 0 and the ones before it count from 1. One button: return and escape
    // both press it. Two: return presses the first, escape the second, and each answers to its
    // initial. Three: escape presses the third and the first two answer to their initials, but
    // return and the third's initial do nothing.
    const AlertCase cases[] = {
        { 1, { "OK", "", "" }, returnKey, 0 },             { 1, { "OK", "", "" }, escapeKey, 0 },
        { 1, { "OK", "", "" }, letter ('o'), -1 },
        { 2, { "OK", "Cancel", "" }, returnKey, 1 },       { 2, { "OK", "Cancel", "" }, escapeKey, 0 },
        { 2, { "OK", "Cancel", "" }, letter ('o'), 1 },    { 2, { "OK", "Cancel", "" }, letter ('c'), 0 },
        { 2, { "Save", "Skip", "" }, letter ('s'), 1 },    // the second's letter is taken by the first
        { 3, { "Yes", "No", "Cancel" }, letter ('y'), 1 }, { 3, { "Yes", "No", "Cancel" }, letter ('n'), 2 },
        { 3, { "Yes", "No", "Cancel" }, escapeKey, 0 },    { 3, { "Yes", "No", "Cancel" }, returnKey, -1 },
        { 3, { "Yes", "No", "Cancel" }, letter ('c'), -1 },
        { 3, { "Save", "Skip", "Cancel" }, letter ('s'), 1 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.numButtons) + " buttons, " + c.names[0] + ", key " + c.key.getTextDescription());
        auto* alert = look.createAlertWindow ("Title", "Message", c.names[0], c.names[1], c.names[2],
                                              juce::MessageBoxIconType::QuestionIcon, c.numButtons, nullptr);
        ASSERT_NE (alert, nullptr);
        EXPECT_EQ (alert->getNumButtons(), c.numButtons);

        // Turns null when the window is deleted, which lets the test watch for that without
        // holding a dangling pointer.
        juce::Component::SafePointer<juce::AlertWindow> safe (alert);
        // Button results start at 0, so -1 means that no answer has arrived yet.
        int result = -1;
        // The last argument hands the window to the modal manager, which deletes it once it is
        // dismissed, so the test must not delete it. The callback writes to a local of this loop
        // pass; the wait at the end of the pass keeps that local alive until the window is gone.
        alert->enterModalState (true, juce::ModalCallbackFunction::create ([&result] (int r) { result = r; }), true);
        ASSERT_TRUE (lookshot::pumpUntil ([&] { return alert->isShowing(); }));

        // AlertWindow does not make keyPressed public, so the call goes through Component, where
        // it is. Being virtual, it still runs the window's own version.
        const bool handled = static_cast<juce::Component*> (alert)->keyPressed (c.key);
        if (c.expectedResult < 0)
        {
            EXPECT_FALSE (handled);
            // Runs whatever the key may have queued, so that an answer arriving late would show up
            // in the next check.
            qvtest::dispatchPendingMessages();
            EXPECT_EQ (result, -1);
            ASSERT_NE (safe.getComponent(), nullptr);
            // Closes the box that ignored its key, so that the wait below can end. The value -2 is
            // neither a button result nor the "no answer" mark.
            safe->exitModalState (-2);
        }
        else
        {
            EXPECT_TRUE (handled);
            // A handled key only starts the answer; the result comes later through the message
            // loop, so the test pumps until it is there.
            EXPECT_TRUE (lookshot::pumpUntil ([&] { return result >= 0; }));
            EXPECT_EQ (result, c.expectedResult);
        }
        EXPECT_TRUE (lookshot::pumpUntil ([&] { return safe == nullptr; })); // deleted when dismissed
    }

    // Any other number of buttons adds none.
    std::unique_ptr<juce::AlertWindow> none (look.createAlertWindow ("T", "M", "A", "B", "C", juce::MessageBoxIconType::NoIcon, 4, nullptr));
    // This window never becomes modal, so nothing else deletes it and the unique_ptr owns it.
    EXPECT_EQ (none->getNumButtons(), 0);
}

// The window keeps AlertWindow's own size (no enlargement) and its buttons have transparent bodies.
TEST_F (RootLookWindow, AlertKeepsItsOwnSizeWithTransparentButtons)
{
    for (int n = 1; n <= 3; ++n)
    {
        const char* names[] = { "Yes", "No", "Cancel" };
        std::unique_ptr<juce::AlertWindow> alert (look.createAlertWindow ("Title", "A message of one line", names[0], names[1], names[2],
                                                                          juce::MessageBoxIconType::WarningIcon, n, nullptr));
        // A bare window with the same text, icon and buttons serves as the measure, so no pixel
        // size is written into the test and a change of font moves both sides together.
        juce::AlertWindow plain ("Title", "A message of one line", juce::MessageBoxIconType::WarningIcon);
        // Buttons take part in the layout, so the bare window needs the same ones. Their return
        // values have no influence on the size.
        for (int i = 0; i < n; ++i)
            plain.addButton (names[i], i);

        EXPECT_EQ (alert->getWidth(), plain.getWidth()) << n;
        EXPECT_EQ (alert->getHeight(), plain.getHeight()) << n;

        int buttons = 0;
        for (auto* child : alert->getChildren())
        {
            // The window can have other children, so only text buttons are counted.
            auto* button = dynamic_cast<juce::TextButton*> (child);
            if (button == nullptr)
                continue;
            ++buttons;
        }
        EXPECT_EQ (buttons, n);
        // Set on the window for its buttons (a component reads only its own colours and its look's).
        EXPECT_EQ (alert->findColour (juce::TextButton::buttonColourId).getARGB(), 0x00000000u);
        EXPECT_EQ (alert->findColour (juce::TextButton::buttonOnColourId).getARGB(), 0x00000000u);
    }
}

// The gradient, each icon's colour over it, and the text 80 pixels further right with an icon.
TEST_F (RootLookWindow, AlertBoxDrawsGradientIconsAndShiftedText)
{
    constexpr int w = 400, h = 300;
    auto draw = [&] (juce::MessageBoxIconType icon, bool withText)
    {
        // The title and message stay empty because the text is passed to the draw method as a
        // ready layout. The size is set after construction, since the window first sizes itself to
        // its content.
        juce::AlertWindow alert ({}, {}, icon);
        alert.setColour (juce::AlertWindow::textColourId, juce::Colours::white);
        alert.setSize (w, h);
        juce::AttributedString text;
        if (withText)
            text.append ("Wide text", juce::Font (24.0f), juce::Colours::white);
        text.setJustification (juce::Justification::topLeft);
        juce::TextLayout layout;
        layout.createLayout (text, 300.0f);

        // Starts fully transparent, so an opaque corner pixel later shows that the box itself
        // painted there.
        juce::Image image (juce::Image::ARGB, w, h, true);
        juce::Graphics g (image);
        look.drawAlertBox (g, alert, { 20, 200, 300, 60 }, layout);
        return image;
    };

    // The gradient without icon or text: the background that the icon and text checks below
    // compare against.
    const auto plain = draw (juce::MessageBoxIconType::NoIcon, false);
    EXPECT_TRUE (near (plain.getPixelAt (0, h / 2), juce::Colour (QvCLAF_Base::alertGradientStart))) << show (plain.getPixelAt (0, h / 2));
    // The end point lies at 1.2 x the width: the right edge is five sixths of the way.
    const auto expectedRight = juce::Colour (QvCLAF_Base::alertGradientStart).interpolatedWith (juce::Colour (QvCLAF_Base::alertGradientEnd), (float) (w - 1) / (float) (w * 1.2f));
    // At the last column the share is 399 / 480, about 0.83 of the way to the end colour.
    EXPECT_TRUE (near (plain.getPixelAt (w - 1, h / 2), expectedRight)) << show (plain.getPixelAt (w - 1, h / 2));
    EXPECT_TRUE (plain.getPixelAt (0, 0).isOpaque()); // no rounded corners

    // Probe points inside each icon shape, clear of its character.
    const struct { juce::MessageBoxIconType type; juce::uint32 colour; juce::Point<int> probe; } icons[] = {
        { juce::MessageBoxIconType::WarningIcon, QvCLAF_Base::warningIconColour, { 20, 105 } },
        { juce::MessageBoxIconType::InfoIcon, QvCLAF_Base::infoIconColour, { 5, 52 } },
        { juce::MessageBoxIconType::QuestionIcon, QvCLAF_Base::questionIconColour, { 5, 52 } },
    };
    for (auto& icon : icons)
    {
        const auto image = draw (icon.type, false);
        // The icon colour is laid over the gradient pixel at the same spot, so the expectation
        // holds for a translucent icon too.
        const auto expected = plain.getPixelAt (icon.probe.x, icon.probe.y).overlaidWith (juce::Colour (icon.colour));
        EXPECT_TRUE (near (image.getPixelAt (icon.probe.x, icon.probe.y), expected)) << show (image.getPixelAt (icon.probe.x, icon.probe.y));
        // Nothing of the icon beyond its rectangle (130 px from -13).
        EXPECT_EQ (image.getPixelAt (150, 150), plain.getPixelAt (150, 150));
    }

    // Finds the first column in the text area, from the left, where the two images differ. Returns
    // -1 when they are equal, that is, when no text was drawn.
    auto leftmostText = [&] (const juce::Image& image, const juce::Image& background)
    {
        for (int x = 0; x < w; ++x)
            for (int y = 200; y < 260; ++y)
                if (image.getPixelAt (x, y) != background.getPixelAt (x, y))
                    return x;
        return -1;
    };
    const auto noIconText = leftmostText (draw (juce::MessageBoxIconType::NoIcon, true), plain);
    // The background here has the same icon, so the icon's own pixels cancel out and only the text
    // remains as a difference.
    const auto warningText = leftmostText (draw (juce::MessageBoxIconType::WarningIcon, true), draw (juce::MessageBoxIconType::WarningIcon, false));
    // The text area starts at x = 20. The test stops here if no text was found, because the
    // difference taken below would then mean nothing.
    ASSERT_GE (noIconText, 20);
    EXPECT_LT (noIconText, 30);
    // The shift is a whole number of pixels, so the glyph edges are rendered alike in both images
    // and the distance can be compared exactly.
    EXPECT_EQ (warningText - noIconText, 80);
}

TEST_F (RootLook, PopupMenuWindowFadesInUnlessFullyShown)
{
    auto& animator = juce::Desktop::getInstance().getAnimator();

    // A window that is visible and fully opaque is left alone: no jump to transparent and no
    // animation.
    juce::Component shown;
    shown.setBounds (10, 10, 100, 80);
    shown.setVisible (true);
    look.preparePopupMenuWindow (shown);
    EXPECT_EQ (shown.getAlpha(), 1.0f);
    EXPECT_FALSE (animator.isAnimating (&shown));

    // Each case misses one of the two conditions: the first window is visible but at alpha 0.99,
    // the second is opaque but hidden. Either is enough to start the fade.
    for (bool visible : { true, false })
    {
        juce::Component window;
        window.setBounds (10, 10, 100, 80);
        window.setVisible (visible);
        window.setAlpha (visible ? 0.99f : 1.0f);
        look.preparePopupMenuWindow (window);
        EXPECT_TRUE (window.isVisible());
        // Alpha drops to 0 within the call itself, before any message runs, so the window can't
        // flash at full strength before the fade begins.
        EXPECT_EQ (window.getAlpha(), 0.0f);
        EXPECT_TRUE (animator.isAnimating (&window));
        EXPECT_TRUE (lookshot::pumpUntil ([&] { return window.getAlpha() == 1.0f && ! animator.isAnimating (&window); }));
        // The animation is given bounds as well as an alpha, so this checks that the window hasn't
        // moved or changed size.
        EXPECT_EQ (window.getBounds(), juce::Rectangle<int> (10, 10, 100, 80));
    }
}

namespace
{
    // BubbleComponent is abstract, so both methods need a body. Neither result matters here,
    // because the tip and the body rectangle are passed to the look directly.
    struct TextBubble : public juce::BubbleComponent
    {
        void getContentSize (int& w, int& h) override { w = h = 10; }
        void paintContent (juce::Graphics&, int, int) override {}
    };
}

TEST_F (RootLook, BubbleShapeAndColours)
{
    // A body without width: the arrow base shrinks to 0, and the area is the one-pixel square at
    // the tip, because a union ignores an empty rectangle.
    const auto flat = QvCLAF_Base::bubbleShape ({ 12.0f, 40.0f }, { 10.0f, 10.0f, 0.0f, 20.0f });
    EXPECT_EQ (flat.arrowBaseWidth, 0.0f);
    EXPECT_EQ (flat.maximumArea, juce::Rectangle<float> (12.0f, 40.0f, 1.0f, 1.0f));
    EXPECT_EQ (flat.bodyArea.getWidth(), 0.0f);

    const auto shape = QvCLAF_Base::bubbleShape ({ 60.0f, 80.0f }, { 10.0f, 10.0f, 100.0f, 40.0f });
    // The base is a fifth of the shorter side, 0.2 x 40 = 8. The body is inset by half a pixel on
    // each side. The area joins the body and the one-pixel square at the tip: from y = 10 to 81,
    // which makes 71.
    EXPECT_EQ (shape.arrowBaseWidth, 8.0f);
    EXPECT_EQ (shape.bodyArea, juce::Rectangle<float> (10.5f, 10.5f, 99.0f, 39.0f));
    EXPECT_EQ (shape.maximumArea, juce::Rectangle<float> (10.0f, 10.0f, 100.0f, 71.0f));

    TextBubble bubble;
    bubble.setColour (juce::BubbleComponent::backgroundColourId, juce::Colours::red); // not used
    juce::Image image (juce::Image::ARGB, 200, 100, true);
    {
        // The inner block destroys the Graphics before the pixels are read, so the drawing is
        // finished by then.
        juce::Graphics g (image);
        look.drawBubble (g, bubble, { 80.0f, 80.0f }, { 20.0f, 10.0f, 120.0f, 40.0f });
    }
    EXPECT_TRUE (near (image.getPixelAt (80, 30), juce::Colour (QvCLAF_Base::bubbleFill))) << show (image.getPixelAt (80, 30));
    // The half-pixel inset puts the left edge at 20.5, so a line centred there fills column 20.
    EXPECT_TRUE (near (image.getPixelAt (20, 30), juce::Colour (QvCLAF_Base::bubbleOutline))) << show (image.getPixelAt (20, 30));
    EXPECT_EQ (image.getPixelAt (5, 5).getAlpha(), 0);
}

TEST_F (RootLook, CallOutBoxHasAnOpaqueCachedShadowAndItsOwnColours)
{
    juce::Component parent;
    parent.setSize (400, 300);
    juce::Component content;
    content.setSize (100, 60);
    // Declared after its content and parent, so it is destroyed before them. With a parent given,
    // the box becomes its child and opens no window on the desktop.
    juce::CallOutBox box (content, { 190, 20, 20, 10 }, &parent);
    box.setColour (juce::BubbleComponent::backgroundColourId, juce::Colour (0xff204060));
    box.setColour (juce::BubbleComponent::outlineColourId, juce::Colour (0xffe0c040));

    juce::Path path;
    path.addRectangle (30.0f, 30.0f, 60.0f, 40.0f);
    // Starts invalid, which tells the look to render the shadow. The caller keeps the image and
    // passes it in again on the next paint.
    juce::Image cache;
    juce::Image image (juce::Image::ARGB, box.getWidth(), box.getHeight(), true);
    {
        juce::Graphics g (image);
        look.drawCallOutBoxBackground (box, g, path, cache);
    }
    ASSERT_TRUE (cache.isValid());
    EXPECT_EQ (cache.getBounds(), box.getLocalBounds());
    // The path covers x from 30 to 90 and y from 30 to 70. This point lies deep inside, where the
    // blur has reached full strength.
    EXPECT_EQ (cache.getPixelAt (60, 52).getARGB(), 0xff000000u); // opaque black inside the shadow
    EXPECT_EQ (image.getPixelAt (60, 50).getARGB(), 0xff204060u);  // fill
    // On the path's left edge, where antialiasing can mix the outline with its surroundings, hence
    // the wider tolerance.
    EXPECT_TRUE (near (image.getPixelAt (30, 50), juce::Colour (0xffe0c040), 8)) << show (image.getPixelAt (30, 50));
    EXPECT_GT (image.getPixelAt (60, 73).getAlpha(), 0); // shadow below the path

    // A filled cache is drawn as it is.
    cache.setPixelAt (2, 2, juce::Colours::magenta);
    juce::Image again (juce::Image::ARGB, box.getWidth(), box.getHeight(), true);
    {
        juce::Graphics g (again);
        look.drawCallOutBoxBackground (box, g, path, cache);
    }
    // The marked pixel lies outside the path, so neither fill nor outline covers it. If the shadow
    // were rendered afresh, the mark would be lost.
    EXPECT_EQ (again.getPixelAt (2, 2), juce::Colours::magenta);
}

TEST_F (RootLook, LassoIsFilledAndOutlined)
{
    juce::LassoComponent<int> lasso;
    lasso.setSize (50, 30);
    lasso.setColour (juce::LassoComponent<int>::lassoOutlineColourId, juce::Colour (0xff0000ff));
    lasso.setColour (juce::LassoComponent<int>::lassoFillColourId, juce::Colours::red); // not used
    juce::Image image (juce::Image::ARGB, 50, 30, true);
    {
        juce::Graphics g (image);
        look.drawLasso (g, lasso);
    }
    EXPECT_EQ (image.getPixelAt (25, 15).getARGB(), QvCLAF_Base::lassoFill);
    // The middle of each side, on the outermost pixel row or column, so the outline has to run
    // along the component's very edge.
    for (auto p : { juce::Point<int> (0, 15), juce::Point<int> (49, 15), juce::Point<int> (25, 0), juce::Point<int> (25, 29) })
        EXPECT_EQ (image.getPixelAt (p.x, p.y).getARGB(), 0xff0000ffu) << p.toString();
}

// A real popup menu window fades in from 0 to 1 and answers through its asynchronous callback.
TEST_F (RootLookWindow, RealPopupMenuFadesInAndAnswersAsynchronously)
{
    struct Anchor : public juce::Component
    {
        Anchor() { setSize (200, 150); }
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }
    } anchor;
    ASSERT_TRUE (lookshot::showFocusedWindow (anchor, { 60, 60 }));

    juce::PopupMenu menu;
    menu.addItem (1, "First");
    menu.addItem (2, "Second");
    int chosen = -1;
    // Guards the callback: if it arrives after the test has ended, the pointer is null and the
    // captured reference to chosen is not written.
    juce::Component::SafePointer<juce::Component> safeAnchor (&anchor);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&anchor),
                        [&chosen, safeAnchor] (int result) { if (safeAnchor != nullptr) chosen = result; });

    // The menu window is made and shown at once: before any message (and so any fade step) runs, it is
    // still transparent.
    auto* window = lookshot::findMenuWindow();
    ASSERT_NE (window, nullptr);
    EXPECT_LT (window->getAlpha(), 1.0f);
    // Looks the window up on every pass instead of keeping the pointer, since the menu may delete
    // it while messages run.
    EXPECT_TRUE (lookshot::pumpUntil ([&] { auto* w = lookshot::findMenuWindow(); return w != nullptr && w->getAlpha() == 1.0f; }));

    juce::PopupMenu::dismissAllActiveMenus();
    // A dismissed menu reports 0, which differs from both item ids and from the starting -1, so
    // this shows that the callback really ran.
    EXPECT_TRUE (lookshot::pumpUntil ([&] { return chosen == 0; }));
    EXPECT_EQ (lookshot::findMenuWindow(), nullptr);
}
