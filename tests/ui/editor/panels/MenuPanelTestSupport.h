#pragma once

#include "tests/ui/editor/EditorTestSupport.h"
#include "tools/lookshot/LookShotSupport.h"
#include "ui/editor/panels/QvOverWritePresetWndw.h"

namespace qvtest
{
    /** An editor that records the commands the menu strip sends instead of running them. */
    struct CommandEditor : QvtesselAudioProcessorEditor
    {
        explicit CommandEditor (QvtesselAudioProcessor& p)
            : QvtesselAudioProcessorEditor (p, p.getOutputMeter (0), p.getOutputMeter (0), p.getOutputMeter (1),
                                            p.getInputLevelValue(), p.getProcessOrder(), p.getStateLoadingValue(),
                                            p.getStateLoadingValue(), p.getStateAppliedValue()) {}

        void showMainMenu (juce::Component* b) override      { calls.add ("main menu at " + b->getComponentID()); }
        void showPresetBrowser (juce::Component* b) override { calls.add ("preset menu at " + b->getComponentID()); }
        void handleMainMenu (int id) override                { calls.add ("command " + juce::String (id)); }
        void stepPreset (bool next) override                 { calls.add (next ? "step next" : "step previous"); }

        juce::StringArray calls;
    };

    /** A processor and a command-recording editor at a window scale, optionally in a focused desktop
        window (call-outs close at once while no window of the process has X focus). */
    struct MenuStripFixture : ::testing::Test
    {
        QvtesselAudioProcessor processor;
        std::unique_ptr<CommandEditor> editor;

        void open (float scale = 1.0f, bool onDesktop = false)
        {
            ignoreXErrors();
            processor.setResizeCorner (false);
            processor.setWindowScale (scale);
            editor = std::make_unique<CommandEditor> (processor);
            if (onDesktop)
                ASSERT_TRUE (lookshot::showFocusedWindow (*editor, { 20, 20 }));
        }

        QvTessel_MenuPanel& strip() { return editor->getMainPanel()->getMenuPanel(); }
        juce::TextButton& button (QvTessel_MenuPanel::Slot s) { return *strip().getButton (s); }

        /** The overwrite dialog inside the open box, or nullptr. */
        QvOverWritePresetWndw* dialog()
        {
            auto* box = strip().getOverwriteBox();
            return box == nullptr ? nullptr : dynamic_cast<QvOverWritePresetWndw*> (box->getChildComponent (0));
        }

        /** Presses Save and waits until the box shows. */
        bool openOverwriteBox()
        {
            button (QvTessel_MenuPanel::saveSlot).triggerClick();
            return pumpUntil ([this] { auto* box = strip().getOverwriteBox(); return box != nullptr && box->isShowing(); });
        }

        bool boxClosed()
        {
            return pumpUntil ([this] { return strip().getOverwriteBox() == nullptr; });
        }

        /** A left click through the window's peer at a point of a component, as the X server would send it. */
        static void clickAt (juce::Component& c, juce::Point<int> local)
        {
            auto* peer = c.getPeer();
            ASSERT_NE (peer, nullptr);
            const auto pos = peer->getComponent().getLocalPoint (&c, local).toFloat();
            for (auto mods : { juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), juce::ModifierKeys() })
            {
                peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, pos, mods,
                                        juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                        juce::Time::getCurrentTime().toMilliseconds());
                dispatchPendingMessages();
            }
        }

        void TearDown() override
        {
            editor.reset();
            dispatchPendingMessages();
            processor.setResizeCorner (true);
            processor.setWindowScale (1.0f);
        }
    };
}
