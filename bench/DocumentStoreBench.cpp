// The document store against SQLite's C API on the same content: writing
// and reading back a 64 MB compressible and a 64 MB incompressible content
// and 10 000 contents of 20 KB. The baseline cuts the same parts of
// 524 288 bytes, deflates them with zlib, carries the checksum and inserts
// them as blobs in one transaction per document into a table of its own,
// then selects, inflates and checks them. Prints the medians of three
// rounds and the store's ratio to the baseline (target: at most 1.5).
// DOCBENCH_SMALL sets the number of small contents; DOCBENCH_BIG=0 leaves
// the two large ones out.
#include "BenchDatabase.h"
#include "BenchRawStore.h"
#include "BenchTiming.h"
#include "kernel/display/MapInterface.h"
#include "kernel/documents/store/DocumentRoutines.h"
#include "kernel/documents/store/DocumentSiteFile.h"
#include "../tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <zlib.h>

#include <cstdio>
#include <vector>

namespace {

const int SmallCount = qEnvironmentVariableIsSet("DOCBENCH_SMALL") ? qEnvironmentVariableIntValue("DOCBENCH_SMALL")
                                                                   : BenchSize(10000, 300);

// Whole numbered lines are added until Size is reached, then the surplus is cut off, so the result
// has exactly Size bytes, as the size checks after reading need. The same Size gives the same
// bytes in every run.
QByteArray Compressible(qsizetype Size)
{
    QByteArray b;
    b.reserve(Size);
    int line = 0;
    while (b.size() < Size)
        b += "Nehoda " + QByteArray::number(++line) + ": srážka vozidel na křižovatce, bez zranění.\n";
    b.truncate(Size);
    return b;
}

// Fills whole 32-bit words, so Size must be a multiple of 4; a remainder would stay uninitialized.
// 64 MB makes 16 777 216 words. The fixed seed repeats the same bytes in every run.
QByteArray Incompressible(qsizetype Size)
{
    QRandomGenerator g(17);
    QByteArray b(Size, Qt::Uninitialized);
    auto* p = reinterpret_cast<quint32*>(b.data());
    g.fillRange(p, size_t(Size / 4));
    return b;
}

void Check(bool Ok, const char* What)
{
    if (!Ok) {
        std::fprintf(stderr, "failed: %s\n", What);
        std::exit(1);
    }
}

// The baseline: one table of parts on SQLite's C API.
class TRawParts
{
public:
    // The table has to exist before the two statements are prepared, since SQLite resolves table
    // names at that point. Preparing them once here keeps SQL parsing out of the measured writes
    // and reads.
    explicit TRawParts(const QString& Folder)
    {
        FDb = OpenRawStore(Folder, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        Check(FDb, "raw store");
        // The journal of the engine's own store files.
        Exec("PRAGMA journal_mode = WAL");
        Exec("PRAGMA synchronous = NORMAL");
        Exec("CREATE TABLE IF NOT EXISTS parts (DocId INTEGER, Part INTEGER, Compress INTEGER, Crc INTEGER, Data BLOB, "
             "PRIMARY KEY (DocId, Part))");
        Check(sqlite3_prepare_v2(FDb, "INSERT INTO parts VALUES (?, ?, ?, ?, ?)", -1, &FInsert, nullptr) == SQLITE_OK,
              "insert");
        Check(sqlite3_prepare_v2(FDb, "SELECT Compress, Crc, Data FROM parts WHERE DocId = ? ORDER BY Part", -1,
                                 &FSelect, nullptr) == SQLITE_OK,
              "select");
    }
    ~TRawParts()
    {
        // Both statements go before the connection: sqlite3_close refuses to close while a
        // prepared statement is left.
        sqlite3_finalize(FInsert);
        sqlite3_finalize(FSelect);
        sqlite3_close(FDb);
    }
    // Stores the content as parts numbered from 0, each with the checksum of everything up to its
    // own end. 64 MB gives 128 rows, 20 KB a single one, and an empty content none. DocId must be
    // new to the table, or the insert fails on the primary key.
    void Write(int DocId, const QByteArray& Content)
    {
        Exec("BEGIN");
        uint32_t crc = 0;
        for (qsizetype at = 0, part = 0; at < Content.size(); at += DocumentPartSize, ++part) {
            QByteArray bytes = Content.mid(at, DocumentPartSize);
            crc = uint32_t(adler32(crc, reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size())));
            // Deflating can make incompressible bytes longer, so the buffer takes zlib's upper
            // bound. length goes in as the room available and comes back as the bytes used.
            uLongf length = compressBound(uLong(bytes.size()));
            QByteArray packed(qsizetype(length), Qt::Uninitialized);
            Check(compress2(reinterpret_cast<Bytef*>(packed.data()), &length,
                            reinterpret_cast<const Bytef*>(bytes.constData()), uLong(bytes.size()),
                            Z_DEFAULT_COMPRESSION) == Z_OK,
                  "deflate");
            sqlite3_bind_int(FInsert, 1, DocId);
            sqlite3_bind_int(FInsert, 2, int(part));
            sqlite3_bind_int(FInsert, 3, 1);
            sqlite3_bind_int64(FInsert, 4, crc);
            // Binds length bytes, not packed.size(), which is still the bound. SQLITE_TRANSIENT
            // makes SQLite take its own copy, as packed is gone after this pass of the loop.
            sqlite3_bind_blob(FInsert, 5, packed.constData(), int(length), SQLITE_TRANSIENT);
            Check(sqlite3_step(FInsert) == SQLITE_DONE, "insert step");
            sqlite3_reset(FInsert);
        }
        Exec("COMMIT");
    }
    // Relies on the statement's ORDER BY Part: the bytes are appended and the checksum is carried
    // in the order they were written. An id without rows gives an empty array.
    QByteArray Read(int DocId)
    {
        QByteArray out;
        uint32_t crc = 0;
        sqlite3_bind_int(FSelect, 1, DocId);
        while (sqlite3_step(FSelect) == SQLITE_ROW) {
            // The pointer belongs to SQLite and holds only until the next step or reset, so the
            // part is inflated before the loop goes on.
            const auto* data = static_cast<const Bytef*>(sqlite3_column_blob(FSelect, 2));
            const int size = sqlite3_column_bytes(FSelect, 2);
            // Write cuts no part longer than DocumentPartSize, so this buffer holds any of them
            // inflated. A last part may be shorter, such as the 20 480 bytes of a small content,
            // hence the truncate to the length that uncompress reports.
            QByteArray bytes(DocumentPartSize, Qt::Uninitialized);
            uLongf length = uLongf(bytes.size());
            Check(uncompress(reinterpret_cast<Bytef*>(bytes.data()), &length, data, uLong(size)) == Z_OK, "inflate");
            bytes.truncate(qsizetype(length));
            crc = uint32_t(adler32(crc, reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size())));
            // The stored value covers all parts so far, so a missing or swapped part is noticed as
            // well as a damaged one.
            Check(uint32_t(sqlite3_column_int64(FSelect, 1)) == crc, "checksum");
            out += bytes;
        }
        // Ends the select, which would otherwise keep its read transaction open and refuse the
        // next DocId bound to it.
        sqlite3_reset(FSelect);
        return out;
    }

private:
    // Passes the statement itself as the name of the step, so a failure prints the SQL that caused
    // it.
    void Exec(const char* Sql) { Check(sqlite3_exec(FDb, Sql, nullptr, nullptr, nullptr) == SQLITE_OK, Sql); }
    sqlite3* FDb = nullptr;
    sqlite3_stmt* FInsert = nullptr;
    sqlite3_stmt* FSelect = nullptr;
};

// One entry per round in each list, in milliseconds; a small-content entry is the time for all
// SmallCount documents together.
struct TTimes
{
    std::vector<double> StoreWrite, StoreRead, RawWrite, RawRead;
};

void Report(const char* Name, const TTimes& T)
{
    // The ratios divide median by median, so above 1 the store is the slower side.
    const double sw = Median(T.StoreWrite), sr = Median(T.StoreRead), rw = Median(T.RawWrite), rr = Median(T.RawRead);
    std::printf("%-30s write: store %8.1f ms, SQLite %8.1f ms, ratio %.2f | read: store %8.1f ms, SQLite %8.1f ms, "
                "ratio %.2f\n",
                Name, sw, rw, sw / rw, sr, rr, sr / rr);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Two folders, so the store and the baseline never share a database file.
    QTemporaryDir storeDir, rawDir;
    const QString session = QStringLiteral("applic"), db = QStringLiteral("Dokumenty");
    const auto ida = NewBenchDatabase(session, db, storeDir.path());
    Check(bool(ida), "database");
    Map = TMapInterface::Create();
    Map->SetIda(ida);
    TIdaError error;
    const IDocumentSiteFilePtr store =
        TDocumentSiteFile::Open(session, db, QStringLiteral("Bench_Doc"), QString(), true, error);
    Check(bool(store), "store");
    TRawParts raw(rawDir.path());

    // Runs on through all rounds and both kinds of content, so every write inserts a new document.
    // The store and the baseline use the same id for the same content.
    int nextId = 1;
    const auto writeDoc = [&](int Id, const QByteArray& Content) {
        TDocumentSiteRec h;
        h.DocId = Id;
        h.DocType = dtPdf;
        h.SourceName = QStringLiteral("doc.pdf");
        Check(store->WriteDoc(h, NewMemoryIStream(Content), pmNone, QString()) == lrOK, "WriteDoc");
    };
    const auto readDoc = [&](int Id, qsizetype Size) {
        const IStreamPtr s = NewMemoryIStream();
        Check(store->ReadDocData(Id, s, pmNone, QString(), nullptr) == lrOK, "ReadDocData");
        Check(s->AsMemory()->Data().size() == Size, "size read");
        return Size;
    };

    const qsizetype big = qsizetype(BenchSize(64, 1)) * 1024 * 1024;
    const QByteArray bigCompressible = QByteArray::number(big >> 20) + " MB compressible";
    const QByteArray bigIncompressible = QByteArray::number(big >> 20) + " MB incompressible";
    // The pairs keep bare pointers to the two captions, which therefore have to be named variables
    // that outlive the loop.
    const std::pair<const char*, QByteArray> bigs[] = {{bigCompressible.constData(), Compressible(big)},
                                                        {bigIncompressible.constData(), Incompressible(big)}};
    // Unset means on. A value that is not a number reads as 0 and switches the large contents off
    // too.
    const bool withBig = !qEnvironmentVariableIsSet("DOCBENCH_BIG") || qEnvironmentVariableIntValue("DOCBENCH_BIG") != 0;
    for (const auto& [name, content] : bigs) {
        if (!withBig)
            break;
        TTimes t;
        for (int round = 0; round < 3; ++round) {
            const int id = nextId++;
            t.StoreWrite.push_back(Millis([&] { writeDoc(id, content); return id; }));
            t.StoreRead.push_back(Millis([&] { return readDoc(id, content.size()); }));
            t.RawWrite.push_back(Millis([&] { raw.Write(id, content); return id; }));
            t.RawRead.push_back(Millis([&] {
                Check(raw.Read(id) == content, "raw read");
                return id;
            }));
        }
        Report(name, t);
    }

    std::vector<QByteArray> smalls;
    // Overwrites the first 8 bytes, "Nehoda 1", with the zero-padded index, such as 00000042, so
    // the contents differ from each other while the size stays 20 480 bytes.
    for (int i = 0; i < SmallCount; ++i)
        smalls.push_back(Compressible(20 * 1024).replace(0, 8, QByteArray::number(i).rightJustified(8, '0')));
    TTimes t;
    for (int round = 0; round < 3; ++round) {
        // Reserves a block of ids for the round. After the six large documents nextId is 7, so
        // with 10 000 contents the first round takes 7 to 10 006 and the second starts at 10 007.
        const int first = nextId;
        nextId += SmallCount;
        t.StoreWrite.push_back(Millis([&] {
            for (int i = 0; i < SmallCount; ++i)
                writeDoc(first + i, smalls[size_t(i)]);
            return first;
        }));
        t.StoreRead.push_back(Millis([&] {
            for (int i = 0; i < SmallCount; ++i)
                readDoc(first + i, smalls[size_t(i)].size());
            return first;
        }));
        t.RawWrite.push_back(Millis([&] {
            for (int i = 0; i < SmallCount; ++i)
                raw.Write(first + i, smalls[size_t(i)]);
            return first;
        }));
        t.RawRead.push_back(Millis([&] {
            for (int i = 0; i < SmallCount; ++i)
                Check(raw.Read(first + i).size() == smalls[size_t(i)].size(), "raw small read");
            return first;
        }));
    }
    Report(qPrintable(QStringLiteral("%1 contents of 20 KB").arg(SmallCount)), t);
    store->Close();
    Map.reset();
    return 0;
}
