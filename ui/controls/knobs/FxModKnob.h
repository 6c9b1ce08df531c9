#pragma once

#include "ui/controls/QvTessel_GuiBase.h"
#include "ui/controls/looks/knobs/QvCLAF_ModKnobs.h"
#include <juce_audio_processors/juce_audio_processors.h>

/** One modulation slot of a target parameter: a small depth knob (depth -1..1) and a hidden source
    selector (0 none, 1-4 modulation units, 5-8 macros). A right click on the depth knob opens the
    source menu; a dragged "Mod1".."macro4" dropped on the slot selects that source. The depth knob
    shows the source by colours and by a one-character suffix. Message thread only. */
class FxModKnob : public QvTessel_GuiBase,
                  public juce::DragAndDropTarget
{
public:
    /** The depth knob: a right click opens the slot's source menu instead of dragging, and depths
        proposed by the mouse strictly between 0.495 and 0.505 snap to 0.5 (the centre of -1..1). */
    class PopupSlider : public juce::Slider
    {
    public:
        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        double snapValue (double attemptedValue, DragMode) override;

    private:
        // A right-button gesture never drags: the slider would reuse the last left drag's state.
        bool rightButtonGesture = false;
    };

    FxModKnob();
    ~FxModKnob() override;

    void attachSourceAndDepth (juce::AudioProcessorValueTreeState& state, juce::String sourceId, juce::String depthId);
    /** Refreshes suffix, cursor and colours from the source and passes the track colour to the
        enclosing QvModulatableKnob as its ring colour. Never writes a parameter. */
    void updateSourceDisplay();

    void setBackgroundColour (juce::Colour c);
    void useAltModColours();
    void showSourceMenu();

    void setSource (double v);
    bool hasSource() const;
    double getDepth() const;
    void setDepth (float v);
    void clearSlot();
    void setAltUnitColours();
    void setOutlineColour (juce::Colour c);
    void setDepthOutlineColour (juce::Colour c);
    void setDepthTextColour (juce::Colour c);

    /** The source menu's items ("Clear" = 1, "Mod Unit 1".."Mod Unit 4" = 2..5, "Macro 1".."Macro 4" = 6..9)
        and the options it opens with. */
    static juce::PopupMenu createSourceMenu();
    juce::PopupMenu::Options createSourceMenuOptions();
    /** The menu's answer: holds the slot weakly, ignores 0 and a deleted slot. */
    std::function<void (int)> createSourceMenuCallback();

    // juce::DragAndDropTarget
    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDragEnter (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;
    bool shouldDrawDragImageWhenOver() override { return true; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void calcLayout() override;

    int slotIndex = 0;

    // Access for owners and tests.
    PopupSlider& getDepthSlider() noexcept        { return depthSlider; }
    juce::Slider& getSourceSlider() noexcept      { return sourceSlider; }
    juce::Colour getBackgroundColour() const      { return backgroundColour; }
    juce::Colour getDepthOutlineColour() const    { return depthOutlineColour; }
    juce::Colour getUnitColour (int i) const      { return unitColours[i]; }
    bool usesAltColours() const noexcept          { return altColours; }
    const juce::StringArray& getDragSourceNames() const noexcept { return dragSourceNames; }

private:
    void setupDepthKnob();
    void applySourceMenuResult (int result);
    /** The highlight of a known drag name's source: default unit colours (or the macro colour), brighter. */
    juce::Colour dragHighlight (int nameIndex) const;

    SharedRef<QvCLAF_ModKnob3> depthLook;
    SharedRef<QvCLAF_ModKnob2> spareLook;
    bool altColours = false;
    PopupSlider depthSlider;
    juce::Slider sourceSlider;   // never shown: it carries the source value for its attachment
    bool spareFlag = false;
    juce::Colour backgroundColour { 0xff000000 }, outlineColour { 0xff909090 }, boxColour { 0xff303030 };
    juce::Colour unitColours[4];
    juce::Colour depthOutlineColour;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> depthAttachment, sourceAttachment;
    juce::StringArray sourceLabels { "", "1", "2", "3", "4", "1", "2", "3", "4" };
    juce::String spareText1, spareText2;
    juce::StringArray dragSourceNames { "Mod1", "Mod2", "Mod3", "Mod4", "macro1", "macro2", "macro3", "macro4" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxModKnob)
};
