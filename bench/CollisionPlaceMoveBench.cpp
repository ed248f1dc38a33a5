// Moving 1 000 collision places, each with three sketch objects and their
// rows, from "MAPA" to "Archiv" through the accident module's MoveObject,
// against moving the same objects and rows back with plain reads, inserts,
// writes and deletes of the same tables, in the same run. Three rounds, the
// median of each; prints the ratio of MoveObject to the plain moves.
#include "accidents/app/KarbolinexActions.h"
#include "accidents/data/DaradDbFile.h"
#include "accidents/data/NehodaRzv.h"
#include "accidents/data/Zakres.h"
#include "BenchDatabase.h"
#include "BenchTiming.h"
#include "kernel/base/Messages.h"
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/display/MapInterface.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/grffiles/DocumentLinkFile.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"
#include "kernel/server/StandInServer.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// The first size is the normal run, the second the small one. Fill numbers the places 1 to Places,
// and main demands exactly this count from both directions of each round.
const int Places = BenchSize(1000, 10);
constexpr int SketchPerPlace = 3;
constexpr int Rounds = 3;
const QString Session = QStringLiteral("Bench");
const QString Db = QStringLiteral("Nehody");
const QString From = QStringLiteral("MAPA");
const QString To = QStringLiteral("Archiv");

// Opens a new handle on each call. The error stays local, so a caller has only the returned
// pointer to go by.
IGrfFilePtr File(const QString& Table)
{
    TIdaError error;
    return TGrfFile::Open(Db, Table, QString(), true, error);
}

// The record rows lie beside the graphic table under its name plus cNehRzvSuffix, so one table
// name leads to both. Records come through this interface untyped, which is why the callers read
// them into a TidaRecordBuffer built from the data source.
IDbFilePtr Rows(const QString& Table)
{
    TIdaError error;
    return TDaradDbFile::Open(Db, Table, Table + cNehRzvSuffix, QString(), tNehodaRzvDef::Fields(),
                              tNehodaRzvDef::Indices(), tNehodaRzvDef::Wizards(), cNehodaRzvVersion,
                              cNehodaRzvRecordSize, true, error);
}

// The handle comes back through the last argument; f starts out null, and Fill tests it before
// use.
IZakresFilePtr Sketches(const QString& Table)
{
    IZakresFilePtr f;
    TZakresFile::Open(QString(), Db, Table + cZakresSuffix, QString(), true, false, f);
    return f;
}

// Writes the starting state into MAPA only; Archiv gets its content from the first MoveAll. It
// needs the global Map with its database already set, because the rows are opened through Map's
// session.
bool Fill()
{
    const IGrfFilePtr f = File(From);
    TIdaError error;
    const INehodaRZVPtr t = TNehodaRZV::Open(Map->GetIda()->GetSession(Session), Db, From + cNehRzvSuffix, true, error);
    const IZakresFilePtr z = Sketches(From);
    if (!f || !t || !z) {
        std::fprintf(stderr, "cannot open: graphic file %d, rows %d (%s), sketch %d\n", f != nullptr, t != nullptr,
                     qPrintable(IdaErrorToStr(error)), z != nullptr);
        return false;
    }
    // Place n is the point (1, 11, 0, n), and its row carries the same identity, so either can be
    // looked up from the other.
    for (int n = 1; n <= Places; ++n) {
        auto p = NewMapObject<TObjPoint>();
        p->SetIdt(TGrfIdt::Make(1, 11, 0, n));
        p->SetOrigin(TMapCoordF(1000 + n, 2000));
        TNehodaRzvRec r;
        r.Idt = p->GetIdt();
        r.IdNeh = QStringLiteral("KRPA-%1/2021").arg(n);
        if (!f->ObjectInsert(p, false) || !t->RecordAdd(r)) {
            std::fprintf(stderr, "cannot write place %d: %s\n", n, qPrintable(f->GetLastErrorStr()));
            return false;
        }
        for (int i = 1; i <= SketchPerPlace; ++i) {
            auto l = NewMapObject<TObjLine>();
            l->SetIdt(TGrfIdt::Make(2, 20, n, 10 * n + i));
            l->SetElementCount(1);
            l->SetElementCoords(0, {TMapCoordF(1000 + n, 2000), TMapCoordF(1010 + n, 2000 + i)});
            TZakresRec zr;
            zr.Idt = l->GetIdt();
            zr.Id = i;
            if (!f->ObjectInsert(l, false) || !z->Add(zr)) {
                std::fprintf(stderr, "cannot write sketch %d: %s\n", n, qPrintable(f->GetLastErrorStr()));
                return false;
            }
        }
    }
    return true;
}

// The identities are collected before anything is moved, since the callers take rows out of this
// same table while they work through the list.
std::vector<TGrfIdt> PlaceIdts(IDbFile& Table)
{
    std::vector<TGrfIdt> idts;
    Table.ReadRecords(pmNone, QString(), QString(), false, rdForward,
                      [&](void* R) { idts.push_back(Table.RowIdt(R)); });
    return idts;
}

// MAPA to Archiv through MoveObject; the places moved.
int MoveAll(TKarbolinexActions& M)
{
    // MoveObject gets only the record; the tables it works on are these members, so the whole set
    // must be assigned before the loop. MAPA goes into the source members and Archiv into their LA
    // counterparts. Opening them counts in the measured time, as it does in PlainBack.
    M.LDB = Rows(From);
    M.LADB = Rows(To);
    M.LF = File(From);
    M.LFZ = File(From);
    M.LAF = File(To);
    TIdaError error;
    // Fill writes no document links and PlainBack leaves these tables out, so opening them is a
    // cost of this side alone.
    M.LDoc = TDocumentLinkFile::Open(Session, Db, From + QStringLiteral("_Doc"), QString(), true, error);
    M.LADoc = TDocumentLinkFile::Open(Session, Db, To + QStringLiteral("_Doc"), QString(), true, error);
    M.LZ = Sketches(From);
    M.LAZ = Sketches(To);
    int moved = 0;
    for (const TGrfIdt& idt : PlaceIdts(*M.LDB)) {
        TidaRecordBuffer rec(M.LDB->GetDataSource());
        if (M.LDB->Read(idt, rec.Data(), true)) {
            // The count covers the rows read and handed over. Whether a place arrived shows in
            // PlainBack, which has to find its row and its object in Archiv.
            M.MoveObject(rec.Data());
            ++moved;
        }
    }
    M.ClearFileSet();
    return moved;
}

// Archiv back to MAPA with the plain operations; the places moved.
int PlainBack()
{
    // Also restores the state the next MoveAll starts from, so it is both the yardstick and the
    // reset between rounds.
    const IGrfFilePtr src = File(To), dst = File(From);
    const IDbFilePtr srcRows = Rows(To), dstRows = Rows(From);
    const IZakresFilePtr srcZ = Sketches(To), dstZ = Sketches(From);
    int moved = 0;
    for (const TGrfIdt& idt : PlaceIdts(*srcRows)) {
        TidaRecordBuffer rec(srcRows->GetDataSource());
        const IGrfObjectPtr obj = src->ObjectReadGrf(idt);
        // A place lacking its object or its row is not counted, which makes main end the benchmark
        // for that round.
        if (!obj || !srcRows->Read(idt, rec.Data(), true))
            continue;
        dst->ObjectInsert(obj, false);
        src->ObjectDelete(idt);
        dstRows->Write(rec.Data());
        srcRows->Delete(idt);
        std::vector<IGrfObjectPtr> sketch;
        // Looks the sketch up by the place's number, then moves it in a second loop, so that
        // nothing is deleted from src while it is being read.
        src->ReadObjectsSpecif(pmNone, QString(), idt.Number, 0, QString(),
                               [&](const IGrfObjectPtr& o) { sketch.push_back(o); });
        for (const IGrfObjectPtr& o : sketch) {
            // Level 11 is that of the places themselves; the sketch lines were made on level 20.
            if (o->GetIdt().Level == 11)
                continue;
            dst->ObjectWrite(o, false);
            src->ObjectDelete(o->GetIdt());
            TZakresRec zr;
            if (srcZ->Read(o->GetIdt(), zr)) {
                dstZ->Write(zr);
                srcZ->Delete(o->GetIdt());
            }
        }
        ++moved;
    }
    return moved;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QuietMode = true;
    RegisterGrfObjectClasses();
    RegisterDefinitionClasses();
    QTemporaryDir dir;
    const auto ida = NewBenchDatabase(Session, Db, dir.path());
    if (!ida)
        return 1;
    // From here to the Fill call the order matters: Fill reaches the database through Map, so Map
    // must exist and hold ida first.
    ida->SetDefaultSession(Session);
    Map = TMapInterface::Create();
    Map->SetIda(ida);
    TStandInApplication application;
    application.AppName = QStringLiteral("Karbolinex");
    application.AppDbName = Db;
    Map->SetAsc(std::make_shared<TStandInAsc>(ida, std::make_shared<TStandInServer>(application)));
    if (!Fill()) {
        std::fprintf(stderr, "cannot fill the tables\n");
        return 1;
    }
    // One module serves all rounds; MoveAll gives it a new set of tables each time.
    std::unique_ptr<TKarbolinexActions> module(TKarbolinexActions::CreateBatch(nullptr));
    std::vector<double> moveMs, plainMs;
    for (int round = 0; round < Rounds; ++round) {
        int moved = 0, back = 0;
        // MoveAll has to come first, as the places lie in MAPA when a round begins. PlainBack then
        // returns them, so every round moves the same number.
        moveMs.push_back(Millis([&] { return moved = MoveAll(*module); }));
        plainMs.push_back(Millis([&] { return back = PlainBack(); }));
        // With 1000 places, a round returning 1000 and 999 stops here, so no time is printed for
        // incomplete work.
        if (moved != Places || back != Places) {
            std::fprintf(stderr, "moved %d, back %d of %d\n", moved, back, Places);
            return 1;
        }
    }
    // A ratio above 1 means MoveObject took longer: medians of 30 ms and 20 ms would print 1.50.
    std::printf("1000 collision places with 3 sketch objects each: MoveObject %8.2f ms  plain %8.2f ms  "
                "ratio %.2f\n",
                Median(moveMs), Median(plainMs), Median(moveMs) / Median(plainMs));
    // The module goes while Map still exists, and the global Map is released here rather than
    // after main, when the QApplication would already be gone.
    module.reset();
    Map.reset();
    return 0;
}
