// The batch import of video files into a manager, on real store files.
#include "ImportVidFixture.h"

#include "kernel/forms/cfg/CfgStorage.h"
#include "kernel/layers/video/VidCalibration.h"
#include "kernel/objects/ObjectFactory.h"

#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <gtest/gtest.h>

namespace {

// ---------------------------------------------------------------- extension lists

struct TExtCase
{
    // Also becomes the end of the test's name, so it must be unique in the list and made of
    // letters, digits and underscores.
    const char* Name;
    const char* Text;
    bool Ok;
    QStringList Exts;
};
// gtest finds this by argument type and prints the case's name instead of its raw bytes.
void PrintTo(const TExtCase& C, std::ostream* os) { *os << C.Name; }

class VideoExtensions : public testing::TestWithParam<TExtCase>
{
};

TEST_P(VideoExtensions, AreCutAtSemicolons)
{
    const TExtCase& c = GetParam();
    QStringList exts;
    EXPECT_EQ(ParseVideoExtensions(QString::fromUtf8(c.Text), exts), c.Ok);
    // For a refused text nothing is said about the list, so it is compared only when the text is
    // accepted.
    if (c.Ok) {
        EXPECT_EQ(exts, c.Exts);
    }
}

// Together the cases give the rule: blanks around an item are cut, letters are raised to capitals
// and one final semicolon is allowed, while an empty item at the start or in the middle refuses
// the whole text.
INSTANTIATE_TEST_SUITE_P(
    Lists, VideoExtensions,
    testing::Values(TExtCase{"two_with_blank", "mpg; avi", true, {QStringLiteral("MPG"), QStringLiteral("AVI")}},
                    TExtCase{"final_semicolon", "mpg;", true, {QStringLiteral("MPG")}},
                    TExtCase{"one", "Mpg", true, {QStringLiteral("MPG")}},
                    TExtCase{"leading_semicolon", ";mpg", false, {}},
                    TExtCase{"double_semicolon", "mpg;;avi", false, {}},
                    TExtCase{"empty", "", false, {}},
                    TExtCase{"blanks_only", "  ", false, {}},
                    TExtCase{"semicolon_only", ";", false, {}}),
    [](const testing::TestParamInfo<TExtCase>& I) { return std::string(I.param.Name); });

TEST(VideoImportInput, FolderThenExtensionsAreChecked)
{
    karbo::test::TempDir dir;
    TImportVidSettings s;
    QStringList exts;
    s.Path = dir.file(QStringLiteral("missing"));
    EXPECT_EQ(CheckImportVidInput(s, exts), QStringLiteral("Neplatná cesta k video souborům."));
    // An empty path has to be refused too, although QDir would take it for the current directory.
    s.Path.clear();
    EXPECT_EQ(CheckImportVidInput(s, exts), QStringLiteral("Neplatná cesta k video souborům."));
    s.Path = dir.path();
    s.Ext = QStringLiteral(";;");
    EXPECT_EQ(CheckImportVidInput(s, exts), QStringLiteral("Neplatná přípona video souborů."));
    s.Ext = QStringLiteral("mpg;");
    // An empty message means that the input is accepted, and only then is the parsed list
    // compared.
    EXPECT_EQ(CheckImportVidInput(s, exts), QString());
    EXPECT_EQ(exts, QStringList{QStringLiteral("MPG")});
}

// ---------------------------------------------------------------- the import

using VideoImport = ImportVidWorld;

TEST_F(VideoImport, PlacesFilesAndCollectsTheOthersWithTheirCodes)
{
    const QString good = Touch(VideoName(QStringLiteral("ab"), 100, 200));
    Touch(VideoName(QStringLiteral("ab"), 100, 200, QStringLiteral("1"), QStringLiteral(".txt"))); // not a video
    // This base name has 2 + 8 + 8 + 4 = 22 characters: it breaks off after the year.
    const QString short23 = Touch(QStringLiteral("ab00000100000002002019.mpg"));
    // One character too many: the x makes 28 out of 27. The extension avi is also in the list, so
    // the file is taken up and fails by its length alone.
    const QString long28 = Touch(QStringLiteral("ab0000010000000200201905171x.avi"));
    const QString missing = Touch(VideoName(QStringLiteral("ab"), 111, 222));
    Touch(QStringLiteral("noextension"));

    TScriptedMessages messages;
    const auto run = Run(Settings());
    // Six files were written, but the .txt file and the one without an extension are passed over
    // and not counted as errors either. Of the four left, three are unplaced and one gets a
    // record.
    EXPECT_EQ(run->Processed(), 4);
    ASSERT_EQ(run->Unplaced(), 3);
    // Errors and ErrorCodes run in parallel, one index for both. The codes are keyed by file name
    // because the order in which the folder is walked is not assumed.
    QHash<QString, int> codes;
    for (int i = 0; i < run->Unplaced(); ++i)
        codes.insert(QFileInfo(run->Errors()[i].ReferVideo).fileName(), run->ErrorCodes()[i]);
    EXPECT_EQ(codes.value(QFileInfo(short23).fileName()), ieWrongLength);
    EXPECT_EQ(codes.value(QFileInfo(long28).fileName()), ieWrongLength);
    EXPECT_EQ(codes.value(QFileInfo(missing).fileName()), ieNoSection);
    EXPECT_EQ(run->RecordCount(), 1);

    const tVidFileRecs recs = Records();
    ASSERT_EQ(recs.size(), 1);
    const tVidFileRec& r = recs[0];
    EXPECT_EQ(r.StreetLap, (TStreetLap{100, 200}));
    EXPECT_EQ(r.VideoDirect, vdForward);
    EXPECT_EQ(r.LaneNumber, 1);
    EXPECT_DOUBLE_EQ(r.ProvideDate, ImportVideoDay());
    EXPECT_EQ(r.History.CreationUser, 42u);
    EXPECT_EQ(r.SavedVideo, svRefer);
    // The default settings store the resolved path, hence the canonical form here.
    EXPECT_EQ(r.ReferVideo, QFileInfo(good).canonicalFilePath());
    EXPECT_EQ(r.StreetNumber, 7);
    EXPECT_EQ(r.StreetLapName, QStringLiteral("úsek ") + (TStreetLap{100, 200}).ToString());
    EXPECT_EQ(r.StreetName, QStringLiteral("ulice 7"));
    EXPECT_DOUBLE_EQ(r.LapLength, 12);
    // The track file was empty, so the first object gets number 1.
    EXPECT_EQ(r.Idt, TGrfIdt::Make(2, 1, 0, 1));

    const QList<IGrfObjectPtr> tracks = Tracks();
    ASSERT_EQ(tracks.size(), 1);
    // Record and track object are tied together by this common identifier.
    EXPECT_EQ(tracks[0]->GetIdt(), r.Idt);
    EXPECT_EQ(tracks[0]->GetStore1(), 100);
    EXPECT_EQ(tracks[0]->GetStore2(), 200);
    // The value tells which directions of the section have a video: 1 forward, 2 back, and 3 for
    // both.
    EXPECT_EQ(tracks[0]->GetAppData(VideoDirectAppData), QStringLiteral("1"));
    EXPECT_TRUE(messages.Texts.isEmpty()) << messages.Texts.join(u'|').toStdString();
}

TEST_F(VideoImport, SecondDirectionSharesTheSectionsTrackObject)
{
    Touch(VideoName(QStringLiteral("ab"), 100, 200));
    Touch(VideoName(QStringLiteral("ab"), 200, 100)); // against the section
    Run(Settings(true));
    const tVidFileRecs recs = Records();
    ASSERT_EQ(recs.size(), 2);
    // One object serves the section in both directions: the second file finds the object made for
    // the first and only adds its direction. The lap is also the same in both records, kept in the
    // section's order and not in that of the file name.
    EXPECT_EQ(recs[0].Idt, recs[1].Idt);
    EXPECT_NE(recs[0].VideoDirect, recs[1].VideoDirect);
    EXPECT_EQ(recs[0].StreetLap, recs[1].StreetLap);
    const QList<IGrfObjectPtr> tracks = Tracks();
    ASSERT_EQ(tracks.size(), 1);
    // 1 for the forward video plus 2 for the one against the section.
    EXPECT_EQ(tracks[0]->GetAppData(VideoDirectAppData), QStringLiteral("3"));
}

TEST_F(VideoImport, OtherRecordingOfOneKeyComesAMinuteLaterTheSameFileReplaces)
{
    Touch(VideoName(QStringLiteral("ab"), 100, 200));
    // Only the prefix differs, and it is not part of the key: section, direction, lane and date
    // are the same as those of the first file.
    Touch(VideoName(QStringLiteral("cd"), 100, 200));
    Run(Settings(true));
    tVidFileRecs recs = Records();
    ASSERT_EQ(recs.size(), 2);
    QList<double> dates{recs[0].ProvideDate, recs[1].ProvideDate};
    // Which of the two files comes first is not assumed, so the dates are compared in sorted
    // order.
    std::sort(dates.begin(), dates.end());
    EXPECT_DOUBLE_EQ(dates[0], ImportVideoDay());
    // Dates count in days, so a minute is 60 / 86400, about 0.00069. The tolerance of 1e-9 day is
    // less than a tenth of a millisecond.
    EXPECT_NEAR(dates[1] - dates[0], 60.0 / 86400.0, 1e-9);

    // Again without emptying: each file finds its own record and replaces
    // it, the later recording too.
    Run(Settings(false));
    recs = Records();
    ASSERT_EQ(recs.size(), 2);
    QList<double> again{recs[0].ProvideDate, recs[1].ProvideDate};
    std::sort(again.begin(), again.end());
    // Exact equality is meant: a repeated import must not push a date on by another minute.
    EXPECT_EQ(again, dates);
    EXPECT_EQ(Tracks().size(), 1);
}

TEST_F(VideoImport, RoadNetworkDoesNotKnowAStreetSection)
{
    Touch(VideoName(QStringLiteral("ab"), 100, 200));
    // The section is stored as 500-600, so this order of nodes makes the video run back.
    Touch(VideoName(QStringLiteral("ab"), 600, 500));
    const auto run = Run(Settings(true), imImport, ltRdn);
    ASSERT_EQ(run->Unplaced(), 1);
    // Sections are looked up only in the network given to the run: 100-200 exists among the
    // streets, yet the road run does not find it.
    EXPECT_EQ(run->ErrorCodes()[0], ieNoSection);
    const tVidFileRecs recs = Records();
    ASSERT_EQ(recs.size(), 1);
    EXPECT_EQ(recs[0].LayerType, ltRdn);
    EXPECT_EQ(recs[0].VideoDirect, vdBack);
    EXPECT_EQ(recs[0].RoadNumber, QStringLiteral("I/4"));
    const QList<IGrfObjectPtr> tracks = Tracks();
    ASSERT_EQ(tracks.size(), 1);
    // Road nodes are stored negative, unlike the positive street nodes, and in the section's order
    // 500, 600 although the file names 600 first.
    EXPECT_EQ(tracks[0]->GetStore1(), -500);
    EXPECT_EQ(tracks[0]->GetStore2(), -600);
    EXPECT_EQ(tracks[0]->GetAppData(VideoDirectAppData), QStringLiteral("2"));
}

TEST_F(VideoImport, CalibrationTableBesideTheVideoIsAttached)
{
    const QString video = Touch(VideoName(QStringLiteral("ab"), 100, 200));
    TIdaError e;
    {
        // The importer finds the table by its place and name: the video's folder and the file name
        // without its extension.
        const ICalibrationFilePtr cal = TCalibrationFile::Open(QStringLiteral("local"), Videos.path(),
                                                               QFileInfo(video).completeBaseName(), false, e);
        ASSERT_TRUE(cal) << IdaErrorToStr(e).toStdString();
        ASSERT_TRUE(cal->RecordsAdd(TCalibrationRecs{{0, 0}, {12, 3.5}}));
        // Closed here, and released at the end of the block, before the importer opens the same
        // table.
        cal->Close();
    }
    const auto run = Run(Settings(true));
    EXPECT_EQ(run->Calibrated(), 1);
    EXPECT_EQ(run->Unplaced(), 0);
    // The calibration is a blob of the record, so the records must be read with blobs.
    const tVidFileRecs recs = Records(true);
    ASSERT_EQ(recs.size(), 1);
    TCalibrationRecs read;
    CalibrationRecsFromBlob(recs[0].Calibration, read);
    ASSERT_EQ(read.size(), 2);
    EXPECT_DOUBLE_EQ(read[1].Distance, 12);
    EXPECT_DOUBLE_EQ(read[1].Time, 3.5);

    // Without calibration the table is not looked at.
    TImportVidSettings s = Settings(true);
    s.Cal = false;
    // This run empties the manager first, so the record checked below is a new one and cannot
    // still carry the calibration of the run before.
    EXPECT_EQ(Run(s)->Calibrated(), 0);
    EXPECT_FALSE(Records(true)[0].Calibration);
}

TEST_F(VideoImport, UnreadableCalibrationIsCodeNineAndTheRecordStays)
{
    const QString video = Touch(VideoName(QStringLiteral("ab"), 100, 200));
    // A table of the video's name that is no calibration table.
    ASSERT_TRUE(Ida->TableCreate(QStringLiteral("local"), Videos.path(), QFileInfo(video).completeBaseName(),
                                 QString(), VidFileFields(), VidFileIndices(), TidaTableInfo(), false, QString()));
    const auto run = Run(Settings(true));
    ASSERT_EQ(run->Unplaced(), 1);
    // The code comes on top of a successful placing: the file is counted as unplaced and still has
    // its record, so the two counts do not exclude each other.
    EXPECT_EQ(run->ErrorCodes()[0], ieCalibration);
    EXPECT_EQ(run->Calibrated(), 0);
    EXPECT_EQ(Records().size(), 1);
}

// Looking for calibration tables beside the videos writes nothing into the
// user's folders: a folder and a subfolder without a store stay as they were,
// and their videos are placed without calibration.
TEST_F(VideoImport, CalibrationLookUpLeavesFoldersWithoutAStoreAsTheyWere)
{
    Touch(VideoName(QStringLiteral("ab"), 100, 200));
    // The folder must exist before Touch, which creates only the folder given as Sub and not one
    // inside the name.
    ASSERT_TRUE(QDir(Videos.path()).mkdir(QStringLiteral("druha")));
    Touch(QStringLiteral("druha/") + VideoName(QStringLiteral("ab"), 300, 400));
    // Hidden and system entries are included, so a store file of that sort would show up as well.
    // Sorting by name makes two listings comparable.
    const auto listing = [this](const QString& Sub) {
        return QDir(QDir(Videos.path()).filePath(Sub))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    };
    // Taken after the videos are written and before the run, so any difference later comes from
    // the import.
    const QStringList top = listing(QStringLiteral(".")), sub = listing(QStringLiteral("druha"));
    TScriptedMessages messages;
    TImportVidSettings s = Settings(true);
    s.Sub = true;
    const auto run = Run(s);
    EXPECT_EQ(run->Processed(), 2);
    EXPECT_EQ(run->Unplaced(), 0);
    EXPECT_EQ(run->Calibrated(), 0);
    EXPECT_EQ(Records(true).size(), 2);
    EXPECT_EQ(listing(QStringLiteral(".")), top);
    EXPECT_EQ(listing(QStringLiteral("druha")), sub);
    EXPECT_TRUE(messages.Texts.isEmpty()) << messages.Texts.join(u'|').toStdString();
}

// ---------------------------------------------------------------- storages

struct TStorageCase
{
    const char* Name;
    tSavedVideo Storage;
    // Decides only how a referred path is written: true resolves links, false keeps the folder as
    // it was typed.
    bool Unc;
};
void PrintTo(const TStorageCase& C, std::ostream* os) { *os << C.Name; }

// ImportVidWorld already brings in testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second one.
class VideoImportStorage : public ImportVidWorld, public testing::WithParamInterface<TStorageCase>
{
};

TEST_P(VideoImportStorage, KeepsTheVideoAsChosen)
{
    const TStorageCase& c = GetParam();
    const QByteArray bytes("not really a video");
    const QString video = Touch(VideoName(QStringLiteral("ab"), 100, 200), bytes, QStringLiteral("real"));
    // The folder is reached through a link, so that the two path forms differ.
    const QString linked = QDir(Videos.path()).filePath(QStringLiteral("linked"));
    ASSERT_TRUE(QFile::link(QFileInfo(video).absolutePath(), linked));
    TImportVidSettings s = Settings(true);
    s.Path = linked;
    // Only the files directly in the linked folder are wanted.
    s.Sub = false;
    s.Storage = c.Storage;
    s.Unc = c.Unc;
    const auto run = Run(s);
    EXPECT_EQ(run->Unplaced(), 0);
    const tVidFileRecs recs = Records(true);
    ASSERT_EQ(recs.size(), 1);
    const tVidFileRec& r = recs[0];
    EXPECT_EQ(r.SavedVideo, c.Storage);
    const QString name = QFileInfo(video).fileName();
    switch (c.Storage) {
    case svRefer:
        // With Unc the path leads to the folder "real", without it the path stays at "linked"; the
        // file name is the same in both.
        EXPECT_EQ(r.ReferVideo, (c.Unc ? QFileInfo(video).canonicalPath() : linked) + QDir::separator() + name);
        break;
    case svFileBlob:
        // When the bytes are kept in the database, the record holds the bare file name instead of
        // a path.
        EXPECT_EQ(r.ReferVideo, name);
        EXPECT_EQ(ReadAll(r.VideoFile), bytes);
        break;
    case svBlob:
        EXPECT_EQ(r.ReferVideo, name);
        EXPECT_EQ(ReadAll(r.VideoFile), bytes);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Storages, VideoImportStorage,
                         testing::Values(TStorageCase{"refer_resolved", svRefer, true},
                                         TStorageCase{"refer_as_typed", svRefer, false},
                                         TStorageCase{"linked_blob", svFileBlob, true},
                                         TStorageCase{"blob", svBlob, true}),
                         [](const testing::TestParamInfo<TStorageCase>& I) { return std::string(I.param.Name); });

TEST_F(VideoImport, TooLargeVideoIsRefusedBeforeReadingAndTheTrackIsRestored)
{
    // The forward video first, referred.
    Touch(VideoName(QStringLiteral("ab"), 100, 200));
    // Leaves one record and a track object with direction 1, the state that the refused videos
    // below must not change.
    Run(Settings(true));
    ASSERT_EQ(Tracks().size(), 1);
    ASSERT_EQ(Tracks()[0]->GetAppData(VideoDirectAppData), QStringLiteral("1"));

    // Then a 2 GiB stand-in (sparse) of the other direction and of a new
    // section, to be stored whole.
    for (const QString& name : {VideoName(QStringLiteral("ab"), 200, 100), VideoName(QStringLiteral("ab"), 300, 400)}) {
        QFile big(Touch(name));
        // 2 << 30 is 2147483648 bytes, one more than a signed 32-bit number holds, so the factor
        // must be 64-bit before the shift. On a file system without sparse files this takes the
        // full space on disk.
        ASSERT_TRUE(big.resize(int64_t(2) << 30));
    }
    // The manager is not emptied, otherwise there would be no earlier track state to restore.
    TImportVidSettings s = Settings(false);
    s.Storage = svBlob;
    s.Sub = false;
    const auto run = Run(s);
    // Only the refusals for size are counted. The small forward video still lies in the folder and
    // is met by this run too, but it keeps its single record.
    int refused = 0;
    for (int code : run->ErrorCodes())
        refused += code == ieVideoStore;
    EXPECT_EQ(refused, 2);
    EXPECT_EQ(Records().size(), 1);
    const QList<IGrfObjectPtr> tracks = Tracks();
    // The section's earlier directions are back, the new section's object is gone.
    ASSERT_EQ(tracks.size(), 1);
    // The video 200-100 would have raised this to 3; after the refusal it must be 1 again, or the
    // track would show a direction that has no record.
    EXPECT_EQ(tracks[0]->GetAppData(VideoDirectAppData), QStringLiteral("1"));
}

// ---------------------------------------------------------------- modes

TEST_F(VideoImport, TestModeChangesNothingAndReportsTheUnplaced)
{
    Touch(VideoName(QStringLiteral("ab"), 100, 200));
    const QString missing = Touch(VideoName(QStringLiteral("ab"), 111, 222));
    // Rest "321" means day 32 and lane 1: the length and the section are right, only the date is
    // impossible.
    const QString badDate = Touch(VideoName(QStringLiteral("ab"), 100, 200, QStringLiteral("321")));
    const auto run = Run(Settings(true), imTest);
    EXPECT_EQ(run->Processed(), 3);
    EXPECT_EQ(run->Unplaced(), 2);
    EXPECT_TRUE(Records().isEmpty());
    EXPECT_TRUE(Tracks().isEmpty());

    // Must be in place before Show, so that the page is caught here.
    karbo::test::THtmlPagesScope pages;
    THtmlReport report(QStringLiteral("Chyby ve video souborech"));
    run->BuildReport(report, imTest);
    report.Show();
    ASSERT_EQ(pages.Pages.size(), 1);
    EXPECT_TRUE(pages.Pages[0].contains(QStringLiteral("Chyby ve video souborech")));
    QTextDocument doc;
    doc.setHtml(pages.Pages[0]);
    // The page is parsed back into a document, so the checks read cells and do not depend on the
    // markup. The first table among the top frames is taken.
    QTextTable* table = nullptr;
    for (QTextFrame* f : doc.rootFrame()->childFrames())
        if ((table = qobject_cast<QTextTable*>(f)))
            break;
    ASSERT_TRUE(table);
    ASSERT_EQ(table->columns(), 6);
    // The heading and one row for each of the two unplaced files; the good file is not listed.
    ASSERT_EQ(table->rows(), 3);
    const auto text = [&](int Row, int Col) { return table->cellAt(Row, Col).firstCursorPosition().block().text(); };
    const QStringList header{QStringLiteral("Soubor"), QStringLiteral("Popis chyby"), QStringLiteral("Úsek"),
                             QStringLiteral("Síť"), QStringLiteral("Směr"), QStringLiteral("Datum")};
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(text(0, c), header[c]);
    // Rows are found by their path, as their order is not assumed. Row 0 is the heading, so a
    // found row is at least 1, and a path that is not listed gives -1 and fails the assertions
    // below.
    QHash<QString, int> rowOf;
    for (int r = 1; r < 3; ++r)
        rowOf.insert(text(r, 0), r);
    const int m = rowOf.value(QDir::toNativeSeparators(QFileInfo(missing).absoluteFilePath()), -1);
    const int d = rowOf.value(QDir::toNativeSeparators(QFileInfo(badDate).absoluteFilePath()), -1);
    ASSERT_GT(m, 0);
    ASSERT_GT(d, 0);
    EXPECT_EQ(text(m, 1), QStringLiteral("neexistující úsek"));
    EXPECT_EQ(text(m, 2), QStringLiteral("222 - 111"));
    EXPECT_EQ(text(m, 3), QStringLiteral("uliční"));
    // Without a known section there is nothing to measure the direction against, so it stays open.
    // The date is not shown for this file either, although its name carries a valid one.
    EXPECT_EQ(text(m, 4), QStringLiteral("--"));
    EXPECT_EQ(text(m, 5), QStringLiteral("??"));
    EXPECT_EQ(text(d, 1), QStringLiteral("nekorektní datum"));
    // The section 100-200 exists, so the direction is known even though the date is refused.
    EXPECT_EQ(text(d, 4), QStringLiteral("ve směru úseku"));
}

TEST_F(VideoImport, DeleteModeListsAsksAndDeletesOnlyUnlinkedFiles)
{
    const QString good = Touch(VideoName(QStringLiteral("ab"), 100, 200));
    const QString gone1 = Touch(VideoName(QStringLiteral("ab"), 111, 222));
    // Lies in a subfolder, which the default settings also walk.
    const QString gone2 = Touch(VideoName(QStringLiteral("cd"), 111, 222), {}, QStringLiteral("sub"));
    karbo::test::THtmlPagesScope pages;
    TScriptedMessages messages;
    messages.Script = {'Y'};
    const auto run = Run(Settings(true), imDelete);
    // The run only collects the files without a section. This call shows their list, asks once,
    // and deletes after the answer Y.
    run->DeleteUnlinked();
    EXPECT_TRUE(QFile::exists(good));
    EXPECT_FALSE(QFile::exists(gone1));
    EXPECT_FALSE(QFile::exists(gone2));
    ASSERT_EQ(pages.Pages.size(), 1);
    EXPECT_TRUE(pages.Pages[0].contains(QStringLiteral("Video soubory bez vazby na úsek")));
    EXPECT_TRUE(messages.Texts.contains(QStringLiteral("Smazat video soubory bez vazby na úsek ?")));
    // Delete mode makes no records, not even for the file that has a section.
    EXPECT_TRUE(Records().isEmpty());

    // Nothing left to delete: the information instead.
    TScriptedMessages again;
    Run(Settings(true), imDelete)->DeleteUnlinked();
    // The whole list is compared, so this also shows that no question was asked.
    EXPECT_EQ(again.Texts, QStringList{QStringLiteral("Video soubory bez vazby na úseky nebyly nalezeny.")});
}

TEST_F(VideoImport, FileThatCannotBeDeletedIsAProgressError)
{
    const QString gone = Touch(VideoName(QStringLiteral("ab"), 111, 222), {}, QStringLiteral("locked"));
    karbo::test::THtmlPagesScope pages;
    TScriptedMessages messages;
    messages.Script = {'Y'};
    auto lines = std::make_shared<karbo::test::TProgressLines>();
    // Catches the progress lines from here to the end of the test, so it must stand before the
    // run.
    TProgressPresenterScope presenter(lines);
    const auto run = Run(Settings(true), imDelete);
    // Between the walk and the deletion the file gave way to a folder of
    // the same name: only regular files are deleted.
    ASSERT_TRUE(QFile::remove(gone));
    ASSERT_TRUE(QDir().mkdir(gone));
    // The importer still has the path from its walk and now meets the folder there. The failure
    // becomes one progress line and the folder stays.
    run->DeleteUnlinked();
    EXPECT_TRUE(QFileInfo(gone).isDir());
    ASSERT_EQ(lines->Lines.size(), 1);
    EXPECT_TRUE(lines->Lines[0].contains(QStringLiteral("Chyba mazání videosouboru: ") + QDir::toNativeSeparators(gone)))
        << lines->Lines[0].toStdString();
}

TEST_F(VideoImport, BreakOffAsksAndStopsOnlyOnYes)
{
    Touch(VideoName(QStringLiteral("ab"), 100, 200));
    Touch(VideoName(QStringLiteral("ab"), 300, 400));
    {
        TScriptedMessages messages;
        // One answer for each question: N lets the first file be processed, Y ends the run before
        // the second, hence Processed is 1.
        messages.Script = {'N', 'Y'};
        // Built directly and not by the fixture's Run, because BreakRequested must be set before
        // the run starts.
        TVidImporter run(VidDb, Manager, Settings(true), ltStn);
        run.BreakRequested = [] { return true; };
        // Breaking off is not a failure: the run still returns true and tells of the break through
        // Stopped.
        ASSERT_TRUE(run.Run(imImport));
        EXPECT_TRUE(run.Stopped());
        EXPECT_EQ(run.Processed(), 1);
        EXPECT_EQ(messages.Texts, (QStringList{QStringLiteral("Přerušit zpracování video souborů ?"),
                                               QStringLiteral("Přerušit zpracování video souborů ?")}));
    }
    // The record written before the break stays in the manager.
    EXPECT_EQ(Records().size(), 1);
}

TEST_F(VideoImport, EmptyingFirstStartsNumberingAgain)
{
    Touch(VideoName(QStringLiteral("ab"), 300, 400));
    {
        // An earlier object of number 9 and the record of used numbers.
        const IVidObjFilePtr track = Track();
        ASSERT_TRUE(track);
        auto old = NewMapObject<TObjLine>();
        old->SetIdt(TGrfIdt::Make(2, 1, 0, 9));
        old->SetElements({{TMapCoordF(0, 0), TMapCoordF(1, 1)}});
        ASSERT_TRUE(track->ObjectInsert(old, false));
        // An object of kind 129 under the fixed identifier 129, 0, 0, 0 plays the record of used
        // numbers; the last check looks for this same identifier.
        const IMapObjectPtr lock = CreateMapObjectByKind(129);
        ASSERT_TRUE(lock);
        lock->SetIdt(TGrfIdt::Make(129, 0, 0, 0));
        ASSERT_TRUE(track->ObjectInsert(lock, false));
        track->Close();
    }
    const auto kept = Run(Settings(false));
    ASSERT_EQ(Records().size(), 1);
    // Without emptying, numbering goes on after the highest object: 9 is taken, so the new one
    // gets 10.
    EXPECT_EQ(Records()[0].Idt.Number, 10);

    const auto emptied = Run(Settings(true));
    EXPECT_EQ(emptied->RecordCount(), 1);
    const tVidFileRecs recs = Records();
    ASSERT_EQ(recs.size(), 1);
    // Emptying removes objects 9 and 10 and the record of used numbers, so counting starts at 1.
    EXPECT_EQ(recs[0].Idt.Number, 1);
    EXPECT_EQ(Tracks().size(), 1);
    // Asked after the import, so the run has not left a new record of used numbers behind either.
    EXPECT_FALSE(Track()->ObjectExists(TGrfIdt::Make(129, 0, 0, 0)));
}

// ---------------------------------------------------------------- settings

TEST(VideoImportSettings, UserSettingsHaveDefaultsAndComeBack)
{
    const auto cfg = TMapCfgStorage::Create();
    const QString section = QStringLiteral("frmImportVid\\ImportVid");
    // Nothing has been written yet, so each missing key must give its default.
    EXPECT_EQ(ReadImportVidSettings(*cfg, section), TImportVidSettings());
    TImportVidSettings s;
    s.Path = QStringLiteral("/data/videa");
    s.Ext = QStringLiteral("AVI;MP4");
    s.Sub = false;
    s.Cal = false;
    s.Clear = false;
    s.Storage = svFileBlob;
    s.Unc = false;
    WriteImportVidSettings(*cfg, section, s);
    // The storage choice is kept under a key of its own, here BlobRef for svFileBlob. The letter
    // case of the stored word does not matter.
    EXPECT_EQ(cfg->ReadString(section, QStringLiteral("BlobRef"), QString()).toLower(), QStringLiteral("true"));
    TImportVidSettings back = ReadImportVidSettings(*cfg, section);
    s.NetworkIndex = 0; // the network is not a user setting
    EXPECT_EQ(back, s);
}

TEST(VideoImportSettings, IniFileRoundTripInTheOrderOfItsKeys)
{
    karbo::test::TempDir dir;
    const QString file = dir.file(QStringLiteral("import.ini"));
    {
        QFile other(file);
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        // One old key in the import's own section and one foreign section: saving must drop the
        // first and keep the second.
        other.write("[IMPORTVIDEO]\nSTALE=1\n[OTHER]\nKEEP=yes\n");
    }
    TImportVidSettings s;
    s.Path = QStringLiteral("/videa");
    s.Ext = QStringLiteral("MPG;AVI");
    s.Sub = false;
    s.Storage = svBlob;
    s.Unc = false;
    // Unlike the user settings, the ini file also carries the network, so a value other than 0 has
    // to come back.
    s.NetworkIndex = 1;
    ASSERT_TRUE(SaveImportVidIni(file, s));
    TImportVidSettings back;
    ASSERT_TRUE(LoadImportVidIni(file, back));
    EXPECT_EQ(back, s);

    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_FALSE(text.contains(QStringLiteral("STALE")));
    EXPECT_TRUE(text.contains(QStringLiteral("KEEP")));
    // Starts at -1 so that the first search begins at the start of the text. Each later search
    // begins behind the start of the key before it; a key not found there gives -1 and fails. The
    // equals sign keeps BLOB= from matching BLOBREF=.
    qsizetype at = -1;
    for (const char* key : {"PATH=", "SUB=", "CAL=", "CLEAR=", "EXT=", "BLOB=", "BLOBREF=", "REF=", "UNC=", "MAP=",
                            "TYPENET="}) {
        const qsizetype next = text.indexOf(QLatin1String(key), at + 1);
        ASSERT_GT(next, at) << key << " in\n" << text.toStdString();
        at = next;
    }
}

TEST(VideoImportSettings, IniFileFailuresAreReported)
{
    karbo::test::TempDir dir;
    TImportVidSettings s;
    // Saving does not create missing folders; it returns false.
    EXPECT_FALSE(SaveImportVidIni(dir.file(QStringLiteral("missing/folder/x.ini")), s));
    EXPECT_FALSE(LoadImportVidIni(dir.file(QStringLiteral("none.ini")), s));
    // A failed load leaves the settings as they were, here the defaults, with nothing half read.
    EXPECT_EQ(s, TImportVidSettings());
}

} // namespace
