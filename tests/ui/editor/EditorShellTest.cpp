#include "support/ProcessorFixture.h"
#include "tests/ui/editor/EditorTestSupport.h"

TEST (EditorShellWindow, OpensAtBaseSizeAndHoldsOneMessageWindow)
{
    QV_SKIP_UNLESS_DISPLAY_HOLDS (950, 390);
    QvtesselAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> created (processor.createEditor());
    auto* editor = dynamic_cast<QvtesselAudioProcessorEditor*> (created.get());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getWidth(), 950);
    EXPECT_EQ (editor->getHeight(), 390);
    EXPECT_EQ (editor->getMessageWindow(), nullptr);

    editor->showMessage ("first");
    editor->showMessage ("second"); // replaces the first
    auto* window = editor->getMessageWindow();
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getMessage(), "second");
    EXPECT_TRUE (window->isVisible());
    EXPECT_TRUE (window->isAlwaysOnTop());
    EXPECT_EQ (window->getParentComponent(), editor);
    EXPECT_EQ (window->getBounds(), editor->getLocalBounds());

    // The box and text geometry of a 950 x 390 window.
    EXPECT_EQ (window->getBoxRect(), juce::Rectangle<int> (136, 136, 678, 118));
    EXPECT_EQ (window->getTextRect(), juce::Rectangle<int> (153, 153, 644, 76));

    // A click hides it; the editor keeps it until it makes another or closes.
    const juce::MouseEvent click (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0.0f, 0.0f, 0.0f,
                                  0.0f, window, window, juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(), 1, false);
    window->mouseDown (click);
    EXPECT_FALSE (window->isVisible());
    EXPECT_EQ (editor->getMessageWindow(), window);
}

// A window too narrow for the box's proportions (at most 0.7 x its height wide) still shows the text:
// the box grows around it.
TEST (EditorShell, NarrowMessageWindowStillShowsItsText)
{
    QvMessageWindow window ("text", juce::Colours::green, juce::Colours::white, {}, {}, {}, {});
    window.setSize (70, 100);
    EXPECT_TRUE (window.getLocalBounds().contains (window.getBoxRect()));
    EXPECT_TRUE (window.getBoxRect().toFloat().contains (window.getTextBounds()));

    const auto image = window.createComponentSnapshot (window.getLocalBounds());
    int white = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            white += image.getPixelAt (x, y).getBrightness() > 0.9f ? 1 : 0;
    EXPECT_GT (white, 10);

    // Outside an editor a click does nothing.
    window.setVisible (true);
    const juce::MouseEvent click (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0.0f, 0.0f, 0.0f,
                                  0.0f, &window, &window, juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(), 1, false);
    window.mouseDown (click);
    EXPECT_TRUE (window.isVisible());
}

// Every editor installs the shared root look as the default; the last one to close hands the default
// back to the framework and the look goes with it.
TEST (EditorShell, EditorsShareTheRootLookUntilTheLastCloses)
{
    ASSERT_EQ (SharedObjectHolder<QvCLAF_Base>::getUseCount(), 0);
    QvtesselAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> first (processor.createEditor());
    std::unique_ptr<juce::AudioProcessorEditor> second (processor.createEditor());

    auto* installed = dynamic_cast<QvCLAF_Base*> (&juce::LookAndFeel::getDefaultLookAndFeel());
    ASSERT_NE (installed, nullptr);
    EXPECT_EQ (SharedObjectHolder<QvCLAF_Base>::getUseCount(), 2);
    // Text through the default look resolves to an embedded face.
    EXPECT_EQ (juce::Font ("Logo", 20.0f, juce::Font::plain).getTypefacePtr()->getName(), "Mogra");

    first.reset();
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), installed);
    EXPECT_EQ (SharedObjectHolder<QvCLAF_Base>::getUseCount(), 1);

    second.reset();
    EXPECT_EQ (dynamic_cast<QvCLAF_Base*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
    EXPECT_EQ (SharedObjectHolder<QvCLAF_Base>::getUseCount(), 0);
    juce::Typeface::clearTypefaceCache();
}
