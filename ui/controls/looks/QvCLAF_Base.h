#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "engine/core/SharedObjectHolder.h"

/** The root look of the editor: every font resolves to one of the embedded typefaces by its role name,
    and alerts, popup menus, bubbles, call-out boxes and the lasso get the product's style. Every other
    QvCLAF_ look derives from it. Shared: hold a SharedRef<Look> for as long as components use it. */
class QvCLAF_Base : public juce::LookAndFeel_V4
{
public:
    QvCLAF_Base();
    ~QvCLAF_Base() override;

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    juce::AlertWindow* createAlertWindow (const juce::String& title, const juce::String& message,
                                          const juce::String& button1, const juce::String& button2,
                                          const juce::String& button3, juce::MessageBoxIconType iconType,
                                          int numButtons, juce::Component* associatedComponent) override;
    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea,
                       juce::TextLayout&) override;
    int getAlertBoxWindowFlags() override;
    int getAlertWindowButtonHeight() override;
    juce::Font getAlertWindowTitleFont() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;

    void drawBubble (juce::Graphics&, juce::BubbleComponent&, const juce::Point<float>& tip,
                     const juce::Rectangle<float>& body) override;
    juce::Font getSliderPopupFont (juce::Slider&) override;
    int getSliderPopupPlacement (juce::Slider&) override;

    void preparePopupMenuWindow (juce::Component&) override;
    void drawCallOutBoxBackground (juce::CallOutBox&, juce::Graphics&, const juce::Path&, juce::Image& cachedImage) override;
    void drawLasso (juce::Graphics&, juce::Component&) override;

    /** The embedded typeface that a role name selects ("SemiBold", "Logo", ...); Asap Regular otherwise. */
    static juce::Typeface::Ptr typefaceForName (const juce::String& typefaceName);

    /** The areas and arrow width drawBubble() hands to Path::addBubble for a body and a tip. */
    struct BubbleShape
    {
        juce::Rectangle<float> bodyArea, maximumArea;
        float arrowBaseWidth = 0.0f;
    };
    static BubbleShape bubbleShape (juce::Point<float> tip, juce::Rectangle<float> body);

    // Fixed colours of the alert box, bubble and lasso.
    static constexpr juce::uint32 alertGradientStart = 0xff1d4443, alertGradientEnd = 0xff315554;
    static constexpr juce::uint32 warningIconColour = 0x55ff5555, infoIconColour = 0x605555ff,
                                  questionIconColour = 0x40b69900;
    static constexpr juce::uint32 bubbleFill = 0x70303030, bubbleOutline = 0xffdddddd;
    static constexpr juce::uint32 lassoFill = 0xff9acd32;
    static constexpr int popupFadeInMs = 50;
    static constexpr int alertIconSpace = 80;

protected:
    // No operation reads these three colours.
    juce::Colour spareColour1 { 0xff72bff3 }, spareColour2 { 0xff72bff3 }, spareColour3 { 0xff5bb5f1 };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvCLAF_Base)
};
