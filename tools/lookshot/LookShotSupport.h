#pragma once

#include "LookCase.h"
#include "ui/controls/looks/QvCLAF_Base.h"
#include "tools/common/MessageLoopWaits.h"

/** Shared by the harness, its window cases and the tests that probe them: the root look installed as
    the editor installs it, message pumping, focus and on-screen capture. Message thread only. */
namespace lookshot
{
    /** Holds the shared root look as the default look (fonts resolve to the embedded faces) and gives
        the default back to the framework when it goes, if it is still the one installed. */
    class RootLookScope
    {
    public:
        RootLookScope();
        ~RootLookScope();
        QvCLAF_Base& look() const noexcept { return rootLook.get(); }

    private:
        SharedRef<QvCLAF_Base> rootLook;
        JUCE_DECLARE_NON_COPYABLE (RootLookScope)
    };

    // The waits for the X server, a timer or an async update.
    using qvwait::waitBoundMs;
    using qvwait::pumpUntil;
    using qvwait::dispatchPending;

    /** Puts a component on the desktop at a screen position, shows it and gives it X focus (popups and
        call-outs close while no window of the process has focus). The pointer is moved off the window's
        place first, so the window never appears under it. Returns whether focus arrived: the process is
        in front and the component (or one inside it) has the keyboard focus. */
    bool showFocusedWindow (juce::Component& window, juce::Point<int> screenPosition);

    /** Warps the real pointer (at once: the request is flushed to the X server). */
    void warpPointer (juce::Point<int> screenPosition);

    /** Warps the real pointer and waits until the framework has seen it over the target (or the
        time-out passes). */
    bool movePointerTo (juce::Point<int> screenPosition, juce::Component* expectedUnder, int timeoutMs = waitBoundMs);

    /** The visible desktop window named "menu" (a popup menu window), if any. */
    juce::Component* findMenuWindow();

    /** The screen area covered by the given desktop windows, drawn back to front from snapshots at the
        scale, on a dark background. */
    juce::Image captureWindows (const std::vector<juce::Component*>& windows, float scale);

    /** A sheet of named pictures in a grid; each cell's bounds are in the sheet's pixels. */
    struct Tile
    {
        juce::String state;
        juce::Image image;
    };
    Sheet gridSheet (const std::vector<Tile>& tiles, int columns, float scale);
}

namespace lookshot
{
    /** Makes the processor on first use and keeps it until the environment goes. */
    class ProcessorEnv : public Env
    {
    public:
        ProcessorEnv();
        ~ProcessorEnv() override;
        QvtesselAudioProcessor& processor() override;

    private:
        std::unique_ptr<QvtesselAudioProcessor> made;
    };

    /** Renders one case at a scale: its own renderer when it has one, else its cells laid out in a grid,
        snapshotted (self-drawing) or shown in a real window with the pointer over each hover cell. */
    Sheet renderCase (const Case& lookCase, Env& env, float scale);
}
