/*
 * Runs the design-file export from a made source to the files on disk and reads the results back.
 * A test makes its source, lets a controller load the levels and, where the linkage matters, the
 * catalogue, and then starts the run; the choices made on the links go in between. Scripted
 * messages collect what the run says, so they are set up before the call they are to hear. The
 * suites for a full disk measure an export without a limit first, repeat it under a file size
 * limit and then once more with the limit gone. The last part reads the link tables record by
 * record.
 */
#include "DgnExportDoubles.h"
#include "DgnExportWorld.h"

#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/IdaRoutines.h"
#include "kernel/ida/dbf/IdaDbfDriver.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <algorithm>
#include <ostream>
#include <shapefil.h>

namespace dgnexportcontrollertest {

using namespace dgnexportworld;
using namespace dgnexportdoubles;

namespace {

// Deliberately out of order, so that a sorted result proves the sorting. The tests rely on the
// objects being dealt to these levels in turn: object 1 on level 3, object 2 on level 1, object 3
// on level 7, object 4 on level 3 again.
const QList<tGrfLevelRec> ThreeLevels{{3, QStringLiteral("Silnice")},
                                      {1, QStringLiteral("Body")},
                                      {7, QStringLiteral("Popisy")}};

// Gives the links new design-file levels by position, not by level number. Loaded links are
// sorted, so {11, 0, 33} sends level 1 to 11, level 3 to 0 and level 7 to 33. A shorter list
// leaves the remaining links as they were, and surplus numbers are ignored.
TLevelLinks Linked(const TLevelLinks& Links, const QList<uint16_t>& Dgn)
{
    TLevelLinks out = Links;
    for (int i = 0; i < out.size() && i < Dgn.size(); ++i)
        out[i].DGNLevelNumber = Dgn[i];
    return out;
}

class ExportDGNControllerTest : public DgnExportFixture
{
};

TEST_F(ExportDGNControllerTest, LevelsOfAllObjectsAreSortedWithTheirNamesAndCounts)
{
    MakeSource(ThreeLevels, 30);
    auto c = DgnController();
    ASSERT_TRUE(c->LoadGrfLevels());
    const TLevelLinks links = c->GetLevelLinks();
    ASSERT_EQ(links.size(), 3);
    EXPECT_EQ(links[0].GrfLevel.Number, 1);
    EXPECT_EQ(links[0].GrfLevel.Name, QStringLiteral("Body"));
    EXPECT_EQ(links[1].GrfLevel.Number, 3);
    EXPECT_EQ(links[2].GrfLevel.Number, 7);
    for (const TLevelLinkRec& l : links) {
        // Thirty objects over three levels make ten on each.
        EXPECT_EQ(l.Count, 10) << l.GrfLevel.Number;
        // Zero stands until a level is chosen.
        EXPECT_EQ(l.DGNLevelNumber, 0);
    }
}

TEST_F(ExportDGNControllerTest, SelectionOnTwoLevelsGivesThoseTwo)
{
    MakeSource(ThreeLevels, 30);
    // The selection belongs to the layer, so the source is listed, made the active file and the
    // layer activated before its selection is asked for.
    Files->List.append({true, Tbl, QString()});
    Files->Active = 0;
    Layer->Activate();
    const ISelectFilePtr selection = Layer->SelectFile();
    ASSERT_TRUE(selection);
    // Objects 1 and 4 lie on level 3 and object 3 on level 7; level 1 gets nothing selected and
    // must be missing from the links.
    selection->Insert(TGrfIdt::Make(2, 3, 0, 1), 1);
    selection->Insert(TGrfIdt::Make(2, 3, 0, 4), 1);
    selection->Insert(TGrfIdt::Make(2, 7, 0, 3), 1);
    auto c = DgnController();
    // Set before the load, since it decides which objects the levels are gathered from.
    c->SetSelectFileUse(true);
    ASSERT_TRUE(c->LoadGrfLevels());
    const TLevelLinks links = c->GetLevelLinks();
    ASSERT_EQ(links.size(), 2);
    EXPECT_EQ(links[0].GrfLevel.Number, 3);
    // Counts the selected objects, not the ten that the file holds on this level.
    EXPECT_EQ(links[0].Count, 2);
    EXPECT_EQ(links[1].GrfLevel.Number, 7);
    EXPECT_EQ(links[1].Count, 1);
}

TEST_F(ExportDGNControllerTest, SourceWithoutLevelsWarnsAndRefuses)
{
    MakeSource({}, 0);
    TScriptedMessages messages;
    auto c = DgnController();
    EXPECT_FALSE(c->LoadGrfLevels());
    EXPECT_TRUE(messages.Texts.contains(TExportDGNController::MsgNoObjects)) << messages.Texts.join('|').toStdString();
}

TEST_F(ExportDGNControllerTest, CatalogueRowsTakeThePrimaryDatabasesSuffixOrTheLevelNumber)
{
    MakeSource(ThreeLevels, 3);
    // Level 3 has a database of its own and takes its suffix. Level 1 has none and falls back to
    // its number, giving _Lv1. Level 7 is refused by the application and gets no row.
    TGrfAppDatabaseRec rec;
    rec.LevelNumber = 3;
    rec.SuffixName = QStringLiteral("_SIL");
    DgnApp->Databases = {rec};
    DgnApp->RefusedLevels = {7};
    auto c = DgnController();
    ASSERT_TRUE(c->LoadGrfLevels());
    ASSERT_TRUE(c->LoadMsCatlog());
    const TMSCatlog rows = c->GetMSCatlog();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].LevelNumber, 1);
    EXPECT_EQ(rows[0].DbFileName, Tbl + QStringLiteral("_Lv1"));
    // The entity numbers run from 1 in the order of the sorted levels.
    EXPECT_EQ(rows[0].DbLink, 1);
    EXPECT_EQ(rows[1].LevelNumber, 3);
    EXPECT_EQ(rows[1].DbFileName, Tbl + QStringLiteral("_SIL"));
    EXPECT_EQ(rows[1].DbLink, 2);
    // The refused level was put to the application under its fallback suffix, so its row is
    // missing because of the answer and not because the level was passed over.
    EXPECT_TRUE(DgnApp->Valid.contains(QStringLiteral("7_Lv7")));
}

TEST_F(ExportDGNControllerTest, RunWritesEveryObjectOnItsChosenLevelAndGdalReadsTheFile)
{
    MakeSource(ThreeLevels, 500);
    auto c = DgnController();
    ASSERT_TRUE(c->LoadGrfLevels());
    // Follows the sorted order 1, 3, 7, and must come after the load that makes the links.
    c->SetLevelLinks(Linked(c->GetLevelLinks(), {11, 0, 33}));
    TScriptedMessages messages;
    EXPECT_TRUE(c->PerformProcessing());
    EXPECT_TRUE(messages.Texts.contains(TExportController::MsgDone));
    const auto elms = Written();
    const QList<int> levels = Levels(elms);
    ASSERT_EQ(levels.size(), 500);
    // Level 3 linked to 0 lands on 1.
    EXPECT_EQ(levels.count(11), 167);
    // 500 objects dealt in turn give 167, 167 and 166; the last level in the dealing order, 7, is
    // the one that gets one fewer.
    EXPECT_EQ(levels.count(1), 167);
    EXPECT_EQ(levels.count(33), 166);
    EXPECT_TRUE(EndsWithEndOfDesign(OutFile(QStringLiteral("out.dgn"))));
    // The skip stands after the checks on the decoded file, so those run on a machine without
    // ogrinfo too.
    if (!dgntestfiles::HaveOgrInfo())
        GTEST_SKIP() << "ogrinfo is not installed";
    const QString info = dgntestfiles::OgrInfo(OutFile(QStringLiteral("out.dgn")));
    EXPECT_TRUE(info.contains(QStringLiteral("Level (Integer) = 33"))) << info.left(2000).toStdString();
}

TEST_F(ExportDGNControllerTest, InterruptAfterTwoHundredKeepsExactlyThoseAndSaysSo)
{
    MakeSource(ThreeLevels, 500);
    // Built by hand because the stopping controller is another class than the one DgnController()
    // gives; the target file and the linkage are therefore set here.
    auto c = std::make_shared<TStoppedController>(Db, Tbl, QString());
    c->SetDestFileName(OutFile(QStringLiteral("out.dgn")));
    c->SetMakeDbLink(false);
    c->Limit = 200;
    ASSERT_TRUE(c->LoadGrfLevels());
    TScriptedMessages messages;
    EXPECT_FALSE(c->PerformProcessing());
    EXPECT_TRUE(messages.Texts.contains(TExportController::MsgInterrupted)) << messages.Texts.join('|').toStdString();
    EXPECT_FALSE(messages.Texts.contains(TExportController::MsgDone));
    // The objects written before the stop stay in the output: an interrupted run still closes its
    // file and puts it in place, unlike a run that fails on a full disk.
    EXPECT_EQ(Levels(Written()).size(), 200);
    EXPECT_TRUE(EndsWithEndOfDesign(OutFile(QStringLiteral("out.dgn"))));
    if (dgntestfiles::HaveOgrInfo())
        dgntestfiles::OgrInfo(OutFile(QStringLiteral("out.dgn")));
}

TEST_F(ExportDGNControllerTest, ObjectThatCannotBeWrittenEndsTheRunWithItsErrorLine)
{
    MakeSource(ThreeLevels, 5);
    {
        IGrfFilePtr file = OpenFile(Tbl);
        // More vertices than one complex chain's word count can describe.
        TDynCoordFArray many;
        // The second coordinate jumps between 0 and 0.5, so no vertex lies on the line between its
        // neighbours and none could be dropped as needless.
        for (int i = 0; i < 20000; ++i)
            many.append(exportshptest::M(i * 0.01, (i % 2) * 0.5));
        ASSERT_TRUE(file->ObjectInsert(exportshptest::LineObj(7, 900, {many}), false));
        // Closed before the controller opens the same file for its run.
        file->Close();
    }
    auto c = DgnController();
    ASSERT_TRUE(c->LoadGrfLevels());
    TScriptedMessages messages;
    EXPECT_FALSE(c->PerformProcessing());
    EXPECT_TRUE(messages.Texts.contains(TExportController::MsgInterrupted)) << messages.Texts.join('|').toStdString();
    bool line = false;
    // The progress lines, not the messages, name the object: its identity is followed by a dash
    // and the reason. Object 900 was inserted on level 7 under kind 2, which gives the identity
    // looked for here.
    for (const QString& l : Lines->Lines)
        line = line || l.contains(GrfIdtToStr(TGrfIdt::Make(2, 7, 0, 900)) + QStringLiteral(" - "));
    EXPECT_TRUE(line) << Lines->Lines.join('|').toStdString();
    // Even a run ended by an object leaves a file that is properly closed.
    EXPECT_TRUE(EndsWithEndOfDesign(OutFile(QStringLiteral("out.dgn"))));
}

TEST_F(ExportDGNControllerTest, HeaderFailureSaysSoAndLeavesTheEarlierFile)
{
    MakeSource(ThreeLevels, 5);
    const QString path = OutFile(QStringLiteral("out.dgn"));
    WriteEarlier(path);
    auto c = DgnController();
    ASSERT_TRUE(c->LoadGrfLevels());
    // Puts in a writer that fails at the header. The factory is called during the run, so it can
    // be replaced after the levels are loaded.
    c->MakeWriter = [](const QString& Name) { return std::make_unique<TBudgetWriter>(Name); };
    TScriptedMessages messages;
    EXPECT_FALSE(c->PerformProcessing());
    ASSERT_FALSE(messages.Texts.isEmpty());
    // Just the beginning is compared, as the cause follows the fixed text.
    EXPECT_TRUE(messages.Texts.first().startsWith(TExportDGNController::MsgHeader)) << messages.Texts.first().toStdString();
    // The target is compared by its bytes, so a run that emptied or rewrote it before the header
    // failed would be caught.
    EXPECT_EQ(dgntestfiles::ReadAll(path), QByteArray("earlier"));
}

// A disk without room, struck in the middle of the body (files may not grow
// past half the export) and at its last byte (the close): the run says
// which file failed and why, never that it was done, and the earlier file
// stays as it was with nothing beside it; with room again the run replaces
// it whole.
struct TDgnFullCase
{
    // Doubles as the last part of the test's name, so it may hold letters and digits but no
    // spaces.
    const char* Name;
    int Half; // the limit: half the export, or all but its last byte
};
// Found by GoogleTest through the namespace of the type; without it a failing case would be shown
// as raw bytes.
void PrintTo(const TDgnFullCase& c, std::ostream* os) { *os << c.Name; }

class DgnFullDisk : public DgnExportFixture, public testing::WithParamInterface<TDgnFullCase>
{
};

// The first export measures the size, the second meets the limit, the third runs without it. The
// limit is worked out from the measured size, which holds because the same source and settings are
// used each time.
TEST_P(DgnFullDisk, SaysSoAndLeavesTheEarlierFile)
{
    MakeSource(ThreeLevels, 500);
    auto probe = DgnController(QStringLiteral("probe.dgn"));
    ASSERT_TRUE(probe->LoadGrfLevels());
    {
        TScriptedMessages quiet;
        ASSERT_TRUE(probe->PerformProcessing());
    }
    const qint64 whole = QFileInfo(OutFile(QStringLiteral("probe.dgn"))).size();
    // Removed so that the folder listing further down can demand out.dgn as its single entry.
    ASSERT_TRUE(QFile::remove(OutFile(QStringLiteral("probe.dgn"))));
    const QString path = OutFile(QStringLiteral("out.dgn"));
    WriteEarlier(path);
    auto c = DgnController();
    // Loaded before the limit is set, so that the failure can come from the run alone.
    ASSERT_TRUE(c->LoadGrfLevels());
    TScriptedMessages messages;
    {
        // For an export of 1000 bytes the limit is 500 in the one case and 999 in the other. It is
        // confined to this block because the last run needs the room back.
        karbo::test::TFileSizeLimit full{rlim_t(GetParam().Half ? whole / 2 : whole - 1)};
        ASSERT_TRUE(full.Set());
        EXPECT_FALSE(c->PerformProcessing());
    }
    EXPECT_FALSE(messages.Texts.contains(TExportController::MsgDone)) << messages.Texts.join('|').toStdString();
    // The name is that of the file the user asked for, even where the bytes went to another file
    // first.
    EXPECT_TRUE(messages.Texts.contains(DgnErrWrite + QStringLiteral(": ") + path + QStringLiteral(" (disk je plný)")))
        << messages.Texts.join('|').toStdString();
    EXPECT_EQ(dgntestfiles::ReadAll(path), QByteArray("earlier"));
    // Hidden entries are listed too, so a leftover working file with a leading dot would also be
    // found.
    EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("out.dgn")});
    messages.Texts.clear();
    // The same controller runs again, which shows that a failed run leaves it fit for another one
    // without loading the levels anew.
    EXPECT_TRUE(c->PerformProcessing()) << messages.Texts.join('|').toStdString();
    EXPECT_EQ(Levels(Written()).size(), 500);
}

// The case names replace the default numbers, so a failure tells which limit was struck.
INSTANTIATE_TEST_SUITE_P(Cases, DgnFullDisk,
                         testing::Values(TDgnFullCase{"InTheMiddle", 1}, TDgnFullCase{"AtTheLastByte", 0}),
                         [](const testing::TestParamInfo<TDgnFullCase>& I) { return std::string(I.param.Name); });

// With the linkage on, the tables beside the file are of the same output: a
// disk without room, struck in a link table (files may not grow past half
// the largest table) or in the design file at its close (past all but its
// last byte), fails the run naming the file and the cause, and the earlier
// file stays with the earlier table of a name the run made, nothing new
// beside them; with room again the run writes them all.
struct TDgnLinkedFullCase
{
    const char* Name;
    // True sets the limit to half the largest table, false to one byte less than the design file.
    bool InATable;
};
// Gives failure output the case name instead of the bytes of the struct.
void PrintTo(const TDgnLinkedFullCase& c, std::ostream* os) { *os << c.Name; }

// Adds the linkage to the full-disk check: several files now have to be kept or taken back
// together.
class DgnLinkedFullDisk : public DgnExportFixture, public testing::WithParamInterface<TDgnLinkedFullCase>
{
protected:
    // A controller ready to run with the linkage on. The catalogue is built from the loaded
    // levels, so the levels come first. EXPECT is used because ASSERT returns without a value and
    // does not compile in a function that gives one back.
    std::shared_ptr<TExportDGNController> Linked()
    {
        auto c = DgnController();
        c->SetMakeDbLink(true);
        EXPECT_TRUE(c->LoadGrfLevels());
        EXPECT_TRUE(c->LoadMsCatlog());
        return c;
    }
    QStringList Entries() const
    {
        // Sorted by name, so that listings taken before and after a run can be compared as they
        // are; hidden files count as well.
        return QDir(QFileInfo(OutFile(QStringLiteral("out.dgn"))).path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
};

TEST_P(DgnLinkedFullDisk, TakesBackTheTablesWithTheFile)
{
    MakeSource(ThreeLevels, 500);
    // The application has a switch of its own beside the controller's option, and both must be on
    // for the objects to get their links.
    DgnApp->MakeDbLink = true;
    qint64 table = 0;
    qint64 design = 0;
    {
        TScriptedMessages quiet;
        ASSERT_TRUE(Linked()->PerformProcessing());
        // Takes the sizes of a complete export and empties the folder again. Only the largest
        // table is kept, since a limit of half its size is sure to strike at least that one.
        for (const QString& f : Entries()) {
            const qint64 size = QFileInfo(OutFile(f)).size();
            if (f.endsWith(QStringLiteral(".dbf")))
                table = std::max(table, size);
            else if (f == QStringLiteral("out.dgn"))
                design = size;
            ASSERT_TRUE(QFile::remove(OutFile(f)));
        }
    }
    // The limit holds for every file of the run. With a design file of 1000 bytes it is 999, and a
    // table of at most 999 still fits, so the design file is the one to fail. Were a table as
    // large or larger, that table would fail instead.
    ASSERT_GT(design, table) << "the design file is struck at its close only where it is the largest";
    const QString path = OutFile(QStringLiteral("out.dgn"));
    WriteEarlier(path);
    // One table has an earlier version and the others have none, so the run has to do both: bring
    // the old LV3.dbf back and remove the tables that are new.
    WriteEarlier(OutFile(QStringLiteral("LV3.dbf")));
    const QStringList before = Entries();
    // The levels and the catalogue are loaded while there is still room, leaving the run itself as
    // the place of the failure.
    auto c = Linked();
    TScriptedMessages messages;
    {
        karbo::test::TFileSizeLimit full{rlim_t(GetParam().InATable ? table / 2 : design - 1)};
        ASSERT_TRUE(full.Set());
        EXPECT_FALSE(c->PerformProcessing());
    }
    const QString all = messages.Texts.join('|');
    EXPECT_FALSE(messages.Texts.contains(TExportController::MsgDone)) << all.toStdString();
    const QString failed = DgnErrWrite + QStringLiteral(": ");
    const QString cause = QStringLiteral(" (disk je plný)");
    if (GetParam().InATable) {
        // Which table fails first is left open, so the line is checked by its folder, its ending
        // and its cause. The design file is larger than this limit too, yet a single failure line
        // is accepted and it must name a table.
        const QStringList lines = messages.Texts.filter(failed);
        ASSERT_EQ(lines.size(), 1) << all.toStdString();
        EXPECT_TRUE(lines[0].startsWith(failed + QFileInfo(path).path() + QStringLiteral("/")) &&
                    lines[0].endsWith(QStringLiteral(".dbf") + cause))
            << all.toStdString();
    } else {
        EXPECT_TRUE(messages.Texts.contains(failed + path + cause)) << all.toStdString();
    }
    EXPECT_EQ(dgntestfiles::ReadAll(path), QByteArray("earlier"));
    EXPECT_EQ(dgntestfiles::ReadAll(OutFile(QStringLiteral("LV3.dbf"))), QByteArray("earlier"));
    // Equal lists mean that no new table stayed behind and that neither earlier file went missing.
    EXPECT_EQ(Entries(), before);
    messages.Texts.clear();
    EXPECT_TRUE(c->PerformProcessing()) << messages.Texts.join('|').toStdString();
    EXPECT_EQ(Levels(Written()).size(), 500);
    for (const char* t : {"LV1.dbf", "LV3.dbf", "LV7.dbf", "MSCATLOG.dbf"})
        EXPECT_TRUE(Entries().contains(QString::fromLatin1(t))) << t << Entries().join('|').toStdString();
    // A successful run must also clear away what it set aside under such names to be able to go
    // back.
    EXPECT_TRUE(Entries().filter(QStringLiteral(".earlier")).isEmpty()) << Entries().join('|').toStdString();
}

// The case names become part of the test names, as in the suite above.
INSTANTIATE_TEST_SUITE_P(Cases, DgnLinkedFullDisk,
                         testing::Values(TDgnLinkedFullCase{"InALinkTable", true},
                                         TDgnLinkedFullCase{"InTheDesignFileAtItsClose", false}),
                         [](const testing::TestParamInfo<TDgnLinkedFullCase>& I) { return std::string(I.param.Name); });

TEST_F(ExportDGNControllerTest, FinishedRunReplacesAnEarlierFile)
{
    MakeSource(ThreeLevels, 5);
    const QString path = OutFile(QStringLiteral("out.dgn"));
    WriteEarlier(path);
    auto c = DgnController();
    ASSERT_TRUE(c->LoadGrfLevels());
    TScriptedMessages messages;
    EXPECT_TRUE(c->PerformProcessing());
    // Counting the decoded elements proves the replacement, since the earlier text holds none.
    EXPECT_EQ(Levels(Written()).size(), 5);
}

TEST_F(ExportDGNControllerTest, NoToTheLinkageQuestionWritesNoFile)
{
    MakeSource(ThreeLevels, 5);
    const QString path = OutFile(QStringLiteral("out.dgn"));
    WriteEarlier(path);
    // Without the dBase driver the linkage cannot be prepared.
    TidaSession::Register(stBDE, nullptr);
    auto c = DgnController();
    c->SetMakeDbLink(true);
    ASSERT_TRUE(c->LoadGrfLevels());
    TScriptedMessages messages;
    // Answers the question about going on without the linkage with no.
    messages.Script = {'N'};
    EXPECT_FALSE(c->PerformProcessing());
    ASSERT_FALSE(messages.Texts.isEmpty());
    // The question comes on a new line after the reason, and the reason is left open here.
    EXPECT_TRUE(messages.Texts.first().endsWith(QStringLiteral("<br>") + TExportDGNController::MsgContinue))
        << messages.Texts.first().toStdString();
    EXPECT_EQ(dgntestfiles::ReadAll(path), QByteArray("earlier"));
}

TEST_F(ExportDGNControllerTest, LinkageOffInTheApplicationWritesNoLinkageThoughTheCatalogueWasMade)
{
    MakeSource(ThreeLevels, 6);
    // The two switches differ on purpose: the controller asks for the linkage and the application
    // declines it.
    DgnApp->MakeDbLink = false;
    auto c = DgnController();
    c->SetMakeDbLink(true);
    ASSERT_TRUE(c->LoadGrfLevels());
    ASSERT_TRUE(c->LoadMsCatlog());
    TScriptedMessages messages;
    EXPECT_TRUE(c->PerformProcessing()) << messages.Texts.join('|').toStdString();
    // The catalogue table is still written, so its presence is no sign that the objects carry
    // links.
    EXPECT_TRUE(QFileInfo::exists(OutFile(QStringLiteral("MSCATLOG.dbf")))) << OutFiles().join('|').toStdString();
    for (const auto& e : Written()) {
        // Elements that are not display elements give null here and are passed over.
        if (const auto* d = dgnwriterworld::Disp(e)) {
            EXPECT_EQ(d->LinkDataBase(), nullptr);
        }
    }
}

TEST_F(ExportDGNControllerTest, LinkageOnGivesMslinksAndOneLinkRecordPerObject)
{
    MakeSource(ThreeLevels, 6);
    DgnApp->MakeDbLink = true;
    auto c = DgnController();
    c->SetMakeDbLink(true);
    ASSERT_TRUE(c->LoadGrfLevels());
    ASSERT_TRUE(c->LoadMsCatlog());
    TScriptedMessages messages;
    EXPECT_TRUE(c->PerformProcessing()) << messages.Texts.join('|').toStdString();
    QList<int32_t> links;
    for (const auto& e : Written())
        if (const auto* d = dgnwriterworld::Disp(e))
            if (const TDataBase* db = d->LinkDataBase())
                links << db->IDDataBase[0].Link;
    EXPECT_EQ(links.size(), 6);
    // The record count of each link table, as its dBase header holds it.
    for (const char* t : {"LV1.dbf", "LV3.dbf", "LV7.dbf"}) {
        const QByteArray dbf = dgntestfiles::ReadAll(OutFile(QString::fromLatin1(t)));
        // The header bytes 4 to 7 are read next, so a missing or cut file has to stop the test
        // here.
        ASSERT_GE(dbf.size(), 8) << t << OutFiles().join('|').toStdString();
        // The count is stored with its lowest byte first: 02 00 00 00 gives 2. The top byte is
        // widened to an unsigned type before the shift, as moving it by 24 bits in a signed int
        // could run into the sign bit.
        const uint32_t records = uint8_t(dbf[4]) | (uint8_t(dbf[5]) << 8) | (uint8_t(dbf[6]) << 16) |
                                 (uint32_t(uint8_t(dbf[7])) << 24);
        // Six objects in turn on three levels leave two for each table.
        EXPECT_EQ(records, 2u) << t;
    }
}

TEST_F(ExportDGNControllerTest, OptionsRoundTripThroughTheConfigurationEntity300Included)
{
    MakeSource(ThreeLevels, 3);
    auto c = DgnController();
    ASSERT_TRUE(c->LoadGrfLevels());
    ASSERT_TRUE(c->LoadMsCatlog());
    TMSCatlog rows = c->GetMSCatlog();
    // Larger than a byte can hold: cut to eight bits, 300 would come back as 44.
    rows[0].DbLink = 300;
    rows[1].DbFileName = QStringLiteral("JINA");
    c->SetMSCatlog(rows);
    c->SetLevelLinks(Linked(c->GetLevelLinks(), {5, 6, 7}));
    // This and the following values differ from the defaults of a fresh controller where the
    // defaults test names them, so a setting that was not stored shows up as its default.
    c->SetCoordKind(ckNegative);
    c->SetBackgroundColor(0xFF102030);
    c->SetObjToCell(true);
    c->SetWireframe(true);
    c->SetScale(5000);
    c->SetHeightKoeftxt(0.8);
    c->SetMoveXKoeftxt(-0.2);
    c->SetFontTxt(dfFANCY);
    c->SetSubDirDb(QStringLiteral("Data"));
    c->SetMakeDbLink(false);
    auto store = TMapCfgStorage::Create();
    c->SaveConfiguration(store, QStringLiteral("Dlg"));

    // A second controller takes the stored values, so nothing can be left over from the first. It
    // loads its own levels and catalogue beforehand, giving the stored level numbers and table
    // names rows to go to.
    auto d = DgnController();
    ASSERT_TRUE(d->LoadGrfLevels());
    ASSERT_TRUE(d->LoadMsCatlog());
    d->LoadConfiguration(store, QStringLiteral("Dlg"));
    EXPECT_EQ(d->GetMSCatlog()[0].DbLink, 300);
    EXPECT_EQ(d->GetMSCatlog()[1].DbFileName, QStringLiteral("JINA"));
    QList<int> numbers;
    for (const TLevelLinkRec& l : d->GetLevelLinks())
        numbers << l.DGNLevelNumber;
    EXPECT_EQ(numbers, QList<int>({5, 6, 7}));
    EXPECT_EQ(d->GetCoordKind(), ckNegative);
    EXPECT_EQ(d->GetBackgroundColor(), 0xFF102030u);
    EXPECT_TRUE(d->GetObjToCell());
    EXPECT_TRUE(d->GetWireframe());
    EXPECT_DOUBLE_EQ(d->GetScale(), 5000);
    EXPECT_DOUBLE_EQ(d->GetHeightKoefTxt(), 0.8);
    EXPECT_DOUBLE_EQ(d->GetMoveXKoefTxt(), -0.2);
    EXPECT_EQ(d->GetFontTxt(), dfFANCY);
    EXPECT_EQ(d->GetSubDirDb(), QStringLiteral("Data"));
    EXPECT_FALSE(d->GetMakeDbLink());
}

TEST_F(ExportDGNControllerTest, DefaultsAreThoseOfAFreshExport)
{
    MakeSource(ThreeLevels, 1);
    // Made directly and not through DgnController(), whose settings would hide the defaults.
    auto c = std::make_shared<TExportDGNController>(Db, Tbl, QString());
    EXPECT_EQ(c->Action(), dbaDgnExport);
    EXPECT_DOUBLE_EQ(c->GetScale(), 200);
    EXPECT_DOUBLE_EQ(c->GetHeightKoefTxt(), 0.75);
    EXPECT_DOUBLE_EQ(c->GetWidthKoefTxt(), 0.5);
    EXPECT_DOUBLE_EQ(c->GetMoveYKoefTxt(), 0.1);
    EXPECT_EQ(c->GetSubDirDb(), QStringLiteral("Database"));
    EXPECT_TRUE(c->GetMakeDbLink());
    EXPECT_TRUE(c->GetMakeIdxFile());
    EXPECT_FALSE(c->GetDrawByWindow());
}

} // namespace

} // namespace dgnexportcontrollertest

namespace dgnexportfilltest {

using namespace dgnexportworld;

namespace {

// The character fields of every record of a dBase file, by field name.
QList<QMap<QString, QString>> DbfRows(const QString& Path)
{
    // An unreadable file gives an empty list, which the caller notices by its row count. Each
    // field is read as text whatever its type, and the padding is trimmed off.
    QList<QMap<QString, QString>> out;
    DBFHandle h = DBFOpen(Path.toLocal8Bit().constData(), "rb");
    if (!h)
        return out;
    for (int r = 0; r < DBFGetRecordCount(h); ++r) {
        QMap<QString, QString> row;
        for (int f = 0; f < DBFGetFieldCount(h); ++f) {
            // Room for a name of eleven characters and its closing zero, the most that
            // DBFGetFieldInfo writes.
            char name[12] = {};
            DBFGetFieldInfo(h, f, name, nullptr, nullptr);
            // The returned text lies in a buffer of the library that the next read may overwrite,
            // so it is copied at once.
            row[QString::fromLatin1(name)] = QString::fromLatin1(DBFReadStringAttribute(h, r, f)).trimmed();
        }
        out << row;
    }
    DBFClose(h);
    return out;
}

class FillLinkRecordTest : public DgnExportFixture
{
};

// One level table with a single record feeds the link table of level 3, together with values from
// the application. The result shows which source wins for which field and what is left blank.
TEST_F(FillLinkRecordTest, LinkRecordsTakeTheLevelDatabasesValuesSkippingEmptyOnesAndTextForNumbers)
{
    const TidaFields fields = MakeIdaFields({
        TidaField::Make("Kind", "", idaByte, 0, fmData, "Druh"),
        TidaField::Make("Level", "", idaWord16, 0, fmData, "Vrstva"),
        TidaField::Make("Specif", "", idaInt32, 0, fmData, "Specifikace"),
        TidaField::Make("Number", "", idaInt32, 0, fmData, "Číslo"),
        TidaField::Make("Note", "", idaAnsiString, 40, fmData, "Poznámka"),
    });
    const TidaIndices indices =
        MakeIdaIndices({TidaIndex::Make("Idt", "Kind;Level;Specif;Number", "Číslo", true, true, false, false)});
    TGrfAppDatabaseRec rec;
    rec.LevelNumber = 3;
    // Has to match the name the table is opened under further down, as the export finds the
    // level's table by this suffix.
    rec.SuffixName = QStringLiteral("_UL");
    rec.Version = TVersion::Make(1, 0);
    // Worked out from the field list, so it stays right when a field is added.
    rec.RecordSize = IdaRecordSize(fields);
    rec.FieldDef = fields;
    rec.IndexDef = indices;
    DgnApp->Databases = {rec};
    DgnApp->MakeDbLink = true;
    MakeSource({{3, QStringLiteral("Ulice")}, {1, QStringLiteral("Body")}}, 4);
    {
        TIdaError error;
        const IDbFilePtr table = TDbFile::Open(Db, Tbl, Tbl + QStringLiteral("_UL"), QString(), fields, indices, {},
                                               rec.Version, rec.RecordSize, true, error);
        ASSERT_TRUE(table) << IdaErrorToStr(error).toStdString();
        TidaRecordBuffer row(table->GetDataSource());
        // These four values are the key of object 1: kind 2, level 3, specification 0, number 1.
        // The export finds the record by them, so they must equal the object's identity.
        row.Set(QStringLiteral("Kind"), 2);
        row.Set(QStringLiteral("Level"), 3);
        row.Set(QStringLiteral("Specif"), 0);
        row.Set(QStringLiteral("Number"), 1);
        row.Set(QStringLiteral("Note"), QStringLiteral("Vinohradska"));
        ASSERT_TRUE(table->Write(row.Data()));
        // Closed so that the record is in place before the export opens the table.
        table->Close();
    }
    // The link tables get the level table's note and two fields of the
    // application's own; the application answers a text for the number.
    DgnApp->AddedFields = {TidaField::Make(QStringLiteral("NOTE"), QString(), idaAnsiString, 40, fmData, QString()),
                           TidaField::Make(QStringLiteral("EXTRA"), QString(), idaAnsiString, 20, fmData, QString()),
                           TidaField::Make(QStringLiteral("WIDTH"), QString(), idaInt32, 0, fmData, QString())};
    // Value is left untouched for other names, so NOTE keeps what the level table gives. EXTRA
    // becomes x1 for object 1, while WIDTH gets a word that a whole-number field cannot take.
    DgnApp->FieldValue = [](const IGrfObjectPtr& O, QVariant& Value, const QString& Name) {
        if (Name == QStringLiteral("EXTRA"))
            Value = QStringLiteral("x%1").arg(O->GetNumber());
        if (Name == QStringLiteral("WIDTH"))
            Value = QStringLiteral("široká");
    };
    auto c = DgnController();
    c->SetMakeDbLink(true);
    ASSERT_TRUE(c->LoadGrfLevels());
    ASSERT_TRUE(c->LoadMsCatlog());
    TScriptedMessages messages;
    ASSERT_TRUE(c->PerformProcessing()) << messages.Texts.join('|').toStdString();
    // Objects 1 and 3 lie on level 3; only 1 has a record in the level table.
    const auto rows = DbfRows(OutFile(QStringLiteral("LV3.dbf")));
    ASSERT_EQ(rows.size(), 2);
    // The field is called Note in the level table and NOTE in the link table, so the match does
    // not depend on case.
    EXPECT_EQ(rows[0].value(QStringLiteral("NOTE")), QStringLiteral("Vinohradska"));
    // Comes from the application alone, since the level table has no such field.
    EXPECT_EQ(rows[0].value(QStringLiteral("EXTRA")), QStringLiteral("x1"));
    // A blank and a zero both count as not filled; what matters is that the word did not end the
    // run or land in the field.
    EXPECT_TRUE(rows[0].value(QStringLiteral("WIDTH")).isEmpty() || rows[0].value(QStringLiteral("WIDTH")) == u"0")
        << rows[0].value(QStringLiteral("WIDTH")).toStdString();
    EXPECT_TRUE(rows[1].value(QStringLiteral("NOTE")).isEmpty());
    // The application would answer x3 for object 3, but without a record in the level table its
    // value is not taken either.
    EXPECT_TRUE(rows[1].value(QStringLiteral("EXTRA")).isEmpty());
    EXPECT_EQ(rows[0].value(QStringLiteral("CISID")), QStringLiteral("1"));
}

} // namespace

} // namespace dgnexportfilltest
