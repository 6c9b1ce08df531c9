// Opens the plug-in's editor in a real desktop window, takes a screenshot of it and checks what the
// window shows. Run under an X display (the tests use Xvfb):
//
//   qv_editorshot [out.png]
#include "plugin/PluginProcessor.h"
#include "ui/editor/PluginEditor.h"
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

    class EditorShot : public juce::JUCEApplication, private juce::Timer
    {
    public:
        const juce::String getApplicationName() override    { return "qv_editorshot"; }
        const juce::String getApplicationVersion() override { return "1.0.2"; }

        void initialise (const juce::String& commandLine) override
        {
            output = juce::File::getCurrentWorkingDirectory().getChildFile (commandLine.isEmpty() ? "editor.png" : commandLine.unquoted());
            processor = std::make_unique<QvtesselAudioProcessor>();
            window = std::make_unique<ShotWindow> (processor->createEditor());
            startTimer (700); // let the window appear and paint
        }

        void shutdown() override
        {
            window.reset();
            processor.reset();
        }

    private:
        void timerCallback() override
        {
            stopTimer();
            setApplicationReturnValue (check() ? 0 : 1);
            quit();
        }

        bool check()
        {
            auto* editor = dynamic_cast<QvtesselAudioProcessorEditor*> (window->getContentComponent());
            bool ok = editor != nullptr && window->getPeer() != nullptr && editor->isShowing();
            if (! ok)
            {
                std::cerr << "the editor is not showing in a desktop window" << std::endl;
                return false;
            }

            const auto image = editor->createComponentSnapshot (editor->getLocalBounds());
            output.deleteFile();
            juce::FileOutputStream stream (output);
            juce::PNGImageFormat png;
            ok = stream.openedOk() && png.writeImageToStream (image, stream);
            std::cout << "editor " << editor->getWidth() << " x " << editor->getHeight() << ", screenshot "
                      << output.getFullPathName() << std::endl;

            if (editor->getWidth() != QvtesselAudioProcessorEditor::baseWidth
                  || editor->getHeight() != QvtesselAudioProcessorEditor::baseHeight)
            {
                std::cerr << "unexpected editor size" << std::endl;
                return false;
            }
            // The empty editor shows its background everywhere.
            const auto centre = image.getPixelAt (image.getWidth() / 2, image.getHeight() / 2);
            if (centre.getARGB() != 0xff202020)
            {
                std::cerr << "unexpected pixel " << centre.toDisplayString (true) << std::endl;
                return false;
            }
            return ok;
        }

        juce::File output;
        std::unique_ptr<QvtesselAudioProcessor> processor;
        std::unique_ptr<ShotWindow> window;
    };
}

START_JUCE_APPLICATION (EditorShot)
