/*
 * Binds a slider and a button to a real processor's parameters and checks that a change passes
 * from slider to parameter and from parameter to button, then that an unknown id gives no binding.
 */
#include "support/ProcessorFixture.h"
#include "ui/controls/ParamBinding.h"

TEST (ParamBinding, KnownIdsBindBothWays)
{
    QvtesselAudioProcessor processor;
    auto& state = processor.getValueTreeState();

    juce::Slider source;
    auto sliderBinding = attachSlider (state, "amp_pan_modsrc1", source);
    ASSERT_NE (sliderBinding, nullptr);
    EXPECT_EQ (source.getMaximum(), 8.0); // the parameter's range and step reach the slider
    EXPECT_EQ (source.getInterval(), 1.0);
    // The synchronous notification runs the slider's listeners before setValue returns, so the
    // parameter can be read on the next line.
    source.setValue (3.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (state.getParameter ("amp_pan_modsrc1")->convertFrom0to1 (
                         state.getParameter ("amp_pan_modsrc1")->getValue()), 3.0f);

    juce::ToggleButton sync;
    auto buttonBinding = attachButton (state, "simpl_timel_sync", sync);
    ASSERT_NE (buttonBinding, nullptr);
    state.getParameter ("simpl_timel_sync")->setValueNotifyingHost (1.0f);
    EXPECT_TRUE (sync.getToggleState());
}

TEST (ParamBinding, UnknownIdsLeaveTheControlUnbound)
{
    QvtesselAudioProcessor processor;
    auto& state = processor.getValueTreeState();

    juce::Slider slider;
    slider.setRange (-5.0, 5.0, 0.5);
    slider.setValue (2.0);
    EXPECT_EQ (attachSlider (state, "no_such_param", slider), nullptr);
    // The failed call still replaces the range and step set above.
    EXPECT_EQ (slider.getRange(), juce::Range<double> (0.0, 1.0));
    EXPECT_EQ (slider.getInterval(), 0.0);
    // With the earlier step of 0.5 this value would have snapped to 0.5, so reading back 0.37
    // shows the step is gone.
    slider.setValue (0.37); // free to move: nothing holds it
    EXPECT_DOUBLE_EQ (slider.getValue(), 0.37);

    juce::ToggleButton button;
    button.setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (attachButton (state, "no_such_param", button), nullptr);
    EXPECT_TRUE (button.getToggleState());
}
