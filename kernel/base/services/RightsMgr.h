#pragma once
// The rights of the logged-in user and the registry of rights.
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/ServiceTypes.h"
#include "kernel/base/UserRecords.h"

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

// What a right set and the registry of rights share: sorted name=value
// lines, filled in batches.
class ICommRightsObject
{
public:
    virtual ~ICommRightsObject() = default;
    virtual int GetCount() const = 0;
    // Every item followed by CR LF; setting fills the list anew, one item a
    // line, and sorts it.
    virtual QString GetText() const = 0;
    virtual void SetText(const QString& Value) = 0;
    virtual void Clear() = 0;
    // Between BeginWrite and EndWrite items are appended unsorted and name
    // lookups find nothing; EndWrite(false) sorts when the order is broken,
    // EndWrite(true) takes the caller's word that it is not.
    virtual void BeginWrite() = 0;
    virtual void EndWrite(bool IsSorted) = 0;
};

// The stored right set of one user or group: one item "name=True" or
// "name=False" per right, names compared without regard to case.
class IRightsObject : public virtual ICommRightsObject
{
public:
    virtual uint32_t GetID() const = 0;
    virtual void SetID(uint32_t Value) = 0;
    virtual TRightKind GetKind() const = 0;
    virtual void SetKind(TRightKind Value) = 0;
    virtual THistoryRec GetHistory() const = 0;
    virtual void SetHistory(const THistoryRec& Value) = 0;
    // The name of the item at Index, and whether that item grants (only the
    // value "True" does).
    virtual QString GetActionIdx(int Index) const = 0;
    virtual bool GetRightIdx(int Index) const = 0;
    virtual void SetRightIdx(int Index, bool Value) = 0;
    // Whether the set grants the right; a name that the set lacks, or a value
    // other than "True" and "False", shows an error and grants nothing.
    virtual bool GetRight(const QString& RightAction) = 0;
    // Sets the item of that name, written as given, or adds it.
    virtual void SetRight(const QString& RightAction, bool Value) = 0;
    virtual bool ExistAction(const QString& RightAction) const = 0;
    virtual int IndexOfAction(const QString& RightAction) const = 0;
    // Walks forward from LastPos to the item of that name: its index (LastPos
    // then just past it), or -1 where a later name or the end stops the walk.
    virtual int IndexOfNextAction(const QString& RightAction, int& LastPos) const = 0;
    // Adds an item without looking for one of the same name.
    virtual void Add(const QString& RightAction, bool Value) = 0;
    // The number of rights the set grants.
    virtual uint32_t IndividualRights() = 0;
    // The rights file: false when it cannot be written or read (see TRightsObject).
    virtual bool SaveToFile(const QString& FileName) = 0;
    virtual bool LoadFromFile(const QString& FileName) = 0;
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
