// The code-book manager against the plain ways of doing its work: a million
// text lookups of a 2 000-item code book against std::unordered_map lookups of
// the same texts, and the reading of a 20 000-item code book into memory
// against a raw SQLite SELECT of the same rows. Prints the ratios.
#include "BenchDatabase.h"
#include "BenchTiming.h"
#include "kernel/browsers/CodeBookMgr.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaNxDriver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <unordered_map>
#include <vector>

namespace {

// Prepares the same generated texts in three places, the manager's table, a separate SQLite file
// and a hash map, and then times reads from them in turn. TIda and TRaw do all their filling in
// their constructors, so none of it falls into the measured rounds. Codes run from 0 without gaps
// in every copy, which lets the lookups reach any item by a simple remainder. Every timed body
// returns a sum of text lengths or a result of its load, and main prints medians over the rounds.
const int SmallCount = BenchSize(2000, 20);
const int LargeCount = BenchSize(20000, 200);
const int Lookups = BenchSize(1000000, 1000);
const QString Small = QStringLiteral("Malý");
const QString Large = QStringLiteral("Velký");

// The one source of item texts for all sides, so that they handle strings of equal length.
QString TextOf(int i) { return QStringLiteral("Položka číselníku %1").arg(i); }

struct TIda
{
    // The first member, so it is destroyed last: the folder goes only after the manager and the
    // books have been released.
    QTemporaryDir Dir;
    std::shared_ptr<TidaManager> Mgr;
    std::shared_ptr<TCodeBookMgr> Books;
    TIda()
    {
        Mgr = NewBenchSession("Bench");
        TIdaError error;
        Books = TIdaFile::Open<TCodeBookMgr>(Mgr->SessionOpen("Bench"), Dir.path(), "CodeBook", "",
                                             TCodeBookMgr::Fields(), TCodeBookMgr::Indices(),
                                             TCodeBookMgr::TableInfo(), {ooCanCreate}, error);
        // A constructor can't return a failure, so the program ends here; main needs no check of
        // its own.
        if (!Books) {
            std::fprintf(stderr, "cannot open the table: %s\n", qPrintable(IdaErrorToStr(error)));
            std::exit(1);
        }
        // Both code books share one table and are told apart by their name alone, so a load of the
        // large one has to pick its rows out from among those of the small one.
        Fill(Small, SmallCount);
        Fill(Large, LargeCount);
    }
    // Code and Order both equal the position, and all items have the same parent 0. The lookups in
    // main count on the codes 0 to Count - 1 being there.
    void Fill(const QString& Name, int Count)
    {
        for (int i = 0; i < Count; ++i) {
            TCodeBookRec rec;
            rec.CodeBookName = Name;
            rec.Code = i;
            rec.ParentCode = 0;
            rec.Order = i;
            rec.Text = TextOf(i);
            rec.Active = true;
            Books->Write(rec);
        }
    }
};

struct TRaw
{
    // A folder of its own, apart from the manager's. The destructor's body closes the connection
    // first and the folder is removed after it, as members are destroyed last.
    QTemporaryDir Dir;
    sqlite3* Db = nullptr;
    TRaw()
    {
        sqlite3_open((Dir.path() + "/raw.sqlite").toUtf8().constData(), &Db);
        // The columns that stay empty are there so that the SELECT reads rows as wide as a full
        // record. The index starts with the name and goes on in the order of the ORDER BY, so rows
        // can be read in order without a sort.
        sqlite3_exec(Db,
                     "CREATE TABLE t (rid INTEGER PRIMARY KEY, CodeBookName TEXT, CodeBookCaption TEXT, Ord INTEGER,"
                     " ParentCode INTEGER, Code INTEGER, Txt TEXT, Fixed INTEGER, Active INTEGER, Picture BLOB,"
                     " Data BLOB, CreationTime REAL, CreationUser INTEGER, UpdateTime REAL, UpdateUser INTEGER);"
                     "CREATE INDEX o ON t (CodeBookName, ParentCode, Ord);",
                     nullptr, nullptr, nullptr);
        // One transaction around all inserts; without it SQLite would commit, and wait for the
        // disk, after every row.
        sqlite3_exec(Db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* s;
        sqlite3_prepare_v2(Db, "INSERT INTO t (CodeBookName, Ord, ParentCode, Code, Txt, Active) VALUES (?, ?, 0, ?, ?, 1)",
                           -1, &s, nullptr);
        for (int i = 0; i < LargeCount; ++i) {
            const QString t = TextOf(i);
            // The length is in bytes and UTF-16 takes two for each unit: the 5 letters of the name
            // give 10.
            sqlite3_bind_text16(s, 1, Large.utf16(), int(Large.size() * 2), SQLITE_TRANSIENT);
            sqlite3_bind_int(s, 2, i);
            sqlite3_bind_int64(s, 3, i);
            sqlite3_bind_text16(s, 4, t.utf16(), int(t.size() * 2), SQLITE_TRANSIENT);
            sqlite3_step(s);
            // Makes the statement ready for the next row. Bindings survive a reset, but each pass
            // sets all four again.
            sqlite3_reset(s);
        }
        sqlite3_finalize(s);
        sqlite3_exec(Db, "COMMIT", nullptr, nullptr, nullptr);
    }
    ~TRaw() { sqlite3_close(Db); }

    // The rows of the code book into items, as the manager keeps them.
    [[gnu::noinline]] size_t Select()
    {
        // The statement is prepared and finalized on every call, so its compilation is part of the
        // raw side's time.
        sqlite3_stmt* s;
        sqlite3_prepare_v2(Db,
                           "SELECT CodeBookName, CodeBookCaption, Ord, ParentCode, Code, Txt, Fixed, Active, Picture,"
                           " Data, CreationTime, CreationUser, UpdateTime, UpdateUser FROM t WHERE CodeBookName = ?"
                           " ORDER BY CodeBookName, ParentCode, Ord",
                           -1, &s, nullptr);
        sqlite3_bind_text16(s, 1, Large.utf16(), int(Large.size() * 2), SQLITE_TRANSIENT);
        // Turns the byte length back into a count of QChars. For a NULL column SQLite gives a null
        // pointer and length 0, which makes an empty string.
        auto text = [&](int c) {
            return QString(reinterpret_cast<const QChar*>(sqlite3_column_text16(s, c)),
                           sqlite3_column_bytes16(s, c) / 2);
        };
        TCodeBookRecs items;
        while (sqlite3_step(s) == SQLITE_ROW) {
            // The numbers below are positions in the SELECT's list and must follow any change to
            // it. Columns 8 and 9, the two blobs, are NULL in every row inserted above and are
            // passed over; the NULL history columns read as 0.
            TCodeBookRec r;
            r.CodeBookName = text(0);
            r.CodeBookCaption = text(1);
            r.Order = sqlite3_column_int(s, 2);
            r.ParentCode = sqlite3_column_int64(s, 3);
            r.Code = sqlite3_column_int64(s, 4);
            r.Text = text(5);
            r.Fixed = sqlite3_column_int(s, 6);
            r.Active = sqlite3_column_int(s, 7);
            r.History.CreationTime = sqlite3_column_double(s, 10);
            r.History.CreationUser = uint32_t(sqlite3_column_int64(s, 11));
            r.History.UpdateTime = sqlite3_column_double(s, 12);
            r.History.UpdateUser = uint32_t(sqlite3_column_int64(s, 13));
            items.push_back(std::move(r));
        }
        sqlite3_finalize(s);
        return items.size();
    }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TIda ida;
    TRaw raw;
    // Keyed by the same codes that Fill writes, so either side finds an item for every code asked
    // for.
    std::unordered_map<int64_t, QString> map;
    for (int i = 0; i < SmallCount; ++i)
        map.emplace(i, TextOf(i));

    constexpr int Rounds = 3;
    std::vector<double> mapText, mgrText, mgrSet, rawLoad, mgrLoad;
    for (int round = 0; round < Rounds; ++round) {
        // The remainder walks the codes round and round: with 2000 items lookup 2005 asks for code
        // 5. Copying the found QString only shares its data, so the map's side pays for a hash
        // lookup and a reference count.
        mapText.push_back(Millis([&] {
            size_t sum = 0;
            for (int i = 0; i < Lookups; ++i) {
                const auto it = map.find(int64_t(i % SmallCount));
                const QString text = it == map.end() ? QString() : it->second;
                sum += size_t(text.size());
            }
            return sum;
        }));
        mgrText.push_back(Millis([&] {
            size_t sum = 0;
            for (int i = 0; i < Lookups; ++i)
                sum += size_t(ida.Books->GetText(Small, i % SmallCount).size());
            return sum;
        }));
        // Each set has a single bit, number 0 to 61, so the value stays positive: i = 65 gives bit
        // 3, which is 8. The 1 must be 64 bits wide, as shifting a plain int that far is
        // undefined.
        mgrSet.push_back(Millis([&] {
            size_t sum = 0;
            for (int i = 0; i < Lookups; ++i)
                sum += size_t(ida.Books->GetTextOfSet(Small, int64_t(1) << (i % 62)).size());
            return sum;
        }));
        rawLoad.push_back(Millis([&] { return raw.Select(); }));
        // UpdateAll is called before every load and its cost counts on the manager's side. The raw
        // side likewise starts each round from nothing, with a new statement and a new list.
        mgrLoad.push_back(Millis([&] {
            ida.Books->UpdateAll();
            return ida.Books->LoadCodeBook(Large);
        }));
    }
    std::printf("GetText x %d, %d items:   map %8.1f ms  manager %8.1f ms  ratio %.2f\n", Lookups, SmallCount,
                Median(mapText), Median(mgrText), Median(mgrText) / Median(mapText));
    // Sets have no baseline of their own; one call is set against one plain map lookup from the
    // line above.
    std::printf("GetTextOfSet x %d, %d items: map %8.1f ms  manager %8.1f ms  ratio %.2f\n", Lookups, SmallCount,
                Median(mapText), Median(mgrSet), Median(mgrSet) / Median(mapText));
    std::printf("LoadCodeBook %d items:   raw %8.1f ms  manager %8.1f ms  ratio %.2f\n", LargeCount,
                Median(rawLoad), Median(mgrLoad), Median(mgrLoad) / Median(rawLoad));
    return 0;
}
