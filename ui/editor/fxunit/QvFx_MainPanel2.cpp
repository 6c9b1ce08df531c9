#include "QvFx_MainPanel2.h"

void QvFx_MainPanel2::AuxButton::mouseUp (const juce::MouseEvent& e)
{
    juce::TextButton::mouseUp (e);
}

QvFx_MainPanel2::QvFx_MainPanel2()  { owner = this; }
QvFx_MainPanel2::~QvFx_MainPanel2() { stopTimer (0); }

void QvFx_MainPanel2::calcLayout() {}
void QvFx_MainPanel2::resized() { calcLayout(); }
void QvFx_MainPanel2::paint (juce::Graphics&) {}
void QvFx_MainPanel2::mouseDrag (const juce::MouseEvent&) {}
void QvFx_MainPanel2::timerCallback (int) { stopTimer (0); }
void QvFx_MainPanel2::fxTypeChanged() {}
void QvFx_MainPanel2::applyTypeDefaults (int) {}
void QvFx_MainPanel2::updateTimeFormatters() {}
void QvFx_MainPanel2::applyPowerState() {}
void QvFx_MainPanel2::stepFxType (bool) {}
void QvFx_MainPanel2::randomiseUnit (float, bool) {}
void QvFx_MainPanel2::applyFxUnitPreset (juce::ValueTree) {}
void QvFx_MainPanel2::showPresetMenu() {}
juce::PopupMenu QvFx_MainPanel2::createPresetMenu() { return {}; }
juce::Colour QvFx_MainPanel2::categoryColour (int) const { return juce::Colour (0xff707070); }
