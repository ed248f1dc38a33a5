// The lighting device table on a real store: its definition against the
// description, its record operations, the block read with its progress,
// filter and failures, the display values of its columns and the bulk
// renames of cadastral areas and streets.
#include "kernel/base/CoordText.h"
#include "kernel/base/Sjtsk.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/layers/lighting/LgtFile.h"
#include "support/LogCapture.h"
#include "support/StreetNetWorld.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>

namespace lgtfiletest {
namespace {

using karbo::test::TStreetNetWorld;

// Source literals are UTF-8; decoding them explicitly keeps the Czech letters intact whatever the
// system's code page.
QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// Builds a full record in which only the identifier and the number have to be given. By default
// devices share cadastral area 100 and street 7, which lets a single rename touch several of them.
TLightingRec Device(int32_t ID, const QString& Inv, int32_t Cad = 100, const char* CadName = "Dolní Město",
                    int32_t Street = 7, const char* StreetName = "Husova", int32_t Type = 1)
{
    TLightingRec r;
    r.ID = ID;
    r.InventoryNumber = Inv;
    r.CadNumber = Cad;
    r.CadName = u(CadName);
    r.StreetNumber = Street;
    r.StreetName = u(StreetName);
    r.DeviceType = Type;
    r.PoleType = 2;
    r.AcquisitionType = 3;
    // The identifier is added to both coordinates, so device 1 gets 745678902 and 1043012909, and
    // records mixed up with each other would compare unequal.
    r.Coord = TMapCoordI(uint32_t(745678901 + ID), uint32_t(1043012908 + ID));
    // A quarter is exact in binary, so the rotation can be compared for equality after being
    // stored and read.
    r.Rotation = 0.25f;
    return r;
}

// The table opened on a subclass that keeps the renaming statements it runs.
class TRecordingLgtFile : public TLgtFile
{
public:
    using TLgtFile::TLgtFile;
    // Collects statements from the opening on; a test that counts them clears the list first.
    QStringList Statements;

protected:
    // Notes the statement and then runs it, so a test sees both how many statements were issued
    // and their real effect on the table.
    void ExecuteStatement(const QString& Sql) override
    {
        Statements << Sql;
        TLgtFile::ExecuteStatement(Sql);
    }
};

class LgtStore : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Net.Start());
        TIdaError error;
        // Opened through the generic TIdaFile::Open so that the recording subclass is the one
        // created, with the table's own definitions. ooCanCreate is added to allow the table to be
        // created.
        File = TIdaFile::Open<TRecordingLgtFile>(
            Net.World.Ida->GetSession(Net.World.Session), TStreetNetWorld::Db, LightingTableName, QString(),
            TLgtFile::Fields(), TLgtFile::Indices(), TLgtFile::TableInfo(),
            TLgtFile::OpenOptions() + TidaTableOpenOptions{ooCanCreate}, error);
        ASSERT_TRUE(File) << IdaErrorToStr(error).toStdString();
    }
    // ReadRecords sets a named filter on the shared data source. Were it left behind, later
    // operations on that source would see only part of the table, so the tests check for it after
    // success, interruption and failure.
    bool HasReadFilter() const
    {
        for (const TidaFilter& f : File->GetDataSource()->GetFilterList())
            if (f.Name == TLgtFile::ReadFilterName)
                return true;
        return false;
    }
    // The inventory numbers ReadRecords hands out.
    QStringList ReadAll(TReadResult& Result, const QString& Filter = QString(), int AbortAfter = -1)
    {
        QStringList numbers;
        // The buffer is turned into a record inside the callback, and only the number is kept, so
        // nothing refers to the buffer afterwards.
        Result = File->ReadRecords(pmNone, QString(), [&](void* Rec) {
            numbers << File->RecordToRec(Rec).InventoryNumber;
            // The number is appended before the comparison, so AbortAfter 700 leaves exactly 700
            // entries. The default -1 never equals a size and reads to the end.
            if (numbers.size() == AbortAfter)
                ProgressInterrupt();
        }, Filter);
        return numbers;
    }
    // Numbers are padded to five digits, so text order equals numeric order: 2 becomes "L00002"
    // and sorts before "L00010". Types cycle as 1 + i % 3, giving 2, 3, 1 for devices 1, 2, 3.
    void WriteMany(int Count)
    {
        // Written in an order other than the inventory numbers'.
        for (int i = Count; i >= 1; --i)
            ASSERT_TRUE(File->RecordWrite(Device(i, QStringLiteral("L%1").arg(i, 5, 10, QLatin1Char('0')), 100,
                                                 "Dolní Město", 7, "Husova", 1 + i % 3)));
    }

    // Declared before File because members are destroyed in reverse order: the table is released
    // while the world and its session still exist.
    TStreetNetWorld Net;
    std::shared_ptr<TRecordingLgtFile> File;
};

// ---------------------------------------------------------------- definition

struct TFieldRow
{
    const char* Name;
    TidaFieldType Type;
    // Zero for the numeric types and also for the two calculated text columns; only the stored
    // texts carry a length.
    int Size;
    TidaFieldMode Mode;
    const char* Caption;
};

TEST(LgtDefinition, FieldsIndexesAndTableInfoAreTheTables)
{
    const TFieldRow rows[] = {
        {"ID", idaInt32, 0, fmData, "Interní identifikátor"},
        {"CadNumber", idaInt32, 0, fmData, "Katastr"},
        {"CadName", idaAnsiString, 50, fmData, "Název katastru"},
        {"StreetNumber", idaInt32, 0, fmData, "Ulice"},
        {"StreetName", idaAnsiString, 64, fmData, "Název ulice"},
        {"InventoryNumber", idaAnsiString, 10, fmData, "Inventární číslo"},
        {"DeviceType", idaInt32, 0, fmData, "Typ zařízení"},
        {"PoleType", idaInt32, 0, fmData, "Typ stožáru"},
        {"AcquisitionType", idaInt32, 0, fmData, "Typ pořízení"},
        {"Y", idaWord32, 0, fmData, "Souřadnice Y - JTSK"},
        {"X", idaWord32, 0, fmData, "Souřadnice X - JTSK"},
        {"Rotation", idaSingle, 0, fmData, "Natočení"},
        {"Latitude", idaAnsiString, 0, fmCalculated, "Zeměpisná šířka - WGS 84"},
        {"Longitude", idaAnsiString, 0, fmCalculated, "Zeměpisná délka - WGS 84"},
    };
    const TidaFields& fields = TLgtFile::Fields();
    // The count is asserted first, so the loop cannot index past the end of a shorter list.
    ASSERT_EQ(fields.size(), 14);
    for (int i = 0; i < 14; ++i) {
        SCOPED_TRACE(rows[i].Name);
        EXPECT_EQ(fields[i].Name, u(rows[i].Name));
        EXPECT_EQ(fields[i].DataType, rows[i].Type);
        EXPECT_EQ(fields[i].DataSize, rows[i].Size);
        EXPECT_EQ(fields[i].Mode, rows[i].Mode);
        EXPECT_EQ(fields[i].Caption, u(rows[i].Caption));
    }
    // Each row holds the index name, its key fields, its caption and "1" for the primary index.
    const char* indexes[][4] = {
        {"Id", "Id", "Identifikátor", "1"},
        {"InventoryNumber", "InventoryNumber", "Inventární číslo", "0"},
        {"CadNumber", "CadNumber;InventoryNumber", "Číslo katastru", "0"},
        {"CadName", "CadName;InventoryNumber", "Název katastru", "0"},
        {"StreetNumber", "StreetNumber;InventoryNumber", "Číslo ulice", "0"},
        {"StreetName", "StreetName;InventoryNumber", "Název ulice", "0"},
    };
    const TidaIndices& idx = TLgtFile::Indices();
    ASSERT_EQ(idx.size(), 6);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(indexes[i][0]);
        EXPECT_EQ(idx[i].Name, u(indexes[i][0]));
        EXPECT_EQ(idx[i].Definition, u(indexes[i][1]));
        EXPECT_EQ(idx[i].Caption, u(indexes[i][2]));
        EXPECT_EQ(idx[i].Primary, indexes[i][3][0] == '1');
        // Even the indexes on areas and streets are unique, because their keys end with the
        // inventory number: two devices on street 7 give the keys 7;A-1 and 7;A-2.
        EXPECT_TRUE(idx[i].Unique);
        EXPECT_FALSE(idx[i].CaseSensitive);
        EXPECT_FALSE(idx[i].Descending);
    }
    const TidaTableInfo info = TLgtFile::TableInfo();
    EXPECT_EQ(info.FileType, ftLgt);
    EXPECT_EQ(info.Version.Major, 3);
    EXPECT_EQ(info.Version.Minor, 4);
    EXPECT_EQ(info.RecordSize, 48);
    EXPECT_EQ(info.Owner, 0u);
    EXPECT_TRUE(info.AppName.isEmpty());
}

struct TColumnRow
{
    const char* Name;
    TWizardDataType Type;
    const char* Params;
    TWizardVisible Visible;
    // Where filled, it is the name of one of the indexes checked above; empty means that the
    // column has no index linked to it.
    const char* LinkIndex;
    int Width;
    TWizardAlignment Alignment;
    TAgregationType Agregation;
    // True for InventoryNumber alone, which is also the one column with a find mode and a position
    // other than zero.
    bool DefaultIndex;
    int Position;
    TWizardFind Find;
};

// The rows stand in the order of TLgtFile::Wizards(), as one test parameter indexes both lists. A
// column inserted in one place only would shift every comparison after it.
const TColumnRow ColumnRows[] = {
    {"ID", wtUnchanged, "", wvNever, "", 0, waDefault, agList, false, 0, wfNone},
    {"CadNumber", wtUnchanged, "", wvHide, "CadNumber", 150, waLeftJustify, agCase, false, 0, wfNone},
    {"CadName", wtUnchanged, "", wvShow, "CadName", 150, waDefault, agCase, false, 0, wfNone},
    {"StreetNumber", wtUnchanged, "", wvHide, "StreetNumber", 150, waLeftJustify, agCase, false, 0, wfNone},
    {"StreetName", wtUnchanged, "", wvShow, "StreetName", 150, waDefault, agCase, false, 0, wfNone},
    {"InventoryNumber", wtUnchanged, "", wvShow, "InventoryNumber", 60, waDefault, agList, true, 1, wfEqualText},
    {"DeviceType", wtLgtCodeFile, "DeviceType", wvShow, "", 100, waLeftJustify, agCase, false, 0, wfNone},
    {"PoleType", wtLgtCodeFile, "PoleType", wvShow, "", 100, waLeftJustify, agCase, false, 0, wfNone},
    {"AcquisitionType", wtLgtCodeFile, "AcquisitionType", wvShow, "", 200, waLeftJustify, agCase, false, 0, wfNone},
    {"Y", wtUnchanged, "", wvHide, "", 80, waDefault, agInterval, false, 0, wfNone},
    {"X", wtUnchanged, "", wvHide, "", 80, waDefault, agInterval, false, 0, wfNone},
    {"Rotation", wtUnchanged, "", wvHide, "", 0, waDefault, agList, false, 0, wfNone},
    {"Latitude", wtUnchanged, "", wvHide, "", 100, waDefault, agList, false, 0, wfNone},
    {"Longitude", wtUnchanged, "", wvHide, "", 100, waDefault, agList, false, 0, wfNone},
};

class LgtColumns : public testing::TestWithParam<int>
{
};

TEST_P(LgtColumns, ColumnIsTheTablesRow)
{
    const TWizardFields& w = TLgtFile::Wizards();
    // Protects the indexing below: parameters run from 0 to 13, so both lists need fourteen
    // entries.
    ASSERT_EQ(w.size(), 14);
    const TColumnRow& r = ColumnRows[GetParam()];
    const TWizardField& c = w[GetParam()];
    EXPECT_EQ(c.Name, u(r.Name));
    EXPECT_EQ(c.DataType, r.Type);
    EXPECT_EQ(c.Params, u(r.Params));
    EXPECT_EQ(c.Visible, r.Visible);
    EXPECT_EQ(c.LinkIndex, u(r.LinkIndex));
    EXPECT_EQ(c.Width, r.Width);
    EXPECT_EQ(c.Alignment, r.Alignment);
    EXPECT_EQ(c.Agregation, r.Agregation);
    EXPECT_EQ(c.DefaultIndex, r.DefaultIndex);
    EXPECT_EQ(c.Position, r.Position);
    EXPECT_EQ(c.Find, r.Find);
    // These four properties are the same for all columns, so they are checked here and not
    // repeated in each row.
    EXPECT_FALSE(c.ReadOnly);
    EXPECT_FALSE(c.Clip);
    EXPECT_TRUE(c.SearchConst.isEmpty());
    EXPECT_TRUE(c.TablePrefix.isEmpty());
}

// Test names come from the column names, which works because they are unique and hold only
// letters. Range excludes its end, so 14 is not used.
INSTANTIATE_TEST_SUITE_P(All, LgtColumns, testing::Range(0, 14),
                         [](const testing::TestParamInfo<int>& I) { return std::string(ColumnRows[I.param].Name); });

// ---------------------------------------------------------------- records

TEST_F(LgtStore, WritingAnExistingInventoryNumberReplacesTheWholeRecord)
{
    ASSERT_TRUE(File->RecordWrite(Device(1, QStringLiteral("A-1"))));
    ASSERT_TRUE(File->RecordWrite(Device(2, QStringLiteral("A-2"))));
    // Same inventory number, different identifier: the write is matched by the number, so device 1
    // becomes device 9 and the count stays at 2.
    TLightingRec changed = Device(9, QStringLiteral("A-1"), 200, "Horní Ves", 9, "Nádražní", 3);
    changed.Rotation = 1.5f;
    ASSERT_TRUE(File->RecordWrite(changed));
    EXPECT_EQ(File->RecordCount(), 2);

    TLightingRec read;
    ASSERT_TRUE(File->RecordRead(QStringLiteral("A-1"), read));
    EXPECT_EQ(read, changed);
    // The overload with an integer looks the record up by identifier, the one with text by
    // inventory number; both must lead to the same replaced record.
    ASSERT_TRUE(File->RecordRead(9, read));
    EXPECT_EQ(read, changed);
    // The old identifier is gone with the old record; a failed read empties.
    EXPECT_FALSE(File->RecordRead(1, read));
    // The variable still held device 9 from the read before, so equality with an empty record
    // proves that a failed read resets its output.
    EXPECT_EQ(read, TLightingRec());
    // The neighbouring record must be untouched by the replacement.
    ASSERT_TRUE(File->RecordRead(2, read));
    EXPECT_EQ(read, Device(2, QStringLiteral("A-2")));
    EXPECT_FALSE(File->RecordRead(QStringLiteral("nic"), read));
    EXPECT_EQ(read, TLightingRec());
}

TEST_F(LgtStore, DeleteAndClear)
{
    ASSERT_TRUE(File->RecordWrite(Device(1, QStringLiteral("A-1"))));
    ASSERT_TRUE(File->RecordWrite(Device(2, QStringLiteral("A-2"))));
    // Deleting an unknown number reports false and leaves the count alone.
    EXPECT_FALSE(File->RecordDelete(QStringLiteral("A-3")));
    EXPECT_EQ(File->RecordCount(), 2);
    EXPECT_TRUE(File->RecordDelete(QStringLiteral("A-1")));
    TLightingRec read;
    EXPECT_FALSE(File->RecordRead(QStringLiteral("A-1"), read));
    EXPECT_TRUE(File->RecordRead(QStringLiteral("A-2"), read));
    EXPECT_TRUE(File->Clear());
    EXPECT_EQ(File->RecordCount(), 0);
}

TEST_F(LgtStore, ATableThatCannotOpenAnswersFalseAndChangesNothing)
{
    karbo::test::LogCapture log;
    // Attach gives an object even though the database does not exist; the failure shows only in
    // the operations, each of which must answer for itself.
    const ILgtFilePtr missing = TLgtFile::Attach(QStringLiteral("NoSuchDatabase"), LightingTableName);
    ASSERT_TRUE(missing);
    // Filled beforehand, so that the check after the first read shows the record being emptied
    // even when the table cannot be opened.
    TLightingRec read = Device(5, QStringLiteral("X"));
    EXPECT_FALSE(missing->RecordRead(5, read));
    EXPECT_EQ(read, TLightingRec());
    EXPECT_FALSE(missing->RecordRead(QStringLiteral("X"), read));
    EXPECT_FALSE(missing->RecordWrite(Device(5, QStringLiteral("X"))));
    EXPECT_FALSE(missing->RecordDelete(QStringLiteral("X")));
    EXPECT_FALSE(missing->Clear());
    int calls = 0;
    EXPECT_EQ(missing->ReadRecords(pmNone, QString(), [&](void*) { ++calls; }, QString()), lrError);
    EXPECT_EQ(calls, 0);
    // This call has no result to check; it only has to return without throwing.
    missing->UpdateStreetName(7, u("Nová"));
    // The properly opened table must not have received the record written through the other
    // object.
    EXPECT_EQ(File->RecordCount(), 0);

    ILgtFilePtr opened;
    TIdaError error;
    // Unlike Attach, Open reports the failure at once: the pointer stays empty and the error
    // number is set.
    TLgtFile::Open(Net.World.Session, QStringLiteral("NoSuchDatabase"), opened, error, false);
    EXPECT_FALSE(opened);
    EXPECT_NE(error.Number, idaNone);
}

// ---------------------------------------------------------------- block read

TEST_F(LgtStore, ReadRecordsPassesEveryDeviceInInventoryOrderAndStopsWhenInterrupted)
{
    WriteMany(2500);
    // Starts as an error so that lrOK can only come from the read itself.
    TReadResult result = lrError;
    const QStringList all = ReadAll(result);
    EXPECT_EQ(result, lrOK);
    ASSERT_EQ(all.size(), 2500);
    QStringList sorted = all;
    std::sort(sorted.begin(), sorted.end());
    // Together with the reversed writing order this shows that the order comes from the index and
    // not from the order of insertion.
    EXPECT_EQ(all, sorted);
    EXPECT_EQ(all.first(), QStringLiteral("L00001"));
    EXPECT_FALSE(HasReadFilter());
    // A depth of zero means that each progress level opened by the read was closed again; the
    // interrupted read below must balance it too.
    EXPECT_EQ(ProgressDepth(), 0);

    const QStringList part = ReadAll(result, QString(), 700);
    EXPECT_EQ(result, lrAbort);
    EXPECT_EQ(part.size(), 700);
    EXPECT_FALSE(HasReadFilter());
    EXPECT_EQ(ProgressDepth(), 0);

    const QStringList type3 = ReadAll(result, QStringLiteral("DeviceType=3"));
    EXPECT_EQ(result, lrOK);
    // Type 3 belongs to the devices with i % 3 equal to 2, that is 2, 5, ... 2498, and (2498 - 2)
    // / 3 + 1 = 833.
    EXPECT_EQ(type3.size(), 833);
    // Checks each device by its number: cutting the "L" from "L00005" leaves 5, and 5 % 3 is 2.
    for (const QString& n : type3)
        EXPECT_EQ(n.mid(1).toInt() % 3, 2) << n.toStdString();
    EXPECT_FALSE(HasReadFilter());
}

TEST_F(LgtStore, AFailureInsideTheReadIsLoggedAndAnswersError)
{
    // Of the three devices only the first has type 2 (1 + 1 % 3), so the filter lets one record
    // through and the callback throws once.
    WriteMany(3);
    karbo::test::LogCapture log;
    // The exception must not leave ReadRecords: it is turned into lrError and one error line.
    const TReadResult result = File->ReadRecords(
        pmNone, QString(), [](void*) { throw std::runtime_error("pokažený záznam"); }, QStringLiteral("DeviceType=2"));
    EXPECT_EQ(result, lrError);
    const QStringList lines = log.Lines(mtErr);
    ASSERT_EQ(lines.size(), 1) << lines.join(u'\n').toStdString();
    // The line is checked for the method name and the exception's text at the start and a bracket
    // at the end; what stands inside the brackets is left open.
    EXPECT_TRUE(lines[0].startsWith(u("TLgtFile.ReadRecords: pokažený záznam ("))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(u')'));
    EXPECT_FALSE(HasReadFilter());
    EXPECT_EQ(ProgressDepth(), 0);
}

// ---------------------------------------------------------------- renames

TEST_F(LgtStore, ANameWithAnApostropheIsStoredExactly)
{
    ASSERT_TRUE(File->RecordWrite(Device(1, QStringLiteral("A-1"))));
    ASSERT_TRUE(File->RecordWrite(Device(2, QStringLiteral("A-2"))));
    ASSERT_TRUE(File->RecordWrite(Device(3, QStringLiteral("A-3"), 200, "Horní Ves", 9, "Nádražní")));
    // An apostrophe ends a text literal in SQL, so a name placed in the statement unescaped would
    // break it or be stored wrongly. Devices 1 and 2 are on street 7, device 3 on street 9 must
    // keep its name.
    File->UpdateStreetName(7, u("K Mlýnu 'U Vody'"));
    // Only device 3 lies in area 200, so this reaches one record and a different column.
    File->UpdateCadasterName(200, u("Horní O'Ves"));
    TLightingRec read;
    ASSERT_TRUE(File->RecordRead(1, read));
    EXPECT_EQ(read.StreetName, u("K Mlýnu 'U Vody'"));
    ASSERT_TRUE(File->RecordRead(2, read));
    EXPECT_EQ(read.StreetName, u("K Mlýnu 'U Vody'"));
    ASSERT_TRUE(File->RecordRead(3, read));
    EXPECT_EQ(read.StreetName, u("Nádražní"));
    EXPECT_EQ(read.CadName, u("Horní O'Ves"));
    EXPECT_EQ(File->RecordCount(), 3);
}

TEST_F(LgtStore, AHalfRenamedTableIsMendedByOneStatementAndAnUpToDateOneRunsNone)
{
    // The first device already carries the new name and the other two the old one, as if an
    // earlier rename had stopped midway. Looking at the first record alone would wrongly find the
    // table up to date.
    ASSERT_TRUE(File->RecordWrite(Device(1, QStringLiteral("A-1"), 100, "Dolní Město", 7, "Nová")));
    ASSERT_TRUE(File->RecordWrite(Device(2, QStringLiteral("A-2"), 100, "Dolní Město", 7, "Husova")));
    ASSERT_TRUE(File->RecordWrite(Device(3, QStringLiteral("A-3"), 100, "Dolní Město", 7, "Husova")));
    File->Statements.clear();
    File->UpdateStreetName(7, u("Nová"));
    // One statement covers both outdated records; the count does not grow with the number of
    // devices.
    EXPECT_EQ(File->Statements.size(), 1);
    for (int id = 1; id <= 3; ++id) {
        TLightingRec read;
        ASSERT_TRUE(File->RecordRead(id, read));
        EXPECT_EQ(read.StreetName, u("Nová")) << id;
    }
    File->Statements.clear();
    File->UpdateStreetName(7, u("Nová"));
    File->UpdateCadasterName(100, u("Dolní Město"));
    // No device lies in area 555, so there is nothing to rename and no statement may run, just as
    // when the names already agree.
    File->UpdateCadasterName(555, u("Nikde"));
    EXPECT_TRUE(File->Statements.isEmpty()) << File->Statements.join(u'\n').toStdString();
}

// ---------------------------------------------------------------- display values

class TCadStandIn : public ILayerCad
{
public:
    // Knows the single number 715. For others it returns the caller's default, so a text such as
    // "Neznámý (716)" must have been composed by the table and not by this layer.
    QString GetName(int32_t Number, const QString& Default) override
    {
        return Number == 715 ? u("Horní Lhota") : Default;
    }
    bool MultiSelect(QList<uint32_t>&) override { return false; }
    int32_t GetNumber(const QString&) override { return -1; }
    bool Select(int32_t&) override { return false; }
    bool ExistsDataFile() override { return true; }
};

class TLayersStandIn : public ILayerMgr
{
public:
    // Answers for the cadastre only. Null for the lighting layer is what makes the code column
    // fall back to its bare number.
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Layer) override { return Layer == ltCad ? Cad : nullptr; }
    std::shared_ptr<ILayerComm> Cad;
};

struct TValueCase
{
    const char* Name;
    const char* Field;
    bool WithCadastre;
    int32_t CadNumber;
    // Left empty for the Y case, where the test compares a number instead of text.
    QString Expected;
};

void PrintTo(const TValueCase& C, std::ostream* os)
{
    *os << C.Name;
}

// Works out the expected text with the library's own conversion and formatting, so the case checks
// that the column uses them with the right coordinate order and precision, not the accuracy of the
// conversion.
QString Degrees(bool Latitude)
{
    double latitude = 0;
    double longitude = 0;
    // The same place as the stored 745678901 and 1043012908, given in metres: the table keeps
    // thousandths.
    JtskToWgs84(TMapCoordF(745678.901, 1043012.908), latitude, longitude);
    return FormatDegrees(2, Latitude ? latitude : longitude);
}

class LgtValues : public LgtStore, public testing::WithParamInterface<TValueCase>
{
};

TEST_P(LgtValues, ColumnShowsItsValue)
{
    const TValueCase& c = GetParam();
    auto layers = std::make_shared<TLayersStandIn>();
    if (c.WithCadastre)
        layers->Cad = std::make_shared<TCadStandIn>();
    // The layers are reached through the global Map, so the test's own manager has to be in place
    // before a value is asked for.
    Map->SetLayers(layers);
    TLightingRec rec = Device(0, QStringLiteral("A-1"), c.CadNumber);
    rec.Coord = TMapCoordI(745678901u, 1043012908u);
    rec.DeviceType = 4;
    ASSERT_TRUE(File->RecordWrite(rec));
    const IidaDataSourcePtr source = File->GetDataSource();
    TidaRecordBuffer record(source);
    // The active index decides what First finds; with a single record in the table that is the
    // device just written.
    source->SetActiveIndex(QStringLiteral("Id"));
    ASSERT_TRUE(source->First());
    ASSERT_TRUE(source->RecordRead(record.Data(), false));
    // Asks for the display value, which for codes and calculated columns is not what the record
    // stores.
    const QVariant value = source->GetValue(record.Data(), QString::fromLatin1(c.Field));
    // The value is already held in the variant, so the manager can be taken out before the
    // comparison.
    Map->SetLayers(nullptr);
    // Wrapped in QByteArray so that the characters are compared; two plain char pointers would
    // compare addresses. Y is read as a number because its text form would depend on formatting.
    if (QByteArray(c.Field) == "Y")
        EXPECT_EQ(value.toDouble(), 745678.901);
    else
        EXPECT_EQ(value.toString(), c.Expected);
}

// Area 0 reads "Neurčeno" even with the layer present. 715 has a name only when the layer is
// there, and 716, which the layer does not know, ends in the same form as a missing layer.
// DeviceType shows the plain 4.
INSTANTIATE_TEST_SUITE_P(
    All, LgtValues,
    testing::Values(TValueCase{"CadastreZero", "CadNumber", true, 0, u("Neurčeno")},
                    TValueCase{"CadastreWithoutLayer", "CadNumber", false, 715, u("Neznámý (715)")},
                    TValueCase{"CadastreOfTheLayer", "CadNumber", true, 715, u("Horní Lhota")},
                    TValueCase{"CadastreUnknownToTheLayer", "CadNumber", true, 716, u("Neznámý (716)")},
                    TValueCase{"CodeWithoutLightingLayer", "DeviceType", false, 0, u("4")},
                    TValueCase{"YInMetres", "Y", false, 0, QString()},
                    TValueCase{"Latitude", "Latitude", false, 0, Degrees(true)},
                    TValueCase{"Longitude", "Longitude", false, 0, Degrees(false)}),
    [](const testing::TestParamInfo<TValueCase>& I) { return std::string(I.param.Name); });

} // namespace
} // namespace lgtfiletest
