// The definitions manager and the import of definitions files, offscreen, on
// a graphic file of a temporary store of the embedded engine reached through
// the stand-in application server: a missing table created with its palette,
// numbers that are taken, renumbering that never loses a definition, batches
// that skip a definition another user has locked (a second lock manager over
// the same lock table), the line tab without quarter turns, the status text,
// and the exchange through files on disk: export in the order shown,
// interrupted exports that still write a whole document, imports refused
// with their reasons, and collisions answered once for the rest.
#include "kernel/attributes/toolbar/DefSelectDlg.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/definitions/DefsSamples.h"
#include "kernel/base/services/ArchiveMgr.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/Resources.h"
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/definitions/DefsFile.h"
#include "kernel/definitions/gui/DefImportDlg.h"
#include "kernel/definitions/gui/DefsDlg.h"
#include "kernel/definitions/gui/GrfPreviewFrame.h"
#include "kernel/forms/HtmlReport.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/grffiles/GrfCache.h"
#include "kernel/server/LockMgr.h"
#include "support/LogCapture.h"
#include "support/ProgressLines.h"
#include "support/StandInWorld.h"

#include <QAction>
#include <QTabBar>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace defsdlgtest {

namespace {

// These two names also stand written out in expected texts below, such as the window title
// "Správce definic - Znacky" and the log entry "begin import definice (DefsData)", so a change
// here has to be made there too.
const QString Db = QStringLiteral("DefsData");
const QString Tbl = QStringLiteral("Znacky");

// The logged-in user's configuration in memory.
class TCfg : public ICfgMgr
{
public:
    // One store serves the whole test, so what a first dialog writes when it closes is still there
    // for a second dialog opened later in the same test.
    IMapCfgStoragePtr Store = TMapCfgStorage::Create();
    IMapCfgStoragePtr GetDyn() override { return Store; }
};

// The change-memory actions as "begin caption (databases)" and "end", and the
// objects recorded inside them.
class TArchive : public IArchiveMgr
{
public:
    // Actions and objects go to one list in the order of the calls, so a test can check which
    // object was recorded inside which action.
    QStringList Log;
    void LoadConfiguration(const IMapCfgStoragePtr&, const QString&) override {}
    void SaveConfiguration(const IMapCfgStoragePtr&, const QString&) override {}
    void RegisterConfiguration(const std::shared_ptr<ICfgReg>&, const QString&, const QString&) override {}
    void MemoryBegin(const QString& Caption, const QStringList& Databases, uint32_t, TDateTime) override
    {
        // Several databases would be joined by commas; with the one used here a deletion begins as
        // "begin smazat definici (DefsData)".
        Log << QStringLiteral("begin ") + Caption + QStringLiteral(" (") + Databases.join(u',') + u')';
    }
    // Accepted without a trace: only the calls for actions and for objects reach the log.
    void MemoryDb(const std::shared_ptr<IidaDataSource>&, const TGrfIdt&, const void*, const void*) override {}
    void MemoryEnd() override { Log << QStringLiteral("end"); }
    void MemoryObj(const std::shared_ptr<IidaDataSource>&, const TGrfIdt& Idt, const QString&, const void* OldRec,
                   const void* NewRec) override
    {
        // The two marks stand for the old and the new record, with a space for a null one. An
        // overwritten definition 1 gives "1 -+" and a deleted definition 2 gives "2 - ", whose
        // trailing space is part of the expected text.
        Log << QString::number(Idt.Number) + u' ' + QChar(OldRec ? u'-' : u' ') + QChar(NewRec ? u'+' : u' ');
    }
};

class TTools : public IDbToolsMgr
{
public:
    // The lock manager the dialog under test works with. SetUp puts Mine here, so the dialog acts
    // as user 5, while locks of user 6 are taken by the tests through Other.
    ILockMgrPtr Lock;
    std::shared_ptr<ILockMgr> GetLock() override { return Lock; }
};

// The progress runs' lines; collisions answered by Answer and counted; an
// interrupt by the user after InterruptAfter steps (0: never).
class TProgress : public karbo::test::TProgressLines
{
public:
    // Hands the shared Lines to the base class and reports its steps to the owner, so the lines
    // and the step count outlive the dialog itself.
    class TStepDialog : public TDialog
    {
    public:
        TStepDialog(QStringList& Lines, TProgress& Owner) : TDialog(Lines), FOwner(Owner) {}
        // The limit is compared with "at least", because one call may add more than one step and
        // jump over it. With InterruptAfter 2 and single steps, the second call interrupts and a
        // third definition is not reached.
        void ProgressIncrement(int Step) override
        {
            FOwner.Steps += Step;
            if (FOwner.InterruptAfter > 0 && FOwner.Steps >= FOwner.InterruptAfter)
                ProgressInterrupt();
        }

    private:
        // A plain reference: the owner has to live longer than its dialogs. The fixture does this
        // by holding TProgress in a member for the whole test.
        TProgress& FOwner;
    };
    std::unique_ptr<IProgressDialog> CreateDialog() override { return std::make_unique<TStepDialog>(Lines, *this); }
    // The question is kept as "caption|table|text", for example "Import definic|Znacky|Definice č.
    // 1 již existuje!". Answer is read at the moment of the call, so a test may still change it
    // while the import dialog is being answered.
    TCollisionSolution CollisionDialog(const QString& WndCaption, const QString& TableName, const QString& Info,
                                       TCollisionSolutions SolEnabled, const QStringList&) override
    {
        Asked << WndCaption + u'|' + TableName + u'|' + Info;
        Offered = SolEnabled;
        return Answer;
    }
    // Unless a test sets another answer, a collision leaves the stored definition as it is.
    TCollisionSolution Answer = csSkip;
    QStringList Asked;
    // Holds the solutions offered by the latest question only; each further question overwrites
    // it.
    TCollisionSolutions Offered;
    // Adds up over all progress dialogs of this object and is not set back between runs, so
    // InterruptAfter counts from the start of the test and not from the start of one run.
    int Steps = 0;
    int InterruptAfter = 0;
};

// Base of the tests in this suite. It starts the world, replaces the hooks through which dialogs,
// messages and progress would reach a user, and offers helpers that compare what the dialog lists
// with what the graphic file holds.
class DefsDialog : public testing::Test, protected karbo::test::TStandInWorld<>
{
protected:
    DefsDialog() : TStandInWorld(QStringLiteral("Karbolinex"), Db) {}

    void SetUp() override
    {
        // Taken before the world is started, so that TearDown can put back the interface that was
        // in place before the test.
        FOldMap = Map;
        // A failed assertion here leaves SetUp and skips the test body, but GoogleTest still runs
        // TearDown, which therefore has to work with scopes and a dialog that were never created.
        ASSERT_TRUE(Start({Db}));
        // The number 5 logged in here is the same one that Mine reports below, and exported
        // definitions are expected to carry it as their creation user.
        ASSERT_TRUE(LogIn({{5, QStringLiteral("eva")}, {6, QStringLiteral("petr")}}, 5));
        Install();
        // Both registrations come before any test stores or reads a definition.
        RegisterGrfObjectClasses();
        RegisterDefinitionClasses();
        Map->SetGRFCache(Cache);
        // Tells apart only user 5 and the rest, so any other number is shown as "Petr". The text
        // about a foreign lock is checked for this name.
        const auto names = [](uint32_t Id) { return Id == 5 ? QStringLiteral("Eva") : QStringLiteral("Petr"); };
        // Both managers get this same table, so a lock acquired through Other is seen by Mine. The
        // table each gets as its last argument is its own.
        const auto table = std::make_shared<TLockTable>();
        Mine = std::make_shared<TLockMgr>(table, [] { return 5u; }, names, [] { return 1; },
                                          std::make_shared<TLockTable>());
        Other = std::make_shared<TLockMgr>(table, [] { return 6u; }, names, [] { return 2; },
                                           std::make_shared<TLockTable>());
        Tools->Lock = Mine;
        Map->SetDbTools(Tools);
        Map->SetCfg(Cfg);
        // Each message is recorded instead of shown. Only a question (dtQST) gets the test's
        // Answer; other kinds get true, so Answer = false declines questions without touching
        // plain warnings.
        Presenter = std::make_unique<TMessagePresenterScope>(
            [this](TAniDialogType Kind, TMsgAlign, const QString&, const QString& Msg, int, bool, bool, bool&) {
                Shown << Msg;
                return Kind == dtQST ? Answer : true;
            });
        ProgressScope = std::make_unique<TProgressPresenterScope>(Progress);
        // The hook is static and the lambda holds this fixture, so TearDown must put the old one
        // back before the fixture is destroyed.
        TAplikRes::ExecDialog = [this](QDialog& D) { return Exec(D); };
    }

    void TearDown() override
    {
        // The dialog goes first, while the hooks, the cache and the engine it was opened with are
        // still in place.
        Dialog.reset();
        TAplikRes::ExecDialog = FOldExec;
        TInputEditDlg::OnShownForTest = FOldShown;
        ProgressScope.reset();
        Presenter.reset();
        // The cache is emptied while the world still runs; Stop comes after it, and the old Map is
        // put back last.
        Cache->Clear();
        Stop();
        Map = FOldMap;
    }

    // Answers the file dialogs with FileName and the import dialog by Import.
    int Exec(QDialog& D)
    {
        // No window is run: the name is put into the dialog and acceptance is reported at once. An
        // empty FileName plays the user who cancels.
        if (auto* f = qobject_cast<QFileDialog*>(&D)) {
            if (FileName.isEmpty())
                return QDialog::Rejected;
            f->selectFile(FileName);
            return QDialog::Accepted;
        }
        // Import stands for the user and has to press a button itself, because the result returned
        // is the one that press left in the dialog. Without a press QDialog's result stays
        // Rejected and nothing is imported.
        if (auto* i = dynamic_cast<TDefImportDlg*>(&D)) {
            ++ImportShown;
            ImportTitle = i->windowTitle();
            if (Import)
                Import(*i);
            return i->result();
        }
        // A dialog of some other class counts as cancelled, so an unexpected one cannot hold up
        // the run.
        return QDialog::Rejected;
    }

    // The input dialog's rows filled with Texts and confirmed.
    void AnswerInput(const QStringList& Texts) { AnswerInputs({Texts}); }

    // Each input dialog shown gets the next of Answers typed (what it showed
    // goes to Asked) and is confirmed; once they are used up it is cancelled.
    void AnswerInputs(const QList<QStringList>& Answers)
    {
        Asked.clear();
        // Answers is captured by value, since the caller's list may be a temporary that is gone
        // when the dialog appears. TearDown restores the hook, which also holds this fixture.
        TInputEditDlg::OnShownForTest = [this, Answers](TInputEditDlg& d) {
            InputTitle = d.windowTitle();
            QStringList shown;
            // The texts are read before anything is typed, so they are what the dialog itself
            // offered. The loop ends at the first row whose control is not a line edit.
            for (int i = 0; auto* e = qobject_cast<QLineEdit*>(d.RowControl(i)); ++i)
                shown << e->text();
            // The count of dialogs seen so far is the index of the answer: the first dialog finds
            // Asked empty and takes Answers[0], the second takes Answers[1].
            const int next = int(Asked.size());
            Asked << shown;
            // A taken number makes the command ask again, so repeating the last answer would never
            // end. With one answer given, the second dialog is cancelled here.
            if (next >= Answers.size()) {
                QTest::mouseClick(d.CancelBtn(), Qt::LeftButton);
                return;
            }
            const QStringList& texts = Answers.at(next);
            // Texts beyond the line edits of the dialog are ignored, and rows without a text keep
            // what they showed.
            for (int i = 0; i < texts.size(); ++i)
                if (auto* e = qobject_cast<QLineEdit*>(d.RowControl(i)))
                    e->setText(texts[i]);
            QTest::mouseClick(d.OkBtn(), Qt::LeftButton);
        };
    }

    // Opening creates the table when it does not exist yet, without a question and with an empty
    // palette. Some tests call it only for that, to keep the dialog's own question out of Shown.
    // On failure it reports the engine's error and returns null.
    IGrfFilePtr File()
    {
        TIdaError e;
        IGrfFilePtr f = TGrfFile::Open(Db, Tbl, QString(), true, e);
        EXPECT_TRUE(f) << IdaErrorToStr(e).toStdString();
        return f;
    }

    // Goes around the dialog, so it leaves no messages in Shown. A failed assertion leaves this
    // function but not the test that called it.
    void Put(const QList<IObjDefPtr>& Defs)
    {
        const IGrfFilePtr f = File();
        ASSERT_TRUE(f);
        for (const IObjDefPtr& d : Defs)
            ASSERT_TRUE(f->ObjectInsert(d, true)) << d->GetNumber();
    }

    // Opens the file anew for each call, so it shows what was stored and not what the dialog holds
    // in memory. It gives null when the file does not open, the number is not there or the object
    // is not a definition.
    IObjDefPtr Stored(uint8_t Kind, int32_t Number)
    {
        const IGrfFilePtr f = File();
        return f ? std::dynamic_pointer_cast<IObjDef>(f->ObjectRead(TGrfIdt::Make(Kind, 0, 0, Number))) : nullptr;
    }

    // The numbers and names of a kind in the file, by number.
    QStringList StoredList(uint8_t Kind)
    {
        QStringList out;
        const IGrfFilePtr f = File();
        // The bounds limit the list to numbers from -1000 to 1000, so a test that stores a
        // definition outside them would not see it here.
        f->ReadObjects(pmNone, QString(), TGrfIdt::Make(Kind, 0, 0, -1000), TGrfIdt::Make(Kind, 0, 0, 1000), QString(),
                       TMapReadProc([&out](const IMapObjectPtr& Obj) {
                           if (auto d = std::dynamic_pointer_cast<IObjDef>(Obj))
                               out << QString::number(d->GetNumber()) + u' ' + d->GetDefName();
                       }));
        return out;
    }

    // The dialog open on the file, shown offscreen on the tab of Kind.
    TDefsDlg& Open(uint8_t Kind = 134)
    {
        // A second call replaces the dialog, which ends the reference returned by the first. The
        // kinds used are 134 for points, 135 for lines and 136 for hatches.
        Dialog = std::make_unique<TDefsDlg>();
        EXPECT_TRUE(Dialog->Open(Db, Tbl, QString()));
        Dialog->show();
        // Set after opening, and so in place of the tab remembered in the configuration. A test of
        // the remembered tab therefore has to open the dialog without this helper.
        Dialog->SetDefKind(Kind);
        return *Dialog;
    }

    // Keeps the order in which the dialog shows its rows, unlike StoredList, which goes by number.
    // Both use the form "5 Kříž".
    static QStringList Listed(const TDefsDlg& D)
    {
        QStringList out;
        for (const TDefsRow& r : D.Rows())
            out << QString::number(r.Number) + u' ' + r.Name;
        return out;
    }

    // Parses a file as XML; the error, empty when it is well formed.
    static QString XmlError(const QString& FileName)
    {
        QFile f(FileName);
        if (!f.open(QIODevice::ReadOnly))
            return QStringLiteral("cannot open");
        QXmlStreamReader xml(&f);
        // Reading to the end is what finds a document cut short: the reader reports a premature
        // end only when it runs out of data. After an error atEnd is true as well, so the loop
        // ends in both cases.
        while (!xml.atEnd())
            xml.readNext();
        return xml.hasError() ? xml.errorString() : QString();
    }

    // Keeps the order of the list, so it can be compared with the order in which definitions were
    // written to a file.
    static QList<int32_t> Numbers(const QList<IObjDefPtr>& Defs)
    {
        QList<int32_t> out;
        for (const IObjDefPtr& d : Defs)
            out << d->GetNumber();
        return out;
    }

    std::shared_ptr<TGrfCache> Cache = TGrfCache::Create();
    std::shared_ptr<TTools> Tools = std::make_shared<TTools>();
    std::shared_ptr<TCfg> Cfg = std::make_shared<TCfg>();
    std::shared_ptr<TLockMgr> Mine;
    std::shared_ptr<TLockMgr> Other;
    std::shared_ptr<TProgress> Progress = std::make_shared<TProgress>();
    std::unique_ptr<TDefsDlg> Dialog;
    karbo::test::TempDir Dir;
    // Messages and questions in the order they came. Tests mostly compare the whole list, so an
    // extra message fails them as well as a missing one.
    QStringList Shown;
    // The reply to yes/no questions; collisions during an import are answered by Progress->Answer
    // instead.
    bool Answer = true;
    // Serves both saving and opening, so a file prepared by a test is the one that the import
    // picks.
    QString FileName;
    QString InputTitle;
    // What each input dialog showed before it was answered, in order.
    QList<QStringList> Asked;
    QString ImportTitle;
    // Stays 0 when an import is refused before its dialog comes up, which tells a refusal from a
    // dialog that was merely cancelled.
    int ImportShown = 0;
    std::function<void(TDefImportDlg&)> Import;

private:
    IMapInterfacePtr FOldMap;
    // This and the next hook are saved when the fixture is constructed, which is before SetUp
    // replaces them.
    std::function<int(QDialog&)> FOldExec = TAplikRes::ExecDialog;
    std::function<void(TInputEditDlg&)> FOldShown = TInputEditDlg::OnShownForTest;
    std::unique_ptr<TMessagePresenterScope> Presenter;
    std::unique_ptr<TProgressPresenterScope> ProgressScope;
};

// ---- opening ---------------------------------------------------------------------------------

TEST_F(DefsDialog, AMissingTableAnsweredYesIsCreatedWithThePaletteAndThreeEmptyTabs)
{
    // Confirms the starting state: with the table already there, the question tested below would
    // never be asked.
    ASSERT_FALSE(TGrfFile::Exists(Db, Tbl));
    TDefsDlg& d = Open();
    EXPECT_EQ(Shown, QStringList{QStringLiteral("Tabulka definic Znacky neexistuje.<br>Založit?")});
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Správce definic - Znacky"));
    EXPECT_TRUE(TGrfFile::Exists(Db, Tbl));
    // The palette shows who made the table: the dialog fills one of 120 entries, while a table
    // made by File() has none.
    EXPECT_EQ(File()->GetPalette().size(), 120);
    for (uint8_t kind : {134, 135, 136}) {
        d.SetDefKind(kind);
        EXPECT_EQ(d.DefKind(), kind);
        EXPECT_TRUE(d.Rows().isEmpty()) << int(kind);
        // The text begins with a space, and without a selection it gives the total alone, with no
        // slash.
        EXPECT_EQ(d.StatusText(), QStringLiteral(" Počet definic: 0"));
        // Without rows there is nothing to report or export, but adding the first definition has
        // to stay possible.
        EXPECT_FALSE(d.A_Report->isEnabled());
        EXPECT_FALSE(d.A_ExportAll->isEnabled());
        EXPECT_TRUE(d.A_Insert->isEnabled());
    }
}

TEST_F(DefsDialog, AMissingTableAnsweredNoClosesWithoutCreatingIt)
{
    Answer = false;
    // Opened directly, because the helper Open expects success, while here a refusal is the right
    // outcome.
    TDefsDlg d;
    EXPECT_FALSE(d.Open(Db, Tbl, QString()));
    EXPECT_EQ(Shown.size(), 1);
    EXPECT_FALSE(TGrfFile::Exists(Db, Tbl));
    // After a refusal the dialog must not hold a file object either.
    EXPECT_FALSE(d.ObjFile());
}

TEST_F(DefsDialog, AnExistingTableOpensWithoutAQuestionOrANewPalette)
{
    // Storing through the helper creates the table beforehand, which is why no question appears
    // and why the palette below is still empty.
    Put({defsamples::Point(1, QStringLiteral("Bod"))});
    TDefsDlg& d = Open();
    EXPECT_TRUE(Shown.isEmpty());
    EXPECT_TRUE(File()->GetPalette().isEmpty());
    EXPECT_EQ(Listed(d), QStringList{QStringLiteral("1 Bod")});
    // Nothing was selected by the test: the dialog shows the details of a definition as soon as it
    // opens.
    EXPECT_TRUE(d.Memo->toPlainText().contains(QStringLiteral("Číslo: 1"))) << d.Memo->toPlainText().toStdString();
    // The preview has a text of its own for when it cannot draw; an empty one means that the
    // definition was drawn.
    EXPECT_TRUE(d.Preview->ShownMessage().isEmpty()) << d.Preview->ShownMessage().toStdString();
}

TEST_F(DefsDialog, TheTabAndTheDefinitionShownLastComeBackNextTime)
{
    Put({defsamples::Hatch(1, QStringLiteral("A")), defsamples::Hatch(2, QStringLiteral("B")),
         defsamples::Hatch(3, QStringLiteral("C"))});
    TDefsDlg& d = Open(136);
    d.SelectNumbers({2});
    // Closing is what writes the tab and the number to the configuration, so the values are read
    // only after it.
    d.reject();
    EXPECT_EQ(Cfg->Store->ReadInteger(TDefsDlg::Section, QStringLiteral("DefKind"), 0), 136);
    EXPECT_EQ(Cfg->Store->ReadInteger(TDefsDlg::Section, QStringLiteral("DefNumber"), 0), 2);
    // Not through Open, whose call of SetDefKind would choose the points and hide the tab that was
    // restored.
    Dialog = std::make_unique<TDefsDlg>();
    ASSERT_TRUE(Dialog->Open(Db, Tbl, QString()));
    Dialog->show();
    EXPECT_EQ(Dialog->DefKind(), 136);
    EXPECT_EQ(Dialog->TabControl->currentIndex(), 2);
    EXPECT_EQ(Dialog->DefNumber(), 2);
    EXPECT_TRUE(Dialog->Memo->toPlainText().contains(QStringLiteral("Číslo: 2")));
}

TEST_F(DefsDialog, TheFindCommandChoosesADefinitionBySightAndShowsIt)
{
    Put({defsamples::Point(1, QStringLiteral("Bod")), defsamples::Point(2, QStringLiteral("Kříž")),
         defsamples::Point(3, QStringLiteral("Trojúhelník"))});
    TDefsDlg& d = Open(134);
    d.SelectNumbers({1});
    // The Find command creates its dialog by class name, so the class has to be registered first;
    // the registration is taken back at the end of the test.
    RegisterDefSelectDlgClass();
    int32_t offered = -1;
    TDefSelectDlg::OnExecute = [&offered](TDefSelectDlg& D) {
        // Taken before anything is typed, so it shows the number with which the dialog was opened:
        // the current definition, 1.
        offered = D.FDefNumber;
        // Typing "troj" leaves "Trojúhelník" in the first row despite the different case, so the
        // index (0, 0) chosen next is definition 3 and not "Bod".
        D.SelectEdi->setText(QStringLiteral("troj"));
        D.Tree->setCurrentIndex(D.Model()->index(0, 0));
        return 1;
    };
    QAction* find = d.findChild<QAction*>(QStringLiteral("A_Find"));
    ASSERT_TRUE(find);
    EXPECT_TRUE(find->isEnabled());
    find->trigger();
    // The hook is static and its lambda refers to the local variable offered, so it has to be
    // cleared before the test returns.
    TDefSelectDlg::OnExecute = nullptr;
    RegisterClassCreator(QStringLiteral("TDefSelectDlg"), nullptr);
    EXPECT_EQ(offered, 1);
    EXPECT_EQ(d.DefNumber(), 3);
}

// ---- numbers ---------------------------------------------------------------------------------

TEST_F(DefsDialog, AddWithATakenNumberWarnsAndOpensNoEditor)
{
    Put({defsamples::Point(5, QStringLiteral("Kříž"))});
    TDefsDlg& d = Open();
    karbo::test::LogCapture log;
    // Only one answer is given. The dialog asks again after the warning, and that second input is
    // cancelled by the helper.
    AnswerInput({QStringLiteral("5"), QStringLiteral("Nový")});
    d.A_Insert->trigger();
    EXPECT_EQ(InputTitle, QStringLiteral("Přidat novou definici?"));
    EXPECT_EQ(Shown, QStringList{QStringLiteral("Definice s tímto číslem již existuje!")});
    // A request for the editor would leave its class name in the log, as the test of adding under
    // a free number shows, so its absence proves that the command stopped earlier.
    EXPECT_FALSE(log.Lines(mtInf).join(u'\n').contains(QStringLiteral("TObjDefDlg")));
    EXPECT_EQ(StoredList(134), QStringList{QStringLiteral("5 Kříž")});
}

struct TTakenNumberCase
{
    const char* Name;
    // True runs the copy command, false the add command; both ask for a number and a name in the
    // same way.
    bool Copy;
    // The number typed after the warning; none: the dialog is cancelled.
    const char* Second;
    // What the file holds afterwards, by number. Adding leaves it unchanged even under a free
    // number, because the record would come only from the editor.
    QStringList Stored;
};

// Lets GoogleTest name the case in its messages instead of printing the bytes of the structure.
void PrintTo(const TTakenNumberCase& C, std::ostream* Os) { *Os << C.Name; }

class DefsDialogTakenNumber : public DefsDialog, public testing::WithParamInterface<TTakenNumberCase>
{
};

// A taken number is warned about and the question comes back with the
// number and the name typed, so that only the number has to be changed.
TEST_P(DefsDialogTakenNumber, AsksAgainWithWhatWasTyped)
{
    const TTakenNumberCase& c = GetParam();
    Put({defsamples::Point(5, QStringLiteral("Kříž"))});
    TDefsDlg& d = Open();
    karbo::test::LogCapture log;
    QList<QStringList> answers{{QStringLiteral("5"), QStringLiteral("Nový")}};
    // A null Second leaves a single answer, so the repeated question finds none and is cancelled.
    if (c.Second)
        answers << QStringList{QString::fromUtf8(c.Second), QStringLiteral("Nový")};
    AnswerInputs(answers);
    (c.Copy ? d.A_Copy : d.A_Insert)->trigger();
    EXPECT_EQ(Shown, QStringList{QStringLiteral("Definice s tímto číslem již existuje!")});
    // Fatal, because the next line reads the second element, which exists only if the question did
    // come back.
    ASSERT_GE(Asked.size(), 2);
    // The first input was filled with 5 and "Nový", and the second one must open with those values
    // and not with its defaults.
    EXPECT_EQ(Asked[1], (QStringList{QStringLiteral("5"), QStringLiteral("Nový")}));
    EXPECT_EQ(Asked.size(), 2);
    EXPECT_EQ(StoredList(134), c.Stored);
    // The editor is asked for only once a free number is given.
    const QString lines = log.Lines(mtInf).join(u'\n') + log.Lines(mtErr).join(u'\n');
    // Copying stores the record itself and never needs the editor, and a cancelled command does
    // not get that far. Of the four cases only AddFreeSecond should name the class.
    EXPECT_EQ(lines.contains(QStringLiteral("TObjDefDlg")), !c.Copy && c.Second) << lines.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Commands, DefsDialogTakenNumber,
    testing::Values(TTakenNumberCase{"AddCancelled", false, nullptr, {QStringLiteral("5 Kříž")}},
                    TTakenNumberCase{"AddFreeSecond", false, "8", {QStringLiteral("5 Kříž")}},
                    TTakenNumberCase{"CopyCancelled", true, nullptr, {QStringLiteral("5 Kříž")}},
                    TTakenNumberCase{"CopyFreeSecond", true, "8", {QStringLiteral("5 Kříž"), QStringLiteral("8 Nový")}}),
    [](const testing::TestParamInfo<TTakenNumberCase>& I) { return std::string(I.param.Name); });

TEST_F(DefsDialog, AddWithAFreeNumberAsksTheEditorByClassName)
{
    Put({defsamples::Point(5, QStringLiteral("Kříž"))});
    TDefsDlg& d = Open();
    karbo::test::LogCapture log;
    AnswerInput({QStringLiteral("8"), QStringLiteral("Nový")});
    d.A_Insert->trigger();
    EXPECT_TRUE(Shown.isEmpty());
    const QString lines = log.Lines(mtInf).join(u'\n') + log.Lines(mtErr).join(u'\n');
    // The editor's class is not registered here, so asking for it ends in this message. That is
    // enough to show that the free number 8 was accepted, and nothing is stored.
    EXPECT_TRUE(lines.contains(QStringLiteral("TObjDefDlg není k dispozici"))) << lines.toStdString();
    EXPECT_EQ(StoredList(134), QStringList{QStringLiteral("5 Kříž")});
}

TEST_F(DefsDialog, CopyStoresUnderTheNumberAndNameGiven)
{
    Put({defsamples::Point(5, QStringLiteral("Kříž"))});
    TDefsDlg& d = Open();
    AnswerInput({QStringLiteral("9"), QStringLiteral("Kříž 2")});
    d.A_Copy->trigger();
    EXPECT_EQ(InputTitle, QStringLiteral("Zkopírovat definici?"));
    EXPECT_EQ(StoredList(134), (QStringList{QStringLiteral("5 Kříž"), QStringLiteral("9 Kříž 2")}));
    // The whole content is compared with a newly made point 9, so the copy may differ from its
    // source in the number and the name and in nothing else.
    EXPECT_EQ(defsamples::Content(*Stored(134, 9)),
              defsamples::Content(*defsamples::Point(9, QStringLiteral("Kříž 2"))));
    // The new copy becomes the current definition, not the one it was made from.
    EXPECT_EQ(d.DefNumber(), 9);
}

struct RenameCase
{
    const char* Name;
    const char* Number;
    const char* NewName;
    QStringList Expected;
    // An empty list also marks the case as a successful one; the test chooses its comparison of
    // the content by it.
    QStringList Warnings;
};
void PrintTo(const RenameCase& c, std::ostream* os) { *os << c.Name; }

class DefsDialogRename : public DefsDialog, public testing::WithParamInterface<RenameCase>
{
};

TEST_P(DefsDialogRename, ChangesNumberAndNameOrNothing)
{
    const RenameCase& c = GetParam();
    Put({defsamples::Point(5, QStringLiteral("Kříž")), defsamples::Point(7, QStringLiteral("Kruh"))});
    // Taken before the dialog opens, to be compared byte for byte when the command is refused.
    const QByteArray content = defsamples::Content(*Stored(134, 5));
    TDefsDlg& d = Open();
    d.SelectNumbers({5});
    AnswerInput({QString::fromUtf8(c.Number), QString::fromUtf8(c.NewName)});
    d.A_Rename->trigger();
    EXPECT_EQ(InputTitle, QStringLiteral("Přesunout/přejmenovat definici?"));
    EXPECT_EQ(StoredList(134), c.Expected);
    EXPECT_EQ(Shown, c.Warnings);
    // Moving a definition must neither lose a row nor add one, whether it succeeds or is refused.
    EXPECT_EQ(Listed(d).size(), 2);
    const int32_t number = QString::fromUtf8(c.Number).toInt();
    if (c.Warnings.isEmpty()) {
        // After a success only the number and the name may change. For "12" and "Kříž" the record
        // under 12 must equal a newly made point with these two values.
        EXPECT_EQ(defsamples::Content(*Stored(134, number)),
                  defsamples::Content(*defsamples::Point(number, QString::fromUtf8(c.NewName))));
    } else {
        EXPECT_EQ(defsamples::Content(*Stored(134, 5)), content);
    }
}

// A definition's own number does not count as taken, so 5 to 5 just changes the name. The move to
// 12 places the definition after 7 in the list, which goes by number.
INSTANTIATE_TEST_SUITE_P(
    Cases, DefsDialogRename,
    testing::Values(RenameCase{"ToATakenNumber", "7", "Jiný",
                               {QStringLiteral("5 Kříž"), QStringLiteral("7 Kruh")},
                               {QStringLiteral("Definice s tímto číslem již existuje!")}},
                    RenameCase{"ToItsOwnNumber", "5", "Kříž velký",
                               {QStringLiteral("5 Kříž velký"), QStringLiteral("7 Kruh")},
                               {}},
                    RenameCase{"ToAFreeNumber", "12", "Kříž",
                               {QStringLiteral("7 Kruh"), QStringLiteral("12 Kříž")},
                               {}}),
    [](const testing::TestParamInfo<RenameCase>& i) { return std::string(i.param.Name); });

TEST_F(DefsDialog, ARenumberingWhoseInsertFailsKeepsTheOldRecord)
{
    Put({defsamples::Point(5, QStringLiteral("Kříž")), defsamples::Point(7, QStringLiteral("Kruh"))});
    const QByteArray content = defsamples::Content(*Stored(134, 5));
    // The number is taken, so the store refuses the insert under it.
    EXPECT_FALSE(TDefsDlg::MoveDefinition(File(), 134, 5, 7, QStringLiteral("Jiný")));
    EXPECT_EQ(StoredList(134), (QStringList{QStringLiteral("5 Kříž"), QStringLiteral("7 Kruh")}));
    EXPECT_EQ(defsamples::Content(*Stored(134, 5)), content);
}

TEST_F(DefsDialog, RenamingADefinitionLockedByAnotherUserShowsTheLock)
{
    Put({defsamples::Point(5, QStringLiteral("Kříž"))});
    // The lock must name the same kind and number as the record, here 134 and 5, or the dialog
    // would not run into it.
    ASSERT_TRUE(Other->Acquire(Db, Tbl, TGrfIdt::Make(134, 0, 0, 5), QString(), false));
    TDefsDlg& d = Open();
    AnswerInput({QStringLiteral("6"), QStringLiteral("Jiný")});
    d.A_Rename->trigger();
    // The lock is tried before the input is shown, so the user does not type a number that could
    // not be used anyway. An empty title means that no input dialog appeared.
    EXPECT_TRUE(InputTitle.isEmpty());
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Shown[0].contains(QStringLiteral("je uzamčeno jiným uživatelem"))) << Shown[0].toStdString();
    EXPECT_TRUE(Shown[0].contains(QStringLiteral("Petr"))) << Shown[0].toStdString();
    EXPECT_EQ(StoredList(134), QStringList{QStringLiteral("5 Kříž")});
}

// ---- batches ---------------------------------------------------------------------------------

TEST_F(DefsDialog, ADeleteBatchSkipsTheDefinitionLockedByAnotherUser)
{
    Put({defsamples::Point(1, QStringLiteral("A")), defsamples::Point(2, QStringLiteral("B")),
         defsamples::Point(3, QStringLiteral("C")), defsamples::Point(4, QStringLiteral("D")),
         defsamples::Point(5, QStringLiteral("E"))});
    // The locked definition is in the middle of the selection, so the test also shows that the
    // batch goes on to 3 after passing over 2.
    ASSERT_TRUE(Other->Acquire(Db, Tbl, TGrfIdt::Make(134, 0, 0, 2), QString(), false));
    // Cached before, so that the test sees it dropped.
    ASSERT_TRUE(Cache->CreateDefinition(ltGrf, Db, Tbl, QString(), 134, 0, 1, false));
    TDefsDlg& d = Open();
    d.SelectNumbers({1, 2, 3});
    // With a selection the text gives selected and all rows, here 3 of 5, before anything is
    // deleted.
    EXPECT_EQ(d.StatusText(), QStringLiteral(" Počet definic: 3 / 5"));
    d.A_Delete->trigger();
    EXPECT_EQ(Shown, QStringList{QStringLiteral("Smazat vybrané definice (3)?")});
    // Only the definition passed over leaves a line; the two deleted ones are not reported.
    EXPECT_EQ(Progress->Lines,
              QStringList{QStringLiteral("<icon=491> Definice bodového objektu 2 je uzamčeno jiným uživatelem")});
    EXPECT_EQ(StoredList(134), (QStringList{QStringLiteral("2 B"), QStringLiteral("4 D"), QStringLiteral("5 E")}));
    EXPECT_EQ(Listed(d).size(), 3);
    // The same call succeeded before the deletion. It must fail now, or maps would go on drawing a
    // definition that no longer exists.
    EXPECT_FALSE(Cache->CreateDefinition(ltGrf, Db, Tbl, QString(), 134, 0, 1, false));
}

TEST_F(DefsDialog, ASingleDeleteNamesTheDefinitionAndNoKeepsIt)
{
    Put({defsamples::Point(1, QStringLiteral("A")), defsamples::Point(2, QStringLiteral("B"))});
    TDefsDlg& d = Open();
    d.SelectNumbers({2});
    Answer = false;
    d.A_Delete->trigger();
    // One selected definition is named by number and name, whereas a batch is asked about by its
    // count, such as "(3)".
    EXPECT_EQ(Shown, QStringList{QStringLiteral("Smazat definici č. 2 - B?")});
    EXPECT_EQ(StoredList(134).size(), 2);
}

TEST_F(DefsDialog, TheStatusCountsSelectedAndAllRows)
{
    Put({defsamples::Point(1, QStringLiteral("A")), defsamples::Point(2, QStringLiteral("B")),
         defsamples::Point(3, QStringLiteral("C")), defsamples::Point(4, QStringLiteral("D")),
         defsamples::Point(5, QStringLiteral("E"))});
    TDefsDlg& d = Open();
    d.SelectNumbers({2, 4});
    EXPECT_EQ(d.StatusText(), QStringLiteral(" Počet definic: 2 / 5"));
    // An empty selection is a state of its own: the count returns to the plain total, and commands
    // on rows are disabled while the export of all rows stays available.
    d.SelectNumbers({});
    EXPECT_EQ(d.StatusText(), QStringLiteral(" Počet definic: 5"));
    EXPECT_FALSE(d.A_Delete->isEnabled());
    EXPECT_TRUE(d.A_ExportAll->isEnabled());
    EXPECT_FALSE(d.A_ExportSelected->isEnabled());
}

struct ChangeCase
{
    const char* Name;
    uint8_t Kind;
    // The action of the dialog and what it must do to each definition.
    std::function<QAction*(TDefsDlg&)> Action;
    // Left empty when the command asks only a yes/no question and shows no input.
    QStringList Input;
    // An empty text means that the messages are not checked; the pointer must not be null, as its
    // first character is read.
    const char* Question;
    // The same change made directly on a sample, giving the content that the command must have
    // stored.
    std::function<void(IObjDef&)> Expected;
};
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.Name; }

class DefsDialogChange : public DefsDialog, public testing::WithParamInterface<ChangeCase>
{
};

TEST_P(DefsDialogChange, ChangesEverySelectedDefinitionButTheLockedOne)
{
    const ChangeCase& c = GetParam();
    // Builds both the records stored at the start and the ones expected at the end, so the two
    // differ only by the change under test.
    auto make = [&c](int32_t Number) -> IObjDefPtr {
        switch (c.Kind) {
        case 135:
            return defsamples::Line(Number, QStringLiteral("L"));
        case 136:
            return defsamples::Hatch(Number, QStringLiteral("H"));
        default:
            return defsamples::Point(Number, QStringLiteral("P"));
        }
    };
    Put({make(1), make(2), make(3)});
    ASSERT_TRUE(Other->Acquire(Db, Tbl, TGrfIdt::Make(c.Kind, 0, 0, 3), QString(), false));
    const QByteArray untouched = defsamples::Content(*make(3));
    // Puts the old form of definition 1 into the cache. Without it the last check would read a
    // fresh copy and could not notice a stale one.
    ASSERT_TRUE(Cache->CreateDefinition(ltGrf, Db, Tbl, QString(), c.Kind, 0, 1, false));
    TDefsDlg& d = Open(c.Kind);
    d.SelectNumbers({1, 2, 3});
    if (!c.Input.isEmpty())
        AnswerInput(c.Input);
    c.Action(d)->trigger();
    if (*c.Question) {
        EXPECT_EQ(Shown, QStringList{QString::fromUtf8(c.Question)});
    }
    // Each expected record starts from a new sample and is changed once, so a command that turned
    // or resized a definition twice would not match.
    for (int32_t n : {1, 2}) {
        const IObjDefPtr expected = make(n);
        c.Expected(*expected);
        EXPECT_EQ(defsamples::Content(*Stored(c.Kind, n)), defsamples::Content(*expected)) << n;
    }
    EXPECT_EQ(defsamples::Content(*Stored(c.Kind, 3)), untouched);
    // One line, for the locked definition 3; the changed ones 1 and 2 leave none.
    EXPECT_EQ(Progress->Lines.size(), 1);
    // The changed definition is no longer served from the cache's old copy.
    const auto cached = std::dynamic_pointer_cast<IObjDef>(
        Cache->CreateDefinition(ltGrf, Db, Tbl, QString(), c.Kind, 0, 1, false));
    ASSERT_TRUE(cached);
    EXPECT_EQ(defsamples::Content(*cached), defsamples::Content(*Stored(c.Kind, 1)));
}

// Resizing takes two factors typed as text, and "0,5" with a decimal comma has to be read as 0.5.
// Lines are turned only by 180°, as their tab has no quarter turns.
INSTANTIATE_TEST_SUITE_P(
    Cases, DefsDialogChange,
    testing::Values(
        ChangeCase{"ResizePoints", 134, [](TDefsDlg& d) { return d.A_Resize; },
                   {QStringLiteral("2"), QStringLiteral("3")}, "",
                   [](IObjDef& D) { D.Resize(2, 3); }},
        ChangeCase{"ResizeLines", 135, [](TDefsDlg& d) { return d.A_Resize; },
                   {QStringLiteral("2"), QStringLiteral("0,5")}, "",
                   [](IObjDef& D) { D.Resize(2, 0.5); }},
        ChangeCase{"Rotate90Points", 134, [](TDefsDlg& d) { return d.A_Rotate90; }, {},
                   "Otočit vybrané definice o 90°?", [](IObjDef& D) { D.Rotate90(); }},
        ChangeCase{"Rotate180Lines", 135, [](TDefsDlg& d) { return d.A_Rotate180; }, {},
                   "Otočit vybrané definice o 180°?", [](IObjDef& D) { D.Rotate180(); }},
        ChangeCase{"Rotate270Hatches", 136, [](TDefsDlg& d) { return d.A_Rotate270; }, {},
                   "Otočit vybrané definice o 270°?", [](IObjDef& D) { D.Rotate270(); }},
        ChangeCase{"FlipHorizontalPoints", 134, [](TDefsDlg& d) { return d.A_FlipHorizontal; }, {},
                   "Převrátit vybrané definice horizontálně?", [](IObjDef& D) { D.FlipHorizontal(); }},
        ChangeCase{"FlipVerticalHatches", 136, [](TDefsDlg& d) { return d.A_FlipVertical; }, {},
                   "Převrátit vybrané definice vertikálně?", [](IObjDef& D) { D.FlipVertical(); }}),
    [](const testing::TestParamInfo<ChangeCase>& i) { return std::string(i.param.Name); });

struct TOwnTextCase
{
    const char* Name;
    const char* Action;
    const char* Caption;
    const char* Hint;
};

void PrintTo(const TOwnTextCase& C, std::ostream* Os) { *Os << C.Name; }

class DefsDialogToolTexts : public DefsDialog, public testing::WithParamInterface<TOwnTextCase>
{
};

// The tool bar's own captions and hints stay when a click on a row changes
// which commands are enabled.
TEST_P(DefsDialogToolTexts, StayWhenTheSelectionChangesTheActions)
{
    const TOwnTextCase& c = GetParam();
    Put({defsamples::Point(5, QStringLiteral("Kříž")), defsamples::Point(7, QStringLiteral("Hvězda"))});
    TDefsDlg& d = Open();
    QToolButton* button = nullptr;
    // The button is found through the object name of its default action, since its caption is the
    // very thing under test.
    for (QToolButton* b : d.ToolBar->findChildren<QToolButton*>())
        if (b->defaultAction() && b->defaultAction()->objectName() == QLatin1String(c.Action))
            button = b;
    ASSERT_TRUE(button);
    // No row, then one: the commands on rows are disabled and enabled again.
    d.SelectNumbers({});
    d.SelectNumbers({5});
    EXPECT_TRUE(button->defaultAction()->isEnabled());
    // Qt's QToolButton takes text and tool tip from its default action again whenever that action
    // changes, and enabling counts as a change. Captions that belong to the bar would be lost
    // then, unless they are kept apart from the action's.
    EXPECT_EQ(button->text(), QString::fromUtf8(c.Caption));
    EXPECT_EQ(button->toolTip(), QString::fromUtf8(c.Hint));
}

INSTANTIATE_TEST_SUITE_P(
    Items, DefsDialogToolTexts,
    testing::Values(TOwnTextCase{"Add", "A_Insert", "Přidat definici", "Přidat novou definici"},
                    TOwnTextCase{"Edit", "A_Edit", "Editovat vybranou definici", "Editovat vybranou definici"},
                    TOwnTextCase{"Copy", "A_Copy", "Kopírovat vybranou definici", "Kopírovat vybranou definici"},
                    TOwnTextCase{"Delete", "A_Delete", "Vymazat vybrané definice", "Vymazat vybrané definice"},
                    TOwnTextCase{"Rename", "A_Rename", "Přejmenovat definici", "Přejmenovat vybranou definici"}),
    [](const testing::TestParamInfo<TOwnTextCase>& I) { return std::string(I.param.Name); });

TEST_F(DefsDialog, TheLineTabOffersNoQuarterTurns)
{
    // Both definitions have number 1: numbers are unique only within a kind, so a line and a point
    // can share one.
    Put({defsamples::Line(1, QStringLiteral("L")), defsamples::Point(1, QStringLiteral("P"))});
    TDefsDlg& d = Open(135);
    EXPECT_FALSE(d.A_Rotate90->isVisible());
    EXPECT_FALSE(d.A_Rotate270->isVisible());
    EXPECT_TRUE(d.A_Rotate180->isVisible());
    // Going back to the points must show the quarter turns again, so hiding them cannot be done
    // once for good.
    d.SetDefKind(134);
    EXPECT_TRUE(d.A_Rotate90->isVisible());
    EXPECT_TRUE(d.A_Rotate270->isVisible());
}

TEST_F(DefsDialog, TheReportListsTheRowsUnderTheCaption)
{
    Put({defsamples::Point(1, QStringLiteral("Cyril")), defsamples::Point(2, QStringLiteral("Adam"))});
    TDefsDlg& d = Open();
    QString title;
    QByteArray page;
    // Puts the hook back when the scope ends, also after a failed check. It is declared after
    // title and page, so it is destroyed before them and the hook never refers to dead variables.
    struct TRestore
    {
        decltype(THtmlReport::ShowWindow) Saved = THtmlReport::ShowWindow;
        ~TRestore() { THtmlReport::ShowWindow = Saved; }
    } restore;
    // The page arrives as the path of a file, so its content is read here, within the call.
    THtmlReport::ShowWindow = [&](const QString& Title, const QString& Page, const QStringList&) {
        title = Title;
        QFile f(Page);
        if (f.open(QIODevice::ReadOnly))
            page = f.readAll();
    };
    d.A_Report->trigger();
    EXPECT_EQ(title, QStringLiteral("Správce definic - Znacky"));
    EXPECT_TRUE(page.contains("<h1>")) << page.toStdString();
    // The rows are sorted by name at first: Adam, number 2, stands before Cyril, number 1.
    EXPECT_LT(page.indexOf("Adam"), page.indexOf("Cyril"));
    EXPECT_GT(page.indexOf("Adam"), page.indexOf("<h1>"));
}

// ---- export ----------------------------------------------------------------------------------

TEST_F(DefsDialog, ExportOfAllRowsFollowsTheShownSort)
{
    // The three names make the order by name differ from the one by number, and "adam" in lower
    // case would come last if capitals were sorted first.
    Put({defsamples::Point(1, QStringLiteral("Cyril")), defsamples::Point(2, QStringLiteral("adam")),
         defsamples::Point(3, QStringLiteral("Bedřich"))});
    TDefsDlg& d = Open();
    FileName = Dir.file(QStringLiteral("podle-nazvu"));
    d.A_ExportAll->trigger();
    QList<IObjDefPtr> read;
    // The name was given without an extension, and the export has to add ".def" to it.
    ASSERT_EQ(ReadDefsFile(FileName + QStringLiteral(".def"), 134, read), TDefsFileStatus::Read);
    // By name the rows are adam (2), Bedřich (3) and Cyril (1), and the file keeps that order.
    EXPECT_EQ(Numbers(read), (QList<int32_t>{2, 3, 1}));

    d.Tree->OnHeaderClick(d.Tree, DefsTree::colNumber);
    FileName = Dir.file(QStringLiteral("podle-cisla.def"));
    d.A_ExportAll->trigger();
    // The same list is used again: reading replaces its content, so three numbers are expected
    // here and not six.
    ASSERT_EQ(ReadDefsFile(FileName, 134, read), TDefsFileStatus::Read);
    EXPECT_EQ(Numbers(read), (QList<int32_t>{1, 2, 3}));
}

struct ExportCase
{
    const char* Name;
    uint8_t Kind;
};
void PrintTo(const ExportCase& c, std::ostream* os) { *os << c.Name; }

class DefsDialogExport : public DefsDialog, public testing::WithParamInterface<ExportCase>
{
};

TEST_P(DefsDialogExport, WritesWellFormedFilesThatReadBackEqual)
{
    const uint8_t kind = GetParam().Kind;
    // Two definitions of each kind, so that an export mixing kinds would be noticed by its count
    // as well as by its content.
    Put({defsamples::Point(1, QStringLiteral("Bod")), defsamples::Point(4, QStringLiteral("Kříž")),
         defsamples::Line(2, QStringLiteral("Čára")), defsamples::Line(6, QStringLiteral("Čárka")),
         defsamples::Hatch(3, QStringLiteral("Šrafa")), defsamples::Hatch(5, QStringLiteral("Mříž"))});
    TDefsDlg& d = Open(kind);
    FileName = Dir.file(QStringLiteral("vse.def"));
    d.A_ExportAll->trigger();
    EXPECT_TRUE(XmlError(FileName).isEmpty()) << XmlError(FileName).toStdString();
    QList<IObjDefPtr> read;
    ASSERT_EQ(ReadDefsFile(FileName, kind, read), TDefsFileStatus::Read);
    ASSERT_EQ(read.size(), 2);
    for (const IObjDefPtr& r : read) {
        EXPECT_EQ(defsamples::XmlContent(*r), defsamples::XmlContent(*Stored(kind, r->GetNumber()))) << r->GetNumber();
        // The history goes through the file too: the creator read back is the logged-in user 5.
        EXPECT_EQ(r->GetHistory().CreationUser, 5u);
    }
    // Only the selected row.
    const int32_t last = read.last()->GetNumber();
    d.SelectNumbers({last});
    FileName = Dir.file(QStringLiteral("vybrane.def"));
    d.A_ExportSelected->trigger();
    EXPECT_TRUE(XmlError(FileName).isEmpty());
    ASSERT_EQ(ReadDefsFile(FileName, kind, read), TDefsFileStatus::Read);
    EXPECT_EQ(Numbers(read), QList<int32_t>{last});
    // The other kinds are not in the file.
    for (uint8_t other : {134, 135, 136})
        if (other != kind) {
            ASSERT_EQ(ReadDefsFile(FileName, other, read), TDefsFileStatus::Read);
            EXPECT_TRUE(read.isEmpty());
        }
}

INSTANTIATE_TEST_SUITE_P(Kinds, DefsDialogExport,
                         testing::Values(ExportCase{"Points", 134}, ExportCase{"Lines", 135},
                                         ExportCase{"Hatches", 136}),
                         [](const testing::TestParamInfo<ExportCase>& i) { return std::string(i.param.Name); });

TEST_F(DefsDialog, AnInterruptedExportWritesAWholeDocumentOfWhatWasDone)
{
    Put({defsamples::Point(1, QStringLiteral("A")), defsamples::Point(2, QStringLiteral("B")),
         defsamples::Point(3, QStringLiteral("C"))});
    TDefsDlg& d = Open();
    // The interrupt comes with the second step, after the definitions 1 and 2; the third is left
    // out, but the document still has to be closed properly.
    Progress->InterruptAfter = 2;
    FileName = Dir.file(QStringLiteral("cast.def"));
    d.A_ExportAll->trigger();
    EXPECT_TRUE(XmlError(FileName).isEmpty()) << XmlError(FileName).toStdString();
    QList<IObjDefPtr> read;
    ASSERT_EQ(ReadDefsFile(FileName, 134, read), TDefsFileStatus::Read);
    EXPECT_EQ(Numbers(read), (QList<int32_t>{1, 2}));
}

TEST_F(DefsDialog, ACancelledSaveDialogWritesNothing)
{
    Put({defsamples::Point(1, QStringLiteral("A"))});
    TDefsDlg& d = Open();
    FileName.clear();
    d.A_ExportAll->trigger();
    // The directory belongs to this test alone, so any file in it would come from the cancelled
    // export.
    EXPECT_TRUE(QDir(Dir.path()).entryList(QDir::Files).isEmpty());
}

// ---- import ----------------------------------------------------------------------------------

TEST_F(DefsDialog, AFileWithoutLineDefinitionsWarnsOnTheLineTab)
{
    // The stored line belongs to the table and not to the file, so it shows that a refused import
    // leaves the lines there untouched.
    Put({defsamples::Line(9, QStringLiteral("L"))});
    const IXmlDocumentPtr doc = NewDefsDocument();
    for (const IObjDefPtr& def : QList<IObjDefPtr>{defsamples::Point(1, QStringLiteral("A")),
                                                  defsamples::Point(2, QStringLiteral("B")),
                                                  defsamples::Hatch(3, QStringLiteral("C"))})
        AddDefToDocument(doc, *def);
    FileName = Dir.file(QStringLiteral("smes.def"));
    ASSERT_TRUE(SaveDefsDocument(doc, FileName));
    TDefsDlg& d = Open(135);
    d.A_Import->trigger();
    EXPECT_EQ(Shown, QStringList{QStringLiteral("V souboru ") + FileName +
                                 QStringLiteral(" nejsou žádné definice typu Uživatelský styl čáry")});
    // The file is checked for the kind of the current tab before the import dialog is created, so
    // the user never sees an empty list.
    EXPECT_EQ(ImportShown, 0);
    EXPECT_EQ(StoredList(135), QStringList{QStringLiteral("9 L")});
}

// Three points 1, 2, 3 named "nový" in a file, and the same numbers named
// "starý" in the graphic file.
class DefsDialogCollisions : public DefsDialog
{
protected:
    void SetUp() override
    {
        // The base comes first, since storing the old definitions needs the running engine and the
        // registered classes.
        DefsDialog::SetUp();
        Put({defsamples::Point(1, QStringLiteral("starý 1")), defsamples::Point(2, QStringLiteral("starý 2")),
             defsamples::Point(3, QStringLiteral("starý 3"))});
        const IXmlDocumentPtr doc = NewDefsDocument();
        for (int32_t n : {1, 2, 3})
            AddDefToDocument(doc, *defsamples::Point(n, QStringLiteral("nový %1").arg(n)));
        // The name stays in FileName, so the import command of each test gets this file from the
        // answered file dialog.
        FileName = Dir.file(QStringLiteral("nove.def"));
        ASSERT_TRUE(SaveDefsDocument(doc, FileName));
    }
};

TEST_F(DefsDialogCollisions, SkipAllAnsweredOnceChangesNothingAndAsksOnce)
{
    // The answer holds for the rest of the run: all three numbers collide, but only number 1 is
    // asked about.
    Progress->Answer = csSkipAll;
    Import = [](TDefImportDlg& i) {
        EXPECT_EQ(i.Rows().size(), 3);
        i.SelectAllItem->trigger();
        EXPECT_EQ(i.CountLabel->text(), QStringLiteral("Vybráno: 3/3"));
        i.OkBtn->click();
    };
    TDefsDlg& d = Open();
    d.A_Import->trigger();
    EXPECT_EQ(ImportTitle, QStringLiteral("Importovat definice bodových objektů"));
    EXPECT_EQ(Progress->Asked, QStringList{QStringLiteral("Import definic|Znacky|Definice č. 1 již existuje!")});
    // An answer for the rest may be given only if the question offered it.
    EXPECT_TRUE(Progress->Offered.Contains(csSkipAll));
    EXPECT_EQ(StoredList(134),
              (QStringList{QStringLiteral("1 starý 1"), QStringLiteral("2 starý 2"), QStringLiteral("3 starý 3")}));
}

TEST_F(DefsDialogCollisions, AddStoresUnderANewNumberAndKeepsTheOldRecord)
{
    Progress->Answer = csInsert;
    Import = [](TDefImportDlg& i) {
        i.SelectNumbers({2});
        EXPECT_EQ(i.CountLabel->text(), QStringLiteral("Vybráno: 1/3"));
        i.OkBtn->click();
    };
    TDefsDlg& d = Open();
    d.A_Import->trigger();
    EXPECT_EQ(Progress->Asked.size(), 1);
    // The new record goes under 4, the number following the stored 1, 2 and 3, and keeps the name
    // it had in the file.
    EXPECT_EQ(StoredList(134), (QStringList{QStringLiteral("1 starý 1"), QStringLiteral("2 starý 2"),
                                            QStringLiteral("3 starý 3"), QStringLiteral("4 nový 2")}));
    EXPECT_EQ(Listed(d).size(), 4);
}

TEST_F(DefsDialogCollisions, OverwriteReplacesAndAbortStopsAtOnce)
{
    TProgress* progress = Progress.get();
    TDefsDlg& d = Open();
    Import = [progress](TDefImportDlg& i) {
        i.SelectNumbers({1});
        // The answer is set before the button is pressed, so it is in force when the collisions of
        // this import are met.
        progress->Answer = csOverwrite;
        i.OkBtn->click();
    };
    d.A_Import->trigger();
    // The first of two collisions aborts: the second is never asked.
    Import = [progress](TDefImportDlg& i) {
        i.SelectNumbers({2, 3});
        progress->Answer = csAbort;
        i.OkBtn->click();
    };
    d.A_Import->trigger();
    // One question from each import. Number 3 was selected as well but is missing here, because
    // the abort at number 2 ended the run.
    EXPECT_EQ(Progress->Asked, (QStringList{QStringLiteral("Import definic|Znacky|Definice č. 1 již existuje!"),
                                            QStringLiteral("Import definic|Znacky|Definice č. 2 již existuje!")}));
    // The overwrite done by the first import stays; the abort in the second one leaves both 2 and
    // 3 as they were.
    EXPECT_EQ(StoredList(134),
              (QStringList{QStringLiteral("1 nový 1"), QStringLiteral("2 starý 2"), QStringLiteral("3 starý 3")}));
    EXPECT_EQ(defsamples::XmlContent(*Stored(134, 1)),
              defsamples::XmlContent(*defsamples::Point(1, QStringLiteral("nový 1"))));
}

TEST_F(DefsDialogCollisions, AQuestionClosedWithoutAnAnswerLeavesTheDefinitionOutAndAsksAgain)
{
    Progress->Answer = csNone;
    Import = [](TDefImportDlg& i) {
        i.SelectAllItem->trigger();
        i.OkBtn->click();
    };
    TDefsDlg& d = Open();
    d.A_Import->trigger();
    // Closing the question settles one definition only, unlike csSkipAll, so each of the three
    // collisions asks again.
    EXPECT_EQ(Progress->Asked.size(), 3);
    EXPECT_EQ(StoredList(134),
              (QStringList{QStringLiteral("1 starý 1"), QStringLiteral("2 starý 2"), QStringLiteral("3 starý 3")}));
}

TEST_F(DefsDialogCollisions, EachChangeIsOneActionOfTheChangeMemory)
{
    const auto archive = std::make_shared<TArchive>();
    // Set only after the old definitions were stored, so the log begins with the import and has no
    // entries for the preparation.
    Map->SetArchive(archive);
    Progress->Answer = csOverwriteAll;
    Import = [](TDefImportDlg& i) {
        i.SelectNumbers({1, 3});
        i.OkBtn->click();
    };
    TDefsDlg& d = Open();
    d.A_Import->trigger();
    d.SelectNumbers({2});
    d.A_Delete->trigger();
    d.SelectNumbers({3});
    d.A_Rotate180->trigger();
    // An import of two definitions is one action with two objects, while the deletion and the
    // turning each open an action of their own. A begin without its end, or an object outside the
    // pair, would break this order.
    EXPECT_EQ(archive->Log, (QStringList{QStringLiteral("begin import definice (DefsData)"), QStringLiteral("1 -+"),
                                         QStringLiteral("3 -+"), QStringLiteral("end"),
                                         QStringLiteral("begin smazat definici (DefsData)"), QStringLiteral("2 - "),
                                         QStringLiteral("end"), QStringLiteral("begin natočení definice (DefsData)"),
                                         QStringLiteral("3 -+"), QStringLiteral("end")}));
}

TEST_F(DefsDialog, ANewNumberIsImportedWithoutAQuestion)
{
    const IXmlDocumentPtr doc = NewDefsDocument();
    AddDefToDocument(doc, *defsamples::Hatch(4, QStringLiteral("Mříž")));
    FileName = Dir.file(QStringLiteral("srafy.def"));
    ASSERT_TRUE(SaveDefsDocument(doc, FileName));
    // OK is pressed without selecting anything first: the definition of the file is already
    // selected when the dialog opens.
    Import = [](TDefImportDlg& i) { i.OkBtn->click(); };
    // The table does not exist yet, so opening creates it after the question, which is answered
    // yes by default.
    TDefsDlg& d = Open(136);
    d.A_Import->trigger();
    EXPECT_EQ(ImportTitle, QStringLiteral("Importovat definice uživatelských šraf"));
    EXPECT_TRUE(Progress->Asked.isEmpty());
    EXPECT_EQ(StoredList(136), QStringList{QStringLiteral("4 Mříž")});
    EXPECT_EQ(Listed(d), QStringList{QStringLiteral("4 Mříž")});
}

struct RefusedImportCase
{
    const char* Name;
    // The file's bytes from a good file of one point definition.
    std::function<void(const QString& FileName)> Spoil;
    // May contain %1, which the test replaces by the path of the file, as this is known only at
    // run time.
    const char* Warning;
};
void PrintTo(const RefusedImportCase& c, std::ostream* os) { *os << c.Name; }

class DefsDialogRefusedImport : public DefsDialog, public testing::WithParamInterface<RefusedImportCase>
{
};

TEST_P(DefsDialogRefusedImport, WarnsAndImportsNothing)
{
    const RefusedImportCase& c = GetParam();
    const IXmlDocumentPtr doc = NewDefsDocument();
    AddDefToDocument(doc, *defsamples::Point(1, QStringLiteral("A")));
    FileName = Dir.file(QStringLiteral("spatny.def"));
    ASSERT_TRUE(SaveDefsDocument(doc, FileName));
    c.Spoil(FileName);
    // Creates the table beforehand; otherwise the question about creating it would stand in Shown
    // before the warning.
    File();
    TDefsDlg& d = Open();
    d.A_Import->trigger();
    // A copy that is not const, because replace changes the string in place.
    QString warning = QString::fromUtf8(c.Warning);
    EXPECT_EQ(Shown, QStringList{warning.replace(QStringLiteral("%1"), FileName)});
    EXPECT_EQ(ImportShown, 0);
    EXPECT_TRUE(StoredList(134).isEmpty());
}

QByteArray ReadAll(const QString& FileName)
{
    QFile f(FileName);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}
// Opening for writing empties the file first, and the data is flushed when the QFile goes out of
// scope. ReadAll, used as an argument, has finished by then, so reading and writing the same file
// is possible.
void WriteAll(const QString& FileName, const QByteArray& Bytes)
{
    QFile f(FileName);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DefsDialogRefusedImport,
    testing::Values(
        RefusedImportCase{"AnotherRoot",
                          [](const QString& F) {
                              // Each occurrence of the name is replaced, in the opening and the
                              // closing tag alike, so the file stays well formed and is refused
                              // for its structure alone.
                              WriteAll(F, ReadAll(F).replace("MapDefinitions", "MapObjects"));
                          },
                          "Soubor nemá požadovanou strukturu!"},
        RefusedImportCase{"ObjectCountAboveObjects",
                          [](const QString& F) {
                              // The file holds one object but now announces 4, which must be
                              // refused and not taken as a shorter list.
                              WriteAll(F, defsamples::SetElementText(ReadAll(F), 0, "object-count", "4"));
                          },
                          "Soubor nemá požadovanou strukturu!"},
        RefusedImportCase{"Of65MB",
                          [](const QString& F) {
                              QFile f(F);
                              // Grows the file to 65 MB, which is 68157440 bytes against the
                              // 67108864 of the 64 MB limit. The product is computed in 64 bits.
                              EXPECT_TRUE(f.resize(qint64(65) * 1024 * 1024));
                          },
                          "Soubor %1 je větší než 64 MB!"}),
    [](const testing::TestParamInfo<RefusedImportCase>& i) { return std::string(i.param.Name); });

TEST_F(DefsDialog, TheImportDialogPreviewsTheFocusedDefinitionThroughTheCache)
{
    const IXmlDocumentPtr doc = NewDefsDocument();
    AddDefToDocument(doc, *defsamples::Point(8, QStringLiteral("Ze souboru")));
    FileName = Dir.file(QStringLiteral("nahled.def"));
    ASSERT_TRUE(SaveDefsDocument(doc, FileName));
    // The import dialog is opened here without the definitions manager, which would otherwise have
    // created the table.
    File();
    TDefImportDlg i;
    ASSERT_TRUE(i.Open(134, FileName, Db, Tbl, QString()));
    i.show();
    EXPECT_EQ(i.windowTitle(), QStringLiteral("Importovat definice bodových objektů"));
    // The only definition is selected from the start, so the import could be confirmed at once.
    EXPECT_TRUE(i.OkBtn->isEnabled());
    EXPECT_TRUE(i.Memo->toPlainText().contains(QStringLiteral("Číslo: 8")));
    // Drawn from the file's definition, which the graphic file does not hold.
    EXPECT_TRUE(i.Preview->ShownMessage().isEmpty()) << i.Preview->ShownMessage().toStdString();
    // The definition from the file is lent to the cache just for the drawing. If it stayed there,
    // it could be drawn in place of stored ones later.
    EXPECT_FALSE(Cache->GetPreviewDef());
    i.ClearItem->trigger();
    // OK depends on the selection: with nothing selected there is nothing to import.
    EXPECT_FALSE(i.OkBtn->isEnabled());
    EXPECT_EQ(i.CountLabel->text(), QStringLiteral("Vybráno: 0/1"));
    // Inverting an empty selection selects the single row again, which brings the count from 0/1
    // to 1/1.
    i.InvertItem->trigger();
    EXPECT_EQ(i.CountLabel->text(), QStringLiteral("Vybráno: 1/1"));
}

} // namespace

} // namespace defsdlgtest
