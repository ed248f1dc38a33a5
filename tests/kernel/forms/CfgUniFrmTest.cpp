/*
 * Tests configuration pages whose items are declared by calls such as Check or Numeric inside a
 * handler. TCfgPageHost creates the page and runs the handler, Load fills the controls from a
 * store, edits or Select mark items, and Save writes the marked items into a new store whose text
 * the tests compare. Controls are looked up by name, with the item number row * 2 + column in it,
 * so moving an item to another cell changes the names a test must use. The colour dialog tests
 * also replace the global Map and the static TCfgUniFrm::ExecColorDialog, which their fixture puts
 * back.
 */
#include "CfgPageHost.h"

#include "kernel/base/Blowfish.h"
#include "kernel/base/DisplayTexts.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/controls/ColorPickerButton.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/ValueState.h"
#include "support/EmptyRegistry.h"

#include <QApplication>
#include <QColorDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace cfgunifrmtest {

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }
// Section shared by Store and the pages below. A page and its store must use the same section,
// otherwise Load finds no keys.
const QString S = QStringLiteral("Test\\Page");

// Gives null both when no control has the name and when the control is of another class, so the
// class named in the call is part of what a test checks.
template <class T>
T* Ctl(TCfgUniFrm* Page, const QString& Name)
{
    return dynamic_cast<T*>(Page->FindControl(Name));
}

// Writes raw strings, so a test decides the exact stored text, including text that the page cannot
// interpret. An empty list gives a store without keys, which is not the same as a key with an
// empty value.
IMapCfgStoragePtr Store(std::initializer_list<std::pair<const char*, const char*>> Keys)
{
    auto cfg = TMapCfgStorage::Create();
    for (const auto& [k, v] : Keys)
        cfg->WriteString(S, QString::fromUtf8(k), QString::fromUtf8(v));
    return cfg;
}

// ---- the page base ----------------------------------------------------------

struct DeactivateProbe : TCfgFrame
{
    // Log is filled in by the test after creation and must be set before the page is destroyed,
    // because Deactivate writes through it.
    explicit DeactivateProbe(QWidget* Owner) : TCfgFrame(Owner) {}
    void Deactivate() override
    {
        // The page's own parts are still there when it is deactivated.
        (*Log) << (HeadPnl ? QStringLiteral("deactivate with heading") : QStringLiteral("deactivate"));
    }
    QStringList* Log = nullptr;
};

TEST(CfgFrame, ActivateWithoutHandlerShowsTheCaption)
{
    QWidget owner;
    auto* frame = TxFrame::Create<TCfgFrame>(&owner);
    frame->SetCaption(u("Prostředí"));
    frame->Activate();
    EXPECT_EQ(frame->HeadPnl->text(), u("Prostředí"));
}

// The order matters: the caption is shown after the handler has run, so a caption set by the
// handler replaces the one set before Activate.
TEST(CfgFrame, ActivateRunsTheHandlerWithThePageThenShowsTheCaption)
{
    QWidget owner;
    auto* frame = TxFrame::Create<TCfgFrame>(&owner);
    frame->SetCaption(QStringLiteral("Heading"));
    ICfgFrame* seen = nullptr;
    frame->SetOnActivate([&](ICfgFrame& f) {
        seen = &f;
        f.SetCaption(QStringLiteral("Set by the handler"));
    });
    frame->Activate();
    // Both sides are compared as ICfgFrame pointers, since the interface part of an object need
    // not have the same address as the object.
    EXPECT_EQ(seen, static_cast<ICfgFrame*>(frame));
    EXPECT_EQ(frame->HeadPnl->text(), QStringLiteral("Set by the handler"));
}

// The page goes away as a child of owner at the end of the block. One log entry shows that
// Deactivate of the subclass runs exactly once, while HeadPnl still exists and the subclass part
// has not been destroyed.
TEST(CfgFrame, DestroyingAPageRunsTheSubclassDeactivateFirst)
{
    QStringList log;
    {
        QWidget owner;
        auto* frame = TxFrame::Create<DeactivateProbe>(&owner);
        frame->Log = &log;
    }
    EXPECT_EQ(log, QStringList{QStringLiteral("deactivate with heading")});
}

// focus and msg are passed in and out. The base page accepts and must leave both as they were, so
// a caller can set its own values first and rely on them after a successful check.
TEST(CfgFrame, BaseValidateAcceptsAndLeavesFocusAndMessage)
{
    QWidget owner;
    auto* frame = TxFrame::Create<TCfgFrame>(&owner);
    QWidget* focus = &owner;
    QString msg = QStringLiteral("unchanged");
    EXPECT_TRUE(frame->Validate(focus, msg));
    EXPECT_EQ(focus, &owner);
    EXPECT_EQ(msg, QStringLiteral("unchanged"));
}

// ---- names and layout ---------------------------------------------------------

TEST(CfgUniFrm, ItemAtRow3Column1IsNumber7AndFoundWithoutRegardToCase)
{
    // The number comes from the cell: 3 * 2 + 1 = 7. The names below are asked for in mixed case
    // on purpose. Number 6 would be row 3, column 0, where nothing was declared, so that lookup
    // gives null.
    TCfgPageHost host(S, QStringLiteral("P"), [](ICfgUniFrame& f) {
        f.Numeric(3, 1, QStringLiteral("Count"), QStringLiteral("Počet"), QStringLiteral("hint"), 0, 10, 1, 60,
                  QStringLiteral("ks"), 5);
    });
    EXPECT_NE(host.Page->FindControl(QStringLiteral("VS7")), nullptr);
    EXPECT_NE(host.Page->FindControl(QStringLiteral("cpt7")), nullptr);
    EXPECT_NE(host.Page->FindControl(QStringLiteral("Ed7")), nullptr);
    EXPECT_NE(host.Page->FindControl(QStringLiteral("LB7")), nullptr);
    EXPECT_EQ(host.Page->FindControl(QStringLiteral("ED6")), nullptr);
    EXPECT_EQ(host.Page->FindControl(QStringLiteral("ED7"))->property("Tag").toInt(), 7);
    EXPECT_EQ(host.Page->FindControl(QStringLiteral("ED7"))->toolTip(), QStringLiteral("hint"));
}

// The height by rows is 26 for each row before the last used one plus 46: row 4 gives 4 * 26 + 46
// = 150. For the memo on row 1 this rule would give only 72, so the memo sets the height of 200.
TEST(CfgUniFrm, PageHeightFollowsTheLastDeclaredItemOrTheMemo)
{
    TCfgPageHost rows(S, QString(), [](ICfgUniFrame& f) {
        f.Check(0, 0, QStringLiteral("A"), QStringLiteral("A"), QString(), false);
        f.Check(4, 1, QStringLiteral("B"), QStringLiteral("B"), QString(), false);
    });
    EXPECT_EQ(rows.Page->height(), 150);
    TCfgPageHost memo(S, QString(), [](ICfgUniFrame& f) {
        f.Memo(1, 0, QStringLiteral("M"), QStringLiteral("M"), QString(), 100, 200, 200, QString());
    });
    EXPECT_EQ(memo.Page->height(), 200);
}

struct PlaceCase
{
    const char* name;
    // Must declare its item at row 2, column 0, because the test looks for controls with number 4.
    std::function<void(ICfgUniFrame&)> declare;
    const char* control;
    int dx; // from the editor's left
    int dy; // from the editor's top
};
// Googletest finds this function by argument lookup and prints the case name in its output instead
// of the raw bytes of the struct.
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class CfgUniFrmPlace : public ::testing::TestWithParam<PlaceCase>
{
};

TEST_P(CfgUniFrmPlace, SecondControlsSitAtTheirOffsetsFromTheEditor)
{
    const PlaceCase& c = GetParam();
    TCfgPageHost host(S, QString(), [&](ICfgUniFrame& f) { c.declare(f); });
    // Row 2, column 0: the editor stands right of the caption column.
    QWidget* editor = host.Page->FindControl(QStringLiteral("ED4"));
    auto* caption = Ctl<QLabel>(host.Page, QStringLiteral("CPT4"));
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(caption, nullptr);
    // The caption of row 2 starts at 2 * 26 + 26 = 78, and the editor 3 higher, at 75.
    EXPECT_EQ(caption->pos(), QPoint(28, 2 * 26 + 26));
    EXPECT_EQ(host.Page->FindControl(QStringLiteral("VS4"))->pos(), QPoint(8, 2 * 26 + 26));
    // The editor follows the width of its caption, up to 180. A caption 120 wide puts it at x =
    // 155, one 250 wide at 215 and not at 285.
    EXPECT_EQ(editor->pos(), QPoint(std::min(caption->width(), 180) + 35, 2 * 26 + 23));
    QWidget* second = host.Page->FindControl(QString::fromLatin1(c.control));
    ASSERT_NE(second, nullptr);
    // Measured from the editor and not from the page, so the expected offsets do not depend on the
    // font that decides the caption width.
    EXPECT_EQ(second->pos(), editor->pos() + QPoint(c.dx, c.dy));
}

const QString C = QStringLiteral("Popis položky");
// For items that take a width, the offset of the unit label is that width plus 5: Numeric with 60
// gives 65, Float with 80 gives 85. Labels sit 3 lower than the editor, while second editors and
// buttons share its top, hence dy of 3 or 0.
INSTANTIATE_TEST_SUITE_P(
    Kinds, CfgUniFrmPlace,
    ::testing::Values(
        PlaceCase{"ScaleRangeUpper",
                  [](ICfgUniFrame& f) { f.ScaleRange(2, 0, QStringLiteral("R"), C, QString(), {}); }, "ED4b", 85, 0},
        PlaceCase{"ScaleRangeDash",
                  [](ICfgUniFrame& f) { f.ScaleRange(2, 0, QStringLiteral("R"), C, QString(), {}); }, "LB4b", 70, 3},
        PlaceCase{"NumericUnits",
                  [](ICfgUniFrame& f) {
                      f.Numeric(2, 0, QStringLiteral("N"), C, QString(), 0, 9, 1, 60, QStringLiteral("ks"), 1);
                  },
                  "LB4", 65, 3},
        PlaceCase{"FloatUnits",
                  [](ICfgUniFrame& f) {
                      f.Float(2, 0, QStringLiteral("F"), C, QString(), 0, 9, 0, 2, 80, QStringLiteral("m"), 1);
                  },
                  "LB4", 85, 3},
        PlaceCase{"MapSizeUnit",
                  [](ICfgUniFrame& f) { f.MapSize(2, 0, QStringLiteral("M"), C, QString(), msrPositive, {1, muPoint}); },
                  "ED4b", 80, 0},
        PlaceCase{"ColorOpacity",
                  [](ICfgUniFrame& f) { f.McColor(2, 0, QStringLiteral("K"), C, QString(), 0xFF000000u, true); },
                  "ED4b", 50, 0},
        PlaceCase{"ColorPercent",
                  [](ICfgUniFrame& f) { f.McColor(2, 0, QStringLiteral("K"), C, QString(), 0xFF000000u, true); },
                  "LB4", 105, 3},
        PlaceCase{"PaletteButton",
                  [](ICfgUniFrame& f) { f.PaletteColor(2, 0, QStringLiteral("P"), C, QString(), TPalette(), 0); },
                  "ED4b", 55, 0},
        PlaceCase{"OpacityPercent",
                  [](ICfgUniFrame& f) { f.Opacity(2, 0, QStringLiteral("O"), C, QString(), 255); }, "LB4", 65, 3},
        PlaceCase{"AngleDegrees",
                  [](ICfgUniFrame& f) { f.MapAngle(2, 0, QStringLiteral("A"), C, QString(), 0); }, "LB4", 65, 3}));

TEST(CfgUniFrm, OptionsAndButtonsAreLaidOutInARow)
{
    TCfgPageHost host(S, QString(), [](ICfgUniFrame& f) {
        f.Radio(1, 1, QStringLiteral("R"), QStringLiteral("Volba"), QString(), {QStringLiteral("jedna"), QStringLiteral("dva")}, 0);
        f.GroupButtons(2, 1, QStringLiteral("G"), QStringLiteral("Tlačítka"), QString(), {1, 2, 3},
                       {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, {}, QString());
    });
    // Column 1 begins in the middle of the design width. Both items here are in that column, as
    // numbers 3 and 5.
    const int x = TCfgUniFrm::DesignWidth / 2;
    auto* first = Ctl<QAbstractButton>(host.Page, QStringLiteral("ED3_0"));
    auto* second = Ctl<QAbstractButton>(host.Page, QStringLiteral("ED3_1"));
    ASSERT_TRUE(first && second);
    // The wider of the two captions decides where the controls of the column start, so the Radio
    // item is also moved by the caption of the GroupButtons item.
    const int tab = std::max(Ctl<QLabel>(host.Page, QStringLiteral("CPT3"))->width(),
                             Ctl<QLabel>(host.Page, QStringLiteral("CPT5"))->width());
    EXPECT_EQ(first->pos(), QPoint(x + tab + 40, 26 + 26));
    // Options are as wide as their text plus 22 and follow each other with a gap of 5, so the
    // place of the second depends on the text of the first. The group buttons instead stand at a
    // fixed step of 28, which puts the third one 56 to the right.
    EXPECT_EQ(first->width(), first->fontMetrics().horizontalAdvance(QStringLiteral("jedna")) + 22);
    EXPECT_EQ(second->x(), first->x() + first->width() + 5);
    QWidget* b0 = host.Page->FindControl(QStringLiteral("ED5_0"));
    QWidget* b2 = host.Page->FindControl(QStringLiteral("ED5_2"));
    EXPECT_EQ(b2->pos(), b0->pos() + QPoint(2 * 28, 0));
}

TEST(CfgUniFrm, ASecondItemInACellOrACellOutsideTheTableIsRefusedAndCreatesNothing)
{
    QStringList errors;
    TCfgPageHost host(S, QString(), [&](ICfgUniFrame& f) {
        f.Check(2, 0, QStringLiteral("First"), QStringLiteral("První"), QString(), false);
        // Four refused declarations: a cell already in use, row 20, column 2 and row -1. Each
        // exception is caught inside the handler, so the next declaration still runs and the page
        // is completed with the first item.
        for (auto declare : std::initializer_list<std::function<void()>>{
                 [&] { f.Check(2, 0, QStringLiteral("Second"), QStringLiteral("Druhá"), QString(), true); },
                 [&] { f.Check(20, 0, QStringLiteral("Row20"), QString(), QString(), true); },
                 [&] { f.Check(0, 2, QStringLiteral("Col2"), QString(), QString(), true); },
                 [&] { f.Check(-1, 0, QStringLiteral("Minus"), QString(), QString(), true); }}) {
            try {
                declare();
            } catch (const EMsg& e) {
                errors << e.Message();
            }
        }
    });
    ASSERT_EQ(errors.size(), 4);
    // The message for a used cell names both the new item and the one already there, so whoever
    // declares a page can find the clash.
    EXPECT_TRUE(errors[0].contains(QStringLiteral("\"Second\""))) << errors[0].toStdString();
    EXPECT_TRUE(errors[0].contains(QStringLiteral("\"First\"")));
    EXPECT_TRUE(errors[0].contains(QStringLiteral("řádek 2, sloupec 0"))) << errors[0].toStdString();
    EXPECT_TRUE(errors[1].contains(QStringLiteral("řádek 20, sloupec 0")));
    EXPECT_TRUE(errors[2].contains(QStringLiteral("řádek 0, sloupec 2")));
    EXPECT_EQ(host.Page->Item(2, 0).Name, QStringLiteral("First"));
    EXPECT_EQ(Ctl<QLabel>(host.Page, QStringLiteral("CPT4"))->text(), u("První"));
    // Lists the named direct children apart from the heading. Only the three controls of the first
    // item may be there; a refusal that came after some controls were created would leave extra
    // names.
    QStringList names;
    for (QWidget* w : host.Page->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!w->objectName().isEmpty() && w->objectName() != QStringLiteral("HeadPnl"))
            names << w->objectName();
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("CPT4"), QStringLiteral("ED4"), QStringLiteral("VS4")}));
    auto saved = TMapCfgStorage::Create();
    host.Page->Select();
    host.Page->Save(saved);
    // The expected store is written with WriteBoolean, so the test does not depend on how a
    // boolean is spelled in the store.
    auto expected = TMapCfgStorage::Create();
    expected->WriteBoolean(S, QStringLiteral("First"), false);
    EXPECT_EQ(TCfgPageHost::Lines(saved), TCfgPageHost::Lines(expected));
}

// ---- window checks -------------------------------------------------------------

class CfgUniWindowChecks : public ::testing::Test
{
protected:
    // The two checks stand side by side in row 0, which makes them ED0 and ED1. Their being in
    // columns 0 and 1 matters, because the checks of one row act on each other.
    void SetUp() override
    {
        host = std::make_unique<TCfgPageHost>(S, QString(), [](ICfgUniFrame& f) {
            f.WindowCheck(0, 0, QStringLiteral("Draw"), QStringLiteral("Kreslit"), QString(), true);
            f.WindowCheck(0, 1, QStringLiteral("Ident"), QStringLiteral("Identifikovat"), QString(), false);
        });
        draw = Ctl<QCheckBox>(host->Page, QStringLiteral("ED0"));
        ident = Ctl<QCheckBox>(host->Page, QStringLiteral("ED1"));
    }
    std::unique_ptr<TCfgPageHost> host;
    // Belongs to the page, so it is valid only as long as host is.
    QCheckBox* draw = nullptr;
    QCheckBox* ident = nullptr;
};

// The stored text lists the windows in which the item is on: "0123" means all four. A missing key
// is neither on nor off, so the check is grayed and not equivalent, and the declared default of
// true is not used. Loading marks neither item as changed.
TEST_F(CfgUniWindowChecks, AMissingKeyLoadsGrayedAndNotEquivalent)
{
    host->Load(Store({{"Ident", "0123"}}));
    EXPECT_EQ(draw->checkState(), Qt::PartiallyChecked);
    EXPECT_FALSE(host->Page->Indicator(0, 0)->Equivalent());
    EXPECT_EQ(ident->checkState(), Qt::Checked);
    EXPECT_TRUE(host->Page->Indicator(0, 1)->Equivalent());
    EXPECT_FALSE(host->Page->Indicator(0, 0)->Changed());
    EXPECT_FALSE(host->Page->Indicator(0, 1)->Changed());
}

// Unlike Load, Default falls back to the declared value when the key is missing: true becomes four
// windows. It also marks the item, so Save writes it. The fallback "?" tells a key that was not
// written from an empty one.
TEST_F(CfgUniWindowChecks, DefaultOnAnEmptyStoreChecksAllFourAndMarksTheItem)
{
    host->Load(TMapCfgStorage::Create());
    host->Page->Default(TMapCfgStorage::Create());
    EXPECT_EQ(draw->checkState(), Qt::Checked);
    EXPECT_EQ(host->Page->Item(0, 0).WinCheck, (TWindowCheck{true, true, true, true}));
    EXPECT_TRUE(host->Page->Indicator(0, 0)->Changed());
    auto saved = host->SaveMerged(nullptr);
    EXPECT_EQ(saved->ReadString(S, QStringLiteral("Draw"), QStringLiteral("?")), QStringLiteral("0123"));
}

// The coupling works in two directions only: turning column 0 off turns column 1 off, and turning
// column 1 on turns column 0 on. The clicks give off/off, on/off, off/off and at last on/on, which
// is what gets saved.
TEST_F(CfgUniWindowChecks, UncheckingColumn0UnchecksColumn1AndCheckingLeavesItAlone)
{
    host->Load(Store({{"Draw", "0123"}, {"Ident", "0123"}}));
    draw->click();
    EXPECT_EQ(draw->checkState(), Qt::Unchecked);
    EXPECT_EQ(ident->checkState(), Qt::Unchecked);
    EXPECT_EQ(host->Page->Item(0, 1).WinCheck, (TWindowCheck{false, false, false, false}));
    // The user never touched this check, but its value changed, so it must be marked, or Save
    // would leave the old value in the store.
    EXPECT_TRUE(host->Page->Indicator(0, 1)->Changed());
    draw->click();
    EXPECT_EQ(draw->checkState(), Qt::Checked);
    EXPECT_EQ(ident->checkState(), Qt::Unchecked);
    // Checking column 1 checks column 0.
    draw->click();
    ident->click();
    EXPECT_EQ(draw->checkState(), Qt::Checked);
    auto saved = host->SaveMerged(nullptr);
    EXPECT_EQ(TCfgPageHost::Lines(saved), (QStringList{S + QStringLiteral("|Draw=0123"), S + QStringLiteral("|Ident=0123")}));
}

// "02" means windows 0 and 2, which one check box can only show as grayed. The saved text has to
// come from the remembered windows and not from the state of the box, otherwise the choice would
// be lost.
TEST_F(CfgUniWindowChecks, AGrayedCheckKeepsItsWindowsThroughDefault)
{
    auto stored = Store({{"Draw", "02"}, {"Ident", "1"}});
    host->Load(TMapCfgStorage::Create());
    host->StandardSettings(stored);
    EXPECT_EQ(draw->checkState(), Qt::PartiallyChecked);
    auto saved = host->SaveMerged(nullptr);
    EXPECT_EQ(saved->ReadString(S, QStringLiteral("Draw"), QString()), QStringLiteral("02"));
    EXPECT_EQ(saved->ReadString(S, QStringLiteral("Ident"), QString()), QStringLiteral("1"));
}

// ---- values by kind ---------------------------------------------------------

TEST(CfgUniFrm, ColourWithHalfAlphaShowsOpacity50AndSavesUnchanged)
{
    TCfgPageHost host(S, QString(), [](ICfgUniFrame& f) {
        f.McColor(0, 0, QStringLiteral("Color"), QStringLiteral("Barva"), QString(), 0xFFFF0000u, true);
        f.McColor(1, 0, QStringLiteral("Plain"), QStringLiteral("Barva"), QString(), 0xFF00FF00u, false);
    });
    // 2147483648 is 0x80000000: black with alpha 128, and 128 / 255 is 50.2 %, shown as 50. The
    // second value has alpha 0x81, red 2, green 3 and blue 0.
    host.Load(Store({{"Color", "2147483648"}, {"Plain", "2164392704"}})); // 0x8102_0300
    EXPECT_EQ(Ctl<TColorPickerButton>(host.Page, QStringLiteral("ED0"))->Color(), clBlack);
    EXPECT_EQ(Ctl<TcrNumericEdit>(host.Page, QStringLiteral("ED0b"))->AsInteger(), 50);
    EXPECT_EQ(Ctl<TColorPickerButton>(host.Page, QStringLiteral("ED2"))->Color(), RGB(2, 3, 0));
    host.Page->Select();
    auto saved = host.SaveMerged(nullptr);
    EXPECT_EQ(saved->ReadString(S, QStringLiteral("Color"), QString()), QStringLiteral("2147483648"));
    // Without an opacity edit the colour is saved opaque.
    EXPECT_EQ(saved->ReadLongWord(S, QStringLiteral("Plain"), 0), 0xFF020300u);
}

TEST(CfgUniFrm, OpacityShowsPercentAndSavesRoundedToEven)
{
    TCfgPageHost host(S, QString(), [](ICfgUniFrame& f) {
        f.Opacity(0, 0, QStringLiteral("Opacity"), u("Neprůhlednost"), QString(), 200);
    });
    // The store holds 0 to 255 and the edit shows percent, so 255 appears as 100.
    host.Load(Store({{"Opacity", "255"}}));
    auto* edit = Ctl<TcrNumericEdit>(host.Page, QStringLiteral("ED0"));
    EXPECT_EQ(edit->text(), QStringLiteral("100"));
    EXPECT_FALSE(host.Page->Indicator(0, 0)->Changed());
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("50"));
    EXPECT_TRUE(host.Page->Indicator(0, 0)->Changed());
    auto saved = host.SaveMerged(nullptr);
    // 50 % of 255 is 127.5, which lies between two whole numbers and goes to the even one, 128.
    EXPECT_EQ(saved->ReadString(S, QStringLiteral("Opacity"), QString()), QStringLiteral("128"));
}

TEST(CfgUniFrm, MapAngleShowsDegreesWithOneDecimal)
{
    TCfgPageHost host(S, QString(), [](ICfgUniFrame& f) {
        f.MapAngle(0, 0, QStringLiteral("Angle"), QStringLiteral("Úhel"), QString(), 0.5f);
    });
    // The stored angle is in radians: 1.571 is 90.01 degrees, shown with one decimal as 90,0.
    // Saving gives the radians back in the form in which they were read.
    host.Load(Store({{"Angle", "1.571"}}));
    EXPECT_EQ(Ctl<TcrNumericEdit>(host.Page, QStringLiteral("ED0"))->text(), QStringLiteral("90,0"));
    host.Page->Select();
    EXPECT_EQ(host.SaveMerged(nullptr)->ReadString(S, QStringLiteral("Angle"), QString()), QStringLiteral("1.571"));
}

struct RangeCase
{
    const char* name;
    TMapScaleRange first;
    TMapScaleRange second;
    // Expected result of Validate. When it is true, focus and message must stay untouched and the
    // focus field of the case is not used.
    bool ok;
    const char* focus; // the lower edit that gets the focus
};
void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }

class CfgUniScaleRanges : public ::testing::TestWithParam<RangeCase>
{
};

TEST_P(CfgUniScaleRanges, ValidationNeedsLowerBelowUpperWhenBothAreSet)
{
    const RangeCase& c = GetParam();
    TCfgPageHost host(S, QString(), [](ICfgUniFrame& f) {
        // The items are placed in cells 0 and 7, so their lower edits are ED0 and ED7, the names
        // used in the cases.
        f.ScaleRange(0, 0, QStringLiteral("R1"), u("Rozsah"), QString(), {0, 0});
        f.ScaleRange(3, 1, QStringLiteral("R2"), u("Rozsah"), QString(), {0, 0});
    });
    // The ranges go straight into the store, so the page is also given ranges that it would not
    // accept itself. Load takes them without complaint; only Validate reports them.
    auto stored = TMapCfgStorage::Create();
    stored->WriteMapScaleRange(S, QStringLiteral("R1"), c.first);
    stored->WriteMapScaleRange(S, QStringLiteral("R2"), c.second);
    host.Load(stored);
    QWidget* focus = nullptr;
    QString msg;
    EXPECT_EQ(host.Page->Validate(focus, msg), c.ok);
    if (c.ok) {
        EXPECT_EQ(focus, nullptr);
        EXPECT_TRUE(msg.isEmpty());
    } else {
        EXPECT_EQ(msg, u("Minimální hodnota rozsahu měřítka musí být menší než maximální hodnota"));
        EXPECT_EQ(focus, host.Page->FindControl(QString::fromLatin1(c.focus)));
    }
}

// Zero leaves an end open, so {5000, 0} passes although 0 is less than 5000. {1000, 1000} fails,
// because the lower end must be strictly smaller. When both items fail, the later one gets the
// focus, here ED7.
INSTANTIATE_TEST_SUITE_P(Cases, CfgUniScaleRanges,
                         ::testing::Values(RangeCase{"LowerAboveUpper", {5000, 1000}, {0, 0}, false, "ED0"},
                                           RangeCase{"LowerOpen", {0, 1000}, {0, 0}, true, ""},
                                           RangeCase{"UpperOpen", {5000, 0}, {0, 0}, true, ""},
                                           RangeCase{"Equal", {1000, 1000}, {0, 0}, false, "ED0"},
                                           RangeCase{"BothFailLastFocused", {5000, 1000}, {9, 2}, false, "ED7"},
                                           RangeCase{"Both", {500, 1000}, {1, 2}, true, ""}));

TEST(CfgUniFrm, ScaleRangeZeroWritesBothZerosAndReadsBack)
{
    TCfgPageHost host(S, QString(), [](ICfgUniFrame& f) {
        f.ScaleRange(0, 0, QStringLiteral("R"), u("Rozsah"), QString(), {0, 0});
    });
    // The text holds no range, so it is read as 0 to 0 instead of raising an error. After Select
    // the page writes a proper range text in its place.
    host.Load(Store({{"R", "bez pomlčky"}}));
    EXPECT_EQ(Ctl<TcrNumericEdit>(host.Page, QStringLiteral("ED0"))->AsDouble(), 0);
    host.Page->Select();
    auto saved = host.SaveMerged(nullptr);
    EXPECT_EQ(saved->ReadString(S, QStringLiteral("R"), QString()), ScaleRangeToStr({0, 0}));
}

TEST(CfgUniFrm, ComboListWithAnUnknownNameShowsNoSelectionAndWritesNothing)
{
    TCfgPageHost host(S, QString(), [](ICfgUniFrame& f) {
        f.ComboList(0, 0, QStringLiteral("Q"), QStringLiteral("Kvalita"), QString(),
                    {QStringLiteral("low=nízká"), QStringLiteral("high=vysoká")}, 100, QStringLiteral("low"));
    });
    host.Load(Store({{"Q", "medium"}}));
    auto* combo = Ctl<QComboBox>(host.Page, QStringLiteral("ED0"));
    // An unknown stored name must not fall back to the first entry or to the declared default,
    // because Save would then replace a value that the page does not know.
    EXPECT_EQ(combo->currentIndex(), -1);
    host.Page->Select();
    // The item is marked by Select, but with no entry chosen there is no name to write, so the
    // store stays empty and a later merge changes nothing.
    EXPECT_EQ(host.SaveMerged(nullptr)->GetCount(), 0);
    // Names are compared without regard to case, while saving uses the declared spelling: "HIGH"
    // selects the second entry and is written back as "high".
    host.Load(Store({{"Q", "HIGH"}}));
    EXPECT_EQ(combo->currentText(), u("vysoká"));
    host.Page->Select();
    EXPECT_EQ(host.SaveMerged(nullptr)->ReadString(S, QStringLiteral("Q"), QString()), QStringLiteral("high"));
}

// The eighth argument of Text decides: true hides the input and enciphers the stored value, false
// stores the text as typed. Loading the saved store again shows that the page also deciphers.
TEST(CfgUniFrm, AMaskedTextIsShownPlainAndStoredEnciphered)
{
    TCfgPageHost host(S, QString(), [](ICfgUniFrame& f) {
        f.Text(0, 0, QStringLiteral("P"), QStringLiteral("Heslo"), QString(), 50, 100, true, QString());
        f.Text(1, 0, QStringLiteral("N"), QStringLiteral("Jméno"), QString(), 50, 100, false, QString());
    });
    host.Load(Store({}));
    auto* password = Ctl<QLineEdit>(host.Page, QStringLiteral("ED0"));
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    // setText alone marks the item; no key press and no Select is needed for the value to be
    // saved.
    password->setText(u("tajné"));
    Ctl<QLineEdit>(host.Page, QStringLiteral("ED2"))->setText(u("veřejné"));
    auto saved = host.SaveMerged(nullptr);
    const QString stored = saved->ReadString(S, QStringLiteral("P"), QString());
    EXPECT_NE(stored, u("tajné"));
    EXPECT_EQ(DecipherStoredPassword(stored), u("tajné"));
    EXPECT_EQ(saved->ReadString(S, QStringLiteral("N"), QString()), u("veřejné"));
    host.Load(saved);
    EXPECT_EQ(password->text(), u("tajné"));
}

// Signs and hints may be shorter than the list of options. Options without a sign can still be
// clicked but add nothing to the saved text, and buttons without a hint get an empty tooltip.
TEST(CfgUniFrm, ShortSignsAndHintsAreReadAsEmpty)
{
    TCfgPageHost host(S, QString(), [](ICfgUniFrame& f) {
        f.CheckGroup(0, 0, QStringLiteral("G"), QStringLiteral("Skupina"), QString(),
                     {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, {QStringLiteral("A")},
                     QStringLiteral("A"));
        f.GroupButtons(1, 0, QStringLiteral("B"), QStringLiteral("Tlačítka"), QString(), {1, 2, 3},
                       {QStringLiteral("x")}, {QStringLiteral("první")}, QString());
    });
    EXPECT_EQ(host.Page->FindControl(QStringLiteral("ED2_0"))->toolTip(), u("první"));
    EXPECT_EQ(host.Page->FindControl(QStringLiteral("ED2_2"))->toolTip(), QString());
    host.Load(Store({}));
    Ctl<QAbstractButton>(host.Page, QStringLiteral("ED0_2"))->click();
    Ctl<QAbstractButton>(host.Page, QStringLiteral("ED2_0"))->click();
    Ctl<QAbstractButton>(host.Page, QStringLiteral("ED2_1"))->click();
    auto saved = host.SaveMerged(nullptr);
    // The key is missing, so option a is on through the declared default "A". The click turns on
    // the third option, which has no sign, and the saved text stays "A" without a trailing
    // separator.
    EXPECT_EQ(saved->ReadString(S, QStringLiteral("G"), QStringLiteral("?")), QStringLiteral("A"));
    // Buttons 0 and 1 were clicked, but only button 0 has a sign.
    EXPECT_EQ(saved->ReadString(S, QStringLiteral("B"), QStringLiteral("?")), QStringLiteral("x"));
}

struct MemoCase
{
    const char* name;
    const char* stored;
    // Expected text of the control. It uses a single \n between lines, while the stored text uses
    // \r\n.
    const char* shown;
};
void PrintTo(const MemoCase& c, std::ostream* os) { *os << c.name; }

class CfgUniMemo : public ::testing::TestWithParam<MemoCase>
{
};

// Load, Select and Save run three times on the same store, so a line break gained or lost in one
// round would add up and be seen.
TEST_P(CfgUniMemo, AnUneditedMemoWritesBackExactlyWhatItRead)
{
    const MemoCase& c = GetParam();
    TCfgPageHost host(S, QString(), [](ICfgUniFrame& f) {
        f.Memo(0, 0, QStringLiteral("M"), QStringLiteral("Text"), QString(), 0, 200, 80, QString());
    });
    auto stored = TMapCfgStorage::Create();
    stored->WriteString(S, QStringLiteral("M"), QString::fromUtf8(c.stored));
    for (int round = 0; round < 3; ++round) {
        host.Load(stored);
        EXPECT_EQ(Ctl<QPlainTextEdit>(host.Page, QStringLiteral("ED0"))->toPlainText(), QString::fromUtf8(c.shown));
        host.Page->Select();
        host.SaveMerged(stored);
        EXPECT_EQ(stored->ReadString(S, QStringLiteral("M"), QString()), QString::fromUtf8(c.stored)) << round;
    }
}

// One final line break is dropped for display: "a\r\n\r\n" is shown as "a\n". The first two cases
// look the same on screen but must be written back differently, so the visible text alone is not
// enough to save an unedited memo.
INSTANTIATE_TEST_SUITE_P(Cases, CfgUniMemo,
                         ::testing::Values(MemoCase{"TrailingBreak", "a\r\nb\r\n", "a\nb"},
                                           MemoCase{"NoTrailingBreak", "a\r\nb", "a\nb"},
                                           MemoCase{"EmptyLineAtEnd", "a\r\n\r\n", "a\n"},
                                           MemoCase{"Empty", "", ""}));

TEST(CfgUniFrm, AnEditedMemoSavesEachLineWithCrLf)
{
    TCfgPageHost host(S, QString(), [](ICfgUniFrame& f) {
        f.Memo(0, 0, QStringLiteral("M"), QStringLiteral("Text"), QString(), 0, 200, 80, QString());
    });
    host.Load(Store({{"M", "a"}}));
    auto* memo = Ctl<QPlainTextEdit>(host.Page, QStringLiteral("ED0"));
    // Typing starts at the cursor, so it is moved behind the loaded "a" first; otherwise the new
    // line would come before it.
    memo->moveCursor(QTextCursor::End);
    QTest::keyClick(memo, Qt::Key_Return);
    // The letter travels as the text of the event and the key code stays 0, because it lies
    // outside the ASCII characters that keyClick handles.
    QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, u("č"));
    QApplication::sendEvent(memo, &key);
    EXPECT_TRUE(host.Page->Indicator(0, 0)->Changed());
    // Once edited, the memo is written line by line, each ending with \r\n. So the text gets a
    // final break although the stored "a" had none.
    EXPECT_EQ(host.SaveMerged(nullptr)->ReadString(S, QStringLiteral("M"), QString()), u("a\r\nč\r\n"));
}

TEST(CfgUniFrm, PasswordTextShowsStars)
{
    TCfgPageHost host(S, QString(), [](ICfgUniFrame& f) {
        f.Text(0, 0, QStringLiteral("Pwd"), QStringLiteral("Heslo"), QString(), 20, 100, true, QString());
    });
    // The store keeps the password enciphered.
    const IMapCfgStoragePtr store = Store({});
    store->WriteString(S, QStringLiteral("Pwd"), EncipherStoredPassword(QStringLiteral("tajne")));
    host.Load(store);
    auto* edit = Ctl<QLineEdit>(host.Page, QStringLiteral("ED0"));
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    // One star for each of the five letters of the deciphered word.
    EXPECT_EQ(edit->displayText(), QStringLiteral("*****"));
}

// ---- marking and saving ---------------------------------------------------------

TCfgPageHost* MakeMixed()
{
    // The caller owns the result. The items fill rows 0 to 3 of column 0, so their editors are
    // ED0, ED2, ED4 and ED6. The defaults differ from the values that the tests load, so the two
    // can be told apart.
    return new TCfgPageHost(S, QString(), [](ICfgUniFrame& f) {
        f.Check(0, 0, QStringLiteral("Check"), QStringLiteral("A"), QString(), true);
        f.Numeric(1, 0, QStringLiteral("Num"), QStringLiteral("B"), QString(), 0, 1000, 10, 60, QStringLiteral("ks"), 250);
        f.Text(2, 0, QStringLiteral("Txt"), QStringLiteral("C"), QString(), 30, 100, false, QStringLiteral("výchozí"));
        f.Combo(3, 0, QStringLiteral("Cmb"), QStringLiteral("D"), QString(),
                {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, 80, 2);
    });
}

// Marks decide what Save writes. A freshly loaded page writes nothing, typing marks that one item,
// and Select marks all four whether or not they were edited.
TEST(CfgUniFrm, SaveWritesOnlyMarkedItemsAndSelectMarksAll)
{
    std::unique_ptr<TCfgPageHost> host(MakeMixed());
    auto stored = Store({{"Check", "False"}, {"Num", "5"}, {"Txt", "x"}, {"Cmb", "0"}});
    host->Load(stored);
    EXPECT_EQ(host->SaveMerged(nullptr)->GetCount(), 0);
    auto* edit = Ctl<QLineEdit>(host->Page, QStringLiteral("ED4"));
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("yz"));
    EXPECT_EQ(TCfgPageHost::Lines(host->SaveMerged(nullptr)), QStringList{S + QStringLiteral("|Txt=yz")});
    // A click on the indicator leaves the item out again.
    QTest::mouseClick(host->Page->Indicator(2, 0), Qt::LeftButton);
    EXPECT_EQ(host->SaveMerged(nullptr)->GetCount(), 0);
    host->Page->Select();
    // Txt is still "yz": the click on the indicator took away the mark, not the typed text, and
    // Select brings that text into the save again.
    auto expected = Store({{"Cmb", "0"}, {"Num", "5"}, {"Txt", "yz"}});
    expected->WriteBoolean(S, QStringLiteral("Check"), false);
    EXPECT_EQ(TCfgPageHost::Lines(host->SaveMerged(nullptr)), TCfgPageHost::Lines(expected));
}

// An empty store given to Default leaves only the declared values, which replace those loaded
// before. Select then has all four written, also items whose value has not changed.
TEST(CfgUniFrm, FactorySettingsWriteEveryDeclaredDefault)
{
    std::unique_ptr<TCfgPageHost> host(MakeMixed());
    host->Load(Store({{"Check", "False"}, {"Num", "5"}, {"Txt", "x"}, {"Cmb", "0"}}));
    host->StandardSettings(TMapCfgStorage::Create());
    auto expected = Store({{"Cmb", "2"}, {"Num", "250"}, {"Txt", "výchozí"}});
    expected->WriteBoolean(S, QStringLiteral("Check"), true);
    EXPECT_EQ(TCfgPageHost::Lines(host->SaveMerged(nullptr)), TCfgPageHost::Lines(expected));
}

TEST(CfgUniFrm, LoadingAndPaletteSynchronisationMarkNothing)
{
    const TPalette palette{{0xFF000000u, QStringLiteral("černá")}, {0xFFFF0000u, QStringLiteral("červená")},
                           {0xFF00FF00u, QStringLiteral("zelená")}};
    TCfgPageHost host(S, QString(), [&](ICfgUniFrame& f) {
        f.PaletteColor(0, 0, QStringLiteral("Pal"), QStringLiteral("Barva"), QString(), palette, 1);
        f.MapSize(1, 0, QStringLiteral("Size"), u("Šířka"), QString(), msrPositive, {0.5, muMeter});
    });
    // Loading moves two linked controls in each item: the number edit with the palette button, and
    // the size edit with its unit list. These changes come from the program, so neither item may
    // be marked.
    host.Load(Store({{"Pal", "2"}, {"Size", "2.5 pt"}}));
    auto* spin = Ctl<TcrNumericEdit>(host.Page, QStringLiteral("ED0"));
    auto* button = Ctl<TColorPaletteButton>(host.Page, QStringLiteral("ED0b"));
    EXPECT_EQ(spin->AsInteger(), 2);
    EXPECT_EQ(button->ColorIndex(), 2);
    EXPECT_EQ(button->PaletteCount(), 3);
    // The highest index is the number of palette entries less one: 3 - 1 = 2.
    EXPECT_EQ(spin->MaxValue().toInt(), 2);
    EXPECT_EQ(Ctl<QComboBox>(host.Page, QStringLiteral("ED2b"))->currentIndex(), int(muPoint));
    // The number of decimals depends on the unit: with points the edit has one, enough to show
    // 2.5.
    EXPECT_EQ(Ctl<TcrNumericEdit>(host.Page, QStringLiteral("ED2"))->Decimal(), 1);
    EXPECT_FALSE(host.Page->Indicator(0, 0)->Changed());
    EXPECT_FALSE(host.Page->Indicator(1, 0)->Changed());
    // A new choice on the button, by contrast, is carried over to the edit and marks the item.
    button->SetColorIndex(0);
    EXPECT_EQ(spin->AsInteger(), 0);
    EXPECT_TRUE(host.Page->Indicator(0, 0)->Changed());
    auto saved = host.SaveMerged(nullptr);
    // Size is not written, because only the palette item is marked.
    EXPECT_EQ(TCfgPageHost::Lines(saved), QStringList{S + QStringLiteral("|Pal=0")});
    // A unit change adjusts the size edit and marks the item.
    Ctl<QComboBox>(host.Page, QStringLiteral("ED2b"))->setCurrentIndex(int(muPixel));
    EXPECT_TRUE(host.Page->Indicator(1, 0)->Changed());
    // In pixels the smallest size allowed by msrPositive is 1, so the limit of the edit has to
    // follow the unit.
    EXPECT_EQ(Ctl<TcrNumericEdit>(host.Page, QStringLiteral("ED2"))->MinValue().toDouble(), 1.0);
}

// ---- every kind: an unedited round trip ---------------------------------------

void DeclareAll(ICfgUniFrame& f)
{
    // Two items to a row, down to a memo alone on row 12. The test below relies on these cells: it
    // looks for the code at ED8, the window check at ED1 and the font list at ED22.
    const QString h = QStringLiteral("Nápověda");
    f.Check(0, 0, QStringLiteral("Check"), QStringLiteral("Zaškrtnutí"), h, false);
    f.WindowCheck(0, 1, QStringLiteral("WinCheck"), QStringLiteral("Okna"), h, true);
    f.ScaleRange(1, 0, QStringLiteral("Scale"), u("Měřítko"), h, {0, 0});
    f.Radio(1, 1, QStringLiteral("Radio"), QStringLiteral("Volba"), h, {QStringLiteral("a"), QStringLiteral("b")}, 0);
    f.Combo(2, 0, QStringLiteral("Combo"), QStringLiteral("Seznam"), h, {QStringLiteral("a"), QStringLiteral("b")}, 80, 0);
    f.ComboButtons(2, 1, QStringLiteral("Buttons"), QStringLiteral("Tlačítka"), h, {1, 2, 3}, {}, 0);
    f.ComboList(3, 0, QStringLiteral("List"), QStringLiteral("Jména"), h, {QStringLiteral("x=X"), QStringLiteral("y=Y")}, 80,
                QStringLiteral("x"));
    f.ComboEdit(3, 1, QStringLiteral("CEdit"), QStringLiteral("Výběr"), h, {}, 100, QString(), true);
    f.CodeEdit(4, 0, QStringLiteral("Code"), QStringLiteral("Kód"), h,
               [](int64_t c) { return QStringLiteral("kód %1").arg(c); }, {}, 100, 0);
    f.CheckGroup(4, 1, QStringLiteral("Group"), QStringLiteral("Skupina"), h, {QStringLiteral("a"), QStringLiteral("b")},
                 {QStringLiteral("A"), QStringLiteral("B")}, QString());
    f.GroupButtons(5, 0, QStringLiteral("GButtons"), QStringLiteral("Přepínače"), h, {1, 2},
                   {QStringLiteral("P"), QStringLiteral("Q")}, {}, QString());
    f.Float(5, 1, QStringLiteral("Float"), QStringLiteral("Číslo"), h, -100, 100, 0.5, 2, 80, QStringLiteral("m"), 0);
    f.Numeric(6, 0, QStringLiteral("Numeric"), QStringLiteral("Počet"), h, 0, 100000, 0, 80, QStringLiteral("ks"), 0);
    f.Date(6, 1, QStringLiteral("Date"), QStringLiteral("Datum"), h, 90, 0);
    f.Text(7, 0, QStringLiteral("Text"), QStringLiteral("Text"), h, 50, 120, false, QString());
    f.MapSize(7, 1, QStringLiteral("Size"), u("Velikost"), h, msrUnlimited, {});
    f.McColor(8, 0, QStringLiteral("Color"), QStringLiteral("Barva"), h, 0xFF000000u, true);
    f.HatchStyle(8, 1, QStringLiteral("Hatch"), QStringLiteral("Šrafa"), h, hsSolid);
    f.DashStyle(9, 0, QStringLiteral("Dash"), QStringLiteral("Čára"), h, dsSolid);
    f.PaletteColor(9, 1, QStringLiteral("Palette"), QStringLiteral("Paleta"), h,
                   TPalette{{0xFF000000u, QStringLiteral("a")}, {0xFFFFFFFFu, QStringLiteral("b")}}, 0);
    f.Opacity(10, 0, QStringLiteral("Opacity"), QStringLiteral("Krytí"), h, 255);
    f.MapAngle(10, 1, QStringLiteral("Angle"), QStringLiteral("Úhel"), h, 0);
    f.FontName(11, 0, QStringLiteral("Font"), QStringLiteral("Písmo"), h, QString());
    f.Directory(11, 1, QStringLiteral("Dir"), u("Složka"), h, 150, QString());
    f.Memo(12, 0, QStringLiteral("Memo"), QStringLiteral("Poznámka"), h, 0, 200, 60, QString());
}

TEST(CfgUniFrm, EveryKindWritesBackTheLoadedStoreUnchanged)
{
    // The stored values differ from the declared defaults, so an item that wrote its default
    // instead of the loaded value would show up in the comparison.
    TCfgPageHost host(S, QStringLiteral("Všechno"), DeclareAll);
    auto stored = TMapCfgStorage::Create();
    stored->WriteBoolean(S, QStringLiteral("Check"), true);
    // Only some windows are on, so the check is expected grayed below while its indicator still
    // counts as equivalent; a missing key would not be.
    stored->WriteString(S, QStringLiteral("WinCheck"), QStringLiteral("13"));
    stored->WriteMapScaleRange(S, QStringLiteral("Scale"), {500, 25000});
    stored->WriteInteger(S, QStringLiteral("Radio"), 1);
    stored->WriteInteger(S, QStringLiteral("Combo"), 1);
    stored->WriteInteger(S, QStringLiteral("Buttons"), 2);
    stored->WriteString(S, QStringLiteral("List"), QStringLiteral("y"));
    stored->WriteString(S, QStringLiteral("CEdit"), u("něco"));
    // Larger than a 32 bit integer can hold, so a code cut to 32 bits on the way would be noticed.
    stored->WriteInt64(S, QStringLiteral("Code"), 9000000000LL);
    stored->WriteString(S, QStringLiteral("Group"), QStringLiteral("A, B"));
    stored->WriteString(S, QStringLiteral("GButtons"), QStringLiteral("Q"));
    stored->WriteFloat(S, QStringLiteral("Float"), -12.25);
    stored->WriteInteger(S, QStringLiteral("Numeric"), 12345);
    stored->WriteDate(S, QStringLiteral("Date"), EncodeDate(2024, 2, 29));
    stored->WriteString(S, QStringLiteral("Text"), u("Žluťoučký kůň"));
    stored->WriteString(S, QStringLiteral("Size"), QStringLiteral("2.5 pt"));
    // Alpha 0xCC is 204, exactly 80 % of 255, so it comes through the percent display without
    // loss.
    stored->WriteLongWord(S, QStringLiteral("Color"), 0xCC123456u);
    stored->WriteByte(S, QStringLiteral("Hatch"), 5);
    stored->WriteByte(S, QStringLiteral("Dash"), 3);
    stored->WriteInteger(S, QStringLiteral("Palette"), 1);
    stored->WriteInteger(S, QStringLiteral("Opacity"), 128);
    // About 44.98 degrees, which one decimal shows as 45,0. The saved text must still be that of
    // the stored radians.
    stored->WriteFloat(S, QStringLiteral("Angle"), 0.785);
    const QStringList fonts = QFontDatabase::families();
    // Taken from the page's own list, because the installed fonts differ between machines and a
    // fixed name might not be there.
    const QString font = Ctl<QComboBox>(host.Page, QStringLiteral("ED22"))->itemText(0);
    stored->WriteString(S, QStringLiteral("Font"), font);
    stored->WriteString(S, QStringLiteral("Dir"), QStringLiteral("/tmp/složka"));
    stored->WriteString(S, QStringLiteral("Memo"), QStringLiteral("řádek 1\r\nřádek 2\r\n"));
    host.Load(stored);
    EXPECT_EQ(Ctl<QLineEdit>(host.Page, QStringLiteral("ED8"))->text(), QStringLiteral("kód 9000000000"));
    EXPECT_EQ(Ctl<QCheckBox>(host.Page, QStringLiteral("ED1"))->checkState(), Qt::PartiallyChecked);
    // Covers rows 0 to 12 of both columns and skips empty cells such as row 12, column 1. The
    // marks are checked before Select, which would set them.
    for (int row = 0; row < 13; ++row)
        for (int column = 0; column < 2; ++column)
            if (host.Page->Item(row, column).UniType != cutNone) {
                EXPECT_FALSE(host.Page->Indicator(row, column)->Changed()) << row << "," << column;
                EXPECT_TRUE(host.Page->Indicator(row, column)->Equivalent()) << row << "," << column;
            }
    host.Page->Select();
    auto saved = host.SaveMerged(nullptr);
    // Compares whole stores, so a key that is missing or added is found as well as a changed
    // value.
    EXPECT_EQ(TCfgPageHost::Lines(saved), TCfgPageHost::Lines(stored));
    // The page's picture, for a person to look at when a layout changes.
    QTemporaryDir dir;
    const QImage picture = host.Page->grab().toImage();
    // The last used row is 12, which gives 12 * 26 + 46 = 358.
    EXPECT_EQ(picture.height(), 12 * 26 + 46);
    EXPECT_TRUE(picture.save(dir.filePath(QStringLiteral("page.png"))));
}

// ---- custom colours -------------------------------------------------------------

class FakeCfgMgr : public ICfgMgr
{
public:
    // One store for the life of the manager, so the test can fill it before the click and read
    // from the same store what the page has put there.
    IMapCfgStoragePtr Dyn = TMapCfgStorage::Create();
    IMapCfgStoragePtr GetDyn() override { return Dyn; }
};
class CfgRegistry : public TEmptyRegistry
{
public:
    // Empty until a test sets it; GetCfg hands out whatever it holds at the time of the call.
    ICfgMgrPtr Cfg;
    ICfgMgrPtr GetCfg() const override { return Cfg; }
};

class CfgUniColorDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The function is static and would stay replaced for later tests. It is kept here and put
        // back in TearDown, also because the replacements capture local variables of a test by
        // reference.
        saved = TCfgUniFrm::ExecColorDialog;
        host = std::make_unique<TCfgPageHost>(S, QString(), [](ICfgUniFrame& f) {
            f.McColor(0, 0, QStringLiteral("Color"), QStringLiteral("Barva"), QString(), 0xFF000000u, false);
        });
        host->Load(Store({}));
    }
    void TearDown() override
    {
        TCfgUniFrm::ExecColorDialog = saved;
        // The registry is global too; releasing it means the next test starts without a
        // configuration manager.
        Map.reset();
    }
    // Calls the handler of the button directly. The replaced dialog function returns at once, so
    // the whole exchange is over when Click returns.
    void Click() { Ctl<TColorPickerButton>(host->Page, QStringLiteral("ED0"))->OnClick(nullptr); }
    std::function<bool(QColorDialog&)> saved;
    std::unique_ptr<TCfgPageHost> host;
};

TEST_F(CfgUniColorDialog, CustomColoursComeFromAndGoBackToTheUsersStore)
{
    auto registry = std::make_shared<CfgRegistry>();
    auto mgr = std::make_shared<FakeCfgMgr>();
    registry->Cfg = mgr;
    // The page was created in SetUp, before this line, so it has to look for the manager at the
    // moment of the click.
    Map = registry;
    // The colours are written as hexadecimal blue, green, red: 0000FF is red. ColorB is left out,
    // so ColorC must still land at index 2 and not move up to 1.
    mgr->Dyn->WriteString(QStringLiteral("ColorDlg"), QStringLiteral("CustomColors"), QStringLiteral("ColorA=0000FF,ColorC=00FF00"));
    QColor seenA, seenC;
    TCfgUniFrm::ExecColorDialog = [&](QColorDialog& d) {
        seenA = QColorDialog::customColor(0);
        seenC = QColorDialog::customColor(2);
        // Stands for a custom colour that the user defines in the dialog; it must come back to the
        // store as ColorB.
        QColorDialog::setCustomColor(1, QColor(1, 2, 3));
        d.setCurrentColor(QColor(10, 20, 30));
        return true;
    };
    Click();
    EXPECT_EQ(seenA, QColor(255, 0, 0));
    EXPECT_EQ(seenC, QColor(0, 255, 0));
    EXPECT_EQ(Ctl<TColorPickerButton>(host->Page, QStringLiteral("ED0"))->Color(), RGB(10, 20, 30));
    EXPECT_TRUE(host->Page->Indicator(0, 0)->Changed());
    const QString text = mgr->Dyn->ReadString(QStringLiteral("ColorDlg"), QStringLiteral("CustomColors"), QString());
    // QColor(1, 2, 3) becomes 030201, as blue comes first. ColorD was never set and is written as
    // white.
    EXPECT_TRUE(text.startsWith(QStringLiteral("ColorA=0000FF,ColorB=030201,ColorC=00FF00,ColorD=FFFFFF"))) << text.toStdString();
    // The page's own value has another order, alpha, red, green, blue: 10, 20, 30 with full alpha
    // is FF 0A 14 1E.
    EXPECT_EQ(host->SaveMerged(nullptr)->ReadLongWord(S, QStringLiteral("Color"), 0), 0xFF0A141Eu);
}

// The colour set in the dialog is dropped when it returns false, and the item stays unmarked. The
// custom colours are written all the same, so those defined before cancelling are not lost.
TEST_F(CfgUniColorDialog, ACancelledDialogChangesNothingButKeepsTheColours)
{
    auto registry = std::make_shared<CfgRegistry>();
    auto mgr = std::make_shared<FakeCfgMgr>();
    registry->Cfg = mgr;
    Map = registry;
    TCfgUniFrm::ExecColorDialog = [](QColorDialog& d) {
        d.setCurrentColor(QColor(10, 20, 30));
        return false;
    };
    Click();
    EXPECT_EQ(Ctl<TColorPickerButton>(host->Page, QStringLiteral("ED0"))->Color(), clBlack);
    EXPECT_FALSE(host->Page->Indicator(0, 0)->Changed());
    EXPECT_TRUE(mgr->Dyn->KeyExists(QStringLiteral("ColorDlg"), QStringLiteral("CustomColors")));
}

TEST_F(CfgUniColorDialog, WithoutAManagerTheCustomColoursStartEmpty)
{
    // Qt keeps custom colours for the whole process. This one plays a leftover of an earlier
    // dialog, which the page has to clear to white before it opens the next.
    QColorDialog::setCustomColor(0, QColor(1, 1, 1));
    QColor seen;
    TCfgUniFrm::ExecColorDialog = [&](QColorDialog&) {
        seen = QColorDialog::customColor(0);
        return false;
    };
    Click();
    EXPECT_EQ(seen, QColor(Qt::white));
}

} // namespace

} // namespace cfgunifrmtest
