// The result browser of stored SQL queries over a real store: a temporary
// result table made as the query runner makes it, the plain browser and
// the selection mode whose marked objects become, or meet, the graphic-file
// layer's selection, and the decoded values of the coded column types.
#include "SelectWorld.h"

#include "kernel/attributes/BrwSql.h"
#include "kernel/browsers/gui/BrowserFormSupport.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "platform/engine/SqlLiterals.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

#include <QRegularExpression>

#include "kernel/forms/ClassCreators.h"

#include <QAbstractItemModel>
#include <QPushButton>
#include <QRadioButton>

#include <ostream>

namespace brwsqltest {

using namespace seltest;

namespace {

// Reads the literal as UTF-8, so Czech captions and messages compare correctly whatever the
// locale.
QString u(const char* Text) { return QString::fromUtf8(Text); }

// One row of a result: the object it names.
struct TResultRow
{
    int32_t Number;
};

// The name "Row_Index" has to match the index that MakeResult creates on SYSTEM_ROW#. Rename one
// and the other must follow.
TWizardField Hidden(const char* Name)
{
    TWizardField w;
    w.Name = u(Name);
    w.Visible = wvNever;
    w.LinkIndex = u("Row_Index");
    w.DefaultIndex = true;
    return w;
}

// Describes the column of check marks. Its name must equal the boolean field "Select" in
// MakeResult. Although ReadOnly is set, MarkRows can still tick the cells through the model's
// check-state role.
TWizardField Marks()
{
    TWizardField w;
    w.Name = u("Select");
    w.DataType = wtSelect;
    w.Width = 20;
    w.Agregation = agCase;
    w.Position = 1;
    w.ReadOnly = true;
    return w;
}

class BrwSqlTest : public SelectWorld
{
public:
    void SetUp() override
    {
        SelectWorld::SetUp();
        Fill(10);
    }
    void TearDown() override
    {
        // Result is null when a test made no table or has already released it. Otherwise it is
        // closed and released while the store of the base fixture still stands.
        if (Result)
            Result->Close();
        Result.reset();
        SelectWorld::TearDown();
    }

    IidaDatabasePtr Database(const QString& Name = grftest::Db) const { return Store->Session->DatabaseOpen(Name); }

    // The temporary result table of the rows, in Database: with the
    // object's columns (and the selection column) or only a number.
    void MakeResult(const QList<int32_t>& Numbers, bool Objects = true, const QString& In = grftest::Db)
    {
        const IidaDatabasePtr db = Database(In);
        // A failed ASSERT here leaves only MakeResult, not the calling test, which then goes on
        // with the Result and Wizards it had before.
        ASSERT_TRUE(db);
        // The INSERT below names no columns, so its values must follow the order of these fields:
        // row number, then with Objects the mark, Kind, Level and Specif, and Number last.
        TidaFields fields = {TidaField::Make(u("SYSTEM_ROW#"), QString(), idaInt32, 0, fmData, u("SYSTEM_ROW"))};
        if (Objects)
            fields << TidaField::Make(u("Select"), QString(), idaBoolean, 0, fmData, u("Výběr"))
                   << TidaField::Make(u("Kind"), QString(), idaByte, 0, fmData, u("Kind"))
                   << TidaField::Make(u("Level"), QString(), idaWord16, 0, fmData, u("Level"))
                   << TidaField::Make(u("Specif"), QString(), idaInt32, 0, fmData, u("Specif"));
        fields << TidaField::Make(u("Number"), QString(), idaInt32, 0, fmData, u("Number"));
        const TidaIndices indices =
            MakeIdaIndices({TidaIndex::Make(u("Row_Index"), u("SYSTEM_ROW#"), u("Row_Index"), true, true, false, false)});
        // The name contains angle brackets and so has to be quoted in SQL. It must not begin with
        // "<SqlSelect", or NoMarkingTableLeft would take the result for a leftover marking table.
        const QString name = db->GetUniqueTableName(u("<Sql"), u(">"));
        Result = db->TableOpen(name, QString(), fields, indices, TidaTableInfo(), {ooInMemory, ooCanCreate, ooTemporary},
                               nullptr, nullptr);
        ASSERT_TRUE(Result) << db->GetLastErrorText().toStdString();
        int row = 0;
        for (int32_t n : Numbers) {
            // Rows are numbered from 1 independently of the object, so the key stays unique even
            // when an object repeats.
            ++row;
            // Kind and Level are derived from the object's number. For {4, 4, 7, 4} the third row
            // is row 3 with object 7: Kind is 1 + 6 % 9 = 7 and Level is Levels[6 % 5], that is
            // Levels[1]. Numbers must start at 1, because 0 would index Levels with -1.
            const QString values =
                Objects ? u("%1, False, %2, %3, 0, %4").arg(row).arg(1 + (n - 1) % 9).arg(Levels[(n - 1) % 5]).arg(n)
                        : u("%1, %2").arg(row).arg(n);
            const IidaQueryPtr q =
                db->ExecQuery(QString(), u("INSERT INTO %1 VALUES (%2)").arg(SqlQuotedIdent(name), values), 60000);
            ASSERT_TRUE(q) << db->GetLastErrorText().toStdString();
            q->Close();
        }
        // The list starts afresh on each call and ends with Number in both shapes. BrwSqlValues
        // relies on that when it replaces the last entry.
        Wizards = {Hidden("SYSTEM_ROW#")};
        if (Objects)
            Wizards << Marks() << karbo::test::Column("Kind") << karbo::test::Column("Level")
                    << karbo::test::Column("Specif");
        Wizards << karbo::test::Column("Number");
    }

    // Runs the selection mode with Body on the open browser.
    bool Select(const std::function<void(TbrwSql&)>& Body)
    {
        // The body has to be handed over before MultiSelect opens the browser, since that call
        // does not return until the browser is closed.
        karbo::test::WhileModal<TbrwSql>([&](TbrwSql& f) {
            // The table name and the panel's visibility are noted while the browser is open, so
            // that tests can check them after it has closed.
            Marking = f.MarkingTableName();
            PanelShown = f.pnlSelect->isVisible();
            Body(f);
        });
        // The answer tells how the browser was closed, not whether the selection changed: OK gives
        // true even if the question that follows is answered No, and cancelling gives false.
        return TbrwSql::MultiSelect(Result, Wizards, u("BrwSqlTest"), u("Sql sestava - Test"));
    }

    // Marks the rows of the grid at those positions (0 = the first).
    static void MarkRows(TbrwSql& f, const QList<int>& Rows)
    {
        // Counts the top-level nodes in the order shown. A position beyond the last row is passed
        // over silently.
        int i = 0;
        for (const auto& node : f.IdaBrowser->RootNode()->Children) {
            if (Rows.contains(i)) {
                // The mark is set through the model, as a check box would set it, so the browser's
                // own handling of marks is exercised rather than the table being written directly.
                const QModelIndex cell = f.IdaBrowser->IndexOf(node.get(), f.SelectFieldColumn());
                f.IdaBrowser->model()->setData(cell, Qt::Checked, Qt::CheckStateRole);
            }
            ++i;
        }
    }

    // Reads the object numbers back from the selection's own table. They come in ascending order,
    // so expected lists must be sorted too. Duplicates are not removed, so an object stored twice
    // would show up twice and fail the comparison.
    QList<int32_t> Selected() const
    {
        QList<int32_t> numbers;
        if (!Layer->Selection)
            return numbers;
        const IidaQueryPtr q = Store->Ida->ExecQuery(
            u("Local"), grftest::Db, QString(),
            u("SELECT Number FROM %1 ORDER BY Number").arg(SqlQuotedIdent(Layer->Selection->GetTableName())), 60000);
        // EXPECT is used because ASSERT cannot stand in a function that returns a value; the
        // condition below therefore tests the query again.
        EXPECT_TRUE(q);
        if (q && q->GetRecordCount() > 0) {
            std::vector<char> rec(size_t(q->GetRecordSize()), 0);
            for (bool ok = q->First(); ok; ok = q->Next())
                if (q->RecordRead(rec.data(), false))
                    numbers << q->GetValue(rec.data(), 0).toInt();
            q->RecordNull(rec.data());
        }
        return numbers;
    }

    // Collects the texts of the questions from all messages shown since the test began, in order,
    // so a test can check both their wording and their number.
    QStringList Questions() const
    {
        QStringList out;
        for (const auto& m : Shown)
            if (m.Kind == dtQST)
                out << m.Msg;
        return out;
    }
    QStringList ErrorsShown() const
    {
        QStringList out;
        for (const auto& m : Shown)
            if (m.Kind == dtERR)
                out << m.Msg;
        return out;
    }

    bool NoMarkingTableLeft(const QString& In = grftest::Db) const
    {
        QStringList tables;
        Database(In)->TableList(tables);
        // The prefix tells marking tables from the result table, which may still be open and
        // listed when this is asked.
        return std::none_of(tables.cbegin(), tables.cend(),
                            [](const QString& T) { return T.startsWith(u("<SqlSelect")); });
    }

    IidaTablePtr Result;
    TWizardFields Wizards;
    QString Marking;
    bool PanelShown = false;
};

TEST_F(BrwSqlTest, AQueryWithoutObjectColumnsShowsThePlainBrowser)
{
    MakeResult({1, 2, 3}, false);
    // Shows that the body really ran. Without it, the expectations inside would pass unnoticed if
    // the browser never opened.
    bool ran = false;
    karbo::test::WhileModal<TbrwSql>([&](TbrwSql& f) {
        ran = true;
        EXPECT_FALSE(f.pnlSelect->isVisible());
        EXPECT_FALSE(f.MultiMode());
        EXPECT_EQ(f.windowTitle(), u("Sql sestava"));
        EXPECT_EQ(f.IdaBrowser->RootNode()->Children.size(), 3u);
    });
    // The data source is wrapped as IidaDataSourcePtr, not as the table pointer, because a
    // QVariant is read back by the exact type it was stored with.
    QVariantMap params{{u("MultiSelect"), false},
                       {u("DataSource"), QVariant::fromValue(IidaDataSourcePtr(Result))},
                       {u("Wizards"), QVariant::fromValue(Wizards)},
                       {u("Caption"), u("Sql sestava")},
                       {u("Name"), u("BrwSql")}};
    TbrwSql::Register();
    EXPECT_TRUE(RunClassCreator(u("TbrwSql"), params, u("test")));
    // Puts an empty creator in place of the registered one, so that the registration does not last
    // into other tests.
    RegisterClassCreator(u("TbrwSql"), {});
    EXPECT_TRUE(ran);
    EXPECT_TRUE(Questions().isEmpty());
}

TEST_F(BrwSqlTest, TheSelectionPanelHasItsThreeChoicesWithNewFirst)
{
    MakeResult({1});
    Select([](TbrwSql& f) {
        EXPECT_TRUE(f.rbtNew->isChecked());
        EXPECT_EQ(f.rbtNew->text(), u("Vytvořit nový výběr"));
        EXPECT_EQ(f.rbtDisjunction->text(), u("Přidat k výběru"));
        EXPECT_EQ(f.rbtConjunction->text(), u("Průnik s výběrem"));
        EXPECT_EQ(f.rbtNew->toolTip(), u("Vytvoří se nový výběr a původní výběr zanikne"));
        EXPECT_EQ(f.rbtDisjunction->toolTip(), u("Nově vybrané objekty se přidají k původnímu výběru (sjednocení)"));
        EXPECT_EQ(f.rbtConjunction->toolTip(),
                  u("Do nového výběru se dostanou pouze ty objekty, které byly již v původním výběru (průnik)"));
    });
    EXPECT_TRUE(PanelShown);
}

TEST_F(BrwSqlTest, AnObjectMarkedInThreeRowsIsSelectedOnce)
{
    MakeResult({4, 4, 7, 4});
    EXPECT_TRUE(Select([](TbrwSql& f) {
        // Positions 0, 1 and 3 all hold object 4, while object 7 at position 2 stays unmarked. The
        // question must therefore count 1 object, not 3 rows.
        MarkRows(f, {0, 1, 3});
        f.OkBtn->click();
    }));
    EXPECT_EQ(Selected(), QList<int32_t>{4});
    EXPECT_EQ(Questions(), QStringList{u("Vybráno 1 objektů. Ustavit je jako nový výběr?")});
    EXPECT_TRUE(QRegularExpression(u("^<SqlSelect\\d{4}>$")).match(Marking).hasMatch()) << Marking.toStdString();
    EXPECT_TRUE(NoMarkingTableLeft());
}

TEST_F(BrwSqlTest, CancelAnswersFalseAndLeavesTheSelection)
{
    MakeResult({1, 2});
    const ISelectFilePtr before = SetOf({5});
    Layer->Selection = before;
    EXPECT_FALSE(Select([](TbrwSql& f) {
        MarkRows(f, {0, 1});
        f.reject();
    }));
    // First the pointer is compared, to show that the selection was not replaced, then its
    // contents, to show that the same set was not altered in place.
    EXPECT_EQ(Layer->Selection, before);
    EXPECT_EQ(Selected(), QList<int32_t>{5});
    EXPECT_TRUE(Questions().isEmpty());
    EXPECT_TRUE(NoMarkingTableLeft());
}

TEST_F(BrwSqlTest, AnsweringNoLeavesTheSelection)
{
    MakeResult({1, 2});
    const ISelectFilePtr before = SetOf({5});
    Layer->Selection = before;
    // Makes the fixture answer No to the question. The browser itself is still closed with OK,
    // hence the true result below.
    Answer = false;
    EXPECT_TRUE(Select([](TbrwSql& f) {
        MarkRows(f, {0});
        f.OkBtn->click();
    }));
    EXPECT_EQ(Questions().size(), 1);
    EXPECT_EQ(Layer->Selection, before);
}

struct TCombineCase
{
    // Becomes part of the test's name, so it must be unique among the cases and hold only letters,
    // digits or underscores.
    const char* Name;
    int Radio; // 0 new, 1 add, 2 intersect
    QList<int32_t> Expected;
};

void PrintTo(const TCombineCase& C, std::ostream* Os) { *Os << C.Name; }

class BrwSqlCombine : public BrwSqlTest, public testing::WithParamInterface<TCombineCase>
{
};

TEST_P(BrwSqlCombine, MarkedObjectsMeetTheCurrentSelectionAsChosen)
{
    MakeResult({2, 3});
    // The current selection {1, 2} and the marked {2, 3} share just object 2, so each choice gives
    // a different result: {2, 3} for new, {1, 2, 3} for add and {2} for intersect.
    Layer->Selection = SetOf({1, 2});
    const int radio = GetParam().Radio;
    EXPECT_TRUE(Select([radio](TbrwSql& f) {
        (radio == 0 ? f.rbtNew : radio == 1 ? f.rbtDisjunction : f.rbtConjunction)->setChecked(true);
        MarkRows(f, {0, 1});
        f.OkBtn->click();
    }));
    EXPECT_EQ(Selected(), GetParam().Expected);
}

const TCombineCase CombineCases[] = {
    {"New", 0, {2, 3}},
    {"Add", 1, {1, 2, 3}},
    {"Intersect", 2, {2}},
};

INSTANTIATE_TEST_SUITE_P(Cases, BrwSqlCombine, testing::ValuesIn(CombineCases),
                         [](const testing::TestParamInfo<TCombineCase>& Info) { return std::string(Info.param.Name); });

// The copy finds no marks: the question is asked at 0 all the same.
TEST_F(BrwSqlTest, AFailingCopyShowsItsErrorAndTheStepGoesOn)
{
    // The result lies in another database than the active graphic file, so
    // the copy into the file's selection cannot reach the marks.
    karbo::test::TempDir other;
    ASSERT_TRUE(Store->Session->DatabaseCreate(u("Jina"), {other.path()}));
    // The marking table is created beside the result, so it lies in this second database as well,
    // and the check for leftovers below has to look there.
    MakeResult({1, 2}, true, u("Jina"));
    karbo::test::LogCapture log;
    EXPECT_TRUE(Select([](TbrwSql& f) {
        MarkRows(f, {0, 1});
        f.OkBtn->click();
    }));
    EXPECT_EQ(ErrorsShown(), QStringList{u("Chyba při vykonavání sql dotazu")});
    EXPECT_EQ(Questions(), QStringList{u("Vybráno 0 objektů. Ustavit je jako nový výběr?")});
    // The result table is released here, not left to TearDown, because its database is deleted at
    // the end of the test, before the temporary directory goes.
    Result->Close();
    Result.reset();
    EXPECT_TRUE(NoMarkingTableLeft(u("Jina")));
    Store->Session->DatabaseDelete(u("Jina"));
}

// ---- the values shown ------------------------------------------------------------------------

struct TValueCase
{
    const char* Name;
    TWizardDataType Type;
    const char* Params;
    QVariant Stored;
    QString Shown;
};

void PrintTo(const TValueCase& C, std::ostream* Os) { *Os << C.Name; }

class BrwSqlValues : public BrwSqlTest, public testing::WithParamInterface<TValueCase>
{
};

TEST_P(BrwSqlValues, TheColumnsTypeGivesTheText)
{
    const TValueCase& c = GetParam();
    // The row only lets the browser open. The value to be decoded comes from the case, so a text
    // or a bit set can be tried although the Number column is an integer.
    MakeResult({1}, false);
    TWizardField w = karbo::test::Column("Number", c.Type);
    w.Params = u(c.Params);
    Wizards.last() = w;
    QVariant value;
    karbo::test::LogCapture log;
    karbo::test::WhileModal<TbrwSql>([&](TbrwSql& f) {
        value = c.Stored;
        // The value is passed by reference: the stored value goes in, and the text to be shown
        // replaces it.
        f.StoredProcedure(nullptr, -1, u("Number"), value);
    });
    TbrwSql::Execute(Result, Wizards, u("Sql sestava"), u("BrwSql"));
    // A case with no text of its own expects the name the administration gives for user 12, the
    // same number as the case stores.
    const QString shown = c.Shown.isEmpty() ? Admin->GetUserName(12) : c.Shown;
    // Keeps the comparison below from passing merely because both texts are empty.
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_EQ(value.toString(), shown);
    if (c.Shown == u("Error!")) {
        // ASSERT is needed here, since last() must not be called on an empty list.
        ASSERT_FALSE(log.Lines(mtErr).isEmpty());
        EXPECT_TRUE(log.Lines(mtErr).last().startsWith(
            u("TDbFile.StoredProcedure: Chyba při konverzi položky Number v souboru  - ")))
            << log.Lines(mtErr).last().toStdString();
    }
}

const TValueCase ValueCases[] = {
    {"ItemsNamed", wtItems, "1=Jedna,2=Dva", QVariant(2), u("Dva")},
    {"ItemsMissing", wtItems, "1=Jedna,2=Dva", QVariant(3), u("???")},
    {"SetBitsZeroAndThree", wtSet, "0=Nula,1=Jedna,3=Tři", QVariant(9), u("Nula, Tři")},
    // The user's name as the administration gives it.
    {"User", wtUser, "", QVariant(12), QString()},
    {"UnlistedTypeUnchanged", wtCurrency, "", QVariant(1234.5), u("1234.5")},
    {"UndecodableGivesError", wtSet, "0=Nula", QVariant(u("není číslo")), u("Error!")},
};

INSTANTIATE_TEST_SUITE_P(Cases, BrwSqlValues, testing::ValuesIn(ValueCases),
                         [](const testing::TestParamInfo<TValueCase>& Info) { return std::string(Info.param.Name); });

} // namespace

} // namespace brwsqltest
