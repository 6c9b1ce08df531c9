/*
 * Sizes and paints flat tabs, following the orientation of the bar they sit in. placeText reduces
 * a tab's text area to a length, a thickness and a transform; both methods that draw text lay it
 * out at the origin and let that transform put it in place. drawTabButton paints fill, outline and
 * name by itself, without going through drawTabButtonText. No state is kept between calls:
 * everything is read from the button or bar passed in.
 */
#include "QvCLAF_TabbedComp.h"

namespace
{
    bool isSideBar (juce::TabbedButtonBar::Orientation o)
    {
        return o == juce::TabbedButtonBar::TabsAtLeft || o == juce::TabbedButtonBar::TabsAtRight;
    }

    // The disabled test comes first, so a disabled tab stays at 0.3 even under the mouse.
    float textAlpha (const juce::Button& button, bool isMouseOver, bool isMouseDown)
    {
        if (! button.isEnabled())
            return 0.3f;
        return (isMouseOver || isMouseDown) ? 1.0f : 0.8f;
    }
}

int QvCLAF_TabbedComp::getTabButtonBestWidth (juce::TabBarButton& button, int depth)
{
    int w = juce::Font ((float) depth * 0.6f).getStringWidth (button.getButtonText().trim());
    // The overlap is -1 in this look, so this takes 2 pixels off the text width.
    w += 2 * getTabButtonOverlap (depth);

    // Tabs of a side bar follow one another vertically, so there the extra component takes up its
    // height along the bar, not its width.
    if (auto* extra = button.getExtraComponent())
        w += isSideBar (button.getTabbedButtonBar().getOrientation()) ? extra->getHeight() : extra->getWidth();

    // Keeps the result between 3 and 10 times the depth. At depth 30 that is 90 to 300: a name
    // measured at 50 becomes 48 and is raised to 90.
    const int lower = 3 * depth, upper = 10 * depth;
    return w < lower ? lower : juce::jmin (w, upper);
}

// Cuts the extra component's strip out of textArea, which is passed by reference: the caller's
// text area shrinks by the same strip, so text and component do not overlap. On a right-hand bar,
// before the text means the top end, as text there runs downwards.
juce::Rectangle<int> QvCLAF_TabbedComp::getTabButtonExtraComponentBounds (const juce::TabBarButton& button,
                                                                          juce::Rectangle<int>& textArea,
                                                                          juce::Component& extra)
{
    using O = juce::TabbedButtonBar::Orientation;
    const auto o = button.getTabbedButtonBar().getOrientation();
    const bool before = button.getExtraComponentPlacement() == juce::TabBarButton::beforeText;

    switch (o)
    {
        case O::TabsAtTop:
        case O::TabsAtBottom: return before ? textArea.removeFromLeft (extra.getWidth())    : textArea.removeFromRight (extra.getWidth());
        case O::TabsAtLeft:   return before ? textArea.removeFromBottom (extra.getHeight()) : textArea.removeFromTop (extra.getHeight());
        case O::TabsAtRight:  return before ? textArea.removeFromTop (extra.getHeight())    : textArea.removeFromBottom (extra.getHeight());
        default:              return {};
    }
}

// On the right, the quarter turn sends (x, y) to (-y, x), and the translation then moves the
// origin to the area's top right corner. An area at (2, 10), 20 wide and 80 high, gives length 80
// and thickness 20; (0, 0) lands on (22, 10) and (80, 20) on (2, 90), which are opposite corners
// of the area.
QvCLAF_TabbedComp::TextPlacement QvCLAF_TabbedComp::placeText (const juce::TabBarButton& button)
{
    using O = juce::TabbedButtonBar::Orientation;
    const auto o = button.getTabbedButtonBar().getOrientation();
    const auto t = button.getTextArea().toFloat();

    TextPlacement p { t.getWidth(), t.getHeight(), {} };
    if (isSideBar (o))
        std::swap (p.length, p.thickness);

    if (o == O::TabsAtTop || o == O::TabsAtBottom)
        p.transform = juce::AffineTransform::translation (t.getX(), t.getY());
    else if (o == O::TabsAtRight)
        p.transform = juce::AffineTransform::rotation (juce::MathConstants<float>::halfPi).translated (t.getRight(), t.getY());

    return p;
}

void QvCLAF_TabbedComp::drawTabButton (juce::TabBarButton& button, juce::Graphics& g, bool isMouseOver, bool isMouseDown)
{
    using O = juce::TabbedButtonBar::Orientation;
    const auto o = button.getTabbedButtonBar().getOrientation();
    const bool front = button.getToggleState();
    const auto area = button.getActiveArea();
    const auto bkg = button.getTabBackgroundColour();
    const float k = isMouseOver ? 0.15f : 0.0f;

    // Hovering darkens the front tab but brightens the others; otherwise k is 0 and leaves both
    // colours unchanged.
    g.setColour (front ? bkg.darker (k) : button.findColour (juce::TextButton::buttonColourId).brighter (k));
    g.fillRect (area);

    // No outline on the edge that faces the content.
    g.setColour (button.findColour (juce::TabbedButtonBar::tabOutlineColourId));
    // Each strip is cut from what the earlier ones left, so strips do not overlap at the corners
    // and a translucent outline colour is not blended twice there.
    auto r = area;
    if (o != O::TabsAtBottom) g.fillRect (r.removeFromTop (1));
    if (o != O::TabsAtTop)    g.fillRect (r.removeFromBottom (1));
    if (o != O::TabsAtRight)  g.fillRect (r.removeFromLeft (1));
    if (o != O::TabsAtLeft)   g.fillRect (r.removeFromRight (1));

    auto colour = bkg.contrasting (1.0f).withMultipliedAlpha (textAlpha (button, isMouseOver, isMouseDown));
    if (auto* bar = button.findParentComponentOfClass<juce::TabbedButtonBar>())
        colour = bar->findColour (front ? juce::TabbedButtonBar::frontTextColourId : juce::TabbedButtonBar::tabTextColourId);

    const auto place = placeText (button);

    juce::AttributedString text;
    text.setJustification (juce::Justification::centred);
    // The font height follows the thickness, not the length: 20 pixels of thickness give a 15
    // pixel font, on side bars too.
    text.append (button.getButtonText().trim(), juce::Font ("Bold", 0.75f * place.thickness, juce::Font::bold), colour);

    juce::TextLayout layout;
    layout.createLayout (text, place.length);

    // Restores the graphics state on return, so the transform does not carry over into later
    // painting.
    juce::Graphics::ScopedSaveState state (g);
    g.addTransform (place.transform);
    layout.draw (g, { 0.0f, 0.0f, place.length, place.thickness });
}

void QvCLAF_TabbedComp::drawTabButtonText (juce::TabBarButton& button, juce::Graphics& g, bool isMouseOver, bool isMouseDown)
{
    const auto place = placeText (button);

    juce::Font font ("Bold", 0.9f * place.thickness, juce::Font::bold);
    font.setUnderline (button.hasKeyboardFocus (false));

    const bool front = button.getToggleState();
    // A colour counts as chosen when it is set on the button or on this look. A front tab without
    // a chosen front colour tries the ordinary tab text colour before falling back to a contrast
    // with its background.
    const auto specified = [&] (int id) { return button.isColourSpecified (id) || isColourSpecified (id); };

    juce::Colour colour;
    if (front && specified (juce::TabbedButtonBar::frontTextColourId))
        colour = button.findColour (juce::TabbedButtonBar::frontTextColourId);
    else if (specified (juce::TabbedButtonBar::tabTextColourId))
        colour = button.findColour (juce::TabbedButtonBar::tabTextColourId);
    else
        colour = button.getTabBackgroundColour().contrasting (1.0f);
    colour = colour.withMultipliedAlpha (textAlpha (button, isMouseOver, isMouseDown));

    juce::Graphics::ScopedSaveState state (g);
    g.addTransform (place.transform);
    g.setColour (colour);
    g.setFont (font);
    // The transform supplies the position, so the box starts at (0, 0). The name stays on one line
    // and may be squeezed to half its width to fit.
    g.drawFittedText (button.getButtonText().trim(), 0, 0, (int) place.length, (int) place.thickness,
                      juce::Justification::centred, 1, 0.5f);
}

void QvCLAF_TabbedComp::drawTabAreaBehindFrontButton (juce::TabbedButtonBar& bar, juce::Graphics& g, int w, int h)
{
    using O = juce::TabbedButtonBar::Orientation;
    const float a = bar.isEnabled() ? 0.08f : 0.04f;
    const float fw = (float) w, fh = (float) h;

    // The gradient runs from p1, its dark end, to p2, where it is fully transparent. Both start at
    // the origin, so the cases that leave p1 unset have their dark end there.
    juce::Point<float> p1, p2;
    juce::Rectangle<int> shadow, line;

    switch (bar.getOrientation())
    {
        case O::TabsAtTop:
        case O::TabsAtLeft:
        {
            // For a bar 40 high the shadow starts at 34 and is 6 high. Taking the height as h -
            // top makes it end exactly at the bar's bottom despite the rounding.
            const int top = (int) (0.85f * fh);
            p1 = { 0.0f, fh };
            p2 = { 0.0f, 0.85f * fh };
            shadow = { 0, top, w, h - top };
            line = { 0, h - 1, w, 1 };
            break;
        }
        case O::TabsAtBottom:
            p2 = { 0.0f, 0.15f * fh };
            shadow = { 0, 0, w, (int) (0.15f * fh) };
            line = { 0, 0, w, 1 };
            break;
        case O::TabsAtRight:
            p2 = { 0.15f * fw, 0.0f };
            shadow = { 0, 0, (int) (0.15f * fw), h };
            line = { 0, 0, 1, h };
            break;
        default:
            return;   // no other orientation exists: nothing to draw
    }

    g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (a), p1, juce::Colours::transparentBlack, p2, false));
    // The gradient holds its end colours beyond p1 and p2, so the 2 extra pixels past p2 are
    // transparent and add no visible edge.
    g.fillRect (shadow.expanded (2));

    g.setColour (bar.findColour (juce::TabbedButtonBar::tabOutlineColourId));
    g.fillRect (line);
}
