/*
 * Builds the randomiser's heading, one range box per unit name and two option toggles. Range boxes
 * are tied to parameters in attachToParameters(), whereas the toggles start from constructor
 * arguments and write their changes to the editor's UI state. calcLayout() derives the columns
 * from the panel's size, and resized() gives bounds to the heading and to the first
 * numLaidOutUnits boxes.
 */
#include "QvTessel_RndPanel.h"
#include "ui/editor/PanelMath.h"
#include "ui/editor/PluginEditor.h"
#include "plugin/PluginProcessor.h"

using namespace PanelMath;

// Runs parallel to rangeIds: the box built from name i is later bound to ID i, so entries must be
// added, removed or moved in both tables together.
const char* const QvTessel_RndPanel::unitNames[numUnits] = {
    "ALL", "DL", "AMP", "EQ", "WS", "M1", "M2", "M3", "M4", "MCR", "FX1", "FX2", "ORDR"
};

// Only the first four name parameters of this edition; "ORDR" shares the ducker's range ID.
const char* const QvTessel_RndPanel::rangeIds[numUnits] = {
    "rnd_range_all", "rnd_range_dl", "rnd_range_amp", "rnd_range_eq", "rnd_range_ws", "rnd_range_m1",
    "rnd_range_m2", "rnd_range_m3", "rnd_range_m4", "rnd_range_mcr", "rnd_range_fx1", "rnd_range_fx2",
    "rnd_range_dck"
};

namespace
{
    // Row 0 is the effect type option and row 1 the modulation option; optionChanged() relies on
    // this order.
    struct Option { const char* text; const char* tooltip; };
    const Option options[] = {
        { "FX Typ", "FX Type Option: When active, the fx type will be randomized" },
        { "Mod", "Mod Option: When this is active, the Mod Source and Mod Depth values of a target parameter will also be randomized" },
    };
}

QvTessel_RndPanel::QvTessel_RndPanel (bool fxTypeOption, bool modOption)
{
    const auto& p = *palette;
    addAndMakeVisible (label);
    label.setText ("RND", juce::dontSendNotification);
    label.setLookAndFeel (&labelLook.get());
    label.setEditable (false, false, false);
    label.setInterceptsMouseClicks (false, false);
    label.setJustificationType (juce::Justification::centred);
    label.setColour (juce::Label::textColourId, scaled (p[3], 0.952381f));
    label.setColour (juce::Label::backgroundColourId, p[13]);
    label.setOpaque (true);

    // A box is created for each name, including those beyond numLaidOutUnits, because
    // attachToParameters() indexes all numUnits of them.
    for (auto* name : unitNames)
        addAndMakeVisible (units.add (new RndUnitPanel (name)));

    for (int i = 0; i < 2; ++i)
    {
        auto& button = optionButtons[i];
        addAndMakeVisible (button);
        button.setButtonText (options[i].text);
        button.setLookAndFeel (&optionLook.get());
        button.setClickingTogglesState (true);
        button.setTooltip (options[i].tooltip);
        button.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight
                                  | juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom);
        button.setColour (juce::TextButton::buttonOnColourId, p[3]);
        button.setColour (juce::TextButton::textColourOnId, scaled (p[6], 0.6666667f));
        button.setColour (juce::TextButton::buttonColourId, scaled (p[6], 0.58823526f));
        button.setColour (juce::TextButton::textColourOffId, lightened (p[6], 0.6666667f));
        button.setOpaque (true);
    }
    optionButtons[0].setToggleState (fxTypeOption, juce::dontSendNotification);
    optionButtons[1].setToggleState (modOption, juce::dontSendNotification);
    // Connected only after the starting toggles are set, so those cannot be reported as changes.
    // onStateChange also fires when the mouse enters or presses a button, not just when it
    // toggles.
    for (int i = 0; i < 2; ++i)
        optionButtons[i].onStateChange = [this, i] { optionChanged (i); };

    setOpaque (true);
}

QvTessel_RndPanel::~QvTessel_RndPanel()
{
    // Labels and buttons keep only a reference to their look, so it is detached before the members
    // are destroyed.
    label.setLookAndFeel (nullptr);
    for (auto& button : optionButtons)
        button.setLookAndFeel (nullptr);
}

void QvTessel_RndPanel::attachToParameters (juce::AudioProcessorValueTreeState& state)
{
    for (int i = 0; i < numUnits; ++i)
        units[i]->attachToParameter (state, rangeIds[i]);
}

// May run without a real change of the toggle. That is harmless, since a ValueTree does not notify
// its listeners when a property is set to the value it already has. No undo manager is passed, so
// the option stays out of the undo history.
void QvTessel_RndPanel::optionChanged (int index)
{
    if (auto* editor = findParentComponentOfClass<QvtesselAudioProcessorEditor>())
        editor->getPluginProcessor().getUiState().setProperty (index == 0 ? StateIds::rndOptFxType : StateIds::rndOptMod,
                                                               optionButtons[index].getToggleState() ? 1 : 0, nullptr);
}

void QvTessel_RndPanel::calcLayout()
{
    const int w = getWidth(), h = getHeight();
    localArea = { 0, 0, w, h };
    localAreaF = localArea.toFloat();

    const int top = part (0.08f, h);
    // The heading spans from 8% to 41% of the height: for h = 100 it starts at 8 and is 33 high.
    labelArea = { part (0.01f, w), top, part (0.18f, w), nonNegative (part (0.41f, h) - top) };

    optionAreas.clear();
    const juce::Rectangle<int> option1 (labelArea.getX() + 1, labelArea.getBottom() + part (0.32f, labelArea.getHeight()),
                                        nonNegative (labelArea.getWidth() - 2), part (0.9f, labelArea.getHeight()));
    optionAreas.add (option1);
    optionAreas.add (option1.translated (0, option1.getHeight() + 2));

    framePath.clear();
    // Two separate segments, one along the top edge and one down the right; the left and bottom
    // edges stay bare.
    framePath.addLineSegment ({ 0.0f, 0.0f, (float) w, 0.0f }, 1.0f);
    framePath.addLineSegment ({ (float) w, 0.0f, (float) w, (float) h }, 1.0f);

    const int l = labelArea.getRight() + 1;
    // Space for the range boxes, less one pixel at the right for the frame line.
    const int s = nonNegative ((w - 1) - l);
    // Four columns of 24% leave 4% over, half of it in front. With s = 100 the columns are 24 wide
    // and start at l + 2, l + 26, l + 50 and l + 74. The literal 4 in the centring sum has to
    // change along with the number of columns.
    const int u = part (0.24f, s);
    // Keeps the top edge inside the panel when it is only a few pixels high.
    const int unitTop = juce::jmin (h - 1, top);
    const int unitHeight = nonNegative (h - top - 1);
    unitAreas.clear();
    for (int i = 0; i < numLaidOutUnits; ++i)
        unitAreas.add ({ l + part (0.5f, s - 4 * u) + i * u, unitTop, u, unitHeight });
}

void QvTessel_RndPanel::resized()
{
    calcLayout();
    label.setBounds (labelArea);
    // A unit whose area came out empty gets zero size rather than keeping an earlier one.
    for (int i = 0; i < numLaidOutUnits; ++i)
        units[i]->setBounds (entry (unitAreas, i));
}

void QvTessel_RndPanel::paint (juce::Graphics& g)
{
    const auto& p = *palette;
    // Fills everything because the panel is opaque; the frame is drawn over it.
    g.fillAll (p[13]);
    strokeEdge (g, framePath, scaled (p[6], 0.625f));
}
