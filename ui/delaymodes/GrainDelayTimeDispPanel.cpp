#include "GrainDelayTimeDispPanel.h"
#include "TimeDispTexts.h"

// Three columns of 0.333333 w (not a third: at 261 pixels that is 86, not 87).
GrainDelayTimeDispPanel::GrainDelayTimeDispPanel (QvTessel_GrainDelayPanel* ownerPanel)
    : ColumnTimeDispPanel ({ "TIME", "PITCH", "GRAIN LEN" }, { 0.333333f, 0.6f, 0.3f, true }),
      owner (ownerPanel)
{
}

juce::StringArray GrainDelayTimeDispPanel::readTexts() const
{
    return readTextsFromOwner<GrainDelayTimeDispPanel> (*this, &TimeDispTexts::grain);
}
