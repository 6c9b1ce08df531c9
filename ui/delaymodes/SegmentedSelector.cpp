/*
 * Keeps a group of toggle buttons and one hidden slider in step. Two roads meet in selectedIndex:
 * a click stores its index there and then writes the slider, while a slider change queues an
 * update that moves the lit segment only when the slider's index differs. That comparison ends the
 * loop, since the update caused by a click finds its own index already stored. Subclasses fill
 * segmentRects in calcLayout, which resized calls before it places the buttons.
 */
#include "SegmentedSelector.h"
#include "ui/controls/ParamBinding.h"
#include <cmath>

namespace
{
    // JUCE applies a radio group only among the children of one parent, so several selectors can
    // share this number without switching off each other's segments.
    constexpr int segmentRadioGroup = 1000;
}

SegmentedSelector::SegmentedSelector (juce::LookAndFeel& look, const juce::StringArray& names,
                                      const juce::String& sliderName, const juce::String& helpText,
                                      ColourScheme scheme)
    : segmentNames (names), segmentColours (scheme (palette.get()))
{
    const auto& colours = segmentColours;
    const int n = names.size();
    for (int i = 0; i < n; ++i)
    {
        auto* segment = segments.add (new juce::TextButton());
        addAndMakeVisible (segment);
        segment->setRadioGroupId (segmentRadioGroup);
        segment->setLookAndFeel (&look);
        segment->setClickingTogglesState (true);
        segment->setTooltip (helpText);
        segment->setOpaque (true);
        segment->setColour (juce::TextButton::buttonOnColourId, colours.on);
        segment->setColour (juce::TextButton::buttonColourId, colours.off);
        segment->setColour (juce::TextButton::textColourOffId, colours.textOff);
        segment->setColour (juce::TextButton::textColourOnId, colours.textOn);
        segment->setButtonText (segmentNames[i]);
        segment->addListener (this);
        segment->setConnectedEdges (i == 0       ? juce::Button::ConnectedOnRight
                                    : i == n - 1 ? juce::Button::ConnectedOnLeft
                                                 : juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    }

    // Never a child: it has no bounds and is never shown.
    hiddenSlider.setName (sliderName);
    hiddenSlider.addListener (this);
    hiddenSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    hiddenSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);

    setOpaque (true);
}

SegmentedSelector::~SegmentedSelector()
{
    cancelPendingUpdate();
    // The attachments refer to hiddenSlider, so they go while it still exists.
    attachments.clear();
}

void SegmentedSelector::attachToParameter (juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    // An ID that names no parameter leaves the slider unbound on 0..1.
    if (auto attachment = attachSlider (state, id, hiddenSlider))
        attachments.add (attachment.release());

    // Read after binding, when the slider already holds the parameter's value. A value that
    // selects no segment falls back to segment 0.
    selectSilently (juce::jmax (0, indexForValue (hiddenSlider.getValue())));
}

int SegmentedSelector::indexForValue (double value) const noexcept
{
    if (! (value > -1.0)) // also NaN
        return -1;
    // The limit is applied as a double before the conversion, so a huge value cannot overflow int.
    // With 3 segments, 2.7 gives 2, 5.0 is cut to 3 and then to 2, and -0.5 gives 0; with no
    // segments the result is -1.
    return juce::jmin ((int) std::trunc (juce::jmin (value, (double) segments.size())), segments.size() - 1);
}

void SegmentedSelector::selectSilently (int index)
{
    selectedIndex = index;
    if (auto* segment = segments[index])
        segment->setToggleState (true, juce::dontSendNotification);
}

void SegmentedSelector::handleAsyncUpdate()
{
    const int index = indexForValue (hiddenSlider.getValue());
    if (index != selectedIndex && index >= 0)
        selectSilently (index);
}

void SegmentedSelector::sliderValueChanged (juce::Slider*)
{
    triggerAsyncUpdate();
}

void SegmentedSelector::buttonClicked (juce::Button* button)
{
    // The radio group's clicks that turn the other segments off are not choices.
    if (! button->getToggleState())
        return;

    // A button whose text is missing from segmentNames gives -1, and its click writes nothing.
    const int index = segmentNames.indexOf (button->getButtonText());
    if (index != selectedIndex && index >= 0)
    {
        selectedIndex = index;
        hiddenSlider.setValue (index, juce::sendNotification);
        selectionWritten (index);
    }
}

void SegmentedSelector::resized()
{
    calcLayout();
    // Reading segmentRects past its end yields an empty rectangle, so a segment without an entry
    // gets empty bounds.
    for (int i = 0; i < segments.size(); ++i)
        segments.getUnchecked (i)->setBounds (segmentRects[i]);
}

void SegmentedSelector::paint (juce::Graphics& g)
{
    // The selector's fill is its segments' off colour.
    g.fillAll (segmentColours.off);
}
