// Opens the plug-in's editor at a window scale in a real desktop window, captures what the X server
// shows of that window and checks a few pixels of each panel. Run under an X display (the tests use
// Xvfb):
//
//   qv_editorshot [--scale S] [--out DIR] [--name STEM] [--set ID=VALUE]...
//
// saves DIR/STEM-<S x 100>.png (default scale 1, DIR ., STEM editor). Each --set gives a parameter a
// value in its own units before the editor opens (e.g. --set delaymode=3). The scale is stored as the
// window scale first, so the editor opens at it as a host would open it. Besides the fixed probes, the
// delay section is probed at places taken from its children's bounds.
#include "plugin/PluginProcessor.h"
#include "ui/editor/PluginEditor.h"
#include "XWindowCapture.h"
#include "DelaySectionProbes.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <iostream>

namespace
{
    class ShotWindow : public juce::DocumentWindow
    {
    public:
        explicit ShotWindow (juce::AudioProcessorEditor* editor)
            : juce::DocumentWindow ("QV-Tessel_free", juce::Colours::black, 0, true)
        {
            setUsingNativeTitleBar (false);
            setTitleBarHeight (0);
            setContentOwned (editor, true);
            setTopLeftPosition (0, 0);
            setVisible (true);
        }
    };

    /** A pixel that a panel shows at scale 1, and where it lies inside that panel at scale 1. */
    struct Probe
    {
        const char* name;
        std::function<juce::Component* (QvTessel_MainPanel&)> panel;
        juce::Rectangle<int> panelAtScale1;
        juce::Point<int> pointAtScale1;
        juce::uint32 argb;
    };

    const std::vector<Probe>& probes()
    {
        using MP = QvTessel_MainPanel;
        static const std::vector<Probe> table {
            { "left margin", nullptr, { 0, 0, 950, 390 }, { 0, 200 }, 0xff202020 },
            { "right margin", nullptr, { 0, 0, 950, 390 }, { 949, 200 }, 0xff202020 },
            { "menu strip", [] (MP& m) -> juce::Component* { return &m.getMenuPanel(); }, { 1, 0, 948, 25 }, { 121, 10 }, 0xff5c8a70 },
            { "amp/pan", [] (MP& m) -> juce::Component* { return &m.getAmpPanPanel(); }, { 550, 25, 87, 275 }, { 555, 175 }, 0xffc7c7bb },
            { "EQ column", [] (MP& m) -> juce::Component* { return &m.getEqPanel(); }, { 637, 25, 199, 275 }, { 674, 190 }, 0xffc7c7bb },
            { "EQ panel", [] (MP& m) -> juce::Component* { return &m.getEqPanel(); }, { 637, 25, 199, 275 }, { 641, 225 }, 0xffdbdbce },
            { "ducker", [] (MP& m) -> juce::Component* { return &m.getDuckerPanel(); }, { 836, 25, 113, 275 }, { 944, 175 }, 0xffc7c7bb },
            { "master", [] (MP& m) -> juce::Component* { return &m.getMasterSection(); }, { 1, 300, 948, 64 }, { 646, 305 }, 0xff888880 },
            { "randomiser", [] (MP& m) -> juce::Component* { return &m.getMasterSection().getRndPanel(); }, { 1, 300, 284, 64 }, { 21, 345 }, 0xff76766f },
        };
        return table;
    }

    /** The probe's point at the current scale: the same relative place inside the panel's bounds now. */
    juce::Point<int> placeProbe (const Probe& probe, QvtesselAudioProcessorEditor& editor)
    {
        auto now = editor.getLocalBounds();
        if (probe.panel == nullptr) // the editor's 1-pixel margins: the first or the last column
            return { probe.pointAtScale1.x == 0 ? 0 : now.getWidth() - 1, probe.pointAtScale1.y * now.getHeight() / 390 };

        auto* panel = probe.panel (*editor.getMainPanel());
        now = editor.getLocalArea (panel, panel->getLocalBounds());
        const auto from = probe.panelAtScale1;
        const auto place = [] (int p, int start, int size, int newStart, int newSize)
        {
            return newStart + (int) std::floor ((double) (p - start) * newSize / size + 0.5 * newSize / size);
        };
        return { place (probe.pointAtScale1.x, from.getX(), from.getWidth(), now.getX(), now.getWidth()),
                 place (probe.pointAtScale1.y, from.getY(), from.getHeight(), now.getY(), now.getHeight()) };
    }

    class EditorShot : public juce::JUCEApplication, private juce::Timer
    {
    public:
        const juce::String getApplicationName() override    { return "qv_editorshot"; }
        const juce::String getApplicationVersion() override { return "1.0.2"; }
        bool moreThanOneInstanceAllowed() override          { return true; }

        void initialise (const juce::String& commandLine) override
        {
            auto args = juce::StringArray::fromTokens (commandLine, true);
            juce::File outDir = juce::File::getCurrentWorkingDirectory();
            juce::String stem = "editor";
            juce::StringArray settings;
            for (int i = 0; i + 1 < args.size(); ++i)
            {
                if (args[i] == "--name")
                    stem = args[i + 1].unquoted();
                else if (args[i] == "--set")
                    settings.add (args[i + 1].unquoted());
                else if (args[i] == "--scale")
                    scale = args[i + 1].getFloatValue();
                else if (args[i] == "--out")
                    outDir = juce::File::getCurrentWorkingDirectory().getChildFile (args[i + 1].unquoted());
            }
            outDir.createDirectory();
            output = outDir.getChildFile (stem + "-" + juce::String (juce::roundToInt (scale * 100.0f)) + ".png");

            processor = std::make_unique<QvtesselAudioProcessor>();
            for (auto& setting : settings)
            {
                auto* param = processor->getValueTreeState().getParameter (setting.upToFirstOccurrenceOf ("=", false, false));
                if (param == nullptr)
                {
                    std::cerr << "no parameter for --set " << setting << std::endl;
                    setApplicationReturnValue (1);
                    quit();
                    return;
                }
                param->setValueNotifyingHost (param->convertTo0to1 (setting.fromFirstOccurrenceOf ("=", false, false).getFloatValue()));
            }
            processor->setWindowScale (scale);
            window = std::make_unique<ShotWindow> (processor->createEditor());
            startTimer (200);
        }

        void shutdown() override
        {
            window.reset();
            processor.reset();
        }

    private:
        void timerCallback() override
        {
            // Wait for what the window shows rather than for a fixed time: the server may be slow.
            waitedMs += getTimerInterval();
            const bool ok = check (waitedMs >= timeoutMs);
            if (ok || waitedMs >= timeoutMs)
            {
                stopTimer();
                setApplicationReturnValue (ok ? 0 : 1);
                quit();
            }
        }

        bool check (bool final)
        {
            auto* editor = dynamic_cast<QvtesselAudioProcessorEditor*> (window->getContentComponent());
            if (editor == nullptr || window->getPeer() == nullptr || ! editor->isShowing())
            {
                if (final)
                    std::cerr << "the editor is not showing in a desktop window" << std::endl;
                return false;
            }

            const auto expected = EditorSizeRules::sizeForScale (scale);
            if (editor->getWidth() != expected.x || editor->getHeight() != expected.y)
            {
                std::cerr << "unexpected editor size " << editor->getWidth() << " x " << editor->getHeight() << std::endl;
                return false;
            }

            const auto capture = xcapture::captureWindow (*window);
            if (! capture.isValid())
                return false;
            const auto shown = capture.getClippedImage (window->getLocalArea (editor, editor->getLocalBounds()));

            juce::StringArray failures;
            for (const auto& probe : probes())
            {
                const auto at = placeProbe (probe, *editor);
                const auto pixel = shown.getPixelAt (at.x, at.y);
                if (pixel.getARGB() != probe.argb)
                    failures.add (juce::String (probe.name) + " at " + at.toString() + ": "
                                  + pixel.toDisplayString (true) + ", expected "
                                  + juce::Colour (probe.argb).toDisplayString (true));
            }
            const int delayMode = (int) processor->getValueTreeState().getRawParameterValue ("delaymode")->load();
            failures.addArray (delayprobes::check (editor->getMainPanel()->getDelaySection(), delayMode, *editor, shown));
            if (! failures.isEmpty() && ! final)
                return false;

            output.deleteFile();
            juce::FileOutputStream stream (output);
            juce::PNGImageFormat png;
            const bool saved = stream.openedOk() && png.writeImageToStream (shown, stream);
            std::cout << "editor " << editor->getWidth() << " x " << editor->getHeight() << ", window capture "
                      << shown.getWidth() << " x " << shown.getHeight() << " in " << output.getFullPathName() << std::endl;
            for (auto& f : failures)
                std::cerr << "probe " << f << std::endl;
            return saved && failures.isEmpty();
        }

        static constexpr int timeoutMs = 60000; // the bound of every wait, for a loaded machine
        float scale = 1.0f;
        int waitedMs = 0;
        juce::File output;
        std::unique_ptr<QvtesselAudioProcessor> processor;
        std::unique_ptr<ShotWindow> window;
    };
}

START_JUCE_APPLICATION (EditorShot)
