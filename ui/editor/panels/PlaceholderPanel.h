#pragma once

#include "ui/controls/QvTessel_GuiBase.h"
#include "ui/editor/PanelMath.h"

/** Keeps the place of a section that this edition of the editor does not build yet: an opaque
    fill in one palette entry, with a 1-pixel bottom line in a darker shade when asked for. */
class PlaceholderPanel : public QvTessel_GuiBase
{
public:
    explicit PlaceholderPanel (int fillEntry, float bottomLineScale = 0.0f)
        : fillEntry (fillEntry), bottomLineScale (bottomLineScale)
    {
        setOpaque (true);
    }

    void paint (juce::Graphics& g) override
    {
        const auto fill = (*palette)[fillEntry];
        g.fillAll (fill);
        if (bottomLineScale > 0.0f)
        {
            g.setColour (PanelMath::scaled (fill, bottomLineScale));
            g.fillRect (0, getHeight() - 1, getWidth(), 1);
        }
    }

private:
    int fillEntry;
    float bottomLineScale;
};
