// The cut-out table of a graphic file on a real store of the embedded
// engine, reached as the situation operation reaches it: through the
// thread's registry with the database manager, the application-server client
// and the archive of changes, whose steps the test reads back.
#include "kernel/display/MapInterface.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/layers/grf/CutOutFile.h"
#include "kernel/server/StandInServer.h"
#include "support/AscDouble.h"
#include "support/EngineSession.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <ostream>

namespace cutoutfiletest {

using namespace karbo::test;
using namespace Qt::StringLiterals;

namespace {

const QString Session = QStringLiteral("CutOuts");
const QString Db = QStringLiteral("Situace");
// The suffix is the one the code under test uses, so the name is built from its constant and not
// spelled out here.
const QString Table = QStringLiteral("Objekty") + CutOutTableSuffix;

// Kind 3, level 7 and specification 0 are fixed, so Number alone tells two identifiers apart.
// Tests therefore write CutOut(5, 0).Idt where they need just the key; the scale plays no part
// there.
TCutOutRec CutOut(int32_t Number, double Scale)
{
    TCutOutRec r;
    r.Idt = TGrfIdt::Make(3, 7, 0, Number);
    r.Move = TMapCoordF(-740123.25, -1045678.5);
    r.Scale = Scale;
    r.Rotation = 0.75;
    r.History = THistoryRec{46000.5, 11, 46001.25, 12};
    return r;
}

} // namespace

class CutOutStore : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Saved before the first ASSERT: googletest runs TearDown even when SetUp stops on a fatal
        // failure, and TearDown puts this pointer back into Map whatever happened.
        FSavedMap = Map;
        Ida = std::make_shared<TidaManager>();
        // The session has to be known to the manager before it can be made the default and opened
        // by name in the next two lines.
        ASSERT_TRUE(AddEngineSession(*Ida, Session, QStringLiteral("MaxRAM=64")));
        Ida->SetDefaultSession(Session);
        ASSERT_TRUE(Ida->SessionOpen(Session)->DatabaseCreate(Db, {FDir.path()}));
        // These two values come back in the table information: the creation test expects owner 7
        // and this application name on the new table.
        Asc->AppName = QStringLiteral("Karbolinex");
        Asc->AppOwner = 7;
        Map = TMapInterface::Create();
        Map->SetIda(Ida);
        Map->SetAsc(Asc);
        Map->SetArchive(Archive);
    }
    void TearDown() override
    {
        // The test's map goes first, as it was handed the manager. Ida is declared before FDir and
        // would otherwise be destroyed after the folder; the reset drops the fixture's reference
        // while the store's folder still exists.
        Map = FSavedMap;
        Ida.reset();
    }
    // Returns a value, so a fatal ASSERT cannot be used in here. A failed open is reported with
    // the engine's error and gives null, which is why callers assert the result before they use
    // it.
    ICutOutFilePtr OpenTable(const QString& Name = Table)
    {
        TIdaError e;
        ICutOutFilePtr file = TCutOutFile::Open(Db, Name, e);
        EXPECT_TRUE(file) << IdaErrorToStr(e).toStdString();
        return file;
    }
    // Keeps the database steps only. Tests that must show that nothing at all was archived ask
    // Archive->Steps() instead.
    QList<TStandInArchiveStep> DbSteps() const { return Archive->StepsOf(TStandInArchiveStep::skDb); }
    // Whether any file of the database's folder holds Text.
    bool StoreHolds(const QString& Text) const
    {
        const QDir dir(FDir.path());
        // Reads the raw bytes of the files directly in the folder, without subfolders. A file that
        // cannot be opened counts as not holding the text, so a false answer means something only
        // beside a search that succeeds.
        for (const QString& name : dir.entryList(QDir::Files)) {
            QFile f(dir.filePath(name));
            if (f.open(QIODevice::ReadOnly) && f.readAll().contains(Text.toUtf8()))
                return true;
        }
        return false;
    }

    std::shared_ptr<TidaManager> Ida;
    std::shared_ptr<TAscDouble> Asc = std::make_shared<TAscDouble>();
    std::shared_ptr<TStandInArchiveMgr> Archive = std::make_shared<TStandInArchiveMgr>();

private:
    TempDir FDir;
    IMapInterfacePtr FSavedMap;
};

// The store starts empty, so opening has to create the table. What the new table says of itself is
// then compared with literal values, which makes a change of the stored layout show up here.
TEST_F(CutOutStore, AMissingTableIsCreatedWithItsFieldsIndexAndVersion)
{
    const ICutOutFilePtr file = OpenTable();
    ASSERT_TRUE(file);
    const TidaTableInfo info = file->GetTableInfo();
    EXPECT_EQ(info.FileType, ftCutOut);
    EXPECT_EQ(info.Version.Major, 1);
    EXPECT_EQ(info.Version.Minor, 1);
    // The size agrees with the fields: 1 + 2 + 4 + 4 bytes of key, four doubles of 8, and twice a
    // time of 8 with a user of 4, that is 11 + 32 + 24 = 67.
    EXPECT_EQ(info.RecordSize, 67);
    EXPECT_EQ(info.Owner, 7u);
    EXPECT_EQ(info.AppName, QStringLiteral("Karbolinex"));

    const IidaDataSourcePtr table = file->GetDataSource();
    ASSERT_TRUE(table);
    QStringList fields;
    // Name and caption are joined into one string per field, so a single list comparison covers
    // the count, the order, the names and the captions.
    for (int i = 0; i < table->GetFieldCount(); ++i)
        fields << table->GetFields(i).Name + QLatin1Char(':') + table->GetFieldCaption(i);
    EXPECT_EQ(fields, QStringList({u"Kind:Druh"_s, u"Level:Vrstva"_s, u"Specif:Specifikace"_s, u"Number:Číslo"_s,
                                   u"MoveY:Posun Y"_s, u"MoveX:Posun X"_s, u"Scale:Měřítko"_s,
                                   u"Rotation:Natočení"_s, u"CreationTime:Datum založení"_s,
                                   u"CreationUser:Založil"_s, u"UpdateTime:Datum změny"_s,
                                   u"UpdateUser:Změnil"_s}));
    ASSERT_EQ(table->GetIndexCount(), 1);
    const TidaIndex idt = table->GetIndices(0);
    EXPECT_EQ(idt.Name, QStringLiteral("Idt"));
    EXPECT_EQ(idt.Definition, QStringLiteral("Kind;Level;Specif;Number"));
    EXPECT_EQ(idt.Caption, QStringLiteral("Číslo objektu"));
    EXPECT_EQ(table->GetPrimaryIndexName(), QStringLiteral("Idt"));
    EXPECT_TRUE(Ida->TableExists(Session, Db, Table));
}

// The table is first made by hand at version 1.0 with five of the twelve fields. Opening it
// through TCutOutFile must bring it to version 1.1 and still find the old record under its key.
TEST_F(CutOutStore, ATableOfAnotherLayoutIsRestructuredKeepingItsKeys)
{
    const TidaFields old = MakeIdaFields({
        TidaField::Make("Kind", "", idaByte, 0, fmData, "Druh"),
        TidaField::Make("Level", "", idaWord16, 0, fmData, "Vrstva"),
        TidaField::Make("Specif", "", idaInt32, 0, fmData, "Specifikace"),
        TidaField::Make("Number", "", idaInt32, 0, fmData, "Číslo"),
        TidaField::Make("Scale", "", idaDouble, 0, fmData, "Měřítko"),
    });
    const TidaIndices oldIndices = MakeIdaIndices(
        {TidaIndex::Make("Idt", "Kind;Level;Specif;Number", "Číslo objektu", true, true, false, false)});
    // The declared size 19 is the sum of the five old fields: 1 + 2 + 4 + 4 + 8.
    ASSERT_TRUE(Ida->TableCreate(Session, Db, Table, QString(), old, oldIndices,
                                 TidaTableInfo::Make(ftCutOut, TVersion::Make(1, 0), 19, 7, u"Karbolinex"_s), false,
                                 QString()))
        << Ida->GetLastErrorText().toStdString();
    {
        // The raw handle lives in this block and is closed at its end, so the restructuring meets
        // a table that the test no longer holds.
        const IidaTablePtr raw = Ida->TableOpen(Session, Db, Table, QString());
        ASSERT_TRUE(raw) << Ida->GetLastErrorText().toStdString();
        TidaRecordBuffer r(raw);
        r.Set("Kind", 3);
        r.Set("Level", 7);
        // Specif is not set. The later lookup with specification 0 relies on a fresh record buffer
        // holding zero there.
        r.Set("Number", 42);
        r.Set("Scale", 2000.0);
        ASSERT_TRUE(raw->RecordAdd(r.Data())) << raw->GetLastErrorText().toStdString();
        raw->Close();
    }

    const ICutOutFilePtr file = OpenTable();
    ASSERT_TRUE(file);
    EXPECT_EQ(file->GetTableInfo().Version.Minor, 1);
    EXPECT_EQ(file->GetTableInfo().RecordSize, 67);
    EXPECT_EQ(file->GetDataSource()->GetFieldCount(), 12);
    TCutOutRec rec;
    ASSERT_TRUE(file->Read(TGrfIdt::Make(3, 7, 0, 42), rec));
    // Scale existed before and must survive; Rotation did not, so it must read as zero.
    EXPECT_EQ(rec.Scale, 2000.0);
    EXPECT_EQ(rec.Rotation, 0.0);
}

// ---- every field back as it was written --------------------------------------------------

struct TRoundTripCase
{
    const char* Name;
    TCutOutRec Rec;
};

// googletest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of TRoundTripCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const TRoundTripCase& Case, std::ostream* Os)
{
    *Os << Case.Name;
}

class CutOutRoundTrip : public CutOutStore, public ::testing::WithParamInterface<TRoundTripCase>
{
};

// The doubles are compared for exact equality, with no tolerance, because storing must not round
// them. Comparing field by field lets a failure name the field.
TEST_P(CutOutRoundTrip, ReadGivesBackEveryFieldWritten)
{
    const ICutOutFilePtr file = OpenTable();
    ASSERT_TRUE(file);
    const TCutOutRec& written = GetParam().Rec;
    ASSERT_TRUE(file->Write(written));
    TCutOutRec back;
    ASSERT_TRUE(file->Read(written.Idt, back));
    EXPECT_EQ(back.Idt, written.Idt);
    EXPECT_EQ(back.Move.Y, written.Move.Y);
    EXPECT_EQ(back.Move.X, written.Move.X);
    EXPECT_EQ(back.Scale, written.Scale);
    EXPECT_EQ(back.Rotation, written.Rotation);
    EXPECT_EQ(back.History, written.History);
}

// The key takes the upper limits of its byte and 16-bit columns and both limits of the 32-bit
// ones. A third has no finite binary form, so a store that kept fewer digits would be noticed.
TCutOutRec Extremes()
{
    TCutOutRec r;
    r.Idt = TGrfIdt::Make(255, 65535, INT32_MIN, INT32_MAX);
    r.Move = TMapCoordF(-1e7 - 0.125, 1e-9);
    r.Scale = 1.0 / 3;
    r.Rotation = 6.283185307179586;
    r.History = THistoryRec{-693593.5, UINT32_MAX, 2958465.99999, 0};
    return r;
}

INSTANTIATE_TEST_SUITE_P(Cases, CutOutRoundTrip,
                         ::testing::Values(TRoundTripCase{"Ordinary", CutOut(5, 500)},
                                           TRoundTripCase{"AllZero", TCutOutRec{}},
                                           TRoundTripCase{"Extremes", Extremes()}));

// ---- writes, deletes and the archive ---------------------------------------------------

TEST_F(CutOutStore, TwoWritesOfOneIdentifierLeaveOneRecordWithTheSecondValues)
{
    const ICutOutFilePtr file = OpenTable();
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->Write(CutOut(5, 500)));
    // Same number, hence the same key; scale, move and rotation all differ from the first write. A
    // count of one shows that the record was replaced and not added.
    TCutOutRec second = CutOut(5, 1000);
    second.Move = TMapCoordF(1, 2);
    second.Rotation = 0;
    ASSERT_TRUE(file->Write(second));
    EXPECT_EQ(file->RecordCount(), 1);
    TCutOutRec back;
    ASSERT_TRUE(file->Read(second.Idt, back));
    EXPECT_EQ(back, second);
}

// Three operations give three steps of old and new record: nothing and 500, then 500 and 1000,
// then 1000 and nothing. Each old record must equal the new record of the step before.
TEST_F(CutOutStore, AWriteAndADeleteArchiveTheNewAndTheOldRecords)
{
    const ICutOutFilePtr file = OpenTable();
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->Write(CutOut(5, 500)));
    ASSERT_TRUE(file->Write(CutOut(5, 1000)));
    ASSERT_TRUE(file->Delete(CutOut(5, 0).Idt));
    TCutOutRec back;
    EXPECT_FALSE(file->Read(CutOut(5, 0).Idt, back));

    const QList<TStandInArchiveStep> steps = DbSteps();
    ASSERT_EQ(steps.size(), 3);
    for (const TStandInArchiveStep& s : steps) {
        EXPECT_EQ(s.TableName, Table);
        EXPECT_EQ(s.Idt, CutOut(5, 0).Idt);
    }
    // An addition has no old record, a deletion no new one.
    EXPECT_TRUE(steps[0].OldRec.isEmpty());
    EXPECT_TRUE(steps[0].NewRec.contains(QStringLiteral("500")));
    EXPECT_EQ(steps[1].OldRec, steps[0].NewRec);
    EXPECT_TRUE(steps[1].NewRec.contains(QStringLiteral("1000")));
    EXPECT_EQ(steps[2].OldRec, steps[1].NewRec);
    EXPECT_TRUE(steps[2].NewRec.isEmpty());
}

TEST_F(CutOutStore, DeletingAMissingIdentifierAnswersFalseAndArchivesNothing)
{
    const ICutOutFilePtr file = OpenTable();
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->Write(CutOut(5, 500)));
    // Counted after the preparing write, which archives a step of its own; only a step added by
    // the failed delete would change the number.
    const qsizetype before = Archive->Steps().size();
    EXPECT_FALSE(file->Delete(CutOut(6, 0).Idt));
    EXPECT_EQ(Archive->Steps().size(), before);
    EXPECT_EQ(file->RecordCount(), 1);
}

// A write, an overwrite and a delete would give three database steps on a stored table; here the
// list must stay empty.
TEST_F(CutOutStore, AMemoryTableIsAttachedInMemoryNotArchivedNotInTheStoreFile)
{
    const QString memory = QStringLiteral("<Pamet") + CutOutTableSuffix + QLatin1Char('>');
    const ICutOutFilePtr file = TCutOutFile::Attach(Db, memory, true);
    ASSERT_TRUE(file);
    // Attaching does not report whether the table opens, so a failure of the first write prints
    // the open result as well as the last error.
    ASSERT_TRUE(file->Write(CutOut(5, 500))) << IdaErrorToStr(file->GetOpenResult()).toStdString() << " / "
                                             << file->GetLastErrorStr().toStdString();
    ASSERT_TRUE(file->Write(CutOut(5, 700)));
    TCutOutRec back;
    ASSERT_TRUE(file->Read(CutOut(5, 0).Idt, back));
    EXPECT_EQ(back.Scale, 700.0);
    EXPECT_TRUE(file->GetStateOptions().Contains(soInMemory));
    ASSERT_TRUE(file->Delete(CutOut(5, 0).Idt));
    EXPECT_TRUE(DbSteps().isEmpty());

    // A stored table beside it, so that the store file surely exists.
    const ICutOutFilePtr stored = OpenTable();
    ASSERT_TRUE(stored);
    ASSERT_TRUE(stored->Write(CutOut(1, 500)));
    // Proves that the search does find a table name in the store's files, which gives the next
    // line its weight. That line looks for the name without its brackets, so a name stored without
    // them would be found too.
    EXPECT_TRUE(StoreHolds(Table));
    EXPECT_FALSE(StoreHolds(QStringLiteral("Pamet") + CutOutTableSuffix));
}

TEST_F(CutOutStore, RecordOperationsOfATableThatCannotOpenAnswerFalse)
{
    // Without leave to create, a missing table stays closed.
    const ICutOutFilePtr file = TCutOutFile::Attach(Db, Table, false);
    // Attach still hands out an object for a table that cannot open; the failure shows only in the
    // answers of the record operations.
    ASSERT_TRUE(file);
    TCutOutRec back;
    EXPECT_FALSE(file->Read(CutOut(5, 0).Idt, back));
    EXPECT_FALSE(file->Write(CutOut(5, 500)));
    EXPECT_FALSE(file->Delete(CutOut(5, 0).Idt));
    // The refused write must not have created the table on the way.
    EXPECT_FALSE(Ida->TableExists(Session, Db, Table));
    EXPECT_TRUE(Archive->Steps().isEmpty());
}

TEST_F(CutOutStore, WithoutTheServerClientNothingOpensAndTheCallerIsLogged)
{
    // Without the client both ways in give null, Attach included, although it otherwise returns an
    // object even for a table that cannot open.
    Map->SetAsc(nullptr);
    const LogCapture log;
    TIdaError e;
    EXPECT_FALSE(TCutOutFile::Open(Db, Table, e));
    EXPECT_EQ(e.Number, idaNotImplemented);
    EXPECT_FALSE(TCutOutFile::Attach(Db, Table, true));
    const QStringList lines = log.Lines(mtErr);
    // One error line for each of the two calls. Both name TCutOutFile.Open, also the one logged
    // for Attach. The size is asserted first because the lines are then indexed.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("TCutOutFile.Open"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral("TCutOutFile.Open"))) << lines[1].toStdString();
    EXPECT_FALSE(Ida->TableExists(Session, Db, Table));
}

} // namespace cutoutfiletest
