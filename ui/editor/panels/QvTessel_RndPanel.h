#pragma once

#include "RndUnitPanel.h"
#include "ui/controls/looks/labels/QvCLAF_SecLabel2.h"
#include "ui/controls/looks/buttons/QvCLAF_LimBypButton.h"

/** The randomiser section "RND": thirteen units, one per randomiser group (only the first four are
    laid out), and the two option buttons "FX Typ" and "Mod" (made but never laid out). Message thread. */
class QvTessel_RndPanel : public QvTessel_GuiBase
{
public:
    static constexpr int numUnits = 13, numLaidOutUnits = 4;

    /** The group names and the range IDs their boxes bind to, in unit order. */
    static const char* const unitNames[numUnits];
    static const char* const rangeIds[numUnits];

    QvTessel_RndPanel (bool fxTypeOption, bool modOption);
    ~QvTessel_RndPanel() override;

    /** Binds every unit's range box (IDs that name no parameter stay unbound). */
    void attachToParameters (juce::AudioProcessorValueTreeState& state);

    void calcLayout() override;
    void resized() override;
    void paint (juce::Graphics&) override;

    RndUnitPanel& getUnit (int i) noexcept                         { return *units[i]; }
    juce::TextButton& getOptionButton (int i) noexcept             { return optionButtons[i]; }
    juce::Label& getLabel() noexcept                               { return label; }
    juce::Rectangle<int> getLabelArea() const noexcept             { return labelArea; }
    const juce::RectangleList<int>& getUnitAreas() const noexcept  { return unitAreas; }
    const juce::RectangleList<int>& getOptionAreas() const noexcept { return optionAreas; }

private:
    void optionChanged (int index);

    SharedRef<QvCLAF_SecLabel2> labelLook;
    SharedRef<QvCLAF_LimBypButton> optionLook;
    juce::Rectangle<int> labelArea;
    juce::RectangleList<int> unitAreas, optionAreas;
    juce::Path framePath;
    juce::Label label;
    juce::TextButton optionButtons[2];
    juce::OwnedArray<RndUnitPanel> units;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvTessel_RndPanel)
};
