// Every knob caption of the editor shows whole at every menu size: drawn by its own look into a picture
// taller than the knob, no ink may fall below the knob's bottom edge, where the knob would cut it off.
#include "EditorTestSupport.h"

namespace
{
    /** The rotary sliders the editor shows. */
    void collectRotaries (juce::Component& c, juce::Array<juce::Slider*>& found)
    {
        for (auto* child : c.getChildren())
        {
            if (! child->isVisible())
                continue;
            if (auto* slider = dynamic_cast<juce::Slider*> (child))
                if (slider->isRotary() && slider->getHeight() > 0)
                    found.add (slider);
            collectRotaries (*child, found);
        }
    }

    /** How far down the knob shows: its own bottom, or a parent's that ends above it. */
    int shownHeight (juce::Slider& slider)
    {
        auto shown = slider.getLocalBounds();
        for (auto* parent = slider.getParentComponent(); parent != nullptr; parent = parent->getParentComponent())
            shown = shown.getIntersection (slider.getLocalArea (parent, parent->getLocalBounds()));
        return shown.getBottom();
    }

    /** Rows of the knob's drawing below the edge where it stops showing that hold anything but its
        background. */
    int inkRowsBelow (juce::Slider& slider)
    {
        const int w = slider.getWidth(), h = shownHeight (slider);
        juce::Image image (juce::Image::ARGB, w, 2 * slider.getHeight(), true);
        {
            juce::Graphics g (image);
            const auto params = slider.getRotaryParameters();
            slider.getLookAndFeel().drawRotarySlider (g, 0, 0, w, slider.getHeight(), (float) slider.valueToProportionOfLength (slider.getValue()),
                                                     params.startAngleRadians, params.endAngleRadians, slider);
        }
        const auto background = image.getPixelAt (0, 0);
        int rows = 0;
        for (int y = h; y < image.getHeight(); ++y)
        {
            bool ink = false;
            for (int x = 0; x < w && ! ink; ++x)
                ink = image.getPixelAt (x, y) != background;
            rows += ink ? 1 : 0;
        }
        return rows;
    }
}

using EditorCaptions = qvtest::EditorFixture;

TEST_F (EditorCaptions, EveryKnobCaptionShowsWholeAtEveryMenuSize)
{
    open (1.0f);

    for (int i = 0; i < EditorSizeRules::numMenuSizes; ++i)
    {
        const auto size = EditorSizeRules::sizeForScale (EditorSizeRules::menuScale (i));
        editor->setSize (size.x, size.y);
        juce::Array<juce::Slider*> knobs;
        collectRotaries (*editor, knobs);
        ASSERT_GE (knobs.size(), 17) << (i * 10 + 50) << " %";
        for (auto* knob : knobs)
            EXPECT_EQ (inkRowsBelow (*knob), 0) << (i * 10 + 50) << " %: " << knob->getName()
                                                << " in " << knob->getParentComponent()->getName() << " "
                                                << knob->getWidth() << " x " << knob->getHeight() << ", shown "
                                                << shownHeight (*knob);
    }
}
