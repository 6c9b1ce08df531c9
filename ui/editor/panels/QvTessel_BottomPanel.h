#pragma once

#include "ui/controls/QvTessel_GuiBase.h"
#include "ui/controls/looks/labels/QvCLAF_InfoSvgLabel.h"
#include "ui/controls/looks/labels/QvCLAF_TooltipLabel.h"
#include "ui/controls/TooltipComponent.h"

/** The strip along the editor's bottom edge: an info icon and the help line that shows the tooltip
    of the control under the mouse. Message thread only. */
class QvTessel_BottomPanel : public QvTessel_GuiBase
{
public:
    QvTessel_BottomPanel();
    ~QvTessel_BottomPanel() override;

    void calcLayout() override;
    void resized() override;
    void paint (juce::Graphics&) override;

    juce::Label& getInfoIcon() noexcept                 { return infoIcon; }
    TooltipComponent& getHelpLine() noexcept              { return helpLine; }
    juce::Rectangle<int> getIconArea() const noexcept   { return iconArea; }
    juce::Rectangle<int> getHelpArea() const noexcept   { return helpArea; }

private:
    SharedRef<QvCLAF_InfoSvgLabel> iconLook;
    SharedRef<QvCLAF_TooltipLabel> helpLook;
    juce::Rectangle<int> iconArea, helpArea;
    juce::Label infoIcon;
    TooltipComponent helpLine;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvTessel_BottomPanel)
};
