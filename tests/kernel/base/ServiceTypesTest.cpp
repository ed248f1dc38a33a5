// The system administration's dialogs as lower code opens them: nothing is
// chosen while no dialog is installed, and an installed one answers.
#include "kernel/base/ServiceTypes.h"

#include <gtest/gtest.h>

namespace servicetypestest {

namespace {

TEST(ServiceTypes, TheUsersBrowserChoosesNothingUntilOneIsInstalled)
{
    // The list starts filled so that the check below can tell an untouched list from a cleared
    // one.
    TCardinalDynArray ids{4, 7};
    EXPECT_FALSE(TbrwUsersInfo::MultiSelect(uikUser, ids));
    EXPECT_EQ(ids, (TCardinalDynArray{4, 7}));

    // Starts as a kind other than the one passed below, so the check on it can pass only if the
    // installed function ran and received uikGroup.
    TUserInfoKind asked = uikOwner;
    // The setter hands back the function it replaces. The lambda refers to a local variable, so
    // the previous function has to be put back before this test returns.
    auto previous = TbrwUsersInfo::SetMultiSelect([&asked](TUserInfoKind Kind, TCardinalDynArray& IDs) {
        asked = Kind;
        IDs.append(9);
        return true;
    });
    EXPECT_TRUE(TbrwUsersInfo::MultiSelect(uikGroup, ids));
    EXPECT_EQ(asked, uikGroup);
    EXPECT_EQ(ids, (TCardinalDynArray{4, 7, 9}));
    TbrwUsersInfo::SetMultiSelect(previous);
    EXPECT_FALSE(TbrwUsersInfo::MultiSelect(uikUser, ids));
}

TEST(ServiceTypes, TheNameDialogEditsNothingUntilOneIsInstalled)
{
    TUserName name;
    name.Last = QStringLiteral("Novák");
    EXPECT_FALSE(TfrmUserName::Execute(name));
    EXPECT_EQ(name.Last, QStringLiteral("Novák"));

    auto previous = TfrmUserName::SetExecute([](TUserName& Name) {
        Name.Prefix = QStringLiteral("Ing.");
        // A cancelled dialog reports false, yet what it wrote to the name stays: callers must go
        // by the result and not by whether the name changed.
        return false;
    });
    EXPECT_FALSE(TfrmUserName::Execute(name)) << "cancelled";
    EXPECT_EQ(name.Prefix, QStringLiteral("Ing."));
    TfrmUserName::SetExecute(previous);
}

TEST(ServiceTypes, DefaultGroupsHaveTheirCodes)
{
    EXPECT_EQ(SystemGroupCodes[sgGuests], QStringLiteral("G"));
    EXPECT_EQ(SystemGroupCodes[sgUsers], QStringLiteral("U"));
    EXPECT_EQ(SystemGroupCodes[sgAdministrators], QStringLiteral("A"));
    // Pins the numeric values, so inserting an enumerator before these fails here.
    EXPECT_EQ(int(mtUpdateCfg), 9);
    EXPECT_EQ(int(mtUpdateCodeBook), 14);
}

} // namespace

} // namespace servicetypestest
