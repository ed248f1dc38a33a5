// The deeds browser offscreen over a real deeds table of the fixture's
// store: the boundary command only for a row with a graphic object (the
// layer double localises, the form closes), the graphic links valid when
// the stored time and the pile's time agree within a millisecond, the
// refresh of the focused property's rows and the request to rebuild the
// whole table handed back by Execute.
#include "kernel/layers/parcels/CadastreFixture.h"
#include "kernel/layers/parcels/ParLayerDouble.h"

#include "kernel/browsers/gui/BrowserFormSupport.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/layers/parcels/IsknCodebook.h"
#include "kernel/layers/parcels/JpvBrwFile.h"
#include "kernel/layers/parcels/gui/BrwJpv.h"
#include "support/ShownMessages.h"

#include <QAction>

#include <gtest/gtest.h>

#include <ostream>

namespace brwjpvtest {

using karbo::test::WhileModal;

class TLayer : public par_layer_double::TParLayer
{
public:
    // Takes the place of moving the map and just records the object number, so a test can see
    // which parcel the form asked for.
    void LocalizePlot(int32_t Id_Ent) override { Localized << Id_Ent; }
    QList<int32_t> Localized;
};

class TLayers : public ILayerMgr
{
public:
    std::shared_ptr<TLayer> Par = std::make_shared<TLayer>();
    // Only the parcel layer exists here. Other layer kinds give null.
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Layer) override { return Layer == ltPar ? Par : nullptr; }
};

// The standard cadastre with the relations J1 (parcel 1001, its area object
// 5 in block 1) and J2 (parcel 1004, without graphics), and their deeds
// table built.
class DeedsForm : public CadastreStore
{
protected:
    void SetUp() override
    {
        CadastreStore::SetUp();
        AddAsc();
        Standard();
        StandardOwners();
        CreateBlock(btJPV);
        // The deeds table is built from these rows further down, so all source data must be
        // complete before ActualTable runs.
        Insert(QStringLiteral("JPV"), {{"ID", "J1"}, {"PAR_ID_K", "1001"}, {"TYPRAV_KOD", "10"},
                                       {"POPIS_PRAVNIHO_VZTAHU", "staré"}});
        Insert(QStringLiteral("JPV"), {{"ID", "J2"}, {"PAR_ID_K", "1004"}, {"TYPRAV_KOD", "10"}});
        {
            IidaTablePtr par = Ida->TableOpen(Session, Db, QStringLiteral("PAR"), QString());
            TidaRecordBuffer rec(par);
            ASSERT_TRUE(par->RecordFindF({QStringLiteral("1001")}, rec.Data(), true));
            // Gives parcel 1001 its graphic object before the deeds table is built. Parcel 1004 is
            // left as it was, so J1 and J2 differ in whether the boundary command is offered.
            rec.Set(QStringLiteral("ID_BLOCK"), 1);
            rec.Set(QStringLiteral("ID_ENT"), 5);
            ASSERT_TRUE(par->RecordModify(rec.Data(), true));
            par->Close();
        }
        TIdaError e;
        File = TJpvBrwFile::Open(joPAR, Db, true, e, nullptr);
        ASSERT_TRUE(File) << IdaErrorToStr(e).toStdString();
        QString log;
        // Builds the deeds table from the relations and parcels written above. Later changes to
        // JPV or PAR do not show in it until it is refreshed.
        ASSERT_EQ(File->ActualTable(log), lrOK) << log.toStdString();
        Map->SetLayers(Layers);
    }
    void TearDown() override
    {
        Map->SetLayers(nullptr);
        // File is still null when SetUp stopped early, while TearDown runs all the same. It is
        // closed before the base class takes the store down.
        if (File)
            File->Close();
        File.reset();
        CadastreStore::TearDown();
    }

    // Execute blocks while the form is open, so Body is registered first and called from inside
    // the modal run. The rebuild request is passed out through ActualTbl when the caller gives
    // one.
    void Browse(const std::function<void(TfrmBrwJpv&)>& Body, bool* ActualTbl = nullptr)
    {
        TWizardFields columns;
        GetJpvWizardFields(joPAR, columns);
        bool ran = false;
        WhileModal<TfrmBrwJpv>([&](TfrmBrwJpv& B) {
            ran = true;
            Body(B);
        });
        bool actual = false;
        TfrmBrwJpv::Execute(File->GetDataSource(), columns, QStringLiteral("PAR_JPV_PAR"), QStringLiteral("Listiny"),
                            actual);
        // Without this check, a form that never opened would leave the expectations inside Body
        // unchecked and the test would pass.
        EXPECT_TRUE(ran);
        if (ActualTbl)
            *ActualTbl = actual;
    }
    static void Focus(TfrmBrwJpv& B, const char* JpvId)
    {
        // Looks the row up by its JPV_ID value in the top-level nodes. If no row matches, the
        // focus stays where it was.
        for (const auto& node : B.IdaBrowser->RootNode()->Children)
            if (B.IdaBrowser->DataSource()
                    ->GetTrueValue(B.IdaBrowser->Row(node.get())->Record.data(), QStringLiteral("JPV_ID"))
                    .toString() == QLatin1String(JpvId))
                B.IdaBrowser->SetFocusedNode(node.get());
    }
    QString FocusedText(TfrmBrwJpv& B)
    {
        // Without a focused row the result is an empty string, so a lost focus shows up as a wrong
        // text and not as a crash.
        TidaBrowserRow* row = B.IdaBrowser->Row(B.IdaBrowser->FocusedNode());
        return row ? B.IdaBrowser->DataSource()
                         ->GetTrueValue(row->Record.data(), QStringLiteral("POPIS_PRAVNIHO_VZTAHU"))
                         .toString()
                   : QString();
    }

    IJpvBrwFilePtr File;
    std::shared_ptr<TLayers> Layers = std::make_shared<TLayers>();
};

// J2 is focused first, so the test sees the command go from disabled to enabled as the focus
// moves. Triggering it must pass on object 5 and hide the form while Body is still running.
TEST_F(DeedsForm, BoundaryOnlyForARowWithGraphicsAndTheFormCloses)
{
    bool closed = false;
    Browse([&](TfrmBrwJpv& B) {
        Focus(B, "J2");
        EXPECT_FALSE(B.sbtViewOne->isEnabled());
        Focus(B, "J1");
        EXPECT_TRUE(B.sbtViewOne->isEnabled());
        B.sbtViewOne->trigger();
        closed = !B.isVisible();
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(Layers->Par->Localized, QList<int32_t>{5});
}

struct ValidityCase
{
    const char* Name;
    // How far the stored time lies from the pile's time, in milliseconds. Negative values are
    // earlier.
    double StoredOffsetMs; // NaN: no stored time
    bool Pile;
    bool Valid;
};
void PrintTo(const ValidityCase& c, std::ostream* os) { *os << c.Name; }
class DeedsGraphics : public DeedsForm, public testing::WithParamInterface<ValidityCase>
{
};
TEST_P(DeedsGraphics, ValidWithinOneMillisecond)
{
    const ValidityCase& c = GetParam();
    const TDateTime pile = EncodeDate(2025, 3, 1) + 0.5;
    // NaN is unequal to every number, itself included, so it has to be detected with isnan and not
    // by comparison.
    if (!std::isnan(c.StoredOffsetMs)) {
        const auto table = std::dynamic_pointer_cast<IidaTable>(File->GetDataSource());
        // Times are counted in days and a day has 86400000 ms, so an offset of 2 ms adds about
        // 0.000000023 to the pile's time.
        ASSERT_TRUE(table && WriteGrfInfo(*table, pile + c.StoredOffsetMs / 86400000.0));
    }
    Layers->Par->PilePresent = c.Pile;
    Asc->TableTimes[Db + QStringLiteral("\\Plot_Pile")] = pile;
    // Starts as the opposite of the expected value, so the case fails if the form never sets it.
    bool valid = !c.Valid;
    Browse([&](TfrmBrwJpv& B) { valid = B.ValidGrData(); });
    EXPECT_EQ(valid, c.Valid);
}
// Half a millisecond is within the tolerance, two are not, and an earlier time is refused just
// like a later one. When either side has no time to compare, the links count as valid: NoPile
// passes with the same 2 ms that fail when the pile is present.
const ValidityCase ValidityCases[] = {
    {"SameMoment", 0, true, true},
    {"HalfMillisecond", 0.5, true, true},
    {"TwoMilliseconds", 2, true, false},
    {"AnHourEarlier", -3600000, true, false},
    {"NothingStored", std::nan(""), true, true},
    {"NoPile", 2, false, true},
};
INSTANTIATE_TEST_SUITE_P(Times, DeedsGraphics, testing::ValuesIn(ValidityCases),
                         [](const auto& i) { return std::string(i.param.Name); });

TEST_F(DeedsForm, RefreshOfTheFocusedRecord)
{
    {
        IidaTablePtr jpv = Ida->TableOpen(Session, Db, QStringLiteral("JPV"), QString());
        TidaRecordBuffer rec(jpv);
        ASSERT_TRUE(jpv->RecordFindF({QStringLiteral("J1")}, rec.Data(), true));
        // The source row changes after the deeds table was built, so the browser must still show
        // the old text until the refresh is run.
        rec.Set(QStringLiteral("POPIS_PRAVNIHO_VZTAHU"), QStringLiteral("nové"));
        ASSERT_TRUE(jpv->RecordModify(rec.Data(), true));
        jpv->Close();
    }
    TShownMessages shown;
    QString before;
    QString after;
    Browse([&](TfrmBrwJpv& B) {
        Focus(B, "J1");
        before = FocusedText(B);
        B.tbxRefreshRecClick();
        // The row is focused again so that the text read does not depend on where the refresh
        // leaves the focus.
        Focus(B, "J1");
        after = FocusedText(B);
    });
    EXPECT_EQ(before, QStringLiteral("staré"));
    EXPECT_EQ(after, QStringLiteral("nové"));
    EXPECT_EQ(shown.Texts, QStringList{QStringLiteral("Aktualizace záznamů listin dokončena.")});
}

TEST_F(DeedsForm, RefreshOfAParcelGoneShowsTheFailure)
{
    // All parcels are removed after the deeds table was built. The browser can still show and
    // focus J1, but the refresh no longer finds its parcel and must report that.
    ASSERT_TRUE(Ida->TableOpen(Session, Db, QStringLiteral("PAR"), QString())->Clear());
    TShownMessages shown;
    Browse([&](TfrmBrwJpv& B) {
        Focus(B, "J1");
        B.tbxRefreshRecClick();
    });
    EXPECT_EQ(shown.Texts, QStringList{QStringLiteral("Chyba aktualizace.<br>Záznam parcely nebyl nalezen !")});
}

TEST_F(DeedsForm, RequestToRebuildTheWholeTableIsReturned)
{
    bool actual = false;
    Browse([&](TfrmBrwJpv& B) { B.tbxRefreshTbl->trigger(); }, &actual);
    EXPECT_TRUE(actual);
    // The second run presses nothing and must overwrite the true left by the first, which shows
    // that a request is not carried over to the next opening.
    Browse([&](TfrmBrwJpv&) {}, &actual);
    EXPECT_FALSE(actual);
}

} // namespace brwjpvtest
