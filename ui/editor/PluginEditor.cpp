#include "PluginEditor.h"
#include "plugin/PluginProcessor.h"

namespace
{
    // The display an editor opens on: the one under the pointer (the musician just asked for the editor
    // there), else the main one; empty without a display.
    juce::Rectangle<int> openingDisplayArea()
    {
        const auto& displays = juce::Desktop::getInstance().getDisplays();
        const auto pointer = juce::Desktop::getInstance().getMainMouseSource().getScreenPosition().roundToInt();
        if (const auto* display = displays.getDisplayForPoint (pointer))
            return display->userArea;
        if (const auto* display = displays.getPrimaryDisplay())
            return display->userArea;
        return {};
    }
}

QvtesselAudioProcessorEditor::QvtesselAudioProcessorEditor (QvtesselAudioProcessor& p, QvMeter&, QvMeter& meterUnitMeter,
                                                            QvMeter& meter2, juce::Value inputLevel,
                                                            ProcessOrderState& order, juce::Value&, juce::Value&,
                                                            juce::Value&)
    : juce::AudioProcessorEditor (p),
      processor (p)
{
    // Every font of the plug-in resolves through the default look; faces resolved through another look
    // must not stay cached.
    auto& look = sharedLookAndFeel.get();
    juce::LookAndFeel::setDefaultLookAndFeel (&look);
    juce::Typeface::clearTypefaceCache();

    const auto& pal = *palette;
    look.setColour (juce::TextButton::buttonColourId, juce::Colour (0x00000000));
    look.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0x00000000));
    look.setColour (juce::TextButton::textColourOnId, pal[47]);
    look.setColour (juce::TextButton::textColourOffId, pal[47]);
    look.setColour (juce::PopupMenu::backgroundColourId, pal[16]);
    look.setColour (juce::PopupMenu::textColourId, pal[3]);
    look.setColour (juce::PopupMenu::highlightedTextColourId, pal[16]);
    look.setColour (juce::PopupMenu::highlightedBackgroundColourId, pal[3]);
    look.setColour (juce::AlertWindow::textColourId, pal[47]);
    look.setColour (juce::AlertWindow::backgroundColourId, pal[46]);
    look.setColour (juce::BubbleComponent::backgroundColourId, pal[46]);
    look.setColour (juce::BubbleComponent::outlineColourId, pal[47]);

    mainPanel = std::make_unique<QvTessel_MainPanel> (p.getValueTreeState(), &p.getUndoManager(), &p.getUiState(),
                                                      &meterUnitMeter, &meter2, inputLevel, &order, &p.presetName,
                                                      p.isMasterLocked(), p.isRandomiseOptionOn (false),
                                                      p.isRandomiseOptionOn (true),
                                                      DelayTempoSource ([&p] { return p.getMainEngine().getDelayTempo(); }));
    addAndMakeVisible (*mainPanel);

    startTimer (presetLoadTimer, 1000);

    // A state the host restores after the editor opened may have changed the lock.
    juce::Timer::callAfterDelay (lockRefreshDelayMs, [safe = juce::Component::SafePointer<QvtesselAudioProcessorEditor> (this)]
    {
        refreshLockButton (safe);
    });

    setConstrainer (&sizeConstrainer);
    setupResizing (p.isResizeCornerOn());
    // Fitted to the display when the stored scale is too large for it; that size is not stored.
    const auto size = EditorSizeRules::openingSize (p.getWindowScale(), openingDisplayArea());
    setSize (size.x, size.y);
}

QvtesselAudioProcessorEditor::~QvtesselAudioProcessorEditor()
{
    stopTimer (presetLoadTimer);
    stopTimer (randomiseScratchTimer);
    setResizable (false, false);
    setConstrainer (nullptr);
    messageWindow.reset();
    mainPanel.reset();

    // The last editor of the process hands the default back to the framework before its look goes;
    // an editor that another open editor still shares the look with leaves it in place.
    if (SharedObjectHolder<QvCLAF_Base>::getUseCount() == 1)
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

void QvtesselAudioProcessorEditor::refreshLockButton (juce::Component::SafePointer<QvtesselAudioProcessorEditor> editor)
{
    if (editor != nullptr && editor->mainPanel != nullptr)
        editor->mainPanel->getMasterSection().getLockButton().setToggleState (editor->processor.isMasterLocked(),
                                                                              juce::dontSendNotification);
}

void QvtesselAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll ((*palette)[5]);
}

void QvtesselAudioProcessorEditor::resized()
{
    localArea = { 0, 0, getWidth(), getHeight() };
    localAreaF = localArea.toFloat();
    mainPanelArea = { 1, 0, juce::jmax (0, getWidth() - 2), juce::jmax (0, getHeight()) };
    if (mainPanel != nullptr)
        mainPanel->setBounds (mainPanelArea);
    if (messageWindow != nullptr)
        messageWindow->setBounds (localArea);
    startTimer (storeScaleTimer, 300);
}

void QvtesselAudioProcessorEditor::timerCallback (int timerId)
{
    stopTimer (timerId);
    switch (timerId)
    {
        case presetLoadTimer:
            if (processor.isStatePending())
                startTimer (presetLoadTimer, 60);
            else
                presetLoadPending = false;
            break;

        case randomiseScratchTimer:
            processor.releaseRandomiseScratch();
            break;

        case storeScaleTimer:
            // Once the resize has settled, the whole window is drawn again at its final size: a host's
            // window may have grown after the editor painted (menu resizes in particular), and the area
            // it uncovered must not wait for input to be drawn.
            if (auto* top = getTopLevelComponent())
                top->repaint();

            if (const auto scale = getScaleToStore())
            {
                const auto size = *std::exchange (sizeToStore, std::nullopt);
                processor.setWindowSize (size.x, size.y);
                processor.setWindowScale (*scale);   // stores and saves, also a scale chosen again
            }
            break;

        default:
            break;
    }
}

void QvtesselAudioProcessorEditor::setupResizing (bool useCornerResizer)
{
    if (useCornerResizer)
    {
        setResizable (true, true);
        setBoundsConstrained (getBounds());
    }
    else
    {
        setResizable (false, false);
    }
}

void QvtesselAudioProcessorEditor::chooseSize (juce::Point<int> size)
{
    if (! processor.isResizeCornerOn())
        return;
    sizeToStore = size;
    startTimer (storeScaleTimer, 300);
}

void QvtesselAudioProcessorEditor::randomiseGroup (const juce::String& group, bool clear)
{
    // One press of a dice is one step for Undo, apart from the knob gesture before it.
    processor.beginNewTransaction();
    processor.randomise (group, clear);
    if (group == "ALL" || group == "FX1" || group == "FX2")
        startTimer (randomiseScratchTimer, 20);
}

void QvtesselAudioProcessorEditor::undoRedo (bool redo)
{
    auto& undo = processor.getUndoManager();
    if (redo)
    {
        if (undo.canRedo())
            undo.redo();
    }
    else if (undo.canUndo())
    {
        undo.undo();
    }
}

void QvtesselAudioProcessorEditor::showMessage (const juce::String& message)
{
    const juce::Colour black (0xff000000);
    messageWindow = std::make_unique<QvMessageWindow> (message, (*palette)[4], (*palette)[3],
                                                       black, black, black, black);
    messageWindow->setAlwaysOnTop (true);
    messageWindow->setVisible (true);
    addAndMakeVisible (*messageWindow);
    messageWindow->setBounds (localArea);
}

void QvtesselAudioProcessorEditor::closeMessageWindow()
{
    if (messageWindow != nullptr)
    {
        messageWindow->setVisible (false);
        messageWindow->toBack();
    }
}
