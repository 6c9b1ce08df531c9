/*
 * Assembles the editor's panels and splits the window among them. The constructor passes each
 * section what it needs, adds the visible ones and connects those that have parameters to the
 * shared state. Each resize recomputes the eight areas and then applies them one by one. Seven of
 * the areas tile the window, while the effect-order area lies on top of the master strip's.
 */
#include "QvTessel_MainPanel.h"
#include "ui/editor/PanelMath.h"

using namespace PanelMath;

QvTessel_MainPanel::QvTessel_MainPanel (juce::AudioProcessorValueTreeState& state, juce::UndoManager* undoManager,
                                        juce::ValueTree* uiState, QvMeter* leftMeter, QvMeter* rightMeter,
                                        juce::Value inputLevel, ProcessOrderState* order, juce::Value* presetName,
                                        bool masterLocked, bool fxTypeOption, bool modOption, DelayTempoSource delayTempo)
    : delaySection (std::move (delayTempo)),
      orderSection (order, uiState, undoManager),
      masterSection (leftMeter, rightMeter, inputLevel, masterLocked, fxTypeOption, modOption)
{
    addAndMakeVisible (menuPanel);
    // Without a preset name the menu strip stays unbound and its button keeps the text "Preset".
    if (presetName != nullptr)
        menuPanel.bindPresetName (*presetName);

    addAndMakeVisible (delaySection);
    delaySection.attachToParameters (state);

    addAndMakeVisible (masterSection);
    masterSection.attachToParameters (state);

    addAndMakeVisible (bottomPanel);

    addAndMakeVisible (ampPanPanel);
    ampPanPanel.attachToParameters (state);

    addAndMakeVisible (eqPanel);
    eqPanel.attachToParameters (state);

    addAndMakeVisible (duckerPanel);
    duckerPanel.attachToParameters (state);

    // The order section is never shown: it gets bounds but no parent.
    setOpaque (true);
}

QvTessel_MainPanel::~QvTessel_MainPanel() = default;

void QvTessel_MainPanel::calcLayout()
{
    const int w = getWidth(), h = getHeight();
    localArea = { 0, 0, w, h };
    localAreaF = localArea.toFloat();

    const int m = juce::jmin (h, part (0.065f, h));
    areas[menuArea] = { 0, 0, w, m };
    const int d = juce::jmin (w, part (0.58f, w));
    const int s = part (0.77f, h);
    // Overlaps the right end of the master area, which does no harm because this section has no
    // parent and is not drawn.
    areas[orderArea] = { d, s, nonNegative (w - d), part (0.058f, h - m) };

    // In a 1000 by 1000 window m is 65, d 580 and s 770. That leaves 230 below s: about 67 for the
    // bottom strip and 163 for the master strip.
    const int lowerHeight = nonNegative (h - s);
    const int b = juce::jmin (lowerHeight, part (0.29f, lowerHeight));
    areas[bottomArea] = { 0, h - b, w, b };
    areas[masterArea] = { 0, s, w, nonNegative (lowerHeight - b) };
    areas[delayArea] = { 0, m, d, nonNegative (s - m) };

    // The right-hand 420 splits into about 92 for amp/pan, 210 for the equaliser and 118 for the
    // ducker. The ducker takes the remainder, so rounding leaves no gap at the window's edge.
    const int rightWidth = nonNegative (w - d), rightHeight = nonNegative (s - m);
    const int ampWidth = part (0.22f, rightWidth);
    const int eqWidth = part (0.64f, rightWidth - ampWidth);
    areas[ampPanArea] = { d, m, ampWidth, rightHeight };
    areas[eqArea] = { d + ampWidth, m, eqWidth, rightHeight };
    areas[duckerArea] = { d + ampWidth + eqWidth, m, nonNegative (rightWidth - ampWidth - eqWidth), rightHeight };
}

void QvTessel_MainPanel::resized()
{
    calcLayout();
    menuPanel.setBounds (areas[menuArea]);
    delaySection.setBounds (areas[delayArea]);
    orderSection.setBounds (areas[orderArea]);
    masterSection.setBounds (areas[masterArea]);
    bottomPanel.setBounds (areas[bottomArea]);
    ampPanPanel.setBounds (areas[ampPanArea]);
    eqPanel.setBounds (areas[eqArea]);
    duckerPanel.setBounds (areas[duckerArea]);
}

void QvTessel_MainPanel::paint (juce::Graphics& g)
{
    // Required by setOpaque (true): the panel has to cover every pixel itself.
    g.fillAll ((*palette)[3]);
}

void QvTessel_MainPanel::resetProcessOrder()
{
    orderSection.resetProcessOrder();
}
