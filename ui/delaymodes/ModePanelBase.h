#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include "ModePanelControl.h"
#include "ModePanelGeometry.h"
#include "ui/controls/QvTessel_GuiBase.h"
#include <memory>

/** What every delay-mode panel shares: its knobs and toggles (as many as its tables name), the "Tape"
    label, the two captions and the clear button; the rectangle lists its layout fills and their reset;
    the road to its time display; the binding loops; its paint.
    - Display road: a listened knob or number box, a range selector (through a Value) or a toggle's click
      handler calls refreshTimeDisplay(), which asks the display for one asynchronous update; the display
      then reads the panel's TimeDispState.
    - A panel derives from its looks first (so they outlive every child), then from this, then from the
      TimeDispOwner of its display, and keeps its own control tables, geometry numbers and texts.
    Message thread only. */
class ModePanelBase : public QvTessel_GuiBase
{
public:
    ~ModePanelBase() override;

    /** Asks the display for one update (several before it runs give one). */
    void refreshTimeDisplay();
    void sliderValueChanged (juce::Slider*) override;
    void valueChanged (juce::Value&) override;

    void paint (juce::Graphics&) override;

    // Access for owners and tests.
    QvModulatableKnob& getKnob (int i) noexcept                     { return knobs[(size_t) i]; }
    juce::TextButton& getToggle (int i) noexcept                    { return toggles[(size_t) i]; }
    juce::Label& getSectionLabel (int i) noexcept                   { return sectionLabels[i]; }
    juce::Label& getIconLabel() noexcept                            { return iconLabel; }
    juce::TextButton& getClearButton() noexcept                     { return clearButton; }
    const juce::RectangleList<int>& getFrameRects() const noexcept  { return frameRects; }
    const juce::RectangleList<int>& getToggleRects() const noexcept { return toggleRects; }
    const juce::Path& getSeparator() const noexcept                 { return separator; }
    juce::Rectangle<float> getSeparatorBounds() const               { return separator.getBounds(); }

protected:
    /** How the panel paints: the separator's stroke width, and whether the toggle rectangles get an outline. */
    struct PaintStyle
    {
        float separatorWidth;
        bool outlinedToggles;
    };

    ModePanelBase (int numKnobs, int numToggles, PaintStyle = { 1.0f, false });

    /** The panel's time display, as the road and the layout see it. */
    virtual QvTessel_GuiBase& getTimeDisplayComponent() noexcept = 0;

    float knobValue (int i) const;

    /** Sets up the knobs in table order: those before firstFeedbackKnob on the panel's fill with slot rings
        in entry 24, the others on the frames' fill with rings in entry 25; the value text in entry 1 at 0.7
        alpha before firstBrightText, at 0.8 from it on. */
    void setupKnobs (const ModePanelControl* knobTable, int firstFeedbackKnob, int firstBrightText);

    /** The "Tape" label, then the "DELAY TIME" and "FEEDBACK" captions, then the clear button. */
    void setupCaptionsAndClearButton (const ModePanelLooks& looks);

    /** Binds every knob and toggle whose table row names a parameter; the button attachments live as long
        as the panel. A null toggle table binds no toggle. */
    void bindControls (juce::AudioProcessorValueTreeState& state, const ModePanelControl* knobTable,
                       const ModePanelControl* toggleTable);
    void bindButton (juce::AudioProcessorValueTreeState& state, const char* id, juce::Button& button);

    /** The help texts of the tables' rows that have one, and the clear button's. */
    void setHelpTexts (const ModePanelControl* knobTable, const ModePanelControl* toggleTable, const char* clearHelp);

    /** The opening of every layout: the own bounds as the local area, every rectangle list and the
        separator cleared, the width split and the separator drawn at the split. */
    ModePanelGeometry::Split beginLayout();

    /** Adds the first caption, inset by insetShare of the left width on both sides, and returns it. */
    juce::Rectangle<int> addDelayCaption (ModePanelGeometry::Split parts, float insetShare);

    /** Adds the feedback side's caption, its knobs (after those already listed) and its frames (reaching
        frameMargin beyond FB and XFB), and takes its clear-button and polarity rectangles. */
    void addFeedbackSide (const ModePanelGeometry::FeedbackSide& side, int frameMargin);

    /** The display, the knobs (list entries in order, as many as both have), the captions and the clear
        button take their rectangles. */
    void placeSharedChildren();

    std::unique_ptr<QvModulatableKnob[]> knobs;
    std::unique_ptr<juce::TextButton[]> toggles;
    juce::Label iconLabel;
    juce::Label sectionLabels[2];
    juce::TextButton clearButton;

    juce::RectangleList<int> knobRects;
    juce::RectangleList<int> toggleRects;
    juce::RectangleList<int> labelRects;
    juce::RectangleList<int> frameRects;
    juce::Rectangle<int> timeDisplayRect;
    juce::Rectangle<int> clearButtonRect;
    juce::Rectangle<int> invRect;
    juce::Path separator;

private:
    const int knobCount, toggleCount;
    const PaintStyle paintStyle;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ButtonAttachment> buttonAttachments;

    JUCE_DECLARE_NON_COPYABLE (ModePanelBase)
};
