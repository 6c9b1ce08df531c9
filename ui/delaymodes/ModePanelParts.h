#pragma once

#include "engine/core/SharedObjectHolder.h"
#include "plugin/palette/GuiPalette.h"
#include "ui/controls/knobs/QvModulatableKnob.h"
#include "ui/controls/looks/buttons/QvCLAF_DelayBufClearButton.h"
#include "ui/controls/looks/buttons/QvCLAF_FbInvButton.h"
#include "ui/controls/looks/buttons/QvCLAF_SvgButton.h"
#include "ui/controls/looks/labels/QvCLAF_DelayModeSecLabel.h"
#include "ui/controls/looks/labels/QvCLAF_IconLabel.h"
#include "ui/controls/looks/labels/QvCLAF_PanelLabel.h"

/** The looks a delay-mode panel holds for its whole life. A panel derives from it ahead of its component
    base, so the looks are taken before any child uses them and given back, in reverse order, after the
    last child is gone. The panel-label look is held but given to no child. */
struct ModePanelLooks
{
    SharedRef<QvCLAF_PanelLabel> panelLabelLook;
    SharedRef<QvCLAF_IconLabel> iconLabelLook;
    SharedRef<QvCLAF_SvgButton> svgButtonLook;
    SharedRef<QvCLAF_DelayModeSecLabel> sectionLabelLook;
    SharedRef<QvCLAF_DelayBufClearButton> clearButtonLook;
    SharedRef<QvCLAF_FbInvButton> fbInvButtonLook;
};

/** The child set-ups every delay-mode panel shares, and its clear-button action. Message thread. */
namespace ModePanelParts
{
    /** A modulatable knob: visible child, colours, slot ring colours, the name its look draws by, slots
        below the knob. */
    void setupKnob (juce::Component& parent, QvModulatableKnob& knob, const GuiPalette& palette,
                    const juce::String& name, juce::Colour knobColour, juce::Colour modColour);

    /** A toggle drawn as an icon chosen by its text ("Sync", "PingPong", "Unlink"). */
    void setupToggle (juce::Component& parent, juce::TextButton& toggle, juce::LookAndFeel& look,
                      const GuiPalette& palette, const juce::String& text);

    /** The feedback polarity toggle's look and colours, over a toggle set up with setupToggle. */
    void setupInvToggle (juce::TextButton& toggle, juce::LookAndFeel& look, const GuiPalette& palette);

    /** An icon label ("Tape"): the icon chosen by the text, on the panel's fill. */
    void setupIconLabel (juce::Component& parent, juce::Label& label, juce::LookAndFeel& look,
                         const GuiPalette& palette, const juce::String& text);

    /** A section caption ("DELAY TIME", "FEEDBACK"). */
    void setupSectionLabel (juce::Component& parent, juce::Label& label, juce::LookAndFeel& look,
                            const GuiPalette& palette, const juce::String& text);

    /** The delay-buffer clear button (no toggle); its click runs requestDelayBufferClear. */
    void setupClearButton (juce::Component& parent, juce::TextButton& button, juce::LookAndFeel& look,
                           const GuiPalette& palette);

    /** Asks the audio thread to clear the delay lines at its next block, through the editor that holds
        the panel. Outside an editor nothing happens. Returns whether a request was made. */
    bool requestDelayBufferClear (juce::Component& panel);

    /** Entry i of a rectangle list, or the empty rectangle when the list holds fewer. */
    inline juce::Rectangle<int> entryOrEmpty (const juce::RectangleList<int>& list, int i)
    {
        return i >= 0 && i < list.getNumRectangles() ? list.getRectangle (i) : juce::Rectangle<int>();
    }

    /** The layouts' proportion: a single-precision product truncated toward zero. */
    inline int truncMul (int x, float k) noexcept { return (int) ((float) x * k); }
}
