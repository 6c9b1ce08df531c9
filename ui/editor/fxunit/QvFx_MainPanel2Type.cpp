/*
 * Dresses the unit for the selected type and writes values into its controls from three sources:
 * the type's defaults, the die and a preset tree. fxTypeChanged loads the defaults unless the hold
 * value reads 1, then takes captions, popups and formatters from the table row.
 * updateTimeFormatters has to follow, because it replaces formatters the table has just supplied.
 * A preset depends on order too: it selects its type first, so that its own values are written
 * last and win.
 */
#include "QvFx_MainPanel2.h"
#include "plugin/params/QvParamBase.h"
#include <cmath>

// The FX unit's type, values and presets.

namespace
{
    const juce::String inactiveButton ("----");

    void setPopup (juce::Slider& knob, bool on)
    {
        knob.setPopupDisplayEnabled (on, on, nullptr, 2000);
    }

    void useFormatter (juce::Slider& knob, const FxFormatter& formatter)
    {
        knob.textFromValueFunction = [formatter] (double v) { return formatter ((float) v); };
    }

    void setSlot (FxModKnob& slot, double depth, double source)
    {
        slot.setDepth ((float) depth);
        slot.setSource (source);
    }
}

int QvFx_MainPanel2::currentTypeRow() const
{
    // The index is -1 while nothing is selected; that and an index past the table both become row
    // 0, so callers can index the table with the result directly.
    const int t = fxTypeSelector.getSelectedItemIndex();
    return juce::isPositiveAndBelow (t, FxTypeTable::numTypes) ? t : 0;
}

juce::Colour QvFx_MainPanel2::categoryColour (int t) const
{
    // Delays, filters, modulation, pitch, distortion, dynamics, reverb.
    struct Group { int last; int entry; };
    // Sorted by last, because the first group whose last type is not below t wins: t = 7 passes 5,
    // stops at 9 and takes entry 49. A t above 22 matches no group and falls through to the grey.
    static constexpr Group groups[] = { { 5, 48 }, { 9, 49 }, { 13, 50 }, { 15, 51 }, { 18, 52 }, { 21, 53 }, { 22, 54 } };

    if (t >= 1)
        for (const auto& group : groups)
            if (t <= group.last)
                return (*palette)[group.entry];
    return juce::Colour (0xff707070);
}

void QvFx_MainPanel2::fxTypeChanged()
{
    // The raw index picks the colour and the checked row reads the table, so no selection (-1)
    // gives grey with the texts of row 0.
    const int t = fxTypeSelector.getSelectedItemIndex();
    const int row = currentTypeRow();
    if (holdValue.toString().getIntValue() != 1)
        applyTypeDefaults (row);

    const auto& types = *fxTypes;
    const auto colour = categoryColour (t);

    for (int i = 0; i < numUnits; ++i)
    {
        auto& unit = knobUnits[i];
        auto& knob = unit.getFxKnob();
        const bool popup = types.popupFlags[(size_t) row][(size_t) i] != 0;
        setPopup (knob, popup);
        if (popup)
            useFormatter (knob, types.formatters[(size_t) row][(size_t) i]);

        for (int s = 0; s < 2; ++s)
            unit.getModKnob (s).useAltModColours();

        knob.setName (types.knobCaptions[(size_t) row][(size_t) i]);
        unit.repaint();

        auto& button = unitButtons[i];
        button.setColour (juce::TextButton::buttonOnColourId, colour);
        const auto& caption = types.buttonCaptions[(size_t) row][(size_t) i];
        if (button.getButtonText() != caption)
            button.setButtonText (caption);
    }

    // Must come after the loop, which would otherwise put the table's formatters back over the
    // note and millisecond texts.
    updateTimeFormatters();

    // A first knob captioned "Type" gets no popup, whatever its flag said in the loop.
    if (types.knobCaptions[(size_t) row][0] == "Type")
        setPopup (knobUnits[0].getFxKnob(), false);

    sliderUnit.setSliderColour (colour);
    repaint();
}

void QvFx_MainPanel2::applyTypeDefaults (int t)
{
    if (! juce::isPositiveAndBelow (t, FxTypeTable::numTypes))
        return;

    // A row holds the knob values first and the slider's value at index numKnobs.
    const auto& defaults = fxTypes->defaults[(size_t) t];
    for (int i = 0; i < numUnits; ++i)
    {
        auto& unit = knobUnits[i];
        unit.getFxKnob().setValue (defaults[(size_t) i], juce::sendNotification);
        for (int s = 0; s < 2; ++s)
        {
            unit.getModKnob (s).getDepthSlider().setValue (0.0, juce::sendNotification);
            unit.getModKnob (s).getSourceSlider().setValue (0.0, juce::sendNotification);
        }
        unitButtons[i].setToggleState (false, juce::sendNotification);
    }

    sliderUnit.getSlider().setValue (defaults[(size_t) FxTypeTable::numKnobs], juce::sendNotification);
    for (int s = 0; s < 2; ++s)
    {
        sliderUnit.getModKnob (s).getDepthSlider().setValue (0.0, juce::sendNotification);
        sliderUnit.getModKnob (s).getSourceSlider().setValue (0.0, juce::sendNotification);
    }
}

void QvFx_MainPanel2::updateTimeFormatters()
{
    // The delays' time knobs show note names while their Sync button is on, milliseconds otherwise.
    const int t = fxTypeSelector.getSelectedItemIndex();
    // The number of leading knobs that show a time; knob i follows button i. With type 2, button 0
    // on and button 1 off, knob 0 shows notes and knob 1 milliseconds. Other types give 0 and keep
    // their formatters.
    const int timeKnobs = (t == 1 || t == 3 || t == 4) ? 1 : (t == 2 ? 2 : 0);

    for (int i = 0; i < timeKnobs; ++i)
        useFormatter (knobUnits[i].getFxKnob(),
                      unitButtons[i].getToggleState() ? fxTypes->noteFormatter : fxTypes->delayTimeFormatter);
}

void QvFx_MainPanel2::applyPowerState()
{
    const bool on = powerButton.getToggleState();
    for (int i = 0; i < numUnits; ++i)
    {
        knobUnits[i].setEnabled (on);
        unitButtons[i].setEnabled (on);
    }
    sliderUnit.setEnabled (on);
}

void QvFx_MainPanel2::stepFxType (bool forward)
{
    int i = fxTypeSelector.getSelectedItemIndex() + (forward ? 1 : -1);
    // Stepping back from 0 gives -1 + 23 = 22; stepping on from 22 gives 23 % 23 = 0.
    if (i < 0)
        i += FxTypeTable::numTypes;
    if (i >= FxTypeTable::numTypes)
        i %= FxTypeTable::numTypes;
    fxTypeSelector.setSelectedId (fxTypeSelector.getItemId (i), juce::sendNotificationAsync);
}

void QvFx_MainPanel2::randomiseUnit (float range, bool randomise)
{
    const int row = currentTypeRow();

    if (randomise)
    {
        for (int i = 0; i < numUnits; ++i)
        {
            // Values and toggles draw from separate generators, so the toggles do not shift the
            // sequence of values. Unlike the reset below, this branch leaves targets 1 and 2 and
            // the level slider alone.
            if (randomiseKnobs)
                knobUnits[i].setTargetValue (QvParamBase::randomAround (valueRandom, (float) knobUnits[i].getFxKnob().getValue(),
                                                                        range, 0.0f, 1.0f), 0);
            if (fxTypes->buttonCaptions[(size_t) row][(size_t) i] != inactiveButton)
                unitButtons[i].setToggleState (unitRandom.nextBool(), juce::sendNotification);
        }
        return;
    }

    const auto& defaults = fxTypes->defaults[(size_t) row];
    for (int i = 0; i < numUnits; ++i)
    {
        knobUnits[i].setTargetValue (defaults[(size_t) i], 0);
        unitButtons[i].setToggleState (false, juce::sendNotification);
        knobUnits[i].setTargetValue (0.0f, 1);
        knobUnits[i].setTargetValue (0.0f, 2);
    }
    sliderUnit.setTargetValue (defaults[(size_t) FxTypeTable::numKnobs], 0);
    sliderUnit.setTargetValue (0.0f, 1);
    sliderUnit.setTargetValue (0.0f, 2);
}

// A tree without fxindex selects the first item, because the empty text reads as 0. If the type is
// already selected no change is sent, but the writes that follow still replace every knob, slot,
// button and slider value.
void QvFx_MainPanel2::applyFxUnitPreset (juce::ValueTree tree)
{
    if (! tree.isValid())
        return;

    // A missing attribute, or one that reads as no finite number, takes its default.
    const auto number = [&tree] (const juce::String& name, double missing)
    {
        if (! tree.hasProperty (name))
            return missing;
        const auto& value = tree[name];
        const double v = value.isString() ? value.toString().getDoubleValue() : (double) value;
        return std::isfinite (v) ? v : missing;
    };

    // The type first, and at once: its change loads the type's defaults, which must not land on top of
    // the preset's values.
    fxTypeSelector.setSelectedId (fxTypeSelector.getItemId (tree["fxindex"].toString().getIntValue()),
                                  juce::sendNotificationSync);

    for (int i = 0; i < numUnits; ++i)
    {
        // Names count from 1: unit 0 reads knobUnit1_mainknob, knobUnit1_modknob1_dep and button1.
        // A missing depth becomes 0.5, any other missing value 0.
        const juce::String unit ("knobUnit" + juce::String (i + 1) + "_");
        auto& knob = knobUnits[i];
        knob.getFxKnob().setValue (number (unit + "mainknob", 0.0), juce::sendNotificationAsync);
        setSlot (knob.getModKnob (0), number (unit + "modknob1_dep", 0.5), number (unit + "modknob1_src", 0.0));
        setSlot (knob.getModKnob (1), number (unit + "modknob2_dep", 0.5), number (unit + "modknob2_src", 0.0));
        unitButtons[i].setToggleState (number ("button" + juce::String (i + 1), 0.0) > 0.5, juce::sendNotification);
    }

    // The arguments run from the second slot to the first, source before depth, with the slider's
    // value last; all are doubles, so the compiler would not notice a swap.
    sliderUnit.setUnitState (number ("sliderUnit_modknob2_src", 0.0), number ("sliderUnit_modknob2_dep", 0.5),
                             number ("sliderUnit_modknob1_src", 0.0), number ("sliderUnit_modknob1_dep", 0.5),
                             number ("sliderUnit_slider", 0.0));
}
