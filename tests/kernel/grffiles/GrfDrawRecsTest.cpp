#include "GrfFixture.h"

#include <QRandomGenerator>

#include <ostream>
#include <string>

namespace grfdrawrecstest {

using namespace grftest;

namespace {

struct TView
{
    const char* Name;
    TMapRectF Rect;
    const char* Filter;
    // An object written through the file's own API just before the read.
    bool AddFirst;
};

void PrintTo(const TView& V, std::ostream* Os)
{
    *Os << V.Name;
}

// What a drawing's record carries of its row: all but the history and the
// expiry, which no drawing looks at and a read may leave out.
std::string DrawnText(TGrfFileRec Rec)
{
    Rec.History = THistoryRec();
    Rec.ExpireTime = TGrfFileRec().ExpireTime;
    return RecText(Rec);
}

class GrfDrawRecs : public GrfFixture, public testing::WithParamInterface<TView>
{
protected:
    // Rows of three kinds and levels with every field of the record set,
    // some objects' bytes empty and some missing.
    void Fill(const IGrfFilePtr& File, int Count)
    {
        QRandomGenerator rnd(89);
        const IidaDatabasePtr db = std::dynamic_pointer_cast<IidaTable>(File->GetDataSource())->GetDatabase();
        ASSERT_TRUE(db->TransactionStart(false));
        for (int i = 1; i <= Count; ++i) {
            const uint32_t y = rnd.bounded(100) * 1000, x = rnd.bounded(100) * 1000;
            TGrfFileRec r = Row(TGrfIdt::Make(uint8_t(1 + rnd.bounded(3)), uint16_t(1 + rnd.bounded(3)),
                                              rnd.bounded(50) - 25, i),
                                y, x, y + rnd.bounded(5000), x + rnd.bounded(5000),
                                TVersion::Make(1, uint8_t(rnd.bounded(5))));
            r.History.CreationTime = 40000 + rnd.bounded(1000) / 7.0;
            r.History.CreationUser = rnd.bounded(4000000000u);
            r.History.UpdateTime = 41000 + rnd.bounded(1000) / 3.0;
            r.History.UpdateUser = rnd.bounded(9);
            r.ExpireTime = i % 5 ? 0 : 50000.25;
            r.Store1 = rnd.bounded(3) - 1;
            r.Store2 = -i;
            QByteArray bytes(int(rnd.bounded(40)), '\0');
            for (char& c : bytes)
                c = char(rnd.bounded(256));
            r.Data = i % 11 == 0 ? nullptr : NewMemoryIStream(bytes);
            PutRow(File, r);
        }
        ASSERT_TRUE(db->TransactionCommit());
        File->CalcSystemInfo();
    }
};

TEST_P(GrfDrawRecs, GivesTheRecordsTheRowsOfTheSameReadHold)
{
    const TView& view = GetParam();
    IGrfFilePtr file = OpenFile();
    ASSERT_TRUE(file);
    Fill(file, 3000);
    if (view.AddFirst) {
        ASSERT_TRUE(file->ObjectAdd(Point(2, 7, 0, 50, 50, 3), false));
    }
    const TGrfKinds kinds{1, 2, 3};
    const QList<uint16_t> levels{1, 2, 3};
    const TMapSpread spread{1, 0, 1.5};
    const QString filter = QString::fromLatin1(view.Filter);
    const IidaTablePtr table = std::dynamic_pointer_cast<IidaTable>(file->GetDataSource());
    ASSERT_TRUE(table);

    std::vector<std::string> fromRows, fromRecs;
    ASSERT_EQ(file->ReadRecordsRectToDraw(kinds, levels, roLevel, view.Rect, filter, spread,
                                          [&](void* Row) { fromRows.push_back(DrawnText(TGrfFile::RowToRec(*table, Row))); }),
              lrOK);
    ASSERT_EQ(file->ReadFileRecsRectToDraw(kinds, levels, roKind, view.Rect, filter, spread,
                                           [&](const TGrfFileRec& Rec) { fromRecs.push_back(DrawnText(Rec)); }),
              lrOK);
    // Kind order against level order: the same rows, pairs taken otherwise.
    std::vector<std::string> byKind;
    ASSERT_EQ(file->ReadRecordsRectToDraw(kinds, levels, roKind, view.Rect, filter, spread,
                                          [&](void* Row) { byKind.push_back(DrawnText(TGrfFile::RowToRec(*table, Row))); }),
              lrOK);
    EXPECT_EQ(fromRecs, byKind);
    std::vector<std::string> levelRecs;
    ASSERT_EQ(file->ReadFileRecsRectToDraw(kinds, levels, roLevel, view.Rect, filter, spread,
                                           [&](const TGrfFileRec& Rec) { levelRecs.push_back(DrawnText(Rec)); }),
              lrOK);
    EXPECT_EQ(levelRecs, fromRows);
    EXPECT_FALSE(fromRows.empty());
    if (view.AddFirst) {
        const auto added = std::find_if(levelRecs.begin(), levelRecs.end(),
                                        [](const std::string& T) { return T.rfind("1/2/7/", 0) == 0; });
        EXPECT_NE(added, levelRecs.end());
    }
}

// The records of the whole file in drawing order.
std::vector<std::string> DrawnRecs(const IGrfFilePtr& File)
{
    std::vector<std::string> recs;
    EXPECT_EQ(File->ReadFileRecsRectToDraw({1, 2, 3}, {1, 2, 3}, roLevel, {TMapCoordF(-10, -10), TMapCoordF(200, 200)},
                                           QString(), TMapSpread{1, 0, 1.5},
                                           [&](const TGrfFileRec& Rec) { recs.push_back(RecText(Rec)); }),
              lrOK);
    return recs;
}

// A drawing keeps no rows of its own between two reads: what the file's
// API writes between them, the second read shows.
TEST_F(GrfDrawRecs, AWriteBetweenTwoReadsIsSeenByTheSecond)
{
    IGrfFilePtr file = OpenFile();
    ASSERT_TRUE(file);
    Fill(file, 2500);
    const std::vector<std::string> before = DrawnRecs(file);
    ASSERT_EQ(before.size(), 2500u);
    const auto with = [](const std::vector<std::string>& Recs, const std::string& Prefix) {
        return std::count_if(Recs.begin(), Recs.end(), [&](const std::string& T) { return T.rfind(Prefix, 0) == 0; });
    };
    // The first row read names an object to delete.
    const std::string first = before.front();
    const QStringList idt = QString::fromStdString(first.substr(0, first.find(' '))).split(QLatin1Char('/'));
    ASSERT_EQ(idt.size(), 4);
    ASSERT_TRUE(file->ObjectDelete(
        TGrfIdt::Make(uint8_t(idt[0].toUInt()), uint16_t(idt[1].toUInt()), idt[2].toInt(), idt[3].toInt())));
    ASSERT_TRUE(file->ObjectAdd(Point(2, 777, 0, 50, 50, 3), false));
    EXPECT_EQ(with(before, "1/2/777/"), 0);
    const std::vector<std::string> after = DrawnRecs(file);
    EXPECT_EQ(after.size(), before.size());
    EXPECT_EQ(with(after, "1/2/777/"), 1);
    EXPECT_EQ(with(after, idt.join(QLatin1Char('/')).toStdString() + " "), 0);
}

// A reader that keeps the stream of a record past its call (an object
// holding its data) keeps that record's bytes, though the read goes on
// with the next blocks of rows.
TEST_F(GrfDrawRecs, AStreamKeptPastItsRecordKeepsItsBytes)
{
    IGrfFilePtr file = OpenFile();
    ASSERT_TRUE(file);
    Fill(file, 2600);
    std::vector<std::string> texts;
    std::vector<IStreamPtr> kept;
    ASSERT_EQ(file->ReadFileRecsRectToDraw({1, 2, 3}, {1, 2, 3}, roLevel, {TMapCoordF(-10, -10), TMapCoordF(200, 200)},
                                           QString(), TMapSpread{1, 0, 1.5},
                                           [&](const TGrfFileRec& Rec) {
                                               texts.push_back(RecText(Rec));
                                               kept.push_back(Rec.Data);
                                           }),
              lrOK);
    ASSERT_EQ(kept.size(), 2600u);
    int withData = 0;
    for (size_t i = 0; i < kept.size(); ++i) {
        const std::string& t = texts[i];
        const std::string hex = t.substr(t.rfind(' ') + 1);
        if (!kept[i]) {
            EXPECT_EQ(hex, "null") << i;
            continue;
        }
        ++withData;
        kept[i]->Seek(0, IStream::STREAM_SEEK_SET);
        EXPECT_EQ(IdaStreamContent(kept[i]).toHex().toStdString(), hex) << i;
    }
    EXPECT_GT(withData, 2000);
}

// Readers that hold a record's stream until the next record, keep some for
// good, leave others part read or write into them: every record's stream
// still starts at 0 over its own bytes, the records are those the row
// buffers give, and each held stream keeps its record's bytes.
TEST_F(GrfDrawRecs, EveryRecordsStreamIsItsOwnWhatEverTheReaderDidWithTheOneBefore)
{
    IGrfFilePtr file = OpenFile();
    ASSERT_TRUE(file);
    Fill(file, 2600);
    const TMapRectF whole{TMapCoordF(-10, -10), TMapCoordF(200, 200)};
    const IidaTablePtr table = std::dynamic_pointer_cast<IidaTable>(file->GetDataSource());
    ASSERT_TRUE(table);
    std::vector<std::string> fromRows;
    ASSERT_EQ(file->ReadRecordsRectToDraw({1, 2, 3}, {1, 2, 3}, roLevel, whole, QString(), TMapSpread{1, 0, 1.5},
                                          [&](void* Row) { fromRows.push_back(DrawnText(TGrfFile::RowToRec(*table, Row))); }),
              lrOK);
    ASSERT_EQ(fromRows.size(), 2600u);

    std::vector<std::string> texts;
    int notAtStart = 0, changedWhileHeld = 0;
    IStreamPtr held;
    QByteArray heldBytes;
    std::vector<std::pair<IStreamPtr, QByteArray>> kept;
    ASSERT_EQ(file->ReadFileRecsRectToDraw(
                  {1, 2, 3}, {1, 2, 3}, roLevel, whole, QString(), TMapSpread{1, 0, 1.5},
                  [&](const TGrfFileRec& Rec) {
                      const size_t i = texts.size();
                      if (held) {
                          changedWhileHeld += IdaStreamContent(held) != heldBytes;
                          held.reset();
                      }
                      if (Rec.Data && Rec.Data->Seek(0, IStream::STREAM_SEEK_CUR) != 0)
                          ++notAtStart;
                      texts.push_back(DrawnText(Rec));
                      if (!Rec.Data)
                          return;
                      const QByteArray bytes = IdaStreamContent(Rec.Data);
                      if (i % 3 == 0) {
                          held = Rec.Data;
                          heldBytes = bytes;
                      }
                      if (i % 7 == 0)
                          kept.emplace_back(Rec.Data, bytes);
                      if (i % 5 == 1) {
                          char c[3];
                          Rec.Data->Seek(0, IStream::STREAM_SEEK_SET);
                          Rec.Data->Read(c, 3);
                      }
                      // A stream nobody holds afterwards, written into.
                      if (i % 5 == 2 && i % 3 != 0 && i % 7 != 0) {
                          Rec.Data->Seek(0, IStream::STREAM_SEEK_END);
                          Rec.Data->Write("written", 7);
                      }
                  }),
              lrOK);
    EXPECT_EQ(texts, fromRows);
    EXPECT_EQ(notAtStart, 0);
    EXPECT_EQ(changedWhileHeld, 0);
    ASSERT_GT(kept.size(), 300u);
    int keptChanged = 0;
    for (const auto& [stream, bytes] : kept)
        keptChanged += IdaStreamContent(stream) != bytes;
    EXPECT_EQ(keptChanged, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Views, GrfDrawRecs,
    testing::Values(TView{"Whole", {TMapCoordF(-10, -10), TMapCoordF(200, 200)}, "", false},
                    TView{"Street", {TMapCoordF(40, 40), TMapCoordF(46, 47)}, "", false},
                    TView{"Half", {TMapCoordF(0, 0), TMapCoordF(60, 100)}, "", false},
                    TView{"Filtered", {TMapCoordF(-10, -10), TMapCoordF(200, 200)}, "Store1 > 0", false},
                    // The expiry decides which rows come, though no record carries it.
                    TView{"ByExpiry", {TMapCoordF(-10, -10), TMapCoordF(200, 200)}, "ExpireTime > 45000", false},
                    TView{"ByHistory", {TMapCoordF(0, 0), TMapCoordF(60, 100)}, "CreationUser > 2000000000", false},
                    TView{"AfterAdd", {TMapCoordF(45, 45), TMapCoordF(55, 55)}, "", true}),
    [](const testing::TestParamInfo<TView>& I) { return std::string(I.param.Name); });

} // namespace

} // namespace grfdrawrecstest
