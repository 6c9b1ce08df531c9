#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include "ui/controls/QvTessel_GuiBase.h"

/** A row (or column) of toggle segments, exactly one of them on, for one stepped parameter. The selector
    never talks to the parameter: a hidden slider bound to it carries the value both ways.
    - A parameter change moves the hidden slider; the selector turns the matching segment on in an
      asynchronous update, so a burst of changes gives one update that reads the latest value.
    - A click on a segment writes its index (found by its text in segmentNames) into the hidden slider.
    The base of the delay-mode, time-range, PM mode and time-multiplier selectors. Message thread only. */
class SegmentedSelector : public QvTessel_GuiBase
{
public:
    struct SegmentColours { juce::Colour on, off, textOff, textOn; };
    /** The segments' four colours, taken from the shared palette. */
    using ColourScheme = SegmentColours (*) (const GuiPalette&);

    ~SegmentedSelector() override;

    /** Binds the hidden slider to the parameter and turns its segment on, without any notification.
        May be called more than once (the DUAL panel's range selectors share one parameter). */
    void attachToParameter (juce::AudioProcessorValueTreeState& state, const juce::String& id);

    int getSelectedIndex() const noexcept          { return selectedIndex; }
    int getNumSegments() const noexcept            { return segments.size(); }
    juce::TextButton& getSegment (int i) const     { return *segments.getUnchecked (i); }
    const juce::StringArray& getSegmentNames() const noexcept { return segmentNames; }
    juce::Slider& getHiddenSlider() noexcept       { return hiddenSlider; }
    /** The hidden slider's value, for owners that follow the choice through a juce::Value. */
    juce::Value& getHiddenSliderValue()            { return hiddenSlider.getValueObject(); }
    const juce::Array<juce::Rectangle<int>>& getSegmentRects() const noexcept { return segmentRects; }

    void paint (juce::Graphics&) override;
    void resized() override;

    void handleAsyncUpdate() override;
    void sliderValueChanged (juce::Slider*) override;
    void buttonClicked (juce::Button*) override;

protected:
    /** Builds the segments in a row (first connected on its right, last on its left) with the look,
        the help text and the colours, and the hidden slider with its name. */
    SegmentedSelector (juce::LookAndFeel& look, const juce::StringArray& names, const juce::String& sliderName,
                       const juce::String& helpText, ColourScheme colours);

    /** Called after a click has written a new index into the hidden slider. */
    virtual void selectionWritten (int /*index*/) {}

    /** The segment index a hidden-slider value selects: truncated toward zero, at most the last
        segment; -1 for a value that selects none. */
    int indexForValue (double value) const noexcept;

    void selectSilently (int index);

    juce::OwnedArray<juce::TextButton> segments;
    int selectedIndex = 0;
    juce::Slider hiddenSlider;
    juce::StringArray segmentNames;
    juce::Array<juce::Rectangle<int>> segmentRects;
    juce::Rectangle<int> area;
    SegmentColours segmentColours;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::SliderAttachment> attachments;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SegmentedSelector)
};
