#pragma once
// The world of the street and crossing browsers and dialogs: the section
// world (StreetLapWorld.h) with the network's street table "StreetNet_Str"
// and crossing table "StreetNet_Cro" filled beside its 5 000 sections, a
// street-network layer double that answers from those real tables (street
// names, sections of a street, arms of a crossing, records), hands out the
// map objects the test gives it and records the record dialogs it is asked
// for, and a location service that records what it was asked to show.
//
// Street s (1 … 100) is named "Ulice s" with s in three digits, so that the
// names sort as the numbers (3 is "Třetí"). Crossing i
// (1 … 5 001) is named "Křižovatka i"; its main street is the street of
// section i (street 101 for the last), its second street the street of
// section i - 1 where that is another (so crossing 51 joins streets 2 and
// 1), district 1 + i % 4, cadastre 10 + i % 3.
#include "StreetLapWorld.h"
#include "kernel/base/services/LocalizationMgr.h"
#include "kernel/controls/StartupChecks.h"
#include "kernel/layers/streets/CrossingFile.h"
#include "kernel/layers/streets/StreetFile.h"
#include "kernel/objects/MapObject.h"
#include "kernel/objects/ObjPoint.h"

#include <QDialog>

#include <QHash>
#include <QMap>

namespace streetnet_world {

constexpr int StreetCount = 100;
constexpr int CrossingCount = LapCount + 1;

inline int MainStreetOf(int Crossing) { return Crossing <= LapCount ? StreetOf(Crossing) : StreetOf(LapCount) + 1; }
inline int SecondStreetOf(int Crossing)
{
    return Crossing > 1 && StreetOf(Crossing - 1) != MainStreetOf(Crossing) ? StreetOf(Crossing - 1) : 0;
}
inline int CrossingDistrictOf(int Crossing) { return 1 + Crossing % 4; }
inline int CrossingCadasterOf(int Crossing) { return 10 + Crossing % 3; }

// The street-network layer over the world's real tables.
class TNetStn : public TLapStn
{
public:
    std::shared_ptr<IStreetFile> StreetFile(bool) override { return Streets; }
    std::shared_ptr<ICrossingFile> CrossingFile(bool) override { return Crossings; }
    QString StreetName(int32_t Number, const QString& Default) override
    {
        TStreetRec rec;
        return Streets && Streets->ReadStreet(Number, rec) ? rec.Name : Default;
    }
    void StreetLaps(int32_t StreetNumber, TStreetLapsInfo& Laps) override { this->Laps->Streetlaps(StreetNumber, Laps); }
    void CrossingShoulder(int32_t Crossing, TStreetLapsInfo& Laps) override
    {
        ShoulderAsked << Crossing;
        this->Laps->CrossingShoulder(Crossing, Laps);
    }
    // Its own name, the names of its streets joined by " - ", or the name,
    // ": " and the streets.
    bool CrossingName(int32_t Crossing, TCrossingNameCompound Compound, QString& Name) override
    {
        TCrossingRec rec;
        Name.clear();
        if (!Crossings || !Crossings->ReadCrossing(Crossing, rec))
            return false;
        QString streets = StreetName(rec.MainStreetNumber, QString());
        if (rec.SecondStreetNumber != 0)
            streets += QStringLiteral(" - ") + StreetName(rec.SecondStreetNumber, QString());
        Name = Compound == cncName ? rec.Name : Compound == cncStreets ? streets : rec.Name + QStringLiteral(": ") + streets;
        return true;
    }
    bool CrossingObj(int32_t Crossing, std::shared_ptr<IGrfObject>& Obj) override
    {
        Obj = CrossingObjects.value(Crossing);
        return bool(Obj);
    }
    bool StreetLapObj(const TStreetLap& Lap, std::shared_ptr<IGrfObject>& Obj) override
    {
        Obj = LapObjects.value(Lap.Crossing1);
        return bool(Obj) && Lap.Crossing2 == Lap.Crossing1 + 1;
    }
    bool StreetLapRec(const TStreetLap& Lap, TStreetLapRec& Rec) override { return Laps->ReadStreetlap(Lap, Rec); }
    bool CrossingRec(int32_t Crossing, TCrossingRec& Rec) override
    {
        return Crossings && Crossings->ReadCrossing(Crossing, Rec);
    }
    bool EditStreet(int32_t Number, bool Edit) override
    {
        StreetsEdited << std::make_pair(Number, Edit);
        return true;
    }
    bool EditCrossing(int32_t Crossing, bool Edit) override
    {
        CrossingsEdited << std::make_pair(Crossing, Edit);
        return true;
    }
    bool SelectStreetLap(TStreetLap& Lap) override
    {
        if (PickLap == TStreetLap{})
            return false;
        Lap = PickLap;
        return true;
    }


    IStreetFilePtr Streets;
    ICrossingFilePtr Crossings;
    // Map objects by crossing and by the first crossing of a section.
    QHash<int32_t, std::shared_ptr<IGrfObject>> CrossingObjects;
    QHash<int32_t, std::shared_ptr<IGrfObject>> LapObjects;
    TStreetLap PickLap;
    QList<int32_t> ShoulderAsked;
    QList<std::pair<int32_t, bool>> StreetsEdited;
    QList<std::pair<int32_t, bool>> CrossingsEdited;
};

// Records the objects it is asked to show; OnLocalize runs at each.
class TShownOnMap : public ILocalizationMgr
{
public:
    void Localize(const std::shared_ptr<IGrfObject>& GrfObj) override
    {
        Objects << GrfObj;
        if (OnLocalize)
            OnLocalize();
    }
    QList<std::shared_ptr<IGrfObject>> Objects;
    std::function<void()> OnLocalize;
};

class StreetNetWorld : public StreetLapWorld
{
protected:
    StreetNetWorld() { LapLayers->Stn = NetStn; }

    void SetUp() override
    {
        StreetLapWorld::SetUp();
        if (HasFatalFailure())
            return;
        // The list's fixed-pitch font is there: nothing is replaced or said.
        FFonts = SetFontFamiliesReader([] { return QStringList{QStringLiteral("Courier New")}; });
        Map->SetLocalization(ShownOnMap);
        const auto create = [&](const QString& Name, const TidaFields& Fields, const TidaIndices& Indices,
                                const TidaTableInfo& Info) {
            ASSERT_TRUE(World->Ida->TableCreate(Session, StnDb, Name, QString(), Fields, Indices, Info, false, QString()))
                << World->Ida->GetLastErrorText().toStdString();
        };
        create(StreetTableName, StreetFields(), StreetIndices(), TStreetFile::TableInfo(7, QStringLiteral("Karbolinex")));
        create(CrossingTableName, CrossingFields(), CrossingIndices(),
               TCrossingFile::TableInfo(7, QStringLiteral("Karbolinex")));
        Sql(QStringLiteral("INSERT INTO \"StreetNet_Str\" (StreetNumber, Name) WITH RECURSIVE c(x) AS (SELECT 1 UNION "
                           "ALL SELECT x + 1 FROM c WHERE x < %1) SELECT x, CASE WHEN x = 3 THEN 'Třetí' ELSE "
                           "'Ulice ' || substr('00' || x, -3) END FROM c")
                .arg(StreetCount));
        Sql(QStringLiteral(
                "INSERT INTO \"StreetNet_Cro\" (Kind, Level, Specif, Number, CrossingNumber, Name, MainStreetNumber, "
                "SecondStreetNumber, CrossingType, District, Cadaster) WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL "
                "SELECT x + 1 FROM c WHERE x < %1) SELECT 1, 20, 0, x, x, 'Křižovatka ' || x, CASE WHEN x <= %2 THEN "
                "1 + (x - 1) / 50 ELSE %3 END, CASE WHEN x > 1 AND (x - 1) % 50 = 0 THEN (x - 2) / 50 + 1 ELSE 0 END, "
                "0, 1 + x % 4, 10 + x % 3 FROM c")
                .arg(CrossingCount)
                .arg(LapCount)
                .arg(StreetOf(LapCount) + 1));
        TIdaError error;
        NetStn->Streets = TStreetFile::Open(StnDb, StreetTableName, error);
        ASSERT_TRUE(NetStn->Streets) << IdaErrorToStr(error).toStdString();
        NetStn->Crossings = TCrossingFile::Open(StnDb, CrossingTableName, error);
        ASSERT_TRUE(NetStn->Crossings) << IdaErrorToStr(error).toStdString();
    }
    void TearDown() override
    {
        if (FFonts)
            SetFontFamiliesReader(std::move(FFonts));
        NetStn->Streets.reset();
        NetStn->Crossings.reset();
        StreetLapWorld::TearDown();
    }

    // A street of the test's own, with sections of its own (crossing
    // numbers above the world's).
    void AddStreet(int32_t Number, const QString& Name)
    {
        Sql(QStringLiteral("INSERT INTO \"StreetNet_Str\" (StreetNumber, Name) VALUES (%1, '%2')").arg(Number).arg(Name));
    }
    void AddLap(int32_t Street, int32_t Crossing1, int32_t Crossing2)
    {
        Sql(QStringLiteral("INSERT INTO \"StreetNet_Lap\" (Kind, Level, Specif, Number, StreetNumber, Crossing1, "
                           "Crossing2) VALUES (2, 30, 4, %1, %2, %3, %4)")
                .arg(FNextLapNumber++)
                .arg(Street)
                .arg(Crossing1)
                .arg(Crossing2));
    }
    void AddCrossing(int32_t Number, const QString& Name, int32_t Main, int32_t Second)
    {
        Sql(QStringLiteral("INSERT INTO \"StreetNet_Cro\" (Kind, Level, Specif, Number, CrossingNumber, Name, "
                           "MainStreetNumber, SecondStreetNumber) VALUES (1, 20, 0, %1, %1, '%2', %3, %4)")
                .arg(Number)
                .arg(Name)
                .arg(Main)
                .arg(Second));
    }
    // Answers each run of a dialog of class TOuter with Outer and of class
    // TInner with Inner (the outer one may open the inner one); each is up
    // when its body runs and is cancelled afterwards when left open. Other
    // dialogs are cancelled.
    template <class TOuter, class TInner>
    void AnswerNested(std::function<void(TOuter&)> Outer, std::function<void(TInner&)> Inner)
    {
        TAplikRes::ExecDialog = [this, Outer, Inner](QDialog& d) {
            ++Runs;
            d.show();
            QApplication::processEvents();
            if (auto* outer = dynamic_cast<TOuter*>(&d))
                Outer(*outer);
            else if (auto* inner = dynamic_cast<TInner*>(&d))
                Inner(*inner);
            if (d.isVisible())
                d.reject();
            return d.result();
        };
    }
    // Puts records of the network's table Table whose Field is in Keys into
    // the user's selection table Selection.
    void Preselect(const QString& Selection, const QString& Table, const QString& Field, const QList<int>& Keys)
    {
        QStringList numbers;
        for (int key : Keys)
            numbers << QString::number(key);
        if (!numbers.isEmpty())
            Sql(QStringLiteral("INSERT INTO \"%1\" SELECT * FROM \"%2\" WHERE %3 IN (%4)")
                    .arg(Selection, Table, Field, numbers.join(u',')));
    }
    using StreetLapWorld::Preselect;
    QList<int> SelectedStreets() { return Keys(Stn().SelStreets, QStringLiteral("StreetNumber")); }
    QList<int> SelectedCrossings() { return Keys(Stn().SelCrossings, QStringLiteral("CrossingNumber")); }
    // A point object at (X, Y) for crossing Crossing.
    std::shared_ptr<IGrfObject> PointOf(int32_t Crossing, double X, double Y)
    {
        auto point = NewMapObject<TObjPoint>();
        point->SetOrigin(TMapCoordF(Y, X));
        NetStn->CrossingObjects[Crossing] = point;
        return point;
    }

    std::shared_ptr<TNetStn> NetStn = std::make_shared<TNetStn>();
    std::shared_ptr<TShownOnMap> ShownOnMap = std::make_shared<TShownOnMap>();

private:
    TFontFamiliesReader FFonts;
    // The object numbers of the test's own sections, above the world's.
    int32_t FNextLapNumber = 100001;
};

} // namespace streetnet_world
using namespace streetnet_world;
