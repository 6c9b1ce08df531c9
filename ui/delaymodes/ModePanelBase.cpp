#include "ModePanelBase.h"
#include "ui/controls/ParamBinding.h"

ModePanelBase::ModePanelBase (int numKnobs, int numToggles, PaintStyle style)
    : knobs (std::make_unique<QvModulatableKnob[]> ((size_t) numKnobs)),
      toggles (std::make_unique<juce::TextButton[]> ((size_t) numToggles)),
      knobCount (numKnobs), toggleCount (numToggles), paintStyle (style)
{
}

ModePanelBase::~ModePanelBase()
{
    buttonAttachments.clear();
    clearButton.setLookAndFeel (nullptr);
    for (auto& label : sectionLabels)
        label.setLookAndFeel (nullptr);
    for (int i = 0; i < toggleCount; ++i)
        toggles[(size_t) i].setLookAndFeel (nullptr);
    iconLabel.setLookAndFeel (nullptr);
}

void ModePanelBase::refreshTimeDisplay()
{
    getTimeDisplayComponent().triggerAsyncUpdate();
}

void ModePanelBase::sliderValueChanged (juce::Slider*)
{
    refreshTimeDisplay();
}

void ModePanelBase::valueChanged (juce::Value&)
{
    refreshTimeDisplay();
}

float ModePanelBase::knobValue (int i) const
{
    return (float) knobs[(size_t) i].getFxKnob().getValue();
}

void ModePanelBase::setupKnobs (const ModePanelControl* knobTable, int firstFeedbackKnob, int firstBrightText)
{
    const auto& p = palette.get();
    for (int i = 0; i < knobCount; ++i)
    {
        const bool feedbackKnob = i >= firstFeedbackKnob;
        auto& knob = knobs[(size_t) i];
        ModePanelParts::setupKnob (*this, knob, p, knobTable[i].name, feedbackKnob ? p[3].darker (0.095f) : p[3],
                                   p[feedbackKnob ? 25 : 24]);
        knob.getFxKnob().setColour (juce::Slider::textBoxTextColourId, p[1].withAlpha (i < firstBrightText ? 0.7f : 0.8f));
    }
}

void ModePanelBase::setupCaptionsAndClearButton (const ModePanelLooks& looks)
{
    const auto& p = palette.get();
    ModePanelParts::setupIconLabel (*this, iconLabel, looks.iconLabelLook.get(), p, "Tape");
    ModePanelParts::setupSectionLabel (*this, sectionLabels[0], looks.sectionLabelLook.get(), p, "DELAY TIME");
    ModePanelParts::setupSectionLabel (*this, sectionLabels[1], looks.sectionLabelLook.get(), p, "FEEDBACK");
    ModePanelParts::setupClearButton (*this, clearButton, looks.clearButtonLook.get(), p);
}

void ModePanelBase::bindControls (juce::AudioProcessorValueTreeState& state, const ModePanelControl* knobTable,
                                  const ModePanelControl* toggleTable)
{
    for (int i = 0; i < knobCount; ++i)
        if (knobTable[i].id != nullptr)
            knobs[(size_t) i].attachToParameter (state, knobTable[i].id);
    if (toggleTable != nullptr)
        for (int i = 0; i < toggleCount; ++i)
            if (toggleTable[i].id != nullptr)
                bindButton (state, toggleTable[i].id, toggles[(size_t) i]);
}

void ModePanelBase::bindButton (juce::AudioProcessorValueTreeState& state, const char* id, juce::Button& button)
{
    if (auto attachment = attachButton (state, id, button))
        buttonAttachments.add (attachment.release());
}

void ModePanelBase::setHelpTexts (const ModePanelControl* knobTable, const ModePanelControl* toggleTable,
                                  const char* clearHelp)
{
    for (int i = 0; i < knobCount; ++i)
        if (knobTable[i].help != nullptr)
            knobs[(size_t) i].getFxKnob().setTooltip (knobTable[i].help);
    if (toggleTable != nullptr)
        for (int i = 0; i < toggleCount; ++i)
            toggles[(size_t) i].setTooltip (toggleTable[i].help);
    clearButton.setTooltip (clearHelp);
}

ModePanelGeometry::Split ModePanelBase::beginLayout()
{
    const int w = getWidth(), h = getHeight();
    localArea = { 0, 0, w, h };
    localAreaF = localArea.toFloat();
    knobRects.clear();
    toggleRects.clear();
    labelRects.clear();
    frameRects.clear();
    separator.clear();

    const auto parts = ModePanelGeometry::split (w);
    ModePanelGeometry::addSeparator (separator, parts, h);
    return parts;
}

juce::Rectangle<int> ModePanelBase::addDelayCaption (ModePanelGeometry::Split parts, float insetShare)
{
    const auto caption = ModePanelGeometry::delayCaption (parts, getHeight(), ModePanelParts::truncMul (parts.leftWidth, insetShare));
    labelRects.add (caption);
    return caption;
}

void ModePanelBase::addFeedbackSide (const ModePanelGeometry::FeedbackSide& side, int frameMargin)
{
    labelRects.add (side.caption);
    for (auto r : { side.fb, side.xfb, side.hp, side.lp })
        knobRects.add (r);
    for (auto r : ModePanelGeometry::frames (side, frameMargin))
        frameRects.add (r);
    clearButtonRect = side.clearButton;
    invRect = side.inv;
}

void ModePanelBase::placeSharedChildren()
{
    getTimeDisplayComponent().setBounds (timeDisplayRect);
    for (int i = 0; i < juce::jmin (knobCount, knobRects.getNumRectangles()); ++i)
        knobs[(size_t) i].setBounds (knobRects.getRectangle (i));
    for (int i = 0; i < juce::jmin (2, labelRects.getNumRectangles()); ++i)
        sectionLabels[i].setBounds (labelRects.getRectangle (i));
    clearButton.setBounds (clearButtonRect);
}

void ModePanelBase::paint (juce::Graphics& g)
{
    const auto fill = palette.get()[3];
    g.fillAll (fill);
    g.setColour (fill.darker (0.15f));
    g.strokePath (separator, juce::PathStrokeType (paintStyle.separatorWidth));
    if (paintStyle.outlinedToggles)
    {
        g.setColour (fill.darker (0.3f));
        for (auto r : toggleRects)
            g.drawRoundedRectangle (r.toFloat(), 4.0f, 1.0f);
    }
    g.setColour (fill.darker (0.095f));
    for (auto r : frameRects)
        g.fillRoundedRectangle (r.toFloat(), 4.0f);
}
