#pragma once

#include "ui/controls/QvTessel_GuiBase.h"
#include "ui/controls/looks/buttons/QvCLAF_PresetButton.h"
#include "ui/controls/looks/labels/QvCLAF_LogoLabel.h"

/** The strip along the top of the main panel: version, Menu, the preset name, previous and next preset,
    Save, Save As, Undo, Redo and the two logos. Its buttons forward to the enclosing editor; Save first
    asks in a call-out box whether to overwrite. Shows the processor's preset name once bound to it.
    Message thread only. */
class QvTessel_MenuPanel : public QvTessel_GuiBase
{
public:
    /** The ten button slots, left to right; the second is left empty. */
    enum Slot { versionSlot, emptySlot, menuSlot, presetSlot, prevSlot, nextSlot, saveSlot, saveAsSlot,
                undoSlot, redoSlot, numSlots };

    QvTessel_MenuPanel();
    ~QvTessel_MenuPanel() override;

    /** Follows the given preset-name value from now on and shows its current text. */
    void bindPresetName (juce::Value& presetName);
    /** A non-empty preset name becomes the preset button's text; an empty one changes nothing. */
    void valueChanged (juce::Value&) override;

    void calcLayout() override;
    void resized() override;
    void paint (juce::Graphics&) override;

    /** Opens the overwrite question in a call-out box below and right of Save (needs a parent). */
    void showOverwriteWindow();
    /** 0 saves into the current preset, 1 saves as a new one; other choices do nothing. */
    void handleOverwriteChoice (int choice);

    /** The button in a slot, or nullptr for the empty slot. */
    juce::TextButton* getButton (Slot slot) noexcept;
    const juce::RectangleList<int>& getSlotRects() const noexcept  { return slotRects; }
    juce::Rectangle<int> getProductLogoArea() const noexcept       { return productLogoArea; }
    juce::Rectangle<int> getMakerLogoArea() const noexcept         { return makerLogoArea; }
    const juce::Path& getBottomLine() const noexcept               { return bottomLine; }
    juce::Label& getProductLogo() noexcept                         { return productLogoLabel; }
    juce::Label& getMakerLogo() noexcept                           { return makerLogoLabel; }
    /** The overwrite box while it is open (or closing), else nullptr. */
    juce::CallOutBox* getOverwriteBox() const noexcept             { return overwriteBox.getComponent(); }
    QvCLAF_PresetButton& getButtonLook() const noexcept            { return presetButtonLook.get(); }

private:
    void setupButton (juce::TextButton& button, const juce::String& text, const juce::String& id,
                      const juce::String& tooltip, std::function<void()> onClick);
    void setupLogo (juce::Label& label, const juce::String& text);
    /** Runs the action on the enclosing editor; nothing without one. */
    template <typename Action> void withEditor (Action&& action);

    SharedRef<QvCLAF_PresetButton> presetButtonLook;
    SharedRef<QvCLAF_LogoLabel> logoLabelLook;
    juce::RectangleList<int> slotRects;
    juce::Rectangle<int> productLogoArea, makerLogoArea;
    juce::Path bottomLine;
    juce::Value presetNameValue;

    juce::TextButton versionButton, menuButton, presetButton, prevButton, nextButton, saveButton, saveAsButton,
                     undoButton, redoButton;
    juce::Label productLogoLabel, makerLogoLabel;
    juce::Component::SafePointer<juce::CallOutBox> overwriteBox;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvTessel_MenuPanel)
};
