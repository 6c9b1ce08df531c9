#include "../support/ScratchHome.h"
#include <gtest/gtest.h>

int main (int argc, char** argv)
{
    // The plug-in reads and writes its settings file under the home folder: the tests never touch the
    // user's files.
    const qvtest::ScratchHome home ("qv_vst2_tests");
    if (! home.isReady())
        return 1;

    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
