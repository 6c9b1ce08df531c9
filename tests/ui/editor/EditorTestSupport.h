#pragma once

#include "tests/ui/controls/ControlTestSupport.h"
#include "ui/editor/PluginEditor.h"
#include "tests/plugin/params/ParamTestSupport.h"

/** Skips a test that needs a window of width x height on screen when the display is smaller, saying so. */
#define QV_SKIP_UNLESS_DISPLAY_HOLDS(width, height)                                                      \
    if (! qvtest::displayHolds (width, height))                                                           \
        GTEST_SKIP() << "needs a display whose user area holds " << (width) << " x " << (height)          \
                     << "; this one is " << qvtest::displayUserArea().toString()

namespace qvtest
{
    /** The stored window scale as the settings file holds it (NaN when it holds none). */
    inline double storedScaleInFile()
    {
        juce::PropertiesFile file (PluginSettingState::getSettingsFile(), juce::PropertiesFile::Options());
        return file.containsKey ("window_scalefactor") ? file.getDoubleValue ("window_scalefactor")
                                                       : std::numeric_limits<double>::quiet_NaN();
    }

    /** The user area of the display an editor opens on here: the main one (the tests' pointer stays on it). */
    inline juce::Rectangle<int> displayUserArea()
    {
        const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
        return display != nullptr ? display->userArea : juce::Rectangle<int>();
    }

    /** Whether the display's user area holds a window of the given size. */
    inline bool displayHolds (int width, int height)
    {
        const auto area = displayUserArea();
        return area.getWidth() >= width && area.getHeight() >= height;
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
