#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

/** The editor's one-line help strip: every 123 ms it shows the tooltip of the component directly
    under the mouse (not of its parents), or nothing. Message thread only. */
class TooltipComponent : public juce::Label,
                         public juce::Timer
{
public:
    /** Answers the tip for a component in place of the component itself (nothing sets one by default). */
    struct TipProvider
    {
        virtual ~TipProvider() = default;
        virtual juce::String getTipFor (juce::Component*) = 0;
    };

    /** Where the strip reads the pointer: by default the desktop's main mouse source. */
    struct PointerSource
    {
        std::function<juce::MouseInputSource::InputSourceType()> getType;
        std::function<juce::Component*()> getComponentUnder;
    };
    static PointerSource mainMouseSource();

    static constexpr int refreshIntervalMs = 123;

    TooltipComponent();
    explicit TooltipComponent (PointerSource source);
    ~TooltipComponent() override;

    /** The provider's non-empty answer, else the tooltip of a tooltip client that no modal component
        blocks, else "". */
    virtual juce::String getTipFor (juce::Component* component);

    void timerCallback() override;

    void setTipProvider (TipProvider* provider) noexcept { tipProvider = provider; }

private:
    TipProvider* tipProvider = nullptr;
    PointerSource pointer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TooltipComponent)
};
