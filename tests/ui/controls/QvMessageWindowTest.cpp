#include <gtest/gtest.h>
#include "tools/lookshot/LookShotSupport.h"
#include "ui/controls/QvMessageWindow.h"
#include "ui/editor/EditorSizeRules.h"
#include "ui/editor/presets/PresetMessages.h"

namespace
{
    juce::Typeface::Ptr semiBoldFromFile()
    {
        juce::MemoryBlock data;
        if (! juce::File (QV_FONTS_DIR).getChildFile ("Asap_600SemiBold.ttf").loadFileAsData (data))
            return nullptr;
        return juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
    }

    const juce::Colour boxColour (0xff5c8a70), textColour (0xffdbdbce), black (0xff000000);
}

// Where the box's proportions hold the text at a readable height, the box and text areas follow them:
// the margin 0.35 x the height, the inset 0.15 x the box height, the text area less its bottom tenth.
TEST (QvMessageWindow, LayoutFollowsTheFormulaWhereTheTextFits)
{
    const struct { int w, h; juce::Rectangle<int> box, text; float fontHeight; } rows[] = {
        { 950, 390, { 136, 136, 678, 118 }, { 153, 153, 644, 76 }, 12.16f },
        { 1900, 780, { 273, 273, 1354, 234 }, { 308, 308, 1284, 148 }, 23.68f },
        { 475, 195, { 68, 68, 339, 59 }, { 76, 76, 323, 39 }, QvMessageWindow::minFontHeight },   // 6.24 is too small
    };
    for (auto& row : rows)
    {
        QvMessageWindow window ("text", boxColour, textColour, black, black, black, black);
        window.setSize (row.w, row.h);
        EXPECT_EQ (window.getBoxRect(), row.box) << row.w << " x " << row.h;
        EXPECT_EQ (window.getTextRect(), row.text) << row.w << " x " << row.h;
        EXPECT_FLOAT_EQ (window.getFontHeight(), row.fontHeight) << row.w << " x " << row.h;
        EXPECT_EQ (window.getLocalArea(), juce::Rectangle<int> (0, 0, row.w, row.h));
        EXPECT_TRUE (window.isOpaque());
    }
}

// Every message the editor shows reads at every editor size, the smallest the corner allows and the
// largest included, also with a 250-byte file name: the text keeps the smallest readable height or
// more, lies inside the box, and the box inside the window.
TEST (QvMessageWindow, TextIsReadableAtEveryEditorSize)
{
    const auto longName = juce::String::repeatedString ("Long preset name ", 16).substring (0, 246) + ".zip";
    const auto longPath = "/home/musician/Documents/QV-Sonics/QV-Tessel_free/" + longName;
    const juce::String messages[] = {
        "QV-Tessel free ver 1.0.2\nStereo tempo-synced delay\n(c) QV-Sonics, licensed under the GNU GPL v3",
        PresetMessages::loadRefused (longPath, "it does not hold a preset of this plug-in"),
        PresetMessages::loadRefused ("/p/" + longName.removeCharacters (" "), "it is damaged"),   // one unbroken word
        PresetMessages::saveFailed (longPath, "cannot write \"" + longPath + "\": No space left on device"),
        PresetMessages::pasteRefused (PresetMessages::notAPresetOnTheClipboard),
    };
    ASSERT_EQ (longName.getNumBytesAsUTF8(), 250u);

    std::vector<juce::Point<int>> sizes { EditorSizeRules::smallestSize(), EditorSizeRules::largestSize() };
    for (int i = 0; i < EditorSizeRules::numMenuSizes; ++i)
        sizes.push_back (EditorSizeRules::sizeForScale (EditorSizeRules::menuScale (i)));

    for (const auto& message : messages)
        for (const auto size : sizes)
        {
            SCOPED_TRACE (size.toString() + ": " + message.substring (0, 40));
            QvMessageWindow window (message, boxColour, textColour, black, black, black, black);
            window.setSize (size.x, size.y);
            const auto text = window.getTextBounds();
            EXPECT_GE (window.getFontHeight(), QvMessageWindow::minFontHeight);
            EXPECT_TRUE (window.getBoxRect().toFloat().contains (text)) << text.toString();
            EXPECT_TRUE (window.getLocalBounds().contains (window.getBoxRect())) << window.getBoxRect().toString();
        }
}

namespace
{
    /** The look harness's message windows: the About text at 950 x 390, then a refusal naming a 250-byte
        file over the editor at 50 % and at 200 %. */
    struct MessageWindowCase : ::testing::Test
    {
        lookshot::RootLookScope rootLook;
        lookshot::ProcessorEnv env;
        std::vector<lookshot::Cell> cells;

        void SetUp() override
        {
            const auto* lookCase = lookshot::findCase ("root-message-window");
            ASSERT_NE (lookCase, nullptr);
            cells = lookCase->build (env);
            ASSERT_EQ (cells.size(), 3u);
        }
    };
}

// Black around the box, the box colour, text only inside the text rectangle, drawn in the embedded
// SemiBold face exactly as that face draws it.
TEST_F (MessageWindowCase, PaintsBoxAndTextInTheSemiBoldFace)
{
    auto* window = dynamic_cast<QvMessageWindow*> (cells[0].component.get());
    ASSERT_NE (window, nullptr);
    ASSERT_EQ (window->getBounds(), juce::Rectangle<int> (0, 0, 950, 390));

    const auto image = window->createComponentSnapshot (window->getLocalBounds());
    EXPECT_EQ (image.getPixelAt (5, 5).getARGB(), 0xff000000u);
    EXPECT_EQ (image.getPixelAt (140, 140).getARGB(), 0xff5c8a70u);

    const auto textRect = window->getTextRect();
    int textPixels = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto expectedBackground = window->getBoxRect().contains (x, y) ? boxColour : black;
            if (image.getPixelAt (x, y) != expectedBackground)
            {
                ++textPixels;
                EXPECT_TRUE (textRect.contains (x, y)) << x << ", " << y;
            }
        }
    EXPECT_GT (textPixels, 200);

    // The same text laid out and drawn with the face built straight from the font file.
    auto face = semiBoldFromFile();
    ASSERT_NE (face, nullptr);
    juce::Image reference (juce::Image::RGB, 950, 390, true);
    {
        juce::Graphics g (reference);
        g.fillAll (black);
        g.setColour (boxColour);
        g.fillRect (window->getBoxRect());
        g.setColour (textColour);
        juce::GlyphArrangement glyphs;
        glyphs.addJustifiedText (juce::Font (face).withHeight (window->getFontHeight()), window->getMessage(),
                                 (float) textRect.getX(), 0.0f, (float) textRect.getWidth(), juce::Justification::horizontallyCentred);
        const auto lines = glyphs.getBoundingBox (0, -1, true);
        glyphs.moveRangeOfGlyphs (0, -1, 0.0f, textRect.toFloat().getCentreY() - lines.getCentreY());
        glyphs.draw (g);
    }
    int differing = 0;
    for (int y = textRect.getY(); y < textRect.getBottom(); ++y)
        for (int x = textRect.getX(); x < textRect.getRight(); ++x)
            differing += image.getPixelAt (x, y) != reference.getPixelAt (x, y) ? 1 : 0;
    EXPECT_EQ (differing, 0);
}

// The look harness's refusal with a 250-byte file name over the editor at 50 % and 200 %: black around
// the box, and the text inside it, clear of its edges.
TEST_F (MessageWindowCase, LongRefusalPicturesAtHalfAndDoubleSize)
{
    for (size_t i = 1; i < cells.size(); ++i)
    {
        SCOPED_TRACE (cells[i].state);
        auto* window = dynamic_cast<QvMessageWindow*> (cells[i].component.get());
        ASSERT_NE (window, nullptr);
        const auto box = window->getBoxRect();
        const auto image = window->createComponentSnapshot (window->getLocalBounds());
        int text = 0, outside = 0, atEdge = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto pixel = image.getPixelAt (x, y);
                if (! box.contains (x, y))
                    outside += pixel != black ? 1 : 0;
                else if (pixel != boxColour)
                {
                    ++text;
                    atEdge += box.reduced (2).contains (x, y) ? 0 : 1;
                }
            }
        EXPECT_EQ (outside, 0);
        EXPECT_EQ (atEdge, 0);
        EXPECT_GT (text, 3000);
    }
}
