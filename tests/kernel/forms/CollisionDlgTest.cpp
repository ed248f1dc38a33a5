/*
 * Drives the collision dialog without a user by replacing the shared hook TAplikRes::ExecDialog
 * with a function that shows the window, acts on it and hands back its result. The fixture saves
 * the hook before each test and puts it back afterwards. Tests that go through Run pass a script,
 * which either checks captions and geometry or clicks a button, and the answer comes back as the
 * return value of Execute. Layout and answers are table-driven, one row per case. The last test
 * installs its own hook, because there the dialog is opened by CollisionQuestion inside a progress
 * run.
 */
#include "kernel/forms/CollisionDlg.h"

#include "kernel/controls/CrEdits.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/ProgressDlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QPushButton>
#include <functional>
#include <ostream>

namespace collisiondlgtest {

namespace {

// The captions contain Czech letters, so literals are decoded as UTF-8 rather than Latin-1.
QString u(const char* Text)
{
    return QString::fromUtf8(Text);
}

// csNone is left out because it is the result of closing the window without an answer, not
// something to offer.
const TCollisionSolutions AllSeven{csAbort, csOverwrite, csSkip, csInsert, csOverwriteAll, csSkipAll, csInsertAll};

class CollisionDlgTest : public ::testing::Test
{
protected:
    void SetUp() override { FSavedExec = TAplikRes::ExecDialog; }
    // Restoring is required, not just tidy: the installed functions capture locals of the test by
    // reference and must not be called once it has ended.
    void TearDown() override { TAplikRes::ExecDialog = FSavedExec; }

    // Runs Execute; Script acts on the dialog while it is on screen and may
    // answer it; otherwise the window is closed without an answer.
    TCollisionSolution Run(const QString& TableName, TCollisionSolutions Offered, const QStringList& Names,
                           const std::function<void(TCollisionDlg&)>& Script)
    {
        ++Runs;
        TAplikRes::ExecDialog = [&](QDialog& d) {
            // The cast is to a reference, so a dialog of another type throws std::bad_cast instead
            // of being scripted by mistake.
            auto& dialog = dynamic_cast<TCollisionDlg&>(d);
            // isVisible() is true only for children of a shown window, so the dialog is shown and
            // its pending events are handled before the script looks at it.
            dialog.show();
            QCoreApplication::processEvents();
            Script(dialog);
            // A click on an answer button has already hidden the dialog and set its result.
            // Closing only a dialog that is still up keeps that answer.
            if (dialog.isVisible())
                dialog.close();
            return dialog.result();
        };
        // An empty list takes the call without the names argument, so the default captions are
        // tested through the shorter form.
        if (Names.isEmpty())
            return TCollisionDlg::Execute(u("Kolize"), TableName, u("Záznam 12 již existuje."), Offered);
        return TCollisionDlg::Execute(u("Kolize"), TableName, u("Záznam 12 již existuje."), Offered, Names);
    }

    int Runs = 0;

private:
    std::function<int(QDialog&)> FSavedExec;
};

// ---- layout of the offered answers ------------------------------------------

struct TLayoutCase
{
    const char* Name;
    TCollisionSolutions Offered;
    // Lefts of the overwrite, skip and insert columns; -1 for a hidden one.
    int Overwrite, Skip, Insert;
    // True when an "all" answer is offered. The second row then adds 25 pixels to both the panel
    // and the window.
    bool SecondRow;
    bool AbortEnabled;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const TLayoutCase& Case, std::ostream* os)
{
    *os << Case.Name;
}

class CollisionLayoutTest : public CollisionDlgTest, public ::testing::WithParamInterface<TLayoutCase>
{
};

// Checks one answer's column, where the single button stands above its "all" partner at the same
// left edge. A negative Left means that both must be hidden.
void expectColumn(QPushButton* Single, QPushButton* All, int Left, bool SecondRow)
{
    if (Left < 0) {
        EXPECT_FALSE(Single->isVisible()) << Single->objectName().toStdString();
        EXPECT_FALSE(All->isVisible()) << All->objectName().toStdString();
        return;
    }
    // The single button is expected even when only its "all" form is offered, as in skip_all_only.
    EXPECT_TRUE(Single->isVisible()) << Single->objectName().toStdString();
    EXPECT_EQ(Single->x(), Left) << Single->objectName().toStdString();
    EXPECT_EQ(All->isVisible(), SecondRow) << All->objectName().toStdString();
    if (SecondRow) {
        EXPECT_EQ(All->x(), Left) << All->objectName().toStdString();
    }
}

TEST_P(CollisionLayoutTest, ColumnsFromTheRight)
{
    const TLayoutCase& c = GetParam();
    Run(QStringLiteral("nehody.dbf"), c.Offered, {}, [&](TCollisionDlg& d) {
        EXPECT_EQ(d.windowTitle(), u("Kolize"));
        expectColumn(d.OverwriteBtn, d.OverwriteAllBtn, c.Overwrite, c.SecondRow);
        expectColumn(d.SkipBtn, d.SkipAllBtn, c.Skip, c.SecondRow);
        expectColumn(d.InsertBtn, d.InsertAllBtn, c.Insert, c.SecondRow);
        EXPECT_EQ(d.AbortBtn->isEnabled(), c.AbortEnabled);
        // The panel's top is the same in both layouts: 148 - 90 = 58 and 123 - 65 = 58. Only the
        // part below it shrinks.
        EXPECT_EQ(d.Panel2->height(), c.SecondRow ? 90 : 65);
        EXPECT_EQ(d.height(), c.SecondRow ? 148 : 123);
        EXPECT_EQ(d.width(), 543);
        // The abort button stays at the bottom of the panel.
        EXPECT_EQ(d.Panel2->height() - d.AbortBtn->y(), 30);
        EXPECT_EQ(d.Panel2->y() + d.Panel2->height(), d.height());
    });
}

// Columns are 120 apart and packed to the right, ending at 423. With all seven the lefts are 183,
// 303 and 423. Without skip, overwrite moves from 183 to 303 and leaves no gap. The case names
// become part of the test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Offered, CollisionLayoutTest,
    ::testing::Values(TLayoutCase{"skip_and_abort", {csSkip, csAbort}, -1, 423, -1, false, true},
                      TLayoutCase{"all_seven", AllSeven, 183, 303, 423, true, true},
                      TLayoutCase{"overwrite_and_insert", {csOverwrite, csInsert}, 303, -1, 423, false, false},
                      TLayoutCase{"skip_all_only", {csSkipAll}, -1, 423, -1, true, false}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(CollisionDlgTest, NamesFromTheFirstThreeWithVseInTheSecondRow)
{
    // The fourth name, "Navíc", has no button and must be ignored.
    Run(QString(), AllSeven, {u("Nahradit"), u("Vynechat"), u("Přečíslovat"), u("Navíc")}, [](TCollisionDlg& d) {
        EXPECT_EQ(d.OverwriteBtn->text(), u("Nahradit"));
        EXPECT_EQ(d.SkipBtn->text(), u("Vynechat"));
        EXPECT_EQ(d.InsertBtn->text(), u("Přečíslovat"));
        EXPECT_EQ(d.OverwriteAllBtn->text(), u("Nahradit vše"));
        EXPECT_EQ(d.SkipAllBtn->text(), u("Vynechat vše"));
        EXPECT_EQ(d.InsertAllBtn->text(), u("Přečíslovat vše"));
    });
    // A short list replaces only the captions it reaches; the rest keep their defaults. The
    // default for inserting all is "Přidat vše", which is not built from the single default
    // "Přečíslovat" checked below.
    Run(QString(), AllSeven, {u("Nahradit")}, [](TCollisionDlg& d) {
        EXPECT_EQ(d.OverwriteBtn->text(), u("Nahradit"));
        EXPECT_EQ(d.SkipBtn->text(), u("Přeskočit"));
        EXPECT_EQ(d.InsertAllBtn->text(), u("Přidat vše"));
    });
    Run(QString(), AllSeven, {}, [](TCollisionDlg& d) { EXPECT_EQ(d.InsertBtn->text(), u("Přečíslovat")); });
}

TEST_F(CollisionDlgTest, FileLineShownOrHidden)
{
    Run(QStringLiteral("nehody.dbf"), AllSeven, {}, [](TCollisionDlg& d) {
        EXPECT_TRUE(d.memTableName->isVisible());
        EXPECT_EQ(d.memTableName->toPlainText(), u("Soubor: nehody.dbf"));
        EXPECT_EQ(d.memInfo->toPlainText(), u("Záznam 12 již existuje."));
        EXPECT_TRUE(d.memInfo->ReadOnly());
        EXPECT_EQ(d.memInfo->palette().color(QPalette::Base), QColor(235, 235, 235));
        EXPECT_EQ(d.memInfo->y(), 22);
        EXPECT_EQ(d.height(), 148);
    });
    // An empty table name removes the file line, so the text moves up from 22 to 0.
    Run(QString(), {csSkip, csAbort}, {}, [](TCollisionDlg& d) {
        EXPECT_FALSE(d.memTableName->isVisible());
        EXPECT_EQ(d.memInfo->y(), 0);
        // 25 for the missing second row and 22 for the missing file line leave 101.
        EXPECT_EQ(d.height(), 148 - 25 - 22);
        EXPECT_GT(d.memInfo->height(), 0);
    });
}

// ---- answers ----------------------------------------------------------------

struct TAnswerCase
{
    const char* Name;
    // A pointer to member, since the dialog does not exist yet when the table is built. The test
    // applies it to the live dialog with d.*c.Button.
    QPushButton* TCollisionDlg::* Button;
    TCollisionSolution Expected;
};

void PrintTo(const TAnswerCase& Case, std::ostream* os)
{
    *os << Case.Name;
}

class CollisionAnswerTest : public CollisionDlgTest, public ::testing::WithParamInterface<TAnswerCase>
{
};

TEST_P(CollisionAnswerTest, EachButtonGivesItsAnswer)
{
    const TAnswerCase& c = GetParam();
    const TCollisionSolution got = Run(QString(), AllSeven, {}, [&](TCollisionDlg& d) { (d.*c.Button)->click(); });
    EXPECT_EQ(got, c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Buttons, CollisionAnswerTest,
                         ::testing::Values(TAnswerCase{"overwrite", &TCollisionDlg::OverwriteBtn, csOverwrite},
                                           TAnswerCase{"skip", &TCollisionDlg::SkipBtn, csSkip},
                                           TAnswerCase{"insert", &TCollisionDlg::InsertBtn, csInsert},
                                           TAnswerCase{"overwrite_all", &TCollisionDlg::OverwriteAllBtn,
                                                       csOverwriteAll},
                                           TAnswerCase{"skip_all", &TCollisionDlg::SkipAllBtn, csSkipAll},
                                           TAnswerCase{"insert_all", &TCollisionDlg::InsertAllBtn, csInsertAll},
                                           TAnswerCase{"abort", &TCollisionDlg::AbortBtn, csAbort}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(CollisionDlgTest, ClosedWithoutAButtonIsNone)
{
    EXPECT_EQ(Run(QString(), AllSeven, {}, [](TCollisionDlg&) {}), csNone);
}

// click() does nothing on a disabled button, so the dialog stays up, Run closes it and the result
// is csNone.
TEST_F(CollisionDlgTest, AbortNotOfferedCannotBeClicked)
{
    EXPECT_EQ(Run(QString(), {csSkip}, {}, [](TCollisionDlg& d) { d.AbortBtn->click(); }), csNone);
}

// ---- through the progress routines ------------------------------------------

TEST_F(CollisionDlgTest, AllAnswerKeptForTheRun)
{
    const TProgressPresenterScope presenter(std::make_shared<TMultiProgressPresenter>());
    const QStringList none;
    int shown = 0;
    // Counts how often the dialog really opens, which tells a remembered answer from one that was
    // asked for again.
    TAplikRes::ExecDialog = [&](QDialog& d) {
        ++shown;
        auto& dialog = dynamic_cast<TCollisionDlg&>(d);
        dialog.show();
        QCoreApplication::processEvents();
        // Checked first because a click on a disabled button would be silently ignored and the
        // later failures would be hard to read.
        EXPECT_TRUE(dialog.OverwriteAllBtn->isEnabled());
        dialog.OverwriteAllBtn->click();
        return dialog.result();
    };
    ProgressInit(pmNone, 5, u("Import"));
    // The dialog answers "overwrite all", but the caller receives plain csOverwrite, so it handles
    // one record at a time. The second question gets the same answer without a dialog, leaving
    // shown at 1.
    EXPECT_EQ(CollisionQuestion(u("Kolize"), QString(), u("a"), AllSeven, none, gcsRequest), csOverwrite);
    EXPECT_EQ(CollisionQuestion(u("Kolize"), QString(), u("b"), AllSeven, none, gcsRequest), csOverwrite);
    EXPECT_EQ(shown, 1);
    ProgressDone();
    // A new progress run forgets the kept answer, so the next question opens the dialog again and
    // shown becomes 2.
    ProgressInit(pmNone, 5, u("Import"));
    EXPECT_EQ(CollisionQuestion(u("Kolize"), QString(), u("c"), AllSeven, none, gcsRequest), csOverwrite);
    EXPECT_EQ(shown, 2);
    ProgressDone();
}

} // namespace

} // namespace collisiondlgtest
