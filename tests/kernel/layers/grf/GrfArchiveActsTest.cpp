// The name rules of graphic files and the search of the archive actions of
// the objects in hand, over real graphic files and an archive record table
// of a store of the embedded engine, with the archive-action browser
// recorded by class name.
#include "GrfAdminWorld.h"

#include "kernel/forms/ClassCreators.h"
#include "kernel/ida/IdaRecordBuffer.h"

#include <ostream>

namespace grfarchiveactstest {

using namespace grfadmin_world;

namespace {

// --- ValidGrfTableName ------------------------------------------------------------

struct TNameCase
{
    const char* Name;
    const char* Table;
    // The expected text in full. Its emptiness also decides the expected return value, so the two
    // cannot disagree within a row.
    const char* LogText; // empty: valid
};

void PrintTo(const TNameCase& Case, std::ostream* Os) { *Os << Case.Name; }

// The rows fix the order of the rules: forbidden characters, then a blank, then an underscore.
// "RO*A D_S" breaks all three and gets the first text. "R_O ADS" gets the text about the blank
// although the underscore stands earlier in the name. A leading blank and an empty name already
// fail the first rule.
const TNameCase NameCases[] = {
    {"Plain", "ROADS", ""},
    {"Apostrophe", "O'X", ""},
    {"Czech", "Silnice", ""},
    {"Blank", "RO ADS", "Název grafického souboru nesmí obsahovat mezeru!"},
    {"Underscore", "RO_ADS", "Název grafického souboru nesmí obsahovat podtržítko!"},
    {"BlankBeforeUnderscore", "R_O ADS", "Název grafického souboru nesmí obsahovat mezeru!"},
    {"SessionFirst", "RO*A D_S", "Název aplikačního souboru obsahuje nepovolené znaky!"},
    {"LeadingBlank", " ROADS", "Název aplikačního souboru obsahuje nepovolené znaky!"},
    {"Empty", "", "Název aplikačního souboru obsahuje nepovolené znaky!"},
};

class GrfNames : public GrfAdminWorld, public testing::WithParamInterface<TNameCase>
{
};

TEST_P(GrfNames, TheFirstRuleThatFailsGivesItsText)
{
    const TNameCase& c = GetParam();
    // Starts with an old text, because a valid name has to empty it and an invalid one to replace
    // it.
    QString logText = u("staré");
    // The expression is true when the expected text is empty, that is, when its first character is
    // the terminating zero.
    EXPECT_EQ(Grf->ValidGrfTableName(u(c.Table), logText), !*c.LogText);
    EXPECT_EQ(logText, u(c.LogText));
    // The reason comes back through the argument alone; showing it is left to the caller.
    EXPECT_TRUE(ShownTexts().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, GrfNames, testing::ValuesIn(NameCases),
                         [](const testing::TestParamInfo<TNameCase>& Info) { return std::string(Info.param.Name); });

TEST_F(GrfAdminWorld, InternalTablesAreThoseOfTheNameAndAnUnderscoreInAnyLetterCase)
{
    // For "ROADS" just two of the six qualify. "ROADS" lacks the underscore, "ROADS2_Doc" and
    // "ROADSX" go on with another character, and "XROADS_A" does not begin with the name.
    for (const char* t : {"ROADS", "ROADS_Doc", "ROADS2_Doc", "roads_Cut", "XROADS_A", "ROADSX"})
        MakeFile(u(t));
    QStringList tables{u("stale")};
    Grf->InternalDbTables(u("ROADS"), tables);
    // Sorting makes the comparison independent of the order in which the store lists its tables.
    // With letter case ignored, "roads_Cut" comes before "ROADS_Doc".
    tables.sort(Qt::CaseInsensitive);
    EXPECT_EQ(tables, (QStringList{u("roads_Cut"), u("ROADS_Doc")}));
    // The list still holds the tables of "ROADS", which this call has to replace.
    Grf->InternalDbTables(u("Roads2"), tables);
    EXPECT_EQ(tables, QStringList{u("ROADS2_Doc")});
}

// --- Archive ----------------------------------------------------------------------

// The archive's record table as the archive keeps it.
const TidaFields& ArchiveDbFields()
{
    static const TidaFields fields = MakeIdaFields({
        TidaField::Make("GroupId", "", idaInt32, 0, fmData, "Číslo skupiny"),
        TidaField::Make("Id", "", idaInt32, 0, fmData, "Pořadí"),
        TidaField::Make("TableName", "", idaAnsiString, 64, fmData, "Tabulka"),
        TidaField::Make("Kind", "", idaByte, 0, fmData, "Druh objektu"),
        TidaField::Make("Level", "", idaWord16, 0, fmData, "Vrstva objektu"),
        TidaField::Make("Specif", "", idaInt32, 0, fmData, "Specifikace objektu"),
        TidaField::Make("Number", "", idaInt32, 0, fmData, "Číslo objektu"),
        TidaField::Make("GrfObject", "", idaBoolean, 0, fmData, "Grafický objekt"),
        TidaField::Make("State", "", idaByte, 0, fmData, "Stav záznamu"),
        TidaField::Make("OldRec", "", idaAnsiText, 0, fmData, "Starý záznam"),
        TidaField::Make("NewRec", "", idaAnsiText, 0, fmData, "Nový záznam"),
    });
    return fields;
}

const TidaIndices& ArchiveDbIndices()
{
    // The first index joins the group with the running number, since one group may have several
    // rows. The second covers the four parts of an object identifier.
    static const TidaIndices indices = MakeIdaIndices({
        TidaIndex::Make("Id", "GroupId;Id", "Pořadí", true, true, false, false),
        TidaIndex::Make("Idt", "Kind;Level;Specif;Number", "Pořadí", false, false, false, false),
    });
    return indices;
}

// One row of the archive: the action's group, the file and the object it touched. Several rows may
// share a group, and it is the groups that the search collects.
struct TArchived
{
    int32_t Group;
    QString Table;
    TGrfIdt Idt;
};

// The name passes ValidGrfTableName, yet its apostrophe would end a quoted SQL text early. Using
// it throughout checks that the search copes with such a name.
const QString WorkTable = u("O'X");

// Combines a work file with an archive table in the same store. A test calls Work for the objects
// in hand, Archived for the rows to search and then Archive, and reads from Browsed what the
// browser would have been opened with.
class GrfArchive : public GrfAdminWorld
{
public:
    void SetUp() override
    {
        GrfAdminWorld::SetUp();
        // Takes the place of the archive browser: it keeps a copy of the parameters and reports
        // success, so no dialog opens.
        RegisterClassCreator(u("TArchiveActDlg"), [this](QVariantMap& Params) {
            Browsed << Params;
            return true;
        });
        ASSERT_TRUE(Store->Ida->TableCreate(u("Local"), Db, u("Archive_Db"), QString(), ArchiveDbFields(),
                                            ArchiveDbIndices(), TidaTableInfo(), false, QString()));
    }
    void TearDown() override
    {
        // The registered creator captures this fixture and has to be removed before the fixture is
        // destroyed.
        RegisterClassCreator(u("TArchiveActDlg"), nullptr);
        GrfAdminWorld::TearDown();
    }
    void Archived(const QList<TArchived>& Rows)
    {
        IidaTablePtr t = Store->Ida->TableOpen(u("Local"), Db, u("Archive_Db"), QString());
        ASSERT_TRUE(t);
        // One buffer serves all rows, so each field filled here is set again for each row; a value
        // left out would carry over from the row before.
        TidaRecordBuffer rec(t);
        for (const TArchived& r : Rows) {
            rec.Set(u("GroupId"), r.Group);
            // The counter runs on over groups and over calls, which keeps the pair of group and
            // number unique even when a group occurs twice.
            rec.Set(u("Id"), ++FId);
            rec.Set(u("TableName"), r.Table);
            rec.Set(u("Kind"), r.Idt.Kind);
            rec.Set(u("Level"), r.Idt.Level);
            rec.Set(u("Specif"), r.Idt.Specif);
            rec.Set(u("Number"), r.Idt.Number);
            ASSERT_TRUE(t->RecordAdd(rec.Data())) << t->GetLastErrorText().toStdString();
        }
        t->Close();
    }
    // The work file with the points 1 to Count, point N carrying History[N]
    // as its identifier history, attached, active and all selected.
    void Work(int Count, const QHash<int32_t, TGrfIdts>& History = {})
    {
        TIdaError error;
        IGrfFilePtr file = TGrfFile::Open(Db, WorkTable, QString(), true, error);
        ASSERT_TRUE(file);
        TGrfIdts all;
        for (int i = 1; i <= Count; ++i) {
            auto p = Point(1, 0, i);
            // A point without an entry in History gets an empty list from value(), so callers name
            // just the points that have predecessors.
            p->AddIdtHistory(History.value(i));
            ASSERT_TRUE(file->ObjectInsert(p, false));
            all << p->GetIdt();
        }
        // The file is closed before the configuration attaches it. After that the order matters:
        // the index exists once the file was added, and the selection is made in the file that was
        // activated.
        file->Close();
        Cfg->FileAdd(true, WorkTable, QString());
        Cfg->SetActiveFileIndex(Cfg->GetFileIndex(WorkTable));
        Grf->Activate();
        Grf->SelectFile()->Make(all);
        // Confirms that all the points really are in hand; otherwise a search without a hit would
        // prove nothing.
        ASSERT_EQ(Grf->WorkCount(), Count);
    }
    // Returns an empty text when no browser was opened, because last() must not be called on an
    // empty list.
    QString Filter() const { return Browsed.isEmpty() ? QString() : Browsed.last().value(u("Filter")).toString(); }

    QList<QVariantMap> Browsed;
    int32_t FId = 0;
};

TEST_F(GrfArchive, FindsTheActionsOfTheObjectsAndOfTheirHistoryOnce)
{
    // Point 2 was made from (1, 9, 0, 77); point 3 from point 1 and (1, 9, 0, 77) too.
    const TGrfIdt former = TGrfIdt::Make(1, 9, 0, 77);
    Work(3, {{2, {former}}, {3, {P(1), former}}});
    // Group 10 occurs twice, for points 1 and 2, and may be listed once. Group 11 differs in the
    // letter case of the file name and counts. Group 12 belongs to another file and group 14 to a
    // point not in hand, so both stay out. Group 13 is reached through the history alone.
    Archived({{10, WorkTable, P(1)},
              {11, u("o'x"), P(3)},
              {12, u("SIGNS"), P(2)},
              {13, WorkTable, former},
              {14, WorkTable, P(4)},
              {10, WorkTable, P(2)}});
    Grf->Archive();
    EXPECT_TRUE(ShownTexts().isEmpty()) << ShownTexts().join(u("|")).toStdString();
    ASSERT_EQ(Browsed.size(), 1);
    EXPECT_EQ(Filter(), u("GroupId in (10,11,13)"));
    // The browser is given the name "Archive", not that of the record table "Archive_Db" which the
    // search reads.
    EXPECT_EQ(Browsed.last().value(u("TableName")).toString(), u("Archive"));
    EXPECT_EQ(Browsed.last().value(u("DatabaseName")).toString(), Db);
    EXPECT_EQ(Browsed.last().value(u("Caption")).toString(), u("pro vybrané objekty (3)"));
}

TEST_F(GrfArchive, OneObjectInHandNamesTheObjectInTheCaption)
{
    // With one object the caption names it in place of a count.
    Work(1);
    Archived({{4, WorkTable, P(1)}});
    Grf->Archive();
    ASSERT_EQ(Browsed.size(), 1);
    EXPECT_EQ(Browsed.last().value(u("Caption")).toString(), u("pro objekt objekt 1"));
    EXPECT_EQ(Filter(), u("GroupId in (4)"));
}

TEST_F(GrfArchive, NoActionIsAnInformationWithTheCount)
{
    Work(3);
    // The identifier matches point 1, but the row belongs to another file; the file name has to
    // keep it out.
    Archived({{1, u("SIGNS"), P(1)}});
    Grf->Archive();
    EXPECT_TRUE(Browsed.isEmpty());
    EXPECT_EQ(ShownOf(dtINF), QStringList{u("V archivu nenalezena žádná akce pro vybrané objekty (3)")})
        << ShownTexts().join(u("|")).toStdString();
}

TEST_F(GrfArchive, FiveThousandObjectsRunAsOneQuery)
{
    Work(5000);
    QList<TArchived> rows;
    // Gives the 11 numbers 7, 506, 1005 and so on up to 4997, spread over the whole selection so
    // that a search cut short would lose some of them.
    for (int32_t n = 7; n <= 5000; n += 499)
        rows << TArchived{n, WorkTable, P(n)};
    // Point 5001 lies just beyond the selection, so group 9999 must not appear in the filter.
    rows << TArchived{9999, WorkTable, P(5001)};
    Archived(rows);
    Grf->Archive();
    EXPECT_TRUE(ShownTexts().isEmpty()) << ShownTexts().join(u("|")).toStdString();
    QStringList expected;
    for (int32_t n = 7; n <= 5000; n += 499)
        expected << QString::number(n);
    EXPECT_EQ(Filter(), u("GroupId in (") + expected.join(u(",")) + u(")"));
}

TEST_F(GrfArchive, WithoutAnActiveMapWindowNothingHappens)
{
    Work(1);
    Archived({{4, WorkTable, P(1)}});
    // The archive holds a matching action, so the inactive window is the one thing that can stop
    // the search.
    Gui->Windows->Active = false;
    Grf->Archive();
    EXPECT_TRUE(Browsed.isEmpty());
    EXPECT_TRUE(ShownTexts().isEmpty());
}

TEST_F(GrfArchive, AnArchiveThatCannotBeReadIsAnError)
{
    Work(1);
    // The table is removed after the work file is ready, which makes the query itself fail. The
    // failure must be shown as an error and not as the information that no action was found.
    ASSERT_TRUE(Store->Ida->TableDelete(u("Local"), Db, u("Archive_Db")));
    Grf->Archive();
    EXPECT_TRUE(Browsed.isEmpty());
    EXPECT_EQ(ShownOf(dtERR), QStringList{u("Archive: Chyba pži vykonávání SQL dotazu")});
}

} // namespace

} // namespace grfarchiveactstest
