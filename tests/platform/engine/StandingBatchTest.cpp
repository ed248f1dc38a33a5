// Batch reads with a filter while the store holds still (a read snapshot),
// whose store statement goes on from batch to batch: they give every record
// the same batches give without a snapshot, in the same order, whatever
// happens between two batches (a write of the connection, a table dropped,
// the cursor moved away and back, the snapshot ended), and a standing read
// never keeps the connection from writing.
#include "EngineTestSupport.h"

#include <algorithm>

namespace standingbatchtest {

namespace {

enum { fId, fGrp, fNum, fPhoto, FieldCount };

constexpr int Rows = 240;

enum TReadKind { rkWhole, rkStored, rkFields };
enum TBetween {
    bNothing,   // the batches follow each other
    bOwnWrite,  // a record ahead deleted, one ahead added and one renamed by another cursor
    bDrop,      // another table of the store dropped
    bMoveBack,  // the cursor steps away and comes back by its bookmark
    bSnapshotEnds
};

struct TStandingCase
{
    const char* Name;
    TReadKind Kind;
    bool Forward;
    int Batch;
    TBetween Between;
};

void PrintTo(const TStandingCase& c, std::ostream* os) { *os << c.Name; }

const TStandingCase StandingCases[] = {
    {"whole_forward", rkWhole, true, 9, bNothing},
    {"whole_backward", rkWhole, false, 9, bNothing},
    {"stored_forward", rkStored, true, 13, bNothing},
    {"stored_backward", rkStored, false, 4, bNothing},
    {"fields_forward", rkFields, true, 11, bNothing},
    {"one_per_batch", rkWhole, true, 1, bNothing},
    {"whole_own_write", rkWhole, true, 9, bOwnWrite},
    {"stored_own_write_backward", rkStored, false, 7, bOwnWrite},
    {"fields_own_write", rkFields, true, 5, bOwnWrite},
    {"whole_drop", rkWhole, true, 9, bDrop},
    {"stored_drop", rkStored, true, 9, bDrop},
    {"whole_move_back", rkWhole, true, 8, bMoveBack},
    {"stored_move_back_backward", rkStored, false, 8, bMoveBack},
    {"whole_snapshot_ends", rkWhole, true, 10, bSnapshotEnds},
    {"stored_snapshot_ends", rkStored, false, 10, bSnapshotEnds},
};

class StandingBatchTest : public ::testing::TestWithParam<TStandingCase>
{
protected:
    void SetUp() override
    {
        db = OpenDb(dir.path());
        TnxDictionary d;
        d.Fields = {Fld("Id", nxtAutoInc), Fld("Grp", nxtWideString, 20), Fld("Num", nxtInt32), Fld("Photo", nxtBlob)};
        d.Indexes = {Idx("PK", {Key("Id")}, true), Idx("ByGrpNum", {Key("Grp"), Key("Num")})};
        d.DefaultIndex = 1;
        ASSERT_EQ(db->TableBuild(true, QStringLiteral("Items"), "", d), nxOK) << LastEngineMessage().toStdString();
        auto c = OpenCursor(*db, QStringLiteral("Items"));
        // Groups and numbers repeat (ties fall back to the record number),
        // some numbers are NULL.
        for (int i = 0; i < Rows; ++i) {
            TnxValues r{TnxValue(), TnxValue::Text(QStringLiteral("G%1").arg(i % 5)),
                        i % 17 ? TnxValue::Int(i % 50) : TnxValue(),
                        i % 4 ? TnxValue::Bytes(QByteArray(i % 30, char('a' + i % 26))) : TnxValue()};
            ASSERT_EQ(c->Insert(r), nxOK) << LastEngineMessage().toStdString();
        }
        TnxDictionary other;
        other.Fields = {Fld("A", nxtInt32)};
        ASSERT_EQ(db->TableBuild(true, QStringLiteral("Other"), "", other), nxOK);
    }

    // A cursor on the index ByGrpNum that keeps the records with a number
    // from 5 on, at the case's end.
    std::unique_ptr<TEngineCursor> FilteredCursor()
    {
        auto c = OpenCursor(*db, QStringLiteral("Items"));
        EXPECT_EQ(c->SwitchToIndex(QStringLiteral("ByGrpNum")), nxOK);
        quint32 id = 0;
        EXPECT_EQ(c->AddFilter(QStringLiteral("Num >= 5"), id), nxOK) << LastEngineMessage().toStdString();
        GetParam().Forward ? c->SetToBegin() : c->SetToEnd();
        return c;
    }

    // One batch: the Id, Num and Photo length of each record, as text.
    TnxResult Batch(TEngineCursor& c, QStringList& out, bool& atEnd)
    {
        const TStandingCase& k = GetParam();
        const auto text = [](qint64 id, const TnxValue& num, int photo) {
            return QStringLiteral("%1:%2:%3").arg(id).arg(num.IsNull() ? -1 : num.AsInt()).arg(photo);
        };
        std::vector<TnxValues> recs;
        TnxResult r = nxOK;
        if (k.Kind == rkStored) {
            int count = 0;
            r = c.ReadBatchStored(
                k.Batch, k.Forward,
                [&](const TnxStoredRow& row) {
                    int size = 0;
                    row.Bytes(fPhoto, size);
                    out << text(row.Int(fId), row.IsNull(fNum) ? TnxValue() : TnxValue::Int(row.Int(fNum)),
                                row.IsNull(fPhoto) ? -1 : size);
                },
                count, atEnd);
            return r;
        }
        if (k.Kind == rkFields) {
            const QVector<bool> fields{true, false, true, false};
            r = c.ReadBatchFields(k.Batch, k.Forward, fields, recs, atEnd);
        } else
            r = c.ReadBatch(k.Batch, k.Forward, true, recs, atEnd);
        for (const TnxValues& rec : recs)
            out << text(rec[fId].AsInt(), rec[fNum],
                        k.Kind == rkFields || rec[fPhoto].IsNull() ? -1 : int(rec[fPhoto].BytesRef().size()));
        return r;
    }

    // Every record in batches; what the case puts between the second batch
    // and the third happens there. Inside a snapshot when Still.
    QStringList Walk(bool Still, QStringList& Notes)
    {
        const TStandingCase& k = GetParam();
        if (Still)
            db->ReadSnapshotBegin();
        auto c = FilteredCursor();
        QStringList all;
        bool snapshot = Still;
        for (int batch = 0; batch < 1000; ++batch) {
            bool atEnd = false;
            const TnxResult r = Batch(*c, all, atEnd);
            if (r != nxOK) {
                EXPECT_EQ(r, k.Forward ? nxeEOF : nxeBOF) << LastEngineMessage().toStdString();
                break;
            }
            if (batch == 1)
                Notes << Interrupt(*c, snapshot);
            if (atEnd)
                break;
        }
        if (snapshot)
            db->ReadSnapshotEnd();
        return all;
    }

    QString Interrupt(TEngineCursor& c, bool& snapshot)
    {
        const TStandingCase& k = GetParam();
        switch (k.Between) {
        case bNothing:
            return QString();
        case bOwnWrite: {
            // Records ahead in either direction: the cursor stands near one
            // end, these lie in the middle of the order.
            auto w = OpenCursor(*db, QStringLiteral("Items"));
            TnxValues rec;
            EXPECT_EQ(w->SwitchToIndex(QStringLiteral("PK")), nxOK);
            TnxValues key{TnxValue::Int(123), TnxValue(), TnxValue(), TnxValue()};
            EXPECT_EQ(w->FindKey(key, 1, rec, true), nxOK) << LastEngineMessage().toStdString();
            const TnxResult deleted = w->Delete();
            key[fId] = TnxValue::Int(124);
            EXPECT_EQ(w->FindKey(key, 1, rec, true), nxOK) << LastEngineMessage().toStdString();
            rec[fNum] = TnxValue::Int(44);
            const TnxResult modified = w->Modify(rec);
            TnxValues added{TnxValue(), TnxValue::Text(QStringLiteral("G2")), TnxValue::Int(33),
                            TnxValue::Bytes(QByteArray(3, 'z'))};
            const TnxResult inserted = w->Insert(added);
            return QStringLiteral("write %1 %2 %3").arg(deleted).arg(modified).arg(inserted);
        }
        case bDrop:
            return QStringLiteral("drop %1").arg(db->TableDelete(QStringLiteral("Other"), QString()));
        case bMoveBack: {
            QByteArray mark;
            EXPECT_EQ(c.GetBookmark(mark), nxOK);
            EXPECT_EQ(c.Next(), nxOK);
            EXPECT_EQ(c.Prior(), nxOK);
            EXPECT_EQ(c.Prior(), nxOK);
            return QStringLiteral("back %1").arg(c.SetToBookmark(mark));
        }
        case bSnapshotEnds:
            if (snapshot) {
                db->ReadSnapshotEnd();
                snapshot = false;
            }
            return QString();
        }
        return QString();
    }

    karbo::test::TempDir dir;
    std::shared_ptr<TEngineDatabase> db;
};

TEST_P(StandingBatchTest, GivesWhatBatchesWithoutASnapshotGive)
{
    QStringList notesStill, notesPlain;
    const QStringList still = Walk(true, notesStill);
    // The same walk again on the store as it was.
    SetUp();
    const QStringList plain = Walk(false, notesPlain);
    EXPECT_EQ(still, plain);
    EXPECT_EQ(notesStill, notesPlain);
    // Every record the filter keeps, once.
    EXPECT_EQ(QSet<QString>(still.begin(), still.end()).size(), still.size());
    const TStandingCase& k = GetParam();
    if (k.Between == bOwnWrite) {
        EXPECT_EQ(notesStill, QStringList{QStringLiteral("write 0 0 0")});
        const auto has = [&](const char* start) {
            return std::any_of(still.begin(), still.end(), [&](const QString& s) { return s.startsWith(start); });
        };
        EXPECT_FALSE(has("123:"));
        EXPECT_TRUE(has("124:44:"));
        EXPECT_TRUE(has("241:33:"));
    } else {
        int kept = 0;
        for (int i = 0; i < Rows; ++i)
            kept += i % 17 && i % 50 >= 5;
        EXPECT_EQ(still.size(), kept);
    }
    if (k.Between == bDrop) {
        EXPECT_EQ(notesStill, QStringList{QStringLiteral("drop 0")});
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, StandingBatchTest, ::testing::ValuesIn(StandingCases),
                         [](const ::testing::TestParamInfo<TStandingCase>& i) { return std::string(i.param.Name); });

} // namespace

} // namespace standingbatchtest
