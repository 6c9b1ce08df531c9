#include "PmDelayTimeDispPanel.h"
#include "TimeDispTexts.h"

// Two columns of half the width; the value labels 0.41 of the whole width.
PmDelayTimeDispPanel::PmDelayTimeDispPanel (QvTessel_PmDelayPanel* ownerPanel)
    : ColumnTimeDispPanel ({ "TIME A", "TIME B" }, { 0.5f, 0.46f, 0.41f, false }),
      owner (ownerPanel)
{
}

juce::StringArray PmDelayTimeDispPanel::readTexts() const
{
    auto* panel = findParentComponentOfClass<TimeDispOwner<PmDelayTimeDispPanel>>();
    return panel != nullptr ? TimeDispTexts::pm (panel->readTimeState(), *stepTimes) : juce::StringArray();
}
