/*
 * Builds the cells that show the meters, the level lamp, the tab bar, the toolbar, the spare looks
 * and the shape builders, and registers them as eight cases. Each builder function returns a list
 * of cells: a state name, a component already at its final size, and a flag for the pointer
 * resting on it. The tab bar, button, label, slider, combo and knob cells derive from WithLook,
 * which attaches the look and detaches it again, while the subclass sets colours, value and
 * enabled state. Components are sized through cell(), and that call lays out their children.
 */
#include "../LookCase.h"
#include "engine/core/SharedObjectHolder.h"
#include "plugin/meter/QvMeter.h"
#include "ui/controls/meter/QvLevelMeterUnit.h"
#include "ui/controls/meter/LevelIndicator.h"
#include "ui/controls/looks/bars/QvCLAF_TabbedComp.h"
#include "ui/controls/looks/bars/QvCLAF_ToolbarButton.h"
#include "ui/controls/looks/spare/QvCLAF_TopCaptionKnob.h"
#include "ui/controls/looks/spare/QvCLAF_GreyCapKnob.h"
#include "ui/controls/looks/spare/QvCLAF_MenuIconButton.h"
#include "ui/controls/looks/spare/QvCLAF_SwitchButton.h"
#include "ui/controls/looks/spare/QvCLAF_UpDownButton.h"
#include "ui/controls/looks/spare/QvCLAF_CentredLabel.h"
#include "ui/controls/looks/spare/QvCLAF_VerBarSlider.h"
#include "ui/controls/looks/spare/QvCLAF_DieEraserButton.h"
#include "ui/controls/looks/spare/QvCLAF_ComboBox.h"
#include "ui/controls/looks/spare/QvCLAF_ExpandButton.h"
#include "ui/controls/looks/spare/QvCLAF_ChevronButton.h"
#include "ui/controls/looks/spare/SpareShapes.h"

namespace lookshot
{
    namespace
    {
        constexpr float pi = juce::MathConstants<float>::pi;

        /** A cell that owns a shared look and one child drawn with it, filling the cell. */
        template <typename Look, typename Child>
        struct WithLook : juce::Component
        {
            // Passes on whatever the child's constructor takes: an orientation for the tab bar, a
            // text for a button, nothing for a slider or a combo box. When a subclass's
            // constructor body runs, the child exists and already has its look, so colours and
            // values can be set there on either of them.
            template <typename... Args>
            explicit WithLook (Args&&... args) : child (std::forward<Args> (args)...)
            {
                child.setLookAndFeel (&look.get());
                addAndMakeVisible (child);
            }
            // Runs before the members are destroyed, so the child lets go of the look while both
            // still exist. A JUCE component does not own its look, and JUCE asserts in debug
            // builds if a look dies while something still uses it.
            ~WithLook() override { child.setLookAndFeel (nullptr); }
            void resized() override { child.setBounds (getLocalBounds()); }

            // Has to stay above child: members are destroyed in reverse order, so the child goes
            // first and the look last.
            SharedRef<Look> look;
            Child child;
        };

        // Sets the size before handing the component over, because setSize() calls resized() at
        // once and the children get their bounds there. JUCE skips that call when the size does
        // not change, so w and h must differ from the 0 x 0 a new component starts with.
        template <typename Component>
        Cell cell (const juce::String& state, std::unique_ptr<Component> c, int w, int h, bool hover = false)
        {
            c->setSize (w, h);
            return { state, std::move (c), hover };
        }

        //==========================================================================================
        /** A meter unit with its own two meters, both showing the given peak. Upright, or turned a
            quarter as the master section shows it (laid out along its width, then rotated). */
        struct MeterUnitCell : juce::Component
        {
            MeterUnitCell (float peak, bool turned) : turned (turned)
            {
                // One full hold length of samples, all equal to the peak, so the meter is fed a
                // constant level with no quieter stretch in it.
                std::vector<float> block (QvMeter::holdLength, peak);
                for (auto* m : { &left, &right })
                {
                    // The meter's three steps are called by hand and in this order: take the
                    // samples, do the work of a time slice, do the work of a timer tick. The cell
                    // therefore waits for no thread or timer before it can be drawn. Both meters
                    // get the same block, so the two sides match.
                    m->pushPoints (block.data(), (int) block.size());
                    m->useTimeSlice();
                    m->timerCallback();
                }
                // Created after the feeding, so both meters already hold their level when the unit
                // first sees them.
                unit = std::make_unique<QvLevelMeterUnit> (&left, &right);
                addAndMakeVisible (*unit);
            }

            void resized() override
            {
                if (! turned)
                {
                    unit->setBounds (getLocalBounds());
                    return;
                }
                // Width and height are swapped, so the unit lays itself out upright first. A 160 x
                // 40 cell gives a unit 40 wide and 160 high.
                unit->setSize (getHeight(), getWidth());
                // Centring on the origin makes the rotation below turn the unit about its own
                // middle. The 40 x 160 unit now spans -20 to 20 across and -80 to 80 down.
                unit->setCentrePosition (0, 0);
                // After the quarter turn the unit spans -80 to 80 across and -20 to 20 down.
                // Moving it by (80, 20) then covers the 160 x 40 cell exactly. The turn is
                // clockwise, so the unit's top ends up at the right edge. The rotation must come
                // before the move, or the offset would be turned as well.
                unit->setTransform (juce::AffineTransform::rotation (pi / 2).translated ((float) (getWidth() / 2),
                                                                                          (float) (getHeight() / 2)));
            }

            bool turned;
            QvMeter left, right;                     // outlive the unit that borrows them
            std::unique_ptr<QvLevelMeterUnit> unit;
        };

        // Ten cells: the five levels upright at 40 x 160, then the same five turned at 160 x 40,
        // so each turned cell has an upright one to compare with.
        std::vector<Cell> meterUnitCells (Env&)
        {
            std::vector<Cell> cells;
            // The peaks are linear gains and the names give them in decibels, by 20 * log10(peak):
            // 0.063 is about -24 dB, 0.5 about -6 dB and 2.0 about +6 dB. Silence has no finite
            // value in decibels, hence its own name.
            const std::pair<const char*, float> levels[] = { { "silent", 0.0f }, { "minus-24db", 0.063f },
                                                             { "minus-6db", 0.5f }, { "0db", 1.0f }, { "plus-6db", 2.0f } };
            for (auto [name, peak] : levels)
                cells.push_back (cell (juce::String ("upright-") + name, std::make_unique<MeterUnitCell> (peak, false), 40, 160));
            for (auto [name, peak] : levels)
                cells.push_back (cell (juce::String ("turned-") + name, std::make_unique<MeterUnitCell> (peak, true), 160, 40));
            return cells;
        }

        //==========================================================================================
        struct LampCell : juce::Component
        {
            // The lamp is built from the member value, not from the level argument, so value has
            // to be declared above lamp: members are initialised in the order of their
            // declaration, whatever the order in this list.
            explicit LampCell (double level) : value (level), lamp (value)
            {
                addAndMakeVisible (lamp);
            }
            void resized() override { lamp.setBounds (getLocalBounds()); }

            juce::Value value;
            LevelIndicator lamp;
        };

        // Besides ordinary levels the list holds a negative one, one above 1, two very close to
        // zero and a NaN, so the sheet also shows what the lamp draws for odd input. A NaN fails
        // every ordered comparison, so it takes the else side of each such test.
        std::vector<Cell> lampCells (Env&)
        {
            std::vector<Cell> cells;
            const std::pair<const char*, double> levels[] = {
                { "zero", 0.0 }, { "negative", -0.5 }, { "0.00001", 0.00001 }, { "0.0000178", 0.0000178 }, { "0.01", 0.01 },
                { "0.2601", 0.2601 }, { "0.5", 0.5 }, { "0.6", 0.6 }, { "0.8", 0.8 }, { "1", 1.0 }, { "2", 2.0 },
                { "nan", std::numeric_limits<double>::quiet_NaN() } };
            for (auto [name, level] : levels)
                cells.push_back (cell (name, std::make_unique<LampCell> (level), 40, 40));
            return cells;
        }

        //==========================================================================================
        struct TabBarCell : WithLook<QvCLAF_TabbedComp, juce::TabbedButtonBar>
        {
            // Enabled or not, the bar gets the same colours and tabs, so a disabled cell differs
            // from its enabled twin by that state alone.
            TabBarCell (juce::TabbedButtonBar::Orientation o, bool enabled)
                : WithLook<QvCLAF_TabbedComp, juce::TabbedButtonBar> (o)
            {
                // These two colours go on the look and so reach whatever draws with it, while the
                // text colours below belong to this one bar. Every tab cell sets the same two
                // values, so the order in which the cells are built makes no difference.
                look->setColour (juce::TextButton::buttonColourId, juce::Colour (0xff3a3a38));
                look->setColour (juce::TabbedButtonBar::tabOutlineColourId, juce::Colour (0xff1b1918));
                child.setColour (juce::TabbedButtonBar::frontTextColourId, juce::Colour (0xffeeeeee));
                child.setColour (juce::TabbedButtonBar::tabTextColourId, juce::Colour (0xff9a9a96));
                // The index -1 appends, so the tabs keep the order of this list.
                for (auto name : { "SIMPLE", "GRAIN", "PM" })
                    child.addTab (name, juce::Colour (0xff5b7c7d), -1);
                // Puts "GRAIN" in front, with a back tab on either side of it. This has to follow
                // the addTab() calls, since index 1 does not exist until two tabs are there.
                child.setCurrentTabIndex (1);
                child.setEnabled (enabled);
            }
        };

        // The long side follows the orientation: 300 x 30 for tabs at the top or bottom, 30 x 300
        // for tabs at the left or right. The disabled state is shown for the top orientation only.
        std::vector<Cell> tabBarCells (Env&)
        {
            using O = juce::TabbedButtonBar::Orientation;
            std::vector<Cell> cells;
            cells.push_back (cell ("top", std::make_unique<TabBarCell> (O::TabsAtTop, true), 300, 30));
            cells.push_back (cell ("bottom", std::make_unique<TabBarCell> (O::TabsAtBottom, true), 300, 30));
            cells.push_back (cell ("left", std::make_unique<TabBarCell> (O::TabsAtLeft, true), 30, 300));
            cells.push_back (cell ("right", std::make_unique<TabBarCell> (O::TabsAtRight, true), 30, 300));
            cells.push_back (cell ("top-disabled", std::make_unique<TabBarCell> (O::TabsAtTop, false), 300, 30));
            return cells;
        }

        //==========================================================================================
        /** An effect tile: a text-only item two and a half depths long, so its arrows show. */
        struct TileItem : juce::ToolbarItemComponent
        {
            // The last argument tells JUCE that the item acts as a button, which makes it paint
            // the button background through the look.
            TileItem (int id, const juce::String& name) : juce::ToolbarItemComponent (id, name, true) {}

            // The length follows from the toolbar's depth: 30 gives 30 * 5 / 2 = 75. Multiplying
            // first matters in integer arithmetic, as 5 / 2 alone would be 2 and give 60. With
            // equal minimum and maximum the toolbar can neither squeeze nor stretch a tile.
            // Returning true says the item can be shown at this depth.
            bool getToolbarItemSizes (int depth, bool, int& preferred, int& minSize, int& maxSize) override
            {
                preferred = minSize = maxSize = depth * 5 / 2;
                return true;
            }
            // Left empty because the tile has no icon; its text and background come from the look.
            void paintButtonArea (juce::Graphics&, int, int, bool, bool) override {}
            void contentAreaChanged (const juce::Rectangle<int>&) override {}
        };

        struct ToolbarFactory : juce::ToolbarItemFactory
        {
            // Ids start at 1, and JUCE uses negative ids for its own separators and spacers. The
            // count here and the names in createItem() belong together: a seventh id would wrap
            // round to "Delay".
            void getAllToolbarItemIds (juce::Array<int>& ids) override { for (int i = 1; i <= 6; ++i) ids.add (i); }
            void getDefaultItemSet (juce::Array<int>& ids) override    { getAllToolbarItemIds (ids); }
            // Hands back a raw pointer that the toolbar takes over and deletes.
            juce::ToolbarItemComponent* createItem (int id) override
            {
                static const char* names[] = { "Delay", "Amp", "EQ", "Duck", "Shape", "Lim" };
                // Ids count from 1 and the array from 0, so id 1 gives "Delay" and id 6 gives
                // "Lim".
                auto* item = new TileItem (id, names[(id - 1) % 6]);
                item->setColour (juce::Toolbar::backgroundColourId, juce::Colour (0xff5b7c7d));
                return item;
            }
        };

        /** Six effect tiles on a red panel: the panel shows wherever the toolbar paints nothing. */
        struct ToolbarCell : juce::Component
        {
            ToolbarCell()
            {
                toolbar.setLookAndFeel (&look.get());
                toolbar.setStyle (juce::Toolbar::textOnly);
                // Asks the factory for its default ids and then for one item per id, which gives
                // the six tiles in id order.
                toolbar.addDefaultItems (factory);
                addAndMakeVisible (toolbar);
            }
            // Detaches the look by hand, for the reason WithLook does: this cell does not derive
            // from it.
            ~ToolbarCell() override { toolbar.setLookAndFeel (nullptr); }
            void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::red); }
            // Leaves a strip of 30 pixels free on the right. At the cell width of 480 the toolbar
            // gets 450, exactly six tiles of 75, and the strip stays red.
            void resized() override { toolbar.setBounds (getLocalBounds().withTrimmedRight (30)); }

            SharedRef<QvCLAF_ToolbarButton> look;
            ToolbarFactory factory;
            juce::Toolbar toolbar;
        };

        struct ToolbarTextButtonCell : WithLook<QvCLAF_ToolbarButton, juce::TextButton>
        {
            explicit ToolbarTextButtonCell (bool on) : WithLook<QvCLAF_ToolbarButton, juce::TextButton> ("Text")
            {
                child.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff5b7c7d));
                child.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffd08040));
                // Sets the state without telling listeners; the toggle state alone decides which
                // of the two background colours JUCE picks.
                child.setToggleState (on, juce::dontSendNotification);
            }
        };

        std::vector<Cell> toolbarCells (Env&)
        {
            std::vector<Cell> cells;
            // Six tiles of 75 x 30 and a gap: the pointer lands on the cell's centre, inside the fourth tile.
            cells.push_back (cell ("six-items", std::make_unique<ToolbarCell>(), 75 * 6 + 30, 30));
            // The centre of the 480 wide cell is at x = 240, and the fourth tile spans 225 to 300.
            // Changing the tile count, the tile length or the gap can move the hover to another
            // tile.
            cells.push_back (cell ("six-items-hover", std::make_unique<ToolbarCell>(), 75 * 6 + 30, 30, true));
            cells.push_back (cell ("text-button-off", std::make_unique<ToolbarTextButtonCell> (false), 60, 24));
            cells.push_back (cell ("text-button-on", std::make_unique<ToolbarTextButtonCell> (true), 60, 24));
            return cells;
        }

        //==========================================================================================
        template <typename Look>
        struct SpareButtonCell : WithLook<Look, juce::TextButton>
        {
            // Sets both the off and the on colours for every state, so a look can pick by toggle
            // state without falling back on default colours.
            SpareButtonCell (const juce::String& text, bool on, bool enabled)
                : WithLook<Look, juce::TextButton> (text)
            {
                // The base class depends on the template parameter, so its member is found only
                // through this->.
                auto& b = this->child;
                b.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff3a3a38));
                b.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff5b9c8d));
                b.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff9a9a96));
                b.setColour (juce::TextButton::textColourOnId, juce::Colour (0xfff0f0f0));
                b.setToggleState (on, juce::dontSendNotification);
                b.setEnabled (enabled);
            }
        };

        // Adds four cells for one look and text: off, on, hover and disabled. Hover and disabled
        // both use the off state, so each differs from the "-off" cell in one respect.
        template <typename Look>
        void addButtonStates (std::vector<Cell>& cells, const juce::String& prefix, const juce::String& text, int w, int h)
        {
            // Replaces characters one for one: "/" by "_", "+" by "p", "<" by "L" and ">" by "G".
            // "LP/HP" thus gives "switch-LP_HP-off". The two strings must keep the same length. An
            // empty text adds no suffix and no dash, as in "menu-icon-off".
            const juce::String suffix = text.isEmpty() ? juce::String() : "-" + text.replaceCharacters ("/+<>", "_pLG");
            cells.push_back (cell (prefix + suffix + "-off", std::make_unique<SpareButtonCell<Look>> (text, false, true), w, h));
            cells.push_back (cell (prefix + suffix + "-on", std::make_unique<SpareButtonCell<Look>> (text, true, true), w, h));
            cells.push_back (cell (prefix + suffix + "-hover", std::make_unique<SpareButtonCell<Look>> (text, false, true), w, h, true));
            cells.push_back (cell (prefix + suffix + "-disabled", std::make_unique<SpareButtonCell<Look>> (text, false, false), w, h));
        }

        // Fourteen calls with four states each make 56 cells.
        std::vector<Cell> spareButtonCells (Env&)
        {
            std::vector<Cell> cells;
            for (auto text : { "LP/HP", "+/-", "Sin/Tri", "1/2", "4/1/8/1", "Mono", "----" })
                addButtonStates<QvCLAF_SwitchButton> (cells, "switch", text, 80, 24);
            addButtonStates<QvCLAF_MenuIconButton> (cells, "menu-icon", "", 30, 24);
            addButtonStates<QvCLAF_UpDownButton> (cells, "up-down", "", 24, 30);
            // "die" and "eraser" share one look class and differ in the text it is given, so the
            // prefix tells the cells apart.
            addButtonStates<QvCLAF_DieEraserButton> (cells, "die", "R", 30, 30);
            addButtonStates<QvCLAF_DieEraserButton> (cells, "eraser", "C", 30, 30);
            addButtonStates<QvCLAF_ExpandButton> (cells, "expand", "", 24, 24);
            // Both chevrons share a prefix too; here the suffix keeps the names distinct,
            // "chevron-L-off" against "chevron-G-off".
            addButtonStates<QvCLAF_ChevronButton> (cells, "chevron", "<", 24, 30);
            addButtonStates<QvCLAF_ChevronButton> (cells, "chevron", ">", 24, 30);
            return cells;
        }

        //==========================================================================================
        struct CentredLabelCell : WithLook<QvCLAF_CentredLabel, juce::Label>
        {
            // A label takes its component name first and its text second, so the name is empty and
            // "Centred" is what gets drawn.
            explicit CentredLabelCell (bool enabled) : WithLook<QvCLAF_CentredLabel, juce::Label> (juce::String(), "Centred")
            {
                child.setColour (juce::Label::backgroundColourId, juce::Colour (0xff3a3a38));
                child.setColour (juce::Label::textColourId, juce::Colour (0xffeeeeee));
                child.setEnabled (enabled);
            }
        };

        struct BarSliderCell : WithLook<QvCLAF_VerBarSlider, juce::Slider>
        {
            BarSliderCell (double value, bool enabled)
            {
                child.setSliderStyle (juce::Slider::LinearVertical);
                child.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
                // The range comes before the value, because setValue() clips to the range in
                // force. No interval is given, so values such as 0.3 are not snapped to steps.
                child.setRange (0.0, 1.0);
                child.setValue (value, juce::dontSendNotification);
                child.setColour (juce::Slider::backgroundColourId, juce::Colour (0xff3a3a38));
                child.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0xff1b1918));
                child.setColour (juce::Slider::trackColourId, juce::Colour (0xff7ebeab));
                child.setColour (juce::Slider::thumbColourId, juce::Colour (0xffeeeeee));
                child.setEnabled (enabled);
            }
        };

        struct ComboCell : WithLook<QvCLAF_ComboBox, juce::ComboBox>
        {
            explicit ComboCell (bool enabled)
            {
                // Item ids start at 1, as JUCE keeps 0 for "nothing selected". Id 2 is therefore
                // "1/8".
                child.addItemList ({ "1/4", "1/8", "1/16" }, 1);
                child.setSelectedId (2, juce::dontSendNotification);
                child.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff3a3a38));
                child.setColour (juce::ComboBox::textColourId, juce::Colour (0xffeeeeee));
                child.setEnabled (enabled);
            }
        };

        // The bar slider is shown at both ends of its range and at 0.3. The hover and disabled
        // cells share the value 0.6, so these two can be compared directly.
        std::vector<Cell> spareLabelSliderComboCells (Env&)
        {
            std::vector<Cell> cells;
            cells.push_back (cell ("label-enabled", std::make_unique<CentredLabelCell> (true), 90, 22));
            cells.push_back (cell ("label-disabled", std::make_unique<CentredLabelCell> (false), 90, 22));
            for (double v : { 0.0, 0.3, 1.0 })
                cells.push_back (cell ("bar-slider-" + juce::String (v), std::make_unique<BarSliderCell> (v, true), 30, 120));
            cells.push_back (cell ("bar-slider-hover", std::make_unique<BarSliderCell> (0.6, true), 30, 120, true));
            cells.push_back (cell ("bar-slider-disabled", std::make_unique<BarSliderCell> (0.6, false), 30, 120));
            cells.push_back (cell ("combo-enabled", std::make_unique<ComboCell> (true), 90, 24));
            cells.push_back (cell ("combo-disabled", std::make_unique<ComboCell> (false), 90, 24));
            return cells;
        }

        //==========================================================================================
        template <typename Look>
        struct KnobCell : WithLook<Look, juce::Slider>
        {
            // The slider's component name carries the caption text, since a slider has no text of
            // its own for a look to read.
            KnobCell (const juce::String& name, double value, bool enabled)
            {
                auto& s = this->child;
                s.setName (name);
                s.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
                s.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
                // Angles are in radians, clockwise from the top. The sweep runs over 1.6 pi, from
                // the lower left across the top to the lower right. It is symmetrical: 0.5 gives
                // 1.2 pi + 0.8 pi = 2 pi, straight up. The end angle goes past 2 pi because it
                // must be larger than the start.
                s.setRotaryParameters (1.2f * pi, 2.8f * pi, false);
                s.setRange (0.0, 1.0);
                s.setValue (value, juce::dontSendNotification);
                s.setColour (juce::Slider::backgroundColourId, juce::Colour (0xff3a3a38));
                s.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0xff1b1918));
                s.setColour (juce::Slider::trackColourId, juce::Colour (0xff7ebeab));
                s.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffdddddd));
                s.setEnabled (enabled);
            }
        };

        // Adds five cells for one name: three values, then hover and disabled, both at 0.3.
        template <typename Look>
        void addKnobStates (std::vector<Cell>& cells, const juce::String& prefix, const juce::String& name, int w, int h)
        {
            // Lower-cases the name and swaps four dashes for a word, so "Delay" gives
            // "top-caption-delay" and "----" gives "top-caption-placeholder".
            const auto stem = prefix + "-" + name.toLowerCase().replace ("----", "placeholder");
            for (double v : { 0.1, 0.5, 0.9 })
                cells.push_back (cell (stem + "-" + juce::String (v), std::make_unique<KnobCell<Look>> (name, v, true), w, h));
            cells.push_back (cell (stem + "-hover", std::make_unique<KnobCell<Look>> (name, 0.3, true), w, h, true));
            cells.push_back (cell (stem + "-disabled", std::make_unique<KnobCell<Look>> (name, 0.3, false), w, h));
        }

        std::vector<Cell> spareKnobCells (Env&)
        {
            std::vector<Cell> cells;
            for (auto name : { "Delay", "Mix", "----" })
                addKnobStates<QvCLAF_TopCaptionKnob> (cells, "top-caption", name, 56, 76);
            for (auto name : { "Delay", "Mix", "Type" })
                addKnobStates<QvCLAF_GreyCapKnob> (cells, "grey-cap", name, 56, 76);
            return cells;
        }

        //==========================================================================================
        /** One shape builder at one amount, stroked over a grid of its rectangle (drawn at the origin,
            since the builders do not offset their levels). */
        struct ShapeCell : juce::Component
        {
            ShapeCell (SpareShapes::Builder b, float a) : build (b), amount (a) {}

            // Builds the path anew on each paint, from the current size and the stored amount.
            void paint (juce::Graphics& g) override
            {
                g.fillAll (juce::Colour (0xff3a3a38));
                g.addTransform (juce::AffineTransform::translation (6.0f, 6.0f));
                // The margin of 6 on each side turns a 72 x 52 cell into a 60 x 40 rectangle and
                // leaves room for the stroke, which reaches 0.75 beyond the path.
                const juce::Rectangle<float> r (0.0f, 0.0f, (float) getWidth() - 12.0f, (float) getHeight() - 12.0f);
                g.setColour (juce::Colour (0xff5a5a56));
                g.drawRect (r, 1.0f);
                juce::Path p;
                build (p, r, amount);
                g.setColour (juce::Colour (0xff7ebeab));
                g.strokePath (p, juce::PathStrokeType (1.5f));
            }

            SpareShapes::Builder build;
            float amount;
        };

        // Takes the shapes from SpareShapes::all(), so a shape added there gets its three cells
        // without a change here. The amounts 0, 0.5 and 1 become the suffixes "a0", "a0.5" and
        // "a1".
        std::vector<Cell> shapeCells (Env&)
        {
            std::vector<Cell> cells;
            for (const auto& named : SpareShapes::all())
                for (auto [suffix, a] : { std::pair<const char*, float> { "a0", 0.0f }, { "a0.5", 0.5f }, { "a1", 1.0f } })
                    cells.push_back (cell (juce::String (named.name) + "-" + suffix, std::make_unique<ShapeCell> (named.build, a), 72, 52));
            return cells;
        }
    }

    // Stores the builder functions without calling them, so no component is created here. The
    // third value is true for exactly the four cases whose lists hold a hover cell; a case that
    // gains its first one should follow suit.
    void addMeterAndBarCases (std::vector<Case>& cases)
    {
        cases.push_back ({ "meter-unit", meterUnitCells });
        cases.push_back ({ "level-lamp", lampCells });
        cases.push_back ({ "tab-bar", tabBarCells });
        cases.push_back ({ "toolbar", toolbarCells, true });
        cases.push_back ({ "spare-buttons", spareButtonCells, true });
        cases.push_back ({ "spare-label-slider-combo", spareLabelSliderComboCells, true });
        cases.push_back ({ "spare-knobs", spareKnobCells, true });
        cases.push_back ({ "shape-builders", shapeCells });
    }
}
