// The working rectangle of the server inside the program, as a client reads
// it from the application record: a data folder without one gets the whole
// country and keeps it; one the folder keeps is never written over.
#include "AscFixture.h"

#include "kernel/base/Sjtsk.h"
#include "kernel/users/TableRecord.h"
#include "platform/appserver/AppServerWorkingRect.h"

#include <ostream>

namespace ascworkingrecttest {

using namespace asctest;

const QString cKey = QStringLiteral("$working-rect");

struct TRectCase
{
    const char* Name;
    // What the folder keeps before the server starts again; empty: nothing.
    const char* Stored;
    TMapRectF Expected;
    // What the folder keeps afterwards.
    const char* StoredAfter;
};

void PrintTo(const TRectCase& Case, std::ostream* Os)
{
    *Os << Case.Name;
}

class AscWorkingRect : public AscFixture, public testing::WithParamInterface<TRectCase>
{
protected:
    // The server's values as an administrator's tool reaches them.
    IidaTablePtr Values()
    {
        const std::shared_ptr<TidaManager> store = ToolStore();
        if (!store)
            return nullptr;
        IidaTablePtr t = store->TableOpen(QStringLiteral("tool"), cAppServerAppDb, QStringLiteral("KeyValues"),
                                          QString());
        if (t)
            t->SetActiveIndex(QStringLiteral("Name"));
        return t;
    }
    // The stored text of the working rectangle; "-" when there is none.
    QString Stored()
    {
        const IidaTablePtr t = Values();
        if (!t)
            return QStringLiteral("?");
        TTableRecord rec(t);
        const QString text =
            t->RecordFindF({cKey}, rec.Data(), true) ? rec.Get(QStringLiteral("Value")).toString() : QStringLiteral("-");
        t->Close();
        return text;
    }
    bool WriteStored(const QString& Text)
    {
        const IidaTablePtr t = Values();
        if (!t)
            return false;
        TTableRecord rec(t);
        if (!t->RecordFindF({cKey}, rec.Data(), true)) {
            t->Close();
            return false;
        }
        rec.Set(QStringLiteral("Value"), Text);
        const bool written = t->RecordModify(rec.Data(), true);
        t->Close();
        return written;
    }
};

TEST_P(AscWorkingRect, TheRecordCarriesTheFoldersRectangle)
{
    const TRectCase& c = GetParam();
    // The first start of the folder.
    TAsc& first = NewClient();
    const TMapRectF fresh = first.GetWorkingRect();
    first.Disconnect();
    ASSERT_FALSE(AppServerRunning());
    EXPECT_EQ(fresh.P1, SjtskCountryRect.P1);
    EXPECT_EQ(fresh.P2, SjtskCountryRect.P2);
    EXPECT_EQ(Stored(), QStringLiteral("430000 930000 910000 1230000"));
    if (*c.Stored) {
        ASSERT_TRUE(WriteStored(QString::fromUtf8(c.Stored)));
    }
    // The next start of the same folder.
    const TMapRectF r = NewClient().GetWorkingRect();
    EXPECT_EQ(r.P1, c.Expected.P1);
    EXPECT_EQ(r.P2, c.Expected.P2);
    EXPECT_EQ(Stored(), QString::fromUtf8(c.StoredAfter));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AscWorkingRect,
    testing::Values(TRectCase{"KeptCountry", "", SjtskCountryRect, "430000 930000 910000 1230000"},
                    TRectCase{"OwnDistrict", "580000.5 1150000 610000 1170000",
                              {TMapCoordF(580000.5, 1150000), TMapCoordF(610000, 1170000), 0},
                              "580000.5 1150000 610000 1170000"},
                    TRectCase{"CornersSwapped", "610000 1170000 580000 1150000",
                              {TMapCoordF(580000, 1150000), TMapCoordF(610000, 1170000), 0},
                              "610000 1170000 580000 1150000"},
                    TRectCase{"Unreadable", "kraj Vysočina", SjtskCountryRect, "kraj Vysočina"},
                    TRectCase{"NoArea", "600000 1100000 600000 1200000", SjtskCountryRect,
                              "600000 1100000 600000 1200000"}));

} // namespace ascworkingrecttest
