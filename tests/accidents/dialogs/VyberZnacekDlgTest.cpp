// The sign dialog offscreen over a real code list of seven signs: its tiles,
// its filters, its remembered choice and its answers.
#include "accidents/dialogs/VyberZnacekDlg.h"
#include "accidents/app/KarbolinexGrfAppInterface.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjectFactory.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/Resources.h"
#include "tests/accidents/data/CisZnacekStore.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace vyberznacekdlgtest {

namespace {

// Drives the sign dialog without a modal loop by replacing the global hook TAplikRes::ExecDialog.
// Select builds the real dialog, the hook shows it and runs the test's Act on it, and Act's return
// value becomes the dialog's result. A test therefore sets Act first, calls Select, and then
// checks the answer and what Act copied out. The dialog's remembered settings outlive it, so they
// are cleared around each test. The derived fixtures add typed filters, scopes and the making of a
// sketch object from the chosen sign.
class VyberZnacekDlg : public TCisZnacekStoreTest
{
protected:
    void SetUp() override
    {
        TCisZnacekStoreTest::SetUp();
        ClearRemembered();
        FOldExec = TAplikRes::ExecDialog;
        TAplikRes::ExecDialog = [this](QDialog& d) {
            // A cast to a reference throws std::bad_cast for another kind of dialog, so an
            // unexpected one cannot pass unnoticed.
            auto& dlg = dynamic_cast<TVyberZnacekDlg&>(d);
            ++Shows;
            // The width is fixed before showing because it settles the number of columns: 350
            // gives three, and the column numbers passed to FocusTile rely on that.
            dlg.Tree->setFixedWidth(350);
            dlg.show();
            // Pending events are handled first, so that Act meets a dialog that is laid out and
            // visible.
            QApplication::processEvents();
            // A test that sets no Act gets a cancelled dialog; CancelledPickGivesNone relies on
            // this.
            const int r = Act ? Act(dlg) : int(QDialog::Rejected);
            QApplication::processEvents();
            return r;
        };
    }
    void TearDown() override
    {
        // The hook captures this fixture, so it must be replaced before the fixture is destroyed.
        TAplikRes::ExecDialog = FOldExec;
        ClearRemembered();
        TCisZnacekStoreTest::TearDown();
    }
    static void ClearRemembered()
    {
        // The probe dialog is never shown; it is made to learn which settings file the form
        // storage uses. Removing the group there drops the filters and the last sign that an
        // earlier run left.
        TVyberZnacekDlg probe(cLevel, false, false);
        QSettings(probe.FormStorage.FileName(), QSettings::IniFormat).remove(QStringLiteral("TVyberZnacekDlg"));
    }
    int Select(TCisZnacekRec& Rec, bool OnlyActive = false, bool AllLevels = false, bool DirectDraw = false)
    {
        return TVyberZnacekDlg::Select(cLevel, Rec, OnlyActive, AllLevels, DirectDraw);
    }
    // Focuses the tile in Column of the first row.
    static void FocusTile(TVyberZnacekDlg& Dlg, int Column)
    {
        // The column is set before the node so that the node change already meets the wanted
        // column, and again afterwards so that this column holds at the end.
        Dlg.Tree->SetFocusedColumn(Column);
        Dlg.Tree->SetFocusedNode(Dlg.Tree->GetFirst());
        Dlg.Tree->SetFocusedColumn(Column);
    }
    static int Confirm(TVyberZnacekDlg& Dlg)
    {
        // Clicking a disabled button does nothing, so without a selection the result stays at its
        // initial value, which equals QDialog::Rejected.
        Dlg.OKBtn->click();
        return Dlg.result();
    }

    std::function<int(TVyberZnacekDlg&)> Act;
    // Tells a dialog that was shown and cancelled from one that never opened, since Select answers
    // vzCancel to both.
    int Shows = 0;

private:
    std::function<int(QDialog&)> FOldExec;
};

TEST_F(VyberZnacekDlg, TreeOf350PointsGivesThreeColumnsAndThreeRows)
{
    int columns = 0, rows = 0;
    QString count, label;
    // Both start as true, so the false expected below can come only from the dialog.
    bool ok = true, userDraw = true;
    Act = [&](TVyberZnacekDlg& d) {
        columns = d.ColumnCount();
        rows = d.Tree->RootNodeCount();
        count = d.CountLbl->text();
        label = d.PopisLbl->text();
        ok = d.OKBtn->isEnabled();
        userDraw = d.UserDrawBtn->isVisible();
        return int(QDialog::Rejected);
    };
    TCisZnacekRec rec;
    EXPECT_EQ(Select(rec), vzCancel);
    EXPECT_EQ(Shows, 1);
    EXPECT_EQ(columns, 3);
    // Seven signs in three columns need three rows, the last one partly filled.
    EXPECT_EQ(rows, 3);
    // The last row holds the one tile left: 7 = 2 * 3 + 1.
    EXPECT_EQ(7 - (rows - 1) * columns, 1);
    EXPECT_EQ(count, QStringLiteral("Počet značek: 7 / 7"));
    EXPECT_EQ(label, QStringLiteral("Vyberte značku"));
    EXPECT_FALSE(ok);
    EXPECT_FALSE(userDraw);
}

struct TTypeCase
{
    const char* Name;
    int Edit; // 0 designation, 1 description, 2 embedded signs
    const char* Text;
    int Listed;
};

void PrintTo(const TTypeCase& c, std::ostream* os)
{
    *os << c.Name;
}

class VyberZnacekDlgTyping : public VyberZnacekDlg, public testing::WithParamInterface<TTypeCase>
{
};

TEST_P(VyberZnacekDlgTyping, ListsWhatPasses)
{
    const TTypeCase& c = GetParam();
    std::vector<TCisZnacekRec> listed;
    QString count;
    Act = [&](TVyberZnacekDlg& d) {
        // The order must match the meaning of TTypeCase::Edit, which is used as the index.
        QLineEdit* edits[] = {d.FilterEdi, d.PopisEdi, d.VlozeneZnackyEdi};
        edits[c.Edit]->setText(QString::fromUtf8(c.Text));
        listed = d.Signs();
        count = d.CountLbl->text();
        return int(QDialog::Rejected);
    };
    TCisZnacekRec rec;
    // Quotes and percent signs typed into a filter must be taken as plain text, neither raising an
    // exception nor acting as a wildcard.
    EXPECT_NO_THROW(EXPECT_EQ(Select(rec), vzCancel));
    EXPECT_EQ(int(listed.size()), c.Listed);
    EXPECT_EQ(count, QStringLiteral("Počet značek: %1 / 7").arg(c.Listed));
    // Only the designation is matched from its start, ignoring case; the other two filters may
    // match elsewhere, so this check does not apply to them.
    if (c.Edit == 0 && c.Listed > 0) {
        for (const TCisZnacekRec& s : listed)
            EXPECT_TRUE(s.Oznaceni.startsWith(QString::fromUtf8(c.Text), Qt::CaseInsensitive))
                << s.Oznaceni.toStdString();
    }
}

// A percent sign in the description lists one sign, where a wildcard would list all seven. "P" and
// "p" both list three because case is ignored.
INSTANTIATE_TEST_SUITE_P(Cases, VyberZnacekDlgTyping,
                         testing::Values(TTypeCase{"designationP", 0, "P", 3},
                                         TTypeCase{"designationLowerP", 0, "p", 3},
                                         TTypeCase{"descriptionAnywhere", 1, "komunikac", 2},
                                         TTypeCase{"embedded", 2, "E1", 1},
                                         TTypeCase{"apostrophe", 0, "'", 0},
                                         TTypeCase{"apostropheDescription", 1, "'", 0},
                                         TTypeCase{"percentDescription", 1, "%", 1},
                                         TTypeCase{"percentDesignation", 0, "%", 0}),
                         [](const testing::TestParamInfo<TTypeCase>& i) { return std::string(i.param.Name); });

TEST_F(VyberZnacekDlg, ChosenSignIsReadAgainWithItsStream)
{
    QString label;
    bool ok = false;
    Act = [&](TVyberZnacekDlg& d) {
        d.FilterEdi->setText(QStringLiteral("P"));
        // The filter leaves P1, P2 and p4 in this order, so column 1 is P2.
        FocusTile(d, 1);
        label = d.PopisLbl->text();
        ok = d.OKBtn->isEnabled();
        return Confirm(d);
    };
    TCisZnacekRec rec;
    EXPECT_EQ(Select(rec), vzSelect);
    EXPECT_TRUE(ok);
    EXPECT_EQ(rec.Oznaceni, QStringLiteral("P2"));
    EXPECT_EQ(label, QStringLiteral("Výběr: P2: Hlavní pozemní komunikace"));
    EXPECT_EQ(rec.DefNumber, 102);
    EXPECT_TRUE(rec.Data);
}

TEST_F(VyberZnacekDlg, FocusBeyondTheListSelectsNothing)
{
    bool ok = true;
    QString label;
    Act = [&](TVyberZnacekDlg& d) {
        d.FilterEdi->setText(QStringLiteral("P"));
        FocusTile(d, 1);
        PVirtualNode last = d.Tree->GetFirst();
        // One row of three: the fourth tile does not exist.
        d.Tree->SetFocusedNode(last);
        d.Tree->SetFocusedColumn(2);
        // Column 2 of the first row means index 0 * 3 + 2 = 2. Once the filter leaves P1 alone,
        // that index lies past the end of the list, so the selection must vanish and OK must be
        // disabled.
        d.FilterEdi->setText(QStringLiteral("P1"));
        ok = d.OKBtn->isEnabled();
        label = d.PopisLbl->text();
        return Confirm(d);
    };
    TCisZnacekRec rec;
    EXPECT_EQ(Select(rec), vzCancel);
    EXPECT_FALSE(ok);
    EXPECT_EQ(label, QStringLiteral("Vyberte značku"));
}

TEST_F(VyberZnacekDlg, ReopeningRestoresTheFiltersAndFocusesTheLastSign)
{
    Act = [&](TVyberZnacekDlg& d) {
        // The three filters work together: "p" alone would put P1 first, but with all three set
        // the first tile is p4.
        d.FilterEdi->setText(QStringLiteral("p"));
        d.PopisEdi->setText(QStringLiteral("přednost"));
        d.VlozeneZnackyEdi->setText(QStringLiteral("P2"));
        FocusTile(d, 0);
        return Confirm(d);
    };
    TCisZnacekRec rec;
    ASSERT_EQ(Select(rec), vzSelect);
    ASSERT_EQ(rec.Oznaceni, QStringLiteral("p4"));

    QStringList filters;
    // No check expects -2, so a value that Act failed to fill would stand out.
    int selected = -2, focusedColumn = -2;
    QString label;
    Act = [&](TVyberZnacekDlg& d) {
        filters = {d.FilterEdi->text(), d.PopisEdi->text(), d.VlozeneZnackyEdi->text()};
        selected = d.SelectedIndex();
        focusedColumn = d.Tree->FocusedColumn();
        label = d.PopisLbl->text();
        // Confirms without touching the focus, which succeeds only if the dialog selected the
        // remembered sign by itself.
        return Confirm(d);
    };
    TCisZnacekRec again;
    EXPECT_EQ(Select(again), vzSelect);
    EXPECT_EQ(filters, (QStringList{QStringLiteral("p"), QStringLiteral("přednost"), QStringLiteral("P2")}));
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(focusedColumn, 0);
    EXPECT_EQ(label, QStringLiteral("Výběr: p4: Dej přednost v jízdě!"));
    EXPECT_EQ(again.Oznaceni, QStringLiteral("p4"));
}

TEST_F(VyberZnacekDlg, DoubleClickConfirmsOnlyWithASelection)
{
    Act = [&](TVyberZnacekDlg& d) {
        // The index passed is invalid on purpose: the dialog goes by its own focused tile, so the
        // same signal does nothing here and confirms after FocusTile.
        Q_EMIT d.Tree->doubleClicked(QModelIndex());
        if (d.result() == QDialog::Accepted)
            return d.result();
        FocusTile(d, 2);
        Q_EMIT d.Tree->doubleClicked(QModelIndex());
        return d.result();
    };
    TCisZnacekRec rec;
    EXPECT_EQ(Select(rec), vzSelect);
    EXPECT_FALSE(rec.Oznaceni.isEmpty());
}

TEST_F(VyberZnacekDlg, UserDrawingWhenAllowed)
{
    bool visible = false;
    Act = [&](TVyberZnacekDlg& d) {
        visible = d.UserDrawBtn->isVisible();
        EXPECT_EQ(d.UserDrawBtn->toolTip(), QStringLiteral("Uživatelská kresba dle přednastaveného druhu"));
        // The button closes the dialog with a result of its own, which Select reports as
        // vzDirectDraw.
        d.UserDrawBtn->click();
        return d.result();
    };
    TCisZnacekRec rec;
    EXPECT_EQ(Select(rec, false, false, true), vzDirectDraw);
    EXPECT_TRUE(visible);
}

struct TScopeCase
{
    const char* Name;
    bool OnlyActive;
    bool AllLevels;
    int Listed;
    bool HasB1;
    bool HasZ3;
};

void PrintTo(const TScopeCase& c, std::ostream* os)
{
    *os << c.Name;
}

class VyberZnacekDlgScope : public VyberZnacekDlg, public testing::WithParamInterface<TScopeCase>
{
};

TEST_P(VyberZnacekDlgScope, LevelAndActiveSigns)
{
    const TScopeCase& c = GetParam();
    QStringList listed;
    Act = [&](TVyberZnacekDlg& d) {
        for (const TCisZnacekRec& s : d.Signs())
            listed << s.Oznaceni;
        return int(QDialog::Rejected);
    };
    TCisZnacekRec rec;
    EXPECT_EQ(Select(rec, c.OnlyActive, c.AllLevels), vzCancel);
    EXPECT_EQ(listed.size(), c.Listed);
    EXPECT_EQ(listed.contains(QStringLiteral("B1")), c.HasB1);
    EXPECT_EQ(listed.contains(QStringLiteral("Z3")), c.HasZ3);
}

// B1 and Z3 mark the two switches. OnlyActive drops B1, taking 7 to 6 and 8 to 7; AllLevels adds
// Z3, taking 7 to 8 and 6 to 7. Neither switch affects the other's sign.
INSTANTIATE_TEST_SUITE_P(Cases, VyberZnacekDlgScope,
                         testing::Values(TScopeCase{"level", false, false, 7, true, false},
                                         TScopeCase{"allLevels", false, true, 8, true, true},
                                         TScopeCase{"activeOfLevel", true, false, 6, false, false},
                                         TScopeCase{"activeOfAllLevels", true, true, 7, false, true}),
                         [](const testing::TestParamInfo<TScopeCase>& i) { return std::string(i.param.Name); });

TEST_F(VyberZnacekDlg, UnopenableCodeListShowsTheOpenErrorWithoutTheDialog)
{
    const IidaDatabasePtr db = World.Ida->GetSession(World.Session)->DatabaseOpen(Db);
    ASSERT_TRUE(db);
    // Deleting the table makes the code list impossible to open while the database itself stays
    // usable.
    ASSERT_TRUE(db->TableDelete(cCisZnacekTable));
    TCisZnacekRec rec;
    EXPECT_EQ(Select(rec), vzCancel);
    EXPECT_EQ(Shows, 0);
    // The size is asserted first because the checks below index the list of shown messages.
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Shown[0].contains(QStringLiteral("číselník značek"))) << Shown[0].toStdString();
    EXPECT_TRUE(Shown[0].contains(QStringLiteral("CiselnikZnacek"))) << Shown[0].toStdString();
}

TEST_F(VyberZnacekDlg, TileShowsTheDesignationBelowOnTheBackground)
{
    QImage image;
    QRect cell;
    Act = [&](TVyberZnacekDlg& d) {
        // A single sign leaves the cells to the right empty, so dark pixels there can only be
        // drawing that ran out of its cell.
        d.FilterEdi->setText(QStringLiteral("V1a"));
        d.Tree->viewport()->repaint();
        image = d.Tree->viewport()->grab().toImage();
        cell = d.Tree->GetDisplayRect(d.Tree->GetFirst(), 0);
        return int(QDialog::Rejected);
    };
    TCisZnacekRec rec;
    EXPECT_EQ(Select(rec), vzCancel);
    ASSERT_FALSE(image.isNull());
    ASSERT_EQ(cell.height(), 116);
    // Dark pixels of the label only in the strip below the tile, within the cell.
    int labelInk = 0, strayInk = 0;
    // Cell rectangles are in logical points and the image in device pixels, so coordinates are
    // multiplied by the ratio and one pixel is sampled per point.
    const int dpr = int(image.devicePixelRatio());
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = 0; x < image.width() / dpr; ++x) {
            const QColor p = image.pixelColor(x * dpr, y * dpr);
            if (p.lightness() > 100)
                continue;
            // The label strip starts 99 points below the cell's top. Dark pixels higher up within
            // the cell belong to the tile's drawing and count as neither kind.
            if (y >= cell.top() + 99 && x >= cell.left() && x <= cell.right())
                ++labelInk;
            else if (x > cell.right())
                ++strayInk;
        }
    EXPECT_GT(labelInk, 0);
    EXPECT_EQ(strayInk, 0);
}

struct TCountCase
{
    const char* Name;
    int Listed;
    int Total;
    const char* Expected;
};

void PrintTo(const TCountCase& c, std::ostream* os)
{
    *os << c.Name;
}

class SignCount : public testing::TestWithParam<TCountCase>
{
};

TEST_P(SignCount, GroupedByThree)
{
    const TCountCase& c = GetParam();
    EXPECT_EQ(SignCountText(c.Listed, c.Total), QString::fromUtf8(c.Expected));
}

// Grouping starts at four digits, so 7 stays as it is while 1234567 becomes 1 234 567; both
// numbers are grouped separately.
INSTANTIATE_TEST_SUITE_P(Cases, SignCount,
                         testing::Values(TCountCase{"none", 0, 0, "Počet značek: 0 / 0"},
                                         TCountCase{"seven", 3, 7, "Počet značek: 3 / 7"},
                                         TCountCase{"thousands", 1234, 1234, "Počet značek: 1 234 / 1 234"},
                                         TCountCase{"million", 12, 1234567, "Počet značek: 12 / 1 234 567"}),
                         [](const testing::TestParamInfo<TCountCase>& i) { return std::string(i.param.Name); });

// ---- the sign of a new sketch object

class SketchSign : public VyberZnacekDlg
{
protected:
    void SetUp() override
    {
        VyberZnacekDlg::SetUp();
        // The classes must be registered before Made asks the factory for an object further down.
        RegisterGrfObjectClasses();
        // A horizontal marking line of the sign level of level 22.
        AddSigns({Sign(3, 2, true, "V2b", "Podélná čára přerušovaná", "V1a", 202)});
        InstallSketchSign();
        Obj = Made(1);
        ASSERT_TRUE(Obj);
    }
    void TearDown() override
    {
        // The installed function is global, so it is taken away before the store beneath it is
        // torn down.
        KarbolinexSketchSign = nullptr;
        VyberZnacekDlg::TearDown();
    }
    static std::shared_ptr<IGrfObject> Made(uint8_t Kind)
    {
        return std::dynamic_pointer_cast<IGrfObject>(CreateMapObjectByKind(Kind));
    }
    std::shared_ptr<IGrfObject> Pick()
    {
        // 22 and 5 are the level and the specification that the new object must carry. The maker
        // notes the kinds asked for, so tests can see whether an object was made at all.
        return KarbolinexSketchSign(Obj, 22, 5, [this](uint8_t Kind) {
            MadeKinds << Kind;
            return Made(Kind);
        });
    }

    std::shared_ptr<IGrfObject> Obj;
    QList<uint8_t> MadeKinds;
};

TEST_F(SketchSign, ChosenSignMakesTheObjectAnew)
{
    QString label;
    Act = [&](TVyberZnacekDlg& d) {
        FocusTile(d, 0);
        label = d.PopisLbl->text();
        return Confirm(d);
    };
    const std::shared_ptr<IGrfObject> sign = Pick();
    ASSERT_TRUE(sign);
    EXPECT_EQ(label, QStringLiteral("Výběr: V2b: Podélná čára přerušovaná")) << "the signs of level 3";
    // The object passed in has kind 1, yet kind 2 is asked for: the kind comes from the chosen
    // sign.
    EXPECT_EQ(MadeKinds, QList<uint8_t>{2});
    EXPECT_NE(sign, Obj);
    EXPECT_EQ(sign->GetKind(), 2);
    // The identity takes the level passed to the call, 22, although the sign was listed under
    // level 3.
    EXPECT_EQ(sign->GetIdt().Level, 22);
    EXPECT_EQ(sign->GetIdt().Specif, 5);
    EXPECT_EQ(sign->GetAppData(QStringLiteral("Oznaceni")), QStringLiteral("V2b"));
    EXPECT_EQ(sign->GetAppData(QStringLiteral("Level")), QStringLiteral("22"));
    EXPECT_EQ(sign->GetAppData(QStringLiteral("VlozeneZnacky")), QStringLiteral("V1a"));
    EXPECT_TRUE(sign->GetStyle(0).isEmpty());
}

TEST_F(SketchSign, UserDrawingKeepsTheObject)
{
    Act = [](TVyberZnacekDlg& d) {
        d.UserDrawBtn->click();
        return d.result();
    };
    // The very same object must come back, marked by its application data, and the maker must not
    // be called.
    EXPECT_EQ(Pick(), Obj);
    EXPECT_EQ(Obj->GetAppData(QStringLiteral("UserDraw")), QStringLiteral("True"));
    EXPECT_TRUE(MadeKinds.isEmpty());
}

TEST_F(SketchSign, CancelledPickGivesNone)
{
    // Act is not set, so the hook rejects the dialog; Shows proves that it did open.
    EXPECT_FALSE(Pick());
    EXPECT_EQ(Shows, 1);
    EXPECT_TRUE(MadeKinds.isEmpty());
}

} // namespace

} // namespace vyberznacekdlgtest
