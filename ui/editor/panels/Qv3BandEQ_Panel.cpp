/*
 * Builds and lays out three gain and frequency knob pairs that one power button enables together.
 * The band index 0, 1, 2 picks the table row, both knobs, the label and their rectangles alike, so
 * these arrays must keep one order. The constructor sets colours and looks; attachToParameters
 * then ties knobs and button to the parameter state. On a resize, calcLayout runs first and the
 * children take its rectangles, while paint needs just the column backgrounds.
 */
#include "Qv3BandEQ_Panel.h"
#include "ui/controls/ParamBinding.h"
#include "ui/editor/PanelMath.h"
#include <cmath>

using namespace PanelMath;

namespace
{
    struct Band { const char* gainId; const char* freqId; const char* gainTip; const char* freqTip; };
    const Band bands[] = {
        { "eq_low_gain", "eq_low_freq", "Low Gain : Sets the gain for low band",
          "Low Freq : Adjusts the cutoff frequency for low band" },
        { "eq_mid_gain", "eq_mid_freq", "Mid Gain : Sets the gain for mid band",
          "Mid Freq : Adjusts the cutoff frequency for mid band" },
        { "eq_high_gain", "eq_high_freq", "High Gain : Sets the gain for high band",
          "High Freq : Adjusts the cutoff frequency for high band" },
    };
}

Qv3BandEQ_Panel::Qv3BandEQ_Panel()
{
    const auto& p = *palette;
    for (int b = 0; b < numBands; ++b)
    {
        for (auto* knob : { &freqKnobs[b], &gainKnobs[b] })
        {
            addAndMakeVisible (*knob);
            // The three bands share these two names, so a name tells gain from frequency but not
            // which band the knob belongs to.
            knob->getFxKnob().setName (knob == &freqKnobs[b] ? "Freq_bi" : "Gain_bi");
            knob->setKnobColour (p[10]);
            knob->getFxKnob().setColour (juce::Slider::textBoxTextColourId, lightened (p[1], 0.8f));
            knob->getFxKnob().setColour (juce::Slider::rotarySliderOutlineColourId, p[20]);
            for (int s = 0; s < 2; ++s)
                knob->getModKnob (s).setDepthOutlineColour (p[25]);
        }
    }
    for (int b = 0; b < numBands; ++b)
    {
        gainKnobs[b].getFxKnob().setTooltip (bands[b].gainTip);
        freqKnobs[b].getFxKnob().setTooltip (bands[b].freqTip);
    }

    powerButton.setLookAndFeel (&powerLook.get());
    powerButton.setTooltip ("3Band EQ on/off");
    powerButton.setClickingTogglesState (true);
    powerButton.setColour (juce::TextButton::buttonOnColourId, scaled (p[3], 0.58823526f));
    powerButton.setColour (juce::TextButton::buttonColourId, p[3]);
    powerButton.setColour (juce::TextButton::textColourOnId, p[0]);
    powerButton.setColour (juce::TextButton::textColourOffId, scaled (p[3], 0.5263158f));
    addAndMakeVisible (powerButton);
    // JUCE's button attachment notifies when it flips the toggle, so a parameter change from the
    // host also reaches the knobs through this callback.
    powerButton.onClick = [this] { updateKnobEnablement(); };

    for (int b = 0; b < numBands; ++b)
    {
        auto& label = bandLabels[b];
        addAndMakeVisible (label);
        label.setText (bandNames[b], juce::dontSendNotification);
        label.setEditable (false, false, false);
        label.setLookAndFeel (&bandLook.get());
        label.setJustificationType (juce::Justification::centred);
        label.setOpaque (true);
        label.setColour (juce::Label::textColourId, scaled (p[3], 0.5555556f));
        label.setColour (juce::Label::backgroundColourId, p[3]);
    }

    addAndMakeVisible (title);
    title.setEditable (false, false, false);
    title.setLookAndFeel (&titleLook.get());
    title.setText ("EQ", juce::dontSendNotification);
    title.setJustificationType (juce::Justification::centred);
    title.setColour (juce::Label::textColourId, p[13]);
    title.setColour (juce::Label::backgroundColourId, p[3]);
    title.setOpaque (true);

    setOpaque (true);
    setBufferedToImage (true);
}

Qv3BandEQ_Panel::~Qv3BandEQ_Panel()
{
    // The attachment refers to powerButton and must go while the button still exists.
    buttonAttachments.clear();
    title.setLookAndFeel (nullptr);
    powerButton.setLookAndFeel (nullptr);
    for (auto& label : bandLabels)
        label.setLookAndFeel (nullptr);
}

void Qv3BandEQ_Panel::attachToParameters (juce::AudioProcessorValueTreeState& state)
{
    for (int b = 0; b < numBands; ++b)
    {
        gainKnobs[b].attachToParameter (state, bands[b].gainId);
        freqKnobs[b].attachToParameter (state, bands[b].freqId);
    }
    buttonAttachments.add (attachButton (state, "eq_onoff", powerButton).release());
    // If the button already matches the parameter, attaching sends no click, so the knobs are set
    // directly here.
    updateKnobEnablement();
}

void Qv3BandEQ_Panel::updateKnobEnablement()
{
    const bool on = powerButton.getToggleState();
    for (int b = 0; b < numBands; ++b)
    {
        freqKnobs[b].setEnabled (on);
        gainKnobs[b].setEnabled (on);
    }
}

juce::Rectangle<int> Qv3BandEQ_Panel::roundedToEven (juce::Rectangle<float> area) noexcept
{
    const auto r = [] (float v) { return (int) std::nearbyint (v); }; // default rounding mode: halves to even
    return { r (area.getX()), r (area.getY()), r (area.getWidth()), r (area.getHeight()) };
}

void Qv3BandEQ_Panel::calcLayout()
{
    const int w = getWidth(), h = getHeight();
    localArea = { 0, 0, w, h };
    localAreaF = localArea.toFloat();

    const int tx = part (0.325f, w), ty = part (0.02f, h);
    titleArea = { tx, ty, nonNegative (w - 2 * tx), nonNegative (part (0.138f, h) - ty) };
    titleArea.translate (0, part (0.12f, titleArea.getHeight()));

    powerArea = titleArea.reduced (part (0.015f, w));
    powerArea.setWidth (powerArea.getHeight());
    // The shift uses the title's full height, not the smaller button's width, which widens the
    // gap. With the title at x 65, height 24, and inset and gap both 3, the button is 18 wide at x
    // 38 and ends 9 pixels before the title.
    powerArea.setX (titleArea.getX() - juce::jmax (1, part (0.016f, w)) - titleArea.getHeight());

    labelRow = { 1, titleArea.getBottom() + juce::jmax (1, part (0.023f, h)), nonNegative (w - 2), part (0.107f, h) };

    const int x0 = part (0.05f, w), v = nonNegative (w - 2 * x0);
    const int bottom = part (0.97f, h);
    // Capped at bottom so that bottom - y cannot turn negative in a low panel.
    const int y = juce::jmin (bottom, labelRow.getBottom() + juce::jmax (1, part (0.02f, h)));
    const int b = part (0.5f, bottom - y);
    const int d = part (0.32f, v), k = part (1.1f, d), g = juce::jmax (1, part (0.03f, w));
    // Centres three columns and two gaps within v. The leftover can be negative: v = 180, g = 6
    // and d = 57 give 180 - 12 - 171 = -3.
    const int firstX = x0 + part (0.5f, v - 2 * g - 3 * d);
    const int lw = part (0.2f, w - 2);

    const int backgroundBottom = part (0.92f, h);
    backgrounds.clear();
    for (int i = 0; i < numBands; ++i)
    {
        const int cx = firstX + i * (d + g);
        // Each knob is centred in its own row of height b, then the frequency knob is pulled up
        // towards the gain knob. With y = 60, b = 80, k = 60 and a pull of 12, the gain knob
        // starts at 70 and the frequency knob at 138.
        gainAreas[i] = { cx, y + b / 2 - k / 2, d, k };
        freqAreas[i] = { cx, y + b + b / 2 - k / 2 - part (0.2f, k), d, k };
        // Kept in floats because an odd label width puts the edge on a half pixel: cx = 20, d = 31
        // and lw = 21 give x = 24.5, which roundedToEven places at 24.
        bandLabelAreas[i] = { (float) (cx + d / 2) - 0.5f * (float) lw, (float) labelRow.getY(),
                              (float) lw, (float) labelRow.getHeight() };
    }
    for (int i = 0; i < numBands; ++i)
    {
        // The column starts halfway between label row and gain knob: 50 and 70 give 60. The cap
        // stops it from starting below its own bottom edge.
        const int top = juce::jmin (backgroundBottom,
                                    labelRow.getBottom() + part (0.5f, gainAreas[i].getY() - labelRow.getBottom()));
        backgrounds.add ({ firstX + i * (d + g), top, d, nonNegative (backgroundBottom - top) });
    }
}

void Qv3BandEQ_Panel::resized()
{
    calcLayout();
    title.setBounds (titleArea);
    powerButton.setBounds (powerArea);
    for (int b = 0; b < numBands; ++b)
    {
        gainKnobs[b].setBounds (gainAreas[b]);
        freqKnobs[b].setBounds (freqAreas[b]);
        bandLabels[b].setBounds (roundedToEven (bandLabelAreas[b]));
    }
}

void Qv3BandEQ_Panel::paint (juce::Graphics& g)
{
    const auto& p = *palette;
    g.fillAll (p[3]);
    g.setColour (p[10]);
    for (const auto& r : backgrounds)
        g.fillRoundedRectangle (r.toFloat(), 4.0f);
}
