// The transfers of collision places over the real store of the accident
// world: the active graphic file "MAPA" and the file "Archiv" of the
// database "Nehody", each with its collision places' table and sketch
// table. A collision place is a point of level 11; its sketch objects lie on
// level 20 with the place's number as their Specif, each with a sketch row.
// The graphic-object browser is a class creator that "chooses" the row the
// test names; the progress keeps its lines.
#include "accidents/app/KarbolinexActions.h"
#include "accidents/app/KarbolinexGrfAppInterface.h"
#include "accidents/data/DaradDbFile.h"
#include "accidents/data/NehodaRzv.h"
#include "accidents/data/Zakres.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Paths.h"
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"
#include "support/ArchiveRecorder.h"
#include "support/ProgressLines.h"
#include "tests/accidents/app/AccidentAppWorld.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace karbolinextransferstest {

namespace {

using namespace accidentapp_world;

// Decodes the literal as UTF-8, which the Czech messages need to compare equal to what the module
// reports.
QString u(const char* Text)
{
    return QString::fromUtf8(Text);
}

// The expected lines in cFaultCases spell this name out, as they do "MAPA", so a change here has
// to be made there too.
const QString cArchiv = QStringLiteral("Archiv");

// The arguments of Make are Kind, Level, Specif and Number. Places differ only in Number, and
// their Specif stays 0.
TGrfIdt Place(int32_t Number)
{
    return TGrfIdt::Make(1, 11, 0, Number);
}

// Place goes into Specif, which ties the sketch object to its collision place. Sketch(3, 301) is
// the first sketch object of place 3; when that place is renumbered to n, the tests expect
// Sketch(n, 301), with the object's own number kept.
TGrfIdt Sketch(int32_t Place, int32_t Number)
{
    return TGrfIdt::Make(2, 20, Place, Number);
}

// The layer with "MAPA" as its active file and a real selection over it.
class TTransferLayer : public TLayer
{
public:
    std::shared_ptr<TSelectFile> Selection;
    // Opens the table anew on each call and ignores the flag, so a caller gets its own handle. The
    // error stays local; the returned pointer is all a caller sees.
    std::shared_ptr<IGrfFile> ActiveFile(bool) override
    {
        TIdaError error;
        return TGrfFile::Open(Db, Table, QString(), true, error);
    }
    // Hands out the one shared selection, so what a test inserts is what the module sees, and what
    // the module clears is what the test counts afterwards.
    std::shared_ptr<ISelectFile> SelectFile() override { return Selection; }
};

// Fixture over the real files. PutPlace seeds a file, a command or Move works on it, and Objects,
// Rows and SketchRows then open the files again, so the assertions compare stored content and not
// the state of the module's own handles.
class Transfers : public AccidentAppWorld
{
protected:
    void SetUp() override
    {
        AccidentAppWorld::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so it has to be
        // checked here before its world is used.
        if (HasFatalFailure())
            return;
        RegisterGrfObjectClasses();
        RegisterDefinitionClasses();
        World.Asc->Vars.insert(u("rzv"), u("true"));
        Layers->Grf = Layer;
        Map->SetLayers(Layers);
        Map->SetArchive(Archive);
        App = Install();
        App->Activate();
        Layer->Selection = TSelectFile::Create();
        // The selection covers the same table that serves as the active file, so identifiers
        // inserted by a test name objects of "MAPA".
        Layer->Selection->Assign(Map->GetIda()->GetDefaultSession(), Db, Grf, QString(), true);
        Progress = std::make_shared<karbo::test::TProgressLines>();
        // While this scope object lives, progress output goes to Progress, where the tests read it
        // as Lines.
        FProgress = std::make_unique<TProgressPresenterScope>(Progress);
        Module.reset(TKarbolinexActions::CreateBatch(nullptr));
        // The browser chooses the row of Chosen.
        RegisterClassCreator(u("TGrfBrw"), [this](QVariantMap& Params) {
            // Counted before the cancel check, so a cancelled browser counts as shown too.
            ++Browsed;
            // Number 0 stands for a user who cancels: the creator returns false and leaves the
            // caller's record untouched.
            if (Chosen.Number == 0)
                return false;
            // The caller passes its data source and a raw pointer to its record buffer. The choice
            // is returned by writing the four identifier fields straight into that buffer, so both
            // must stay valid during the call.
            const auto source = Params.value(u("DataSource")).value<IidaDataSourcePtr>();
            void* rec = Params.value(u("Rec")).value<void*>();
            BrowserName = Params.value(u("Name")).toString();
            source->SetValue(rec, u("Kind"), uint32_t(Chosen.Kind));
            source->SetValue(rec, u("Level"), uint32_t(Chosen.Level));
            source->SetValue(rec, u("Specif"), Chosen.Specif);
            source->SetValue(rec, u("Number"), Chosen.Number);
            return true;
        });
    }
    void TearDown() override
    {
        // The creator registered in SetUp captures this fixture, so it is replaced by an empty one
        // before the fixture goes away.
        RegisterClassCreator(u("TGrfBrw"), {});
        // Module is null when SetUp returned early, because the framework runs TearDown even then.
        // The file set is cleared first, while the module and the world beneath it still exist.
        if (Module)
            Module->ClearFileSet();
        Module.reset();
        FProgress.reset();
        Layer->Selection.reset();
        AppState = 0;
        AccidentAppWorld::TearDown();
    }

    // Opens a separate handle each time. A failed open is recorded as a non-fatal failure and the
    // pointer is still returned, so the readers below test it before use.
    IGrfFilePtr File(const QString& Table)
    {
        TIdaError error;
        IGrfFilePtr f = TGrfFile::Open(Db, Table, QString(), true, error);
        EXPECT_TRUE(f) << IdaErrorToStr(error).toStdString();
        return f;
    }
    // Opens the collision places' table of the given graphic file, named by the table name plus
    // cNehRzvSuffix, with the full field, index and wizard definition.
    IDbFilePtr Places(const QString& Table)
    {
        TIdaError error;
        IDbFilePtr f = TDaradDbFile::Open(Db, Table, Table + cNehRzvSuffix, QString(), tNehodaRzvDef::Fields(),
                                          tNehodaRzvDef::Indices(), tNehodaRzvDef::Wizards(), cNehodaRzvVersion,
                                          cNehodaRzvRecordSize, true, error);
        EXPECT_TRUE(f) << IdaErrorToStr(error).toStdString();
        return f;
    }
    IZakresFilePtr Sketches(const QString& Table)
    {
        IZakresFilePtr f;
        EXPECT_TRUE(TZakresFile::Open(QString(), Db, Table + cZakresSuffix, QString(), true, false, f));
        return f;
    }

    // A collision place with its row; Sketch objects with their rows.
    void PutPlace(const QString& Table, int32_t Number, const QString& IdNeh, int SketchCount = 0,
                  bool WithObject = true)
    {
        // Without the object the sketch objects are left out too, but the place's row and the
        // sketch rows are still written below. That gives the ObjectMissing case a row that points
        // to no object.
        if (WithObject) {
            auto p = NewMapObject<TObjPoint>();
            p->SetIdt(Place(Number));
            p->SetOrigin(TMapCoordF(1000 + Number, 2000));
            const IGrfFilePtr f = File(Table);
            ASSERT_TRUE(f && f->ObjectInsert(p, false));
            // Sketch numbers are 100 times the place's number plus a counter from 1: place 3 gets
            // 301, place 7 gets 701. They stay distinct between places as long as a place has
            // fewer than 100 sketch objects.
            for (int i = 1; i <= SketchCount; ++i) {
                auto l = NewMapObject<TObjLine>();
                l->SetIdt(Sketch(Number, 100 * Number + i));
                l->SetElementCount(1);
                l->SetElementCoords(0, {TMapCoordF(1000 + Number, 2000), TMapCoordF(1010 + Number, 2000 + i)});
                // A failed assertion here leaves only PutPlace; the calling test goes on and fails
                // at its own comparisons.
                ASSERT_TRUE(f->ObjectInsert(l, false));
            }
            f->Close();
        }
        TIdaError error;
        const INehodaRZVPtr t =
            TNehodaRZV::Open(World.Ida->GetSession(World.Session), Db, Table + cNehRzvSuffix, true, error);
        ASSERT_TRUE(t);
        TNehodaRzvRec r;
        r.Idt = Place(Number);
        r.IdNeh = IdNeh;
        ASSERT_TRUE(t->RecordAdd(r));
        t->Close();
        const IZakresFilePtr z = Sketches(Table);
        ASSERT_TRUE(z);
        // Uses the same number formula as the object loop above, so row i and object i carry the
        // same identifier. The description "objekt i" is what SketchRows prints and the tests look
        // for.
        for (int i = 1; i <= SketchCount; ++i) {
            TZakresRec zr;
            zr.Idt = Sketch(Number, 100 * Number + i);
            zr.Id = i;
            zr.Zobrazit = true;
            zr.Popis = u("objekt %1").arg(i);
            ASSERT_TRUE(z->Add(zr));
        }
        z->Close();
    }

    // What a file holds, as text: its objects' identifiers, its collision
    // places' rows (identifier and case number) and its sketch rows
    // (identifier and description).
    QStringList Objects(const QString& Table)
    {
        QStringList out;
        const IGrfFilePtr f = File(Table);
        if (f)
            f->ReadObjects(pmNone, QString(), [&out](const IGrfObjectPtr& o) { out << GrfIdtToStr(o->GetIdt()); });
        // Sorted as text, so the result does not depend on the order in the file. Expected lists
        // with more than one item go through Sorted for the same reason.
        out.sort();
        return out;
    }
    QStringList Rows(const QString& Table)
    {
        QStringList out;
        const IDbFilePtr f = Places(Table);
        if (f)
            f->ReadRecords(pmNone, QString(), QString(), false, rdForward, [&](void* R) {
                // One line per row, for example the identifier of place 4, a space and
                // "KRPA-4/2020". Tests match whole lines, so a row with the right case number
                // under a wrong identifier fails.
                out << GrfIdtToStr(f->RowIdt(R)) + u(" ") + f->GetDataSource()->GetValue(R, u("IDNeh")).toString();
            });
        out.sort();
        return out;
    }
    QStringList SketchRows(const QString& Table)
    {
        QStringList out;
        const IZakresFilePtr f = Sketches(Table);
        if (f)
            f->ReadRecords(pmNone, QString(), QString(), false, rdForward, [&](void* R) {
                // The identifier is put together from its four separate fields, narrowed to the
                // widths that TGrfIdt stores.
                TGrfIdt idt;
                idt.Kind = uint8_t(f->GetDataSource()->GetValue(R, u("Kind")).toUInt());
                idt.Level = uint16_t(f->GetDataSource()->GetValue(R, u("Level")).toUInt());
                idt.Specif = f->GetDataSource()->GetValue(R, u("Specif")).toInt();
                idt.Number = f->GetDataSource()->GetValue(R, u("Number")).toInt();
                out << GrfIdtToStr(idt) + u(" ") + f->GetDataSource()->GetValue(R, u("Popis")).toString();
            });
        out.sort();
        return out;
    }

    // The file set of an archive export, filled by hand.
    void OpenSet(const QString& From, const QString& To)
    {
        // Members starting with LA take the target file and the others the source, so swapping
        // From and To turns an export into an import. The caller clears the set after the move.
        Module->LDB = Places(From);
        Module->LADB = Places(To);
        Module->LF = File(From);
        // A second, independent handle on the source's graphic file, next to LF.
        Module->LFZ = File(From);
        Module->LAF = File(To);
        TIdaError error;
        Module->LDoc = TDocumentLinkFile::Open(u("applic"), Db, From + u("_Doc"), QString(), true, error);
        Module->LADoc = TDocumentLinkFile::Open(u("applic"), Db, To + u("_Doc"), QString(), true, error);
        Module->LZ = Sketches(From);
        Module->LAZ = Sketches(To);
    }
    // Moves the row of Idt of the set's source.
    void Move(const TGrfIdt& Idt)
    {
        TidaRecordBuffer rec(Module->LDB->GetDataSource());
        // MoveObject gets the place's database row, not its graphic object, so the row has to
        // exist even in the case where the object is missing. If the read fails, the progress is
        // never started and needs no closing.
        ASSERT_TRUE(Module->LDB->Read(Idt, rec.Data(), true));
        ProgressInit(pmProgress, 1, u("test"));
        Module->MoveObject(rec.Data());
        ProgressDone();
    }

    std::shared_ptr<TTransferLayer> Layer = std::make_shared<TTransferLayer>();
    std::shared_ptr<karbo::test::TArchiveRecorder> Archive = std::make_shared<karbo::test::TArchiveRecorder>();
    std::shared_ptr<TKarbolinexGrfAppInterface> App;
    std::shared_ptr<karbo::test::TProgressLines> Progress;
    std::unique_ptr<TKarbolinexActions> Module;
    // The row the browser will "choose". Left at its default it means cancel, so a test that
    // expects a move without a selection must set it.
    TGrfIdt Chosen;
    int Browsed = 0;
    QString BrowserName;

private:
    std::unique_ptr<TProgressPresenterScope> FProgress;
};

QString Text(const TGrfIdt& Idt)
{
    return GrfIdtToStr(Idt);
}

// Takes the list by value, so the caller's list keeps its order.
QStringList Sorted(QStringList List)
{
    List.sort();
    return List;
}

// ---- the archive commands ----

TEST_F(Transfers, ExportToArchiveRenumbersATakenIdentifierAndTheSketchFollows)
{
    PutPlace(Grf, 1, u("KRPA-1/2020"), 2);
    PutPlace(cArchiv, 1, u("KRPA-9/2019"));
    Chosen = Place(1);
    // Read after the files are seeded, so only steps made by the command itself count.
    const int steps = Archive->Steps;
    Module->A_ExportToArchiveExecute();
    EXPECT_EQ(Browsed, 1);
    EXPECT_EQ(BrowserName, u("Db_NehRzv"));
    EXPECT_TRUE(Progress->Lines.isEmpty()) << Progress->Lines.join(u("\n")).toStdString();
    EXPECT_EQ(Objects(Grf), QStringList());
    EXPECT_EQ(Rows(Grf), QStringList());
    EXPECT_EQ(SketchRows(Grf), QStringList());
    // The archive's place 1 stays; the moved one got the next number.
    const QStringList rows = Rows(cArchiv);
    ASSERT_EQ(rows.size(), 2) << rows.join(u("\n")).toStdString();
    EXPECT_TRUE(rows.contains(Text(Place(1)) + u(" KRPA-9/2019")));
    QString moved;
    // The new number is not known beforehand, so the moved row is found by its case number, which
    // the move must not change.
    for (const QString& r : rows)
        if (r.endsWith(u("KRPA-1/2020")))
            moved = r;
    ASSERT_FALSE(moved.isEmpty());
    EXPECT_NE(moved, Text(Place(1)) + u(" KRPA-1/2020"));
    // The new number, read back from the archive's objects.
    int32_t number = 0;
    {
        // The number is taken from the graphic objects and then compared with the row, which shows
        // that the object and its database row were given the same new identifier.
        const IGrfFilePtr f = File(cArchiv);
        f->ReadObjects(pmNone, QString(), [&number](const IGrfObjectPtr& o) {
            if (o->GetIdt().Level == 11 && o->GetIdt().Number != 1)
                number = o->GetIdt().Number;
        });
    }
    ASSERT_GT(number, 1);
    EXPECT_EQ(moved, Text(Place(number)) + u(" KRPA-1/2020"));
    // Both sketch objects keep their numbers 101 and 102; only their Specif changes to the place's
    // new number.
    EXPECT_EQ(Objects(cArchiv), Sorted({Text(Place(1)), Text(Place(number)), Text(Sketch(number, 101)),
                                        Text(Sketch(number, 102))}));
    EXPECT_EQ(SketchRows(cArchiv),
              Sorted({Text(Sketch(number, 101)) + u(" objekt 1"), Text(Sketch(number, 102)) + u(" objekt 2")}));
    EXPECT_EQ(Archive->Steps, steps + 1) << "one change-archive step";
    EXPECT_FALSE(Module->LDB || Module->LAF || Module->LZ) << "the file set is cleared";
}

TEST_F(Transfers, APlaceWithoutSketchMovesWithoutAWarning)
{
    PutPlace(Grf, 4, u("KRPA-4/2020"));
    Chosen = Place(4);
    Module->A_ExportToArchiveExecute();
    EXPECT_TRUE(Progress->Lines.isEmpty()) << Progress->Lines.join(u("\n")).toStdString();
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join(u("\n")).toStdString();
    // Number 4 is free in the archive, so the place keeps it. Renumbering happens only on a
    // collision.
    EXPECT_EQ(Rows(cArchiv), QStringList{Text(Place(4)) + u(" KRPA-4/2020")});
    EXPECT_EQ(Objects(cArchiv), QStringList{Text(Place(4))});
    EXPECT_EQ(Objects(Grf), QStringList());
}

TEST_F(Transfers, WithASelectionTheChosenRecordIsIgnoredUnlessSelected)
{
    for (int32_t n : {1, 2, 3})
        PutPlace(Grf, n, u("N-%1").arg(n), 1);
    Layer->Selection->Insert(Place(2), 0);
    Layer->Selection->Insert(Place(3), 0);
    // Place 1 is chosen in the browser but is not in the selection of 2 and 3, so it must stay
    // behind together with its sketch object 101.
    Chosen = Place(1);
    Module->A_ExportToArchiveExecute();
    EXPECT_EQ(Rows(cArchiv), Sorted({Text(Place(2)) + u(" N-2"), Text(Place(3)) + u(" N-3")}));
    EXPECT_EQ(Rows(Grf), QStringList{Text(Place(1)) + u(" N-1")});
    EXPECT_EQ(Objects(Grf), Sorted({Text(Place(1)), Text(Sketch(1, 101))}));
    EXPECT_EQ(Layer->Selection->Count(), 0) << "the selection is cleared";
}

TEST_F(Transfers, WithoutASelectionOnlyTheChosenRecordMoves)
{
    for (int32_t n : {1, 2})
        PutPlace(Grf, n, u("N-%1").arg(n));
    Chosen = Place(2);
    Module->A_ExportToArchiveExecute();
    EXPECT_EQ(Rows(cArchiv), QStringList{Text(Place(2)) + u(" N-2")});
    EXPECT_EQ(Rows(Grf), QStringList{Text(Place(1)) + u(" N-1")});
}

TEST_F(Transfers, CancellingTheBrowserMovesNothing)
{
    PutPlace(Grf, 1, u("N-1"));
    Chosen = TGrfIdt();
    Module->A_ExportToArchiveExecute();
    // Shows that the browser was really asked, so the unchanged files result from the cancel and
    // not from a command that stopped earlier.
    EXPECT_EQ(Browsed, 1);
    EXPECT_EQ(Rows(Grf), QStringList{Text(Place(1)) + u(" N-1")});
    EXPECT_EQ(Rows(cArchiv), QStringList());
}

TEST_F(Transfers, ImportFromArchiveIsTheMirror)
{
    PutPlace(cArchiv, 7, u("KRPA-7/2018"), 1);
    // Number 7 is taken in the active file, so the imported place must be renumbered there while
    // the place already present keeps its row.
    PutPlace(Grf, 7, u("KRPA-70/2020"));
    Chosen = Place(7);
    Module->A_ImportFromArchiveExecute();
    EXPECT_TRUE(Progress->Lines.isEmpty()) << Progress->Lines.join(u("\n")).toStdString();
    EXPECT_EQ(Rows(cArchiv), QStringList());
    EXPECT_EQ(Objects(cArchiv), QStringList());
    const QStringList rows = Rows(Grf);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows.contains(Text(Place(7)) + u(" KRPA-70/2020")));
    EXPECT_EQ(SketchRows(Grf).size(), 1);
    EXPECT_FALSE(SketchRows(Grf).first().startsWith(Text(Sketch(7, 701)))) << "the sketch follows the new number";
}

// ---- one collision place and its failures ----

struct TFaultCase
{
    // Also becomes the last part of the generated test's name, so it must be unique and made of
    // letters and digits only.
    const char* Name;
    // The step that MoveFault makes fail; nullopt lets the move run without an injected failure.
    std::optional<TKarbolinexActions::TMoveStep> Fault;
    bool ObjectMissing;
    // The exact line (after the icon): %1 and %2 stand for the place's old
    // and new identifier, %3 and %4 for its sketch object's.
    const char* Line;
    // Where each item ends: true in the target.
    bool ObjectMoved, RecordMoved, SketchMoved, SketchRecordMoved;
    // Items left in both files (a deletion that failed).
    bool ObjectInBoth, RecordInBoth, SketchInBoth, SketchRecordInBoth;
};

// The test framework finds this by argument type and prints the case's name in its reports instead
// of the raw bytes of the structure.
void PrintTo(const TFaultCase& c, std::ostream* os)
{
    *os << c.Name;
}

using TStep = TKarbolinexActions::TMoveStep;

// The four flags after the line tell what reached the target, the last four what also stayed in
// the source. "Delete" reads: the object is in both files, and the row and sketch never moved. Up
// to that step a failure ends the move; from RecordWrite on the remaining parts still go over,
// except that a refused sketch object also keeps its sketch row behind.
const TFaultCase cFaultCases[] = {
    {"None", std::nullopt, false, "", true, true, true, true, false, false, false, false},
    {"ObjectMissing", std::nullopt, true, "%1 - grafický objekt nenalezen v MAPA", false, false, false, false, false,
     false, false, false},
    {"NoUniqueNumber", TKarbolinexActions::msUniqueNumber, false, "%1 - nelze přidělit jedinečné číslo v Archiv",
     false, false, false, false, false, false, false, false},
    {"Insert", TKarbolinexActions::msObjectInsert, false, "%2 - grafický objekt nezapsán do Archiv", false, false,
     false, false, false, false, false, false},
    {"Delete", TKarbolinexActions::msObjectDelete, false, "%1 - grafický objekt nevymazán z MAPA", true, false, false,
     false, true, false, false, false},
    {"RecordWrite", TKarbolinexActions::msRecordWrite, false, "%2 - databáze nejde zapsat do Archiv_NehRzv", true,
     false, true, true, false, false, false, false},
    {"RecordDelete", TKarbolinexActions::msRecordDelete, false, "%1 - databáze nejde smazat z MAPA_NehRzv", true, true,
     true, true, false, true, false, false},
    {"Documents", TKarbolinexActions::msDocuments, false, "%1 - chyba při přesunu dokumentů (", true, true, true, true,
     false, false, false, false},
    {"SketchWrite", TKarbolinexActions::msSketchWrite, false, "%4 - grafický objekt nezapsán do Archiv", true, true,
     false, false, false, false, false, false},
    {"SketchDelete", TKarbolinexActions::msSketchDelete, false, "%3 - grafický objekt nevymazán z MAPA", true, true,
     true, true, false, false, true, false},
    {"SketchRecordWrite", TKarbolinexActions::msSketchRecordWrite, false,
     "%4 - databáze zákresu nejde zapsat do Archiv_NehZak", true, true, true, false, false, false, false, false},
    {"SketchRecordDelete", TKarbolinexActions::msSketchRecordDelete, false,
     "%3 - databáze zákresu nevymazána v MAPA_NehZak", true, true, true, true, false, false, false, true},
};

// Joins the transfer fixture with one row of cFaultCases, so each case starts from freshly seeded
// files.
class MoveFaults : public Transfers, public testing::WithParamInterface<TFaultCase>
{
};

TEST_P(MoveFaults, TheMessageAndWhatMovedAndWhatStayed)
{
    const TFaultCase& c = GetParam();
    PutPlace(Grf, 3, u("KRPA-3/2020"), 1, !c.ObjectMissing);
    // The archive has place 3 already: the move renumbers.
    PutPlace(cArchiv, 3, u("KRPA-33/2019"));
    OpenSet(Grf, cArchiv);
    // The hook is asked with a step and answers true for the one that is to fail. The step is
    // copied into the lambda, so it does not depend on the case's storage.
    if (c.Fault)
        Module->MoveFault = [step = *c.Fault](TStep Step) { return Step == step; };
    Move(Place(3));
    // The set is released before the files are opened again for reading.
    Module->ClearFileSet();

    const QStringList srcObjects = Objects(Grf), dstObjects = Objects(cArchiv);
    // The place's new number, when it reached the archive.
    int32_t n = 0;
    // Starts at 4 because number 3 in the archive belongs to the place seeded there. If no object
    // arrived, n stays 0.
    for (int32_t k = 4; k < 100 && n == 0; ++k)
        if (dstObjects.contains(Text(Place(k))))
            n = k;
    QString line = u(c.Line);
    // The old identifiers are always known and go in first. A line that still starts with "%"
    // after this names a new identifier; with n at 0 only its text is compared, as in "Insert".
    line.replace(u("%1"), Text(Place(3))).replace(u("%3"), Text(Sketch(3, 301)));
    if (n != 0)
        line.replace(u("%2"), Text(Place(n))).replace(u("%4"), Text(Sketch(n, 301)));
    else if (line.startsWith(u("%")))
        line = line.mid(2); // the number the refused insert had is not stored anywhere
    if (line.isEmpty()) {
        EXPECT_TRUE(Progress->Lines.isEmpty()) << Progress->Lines.join(u("\n")).toStdString();
    } else {
        // Exactly one line is allowed, so a failure must not set off further reports. The text is
        // searched within the line because an icon precedes it and, for the documents, details
        // follow the bracket.
        ASSERT_EQ(Progress->Lines.size(), 1) << Progress->Lines.join(u("\n")).toStdString();
        EXPECT_TRUE(Progress->Lines[0].contains(line)) << Progress->Lines[0].toStdString() << "\n"
                                                       << line.toStdString();
    }
    const QStringList srcRows = Rows(Grf), dstRows = Rows(cArchiv);
    const QStringList srcSketch = SketchRows(Grf), dstSketch = SketchRows(cArchiv);
    const QString placeNew = Text(Place(n)), sketchNew = Text(Sketch(n, 301)); // n 0: nothing there
    const QString placeOld = Text(Place(3)), sketchOld = Text(Sketch(3, 301));
    EXPECT_EQ(dstObjects.contains(placeNew), c.ObjectMoved) << dstObjects.join(u(",")).toStdString();
    // An object is expected in the source when it existed at all and either did not move or could
    // not be deleted. For "Delete" ObjectMoved and ObjectInBoth are both true, so it must be found
    // in both files.
    EXPECT_EQ(srcObjects.contains(placeOld), !c.ObjectMissing && (!c.ObjectMoved || c.ObjectInBoth));
    EXPECT_EQ(dstRows.contains(placeNew + u(" KRPA-3/2020")), c.RecordMoved) << dstRows.join(u(",")).toStdString();
    EXPECT_EQ(srcRows.contains(placeOld + u(" KRPA-3/2020")), !c.RecordMoved || c.RecordInBoth)
        << srcRows.join(u(",")).toStdString();
    // Skipped for a missing object, since PutPlace then stored no sketch object and the source
    // check would wait for one that never existed.
    if (!c.ObjectMissing) {
        EXPECT_EQ(dstObjects.contains(sketchNew), c.SketchMoved);
        EXPECT_EQ(srcObjects.contains(sketchOld), !c.SketchMoved || c.SketchInBoth);
        EXPECT_EQ(dstSketch.contains(sketchNew + u(" objekt 1")), c.SketchRecordMoved)
            << dstSketch.join(u(",")).toStdString();
        EXPECT_EQ(srcSketch.contains(sketchOld + u(" objekt 1")), !c.SketchRecordMoved || c.SketchRecordInBoth)
            << srcSketch.join(u(",")).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, MoveFaults, testing::ValuesIn(cFaultCases),
                         [](const testing::TestParamInfo<TFaultCase>& I) { return std::string(I.param.Name); });

// ---- the connection file ----

class ConnectionFile : public Transfers
{
protected:
    // The hook is static and outlives a test, and some of the lambdas hold references to a test's
    // local variables, so it is emptied before the next test can open a dialog.
    void TearDown() override
    {
        TInputEditDlg::OnShownForTest = nullptr;
        Transfers::TearDown();
    }
    QString Path(const char* Name) const { return Dir.filePath(QString::fromLatin1(Name)); }
    // The local QFile closes on return, so the text is on disk before the module reads it.
    void Write(const QString& Path, const QByteArray& Text)
    {
        QFile f(Path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Text);
    }
    // A new empty folder for each test, removed with the fixture. The connection file is therefore
    // missing unless the test creates it.
    QTemporaryDir Dir;
};

TEST_F(ConnectionFile, AnExistingFileIsRead)
{
    Write(Path("karbolinex.cen"), "[Connection]\naddress=central.example\nport=8500\n");
    bool asked = false;
    // Should the dialog appear after all, it is recorded and rejected at once, so the test fails
    // instead of waiting for a user.
    TInputEditDlg::OnShownForTest = [&asked](TInputEditDlg& D) {
        asked = true;
        D.reject();
    };
    EXPECT_TRUE(Module->ReadConnectionFile(Path("karbolinex.cen")));
    EXPECT_FALSE(asked);
    EXPECT_EQ(Module->FAddress, u("central.example"));
    // 8500 differs from the 8403 offered by the dialog, so this value can only come from the file.
    EXPECT_EQ(Module->FPort, 8500);
}

TEST_F(ConnectionFile, AMissingFileAsksWithPort8403AndConfirmationWritesIt)
{
    int shownPort = 0;
    QString title;
    // Plays the user: it runs when the dialog is shown, checks the offered values, fills in its
    // own and confirms. Row 0 holds the address and row 1 the port.
    TInputEditDlg::OnShownForTest = [&](TInputEditDlg& D) {
        title = D.windowTitle();
        ASSERT_EQ(D.RowCount(), 2);
        auto* port = dynamic_cast<TcrNumericEdit*>(D.RowControl(1));
        ASSERT_TRUE(port);
        shownPort = int(port->Value().toLongLong());
        auto* address = dynamic_cast<TcrCustomEdit*>(D.RowControl(0));
        ASSERT_TRUE(address);
        address->setText(u("10.0.0.5"));
        // Below the least port: the edit takes its least value.
        port->setText(u("1000"));
        D.OkBtn()->click();
    };
    ASSERT_TRUE(Module->ReadConnectionFile(Path("karbolinex.cen")));
    EXPECT_EQ(title, u("Připojení k centrálnímu VAD avozodu"));
    EXPECT_EQ(shownPort, 8403);
    EXPECT_EQ(Module->FAddress, u("10.0.0.5"));
    // The typed 1000 was raised to the least port, 1024. The same corrected value must be in the
    // file, as checked below.
    EXPECT_EQ(Module->FPort, 1024);
    QFile f(Path("karbolinex.cen"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains(u("[Connection]"))) << text.toStdString();
    EXPECT_TRUE(text.contains(u("address=10.0.0.5"))) << text.toStdString();
    EXPECT_TRUE(text.contains(u("port=1024"))) << text.toStdString();
    // Read again by a fresh module, without a question.
    std::unique_ptr<TKarbolinexActions> again(TKarbolinexActions::CreateBatch(nullptr));
    // Any question would now be rejected and give false, so the true result below shows that the
    // written file was enough.
    TInputEditDlg::OnShownForTest = [](TInputEditDlg& D) { D.reject(); };
    EXPECT_TRUE(again->ReadConnectionFile(Path("karbolinex.cen")));
    EXPECT_EQ(again->FPort, 1024);
}

TEST_F(ConnectionFile, CancellingTheQuestionGivesFalse)
{
    TInputEditDlg::OnShownForTest = [](TInputEditDlg& D) { D.reject(); };
    EXPECT_FALSE(Module->ReadConnectionFile(Path("karbolinex.cen")));
    // A cancelled question must leave no file behind, or the next start would read it instead of
    // asking again.
    EXPECT_FALSE(QFile::exists(Path("karbolinex.cen")));
}

TEST_F(ConnectionFile, AnUnreadableFileIsReportedAndAnUnwritableOneRefused)
{
    // A folder stands where the file should be: it cannot be read, nor
    // written after the question.
    ASSERT_TRUE(QDir().mkpath(Path("karbolinex.cen")));
    // The failed read is followed by the question, so the dialog has to be confirmed here for the
    // write to be tried and fail as well. Both messages are then expected, and the result is false
    // although the user confirmed.
    TInputEditDlg::OnShownForTest = [](TInputEditDlg& D) {
        dynamic_cast<TcrCustomEdit*>(D.RowControl(0))->setText(u("host"));
        D.OkBtn()->click();
    };
    EXPECT_FALSE(Module->ReadConnectionFile(Path("karbolinex.cen")));
    EXPECT_TRUE(Shown.contains(u("Chyba při čtení souboru ASC"))) << Shown.join(u("\n")).toStdString();
    EXPECT_TRUE(Shown.contains(u("Chyba při zápisu souboru ASC"))) << Shown.join(u("\n")).toStdString();
}

} // namespace

} // namespace karbolinextransferstest
