#pragma once
// The rights of the logged-in user and the registry of rights.
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/ServiceTypes.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

// Rights of the logged-in user.
// A caller's memory of one answer of HasRight: asked again only when the
// name differs or the rights were updated since.
struct TRightCache
{
    QString ActionName;
    TDateTime UpdateTime = 0;
    bool Value = false;
    QString LogText; // the caller's own; the rights never touch it
};

// Whether a right set belongs to a user or to a group.
enum TRightKind : uint8_t { rkUser, rkGroup };

// The stored right set of one user or group.
class IRightsObject
{
public:
    virtual ~IRightsObject() = default;
    // The number of rights the set grants.
    virtual uint32_t IndividualRights() = 0;
};
using IRightsObjectPtr = std::shared_ptr<IRightsObject>;

class IRightsMgr
{
public:
    virtual ~IRightsMgr() = default;
    // The stored set of the user or group ID; false, and Obj null, when it
    // has none or it cannot be read. None here: the rights of a registry
    // without stored sets.
    virtual bool ObjectRead(uint32_t ID, TRightKind Kind, IRightsObjectPtr& Obj)
    {
        (void)ID;
        (void)Kind;
        Obj.reset();
        return false;
    }
    // Whether the logged-in user or one of the user's groups holds the right
    // of that "\"-separated name.
    virtual bool HasRight(const QString& RightName) = 0;
    // The time of the last reading of the user's rights; later than every
    // earlier one.
    virtual TDateTime GetUpdateTime() = 0;
    // Asks every module to register its rights.
    virtual void DoRegisterRights() {}

    // The right of the name joined from its parts.
    bool HasRight(const QStringList& Parts) { return HasRight(JoinPath(Parts)); }
    // HasRight through the caller's cache.
    bool HasRight(const QString& RightName, TRightCache& Cache)
    {
        const TDateTime t = GetUpdateTime();
        if (Cache.ActionName != RightName || Cache.UpdateTime < t) {
            Cache.ActionName = RightName;
            Cache.UpdateTime = t;
            Cache.Value = HasRight(RightName);
        }
        return Cache.Value;
    }
    bool HasRight(const QStringList& Parts, TRightCache& Cache)
    {
        return HasRight(JoinPath(Parts), Cache);
    }
};

// The registry of rights handed to every RegisterRights.
class IRightsReg
{
public:
    virtual ~IRightsReg() = default;
    // Registers the right whose name parts and Czech caption parts are
    // joined with "\", held by DefaultGroups by default.
    virtual void RegisterRight(const QStringList& Name, TSystemGroup DefaultGroups, const QStringList& Description) = 0;
    // The same with the name and the caption given as "\"-separated paths.
    void RegisterRight(const QString& RightAction, const QString& RightDesc, TSystemGroup DefaultGroups)
    {
        RegisterRight(RightAction.split(QLatin1Char('\\')), DefaultGroups, RightDesc.split(QLatin1Char('\\')));
    }
};
using IRightsMgrPtr = std::shared_ptr<IRightsMgr>;
using IRightsRegPtr = std::shared_ptr<IRightsReg>;
