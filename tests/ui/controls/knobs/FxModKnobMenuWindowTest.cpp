#include "../ControlTestSupport.h"
#include "ui/controls/knobs/QvModulatableNumbBox.h"
#include "ui/controls/looks/QvCLAF_Base.h"

using namespace qvtest;

// The real source menu in a real window: a right press on a depth knob opens it, keys choose an item.
TEST (FxModKnobWindow, RightPressOpensTheMenuAndKeysChooseModUnit3)
{
    SharedRef<QvCLAF_Base> rootLook;
    juce::LookAndFeel::setDefaultLookAndFeel (&rootLook.get());
    QvtesselAudioProcessor processor;
    auto& state = processor.getValueTreeState();

    juce::Component top;
    QvModulatableNumbBox box ("Diffuse");   // its slots are visible, so the press lands on a shown knob
    top.setSize (400, 400);
    box.setBounds (20, 20, 200, 80);
    top.addAndMakeVisible (box);
    box.attachToParameter (state, "amp_vol");

    // JUCE on Linux closes menus while none of its windows has had the X input focus.
    ignoreXErrors();
    top.addToDesktop (0);
    top.setVisible (true);
    top.toFront (true);
    ASSERT_TRUE (pumpUntil ([] { return juce::Process::isForegroundProcess(); }));

    auto& depth = box.getModKnob (0).getDepthSlider();
    const auto centre = depth.getLocalBounds().getCentre().toFloat();
    depth.mouseDown (mouseAt (depth, centre, juce::ModifierKeys::rightButtonModifier, centre));

    auto* modalManager = juce::ModalComponentManager::getInstance();
    ASSERT_TRUE (pumpUntil ([&] { return modalManager->getNumModalComponents() > 0; }));
    auto* menu = juce::Component::getCurrentlyModalComponent();
    ASSERT_NE (menu, nullptr);
    EXPECT_EQ (menu->getParentComponent(), &top);

    for (int i = 0; i < 4; ++i)   // "Clear", "Mod Unit 1", "Mod Unit 2", "Mod Unit 3"
        menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));

    EXPECT_TRUE (pumpUntil ([&] { return paramValue (state, "amp_vol_modsrc1") == 3.0f; }));
    EXPECT_EQ (box.getModKnob (0).getDepthSlider().getTextValueSuffix(), "3");
    EXPECT_EQ (modalManager->getNumModalComponents(), 0);

    top.removeFromDesktop();
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}
