#pragma once
// The design-file import with database linkage over a real store: drawings
// laid by the fixture helper whose elements carry database linkages, the
// drawing's catalogue and entity tables written through shapelib beside it
// (mixed-case names, one table coded by its ".cpg", one by its language
// byte), a destination graphic file of the store, the dBase driver behind
// the session of type stBDE, and a recording reference layer.
#include "DgnImportWorld.h"
#include "kernel/exchange/dgn/DgnLinkFixtures.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/StringRoutines.h"
#include "kernel/definitions/ObjLinkTable.h"
#include "kernel/exchange/dgn/import/ImportFromDgnController.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/dbf/IdaDbfDriver.h"

#include <QCryptographicHash>
#include <QScopeGuard>

namespace dgnlinkedworld {

using namespace dgnimportworld;
using namespace dgnlinkfixtures;

// What the reference layer was asked, in order.
class TRecordingRef : public ILayerRef
{
public:
    bool Attached = false;
    QStringList Calls;
    bool FileExists(const QString& TableName) override
    {
        Calls << u("FileExists ") + TableName;
        return Attached;
    }
    void FileUpdate(const QString& TableName) override { Calls << u("FileUpdate ") + TableName; }
    void FileAdd(bool Use, const QString& TableName, const QString& Password) override
    {
        Calls << u("FileAdd %1 %2 [%3]").arg(int(Use)).arg(TableName, Password);
    }
};

class TRefLayers : public TLayers
{
public:
    std::shared_ptr<TRecordingRef> Ref;
    std::shared_ptr<ILayerRef> GetRef() override { return Ref; }
};

// Entities of the drawings: streets (table "Ulice.DBF", CP1250 by its
// ".cpg") and towns ("obce.dbf", CP852 by its language byte).
constexpr uint16_t StreetEntity = 10;
constexpr uint16_t TownEntity = 20;
constexpr uint16_t OddEntity = 30;
inline const QString Street1 = QStringLiteral("Příčná ulice");
inline const QString Street2 = QStringLiteral("Žižkova třída");
inline const QString Town1 = QStringLiteral("Úštěk");

class DgnLinked : public DgnImport
{
protected:
    void SetUp() override
    {
        DgnImport::SetUp();
        FOldDbf = TidaSession::RegisteredClass(stDBF);
        FOldBde = TidaSession::RegisteredClass(stBDE);
        TidaDBFSession::RegisterDriver();
        auto layers = std::make_shared<TRefLayers>();
        layers->Grf = Layers->Grf;
        layers->Ref = Ref;
        Layers = layers;
        Map->SetLayers(layers);
        WriteCatalogue(Temp.filePath(u("MsCatlog.dbf")),
                       {{StreetEntity, u("ULICE")}, {TownEntity, u("Obce")}, {OddEntity, u("divne")}});
        WriteDbf(Temp.filePath(u("Ulice.DBF")), {u("NAZEV")}, {{1, {Street1}}, {2, {Street2}}}, 87, "CP1250",
                 cpWin1250);
        WriteDbf(Temp.filePath(u("obce.dbf")), {u("JMENO")}, {{7, {Town1}}}, 0x1F, QByteArray(), cpPcLatin2);
        WriteDbf(Temp.filePath(u("divne.dbf")), {u("NAZEV")}, {{1, {u("x")}}}, 87, "CP9999", cpWin1250);
    }
    void TearDown() override
    {
        DgnImport::TearDown();
        TidaSession::Register(stDBF, FOldDbf);
        TidaSession::Register(stBDE, FOldBde);
    }

    // In millimetres of the seed, about the fixture's origin.
    static constexpr int X = 1000000, Y = 2000000;
    // The linked drawing: two line strings of street 1 (one record for
    // both), a line of street 2 and town 7, a shape of the odd table, a
    // line without link and level names for 5 and 7.
    QByteArray LinkedDrawing(bool WithLevelNames = true) const
    {
        QByteArray d = Seed();
        d += WithLink(Vertices(4, {{X, Y}, {X + 1000, Y + 2000}}, {.Level = 5}), StreetEntity, 1);
        d += WithLink(Vertices(4, {{X, Y + 10}, {X + 1000, Y + 2010}}, {.Level = 5}), StreetEntity, 1);
        d += WithLink(WithLink(Line({X, Y}, {X + 500, Y + 700}, {.Level = 7}), StreetEntity, 2), TownEntity, 7);
        d += WithLink(Vertices(6, {{X, Y}, {X + 400, Y}, {X + 400, Y + 400}, {X, Y}}, {.Level = 7}), OddEntity, 1);
        d += Line({X, Y}, {X + 300, Y + 300}, {.Level = 9});
        if (WithLevelNames)
            d += LevelNames({{5, u("Silnice")}, {7, u("Budovy")}});
        return d + EndOfDesign();
    }

    std::shared_ptr<TImportDGNController> Linked(const QString& File)
    {
        auto c = std::make_shared<TImportDGNController>(ltGrf);
        c->SetSourceFileName(File);
        c->SetDestDatabaseName(Db);
        c->SetDestTableName(Tbl);
        c->SetClearDestFile(false);
        c->SetMimoUzemi(false);
        return c;
    }
    static void Run(TImportDGNController& C) { C.PerformProcessing(pmProgress); }

    static IGrfFilePtr Dest(const QString& Table = Tbl)
    {
        TIdaError error;
        return TGrfFile::Open(Db, Table, QString(), false, error);
    }
    static QList<IGrfObjectPtr> DestObjects(const QString& Table = Tbl)
    {
        const IGrfFilePtr f = Dest(Table);
        QList<IGrfObjectPtr> out = f ? grftogrftest::ObjectsOf(f) : QList<IGrfObjectPtr>();
        if (f)
            f->Close();
        return out;
    }
    template <class T>
    static std::shared_ptr<T> DestDef(uint8_t Kind)
    {
        const IGrfFilePtr f = Dest();
        auto obj = NewMapObject<T>();
        const bool read = f && f->ObjectRead(TGrfIdt::Make(Kind, 0, 0, 0), obj);
        if (f)
            f->Close();
        return read ? obj : nullptr;
    }
    // The rows of a table of the store as "Field=value" joined by "|", the
    // fields the test names; "<none>" for a table that is not there.
    static QStringList Rows(const QString& Table, const QStringList& Fields)
    {
        const std::shared_ptr<IidaManager> m = Map->GetIda();
        if (!m->TableExists(m->GetDefaultSession(), Db, Table))
            return {u("<none>")};
        const IidaTablePtr t = m->TableOpen(m->GetDefaultSession(), Db, Table, QString());
        QStringList out;
        if (!t)
            return {u("<unopened>")};
        TidaRecordBuffer rec(t);
        for (bool more = t->First(); more && t->RecordRead(rec.Data(), true); more = t->Next()) {
            QStringList row;
            for (const QString& f : Fields)
                row << f + u'=' + rec.Get(f).toString();
            out << row.join(u'|');
        }
        t->Close();
        return out;
    }

    // Every row of a table of the store, every field, as one digest;
    // "<none>" for a table that is not there.
    static QByteArray RowsDigest(const QString& Table)
    {
        const std::shared_ptr<IidaManager> m = Map->GetIda();
        if (!m->TableExists(m->GetDefaultSession(), Db, Table))
            return "<none>";
        const IidaTablePtr t = m->TableOpen(m->GetDefaultSession(), Db, Table, QString());
        if (!t)
            return "<unopened>";
        QCryptographicHash hash(QCryptographicHash::Sha256);
        TidaRecordBuffer rec(t);
        int rows = 0;
        for (bool more = t->First(); more && t->RecordRead(rec.Data(), true); more = t->Next(), ++rows)
            hash.addData(t->RecordToXMLText(rec.Data(), true, false).toUtf8());
        t->Close();
        return QByteArray::number(rows) + ' ' + hash.result().toHex();
    }

    std::shared_ptr<TRecordingRef> Ref = std::make_shared<TRecordingRef>();

private:
    TidaSession::TFactory FOldDbf;
    TidaSession::TFactory FOldBde;
};

} // namespace dgnlinkedworld
