#pragma once
// TObjFileAccess: the file access table of a graphic file (kind 138,
// "Přístup k souboru"). It lists, per user and per group of the rights
// administration, who may run which object action in which level, which
// tool of the file and which action the application registers. The table
// only stores the lists; the application interface decides from them, and
// only while the table's Use flag is set.
//
// Entries stay in the order they were first added; the pair of type and
// number is unique. Stored data are not trusted: counts are checked against
// the bytes left, and a failed load leaves the table as it was.
#include "kernel/base/DynArrays.h"
#include "kernel/objects/NVObject.h"

#include <QList>

// What an entry grants: object actions (level × 1000 + action), tools of
// the file, or the application's numbered rights.
enum TFileAccessType : uint8_t { fatAction, fatTool, fatApp };

// The tools of a graphic file that tool entries name.
enum TFileAccessTools : uint8_t {
    fanNone,
    fanLevels,
    fanPalette,
    fanLinkTable,
    fanLinkDbTable,
    fanLinkDocSite,
    fanDef,
    fanCrossTest,
    fanArchive,
    fanSyncTest,
    fanFastDelete
};

struct TFileAccess
{
    TFileAccessType FileAccessType = fatAction;
    int32_t Number = 0;
    TCardinalDynArray Users;
    TCardinalDynArray Groups;
    friend bool operator==(const TFileAccess&, const TFileAccess&) = default;
};
using TFileAcceses = QList<TFileAccess>;

// The element name of a type ("action", "tool", "app") and its caption.
QString FileAccessTypeName(TFileAccessType Type);
QString FileAccessTypeCaption(TFileAccessType Type);

class IObjFileAccess : public virtual INVObject
{
public:
    virtual bool GetUse() const = 0;
    virtual void SetUse(bool Value) = 0;
    // A copy of every entry.
    virtual TFileAcceses Acceses() const = 0;
    // Adding creates the entry when it is missing; members already listed
    // are not repeated.
    virtual void AddUsers(TFileAccessType Type, int32_t Number, const TCardinalDynArray& Users) = 0;
    virtual void AddGroups(TFileAccessType Type, int32_t Number, const TCardinalDynArray& Groups) = 0;
    // Removing keeps the entry even when its lists become empty.
    virtual void RemoveUsers(TFileAccessType Type, int32_t Number, const TCardinalDynArray& Users) = 0;
    virtual void RemoveGroups(TFileAccessType Type, int32_t Number, const TCardinalDynArray& Groups) = 0;
    virtual bool ExistsUser(TFileAccessType Type, int32_t Number, uint32_t User) const = 0;
    virtual bool ExistsGroup(TFileAccessType Type, int32_t Number, uint32_t Group) const = 0;
    // Empty when there is no entry.
    virtual TCardinalDynArray Users(TFileAccessType Type, int32_t Number) const = 0;
    virtual TCardinalDynArray Groups(TFileAccessType Type, int32_t Number) const = 0;
};
using IObjFileAccessPtr = std::shared_ptr<IObjFileAccess>;

class TObjFileAccess : public TNVObject, public IObjFileAccess
{
public:
    static constexpr uint8_t Kind = 138;
    // The data version written and the only one read.
    static constexpr uint8_t DataVersion = 0;

    QString ClassName() const override { return QStringLiteral("TObjFileAccess"); }
    // Kind 138, Use off, no entries.
    void Clear() override;
    // The source must be a file access table (EIntfCastError otherwise,
    // nothing changed).
    void Assign(const IMapObject& Source) override;

    bool GetUse() const override { return FUse; }
    void SetUse(bool Value) override { FUse = Value; }
    TFileAcceses Acceses() const override { return FFileAccess; }
    void AddUsers(TFileAccessType Type, int32_t Number, const TCardinalDynArray& Users) override;
    void AddGroups(TFileAccessType Type, int32_t Number, const TCardinalDynArray& Groups) override;
    void RemoveUsers(TFileAccessType Type, int32_t Number, const TCardinalDynArray& Users) override;
    void RemoveGroups(TFileAccessType Type, int32_t Number, const TCardinalDynArray& Groups) override;
    bool ExistsUser(TFileAccessType Type, int32_t Number, uint32_t User) const override;
    bool ExistsGroup(TFileAccessType Type, int32_t Number, uint32_t Group) const override;
    TCardinalDynArray Users(TFileAccessType Type, int32_t Number) const override;
    TCardinalDynArray Groups(TFileAccessType Type, int32_t Number) const override;

    // The position of the entry of that pair; -1 when none.
    int AccessIndex(TFileAccessType Type, int32_t Number) const;

    // ---- NV data ----
    bool ExistNVData() override { return FUse || !FFileAccess.isEmpty(); }
    void SaveNVData(IStream& Data) override;
    void LoadNVData(IStream& Data) override;
    void InfoNVData(QStringList& Info) override;
    void SaveToXMLDyn(const IXmlNodePtr& ObjNode) override;
    void LoadFromXMLDyn(const IXmlNodePtr& ObjNode) override;

protected:
    IMapObjectPtr NewInstance() const override;

private:
    TFileAccess& Entry(TFileAccessType Type, int32_t Number);

    TFileAcceses FFileAccess;
    bool FUse = false;
};
