#pragma once

#include "ui/controls/QvTessel_GuiBase.h"
#include "ui/controls/looks/buttons/QvCLAF_RCButton.h"
#include "ui/controls/looks/labels/QvCLAF_RndUnitLabel.h"
#include "ui/controls/looks/sliders/QvCLAF_NumbBoxSlider.h"
#include <juce_audio_processors/juce_audio_processors.h>

/** One randomiser unit: the group's name, a dice button (left click randomises the group, right
    click resets it) and the group's "Range" box. Message thread only. */
class RndUnitPanel : public QvTessel_GuiBase
{
public:
    /** The dice: a press asks the enclosing editor to randomise (left) or clear (right) the group
        named by the button's component name; it never shows a pressed state or sends a click. */
    class QvRndRstButton : public juce::TextButton
    {
    public:
        void mouseDown (const juce::MouseEvent&) override;
    };

    explicit RndUnitPanel (const juce::String& name);
    ~RndUnitPanel() override;

    /** Binds the range box to id (an unknown ID leaves it unbound at 0..1); replaces an earlier binding. */
    void attachToParameter (juce::AudioProcessorValueTreeState& state, const juce::String& id);

    void calcLayout() override;
    void resized() override;
    void paint (juce::Graphics&) override;

    const juce::String& getUnitName() const noexcept      { return unitName; }
    juce::Label& getNameLabel() noexcept                  { return nameLabel; }
    QvRndRstButton& getDiceButton() noexcept              { return diceButton; }
    juce::Slider& getRangeBox() noexcept                  { return rangeBox; }
    bool isRangeBound() const noexcept                    { return rangeAttachment != nullptr; }
    juce::Rectangle<int> getLabelArea() const noexcept    { return labelArea; }
    juce::Rectangle<int> getDiceArea() const noexcept     { return diceArea; }
    juce::Rectangle<int> getRangeArea() const noexcept    { return rangeArea; }

private:
    SharedRef<QvCLAF_RCButton> diceLook;
    SharedRef<QvCLAF_NumbBoxSlider2> rangeLook;
    SharedRef<QvCLAF_RndUnitLabel> labelLook;
    juce::Rectangle<int> labelArea, diceArea, rangeArea;
    juce::Label nameLabel;
    QvRndRstButton diceButton;
    juce::Slider rangeBox;
    juce::String unitName;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> rangeAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RndUnitPanel)
};
