// The document link browser's list of a selection of 20 000 objects with
// 40 000 links (one into the own store, one into a link site per object),
// built by the browser's set-oriented statements (one insert per store),
// against one query on SQLite's C API gathering the same rows from the same
// store file into a table of its own in the same run. Prints the medians
// of three rounds and the browser's ratio to the baseline (target: at most
// 2). DOCLINKBENCH_OBJECTS sets the number of objects.
#include "BenchDatabase.h"
#include "BenchRawStore.h"
#include "BenchTiming.h"
#include "kernel/definitions/ObjLinkTable.h"
#include "kernel/display/MapInterface.h"
#include "kernel/documents/browsers/BrwDocumentLink.h"
#include "kernel/documents/store/DocumentSiteFile.h"
#include "kernel/documents/store/DocumentStoreLinks.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/base/Messages.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

// Needs a count of at least 2, because main links to Objects / 2 documents per store and takes a
// remainder by that number.
const int Objects = qEnvironmentVariableIsSet("DOCLINKBENCH_OBJECTS")
                        ? qEnvironmentVariableIntValue("DOCLINKBENCH_OBJECTS")
                        : BenchSize(20000, 200);
const QString Session = QStringLiteral("applic");
const QString Db = QStringLiteral("Dokumenty");

// Ends the process with exit code 1 at the first failed step, also from inside the timed lambdas,
// so no ratio is printed for a run that did not complete.
void Check(bool Ok, const char* What)
{
    if (!Ok) {
        std::fprintf(stderr, "failed: %s\n", What);
        std::exit(1);
    }
}

// Kind 1 and level 10 must stay the same as the constants in main's insert into temp.Sel;
// otherwise the baseline would join a different set of objects than the browser lists.
TGrfIdt Obj(int Number)
{
    TGrfIdt i;
    i.Kind = 1;
    i.Level = 10;
    i.Number = Number;
    return i;
}

void Exec(sqlite3* Raw, const char* Sql)
{
    char* message = nullptr;
    if (sqlite3_exec(Raw, Sql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::fprintf(stderr, "raw: %s\n", message ? message : "?");
        std::exit(1);
    }
}

// The same rows on the raw connection: each linked document of the set's
// objects once, with its head from its own store.
int RawList(sqlite3* Raw)
{
    // Dropped and created anew in each round, so every round fills an empty table. Rows left from
    // the round before would collide on the primary key (DocSite, DocId).
    Exec(Raw, "DROP TABLE IF EXISTS temp.Listed");
    Exec(Raw, "CREATE TEMP TABLE Listed (DocSite TEXT, DocId INTEGER, Topic INTEGER, SourceName TEXT, "
              "DocType INTEGER, Caption TEXT, AcquisitionDate REAL, Size INTEGER, Crc INTEGER, Comment TEXT, "
              "CreationTime REAL, CreationUser INTEGER, UpdateTime REAL, UpdateUser INTEGER, TopicName TEXT, "
              "PRIMARY KEY (DocSite, DocId))");
    // The inner GROUP BY folds the links of several objects to one document into a single row,
    // which the primary key demands. Each LEFT JOIN is tied to one DocSite value, so a row finds
    // its head in one store at most, and coalesce takes whichever side matched. A document with
    // the same DocId in the other store stays a row of its own.
    Exec(Raw, "INSERT INTO Listed SELECT X.DocSite, X.DocId, "
              "coalesce(D.Topic, S.Topic), coalesce(D.SourceName, S.SourceName), coalesce(D.DocType, S.DocType), "
              "coalesce(D.Caption, S.Caption), coalesce(D.AcquisitionDate, S.AcquisitionDate), "
              "coalesce(D.Size, S.Size), coalesce(D.Crc, S.Crc), coalesce(D.Comment, S.Comment), "
              "coalesce(D.CreationTime, S.CreationTime), coalesce(D.CreationUser, S.CreationUser), "
              "coalesce(D.UpdateTime, S.UpdateTime), coalesce(D.UpdateUser, S.UpdateUser), '' "
              "FROM (SELECT L.DocSite, L.DocId FROM main.\"MAPA_DocX\" L JOIN temp.Sel USING (Kind, Level, Specif, "
              "Number) GROUP BY L.DocSite, L.DocId) X "
              "LEFT JOIN main.\"MAPA_Doc\" D ON X.DocSite = '' AND D.DocId = X.DocId "
              "LEFT JOIN main.\"SITE_Doc\" S ON X.DocSite = 'Site' AND S.DocId = X.DocId");
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(Raw, "SELECT count(*) FROM temp.Listed", -1, &s, nullptr);
    sqlite3_step(s);
    const int n = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
    return n;
}

} // namespace

int main(int argc, char** argv)
{
    // Has to come before the QApplication, which picks its platform plugin while it is
    // constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QuietMode = true;
    QTemporaryDir dir;
    const auto ida = NewBenchDatabase(Session, Db, dir.path());
    Check(bool(ida), "database");
    Map = TMapInterface::Create();
    Map->SetIda(ida);
    TDocumentStoreLinks::Install();

    // The stores: half the documents in each, heads only (the list reads
    // no content).
    TIdaError error;
    const IDocumentSiteFilePtr own = TDocumentSiteFile::Open(Session, Db, QStringLiteral("MAPA_Doc"), QString(), true, error);
    const IDocumentSiteFilePtr site = TDocumentSiteFile::Open(Session, Db, QStringLiteral("SITE_Doc"), QString(), true, error);
    Check(own && site, "stores");
    const int docs = Objects / 2;
    // Both stores get the same ids 1 to docs with the same heads, so only the site and the id
    // together name a document.
    for (int i = 1; i <= docs; ++i)
        for (const IDocumentSiteFilePtr& store : {own, site}) {
            TDocumentSiteRec h;
            h.DocId = i;
            h.DocType = dtPicture;
            h.SourceName = QStringLiteral("foto%1.jpg").arg(i);
            h.Caption = h.SourceName;
            h.Size = 1000 + i;
            h.Crc = uint32_t(i);
            Check(store->AddHead(h), "head");
        }
    const auto links = TDocumentStoreLinks::Open(Session, Db, QStringLiteral("MAPA_Doc"), QString(), true, error);
    Check(bool(links), "links");
    const auto sites = NewMapObject<TObjLinkDocSite>();
    // The name "Site" ties three places together: this table entry, the second AddLink below and
    // the join condition in RawList. Change them together.
    sites->LinkAdd(QStringLiteral("Site"), Db, QStringLiteral("SITE_Doc"), QString());
    Check(links->WriteLinkTable(sites), "sites");
    for (int i = 1; i <= Objects; ++i) {
        // The remainder spreads the links over the documents evenly. With 20 000 objects docs is
        // 10 000, so objects 1 and 10 001 both link document 1 of each store: 40 000 links, but 20
        // 000 distinct documents to list.
        Check(links->AddLink(Obj(i), {QString(), 1 + (i - 1) % docs}), "own link");
        Check(links->AddLink(Obj(i), {QStringLiteral("Site"), 1 + (i - 1) % docs}), "site link");
    }
    links->Close();
    const std::shared_ptr<TSelectFile> set = TSelectFile::Create();
    set->Assign(Session, Db, QStringLiteral("MAPA"), QString(), false);
    for (int i = 1; i <= Objects; ++i)
        set->Insert(Obj(i), 1.0);
    Check(set->Count() == Objects, "set");

    // Opened without SQLITE_OPEN_CREATE, as the baseline must read the store file just written.
    // Its own tables go to temp, which belongs to this connection, so main is only read.
    sqlite3* raw = OpenRawStore(dir.path(), SQLITE_OPEN_READWRITE);
    Check(raw, "raw store");
    // The baseline's copy of the selection, filled before the timing starts. The key holds all
    // four columns that RawList joins on.
    Exec(raw, "CREATE TEMP TABLE Sel (Kind INTEGER, Level INTEGER, Specif INTEGER, Number INTEGER, "
              "PRIMARY KEY (Kind, Level, Specif, Number))");
    // One transaction around all inserts; without it each row would be committed on its own.
    Exec(raw, "BEGIN");
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(raw, "INSERT INTO temp.Sel VALUES (1, 10, 0, ?)", -1, &ins, nullptr);
    for (int i = 1; i <= Objects; ++i) {
        sqlite3_bind_int(ins, 1, i);
        sqlite3_step(ins);
        // A stepped statement must be reset before a new value can be bound to it for the next
        // object.
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    Exec(raw, "COMMIT");

    std::vector<double> browser, baseline;
    int listed = 0, rawListed = 0;
    for (int round = 0; round < 3; ++round) {
        // The form is constructed, opened and destroyed inside the lambda, so each round builds
        // its list from nothing. The two sides take turns within a round, so that a change in the
        // machine's load touches both.
        browser.push_back(Millis([&] {
            TBrwDocumentLink form;
            Check(form.OpenSelected(set, Db, QStringLiteral("MAPA_Doc"), QString(), false), "browser list");
            listed = form.BrowseFile()->GetRecordCount();
            return listed;
        }));
        baseline.push_back(Millis([&] { return rawListed = RawList(raw); }));
    }
    sqlite3_close(raw);
    // Compares the counts of the last round with each other and with the expected number, 2 * 10
    // 000 = 20 000 for the default set. A list with duplicates or without one store's documents
    // fails here, before any ratio is printed.
    Check(listed == rawListed && listed == 2 * docs, "the same rows");
    const double b = Median(browser), r = Median(baseline);
    std::printf("DocLinkBrowserBench: %d objects, %d links, %d rows listed\n", Objects, 2 * Objects, listed);
    std::printf("  browser (ExecuteSelected's statements): %.1f ms\n", b);
    std::printf("  baseline (one query, SQLite C API):    %.1f ms\n", r);
    std::printf("  ratio: %.2f (target: at most 2)\n", r > 0 ? b / r : 0.0);
    set->Clear();
    own->Close();
    site->Close();
    // Map is not a local of main, so it is released by hand while the application object and the
    // temporary folder still exist.
    Map.reset();
    return 0;
}
