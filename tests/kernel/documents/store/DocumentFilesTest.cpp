// Documents loaded from real files, pasted from document streams and saved
// to files, on real stores in temporary folders, the collision questions
// answered through the progress display.
#include "StoreWorld.h"

#include "kernel/base/DateTime.h"
#include "kernel/base/Messages.h"
#include "kernel/documents/metadata/ExifFixtures.h"
#include "kernel/documents/metadata/ImageMetadata.h"
#include "kernel/documents/store/DocumentRoutines.h"
#include "kernel/ida/IdaRecordBuffer.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QRegularExpression>
#include <QtEndian>

#include <sys/stat.h>

#include <ostream>

namespace documentfilestest {

namespace {

using namespace karbo::test::store;
using exiffixtures::TTiffWriter;
using karbo::test::TempDir;

// Draws a blue picture with a yellow row every 50 pixels and encodes it in memory. A format that
// Qt cannot write shows as a failed expectation.
QByteArray Encoded(int W, int H, const char* Format)
{
    QImage img(W, H, QImage::Format_RGB32);
    img.fill(qRgb(40, 120, 200));
    for (int y = 0; y < H; y += 50)
        for (int x = 0; x < W; ++x)
            img.setPixel(x, y, qRgb(250, 250, 0));
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    QImageWriter w(&b, Format);
    EXPECT_TRUE(w.write(img)) << Format;
    return b.data();
}

// A photo of W x H pixels whose EXIF data give the original date.
QByteArray Photo(int W, int H, const QByteArray& Original = "2024:05:17 10:20:30")
{
    const TTiffWriter t(false);
    return exiffixtures::Jpeg({exiffixtures::App1(t.Tiff({t.Ascii(0x010F, "Xarn")}, {t.Ascii(0x9003, Original)}))},
                              Encoded(W, H, "JPEG"));
}

// An enhanced metafile's header of 4000 x 3000 device pixels.
QByteArray Emf()
{
    // Only the header is there, with no drawing records. The bounds at 16 and 20 are inclusive, so
    // 3999 and 2999 stand for 4000 and 3000 pixels.
    QByteArray b(108, '\0');
    const auto put = [&](int At, qint32 V) { qToLittleEndian<qint32>(V, b.data() + At); };
    put(0, 1);
    put(4, 108);
    put(16, 3999);
    put(20, 2999);
    b.replace(40, 4, " EMF");
    return b;
}

// Bytes that cannot be decoded leave a null image, whose size 0 x 0 then fails the caller's
// comparison.
QSize PictureSize(const QByteArray& Bytes)
{
    QImage img;
    img.loadFromData(Bytes);
    return img.size();
}

// Tells whether a file was replaced by a new one under the same name, which equal content would
// not reveal. The zeroed struct makes a missing file read as 0.
ino_t Inode(const QString& File)
{
    struct stat s{};
    ::stat(QFile::encodeName(File).constData(), &s);
    return s.st_ino;
}

// Whole seconds since 1970, to compare with a document's date turned into Unix time.
qint64 ModifiedUnix(const QString& File)
{
    struct stat s{};
    ::stat(QFile::encodeName(File).constData(), &s);
    return qint64(s.st_mtime);
}

// Everything one case needs: a store with its archive and progress display, and a temporary folder
// for the real files. Cases queue their replies in the display's Answers and afterwards look at
// its Questions and Lines.
class TFilesWorld
{
public:
    TFilesWorld()
    {
        Docs = World.Open();
        // Takes the real waiting out of the tests. The hook is static, so the replacement holds
        // for the whole process and is not put back here.
        TDocumentSiteFile::Sleep = [](int) {};
    }
    QString File(const QString& Name, const QByteArray& Bytes)
    {
        const QString path = Dir.file(Name);
        // Names may contain folders, such as "in/zprava.pdf", so the parent path is made first.
        QDir().mkpath(QFileInfo(path).absolutePath());
        EXPECT_TRUE(exiffixtures::WriteFile(path, Bytes));
        return path;
    }
    // One file in a run of its own, with the given presets.
    TReadResult Load(const QString& File, int32_t& Id, TTriStateCollision Overwrite = gcsRequest,
                     TTwoStateCollision Resize = gcsOverwriteAll, TTriStateCollision Duplicity = gcsInsertAll,
                     TTwoStateCollision DeleteSource = gcsSkipAll, TDateTime Date = 0)
    {
        // The defaults of Load ask only about a taken name. Large pictures are shrunk, equal
        // content is stored again and the source file stays, all without a question. A case passes
        // gcsRequest for the one question it wants to see, so the number of questions stays
        // predictable.
        ProgressInit(pmProgress, 2, u("Načítání"));
        TProgressDoneGuard done;
        return Docs->LoadDoc(0, QString(), QString(), Date, File, Id, pmProgress, u("Načítání"), Overwrite, Resize,
                             Duplicity, DeleteSource);
    }
    QStringList Lines() const { return World.Progress->Lines; }
    TDocumentSiteRec Head(int32_t Id)
    {
        TDocumentSiteRec h;
        EXPECT_TRUE(Docs->ReadHead(Id, h)) << Id;
        return h;
    }

    // Members are destroyed in reverse order, so Docs is released while the world it was opened
    // from still exists.
    TStoreWorld World;
    IDocumentSiteFilePtr Docs;
    TempDir Dir;
};

struct TEdgeCase
{
    const char* Name;
    std::function<void(TFilesWorld&)> Check;
};
void PrintTo(const TEdgeCase& c, std::ostream* os)
{
    *os << c.Name;
}

// Each entry is a lambda run on a world of its own, so no case sees another's documents. A failed
// ASSERT leaves only that lambda.
const TEdgeCase EdgeCases[] = {
    {"BatIsRefused",
     [](TFilesWorld& W) {
         // The extension is in capitals, so the refusal must ignore case. It stores nothing,
         // leaves the number at 0 and writes one line for the user.
         int32_t id = 0;
         EXPECT_EQ(W.Load(W.File(u("spust.BAT"), "echo"), id), lrError);
         EXPECT_EQ(id, 0);
         EXPECT_EQ(W.Docs->Count(), 0);
         ASSERT_EQ(W.Lines().size(), 1);
         EXPECT_TRUE(W.Lines()[0].endsWith(u("spust.BAT je zakázaného typu!")));
         // A lone dot is refused too: it lies within "*.exe;*.com;*.bat".
         EXPECT_EQ(W.Load(W.File(u("tečka."), "x"), id), lrError);
     }},
    {"NoExtensionIsUnknown",
     [](TFilesWorld& W) {
         int32_t id = 0;
         ASSERT_EQ(W.Load(W.File(u("README"), "čti mě"), id), lrOK);
         // Without an extension the document still loads, with the unknown type and the whole file
         // name as its caption.
         EXPECT_EQ(W.Head(id).DocType, dtUnknown);
         EXPECT_EQ(W.Head(id).Caption, u("README"));
         EXPECT_EQ(TStoreWorld::Content(W.Docs, id), QByteArray("čti mě"));
     }},
    {"LargePhotoResizedKeepingItsMetadata",
     [](TFilesWorld& W) {
         int32_t id = 0;
         ASSERT_EQ(W.Load(W.File(u("velka.jpg"), Photo(4000, 3000)), id, gcsRequest, gcsOverwriteAll), lrOK);
         const QByteArray stored = TStoreWorld::Content(W.Docs, id);
         // Both sides shrink by the same factor: 4000 * 0.256 = 1024 and 3000 * 0.256 = 768.
         EXPECT_EQ(PictureSize(stored), QSize(1024, 768));
         EXPECT_TRUE(stored.startsWith("\xFF\xD8"));
         // The header must carry the size of the shrunken picture that was stored, not that of the
         // source file.
         EXPECT_EQ(W.Head(id).Size, stored.size());
         tImgMetaData meta;
         ASSERT_TRUE(meta.ReadFromStream(itJpeg, NewMemoryIStream(stored)));
         EXPECT_EQ(meta.GetOrigDateTime(), EncodeDateTime(2024, 5, 17, 10, 20, 30, 0));
     }},
    {"LargePhotoKeptWithSkipAll",
     [](TFilesWorld& W) {
         const QByteArray photo = Photo(4000, 3000);
         int32_t id = 0;
         // With gcsSkipAll for resizing the photo has to be stored byte for byte, although it is
         // as large as the one shrunk above.
         ASSERT_EQ(W.Load(W.File(u("velka.jpg"), photo), id, gcsRequest, gcsSkipAll), lrOK);
         EXPECT_EQ(TStoreWorld::Content(W.Docs, id), photo);
     }},
    {"TiffResizedEmfNever",
     [](TFilesWorld& W) {
         // Both files claim 4000 x 3000 pixels, so the difference in treatment comes from the
         // format and not from the size.
         int32_t tiff = 0, emf = 0;
         ASSERT_EQ(W.Load(W.File(u("plan.tif"), Encoded(4000, 3000, "TIFF")), tiff), lrOK);
         EXPECT_EQ(PictureSize(TStoreWorld::Content(W.Docs, tiff)), QSize(1024, 768));
         EXPECT_EQ(W.Head(tiff).DocType, dtPicture);
         ASSERT_EQ(W.Load(W.File(u("vykres.emf"), Emf()), emf), lrOK);
         EXPECT_EQ(TStoreWorld::Content(W.Docs, emf), Emf());
     }},
    {"ExifDateUnlessTheCallerGivesOne",
     [](TFilesWorld& W) {
         int32_t exif = 0, given = 0;
         ASSERT_EQ(W.Load(W.File(u("a.jpg"), Photo(32, 24, "2019:01:02 03:04:05")), exif), lrOK);
         EXPECT_EQ(W.Head(exif).AcquisitionDate, EncodeDateTime(2019, 1, 2, 3, 4, 5, 0));
         // A Date of 0, the default of Load, lets the EXIF date through; any real value such as
         // 45000.5 wins over it. The photo's own date is a second later than the first one's, so
         // the two contents differ.
         ASSERT_EQ(W.Load(W.File(u("b.jpg"), Photo(32, 24, "2019:01:02 03:04:06")), given, gcsRequest, gcsOverwriteAll,
                          gcsInsertAll, gcsSkipAll, 45000.5),
                   lrOK);
         EXPECT_EQ(W.Head(given).AcquisitionDate, 45000.5);
     }},
    {"SizeLimitInKibibytes",
     [](TFilesWorld& W) {
         // The limit is 5000 * 1024 = 5120000 bytes and is itself allowed: one byte more is
         // refused, exactly that many are stored.
         int32_t over = 0, at = 0;
         EXPECT_EQ(W.Load(W.File(u("velky.bin"), QByteArray(5120001, 'a')), over), lrError);
         EXPECT_EQ(over, 0);
         EXPECT_TRUE(W.Lines().last().endsWith(u("velky.bin je příliš veliký a nebude připojen")));
         ASSERT_EQ(W.Load(W.File(u("akorat.bin"), QByteArray(5120000, 'a')), at), lrOK);
         EXPECT_EQ(W.Head(at).Size, 5120000);
     }},
    {"SameFileTwiceIsNumberedThenADuplicate",
     [](TFilesWorld& W) {
         const QString file = W.File(u("foto.jpg"), Photo(40, 30));
         int32_t first = 0, second = 0;
         ASSERT_EQ(W.Load(file, first), lrOK);
         W.World.Progress->Answers = {csInsert};
         // The taken name is settled by gcsInsertAll without asking, which gives "foto (2).jpg".
         // Equal content is set to gcsRequest, so the single question is the one about the
         // duplicate, and csInsert stores it all the same.
         ASSERT_EQ(W.Load(file, second, gcsInsertAll, gcsOverwriteAll, gcsRequest), lrOK);
         EXPECT_EQ(W.Head(second).SourceName, u("foto (2).jpg"));
         ASSERT_EQ(W.World.Progress->Questions.size(), 1);
         EXPECT_EQ(W.World.Progress->Questions[0].Caption, u("Duplicitní dokument"));
         EXPECT_EQ(W.World.Progress->Questions[0].Info,
                   u("Obsah dokumentu ") + file + u(" je shodný s foto.jpg (") + FloatToStrGrouped(3, false, first)
                       + u(")!"));
     }},
    {"MissingFileGoesOnWithoutNumber",
     [](TFilesWorld& W) {
         QList<int32_t> ids;
         const QString there = W.File(u("je.txt"), "tady");
         EXPECT_EQ(W.Docs->LoadDocs(0, QString(), QString(), 0, {W.Dir.file(u("neni.txt")), there}, ids, AllDocumentTypes,
                                    pmProgress, u("Načítání"), gcsRequest, gcsOverwriteAll, gcsInsertAll, gcsSkipAll),
                   lrOK);
         // The missing file leaves no placeholder, so the numbers returned do not line up with the
         // list of files passed in. The result is still lrOK; only a line tells the user.
         ASSERT_EQ(ids.size(), 1);
         EXPECT_EQ(TStoreWorld::Content(W.Docs, ids[0]), QByteArray("tady"));
         EXPECT_TRUE(W.Lines().value(0).endsWith(u("neni.txt nenalezen!")));
     }},
    {"SavingOntoItsOwnOutputWritesNothing",
     [](TFilesWorld& W) {
         int32_t id = 0;
         ASSERT_EQ(W.Load(W.File(u("in/zprava.pdf"), QByteArray("%PDF zpráva").repeated(50)), id), lrOK);
         const QString out = W.Dir.file(u("out/zprava.pdf"));
         ASSERT_EQ(W.Docs->SaveDoc(id, out, pmProgress, u("Uložení"), nullptr, gcsRequest), lrOK);
         // The second save is told to overwrite, yet must leave the file alone because it already
         // holds the document. An unchanged inode shows that no new file took its place.
         const ino_t saved = Inode(out);
         ASSERT_EQ(W.Docs->SaveDoc(id, out, pmProgress, u("Uložení"), nullptr, gcsOverwriteAll), lrOK);
         EXPECT_EQ(Inode(out), saved);
     }},
    {"PastingACountOfZero",
     [](TFilesWorld& W) {
         // The 7 must be gone afterwards: a count of zero is a valid stream, which succeeds and
         // empties the list.
         QList<int32_t> ids{7};
         EXPECT_EQ(W.Docs->PasteDocs(0, QString(), QString(), 0, NewMemoryIStream(QByteArray(4, '\0')), ids,
                                     AllDocumentTypes, pmProgress, u("Vložení"), gcsRequest),
                   lrOK);
         EXPECT_TRUE(ids.isEmpty());
     }},
};

} // namespace

class DocumentFileEdges : public testing::TestWithParam<TEdgeCase>
{
};
TEST_P(DocumentFileEdges, AsLoadingPastingAndSavingBehave)
{
    TFilesWorld world;
    ASSERT_TRUE(world.Docs);
    GetParam().Check(world);
}
INSTANTIATE_TEST_SUITE_P(Cases, DocumentFileEdges, testing::ValuesIn(EdgeCases),
                         [](const testing::TestParamInfo<TEdgeCase>& i) { return std::string(i.param.Name); });

// ---------------------------------------------------------------- the questions

namespace {

// Answer is used twice: as the reply queued in the progress display and to pick the outcome that
// Check expects.
struct TAnswerCase
{
    const char* Name;
    TCollisionSolution Answer;
    std::function<void(TFilesWorld&, TCollisionSolution)> Check;
};
void PrintTo(const TAnswerCase& c, std::ostream* os)
{
    *os << c.Name;
}

// The same name in the topic: a stored foto.jpg, then another foto.jpg.
void SameName(TFilesWorld& W, TCollisionSolution Answer)
{
    // The widths 40 and 48 make the contents differ, so only the name collides. The folders a and
    // b let both files exist on disk.
    int32_t old = 0, id = 0;
    ASSERT_EQ(W.Load(W.File(u("a/foto.jpg"), Photo(40, 30)), old), lrOK);
    const QByteArray second = Photo(48, 30);
    W.World.Progress->Answers = {Answer};
    ASSERT_EQ(W.Load(W.File(u("b/foto.jpg"), second), id), lrOK);
    ASSERT_EQ(W.World.Progress->Questions.size(), 1);
    const auto& q = W.World.Progress->Questions[0];
    EXPECT_EQ(q.Caption, u("Přepsat dokument"));
    EXPECT_EQ(q.Info, u("Přepsat dokument foto.jpg?"));
    EXPECT_EQ(q.Names, QStringList({u("Přepsat"), u("Připojit původní"), u("Přidat jako nový")}));
    // Overwriting keeps the number and changes the content, joining keeps both, and adding gives a
    // new number with a numbered source name.
    switch (Answer) {
    case csOverwrite:
        EXPECT_EQ(id, old);
        EXPECT_EQ(W.Docs->Count(), 1);
        EXPECT_EQ(TStoreWorld::Content(W.Docs, old), second);
        break;
    case csSkip:
        EXPECT_EQ(id, old);
        EXPECT_EQ(W.Docs->Count(), 1);
        EXPECT_NE(TStoreWorld::Content(W.Docs, old), second);
        break;
    default:
        EXPECT_NE(id, old);
        EXPECT_EQ(W.Head(id).SourceName, u("foto (2).jpg"));
        EXPECT_EQ(TStoreWorld::Content(W.Docs, id), second);
    }
}

// The same content stored under another name.
void SameContent(TFilesWorld& W, TCollisionSolution Answer)
{
    // The names differ, so no question about overwriting can come up, and the duplicate question
    // is the only one.
    const QByteArray photo = Photo(40, 30);
    int32_t old = 0, id = 0;
    ASSERT_EQ(W.Load(W.File(u("puvodni.jpg"), photo), old), lrOK);
    // Counted before the second load, so that the checks can see whether a refused duplicate left
    // rows behind in the archive.
    const qsizetype rows = W.World.Archive->Rows.size();
    W.World.Progress->Answers = {Answer};
    ASSERT_EQ(W.Load(W.File(u("kopie.jpg"), photo), id, gcsRequest, gcsOverwriteAll, gcsRequest), lrOK);
    ASSERT_EQ(W.World.Progress->Questions.size(), 1);
    EXPECT_EQ(W.World.Progress->Questions[0].Names, QStringList({u("Původní"), u("Přeskočit"), u("Zdvojit")}));
    switch (Answer) {
    case csOverwrite:
    case csSkip:
        // Both answers store nothing new. The original's number comes back for csOverwrite, while
        // csSkip gives 0, so a caller must be ready for a successful load without a document.
        EXPECT_EQ(id, Answer == csOverwrite ? old : 0);
        EXPECT_EQ(TStoreWorld::Heads(W.Docs), QList<int32_t>{old});
        EXPECT_EQ(W.World.Archive->Rows.size(), rows);
        break;
    default:
        EXPECT_NE(id, old);
        EXPECT_EQ(W.Docs->Count(), 2);
        EXPECT_GT(W.World.Archive->Rows.size(), rows);
    }
}

// Deleting the source file afterwards.
void SourceFile(TFilesWorld& W, TCollisionSolution Answer)
{
    // Only DeleteSource is set to ask here, and csInsert is not offered, since the file can only
    // be deleted or kept.
    const QString file = W.File(u("smazat.txt"), "obsah");
    int32_t id = 0;
    W.World.Progress->Answers = {Answer};
    ASSERT_EQ(W.Load(file, id, gcsRequest, gcsOverwriteAll, gcsInsertAll, gcsRequest), lrOK);
    ASSERT_EQ(W.World.Progress->Questions.size(), 1);
    const auto& q = W.World.Progress->Questions[0];
    EXPECT_EQ(q.Caption, u("vymazat dokument"));
    EXPECT_EQ(q.Table, W.Dir.path());
    EXPECT_EQ(q.Info, u("Chcete vymazat dokument smazat.txt z původního umístění?"));
    EXPECT_EQ(q.Names, QStringList({u("Smazat"), u("Nechat")}));
    EXPECT_FALSE(q.Enabled.Contains(csInsert));
    // The document is stored whichever answer is given; the answer decides only about the file on
    // disk.
    EXPECT_NE(id, 0);
    EXPECT_EQ(QFile::exists(file), Answer != csOverwrite);
}

const TAnswerCase AnswerCases[] = {
    {"SameNameOverwrite", csOverwrite, SameName},   {"SameNameJoinOriginal", csSkip, SameName},
    {"SameNameAddAsNew", csInsert, SameName},       {"SameContentOriginal", csOverwrite, SameContent},
    {"SameContentSkip", csSkip, SameContent},       {"SameContentDouble", csInsert, SameContent},
    {"SourceDelete", csOverwrite, SourceFile},      {"SourceKeep", csSkip, SourceFile},
};

} // namespace

class DocumentLoadAnswers : public testing::TestWithParam<TAnswerCase>
{
};
TEST_P(DocumentLoadAnswers, EachAnswerDoesWhatItSays)
{
    // A new world for each answer, so numbers, questions and archive rows start from nothing.
    TFilesWorld world;
    ASSERT_TRUE(world.Docs);
    GetParam().Check(world, GetParam().Answer);
}
INSTANTIATE_TEST_SUITE_P(Cases, DocumentLoadAnswers, testing::ValuesIn(AnswerCases),
                         [](const testing::TestParamInfo<TAnswerCase>& i) { return std::string(i.param.Name); });

namespace {

// GoogleTest makes a new fixture object for every test, and with it a new store and folder.
class DocumentFiles : public testing::Test
{
protected:
    TFilesWorld W;
    // The names repeat from folder to folder, while the content is the index followed by the
    // folder: "0a", "1a", then "0b", "1b". So two calls collide by name but not by content, and
    // the last letter tells which version is stored.
    QStringList Files(int Count, const char* Folder)
    {
        QStringList files;
        for (int i = 0; i < Count; ++i)
            files << W.File(u(Folder) + u("/dokument") + QString::number(i) + u(".txt"), QByteArray::number(i) + Folder);
        return files;
    }
    // Runs all files as one batch, in which only a taken name leads to a question.
    TReadResult LoadAll(const QStringList& Files, QList<int32_t>& Ids)
    {
        return W.Docs->LoadDocs(0, QString(), QString(), 0, Files, Ids, AllDocumentTypes, pmProgress, u("Načítání"),
                                gcsRequest, gcsOverwriteAll, gcsInsertAll, gcsSkipAll);
    }
};

} // namespace

TEST_F(DocumentFiles, AnAnswerForAllIsAskedOncePerRun)
{
    QList<int32_t> ids;
    ASSERT_EQ(LoadAll(Files(3, "a"), ids), lrOK);
    // A single reply is queued for three collisions. It has to carry through the rest of the run,
    // hence one question.
    W.World.Progress->Answers = {csOverwriteAll};
    ASSERT_EQ(LoadAll(Files(3, "b"), ids), lrOK);
    ASSERT_EQ(W.World.Progress->Questions.size(), 1);
    EXPECT_TRUE(W.World.Progress->Questions[0].Enabled.Contains(csOverwriteAll));
    // The same list already held three numbers from the first run, so a size of 3 also shows that
    // a run replaces the list instead of adding to it.
    EXPECT_EQ(ids.size(), 3);
    EXPECT_EQ(W.Docs->Count(), 3);
    for (int32_t id : ids)
        EXPECT_TRUE(TStoreWorld::Content(W.Docs, id).endsWith("b"));
}

TEST_F(DocumentFiles, QuietModeStopsAtTheFirstConflictWhateverThePreset)
{
    QList<int32_t> ids;
    ASSERT_EQ(LoadAll(Files(2, "a"), ids), lrOK);
    // A global flag, put back right after the call and before any check, so that no early return
    // can leave it on for later tests.
    QuietMode = true;
    const TReadResult r = W.Docs->LoadDocs(0, QString(), QString(), 0, Files(2, "b"), ids, AllDocumentTypes, pmProgress,
                                           u("Načítání"), gcsOverwriteAll, gcsOverwriteAll, gcsInsertAll, gcsSkipAll);
    QuietMode = false;
    EXPECT_EQ(r, lrOK);
    // The preset gcsOverwriteAll would permit overwriting, but in quiet mode the run ends at the
    // first taken name. It reports lrOK with no numbers, and the old contents stay.
    EXPECT_TRUE(ids.isEmpty());
    for (int32_t id : TStoreWorld::Heads(W.Docs))
        EXPECT_TRUE(TStoreWorld::Content(W.Docs, id).endsWith("a"));
}

TEST_F(DocumentFiles, ABatchWithADamagedPhotoStoresAllThree)
{
    QByteArray damaged = Photo(64, 48);
    // A third of the photo is kept and 200 foreign bytes follow, so the file begins like a JPEG
    // but cannot be opened as a picture.
    damaged.truncate(damaged.size() / 3);
    damaged += QByteArray(200, '\x13');
    const QStringList files{W.File(u("1.jpg"), Photo(64, 48)), W.File(u("2.jpg"), damaged),
                            W.File(u("3.jpg"), Photo(80, 48))};
    QList<int32_t> ids;
    ASSERT_EQ(LoadAll(files, ids), lrOK);
    ASSERT_EQ(ids.size(), 3);
    // The damaged photo is stored as it is, in its place between the others. Its date comes from
    // the file's modification time, and one warning line names it.
    EXPECT_EQ(TStoreWorld::Content(W.Docs, ids[1]), damaged);
    EXPECT_EQ(W.Head(ids[1]).AcquisitionDate, QDateTimeToDateTime(QFileInfo(files[1]).lastModified()));
    EXPECT_EQ(W.World.Progress->Lines,
              QStringList({u("<icon=491> ") + u("Dokument ") + files[1] + u(" nelze otevřít!")}));
}

// ---------------------------------------------------------------- pasting

namespace {

// Writes the documents in the form PasteDocs reads, so the pasting tests run on what the store
// itself produces.
QByteArray StreamOf(const IDocumentSiteFilePtr& From, const QList<int32_t>& Ids)
{
    const IStreamPtr s = NewMemoryIStream();
    EXPECT_TRUE(TStoreWorld::Store(From).WriteDocStream(Ids, s));
    return s->AsMemory()->Data();
}

} // namespace

TEST_F(DocumentFiles, PastedDocumentsAskOnlyForATakenNumber)
{
    // A second store in the same world, with numbers of its own. That is how document 2 can exist
    // in both.
    const IDocumentSiteFilePtr source = W.World.Open(u("Zdroj_Doc"));
    TDocumentSiteRec a = TStoreWorld::Head(1, dtTxt, u("a.txt")), b = TStoreWorld::Head(2, dtPdf, u("b.pdf"));
    ASSERT_EQ(source->WriteDoc(a, NewMemoryIStream("první vložený"), pmNone, QString()), lrOK);
    ASSERT_EQ(source->WriteDoc(b, NewMemoryIStream("druhý vložený"), pmNone, QString()), lrOK);
    const QByteArray stream = StreamOf(source, {1, 2});
    for (const TCollisionSolution answer : {csOverwrite, csSkip}) {
        // Each round starts with an empty store, no recorded questions and stary.pdf under number
        // 2. Number 1 is free, so only the second document leads to a question.
        W.Docs->Clear();
        W.World.Progress->Questions.clear();
        ASSERT_EQ(W.Docs->WriteDoc(TStoreWorld::Head(2, dtPdf, u("stary.pdf")), NewMemoryIStream("starý"), pmNone, QString()),
                  lrOK);
        W.World.Progress->Answers = {answer};
        QList<int32_t> ids;
        ASSERT_EQ(W.Docs->PasteDocs(0, u("Vložené"), QString(), 0, NewMemoryIStream(stream), ids, AllDocumentTypes,
                                    pmProgress, u("Vložení"), gcsRequest),
                  lrOK);
        // Both numbers come back even when the old document is kept, because 2 then names the one
        // already there.
        EXPECT_EQ(ids, (QList<int32_t>{1, 2}));
        ASSERT_EQ(W.World.Progress->Questions.size(), 1);
        EXPECT_EQ(W.World.Progress->Questions[0].Info, u("Přepsat dokument stary.pdf?"));
        EXPECT_EQ(W.World.Progress->Questions[0].Names, QStringList({u("Přepsat"), u("Ponechat")}));
        EXPECT_EQ(TStoreWorld::Content(W.Docs, 1), QByteArray("první vložený"));
        // The caption passed to PasteDocs replaces that of the pasted document.
        EXPECT_EQ(W.Head(1).Caption, u("Vložené"));
        EXPECT_EQ(TStoreWorld::Content(W.Docs, 2), QByteArray(answer == csOverwrite ? "druhý vložený" : "starý"));
    }
}

TEST_F(DocumentFiles, APastedDuplicateGivesTheExistingNumberWithAWarning)
{
    const IDocumentSiteFilePtr source = W.World.Open(u("Zdroj_Doc"));
    // Equal content under different numbers and names, 5 here and 9 in the target, so the number
    // itself is free and only the content matches.
    ASSERT_EQ(source->WriteDoc(TStoreWorld::Head(5, dtTxt, u("x.txt")), NewMemoryIStream("stejný"), pmNone, QString()), lrOK);
    ASSERT_EQ(W.Docs->WriteDoc(TStoreWorld::Head(9, dtTxt, u("y.txt")), NewMemoryIStream("stejný"), pmNone, QString()),
              lrOK);
    const qsizetype rows = W.World.Archive->Rows.size();
    QList<int32_t> ids;
    ASSERT_EQ(W.Docs->PasteDocs(0, QString(), QString(), 0, NewMemoryIStream(StreamOf(source, {5})), ids,
                                AllDocumentTypes, pmProgress, u("Vložení"), gcsRequest),
              lrOK);
    // PasteDocs takes no setting for duplicates: the existing number is returned with a warning
    // line and without a question, and no archive rows are added.
    EXPECT_EQ(ids, QList<int32_t>{9});
    EXPECT_TRUE(W.World.Progress->Questions.isEmpty());
    EXPECT_EQ(TStoreWorld::Heads(W.Docs), QList<int32_t>{9});
    EXPECT_EQ(W.World.Archive->Rows.size(), rows);
    EXPECT_EQ(W.World.Progress->Lines, QStringList({u("<icon=491> Obsah dokumentu x.txt je shodný s y.txt (9)!")}));
}

TEST_F(DocumentFiles, ACutStreamEndsInAnErrorAndStoresNothingHalf)
{
    const IDocumentSiteFilePtr source = W.World.Open(u("Zdroj_Doc"));
    ASSERT_EQ(source->WriteDoc(TStoreWorld::Head(1, dtTxt, u("a.txt")), NewMemoryIStream("první"), pmNone, QString()), lrOK);
    ASSERT_EQ(source->WriteDoc(TStoreWorld::Head(2, dtTxt, u("b.txt")), NewMemoryIStream("druhý"), pmNone, QString()), lrOK);
    const QByteArray stream = StreamOf(source, {1, 2});
    // Cuts the stream at every length short of the whole, from 0 bytes up. Each cut must give
    // lrError, including one inside the count, unlike a complete count of zero.
    for (qsizetype n = 0; n < stream.size(); ++n) {
        W.Docs->Clear();
        QList<int32_t> ids;
        ASSERT_EQ(W.Docs->PasteDocs(0, QString(), QString(), 0, NewMemoryIStream(stream.left(n)), ids, AllDocumentTypes,
                                    pmProgress, u("Vložení"), gcsRequest),
                  lrError)
            << n;
        EXPECT_FALSE(W.Docs->GetLastErrorStr().isEmpty());
        // Documents read in full before the cut may stay in the store. What is there must match
        // the source exactly, with no partly written content.
        for (int32_t id : TStoreWorld::Heads(W.Docs))
            ASSERT_EQ(TStoreWorld::Content(W.Docs, id), TStoreWorld::Content(source, id)) << n;
    }
    // A count beyond what the stream holds is refused before anything is read.
    QByteArray huge = stream;
    // The stream opens with its count as a little-endian 32-bit number. Only that is changed; the
    // two documents behind it are intact.
    qToLittleEndian<int32_t>(INT32_MAX, huge.data());
    QList<int32_t> ids;
    W.Docs->Clear();
    EXPECT_EQ(W.Docs->PasteDocs(0, QString(), QString(), 0, NewMemoryIStream(huge), ids, AllDocumentTypes, pmProgress,
                                u("Vložení"), gcsRequest),
              lrError);
}

// ---------------------------------------------------------------- saving

class DocumentSave : public DocumentFiles
{
protected:
    void SetUp() override
    {
        // Document 4, with a date of its own, is what the saving tests write out. The date is
        // needed later for the check of the file's time.
        TDocumentSiteRec h = TStoreWorld::Head(4, dtPdf, u("zprava.pdf"));
        h.AcquisitionDate = EncodeDateTime(2023, 3, 4, 5, 6, 7, 0);
        ASSERT_EQ(W.Docs->WriteDoc(h, NewMemoryIStream(Content), pmNone, QString()), lrOK);
    }
    // 28 bytes in UTF-8 repeated 30000 times give 840000 bytes, enough for the store to split the
    // content into more than one part. The abort and read error test depends on that.
    const QByteArray Content = QByteArray("%PDF-1.4 uložený dokument ").repeated(30000);
};

TEST_F(DocumentSave, RenamingGivesAFreeRandomNameInTheFolder)
{
    const QString taken = W.File(u("zprava.pdf"), "jiný soubor");
    // On saving, csInsert means renaming: the existing file stays untouched and the document goes
    // beside it under a new name.
    W.World.Progress->Answers = {csInsert};
    ASSERT_EQ(W.Docs->SaveDoc(4, taken, pmProgress, u("Uložení"), nullptr, gcsRequest), lrOK);
    QFile keep(taken);
    ASSERT_TRUE(keep.open(QIODevice::ReadOnly));
    EXPECT_EQ(keep.readAll(), QByteArray("jiný soubor"));
    const QStringList saved = QDir(W.Dir.path()).entryList({u("zprava(*).pdf")}, QDir::Files);
    ASSERT_EQ(saved.size(), 1);
    // The number in parentheses is random, so the test can check only its form, one to six digits,
    // and that exactly one such file was made.
    EXPECT_TRUE(QRegularExpression(u("^zprava\\(\\d{1,6}\\)\\.pdf$")).match(saved[0]).hasMatch());
    QFile out(W.Dir.file(saved[0]));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_EQ(out.readAll(), Content);
}

TEST_F(DocumentSave, AnExistingFileIsOverwrittenOrSkippedAsAnswered)
{
    const QString target = W.File(u("jiny.pdf"), "cizí obsah");
    const auto contentOf = [&] {
        QFile f(target);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    };
    // The replies are used up in order, one for each of the three saves. Skipping counts as lrOK
    // although nothing is written, while aborting gives lrAbort.
    W.World.Progress->Answers = {csSkip, csAbort, csOverwrite};
    EXPECT_EQ(W.Docs->SaveDoc(4, target, pmProgress, u("Uložení"), nullptr, gcsRequest), lrOK);
    EXPECT_EQ(contentOf(), QByteArray("cizí obsah"));
    EXPECT_EQ(W.Docs->SaveDoc(4, target, pmProgress, u("Uložení"), nullptr, gcsRequest), lrAbort);
    EXPECT_EQ(contentOf(), QByteArray("cizí obsah"));
    EXPECT_EQ(W.Docs->SaveDoc(4, target, pmProgress, u("Uložení"), nullptr, gcsRequest), lrOK);
    EXPECT_EQ(contentOf(), Content);
    ASSERT_EQ(W.World.Progress->Questions.size(), 3);
    const auto& q = W.World.Progress->Questions[0];
    EXPECT_EQ(q.Caption, u("Přepsat dokument"));
    EXPECT_EQ(q.Table, W.Dir.path());
    EXPECT_EQ(q.Info, u("Přepsat dokument jiny.pdf?"));
    EXPECT_EQ(q.Names, QStringList({u("Přepsat"), u("Přeskočit"), u("Přejmenovat")}));
    // No document 99 exists, so the save fails at its header and the error text names the number.
    EXPECT_EQ(W.Docs->SaveDoc(99, target, pmProgress, u("Uložení"), nullptr, gcsRequest), lrError);
    EXPECT_EQ(W.Docs->GetLastErrorStr(), u("Nenalezena hlavička dokumentu 99"));
}

TEST_F(DocumentSave, AMissingFolderIsMadeAndTheFileTakesTheDocumentsDate)
{
    const QString target = W.Dir.file(u("a/b/c/zprava.pdf"));
    ASSERT_EQ(W.Docs->SaveDoc(4, target, pmProgress, u("Uložení"), nullptr, gcsRequest), lrOK);
    EXPECT_EQ(QFileInfo(target).size(), Content.size());
    // The file's modification time is the acquisition date set in SetUp, not the moment of saving.
    EXPECT_EQ(ModifiedUnix(target), DateTimeToUnix(EncodeDateTime(2023, 3, 4, 5, 6, 7, 0)));

    // An ordinary file stands where a folder would be needed, so the path below it cannot be made.
    // The error names the folder and not the target file.
    const QString blocker = W.File(u("soubor"), "x");
    EXPECT_EQ(W.Docs->SaveDoc(4, blocker + u("/pod/zprava.pdf"), pmProgress, u("Uložení"), nullptr, gcsRequest), lrError);
    EXPECT_EQ(W.Docs->GetLastErrorStr(), u("Chyba při založení adresáře \"") + blocker + u("/pod\""));
}

TEST_F(DocumentSave, AnAbortOrAReadErrorLeavesTheTargetAsItWas)
{
    const QString target = W.File(u("cil.pdf"), "předchozí obsah");
    const auto unchanged = [&] {
        QFile f(target);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("předchozí obsah"));
        // Hidden files are listed too, so a temporary file left behind by a failed save would show
        // here.
        EXPECT_EQ(QDir(W.Dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u("cil.pdf")});
    };
    // The callback asks for the abort as soon as it is called. Overwriting was already permitted,
    // and still the previous content must survive.
    EXPECT_EQ(W.Docs->SaveDoc(4, target, pmProgress, u("Uložení"), [](int, int, bool& Abort) { Abort = true; },
                              gcsOverwriteAll),
              lrAbort);
    unchanged();
    // The second part damaged: the read fails after the first was written.
    const IidaTablePtr& parts = TStoreWorld::Store(W.Docs).PartTable();
    TidaRecordBuffer rec(parts);
    // Found by document number and part index; parts count from 0, so 1 is the second.
    ASSERT_TRUE(parts->RecordFindF({4, 1}, rec.Data(), true));
    // The replacement is not valid part data, so the save meets the error only after it has begun
    // writing, and the target must still be whole.
    rec.Set(u("Data"), QVariant::fromValue(NewMemoryIStream("poškozeno")));
    ASSERT_TRUE(parts->RecordModify(rec.Data(), true));
    EXPECT_EQ(W.Docs->SaveDoc(4, target, pmProgress, u("Uložení"), nullptr, gcsOverwriteAll), lrError);
    unchanged();
}

} // namespace documentfilestest
