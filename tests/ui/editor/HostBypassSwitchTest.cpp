// The host's bypass is the plug-in's own Bypass: the editor's switch follows it.
#include "EditorTestSupport.h"
#include <thread>

struct HostBypass : qvtest::EditorFixture
{
    void SetUp() override { open(); }
};

TEST_F (HostBypass, TheHostsBypassIsTheMasterBypassAndLightsTheSwitch)
{
    auto* hostBypass = processor.getBypassParameter();
    ASSERT_NE (hostBypass, nullptr);
    EXPECT_EQ (hostBypass, processor.getValueTreeState().getParameter ("master_byp"));
    EXPECT_EQ (hostBypass->getName (64), "Master Bypass");
    auto& bypassSwitch = mainPanel().getMasterSection().getSwitch (1);

    for (const bool on : { true, false, true })
    {
        // As a plug-in wrapper sets it, on the host's thread.
        std::thread ([hostBypass, on] { hostBypass->setValueNotifyingHost (on ? 1.0f : 0.0f); }).join();
        EXPECT_EQ (processor.isBypassed(), on);
        EXPECT_TRUE (qvtest::pumpUntil ([&] { return bypassSwitch.getToggleState() == on; })) << on;
    }
}
