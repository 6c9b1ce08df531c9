#pragma once

#include "tests/ui/controls/ControlTestSupport.h"
#include "ui/editor/PluginEditor.h"
#include "tests/plugin/params/ParamTestSupport.h"
#include "tests/support/DisplayArea.h"


namespace qvtest
{
    /** The stored window scale as the settings file holds it (NaN when it holds none). */
    inline double storedScaleInFile()
    {
        juce::PropertiesFile file (PluginSettingState::getSettingsFile(), juce::PropertiesFile::Options());
        return file.containsKey ("window_scalefactor") ? file.getDoubleValue ("window_scalefactor")
                                                       : std::numeric_limits<double>::quiet_NaN();
    }

    /** An editor that records its randomiser requests instead of running them. */
    struct RecordingEditor : QvtesselAudioProcessorEditor
    {
        explicit RecordingEditor (QvtesselAudioProcessor& p)
            : QvtesselAudioProcessorEditor (p, p.getOutputMeter (0), p.getOutputMeter (0), p.getOutputMeter (1),
                                            p.getInputLevelValue(), p.getProcessOrder(), p.getStateLoadingValue(),
                                            p.getStateLoadingValue(), p.getStateAppliedValue()) {}

        void randomiseGroup (const juce::String& group, bool clear) override { calls.add ({ group, clear }); }
        juce::Array<std::pair<juce::String, bool>> calls;
    };

    /** A processor and the editor it creates, at a given stored scale and corner setting. */
    struct EditorFixture : ::testing::Test
    {
        QvtesselAudioProcessor processor;
        std::unique_ptr<QvtesselAudioProcessorEditor> editor;

        void open (float scale = 1.0f, bool corner = true)
        {
            processor.setResizeCorner (corner);
            processor.setWindowScale (scale);
            editor.reset (dynamic_cast<QvtesselAudioProcessorEditor*> (processor.createEditor()));
            ASSERT_NE (editor, nullptr);
        }

        QvTessel_MainPanel& mainPanel() { return *editor->getMainPanel(); }

        void TearDown() override
        {
            editor.reset();
            processor.setResizeCorner (true);
            processor.setWindowScale (1.0f);
        }
    };
}
