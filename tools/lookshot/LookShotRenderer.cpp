#include "LookShotSupport.h"
#include "plugin/PluginProcessor.h"

namespace lookshot
{
    ProcessorEnv::ProcessorEnv() = default;
    ProcessorEnv::~ProcessorEnv() = default;

    QvtesselAudioProcessor& ProcessorEnv::processor()
    {
        if (made == nullptr)
            made = std::make_unique<QvtesselAudioProcessor>();
        return *made;
    }

    namespace
    {
        constexpr int gap = 8, maxSheetWidth = 1000;

        class SheetComponent : public juce::Component
        {
        public:
            void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff101010)); }
        };

        // Cells row by row, as many per row as fit the sheet width.
        void layOut (SheetComponent& sheet, std::vector<Cell>& cells)
        {
            int x = gap, y = gap, rowHeight = 0, width = gap;
            for (auto& cell : cells)
            {
                auto& c = *cell.component;
                if (x > gap && x + c.getWidth() + gap > maxSheetWidth)
                {
                    x = gap;
                    y += rowHeight + gap;
                    rowHeight = 0;
                }
                c.setTopLeftPosition (x, y);
                sheet.addAndMakeVisible (c);
                x += c.getWidth() + gap;
                width = juce::jmax (width, x);
                rowHeight = juce::jmax (rowHeight, c.getHeight());
            }
            sheet.setSize (width, y + rowHeight + gap);
        }

        juce::Rectangle<int> scaled (juce::Rectangle<int> r, float scale)
        {
            return r.toFloat().transformedBy (juce::AffineTransform::scale (scale)).getSmallestIntegerContainer();
        }
    }

    Sheet renderCase (const Case& lookCase, Env& env, float scale)
    {
        if (lookCase.renderSheet)
            return lookCase.renderSheet (env, scale);

        if (lookCase.renderCustom)
        {
            Sheet sheet;
            sheet.image = lookCase.renderCustom (env, scale);
            sheet.cells.emplace_back ("all", sheet.image.getBounds());
            return sheet;
        }

        auto cells = lookCase.build (env);
        SheetComponent component;
        layOut (component, cells);

        Sheet sheet;
        for (auto& cell : cells)
            sheet.cells.emplace_back (cell.state, scaled (cell.component->getBounds(), scale));

        if (! lookCase.needsWindow)
        {
            sheet.image = component.createComponentSnapshot (component.getLocalBounds(), true, scale);
            return sheet;
        }

        showFocusedWindow (component, { 40, 40 });
        // Park the pointer away from the sheet before the plain picture.
        movePointerTo (component.getScreenBounds().getBottomRight() + juce::Point<int> (20, 20), nullptr);
        pumpFor (50);
        sheet.image = component.createComponentSnapshot (component.getLocalBounds(), true, scale);

        juce::Graphics g (sheet.image);
        for (auto& cell : cells)
        {
            if (! cell.hover)
                continue;
            auto& c = *cell.component;
            warpPointer (c.getScreenBounds().getCentre());
            pumpUntil ([&] { return c.isMouseOver (true); });
            pumpFor (50);
            const auto shot = c.createComponentSnapshot (c.getLocalBounds(), true, scale);
            const auto at = scaled (c.getBounds(), scale).getPosition();
            g.drawImageAt (shot, at.x, at.y);
        }

        warpPointer (component.getScreenBounds().getBottomRight() + juce::Point<int> (20, 20));
        pumpFor (20);
        component.removeFromDesktop();
        return sheet;
    }
}
