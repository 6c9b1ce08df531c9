/*
 * Appends look cases to the caller's list; each case pairs a name with a callback that builds
 * fresh cells when it runs, so registering them creates no component. Small helpers make one
 * configured control each, cell() gives it a size and a name, and nested loops over names, values
 * and states multiply these into a sheet. Ownership moves by unique_ptr from helper to cell to the
 * returned vector. Controls drawn by a chosen look hold a shared reference to it and detach from
 * it before that reference goes.
 */
#include "../LookCase.h"
#include "ui/controls/knobs/QvModulatableKnob.h"
#include "ui/controls/knobs/QvModulatableNumbBox.h"
#include "ui/controls/knobs/MixLevSlider2.h"
#include "ui/controls/looks/knobs/QvCLAF_RingKnobs.h"
#include "ui/controls/looks/sliders/QvCLAF_NumbBoxSlider.h"
#include "ui/controls/looks/sliders/QvCLAF_FlatPanKnob.h"
#include "ui/controls/looks/sliders/QvCLAF_LinearSliders.h"

// Knobs, modulation slots, number boxes and sliders in their states. Cell names read
// "<what>-<value>-<state>"; the tests build the same cells to probe pixels.
namespace lookshot
{
    namespace
    {
        // Two decimals, so 0.5 reads "0.50" and -0.7 reads "-0.70". Values in one loop must differ
        // within two decimals, or their cells get the same name.
        juce::String valueName (double v) { return juce::String (v, 2); }

        // The list is a function-local static: it is built on the first call, not during static
        // initialisation, and the returned reference stays valid for the loops that walk it.
        const juce::StringArray& knobNames()
        {
            static const juce::StringArray names { "Pan", "Offset", "Tone", "CTone", "Type", "FB", "----" };
            return names;
        }

        // fxKnob() sets no range before applying these, so each has to lie within the range the
        // knob is built with. The slider would clamp any other value while the cell name still
        // showed the requested number.
        const double knobValues[] = { 0.0, 0.25, 0.5, 1.0 };

        /** A modulatable knob coloured the way the panels colour theirs. */
        std::unique_ptr<QvModulatableKnob> fxKnob (const juce::String& name, double value, bool enabled)
        {
            // The palette reference is needed only during this call, as setColour() stores the
            // colour itself in the component.
            PaletteRef palette;
            auto knob = std::make_unique<QvModulatableKnob>();
            auto& fx = knob->getFxKnob();
            fx.setName (name);
            // No listener is told of the value, so building a cell sets off no callbacks.
            fx.setValue (value, juce::dontSendNotification);
            fx.setColour (juce::Slider::textBoxTextColourId, (*palette)[3]);
            knob->setKnobColour ((*palette)[19]);
            knob->setEnabled (enabled);
            return knob;
        }

        /** A modulation slot with a source and a depth, in the default or the alternative colours. */
        std::unique_ptr<FxModKnob> slot (int source, double depth, bool alt, bool enabled)
        {
            PaletteRef palette;
            auto s = std::make_unique<FxModKnob>();
            // The scheme is chosen before the background, so palette entry 8 is the last
            // background set in either scheme.
            if (alt)
                s->useAltModColours();
            s->setBackgroundColour ((*palette)[8]);
            s->setSource (source);
            // The depth is signed: the mod-slot case passes -0.7 as well as 0 and 0.5.
            s->setDepth ((float) depth);
            s->setEnabled (enabled);
            return s;
        }

        // Some of these names contain spaces. The control gets them unchanged, while the numbbox
        // case replaces the spaces with underscores in the cell names.
        const juce::StringArray& numbBoxNames()
        {
            static const juce::StringArray names { "Input", "Output", "Mix", "Grain Len", "Diffuse", "Pitch Rnd", "Width" };
            return names;
        }

        // Makes a number box on a bipolar range with its second modulation slot in use and the
        // first left as built. On -1 to 1, a value of 0 sits in the middle and 0.29 at (0.29 + 1)
        // / 2 = 64.5 % of the travel.
        std::unique_ptr<QvModulatableNumbBox> numbBox (const juce::String& name, double value)
        {
            PaletteRef palette;
            auto box = std::make_unique<QvModulatableNumbBox> (name);
            // The range has to come before the value, because a slider limits a new value to the
            // range it has at that moment.
            box->getBox().setRange (-1.0, 1.0);
            box->getBox().setValue (value, juce::dontSendNotification);
            box->getBox().setColour (juce::Slider::trackColourId, (*palette)[0]);
            box->getBox().setColour (juce::Slider::textBoxTextColourId, (*palette)[3]);
            box->getBox().setColour (juce::Slider::textBoxOutlineColourId, (*palette)[8]);
            box->getModKnob (1).setSource (6);
            box->getModKnob (1).setDepth (0.4f);
            return box;
        }

        /** A modulatable knob drawn by one of the ringed looks, which it holds while it lives. */
        template <typename Look>
        class RingKnobCell : public QvModulatableKnob
        {
        public:
            RingKnobCell()  { getFxKnob().setLookAndFeel (&look.get()); }
            // The look member is destroyed before the base class and its knob, so the knob must
            // let go of the look here, while both still exist.
            ~RingKnobCell() override { getFxKnob().setLookAndFeel (nullptr); }

        private:
            SharedRef<Look> look;
        };

        /** A plain slider that owns a reference on its shared look for as long as it lives. */
        template <typename Look>
        class LookSlider : public juce::Slider
        {
        public:
            // Applies everything but the colours, which lookSlider() adds. The look goes on last,
            // when name, style, range and value are already in place.
            LookSlider (const juce::String& name, juce::Slider::SliderStyle style, double value, bool enabled)
            {
                setName (name);
                setSliderStyle (style);
                setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
                // Angles run clockwise from the top, from 216 to 504 degrees, a sweep of 288.
                // Value 0.5 gives 1.2 pi + 0.8 pi = 2 pi, straight up, and 0.25 gives 1.6 pi,
                // which is 72 degrees left of the top.
                setRotaryParameters (juce::MathConstants<float>::pi * 1.2f, juce::MathConstants<float>::pi * 2.8f, false);
                // An interval of 0 means no snapping, so 0.29 stays 0.29. The call comes before
                // setValue() so that the value is limited to 0 to 1 and not to the slider's
                // default range.
                setRange (0.0, 1.0, 0.0);
                setValue (value, juce::dontSendNotification);
                setEnabled (enabled);
                setLookAndFeel (&look.get());
            }
            // Needed because the look member goes before the slider base, which would otherwise
            // still refer to it.
            ~LookSlider() override { setLookAndFeel (nullptr); }

        private:
            SharedRef<Look> look;
        };

        // Builds a LookSlider and returns it as a plain slider, so the callers need not know the
        // look's type. The outline colour fills both the rotary and the text-box outline ids,
        // which lets looks that read either one share this helper. Callers may still change
        // colours or range on the result before handing it to cell().
        template <typename Look>
        std::unique_ptr<juce::Slider> lookSlider (const juce::String& name, juce::Slider::SliderStyle style, double value,
                                                  bool enabled, juce::Colour background, juce::Colour track,
                                                  juce::Colour thumb, juce::Colour text, juce::Colour outline)
        {
            auto s = std::make_unique<LookSlider<Look>> (name, style, value, enabled);
            s->setColour (juce::Slider::backgroundColourId, background);
            s->setColour (juce::Slider::trackColourId, track);
            s->setColour (juce::Slider::thumbColourId, thumb);
            s->setColour (juce::Slider::textBoxTextColourId, text);
            s->setColour (juce::Slider::rotarySliderOutlineColourId, outline);
            s->setColour (juce::Slider::textBoxOutlineColourId, outline);
            return s;
        }

        // Takes ownership of the component and sizes it, since a new JUCE component is 0 x 0 and
        // would leave nothing to draw. The size is set before the move, after which the local
        // pointer is null.
        Cell cell (juce::String state, std::unique_ptr<juce::Component> c, int w, int h, bool hover = false)
        {
            c->setSize (w, h);
            return { std::move (state), std::move (c), hover };
        }

        // Makes a modulatable knob under the grey or the plain ring look, with a depth for each of
        // its two slots. Depths may be negative, and the sheet passes pairs such as 0.5 and -0.5.
        std::unique_ptr<juce::Component> ringKnob (bool grey, const juce::String& name, double value, double depth1,
                                                   double depth2, bool enabled)
        {
            PaletteRef palette;
            // The two looks give two unrelated template types, so the knob is held by their common
            // base. Its destructor is virtual, which lets the look be detached when the cell is
            // deleted through this pointer.
            std::unique_ptr<QvModulatableKnob> knob;
            if (grey)
                knob = std::make_unique<RingKnobCell<QvCLAF_GreyRingKnob>>();
            else
                knob = std::make_unique<RingKnobCell<QvCLAF_RingKnob>>();
            auto& fx = knob->getFxKnob();
            fx.setName (name);
            fx.setValue (value, juce::dontSendNotification);
            fx.setColour (juce::Slider::textBoxTextColourId, (*palette)[3]);
            knob->setKnobColour ((*palette)[19]);
            // Only the depths are set and no source is assigned, which is why the ring colours are
            // given by hand below.
            knob->getModKnob (0).setDepth ((float) depth1);
            knob->getModKnob (1).setDepth ((float) depth2);
            // The ring colours as two assigned slots would give them.
            knob->setModRingColour (0, (*palette)[33]);
            knob->setModRingColour (1, (*palette)[44]);
            fx.setColour (juce::Slider::thumbColourId, juce::Colour (0xffd5d5c3));
            knob->setEnabled (enabled);
            return knob;
        }
    }

    // Registers the cases in a fixed order. The callbacks capture nothing and reach only the
    // helpers and constants above, so they can run long after this function has returned, and each
    // run yields new components.
    void addKnobLookCases (std::vector<Case>& cases)
    {
        // Seven names, four values and two states make 56 cells, from "Pan-0.00-enabled" to
        // "-----1.00-disabled", where the last name's four dashes run into the separator.
        cases.push_back ({ "knob-fxknob4", [] (Env&)
        {
            std::vector<Cell> cells;
            for (auto& name : knobNames())
                for (double v : knobValues)
                    for (bool enabled : { true, false })
                        cells.push_back (cell (name + "-" + valueName (v) + (enabled ? "-enabled" : "-disabled"),
                                               fxKnob (name, v, enabled), 66, 74));
            return cells;
        } });

        // One cell per name at a single value. Both the cells and the case itself carry a true
        // flag here; the cases without hover cells leave the case flag out.
        cases.push_back ({ "knob-fxknob4-hover", [] (Env&)
        {
            std::vector<Cell> cells;
            for (auto& name : knobNames())
                cells.push_back (cell (name + "-0.25-hover", fxKnob (name, 0.25, true), 66, 74, true));
            return cells;
        }, true });

        // Two colour schemes, nine sources and three depths make 54 slots, followed by one
        // disabled slot and six plain sliders under the two mod-knob looks. A negative depth
        // doubles the dash, as in "source3--0.70-alt", so these names can't simply be split at
        // dashes.
        cases.push_back ({ "knob-mod-slots", [] (Env&)
        {
            std::vector<Cell> cells;
            for (bool alt : { false, true })
                for (int source = 0; source <= 8; ++source)
                    for (double depth : { 0.0, 0.5, -0.7 })
                        cells.push_back (cell ("source" + juce::String (source) + "-" + valueName (depth) + (alt ? "-alt" : "-default"),
                                               slot (source, depth, alt, true), 24, 24));
            cells.push_back (cell ("source2-0.50-disabled", slot (2, 0.5, false, false), 24, 24));
            // Literal colours, so the inputs of these cells stay the same when the palette
            // changes.
            const juce::Colour bg (0xff1b1918), ring (0xff5c5a57), box (0xff303030), text (0xffdbdbce);
            for (double v : { 0.0, 0.5, 0.8 })
            {
                auto k1 = lookSlider<QvCLAF_ModKnob> ("Mod", juce::Slider::RotaryHorizontalVerticalDrag, v, true, bg,
                                                      juce::Colour (0xff00a968), juce::Colours::white, text, ring);
                // lookSlider() leaves the text-box background alone, so it is set here for the two
                // looks of this loop.
                k1->setColour (juce::Slider::textBoxBackgroundColourId, box);
                // The slider has no text box to print a suffix in, so this text can reach the
                // picture only through the look.
                k1->setTextValueSuffix ("2");
                cells.push_back (cell ("modknob-" + valueName (v), std::move (k1), 30, 30));
                auto k2 = lookSlider<QvCLAF_ModKnob2> ("Mod", juce::Slider::RotaryHorizontalVerticalDrag, v, true, bg,
                                                       juce::Colour (0xffb20c87), juce::Colours::white, text, ring);
                k2->setColour (juce::Slider::textBoxBackgroundColourId, box);
                k2->setTextValueSuffix ("3");
                cells.push_back (cell ("modknob2-" + valueName (v), std::move (k2), 30, 30));
            }
            return cells;
        } });

        // Seven names at three values give 21 modulatable boxes, named like "Grain_Len-0.29"; the
        // loop below adds six plain sliders under two other looks.
        cases.push_back ({ "numbbox", [] (Env&)
        {
            std::vector<Cell> cells;
            for (auto& name : numbBoxNames())
                for (double v : { 0.0, 0.29, 1.0 })
                    cells.push_back (cell (name.replace (" ", "_") + "-" + valueName (v), numbBox (name, v), 100, 40));
            const juce::Colour bg (0xff1b1918), text (0xffdbdbce), outline (0xff78736f);
            // These sliders run from 0 to 1, so 0.29 is 29 % of the travel here, unlike in the
            // boxes above. The outline colour also serves as track and thumb.
            for (double v : { 0.07, 0.29, 1.0 })
            {
                cells.push_back (cell ("box2-" + valueName (v),
                                       lookSlider<QvCLAF_NumbBoxSlider2> ("Range", juce::Slider::RotaryHorizontalVerticalDrag, v, true,
                                                                          bg, outline, outline, text, outline), 40, 20));
                cells.push_back (cell ("delaymix-" + valueName (v),
                                       lookSlider<QvCLAF_DelayMixSlider> ("Mix", juce::Slider::RotaryHorizontalVerticalDrag, v, true,
                                                                          bg, outline, outline, text, outline), 60, 20));
            }
            return cells;
        } });

        // Holds 16 pan knobs, 24 horizontal sliders, six vertical ones and two mix sliders. The
        // names vary along with the values because a look is handed the slider and can read its
        // name.
        cases.push_back ({ "sliders", [] (Env&)
        {
            std::vector<Cell> cells;
            const juce::Colour bg (0xff1b1918), track (0xff3cb37a), thumb (0xffdbdbce), text (0xffdbdbce), outline (0xff403c39);
            for (auto& name : juce::StringArray { "Pan", "----" })
                for (double v : { 0.0, 0.25, 0.5, 1.0 })
                    for (bool enabled : { true, false })
                        cells.push_back (cell ("pan-" + name + "-" + valueName (v) + (enabled ? "-enabled" : "-disabled"),
                                               lookSlider<QvCLAF_FlatPanKnob> (name, juce::Slider::RotaryHorizontalVerticalDrag, v,
                                                                               enabled, bg, track, outline, text, outline), 40, 40));
            for (auto& name : juce::StringArray { "balance", "shuffle", "time" })
                for (double v : { 0.0, 0.25, 0.5, 1.0 })
                    for (bool enabled : { true, false })
                    {
                        auto s = lookSlider<QvCLAF_HoriSlider> (name, juce::Slider::LinearHorizontal, v, enabled, bg, track,
                                                                thumb, text, outline);
                        s->setRange (0.0, 1.0);
                        cells.push_back (cell ("hori-" + name + "-" + valueName (v) + (enabled ? "-enabled" : "-disabled"),
                                               std::move (s), 200, 20));
                    }
            for (auto& name : juce::StringArray { "balance", "volume" })
                for (double v : { 0.0, 0.5, 1.0 })
                {
                    auto s = lookSlider<QvCLAF_VerSlider> (name, juce::Slider::LinearVertical, v, true, bg, track, thumb, text, outline);
                    s->setRange (0.0, 1.0);
                    cells.push_back (cell ("ver-" + name + "-" + valueName (v), std::move (s), 30, 120));
                }
            for (double v : { 0.2, 0.8 })
            {
                // This control brings its own look and modulation slots, so it bypasses
                // lookSlider(). Its first slot gets a source and a depth, so that the modulated
                // state is drawn.
                auto mix = std::make_unique<MixLevSlider2> ("Mix");
                mix->getSlider().setValue (v);
                mix->setSliderColour (track);
                mix->getModKnob (0).setSource (1);
                mix->getModKnob (0).setDepth (0.6f);
                cells.push_back (cell ("mixlev-" + valueName (v), std::move (mix), 40, 200));
            }
            return cells;
        } });

        // Both cells repeat the size, value and colours of "hori-balance-0.50-enabled" and
        // "pan-Pan-0.25-enabled" from the sliders case, so the hover flag is the only difference
        // between the pictures.
        cases.push_back ({ "sliders-hover", [] (Env&)
        {
            std::vector<Cell> cells;
            const juce::Colour bg (0xff1b1918), track (0xff3cb37a), thumb (0xffdbdbce), text (0xffdbdbce), outline (0xff403c39);
            auto s = lookSlider<QvCLAF_HoriSlider> ("balance", juce::Slider::LinearHorizontal, 0.5, true, bg, track, thumb, text, outline);
            s->setRange (0.0, 1.0);
            cells.push_back (cell ("hori-balance-0.50-hover", std::move (s), 200, 20, true));
            cells.push_back (cell ("pan-Pan-0.25-hover",
                                   lookSlider<QvCLAF_FlatPanKnob> ("Pan", juce::Slider::RotaryHorizontalVerticalDrag, 0.25, true,
                                                                   bg, track, outline, text, outline), 40, 40, true));
            return cells;
        }, true });

        // The knob value stays at 0.5 while the depths vary: none, one positive, one negative, two
        // opposed and two full. With two looks and four names that makes 40 cells. The first pair
        // is spelled out as std::pair because the braced ones give the compiler no type to deduce.
        cases.push_back ({ "knob-rings", [] (Env&)
        {
            std::vector<Cell> cells;
            for (bool grey : { false, true })
                for (auto& name : juce::StringArray { "Pan", "FB", "Type", "----" })
                    for (auto depths : { std::pair<double, double> (0.0, 0.0), { 0.5, 0.0 }, { -0.5, 0.0 }, { 0.5, -0.5 }, { 1.0, 1.0 } })
                        cells.push_back (cell (juce::String (grey ? "grey-" : "ring-") + name + "-" + valueName (depths.first) + "-"
                                                   + valueName (depths.second),
                                               ringKnob (grey, name, 0.5, depths.first, depths.second, true), 66, 74));
            // For the nine flat-caption knobs below, the thumb colour is passed as the outline
            // too.
            const juce::Colour bg (0xff1b1918), track (0xff3cb37a), thumb (0xff403c39), text (0xffdbdbce);
            for (auto& name : juce::StringArray { "Pan", "FB", "Type" })
                for (double v : { 0.25, 0.5, 1.0 })
                    cells.push_back (cell ("flatcaption-" + name + "-" + valueName (v),
                                           lookSlider<QvCLAF_FlatCaptionKnob> (name, juce::Slider::RotaryHorizontalVerticalDrag, v, true,
                                                                               bg, track, thumb, text, thumb), 50, 60));
            return cells;
        } });
    }
}
