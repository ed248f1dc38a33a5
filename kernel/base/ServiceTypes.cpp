#include "kernel/base/ServiceTypes.h"

#include <mutex>
#include <utility>

const std::array<QString, 3> SystemGroupCodes = {QStringLiteral("G"), QStringLiteral("U"), QStringLiteral("A")};

namespace {

// The installed dialogs: set once at start-up on the main thread, read where
// the dialogs open; guarded all the same, as a worker may ask.
std::mutex DialogsLock;
TbrwUsersInfo::TMultiSelectProc MultiSelectProc;
TfrmUserName::TExecuteProc UserNameProc;

template <class Proc>
Proc Current(const Proc& Installed)
{
    std::lock_guard guard(DialogsLock);
    return Installed;
}

template <class Proc>
Proc Replace(Proc& Installed, Proc Value)
{
    std::lock_guard guard(DialogsLock);
    return std::exchange(Installed, std::move(Value));
}

} // namespace

bool TbrwUsersInfo::MultiSelect(TUserInfoKind Kind, TCardinalDynArray& IDs)
{
    const TMultiSelectProc proc = Current(MultiSelectProc);
    return proc && proc(Kind, IDs);
}

TbrwUsersInfo::TMultiSelectProc TbrwUsersInfo::SetMultiSelect(TMultiSelectProc Proc)
{
    return Replace(MultiSelectProc, std::move(Proc));
}

bool TfrmUserName::Execute(TUserName& UserName)
{
    const TExecuteProc proc = Current(UserNameProc);
    return proc && proc(UserName);
}

TfrmUserName::TExecuteProc TfrmUserName::SetExecute(TExecuteProc Proc)
{
    return Replace(UserNameProc, std::move(Proc));
}
