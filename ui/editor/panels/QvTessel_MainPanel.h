#pragma once

#include "QvTessel_MenuPanel.h"
#include "ui/delaymodes/QvTessel_DelayModeMainPanel.h"
#include "QvTessel_InOutRndPanel.h"
#include "QvTessel_BottomPanel.h"
#include "QvTessel_AmpPanPanel.h"
#include "Qv3BandEQ_Panel.h"
#include "QvDucker_Panel.h"
#include "ui/editor/order/QvTessel_SecOrderPanel.h"

class ProcessOrderState;

/** The editor's single child: builds every visible panel, binds them once and lays them out in fixed
    proportions of its own size. The effect-order section is constructed and laid out but never added:
    it keeps the stored order, the order record and its tiles in step while no one sees it. Message
    thread only. */
class QvTessel_MainPanel : public QvTessel_GuiBase,
                           public juce::DragAndDropContainer
{
public:
    QvTessel_MainPanel (juce::AudioProcessorValueTreeState& state, juce::UndoManager* undoManager,
                        juce::ValueTree* uiState, QvMeter* leftMeter, QvMeter* rightMeter, juce::Value inputLevel,
                        ProcessOrderState* order, juce::Value* presetName, bool masterLocked, bool fxTypeOption,
                        bool modOption, DelayTempoSource delayTempo);
    ~QvTessel_MainPanel() override;

    void calcLayout() override;
    void resized() override;
    void paint (juce::Graphics&) override;

    /** The eight areas, in the order menu, delay, order, master, bottom, amp/pan, equaliser, ducker. */
    enum Area { menuArea, delayArea, orderArea, masterArea, bottomArea, ampPanArea, eqArea, duckerArea, numAreas };
    juce::Rectangle<int> getArea (Area a) const noexcept    { return areas[a]; }

    QvTessel_DelayModeMainPanel& getDelaySection() noexcept { return delaySection; }
    QvTessel_MenuPanel& getMenuPanel() noexcept             { return menuPanel; }
    QvTessel_SecOrderPanel& getOrderSection() noexcept      { return orderSection; }
    /** Puts the effect order back to its default (the main menu's "Initialize"). */
    void resetProcessOrder();
    QvTessel_InOutRndPanel& getMasterSection() noexcept     { return masterSection; }
    QvTessel_BottomPanel& getBottomPanel() noexcept         { return bottomPanel; }
    QvTessel_AmpPanPanel& getAmpPanPanel() noexcept         { return ampPanPanel; }
    Qv3BandEQ_Panel& getEqPanel() noexcept                  { return eqPanel; }
    QvDucker_Panel& getDuckerPanel() noexcept               { return duckerPanel; }

private:
    juce::Rectangle<int> areas[numAreas];
    QvTessel_DelayModeMainPanel delaySection;
    QvTessel_MenuPanel menuPanel;
    QvTessel_SecOrderPanel orderSection;
    QvTessel_InOutRndPanel masterSection;
    QvTessel_BottomPanel bottomPanel;
    QvTessel_AmpPanPanel ampPanPanel;
    Qv3BandEQ_Panel eqPanel;
    QvDucker_Panel duckerPanel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvTessel_MainPanel)
};
