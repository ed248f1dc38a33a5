// The crossing record dialog offscreen over the network's real crossing,
// street and section tables: the record shown, viewing that changes
// nothing, OK stamping the history with the server's pinned time, the arms
// asked for once, and the areas the crossing's point lies in.
#include "AreaLayerDoubles.h"
#include "StreetNetWorld.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/CrTimeEdit.h"
#include "kernel/controls/PageControl.h"
#include "kernel/layers/streets/gui/EditCrossingDlg.h"

#include <QPushButton>

#include <ostream>

namespace editcrossingdlgtest {

using namespace area_layer_doubles;

namespace {

// The network's layer and the three area layers; a missing one answers none.
class TCrossingLayers : public ILayerMgr
{
public:
    // A pointer that has been reset is passed on as null, which is how a test takes a layer away
    // from the dialog.
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Type) override
    {
        switch (Type) {
        case ltStn: return Stn;
        case ltDst: return Dst;
        case ltCad: return Cad;
        case ltSec: return Sec;
        default: return nullptr;
        }
    }
    std::shared_ptr<ILayerStn> GetStn() override { return Stn; }

    // Starts empty and is filled in SetUp, since the network layer belongs to the base fixture;
    // the area layers below are created with this object.
    std::shared_ptr<ILayerStn> Stn;
    std::shared_ptr<TDistricts> Dst = std::make_shared<TDistricts>();
    std::shared_ptr<TCadastres> Cad = std::make_shared<TCadastres>();
    std::shared_ptr<TSectors> Sec = std::make_shared<TSectors>();
};

class EditCrossingDlgTest : public StreetNetWorld
{
protected:
    void SetUp() override
    {
        StreetNetWorld::SetUp();
        if (HasFatalFailure())
            return;
        // NetStn is used only after the base's SetUp has succeeded.
        Areas->Stn = NetStn;
        // District 4 is the one stored with crossing 51 and 2 is the one picked in the edit test,
        // so both need a name.
        Areas->Dst->Names = {{2, QStringLiteral("Nové Sady")}, {4, QStringLiteral("Lazce")}};
        // Cadastre 10, the one of crossing 51, is left out on purpose: the dialog must then show
        // an empty field.
        Areas->Cad->Names = {{11, QStringLiteral("Hodolany")}, {12, QStringLiteral("Olomouc-město")}};
        Areas->Sec->Names = {{5, QStringLiteral("Sever")}};
        // From here on the dialog gets its layers from Areas, so a test can still change the
        // doubles before it calls Run.
        Map->SetLayers(Areas);
    }
    // Crossing 51 as stored, with a history of user 3.
    TCrossingRec Stored()
    {
        TCrossingRec rec;
        // EXPECT and not ASSERT, because ASSERT needs a function that returns void.
        EXPECT_TRUE(NetStn->Crossings->ReadCrossing(51, rec));
        rec.Comment = QStringLiteral("Světelná signalizace");
        // The fields are creation time, creating user, update time and updating user. Times are
        // days with a fraction, so 45002.25 is a quarter into its day. Comment and history are set
        // only in memory; the row in the table keeps its own.
        rec.History = THistoryRec{45001.5, 3, 45002.25, 3};
        return rec;
    }
    bool Run(TCrossingRec& Rec, bool Edit, std::function<void(TEditCrossingDlg&)> Body)
    {
        // Body is registered before Execute, which opens the dialog and returns once it is closed,
        // true only in the tests that confirm with OK.
        Answer<TEditCrossingDlg>(std::move(Body));
        return TEditCrossingDlg::Execute(Rec, Edit);
    }

    std::shared_ptr<TCrossingLayers> Areas = std::make_shared<TCrossingLayers>();
};

} // namespace

TEST_F(EditCrossingDlgTest, ViewingShowsTheRecordAndChangesNothing)
{
    TCrossingRec rec = Stored();
    // A full copy, so the comparison at the end covers the fields the dialog does not show as
    // well.
    const TCrossingRec before = rec;
    EXPECT_FALSE(Run(rec, false, [](TEditCrossingDlg& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Křižovatka uliční sítě"));
        EXPECT_EQ(f.PageControl->ActivePage(), f.MainSht);
        EXPECT_EQ(f.NumberEdi->text(), QStringLiteral("51"));
        EXPECT_EQ(f.NameEdi->text(), QStringLiteral("Křižovatka 51"));
        // Main street 2, second street 1.
        EXPECT_EQ(f.StreetsEdi->text(), QStringLiteral("Ulice 002 - Ulice 001"));
        // District 1 + 51 % 4 = 4, cadastre 10 + 51 % 3 = 10 (no name).
        EXPECT_EQ(f.DistrictEdi->text(), QStringLiteral("Lazce"));
        EXPECT_EQ(f.CadasterEdi->text(), QString());
        EXPECT_EQ(f.CommentEdi->toPlainText(), QStringLiteral("Světelná signalizace"));
        EXPECT_EQ(f.CreationUserEdi->text(), QStringLiteral("mala"));
        EXPECT_EQ(f.UpdateUserEdi->text(), QStringLiteral("mala"));
        // Only the part of the day is shown here: 45002.25 gives 0.25.
        EXPECT_DOUBLE_EQ(f.tedUpdateTime->Time(), 0.25);
        EXPECT_FALSE(f.OKBtn->isVisible());
        EXPECT_EQ(f.CancelBtn->property("ImageIndex").toInt(), 3);
        for (bool readOnly : {f.NameEdi->ReadOnly(), f.CommentEdi->ReadOnly(), f.DistrictEdi->ReadOnly(),
                              f.CadasterEdi->ReadOnly()})
            EXPECT_TRUE(readOnly);
        // Whatever lands in the fields, closing keeps the record.
        f.NameEdi->setText(QStringLiteral("Jiný název"));
        // Read-only stops the user's typing but not a call from code, so the fields do hold new
        // text when the dialog closes.
        f.CommentEdi->setPlainText(QStringLiteral("Jiná poznámka"));
        f.CancelBtn->click();
    }));
    // The edited texts must not have reached the record, as only OK carries the fields over.
    EXPECT_EQ(rec, before);
    EXPECT_EQ(Runs, 1);
}

struct StampCase
{
    const char* Name;
    // All zeros stand for a record without a history: OK then fills creation and update alike with
    // 46000.75 and user 42. A record that has a history keeps its creation, 45001.5 by user 3, and
    // only the update changes.
    THistoryRec Before;
    THistoryRec After;
};
void PrintTo(const StampCase& c, std::ostream* os) { *os << c.Name; }

class EditCrossingDlgStamp : public EditCrossingDlgTest, public testing::WithParamInterface<StampCase>
{
};

TEST_P(EditCrossingDlgStamp, OKTakesTheEditsAndStampsTheUpdate)
{
    const StampCase& c = GetParam();
    TCrossingRec rec = Stored();
    rec.History = c.Before;
    // What the district double answers when the dialog lets the user choose; it turns the stored 4
    // into 2.
    Areas->Dst->Pick = 2;
    EXPECT_TRUE(Run(rec, true, [](TEditCrossingDlg& f) {
        EXPECT_TRUE(f.OKBtn->isVisible());
        EXPECT_FALSE(f.NameEdi->ReadOnly());
        f.NameEdi->setText(QStringLiteral("U Lípy"));
        f.CommentEdi->setPlainText(QStringLiteral("Nová poznámka"));
        // Calls the handler directly instead of clicking the small button inside the field.
        f.DistrictEdiButtonClick();
        EXPECT_EQ(f.DistrictEdi->text(), QStringLiteral("Nové Sady"));
        f.OKBtn->click();
    }));
    // Read again from the table, which the dialog has not written to, so this is the record as it
    // was before the edits. It has to happen before WriteCrossing below.
    TCrossingRec expected = Stored();
    expected.Name = QStringLiteral("U Lípy");
    expected.Comment = QStringLiteral("Nová poznámka");
    expected.District = 2;
    expected.History = c.After;
    EXPECT_EQ(rec, expected);
    // The record goes back as it came through the dialog.
    ASSERT_TRUE(NetStn->Crossings->WriteCrossing(rec, false));
    TCrossingRec back;
    ASSERT_TRUE(NetStn->Crossings->ReadCrossing(51, back));
    EXPECT_EQ(back, expected);
}

// The server's time is pinned at 46000.75; user 42 is logged in.
INSTANTIATE_TEST_SUITE_P(Records, EditCrossingDlgStamp,
                         testing::Values(StampCase{"New", THistoryRec{0, 0, 0, 0}, THistoryRec{46000.75, 42, 46000.75, 42}},
                                         StampCase{"Existing", THistoryRec{45001.5, 3, 45002.25, 3},
                                                   THistoryRec{45001.5, 3, 46000.75, 42}}));

TEST_F(EditCrossingDlgTest, TheArmsPageAsksTheLayerOnce)
{
    TCrossingRec rec = Stored();
    Run(rec, false, [&](TEditCrossingDlg& f) {
        // Opening the dialog must not ask for the arms; the question belongs to the first visit to
        // their page.
        EXPECT_TRUE(NetStn->ShoulderAsked.isEmpty());
        f.PageControl->SetActivePage(f.LapsSht);
        // Section 51 starts at the crossing in street 2, section 50 ends there in street 1.
        EXPECT_EQ(f.LapsEdi->toPlainText(),
                  QStringLiteral("Ramena křižovatky: \nUlice 002 (51 - 52)\nUlice 001 (50 - 51)"));
        // Leaving the page and coming back would ask a second time if the page were filled on each
        // visit.
        f.PageControl->SetActivePage(f.MainSht);
        f.PageControl->SetActivePage(f.LapsSht);
        EXPECT_TRUE(f.LapsEdi->ReadOnly());
    });
    // Compares the whole list, so it checks both that there was one question and that it was about
    // crossing 51.
    EXPECT_EQ(NetStn->ShoulderAsked, QList<int32_t>{51});
}

// ---- the location page ---------------------------------------------------------------------------

struct LocationCase
{
    const char* Name;
    // Whether the crossing has a point on the map at all; without one the page shows an error
    // instead of areas.
    bool Object;
    // The district, cadastre and sector numbers are what the doubles answer for the point; 0 means
    // it lies in none.
    int32_t District;
    int32_t Cadaster;
    int32_t Sector;
    bool AreaLayers;
    // Joined with line breaks for the comparison. Each area's block ends with an empty string, so
    // OnlyTheSector expects a text that ends in a line break.
    QStringList Lines;
};
void PrintTo(const LocationCase& c, std::ostream* os) { *os << c.Name; }

class EditCrossingDlgLocation : public EditCrossingDlgTest, public testing::WithParamInterface<LocationCase>
{
};

TEST_P(EditCrossingDlgLocation, NamesTheAreasThePointLiesIn)
{
    const LocationCase& c = GetParam();
    // Kept so that the loop at the end can check that the layers were given this very object.
    const std::shared_ptr<IGrfObject> point = c.Object ? PointOf(51, 100, 200) : nullptr;
    Areas->Dst->Located = c.District;
    Areas->Cad->Located = c.Cadaster;
    Areas->Sec->Located = c.Sector;
    // Taken before the layers may be reset. After a reset these raw pointers may dangle, which is
    // why the test returns before the loop when there are no area layers.
    const QList<TAreas*> areas{Areas->Dst.get(), Areas->Cad.get(), Areas->Sec.get()};
    if (!c.AreaLayers) {
        Areas->Dst.reset();
        Areas->Cad.reset();
        Areas->Sec.reset();
    }
    TCrossingRec rec = Stored();
    Run(rec, false, [&](TEditCrossingDlg& f) {
        // Still empty on the first page, so the layers are asked only when the location page is
        // opened.
        EXPECT_TRUE(f.IntersectionEdi->toPlainText().isEmpty());
        f.PageControl->SetActivePage(f.LocalizationSht);
        EXPECT_EQ(f.IntersectionEdi->toPlainText(), c.Lines.join(u'\n'));
        // The second visit must neither add to the text nor ask the layers again; the count of one
        // below depends on it.
        f.PageControl->SetActivePage(f.MainSht);
        f.PageControl->SetActivePage(f.LocalizationSht);
    });
    if (!c.AreaLayers)
        return;
    // Each layer is asked once, with the crossing's point and the half share.
    for (TAreas* area : areas) {
        // The missing point is noticed before any layer is asked.
        if (!c.Object) {
            EXPECT_TRUE(area->LocateAsked.isEmpty());
            continue;
        }
        ASSERT_EQ(area->LocateAsked.size(), 1);
        EXPECT_EQ(area->LocateAsked[0].first, point);
        EXPECT_DOUBLE_EQ(area->LocateAsked[0].second, 0.5);
    }
}

// NoAreaLayers and NoObject keep the numbers of AllAreas, so the missing layers or the missing
// point alone account for the different text. NoArea has every number 0, and its empty list joins
// to an empty text with no headings.
INSTANTIATE_TEST_SUITE_P(
    Points, EditCrossingDlgLocation,
    testing::Values(
        LocationCase{"AllAreas", true, 2, 11, 5, true,
                     {QStringLiteral("Městská část:"), QStringLiteral("  Nové Sady"), QString(), QStringLiteral("Katastr:"),
                      QStringLiteral("  Hodolany"), QString(), QStringLiteral("Oblast:"), QStringLiteral("  Sever"),
                      QString()}},
        LocationCase{"OnlyTheSector", true, 0, 0, 5, true, {QStringLiteral("Oblast:"), QStringLiteral("  Sever"), QString()}},
        LocationCase{"NoArea", true, 0, 0, 0, true, {}},
        LocationCase{"NoAreaLayers", true, 2, 11, 5, false, {}},
        LocationCase{"NoObject", false, 2, 11, 5, true,
                     {QStringLiteral("Chyba: Neexistuje objekt křižovatky uliční sítě!")}}));

} // namespace editcrossingdlgtest
