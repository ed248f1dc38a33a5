// The sketch table of RZV accidents on a real store: the database of the
// stand-in world in a temporary folder, the table opened the way the
// accident application opens it, with a recording archive of changes.
#include "accidents/data/RedNetRecords.h"
#include "accidents/data/Zakres.h"
#include "kernel/base/MapInterface.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "support/ArchiveRecorder.h"
#include "support/StoreFile.h"
#include "tests/accidents/data/AccidentStore.h"

#include <gtest/gtest.h>

#include <ostream>

namespace zakresstoretest {

namespace {

using karbo::test::TArchiveRecorder;

// Shared by the table opens, the stored-info lookup and the trigger SQL, so all of them address
// the same table.
const QString cTable = QStringLiteral("MAPA_NehZak");

// The accident number goes into Specif and the row's own number into Number. Kind is fixed, so
// keys built here differ only by level, accident and number. Sketch uses level 20, which is why a
// later Read has to ask for Idt(20, 5, 1) to find the row made by Sketch(5, 1, ...).
TGrfIdt Idt(uint16_t Level, int32_t Nehoda, int32_t Number)
{
    TGrfIdt i;
    i.Kind = 2;
    i.Level = Level;
    i.Specif = Nehoda;
    i.Number = Number;
    return i;
}

// Number is part of the key, while Id is the number that the look-ups count. The two are
// independent: Sketch(5, 3, 5, true) has key number 3 and Id 5. An empty Popis is replaced by a
// text made from Number, so this helper cannot build a row with an empty description.
TZakresRec Sketch(int32_t Nehoda, int32_t Number, int32_t Id, bool Zobrazit, const QString& Popis = QString())
{
    TZakresRec r;
    r.Idt = Idt(20, Nehoda, Number);
    r.Id = Id;
    r.Zobrazit = Zobrazit;
    r.Popis = Popis.isEmpty() ? QStringLiteral("Vozidlo č. %1").arg(Number) : Popis;
    r.History.CreationUser = 3;
    return r;
}

// Each test gets its own recorder, attached to the map before the table is opened. Tests change
// rows through the table file and then read Archive->Rows to see what was reported, in order.
class ZakresStore : public TAccidentStoreTest
{
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the archive is attached to the inherited Map.
        TAccidentStoreTest::SetUp();
        Archive = std::make_shared<TArchiveRecorder>();
        Map->SetArchive(Archive);
    }

    // Opens with creation allowed and with messages to the user. The checks are EXPECT, since
    // ASSERT cannot be used in a function that returns a value. A failed open therefore comes back
    // to the caller, and each test has to assert the pointer before using it.
    IZakresFilePtr OpenTable()
    {
        IZakresFilePtr f;
        EXPECT_TRUE(TZakresFile::Open(World.Session, Db, cTable, QString(), true, true, f));
        EXPECT_TRUE(f);
        return f;
    }

    // Stores the rows without the archive hearing of them.
    IZakresFilePtr Filled(const QList<TZakresRec>& Rows)
    {
        IZakresFilePtr f = OpenTable();
        if (!f)
            return f;
        for (const TZakresRec& r : Rows)
            EXPECT_TRUE(f->Add(r));
        // The additions above were reported too. Clearing them lets a test count from zero and see
        // only its own changes.
        Archive->Rows.clear();
        return f;
    }

    // Held here as well as by the map, so that a test can read the recorded rows directly.
    std::shared_ptr<TArchiveRecorder> Archive;
};

// ---- the table as created ----

TEST_F(ZakresStore, IsCreatedWithItsVersionCommentSizeFieldsAndIndexes)
{
    // The open table answers for its record size, fields and indexes. Version, comment and file
    // type are read back by table name after the close, so they show what was really stored.
    IZakresFilePtr f = OpenTable();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->RecordSize(), 44);
    const IidaDataSourcePtr ds = f->GetDataSource();
    ASSERT_TRUE(ds);
    QStringList names;
    for (const TidaField& field : ds->GetFieldList())
        names << field.Name;
    // Joining the names checks the set of fields and their order in one comparison.
    EXPECT_EQ(names.join(u','), QStringLiteral("Kind,Level,Specif,Number,Id,Popis,Zobrazit,CreationTime,CreationUser,"
                                               "UpdateTime,UpdateUser,Select"));
    EXPECT_EQ(ds->GetPrimaryIndexName(), QStringLiteral("Idt"));
    // Only the presence of the secondary indexes is required, not their position.
    EXPECT_GE(ds->IndexIndex(QStringLiteral("Id")), 0);
    EXPECT_GE(ds->IndexIndex(QStringLiteral("Popis")), 0);
    f->Close();
    const TidaTableInfo info = StoredInfo(cTable);
    EXPECT_EQ(info.Version.ToWord(), TVersion::Make(1, 0).ToWord());
    EXPECT_EQ(info.Comment, QStringLiteral("Zákres"));
    EXPECT_EQ(info.FileType, ftAppDatabase);
}

TEST_F(ZakresStore, BrowserColumnsMarkTheNumberAsTheDefaultIndexAndEditOnlyTheSketchValues)
{
    const TWizardFields& w = tZakresDef::Wizards();
    // Stops the test here if the count differs, because w[2] is read further down.
    ASSERT_EQ(w.size(), 12);
    QStringList defaults, editable;
    for (const TWizardField& c : w) {
        if (c.DefaultIndex)
            defaults << c.Name;
        if (!c.ReadOnly)
            editable << c.Name;
    }
    // The number meant is the Id column, not the key part Number, which stays read-only with the
    // rest of the key.
    EXPECT_EQ(defaults, QStringList{QStringLiteral("Id")});
    EXPECT_EQ(editable.join(u','), QStringLiteral("Id,Popis,Zobrazit"));
    EXPECT_EQ(w[2].Name, QStringLiteral("Specif"));
    EXPECT_EQ(w[2].SearchConst, QStringLiteral("0"));
    EXPECT_EQ(w[2].Visible, wvNever);
}

TEST_F(ZakresStore, AMissingTableWithoutCreationGivesFalseAndTellsTheUserOnlyWhenAsked)
{
    IZakresFilePtr f;
    // The table must not exist yet, so this test never calls OpenTable, which would create it. The
    // first attempt asks for no message and the second differs only in asking for one, so the
    // single entry in Shown belongs to the second.
    EXPECT_FALSE(TZakresFile::Open(World.Session, Db, cTable, QString(), false, false, f));
    EXPECT_FALSE(f);
    EXPECT_TRUE(Shown.isEmpty());
    EXPECT_FALSE(TZakresFile::Open(World.Session, Db, cTable, QString(), false, true, f));
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Shown[0].contains(QStringLiteral("Nepodařilo se otevřít soubor"))) << Shown[0].toStdString();
    EXPECT_TRUE(Shown[0].contains(cTable));
}

// ---- reading and writing single rows, with the archive ----

TEST_F(ZakresStore, AddWriteAndDeleteTellTheArchiveTheirOldAndNewRows)
{
    IZakresFilePtr f = OpenTable();
    ASSERT_TRUE(f);
    const TZakresRec first = Sketch(7, 1, 1, true, QStringLiteral("Osobní automobil Škoda"));
    ASSERT_TRUE(f->Add(first));
    // The count is asserted before each indexed access. An entry without an old row is an
    // addition, one with both is a change, and one without a new row is a deletion.
    ASSERT_EQ(Archive->Rows.size(), 1);
    EXPECT_FALSE(Archive->Rows[0].OldRec);
    ASSERT_TRUE(Archive->Rows[0].NewRec);
    EXPECT_EQ(Archive->Rows[0].NewRec->value(QStringLiteral("Popis")).toString(),
              QStringLiteral("Osobní automobil Škoda"));
    EXPECT_EQ(Archive->Rows[0].Idt, first.Idt);

    // The key stays the same, so Write finds the stored row and replaces it. The archive then has
    // to show Id 1 in the old row and 4 in the new one.
    TZakresRec changed = first;
    changed.Popis = QStringLiteral("Nákladní automobil");
    changed.Id = 4;
    ASSERT_TRUE(f->Write(changed));
    ASSERT_EQ(Archive->Rows.size(), 2);
    ASSERT_TRUE(Archive->Rows[1].OldRec && Archive->Rows[1].NewRec);
    EXPECT_EQ(Archive->Rows[1].OldRec->value(QStringLiteral("Id")).toInt(), 1);
    EXPECT_EQ(Archive->Rows[1].NewRec->value(QStringLiteral("Id")).toInt(), 4);
    TZakresRec read;
    ASSERT_TRUE(f->Read(first.Idt, read));
    EXPECT_EQ(read, changed);

    // Writing a row not yet stored adds it.
    const TZakresRec other = Sketch(7, 2, 0, false);
    ASSERT_TRUE(f->Write(other));
    ASSERT_EQ(Archive->Rows.size(), 3);
    EXPECT_FALSE(Archive->Rows[2].OldRec);
    EXPECT_TRUE(f->Read(other.Idt, read));

    ASSERT_TRUE(f->Delete(first.Idt));
    ASSERT_EQ(Archive->Rows.size(), 4);
    EXPECT_TRUE(Archive->Rows[3].OldRec);
    EXPECT_FALSE(Archive->Rows[3].NewRec);
    EXPECT_FALSE(f->Read(first.Idt, read));
    // The variable still held the second row from the read before, so an empty record here proves
    // that a failed Read resets its output instead of leaving old values in it.
    EXPECT_EQ(read, TZakresRec());
    // Deleting what is not there changes nothing and tells nothing.
    EXPECT_FALSE(f->Delete(first.Idt));
    EXPECT_EQ(Archive->Rows.size(), 4);
}

// ---- the look-ups over the accident's numbers ----

struct TNextCase
{
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores only.
    const char* Name;
    QList<TZakresRec> Rows;
    int32_t Nehoda;
    // Zero stands for an accident without any shown row, not for a free number.
    int32_t Expected;
};

// GoogleTest finds this by argument type, so it has to stay in the namespace of TNextCase. Without
// it a failure would print the raw bytes of the case.
void PrintTo(const TNextCase& c, std::ostream* os)
{
    *os << c.Name;
}

class ZakresNextFree : public ZakresStore, public testing::WithParamInterface<TNextCase>
{
};

TEST_P(ZakresNextFree, IsTheHighestShownNumberPlusOne)
{
    const TNextCase& c = GetParam();
    IZakresFilePtr f = Filled(c.Rows);
    ASSERT_TRUE(f);
    // The result follows the maximum and does not fill gaps: shown numbers 1, 2 and 5 give 6, not
    // 3. A hidden 9 does not raise it, and neither do 30 and 40 in the accidents on either side,
    // where the answer is 2 + 1 = 3.
    EXPECT_EQ(f->NextFreeZakresId(c.Nehoda), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ZakresNextFree,
    testing::Values(TNextCase{"ShownOneTwoFive",
                              {Sketch(5, 1, 1, true), Sketch(5, 2, 2, true), Sketch(5, 3, 5, true)},
                              5,
                              6},
                    TNextCase{"HiddenHigherIgnored",
                              {Sketch(5, 1, 1, true), Sketch(5, 2, 2, true), Sketch(5, 3, 5, true),
                               Sketch(5, 4, 9, false)},
                              5,
                              6},
                    TNextCase{"OtherAccidentsIgnored",
                              {Sketch(4, 1, 30, true), Sketch(5, 2, 2, true), Sketch(6, 3, 40, true)},
                              5,
                              3},
                    TNextCase{"OnlyHiddenGivesZero", {Sketch(5, 1, 0, false), Sketch(5, 2, 7, false)}, 5, 0},
                    TNextCase{"NoRowsGivesZero", {Sketch(6, 1, 3, true)}, 5, 0}),
    [](const testing::TestParamInfo<TNextCase>& i) { return std::string(i.param.Name); });

TEST_F(ZakresStore, ExistsZakresLooksAtTheAccidentOnly)
{
    // Accident 4 has only a hidden row, which still counts. The missing accident 5 lies between
    // two stored ones and 10 lies past the last, so a search that settles for the nearest key
    // would be caught.
    IZakresFilePtr f = Filled({Sketch(4, 1, 0, false), Sketch(9, 2, 1, true)});
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->ExistsZakres(4));
    EXPECT_TRUE(f->ExistsZakres(9));
    EXPECT_FALSE(f->ExistsZakres(5));
    EXPECT_FALSE(f->ExistsZakres(10));
    // The look-up leaves the table on its primary index.
    EXPECT_EQ(f->GetDataSource()->GetActiveIndex(), QStringLiteral("Idt"));
}

TEST_F(ZakresStore, ExistsZakresIdSeesShownNumbersOnly)
{
    // Number 3 is hidden in accident 5 but shown in accident 6, and 4 is the reverse case of a
    // number found only next door. Both the flag and the accident have to match.
    IZakresFilePtr f = Filled({Sketch(5, 1, 3, false), Sketch(5, 2, 4, true), Sketch(6, 3, 3, true)});
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->ExistsZakresId(5, 3));
    EXPECT_TRUE(f->ExistsZakresId(5, 4));
    EXPECT_TRUE(f->ExistsZakresId(6, 3));
    EXPECT_FALSE(f->ExistsZakresId(6, 4));
}

// ---- deleting an accident's sketch ----

TEST_F(ZakresStore, DeleteZakresRemovesShownAndHiddenRowsOfTheAccidentAsOneArchiveArray)
{
    // Accidents 4 and 6 surround the deleted one, so a range that runs too far at either end would
    // show. Five rows less three leave two.
    IZakresFilePtr f = Filled({Sketch(5, 1, 1, true), Sketch(5, 2, 0, false), Sketch(5, 3, 2, true),
                               Sketch(4, 4, 1, true), Sketch(6, 5, 0, false)});
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->DeleteZakres(5));
    EXPECT_FALSE(f->ExistsZakres(5));
    EXPECT_TRUE(f->ExistsZakres(4));
    EXPECT_TRUE(f->ExistsZakres(6));
    EXPECT_EQ(f->RecordCount(), 2);
    ASSERT_EQ(Archive->Rows.size(), 3);
    QList<int32_t> numbers;
    for (const auto& row : Archive->Rows) {
        // Rows deleted as an array carry an empty key in the archive, unlike single changes. Which
        // row went can be told only from its old record.
        EXPECT_EQ(row.Idt, TGrfIdt());
        ASSERT_TRUE(row.OldRec);
        EXPECT_FALSE(row.NewRec);
        EXPECT_EQ(row.OldRec->value(QStringLiteral("Specif")).toInt(), 5);
        numbers << row.OldRec->value(QStringLiteral("Number")).toInt();
    }
    // The order in which the rows are deleted is not part of the contract, so the numbers are
    // sorted before comparing.
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers, (QList<int32_t>{1, 2, 3}));
    // Nothing left to delete is no failure.
    EXPECT_TRUE(f->DeleteZakres(5));
    EXPECT_EQ(Archive->Rows.size(), 3);
}

TEST_F(ZakresStore, DeleteZakresThatTheStoreRefusesDeletesNothingAndArchivesNothing)
{
    IZakresFilePtr f = Filled({Sketch(5, 1, 1, true), Sketch(5, 2, 0, false), Sketch(5, 3, 2, true)});
    ASSERT_TRUE(f);
    // The table is closed while the trigger is added directly to the store's file, and opened
    // again afterwards. Reopening with creation allowed must keep the stored rows, as the count of
    // 3 below relies on it.
    f->Close();
    // The third row may not go, as with a store that breaks off midway.
    karbo::test::StoreFileExec(World.DatabaseDir(Db),
                               QStringLiteral("CREATE TRIGGER \"NoDelete\" BEFORE DELETE ON \"%1\" "
                                              "WHEN OLD.\"Number\" = 3 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                   .arg(cTable));
    f = OpenTable();
    ASSERT_TRUE(f);
    // The trigger aborts only for the row with Number 3. Rows 1 and 2 could already be deleted by
    // then, so finding all three afterwards shows that the deletion is undone as a whole. The
    // archive must not hear of rows that came back.
    EXPECT_FALSE(f->DeleteZakres(5));
    EXPECT_EQ(f->RecordCount(), 3);
    TZakresRec read;
    EXPECT_TRUE(f->Read(Idt(20, 5, 1), read));
    EXPECT_TRUE(f->Read(Idt(20, 5, 2), read));
    EXPECT_TRUE(Archive->Rows.isEmpty());
}

TEST_F(ZakresStore, ClearEmptiesTheTable)
{
    // Rows of two accidents, one shown and one hidden, make sure that Clear is bound to neither an
    // accident nor the flag.
    IZakresFilePtr f = Filled({Sketch(5, 1, 1, true), Sketch(6, 2, 0, false)});
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->Clear());
    EXPECT_EQ(f->RecordCount(), 0);
    EXPECT_FALSE(f->ExistsZakres(5));
}

} // namespace

} // namespace zakresstoretest
