/*
 * Carries the setup, parameter binding, shared layout and background painting that the mode panels
 * have in common. Two tables drive it: row i describes knob or toggle i, and a null field skips
 * that step for the control. Any watched value that changes only asks the time display for a
 * refresh, and the display reads the controls back later. A layout pass begins with beginLayout(),
 * and placeSharedChildren() and paint() use the rectangles held in layout.
 */
#include "ModePanelBase.h"
#include "ui/controls/ParamBinding.h"

// The control arrays are sized once from the tables and never grow, so references to a knob or
// toggle stay valid for the panel's life.
ModePanelBase::ModePanelBase (ModePanelTable knobTable, ModePanelTable toggleTable, PaintStyle style)
    : knobRows (knobTable), toggleRows (toggleTable),
      knobs (std::make_unique<QvModulatableKnob[]> ((size_t) knobTable.size())),
      toggles (std::make_unique<juce::TextButton[]> ((size_t) toggleTable.size())),
      paintStyle (style)
{
}

ModePanelBase::~ModePanelBase()
{
    // The attachments refer to the toggles, so they go first, while the buttons still exist; after
    // that each control drops its borrowed look.
    buttonAttachments.clear();
    clearButton.setLookAndFeel (nullptr);
    for (auto& label : sectionLabels)
        label.setLookAndFeel (nullptr);
    for (int i = 0; i < getNumToggles(); ++i)
        toggles[(size_t) i].setLookAndFeel (nullptr);
    iconLabel.setLookAndFeel (nullptr);
}

void ModePanelBase::refreshTimeDisplay()
{
    // Requests made before the message loop runs merge into one update, so moving several knobs
    // together refreshes the display once.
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
    return (float) getKnob (i).getFxKnob().getValue();
}

bool ModePanelBase::isToggleOn (int i) const
{
    return getToggle (i).getToggleState();
}

void ModePanelBase::setupKnob (int i, juce::Colour knobColour, juce::Colour modColour)
{
    ModePanelParts::setupKnob (*this, getKnob (i), palette.get(), knobRows[i].name, knobColour, modColour);
}

void ModePanelBase::setupKnobs (int firstFeedbackKnob, int firstBrightText)
{
    const auto& p = palette.get();
    for (int i = 0; i < getNumKnobs(); ++i)
    {
        // With firstFeedbackKnob = 5, knobs 0 to 4 take the plain fill and palette entry 24, and
        // knobs from 5 on the darker fill and entry 25. That darker fill is the shade paint()
        // gives the frames, so change both together.
        const bool feedbackKnob = i >= firstFeedbackKnob;
        setupKnob (i, feedbackKnob ? p[3].darker (0.095f) : p[3], p[feedbackKnob ? 25 : 24]);
        // The text brightness has its own threshold, independent of the feedback split. Set after
        // setupKnob, this colour stands whatever the helper chose.
        getKnob (i).getFxKnob().setColour (juce::Slider::textBoxTextColourId, p[1].withAlpha (i < firstBrightText ? 0.7f : 0.8f));
    }
}

void ModePanelBase::setupToggles (const ModePanelLooks& looks, int invToggle)
{
    const auto& p = palette.get();
    for (int i = 0; i < getNumToggles(); ++i)
        if (toggleRows[i].name != nullptr)
            ModePanelParts::setupToggle (*this, getToggle (i), looks.svgButtonLook.get(), p, toggleRows[i].name);
    // Comes after the loop so that this toggle's special setup is applied last. invToggle must be
    // a valid toggle index.
    ModePanelParts::setupInvToggle (getToggle (invToggle), looks.fbInvButtonLook.get(), p);
}

void ModePanelBase::setupCaptionsAndClearButton (const ModePanelLooks& looks)
{
    const auto& p = palette.get();
    ModePanelParts::setupIconLabel (*this, iconLabel, looks.iconLabelLook.get(), p, "Tape");
    ModePanelParts::setupSectionLabel (*this, sectionLabels[0], looks.sectionLabelLook.get(), p, "DELAY TIME");
    ModePanelParts::setupSectionLabel (*this, sectionLabels[1], looks.sectionLabelLook.get(), p, "FEEDBACK");
    ModePanelParts::setupClearButton (*this, clearButton, looks.clearButtonLook.get(), p);
}

void ModePanelBase::bindControls (juce::AudioProcessorValueTreeState& state)
{
    for (int i = 0; i < getNumKnobs(); ++i)
        if (knobRows[i].id != nullptr)
            getKnob (i).attachToParameter (state, knobRows[i].id);
    for (int i = 0; i < getNumToggles(); ++i)
        if (toggleRows[i].id != nullptr)
            bindButton (state, toggleRows[i].id, getToggle (i));
}

void ModePanelBase::bindButton (juce::AudioProcessorValueTreeState& state, const char* id, juce::Button& button)
{
    // Nothing is stored when no attachment comes back. Otherwise the array takes ownership; it
    // only grows here, so binding a button twice leaves both attachments active.
    if (auto attachment = attachButton (state, id, button))
        buttonAttachments.add (attachment.release());
}

void ModePanelBase::setHelpTexts (const char* clearHelp)
{
    for (int i = 0; i < getNumKnobs(); ++i)
        if (knobRows[i].help != nullptr)
            getKnob (i).getFxKnob().setTooltip (knobRows[i].help);
    for (int i = 0; i < getNumToggles(); ++i)
        if (toggleRows[i].help != nullptr)
            getToggle (i).setTooltip (toggleRows[i].help);
    clearButton.setTooltip (clearHelp);
}

ModePanelGeometry::Split ModePanelBase::beginLayout()
{
    localArea = getLocalBounds();
    localAreaF = localArea.toFloat();
    // The returned split is for the caller to continue the layout with; the remaining rectangles
    // must be in place before placeSharedChildren() reads them.
    return layout.begin (getWidth(), getHeight());
}

void ModePanelBase::placeSharedChildren()
{
    getTimeDisplayComponent().setBounds (layout.timeDisplay);
    // Knob i takes rectangle i, so the layout has to add them in table order. Knobs beyond the end
    // of the list keep their previous bounds.
    for (int i = 0; i < juce::jmin (getNumKnobs(), layout.knobRects.getNumRectangles()); ++i)
        getKnob (i).setBounds (layout.knobRects.getRectangle (i));
    for (int i = 0; i < juce::jmin (2, layout.labelRects.getNumRectangles()); ++i)
        sectionLabels[i].setBounds (layout.labelRects.getRectangle (i));
    clearButton.setBounds (layout.clearButton);
}

void ModePanelBase::paint (juce::Graphics& g)
{
    const auto fill = palette.get()[3];
    g.fillAll (fill);
    g.setColour (fill.darker (0.15f));
    g.strokePath (layout.separator, juce::PathStrokeType (paintStyle.separatorWidth));
    if (paintStyle.outlinedToggles)
    {
        g.setColour (fill.darker (0.3f));
        for (auto r : layout.toggleRects)
            g.drawRoundedRectangle (r.toFloat(), 4.0f, 1.0f);
    }
    // Filled last, so a frame covers any part of the separator or toggle outlines it overlaps.
    g.setColour (fill.darker (0.095f));
    for (auto r : layout.frameRects)
        g.fillRoundedRectangle (r.toFloat(), 4.0f);
}
