// A classic guard rather than #pragma once, as in TestSupport.h: test
// headers of several folders include this one.
#ifndef KARBO_TESTS_SUPPORT_ACTIONRIGHTS_H
#define KARBO_TESTS_SUPPORT_ACTIONRIGHTS_H
// The two ends of the rights that a layer's command module meets: a
// registration that writes down every right as one line, a user whose
// granted rights the test lists, and the case of a table that names the
// one command a right shows.
#include "kernel/base/services/RightsMgr.h"

#include <QString>
#include <QStringList>
#include <ostream>

namespace karbo::test {

// "Name\Parts = Description|Parts @Group" per registered right, in order.
class TRightsRecord : public IRightsReg
{
public:
    void RegisterRight(const QStringList& Name, TSystemGroup Group, const QStringList& Description) override
    {
        Lines << Name.join(u'\\') + QStringLiteral(" = ") + Description.join(u'|') + QStringLiteral(" @") +
                     QString::number(int(Group));
    }
    QStringList Lines;
};

// Holds exactly the rights in Granted, compared without regard to case.
class TRights : public IRightsMgr
{
public:
    QStringList Granted;
    bool HasRight(const QString& RightName) override { return Granted.contains(RightName, Qt::CaseInsensitive); }
    TDateTime GetUpdateTime() override { return 0; }
};

// The right granted alone and the object name of the one command it shows
// ("-" when it shows none).
struct TRightCase
{
    const char* Name;
    const char* Right;
    const char* Action;
};

inline void PrintTo(const TRightCase& c, std::ostream* os)
{
    *os << c.Name;
}

} // namespace karbo::test

#endif // KARBO_TESTS_SUPPORT_ACTIONRIGHTS_H
