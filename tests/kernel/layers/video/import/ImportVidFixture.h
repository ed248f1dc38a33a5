/*
 * Builds a small video world for the batch import and reads back what a run left in it. SetUp
 * fills two network doubles with two street sections and one road section, gives them to the
 * layers and creates the manager's files. A test then writes files with Touch, starts the importer
 * with Run, and checks the database through Records and Tracks. These open the store files anew on
 * each call, so they show what was really written and not what the importer holds in memory.
 */
#pragma once
// The batch import over real store files: the video database of
// VideoFixture.h with the manager "Praha1" and its track file, the session
// "local" for the calibration tables beside the videos, network doubles
// whose sections have a straight line each, and a temporary folder of
// generated (empty) video files.
#include "kernel/layers/video/VideoFixture.h"

#include "kernel/base/DateTime.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/layers/video/ImportVidCore.h"
#include "kernel/layers/video/ObjVideo.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjLine.h"
#include "support/EngineSession.h"
#include "support/HtmlPages.h"
#include "support/ProgressLines.h"
#include "support/ScriptedMessages.h"

#include <QDir>
#include <QFile>

namespace importvid_fixture {

// A straight line of Length metres for a section.
inline IGrfObjectPtr SectionLine(int32_t Number, double Length)
{
    auto line = NewMapObject<TObjLine>();
    line->SetIdt(TGrfIdt::Make(2, 7, 3, Number));
    // Y stays at 2000 and X grows by Length, so the line measures exactly Length: 1000 to 1012
    // gives the 12 m expected later as LapLength.
    line->SetElements({{TMapCoordF(1000, 2000), TMapCoordF(1000 + Length, 2000)}});
    return line;
}

class TImportStn : public TVidStn
{
public:
    // The pair is looked up in the order given, so 200-100 does not find a line stored as 100-200.
    // On a miss Obj is cleared and the result is false.
    bool StreetLapObj(const TStreetLap& Lap, IGrfObjectPtr& Obj) override
    {
        const auto found = Lines.constFind(qMakePair(Lap.Crossing1, Lap.Crossing2));
        Obj = found == Lines.constEnd() ? nullptr : *found;
        return bool(Obj);
    }
    // Answers for any lap, even one without a line, so true here does not mean that the section
    // exists.
    bool StreetLapName(const TStreetLap& Lap, bool, QString& Name) override
    {
        Name = QStringLiteral("úsek %1").arg(Lap.ToString());
        return true;
    }
    QString StreetName(int32_t Number, const QString& Default) override
    {
        return Number > 0 ? QStringLiteral("ulice %1").arg(Number) : Default;
    }
    QHash<QPair<int32_t, int32_t>, IGrfObjectPtr> Lines;
};

class TImportRdn : public TVidRdn
{
public:
    // An unknown pair gives a null pointer, the default value of the hash.
    IGrfObjectPtr RoadlapObj(const TRoadLap& Lap) override { return Lines.value(qMakePair(Lap.Junction1, Lap.Junction2)); }
    QString RoadlapName(const TRoadLap& Lap, bool) override
    {
        return QStringLiteral("silnice %1-%2").arg(Lap.Junction1).arg(Lap.Junction2);
    }
    QHash<QPair<int32_t, int32_t>, IGrfObjectPtr> Lines;
};

class TCfgDouble : public ICfgMgr
{
public:
    // Hands out the same storage on each call, so what one caller writes the next one reads.
    IMapCfgStoragePtr GetDyn() override { return Dyn; }
    IMapCfgStoragePtr Dyn = TMapCfgStorage::Create();
};

// The date of the generated names.
inline double ImportVideoDay() { return EncodeDate(2019, 5, 17); }

// A video file's name: prefix, the two nodes, year and month, then Rest
// (the day and the lane of a 27-character name).
inline QString VideoName(const QString& Prefix, int32_t Node1, int32_t Node2, const QString& Rest = QStringLiteral("171"),
                         const QString& Ext = QStringLiteral(".mpg"))
{
    // Nodes are padded with zeros to 8 digits. With a two-letter prefix the name has 2 + 16 + 6 +
    // 3 = 27 characters: nodes 100 and 200 give ab0000010000000200201905171, which is May 2019,
    // day 17, lane 1. The day has to agree with ImportVideoDay.
    return Prefix + QStringLiteral("%1%2").arg(Node1, 8, 10, QLatin1Char('0')).arg(Node2, 8, 10, QLatin1Char('0')) +
           QStringLiteral("201905") + Rest + Ext;
}

class ImportVidWorld : public VideoStore
{
protected:
    void SetUp() override
    {
        VideoStore::SetUp();
        // A fatal failure in the base leaves only the base's SetUp, so it must be asked for here
        // before Ida, Map and Layers are used.
        if (HasFatalFailure())
            return;
        RegisterGrfObjectClasses();
        RegisterObjVideoClasses();
        RegisterDefinitionClasses();
        ASSERT_TRUE(AddEngineSession(*Ida, QStringLiteral("local")));
        Map->SetCfg(Cfg);
        Stn = std::make_shared<TImportStn>();
        Rdn = std::make_shared<TImportRdn>();
        Layers->SetLayer(ltStn, Stn);
        Layers->SetLayer(ltRdn, Rdn);
        // Street sections 100-200 (12 m) and 300-400 (20 m); the road
        // section 500-600 (30 m).
        AddStreet(100, 200, 12, 11);
        AddStreet(300, 400, 20, 12);
        // The text of the lap comes back as the record's RoadNumber; the line must be stored under
        // the same pair.
        Rdn->Laps.insert(qMakePair(500, 600), QStringLiteral("I/4"));
        Rdn->Lines.insert(qMakePair(500, 600), SectionLine(21, 30));
        MakeManager();
    }
    // Both hashes need the same key: Laps gives the street number 7, Lines the geometry. The order
    // of C1 and C2 is the section's own direction, so a video named 200 then 100 runs against it.
    void AddStreet(int32_t C1, int32_t C2, double Length, int32_t Number)
    {
        Stn->Laps.insert(qMakePair(C1, C2), 7);
        Stn->Lines.insert(qMakePair(C1, C2), SectionLine(Number, Length));
    }
    // Both files are closed again, so the importer and the readers open them for themselves. A
    // fatal failure here leaves only this function, but gtest then skips the test body.
    void MakeManager()
    {
        const IVidFilePtr vid = OpenVid(true);
        ASSERT_TRUE(vid);
        vid->Close();
        TIdaError e;
        const IVidObjFilePtr track = TVidObjFile::Open(VidDb, TrackName(), true, e);
        ASSERT_TRUE(track) << IdaErrorToStr(e).toStdString();
        track->Close();
    }
    static QString TrackName() { return Manager + QStringLiteral("_OBJ"); }
    IVidObjFilePtr Track()
    {
        TIdaError e;
        return TVidObjFile::Open(VidDb, TrackName(), false, e);
    }
    // The track objects by identifier number.
    QList<IGrfObjectPtr> Tracks()
    {
        // A track file that cannot be opened gives an empty list, the same as one without objects.
        QList<IGrfObjectPtr> out;
        const IVidObjFilePtr track = Track();
        if (track)
            track->ReadObjects(pmNone, QString(), [&](const IGrfObjectPtr& Obj) { out << Obj; });
        return out;
    }
    // Works in two passes: the first collects the identifiers, the second fetches each record by
    // its identifier, with its blobs if WithBlobs is set. The order of the first pass is kept.
    tVidFileRecs Records(bool WithBlobs = false)
    {
        tVidFileRecs out;
        const IVidFilePtr vid = OpenVid(false);
        if (!vid)
            return out;
        auto* file = dynamic_cast<TVidFile*>(vid.get());
        QList<uint32_t> ids;
        vid->ReadRecords(pmNone, QString(), QString(), false, rdForward, [&](void* R) {
            tVidFileRec r;
            file->RecordToRec(R, r);
            ids << r.ID;
        });
        for (uint32_t id : ids) {
            tVidFileRec r;
            if (vid->RecordFind(id, r, WithBlobs))
                out << r;
        }
        return out;
    }
    // Creates Sub if needed, but no folder that is part of Name. A file that already exists is
    // emptied first. The returned path is not resolved through links.
    QString Touch(const QString& Name, const QByteArray& Data = QByteArray(), const QString& Sub = QString())
    {
        const QString folder = Sub.isEmpty() ? Videos.path() : QDir(Videos.path()).filePath(Sub);
        QDir().mkpath(folder);
        QFile f(QDir(folder).filePath(Name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Data);
        return f.fileName();
    }
    // Sub and Unc keep their defaults here, so a test that depends on another value sets it
    // itself.
    TImportVidSettings Settings(bool Clear = false) const
    {
        TImportVidSettings s;
        s.Path = Videos.path();
        s.Ext = QStringLiteral("mpg; avi");
        s.Cal = true;
        s.Clear = Clear;
        s.Storage = svRefer;
        return s;
    }
    // One run; the messages it shows answered by Script.
    std::unique_ptr<TVidImporter> Run(const TImportVidSettings& S, TImportVidMode Mode = imImport,
                                      TLayerType Network = ltStn)
    {
        // The importer is returned after its run, so that its counters, error lists and report can
        // still be asked. A failed run is a non-fatal failure and the pointer is valid even then.
        auto run = std::make_unique<TVidImporter>(VidDb, Manager, S, Network);
        EXPECT_TRUE(run->Run(Mode));
        return run;
    }

    std::shared_ptr<TImportStn> Stn;
    std::shared_ptr<TImportRdn> Rdn;
    std::shared_ptr<TCfgDouble> Cfg = std::make_shared<TCfgDouble>();
    // gtest makes a new fixture object for each test, so each one starts with its own empty
    // folder.
    karbo::test::TempDir Videos;
};

} // namespace importvid_fixture
using namespace importvid_fixture;
