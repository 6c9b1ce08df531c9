/*
 * Runs the top strip: it sets up the buttons and logos, sizes them and turns clicks into calls on
 * the enclosing editor. The editor is looked up at each click, since the panel has no parent yet
 * while it is being constructed. Save takes a detour through a call-out box, whose answer comes
 * back through handleOverwriteChoice(). The preset button's caption follows a shared Value once
 * bindPresetName() has been called. Layout and button lookup both depend on the order of the Slot
 * enum.
 */
#include "QvTessel_MenuPanel.h"
#include "QvOverWritePresetWndw.h"
#include "ui/editor/PluginEditor.h"
#include "ui/editor/PanelMath.h"

using namespace PanelMath;

QvTessel_MenuPanel::QvTessel_MenuPanel()
{
    // Gets no ID, no tooltip and an empty click handler, but shares the other buttons' look.
    setupButton (versionButton, "ver " + juce::String (JucePlugin_VersionString), {}, {}, [] {});
    // The version only labels the strip: clicks on it reach the panel.
    versionButton.setInterceptsMouseClicks (false, false);

    setupButton (menuButton, "Menu", "menu", "Plugin Menu",
                 [this] { withEditor ([this] (auto& e) { e.showMainMenu (&menuButton); }); });
    setupButton (presetButton, "Preset", "preset", "Preset",
                 [this] { withEditor ([this] (auto& e) { e.showPresetBrowser (&presetButton); }); });
    setupButton (prevButton, "<", "preset_left", "Preset Change Arrow",
                 [this] { withEditor ([] (auto& e) { e.stepPreset (false); }); });
    setupButton (nextButton, ">", "preset_right", "Preset Change Arrow",
                 [this] { withEditor ([] (auto& e) { e.stepPreset (true); }); });
    setupButton (saveButton, "Save", "save", "Save: Overwrites the existing preset",
                 [this] { showOverwriteWindow(); });
    // Uses the main menu's own command, so this button and the "save as new" answer in the
    // overwrite box take the same path.
    setupButton (saveAsButton, "Save As", "saveas", "Save as: Saves as a new preset",
                 [this] { withEditor ([] (auto& e) { e.handleMainMenu (saveAsPresetId); }); });
    setupButton (undoButton, "Undo", "undo", "Undo",
                 [this] { withEditor ([] (auto& e) { e.undoRedo (false); }); });
    setupButton (redoButton, "Redo", "redo", "Redo",
                 [this] { withEditor ([] (auto& e) { e.undoRedo (true); }); });

    setupLogo (productLogoLabel, "QV-Tessel free");
    setupLogo (makerLogoLabel, "QV-Sonics");
    setOpaque (true);
}

QvTessel_MenuPanel::~QvTessel_MenuPanel()
{
    // An open overwrite box draws with this panel's button look and asks this panel's editor: close it
    // now (a dismissal would come too late) and give it back its default look before the look can go.
    if (auto* box = overwriteBox.getComponent())
    {
        box->exitModalState (0);
        box->setVisible (false);
        box->setLookAndFeel (nullptr);
    }

    // The Value holds a plain pointer to this listener, so the panel takes itself off before it
    // goes.
    presetNameValue.removeListener (this);
    for (int s = 0; s < numSlots; ++s)
        if (auto* b = getButton ((Slot) s))
            b->setLookAndFeel (nullptr);
    productLogoLabel.setLookAndFeel (nullptr);
    makerLogoLabel.setLookAndFeel (nullptr);
}

// The body is in this .cpp, so only code here can use it. The action runs at once, before the call
// returns, and gets the editor by reference.
template <typename Action>
void QvTessel_MenuPanel::withEditor (Action&& action)
{
    if (auto* editor = findParentComponentOfClass<QvtesselAudioProcessorEditor>())
        action (*editor);
}

void QvTessel_MenuPanel::setupButton (juce::TextButton& button, const juce::String& text, const juce::String& id,
                                      const juce::String& tooltip, std::function<void()> onClick)
{
    addAndMakeVisible (button);
    button.setLookAndFeel (&presetButtonLook.get());

    const auto& p = *palette;
    button.setColour (juce::TextButton::buttonOnColourId, p[3]);
    button.setColour (juce::TextButton::buttonColourId, p[4].darker (0.1f));
    button.setColour (juce::TextButton::textColourOnId, p[4].darker (0.1f));
    button.setColour (juce::TextButton::textColourOffId, p[3].darker (0.03f));

    button.setButtonText (text);
    button.setComponentID (id);
    button.setTooltip (tooltip);
    button.onClick = std::move (onClick);
}

void QvTessel_MenuPanel::setupLogo (juce::Label& label, const juce::String& text)
{
    addAndMakeVisible (label);
    label.setText (text, juce::dontSendNotification);
    label.setLookAndFeel (&logoLabelLook.get());
    label.setEditable (false, false, false);
    label.setJustificationType (juce::Justification::centred);
    label.setOpaque (true);

    const auto& p = *palette;
    label.setColour (juce::Label::backgroundColourId, p[4]);
    label.setColour (juce::Label::textColourId, p[3].darker (0.03f));
}

// The table has to follow the Slot enum entry by entry, with nullptr standing at the empty slot.
// Values outside the enum's range also give nullptr, so callers test the result.
juce::TextButton* QvTessel_MenuPanel::getButton (Slot slot) noexcept
{
    juce::TextButton* const buttons[numSlots] = { &versionButton, nullptr, &menuButton, &presetButton, &prevButton,
                                                  &nextButton, &saveButton, &saveAsButton, &undoButton, &redoButton };
    return juce::isPositiveAndBelow ((int) slot, (int) numSlots) ? buttons[slot] : nullptr;
}

// The listener is taken off before referTo(), which would otherwise call it during the switch.
// Adding a listener does not report the present value, so valueChanged() is called by hand at the
// end.
void QvTessel_MenuPanel::bindPresetName (juce::Value& presetName)
{
    presetNameValue.removeListener (this);
    presetNameValue.referTo (presetName);
    presetNameValue.addListener (this);
    valueChanged (presetNameValue);
}

// The argument can be ignored because the panel listens to a single Value. After an empty name the
// button goes on showing the previous one.
void QvTessel_MenuPanel::valueChanged (juce::Value&)
{
    const auto name = presetNameValue.toString();
    if (name.isNotEmpty())
        presetButton.setButtonText (name);
}

void QvTessel_MenuPanel::calcLayout()
{
    // One pixel of height is held back for the line along the bottom edge.
    const int w = getWidth(), h = nonNegative (getHeight() - 1);
    localArea = { 0, 0, w, h };
    localAreaF = localArea.toFloat();

    bottomLine.clear();
    bottomLine.addLineSegment ({ 0.0f, (float) h, (float) w, (float) h }, 1.0f);

    const int k = part (0.18f, h);
    auto working = juce::Rectangle<int> (0, k, w, nonNegative (h - 2 * k));
    // For a width of 1000 the product logo takes 115 on the left and the other logo about 98,
    // which is 85% of that, on the right.
    productLogoArea = working.removeFromLeft (juce::jmin (w, part (0.115f, w)));
    makerLogoArea = working.removeFromRight (juce::jmin (working.getWidth(), part (0.85f, productLogoArea.getWidth())));

    const int g = part (0.025f, working.getWidth());
    const juce::Rectangle<int> inner (working.getX() + g, working.getY(), nonNegative (working.getWidth() - 2 * g),
                                      nonNegative (working.getHeight() - 1));

    // Each width is clamped to what is still free (R) and then taken from it; the 5-pixel spaces are not.
    // The list drops empty rectangles and clips overlaps, so "entry i" is read back from it as it grows.
    slotRects.clear();
    int remaining = inner.getWidth();
    const auto take = [&remaining] (int wanted) { const int t = juce::jmin (remaining, wanted); remaining -= t; return t; };
    const auto add = [this, &inner] (int x, int width) { slotRects.add ({ x, inner.getY(), width, inner.getHeight() }); };
    const auto after = [this] (int n) { return entry (slotRects, n).getRight() + 5; };

    const int w0 = take (part (0.09f, remaining));
    add (inner.getX(), w0);
    // The first slot's width is the unit for most of the others. With 1000 pixels free v is 90, so
    // slot 1 gets 108, slot 2 about 40 and slot 3 252.
    const int v = entry (slotRects, 0).getWidth();
    const int w1 = take (part (1.2f, v));
    // Slot 1 has no button but still gets a rectangle, so that the list index stays equal to the
    // slot number.
    add (after (0), w1);
    const int w2 = take (part (0.45f, v));
    add (after (1), w2);

    const int gap = take (part (0.12f, remaining));
    const int w3 = take (part (2.8f, v));
    // This start counts the widths and the group gap but not the two 5-pixel spaces, so the gap
    // absorbs them. In the same example slot 3 starts at 329 and slot 2 ends at 248: a gap of 91
    // shows as 81.
    add (inner.getX() + w0 + w1 + w2 + gap, w3);
    const int w4 = take (part (0.33f, v));
    add (after (3), w4);
    // The next arrow copies the previous arrow's width, so the pair matches unless space runs out.
    const int w5 = take (entry (slotRects, 4).getWidth());
    add (after (4), w5);
    const int w6 = take (part (0.7f, v));
    add (after (5), w6);
    const int w7 = take (part (0.9f, v));
    add (after (6), w7);

    const int gap2 = take (gap);
    // Sets aside the 5-pixel space between Undo and Redo plus one spare pixel. In the example 118
    // remain, so both get 59 and Redo ends at 999 of 1000.
    take (6);
    const int u = part (0.5f, remaining);
    add (inner.getX() + w0 + w1 + w2 + w3 + w4 + w5 + w6 + w7 + gap + gap2, u);
    add (after (8), u);
}

void QvTessel_MenuPanel::resized()
{
    calcLayout();
    productLogoLabel.setBounds (productLogoArea);
    makerLogoLabel.setBounds (makerLogoArea);
    // The empty slot has no button and is passed over, but its rectangle still uses up an index.
    for (int s = 0; s < numSlots; ++s)
        if (auto* b = getButton ((Slot) s))
            b->setBounds (entry (slotRects, s));
}

void QvTessel_MenuPanel::paint (juce::Graphics& g)
{
    const auto fill = (*palette)[4];
    g.fillAll (fill);
    strokeEdge (g, bottomLine, fill.darker (0.7f));
}

void QvTessel_MenuPanel::showOverwriteWindow()
{
    const auto& p = *palette;
    const juce::Colour black (0xff000000);
    auto dialog = std::make_unique<QvOverWritePresetWndw> (this, "Overwrite existing file?", p[4], p[3],
                                                           black, black, black, black);
    // Both sides come from the panel's width: 1000 gives a box of 230 by 110. The size is set
    // before launching because the call-out box fits itself around its content.
    dialog->setSize (part (0.23f, getWidth()), part (0.11f, getWidth()));

    auto* parent = getParentComponent();
    if (parent == nullptr)
        return;

    // The box points at the area just below and right of Save.
    const auto save = saveButton.getBounds();
    // The save bounds are in this panel's coordinates, while the box needs its parent's. A button
    // at (656, 10) sized 63 by 20 gives a target of the same size at (719, 30), before conversion.
    const auto target = parent->getLocalArea (this, save + juce::Point<int> (save.getWidth(), save.getHeight()));
    // The box takes over the dialog. When there is no parent the function has already returned,
    // and the unique_ptr has freed it.
    auto& box = juce::CallOutBox::launchAsynchronously (std::move (dialog), target, parent);
    box.setLookAndFeel (&presetButtonLook.get());
    box.setColour (juce::BubbleComponent::backgroundColourId, p[4]);
    box.setColour (juce::BubbleComponent::outlineColourId, p[3].darker (0.1f));
    // A SafePointer turns null when the box deletes itself, so the destructor can tell whether one
    // is still there.
    overwriteBox = &box;
}

// Both answers end in the editor's main menu handler, so no saving is done here.
void QvTessel_MenuPanel::handleOverwriteChoice (int choice)
{
    if (choice == QvOverWritePresetWndw::overwriteChoice)
        withEditor ([] (auto& e) { e.handleMainMenu (savePresetId); });
    else if (choice == QvOverWritePresetWndw::saveAsNewChoice)
        withEditor ([] (auto& e) { e.handleMainMenu (saveAsPresetId); });
}
