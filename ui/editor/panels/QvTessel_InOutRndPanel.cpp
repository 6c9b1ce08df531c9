/*
 * Builds the master strip, binds it to the plugin's parameters and places its parts. Two small
 * tables supply names, parameter IDs and tooltips, and one index picks both a table row and its
 * control. Binding is a separate step after construction, because the parameter state goes to
 * attachToParameters() and not to the constructor. A resize first runs calcLayout(), which works
 * out rectangles without touching a child, and then hands those rectangles to the children. The
 * lock takes another road than the knobs and switches: it gets its first state as a constructor
 * argument and writes clicks to the editor's UI state.
 */
#include "QvTessel_InOutRndPanel.h"
#include "ui/controls/ParamBinding.h"
#include "ui/editor/PanelMath.h"
#include "ui/editor/PluginEditor.h"
#include "plugin/PluginProcessor.h"

using namespace PanelMath;

namespace
{
    // Row i belongs to knobs[i]. The loops run to a fixed 3, so a further row also needs those
    // bounds, the knob array and the layout changed.
    struct MasterKnob { const char* name; const char* id; const char* tooltip; };
    const MasterKnob masterKnobs[] = {
        { "In", "master_in", "In: Sets the main input level" },
        { "Mix", "master_mix", "Mix: Sets the dry/wet balance" },
        { "Out", "master_out", "Out: Sets the main output level" },
    };

    // Row i belongs to switches[i]; the layout puts row 0 above row 1.
    struct MasterSwitch { const char* text; const char* id; const char* tooltip; };
    const MasterSwitch masterSwitches[] = {
        { "Limit", "master_lim", "Limiter: Turns limiter on/off" },
        { "Bypass", "master_byp", "Bypass: Bypass on/off" },
    };
}

QvTessel_InOutRndPanel::QvTessel_InOutRndPanel (QvMeter* leftMeter, QvMeter* rightMeter, juce::Value inputLevel,
                                                bool masterLocked, bool fxTypeOption, bool modOption)
    : rndPanel (fxTypeOption, modOption),
      levelLamp (inputLevel),
      meterUnit (leftMeter, rightMeter)
{
    const auto& p = *palette;
    addAndMakeVisible (rndPanel);
    addAndMakeVisible (meterUnit);
    addAndMakeVisible (levelLamp);

    for (int i = 0; i < 3; ++i)
    {
        auto& knob = knobs[i];
        auto& main = knob.getFxKnob();
        addAndMakeVisible (knob);
        main.setColour (juce::Slider::thumbColourId, juce::Colour (0xffc1c1b1));
        main.setColour (juce::Slider::textBoxTextColourId, lightened (p[3], 0.8333333f));
        knob.setKnobColour (p[6]);
        main.setColour (juce::Slider::rotarySliderOutlineColourId, p[22]);
        for (int s = 0; s < 2; ++s)
            knob.getModKnob (s).setDepthOutlineColour (scaled (p[6], 0.6666667f));
        main.setName (masterKnobs[i].name);
        knob.layoutMode = 1;
        for (int s = 0; s < 2; ++s)
            knob.getModKnob (s).useAltModColours();
    }
    for (int i = 0; i < 3; ++i)
        knobs[i].getFxKnob().setTooltip (masterKnobs[i].tooltip);

    for (int i = 0; i < 2; ++i)
    {
        auto& button = switches[i];
        addAndMakeVisible (button);
        button.setButtonText (masterSwitches[i].text);
        button.setLookAndFeel (&switchLook.get());
        button.setClickingTogglesState (true);
        button.setTooltip (masterSwitches[i].tooltip);
        button.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight
                                  | juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom);
        button.setColour (juce::TextButton::buttonOnColourId, p[3]);
        button.setColour (juce::TextButton::textColourOnId, scaled (p[6], 0.6666667f));
        button.setColour (juce::TextButton::buttonColourId, scaled (p[6], 0.4f));
        button.setColour (juce::TextButton::textColourOffId, p[6]);
        button.setOpaque (true);
    }

    // Added last, so it lies in front of the knobs: calcLayout() shifts it left over the third
    // knob's area.
    addAndMakeVisible (lockButton);
    lockButton.setLookAndFeel (&lockLook.get());
    lockButton.setClickingTogglesState (true);
    lockButton.setOpaque (true);
    lockButton.setColour (juce::TextButton::buttonOnColourId, p[3]);
    lockButton.setColour (juce::TextButton::buttonColourId, p[6]);
    lockButton.setColour (juce::TextButton::textColourOffId, scaled (p[6], 0.5f));
    lockButton.setColour (juce::TextButton::textColourOnId, p[3]);
    lockButton.setTooltip ("Master Control Lock: If the lock is active, the master parameter will not be changed when you load a new preset");
    lockButton.onClick = [this] { lockClicked(); };
    // Set without notification, so building the panel does not run lockClicked() and stores
    // nothing.
    lockButton.setToggleState (masterLocked, juce::dontSendNotification);

    setOpaque (true);
}

QvTessel_InOutRndPanel::~QvTessel_InOutRndPanel()
{
    // The attachments listen to the buttons, so they go first. The looks are then detached while
    // buttons and looks both still exist.
    switchAttachments.clear();
    for (auto& button : switches)
        button.setLookAndFeel (nullptr);
    lockButton.setLookAndFeel (nullptr);
}

// Call this once: a second call would add two more switch attachments beside those already held.
// release() passes each one to the OwnedArray, which deletes it.
void QvTessel_InOutRndPanel::attachToParameters (juce::AudioProcessorValueTreeState& state)
{
    for (int i = 0; i < 3; ++i)
        knobs[i].attachToParameter (state, masterKnobs[i].id);
    for (int i = 0; i < 2; ++i)
        switchAttachments.add (attachButton (state, masterSwitches[i].id, switches[i]).release());
    rndPanel.attachToParameters (state);
}

// The button has already toggled when this runs, so getToggleState() is the new state. It is
// stored as 1 or 0 with no undo manager, which keeps it out of the undo history. Outside an editor
// nothing is stored.
void QvTessel_InOutRndPanel::lockClicked()
{
    if (auto* editor = findParentComponentOfClass<QvtesselAudioProcessorEditor>())
        editor->getPluginProcessor().getUiState().setProperty (StateIds::masterLock,
                                                               lockButton.getToggleState() ? 1 : 0, nullptr);
}

void QvTessel_InOutRndPanel::calcLayout()
{
    const int w = getWidth(), h = getHeight();
    localArea = { 0, 0, w, h };
    localAreaF = localArea.toFloat();
    topLine.clear();
    topLine.addLineSegment ({ 0.0f, 0.0f, (float) w, 0.0f }, 1.0f);

    rndArea = { 0, 0, part (0.3f, w), h };
    const int r = rndArea.getRight();
    const juce::Rectangle<int> c (r + 1, 2, nonNegative (w - r - 2), nonNegative (h - 4));

    // The knob strip takes 45% of the space right of the randomiser. For kw = 1000, u is 280 and v
    // is 42: three knobs and two gaps use 924, and the remaining 76 is split into 38 on either
    // side.
    const int stripX = c.getX() + part (0.1f, c.getWidth()), kw = part (0.45f, c.getWidth());
    const int u = part (0.28f, kw), v = part (0.15f, u);
    // The top margin is 8% of the height but at least 2 pixels, and never more than the height
    // there is.
    const int a = juce::jmin (c.getHeight(), juce::jmax (2, part (0.08f, c.getHeight())));
    knobAreas.clear();
    juce::Rectangle<int> knob (stripX + part (0.5f, kw - 3 * u - 2 * v), c.getY() + a, u,
                               nonNegative (c.getHeight() - a - 2));
    // Keeps the third knob's rectangle as computed. The list drops empty rectangles, so its last
    // entry could not stand in for it below.
    juce::Rectangle<int> knob3;
    for (int i = 0; i < 3; ++i)
    {
        knobAreas.add (knob);
        knob3 = knob;
        knob.translate (u + v, 0);
    }

    const int g = part (0.1f, w);
    auto column = juce::Rectangle<int> (knob3.getRight() + juce::jmax (1, part (0.016f, w)), c.getY() + 1, g,
                                        nonNegative (c.getHeight() - 1));
    column = column.reduced (part (0.1f, column.getWidth()), part (0.1f, column.getHeight()));
    const int bh = column.getHeight(), bw = column.getWidth();
    // Two switches and the gap between them fill 97% of the column: with bh = 200 that is 90 + 14
    // + 90 = 194, and half of the other 6 goes above the first switch.
    const int n = part (0.45f, bh), m = part (0.07f, bh);
    switchAreas.clear();
    const juce::Rectangle<int> limit (column.getX() + part (0.1f, bw), column.getY() + part (0.5f, bh - 2 * n - m), bw, n);
    switchAreas.add (limit);
    switchAreas.add (limit.translated (0, n + m));

    // The meters get what is left to the right of the switches, so changes to the knob strip or
    // the column move them too.
    meterArea = juce::Rectangle<int> (limit.getRight() + 1, 0, nonNegative (w - limit.getRight() - 1), h);
    meterArea = meterArea.reduced (part (0.1f, meterArea.getWidth()), part (0.2f, meterArea.getHeight()));
    meterArea.removeFromTop (1);
    meterArea.removeFromLeft (part (0.1f, meterArea.getWidth()));

    const int lamp = part (0.25f, h);
    lampArea = { r + part (0.03f, rndArea.getWidth()), part (0.1f, h), lamp, lamp };

    const int lockTop = part (0.33f, h);
    lockArea = juce::Rectangle<int> (knob3.getRight(), lockTop, nonNegative (limit.getX() - knob3.getRight()),
                                     nonNegative (part (0.67f, h) - lockTop))
                   .reduced (2, 1);
    // Keeps 64% of the width, then moves left by 90% of that. A width of 50 becomes 32 and moves
    // about 29 pixels, which carries the lock over the right part of the third knob's area.
    lockArea.setWidth (lockArea.getWidth() - part (0.36f, lockArea.getWidth()));
    lockArea.translate (-part (0.9f, lockArea.getWidth()), 0);
}

void QvTessel_InOutRndPanel::resized()
{
    calcLayout();
    rndPanel.setBounds (rndArea);
    // The lists can hold fewer rectangles than there are controls, so the index is tested before
    // getRectangle().
    for (int i = 0; i < 3; ++i)
        if (i < knobAreas.getNumRectangles())
            knobs[i].setBounds (knobAreas.getRectangle (i));
    for (int i = 0; i < 2; ++i)
        if (i < switchAreas.getNumRectangles())
            switches[i].setBounds (switchAreas.getRectangle (i));

    // The unit lays its two meters out along its own width; turned a quarter turn it stands upright.
    const auto centre = juce::Point<int> (meterArea.getX() + meterArea.getWidth() / 2,
                                          meterArea.getY() + meterArea.getHeight() / 2);
    // The old transform is cleared first; otherwise the centring on (0, 0) would be worked out
    // through the previous layout's rotation.
    meterUnit.setTransform ({});
    // Width and height are swapped on purpose, since the quarter turn swaps them back on screen.
    meterUnit.setSize (meterArea.getHeight(), meterArea.getWidth());
    meterUnit.setCentrePosition (0, 0);
    // Rotation is about the origin, which is why the unit was centred there. The turn is
    // clockwise, so the unit's left end comes out on top, and the translation then carries it to
    // the middle of the meter area.
    meterUnit.setTransform (juce::AffineTransform::rotation (juce::MathConstants<float>::halfPi)
                                .translated ((float) centre.x, (float) centre.y));
    // JUCE takes this point back through the transform, where it lands on (0, 0) again, so the
    // unit stays centred on its pivot.
    meterUnit.setCentrePosition (centre);

    levelLamp.setBounds (lampArea);
    lockButton.setBounds (lockArea);
}

void QvTessel_InOutRndPanel::paint (juce::Graphics& g)
{
    const auto& p = *palette;
    // The panel is declared opaque, so it has to fill its whole area before drawing the line.
    g.fillAll (p[6]);
    strokeEdge (g, topLine, scaled (p[6], 0.625f));
}
