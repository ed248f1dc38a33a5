// The definition selection dialog on a real graphic file holding the point
// definitions 1 to 25: the filter by number and name, the grid's columns and
// rows, the preselected tile, the filter and number kept per kind, cancel,
// a file that cannot be opened, the labels and OK, the double click, the
// tiles painted, and the definitions dialog's find command that reaches it
// by class name.
#include "BarWorld.h"

#include "kernel/attributes/toolbar/DefSelectDlg.h"
#include "kernel/definitions/ObjPointDef.h"
#include "kernel/display/PaintMgr.h"
#include "kernel/objects/ObjArea.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>

namespace defselectdlgtest {

using namespace barworld;

// Name of a second graphic file beside the base world's Tbl. Run uses it as its default table, and
// the dialog's caption is expected to end in it.
const QString DefsTbl = QStringLiteral("Znacky");

// Fixture for tests that drive the real dialog without a user. SetUp writes the definitions and
// empties the kept settings, Run installs a callback that acts inside the dialog, and the test
// then checks what came back through Number and Name.
class DefSelect : public BarWorld
{
public:
    void SetUp() override
    {
        BarWorld::SetUp();
        const IGrfFilePtr file = OpenFile(DefsTbl);
        ASSERT_TRUE(file);
        // Two-digit padding makes the order by name follow the order by number, except for number
        // 3, whose name sorts before the others. The tiles therefore run 3, 1, 2, 4, 5 and so on,
        // and from number 4 upwards a definition stands at tile index n - 1. Tests that pick a
        // tile by its cell rely on this order.
        for (int n = 1; n <= 25; ++n) {
            auto def = NewMapObject<tObjPointDef>();
            def->SetLayerType(ltGrf);
            def->SetIdt(TGrfIdt::Make(134, 0, 0, n));
            // One name holds "12" under another number.
            def->SetDefName(n == 3 ? QStringLiteral("Kříž 112") : QStringLiteral("Značka %1").arg(n, 2, 10, QChar(u'0')));
            if (n == 1) {
                // A filled square, so that the tile has a sample to show.
                const double o = PointDefOrigin, h = 4;
                // The extents of 4 on each side match the square below, which runs from o - 4 to o
                // + 4. Change them together.
                def->SetLeft(h);
                def->SetRight(h);
                def->SetTop(h);
                def->SetBottom(h);
                auto square = NewMapObject<tObjArea>();
                square->SetElements({{TMapCoordF(o - h, o - h), TMapCoordF(o - h, o + h), TMapCoordF(o + h, o + h),
                                      TMapCoordF(o + h, o - h)}});
                square->SetFillingMode(dmStandard);
                square->SetFillingFgColor(5);
                square->SetFillingFgOpacity(255);
                def->ObjectAdd(square);
            }
            ASSERT_TRUE(file->ObjectWrite(def, false));
        }
        // The pointer lives until the end of SetUp, so the file is closed explicitly before
        // dialogs are built below.
        file->Close();
        // Objects draw only where the map's painting is set up.
        Paint = TPaintMgr::Create(nullptr);
        Map->SetPaint(Paint);
        // Nothing kept from an earlier run: each kind starts without a
        // filter and a number.
        for (uint8_t kind : {134, 135, 136}) {
            TDefSelectDlg clean(nullptr, kind, 0);
            clean.FormStorage.Save(clean);
        }
    }
    void TearDown() override
    {
        // The hook is static and outlives the test, while its callback usually captures the test's
        // locals by reference. Clearing it keeps a later dialog from calling into a finished test.
        TDefSelectDlg::OnExecute = nullptr;
        // The map lets go of the paint manager before the fixture's own reference is dropped, and
        // both happen before the base class takes the world down.
        Map->SetPaint(nullptr);
        Paint.reset();
        BarWorld::TearDown();
    }
    std::shared_ptr<TPaintMgr> Paint;
    // Runs the dialog with Answer as the user.
    bool Run(int32_t& Number, QString& Name, const std::function<int(TDefSelectDlg&)>& Answer,
             uint8_t Kind = 134, const QString& Table = DefsTbl)
    {
        // The callback's return value is the dialog's result: 1 makes Select return true, 0 counts
        // as cancel. The hook stays set until the next Run or TearDown.
        TDefSelectDlg::OnExecute = Answer;
        return TDefSelectDlg::Select(TIdaFullName::Make(Db, Table, QString()), Kind, Name, Number);
    }
    // Names of the tiles that pass the filter, in display order. FRecs holds indices into FDefs,
    // so a position in the grid must go through FRecs before it can be used on FDefs.
    static QStringList Passing(const TDefSelectDlg& Dlg)
    {
        QStringList names;
        for (int i : Dlg.FRecs)
            names << TDefSelectDlg::DefName(Dlg.FDefs[i]);
        return names;
    }
};

// Number 3 gets through by its name "Kříž 112" alone. The label counts the passing definitions
// against all 25 in the file.
TEST_F(DefSelect, TwelveShowsNumberTwelveAndEveryNameHoldingIt)
{
    int32_t number = 0;
    QString name;
    QStringList passing;
    QString count;
    Run(number, name, [&](TDefSelectDlg& D) {
        // The filter takes effect within setText, so the list and the label can be read straight
        // afterwards.
        D.SelectEdi->setText(QStringLiteral("12"));
        passing = Passing(D);
        count = D.CountLbl->text();
        return 0;
    });
    EXPECT_EQ(passing, (QStringList{QStringLiteral("Kříž 112"), QStringLiteral("Značka 12")}));
    EXPECT_EQ(count, QStringLiteral("Počet definic: 2 / 25"));
}

TEST_F(DefSelect, TwoHundredFiftyPixelsGiveTwoColumnsAndThirteenRows)
{
    int32_t number = 0;
    QString name;
    Run(number, name, [&](TDefSelectDlg& D) {
        D.SelectEdi->clear();
        // Tiles are 100 pixels wide, so 250 pixels hold two whole ones and the remaining 50 stay
        // unused. 25 tiles in two columns need 13 rows, the last with a single tile.
        D.LayoutForWidth(250);
        EXPECT_EQ(D.FColCount, 2);
        EXPECT_EQ(D.Model()->columnCount(), 2);
        EXPECT_EQ(D.Model()->rowCount(), 13);
        // The height of 116 is 100 for the sample plus 16 for the name beneath it, the same split
        // the painting test relies on.
        EXPECT_EQ(D.Tree->rowHeight(0), 116);
        EXPECT_EQ(D.Tree->columnWidth(1), 100);
        // A filter that lets nothing through leaves an empty grid.
        D.SelectEdi->setText(QStringLiteral("nic takového"));
        EXPECT_EQ(D.Model()->rowCount(), 0);
        // With no tile left there is no current definition, so the label returns to its prompt and
        // OK is disabled.
        EXPECT_EQ(D.PopisLbl->text(), QStringLiteral("vyberte definici"));
        EXPECT_FALSE(D.OKBtn->isEnabled());
        return 0;
    });
}

TEST_F(DefSelect, APreselectedNumberHasTheFocusAndOkGivesItBack)
{
    int32_t number = 7;
    QString name;
    QString caption;
    const bool ok = Run(number, name, [&](TDefSelectDlg& D) {
        caption = D.windowTitle();
        D.SelectEdi->clear();
        D.LayoutForWidth(250);
        // The selection has to survive both the cleared filter and the new layout. With two
        // columns the seventh tile is row 3, column 0, and 3 * 2 + 0 gives index 6.
        const QModelIndex current = D.Tree->currentIndex();
        // "Kříž 112" sorts first: number 7 is the seventh tile.
        EXPECT_EQ(current.row() * D.FColCount + current.column(), 6);
        EXPECT_EQ(D.PopisLbl->text(), QStringLiteral("vybráno: 7: Značka 07"));
        EXPECT_TRUE(D.OKBtn->isEnabled());
        return 1;
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(number, 7);
    EXPECT_EQ(name, QStringLiteral("Značka 07"));
    EXPECT_EQ(caption, QStringLiteral("Výběr z definic bodového objektu souboru Znacky"));
}

TEST_F(DefSelect, WithNumberZeroTheFilterAndNumberOfThatKindComeBack)
{
    int32_t number = 0;
    QString name;
    ASSERT_TRUE(Run(number, name, [&](TDefSelectDlg& D) {
        D.SelectEdi->setText(QStringLiteral("Zna"));
        // "Zna" drops "Kříž 112" and leaves 24 tiles, of which cell (0, 4) is the fifth, number 6.
        // The cell exists only if the grid has at least five columns, hence the check below that a
        // number was really chosen.
        D.Tree->setCurrentIndex(D.Model()->index(0, 4));
        return 1;
    }));
    const int32_t chosen = number;
    EXPECT_NE(chosen, 0);
    // Zero asks for the kept filter and number; a number left over from the first run would be
    // preselected by itself.
    number = 0;
    QString restored;
    int32_t preselected = -1;
    Run(number, name, [&](TDefSelectDlg& D) {
        restored = D.SelectEdi->text();
        // FSelectIndex counts within FRecs and is negative when nothing is selected. That case
        // becomes 0, which cannot equal the chosen number.
        preselected = D.FSelectIndex >= 0 ? int32_t(D.FDefs[D.FRecs[D.FSelectIndex]]->GetIdt().Number) : 0;
        return 0;
    });
    EXPECT_EQ(restored, QStringLiteral("Zna"));
    EXPECT_EQ(preselected, chosen);
    // Another kind keeps its own.
    number = 0;
    // restored still holds "Zna" here, so an empty result also proves that this dialog ran and
    // read its own kind's filter.
    Run(number, name, [&](TDefSelectDlg& D) {
        restored = D.SelectEdi->text();
        return 0;
    }, 135);
    EXPECT_EQ(restored, QString());
}

TEST_F(DefSelect, CancelKeepsTheNumberAndEmptiesTheName)
{
    int32_t number = 9;
    QString name = QStringLiteral("stará");
    EXPECT_FALSE(Run(number, name, [](TDefSelectDlg& D) {
        // The tile picked here is number 3, so a cancel that leaked the choice would change the 9.
        D.Tree->setCurrentIndex(D.Model()->index(0, 0));
        return 0;
    }));
    EXPECT_EQ(number, 9);
    EXPECT_TRUE(name.isEmpty());
}

TEST_F(DefSelect, AFileThatCannotBeOpenedShowsTheErrorAndNoDialog)
{
    int32_t number = 4;
    QString name;
    bool shown = false;
    // The callback runs only once a dialog is up, so the flag staying false shows that Select gave
    // up before that.
    EXPECT_FALSE(Run(number, name, [&](TDefSelectDlg&) {
        shown = true;
        return 1;
    }, 134, QStringLiteral("NeniTakova")));
    EXPECT_FALSE(shown);
    EXPECT_EQ(number, 4);
    ASSERT_FALSE(Shown.isEmpty());
    EXPECT_TRUE(Shown.last().Msg.contains(QStringLiteral("Nepodařilo se otevřít soubor")));
    EXPECT_TRUE(Shown.last().Msg.contains(QStringLiteral("NeniTakova")));
}

TEST_F(DefSelect, OkNeedsAChosenTileAndADoubleClickConfirms)
{
    int32_t number = 0;
    QString name;
    // Starts as true so that the check for false fails if the callback never runs.
    bool okBefore = true;
    const bool ok = Run(number, name, [&](TDefSelectDlg& D) {
        D.SelectEdi->clear();
        okBefore = D.OKBtn->isEnabled();
        // Without a current tile the double click must do nothing, so the dialog is still visible
        // afterwards.
        D.TreeDblClick();
        EXPECT_TRUE(D.isVisible());
        D.Tree->setCurrentIndex(D.Model()->index(0, 1));
        EXPECT_TRUE(D.OKBtn->isEnabled());
        D.TreeDblClick();
        // Passes on the result that the second double click set, so Run returns true only if that
        // click accepted the dialog.
        return D.result();
    });
    EXPECT_FALSE(okBefore);
    EXPECT_TRUE(ok);
    EXPECT_EQ(name, QStringLiteral("Značka 01"));
    EXPECT_EQ(number, 1);
}

TEST_F(DefSelect, TilesArePaintedWithTheNameBeneath)
{
    int32_t number = 0;
    QString name;
    Run(number, name, [&](TDefSelectDlg& D) {
        D.SelectEdi->clear();
        // Exactly one tile: 100 by 100 for the sample and 16 rows for the name.
        QImage image(100, 116, QImage::Format_ARGB32);
        image.fill(Qt::white);
        // "Kříž 112" sorts first; "Značka 01" with its square is the second tile.
        {
            QPainter p(&image);
            D.PaintTile(p, QRect(0, 0, 100, 116), 0, 1);
        }
        // The symbol stands in the middle of its tile.
        EXPECT_NE(QColor(image.pixel(50, 50)).rgb() & 0xFFFFFF, 0xE8E8E8u);
        // The sample area takes the map background; the name is black below.
        EXPECT_EQ(QColor(image.pixel(0, 0)).rgb() & 0xFFFFFF, 0xE8E8E8u);
        int black = 0;
        // Scans the name strip, rows 100 to 115. Counting dark pixels against a low limit avoids
        // depending on the exact glyphs of a font.
        for (int y = 100; y < 116; ++y)
            for (int x = 0; x < 100; ++x)
                black += qGray(image.pixel(x, y)) < 80;
        EXPECT_GT(black, 10);

        // A cell beyond the last tile paints nothing.
        QImage empty(100, 116, QImage::Format_ARGB32);
        empty.fill(Qt::white);
        {
            QPainter p(&empty);
            // Row 100 lies far past 25 tiles. The pixel checked below is in the middle of the name
            // strip, where text or background would show.
            D.PaintTile(p, QRect(0, 0, 100, 116), 100, 0);
        }
        EXPECT_EQ(empty.pixel(50, 108), QColor(Qt::white).rgb());
        return 0;
    });
}

TEST_F(DefSelect, TheLowestNumberOfAllIsShownToo)
{
    {
        // The inner block releases the file before the dialog opens it.
        const IGrfFilePtr file = OpenFile(DefsTbl);
        auto def = NewMapObject<tObjPointDef>();
        def->SetLayerType(ltGrf);
        def->SetIdt(TGrfIdt::Make(134, 0, 0, INT32_MIN));
        def->SetDefName(QStringLiteral("Nejnižší"));
        ASSERT_TRUE(file->ObjectWrite(def, false));
    }
    // A negative number is a valid preselection: it must be found and returned as it is, not taken
    // for "none".
    int32_t number = INT32_MIN;
    QString name;
    QStringList passing;
    EXPECT_TRUE(Run(number, name, [&](TDefSelectDlg& D) {
        passing = Passing(D);
        return 1;
    }));
    // The 25 definitions of SetUp plus this one; the filter is still the empty one saved there.
    EXPECT_EQ(passing.size(), 26);
    EXPECT_TRUE(passing.contains(QStringLiteral("Nejnižší")));
    EXPECT_EQ(number, INT32_MIN);
    EXPECT_EQ(name, QStringLiteral("Nejnižší"));
}

TEST_F(DefSelect, TheFindCommandOfTheDefinitionsDialogRunsItByClassName)
{
    // The class creator finds the dialog by its name, so it has to be registered before the call
    // below.
    RegisterDefSelectDlgClass();
    // Run is bypassed here because the dialog is started through the class creator, so the hook is
    // set directly.
    TDefSelectDlg::OnExecute = [](TDefSelectDlg& D) {
        D.SelectEdi->setText(QStringLiteral("Kříž"));
        D.Tree->setCurrentIndex(D.Model()->index(0, 0));
        return 1;
    };
    QVariantMap params{{QStringLiteral("DatabaseName"), Db},
                       {QStringLiteral("TableName"), DefsTbl},
                       {QStringLiteral("Password"), QString()},
                       {QStringLiteral("DefKind"), 134},
                       {QStringLiteral("DefNumber"), 0}};
    EXPECT_TRUE(RunClassCreator(QStringLiteral("TDefSelectDlg"), params, QStringLiteral("TDefsDlg")));
    // The parameters carry the answer back: DefNumber goes in as 0 and returns as 3, the one
    // definition whose name holds "Kříž".
    EXPECT_EQ(params.value(QStringLiteral("DefNumber")).toInt(), 3);
}

} // namespace defselectdlgtest
