// The firms of the event register on a real store: numbering, stamps and
// archive of writes, document links of a deleted firm, lookups, display
// values and the upgrade of an older table.
#include "RegisterFixture.h"
#include "kernel/documents/store/DocumentSiteIntf.h"
#include "kernel/documents/store/DocumentStoreLinks.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/IdaRecord.h"
#include "kernel/registers/WCEFirmFile.h"

namespace wcefirmfiletest {

namespace {

// The fixture opens without a table name and still lands on this table. The upgrade tests pass the
// name explicitly, and the delete test uses it to pick firm changes out of the archive.
const QString Firms = QStringLiteral("FIRMY_PKU");

// Fixture with an open firm table. The upgrade tests derive from RegisterWorld directly, because
// this SetUp would already have created the table in its current form.
class WCEFirm : public RegisterWorld
{
protected:
    void SetUp() override
    {
        // The world has to stand first: this form of Open is given neither a database nor a table
        // name, so it must find them in the surroundings prepared here.
        RegisterWorld::SetUp();
        TIdaError e;
        File = TWCEFirmFile::Open(IdaTableChecks({ooCanCreate, ooCanRestructure}), e);
        ASSERT_TRUE(File) << IdaErrorToStr(e).toStdString();
    }
    void TearDown() override
    {
        // The file is let go before the world it was opened in is taken down.
        File.reset();
        RegisterWorld::TearDown();
    }
    // Fills just enough for a valid firm. Type and the other columns keep the defaults of the
    // record, which the display test relies on for its second firm.
    TWCEFirmRec Firm(int32_t Id, const QString& Name)
    {
        TWCEFirmRec r;
        r.Id = Id;
        r.Nazev = Name;
        r.Active = true;
        return r;
    }
    void Add(std::initializer_list<int32_t> Ids)
    {
        // ASSERT_TRUE returns from this helper alone, so after a failed add the calling test goes
        // on with fewer firms than it asked for.
        for (int32_t id : Ids)
            ASSERT_TRUE(File->AddRec(Firm(id, QStringLiteral("Firma %1").arg(id))))
                << File->GetLastErrorStr().toStdString();
    }
    TWCEFirmFile& Impl() { return dynamic_cast<TWCEFirmFile&>(*File); }
    // The value the browser shows for the field of the stored firm.
    QVariant Shown(int32_t Id, const QString& Field)
    {
        // Works on the stored record, not on a TWCEFirmRec: the key lookup fills the raw buffer
        // and GetValue turns one field into its display value. The check is an EXPECT because
        // ASSERT cannot be used in a function that returns a value.
        const IidaDataSourcePtr t = File->GetDataSource();
        TidaRecordBuffer rec(t);
        EXPECT_TRUE(std::dynamic_pointer_cast<IidaTable>(t)->RecordFindF({Id}, rec.Data(), true));
        return t->GetValue(rec.Data(), Field);
    }
    IWCEFirmFilePtr File;
};

TEST(WCEFirmDefinition, TheDefinitionHoldsItsFieldsIndexesAndColumns)
{
    EXPECT_EQ(WCEFirmFields().size(), 37);
    EXPECT_EQ(WCEFirmIndices().size(), 7);
    EXPECT_EQ(WCEFirmWizards().size(), 37);
    // Columns are matched to fields by position, so a field inserted in one list and not in the
    // other shows up here as a shift from that index on.
    for (int i = 0; i < WCEFirmFields().size(); ++i)
        EXPECT_EQ(WCEFirmWizards()[i].Name, WCEFirmFields()[i].Name) << i;
    // OldName links a renamed field to its former name in older tables. MakeOld below creates its
    // table with Obec and Tel, and the upgrade test expects their values back in Village and
    // Phone_1.
    EXPECT_EQ(WCEFirmFields()[17].OldName, "Obec");
    EXPECT_EQ(WCEFirmFields()[21].OldName, "Tel");
    EXPECT_EQ(WCEFirmFields().last().Mode, fmCalculated);
}

TEST_F(WCEFirm, TheApplicationTableLiesInTheGraphicLayersDatabaseWithTheApplicationsInformation)
{
    EXPECT_EQ(File->GetTableName(), Firms);
    EXPECT_EQ(File->GetDatabaseName(), Db);
    const TidaTableInfo info = File->GetTableInfo();
    EXPECT_EQ(info.Version, WCEFirmTableVersion);
    EXPECT_EQ(info.Owner, 7u);
    EXPECT_EQ(info.AppName, AppName);
    EXPECT_GT(info.Created, 0);
}

TEST_F(WCEFirm, WithoutTheDatabaseManagerNothingOpens)
{
    // The open file is released before the database manager is taken away from under it. Open must
    // then return an empty pointer with an error number instead of failing harder.
    File.reset();
    Map->SetIda(nullptr);
    TIdaError e;
    EXPECT_FALSE(TWCEFirmFile::Open(IdaTableChecks({ooCanCreate}), Db, Firms, QString(), e));
    EXPECT_EQ(e.Number, idaNotImplemented);
}

// ------------------------------------------------------------------ numbering

struct FreeCase
{
    const char* Name;
    int32_t Start;
    int32_t Expected;
};
// googletest finds this by argument lookup and prints the case name in a failure message instead
// of the raw bytes of the struct.
void PrintTo(const FreeCase& c, std::ostream* os) { *os << c.Name; }

class WCEFirmFree : public WCEFirm, public testing::WithParamInterface<FreeCase>
{
};

// The identifiers 1, 2 and 4 leave a gap at 3. Starting at 1 finds 3; starting at 4 finds 4 taken
// and gives 5. A start of 0 does not yield 0 but behaves like 1. A start of 7, though free, gives
// 5, so numbering does not jump ahead of the stored firms.
TEST_P(WCEFirmFree, FirstFreeIdOf124)
{
    Add({1, 2, 4});
    // One more than the highest identifier, 4 + 1; the gap at 3 is not considered.
    EXPECT_EQ(File->LastNewId(), 5);
    EXPECT_EQ(File->FirstFreeId(GetParam().Start), GetParam().Expected);
}

// The last argument puts the case name into the test name. googletest requires such names to be
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, WCEFirmFree,
                         testing::Values(FreeCase{"start1", 1, 3}, FreeCase{"start4", 4, 5},
                                         FreeCase{"start0", 0, 3}, FreeCase{"start7", 7, 5}),
                         [](const testing::TestParamInfo<FreeCase>& i) { return std::string(i.param.Name); });

TEST_F(WCEFirm, AnEmptyTableNumbersFromOne)
{
    EXPECT_EQ(File->LastNewId(), 1);
    EXPECT_EQ(File->FirstFreeId(0), 1);
}

TEST_F(WCEFirm, AnInterruptedSearchGivesNothing)
{
    Add({1, 2, 4});
    // The interruption needs a running progress to act on, so it is started first. It is ended
    // again before the check, so no interrupted state stays behind for later tests.
    ProgressInit(pmNone, 0, QString());
    ProgressInterrupt();
    const int32_t id = File->FirstFreeId(1);
    ProgressDone();
    // Without the interruption the answer would be 3. Zero can stand for no result because
    // numbering starts from 1, even in an empty table.
    EXPECT_EQ(id, 0);
}

TEST_F(WCEFirm, UniqueIdIsLocalOnATableNotSynchronisedAndTheServersOtherwise)
{
    Add({1, 2});
    int32_t id = 0;
    // Preset to a non-empty text, so the later check proves that success clears the log and does
    // not merely leave it alone.
    QString log = QStringLiteral("x");
    ASSERT_TRUE(File->UniqueId(id, log));
    EXPECT_EQ(id, 3);
    EXPECT_TRUE(log.isEmpty());

    Asc->Synchronised = true;
    ASSERT_TRUE(File->UniqueId(id, log));
    // The stored firms could only lead to 3, so 500 shows that the number came from Asc. The local
    // proposal is still worked out and handed over as the minimum, which LastMin records.
    EXPECT_EQ(id, 500);
    // The counter is identified by table name and field name joined with a backslash.
    EXPECT_EQ(Asc->LastKey, "FIRMY_PKU\\Id");
    EXPECT_EQ(Asc->LastMin, 3);
    EXPECT_TRUE(log.isEmpty());
}

struct RefusalCase
{
    const char* Name;
    // Plants one error in Asc before the call, so each case fails at a different step of getting a
    // number.
    std::function<void(TSyncAsc&)> Set;
    const char* Message;
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.Name; }

class WCEFirmRefusal : public WCEFirm, public testing::WithParamInterface<RefusalCase>
{
};

TEST_P(WCEFirmRefusal, NoNumberAndTheServersMessage)
{
    Asc->Synchronised = true;
    GetParam().Set(*Asc);
    // An arbitrary start value that shows a refusal leaves the caller's identifier untouched.
    // UniqueOrder of the history register behaves differently and sets its number to 0.
    int32_t id = 77;
    QString log;
    EXPECT_FALSE(File->UniqueId(id, log));
    EXPECT_EQ(id, 77);
    EXPECT_EQ(log, QString::fromUtf8(GetParam().Message));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WCEFirmRefusal,
    testing::Values(RefusalCase{"exists_fails", [](TSyncAsc& a) { a.ExistsError = "Server neodpovídá"; },
                                "Server neodpovídá"},
                    RefusalCase{"access_refused", [](TSyncAsc& a) { a.AccessError = "Tabulka je jen pro čtení"; },
                                "Tabulka je jen pro čtení"},
                    RefusalCase{"number_refused", [](TSyncAsc& a) { a.NumberError = "Číslo nelze přidělit"; },
                                "Číslo nelze přidělit"}),
    [](const testing::TestParamInfo<RefusalCase>& i) { return std::string(i.param.Name); });

// ------------------------------------------------------------------ writes

TEST_F(WCEFirm, WriteOfAnUnknownIdInsertsWithTheCreationStampAndOfAKnownOneStampsTheUpdate)
{
    TWCEFirmRec r = Firm(9, QStringLiteral("Stavby Žďár"));
    // The first flag asks for the change to be archived, the second for an archive block of its
    // own around it. Firm 9 is not stored yet, so this call takes the insert path.
    ASSERT_TRUE(File->WriteRec(r, true, true));
    TWCEFirmRec back;
    ASSERT_TRUE(File->ReadRec(9, back, true));
    EXPECT_EQ(back.History.CreationUser, 3u);
    EXPECT_GT(back.History.CreationTime, 0);
    // An insert leaves the update stamp at zero, which tells a firm that was never edited from one
    // that was.
    EXPECT_EQ(back.History.UpdateUser, 0u);
    EXPECT_EQ(back.History.UpdateTime, 0);
    EXPECT_EQ(Archive->Steps, QStringList{QStringLiteral("přidání do databáze firem PKU@AppData")});
    ASSERT_EQ(Archive->Changes.size(), 1);
    // A dash stands for no record on that side of the change. An insert is thus "-" to "9", an
    // edit has "9" as its old side, and a delete ends in "-".
    EXPECT_EQ(Archive->Changes[0].Old, "-");
    EXPECT_EQ(Archive->Changes[0].New, "9");

    // With a second user active, the creation stamp of user 3 and the update stamp of user 4 can
    // be told apart.
    ASSERT_TRUE(SysAdmin->SetActiveUser(4));
    back.Nazev = QStringLiteral("Stavby Žďár a.s.");
    ASSERT_TRUE(File->WriteRec(back, true, true));
    TWCEFirmRec again;
    ASSERT_TRUE(File->ReadRec(9, again, true));
    EXPECT_EQ(again.Nazev, back.Nazev);
    EXPECT_EQ(again.History.CreationUser, 3u);
    EXPECT_EQ(again.History.UpdateUser, 4u);
    EXPECT_GT(again.History.UpdateTime, 0);
    EXPECT_EQ(Archive->Steps.last(), "editace v databázi firem PKU@AppData");
    EXPECT_EQ(Archive->Changes.last().Old, "9");
    // Blocks opened by the writes have been closed again; a count above zero would mean one was
    // left open.
    EXPECT_EQ(Archive->Open, 0);
}

TEST_F(WCEFirm, TheArchiveFlagsDecideTheChangeAndItsOwnBlock)
{
    // Without the archive flag the block flag has no effect: neither a step nor a change is
    // recorded.
    ASSERT_TRUE(File->WriteRec(Firm(1, "A"), false, true));
    EXPECT_TRUE(Archive->Steps.isEmpty());
    EXPECT_TRUE(Archive->Changes.isEmpty());
    // The caller holds the block: the change is recorded in it.
    ASSERT_TRUE(File->WriteRec(Firm(2, "B"), true, false));
    // The step text belongs to whoever opens the block, so a write inside the caller's block adds
    // its change but no step.
    EXPECT_TRUE(Archive->Steps.isEmpty());
    EXPECT_EQ(Archive->Changes.size(), 1);
}

TEST_F(WCEFirm, AFailedWriteArchivesNothing)
{
    Add({5});
    // Add archives its own insert, so the lists are emptied to leave just what the failing calls
    // would record.
    Archive->Steps.clear();
    Archive->Changes.clear();
    // A second firm of the same identifier: the primary key refuses it.
    EXPECT_FALSE(File->AddRec(Firm(5, "Dvojník")));
    EXPECT_TRUE(Archive->Changes.isEmpty());
    // The refused insert must also close the block it may have opened, or later changes would land
    // in it.
    EXPECT_EQ(Archive->Open, 0);
    // Deleting a firm that is not stored reports failure, and the archive gets no change for it.
    EXPECT_FALSE(File->DeleteRec(Firm(6, "Nikdo")));
    EXPECT_TRUE(Archive->Changes.isEmpty());
}

TEST_F(WCEFirm, EveryFieldRoundTrips)
{
    TWCEFirmRec r;
    r.Active = true;
    r.Id = 12;
    r.Type = TCompanyType::ctOSVC;
    r.IC = "12345678";
    r.DIC = "CZ12345678";
    r.Nazev = "Kůň a syn";
    r.ShortName = "KaS";
    r.PersonName = {"Ing.", "Jan", "Kůň", "CSc."};
    r.RC = "7801011234";
    r.IdDataBox = "abc1234";
    r.Ulice = "Dlouhá";
    r.DescriptiveNumber = "12";
    r.OrientationNumber = "3a";
    r.POBox = "5";
    r.Village = "Praha";
    r.District = "Libeň";
    r.PSC = "180 00";
    r.Country = "Česko";
    r.Phone_1 = "+420 123";
    r.Phone_2 = "602";
    r.Fax = "603";
    r.Email_1 = "a@b.cz";
    r.Email_2 = "c@d.cz";
    r.URL = "https://b.cz";
    r.Bank = {"Banka", "0800", "19", "123456"};
    // Long and outside ASCII, so both the length and the encoding of the comment are put to the
    // test.
    r.Comment = QString(3000, u'ř');
    ASSERT_TRUE(File->AddRec(r));
    TWCEFirmRec back;
    ASSERT_TRUE(File->ReadRec(12, back, true));
    // AddRec stamps the stored record, while r still has empty stamps. Copying them over lets the
    // whole records be compared with one operator.
    r.History = back.History;
    EXPECT_TRUE(back == r);
    TWCEFirmRec noBlobs;
    // The last argument decides whether blobs are read. Without them Comment comes back empty, so
    // a record read this way does not show what comment is stored.
    ASSERT_TRUE(File->ReadRec(12, noBlobs, false));
    EXPECT_TRUE(noBlobs.Comment.isEmpty());
}

TEST_F(WCEFirm, LookupsIgnoreCaseAndAMissingFirmHasNoName)
{
    TWCEFirmRec r = Firm(3, QStringLiteral("Údržba Silnic"));
    r.IC = "12345678";
    r.DIC = "CZ12345678";
    ASSERT_TRUE(File->AddRec(r));
    EXPECT_TRUE(File->ExistId(3));
    EXPECT_FALSE(File->ExistId(4));
    // Case is ignored for accented letters too: the first letter differs only in its case.
    EXPECT_TRUE(File->ExistNazev(QStringLiteral("údržba silnic")));
    // The whole name has to match; the beginning of a stored name does not count.
    EXPECT_FALSE(File->ExistNazev(QStringLiteral("Údržba")));
    EXPECT_TRUE(File->ExistIC("12345678"));
    EXPECT_TRUE(File->ExistDIC("cz12345678"));
    EXPECT_EQ(File->GetNazev(3), r.Nazev);
    EXPECT_TRUE(File->GetNazev(4).isEmpty());
    ASSERT_TRUE(File->ClearDb());
    EXPECT_FALSE(File->ExistId(3));
}

TEST_F(WCEFirm, DeletingAFirmRemovesItsLinksAndTheDocumentsNoOtherFirmLinks)
{
    // Kept as a named object, so that it lasts until the end of the test, through the delete and
    // the checks after it.
    const TDocumentLinksInstalled installed;
    Add({1, 2});
    TIdaError error;
    // The link table carries the firm table's name with _DC added. The test opens the same table
    // that the firm register consults for its counts and cleans on delete.
    const IDocumentLinkFilePtr links = TDocumentLinkFile::Open(QStringLiteral("applic"), Db,
                                                               QStringLiteral("FIRMY_PKU_DC"), QString(), true, error);
    ASSERT_TRUE(links) << IdaErrorToStr(error).toStdString();
    const IDocumentSiteFilePtr store = links->GetDocSite();
    ASSERT_TRUE(store);
    // One document is linked from both firms, the other from firm 1 alone. Deleting firm 1 must
    // therefore keep the first and remove the second.
    const int32_t shared = AddDoc(store, QStringLiteral("smlouva.jpg"));
    const int32_t alone = AddDoc(store, QStringLiteral("faktura.jpg"));
    ASSERT_TRUE(links->AddLink(TWCEFirmFile::DocIdt(1), {QString(), shared}));
    ASSERT_TRUE(links->AddLink(TWCEFirmFile::DocIdt(1), {QString(), alone}));
    ASSERT_TRUE(links->AddLink(TWCEFirmFile::DocIdt(2), {QString(), shared}));
    // The Documents column counts the links of the firm: two for firm 1, one for firm 2.
    EXPECT_EQ(Shown(1, "Documents").toInt(), 2);
    EXPECT_EQ(Shown(2, "Documents").toInt(), 1);
    // The name is left empty although the stored one is "Firma 1": the identifier is enough to
    // find the firm to delete.
    ASSERT_TRUE(File->DeleteRec(Firm(1, QString())));
    EXPECT_FALSE(File->ExistId(1));
    EXPECT_TRUE(links->ReadDocLinks(TWCEFirmFile::DocIdt(1)).isEmpty());
    EXPECT_EQ(links->ReadDocLinks(TWCEFirmFile::DocIdt(2)).size(), 1);
    EXPECT_TRUE(store->Exists(shared));
    EXPECT_FALSE(store->Exists(alone));
    EXPECT_TRUE(Archive->Steps.contains("vymazání z databáze firem PKU@AppData"));
    // The archive is shared by several tables, so the changes are filtered by table before the
    // last one is taken as the firm's own.
    QStringList firmChanges;
    for (const auto& c : Archive->Changes)
        if (c.Table == Firms)
            firmChanges << c.Old + u'>' + c.New;
    EXPECT_EQ(firmChanges.last(), "1>-");
}

// ------------------------------------------------------------------ display values

TEST_F(WCEFirm, DisplayValuesOfBirthNumberTypeUsersAndDocuments)
{
    TWCEFirmRec a = Firm(1, "A");
    a.RC = "1234567890";
    a.Type = TCompanyType::ctOSVC;
    ASSERT_TRUE(File->AddRec(a));
    ASSERT_TRUE(File->AddRec(Firm(2, "B")));
    // A separator is put after the sixth digit for display: 1234567890 becomes 123456\7890. An
    // empty number stays empty and gets no separator.
    EXPECT_EQ(Shown(1, "RC").toString(), "123456\\7890");
    EXPECT_EQ(Shown(2, "RC").toString(), "");
    EXPECT_EQ(Shown(1, "Type").toString(), "Fyzická osoba-OSVČ");
    EXPECT_EQ(Shown(2, "Type").toString(), "Neurčeno");
    EXPECT_EQ(Shown(1, "UZIV_ZAL").toString(), SysAdmin->GetUserName(3));
    // Guards the line above, which would also hold if both names were empty.
    EXPECT_FALSE(SysAdmin->GetUserName(3).isEmpty());
    EXPECT_EQ(Shown(1, "Documents").toInt(), 0);
    // A type byte outside the four types.
    const IidaTablePtr t = std::dynamic_pointer_cast<IidaTable>(File->GetDataSource());
    TidaRecordBuffer rec(t);
    ASSERT_TRUE(t->RecordFindF({2}, rec.Data(), true));
    // Written straight into the raw record, past TWCEFirmRec and its enumeration, because the
    // value has to be one the register itself does not define. Such a type is shown as question
    // marks.
    t->SetValue(rec.Data(), "Type", 9);
    ASSERT_TRUE(t->RecordModify(rec.Data(), true));
    EXPECT_EQ(Shown(2, "Type").toString(), "???");
}

// ------------------------------------------------------------------ upgrade

class WCEFirmUpgrade : public RegisterWorld
{
protected:
    // The columns that matter to the upgrade; the rest of an old row is either fixed in MakeOld or
    // left unset.
    struct Old
    {
        const char* PSC;
        const char* IC;
        const char* DIC;
        const char* Obec;
        const char* Tel;
    };
    // Builds a table of version 1.1 from today's definition, with two fields under their former
    // names. Rows are numbered from 1 in the order given.
    void MakeOld(const std::vector<Old>& Rows)
    {
        TidaFields fields;
        for (TidaField f : WCEFirmFields()) {
            if (f.Name == "Village")
                f.Name = "Obec";
            if (f.Name == "Phone_1")
                f.Name = "Tel";
            // The old table must not know former names itself; the link from old to new is to come
            // from the current definition alone.
            f.OldName.clear();
            fields.append(f);
        }
        // The version written here is what makes the later Open treat the table as an older one
        // and run the repairs.
        TidaTableInfo info = TWCERegisterFile::RegisterTableInfo(TVersion::Make(1, 1), WCEFirmRecordSize);
        const IidaTablePtr t = Ida->TableOpen(QStringLiteral("applic"), Db, Firms, QString(), fields,
                                              WCEFirmIndices(), info, {ooCanCreate}, nullptr, nullptr);
        ASSERT_TRUE(t) << Ida->GetLastErrorText().toStdString();
        int32_t id = 0;
        for (const Old& o : Rows) {
            TidaRecordBuffer rec(t);
            rec.Set("Id", ++id);
            // Type 2 and inactive are values the upgrade is expected to replace, so a row that was
            // skipped would be noticed.
            rec.Set("Type", 2);
            rec.Set("Active", false);
            rec.Set("PSC", QString::fromUtf8(o.PSC));
            rec.Set("IC", QString::fromUtf8(o.IC));
            rec.Set("DIC", QString::fromUtf8(o.DIC));
            rec.Set("Obec", QString::fromUtf8(o.Obec));
            rec.Set("Tel", QString::fromUtf8(o.Tel));
            ASSERT_TRUE(t->RecordAdd(rec.Data())) << t->GetLastErrorText().toStdString();
        }
        // Closed before the upgrade, which has to open and restructure the same table.
        t->Close();
    }
    // PSC:type:active:village:phone of each firm by identifier.
    QStringList State(const IWCEFirmFilePtr& File)
    {
        QStringList lines;
        for (int32_t id = 1; id <= 5; ++id) {
            // An identifier that cannot be read gives no line, so a lost firm shortens the list
            // and fails the comparison.
            TWCEFirmRec r;
            if (File->ReadRec(id, r, false))
                lines << QStringLiteral("%1:%2:%3:%4:%5")
                             .arg(r.PSC)
                             .arg(int(r.Type))
                             .arg(r.Active ? 1 : 0)
                             .arg(r.Village, r.Phone_1);
        }
        return lines;
    }
};

TEST_F(WCEFirmUpgrade, Version11GetsItsRepairsOnceAndKeepsTheValuesOfTheFormerFields)
{
    MakeOld({{"12345", "12345678", "CZ12345678", "Brno", "111"},
             {"", "87654321", "CZ11111111", "Jihlava", "222"},
             {"110 00", "", "", "Tábor", ""},
             {"1234", "1234567", "CZ1234567", "", ""},
             {"54321", "11223344", "", "", ""}});
    TIdaError e;
    IWCEFirmFilePtr file =
        TWCEFirmFile::Open(IdaTableChecks({ooCanCreate, ooCanRestructure}), Db, Firms, QString(), e);
    ASSERT_TRUE(file) << IdaErrorToStr(e).toStdString();
    // Five digits get a space, 12345 to 123 45, while 110 00 and 1234 stay. Row 1, whose DIC is CZ
    // plus its eight-digit IC, gets type 3; row 2, whose DIC differs from it, gets 1. Row 4
    // matches too, but its IC has seven digits, so it gets 0, as do the rows without a DIC. All
    // five become active.
    EXPECT_EQ(State(file), (QStringList{"123 45:3:1:Brno:111", ":1:1:Jihlava:222", "110 00:0:1:Tábor:",
                                        "1234:0:1::", "543 21:0:1::"}));
    EXPECT_EQ(file->GetTableInfo().Version, WCEFirmTableVersion);
    // Opening again runs nothing: a type set since stays.
    TWCEFirmRec r;
    // Firm 5 came out of the repair with type 0. If the repair ran again it would put 0 back over
    // the type set here.
    ASSERT_TRUE(file->ReadRec(5, r, false));
    r.Type = TCompanyType::ctOSVC;
    ASSERT_TRUE(file->WriteRec(r, false, false));
    // Released first, so that the next line really opens the table anew.
    file.reset();
    file = TWCEFirmFile::Open(IdaTableChecks({ooCanCreate, ooCanRestructure}), Db, Firms, QString(), e);
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->ReadRec(5, r, false));
    EXPECT_EQ(r.Type, TCompanyType::ctOSVC);
    EXPECT_EQ(r.PSC, "543 21");
}

} // namespace

} // namespace wcefirmfiletest
