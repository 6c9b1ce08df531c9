/*
 * Supplies a JUCE look-and-feel with fonts chosen by role name and with its own drawing for
 * alerts, bubbles, call-outs and lassos. JUCE's typeface requests go through getTypefaceForFont()
 * to a name table over embedded font data, so the fonts created here as "Medium" or "SemiBold"
 * resolve in that same table. An alert is handled in two stages: createAlertWindow() builds the
 * window and its buttons, and drawAlertBox() later paints background, icon and text. Popup windows
 * are faded in rather than shown at once.
 */
#include "QvCLAF_Base.h"
#include "QvFontData.h"

namespace
{
    struct FontResource
    {
        const char* roleName;
        const char* data;
        int size;
    };

    // Role names in the order they are compared; the first entry is also the fallback.
    const FontResource& fontForName (const juce::String& name)
    {
        static const FontResource table[] = {
            { "Thin",     QvFontData::Asap_400Regular_ttf,          QvFontData::Asap_400Regular_ttfSize },
            { "Light",    QvFontData::Asap_400Regular_ttf,          QvFontData::Asap_400Regular_ttfSize },
            { "Regular",  QvFontData::Asap_400Regular_ttf,          QvFontData::Asap_400Regular_ttfSize },
            { "Medium",   QvFontData::Asap_500Medium_ttf,           QvFontData::Asap_500Medium_ttfSize },
            { "SemiBold", QvFontData::Asap_600SemiBold_ttf,         QvFontData::Asap_600SemiBold_ttfSize },
            { "Bold",     QvFontData::Asap_700Bold_ttf,             QvFontData::Asap_700Bold_ttfSize },
            { "Black",    QvFontData::Asap_700Bold_ttf,             QvFontData::Asap_700Bold_ttfSize },
            { "Logo",     QvFontData::Mogra_400Regular_ttf,         QvFontData::Mogra_400Regular_ttfSize },
            { "Numb",     QvFontData::ChelseaMarket_400Regular_ttf, QvFontData::ChelseaMarket_400Regular_ttfSize },
        };

        for (auto& entry : table)
            if (name == entry.roleName) // exact, case-sensitive
                return entry;

        // An unlisted name, or a listed one in the wrong case such as "bold", ends up here and
        // gets the regular Asap data.
        return table[0];
    }
}

QvCLAF_Base::QvCLAF_Base() = default;
QvCLAF_Base::~QvCLAF_Base() = default;

juce::Typeface::Ptr QvCLAF_Base::typefaceForName (const juce::String& typefaceName)
{
    const auto& font = fontForName (typefaceName);
    // Builds a typeface from the embedded bytes on each call; nothing is cached at this level.
    return juce::Typeface::createSystemTypefaceFor (font.data, (size_t) font.size);
}

juce::Typeface::Ptr QvCLAF_Base::getTypefaceForFont (const juce::Font& font)
{
    // Only the role name counts: bold and italic flags select nothing.
    return typefaceForName (font.getTypefaceName());
}

juce::AlertWindow* QvCLAF_Base::createAlertWindow (const juce::String& title, const juce::String& message,
                                                   const juce::String& button1, const juce::String& button2,
                                                   const juce::String& button3, juce::MessageBoxIconType iconType,
                                                   int numButtons, juce::Component* associatedComponent)
{
    // The window is returned as a raw pointer and the caller takes ownership of it.
    auto* alert = new juce::AlertWindow (title, message, iconType, associatedComponent);

    // The buttons inherit a transparent body; the box's gradient shows through.
    alert->setColour (juce::TextButton::buttonColourId, juce::Colour (0x00000000));
    alert->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0x00000000));

    // Buttons, results and keys as the classic look sets them; the window keeps its own size.
    if (numButtons == 1)
    {
        // A lone button reports 0, and both Escape and Return press it.
        alert->addButton (button1, 0, juce::KeyPress (juce::KeyPress::escapeKey), juce::KeyPress (juce::KeyPress::returnKey));
    }
    else if (numButtons == 2 || numButtons == 3)
    {
        const juce::KeyPress firstKey ((int) juce::CharacterFunctions::toLowerCase (button1[0]), 0, 0);
        juce::KeyPress secondKey ((int) juce::CharacterFunctions::toLowerCase (button2[0]), 0, 0);
        // Captions with the same first letter would compete for one key. For "Save" and "Skip" the
        // letter s stays with the first button, and the second gets an empty key press instead.
        if (secondKey == firstKey)
            secondKey = juce::KeyPress();

        // The last button reports 0 and answers to Escape in both branches. With two buttons
        // Return presses the first; with three Return is not assigned, and the first two have only
        // their letters.
        if (numButtons == 2)
        {
            alert->addButton (button1, 1, juce::KeyPress (juce::KeyPress::returnKey), firstKey);
            alert->addButton (button2, 0, juce::KeyPress (juce::KeyPress::escapeKey), secondKey);
        }
        else
        {
            alert->addButton (button1, 1, firstKey);
            alert->addButton (button2, 2, secondKey);
            alert->addButton (button3, 0, juce::KeyPress (juce::KeyPress::escapeKey));
        }
    }

    return alert;
}

void QvCLAF_Base::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea,
                                juce::TextLayout& layout)
{
    const int w = alert.getWidth(), h = alert.getHeight();

    // The end point lies beyond the right edge: the right edge never reaches the end colour.
    g.setGradientFill (juce::ColourGradient (juce::Colour (alertGradientStart), 0.0f, (float) (h / 2),
                                             juce::Colour (alertGradientEnd), (float) (int) ((float) w * 1.2f), (float) (h / 2),
                                             false));
    // In a window 400 wide the gradient ends at x 480, so the right edge is about 83 % of the way
    // to the end colour.
    g.fillRect (0, 0, w, h);

    // The icon is at most 130 pixels, and less in a low window. With extra components or more than
    // two buttons it also follows the text: a text area 60 high limits it to 110.
    int iconSize = juce::jmin (130, h + 20);
    if (alert.containsAnyExtraComponents() || alert.getNumButtons() > 2)
        iconSize = juce::jmin (iconSize, textArea.getHeight() + 50);
    // A tenth of the icon hangs over the top left corner: size 130 gives an origin of (-13, -13).
    const juce::Rectangle<int> iconRect (iconSize / -10, iconSize / -10, iconSize, iconSize);

    // Remains 0 without an icon, so the text then uses the full text area.
    int iconSpace = 0;
    const auto type = alert.getAlertType();
    if (type != juce::MessageBoxIconType::NoIcon)
    {
        juce::Path icon;
        juce::uint32 colour;
        char character;

        if (type == juce::MessageBoxIconType::WarningIcon)
        {
            colour = warningIconColour;
            character = '!';
            icon.addTriangle ((float) iconRect.getX() + (float) iconRect.getWidth() * 0.5f, (float) iconRect.getY(),
                              (float) iconRect.getRight(), (float) iconRect.getBottom(),
                              (float) iconRect.getX(), (float) iconRect.getBottom());
            icon = icon.createPathWithRoundedCorners (5.0f);
        }
        else
        {
            const bool info = type == juce::MessageBoxIconType::InfoIcon;
            colour = info ? infoIconColour : questionIconColour;
            character = info ? 'i' : '?';
            icon.addEllipse (iconRect.toFloat());
        }

        juce::GlyphArrangement glyphs;
        const float fontHeight = juce::jlimit (0.1f, 10000.0f, (float) iconRect.getHeight() * 0.9f);
        glyphs.addFittedText (juce::Font (fontHeight, juce::Font::bold), juce::String::charToString ((juce::juce_wchar) character),
                              (float) iconRect.getX(), (float) iconRect.getY(),
                              (float) iconRect.getWidth(), (float) iconRect.getHeight(),
                              juce::Justification::centred, 1);
        glyphs.createPath (icon);

        // Shape and character now lie in one path. Even-odd filling leaves the area where they
        // overlap unpainted, so the character appears as a hole with the gradient behind it.
        icon.setUsingNonZeroWinding (false);
        g.setColour (juce::Colour (colour));
        g.fillPath (icon);

        iconSpace = alertIconSpace;
    }

    // The cast selects the 0..255 overload of withAlpha(); 0xcc is 80 % opacity and replaces
    // whatever alpha the colour had.
    g.setColour (alert.findColour (juce::AlertWindow::textColourId).withAlpha ((juce::uint8) 0xcc));
    // The left edge moves by iconSpace and the width shrinks by as much, which keeps the right
    // edge in place.
    layout.draw (g, juce::Rectangle<int> (textArea.getX() + iconSpace, textArea.getY(),
                                          textArea.getWidth() - iconSpace, textArea.getHeight()).toFloat());
}

int QvCLAF_Base::getAlertBoxWindowFlags()
{
    return juce::ComponentPeer::windowAppearsOnTaskbar | juce::ComponentPeer::windowHasDropShadow;
}

int QvCLAF_Base::getAlertWindowButtonHeight() { return 28; }

namespace
{
    // The alert fonts scale with the (virtual) button height.
    juce::Font alertFont (float pointHeight)
    {
        // The height of 1.0 is only a starting value that withPointHeight() replaces.
        return juce::Font ("Medium", 1.0f, juce::Font::bold).withPointHeight (pointHeight);
    }
}

// At the button height of 28 the title gets 16.24 points, the message 15.96 and the remaining
// alert font 11.2.
juce::Font QvCLAF_Base::getAlertWindowTitleFont()   { return alertFont (0.58f * (float) getAlertWindowButtonHeight()); }
juce::Font QvCLAF_Base::getAlertWindowMessageFont() { return alertFont (0.57f * (float) getAlertWindowButtonHeight()); }
juce::Font QvCLAF_Base::getAlertWindowFont()        { return alertFont (0.4f * (float) getAlertWindowButtonHeight()); }

QvCLAF_Base::BubbleShape QvCLAF_Base::bubbleShape (juce::Point<float> tip, juce::Rectangle<float> body)
{
    BubbleShape shape;
    // The inset of half a pixel keeps the outline, 1 pixel wide and centred on the path, inside
    // the body. jmax stops a tiny body from getting a negative size.
    shape.bodyArea = { body.getX() + 0.5f, body.getY() + 0.5f,
                       juce::jmax (0.0f, body.getWidth() - 1.0f), juce::jmax (0.0f, body.getHeight() - 1.0f) };
    const juce::Rectangle<float> tipArea (tip.x, tip.y, 1.0f, 1.0f);
    // The area has to contain the arrow's tip as well as the body; an empty body contributes
    // nothing, so the tip's own pixel is used alone.
    shape.maximumArea = body.isEmpty() ? tipArea : body.getUnion (tipArea);
    // A body of 100 x 40 gives the smallest of 15, 20 and 8, so the arrow base narrows to 8 on low
    // bubbles.
    shape.arrowBaseWidth = juce::jmin (15.0f, body.getWidth() * 0.2f, body.getHeight() * 0.2f);
    return shape;
}

void QvCLAF_Base::drawBubble (juce::Graphics& g, juce::BubbleComponent&, const juce::Point<float>& tip,
                              const juce::Rectangle<float>& body)
{
    const auto shape = bubbleShape (tip, body);
    juce::Path path;
    path.addBubble (shape.bodyArea, shape.maximumArea, tip, 2.0f, shape.arrowBaseWidth);

    g.setColour (juce::Colour (bubbleFill));
    g.fillPath (path);
    g.setColour (juce::Colour (bubbleOutline));
    g.strokePath (path, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

juce::Font QvCLAF_Base::getSliderPopupFont (juce::Slider& slider)
{
    // Halves round to even: 30 px gives 10.
    return juce::Font ("SemiBold", (float) std::nearbyint ((double) slider.getHeight() * 0.35), juce::Font::bold);
}

int QvCLAF_Base::getSliderPopupPlacement (juce::Slider&) { return juce::BubbleComponent::above; }

void QvCLAF_Base::preparePopupMenuWindow (juce::Component& window)
{
    // A window that is already fully shown is left alone; otherwise a repeated call would make it
    // fade in again.
    if (window.isVisible() && window.getAlpha() == 1.0f)
        return;

    // Alpha drops to 0 before the window becomes visible, so it can't flash at full strength. The
    // animation targets the window's current bounds, so only the alpha changes.
    window.setAlpha (0.0f);
    window.setVisible (true);
    juce::Desktop::getInstance().getAnimator().animateComponent (&window, window.getBounds(), 1.0f, popupFadeInMs,
                                                                 false, 1.0, 1.0);
}

void QvCLAF_Base::drawCallOutBoxBackground (juce::CallOutBox& box, juce::Graphics& g, const juce::Path& path,
                                            juce::Image& cachedImage)
{
    // The blurred shadow is rendered once and reused while the image is valid. Neither size nor
    // path is compared, so the image's holder must clear it when the box changes shape.
    if (cachedImage.isNull())
    {
        cachedImage = juce::Image (juce::Image::ARGB, box.getWidth(), box.getHeight(), true);
        juce::Graphics shadowGraphics (cachedImage);
        juce::DropShadow (juce::Colour (0xff000000), 8, { 0, 2 }).drawForPath (shadowGraphics, path);
    }

    // The shadow goes down first, because the filled body has to cover the part of it that lies
    // under the box.
    g.drawImageAt (cachedImage, 0, 0);
    g.setColour (box.findColour (juce::BubbleComponent::backgroundColourId));
    g.fillPath (path);
    g.setColour (box.findColour (juce::BubbleComponent::outlineColourId));
    g.strokePath (path, juce::PathStrokeType (2.5f));
}

void QvCLAF_Base::drawLasso (juce::Graphics& g, juce::Component& lasso)
{
    // Drawing is in the lasso's own coordinates, hence the origin at 0, 0. The fill comes first so
    // that it doesn't tint the outline, whose 1 pixel line lies inside the bounds and isn't
    // clipped.
    g.fillAll (juce::Colour (lassoFill));
    g.setColour (lasso.findColour (juce::LassoComponent<juce::Component*>::lassoOutlineColourId));
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, (float) lasso.getWidth(), (float) lasso.getHeight()), 1.0f);
}
