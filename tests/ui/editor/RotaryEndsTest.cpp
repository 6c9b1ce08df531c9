// Every rotary control stops at both ends: a drag, a velocity drag (Ctrl held) or wheel steps past an
// end leave it at that end instead of wrapping round to the other.
#include "EditorTestSupport.h"
#include "ui/controls/knobs/QvModulatableNumbBox.h"
#include "ui/delaymodes/PmDelaySubPanel.h"

using namespace qvtest;

namespace
{
    void collectRotaries (juce::Component& c, juce::Array<juce::Slider*>& out)
    {
        if (auto* s = dynamic_cast<juce::Slider*> (&c); s != nullptr && s->isRotary() && s->isEnabled())
            out.add (s);
        for (auto* child : c.getChildren())
            collectRotaries (*child, out);
    }

    double position (juce::Slider& s) { return s.valueToProportionOfLength (s.getValue()); }

    void setPosition (juce::Slider& s, double p) { s.setValue (s.proportionOfLengthToValue (p), juce::sendNotificationSync); }

    /** One gesture of steps x dy pixels (up for negative dy), each step a separate drag event. */
    void dragSteps (juce::Slider& s, int steps, float dy, juce::ModifierKeys mods)
    {
        const juce::Point<float> from (5.0f, 5.0f);
        s.mouseDown (mouseAt (s, from, mods, from));
        auto p = from;
        for (int i = 0; i < steps; ++i)
        {
            p = p.translated (0.0f, dy);
            s.mouseDrag (mouseAt (s, p, mods, from));
        }
        s.mouseUp (mouseAt (s, p, mods, from));
    }

    /** Wheel steps of 0.3 (0.045 of the range each), each with its own event time. */
    void wheelSteps (juce::Slider& s, int steps, float direction)
    {
        static juce::int64 clock = 0;
        for (int i = 0; i < steps; ++i)
        {
            juce::MouseWheelDetails wheel {};
            wheel.deltaY = 0.3f * direction;
            const auto time = juce::Time (++clock);
            s.mouseWheelMove (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 5.0f, 5.0f }, {},
                                                1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &s, &s, time, { 5.0f, 5.0f }, time, 1, false),
                              wheel);
        }
    }

    /** Pushes s past each end by drag, velocity drag and wheel, from a quarter of the range inside. */
    void expectStopsAtBothEnds (juce::Slider& s)
    {
        SCOPED_TRACE (s.getName().toStdString() + " " + s.getComponentID().toStdString());
        const auto ctrl = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
        for (const int end : { 1, 0 })
        {
            const float up = end == 1 ? -1.0f : 1.0f;
            const double start = end == 1 ? 0.75 : 0.25;

            setPosition (s, start);
            dragSteps (s, 15, 10.0f * up, juce::ModifierKeys::leftButtonModifier);   // 150 px: 0.6 of the range
            EXPECT_EQ (position (s), (double) end) << "drag";

            setPosition (s, start);
            dragSteps (s, 40, 20.0f * up, ctrl);
            EXPECT_EQ (position (s), (double) end) << "velocity drag";

            setPosition (s, start);
            wheelSteps (s, 10, -up);
            EXPECT_EQ (position (s), (double) end) << "wheel";
        }
    }
}

TEST_F (EditorFixture, EveryRotaryControlOfTheEditorStopsAtBothEnds)
{
    open();
    juce::Array<juce::Slider*> rotaries;
    collectRotaries (*editor, rotaries);
    // Main knobs, their slots' depth knobs, the randomiser's Range boxes, the delay mix.
    ASSERT_GE (rotaries.size(), 20);
    for (auto* s : rotaries)
        expectStopsAtBothEnds (*s);
}

TEST (RotaryEnds, NumberBoxAndPmPanStopAtBothEnds)
{
    QvtesselAudioProcessor processor;
    QvModulatableNumbBox box ("Grain Len");
    box.attachToParameter (processor.getValueTreeState(), "amp_vol");
    PmDelayPanPanel pan;
    for (auto* s : { &box.getBox(), &pan.getSlider() })
        expectStopsAtBothEnds (*s);
}
