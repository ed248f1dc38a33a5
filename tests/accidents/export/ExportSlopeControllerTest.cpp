// The section slope export's controller over a real store and real files:
// the dBase table read back through the dBase driver, the CSV bytes in
// windows-1250, sections without slope data, the selected sections only,
// and the outputs of failed and interrupted runs.
#include "SlopeExportWorld.h"

#include "kernel/base/AnsiText.h"
#include "support/FileSizeLimit.h"

#include <QFileInfo>

#include <ostream>

namespace exportslopecontrollertest {

namespace {

using namespace slopeexport_world;

// The usual course of a test is to put sections and slopes into the store, run a controller once,
// then compare the messages, the list of output files and their contents. The output is read back
// by DbfRows or CsvLines, not by the controller that wrote it.
class SlopeController : public SlopeWorld
{
protected:
    // Each run gets a new controller, so nothing carries over from an earlier one but the store
    // and the output folder. Selected makes it read the selection instead of the whole file.
    std::shared_ptr<TExportSlopeController> Controller(const QString& Name, bool Selected = false)
    {
        auto c = std::make_shared<TExportSlopeController>(Db, Grf, QString());
        c->SetDestFileName(OutFile(Name));
        c->SetSelectFileUse(Selected);
        return c;
    }
    // Two sections with slope data: 1 from 5 to 6 (80 m), 2 from 6 to 7 (50 m).
    void TwoSections()
    {
        PutSection(1, 5, 6, 80, "Dlouhá");
        // The semicolon is also the separator of the CSV, so this name has to come out in quotes
        // there.
        PutSection(2, 6, 7, 50, "Krátká; druhá");
        // 12.25 and 81.5 have exact binary forms, so they pass through float and double unchanged
        // and can be compared for equality.
        PutSlope(5, 6, 250, 262, 12.25f, 81.5);
        PutSlope(6, 7, 240, 240, 0, 50);
    }
    // The rows of a dBase table of the output folder, each field by name.
    QList<QVariantMap> DbfRows(const QString& Table, QStringList* Names = nullptr,
                               QList<TidaFieldType>* Types = nullptr)
    {
        const IidaManagerPtr ida = Map->GetIda();
        const IidaSessionPtr session = ida->SessionOpen(TExportSlopeController::DbfSessionName);
        EXPECT_TRUE(session);
        // The method returns a value, so it cannot use ASSERT. It reports the failure and returns
        // no rows, which the callers' checks on the row count then catch.
        if (!session)
            return {};
        // The name READ may already exist when a test reads a second table, so it is created on
        // the first use alone, pointing at the output folder.
        if (!session->DatabaseExists(u("READ"))) {
            EXPECT_TRUE(session->DatabaseCreate(u("READ"), {Out.path()}));
        }
        const IidaTablePtr t = ida->TableOpen(TExportSlopeController::DbfSessionName, u("READ"), Table, QString());
        EXPECT_TRUE(t) << ida->GetLastErrorText().toStdString();
        if (!t)
            return {};
        QStringList names;
        // Names and types are gathered in the table's own order, so that a test can compare the
        // columns by position.
        for (const TidaFieldInfo& f : t->GetFieldsInfo()) {
            names << f.Def.Name;
            if (Types)
                *Types << f.Def.DataType;
        }
        if (Names)
            *Names = names;
        QList<QVariantMap> rows;
        TidaRecordBuffer rec(t);
        // On an empty table First fails at once and the list of rows stays empty.
        for (bool ok = t->First(); ok; ok = t->Next()) {
            EXPECT_TRUE(t->RecordRead(rec.Data(), false));
            QVariantMap row;
            for (const QString& n : names)
                row.insert(n, t->GetValue(rec.Data(), n));
            rows << row;
        }
        t->Close();
        return rows;
    }
    QStringList CsvLines(const QString& Name)
    {
        // Decoding comes before splitting, so a line that compares equal also has the right
        // accented letters.
        const QString text = AnsiDecode(FileBytes(OutFile(Name)));
        QStringList lines = text.split(u("\r\n"));
        // A closing CR LF leaves one empty piece at the end. It is checked and dropped, so a
        // header with two sections counts as three lines.
        EXPECT_EQ(lines.last(), QString()) << "the file ends with CR LF";
        lines.removeLast();
        return lines;
    }
};

// dBase allows ten characters in a field name, hence MinAltitud or MaxDownGra. The test below
// picks types by position, such as 22 for MinAltitud and 29 for AveSlope, so a change of order
// here must be carried over there.
const QStringList DbfNames = {
    u("Red1"),       u("Red2"),       u("Length"),     u("Ulice"),      u("Zacatek"),    u("Konec"),
    u("Osobni1"),    u("Pomala1"),    u("Lnv1"),       u("Tnv1"),       u("Bus1"),       u("TramMhd1"),
    u("BusMhd1"),    u("Celkem1"),    u("Osobni2"),    u("Pomala2"),    u("Lnv2"),       u("Tnv2"),
    u("Bus2"),       u("TramMhd2"),   u("BusMhd2"),    u("Celkem2"),    u("MinAltitud"), u("MaxAltitud"),
    u("MaxGradien"), u("MaxDownGra"), u("Slope"),      u("Slope15"),    u("Length3D"),   u("AveSlope")};

TEST_F(SlopeController, ADbfDestinationGivesTheTableOfItsNameWithEveryColumnAndRow)
{
    TwoSections();
    // The extension is given in capitals to show that its case does not matter; the files are
    // still expected with small letters.
    EXPECT_TRUE(Controller(u("ulice.DBF"))->PerformProcessing());
    EXPECT_EQ(Shown, QStringList{u("Export úspěšně dokončen.")});
    EXPECT_EQ(OutFiles(), (QStringList{u("ulice.cpg"), u("ulice.dbf")}));
    QStringList names;
    QList<TidaFieldType> types;
    const QList<QVariantMap> rows = DbfRows(u("ulice"), &names, &types);
    EXPECT_EQ(names, DbfNames);
    // The sizes must agree before the types are taken by index below.
    ASSERT_EQ(types.size(), DbfNames.size());
    EXPECT_EQ(types[0], idaInt32);
    EXPECT_EQ(types[2], idaDouble) << "Length";
    EXPECT_EQ(types[3], idaAnsiString) << "Ulice";
    EXPECT_EQ(types[22], idaWord16) << "MinAltitud";
    EXPECT_EQ(types[26], idaDouble) << "Slope";
    EXPECT_EQ(types[29], idaDouble) << "AveSlope";
    ASSERT_EQ(rows.size(), 2);
    const QVariantMap& a = rows[0];
    EXPECT_EQ(a[u("Red1")].toInt(), 5);
    EXPECT_EQ(a[u("Red2")].toInt(), 6);
    EXPECT_DOUBLE_EQ(a[u("Length")].toDouble(), 80);
    EXPECT_EQ(a[u("Ulice")].toString(), u("Dlouhá"));
    EXPECT_EQ(a[u("Zacatek")].toString(), u("Začátek 1"));
    // The car counts carry the section's number: 101 and 201 for section 1, 102 and 202 for
    // section 2. A row mixed up with its neighbour would show.
    EXPECT_EQ(a[u("Osobni1")].toInt(), 101);
    EXPECT_EQ(a[u("Osobni2")].toInt(), 201);
    EXPECT_EQ(a[u("MinAltitud")].toInt(), 250);
    EXPECT_EQ(a[u("MaxAltitud")].toInt(), 262);
    EXPECT_EQ(a[u("MaxGradien")].toInt(), 4);
    EXPECT_EQ(a[u("MaxDownGra")].toInt(), 2);
    EXPECT_DOUBLE_EQ(a[u("Slope")].toDouble(), 12.25);
    EXPECT_EQ(a[u("Slope15")].toInt(), 6);
    EXPECT_DOUBLE_EQ(a[u("Length3D")].toDouble(), 81.5);
    // 100 × (262 − 250) / 80 m.
    EXPECT_DOUBLE_EQ(a[u("AveSlope")].toDouble(), 15);
    EXPECT_EQ(rows[1][u("Red1")].toInt(), 6);
    // Both heights are 240, so the average is 0 whatever the length.
    EXPECT_DOUBLE_EQ(rows[1][u("AveSlope")].toDouble(), 0);
    EXPECT_TRUE(Errors().isEmpty()) << Errors().join(QLatin1Char('\n')).toStdString();
}

TEST_F(SlopeController, AnyOtherExtensionWritesCsvInWindows1250)
{
    TwoSections();
    EXPECT_TRUE(Controller(u("ulice.txt"))->PerformProcessing());
    const QByteArray bytes = FileBytes(OutFile(u("ulice.txt")));
    // The raw bytes are compared because decoded text would not tell which encoding was written:
    // in windows-1250 é is E9, č is E8, á is E1 and í is ED.
    EXPECT_TRUE(bytes.startsWith(QByteArray("Uzel QXU 1;Uzel QXU 2;D\xe9lka [m];Ulice;Za\xe8\xe1tek;Konec;Osobn\xed I;")))
        << bytes.left(80).toStdString();
    const QStringList lines = CsvLines(u("ulice.txt"));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].endsWith(u("Délka úseku vypočítaná i s výškou [m];Průměrné stoupání [%]")));
    // No caption contains a semicolon, so a plain split gives the number of columns, the same 30
    // as in the dBase table.
    EXPECT_EQ(lines[0].split(u';').size(), DbfNames.size());
    // Numbers have a decimal point and no needless zeros: 12.25 and 81.5, but 80 and 15.
    EXPECT_EQ(lines[1], u("5;6;80;Dlouhá;Začátek 1;Konec 1;101;0;0;0;0;0;0;0;201;0;0;0;0;0;0;0;250;262;4;2;12.25;6;81.5;15"));
    // Quotes go around the one value that contains the separator; the other texts stay bare.
    EXPECT_EQ(lines[2], u("6;7;50;\"Krátká; druhá\";Začátek 2;Konec 2;102;0;0;0;0;0;0;0;202;0;0;0;0;0;0;0;240;240;4;2;0;6;50;0"));
}

struct TCaptionCase
{
    const char* Name;
    const char* Variable;
    const char* Start;
};
// GoogleTest uses this to print a failed case by its name; without it the structure would be shown
// as raw bytes.
void PrintTo(const TCaptionCase& c, std::ostream* os) { *os << c.Name; }

class SlopeCsvCaptions : public SlopeController, public testing::WithParamInterface<TCaptionCase>
{
};

TEST_P(SlopeCsvCaptions, NameTheNodesAsTheNetworkVariantDoes)
{
    // Set before the controller is created, so the variant is in force for the whole run.
    if (*GetParam().Variable)
        World.Asc->Vars[u(GetParam().Variable)] = u("true");
    TwoSections();
    EXPECT_TRUE(Controller(u("sit.csv"))->PerformProcessing());
    // value(0) gives an empty string when there is no line at all, so the check fails instead of
    // reading past the list.
    EXPECT_TRUE(CsvLines(u("sit.csv")).value(0).startsWith(u(GetParam().Start)));
}

INSTANTIATE_TEST_SUITE_P(Variants, SlopeCsvCaptions,
                         testing::Values(TCaptionCase{"Qxu", "", "Uzel QXU 1;Uzel QXU 2;Délka [m];"},
                                         TCaptionCase{"Rzv", "rzv", "Redukovaná síť I;Redukovaná síť II;Délka [m];"},
                                         TCaptionCase{"Zefu", "zefu", "Redukovaná síť I;Redukovaná síť II;Délka [m];"}),
                         [](const testing::TestParamInfo<TCaptionCase>& i) { return std::string(i.param.Name); });

TEST_F(SlopeController, ASectionWithoutSlopeDataIsWrittenWithZerosAndReportedOnce)
{
    PutSection(1, 5, 6, 80);
    // No slope is stored for the nodes 8 and 9. The run still succeeds and the missing data is
    // told by one log line naming both nodes.
    PutSection(2, 8, 9, 40);
    PutSlope(5, 6, 250, 262, 12.25f, 81.5);
    EXPECT_TRUE(Controller(u("a.csv"))->PerformProcessing());
    EXPECT_EQ(Errors(), QStringList{u("Nenalezena data sklonu k úseku: 8 - 9")});
    const QStringList lines = CsvLines(u("a.csv"));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[2].startsWith(u("8;9;40;")));
    // The last eight columns, from MinAltitud to AveSlope, are those fed by the slope data, and
    // all of them are 0.
    EXPECT_TRUE(lines[2].endsWith(u(";0;0;0;0;0;0;0;0"))) << lines[2].toStdString();
}

TEST_F(SlopeController, ASectionObjectWithoutItsRecordIsReportedAndSkipped)
{
    TwoSections();
    auto line = NewMapObject<TObjLine>();
    // The object is put in the map file without PutSection, so no record exists under number 9.
    line->SetIdt(TGrfIdt::Make(2, 2, 0, 9));
    line->SetElements({{TMapCoordF(0, 0), TMapCoordF(10, 0)}});
    Insert(line);
    EXPECT_TRUE(Controller(u("a.csv"))->PerformProcessing());
    ASSERT_EQ(Errors().size(), 1);
    EXPECT_TRUE(Errors()[0].startsWith(u("Chyba čtení záznamu: "))) << Errors()[0].toStdString();
    // The header and the two whole sections; the object without a record adds no line, not even an
    // empty one.
    EXPECT_EQ(CsvLines(u("a.csv")).size(), 3);
}

TEST_F(SlopeController, TheSelectedSectionsOnlyAndOtherLevelsSilently)
{
    TwoSections();
    auto node = NewMapObject<TObjPoint>();
    node->SetIdt(TGrfIdt::Make(1, 1, 0, 3));
    node->SetOrigin(TMapCoordF(5, 5));
    Insert(node);
    // One section and one node are selected. The node has level 1, so it is passed over and a
    // single row is left.
    Select({TGrfIdt::Make(2, 2, 0, 2), TGrfIdt::Make(1, 1, 0, 3)});
    EXPECT_TRUE(Controller(u("vyber.dbf"), true)->PerformProcessing());
    const QList<QVariantMap> rows = DbfRows(u("vyber"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][u("Red1")].toInt(), 6);
    // A selected object of another level is an ordinary case and must leave no line in the log,
    // unlike a section whose record is missing.
    EXPECT_TRUE(Lines->Lines.isEmpty()) << Lines->Lines.join(QLatin1Char('\n')).toStdString();
}

// A reader that fails: the selection is asked for but the layer has none.
struct TFailCase
{
    const char* Name;
    const char* File;
    QStringList Older; // files of an earlier export
};
void PrintTo(const TFailCase& c, std::ostream* os) { *os << c.Name; }

// New outputs of both kinds, and outputs of both kinds with older files.
const TFailCase OutputCases[] = {TFailCase{"DbfNew", "nova.dbf", {}}, TFailCase{"CsvNew", "nova.csv", {}},
                                 TFailCase{"DbfOlder", "stara.dbf", {u("stara.dbf"), u("stara.cpg")}},
                                 TFailCase{"CsvOlder", "stara.csv", {u("stara.csv")}}};

class SlopeFailedRead : public SlopeController, public testing::WithParamInterface<TFailCase>
{
};

TEST_P(SlopeFailedRead, LeavesNoOutputAndKeepsTheOlderFiles)
{
    TwoSections();
    for (const QString& f : GetParam().Older) {
        QFile file(OutFile(f));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The content includes the file's own name, so two older files exchanged with each other
        // would be noticed too.
        file.write("older " + f.toUtf8());
    }
    // The second argument asks for the selection while this test selects nothing, which is what
    // makes the reading fail.
    EXPECT_FALSE(Controller(u(GetParam().File), true)->PerformProcessing());
    EXPECT_EQ(Shown, QStringList{u("Chyba při čtení zdrojového souboru!")});
    QStringList expected = GetParam().Older;
    // The cases list the .dbf before the .cpg, while the folder's files are compared in order of
    // name.
    expected.sort();
    EXPECT_EQ(OutFiles(), expected);
    for (const QString& f : GetParam().Older)
        EXPECT_EQ(FileBytes(OutFile(f)), "older " + f.toUtf8());
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, SlopeFailedRead,
    testing::ValuesIn(OutputCases),
    [](const testing::TestParamInfo<TFailCase>& i) { return std::string(i.param.Name); });

// A disk without room for the last byte of the output (files may not grow
// past it): the run says which file failed and why, never that it was done,
// leaves no new file and the older ones as they were; with room again the
// output is whole.
class SlopeFullDisk : public SlopeController, public testing::WithParamInterface<TFailCase>
{
};

TEST_P(SlopeFullDisk, SaysSoLeavesNoOutputAndKeepsTheOlderFiles)
{
    TwoSections();
    const QString file = u(GetParam().File);
    // A first run with enough room measures the full size. Its files are then removed so that they
    // cannot pass for the output of the failed run.
    ASSERT_TRUE(Controller(file)->PerformProcessing());
    const qint64 whole = QFileInfo(OutFile(file)).size();
    for (const QString& f : OutFiles())
        ASSERT_TRUE(QFile::remove(OutFile(f)));
    for (const QString& f : GetParam().Older) {
        QFile older(OutFile(f));
        ASSERT_TRUE(older.open(QIODevice::WriteOnly));
        older.write("older " + f.toUtf8());
    }
    Shown.clear();
    // The source is open before the disk runs out: the store is larger.
    const auto c = Controller(file);
    bool done = true;
    {
        // One byte less than the whole file: everything but the very end can be written, so the
        // failure comes as late as possible, when most of the output already exists.
        karbo::test::TFileSizeLimit full{rlim_t(whole - 1)};
        ASSERT_TRUE(full.Set());
        done = c->PerformProcessing();
    }
    EXPECT_FALSE(done);
    // One message and no more, so the success text cannot have been shown beside the failure.
    ASSERT_EQ(Shown.size(), 1) << Shown.join(u(" | ")).toStdString();
    EXPECT_EQ(Shown[0], u("<B>Export se nezdařil, soubor se nepodařilo zapsat!</B><BR>Soubor: <I>") + OutFile(file) +
                            u("</I><BR>Popis chyby: <I>disk je plný</I><BR>Nic z exportu nezůstalo zapsáno."));
    QStringList expected = GetParam().Older;
    expected.sort();
    EXPECT_EQ(OutFiles(), expected);
    for (const QString& f : GetParam().Older)
        EXPECT_EQ(FileBytes(OutFile(f)), "older " + f.toUtf8());

    // The limit went with its block. The same export now succeeds over the older files and reaches
    // the size measured first.
    Shown.clear();
    EXPECT_TRUE(Controller(file)->PerformProcessing()) << Shown.join(u(" | ")).toStdString();
    EXPECT_EQ(QFileInfo(OutFile(file)).size(), whole);
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, SlopeFullDisk,
    testing::ValuesIn(OutputCases),
    [](const testing::TestParamInfo<TFailCase>& i) { return std::string(i.param.Name); });

// Interrupted by the user once the first section is written.
class TInterrupting : public TExportSlopeController
{
public:
    using TExportSlopeController::TExportSlopeController;

protected:
    void SaveObjectCallBack(const IGrfObjectPtr& GrfObj) override
    {
        // The section is saved before the interruption is raised; the other way round the test
        // could not count on the first row being written.
        TExportSlopeController::SaveObjectCallBack(GrfObj);
        ProgressInterrupt();
    }
};

TEST_F(SlopeController, AnInterruptedRunKeepsTheWholeRowsWrittenAndSaysSo)
{
    TwoSections();
    {
        QFile older(OutFile(u("ulice.dbf")));
        ASSERT_TRUE(older.open(QIODevice::WriteOnly));
        // These five bytes are no dBase table, so reading a row back below proves that the older
        // file was replaced.
        older.write("older");
    }
    auto c = std::make_shared<TInterrupting>(Db, Grf, QString());
    c->SetDestFileName(OutFile(u("ulice.dbf")));
    // An interrupted run returns false like a failed one, but its output stays: one whole row of
    // the two, with a .cpg beside it.
    EXPECT_FALSE(c->PerformProcessing());
    EXPECT_EQ(Shown, QStringList{u("Export přerušen uživatelem.")});
    EXPECT_EQ(OutFiles(), (QStringList{u("ulice.cpg"), u("ulice.dbf")}));
    const QList<QVariantMap> rows = DbfRows(u("ulice"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][u("Red1")].toInt(), 5);
    EXPECT_EQ(rows[0][u("MaxAltitud")].toInt(), 262);
}

TEST_F(SlopeController, WithoutTheSectionsDatabaseNothingIsWritten)
{
    // A slope without any section: the sections' table does not exist and the run stops before an
    // output is created.
    PutSlope(5, 6, 250, 262, 12.25f, 81.5);
    EXPECT_FALSE(Controller(u("a.csv"))->PerformProcessing());
    ASSERT_FALSE(Shown.isEmpty());
    // The last message is compared because other messages may come before it; the list is checked
    // for being empty first.
    EXPECT_EQ(Shown.last(), u("Chyba otevření aplikační databáze úseků !"));
    EXPECT_TRUE(OutFiles().isEmpty());
}

TEST_F(SlopeController, WithoutTheSlopeTableTheOpenErrorNamesTheSlopeData)
{
    // The opposite case, a section without a slope table. A missing table ends the run, whereas a
    // missing row in an existing table is merely logged and written as zeros.
    PutSection(1, 5, 6, 80);
    EXPECT_FALSE(Controller(u("a.csv"))->PerformProcessing());
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Shown[0].contains(u("data sklonu"))) << Shown[0].toStdString();
    EXPECT_TRUE(Shown[0].contains(u("StnContourLine"))) << Shown[0].toStdString();
    EXPECT_TRUE(OutFiles().isEmpty());
}

TEST(SlopeAverage, IsTheHeightDifferenceOverTheLength)
{
    tStnContourLineRec r;
    r.MinAltitude = 200;
    r.MaxAltitude = 203;
    // 100 × (203 − 200) / 150 = 2, a percentage of the length and not a plain ratio.
    EXPECT_DOUBLE_EQ(TExportSlopeController::AveSlope(r, 150), 2);
    // A zero length gives 0 instead of a division by zero.
    EXPECT_DOUBLE_EQ(TExportSlopeController::AveSlope(r, 0), 0);
    r.MaxAltitude = 200;
    EXPECT_DOUBLE_EQ(TExportSlopeController::AveSlope(r, 150), 0);
}

} // namespace

} // namespace exportslopecontrollertest
