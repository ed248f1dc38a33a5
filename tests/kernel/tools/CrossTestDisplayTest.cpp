// The cross test's test of display attributes on real objects of a real
// graphic file with a palette of 16 colours: each attribute type's range,
// its text and repair value, and a repaired font that passes the next time.
#include "tests/kernel/tools/CrossTestWorld.h"

#include "kernel/base/gui/PictureCodec.h"
#include "kernel/definitions/ObjPalette.h"
#include "kernel/ida/IdaRoutines.h"
#include "kernel/objects/GrfAttrDefs.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjText.h"

#include <gtest/gtest.h>

#include <ostream>

namespace crosstestdisplaytest {

namespace {

using namespace crosstest;

// Valid palette indexes run from 0 to 15. The colour rows of the table derive their values from
// this constant, but their expected text spells out 16, so both have to change together.
constexpr int cColours = 16;

class TDisplayDlg : public TCrossTestDlg
{
public:
    using TCrossTestDlg::FGrfFile;
};

// The first attribute of the object's kind in the display family whose
// type is Type; false when the kind has none.
bool KindOf(const IGrfObject& Obj, TGrfAttrType Type, TGrfAttrKind& Kind)
{
    // Kinds are tried in the order of their enum values, so the lowest match wins. The object's
    // own set of kinds is checked too, because a type can exist in the display family without
    // belonging to this object. Without a match Kind stays untouched, hence the callers assert the
    // result before using it.
    for (int k = 0; k < GrfAttrKindCount; ++k) {
        const auto kind = TGrfAttrKind(k);
        const TGrfAttrDef& def = GrfAttrDef(kind);
        if (def.AttrType == Type && def.AttrFamily == afDisplay && Obj.GetAttrKinds().Contains(kind)) {
            Kind = kind;
            return true;
        }
    }
    return false;
}

// Kind 2 gives a line and 3 an area; any other number gives a text but is still written into the
// identifier, so a text has to be asked for with 4.
IGrfObjectPtr Make(uint8_t Kind)
{
    IMapObjectPtr obj;
    switch (Kind) {
    case 2:
        obj = NewMapObject<TObjLine>();
        break;
    case 3:
        obj = NewMapObject<tObjArea>();
        break;
    default:
        obj = NewMapObject<TObjText>();
        break;
    }
    obj->SetIdt(TGrfIdt::Make(Kind, 1, 0, 1));
    return std::dynamic_pointer_cast<IGrfObject>(obj);
}

struct TDisplayCase
{
    // Becomes the last part of the test's name, so it must be unique within the table and hold
    // only letters, digits and underscores.
    const char* Label;
    uint8_t ObjectKind;
    TGrfAttrType Type;
    QVariant Value;
    // The text of the type's failure without its value.
    QString Prefix;
    // The whole text; empty when the value passes.
    QString Error;
    // The value after the test; invalid when it stays.
    QVariant Repaired;
};
// GoogleTest finds this by argument lookup and prints the label in failure messages instead of the
// raw bytes of the struct.
void PrintTo(const TDisplayCase& C, std::ostream* Os)
{
    *Os << C.Label;
}

// Serves both the table-driven test and the plain TEST_F tests; the latter have no parameter and
// must not call GetParam.
class CrossTestDisplay : public CrossTestWorld, public testing::WithParamInterface<TDisplayCase>
{
protected:
    void SetUp() override
    {
        CrossTestWorld::SetUp();
        RegisterGrfObjectClasses();
        RegisterMapObjectClass<TObjPalette>(TObjPalette::Kind);
        const IGrfFilePtr file = OpenFile();
        // A fatal failure here makes GoogleTest skip the test body, so no test runs with a dialog
        // that has no file.
        ASSERT_TRUE(file);
        auto palette = NewMapObject<TObjPalette>();
        palette->SetLayerType(ltGrf);
        // The palette test below deletes the palette by this same identifier; the two must stay
        // equal.
        palette->SetIdt(TGrfIdt::Make(TObjPalette::Kind, 0, 0, 0));
        palette->SetColorCount(cColours);
        ASSERT_TRUE(file->ObjectWrite(palette, false));
        Dialog.FGrfFile = file;
    }
    void TearDown() override
    {
        // The dialog gives up its reference to the file before the base fixture is torn down.
        Dialog.FGrfFile.reset();
        CrossTestWorld::TearDown();
        grftest::RegisterTestClasses();
    }
    TDisplayDlg Dialog;
};

const QString cFile = IdaFullNameToStr(TIdaFullName::Make(grftest::Db, grftest::Tbl, QString()));

TEST_P(CrossTestDisplay, EachTypeIsCheckedByItsRangeAndRepaired)
{
    const TDisplayCase& c = GetParam();
    const IGrfObjectPtr obj = Make(c.ObjectKind);
    TGrfAttrKind kind{};
    ASSERT_TRUE(KindOf(*obj, c.Type, kind)) << "no attribute of that type";
    obj->SetAttributeByKind(kind, c.Value);
    // Read back after setting, so the later comparison uses the value as the object holds it, not
    // the variant from the table.
    const QVariant before = obj->GetAttributeByKind(kind);
    QString error, repair;
    const TTestResultType result = Dialog.TestGrfDisplay(QString(), obj, nullptr, error, repair);
    // A text's default font may not be installed here: only the item of
    // the type is looked at.
    const QStringList items = error.split(u("; "));
    // Counting by prefix also catches a second item of the same type or one naming another value.
    // For colour 16 exactly one item may start with the prefix, and it must equal the whole
    // expected text.
    int ofType = 0;
    for (const QString& item : items)
        if (item.startsWith(c.Prefix))
            ++ofType;
    // For a passing value the result itself is not checked, since an unrelated item, such as a
    // missing default font, may still change it.
    if (c.Error.isEmpty()) {
        EXPECT_EQ(ofType, 0) << error.toStdString();
    } else {
        EXPECT_EQ(result, trRepair);
        EXPECT_TRUE(items.contains(c.Error)) << error.toStdString();
        EXPECT_EQ(ofType, 1) << error.toStdString();
        EXPECT_EQ(repair, u("opraveno"));
    }
    // A repaired value is compared as text, so the number type inside the variant does not matter.
    // A Repaired of 0 is a valid variant and means "becomes 0"; only an empty QVariant means
    // "stays".
    const QVariant after = obj->GetAttributeByKind(kind);
    if (c.Repaired.isValid())
        EXPECT_EQ(after.toString(), c.Repaired.toString());
    else
        EXPECT_EQ(after, before);
}

// The rows sit on the limits: colour 15 passes and 16 becomes 0, dash style 16 passes and 17
// becomes 0. Display mode 0 depends on the object: a line is repaired to 1, an area keeps it.
INSTANTIATE_TEST_SUITE_P(
    Types, CrossTestDisplay,
    testing::Values(
        TDisplayCase{"colour_at_the_palettes_count", 2, atColor, cColours, u("překročen rozsah indexu "),
                     u("překročen rozsah indexu 16 v paletě ") + cFile, 0},
        TDisplayCase{"colour_one_below_the_count", 2, atColor, cColours - 1, u("překročen rozsah indexu "), QString(), QVariant()},
        TDisplayCase{"line_shown_in_mode_0", 2, atDisplayMode, 0, u("chybný rozsah módu zobrazení "), u("chybný rozsah módu zobrazení 0"), 1},
        TDisplayCase{"area_shown_in_mode_0", 3, atDisplayMode, 0, u("chybný rozsah módu zobrazení "), QString(), QVariant()},
        TDisplayCase{"mode_above_2", 3, atDisplayMode, 3, u("chybný rozsah módu zobrazení "), u("chybný rozsah módu zobrazení 3"), 1},
        TDisplayCase{"dash_style_above_16", 2, atDashStyle, 17, u("chybný rozsah vzoru čáry "), u("chybný rozsah vzoru čáry 17"), 0},
        TDisplayCase{"dash_style_16", 2, atDashStyle, 16, u("chybný rozsah vzoru čáry "), QString(), QVariant()},
        TDisplayCase{"hatch_style_above_23", 3, atHatchStyle, 24, u("chybný rozsah stylu výplně "), u("chybný rozsah stylu výplně 24"), 0},
        TDisplayCase{"font_not_installed", 4, atFontName, u("Písmo-které-neexistuje"), u("font není truetype "),
                     u("font není truetype Písmo-které-neexistuje"), CrossTestRepairFont()}),
    [](const testing::TestParamInfo<TDisplayCase>& I) { return std::string(I.param.Label); });

TEST_F(CrossTestDisplay, ARepairedFontPassesTheNextRun)
{
    const IGrfObjectPtr text = Make(4);
    TGrfAttrKind kind{};
    ASSERT_TRUE(KindOf(*text, atFontName, kind));
    text->SetAttributeByKind(kind, u("Písmo-které-neexistuje"));
    QString error, repair;
    ASSERT_EQ(Dialog.TestGrfDisplay(QString(), text, nullptr, error, repair), trRepair);
    const QString repaired = text->GetAttributeByKind(kind).toString();
    EXPECT_TRUE(IsTrueTypeFont(repaired)) << repaired.toStdString();
    // Emptied so that the font message of the first run cannot be mistaken for one of the second.
    // Only that message is looked for, so other items may remain.
    error.clear();
    Dialog.TestGrfDisplay(QString(), text, nullptr, error, repair);
    EXPECT_FALSE(error.contains(u("font není truetype"))) << error.toStdString();
}

TEST_F(CrossTestDisplay, AnOwnColourInUseIsAnUnknownTypeAndChangesNothing)
{
    // The first display attribute of an own colour of any object kind.
    for (uint8_t objectKind : {uint8_t(2), uint8_t(3), uint8_t(4)}) {
        const IGrfObjectPtr obj = Make(objectKind);
        TGrfAttrKind kind{};
        if (!KindOf(*obj, atOwnColor, kind))
            continue;
        obj->SetAttributeByKind(kind, 3);
        // Confirms that the object took the value; otherwise the checks below would run on an
        // unused own colour, which is not reported.
        ASSERT_EQ(obj->GetAttributeByKind(kind).toInt(), 3);
        const TGrfAttrs before = obj->GetAttrValues();
        QString error, repair;
        EXPECT_EQ(Dialog.TestGrfDisplay(QString(), obj, nullptr, error, repair), trRepair);
        EXPECT_TRUE(error.split(u("; ")).contains(u("neznámý typ atributu - vlastní barva"))) << error.toStdString();
        EXPECT_EQ(repair, u("opraveno"));
        EXPECT_EQ(obj->GetAttrValues().size(), before.size());
        for (int i = 0; i < before.size(); ++i)
            EXPECT_EQ(obj->GetAttrValues()[i].Value, before[i].Value);
        // One object kind with an own colour is enough; the skip below is reached only when line,
        // area and text all lack one.
        return;
    }
    GTEST_SKIP() << "no object kind has an own colour among its display attributes";
}

// A line and an area as they are made, and each with one own attribute of
// every own type set: the unused own pens and colours pass, a used one is
// named once.
TEST_F(CrossTestDisplay, OwnPensAndColoursThatAreNotUsedPass)
{
    // Texts are left out because their default font may be reported, and here a fresh object must
    // give trOk with no text at all.
    for (uint8_t objectKind : {uint8_t(2), uint8_t(3)}) {
        const IGrfObjectPtr obj = Make(objectKind);
        QString error, repair;
        EXPECT_EQ(Dialog.TestGrfDisplay(QString(), obj, nullptr, error, repair), trOk)
            << int(objectKind) << ": " << error.toStdString();
        EXPECT_TRUE(error.isEmpty());
        TGrfAttrKind kind{};
        ASSERT_TRUE(KindOf(*obj, atOwnOpacity, kind)) << int(objectKind);
        obj->SetAttributeByKind(kind, 128);
        error.clear();
        EXPECT_EQ(Dialog.TestGrfDisplay(QString(), obj, nullptr, error, repair), trRepair) << int(objectKind);
        // The whole text is compared, so the used opacity must be the only item, and the 128 must
        // survive the test.
        EXPECT_EQ(error, u("neznámý typ atributu - vlastní krytí")) << int(objectKind);
        EXPECT_EQ(obj->GetAttributeByKind(kind).toInt(), 128);
    }
}

TEST_F(CrossTestDisplay, WithoutAPaletteEveryColourIsReported)
{
    // The dialog still holds the file opened in SetUp, so the test relies on a deletion made
    // through this handle being seen there.
    const IGrfFilePtr file = OpenFile();
    ASSERT_TRUE(file->ObjectDelete(TGrfIdt::Make(TObjPalette::Kind, 0, 0, 0)));
    const IGrfObjectPtr line = Make(2);
    TGrfAttrKind kind{};
    ASSERT_TRUE(KindOf(*line, atColor, kind));
    // Index 3 lies within the deleted palette's 16 colours, so the expected item comes from the
    // missing palette and not from the range.
    line->SetAttributeByKind(kind, 3);
    QString error, repair;
    EXPECT_EQ(Dialog.TestGrfDisplay(QString(), line, nullptr, error, repair), trRepair);
    EXPECT_TRUE(error.split(u("; ")).contains(u("paleta nenalezena v souboru ") + cFile)) << error.toStdString();
}

} // namespace

} // namespace crosstestdisplaytest
