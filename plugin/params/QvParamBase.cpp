#include "QvParamBase.h"
#include "../PluginProcessor.h"

QvParamBase::QvParamBase (QvtesselAudioProcessor& processor)
    : QvValueTreeHandler (static_cast<juce::AudioProcessor&> (processor))
{
}

QvParamBase::~QvParamBase()
{
    for (int id = 0; id < 10; ++id)
        juce::MultiTimer::stopTimer (id);
}

void QvParamBase::createParametersAndState()
{
}
