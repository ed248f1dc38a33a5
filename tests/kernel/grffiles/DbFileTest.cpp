// Attribute tables keyed by graphic identifiers, on a real store of the
// embedded engine, with a recording change archive.
#include "ColumnsFixture.h"

#include "kernel/ida/WizardDecode.h"
#include "kernel/grffiles/DbFile.h"
#include "kernel/ida/IdaRecord.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "support/LogCapture.h"

#include "kernel/grffiles/GrfFile.h"
#include "kernel/ida/IdaDataSource.h"

#include <QScopeGuard>

#include <algorithm>
#include <limits>

namespace dbfiletest {

namespace {

using namespace grftest;

// The literals carry Czech letters, so they are decoded as UTF-8; read byte by byte they would not
// match the texts that the table and the display rules return.
QString u(const char* s) { return QString::fromUtf8(s); }

const QString AttrTbl = QStringLiteral("Atributy");
// Kind 1 and specification 0 are fixed, so two identifiers differ by number or by level: P(2) and
// P(2, 5) share the number 2 and still name two different rows.
TGrfIdt P(int32_t Number, uint16_t Level = 3) { return TGrfIdt::Make(1, Level, 0, Number); }

// One recorded row change: the note and street of the rows before and after.
struct TArchivedRow
{
    TGrfIdt Idt;
    // No value means that the archive got no row on that side, which is not the same as a row with
    // an empty note. An added row has just the new side, a deleted row just the old one.
    std::optional<QString> OldNote;
    std::optional<QString> NewNote;
};

// Both lists grow in the order of the archive's calls. A test that checks one operation clears
// them after its preparing writes, otherwise those entries would be counted too.
class TRowArchive : public TArchiveDouble
{
public:
    QList<TArchivedRow> Rows;
    QList<std::pair<QString, int32_t>> Streets;
    // The notes are taken out as strings during the call, so an entry stays readable whatever
    // happens to the row buffers afterwards. A null row pointer is the sign of an added or a
    // deleted row and must not be given to the table.
    void MemoryDb(const std::shared_ptr<IidaDataSource>& Table, const TGrfIdt& Idt, const void* OldRec,
                  const void* NewRec) override
    {
        TArchivedRow r;
        r.Idt = Idt;
        if (OldRec)
            r.OldNote = Table->GetTrueValue(OldRec, u("Note")).toString();
        if (NewRec)
            r.NewNote = Table->GetTrueValue(NewRec, u("Note")).toString();
        Rows << r;
    }
    // A street of zero is recorded like any other; the test with a plain street column relies on
    // this and expects an entry with 0.
    void MemoryStreet(const QString& DatabaseName, int32_t Street) override { Streets << std::pair{DatabaseName, Street}; }
};

TWizardField W(const char* Name, TWizardDataType Type)
{
    return TWizardField::Make(u(Name), Type, QString(), wvShow, QString(), false, QString(), 0, waDefault, agList, 0,
                              false, wfNone, false, QString());
}

// The layout of the application's table: identifier, street, note and the
// display columns.
const TidaFields& AttrFields()
{
    // The order matters. The four parts of the identifier come first, and the opening case that
    // swaps the first two expects a refusal. The tests also use positions: the hidden field 3 is
    // Number and 0 is Kind. The columns marked fmCalculated are not filled by WriteRow; their
    // values are worked out when shown.
    static const TidaFields fields = MakeIdaFields({
        TidaField::Make("Kind", "", idaByte, 0, fmData, "Druh"),
        TidaField::Make("Level", "", idaWord16, 0, fmData, "Vrstva"),
        TidaField::Make("Specif", "", idaInt32, 0, fmData, "Specifikace"),
        TidaField::Make("Number", "", idaInt32, 0, fmData, "Číslo"),
        TidaField::Make("Street", "", idaInt32, 0, fmData, "Ulice"),
        TidaField::Make("Note", "", idaUniString, 40, fmData, "Poznámka"),
        TidaField::Make("Docs", "", idaInt32, 0, fmCalculated, "Dokumenty"),
        TidaField::Make("DocNames", "", idaUniText, 0, fmCalculated, "Názvy dokumentů"),
        TidaField::Make("Lock", "", idaUniString, 0, fmCalculated, "Zámek"),
        TidaField::Make("Select", "", idaBoolean, 0, fmCalculated, "Výběr"),
        TidaField::Make("ObjName", "", idaUniText, 0, fmCalculated, "Název objektu"),
    });
    return fields;
}
const TidaIndices& AttrIndices()
{
    // One index over the whole identifier, in the order kind, level, specification, number. An
    // opening case clears its Primary flag and expects the table to be refused.
    static const TidaIndices indices = MakeIdaIndices(
        {TidaIndex::Make("Idt", "Kind;Level;Specif;Number", "Číslo", true, true, false, false)});
    return indices;
}
const TWizardFields& AttrWizards()
{
    // The type given here decides how a column is shown, whatever its name. The entries stand in
    // the order of the fields, and the street test replaces entry 4 by its position, so a new
    // column belongs behind it or that test must change.
    static const TWizardFields wizards = MakeWizardFields(
        {W("Kind", wtGrfKind), W("Level", wtGrfLevel), W("Specif", wtGrfSpecif), W("Number", wtGrfNumber),
         W("Street", wtStreet), W("Note", wtUnchanged), W("Docs", wtDocuments), W("DocNames", wtDocumentsName),
         W("Lock", wtLock), W("Select", wtSelect), W("ObjName", wtObjectName)});
    return wizards;
}
// The stored table gets 1.2, so that the opening test can ask with the lower 1.0 and meet a stored
// table newer than the program.
const TVersion AttrVersion = TVersion::Make(1, 2);

class DbFiles : public ColumnsFixture
{
public:
    void SetUp() override
    {
        ColumnsFixture::SetUp();
        Rows = std::make_shared<TRowArchive>();
        Map->SetArchive(Rows);
        Grf = OpenFile();
        ASSERT_TRUE(Grf);
        // Forgets the link tables attached while the graphic file was opening, because
        // SpecialColumnsShowTheirValues looks at the first name attached after this point.
        Docs->AttachedTables.clear();
        Attr = OpenAttr();
        ASSERT_TRUE(Attr);
        RecSize = Attr->GetDataSource()->GetRecordSize();
    }
    // The attribute table and the graphic file are let go first, while the services and the store
    // that they work on are still there; the base then takes those down.
    void TearDown() override
    {
        Attr.reset();
        Grf.reset();
        ColumnsFixture::TearDown();
    }

    // Another list of wizards opens the same stored table with other display rules. A failed open
    // adds a failure with the error's text and returns an empty pointer, so the caller still has
    // to assert the result; ASSERT itself cannot be used in a function that returns a value.
    IDbFilePtr OpenAttr(const TWizardFields& Wizards = AttrWizards())
    {
        TIdaError error;
        IDbFilePtr f = TDbFile::Open(Db, Tbl, AttrTbl, QString(), AttrFields(), AttrIndices(), Wizards, AttrVersion,
                                     IdaRecordSize(AttrFields()), true, error);
        EXPECT_TRUE(f) << IdaErrorToStr(error).toStdString();
        return f;
    }

    // A row buffer of the table that releases its references.
    struct TRec
    {
        explicit TRec(const IDbFilePtr& F) : Source(F->GetDataSource()), Bytes(size_t(Source->GetRecordSize()), 0) {}
        // The destructor's body runs before the members are destroyed, so the data source and the
        // bytes both still exist when the references in the row are released.
        ~TRec() { Source->RecordNull(Data()); }
        void* Data() { return Bytes.data(); }
        // Get gives the value as stored, Show the value as displayed. With a decoder installed a
        // stored street 17 can be shown as "ulice 17".
        QVariant Get(const char* Field) { return Source->GetTrueValue(Data(), u(Field)); }
        QString Show(const char* Field) { return Source->GetValue(Data(), u(Field)).toString(); }
        // Must stay declared before Bytes, since members are initialised in this order and the
        // size of Bytes is asked of Source. Holding the source here also keeps it alive when a
        // test resets Attr while a row still exists.
        IidaDataSourcePtr Source;
        std::vector<char> Bytes;
    };

    // Fills the six stored columns of a fresh zeroed row. Write adds the row or replaces the one
    // with the same identifier; with AsNew the row goes through Insert, which returns false when
    // the identifier is already there.
    bool WriteRow(const TGrfIdt& Idt, const QString& Note, int32_t Street = 0, bool AsNew = false)
    {
        TRec r(Attr);
        const IidaDataSourcePtr t = r.Source;
        t->SetValue(r.Data(), u("Kind"), uint(Idt.Kind));
        t->SetValue(r.Data(), u("Level"), uint(Idt.Level));
        t->SetValue(r.Data(), u("Specif"), Idt.Specif);
        t->SetValue(r.Data(), u("Number"), Idt.Number);
        t->SetValue(r.Data(), u("Street"), Street);
        t->SetValue(r.Data(), u("Note"), Note);
        return AsNew ? Attr->Insert(r.Data()) : Attr->Write(r.Data());
    }

    std::shared_ptr<TRowArchive> Rows;
    IGrfFilePtr Grf;
    IDbFilePtr Attr;
    int RecSize = 0;
};

// ---------------------------------------------------------------- rows and the archive

TEST_F(DbFiles, WriteAddsThenReplacesAndArchivesThePreviousRow)
{
    ASSERT_TRUE(WriteRow(P(1), u("první"), 17));
    // Asserted rather than expected, because the next lines index the list and must not run on an
    // empty one.
    ASSERT_EQ(Rows->Rows.size(), 1);
    EXPECT_EQ(Rows->Rows[0].Idt, P(1));
    EXPECT_FALSE(Rows->Rows[0].OldNote.has_value());
    EXPECT_EQ(Rows->Rows[0].NewNote, u("první"));
    ASSERT_TRUE(WriteRow(P(1), u("druhá"), 18));
    ASSERT_EQ(Rows->Rows.size(), 2);
    EXPECT_EQ(Rows->Rows[1].OldNote, u("první"));
    EXPECT_EQ(Rows->Rows[1].NewNote, u("druhá"));
    // The street of the new row, in the table's database.
    EXPECT_EQ(Rows->Streets, (QList<std::pair<QString, int32_t>>{{Db, 17}, {Db, 18}}));
    // Two writes under one identifier leave one row, so the second replaced the first instead of
    // being added beside it.
    EXPECT_EQ(Attr->RecordCount(), 1);
    TRec r(Attr);
    ASSERT_TRUE(Attr->Read(P(1), r.Data(), true));
    EXPECT_EQ(r.Get("Note").toString(), u("druhá"));
}

// A row known to be new is added and archived as new; when its identifier
// has a row after all, nothing is written and nothing archived.
TEST_F(DbFiles, InsertAddsANewRowAndRefusesOneThatIsThere)
{
    ASSERT_TRUE(WriteRow(P(1), u("první"), 17, true));
    ASSERT_EQ(Rows->Rows.size(), 1);
    EXPECT_EQ(Rows->Rows[0].Idt, P(1));
    EXPECT_FALSE(Rows->Rows[0].OldNote.has_value());
    EXPECT_EQ(Rows->Rows[0].NewNote, u("první"));
    // The refused row differs from the stored one in note and street, so a silent overwrite would
    // show in the note read back below, and a premature archive call in the number of entries.
    EXPECT_FALSE(WriteRow(P(1), u("druhá"), 18, true));
    EXPECT_EQ(Rows->Rows.size(), 1);
    EXPECT_EQ(Attr->RecordCount(), 1);
    TRec r(Attr);
    ASSERT_TRUE(Attr->Read(P(1), r.Data(), true));
    EXPECT_EQ(r.Get("Note").toString(), u("první"));
}

// Rows known to be new go in together, each archived as new with its
// street; when one identifier has a row after all, none of them is written
// and nothing is archived.
TEST_F(DbFiles, InsertManyAddsTheRowsTogetherAndRefusesThemAllWhenOneIsThere)
{
    // Builds all the rows side by side in one record array and passes it on in a single call. The
    // street is derived from the number, so the rows 1, 2 and 3 must be archived with the streets
    // 11, 12 and 13 in this order.
    const auto many = [this](const QList<int32_t>& Numbers) {
        const IidaDataSourcePtr t = Attr->GetDataSource();
        TidaRecordArray rows(t, int(Numbers.size()));
        for (int k = 0; k < Numbers.size(); ++k) {
            t->SetValue(rows.At(k), u("Kind"), 1u);
            t->SetValue(rows.At(k), u("Level"), 3u);
            t->SetValue(rows.At(k), u("Specif"), 0);
            t->SetValue(rows.At(k), u("Number"), Numbers[k]);
            t->SetValue(rows.At(k), u("Street"), 10 + Numbers[k]);
            // The outer QString gives the value a finished string even in builds where Qt's +
            // yields a string builder, which is not itself a value the field could take.
            t->SetValue(rows.At(k), u("Note"), QString(u("řádek ") + QString::number(Numbers[k])));
        }
        return Attr->InsertMany(rows.Data(), rows.Count());
    };
    ASSERT_TRUE(many({1, 2, 3}));
    ASSERT_EQ(Rows->Rows.size(), 3);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(Rows->Rows[k].Idt, P(k + 1));
        EXPECT_FALSE(Rows->Rows[k].OldNote.has_value());
        EXPECT_EQ(Rows->Rows[k].NewNote, u("řádek ") + QString::number(k + 1));
    }
    EXPECT_EQ(Rows->Streets, (QList<std::pair<QString, int32_t>>{{Db, 11}, {Db, 12}, {Db, 13}}));
    EXPECT_EQ(Attr->RecordCount(), 3);
    TRec r(Attr);
    ASSERT_TRUE(Attr->Read(P(2), r.Data(), true));
    EXPECT_EQ(r.Get("Note").toString(), u("řádek 2"));

    // The number 4 stands before the existing 3 on purpose: inserting row by row without undoing
    // would leave 4 in the table. The checks that follow, a count of 3 and no row 4, show that
    // nothing was kept.
    EXPECT_FALSE(many({4, 3, 5}));
    EXPECT_EQ(Rows->Rows.size(), 3);
    EXPECT_EQ(Attr->RecordCount(), 3);
    EXPECT_FALSE(Attr->Exists(P(4)));
    // An empty array is a success with nothing to do, not an error.
    EXPECT_TRUE(many({}));
}

TEST_F(DbFiles, DeleteArchivesTheDeletedRowAndAMissingOneNothing)
{
    ASSERT_TRUE(WriteRow(P(1), u("a"), 5));
    Rows->Rows.clear();
    Rows->Streets.clear();
    // A delete that finds no row returns false and reaches neither list of the archive; the delete
    // of an existing row below records its old note and its street 5.
    EXPECT_FALSE(Attr->Delete(P(2)));
    EXPECT_TRUE(Rows->Rows.isEmpty());
    EXPECT_TRUE(Rows->Streets.isEmpty());
    EXPECT_TRUE(Attr->Delete(P(1)));
    ASSERT_EQ(Rows->Rows.size(), 1);
    EXPECT_EQ(Rows->Rows[0].OldNote, u("a"));
    EXPECT_FALSE(Rows->Rows[0].NewNote.has_value());
    EXPECT_EQ(Rows->Streets, (QList<std::pair<QString, int32_t>>{{Db, 5}}));
    EXPECT_FALSE(Attr->Exists(P(1)));
}

TEST_F(DbFiles, ReadOfAMissingRowLeavesTheBufferZeroFilled)
{
    ASSERT_TRUE(WriteRow(P(1), u("a")));
    // Filled with a non-zero byte so that the zeros found later must come from Read. A TRec would
    // prove nothing here, as it starts zeroed.
    std::vector<char> buffer(size_t(RecSize), char(0x5a));
    EXPECT_FALSE(Attr->Read(P(2), buffer.data(), false));
    EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](char c) { return c == 0; }));
    EXPECT_TRUE(Attr->Exists(P(1)));
    // The same number on level 4 is another identifier, so the row on level 3 does not answer for
    // it.
    EXPECT_FALSE(Attr->Exists(P(1, 4)));
}

TEST_F(DbFiles, ClearsAreNotArchived)
{
    for (int32_t n : {1, 2, 3})
        ASSERT_TRUE(WriteRow(P(n), u("r%1").arg(n)));
    ASSERT_TRUE(WriteRow(P(2, 5), u("jiná vrstva")));
    Rows->Rows.clear();
    // Both ends of the range belong to it: rows 2 and 3 go, row 1 stays. The row on level 5 also
    // has the number 2, but the level is compared before the number, so it lies behind the upper
    // end P(3) and stays.
    EXPECT_TRUE(Attr->Clear(P(2), P(3)));
    EXPECT_TRUE(Attr->Exists(P(1)));
    EXPECT_FALSE(Attr->Exists(P(2)));
    EXPECT_FALSE(Attr->Exists(P(3)));
    EXPECT_TRUE(Attr->Exists(P(2, 5)));
    EXPECT_TRUE(Attr->Clear());
    EXPECT_EQ(Attr->RecordCount(), 0);
    EXPECT_TRUE(Rows->Rows.isEmpty());
}

TEST_F(DbFiles, ReadXmlOfAMissingRowIsEmpty)
{
    ASSERT_TRUE(WriteRow(P(1), u("Poznámka s <značkou>")));
    EXPECT_EQ(Attr->ReadXml(P(2)), QString());
    // The UTF-8 document carried one byte per character.
    const QString xml = QString::fromUtf8(AnsiEncode(Attr->ReadXml(P(1))));
    EXPECT_TRUE(xml.startsWith(u("<?xml"))) << xml.toStdString();
    // The tag is the column's name in lower case, and the angle brackets of the note come out
    // escaped.
    EXPECT_TRUE(xml.contains(u("<note>Poznámka s &lt;značkou&gt;</note>"))) << xml.toStdString();
}

TEST_F(DbFiles, TheHeaderCarriesTheServerClientsApplication)
{
    const TidaTableInfo info = Attr->GetTableInfo();
    EXPECT_EQ(info.FileType, ftAppDatabase);
    EXPECT_EQ(info.Version, AttrVersion);
    EXPECT_EQ(info.Owner, AppOwner);
    EXPECT_EQ(info.AppName, AppName);
}

// ---------------------------------------------------------------- selections

TEST_F(DbFiles, CountsAndReadsTheRowsOfASelectionInItsOrder)
{
    for (int32_t n : {1, 3})
        ASSERT_TRUE(WriteRow(P(n), u("r%1").arg(n)));
    const TSelectFilePtr sel = TSelectFile::Create();
    sel->Assign(Store->Session->GetName(), Db, Tbl, QString(), true);
    // The selection names 2, which has no row, and runs against the order of the numbers. The
    // count is therefore 2 and not 3, and the rows are read as r3, r1.
    for (int32_t n : {3, 2, 1})
        sel->Insert(P(n), 1);
    EXPECT_EQ(Attr->RecordCountSel(sel->GetTableName()), 2);
    QStringList read;
    EXPECT_EQ(Attr->ReadRecordsSel(pmNone, QString(), sel, QString(), false,
                                   [&](void* Rec) { read << Attr->GetDataSource()->GetTrueValue(Rec, u("Note")).toString(); }),
              lrOK);
    EXPECT_EQ(read, QStringList({u("r3"), u("r1")}));
    // A selection table that does not exist counts as zero rows instead of raising an error.
    EXPECT_EQ(Attr->RecordCountSel(u("NeníTakováTabulka")), 0);
}

TEST_F(DbFiles, ASelectionNameWithADoubleQuoteNamesOneTableAndNeverRunsAsSql)
{
    for (int32_t n : {1, 2})
        ASSERT_TRUE(WriteRow(P(n), u("r%1").arg(n)));
    // A double quote ends a quoted name in SQL. CountSelSql doubles each one inside the name, so
    // the whole text remains a single table name in the expected statement.
    const QString name = u("Výběr\" JOIN \"Atributy");
    EXPECT_EQ(TDbFile::CountSelSql(AttrTbl, name),
              u("SELECT COUNT(*) FROM \"Atributy\" JOIN \"Výběr\"\" JOIN \"\"Atributy\" USING (Kind, Level, Specif, Number)"));
    const TSelectFilePtr sel = TSelectFile::Create();
    sel->Assign(Store->Session->GetName(), Db, Tbl, QString(), true);
    sel->Insert(P(2), 1);
    // Number 4 has no row in the attribute table and row 1 is not selected, so just row 2 meets
    // the selection and the count is 1.
    sel->Insert(P(4), 1);
    EXPECT_EQ(Attr->RecordCountSel(sel->GetTableName()), 1);
    // Quoted by hand, this name would join the selection and the attribute
    // table once more and count 2; as one name it names no table.
    EXPECT_EQ(Attr->RecordCountSel(sel->GetTableName() + u("\" JOIN \"Atributy")), 0);
    // A name that would end the statement early counts nothing and deletes nothing.
    EXPECT_EQ(Attr->RecordCountSel(u("x\"; DELETE FROM \"Atributy\"; --")), 0);
    EXPECT_EQ(Attr->RecordCount(), 2);
}

// ---------------------------------------------------------------- display values

TEST_F(DbFiles, SelectShowsFalseWhileAnotherFileIsActive)
{
    ASSERT_TRUE(WriteRow(P(1), u("a")));
    ASSERT_TRUE(WriteRow(P(2), u("b")));
    const TSelectFilePtr sel = TSelectFile::Create();
    sel->Assign(Store->Session->GetName(), Db, Tbl, QString(), true);
    sel->Insert(P(1), 1);
    Layers->Grf->Selection = sel;
    Layers->Grf->ActiveTable = u("JinýSoubor");
    TRec r(Attr);
    ASSERT_TRUE(Attr->Read(P(1), r.Data(), false));
    EXPECT_EQ(r.Show("Select"), u("false"));
    // The active file's name is matched without regard to case. The row is not read again: the
    // same buffer showed false a moment ago, so the value is worked out anew at each showing.
    Layers->Grf->ActiveTable = Tbl.toUpper();
    EXPECT_EQ(r.Show("Select"), u("true"));
    TRec r2(Attr);
    ASSERT_TRUE(Attr->Read(P(2), r2.Data(), false));
    EXPECT_EQ(r2.Show("Select"), u("false"));
    // Without the graphic-file layer nothing is selected.
    Map->SetLayers(nullptr);
    EXPECT_EQ(r.Show("Select"), u("false"));
}

TEST_F(DbFiles, SpecialColumnsShowTheirValues)
{
    // The name of level 3 is a path with a backslash, and the Level column shows its last part,
    // "Silnice". The second row lies on level 9, which has no name here, and shows an empty text.
    PutLevels(Grf, {{3, u("Doprava\\Silnice")}});
    ASSERT_TRUE(WriteRow(P(1), u("a")));
    ASSERT_TRUE(WriteRow(P(2, 9), u("b")));
    Docs->Docs[1] = {u("plán.pdf"), u("foto.jpg")};
    // A temporary lock shows just its word, without the user 8. A permanent one shows user and
    // description, as "8: oprava" in the test of a run below.
    DbTools->Lock->Put(1, ltTemporary, 8, QString());
    TRec r(Attr);
    ASSERT_TRUE(Attr->Read(P(1), r.Data(), false));
    EXPECT_EQ(r.Show("Level"), u("Silnice"));
    EXPECT_EQ(r.Show("Docs"), u("2"));
    EXPECT_EQ(r.Show("DocNames"), u("plán.pdf; foto.jpg"));
    EXPECT_EQ(r.Show("Lock"), u("dočasný"));
    EXPECT_EQ(r.Show("ObjName"), Tbl + u("/1"));
    // The documents are those of the graphic file's link table.
    EXPECT_EQ(Docs->AttachedTables.value(0), Tbl + u("_Doc"));
    TRec r2(Attr);
    ASSERT_TRUE(Attr->Read(P(2, 9), r2.Data(), false));
    EXPECT_EQ(r2.Show("Level"), QString());
    EXPECT_EQ(r2.Show("Lock"), QString());
    // Without documents the count is shown as 0, while a row without a lock shows an empty text.
    EXPECT_EQ(r2.Show("Docs"), u("0"));
}

// A run over the rows (a list's export) reads the locks of the table and the
// layer's selection once for each block of rows: every row shows what it
// shows alone, and a lock taken meanwhile shows from the next block on.
TEST_F(DbFiles, ARunOverTheRowsShowsWhatEachRowShowsAloneAndNewLocksFromTheNextBlock)
{
    for (int number = 1; number <= 6; ++number)
        ASSERT_TRUE(WriteRow(P(number), u("řádek")));
    Docs->Docs[2] = {u("plán.pdf")};
    DbTools->Lock->Put(1, ltTemporary, 8, QString());
    DbTools->Lock->Put(3, ltPermanent, 8, u("oprava"));
    const TSelectFilePtr sel = TSelectFile::Create();
    sel->Assign(Store->Session->GetName(), Db, Tbl, QString(), true);
    sel->Insert(P(2), 1);
    sel->Insert(P(4), 1);
    Layers->Grf->Selection = sel;
    Layers->Grf->ActiveTable = Tbl;
    // Gives one text per row as lock|selected|documents|names, so row 2 is "|true|1|plán.pdf".
    // Each row is read into a new buffer. A missing row is reported and skipped, because the
    // lambda returns a list and cannot use ASSERT.
    const auto shown = [&](int From, int To) {
        QStringList rows;
        for (int number = From; number <= To; ++number) {
            TRec r(Attr);
            if (!Attr->Read(P(number), r.Data(), false)) {
                ADD_FAILURE() << "no row " << number;
                continue;
            }
            rows << r.Show("Lock") + u'|' + r.Show("Select") + u'|' + r.Show("Docs") + u'|' + r.Show("DocNames");
        }
        return rows;
    };
    // Taken before the run, with the lock double still refusing to read whole tables, so these
    // texts come from asking lock by lock. They are the measure for what the run shows.
    const QStringList alone = shown(1, 6);
    ASSERT_EQ(alone[0], u("dočasný|false|0|"));
    ASSERT_EQ(alone[1], u("|true|1|plán.pdf"));
    ASSERT_EQ(alone[2], u("8: oprava|false|0|"));
    // From here the double answers for the whole table at once. It knows just numbers, so IdtOf
    // has to supply the full identifiers by which the locks are matched to rows.
    DbTools->Lock->Whole = true;
    DbTools->Lock->IdtOf = [](int32_t Number) { return P(Number); };
    DbTools->Lock->RecordReads = 0;
    {
        // The run lasts as long as this object, so the inner braces mark its end; the showing
        // after them is already outside it.
        TRowsRun run;
        EXPECT_EQ(shown(1, 3), alone.mid(0, 3));
        // Another user locks rows 2 and 5 while the run is in its first block.
        DbTools->Lock->Put(2, ltTemporary, 9, QString());
        DbTools->Lock->Put(5, ltPermanent, 9, u("jinde"));
        EXPECT_EQ(shown(4, 4), alone.mid(3, 1));
        // Up to here the locks read at the start of the block are used. Afterwards row 5 shows the
        // lock of user 9, and row 2, shown again, has become "dočasný|true|1|plán.pdf".
        run.NextBlock();
        EXPECT_EQ(shown(5, 6), (QStringList{u("9: jinde|false|0|"), alone[5]}));
        EXPECT_EQ(shown(2, 2), QStringList{u("dočasný|true|1|plán.pdf")});
    }
    // Four calls of shown were made in two blocks, so two whole reads mean one for each block, and
    // no row asked for its lock alone.
    EXPECT_EQ(DbTools->Lock->WholeReads, 2);
    EXPECT_EQ(DbTools->Lock->RecordReads, 0);
    // Outside a run every row asks again.
    EXPECT_EQ(shown(5, 5), QStringList{u("9: jinde|false|0|")});
    EXPECT_EQ(DbTools->Lock->RecordReads, 1);
}

TEST_F(DbFiles, OtherColumnsGoThroughTheInstalledDecoding)
{
    ASSERT_TRUE(WriteRow(P(1), u("a"), 17));
    TRec r(Attr);
    ASSERT_TRUE(Attr->Read(P(1), r.Data(), false));
    EXPECT_EQ(r.Show("Street"), u("17"));
    // The decoder is picked by the column's type, so Street changes and Note, which has another
    // type, stays as it is. The row was read before the decoder was installed, so decoding happens
    // at showing.
    const TWizardDecodeProc previous = SetWizardDecoder([](const TWizardField& Field, QVariant& Value) {
        if (Field.DataType == wtStreet)
            Value = u("ulice %1").arg(Value.toInt());
    });
    EXPECT_EQ(r.Show("Street"), u("ulice 17"));
    EXPECT_EQ(r.Show("Note"), u("a"));
    // The decoder is installed for the whole program, not for this table, so leaving it would
    // change what later tests show.
    SetWizardDecoder(previous);
}

TEST_F(DbFiles, AFailingDisplayRuleShowsErrorAndIsLogged)
{
    ASSERT_TRUE(WriteRow(P(1), u("a")));
    // Makes the lock double throw when it is asked for a lock. The exception must not reach the
    // caller of Show: the column shows "Error!" and the log names the column, the table and the
    // exception's text.
    DbTools->Lock->Fails = true;
    karbo::test::LogCapture log;
    TRec r(Attr);
    ASSERT_TRUE(Attr->Read(P(1), r.Data(), false));
    EXPECT_EQ(r.Show("Lock"), u("Error!"));
    EXPECT_TRUE(log.Lines(mtErr).contains(
        u("TDbFile.StoredProcedure: Chyba při konverzi položky Lock v souboru Atributy - zámky nelze číst")))
        << log.Lines(mtErr).join(QLatin1Char('\n')).toStdString();
}

TEST_F(DbFiles, GetStreetIsTheLastStreetColumnOrZero)
{
    ASSERT_TRUE(WriteRow(P(1), u("a"), 17));
    TRec r(Attr);
    ASSERT_TRUE(Attr->Read(P(1), r.Data(), false));
    EXPECT_EQ(std::dynamic_pointer_cast<TDbFile>(Attr)->GetStreet(r.Data()), 17);
    // The table is closed before it is opened again with other display rules. The row r may
    // outlive it because it holds its own data source.
    Attr.reset();
    TWizardFields plain = AttrWizards();
    // The stored 17 is untouched; Street just loses its street type. The 0 found below therefore
    // comes from the column's type and not from the data.
    plain[4] = W("Street", wtUnchanged);
    const IDbFilePtr noStreet = OpenAttr(plain);
    ASSERT_TRUE(noStreet);
    TRec r2(noStreet);
    ASSERT_TRUE(noStreet->Read(P(1), r2.Data(), false));
    EXPECT_EQ(std::dynamic_pointer_cast<TDbFile>(noStreet)->GetStreet(r2.Data()), 0);
    Rows->Streets.clear();
    TRec w(noStreet);
    noStreet->GetDataSource()->RecordCopy(r2.Data(), w.Data(), true);
    ASSERT_TRUE(noStreet->Write(w.Data()));
    // A table without a street column still reports a street to the archive, namely 0.
    EXPECT_EQ(Rows->Streets, (QList<std::pair<QString, int32_t>>{{Db, 0}}));
}

// ---------------------------------------------------------------- rewriting a row read

// A row read whole, changed and written back with the row as read: what the
// store then holds, the archive's entry and the rows of the table.
struct TRewriteCase
{
    const char* Name;
    // Runs between the read and the rewrite (another writer, a delete).
    std::function<void(DbFiles&)> Between;
    // The identifier the changed row carries.
    TGrfIdt NewIdt;
    // Of the rows afterwards: P(1)'s note and street (an empty note: none), and the count.
    QString Note1;
    // Compared only when Note1 is not empty, since otherwise the test ends after checking that
    // P(1) is gone.
    int32_t Street1;
    int Count;
    // The archive's entry of the rewrite.
    std::optional<QString> OldNote;
};
// Found by the test library through the argument's type, so a failure prints the case's name
// instead of the raw bytes of the struct.
void PrintTo(const TRewriteCase& c, std::ostream* os) { *os << c.Name; }

class DbFileRewrite : public DbFiles, public testing::WithParamInterface<TRewriteCase>
{
};

// The order of steps is the point: the row is read, then the other writer acts, then the changed
// copy is written together with the row as read. The three states can then be told apart.
TEST_P(DbFileRewrite, WritesTheChangedRowAgainstTheRowAsRead)
{
    const TRewriteCase& c = GetParam();
    ASSERT_TRUE(WriteRow(P(1), u("první"), 17));
    TRec old(Attr);
    ASSERT_TRUE(Attr->Read(P(1), old.Data(), true));
    TRec changed(Attr);
    old.Source->RecordCopy(old.Data(), changed.Data(), true);
    changed.Source->SetValue(changed.Data(), u("Note"), u("opravená"));
    // Just the number is taken over from NewIdt, so a case can move the row to another number but
    // not to another kind or level.
    changed.Source->SetValue(changed.Data(), u("Number"), c.NewIdt.Number);
    if (c.Between)
        c.Between(*this);
    // Cleared after the step in between, which archives its own write or delete; the single entry
    // expected below is that of the rewrite.
    Rows->Rows.clear();
    ASSERT_TRUE(Attr->Rewrite(old.Data(), changed.Data()));
    ASSERT_EQ(Rows->Rows.size(), 1);
    EXPECT_EQ(Rows->Rows[0].Idt, c.NewIdt);
    EXPECT_EQ(Rows->Rows[0].OldNote, c.OldNote);
    EXPECT_EQ(Rows->Rows[0].NewNote, u("opravená"));
    EXPECT_EQ(Attr->RecordCount(), c.Count);
    TRec stored(Attr);
    if (c.Note1.isEmpty()) {
        EXPECT_FALSE(Attr->Exists(P(1)));
        return;
    }
    ASSERT_TRUE(Attr->Read(P(1), stored.Data(), true));
    EXPECT_EQ(stored.Get("Note").toString(), c.Note1);
    EXPECT_EQ(stored.Get("Street").toInt(), c.Street1);
}

// With another writer, the row as read and the changed row both hold street 17 while the store
// holds 99. The street does not differ between the two, so 99 stays and only the note is written.
// With another identifier the count is 2: P(1) keeps "první" and P(2) is archived as new.
INSTANTIATE_TEST_SUITE_P(
    Rows, DbFileRewrite,
    testing::Values(
        TRewriteCase{"TheRowAsRead", nullptr, P(1), u("opravená"), 17, 1, u("první")},
        // Only what the change altered is written: another writer's street stays.
        TRewriteCase{"AnotherWriterInBetween",
                     [](DbFiles& F) { ASSERT_TRUE(F.WriteRow(P(1), u("první"), 99)); }, P(1), u("opravená"), 99,
                     1, u("první")},
        // A row deleted since the read is added again, as a new row.
        TRewriteCase{"TheRowDeletedInBetween", [](DbFiles& F) { ASSERT_TRUE(F.Attr->Delete(P(1))); }, P(1),
                     u("opravená"), 17, 1, std::nullopt},
        // A row of another identifier is written as that row: the row read stays.
        TRewriteCase{"AnotherIdentifier", nullptr, P(2), u("první"), 17, 2, std::nullopt}));

// ---------------------------------------------------------------- opening

struct TOpenCase
{
    const char* Name;
    TidaErrorNumber Error;
    // Changes in place what the table is then opened with. The file type is no argument of that
    // opening; changing it makes the test put a table of that type under the name.
    std::function<void(TidaFields&, TidaIndices&, TVersion&, int&, TidaFileType&)> Change;
};
void PrintTo(const TOpenCase& c, std::ostream* os) { *os << c.Name; }

class DbFileOpening : public DbFiles, public testing::WithParamInterface<TOpenCase>
{
};

TEST_P(DbFileOpening, RefusesATableThatDoesNotFit)
{
    ASSERT_TRUE(WriteRow(P(1), u("a")));
    // Closes the table, which keeps its stored layout and version, so that it can be deleted or
    // opened with arguments that do not fit it.
    Attr.reset();
    TidaFields fields = AttrFields();
    TidaIndices indices = AttrIndices();
    TVersion version = AttrVersion;
    int recordSize = IdaRecordSize(AttrFields());
    TidaFileType type = ftAppDatabase;
    GetParam().Change(fields, indices, version, recordSize, type);
    if (type != ftAppDatabase) {
        // Another kind of table under the name.
        TIdaError error;
        // Taken from the usual header with just the type changed, so that the refusal can be put
        // down to the type and not to the version or the record size.
        TidaTableInfo info = TDbFile::TableInfo(AttrVersion, recordSize);
        info.FileType = type;
        ASSERT_TRUE(Store->Ida->TableDelete(Store->Session->GetName(), Db, AttrTbl));
        ASSERT_TRUE(TIdaFile::Open(Store->Session, Db, AttrTbl, QString(), AttrFields(), AttrIndices(), info,
                                   TidaTableOpenOptions{ooCanCreate}, error))
            << IdaErrorToStr(error).toStdString();
    }
    TIdaError error;
    const IDbFilePtr f = TDbFile::Open(Db, Tbl, AttrTbl, QString(), fields, indices, AttrWizards(), version,
                                       recordSize, false, error);
    EXPECT_FALSE(f);
    // The number tells the reasons of refusal apart; an empty pointer alone would also pass when
    // the table was refused for something else.
    EXPECT_EQ(error.Number, GetParam().Error) << IdaErrorToStr(error).toStdString();
    EXPECT_FALSE(IdaErrorToStr(error).isEmpty());
}

// Each case spoils one thing: version 1.0 is asked of a table stored as 1.2, or the record size is
// 4 bytes too large. The last two cases concern the identifier's columns and index and share the
// general idaError.
INSTANTIATE_TEST_SUITE_P(
    Checks, DbFileOpening,
    testing::Values(
        TOpenCase{"OtherFileType", idaTblTestTypeFailed,
                  [](TidaFields&, TidaIndices&, TVersion&, int&, TidaFileType& T) { T = ftSelect; }},
        TOpenCase{"NewerStoredVersion", idaTblTestVersionProgramFailed,
                  [](TidaFields&, TidaIndices&, TVersion& V, int&, TidaFileType&) { V = TVersion::Make(1, 0); }},
        TOpenCase{"OtherRecordSize", idaTblTestRecSizeFailed,
                  [](TidaFields&, TidaIndices&, TVersion&, int& R, TidaFileType&) { R += 4; }},
        TOpenCase{"FirstColumnsNotTheIdentifier", idaError,
                  [](TidaFields& F, TidaIndices&, TVersion&, int&, TidaFileType&) { std::swap(F[0], F[1]); }},
        TOpenCase{"NoPrimaryIdtIndex", idaError,
                  [](TidaFields&, TidaIndices& I, TVersion&, int&, TidaFileType&) { I[0].Primary = false; }}));

// ---------------------------------------------------------------- a row's identifier

// The identifier read from a row of the engine's table is the one its
// fields give as the reader sees them, at the edges of their widths too; a
// field hidden from the reader reads as nothing, as its value does.
struct TRowIdtCase
{
    const char* Name;
    TGrfIdt Written;
    // The fields hidden from the reader (by their numbers).
    QSet<int> Hidden;
    // Equals Written unless a field is hidden; a hidden part reads as 0, so (1, 3, 5, 42) with
    // field 3 hidden becomes (1, 3, 5, 0).
    TGrfIdt Read;
};
void PrintTo(const TRowIdtCase& c, std::ostream* os) { *os << c.Name; }

class DbFileRowIdt : public DbFiles, public testing::WithParamInterface<TRowIdtCase>
{
};

TEST_P(DbFileRowIdt, IsTheIdentifierOfTheFieldsAsTheReaderSeesThem)
{
    const TRowIdtCase& c = GetParam();
    ASSERT_TRUE(WriteRow(c.Written, u("řádek")));
    TRec row(Attr);
    // The row is read before any field is hidden, so the buffer holds the full identifier and the
    // zeros can only come from the way it is looked at.
    ASSERT_TRUE(Attr->Read(c.Written, row.Data(), true));
    auto* source = dynamic_cast<TidaDataSource*>(row.Source.get());
    ASSERT_TRUE(source);
    source->SetConcealedFields(c.Hidden);
    // Declared after row, so it runs before the row's destructor, also when an assertion leaves
    // the test early. The row's references are thus released with all fields visible again.
    const auto restore = qScopeGuard([&] { source->SetConcealedFields(QSet<int>()); });
    // The fields' values one by one, as every reader of the row sees them.
    const TGrfIdt seen = TGrfIdt::Make(uint8_t(row.Get("Kind").toUInt()), uint16_t(row.Get("Level").toUInt()),
                                       row.Get("Specif").toInt(), row.Get("Number").toInt());
    // Three ways must agree: the fields read singly, the table's RowIdt and the static RowIdt of
    // the graphic file. Checking the first against the case also guards the expectation itself.
    EXPECT_EQ(seen, c.Read);
    EXPECT_EQ(Attr->RowIdt(row.Data()), c.Read);
    EXPECT_EQ(TGrfFile::RowIdt(*row.Source, row.Data()), c.Read);
}

// Widest fills the byte of the kind and the word of the level, where a signed reading would turn
// 255 and 65535 negative. Negative covers the two signed parts down to the lowest 32-bit number.
// The function at the end names the tests after the cases, so those names must be unique and made
// of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Edges, DbFileRowIdt,
    testing::Values(
        TRowIdtCase{"Usual", TGrfIdt::Make(1, 3, 0, 42), {}, TGrfIdt::Make(1, 3, 0, 42)},
        TRowIdtCase{"AllZero", TGrfIdt::Make(0, 0, 0, 0), {}, TGrfIdt::Make(0, 0, 0, 0)},
        TRowIdtCase{"Widest", TGrfIdt::Make(255, 65535, std::numeric_limits<int32_t>::max(),
                                            std::numeric_limits<int32_t>::max()),
                    {}, TGrfIdt::Make(255, 65535, std::numeric_limits<int32_t>::max(),
                                      std::numeric_limits<int32_t>::max())},
        TRowIdtCase{"Negative", TGrfIdt::Make(9, 1, -7, std::numeric_limits<int32_t>::min()), {},
                    TGrfIdt::Make(9, 1, -7, std::numeric_limits<int32_t>::min())},
        TRowIdtCase{"NumberHidden", TGrfIdt::Make(1, 3, 5, 42), {3}, TGrfIdt::Make(1, 3, 5, 0)},
        TRowIdtCase{"KindHidden", TGrfIdt::Make(7, 3, 5, 42), {0}, TGrfIdt::Make(0, 3, 5, 42)}),
    [](const testing::TestParamInfo<TRowIdtCase>& i) { return std::string(i.param.Name); });

} // namespace

} // namespace dbfiletest
