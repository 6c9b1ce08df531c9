/*
 * Runs a column of three knobs with a power switch and a side-chain switch. The table row, the
 * knob and the rectangle in knobAreas share one index, so their order must agree. The constructor
 * sets the looks, attachToParameters binds everything to the parameter state, and the power toggle
 * then decides whether the knobs respond. Each resize recomputes the rectangles and the edge line
 * before the children are placed.
 */
#include "QvDucker_Panel.h"
#include "ui/controls/ParamBinding.h"
#include "ui/editor/PanelMath.h"

using namespace PanelMath;

namespace
{
    struct DuckerKnob { const char* name; const char* id; const char* tooltip; };
    const DuckerKnob duckerKnobs[] = {
        { "Sens", "ducker_sens", "Sens: The higher this value, the ducking will occur at a lower threshold level" },
        { "Atk", "ducker_atk", "Atk: Sets the time it takes the ducking signal level to reach target level" },
        { "Rel", "ducker_rel", "Rel: Sets the time it takes the ducking signal to return to initial level" },
    };
}

QvDucker_Panel::QvDucker_Panel()
{
    const auto& p = *palette;
    for (int i = 0; i < 3; ++i)
    {
        auto& knob = knobs[i];
        addAndMakeVisible (knob);
        knob.setKnobColour (p[15]);
        knob.getFxKnob().setName (duckerKnobs[i].name);
        knob.getFxKnob().setColour (juce::Slider::rotarySliderOutlineColourId, p[20]);
        for (int s = 0; s < 2; ++s)
            knob.getModKnob (s).setDepthOutlineColour (p[25]);
    }
    for (int i = 0; i < 3; ++i)
        knobs[i].getFxKnob().setTooltip (duckerKnobs[i].tooltip);

    addAndMakeVisible (title);
    title.setText ("DUCKER", juce::dontSendNotification);
    title.setLookAndFeel (&titleLook.get());
    title.setEditable (false, false, false);
    // The title is later stretched to the right, so clicks on it pass through to what lies behind.
    title.setInterceptsMouseClicks (false, false);
    title.setJustificationType (juce::Justification::centred);
    title.setColour (juce::Label::textColourId, scaled (p[7], 0.5263158f));
    title.setColour (juce::Label::backgroundColourId, p[15]);

    // Both switches share this styling; their off colour p[15] is also the panel's fill. Just the
    // power button gets a click callback, as the side-chain state does not affect the knobs.
    const auto setUpSwitch = [&p] (juce::TextButton& button, juce::LookAndFeel& look, const char* tooltip)
    {
        button.setLookAndFeel (&look);
        button.setTooltip (tooltip);
        button.setClickingTogglesState (true);
        button.setColour (juce::TextButton::buttonOnColourId, scaled (p[3], 0.58823526f));
        button.setColour (juce::TextButton::buttonColourId, p[15]);
        button.setColour (juce::TextButton::textColourOnId, p[0]);
        button.setColour (juce::TextButton::textColourOffId, scaled (p[3], 0.5263158f));
    };
    setUpSwitch (powerButton, powerLook.get(), "Power Button: Ducker on/off");
    addAndMakeVisible (powerButton);
    powerButton.onClick = [this] { updateKnobEnablement(); };

    setUpSwitch (sideChainButton, sideChainLook.get(), "Side-Chain: The ducker reacts to the side-chain signal");
    addAndMakeVisible (sideChainButton);

    setOpaque (true);
}

QvDucker_Panel::~QvDucker_Panel()
{
    // Attachments refer to the two buttons, so they are removed before anything else is taken
    // down.
    buttonAttachments.clear();
    title.setLookAndFeel (nullptr);
    powerButton.setLookAndFeel (nullptr);
    sideChainButton.setLookAndFeel (nullptr);
}

void QvDucker_Panel::attachToParameters (juce::AudioProcessorValueTreeState& state)
{
    for (int i = 0; i < 3; ++i)
        knobs[i].attachToParameter (state, duckerKnobs[i].id);
    buttonAttachments.add (attachButton (state, "ducker_onoff", powerButton).release());
    buttonAttachments.add (attachButton (state, "ducker_sc", sideChainButton).release());
    updateKnobEnablement();
}

void QvDucker_Panel::updateKnobEnablement()
{
    for (auto& knob : knobs)
        knob.setEnabled (powerButton.getToggleState());
}

void QvDucker_Panel::calcLayout()
{
    const int w = getWidth(), h = getHeight();
    localArea = { 0, 0, w, h };
    localAreaF = localArea.toFloat();
    // The path is a member, so without clearing it the lines of earlier sizes would pile up.
    edgePath.clear();
    edgePath.addLineSegment ({ 0.0f, 0.0f, 0.0f, (float) h }, 1.0f);

    const int t = part (0.11f, h);
    const int r = h - t;
    titleArea = { part (0.1f, w), 0, nonNegative (w - 2 * part (0.1f, w)), t };
    titleArea.removeFromTop (part (0.17f, t));
    // This narrower title is what both switches are placed against; its right edge moves again at
    // the end.
    titleArea = titleArea.reduced (part (0.22f, titleArea.getWidth()), 0);

    const int s = titleArea.getHeight();
    powerArea = juce::Rectangle<int> (titleArea.getX(), titleArea.getY(), s, s).reduced (part (0.1f, s));
    const int pw = powerArea.getWidth();
    powerArea.setX (titleArea.getX() - juce::jmax (1, part (0.13f, pw)) - pw);
    // The x position is final, but y is only provisional: it moves down to the first knob's top
    // once that is known.
    sideChainArea = { titleArea.getRight() + juce::jmax (1, part (0.06f, s)), titleArea.getY(), s, s };

    const int kh = part (0.3f, r), kw = part (0.9f, kh), gap = part (0.07f, kh);
    // The knobs swing by o to either side of the centre, and c is half the height left over. With
    // w = 200, t = 33, kh = 80, kw = 72, gap = 5, o = 18 and c = 8, cx is 64; the first knob sits
    // at x 46, y 39 if 0.8 of c gives 6, the second at 82, 124 and the third at 46, 209.
    const int cx = w / 2 - kw / 2, o = part (0.25f, kw), c = part (0.5f, r - 3 * kh - 2 * gap);
    knobAreas.clear();
    const juce::Rectangle<int> sens (cx - o, t + part (0.8f, c), kw, kh);
    const juce::Rectangle<int> atk (cx + o, sens.getBottom() + gap, kw, kh);
    knobAreas.add (sens);
    knobAreas.add (atk);
    knobAreas.add ({ cx - o, atk.getBottom() + gap, kw, kh });

    sideChainArea.setY (sens.getY());
    // Must come after the side-chain placement, which reads the old right edge; stretched earlier,
    // the title would push that switch further right.
    titleArea.setRight (part (0.93f, w));
}

void QvDucker_Panel::resized()
{
    calcLayout();
    for (int i = 0; i < 3; ++i)
        knobs[i].setBounds (entry (knobAreas, i));
    title.setBounds (titleArea);
    powerButton.setBounds (powerArea);
    sideChainButton.setBounds (sideChainArea);
}

void QvDucker_Panel::paint (juce::Graphics& g)
{
    const auto& p = *palette;
    g.fillAll (p[15]);
    strokeEdge (g, edgePath, scaled (p[7], 0.7407407f));
}
