#pragma once

/** A row of a mode panel's control table: what a control is called (a knob's name, a toggle's text,
    which picks its icon), the parameter it binds (none: it stays unbound) and its help text (none: no
    tooltip). */
struct ModePanelControl
{
    const char* name;
    const char* id;
    const char* help;
};

/** The rows and help texts that the GRAIN, GROOVE, PM and DUAL tables share word for word (the SIMPLE
    panel words its own). */
namespace ModePanelRows
{
    inline constexpr ModePanelControl offset { "Offset", "simpl_offst", "Time Offset Left/Right  :  right delay time is left delay time x offset value" };
    inline constexpr ModePanelControl fb { "FB", "simpl_fb", "Feedback  :  sets the feedback level" };
    inline constexpr ModePanelControl xfb { "XFB", "simpl_xfb", "Cross Feedback  :  sets the cross feedback level" };
    inline constexpr ModePanelControl hp { "HP", "simpl_hp", "HP  :  sets the cutoff freq of highpass filter" };
    inline constexpr ModePanelControl lp { "LP", "simpl_lp", "LP  :  sets the cutoff freq of lowpass filter" };

    inline constexpr ModePanelControl pingPong { "PingPong", "simpl_pingpong", "PingPong  :  turn on this, delay becomes pingpong mode" };
    // GRAIN and GROOVE build the right Sync and Unlink toggles but bind them to nothing.
    inline constexpr ModePanelControl syncRight { "Sync", nullptr, "Bpm Sync Right  :  turn on this, right delay time will be synced to host bpm" };
    inline constexpr ModePanelControl unlink { "Unlink", nullptr, "Left/Right Unlink  :  turn on this, delay time of left/right are unlinked, then you can set right delay time independently" };
    inline constexpr ModePanelControl inv { "Inv", "simpl_fbinv", "FB Pol Invert  :  turn on this, feedback signal polarity will be inverted" };

    inline constexpr const char* clearHelp = "Delay Buffer Clear  :  clicking this button, delay buffer will be cleared";
}
