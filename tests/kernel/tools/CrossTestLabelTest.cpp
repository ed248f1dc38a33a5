// The cross test's label test on a real primary database: an application
// that derives the label texts of level 2 from the record's name, a styles
// file's label themes that no longer have theme 3.
#include "tests/kernel/tools/CrossTestWorld.h"

#include "kernel/definitions/ObjThemes.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjPoint.h"

#include <gtest/gtest.h>

namespace crosstestlabeltest {

namespace {

using namespace crosstest;

// Label theme 1 of level 2 is "Ulice " and the record's name; the texts of
// other levels are the user's.
class TLabelApp : public TCrossApp
{
public:
    TGrfAppLevelRec GetLevel(uint16_t Level) override
    {
        TGrfAppLevelRec rec;
        rec.Number = Level;
        rec.AllowEditLabelText = Level != 2;
        return rec;
    }
    int GetLabelThemeCount() override { return 1; }
    TGrfThemeRec GetLabelThemeRec(int) override { return TGrfThemeRec{1, u("Názvy")}; }
    QString LabelFromDb(const TGrfIdt&, int32_t, const void* DbRec) override
    {
        if (!DbRec)
            return QString();
        if (!Names)
            Names = PrimaryActiveDatabase(2, false, false);
        return u("Ulice ") + Names->GetDataSource()->GetValue(DbRec, u("Nazev")).toString();
    }
    IDbFilePtr Names;
};

class TLabelDlg : public TCrossTestDlg
{
public:
    using TCrossTestDlg::FLabelTheme;
};

class CrossTestLabel : public CrossTestWorld
{
protected:
    void SetUp() override
    {
        CrossTestWorld::SetUp();
        RegisterGrfObjectClasses();
        Grf->App = std::make_shared<TLabelApp>();
        auto themes = NewMapObject<TObjLabelThemes>();
        themes->AddTheme(1, u("Názvy"));
        Dialog.FLabelTheme = themes;
    }
    void TearDown() override
    {
        Dialog.FLabelTheme.reset();
        CrossTestWorld::TearDown();
        grftest::RegisterTestClasses();
    }
    static IGrfObjectPtr Labelled(uint16_t Level, const QList<std::pair<int32_t, const char*>>& Labels)
    {
        auto p = NewMapObject<TObjPoint>();
        p->SetIdt(TGrfIdt::Make(1, Level, 0, 1));
        for (const auto& [theme, text] : Labels)
            p->SetLabelText(theme, u(text));
        return p;
    }
    TLabelDlg Dialog;
    QString Error, Repair;
};

TEST_F(CrossTestLabel, ALabelOfADeletedThemeLosesItsTextAndADerivedTextIsRenewed)
{
    AddRecord(2, 1, u("Karlova"));
    const IGrfObjectPtr obj = Labelled(2, {{1, "stará"}, {3, "x"}});
    EXPECT_EQ(Dialog.TestGrfLabel(QString(), obj, nullptr, Error, Repair), trRepair);
    EXPECT_EQ(Error, u("Popiska 3: neexistuje, 1: neaktuální"));
    EXPECT_EQ(Repair, u("Opraveno 3: vymazáno, 1: Ulice Karlova"));
    EXPECT_EQ(obj->GetLabelText(1), u("Ulice Karlova"));
    EXPECT_TRUE(obj->GetLabelText(3).isEmpty());
    // The label of the deleted theme went with its text: the next run finds nothing.
    EXPECT_EQ(obj->GetLabels().size(), 1);
    Error.clear();
    Repair.clear();
    EXPECT_EQ(Dialog.TestGrfLabel(QString(), obj, nullptr, Error, Repair), trOk) << Error.toStdString();
}

TEST_F(CrossTestLabel, OnALevelWithTheUsersTextsOnlyDeletedThemesCount)
{
    const IGrfObjectPtr obj = Labelled(1, {{1, "cokoli"}, {3, "x"}});
    EXPECT_EQ(Dialog.TestGrfLabel(QString(), obj, nullptr, Error, Repair), trRepair);
    EXPECT_EQ(Error, u("Popiska 3: neexistuje"));
    EXPECT_EQ(Repair, u("Opraveno 3: vymazáno"));
    EXPECT_EQ(obj->GetLabelText(1), u("cokoli"));
}

} // namespace

} // namespace crosstestlabeltest
