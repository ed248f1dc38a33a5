// The list of subjects found in the business register, offscreen: its
// modal run is answered by the test through the dialog seam.
#include "kernel/browsers/gui/FrmAres.h"

#include "kernel/controls/Resources.h"
#include "support/ShownMessages.h"

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace frmarestest {

namespace {

// Sets just the name and the number. The remaining fields keep their defaults, which the tests
// rely on for rows with no legal form and no insolvency.
tSubData subject(const char* Name, const char* Ico)
{
    tSubData s;
    s.ObchodniNazev = QString::fromUtf8(Name);
    s.ICO = QString::fromUtf8(Ico);
    return s;
}

// Czech order without regard to case puts "ch" after "h".
TAresSubjects subjects()
{
    // The one subject with its address, district and legal form filled in. It stands at index 3 of
    // the list returned below, but in row 2 once the dialog has sorted by name: alfa, Beta, Hora,
    // Chata, Žába.
    tSubData full = subject("Hora s.r.o.", "00000005");
    full.Ulice = QStringLiteral("Dlouhá");
    full.CisloDomovni = QStringLiteral("12");
    full.CisloOrient = QStringLiteral("5");
    full.Obec = QStringLiteral("Brno");
    full.CastObce = QStringLiteral("Líšeň");
    full.PSC = QStringLiteral("62800");
    full.Okres = QStringLiteral("Brno-město");
    full.PravniForma = 112;
    full.Insolvence = true;
    full.DatumVzniku = 36925;
    return {subject("Žába a.s.", "00000003"), subject("alfa v.o.s.", "00000002"), subject("Chata", "00000001"),
            full, subject("Beta", "00000004")};
}

class FrmAres : public ::testing::Test
{
protected:
    // The placement is kept in a settings file that outlives the process, so it is removed before
    // the test as well as after it. Otherwise widths or a sort column left by an interrupted run
    // would change the starting state.
    FrmAres() { clearPlacement(); }
    ~FrmAres() override
    {
        TAplikRes::ExecDialog = FSavedExec;
        clearPlacement();
    }

    // Runs the dialog over the subjects with Body in place of the user.
    bool run(const std::function<void(TfrmAres&)>& Body, tSubData& Chosen, const TAresSubjects& Subjects = subjects())
    {
        // Execute builds the dialog and runs it through this seam, where Body acts in place of the
        // modal loop. Body is held by reference, so the function is meant to be called during this
        // run and no later.
        TAplikRes::ExecDialog = [&Body](QDialog& d) {
            auto& form = dynamic_cast<TfrmAres&>(d);
            form.show();
            QApplication::processEvents();
            Body(form);
            // Body may have closed the dialog with a button, and that result must stand. A dialog
            // left open is rejected, which makes run return false.
            if (form.isVisible())
                form.reject();
            return form.result();
        };
        return TfrmAres::Execute(Subjects, Chosen);
    }

    // Walks the top-level nodes in their present order, so the returned list also shows how the
    // tree is sorted.
    static QStringList column(TfrmAres& Form, int Column)
    {
        QStringList r;
        for (PVirtualNode n = Form.tvAres->GetFirst(); n; n = Form.tvAres->GetNextSibling(n))
            r << Form.tvAres->Text(n, Column);
        return r;
    }
    // Index counts from 0 in the sorted order, not in the order of the subjects passed in. The
    // result is null when there are fewer rows.
    static PVirtualNode row(TfrmAres& Form, int Index)
    {
        PVirtualNode n = Form.tvAres->GetFirst();
        while (n && Index-- > 0)
            n = Form.tvAres->GetNextSibling(n);
        return n;
    }
    static void clickHeader(TfrmAres& Form, int Column, Qt::MouseButton Button = Qt::LeftButton)
    {
        QHeaderView* h = Form.tvAres->header();
        // The middle of the section in viewport coordinates: a column that starts at 0 and is 200
        // wide is clicked at x = 100, well away from the borders that serve for resizing.
        const QPoint at(h->sectionViewportPosition(Column) + h->sectionSize(Column) / 2, h->height() / 2);
        QTest::mouseClick(h->viewport(), Button, {}, at);
        QApplication::processEvents();
    }
    static QSettings placement()
    {
        // QSettings cannot be copied. The returned object is built directly in the caller's
        // variable, which the language guarantees from C++17 on.
        return QSettings(TFormStorage().FileName(), QSettings::IniFormat);
    }
    static void clearPlacement()
    {
        QSettings s = placement();
        // Removing a group name also removes the keys below it, so the geometry and the state of
        // the columns go together.
        s.remove(QStringLiteral("frmAres"));
    }

private:
    // Initialised before the constructor's body runs, so it holds the handler that was in place
    // before the test. The destructor puts it back.
    std::function<int(QDialog&)> FSavedExec = TAplikRes::ExecDialog;
};

TEST_F(FrmAres, ShowsTheColumnsOfTheRegister)
{
    tSubData chosen;
    run(
        [](TfrmAres& f) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Firmy vyhledané systémem ARES"));
            EXPECT_EQ(f.btnOK->text(), QStringLiteral("OK"));
            EXPECT_EQ(f.btnCancel->text(), QStringLiteral("Návrat"));
            EXPECT_EQ(f.btnClose->text(), QStringLiteral("Zavřít"));
            EXPECT_FALSE(f.btnClose->isVisible());
            QStringList columns;
            // Each column becomes one line of text with its caption, width and flags. A hidden
            // column that does not sort ends after the width, as in "Okres 50".
            for (int i = 0; i < f.tvAres->Header().Columns().Count(); ++i) {
                const TcrTreeViewColumn* c = f.tvAres->Column(i);
                columns << QStringLiteral("%1 %2%3%4").arg(c->Text()).arg(c->Width()).arg(
                    c->Visible() ? QStringLiteral(" shown") : QString(),
                    c->Sortable() ? QStringLiteral(" sortable") : QString());
            }
            EXPECT_EQ(columns, QStringList({QStringLiteral("Obchodní název 200 shown sortable"),
                                            QStringLiteral("IČ 80 shown sortable"), QStringLiteral("Adresa 300 shown"),
                                            QStringLiteral("Okres 50"), QStringLiteral("Právní forma 100"),
                                            QStringLiteral("Firma v Insolvenci 100")}));
            PVirtualNode hora = row(f, 2);
            QStringList cells;
            // Text is asked for the hidden columns 3 to 5 too, since their content must be right
            // when the user turns them on. The address in column 2 is put together from six fields
            // of the subject.
            for (int c = 0; c < 6; ++c)
                cells << f.tvAres->Text(hora, c);
            EXPECT_EQ(cells, QStringList({QStringLiteral("Hora s.r.o."), QStringLiteral("00000005"),
                                          QStringLiteral("Dlouhá12/5, Brno - Líšeň 62800"),
                                          QStringLiteral("Brno-město"),
                                          QStringLiteral("Společnost s ručením omezeným"), QStringLiteral("Ano")}));
            // Row 0 is "alfa v.o.s.", made without insolvency or legal form: the first reads as
            // "Ne", the second as an empty cell.
            EXPECT_EQ(f.tvAres->Text(row(f, 0), 5), QStringLiteral("Ne"));
            EXPECT_EQ(f.tvAres->Text(row(f, 0), 4), QString());
        },
        chosen);
}

TEST_F(FrmAres, SortsByNameAndByCompanyNumber)
{
    tSubData chosen;
    run(
        [](TfrmAres& f) {
            EXPECT_EQ(f.tvAres->Header().SortColumn(), 0);
            EXPECT_EQ(column(f, 0), QStringList({QStringLiteral("alfa v.o.s."), QStringLiteral("Beta"),
                                                 QStringLiteral("Hora s.r.o."), QStringLiteral("Chata"),
                                                 QStringLiteral("Žába a.s.")}));
            // One click moves the sort column, the main column and the focused column together.
            clickHeader(f, 1);
            EXPECT_EQ(f.tvAres->Header().SortColumn(), 1);
            EXPECT_EQ(f.tvAres->Header().MainColumn(), 1);
            EXPECT_EQ(f.tvAres->FocusedColumn(), 1);
            EXPECT_EQ(column(f, 1), QStringList({QStringLiteral("00000001"), QStringLiteral("00000002"),
                                                 QStringLiteral("00000003"), QStringLiteral("00000004"),
                                                 QStringLiteral("00000005")}));
            // The tree keeps itself sorted.
            PVirtualNode added = f.tvAres->AddChild(f.tvAres->RootNode());
            // The node is added before it has its data, so the direction is set again before the
            // rows are read. The number "00000000" sorts before "00000001" and must come first.
            added->Data = subject("Nová", "00000000");
            f.tvAres->Header().SetSortDirection(sdAscending);
            EXPECT_EQ(column(f, 1).first(), QStringLiteral("00000000"));
        },
        chosen);
}

TEST_F(FrmAres, HeaderClickOnAnotherColumnMakesItTheSortColumn)
{
    tSubData chosen;
    run(
        [](TfrmAres& f) {
            TVTHeader& h = f.tvAres->Header();
            // Descending order differs from the initial one, so a click that wrongly sorted again
            // or reset the direction would be noticed.
            h.SetSortDirection(sdDescending);
            const QStringList descending = column(f, 0);
            EXPECT_EQ(descending.first(), QStringLiteral("Žába a.s."));
            // The current sort column again, or another button: nothing changes.
            clickHeader(f, 0);
            EXPECT_EQ(h.SortColumn(), 0);
            EXPECT_EQ(h.SortDirection(), sdDescending);
            EXPECT_EQ(column(f, 0), descending);
            clickHeader(f, 1, Qt::RightButton);
            // The right click opens the header's menu. It is closed at once so that it does not
            // take the next click.
            f.HeaderMenu->hide();
            EXPECT_EQ(h.SortColumn(), 0);
            EXPECT_EQ(h.MainColumn(), 0);
            // A column that does not sort still takes the header's marks.
            clickHeader(f, 2);
            EXPECT_EQ(h.SortColumn(), 2);
            EXPECT_EQ(h.MainColumn(), 2);
            EXPECT_EQ(f.tvAres->FocusedColumn(), 2);
            // The rows keep their descending order by name, because column 2 is not sortable even
            // though it is now marked as the sort column.
            EXPECT_EQ(column(f, 0), descending);
        },
        chosen);
}

TEST_F(FrmAres, OkNeedsAFocusedRowAndReturnsItsSubject)
{
    {
        // A dialog created without Execute has no rows, so no row can have the focus and OK must
        // start disabled.
        TfrmAres idle;
        EXPECT_FALSE(idle.btnOK->isEnabled());
    }
    // Filled with a value that is not among the subjects, so that a cancelled run can be shown to
    // leave the caller's record untouched.
    tSubData chosen = subject("Nic", "0");
    const tSubData before = chosen;
    EXPECT_FALSE(run(
        [](TfrmAres& f) {
            // The view may focus its first row when it takes the focus.
            EXPECT_EQ(f.btnOK->isEnabled(), f.tvAres->FocusedNode() != nullptr);
            f.tvAres->SetFocusedNode(nullptr);
            EXPECT_FALSE(f.btnOK->isEnabled());
            f.tvAres->SetFocusedNode(row(f, 2));
            EXPECT_TRUE(f.btnOK->isEnabled());
            f.btnCancel->click();
        },
        chosen));
    EXPECT_TRUE(chosen == before);

    EXPECT_TRUE(run(
        [](TfrmAres& f) {
            // The focus goes from row 3 to none and then to row 2. The subject returned must be
            // that of the row focused when OK is clicked, not the first one touched.
            f.tvAres->SetFocusedNode(row(f, 3));
            f.tvAres->SetFocusedNode(nullptr);
            EXPECT_FALSE(f.btnOK->isEnabled());
            f.tvAres->SetFocusedNode(row(f, 2));
            ASSERT_TRUE(f.btnOK->isEnabled());
            f.btnOK->click();
        },
        chosen));
    // Row 2 of the sorted view is the subject at index 3 of the input, so the result comes from
    // the node and not from its position.
    EXPECT_TRUE(chosen == subjects()[3]) << chosen.ObchodniNazev.toStdString();
}

TEST_F(FrmAres, HeaderStateTravelsWithThePlacement)
{
    tSubData chosen;
    run(
        [](TfrmAres& f) {
            // Changes the sort column, a width, a visibility and a position, then cancels: the
            // header's state is stored even when the dialog is not accepted.
            clickHeader(f, 1);
            f.tvAres->Column(2)->SetWidth(222);
            f.tvAres->Column(4)->SetOptions(f.tvAres->Column(4)->Options() + coVisible);
            f.tvAres->Column(1)->SetPosition(0);
            f.btnCancel->click();
        },
        chosen);
    {
        // A separate scope, so that this reader of the file is gone before the next dialog opens.
        QSettings s = placement();
        EXPECT_TRUE(s.contains(QStringLiteral("frmAres/Geometry")));
        EXPECT_EQ(s.value(QStringLiteral("frmAres/tvAres/SortColumn")).toString(), QStringLiteral("1"));
        EXPECT_EQ(s.value(QStringLiteral("frmAres/tvAres/Columns/Col2/Width")).toString(), QStringLiteral("222"));
    }
    run(
        [](TfrmAres& f) {
            EXPECT_EQ(f.tvAres->Header().SortColumn(), 1);
            EXPECT_EQ(column(f, 1).first(), QStringLiteral("00000001"));
            EXPECT_EQ(f.tvAres->Column(2)->Width(), 222);
            EXPECT_TRUE(f.tvAres->Column(4)->Visible());
            EXPECT_EQ(f.tvAres->Column(1)->Position(), 0);
            // Back to what the dialog starts with: that is kept too.
            f.tvAres->Column(2)->SetWidth(300);
            // Width 300 and sort column 0 equal the initial values. They must be written all the
            // same, or the third run would find 222 and column 1 from the first. The dialog is
            // left open here, so run rejects it.
            f.tvAres->Header().SetSortColumn(0);
        },
        chosen);
    run(
        [](TfrmAres& f) {
            EXPECT_EQ(f.tvAres->Column(2)->Width(), 300);
            EXPECT_EQ(f.tvAres->Header().SortColumn(), 0);
            EXPECT_EQ(column(f, 0).first(), QStringLiteral("alfa v.o.s."));
        },
        chosen);
}

TEST_F(FrmAres, AnErrorIsShownAndGivesFalse)
{
    TShownMessages shown;
    // The return type has to be written out: a lambda that does nothing but throw would be deduced
    // as void and would not fit a handler returning int.
    TAplikRes::ExecDialog = [](QDialog&) -> int { throw Exception(QStringLiteral("Spojení selhalo")); };
    tSubData chosen;
    // The exception must not leave Execute. It is turned into a message naming the module, and the
    // call gives false as if the dialog had been cancelled.
    EXPECT_FALSE(TfrmAres::Execute(subjects(), chosen));
    EXPECT_EQ(shown.Texts,
              QStringList({QStringLiteral("<B>Neočekávaná chyba v modulu TfrmAres!</B><BR>Zpráva : Spojení selhalo")}));
}

} // namespace

} // namespace frmarestest
