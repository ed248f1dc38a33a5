// The documentation archive's info table on a real store: opening, pairs
// written and deleted, the ranges of one application's stores and one
// store's applications, the all-or-nothing replacement of a store's
// applications and the archive's records of each change.
#include "StoreWorld.h"

#include "kernel/documents/store/PelmoInfoFile.h"

namespace pelmoinfofiletest {

namespace {

using namespace karbo::test::store;

// Tells array changes apart from single ones.
class TArrayArchive : public TMarkingArchive
{
public:
    // The sizes of one array change. They are counted apart because the same call also fills Rows,
    // where an array change looks like so many single ones.
    struct TArray
    {
        int Old = 0, New = 0;
    };
    QList<TArray> Arrays;
    void MemoryDbArray(const std::shared_ptr<IidaDataSource>& Table, const TGrfIdt& Idt,
                       const QList<const void*>& OldRecs, const QList<const void*>& NewRecs) override
    {
        Arrays << TArray{int(OldRecs.size()), int(NewRecs.size())};
        // Passing the call on keeps Rows complete: the replacement test reads one entry in Arrays
        // and three in Rows from a single SetApplications.
        TMarkingArchive::MemoryDbArray(Table, Idt, OldRecs, NewRecs);
    }
};

class PelmoInfoFileTest : public ::testing::Test
{
protected:
    // World has already built the registry and put its own archive there by the time this body
    // runs, and this call replaces it. World.Archive therefore no longer receives the changes, so
    // checks must use the fixture's Archive.
    PelmoInfoFileTest() : Archive(std::make_shared<TArrayArchive>()) { Map->SetArchive(Archive); }

    // Opens the info table in the "applic" session and returns an empty pointer on failure. The
    // error is copied out only when the caller passes a place for it.
    IPelmoInfoFilePtr Open(bool CanCreate = true, TIdaError* Error = nullptr)
    {
        TIdaError error;
        IPelmoInfoFilePtr f = TPelmoInfoFile::Open(TStoreWorld::Applic, TStoreWorld::Db, cPelmoInfoTable,
                                                   CanCreate, error);
        if (Error)
            *Error = error;
        return f;
    }

    TStoreWorld World;
    std::shared_ptr<TArrayArchive> Archive;
};

TEST_F(PelmoInfoFileTest, OpensOnlyWhatExistsWithoutCreatingAndAcceptsItsOwnTable)
{
    TIdaError error;
    // The fresh world holds no info table yet, so an open that may not create has nothing to find
    // and has to give both an empty pointer and an error number.
    EXPECT_FALSE(Open(false, &error));
    EXPECT_NE(error.Number, idaNone);

    IPelmoInfoFilePtr f = Open(true, &error);
    ASSERT_TRUE(f);
    EXPECT_EQ(error.Number, idaNone);
    EXPECT_TRUE(f->Write(u("MAPA_Doc"), u("Karbolinex")));
    // The test gives up its reference before opening again. The second open may not create, so the
    // pair it finds must come from the stored table.
    f.reset();

    f = Open(false, &error);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->Exists(u("MAPA_Doc"), u("Karbolinex")));
    EXPECT_EQ(f->GetTableInfo().FileType, ftPelmoInfoFile);
}

TEST_F(PelmoInfoFileTest, AnOtherTableOfTheNameIsRefusedAndNeverRestructured)
{
    // A table of the same name but another layout in the database.
    TIdaError error;
    // Type, version and record size are given exactly as the info table's own; only the fields and
    // the index differ. The refusal below thus has to come from comparing the layout, not from the
    // table's header values.
    const TidaFields other = MakeIdaFields(
        {TidaField::Make(u("TableName"), QString(), idaAnsiString, 250, fmData, u("Název úložiště"))});
    const TidaIndices otherIdx = MakeIdaIndices(
        {TidaIndex::Make(u("TableName"), u("TableName"), u("Úložiště"), true, true, false, false)});
    {
        // The handle lives only within this block, so the test itself does not hold the table open
        // when the info file tries it.
        auto t = TIdaFile::Open(World.Ida->GetSession(TStoreWorld::Applic), TStoreWorld::Db, cPelmoInfoTable,
                                QString(), other, otherIdx,
                                TidaTableInfo::Make(ftPelmoInfoFile, PelmoInfoTableVersion, PelmoInfoRecordSize),
                                TidaTableOpenOptions{ooCanCreate}, error);
        ASSERT_TRUE(t) << IdaErrorToStr(error).toStdString();
    }
    EXPECT_FALSE(Open(true, &error));
    EXPECT_NE(error.Number, idaNone);
    // Still the old layout: the failed open did not rebuild it.
    auto again = TIdaFile::Open(World.Ida->GetSession(TStoreWorld::Applic), TStoreWorld::Db, cPelmoInfoTable,
                                QString(), other, otherIdx,
                                TidaTableInfo::Make(ftPelmoInfoFile, PelmoInfoTableVersion, PelmoInfoRecordSize),
                                TidaTableOpenOptions{ooTestFields, ooTestIndices}, error);
    // ooCanCreate is left out and the fields and indices are tested, so a success cannot come from
    // a table newly made by this call.
    EXPECT_TRUE(again) << IdaErrorToStr(error).toStdString();
}

TEST_F(PelmoInfoFileTest, APairIsWrittenOnceAndArchivedOnce)
{
    IPelmoInfoFilePtr f = Open();
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->Write(u("MAPA_Doc"), u("Karbolinex")));
    EXPECT_FALSE(f->Write(u("MAPA_Doc"), u("karbolinex"))); // the index ignores case
    // Two calls but one record: the refused write leaves no trace in the archive.
    ASSERT_EQ(Archive->Rows.size(), 1);
    // An insertion is recorded with an empty old record and a filled new one; a deletion is the
    // other way round.
    EXPECT_FALSE(Archive->Rows[0].OldRec);
    ASSERT_TRUE(Archive->Rows[0].NewRec);
    EXPECT_EQ(Archive->Rows[0].NewRec->value(u("TableName")).toString(), u("MAPA_Doc"));
    // A pair belongs to no graphic object, so the archive gets a default identity with it.
    EXPECT_EQ(Archive->Rows[0].Idt, TGrfIdt());
    EXPECT_EQ(f->RecordCount(), 1);
}

TEST_F(PelmoInfoFileTest, DeleteRemovesThePairAndArchivesItsRow)
{
    IPelmoInfoFilePtr f = Open();
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->Write(u("A_Doc"), u("App")));
    // This pair shares the store name with the one to be deleted. A deletion that matched the
    // store name alone would take it too.
    ASSERT_TRUE(f->Write(u("A_Doc"), u("Jiná")));
    // Drops the records of the two writes, so that Rows[0] is the deletion.
    Archive->Rows.clear();
    EXPECT_TRUE(f->Delete(u("A_Doc"), u("App")));
    EXPECT_FALSE(f->Exists(u("A_Doc"), u("App")));
    EXPECT_TRUE(f->Exists(u("A_Doc"), u("Jiná")));
    ASSERT_EQ(Archive->Rows.size(), 1);
    ASSERT_TRUE(Archive->Rows[0].OldRec);
    EXPECT_EQ(Archive->Rows[0].OldRec->value(u("ApplicationName")).toString(), u("App"));
    EXPECT_FALSE(Archive->Rows[0].NewRec);
    // Deleting a missing pair answers false and adds no record, hence still one row below.
    EXPECT_FALSE(f->Delete(u("A_Doc"), u("App")));
    EXPECT_EQ(Archive->Rows.size(), 1);
}

TEST_F(PelmoInfoFileTest, TablesListsOneApplicationsStoresInNameOrderWithinTheRange)
{
    IPelmoInfoFilePtr f = Open();
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->Tables(u("App")).isEmpty());
    // Written in the order Silnice, chodník, Hrad, ŽŽŽŽ and expected back as Hrad, chodník,
    // Silnice. The fourth name is stored successfully but not listed.
    for (const char* t : {"Silnice_Doc", "chodník_Doc", "Hrad_Doc", "ŽŽŽŽ_Doc"})
        ASSERT_TRUE(f->Write(u(t), u("App")));
    ASSERT_TRUE(f->Write(u("Cizí_Doc"), u("Jiná")));
    // Czech collation: "ch" after "h"; a name sorting after "ŽŽŽ" is beyond
    // the range.
    EXPECT_EQ(f->Tables(u("App")), (QStringList{u("Hrad_Doc"), u("chodník_Doc"), u("Silnice_Doc")}));
    EXPECT_EQ(f->Tables(u("Jiná")), QStringList{u("Cizí_Doc")});
    EXPECT_TRUE(f->Tables(u("Nikdo")).isEmpty());
}

TEST_F(PelmoInfoFileTest, GetApplicationsListsOneStoresApplications)
{
    IPelmoInfoFilePtr f = Open();
    ASSERT_TRUE(f);
    // Zeta goes in before Alfa, so a list in the order of writing would fail the check.
    ASSERT_TRUE(f->Write(u("A_Doc"), u("Zeta")));
    ASSERT_TRUE(f->Write(u("A_Doc"), u("Alfa")));
    ASSERT_TRUE(f->Write(u("B_Doc"), u("Beta")));
    EXPECT_EQ(f->GetApplications(u("A_Doc")), (QStringList{u("Alfa"), u("Zeta")}));
    EXPECT_EQ(f->GetApplications(u("B_Doc")), QStringList{u("Beta")});
    EXPECT_TRUE(f->GetApplications(u("C_Doc")).isEmpty());
}

TEST_F(PelmoInfoFileTest, SetApplicationsReplacesTheListAsOneArchivedArrayChange)
{
    IPelmoInfoFilePtr f = Open();
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->Write(u("A_Doc"), u("Stará")));
    // The same application name under another store: the replacement must be bounded by the store
    // name, and this row has to survive both calls.
    ASSERT_TRUE(f->Write(u("B_Doc"), u("Stará")));
    Archive->Rows.clear();
    f->SetApplications(u("A_Doc"), {u("Nová"), u("Druhá")});
    EXPECT_EQ(f->GetApplications(u("A_Doc")), (QStringList{u("Druhá"), u("Nová")}));
    EXPECT_EQ(f->GetApplications(u("B_Doc")), QStringList{u("Stará")});
    ASSERT_EQ(Archive->Arrays.size(), 1);
    EXPECT_EQ(Archive->Arrays[0].Old, 1);
    EXPECT_EQ(Archive->Arrays[0].New, 2);
    ASSERT_EQ(Archive->Rows.size(), 3);
    // The archive gets the removed rows first, then the new ones in the order passed in (Nová,
    // Druhá). GetApplications reads by name and so gives Druhá before Nová.
    EXPECT_EQ(Archive->Rows[0].OldRec->value(u("ApplicationName")).toString(), u("Stará"));
    EXPECT_EQ(Archive->Rows[1].NewRec->value(u("ApplicationName")).toString(), u("Nová"));
    EXPECT_EQ(Archive->Rows[2].NewRec->value(u("ApplicationName")).toString(), u("Druhá"));

    // An empty list is a plain removal, still announced as one array change: two old rows, no new
    // ones.
    f->SetApplications(u("A_Doc"), {});
    EXPECT_TRUE(f->GetApplications(u("A_Doc")).isEmpty());
    EXPECT_EQ(f->GetApplications(u("B_Doc")), QStringList{u("Stará")});
    ASSERT_EQ(Archive->Arrays.size(), 2);
    EXPECT_EQ(Archive->Arrays[1].Old, 2);
    EXPECT_EQ(Archive->Arrays[1].New, 0);
}

TEST_F(PelmoInfoFileTest, AFailedInsertKeepsTheOldApplicationsAndArchivesNothing)
{
    IPelmoInfoFilePtr f = Open();
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->Write(u("A_Doc"), u("Stará")));
    ASSERT_TRUE(f->Write(u("A_Doc"), u("Druhá")));
    Archive->Rows.clear();
    // The same name twice: the unique index refuses the second new row
    // after the old rows were deleted.
    f->SetApplications(u("A_Doc"), {u("Nová"), u("nová")});
    // Both old rows are back and Nová, which went in before the refusal, is gone: the deletion and
    // the first insertion are undone together.
    EXPECT_EQ(f->GetApplications(u("A_Doc")), (QStringList{u("Druhá"), u("Stará")}));
    EXPECT_TRUE(Archive->Rows.isEmpty());
    // MemoryBackToMark trims Rows but never Arrays. An empty Arrays therefore shows that the array
    // change was not announced at all, rather than announced and withdrawn.
    EXPECT_TRUE(Archive->Arrays.isEmpty());
}

TEST_F(PelmoInfoFileTest, ClearEmptiesTheTableUnarchived)
{
    IPelmoInfoFilePtr f = Open();
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->Write(u("A_Doc"), u("App")));
    // Removes the record of the write above, so the final check sees only what Clear would add.
    // Unlike Delete, it adds nothing.
    Archive->Rows.clear();
    EXPECT_TRUE(f->Clear());
    EXPECT_EQ(f->RecordCount(), 0);
    EXPECT_TRUE(Archive->Rows.isEmpty());
}

TEST_F(PelmoInfoFileTest, ATableClosedForIdlenessOpensAgainForEachOperation)
{
    IPelmoInfoFilePtr f = Open();
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->Write(u("A_Doc"), u("App")));
    // The timer callback is called on the concrete class, hence the cast from the interface.
    auto* file = dynamic_cast<TPelmoInfoFile*>(f.get());
    ASSERT_TRUE(file);
    // Two intervals elapse with no operation between them, which stands for idle time without any
    // real waiting.
    const auto idle = [&] {
        file->OnTimerIntervalElapsed();
        file->OnTimerIntervalElapsed();
    };
    // Must be repeated before every operation: each one opens the table again, and the next would
    // otherwise find it still open and prove nothing.
    idle();
    EXPECT_TRUE(f->Exists(u("A_Doc"), u("App")));
    idle();
    EXPECT_EQ(f->Tables(u("App")), QStringList{u("A_Doc")});
    idle();
    f->SetApplications(u("A_Doc"), {u("Jiná")});
    idle();
    EXPECT_EQ(f->GetApplications(u("A_Doc")), QStringList{u("Jiná")});
    idle();
    EXPECT_TRUE(f->Write(u("B_Doc"), u("App")));
    idle();
    EXPECT_TRUE(f->Delete(u("B_Doc"), u("App")));
}

} // namespace

} // namespace pelmoinfofiletest
