/*
 * Pins the library's version word to 0.3 and passes the same word to the start-up check, which
 * must accept it without a message.
 */
#include "platform/commlib/CommLib.h"

#include "kernel/base/Messages.h"
#include "kernel/base/Records.h"
#include "kernel/controls/StartupChecks.h"

#include <gtest/gtest.h>

namespace commlibtest {

namespace {

TEST(CommLib, ReportsVersionZeroThreeInOneWord)
{
    EXPECT_EQ(XARNCommCurrentVersion(), 0x0003);
    // 0x0003 unpacks to 0 and 3; swapped halves would give 3 and 0.
    EXPECT_EQ(TVersion::FromWord(XARNCommCurrentVersion()), TVersion::Make(0, 3));
}

TEST(CommLib, TheStartUpCheckAcceptsItSilently)
{
    // Counts messages, since a true result alone would not prove silence.
    int shown = 0;
    TMessagePresenterScope scope([&shown](TAniDialogType, TMsgAlign, const QString&, const QString&, int, bool,
                                          bool, bool&) {
        ++shown;
        return true;
    });
    EXPECT_TRUE(CheckCommLibraryVersion(XARNCommCurrentVersion()));
    EXPECT_EQ(shown, 0);
}

} // namespace

} // namespace commlibtest
