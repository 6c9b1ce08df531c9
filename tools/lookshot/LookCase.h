#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>
#include <memory>
#include <vector>

class QvtesselAudioProcessor;

/** The look harness's registry: named cases, each a sheet of cells (one component per state) that the
    harness renders to <case>-<scale in %>.png and describes in index.json, and that the tests build the
    same way to probe pixels. */
namespace lookshot
{
    struct Cell
    {
        juce::String state;                          // e.g. "on-enabled-hover"; unique within the case
        std::unique_ptr<juce::Component> component;  // sized by the builder (setSize) before it returns
        bool hover = false;                          // render with the real pointer over its centre (window mode)
    };

    /** What a builder may ask for: a processor to bind controls to (made on first use, kept until the
        case's cells are gone). */
    class Env
    {
    public:
        virtual ~Env() = default;
        virtual QvtesselAudioProcessor& processor() = 0;
    };

    /** A rendered picture with its state cells' bounds in the picture's pixels. */
    struct Sheet
    {
        juce::Image image;
        std::vector<std::pair<juce::String, juce::Rectangle<int>>> cells;
    };

    struct Case
    {
        juce::String name;                                  // file name stem: lower-case, words joined by '-'
        std::function<std::vector<Cell> (Env&)> build;
        bool needsWindow = false;                           // render in a real X window (hover, popups)
        /** Optional: renders the case itself into a real X window and returns the picture at the given
            scale (menus, alerts, call-outs, the help line). When set, the harness uses it instead of
            laying out the cells. */
        std::function<juce::Image (Env&, float scale)> renderCustom;
        /** Optional, like renderCustom, but also names the state cells of the picture (for probes).
            Takes precedence over renderCustom. */
        std::function<Sheet (Env&, float scale)> renderSheet;
    };

    /** All registered cases, in registration order. */
    const std::vector<Case>& allCases();
    const Case* findCase (const juce::String& name);

    /** Each group of cases is added by one function; LookCaseRegistry.cpp calls them all. */
    void addRootLookCases (std::vector<Case>&);     // fonts, alerts, menu, bubble, call-out, lasso, help line, message window
    void addButtonLookCases (std::vector<Case>&);   // button looks, icons
    void addLabelLookCases (std::vector<Case>&);    // label looks
    void addKnobLookCases (std::vector<Case>&);     // knobs, slots, number boxes, sliders
    void addMeterAndBarCases (std::vector<Case>&);  // meter unit, lamp, tab bar, toolbar, spare looks
    void addModePanelCases (std::vector<Case>&);    // the hidden delay-mode panels, bound to a processor
    void addDelayModeCases (std::vector<Case>&);    // delay-mode panels that are built but never shown
    void addPmPanelCases (std::vector<Case>&);      // the hidden PM panel, bound to a processor
    void addDualPanelCases (std::vector<Case>&);    // the hidden DUAL panel, bound to a processor
    void addFxUnitCases (std::vector<Case>&);       // the FX-unit panel, which no editor builds
    void addOrderSectionCases (std::vector<Case>&); // the effect-order section, default and reversed
    void addMenuStripCases (std::vector<Case>&);    // the editor's menu strip with the overwrite call-out open

    /** The delay section's size in an editor window at the harness scale (549 x 275 at 1, 1100 x 550 at 2):
        the size the hidden mode panels are pictured at. */
    juce::Point<int> sectionSizeAt (float scale);
}
