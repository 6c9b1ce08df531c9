#pragma once

#include "QvFxUnitMenuHandler2.h"
#include "plugin/fxtypes/FxTypeTable.h"
#include "ui/controls/knobs/QvModulatableKnob.h"
#include "ui/controls/knobs/MixLevSlider2.h"
#include "ui/controls/looks/buttons/QvCLAF_PowerButton2.h"
#include "ui/controls/looks/labels/QvCLAF_PanelLabel.h"
#include "ui/controls/looks/spare/QvCLAF_ChevronButton.h"
#include "ui/controls/looks/spare/QvCLAF_ComboBox.h"
#include "ui/controls/looks/spare/QvCLAF_DieEraserButton.h"
#include "ui/controls/looks/spare/QvCLAF_ExpandButton.h"
#include "ui/controls/looks/spare/QvCLAF_MenuIconButton.h"
#include "ui/controls/looks/spare/QvCLAF_SwitchButton.h"
#include "ui/controls/looks/spare/QvCLAF_UpDownButton.h"

/** The panel of one FX unit: a type selector with previous/next buttons, a power button, four
    modulatable knobs each with a unit button, a level slider with its own modulation slots, a label over
    the button column, a die button that randomises the unit and a preset menu for FX-unit presets.
    Types, captions, defaults and value texts come from the shared FxTypeTable (row 0: no effect).
    Only a harness constructs it. Message thread only. */
class QvFx_MainPanel2 : public QvTessel_GuiBase,
                        public juce::DragAndDropContainer,
                        public QvFxUnitMenuHandler2
{
public:
    /** A text button that tells left from right clicks (the die: left randomises, right resets). */
    class AuxButton : public juce::TextButton
    {
    public:
        /** Called for every click, with true for a right (pop-up menu) click. */
        std::function<void (bool rightClick)> onPress;

        void clicked (const juce::ModifierKeys&) override;
    };

    static constexpr int numUnits = FxTypeTable::numKnobs;
    /** The range the die button randomises the knobs with. */
    static constexpr float dieRange = 0.3f;

    QvFx_MainPanel2();
    ~QvFx_MainPanel2() override;

    void calcLayout() override;
    void resized() override;
    void paint (juce::Graphics&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void timerCallback (int timerID) override;

    /** Reaction to a new selection of the type selector. */
    void fxTypeChanged();
    /** Knobs, depths, sources and buttons to the defaults of type t; the slider likewise. */
    void applyTypeDefaults (int typeIndex);
    /** Note or millisecond texts for the time knobs of the delay-like types, after their unit buttons. */
    void updateTimeFormatters();
    /** Knob units, unit buttons and slider follow the power button. */
    void applyPowerState();
    /** The next (true) or previous (false) type, wrapping over all 23. */
    void stepFxType (bool forward);
    /** Randomises the unit around its values (true) or resets it to the type's defaults (false). */
    void randomiseUnit (float range, bool randomise);
    /** Applies an FX-unit preset tree; an invalid tree changes nothing. */
    void applyFxUnitPreset (juce::ValueTree tree);
    /** Opens the preset menu at the preset button; its answer goes to handlePresetMenuResult. */
    void showPresetMenu();
    juce::PopupMenu createPresetMenu();

    /** The category colour of a type: palette entries 48..54 by group, 0xff707070 for type 0 and others. */
    juce::Colour categoryColour (int typeIndex) const;
    /** The selector's type index when it names a table row, else 0 (the empty unit). */
    int currentTypeRow() const;

    // Controls, for the preset handler, owners and tests.
    QvModulatableKnob& getKnobUnit (int i) noexcept               { return knobUnits[i]; }
    juce::TextButton& getUnitButton (int i) noexcept              { return unitButtons[i]; }
    MixLevSlider2& getSliderUnit() noexcept                       { return sliderUnit; }
    juce::ComboBox& getTypeSelector() noexcept                    { return fxTypeSelector; }
    juce::TextButton& getPowerButton() noexcept                   { return powerButton; }
    juce::TextButton& getDragButton() noexcept                    { return dragButton; }
    juce::TextButton& getPresetButton() noexcept                  { return presetButton; }
    juce::TextButton& getSpareButton() noexcept                   { return spareButton; }
    AuxButton& getAuxButton (int i) noexcept                      { return auxButtons[i]; }
    juce::TextButton& getTypeStepButton (int i) noexcept          { return typeStepButtons[i]; }
    juce::Label& getButtonColumnLabel() noexcept                  { return buttonColumnLabel; }
    juce::Value& getHoldValue() noexcept                          { return holdValue; }
    juce::Random& getUnitRandom() noexcept                        { return unitRandom; }
    juce::Random& getValueRandom() noexcept                       { return valueRandom; }
    const FxTypeTable& getFxTypes() const noexcept                { return *fxTypes; }
    bool randomiseKnobs = true;

    // Layout results.
    juce::Rectangle<float> getInnerArea() const noexcept          { return innerArea; }
    juce::Rectangle<float> getHeaderArea() const noexcept         { return headerArea; }
    juce::Rectangle<int> getTitleArea() const noexcept            { return titleArea; }
    juce::Rectangle<int> getPowerArea() const noexcept            { return powerArea; }
    juce::Rectangle<int> getBodyArea() const noexcept             { return bodyArea; }
    juce::Rectangle<int> getSliderArea() const noexcept           { return sliderArea; }
    juce::Rectangle<int> getLabelArea() const noexcept            { return labelArea; }
    juce::Rectangle<int> getSelectorArea() const noexcept         { return selectorArea; }
    const juce::RectangleList<int>& getKnobAreas() const noexcept { return knobAreas; }
    const juce::RectangleList<int>& getButtonAreas() const noexcept { return buttonAreas; }
    const juce::RectangleList<int>& getAuxAreas() const noexcept  { return auxAreas; }
    const juce::RectangleList<int>& getStepAreas() const noexcept { return stepAreas; }

private:
    SharedRef<QvCLAF_PowerButton2> powerLook;
    SharedRef<QvCLAF_UpDownButton> dragLook;
    SharedRef<QvCLAF_MenuIconButton> presetLook;
    SharedRef<QvCLAF_SwitchButton> unitButtonLook;
    SharedRef<QvCLAF_ComboBox> selectorLook;
    SharedRef<QvCLAF_DieEraserButton> auxLook;
    SharedRef<QvCLAF_ChevronButton> stepLook;
    SharedRef<QvCLAF_PanelLabel> labelLook;
    SharedRef<QvCLAF_ExpandButton> spareLook;

    juce::Rectangle<float> innerArea, headerArea;
    juce::Rectangle<int> titleArea, powerArea, bodyArea, sliderArea, labelArea, selectorArea;
    juce::RectangleList<int> knobAreas, buttonAreas, auxAreas, stepAreas;

    juce::TextButton powerButton, dragButton, presetButton, spareButton;
    QvModulatableKnob knobUnits[numUnits];
    juce::TextButton unitButtons[numUnits];
    juce::ComboBox fxTypeSelector;
    AuxButton auxButtons[2];
    MixLevSlider2 sliderUnit;
    juce::Label buttonColumnLabel;
    juce::TextButton typeStepButtons[2];
    juce::OwnedArray<juce::AudioProcessorValueTreeState::SliderAttachment> attachments;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> typeAttachment;
    FxTypeTableRef fxTypes;
    juce::Random unitRandom;
    juce::Random valueRandom;
    juce::Value holdValue;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvFx_MainPanel2)
};
