#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The bottom help line: a label named "tooltip" that shows, every 123 ms, the tooltip of the
    component under the main mouse source (empty over anything without one, or behind a modal
    component). Stands in for the shared tooltip strip until the controls library offers it. */
class EditorHelpLine : public juce::Label,
                       private juce::Timer
{
public:
    static constexpr int refreshIntervalMs = 123;

    EditorHelpLine();
    ~EditorHelpLine() override;

    /** One refresh, as the timer does it. */
    void refresh();
    bool isRefreshing() const noexcept { return isTimerRunning(); }

private:
    void timerCallback() override { refresh(); }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorHelpLine)
};
