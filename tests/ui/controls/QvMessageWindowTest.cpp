#include <gtest/gtest.h>
#include "tools/lookshot/LookShotSupport.h"
#include "ui/controls/QvMessageWindow.h"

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

TEST (QvMessageWindow, LayoutFollowsTheFormula)
{
    const struct { int w, h; juce::Rectangle<int> box, text; } rows[] = {
        { 950, 390, { 136, 136, 678, 118 }, { 153, 153, 644, 76 } },
        { 71, 102, { 35, 35, 1, 32 }, { 39, 39, 0, 22 } },   // the box is 1 wide
        { 70, 100, { 35, 35, 0, 30 }, { 39, 39, 0, 20 } },   // at most 0.7 x the height: no box
        { 0, 0, { 0, 0, 0, 0 }, { 0, 0, 0, 0 } },
    };
    for (auto& row : rows)
    {
        QvMessageWindow window ("text", boxColour, textColour, black, black, black, black);
        window.setSize (row.w, row.h);
        EXPECT_EQ (window.getBoxRect(), row.box) << row.w << " x " << row.h;
        EXPECT_EQ (window.getTextRect(), row.text) << row.w << " x " << row.h;
        EXPECT_EQ (window.getLocalArea(), juce::Rectangle<int> (0, 0, row.w, row.h));
        EXPECT_TRUE (window.isOpaque());
    }
}

// Black around the box, the box colour, text only inside the text rectangle, drawn in the embedded
// SemiBold face exactly as that face draws it.
TEST (QvMessageWindow, PaintsBoxAndTextInTheSemiBoldFace)
{
    lookshot::RootLookScope rootLook;
    const auto* lookCase = lookshot::findCase ("root-message-window");
    ASSERT_NE (lookCase, nullptr);
    lookshot::ProcessorEnv env;
    auto cells = lookCase->build (env);
    ASSERT_EQ (cells.size(), 1u);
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

    // The same text drawn with the face built straight from the font file.
    auto face = semiBoldFromFile();
    ASSERT_NE (face, nullptr);
    juce::Image reference (juce::Image::RGB, 950, 390, true);
    {
        juce::Graphics g (reference);
        g.fillAll (black);
        g.setColour (boxColour);
        g.fillRect (window->getBoxRect());
        g.setColour (textColour);
        g.setFont (juce::Font (face).withHeight ((float) textRect.getHeight() * 0.16f));
        g.drawFittedText (window->getMessage(), textRect, juce::Justification::centred, 10, 0.1f);
    }
    int differing = 0;
    for (int y = textRect.getY(); y < textRect.getBottom(); ++y)
        for (int x = textRect.getX(); x < textRect.getRight(); ++x)
            differing += image.getPixelAt (x, y) != reference.getPixelAt (x, y) ? 1 : 0;
    EXPECT_EQ (differing, 0);
}
