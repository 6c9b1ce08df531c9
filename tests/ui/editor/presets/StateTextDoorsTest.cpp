// Texts at and beyond their caps, and other encodings, through the preset doors: the menu, the step
// buttons and the clipboard. A refused state changes nothing, never becomes pending and says why; the
// valid state after it is taken.
#include "tests/ui/editor/EditorTestSupport.h"
#include "tests/plugin/state/StateTestSupport.h"
#include "tests/support/StateTextCases.h"
#include "PresetTestSupport.h"

namespace
{
    struct StateTextDoors : qvtest::EditorFixture
    {
        qvtest::ScratchFolder scratch;
        juce::File anchor, preset;

        void SetUp() override
        {
            open();
            processor.presetFolder = scratch.root.getFullPathName();
            anchor = scratch.write ("anchor.zip", qvtest::bytesOf ("never read"));
            preset = scratch.root.getChildFile ("preset.zip");
        }

        void writePreset (const std::string& text)
        {
            const auto archive = qvtest::zipOfText ({ text.data(), text.size() });
            ASSERT_TRUE (preset.replaceWithData (archive.getData(), archive.getSize()));
        }

        /** The text the visible message window shows, or "". */
        juce::String message() const
        {
            auto* window = editor->getMessageWindow();
            return window != nullptr && window->isVisible() ? window->getMessage() : juce::String();
        }

        /** Hands every case over through one door (made ready for it, then opened), and checks what
            became of it. */
        void runCases (const std::function<void (const qvtest::StateTextCase&)>& prepare,
                       const std::function<void()>& handOver, const juce::String& named)
        {
            for (const auto& c : qvtest::stateTextCases (processor.createStateText().toStdString()))
            {
                SCOPED_TRACE (c.what);
                prepare (c);
                const auto before = qvtest::stateOf (processor);
                handOver();
                EXPECT_FALSE (processor.isStatePending()) << "no host plays: a state taken is applied at its door";

                if (c.accepted)
                {
                    qvtest::waitForState (processor);
                    EXPECT_EQ (processor.presetName.toString(), juce::String (c.presetName));
                    EXPECT_EQ (message(), "");
                }
                else
                {
                    qvtest::dispatchPendingMessages();
                    EXPECT_FALSE (processor.isStatePending());
                    EXPECT_EQ (qvtest::stateOf (processor), before);
                    EXPECT_TRUE (message().contains (named)) << message();
                    editor->closeMessageWindow();
                }
                ASSERT_TRUE (qvtest::pumpUntil ([this] { return ! editor->isPresetLoadPending(); }));
            }
        }
    };
}

TEST_F (StateTextDoors, MenuPick)
{
    runCases ([this] (const qvtest::StateTextCase& c) { writePreset (c.text); },
              [this]
              {
                  editor->buildPresetMenu (processor.getPresetFolder(), processor.getCurrentPresetPath());
                  const int index = editor->presetFileList.indexOf (preset.getFullPathName());
                  ASSERT_GE (index, 0);
                  editor->handleMainMenu (index + 1);
              }, "\"preset.zip\"");
}

TEST_F (StateTextDoors, Step)
{
    runCases ([this] (const qvtest::StateTextCase& c)
              {
                  writePreset (c.text);
                  processor.setCurrentPresetPath (anchor.getFullPathName());
              },
              [this] { editor->stepPreset (true); },   // from the anchor to the preset, its only neighbour
              "\"preset.zip\"");
}

TEST_F (StateTextDoors, Paste)
{
    runCases ([] (const qvtest::StateTextCase& c)
              {
                  // The clipboard holds the bytes as they are, valid text or not.
                  juce::SystemClipboard::copyTextToClipboard (juce::String (juce::CharPointer_UTF8 (c.text.data()),
                                                                            juce::CharPointer_UTF8 (c.text.data() + c.text.size())));
              },
              [this] { editor->pastePresetFromClipboard(); }, "clipboard");
}
