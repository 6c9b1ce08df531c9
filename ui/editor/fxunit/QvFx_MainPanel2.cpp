/*
 * Builds the panel of one FX unit, places its controls in proportion to the panel size and offers
 * the preset menu. The constructor styles the children and ties their callbacks to the panel's
 * methods, then runs the type and power updates once by hand, because the initial states are set
 * silently. A resize first recomputes the stored rectangles and then hands them to the children.
 * The preset commands come from the base class, which reads and changes this panel through its
 * owner pointer. Look-and-feel objects are only borrowed by the children, so the destructor
 * detaches them.
 */
#include "QvFx_MainPanel2.h"
#include "ui/editor/PanelMath.h"

using namespace PanelMath;

namespace
{
    // Selector texts in FxTypeTable row order.
    const char* const typeNames[FxTypeTable::numTypes] = {
        "No Effect", "Stereo Delay", "Interval Delay", "Lo-Fi Delay", "Wide Delay", "Haas",
        "Filter", "HP/LP Filter", "Formant", "Comb",
        "Tremolo", "Flanger", "Phaser", "Auto Pan",
        "Pitch Shift", "Freq Shift",
        "Bit Crush", "Overdrive", "Saturator",
        "Compressor", "Expander", "Transient",
        "Reverb"
    };

    /** A rectangle given by its edges, normalised (never a negative size). */
    juce::Rectangle<int> fromEdges (int left, int top, int right, int bottom)
    {
        return { juce::jmin (left, right), juce::jmin (top, bottom), nonNegative (right - left), nonNegative (bottom - top) };
    }
}

// Takes the overload with modifier keys because onPress has to tell a right-click, or a
// control-click on macOS, from a plain click.
void QvFx_MainPanel2::AuxButton::clicked (const juce::ModifierKeys& mods)
{
    if (onPress != nullptr)
        onPress (mods.isPopupMenu());
}

//==============================================================================
QvFx_MainPanel2::QvFx_MainPanel2()
{
    // The preset handler reads and applies the unit's state through this pointer; while it is
    // null, saving writes nothing.
    owner = this;
    const auto& p = *palette;
    const auto textOff = scaled (p[3], 0.5263158f);

    const auto setUpButton = [&] (juce::Button& button, juce::LookAndFeel& look, const char* text, const char* tooltip)
    {
        addAndMakeVisible (button);
        // The button does not take ownership. A control given a look here also has to be reset in
        // the destructor.
        button.setLookAndFeel (&look);
        button.setButtonText (text);
        button.setTooltip (tooltip);
        button.setColour (juce::TextButton::buttonColourId, p[16]);
        button.setColour (juce::TextButton::buttonOnColourId, scaled (p[3], 0.58823526f));
        button.setColour (juce::TextButton::textColourOnId, p[0]);
        button.setColour (juce::TextButton::textColourOffId, textOff);
    };

    setUpButton (powerButton, powerLook.get(), "", "Power: FX unit on/off");
    powerButton.setClickingTogglesState (true);
    // Sent silently, so onClick does not run; applyPowerState is called at the end of the
    // constructor instead.
    powerButton.setToggleState (true, juce::dontSendNotification);
    powerButton.onClick = [this] { applyPowerState(); };

    setUpButton (dragButton, dragLook.get(), "", "Hold to drag the FX unit");
    setUpButton (presetButton, presetLook.get(), "", "FX-unit presets");
    presetButton.onClick = [this] { showPresetMenu(); };
    setUpButton (spareButton, spareLook.get(), "", "");

    for (int i = 0; i < numUnits; ++i)
    {
        auto& knob = knobUnits[i];
        addAndMakeVisible (knob);
        knob.setKnobColour (p[16]);
        knob.getFxKnob().setColour (juce::Slider::rotarySliderOutlineColourId, p[20]);

        setUpButton (unitButtons[i], unitButtonLook.get(), "----", "Unit Button: switches the option of the knob beside it");
        // The button keeps its own on/off state, which a preset stores as 1.0 or 0.0.
        unitButtons[i].setClickingTogglesState (true);
        unitButtons[i].onClick = [this] { updateTimeFormatters(); };
    }

    addAndMakeVisible (fxTypeSelector);
    fxTypeSelector.setLookAndFeel (&selectorLook.get());
    fxTypeSelector.setTooltip ("FX Type: the effect of this unit");
    fxTypeSelector.setColour (juce::ComboBox::backgroundColourId, p[16]);
    fxTypeSelector.setColour (juce::ComboBox::textColourId, p[3]);
    fxTypeSelector.setColour (juce::ComboBox::outlineColourId, juce::Colours::transparentBlack);
    fxTypeSelector.setColour (juce::ComboBox::arrowColourId, p[3]);
    // A ComboBox reserves ID 0 for "nothing selected", so IDs are the row plus one: "Haas" in row
    // 5 has ID 6. Presets store the item index, here 5, so reordering the rows would change the
    // effect that saved files select.
    for (int t = 0; t < FxTypeTable::numTypes; ++t)
        fxTypeSelector.addItem (typeNames[t], t + 1);
    fxTypeSelector.onChange = [this] { fxTypeChanged(); };

    setUpButton (auxButtons[0], auxLook.get(), "R", "Randomise: click randomises the unit, right-click resets it");
    // A right-click passes false as the second argument, the same call the "E" button makes for
    // either mouse button.
    auxButtons[0].onPress = [this] (bool rightClick) { randomiseUnit (dieRange, ! rightClick); };
    setUpButton (auxButtons[1], auxLook.get(), "E", "Reset: the unit's defaults");
    auxButtons[1].onPress = [this] (bool) { randomiseUnit (dieRange, false); };

    addAndMakeVisible (sliderUnit);
    sliderUnit.getSlider().setTooltip ("Mix: the unit's wet level");

    addAndMakeVisible (buttonColumnLabel);
    buttonColumnLabel.setText ("FX", juce::dontSendNotification);
    buttonColumnLabel.setLookAndFeel (&labelLook.get());
    buttonColumnLabel.setEditable (false, false, false);
    // Lets clicks on the label fall through to the panel.
    buttonColumnLabel.setInterceptsMouseClicks (false, false);
    buttonColumnLabel.setJustificationType (juce::Justification::centred);
    buttonColumnLabel.setColour (juce::Label::textColourId, textOff);
    buttonColumnLabel.setColour (juce::Label::backgroundColourId, p[16]);

    setUpButton (typeStepButtons[0], stepLook.get(), "<", "Previous FX type");
    typeStepButtons[0].onClick = [this] { stepFxType (false); };
    setUpButton (typeStepButtons[1], stepLook.get(), ">", "Next FX type");
    typeStepButtons[1].onClick = [this] { stepFxType (true); };

    holdValue = 0;
    // Needs the items added above. The change is silent, so fxTypeChanged follows as a direct call
    // and runs exactly once.
    fxTypeSelector.setSelectedItemIndex (0, juce::dontSendNotification);
    fxTypeChanged();
    applyPowerState();

    // An opaque component has to cover its whole area itself; paint does so with fillAll.
    setOpaque (true);
}

QvFx_MainPanel2::~QvFx_MainPanel2()
{
    // JUCE requires that a look-and-feel is no longer in use when it is destroyed, so the children
    // let go of theirs before any member is torn down. The casts give the list one common pointer
    // type.
    stopTimer (0);
    for (juce::Component* c : { (juce::Component*) &powerButton, (juce::Component*) &dragButton, (juce::Component*) &presetButton,
                                (juce::Component*) &spareButton, (juce::Component*) &fxTypeSelector, (juce::Component*) &auxButtons[0],
                                (juce::Component*) &auxButtons[1], (juce::Component*) &buttonColumnLabel,
                                (juce::Component*) &typeStepButtons[0], (juce::Component*) &typeStepButtons[1] })
        c->setLookAndFeel (nullptr);
    for (auto& b : unitButtons)
        b.setLookAndFeel (nullptr);
}

//==============================================================================
void QvFx_MainPanel2::calcLayout()
{
    // The steps depend on each other: header squares, knob columns, unit buttons, then the
    // selector row, which moves powerArea, and last the slider and label, which read the final
    // positions.
    const int W = getWidth(), H = getHeight();
    localArea = { 0, 0, W, H };
    localAreaF = localArea.toFloat();

    // The margin follows the width but stays between 1 and 3 pixels: a width of 300 gives 2.1, and
    // 500 would give 3.5 and is held at 3.
    const float m = juce::jlimit (1.0f, 3.0f, 0.007f * (float) W);
    innerArea = { m, m, juce::jmax (0.0f, (float) W - 2.0f * m), juce::jmax (0.0f, (float) H - 2.0f * m) };
    headerArea = innerArea.withHeight (0.19f * innerArea.getHeight());

    const int uy = juce::roundToInt (headerArea.getY());
    const int uw = juce::roundToInt (headerArea.getWidth()), uh = juce::roundToInt (headerArea.getHeight());
    const int iy = juce::roundToInt (innerArea.getY());
    const int iw = juce::roundToInt (innerArea.getWidth()), ih = juce::roundToInt (innerArea.getHeight());

    // Header row: power, previous, selector, next, die.
    titleArea = fromEdges (part (0.19f, uw), uy + 2 * juce::jmax (1, part (0.12f, uh)), part (0.91f, uw), uy + uh);
    // The title's height is the side of the square header controls. One square is cut from each
    // end of the title, and jmin keeps the cut within a narrow title.
    const int s = titleArea.getHeight();
    powerArea = { titleArea.getX(), titleArea.getY(), s, s };
    titleArea.removeFromLeft (juce::jmin (titleArea.getWidth(), s));
    titleArea.removeFromRight (juce::jmin (titleArea.getWidth(), s));

    // Body: the knob row, with the unit buttons in a column to its left.
    bodyArea = fromEdges (part (0.112f, iw), iy + part (0.02f, ih), part (0.915f, iw), part (0.975f, H));
    // The body starts near the top of the inner area, so the header's height plus a small gap is
    // taken off to keep the knobs below the header.
    bodyArea.removeFromTop (juce::jmin (bodyArea.getHeight(), uh + part (0.055f, bodyArea.getHeight())));

    knobAreas.clear();
    const int kw = part (0.19f, bodyArea.getWidth()), g = part (0.11f, kw);
    // Centres four knobs and three gaps. For a body width of 1000, kw is about 190 and g about 21,
    // so the row takes about 823 and starts about 88 pixels in.
    const int knobX = bodyArea.getX() + part (0.5f, bodyArea.getWidth() - 3 * g - 4 * kw);
    for (int i = 0; i < numUnits; ++i)
        knobAreas.add ({ knobX + i * (kw + g), bodyArea.getY(), kw, bodyArea.getHeight() });

    buttonAreas.clear();
    const auto knob0 = entry (knobAreas, 0);
    const int xm = part (0.037f, W);
    // Only x and width matter here, hence the zero top and bottom. The column keeps the same
    // distance xm from the panel's left edge and from the first knob.
    const auto column = fromEdges (xm, 0, knob0.getX() - xm, 0);
    const int kh = knob0.getHeight(), bh = part (0.193f, kh), bg = part (0.05f, kh);
    // Centres four buttons and three gaps on the knob's height. For a height of 1000 they take
    // about 4 * 193 + 3 * 50 = 922, which leaves about 39 above and below.
    const int buttonY = knob0.getY() + part (0.5f, kh - 4 * bh - 3 * bg);
    for (int j = 0; j < numUnits; ++j)
        buttonAreas.add ({ column.getX(), buttonY + j * (bh + bg), column.getWidth(), bh });

    // The die sits right of the title; the step buttons frame the selector.
    const int d = titleArea.getX() - powerArea.getX() - s;
    titleArea.removeFromRight (juce::jmin (titleArea.getWidth(), s + part (0.5f, s) + d));
    auxAreas.clear();
    auxAreas.add ({ titleArea.getRight() + 2 * d, titleArea.getY(), s, s });
    const auto aux = entry (auxAreas, 0);

    stepAreas.clear();
    const int tw = part (0.75f, s);
    // With s = 20, tw is 15 and the left button starts about 36 pixels from the power square's
    // present x. The right one starts about 31 pixels before the die.
    stepAreas.add ({ powerArea.getX() + s + part (0.8f, s), titleArea.getY(), tw, s });
    stepAreas.add ({ aux.getX() - part (2.1f, tw), titleArea.getY(), tw, s });
    const auto step0 = entry (stepAreas, 0), step1 = entry (stepAreas, 1);

    // Moves the power square last, since the left step button was placed from its old x. With s =
    // 20 it ends about 12 pixels before that button.
    powerArea.setX (step0.getX() - part (1.6f, s));

    selectorArea = fromEdges (step0.getRight(), titleArea.getY(), step1.getX(), titleArea.getY() + s);
    // Leaves a margin of about 5 percent of the width between the selector and either step button.
    const int c = part (0.05f, selectorArea.getWidth());
    selectorArea = { selectorArea.getX() + c, selectorArea.getY(), nonNegative (selectorArea.getWidth() - 2 * c), selectorArea.getHeight() };

    const auto knob3 = entry (knobAreas, 3);
    // The gap to the last knob is at least one pixel, even when the knobs are very narrow.
    sliderArea = fromEdges (knob3.getRight() + juce::jmax (1, part (0.15f, knob3.getWidth())), part (0.1f, H),
                            part (0.991f, iw), part (0.99f, ih));

    const auto button0 = entry (buttonAreas, 0);
    labelArea = fromEdges (part (0.05f, W), powerArea.getY(), powerArea.getX() - s, powerArea.getBottom());
    // The width comes from the line above, but the position is replaced: the label is centred over
    // the unit-button column.
    labelArea.setX (button0.getX() + button0.getWidth() / 2 - labelArea.getWidth() / 2);
}

void QvFx_MainPanel2::resized()
{
    // Has to come first, as the bounds below are read from the rectangles it stores.
    calcLayout();
    powerButton.setBounds (powerArea);
    fxTypeSelector.setBounds (selectorArea);
    auxButtons[0].setBounds (entry (auxAreas, 0));
    for (int i = 0; i < knobAreas.getNumRectangles() && i < numUnits; ++i)
        knobUnits[i].setBounds (knobAreas.getRectangle (i));
    for (int j = 0; j < buttonAreas.getNumRectangles() && j < numUnits; ++j)
        unitButtons[j].setBounds (buttonAreas.getRectangle (j));
    sliderUnit.setBounds (sliderArea);
    buttonColumnLabel.setBounds (labelArea);
    for (int k = 0; k < stepAreas.getNumRectangles() && k < 2; ++k)
        typeStepButtons[k].setBounds (stepAreas.getRectangle (k));
}

void QvFx_MainPanel2::paint (juce::Graphics& g)
{
    g.fillAll ((*palette)[16]);
}

//==============================================================================
void QvFx_MainPanel2::mouseDrag (const juce::MouseEvent&)
{
    // A drag counts only while the drag button is held down; other drags over the panel do
    // nothing.
    if (dragButton.getState() != juce::Button::buttonDown)
        return;

    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);
    // Drag events keep arriving during one gesture, so a drag already under way must not be
    // started again. Without a container among the parents there is nothing to start it.
    if (container == nullptr || container->isDragAndDropActive())
        return;

    // The snapshot area is the panel's bounds in its parent, clipped to the panel.
    auto image = createComponentSnapshot (getBounds(), true, 1.0f);
    image.multiplyAllAlphas (0.6f);
    // Drop targets receive the string as the description and this panel as the source. The last
    // argument lets the drag leave for other JUCE windows.
    container->startDragging ("test", this, juce::ScaledImage (image), true);
}

void QvFx_MainPanel2::timerCallback (int)
{
    // Makes timer 0 a one-shot: it stops at its first tick.
    stopTimer (0);
}

//==============================================================================
juce::PopupMenu QvFx_MainPanel2::createPresetMenu()
{
    juce::PopupMenu menu;
    menu.addItem (save, "Save");
    menu.addItem (saveAs, "Save as...");
    menu.addSeparator();
    // Rebuilds presetFiles each time the menu is created, so a preset ID is valid only for the
    // latest menu. Preset IDs start above the four command IDs, so a long list cannot collide with
    // them.
    addPresetItems (menu, presetFolder);
    menu.addSeparator();
    menu.addItem (openPresetFolder, "Open Preset Folder");
    menu.addItem (setPresetFolder, "Set Preset Folder");
    return menu;
}

void QvFx_MainPanel2::showPresetMenu()
{
    auto* top = getTopLevelComponent();
    const int W = getWidth();
    // Sizes follow the panel width: at 300 the items are about 27 pixels wide at least and about
    // 24 high.
    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (&presetButton)
                             .withParentComponent (top)
                             .withMinimumWidth (part (0.09f, W))
                             .withStandardItemHeight (part (0.08f, W))
                             .withMaximumNumColumns (8);

    // The menu answers later, when the panel may already be deleted.
    juce::Component::SafePointer<QvFx_MainPanel2> safeThis (this);
    createPresetMenu().showMenuAsync (options, [safeThis] (int result)
    {
        if (safeThis == nullptr)
            return;
        safeThis->handlePresetMenuResult (result, safeThis.getComponent());
        // Tested again in case handling the result removed the panel. The button returns to normal
        // after a dismissed menu as well, since the callback then runs with 0.
        if (safeThis != nullptr)
            safeThis->presetButton.setState (juce::Button::buttonNormal);
    });
}
