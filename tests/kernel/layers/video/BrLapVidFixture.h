#pragma once
// The browser of sections with video over real store files: the managers
// "Praha1" (active) and "Praha2" with their track files, street and road
// networks as doubles that know their sections' lines, a rights manager
// granting what the test says, scripted messages and a progress display
// that keeps its lines and may break one run off.
#include "VidIdentSupport.h"
#include "VidLayerFixture.h"

#include "kernel/forms/cfg/Progress.h"
#include "kernel/layers/video/BrLapVid.h"
#include "kernel/layers/video/BrLapVidMissing.h"
#include "kernel/layers/video/BrLapVidOps.h"
#include "kernel/objects/ObjLine.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/StoreFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace brlapvid_fixture {

using namespace vidlayer_fixture;

// File written with Bytes; false when it cannot be.
inline bool WriteFile(const QString& File, const QByteArray& Bytes)
{
    QFile f(File);
    return f.open(QIODevice::WriteOnly) && f.write(Bytes) == Bytes.size();
}

// A straight line of Length metres along the Y axis at X.
inline IGrfObjectPtr NetworkLine(double X, double Length)
{
    auto line = NewMapObject<TObjLine>();
    line->SetElements({{TMapCoordF(0, X), TMapCoordF(Length, X)}});
    return line;
}

class TLapStn : public TVidStn
{
public:
    bool StreetLapObj(const TStreetLap& Lap, std::shared_ptr<IGrfObject>& Obj) override
    {
        Obj = Lines.value(qMakePair(Lap.Crossing1, Lap.Crossing2));
        return bool(Obj);
    }
    QHash<QPair<int32_t, int32_t>, IGrfObjectPtr> Lines;
};

class TLapRdn : public TVidRdn
{
public:
    std::shared_ptr<IGrfObject> RoadlapObj(const TRoadLap& Lap) override
    {
        return Lines.value(qMakePair(Lap.Junction1, Lap.Junction2));
    }
    bool RoadLapExists(const TRoadLap& Lap) override { return Laps.contains(qMakePair(Lap.Junction1, Lap.Junction2)); }
    QHash<QPair<int32_t, int32_t>, IGrfObjectPtr> Lines;
};

// Keeps the lines of every run; breaks the run of caption BreakCaption off
// after BreakAfter steps.
class TLapProgress : public TProgressPresenter
{
public:
    class TDialog : public IProgressDialog
    {
    public:
        explicit TDialog(TLapProgress& Owner) : FOwner(Owner) {}
        void ProgressInit(TProgressMode, int, const QString& Caption, const QString&) override
        {
            FOwner.Captions << Caption;
            FBreaking = Caption == FOwner.BreakCaption;
            FSteps = 0;
        }
        void ProgressDone() override {}
        void ProgressMessage(const QString& LogText) override { FOwner.Lines << LogText; }
        bool ProgressMessagesExists() const override { return !FOwner.Lines.isEmpty(); }
        void ProgressMessagesClear() override {}
        void ProgressIncrement(int) override
        {
            if (FBreaking && ++FSteps == FOwner.BreakAfter)
                ::ProgressInterrupt();
        }
        void ProgressSetTo(int) override {}
        void ProgressUpdate() override {}

    private:
        TLapProgress& FOwner;
        bool FBreaking = false;
        int FSteps = 0;
    };
    std::unique_ptr<IProgressDialog> CreateDialog() override { return std::make_unique<TDialog>(*this); }
    QStringList Lines;
    QStringList Captions;
    QString BreakCaption;
    int BreakAfter = 0;
};

inline const QString Manager2 = QStringLiteral("Praha2");

class BrLapVidWorld : public VidLayerWorld
{
protected:
    void SetUp() override
    {
        VidLayerWorld::SetUp();
        if (HasFatalFailure())
            return;
        Layers->SetLayer(ltStn, Stn);
        Layers->SetLayer(ltRdn, Rdn);
        Admin->UserRights = Rights;
        Activate(Manager);
        SavedEdit = TfrmBrLapVid::EditRecord;
        SavedShow = TfrmBrLapVid::ShowRecord;
        SavedExport = TfrmBrLapVid::ExportCalibration;
        SavedMissing = TfrmBrLapVid::SelectMissing;
        TfrmBrLapVid::EditRecord = [this](tVidFileRec& Rec, TModifyMode Mode, const QString& Database,
                                          const QString& Table) {
            ++EditCalls;
            LastMode = Mode;
            DialogManager = Database + u'/' + Table;
            DialogIn = Rec;
            if (!Edit)
                return false;
            Edit(Rec);
            return true;
        };
        TfrmBrLapVid::ShowRecord = [this](const tVidFileRec& Rec, const QString& Database, const QString& Table) {
            Shown << Rec;
            DialogManager = Database + u'/' + Table;
        };
        TfrmBrLapVid::ExportCalibration = [this](const TidaFilter& F, const QString& Database, const QString& Table) {
            Exported << F;
            DialogManager = Database + u'/' + Table;
        };
        MakeTables(Manager);
    }
    void TearDown() override
    {
        TfrmBrLapVid::EditRecord = SavedEdit;
        TfrmBrLapVid::ShowRecord = SavedShow;
        TfrmBrLapVid::ExportCalibration = SavedExport;
        TfrmBrLapVid::SelectMissing = SavedMissing;
        VidLayerWorld::TearDown();
    }

    // The manager's empty section table and track file.
    void MakeTables(const QString& Name)
    {
        TIdaError e;
        const IVidFilePtr table = TVidFile::Open(Session(), VidDb, Name, QStringLiteral("Videa"), e, true);
        ASSERT_TRUE(table) << IdaErrorToStr(e).toStdString();
        table->Close();
        const IVidObjFilePtr track = TVidObjFile::Open(VidDb, Name + VidTrackSuffix, true, e);
        ASSERT_TRUE(track) << IdaErrorToStr(e).toStdString();
        track->Close();
    }

    // The store refuses every Event ("INSERT", "DELETE") on Table, as a full
    // or broken store would (a trigger on the store file).
    void Refuse(const QString& Table, const char* Event)
    {
        karbo::test::StoreFileExec(VidFolder(), QStringLiteral("CREATE TRIGGER \"Refuse%1\" BEFORE %1 ON \"%2\" "
                                                               "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                                    .arg(QString::fromLatin1(Event), Table));
    }

    // A street section the network knows with a line of Length metres.
    void StreetLap(int32_t C1, int32_t C2, double Length = 100)
    {
        Stn->Laps.insert(qMakePair(C1, C2), 7);
        Stn->Lines.insert(qMakePair(C1, C2), NetworkLine(C1, Length));
    }
    void RoadLap(int32_t J1, int32_t J2, double Length = 100)
    {
        Rdn->Laps.insert(qMakePair(J1, J2), QStringLiteral("1"));
        Rdn->Lines.insert(qMakePair(J1, J2), NetworkLine(J1, Length));
    }

    // A new record as the section dialog hands it over.
    static tVidFileRec NewStreet(int32_t C1, int32_t C2, tVideoDirect Dir, double Date = 45000, uint8_t Lane = 1)
    {
        tVidFileRec r = Street(C1, C2, Dir, Lane, Date, 0);
        r.Idt = TGrfIdt::Make(2, 0, 0, 0);
        return r;
    }
    static tVidFileRec NewRoad(int32_t J1, int32_t J2, tVideoDirect Dir, double Date = 45000, uint8_t Lane = 1)
    {
        tVidFileRec r = Road(J1, J2, Dir, Lane, Date, 0);
        r.Idt = TGrfIdt::Make(2, 0, 0, 0);
        return r;
    }

    // The track objects of a manager's file by number.
    QMap<int32_t, IGrfObjectPtr> Tracks(const QString& Name = Manager)
    {
        QMap<int32_t, IGrfObjectPtr> out;
        TIdaError e;
        const IVidObjFilePtr track = TVidObjFile::Open(VidDb, Name + VidTrackSuffix, false, e);
        EXPECT_TRUE(track);
        if (!track)
            return out;
        for (int32_t n = 1; n <= 20; ++n)
            if (const IGrfObjectPtr obj = track->ObjectReadGrf(TGrfIdt::Make(2, 1, 0, n)))
                out.insert(n, obj);
        track->Close();
        return out;
    }
    static QString Dirs(const IGrfObjectPtr& Obj) { return Obj ? Obj->GetAppData(VideoDirectAppData) : QString(); }

    tVidFileRecs Records(const QString& Name = Manager, bool WithBlobs = false)
    {
        tVidFileRecs out;
        TIdaError e;
        const IVidFilePtr table = TVidFile::Open(Session(), VidDb, Name, QString(), e, false);
        EXPECT_TRUE(table);
        if (!table)
            return out;
        for (bool more = table->First(); more; more = table->Next()) {
            tVidFileRec r;
            if (table->RecordRead(r, WithBlobs))
                out << r;
        }
        table->Close();
        return out;
    }

    // Adds through the operations, failing the test when refused.
    tVidFileRec Added(tVidFileRec Rec, const QString& Name = Manager)
    {
        TScriptedMessages quiet;
        EXPECT_TRUE(TVidLapOps(VidDb, Name).Add(Rec)) << quiet.Texts.join(u'|').toStdString();
        return Rec;
    }

    std::shared_ptr<TLapStn> Stn = std::make_shared<TLapStn>();
    std::shared_ptr<TLapRdn> Rdn = std::make_shared<TLapRdn>();
    std::shared_ptr<vidident_support::TGrantedRights> Rights =
        std::make_shared<vidident_support::TGrantedRights>();
    std::function<void(tVidFileRec&)> Edit;
    int EditCalls = 0;
    TModifyMode LastMode = dmNEW;
    // "database/table" the last dialog was given.
    QString DialogManager;
    tVidFileRec DialogIn;
    QList<tVidFileRec> Shown;
    QList<TidaFilter> Exported;
    karbo::test::TempDir Files;

private:
    decltype(TfrmBrLapVid::EditRecord) SavedEdit;
    decltype(TfrmBrLapVid::ShowRecord) SavedShow;
    decltype(TfrmBrLapVid::ExportCalibration) SavedExport;
    decltype(TfrmBrLapVid::SelectMissing) SavedMissing;
};

} // namespace brlapvid_fixture
