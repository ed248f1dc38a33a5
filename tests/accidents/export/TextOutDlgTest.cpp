// The text-output settings dialog offscreen, answered through the program's
// modal seam: its checks with their warnings, the file name it returns, and
// the values it leaves alone unless confirmed.
#include "accidents/export/TextOutDlg.h"
#include "kernel/base/Messages.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/ClassCreators.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace textoutdlgtest {

namespace {

QString u(const char* Text) { return QString::fromUtf8(Text); }

// Execute runs to its end inside the replaced ExecDialog, which records the fields, lets Act play
// the user and returns the dialog's result. A test therefore sets Act before Execute and reads
// Fields and Shown after it.
class TextOutDlg : public testing::Test
{
protected:
    void SetUp() override
    {
        FOldExec = TAplikRes::ExecDialog;
        TAplikRes::ExecDialog = [this](QDialog& d) {
            // A cast to a reference throws on a wrong type, so another dialog arriving here fails
            // the test at once.
            auto& t = dynamic_cast<TfrmTextOut&>(d);
            ++Shows;
            // Recorded before Act, so these are the values Execute put into the dialog and not
            // those the test types.
            Fields = {t.chbTxt->isChecked() ? u("on") : u("off"), t.edtFln->text(), t.dreTxt->text()};
            // Shown modeless: the dialog's own buttons end it as they would.
            t.show();
            if (Act)
                Act(t);
            // If Act left the dialog open it is rejected here, so a test that presses nothing ends
            // as a cancel instead of waiting. A dialog already closed keeps the result its button
            // set.
            const int result = t.isVisible() ? (t.reject(), t.result()) : t.result();
            return result;
        };
        FOldFolder = TfrmTextOut::SelectFolder;
        FPresenter = std::make_unique<TMessagePresenterScope>(
            [this](TAniDialogType, TMsgAlign, const QString&, const QString& Msg, int, bool, bool, bool&) {
                // Only the text is kept, and true is the answer to every message, so no box waits
                // for a user.
                Shown << Msg;
                return true;
            });
        TfrmTextOut::Register();
    }
    // The replaced dialog runner and presenter hold a pointer to this fixture, so they must be
    // gone before it is destroyed.
    void TearDown() override
    {
        RegisterClassCreator(u("TfrmTextOut"), nullptr);
        FPresenter.reset();
        TfrmTextOut::SelectFolder = FOldFolder;
        TAplikRes::ExecDialog = FOldExec;
    }
    // OK pressed; the dialog stays open when it refuses.
    static void Ok(TfrmTextOut& d) { d.OKBtn->click(); }

    // May stay empty; the dialog is then shown and rejected.
    std::function<void(TfrmTextOut&)> Act;
    int Shows = 0;
    // Check box as "on" or "off", then file name, then folder.
    QStringList Fields;
    QStringList Shown;
    karbo::test::TempDir Dir;

private:
    std::function<int(QDialog&)> FOldExec;
    std::function<QString(QWidget*, const QString&, const QString&)> FOldFolder;
    std::unique_ptr<TMessagePresenterScope> FPresenter;
};

TEST_F(TextOutDlg, ShowsTheValuesAndReturnsThemWithOneDelimiter)
{
    bool output = true;
    QString name = Dir.file(u("mista.txt"));
    Act = [](TfrmTextOut& d) {
        d.edtFln->setText(u("x.txt"));
        Ok(d);
    };
    EXPECT_TRUE(TfrmTextOut::Execute(output, name));
    EXPECT_EQ(Fields, (QStringList{u("on"), u("mista.txt"), Dir.path()}));
    EXPECT_TRUE(output);
    // The folder was shown without a closing delimiter, so joining has to add exactly one.
    EXPECT_EQ(name, Dir.path() + u("/x.txt"));
    EXPECT_TRUE(Shown.isEmpty());
}

TEST_F(TextOutDlg, AFolderWithItsDelimiterGetsNoSecondOne)
{
    bool output = true;
    // Starts empty, so the folder in the result can come only from the replaced folder dialog.
    QString name;
    TfrmTextOut::SelectFolder = [this](QWidget*, const QString& Text, const QString&) -> QString {
        // The caption goes into the same list as the warnings, so the comparison below also proves
        // that the folder dialog ran once and that nothing was refused.
        Shown << Text;
        return Dir.path() + u("/");
    };
    Act = [](TfrmTextOut& d) {
        d.dreTxt->Button()->Click();
        d.edtFln->setText(u("x.txt"));
        Ok(d);
    };
    EXPECT_TRUE(TfrmTextOut::Execute(output, name));
    EXPECT_EQ(Shown, QStringList{u("Umístění TXT souboru")});
    EXPECT_EQ(name, Dir.path() + u("/x.txt"));
    EXPECT_EQ(TfrmTextOut::JoinFileName(u("dir"), u("x.txt")), u("dir/x.txt"));
    // Without a folder the result is empty, neither the bare name nor "/x.txt".
    EXPECT_EQ(TfrmTextOut::JoinFileName(QString(), u("x.txt")), QString());
}

TEST_F(TextOutDlg, TheFolderIsFilledOnlyByItsDialog)
{
    // With the output off, OK accepts the dialog although name and folder are both empty.
    bool output = false;
    QString name;
    // Starts as "-", so the check for an empty text cannot pass if Act never ran.
    QString typed = u("-");
    TfrmTextOut::SelectFolder = [](QWidget*, const QString&, const QString&) { return QString(); };
    Act = [&](TfrmTextOut& d) {
        // Real key events are sent because setText would bypass the field's own key handling.
        QTest::keyClicks(d.dreTxt, u("/tmp"));
        d.dreTxt->Button()->Click();
        typed = d.dreTxt->text();
        Ok(d);
    };
    EXPECT_TRUE(TfrmTextOut::Execute(output, name));
    EXPECT_EQ(typed, QString()) << "typing and a cancelled folder dialog leave it empty";
}

TEST_F(TextOutDlg, UncheckedClosesAtOnceAndKeepsTheNameShown)
{
    bool output = true;
    QString name = u("/nowhere/at/all/mista.txt");
    Act = [](TfrmTextOut& d) {
        d.chbTxt->setChecked(false);
        // The same name is refused as "Colon" below when the output is on; here neither it nor the
        // absent folder is checked, and the joined name is still returned.
        d.edtFln->setText(u("a:b"));
        Ok(d);
    };
    EXPECT_TRUE(TfrmTextOut::Execute(output, name));
    EXPECT_FALSE(output);
    EXPECT_EQ(name, u("/nowhere/at/all/a:b"));
    EXPECT_TRUE(Shown.isEmpty());
}

TEST_F(TextOutDlg, CancelChangesNothing)
{
    bool output = false;
    QString name = Dir.file(u("mista.txt"));
    Act = [](TfrmTextOut& d) {
        // Both values are changed before the cancel, so a write-back of either one would show.
        d.chbTxt->setChecked(true);
        d.edtFln->setText(u("jine.txt"));
        d.CancelBtn->click();
    };
    EXPECT_FALSE(TfrmTextOut::Execute(output, name));
    EXPECT_FALSE(output);
    EXPECT_EQ(name, Dir.file(u("mista.txt")));
}

// Input that OK refuses while the output is on.
struct TRefusal
{
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* Name;
    const char* File;
    bool Folder; // the existing temporary folder, else none at all
    bool MissingFolder;
    const char* Warning;
};
// GoogleTest finds this by the type's namespace and prints the case name in place of raw bytes.
void PrintTo(const TRefusal& c, std::ostream* os) { *os << c.Name; }

class TextOutRefused : public TextOutDlg, public testing::WithParamInterface<TRefusal>
{
};

TEST_P(TextOutRefused, WarnsAndStays)
{
    const TRefusal& c = GetParam();
    bool output = true;
    // MissingFolder wins over Folder. That case starts from "chybi/start.txt" under the temporary
    // folder, where "chybi" is never created; with both flags false the name starts empty.
    const QString folder = c.MissingFolder ? Dir.file(u("chybi")) : c.Folder ? Dir.path() : QString();
    QString name = folder.isEmpty() ? QString() : folder + u("/start.txt");
    bool stayed = false;
    Act = [&](TfrmTextOut& d) {
        d.edtFln->setText(u(c.File));
        Ok(d);
        // Read between the two clicks, since Cancel closes the dialog whether or not OK refused.
        stayed = d.isVisible();
        d.CancelBtn->click();
    };
    EXPECT_FALSE(TfrmTextOut::Execute(output, name));
    EXPECT_TRUE(stayed);
    // Comparing the whole list demands exactly one warning, so a second message for the same input
    // would fail.
    EXPECT_EQ(Shown, QStringList{u(c.Warning)});
}

// Each row has one thing wrong, so its warning can be traced to it. An empty name and an empty
// folder share one text, while a folder that does not exist has its own.
INSTANTIATE_TEST_SUITE_P(
    Inputs, TextOutRefused,
    testing::Values(TRefusal{"Colon", "a:b", true, false, "Neplatný název souboru !"},
                    TRefusal{"Slash", "a/b", true, false, "Neplatný název souboru !"},
                    TRefusal{"Question", "a?b", true, false, "Neplatný název souboru !"},
                    TRefusal{"EmptyName", "", true, false, "Nezadán název nebo umístění souboru !"},
                    TRefusal{"EmptyFolder", "x.txt", false, false, "Nezadán název nebo umístění souboru !"},
                    TRefusal{"MissingFolder", "x.txt", false, true, "Neplatné umístění souboru !"}),
    [](const testing::TestParamInfo<TRefusal>& i) { return std::string(i.param.Name); });

TEST_F(TextOutDlg, RunsByClassNameWithItsParameters)
{
    // The map carries values both ways: the run reads its start values from it and writes the
    // confirmed ones back under the same keys.
    QVariantMap params{{u("TxtOutput"), false}, {u("TxtFileName"), Dir.file(u("a.txt"))}};
    Act = [](TfrmTextOut& d) {
        d.chbTxt->setChecked(true);
        d.edtFln->setText(u("b.txt"));
        Ok(d);
    };
    EXPECT_TRUE(RunClassCreator(u("TfrmTextOut"), params, u("test")));
    EXPECT_EQ(params.value(u("TxtOutput")).toBool(), true);
    EXPECT_EQ(params.value(u("TxtFileName")).toString(), Dir.file(u("b.txt")));
    // The second run starts from the first one's result, so after the cancel the name must still
    // be "b.txt" and not "a.txt".
    Act = [](TfrmTextOut& d) { d.CancelBtn->click(); };
    EXPECT_FALSE(RunClassCreator(u("TfrmTextOut"), params, u("test")));
    EXPECT_EQ(params.value(u("TxtFileName")).toString(), Dir.file(u("b.txt")));
}

} // namespace

} // namespace textoutdlgtest
