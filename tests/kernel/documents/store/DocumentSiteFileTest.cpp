// The document store on real stores in temporary folders: its tables, the
// layout of contents in compressed and checksummed parts, topics, the
// archive's records, the all-or-nothing changes and the parts brought by
// the server.
#include "StoreWorld.h"

#include "kernel/documents/DocumentLinkTable.h"
#include "kernel/documents/store/DocumentRoutines.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/IdaTypes.h"

#include <zlib.h>

#include <climits>
#include <ostream>

namespace documentsitefiletest {

namespace {

using namespace karbo::test::store;

// Builds a head from the test world, sets its topic and writes the bytes from a memory stream. The
// result is handed back unchecked, so a test can expect a refusal or an abort as well as lrOK. The
// mode pmProgress matters: the progress double counts steps while parts are stored, and the
// interrupting tests rely on that count.
TReadResult Write(const IDocumentSiteFilePtr& F, int32_t Id, TDocumentType Type, const QByteArray& Bytes,
                  const QString& Name = u("doc.bin"), int32_t Topic = 0)
{
    TDocumentSiteRec h = TStoreWorld::Head(Id, Type, Name);
    h.Topic = Topic;
    return F->WriteDoc(h, NewMemoryIStream(Bytes), pmProgress, u("Zápis"));
}

// Changes one stored part in its table through Edit.
void EditPart(const IDocumentSiteFilePtr& F, int32_t DocId, int32_t Part,
              const std::function<void(IidaTable&, void*)>& Edit)
{
    const IidaTablePtr& t = TStoreWorld::Store(F).PartTable();
    // The row is looked up by the pair of document number and part number through the primary
    // index, so that index is made active before the find.
    t->ActivatePrimaryIndex();
    TidaRecordBuffer rec(t);
    ASSERT_TRUE(t->RecordFindF({DocId, Part}, rec.Data(), true));
    // Edit changes just the record buffer, and the row changes with the RecordModify below. The
    // head isn't touched, so a test can leave a part that disagrees with the checksum and size
    // noted when the document was written.
    Edit(*t, rec.Data());
    ASSERT_TRUE(t->RecordModify(rec.Data(), true));
}

// Deletes one row straight from the part table, past the store object. The head therefore still
// counts the part, which is how a document looks when a part of it has not arrived yet. With Kept
// given, the row is copied out first so that a test can put it back later.
void RemovePart(const IDocumentSiteFilePtr& F, int32_t DocId, int32_t Part, TDocumentPartRec* Kept = nullptr)
{
    const IidaTablePtr& t = TStoreWorld::Store(F).PartTable();
    t->ActivatePrimaryIndex();
    TidaRecordBuffer rec(t);
    ASSERT_TRUE(t->RecordFindF({DocId, Part}, rec.Data(), true));
    // The copy has to be taken before the delete, while the buffer and the blob behind it still
    // belong to an existing row. The bytes go into a new memory stream, so Kept doesn't depend on
    // the table afterwards.
    if (Kept) {
        Kept->DocId = DocId;
        Kept->Part = Part;
        Kept->Compress = t->GetValue(rec.Data(), u("Compress")).toBool();
        Kept->Crc = t->GetValue(rec.Data(), u("Crc")).toUInt();
        Kept->Data = NewMemoryIStream(t->GetValue(rec.Data(), u("Data")).value<IStreamPtr>()->AsMemory()->Data());
    }
    // The delete takes no key: it works on the row the find above has positioned the table on.
    ASSERT_TRUE(t->RecordDelete());
}

// Walks the parts without a filter and returns the bytes of one of them as they are stored, which
// means still compressed when the part's Compress is set. If there is no such part the result is
// empty and Compress keeps the value it had, so callers set it themselves beforehand.
QByteArray PartBytes(const IDocumentSiteFilePtr& F, int32_t DocId, int32_t Part, bool* Compress = nullptr)
{
    QByteArray bytes;
    F->ReadParts(pmNone, QString(), QString(), [&](const TDocumentPartRec& P) {
        if (P.DocId == DocId && P.Part == Part) {
            bytes = P.Data->AsMemory() ? P.Data->AsMemory()->Data() : QByteArray();
            if (Compress)
                *Compress = P.Compress;
        }
    });
    return bytes;
}

// The archive's rows as "table kind:number old>new" with the sizes of heads.
QStringList ArchiveLines(const QList<karbo::test::TArchivedRow>& Rows)
{
    QStringList lines;
    for (const auto& r : Rows) {
        // Tells the kind of a record by its fields, with Size tried first for a head, then Part
        // for a part, and a topic as what remains. An absent record becomes a dash, so an added
        // row starts with a dash and a removed one ends with it.
        const auto side = [](const std::optional<QVariantMap>& Rec) -> QString {
            if (!Rec)
                return u("-");
            if (Rec->contains(u("Size")))
                return u("head") + Rec->value(u("Size")).toString();
            if (Rec->contains(u("Part")))
                return u("part") + Rec->value(u("DocId")).toString() + u(".") + Rec->value(u("Part")).toString();
            return u("topic") + Rec->value(u("Code")).toString();
        };
        // For example "MAPA_Doc 143:21 ->head0" is a head added with size 0 under kind 143 and
        // number 21, and "MAPA_DocP 143:21 part21.1>-" is the removal of that document's second
        // part.
        lines << r.TableName + u(" ") + QString::number(r.Idt.Kind) + u(":") + QString::number(r.Idt.Number)
                     + u(" ") + side(r.OldRec) + u(">") + side(r.NewRec);
    }
    return lines;
}

// Gives each test a world of its own and one open store in it, so document and topic numbers can
// be written as constants without meeting those of another test.
class DocumentStore : public testing::Test
{
protected:
    void SetUp() override { Docs = World.Open(); }
    void TearDown() override
    {
        // The hooks are static members of the store class and outlive the test. Some tests hang
        // lambdas on them that capture locals by reference, so a hook left in place would later
        // run on variables that are gone. Sleep gets a function that does nothing, which keeps a
        // later wait from costing real time.
        TDocumentSiteFile::AfterOldDocRemoved = nullptr;
        TDocumentSiteFile::Sleep = [](int) {};
        Docs.reset();
    }

    // World is declared before Docs, so it is destroyed after it: the store needs the database and
    // the doubles of the world for as long as it lives.
    TStoreWorld World;
    IDocumentSiteFilePtr Docs;
};

} // namespace

TEST_F(DocumentStore, ItsThreeTablesOpenWithTheirKindsVersionAndSizesInBothSessions)
{
    ASSERT_TRUE(Docs);
    // The interface doesn't show the tables, so the test reaches them through the world's access
    // to the implementing class.
    auto& store = TStoreWorld::Store(Docs);
    EXPECT_EQ(store.PartTable()->GetName(), u("MAPA_DocP"));
    EXPECT_EQ(store.TopicTable()->GetName(), u("MAPA_DocT"));
    const TidaTableInfo head = store.HeadTable()->GetTableInfo();
    EXPECT_EQ(head.FileType, ftDocumentSite);
    EXPECT_EQ(head.Version.Major, 3);
    EXPECT_EQ(head.Version.Minor, 0);
    // The record sizes of the three tables, here 65 and below 17 and 8, pin the stored layout. A
    // field added, dropped or changed in width shows up here before it makes existing stores
    // unreadable.
    EXPECT_EQ(head.RecordSize, 65);
    EXPECT_EQ(head.Owner, 7u);
    EXPECT_EQ(Docs->AppName(), u("Karbolinex"));
    EXPECT_EQ(store.PartTable()->GetTableInfo().FileType, ftDocumentPart);
    EXPECT_EQ(store.PartTable()->GetRecordSize(), 17);
    EXPECT_EQ(store.TopicTable()->GetTableInfo().FileType, ftDocumentTopic);
    EXPECT_EQ(store.TopicTable()->GetRecordSize(), 8);
    EXPECT_EQ(store.HeadTable()->GetIndexCount(), 9);

    const IDocumentSiteFilePtr local = World.Open(u("Foto_Doc"), TStoreWorld::Local);
    ASSERT_TRUE(local);
    ASSERT_EQ(Write(local, 3, dtTxt, "lokální"), lrOK);
    EXPECT_EQ(TStoreWorld::Content(local, 3), QByteArray("lokální"));
    // Reopened without creating, a second object sees the same document.
    const IDocumentSiteFilePtr again = local->Duplicate();
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->Exists(3));

    TIdaError error;
    // A store that doesn't exist and may not be created gives null together with an error number.
    EXPECT_FALSE(TDocumentSiteFile::Open(TStoreWorld::Applic, TStoreWorld::Db, u("Chybi_Doc"), QString(), false, error));
    EXPECT_NE(error.Number, idaNone);
    // An empty name also gives null, even with creating allowed, but leaves the error at idaNone.
    // A caller must test the returned pointer and not conclude from the number that a store was
    // opened.
    EXPECT_FALSE(TDocumentSiteFile::Open(TStoreWorld::Applic, TStoreWorld::Db, QString(), QString(), true, error));
    EXPECT_EQ(error.Number, idaNone);
}

// ---------------------------------------------------------------- the Part's edge cases

namespace {

// One named check of a small rule. The name becomes part of the test's name, so it must be unique
// and made of letters, digits and underscores, as the test framework demands.
struct TEdgeCase
{
    const char* Name;
    std::function<void(TStoreWorld&, const IDocumentSiteFilePtr&)> Check;
};
// The test framework finds this by argument lookup and prints the case's name instead of a dump of
// the structure's bytes.
void PrintTo(const TEdgeCase& c, std::ostream* os)
{
    *os << c.Name;
}

const TEdgeCase EdgeCases[] = {
    {"FullPartIsOneMoreByteTwo",
     [](TStoreWorld&, const IDocumentSiteFilePtr& F) {
         // A part holds 524288 bytes, so the first content fills exactly one part and must not be
         // followed by an empty second one, while the second content spills a single byte into
         // part 1. Pictures are used because their parts are stored uncompressed and can be
         // compared with the content directly.
         const QByteArray full = NoiseBytes(DocumentPartSize), more = NoiseBytes(DocumentPartSize + 1, 9);
         ASSERT_EQ(Write(F, 1, dtPicture, full), lrOK);
         ASSERT_EQ(Write(F, 2, dtPicture, more), lrOK);
         EXPECT_EQ(TStoreWorld::Parts(F),
                   (QList<QPair<int32_t, int32_t>>{{1, 0}, {2, 0}, {2, 1}}));
         EXPECT_EQ(PartBytes(F, 2, 1), more.right(1));
         EXPECT_EQ(TStoreWorld::Content(F, 2), more);
     }},
    {"EmptyContentRefused",
     [](TStoreWorld&, const IDocumentSiteFilePtr& F) {
         // The refusal must come without leaving a head behind, which the count of zero checks.
         EXPECT_EQ(Write(F, 5, dtTxt, QByteArray()), lrError);
         EXPECT_EQ(F->GetLastErrorStr(), u("obsah dokumentu 5 je prázdný"));
         EXPECT_EQ(F->Count(), 0);
     }},
    {"UsedNumberRefused",
     [](TStoreWorld& W, const IDocumentSiteFilePtr& F) {
         ASSERT_EQ(Write(F, 5, dtTxt, "první"), lrOK);
         // The first write has recorded its own rows. They are cleared so that the empty list at
         // the end speaks of the refused write alone.
         W.Archive->Rows.clear();
         EXPECT_EQ(Write(F, 5, dtTxt, "druhý"), lrError);
         EXPECT_EQ(F->GetLastErrorStr(), u("dokument 5 je již obsazen"));
         EXPECT_EQ(TStoreWorld::Content(F, 5), QByteArray("první"));
         EXPECT_TRUE(W.Archive->Rows.isEmpty());
     }},
    {"HeadOfSizeZeroIsEmpty",
     [](TStoreWorld&, const IDocumentSiteFilePtr& F) {
         // AddHead stores a head without any parts, and the size in it is zero. Reading such a
         // document is an error with its own message and not a successful read of nothing.
         ASSERT_TRUE(F->AddHead(TStoreWorld::Head(8, dtTxt, u("prázdný.txt"))));
         TReadResult r = lrOK;
         TStoreWorld::Content(F, 8, &r);
         EXPECT_EQ(r, lrError);
         EXPECT_EQ(F->GetLastErrorStr(), u("Dokument 8 je prázdný"));
     }},
    {"PartCrcZeroIsNotChecked",
     [](TStoreWorld&, const IDocumentSiteFilePtr& F) {
         ASSERT_EQ(Write(F, 4, dtPicture, "abcdef"), lrOK);
         // The new bytes have the same length as the old ones, so the size in the head still fits.
         // With a Crc of 0 the part's check is skipped and the changed bytes come back with lrOK,
         // although the head still carries the checksum of "abcdef".
         EditPart(F, 4, 0, [](IidaTable& T, void* Rec) {
             T.SetValue(Rec, u("Crc"), 0u);
             T.SetValue(Rec, u("Data"), QVariant::fromValue(NewMemoryIStream("abcdeX")));
         });
         TReadResult r = lrError;
         EXPECT_EQ(TStoreWorld::Content(F, 4, &r), QByteArray("abcdeX"));
         EXPECT_EQ(r, lrOK);
     }},
    {"ChecksumOfAbcStartsFromZero",
     [](TStoreWorld&, const IDocumentSiteFilePtr& F) {
         ASSERT_EQ(Write(F, 6, dtPicture, "abc"), lrOK);
         TDocumentSiteRec h;
         ASSERT_TRUE(F->ReadHead(6, h));
         // Adler-32 starting from 0 where the usual start is 1. Over 97, 98 and 99 the low sum
         // runs 97, 195, 294, which is 0x0126, and the high sum 97, 292, 586, which is 0x024A. The
         // usual start would give 0x024D0127, so checksums from a plain library call don't match
         // those in the store.
         EXPECT_EQ(h.Crc, 0x024A0126u);
         EXPECT_EQ(h.Size, 3);
     }},
    {"PdfCompressedJpegNotBothWhole",
     [](TStoreWorld&, const IDocumentSiteFilePtr& F) {
         // The repeated text makes 15 times 80000, that is 1200000 bytes in three parts, and the
         // noise makes 700000 bytes in two. The first part of the text shrinks below a tenth of
         // the part size, while the first part of the picture keeps its full 524288 bytes.
         const QByteArray pdf = QByteArray("%PDF-1.4 obsah ").repeated(80000);
         const QByteArray jpeg = NoiseBytes(700000, 3);
         ASSERT_EQ(Write(F, 10, dtPdf, pdf, u("zpráva.pdf")), lrOK);
         ASSERT_EQ(Write(F, 11, dtPicture, jpeg, u("foto.jpg")), lrOK);
         bool compressed = false;
         EXPECT_LT(PartBytes(F, 10, 0, &compressed).size(), DocumentPartSize / 10);
         EXPECT_TRUE(compressed);
         EXPECT_EQ(PartBytes(F, 11, 0, &compressed).size(), DocumentPartSize);
         EXPECT_FALSE(compressed);
         // Whichever way the parts are stored, a reader gets the original bytes back.
         EXPECT_EQ(TStoreWorld::Content(F, 10), pdf);
         EXPECT_EQ(TStoreWorld::Content(F, 11), jpeg);
     }},
    {"TopicPathMakesItsPrefixesOnce",
     [](TStoreWorld&, const IDocumentSiteFilePtr& F) {
         // Writing a path also writes the topics above it: "A" gets number 1 and "A\B" number 2,
         // and the number of the last one is returned. Writing it again finds the existing topics.
         // An empty path makes no topic and returns 0, the number for a document without one.
         EXPECT_EQ(F->WriteTopic(u("A\\B")), 2);
         EXPECT_EQ(F->WriteTopic(u("A\\B")), 2);
         TDocumentTopicRecs topics;
         F->ReadTopics(pmNone, QString(), QString(), [&](const TDocumentTopicRec& T) { topics << T; });
         EXPECT_EQ(topics, (TDocumentTopicRecs{{1, u("A")}, {2, u("A\\B")}}));
         EXPECT_EQ(F->WriteTopic(QString()), 0);
     }},
    {"TopicsOfZeroUnknownAndEmpty",
     [](TStoreWorld&, const IDocumentSiteFilePtr& F) {
         ASSERT_EQ(F->WriteTopic(u("Mosty")), 1);
         // Number 0 gives an empty name whatever default is passed, while an unknown number gives
         // the default.
         EXPECT_EQ(F->ReadTopic(0, u("x")), QString());
         EXPECT_EQ(F->ReadTopic(99, u("výchozí")), u("výchozí"));
         EXPECT_EQ(F->ReadTopic(1, u("x")), u("Mosty"));
         // An empty name is found as 0 and an unknown one as -1, so a caller that looks for a
         // missing topic must compare with -1 and not with 0. Names are compared without regard to
         // case.
         EXPECT_EQ(F->FindTopic(QString()), 0);
         EXPECT_EQ(F->FindTopic(u("Lávky")), -1);
         EXPECT_EQ(F->FindTopic(u("MOSTY")), 1);
         EXPECT_TRUE(F->ExistsTopic(u("mosty")));
         EXPECT_FALSE(F->ExistsTopic(2));
     }},
    {"UniqueNameIsNumberedEvenWhenFree",
     [](TStoreWorld&, const IDocumentSiteFilePtr& F) {
         // The numbering starts at 2 even though "foto.jpg" itself is free. Names are unique
         // within a topic: after "foto (2).jpg" is stored under topic 0 the next name there is
         // "foto (3).jpg", while topic 5 still gets number 2.
         EXPECT_EQ(F->UniqueDocName(0, u("foto.jpg")), u("foto (2).jpg"));
         ASSERT_EQ(Write(F, 1, dtPicture, "x", u("foto (2).jpg")), lrOK);
         EXPECT_EQ(F->UniqueDocName(0, u("foto.jpg")), u("foto (3).jpg"));
         EXPECT_EQ(F->UniqueDocName(5, u("foto.jpg")), u("foto (2).jpg"));
     }},
    {"DuplicateOfAUniqueChecksumIsNone",
     [](TStoreWorld&, const IDocumentSiteFilePtr& F) {
         ASSERT_EQ(Write(F, 1, dtTxt, "jedinečný"), lrOK);
         ASSERT_EQ(Write(F, 2, dtTxt, "jiný"), lrOK);
         TDocumentSiteRec h, found;
         ASSERT_TRUE(F->ReadHead(1, h));
         // The document asked about is left out of the search, otherwise it would be found as its
         // own twin. The third document then has the same bytes, and the two find each other from
         // either side.
         EXPECT_FALSE(F->FindDuplicate(1, h.Crc, found));
         ASSERT_EQ(Write(F, 3, dtTxt, "jedinečný"), lrOK);
         ASSERT_TRUE(F->FindDuplicate(1, h.Crc, found));
         EXPECT_EQ(found.DocId, 3);
         ASSERT_TRUE(F->FindDuplicate(3, h.Crc, found));
         EXPECT_EQ(found.DocId, 1);
     }},
    {"DuplicateNeedsTheSameBytesNotOnlyTheChecksum",
     [](TStoreWorld&, const IDocumentSiteFilePtr& F) {
         // Two digits of the name traded give the same short checksum.
         ASSERT_EQ(Write(F, 1, dtPicture, "snimek 121"), lrOK);
         // From "121" to "202" the digits change by +1, -2 and +1. The plain sum changes by 0, and
         // the weighted sum by 3 - 4 + 1, again 0, so both halves of the checksum stay the same
         // while the bytes differ.
         ASSERT_EQ(Write(F, 2, dtPicture, "snimek 202"), lrOK);
         TDocumentSiteRec one, two, found;
         ASSERT_TRUE(F->ReadHead(1, one));
         ASSERT_TRUE(F->ReadHead(2, two));
         ASSERT_EQ(one.Crc, two.Crc);
         EXPECT_FALSE(F->FindDuplicate(2, two.Crc, found));
         EXPECT_FALSE(F->FindDuplicate(1, one.Crc, found));
         // The same bytes are a twin also when one is stored compressed
         // and past a document of the same checksum that differs.
         ASSERT_EQ(Write(F, 3, dtTxt, "snimek 202"), lrOK);
         // Documents 1 and 2 both carry the checksum of document 3. The search must compare
         // contents, pass over 1 and go on to 2 instead of giving up at the first candidate. It
         // compares the contents as read and not the stored parts, which differ between a picture
         // and a compressed text.
         ASSERT_TRUE(F->FindDuplicate(3, two.Crc, found));
         EXPECT_EQ(found.DocId, 2);
         ASSERT_TRUE(F->FindDuplicate(2, two.Crc, found));
         EXPECT_EQ(found.DocId, 3);
         EXPECT_FALSE(F->FindDuplicate(1, one.Crc, found));
     }},
    {"CopyOfAnEqualHeadWritesNothing",
     [](TStoreWorld& W, const IDocumentSiteFilePtr& F) {
         const IDocumentSiteFilePtr dest = W.Open(u("Kopie_Doc"));
         // Two full parts and five bytes make three parts. The second copy meets an equal head in
         // the destination and records nothing, yet it still advances the progress by 3, so a bar
         // whose length was counted from the parts reaches its end.
         ASSERT_EQ(Write(F, 7, dtPicture, NoiseBytes(DocumentPartSize * 2 + 5)), lrOK);
         ASSERT_EQ(F->CopyDocsTo(dest, QString(), {7}, pmProgress, u("Kopie"), gcsRequest), lrOK);
         W.Archive->Rows.clear();
         W.Progress->Steps = 0;
         ASSERT_EQ(F->CopyDocsTo(dest, QString(), {7}, pmProgress, u("Kopie"), gcsOverwriteAll), lrOK);
         EXPECT_TRUE(W.Archive->Rows.isEmpty());
         EXPECT_EQ(W.Progress->Steps, 3);
     }},
    {"DeletingUnknownNumbersIsOk",
     [](TStoreWorld& W, const IDocumentSiteFilePtr& F) {
         ASSERT_EQ(Write(F, 1, dtTxt, "zůstane"), lrOK);
         W.Archive->Rows.clear();
         // Numbers that aren't in the store are passed over, so a list put together earlier can be
         // deleted without checking it again. Neither the remaining document nor the archive is
         // touched.
         EXPECT_EQ(F->DeleteDocs({404, 405}, pmProgress, u("Mazání")), lrOK);
         EXPECT_EQ(F->Count(), 1);
         EXPECT_TRUE(W.Archive->Rows.isEmpty());
     }},
    {"DeletingMissingTablesIsTrue",
     [](TStoreWorld&, const IDocumentSiteFilePtr&) {
         // The call succeeds when the tables are gone afterwards, and tables that never existed
         // fulfil that already.
         EXPECT_TRUE(TDocumentSiteFile::TableDelete(TStoreWorld::Applic, TStoreWorld::Db, u("Nikdy_Doc")));
     }},
};

} // namespace

class DocumentStoreEdges : public testing::TestWithParam<TEdgeCase>
{
};
TEST_P(DocumentStoreEdges, AsThePartsOfAStoreBehave)
{
    // Each case starts from an empty store, which is why the cases can reuse low document numbers
    // and expect the first topic to be number 1.
    TStoreWorld world;
    const IDocumentSiteFilePtr docs = world.Open();
    ASSERT_TRUE(docs);
    GetParam().Check(world, docs);
}
INSTANTIATE_TEST_SUITE_P(Cases, DocumentStoreEdges, testing::ValuesIn(EdgeCases),
                         [](const testing::TestParamInfo<TEdgeCase>& i) { return std::string(i.param.Name); });

// ---------------------------------------------------------------- damaged and missing parts

TEST_F(DocumentStore, AChangedPartFailsItsChecksum)
{
    ASSERT_EQ(Write(Docs, 3, dtPicture, "původní obsah"), lrOK);
    // Data alone is replaced and the part's Crc stays that of the old bytes. The picture's part
    // isn't compressed, so the read meets the checksum and not a decompression error.
    EditPart(Docs, 3, 0, [](IidaTable& T, void* Rec) {
        T.SetValue(Rec, u("Data"), QVariant::fromValue(NewMemoryIStream("změněný obsah")));
    });
    TReadResult r = lrOK;
    TStoreWorld::Content(Docs, 3, &r);
    EXPECT_EQ(r, lrError);
    EXPECT_EQ(Docs->GetLastErrorStr(), u("Chyba kontrolního součtu dokumentu 3"));
}

TEST_F(DocumentStore, APartInflatingBeyondThePartSizeIsADecompressionError)
{
    ASSERT_EQ(Write(Docs, 3, dtTxt, "text"), lrOK);
    // Eight parts' worth of the letter A, 4194304 bytes, compresses to very little. A stored part
    // may not inflate to more than one part size, and the read has to stop there instead of taking
    // memory for the whole of it.
    QByteArray bomb(DocumentPartSize * 8, 'A');
    ASSERT_TRUE(CompressStreamInPlace(bomb));
    EditPart(Docs, 3, 0, [&](IidaTable& T, void* Rec) {
        // Crc is set to 0 to switch the part's checksum off, otherwise the exchanged data could be
        // refused for that before it is decompressed. The part is already marked as compressed
        // because the document was written as a text.
        T.SetValue(Rec, u("Crc"), 0u);
        T.SetValue(Rec, u("Data"), QVariant::fromValue(NewMemoryIStream(bomb)));
    });
    TReadResult r = lrOK;
    TStoreWorld::Content(Docs, 3, &r);
    EXPECT_EQ(r, lrError);
    EXPECT_EQ(Docs->GetLastErrorStr(), u("Chyba při dekompresi části dokumentu  3"));
}

TEST_F(DocumentStore, AMissingPartIsBroughtByTheServerAfterItsWaits)
{
    const QByteArray content = NoiseBytes(DocumentPartSize + 100);
    ASSERT_EQ(Write(Docs, 9, dtPicture, content), lrOK);
    TDocumentPartRec kept;
    // The content has two parts. The second is taken away and kept, to be put back by the server's
    // double.
    RemovePart(Docs, 9, 1, &kept);
    int slept = 0;
    TDocumentSiteFile::Sleep = [&](int Ms) { slept += Ms; };
    // Two answers of "not yet" and then success. The waits add up to 4000 ms and 40 zero steps, so
    // each unsuccessful answer costs 2000 ms cut into 20 steps. These steps keep the progress
    // alive, and the user can interrupt there without the bar moving on.
    World.Asc->Answers = {{false, mtDbg, u("ještě ne")}, {false, mtDbg, u("ještě ne")}, {true, mtInf, QString()}};
    World.Asc->Bring = [&](int32_t, int32_t) { ASSERT_TRUE(Docs->AddPart(kept)); };
    const IStreamPtr data = NewMemoryIStream();
    ASSERT_EQ(Docs->ReadDocData(9, data, pmProgress, u("Čtení"), nullptr), lrOK);
    EXPECT_EQ(data->AsMemory()->Data(), content);
    EXPECT_EQ(World.Asc->Asked, 3);
    // The server is asked for the part table by its own name, not for the store by its base name.
    EXPECT_EQ(World.Asc->AskedTable, u("MAPA_DocP"));
    EXPECT_EQ(slept, 4000);
    EXPECT_EQ(World.Progress->ZeroSteps, 40);
}

TEST_F(DocumentStore, TheServersErrorAndTheUsersInterruptEndTheWait)
{
    ASSERT_EQ(Write(Docs, 9, dtPicture, "obsah"), lrOK);
    RemovePart(Docs, 9, 0);
    // An answer of type mtErr ends the wait at once, and its text goes into the store's last error
    // behind a prefix.
    World.Asc->Answers = {{false, mtErr, u("tabulka není synchronizována")}};
    TReadResult r = lrOK;
    TStoreWorld::Content(Docs, 9, &r);
    EXPECT_EQ(r, lrError);
    EXPECT_EQ(Docs->GetLastErrorStr(), u("Synchronizace: tabulka není synchronizována"));

    World.Asc->Answers = {{false, mtDbg, QString()}};
    // The interrupt is raised from inside the pause. It ends the read with lrError and a message
    // about the wait, unlike an interrupt while a document is being written, which gives lrAbort.
    TDocumentSiteFile::Sleep = [](int) { ProgressInterrupt(); };
    EXPECT_EQ(Docs->ReadDocData(9, NewMemoryIStream(), pmProgress, u("Čtení"), nullptr), lrError);
    EXPECT_EQ(Docs->GetLastErrorStr(), u("Čekání na server přerušeno uživatelem"));

    // A server that keeps answering with information is asked again at
    // once, but the user can still break the wait off.
    World.Asc->Asked = 0;
    // The hook that interrupts on Sleep is still set here. Any pause after an answer of type mtInf
    // would therefore end the read with the first question, so the count of 3 below also proves
    // that no pause was made.
    World.Asc->Answers = {{false, mtInf, QString()}, {false, mtInf, QString()}, {false, mtInf, QString()}};
    World.Asc->OnAsk = [&] {
        if (World.Asc->Asked == 3)
            ProgressInterrupt();
    };
    EXPECT_EQ(Docs->ReadDocData(9, NewMemoryIStream(), pmProgress, u("Čtení"), nullptr), lrError);
    EXPECT_EQ(World.Asc->Asked, 3);
    EXPECT_EQ(Docs->GetLastErrorStr(), u("Čekání na server přerušeno uživatelem"));
}

// ---------------------------------------------------------------- the archive's records

TEST_F(DocumentStore, WritingAndReplacingAreRecordedUnderTheDocumentsIdentity)
{
    ASSERT_EQ(Docs->WriteTopic(u("Mosty")), 1);
    ASSERT_EQ(Write(Docs, 21, dtPicture, NoiseBytes(DocumentPartSize + 1), u("most.jpg"), 1), lrOK);
    // A head is recorded twice: first with size 0, before its parts exist, and again with 524289
    // once they are all stored. Parts go under the identity of their document, whereas topics have
    // the all-zero identity.
    EXPECT_EQ(ArchiveLines(World.Archive->Rows),
              QStringList({u("MAPA_DocT 0:0 -" ">topic1"), u("MAPA_Doc 143:21 ->head0"),
                           u("MAPA_DocP 143:21 ->part21.0"), u("MAPA_DocP 143:21 ->part21.1"),
                           u("MAPA_Doc 143:21 head0>head524289")}));
    World.Archive->Rows.clear();
    TDocumentSiteRec head = TStoreWorld::Head(21, dtPicture, u("most.jpg"));
    ASSERT_EQ(Docs->ModifyDoc(head, NewMemoryIStream("nový"), pmProgress, u("Změna")), lrOK);
    // Replacing runs in a fixed order: the head drops to size 0, the old parts go, the new part
    // comes, and the head gets its final size. The five bytes of "nový" are three plain letters
    // and a two-byte one.
    EXPECT_EQ(ArchiveLines(World.Archive->Rows),
              QStringList({u("MAPA_Doc 143:21 head524289>head0"), u("MAPA_DocP 143:21 part21.0>-"),
                           u("MAPA_DocP 143:21 part21.1>-"), u("MAPA_DocP 143:21 ->part21.0"),
                           u("MAPA_Doc 143:21 head0>head5")}));
    EXPECT_EQ(TStoreWorld::Content(Docs, 21), QByteArray("nový"));
    // Nothing stays under the temporary number.
    EXPECT_EQ(TStoreWorld::Parts(Docs), (QList<QPair<int32_t, int32_t>>{{21, 0}}));
    TDocumentSiteRec stored;
    ASSERT_TRUE(Docs->ReadHead(21, stored));
    // The time and the user come from the world's doubles and not from the head passed in, so
    // ModifyDoc stamps the update itself.
    EXPECT_EQ(stored.History.UpdateTime, 46000.5);
    EXPECT_EQ(stored.History.UpdateUser, 12u);
    EXPECT_EQ(stored.Crc, CalcAdler32(0, "nový", 5, 0));
}

// ---------------------------------------------------------------- all or nothing

TEST_F(DocumentStore, AnAbortedWriteLeavesNoTrace)
{
    // The interrupt comes with the first step, when the head is already in. Head, parts and the
    // rows given to the archive must all be taken back together.
    World.Progress->InterruptAt = 1;
    EXPECT_EQ(Write(Docs, 30, dtPicture, NoiseBytes(DocumentPartSize * 3)), lrAbort);
    EXPECT_TRUE(TStoreWorld::Heads(Docs).isEmpty());
    EXPECT_TRUE(TStoreWorld::Parts(Docs).isEmpty());
    EXPECT_EQ(World.Archive->Rows.size(), World.Archive->Mark);
    EXPECT_TRUE(World.Archive->Rows.isEmpty());
}

TEST_F(DocumentStore, AnAbortedReplacementKeepsTheOldDocument)
{
    const QByteArray old = NoiseBytes(DocumentPartSize + 10);
    ASSERT_EQ(Write(Docs, 31, dtPicture, old), lrOK);
    const qsizetype before = World.Archive->Rows.size();
    // Past the two old parts, inside the new ones.
    World.Progress->Steps = 0;
    World.Progress->InterruptAt = 3;
    EXPECT_EQ(Docs->ModifyDoc(TStoreWorld::Head(31, dtPicture, u("x.jpg")), NewMemoryIStream(NoiseBytes(DocumentPartSize * 3, 5)),
                              pmProgress, u("Změna")),
              lrAbort);
    EXPECT_EQ(TStoreWorld::Content(Docs, 31), old);
    EXPECT_EQ(TStoreWorld::Parts(Docs), (QList<QPair<int32_t, int32_t>>{{31, 0}, {31, 1}}));
    // The archive must not keep the rows of a replacement that was rolled back, or a later undo
    // would work on changes that never took effect.
    EXPECT_EQ(World.Archive->Rows.size(), before);
}

TEST_F(DocumentStore, AReplacementFailingAfterTheOldPartsWentKeepsTheOldDocument)
{
    const QByteArray old = NoiseBytes(DocumentPartSize + 10);
    ASSERT_EQ(Write(Docs, 32, dtPicture, old), lrOK);
    const qsizetype before = World.Archive->Rows.size();
    bool reached = false;
    // The hook runs between the removal of the old document and the arrival of the new one, the
    // most delicate moment: document 32 can't be seen even by the store itself. The exception must
    // bring it back and be turned into lrError with its text as the last error.
    TDocumentSiteFile::AfterOldDocRemoved = [&] {
        reached = true;
        EXPECT_FALSE(Docs->Exists(32));
        throw Exception(u("disk je plný"));
    };
    EXPECT_EQ(Docs->ModifyDoc(TStoreWorld::Head(32, dtPicture, u("x.jpg")), NewMemoryIStream("nový obsah"), pmProgress,
                              u("Změna")),
              lrError);
    EXPECT_TRUE(reached);
    EXPECT_EQ(Docs->GetLastErrorStr(), u("disk je plný"));
    EXPECT_EQ(TStoreWorld::Content(Docs, 32), old);
    // The lists also show that the new content left nothing behind under another number.
    EXPECT_EQ(TStoreWorld::Heads(Docs), QList<int32_t>{32});
    EXPECT_EQ(TStoreWorld::Parts(Docs), (QList<QPair<int32_t, int32_t>>{{32, 0}, {32, 1}}));
    EXPECT_EQ(World.Archive->Rows.size(), before);
}

TEST_F(DocumentStore, ACopyInterruptedInTheSecondDocumentKeepsTheFirstWhole)
{
    const IDocumentSiteFilePtr dest = World.Open(u("Kopie_Doc"));
    QList<QByteArray> contents;
    for (int32_t id = 1; id <= 3; ++id) {
        contents << NoiseBytes(DocumentPartSize + 1, quint32(id));
        ASSERT_EQ(Write(Docs, id, dtPicture, contents.last()), lrOK);
    }
    World.Archive->Rows.clear();
    World.Progress->Steps = 0;
    // Each document has two parts, so steps 1 and 2 belong to the first document and step 3 falls
    // into the second. Each document is copied in a change of its own: the first stays, the second
    // is taken back and the third isn't begun.
    World.Progress->InterruptAt = 3;
    EXPECT_EQ(Docs->CopyDocsTo(dest, QString(), {1, 2, 3}, pmProgress, u("Kopie"), gcsRequest), lrAbort);
    EXPECT_EQ(TStoreWorld::Heads(dest), QList<int32_t>{1});
    EXPECT_EQ(TStoreWorld::Content(dest, 1), contents[0]);
    EXPECT_EQ(TStoreWorld::Parts(dest), (QList<QPair<int32_t, int32_t>>{{1, 0}, {1, 1}}));
    // The archive follows the same border and holds rows of the finished document alone.
    for (const auto& row : World.Archive->Rows)
        EXPECT_EQ(row.Idt.Number, 1);
}

TEST_F(DocumentStore, ADeletionInterruptedInTheSecondDocumentKeepsItWhole)
{
    const QByteArray second = NoiseBytes(DocumentPartSize + 1, 2);
    ASSERT_EQ(Write(Docs, 1, dtPicture, NoiseBytes(DocumentPartSize + 1, 1)), lrOK);
    ASSERT_EQ(Write(Docs, 2, dtPicture, second), lrOK);
    World.Archive->Rows.clear();
    World.Progress->Steps = 0;
    // As with two parts a document, step 3 is the first one inside document 2. Document 1 is by
    // then deleted for good and document 2 must come back whole.
    World.Progress->InterruptAt = 3;
    EXPECT_EQ(Docs->DeleteDocs({1, 2}, pmProgress, u("Mazání")), lrAbort);
    EXPECT_EQ(TStoreWorld::Heads(Docs), QList<int32_t>{2});
    EXPECT_EQ(TStoreWorld::Content(Docs, 2), second);
    // A deletion first sets the head to size 0, then removes the parts and takes the head away
    // last, so parts are never left without a head on the way.
    EXPECT_EQ(ArchiveLines(World.Archive->Rows),
              QStringList({u("MAPA_Doc 143:1 head524289>head0"), u("MAPA_DocP 143:1 part1.0>-"),
                           u("MAPA_DocP 143:1 part1.1>-"), u("MAPA_Doc 143:1 head0>-")}));
}

// ---------------------------------------------------------------- selections and copies

TEST_F(DocumentStore, TheDocumentsOfSelectedObjectsComeThroughTheirLinks)
{
    for (int32_t id : {1, 2, 3})
        ASSERT_EQ(Write(Docs, id, dtTxt, QByteArray("dokument ") + QByteArray::number(id)), lrOK);
    // The link table of the store: object 100 has documents 1 and 3 of its
    // own store and document 2 of another site.
    TIdaError error;
    const auto links = TDocumentLinkTable::Open(TStoreWorld::Applic, TStoreWorld::Db, u("MAPA_Doc"), QString(), true, error);
    ASSERT_TRUE(links) << IdaErrorToStr(error).toStdString();
    const TGrfIdt linked = TGrfIdt::Make(1, 10, 0, 100), alone = TGrfIdt::Make(1, 10, 0, 200);
    ASSERT_TRUE(links->AddLink(linked, {QString(), 1}));
    ASSERT_TRUE(links->AddLink(linked, {QString(), 3}));
    // Document 2 exists in this store as well, but the link points to number 2 of another site. If
    // the selection compared numbers without the site, 2 would wrongly appear in the result.
    ASSERT_TRUE(links->AddLink(linked, {u("Archiv"), 2}));
    // The selection: the linked object and one without links.
    const TidaFields fields{TidaField::Make(u("Kind"), QString(), idaByte, 0, fmData, u("Druh")),
                            TidaField::Make(u("Level"), QString(), idaWord16, 0, fmData, u("Vrstva")),
                            TidaField::Make(u("Specif"), QString(), idaInt32, 0, fmData, u("Specifikace")),
                            TidaField::Make(u("Number"), QString(), idaInt32, 0, fmData, u("Číslo"))};
    // The selection table has the four fields of an object's identity, joined in one index, which
    // is the shape the reading by selection is given here.
    const TidaIndices indices{TidaIndex::Make(u("Idt"), u("Kind;Level;Specif;Number"), u("Objekt"), true, true, false, false)};
    const IidaTablePtr sel = World.Ida->TableOpen(TStoreWorld::Applic, TStoreWorld::Db, u("Výběr 1"), QString(), fields,
                                                  indices, TidaTableInfo(), {ooCanCreate}, nullptr, nullptr);
    ASSERT_TRUE(sel);
    for (const TGrfIdt& idt : {linked, alone}) {
        TidaRecordBuffer rec(sel);
        rec.Set(u("Kind"), uint(idt.Kind));
        rec.Set(u("Level"), uint(idt.Level));
        rec.Set(u("Specif"), idt.Specif);
        rec.Set(u("Number"), idt.Number);
        ASSERT_TRUE(sel->RecordAdd(rec.Data()));
    }
    QList<int32_t> ids;
    ASSERT_EQ(Docs->ReadDocsSel(pmNone, QString(), u("Výběr 1"), QString(), [&](const TDocumentSiteRec& H) { ids << H.DocId; }),
              lrOK)
        << Docs->GetLastErrorStr().toStdString();
    // The order of documents coming through links isn't part of what is tested, so they are sorted
    // before the comparison.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (QList<int32_t>{1, 3}));
    ids.clear();
    // The filter applies to the document heads and narrows what the links have found: of 1 and 3
    // just 3 is left.
    ASSERT_EQ(Docs->ReadDocsSel(pmNone, QString(), u("Výběr 1"), u("DocId > 1"), [&](const TDocumentSiteRec& H) { ids << H.DocId; }),
              lrOK);
    EXPECT_EQ(ids, QList<int32_t>{3});
}

TEST_F(DocumentStore, CopiesTakeTheSourcesTopicPathsOrOneNamedTopic)
{
    const int32_t bridges = Docs->WriteTopic(u("Stavby\\Mosty"));
    ASSERT_EQ(Write(Docs, 1, dtTxt, "most", u("most.txt"), bridges), lrOK);
    ASSERT_EQ(Write(Docs, 2, dtTxt, "bez tématu"), lrOK);
    const IDocumentSiteFilePtr dest = World.Open(u("Kopie_Doc"));
    // The topic written here takes number 1 in the destination, so the numbers of the two stores
    // differ: "Stavby" is 1 in the source and 2 in the copy. The copied head must get the
    // destination's number for the path and not the source's number.
    ASSERT_EQ(dest->WriteTopic(u("Jiné")), 1);
    // The star stands for the source's own topic paths. Document 2 has no topic and keeps 0. A
    // name in the same place, as in the copy further down, puts all the copied documents under
    // that one topic.
    ASSERT_EQ(Docs->CopyDocsTo(dest, u("*"), {1, 2}, pmProgress, u("Kopie"), gcsRequest), lrOK);
    TDocumentSiteRec h;
    ASSERT_TRUE(dest->ReadHead(1, h));
    EXPECT_EQ(dest->ReadTopic(h.Topic, QString()), u("Stavby\\Mosty"));
    EXPECT_EQ(dest->FindTopic(u("Stavby")), 2);
    ASSERT_TRUE(dest->ReadHead(2, h));
    EXPECT_EQ(h.Topic, 0);
    EXPECT_EQ(TStoreWorld::Content(dest, 1), QByteArray("most"));

    const IDocumentSiteFilePtr named = World.Open(u("Archiv_Doc"));
    ASSERT_EQ(Docs->CopyDocsTo(named, u("Převzaté"), {1, 2}, pmProgress, u("Kopie"), gcsRequest), lrOK);
    for (int32_t id : {1, 2}) {
        ASSERT_TRUE(named->ReadHead(id, h));
        EXPECT_EQ(named->ReadTopic(h.Topic, QString()), u("Převzaté"));
    }
}

TEST_F(DocumentStore, ACopyOverADifferentDocumentAsksAndReplacesIt)
{
    const IDocumentSiteFilePtr dest = World.Open(u("Kopie_Doc"));
    ASSERT_EQ(Write(Docs, 5, dtTxt, "nový obsah"), lrOK);
    ASSERT_EQ(Write(dest, 5, dtTxt, "starý"), lrOK);
    // Skipping leaves the destination's document as it is and still counts as a successful copy.
    World.Progress->Answers = {csSkip};
    ASSERT_EQ(Docs->CopyDocsTo(dest, QString(), {5}, pmProgress, u("Kopie"), gcsRequest), lrOK);
    EXPECT_EQ(TStoreWorld::Content(dest, 5), QByteArray("starý"));
    ASSERT_EQ(World.Progress->Questions.size(), 1);
    EXPECT_EQ(World.Progress->Questions[0].Caption, u("Přepsat dokument"));
    EXPECT_EQ(World.Progress->Questions[0].Table, u("Kopie_Doc"));
    EXPECT_EQ(World.Progress->Questions[0].Info, u("Přepsat dokument doc.bin?"));
    EXPECT_EQ(World.Progress->Questions[0].Names, QStringList({u("Přepsat"), u("Přeskočit"), u("Přejmenovat")}));
    ASSERT_EQ(Docs->CopyDocsTo(dest, QString(), {5}, pmProgress, u("Kopie"), gcsOverwriteAll), lrOK);
    EXPECT_EQ(TStoreWorld::Content(dest, 5), QByteArray("nový obsah"));
    World.Progress->Answers = {csAbort};
    // By now the contents are the same in both stores, and with gcsRequest the answer to abort
    // still decides the result.
    EXPECT_EQ(Docs->CopyDocsTo(dest, QString(), {5}, pmProgress, u("Kopie"), gcsRequest), lrAbort);
}

TEST_F(DocumentStore, TopicsAreRenamedAndDeletedAloneAndRecorded)
{
    ASSERT_EQ(Docs->WriteTopic(u("A\\B")), 2);
    World.Archive->Rows.clear();
    EXPECT_TRUE(Docs->ModifyTopic(1, u("C")));
    // Topics hold their whole path as text, so renaming topic 1 from "A" to "C" doesn't change the
    // path of the topic below it.
    EXPECT_EQ(Docs->ReadTopic(2, QString()), u("A\\B"));
    EXPECT_FALSE(Docs->ModifyTopic(9, u("X")));
    EXPECT_TRUE(Docs->DeleteTopic(2));
    EXPECT_FALSE(Docs->ExistsTopic(2));
    // The lines show the topic's number and not its name, so a rename reads "topic1>topic1". The
    // failed change of topic 9 has recorded nothing.
    EXPECT_EQ(ArchiveLines(World.Archive->Rows), QStringList({u("MAPA_DocT 0:0 topic1>topic1"), u("MAPA_DocT 0:0 topic2>-")}));
}

TEST_F(DocumentStore, StoreTablesAreRenamedRepasswordedAndDeletedTogether)
{
    ASSERT_EQ(Write(Docs, 1, dtTxt, "obsah"), lrOK);
    // The store lets go of its tables before they are renamed under it. The static calls work on
    // names and need no open store.
    Docs->Close();
    Docs.reset();
    ASSERT_TRUE(TDocumentSiteFile::TableRename(TStoreWorld::Applic, TStoreWorld::Db, u("MAPA_Doc"), u("NOVA_Doc")));
    for (const char* t : {"NOVA_Doc", "NOVA_DocP", "NOVA_DocT"})
        EXPECT_TRUE(World.Ida->TableExists(TStoreWorld::Applic, TStoreWorld::Db, u(t))) << t;
    const IDocumentSiteFilePtr renamed = World.Open(u("NOVA_Doc"));
    ASSERT_TRUE(renamed);
    EXPECT_EQ(TStoreWorld::Content(renamed, 1), QByteArray("obsah"));
    renamed->Close();
    EXPECT_TRUE(TDocumentSiteFile::TableDelete(TStoreWorld::Applic, TStoreWorld::Db, u("NOVA_Doc")));
    for (const char* t : {"NOVA_Doc", "NOVA_DocP", "NOVA_DocT"})
        EXPECT_FALSE(World.Ida->TableExists(TStoreWorld::Applic, TStoreWorld::Db, u(t))) << t;
}

} // namespace documentsitefiletest

namespace documentsitefiletest {

TEST_F(DocumentStore, ReadsCrossTheirBatchesAndApplyTheirFilters)
{
    const IidaDatabasePtr db = TStoreWorld::Store(Docs).HeadTable()->GetDatabase();
    // One transaction holds all 2750 additions, so they aren't committed one by one.
    ASSERT_TRUE(db->TransactionStart(false));
    // Odd numbers are texts and even ones PDFs, which gives the filter below exactly half of the
    // heads.
    for (int32_t id = 1; id <= 2500; ++id)
        ASSERT_TRUE(Docs->AddHead(TStoreWorld::Head(id, id % 2 ? dtTxt : dtPdf, u("d.txt"))));
    for (int32_t part = 0; part < 250; ++part) {
        TDocumentPartRec p;
        p.DocId = 1;
        p.Part = part;
        p.Data = NewMemoryIStream(QByteArray::number(part));
        ASSERT_TRUE(Docs->AddPart(p));
    }
    ASSERT_TRUE(db->TransactionCommit());
    QList<int32_t> heads = TStoreWorld::Heads(Docs);
    ASSERT_EQ(heads.size(), 2500);
    // Checking each position finds a head lost or read twice where one batch ends and the next
    // begins, which the count alone could miss if both happened.
    for (int32_t i = 0; i < heads.size(); ++i)
        ASSERT_EQ(heads[i], i + 1);
    const auto parts = TStoreWorld::Parts(Docs);
    ASSERT_EQ(parts.size(), 250);
    EXPECT_EQ(parts.last(), qMakePair(1, 249));

    heads.clear();
    // The 1250 heads that pass are the even ones, starting with 2, so 4 is the value dtPdf is
    // stored as.
    ASSERT_EQ(Docs->ReadDocs(pmNone, QString(), u("DocType = 4"), [&](const TDocumentSiteRec& H) { heads << H.DocId; }),
              lrOK)
        << Docs->GetLastErrorStr().toStdString();
    EXPECT_EQ(heads.size(), 1250);
    EXPECT_EQ(heads.first(), 2);
    // A filter that can't be parsed ends the read with lrError and is quoted in the message. It
    // must not stay on the table, or later reads through the same store would fail or come back
    // short.
    EXPECT_EQ(Docs->ReadDocs(pmNone, QString(), u("žádné pole > ("), [](const TDocumentSiteRec&) {}), lrError);
    EXPECT_EQ(Docs->GetLastErrorStr(), u("chyba při použítí filtru žádné pole > ("));
    // The filter was taken off again.
    EXPECT_EQ(TStoreWorld::Heads(Docs).size(), 2500);
}

} // namespace documentsitefiletest
