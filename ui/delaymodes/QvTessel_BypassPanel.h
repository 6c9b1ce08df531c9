#pragma once

#include "ui/controls/QvTessel_GuiBase.h"

/** The empty panel of delay mode BYPASS: the accent fill with a darker one-pixel edge, no children. */
class QvTessel_BypassPanel : public QvTessel_GuiBase
{
public:
    QvTessel_BypassPanel();

    void paint (juce::Graphics&) override;
    void resized() override;
    void calcLayout() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvTessel_BypassPanel)
};
