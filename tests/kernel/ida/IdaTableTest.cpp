/*
 * Runs the table and query interface against each driver with the same expectations, apart from
 * one branch where the engine driver differs. Every test starts with six people whose ids follow
 * the order of insertion while their names do not, so the two indexes give different walks. The
 * tests move the cursor of the shared table, read into record buffers and compare values, counts
 * and the last error. A buffer that is to take another record is usually emptied with RecordNull
 * first.
 */
#include "IdaFixture.h"
#include "kernel/base/Xml.h"
#include "kernel/ida/IdaStreams.h"

namespace idatabletest {

namespace {

// T stays the same object throughout a test, and its cursor, active index, filters and last error
// are shared state. A helper such as Forward therefore moves the position that the following lines
// see.
class IdaTable : public IdaFixture
{
protected:
    void SetUp() override
    {
        IdaFixture::SetUp();
        T = OpenPeople();
        ASSERT_TRUE(T);
        const char16_t* names[] = {u"Dana", u"Adam", u"Čeněk", u"Bára", u"Hana", u"Chrudoš"};
        // Ids run 10, 20 to 60 and the last values 30000 to 30005. The gaps between ids leave room
        // for looking up absent keys such as 45.
        for (int i = 0; i < 6; ++i)
            ASSERT_TRUE(AddPerson(T, (i + 1) * 10, QString::fromUtf16(names[i]), 30000 + i));
    }
    void TearDown() override
    {
        // The table is released before the base fixture takes down what the table was opened from.
        T.reset();
        IdaFixture::TearDown();
    }
    // The names in cursor order from First, or from Last backward.
    QStringList Walk(bool backward)
    {
        QStringList r;
        Rec rec(T);
        backward ? T->Last() : T->First();
        // The results of First and Last are not tested; if there is nothing to read, this first
        // read fails and the list stays empty.
        while (T->RecordRead(rec.data(), false)) {
            r << T->GetValue(rec.data(), QStringLiteral("Name")).toString();
            // Empties the buffer before the next read, so that nothing of one record is carried
            // into the next.
            T->RecordNull(rec.data());
            // A refused move ends the walk. It also leaves its error in the table, so GetLastError
            // after a walk does not speak of the reads.
            if (!(backward ? T->Prior() : T->Next()))
                break;
        }
        return r;
    }
    QStringList Forward() { return Walk(false); }
    QStringList Backward() { return Walk(true); }
    IidaTablePtr T;
};

TEST_P(IdaTable, ReadsForwardAndBackwardInIndexOrder)
{
    // ById is active without having been chosen, so the first walk follows the ids and repeats the
    // order of insertion.
    EXPECT_EQ(T->GetActiveIndex(), QStringLiteral("ById"));
    EXPECT_EQ(Forward(), QStringList({"Dana", "Adam", "Čeněk", "Bára", "Hana", "Chrudoš"}));
    T->SetActiveIndex(QStringLiteral("ByName"));
    // Czech order: "Ch" after "H".
    EXPECT_EQ(Forward(), QStringList({"Adam", "Bára", "Čeněk", "Dana", "Hana", "Chrudoš"}));
    EXPECT_EQ(Backward(), QStringList({"Chrudoš", "Hana", "Dana", "Čeněk", "Bára", "Adam"}));
    // An unknown index throws even though exceptions on error were not switched on for this table.
    EXPECT_THROW(T->SetActiveIndex(QStringLiteral("NoSuch")), Exception);
    EXPECT_EQ(T->GetRecordCount(), 6);
}

TEST_P(IdaTable, NextAtTheEndAndPriorAtTheStart)
{
    Rec r(T);
    T->Last();
    ASSERT_TRUE(T->RecordRead(r.data(), false));
    EXPECT_FALSE(T->Next());
    EXPECT_EQ(T->GetLastError().Number, idaTblEof);
    T->First();
    ASSERT_TRUE(T->RecordRead(r.data(), false));
    EXPECT_FALSE(T->Prior());
    EXPECT_EQ(T->GetLastError().Number, idaTblBof);
    // Compares the beginning only, which leaves room for details of the driver after the message.
    EXPECT_TRUE(T->GetLastErrorText().startsWith(QStringLiteral("kursor je na začátku tabulky")));
    T->First();
    EXPECT_TRUE(T->Move(2)); // First lands on the first record, then two on
    T->RecordNull(r.data());
    ASSERT_TRUE(T->RecordRead(r.data(), false));
    // Ids step by ten, so two records after 10 stands 30.
    EXPECT_EQ(T->GetValue(r.data(), 0).toInt(), 30);
}

TEST_P(IdaTable, FindByKeyAndMissingRecord)
{
    Rec r(T);
    // The key goes into the same buffer that receives the record: with Id set to 40, the find
    // fills in the rest, here the name Bára.
    T->SetValue(r.data(), 0, 40);
    ASSERT_TRUE(T->RecordFind(r.data(), true, 1));
    EXPECT_EQ(T->GetValue(r.data(), 1).toString(), QStringLiteral("Bára"));
    T->RecordNull(r.data());
    // RecordFindF takes the key as a list instead, so the emptied buffer needs no key value.
    ASSERT_TRUE(T->RecordFindF({50}, r.data(), false));
    EXPECT_EQ(T->GetValue(r.data(), 1).toString(), QStringLiteral("Hana"));
    // 45 lies between the ids 40 and 50: the exact seek fails, while the inexact one below stops
    // at 50.
    EXPECT_FALSE(T->SeekF({45}, true));
    EXPECT_EQ(T->GetLastError().Number, idaTblNoRecord);
    EXPECT_TRUE(T->GetLastErrorText().startsWith(QStringLiteral("záznam neexistuje")));
    ASSERT_TRUE(T->SeekF({45}, false)); // the nearest following key
    T->RecordNull(r.data());
    ASSERT_TRUE(T->RecordRead(r.data(), false));
    EXPECT_EQ(T->GetValue(r.data(), 0).toInt(), 50);
    // The embedded-engine driver offers no Locate; it says so.
    if (Driver() == TIdaDriver::Engine) {
        EXPECT_FALSE(T->Locate({QStringLiteral("Name")}, {QStringLiteral("adam")}, false));
        EXPECT_EQ(T->GetLastError().Number, idaNotSupported);
        // The checks below need a working Locate, so the test ends here for this driver.
        return;
    }
    // The last argument decides about letter case: "adam" finds the stored "Adam" with false and
    // nothing with true.
    EXPECT_TRUE(T->Locate({QStringLiteral("Name")}, {QStringLiteral("adam")}, false));
    EXPECT_FALSE(T->Locate({QStringLiteral("Name")}, {QStringLiteral("adam")}, true));
}

TEST_P(IdaTable, RangesLimitTheCursor)
{
    // Both ends belong to the range: 20 to 40 leaves the ids 20, 30 and 40, and the record count
    // follows the range too.
    ASSERT_TRUE(T->RangeApplyF({20}, {40}));
    EXPECT_EQ(T->GetRecordCount(), 3);
    EXPECT_EQ(Forward(), QStringList({"Adam", "Čeněk", "Bára"}));
    T->SetActiveIndex(QStringLiteral("ByName"));
    T->RangeClear();
    // Bounds are values of the active index and need not exist as keys. "B" to "D" takes in Bára
    // and Čeněk; Dana sorts after a bare "D" and stays out.
    ASSERT_TRUE(T->RangeApplyF({QStringLiteral("B")}, {QStringLiteral("D")}));
    EXPECT_EQ(Forward(), QStringList({"Bára", "Čeněk"}));
    T->RangeClear();
    EXPECT_EQ(T->GetRecordCount(), 6);
}

TEST_P(IdaTable, AddModifyDeleteAndWrite)
{
    Rec r(T);
    T->SetValue(r.data(), 0, 30);
    ASSERT_TRUE(T->RecordFind(r.data(), true, 1));
    T->SetValue(r.data(), 1, QStringLiteral("Cyril"));
    ASSERT_TRUE(T->RecordModify(r.data(), true));
    T->RecordNull(r.data());
    ASSERT_TRUE(T->RecordFindF({30}, r.data(), true));
    EXPECT_EQ(T->GetValue(r.data(), 1).toString(), QStringLiteral("Cyril"));
    // RecordDelete takes no key: it removes the record on which the preceding find left the
    // cursor.
    ASSERT_TRUE(T->RecordDelete());
    EXPECT_EQ(T->GetRecordCount(), 5);
    EXPECT_FALSE(T->SeekF({30}, true));
    // RecordWrite modifies an existing key and adds a new one.
    Rec w(T);
    T->SetValue(w.data(), 0, 10);
    T->SetValue(w.data(), 1, QStringLiteral("Daniela"));
    ASSERT_TRUE(T->RecordWrite(w.data()));
    T->SetValue(w.data(), 0, 70);
    ASSERT_TRUE(T->RecordWrite(w.data()));
    // Five rows were left after the deletion; the write of id 10 replaced one and the write of id
    // 70 added one, hence 6.
    EXPECT_EQ(T->GetRecordCount(), 6);
    T->RecordNull(r.data());
    ASSERT_TRUE(T->RecordFindF({10}, r.data(), true));
    EXPECT_EQ(T->GetValue(r.data(), 1).toString(), QStringLiteral("Daniela"));
}

TEST_P(IdaTable, ModifyWithoutBlobsKeepsTheStoredBlob)
{
    Rec r(T);
    ASSERT_TRUE(T->RecordFindF({20}, r.data(), true));
    T->SetValue(r.data(), 3, QVariant::fromValue(NewMemoryIStream("photo")));
    ASSERT_TRUE(T->RecordModify(r.data(), true));
    T->RecordNull(r.data());
    ASSERT_TRUE(T->RecordFindF({20}, r.data(), false));
    EXPECT_TRUE(VarIsNull(T->GetValue(r.data(), 3))); // read without blobs
    T->SetValue(r.data(), 1, QStringLiteral("Adéla"));
    // False tells the modification to leave blobs alone. The buffer holds a null photo because it
    // was read without blobs, and writing that null would erase the stored one.
    ASSERT_TRUE(T->RecordModify(r.data(), false));
    T->RecordNull(r.data());
    // Reads with blobs this time, to see what the table holds rather than what the buffer held.
    ASSERT_TRUE(T->RecordFindF({20}, r.data(), true));
    EXPECT_EQ(T->GetValue(r.data(), 1).toString(), QStringLiteral("Adéla"));
    EXPECT_EQ(IdaStreamContent(T->GetValue(r.data(), 3).value<IStreamPtr>()), QByteArray("photo"));
}

// Look-ups one after another: each record keeps its own blob, and one read
// without blobs shows none, not the blob of an earlier look-up.
TEST_P(IdaTable, LookUpsOneAfterAnotherKeepEachRecordsOwnBlob)
{
    // The two photos differ in content and in length, so a blob shared between look-ups would show
    // in the comparison.
    for (const auto& [id, photo] : {std::pair{20, "photo of Adam"}, std::pair{40, "Bára"}}) {
        Rec w(T);
        ASSERT_TRUE(T->RecordFindF({id}, w.data(), true));
        T->SetValue(w.data(), 3, QVariant::fromValue(NewMemoryIStream(photo)));
        ASSERT_TRUE(T->RecordModify(w.data(), true));
    }
    // All three buffers stay filled at once and the checks start after the last look-up, when a
    // blob overwritten by a later one would be noticed.
    Rec adam(T), bara(T), again(T);
    ASSERT_TRUE(T->RecordFindF({20}, adam.data(), true));
    ASSERT_TRUE(T->RecordFindF({40}, bara.data(), true));
    ASSERT_TRUE(T->RecordFindF({40}, again.data(), false));
    EXPECT_EQ(IdaStreamContent(T->GetValue(adam.data(), 3).value<IStreamPtr>()), QByteArray("photo of Adam"));
    EXPECT_EQ(IdaStreamContent(T->GetValue(bara.data(), 3).value<IStreamPtr>()), QByteArray("Bára"));
    EXPECT_EQ(T->GetValue(adam.data(), 1).toString(), QStringLiteral("Adam"));
    EXPECT_EQ(T->GetValue(again.data(), 1).toString(), QStringLiteral("Bára"));
    EXPECT_TRUE(VarIsNull(T->GetValue(again.data(), 3)));
    // A key not found leaves the record as it was.
    T->SetValue(again.data(), 0, 45);
    EXPECT_FALSE(T->RecordFind(again.data(), true, 1));
    EXPECT_EQ(T->GetValue(again.data(), 0).toInt(), 45);
    EXPECT_EQ(T->GetValue(again.data(), 1).toString(), QStringLiteral("Bára"));
}

TEST_P(IdaTable, DuplicateKeyIsRefused)
{
    EXPECT_FALSE(AddPerson(T, 20, QStringLiteral("Druhý Adam")));
    EXPECT_EQ(T->GetLastError().Number, idaTblCannotWriteRecord);
    EXPECT_EQ(T->GetRecordCount(), 6);
    // Until now a failure was a false result with the error kept in the table; with this option
    // the same refusal is thrown as EidaException.
    T->SetExceptionOnError(true);
    EXPECT_THROW(AddPerson(T, 20, QStringLiteral("Třetí Adam")), EidaException);
    T->SetExceptionOnError(false);
}

TEST_P(IdaTable, ClosedTableAnswersWithErrors)
{
    T->Close();
    // A record buffer can still be made from the closed table, since its definitions outlive the
    // closing.
    Rec r(T);
    EXPECT_FALSE(T->First());
    EXPECT_EQ(T->GetLastError().Number, idaError);
    EXPECT_FALSE(T->Next());
    EXPECT_FALSE(T->RecordRead(r.data(), true));
    EXPECT_FALSE(T->RecordAdd(r.data()));
    EXPECT_FALSE(T->SeekF({10}, true));
    // The value -1 keeps a closed table apart from an empty one, whose count would be 0.
    EXPECT_EQ(T->GetRecordCount(), -1);
    // The definitions stay usable.
    EXPECT_EQ(T->GetFieldCount(), 4);
    EXPECT_EQ(T->GetFields(1).Name, QStringLiteral("Name"));
    T->SetExceptionOnError(true);
    EXPECT_THROW(T->First(), EidaException);
}

TEST_P(IdaTable, DefinitionGettersAndErrors)
{
    EXPECT_EQ(T->GetPrimaryIndexName(), QStringLiteral("ById"));
    EXPECT_EQ(T->GetIndexFieldCount(1), 1);
    EXPECT_EQ(T->GetIndexFields(1, 0), QStringLiteral("Name"));
    // An index number of -1 gets an empty answer, unlike a field position past the end, which
    // throws.
    EXPECT_EQ(T->GetIndexFieldCount(-1), 0);
    EXPECT_TRUE(T->GetIndexFields(-1, 0).isEmpty());
    try {
        // Index 1 has a single field, so position 3 does not exist; both numbers appear in the
        // message as 1/3.
        T->GetIndexFields(1, 3);
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("TidaTable.GetIndexFields: Index out of bounds (1/3)"));
    }
    // With four fields and two indices, 4 and 2 are the first positions past the end.
    EXPECT_THROW(T->GetFields(4), Exception);
    EXPECT_THROW(T->GetIndices(2), Exception);
    // Look-ups by name ignore letter case.
    EXPECT_EQ(T->FieldIndex(QStringLiteral("name")), 1);
    EXPECT_EQ(T->IndexIndex(QStringLiteral("BYNAME")), 1);
    EXPECT_EQ(T->GetFullName().AsString(), QStringLiteral("data->People"));
    QStringList info;
    Rec r(T);
    ASSERT_TRUE(T->RecordFindF({10}, r.data(), true));
    T->RecordInfo(r.data(), info);
    EXPECT_EQ(info[1], QStringLiteral("Name=Dana"));
}

TEST_P(IdaTable, DuplicateKeepsIndexAndFiltersWithoutExclusive)
{
    T->SetActiveIndex(QStringLiteral("ByName"));
    ASSERT_TRUE(T->FilterApply(QStringLiteral("f"), QStringLiteral("Name<>'Hana'")));
    EXPECT_TRUE(T->GetFiltered());
    IidaDataSourcePtr d = T->Duplicate();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->GetActiveIndex(), QStringLiteral("ByName"));
    EXPECT_EQ(d->GetFilterList(), T->GetFilterList());
    // Six rows less Hana: the duplicate really applies the filter and does not merely list it.
    EXPECT_EQ(d->GetRecordCount(), 5);
    auto dt = std::dynamic_pointer_cast<IidaTable>(d);
    // Both objects are open on the same table at once, so the copy must not carry the exclusive
    // option over.
    EXPECT_FALSE(dt->GetStateOptions().Contains(soExclusive));
    // The asterisk removes filters without naming them; the one applied here is called "f".
    ASSERT_TRUE(T->FilterRemove(QStringLiteral("*")));
    EXPECT_EQ(T->GetRecordCount(), 6);
}

TEST_P(IdaTable, RemovingANamedFilterKeepsTheOthers)
{
    // Filters add up: without Dana and Hana four of the six rows remain, and removing "a" brings
    // Dana back for five.
    ASSERT_TRUE(T->FilterApply(QStringLiteral("a"), QStringLiteral("Name<>'Dana'")));
    ASSERT_TRUE(T->FilterApply(QStringLiteral("b"), QStringLiteral("Name<>'Hana'")));
    EXPECT_EQ(T->GetRecordCount(), 4);
    ASSERT_TRUE(T->FilterRemove(QStringLiteral("a")));
    EXPECT_EQ(T->GetRecordCount(), 5);
    ASSERT_EQ(T->GetFilterCount(), 1);
    // The list closes up after a removal, so "b" has moved to position 0.
    EXPECT_EQ(T->GetFilters(0).Name, QStringLiteral("b"));
    // A name not applied, or no longer, is nothing to remove.
    EXPECT_TRUE(T->FilterRemove(QStringLiteral("a")));
    EXPECT_TRUE(T->FilterRemove(QStringLiteral("unknown")));
    EXPECT_EQ(T->GetLastError().Number, idaNone);
    EXPECT_EQ(T->GetFilterCount(), 1);
    EXPECT_EQ(T->GetRecordCount(), 5);
    ASSERT_TRUE(T->FilterRemove(QStringLiteral("b")));
    EXPECT_EQ(T->GetFilterCount(), 0);
    EXPECT_FALSE(T->GetFiltered());
    EXPECT_EQ(T->GetRecordCount(), 6);
}

TEST_P(IdaTable, CommentValues)
{
    T->SetCommentValue(QStringLiteral("Export"), QStringLiteral("1"));
    EXPECT_EQ(T->GetComment(), QStringLiteral("Export=1"));
    EXPECT_EQ(T->GetCommentValue(QStringLiteral("Export")), QStringLiteral("1"));
    T->SetCommentValue(QStringLiteral("Other"), QStringLiteral("x"));
    EXPECT_EQ(T->GetComment(), QStringLiteral("Export=1\r\nOther=x"));
    // Setting an empty value removes the pair together with its line break, so no bare "Export="
    // is left.
    T->SetCommentValue(QStringLiteral("Export"), QString());
    EXPECT_EQ(T->GetComment(), QStringLiteral("Other=x"));
    EXPECT_TRUE(T->GetCommentValue(QStringLiteral("Export")).isEmpty());
}

TEST_P(IdaTable, TableStreamsPackage)
{
    IStreamPtr empty = T->GetTableStreams();
    // Without streams the package is just a two-byte count of 0. The explicit length is needed
    // because a C string would end at the first zero.
    EXPECT_EQ(IdaStreamContent(empty), QByteArray("\0\0", 2));
    QBuffer b;
    // The data has to be set before opening, since QBuffer does not accept setData while it is
    // open.
    b.setData("abc");
    b.open(QIODevice::ReadOnly);
    ASSERT_TRUE(T->TableStreamWrite(QStringLiteral("Výkres"), b));
    QBuffer e;
    e.open(QIODevice::ReadOnly);
    ASSERT_TRUE(T->TableStreamWrite(QStringLiteral("Empty"), e));
    IStreamPtr pack = T->GetTableStreams();
    // A two-byte count, low byte first, then for each stream a four-byte name length, the name, an
    // eight-byte data size and the data. "Výkres" takes 6 bytes because ý is the single byte FD.
    // Empty has size 0 with no data after it, and it stands first although it was written second.
    const QByteArray expected = QByteArray("\x02\x00", 2) + QByteArray("\x05\0\0\0Empty", 9)
                                + QByteArray(8, '\0') + QByteArray("\x06\0\0\0V\xFDkres", 10)
                                + QByteArray("\x03\0\0\0\0\0\0\0abc", 11);
    EXPECT_EQ(IdaStreamContent(pack), expected);
    // Cleared first, so that the names listed after SetTableStreams can only have come from the
    // package.
    T->TableStreamClear();
    QStringList names;
    T->TableStreamList(names);
    EXPECT_TRUE(names.isEmpty());
    T->SetTableStreams(pack);
    T->TableStreamList(names);
    EXPECT_EQ(names, QStringList({QStringLiteral("Empty"), QStringLiteral("Výkres")}));
    // The package has been read before, so its position goes back to the start for this reader.
    pack->Seek(0, IStream::STREAM_SEEK_SET);
    const TIdaStreams read = ReadIdaStreams(pack);
    ASSERT_EQ(read.size(), 2);
    EXPECT_FALSE(read[0].Data); // size 0 is no stream
    EXPECT_EQ(IdaStreamContent(read[1].Data), QByteArray("abc"));
}

TEST_P(IdaTable, BulkReads)
{
    T->First();
    std::vector<char> buf(size_t(T->GetRecordSize()) * 4, 0);
    int read = 0;
    ASSERT_TRUE(T->RecordsRead(buf.data(), 4, read, false, rdForward));
    EXPECT_EQ(read, 4);
    // Records lie GetRecordSize() bytes apart, so the fourth begins at three times that size; its
    // id is 40.
    EXPECT_EQ(T->GetValue(buf.data() + 3 * T->GetRecordSize(), 0).toInt(), 40);
    // Records are emptied one by one before reuse, since the vector of bytes knows nothing of the
    // values that they may hold.
    for (int i = 0; i < 4; ++i)
        T->RecordNull(buf.data() + i * T->GetRecordSize());
    // The read goes on after the four records already taken. RecordsReadAll wants the full count,
    // so a shorter rest is a failure.
    EXPECT_FALSE(T->RecordsReadAll(buf.data(), 4, false, rdForward)); // only two are left
    // The failed read may still have filled the first records, so they are emptied all the same.
    for (int i = 0; i < 4; ++i)
        T->RecordNull(buf.data() + i * T->GetRecordSize());
    T->First();
    EXPECT_TRUE(T->RecordsReadAll(buf.data(), 4, false, rdForward));
    // Asking for no records succeeds; the four from the read before are emptied afterwards.
    EXPECT_TRUE(T->RecordsReadAll(buf.data(), 0, false, rdForward));
    for (int i = 0; i < 4; ++i)
        T->RecordNull(buf.data() + i * T->GetRecordSize());
}

TEST_P(IdaTable, QueryReadsTheTableAndGivesItsXml)
{
    IidaQueryPtr q = Mgr->ExecQuery(QStringLiteral("test"), QStringLiteral("data"), QString(),
                                    QStringLiteral("SELECT * FROM \"People\""), 1000);
    ASSERT_TRUE(q);
    EXPECT_TRUE(q->GetName().startsWith(QStringLiteral("TidaQuery(")));
    EXPECT_EQ(q->GetRowsReaded(), 6);
    IXmlDocumentPtr x = q->XML(QStringLiteral("result"), true, false);
    IXmlNodePtr root = x->DocumentElement();
    EXPECT_EQ(root->Name(), QStringLiteral("result"));
    EXPECT_EQ(root->ReadStr(QStringLiteral("query-text"), 0, QString()), QStringLiteral("SELECT * FROM \"People\""));
    IXmlNodePtr fields = root->Find(QStringLiteral("fields"));
    ASSERT_TRUE(fields);
    // One child for each of the table's four fields; child 1 is Name, with its type as text and
    // its size as an attribute.
    ASSERT_EQ(fields->ChildCount(), 4);
    IXmlNodePtr type = fields->GetChildNodes(1)->Find(QStringLiteral("data-type"));
    EXPECT_EQ(type->Value().toString(), QStringLiteral("unistring"));
    EXPECT_EQ(type->GetAttributes(QStringLiteral("size")).toInt(), 40);
    IXmlNodePtr records = root->Find(QStringLiteral("records"));
    EXPECT_EQ(records->GetAttributes(QStringLiteral("readed")).toInt(), 6);
    ASSERT_EQ(records->ChildCount(), 6);
    // Child 2 is the third person inserted, and the field Name appears here as "name".
    EXPECT_EQ(records->GetChildNodes(2)->ReadStr(QStringLiteral("name"), 0, QString()), QStringLiteral("Čeněk"));
    // A failing statement gives no query and the error.
    EXPECT_FALSE(Mgr->ExecQuery(QStringLiteral("test"), QStringLiteral("data"), QString(),
                                QStringLiteral("DELETE EVERYTHING"), 1000));
    // The error is read from the manager, as there is no query object to ask.
    EXPECT_EQ(Mgr->GetLastError().Number, idaSqlCannotPrepare);
}

TEST_P(IdaTable, EmptyQueryXmlHasNoRecords)
{
    // Removes the six rows from SetUp, so that the query succeeds but has nothing to give.
    ASSERT_TRUE(T->Clear());
    IidaQueryPtr q = Mgr->ExecQuery(QStringLiteral("test"), QStringLiteral("data"), QString(),
                                    QStringLiteral("SELECT * FROM \"People\""), 1000);
    ASSERT_TRUE(q);
    IXmlNodePtr records = q->XML(QStringLiteral("r"), false, false)->DocumentElement()->Find(QStringLiteral("records"));
    // The records element is there even without rows, so a reader of the XML can take the count
    // from it.
    ASSERT_TRUE(records);
    EXPECT_EQ(records->GetAttributes(QStringLiteral("readed")).toInt(), 0);
    EXPECT_EQ(records->ChildCount(), 0);
}

// Runs the tests above once for every driver in IdaDrivers(), each with a name made by
// IdaDriverName.
INSTANTIATE_TEST_SUITE_P(Drivers, IdaTable, IdaDrivers(), IdaDriverName);

} // namespace

} // namespace idatabletest
