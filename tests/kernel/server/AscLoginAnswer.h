/*
 * Gathers a login's return value and its output parameters into one value that tests compare with
 * == and googletest prints on a mismatch.
 */
#pragma once
// What a client's login answers, whole, so that two answers compare at once.
#include "kernel/server/Asc.h"

#include <ostream>

namespace asctest {

struct TLoginAnswer
{
    bool Ok = false;
    uint32_t UserId = 0;
    TMsgType StateType = mtDbg;
    QString StateMsg;
    bool ChangePassword = false;
    bool operator==(const TLoginAnswer&) const = default;
};

// Googletest finds this function through the argument's namespace, so it must stay in the same one
// as TLoginAnswer.
inline void PrintTo(const TLoginAnswer& A, std::ostream* Os)
{
    *Os << (A.Ok ? "accepted" : "refused") << " user " << A.UserId << " state " << int(A.StateType) << " \""
        << A.StateMsg.toStdString() << "\"" << (A.ChangePassword ? " asking for a new password" : "");
}

inline TLoginAnswer LoginAs(TAsc& Asc, const QString& Name, const QString& Password, const QString& NewPassword = {})
{
    TLoginAnswer a;
    a.Ok = Asc.Login(Name, Password, NewPassword, a.UserId, a.StateType, a.StateMsg, a.ChangePassword);
    return a;
}

} // namespace asctest
