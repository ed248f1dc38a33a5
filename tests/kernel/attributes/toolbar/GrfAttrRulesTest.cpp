// The controls of the attribute types on the graphic-attributes tool bar,
// each on a real object in a running edit mode over a real graphic file:
// map sizes and their units, opacities, own pen sizes and colours, cap
// sizes, dimension units, fonts, justification, angles in every format,
// styles, display modes, hatches, the zoom lock, the palette of the file and
// the definition files and numbers with the search and the parameters.
#include "BarWorld.h"
#include "support/TypeKeys.h"

#include "kernel/attributes/toolbar/DefSelectDlg.h"
#include "kernel/base/CoordText.h"
#include "kernel/base/DisplayTexts.h"
#include "kernel/base/Variants.h"
#include "kernel/definitions/ObjLinkTable.h"
#include "kernel/definitions/ObjPointDef.h"
#include "kernel/definitions/ObjLineDef.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/ObjPoint.h"
#include "kernel/objects/ObjText.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace grfattrrulestest {

using namespace barworld;

// Shared fixture of the tests here. Each one prepares a bare object, starts an edit on it with
// Start, works the controls of the bar and then reads the attribute back with Value, so both
// directions, loading and writing, are covered.
class Rules : public BarWorld
{
public:
    // Starts editing a new object of the kind whose attributes Prepare sets.
    std::shared_ptr<TBarEdit> Start(uint8_t Kind, const std::function<void(IGrfObject&)>& Prepare = {})
    {
        const IGrfObjectPtr obj = Object(Kind);
        if (Prepare)
            Prepare(*obj);
        return StartEdit(obj);
    }
    // Reads the written attribute back as a number and a unit by splitting its text at the first
    // blank: "3.7 pt" gives 3.7 and the unit of "pt". The text must hold a blank; without one
    // indexOf returns -1 and the whole text goes into both halves.
    TMapSize MapSize(TGrfAttrKind Kind) const
    {
        const QString text = VarToStr(Value(Kind));
        const int blank = int(text.indexOf(u' '));
        return {text.left(blank).toDouble(), StrToMapUnit(text.mid(blank + 1))};
    }
};

TEST_F(Rules, AMapSizeLoadsItsNumberAndUnitAndAppliesWithThreeDecimals)
{
    // The text is stored with its unit, and the bar has to split it into two controls: the spin
    // gets 2.5, and the unit list shows its own caption for "pt".
    ASSERT_TRUE(Start(2, [](IGrfObject& O) { O.SetAttributeByKind(akLineWidth, QStringLiteral("2.5 pt")); }));
    ASSERT_TRUE(Spin(akLineWidth));
    EXPECT_DOUBLE_EQ(Spin(akLineWidth)->Value(), 2.5);
    EXPECT_EQ(Combo(Unit(akLineWidth))->currentText(), QStringLiteral("body"));
    EXPECT_EQ(Spin(akLineWidth)->Spin()->decimals(), 1);
    Type(Spin(akLineWidth), 3.7);
    EXPECT_EQ(MapSize(akLineWidth).Size, 3.7);
    EXPECT_EQ(MapSize(akLineWidth).Units, muPoint);
    // The unit list keeps the number and takes the unit.
    Combo(Unit(akLineWidth))->setCurrentIndex(2);
    // Pixels are whole, so the unit change also reconfigures the spin: no decimals and a least
    // value of 1, where points had one decimal.
    EXPECT_EQ(MapSize(akLineWidth).Units, muPixel);
    EXPECT_EQ(Spin(akLineWidth)->Spin()->decimals(), 0);
    EXPECT_EQ(Spin(akLineWidth)->Spin()->minimum(), 1);
    // One step for the typed number and one for the unit. The new decimals and minimum of the spin
    // must not record a step of their own.
    EXPECT_EQ(Steps(), 2);
}

TEST_F(Rules, AMapSizeTextWithoutABlankLoadsAsZeroMetres)
{
    ASSERT_TRUE(Start(2, [](IGrfObject& O) { O.SetAttributeByKind(akLineWidth, QStringLiteral("3")); }));
    // Compared with the minimum of the spin and not with a literal 0, because a Qt spin box holds
    // no value below its minimum.
    EXPECT_EQ(Spin(akLineWidth)->Value(), Spin(akLineWidth)->Spin()->minimum());
    EXPECT_EQ(Combo(Unit(akLineWidth))->currentText(), QStringLiteral("metry"));
}

TEST_F(Rules, AUserLinesUnitInPixelsGivesBothSizeSpinsWholePixels)
{
    // Line mode 2 is set first because the controls of the user line are tested here.
    ASSERT_TRUE(Start(2, [](IGrfObject& O) { O.SetAttributeByKind(akLineMode, 2); }));
    ASSERT_TRUE(Item(akLineCustomUnit));
    // The number of the unit serves as the list index and is also the value written, so the
    // entries must stay in the order of the unit enum.
    Combo(Item(akLineCustomUnit))->setCurrentIndex(int(muPixel));
    EXPECT_EQ(VarToInt64(Value(akLineCustomUnit)), int(muPixel));
    for (const TGrfAttrKind k : {akLineCustomZoomWidth, akLineCustomZoomLength}) {
        // One attribute can have several controls, and the second argument picks one. For the
        // zooms 18 is the spin with the size in units and 19, used further down, the one with the
        // percent.
        TGrfAttrSpinItem* s = Spin(k, 18);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->Spin()->decimals(), 0);
        EXPECT_EQ(s->Spin()->singleStep(), 1);
        EXPECT_EQ(s->Spin()->minimum(), 1);
        EXPECT_EQ(s->Spin()->maximum(), 1000);
        // With one unit for both sizes the unit beside each spin is a plain label that has to
        // follow the list, not a list of its own.
        EXPECT_EQ(LabelText(Unit(k, 18)), QStringLiteral(" px"));
    }
}

// One row of the opacity table. Stored is put into the object and must appear as Shown; then Typed
// goes into the spin and must arrive in the object as Written. Stored and Written are bytes from 0
// to 255, Shown and Typed percents, and -1 stands for "unchanged" on both sides.
struct OpacityCase
{
    const char* name;
    TGrfAttrKind Kind;
    int Stored;
    int Shown;
    int Typed;
    int Written;
    // The end of the tool tip right after loading, before anything is typed, so it belongs to
    // Stored and not to Typed.
    const char* HintEnd;
};
// GoogleTest finds this by argument-dependent lookup and prints the name of the case in a failure;
// without it the struct would appear as raw bytes.
void PrintTo(const OpacityCase& c, std::ostream* os) { *os << c.name; }

class Opacities : public Rules, public ::testing::WithParamInterface<OpacityCase>
{
};

TEST_P(Opacities, LoadAsPercentRoundingHalvesToEvenAndWriteBytes)
{
    const OpacityCase& c = GetParam();
    // The pen opacity of a line needs an object of kind 2, the own outline opacity one of kind 1.
    // A new row with another attribute has to be added to this choice.
    const uint8_t kind = c.Kind == akLineOpacity ? 2 : 1;
    ASSERT_TRUE(Start(kind, [&](IGrfObject& O) { O.SetAttributeByKind(c.Kind, c.Stored); }));
    ASSERT_TRUE(Spin(c.Kind));
    EXPECT_EQ(Spin(c.Kind)->Value(), c.Shown);
    EXPECT_TRUE(Item(c.Kind)->toolTip().endsWith(QString::fromUtf8(c.HintEnd)));
    Type(Spin(c.Kind), c.Typed);
    EXPECT_EQ(VarToInt64(Value(c.Kind)), c.Written);
}

// The conversions by hand: 128 * 100 / 255 is 50.2 and shows as 50. Typed 50 gives 127.5 and is
// written as the even 128, typed 10 gives 25.5 and becomes 26, typed 20 gives exactly 51. The
// value -1 passes through unscaled in both directions.
INSTANTIATE_TEST_SUITE_P(
    Table, Opacities,
    ::testing::Values(OpacityCase{"full", akLineOpacity, 255, 100, 50, 128, "Krytí pera"},
                      OpacityCase{"halfUp", akLineOpacity, 128, 50, 10, 26, "Krytí pera"},
                      OpacityCase{"ownUnchanged", akPointOwnOutlineOpacity, -1, -1, 20, 51, " nezměněno"},
                      OpacityCase{"ownBackToUnchanged", akPointOwnOutlineOpacity, 255, 100, -1, -1, "Krytí pera"}),
    karbo::test::CaseName());

TEST_F(Rules, NoChangeInTheOwnPenUnitsWritesMinusOneAndDisablesTheSize)
{
    ASSERT_TRUE(Start(1, [](IGrfObject& O) { O.SetAttributeByKind(akPointOwnOutlineWidth, QStringLiteral("0.5 m")); }));
    ASSERT_TRUE(Spin(akPointOwnOutlineWidth));
    EXPECT_TRUE(Spin(akPointOwnOutlineWidth)->isEnabled());
    EXPECT_EQ(Combo(Unit(akPointOwnOutlineWidth))->currentText(), QStringLiteral("metry"));
    // Entry 0 of this unit list is "no change", which ordinary pen sizes do not have. Choosing it
    // replaces the number as well as the unit, so the 0.5 is gone afterwards.
    Combo(Unit(akPointOwnOutlineWidth))->setCurrentIndex(0);
    const TOwnSize size = StrToMapSize(VarToStr(Value(akPointOwnOutlineWidth)));
    EXPECT_EQ(size.Units, 0);
    EXPECT_EQ(size.Size, -1);
    // Without a unit there is nothing to type a number for, so the spin is locked and shows the -1
    // that was written.
    EXPECT_FALSE(Spin(akPointOwnOutlineWidth)->isEnabled());
    EXPECT_EQ(Spin(akPointOwnOutlineWidth)->Value(), -1);
    EXPECT_TRUE(Item(akPointOwnOutlineWidth)->toolTip().endsWith(QStringLiteral(" nezměněna")));
}

TEST_F(Rules, TheCapLengthListKeepsTheWidthByteOfTheWord)
{
    // The word packs two lists: the low byte holds the width, shown by control 16, and the high
    // byte the length, shown by control 17. 0x0002 therefore loads as width 2 and length 0.
    ASSERT_TRUE(Start(2, [](IGrfObject& O) { O.SetAttributeByKind(akLineStartCapZoom, 0x0002); }));
    ASSERT_TRUE(Item(akLineStartCapZoom, 17));
    EXPECT_EQ(Combo(Item(akLineStartCapZoom, 16))->currentIndex(), 2);
    EXPECT_EQ(Combo(Item(akLineStartCapZoom, 17))->currentIndex(), 0);
    Combo(Item(akLineStartCapZoom, 17))->setCurrentIndex(1);
    // Length 1 goes into the high byte and the width 2 stays: 1 * 256 + 2 = 0x0102. Writing the
    // index of one list alone would wipe out the other.
    EXPECT_EQ(VarToInt64(Value(akLineStartCapZoom)), 0x0102);
    EXPECT_EQ(Item(akLineStartCapZoom, 17)->toolTip(), QStringLiteral("Protažení začátku (normální)"));
    EXPECT_EQ(Item(akLineStartCapZoom, 16)->toolTip(), QStringLiteral("Rozšíření začátku (široká)"));
}

TEST_F(Rules, MillimetresDropTheDecimalsDisableThemAndRecordOneStepOfTheUnits)
{
    ASSERT_TRUE(Start(6, [](IGrfObject& O) {
        // The units start at an entry other than millimetres, so that the five decimal places are
        // valid and there is something to drop.
        O.SetAttributeByKind(akDimensionUnits, 4);
        O.SetAttributeByKind(akDimensionDecimalPlaces, 5);
    }));
    ASSERT_TRUE(Spin(akDimensionDecimalPlaces));
    EXPECT_EQ(Spin(akDimensionDecimalPlaces)->Value(), 5);
    // Taken before the change to show that loading the two attributes records nothing.
    EXPECT_EQ(Steps(), 0);
    Combo(Item(akDimensionUnits))->setCurrentIndex(0);
    EXPECT_EQ(VarToInt64(Value(akDimensionUnits)), 0);
    EXPECT_EQ(VarToInt64(Value(akDimensionDecimalPlaces)), 0);
    EXPECT_FALSE(Spin(akDimensionDecimalPlaces)->isEnabled());
    // Two attributes were written, the units and the decimal places, but one action of the user
    // must be undone by one undo. The step carries the caption of the units, the attribute the
    // user touched.
    EXPECT_EQ(Steps(), 1);
    EXPECT_EQ(LastStep(), QStringLiteral("změna atributu Jednotky"));
}

TEST_F(Rules, FontStylesAddAndRemoveTheirStyleAndJustificationsAreRadioGroups)
{
    ASSERT_TRUE(Start(4));
    // Each style and each justification is a separate action, told apart by the second argument: 5
    // bold, 6 italic, 9 left, 11 right, 15 bottom.
    QAction* bold = Item(akFontStyles, 5);
    QAction* italic = Item(akFontStyles, 6);
    ASSERT_TRUE(bold && italic);
    EXPECT_EQ(bold->toolTip(), QStringLiteral("Styl písma - tučné"));
    bold->trigger();
    italic->trigger();
    // Font styles are a set in one attribute, so italic has to be added to the bold already there
    // instead of replacing it.
    EXPECT_EQ(VariantToFontStyles(Value(akFontStyles)), (TMapFontStyles{fsBold, fsItalic}));
    bold->trigger();
    // A second trigger takes out its own style and leaves the other one in the set.
    EXPECT_EQ(VariantToFontStyles(Value(akFontStyles)), (TMapFontStyles{fsItalic}));
    QAction* right = Item(akFontHorzJustification, 11);
    QAction* left = Item(akFontHorzJustification, 9);
    ASSERT_TRUE(right && left);
    right->trigger();
    EXPECT_EQ(VarToInt64(Value(akFontHorzJustification)), 2);
    // Justifications exclude each other: checking right has to release left, unlike the font
    // styles above.
    EXPECT_TRUE(right->isChecked());
    EXPECT_FALSE(left->isChecked());
    QAction* bottom = Item(akFontVertJustification, 15);
    ASSERT_TRUE(bottom);
    EXPECT_EQ(bottom->toolTip(), QStringLiteral("zarovnat dolů"));
    bottom->trigger();
    EXPECT_EQ(VarToInt64(Value(akFontVertJustification)), 3);
    // Three triggers of font styles and two of justifications, one step each.
    EXPECT_EQ(Steps(), 5);
}

TEST_F(Rules, ATextKeepsItsPlaceWhenItsJustificationChanges)
{
    // The application's GUI object gets the same windows from which the projection is read below,
    // so that both work with one active window.
    AppGui->Windows = Gui->Windows;
    ASSERT_TRUE(Start(4, [](IGrfObject& O) {
        auto& text = dynamic_cast<IObjTextEx&>(O);
        text.SetText(QStringLiteral("Nehoda na křižovatce"));
        text.SetOrigin(TMapCoordF(1020, 2020));
        text.SetHeight(TMapSize{5, muMeter});
    }));
    const auto text = std::dynamic_pointer_cast<IObjTextEx>(Edited());
    ASSERT_TRUE(text);
    const IMapProjectionPtr projection = Gui->Windows->Active->GetProjection();
    const TGrfDrawCfg cfg = AttributeDrawCfg(text->GetTable());
    // The frame of the text in the window's pixels.
    const auto frame = [&] {
        // Computed anew on each call from the current state of the text. The corners are compared
        // as whole pixels, which absorbs the tiny rounding differences that map coordinates could
        // show.
        QList<QPoint> pixels;
        for (const TMapCoordF& c : text->GetBoundPolygon(*projection, cfg))
            pixels << projection->TransformR2W(c);
        return pixels;
    };
    const QList<QPoint> before = frame();
    const TMapCoordF origin = text->GetOrigin();
    // Justification says which point of the text lies on its origin, so changing it alone would
    // shift the text. To keep the frame, the origin has to move instead, and the checks below want
    // both: the same frame and a different origin.
    Item(akFontHorzJustification, 11)->trigger();
    EXPECT_EQ(text->GetJustification().Horz, jhRight);
    EXPECT_EQ(frame(), before);
    EXPECT_FALSE(text->GetOrigin() == origin);
    Item(akFontVertJustification, 15)->trigger();
    EXPECT_EQ(text->GetJustification().Vert, TVertJustification(3));
    // The vertical change comes on top of the horizontal one, so the frame is still compared with
    // the very first one and errors would add up.
    EXPECT_EQ(frame(), before);
}

// One row for each angle format. Min, Max, Decimals and Unit describe how the spin is set up, and
// Shown is the same stored quarter turn expressed in that format.
struct AngleCase
{
    const char* name;
    TSettingMapAngleFormat Format;
    double Min;
    double Max;
    int Decimals;
    const char* Unit;
    double Shown; // a quarter turn
};
void PrintTo(const AngleCase& c, std::ostream* os) { *os << c.name; }

class Angles : public Rules, public ::testing::WithParamInterface<AngleCase>
{
};

TEST_P(Angles, ShowTheFormatsRangeUnitAndValue)
{
    const AngleCase& c = GetParam();
    ASSERT_TRUE(Start(3, [](IGrfObject& O) {
        O.SetAttributeByKind(akFillingMode, 1);
        // The attribute holds radians whatever format is shown, so a quarter turn is pi / 2 in all
        // cases.
        O.SetAttributeByKind(akFillingHatchAngle, M_PI / 2);
    }));
    // The format changes while the edit is already running, so the existing spin has to take over
    // the new range, decimals, unit and value.
    Bar->SetAngleFormat(c.Format);
    TGrfAttrSpinItem* s = Spin(akFillingHatchAngle);
    ASSERT_TRUE(s);
    // The spin keeps its bounds to its own decimals.
    EXPECT_NEAR(s->Spin()->minimum(), c.Min, 0.0005);
    EXPECT_NEAR(s->Spin()->maximum(), c.Max, 0.0005);
    EXPECT_EQ(s->Spin()->decimals(), c.Decimals);
    EXPECT_EQ(LabelText(Unit(akFillingHatchAngle)), QStringLiteral(" ") + QString::fromUtf8(c.Unit));
    // The tolerance covers the rounding to the decimals of the spin: pi / 2 is 1.5708 and shows as
    // 1.571 in radians.
    EXPECT_NEAR(s->Value(), c.Shown, 0.0006);
    // The longest text: the decimals, the minimum's text and one more.
    EXPECT_EQ(s->MaxLength(), c.Decimals + int(QString::number(c.Min).size()) + 1);
}

// The ranges are two full turns either way: 2 * 360 degrees, 4 * pi radians, 2 * 400 grads. The
// longest text comes to 1 + 4 + 1 = 6 characters for "-720" and to 3 + 8 + 1 = 12 for "-12.5663".
INSTANTIATE_TEST_SUITE_P(Formats, Angles,
                         ::testing::Values(AngleCase{"degrees", safDeg, -720, 720, 1, "°", 90},
                                           AngleCase{"radians", safRad, -12.5663, 12.5663, 3, "rad", 1.571},
                                           AngleCase{"grads", safGrad, -800, 800, 1, "g", 100}),
                         karbo::test::CaseName());

TEST_F(Rules, AStyleDisablesTheOtherValuesAndNoStyleEnablesThemAgain)
{
    ASSERT_TRUE(Start(2));
    TGrfAttrComboBox* style = Combo(Item(akStyle));
    ASSERT_TRUE(style);
    ASSERT_GE(style->count(), 1);
    EXPECT_EQ(style->EntryCaption(0), QStringLiteral("Bez stylu"));
    EXPECT_EQ(Item(akStyle)->toolTip(), GrfAttrDef(akStyle).Caption + QStringLiteral(" (Bez stylu)"));
    EXPECT_TRUE(Spin(akLineWidth)->isEnabled());
    // An entry carries the name of the style before the equals sign and the caption after it. The
    // object must receive the name "S1", while the list shows "Silnice".
    style->AddEntry(QStringLiteral("S1=Silnice"));
    style->setCurrentIndex(style->count() - 1);
    EXPECT_EQ(Edited()->GetStyle(TTbGrfAttributes::ActiveStyleTheme()), QStringLiteral("S1"));
    EXPECT_FALSE(Spin(akLineWidth)->isEnabled());
    EXPECT_FALSE(Unit(akLineWidth)->isEnabled());
    // The style list itself has to stay enabled, as it is the way back to an object without a
    // style.
    EXPECT_TRUE(Item(akStyle)->isEnabled());
    style->setCurrentIndex(0);
    EXPECT_TRUE(Edited()->GetStyle(TTbGrfAttributes::ActiveStyleTheme()).isEmpty());
    EXPECT_TRUE(Spin(akLineWidth)->isEnabled());
}

TEST_F(Rules, TheStylesOfTheKindComeSortedByCaptionAfterNoStyle)
{
    // The last argument of RegisterStyle is the object kind. "Bod" is registered for kind 1 and so
    // must be absent from the list of a line, which is kind 2.
    App->RegisterStyleTheme(3, QStringLiteral("Tisk"));
    App->RegisterStyle(3, QStringLiteral("A"), QStringLiteral("Zeleň"), 2);
    App->RegisterStyle(3, QStringLiteral("B"), QStringLiteral("Asfalt"), 2);
    App->RegisterStyle(3, QStringLiteral("C"), QStringLiteral("Bod"), 1);
    Cfg->SetActiveStyleTheme(3);
    // The checks below name theme 3 directly, so the test stops here if another theme is active.
    ASSERT_EQ(TTbGrfAttributes::ActiveStyleTheme(), 3);
    ASSERT_TRUE(Start(2));
    TGrfAttrComboBox* style = Combo(Item(akStyle));
    ASSERT_TRUE(style);
    QStringList captions;
    for (int i = 0; i < style->count(); ++i)
        captions << style->EntryCaption(i);
    // "Asfalt" was registered second and has the later name "B", so this order can come neither
    // from the registration nor from the names. "Bez stylu" stays in front, outside the sorting.
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Bez stylu"), QStringLiteral("Asfalt"), QStringLiteral("Zeleň")}));
    // A styled object takes its definitions from the styles' file.
    style->setCurrentIndex(2);
    EXPECT_EQ(Edited()->GetStyle(3), QStringLiteral("A"));
    EXPECT_EQ(Item(akStyle)->toolTip(), GrfAttrDef(akStyle).Caption + QStringLiteral(" (Zeleň)"));
    EXPECT_EQ(Combo(Item(akLineCustomDefLink))->itemText(0), QStringLiteral("Soubor stylů"));
}

// The red pixels of a widget as drawn.
int RedPixels(QWidget* W)
{
    // Gives the widget at least 130 by 22 pixels, so that there is room for text to be drawn and
    // counted.
    W->resize(W->sizeHint().expandedTo(QSize(130, 22)));
    const QImage image = W->grab().toImage();
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Adds 0 or 1 for each pixel. Thresholds take the place of an exact red because
            // smoothed letter edges blend with the background.
            red += c.red() > 200 && c.green() < 80 && c.blue() < 80;
        }
    return red;
}

TEST_F(Rules, AStyleThatIsNoEntryShowsItsNameInRed)
{
    ASSERT_TRUE(Start(2, [](IGrfObject& O) {
        O.SetAttributeByKind(akLineMode, 2);
        // This name was never registered, so the list has no entry for it, yet the object still
        // counts as styled.
        O.SetStyle(TTbGrfAttributes::ActiveStyleTheme(), QStringLiteral("Neznámý"));
    }));
    auto* item = dynamic_cast<TGrfAttrComboItem*>(Item(akStyle));
    ASSERT_TRUE(item);
    // No entry is selected, so the text has to come from the object itself. That keeps an unknown
    // style visible instead of showing it as "Bez stylu".
    EXPECT_EQ(item->Combo()->currentIndex(), -1);
    EXPECT_EQ(item->ShownText(), QStringLiteral("Neznámý"));
    EXPECT_EQ(Item(akStyle)->toolTip(), GrfAttrDef(akStyle).Caption + QStringLiteral(" (Neznámý)"));
    EXPECT_FALSE(Spin(akLineWidth)->isEnabled());
    EXPECT_GT(RedPixels(item->Combo()), 0);
    item->setEnabled(false);
    // Disabled controls drop the warning colour, so not a single red pixel may remain.
    EXPECT_EQ(RedPixels(item->Combo()), 0);
    // The definition lists write theirs in red too, grey while disabled.
    auto* link = dynamic_cast<TGrfAttrComboItem*>(Item(akLineCustomDefLink));
    ASSERT_TRUE(link);
    // The definition list is disabled at this point because the object has a style, so its red
    // must not show yet.
    EXPECT_NE(link->ClosedTextColor(), QColor(Qt::red));
    item->setEnabled(true);
    // Entry 0 clears the style. That enables the definition list again, and its red text comes
    // back.
    item->Combo()->setCurrentIndex(0);
    EXPECT_TRUE(link->isEnabled());
    EXPECT_EQ(link->ClosedTextColor(), QColor(Qt::red));
}

TEST_F(Rules, FillingModesDisableOrSwapTheFillingItems)
{
    ASSERT_TRUE(Start(3, [](IGrfObject& O) { O.SetAttributeByKind(akFillingMode, 1); }));
    auto* mode = dynamic_cast<TGrfAttrDropDownItem*>(Item(akFillingMode));
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->ItemIndex(), 1);
    EXPECT_TRUE(Item(akFillingHatchStyle)->isVisible());
    EXPECT_TRUE(Item(akFillingFgColor, 1)->isEnabled());
    // Mode 0 only disables the hatch items, while mode 2 further down hides them and shows the
    // items of a user filling in their place.
    mode->SetItemIndex(0);
    EXPECT_EQ(VarToInt64(Value(akFillingMode)), 0);
    EXPECT_FALSE(Item(akFillingFgColor, 1)->isEnabled());
    EXPECT_FALSE(Item(akFillingHatchStyle)->isEnabled());
    mode->SetItemIndex(2);
    EXPECT_EQ(VarToInt64(Value(akFillingMode)), 2);
    EXPECT_FALSE(Item(akFillingHatchStyle)->isVisible());
    EXPECT_TRUE(Item(akFillingCustomDefLink)->isVisible());
    EXPECT_EQ(mode->ImageIndex(), 220);
    EXPECT_EQ(Item(akFillingMode)->toolTip(), GrfAttrDef(akFillingMode).Caption + QStringLiteral(" (uživatelský)"));
}

TEST_F(Rules, TheFirstHatchDisablesItsAngleAndBackground)
{
    ASSERT_TRUE(Start(3, [](IGrfObject& O) {
        O.SetAttributeByKind(akFillingMode, 1);
        // Starts from a hatch other than the first, so that angle and background are enabled and
        // the change can be seen.
        O.SetAttributeByKind(akFillingHatchStyle, 3);
    }));
    EXPECT_TRUE(Spin(akFillingHatchAngle)->isEnabled());
    EXPECT_TRUE(Item(akFillingBgColor, 1)->isEnabled());
    Combo(Item(akFillingHatchStyle))->setCurrentIndex(0);
    // The first hatch makes no use of an angle or a background, so those controls are locked, the
    // background opacity included. The foreground colour still applies and stays enabled.
    EXPECT_FALSE(Spin(akFillingHatchAngle)->isEnabled());
    EXPECT_FALSE(Item(akFillingBgColor, 2)->isEnabled());
    EXPECT_FALSE(Spin(akFillingBgOpacity)->isEnabled());
    EXPECT_TRUE(Item(akFillingFgColor, 2)->isEnabled());
}

TEST_F(Rules, LinesNeverOfferTheHiddenDisplayMode)
{
    ASSERT_TRUE(Start(2));
    auto* mode = dynamic_cast<TGrfAttrDropDownItem*>(Item(akLineMode));
    ASSERT_TRUE(mode);
    // The entry is hidden and not removed, so the entries after it keep their numbers and entry 2
    // still stands for mode 2.
    EXPECT_FALSE(mode->Entry(0)->isVisible());
    EXPECT_TRUE(mode->Entry(2)->isVisible());
}

TEST_F(Rules, TheZoomLockTakesThePercentOverWithTwoStepsTheLockedOneFirst)
{
    ASSERT_TRUE(Start(2, [](IGrfObject& O) {
        O.SetAttributeByKind(akLineMode, 2);
        // Zooms are stored as factors, so 1.0 is 100 percent. Both start equal, which is what sets
        // the lock.
        O.SetAttributeByKind(akLineCustomZoomWidth, 1.0);
        O.SetAttributeByKind(akLineCustomZoomLength, 1.0);
    }));
    // The lock came from the object as the mode started: equal zooms.
    ASSERT_TRUE(Item(akLineCustomZoomLock));
    EXPECT_TRUE(Item(akLineCustomZoomLock)->isChecked());
    // Typing 150 percent writes the factor 1.5 to the width, and the lock carries it over to the
    // length and its spin.
    Type(Spin(akLineCustomZoomWidth, 19), 150);
    EXPECT_DOUBLE_EQ(VarToFloat(Value(akLineCustomZoomWidth)), 1.5);
    EXPECT_DOUBLE_EQ(VarToFloat(Value(akLineCustomZoomLength)), 1.5);
    EXPECT_DOUBLE_EQ(Spin(akLineCustomZoomLength, 19)->Value(), 150);
    ASSERT_EQ(Steps(), 2);
    EXPECT_EQ(LastStep(), QStringLiteral("změna atributu ") + GrfAttrDef(akLineCustomZoomWidth).Caption);
    // Undo takes back the width, the attribute that was typed, and uncovers the step of the length
    // below it. The locked attribute must therefore be recorded before the typed one.
    Edit->Undo();
    EXPECT_EQ(LastStep(), QStringLiteral("změna atributu ") + GrfAttrDef(akLineCustomZoomLength).Caption);
}

TEST_F(Rules, TheLockShowsWhetherTheZoomsAreEqualWhenTheModeStarts)
{
    ASSERT_TRUE(Start(2, [](IGrfObject& O) {
        O.SetAttributeByKind(akLineMode, 2);
        O.SetAttributeByKind(akLineCustomZoomWidth, 1.0);
        // The factors 1.0 and 2.0 differ, so the lock has to start released.
        O.SetAttributeByKind(akLineCustomZoomLength, 2.0);
    }));
    EXPECT_FALSE(Item(akLineCustomZoomLock)->isChecked());
    // A later reload keeps what the user set.
    Item(akLineCustomZoomLock)->trigger();
    // Lets the bar run its idle update. That reload must not work the lock out again from the
    // zooms, or the user's click would be lost.
    Idle();
    EXPECT_TRUE(Item(akLineCustomZoomLock)->isChecked());
}

TEST_F(Rules, ADefinitionOfNoExtentGivesTheSizeOfAZoomZeroAndDisablesIt)
{
    {
        // The inner block lets go of the file and the definition before the edit starts, so the
        // bar has to fetch the definition itself.
        const IGrfFilePtr file = OpenFile(Tbl);
        auto def = NewMapObject<TObjLineDef>();
        def->SetLayerType(ltGrf);
        def->SetIdt(TGrfIdt::Make(TObjLineDef::Kind, 0, 0, 5));
        // A width of 0 is the extent by which the zoom is multiplied to get the size.
        def->SetWidth(0);
        ASSERT_TRUE(file->ObjectWrite(def, false));
    }
    ASSERT_TRUE(Start(2, [](IGrfObject& O) {
        O.SetAttributeByKind(akLineMode, 2);
        O.SetAttributeByKind(akLineCustomDefNumber, 5);
        O.SetAttributeByKind(akLineCustomZoomWidth, 2.0);
    }));
    ASSERT_TRUE(Bar->FObjLineDef);
    // The size is the zoom times the extent, 2.0 * 0 = 0, and no zoom could be worked out from a
    // typed size, so that spin is locked. The percent does not depend on the extent and still
    // shows 200.
    EXPECT_EQ(Spin(akLineCustomZoomWidth, 18)->Value(), 0);
    EXPECT_FALSE(Spin(akLineCustomZoomWidth, 18)->isEnabled());
    EXPECT_EQ(Spin(akLineCustomZoomWidth, 19)->Value(), 200);
}

TEST_F(Rules, ThePaletteComesFromTheFileWithItsCountColumnsAndHints)
{
    ASSERT_TRUE(Start(1, [](IGrfObject& O) { O.SetAttributeByKind(akPointOwnOutlineColor, 2); }));
    auto* palette = dynamic_cast<TGrfAttrComboOwnColorPalette*>(Item(akPointOwnOutlineColor, 2));
    ASSERT_TRUE(palette);
    // The file supplies 30 colours in 6 columns, which makes 5 rows. Indices run from 0 to 29, and
    // the spin goes down to -1 for "no change".
    EXPECT_EQ(palette->ColorCount(), 30);
    EXPECT_EQ(palette->ColCount(), 6);
    EXPECT_EQ(palette->Palette()->RowCount(), 5);
    EXPECT_EQ(Spin(akPointOwnOutlineColor, 1)->Spin()->maximum(), 29);
    EXPECT_EQ(Spin(akPointOwnOutlineColor, 1)->Spin()->minimum(), -1);
    EXPECT_EQ(palette->ColorIndex(), 2);
    // The file's red byte is the platform colour's third.
    EXPECT_EQ(Item(akPointOwnOutlineColor, 2)->toolTip(), QStringLiteral("Barva (2 - barva 2 $100000)"));
    EXPECT_EQ(Item(akPointOwnOutlineColor, 1)->toolTip(), QStringLiteral("Barva (2 - barva 2 $100000)"));
    // A cell chosen in the grid writes its index and moves the spin.
    palette->Palette()->ClickCell({1, 1});
    // Row 1 and column 1, both counted from 0, give 1 * 6 + 1 = 7.
    EXPECT_EQ(VarToInt64(Value(akPointOwnOutlineColor)), 7);
    EXPECT_EQ(Spin(akPointOwnOutlineColor, 1)->Value(), 7);
    // The no-change cell.
    palette->OwnPalette()->ClickCell();
    // "No change" is a separate one-cell palette beside the grid, and it writes -1 instead of an
    // index.
    EXPECT_EQ(VarToInt64(Value(akPointOwnOutlineColor)), -1);
    EXPECT_EQ(Item(akPointOwnOutlineColor, 2)->toolTip(), QStringLiteral("Barva nezměněna"));
    // A number typed into the spin chooses the cell.
    Type(Spin(akPointOwnOutlineColor, 1), 12);
    EXPECT_EQ(palette->ColorIndex(), 12);
    EXPECT_EQ(VarToInt64(Value(akPointOwnOutlineColor)), 12);
}

TEST_F(Rules, TheDefinitionFileListStartsWithTheActiveFile)
{
    ASSERT_TRUE(Start(1));
    TGrfAttrComboBox* link = Combo(Item(akPointDefLink));
    ASSERT_TRUE(link);
    ASSERT_GE(link->count(), 1);
    EXPECT_EQ(link->itemText(0), QStringLiteral("Aktivní soubor"));
    EXPECT_EQ(link->currentIndex(), 0);
    // Only the start is compared, because what follows the bracket depends on the file.
    EXPECT_TRUE(Item(akPointDefLink)->toolTip().startsWith(GrfAttrDef(akPointDefLink).Caption + QStringLiteral(" (")));
}

// Two definition files linked from the map's file: "Znacky" with point
// definitions, "Prazdny" without any.
class Definitions : public Rules
{
public:
    void SetUp() override
    {
        // The base comes first: it sets up the database and the map file that the code below
        // opens.
        Rules::SetUp();
        {
            // The handles of both definition files end with this block, before the cache is
            // emptied at the end.
            const IGrfFilePtr defs = OpenFile(QStringLiteral("Znacky"));
            ASSERT_TRUE(defs);
            const QStringList names{QStringLiteral("Závora"), QStringLiteral("Čerpadlo"), QStringLiteral("Hydrant")};
            // Gives Závora 10, Čerpadlo 20 and Hydrant 30. The names are deliberately not in
            // alphabetical order, so sorting by name and by number give different lists. Hydrant
            // alone has a parameter, "Cislo", with an empty value.
            for (int n = 1; n <= 3; ++n) {
                auto def = NewMapObject<tObjPointDef>();
                def->SetLayerType(ltGrf);
                def->SetIdt(TGrfIdt::Make(134, 0, 0, n * 10));
                def->SetDefName(names[n - 1]);
                if (n == 3)
                    def->SetParameter(QStringLiteral("Cislo"), {});
                ASSERT_TRUE(defs->ObjectWrite(def, false));
            }
            // The lowest number of all is a definition like any other.
            auto lowest = NewMapObject<tObjPointDef>();
            lowest->SetLayerType(ltGrf);
            // With the smallest possible number in use, no int32_t value is free to mean "no
            // definition" in the list.
            lowest->SetIdt(TGrfIdt::Make(134, 0, 0, INT32_MIN));
            lowest->SetDefName(QStringLiteral("Žebřík"));
            ASSERT_TRUE(defs->ObjectWrite(lowest, false));
            const IGrfFilePtr empty = OpenFile(QStringLiteral("Prazdny"));
            ASSERT_TRUE(empty);
        }
        const IGrfFilePtr file = OpenFile(Tbl);
        auto links = NewMapObject<tObjLinkTable>();
        links->SetLayerType(ltGrf);
        links->LinkAdd(QStringLiteral("znacky"), TIdaFullName::Make(Db, QStringLiteral("Znacky"), QString()));
        links->LinkAdd(QStringLiteral("prazdny"), TIdaFullName::Make(Db, QStringLiteral("Prazdny"), QString()));
        // No file of this name is created here, so the link is listed although its target cannot
        // be opened.
        links->LinkAdd(QStringLiteral("chybny"), TIdaFullName::Make(Db, QStringLiteral("NeniTakovy"), QString()));
        ASSERT_TRUE(file->ObjectWrite(links, false));
        // The links were written straight to the file, so the configuration is read again and the
        // cache emptied; objects loaded earlier would not know the new links.
        FileCfg()->Update();
        Cache->EmptyCache();
    }
    void TearDown() override
    {
        // These hooks are static and outlive the test, and one of them captures a local variable
        // by reference. Left in place, it would reach into a dead stack frame from a later test.
        TDefSelectDlg::OnExecute = nullptr;
        TInputEditDlg::OnShownForTest = nullptr;
        Rules::TearDown();
    }
    void ChooseFile(const QString& Link)
    {
        TGrfAttrComboBox* list = Combo(Item(akPointDefLink));
        // An unknown link makes findText return -1, and the list would then end up with nothing
        // selected.
        list->setCurrentIndex(list->findText(Link));
    }
};

TEST_F(Definitions, AChosenFileFillsTheListByNameAndWritesItsFirstNumberInOneStep)
{
    ASSERT_TRUE(Start(1));
    TGrfAttrComboBox* link = Combo(Item(akPointDefLink));
    ASSERT_TRUE(link);
    ASSERT_GE(link->findText(QStringLiteral("znacky")), 0);
    // "chybny" was added last but comes right after the active file, so the links are not listed
    // in the order in which they were added.
    EXPECT_EQ(link->itemText(1), QStringLiteral("chybny"));
    ChooseFile(QStringLiteral("znacky"));
    EXPECT_EQ(VarToStr(Value(akPointDefLink)), QStringLiteral("znacky"));
    TGrfAttrComboBox* numbers = Combo(Item(akPointDefNumber, 3));
    ASSERT_EQ(numbers->count(), 4);
    // The order is the Czech alphabet: Č before H, and Ž after Z. Sorting by character codes would
    // put Čerpadlo behind Závora.
    EXPECT_EQ(numbers->itemText(0), QStringLiteral("Čerpadlo"));
    EXPECT_EQ(numbers->itemText(1), QStringLiteral("Hydrant"));
    EXPECT_EQ(numbers->itemText(2), QStringLiteral("Závora"));
    EXPECT_EQ(numbers->itemText(3), QStringLiteral("Žebřík"));
    EXPECT_EQ(numbers->itemData(3).toInt(), INT32_MIN);
    // The first entry by name is Čerpadlo, so 20 is written and not the lowest number in the file.
    EXPECT_EQ(VarToInt64(Value(akPointDefNumber)), 20);
    // Link and number change together but make one step under the caption of the file, so one undo
    // takes back both.
    EXPECT_EQ(Steps(), 1);
    EXPECT_EQ(LastStep(), QStringLiteral("změna atributu Definiční soubor"));
    // A file without definitions writes 0.
    ChooseFile(QStringLiteral("prazdny"));
    EXPECT_EQ(VarToInt64(Value(akPointDefNumber)), 0);
    EXPECT_EQ(Steps(), 2);
    // A file that cannot be opened is written and still recorded.
    ChooseFile(QStringLiteral("chybny"));
    EXPECT_EQ(VarToStr(Value(akPointDefLink)), QStringLiteral("chybny"));
    EXPECT_EQ(Steps(), 3);
    EXPECT_EQ(LastStep(), QStringLiteral("změna atributu Definiční soubor"));
}

TEST_F(Definitions, APointDefinitionWithoutParametersClearsThePointsAndDisablesTheButton)
{
    ASSERT_TRUE(Start(1, [](IGrfObject& O) {
        O.SetAttributeByKind(akPointDefLink, QStringLiteral("znacky"));
        O.SetAttributeByKind(akPointDefNumber, 10);
        // Definition 10 has no parameters, so this value has nothing to belong to and must be gone
        // once the edit has started.
        dynamic_cast<IObjPoint&>(O).SetParameter(QStringLiteral("X"), QStringLiteral("1"));
    }));
    const auto point = std::dynamic_pointer_cast<IObjPoint>(Edited());
    ASSERT_TRUE(point);
    EXPECT_EQ(point->GetParameterCount(), 0);
    EXPECT_TRUE(Bar->FParamsList.isEmpty());
    EXPECT_FALSE(Item(akPointParams)->isEnabled());
    // The definition was found, so the parameters were cleared because it has none and not because
    // it failed to load.
    ASSERT_TRUE(Bar->FObjPointDef);
}

TEST_F(Definitions, TheSearchButtonOpensTheSelectionAndSelectsTheReturnedNumber)
{
    ASSERT_TRUE(Start(1, [](IGrfObject& O) {
        O.SetAttributeByKind(akPointDefLink, QStringLiteral("znacky"));
        O.SetAttributeByKind(akPointDefNumber, 10);
    }));
    // The dialog class must be registered before the button is triggered, as the bar then opens
    // it.
    RegisterDefSelectDlgClass();
    ASSERT_GT(Combo(Item(akPointDefNumber, 3))->count(), 0);
    int32_t preselected = -1;
    // The hook stands in for the user: it notes the number the dialog came up with, searches,
    // picks a row and returns 1 for accepted.
    TDefSelectDlg::OnExecute = [&](TDefSelectDlg& D) {
        preselected = D.FDefNumber;
        D.SelectEdi->setText(QStringLiteral("Hydrant"));
        // The search text is set first, so the first row is Hydrant, number 30 in the file.
        D.Tree->setCurrentIndex(D.Model()->index(0, 0));
        return 1;
    };
    Item(akPointDefNumber, 4)->trigger();
    // The starting value -1 would still be here if the hook had not run; 10 shows that the dialog
    // got the current number of the object.
    EXPECT_EQ(preselected, 10);
    EXPECT_EQ(VarToInt64(Value(akPointDefNumber)), 30);
    EXPECT_EQ(Combo(Item(akPointDefNumber, 3))->currentText(), QStringLiteral("Hydrant"));
    EXPECT_EQ(LastStep(), QStringLiteral("změna atributu ") + GrfAttrDef(akPointDefNumber).Caption);
}

// A text typed into the definition list of a point drawn with "Závora" (10)
// and confirmed with Enter.
struct TTypedCase
{
    const char* Name;
    const char* Typed;
    int32_t Number;   // the point's definition afterwards
    const char* List; // what the list shows afterwards
    const char* Warning; // empty: none
};

void PrintTo(const TTypedCase& C, std::ostream* Os) { *Os << C.Name; }

// Inherits the files and links of Definitions and adds the typed texts as parameters.
class TypedDefinitions : public Definitions, public testing::WithParamInterface<TTypedCase>
{
};

TEST_P(TypedDefinitions, SelectAnEntryOrAreRefusedWithTheObjectUnchanged)
{
    const TTypedCase& c = GetParam();
    ASSERT_TRUE(Start(1, [](IGrfObject& O) {
        O.SetAttributeByKind(akPointDefLink, QStringLiteral("znacky"));
        O.SetAttributeByKind(akPointDefNumber, 10);
    }));
    TGrfAttrComboBox* numbers = Combo(Item(akPointDefNumber, 3));
    ASSERT_TRUE(numbers && numbers->lineEdit());
    ASSERT_EQ(numbers->currentText(), QStringLiteral("Závora"));
    // Steps and entries are noted after loading, so the checks below measure the typing alone.
    const int steps = Steps();
    const int entries = numbers->count();
    // With the whole text selected, the first key typed replaces "Závora" instead of adding to it.
    numbers->lineEdit()->selectAll();
    karbo::test::TypeKeys(numbers->lineEdit(), QString::fromUtf8(c.Typed));
    // The entry is confirmed with Enter; an editable Qt combo box would by default insert an
    // unknown text as a new entry at this point, which the count below rules out.
    QTest::keyClick(numbers->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(VarToInt64(Value(akPointDefNumber)), c.Number);
    EXPECT_EQ(numbers->currentText(), QString::fromUtf8(c.List));
    EXPECT_EQ(numbers->count(), entries) << "a typed text is no entry of its own";
    // Typing the number that is already set, or a text that is refused, must leave no step behind.
    const bool changed = c.Number != 10;
    EXPECT_EQ(Steps(), steps + (changed ? 1 : 0));
    // Tests the first character, so an empty string means that no warning may appear at all.
    if (*c.Warning)
        EXPECT_EQ(Warnings(), QStringList{QString::fromUtf8(c.Warning)});
    else
        EXPECT_TRUE(Warnings().isEmpty()) << Warnings().join(u'|').toStdString();
}

// A text may be a number or a name, and names match regardless of case: "čerpadlo" finds Čerpadlo,
// 20. An unknown number and an unknown name each have their own wording, and an empty text is put
// back without a warning.
INSTANTIATE_TEST_SUITE_P(
    Texts, TypedDefinitions,
    testing::Values(
        TTypedCase{"ANumberOfTheList", "30", 30, "Hydrant", ""},
        TTypedCase{"ANameOfTheList", "čerpadlo", 20, "Čerpadlo", ""},
        TTypedCase{"TheCurrentNumber", "10", 10, "Závora", ""},
        TTypedCase{"ANumberNotInTheList", "77", 10, "Závora",
                   "Definice číslo 77 v seznamu definic není, zůstává definice „Závora“."},
        TTypedCase{"ANameNotInTheList", "Kolotoč", 10, "Závora",
                   "Definice „Kolotoč“ v seznamu definic není, zůstává definice „Závora“."},
        TTypedCase{"NothingAtAll", "", 10, "Závora", ""}),
    [](const testing::TestParamInfo<TTypedCase>& I) { return std::string(I.param.Name); });

// A point whose definition is no entry of its file's list shows its number;
// a missing number typed then keeps that number.
TEST_F(Definitions, AMissingNumberTypedKeepsTheNumberThatIsNoEntryEither)
{
    ASSERT_TRUE(Start(1, [](IGrfObject& O) {
        O.SetAttributeByKind(akPointDefLink, QStringLiteral("znacky"));
        // The file has 10, 20, 30 and the lowest number, but no 5, so there is no name to show and
        // the list falls back to the number.
        O.SetAttributeByKind(akPointDefNumber, 5);
    }));
    TGrfAttrComboBox* numbers = Combo(Item(akPointDefNumber, 3));
    ASSERT_EQ(numbers->currentText(), QStringLiteral("5"));
    const int steps = Steps();
    numbers->lineEdit()->selectAll();
    karbo::test::TypeKeys(numbers->lineEdit(), QStringLiteral("77"));
    QTest::keyClick(numbers->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(VarToInt64(Value(akPointDefNumber)), 5);
    EXPECT_EQ(numbers->currentText(), QStringLiteral("5"));
    EXPECT_EQ(Steps(), steps);
    // The definition that is kept has no name here, so the warning gives its number instead of a
    // name in quotes.
    EXPECT_EQ(Warnings(), QStringList{QStringLiteral("Definice číslo 77 v seznamu definic není, zůstává definice číslo 5.")});
}

TEST_F(Definitions, TheParameterDialogWritesTheValuesBackAndCancelChangesNothing)
{
    ASSERT_TRUE(Start(1, [](IGrfObject& O) {
        O.SetAttributeByKind(akPointDefLink, QStringLiteral("znacky"));
        // Definition 30, Hydrant, is the one with a parameter, so the button is enabled and the
        // dialog has one row.
        O.SetAttributeByKind(akPointDefNumber, 30);
    }));
    ASSERT_FALSE(Bar->FParamsList.isEmpty());
    // Each line is a name and a value; the point has no value yet, so a blank stands after the
    // equals sign.
    EXPECT_EQ(Bar->FParamsList, QStringList{QStringLiteral("Cislo= ")});
    EXPECT_TRUE(Item(akPointParams)->isEnabled());
    const int steps = Steps();
    // The hook closes the dialog from within, and the steps are compared as soon as trigger
    // returns.
    TInputEditDlg::OnShownForTest = [](TInputEditDlg& D) { D.reject(); };
    Item(akPointParams)->trigger();
    EXPECT_EQ(Steps(), steps);
    TInputEditDlg::OnShownForTest = [](TInputEditDlg& D) {
        // The row may be either kind of text editor. Neither Qt class derives from the other, so
        // at most one of the two casts succeeds and the value is entered once.
        if (auto* plain = qobject_cast<QPlainTextEdit*>(D.RowControl(0)))
            plain->setPlainText(QStringLiteral("a,b"));
        if (auto* rich = qobject_cast<QTextEdit*>(D.RowControl(0)))
            rich->setPlainText(QStringLiteral("a,b"));
        D.OkBtn()->click();
    };
    Item(akPointParams)->trigger();
    EXPECT_EQ(Steps(), steps + 1);
    const auto point = std::dynamic_pointer_cast<IObjPoint>(Edited());
    // The comma in the value must survive the way through the dialog and back: the parameter is
    // "a,b" as a whole and is not cut into two.
    EXPECT_EQ(point->GetParameter(QStringLiteral("Cislo")), QStringLiteral("a,b"));
}

} // namespace grfattrrulestest
