// qv_compare: times this plug-in and LSP's Artistic Delay (Debian's lsp-plugins-vst, art-delay-stereo.so)
// in one host run, through JUCE's own plug-in hosting, timing only processBlock. Both play the same
// input at the same rate and block size; rounds alternate between the two, and each figure is the
// median over the rounds, in ns per stereo frame. The ratio is ours over LSP's.
//
//   qv_compare <QV-Tessel_free.vst3> <art-delay-stereo.so> [--rate 48000] [--blocks 64,512]
//              [--rounds 9] [--seconds 2] [--show]   (--show prints the settings as the plug-ins read them)
//   qv_compare --list <plugin>      prints a plug-in's parameters (ID, name, normalised value, text)
#include "PluginHost.h"
#include <chrono>
#include <iostream>

namespace
{
    struct Setting { const char* parameter; float normalised; };

    // "Everything on": the equaliser away from flat, the ducker keyed by the side chain, the limiter on,
    // offset 0.7, feedback 0.9, ping-pong, the high- and low-pass in.
    const Setting oursEverythingOn[] = {
        { "eq_onoff", 1.0f }, { "eq_low_gain", 0.8f }, { "eq_mid_gain", 0.3f }, { "eq_high_gain", 0.7f },
        { "ducker_onoff", 1.0f }, { "ducker_sc", 1.0f }, { "master_lim", 1.0f },
        { "simpl_offst", 0.7f }, { "simpl_fb", 0.9f }, { "simpl_pingpong", 1.0f },
        { "simpl_hp", 0.2f }, { "simpl_lp", 0.8f },
    };

    // LSP's counterpart (its parameters by name, normalised values): one stereo delay line with its
    // feedback on and its equaliser on, away from flat, with the low and high cut in.
    const Setting lspEverythingOn[] = {
        { "on0", 1.0f }, { "frac0", 0.25f },
        { "fbe0", 1.0f }, { "fbg0", 0.8f }, { "fbf0", 0.3f },
        { "eq0", 1.0f }, { "lc0", 1.0f }, { "hc0", 1.0f },
        { "fbs0", 0.6f }, { "fbb0", 0.7f }, { "fbm0", 0.35f }, { "fbp0", 0.6f }, { "fbt0", 0.4f },
    };

    struct Scenario { const char* name; std::vector<Setting> ours, lsp; };

    /** The two scenarios; "--lsp name=value" (normalised, repeatable) adds to or overrides LSP's
        everything-on settings, "--ours id=value" ours. */
    std::vector<Scenario> makeScenarios (const juce::StringArray& args, juce::StringArray& names)
    {
        Scenario on { "everything on", { std::begin (oursEverythingOn), std::end (oursEverythingOn) },
                      { std::begin (lspEverythingOn), std::end (lspEverythingOn) } };
        for (int i = 0; i + 1 < args.size(); ++i)
            if (args[i] == "--lsp" || args[i] == "--ours")
            {
                names.add (args[i + 1].upToFirstOccurrenceOf ("=", false, false));
                const float value = args[i + 1].fromFirstOccurrenceOf ("=", false, false).getFloatValue();
                (args[i] == "--lsp" ? on.lsp : on.ours).push_back ({ names[names.size() - 1].toRawUTF8(), value });
            }
        return { { "defaults", {}, {} }, on };
    }

    int fail (const juce::String& message)
    {
        std::cerr << "qv_compare: " << message << std::endl;
        return 1;
    }

    juce::String option (const juce::StringArray& args, const juce::String& name, const juce::String& fallback)
    {
        const int i = args.indexOf (name);
        return i >= 0 && i + 1 < args.size() ? args[i + 1] : fallback;
    }

    /** By the hosted parameter's ID (our string IDs) or else by its name (LSP's legacy interface). */
    juce::AudioProcessorParameter* findByIdOrName (juce::AudioPluginInstance& plugin, const juce::String& key)
    {
        if (auto* p = qvhost::findParameter (plugin, key))
            return p;
        for (auto* p : plugin.getParameters())
            if (p->getName (128) == key)
                return p;
        return nullptr;
    }

    int list (const juce::File& file)
    {
        juce::String error;
        auto plugin = qvhost::loadPlugin (file, 48000.0, 512, error);
        if (plugin == nullptr)
            return fail (error);
        for (auto* p : plugin->getParameters())
        {
            const auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (p);
            std::cout << (hosted != nullptr ? hosted->getParameterID() : juce::String (p->getParameterIndex())) << "\t"
                      << p->getName (128) << "\t" << p->getValue() << "\t" << p->getCurrentValueAsText() << "\n";
        }
        return 0;
    }

    /** One plug-in instance, prepared and set up, with its own buffers. */
    struct Player
    {
        Player (const juce::File& file, double rate, int blockSize, const std::vector<Setting>& settings,
                bool show, juce::String& error)
            : blockSize (blockSize)
        {
            plugin = qvhost::loadPlugin (file, rate, blockSize, error);
            if (plugin == nullptr)
                return;

            // Stereo in and out, and the side chain where the plug-in has one.
            plugin->enableAllBuses();
            plugin->prepareToPlay (rate, blockSize);
            for (size_t i = 0; i < settings.size(); ++i)
            {
                auto* p = findByIdOrName (*plugin, settings[i].parameter);
                if (p == nullptr)
                {
                    error = "no parameter " + juce::String (settings[i].parameter) + " in " + file.getFileName();
                    plugin.reset();
                    return;
                }
                p->setValueNotifyingHost (settings[i].normalised);
            }
            qvhost::pumpMessages (100);

            if (show)
                for (size_t i = 0; i < settings.size(); ++i)
                    std::cerr << file.getFileName() << ": " << settings[i].parameter << " = "
                              << findByIdOrName (*plugin, settings[i].parameter)->getCurrentValueAsText() << "\n";

            const int numChannels = juce::jmax (plugin->getTotalNumInputChannels(), plugin->getTotalNumOutputChannels());
            input.setSize (numChannels, blockSize);
            buffer.setSize (numChannels, blockSize);
            for (int ch = 0; ch < numChannels; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    input.setSample (ch, i, 0.3f * std::sin ((float) i * (0.01f + 0.003f * (float) ch)));
        }

        /** Plays blocks and returns the time spent inside processBlock, in nanoseconds. */
        double play (int numBlocks)
        {
            double ns = 0.0;
            for (int b = 0; b < numBlocks; ++b)
            {
                buffer.makeCopyOf (input, true);
                const auto start = std::chrono::steady_clock::now();
                plugin->processBlock (buffer, midi);
                const auto end = std::chrono::steady_clock::now();
                ns += (double) std::chrono::duration_cast<std::chrono::nanoseconds> (end - start).count();
            }
            return ns;
        }

        std::unique_ptr<juce::AudioPluginInstance> plugin;
        const int blockSize;
        juce::AudioBuffer<float> input, buffer;
        juce::MidiBuffer midi;
    };

    double median (std::vector<double> v)
    {
        std::sort (v.begin(), v.end());
        return v[v.size() / 2];
    }

    int compare (const juce::StringArray& args)
    {
        const juce::File ours (juce::File::getCurrentWorkingDirectory().getChildFile (args[0]));
        const juce::File lsp (juce::File::getCurrentWorkingDirectory().getChildFile (args[1]));
        const double rate = option (args, "--rate", "48000").getDoubleValue();
        const int rounds = juce::jmax (1, option (args, "--rounds", "9").getIntValue());
        const double seconds = juce::jmax (0.1, option (args, "--seconds", "2").getDoubleValue());
        juce::StringArray blocks;
        blocks.addTokens (option (args, "--blocks", "64,512"), ",", {});

        std::cout << "rate " << rate << " Hz, " << rounds << " rounds of " << seconds << " s per figure, median ns per stereo frame\n"
                  << "| scenario | block | QV-Tessel_free | LSP Artistic Delay | ratio |\n|---|---|---|---|---|\n";

        juce::StringArray names;   // holds the text of the extra settings' names
        names.ensureStorageAllocated (args.size());
        for (const auto& scenario : makeScenarios (args, names))
            for (const auto& blockText : blocks)
            {
                const int blockSize = blockText.getIntValue();
                juce::String error;
                const bool show = args.contains ("--show");
                Player a (ours, rate, blockSize, scenario.ours, show, error);
                Player b (lsp, rate, blockSize, scenario.lsp, show, error);
                if (a.plugin == nullptr || b.plugin == nullptr)
                    return fail (error);

                // Long enough for every glide and smoother to settle, with the message loop running in
                // between, as a host's would (a plug-in may finish its set-up there).
                const int warmUpChunk = (int) (0.5 * rate / blockSize) + 1;
                for (int chunk = 0; chunk < 20; ++chunk)
                {
                    a.play (warmUpChunk);
                    b.play (warmUpChunk);
                    qvhost::pumpMessages (10);
                }

                const int numBlocks = juce::jmax (1, (int) (seconds * rate / blockSize));
                const double frames = (double) numBlocks * blockSize;
                std::vector<double> timesA, timesB;
                for (int r = 0; r < rounds; ++r)
                {
                    timesA.push_back (a.play (numBlocks) / frames);
                    timesB.push_back (b.play (numBlocks) / frames);
                }

                if (show)
                    for (auto* player : { &a, &b })
                        std::cerr << player->plugin->getName() << " at " << blockSize << ": output rms "
                                  << player->buffer.getRMSLevel (0, 0, blockSize) << " / " << player->buffer.getRMSLevel (1, 0, blockSize)
                                  << ", input rms " << player->input.getRMSLevel (0, 0, blockSize) << "\n";

                const double nsA = median (timesA), nsB = median (timesB);
                std::cout << "| " << scenario.name << " | " << blockSize << " | " << juce::String (nsA, 1) << " | "
                          << juce::String (nsB, 1) << " | " << juce::String (nsA / nsB, 2) << " |" << std::endl;
            }
        return 0;
    }
}

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (argv[i]);

    if (args.size() == 2 && args[0] == "--list")
        return list (juce::File::getCurrentWorkingDirectory().getChildFile (args[1]));
    if (args.size() < 2)
        return fail ("usage: qv_compare <ours.vst3> <art-delay-stereo.so> [--rate hz] [--blocks 64,512] [--rounds n] [--seconds s]"
                     " | --list <plugin>");
    return compare (args);
}
