#pragma once
// Shapefile exports of a real graphic file of a temporary store of the
// embedded engine, through the real graphic-file layer, with the program's
// object classes (points, lines, areas, groups, ...), the dBase driver
// serving the desktop engine's dBase sessions, a progress display that keeps
// the run's list, and an application interface that records what the export
// asks of it and answers as the test scripts it.
#include "ExportFixture.h"
#include "ShpGdal.h"

#include "kernel/exchange/shp/ExportShpController.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/dbf/IdaDbfDriver.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjArc.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjDimension.h"
#include "kernel/objects/ObjEllipse.h"
#include "kernel/objects/ObjGroup.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"
#include "kernel/objects/ObjText.h"
#include "support/ProgressLines.h"

#include <QDir>
#include <QFile>
#include <functional>

#include <shapefil.h>

namespace exportshptest {

using namespace exporttest;

// A national-grid corner near Prague's centre (map Y, X in metres).
inline constexpr double Y0 = 743000;
inline constexpr double X0 = 1043000;
inline TMapCoordF M(double dY, double dX) { return TMapCoordF(Y0 + dY, X0 + dX); }

// What the export asked of the application and how it answers.
class TShpApp : public TRecordingApp
{
public:
    struct TAddCall
    {
        int ShpKind;
        TGrfIdt Idt;
        bool ByLevels;
        bool WithSourceTable;
    };
    // The extra fields of every table.
    TidaFields ExtraFields;
    QStringList DefCalls;
    QList<TAddCall> AddCalls;
    // Fills the record, with the level's application table when there is
    // one; the answer of ExportShpDbAddData. Null: true.
    std::function<bool(const IGrfObjectPtr&, IidaDataSource& Table, void* Rec, const std::shared_ptr<IDbFile>& Source)>
        Fill;
    // The application tables of levels, in the order of their indices.
    TGrfAppDatabaseRecs Databases;

    bool GetLevelExists(uint16_t Level) override { return GetPrimaryDatabaseIndex(Level) >= 0; }
    int GetPrimaryDatabaseIndex(uint16_t Level) override
    {
        for (int i = 0; i < Databases.size(); ++i)
            if (Databases[i].LevelNumber == Level)
                return i;
        return -1;
    }
    TGrfAppDatabaseRec GetDatabaseRec(int Index) override { return Databases.value(Index); }

    TidaFields ExportShpDbDefFields(int aShpKind, uint16_t aLevel, bool aExportByLevels) override
    {
        DefCalls << QStringLiteral("%1/%2/%3").arg(aShpKind).arg(aLevel).arg(aExportByLevels);
        return ExtraFields;
    }
    bool ExportShpDbAddData(int aShpKind, const std::shared_ptr<IGrfObject>& aGrfObject, bool aExportByLevels,
                            const std::shared_ptr<IidaDataSource>& aDataSource,
                            const std::shared_ptr<IDbFile>& aSourceDbFile, void* aRec) override
    {
        AddCalls.append({aShpKind, aGrfObject->GetIdt(), aExportByLevels, aSourceDbFile != nullptr});
        return Fill ? Fill(aGrfObject, *aDataSource, aRec, aSourceDbFile) : true;
    }
};

// The number of records in a ".shp" and a ".dbf", read by shapelib alone;
// -1 for a file it cannot open.
inline int ShpCount(const QString& Path)
{
    SHPHandle h = SHPOpen(QFile::encodeName(Path).constData(), "rb");
    if (!h)
        return -1;
    int n = 0, type = 0;
    SHPGetInfo(h, &n, &type, nullptr, nullptr);
    SHPClose(h);
    return n;
}
inline int DbfCount(const QString& Path)
{
    DBFHandle h = DBFOpen(QFile::encodeName(Path).constData(), "rb");
    if (!h)
        return -1;
    const int n = DBFGetRecordCount(h);
    DBFClose(h);
    return n;
}

// Objects of the program's classes, on level Level, numbered Number.
template <class T>
std::shared_ptr<T> Made(uint8_t Kind, uint16_t Level, int32_t Number, int64_t Gid = 0)
{
    auto o = NewMapObject<T>();
    o->SetIdt(TGrfIdt::Make(Kind, Level, 0, Number));
    o->SetGid(Gid);
    return o;
}
inline IGrfObjectPtr PointObj(uint16_t Level, int32_t Number, const TMapCoordF& P, int64_t Gid = 0)
{
    auto o = Made<TObjPoint>(1, Level, Number, Gid);
    o->SetOrigin(P);
    return o;
}
inline IGrfObjectPtr LineObj(uint16_t Level, int32_t Number, const TLines& Parts, int64_t Gid = 0)
{
    auto o = Made<TObjLine>(2, Level, Number, Gid);
    o->SetElements(Parts);
    return o;
}
inline IGrfObjectPtr AreaObj(uint16_t Level, int32_t Number, const TLines& Rings, int64_t Gid = 0)
{
    auto o = Made<tObjArea>(3, Level, Number, Gid);
    o->SetElements(Rings);
    return o;
}
inline IGrfObjectPtr TextObj(uint16_t Level, int32_t Number)
{
    auto o = Made<TObjText>(4, Level, Number);
    o->SetText(QStringLiteral("Nápis"));
    return o;
}
// A group of the two lines M(0,0)-M(10,0) and M(0,20)-M(10,30).
inline IGrfObjectPtr GroupObj(uint16_t Level, int32_t Number)
{
    auto o = Made<tObjGroup>(8, Level, Number);
    o->ObjectAdd(LineObj(Level, 0, {{M(0, 0), M(10, 0)}}));
    o->ObjectAdd(LineObj(Level, 0, {{M(0, 20), M(10, 30)}}));
    return o;
}
inline IGrfObjectPtr EllipseObj(uint16_t Level, int32_t Number)
{
    auto o = Made<tObjEllipse>(5, Level, Number);
    o->SetOrigin(M(50, 50));
    o->SetAxisA(10);
    o->SetAxisB(6);
    return o;
}
inline IGrfObjectPtr ArcObj(uint16_t Level, int32_t Number)
{
    auto o = Made<tObjArc>(9, Level, Number);
    o->SetOrigin(M(50, 50));
    o->SetAxisA(10);
    o->SetAxisB(10);
    o->SetStartAngle(0);
    o->SetEndAngle(1.5);
    return o;
}
inline IGrfObjectPtr DimensionObj(uint16_t Level, int32_t Number)
{
    auto o = Made<TObjDimension>(6, Level, Number);
    o->SetPointA(M(0, 0));
    o->SetPointB(M(0, 10));
    o->SetLeaderDistance(2);
    return o;
}
// A square ring of side S at M(dY, dX), clockwise in map terms.
inline TDynCoordFArray Square(double dY, double dX, double S)
{
    return {M(dY, dX), M(dY, dX + S), M(dY + S, dX + S), M(dY + S, dX)};
}

class ExportShpFixture : public ExportFixture
{
public:
    void SetUp() override
    {
        ExportFixture::SetUp();
        RegisterGrfObjectClasses();
        FOldDbf = TidaSession::RegisteredClass(stDBF);
        FOldBde = TidaSession::RegisteredClass(stBDE);
        TidaDBFSession::RegisterDriver();
        ShpApp = std::make_shared<TShpApp>();
        Layer->SetApp(ShpApp);
        Lines = std::make_shared<karbo::test::TProgressLines>();
        FProgress = std::make_unique<TProgressPresenterScope>(Lines);
    }
    void TearDown() override
    {
        FProgress.reset();
        ExportFixture::TearDown();
        TidaSession::Register(stDBF, FOldDbf);
        TidaSession::Register(stBDE, FOldBde);
        // The classes the other fixtures of the process expect.
        RegisterTestClasses();
        RegisterMapObjectClass<TCountedObj>(2);
    }

    // Writes the objects into the source table Tbl.
    void Source(const QList<IGrfObjectPtr>& Objects, const QString& Table = Tbl)
    {
        IGrfFilePtr file = OpenFile(Table);
        ASSERT_TRUE(file);
        for (const IGrfObjectPtr& o : Objects)
            ASSERT_TRUE(file->ObjectInsert(o, false)) << GrfIdtToStr(o->GetIdt()).toStdString();
        file->Close();
    }
    // A controller over Tbl writing to Name in the output folder.
    std::shared_ptr<TExportShpController> Controller(const QString& Name = QStringLiteral("roads.shp"),
                                                     bool ByLevels = false, bool Clear = false)
    {
        auto c = std::make_shared<TExportShpController>(Db, Tbl, QString());
        c->SetDestFileName(Out.file(Name));
        c->SetExportByLevels(ByLevels);
        c->SetClearDestFile(Clear);
        return c;
    }
    // The run's warnings, without their icons.
    QStringList Warnings() const
    {
        QStringList out;
        for (const QString& l : Lines->Lines)
            if (l.startsWith(QStringLiteral("<icon=491> ")))
                out << l.mid(11);
        return out;
    }
    QString OutFile(const QString& Name) const { return Out.file(Name); }
    // The files of the output folder, sorted.
    QStringList OutFiles() const { return QDir(Out.path()).entryList(QDir::Files, QDir::Name); }

    std::shared_ptr<TShpApp> ShpApp;
    std::shared_ptr<karbo::test::TProgressLines> Lines;
    karbo::test::TempDir Out;

private:
    TidaSession::TFactory FOldDbf;
    TidaSession::TFactory FOldBde;
    std::unique_ptr<TProgressPresenterScope> FProgress;
};

} // namespace exportshptest
