/*
 * Gives each test its own engine database and two ways to reach it. OpenFile goes through
 * TFF1GrfFile, while RawTable, DataRows and the Put methods work on the tables directly, so a test
 * can check what was stored or plant rows that the file class would not write. The entity makers
 * touch no table and can be used in any order. The raw methods need tables that exist, so a file
 * has to be created first, usually by OpenFile. The methods share the manager and the session that
 * SetUp prepares.
 */
#pragma once
// Older graphic files on a real store of the embedded engine: a session
// "Local" with the database "FF1Data" in a temporary folder, reached through
// the thread's service registry as the program reaches it, the graphic
// object and definition classes registered, and small makers of entities.
#include "kernel/base/MapInterface.h"
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/display/MapInterface.h"
#include "kernel/grffiles/FF1GrfFile.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaNxDriver.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "support/EngineSession.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace ff1test {

inline const QString Session = QStringLiteral("Local");
inline const QString Db = QStringLiteral("FF1Data");
inline const QString Tbl = QStringLiteral("Mapa");

inline tObjectVarRec Entity(uint8_t Kind, uint8_t Level, const QString& Specif, int32_t Number)
{
    // The bounds are upper corner first: 1000, 1000, then the lower 100, 100.
    tObjectVarRec e;
    e.Id = {Kind, Level, Specif, Number};
    e.Meze = {1000, 1000, 100, 100};
    e.DTime = 0x5A2B6000;
    return e;
}

// A line (kind 255) through the points, its bounds those of the points.
inline tObjectVarRec LineOf(const QList<SourType>& Points, int32_t Number = 1, uint8_t Level = 1)
{
    tObjectVarRec e = Entity(255, Level, QStringLiteral("L"), Number);
    // Starts inside out, so the first point sets all four values. With no points the bounds stay
    // inside out.
    tXMezniBody m{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
    for (const SourType& p : Points) {
        // A negative coordinate marks a point and is not its position, so bounds are taken from
        // absolute values.
        m.Xk = std::max(m.Xk, std::abs(p.X));
        m.Yk = std::max(m.Yk, std::abs(p.Y));
        m.Xp = std::min(m.Xp, std::abs(p.X));
        m.Yp = std::min(m.Yp, std::abs(p.Y));
    }
    e.Meze = m;
    e.SetPoints(Points);
    return e;
}

// Y alternates between Y0 and Y0 + Step: three points from 500, 500 by 10 are (500, 500), (510,
// 510) and (520, 500).
inline QList<SourType> Zigzag(int N, int32_t X0, int32_t Y0, int32_t Step)
{
    QList<SourType> out;
    for (int i = 0; i < N; ++i)
        out << SourType{X0 + i * Step, Y0 + (i % 2) * Step};
    return out;
}

// An entity whose body is Body (kinds other than the point kinds).
inline tObjectVarRec WithBody(tObjectVarRec E, const QByteArray& Body)
{
    E.BodyObj = Body;
    // The count is in bytes for these kinds and must follow the body. It has 16 bits, so a body
    // over 65535 bytes would wrap.
    E.PocetBodu = uint16_t(Body.size());
    return E;
}

class FF1Fixture : public testing::Test
{
public:
    void SetUp() override
    {
        RegisterGrfObjectClasses();
        RegisterDefinitionClasses();
        Ida = std::make_shared<TidaManager>();
        // The session has to be added before it can be made the default and opened.
        ASSERT_TRUE(AddEngineSession(*Ida, Session, QStringLiteral("MaxRAM=64")));
        Ida->SetDefaultSession(Session);
        Sess = Ida->SessionOpen(Session);
        ASSERT_TRUE(Sess);
        ASSERT_TRUE(Sess->DatabaseCreate(Db, {Dir.path()}));
        // TFF1GrfFile::Open takes names only and finds the manager through Map, so this has to be
        // done before a file is opened.
        Map = TMapInterface::Create();
        Map->SetIda(Ida);
    }

    void TearDown() override
    {
        // Released in the reverse order of SetUp: the map interface refers to the manager, and the
        // database is deleted while its session is still open.
        Map.reset();
        Sess->DatabaseDelete(Db);
        Sess.reset();
        Ida.reset();
    }

    std::shared_ptr<TFF1GrfFile> OpenFile(const QString& Table = Tbl, bool CanCreate = true)
    {
        tFF1Error error = ffOK;
        const IFF1GrfFilePtr file = TFF1GrfFile::Open(Session, Db, Table, CanCreate, error);
        // A failure is recorded without ending the test; the result is then null, so callers check
        // it before use.
        EXPECT_EQ(error, ffOK) << FF1ErrorText(error).toStdString();
        return std::dynamic_pointer_cast<TFF1GrfFile>(file);
    }

    IidaTablePtr RawTable(const QString& Name)
    {
        return Ida->TableOpen(Session, Db, Name, QString());
    }

    // The data rows of an identifier as the table holds them: (PORADI,
    // POCETPOPIS).
    QList<std::pair<int, int>> DataRows(const tIdHdr& Id, const QString& Table = Tbl)
    {
        QList<std::pair<int, int>> rows;
        const IidaTablePtr t = RawTable(Table);
        // The index gives an entity's rows in the order of PORADI, which the comparisons in the
        // tests rely on.
        t->SetActiveIndex(QStringLiteral("KOD"));
        TidaRecordBuffer rec(t);
        for (bool ok = t->First(); ok; ok = t->Next()) {
            t->RecordRead(rec.Data(), false);
            // The whole table is walked and filtered by the four identifier fields, so stray rows
            // of an entity show up too.
            if (rec.Get(QStringLiteral("ID_DRUH")).toUInt() == Id.Druh &&
                rec.Get(QStringLiteral("ID_VRSTVA")).toUInt() == Id.Vrstva &&
                rec.Get(QStringLiteral("ID_SPECIF")).toString() == Id.Specif &&
                rec.Get(QStringLiteral("ID_CISLO")).toInt() == Id.Cislo)
                rows.append({rec.Get(QStringLiteral("PORADI")).toInt(), rec.Get(QStringLiteral("POCETPOPIS")).toInt()});
        }
        return rows;
    }

    int RowCount(const QString& Table) { return RawTable(Table)->GetRecordCount(); }

    // Adds a raw data row.
    bool PutDataRow(const tIdHdr& Id, int Poradi, const QByteArray& Popis, int PocetPopis)
    {
        const IidaTablePtr t = RawTable(Tbl);
        TidaRecordBuffer rec(t);
        rec.Set(QStringLiteral("ID_DRUH"), uint(Id.Druh));
        rec.Set(QStringLiteral("ID_VRSTVA"), uint(Id.Vrstva));
        rec.Set(QStringLiteral("ID_SPECIF"), Id.Specif);
        rec.Set(QStringLiteral("ID_CISLO"), Id.Cislo);
        rec.Set(QStringLiteral("PORADI"), uint(Poradi));
        rec.Set(QStringLiteral("POCETPOPIS"), uint(PocetPopis));
        rec.Set(QStringLiteral("POPIS"), Popis);
        return t->RecordAdd(rec.Data());
    }

    // Adds a raw index row.
    bool PutIndexRow(const tIdHdr& Id, const tXMezniBody& Meze, int Rows)
    {
        const IidaTablePtr t = RawTable(FF1IndexTableName(Tbl));
        TidaRecordBuffer rec(t);
        rec.Set(QStringLiteral("ID_DRUH"), uint(Id.Druh));
        rec.Set(QStringLiteral("ID_VRSTVA"), uint(Id.Vrstva));
        rec.Set(QStringLiteral("ID_SPECIF"), Id.Specif);
        rec.Set(QStringLiteral("ID_CISLO"), Id.Cislo);
        rec.Set(QStringLiteral("MEZE_XK"), Meze.Xk);
        rec.Set(QStringLiteral("MEZE_YK"), Meze.Yk);
        rec.Set(QStringLiteral("MEZE_XP"), Meze.Xp);
        rec.Set(QStringLiteral("MEZE_YP"), Meze.Yp);
        rec.Set(QStringLiteral("POCZAZOBJ"), Rows);
        return t->RecordAdd(rec.Data());
    }

    TEngineDatabase& Engine()
    {
        // The cast to a reference throws if the database belongs to another driver. The data table
        // must exist, as the engine is reached through it.
        return dynamic_cast<TidaNexusDatabase&>(*RawTable(Tbl)->GetDatabase()).GetEngineDatabase();
    }

    // Declared first and so destroyed last: the folder outlives the manager and session that keep
    // files in it.
    karbo::test::TempDir Dir;
    std::shared_ptr<TidaManager> Ida;
    IidaSessionPtr Sess;
};

} // namespace ff1test
