// The cross test's style and label tests on a real primary database: an
// application that derives the styles and label texts of level 2 from the
// record, a styles file's themes without theme 3 and label themes without 3.
#include "tests/kernel/tools/CrossTestWorld.h"

#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/definitions/ObjStyles.h"
#include "kernel/definitions/ObjThemes.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjGroup.h"
#include "kernel/objects/ObjPoint.h"

#include <gtest/gtest.h>

namespace crossteststyletest {

namespace {

using namespace crosstest;

// Label theme 1 of level 2 is "Ulice " and the record's name; the texts and
// attributes of other levels are the user's.
class TLabelApp : public TCrossApp
{
public:
    TGrfAppLevelRec GetLevel(uint16_t Level) override
    {
        TGrfAppLevelRec rec;
        rec.Number = Level;
        rec.AllowEditLabelText = Level != 2;
        rec.AllowEditAttributes = Level != 2;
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
    // Style theme 1 of level 2 is "2\" and the record's value; registered
    // are the values below 6 and "zeleň".
    int GetStyleThemeCount() override { return 1; }
    TGrfThemeRec GetStyleThemeRec(int) override { return TGrfThemeRec{1, u("Výchozí")}; }
    QString StyleFromDb(const TGrfIdt&, int32_t, const void* DbRec) override
    {
        if (!DbRec)
            return QString();
        if (!Names)
            Names = PrimaryActiveDatabase(2, false, false);
        return u("2\\") + QString::number(Names->GetDataSource()->GetValue(DbRec, u("Hodnota")).toInt());
    }
    bool RegStyleExists(int32_t, const QString& Name, uint8_t) override
    {
        return Name == u("zeleň") || (Name.startsWith(u("2\\")) && Name.mid(2).toInt() < 6);
    }
    IDbFilePtr Names;
};

class TLabelDlg : public TCrossTestDlg
{
public:
    using TCrossTestDlg::FLabelTheme;
    using TCrossTestDlg::FStyleTheme;
};

class CrossTestStyle : public CrossTestWorld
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
        auto styleThemes = NewMapObject<TObjStyleThemes>();
        styleThemes->AddTheme(1, u("Výchozí"));
        styleThemes->AddTheme(5, u("Tisk"));
        Dialog.FStyleTheme = styleThemes;
    }
    void TearDown() override
    {
        Dialog.FLabelTheme.reset();
        Dialog.FStyleTheme.reset();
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

TEST_F(CrossTestStyle, ALabelOfADeletedThemeLosesItsTextAndADerivedTextIsRenewed)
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

TEST_F(CrossTestStyle, OnALevelWithTheUsersTextsOnlyDeletedThemesCount)
{
    const IGrfObjectPtr obj = Labelled(1, {{1, "cokoli"}, {3, "x"}});
    EXPECT_EQ(Dialog.TestGrfLabel(QString(), obj, nullptr, Error, Repair), trRepair);
    EXPECT_EQ(Error, u("Popiska 3: neexistuje"));
    EXPECT_EQ(Repair, u("Opraveno 3: vymazáno"));
    EXPECT_EQ(obj->GetLabelText(1), u("cokoli"));
}

IGrfObjectPtr Styled(uint16_t Level, int32_t Number, const QList<std::pair<int32_t, const char*>>& Styles)
{
    auto p = NewMapObject<TObjPoint>();
    p->SetIdt(TGrfIdt::Make(1, Level, 0, Number));
    for (const auto& [theme, style] : Styles)
        p->SetStyle(theme, u(style));
    return p;
}

TEST_F(CrossTestStyle, AnOutdatedDerivedStyleIsRepairedToTheRegisteredOne)
{
    AddRecord(2, 1, u("a"), 5);
    const IGrfObjectPtr obj = Styled(2, 1, {{1, "2\\4"}});
    EXPECT_EQ(Dialog.TestGrfStyle(QString(), obj, nullptr, Error, Repair), trRepair);
    EXPECT_EQ(Error, u("Styl 1: neaktuální"));
    EXPECT_EQ(Repair, u("Opraveno 1: 2\\5"));
    EXPECT_EQ(obj->GetStyle(1), u("2\\5"));
    Error.clear();
    Repair.clear();
    EXPECT_EQ(Dialog.TestGrfStyle(QString(), obj, nullptr, Error, Repair), trOk) << Error.toStdString();
}

TEST_F(CrossTestStyle, AnUnregisteredDerivedStyleIsOnlyReported)
{
    AddRecord(2, 1, u("a"), 6);
    const IGrfObjectPtr obj = Styled(2, 1, {{1, "2\\4"}});
    EXPECT_EQ(Dialog.TestGrfStyle(QString(), obj, nullptr, Error, Repair), trList);
    EXPECT_EQ(Error, u("Styl 1: nelze opravit na nezaregistrovaný styl 2\\6"));
    EXPECT_TRUE(Repair.isEmpty());
    EXPECT_EQ(obj->GetStyle(1), u("2\\4"));
}

TEST_F(CrossTestStyle, OnALevelOfTheUsersAttributesOnlyUnknownThemesAndStylesCount)
{
    // Theme 3 is gone, theme 5 has no style "neznámý"; theme 1's style is the user's.
    const IGrfObjectPtr obj = Styled(1, 1, {{3, "x"}, {5, "neznámý"}, {1, "2\\4"}});
    const IGrfObjectPtr kept = Styled(1, 2, {{1, "zeleň"}});
    EXPECT_EQ(Dialog.TestGrfStyle(QString(), obj, nullptr, Error, Repair), trRepair);
    EXPECT_EQ(Error, u("Styl 5: neexistuje styl neznámý\\3: neexistuje téma"));
    EXPECT_EQ(Repair, u("Opraveno 5: vymazáno, 3: vymazáno"));
    EXPECT_EQ(obj->GetStyles(), (TGrfStyles{TGrfStyle{1, u("2\\4")}}));
    Error.clear();
    Repair.clear();
    EXPECT_EQ(Dialog.TestGrfStyle(QString(), kept, nullptr, Error, Repair), trOk) << Error.toStdString();
}

TEST_F(CrossTestStyle, AGroupsMembersAreCheckedWithTheGroupsLevel)
{
    AddRecord(2, 7, u("a"), 3);
    auto group = NewMapObject<tObjGroup>();
    group->SetIdt(TGrfIdt::Make(8, 2, 0, 1));
    group->ObjectAdd(Styled(5, 7, {{1, "2\\1"}}));
    EXPECT_EQ(Dialog.TestGrfStyle(QString(), group, nullptr, Error, Repair), trRepair);
    EXPECT_EQ(Error, u("Styl 1: neaktuální"));
    EXPECT_EQ(Repair, u("Opraveno 1: 2\\3"));
    ASSERT_EQ(group->GetObjects().size(), 1);
    EXPECT_EQ(group->GetObjects().first()->GetStyle(1), u("2\\3"));
    EXPECT_EQ(group->GetObjects().first()->GetLevel(), 2);
}


// A run reads the themes and style tables from the real styles file
// "Styles" beside the graphic file: theme 1 whose common table (specif 1,
// number 0) holds the point style "les", label theme 1. A style of that
// table is kept; in repair mode the run stores each repaired object.
TEST_F(CrossTestStyle, ARunTakesTheThemesFromTheStylesFileAndStoresTheRepairs)
{
    // The definitions as the program registers them, so that the run reads them back.
    RegisterDefinitionClasses();
    WriteLevels();
    AddRecord(2, 4, u("Karlova"), 5);
    const IGrfFilePtr stylesFile = OpenFile(u("Styles"));
    ASSERT_TRUE(stylesFile);
    auto styleThemes = NewMapObject<TObjStyleThemes>();
    styleThemes->SetLayerType(ltGrf);
    styleThemes->SetIdt(TGrfIdt::Make(TObjStyleThemes::Kind, 0, 0, 0));
    styleThemes->AddTheme(1, u("Výchozí"));
    ASSERT_TRUE(stylesFile->ObjectWrite(styleThemes, false));
    auto labelThemes = NewMapObject<TObjLabelThemes>();
    labelThemes->SetLayerType(ltGrf);
    labelThemes->SetIdt(TGrfIdt::Make(TObjLabelThemes::Kind, 0, 0, 0));
    labelThemes->AddTheme(1, u("Názvy"));
    ASSERT_TRUE(stylesFile->ObjectWrite(labelThemes, false));
    auto table = NewMapObject<TObjStyles>();
    table->SetLayerType(ltGrf);
    // The theme's common table, as the styles editor stores it; beside it
    // a user's own table of the theme, which the test does not read.
    table->SetIdt(TGrfIdt::Make(TObjStyles::Kind, 0, 1, 0));
    auto style = NewMapObject<TObjPoint>();
    style->SetIdt(TGrfIdt::Make(1, 0, 0, 0));
    table->StyleWrite(u("les"), QString(), style);
    ASSERT_TRUE(stylesFile->ObjectWrite(table, false));
    auto own = NewMapObject<TObjStyles>();
    own->SetLayerType(ltGrf);
    own->SetIdt(TGrfIdt::Make(TObjStyles::Kind, 0, 1, 11));
    auto bor = NewMapObject<TObjPoint>();
    bor->SetIdt(TGrfIdt::Make(1, 0, 0, 0));
    own->StyleWrite(u("bor"), QString(), bor);
    ASSERT_TRUE(stylesFile->ObjectWrite(own, false));

    const IGrfFilePtr file = OpenFile();
    const auto put = [&](const IGrfObjectPtr& Obj, const QList<std::pair<int32_t, const char*>>& Labels) {
        const auto point = std::dynamic_pointer_cast<IObjPoint>(Obj);
        ASSERT_TRUE(point);
        point->SetOrigin(TMapCoordF(3000, 4000 + Obj->GetNumber()));
        Obj->SetHistory(GoodHistory());
        for (const auto& [theme, text] : Labels)
            Obj->SetLabelText(theme, u(text));
        ASSERT_TRUE(file->ObjectInsert(Obj, false));
    };
    // Theme 5 is not in the styles file, nor label theme 4; "bor" is no style of theme 1.
    put(Styled(1, 1, {{1, "les"}, {5, "x"}}), {{1, "A"}, {4, "B"}});
    put(Styled(1, 2, {{1, "les"}}), {{1, "C"}});
    put(Styled(1, 3, {{1, "bor"}}), {});
    // Level 2 takes its style and label from the record.
    put(Styled(2, 4, {{1, "2\\4"}}), {{1, "stará"}});
    {
        TShownDialog<> shown;
        shown.Use({u("GrfStyle"), u("GrfLabel")});
        shown.Mode(shown->RepairChk);
        shown.Run();
    }
    const QStringList lines = Plain();
    const std::string all = lines.join(u("\n")).toStdString();
    EXPECT_EQ(lines.filter(u("Styl 5: neexistuje téma")).size(), 1) << all;
    EXPECT_EQ(lines.filter(u("Popiska 4: neexistuje")).size(), 1) << all;
    EXPECT_EQ(lines.filter(u("Styl 1: neexistuje styl bor")).size(), 1) << all;
    EXPECT_EQ(lines.filter(u("Styl 1: neaktuální")).size(), 1) << all;
    EXPECT_EQ(lines.filter(u("Popiska 1: neaktuální")).size(), 1) << all;
    const auto stored = [&](uint16_t Level, int32_t Number) {
        return std::dynamic_pointer_cast<IGrfObject>(OpenFile()->ObjectRead(TGrfIdt::Make(1, Level, 0, Number)));
    };
    ASSERT_TRUE(stored(1, 1) && stored(1, 2) && stored(1, 3) && stored(2, 4));
    EXPECT_EQ(stored(1, 1)->GetStyles(), (TGrfStyles{TGrfStyle{1, u("les")}}));
    EXPECT_EQ(stored(1, 1)->GetLabels().size(), 1);
    EXPECT_EQ(stored(1, 1)->GetLabelText(1), u("A"));
    EXPECT_EQ(stored(1, 2)->GetStyles(), (TGrfStyles{TGrfStyle{1, u("les")}}));
    EXPECT_EQ(stored(1, 2)->GetLabelText(1), u("C"));
    EXPECT_TRUE(stored(1, 3)->GetStyles().isEmpty());
    EXPECT_EQ(stored(2, 4)->GetStyle(1), u("2\\5"));
    EXPECT_EQ(stored(2, 4)->GetLabelText(1), u("Ulice Karlova"));
}

} // namespace

} // namespace crossteststyletest
