/*
 * Turns a case into a Sheet: a picture plus the bounds of its state cells in picture pixels. A
 * case with its own renderer is handed to it; otherwise the case builds its cells, layOut places
 * them on one parent component and that parent is snapshotted. Window cases are also put on the
 * desktop, where the pointer visits the hover cells in turn and their pictures are drawn over the
 * plain one. The cells stay owned by the vector in renderCase, and the parent merely refers to
 * them.
 */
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
                // The x > gap test keeps a cell wider than the sheet from wrapping when it is
                // first in its row. With cells 90 wide, ten fit (8 + 10 x 98 = 988) and the
                // eleventh starts a new row.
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

        // Rounds outwards, so no edge pixel is lost at fractional scales: x 46 with width 30 at
        // 1.25 spans 57.5 to 95 and becomes 57 to 95.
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
            // A custom picture names no states, so one cell covers it all.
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

        // The pictures are snapshots of the components, so each waits only for the state it shows: the
        // pointer away from the sheet for the plain picture, over a cell for its hover picture. A state
        // that never comes fails the case (an empty sheet).
        bool ok = showFocusedWindow (component, { 40, 40 });
        const auto parking = component.getScreenBounds().getBottomRight() + juce::Point<int> (20, 20);
        // The call stands before "&& ok" so that the pointer moves even when an earlier step
        // failed.
        ok = movePointerTo (parking, nullptr) && ok;
        sheet.image = component.createComponentSnapshot (component.getLocalBounds(), true, scale);

        juce::Graphics g (sheet.image);
        for (auto& cell : cells)
        {
            if (! cell.hover)
                continue;
            auto& c = *cell.component;
            warpPointer (c.getScreenBounds().getCentre());
            // Passing true counts child components as well, so a cell with children passes
            // wherever its centre falls.
            ok = pumpUntil ([&] { return c.isMouseOver (true); }) && ok;
            const auto shot = c.createComponentSnapshot (c.getLocalBounds(), true, scale);
            // The same rounding as for the recorded bounds, so the hover picture starts at its
            // cell's corner.
            const auto at = scaled (c.getBounds(), scale).getPosition();
            g.drawImageAt (shot, at.x, at.y);
        }

        ok = movePointerTo (parking, nullptr) && ok;
        component.removeFromDesktop();
        if (! ok)
            return {};
        return sheet;
    }
}
