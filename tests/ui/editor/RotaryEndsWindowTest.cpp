// Knobs pushed past their ends by the real X pointer and wheel in a desktop window (the test runs under
// Xvfb), at two window scales: each stays at the end it was pushed to.
#include "EditorTestSupport.h"
#include "order/XTestPointer.h"
#include "tools/lookshot/LookShotSupport.h"

struct RotaryEndsWindow : qvtest::EditorFixture {};

namespace
{
    /** Counts the gestures and wheel events that reach a component, so the test waits for them. */
    struct EventCounter : juce::MouseListener
    {
        int releases = 0, wheels = 0;
        void mouseUp (const juce::MouseEvent&) override { ++releases; }
        void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override { ++wheels; }
    };

    double position (juce::Slider& s) { return s.valueToProportionOfLength (s.getValue()); }
    void setPosition (juce::Slider& s, double p) { s.setValue (s.proportionOfLengthToValue (p), juce::sendNotificationSync); }
}

TEST_F (RotaryEndsWindow, DragsAndWheelNotchesPastBothEndsStopThere)
{
    qvtest::XTestPointer pointer;
    ASSERT_TRUE (pointer.isAvailable());
    const juce::Rectangle<int> screen (0, 0, 1920, 1080);

    for (const float scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        open (scale);
        qvtest::ignoreXErrors();
        editor->addToDesktop (0);
        editor->setTopLeftPosition (0, 0);
        editor->setVisible (true);
        editor->toFront (true);
        ASSERT_TRUE (qvtest::pumpUntil ([] { return juce::Process::isForegroundProcess(); }));

        auto& simple = mainPanel().getDelaySection().getSimplePanel();
        using P = QvTessel_SimpleDelayPanel;
        const std::pair<const char*, juce::Slider*> controls[] = {
            { "FB", &simple.getKnob (P::fbKnob).getFxKnob() },
            { "HP", &simple.getKnob (P::hpKnob).getFxKnob() },
            { "LP", &simple.getKnob (P::lpKnob).getFxKnob() },
            { "Out", &mainPanel().getMasterSection().getKnob (2).getFxKnob() },
            { "Range", &mainPanel().getMasterSection().getRndPanel().getUnit (0).getRangeBox() },
        };

        for (auto [name, slider] : controls)
        {
            SCOPED_TRACE (name);
            auto& s = *slider;
            EventCounter counter;
            s.addMouseListener (&counter, false);
            const auto centre = s.getScreenBounds().getCentre();
            ASSERT_TRUE (lookshot::movePointerTo (centre, &s, 10000));

            // 200 px of drag (0.8 of the range) from 0.3 inside each end, up-right or down-left.
            for (const int end : { 1, 0 })
            {
                setPosition (s, end == 1 ? 0.7 : 0.3);
                const juce::Point<int> step (end == 1 ? 10 : -10, end == 1 ? -10 : 10);
                pointer.moveTo (centre);
                pointer.press (true);
                auto at = centre;
                for (int i = 0; i < 10; ++i)
                {
                    at = screen.getConstrainedPoint (at + step);
                    pointer.moveTo (at);
                    qvtest::pumpMessages (5);
                }
                pointer.press (false);
                const int releases = counter.releases + 1;
                ASSERT_TRUE (qvtest::pumpUntil ([&] { return counter.releases >= releases; }, 20000));
                EXPECT_EQ (position (s), (double) end) << "drag towards " << end;
            }

            // Two notches (about 0.03 of the range each) from 0.01 inside each end; each notch is seen
            // before the next is sent, so the two never share a time stamp.
            pointer.moveTo (centre);
            for (const int end : { 1, 0 })
            {
                setPosition (s, end == 1 ? 0.99 : 0.01);
                for (int i = 0; i < 2; ++i)
                {
                    const int wheels = counter.wheels + 1;
                    juce::Thread::sleep (2);
                    pointer.wheel (end == 1);
                    ASSERT_TRUE (qvtest::pumpUntil ([&] { return counter.wheels >= wheels; }, 20000));
                }
                EXPECT_EQ (position (s), (double) end) << "wheel towards " << end;
            }
            s.removeMouseListener (&counter);
        }
        editor->removeFromDesktop();
    }
    lookshot::warpPointer ({ 1900, 1060 });
}
