#include "kernel/forms/ClassCreators.h"

#include "kernel/base/Log.h"

#include <map>

namespace {

// Class names compare exactly, as the code names them.
std::map<QString, TClassCreator>& Creators()
{
    static std::map<QString, TClassCreator> creators;
    return creators;
}

} // namespace

void RegisterClassCreator(const QString& ClassName, const TClassCreator& Creator)
{
    if (Creator)
        Creators()[ClassName] = Creator;
    else
        Creators().erase(ClassName);
}

TClassCreator FindClassCreator(const QString& ClassName)
{
    const auto it = Creators().find(ClassName);
    return it == Creators().end() ? TClassCreator() : it->second;
}

bool IsClassRegistered(const QString& ClassName)
{
    return Creators().count(ClassName) > 0;
}

QString MissingClassReason(const QString& ClassName)
{
    return QStringLiteral("Tato funkce v programu zatím chybí (%1)").arg(ClassName);
}

void ClearClassCreators()
{
    Creators().clear();
}

bool RunClassCreator(const QString& ClassName, QVariantMap& Params, const QString& Caller)
{
    const TClassCreator creator = FindClassCreator(ClassName);
    if (!creator) {
        WriteLogLineFmt(mtInf, QStringLiteral("%s: třída %s není k dispozici"), {Caller, ClassName});
        return false;
    }
    return creator(Params);
}
