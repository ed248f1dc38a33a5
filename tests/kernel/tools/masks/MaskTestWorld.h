/*
 * Helpers that open a database session, fill tables from plain rows and turn component settings
 * into an XML document tree. A test constructs the world, calls Open, and from then on makes
 * tables and reads single values through the same Ida, Session and database name; none of that
 * works before Open has returned true. Rows travel through one raw record buffer that is nulled
 * before each row and once more at the end. The document helpers need no open store: Component
 * fills one settings record, TMaskPageData groups such records, and MaskDocument writes them page
 * by page in the order given.
 */
#pragma once
// A real store of the embedded engine with a table of object records (index
// "Idt" over the identifier), the thread's registry and mask documents built
// from component settings: what the mask page control and the viewer dialog
// tests share.
#include "kernel/ida/IdaIntf.h"
#include "kernel/tools/masks/MaskDocument.h"
#include "kernel/tools/masks/MaskXml.h"
#include "support/StandInWorld.h"

#include <gtest/gtest.h>

#include <vector>

namespace masktestworld {

inline const QString Db = QStringLiteral("AppData");
inline const QString Objects = QStringLiteral("Objekty");

// The record of an object: its identifier, a name, a count, a note and a picture.
inline const TidaFields& ObjectFields()
{
    // Built on the first call and shared by later ones, so a table made by one test has the same
    // layout as a table made by another. The first four fields are the ones the index "Idt" is
    // made of.
    static const TidaFields fields = MakeIdaFields({
        TidaField::Make("Kind", "", idaByte, 0, fmData, "Druh"),
        TidaField::Make("Level", "", idaWord16, 0, fmData, "Úroveň"),
        TidaField::Make("Specif", "", idaInt32, 0, fmData, "Specifikace"),
        TidaField::Make("Number", "", idaInt32, 0, fmData, "Číslo"),
        TidaField::Make("Name", "", idaUniString, 20, fmData, "Jméno"),
        TidaField::Make("Count", "", idaInt32, 0, fmData, "Počet"),
        TidaField::Make("Note", "", idaUniText, 0, fmData, ""),
        TidaField::Make("Street", "", idaInt32, 0, fmData, "Ulice"),
    });
    return fields;
}

// Holds no member for Note and Street; MakeObjectTable leaves those two fields null in each row it
// adds.
struct TObjectRow
{
    uint8_t Kind;
    uint16_t Level;
    int32_t Specif, Number;
    QString Name;
    int32_t Count;
};

// A table of the object fields with or without the index "Idt", holding Rows.
inline IidaTablePtr MakeObjectTable(IidaManager& Ida, const QString& Session, const QString& Database,
                                    const QString& Name, const std::vector<TObjectRow>& Rows, bool WithIdt = true)
{
    TidaIndices indices = MakeIdaIndices({TidaIndex::Make("ByName", "Name", "Jméno", false, false, false, false)});
    // With WithIdt false the table has the name index alone, which gives a test the case of a
    // table that cannot be searched by identifier.
    if (WithIdt)
        indices << TidaIndex::Make("Idt", "Kind;Level;Specif;Number", "Objekt", true, true, false, false);
    IidaTablePtr t = Ida.TableOpen(Session, Database, Name, QString(), ObjectFields(), indices, TidaTableInfo(),
                                   {ooCanCreate}, nullptr, nullptr);
    // An ASSERT macro cannot be used in a function that returns a value, so the failure is
    // recorded here and the null pointer goes back to the caller.
    EXPECT_TRUE(t) << Ida.GetLastErrorText().toStdString();
    if (!t)
        return nullptr;
    std::vector<char> rec(size_t(t->GetRecordSize()), 0);
    for (const TObjectRow& r : Rows) {
        // The buffer is reused for all rows, so it is nulled first; otherwise a field not set
        // below could carry over from the row before.
        t->RecordNull(rec.data());
        t->SetValue(rec.data(), "Kind", uint(r.Kind));
        t->SetValue(rec.data(), "Level", uint(r.Level));
        t->SetValue(rec.data(), "Specif", r.Specif);
        t->SetValue(rec.data(), "Number", r.Number);
        t->SetValue(rec.data(), "Name", r.Name);
        t->SetValue(rec.data(), "Count", r.Count);
        EXPECT_TRUE(t->RecordAdd(rec.data())) << t->GetLastErrorText().toStdString();
    }
    // The vector frees just its bytes, so the fields are nulled while the table that knows their
    // layout is still at hand.
    t->RecordNull(rec.data());
    return t;
}

class TMaskWorld : public karbo::test::TStandInWorld<>
{
public:
    TMaskWorld() : TStandInWorld(QStringLiteral("Karbolinex"), Db) {}

    bool Open()
    {
        // Install runs after a successful Start; on failure the caller gets false and nothing is
        // installed.
        if (!Start({Db}))
            return false;
        Install();
        return true;
    }

    IidaTablePtr MakeTable(const QString& Name, const std::vector<TObjectRow>& Rows, bool WithIdt = true)
    {
        return MakeObjectTable(*Ida, Session, Db, Name, Rows, WithIdt);
    }

    // Dereferences the session without a check, so it is meant for use after Open has succeeded.
    IidaDatabasePtr Database() const { return Ida->GetSession(Session)->GetDatabase(Db); }

    // The first column of the first row of a query, as text.
    QString Scalar(const QString& Sql)
    {
        const IidaQueryPtr q = Ida->ExecQuery(Session, Db, QString(), Sql, 0);
        if (!q || !q->First())
            return QStringLiteral("<none>");
        std::vector<char> rec(size_t(q->GetRecordSize()), 0);
        q->RecordRead(rec.data(), false);
        const QString v = q->GetValue(rec.data(), 0).toString();
        // The value was copied into a QString above, so the record can be nulled and the query
        // closed before it is returned.
        q->RecordNull(rec.data());
        q->Close();
        return v;
    }
};

inline TMaskComponentData Component(TmwComponentType Type, const QString& Name, const QString& Field, QRect Bounds,
                                    int TabOrder = 0)
{
    TMaskComponentData d;
    d.Type = Type;
    d.Name = Name;
    d.FieldName = Field;
    d.Bounds = Bounds;
    d.HasFont = true;
    d.Font = {QStringLiteral("Verdana"), 8, false, false, false, false, 0};
    d.TabOrder = TabOrder;
    // The caption repeats the name, so a test can find a component by either text unless it
    // changes one of them afterwards.
    d.Caption = Name;
    return d;
}

struct TMaskPageData
{
    QString Caption;
    std::vector<TMaskComponentData> Components;
};

// A mask document of version 5 written from the settings, as the designer
// stores one.
inline IXmlDocumentPtr MaskDocument(const std::vector<TMaskPageData>& Pages, QSize Size = {400, 250},
                                    int ActivePage = 0)
{
    // Nodes are written from the root downwards: version, active page, size, then the pages.
    // ActivePage is stored as given and is not checked against the number of pages.
    IXmlDocumentPtr doc = TXmlDocument::Create(cMaskFileRoot);
    IXmlNodePtr root = doc->DocumentElement();
    root->SetAttributes(QStringLiteral("version"), QString::number(cMaskFileVersion));
    root->WriteInteger(QStringLiteral("active-page-index"), ActivePage);
    IXmlNodePtr size = root->Write(QStringLiteral("size"), QVariant());
    size->WriteInteger(QStringLiteral("width"), Size.width());
    size->WriteInteger(QStringLiteral("height"), Size.height());
    IXmlNodePtr pages = root->Write(QStringLiteral("pages"), QVariant());
    for (const TMaskPageData& p : Pages) {
        IXmlNodePtr page = pages->Write(QStringLiteral("page"), QVariant());
        page->WriteStr(QStringLiteral("caption"), p.Caption);
        IXmlNodePtr components = page->Write(QStringLiteral("components"), QVariant());
        for (const TMaskComponentData& c : p.Components) {
            IXmlNodePtr e = components->Write(QStringLiteral("component"), QVariant());
            // The type is an attribute of the component element and is set here, separately from
            // the settings that WriteMaskComponent adds.
            e->SetAttributes(QStringLiteral("type"), QString::number(int(c.Type)));
            WriteMaskComponent(e, c);
        }
    }
    return doc;
}

} // namespace masktestworld
