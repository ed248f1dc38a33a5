// The style and label theme managers on the styles file "Styles" and the
// private styles file "PrivateStyles" of a real store, opened by their
// class names as the graphic-file layer's commands open them: the proposed
// number past the application's themes, the refused numbers and names
// (theme 0 among them), renaming, the rewrite in tree order, the styles of
// removed themes offered for deletion, the label manager's differences, the
// report, and the lock released on every way out.
#include "LevelsWorld.h"

#include "kernel/attributes/ObjThemesDlg.h"
#include "kernel/base/AnsiText.h"
#include "kernel/definitions/ObjStyles.h"
#include "kernel/definitions/ObjThemes.h"
#include "kernel/forms/HtmlReport.h"
#include "support/StoreFile.h"

#include <gtest/gtest.h>

#include <ostream>

namespace objthemesdlgtest {

using namespace levelsworld;
using T = TObjThemesDlg;

// The application's own themes.
class TThemesApp : public TSectionsApp
{
public:
    // Both lists start empty, so a test that fills neither runs with an application that has no
    // themes of its own.
    QList<TGrfThemeRec> Styles;
    QList<TGrfThemeRec> Labels;
    int GetStyleThemeCount() override { return int(Styles.size()); }
    // QList::value gives a default-made record for an index out of range, where operator[] would
    // assert or read past the end.
    TGrfThemeRec GetStyleThemeRec(int Index) override { return Styles.value(Index); }
    int GetStyleThemeIndex(int32_t Theme) override { return IndexOf(Styles, Theme); }
    int GetLabelThemeCount() override { return int(Labels.size()); }
    TGrfThemeRec GetLabelThemeRec(int Index) override { return Labels.value(Index); }
    int GetLabelThemeIndex(int32_t Theme) override { return IndexOf(Labels, Theme); }
    QString GetLabelThemeName(int32_t Theme) override
    {
        // A theme missing from Labels gives a null string; the check comes first because
        // operator[] takes no -1.
        return IndexOf(Labels, Theme) >= 0 ? Labels[IndexOf(Labels, Theme)].Name : QString();
    }
    // Searches by theme number and returns the position of the first match, or -1. With Styles =
    // {{6, "Aplikace"}} theme 6 gives 0, theme 0 gives -1.
    static int IndexOf(const QList<TGrfThemeRec>& List, int32_t Theme)
    {
        for (int i = 0; i < List.size(); ++i)
            if (List[i].Number == Theme)
                return i;
        return -1;
    }
};

// Runs the managers without a user. Run starts the class creator; when that executes its dialog,
// the hook set in SetUp shows it and hands it to OnThemes, whose result goes back as the dialog's
// result. The stored tables, the application's themes and OnThemes have to be set before Run.
class ThemesWorld : public LevelsWorld
{
public:
    void SetUp() override
    {
        LevelsWorld::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so it is tested here
        // before the unfinished world is used.
        if (HasFatalFailure())
            return;
        Themes = std::make_shared<TThemesApp>();
        Grf->SetApp(Themes);
        TObjThemesDlg::Register();
        FOldReport = THtmlReport::ShowWindow;
        // The page is read while the callback runs, so the tests don't depend on the file
        // afterwards. A file that can't be opened leaves ReportPage as it was.
        THtmlReport::ShowWindow = [this](const QString& Title, const QString& File, const QStringList&) {
            ReportTitle = Title;
            QFile f(File);
            if (f.open(QIODevice::ReadOnly))
                ReportPage = AnsiDecode(f.readAll());
        };
        // Returns -1 for a dialog of another type, which makes the ExecDialog hook below pass it
        // on. A result of OnThemes must therefore not be negative.
        ThemesDialog = [this](QDialog& D) -> int {
            auto* dialog = dynamic_cast<TObjThemesDlg*>(&D);
            if (!dialog)
                return -1;
            ++Opened;
            Caption = dialog->windowTitle();
            dialog->show();
            // Without a handler the dialog ends with 0, the value of QDialog::Rejected.
            return OnThemes ? OnThemes(*dialog) : 0;
        };
        // Copied before ExecDialog is replaced; the new hook would otherwise call itself for a
        // dialog it doesn't handle.
        const auto levelsExec = TAplikRes::ExecDialog;
        TAplikRes::ExecDialog = [this, levelsExec](QDialog& D) {
            const int r = ThemesDialog(D);
            return r >= 0 ? r : levelsExec(D);
        };
    }
    void TearDown() override
    {
        // The replaced callback captures this, so it must not outlive the fixture object.
        THtmlReport::ShowWindow = FOldReport;
        RegisterClassCreator(u("TObjStyleThemesDlg"), nullptr);
        RegisterClassCreator(u("TObjLabelThemesDlg"), nullptr);
        LevelsWorld::TearDown();
    }

    IGrfFilePtr Styles(const QString& Table = u("Styles")) { return OpenFile(Table); }
    // A failed ASSERT_TRUE ends this helper but not the calling test. Kind 140 holds the style
    // themes and 141 the label themes.
    void PutThemes(uint8_t Kind, const QList<TGrfThemeRec>& List)
    {
        const IMapObjectPtr obj = CreateMapObjectByKind(Kind);
        auto themes = std::dynamic_pointer_cast<IObjStyleThemes>(obj);
        ASSERT_TRUE(themes);
        for (const TGrfThemeRec& r : List)
            ASSERT_TRUE(themes->AddTheme(r.Number, r.Name));
        IGrfFilePtr f = Styles();
        ASSERT_TRUE(f);
        ASSERT_TRUE(f->ObjectWrite(obj, false));
        f->Close();
    }
    // A style table of Theme with Count styles in Table under Number.
    void PutStyleTable(const QString& Table, int32_t Theme, int32_t Number, int Count)
    {
        auto styles = NewMapObject<TObjStyles>();
        // Theme goes third and Number fourth into the identity; StyleTableExists has to build it
        // the same way to find the table.
        styles->SetIdt(TGrfIdt::Make(132, 0, Theme, Number));
        for (int i = 0; i < Count; ++i)
            styles->StyleWrite(u("Styl ") + QString::number(i), QString(), Point(1, 0, 100 + i));
        IGrfFilePtr f = Styles(Table);
        ASSERT_TRUE(f);
        ASSERT_TRUE(f->ObjectWrite(styles, false));
        f->Close();
    }
    // Reads from the store, not from the dialog. Entries look like "1 Jaro"; a file that doesn't
    // open or a missing table gives an empty list.
    QStringList StoredThemes(uint8_t Kind)
    {
        QStringList out;
        IGrfFilePtr f = Styles();
        const auto themes = f ? std::dynamic_pointer_cast<IObjStyleThemes>(f->ObjectRead(TGrfIdt::Make(Kind, 0, 0, 0)))
                              : nullptr;
        for (int i = 0; themes && i < themes->ThemeCount(); ++i)
            out << QString::number(themes->GetThemeRec(i).Number) + u' ' + themes->GetThemeRec(i).Name;
        return out;
    }
    // The result is false also when the file itself can't be opened.
    bool StyleTableExists(const QString& Table, int32_t Theme, int32_t Number)
    {
        IGrfFilePtr f = Styles(Table);
        return f && f->ObjectRead(TGrfIdt::Make(132, 0, Theme, Number));
    }
    // Rows in tree order as "number name", with " (x)" added for a disabled node, so theme 0 shows
    // as "0 bez tématu (x)".
    static QStringList Lines(TObjThemesDlg& D)
    {
        QStringList out;
        for (PVirtualNode n = D.Tree->GetFirstNoInit(); n; n = D.Tree->GetNextNoInit(n))
            out << QString::number(D.Data(n)->Number) + u' ' + D.Data(n)->Name + (n->Disabled ? u(" (x)") : QString());
        return out;
    }
    // Returns null when no row has that number; the tests ask only for themes they have stored.
    static PVirtualNode NodeOf(TObjThemesDlg& D, int32_t Number)
    {
        for (PVirtualNode n = D.Tree->GetFirstNoInit(); n; n = D.Tree->GetNextNoInit(n))
            if (D.Data(n)->Number == Number)
                return n;
        return nullptr;
    }
    // In these tests true follows a confirmed and stored change; cancelling, a refusal or an error
    // gives false.
    bool Run(const char* ClassName)
    {
        QVariantMap params;
        return RunClassCreator(u(ClassName), params, u("test"));
    }

    std::shared_ptr<TThemesApp> Themes;
    std::function<int(TObjThemesDlg&)> OnThemes;
    std::function<int(QDialog&)> ThemesDialog;
    QString ReportTitle;
    QString ReportPage;

private:
    decltype(THtmlReport::ShowWindow) FOldReport;
};

// ---- adding, as one table ---------------------------------------------------------------------

struct TAddCase
{
    // Ends up in the test's name through the generator passed to the suite, so it must be unique
    // and use only letters, digits and underscores.
    const char* Name;
    QString Number;
    QString ThemeName;
    QString Warning; // empty: added
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the struct's
// bytes.
void PrintTo(const TAddCase& C, std::ostream* Os) { *Os << C.Name; }

const TAddCase AddCases[] = {
    {"Added", u("7"), u("Zima"), QString()},
    {"NumberTaken", u("2"), u("Zima"), u("Téma s číslem 2 již existuje!")},
    {"NameTakenWithoutRegardToCase", u("8"), u("LÉTO"), u("Téma s názvem LÉTO již existuje!")},
    {"RegisteredByTheApplication", u("6"), u("Zima"), u("Téma s číslem 6 je zaregistováno pro aplikaci!")},
};

// ThemesWorld already descends from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class ThemeAdding : public ThemesWorld, public testing::WithParamInterface<TAddCase>
{
};

TEST_P(ThemeAdding, ProposesPastTheApplicationsThemesAndRefusesDuplicates)
{
    PutThemes(140, {{1, u("Jaro")}, {2, u("Léto")}, {5, u("Podzim")}});
    Themes->Styles = {{6, u("Aplikace")}};
    QStringList lines;
    OnThemes = [&](TObjThemesDlg& D) {
        // The stored numbers end at 5 and the application holds 6, so the first number past both
        // is 7.
        EXPECT_EQ(D.ProposedNumber(), 7);
        AnswerInput({GetParam().Number, GetParam().ThemeName});
        D.InsertBtnClick();
        lines = Lines(D);
        // Ending with 0 cancels, so Run returns false even when the theme was added; the rows are
        // therefore copied out while the dialog exists.
        return 0;
    };
    EXPECT_FALSE(Run("TObjStyleThemesDlg"));
    EXPECT_EQ(InputTitles, QStringList{u("Přidej téma")});
    if (GetParam().Warning.isEmpty()) {
        EXPECT_TRUE(Messages.isEmpty()) << Messages.join(QStringLiteral("|")).toStdString();
        EXPECT_TRUE(lines.contains(u("7 Zima"))) << lines.join(QStringLiteral("|")).toStdString();
    } else {
        EXPECT_EQ(Messages, QStringList{GetParam().Warning});
        // The four rows are theme 0 and the stored 1, 2 and 5: nothing was added, and the
        // application's 6 has no row.
        EXPECT_EQ(lines.size(), 4);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ThemeAdding, testing::ValuesIn(AddCases),
                         [](const testing::TestParamInfo<TAddCase>& I) { return std::string(I.param.Name); });

TEST_F(ThemesWorld, ThemeZeroCannotBeAdded)
{
    PutThemes(140, {{1, u("Jaro")}});
    OnThemes = [&](TObjThemesDlg& D) {
        TInputEditDlg::OnShownForTest = [](TInputEditDlg& d) {
            // The control of row 0 may be a QLineEdit or only contain one, so both are tried.
            if (auto* e = d.RowControl(0)->findChild<QLineEdit*>(); e || qobject_cast<QLineEdit*>(d.RowControl(0)))
                (e ? e : qobject_cast<QLineEdit*>(d.RowControl(0)))->setText(u("0"));
            if (auto* e = qobject_cast<QLineEdit*>(d.RowControl(1)))
                e->setText(u("Nic"));
            QTest::mouseClick(d.OkBtn(), Qt::LeftButton);
            // A refused entry leaves the input dialog open; cancelling it lets InsertBtnClick
            // return.
            if (d.isVisible())
                QTest::mouseClick(d.CancelBtn(), Qt::LeftButton);
        };
        D.InsertBtnClick();
        EXPECT_EQ(Lines(D), (QStringList{u("0 bez tématu (x)"), u("1 Jaro")}));
        return 0;
    };
    Run("TObjStyleThemesDlg");
    // The expectation on the rows sits inside OnThemes and would be skipped unnoticed if the
    // dialog had not opened.
    EXPECT_EQ(Opened, 1);
}

TEST_F(ThemesWorld, RenamingToItsOwnNameIsRefused)
{
    PutThemes(140, {{1, u("Jaro")}, {2, u("Léto")}});
    OnThemes = [&](TObjThemesDlg& D) {
        D.Tree->SetSelected(NodeOf(D, 1), true);
        // Refused because the comparison ignores case and includes the theme being renamed. Node 1
        // stays selected, so the second edit with "Zima" works on the same theme.
        AnswerInput({u("jaro")});
        D.EditBtnClick();
        EXPECT_EQ(Lines(D), (QStringList{u("0 bez tématu (x)"), u("1 Jaro"), u("2 Léto")}));
        AnswerInput({u("Zima")});
        D.EditBtnClick();
        EXPECT_EQ(Lines(D), (QStringList{u("0 bez tématu (x)"), u("1 Zima"), u("2 Léto")}));
        return 0;
    };
    Run("TObjStyleThemesDlg");
    EXPECT_EQ(InputTitles, (QStringList{u("Změnit název téma č. 1"), u("Změnit název téma č. 1")}));
    EXPECT_EQ(Messages, QStringList{u("Téma s tímto názvem již existuje!")});
}

TEST_F(ThemesWorld, RemovalAsksForOneAndForSeveral)
{
    PutThemes(140, {{1, u("Jaro")}, {2, u("Léto")}, {3, u("Zima")}});
    OnThemes = [&](TObjThemesDlg& D) {
        D.Tree->SetSelected(NodeOf(D, 1), true);
        // The first question is answered no, so theme 1 stays, still selected. Selecting 2 as well
        // makes the second question one about two themes.
        Answers = {false, true};
        D.DeleteBtnClick();
        D.Tree->SetSelected(NodeOf(D, 2), true);
        D.DeleteBtnClick();
        EXPECT_EQ(Lines(D), (QStringList{u("0 bez tématu (x)"), u("3 Zima")}));
        // Theme 0 is counted too: 0 and 3 are left.
        EXPECT_EQ(D.StatusText(), u(" Počet témat: 2"));
        return 0;
    };
    Run("TObjStyleThemesDlg");
    EXPECT_EQ(Messages, (QStringList{u("Odebrat téma č. 1 - Jaro?"), u("Odebrat vybraná témata (2)?")}));
}

TEST_F(ThemesWorld, ConfirmingRewritesTheTableAndDeletesTheStylesOfRemovedThemes)
{
    PutThemes(140, {{1, u("Jaro")}, {3, u("Zima")}});
    PutStyleTable(u("Styles"), 3, 0, 4);
    PutStyleTable(u("PrivateStyles"), 3, 5, 2);
    // This table and the next must survive: theme 1 is kept, and theme 0 is not among the removed
    // ones.
    PutStyleTable(u("Styles"), 1, 0, 1);
    PutStyleTable(u("Styles"), 0, 0, 9);
    OnThemes = [&](TObjThemesDlg& D) {
        D.Tree->SetSelected(NodeOf(D, 3), true);
        // The first answer confirms removing the theme, the second deleting its styles at OK.
        Answers = {true, true};
        D.DeleteBtnClick();
        AnswerInput({u("2"), u("Léto")});
        D.InsertBtnClick();
        D.OkBtnClick();
        return 1;
    };
    EXPECT_TRUE(Run("TObjStyleThemesDlg"));
    EXPECT_EQ(StoredThemes(140), (QStringList{u("0 bez tématu"), u("1 Jaro"), u("2 Léto")}));
    ASSERT_EQ(Messages.size(), 2);
    // The counts are the 4 styles of theme 3 in "Styles" and its 2 in "PrivateStyles"; the tables
    // of themes 1 and 0 add nothing.
    EXPECT_EQ(Messages[1], u("Ve vymazaných tématech jsouu nalezeny standardní (4) nebo soukromé (2) styly<br>Vymazat je?"));
    EXPECT_FALSE(StyleTableExists(u("Styles"), 3, 0));
    EXPECT_FALSE(StyleTableExists(u("PrivateStyles"), 3, 5));
    EXPECT_TRUE(StyleTableExists(u("Styles"), 1, 0));
    EXPECT_TRUE(StyleTableExists(u("Styles"), 0, 0));
    // A single begin and end: the rewritten table and the deletions in both files make up one
    // step.
    EXPECT_EQ(Steps->Log, (QStringList{u("begin změna tématů stylů (") + Db + u(")"), u("end")}));
}

TEST_F(ThemesWorld, OnlyPrivateStylesOfRemovedThemesAskNothing)
{
    PutThemes(140, {{1, u("Jaro")}, {3, u("Zima")}});
    PutStyleTable(u("PrivateStyles"), 3, 5, 2);
    OnThemes = [&](TObjThemesDlg& D) {
        D.Tree->SetSelected(NodeOf(D, 3), true);
        // One answer suffices, for the removal; a question about the styles would show up in
        // Messages.
        Answers = {true};
        D.DeleteBtnClick();
        D.OkBtnClick();
        return 1;
    };
    EXPECT_TRUE(Run("TObjStyleThemesDlg"));
    EXPECT_EQ(Messages, QStringList{u("Odebrat téma č. 3 - Zima?")});
    EXPECT_TRUE(StyleTableExists(u("PrivateStyles"), 3, 5));
}

// ---- the label manager's differences, as one table -----------------------------------------------

struct TLabelCase
{
    const char* Name;
    // Gets the fixture as W because the lambdas in the table stand outside the class and have no
    // this.
    std::function<void(ThemesWorld& W, TObjThemesDlg& D)> Check;
};

void PrintTo(const TLabelCase& C, std::ostream* Os) { *Os << C.Name; }

const TLabelCase LabelCases[] = {
    {"CaptionAndColumnWidth",
     [](ThemesWorld& W, TObjThemesDlg& D) {
         EXPECT_EQ(W.Caption, u("Správce témat popisek"));
         EXPECT_EQ(D.Tree->Header().Columns()[1]->Width(), 348);
         EXPECT_EQ(D.Kind(), T::tkLabel);
     }},
    {"ApplicationThemesGreyedWithTheApplicationsName",
     [](ThemesWorld&, TObjThemesDlg& D) {
         EXPECT_EQ(ThemesWorld::Lines(D), (QStringList{u("0 bez tématu (x)"), u("1 Popisky"), u("4 Aplikační popisky (x)")}));
     }},
    {"ProposalPastTheApplicationsLabelThemes",
     // Past the highest enabled theme (1), and past the application's 2.
     [](ThemesWorld&, TObjThemesDlg& D) { EXPECT_EQ(D.ProposedNumber(), 3); }},
};

class LabelThemes : public ThemesWorld, public testing::WithParamInterface<TLabelCase>
{
};

TEST_P(LabelThemes, DifferFromTheStyleManager)
{
    PutThemes(141, {{1, u("Popisky")}, {4, u("stará")}});
    PutStyleTable(u("Styles"), 4, 0, 3);
    // Label 4 is stored under another name and shows the application's; label 2 is not stored and
    // only raises the proposal. Style theme 1 shares its number with a stored label theme and must
    // not disable it.
    Themes->Labels = {{4, u("Aplikační popisky")}, {2, u("jiná")}};
    Themes->Styles = {{1, u("Styl")}};
    OnThemes = [this](TObjThemesDlg& D) {
        // Checked before the removal, while the tree is still as it was opened.
        GetParam().Check(*this, D);
        D.Tree->SetSelected(NodeOf(D, 1), true);
        Answers = {true};
        D.DeleteBtnClick();
        D.OkBtnClick();
        return 1;
    };
    EXPECT_TRUE(Run("TObjLabelThemesDlg"));
    // OK writes the name shown in the tree, so the application's name replaces the stored "stará".
    EXPECT_EQ(StoredThemes(141), (QStringList{u("0 bez tématu"), u("4 Aplikační popisky")}));
    // No styles are counted for label themes.
    EXPECT_EQ(Messages, QStringList{u("Odebrat téma č. 1 - Popisky?")});
    EXPECT_TRUE(StyleTableExists(u("Styles"), 4, 0));
    EXPECT_EQ(Steps->Log, (QStringList{u("begin změna tématů popisek (") + Db + u(")"), u("end")}));
}

INSTANTIATE_TEST_SUITE_P(Cases, LabelThemes, testing::ValuesIn(LabelCases),
                         [](const testing::TestParamInfo<TLabelCase>& I) { return std::string(I.param.Name); });

// ---- opening, the report and the lock ------------------------------------------------------------

TEST_F(ThemesWorld, AMissingTableIsOfferedAndNoOpensNothing)
{
    Answers = {false};
    EXPECT_FALSE(Run("TObjStyleThemesDlg"));
    EXPECT_EQ(Messages, QStringList{u("Soubor neobsahuje tabulku témat.<br>Založit novou?")});
    EXPECT_EQ(Opened, 0);
    Answers = {true};
    OnThemes = [](TObjThemesDlg& D) {
        EXPECT_EQ(Lines(D), QStringList{u("0 bez tématu (x)")});
        EXPECT_EQ(D.StatusText(), u(" Počet témat: 1"));
        return 0;
    };
    EXPECT_FALSE(Run("TObjStyleThemesDlg"));
    EXPECT_EQ(Opened, 1);
    // The new table is in the store although the handler returned 0: it is saved when the offer is
    // accepted, not at OK.
    EXPECT_EQ(StoredThemes(140), QStringList{u("0 bez tématu")});
}

TEST_F(ThemesWorld, TheReportListsTheThemes)
{
    PutThemes(140, {{1, u("Jaro")}, {2, u("Léto")}});
    OnThemes = [](TObjThemesDlg& D) {
        D.ReportBtnClick();
        return 0;
    };
    Run("TObjStyleThemesDlg");
    EXPECT_EQ(ReportTitle, u("Témata"));
    EXPECT_TRUE(ReportPage.contains(u("<h1>Témata</h1>"))) << ReportPage.toStdString();
    EXPECT_TRUE(ReportPage.contains(u("Léto"))) << ReportPage.toStdString();
}

TEST_F(ThemesWorld, ALockHeldByAnotherUserOpensNothing)
{
    PutThemes(140, {{1, u("Jaro")}});
    // The other user locks the identity of the theme table itself, the one with kind 140 and
    // zeros.
    ASSERT_TRUE(Other->Acquire(Db, u("Styles"), TGrfIdt::Make(140, 0, 0, 0), u("editace"), false));
    EXPECT_FALSE(Run("TObjStyleThemesDlg"));
    EXPECT_EQ(Opened, 0);
    EXPECT_EQ(Messages, QStringList{Mine->LastMsg()});
}

TEST_F(ThemesWorld, TheLockIsReleasedAlsoWhenTheReplaceFails)
{
    PutThemes(140, {{1, u("Jaro")}});
    const QStringList before = StoredThemes(140);
    // Both triggers are needed so that replacing the row fails whether it is done by an update or
    // by a delete and insert. They come after PutThemes, whose own write has to succeed.
    karbo::test::StoreFileExec(Dir.path(), u("CREATE TRIGGER refuse_update BEFORE UPDATE ON \"Styles\" BEGIN "
                                             "SELECT RAISE(ABORT, 'refused'); END;"
                                             "CREATE TRIGGER refuse_delete BEFORE DELETE ON \"Styles\" BEGIN "
                                             "SELECT RAISE(ABORT, 'refused'); END"));
    OnThemes = [&](TObjThemesDlg& D) {
        AnswerInput({u("2"), u("Léto")});
        D.InsertBtnClick();
        D.OkBtnClick();
        return 1;
    };
    // False although the handler returned 1: the result follows the failed write, not the button.
    EXPECT_FALSE(Run("TObjStyleThemesDlg"));
    EXPECT_EQ(StoredThemes(140), before);
    EXPECT_FALSE(Messages.isEmpty());
    // Asked on behalf of the other user, for whom a lock left behind by the dialog would count as
    // foreign.
    EXPECT_TRUE(Other->Unlocked(Db, u("Styles"), TGrfIdt::Make(140, 0, 0, 0), false));
    // Also after an error inside the dialog.
    OnThemes = [](TObjThemesDlg&) -> int { throw EMsg(u("chyba uvnitř")); };
    // The exception thrown in OnThemes ends inside Run and becomes false, with the lock released
    // on the way.
    EXPECT_FALSE(Run("TObjStyleThemesDlg"));
    EXPECT_TRUE(Other->Unlocked(Db, u("Styles"), TGrfIdt::Make(140, 0, 0, 0), false));
}

} // namespace objthemesdlgtest
