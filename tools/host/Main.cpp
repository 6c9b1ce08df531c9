// qvhost: loads a VST3 plug-in from disk and prints its identity, renders audio through it, or
// checks that its state survives a save and restore.
//
//   qvhost info   <plugin.vst3>
//   qvhost render <plugin.vst3> <out.wav> [--in in.wav] [--seconds s] [--rate hz] [--block n] [--set id=normalised ...]
//   qvhost state  <plugin.vst3>
//   qvhost editor <plugin.vst3> [--size WxH] [--drag-corner-to X,Y] [--out capture.png] [--stay seconds]
//       opens the editor in a window at the screen's top left (needs an X display) and prints the size it
//       opened at; resizes it from the host's side to W x H when asked and prints the size it took; drags
//       its corner resizer with the real pointer to the screen point X,Y when asked; saves the first
//       whole frame the X server shows of the editor (of the part on screen, saying what is cut, when it
//       reaches past the screen's edge, where the server keeps no pixels of this window); keeps the
//       window open for the given seconds when asked (to drive it by hand or with xdotool); waits until
//       the editor's timers have run (a size the user chose is stored by then) without touching the
//       plug-in; prints the size and place the editor ended at, and closes it.
#include "PluginHost.h"
#include "EditorHost.h"
#include <iostream>

namespace
{
    int fail (const juce::String& message)
    {
        std::cerr << "qvhost: " << message << std::endl;
        return 1;
    }

    juce::String option (const juce::StringArray& args, const juce::String& name, const juce::String& fallback)
    {
        const int i = args.indexOf (name);
        return i >= 0 && i + 1 < args.size() ? args[i + 1] : fallback;
    }

    /** Saves the first whole frame the X server shows of the editor, or of the part of it on screen, as a
        PNG, and says what it holds. */
    juce::Result saveCapture (qvhost::EditorWindow& window, const juce::File& file)
    {
        const auto capture = qvhost::captureWholeFrame (window);
        const auto size = [] (juce::Rectangle<int> r) { return juce::String (r.getWidth()) + " x " + juce::String (r.getHeight()); };
        if (! capture.image.isValid())
            return juce::Result::fail ("cannot capture the editor into " + file.getFullPathName() + ": none of it ("
                                       + size (capture.editor) + ") lies on screen");
        if (! qvhost::isWholeFrame (capture))
            return juce::Result::fail ("cannot capture the editor into " + file.getFullPathName() + ": the X server showed no whole frame of "
                                       + (capture.isCut() ? "the part of it on screen (" + size (capture.shown) + " of " + size (capture.editor) + ")"
                                                          : "it (" + size (capture.editor) + ")")
                                       + " within " + juce::String (qvhost::waitBoundMs / 1000) + " s");

        file.deleteFile();
        juce::FileOutputStream stream (file);
        juce::PNGImageFormat png;
        if (! stream.openedOk() || ! png.writeImageToStream (capture.image, stream))
            return juce::Result::fail ("cannot write " + file.getFullPathName());

        std::cout << "captured " << size (capture.shown);
        if (capture.isCut())
            std::cout << " of " << size (capture.editor);
        std::cout << " into " << file.getFullPathName();
        if (capture.isCut())
            std::cout << " (cut: " << capture.describeCut() << " of the editor lie off screen, where the X server keeps no pixels)";
        std::cout << std::endl;
        return juce::Result::ok();
    }

    int run (const juce::StringArray& args)
    {
        if (args.size() < 2)
            return fail ("usage: qvhost info|render|state|editor <plugin.vst3> [...]");

        const auto command = args[0];
        const juce::File bundle (juce::File::getCurrentWorkingDirectory().getChildFile (args[1]));
        const double rate = option (args, "--rate", "44100").getDoubleValue();
        const int block = option (args, "--block", "512").getIntValue();

        juce::String error;
        juce::PluginDescription description;
        auto plugin = qvhost::loadVst3 (bundle, rate, block, error, &description);
        if (plugin == nullptr)
            return fail (error);

        plugin->prepareToPlay (rate, block);
        qvhost::dispatchPendingMessages();

        if (command == "info")
        {
            std::cout << qvhost::describe (description, *plugin);
            return 0;
        }

        if (command == "render")
        {
            if (args.size() < 3)
                return fail ("render needs an output file");

            for (int i = 0; i < args.size() - 1; ++i)
                if (args[i] == "--set")
                    if (! qvhost::setParameter (*plugin, args[i + 1].upToFirstOccurrenceOf ("=", false, false),
                                                args[i + 1].fromFirstOccurrenceOf ("=", false, false).getFloatValue()))
                        return fail ("unknown parameter " + args[i + 1]);
            // The values reach the processor with the first block rendered.

            juce::AudioBuffer<float> input;
            double inputRate = rate;
            const auto inPath = option (args, "--in", {});
            if (inPath.isNotEmpty())
            {
                if (! qvhost::readWav (juce::File::getCurrentWorkingDirectory().getChildFile (inPath), input, inputRate))
                    return fail ("cannot read " + inPath);
            }
            else
            {
                input = qvhost::makeDemoSignal (rate, option (args, "--seconds", "4").getDoubleValue());
            }

            qvhost::SteadyPlayHead playHead;
            playHead.sampleRate = rate;
            const auto output = qvhost::render (*plugin, input, block, nullptr, &playHead);
            const juce::File out (juce::File::getCurrentWorkingDirectory().getChildFile (args[2]));
            if (! qvhost::writeWav (out, output, rate))
                return fail ("cannot write " + out.getFullPathName());
            std::cout << "wrote " << out.getFullPathName() << " (" << output.getNumSamples() << " samples, peak "
                      << output.getMagnitude (0, output.getNumSamples()) << ")" << std::endl;
            return 0;
        }

        if (command == "state")
        {
            juce::MemoryBlock state;
            plugin->getStateInformation (state);
            auto second = qvhost::loadVst3 (bundle, rate, block, error);
            if (second == nullptr)
                return fail (error);
            second->setStateInformation (state.getData(), (int) state.getSize());
            // The plug-in applies a restored state on its own message thread, a little later.
            juce::MemoryBlock again;
            const bool restored = qvhost::pumpUntil ([&]
            {
                second->getStateInformation (again);
                return again == state;
            });
            std::cout << "state bytes: " << state.getSize() << ", after restore: " << again.getSize() << std::endl;
            return restored ? 0 : fail ("the restored state differs from the saved one");
        }

        if (command == "editor")
        {
            auto window = qvhost::openEditor (*plugin);
            if (window == nullptr)
                return fail ("the plug-in has no editor");
            const auto opened = window->getEditor().getLocalBounds();
            std::cout << "opened " << opened.getWidth() << " x " << opened.getHeight() << std::endl;

            const auto size = option (args, "--size", {});
            if (size.isNotEmpty())
            {
                const auto got = qvhost::resizeEditor (*window, size.upToFirstOccurrenceOf ("x", false, true).getIntValue(),
                                                       size.fromFirstOccurrenceOf ("x", false, true).getIntValue());
                std::cout << "resized " << got.getWidth() << " x " << got.getHeight() << std::endl;
            }

            const auto dragTarget = option (args, "--drag-corner-to", {});
            if (dragTarget.isNotEmpty())
                if (const auto dragged = qvhost::dragCorner (*window, { dragTarget.upToFirstOccurrenceOf (",", false, true).getIntValue(),
                                                                        dragTarget.fromFirstOccurrenceOf (",", false, true).getIntValue() });
                    dragged.failed())
                    return fail ("cannot drag the corner: " + dragged.getErrorMessage());

            const auto out = option (args, "--out", {});
            if (out.isNotEmpty())
                if (const auto saved = saveCapture (*window, juce::File::getCurrentWorkingDirectory().getChildFile (out));
                    saved.failed())
                    return fail (saved.getErrorMessage());

            const int stay = option (args, "--stay", "0").getIntValue();
            if (stay > 0)
                qvhost::pumpMessages (stay * 1000);

            // The editor stores a size the user chose 300 ms after it was made.
            if (! qvhost::pumpUntilPluginTimersDue (*plugin))
                return fail ("the plug-in's timers did not run");

            const auto ended = window->getEditor().getScreenBounds();
            std::cout << "ended " << ended.getWidth() << " x " << ended.getHeight() << " at " << ended.getX()
                      << "," << ended.getY() << std::endl;
            window.reset();
            plugin.reset();
            qvhost::dispatchPendingMessages();
            return 0;
        }

        return fail ("unknown command " + command);
    }
}

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (argv[i]);
    return run (args);
}
