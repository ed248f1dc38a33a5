// The code-list browser offscreen over a real code-list table of the embedded
// engine (several lists in one table), with the stand-in archive in the
// thread's registry, the record dialog answered through its own seam and the
// messages collected instead of shown.
#include "kernel/browsers/gui/BrwCodeFile.h"

#include "BrowserFormSupport.h"
#include "BrowserWorld.h"
#include "kernel/base/MapInterface.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/server/StandInServer.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <concepts>
#include <ostream>

namespace brwcodefiletest {

namespace {

// The database that BrowserWorld creates.
const QString Db = QStringLiteral("BrwData");
const QString Table = QStringLiteral("Codes");
const QString Towns = QStringLiteral("Towns");
const QString Rivers = QStringLiteral("Rivers");
// Both refusals are compared whole, markup included, so a change of wording in the form has to be
// repeated here.
const QString NumberTaken = QStringLiteral("Číslo položky číselníku již existuje !<br>Zadejte prosím jiné číslo.");
const QString NameTaken = QStringLiteral("Název položky číselníku již existuje !<br>Zadejte prosím jiný název.");

// The messages shown while the object lives, with their kinds; a question
// gets Answer.
class TMessages
{
public:
    TMessages()
        : FScope([this](TAniDialogType Kind, TMsgAlign, const QString&, const QString& Msg, int, bool, bool, bool&) {
              Kinds << Kind;
              Texts << Msg;
              // Only a question is answered by the test; any other message counts as confirmed.
              return Kind == dtQST ? Answer : true;
          })
    {
    }
    QList<TAniDialogType> Kinds;
    QStringList Texts;
    // Read at the moment a question comes, so a test can change it between two questions while the
    // form is open.
    bool Answer = true;

private:
    // Declared last, so it is set up after the lists its callback writes to and is gone before
    // they are destroyed.
    TMessagePresenterScope FScope;
};

// Answers every record dialog with Answer while it lives; the answer is
// called once per showing, with the showing's number from 0.
class TDialogAnswers
{
public:
    // The hook is one static member of the dialog, so two of these objects must not overlap: the
    // second takes the hook over, and the first to go clears it for both.
    explicit TDialogAnswers(std::function<void(TInputEditDlg&, int)> Answer)
    {
        TInputEditDlg::OnShownForTest = [this, Answer](TInputEditDlg& d) {
            Captions << d.windowTitle();
            // The answer gets the old count while Shown is already raised. The caption is noted
            // before the answer, which may close the dialog.
            Answer(d, Shown++);
        };
    }
    ~TDialogAnswers() { TInputEditDlg::OnShownForTest = nullptr; }
    TDialogAnswers(const TDialogAnswers&) = delete;
    TDialogAnswers& operator=(const TDialogAnswers&) = delete;

    int Shown = 0;
    QStringList Captions;
};

// Row 0 of the dialog holds the number and row 1 the name. A control of another type would give
// null here.
QLineEdit* NumberEdit(TInputEditDlg& d) { return qobject_cast<QLineEdit*>(d.RowControl(0)); }
QLineEdit* NameEdit(TInputEditDlg& d) { return qobject_cast<QLineEdit*>(d.RowControl(1)); }

// Fills in the dialog and confirms it. An empty Number leaves the number as the dialog proposed
// it, while the name is replaced even by an empty one.
void Enter(TInputEditDlg& d, const QString& Number, const QString& Name)
{
    if (!Number.isEmpty())
        NumberEdit(d)->setText(Number);
    NameEdit(d)->setText(Name);
    d.OkBtn()->click();
}

// Has to be called before the form is opened, because the call that opens it returns only after
// the form has closed.
void WhileOpen(const std::function<void(TBrwCodeFile&)>& Body) { karbo::test::WhileModal<TBrwCodeFile>(Body); }

// Reads the number from the record held by the grid's row, not from the displayed text. Node must
// not be null.
int RowNumber(TBrwCodeFile& f, PVirtualNode Node)
{
    return f.IdaBrowser->DataSource()->GetTrueValue(f.IdaBrowser->Row(Node)->Record.data(), "Number").toInt();
}

// The numbers in the order in which the grid shows them, so comparing the result checks the
// sorting as well as the content.
QList<int> RowNumbers(TBrwCodeFile& f)
{
    QList<int> numbers;
    for (const auto& node : f.IdaBrowser->RootNode()->Children)
        numbers << RowNumber(f, node.get());
    return numbers;
}

// A missing row is recorded as a failure but does not stop the test, so callers get null and have
// to cope with it.
PVirtualNode NodeOf(TBrwCodeFile& f, int Number)
{
    for (const auto& node : f.IdaBrowser->RootNode()->Children)
        if (RowNumber(f, node.get()) == Number)
            return node.get();
    ADD_FAILURE() << "no row " << Number;
    return nullptr;
}

// Empty when the row is missing, so the comparison in the test fails too instead of reading
// through null.
QString RowName(TBrwCodeFile& f, int Number)
{
    const PVirtualNode node = NodeOf(f, Number);
    return node ? f.IdaBrowser->DataSource()->GetTrueValue(f.IdaBrowser->Row(node)->Record.data(), "Name").toString()
                : QString();
}

void Focus(TBrwCodeFile& f, int Number) { f.IdaBrowser->SetFocusedNode(NodeOf(f, Number)); }

// Asks the model for the state of each box, which is what the view draws, and not the selection
// table behind it. Tests read that table separately through SelectCodeFile().
QList<int> CheckedRows(TBrwCodeFile& f)
{
    QList<int> numbers;
    QAbstractItemModel* model = f.IdaBrowser->model();
    for (const auto& node : f.IdaBrowser->RootNode()->Children) {
        const QModelIndex cell = f.IdaBrowser->IndexOf(node.get(), f.SelectFieldColumn());
        if (model->data(cell, Qt::CheckStateRole).toInt() == Qt::Checked)
            numbers << RowNumber(f, node.get());
    }
    return numbers;
}

// Sets the state through the model, the way an editable check box does in Qt, so the form's own
// handling of a mark runs. The row must be among those shown.
void ClickBox(TBrwCodeFile& f, int Number, bool Checked)
{
    const QModelIndex cell = f.IdaBrowser->IndexOf(NodeOf(f, Number), f.SelectFieldColumn());
    f.IdaBrowser->model()->setData(cell, Checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

// Keeps the order of the records, which lets tests check the order of an answer too.
QList<int> NumbersOf(const TCodeFileRecs& Recs)
{
    QList<int> numbers;
    for (const TCodeFileRec& r : Recs)
        numbers << r.Number;
    return numbers;
}

// A row of a case table: its name is the case's name in the output.
struct TNamedCase
{
    const char* Name;
};

// GoogleTest finds this by argument lookup and prints the case's name in a failure; without it the
// rows would be printed as raw bytes. The constraint keeps it from catching other types.
template <class T>
    requires std::derived_from<T, TNamedCase>
void PrintTo(const T& c, std::ostream* os)
{
    *os << c.Name;
}

// GoogleTest accepts only letters, digits and underscores in these names, and they must be unique
// within one suite.
template <class T>
std::string CaseName(const testing::TestParamInfo<T>& i)
{
    return i.param.Name;
}

// Each test starts with a fresh world and one table holding two lists with overlapping numbers,
// Towns 1 to 7 and Rivers 1 to 10. A form that mixed the lists up would show it in its rows.
class BrwCodeFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        World = std::make_unique<BrowserWorld>();
        Archive = std::make_shared<TStandInArchiveMgr>();
        // The fixture keeps its own pointer, so the recorded steps can be read even after a test
        // takes the archive out of the registry.
        Map->SetArchive(Archive);
        TIdaError error;
        Codes = TCodeFile::Open(ftCodeBook, Db, Table, true, error);
        ASSERT_TRUE(Codes) << IdaErrorToStr(error).toStdString();
        // Item 2 is written in small letters on purpose of the tests below, which look it up as
        // PRAHA and rename it to Praha.
        for (int i = 1; i <= 7; ++i)
            ASSERT_TRUE(Codes->Add(Towns, "Města", i, i == 2 ? QStringLiteral("praha") : QStringLiteral("Město %1").arg(i)));
        // Number 3 exists already, so this replaces its name and adds no row. Towns then reads
        // Město 1, praha, Brno, Město 4 and so on to Město 7.
        ASSERT_TRUE(Codes->Write({Towns, "Města", 3, "Brno"}));
        for (int i = 1; i <= 10; ++i)
            ASSERT_TRUE(Codes->Add(Rivers, "Řeky", i, QStringLiteral("Řeka %1").arg(i)));
    }
    void TearDown() override
    {
        TInputEditDlg::OnShownForTest = nullptr;
        // Codes is null when SetUp failed to open the table, and TearDown runs even then. The
        // table is closed before the world that serves it goes.
        if (Codes)
            Codes->Close();
        Codes.reset();
        Archive.reset();
        World.reset();
    }

    // The list as it is stored now, read through a table of its own.
    TCodeFileRecs Stored(const QString& CodeName)
    {
        TIdaError error;
        const ICodeFilePtr file = TCodeFile::Open(ftCodeBook, Db, Table, false, error);
        TCodeFileRecs recs;
        // A failed opening or reading is recorded and gives what was read, possibly nothing, so a
        // test that indexes the result relies on this having worked.
        EXPECT_TRUE(file && file->ReadAll(CodeName, recs));
        if (file)
            file->Close();
        return recs;
    }
    // A record of the table as the archive writes it down.
    QString RecordXml(const TCodeFileRec& Rec)
    {
        const IidaDataSourcePtr table = Codes->GetDataSource();
        // The fields are set in a separate buffer, so the table itself is not touched. The text
        // comes from the table's own conversion, which spares the tests from spelling out the XML.
        TidaRecordBuffer rec(table);
        rec.Set("CodeName", Rec.CodeName);
        rec.Set("CodeCaption", Rec.CodeCaption);
        rec.Set("Number", Rec.Number);
        rec.Set("Name", Rec.Name);
        return table->RecordToXMLText(rec.Data(), false, false);
    }
    // The steps of the archive as one text per step: begin, record, end.
    QStringList Steps() const
    {
        // Turns the recorded steps into texts that a test can compare as one list, order included.
        // A deletion in Towns begins with "begin vymazání záznamu číselníku Města [BrwData] 0 0",
        // followed by a db line and "end".
        QStringList out;
        for (const TStandInArchiveStep& s : Archive->Steps())
            switch (s.Kind) {
            case TStandInArchiveStep::skBegin:
                out << QStringLiteral("begin %1 [%2] %3 %4")
                           .arg(s.Caption, s.DatabaseNames.join(','))
                           .arg(s.User)
                           .arg(s.StartTime);
                break;
            case TStandInArchiveStep::skDb:
                // All three texts go into one arg call, so a percent sign inside a record is not
                // taken for a placeholder.
                out << QStringLiteral("db %1 old=%2 new=%3").arg(s.TableName, s.OldRec, s.NewRec);
                break;
            case TStandInArchiveStep::skEnd:
                out << QStringLiteral("end");
                break;
            case TStandInArchiveStep::skObj:
                out << QStringLiteral("obj");
                break;
            }
        return out;
    }
    // The expected db line of Steps(); the two formats must stay the same. A null Old stands for
    // an added record and a null New for a deleted one, and that side of the line stays empty.
    QString DbStep(const TCodeFileRec* Old, const TCodeFileRec* New)
    {
        return QStringLiteral("db %1 old=%2 new=%3")
            .arg(Codes->GetDataSource()->GetName(), Old ? RecordXml(*Old) : QString(), New ? RecordXml(*New) : QString());
    }

    // Declared first and so destroyed last, after the archive and the table that were set up on
    // top of it.
    std::unique_ptr<BrowserWorld> World;
    std::shared_ptr<TStandInArchiveMgr> Archive;
    // The fixture's own access to the table, open during the whole test beside the one that the
    // form opens.
    ICodeFilePtr Codes;
};

// The fixture of a case table of rows T.
template <class T>
class BrwCodeFileCases : public BrwCodeFileTest, public testing::WithParamInterface<T>
{
};

// --- the six forms ------------------------------------------------------------------------

struct TFormCase : TNamedCase
{
    // Opens the form on the list (the test acts on it while it is up).
    std::function<void(const QString& CodeName)> Run;
    // The three flags are the expected state of the form, compared with what it reports. In the
    // table below no form that selects is editable.
    bool Multi;
    bool SelectForm;
    bool Editable;
};

// Execute and MultiExecute stand here both with and without the right to change. The Select and
// MultiSelect variants are told apart by the type of the last argument: a number or a name,
// numbers or whole records.
const TFormCase FormCases[] = {
    {"ExecuteEditable", [](const QString& n) { TBrwCodeFile::Execute(ftCodeBook, Db, Table, n, QString(), true); },
     false, false, true},
    {"ExecuteReadOnly", [](const QString& n) { TBrwCodeFile::Execute(ftCodeBook, Db, Table, n, QString(), false); },
     false, false, false},
    {"MultiExecuteEditable",
     [](const QString& n) { TBrwCodeFile::MultiExecute(ftCodeBook, Db, Table, n, QString(), true); }, true, false,
     true},
    {"MultiExecuteReadOnly",
     [](const QString& n) { TBrwCodeFile::MultiExecute(ftCodeBook, Db, Table, n, QString(), false); }, true, false,
     false},
    {"SelectNumber",
     [](const QString& n) {
         // Present in Towns, but not in the empty list, where the form has no item to start at.
         int32_t number = 2;
         TBrwCodeFile::Select(ftCodeBook, Db, Table, n, number);
     },
     false, true, false},
    {"SelectName",
     [](const QString& n) {
         QString name = QStringLiteral("Brno");
         TBrwCodeFile::Select(ftCodeBook, Db, Table, n, name);
     },
     false, true, false},
    {"MultiSelectNumbers",
     [](const QString& n) {
         // Nothing is given, so no item is marked at the start.
         std::vector<int32_t> numbers;
         TBrwCodeFile::MultiSelect(ftCodeBook, Db, Table, n, numbers);
     },
     true, true, false},
    {"MultiSelectRecords",
     [](const QString& n) {
         TCodeFileRecs recs;
         TBrwCodeFile::MultiSelect(ftCodeBook, Db, Table, n, recs);
     },
     true, true, false},
};

using BrwCodeFileForms = BrwCodeFileCases<TFormCase>;

TEST_P(BrwCodeFileForms, ShowTheListAloneWithTheCommandsTheCallerAllows)
{
    const TFormCase& c = GetParam();
    TMessages shown;
    // Set by the body and checked at the end; otherwise a form that failed to open would pass with
    // none of its checks run.
    bool ran = false;
    WhileOpen([&](TBrwCodeFile& f) {
        ran = true;
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Města"));
        EXPECT_TRUE(f.CfgSection().endsWith(QStringLiteral("Codes\\Towns"))) << f.CfgSection().toStdString();
        EXPECT_EQ(f.MultiMode(), c.Multi);
        EXPECT_EQ(f.SelectMode(), c.SelectForm);
        EXPECT_EQ(f.Editable(), c.Editable);
        // The file of marked items exists in the forms for several items and is null in the
        // others.
        EXPECT_EQ(bool(f.SelectCodeFile()), c.Multi);
        // Only the list's own items, none of the other list in the table.
        EXPECT_EQ(RowNumbers(f), (QList<int>{1, 2, 3, 4, 5, 6, 7}));
        // The four commands stand last on the tool bar, without captions.
        const QList<QAction*> bar = f.Toolbar->actions();
        // Guards the mid call below. Inside the lambda a failed ASSERT leaves just the body, and
        // the test goes on after it.
        ASSERT_GE(bar.size(), 8);
        EXPECT_EQ(bar.mid(bar.size() - 8), (QList<QAction*>{f.CodeFileSeparator1, f.mniRecordShow,
                                                             f.CodeFileSeparator2, f.mniRecordEdit,
                                                             f.CodeFileSeparator3, f.mniRecordAdd,
                                                             f.CodeFileSeparator4, f.mniRecordDelete}));
        // The joined text is empty only if each of the four captions is.
        EXPECT_EQ(f.mniRecordShow->text() + f.mniRecordEdit->text() + f.mniRecordAdd->text() +
                      f.mniRecordDelete->text(),
                  QString());
        // The image numbers run show, add, edit, delete, which is not the order on the tool bar.
        EXPECT_EQ(f.mniRecordShow->property("ImageIndex").toInt(), 131);
        EXPECT_EQ(f.mniRecordAdd->property("ImageIndex").toInt(), 132);
        EXPECT_EQ(f.mniRecordEdit->property("ImageIndex").toInt(), 133);
        EXPECT_EQ(f.mniRecordDelete->property("ImageIndex").toInt(), 134);

        // Editing and deleting need an item to stand on. The commands are refreshed by a direct
        // call, so the checks do not depend on when the form does it by itself.
        Focus(f, 4);
        ASSERT_TRUE(f.IdaBrowser->IsSelected());
        f.UpdateControls();
        EXPECT_TRUE(f.mniRecordShow->isVisible());
        EXPECT_TRUE(f.mniRecordShow->isEnabled());
        for (QAction* a : {f.mniRecordAdd, f.mniRecordEdit, f.mniRecordDelete}) {
            // Two different states: a form that selects hides the changing commands, while a
            // read-only browser shows them disabled.
            EXPECT_EQ(a->isVisible(), !c.SelectForm) << a->objectName().toStdString();
            EXPECT_EQ(a->isEnabled(), c.Editable) << a->objectName().toStdString();
        }
    });
    c.Run(Towns);
    EXPECT_TRUE(ran);
    EXPECT_EQ(shown.Texts, QStringList());
}

TEST_P(BrwCodeFileForms, AnEmptyListLeavesOnlyAddingToDo)
{
    const TFormCase& c = GetParam();
    bool ran = false;
    WhileOpen([&](TBrwCodeFile& f) {
        ran = true;
        // With no row there is nothing to show, edit or delete, even in an editable form.
        EXPECT_EQ(f.IdaBrowser->RecordCount(), 0);
        EXPECT_FALSE(f.IdaBrowser->IsSelected());
        EXPECT_FALSE(f.mniRecordShow->isEnabled());
        EXPECT_FALSE(f.mniRecordEdit->isEnabled());
        EXPECT_FALSE(f.mniRecordDelete->isEnabled());
        EXPECT_EQ(f.mniRecordAdd->isEnabled(), c.Editable);
    });
    // No record of the table has this list name, so the table opens normally and the list is
    // empty.
    c.Run(QStringLiteral("Empty"));
    EXPECT_TRUE(ran);
}

INSTANTIATE_TEST_SUITE_P(Forms, BrwCodeFileForms, testing::ValuesIn(FormCases),
                         CaseName<TFormCase>);

// --- opening --------------------------------------------------------------------------------

// Runs Call, failing (and closing the form) when a form opens.
void ExpectNoForm(const std::function<void()>& Call)
{
    // The timer fires as soon as an event loop runs. A form opened by mistake would start its own
    // loop, be closed from there and be reported, where otherwise the test would hang. If no loop
    // runs, the timer does not fire and opened stays false.
    bool opened = false;
    QTimer guard;
    guard.setInterval(0);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            opened = true;
            w->close();
        }
    });
    guard.start();
    Call();
    EXPECT_FALSE(opened);
}

TEST_F(BrwCodeFileTest, ATableThatCannotOpenShowsTheErrorAndNoForm)
{
    TMessages shown;
    ExpectNoForm([] { TBrwCodeFile::Execute(ftCodeBook, Db, "Missing", Towns, QString(), false); });
    int32_t number = 1;
    ExpectNoForm([&] { EXPECT_FALSE(TBrwCodeFile::Select(ftCodeBook, Db, "Missing", Towns, number)); });
    std::vector<int32_t> numbers{1};
    ExpectNoForm([&] { EXPECT_FALSE(TBrwCodeFile::MultiSelect(ftCodeBook, Db, "Missing", Towns, numbers)); });
    // A failed call leaves the caller's numbers as they were given.
    EXPECT_EQ(numbers, (std::vector<int32_t>{1}));
    // One message for each of the three calls.
    ASSERT_EQ(shown.Texts.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(shown.Kinds[i], dtERR);
        // Only the start is compared, up to the database name; what follows it is left open.
        EXPECT_TRUE(shown.Texts[i].startsWith(
            QStringLiteral("<B>Nepodařilo se otevřít Číselník aplikační databáze ...</B><BR>Databáze: <I>BrwData</I>")))
            << shown.Texts[i].toStdString();
    }
    // Browsing without the right to change does not create the table.
    TIdaError error;
    EXPECT_FALSE(TCodeFile::Open(ftCodeBook, Db, "Missing", false, error));
}

TEST_F(BrwCodeFileTest, AnEditableFormCreatesAMissingTable)
{
    bool ran = false;
    WhileOpen([&](TBrwCodeFile& f) {
        ran = true;
        EXPECT_EQ(f.IdaBrowser->RecordCount(), 0);
        EXPECT_TRUE(f.mniRecordAdd->isEnabled());
        // The new table has no item to take a caption from, so the title is the one given by the
        // caller.
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Nové"));
    });
    TBrwCodeFile::Execute(ftCodeBook, Db, "Fresh", Towns, QStringLiteral("Nové"), true);
    EXPECT_TRUE(ran);
    TIdaError error;
    // Opened without permission to create, so success proves that the form has made the table.
    const ICodeFilePtr fresh = TCodeFile::Open(ftCodeBook, Db, "Fresh", false, error);
    EXPECT_TRUE(fresh);
    if (fresh)
        fresh->Close();
}

TEST_F(BrwCodeFileTest, SelectByNumberAndByNameAnswerTheChosenItem)
{
    WhileOpen([](TBrwCodeFile& f) {
        // The form starts at the given item.
        EXPECT_EQ(RowNumber(f, f.IdaBrowser->FocusedNode()), 3);
        Focus(f, 5);
        f.OkBtn->click();
    });
    // The number goes in as the starting item and comes out as the chosen one: 3 in, 5 out.
    int32_t number = 3;
    EXPECT_TRUE(TBrwCodeFile::Select(ftCodeBook, Db, Table, Towns, number));
    EXPECT_EQ(number, 5);

    WhileOpen([](TBrwCodeFile& f) {
        EXPECT_EQ(RowNumber(f, f.IdaBrowser->FocusedNode()), 2);
        Focus(f, 3);
        f.OkBtn->click();
    });
    // Finds item 2, stored as praha, so the starting name is looked up without regard to letter
    // case. The answer below is the stored spelling of the item chosen.
    QString name = QStringLiteral("PRAHA");
    EXPECT_TRUE(TBrwCodeFile::Select(ftCodeBook, Db, Table, Towns, name));
    EXPECT_EQ(name, QStringLiteral("Brno"));

    WhileOpen([](TBrwCodeFile& f) { f.reject(); });
    number = 4;
    EXPECT_FALSE(TBrwCodeFile::Select(ftCodeBook, Db, Table, Towns, number));
    // Leaving without a choice returns false and keeps the starting number.
    EXPECT_EQ(number, 4);
}

// --- the record dialog --------------------------------------------------------------------

struct TProposalCase : TNamedCase
{
    QString CodeName;
    // The number expected in the dialog, and after confirming also the number of the stored item.
    int Proposed;
};

using BrwCodeFileProposal = BrwCodeFileCases<TProposalCase>;

TEST_P(BrwCodeFileProposal, AddingProposesTheNextNumberAndWritesTheItem)
{
    const TProposalCase& c = GetParam();
    TMessages shown;
    QString proposed;
    bool numberEditable = false;
    TDialogAnswers answers([&](TInputEditDlg& d, int) {
        proposed = NumberEdit(d)->text();
        numberEditable = !NumberEdit(d)->isReadOnly();
        // The empty number keeps the proposal, so the stored item shows whether the proposed
        // number is really used.
        Enter(d, QString(), QStringLiteral("Nová položka"));
    });
    // Counted before the form opens, to prove later that exactly one item was added: Towns goes
    // from 7 to 8.
    const int before = int(Stored(c.CodeName).size());
    WhileOpen([&](TBrwCodeFile& f) {
        f.mniRecordAdd->trigger();
        // The grid stands on the new item.
        EXPECT_EQ(RowNumber(f, f.IdaBrowser->FocusedNode()), c.Proposed);
        EXPECT_EQ(RowName(f, c.Proposed), QStringLiteral("Nová položka"));
    });
    TBrwCodeFile::Execute(ftCodeBook, Db, Table, c.CodeName, QStringLiteral("Seznam"), true);
    EXPECT_EQ(answers.Captions, QStringList{QStringLiteral("Založení záznamu číselníku")});
    EXPECT_EQ(proposed.toInt(), c.Proposed);
    EXPECT_TRUE(numberEditable);
    const TCodeFileRecs after = Stored(c.CodeName);
    ASSERT_EQ(int(after.size()), before + 1);
    // The caption given by the caller goes into the record, also for Towns, whose other items
    // carry Města.
    const TCodeFileRec added{c.CodeName, QStringLiteral("Seznam"), c.Proposed, QStringLiteral("Nová položka")};
    // The stored list comes in the order of numbers, and the new item has the highest one, so it
    // is the last.
    EXPECT_EQ(after.back().Name, added.Name);
    EXPECT_EQ(after.back().Number, added.Number);
    EXPECT_EQ(after.back().CodeCaption, added.CodeCaption);
    // One group of three steps. The record has no old side because it is new.
    EXPECT_EQ(Steps(), (QStringList{QStringLiteral("begin přidání záznamu číselníku Seznam [BrwData] 0 0"),
                                    DbStep(nullptr, &added), QStringLiteral("end")}));
    EXPECT_EQ(shown.Texts, QStringList());
}

// Rivers reaches 10 in the same table, so proposing 8 for Towns shows that the numbers of other
// lists do not count.
const TProposalCase ProposalCases[] = {
    {"EmptyListStartsAtOne", QStringLiteral("Empty"), 1},
    {"AfterOneToSevenEight", Towns, 8},
};

INSTANTIATE_TEST_SUITE_P(Proposal, BrwCodeFileProposal, testing::ValuesIn(ProposalCases),
                         CaseName<TProposalCase>);

TEST_F(BrwCodeFileTest, AddingRefusesATakenNumberAndThenATakenNameUntilBothAreFree)
{
    TMessages shown;
    QStringList seen;
    // Each showing notes what the dialog holds before it is changed, so a refused entry appears in
    // the next note.
    TDialogAnswers answers([&](TInputEditDlg& d, int Shown) {
        // What the user typed stays in the dialog shown again.
        seen << NumberEdit(d)->text() + u'/' + NameEdit(d)->text();
        switch (Shown) {
        // The first try has a free name but the number of Brno. The second has a free number, yet
        // BRNO meets the stored Brno when letter case is ignored. The third is free in both.
        case 0: Enter(d, "3", "Zlín"); break;
        case 1: Enter(d, "20", "BRNO"); break;
        default: Enter(d, "20", "Zlín"); break;
        }
    });
    WhileOpen([](TBrwCodeFile& f) { f.mniRecordAdd->trigger(); });
    TBrwCodeFile::Execute(ftCodeBook, Db, Table, Towns, QString(), true);
    // Three showings: the proposal 8 with an empty name, then the two refused entries unchanged.
    EXPECT_EQ(seen, (QStringList{"8/", "3/Zlín", "20/BRNO"}));
    EXPECT_EQ(shown.Texts, (QStringList{NumberTaken, NameTaken}));
    EXPECT_EQ(shown.Kinds, (QList<TAniDialogType>{dtWRN, dtWRN}));
    const TCodeFileRecs stored = Stored(Towns);
    // A number typed by the user may leave a gap; 20 is stored as entered.
    EXPECT_EQ(NumbersOf(stored), (QList<int>{1, 2, 3, 4, 5, 6, 7, 20}));
    EXPECT_EQ(stored.back().Name, QStringLiteral("Zlín"));
    // The list's own caption when the caller gives none.
    EXPECT_EQ(stored.back().CodeCaption, QStringLiteral("Města"));
}

TEST_F(BrwCodeFileTest, CancellingTheDialogWritesNothing)
{
    TDialogAnswers answers([](TInputEditDlg& d, int) { d.CancelBtn()->click(); });
    WhileOpen([](TBrwCodeFile& f) {
        f.mniRecordAdd->trigger();
        Focus(f, 4);
        f.mniRecordEdit->trigger();
    });
    TBrwCodeFile::Execute(ftCodeBook, Db, Table, Towns, QString(), true);
    // Once for adding and once for editing. Without this check the test would also pass if no
    // dialog had come up.
    EXPECT_EQ(answers.Shown, 2);
    EXPECT_EQ(NumbersOf(Stored(Towns)), (QList<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(Stored(Towns)[3].Name, QStringLiteral("Město 4"));
    // Not even the opening step of a group is left behind by a cancelled dialog.
    EXPECT_TRUE(Archive->Steps().isEmpty());
}

TEST_F(BrwCodeFileTest, ShowingARecordChangesNothing)
{
    TDialogAnswers answers([](TInputEditDlg& d, int) {
        EXPECT_EQ(NumberEdit(d)->text(), QStringLiteral("3"));
        EXPECT_EQ(NameEdit(d)->text(), QStringLiteral("Brno"));
        EXPECT_TRUE(NumberEdit(d)->isReadOnly());
        EXPECT_TRUE(NameEdit(d)->isReadOnly());
        // Nothing to confirm: the dialog only closes.
        EXPECT_FALSE(d.OkBtn()->isEnabled());
        d.CancelBtn()->click();
    });
    WhileOpen([](TBrwCodeFile& f) {
        Focus(f, 3);
        f.mniRecordShow->trigger();
    });
    // Opened without the right to change: showing a record is still allowed there.
    TBrwCodeFile::Execute(ftCodeBook, Db, Table, Towns, QString(), false);
    EXPECT_EQ(answers.Captions, QStringList{QStringLiteral("Zobrazení záznamu číselníku")});
    EXPECT_TRUE(Archive->Steps().isEmpty());
}

struct TRenameCase : TNamedCase
{
    // The item of Towns to be edited. Each refused name costs one more showing, so Typed has one
    // entry more than Warnings.
    int Number;
    QStringList Typed;       // the names typed, one per showing; the last is accepted
    QStringList Warnings;
    QString Stored;          // the item's name afterwards
};

using BrwCodeFileRename = BrwCodeFileCases<TRenameCase>;

TEST_P(BrwCodeFileRename, EditingRefusesOnlyANameOfAnotherItem)
{
    const TRenameCase& c = GetParam();
    TMessages shown;
    TDialogAnswers answers([&](TInputEditDlg& d, int Shown) {
        EXPECT_TRUE(NumberEdit(d)->isReadOnly());
        EXPECT_FALSE(NameEdit(d)->isReadOnly());
        // Past the end of the list value() gives an empty name, where an index operator would be
        // out of range.
        Enter(d, QString(), c.Typed.value(Shown));
    });
    TCodeFileRec old;
    // Read before the form opens; it is the old side of the archived step compared at the end.
    ASSERT_TRUE(Codes->Read(Towns, c.Number, old));
    WhileOpen([&](TBrwCodeFile& f) {
        Focus(f, c.Number);
        f.mniRecordEdit->trigger();
        // Checked while the form is still open: the grid must show the new name without being
        // opened again, and keep its place.
        EXPECT_EQ(RowName(f, c.Number), c.Stored);
        EXPECT_EQ(RowNumber(f, f.IdaBrowser->FocusedNode()), c.Number);
    });
    TBrwCodeFile::Execute(ftCodeBook, Db, Table, Towns, QString(), true);
    EXPECT_EQ(answers.Shown, c.Typed.size());
    EXPECT_EQ(answers.Captions.value(0), QStringLiteral("Editace záznamu číselníku"));
    EXPECT_EQ(shown.Texts, c.Warnings);
    TCodeFileRec now;
    ASSERT_TRUE(Codes->Read(Towns, c.Number, now));
    EXPECT_EQ(now.Name, c.Stored);
    TCodeFileRec renamed = old;
    renamed.Name = c.Stored;
    // The group is expected in the unchanged case as well, with the same record on both sides.
    EXPECT_EQ(Steps(), (QStringList{QStringLiteral("begin úprava záznamu číselníku Města [BrwData] 0 0"),
                                    DbStep(&old, &renamed), QStringLiteral("end")}));
}

// The first two cases meet only the item's own name, with and without a change of letter case, and
// must not be refused. In the last one brno belongs to item 3, so the dialog comes back once
// before Olomouc is accepted.
const TRenameCase RenameCases[] = {
    {"OnlyLetterCaseOfItsOwnName", 2, {"Praha"}, {}, "Praha"},
    {"UnchangedName", 2, {"praha"}, {}, "praha"},
    {"FreeName", 4, {"Olomouc"}, {}, "Olomouc"},
    {"NameOfAnotherItemAskedAgain", 4, {"brno", "Olomouc"}, {NameTaken}, "Olomouc"},
};

INSTANTIATE_TEST_SUITE_P(Rename, BrwCodeFileRename, testing::ValuesIn(RenameCases),
                         CaseName<TRenameCase>);

TEST_F(BrwCodeFileTest, WithoutAnArchiveChangesAreWrittenAllTheSame)
{
    // Removed from the registry only; the fixture still holds the archive, so the last line can
    // check that nothing reached it.
    Map->SetArchive(nullptr);
    TMessages shown;
    TDialogAnswers answers([](TInputEditDlg& d, int) { Enter(d, QString(), QStringLiteral("Jihlava")); });
    WhileOpen([](TBrwCodeFile& f) {
        f.mniRecordAdd->trigger();
        Focus(f, 1);
        f.mniRecordDelete->trigger();
    });
    TBrwCodeFile::Execute(ftCodeBook, Db, Table, Towns, QString(), true);
    // Adding brings number 8 and deleting takes number 1, which leaves 2 to 8.
    EXPECT_EQ(NumbersOf(Stored(Towns)), (QList<int>{2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(Stored(Towns).back().Name, QStringLiteral("Jihlava"));
    // The question before deleting is the only message, and it is answered yes by default.
    EXPECT_EQ(shown.Kinds, QList<TAniDialogType>{dtQST});
    EXPECT_TRUE(Archive->Steps().isEmpty());
}

// --- deleting ---------------------------------------------------------------------------------

TEST_F(BrwCodeFileTest, DeletingAsksFirstAndArchivesTheDeletedItem)
{
    TMessages shown;
    // The first question is answered no and the second yes, within the same opened form.
    shown.Answer = false;
    WhileOpen([&](TBrwCodeFile& f) {
        Focus(f, 3);
        f.mniRecordDelete->trigger();
        // All seven rows are still there. The focus stays on item 3, so the second attempt needs
        // no new Focus call.
        EXPECT_EQ(RowNumbers(f).size(), 7);
        shown.Answer = true;
        f.mniRecordDelete->trigger();
        EXPECT_EQ(RowNumbers(f), (QList<int>{1, 2, 4, 5, 6, 7}));
    });
    TBrwCodeFile::Execute(ftCodeBook, Db, Table, Towns, QString(), true);
    const QString question =
        QStringLiteral("Chcete odstranit vybraný záznam?<BR>Číslo: <I>3<I><BR>Název: <I>Brno<I><BR>");
    EXPECT_EQ(shown.Texts, (QStringList{question, question}));
    EXPECT_EQ(shown.Kinds, (QList<TAniDialogType>{dtQST, dtQST}));
    EXPECT_EQ(NumbersOf(Stored(Towns)), (QList<int>{1, 2, 4, 5, 6, 7}));
    const TCodeFileRec deleted{Towns, QStringLiteral("Města"), 3, QStringLiteral("Brno")};
    // Two attempts but one group of steps: the refused one leaves nothing in the archive.
    EXPECT_EQ(Steps(), (QStringList{QStringLiteral("begin vymazání záznamu číselníku Města [BrwData] 0 0"),
                                    DbStep(&deleted, nullptr), QStringLiteral("end")}));
}

// --- refused writes ----------------------------------------------------------------------------

struct TRefusedCase : TNamedCase
{
    // Run with item 5 focused and the table locked. Failure is the complete error text expected
    // from it.
    std::function<void(TBrwCodeFile&)> Act;
    QString Failure;
};

using BrwCodeFileRefused = BrwCodeFileCases<TRefusedCase>;

TEST_P(BrwCodeFileRefused, AWriteTheStoreRefusesLeavesGridAndArchiveAlone)
{
    const TRefusedCase& c = GetParam();
    TMessages shown;
    // Zlín is free in the list, so the name check lets it through and the refusal can come only
    // from the lock.
    TDialogAnswers answers([](TInputEditDlg& d, int) { Enter(d, QString(), QStringLiteral("Zlín")); });
    // Another user holds the whole table.
    TIdaError error;
    const ICodeFilePtr other = TCodeFile::Open(ftCodeBook, Db, Table, false, error);
    ASSERT_TRUE(other);
    // The lock is taken through a second access to the table. Reading must still work under it,
    // since the form opens and lists the items.
    ASSERT_TRUE(other->Lock());
    WhileOpen([&](TBrwCodeFile& f) {
        Focus(f, 5);
        c.Act(f);
        EXPECT_EQ(RowNumbers(f), (QList<int>{1, 2, 3, 4, 5, 6, 7}));
        EXPECT_EQ(RowName(f, 5), QStringLiteral("Město 5"));
    });
    TBrwCodeFile::Execute(ftCodeBook, Db, Table, Towns, QString(), true);
    // Released before the stored list is read again, so the checks that follow see an unlocked
    // table.
    other->Unlock();
    other->Close();
    // Deleting asks first (answered yes).
    EXPECT_EQ(shown.Texts.size(), shown.Kinds.size());
    // Without any message the position would be -1, for which value() gives an empty text, so the
    // test fails and does not crash.
    EXPECT_EQ(shown.Texts.value(shown.Texts.size() - 1), c.Failure);
    EXPECT_EQ(shown.Kinds.value(shown.Kinds.size() - 1), dtERR);
    // Deleting shows a question and then the error, the other two just the error; in each case
    // there is one error.
    EXPECT_EQ(shown.Kinds.count(dtERR), 1);
    EXPECT_EQ(NumbersOf(Stored(Towns)), (QList<int>{1, 2, 3, 4, 5, 6, 7}));
    // The list is ordered by number from 1, so position 4 is item 5.
    EXPECT_EQ(Stored(Towns)[4].Name, QStringLiteral("Město 5"));
    EXPECT_TRUE(Archive->Steps().isEmpty());
}

// Editing and deleting name the focused item 5 in their error, while adding names the proposed
// number 8.
const TRefusedCase RefusedCases[] = {
    {"Edit", [](TBrwCodeFile& f) { f.mniRecordEdit->trigger(); },
     QStringLiteral("<B>Záznam se nepodařilo zapsat!</B><BR>Číslo: <I>5</I><BR>Databáze: <I>BrwData</I><BR>"
                    "Soubor: <I>Codes</I>")},
    {"Add", [](TBrwCodeFile& f) { f.mniRecordAdd->trigger(); },
     QStringLiteral("<B>Záznam se nepodařilo zapsat!</B><BR>Číslo: <I>8</I><BR>Databáze: <I>BrwData</I><BR>"
                    "Soubor: <I>Codes</I>")},
    {"Delete", [](TBrwCodeFile& f) { f.mniRecordDelete->trigger(); },
     QStringLiteral("<B>Záznam se nepodařilo smazat!</B><BR>Číslo: <I>5</I><BR>Databáze: <I>BrwData</I><BR>"
                    "Soubor: <I>Codes</I>")},
};

INSTANTIATE_TEST_SUITE_P(Refused, BrwCodeFileRefused, testing::ValuesIn(RefusedCases),
                         CaseName<TRefusedCase>);

// --- several items ---------------------------------------------------------------------------

TEST_F(BrwCodeFileTest, MultiSelectByNumbersMarksTheGivenAndAnswersTheMarked)
{
    TMessages shown;
    WhileOpen([](TBrwCodeFile& f) {
        // Number 10 comes after 9, so the rows are sorted as numbers and not as text.
        EXPECT_EQ(RowNumbers(f), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
        EXPECT_EQ(CheckedRows(f), (QList<int>{3, 5}));
        ClickBox(f, 3, false);
        ClickBox(f, 9, true);
        EXPECT_EQ(CheckedRows(f), (QList<int>{5, 9}));
        f.OkBtn->click();
    });
    // The order of the given numbers does not matter for marking. From the marks 3 and 5 the body
    // takes 3 away and adds 9, so 5 and 9 are answered.
    std::vector<int32_t> numbers{5, 3};
    EXPECT_TRUE(TBrwCodeFile::MultiSelect(ftCodeBook, Db, Table, Rivers, numbers));
    EXPECT_EQ(numbers, (std::vector<int32_t>{5, 9}));
    EXPECT_EQ(shown.Texts, QStringList());
}

TEST_F(BrwCodeFileTest, MultiSelectLeftWithoutMarksKeepsTheNumbers)
{
    WhileOpen([](TBrwCodeFile& f) {
        EXPECT_EQ(CheckedRows(f), (QList<int>{3}));
        // Clearing works from the moment the form opens.
        EXPECT_TRUE(f.mniDeselectAll->isEnabled());
        f.mniDeselectAll->trigger();
        // The marks are really cleared in the form, which makes the unchanged numbers below the
        // result of leaving it without confirming.
        EXPECT_EQ(CheckedRows(f), QList<int>());
        f.reject();
    });
    std::vector<int32_t> numbers{3};
    EXPECT_FALSE(TBrwCodeFile::MultiSelect(ftCodeBook, Db, Table, Rivers, numbers));
    EXPECT_EQ(numbers, (std::vector<int32_t>{3}));

    // Confirming with nothing marked takes the item the user stands on.
    WhileOpen([](TBrwCodeFile& f) {
        EXPECT_EQ(CheckedRows(f), QList<int>());
        Focus(f, 6);
        f.OkBtn->click();
    });
    // Emptied so that the second form opens without marks.
    numbers.clear();
    EXPECT_TRUE(TBrwCodeFile::MultiSelect(ftCodeBook, Db, Table, Rivers, numbers));
    // Item 6 was focused and not marked, so the focus decides when there are no marks.
    EXPECT_EQ(numbers, (std::vector<int32_t>{6}));
}

TEST_F(BrwCodeFileTest, MultiSelectByRecordsMarksOnlyThoseOfTheList)
{
    WhileOpen([](TBrwCodeFile& f) {
        // Towns 3 is given too; Rivers 3 stays unmarked.
        EXPECT_EQ(CheckedRows(f), (QList<int>{2, 4}));
        ClickBox(f, 7, true);
        f.OkBtn->click();
    });
    // The records come out of order, one belongs to another list and one carries a wrong name, so
    // each of these is seen to make no difference to the marks.
    TCodeFileRecs recs{{Rivers, "Řeky", 4, "Řeka 4"}, {Towns, "Města", 3, "Brno"}, {Rivers, "Řeky", 2, "x"}};
    EXPECT_TRUE(TBrwCodeFile::MultiSelect(ftCodeBook, Db, Table, Rivers, recs));
    // Ordered by number, although 4 was given before 2; the record of Towns is gone from the
    // answer.
    ASSERT_EQ(NumbersOf(recs), (QList<int>{2, 4, 7}));
    for (const TCodeFileRec& r : recs) {
        EXPECT_EQ(r.CodeName, Rivers);
        EXPECT_EQ(r.CodeCaption, QStringLiteral("Řeky"));
        // The stored records, not the given ones.
        EXPECT_EQ(r.Name, QStringLiteral("Řeka %1").arg(r.Number));
    }

    WhileOpen([](TBrwCodeFile& f) { f.reject(); });
    TCodeFileRecs kept{{Rivers, "Řeky", 1, "Řeka 1"}};
    EXPECT_FALSE(TBrwCodeFile::MultiSelect(ftCodeBook, Db, Table, Rivers, kept));
    // A form left without confirming keeps the given records as well.
    EXPECT_EQ(NumbersOf(kept), QList<int>{1});
}

struct TListNameCase : TNamedCase
{
    // List is the one opened. Other has a name that a pattern or a comparison of the beginning
    // could mistake for it.
    QString List;
    QString Other;
};

using BrwCodeFileListNames = BrwCodeFileCases<TListNameCase>;

TEST_P(BrwCodeFileListNames, TheListsNameIsComparedWholeAndLiterally)
{
    const TListNameCase& c = GetParam();
    for (int i = 1; i <= 3; ++i) {
        // Both lists get the numbers 1 to 3, so a mix-up would show as repeated rows and not go
        // unnoticed.
        ASSERT_TRUE(Codes->Add(c.List, "Seznam", i, QStringLiteral("Prvek %1").arg(i)));
        ASSERT_TRUE(Codes->Add(c.Other, "Jiný", i, QStringLiteral("Jiný %1").arg(i)));
    }
    TMessages shown;
    WhileOpen([&](TBrwCodeFile& f) {
        EXPECT_EQ(RowNumbers(f), (QList<int>{1, 2, 3}));
        EXPECT_EQ(RowName(f, 1), QStringLiteral("Prvek 1"));
        EXPECT_EQ(CheckedRows(f), (QList<int>{1, 3}));
        TCodeFileRecs other;
        // Reading the other list from the marks succeeds and finds nothing, which is not the same
        // as a failed reading.
        EXPECT_TRUE(f.SelectCodeFile()->ReadAll(c.Other, other));
        EXPECT_EQ(NumbersOf(other), QList<int>());
        // Two records in all: the marks 1 and 3 of this list, with none added from the other.
        EXPECT_EQ(f.SelectCodeFile()->GetDataSource()->Duplicate()->GetRecordCount(), 2);
        f.OkBtn->click();
    });
    std::vector<int32_t> numbers{1, 3};
    EXPECT_TRUE(TBrwCodeFile::MultiSelect(ftCodeBook, Db, Table, c.List, numbers));
    EXPECT_EQ(numbers, (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(shown.Texts, QStringList());
}

// As SQL patterns a_b would also match axb, and a% would match abc. The apostrophe would end a
// quoted text early. Town is the beginning of Towns2 and also of the fixture's own Towns.
const TListNameCase ListNameCases[] = {
    {"UnderscoreIsNoWildcard", QStringLiteral("a_b"), QStringLiteral("axb")},
    {"PercentIsNoWildcard", QStringLiteral("a%"), QStringLiteral("abc")},
    {"ApostropheStaysInTheName", QStringLiteral("O'Neil"), QStringLiteral("ONeil")},
    {"AnotherListSharingTheStart", QStringLiteral("Town"), QStringLiteral("Towns2")},
};

INSTANTIATE_TEST_SUITE_P(ListNames, BrwCodeFileListNames, testing::ValuesIn(ListNameCases),
                         CaseName<TListNameCase>);

TEST_F(BrwCodeFileTest, DeletingTheOnlyMarkedItemShownReturnsToTheWholeList)
{
    TMessages shown;
    WhileOpen([](TBrwCodeFile& f) {
        ClickBox(f, 4, true);
        ClickBox(f, 6, true);
        // Switches the grid to the marked items alone, here 4 and 6.
        f.mniSelect->trigger();
        ASSERT_TRUE(f.SelectedOnly());
        EXPECT_EQ(RowNumbers(f), (QList<int>{4, 6}));
        // Two shown: the view of the marks stays.
        Focus(f, 6);
        f.mniRecordDelete->trigger();
        EXPECT_TRUE(f.SelectedOnly());
        // The mark of the deleted item has gone with it, and the view follows.
        EXPECT_EQ(RowNumbers(f), QList<int>{4});
        // The last one shown: back to the whole list.
        Focus(f, 4);
        f.mniRecordDelete->trigger();
        EXPECT_FALSE(f.mniSelect->isChecked());
        EXPECT_FALSE(f.SelectedOnly());
        // Back in the whole list both deleted items are missing, and the check below finds no mark
        // left of them.
        EXPECT_EQ(RowNumbers(f), (QList<int>{1, 2, 3, 5, 7}));
        TCodeFileRecs marked;
        EXPECT_TRUE(f.SelectCodeFile()->ReadAll(Towns, marked));
        EXPECT_EQ(NumbersOf(marked), QList<int>());
    });
    TBrwCodeFile::MultiExecute(ftCodeBook, Db, Table, Towns, QString(), true);
    EXPECT_EQ(shown.Kinds, (QList<TAniDialogType>{dtQST, dtQST}));
    EXPECT_EQ(NumbersOf(Stored(Towns)), (QList<int>{1, 2, 3, 5, 7}));
    // Two deletions of three steps each: begin, record and end.
    EXPECT_EQ(Archive->Steps().size(), 6);
}

TEST_F(BrwCodeFileTest, EditingInTheMultipleFormAlsoChangesTheMarkedItem)
{
    TMessages shown;
    // Taken by the number of the showing: Opava goes to item 2, edited first, and Kolín to item 5.
    QStringList names{"Opava", "Kolín"};
    TDialogAnswers answers([&](TInputEditDlg& d, int Shown) { Enter(d, QString(), names.value(Shown)); });
    WhileOpen([](TBrwCodeFile& f) {
        ClickBox(f, 2, true);
        Focus(f, 2);
        f.mniRecordEdit->trigger();
        // An item without a mark is changed in the list only.
        Focus(f, 5);
        f.mniRecordEdit->trigger();
        EXPECT_EQ(RowName(f, 2), QStringLiteral("Opava"));
        EXPECT_EQ(RowName(f, 5), QStringLiteral("Kolín"));
        TCodeFileRecs marked;
        EXPECT_TRUE(f.SelectCodeFile()->ReadAll(Towns, marked));
        // Stops the body before marked[0] is read from an empty list. Item 5 must not appear here,
        // since editing does not mark an item.
        ASSERT_EQ(NumbersOf(marked), QList<int>{2});
        EXPECT_EQ(marked[0].Name, QStringLiteral("Opava"));
        // The box stays checked after the edit, so the marked record was changed in place as far
        // as the user can see.
        EXPECT_EQ(CheckedRows(f), QList<int>{2});
    });
    TBrwCodeFile::MultiExecute(ftCodeBook, Db, Table, Towns, QString(), true);
    EXPECT_EQ(shown.Texts, QStringList());
    const TCodeFileRecs stored = Stored(Towns);
    // Position 1 is item 2 and position 4 is item 5, as the numbers run from 1 without a gap.
    EXPECT_EQ(stored[1].Name, QStringLiteral("Opava"));
    EXPECT_EQ(stored[4].Name, QStringLiteral("Kolín"));
    // Two edits of three steps each; the change of the marked copy is not archived on its own.
    EXPECT_EQ(Archive->Steps().size(), 6);
}

} // namespace

} // namespace brwcodefiletest
