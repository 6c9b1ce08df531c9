#include "QvValueTreeHandler.h"

QvValueTreeHandler::QvValueTreeHandler (juce::AudioProcessor& processor)
    : parameterState (processor, &undoManager)
{
}
