// The road network's record dialogs offscreen, opened by the road-network
// layer's edits over the real store: names and captions of the pages, the
// junction character check that keeps the dialog open, the history stamps
// of OK, view mode, and the computed pages with the arms of a junction, the
// laps of a road with their sums, the street laps of a road lap and the
// areas the objects lie in.
#include "RdnGuiWorld.h"

#include "../../streets/gui/AreaLayerDoubles.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/CrTimeEdit.h"
#include "kernel/layers/streets/StreetLapFile.h"
#include "kernel/controls/PageControl.h"

#include <QPushButton>

namespace rdnrecorddlgstest {

using namespace rdnguitest;

class RdnDialogs : public RdnGui
{
protected:
    // Runs Body in each shown dialog of class T, then what Body left.
    template <class T>
    void InDialog(std::function<void(T&)> Body)
    {
        // Answer assigns the single TAplikRes::ExecDialog, so a later call replaces the earlier
        // body. Until then the same body runs again for each further dialog of the class, which
        // lets one body serve several edits.
        Answer<T>(std::move(Body));
    }
    static QString Memo(TcrMemo* M) { return M->toPlainText(); }
};

TEST_F(RdnDialogs, AJunctionNamesItsRoadsOnceOrJoined)
{
    QStringList names;
    InDialog<TJunctionDlg>([&](TJunctionDlg& d) {
        // The body appends one name for each dialog, so the list keeps the order of the edits:
        // junction 2 first, then junction 1.
        names << d.NameEdi->text();
        EXPECT_EQ(d.windowTitle(), u("Uzel silniční sítě"));
        EXPECT_EQ(d.CharacterEdi->count(), JunctionCharacterCount);
    });
    Rdn->EditJunction(2, false);
    // Junction 1 has neither road: both empty, the same.
    Rdn->EditJunction(1, false);
    // Two different roads are joined by a dash. Two equal ones are named once, so junction 1 gives
    // an empty text and not a lone dash.
    EXPECT_EQ(names, (QStringList{u("D11 - 125"), QString()}));
}

TEST_F(RdnDialogs, OkWithTheCharacterUnsetWarnsAndStaysOnTheMainPage)
{
    TShownMessages messages;
    bool stayed = false;
    InDialog<TJunctionDlg>([&](TJunctionDlg& d) {
        d.CharacterEdi->setCurrentIndex(0);
        // The history page is brought up first, so that ending on the main page proves the failed
        // check switched back to it.
        d.PageControl->SetActivePage(d.HistorySht);
        d.OKBtn->click();
        // This has to be read inside the body, because Answer rejects a dialog that is still open
        // as soon as the body returns. That rejection is also why the edit answers false.
        stayed = d.isVisible() && d.PageControl->ActivePage() == d.MainSht;
    });
    EXPECT_FALSE(Rdn->EditJunction(2, true));
    EXPECT_TRUE(stayed);
    EXPECT_EQ(messages.Texts, QStringList{u("Charakter silničního uzlu musí být zadán!")});
}

TEST_F(RdnDialogs, OkStampsTheUpdateAndACreationOnlyWhenThereWasNone)
{
    THistoryRec confirmed;
    InDialog<TJunctionDlg>([&](TJunctionDlg& d) {
        // The combo's index is the numeric value of the character, as the stored jcFerry confirms
        // further down.
        d.CharacterEdi->setCurrentIndex(int(jcFerry));
        d.OKBtn->click();
        // The record is copied after the click because OK is what puts the stamps into it.
        confirmed = d.FRec.History;
    });
    ASSERT_TRUE(Rdn->EditJunction(2, true));
    EXPECT_NE(confirmed.UpdateTime, 0);
    // The junction had no creation stamp, so OK fills creation and update with the same time and
    // user. User 7 is the one the fixture's administration double is made with.
    EXPECT_EQ(confirmed.CreationTime, confirmed.UpdateTime);
    EXPECT_EQ(confirmed.CreationUser, confirmed.UpdateUser);
    EXPECT_EQ(confirmed.UpdateUser, 7u);
    TJunctionRec stored;
    ASSERT_TRUE(Rdn->JunctionRec(2, stored));
    EXPECT_EQ(stored.JunctionCharacter, jcFerry);
    // A record with its creation keeps it.
    THistoryRec again;
    InDialog<TJunctionDlg>([&](TJunctionDlg& d) {
        d.OKBtn->click();
        again = d.FRec.History;
    });
    ASSERT_TRUE(Rdn->EditJunction(2, true));
    EXPECT_EQ(again.CreationTime, stored.History.CreationTime);
    // Both confirmations may fall within the same tick of the clock, so the later update time is
    // only required not to be smaller.
    EXPECT_GE(again.UpdateTime, stored.History.UpdateTime);
}

TEST_F(RdnDialogs, ViewModeHidesOkAndKeepsTheComment)
{
    // Each flag starts at the value the test must not end with, so a dialog that never opened
    // fails the checks.
    bool okShown = true, commentLocked = false;
    InDialog<TRoadLapDlg>([&](TRoadLapDlg& d) {
        okShown = d.OKBtn->isVisible();
        commentLocked = d.CommentEdi->isReadOnly();
        // Read-only stops typing but not setPlainText, so the field really holds a changed text
        // when the dialog closes. The unchanged snapshot then shows that view mode writes nothing.
        d.CommentEdi->setPlainText(u("změna"));
    });
    const QStringList before = Snapshot();
    EXPECT_FALSE(Rdn->EditRoadLap({1, 2}, false));
    EXPECT_FALSE(okShown);
    EXPECT_TRUE(commentLocked);
    EXPECT_EQ(Snapshot(), before);
    TRoadLapRec rec;
    Rdn->RoadlapRec({1, 2}, rec);
    EXPECT_TRUE(rec.Comment.isEmpty());
}

TEST_F(RdnDialogs, TheLapDialogShowsItsValues)
{
    InDialog<TRoadLapDlg>([&](TRoadLapDlg& d) {
        EXPECT_EQ(d.Junction1Edi->text(), u("2"));
        EXPECT_EQ(d.Junction2Edi->text(), u("4"));
        EXPECT_EQ(d.RoadNameEdi->text(), u("125 (D11 - D11)"));
        EXPECT_EQ(d.RoadNumberEdi->text(), u("125"));
        // The combo's index equals the numeric value of the road class.
        EXPECT_EQ(d.RoadClassEdi->currentIndex(), int(rcMotorWay2));
        EXPECT_EQ(d.RoadDirectionEdi->text(), TrafficDirectionNames[tdTwoWay]);
    });
    Rdn->EditRoadLap({2, 4}, false);
    // Without a run of the body none of its expectations would be evaluated, so the count keeps
    // the test from passing empty.
    EXPECT_EQ(Runs, 1);
}

TEST_F(RdnDialogs, TheRoadsHistoryShowsTheUpdateDateAndTimeOfDay)
{
    TIdaError error;
    const IRoadFilePtr roads = TRoadFile::Open(Db, RoadTableName, error);
    ASSERT_TRUE(roads);
    TRoadRec rec;
    ASSERT_TRUE(roads->ReadRoad(u("D11"), rec));
    // 20 December 2026, 14:30:00.
    rec.History.UpdateTime = 46376 + 14.5 / 24;
    ASSERT_TRUE(roads->WriteRoad(rec, false));
    roads->Close();
    QString time;
    TDateTime date = 0;
    InDialog<TRoadDlg>([&](TRoadDlg& d) {
        time = d.tedUpdateTime->text();
        date = d.UpdateDateEdi->Date();
    });
    Rdn->EditRoad(u("D11"), false);
    EXPECT_EQ(time, u("14:30:00"));
    // The date field holds the whole day alone, 46376, without the fraction that went to the time
    // field.
    EXPECT_DOUBLE_EQ(date, 46376);
}

TEST_F(RdnDialogs, TheArmsOfAJunction)
{
    QString arms;
    InDialog<TJunctionDlg>([&](TJunctionDlg& d) {
        d.PageControl->SetActivePage(d.LapSht);
        QApplication::processEvents();
        // The text is read only after the page was shown and events were processed, since showing
        // the page is what computes it.
        arms = Memo(d.LapsEdi);
        // A second showing keeps the text.
        d.PageControl->SetActivePage(d.MainSht);
        // The marker would be overwritten if showing the page again computed the arms anew.
        d.LapsEdi->setPlainText(u("x"));
        d.PageControl->SetActivePage(d.LapSht);
        EXPECT_EQ(Memo(d.LapsEdi), u("x"));
    });
    Rdn->EditJunction(2, false);
    // The laps that start at junction 2 come before the one that ends there, so 1 - 2 stands last
    // despite its lower number.
    EXPECT_EQ(arms, u("Ramena křižovatky: \n  D11 (2 - 3)\n  125 (2 - 4)\n  D11 (1 - 2)"));
}

TEST_F(RdnDialogs, TheLapsOfARoadWithTheirSums)
{
    TIdaError error;
    const IRoadLapFilePtr laps = TRoadLapFile::Open(Db, RoadLapTableName, error);
    ASSERT_TRUE(laps);
    TRoadLapRec rec;
    ASSERT_TRUE(laps->ReadRoadLap(TRoadLap{1, 2}, rec));
    rec.StatInclude = true;
    // The fraction makes the rounding visible: 19999.6 m is shown as 20 000 m.
    rec.Length = 19999.6;
    ASSERT_TRUE(laps->WriteRoadLap(rec, false));
    laps->Close();
    QString text;
    InDialog<TRoadDlg>([&](TRoadDlg& d) {
        d.PageControl->SetActivePage(d.LapSht);
        QApplication::processEvents();
        text = Memo(d.LapsEdi);
    });
    Rdn->EditRoad(u("D11"), false);
    // Only lap 1 - 2 is marked for the stationing, so that sum is 20 000 m, while the total and
    // map lengths take in both laps and give 40 000 m.
    EXPECT_EQ(text, u("Úseky: \n1 - 2 (20 000 m) stan\n    D11\n2 - 3 (20 000 m)\n    D11\n\n"
                      "Délka staničení: 20 000 m\nCelková délka: 40 000 m\nMapová délka: 40 000 m"));
}

TEST_F(RdnDialogs, ALapWithoutStreetLapsListsTheHeadingAndZeroSums)
{
    // The street network answers no street laps and lengths of 0.
    Layers->SetLayer(ltStn, std::make_shared<ILayerStn>());
    QString text;
    InDialog<TRoadLapDlg>([&](TRoadLapDlg& d) {
        d.PageControl->SetActivePage(d.LapSht);
        QApplication::processEvents();
        text = Memo(d.LapsEdi);
    });
    Rdn->EditRoadLap({1, 2}, false);
    EXPECT_EQ(text, u("Uliční úseky: \n\nInventární délka: 0 m\nDélka staničení: 0 m\nCelková délka: 0 m\nMapová délka: 0 m"));
    // With no street layer at all the page shows a message in place of the heading and sums,
    // unlike a layer that merely finds no laps.
    Layers->SetLayer(ltStn, nullptr);
    InDialog<TRoadLapDlg>([&](TRoadLapDlg& d) {
        d.PageControl->SetActivePage(d.LapSht);
        QApplication::processEvents();
        text = Memo(d.LapsEdi);
    });
    Rdn->EditRoadLap({1, 2}, false);
    EXPECT_EQ(text, u("Vrstva uliční sítě nenalezena!"));
}

TEST_F(RdnDialogs, TheLocationPagesAndTheirMissingObjects)
{
    QStringList texts;
    // The dialog parameter is generic because the road and the lap dialog are different classes
    // with differently named pages.
    const auto page = [&](auto& d, TcrPage* P, TcrMemo* M) {
        d.PageControl->SetActivePage(P);
        QApplication::processEvents();
        texts << Memo(M);
    };
    InDialog<TRoadDlg>([&](TRoadDlg& d) { page(d, d.IntersectionSht, d.IntersectionEdi); });
    Rdn->EditRoad(LonelyRoad, false);
    InDialog<TRoadLapDlg>([&](TRoadLapDlg& d) { page(d, d.LocalizationSht, d.IntersectionEdi); });
    Rdn->EditRoadLap(LonelyLap, false);
    EXPECT_EQ(texts, (QStringList{u("Grafický polis nenalezen!"), u("Chyba: Neexistuje objekt úseku silniční sítě!")}));
    // A busy cursor set while a page is computed has to be taken off on the failing paths too;
    // null means that none is left.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(RdnDialogs, TheAreasALapRunsThroughAndTheAreaAJunctionLiesIn)
{
    using namespace area_layer_doubles;
    const auto dst = std::make_shared<TDistricts>();
    dst->Names = {{1, u("Praha 1")}, {2, u("Praha 2")}};
    // The shorter stretch is given first so that the expected order can't come from the input.
    // 18799.123 is cut to 18799,12, and 1200.5 is written as 1200,5 without a padding zero.
    dst->Items = {TIntersection{1, 1200.5, {}}, TIntersection{2, 18799.123, {}}};
    dst->Located = 2;
    const auto cad = std::make_shared<TCadastres>();
    // The cadastre has a name but neither intersections nor a located area. The lap's page still
    // prints its heading, while the junction's page leaves the cadastre out altogether.
    cad->Names = {{5, u("Nové Město")}};
    Layers->SetLayer(ltDst, dst);
    Layers->SetLayer(ltCad, cad);
    QString lap, junction;
    InDialog<TRoadLapDlg>([&](TRoadLapDlg& d) {
        d.PageControl->SetActivePage(d.LocalizationSht);
        QApplication::processEvents();
        lap = Memo(d.IntersectionEdi);
    });
    Rdn->EditRoadLap({1, 2}, false);
    InDialog<TJunctionDlg>([&](TJunctionDlg& d) {
        d.PageControl->SetActivePage(d.LocalizationSht);
        QApplication::processEvents();
        junction = Memo(d.IntersectionEdi);
    });
    Rdn->EditJunction(2, false);
    Layers->SetLayer(ltDst, nullptr);
    Layers->SetLayer(ltCad, nullptr);
    // Longest first, to hundredths; a layer without intersections keeps its heading.
    EXPECT_EQ(lap, u("Městské části:\n  Praha 2 - 18799,12 m\n  Praha 1 - 1200,5 m\n\nKatastry:\n"));
    EXPECT_EQ(junction, u("Městská část:\n  Praha 2\n"));
    // One question holding one item is expected on the district double, although two dialogs were
    // opened.
    ASSERT_EQ(dst->Asked.size(), 1);
    EXPECT_EQ(dst->Asked[0].size(), 1);
}

// The street network of a road lap: two street laps, one in the inventory
// and one counted into the stationing, with the sums the test gives.
class TLapStreets : public ILayerStn
{
public:
    void RoadLapLaps(const TRoadLap& RoadLap, TStreetLapsInfo& Laps) override
    {
        // The lap asked for is kept so that the test can check that the dialog passed on its own
        // lap.
        Asked = RoadLap;
        TStreetLapInfo a, b;
        a.StreetLap = {10, 11};
        b.StreetLap = {11, 12};
        Laps = {a, b};
    }
    bool StreetLapRec(const TStreetLap& Lap, TStreetLapRec& Rec) override
    {
        Rec = TStreetLapRec();
        Rec.StreetLap = Lap;
        // The lengths round in opposite directions, 1234.4 to 1 234 and 99.6 to 100. Each lap also
        // carries just one of the two flags, so the marks inv and stat can be told apart.
        Rec.Length = Lap.Crossing1 == 10 ? 1234.4f : 99.6f;
        Rec.StreetInventory = Lap.Crossing1 == 10;
        Rec.StatInclude = Lap.Crossing1 == 11;
        return true;
    }
    bool StreetLapName(const TStreetLap& Lap, bool WithStreet, QString& Name) override
    {
        // The plus sign appears only when the name is asked for with its street, which makes that
        // argument visible in the dialog's text.
        Name = QStringLiteral("Husova %1%2").arg(Lap.Crossing1).arg(WithStreet ? "+" : "");
        return true;
    }
    // Each length type gets its own value, so a sum under the wrong label would show: type 0 gives
    // 1000.4, shown as 1 000 m, and type 3 gives 4000.4, shown as 4 000 m.
    double RoadLapLength(const TRoadLap&, TStreetLengthType Type) override { return 1000.0 * (int(Type) + 1) + 0.4; }
    TRoadLap Asked;
};

TEST_F(RdnDialogs, TheStreetLapsOfARoadLapWithTheirMarksAndSums)
{
    const auto stn = std::make_shared<TLapStreets>();
    Layers->SetLayer(ltStn, stn);
    QString text;
    InDialog<TRoadLapDlg>([&](TRoadLapDlg& d) {
        d.PageControl->SetActivePage(d.LapSht);
        QApplication::processEvents();
        text = Memo(d.LapsEdi);
    });
    Rdn->EditRoadLap({2, 3}, false);
    Layers->SetLayer(ltStn, nullptr);
    EXPECT_EQ(stn->Asked, (TRoadLap{2, 3}));
    // The sums are the layer's answers and not added up from the listed laps, whose 1 234 m and
    // 100 m would make about 1 334 m.
    EXPECT_EQ(text, u("Uliční úseky: \n10 - 11 (1 234 m) inv\n    Husova 10+\n11 - 12 (100 m) stat\n    Husova 11+\n\n"
                      "Inventární délka: 1 000 m\nDélka staničení: 2 000 m\nCelková délka: 3 000 m\nMapová délka: 4 000 m"));
}

} // namespace rdnrecorddlgstest
