// The sheet search offscreen over a real MapSheets: the setice chosen in the
// list and the number typed give the sheet, a wrong number keeps the
// dialog open with its message, an empty number asks about the whole
// setice, the working-area filter and its switch kept in the user's
// configuration, a missing table, and the help picture.
#include "MapSheetsFixture.h"

#include "kernel/browsers/gui/BrowserFormSupport.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/layers/mapsheets/MapSheetBrw.h"
#include "support/ScriptedMessages.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <ostream>

namespace mapsheetbrwtest {

using namespace mapsheetstest;

// Hands out the same storage on every call, so what one dialog writes through it the next dialog
// of the same test can read, and the test can look into it directly.
class TStoreCfgMgr : public ICfgMgr
{
public:
    IMapCfgStoragePtr Dyn = TMapCfgStorage::Create();
    IMapCfgStoragePtr GetDyn() override { return Dyn; }
};

// The working area of the worked example: the setices Lhota, Zábřeh and
// Rovné reach into it, Dolní Ves lies far away.
const TMapRectF WorkArea{{730000, 1060000}, {760000, 1100000}, 0};

class MapSheetBrwTest : public MapSheetsTest
{
protected:
    void SetUp() override
    {
        MapSheetsTest::SetUp();
        World.Asc->SetWorkingRect(WorkArea);
        Map->SetCfg(Cfg);
    }

    // Column 0 of each top-level row holds the setice name. The result is sorted so that the tests
    // compare which setices are listed and not the order the browser shows them in; the expected
    // lists must therefore be written in sorted order too.
    static QStringList Names(TMapSheetBrw& F)
    {
        QStringList names;
        for (const auto& node : F.IdaBrowser->RootNode()->Children)
            names << F.IdaBrowser->DataSource()->GetValue(F.IdaBrowser->Row(node.get())->Record.data(), 0).toString();
        names.sort();
        return names;
    }
    // Both focuses and selects the first row with this name, as a user's click would. With no such
    // row it records a failure and returns false, so that the caller's ASSERT_TRUE can leave its
    // callback before pressing OK on a wrong row.
    static bool Choose(TMapSheetBrw& F, const QString& Name)
    {
        for (const auto& node : F.IdaBrowser->RootNode()->Children)
            if (F.IdaBrowser->DataSource()->GetValue(F.IdaBrowser->Row(node.get())->Record.data(), 0).toString() ==
                Name) {
                F.IdaBrowser->SetFocusedNode(node.get());
                F.IdaBrowser->SetSelected(node.get(), true);
                return true;
            }
        ADD_FAILURE() << "no row " << Name.toStdString();
        return false;
    }

    // GoogleTest builds a new fixture object for each test, so a switch or number kept by one test
    // does not reach another.
    std::shared_ptr<TStoreCfgMgr> Cfg = std::make_shared<TStoreCfgMgr>();
};

struct TNumberCase
{
    // Becomes part of the test's name, so it must be unique within the suite and hold nothing but
    // letters, digits and underscores.
    const char* Name;
    const char* Setice;
    const char* Typed;
    TMapSheetScale Scale;
    int32_t Number;
};
void PrintTo(const TNumberCase& C, std::ostream* os)
{
    *os << C.Name;
}

class MapSheetBrwNumber : public MapSheetBrwTest, public testing::WithParamInterface<TNumberCase>
{
};

TEST_P(MapSheetBrwNumber, GivesTheSheet)
{
    const TNumberCase& c = GetParam();
    ASSERT_TRUE(WriteSetices(FourSetices + QList<TSetice>{{"stará hora", 750, 1080}}));
    TScriptedMessages messages;
    // Select blocks while its dialog is open, so the steps to take inside the dialog have to be
    // arranged before the call. An ASSERT in the callback leaves the callback alone, not the test
    // around it.
    karbo::test::WhileModal<TMapSheetBrw>([&](TMapSheetBrw& f) {
        ASSERT_TRUE(Choose(f, QString::fromUtf8(c.Setice)));
        f.NumberEdi->setText(QString::fromUtf8(c.Typed));
        f.OkBtn->click();
    });
    TMapSheetRec rec;
    ASSERT_TRUE(TMapSheetBrw::Select(rec));
    EXPECT_EQ(rec.Scale, c.Scale);
    EXPECT_EQ(rec.Number, c.Number);
    EXPECT_EQ(rec.CentName, QString::fromUtf8(c.Setice));
    EXPECT_TRUE(messages.Texts.isEmpty()) << messages.Texts.join(u'|').toStdString();
}

// The number reads row-column of the 1:5 000 sheet, then one quarter digit for each finer scale,
// so the count of digits gives the scale: none is 1:5 000, one is 1:2 000, four are 1:250. For
// 2-3/1 the point is the low corner of that quarter: row 5 and column 6 of a grid of 20, which
// makes 5 * 20 + 6 = 106.
INSTANTIATE_TEST_SUITE_P(Typed, MapSheetBrwNumber,
                         testing::Values(TNumberCase{"OneToFiveThousand", "Lhota", "2-3", ss5000, 23},
                                         TNumberCase{"OneToTwoHundredFiftyWithBlanks", "Lhota", " 2-3/3424 ", ss250,
                                                     6461},
                                         TNumberCase{"CapitalsAgainstSmallLetters", "stará hora", "2-3/1", ss2000,
                                                     MapSheetNumber(TMapCoordF(750000 + 2 * 2500 + 1250,
                                                                               1080000 + 3 * 2000),
                                                                    ss2000)}),
                         [](const testing::TestParamInfo<TNumberCase>& I) { return std::string(I.param.Name); });

TEST_F(MapSheetBrwTest, TheNumberTypedInCapitalsFindsTheSeticeInSmallLetters)
{
    TMapSheetRec rec;
    ASSERT_TRUE(TMapSheetBrw::FindSheet(QStringLiteral("stará hora"), QStringLiteral(" 2-3/1"), rec));
    EXPECT_EQ(rec.Scale, ss2000);
    TMapSheetRec upper;
    // The whole wanted name compares without regard to case.
    ASSERT_TRUE(TMapSheetBrw::FindSheet(QStringLiteral("lhota"), QStringLiteral("2-3/3424"), upper));
    EXPECT_EQ(upper.Number, 6461);
    // Quarters run from 1 to 4 and rows from 0 to 9, so the digit 5 and the row 10 name no sheet.
    EXPECT_FALSE(TMapSheetBrw::FindSheet(QStringLiteral("Lhota"), QStringLiteral("2-3/5"), upper));
    EXPECT_FALSE(TMapSheetBrw::FindSheet(QStringLiteral("Lhota"), QStringLiteral("10-3"), upper));
}

TEST_F(MapSheetBrwTest, AWrongNumberSaysSoAndTheDialogStays)
{
    ASSERT_TRUE(WriteSetices(FourSetices));
    TScriptedMessages messages;
    bool stayed = false;
    karbo::test::WhileModal<TMapSheetBrw>([&](TMapSheetBrw& f) {
        ASSERT_TRUE(Choose(f, QStringLiteral("Lhota")));
        f.NumberEdi->setText(QStringLiteral("2-3/5"));
        f.OkBtn->click();
        // Read between the two clicks: after Cancel the dialog would be gone whatever OK had done.
        stayed = f.isVisible();
        f.CancelBtn->click();
    });
    TMapSheetRec rec;
    EXPECT_FALSE(TMapSheetBrw::Select(rec));
    EXPECT_TRUE(stayed);
    EXPECT_EQ(messages.Texts, QStringList{QStringLiteral("Mapový list Lhota 2-3/5 není správně zadán!")});
}

TEST_F(MapSheetBrwTest, AnEmptyNumberAsksAboutTheWholeSetice)
{
    ASSERT_TRUE(WriteSetices(FourSetices));
    const QString question = QStringLiteral("Není zadáno číslo mapového listu. <br>Vyhledat celou setici?");
    // No first: a Yes given with the switch ticked is remembered.
    {
        TScriptedMessages messages;
        // The scripted answer to the question the dialog is about to ask; it has to be in place
        // before Select runs.
        messages.Script = {'N'};
        bool stayed = false;
        bool focused = false;
        karbo::test::WhileModal<TMapSheetBrw>([&](TMapSheetBrw& f) {
            ASSERT_TRUE(Choose(f, QStringLiteral("Lhota")));
            f.NumberEdi->clear();
            f.OkBtn->click();
            stayed = f.isVisible();
            // After a No the user is put back into the number field to fill it in.
            focused = f.focusWidget() == f.NumberEdi;
        });
        TMapSheetRec rec;
        EXPECT_FALSE(TMapSheetBrw::Select(rec));
        EXPECT_TRUE(stayed);
        EXPECT_TRUE(focused);
        EXPECT_EQ(messages.Texts, QStringList{question});
    }
    {
        TScriptedMessages messages;
        messages.Script = {'Y'};
        karbo::test::WhileModal<TMapSheetBrw>([&](TMapSheetBrw& f) {
            ASSERT_TRUE(Choose(f, QStringLiteral("Rovné")));
            f.NumberEdi->clear();
            f.OkBtn->click();
        });
        TMapSheetRec rec;
        // A leftover number, to prove that choosing the whole setice resets it to 0 instead of
        // leaving the caller's value.
        rec.Number = 5;
        ASSERT_TRUE(TMapSheetBrw::Select(rec));
        EXPECT_EQ(rec, (TMapSheetRec{ss50000, QStringLiteral("Rovné"), 0}));
        EXPECT_EQ(messages.Texts, QStringList{question});
    }
}

TEST_F(MapSheetBrwTest, AMissingTableIsAWarningAndNoSheet)
{
    TScriptedMessages messages;
    TMapSheetRec rec;
    // Nothing wrote MapSheets in this test. The stale 9 shows that the record is cleared even when
    // the search cannot start.
    rec.Number = 9;
    EXPECT_FALSE(TMapSheetBrw::Select(rec));
    EXPECT_EQ(rec, TMapSheetRec());
    EXPECT_EQ(messages.Texts, QStringList{QStringLiteral("Soubor kladu mapových listů nenalezen!")});
}

TEST_F(MapSheetBrwTest, TheLocalConditionOfAWorkingArea)
{
    // A setice is stored by its low corner in km, so the lower bounds reach back by one setice, 20
    // km along X and 25 km along Y: 1060 - 20 = 1040 and 730 - 25 = 705. Lhota at 725 is below 730
    // and still passes, since it extends to 750.
    EXPECT_EQ(TMapSheetBrw::LocalFilterText(WorkArea), QStringLiteral("(X>=1040)AND(X<=1100)AND(Y>=705)AND(Y<=760)"));
    // Halves go to the even neighbour.
    EXPECT_EQ(TMapSheetBrw::LocalFilterText({{725500, 1020500}, {761500, 1101500}, 0}),
              QStringLiteral("(X>=1000)AND(X<=1102)AND(Y>=700)AND(Y<=762)"));
}

TEST_F(MapSheetBrwTest, TheLocalSwitchListsTheSeticesOfTheWorkingAreaAndIsKept)
{
    ASSERT_TRUE(WriteSetices(FourSetices));
    const QStringList local{QStringLiteral("Lhota"), QStringLiteral("Rovné"), QString::fromUtf8("Zábřeh")};
    const QStringList all{QStringLiteral("Dolní Ves"), QStringLiteral("Lhota"), QStringLiteral("Rovné"),
                          QString::fromUtf8("Zábřeh")};
    karbo::test::WhileModal<TMapSheetBrw>([&](TMapSheetBrw& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Mapové listy"));
        // Nothing is stored yet, so this is the switch's default.
        EXPECT_TRUE(f.LocalEdi->isChecked());
        EXPECT_EQ(Names(f), local);
        f.LocalEdi->click();
        EXPECT_EQ(Names(f), all);
        f.NumberEdi->setText(QStringLiteral("7-3"));
    });
    TMapSheetRec rec;
    // Neither OK nor Cancel was clicked in the callback and no sheet comes back, yet the switch
    // and the number are expected to be kept: storing them does not depend on a successful search.
    EXPECT_FALSE(TMapSheetBrw::Select(rec));
    // The fallback is true, so a false can come only from a stored value.
    EXPECT_FALSE(Cfg->Dyn->ReadBoolean(QStringLiteral("MSH"), QStringLiteral("LocalEdi"), true));
    EXPECT_EQ(Cfg->Dyn->ReadString(QStringLiteral("MSH"), QStringLiteral("NumberEdi"), QString()),
              QStringLiteral("7-3"));
    // The next search starts as the last one ended.
    karbo::test::WhileModal<TMapSheetBrw>([&](TMapSheetBrw& f) {
        EXPECT_FALSE(f.LocalEdi->isChecked());
        EXPECT_EQ(f.NumberEdi->text(), QStringLiteral("7-3"));
        EXPECT_EQ(Names(f), all);
    });
    EXPECT_FALSE(TMapSheetBrw::Select(rec));
}

TEST_F(MapSheetBrwTest, TheHelpPictureClosesOnEscape)
{
    bool shown = false;
    // Execute blocks in its own event loop, so the checks are queued beforehand and run from
    // inside that loop once the dialog is up.
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<TMSHHelpDlg*>(QApplication::activeModalWidget());
        if (!dlg) {
            ADD_FAILURE() << "no help dialog";
            return;
        }
        shown = dlg->isVisible();
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Klad mapových listů"));
        ASSERT_TRUE(dlg->Picture->pixmap().size() == QSize(488, 831));
        // The picture is drawn, not left blank.
        const QImage image = dlg->Picture->pixmap().toImage();
        int dark = 0;
        // Every third pixel both ways is enough, 163 * 277 = 45151 samples; a blank white picture
        // would give no dark ones.
        for (int y = 0; y < image.height(); y += 3)
            for (int x = 0; x < image.width(); x += 3)
                dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        EXPECT_GT(dark, 200);
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // sendEvent delivers the key at once, so the next line already sees its effect.
        QApplication::sendEvent(dlg, &escape);
        EXPECT_FALSE(dlg->isVisible());
    });
    TMSHHelpDlg::Execute();
    // Catches the case where the queued checks never found a visible dialog.
    EXPECT_TRUE(shown);
}

} // namespace mapsheetbrwtest
