#include "OfflineRender.h"
#include "Vst2Plugin.h"
#include "tests/support/StateTextCases.h"
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>

namespace qvrender
{
    namespace
    {
        using Clock = std::chrono::steady_clock;
        using qvclicks::HostAnswers;
        using qvclicks::Recording;
        using qvclicks::Vst2Plugin;

        // The parameter that tells a state applied: the master mix, which the marker state moves.
        constexpr const char* markerId = "master_mix";
        constexpr const char* markerName = "Master Mix";
        constexpr float markerDefault = 0.5f;

        double msSince (Clock::time_point start)
        {
            return std::chrono::duration<double, std::milli> (Clock::now() - start).count();
        }

        /** Polls every millisecond until done() holds, for at most 20 s; false when it never did. */
        bool waitFor (const std::function<bool()>& done)
        {
            const auto deadline = Clock::now() + std::chrono::seconds (20);
            while (! done())
            {
                if (Clock::now() > deadline)
                    return false;
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
            }
            return true;
        }

        float attributeValue (const std::string& text, const std::string& name, float fallback)
        {
            const auto key = " " + name + "=\"";
            const auto at = text.find (key);
            return at == std::string::npos ? fallback : std::strtof (text.c_str() + at + key.size(), nullptr);
        }

        int parameterIndex (Vst2Plugin& plugin, const std::string& name)
        {
            for (int i = 0; i < plugin.numParameters(); ++i)
                if (plugin.parameterName (i) == name)
                    return i;
            return -1;
        }

        /** Hands the state over and waits until the plug-in has applied it: first a marker state (the same
            with another master mix), then the state itself, each seen applied once the mix parameter reads
            back its value, so that even a state equal to the one the plug-in has shows when it is in. */
        std::string handOverAndWait (Vst2Plugin& plugin, const std::vector<unsigned char>& state, double& waitedMs)
        {
            const auto text = qvclicks::stateText (state);
            const int marker = parameterIndex (plugin, markerName);
            if (text.empty() || marker < 0)
                return "the state is no host state block of this plug-in, or it has no " + std::string (markerName);

            const float wanted = attributeValue (text, markerId, markerDefault), now = plugin.getParameter (marker);
            float moved = 0.1f;
            while (std::abs (moved - wanted) < 0.05f || std::abs (moved - now) < 0.05f)
                moved += 0.1f;

            const auto start = Clock::now();
            for (const auto& [chunk, value] : { std::pair (qvclicks::stateChunk (qvtest::withAttribute (text, markerId, std::to_string (moved))), moved),
                                                std::pair (state, wanted) })
            {
                plugin.setProgramChunk (chunk);
                if (! waitFor ([&] { return std::abs (plugin.getParameter (marker) - value) < 1e-4f; }))
                    return "the plug-in did not apply a state handed over within 20 s";
            }
            waitedMs = msSince (start);
            return {};
        }

        /** Calls the plug-in on the whole input in blocks as fast as it goes, the last one shorter, into output. */
        void renderBlocks (Vst2Plugin& plugin, const Recording& input, Recording& output, int blockSize)
        {
            std::vector<float> side ((size_t) blockSize, 0.0f);
            const auto length = input.length();
            for (auto& channel : output.channels)
                channel.assign (length, 0.0f);
            for (size_t at = 0; at < length; at += (size_t) blockSize)
            {
                const auto n = (int) std::min ((size_t) blockSize, length - at);
                // The plug-in reads its inputs only.
                float* in[3] { const_cast<float*> (input.channels[0].data()) + at,
                               const_cast<float*> (input.channels[1].data()) + at, side.data() };
                float* out[2] { output.channels[0].data() + at, output.channels[1].data() + at };
                plugin.process (in, out, n);
            }
        }

        /** Silence played block by block at the pace of the wall clock, so that the plug-in's own timers
            run as they would while a host plays. */
        void playSilence (Vst2Plugin& plugin, double seconds, double rate, int blockSize)
        {
            std::vector<float> in ((size_t) blockSize, 0.0f), out[2] { in, in };
            float* inputs[3] { in.data(), in.data(), in.data() };
            float* outputs[2] { out[0].data(), out[1].data() };
            const auto start = Clock::now();
            const auto blocks = (int) std::ceil (seconds * rate / blockSize);
            for (int b = 0; b < blocks; ++b)
            {
                std::this_thread::sleep_until (start + std::chrono::duration_cast<Clock::duration> (
                                                           std::chrono::duration<double> (b * blockSize / rate)));
                plugin.process (inputs, outputs, blockSize);
            }
        }
    }

    namespace
    {
        std::unique_ptr<Vst2Plugin> openPlugin (const RenderSettings& settings, std::string& error)
        {
            auto plugin = std::make_unique<Vst2Plugin> (settings.pluginPath, HostAnswers { settings.processLevel, settings.transport });
            if (! plugin->isOpen())
                error = plugin->error();
            return plugin;
        }

        /** The reference: the state applied before the start, then silence played in real time, during
            which the echoes are cleared and the output fades in after the application. */
        std::string startAppliedFirst (Vst2Plugin& plugin, const RenderSettings& settings,
                                       const std::vector<unsigned char>& state, double prepareRate, double& waitedMs)
        {
            if (! state.empty())
            {
                if (auto problem = handOverAndWait (plugin, state, waitedMs); ! problem.empty())
                    return problem;
                // The echoes are cleared 50 ms after the application, on the plug-in's own thread.
                std::this_thread::sleep_for (std::chrono::milliseconds (100));
            }
            plugin.start (prepareRate, settings.blockSize);
            playSilence (plugin, settings.prerollSeconds, prepareRate, settings.blockSize);
            return {};
        }

        /** As Audacity renders: started, then the state and the parameters handed over. */
        void startAtOnce (Vst2Plugin& plugin, const RenderSettings& settings, const std::vector<unsigned char>& state,
                          double prepareRate)
        {
            plugin.start (prepareRate, settings.blockSize);
            if (! state.empty())
                plugin.setProgramChunk (state);
            if (settings.resendParameters)
                for (int i = 0; i < plugin.numParameters(); ++i)
                    plugin.setParameter (i, plugin.getParameter (i));
        }
    }

    RenderResult render (const RenderSettings& settings, const std::vector<unsigned char>& state, const Recording& input)
    {
        RenderResult result;
        // At once, as an editor holds an instance of the effect for its settings, which it handed the state
        // to before, beside the one it renders with: the plug-in's own thread runs by the time it renders.
        std::unique_ptr<Vst2Plugin> settingsInstance;
        if (settings.mode == Mode::atOnce && ! state.empty())
        {
            settingsInstance = openPlugin (settings, result.error);
            double ignored = 0.0;
            if (result.error.empty())
                result.error = handOverAndWait (*settingsInstance, state, ignored);
            if (! result.error.empty())
                return result;
        }

        const auto plugin = openPlugin (settings, result.error);
        if (! result.error.empty())
            return result;
        const auto rate = input.sampleRate, prepareRate = settings.prepareRate > 0.0 ? settings.prepareRate : rate;
        if (settings.mode == Mode::appliedFirst)
            result.error = startAppliedFirst (*plugin, settings, state, prepareRate, result.applyWaitMs);
        else
            startAtOnce (*plugin, settings, state, prepareRate);
        if (! result.error.empty())
            return result;
        plugin->setRateAndBlock (rate, settings.blockSize);

        result.latency = plugin->latency();
        result.output.sampleRate = rate;
        const auto start = Clock::now();
        renderBlocks (*plugin, input, result.output, settings.blockSize);
        result.renderMs = msSince (start);
        return result;
    }
}
