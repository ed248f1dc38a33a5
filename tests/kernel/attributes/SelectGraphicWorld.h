/*
 * Fills a store with eight objects and puts layer doubles around it, so that a dialog under test
 * finds a file, a selection and layers to work with. SetUp writes and closes the file first, then
 * builds the doubles and hands them to the map through All. Tests steer the doubles by their
 * public fields: a choice for the next pick, a count of plots, a layer reset to null. Of makes a
 * starting selection, and Rows and Numbers read the resulting one back by object number.
 */
#pragma once
// The world of the selections by an area and by land plots: a real store
// whose graphic file holds areas, lines and a point of known positions, the
// graphic-file layer double answering also with its levels, the kinds of its
// selection and its object browser, and layer doubles for the districts,
// cadastral areas, areas of influence, the street network and the parcels,
// each holding real area and line objects.
#include "SelectWorld.h"

#include "kernel/base/services/LayerBackground.h"
#include "kernel/base/services/LayerCadastre.h"
#include "kernel/layers/parcels/SelectPlotFile.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjGroup.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"

#include <QMap>

namespace selgraphic {

inline QString u(const char* s) { return QString::fromUtf8(s); }

// The fixture's coordinates lie 1 km from the origin in both axes: the
// graphic file keeps no rectangle touching zero.
inline TMapCoordF At(double U, double V) { return TMapCoordF(1000 + U, 1000 + V); }
inline TDynCoordFArray Path(std::initializer_list<std::pair<double, double>> Points)
{
    TDynCoordFArray out;
    // The binding u hides the function u() inside the loop.
    for (const auto& [u, v] : Points)
        out.push_back(At(u, v));
    return out;
}

// The outline has four corners and doesn't repeat the first. The layers' own areas are numbered
// from 901 on, apart from the file's 1 to 8, so one can't be taken for the other in a result.
inline std::shared_ptr<tObjArea> Rect(int32_t Number, double U1, double V1, double U2, double V2, uint16_t Level = 1)
{
    auto a = NewMapObject<tObjArea>();
    a->SetIdt(TGrfIdt::Make(3, Level, 0, Number));
    a->ElementAdd(Path({{U1, V1}, {U1, V2}, {U2, V2}, {U2, V1}}));
    return a;
}

// Each entry becomes one element of the same object, joined or not: street 930 is one line object
// with three separate pieces.
inline std::shared_ptr<TObjLine> Polyline(int32_t Number, const TLines& Elements, uint16_t Level = 1)
{
    auto l = NewMapObject<TObjLine>();
    l->SetIdt(TGrfIdt::Make(2, Level, 0, Number));
    for (const TDynCoordFArray& e : Elements)
        l->ElementAdd(e);
    return l;
}

inline std::shared_ptr<TObjPoint> Spot(int32_t Number, double U, double V)
{
    auto p = NewMapObject<TObjPoint>();
    p->SetIdt(TGrfIdt::Make(1, 1, 0, Number));
    p->SetOrigin(At(U, V));
    return p;
}

// Numbered area objects under names, as the area layers give them.
template <class Base>
class TAreasDouble : public Base
{
public:
    // A number missing here gives a null pointer, which is how a test gets a district without a
    // graphic object.
    QMap<int32_t, std::shared_ptr<IObjArea>> Areas;
    QMap<int32_t, QString> Names;
    // The number that the next picks return; 0 means that the user cancels.
    int32_t Choice = 0;
    int Selects = 0;
    std::shared_ptr<IObjArea> Area(int32_t Number) { return Areas.value(Number); }
    QString NameOf(int32_t Number, const QString& Default) { return Names.value(Number, Default); }
    // Number stays untouched on a cancelled pick, so the caller's earlier value survives. Selects
    // counts cancelled picks too.
    bool Pick(int32_t& Number)
    {
        ++Selects;
        if (!Choice)
            return false;
        Number = Choice;
        return true;
    }
};

// The area layers' interfaces ask the same questions under different names, GetName here and Name
// in ILayerSec, so each double forwards to the helpers of the template.
class TDstDouble : public TAreasDouble<ILayerDst>
{
public:
    QString GetName(int32_t Number, const QString& Default) override { return NameOf(Number, Default); }
    bool MultiSelect(QList<uint32_t>&) override { return false; }
    QString GetWardName(int16_t, const QString& Default) override { return Default; }
    bool MultiSelectWard(QList<int16_t>&) override { return false; }
    bool Select(int32_t& Number) override { return Pick(Number); }
    std::shared_ptr<IObjArea> GetObject(int32_t Number) override { return Area(Number); }
};

class TCadDouble : public TAreasDouble<ILayerCad>
{
public:
    QString GetName(int32_t Number, const QString& Default) override { return NameOf(Number, Default); }
    bool MultiSelect(QList<uint32_t>&) override { return false; }
    int32_t GetNumber(const QString&) override { return -1; }
    bool Select(int32_t& Number) override { return Pick(Number); }
    bool ExistsDataFile() override { return true; }
    std::shared_ptr<IObjArea> GetObject(int32_t Number) override { return Area(Number); }
};

class TSecDouble : public TAreasDouble<ILayerSec>
{
public:
    QString Name(int32_t Number, const QString& Default) override { return NameOf(Number, Default); }
    bool MultiSelect(QList<uint32_t>&) override { return false; }
    bool Select(int32_t& Number) override { return Pick(Number); }
    std::shared_ptr<IObjArea> GetObject(int32_t Number) override { return Area(Number); }
};

// Streets by number and sections by their crossings, each a line object.
class TStnDouble : public ILayerStn
{
public:
    QMap<int32_t, IGrfObjectPtr> Streets;
    QMap<int32_t, QString> StreetNames;
    // The key keeps the order of the two crossings: {3001, 3002} is found, {3002, 3001} isn't.
    QMap<QPair<int32_t, int32_t>, IGrfObjectPtr> Laps;
    TStreetLap LapChoice;
    QString StreetName(int32_t Number, const QString& Default) override { return StreetNames.value(Number, Default); }
    using ILayerStn::StreetName;
    // An unknown section gives false and an empty name. The street part is a fixed text, whichever
    // street the crossings belong to, so this double suits sections of street 30 only.
    bool StreetLapName(const TStreetLap& Lap, bool WithStreet, QString& Name) override
    {
        Name = Laps.contains({Lap.Crossing1, Lap.Crossing2})
                   ? (WithStreet ? u("Trojitá (") : QString()) + Lap.ToString() + (WithStreet ? u(")") : QString())
                   : QString();
        return !Name.isEmpty();
    }
    bool StreetObj(int32_t Number, IGrfObjectPtr& Obj) override
    {
        Obj = Streets.value(Number);
        return bool(Obj);
    }
    bool StreetLapObj(const TStreetLap& Lap, IGrfObjectPtr& Obj) override
    {
        Obj = Laps.value({Lap.Crossing1, Lap.Crossing2});
        return bool(Obj);
    }
    bool SelectStreetLap(TStreetLap& Lap) override
    {
        if (LapChoice.IsNull())
            return false;
        Lap = LapChoice;
        return true;
    }
};

// The parcel layer's plot selection: a count, and the group of its plots.
class TPlotSelectionDouble : public ISelectPlotFile
{
public:
    // A bare number with no plots behind it. It's independent of the list in TParDouble, so a test
    // can have 2 plots counted and still get an empty group.
    int Plots = 0;
    QString TableName() const override { return {}; }
    QString DatabaseName() const override { return {}; }
    TDateTime LastUpdated() const override { return 0; }
    QString LastError() override { return {}; }
    IidaTablePtr Table() const override { return nullptr; }
    int Count() override { return Plots; }
    void Clear() override { Plots = 0; }
    bool Empty() override { return Plots == 0; }
    bool Insert(const tSelectPlotRec&) override { return false; }
    bool Insert(const QString&) override { return false; }
    bool Insert(const tPlotID&, tDruhCislovaniPar) override { return false; }
    void Delete(const QString&) override {}
    bool ReadRecord(const QString&, tSelectPlotRec&) override { return false; }
    bool Exists(int32_t) override { return false; }
    bool Exists(const QString&) override { return false; }
    bool Exists(const tPlotID&) override { return false; }
    TReadResult ReadObjectsRect(const TSelePlotReadProc&, void*, const TMapRectF&) override { return lrOK; }
    bool Assign(const QString&) override { return false; }
    bool Integration(const QString&) override { return false; }
    bool Intersection(const QString&, QList<int32_t>&) override { return false; }
};

class TParDouble : public ILayerPar
{
public:
    std::shared_ptr<TPlotSelectionDouble> Selection = std::make_shared<TPlotSelectionDouble>();
    QList<IGrfObjectPtr> Plots;
    int Browsed = 0;
    // Plots the browser selects.
    int BrowserAdds = 0;
    std::shared_ptr<ISelectPlotFile> SelectPlotFile() override { return Selection; }
    std::shared_ptr<IObjGroup> GetPlotSeleGroup(TProgressMode, const QString&) override
    {
        // A new group at each call, filled from Plots as they are then. With no plots it's an
        // empty group and not null, which is a different case for the caller.
        auto group = NewMapObject<tObjGroup>();
        group->SetLayerType(ltPar);
        for (const IGrfObjectPtr& p : Plots)
            group->ObjectAdd(p);
        return group;
    }
    void BrowserIsknPlot(const QString&, const QString&) override
    {
        // Browsing again adds again: with BrowserAdds at 3 and a count of 0 the first visit gives
        // 3, the second 6.
        ++Browsed;
        Selection->Plots += BrowserAdds;
    }
    using ILayerPar::BrowserIsknPlot;
    bool SelectSpecial(const QString&, QVariant&) override { return false; }
    QString SpecialDescription(const QString&, const QVariant&) override { return {}; }
};

// The graphic-file layer with its levels, its selection's kinds and its
// browser of objects.
class TGrfDouble : public seltest::TLayerDouble
{
public:
    IObjLevelsPtr Levels;
    IGrfObjectPtr BrowserChoice;
    std::shared_ptr<IObjLevels> ActiveLevelObj() override { return Levels; }
    // Worked out from the current selection at each call, with no kinds when there is none, so a
    // test can change the selection between two dialogs.
    TDroKinds WorkKinds() override { return Selection ? Selection->GetIncludedKinds() : TDroKinds(); }
    bool Browser(uint8_t MinKind, uint8_t MaxKind, uint16_t MinLevel, uint16_t MaxLevel, IGrfObjectPtr& Obj) override
    {
        // Kept even when nothing is chosen, since the question itself is checked: kinds first,
        // then levels.
        BrowserAsked = {MinKind, MaxKind, MinLevel, MaxLevel};
        Obj = BrowserChoice;
        return bool(Obj);
    }
    using ILayerGRF::Browser;
    QString ObjectName(const QString&, const TGrfIdt& Idt) override { return u("Objekt ") + QString::number(Idt.Number); }
    using ILayerGRF::ObjectName;
    QList<int> BrowserAsked;
};

class TAllLayersDouble : public seltest::TLayersDouble
{
public:
    // The concrete types let a test reach the doubles' fields. A reset pointer makes its getter
    // return null, which is how a layer is absent.
    std::shared_ptr<TDstDouble> Dst;
    std::shared_ptr<TCadDouble> Cad;
    std::shared_ptr<TSecDouble> Sec;
    std::shared_ptr<TStnDouble> Stn;
    std::shared_ptr<TParDouble> Par;
    std::shared_ptr<ILayerDst> GetDst() override { return Dst; }
    std::shared_ptr<ILayerCad> GetCad() override { return Cad; }
    std::shared_ptr<ILayerSec> GetSec() override { return Sec; }
    std::shared_ptr<ILayerStn> GetStn() override { return Stn; }
    std::shared_ptr<ILayerPar> GetPar() override { return Par; }
};

// The objects of the file (in the fixture's coordinates, At):
//  1 area 40..140 × 0..100 (60 % inside district 1), 2 point at (50, 50),
//  3 area 99.5..199.5 × 0..100 (a sliver of 0.5 % inside), 4 area
//  10..30 × 10..30 (wholly inside), 5 line (50, 50)-(175, 50) (40 % inside),
//  6 area 300..400 × 0..100 (outside), 7 line (250, 480)-(250, 540)
//  crossing the middle band of street 30, 8 line (50, 495)-(50, 505) in its
//  first band.
class SelectGraphicWorld : public seltest::SelectWorld
{
public:
    void SetUp() override
    {
        // The base world has to stand first, as the file, the cache and the map used below come
        // from it.
        SelectWorld::SetUp();
        RegisterMapObjectClass<TObjPoint>(1);
        RegisterMapObjectClass<TObjLine>(2);
        RegisterMapObjectClass<tObjArea>(3);
        RegisterMapObjectClass<tObjGroup>(8);
        const IGrfFilePtr file = OpenFile();
        ASSERT_TRUE(file);
        ASSERT_TRUE(file->ObjectInsert(Rect(1, 40, 0, 140, 100), false));
        ASSERT_TRUE(file->ObjectInsert(Spot(2, 50, 50), false));
        ASSERT_TRUE(file->ObjectInsert(Rect(3, 99.5, 0, 199.5, 100), false));
        ASSERT_TRUE(file->ObjectInsert(Rect(4, 10, 10, 30, 30), false));
        ASSERT_TRUE(file->ObjectInsert(Polyline(5, {Path({{50, 50}, {175, 50}})}), false));
        ASSERT_TRUE(file->ObjectInsert(Rect(6, 300, 0, 400, 100), false));
        ASSERT_TRUE(file->ObjectInsert(Polyline(7, {Path({{250, 480}, {250, 540}})}), false));
        ASSERT_TRUE(file->ObjectInsert(Polyline(8, {Path({{50, 495}, {50, 505}})}), false));
        file->Close();

        All = std::make_shared<TAllLayersDouble>();
        Grf = std::make_shared<TGrfDouble>();
        Grf->Levels = Cache->Levels;
        All->Grf = Grf;
        // The base's Layer now means this double, so Layer->Selection and Grf->Selection are the
        // same field.
        Layer = Grf;
        All->Dst = std::make_shared<TDstDouble>();
        All->Dst->Areas.insert(1, Rect(901, 0, 0, 100, 100));
        All->Dst->Names.insert(1, u("Praha 1"));
        All->Cad = std::make_shared<TCadDouble>();
        All->Cad->Areas.insert(7, Rect(907, 0, 0, 50, 100));
        All->Cad->Names.insert(7, u("Staré Město"));
        All->Sec = std::make_shared<TSecDouble>();
        // Larger than object 6 by 20 m in U and 10 m in V on each side, so that object is wholly
        // inside and no other one is touched.
        All->Sec->Areas.insert(5, Rect(905, 280, -10, 420, 110));
        All->Sec->Names.insert(5, u("Oblast 5"));
        All->Stn = std::make_shared<TStnDouble>();
        const auto street =
            Polyline(930, {Path({{0, 500}, {100, 500}}), Path({{200, 500}, {300, 500}}), Path({{400, 500}, {500, 500}})});
        All->Stn->Streets.insert(30, street);
        All->Stn->StreetNames.insert(30, u("Trojitá"));
        // The section is the whole street object with its three elements, so that using more than
        // the first of them would show.
        All->Stn->Laps.insert({3001, 3002}, street);
        All->Par = std::make_shared<TParDouble>();
        Layers = All;
        // The map gets the same object that All points to, so a test can still swap or reset one
        // of its layers afterwards.
        Map->SetLayers(All);
    }

    // The numbers and clips of a set.
    static QMap<int32_t, double> Rows(const ISelectFilePtr& Set)
    {
        // Keyed by the number alone: objects of different kinds under one number would merge, but
        // the file's numbers 1 to 8 are all different. A null set gives an empty map.
        QMap<int32_t, double> out;
        if (Set)
            Set->ReadIdts(pmNone, QString(), QString(), [&](const TGrfIdt& I, double C) { out.insert(I.Number, C); });
        return out;
    }
    // Ascending, whatever the order of storing, so expected lists must ascend too.
    static QList<int32_t> Numbers(const ISelectFilePtr& Set) { return Rows(Set).keys(); }
    // A set of the file's objects by number, of their kinds in the file.
    ISelectFilePtr Of(const QList<int32_t>& Numbers, double Clip = 1)
    {
        // The kind for each of the file's numbers, with a filler at 0; only 1 to 8 may be asked
        // for. It has to follow the objects inserted in SetUp, since a wrong kind makes an
        // identifier that the file doesn't hold.
        static const uint8_t kinds[] = {0, 3, 1, 3, 3, 2, 3, 2, 2};
        const TSelectFilePtr set = TSelectFile::Create();
        set->Assign(QStringLiteral("Local"), grftest::Db, grftest::Tbl, QString(), false);
        for (int32_t n : Numbers)
            set->Insert(TGrfIdt::Make(kinds[n], 1, 0, n), Clip);
        return set;
    }

    std::shared_ptr<TAllLayersDouble> All;
    std::shared_ptr<TGrfDouble> Grf;
};

} // namespace selgraphic
