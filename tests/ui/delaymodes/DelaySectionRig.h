#pragma once

#include "support/MessagePump.h"
#include "plugin/PluginProcessor.h"
#include "ui/delaymodes/QvTessel_DelayModeMainPanel.h"
#include "ui/editor/PluginEditor.h"
#include <gtest/gtest.h>

namespace qvtest
{
    /** Runs the message loop until every pending message has run, chained updates included. */
    inline void drainMessages()
    {
        dispatchPendingMessages();
    }

    /** A processor with its real editor open; the delay section is the one the editor shows. */
    struct DelaySectionRig
    {
        QvtesselAudioProcessor processor;
        std::unique_ptr<juce::AudioProcessorEditor> editorHolder { processor.createEditor() };
        QvtesselAudioProcessorEditor& editor { dynamic_cast<QvtesselAudioProcessorEditor&> (*editorHolder) };

        DelaySectionRig() { drainMessages(); }

        /** The section the editor's main panel holds and shows. */
        QvTessel_DelayModeMainPanel& section()    { return editor.getMainPanel()->getDelaySection(); }
        QvTessel_SimpleDelayPanel& simple()       { return section().getSimplePanel(); }
        juce::AudioProcessorValueTreeState& state() { return processor.getValueTreeState(); }

        juce::RangedAudioParameter& param (const juce::String& id)
        {
            auto* p = state().getParameter (id);
            if (p == nullptr)
                throw std::runtime_error (("no parameter " + id).toStdString());
            return *p;
        }

        /** The parameter's value in its own units. */
        float value (const juce::String& id) { return param (id).convertFrom0to1 (param (id).getValue()); }

        /** A host change: the normalised value of a plain value, notifying the host and the attachments. */
        void hostSet (const juce::String& id, float plain)
        {
            auto& p = param (id);
            p.setValueNotifyingHost (p.convertTo0to1 (plain));
        }

        juce::StringArray displayTexts()
        {
            auto& d = simple().getTimeDisplay();
            return { d.getValueLabel (0).getText(), d.getValueLabel (1).getText() };
        }

        /** Lets every pending update (attachments, selectors, display) run. */
        void settle() { drainMessages(); }
    };
}
