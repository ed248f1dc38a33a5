#pragma once
// A certificate as the failure messages show it: its key, reference number,
// codes, date and history.
#include "kernel/layers/streets/CertificateFile.h"

#include <ostream>

inline void PrintTo(const TCertificateRec& R, std::ostream* os)
{
    *os << "certificate " << int(R.CertificateType) << "/" << R.Id << " \"" << R.ReferenceNumber.toStdString()
        << "\" authority " << R.Authority << " division " << R.Division << " date " << R.Date << " history "
        << R.History.CreationTime << "/" << R.History.CreationUser << "/" << R.History.UpdateTime << "/"
        << R.History.UpdateUser;
}
