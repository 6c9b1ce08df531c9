#include "QvParamBase.h"
#include "../PluginProcessor.h"

QvParamBase::QvParamBase (QvtesselAudioProcessor& processor)
    : QvValueTreeHandler (static_cast<juce::AudioProcessor&> (processor)),
      delayValues { 2, 3, 8, 9, 14, 19, 20, 21, 22, 28, 33, 38 },
      delaySlots { 4, 5, 10, 11, 15, 16, 24, 25, 29, 30, 34, 35, 39, 40,
                   6, 7, 12, 13, 17, 18, 26, 27, 31, 32, 36, 37, 41, 42 },
      ampValues { 43, 48 },
      ampSlots { 44, 45, 49, 50, 46, 47, 51, 52 },
      eqValues { 54, 55, 56, 57, 58, 59 },
      eqSlots { 60, 61, 68, 69, 76, 77, 64, 65, 72, 73, 80, 81,
                62, 63, 70, 71, 78, 79, 66, 67, 74, 75, 82, 83 }
{
}

QvParamBase::~QvParamBase()
{
    for (int id = 0; id < 10; ++id)
        juce::MultiTimer::stopTimer (id);
}

void QvParamBase::createParametersAndState()
{
    using Parameter = juce::AudioProcessorValueTreeState::Parameter;
    using Attributes = juce::AudioProcessorValueTreeStateParameterAttributes;

    for (int i = 0; i < defTable.size(); ++i)
    {
        const auto& id = defTable.getId (i);
        auto* parameter = parameterState.getParameter (id);
        jassert (parameter == nullptr); // IDs are unique; a second creation keeps the first parameter

        if (parameter == nullptr)
            parameter = parameterState.createAndAddParameter (std::make_unique<Parameter> (
                juce::ParameterID { id, 1 }, defTable.getName (i), defTable.getRange (i), defTable.getDefault (i),
                Attributes().withLabel (defTable.getLabel (i))
                            .withMeta (false)
                            .withAutomatable (defTable.isAutomatable (i))
                            .withDiscrete (false)
                            .withCategory (juce::AudioProcessorParameter::genericParameter)
                            .withBoolean (false)));

        parameterState.addParameterListener (id, this);
        registerParameter (*parameter);
        parameterChanged (id, defTable.getDefault (i)); // every block starts from the defaults
    }

    parameterState.state = juce::ValueTree (StateIds::root);

    uiState = juce::ValueTree (StateIds::uiState);
    uiState.setProperty (StateIds::procOrder, ProcessOrderState::defaultText, nullptr);
    uiState.setProperty (StateIds::masterLock, 0, nullptr);
    uiState.setProperty (StateIds::rndOptFxType, 0, nullptr);
    uiState.setProperty (StateIds::rndOptMod, 0, nullptr);
    parameterState.state.addChild (uiState, 0, nullptr);

    wsShape = juce::ValueTree (StateIds::wsShape);
    const double points[2][2] = { { 0.0, 1.0 }, { 1.0, 0.0 } };
    for (int p = 0; p < 2; ++p)
        wsShape.addChild (juce::ValueTree (StateIds::point, { { StateIds::xFactor, points[p][0] },
                                                              { StateIds::yFactor, points[p][1] },
                                                              { StateIds::breakFlag, true } }),
                          p, nullptr);
    parameterState.state.addChild (wsShape, 1, nullptr);
}
