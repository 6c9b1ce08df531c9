#include "QvFxUnitMenuHandler2.h"
#include "QvFx_MainPanel2.h"

QvFxUnitMenuHandler2::QvFxUnitMenuHandler2() = default;
QvFxUnitMenuHandler2::~QvFxUnitMenuHandler2() = default;

void QvFxUnitMenuHandler2::addPresetItems (juce::PopupMenu&, juce::String) {}
void QvFxUnitMenuHandler2::handlePresetMenuResult (int, juce::Component*) {}
void QvFxUnitMenuHandler2::saveFxUnitPreset (int, juce::Component*) {}
void QvFxUnitMenuHandler2::loadFxUnitPreset (int) {}
juce::File QvFxUnitMenuHandler2::fileForPresetIndex (int) { return {}; }
juce::ValueTree QvFxUnitMenuHandler2::createFxUnitPresetTree() { return {}; }
