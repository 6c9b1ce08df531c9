// Knobs pushed past their ends by the real X pointer and wheel in a desktop window (the test runs under
// Xvfb), at two window scales: each stays at the end it was pushed to.
#include "EditorTestSupport.h"
#include "tools/common/XTestPointer.h"
#include "tools/lookshot/LookShotSupport.h"
#include <optional>

struct RotaryEndsWindow : qvtest::EditorFixture {};

namespace
{
    /** Records the pointer events that reach a component, so the test waits for them: where the last
        drag was seen, the releases, and the wheel notches with the time stamp of the last one. */
    struct EventCounter : juce::MouseListener
    {
        std::optional<juce::Point<int>> lastDrag;
        int releases = 0, wheels = 0;
        juce::Time lastWheelTime;
        void mouseDrag (const juce::MouseEvent& e) override
        {
            lastDrag = e.eventComponent->localPointToGlobal (e.position).roundToInt();
        }
        void mouseUp (const juce::MouseEvent&) override { ++releases; }
        void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails&) override
        {
            ++wheels;
            lastWheelTime = e.eventTime;
        }
    };

    double position (juce::Slider& s) { return s.valueToProportionOfLength (s.getValue()); }
    void setPosition (juce::Slider& s, double p) { s.setValue (s.proportionOfLengthToValue (p), juce::sendNotificationSync); }
}

TEST_F (RotaryEndsWindow, DragsAndWheelNotchesPastBothEndsStopThere)
{
    xtest::XTestPointer pointer;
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
            ASSERT_TRUE (lookshot::movePointerTo (centre, &s));

            // 200 px of drag (0.8 of the range) from 0.3 inside each end, up-right or down-left.
            for (const int end : { 1, 0 })
            {
                setPosition (s, end == 1 ? 0.7 : 0.3);
                const juce::Point<int> step (end == 1 ? 10 : -10, end == 1 ? -10 : 10);
                pointer.moveTo (centre);
                pointer.press (true);
                counter.lastDrag.reset();
                auto at = centre;
                for (int i = 0; i < 10; ++i)
                {
                    // Each move is seen by the knob before the next is sent.
                    at = screen.getConstrainedPoint (at + step);
                    pointer.moveTo (at);
                    ASSERT_TRUE (qvtest::pumpUntil ([&] { return counter.lastDrag == at; })) << i;
                }
                pointer.press (false);
                const int releases = counter.releases + 1;
                ASSERT_TRUE (qvtest::pumpUntil ([&] { return counter.releases >= releases; }));
                EXPECT_EQ (position (s), (double) end) << "drag towards " << end;
            }

            // Two notches (about 0.03 of the range each) from 0.01 inside each end. The slider ignores a
            // notch with the time stamp of the one before, so a notch counts once it is seen with a new
            // stamp; one sent within the same millisecond is sent again.
            pointer.moveTo (centre);
            for (const int end : { 1, 0 })
            {
                setPosition (s, end == 1 ? 0.99 : 0.01);
                for (int i = 0; i < 2; ++i)
                {
                    const auto before = counter.lastWheelTime;
                    ASSERT_TRUE (qvtest::pumpUntil ([&]
                    {
                        const int wheels = counter.wheels + 1;
                        pointer.wheel (end == 1);
                        return qvtest::pumpUntil ([&] { return counter.wheels >= wheels; })
                                 && counter.lastWheelTime != before;
                    })) << i;
                }
                EXPECT_EQ (position (s), (double) end) << "wheel towards " << end;
            }
            s.removeMouseListener (&counter);
        }
        editor->removeFromDesktop();
    }
    lookshot::warpPointer ({ 1900, 1060 });
}
