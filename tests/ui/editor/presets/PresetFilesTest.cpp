#include "tests/ui/editor/EditorTestSupport.h"
#include "tests/plugin/state/StateTestSupport.h"
#include "PresetTestSupport.h"
#include "tests/support/HostileXml.h"
#include "plugin/PluginProcessor.h"
#include "plugin/files/SafeFileWrite.h"
#include "ui/editor/presets/PresetArchive.h"
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
    constexpr int firstMasterIndex = 84;

    /** An editor with the save chooser answered by the test, and a scratch preset folder. */
    struct PresetFiles : qvtest::EditorFixture
    {
        qvtest::ScratchFolder scratch;
        struct ChooserCall { juce::String title; juce::File start; juce::String patterns; };
        std::vector<ChooserCall> chooserCalls;
        std::function<void (const juce::File&)> pendingChoice;

        void SetUp() override
        {
            open();
            processor.presetFolder = scratch.root.getFullPathName();
            editor->setPresetSaveChooser ([this] (const juce::String& title, const juce::File& start,
                                                  const juce::String& patterns, std::function<void (const juce::File&)> onChosen)
            {
                chooserCalls.push_back ({ title, start, patterns });
                pendingChoice = std::move (onChosen);
            });
        }

        void answerChooser (const juce::File& chosen)
        {
            auto onChosen = std::exchange (pendingChoice, nullptr);
            ASSERT_TRUE (onChosen != nullptr) << "no chooser is open";
            onChosen (chosen);
        }

        void saveAs (const juce::File& chosen)
        {
            editor->savePreset (true);
            answerChooser (chosen);
        }

        void answerQuestion (int result)
        {
            auto* question = editor->getOverwriteQuestion();
            ASSERT_NE (question, nullptr) << "no question is open";
            question->exitModalState (result);
            ASSERT_TRUE (qvtest::pumpUntil ([this] { return editor->getOverwriteQuestion() == nullptr; }));
        }

        /** The text the visible message window shows, or "". */
        juce::String message() const
        {
            auto* window = editor->getMessageWindow();
            return window != nullptr && window->isVisible() ? window->getMessage() : juce::String();
        }

        std::vector<float> parameters()
        {
            std::vector<float> values;
            for (int i = 0; i < processor.getParameterIds().size(); ++i)
                values.push_back (processor.getParameterByIndex (i));
            return values;
        }

        void scatter (float seed)
        {
            for (int i = 0; i < processor.getParameterIds().size(); ++i)
                qvtest::setNormalised (processor, i, std::fmod (seed + 0.137f * (float) i, 1.0f));
        }

        /** Loads the archive at path as the preset menu does: list rebuilt, its id dispatched. */
        void loadFromMenu (const juce::File& archive)
        {
            editor->buildPresetMenu (processor.getPresetFolder(), processor.getCurrentPresetPath());
            const int index = editor->presetFileList.indexOf (archive.getFullPathName());
            ASSERT_GE (index, 0) << archive.getFullPathName() << " is not in the preset list";
            editor->handleMainMenu (index + 1);
        }

        /** Lets any handed-over state apply and the load guard clear. */
        void settle()
        {
            qvtest::waitForState (processor);
            ASSERT_TRUE (qvtest::pumpUntil ([this] { return ! editor->isPresetLoadPending(); }));
        }
    };

    std::unique_ptr<juce::XmlElement> entryState (const juce::File& archive)
    {
        const auto content = qvtest::contentOf (archive);
        return content.texts.empty() ? nullptr : juce::parseXML (content.texts.front());
    }

    juce::String labelText (juce::Component& c)
    {
        for (auto* child : c.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                return label->getText();
        return {};
    }

    juce::StringArray buttonTexts (juce::Component& c)
    {
        juce::StringArray texts;
        for (auto* child : c.getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*> (child))
                texts.add (button->getButtonText());
        return texts;
    }
}

TEST_F (PresetFiles, SaveAsWritesOneArchiveNamedAfterTheChoice)
{
    const struct { const char* chosen; const char* archive; const char* entry; const char* name; } cases[] = {
        { "x", "x.zip", "x.qvpreset", "x" },
        { "x.zip", "x.zip", "x.qvpreset", "x" },
        { "x.qvpreset", "x.zip", "x.qvpreset", "x" },
        { "x.ZIP", "x.ZIP.zip", "x.ZIP.qvpreset", "x.ZIP" },
        { "x.QVPRESET", "x.zip", "x.QVPRESET", "x" },
    };

    int row = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.chosen);
        // Each row in a folder of its own, not there yet: the save makes it.
        const auto folder = scratch.root.getChildFile ("row" + juce::String (row++));
        const auto archive = folder.getChildFile (c.archive);
        const auto previousPath = processor.getCurrentPresetPath();

        saveAs (folder.getChildFile (c.chosen));

        EXPECT_EQ (message(), "");
        EXPECT_EQ (editor->getOverwriteQuestion(), nullptr);
        // The archive and nothing else: no intermediate or temporary file stays beside it.
        juce::StringArray files;
        for (const auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
            files.add (f.getFileName());
        EXPECT_EQ (files, juce::StringArray (c.archive));

        const auto content = qvtest::contentOf (archive);
        ASSERT_EQ (content.names, juce::StringArray (c.entry));
        EXPECT_TRUE (content.texts[0].startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
        EXPECT_LT (std::abs ((content.times[0] - juce::Time::getCurrentTime()).inSeconds()), 5.0);
        const auto state = juce::parseXML (content.texts[0]);
        ASSERT_NE (state, nullptr);
        EXPECT_EQ (state->getTagName(), "QVTESSELFREE");
        EXPECT_EQ (state->getStringAttribute ("presetName"), c.name);
        EXPECT_EQ (state->getStringAttribute ("lastPresetFolder"), previousPath);

        EXPECT_EQ (processor.presetName.toString(), c.name);
        EXPECT_EQ (processor.getCurrentPresetPath(), archive.getFullPathName());
        EXPECT_EQ (processor.lastSaveLocation, folder.getFullPathName());
    }

    // The chooser: its title and patterns; the first starts in the preset folder, later ones where the
    // last save went.
    ASSERT_EQ (chooserCalls.size(), std::size (cases));
    EXPECT_EQ (chooserCalls[0].title, "save preset as...");
    EXPECT_EQ (chooserCalls[0].patterns, "*.qvpreset; *.zip");
    EXPECT_EQ (chooserCalls[0].start, scratch.root);
    EXPECT_EQ (chooserCalls[3].start, scratch.root.getChildFile ("row2"));
}

// The cases that open a real window: the suite's name ends in Window, so the small-display run takes them.
struct PresetFilesWindow : PresetFiles {};

TEST_F (PresetFilesWindow, SaveRewritesInPlaceAndSaveAsAsksOnceBeforeReplacing)
{
    // A file of the entry's name beside the archive is the user's own: saves neither use nor remove it.
    const auto own = scratch.write ("x.qvpreset", qvtest::bytesOf ("the user's own file"));

    // Without a current preset, Save is Save as.
    editor->savePreset (false);
    answerChooser (scratch.root.getChildFile ("x"));
    const auto archive = scratch.root.getChildFile ("x.zip");
    ASSERT_TRUE (archive.existsAsFile());

    // Save: the same archive, no chooser, the changed state inside.
    qvtest::setNormalised (processor, 3, 0.875f);
    editor->savePreset (false);
    EXPECT_EQ (chooserCalls.size(), 1u);
    EXPECT_EQ (scratch.names(), juce::StringArray ("x.qvpreset", "x.zip"));
    EXPECT_EQ (qvtest::contentOf (archive).names, juce::StringArray ("x.qvpreset"));
    EXPECT_NEAR (entryState (archive)->getDoubleAttribute (processor.getParameterIds()[3]), processor.getParameterByIndex (3), 1.0e-6);
    EXPECT_EQ (processor.getCurrentPresetPath(), archive.getFullPathName());

    // A cancelled chooser does nothing.
    juce::MemoryBlock before;
    archive.loadFileAsData (before);
    editor->savePreset (true);
    answerChooser ({});
    EXPECT_EQ (editor->getOverwriteQuestion(), nullptr);

    // Save as onto the existing archive asks once, naming it, and writes nothing until answered.
    qvtest::setNormalised (processor, 3, 0.125f);
    for (const int answer : { 0, 1 })
    {
        SCOPED_TRACE (answer);
        saveAs (scratch.root.getChildFile ("x.qvpreset"));
        auto* question = editor->getOverwriteQuestion();
        ASSERT_NE (question, nullptr);
        EXPECT_EQ (question->getName(), "Overwrite existing file?");
        EXPECT_TRUE (labelText (*question).endsWith (archive.getFullPathName())) << labelText (*question);
        EXPECT_EQ (buttonTexts (*question), juce::StringArray ("Overwrite", "Cancel"));
        EXPECT_EQ (scratch.snapshot().at ("x.zip"), before);

        answerQuestion (answer);
        EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
        EXPECT_EQ (scratch.names(), juce::StringArray ("x.qvpreset", "x.zip"));
        EXPECT_EQ (scratch.snapshot().at ("x.zip") == before, answer == 0);
    }
    EXPECT_NEAR (entryState (archive)->getDoubleAttribute (processor.getParameterIds()[3]), processor.getParameterByIndex (3), 1.0e-6);
    EXPECT_EQ (own.loadFileAsString(), "the user's own file");
    EXPECT_EQ (message(), "");
}

// The write fails after the archive has been built: the old archive, the name, the path and the last
// save folder all stay, and the message names the archive.
TEST_F (PresetFilesWindow, FailedSaveChangesNothingAndSaysWhy)
{
    saveAs (scratch.root.getChildFile ("x"));
    qvtest::setNormalised (processor, 3, 0.625f);
    const auto files = scratch.snapshot();
    const auto name = processor.presetName.toString();
    const auto path = processor.getCurrentPresetPath();
    const auto lastFolder = processor.lastSaveLocation;

    const struct { const char* what; const char* archive; std::function<void (PresetFiles&)> save; } cases[] = {
        { "save", "x.zip", [] (PresetFiles& t) { t.editor->savePreset (false); } },
        { "save as a new archive", "y.zip", [] (PresetFiles& t) { t.saveAs (t.scratch.root.getChildFile ("y")); } },
        { "save as over the archive", "x.zip", [] (PresetFiles& t)
          {
              t.saveAs (t.scratch.root.getChildFile ("x.zip"));
              t.answerQuestion (1);
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        {
            SafeFileWrite::ScopedFailure failing;
            c.save (*this);
        }
        EXPECT_EQ (scratch.snapshot(), files);
        EXPECT_EQ (processor.presetName.toString(), name);
        EXPECT_EQ (processor.getCurrentPresetPath(), path);
        EXPECT_EQ (processor.lastSaveLocation, lastFolder);
        EXPECT_TRUE (message().startsWith ("Could not save the preset \"" + juce::String (c.archive) + "\": ")) << message();
        EXPECT_TRUE (message().contains ("simulated failure")) << message();
        editor->closeMessageWindow();
    }
}

// A preset whose archive name takes 250 of the file system's 255 bytes saves, saves over itself and
// loads back: the temporary file of the save never makes the name too long.
TEST_F (PresetFiles, LongestNamesSaveOverThemselvesAndLoadBack)
{
    const auto name = juce::String::repeatedString ("n", 246);
    const auto archive = scratch.root.getChildFile (name + ".zip");
    ASSERT_EQ (archive.getFileName().getNumBytesAsUTF8(), 250u);

    saveAs (scratch.root.getChildFile (name));
    ASSERT_TRUE (archive.existsAsFile()) << message();
    scatter (0.4f);
    const auto saved = parameters();
    editor->savePreset (false);
    EXPECT_EQ (message(), "");
    EXPECT_EQ (scratch.names(), juce::StringArray (archive.getFileName()));

    scatter (0.9f);
    ASSERT_TRUE (qvtest::pumpUntil ([this] { return processor.presetName.toString().endsWith ("*"); }));
    processor.setCurrentPresetPath ({});
    loadFromMenu (archive);
    settle();
    EXPECT_EQ (message(), "");
    EXPECT_EQ (parameters(), saved);
    EXPECT_EQ (processor.presetName.toString(), name);
    EXPECT_EQ (processor.getCurrentPresetPath(), archive.getFullPathName());
}

// Answers that arrive after the editor closed find nothing to do.
TEST_F (PresetFilesWindow, AnswersAfterTheEditorClosedDoNothing)
{
    saveAs (scratch.root.getChildFile ("x"));
    const auto files = scratch.snapshot();

    editor->savePreset (true);
    auto lateChoice = std::exchange (pendingChoice, nullptr);
    saveAs (scratch.root.getChildFile ("x"));
    ASSERT_NE (editor->getOverwriteQuestion(), nullptr);

    editor.reset();
    qvtest::dispatchPendingMessages();
    lateChoice (scratch.root.getChildFile ("late"));
    EXPECT_EQ (scratch.snapshot(), files);
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}

TEST_F (PresetFiles, RoundTripThroughAnArchiveRestoresTheStateAndResavesTheSameEntry)
{
    scatter (0.31f);
    processor.getUiState().setProperty ("procorder", "TB:3 1 2 6 5 4", nullptr);
    const auto saved = parameters();
    saveAs (scratch.root.getChildFile ("trip"));
    // Saved once more in place, the entry records its own archive as the last preset: the re-save
    // after the load then has no reason to differ at all (the attribute's length moves line breaks).
    editor->savePreset (false);
    const auto archive = scratch.root.getChildFile ("trip.zip");
    const auto first = qvtest::contentOf (archive).texts.at (0);
    ASSERT_TRUE (first.contains ("lastPresetFolder=\"" + archive.getFullPathName() + "\""));

    scatter (0.77f);
    processor.getUiState().setProperty ("procorder", "TB:1 2 3 4 5 6", nullptr);
    processor.setCurrentPresetPath ({});
    loadFromMenu (archive);
    EXPECT_FALSE (processor.isStatePending()) << "no host plays: the preset is applied as it is picked";
    settle();

    EXPECT_EQ (parameters(), saved);
    EXPECT_EQ (processor.getUiState()["procorder"].toString(), "TB:3 1 2 6 5 4");
    EXPECT_EQ (processor.getCurrentPresetPath(), archive.getFullPathName());
    EXPECT_EQ (message(), "");

    editor->savePreset (false);
    const auto second = qvtest::contentOf (archive).texts.at (0);
    EXPECT_EQ (second, first);
}

TEST_F (PresetFiles, CopyChangePasteRestoresEveryParameterButTheLockedMaster)
{
    // Close the host-restore window first, as any applied state does: from then on the lock counts.
    processor.setPendingState (std::make_unique<juce::XmlElement> ("ANOTHERPLUGIN"));
    qvtest::waitForState (processor);

    for (const bool locked : { false, true })
    {
        SCOPED_TRACE (locked);
        processor.getUiState().setProperty ("masterlock", locked ? 1 : 0, nullptr);
        scatter (0.21f);
        const auto copied = parameters();
        editor->copyPresetToClipboard();

        const auto text = juce::SystemClipboard::getTextFromClipboard();
        EXPECT_TRUE (text.startsWith ("<QVTESSELFREE "));
        EXPECT_FALSE (text.containsAnyOf ("\r\n"));
        EXPECT_FALSE (text.contains ("<?xml"));

        scatter (0.58f);
        const auto changed = parameters();
        editor->pastePresetFromClipboard();
        EXPECT_FALSE (processor.isStatePending()) << "no host plays: the state is applied as it is pasted";
        EXPECT_FALSE (editor->isPresetLoadPending());
        qvtest::waitForState (processor);

        const auto pasted = parameters();
        for (size_t i = 0; i < pasted.size(); ++i)
            EXPECT_EQ (pasted[i], (locked && i >= (size_t) firstMasterIndex) ? changed[i] : copied[i])
                << processor.getParameterIds()[(int) i];
        EXPECT_EQ (message(), "");
    }
}

namespace
{
    const juce::MemoryBlock& hundredMiBOfZerosDeflated()
    {
        static const juce::MemoryBlock data = []
        {
            juce::MemoryOutputStream out;
            {
                juce::GZIPCompressorOutputStream zip (out, 9, juce::GZIPCompressorOutputStream::windowBitsRaw);
                juce::HeapBlock<char> zeros (1 << 20, true);
                for (int i = 0; i < 100; ++i)
                    zip.write (zeros, 1 << 20);
                zip.flush();
            }
            return out.getMemoryBlock();
        }();
        return data;
    }

    // A state this plug-in would take, apart from what makes each case hostile.
    juce::MemoryBlock evilState (QvtesselAudioProcessor& p)
    {
        auto state = p.createStateXml();
        state.setAttribute ("presetName", "evil");
        for (const auto& id : p.getParameterIds())
            state.setAttribute (id, 0.5);
        return PresetArchive::entryText (state);
    }

    juce::MemoryBlock cut (const juce::MemoryBlock& b, size_t size)
    {
        return { b.getData(), juce::jmin (size, b.getSize()) };
    }
}

// Hostile files through every road that reads one, and hostile text through the clipboard: each is
// refused with a message naming it and why, and nothing changes anywhere.
TEST_F (PresetFiles, HostileInputsChangeNothingAndSayWhy)
{
    const auto zeros = hundredMiBOfZerosDeflated();
    EXPECT_LT (zeros.getSize(), 200000u);
    const auto state = evilState (processor);
    const auto stateSize = (juce::uint32) state.getSize();
    juce::MemoryBlock goodArchive;
    ASSERT_TRUE (PresetArchive::build (*juce::parseXML (state.toString()), "good.qvpreset", juce::Time::getCurrentTime(), goodArchive).wasOk());

    const auto wrongTag = qvtest::bytesOf ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<OTHERPLUGIN presetName=\"evil\"/>");
    const auto wrongCase = qvtest::bytesOf ("<qvtesselfree presetName=\"evil\" amp_vol=\"0.5\"/>");
    const auto entities = qvtest::bytesOf (
        "<?xml version=\"1.0\"?>\n<!DOCTYPE QVTESSELFREE [\n<!ENTITY a \"aaaaaaaaaaaaaaaa\">\n"
        "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">\n"
        "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">\n]>\n"
        "<QVTESSELFREE presetName=\"&c;\"/>");
    const auto invalidUtf8 = qvtest::bytesOf ("<QVTESSELFREE presetName=\"\xc3\x28\xff\" amp_vol=\"0.5\"/>");

    const struct
    {
        const char* what;
        juce::MemoryBlock archive;     // empty: a sparse file over the cap
        const char* reason;
        const juce::MemoryBlock* pasted;
    } cases[] = {
        { "100 MiB entry of zeros", qvtest::zipOf ({ { qvtest::bytesOf ("x.qvpreset"), zeros, 8, 100u << 20 } }),
          "it unpacks to more than 8 MB", nullptr },
        { "header understating its size", qvtest::zipOf ({ { qvtest::bytesOf ("x.qvpreset"), zeros, 8, 1000 } }),
          "it unpacks to more than 8 MB", nullptr },
        { "header overstating its size", qvtest::zipOf ({ { qvtest::bytesOf ("x.qvpreset"), qvtest::deflated (state, 1), 8, stateSize + 100 } }),
          "it is damaged", nullptr },
        { "wrong root tag", qvtest::zipOfText (wrongTag), "does not hold a preset of this plug-in", &wrongTag },
        { "root tag in other letter case", qvtest::zipOfText (wrongCase), "does not hold a preset of this plug-in", &wrongCase },
        { "DOCTYPE with nested ENTITY", qvtest::zipOfText (entities), "does not hold a preset of this plug-in", &entities },
        { "invalid UTF-8", qvtest::zipOfText (invalidUtf8), "does not hold a preset of this plug-in", &invalidUtf8 },
        { "truncated archive", cut (goodArchive, goodArchive.getSize() / 2), "it is not a preset file", nullptr },
        { "not a ZIP", qvtest::bytesOf ("PK\x03\x04 but nothing after"), "it is not a preset file", nullptr },
        { "empty ZIP", qvtest::zipOf ({}), "it is not a preset file", nullptr },
        { "file over 8 MiB", {}, "it is larger than 8 MB", nullptr },
    };

    // The texts built to hurt a parser, each as an archive's entry and as pasted text.
    struct XmlRow { juce::String what; juce::MemoryBlock archive; const char* reason; juce::MemoryBlock pasted; };
    std::vector<XmlRow> xmlRows;
    for (const auto& c : qvtest::hostileXmlCases())
    {
        const juce::MemoryBlock text (c.text.data(), c.text.size());
        xmlRows.push_back ({ c.what, qvtest::zipOfText (text), "does not hold a preset of this plug-in", text });
    }

    // The current preset is an archive of its own, so any change of path would show.
    saveAs (scratch.root.getChildFile ("current"));
    const auto currentPath = processor.getCurrentPresetPath();
    const auto name = processor.presetName.toString();
    const auto before = parameters();

    struct Row { juce::String what; const juce::MemoryBlock& archive; const char* reason; const juce::MemoryBlock* pasted; };
    std::vector<Row> rows;
    for (const auto& c : cases)
        rows.push_back ({ c.what, c.archive, c.reason, c.pasted });
    for (const auto& c : xmlRows)
        rows.push_back ({ c.what, c.archive, c.reason, &c.pasted });

    int row = 0;
    for (const auto& c : rows)
    {
        SCOPED_TRACE (c.what);
        const auto file = scratch.root.getChildFile ("hostile" + juce::String (row++) + ".zip");
        if (c.archive.isEmpty())
        {
            juce::FileOutputStream out (file);
            ASSERT_TRUE (out.openedOk());
            out.setPosition ((juce::int64) PresetArchive::maxBytes);
            out.writeByte (0);
        }
        else
        {
            file.replaceWithData (c.archive.getData(), c.archive.getSize());
        }
        const auto files = scratch.snapshot();

        auto expectNothingChanged = [&] (const juce::String& route, const juce::String& named)
        {
            SCOPED_TRACE (route);
            qvtest::dispatchPendingMessages();
            EXPECT_FALSE (processor.isStatePending());   // nothing was handed over, nor is on its way
            EXPECT_EQ (parameters(), before);
            EXPECT_EQ (processor.presetName.toString(), name);
            EXPECT_EQ (processor.getCurrentPresetPath(), currentPath);
            EXPECT_EQ (scratch.snapshot(), files);
            EXPECT_TRUE (message().contains (named)) << message();
            EXPECT_TRUE (message().contains (c.reason)) << message();
            editor->closeMessageWindow();
            ASSERT_TRUE (qvtest::pumpUntil ([this] { return ! editor->isPresetLoadPending(); }));
        };

        const auto quoted = "\"" + file.getFileName() + "\"";
        loadFromMenu (file);
        expectNothingChanged ("menu", quoted);
        editor->stepPreset (true);   // from the current archive to this one, its only neighbour
        expectNothingChanged ("step", quoted);
        editor->loadPresetArchive (file.getFullPathName());
        expectNothingChanged ("load", quoted);
        editor->filesDropped ({ file.getFullPathName() }, 10, 10);
        expectNothingChanged ("drop", quoted);
        EXPECT_FALSE (editor->isPresetLoadPending());

        if (c.pasted != nullptr)
        {
            // The clipboard holds the bytes as they are, valid text or not.
            const auto* bytes = static_cast<const char*> (c.pasted->getData());
            juce::SystemClipboard::copyTextToClipboard (juce::String (juce::CharPointer_UTF8 (bytes),
                                                                      juce::CharPointer_UTF8 (bytes + c.pasted->getSize())));
            editor->pastePresetFromClipboard();
            expectNothingChanged ("paste", "clipboard");
        }
        file.deleteFile();
    }
}

TEST_F (PresetFiles, ClipboardWithoutAPresetIsRefusedWithAMessage)
{
    const auto before = parameters();
    const struct { const char* what; juce::String text; const char* reason; } cases[] = {
        { "empty", {}, "the clipboard is empty." },
        { "plain words", "hello", "the clipboard does not hold a preset of this plug-in." },
        { "over the cap", juce::String::repeatedString ("a", (int) PresetArchive::maxBytes + 1), "the clipboard does not hold a preset of this plug-in." },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::SystemClipboard::copyTextToClipboard (c.text);
        editor->pastePresetFromClipboard();
        EXPECT_FALSE (processor.isStatePending());
        EXPECT_TRUE (message().contains (c.reason)) << message();
        EXPECT_EQ (parameters(), before);
        editor->closeMessageWindow();
    }
}

TEST_F (PresetFiles, DropLoadsOnlyAFirstFileEndingExactlyInZip)
{
    // The archive sets one parameter that the drop must bring.
    scatter (0.4f);
    saveAs (scratch.root.getChildFile ("good"));
    const auto good = scratch.root.getChildFile ("good.zip");
    const auto loadedValue = processor.getParameterByIndex (5);
    const auto upper = scratch.root.getChildFile ("GOOD.ZIP");
    ASSERT_TRUE (good.copyFileTo (upper));
    const auto text = scratch.root.getChildFile ("notes.txt");
    ASSERT_TRUE (text.replaceWithText ("notes"));
    processor.setCurrentPresetPath ("/elsewhere/current.zip");

    const struct { const char* what; juce::StringArray files; bool loads; } cases[] = {
        { "one archive", { good.getFullPathName() }, true },
        { "first of two", { good.getFullPathName(), text.getFullPathName() }, true },
        { "archive second", { text.getFullPathName(), good.getFullPathName() }, false },
        { "capital extension", { upper.getFullPathName() }, false },
        { "nothing", {}, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        scatter (0.9f);
        const auto changedValue = processor.getParameterByIndex (5);
        ASSERT_NE (changedValue, loadedValue);

        editor->filesDropped (c.files, 5, 5);
        EXPECT_FALSE (processor.isStatePending()) << "no host plays: a dropped preset is applied at once";
        EXPECT_FALSE (editor->isPresetLoadPending());
        qvtest::waitForState (processor);

        EXPECT_EQ (processor.getParameterByIndex (5), c.loads ? loadedValue : changedValue);
        EXPECT_EQ (processor.getCurrentPresetPath(), "/elsewhere/current.zip");
        EXPECT_FALSE (editor->isPresetLoadPending());
        EXPECT_EQ (message(), "");
    }
    EXPECT_TRUE (editor->isInterestedInFileDrag ({ text.getFullPathName() }));
}

// Steps go through the menu's dispatcher: each loads its archive and makes it current, and a step
// while a load is still pending is dropped.
TEST_F (PresetFiles, StepsLoadNeighbouringArchivesUnderTheLoadGuard)
{
    std::map<juce::String, float> valueOf;
    for (const auto* name : { "a", "b", "c" })
    {
        scatter ((float) valueOf.size() * 0.25f + 0.1f);
        saveAs (scratch.root.getChildFile (name));
        valueOf[name] = processor.getParameterByIndex (1);
    }
    processor.setCurrentPresetPath ({});
    scatter (0.9f);
    // The changes mark the name modified half a second later; let that pass before loading.
    ASSERT_TRUE (qvtest::pumpUntil ([this] { return processor.presetName.toString() == "c*"; }));

    const struct { bool next; const char* current; } steps[] = {
        { true, "a" }, { true, "b" }, { true, "c" }, { true, "a" }, { false, "c" }, { false, "b" },
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE (juce::String (step.next ? "next to " : "previous to ") + step.current);
        editor->stepPreset (step.next);
        EXPECT_TRUE (editor->isPresetLoadPending());
        editor->stepPreset (step.next);   // dropped: the first is still loading
        settle();
        const auto archive = scratch.root.getChildFile (juce::String (step.current) + ".zip");
        EXPECT_EQ (processor.getCurrentPresetPath(), archive.getFullPathName());
        EXPECT_EQ (processor.getParameterByIndex (1), valueOf[step.current]);
        EXPECT_EQ (processor.presetName.toString(), step.current);
    }

    // A step whose archive has gone bad loads nothing, keeps the path and says why.
    scratch.write ("a.zip", qvtest::bytesOf ("no longer an archive"));
    editor->stepPreset (true);   // from b to c
    settle();
    editor->stepPreset (true);   // from c to the broken a
    settle();
    EXPECT_EQ (processor.getCurrentPresetPath(), scratch.root.getChildFile ("c.zip").getFullPathName());
    EXPECT_TRUE (message().startsWith ("Could not load the preset \"a.zip\": ")) << message();
}

// A pipe, a socket and a link loop named like an archive: the menu builds without them, and a pick
// or a step of such a path is refused at once with the usual message (a read would block forever).
TEST_F (PresetFiles, PipesSocketsAndLinkLoopsAreNeverOpened)
{
    saveAs (scratch.root.getChildFile ("a"));
    const auto current = processor.getCurrentPresetPath();
    const auto before = parameters();

    const auto pipe = scratch.root.getChildFile ("b pipe.zip");
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);

    const auto socketFile = scratch.root.getChildFile ("c socket.zip");
    const int sock = ::socket (AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE (sock, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::strncpy (address.sun_path, socketFile.getFullPathName().toRawUTF8(), sizeof (address.sun_path) - 1);
    ASSERT_EQ (::bind (sock, reinterpret_cast<sockaddr*> (&address), sizeof (address)), 0);

    const auto loop = scratch.root.getChildFile ("d loop.zip");
    ASSERT_EQ (::symlink (loop.getFullPathName().toRawUTF8(), loop.getFullPathName().toRawUTF8()), 0);

    editor->buildPresetMenu (processor.getPresetFolder(), current);
    EXPECT_EQ (editor->presetFileList, juce::Array<juce::String> { current });

    // A step goes round to the one archive there is: the scan behind it lists nothing else.
    editor->stepPreset (true);
    settle();
    EXPECT_EQ (processor.getCurrentPresetPath(), current);
    EXPECT_EQ (message(), "");

    for (const auto& special : { pipe, socketFile, loop })
    {
        SCOPED_TRACE (special.getFileName());
        // A pick from a list made just before the file turned into what it is now.
        editor->presetFileList = { current, special.getFullPathName() };
        editor->loadSelectedPreset (2);
        EXPECT_TRUE (message().startsWith ("Could not load the preset \"" + special.getFileName() + "\": ")) << message();
        EXPECT_FALSE (processor.isStatePending());
        EXPECT_EQ (processor.getCurrentPresetPath(), current);
        EXPECT_EQ (parameters(), before);
        editor->closeMessageWindow();

        // A drop of it goes the same way.
        editor->filesDropped ({ special.getFullPathName() }, 5, 5);
        EXPECT_TRUE (message().startsWith ("Could not load the preset \"" + special.getFileName() + "\": ")) << message();
        EXPECT_FALSE (processor.isStatePending());
        editor->closeMessageWindow();
    }
    ::close (sock);
}

// Names holding backslashes, quotes, markup characters, blanks of every kind, control characters
// and text beyond ASCII save and load back; entry names are never paths, so any of them reads.
TEST_F (PresetFiles, AnyNameTheProductWritesLoadsBack)
{
    const struct { const char* name; juce::String readBack; } cases[] = {
        { "back\\slash\\", "back\\slash\\" },
        { "quote\" apostrophe' amp& lt< gt>", "quote\" apostrophe' amp& lt< gt>" },
        { "tab\tline\nreturn\r", "tab\tline\nreturn\r" },
        { "bell\x07 escape\x1b", juce::String (juce::CharPointer_UTF8 ("bell\xef\xbf\xbd escape\xef\xbf\xbd")) },
        { "\xc3\xbcml\xc3\xa4ut \xe2\x9c\x93 \xf0\x9f\x8e\xb9", juce::String (juce::CharPointer_UTF8 ("\xc3\xbcml\xc3\xa4ut \xe2\x9c\x93 \xf0\x9f\x8e\xb9")) },
    };

    for (const auto& c : cases)
    {
        const auto name = juce::String (juce::CharPointer_UTF8 (c.name));
        SCOPED_TRACE (name.toStdString());
        scatter (0.3f);
        saveAs (scratch.root.getChildFile (name));
        const auto archive = scratch.root.getChildFile (name + ".zip");
        ASSERT_TRUE (archive.existsAsFile());
        const auto saved = parameters();

        // Once the changes have marked the name modified, no later mark can end the check below first.
        scatter (0.7f);
        ASSERT_TRUE (qvtest::pumpUntil ([this] { return processor.presetName.toString().endsWith ("*"); }));
        loadFromMenu (archive);
        settle();
        EXPECT_EQ (message(), "");
        EXPECT_EQ (processor.presetName.toString(), c.readBack);
        EXPECT_EQ (parameters(), saved);
        EXPECT_EQ (processor.getCurrentPresetPath(), archive.getFullPathName());
        archive.deleteFile();
    }

    // An entry named like a path in another archive's hands is only a name.
    for (const char* entryName : { "../../x", "/etc/x", "a\\b.qvpreset" })
    {
        SCOPED_TRACE (entryName);
        scatter (0.3f);
        const auto text = PresetArchive::entryText (processor.createStateXml());
        const auto saved = parameters();
        const auto file = scratch.write ("entry.zip", qvtest::zipOfText (text, entryName));
        const auto files = scratch.snapshot();
        scatter (0.7f);
        editor->loadPresetArchive (file.getFullPathName());
        settle();
        EXPECT_EQ (parameters(), saved);
        EXPECT_EQ (scratch.snapshot(), files);
    }
}
