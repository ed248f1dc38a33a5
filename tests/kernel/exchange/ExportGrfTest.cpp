// The export into another graphic file over real stores: the source is the
// active file of the real graphic-file layer in its database, the
// destination a folder of the same machine reached as a local database.
#include "ExportFixture.h"

#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/definitions/ObjLevels.h"
#include "kernel/definitions/ObjLineDef.h"
#include "kernel/definitions/ObjLinkTable.h"
#include "kernel/definitions/ObjPalette.h"
#include "kernel/definitions/ObjPointDef.h"
#include "kernel/definitions/ObjStyles.h"
#include "kernel/definitions/ObjThemes.h"
#include "kernel/exchange/grf/ExportGrfController.h"
#include "kernel/exchange/grf/ExportToGrfDlg.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/PageControl.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"
#include "kernel/grffiles/DbFile.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/IdaRoutines.h"
#include "support/FileSizeLimit.h"
#include "support/ProgressLines.h"

#include <QDir>

namespace exportgrftest {

using namespace exporttest;

// Exports the graphic file Mapa into a store in an empty folder and then opens that store
// independently to see what arrived. The fixture builds the source, with its levels, palette, link
// table and definitions, before each test; a test may prepare the destination, runs a
// TExportGrfController and reads the result back through OpenDest. Collision questions go to a
// scripted progress presenter, which also keeps the progress lines. A test that reads the
// destination after a run usually drops both its own pointer and the fixture's Controller first,
// so that the controller has let go of the files. The later tests put the dialog's pages on top of
// the same source.
const QString SrcTbl = QStringLiteral("Mapa");
const QString DefsTbl = QStringLiteral("Znacky");

// The progress lines, and the collision question answered from a script
// (csAbort when it runs out).
class TScriptedCollisions : public karbo::test::TProgressLines
{
public:
    // Taken from the front, one for each question.
    QList<TCollisionSolution> Answers;
    // Each entry is "caption|table|text", so a single comparison checks the whole question.
    QStringList Questions;
    TCollisionSolution CollisionDialog(const QString& WndCaption, const QString& TableName, const QString& Info,
                                       TCollisionSolutions, const QStringList&) override
    {
        Questions << WndCaption + u("|") + TableName + u("|") + Info;
        // A question the test did not foresee ends the run instead of waiting for somebody to
        // answer it.
        return Answers.isEmpty() ? csAbort : Answers.takeFirst();
    }
};

// A point of kind 1 whose Y is the given base plus its number. Source points use the base 500 and
// lie at 501 and 502; points put into the destination with the base 9000 lie at 9001 and 9002. The
// tests tell by this coordinate which of two objects with the same identifier survived.
IGrfObjectPtr point(uint16_t Level, int32_t Number, int32_t DefNumber, double Y = 500)
{
    auto p = NewMapObject<TObjPoint>();
    p->SetIdt(TGrfIdt::Make(1, Level, 0, Number));
    p->SetOrigin(TMapCoordF(Y + Number, 600));
    p->SetDefNumber(DefNumber);
    return p;
}

// A line of kind 2 drawn by a definition in another file: DefLink is a name in the link table and
// DefNumber the definition's number in the file behind that name.
IGrfObjectPtr line(uint16_t Level, int32_t Number, const QString& DefLink, int32_t DefNumber)
{
    auto l = NewMapObject<TObjLine>();
    l->SetIdt(TGrfIdt::Make(2, Level, 0, Number));
    l->SetElements({{TMapCoordF(100, 200), TMapCoordF(300, 400 + Number)}});
    l->SetCustomDefLink(DefLink);
    l->SetCustomDefNumber(DefNumber);
    l->SetLineMode(dmCustom);
    return l;
}

// Gathers the graphic objects in the order the file gives them. Levels, palettes, links and
// definitions are records of the same file but do not come through here, so the untouched source
// gives 3.
QList<IGrfObjectPtr> objectsOf(const IGrfFilePtr& File)
{
    QList<IGrfObjectPtr> out;
    File->ReadObjects(pmNone, QString(), [&](const IGrfObjectPtr& O) { out << O; });
    return out;
}

class ExportGrf : public ExportFixture
{
public:
    void SetUp() override
    {
        ExportFixture::SetUp();
        RegisterGrfObjectClasses();
        RegisterDefinitionClasses();
        Progress = std::make_shared<TScriptedCollisions>();
        ProgressScope = std::make_unique<TProgressPresenterScope>(Progress);
        // Made empty, apart from the source's own folder, so that a test can ask whether a failed
        // run left anything in it.
        OutDir = Dir.path() + u("/vystup");
        ASSERT_TRUE(QDir().mkpath(OutDir));
        DestPath = OutDir + u("/Cil.nx3");
        MakeSource();
    }
    void TearDown() override
    {
        // The controller goes first, while the presenter, the layer and the folders it may still
        // use are in place; the presenter follows before the base fixture is taken down.
        Controller.reset();
        ProgressScope.reset();
        ExportFixture::TearDown();
    }

    static void WriteLevels(const IGrfFilePtr& File, const QList<tGrfLevelRec>& Levels, const QString& Section = {})
    {
        auto levels = NewMapObject<TObjLevels>();
        levels->SetLayerType(ltGrf);
        // Without a section name just the levels are written, as the test of merged levels needs.
        if (!Section.isEmpty())
            levels->SectionAdd(Section);
        for (const tGrfLevelRec& l : Levels)
            ASSERT_TRUE(levels->AddLevel(l.Number, l.Name));
        ASSERT_TRUE(File->ObjectWrite(levels, false));
    }
    template <class T>
    static void WriteDef(const IGrfFilePtr& File, int32_t Number)
    {
        auto def = NewMapObject<T>();
        // Definitions carry their kind and number; level and specification are 0, and the tests
        // look for them under the same identifier.
        def->SetIdt(TGrfIdt::Make(T::Kind, 0, 0, Number));
        def->SetLayerType(ltGrf);
        ASSERT_TRUE(File->ObjectWrite(def, true));
    }
    static void WritePalette(const IGrfFilePtr& File, const TPalette& Colours)
    {
        auto palette = NewMapObject<TObjPalette>();
        palette->SetPalette(Colours);
        palette->SetLayerType(ltGrf);
        ASSERT_TRUE(File->ObjectWrite(palette, false));
    }

    // The source: levels 1 "Silnice" and 2 "Chodníky" in section "Doprava",
    // a palette, point definition 5 in the file itself, line definition 7
    // in Znacky beside it (linked as "znacky"); points 1 and 2 and line 3.
    void MakeSource()
    {
        const IGrfFilePtr src = OpenFile(SrcTbl);
        ASSERT_TRUE(src);
        // Two levels because the points lie on level 1 and the line on level 2, so the export has
        // to carry both over.
        WriteLevels(src, {{1, u("Silnice")}, {2, u("Chodníky")}}, u("Doprava"));
        WritePalette(src, {{0x0000FF, u("modrá")}, {0x00FF00, u("zelená")}});
        auto links = NewMapObject<tObjLinkTable>();
        links->SetLayerType(ltGrf);
        // The link holds the full name with the source's database. In another store that would
        // point back to the source, which is why the export has to rewrite it.
        links->LinkAdd(u("znacky"), TIdaFullName::Make(Db, DefsTbl, QString()));
        ASSERT_TRUE(src->ObjectWrite(links, false));
        // The points name definition 5 without a link, so it is looked for in the file that holds
        // them.
        WriteDef<tObjPointDef>(src, 5);
        ASSERT_TRUE(src->ObjectInsert(point(1, 1, 5), false));
        ASSERT_TRUE(src->ObjectInsert(point(1, 2, 5), false));
        ASSERT_TRUE(src->ObjectInsert(line(2, 3, u("znacky"), 7), false));
        // Closed before the export tests start, so the controller opens a finished file.
        src->Close();
        const IGrfFilePtr defs = OpenFile(DefsTbl);
        ASSERT_TRUE(defs);
        // One colour, unlike the two of the source file, so a test can tell whose palette a
        // created definition file received.
        WritePalette(defs, {{0xFF0000, u("červená")}});
        WriteDef<TObjLineDef>(defs, 7);
        defs->Close();
    }

    // The destination opened apart from the controller.
    IGrfFilePtr OpenDest(const QString& Table = u("Cil"))
    {
        TIdaError error;
        // The folder plays the database of the engine's local session. With ooCanCreate a missing
        // table is created, so this both prepares a destination and reads one; opening it
        // therefore does not prove that the export made the file.
        IGrfFilePtr file = TGrfFile::FreeOpen(ltGrf, u("local"), OutDir + u("/"), Table, QString(), 0, QString(),
                                              IdaTableChecks({ooCanCreate}), error);
        EXPECT_TRUE(file) << IdaErrorToStr(error).toStdString();
        return file;
    }

    // The result shares ownership with the member Controller. Both must be reset before the
    // controller is destroyed; resetting one leaves its files open.
    std::shared_ptr<TExportGrfController> MakeController()
    {
        Controller = std::make_shared<TExportGrfController>(Db, SrcTbl, QString());
        Controller->SetDestFileName(DestPath);
        // Set explicitly, so the objects already in the destination stay unless a test asks for
        // emptying.
        Controller->SetClearDestFile(false);
        return Controller;
    }

    // What the destination folder holds, hidden entries too.
    QStringList OutEntries() const
    {
        return QDir(OutDir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    }
    bool DestTableExists(const QString& Table) const
    {
        // Asks the engine without creating anything, where OpenDest would make the table it was
        // asked about.
        return Map->GetIda()->TableExists(TExportGrfController::LocalSession, OutDir + u("/"), Table);
    }

    std::shared_ptr<TScriptedCollisions> Progress;
    std::unique_ptr<TProgressPresenterScope> ProgressScope;
    std::shared_ptr<TExportGrfController> Controller;
    QString OutDir;
    QString DestPath;
};

TEST_F(ExportGrf, ANewFileReceivesTheObjectsWithLevelsPaletteLinksAndTheDefinitionsTheyUse)
{
    auto c = MakeController();
    ASSERT_TRUE(c->PerformProcessing()) << ShownTexts().join(u("\n")).toStdString();
    EXPECT_EQ(c->Action(), dbaGrfExport);
    // The file name is taken apart: the folder with its closing slash becomes the database and
    // "Cil", without the extension, the table.
    EXPECT_EQ(c->GetDestDatabaseName(), OutDir + u("/"));
    EXPECT_EQ(c->GetDestTableName(), u("Cil"));
    c.reset();
    Controller.reset();

    const IGrfFilePtr dest = OpenDest();
    ASSERT_TRUE(dest);
    QList<TGrfIdt> idts;
    for (const IGrfObjectPtr& o : objectsOf(dest))
        idts << o->GetIdt();
    EXPECT_EQ(idts, (QList<TGrfIdt>{TGrfIdt::Make(1, 1, 0, 1), TGrfIdt::Make(1, 1, 0, 2), TGrfIdt::Make(2, 2, 0, 3)}));

    auto levels = NewMapObject<TObjLevels>();
    ASSERT_TRUE(dest->ObjectRead(TGrfIdt::Make(TObjLevels::Kind, 0, 0, 0), levels));
    EXPECT_EQ(levels->GetLevelName(2), u("Chodníky"));
    EXPECT_TRUE(levels->SectionExists(u("Doprava")));
    // Blue and green from the source file.
    EXPECT_EQ(dest->GetPalette().size(), 2);

    // The point's definition lies in the destination itself, where its
    // objects without a link look for it.
    EXPECT_TRUE(dest->ObjectExists(TGrfIdt::Make(tObjPointDef::Kind, 0, 0, 5)));
    // The link points into the destination's own database.
    auto links = NewMapObject<tObjLinkTable>();
    ASSERT_TRUE(dest->ObjectRead(TGrfIdt::Make(tObjLinkTable::Kind, 0, 0, 0), links));
    // A link that is missing gives a negative index, which must not reach the two getters below.
    const int at = links->LinkIndex(u("znacky"));
    ASSERT_GE(at, 0);
    EXPECT_TRUE(links->GetLinkDatabaseName(at).isEmpty());
    EXPECT_EQ(links->GetLinkTableName(at), DefsTbl);
    // A definition file created by the export takes its source's palette first.
    const IGrfFilePtr defs = OpenDest(DefsTbl);
    ASSERT_TRUE(defs);
    EXPECT_TRUE(defs->ObjectExists(TGrfIdt::Make(TObjLineDef::Kind, 0, 0, 7)));
    ASSERT_EQ(defs->GetPalette().size(), 1);
    // Red, the colour of Znacky; the palette of the exported file itself has blue and green.
    EXPECT_EQ(defs->GetPalette().first().Color, 0xFF0000u);
    // The done message is looked for among the texts shown, so further messages do not fail the
    // test.
    EXPECT_TRUE(ShownTexts().contains(TExportController::MsgDone));
}

// How an object that exists in the destination fares under each preset.
struct TPresetCase
{
    const char* Name;
    // Set on the controller before the run, as the dialog's choice of answer would be.
    TTriStateCollision Preset;
    // The Y of object 1 in the destination afterwards, and the count of
    // points there.
    double Y;
    // Counts kind 1 alone; the exported line is left out.
    int Points;
};
void PrintTo(const TPresetCase& c, std::ostream* os) { *os << c.Name; }

class ExportGrfPreset : public ExportGrf, public testing::WithParamInterface<TPresetCase>
{
};

TEST_P(ExportGrfPreset, AnExistingObjectIsOverwrittenSkippedOrRenumbered)
{
    const TPresetCase& c = GetParam();
    {
        // The block closes the prepared destination before the controller opens it. It now has
        // points 1 and 2 at Y 9001 and 9002 under the identifiers of the source points.
        const IGrfFilePtr dest = OpenDest();
        ASSERT_TRUE(dest);
        ASSERT_TRUE(dest->ObjectInsert(point(1, 1, 0, 9000), false));
        ASSERT_TRUE(dest->ObjectInsert(point(1, 2, 0, 9000), false));
    }
    auto ctl = MakeController();
    ctl->SetGlobalCollision(c.Preset);
    ASSERT_TRUE(ctl->PerformProcessing()) << ShownTexts().join(u("\n")).toStdString();
    // A preset answers for the user, so no collision reaches the presenter.
    EXPECT_TRUE(Progress->Questions.isEmpty());
    Controller.reset();
    ctl.reset();
    const IGrfFilePtr dest = OpenDest();
    int points = 0;
    double y = 0;
    for (const IGrfObjectPtr& o : objectsOf(dest)) {
        // The line has no counterpart in the destination and says nothing about the preset.
        if (o->GetKind() != 1)
            continue;
        ++points;
        if (o->GetNumber() == 1)
            y = std::dynamic_pointer_cast<TObjPoint>(o)->GetOrigin().Y;
    }
    EXPECT_DOUBLE_EQ(y, c.Y);
    EXPECT_EQ(points, c.Points);
}

// Overwriting leaves the source's point 1 at 500 + 1 = 501; skipping leaves the destination's at
// 9000 + 1 = 9001. Renumbering keeps the old point 1 as well and adds both source points under new
// numbers, hence 4 points instead of 2.
INSTANTIATE_TEST_SUITE_P(Presets, ExportGrfPreset,
                         testing::Values(TPresetCase{"overwrite", gcsOverwriteAll, 501, 2},
                                         TPresetCase{"skip", gcsSkipAll, 9001, 2},
                                         TPresetCase{"renumber", gcsInsertAll, 9001, 4}),
                         [](const testing::TestParamInfo<TPresetCase>& i) { return std::string(i.param.Name); });

TEST_F(ExportGrf, TheQuestionAsksOnceForAnAnswerToAllAndAbortEndsTheRun)
{
    {
        const IGrfFilePtr dest = OpenDest();
        ASSERT_TRUE(dest->ObjectInsert(point(1, 1, 0, 9000), false));
        ASSERT_TRUE(dest->ObjectInsert(point(1, 2, 0, 9000), false));
    }
    auto ctl = MakeController();
    // Points 1 and 2 both collide, but one answer is supplied. A second question would get csAbort
    // and the run would fail.
    Progress->Answers = {csSkipAll};
    ASSERT_TRUE(ctl->PerformProcessing());
    ASSERT_EQ(Progress->Questions.size(), 1);
    // The question names the first object that collides, in the notation of GrfIdtToStr.
    EXPECT_EQ(Progress->Questions.first(),
              u("Export grafických objektů|Cil|Objekt ") + GrfIdtToStr(TGrfIdt::Make(1, 1, 0, 1)) +
                  u(" již v cílovém souboru existuje."));

    // A new run asks again; no answer (abort) interrupts it.
    Progress->Questions.clear();
    Progress->Answers.clear();
    // Cleared so that the interruption message found below can only come from the second run.
    Shown.clear();
    // The same controller runs again: the answer to all was good for one run and was not stored as
    // its preset.
    EXPECT_FALSE(ctl->PerformProcessing());
    EXPECT_EQ(Progress->Questions.size(), 1);
    EXPECT_TRUE(ShownTexts().contains(TExportController::MsgInterrupted)) << ShownTexts().join(u("\n")).toStdString();
}

TEST_F(ExportGrf, EmptyingDeletesTheObjectsButMergesTheLevelsWithTheSourcesNames)
{
    {
        const IGrfFilePtr dest = OpenDest();
        // Level 1 exists on both sides under different names, level 9 in the destination alone and
        // level 2 in the source alone: the three cases of a merge.
        WriteLevels(dest, {{1, u("Jiná")}, {9, u("Stará")}});
        ASSERT_TRUE(dest->ObjectInsert(point(9, 77, 0), false));
    }
    auto ctl = MakeController();
    ctl->SetClearDestFile(true);
    ASSERT_TRUE(ctl->PerformProcessing());
    Controller.reset();
    ctl.reset();
    const IGrfFilePtr dest = OpenDest();
    EXPECT_FALSE(dest->ObjectExists(TGrfIdt::Make(1, 9, 0, 77)));
    EXPECT_EQ(objectsOf(dest).size(), 3);
    auto levels = NewMapObject<TObjLevels>();
    ASSERT_TRUE(dest->ObjectRead(TGrfIdt::Make(TObjLevels::Kind, 0, 0, 0), levels));
    // Where both sides know a level, the source's name wins: "Jiná" became "Silnice".
    EXPECT_EQ(levels->GetLevelName(1), u("Silnice"));
    EXPECT_EQ(levels->GetLevelName(9), u("Stará"));
    EXPECT_EQ(levels->GetLevelName(2), u("Chodníky"));
    EXPECT_TRUE(levels->SectionExists(u("Doprava")));
}

// The application with a primary database for level 1, whose rows hold a
// note; it tells which identifiers changed.
class TLevelDbApp : public TRecordingApp
{
public:
    // Describes the table of level records; the test fills it in before the application is given
    // to the layer.
    TGrfAppDatabaseRec Rec;
    QStringList Changed;
    bool GetLevelExists(uint16_t Level) override { return Level == 1 || Level == 2; }
    // -1 says that the level has no primary database, so the line on level 2 takes no record
    // along.
    int GetPrimaryDatabaseIndex(uint16_t Level) override { return Level == 1 ? 0 : -1; }
    TGrfAppDatabaseRec GetDatabaseRec(int Index) override { return Index == 0 ? Rec : TGrfAppDatabaseRec(); }
    void ExportGrfChangedIdt(const TGrfIdt& OldIdt, const TGrfIdt& NewIdt) override
    {
        // Kept in the order of the calls as "old -> new".
        Changed << GrfIdtToStr(OldIdt) + u(" -> ") + GrfIdtToStr(NewIdt);
    }
};

TEST_F(ExportGrf, ARenumberedObjectTakesItsLevelRecordAlongUnderTheNewNumber)
{
    auto app = std::make_shared<TLevelDbApp>();
    app->Rec.LevelNumber = 1;
    app->Rec.SuffixName = u("_UL");
    app->Rec.Version = TVersion::Make(1, 0);
    // The first four fields repeat the parts of an object's identifier and form the unique index
    // "Idt", through which a record is found; Note is the content whose transfer is checked.
    app->Rec.FieldDef = MakeIdaFields({
        TidaField::Make("Kind", "", idaByte, 0, fmData, "Druh"),
        TidaField::Make("Level", "", idaWord16, 0, fmData, "Vrstva"),
        TidaField::Make("Specif", "", idaInt32, 0, fmData, "Specifikace"),
        TidaField::Make("Number", "", idaInt32, 0, fmData, "Číslo"),
        TidaField::Make("Note", "", idaUniString, 40, fmData, "Poznámka"),
    });
    app->Rec.IndexDef =
        MakeIdaIndices({TidaIndex::Make("Idt", "Kind;Level;Specif;Number", "Číslo", true, true, false, false)});
    // Derived from the fields, so the buffer and the table agree on the length of a row.
    app->Rec.RecordSize = IdaRecordSize(app->Rec.FieldDef);
    // Replaces the recording application of the fixture for this test; the controller asks the
    // layer's application for the level databases.
    Layer->SetApp(app);
    {
        TIdaError error;
        // The table's name is the graphic file's name with the suffix of the database: Mapa and
        // _UL give Mapa_UL.
        const IDbFilePtr table = TDbFile::Open(Db, SrcTbl, SrcTbl + u("_UL"), QString(), app->Rec.FieldDef,
                                               app->Rec.IndexDef, {}, app->Rec.Version, app->Rec.RecordSize, true,
                                               error);
        ASSERT_TRUE(table) << IdaErrorToStr(error).toStdString();
        TidaRecordBuffer row(table->GetDataSource());
        row.Set(u("Kind"), 1);
        row.Set(u("Level"), 1);
        row.Set(u("Specif"), 0);
        // Ties the row to source point 1; point 2 is left without one.
        row.Set(u("Number"), 1);
        row.Set(u("Note"), u("Vinohradská"));
        ASSERT_TRUE(table->Write(row.Data()));
        table->Close();
    }
    {
        const IGrfFilePtr dest = OpenDest();
        // The destination holds point 1 alone, so source point 1 is certain to collide and to need
        // a new number.
        ASSERT_TRUE(dest->ObjectInsert(point(1, 1, 0, 9000), false));
    }
    auto ctl = MakeController();
    ctl->SetGlobalCollision(gcsInsertAll);
    ASSERT_TRUE(ctl->PerformProcessing()) << ShownTexts().join(u("\n")).toStdString();
    Controller.reset();
    ctl.reset();

    // Source point 1 (at Y 501) lands under a new number; a later object
    // may in turn meet that number and be renumbered too.
    const IGrfFilePtr dest = OpenDest();
    int32_t renumbered = 0;
    // Finds the exported point by its place, since its number is not known beforehand. The exact
    // comparison holds because 500 + 1 has no rounding, and the destination's own point lies at
    // 9001.
    for (const IGrfObjectPtr& o : objectsOf(dest))
        if (o->GetKind() == 1 && std::dynamic_pointer_cast<TObjPoint>(o)->GetOrigin().Y == 501)
            renumbered = o->GetNumber();
    ASSERT_NE(renumbered, 0);
    ASSERT_NE(renumbered, 1);
    ASSERT_FALSE(app->Changed.isEmpty());
    // Only the first change is compared, because further objects may be renumbered as well.
    EXPECT_EQ(app->Changed.first(),
              GrfIdtToStr(TGrfIdt::Make(1, 1, 0, 1)) + u(" -> ") + GrfIdtToStr(TGrfIdt::Make(1, 1, 0, renumbered)));
    TIdaError error;
    // The same suffix after the destination's name: Cil_UL in the folder of the export.
    const IDbFilePtr table = TDbFile::Open(u("local"), OutDir + u("/"), u("Cil"), u("Cil_UL"), QString(),
                                           app->Rec.FieldDef, app->Rec.IndexDef, {}, app->Rec.Version,
                                           app->Rec.RecordSize, TDbFile::OpenOptions(false), error);
    ASSERT_TRUE(table) << IdaErrorToStr(error).toStdString();
    TidaRecordBuffer row(table->GetDataSource());
    ASSERT_TRUE(table->Read(TGrfIdt::Make(1, 1, 0, renumbered), row.Data(), false));
    // The number inside the row was rewritten too, not just the key it is found by.
    EXPECT_EQ(row.Get(u("Number")).toInt(), renumbered);
    EXPECT_EQ(row.Get(u("Note")).toString(), u("Vinohradská"));
    // The existing object of the destination keeps its place and gets no record.
    EXPECT_FALSE(table->Exists(TGrfIdt::Make(1, 1, 0, 1)));
    // Point 2 has no record in the source: only the one record is there.
    EXPECT_EQ(table->GetDataSource()->GetRecordCount(), 1);
}

TEST_F(ExportGrf, TheStylesTheObjectsUseGoIntoTheDestinationsStylesWithTheirDefinitions)
{
    {
        // The layer's styles file: theme 1 with the point style "Chodec"
        // drawn by point definition 9 of the styles file itself, and the
        // style "Nepouzity" that no object uses.
        TIdaError error;
        const IGrfFilePtr styles = TGrfFile::Open(Db, u("Styles"), QString(), true, error);
        ASSERT_TRUE(styles) << IdaErrorToStr(error).toStdString();
        auto themes = NewMapObject<TObjStyleThemes>();
        ASSERT_TRUE(themes->AddTheme(1, u("Základní")));
        themes->SetLayerType(ltGrf);
        ASSERT_TRUE(styles->ObjectWrite(themes, false));
        auto table = NewMapObject<TObjStyles>();
        table->SetTheme(1);
        // A style is a name, a description and a pattern object; the pattern's definition number 9
        // is what the export has to follow.
        table->StyleWrite(u("Chodec"), u("chodci"), point(0, 0, 9));
        table->StyleWrite(u("Nepouzity"), QString(), point(0, 0, 5));
        table->SetLayerType(ltGrf);
        ASSERT_TRUE(styles->ObjectWrite(table, false));
        // Definition 9 exists in the styles file and not in the source, so finding it in the
        // destination shows that it came along with the style.
        WriteDef<tObjPointDef>(styles, 9);
        const IGrfFilePtr src = OpenFile(SrcTbl);
        // The same identifier and definition as the point already stored, with a style added;
        // ObjectReplace puts it in place of the old one, and the count of objects stays 3.
        IGrfObjectPtr p1 = point(1, 1, 5);
        p1->SetStyle(1, u("Chodec"));
        ASSERT_TRUE(src->ObjectReplace(p1, false));
    }
    auto ctl = MakeController();
    ASSERT_TRUE(ctl->PerformProcessing()) << ShownTexts().join(u("\n")).toStdString();
    Controller.reset();
    ctl.reset();

    // The styles go into a table of their own beside Cil, under the same name as the layer's.
    const IGrfFilePtr styles = OpenDest(u("Styles"));
    ASSERT_TRUE(styles);
    auto themes = NewMapObject<TObjStyleThemes>();
    ASSERT_TRUE(styles->ObjectRead(TGrfIdt::Make(TObjStyleThemes::Kind, 0, 0, 0), themes));
    EXPECT_EQ(themes->GetThemeName(1), u("Základní"));
    auto table = NewMapObject<TObjStyles>();
    // The theme is set first because the table's identifier, used in the read below, is taken from
    // the object itself.
    table->SetTheme(1);
    ASSERT_TRUE(styles->ObjectRead(table->GetIdt(), table));
    EXPECT_TRUE(table->StyleExists(u("Chodec"), 1));
    EXPECT_FALSE(table->StyleExists(u("Nepouzity"), 1));
    // The description proves that the whole entry was copied, not just its name.
    EXPECT_EQ(table->StyleFind(u("Chodec"), 1).Description, u("chodci"));
    // The style's own definition lies in the destination's styles file.
    EXPECT_TRUE(styles->ObjectExists(TGrfIdt::Make(tObjPointDef::Kind, 0, 0, 9)));
}

TEST_F(ExportGrf, AMissingDefinitionBecomesOneWarningOfItsObjectAndTheRunGoesOn)
{
    {
        const IGrfFilePtr src = OpenFile(SrcTbl);
        // The link is good, but Znacky holds line definition 7 and no 99.
        ASSERT_TRUE(src->ObjectInsert(line(2, 4, u("znacky"), 99), false));
    }
    auto ctl = MakeController();
    ASSERT_TRUE(ctl->PerformProcessing()) << ShownTexts().join(u("\n")).toStdString();
    QStringList warnings;
    // Other progress lines are expected as well, so the warnings are picked out by their text.
    for (const QString& l : Progress->Lines)
        if (l.contains(u("Objekt se nepodařilo přečíst")))
            warnings << l;
    ASSERT_EQ(warnings.size(), 1) << Progress->Lines.join(u("\n")).toStdString();
    EXPECT_TRUE(warnings.first().endsWith(u("<BR>")));
    // The warning names the definition that is missing, by its kind and number.
    EXPECT_TRUE(warnings.first().contains(GrfIdtToStr(TGrfIdt::Make(TObjLineDef::Kind, 0, 0, 99))));
    Controller.reset();
    ctl.reset();
    // The line is exported even though its definition is missing: 3 objects of the source and the
    // added one.
    EXPECT_EQ(objectsOf(OpenDest()).size(), 4);
}

TEST_F(ExportGrf, TheSourceItselfIsRefusedBeforeAnythingIsWritten)
{
    auto ctl = MakeController();
    const QString self = Dir.path() + u("/") + SrcTbl + u(".nx3");
    EXPECT_TRUE(ctl->IsSourcePath(self));
    // The comparison sees through "./" and a difference of case, so another spelling of the same
    // file is still recognised.
    EXPECT_TRUE(ctl->IsSourcePath(Dir.path() + u("/./mapa.nx3")));
    EXPECT_FALSE(ctl->IsSourcePath(DestPath));
    ctl->SetDestFileName(self);
    // Emptying is switched on to make the order visible: if the refusal came after it, the source
    // would have lost its objects. The count of 3 at the end rules that out.
    ctl->SetClearDestFile(true);
    // Refused by an exception, where an interrupted run answers false.
    EXPECT_THROW(ctl->PerformProcessing(), EMsg);
    Controller.reset();
    ctl.reset();
    EXPECT_EQ(objectsOf(OpenFile(SrcTbl)).size(), 3);
}

TEST_F(ExportGrf, TheUserFileIsWrittenBesideTheDestinationAndItsFailureStopsTheRun)
{
    auto ctl = MakeController();
    ctl->SetExportUserInfoFile(true);
    // The stand-in administration writes no user file.
    EXPECT_THROW(ctl->PerformProcessing(), EMsg);
    // The store the run made in the empty folder goes with the run.
    EXPECT_EQ(OutEntries(), QStringList());
    // The folder was already checked as empty while the controller was still alive, so the
    // clean-up belongs to the failed run and not to the controller's end.
    Controller.reset();
    ctl.reset();
    // OpenDest creates the table anew here, and it is empty: no object of the failed run survived.
    EXPECT_TRUE(objectsOf(OpenDest()).isEmpty());
}

// In a store that was there, a failed run takes away only the table it
// made; the store and its other tables stay.
TEST_F(ExportGrf, AFailedRunIntoAStoreThatWasThereDropsOnlyTheTableItMade)
{
    // Creates the table and closes it at once, which turns the folder into a store that existed
    // before the run.
    OpenDest(u("Jiny"))->Close();
    const QStringList before = OutEntries();
    auto ctl = MakeController();
    ctl->SetExportUserInfoFile(true);
    EXPECT_THROW(ctl->PerformProcessing(), EMsg);
    // Asked of the engine, since opening the table would create it.
    EXPECT_FALSE(DestTableExists(u("Cil")));
    EXPECT_TRUE(DestTableExists(u("Jiny")));
    // Only the earlier entries have to be there; the comparison does not demand that the folder be
    // identical.
    for (const QString& e : before)
        EXPECT_TRUE(OutEntries().contains(e)) << e.toStdString();
}

// A disk without room for the new store (files may not grow past a few
// pages): the run says that the destination could not be written (the
// store's own cause: a file that may not grow is an I/O error to it, a full
// disk "disk je plný"), never that it was done, and the folder is left as
// it was; with room again the export is whole.
TEST_F(ExportGrf, AFullDiskIsSaidAndLeavesTheFolderAsItWas)
{
    auto ctl = MakeController();
    QString said;
    {
        // Files may grow to 8 * 1024 = 8192 bytes while this object lives. The block ends before
        // the folder is examined and the second export starts, so those run without the limit.
        karbo::test::TFileSizeLimit full{rlim_t(8 * 1024)};
        ASSERT_TRUE(full.Set());
        // The failure may come as an exception or as false with a message shown; either way its
        // text ends up in said.
        try {
            EXPECT_FALSE(ctl->PerformProcessing());
        } catch (const EMsg& e) {
            said = e.Message();
        }
    }
    said += ShownTexts().join(u(" | "));
    // The text is compared up to the cause, which depends on how the system reports the missing
    // room.
    EXPECT_TRUE(said.contains(u("<B>Nepodařilo se otevřít grafický soubor ...</B><BR>Databáze: <I>") + OutDir +
                              u("/</I><BR>Soubor: <I>Cil</I><BR>Popis chyby: <I>")))
        << said.toStdString();
    EXPECT_FALSE(said.contains(TExportController::MsgDone)) << said.toStdString();
    // Checked before the controller is released, so the failed run itself must have cleared the
    // folder.
    EXPECT_EQ(OutEntries(), QStringList());
    Controller.reset();
    ctl = MakeController();
    ASSERT_TRUE(ctl->PerformProcessing()) << ShownTexts().join(u("\n")).toStdString();
    Controller.reset();
    ctl.reset();
    EXPECT_EQ(objectsOf(OpenDest()).size(), 3);
}

// A destination accepted and opened, and the wizard then cancelled, leaves
// the folder as it was; one that a run filled stays.
TEST_F(ExportGrf, AnOpenedDestinationNeverExportedIntoGoesWithTheWizard)
{
    {
        // A local object, because its destructor is what is tested: the end of the block stands
        // for the cancelled wizard.
        TExportGrfController ctl(Db, SrcTbl, QString());
        ctl.SetDestFileName(DestPath);
        TIdaError error;
        ASSERT_TRUE(ctl.GetDestFile(error)) << IdaErrorToStr(error).toStdString();
        // Opening alone already creates the store; without this check the empty folder below would
        // prove nothing.
        ASSERT_FALSE(OutEntries().isEmpty());
    }
    EXPECT_EQ(OutEntries(), QStringList());
    auto ctl = MakeController();
    ASSERT_TRUE(ctl->PerformProcessing());
    Controller.reset();
    ctl.reset();
    // After a completed run the controller's end must leave the store in place.
    EXPECT_EQ(objectsOf(OpenDest()).size(), 3);
}

TEST_F(ExportGrf, TheOptionsTravelWithTheDialogsConfiguration)
{
    auto ctl = MakeController();
    EXPECT_FALSE(ctl->GetExportDefFiles());
    EXPECT_TRUE(ctl->GetExportInternalDB());
    EXPECT_TRUE(ctl->GetExportDocuments());
    EXPECT_FALSE(ctl->GetExportUserInfoFile());
    EXPECT_EQ(ctl->GetGlobalCollision(), gcsRequest);
    // Each of the four switches is set to the opposite of its default, so an option that was not
    // saved or not loaded shows up in the second controller.
    ctl->SetExportDefFiles(true);
    ctl->SetExportInternalDB(false);
    ctl->SetExportDocuments(false);
    ctl->SetExportUserInfoFile(true);
    ctl->SaveConfiguration(Cfg->Dyn, u("Export"));
    // The controller adds its own subsection to the section it is given: "Export" becomes
    // "Export\\Controller".
    EXPECT_TRUE(Cfg->Dyn->ReadBoolean(u("Export\\Controller"), u("ExportUserInfoFile"), false));
    TExportGrfController other(Db, SrcTbl, QString());
    other.LoadConfiguration(Cfg->Dyn, u("Export"));
    EXPECT_TRUE(other.GetExportDefFiles());
    EXPECT_FALSE(other.GetExportInternalDB());
    EXPECT_FALSE(other.GetExportDocuments());
    EXPECT_TRUE(other.GetExportUserInfoFile());
    // The destination's name travels along with the switches.
    EXPECT_EQ(other.GetDestFileName(), DestPath);
}

// The dialog's destination page: what it refuses and what it keeps.
class ExportToGrfDialog : public ExportGrf
{
public:
    // Makes the protected steps of the wizard callable, so a page can be loaded and left without
    // showing the form.
    struct TPeek : TfrmExportToGrf
    {
        bool Load(int Index, bool& Skip) { return LoadOptions(Index, Skip); }
        // The second argument true leaves the page forward, the direction in which its entries are
        // checked.
        bool Save(int Index) { return SaveOptions(Index, true); }
    };
    void SetUp() override
    {
        ExportGrf::SetUp();
        // Attached by hand: MakeActive would fill the table with points again, and MakeSource has
        // already written it.
        Files->List.append({true, SrcTbl, QString()});
        Files->Active = int(Files->List.size()) - 1;
        Layer->Activate();
        Dlg = std::make_unique<TPeek>();
        // Opened but not shown; the controller exists from here on and the tests work with its
        // pages directly.
        Dlg->Open(Db, SrcTbl, QString());
    }
    void TearDown() override
    {
        // The dialog holds a controller with the source open, so it goes before the fixture takes
        // the stores away.
        Dlg.reset();
        ExportGrf::TearDown();
    }
    int PageOf(TcrPage* Page) const { return Dlg->pgcProcessingOptions->IndexOfPage(Page); }
    // Leaves the destination page forward with the name typed.
    bool LeaveDestination(const QString& Name)
    {
        // Loading may set this to skip the page; the tests of the destination page do not use it.
        bool skip = false;
        EXPECT_TRUE(CallLoad(PageOf(Dlg->crPage2), skip));
        Dlg->cbeDestFileName->setText(Name);
        return CallSave(PageOf(Dlg->crPage2));
    }
    bool CallLoad(int Index, bool& Skip) { return Dlg->Load(Index, Skip); }
    bool CallSave(int Index) { return Dlg->Save(Index); }

    std::unique_ptr<TPeek> Dlg;
};

TEST_F(ExportToGrfDialog, ThePagesComeInOrderWithTheirCaptions)
{
    EXPECT_EQ(Dlg->windowTitle(), u("Export do souboru interního formátu"));
    // The order of the wizard is source, parameters, destination; the numbers in the pages' names
    // do not follow it.
    EXPECT_LT(PageOf(Dlg->crPage1), PageOf(Dlg->crPage3));
    EXPECT_LT(PageOf(Dlg->crPage3), PageOf(Dlg->crPage2));
    EXPECT_EQ(Dlg->sttParameters->text(), u("Paramentry exportu"));
    EXPECT_EQ(Dlg->rbtRenumberAll->text(), u("Přečíslovat vše"));
    EXPECT_EQ(Dlg->svdDestFile->Filter(), u("NexusDB database files (*.nx3)|*.nx3|All files (*.*)|*.*"));
}

struct TNameCase
{
    const char* Name;
    // "vystup" is the destination folder, which exists, while "nikde" does not.
    const char* File; // under the test folder; "" for the source itself
    const char* Warning;
};
void PrintTo(const TNameCase& c, std::ostream* os) { *os << c.Name; }

class ExportToGrfNames : public ExportToGrfDialog, public testing::WithParamInterface<TNameCase>
{
};

TEST_P(ExportToGrfNames, ARefusedDestinationKeepsThePageAndSaysWhy)
{
    const TNameCase& c = GetParam();
    const QString file = QString::fromUtf8(c.File);
    // An empty File gives the source's own path, Mapa.nx3 in the test folder.
    const QString name = Dir.path() + u("/") + (file.isEmpty() ? SrcTbl + u(".nx3") : file);
    EXPECT_FALSE(LeaveDestination(name));
    ASSERT_FALSE(Shown.isEmpty());
    EXPECT_EQ(Shown.last().Msg, QString::fromUtf8(c.Warning));
    // As in the general dialog, a refused name does not get into the controller.
    EXPECT_TRUE(Dlg->GrfController()->GetDestFileName().isEmpty());
    // Nothing is made for a name refused, nor while it is typed.
    EXPECT_EQ(OutEntries(), QStringList());
}

// Each case fails a different check: the folder must exist, the name must not contain an
// underscore (Cil_2), and the file must not be the source. The first two would be valid in the
// other respects.
INSTANTIATE_TEST_SUITE_P(
    Names, ExportToGrfNames,
    testing::Values(TNameCase{"noFolder", "nikde/Cil.nx3", "Zadejte prosím umístění a název cílového souboru."},
                    TNameCase{"underscore", "vystup/Cil_2.nx3",
                              "Název cílového grafického souboru obsahuje nepovolené znaky! <BR>Název nesmí "
                              "obsahovat diakritické znaky a podtržítko! <BR>Zadejte prosím název znovu."},
                    TNameCase{"source", "",
                              "Cílový soubor je totožný se zdrojovým souborem!<BR>Zadejte prosím jiný cílový "
                              "soubor."}),
    [](const testing::TestParamInfo<TNameCase>& i) { return std::string(i.param.Name); });

TEST_F(ExportToGrfDialog, AnAcceptedDestinationIsOpenedAndTheAnswerKept)
{
    bool skip = false;
    ASSERT_TRUE(CallLoad(PageOf(Dlg->crPage2), skip));
    Dlg->cbeDestFileName->setText(DestPath);
    // The button to renumber everything stands for gcsInsertAll, which is asked for below.
    Dlg->rbtRenumberAll->setChecked(true);
    Dlg->edtPassword->setText(u("tajne"));
    // Leaving the page forward hands the entries to the controller and opens the destination, so a
    // destination that cannot be opened would be noticed here.
    ASSERT_TRUE(CallSave(PageOf(Dlg->crPage2))) << ShownTexts().join(u("\n")).toStdString();
    const IExportGrfControllerPtr c = Dlg->GrfController();
    EXPECT_EQ(c->GetGlobalCollision(), gcsInsertAll);
    EXPECT_EQ(c->GetDestPassword(), u("tajne"));
    EXPECT_EQ(c->GetDestFileName(), DestPath);
    TIdaError error;
    EXPECT_TRUE(c->GetDestFile(error));
}

TEST_F(ExportToGrfDialog, TheAnswersAreOfferedOnlyWhenAnExistingFileIsNotEmptiedFirst)
{
    bool skip = false;
    ASSERT_TRUE(CallLoad(PageOf(Dlg->crPage2), skip));
    Dlg->cbeDestFileName->setText(DestPath);
    // No file there yet: nothing to empty and nothing to collide with.
    EXPECT_FALSE(Dlg->rbtRequest->isEnabled());
    // Creates the file; the returned pointer is dropped at once, so the file is there but not held
    // open.
    OpenDest();
    // The dialog looks at the file when the text changes. The name is the same as before, so it is
    // taken away and set again to make the dialog look once more.
    Dlg->cbeDestFileName->setText(QString());
    Dlg->cbeDestFileName->setText(DestPath);
    ASSERT_TRUE(Dlg->chbClearDestFile->isEnabled());
    Dlg->chbClearDestFile->setChecked(false);
    EXPECT_TRUE(Dlg->rbtRequest->isEnabled());
    EXPECT_TRUE(Dlg->lblCollision->isEnabled());
    // An emptied file has no objects left to collide with, so the answers and their label go off
    // again.
    Dlg->chbClearDestFile->setChecked(true);
    EXPECT_FALSE(Dlg->rbtSkipAll->isEnabled());
    EXPECT_FALSE(Dlg->lblCollision->isEnabled());
}

TEST_F(ExportToGrfDialog, TheParametersPageKeepsItsChecksInTheController)
{
    bool skip = false;
    ASSERT_TRUE(CallLoad(PageOf(Dlg->crPage3), skip));
    // The checks come from the controller's defaults: the internal database and the documents on,
    // the user file off.
    EXPECT_TRUE(Dlg->chbExportInternalDB->isChecked());
    EXPECT_TRUE(Dlg->chbExportDocuments->isChecked());
    EXPECT_FALSE(Dlg->chbExportUserInfoFile->isChecked());
    // Both are turned away from what was loaded, so the values read below must come from leaving
    // the page.
    Dlg->chbExportDocuments->setChecked(false);
    Dlg->chbExportUserInfoFile->setChecked(true);
    ASSERT_TRUE(CallSave(PageOf(Dlg->crPage3)));
    EXPECT_FALSE(Dlg->GrfController()->GetExportDocuments());
    EXPECT_TRUE(Dlg->GrfController()->GetExportUserInfoFile());
}

} // namespace exportgrftest
