/*
 * Keeps one map from class name to creator, shared by registration, lookup and running.
 * RunClassCreator passes the caller's Params to the creator found there and returns its answer.
 * The rights checks do not touch that map: they are for the head of a piece's own code, and ask
 * the system administration reached through Map about the logged-in user. Each refusal shows
 * exactly one warning before false is returned.
 */
#include "kernel/forms/ClassCreators.h"

#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/base/services/SysAdminMgr.h"

#include <map>

namespace {

// Class names compare exactly, as the code names them.
std::map<QString, TClassCreator>& Creators()
{
    // Built on the first call, so a registration made during static initialisation of another
    // source file already finds a working map.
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
    // A copy, so the creator stays alive even if it replaces or removes its own registration while
    // running.
    const TClassCreator creator = FindClassCreator(ClassName);
    if (!creator) {
        WriteLogLineFmt(mtInf, QStringLiteral("%s: třída %s není k dispozici"), {Caller, ClassName});
        return false;
    }
    return creator(Params);
}

const QString MsgClassEntryUnknownRight = QStringLiteral("Editor %s nelze spustit pro akci s oprávněním „%s“.");
const QString MsgClassEntryOtherObject =
    QStringLiteral("Editor %s nelze pro akci s oprávněním „%s“ spustit nad tímto objektem.");

const QString MsgClassEntryRightMissing = QStringLiteral("Nemáte oprávnění ke spuštění akce „%s“.");

bool LoggedUserHasRight(const QString& Right)
{
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    const std::shared_ptr<IRightsMgr> rights = admin ? admin->Rights() : nullptr;
    return rights && rights->HasRight(Right);
}

bool ClassEntryRightHeld(const QString& Right, const QString& Caption)
{
    if (Right.isEmpty() || LoggedUserHasRight(Right))
        return true;
    MessageWarningFmt(MsgClassEntryRightMissing, {Caption});
    return false;
}

bool ClassEntryAllowed(const QString& ClassName, const QVariantMap& Params,
                       std::initializer_list<TClassEntryRight> Commands)
{
    const QString right = Params.value(QStringLiteral("Right")).toString();
    for (const TClassEntryRight& c : Commands) {
        // An empty right matches no command and ends in the unknown-right warning, unlike in
        // ClassEntryRightHeld, where it passes. The first command with the same right decides, so
        // a later one with that right is not reached.
        if (right.isEmpty() || c.Right != right)
            continue;
        for (auto it = c.Fixed.cbegin(); it != c.Fixed.cend(); ++it)
            if (Params.value(it.key()) != it.value()) {
                MessageWarningFmt(MsgClassEntryOtherObject, {ClassName, right});
                return false;
            }
        if (LoggedUserHasRight(right))
            return true;
        // The refusal goes in as an argument, so a percent sign in its text is not read as a
        // placeholder.
        MessageWarningFmt(QStringLiteral("%s"), {c.Refusal});
        return false;
    }
    MessageWarningFmt(MsgClassEntryUnknownRight, {ClassName, right});
    return false;
}
