/*
 * Runs one modulation slot: a depth knob the user sees, and a source slider that holds the chosen
 * source as a number from 0 to 8. The menu, a drop, setSource and the attached parameter all
 * change that slider. Its change callback then brings the depth knob's label and colours, and the
 * ring of the enclosing knob, into line with the source.
 */
#include "FxModKnob.h"
#include "QvModulatableKnob.h"
#include "ui/controls/ParamBinding.h"

namespace
{
    constexpr int paletteNoSource = 42;     // fully transparent
    constexpr int paletteMacro = 44;
    constexpr int paletteUnits = 33;        // 33..36; the alternative set 37..40
    constexpr int paletteAltUnits = 37;
}

//==============================================================================
void FxModKnob::PopupSlider::mouseDown (const juce::MouseEvent& e)
{
    // Remembered for the whole gesture, because drag and release must go the same way as the
    // press. A right press never reaches the Slider, so neither may the events that follow it.
    rightButtonGesture = e.mods.isRightButtonDown();
    if (! rightButtonGesture)
    {
        juce::Slider::mouseDown (e);
        return;
    }

    // The menu belongs to the enclosing slot, and a disabled slot ignores the right click.
    auto* slot = findParentComponentOfClass<FxModKnob>();
    if (slot != nullptr && slot->isEnabled())
        slot->showSourceMenu();
}

void FxModKnob::PopupSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (! rightButtonGesture)
        juce::Slider::mouseDrag (e);
}

void FxModKnob::PopupSlider::mouseUp (const juce::MouseEvent& e)
{
    if (! rightButtonGesture)
        juce::Slider::mouseUp (e);
    // Cleared only after the test above, so the release of a right click is still kept from the
    // Slider.
    rightButtonGesture = false;
}

double FxModKnob::PopupSlider::snapValue (double attemptedValue, DragMode)
{
    if (attemptedValue > (double) 0.495f && attemptedValue < (double) 0.505f)
        return 0.5;
    return attemptedValue;
}

//==============================================================================
FxModKnob::FxModKnob()
{
    // Must be filled before updateSourceDisplay, which reads the unit colours.
    for (int i = 0; i < 4; ++i)
        unitColours[i] = (*palette)[paletteUnits + i];

    setupDepthKnob();
    depthSlider.setTextValueSuffix ("");

    // The sources' span; the attachment adds the parameter's whole-number step.
    sourceSlider.setRange (0.0, 8.0, 0.0);
    sourceSlider.onValueChange = [this] { updateSourceDisplay(); };

    // An opaque component promises to cover its whole area. paint does so with a single fill, so
    // the background colour must not be translucent.
    setOpaque (true);
    // No value has changed since the callback was set, so the first display is set by hand.
    updateSourceDisplay();
}

FxModKnob::~FxModKnob()
{
    // The attachments refer to the sliders and go first. The look is then taken off before the
    // knob and its look are destroyed.
    depthAttachment.reset();
    sourceAttachment.reset();
    depthSlider.setLookAndFeel (nullptr);
}

void FxModKnob::setupDepthKnob()
{
    addAndMakeVisible (depthSlider);
    depthSlider.setName ("Mod");
    depthSlider.setTooltip ("Mod Depth  :  mod depth of this param, right click/drag&drop to assign mod source");
    depthSlider.setLookAndFeel (&depthLook.get());
    depthSlider.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    depthSlider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    depthSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    depthSlider.setRotaryParameters (juce::MathConstants<float>::pi * 1.05f, juce::MathConstants<float>::pi * 2.95f, true);
    depthSlider.setRange (-1.0, 1.0, 0.0);
    depthSlider.setColour (juce::Slider::backgroundColourId, (*palette)[2]);
    depthSlider.setColour (juce::Slider::rotarySliderOutlineColourId, (*palette)[19].brighter (0.15f));
    depthSlider.setColour (juce::Slider::trackColourId, juce::Colour (0xff87ceeb));
    depthSlider.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xff999999));
    depthSlider.setColour (juce::Slider::textBoxBackgroundColourId, juce::Colour (0xff303030));
}

void FxModKnob::attachSourceAndDepth (juce::AudioProcessorValueTreeState& state, juce::String sourceId, juce::String depthId)
{
    // The old attachment is removed before the new one is built, so the slider is never tied to
    // two parameters at once.
    depthAttachment.reset();
    depthAttachment = attachSlider (state, depthId, depthSlider);
    sourceAttachment.reset();
    sourceAttachment = attachSlider (state, sourceId, sourceSlider);
    // If the new parameter has the value the slider already held, no change callback runs, so the
    // display is refreshed here.
    updateSourceDisplay();
}

void FxModKnob::updateSourceDisplay()
{
    // Cut to a whole number: 0 is no source, 1 to 4 are the units and 5 to 8 the macros.
    const int index = (int) sourceSlider.getValue();
    depthSlider.setTextValueSuffix (sourceLabels[index]);
    depthSlider.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);

    juce::Colour track (0x00000000);
    if (index == 0)
    {
        // Ring and text take the transparent entry, the text box takes the background's colour and
        // the cursor turns normal, so the slot looks empty.
        track = (*palette)[paletteNoSource];
        depthSlider.setColour (juce::Slider::trackColourId, track);
        depthSlider.setColour (juce::Slider::textBoxTextColourId, track);
        depthSlider.setColour (juce::Slider::textBoxBackgroundColourId, backgroundColour);
        depthSlider.setMouseCursor (juce::MouseCursor::NormalCursor);
    }
    else if (index >= 1 && index <= 4)
    {
        // Source 3, for example, takes unitColours[2].
        track = unitColours[index - 1];
        depthSlider.setColour (juce::Slider::trackColourId, track);
        depthSlider.setColour (juce::Slider::textBoxTextColourId, track.brighter (0.35f));
        depthSlider.setColour (juce::Slider::textBoxBackgroundColourId, boxColour);
    }
    else if (index >= 5 && index <= 8)
    {
        // The four macros share one colour; only the label tells them apart.
        track = (*palette)[paletteMacro];
        depthSlider.setColour (juce::Slider::trackColourId, track);
        depthSlider.setColour (juce::Slider::textBoxTextColourId, track);
        depthSlider.setColour (juce::Slider::textBoxBackgroundColourId, boxColour);
    }

    // There is no parent yet while the constructor runs, and the ring is then left alone.
    if (auto* knob = findParentComponentOfClass<QvModulatableKnob>())
        knob->setModRingColour (slotIndex, track);

    depthSlider.repaint();
}

void FxModKnob::setBackgroundColour (juce::Colour c)
{
    // Kept as well as passed on, because paint fills with it and the end of a drag restores it.
    backgroundColour = c;
    depthSlider.setColour (juce::Slider::backgroundColourId, c);
    depthSlider.repaint();
    repaint();
}

void FxModKnob::useAltModColours()
{
    altColours = true;
    for (int i = 0; i < 4; ++i)
        unitColours[i] = (*palette)[paletteAltUnits + i];
    // Shows the new set at once, whereas setAltUnitColours only stores it for the next display
    // update.
    updateSourceDisplay();
}

void FxModKnob::setAltUnitColours()
{
    for (int i = 0; i < 4; ++i)
        unitColours[i] = (*palette)[paletteAltUnits + i];
}

//==============================================================================
juce::PopupMenu FxModKnob::createSourceMenu()
{
    juce::PopupMenu menu;
    // JUCE reports 0 for a dismissed menu, so each item ID is the source plus one: Clear is 1, Mod
    // Unit 4 is 5 and Macro 1 is 6.
    menu.addItem (1, "Clear");
    for (int i = 1; i <= 4; ++i)
        menu.addItem (1 + i, "Mod Unit " + juce::String (i));
    for (int i = 1; i <= 4; ++i)
        menu.addItem (5 + i, "Macro " + juce::String (i));
    return menu;
}

juce::PopupMenu::Options FxModKnob::createSourceMenuOptions()
{
    // Sizes follow the slot's width: at 40 pixels the menu is at least 120 wide with items 40
    // high. The parent component makes the menu open inside the top-level component instead of in
    // its own window.
    return juce::PopupMenu::Options()
        .withTargetComponent (&depthSlider)
        .withParentComponent (getTopLevelComponent())
        .withMinimumWidth ((int) (3.0 * getWidth()))
        .withMaximumNumColumns (8)
        .withStandardItemHeight (getWidth());
}

std::function<void (int)> FxModKnob::createSourceMenuCallback()
{
    // The answer comes later, when the slot may be gone. The SafePointer is then null and the
    // result is dropped, as is 0 for no choice.
    return [slot = juce::Component::SafePointer<FxModKnob> (this)] (int result)
    {
        if (result != 0 && slot != nullptr)
            slot->applySourceMenuResult (result);
    };
}

void FxModKnob::showSourceMenu()
{
    createSourceMenu().showMenuAsync (createSourceMenuOptions(), createSourceMenuCallback());
}

void FxModKnob::applySourceMenuResult (int result)
{
    if (result == 1)
        depthSlider.setValue (0.0, juce::sendNotificationSync);   // clearing a source also clears its depth
    // Undoes the offset of the item IDs: result 6, Macro 1, becomes source 5.
    sourceSlider.setValue (result - 1, juce::sendNotificationSync);
}

//==============================================================================
void FxModKnob::setSource (double v)
{
    sourceSlider.setValue (v, juce::sendNotificationSync);
    // Also covers a value equal to the current one, for which the slider sends no change.
    updateSourceDisplay();
}

bool FxModKnob::hasSource() const    { return sourceSlider.getValue() > 0.0; }
double FxModKnob::getDepth() const   { return depthSlider.getValue(); }
void FxModKnob::setDepth (float v)   { depthSlider.setValue (v, juce::sendNotificationSync); }

void FxModKnob::clearSlot()
{
    // Both changes are sent synchronously, so the sliders' listeners have run when this returns.
    depthSlider.setValue (0.0, juce::sendNotificationSync);
    sourceSlider.setValue (0.0, juce::sendNotificationSync);
}

void FxModKnob::setOutlineColour (juce::Colour c)
{
    // This and setDepthOutlineColour write the same slider colour, so the later call decides what
    // is drawn.
    outlineColour = c;
    depthSlider.setColour (juce::Slider::rotarySliderOutlineColourId, c);
}

void FxModKnob::setDepthOutlineColour (juce::Colour c)
{
    depthOutlineColour = c;
    depthSlider.setColour (juce::Slider::rotarySliderOutlineColourId, c);
}

void FxModKnob::setDepthTextColour (juce::Colour c)
{
    // Holds until the next updateSourceDisplay, which sets the text colour from the source again.
    depthSlider.setColour (juce::Slider::textBoxTextColourId, c);
}

//==============================================================================
juce::Colour FxModKnob::dragHighlight (int nameIndex) const
{
    // Names 0 to 3 are units and later ones macros. The standard unit colours are used even when
    // the slot shows the alternative set.
    return (nameIndex < 4 ? (*palette)[paletteUnits + nameIndex] : (*palette)[paletteMacro]).brighter (0.3f);
}

bool FxModKnob::isInterestedInDragSource (const SourceDetails& details)
{
    return isEnabled() && dragSourceNames.contains (details.description.toString());
}

void FxModKnob::itemDragEnter (const SourceDetails& details)
{
    const int i = dragSourceNames.indexOf (details.description.toString());
    // Only the slider's colour changes; backgroundColour keeps the normal one for itemDragExit and
    // itemDropped to restore.
    if (i >= 0)
        depthSlider.setColour (juce::Slider::backgroundColourId, dragHighlight (i));
}

void FxModKnob::itemDragExit (const SourceDetails& details)
{
    if (dragSourceNames.contains (details.description.toString()))
        depthSlider.setColour (juce::Slider::backgroundColourId, backgroundColour);
}

void FxModKnob::itemDropped (const SourceDetails& details)
{
    const int i = dragSourceNames.indexOf (details.description.toString());
    if (i < 0)
        return;
    // The position in the name list plus one is the source: index 5 gives source 6, the second
    // macro. The depth stays as it is.
    sourceSlider.setValue (i + 1, juce::sendNotificationSync);
    updateSourceDisplay();
    // A drop ends the drag without a call to itemDragExit, so the highlight is removed here.
    depthSlider.setColour (juce::Slider::backgroundColourId, backgroundColour);
}

//==============================================================================
void FxModKnob::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
}

void FxModKnob::calcLayout()
{
    localArea = getLocalBounds();
    localAreaF = localArea.toFloat();
}

void FxModKnob::resized()
{
    // Sets localArea, which the next line needs.
    calcLayout();
    depthSlider.setBounds (localArea);
}
