#pragma once

/** What a mode panel hands its time display: the current states and values of the controls the display
    shows (not the parameters). The names are the SIMPLE panel's meanings; the other panels fill the same
    eight slots with their own controls, as their readTimeState says. */
struct TimeDispState
{
    bool pingPong = false;   // 1
    float offset = 0.0f;     // 2
    float timeRight = 0.0f;  // 3
    bool syncRight = false;  // 4
    float timeLeft = 0.0f;   // 5
    bool syncLeft = false;   // 6
    bool unlinked = false;   // 7
    int rangeIndex = 0;      // 8
};

/** A mode panel that owns a time display of type Display. The display finds its panel by walking up its
    parents and reads the state from it, so a display shows only the panel it sits in. */
template <typename Display>
class TimeDispOwner
{
public:
    virtual ~TimeDispOwner() = default;
    virtual TimeDispState readTimeState() const = 0;
};
