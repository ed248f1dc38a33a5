// The table of parcels hit by map objects over the real store: the hit
// area and the most frequent street of a parcel, the one record per object
// and parcel, and its browser offscreen with its caption, columns and the
// parcel's cadastre information.
#include "ParLayerFixture.h"

#include "kernel/browsers/gui/BrowserFormSupport.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/layers/parcels/AreaParFile.h"
#include "kernel/layers/parcels/gui/AreaParBrw.h"
#include "kernel/layers/parcels/gui/IsknForm.h"
#include "support/ShownMessages.h"

#include <QAction>

#include <gtest/gtest.h>

#include <ostream>

namespace areaparfiletest {

using namespace partest;
using karbo::test::WhileModal;

class HitTable : public ParLayerTest
{
protected:
    // The data is written before the log-in, and the parcel layer must be there before the hit
    // table is opened. A failed ASSERT here skips the test body, but TearDown still runs.
    void SetUp() override
    {
        ParLayerTest::SetUp();
        WriteIskn();
        WriteObj();
        LogInPar();
        ASSERT_TRUE(Par());
        TIdaError error;
        // A name not yet taken in the system database, built from the given beginning and end, so
        // the hits do not meet an existing table.
        const QString name = Session()->DatabaseOpen(SysDb)->GetUniqueTableName(QStringLiteral("<PAR"),
                                                                                  QStringLiteral("_AREA>"));
        Hits = tAreaParFile::Open(name, nullptr, error);
        ASSERT_TRUE(Hits) << IdaErrorToStr(error).toStdString();
    }
    void TearDown() override
    {
        // Hits is null when SetUp stopped early. The table is closed and released before the base
        // class takes down the session it was opened in.
        if (Hits)
            Hits->Close();
        Hits.reset();
        ParLayerTest::TearDown();
    }
    // Varies only what the tests are about; the cadastral area and the parcel number are the same
    // for every hit. The result is that of RecordAdd, so a refused duplicate shows as false.
    // Street 0 stands for no street.
    bool Add(const char* Id, int32_t Object, double Area, int32_t Street = 0)
    {
        tAreaParRec r;
        r.ID = QString::fromLatin1(Id);
        r.Idt = TGrfIdt::Make(3, 10, 0, Object);
        r.AreaStr = {Area, Street};
        r.Katuze_Kod = ParCad;
        r.Kmenove_Cislo_Par = 12;
        return Hits->RecordAdd(r);
    }
    IAreaParFilePtr Hits;
};

TEST_F(HitTable, TheSurfaceAddsTheHitsOfTheParcelOnly)
{
    ASSERT_TRUE(Add("1001", 1, 10));
    ASSERT_TRUE(Add("1001", 2, 20));
    ASSERT_TRUE(Add("1001", 3, 30));
    // Object 1 also hits this second parcel. Its area of 5 must stay out of the first parcel's 10
    // + 20 + 30 = 60, and a parcel without hits gives 0 rather than an error.
    ASSERT_TRUE(Add("1002", 1, 5));
    EXPECT_DOUBLE_EQ(Hits->GetSurface(QStringLiteral("1001")), 60);
    EXPECT_DOUBLE_EQ(Hits->GetSurface(QStringLiteral("1002")), 5);
    EXPECT_DOUBLE_EQ(Hits->GetSurface(QStringLiteral("9999")), 0);
}

TEST_F(HitTable, OneRecordPerObjectAndParcel)
{
    ASSERT_TRUE(Add("1001", 1, 10));
    // The same object and parcel again are refused and the first record stays as it was: the
    // surface remains 10, neither 99 nor 109. The next line shows that the object alone is not the
    // key.
    EXPECT_FALSE(Add("1001", 1, 99));
    EXPECT_TRUE(Add("1002", 1, 99));
    EXPECT_DOUBLE_EQ(Hits->GetSurface(QStringLiteral("1001")), 10);
}

struct StreetCase
{
    const char* Name;
    QList<int32_t> Streets;
    int32_t Expected;
};
void PrintTo(const StreetCase& c, std::ostream* os) { *os << c.Name; }

// Adds the parameter in a derived class, so that HitTable can go on serving the plain tests as
// well.
class HitStreet : public HitTable, public testing::WithParamInterface<StreetCase>
{
};

TEST_P(HitStreet, IsTheMostFrequentNonZeroStreet)
{
    // Counts up so that every hit has its own object, since a repeated pair of object and parcel
    // would be refused. All areas are 1, so only the number of hits can decide the street.
    int32_t object = 0;
    for (int32_t street : GetParam().Streets)
        ASSERT_TRUE(Add("1001", ++object, 1, street));
    // Another parcel's streets do not count.
    ASSERT_TRUE(Add("1002", 1, 1, 9));
    // The second 9 makes it a real rival: in the case {0, 0, 0, 7} the street 7 occurs once, and
    // counting this parcel too would give 9.
    ASSERT_TRUE(Add("1002", 2, 1, 9));
    EXPECT_EQ(Hits->GetStreet(QStringLiteral("1001")), GetParam().Expected);
}

// Zeros are left out of the count, so three of them lose to a single 7, and nothing but zeros
// gives 0. On a tie the smaller number wins whatever the order of adding: {7, 5} gives 5. In {7,
// 5, 7} the two sevens are not adjacent and must still be counted together.
INSTANTIATE_TEST_SUITE_P(Streets, HitStreet,
                         testing::Values(StreetCase{"Majority", {5, 5, 7, 0}, 5}, StreetCase{"NoHits", {}, 0},
                                         StreetCase{"OnlyZero", {0, 0}, 0}, StreetCase{"TieSmallest", {7, 5}, 5},
                                         StreetCase{"ZeroDoesNotWin", {0, 0, 0, 7}, 7},
                                         StreetCase{"LaterMajority", {7, 5, 7}, 7}),
                         [](const auto& i) { return std::string(i.param.Name); });

TEST_F(HitTable, TheColumnsFollowTheFieldsAndTheCaptionTheHitRule)
{
    const TWizardFields columns = TAreaParBrw::Columns();
    const TidaFields fields = tAreaParFile::Fields();
    // Columns and fields are matched by position, so a field added to one list needs its
    // counterpart at the same place in the other. The counts are asserted first because the loop
    // indexes both lists.
    ASSERT_EQ(columns.size(), 18);
    ASSERT_EQ(fields.size(), 18);
    for (int i = 0; i < columns.size(); ++i)
        EXPECT_EQ(columns[i].Name, fields[i].Name) << i;
    EXPECT_EQ(columns[5].Agregation, agSum);
    EXPECT_EQ(columns[15].Visible, wvNever);
    // The caption is put together from the current setting, so the setting has to be made before
    // Caption is called.
    ParCfg()->SetPercentPlot(pp50A);
    EXPECT_EQ(TAreaParBrw::Caption(),
              QStringLiteral("Vybrané objekty včetně zasažených parcel (když zasaženo alespoň 50% plochy)"));
}

TEST_F(HitTable, TheBrowserListsTheHitsAndShowsTheParcelsInformation)
{
    ASSERT_TRUE(Add("1001", 1, 10));
    ASSERT_TRUE(Add("1002", 2, 20));
    QString caption;
    int rows = 0;
    bool offered = false;
    bool information = false;
    // The findings are kept in locals and checked after the form has closed. Their starting values
    // would fail the checks if the form never opened.
    WhileModal<TAreaParBrw>([&](TAreaParBrw& B) {
        caption = B.windowTitle();
        rows = int(B.IdaBrowser->RootNode()->Children.size());
        // A row is focused before the buttons are examined, as the parcel's information is shown
        // for the focused hit.
        B.IdaBrowser->SetFocusedNode(B.IdaBrowser->RootNode()->Children.front().get());
        offered = B.ShowParBtn->isEnabled() && B.ShowBtn->isVisible();
        // Set up inside the outer body and before the click, because the information form opens
        // modally on top of the browser.
        WhileModal<TfrmIskn>([&information](TfrmIskn&) { information = true; });
        B.ShowParBtnClick();
    });
    TAreaParBrw::Seznam(Hits);
    // Only the beginning is compared, since the text in brackets depends on the percentage set in
    // the configuration.
    EXPECT_TRUE(caption.startsWith(QStringLiteral("Vybrané objekty včetně zasažených parcel ("))) << caption.toStdString();
    EXPECT_EQ(rows, 2);
    EXPECT_TRUE(offered);
    EXPECT_TRUE(information);
}

} // namespace areaparfiletest
