#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include "ModePanelLayout.h"
#include "ModePanelTable.h"
#include "ui/controls/QvTessel_GuiBase.h"
#include <memory>

/** What every delay-mode panel shares: a knob per row of its knob table and a toggle per row of its
    toggle table, the "Tape" label, the two captions and the clear button; the layout record its
    calcLayout fills; the road to its time display; the binding and help-text loops over its tables;
    its paint.
    - The tables come once, at construction, as whole arrays: every loop runs over exactly their rows.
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
    int getNumKnobs() const noexcept                                { return knobRows.size(); }
    int getNumToggles() const noexcept                              { return toggleRows.size(); }
    QvModulatableKnob& getKnob (int i) noexcept                     { return knobs[checked (i, getNumKnobs())]; }
    const QvModulatableKnob& getKnob (int i) const noexcept         { return knobs[checked (i, getNumKnobs())]; }
    juce::TextButton& getToggle (int i) noexcept                    { return toggles[checked (i, getNumToggles())]; }
    const juce::TextButton& getToggle (int i) const noexcept        { return toggles[checked (i, getNumToggles())]; }
    juce::Label& getSectionLabel (int i) noexcept                   { return sectionLabels[checked (i, 2)]; }
    juce::Label& getIconLabel() noexcept                            { return iconLabel; }
    juce::TextButton& getClearButton() noexcept                     { return clearButton; }
    const juce::RectangleList<int>& getFrameRects() const noexcept  { return layout.frameRects; }
    const juce::RectangleList<int>& getToggleRects() const noexcept { return layout.toggleRects; }
    const juce::Path& getSeparator() const noexcept                 { return layout.separator; }
    juce::Rectangle<float> getSeparatorBounds() const               { return layout.separator.getBounds(); }

protected:
    /** How the panel paints: the separator's stroke width, and whether the toggle rectangles get an outline. */
    struct PaintStyle
    {
        float separatorWidth;
        bool outlinedToggles;
    };

    /** A knob per row of knobs and a toggle per row of toggles; the tables outlive the panel. */
    ModePanelBase (ModePanelTable knobs, ModePanelTable toggles, PaintStyle = { 1.0f, false });

    /** The panel's time display, as the road and the layout see it. */
    virtual QvTessel_GuiBase& getTimeDisplayComponent() noexcept = 0;

    float knobValue (int i) const;
    bool isToggleOn (int i) const;

    /** Knob i as a visible child named by its row, in knobColour with slot rings in modColour. */
    void setupKnob (int i, juce::Colour knobColour, juce::Colour modColour);

    /** Sets up the knobs in table order: those before firstFeedbackKnob on the panel's fill with slot rings
        in entry 24, the others on the frames' fill with rings in entry 25; the value text in entry 1 at 0.7
        alpha before firstBrightText, at 0.8 from it on. */
    void setupKnobs (int firstFeedbackKnob, int firstBrightText);

    /** Each toggle whose row has a name becomes a visible icon toggle (in table order); then the toggle
        invToggle takes the polarity look. */
    void setupToggles (const ModePanelLooks& looks, int invToggle);

    /** The "Tape" label, then the "DELAY TIME" and "FEEDBACK" captions, then the clear button. */
    void setupCaptionsAndClearButton (const ModePanelLooks& looks);

    /** Binds every knob and toggle whose row names a parameter; the button attachments live as long as
        the panel. */
    void bindControls (juce::AudioProcessorValueTreeState& state);
    void bindButton (juce::AudioProcessorValueTreeState& state, const char* id, juce::Button& button);

    /** The help texts of the rows that have one, and the clear button's. */
    void setHelpTexts (const char* clearHelp);

    /** The opening of every layout: the own bounds as the local area, the layout cleared, split and its
        separator drawn. */
    ModePanelGeometry::Split beginLayout();

    /** The display, the knobs (list entries in order, as many as both have), the captions and the clear
        button take their rectangles. */
    void placeSharedChildren();

    ModePanelLayout layout;

private:
    /** i, checked against a table's size (a debug build stops on an index past it). */
    static size_t checked (int i, int size) noexcept
    {
        jassert (juce::isPositiveAndBelow (i, size));
        juce::ignoreUnused (size);
        return (size_t) i;
    }

    const ModePanelTable knobRows, toggleRows;
    std::unique_ptr<QvModulatableKnob[]> knobs;
    std::unique_ptr<juce::TextButton[]> toggles;
    juce::Label iconLabel;
    juce::Label sectionLabels[2];
    juce::TextButton clearButton;
    const PaintStyle paintStyle;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ButtonAttachment> buttonAttachments;

    JUCE_DECLARE_NON_COPYABLE (ModePanelBase)
};
