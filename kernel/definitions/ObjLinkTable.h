#pragma once
// The link tables of a graphic file: named links to the tables that objects
// and tools refer to by link name only. Three kinds share the class and
// differ in what the links point to: tObjLinkTable (kind 133, "Tabulka
// připojených souborů") to other graphic files, TObjLinkDbTable (137) to
// tables of external databases, TObjLinkDocSite (142) to document sites.
//
// A link with an empty database means the database of the graphic file
// that holds the table (the database of the table's own Table), so that a
// file and its links move together. Link names compare without regard to
// ASCII case and the first matching row counts.
//
// A link's sharing password is kept in the stored record only: the XML form
// leaves the program (definitions files, the clipboard), so it carries an
// empty "h-password", and the report never shows a password. At most 65535
// links (the stored count is 16-bit): LinkAdd beyond answers False, a larger
// count raises ERangeError. Stored data are not trusted: counts and lengths
// are checked against the bytes left, and a failed load leaves the table as
// it was.
#include "kernel/objects/GrfDrawCfg.h"

class tObjLinkTable : public TNVObject, public IObjLinkTable
{
public:
    static constexpr uint8_t Kind = 133;
    static constexpr uint8_t DataVersion = 2;
    static constexpr int MaxLinks = 65535;

    QString ClassName() const override { return QStringLiteral("tObjLinkTable"); }
    // The kind of the class, no links.
    void Clear() override;
    // Copies the source's rows as GetLinks gives them, so an empty database
    // becomes the source's owner's. The source must be a link table
    // (EIntfCastError otherwise, nothing changed).
    void Assign(const IMapObject& Source) override;

    int GetLinkCount() const override { return int(FLink.size()); }
    void SetLinkCount(int Value) override;
    TLinkRow GetLinks(int Ind) const override;
    void SetLinks(int Ind, const TLinkRow& Value) override { FLink[Ind] = Value; }
    QString GetLinkName(int Ind) const override { return FLink[Ind].Name; }
    void SetLinkName(int Ind, const QString& Value) override { FLink[Ind].Name = Value; }
    QString GetLinkDatabaseName(int Ind) const override { return FLink[Ind].Table.DatabaseName; }
    void SetLinkDatabaseName(int Ind, const QString& Value) override { FLink[Ind].Table.DatabaseName = Value; }
    QString GetLinkTableName(int Ind) const override { return FLink[Ind].Table.TableName; }
    void SetLinkTableName(int Ind, const QString& Value) override { FLink[Ind].Table.TableName = Value; }
    QString GetLinkPassword(int Ind) const override { return FLink[Ind].Table.Password; }
    void SetLinkPassword(int Ind, const QString& Value) override { FLink[Ind].Table.Password = Value; }

    int LinkIndex(const QString& Name) const override;
    QString FindLink(const QString& DatabaseName, const QString& TableName) const override;
    bool LinkExists(const QString& Name) const override { return LinkIndex(Name) >= 0; }
    bool LinkAdd(const QString& Name, const TIdaFullName& Table) override;
    using IObjLinkTable::LinkAdd;
    bool LinkDelete(const QString& Name) override;
    void LinkUpdate(const QString& Name, const TIdaFullName& Table) override;
    using IObjLinkTable::LinkUpdate;
    QString LinkDatabaseName(const QString& Name) const override;
    TIdaFullName Link(const QString& Name) const override;
    QString LinkTableName(const QString& Name) const override;
    QString LinkPassword(const QString& Name) const override;
    TIdaFullName LinkTable(const QString& LinkName) override;

    // ---- NV data ----
    bool ExistNVData() override { return !FLink.isEmpty(); }
    void SaveNVData(IStream& Data) override;
    void LoadNVData(IStream& Data) override;
    void InfoNVData(QStringList& Info) override;
    void SaveToXMLDyn(const IXmlNodePtr& ObjNode) override;
    void LoadFromXMLDyn(const IXmlNodePtr& ObjNode) override;

protected:
    IMapObjectPtr NewInstance() const override;
    // The database an empty one stands for.
    QString OwnerDatabase() const { return FTable.DatabaseName; }
    TIdaFullName Resolved(const TIdaFullName& Table) const;

    tLinkTable FLink;
};

class TObjLinkDbTable : public tObjLinkTable
{
public:
    static constexpr uint8_t Kind = 137;
    QString ClassName() const override { return QStringLiteral("TObjLinkDbTable"); }
    void Clear() override;

protected:
    IMapObjectPtr NewInstance() const override;
};

class TObjLinkDocSite : public tObjLinkTable
{
public:
    static constexpr uint8_t Kind = 142;
    QString ClassName() const override { return QStringLiteral("TObjLinkDocSite"); }
    void Clear() override;

protected:
    IMapObjectPtr NewInstance() const override;
};
