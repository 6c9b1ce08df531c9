#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include "DelayModeButton.h"
#include "QvTessel_BypassPanel.h"
#include "QvTessel_DualDelayPanel.h"
#include "QvTessel_GrainDelayPanel.h"
#include "QvTessel_GrooveDelayPanel.h"
#include "QvTessel_PmDelayPanel.h"
#include "QvTessel_SimpleDelayPanel.h"
#include "ui/controls/looks/bars/QvCLAF_TabbedComp.h"
#include "ui/controls/looks/labels/QvCLAF_PanelLabel.h"
#include "ui/controls/looks/sliders/QvCLAF_NumbBoxSlider.h"

/** The looks the delay-mode section holds for its whole life, taken before its children and given back
    after them. The panel-label look is held but given to no child. */
struct DelayModeSectionLooks
{
    SharedRef<QvCLAF_PanelLabel> panelLabelLook;
    SharedRef<QvCLAF_TabbedComp> tabsLook;
    SharedRef<QvCLAF_DelayMixSlider> mixSliderLook;
};

/** The delay-mode section of the main panel. A tab container with the single tab "SIMPLE" (tab bar of
    depth 0, no outline) covers the section; "delaymode" picks the tab, so at 0 the SIMPLE panel fills
    the section and at any other value the section shows only its own fill. The mode selector, the "Mix"
    caption and the mix slider are children that are never given bounds; the GROOVE, DUAL, GRAIN and PM panels
    are built and bound but never given a parent, and the BYPASS panel is built but never shown. Mode
    changes arrive through the parameter: a hidden slider bound to "delaymode" switches the tab at once.
    Message thread only. */
class QvTessel_DelayModeMainPanel : private DelayModeSectionLooks,
                                    public QvTessel_GuiBase,
                                    public DelayModeTabHost
{
public:
    /** The SIMPLE panel's display reads the delay's tempo from delayTempo. */
    explicit QvTessel_DelayModeMainPanel (DelayTempoSource delayTempo);
    ~QvTessel_DelayModeMainPanel() override;

    /** Binds the selector, the mode panels and the hidden mode slider; then shows the stored mode. Once. */
    void attachToParameters (juce::AudioProcessorValueTreeState& state);

    /** Shows the tab of the mode selector's current segment. */
    void showSelectedMode() override;
    /** Shows tab index; an index without a tab shows nothing but the section's fill. */
    void showMode (int index);

    void paint (juce::Graphics&) override;
    void resized() override;
    void calcLayout() override;

    // Access for owners and tests.
    QvTessel_SimpleDelayPanel& getSimplePanel() noexcept { return simplePanel; }
    QvTessel_GrooveDelayPanel& getGroovePanel() noexcept { return groovePanel; }
    QvTessel_DualDelayPanel& getDualPanel() noexcept     { return dualPanel; }
    QvTessel_GrainDelayPanel& getGrainPanel() noexcept   { return grainPanel; }
    QvTessel_PmDelayPanel& getPmPanel() noexcept         { return pmPanel; }
    QvTessel_BypassPanel& getBypassPanel() noexcept      { return bypassPanel; }
    DelayModeButton& getModeButton() noexcept            { return modeButton; }
    juce::Label& getMixLabel() noexcept                  { return mixLabel; }
    juce::Slider& getMixSlider() noexcept                { return mixSlider; }
    juce::TabbedComponent& getTabs() noexcept            { return tabs; }
    juce::Slider& getModeSlider() noexcept               { return modeSlider; }
    /** The two lower-right rectangles the layout computes and no child takes. */
    juce::Rectangle<int> getCornerRect (int i) const noexcept { return cornerRects[i]; }

private:
    juce::Rectangle<int> contentArea;
    juce::Rectangle<int> cornerRects[2];
    DelayModeButton modeButton;
    juce::Label mixLabel;
    juce::Slider mixSlider;
    QvTessel_SimpleDelayPanel simplePanel;
    QvTessel_GrooveDelayPanel groovePanel;
    QvTessel_DualDelayPanel dualPanel;
    QvTessel_GrainDelayPanel grainPanel;
    QvTessel_PmDelayPanel pmPanel;
    QvTessel_BypassPanel bypassPanel;
    juce::TabbedComponent tabs { juce::TabbedButtonBar::TabsAtBottom };
    juce::Slider modeSlider;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> modeAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvTessel_DelayModeMainPanel)
};
