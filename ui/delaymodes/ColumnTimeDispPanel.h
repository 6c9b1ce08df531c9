#pragma once

#include "HeldLook.h"
#include "TimeDispState.h"
#include "ui/controls/QvTessel_GuiBase.h"
#include "ui/controls/looks/labels/QvCLAF_TimeDispLabel.h"

/** A mode panel's time display of N columns: a painted caption over a value label in each column, on a
    dark frame around a green field. The panel asks for a refresh with triggerAsyncUpdate(); the one
    update that follows asks the subclass for the texts (which it reads from the panel it sits in) and
    sets them without notification. Texts read "-----" until the first update; with no panel above,
    they stay as they are. Message thread only. */
class ColumnTimeDispPanel : private HeldLook<QvCLAF_TimeDispLabel>,
                            public QvTessel_GuiBase
{
public:
    /** How a display sizes its columns from its width w and height h (products truncated toward zero). */
    struct Proportions
    {
        float columnWidth;   // c = column width / w
        float captionWidth;  // caption width / c
        float labelWidth;    // value-label width / w
        bool lastColumnTakesRest;  // the last column spans w - (n-1)c instead of c
    };

    ColumnTimeDispPanel (const juce::StringArray& captions, Proportions);
    ~ColumnTimeDispPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void calcLayout() override;
    void handleAsyncUpdate() override;

    int getNumColumns() const noexcept                            { return captions.size(); }
    const juce::Label& getValueLabel (int i) const                { return *valueLabels[i]; }
    const juce::RectangleList<int>& getCaptionRects() const noexcept { return captionRects; }
    const juce::RectangleList<int>& getLabelRects() const noexcept   { return labelRects; }

protected:
    /** The texts for the value labels from the panel above, or an empty array when there is none. */
    virtual juce::StringArray readTexts() const = 0;

private:
    juce::RectangleList<int> captionRects;
    juce::RectangleList<int> labelRects;
    juce::OwnedArray<juce::Label> valueLabels;
    juce::ColourGradient background;
    const juce::StringArray captions;
    const Proportions proportions;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColumnTimeDispPanel)
};

/** For a display of type Self: the texts of the nearest panel above it that owns a Self display. */
template <typename Self>
juce::StringArray readTextsFromOwner (const juce::Component& display,
                                      juce::StringArray (*texts) (const TimeDispState&))
{
    auto* panel = display.findParentComponentOfClass<TimeDispOwner<Self>>();
    return panel != nullptr ? texts (panel->readTimeState()) : juce::StringArray();
}
