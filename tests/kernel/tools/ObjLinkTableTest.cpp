// The link-table editor over a graphic file of a real store: the lock taken
// before the read and released on every way out (also when another user
// holds it), the open error and the question of a file without a table, OK
// inside one archived change with the cache told, a refused write answered
// False, the states of linked tables that exist, do not exist, lack the
// index "Idt" or need a password, the commands and their enabling, the
// report without passwords, the table held in memory, and the graphic-file
// layer's command that opens it.
#include "kernel/attributes/LevelsWorld.h"

#include "kernel/definitions/ObjLinkTable.h"
#include "kernel/ida/gui/OpenTableDlg.h"
#include "kernel/tools/ObjLinkTable.h"
#include "support/StoreFile.h"

#include <QApplication>
#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <ostream>

namespace objlinktabletest {

using levelsworld::u;
using grftest::Db;
using D = TfrmObjLinkTable;

// The identities whose locks the tests watch: kind 137 goes with Execute of linDb and kind 133
// with linDef, the three other parts zero. StoredLinks builds the same shape of identity from its
// Kind.
const TGrfIdt DbTableIdt = TGrfIdt::Make(137, 0, 0, 0);
const TGrfIdt DefTableIdt = TGrfIdt::Make(133, 0, 0, 0);

// Runs the editor without a person. The dialog hook shows the form and hands it to OnLink, the
// timer answers the table chooser, and the input hook types prepared texts. A test therefore fills
// OnLink, Choices and Inputs before the command that uses them and afterwards reads what the hooks
// recorded.
class LinkWorld : public levelsworld::LevelsWorld
{
public:
    void SetUp() override
    {
        LevelsWorld::SetUp();
        // A failed ASSERT in the base SetUp leaves only that function, so without this check the
        // hooks would be installed over a half-built world.
        if (HasFatalFailure())
            return;
        TfrmObjLinkTable::Register();
        FPrevExec = TAplikRes::ExecDialog;
        // Takes the place of the modal loop: the form is shown, OnLink works on it directly, and
        // its return value becomes the dialog's result, 1 for OK and 0 for Cancel. Without OnLink
        // the editor counts as cancelled.
        TAplikRes::ExecDialog = [this](QDialog& Dlg) {
            if (auto* form = dynamic_cast<TfrmObjLinkTable*>(&Dlg)) {
                ++LinkOpened;
                LinkCaption = form->windowTitle();
                form->show();
                return OnLink ? OnLink(*form) : int(QDialog::Rejected);
            }
            // Dialogs other than the editor keep the handler that was installed before, and fall
            // back to a real modal loop when there was none.
            return FPrevExec ? FPrevExec(Dlg) : Dlg.exec();
        };
        // The table chooser runs its own modal loop: it is answered from
        // inside it, as soon as it is the modal window.
        FChooserAnswer.setInterval(5);
        // Most ticks find no chooser, or one not yet visible, and do nothing; the next tick looks
        // again. The lambda may hold this because the timer is a member of the fixture and its
        // connection ends with it.
        QObject::connect(&FChooserAnswer, &QTimer::timeout, [this] {
            auto* chooser = qobject_cast<TOpenTableDlg*>(QApplication::activeModalWidget());
            if (!chooser || !chooser->isVisible())
                return;
            // The preset table and the lock flag are read before the answer overwrites FTable, so
            // they show what the command handed to the chooser.
            ChooserGiven << chooser->FTable;
            ChooserLocked << chooser->FDatabaseLock;
            // With no answer left the chooser is cancelled, so a command that opens it
            // unexpectedly ends instead of waiting forever.
            if (Choices.empty()) {
                chooser->reject();
                return;
            }
            const TIdaFullNames chosen = Choices.front();
            Choices.pop_front();
            // A multi-select chooser takes the whole prepared list, a single one only its first
            // name; an empty list then gives a default name, not an access out of range.
            if (chooser->FMultiSelect)
                chooser->FTables = chosen;
            else
                chooser->FTable = chosen.value(0);
            chooser->accept();
        });
        FChooserAnswer.start();
        // Each time an input dialog is shown its title and the text already in the first row are
        // noted, then a button is clicked, so the dialog's own handling of OK and Cancel runs.
        TInputEditDlg::OnShownForTest = [this](TInputEditDlg& Dlg) {
            InputTitles << Dlg.windowTitle();
            QLineEdit* edit = qobject_cast<QLineEdit*>(Dlg.RowControl(0));
            if (edit)
                InputPrefills << edit->text();
            // No text left means Cancel. This also ends commands that keep asking after a refused
            // name.
            if (Inputs.empty()) {
                QTest::mouseClick(Dlg.CancelBtn(), Qt::LeftButton);
                return;
            }
            if (edit)
                edit->setText(Inputs.front());
            Inputs.pop_front();
            QTest::mouseClick(Dlg.OkBtn(), Qt::LeftButton);
        };
        FPrevReport = THtmlReport::ShowWindow;
        THtmlReport::ShowWindow = [this](const QString& Title, const QString& FileName, const QStringList&) {
            ReportTitle = Title;
            // The page is turned into text byte by byte as Latin-1, so accented letters of a page
            // in another encoding do not survive; tests should search ReportPage for plain ASCII
            // parts.
            QFile file(FileName);
            if (file.open(QIODevice::ReadOnly))
                ReportPage = QString::fromLatin1(file.readAll());
        };
    }
    void TearDown() override
    {
        // The timer stops and the hooks, which hold this, are replaced before the base takes its
        // world down. The creator registered in SetUp is set back to null so it does not stay for
        // later tests.
        FChooserAnswer.stop();
        THtmlReport::ShowWindow = FPrevReport;
        TAplikRes::ExecDialog = FPrevExec;
        RegisterClassCreator(u("TfrmObjLinkTable"), nullptr);
        LevelsWorld::TearDown();
    }

    // An external table: with the identifier fields unless Bare, with the
    // index "Idt" when Indexed.
    void PutExternal(const QString& Name, bool Indexed, const QString& Password = QString(), bool Bare = false)
    {
        // A Bare table has only Kind and Text. The index "Idt" names Level, Specif and Number too,
        // so Bare goes together with Indexed false.
        TidaFields fields = Bare ? MakeIdaFields({TidaField::Make("Kind", "", idaByte, 0, fmData, "Druh"),
                                                  TidaField::Make("Text", "", idaAnsiString, 20, fmData, "Text")})
                                 : MakeIdaFields({TidaField::Make("Kind", "", idaByte, 0, fmData, "Druh"),
                                                  TidaField::Make("Level", "", idaWord16, 0, fmData, "Vrstva"),
                                                  TidaField::Make("Specif", "", idaInt32, 0, fmData, "Specifikace"),
                                                  TidaField::Make("Number", "", idaInt32, 0, fmData, "Číslo"),
                                                  TidaField::Make("Text", "", idaAnsiString, 20, fmData, "Text")});
        // A table without "Idt" still gets an index, ByText, so the state under test is the lack
        // of that one index and not of indexes altogether.
        TidaIndices indices =
            Indexed ? MakeIdaIndices({TidaIndex::Make("Idt", "Kind;Level;Specif;Number", "", true, true, false, false)})
                    : MakeIdaIndices({TidaIndex::Make("ByText", "Text", "", true, false, false, false)});
        const TidaTableInfo info = TidaTableInfo::Make(ftExternalDatabase, TVersion::Make(1, 0), 0, 7, u("Karbolinex"));
        // ASSERT_TRUE leaves only this helper: the failure is reported, but the calling test goes
        // on.
        ASSERT_TRUE(Store->Ida->TableCreate(Store->Session->GetName(), Db, Name, Password, fields, indices, info, false,
                                            QString()))
            << Store->Ida->GetLastErrorText().toStdString();
    }
    // Stores a link table of Kind in ROADS with the rows "name=database/table/password".
    void PutLinks(uint8_t Kind, const QList<TLinkRow>& Rows)
    {
        auto table = std::dynamic_pointer_cast<IObjLinkTable>(CreateMapObjectByKind(Kind));
        ASSERT_TRUE(table);
        for (const TLinkRow& r : Rows)
            ASSERT_TRUE(table->LinkAdd(r.Name, r.Table));
        IGrfFilePtr roads = OpenFile(u("ROADS"));
        ASSERT_TRUE(roads);
        ASSERT_TRUE(roads->ObjectWrite(std::dynamic_pointer_cast<IMapObject>(table), false));
        roads->Close();
        // The rows were written through the file, not through the cache, so it is emptied to make
        // the next definition come from what is stored now.
        Cache->EmptyCache();
    }
    // The stored rows of ROADS's table of Kind as "name=database/table/password";
    // "none" without a table.
    QStringList StoredLinks(uint8_t Kind)
    {
        // Reads through the file and not the cache, so the answer is what was really written. An
        // empty list means a table without rows, which differs from "none" and from "no file".
        IGrfFilePtr roads = OpenFile(u("ROADS"));
        if (!roads)
            return {u("no file")};
        const auto table =
            std::dynamic_pointer_cast<IObjLinkTable>(roads->ObjectRead(TGrfIdt::Make(Kind, 0, 0, 0)));
        roads->Close();
        if (!table)
            return {u("none")};
        return Lines(*table);
    }
    static QStringList Lines(const IObjLinkTable& Table)
    {
        // Empty parts keep their separators: a link A to EXT_A without database and password gives
        // "A=/EXT_A/".
        QStringList out;
        for (int i = 0; i < Table.GetLinkCount(); ++i)
            out << Table.GetLinkName(i) + QLatin1Char('=') + Table.GetLinkDatabaseName(i) + QLatin1Char('/') + Table.GetLinkTableName(i) +
                       QLatin1Char('/') + Table.GetLinkPassword(i);
        return out;
    }
    // The rows of the list, top down, as "name|database column|table".
    static QStringList Rows(TfrmObjLinkTable& F)
    {
        QStringList out;
        TcrTreeView& t = *F.trvObjLinkTables;
        // Takes the texts as shown, not the stored values: a link without a database has the words
        // for the active file's database in the middle part.
        for (PVirtualNode n = t.GetFirstNoInit(); n; n = t.GetNextNoInit(n))
            out << F.CellText(n, D::colName) + QLatin1Char('|') + F.CellText(n, D::colDatabase) + QLatin1Char('|') +
                       F.CellText(n, D::colTable);
        return out;
    }
    // Replaces the selection by the named rows, the last one found getting the focus; an empty
    // list selects nothing. A name without a row fails the test but the others are still selected.
    static void Select(TfrmObjLinkTable& F, const QStringList& Names)
    {
        F.trvObjLinkTables->ClearSelection();
        for (const QString& n : Names) {
            PVirtualNode node = F.FindRow(n);
            EXPECT_TRUE(node) << n.toStdString();
            if (node) {
                F.trvObjLinkTables->SetSelected(node, true);
                F.trvObjLinkTables->SetFocusedNode(node);
            }
        }
        // Called directly so that menu texts and enabled states fit the new selection as soon as
        // Select returns.
        F.UpdateActions();
    }
    static TIdaFullName T(const QString& Table, const QString& Database = QString(), const QString& Password = QString())
    {
        // The order changes here: T takes the table first because the database and password are
        // often left out, while Make takes the database first.
        return TIdaFullName::Make(Database, Table, Password);
    }
    // Edits the stored table of ROADS and returns only after the dialog hook has answered, so
    // OnLink has to be set before the call.
    bool Edit(TLinkFrmType Type = linDb) { return TfrmObjLinkTable::Execute(Type, Db, u("ROADS"), QString()); }

    std::function<int(TfrmObjLinkTable&)> OnLink;
    // One entry for each opening of the chooser, taken from the front.
    std::deque<TIdaFullNames> Choices;
    // One text for each input dialog shown, taken from the front; a refused name uses up its
    // entry.
    std::deque<QString> Inputs;
    QList<TIdaFullName> ChooserGiven;
    QList<bool> ChooserLocked;
    QStringList InputPrefills;
    QString LinkCaption;
    QString ReportTitle;
    QString ReportPage;
    // Tells an editor that never opened from one that was cancelled, since Execute answers false
    // in both cases.
    int LinkOpened = 0;

private:
    QTimer FChooserAnswer;
    std::function<int(QDialog&)> FPrevExec;
    std::function<void(const QString&, const QString&, const QStringList&)> FPrevReport;
};

// ---- the stored table: locks, loading and storing ------------------------------------------

TEST_F(LinkWorld, ALockOfAnotherUserWarnsOpensNothingAndAnswersFalse)
{
    // The table has to exist, even if empty, so that the only possible obstacle is the lock and
    // not the question about a missing table.
    PutLinks(137, {});
    ASSERT_TRUE(Other->Acquire(Db, u("ROADS"), DbTableIdt, u("editace"), false));
    EXPECT_FALSE(Edit());
    EXPECT_EQ(LinkOpened, 0);
    ASSERT_EQ(Messages.size(), 1);
    // The warning is the lock object's own last message, and it names the user who holds the lock.
    EXPECT_EQ(Messages[0], Mine->LastMsg());
    EXPECT_TRUE(Messages[0].contains(u("Petr"))) << Messages[0].toStdString();
}

TEST_F(LinkWorld, AGraphicFileThatCannotBeOpenedShowsTheOpenErrorAndReleasesTheLock)
{
    EXPECT_FALSE(TfrmObjLinkTable::Execute(linDef, Db, u("NOSUCH"), QString()));
    EXPECT_EQ(LinkOpened, 0);
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].contains(u("Nepodařilo se otevřít grafický soubor"))) << Messages[0].toStdString();
    // The lock is taken by name before the file is opened, so it can exist for a file that does
    // not. Other asks because what matters is whether a second user finds it free.
    EXPECT_TRUE(Other->Unlocked(Db, u("NOSUCH"), DefTableIdt, false));
}

TEST_F(LinkWorld, AFileWithoutTheTableAsksAndNoEndsWithFalse)
{
    // The prepared answer is No. The question itself is recorded in Messages, which is why one
    // message is expected although nothing went wrong.
    Answers = {false};
    EXPECT_FALSE(Edit());
    EXPECT_EQ(LinkOpened, 0);
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_EQ(Messages[0], u("Soubor neobsahuje tabulku externích databází.<BR>Chcete tabulku založit?<BR>Databáze: ") +
                               Db + u("<BR>Soubor: ROADS"));
    // Refusing must not leave an empty table behind, which would read back as an empty list
    // instead of "none".
    EXPECT_EQ(StoredLinks(137), QStringList{u("none")});
}

TEST_F(LinkWorld, YesEditsAnEmptyTableWhichOkStores)
{
    PutExternal(u("EXT_OK"), true);
    Answers = {true};
    OnLink = [this](TfrmObjLinkTable& F) {
        EXPECT_TRUE(Rows(F).isEmpty());
        // The name is asked first and the table chosen after it, so both answers are ready before
        // the click.
        Inputs = {u("E1")};
        Choices = {{T(u("EXT_OK"), Db)}};
        F.NewBtnClick();
        return 1;
    };
    EXPECT_TRUE(Edit());
    EXPECT_EQ(LinkCaption, u("Tabulka externích databází – ROADS"));
    // The chosen database is stored by name even when it is the one of the graphic file itself; it
    // is not shortened to an empty one.
    EXPECT_EQ(StoredLinks(137), QStringList{u("E1=") + Db + u("/EXT_OK/")});
    EXPECT_TRUE(Other->Unlocked(Db, u("ROADS"), DbTableIdt, false));
}

TEST_F(LinkWorld, OkIsOneArchivedChangeThatTellsTheCacheAndCancelStoresNothing)
{
    PutLinks(137, {{u("A"), T(u("EXT_A"))}});
    // Counts the links of the definition the cache hands out, -1 when there is none.
    const auto cached = [this] {
        const auto table = std::dynamic_pointer_cast<IObjLinkTable>(
            Cache->CreateDefinition(ltGrf, Db, u("ROADS"), QString(), 137, 0, 0, false));
        return table ? table->GetLinkCount() : -1;
    };
    // Puts the table with its one row into the cache. Without this first read the final 0 would
    // prove nothing, as the cache would simply load the new table.
    ASSERT_EQ(cached(), 1);
    // Cancel goes first because it has to leave row A in place for the OK round, which deletes it
    // again.
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        bool lockedInside = false;
        OnLink = [&](TfrmObjLinkTable& F) {
            // Asked from within the dialog: the other user must find the table locked while it is
            // being edited.
            lockedInside = !Other->Unlocked(Db, u("ROADS"), DbTableIdt, false);
            Select(F, {u("A")});
            F.DeleteBtnClick();
            return ok ? 1 : 0;
        };
        EXPECT_EQ(Edit(), ok);
        EXPECT_TRUE(lockedInside);
        EXPECT_TRUE(Other->Unlocked(Db, u("ROADS"), DbTableIdt, false));
    }
    // The dialog ran twice but only one begin and end are logged, so the cancelled round opened no
    // change.
    EXPECT_EQ(Steps->Log, (QStringList{u("begin změna tabulky externích databází (") + Db + u(")"), u("end")}));
    EXPECT_TRUE(StoredLinks(137).isEmpty());
    EXPECT_EQ(cached(), 0);
}

TEST_F(LinkWorld, ARefusedWriteShowsTheMessageAndAnswersFalseWithTheLockReleased)
{
    PutLinks(137, {{u("A"), T(u("EXT_A"))}});
    // The triggers let ROADS be read but abort updates and deletions in it. The link was stored
    // before them, so the write after OK meets an existing object and is refused.
    karbo::test::StoreFileExec(Dir.path(), u("CREATE TRIGGER refuse_update BEFORE UPDATE ON \"ROADS\" BEGIN "
                                             "SELECT RAISE(ABORT, 'refused'); END;"
                                             "CREATE TRIGGER refuse_delete BEFORE DELETE ON \"ROADS\" BEGIN "
                                             "SELECT RAISE(ABORT, 'refused'); END"));
    OnLink = [](TfrmObjLinkTable& F) {
        Select(F, {u("A")});
        F.DeleteBtnClick();
        return 1;
    };
    EXPECT_FALSE(Edit());
    ASSERT_FALSE(Messages.isEmpty());
    EXPECT_EQ(Messages.last(), u("<B>Objekt se nepodařilo zapsat!</B><BR>Objekt: <I>Tabulka externích databází</I><BR>"
                                 "Databáze: <I>") +
                                   Db + u("</I><BR>Soubor: <I>ROADS</I>"));
    // The deletion made in the dialog is lost and the stored row is still the old one.
    EXPECT_EQ(StoredLinks(137), QStringList{u("A=/EXT_A/")});
    // Two entries, as many as a successful change logs.
    EXPECT_EQ(Steps->Log.size(), 2);
    EXPECT_TRUE(Other->Unlocked(Db, u("ROADS"), DbTableIdt, false));
}

// ---- the states of the linked tables ----------------------------------------------------------

struct TStateCase
{
    const char* Name;
    // Linked without a database, so it is looked for in the database of the graphic file.
    const char* Table;
    TidaErrorNumber State;
    // The colour of the state text and of the other columns (invalid: the list's own).
    QColor StateColor;
    QColor OtherColor;
};

// Found by GoogleTest through the namespace of the type; failures then show the case name instead
// of the raw bytes of the struct.
void PrintTo(const TStateCase& C, std::ostream* Os) { *Os << C.Name; }

// EXT_BARE lacks both the identifier fields and the index "Idt", yet the field error is expected,
// so the fields count before the index. A missing table is the only case that also greys the other
// columns.
const TStateCase StateCases[] = {
    {"GoodTableGreen", "EXT_OK", idaNone, QColor(Qt::darkGreen), QColor()},
    {"WithoutIdtIndexRed", "EXT_NOIDT", idaTblInvalidIndexDef, QColor(Qt::red), QColor()},
    {"WithoutIdentifierFieldsRed", "EXT_BARE", idaTblInvalidFieldDef, QColor(Qt::red), QColor()},
    {"MissingTableLightRedAndGrey", "EXT_MISSING", idaTblUnknown, QColor(255, 166, 166), QColor(Qt::gray)},
};

class LinkStates : public LinkWorld, public testing::WithParamInterface<TStateCase>
{
};

TEST_P(LinkStates, StateTextAndColours)
{
    PutExternal(u("EXT_OK"), true);
    PutExternal(u("EXT_NOIDT"), false);
    PutExternal(u("EXT_BARE"), false, QString(), true);
    const TStateCase& c = GetParam();
    PutLinks(137, {{u("L"), T(u(c.Table))}});
    OnLink = [&](TfrmObjLinkTable& F) {
        PVirtualNode n = F.FindRow(u("L"));
        // An ASSERT needs a function returning void and this lambda returns int, so the missing
        // row is reported here and left by the return below.
        EXPECT_TRUE(n);
        if (!n)
            return 0;
        EXPECT_EQ(F.Data(n)->State.Number, c.State);
        EXPECT_EQ(F.CellText(n, D::colState), IdaErrorMessage(c.State));
        EXPECT_EQ(F.CellColor(n, D::colState), c.StateColor);
        EXPECT_EQ(F.CellColor(n, D::colTable), c.OtherColor);
        EXPECT_EQ(F.CellText(n, D::colDatabase), u("Databáze aktivního souboru (") + Db + u(")"));
        return 0;
    };
    EXPECT_FALSE(Edit());
    // The checks stand inside OnLink and would be skipped silently if the editor did not open, so
    // the opening is checked as well.
    EXPECT_EQ(LinkOpened, 1);
}

// The case names become the last part of the test names, as in StateTextAndColours/GoodTableGreen,
// so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, LinkStates, testing::ValuesIn(StateCases),
                         [](const testing::TestParamInfo<TStateCase>& I) { return std::string(I.param.Name); });

TEST_F(LinkWorld, AChangedFileThatNeedsAPasswordAsksForIt)
{
    PutExternal(u("EXT_OK"), true);
    PutExternal(u("EXT_PWD"), true, u("tajne"));
    PutLinks(137, {{u("L"), T(u("EXT_OK"))}});
    OnLink = [this](TfrmObjLinkTable& F) {
        Select(F, {u("L")});
        // The chooser gives no password, so the command finds the table closed and asks for one;
        // the text entered then has to bring the state back to idaNone.
        Choices = {{T(u("EXT_PWD"), Db)}};
        Inputs = {u("tajne")};
        F.ChangeBtnClick();
        EXPECT_EQ(InputTitles, QStringList{u("Nastavit heslo sdílení")});
        const TfrmObjLinkTable::TRowData* d = F.Data(F.FindRow(u("L")));
        EXPECT_EQ(d->State.Number, idaNone);
        EXPECT_EQ(d->Password, u("tajne"));
        return 1;
    };
    EXPECT_TRUE(Edit());
    EXPECT_EQ(StoredLinks(137), QStringList{u("L=") + Db + u("/EXT_PWD/tajne")});
}

// ---- commands ---------------------------------------------------------------------------------

struct TCommandCase
{
    const char* Name;
    // Runs inside the dialog over the links A (EXT_OK), B (EXT_MISSING, own
    // database named) and Def0 (EXT_NOIDT, password).
    std::function<void(LinkWorld& W, TfrmObjLinkTable& F)> Run;
};

void PrintTo(const TCommandCase& C, std::ostream* Os) { *Os << C.Name; }

// Each case starts with the same three links, so index 0 is A, 1 is B and 2 is Def0 in the checks
// on ObjLinkTable.
const TCommandCase CommandCases[] = {
    {"NewLinkWithAnExistingIdentifierWarns",
     [](LinkWorld& W, TfrmObjLinkTable& F) {
         // "a" clashes with the link A because letter case does not count. The single input title
         // shows that this command ends after the warning, without asking again or opening the
         // chooser.
         W.Inputs = {u("a")};
         F.NewBtnClick();
         EXPECT_EQ(W.InputTitles, QStringList{u("Nové připojení ...")});
         EXPECT_EQ(W.Messages, QStringList{u("Zvolený identifikátor již v tabulce externích databází existuje!<BR>"
                                             "Zvolte jiný název.")});
         EXPECT_TRUE(W.ChooserGiven.isEmpty());
     }},
    {"ThreeTablesAddedUnderDefSkipTheExistingDef0",
     [](LinkWorld& W, TfrmObjLinkTable& F) {
         // "Def0" is refused as a name in use and the command asks again. "Def" then serves as a
         // stem to be numbered: 0 is taken, so the three tables become Def1, Def2 and Def3.
         W.Inputs = {u("Def0"), u("Def")};
         W.Choices = {{LinkWorld::T(u("X1"), u("DB1")), LinkWorld::T(u("X2"), u("DB1")),
                       LinkWorld::T(u("X3"), u("DB1"))}};
         F.AddBtnClick();
         EXPECT_EQ(W.Messages, QStringList{u("Zvolený identifikátor již v tabulce externích databází existuje!<BR>"
                                             "Zvolte prosím jiný název.")});
         // The first three lines are the links the dialog started with; the added ones follow
         // them.
         EXPECT_EQ(LinkWorld::Lines(*F.ObjLinkTable()).mid(3),
                   (QStringList{u("Def1=DB1/X1/"), u("Def2=DB1/X2/"), u("Def3=DB1/X3/")}));
         EXPECT_EQ(F.trvObjLinkTables->SelectedCount(), 3);
     }},
    {"ChangingARowWithoutDatabaseKeepsTheGraphicFilesDatabase",
     [](LinkWorld& W, TfrmObjLinkTable& F) {
         LinkWorld::Select(F, {u("A")});
         W.Choices = {{LinkWorld::T(u("EXT_NOIDT"), Db)}};
         F.ChangeBtnClick();
         ASSERT_EQ(W.ChooserGiven.size(), 1);
         // Link A names no database, so the chooser is preset with the graphic file's one and with
         // FDatabaseLock on.
         EXPECT_EQ(W.ChooserGiven[0], LinkWorld::T(u("EXT_OK"), Db));
         EXPECT_EQ(W.ChooserLocked, QList<bool>{true});
         // After the change the database is written out in the link, and the column shows its
         // plain name instead of the words for the active file's database.
         EXPECT_EQ(LinkWorld::Lines(*F.ObjLinkTable()).first(), u("A=") + Db + u("/EXT_NOIDT/"));
         EXPECT_EQ(F.CellText(F.FindRow(u("A")), D::colDatabase), Db);
     }},
    {"RenamingOnlyInLetterCaseIsAccepted",
     [](LinkWorld& W, TfrmObjLinkTable& F) {
         LinkWorld::Select(F, {u("A")});
         // The name equals the old one apart from letter case. The row being renamed is not
         // counted as its own duplicate, otherwise this would warn as "a" does for a new link.
         W.Inputs = {u("a")};
         F.RenameBtnClick();
         EXPECT_TRUE(W.Messages.isEmpty());
         EXPECT_EQ(W.InputPrefills, QStringList{u("A")});
         EXPECT_TRUE(F.FindRow(u("a")));
         EXPECT_EQ(F.ObjLinkTable()->GetLinkName(0), u("a"));
     }},
    {"RenamingToAnotherExistingNameWarnsAndAsksAgain",
     [](LinkWorld& W, TfrmObjLinkTable& F) {
         LinkWorld::Select(F, {u("A")});
         // "b" clashes with B and gives the one warning; the command asks again and takes "C".
         W.Inputs = {u("b"), u("C")};
         F.RenameBtnClick();
         EXPECT_EQ(W.Messages.size(), 1);
         EXPECT_EQ(F.ObjLinkTable()->GetLinkName(0), u("C"));
     }},
    {"RemovingDeletesWithoutAQuestion",
     [](LinkWorld& W, TfrmObjLinkTable& F) {
         LinkWorld::Select(F, {u("A"), u("B")});
         EXPECT_EQ(F.DeleteMnu->text(), u("Odebrat soubory ..."));
         F.DeleteBtnClick();
         EXPECT_TRUE(W.Messages.isEmpty());
         EXPECT_EQ(LinkWorld::Rows(F).size(), 1);
         EXPECT_EQ(F.ObjLinkTable()->GetLinkCount(), 1);
         EXPECT_EQ(F.StatusText(), u(" Počet souborů : 1"));
     }},
    {"RemovingInvalidLinksDropsTheMissingTables",
     [](LinkWorld&, TfrmObjLinkTable& F) {
         EXPECT_TRUE(F.RemoveInvalidMnu->isEnabled());
         F.RemoveInvalidClick();
         EXPECT_FALSE(F.FindRow(u("B")));
         EXPECT_EQ(F.ObjLinkTable()->LinkIndex(u("B")), -1);
         // Only B goes. Def0 lacks the index "Idt" and is in error too, but its table exists, so
         // its link stays.
         EXPECT_EQ(F.ObjLinkTable()->GetLinkCount(), 2);
         // With no missing table left the command switches itself off.
         EXPECT_FALSE(F.RemoveInvalidMnu->isEnabled());
     }},
    {"TheActiveFilesDatabaseClearsTheSelectedDatabases",
     [](LinkWorld&, TfrmObjLinkTable& F) {
         LinkWorld::Select(F, {u("A"), u("B")});
         F.ActiveDatabaseClick();
         // B named its database and loses it; A had none and is selected to show that a mixed
         // selection is accepted.
         EXPECT_EQ(F.ObjLinkTable()->GetLinkDatabaseName(1), QString());
         EXPECT_EQ(F.CellText(F.FindRow(u("B")), D::colDatabase), u("Databáze aktivního souboru (") + Db + u(")"));
     }},
    {"TheMaskedPasswordChangesNothing",
     [](LinkWorld& W, TfrmObjLinkTable& F) {
         LinkWorld::Select(F, {u("Def0")});
         // A link with a password is offered as five asterisks. Getting the same asterisks back
         // means the user left the field alone, so the stored password must stay and not be
         // replaced by them.
         W.Inputs = {u("*****")};
         F.SetPasswordClick();
         EXPECT_EQ(W.InputPrefills, QStringList{u("*****")});
         EXPECT_EQ(F.ObjLinkTable()->GetLinkPassword(2), u("tajne"));
     }},
    {"ANewPasswordGoesToEverySelectedLink",
     [](LinkWorld& W, TfrmObjLinkTable& F) {
         LinkWorld::Select(F, {u("A"), u("B")});
         W.Inputs = {u("nove")};
         F.SetPasswordClick();
         // Neither selected link has a password, so the field starts empty and not with the mask.
         EXPECT_EQ(W.InputPrefills, QStringList{QString()});
         EXPECT_EQ(F.ObjLinkTable()->GetLinkPassword(0), u("nove"));
         EXPECT_EQ(F.ObjLinkTable()->GetLinkPassword(1), u("nove"));
         LinkWorld::Select(F, {u("A")});
         F.ClearPasswordClick();
         EXPECT_EQ(F.ObjLinkTable()->GetLinkPassword(0), QString());
     }},
    {"TheReportShowsNoPassword",
     [](LinkWorld& W, TfrmObjLinkTable& F) {
         F.ReportBtnClick();
         EXPECT_EQ(W.ReportTitle, u("Tabulka externích databází"));
         // The text stops before the first accented letter, because ReportPage is decoded as
         // Latin-1.
         EXPECT_TRUE(W.ReportPage.contains(u("<h1>Tabulka ext"))) << W.ReportPage.toStdString();
         EXPECT_TRUE(W.ReportPage.contains(u(" - ROADS</h1>")));
         EXPECT_TRUE(W.ReportPage.contains(u("EXT_NOIDT")));
         EXPECT_FALSE(W.ReportPage.contains(u("tajne")));
         // The full heading is checked on a report held in memory, where the accented letters are
         // still intact.
         THtmlReport report(u("x"));
         F.FillReport(report);
         EXPECT_EQ(report.Body().value(0), u("<h1>Tabulka externích databází - ROADS</h1>"));
     }},
};

class LinkCommands : public LinkWorld, public testing::WithParamInterface<TCommandCase>
{
};

TEST_P(LinkCommands, InsideTheDialog)
{
    PutExternal(u("EXT_OK"), true);
    PutExternal(u("EXT_NOIDT"), false);
    // The order of the rows fixes the indexes the cases use. EXT_MISSING is never created, which
    // makes B the missing table.
    PutLinks(137, {{u("A"), T(u("EXT_OK"))},
                   {u("B"), T(u("EXT_MISSING"), Db)},
                   {u("Def0"), T(u("EXT_NOIDT"), QString(), u("tajne"))}});
    OnLink = [this](TfrmObjLinkTable& F) {
        GetParam().Run(*this, F);
        return 0;
    };
    EXPECT_FALSE(Edit());
    EXPECT_EQ(LinkOpened, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, LinkCommands, testing::ValuesIn(CommandCases),
                         [](const testing::TestParamInfo<TCommandCase>& I) { return std::string(I.param.Name); });

// ---- enabling ---------------------------------------------------------------------------------

struct TEnableCase
{
    const char* Name;
    QStringList Selected;
    // change, rename, by graphic file, remove, password item, set password,
    // clear password, active database, report, remove invalid
    QList<bool> Enabled;
};

void PrintTo(const TEnableCase& C, std::ostream* Os) { *Os << C.Name; }

// Change and rename need exactly one row. Setting a password is off for a single link that has
// one, but on when A without a password is selected with Def0; clearing needs a password in the
// selection. Removing invalid links stays on throughout because B's missing table is in the list,
// selected or not.
const TEnableCase EnableCases[] = {
    {"NothingSelected", {}, {false, false, false, false, false, false, false, false, true, true}},
    {"OneWithoutDatabaseOrPassword", {u("A")}, {true, true, false, true, false, true, false, false, true, true}},
    {"OneWithItsOwnDatabase", {u("B")}, {true, true, true, true, false, true, false, true, true, true}},
    {"OneWithAPassword", {u("Def0")}, {true, true, false, true, true, false, true, false, true, true}},
    {"OneRefusingItsPassword", {u("P")}, {true, true, false, true, true, true, false, false, true, true}},
    {"TwoMixed", {u("A"), u("Def0")}, {false, false, false, true, false, true, true, false, true, true}},
};

class LinkEnabling : public LinkWorld, public testing::WithParamInterface<TEnableCase>
{
};

TEST_P(LinkEnabling, BySelection)
{
    PutExternal(u("EXT_OK"), true);
    PutExternal(u("EXT_PWD"), true, u("tajne"));
    PutLinks(137, {{u("A"), T(u("EXT_OK"))},
                   {u("B"), T(u("EXT_MISSING"), Db)},
                   {u("Def0"), T(u("EXT_OK"), QString(), u("x"))},
                   {u("P"), T(u("EXT_PWD"))}});
    OnLink = [this](TfrmObjLinkTable& F) {
        Select(F, GetParam().Selected);
        // The order must match the one described at TEnableCase::Enabled, as the lists are
        // compared position by position.
        const QList<bool> enabled{F.ChangeMnu->isEnabled(),        F.RenameMnu->isEnabled(),
                                  F.GrfDatabaseBtn->isEnabled(),   F.DeleteMnu->isEnabled(),
                                  F.PasswordBtn->isEnabled(),      F.SetPasswordMnu->isEnabled(),
                                  F.ClearPasswordMnu->isEnabled(), F.ActiveDatabaseMnu->isEnabled(),
                                  F.ReportMnu->isEnabled(),        F.RemoveInvalidMnu->isEnabled()};
        EXPECT_EQ(enabled, GetParam().Enabled);
        return 0;
    };
    EXPECT_FALSE(Edit());
}

INSTANTIATE_TEST_SUITE_P(Cases, LinkEnabling, testing::ValuesIn(EnableCases),
                         [](const testing::TestParamInfo<TEnableCase>& I) { return std::string(I.param.Name); });

// ---- the table in memory and the layer's command --------------------------------------------

TEST_F(LinkWorld, TheTableInMemoryTakesTheEditedRowsOnOkOnly)
{
    auto given = std::dynamic_pointer_cast<IObjLinkTable>(CreateMapObjectByKind(142));
    ASSERT_TRUE(given);
    given->LinkAdd(u("S"), T(u("SITE")));
    // Cancel first: it must leave the row S, which the OK round then removes from the very table
    // object passed in.
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        OnLink = [ok](TfrmObjLinkTable& F) {
            EXPECT_EQ(F.windowTitle(), u("Tabulka úložišť dokumentací"));
            Select(F, {u("S")});
            F.DeleteBtnClick();
            return ok ? 1 : 0;
        };
        EXPECT_EQ(TfrmObjLinkTable::Execute(linDocSite, Db, given), ok);
        EXPECT_EQ(given->GetLinkCount(), ok ? 0 : 1);
    }
    // Nothing was locked, read or archived.
    EXPECT_TRUE(Steps->Log.isEmpty());
    // The edit stayed in memory, so ROADS still has no table of this kind.
    EXPECT_EQ(StoredLinks(142), QStringList{u("none")});
}

TEST_F(LinkWorld, TheRegisteredCreatorWritesTheEditedCopyBack)
{
    auto given = std::dynamic_pointer_cast<IObjLinkTable>(CreateMapObjectByKind(142));
    ASSERT_TRUE(given);
    OnLink = [this](TfrmObjLinkTable& F) {
        Inputs = {u("N")};
        Choices = {{T(u("SITE"), Db)}};
        F.NewBtnClick();
        return 1;
    };
    // The creator gets its arguments by name, with the link type as text and the table as a shared
    // pointer inside a variant.
    QVariantMap params{{u("LinkType"), u("linDocSite")},
                       {u("DatabaseName"), Db},
                       {u("LinkTable"), QVariant::fromValue(given)},
                       {u("Right"), u("Tools\\Grf\\ActiveFile\\EditObjLinkDocSite")}};
    // OnLink fills Inputs and Choices anew on each run, so the same dialog script serves both
    // calls.
    EXPECT_TRUE(RunClassCreator(u("TfrmObjLinkTable"), params, u("test")));
    EXPECT_EQ(Lines(*given), QStringList{u("N=") + Db + u("/SITE/")});
    // A link file that gives no table gets the new one back.
    params.insert(u("LinkTable"), QVariant::fromValue(std::shared_ptr<IObjLinkTable>()));
    EXPECT_TRUE(RunClassCreator(u("TfrmObjLinkTable"), params, u("test")));
    // A null pointer gives the creator nothing to edit in place, so the result is read back from
    // the map under the same key.
    const auto back = params.value(u("LinkTable")).value<std::shared_ptr<IObjLinkTable>>();
    ASSERT_TRUE(back);
    EXPECT_EQ(Lines(*back), QStringList{u("N=") + Db + u("/SITE/")});
}

TEST_F(LinkWorld, TheLayersCommandOpensTheDefinitionFilesTable)
{
    // D links this file and is expected without an error; NODEFS is never opened here, so M stands
    // for a link to nothing.
    OpenFile(u("DEFS"))->Close();
    PutLinks(133, {{u("D"), T(u("DEFS"))}, {u("M"), T(u("NODEFS"))}});
    OnLink = [](TfrmObjLinkTable& F) {
        EXPECT_EQ(F.Data(F.FindRow(u("D")))->State.Number, idaNone);
        EXPECT_NE(F.Data(F.FindRow(u("M")))->State.Number, idaNone);
        // Any error number would satisfy the check above; this one settles that the file was not
        // found.
        EXPECT_FALSE(F.Data(F.FindRow(u("M")))->Exists);
        return 0;
    };
    QAction* a = Action(u("A_EditObjLinkTable"));
    ASSERT_TRUE(a);
    // The action runs within this call and the dialog hook answers it at once, so the result can
    // be checked directly afterwards.
    a->trigger();
    EXPECT_EQ(LinkOpened, 1);
    EXPECT_EQ(LinkCaption, u("Tabulka definičních souborů – ROADS"));
    EXPECT_TRUE(Other->Unlocked(Db, u("ROADS"), DefTableIdt, false));
}

} // namespace objlinktabletest
