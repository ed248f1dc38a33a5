#pragma once
// The road-network layer logged in over the small network of RoadNetWriter.h
// with what the record operations need around it: the junctions 2 and 3
// named by the roads that cross there, a road "77" whose only lap has no
// graphic object, class-name stand-ins for the browsers and dialogs, and a
// location service that keeps what it was asked to show.
#include "RdnLayerFixture.h"

#include "kernel/base/services/LocalizationMgr.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/grffiles/GrfFile.h"
#include "support/DrawingDoubles.h"
#include "support/ImageWindowCanvas.h"
#include "support/LogCapture.h"
#include "support/ShownMessages.h"
#include "support/StoreFile.h"

#include <functional>

namespace rdnlayertest {

// The location service: what it was asked to show, and how many text hits
// a table may give.
class TShownOnMap : public ILocalizationMgr
{
public:
    void Localize(const std::shared_ptr<IGrfObject>& GrfObj) override { Objects << GrfObj; }
    void Localize(const QString&, const std::shared_ptr<IGrfObject>& GrfObj) override { Objects << GrfObj; }
    int32_t GetFindTextMax() override { return Most; }
    QList<std::shared_ptr<IGrfObject>> Objects;
    int32_t Most = 20;
};

// A class creator standing in for a browser or dialog: it keeps the
// parameters of each run and answers with Answer (which may change them).
class TClassDouble
{
public:
    explicit TClassDouble(const QString& Class, std::function<bool(QVariantMap&)> Answer = {})
        : FClass(Class), FAnswer(std::move(Answer))
    {
        RegisterClassCreator(Class, [this](QVariantMap& Params) {
            Runs << Params;
            return FAnswer ? FAnswer(Params) : true;
        });
    }
    ~TClassDouble() { RegisterClassCreator(FClass, nullptr); }
    TClassDouble(const TClassDouble&) = delete;
    TClassDouble& operator=(const TClassDouble&) = delete;
    QList<QVariantMap> Runs;

private:
    QString FClass;
    std::function<bool(QVariantMap&)> FAnswer;
};

// The road whose lap has a record but no graphic object.
inline const QString LonelyRoad = QStringLiteral("77");
inline const TRoadLap LonelyLap{5, 6};

class RdnOps : public RdnLayerTest
{
protected:
    void SetUp() override
    {
        RdnLayerTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(WriteNetwork());
        ASSERT_TRUE(AddRecords());
        Rdn = LogIn();
        ASSERT_TRUE(Rdn);
        Map->SetLocalization(Shown);
        Map->SetPaint(Paint);
    }
    void TearDown() override
    {
        if (Map) {
            Map->SetLocalization(nullptr);
            Map->SetPaint(nullptr);
        }
        Rdn.reset();
        RdnLayerTest::TearDown();
    }

    bool AddRecords()
    {
        TIdaError error;
        const IRoadLapFilePtr laps = TRoadLapFile::Open(Db, RoadLapTableName, error);
        const IJunctionFilePtr junctions = TJunctionFile::Open(Db, JunctionTableName, error);
        const IRoadFilePtr roads = TRoadFile::Open(Db, RoadTableName, error);
        if (!laps || !junctions || !roads)
            return false;
        TRoadLapRec lonely;
        lonely.Idt = TGrfIdt::Make(2, 1, 0, 99);
        lonely.RoadLap = LonelyLap;
        lonely.RoadNumber = LonelyRoad;
        TRoadRec road;
        road.RoadNumber = LonelyRoad;
        bool ok = laps->AddRoadLap(lonely, false) && roads->AddRoad(road, false);
        for (const auto& [number, main, second] :
             {std::tuple{2, "D11", "125"}, std::tuple{3, "D11", ""}, std::tuple{4, "125", "D11"}}) {
            TJunctionRec rec;
            ok = ok && junctions->ReadJunction(number, rec);
            rec.MainRoadNumber = QString::fromUtf8(main);
            rec.SecondRoadNumber = QString::fromUtf8(second);
            ok = ok && junctions->WriteJunction(rec, false);
        }
        laps->Close();
        junctions->Close();
        roads->Close();
        return ok;
    }

    // Configuration keys written and loaded.
    void Configure(const std::function<void(IMapCfgStorage&)>& Write)
    {
        Write(*Store);
        Cfg()->LoadConfiguration(Store, Section);
    }

    // Changes one stored object of "RoadNet_Obj".
    bool ChangeObject(const TGrfIdt& Idt, const std::function<void(IGrfObject&)>& Change)
    {
        TIdaError error;
        const IGrfFilePtr file = TGrfFile::Open(Db, rdntest::ObjTable, QString(), false, error);
        const IGrfObjectPtr obj = file ? file->ObjectReadGrf(Idt) : nullptr;
        if (!obj)
            return false;
        Change(*obj);
        const bool ok = file->ObjectReplace(obj, false);
        file->Close();
        return ok;
    }
    IGrfObjectPtr StoredObject(const TGrfIdt& Idt)
    {
        TIdaError error;
        const IGrfFilePtr file = TGrfFile::Open(Db, rdntest::ObjTable, QString(), false, error);
        const IGrfObjectPtr obj = file ? file->ObjectReadGrf(Idt) : nullptr;
        if (file)
            file->Close();
        return obj;
    }
    // A trigger of the store that refuses every change of Table.
    void RefuseWrites(const QString& Table)
    {
        for (const char* event : {"UPDATE", "INSERT", "DELETE"})
            karbo::test::StoreFileExec(World.DatabaseDir(Db),
                                       QStringLiteral("CREATE TRIGGER \"refuse_%1_%2\" BEFORE %2 ON \"%1\" BEGIN "
                                                      "SELECT RAISE(ABORT, 'refused'); END")
                                           .arg(Table, QLatin1String(event)));
    }

    // What the network's records are, for comparing before and after.
    QStringList Snapshot()
    {
        QStringList lines;
        TRoadLapsInfo laps;
        for (const QString& road : {QStringLiteral("D11"), QStringLiteral("D11X"), QStringLiteral("125")}) {
            TRoadRec rec;
            lines << road + u(": ") + (Rdn->RoadRec(road, rec) ? rec.Comment : u("-"));
            Rdn->RoadLaps(road, laps);
            for (const TRoadLapInfo& l : laps)
                lines << RoadLapToStr(l.RoadLap) + u(" ") + l.RoadNumber;
        }
        for (size_t i = 0; i < rdntest::Laps.size(); ++i)
            if (const IGrfObjectPtr obj = StoredObject(rdntest::LapIdt(i)))
                lines << obj->GetAppData(u("RoadNumber")) + u("|") + obj->GetLabelText(0) + u("|") +
                             obj->GetAppData(u("RoadClass"));
        for (const int32_t j : {1, 2}) {
            TJunctionRec rec;
            Rdn->JunctionRec(j, rec);
            lines << QString::number(int(rec.JunctionCharacter)) + rec.Comment;
            if (const IGrfObjectPtr obj = StoredObject(rdntest::JunctionIdt(j)))
                lines << obj->GetAppData(u("JunctionCharacter"));
        }
        return lines;
    }

    std::shared_ptr<TLayerRdn> Rdn;
    std::shared_ptr<TShownOnMap> Shown = std::make_shared<TShownOnMap>();
    std::shared_ptr<karbo::test::TReportingPaint> Paint = std::make_shared<karbo::test::TReportingPaint>();
};

} // namespace rdnlayertest
