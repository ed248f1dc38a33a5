// The routines the documents share: type tables and file types, dialog
// filters, stored names, checksums against zlib, the compression of parts
// with its bound, the sort orders, the topic tree and the two clip forms.
#include "kernel/base/AnsiText.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/documents/store/DocumentRoutines.h"

#include <QRandomGenerator>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <zlib.h>

#include <ostream>

namespace documentroutinestest {

namespace {

// Literals are decoded as UTF-8, so the Czech texts below match only while this source file itself
// stays saved as UTF-8.
QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// The ELF hash of the object-file format, written here from its definition.
uint32_t ElfOf(const QByteArray& Bytes)
{
    // After each step the top four bits are folded back into bits 4 to 7 and then cleared, so h
    // stays below 2^28 and the next shift by four loses nothing. For "ab" h goes 0x61, then 0x610
    // + 0x62 = 0x672.
    uint32_t h = 0;
    for (const char c : Bytes) {
        // The cast to uint8_t matters for letters above 0x7F: where char is signed they would
        // otherwise be added as negative numbers and give another hash.
        h = (h << 4) + uint8_t(c);
        if (const uint32_t g = h & 0xF0000000u) {
            h ^= g >> 24;
            h &= ~g;
        }
    }
    return h;
}

// One row of the table-name test: the name, the suffix put to it and the name that must come out.
struct TTableNameCase
{
    const char* Name;
    const char* Suffix;
    const char* Expected;
};
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of the
// struct. Without it a failing row would be shown as raw bytes.
void PrintTo(const TTableNameCase& c, std::ostream* os)
{
    *os << c.Name << "+" << c.Suffix;
}

struct TTypeCase
{
    const char* File;
    TDocumentType Expected;
};
// The row with an empty file name is shown as "(none)", since nothing at all would be printed for
// it otherwise.
void PrintTo(const TTypeCase& c, std::ostream* os)
{
    *os << (*c.File ? c.File : "(none)");
}

} // namespace

class DocumentTableNames : public testing::TestWithParam<TTableNameCase>
{
};
TEST_P(DocumentTableNames, SuffixGoesInsideTheBracketsOfAnInMemoryName)
{
    // A name in angle brackets keeps its closing bracket last: "<Docs>" with "T" gives "<DocsT>",
    // while a plain "Docs" with "P" simply gets the suffix at its end.
    EXPECT_EQ(DocumentTableName(u(GetParam().Name), u(GetParam().Suffix)), u(GetParam().Expected));
}
INSTANTIATE_TEST_SUITE_P(Cases, DocumentTableNames,
                         testing::Values(TTableNameCase{"Docs", "P", "DocsP"}, TTableNameCase{"<Docs>", "T", "<DocsT>"},
                                         TTableNameCase{"MAPA_Doc", "X", "MAPA_DocX"}));

class DocumentTypesOfFiles : public testing::TestWithParam<TTypeCase>
{
};
TEST_P(DocumentTypesOfFiles, TheFirstTypeWithTheExtensionWins)
{
    EXPECT_EQ(DocumentTypeOfFile(u(GetParam().File)), GetParam().Expected);
}
// The rows also fix the edge cases: capitals in the extension do not matter, a dot in a directory
// name ("/tmp/a.b/README") does not count as an extension, and an empty name or an extension of no
// type gives dtUnknown.
INSTANTIATE_TEST_SUITE_P(Cases, DocumentTypesOfFiles,
                         testing::Values(TTypeCase{"PHOTO.JPG", dtPicture}, TTypeCase{"data.csv", dtTxt},
                                         TTypeCase{"clip.mp2", dtVideo}, TTypeCase{"addin.xlam", dtXls},
                                         TTypeCase{"archive.zip", dtUnknown}, TTypeCase{"/tmp/a.b/README", dtUnknown},
                                         TTypeCase{"Zpráva.PDF", dtPdf}, TTypeCase{"", dtUnknown}));

TEST(DocumentRoutines, TypeTablesHoldTwelveEntriesWordForWord)
{
    // The tables are indexed by the enum value itself, so their rows must stay in the order of the
    // enum. The samples are taken from different tables and different types, so a shifted row
    // shows up as a wrong text.
    EXPECT_EQ(DocumentTypeNames()[dtCalibration], u("Calibration"));
    EXPECT_EQ(DocumentTypeCaptions()[dtUrl], u("Odkaz na adresu url"));
    EXPECT_EQ(DocumentTypePluralCaptions()[dtUnknown], u("Všechny dokumenty"));
    EXPECT_EQ(DocumentTypeShortCaptions()[dtHtml], u("Web"));
    EXPECT_EQ(DocumentTypeFileMasks()[dtXls],
              u("*.xlsx;*.xlsm;*.xlsb;*.xls;*.xlam;*.xla;*.xll;*.xltx;*.xltm;*.xlt;*.xlw;*.xlm"));
    EXPECT_EQ(DocumentTypeDefaultExts()[dtVideo], u(".mpeg"));
    EXPECT_EQ(VideoPluginShortNames()[vpQuickTimePlayer], u("QTPV"));
}

TEST(DocumentRoutines, PictureFilterPutsAllPicturesFirstAndAllFilesLast)
{
    // The filter is built from a set of bits, one for each type; the picture entry comes before
    // the PDF entry in the result.
    const TDocumentTypesMask types = DocumentTypeBit(dtPicture) | DocumentTypeBit(dtPdf);
    const QString pictures = DocumentTypeFileMasks()[dtPicture];
    const QString both = pictures + u(";*.pdf");
    // An entry has the form "caption (masks)|masks|", and the closing bar is there after the last
    // entry too. Entries can therefore be joined by plain concatenation, as the expectations below
    // do.
    const QString plain = u("Obrázek (") + pictures + u(")|") + pictures + u("|Soubor Adobe PDF (*.pdf)|*.pdf|");
    EXPECT_EQ(GetPictureFileFilter(types, false, false), plain);
    // The second argument puts one group in front whose masks are those of both chosen types
    // joined by a semicolon, so it takes in the PDF files as well. The third argument appends the
    // entry for all files at the end.
    EXPECT_EQ(GetPictureFileFilter(types, true, false), u("Všechny obrázky (") + both + u(")|") + both + u("|") + plain);
    EXPECT_EQ(GetPictureFileFilter(types, false, true), plain + u("Všechny soubory (*.*)|*.*|"));
    EXPECT_EQ(GetPictureFileFilter(types, true, true),
              u("Všechny obrázky (") + both + u(")|") + both + u("|") + plain + u("Všechny soubory (*.*)|*.*|"));
    // Unsupported documents alone make no group of all pictures.
    EXPECT_EQ(GetPictureFileFilter(DocumentTypeBit(dtUnknown), true, false),
              u("Nepodporovaný dokument (*.*)|*.*|"));
}

TEST(DocumentRoutines, SourceNameKeepsSixtyFourCharactersAndCutsLongerOnes)
{
    // 60 letters and ".jpg" make exactly 64 characters, the longest name that passes through
    // unchanged; only the directory is dropped.
    const QString kept = QString(60, QLatin1Char('a')) + u(".jpg");
    EXPECT_EQ(DocumentSourceName(u("/data/fotky/") + kept), kept);

    // The name is 14 + 47 + 4 = 65 characters, one above the limit, and its accented letters make
    // the hash depend on the ANSI encoding.
    const QString path = u("/data/fotky/") + u("Žluťoučký kůň ") + QString(47, QLatin1Char('b')) + u(".jpg");
    // Guards the premise of the test: were the literal changed to a shorter name, nothing would be
    // cut and the checks below would mean nothing.
    ASSERT_EQ(QFileInfo(path).fileName().size(), 65);
    const QString name = DocumentSourceName(path);
    // A cut name is 52 characters of the old one, a number of at most six digits in brackets and
    // the extension. With ".jpg" that is at most 52 + 1 + 6 + 1 + 4 = 64 characters.
    const QRegularExpressionMatch m = QRegularExpression(u("^(.{52})\\((\\d{1,6})\\)\\.jpg$")).match(name);
    ASSERT_TRUE(m.hasMatch()) << name.toStdString();
    EXPECT_EQ(m.captured(1), QFileInfo(path).fileName().left(52));
    // The number is the hash of the whole path, not of the name alone, so equal long names from
    // different directories can still be told apart. The remainder by 1000000 keeps it to six
    // digits; it is compared as a number because it may have fewer.
    EXPECT_EQ(m.captured(2).toUInt(), ElfOf(AnsiEncode(path)) % 1000000u);
    EXPECT_LE(name.size(), 64);
}

TEST(DocumentRoutines, RandomFileNameNumbersTheCutBaseName)
{
    // Only the shape is checked, as the number differs from call to call: the 70 letters are cut
    // to 52 and the directory is gone.
    const QString name = RandomFileName(u("/tmp/") + QString(70, QLatin1Char('x')) + u(".pdf"));
    EXPECT_TRUE(QRegularExpression(u("^x{52}\\(\\d{1,6}\\)\\.pdf$")).match(name).hasMatch()) << name.toStdString();
}

TEST(DocumentRoutines, Adler32FromOneIsTheStandardOneFromZeroTheStores)
{
    // From 1 the low sum is 1 + 97 + 98 + 99 = 295 (0x127) and the high one 98 + 196 + 295 = 589
    // (0x24D). From 0 they are 294 (0x126) and 97 + 195 + 294 = 586 (0x24A), so the two starting
    // values must not be mixed when checksums are compared.
    EXPECT_EQ(CalcAdler32(1, "abc", 3, 0), 0x024D0127u);
    EXPECT_EQ(CalcAdler32(0, "abc", 3, 0), 0x024A0126u);
    // The result for one piece serves as the start for the next, so data read in pieces gives the
    // same sum as the whole.
    EXPECT_EQ(CalcAdler32(CalcAdler32(0, "ab", 2, 1), "c", 1, 1), 0x024A0126u);
    // Null data gives 1 whatever the start and the length, as zlib's own function does; with 2 as
    // the last argument the result is 0 and not a sum.
    EXPECT_EQ(CalcAdler32(0, nullptr, 5, 0), 1u);
    EXPECT_EQ(CalcAdler32(0, "abc", 3, 2), 0u);
}

TEST(DocumentRoutines, Adler32EqualsZlibForEveryLengthUpToTenThousand)
{
    // The fixed seed gives the same bytes in every run, so a failing length can be reproduced.
    QRandomGenerator g(11);
    QByteArray data(10000, Qt::Uninitialized);
    for (char& c : data)
        c = char(g.bounded(256));
    // 0xFF bytes make the sums grow fastest: the reduction after each block
    // must still keep them in 32 bits.
    QByteArray high(10000, char(0xFF));
    // Going through each length from 0 to 10000 covers the empty buffer as well as the lengths
    // just below, at and just above a block boundary, wherever the blocks end.
    for (const QByteArray& buffer : {data, high})
        for (int length = 0; length <= 10000; ++length) {
            // Spreads the starting values over the range below 65521, the modulus of Adler-32, so
            // the low sum is always a valid one. The product wraps in 32 bits by intent of
            // unsigned arithmetic; length 0 starts at 0 and length 1 at 49009.
            const uint32_t start = uint32_t(length) * 2654435761u % 65521u;
            const uint32_t expected =
                uint32_t(adler32(start, reinterpret_cast<const Bytef*>(buffer.constData()), uInt(length)));
            // The last argument may be 0 or 1 with the same result. ASSERT stops at the first
            // wrong length instead of reporting thousands of them.
            ASSERT_EQ(CalcAdler32(start, buffer.constData(), length, 0), expected) << length;
            ASSERT_EQ(CalcAdler32(start, buffer.constData(), length, 1), expected) << length;
        }
}

TEST(DocumentRoutines, CompressionRoundTripsInZlibsOwnStreamForm)
{
    const QByteArray text = QByteArray("Protokol o nehodě ").repeated(4000);
    // The work is done in place, so the original is kept aside for the comparisons.
    QByteArray data = text;
    ASSERT_TRUE(CompressStreamInPlace(data));
    EXPECT_LT(data.size(), text.size() / 10);
    // zlib's stream form: uncompress reads it without any length before it.
    uLongf length = uLongf(text.size());
    // The variable length carries the size of this buffer into uncompress and the number of bytes
    // written out of it, so it has to be set before the call.
    QByteArray plain(text.size(), Qt::Uninitialized);
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(plain.data()), &length,
                         reinterpret_cast<const Bytef*>(data.constData()), uLong(data.size())),
              Z_OK);
    EXPECT_EQ(plain, text);
    ASSERT_TRUE(DecompressStreamInPlace(data, DocumentPartSize));
    EXPECT_EQ(data, text);

    // The same round trip through the stream overloads: compressed in a memory stream, then
    // inflated through the interface pointer.
    TMemoryIStream stream(text);
    ASSERT_TRUE(CompressStreamInPlace(stream));
    const IStreamPtr whole = NewMemoryIStream(stream.Data());
    ASSERT_TRUE(DecompressWholeStream(whole, DocumentPartSize));
    EXPECT_EQ(whole->AsMemory()->Data(), text);
    // After inflating, the stream stands at its beginning, so a caller can read it without seeking
    // first.
    EXPECT_EQ(whole->AsMemory()->Position(), 0);
}

TEST(DocumentRoutines, BadStreamsDoNotInflateAndStayAsTheyWere)
{
    // A valid stream that inflates to one byte more than a part may hold, so that the bound alone
    // is the reason for its refusal.
    QByteArray packed = QByteArray(DocumentPartSize + 1, 'z');
    ASSERT_TRUE(CompressStreamInPlace(packed));
    QByteArray exact = QByteArray(DocumentPartSize, 'z');
    ASSERT_TRUE(CompressStreamInPlace(exact));
    // Half of a valid stream: it begins well but ends before the data and the closing checksum are
    // complete.
    QByteArray cut = exact.left(exact.size() / 2);
    const QByteArray garbage("this is no zlib stream at all");
    for (const QByteArray& bad : {garbage, cut, packed}) {
        QByteArray data = bad;
        EXPECT_FALSE(DecompressStreamInPlace(data, DocumentPartSize));
        // A refused input must be left byte for byte as it was, so a caller still has the stored
        // form after a failure.
        EXPECT_EQ(data, bad);
        const IStreamPtr s = NewMemoryIStream(bad);
        EXPECT_FALSE(DecompressWholeStream(s, DocumentPartSize));
        EXPECT_EQ(s->AsMemory()->Data(), bad);
    }
    // The most a part holds still inflates.
    EXPECT_TRUE(DecompressStreamInPlace(exact, DocumentPartSize));
    // Taken with the refusal above, this fixes the bound as inclusive: DocumentPartSize bytes
    // pass, one more does not.
    EXPECT_EQ(exact.size(), DocumentPartSize);
}

namespace {

// Builds a record with just the fields the orders look at. The name goes into both SourceName and
// Caption, so the same data serve the tests of both orders.
TDocumentObjectRec Doc(const char* Site, int32_t Id, TDateTime Date, const char* Topic = "", const char* Name = "",
                       TDocumentType Type = dtUnknown)
{
    TDocumentObjectRec d;
    d.Site = u(Site);
    d.Head.DocId = Id;
    d.Head.AcquisitionDate = Date;
    d.TopicName = u(Topic);
    d.Head.SourceName = u(Name);
    d.Head.Caption = u(Name);
    d.Head.DocType = Type;
    return d;
}

// Writes the order as site and number, such as "A3 A9"; a document with an empty site shows as its
// number alone.
QString Order(const TDocumentObjectRecs& Docs)
{
    QStringList ids;
    for (const TDocumentObjectRec& d : Docs)
        ids << d.Site + QString::number(d.Head.DocId);
    return ids.join(u(" "));
}

struct TSortCase
{
    TDocumentSortBy SortBy;
    const char* Name;
    const char* Expected;
};
void PrintTo(const TSortCase& c, std::ostream* os)
{
    *os << c.Name;
}

} // namespace

class SortDocsBy : public testing::TestWithParam<TSortCase>
{
};
TEST_P(SortDocsBy, OrderThenSiteThenNumber)
{
    // Dates count days, so .5 is noon and 0.2 / 86400 is a fifth of a second. Document A9 is thus
    // slightly newer than A3, yet within the same second.
    const TDateTime today = 46000.5, yesterday = 45999.5;
    // The starting order B4 A9 A3 7 is none of the expected ones, so a sort that did nothing would
    // fail in each case.
    TDocumentObjectRecs docs{Doc("B", 4, yesterday, "Nehody", "c.pdf", dtPdf),
                             Doc("A", 9, today + 0.2 / 86400, "Mosty", "a.jpg", dtPicture),
                             Doc("A", 3, today, "Mosty", "b.txt", dtTxt),
                             Doc("", 7, yesterday, "Chodníky", "a.jpg", dtPicture)};
    SortDocs(docs, GetParam().SortBy);
    EXPECT_EQ(Order(docs), u(GetParam().Expected));
}
// Equal keys fall back to the site, the empty one first, then to the number. That is why 7 stands
// before A3 when sorting by number, and before A9 where both share the name "a.jpg". The lambda
// uses Name as the name of the test, so it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SortDocsBy,
    testing::Values(TSortCase{dsbDocId, "number", "7 A3 A9 B4"},
                    // "Ch" is the letter after "h": Chodníky before Mosty.
                    TSortCase{dsbTopic, "topic", "7 A3 A9 B4"}, TSortCase{dsbSourceName, "name", "7 A9 A3 B4"},
                    TSortCase{dsbCaption, "caption", "7 A9 A3 B4"}, TSortCase{dsbType, "type", "7 A9 B4 A3"},
                    // Within one second the two of today are equal, then by site and number.
                    TSortCase{dsbDate, "date", "A3 A9 7 B4"}),
    [](const testing::TestParamInfo<TSortCase>& i) { return std::string(i.param.Name); });

TEST(DocumentRoutines, PreferredTopicOrdersByThePlaceOnItsPath)
{
    // The topics are looked up as text within the preferred path "A\B", counting places from 1.
    // The records start in the reverse of the expected order.
    TDocumentObjectRecs docs{Doc("", 1, 45000, "C"), Doc("", 2, 45000, "B"), Doc("", 3, 45000, "A\\B"),
                             Doc("", 4, 45001, "A")};
    SortDocsByPrefferedTopic(docs, u("A\\B"));
    // A and A\B at place 1 (the newer first), B at 3, C not on the path.
    EXPECT_EQ(Order(docs), u("4 3 2 1"));
}

TEST(DocumentRoutines, TopicTreeWithoutAStoreIsTheRootAlone)
{
    // A null store is allowed: the tree still gets its root node, and that node has the focus.
    TcrTreeView tree;
    LoadTopicTree(tree, nullptr);
    ASSERT_EQ(tree.RootNodeCount(), 1);
    EXPECT_EQ(tree.FocusedNode(), tree.GetFirstChild(tree.RootNode()));
    EXPECT_EQ(tree.ChildCount(tree.GetFirstChild(tree.RootNode())), 0);
}

namespace {

// A store of topics only; everything else is never asked.
class TTopicsOnly : public IDocumentSiteFile
{
public:
    TDocumentTopicRecs Topics;
    // Keeps the progress mode and the caption of the last ReadTopics call, so the test can check
    // what the tree loader passed.
    QString ReadMode;
    TReadResult ReadTopics(TProgressMode Mode, const QString& Caption, const QString&,
                           const TDocumentTopicProc& Proc) override
    {
        // Topics are handed over synchronously and in list order, so the tree is complete when the
        // call returns.
        ReadMode = QString::number(int(Mode)) + u(" ") + Caption;
        for (const TDocumentTopicRec& t : Topics)
            Proc(t);
        return lrOK;
    }
    // The remaining overrides are here only because the class could not be instantiated without
    // them. They answer with empty values or failure, so a loader that relied on one of them would
    // get no data.
    TIdaFullName GetFullName() override { return {}; }
    QString GetSessionName() override { return {}; }
    QString GetDatabaseName() override { return {}; }
    QString GetTableName() override { return {}; }
    QString GetPassword() override { return {}; }
    QString GetLastErrorStr() override { return {}; }
    bool ReadHead(int32_t, TDocumentSiteRec&) override { return false; }
    TReadResult ReadDocData(int32_t, const IStreamPtr&, TProgressMode, const QString&,
                            const TDocumentProgressProc&) override { return lrError; }
    bool Exists(int32_t) override { return false; }
    int32_t UniqueDocId() override { return 0; }
    QString UniqueDocName(int32_t, const QString&) override { return {}; }
    bool FindDoc(int32_t, const QString&, TDocumentSiteRec&) override { return false; }
    bool FindDuplicate(int32_t, uint32_t, TDocumentSiteRec&) override { return false; }
    TReadResult ReadDocs(TProgressMode, const QString&, const QString&, const TDocumentSiteProc&) override { return lrError; }
    TReadResult ReadDocsSel(TProgressMode, const QString&, const QString&, const QString&,
                            const TDocumentSiteProc&) override { return lrError; }
    TReadResult ReadParts(TProgressMode, const QString&, const QString&, const TDocumentPartProc&) override { return lrError; }
    bool DeletePart(int32_t, int32_t) override { return false; }
    bool AddHead(const TDocumentSiteRec&) override { return false; }
    bool AddPart(const TDocumentPartRec&) override { return false; }
    bool ModifyHead(const TDocumentSiteRec&) override { return false; }
    TReadResult ModifyDoc(const TDocumentSiteRec&, const IStreamPtr&, TProgressMode, const QString&) override { return lrError; }
    TReadResult WriteDoc(TDocumentSiteRec, const IStreamPtr&, TProgressMode, const QString&) override { return lrError; }
    TReadResult LoadDocs(int32_t, const QString&, const QString&, TDateTime, const QStringList&, QList<int32_t>&,
                         TDocumentTypesMask, TProgressMode, const QString&, TTriStateCollision, TTwoStateCollision,
                         TTriStateCollision, TTwoStateCollision) override { return lrError; }
    TReadResult LoadDoc(int32_t, const QString&, const QString&, TDateTime, const QString&, int32_t&, TProgressMode,
                        const QString&, TTriStateCollision, TTwoStateCollision, TTriStateCollision,
                        TTwoStateCollision) override { return lrError; }
    TReadResult PasteDocs(int32_t, const QString&, const QString&, TDateTime, const IStreamPtr&, QList<int32_t>&,
                          TDocumentTypesMask, TProgressMode, const QString&, TTwoStateCollision) override { return lrError; }
    TReadResult SaveDoc(int32_t, const QString&, TProgressMode, const QString&, const TDocumentProgressProc&,
                        TTriStateCollision) override { return lrError; }
    TReadResult DeleteDoc(int32_t, TProgressMode, const QString&) override { return lrError; }
    TReadResult DeleteDocs(const QList<int32_t>&, TProgressMode, const QString&) override { return lrError; }
    TReadResult CopyDocTo(const IDocumentSiteFilePtr&, const QString&, int32_t, TProgressMode, const QString&,
                          TTwoStateCollision) override { return lrError; }
    TReadResult CopyDocsTo(const IDocumentSiteFilePtr&, const QString&, const QList<int32_t>&, TProgressMode,
                           const QString&, TTwoStateCollision) override { return lrError; }
    int32_t WriteTopic(const QString&) override { return 0; }
    QString ReadTopic(int32_t, const QString&) override { return {}; }
    bool ModifyTopic(int32_t, const QString&) override { return false; }
    bool ExistsTopic(int32_t) override { return false; }
    bool ExistsTopic(const QString&) override { return false; }
    int32_t FindTopic(const QString&) override { return 0; }
    bool DeleteTopic(int32_t) override { return false; }
    int Count() override { return 0; }
    QString AppName() override { return {}; }
    void Close() override {}
    void Clear() override {}
    void ClearDoc(int32_t) override {}
    IDocumentSiteFilePtr Duplicate() override { return nullptr; }
};

} // namespace

TEST(DocumentRoutines, TopicTreeMakesTheMissingLevelsWithoutCodes)
{
    auto store = std::make_shared<TTopicsOnly>();
    // The first two topics have a parent level "A" that is no topic of its own, and the second
    // writes it in lower case.
    store->Topics = {{5, u("A\\B")}, {6, u("a\\C")}, {7, u("Mosty")}};
    TcrTreeView tree;
    LoadTopicTree(tree, store);
    EXPECT_EQ(store->ReadMode, QString::number(int(pmProgress)) + u(" Načítání témat"));
    // The node returned by RootNode is the tree's own; the base topic that the user sees is its
    // first child.
    const PVirtualNode root = tree.GetFirstChild(tree.RootNode());
    ASSERT_TRUE(root);
    EXPECT_EQ(tree.GetNodeData<TDocumentTopicNode>(root)->Name, u("Základní téma"));
    EXPECT_EQ(tree.GetNodeData<TDocumentTopicNode>(root)->Code, 0);
    EXPECT_TRUE(tree.Selected(root));
    EXPECT_TRUE(tree.Expanded(root));
    ASSERT_EQ(tree.ChildCount(root), 2);
    const PVirtualNode a = tree.GetFirstChild(root);
    EXPECT_EQ(tree.GetNodeData<TDocumentTopicNode>(a)->Name, u("A"));
    // Code 0 marks a level made only to hold its children; the codes 5, 6 and 7 come from the
    // store.
    EXPECT_EQ(tree.GetNodeData<TDocumentTopicNode>(a)->Code, 0);
    // "a\C" goes under the same A: levels compare without regard to case.
    ASSERT_EQ(tree.ChildCount(a), 2);
    const PVirtualNode b = tree.GetFirstChild(a);
    EXPECT_EQ(tree.GetNodeData<TDocumentTopicNode>(b)->Name, u("B"));
    EXPECT_EQ(tree.GetNodeData<TDocumentTopicNode>(b)->Code, 5);
    // Siblings keep the order of reading: C comes after B under A, and "Mosty" after A under the
    // base topic.
    EXPECT_EQ(tree.GetNodeData<TDocumentTopicNode>(tree.GetNextSibling(b))->Code, 6);
    EXPECT_EQ(tree.GetNodeData<TDocumentTopicNode>(tree.GetNextSibling(a))->Code, 7);
}

// ---------------------------------------------------------------- clips

namespace {

// The two clips cover the awkward values: letters outside ASCII, an empty password and the largest
// 32-bit number, 2147483647.
TDocumentClips CzechClips()
{
    TDocumentClip a;
    a.Table = {u("Dokumentace"), u("NEHODY_Doc"), u("heslo")};
    a.Id = 1250;
    TDocumentClip b;
    b.Table = {u("Řízení"), u("Úseky_Doc"), QString()};
    b.Id = 2147483647;
    return {a, b};
}

} // namespace

TEST(DocumentClips, TextAndStreamFormsRoundTrip)
{
    const TDocumentClips clips = CzechClips();
    EXPECT_EQ(StrToDocumentClips(DocumentClipsToStr(clips)), clips);
    EXPECT_EQ(StreamToDocumentClips(DocumentClipsToStream(clips)), clips);
    // No clips and an empty text stand for each other in both directions.
    EXPECT_EQ(DocumentClipsToStr({}), QString());
    EXPECT_TRUE(StrToDocumentClips(QString()).isEmpty());
}

TEST(DocumentClips, APasswordWithSemicolonSurvivesOnlyTheStream)
{
    TDocumentClips clips = CzechClips();
    // The text form uses the semicolon to part the fields, so one inside a password moves the
    // fields after it. The stream form stores the length of each text and is not disturbed.
    clips[0].Table.Password = u("ta;jné");
    EXPECT_EQ(StreamToDocumentClips(DocumentClipsToStream(clips)), clips);
    EXPECT_NE(StrToDocumentClips(DocumentClipsToStr(clips)), clips);
}

TEST(DocumentClips, AClipWithoutSemicolonIsReadAsTheWholeText)
{
    // The backslash parts the clips, so this text gives two. With no semicolon in it, the whole
    // piece is taken both as the database name and as the number: "Dokumenty" is no number and
    // gives 0, "42" gives 42.
    const TDocumentClips odd = StrToDocumentClips(u("Dokumenty\\42"));
    ASSERT_EQ(odd.size(), 2);
    EXPECT_EQ(odd[0].Table.DatabaseName, u("Dokumenty"));
    EXPECT_TRUE(odd[0].Table.TableName.isEmpty());
    EXPECT_TRUE(odd[0].Table.Password.isEmpty());
    EXPECT_EQ(odd[0].Id, 0);
    EXPECT_EQ(odd[1].Table.DatabaseName, u("42"));
    EXPECT_EQ(odd[1].Id, 42);
}

TEST(DocumentClips, ACutOrOverstatedStreamGivesNoClips)
{
    const QByteArray whole = DocumentClipsToStream(CzechClips())->AsMemory()->Data();
    // Each shorter beginning of the stream is tried, the empty one included. Even when the first
    // clip is whole the result must be empty: the list is read completely or not at all.
    for (qsizetype n = 0; n < whole.size(); ++n)
        ASSERT_TRUE(StreamToDocumentClips(NewMemoryIStream(whole.left(n))).isEmpty()) << n;
    QByteArray huge = whole;
    // The first four bytes are the count of clips, low byte first; they become 0x7FFFFFFF, far
    // more than the stream can hold. The reader must end with no clips and not trust the count.
    huge[0] = char(0xFF), huge[1] = char(0xFF), huge[2] = char(0xFF), huge[3] = char(0x7F);
    EXPECT_TRUE(StreamToDocumentClips(NewMemoryIStream(huge)).isEmpty());
    // A text length of 2^31 - 1 in the first clip.
    QByteArray longText = whole;
    // Here the count stays right and bytes 4 to 7, the length of the first text, are overstated
    // instead. Writing to the copy leaves the original bytes untouched, so this case differs from
    // a good stream in that length alone.
    longText[4] = char(0xFF), longText[5] = char(0xFF), longText[6] = char(0xFF), longText[7] = char(0x7F);
    EXPECT_TRUE(StreamToDocumentClips(NewMemoryIStream(longText)).isEmpty());
}

} // namespace documentroutinestest
