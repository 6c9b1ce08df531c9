#include "GrooveDelayTimeDispPanel.h"
#include "TimeDispTexts.h"

// Two columns of half the width; the second is centred as if it were as wide as the first.
GrooveDelayTimeDispPanel::GrooveDelayTimeDispPanel (QvTessel_GrooveDelayPanel* ownerPanel)
    : ColumnTimeDispPanel ({ "BEAT", "SHUFFLE" }, { 0.5f, 0.46f, 0.41f, false }),
      owner (ownerPanel)
{
}

juce::StringArray GrooveDelayTimeDispPanel::readTexts() const
{
    return readTextsFromOwner<GrooveDelayTimeDispPanel> (*this, &TimeDispTexts::groove);
}
