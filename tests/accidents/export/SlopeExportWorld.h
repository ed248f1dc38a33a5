/*
 * Gives slope export tests a store they can fill, run against and then inspect. SetUp registers
 * the object, definition and session classes before the application is installed and activated,
 * because both steps run against them. Tests then add sections, slope rows and a selection through
 * the helpers, and afterwards read the files in Out and the progress kept in Lines. The layer
 * double calls Open for each request, so helpers and exporter meet in the stored data and not in a
 * shared file pointer. TearDown undoes the setup, with the session factories last.
 */
#pragma once
// The section slope export over a real store: the accident application
// interface installed and active in a graphic-file layer double whose active
// and work file is "MAPA" of the stand-in world's database, the sections as
// line objects of level 2 with their records in "MAPA_Usek", the slope rows
// in "StnContourLine" of the same database, a real selection set, the dBase
// driver serving the dBase sessions, and a progress display that keeps the
// run's list. Messages are collected.
#include "accidents/data/DaradDbFile.h"
#include "accidents/data/RedNetDefs.h"
#include "accidents/data/RedNetRecords.h"
#include "accidents/export/ExportSlopeController.h"
#include "kernel/app/MapMainForm.h"
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/dbf/IdaDbfDriver.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"
#include "support/ProgressLines.h"
#include "support/TestSupport.h"
#include "tests/accidents/app/AccidentAppWorld.h"

#include <QDir>
#include <QFile>

namespace slopeexport_world {

using namespace accidentapp_world;

inline QString u(const char* Text) { return QString::fromUtf8(Text); }

class TSlopeLayer : public TLayer
{
public:
    // Null until Select is called, and SelectFile hands it out as it is, so a test without Select
    // runs with no selection set.
    ISelectFilePtr Selection;
    // A test clears this to make WorkFile return null while ActiveFile still opens the file.
    bool HasWorkFile = true;
    IGrfFilePtr OpenFile()
    {
        // The error is dropped here, so callers learn of a failure only from the returned pointer
        // and have to check it.
        TIdaError error;
        return TGrfFile::Open(Db, Table, QString(), true, error);
    }
    bool IsActiveFile() override { return true; }
    std::shared_ptr<IGrfFile> ActiveFile(bool) override { return OpenFile(); }
    std::shared_ptr<IGrfFile> WorkFile(bool) override { return HasWorkFile ? OpenFile() : nullptr; }
    std::shared_ptr<ISelectFile> SelectFile() override { return Selection; }
};

class SlopeWorld : public AccidentAppWorld
{
public:
    void SetUp() override
    {
        AccidentAppWorld::SetUp();
        RegisterGrfObjectClasses();
        RegisterDefinitionClasses();
        // Both factories are read before RegisterDriver runs; read later, they could already be
        // the replacement, and TearDown would restore the wrong ones.
        FOldDbf = TidaSession::RegisteredClass(stDBF);
        FOldBde = TidaSession::RegisteredClass(stBDE);
        TidaDBFSession::RegisterDriver();
        Layers->Grf = Layer;
        Map->SetLayers(Layers);
        RecordPieces();
        App = Install();
        App->Activate();
        Lines = std::make_shared<karbo::test::TProgressLines>();
        FProgress = std::make_unique<TProgressPresenterScope>(Lines);
        // The graphic file exists before anything asks for it.
        ASSERT_TRUE(Layer->OpenFile());
    }
    void TearDown() override
    {
        // The progress scope and the application go first, while the map and layers they were set
        // up with still exist.
        FProgress.reset();
        App.reset();
        const IidaManagerPtr ida = Map->GetIda();
        // A test may end without the export having opened its dBase session, so it is closed only
        // if it exists.
        if (ida && ida->SessionExists(TExportSlopeController::DbfSessionName))
            ida->SessionClose(TExportSlopeController::DbfSessionName);
        AccidentAppWorld::TearDown();
        // Restored after the sessions are closed, so the driver stays registered for as long as
        // they need it.
        TidaSession::Register(stDBF, FOldDbf);
        TidaSession::Register(stBDE, FOldBde);
    }

    // A section: its line object of level 2 (a straight line of Length
    // metres) and its record.
    void PutSection(int32_t Number, int32_t Red1, int32_t Red2, double Length, const char* Ulice = "")
    {
        auto line = NewMapObject<TObjLine>();
        line->SetIdt(TGrfIdt::Make(2, 2, 0, Number));
        line->SetElements({{TMapCoordF(1000, 1000 + Number * 100), TMapCoordF(1000 + Length, 1000 + Number * 100)}});
        Insert(line);
        TUsekRec r;
        // Taken from the inserted object and not built a second time, so record and line carry the
        // same identifier.
        r.Idt = line->GetIdt();
        r.Red1 = Red1;
        r.Red2 = Red2;
        // The record drops the fraction: a Length of 250.9 is stored as 250, while the line keeps
        // 250.9.
        r.Length = int32_t(Length);
        r.Ulice = u(Ulice);
        r.Zacatek = u("Začátek ") + QString::number(Number);
        r.Konec = u("Konec ") + QString::number(Number);
        // The two directions differ on purpose: section 3 gets 103 and 203, so swapped directions
        // or mixed-up sections show in the output.
        r.Tam[iOsobni] = 100 + Number;
        r.Zpet[iOsobni] = 200 + Number;
        WriteSection(r);
    }
    void WriteSection(const TUsekRec& R)
    {
        TIdaError error;
        const IDbFilePtr f = SectionTable(true, error);
        // A failed ASSERT leaves only this function; PutSection and the test that called it run
        // on.
        ASSERT_TRUE(f) << IdaErrorToStr(error).toStdString();
        TidaRecordBuffer rec(f->GetDataSource());
        ASSERT_TRUE(WriteRow(tUsekDef::UsekFieldDef(), R, rec.Data()));
        ASSERT_TRUE(f->Write(rec.Data())) << f->GetLastErrorStr().toStdString();
        f->Close();
    }
    static IDbFilePtr SectionTable(bool Create, TIdaError& Error)
    {
        return TDaradDbFile::Open(Db, Grf, Grf + cUsekSuffix, QString(), tUsekDef::UsekFieldDef(),
                                  tUsekDef::UsekIndexDef(), tUsekDef::UsekWizardDef(), cUsekVersion, cUsekRecordSize,
                                  Create, Error);
    }
    void Insert(const IGrfObjectPtr& Obj)
    {
        const IGrfFilePtr f = Layer->OpenFile();
        ASSERT_TRUE(f && f->ObjectInsert(Obj, false));
        f->Close();
    }
    // The slope table of the work database, created when missing.
    IStnContourLineFilePtr SlopeTable()
    {
        TIdaError e;
        IStnContourLineFilePtr f = TStnContourLineFile::Open(Map->GetIda()->GetDefaultSession(), Db, e,
                                                             {ooCanCreate}, QString(), 7, StnContourLineTableName);
        // EXPECT is used because ASSERT cannot stand in a function that returns a value. The
        // pointer may therefore come back null, and PutSlope tests it before use.
        EXPECT_TRUE(f) << IdaErrorToStr(e).toStdString();
        return f;
    }
    void PutSlope(int32_t Red1, int32_t Red2, uint16_t Min, uint16_t Max, float Slope, double Length3D)
    {
        tStnContourLineRec r;
        r.StreetLap = TStreetLap{Red1, Red2};
        r.MinAltitude = Min;
        r.MaxAltitude = Max;
        // The gradients and Slope15 are the same in every row; rows differ only in what the caller
        // passes.
        r.MaxGradient = 4;
        r.MaxDownGradien = 2;
        r.Slope = Slope;
        r.Slope15 = 6;
        r.Length3D = Length3D;
        const IStnContourLineFilePtr f = SlopeTable();
        ASSERT_TRUE(f && f->AddRec(r));
    }
    // A selection over the file holding the identifiers.
    void Select(const QList<TGrfIdt>& Idts)
    {
        // Each call builds a new set, so a second Select replaces the first. An empty list still
        // installs a set, unlike never calling Select.
        const std::shared_ptr<TSelectFile> set = TSelectFile::Create();
        set->Assign(Map->GetIda()->GetDefaultSession(), Db, Grf, QString(), true);
        for (const TGrfIdt& i : Idts)
            set->Insert(i, 0);
        Layer->Selection = set;
    }
    QString OutFile(const QString& Name) const { return Out.file(Name); }
    static QByteArray FileBytes(const QString& Path)
    {
        QFile f(Path);
        // A missing file and an empty one both give an empty array; OutFiles tells them apart.
        // Without text mode the line ends come back as written.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Sorted by name, so a test can compare the result with a fixed list.
    QStringList OutFiles() const { return QDir(Out.path()).entryList(QDir::Files, QDir::Name); }
    QStringList Errors() const
    {
        QStringList errors;
        for (const QString& l : Lines->Lines)
            if (l.startsWith(u("<icon=157> ")))
                errors << l.mid(11);
        return errors;
    }

    std::shared_ptr<TSlopeLayer> Layer = std::make_shared<TSlopeLayer>();
    std::shared_ptr<TKarbolinexGrfAppInterface> App;
    std::shared_ptr<karbo::test::TProgressLines> Lines;
    karbo::test::TempDir Out;

private:
    std::unique_ptr<TProgressPresenterScope> FProgress;
    TidaSession::TFactory FOldDbf;
    TidaSession::TFactory FOldBde;
};

} // namespace slopeexport_world
