/*
 * Gives each test its own engine session and database, opens pile files in it, and looks at the
 * outcome from two sides: through the file's ReadRect, or straight at the records and streams of
 * the table beneath. SetUp has to succeed before OpenFile, which uses the session and database it
 * made. The static helpers need only an open file and reach its table through the data source. The
 * makers tie the first number of an identifier to the kind of element: 1 point, 2 line, 3 area, 4
 * text.
 */
#pragma once
// Pile files on a real store of the embedded engine: a session "Local" with
// the database "PileData" in a temporary folder, messages kept in the log,
// and small makers of pile elements in metres.
#include "kernel/base/Messages.h"
#include "kernel/grffiles/PileFile.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaNxDriver.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/objects/PilePoint.h"
#include "support/EngineSession.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QSet>

namespace piletest {

inline const QString Db = QStringLiteral("PileData");
inline const QString Tbl = QStringLiteral("Vodstvo");

inline QByteArray ElementBytes(const IPileElement& Elm)
{
    TMemoryIStream s;
    Elm.WriteToData(s);
    return s.Data();
}

// Low byte first whatever the host's order: 0x1234 gives 34 12.
inline QByteArray Le16(uint16_t V)
{
    return QByteArray(1, char(V & 255)) + QByteArray(1, char(V >> 8));
}

inline QByteArray Le32(uint32_t V)
{
    QByteArray b;
    for (int i = 0; i < 4; ++i)
        b += char((V >> (8 * i)) & 255);
    return b;
}

// Lines made with the defaults share one identifier, so pass distinct numbers where a test must
// tell them apart.
inline std::shared_ptr<TPileLine> Line(std::initializer_list<TMapCoordF> Points, uint16_t Level = 1,
                                       int32_t Number = 1)
{
    auto l = std::make_shared<TPileLine>();
    l->SetIdt(TGrfIdt::Make(2, Level, 0, Number));
    l->SetDescription(TDynCoordFArray(Points));
    return l;
}

inline std::shared_ptr<TPileArea> Area(const TLines& Rings, uint16_t Level = 1, int32_t Number = 1)
{
    auto a = std::make_shared<TPileArea>();
    a->SetIdt(TGrfIdt::Make(3, Level, 0, Number));
    a->SetDescription(Rings);
    return a;
}

// The first corner is repeated to close the ring: Square(10, 20, 5) runs (10,20), (15,20),
// (15,25), (10,25), (10,20).
inline TDynCoordFArray Square(double Y, double X, double Side)
{
    return {{Y, X}, {Y + Side, X}, {Y + Side, X + Side}, {Y, X + Side}, {Y, X}};
}

inline std::shared_ptr<TPileText> Text(double Y, double X, const QString& Caption, uint16_t Level = 1)
{
    auto t = std::make_shared<TPileText>();
    t->SetIdt(TGrfIdt::Make(4, Level, 0, 1));
    t->SetOrigin(TMapCoordF(Y, X));
    t->SetText(Caption);
    return t;
}

// Def does not enter the identifier, whose number stays 1 for every point.
inline std::shared_ptr<TPilePoint> PointElm(double Y, double X, int32_t Def = 1, uint16_t Level = 1)
{
    auto p = std::make_shared<TPilePoint>();
    p->SetIdt(TGrfIdt::Make(1, Level, 0, 1));
    p->SetOrigin(TMapCoordF(Y, X));
    p->SetDefNumber(Def);
    return p;
}

// The corners are kept as given, not sorted, so pass the lower one first.
inline TMapRectF Rect(double Y1, double X1, double Y2, double X2)
{
    return TMapRectF{TMapCoordF(Y1, X1), TMapCoordF(Y2, X2), 0};
}

class PileFixture : public testing::Test
{
public:
    void SetUp() override
    {
        Ida = std::make_shared<TidaManager>();
        // A failed assertion here makes GoogleTest skip the test body, so tests use Session
        // unchecked.
        ASSERT_TRUE(AddEngineSession(*Ida, QStringLiteral("Local"), QStringLiteral("MaxRAM=64")));
        Session = Ida->SessionOpen(QStringLiteral("Local"));
        ASSERT_TRUE(Session);
        ASSERT_TRUE(Session->DatabaseCreate(Db, {Dir.path()}));
    }

    void TearDown() override
    {
        Session->DatabaseDelete(Db);
        Session.reset();
        Ida.reset();
    }

    // EXPECT rather than ASSERT, which cannot be used in a function returning a value; on failure
    // the caller gets null and must check it.
    IPileFilePtr OpenFile(const QString& Table = Tbl)
    {
        TIdaError error;
        IPileFilePtr file = TPileFile::Open(Session, Db, Table, QString(), true, error);
        EXPECT_TRUE(file) << IdaErrorToStr(error).toStdString();
        return file;
    }

    static IidaTablePtr Table(const IPileFilePtr& File)
    {
        return std::dynamic_pointer_cast<IidaTable>(File->GetDataSource());
    }

    // The stored stream of that name; empty when there is none.
    static QByteArray Stream(const IPileFilePtr& File, const QString& Name)
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadWrite);
        const IidaTablePtr t = Table(File);
        // A failed read gives a new empty array, so nothing partly written to the buffer passes
        // for the stream.
        if (!t || !t->TableStreamRead(Name, buffer))
            return QByteArray();
        return bytes;
    }

    // Bytes is a copy because QBuffer wants a mutable array.
    static bool PutStream(const IPileFilePtr& File, const QString& Name, QByteArray Bytes)
    {
        QBuffer buffer(&Bytes);
        buffer.open(QIODevice::ReadOnly);
        return Table(File)->TableStreamWrite(Name, buffer);
    }

    // Writes a raw record, bypassing the file's own coding.
    static bool PutBlock(const IPileFilePtr& File, uint8_t Level, uint32_t Y, uint32_t X, const QByteArray& Block)
    {
        const IidaTablePtr t = Table(File);
        TidaRecordBuffer rec(t);
        rec.Set(QStringLiteral("Level"), uint(Level));
        rec.Set(QStringLiteral("Y"), uint(Y));
        rec.Set(QStringLiteral("X"), uint(X));
        rec.Set(QStringLiteral("Data"), QVariant::fromValue(NewMemoryIStream(Block)));
        // Level, Y and X form the key: a record found under it is overwritten, otherwise one is
        // added, so a repeated call replaces the block.
        return t->SeekF({uint(Level), uint(Y), uint(X)}, true) ? t->RecordModify(rec.Data(), true)
                                                               : t->RecordAdd(rec.Data());
    }

    // The stored block of a key; empty when there is none.
    static QByteArray StoredBlock(const IPileFilePtr& File, uint8_t Level, uint32_t Y, uint32_t X)
    {
        // Y and X are the tile's lower corner: at level 0, with tiles of 100, key 100/200 covers Y
        // 100 to 200 and X 200 to 300.
        const IidaTablePtr t = Table(File);
        TidaRecordBuffer rec(t);
        if (!t->RecordFindF({uint(Level), uint(Y), uint(X)}, rec.Data(), true))
            return QByteArray();
        const IStreamPtr s = rec.Get(QStringLiteral("Data")).value<IStreamPtr>();
        if (!s)
            return QByteArray();
        TMemoryIStream copy;
        // Copying starts at the beginning wherever the stream's position stood.
        s->Seek(0, IStream::STREAM_SEEK_SET);
        char buf[4096];
        for (int64_t n; (n = s->Read(buf, sizeof buf)) > 0;)
            copy.Write(buf, n);
        return copy.Data();
    }

    // A database of another driver makes the reference cast throw std::bad_cast.
    static TEngineDatabase& Engine(const IPileFilePtr& File)
    {
        return dynamic_cast<TidaNexusDatabase&>(*Table(File)->GetDatabase()).GetEngineDatabase();
    }

    // The elements that ReadRect hands on, duplicated, for one window.
    static TPileElements ReadAll(const IPileFilePtr& File, double PixelSize, const TMapRectF& R,
                                 TReadResult* Result = nullptr)
    {
        TPileElements out;
        const TReadResult r = File->ReadRect(
            pmNone, QString(), {0, 1, 2, 3, 4, 5, 6, 7}, MakePileKindArray({1, 2, 3, 4, 5, 8}), PixelSize, R,
            nullptr, [&](const IPileElementPtr& e) { out.append(e->Duplicate()); }, nullptr, false);
        if (Result)
            *Result = r;
        return out;
    }

    // The object numbers of the elements that ReadAll hands on, each once.
    static QSet<int32_t> Numbers(const IPileFilePtr& File, double PixelSize, const TMapRectF& R)
    {
        // A line cut to tiles may come back in several pieces; the set counts its number once.
        QSet<int32_t> numbers;
        for (const IPileElementPtr& e : ReadAll(File, PixelSize, R))
            numbers.insert(e->GetNumber());
        return numbers;
    }

    // Declared first and so destroyed last: the folder outlives the manager and session.
    karbo::test::TempDir Dir;
    std::shared_ptr<TidaManager> Ida;
    IidaSessionPtr Session;
};

} // namespace piletest
