/*
 * Draws rotary sliders with the spare knob looks and checks both the layout a look records while
 * painting and the pixels it leaves. A Knob ties one slider to one look. Its draw sets value and
 * state and takes the picture, and only then do the recorded geometry and the probes that rely on
 * it describe that picture. Most tests need no window. The hover test puts the slider on the
 * desktop under the real pointer, since the frame and the end labels depend on it.
 */
#include "tools/lookshot/LookShotSupport.h"
#include "ui/controls/looks/spare/QvCLAF_TopCaptionKnob.h"
#include "ui/controls/looks/spare/QvCLAF_GreyCapKnob.h"
#include "ui/controls/looks/spare/QvCLAF_VerBarSlider.h"
#include "SpareLookTestSupport.h"
#include "tests/ui/controls/meter/MeterTestSupport.h"

namespace
{
    // Far enough apart that one probed pixel tells bare body, empty track, value arc and text from
    // each other. Background and text are pure greys, so the red channel alone can measure
    // brightness.
    const juce::Colour background (0xff303030), outline (0xff000080), track (0xff00c000), text (0xffe0e0e0);
    constexpr float pi = juce::MathConstants<float>::pi;

    template <typename L>
    struct Knob
    {
        Knob (const juce::String& name, int w, int h)
        {
            slider.setLookAndFeel (&look.get());
            slider.setName (name);
            slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
            slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
            // Angles run clockwise from the top, so value 0 is at 1.2 pi, 0.25 at 1.6 pi, 0.5 at 2
            // pi (straight up) and 1 at 2.8 pi. The probe angles in the tests below are chosen
            // from this scale.
            slider.setRotaryParameters (1.2f * pi, 2.8f * pi, true);
            slider.setRange (0.0, 1.0);
            slider.setColour (juce::Slider::backgroundColourId, background);
            slider.setColour (juce::Slider::rotarySliderOutlineColourId, outline);
            slider.setColour (juce::Slider::trackColourId, track);
            slider.setColour (juce::Slider::textBoxTextColourId, text);
            slider.setSize (w, h);
        }
        // The slider does not own the look, so it lets go of it before the members are destroyed.
        ~Knob() { slider.setLookAndFeel (nullptr); }

        juce::Image draw (double value, bool enabled = true)
        {
            slider.setValue (value, juce::dontSendNotification);
            slider.setEnabled (enabled);
            return qvtest::snapshot (slider);
        }

        /** The pixel on the track circle at the given angle. */
        juce::Colour at (const juce::Image& image, float angle) const
        {
            // Uses the geometry of the latest paint, so the image has to come from this knob's
            // last draw. With a radius of 27 the probe lies 25.65 from the centre.
            const auto& g = look->getLastGeometry();
            const auto p = g.centre.getPointOnCircumference (0.95f * g.radius, angle);
            return image.getPixelAt ((int) p.x, (int) p.y);
        }

        // The order of these members matters: they are destroyed in reverse, the slider first,
        // then its look, and root last.
        qvtest::RootLook root;
        SharedRef<L> look;
        juce::Slider slider;
    };

    struct GeometryCase { int w, h; juce::Rectangle<float> caption, knob; juce::Point<float> centre; float radius; };

    template <typename L>
    void checkGeometry (const GeometryCase& c)
    {
        Knob<L> k ("Delay", c.w, c.h);
        // The picture is not used, but painting is what fills in the geometry read next.
        k.draw (0.3);
        const auto& g = k.look->getLastGeometry();
        EXPECT_EQ (g.captionArea, c.caption) << c.w << "x" << c.h;
        EXPECT_EQ (g.knobArea, c.knob) << c.w << "x" << c.h;
        EXPECT_NEAR (g.centre.x, c.centre.x, 1e-4f);
        EXPECT_NEAR (g.centre.y, c.centre.y, 1e-4f);
        EXPECT_NEAR (g.radius, c.radius, 1e-4f);
        // Value 0.3 over a sweep of 1.6 pi adds 0.48 pi to the start, which gives 1.68 pi.
        EXPECT_NEAR (g.angle, 1.2f * pi + 0.3f * 1.6f * pi, 1e-4f);
    }

    bool isFrame (const juce::Path& p)
    {
        int subPaths = 0;
        for (juce::Path::Iterator it (p); it.next();)
            subPaths += it.elementType == juce::Path::Iterator::startNewSubPath;
        // Four separate strokes that together span the 100 by 100 square exactly. A cleared path
        // has no sub-paths, and a point outside the square would widen the bounds.
        return subPaths == 4 && p.getBounds() == juce::Rectangle<float> (0, 0, 100, 100);
    }
}

TEST (SpareKnobLooks, TopCaptionGeometry)
{
    // The centre is the middle of the knob area and the radius half its height: 54 high from 26
    // gives 53 and 27. At a height of 1 the caption takes everything, and the knob area is empty
    // with radius 0.
    const GeometryCase cases[] = {
        { 60, 80,  { 0, 0, 60, 24 }, { 0, 26, 60, 54 }, { 30, 53 }, 27 },
        { 40, 100, { 0, 0, 40, 30 }, { 0, 33, 40, 67 }, { 20, 66.5f }, 33.5f },
        { 30, 1,   { 0, 0, 30, 1 },  { 0, 1, 30, 0 },   { 15, 1 }, 0 },
    };
    for (const auto& c : cases)
        checkGeometry<QvCLAF_TopCaptionKnob> (c);
}

TEST (SpareKnobLooks, GreyCapGeometry)
{
    // The caption lies below the knob here, and the knob area is 2 pixels in from each side: 60
    // wide leaves 56. The centre is again its middle, 5 + 24.92 = 29.92.
    const GeometryCase cases[] = {
        { 60, 80,  { 0, 61, 60, 17 }, { 2, 5, 56, 49.84f }, { 30, 29.92f }, 24.92f },
        { 100, 50, { 0, 38, 100, 11 }, { 2, 2, 96, 40.94f }, { 50, 22.47f }, 20.47f },
    };
    for (const auto& c : cases)
        checkGeometry<QvCLAF_GreyCapKnob> (c);
}

// The value arc runs from the centre for every name, not only for snapping ones.
TEST (SpareKnobLooks, TopCaptionValueArcFromTheCentre)
{
    struct Case { double value; bool enabled; float probe; juce::Colour expected; };
    // At 0.25 the arc covers 1.6 pi to 2 pi, so 1.8 pi is filled and 2.4 pi is not. At 0.75 it
    // covers 2 pi to 2.4 pi. At 0.5 it has no length, and a disabled knob has no arc at any value.
    const Case cases[] = {
        { 0.25, true,  1.8f * pi, track },   { 0.25, true,  2.4f * pi, outline },
        { 0.75, true,  2.2f * pi, track },   { 0.75, true,  1.6f * pi, outline },
        { 0.5,  true,  1.8f * pi, outline }, { 0.5,  true,  2.2f * pi, outline },
        { 0.25, false, 1.8f * pi, outline },
    };
    for (const char* name : { "Delay", "Mix" })
    {
        Knob<QvCLAF_TopCaptionKnob> k (name, 60, 80);
        for (const auto& c : cases)
        {
            const auto image = k.draw (c.value, c.enabled);
            EXPECT_EQ (k.at (image, c.probe), c.expected) << name << " " << c.value << " " << c.enabled;
        }
    }
}

TEST (SpareKnobLooks, CapOnlyWhenActiveOnTopCaptionAlwaysOnGreyCap)
{
    Knob<QvCLAF_TopCaptionKnob> top ("Delay", 60, 80);
    auto image = top.draw (0.3, true);
    // The knob's centre, where the cap's shading should be about halfway between its two ends:
    // (225 + 142) / 2 is 183, give or take 12. Without a cap the same pixel is the flat 0x28,
    // which is 40.
    EXPECT_NEAR (image.getPixelAt (30, 53).getRed(), (0xe1 + 0x8e) / 2, 12);
    image = top.draw (0.3, false);
    EXPECT_EQ (image.getPixelAt (30, 53).getARGB(), 0xff282828u);

    Knob<QvCLAF_TopCaptionKnob> placeholder ("----", 60, 80);
    image = placeholder.draw (0.3, true);
    // "----" counts as inactive although the slider is enabled.
    EXPECT_EQ (image.getPixelAt (30, 53).getARGB(), 0xff282828u);

    Knob<QvCLAF_GreyCapKnob> grey ("Delay", 60, 80);
    for (bool enabled : { true, false })
    {
        image = grey.draw (0.3, enabled);
        // Halfway between 0x90 and 0x52 is 113, and the same range must hold in both states.
        EXPECT_NEAR (image.getPixelAt (30, 30).getRed(), (0x90 + 0x52) / 2, 12) << enabled;
    }
}

TEST (SpareKnobLooks, GreyCapTracksByName)
{
    struct Case { const char* name; double value; float probe; juce::Colour expected; };
    // At 0.25 the pointer is at 1.6 pi: "Delay" fills from 1.2 pi up to it, while "Mix" fills from
    // it up to 2 pi. For "Type" both probes are places where another name would show track or arc.
    const Case cases[] = {
        { "Delay", 0.25, 1.3f * pi, track },        // other names: from the start
        { "Delay", 0.25, 2.0f * pi, outline },      // one unbroken track
        { "Mix",   0.25, 1.8f * pi, track },        // snapping names: from the centre
        { "Mix",   0.25, 1.3f * pi, outline },
        { "Mix",   0.75, 2.0f * pi, background },   // the gap at the top of a split track
        { "Type",  0.25, 1.3f * pi, background },   // no track, no arc
        { "Type",  0.75, 2.4f * pi, background },
    };
    for (const auto& c : cases)
    {
        Knob<QvCLAF_GreyCapKnob> k (c.name, 60, 80);
        const auto image = k.draw (c.value);
        EXPECT_EQ (k.at (image, c.probe), c.expected) << c.name << " " << c.value;
    }
}

TEST (SpareKnobLooks, TypeMarksAndEndLabels)
{
    const auto marks = text.darker (0.3f);

    // "Type": LP bottom-left, HP bottom-right (a = 4, q = 12).
    Knob<QvCLAF_GreyCapKnob> type ("Type", 60, 80);
    auto image = type.draw (0.5);
    EXPECT_TRUE (qvtest::hasColour (image, { 4, 68, 20, 12 }, marks, 8));
    EXPECT_TRUE (qvtest::hasColour (image, { 36, 68, 20, 12 }, marks, 8));
    image = type.draw (0.5, false);
    // This area spans both earlier ones, so neither mark may remain at full strength.
    EXPECT_FALSE (qvtest::hasColour (image, { 4, 68, 52, 12 }, marks, 8));   // dimmed to 0.35

    // End labels under snapping knobs only: "-" at the left of (4, 68, 52, 11), text at alpha 0.55.
    for (const char* name : { "Mix", "Delay" })
    {
        Knob<QvCLAF_TopCaptionKnob> k (name, 60, 80);
        image = k.draw (0.5);
        int brightest = 0;
        for (int y = 68; y < 79; ++y)
            for (int x = 4; x < 12; ++x)
                brightest = juce::jmax (brightest, (int) image.getPixelAt (x, y).getRed());
        if (juce::String (name) == "Mix")
        {
            EXPECT_GT (brightest, background.getRed() + 40) << name;
            // Full coverage gives 48 + 0.55 * (224 - 48), about 145, which is the ceiling. The
            // thin "-" may be antialiased, so it only has to pass 88.
            EXPECT_LE (brightest, background.overlaidWith (text.withAlpha (0.55f)).getRed() + 1) << name;
        }
        else
        {
            EXPECT_EQ (brightest, background.getRed()) << name;
        }
    }
}

TEST (SpareKnobLooks, HoverFrameAccessorsReturnCopies)
{
    QvCLAF_TopCaptionKnob top;
    QvCLAF_GreyCapKnob grey;
    QvCLAF_VerBarSlider bar;

    for (auto path : { top.getHoverFramePath(), grey.getHoverFramePath(), bar.getHoverFramePath() })
    {
        EXPECT_TRUE (isFrame (path));
        path.clear();
    }
    auto copy = top.getHoverFramePath();
    copy.lineTo (500.0f, 500.0f);
    EXPECT_TRUE (isFrame (top.getHoverFramePath()));
}

namespace
{
    /** Draws the knob in a desktop window with the real pointer over it. */
    template <typename L>
    juce::Image drawHovered (Knob<L>& k)
    {
        qvtest::ignoreXErrors();
        juce::Component window;
        window.setSize (k.slider.getWidth() + 40, k.slider.getHeight() + 40);
        window.addAndMakeVisible (k.slider);
        k.slider.setTopLeftPosition (20, 20);
        window.addToDesktop (0);
        window.setTopLeftPosition (80, 80);
        window.setVisible (true);
        const bool over = qvtest::hoverOver (k.slider);
        auto image = qvtest::snapshot (k.slider);
        // Moved away after the snapshot, so that later pictures are not taken under the pointer.
        lookshot::warpPointer ({ 1500, 1000 });
        window.removeFromDesktop();
        // The slider belongs to k and outlives this window. Taken out, it can be drawn on its own
        // again, as the "Type" check does.
        window.removeChildComponent (&k.slider);
        // Fatal assertions need a function returning void, so a pointer that never arrived is
        // reported as an invalid image, which the callers assert on.
        return over ? image : juce::Image();
    }

    int brightestIn (const juce::Image& image, juce::Rectangle<int> area)
    {
        int best = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                best = juce::jmax (best, (int) image.getPixelAt (x, y).getRed());
        return best;
    }
}

// Under the pointer: the corner brackets round the knob area, and no end labels.
TEST (SpareKnobLooksWindow, HoverFrameReplacesTheEndLabels)
{
    Knob<QvCLAF_TopCaptionKnob> mix ("Mix", 60, 80);
    // drawHovered sets no value, so it is set once here and both pictures share it. At 0.5 there
    // is no value arc to confuse the probes.
    mix.slider.setValue (0.5, juce::dontSendNotification);
    const auto plain = qvtest::snapshot (mix.slider);
    const auto hovered = drawHovered (mix);
    ASSERT_TRUE (hovered.isValid());

    // Knob area (0, 26, 60, 54) fitted square: brackets from (3, 26); stroke 1.1 in 0xffaaaaaa.
    const juce::Rectangle<int> corner (2, 27, 3, 4);
    EXPECT_EQ (brightestIn (plain, corner), background.getRed());
    // A 54 square centred in a width of 60 starts at x 3. The stroke's grey is 170 against a
    // background of 48, but an edge may cover a pixel only partly, so a rise of 30 is enough.
    EXPECT_GT (brightestIn (hovered, corner), background.getRed() + 30);
    EXPECT_GT (brightestIn (plain, { 4, 68, 8, 11 }), background.getRed() + 40);   // "-" without the pointer
    EXPECT_EQ (brightestIn (hovered, { 4, 68, 8, 11 }), background.getRed());      // gone under it

    // "Type" gets no frame.
    Knob<QvCLAF_GreyCapKnob> type ("Type", 60, 80);
    const auto typeHovered = drawHovered (type);
    ASSERT_TRUE (typeHovered.isValid());
    // The second picture is taken after the pointer has left, so equality means that hovering
    // changes nothing.
    EXPECT_TRUE (qvtest::sameImage (typeHovered, qvtest::snapshot (type.slider)));
}
