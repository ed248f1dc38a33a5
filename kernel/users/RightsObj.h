#pragma once
// Right sets and the registry of rights, both sorted name=value lists.
//
// A right's name is made of parts joined by "\" (Settings\Cfg\Edit): every
// part but the last is a section of the rights tree. Names are compared
// without regard to case, by the collation of THeapSortList, and hold no "="
// and no "|". A right set (TRightsObject) holds "name=True" or "name=False"
// for each right of one user or group; only the exact value "True" grants.
// The registry (TRegRightsObject) holds "name=" + the letter of the right's
// default system group ("GUA") + its Czech caption, whose parts caption the
// parts of the name one by one.
//
// The system groups, their names and the identifier of a group
// (SystemGroupNames, MakeGroupID, FindSystemGroup) are those of UsersTables.h.
//
// Used on the main thread only.
#include "kernel/base/services/RightsMgr.h"
#include "kernel/forms/cfg/HeapSortList.h"
#include "kernel/users/UsersTables.h"

#include <QList>
#include <memory>

// The letters of the system groups in the order of TSystemGroup.
extern const QString SystemGroupLetters; // "GUA"

using TRightsArray = QList<IRightsObjectPtr>;

// The registry as the rights tree and the administration read it.
class IRegRightsObject : public virtual ICommRightsObject
{
public:
    virtual QString GetActionIdx(int Index) const = 0;
    // The caption of the right at Index.
    virtual QString GetDescsIdx(int Index) const = 0;
    // Its default group; a letter other than G, U, A gives sgGuests.
    virtual TSystemGroup GetGroupIdx(int Index) const = 0;
    // The caption of a named right; empty when nobody registered it.
    virtual QString GetDesc(const QString& RightAction) const = 0;
    virtual bool ExistAction(const QString& RightAction) const = 0;
    virtual int IndexOfAction(const QString& RightAction) const = 0;
};
using IRegRightsObjectPtr = std::shared_ptr<IRegRightsObject>;

// The sorted list behind a right set or the registry, answering the
// interface's share of the list.
template <class TIntf>
class TCommRightsList : public THeapSortList, public TIntf
{
public:
    int GetCount() const override { return THeapSortList::GetCount(); }
    QString GetText() const override { return THeapSortList::GetText(); }
    void SetText(const QString& Value) override { THeapSortList::SetText(Value); }
    void Clear() override { THeapSortList::Clear(); }
    void BeginWrite() override { THeapSortList::BeginWrite(); }
    void EndWrite(bool IsSorted) override { THeapSortList::EndWrite(IsSorted); }
};

class TRightsObject : public TCommRightsList<IRightsObject>
{
public:
    TRightsObject() = default;
    static std::shared_ptr<TRightsObject> Create() { return std::make_shared<TRightsObject>(); }

    uint32_t GetID() const override { return FID; }
    void SetID(uint32_t Value) override { FID = Value; }
    TRightKind GetKind() const override { return FKind; }
    void SetKind(TRightKind Value) override { FKind = Value; }
    THistoryRec GetHistory() const override { return FHistory; }
    void SetHistory(const THistoryRec& Value) override { FHistory = Value; }

    QString GetActionIdx(int Index) const override { return GetNames(Index); }
    bool GetRightIdx(int Index) const override;
    void SetRightIdx(int Index, bool Value) override;
    bool GetRight(const QString& RightAction) override;
    void SetRight(const QString& RightAction, bool Value) override;
    bool ExistAction(const QString& RightAction) const override { return IndexOfName(RightAction) >= 0; }
    int IndexOfAction(const QString& RightAction) const override { return IndexOfName(RightAction); }
    int IndexOfNextAction(const QString& RightAction, int& LastPos) const override;
    using THeapSortList::Add;
    void Add(const QString& RightAction, bool Value) override;
    uint32_t IndividualRights() override;

    // The rights file: windows-1250 without a byte-order mark, CR LF after
    // every line, a line "[section]" (after an empty line unless it is the
    // first) wherever the text before an item's first "|" changes, then the
    // item's text after that "|". The file is replaced whole or not at all:
    // false, with a log line, when it cannot be written or when a name has
    // no windows-1250 form (the file could not give the same set back).
    bool SaveToFile(const QString& FileName) override;
    // Replaces the items by those of the file: UTF-8 or UTF-16 after their
    // byte-order marks, windows-1250 otherwise; lines trimmed, empty lines and
    // ";" comments skipped, "[section]" puts "section|" before the items that
    // follow, blanks around the first "=" dropped. False, with the set
    // unchanged, for an empty name or a missing file; EInOutError when an
    // existing file cannot be read.
    bool LoadFromFile(const QString& FileName) override;

protected:
    QString ClassName() const override { return QStringLiteral("TRightsObject"); }

private:
    uint32_t FID = 0;
    TRightKind FKind = rkUser;
    THistoryRec FHistory;
};
using TRightsObjectPtr = std::shared_ptr<TRightsObject>;

class TRegRightsObject : public TCommRightsList<IRegRightsObject>, public IRightsReg
{
public:
    TRegRightsObject() = default;

    QString GetActionIdx(int Index) const override { return GetNames(Index); }
    QString GetDescsIdx(int Index) const override;
    TSystemGroup GetGroupIdx(int Index) const override;
    QString GetDesc(const QString& RightAction) const override;
    bool ExistAction(const QString& RightAction) const override { return IndexOfName(RightAction) >= 0; }
    int IndexOfAction(const QString& RightAction) const override { return IndexOfName(RightAction); }
    // The default group of a named right; sgGuests when nobody registered it.
    TSystemGroup GetGroup(const QString& RightAction) const;

    // Adds the right, unless its name and caption differ in the number of
    // their parts: then an error message and nothing registered. A name
    // registered again gives a second item.
    void RegisterRight(const QString& RightAction, const QString& RightDesc, TSystemGroup DefaultGroups);
    // The same with the parts joined by "\".
    void RegisterRight(const QStringList& Name, TSystemGroup DefaultGroups, const QStringList& Description) override;

protected:
    QString ClassName() const override { return QStringLiteral("TRegRightsObject"); }
};
using TRegRightsObjectPtr = std::shared_ptr<TRegRightsObject>;
