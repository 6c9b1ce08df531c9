#pragma once

#include "ClickAnalysis.h"
#include <string>
#include <vector>

/** One offline render of a recording through the built legacy-interface plug-in, hosted through its binary
    interface as an audio editor hosts an effect it applies to a selection. */
namespace qvrender
{
    enum class Mode
    {
        appliedFirst,   // the state handed over and applied before the plug-in starts: the reference
        atOnce          // started, the state handed over, the blocks rendered at once as fast as possible,
                        // while another instance holds the state as the editor's effect settings do
    };

    struct RenderSettings
    {
        std::string pluginPath;
        Mode mode = Mode::appliedFirst;
        int blockSize = 8192;
        double prepareRate = 0.0;    // the rate the plug-in is started at (and plays the preroll at) before
                                     // the render's own is set without a suspend (Audacity 3.2.4: 44100); 0 for
                                     // the render's
        int processLevel = 1;        // what audioMasterGetCurrentProcessLevel answers (Audacity 3.2.4: 1)
        bool transport = true;       // a playing transport at 120 bpm, as Audacity reports while it renders
        bool resendParameters = false;   // at once: every parameter set to the value read back after the state
        double prerollSeconds = 0.3;     // applied first: silence played in real time after the start, dropped
    };

    struct RenderResult
    {
        qvclicks::Recording output;
        std::string error;
        double renderMs = 0.0;       // the wall time of the render itself
        double applyWaitMs = 0.0;    // applied first: from the hand-over until the plug-in showed the state
        int latency = 0;             // what the plug-in reports once started
    };

    /** Renders input (its rate is the render's) with state, a host state block, or the plug-in's own state
        when empty. */
    RenderResult render (const RenderSettings& settings, const std::vector<unsigned char>& state,
                         const qvclicks::Recording& input);
}
