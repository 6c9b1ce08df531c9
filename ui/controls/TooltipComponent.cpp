/*
 * Polls the pointer on a timer and writes the tip of the component under it into the label. The
 * pointer is read through two functions, so the same code works with the desktop's mouse or with
 * another source given to the constructor.
 */
#include "TooltipComponent.h"

TooltipComponent::PointerSource TooltipComponent::mainMouseSource()
{
    return { [] { return juce::Desktop::getInstance().getMainMouseSource().getType(); },
             [] { return juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse(); } };
}

TooltipComponent::TooltipComponent() : TooltipComponent (mainMouseSource()) {}

TooltipComponent::TooltipComponent (PointerSource source)
    : juce::Label ("tooltip", {}), pointer (std::move (source))
{
    // A touch screen cannot hover: the strip stays empty.
    if (pointer.getType() != juce::MouseInputSource::InputSourceType::touch)
        startTimer (refreshIntervalMs);
}

TooltipComponent::~TooltipComponent()
{
    stopTimer();
}

juce::String TooltipComponent::getTipFor (juce::Component* component)
{
    // The provider is asked first, even for a null component; an empty answer falls through to the
    // component's own tooltip.
    if (tipProvider != nullptr)
    {
        auto tip = tipProvider->getTipFor (component);
        if (tip.isNotEmpty())
            return tip;
    }

    if (auto* client = dynamic_cast<juce::TooltipClient*> (component))
        if (! component->isCurrentlyBlockedByAnotherModalComponent())
            return client->getTooltip();

    return {};
}

void TooltipComponent::timerCallback()
{
    // A pen hovers but shows nothing; only a mouse names a component.
    auto* under = pointer.getType() == juce::MouseInputSource::InputSourceType::mouse ? pointer.getComponentUnder()
                                                                                       : nullptr;
    // Without a provider, a null component gives an empty text, which clears the last tip.
    setText (getTipFor (under), juce::dontSendNotification);
}
