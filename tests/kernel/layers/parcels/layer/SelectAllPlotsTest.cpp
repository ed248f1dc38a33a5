// "Vybrat vše" over the real parcel layer's selection and store: the first
// rows up to the limit, never a parcel without graphics, the filter and the
// area both restricting, a filter that tries a second statement refused
// with nothing changed, and an unknown record count.
#include "ParLayerFixture.h"

#include "kernel/base/Format.h"
#include "kernel/layers/parcels/SelectAllPlots.h"

#include <gtest/gtest.h>

namespace selectallplotstest {

using namespace partest;

// 30 parcels "X01".."X30" with the objects of their numbers, every tenth
// without graphics (ID_ENT 0); odd ones in area 11, even ones in 12.
class SelectAll : public ParLayerTest
{
protected:
    void SetUp() override
    {
        ParLayerTest::SetUp();
        WriteParWorld();
        IidaTablePtr par = World.Ida->TableOpen(World.Session, SysDb, QStringLiteral("PAR"), QString());
        ASSERT_TRUE(par);
        ASSERT_TRUE(par->Clear());
        TidaRecordBuffer rec(par);
        for (int i = 1; i <= 30; ++i) {
            rec.Set(QStringLiteral("ID"), QStringLiteral("X%1").arg(i, 2, 10, QChar(u'0')));
            rec.Set(QStringLiteral("KATUZE_KOD"), i % 2 ? 11 : 12);
            rec.Set(QStringLiteral("KMENOVE_CISLO_PAR"), i);
            rec.Set(QStringLiteral("ID_ENT"), i % 10 == 0 ? 0 : i);
            ASSERT_TRUE(par->RecordAdd(rec.Data())) << par->GetLastErrorText().toStdString();
            par->RecordNull(rec.Data());
        }
        par->Close();
        LogInPar();
        ShowAll();
        Sel = Par()->SelectPlotFile();
        ASSERT_TRUE(Sel);
    }
    QStringList Selected()
    {
        QStringList ids;
        const IidaTablePtr t = Sel->Table();
        if (!t)
            return ids;
        t->ActivatePrimaryIndex();
        TidaRecordBuffer rec(t);
        for (bool more = t->First(); more && t->RecordRead(rec.Data(), true); more = t->Next())
            ids << rec.Get(QStringLiteral("IsknID")).toString();
        ids.sort();
        return ids;
    }
    TSelectAllResult Run(int Count, int Limit, const QString& Filter = QString(), uint32_t Area = 0)
    {
        return SelectAllPlots(*Sel, QStringLiteral("PAR"), TLayerPar::ObjTableName, Count, Limit, Filter, Area);
    }
    ISelectPlotFilePtr Sel;
};

TEST_F(SelectAll, TakesEveryParcelWithGraphics)
{
    const TSelectAllResult r = Run(30, 100);
    ASSERT_TRUE(r.Done) << r.Error.toStdString();
    EXPECT_FALSE(r.Limited);
    const QStringList ids = Selected();
    EXPECT_EQ(ids.size(), 27);
    EXPECT_FALSE(ids.contains(QStringLiteral("X10")));
    EXPECT_TRUE(Sel->Exists(int32_t(1)));
}

TEST_F(SelectAll, TheLimitCutsTheRows)
{
    const TSelectAllResult r = Run(30, 20);
    ASSERT_TRUE(r.Done) << r.Error.toStdString();
    EXPECT_TRUE(r.Limited);
    const QStringList ids = Selected();
    EXPECT_EQ(ids.size(), 20);
    EXPECT_FALSE(ids.contains(QStringLiteral("X10")));
    EXPECT_FALSE(ids.contains(QStringLiteral("X20")));
    EXPECT_EQ(Format(SelectAllLimitInfo, {20}),
              QStringLiteral("Do výběru bylo přidáno pouze 20 parcel,<br>aby nedošlo k překročení max. povoleného "
                             "počtu parcel výběru."));
}

TEST_F(SelectAll, FilterAndAreaBothRestrict)
{
    const TSelectAllResult r = Run(30, 100, QStringLiteral("KMENOVE_CISLO_PAR <= 10"), 12);
    ASSERT_TRUE(r.Done) << r.Error.toStdString();
    EXPECT_EQ(Selected(), (QStringList{"X02", "X04", "X06", "X08"}));
}

struct HostileCase
{
    const char* Name;
    const char* Filter;
    bool Refused;
};
void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.Name; }
class SelectAllHostile : public SelectAll, public testing::WithParamInterface<HostileCase>
{
};
TEST_P(SelectAllHostile, CannotAddAStatementOrWidenTheFilter)
{
    ASSERT_TRUE(Run(30, 100, QStringLiteral("KMENOVE_CISLO_PAR = 1")).Done);
    const TSelectAllResult r = Run(30, 100, QString::fromUtf8(GetParam().Filter));
    const QStringList ids = Selected();
    // Refused with the selection as it was, or taken as one condition
    // that selects what it says and nothing more.
    EXPECT_EQ(r.Done, !GetParam().Refused) << r.Error.toStdString();
    if (GetParam().Refused) {
        EXPECT_EQ(r.Error, SelectAllFillError);
        EXPECT_EQ(ids, QStringList{"X01"});
    } else {
        EXPECT_TRUE(ids.isEmpty()) << ids.join(u',').toStdString();
    }
    const IidaTablePtr par = World.Ida->TableOpen(World.Session, SysDb, QStringLiteral("PAR"), QString());
    ASSERT_TRUE(par);
    EXPECT_EQ(par->GetRecordCount(), 30);
    par->Close();
}
const HostileCase HostileCases[] = {
    {"SecondStatement", "KMENOVE_CISLO_PAR = 1; DELETE FROM \"PAR\"", true},
    {"CommentOutTheRest", "KMENOVE_CISLO_PAR = 1) or (1=1 --", true},
    {"ClosingParenthesis", "KMENOVE_CISLO_PAR = 1) or (1=1", true},
    // The quotes stay inside one literal: no identifier has that text.
    {"QuoteInsideTheLiteral", "ID = 'X01'') or (''1''=''1'", false},
};
INSTANTIATE_TEST_SUITE_P(Filters, SelectAllHostile, testing::ValuesIn(HostileCases),
                         [](const auto& i) { return std::string(i.param.Name); });

TEST_F(SelectAll, UnknownRecordCount)
{
    const TSelectAllResult r = Run(-1, 100);
    EXPECT_FALSE(r.Done);
    EXPECT_EQ(r.Error, QStringLiteral("Chyba při zjišťování počtu parcel pro výběr !"));
}

} // namespace selectallplotstest
