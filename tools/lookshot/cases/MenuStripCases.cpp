#include "../LookShotSupport.h"
#include "plugin/PluginProcessor.h"
#include "ui/editor/PluginEditor.h"
#include "ui/editor/panels/QvOverWritePresetWndw.h"

// The editor opened at the harness scale as a host opens it, in a focused desktop window, with Save
// pressed: the menu strip and the overwrite call-out over the panels below, drawn at 1:1. The sheet
// names, in its pixels: "strip", each strip button by its component id ("version" for the version),
// "product-logo", "maker-logo", "box" (the call-out), "dialog", "message", "overwrite", "saveasnew".
namespace lookshot
{
    namespace
    {
        // The editor in a focused window with the overwrite call-out open, or an empty sheet when a state
        // it waits for never comes.
        Sheet overwriteSheet (QvtesselAudioProcessorEditor& editor)
        {
            // No button is drawn under the pointer: it waits below the window.
            if (! showFocusedWindow (editor, { 40, 40 })
                  || ! movePointerTo ({ 5, editor.getScreenBounds().getBottom() + 20 }, nullptr))
                return {};

            auto& strip = editor.getMainPanel()->getMenuPanel();
            auto& save = *strip.getButton (QvTessel_MenuPanel::saveSlot);
            save.triggerClick();
            // A triggered click flashes the button down for a moment: wait until Save is drawn up again.
            const auto shown = [&]
            {
                auto* b = strip.getOverwriteBox();
                return b != nullptr && b->isShowing() && save.getState() == juce::Button::buttonNormal;
            };
            if (! pumpUntil (shown))
                return {};

            auto* box = strip.getOverwriteBox();
            auto* dialog = dynamic_cast<QvOverWritePresetWndw*> (box->getChildComponent (0));
            if (dialog == nullptr)
                return {};

            Sheet sheet;
            sheet.image = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
            const auto in = [&editor] (juce::Component& c, juce::Rectangle<int> r) { return editor.getLocalArea (&c, r); };
            sheet.cells.emplace_back ("strip", in (strip, strip.getLocalBounds()));
            for (int s = 0; s < QvTessel_MenuPanel::numSlots; ++s)
                if (auto* b = strip.getButton ((QvTessel_MenuPanel::Slot) s))
                    sheet.cells.emplace_back (s == 0 ? juce::String ("version") : b->getComponentID(), in (*b, b->getLocalBounds()));
            sheet.cells.emplace_back ("product-logo", in (strip.getProductLogo(), strip.getProductLogo().getLocalBounds()));
            sheet.cells.emplace_back ("maker-logo", in (strip.getMakerLogo(), strip.getMakerLogo().getLocalBounds()));
            sheet.cells.emplace_back ("box", in (*box, box->getLocalBounds()));
            sheet.cells.emplace_back ("dialog", in (*dialog, dialog->getLocalBounds()));
            sheet.cells.emplace_back ("message", in (*dialog, dialog->getMessageArea()));
            sheet.cells.emplace_back ("overwrite", in (dialog->getOverwriteButton(), dialog->getOverwriteButton().getLocalBounds()));
            sheet.cells.emplace_back ("saveasnew", in (dialog->getSaveAsNewButton(), dialog->getSaveAsNewButton().getLocalBounds()));

            box->dismiss();
            if (! pumpUntil ([&] { return strip.getOverwriteBox() == nullptr; }))
                return {};
            return sheet;
        }

        Sheet renderMenuStrip (Env& env, float scale)
        {
            auto& processor = env.processor();
            const float storedScale = processor.getWindowScale();
            processor.setWindowScale (scale);

            std::unique_ptr<juce::AudioProcessorEditor> made (processor.createEditor());
            auto* editor = dynamic_cast<QvtesselAudioProcessorEditor*> (made.get());
            const auto sheet = editor != nullptr ? overwriteSheet (*editor) : Sheet();
            made.reset();
            dispatchPending();

            processor.setWindowScale (storedScale);
            return sheet;
        }
    }

    void addMenuStripCases (std::vector<Case>& cases)
    {
        Case c;
        c.name = "menu-strip-overwrite";
        c.needsWindow = true;
        c.renderSheet = renderMenuStrip;
        cases.push_back (std::move (c));
    }
}
