#include "DualDelayTimeDispPanel.h"
#include "TimeDispTexts.h"

// Two columns of half the width each; labels 0.41 of the whole width, centred under their captions.
DualDelayTimeDispPanel::DualDelayTimeDispPanel (QvTessel_DualDelayPanel* ownerPanel)
    : ColumnTimeDispPanel ({ "DELAY1", "DELAY2" }, { 0.5f, 0.46f, 0.41f, false }),
      owner (ownerPanel)
{
}

juce::StringArray DualDelayTimeDispPanel::readTexts() const
{
    return readTextsFromOwner<DualDelayTimeDispPanel> (*this, &TimeDispTexts::dual);
}
