/*
 * Checks the file dialog wrapper, the standard colour dialog and the notice that shows a secret.
 * Filter parsing, options and refusals are tested directly on the dialog object. Whole runs of
 * Execute go through a replaced TAplikRes::ExecDialog, which picks scripted files instead of
 * waiting for a user, and through a message presenter that records what would be shown. Both
 * replacements reach beyond a single dialog, so the fixture installs them before each test and
 * takes them down afterwards.
 */
#include "kernel/controls/CommonDialogs.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "kernel/base/Messages.h"
#include "kernel/controls/Resources.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace commondialogstest {

namespace {

// Decodes the literals as UTF-8, which the Czech texts need to compare equal to the dialog's own
// strings.
QString u(const char* s) { return QString::fromUtf8(s); }

// Creates an empty file; the QFile closes it when it goes out of scope. ASSERT_TRUE requires the
// function to return void.
void touch(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

TEST(CommonDialogs, NameFiltersFromDialogFilters)
{
    EXPECT_EQ(FilterToNameFilters(u("Bitmaps (*.bmp)|*.bmp|Všechny soubory (*.*)|*.*|")),
              (QStringList{u("Bitmaps (*.bmp)"), u("Všechny soubory (*.*)")}));
    // Masks joined by ";" become Qt's space-separated list; a stray space goes.
    EXPECT_EQ(FilterToNameFilters(u("JPEG (*.jpg;*.jpeg)|*.jpg;*.jpeg|Unknown| *.*|")),
              (QStringList{u("JPEG (*.jpg *.jpeg)"), u("Unknown (*.*)")}));
    // An entry without its masks is dropped.
    EXPECT_EQ(FilterToNameFilters(u("Bitmaps (*.bmp)|*.bmp|Half")), QStringList{u("Bitmaps (*.bmp)")});
}

TEST(CommonDialogs, FilterIndexIsOneBased)
{
    TFileDialog dialog(QFileDialog::AcceptSave);
    // Zero means that no filter is set; the first real filter has index 1.
    EXPECT_EQ(dialog.FilterIndex(), 0);
    dialog.SetFilter(u("Bitmaps (*.bmp)|*.bmp|Portable network graphic (*.png)|*.png|"));
    dialog.SetFilterIndex(2);
    EXPECT_EQ(dialog.selectedNameFilter(), u("Portable network graphic (*.png)"));
    EXPECT_EQ(dialog.FilterIndex(), 2);
    dialog.SetFilterIndex(7);   // out of range: unchanged
    EXPECT_EQ(dialog.FilterIndex(), 2);
}

TEST(CommonDialogs, OptionsChooseQtsOwnChecksToo)
{
    TFileDialog open(QFileDialog::AcceptOpen, {ofFileMustExist});
    EXPECT_EQ(open.fileMode(), QFileDialog::ExistingFile);
    // Overwriting is confirmed only when ofOverwritePrompt is given, so without it Qt's own
    // question must be switched off explicitly.
    EXPECT_TRUE(open.testOption(QFileDialog::DontConfirmOverwrite));
    TFileDialog save(QFileDialog::AcceptSave, {ofOverwritePrompt});
    EXPECT_EQ(save.fileMode(), QFileDialog::AnyFile);
    EXPECT_FALSE(save.testOption(QFileDialog::DontConfirmOverwrite));
}

struct RefusalCase
{
    const char* Name;
    // The set passed to the dialog's constructor; it alone decides which checks Refusal makes.
    TOpenOptions Options;
    const char* File;      // relative to a fresh folder holding "here.bmp"
    const char* Refusal;   // the start of the refusal; empty when allowed
};

// GoogleTest finds this overload by the argument's namespace, so it has to stay beside
// RefusalCase. Without it, a failing case would be printed as raw bytes.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.Name; }

class FileRefusal : public ::testing::TestWithParam<RefusalCase>
{
};

TEST_P(FileRefusal, Case)
{
    const RefusalCase& c = GetParam();
    karbo::test::TempDir dir;
    touch(dir.file(u("here.bmp")));
    TFileDialog dialog(QFileDialog::AcceptSave, c.Options);
    // Refusal is asked directly, with no dialog run, so each row tests the rule alone.
    const QString refusal = dialog.Refusal(dir.file(u(c.File)));
    // Any string starts with an empty prefix, so an allowed file needs its own check that nothing
    // at all was returned.
    if (*c.Refusal == 0)
        EXPECT_TRUE(refusal.isEmpty()) << refusal.toStdString();
    else
        EXPECT_TRUE(refusal.startsWith(u(c.Refusal))) << refusal.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    CommonDialogs, FileRefusal,
    ::testing::Values(RefusalCase{"NoOptions", {}, "none/new.bmp", ""},
                      RefusalCase{"MissingFolder", {ofPathMustExist}, "none/new.bmp", "Složka "},
                      RefusalCase{"NewFileInFolder", {ofPathMustExist, ofNoReadOnlyReturn}, "new.bmp", ""},
                      RefusalCase{"MissingFile", {ofFileMustExist}, "new.bmp", "Soubor "},
                      RefusalCase{"ExistingFile", {ofPathMustExist, ofFileMustExist}, "here.bmp", ""},
                      // The folder is reported before the file.
                      RefusalCase{"FolderFirst", {ofPathMustExist, ofFileMustExist}, "none/x.bmp", "Složka "}));

TEST(CommonDialogs, ReadOnlyFilesAndFoldersAreRefused)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser may write everywhere";
    karbo::test::TempDir dir;
    const QString locked = dir.file(u("locked.bmp"));
    touch(locked);
    // 0400 leaves the owner reading only, which makes the existing file itself the obstacle.
    ASSERT_EQ(chmod(locked.toLocal8Bit().constData(), 0400), 0);
    QDir().mkpath(dir.file(u("ro")));
    // 0500 lets the owner list and enter the folder but not create files in it, so a new name
    // inside must be refused because of its folder.
    ASSERT_EQ(chmod(dir.file(u("ro")).toLocal8Bit().constData(), 0500), 0);

    TFileDialog dialog(QFileDialog::AcceptSave, {ofNoReadOnlyReturn});
    EXPECT_TRUE(dialog.Refusal(locked).contains(u("jen pro čtení")));
    EXPECT_TRUE(dialog.Refusal(dir.file(u("ro/new.bmp"))).startsWith(u("Do složky ")));
    // The same locked file passes once the option is gone, so the refusal came from the option and
    // not from a check that is made anyway.
    dialog.SetOptions({});
    EXPECT_TRUE(dialog.Refusal(locked).isEmpty());
    chmod(dir.file(u("ro")).toLocal8Bit().constData(), 0700);
}

// Runs Execute without a user: answer scripts what the dialog returns, messages collects the
// explanations, and runs tells how many scripted files were used.
class ExecuteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // ExecDialog is static and shared by the whole test program. The old function is kept here
        // and put back in TearDown, which GoogleTest calls even after a failed assertion.
        previous = TAplikRes::ExecDialog;
        // Held by pointer because the scope must start in SetUp and outlast it, covering the body
        // of the test.
        scope = std::make_unique<TMessagePresenterScope>(
            [this](TAniDialogType, TMsgAlign, const QString&, const QString& msg, int, bool, bool, bool&) {
                messages << msg;
                return true;
            });
    }
    void TearDown() override { TAplikRes::ExecDialog = previous; }

    // Each run of the dialog picks the next file; past the list it cancels.
    void answer(QStringList files)
    {
        // The file list is captured by value, since the lambda outlives the parameter. The counter
        // is reached through this, so a test can reset it between dialogs.
        TAplikRes::ExecDialog = [this, files](QDialog& d) {
            if (runs >= files.size())
                return int(QDialog::Rejected);
            // The cast is unchecked: only file dialogs may be run while this replacement is
            // installed.
            static_cast<QFileDialog&>(d).selectFile(files.at(runs++));
            return int(QDialog::Accepted);
        };
    }

    std::function<int(QDialog&)> previous;
    std::unique_ptr<TMessagePresenterScope> scope;
    QStringList messages;
    // Counts the runs that picked a file; the cancelled run past the end of the list is not added.
    int runs = 0;
    karbo::test::TempDir dir;
};

TEST_F(ExecuteTest, ARefusedFileIsExplainedAndTheDialogShownAgain)
{
    TFileDialog dialog(QFileDialog::AcceptSave, {ofPathMustExist});
    // A percent sign in the name must reach the user as it is.
    const QString refused = dir.file(u("no%sfolder/a.bmp"));
    const QString taken = dir.file(u("b.bmp"));
    // The first pick lies in a missing folder, so it is refused with one message and the dialog
    // runs again; the second is accepted, which makes two runs.
    answer({refused, taken});
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(dialog.FileName(), taken);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(u("no%sfolder"))) << messages[0].toStdString();
}

TEST_F(ExecuteTest, CancelKeepsTheFileName)
{
    TFileDialog dialog(QFileDialog::AcceptOpen, {ofFileMustExist});
    dialog.SetFileName(u("start.bmp"));
    // One missing file uses up the list. It is refused with a message, the next run is Rejected,
    // and FileName must still be the name set before Execute, not the refused pick.
    answer({dir.file(u("missing.bmp"))});
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(dialog.FileName(), u("start.bmp"));
}

TEST_F(ExecuteTest, DefaultExtensionIsAddedToANameWithout)
{
    // The extension given with its dot, without it, or as the filter's mask.
    for (const QString& given : {u(".bmp"), u("bmp"), u("*.bmp")}) {
        TFileDialog dialog(QFileDialog::AcceptSave);
        dialog.SetDefaultExt(given);
        EXPECT_EQ(dialog.DefaultExt(), u("bmp")) << given.toStdString();
        dialog.setDirectory(dir.path());
        // Without this reset the second extension would find runs already at 1, the length of its
        // list, and the dialog would be cancelled.
        runs = 0;
        answer({u("plan")});
        ASSERT_TRUE(dialog.Execute());
        // The bare name is resolved against the dialog's directory as well as given its extension.
        EXPECT_EQ(dialog.FileName(), QDir(dir.path()).filePath(u("plan.bmp"))) << given.toStdString();
    }
}

TEST(StandardColorDialog, OffersTheStandardColoursByColumns)
{
    TStandardColorDialog dialog;
    ASSERT_EQ(TStandardColorDialog::SwatchCount, 48);
    for (int i = 0; i < TStandardColorDialog::SwatchCount; ++i) {
        QAbstractButton* swatch = dialog.Swatch(i);
        ASSERT_NE(swatch, nullptr);
        EXPECT_EQ(swatch->toolTip(), QColorDialog::standardColor(i).name());
    }
    // One past the last swatch gives null, so callers can test the index by the result.
    EXPECT_EQ(dialog.Swatch(48), nullptr);
    // Swatch 1 sits below swatch 0, swatch 6 beside it.
    dialog.adjustSize();
    // The dialog is never shown, so adjustSize above is what gives the swatches real positions.
    // Six swatches fill a column before the next one starts.
    EXPECT_EQ(dialog.Swatch(1)->x(), dialog.Swatch(0)->x());
    EXPECT_GT(dialog.Swatch(1)->y(), dialog.Swatch(0)->y());
    EXPECT_GT(dialog.Swatch(6)->x(), dialog.Swatch(0)->x());
    EXPECT_EQ(dialog.Swatch(6)->y(), dialog.Swatch(0)->y());
    // Nothing of Qt's own colour dialog, with its part for colours of one's own.
    EXPECT_TRUE(dialog.findChildren<QColorDialog*>().isEmpty());
}

TEST(StandardColorDialog, PresetAndPick)
{
    TStandardColorDialog dialog;
    const QColor standard = QColorDialog::standardColor(17);
    dialog.SetCurrentColor(standard);
    EXPECT_EQ(dialog.SelectedIndex(), 17);
    // A colour that is not a standard one is kept, with no swatch marked.
    dialog.SetCurrentColor(QColor(1, 2, 3));
    // -1 stands for no marked swatch, while CurrentColor still returns the colour that was set.
    EXPECT_EQ(dialog.SelectedIndex(), -1);
    EXPECT_EQ(dialog.CurrentColor(), QColor(1, 2, 3));
    dialog.Swatch(30)->click();
    EXPECT_EQ(dialog.SelectedIndex(), 30);
    EXPECT_EQ(dialog.CurrentColor(), QColorDialog::standardColor(30));
}

} // namespace

TEST(SecretNotice, TheSecretIsSelectedInAFieldAndCopiedByTheButton)
{
    // The notice has no parent here, so the unique_ptr is what deletes it.
    std::unique_ptr<QDialog> dialog(
        MakeSecretNotice(nullptr, QStringLiteral("Karbolinex"), QStringLiteral("Účet ADMIN má první heslo Ab3xYz."),
                         QStringLiteral("Ab3xYz")));
    dialog->show();
    // The object names are what the test finds the widgets by; renaming one in the dialog makes
    // the lookup return null.
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("edtSecret"));
    ASSERT_TRUE(field);
    EXPECT_TRUE(field->isReadOnly());
    EXPECT_EQ(field->selectedText(), QStringLiteral("Ab3xYz")) << "selected, ready to copy";
    auto* label = dialog->findChild<QLabel*>(QStringLiteral("lblText"));
    ASSERT_TRUE(label);
    EXPECT_TRUE(label->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
    // Emptied first, so that the text found afterwards can only come from the click.
    QGuiApplication::clipboard()->clear();
    auto* copy = dialog->findChild<QPushButton*>(QStringLiteral("btnCopy"));
    ASSERT_TRUE(copy);
    copy->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Ab3xYz"));
}

} // namespace commondialogstest
