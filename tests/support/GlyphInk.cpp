#include "GlyphInk.h"

namespace qvtest
{
    namespace
    {
        /** The pixels a glyph covers when the software renderer draws it with the given transform from the
            user's space to the device's, unclipped; empty for a glyph without ink. */
        juce::Rectangle<int> inkOf (const juce::Font& font, int glyph, const juce::AffineTransform& glyphTransform,
                                    const juce::AffineTransform& toDevice)
        {
            juce::Path outline;
            font.getTypefacePtr()->getOutlineForGlyph (glyph, outline);
            const auto outlineToDevice = juce::AffineTransform::scale (font.getHeight() * font.getHorizontalScale(), font.getHeight())
                                             .followedBy (glyphTransform)
                                             .followedBy (toDevice);
            const auto area = outline.getBoundsTransformed (outlineToDevice).getSmallestIntegerContainer().expanded (2);
            if (outline.isEmpty() || area.isEmpty())
                return {};

            juce::Image image (juce::Image::SingleChannel, area.getWidth(), area.getHeight(), true);
            {
                // The same split of the transform the editor's renderer keeps: whole-pixel origins apart.
                juce::LowLevelGraphicsSoftwareRenderer renderer (image, -area.getPosition(), { image.getBounds() });
                const bool wholePixels = toDevice.isOnlyTranslation()
                                         && toDevice.getTranslationX() == std::floor (toDevice.getTranslationX())
                                         && toDevice.getTranslationY() == std::floor (toDevice.getTranslationY());
                if (wholePixels)
                    renderer.setOrigin ({ (int) toDevice.getTranslationX(), (int) toDevice.getTranslationY() });
                else
                    renderer.addTransform (toDevice);
                renderer.setFill (juce::Colours::white);
                renderer.setFont (font);
                renderer.drawGlyph (glyph, glyphTransform);
            }

            const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
            juce::Rectangle<int> ink;
            for (int y = 0; y < image.getHeight(); ++y)
                for (int x = 0; x < image.getWidth(); ++x)
                    if (*pixels.getPixelPointer (x, y) != 0)
                        ink = ink.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : ink.getUnion ({ x, y, 1, 1 });
            return ink + area.getPosition();
        }

        /** A graphics context that draws nothing but notes each glyph's ink and the clip it is drawn in. It
            keeps the transform and the clip (as the rectangle that bounds it) in the device's pixels. */
        class GlyphRecorder : public juce::LowLevelGraphicsContext
        {
        public:
            GlyphRecorder (const juce::AffineTransform& toDevice, juce::Rectangle<int> clip)
            {
                stack.push_back ({ toDevice, clip, {} });
            }

            std::vector<GlyphInk> glyphs;

            bool isVectorDevice() const override { return false; }
            void setOrigin (juce::Point<int> p) override { state().transform = juce::AffineTransform::translation (p).followedBy (state().transform); }
            void addTransform (const juce::AffineTransform& t) override { state().transform = t.followedBy (state().transform); }
            float getPhysicalPixelScaleFactor() override { return std::sqrt (std::abs (state().transform.getDeterminant())); }

            bool clipToRectangle (const juce::Rectangle<int>& r) override { return narrowTo (toDevice (r.toFloat())); }
            bool clipToRectangleList (const juce::RectangleList<int>& list) override { return narrowTo (toDevice (list.getBounds().toFloat())); }
            void excludeClipRectangle (const juce::Rectangle<int>&) override {}
            void clipToPath (const juce::Path& p, const juce::AffineTransform& t) override
            {
                narrowTo (p.getBoundsTransformed (t.followedBy (state().transform)).getSmallestIntegerContainer());
            }
            void clipToImageAlpha (const juce::Image& image, const juce::AffineTransform& t) override
            {
                narrowTo (image.getBounds().toFloat().transformedBy (t.followedBy (state().transform)).getSmallestIntegerContainer());
            }
            bool clipRegionIntersects (const juce::Rectangle<int>& r) override { return state().clip.intersects (toDevice (r.toFloat())); }
            juce::Rectangle<int> getClipBounds() const override
            {
                const auto& s = stack.back();
                return s.clip.toFloat().transformedBy (s.transform.inverted()).getSmallestIntegerContainer();
            }
            bool isClipEmpty() const override { return stack.back().clip.isEmpty(); }

            void saveState() override { stack.push_back (stack.back()); }
            void restoreState() override
            {
                if (stack.size() > 1)
                    stack.pop_back();
            }
            void beginTransparencyLayer (float) override { saveState(); }
            void endTransparencyLayer() override { restoreState(); }

            void setFill (const juce::FillType&) override {}
            void setOpacity (float) override {}
            void setInterpolationQuality (juce::Graphics::ResamplingQuality) override {}
            void fillRect (const juce::Rectangle<int>&, bool) override {}
            void fillRect (const juce::Rectangle<float>&) override {}
            void fillRectList (const juce::RectangleList<float>&) override {}
            void fillPath (const juce::Path&, const juce::AffineTransform&) override {}
            void drawImage (const juce::Image&, const juce::AffineTransform&) override {}
            void drawLine (const juce::Line<float>&) override {}

            void setFont (const juce::Font& f) override { state().font = f; }
            const juce::Font& getFont() override { return state().font; }
            void drawGlyph (int glyph, const juce::AffineTransform& t) override
            {
                if (! state().clip.isEmpty())
                    glyphs.push_back ({ inkOf (state().font, glyph, t, state().transform), state().clip });
            }

        private:
            struct State
            {
                juce::AffineTransform transform;
                juce::Rectangle<int> clip;
                juce::Font font;
            };
            std::vector<State> stack;

            State& state() { return stack.back(); }

            juce::Rectangle<int> toDevice (juce::Rectangle<float> r) const
            {
                return r.transformedBy (stack.back().transform).getSmallestIntegerContainer();
            }

            bool narrowTo (juce::Rectangle<int> r)
            {
                state().clip = state().clip.getIntersection (r);
                return ! state().clip.isEmpty();
            }
        };

        /** The transform from the component's space to root's. */
        juce::AffineTransform transformToRoot (juce::Component& component, juce::Component& root)
        {
            const auto at = [&] (float x, float y) { return root.getLocalPoint (&component, juce::Point<float> (x, y)); };
            const auto o = at (0.0f, 0.0f), x = at (1.0f, 0.0f), y = at (0.0f, 1.0f);
            return { x.x - o.x, y.x - o.x, o.x, x.y - o.y, y.y - o.y, o.y };
        }

        /** Where the component's painting can show in root: its bounds, unless it paints unclipped, and
            every parent's up to root's. */
        juce::Rectangle<int> shownArea (juce::Component& component, juce::Component& root)
        {
            auto shown = root.getLocalBounds();
            for (auto* c = &component; c != &root && c != nullptr; c = c->getParentComponent())
                if (! c->isPaintingUnclipped())
                    shown = shown.getIntersection (root.getLocalArea (c, c->getLocalBounds()));
            return shown;
        }
    }

    std::vector<GlyphInk> paintedGlyphs (juce::Component& component, juce::Component& root)
    {
        std::vector<GlyphInk> glyphs;
        // Each pass starts from the component's own state, as JUCE starts each with a saved state.
        for (auto pass : { &juce::Component::paint, &juce::Component::paintOverChildren })
        {
            GlyphRecorder recorder (transformToRoot (component, root), shownArea (component, root));
            juce::Graphics g (recorder);
            (component.*pass) (g);
            glyphs.insert (glyphs.end(), recorder.glyphs.begin(), recorder.glyphs.end());
        }
        return glyphs;
    }
}
