// The complete import of another application's graphic file into the active
// file over real stores: objects under their own identifiers, the levels
// taken over with their names, the palette kept when the active file has
// one, the object collisions by preset and by question, the documents
// switched off for a source without them, and the settings.
#include "GrfToGrfWorld.h"

#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/exchange/import/ImportAppController.h"
#include "kernel/grffiles/DbFile.h"
#include "kernel/ida/IdaRecord.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/server/LockMgr.h"

#include <ostream>

using namespace grftogrftest;

namespace importapptest {

class ImportApp : public GrfToGrf
{
protected:
    // Stands for the choices a user makes in the wizard. Kind 1 is the point and kind 2 the line
    // of the source, and 3, 5 and 12 are the levels the tests draw on. The collision answer stays
    // at its default gcsRequest, so a test that expects a collision sets its own preset.
    static std::shared_ptr<TImportAppController> AppController()
    {
        auto c = std::make_shared<TImportAppController>();
        c->SetSourceConnectionType(ctTCP);
        c->SetSourceFileName(SrcDb + u("->") + SrcTbl);
        c->SetSelectedKinds(TDroKinds{1, 2});
        c->SetSelectedLevels({3, 5, 12});
        return c;
    }

    // Searches the graphic objects of the active file by full identifier and gives null when there
    // is none, so a test can use the result as a check of existence. Imported also lists objects
    // that stood there before the run.
    IGrfObjectPtr ActiveObject(const TGrfIdt& Idt)
    {
        for (const IGrfObjectPtr& o : Imported())
            if (o->GetIdt() == Idt)
                return o;
        return nullptr;
    }
};

struct TAppCollisionCase
{
    const char* Name;
    TTriStateCollision Preset;
    // Answers given in turn to the collision question; the cases with a fixed preset leave the
    // list empty.
    QList<TCollisionSolution> Answers;
    // Who made the object 2/5/77/1 that stands after the run (the existing
    // one user 5, the source's 99); whether a copy arrived under a new
    // number.
    uint32_t MakerOfExisting;
    bool NewNumber;
    // Objects the controller reports as imported. A skipped one does not count, so skipAll expects
    // 1 of the 2 in the source.
    int Count;
    const char* Report;
};
// GoogleTest prints a failing parameter through this function; without it the report would show
// the raw bytes of the struct.
void PrintTo(const TAppCollisionCase& C, std::ostream* Os) { *Os << C.Name; }

class ImportAppCollisions : public ImportApp, public testing::WithParamInterface<TAppCollisionCase>
{
};

// The same user's other program, whose levels dialog has the active
// file's level table open: its OK writes the table it read.
struct TOtherProgramLocks : IDbToolsMgr
{
    // One table shared by two lock managers, so a lock taken through Dialog is seen by Ours. Both
    // act for user 5 and differ in the number their last function returns, 2 against 1, which is
    // what lets the same user block himself. Members are initialised in order of declaration, so
    // Table has to stand before the two managers that take it.
    std::shared_ptr<TLockTable> Table = std::make_shared<TLockTable>();
    static uint32_t User() { return 5; }
    static QString Name(uint32_t) { return u("Správce"); }
    TLockMgr Dialog{Table, User, Name, [] { return 2; }};
    std::shared_ptr<TLockMgr> Ours = std::make_shared<TLockMgr>(Table, User, Name, [] { return 1; });
    std::shared_ptr<ILockMgr> GetLock() override { return Ours; }
};

// An import that merges levels into the active file: from a graphic file
// or from another application's.
struct TLevelMergeCase
{
    const char* Name;
    bool Application;
};
void PrintTo(const TLevelMergeCase& C, std::ostream* Os) { *Os << C.Name; }

class LevelsHeldElsewhere : public ImportApp, public testing::WithParamInterface<TLevelMergeCase>
{
protected:
    // The case's import run once; its result.
    TReadResult Run()
    {
        if (GetParam().Application) {
            const auto c = AppController();
            c->Import();
            return c->LastResult();
        }
        const auto c = Controller();
        c->Import();
        return c->LastResult();
    }
};

} // namespace importapptest

using namespace importapptest;

TEST_P(LevelsHeldElsewhere, LeaveTheFileAsItWasUntilTheyAreFree)
{
    AddToSource({Line(5, 1, 2)});
    const auto locks = std::make_shared<TOtherProgramLocks>();
    Map->SetDbTools(locks);
    // A failed ASSERT returns from the test at once, so the reset sits in a guard. Declared after
    // locks, it runs before that object is let go, and later tests do not inherit these lock
    // managers.
    const auto noTools = qScopeGuard([] { Map->SetDbTools(nullptr); });
    const TGrfIdt levelsIdt = TGrfIdt::Make(TObjLevels::Kind, 0, 0, 0);
    ASSERT_TRUE(locks->Dialog.Acquire(Db, ActiveTbl, levelsIdt, u("Grafické vrstvy"), false));
    const TFileState before = ActiveState();
    // Counted before the run because earlier writes may already have left object steps; the
    // refused import must add none.
    const qsizetype archived = Archive->StepsOf(TStandInArchiveStep::skObj).size();
    EXPECT_EQ(Run(), lrError);
    EXPECT_EQ(ActiveState(), before);
    // Said once and naming the active file, while the next check wants the holder of the lock
    // named, so the user knows whom to wait for.
    EXPECT_EQ(Shown.filter(u("Import neproběhl, soubor Aktivni zůstal beze změny")).size(), 1)
        << Shown.join(u("\n")).toStdString();
    EXPECT_EQ(Shown.filter(u("uzamčeno uživatelem Správce")).size(), 1) << Shown.join(u("\n")).toStdString();
    EXPECT_EQ(Archive->StepsOf(TStandInArchiveStep::skObj).size(), archived);

    // Once the dialog has written its table and let it go.
    ASSERT_TRUE(locks->Dialog.Release(Db, ActiveTbl, levelsIdt));
    // Drops the messages of the refused run, so a failure below prints those of the second run
    // alone.
    Shown.clear();
    EXPECT_EQ(Run(), lrOK) << Shown.join(u("\n")).toStdString();
    EXPECT_EQ(Imported().size(), 1);
    // The run gave the table back: the dialog may open it again.
    EXPECT_TRUE(locks->Dialog.Acquire(Db, ActiveTbl, levelsIdt, u("Grafické vrstvy"), false))
        << locks->Dialog.LastMsg().toStdString();
}

// The last argument names the tests by their case, for example ending in /graphic, instead of by a
// running number. Such names must be unique within the suite.
INSTANTIATE_TEST_SUITE_P(ImportApp, LevelsHeldElsewhere,
                         testing::Values(TLevelMergeCase{"graphic", false}, TLevelMergeCase{"application", true}),
                         [](const testing::TestParamInfo<TLevelMergeCase>& I) { return std::string(I.param.Name); });

TEST_F(ImportApp, ObjectsKeepTheirIdentifiersAndTheLevelsTheirNames)
{
    AddToSource({Line(5, 1, 2), Line(3, 2, 0), Point(12, 3, 0)});
    const auto controller = AppController();
    controller->Import();
    EXPECT_EQ(controller->LastResult(), lrOK);
    EXPECT_EQ(controller->DestCount(), 3);
    // Identifiers read kind, level, Specif, number. All four parts must survive: the lines carry
    // Specif 77 and the point 0, so the point is looked up as 1/12/0/3.
    const IGrfObjectPtr line = ActiveObject(TGrfIdt::Make(2, 5, 77, 1));
    ASSERT_TRUE(line) << "the identifier, level and Specif stay";
    EXPECT_TRUE(ActiveObject(TGrfIdt::Make(2, 3, 77, 2)));
    EXPECT_TRUE(ActiveObject(TGrfIdt::Make(1, 12, 0, 3)));

    const std::shared_ptr<IObjLevels> levels = Layer->ActiveLevelObj();
    ASSERT_TRUE(levels);
    // Level 1 belongs to the active file and must outlive the merge; 5, 12 and 3 come from the
    // source. The part before the backslash is the group, which travels inside the name.
    EXPECT_EQ(levels->GetLevelName(1), u("Jedna"));
    EXPECT_EQ(levels->GetLevelName(5), u("Silnice\\Hlavní"));
    EXPECT_EQ(levels->GetLevelName(12), u("Silnice\\Vedlejší"));
    EXPECT_EQ(levels->GetLevelName(3), u("Ostatní"));
    // The active file had a palette: it stays, and the colours follow it.
    EXPECT_EQ(Layer->File->GetPalette().size(), 2);
    // A colour index means something only together with its palette. As the active palette of two
    // entries stays, the import has to find the line's colour there and store that index, here 0,
    // or the line would change its colour.
    EXPECT_EQ(std::dynamic_pointer_cast<IObjLine>(line)->GetLineColor(), 0) << "colour C is the first of the active";

    const QList<TStandInArchiveStep> begins = Archive->StepsOf(TStandInArchiveStep::skBegin);
    // The whole import is a single archive action, however many objects it writes, and the hooks
    // likewise get one begin and one matching end.
    ASSERT_EQ(begins.size(), 1);
    EXPECT_EQ(begins[0].Caption, u("Import aplikačních dat a grafiky"));
    EXPECT_EQ(Hooks->Actions, (QStringList{u("begin %1").arg(int(dbaAppImport)), u("end %1").arg(int(dbaAppImport))}));
    EXPECT_TRUE(Shown.contains(u("I: Import úspěšně dokončen.<br>Naimportováno 3 objektů")))
        << Shown.join(u("\n")).toStdString();
}

TEST_F(ImportApp, EveryObjectRefusedWritesNothingAndEndsWithAnErrorThatSaysSo)
{
    AddToSource({Line(5, 1, 2), Line(3, 2, 0), Point(12, 3, 0)});
    RefuseGraphicObjects(u("odmítnuto"));
    // Taken after the source is filled and the refusal is set, so a difference at the end can come
    // from the import alone. Levels are merged in the same run, and a run that wrote no object
    // must leave nothing of its own behind.
    const TFileState before = ActiveState();
    const auto controller = AppController();
    controller->Import();
    EXPECT_EQ(controller->LastResult(), lrError);
    EXPECT_EQ(controller->DestCount(), 0);
    ExpectNothingWrittenShown(3, u("chyba při zápisu záznamu"));
    EXPECT_EQ(ActiveState(), before);
}

TEST_F(ImportApp, ALevelTheActiveFileHasKeepsItsNumberAndTakesTheSourceName)
{
    // Level 5 stands in both files under different names, so the source's name must win while the
    // number stays. It counts once: 1 and 5 from here plus 3 and 12 from the source make the 4
    // levels expected below, although 5 alone has an object.
    WriteLevels(Layer->File, {{1, u("Jedna")}, {5, u("Stará")}});
    AddToSource({Line(5, 1, 2)});
    AppController()->Import();
    const std::shared_ptr<IObjLevels> levels = Layer->ActiveLevelObj();
    ASSERT_TRUE(levels);
    EXPECT_EQ(levels->GetLevelName(5), u("Silnice\\Hlavní"));
    EXPECT_EQ(levels->LevelCount(), 4);
}

TEST_F(ImportApp, AnActiveFileWithoutAPaletteTakesTheSources)
{
    // A new palette object is made just for its identifier, by which the stored palette is
    // deleted. The import then brings the source's three entries, where a file with its own
    // palette keeps two.
    auto palette = NewMapObject<TObjPalette>();
    ASSERT_TRUE(Layer->File->ObjectDelete(palette->GetIdt()));
    AddToSource({Line(5, 1, 2)});
    AppController()->Import();
    EXPECT_EQ(Layer->File->GetPalette().size(), 3);
}

TEST_F(ImportApp, ASourceWithoutDocumentsSwitchesThemOffUnasked)
{
    AddToSource({Line(5, 1, 2)});
    const auto controller = AppController();
    // Documents are on by default, so the change to false after the run is the import's own doing.
    // It must neither ask whether to stop nor lose the object.
    ASSERT_TRUE(controller->GetImportDocuments());
    controller->Import();
    EXPECT_FALSE(controller->GetImportDocuments());
    EXPECT_EQ(controller->DestCount(), 1);
    EXPECT_TRUE(Shown.filter(u("Přerušit import")).isEmpty()) << Shown.join(u("\n")).toStdString();
}

TEST_P(ImportAppCollisions, AnExistingObjectIsAnsweredByThePresetOrTheQuestion)
{
    const TAppCollisionCase& c = GetParam();
    const IGrfObjectPtr existing = Existing(5, 1);
    // Specif is part of the identifier: with 77 this line becomes 2/5/77/1, the same as the first
    // source line, and the collision arises. The second source line, number 2, meets nothing and
    // shows whether the run went on.
    existing->SetSpecif(77);
    ASSERT_TRUE(Layer->File->ObjectWrite(existing, true));
    AddToSource({Line(5, 1, 2), Line(5, 2, 2)});
    Progress->Answers = c.Answers;
    const auto controller = AppController();
    controller->SetGlobalCollision(c.Preset);
    controller->Import();
    EXPECT_EQ(controller->DestCount(), c.Count);
    // Comparing the whole list checks two things at once: exactly one object with number 1
    // remains, and it has the expected maker.
    QList<uint32_t> makersOfOne;
    int fromSource = 0;
    for (const IGrfObjectPtr& o : Imported()) {
        if (o->GetNumber() == 1)
            makersOfOne << o->GetCreationUser();
        if (o->GetCreationUser() == 99 && o->GetNumber() > 2)
            ++fromSource;
    }
    EXPECT_EQ(makersOfOne, QList<uint32_t>{c.MakerOfExisting});
    EXPECT_EQ(fromSource, c.NewNumber ? 1 : 0);
    EXPECT_EQ(Shown.filter(u(c.Report)).size(), 1) << Shown.join(u("\n")).toStdString();
    if (c.Preset == gcsRequest) {
        // One question is enough: after csSkip the second line collides with nothing, and after
        // csAbort it is not reached. The text names the kind in words, followed by level, Specif
        // and number.
        ASSERT_EQ(Progress->Questions.size(), 1);
        EXPECT_EQ(Progress->Questions[0], u("Import grafických objektů|%1|Linie 5/77/1 již v cílovém souboru existuje.")
                                              .arg(ActiveTbl))
            << Progress->Questions[0].toStdString();
    }
}

// overwriteAll replaces the line of user 5 by that of user 99 and counts both objects. skipAll
// keeps the old line and counts the second alone. insertAll keeps the old line and still counts
// both. askedAbort stops at the first line, so even the second, which has no collision, is missing
// and the count is 0.
INSTANTIATE_TEST_SUITE_P(
    Presets, ImportAppCollisions,
    testing::Values(TAppCollisionCase{"overwriteAll", gcsOverwriteAll, {}, 99, false, 2, "Naimportováno 2 objektů"},
                    TAppCollisionCase{"skipAll", gcsSkipAll, {}, 5, false, 1, "Naimportováno 1 objektů"},
                    TAppCollisionCase{"insertAll", gcsInsertAll, {}, 5, true, 2, "Naimportováno 2 objektů"},
                    TAppCollisionCase{"askedSkip", gcsRequest, {csSkip}, 5, false, 1, "Naimportováno 1 objektů"},
                    TAppCollisionCase{"askedAbort", gcsRequest, {csAbort}, 5, false, 0,
                                      "Import přerušen uživatelem..<br>Naimportováno 0 objektů"}),
    [](const testing::TestParamInfo<TAppCollisionCase>& I) { return std::string(I.param.Name); });

TEST_F(ImportApp, TheSettingsRoundTripWithoutThePassword)
{
    TImportAppController c;
    c.SetSourceConnectionType(ctTCP);
    c.SetSourceFileName(u("Mapy->Praha"));
    c.SetSourcePassword(u("tajne"));
    c.SetImportDocuments(false);
    c.SetImportDefs(false);
    c.SetSelectedKinds(TDroKinds{2, 3});
    // Deliberately not in ascending order: the list must come back as it was set, not sorted.
    c.SetSelectedLevels({12, 3});
    c.SetGlobalCollision(gcsSkipAll);
    c.SetGlobalCollisionDef(gcsInsertAll);
    c.SetNewIdtMethod(nimFree);
    c.SaveConfiguration(Cfg->Dyn, u("Forms\\TfrmImportApp"));
    const QString s = u("Forms\\TfrmImportApp\\Controller|");
    QStringList keys;
    for (const QString& w : Cfg->Dyn->Written)
        if (w.startsWith(s))
            keys << w.mid(s.size());
    // The list comparison fixes the order of writing as well as the names, and a key for the
    // password would make it fail.
    EXPECT_EQ(keys, (QStringList{u("SourceConnectionType"), u("SourceFileName"), u("ImportDocuments"),
                                 u("ImportDefs"), u("SelectedKinds"), u("SelectedLevels"), u("GlobalCollision"),
                                 u("GlobalCollisionDef"), u("NewIdtMethod")}));
    // Searches the values of the whole configuration, so the password would be found even under
    // another key or section.
    QStringList all;
    Cfg->Dyn->GetStrings(all);
    EXPECT_FALSE(all.join(u("\n")).contains(u("tajne")));

    // A fresh controller, so what it holds after loading can come from the configuration or its
    // own defaults, but not from c.
    TImportAppController back;
    back.LoadConfiguration(Cfg->Dyn, u("Forms\\TfrmImportApp"));
    EXPECT_EQ(back.GetSourceFileName(), u("Mapy->Praha"));
    EXPECT_TRUE(back.GetSourcePassword().isEmpty());
    EXPECT_FALSE(back.GetImportDocuments());
    EXPECT_FALSE(back.GetImportDefs());
    EXPECT_EQ(back.GetSelectedKinds(), (TDroKinds{2, 3}));
    EXPECT_EQ(back.GetSelectedLevels(), (QList<uint16_t>{12, 3}));
    EXPECT_EQ(back.GetGlobalCollision(), gcsSkipAll);
    EXPECT_EQ(back.GetGlobalCollisionDef(), gcsInsertAll);
    EXPECT_EQ(back.GetNewIdtMethod(), nimFree);
}

TEST_F(ImportApp, AnEmptyConfigurationSelectsEveryLevelOfTheActiveFile)
{
    TImportAppController c;
    EXPECT_EQ(c.GetSourceConnectionType(), ctLocalServer);
    EXPECT_TRUE(c.GetImportDocuments());
    EXPECT_TRUE(c.GetImportDefs());
    EXPECT_EQ(c.GetGlobalCollision(), gcsRequest);
    // The section does not exist, yet loading still changes values: the connection goes from the
    // constructor's ctLocalServer to ctTCP, kinds 1 to 9 are selected, and the levels become those
    // of the active file, here just level 1.
    c.LoadConfiguration(Cfg->Dyn, u("Nic"));
    EXPECT_EQ(c.GetSourceConnectionType(), ctTCP);
    EXPECT_EQ(c.GetSelectedKinds(), (TDroKinds{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(c.GetSelectedLevels(), (QList<uint16_t>{1}));
    EXPECT_EQ(c.GetNewIdtMethod(), nimUnique);
}

namespace importapptest {

// The application with a primary database for level 5, whose rows hold a
// note; it tells which identifiers changed and may refuse a record.
class TAppWithRecords : public THookApp
{
public:
    TGrfAppDatabaseRec Rec;
    QStringList Changed;
    bool RefuseRecords = false;
    bool GetLevelExists(uint16_t Level) override { return Level == 3 || Level == 5 || Level == 12; }
    // Level 5 alone has a database, at index 0; -1 tells the import that objects of another level
    // bring no record.
    int GetPrimaryDatabaseIndex(uint16_t Level) override { return Level == 5 ? 0 : -1; }
    TGrfAppDatabaseRec GetDatabaseRec(int Index) override { return Index == 0 ? Rec : TGrfAppDatabaseRec(); }
    // Kept as "old -> new" text in order of the calls, which the test below takes apart again.
    void ImportChangedIdt(const TGrfIdt& OldIdt, const TGrfIdt& NewIdt) override
    {
        Changed << GrfIdtToStr(OldIdt) + u(" -> ") + GrfIdtToStr(NewIdt);
    }
    bool ImportDbRec(const TGrfIdt&, void*) override { return !RefuseRecords; }
};

class ImportAppRecords : public ImportApp
{
protected:
    void SetUp() override
    {
        ImportApp::SetUp();
        App = std::make_shared<TAppWithRecords>();
        App->Rec.LevelNumber = 5;
        // Table appends the same suffix to the graphic table's name, so the two must agree or the
        // import would look for records elsewhere.
        App->Rec.SuffixName = u("_UL");
        App->Rec.Version = TVersion::Make(1, 0);
        App->Rec.FieldDef = MakeIdaFields({
            TidaField::Make("Kind", "", idaByte, 0, fmData, "Druh"),
            TidaField::Make("Level", "", idaWord16, 0, fmData, "Vrstva"),
            TidaField::Make("Specif", "", idaInt32, 0, fmData, "Specifikace"),
            TidaField::Make("Number", "", idaInt32, 0, fmData, "Číslo"),
            TidaField::Make("Note", "", idaUniString, 40, fmData, "Poznámka"),
        });
        App->Rec.IndexDef =
            MakeIdaIndices({TidaIndex::Make("Idt", "Kind;Level;Specif;Number", "Číslo", true, true, false, false)});
        // Computed from the fields, so it has to follow their assignment.
        App->Rec.RecordSize = IdaRecordSize(App->Rec.FieldDef);
        Layer->App = App;
        const IDbFilePtr table = Table(SrcDb, SrcTbl);
        ASSERT_TRUE(table);
        // The row belongs to 2/5/77/1, the first line the tests add. Other source objects have no
        // record, which one test relies on for its warning.
        TidaRecordBuffer row(table->GetDataSource());
        row.Set(u("Kind"), 2);
        row.Set(u("Level"), 5);
        row.Set(u("Specif"), 77);
        row.Set(u("Number"), 1);
        row.Set(u("Note"), u("Vinohradská"));
        ASSERT_TRUE(table->Write(row.Data()));
        table->Close();
    }
    IDbFilePtr Table(const QString& Database, const QString& GrfTable)
    {
        TIdaError error;
        const IDbFilePtr table = TDbFile::Open(Database, GrfTable, GrfTable + u("_UL"), QString(), App->Rec.FieldDef,
                                               App->Rec.IndexDef, {}, App->Rec.Version, App->Rec.RecordSize, true,
                                               error);
        // A function that returns a value cannot use ASSERT, so a failed open prints its error
        // here and returns null, and the callers assert on the result.
        EXPECT_TRUE(table) << IdaErrorToStr(error).toStdString();
        return table;
    }
    std::shared_ptr<TAppWithRecords> App;
};

} // namespace importapptest

TEST_F(ImportAppRecords, ARecordFollowsItsObjectUnderTheNewIdentifier)
{
    const IGrfObjectPtr existing = Existing(5, 1);
    existing->SetSpecif(77);
    ASSERT_TRUE(Layer->File->ObjectWrite(existing, true));
    AddToSource({Line(5, 1, 2), Line(5, 2, 2)});
    const auto controller = AppController();
    controller->SetGlobalCollision(gcsInsertAll);
    controller->Import();
    ASSERT_EQ(controller->DestCount(), 2);
    // Object 1 lands under a new number; the second may in turn meet that
    // number and be renumbered too.
    ASSERT_FALSE(App->Changed.isEmpty());
    // The new number is not fixed in advance, so it is read from the first change: the text after
    // the arrow is compared with the identifiers in the active file. A result of 0 means that no
    // such object was written, 1 that it kept the number already taken.
    const QString prefix = GrfIdtToStr(TGrfIdt::Make(2, 5, 77, 1)) + u(" -> ");
    ASSERT_TRUE(App->Changed[0].startsWith(prefix)) << App->Changed.join(u("\n")).toStdString();
    int32_t renumbered = 0;
    for (const IGrfObjectPtr& o : Imported())
        if (GrfIdtToStr(o->GetIdt()) == App->Changed[0].mid(prefix.size()))
            renumbered = o->GetNumber();
    ASSERT_NE(renumbered, 0);
    ASSERT_NE(renumbered, 1);
    const IDbFilePtr table = Table(Db, ActiveTbl);
    ASSERT_TRUE(table);
    TidaRecordBuffer row(table->GetDataSource());
    ASSERT_TRUE(table->Read(TGrfIdt::Make(2, 5, 77, renumbered), row.Data(), false));
    EXPECT_EQ(row.Get(u("Number")).toInt(), renumbered);
    // The note proves that this is the source's record and not an empty one made for the new
    // identifier.
    EXPECT_EQ(row.Get(u("Note")).toString(), u("Vinohradská"));
    EXPECT_FALSE(table->Exists(TGrfIdt::Make(2, 5, 77, 1))) << "the existing object gets no record";
    // The second object has no record in the source: a warning names it.
    EXPECT_EQ(Progress->Lines.filter(u("Záznam se nepodařilo přečíst!")).size(), 1) << Progress->Lines.join(u("\n")).toStdString();
}

TEST_F(ImportAppRecords, ARecordTheApplicationRefusesIsNotWritten)
{
    App->RefuseRecords = true;
    // This line has a record in the source, so an empty table afterwards is due to the refusal.
    // The object itself must still arrive, since refusing a record does not refuse its object.
    AddToSource({Line(5, 1, 2)});
    AppController()->Import();
    const IDbFilePtr table = Table(Db, ActiveTbl);
    ASSERT_TRUE(table);
    EXPECT_TRUE(ActiveObject(TGrfIdt::Make(2, 5, 77, 1)));
    EXPECT_EQ(table->GetDataSource()->GetRecordCount(), 0);
}
