// The parcels one map object hits over the real layer and store: the
// temporary list of their cadastre records (with placeholders for parcels
// the cadastre does not know), its browser and its end with the browser,
// the rights asked of the application, and the parcels selected there
// given back as their area objects.
#include "ParLayerFixture.h"

#include "kernel/base/AreaOps.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/browsers/gui/BrowserFormSupport.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/layers/parcels/gui/AreaParBrw.h"
#include "kernel/layers/parcels/gui/BrIsknPar.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/MapObjects.h"
#include "support/ShownMessages.h"

#include <gtest/gtest.h>

#include <ostream>

namespace parhitstest {

using namespace partest;
using karbo::test::WhileModal;

// Answers the searches' questions to the application. The one switch Allowed decides both
// permission questions, while AcceptObject decides object by object and does not look at it. Tests
// set Allowed and Refused before a search and read Asked after it.
class TApp : public IGrfAppInterface
{
public:
    bool GetActionPermited(TDBAction) override { return Allowed; }
    bool GetActionLevelPermited(TDBAction, uint16_t) override { return Allowed; }
    bool AcceptObject(TDBAction Action, IGrfObject& Obj, QString& LogText) override
    {
        // Noted before the decision, so a refused object leaves its action in the list as well.
        Asked << Action;
        // The match is on the Number of the identifier alone, so a test that refuses an object
        // must number its objects differently. The text is written in both cases: empty means
        // accepted, and the returned bool follows from it. With Refused = 4, object 4 gives
        // "odmítnuto" and false, object 1 an empty text and true.
        LogText = Obj.GetIdt().Number == Refused ? QStringLiteral("odmítnuto") : QString();
        return LogText.isEmpty();
    }
    bool Allowed = true;
    // The tests number their objects from 1, so -1 refuses none of them.
    int32_t Refused = -1;
    QList<TDBAction> Asked;
};

// The graphic-file layer: its work file is the parcel layer's object file.
class TWorkLayer : public TLayerComm, public ILayerGRF
{
public:
    TWorkLayer() : TLayerComm(ltGrf) {}
    IGrfAppInterfacePtr GetApp() override { return App; }
    std::shared_ptr<IGrfFile> WorkFile(bool) override { return Work; }
    // Counts the same list that WorkObjects walks, so the two cannot disagree.
    int WorkCount() override { return int(Selected.size()); }
    TReadResult WorkObjects(TProgressMode, const QString&,
                            const std::function<void(const std::shared_ptr<IGrfObject>&)>& Proc, bool) override
    {
        // Hands over the objects themselves in list order. An empty list calls Proc not once and
        // still ends in lrOK.
        for (const IGrfObjectPtr& o : Selected)
            Proc(o);
        return lrOK;
    }
    QList<IGrfObjectPtr> Selected;
    std::shared_ptr<TApp> App = std::make_shared<TApp>();
    // Null until SetUp assigns it; WorkFile returns it as it is.
    IGrfFilePtr Work;
};

// Y comes first, as in TMapCoordF. In these tests (700050, 1040050) lies in parcel 12/3, (700150,
// 1040050) in 12/4 and (699000, 1040050) in no parcel.
IGrfObjectPtr Point(double Y, double X)
{
    auto p = NewMapObject<TObjPoint>();
    p->SetOrigin(TMapCoordF(Y, X));
    return p;
}

class ObjectHits : public ParLayerTest
{
protected:
    // The factory for ltGrf has to be registered before LogInPar, which is asked for that layer;
    // the cast below proves that the layer is a TWorkLayer. The asserts stop SetUp before a null
    // Par() or Grf would be dereferenced.
    void SetUp() override
    {
        ParLayerTest::SetUp();
        WriteParWorld();
        RegisterLayerClass(ltGrf, [] { return std::make_shared<TWorkLayer>(); });
        LogInPar({ltPar, ltCad, ltGrf});
        ShowAll();
        ASSERT_TRUE(Par());
        Grf = std::dynamic_pointer_cast<TWorkLayer>(Layers->GetGrf());
        ASSERT_TRUE(Grf);
        // Lets a test name a parcel's area, such as PlotIdt(1), as the object whose parcels are
        // searched.
        Grf->Work = Par()->GetParObjFile();
    }
    // The fixture's own reference to the layer goes first, so that it does not keep the layer
    // alive through the base teardown. The factory is taken back last, because the registration is
    // not tied to this object and would reach into later tests.
    void TearDown() override
    {
        Grf.reset();
        ParLayerTest::TearDown();
        RegisterLayerClass(ltGrf, nullptr);
    }
    static QStringList Ids(TBrowserDlg& B) { return BrowserIds(B); }
    // Tries to open the table by name in the system database and takes a null result for "does not
    // exist". A table that does open is closed again, so the probe itself does not hold it.
    bool TableExists(const QString& Name)
    {
        const IidaTablePtr t = World.Ida->TableOpen(World.Session, SysDb, Name, QString());
        if (t)
            t->Close();
        return bool(t);
    }
    std::shared_ptr<TWorkLayer> Grf;
};

// Four lots for four ways through the search: found by identifier, found by area and number,
// skipped for having neither, and unknown to the cadastre although it has both.
TEST_F(ObjectHits, TheTemporaryListHoldsTheCadastreRecordsOrPlaceholders)
{
    tSelPlotIds lots;
    lots << tSelPlotID{2, QStringLiteral("1002"), {}};
    lots << tSelPlotID{1, QString(), {ParCad, TPlotNumber::Make(12, 3, 0)}};
    // No identifier and no area: never looked up.
    lots << tSelPlotID{7, QString(), {0, TPlotNumber::Make(12, 3, 0)}};
    lots << tSelPlotID{8, QStringLiteral("X9"), {600016, TPlotNumber::Make(1234, 2, 0)}};
    IIsknParFilePtr table;
    QString name;
    ASSERT_TRUE(Par()->SetTmpParFile(lots, table, name));
    EXPECT_TRUE(name.startsWith(QStringLiteral("<PAR"))) << name.toStdString();
    const IidaDataSourcePtr source = table->GetDataSource();
    const auto t = std::dynamic_pointer_cast<IidaTable>(source);
    // The rows are walked with First and Next, which need the table behind the data source.
    ASSERT_TRUE(t);
    QStringList rows;
    TidaRecordBuffer rec(source);
    // The read is part of the loop condition, so a failed read ends the loop like the end of the
    // table does. Rows would then be missing and the comparison below would fail.
    for (bool more = t->First(); more && t->RecordRead(rec.Data(), false); more = t->Next())
        rows << QStringLiteral("%1:%2:%3:%4")
                    .arg(source->GetTrueValue(rec.Data(), QStringLiteral("ID")).toString(),
                         source->GetTrueValue(rec.Data(), QStringLiteral("ID_ENT")).toString(),
                         source->GetTrueValue(rec.Data(), QStringLiteral("DEFINICNI_BOD_PAR")).toString(),
                         source->GetTrueValue(rec.Data(), QStringLiteral("KMENOVE_CISLO_PAR")).toString());
    table->Close();
    // The order of the rows in the table is not part of the check. The sort is by text, which puts
    // "1001" before "2".
    rows.sort();
    // The second field is the number the lot came with. Lot 1 had no identifier and became 1001
    // through area and number 12/3. Lots 7 and 8 keep their numbers and the first part of their
    // plot number, 12 and 1234, but stand under the short IDs 2 and 3: lot 7 without any search,
    // lot 8 because X9 is not in the cadastre.
    EXPECT_EQ(rows, (QStringList{"1001:1:1:12", "1002:2:2:12", "2:7:7:12", "3:8:8:1234"}));
}

// An empty list is answered with false, and both output arguments stay as they were: no table
// object and no name that a caller might try to remove.
TEST_F(ObjectHits, NoRowsNoTable)
{
    IIsknParFilePtr table;
    QString name;
    EXPECT_FALSE(Par()->SetTmpParFile({}, table, name));
    EXPECT_FALSE(table);
    EXPECT_TRUE(name.isEmpty());
}

// The handler runs while the browser is open and copies out what is needed, since neither the
// browser nor its list can be asked once FindObjectLots has returned.
TEST_F(ObjectHits, TheObjectsParcelsAreBrowsedAndTheirListGoesWithTheBrowser)
{
    const TGrfIdt idt = tSelectPlotFile::PlotIdt(1);
    QString caption;
    QString table;
    QStringList ids;
    WhileModal<TfrmBrIsknPar>([&](TfrmBrIsknPar& B) {
        caption = B.windowTitle();
        table = B.IdaBrowser->DataSource()->GetName();
        ids = Ids(B);
    });
    TShownMessages shown;
    Par()->FindObjectLots(idt);
    EXPECT_EQ(caption, QStringLiteral("Parcely zasažené objektem:  ") + GrfIdtToStr(idt));
    EXPECT_TRUE(ids.contains(QStringLiteral("1001"))) << ids.join(u',').toStdString();
    // An empty name would let the next check pass without proving anything.
    ASSERT_FALSE(table.isEmpty());
    EXPECT_FALSE(TableExists(table));
    EXPECT_TRUE(shown.Texts.isEmpty()) << shown.Texts.join(u'|').toStdString();
}

// The missing object comes first because Allowed stays false once it is switched off. The two
// searches word their refusal differently, so the third text also shows which of them spoke. No
// browser handler is set, as none of the calls should get as far as a browser.
TEST_F(ObjectHits, RefusalsAndMissingObjectsAreSaid)
{
    TShownMessages shown;
    Par()->FindObjectLots(tSelectPlotFile::PlotIdt(77));
    Grf->App->Allowed = false;
    Par()->FindObjectLots(tSelectPlotFile::PlotIdt(1));
    TMapObjects objs;
    EXPECT_FALSE(Par()->SelectObjectLots(Point(700050, 1040050), objs, true));
    EXPECT_EQ(shown.Texts, (QStringList{QStringLiteral("Záznam gr. objektu nebyl nalezen !"),
                                        QStringLiteral("Nemáte povoleno zjišťovat parcely objektu!"),
                                        QStringLiteral("Nemáte právo zjišťovat parcely objektu !")}));
}

// The point's Y is 1 000 below 700000, where the areas used in this file begin. Finding nothing is
// told to the user and also returned as false.
TEST_F(ObjectHits, AnObjectOutsideEveryParcelHitsNone)
{
    TShownMessages shown;
    TMapObjects objs;
    EXPECT_FALSE(Par()->SelectObjectLots(Point(699000, 1040050), objs, false));
    EXPECT_EQ(shown.Texts, QStringList{QStringLiteral("Parcely zasažené objektem nebyly nalezeny.")});
}

TEST_F(ObjectHits, TheParcelsSelectedInTheBrowserComeBackAsTheirAreas)
{
    WhileModal<TfrmBrIsknPar>([&](TfrmBrIsknPar& B) {
        for (const auto& node : B.IdaBrowser->RootNode()->Children) {
            // Setting the state in the node does not by itself tell the form, so the form's
            // handler is called by hand for every node, as a tick by the user would do.
            node->CheckState = csCheckedNormal;
            B.IdaBrowserChecked(node.get());
        }
    });
    TMapObjects objs;
    ASSERT_TRUE(Par()->SelectObjectLots(Point(700050, 1040050), objs, true));
    // One parcel was hit and ticked, so one area comes back: that of plot 1, the parcel 12/3 in
    // which the point lies.
    ASSERT_EQ(objs.GetCount(), 1);
    const auto area = std::dynamic_pointer_cast<IGrfObject>(objs.GetObject(0));
    ASSERT_TRUE(area);
    EXPECT_EQ(area->GetIdt(), tSelectPlotFile::PlotIdt(1));

    // Nothing ticked: nothing given back.
    Par()->SelectPlotFile()->Clear();
    // This handler lets the browser open and ticks nothing. The selection was emptied just before,
    // or the tick of the first call would still count.
    WhileModal<TfrmBrIsknPar>([](TfrmBrIsknPar&) {});
    EXPECT_FALSE(Par()->SelectObjectLots(Point(700050, 1040050), objs, true));
    // The list still held the area from the first call, so a count of 0 shows that the search
    // empties it even when it returns false.
    EXPECT_EQ(objs.GetCount(), 0);
}


// ---------------------------------------------------------------- overlap areas

IGrfObjectPtr Area(const TLines& Rings)
{
    auto a = NewMapObject<tObjArea>();
    // The rings are passed on as given: the first is the outline, and a ring inside it, as in
    // HoledParcel, counts as a hole.
    a->SetElements(Rings);
    return a;
}

// One pair of shapes with the expected common area in square metres. Name also becomes the suffix
// of the test's name, so it must be unique and consist of letters, digits and underscores.
struct OverlapCase
{
    const char* Name;
    TLines Object;
    TLines Parcel;
    double Expected;
};
// Without this function googletest would print the bytes of the struct. It is found by
// argument-dependent lookup and so has to stay in the namespace of OverlapCase.
void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.Name; }

// An L of two 100 m squares side by side and one above the first.
const TLines LParcel{{{0, 0}, {200, 0}, {200, 100}, {100, 100}, {100, 200}, {0, 200}, {0, 0}}};
// A 200 m square with a 100 m hole in its middle.
const TLines HoledParcel{Ring(TSquare{0, 0, 200, 200}), Ring(TSquare{50, 50, 150, 150})};

// PlotOverlapArea is a method of the layer, so even these purely geometric cases need the
// logged-in world of ObjectHits.
class Overlap : public ObjectHits, public testing::WithParamInterface<OverlapCase>
{
};

TEST_P(Overlap, IsTheAreaOfTheIntersectionWithHolesTakenOut)
{
    const OverlapCase& c = GetParam();
    const IGrfObjectPtr object = Area(c.Object);
    const IGrfObjectPtr parcel = Area(c.Parcel);
    // Starts at a value that is not expected back, so the 0 below proves that the method wrote it.
    int32_t street = -1;
    EXPECT_NEAR(Par()->PlotOverlapArea(*object, *parcel, street), c.Expected, 1e-6);
    // No street network, no street hook: no street.
    EXPECT_EQ(street, 0);
}

// Two cases expect 0 where a cruder test would find an area. The 70 x 70 square in the notch lies
// within the bounding box of the L, which would give 4 900, and the 80 x 80 square lies within the
// outer ring of the holed parcel, which would give 6 400. The last object sticks out by 10 m on
// every side, so its own 48 400 must be cut down to the parcel's 30 000.
INSTANTIATE_TEST_SUITE_P(
    Shapes, Overlap,
    testing::Values(
        // 150 x 150 over the L: the whole lower-left square, half of each arm's square.
        OverlapCase{"RectangleOverL", {Ring(TSquare{0, 0, 150, 150})}, LParcel, 10000 + 5000 + 5000},
        OverlapCase{"RectangleInTheLsNotch", {Ring(TSquare{120, 120, 190, 190})}, LParcel, 0},
        // The left 100 m strip of the holed square: 100 x 200 less the hole's 50 x 100.
        OverlapCase{"StripOverTheHole", {Ring(TSquare{0, 0, 100, 200})}, HoledParcel, 20000 - 5000},
        OverlapCase{"InsideTheHole", {Ring(TSquare{60, 60, 140, 140})}, HoledParcel, 0},
        OverlapCase{"WholeParcel", {Ring(TSquare{-10, -10, 210, 210})}, HoledParcel, 40000 - 10000}),
    [](const auto& i) { return std::string(i.param.Name); });

TEST_F(ObjectHits, TheStreetOfTheOverlapComesFromTheHook)
{
    TLines seen;
    double distance = 0;
    // The hook copies out what it is given, and a null object becomes an empty contour, so that a
    // missing overlap shows as a failed size check instead of a crash.
    Par()->SetPlotStreetNumber([&](const std::shared_ptr<IGrfObject>& Obj, double Distance) {
        seen = Obj ? Obj->BasicContour() : TLines();
        distance = Distance;
        return 42;
    });
    const IGrfObjectPtr object = Area({Ring(TSquare{0, 0, 150, 150})});
    const IGrfObjectPtr parcel = Area(LParcel);
    int32_t street = 0;
    EXPECT_GT(Par()->PlotOverlapArea(*object, *parcel, street), 0);
    EXPECT_EQ(street, 42);
    EXPECT_DOUBLE_EQ(distance, 15.0);
    // 20 000 can only be the intersection: the object alone has 22 500 (150 x 150) and the L 30
    // 000.
    EXPECT_NEAR(GetAreasSize(seen), 20000, 1e-6);
    // No overlap: the hook is not asked.
    street = 7;
    const IGrfObjectPtr away = Area({Ring(TSquare{500, 500, 600, 600})});
    EXPECT_EQ(Par()->PlotOverlapArea(*away, *parcel, street), 0);
    // Neither the old 7 nor the hook's 42: without an overlap the street is set to 0.
    EXPECT_EQ(street, 0);
}

// ---------------------------------------------------------------- the selected objects

IGrfObjectPtr Numbered(const IGrfObjectPtr& Obj, int32_t Number)
{
    TGrfIdt idt = Obj->GetIdt();
    idt.Number = Number;
    Obj->SetIdt(idt);
    return Obj;
}

TEST_F(ObjectHits, SelectedObjectsListTheirParcelsWithTheOverlapOfAreasOnly)
{
    // The lower half of 12/3 (5 000 m²) and a point in 12/4.
    Grf->Selected = {Numbered(Area({Ring(TSquare{700000, 1040000, 700050, 1040100})}), 1),
                     Numbered(Point(700150, 1040050), 2)};
    QString caption;
    QString table;
    QMap<QString, QVariant> overlap;
    WhileModal<TfrmBrIsknPar>([&](TfrmBrIsknPar& B) {
        caption = B.windowTitle();
        table = B.IdaBrowser->DataSource()->GetName();
        for (const auto& node : B.IdaBrowser->RootNode()->Children) {
            const void* rec = B.IdaBrowser->Row(node.get())->Record.data();
            // Keyed by the parcel's ID, so the checks do not depend on the order of the rows.
            overlap.insert(B.IdaBrowser->DataSource()->GetTrueValue(rec, QStringLiteral("ID")).toString(),
                           B.IdaBrowser->DataSource()->GetValue(rec, QStringLiteral("PRUNIK_VYMERA")));
        }
    });
    TShownMessages shown;
    Par()->FindLotsForSelectedObjects();
    EXPECT_EQ(caption, QStringLiteral("Parcely zasažené vybranými objekty (každá zasažená)"))
        << shown.Texts.join(u'|').toStdString();
    // These must be asserts: operator[] on a missing key would insert an empty value that reads as
    // 0, and the check of 1002 would then pass for a parcel that was never listed.
    ASSERT_TRUE(overlap.contains(QStringLiteral("1001"))) << overlap.keys().join(u',').toStdString();
    ASSERT_TRUE(overlap.contains(QStringLiteral("1002")));
    // Object 1 measures 50 x 100 and lies wholly in the parcel.
    EXPECT_NEAR(overlap[QStringLiteral("1001")].toDouble(), 5000, 1e-6);
    // The point hits 12/4 but has no overlap.
    EXPECT_EQ(overlap[QStringLiteral("1002")].toDouble(), 0);
    // The search has cleaned up after itself: the temporary table is gone with the browser and the
    // layer's dictionary of areas is empty again.
    EXPECT_FALSE(TableExists(table));
    EXPECT_TRUE(Par()->AreaPlotDict().isEmpty());
    // Checks that the action was asked for, not how many times.
    EXPECT_TRUE(Grf->App->Asked.contains(dbaLots));
    EXPECT_TRUE(shown.Texts.isEmpty()) << shown.Texts.join(u'|').toStdString();
}

// Both searches end in the same text, which closes with the rule in force, the same words that
// stand in brackets in the browser's caption. No browser handler is set, because none should open.
TEST_F(ObjectHits, SelectedObjectsHittingNothingSaySoWithTheRule)
{
    Grf->Selected = {Numbered(Point(699000, 1040050), 1)};
    TShownMessages shown;
    Par()->FindLotsForSelectedObjects();
    Par()->FindListLotsForSelectedObjects();
    const QString text = QStringLiteral("Nebyly nalezeny žádné zasažené parcely!\rPro nastavení: každá zasažená");
    EXPECT_EQ(shown.Texts, (QStringList{text, text}));
}

// Four objects, two rows. Objects 1 and 2 share parcel 12/3 and each gets a row of its own, with
// 50 x 100 = 5 000 and 100 x 20 = 2 000. The point has no area to overlap with and drops out,
// unlike in the plain search, which lists its parcel. Object 4 never gets as far as a row.
TEST_F(ObjectHits, TheListModeGivesOnePairPerObjectAndParcelWithAnOverlap)
{
    // Two areas over 12/3, a point in 12/4, and an area the application refuses.
    Grf->Selected = {Numbered(Area({Ring(TSquare{700000, 1040000, 700050, 1040100})}), 1),
                     Numbered(Area({Ring(TSquare{700000, 1040000, 700100, 1040020})}), 2),
                     Numbered(Point(700150, 1040050), 3),
                     Numbered(Area({Ring(TSquare{700100, 1040000, 700200, 1040100})}), 4)};
    Grf->App->Refused = 4;
    QMap<int, double> pairs;
    QString caption;
    WhileModal<TAreaParBrw>([&](TAreaParBrw& B) {
        caption = B.windowTitle();
        for (const auto& node : B.IdaBrowser->RootNode()->Children) {
            const void* rec = B.IdaBrowser->Row(node.get())->Record.data();
            const IidaDataSourcePtr s = B.IdaBrowser->DataSource();
            // Checked for every row, so a row for the point's parcel 1002 would fail here.
            EXPECT_EQ(s->GetTrueValue(rec, QStringLiteral("ID")).toString(), QStringLiteral("1001"));
            pairs.insert(s->GetTrueValue(rec, QStringLiteral("Number")).toInt(),
                         s->GetTrueValue(rec, QStringLiteral("Vymera")).toDouble());
        }
    });
    TShownMessages shown;
    Par()->FindListLotsForSelectedObjects();
    EXPECT_TRUE(caption.startsWith(QStringLiteral("Vybrané objekty včetně zasažených parcel (")))
        << shown.Texts.join(u'|').toStdString();
    // Asserted first because operator[] below would add a missing object with the value 0.
    ASSERT_EQ(pairs.size(), 2);
    EXPECT_NEAR(pairs[1], 5000, 1e-6);
    EXPECT_NEAR(pairs[2], 2000, 1e-6);
    // The text that AcceptObject gave for object 4 reaches the user, and the search goes on with
    // the accepted objects.
    EXPECT_EQ(shown.Texts, QStringList{QStringLiteral("odmítnuto")});
    EXPECT_TRUE(Grf->App->Asked.contains(dbaListLots));
}

// Both objects hit the same parcel but get different streets, so the street has to be kept for the
// pair and not for the parcel.
TEST_F(ObjectHits, TheListModeNamesTheStreetOfEachHit)
{
    Grf->Selected = {Numbered(Area({Ring(TSquare{700000, 1040000, 700050, 1040100})}), 1),
                     Numbered(Area({Ring(TSquare{700000, 1040000, 700100, 1040020})}), 2)};
    // The hook is asked with the overlap: object 1's is 5 000 m², object 2's 2 000 m².
    Par()->SetPlotStreetNumber([](const std::shared_ptr<IGrfObject>& Obj, double) {
        return Obj && GetAreasSize(Obj->BasicContour()) > 3000 ? 42 : 0;
    });
    // Puts the number into the name. Had the name been asked for street 0 and shown, the second
    // row would read "ulice 0" instead of being empty.
    Par()->SetPlotStreetName([](int32_t N) { return QStringLiteral("ulice %1").arg(N); });
    QMap<int, QString> names;
    WhileModal<TAreaParBrw>([&](TAreaParBrw& B) {
        for (const auto& node : B.IdaBrowser->RootNode()->Children) {
            const void* rec = B.IdaBrowser->Row(node.get())->Record.data();
            const IidaDataSourcePtr s = B.IdaBrowser->DataSource();
            names.insert(s->GetTrueValue(rec, QStringLiteral("Number")).toInt(),
                         s->GetValue(rec, QStringLiteral("Street_Name")).toString());
        }
    });
    TShownMessages shown;
    Par()->FindListLotsForSelectedObjects();
    ASSERT_EQ(names.size(), 2) << shown.Texts.join(u'|').toStdString();
    EXPECT_EQ(names[1], QStringLiteral("ulice 42"));
    // Street 0 is no street.
    EXPECT_EQ(names[2], QString());
}

// An empty selection ends both searches silently, before the application is asked about any
// object. That differs from selected objects that hit nothing, which are answered with a message.
TEST_F(ObjectHits, NoSelectedObjectsNothingHappens)
{
    TShownMessages shown;
    Par()->FindLotsForSelectedObjects();
    Par()->FindListLotsForSelectedObjects();
    EXPECT_TRUE(shown.Texts.isEmpty());
    EXPECT_TRUE(Grf->App->Asked.isEmpty());
}

// The two searches can also be started through the registry of class creators, by a text name. The
// flags show that the right browser really opened, which the returned true alone would not prove.
TEST_F(ObjectHits, TheApplicationsObjectActionsReachTheSearchesByName)
{
    Grf->Selected = {Numbered(Area({Ring(TSquare{700000, 1040000, 700050, 1040100})}), 1)};
    bool listed = false;
    WhileModal<TAreaParBrw>([&listed](TAreaParBrw&) { listed = true; });
    QVariantMap params{{QStringLiteral("Action"), int(dbaListLots)}};
    EXPECT_TRUE(RunClassCreator(QStringLiteral("TLayerPar.FindListLotsForSelectedObjects"), params,
                                QStringLiteral("test")));
    EXPECT_TRUE(listed);
    bool browsed = false;
    // A new handler is needed because the plain search opens another type of browser than the list
    // mode.
    WhileModal<TfrmBrIsknPar>([&browsed](TfrmBrIsknPar&) { browsed = true; });
    EXPECT_TRUE(RunClassCreator(QStringLiteral("TLayerPar.FindLotsForSelectedObjects"), params,
                                QStringLiteral("test")));
    EXPECT_TRUE(browsed);
}

// Derives from ParLayerTest directly, since the SetUp of ObjectHits logs in with the parcel layer
// and insists on it.
class NoParcelLayer : public ParLayerTest
{
};

TEST_F(NoParcelLayer, TheSearchesByNameDoNothing)
{
    LogInPar({ltCad});
    // The precondition of the whole test: with a parcel layer present, the false results below
    // would say nothing about its absence.
    ASSERT_FALSE(Layers->GetPar());
    QVariantMap params;
    TShownMessages shown;
    // The names can be called without a parcel layer too; the call then returns false and shows no
    // message.
    EXPECT_FALSE(RunClassCreator(QStringLiteral("TLayerPar.FindLotsForSelectedObjects"), params, QStringLiteral("test")));
    EXPECT_FALSE(
        RunClassCreator(QStringLiteral("TLayerPar.FindListLotsForSelectedObjects"), params, QStringLiteral("test")));
    EXPECT_TRUE(shown.Texts.isEmpty());
}

} // namespace parhitstest
