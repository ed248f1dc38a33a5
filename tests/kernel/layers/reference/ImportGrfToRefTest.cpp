// Another graphic file copied into a reference file over real stores: the
// filter, the definitions by where they lie, the styles of a theme, the
// collision answers, the level tables, emptying the destination, the
// documents, the password of the source, the opening failures that end the
// run before anything is written, the closing messages and the settings.
#include "GrfToRefWorld.h"

#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/layers/reference/LayerRef.h"
#include "support/StoreFile.h"

#include <QFile>

namespace importgrftoreftest {

using namespace grftoreftest;

// ---- the filter and the choice ------------------------------------------------------------------------

TEST(GrfToRefFilter, NamesTheChosenKindsAndEachLevelOnce)
{
    // Level 5 is given twice and is named once, at its first place. The Kind<128 condition stands
    // in front of the chosen kinds.
    TImportGrfToRefController c;
    c.SetSelectedKinds(TDroKinds{1, 3});
    c.SetSelectedLevels({5, 12, 5});
    EXPECT_EQ(c.ObjectFilter(), u("(Kind<128)and(Kind in (1,3))and(Level in (5,12))"));
}

TEST(GrfToRefFilter, StartsWithEveryKindNoLevelDocumentsAndAsking)
{
    // These are the values of a newly constructed controller. Loading from an empty store differs
    // in the connection type, which then becomes ctTCP.
    TImportGrfToRefController c;
    EXPECT_EQ(c.GetSourceConnectionType(), ctLocalServer);
    EXPECT_EQ(c.GetSelectedKinds(), (TDroKinds{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_TRUE(c.GetSelectedLevels().isEmpty());
    EXPECT_TRUE(c.GetImportDocuments());
    EXPECT_EQ(c.GetGlobalCollision(), gcsRequest);
}

struct TChoiceCase
{
    const char* Name;
    TDroKinds Kinds;
    QList<uint16_t> Levels;
    const char* Message;
};
void PrintTo(const TChoiceCase& c, std::ostream* os) { *os << c.Name; }

class GrfToRefChoice : public GrfToRefWorld, public testing::WithParamInterface<TChoiceCase>
{};

TEST_P(GrfToRefChoice, NothingChosenOpensAndWritesNothing)
{
    const TChoiceCase& c = GetParam();
    AddToSource({Line(5, 1)});
    const auto controller = Controller();
    controller->SetSelectedKinds(c.Kinds);
    controller->SetSelectedLevels(c.Levels);
    // Emptying is switched on so that the test would notice a run that touched the destination
    // before checking the choice.
    controller->SetClearDestFile(true);
    controller->Import();
    EXPECT_EQ(ShownTexts(), QStringList{u(c.Message)});
    // The table does not even exist, so the refusal came before the destination was created.
    EXPECT_FALSE(Store->Ida->TableExists(QStringLiteral("Local"), Db, DestTbl));
    EXPECT_EQ(controller->DestCount(), 0);
}

// Kinds 0 and 12 lie outside the graphic kinds 1 to 9, so choosing only them counts as choosing
// none and gives the same message.
INSTANTIATE_TEST_SUITE_P(
    Cases, GrfToRefChoice,
    testing::Values(TChoiceCase{"noKind", TDroKinds{}, {5}, "Vyberte prosím druh(y) objektu(ů) pro import."},
                    TChoiceCase{"onlyNonGraphicKinds", TDroKinds{0, 12}, {5},
                                "Vyberte prosím druh(y) objektu(ů) pro import."},
                    TChoiceCase{"noLevel", TDroKinds{2}, {}, "Vyberte prosím vrstvu(y) pro import objektů."}),
    [](const testing::TestParamInfo<TChoiceCase>& i) { return std::string(i.param.Name); });

// ---- definitions ---------------------------------------------------------------------------------------

struct TDefCase
{
    const char* Name;
    // Empty when the definition lies in the source file itself, otherwise the name of a link in
    // its link table.
    const char* Link;   // of the source object
    int32_t Number;     // of its line definition
    const char* NewLink; // the imported object's
    // Where the definition is expected in the reference database (empty:
    // nowhere there).
    const char* CopiedInto;
    // The destination link table's entry for NewLink: database and table
    // (empty database: no entry).
    const char* LinkDb;
    const char* LinkTable;
    // Whether the log is expected to hold the line about an unreadable object, exactly once.
    bool Warned;
};
void PrintTo(const TDefCase& c, std::ostream* os) { *os << c.Name; }

class GrfToRefDefs : public GrfToRefWorld, public testing::WithParamInterface<TDefCase>
{};

// Imports a single line whose definition lies in a different place each time, then checks the link
// and number it carries, the file the definition was copied into, the entry in the destination's
// link table and the warning.
TEST_P(GrfToRefDefs, EachDefinitionIsCopiedOrLinkedByWhereItLies)
{
    const TDefCase& c = GetParam();
    AddToSource({Line(5, 1, u(c.Link), c.Number)});
    const auto controller = Controller();
    controller->Import();
    ASSERT_EQ(controller->LastResult(), lrOK) << Everything().toStdString();
    const QList<IGrfObjectPtr> objects = ObjectsOf(Db, DestTbl);
    ASSERT_EQ(objects.size(), 1) << Everything().toStdString();
    const auto line = std::dynamic_pointer_cast<IObjLine>(objects[0]);
    ASSERT_TRUE(line);
    // The object is written all the same, under its own identifier.
    EXPECT_EQ(objects[0]->GetIdt(), TGrfIdt::Make(2, 5, 0, 1));
    EXPECT_EQ(line->GetCustomDefLink(), u(c.NewLink));
    EXPECT_EQ(line->GetCustomDefNumber(), c.Number);
    // Tests the first character: an empty string is false, and the case then expects no copy.
    if (*c.CopiedInto) {
        const IGrfFilePtr into = Open(Db, u(c.CopiedInto));
        EXPECT_TRUE(HasLineDef(into, c.Number)) << c.CopiedInto;
        // A definition file made by the run takes the palette of the file
        // the definition came from.
        if (u(c.CopiedInto) != DestTbl) {
            ASSERT_TRUE(into);
            EXPECT_EQ(into->GetPalette().size(), 2);
        }
    }
    const IGrfFilePtr dest = Open(Db, DestTbl);
    auto links = NewMapObject<tObjLinkTable>();
    // The result of the read is not checked, since the cases without a link expect the table to
    // stay empty anyway.
    dest->ObjectRead(TGrfIdt::Make(tObjLinkTable::Kind, 0, 0, 0), links);
    if (*c.LinkDb) {
        ASSERT_TRUE(links->LinkExists(u(c.NewLink))) << c.NewLink;
        const TIdaFullName to = links->Link(u(c.NewLink));
        EXPECT_EQ(to.DatabaseName, u(c.LinkDb));
        EXPECT_EQ(to.TableName, u(c.LinkTable));
    } else {
        EXPECT_EQ(links->GetLinkCount(), 0);
    }
    EXPECT_EQ(Script->Lines.filter(u("Objekt se nepodařilo přečíst!")).size(), c.Warned ? 1 : 0)
        << Everything().toStdString();
}

// An own definition goes into Ref with no link. One in a file beside the source goes into
// Ref_Znacky, the destination's name joined with the file's, and is reached by the link Znacky.
// One in another database is not copied: the link Jina_Cizi, joined from database and table,
// points to it there. Number 9 cannot be read, so the line keeps the number, has no link and
// causes a warning.
INSTANTIATE_TEST_SUITE_P(
    Cases, GrfToRefDefs,
    testing::Values(TDefCase{"inTheSourceFile", "", 1, "", "Ref", "", "", false},
                    TDefCase{"besideTheSource", "znacky", 2, "Znacky", "Ref_Znacky", "GrfData", "Ref_Znacky", false},
                    TDefCase{"inAnotherDatabase", "cizi", 7, "Jina_Cizi", "", "Jina", "Cizi", false},
                    TDefCase{"unreadable", "", 9, "", "", "", "", true}),
    [](const testing::TestParamInfo<TDefCase>& i) { return std::string(i.param.Name); });

TEST_F(GrfToRefWorld, EachDefinitionFileIsOpenedOnceAndEachDefinitionCopiedOnce)
{
    // Three objects on two levels share definition 2 of one file, so opening per object or per
    // level would raise the count above two.
    AddToSource({Line(5, 1, u("znacky"), 2), Line(5, 2, u("znacky"), 2), Line(12, 3, u("znacky"), 2)});
    const auto controller = Controller();
    controller->Import();
    ASSERT_EQ(controller->DestCount(), 3) << Everything().toStdString();
    // The source's Znacky and the reference's Ref_Znacky.
    EXPECT_EQ(controller->DefFileOpenings(), 2);
    EXPECT_TRUE(HasLineDef(Open(Db, u("Ref_Znacky")), 2));
}

// ---- styles --------------------------------------------------------------------------------------------

TEST_F(GrfToRefWorld, TheStyleOfTheThemeIsTakenBeforeTheStylesAreCleared)
{
    {
        const IGrfFilePtr styles = Open(SrcDb, u("Styles"));
        ASSERT_TRUE(styles);
        auto table = NewMapObject<TObjStyles>();
        // Theme 4 has to agree in three places: here, in the style reference of the line and in
        // the controller's setting.
        table->SetTheme(4);
        table->SetLayerType(ltGrf);
        auto style = NewMapObject<TObjLine>();
        // The style is itself a line object, with level and number 0, whose properties are carried
        // over to the objects that use it.
        style->SetIdt(TGrfIdt::Make(2, 0, 0, 0));
        style->SetLineColor(TPaletteColor(2));
        table->StyleWrite(u("Silnice"), u("silnice"), style);
        ASSERT_TRUE(styles->ObjectWrite(table, false));
        styles->Close();
    }
    auto line = Line(5, 1);
    line->SetStyle(4, u("Silnice"));
    AddToSource({line});
    const auto controller = Controller();
    controller->SetApplyStyle(true);
    controller->SetTheme(4);
    controller->Import();
    const QList<IGrfObjectPtr> objects = ObjectsOf(Db, DestTbl);
    ASSERT_EQ(objects.size(), 1) << Everything().toStdString();
    // Lines made by the fixture are imported with colour 1, as the collision cases show, so colour
    // 2 can only come from the style.
    EXPECT_EQ(std::dynamic_pointer_cast<IObjLine>(objects[0])->GetLineColor(), TPaletteColor(2));
    // The reference to the style is removed once its look has been taken over. Clearing it first
    // would leave nothing to look the style up by.
    EXPECT_EQ(objects[0]->StylesCount(), 0);
}

// ---- collisions ----------------------------------------------------------------------------------------

struct TCollisionCase
{
    const char* Name;
    TTriStateCollision Policy;
    // The scripted answers to the collision questions; empty where the preset policy leaves
    // nothing to ask.
    QList<TCollisionSolution> Answers;
    // How many times the run is expected to ask, which tells an answer for one object from an
    // answer for all.
    int Questions;
    // Objects 1 and 2 exist in the reference file (colour 7); 3 is new.
    // What the reference file holds afterwards, "number:colour" by number.
    QStringList After;
    // Objects written, overwritten and renumbered ones included, skipped ones not.
    int Count;
    bool Interrupted;
};
void PrintTo(const TCollisionCase& c, std::ostream* os) { *os << c.Name; }

class GrfToRefCollisions : public GrfToRefWorld, public testing::WithParamInterface<TCollisionCase>
{};

// Three source lines meet a file that already holds numbers 1 and 2. The colour tells the origin
// of what is left: 7 for the old objects, 1 for the imported ones.
TEST_P(GrfToRefCollisions, ExistingObjectsAreResolvedAsAnswered)
{
    const TCollisionCase& c = GetParam();
    AddToSource({Line(5, 1), Line(5, 2), Line(5, 3)});
    {
        const IGrfFilePtr dest = Open(Db, DestTbl);
        ASSERT_TRUE(dest);
        for (int32_t n : {1, 2}) {
            auto old = Line(5, n);
            std::dynamic_pointer_cast<IObjLine>(old)->SetLineColor(7);
            ASSERT_TRUE(dest->ObjectWrite(old, false));
        }
        dest->Close();
    }
    // The answers have to be in the script before the import starts, since the questions come up
    // while it runs.
    Script->Answers = c.Answers;
    const auto controller = Controller();
    controller->SetGlobalCollision(c.Policy);
    controller->Import();
    EXPECT_EQ(Script->Questions.size(), c.Questions) << Script->Questions.join(u("\n")).toStdString();
    if (c.Questions > 0) {
        // Title, destination and text are joined by "|". The first question concerns object 1, the
        // first that already exists.
        EXPECT_EQ(Script->Questions[0], u("Import grafických objektů|Ref|Linie 5/0/1 již v cílovém souboru existuje."));
    }
    QStringList after;
    for (const IGrfObjectPtr& o : ObjectsOf(Db, DestTbl))
        after << QString::number(o->GetNumber()) + u(":") +
                     QString::number(std::dynamic_pointer_cast<IObjLine>(o)->GetLineColor());
    // Both lists are sorted as text, so the order in which the file returns its objects does not
    // matter.
    after.sort();
    QStringList expected = c.After;
    expected.sort();
    EXPECT_EQ(after, expected);
    EXPECT_EQ(controller->DestCount(), c.Count);
    const QString done = c.Interrupted ? u("Import přerušen uživatelem..<br>Naimportováno ")
                                       : u("Import úspěšně dokončen.<br>Naimportováno ");
    // The closing text is looked for among all those shown, because a finished run also asks
    // whether to attach the file.
    EXPECT_TRUE(ShownTexts().contains(done + QString::number(c.Count) + u(" objektů"))) << Everything().toStdString();
}

// csOverwrite settles object 1 only, so object 2 is asked about again; skipping it leaves 2:7 and
// a count of 2. With insertAll, 1 and 2 are taken and their copies go to 3 and 4, so that source
// object 3 finds its number occupied and becomes 5. An abort at the first question keeps even the
// new object 3 out.
INSTANTIATE_TEST_SUITE_P(
    Cases, GrfToRefCollisions,
    testing::Values(
        TCollisionCase{"overwriteAllAskedOnce", gcsRequest, {csOverwriteAll}, 1, {"1:1", "2:1", "3:1"}, 3, false},
        TCollisionCase{"overwriteAskedAgain", gcsRequest, {csOverwrite, csSkip}, 2, {"1:1", "2:7", "3:1"}, 2, false},
        TCollisionCase{"skipAllPreset", gcsSkipAll, {}, 0, {"1:7", "2:7", "3:1"}, 1, false},
        TCollisionCase{"insertAllPreset", gcsInsertAll, {}, 0, {"1:7", "2:7", "3:1", "4:1", "5:1"}, 3, false},
        TCollisionCase{"abort", gcsRequest, {csAbort}, 1, {"1:7", "2:7"}, 0, true}),
    [](const testing::TestParamInfo<TCollisionCase>& i) { return std::string(i.param.Name); });

// ---- documents -----------------------------------------------------------------------------------------

TEST_F(GrfToRefWorld, RenumberedObjectsTakeTheirDocumentsAlong)
{
    AddToSource({Line(5, 1), Line(5, 2)});
    AddSourceDocument(TGrfIdt::Make(2, 5, 0, 1), "prvni");
    AddSourceDocument(TGrfIdt::Make(2, 5, 0, 2), "druhy");
    {
        const IGrfFilePtr dest = Open(Db, DestTbl);
        // Only number 1 is occupied beforehand; that alone is enough to shift both imported
        // objects.
        ASSERT_TRUE(dest->ObjectWrite(Line(5, 1), false));
        dest->Close();
    }
    const auto controller = Controller();
    controller->SetImportDocuments(true);
    controller->SetGlobalCollision(gcsInsertAll);
    controller->Import();
    ASSERT_EQ(controller->DestCount(), 2) << Everything().toStdString();
    // Object 1 existed: its copy became number 2, the next free one, so that
    // object 2 met it and went on to 3.
    EXPECT_EQ(DocumentsOf(Db, DestTbl, TGrfIdt::Make(2, 5, 0, 2)), QStringList{u("prvni")});
    EXPECT_EQ(DocumentsOf(Db, DestTbl, TGrfIdt::Make(2, 5, 0, 3)), QStringList{u("druhy")});
    // The object that was there before must not inherit a document from the source object whose
    // number it shares.
    EXPECT_TRUE(DocumentsOf(Db, DestTbl, TGrfIdt::Make(2, 5, 0, 1)).isEmpty());
}

TEST_F(GrfToRefWorld, EmptyingTakesTheObjectsTheirDocumentsAndTheDefinitionFilesFirst)
{
    AddToSource({Line(5, 1, u("znacky"), 2)});
    {
        const IGrfFilePtr dest = Open(Db, DestTbl);
        // Object 40, definition 5 here and definition 8 in Ref_Znacky do not occur in the source,
        // so whatever is still there afterwards was not emptied.
        ASSERT_TRUE(dest->ObjectWrite(Line(12, 40), false));
        WriteLineDef(dest, 5);
        dest->Close();
        const IGrfFilePtr defs = Open(Db, u("Ref_Znacky"));
        WriteLineDef(defs, 8);
        defs->Close();
    }
    AddSourceDocument(TGrfIdt::Make(2, 5, 0, 1), "novy");
    {
        TIdaError error;
        // The documents of a graphic file lie in a table of its name with "_Doc" appended, here
        // Ref_Doc.
        const auto docs =
            TDocumentStoreLinks::Open(QStringLiteral("Local"), Db, DestTbl + u("_Doc"), QString(), true, error);
        ASSERT_TRUE(docs);
        ASSERT_EQ(docs->Write(TGrfIdt::Make(2, 12, 0, 40), QString(), u("stary"), u("stary.txt"), QString(), dtTxt, 0,
                              NewMemoryIStream("s"), pmNone, QString()),
                  lrOK);
        docs->Close();
    }
    const auto controller = Controller();
    controller->SetImportDocuments(true);
    controller->SetClearDestFile(true);
    controller->Import();
    ASSERT_EQ(controller->LastResult(), lrOK) << Everything().toStdString();
    QList<int32_t> numbers;
    for (const IGrfObjectPtr& o : ObjectsOf(Db, DestTbl))
        numbers << o->GetNumber();
    // Object 40 is gone and the imported object 1 is the only one left.
    EXPECT_EQ(numbers, QList<int32_t>{1});
    EXPECT_TRUE(DocumentsOf(Db, DestTbl, TGrfIdt::Make(2, 12, 0, 40)).isEmpty());
    EXPECT_EQ(DocumentsOf(Db, DestTbl, TGrfIdt::Make(2, 5, 0, 1)), QStringList{u("novy")});
    // The reference file is emptied of everything once, at the start; the
    // definition file beside it when the run first opens it.
    EXPECT_FALSE(HasLineDef(Open(Db, DestTbl), 5));
    EXPECT_FALSE(HasLineDef(Open(Db, u("Ref_Znacky")), 8));
    // The definition file is emptied before the new definition goes in; emptying it later would
    // lose definition 2 again.
    EXPECT_TRUE(HasLineDef(Open(Db, u("Ref_Znacky")), 2));
}

// ---- level tables and palette --------------------------------------------------------------------------

TEST_F(GrfToRefWorld, SectionsAndLevelsOfTheSourceAreAddedOrRenamedAndThePaletteWritten)
{
    // The only object lies on level 5, yet names for levels 3 and 12 are expected below: the level
    // table is taken over whole, not just for the levels in use.
    AddToSource({Line(5, 1)});
    {
        const IGrfFilePtr dest = Open(Db, DestTbl);
        // Level 5 is in both tables under different names and takes the source's; level 20 is only
        // in the destination and must survive.
        WriteLevels(dest, {{5, u("Stará")}, {20, u("Vlastní")}});
        dest->Close();
    }
    const auto controller = Controller();
    controller->Import();
    const IGrfFilePtr dest = Open(Db, DestTbl);
    auto levels = NewMapObject<TObjLevels>();
    ASSERT_TRUE(dest->ObjectRead(TGrfIdt::Make(TObjLevels::Kind, 0, 0, 0), levels));
    EXPECT_EQ(levels->GetLevelName(5), u("Silnice\\Hlavní"));
    EXPECT_EQ(levels->GetLevelName(12), u("Silnice\\Vedlejší"));
    EXPECT_EQ(levels->GetLevelName(3), u("Ostatní"));
    EXPECT_EQ(levels->GetLevelName(20), u("Vlastní"));
    const TPalette palette = dest->GetPalette();
    ASSERT_EQ(palette.size(), 3);
    EXPECT_EQ(palette[0].Color, ColA);
}

TEST_F(GrfToRefWorld, ASourceWithoutLevelTableLeavesTheDestinationsAlone)
{
    {
        const IGrfFilePtr src = Open(SrcDb, u("Holy"));
        // No level table is written to this source, only an object.
        ASSERT_TRUE(src->ObjectWrite(Line(5, 1), false));
        src->Close();
        const IGrfFilePtr dest = Open(Db, DestTbl);
        WriteLevels(dest, {{5, u("Moje")}});
        dest->Close();
    }
    const auto controller = Controller();
    controller->SetSourceFileName(SrcDb + u("->Holy"));
    controller->Import();
    ASSERT_EQ(controller->DestCount(), 1) << Everything().toStdString();
    auto levels = NewMapObject<TObjLevels>();
    ASSERT_TRUE(Open(Db, DestTbl)->ObjectRead(TGrfIdt::Make(TObjLevels::Kind, 0, 0, 0), levels));
    // The imported object lies on level 5, and neither it nor the source without a table adds or
    // renames anything.
    EXPECT_EQ(levels->LevelCount(), 1);
    EXPECT_EQ(levels->GetLevelName(5), u("Moje"));
}

// ---- opening -------------------------------------------------------------------------------------------

TEST_F(GrfToRefWorld, AProtectedSourceIsAskedForUntilThePasswordIsRight)
{
    {
        // The third argument protects the new file with a password, which the import then has to
        // ask for.
        const IGrfFilePtr src = Open(SrcDb, u("Tajna"), u("heslo"));
        ASSERT_TRUE(src);
        ASSERT_TRUE(src->ObjectWrite(Line(5, 1), false));
        src->Close();
    }
    // The answers are used in order: the first is wrong and brings the prompt up again, the second
    // opens the file. That makes two prompts.
    AnswerPasswords({u("spatne"), u("heslo")});
    const auto controller = Controller();
    controller->SetSourceFileName(SrcDb + u("->Tajna"));
    controller->Import();
    EXPECT_EQ(Prompts, (QStringList{u("Zadejte přístupové heslo|masked"), u("Zadejte přístupové heslo|masked")}));
    EXPECT_EQ(controller->DestCount(), 1) << Everything().toStdString();
}

TEST_F(GrfToRefWorld, CancellingThePasswordEndsWithTheOpenErrorAndWritesNothing)
{
    {
        const IGrfFilePtr src = Open(SrcDb, u("Tajna"), u("heslo"));
        ASSERT_TRUE(src);
        src->Close();
    }
    // An empty optional stands for a cancelled prompt, unlike a wrong password, which would be
    // asked for again.
    AnswerPasswords({std::nullopt});
    const auto controller = Controller();
    controller->SetSourceFileName(SrcDb + u("->Tajna"));
    controller->Import();
    EXPECT_EQ(Prompts.size(), 1);
    EXPECT_FALSE(Store->Ida->TableExists(QStringLiteral("Local"), Db, DestTbl));
    // Some message must be shown; its wording is left open.
    ASSERT_FALSE(Shown.isEmpty());
}

struct TMissingCase
{
    const char* Name;
    // Styles and Documents switch on the option that needs a table the source database does not
    // have.
    bool Styles;
    bool Documents;
    const char* Table; // named in the error
};
void PrintTo(const TMissingCase& c, std::ostream* os) { *os << c.Name; }

class GrfToRefMissing : public GrfToRefWorld, public testing::WithParamInterface<TMissingCase>
{};

TEST_P(GrfToRefMissing, AMissingTableEndsTheRunBeforeAnythingIsWritten)
{
    const TMissingCase& c = GetParam();
    AddToSource({Line(5, 1)});
    const auto controller = Controller();
    controller->SetApplyStyle(c.Styles);
    controller->SetImportDocuments(c.Documents);
    // Emptying is on as well, so the run has to find out about the table before it opens the
    // destination for clearing.
    controller->SetClearDestFile(true);
    controller->Import();
    // Exactly one message: the run ends at the error and adds no closing text.
    ASSERT_EQ(Shown.size(), 1) << Everything().toStdString();
    EXPECT_TRUE(Shown[0].Msg.contains(u(c.Table))) << Shown[0].Msg.toStdString();
    EXPECT_FALSE(Store->Ida->TableExists(QStringLiteral("Local"), Db, DestTbl));
}

// The styles table has one fixed name, while the document table takes its name from the source
// table, with "_Doc" added to Mapa.
INSTANTIATE_TEST_SUITE_P(Cases, GrfToRefMissing,
                         testing::Values(TMissingCase{"styles", true, false, "Styles"},
                                         TMissingCase{"documents", false, true, "Mapa_Doc"}),
                         [](const testing::TestParamInfo<TMissingCase>& i) { return std::string(i.param.Name); });

// ---- the end of the run --------------------------------------------------------------------------------

TEST_F(GrfToRefWorld, ADoneRunIsToldAndTheFileOfferedToTheTable)
{
    AddToSource({Line(5, 1), Line(12, 2)});
    const auto controller = Controller();
    controller->Import();
    EXPECT_TRUE(ShownTexts().contains(u("Import úspěšně dokončen.<br>Naimportováno 2 objektů")))
        << Everything().toStdString();
    EXPECT_TRUE(ShownTexts().contains(u("Chcete importovaný soubor připojit do tabulky referenčních souborů?")));
    // Index 0 shows that the file really was entered in the configuration's table of reference
    // files, as its first entry.
    EXPECT_EQ(Cfg->GetFileIndex(DestTbl), 0);
}

TEST_F(GrfToRefWorld, TheSettingsComeBackKeyByKeyWithoutAPassword)
{
    TImportGrfToRefController c;
    c.SetSourceConnectionType(ctTCP);
    c.SetSourceFileName(u("Zdroj->Mapa"));
    c.SetSourcePassword(u("tajne"));
    // Both options are set to false because loading gives true when nothing is stored; a key that
    // was not saved would show up.
    c.SetImportDocuments(false);
    c.SetApplyStyle(false);
    c.SetTheme(3);
    c.SetSelectedKinds(TDroKinds{1, 4});
    // Given in descending order, and they must come back in that order and not sorted.
    c.SetSelectedLevels({12, 5});
    c.SetDestTableName(u("Ref"));
    c.SetDestPassword(u("cil"));
    c.SetClearDestFile(true);
    c.SetGlobalCollision(gcsSkipAll);
    auto cfg = TMapCfgStorage::Create();
    c.SaveConfiguration(cfg, u("Dlg"));
    // A second controller does the loading, so no value can remain from the one that saved.
    TImportGrfToRefController back;
    back.LoadConfiguration(cfg, u("Dlg"));
    EXPECT_EQ(back.GetSourceConnectionType(), ctTCP);
    EXPECT_EQ(back.GetSourceFileName(), u("Zdroj->Mapa"));
    EXPECT_TRUE(back.GetSourcePassword().isEmpty());
    EXPECT_TRUE(back.GetDestPassword().isEmpty());
    EXPECT_FALSE(back.GetImportDocuments());
    EXPECT_FALSE(back.GetApplyStyle());
    EXPECT_EQ(back.GetTheme(), 3);
    EXPECT_EQ(back.GetSelectedKinds(), (TDroKinds{1, 4}));
    EXPECT_EQ(back.GetSelectedLevels(), (QList<uint16_t>{12, 5}));
    EXPECT_EQ(back.GetDestTableName(), u("Ref"));
    EXPECT_TRUE(back.GetClearDestFile());
    EXPECT_EQ(back.GetGlobalCollision(), gcsSkipAll);
    // Neither password is anywhere in the stored text.
    const QString file = Dir.filePath(u("nastaveni.ini"));
    // The file itself is read, since empty getters would not show whether a password was written
    // and merely not loaded.
    ASSERT_TRUE(cfg->SaveToFile(file));
    QFile text(file);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    const QByteArray stored = text.readAll();
    EXPECT_TRUE(stored.contains("Zdroj->Mapa")) << stored.toStdString();
    EXPECT_FALSE(stored.contains("tajne")) << stored.toStdString();
    // The search covers the whole text, so this password must also not be part of any section
    // name, key or other value in it.
    EXPECT_FALSE(stored.contains("cil")) << stored.toStdString();
    // An empty store gives the documented defaults.
    TImportGrfToRefController fresh;
    // The constructor sets ctLocalServer, so the ctTCP checked next shows that loading replaces
    // even values for which the store has no key.
    fresh.LoadConfiguration(TMapCfgStorage::Create(), u("Jinde"));
    EXPECT_EQ(fresh.GetSourceConnectionType(), ctTCP);
    EXPECT_TRUE(fresh.GetApplyStyle());
    EXPECT_TRUE(fresh.GetImportDocuments());
}

// ---- a run that breaks ----------------------------------------------------------------------------

// The display of the run fails at its second step, as a full disk or a
// lost server would in the middle of the objects.
class TFailingProgress : public TScriptedProgress
{
public:
    // Hides the base's nested class of the same name and inherits its constructors, so that only
    // the stepping differs.
    class TDialog : public karbo::test::TProgressLines::TDialog
    {
    public:
        using karbo::test::TProgressLines::TDialog::TDialog;
        void ProgressIncrement(int) override
        {
            // The first step passes, so work is already under way when the second one throws.
            // Later steps pass again, because the comparison is for equality.
            if (++FSteps == 2)
                throw Exception(QStringLiteral("Zápis selhal uprostřed importu."));
        }

    private:
        int FSteps = 0;
    };
    // A new dialog starts counting from zero, so the failure comes at the second step of each
    // dialog; the lines still go to the shared list.
    std::unique_ptr<IProgressDialog> CreateDialog() override { return std::make_unique<TDialog>(Lines); }
};

TEST_F(GrfToRefWorld, ARunThatBreaksHalfWayLeavesNoNewFileAndTheNextRunMakesIt)
{
    AddToSource({Line(5, 1), Line(5, 2), Line(12, 3), Line(12, 4)});
    ASSERT_FALSE(Store->Ida->TableExists(QStringLiteral("Local"), Db, DestTbl));
    {
        // The old scope is ended explicitly. Plain assignment would build the new scope first and
        // destroy the old one after it, so the two would overlap.
        Progress.reset();
        const auto failing = std::make_shared<TFailingProgress>();
        Progress = std::make_unique<TProgressPresenterScope>(failing);
        const auto controller = Controller();
        controller->Import();
        // The read of the source ends with the failure, and the run is undone.
        EXPECT_TRUE(ShownTexts().contains(u("Chyba při čtení zdrojového souboru!"))) << Everything().toStdString();
        EXPECT_EQ(controller->LastResult(), lrError);
        Progress.reset();
    }
    // The table did not exist before the run, so undoing the run means that it does not exist now.
    EXPECT_FALSE(Store->Ida->TableExists(QStringLiteral("Local"), Db, DestTbl));
    // The next run gets the ordinary scripted display back; with the failing one it would break in
    // the same way.
    Progress = std::make_unique<TProgressPresenterScope>(Script);
    Shown.clear();
    const auto controller = Controller();
    controller->Import();
    EXPECT_TRUE(ShownTexts().contains(u("Import úspěšně dokončen.<br>Naimportováno 4 objektů")))
        << Everything().toStdString();
    EXPECT_TRUE(Store->Ida->TableExists(QStringLiteral("Local"), Db, DestTbl));
    // All four objects arrive, so the broken run left nothing behind that stops or shortens the
    // next one.
    EXPECT_EQ(ObjectsOf(Db, DestTbl).size(), 4);
}

// Every object refused by the reference file: the run wrote nothing of what
// it was given, the file stays as it was and the error says so.
TEST_F(GrfToRefWorld, EveryObjectRefusedWritesNothingAndEndsWithAnErrorThatSaysSo)
{
    AddToSource({Line(5, 1), Line(5, 2), Line(12, 3)});
    // The first import creates the file and its three objects; the trigger can be attached only to
    // a table that exists.
    Controller()->Import();
    ASSERT_EQ(ObjectsOf(Db, DestTbl).size(), 3);
    // The trigger refuses inserts of kinds below 128, the same bound as in the import's filter.
    // Records of higher kinds, such as tables of the file, are not affected by it.
    karbo::test::StoreFileExec(GrfFixture::Dir.path(),
                               u("CREATE TRIGGER refuse_objects BEFORE INSERT ON \"%1\" WHEN NEW.\"Kind\" < 128 "
                                 "BEGIN SELECT RAISE(ABORT, 'odmítnuto'); END")
                                   .arg(DestTbl));
    // Drops the messages of the first import, which would spoil the count of one below.
    Shown.clear();
    const auto controller = Controller();
    controller->SetClearDestFile(true);
    controller->Import();
    EXPECT_EQ(controller->LastResult(), lrError);
    EXPECT_EQ(controller->DestCount(), 0);
    // Emptying was requested and every write failed, yet the three old objects are there: the
    // clearing is undone together with the rest.
    EXPECT_EQ(ObjectsOf(Db, DestTbl).size(), 3);
    const QStringList shown = ShownTexts();
    // A single message means that the offer to attach the file is not made after a failure.
    ASSERT_EQ(shown.size(), 1) << Everything().toStdString();
    // The number in the message is that of the objects refused, all three of the source.
    EXPECT_TRUE(shown[0].startsWith(u("<B>Import se nezdařil, nebyl zapsán žádný objekt!</B><BR>Objektů, které se "
                                      "nepodařilo zapsat: <I>3</I>")))
        << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(u("<BR>Popis chyby: <I>chyba při zápisu záznamu"))) << shown[0].toStdString();
}

// A file that was there stays as it was when a run over it breaks.
TEST_F(GrfToRefWorld, ARunThatBreaksHalfWayOverAnExistingFileLeavesItAsItWas)
{
    AddToSource({Line(5, 1), Line(5, 2), Line(12, 3)});
    Controller()->Import();
    ASSERT_EQ(ObjectsOf(Db, DestTbl).size(), 3);
    // Two more objects join the source, so a second run that got through would leave a different
    // number than 3.
    AddToSource({Line(5, 7), Line(12, 8)});
    Progress.reset();
    const auto failing = std::make_shared<TFailingProgress>();
    Progress = std::make_unique<TProgressPresenterScope>(failing);
    const auto controller = Controller();
    // With emptying on, the break has to undo the clearing as well as the objects already written.
    controller->SetClearDestFile(true);
    controller->Import();
    Progress.reset();
    EXPECT_EQ(controller->LastResult(), lrError);
    EXPECT_TRUE(Store->Ida->TableExists(QStringLiteral("Local"), Db, DestTbl));
    // Three is the state after the first run: neither an emptied file nor one holding objects 7
    // and 8.
    EXPECT_EQ(ObjectsOf(Db, DestTbl).size(), 3);
}

} // namespace importgrftoreftest
