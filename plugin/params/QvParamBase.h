#pragma once

#include "QvValueTreeHandler.h"
#include "../fxtypes/FxTypeTable.h"

class QvtesselAudioProcessor;

/** The parameter store plus the processor's multi-timer and parameter listener. */
class QvParamBase : public QvValueTreeHandler,
                    public juce::MultiTimer,
                    public juce::AudioProcessorValueTreeState::Listener
{
public:
    explicit QvParamBase (QvtesselAudioProcessor& processor);
    ~QvParamBase() override;

    juce::AudioProcessorValueTreeState& getValueTreeState() override { return parameterState; }

    /** Creates the host parameters and the state trees; called once by the processor's constructor. */
    void createParametersAndState();

    void timerCallback (int) override {}

    /** Ends the randomiser's busy window (the processor's timer 4). */
    void finishRandomise() {}

    virtual void onRandomiseFinished() {}
    virtual void notifyGuiValue (int) {}
    virtual void notifyHook4() {}
    virtual void notifyPteUnitValue (int, int) {}
    virtual void notifyStepLfoValues (int, int, float) {}

    /** The effect-unit type table, held for the life of the processor. */
    const FxTypeTableRef fxTypeTable;
};
