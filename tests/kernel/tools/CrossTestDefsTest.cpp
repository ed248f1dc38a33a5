// The cross test's definition test on real files read through the real
// graphic-file cache: the object's own file with point, line and hatch
// definitions and a link table, a linked file "Symboly" with definitions of
// its own, and the styles file "Styles" with a style table per theme.
#include "tests/kernel/tools/CrossTestWorld.h"

#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/definitions/ObjHatchDef.h"
#include "kernel/definitions/ObjLineDef.h"
#include "kernel/definitions/ObjLinkTable.h"
#include "kernel/definitions/ObjPointDef.h"
#include "kernel/definitions/ObjStyles.h"
#include "kernel/definitions/ObjThemes.h"
#include "kernel/grffiles/GrfCache.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"

#include <gtest/gtest.h>

#include <ostream>

namespace crosstestdefstest {

namespace {

using namespace crosstest;

const QString cLinked = QStringLiteral("Symboly");
const QString cStyles = QStringLiteral("Styles");

class TDefsDlg : public TCrossTestDlg
{
public:
    using TCrossTestDlg::FGrfFile;
    using TCrossTestDlg::FStyles;
    using TCrossTestDlg::FStyleTheme;
};

// A point, line or area of the file whose display refers to a definition.
struct TDefsCase
{
    const char* Name;
    uint8_t Kind;
    // The link and number the display names.
    const char* Link;
    int32_t Number;
    // Line and outline in the custom mode; for an area the filling too.
    bool Custom;
    // The expected item of each theme (the default theme 0 and theme 1);
    // empty when everything is found.
    QString Error;
};
void PrintTo(const TDefsCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

class CrossTestDefs : public CrossTestWorld, public testing::WithParamInterface<TDefsCase>
{
protected:
    void SetUp() override
    {
        CrossTestWorld::SetUp();
        RegisterGrfObjectClasses();
        RegisterDefinitionClasses();
        Cache = TGrfCache::Create();
        Map->SetGRFCache(Cache);
        Own = OpenFile();
        ASSERT_TRUE(Own);
        // The own file: point definition 5, line definition 5, hatch
        // definition 5, and a link "Symboly" to the linked file.
        Put(Own, NewMapObject<tObjPointDef>(), 134, 5);
        Put(Own, NewMapObject<TObjLineDef>(), 135, 5);
        Put(Own, NewMapObject<TObjHatchDef>(), 136, 5);
        auto links = NewMapObject<tObjLinkTable>();
        links->LinkAdd(cLinked, QString(), cLinked, QString());
        Put(Own, links, 133, 0);
        // The linked file: point definition 7 and line definition 7 only.
        const IGrfFilePtr linked = OpenFile(cLinked);
        ASSERT_TRUE(linked);
        Put(linked, NewMapObject<tObjPointDef>(), 134, 7);
        Put(linked, NewMapObject<TObjLineDef>(), 135, 7);
        // The styles file: point definition 9, without a link table.
        const IGrfFilePtr styles = OpenFile(cStyles);
        ASSERT_TRUE(styles);
        Put(styles, NewMapObject<tObjPointDef>(), 134, 9);
        auto themes = NewMapObject<TObjStyleThemes>();
        themes->AddTheme(1, u("Výchozí"));
        Dialog.FStyleTheme = themes;
        Dialog.FGrfFile = Own;
    }
    void TearDown() override
    {
        Dialog.FGrfFile.reset();
        Own.reset();
        Map->SetGRFCache(nullptr);
        Cache.reset();
        CrossTestWorld::TearDown();
        grftest::RegisterTestClasses();
    }
    void Put(const IGrfFilePtr& File, const IMapObjectPtr& Def, uint8_t Kind, int32_t Number)
    {
        Def->SetLayerType(ltGrf);
        Def->SetIdt(TGrfIdt::Make(Kind, 0, 0, Number));
        ASSERT_TRUE(File->ObjectWrite(Def, false)) << File->GetLastErrorStr().toStdString();
    }
    // A style table of the theme holding a point style of that name whose
    // display names the definition.
    void AddPointStyle(int32_t Theme, const QString& Style, const QString& Link, int32_t Number)
    {
        auto table = std::dynamic_pointer_cast<TObjStyles>(IMapObjectPtr(NewMapObject<TObjStyles>()));
        ASSERT_TRUE(table);
        table->SetTheme(Theme);
        auto point = NewMapObject<TObjPoint>();
        point->SetIdt(TGrfIdt::Make(1, 0, 0, 0));
        tPointDisplay d = point->GetDisplay();
        d.DefLink = Link;
        d.DefNumber = Number;
        point->SetDisplay(d);
        table->StyleWrite(Style, QString(), point);
        Dialog.FStyles << table;
    }
    static IGrfObjectPtr Make(uint8_t Kind, const QString& Link, int32_t Number, bool Custom)
    {
        if (Kind == 1) {
            auto p = NewMapObject<TObjPoint>();
            p->SetIdt(TGrfIdt::Make(1, 1, 0, 1));
            p->SetOrigin(TMapCoordF(2000, 3000));
            tPointDisplay d = p->GetDisplay();
            d.DefLink = Link;
            d.DefNumber = Number;
            p->SetDisplay(d);
            return p;
        }
        if (Kind == 2) {
            auto l = NewMapObject<TObjLine>();
            l->SetIdt(TGrfIdt::Make(2, 1, 0, 2));
            l->ElementAdd(TDynCoordFArray{TMapCoordF(2000, 3000), TMapCoordF(2010, 3000)});
            TLineDisplay d = l->GetDisplay();
            d.LineMode = Custom ? dmCustom : dmStandard;
            d.CustomDefLink = Link;
            d.CustomDefNumber = Number;
            l->SetDisplay(d);
            return l;
        }
        auto a = NewMapObject<tObjArea>();
        a->SetIdt(TGrfIdt::Make(3, 1, 0, 3));
        a->ElementAdd(TDynCoordFArray{TMapCoordF(2000, 3000), TMapCoordF(2010, 3000), TMapCoordF(2010, 3010)});
        TAreaDisplay d = a->GetDisplay();
        d.OutlineMode = Custom ? dmCustom : dmStandard;
        d.CustomOutlineDefLink = Link;
        d.CustomOutlineDefNumber = Number;
        d.FillingMode = Custom ? dmCustom : dmStandard;
        d.CustomFillingDefLink = Link;
        d.CustomFillingDefNumber = Number;
        a->SetDisplay(d);
        return a;
    }
    TTestResultType Call(const IGrfObjectPtr& Obj)
    {
        Error.clear();
        Repair.clear();
        return Dialog.TestGrfDefs(u("GrfDefs"), Obj, nullptr, Error, Repair);
    }

    std::shared_ptr<TGrfCache> Cache;
    IGrfFilePtr Own;
    TDefsDlg Dialog;
    QString Error, Repair;
};

const QString cOwnFile = grftest::Db + QStringLiteral("/") + grftest::Tbl;
const QString cLinkedFile = grftest::Db + QStringLiteral("/") + cLinked;

TEST_P(CrossTestDefs, EveryDefinitionTheDisplayNamesMustExistWhereItPoints)
{
    const TDefsCase& c = GetParam();
    const IGrfObjectPtr obj = Make(c.Kind, u(c.Link), c.Number, c.Custom);
    const TGrfAttrs before = obj->GetAttrValues();
    EXPECT_EQ(Call(obj), c.Error.isEmpty() ? trOk : trList);
    EXPECT_EQ(Error, c.Error.isEmpty() ? QString() : u("téma 0: ") + c.Error + u(", téma 1: ") + c.Error);
    EXPECT_TRUE(Repair.isEmpty());
    // A list-only test: the object stays as it was.
    const TGrfAttrs after = obj->GetAttrValues();
    ASSERT_EQ(after.size(), before.size());
    for (int i = 0; i < before.size(); ++i)
        EXPECT_EQ(after[i].Value, before[i].Value) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CrossTestDefs,
    testing::Values(
        TDefsCase{"point_own_found", 1, "", 5, false, QString()},
        TDefsCase{"point_own_missing", 1, "", 6, false,
                  u("neexistuje Definice bodového objektu č. 6 v souboru ") + cOwnFile},
        TDefsCase{"point_no_definition", 1, "", 0, false, QString()},
        TDefsCase{"point_link_not_attached", 1, "Cizi", 5, false, u("neexistuje připojení Cizi")},
        TDefsCase{"point_linked_found", 1, "symboly", 7, false, QString()},
        TDefsCase{"point_linked_missing", 1, "Symboly", 5, false,
                  u("neexistuje Definice bodového objektu č. 5 v souboru ") + cLinkedFile},
        TDefsCase{"line_standard_not_looked_at", 2, "", 99, false, QString()},
        TDefsCase{"line_custom_found", 2, "", 5, true, QString()},
        TDefsCase{"line_custom_missing", 2, "", 6, true,
                  u("neexistuje Uživatelský styl čáry č. 6 v souboru ") + cOwnFile},
        TDefsCase{"area_outline_and_filling_found", 3, "", 5, true, QString()},
        TDefsCase{"area_linked_hatch_missing", 3, "Symboly", 7, true,
                  u("neexistuje Uživatelský styl šrafy č. 7 v souboru ") + cLinkedFile},
        TDefsCase{"area_standard_not_looked_at", 3, "Cizi", 99, false, QString()}),
    [](const testing::TestParamInfo<TDefsCase>& I) { return std::string(I.param.Name); });

// An area whose outline is linked to the attached file and whose filling
// is not: each is looked up where its own link leads.
TEST_F(CrossTestDefs, EachDefinitionIsLookedUpWhereItsOwnLinkLeads)
{
    auto area = std::dynamic_pointer_cast<tObjArea>(Make(3, cLinked, 7, true));
    ASSERT_TRUE(area);
    TAreaDisplay d = area->GetDisplay();
    d.CustomFillingDefLink.clear();
    d.CustomFillingDefNumber = 5;
    area->SetDisplay(d);
    EXPECT_EQ(Call(area), trOk) << Error.toStdString();
    d.CustomFillingDefNumber = 7;
    area->SetDisplay(d);
    EXPECT_EQ(Call(area), trList);
    EXPECT_EQ(Error, u("téma 0: neexistuje Uživatelský styl šrafy č. 7 v souboru ") + cOwnFile +
                         u(", téma 1: neexistuje Uživatelský styl šrafy č. 7 v souboru ") + cOwnFile);
}

// Without a list of themes in the styles file the default theme alone is
// checked: the object's own display and file.
TEST_F(CrossTestDefs, WithoutAListOfThemesTheOwnDisplayIsChecked)
{
    Dialog.FStyleTheme.reset();
    EXPECT_EQ(Call(Make(1, QString(), 6, false)), trList);
    EXPECT_EQ(Error, u("téma 0: neexistuje Definice bodového objektu č. 6 v souboru ") + cOwnFile);
    EXPECT_EQ(Call(Make(1, QString(), 5, false)), trOk) << Error.toStdString();
}

// A styled point takes its definition from its style, looked up in the
// styles file; a style that links to a file of the styles file, which has
// no link table, says so; each theme is named.
TEST_F(CrossTestDefs, AStyledObjectsDefinitionsAreLookedUpInTheStylesFile)
{
    auto themes = NewMapObject<TObjStyleThemes>();
    themes->AddTheme(1, u("Výchozí"));
    themes->AddTheme(2, u("Tisk"));
    Dialog.FStyleTheme = themes;
    AddPointStyle(1, u("kříž"), QString(), 9);
    AddPointStyle(2, u("kříž"), QString(), 10);
    // Its own display names definition 5 of its own file (theme 0).
    const IGrfObjectPtr point = Make(1, QString(), 5, false);
    point->SetStyle(1, u("kříž"));
    point->SetStyle(2, u("kříž"));
    EXPECT_EQ(Call(point), trList);
    EXPECT_EQ(Error, u("téma 2: neexistuje Definice bodového objektu č. 10 v souboru ") + grftest::Db + u("/") +
                         cStyles);

    Dialog.FStyles.clear();
    AddPointStyle(1, u("kříž"), u("Symboly"), 7);
    AddPointStyle(2, u("kříž"), QString(), 9);
    EXPECT_EQ(Call(point), trList);
    EXPECT_EQ(Error, u("téma 1: neexistuje tabulka připojených souborů v souboru ") + grftest::Db + u("/") +
                         cStyles);

    // Without a style of a theme the object's own display and file count.
    auto own = std::dynamic_pointer_cast<IObjPoint>(point);
    tPointDisplay d = own->GetDisplay();
    d.DefNumber = 6;
    own->SetDisplay(d);
    point->SetStyle(1, QString());
    EXPECT_EQ(Call(point), trList);
    EXPECT_EQ(Error, u("téma 0: neexistuje Definice bodového objektu č. 6 v souboru ") + cOwnFile +
                         u(", téma 1: neexistuje Definice bodového objektu č. 6 v souboru ") + cOwnFile);
}

// Through the dialog's run: the test is enabled, lists the object and
// leaves the file as it was even in the repair mode.
TEST_F(CrossTestDefs, ARunListsAPointWithAMissingDefinition)
{
    WriteLevels();
    const IGrfObjectPtr point = Make(1, u("Cizi"), 5, false);
    ASSERT_TRUE(Own->ObjectInsert(point, false));
    const IGrfObjectPtr good = Make(1, QString(), 5, false);
    good->SetNumber(4);
    ASSERT_TRUE(Own->ObjectInsert(good, false));
    auto themes = NewMapObject<TObjStyleThemes>();
    themes->SetIdt(TGrfIdt::Make(TObjStyleThemes::Kind, 0, 0, 0));
    themes->SetLayerType(ltGrf);
    themes->AddTheme(1, u("Výchozí"));
    const IGrfFilePtr styles = OpenFile(cStyles);
    ASSERT_TRUE(styles->ObjectWrite(themes, false));
    {
        TShownDialog<> shown;
        shown.Use({u("GrfDefs")});
        shown.Mode(shown->RepairChk);
        shown.Run();
    }
    const QStringList lines = Plain();
    EXPECT_EQ(lines.filter(u("neexistuje připojení Cizi")).size(), 1) << lines.join(u("\n")).toStdString();
    const auto stored = std::dynamic_pointer_cast<IObjPoint>(OpenFile()->ObjectRead(point->GetIdt()));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->GetDisplay().DefLink, u("Cizi"));
}

} // namespace

} // namespace crosstestdefstest
