// The street record dialog offscreen over the network's real street and lap
// tables: the record shown read-only, the name checks that keep the dialog
// open, OK stamping the history, the laps page with its lengths and the
// areas the street's line runs through, each page filled once.
#include "AreaLayerDoubles.h"
#include "StreetNetWorld.h"
#include "kernel/base/Messages.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/CrTimeEdit.h"
#include "kernel/controls/PageControl.h"
#include "kernel/layers/streets/gui/EditStreetDlg.h"
#include "kernel/objects/ObjLine.h"

#include <QPushButton>

#include <ostream>

namespace editstreetdlgtest {

using namespace area_layer_doubles;

namespace {

// The network's layer over the real tables, with what the dialog asks
// beyond them: street numbers by name from the street table, lap names,
// the lengths of the kinds the test sets (each question recorded) and the
// street's line the test gives.
class TStreetStn : public streetnet_world::TNetStn
{
public:
    // Goes to the real table, so the name check meets real streets: Třetí leads to street 3, which
    // is not 700, and is refused, while Sedmistá leads to the edited street itself and is
    // accepted.
    int32_t StreetNumber(const QString& Name) override { return Streets->FindNumber(Name); }
    // The trailing + would give away a request for the name with the street; the laps page is
    // expected to show Úsek 7001/7002 without it.
    bool StreetLapName(const TStreetLap& Lap, bool WithStreet, QString& Name) override
    {
        Name = QStringLiteral("Úsek %1/%2%3").arg(Lap.Crossing1).arg(Lap.Crossing2).arg(WithStreet ? "+" : "");
        return true;
    }
    double StreetLength(int32_t StreetNumber, TStreetLengthType LengthType) override
    {
        // Recorded before answering, so the test sees the order of the questions as well as their
        // number.
        LengthsAsked << std::make_pair(StreetNumber, LengthType);
        // A kind the test has not set gives 0.
        return Lengths.value(LengthType);
    }
    // Only the street chosen by the test has a line. For any other one Obj is cleared and the
    // answer is false, so a caller never keeps an old object.
    bool StreetObj(int32_t StreetNumber, std::shared_ptr<IGrfObject>& Obj) override
    {
        ++ObjAsked;
        Obj = StreetNumber == Street ? Line : nullptr;
        return Obj != nullptr;
    }

    // Keyed by the length kind, whose enum converts to int.
    QMap<int, double> Lengths;
    QList<std::pair<int32_t, TStreetLengthType>> LengthsAsked;
    // 0 matches none of the tested streets, so unless a test sets it, street 700 has no line.
    int32_t Street = 0;
    std::shared_ptr<IGrfObject> Line;
    // Counts failed questions too.
    int ObjAsked = 0;
};

class TStreetLayers : public ILayerMgr
{
public:
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Type) override
    {
        switch (Type) {
        case ltStn: return Stn;
        case ltDst: return Dst;
        // The layer is withheld by a flag and the double itself stays in place, unlike the network
        // layer, which is always given.
        case ltCad: return WithCad ? Cad : nullptr;
        case ltSec: return Sec;
        default: return nullptr;
        }
    }
    std::shared_ptr<ILayerStn> GetStn() override { return Stn; }

    std::shared_ptr<TStreetStn> Stn = std::make_shared<TStreetStn>();
    std::shared_ptr<TDistricts> Dst = std::make_shared<TDistricts>();
    std::shared_ptr<TCadastres> Cad = std::make_shared<TCadastres>();
    std::shared_ptr<TSectors> Sec = std::make_shared<TSectors>();
    bool WithCad = true;
};

// Its own number, so the laps and lengths set for it do not mix with those of the streets already
// in the network.
constexpr int32_t cStreet = 700;

// Each case of a table is named by its own short name.
struct ByName
{
    // Used as the name generator of the suites, so a case runs as, say, Taken instead of under an
    // index. GoogleTest wants such names unique and made of letters, digits or underscores.
    template <class TInfo>
    std::string operator()(const TInfo& Info) const
    {
        return Info.param.Name;
    }
};

class EditStreetDlgTest : public StreetNetWorld
{
protected:
    void SetUp() override
    {
        StreetNetWorld::SetUp();
        if (HasFatalFailure())
            return;
        TStreetStn& stn = *Layers->Stn;
        // The extended layer shares the tables of the base's layer, so streets and laps added
        // through the fixture are what the dialog reads.
        stn.Streets = NetStn->Streets;
        stn.Crossings = NetStn->Crossings;
        stn.Laps = NetStn->Laps;
        AddStreet(cStreet, QStringLiteral("Sedmistá"));
        AddLap(cStreet, 7001, 7002);
        AddLap(cStreet, 7002, 7003);
        // AddLap takes neither lengths nor flags, so they are written straight to the rows, which
        // must exist by then. The two laps get different flags, as the laps page marks one with
        // inv and the other with stan.
        Sql(QStringLiteral("UPDATE \"StreetNet_Lap\" SET Length = 1234.5, StreetInventory = 1 WHERE Crossing1 = 7001"));
        Sql(QStringLiteral("UPDATE \"StreetNet_Lap\" SET Length = 80.25, StatInclude = 1 WHERE Crossing1 = 7002"));
        // Replaces the layers set up by the base, so the dialog talks to the doubles above.
        Map->SetLayers(Layers);
    }
    TStreetRec Stored()
    {
        TStreetRec rec;
        EXPECT_TRUE(NetStn->Streets->ReadStreet(cStreet, rec));
        // Date, comment and history are set on the record only and are not stored, so each call
        // gives the same starting point until a test writes the street.
        rec.RiseDate = 40000;
        rec.Comment = QStringLiteral("Nová čtvrť");
        rec.History = THistoryRec{45001.5, 3, 45002.25, 3};
        return rec;
    }
    bool Run(TStreetRec& Rec, bool Edit, std::function<void(TEditStreetDlg&)> Body)
    {
        Answer<TEditStreetDlg>(std::move(Body));
        return TEditStreetDlg::Execute(Rec, Edit);
    }

    std::shared_ptr<TStreetLayers> Layers = std::make_shared<TStreetLayers>();
};

} // namespace

TEST_F(EditStreetDlgTest, ViewingShowsTheRecordReadOnlyAndChangesNothing)
{
    TStreetRec rec = Stored();
    const TStreetRec before = rec;
    EXPECT_FALSE(Run(rec, false, [](TEditStreetDlg& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Ulice"));
        EXPECT_EQ(f.PageControl->ActivePage(), f.MainSht);
        EXPECT_EQ(f.NumberEdi->text(), QStringLiteral("700"));
        EXPECT_EQ(f.NameEdi->text(), QStringLiteral("Sedmistá"));
        EXPECT_DOUBLE_EQ(f.RiseDateEdi->Date(), 40000);
        EXPECT_EQ(f.CommentEdi->toPlainText(), QStringLiteral("Nová čtvrť"));
        EXPECT_EQ(f.CreationUserEdi->text(), QStringLiteral("mala"));
        // The stored times 45001.5 and 45002.25 appear as parts of a day, 0.5 and 0.25, which also
        // shows that creation and update are not swapped.
        EXPECT_DOUBLE_EQ(f.tedCreationTime->Time(), 0.5);
        EXPECT_DOUBLE_EQ(f.tedUpdateTime->Time(), 0.25);
        EXPECT_FALSE(f.OKBtn->isVisible());
        EXPECT_EQ(f.CancelBtn->text(), QStringLiteral("Návrat"));
        EXPECT_EQ(f.CancelBtn->property("ImageIndex").toInt(), 3);
        for (bool readOnly : {f.NameEdi->ReadOnly(), f.CommentEdi->ReadOnly(), f.RiseDateEdi->ReadOnly()})
            EXPECT_TRUE(readOnly);
        // Set from code despite the read-only field, to show that closing the dialog drops
        // whatever the field holds.
        f.NameEdi->setText(QStringLiteral("Jiná"));
        f.CancelBtn->click();
    }));
    EXPECT_EQ(rec, before);
    EXPECT_EQ(Runs, 1);
}

struct TNameCase
{
    const char* Name;
    // UTF-8, decoded with fromUtf8 where it is used.
    const char* NewName;
    // The warning that keeps the dialog open; empty: accepted.
    const char* Warning;
};
void PrintTo(const TNameCase& c, std::ostream* os) { *os << c.Name; }

class EditStreetDlgName : public EditStreetDlgTest, public testing::WithParamInterface<TNameCase>
{
};

TEST_P(EditStreetDlgName, OKChecksTheNameAgainstTheOtherStreets)
{
    const TNameCase& c = GetParam();
    TStreetRec rec = Stored();
    QStringList shown;
    // Has to live as long as the dialog runs: it collects the warnings in shown, and only their
    // text is kept.
    TMessagePresenterScope scope([&](TAniDialogType, TMsgAlign, const QString&, const QString& Msg, int, bool, bool,
                                     bool&) {
        shown << Msg;
        return true;
    });
    // Read while the dialog is open, as it cannot be asked after Run.
    bool keptOpen = false;
    const bool confirmed = Run(rec, true, [&](TEditStreetDlg& f) {
        // Starts away from the name field on purpose, so that a refused OK has to bring back the
        // main page with the name to correct.
        f.PageControl->SetActivePage(f.HistorySht);
        f.NameEdi->setText(QString::fromUtf8(c.NewName));
        f.OKBtn->click();
        keptOpen = f.isVisible();
        if (keptOpen) {
            EXPECT_EQ(f.PageControl->ActivePage(), f.MainSht);
        }
    });
    // An empty string begins with its terminating zero, so the condition is false for the cases
    // that are to be accepted.
    if (*c.Warning) {
        EXPECT_EQ(shown, QStringList{QString::fromUtf8(c.Warning)});
        EXPECT_TRUE(keptOpen);
        EXPECT_FALSE(confirmed);
        // A refused name must not leak into the caller's record.
        EXPECT_EQ(rec.Name, QStringLiteral("Sedmistá"));
        return;
    }
    EXPECT_TRUE(shown.isEmpty()) << shown.join(u'\n').toStdString();
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(rec.Name, QString::fromUtf8(c.NewName));
}

// Street 3 is "Třetí".
INSTANTIATE_TEST_SUITE_P(Names, EditStreetDlgName,
                         testing::Values(TNameCase{"Own", "Sedmistá", ""}, TNameCase{"Fresh", "Nová ulice", ""},
                                         TNameCase{"Taken", "Třetí", "Jméno ulice je již použito!"},
                                         TNameCase{"Empty", "", "Jméno ulice musí být zadáno!"}),
                         ByName());

struct TStampCase
{
    const char* Name;
    // The zero history of the first case gets both stamps; the second keeps its creation and only
    // has the update replaced.
    THistoryRec Before;
    THistoryRec After;
};
void PrintTo(const TStampCase& c, std::ostream* os) { *os << c.Name; }

class EditStreetDlgStamp : public EditStreetDlgTest, public testing::WithParamInterface<TStampCase>
{
};

TEST_P(EditStreetDlgStamp, OKTakesTheEditsAndStampsTheUpdate)
{
    const TStampCase& c = GetParam();
    TStreetRec rec = Stored();
    rec.History = c.Before;
    EXPECT_TRUE(Run(rec, true, [](TEditStreetDlg& f) {
        EXPECT_TRUE(f.OKBtn->isVisible());
        f.RiseDateEdi->SetDate(41000);
        f.CommentEdi->setPlainText(QStringLiteral("Jiná poznámka"));
        f.OKBtn->click();
    }));
    // A fresh copy from the table, taken before WriteStreet changes the row; only the two edited
    // fields and the history may differ from it.
    TStreetRec expected = Stored();
    expected.RiseDate = 41000;
    expected.Comment = QStringLiteral("Jiná poznámka");
    expected.History = c.After;
    EXPECT_EQ(rec, expected);
    // Writing and reading back shows that the date, the comment and the stamps survive the table.
    ASSERT_TRUE(NetStn->Streets->WriteStreet(rec, false));
    TStreetRec back;
    ASSERT_TRUE(NetStn->Streets->ReadStreet(cStreet, back));
    EXPECT_EQ(back, expected);
}

// The server's time is pinned at 46000.75; user 42 is logged in.
INSTANTIATE_TEST_SUITE_P(Records, EditStreetDlgStamp,
                         testing::Values(TStampCase{"New", THistoryRec{0, 0, 0, 0},
                                                    THistoryRec{46000.75, 42, 46000.75, 42}},
                                         TStampCase{"Existing", THistoryRec{45001.5, 3, 45002.25, 3},
                                                    THistoryRec{45001.5, 3, 46000.75, 42}}),
                         ByName());

TEST_F(EditStreetDlgTest, TheLapsPageListsTheLapsWithTheirLengthsAndTheTotalsOnce)
{
    // The total is the sum of the two laps, 1234.5 + 80.25 = 1314.75. The map length is unrelated
    // to them, so a mixed-up kind would show in the text.
    Layers->Stn->Lengths = {{slInventory, 1234.5}, {slTotal, 1314.75}, {slMap, 2500.4}};
    TStreetRec rec = Stored();
    Run(rec, false, [&](TEditStreetDlg& f) {
        // The lengths are not asked for before their page is opened.
        EXPECT_TRUE(Layers->Stn->LengthsAsked.isEmpty());
        f.PageControl->SetActivePage(f.LapSht);
        // Each lap takes two lines, its ends with length and mark and then its name. Lap lengths
        // keep their decimals, as in 80,25, while the totals are whole metres: 1314.75 becomes 1
        // 315, 2500.4 becomes 2 500, and the half in 1234.5 goes down to 1 234.
        const QStringList expected{QStringLiteral("Úseky: "),
                                   QStringLiteral("7001 - 7002 (1 234,5 m) inv "),
                                   QStringLiteral("  Úsek 7001/7002"),
                                   QStringLiteral("7002 - 7003 (80,25 m) stan "),
                                   QStringLiteral("  Úsek 7002/7003"),
                                   QString(),
                                   QStringLiteral("Inventární délka: 1 234 m"),
                                   QStringLiteral("Celková délka: 1 315 m"),
                                   QStringLiteral("Mapová délka: 2 500 m")};
        EXPECT_EQ(f.LapsEdi->toPlainText().split(u'\n'), expected);
        f.PageControl->SetActivePage(f.MainSht);
        f.PageControl->SetActivePage(f.LapSht);
        EXPECT_TRUE(f.LapsEdi->ReadOnly());
    });
    // Three questions after two visits to the page, in the order in which the totals are printed.
    EXPECT_EQ(Layers->Stn->LengthsAsked,
              (QList<std::pair<int32_t, TStreetLengthType>>{{cStreet, slInventory}, {cStreet, slTotal}, {cStreet, slMap}}));
}

TEST_F(EditStreetDlgTest, TheLocationPageListsTheAreasTheStreetRunsThroughLongestFirst)
{
    auto line = NewMapObject<TObjLine>();
    // The line is 300 long, the same as the two district parts below added together.
    line->ElementAdd(TDynCoordFArray{TMapCoordF(0, 0), TMapCoordF(0, 300)});
    Layers->Stn->Street = cStreet;
    Layers->Stn->Line = line;
    Layers->Dst->Names = {{2, QStringLiteral("Nové Sady")}, {4, QStringLiteral("Lazce")}};
    // The shorter part comes first here, so the page has to sort to show Lazce on top. The odd
    // fractions check the rounding: 199.996 becomes 200 and 100.004 becomes 100.
    Layers->Dst->Items = {TIntersection{2, 100.004, {}}, TIntersection{4, 199.996, {}}};
    Layers->Sec->Names = {{5, QStringLiteral("Sever")}};
    Layers->Sec->Items = {TIntersection{5, 300, {}}};
    // Without this layer its heading must be missing too, with the sectors following the districts
    // directly.
    Layers->WithCad = false;
    TStreetRec rec = Stored();
    Run(rec, false, [&](TEditStreetDlg& f) {
        f.PageControl->SetActivePage(f.LocalizationSht);
        const QStringList expected{QStringLiteral("Městské části:"), QStringLiteral("  Lazce - 200 m"),
                                   QStringLiteral("  Nové Sady - 100 m"), QString(), QStringLiteral("Oblasti:"),
                                   QStringLiteral("  Sever - 300 m"), QString()};
        EXPECT_EQ(f.IntersectionEdi->toPlainText().split(u'\n'), expected);
        f.PageControl->SetActivePage(f.MainSht);
        f.PageControl->SetActivePage(f.LocalizationSht);
    });
    // One question for the line although the page was opened twice.
    EXPECT_EQ(Layers->Stn->ObjAsked, 1);
    ASSERT_EQ(Layers->Dst->Asked.size(), 1);
    // The district layer gets the elements of the street's own line.
    EXPECT_EQ(Layers->Dst->Asked[0], line->GetElements());
}

TEST_F(EditStreetDlgTest, AStreetWithoutALineSaysSoOnTheLocationPage)
{
    // Street and Line keep their defaults here, so StreetObj answers false for street 700.
    TStreetRec rec = Stored();
    Run(rec, false, [&](TEditStreetDlg& f) {
        f.PageControl->SetActivePage(f.LocalizationSht);
        EXPECT_EQ(f.IntersectionEdi->toPlainText(), QStringLiteral("Grafický polis nenalezen!"));
    });
    // Without a line the page stops at its message and does not go on to the areas.
    EXPECT_TRUE(Layers->Dst->Asked.isEmpty());
}

} // namespace editstreetdlgtest
