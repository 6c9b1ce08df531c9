/*
 * Draws a label, a bar slider and a combo box through their looks and compares single pixels with
 * colours worked out by hand. Each test keeps a RootLook alive while it draws, attaches the look
 * to the control, takes a snapshot and reads pixels at points chosen inside or just outside a
 * drawn part. BarSlider holds the slider setup that two of the slider tests share. Geometry is
 * also checked without drawing where the look offers a static function for it. The hover test
 * needs a real desktop window and moves the real pointer.
 */
#include "tools/lookshot/LookShotSupport.h"
#include "ui/controls/looks/spare/QvCLAF_CentredLabel.h"
#include "ui/controls/looks/spare/QvCLAF_VerBarSlider.h"
#include "ui/controls/looks/spare/QvCLAF_ComboBox.h"
#include "SpareLookTestSupport.h"
#include "tests/ui/controls/meter/MeterTestSupport.h"

TEST (CentredLabelLook, DimmedWhenDisabled)
{
    qvtest::RootLook root;
    SharedRef<QvCLAF_CentredLabel> look;
    juce::Label label ({}, "HHH");
    label.setLookAndFeel (&look.get());
    label.setColour (juce::Label::backgroundColourId, juce::Colours::black);
    label.setColour (juce::Label::textColourId, juce::Colours::white);
    label.setSize (80, 24);

    // Takes a new snapshot on each call, so the result follows the label's state at that moment.
    // The red channel is enough because black and white text mix only to greys.
    auto brightest = [&]
    {
        int best = 0;
        const auto image = qvtest::snapshot (label);
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                best = juce::jmax (best, (int) image.getPixelAt (x, y).getRed());
        return best;
    };

    // Reaching 255 needs at least one pixel that a letter covers completely, since partly covered
    // edge pixels come out darker.
    EXPECT_EQ (brightest(), 255);
    label.setEnabled (false);
    EXPECT_EQ (brightest(), 89);   // alpha 0.35 -> byte 89
    label.setLookAndFeel (nullptr);
}

namespace
{
    struct BarSlider
    {
        BarSlider()
        {
            slider.setLookAndFeel (&look.get());
            slider.setSliderStyle (juce::Slider::LinearVertical);
            // Without a text box the slider has its whole 40 x 200 area for the track and thumb,
            // which the pixel positions below count on.
            slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
            slider.setRange (0.0, 1.0);
            slider.setColour (juce::Slider::backgroundColourId, juce::Colour (0xff303030));
            // Track, value, thumb and background get clearly different colours, so one pixel tells
            // which part was painted there.
            slider.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0xff000080));
            slider.setColour (juce::Slider::trackColourId, juce::Colour (0xff00c000));
            slider.setColour (juce::Slider::thumbColourId, juce::Colour (0xffe0a000));
            slider.setSize (40, 200);
        }
        ~BarSlider() { slider.setLookAndFeel (nullptr); }

        // Declaration order matters: root is set as the default look before the slider exists, and
        // destruction runs in reverse, so the slider goes first and root last.
        qvtest::RootLook root;
        SharedRef<QvCLAF_VerBarSlider> look;
        juce::Slider slider;
    };
}

TEST (VerBarSliderLook, ThumbPointByStyle)
{
    using S = juce::Slider::SliderStyle;
    struct Case { S style; juce::Point<float> p; };
    const Case cases[] = {
        { S::LinearHorizontal, { 33, 70 } }, { S::LinearBar, { 33, 70 } }, { S::TwoValueHorizontal, { 33, 70 } },
        { S::ThreeValueHorizontal, { 33, 70 } }, { S::LinearVertical, { 30, 33 } }, { S::LinearBarVertical, { 30, 33 } },
        { S::TwoValueVertical, { 30, 33 } }, { S::Rotary, { 30, 33 } },
    };
    // The arguments are x 10, y 20, width 40, height 100 and slider position 33. Horizontal styles
    // put 33 on the x axis and centre y at 20 + 100 / 2 = 70; the others, Rotary included, centre
    // x at 10 + 40 / 2 = 30 and put 33 on the y axis.
    for (const auto& c : cases)
        EXPECT_EQ (QvCLAF_VerBarSlider::thumbPoint (10, 20, 40, 100, 33.0f, c.style), c.p) << (int) c.style;
}

TEST (VerBarSliderLook, TrackValueAndThumb)
{
    BarSlider s;
    s.slider.setValue (0.5, juce::dontSendNotification);
    auto image = qvtest::snapshot (s.slider);

    // The framework's track runs inset; the thumb sits at the middle: a box 32 x 32 (0.8 W, 0.16 H).
    const int thumbY = (int) s.slider.getPositionOfValue (0.5);
    EXPECT_EQ (image.getPixelAt (20, thumbY).getARGB(), 0xffe0a000u);
    EXPECT_EQ (image.getPixelAt (20 - 16, thumbY).getARGB(), 0xff202020u);   // frame of the box
    EXPECT_EQ (image.getPixelAt (20 - 17, thumbY).getARGB(), 0xff303030u);   // outside it
    // The box reaches 16 pixels up and down from its centre, so an offset of 40 is clear of it and
    // still on the track. Image y grows downwards, so the filled part lies at the larger y.
    EXPECT_EQ (image.getPixelAt (20, thumbY + 40).getARGB(), 0xff00c000u);   // value below the thumb
    EXPECT_EQ (image.getPixelAt (20, thumbY - 40).getARGB(), 0xff000080u);   // track above it

    s.slider.setEnabled (false);
    image = qvtest::snapshot (s.slider);
    // When disabled, the thumb takes a darkened background colour instead of the thumb colour.
    EXPECT_EQ (image.getPixelAt (20, thumbY), juce::Colour (0xff303030).darker (0.2f));
    EXPECT_EQ (image.getPixelAt (20, thumbY + 40).getARGB(), 0xff000080u);   // no value line
}

TEST (VerBarSliderLookWindow, HoverFrameUnderThePointer)
{
    // Has to run before addToDesktop, which creates the X window whose errors would otherwise end
    // the process.
    qvtest::ignoreXErrors();
    BarSlider s;
    juce::Component window;
    window.setSize (100, 260);
    window.addAndMakeVisible (s.slider);
    s.slider.setTopLeftPosition (30, 30);
    window.addToDesktop (0);
    window.setTopLeftPosition (60, 60);
    window.setVisible (true);

    // Taken before the pointer is moved, as the reference without hover.
    const auto plain = qvtest::snapshot (s.slider);
    // Waits until the slider itself reports the pointer over it; a snapshot taken earlier could
    // still show the plain state.
    ASSERT_TRUE (qvtest::hoverOver (s.slider));
    const auto hovered = qvtest::snapshot (s.slider);
    // Brackets of arm 10 % in each corner, stroked 1.5 in 0xffcccccc; nothing there without the pointer.
    EXPECT_EQ (plain.getPixelAt (0, 5).getARGB(), 0xff303030u);
    // Half of 0xcc over 0x30 gives 0x7e, so a value above 0x80 means the stroke covers more than
    // half of this pixel. The exact value depends on antialiasing.
    EXPECT_GT (hovered.getPixelAt (0, 5).getRed(), 0x80);
    EXPECT_EQ (hovered.getPixelAt (0, 100).getARGB(), 0xff303030u);   // no bracket mid-edge

    // Parks the pointer far outside the window, which spans 60 to 160 across and 60 to 320 down,
    // so that it does not hover over a later test's window.
    lookshot::warpPointer ({ 1500, 1000 });
    window.removeFromDesktop();
}

TEST (ComboLook, TextBoundsFontAndArrows)
{
    qvtest::RootLook root;
    SharedRef<QvCLAF_ComboBox> look;
    juce::ComboBox box;
    box.setSize (80, 30);
    juce::Label label;
    look->positionComboBoxText (box, label);

    // The text ends at x = 62, which leaves 18 of the 80 pixels on the right free for the arrows.
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (2, 0, 60, 30));
    EXPECT_EQ (label.getJustificationType(), juce::Justification::centred);
    // Lets JUCE squeeze long text to a tenth of its width before it shortens it.
    EXPECT_FLOAT_EQ (label.getMinimumHorizontalScale(), 0.1f);
    const auto font = look->getComboBoxFont (box);
    EXPECT_EQ (font.getTypefaceName(), "SemiBold");
    EXPECT_NEAR (font.getHeightInPoints(), 18.0f, 0.01f);   // round (0.6 x 30)
    EXPECT_EQ (label.getFont().getTypefaceName(), "SemiBold");

    // The arrows take the middle of the button area: x = 60 + 0.33 x 20 = 66.6, width 0.34 x 20 =
    // 6.8, and y from 10 to 30, half of the height of 40.
    const auto arrows = QvCLAF_ComboBox::arrowsFor ({ 60, 0, 20, 40 });
    EXPECT_TRUE (qvtest::nearRect (arrows.getBounds(), { 66.6f, 10.0f, 6.8f, 20.0f }));

    box.setColour (juce::ComboBox::backgroundColourId, juce::Colours::black);
    box.setColour (juce::ComboBox::textColourId, juce::Colours::white);
    for (bool enabled : { true, false })
    {
        box.setEnabled (enabled);
        juce::Image image (juce::Image::RGB, 80, 40, true);
        juce::Graphics g (image);
        // Passes the same button area as arrowsFor got above, so x = 70 is the centre line of the
        // arrows, and y = 16 and y = 23 fall on either side of the middle at 20.
        look->drawComboBox (g, 80, 40, false, 60, 0, 20, 40, box);
        EXPECT_EQ (image.getPixelAt (5, 5).getARGB(), 0xff000000u);
        const int expected = enabled ? 153 : 77;   // alpha 0.6 and 0.3 of white over black
        EXPECT_NEAR (image.getPixelAt (70, 16).getRed(), expected, 1) << enabled;
        EXPECT_NEAR (image.getPixelAt (70, 23).getRed(), expected, 1) << enabled;
    }
}
