// The searches and lists of the graphic-file layer's commands over real
// graphic files, a real selection set, a real document-link table and a
// real primary database of a store of the embedded engine: the object
// picked in the browser, the selected objects and the objects of chosen
// documents shown in the active map window, the search and the list
// through a record of the level's database, the lists of the active file
// and of the locks, and the main menu's active list.
#include "LayerGrfActionsWorld.h"

#include "kernel/base/services/LocalizationMgr.h"
#include "kernel/documents/DocumentLinkTable.h"
#include "kernel/grffiles/DbFile.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/objects/ObjGroup.h"
#include "support/EngineSession.h"

#include <algorithm>
#include <optional>
#include <ostream>

namespace layergrfactionssearchtest {

using namespace grfactions_world;

namespace {

// OpenAttr opens this table for the application and for AttrRow alike. Its ending matches the
// "_Atr" of the database record made in SetUp, which the browser tests meet again in the name
// "Db_Atr".
const QString AttrTable = QStringLiteral("ROADS_Atr");

const TidaFields& AttrFields()
{
    // The first four fields take the parts of an object's identifier, so that a row can lead back
    // to its object. Nazev holds the text by which the tests recognise a row. Being a local
    // static, the list is built on the first call and not while the program's globals are set up.
    static const TidaFields fields = MakeIdaFields({TidaField::Make("Kind", "", idaByte, 0, fmData, ""),
                                                   TidaField::Make("Level", "", idaWord16, 0, fmData, ""),
                                                   TidaField::Make("Specif", "", idaInt32, 0, fmData, ""),
                                                   TidaField::Make("Number", "", idaInt32, 0, fmData, ""),
                                                   TidaField::Make("Nazev", "", idaUniString, 40, fmData, "")});
    return fields;
}

const TidaIndices& AttrIndices()
{
    // The index names its fields in one string parted by semicolons, so the names have to agree
    // with AttrFields. Renaming a field there means changing it here and in AttrRow too.
    static const TidaIndices indices =
        MakeIdaIndices({TidaIndex::Make(u("Idt"), "Kind;Level;Specif;Number", "", true, true, false, false)});
    return indices;
}

// The application with the primary database of level 1 in AttrTable.
class TDbApp : public TActionsApp
{
public:
    // Counts the openings made for level 1. Tests compare it with a value taken just before the
    // command, so openings made during the start do not matter.
    int Opened = 0;
    // The Create argument of each request, in order of the calls. A search asks with false, a list
    // with true.
    QList<bool> CanCreate;

    int GetPrimaryDatabaseIndex(uint16_t Level) override { return Level == 1 ? 0 : -1; }
    std::shared_ptr<IDbFile> PrimaryActiveDatabase(uint16_t Level, bool Create, bool) override
    {
        // Noted before the level is checked, so a request for a level without a database leaves a
        // trace too. The tests with the names L7 and Lx rely on that, as they get null and no
        // browser.
        CanCreate << Create;
        if (Level != 1)
            return nullptr;
        ++Opened;
        return OpenAttr();
    }
    // Static and apart from PrimaryActiveDatabase, so that the fixture can write rows without
    // raising Opened or adding to CanCreate.
    static IDbFilePtr OpenAttr()
    {
        TIdaError error;
        IDbFilePtr file = TDbFile::Open(Db, u("ROADS"), AttrTable, QString(), AttrFields(), AttrIndices(),
                                        TWizardFields(), TVersion::Make(1, 0), IdaRecordSize(AttrFields()), true,
                                        error);
        // A function with a return value cannot use ASSERT_TRUE, which returns nothing. A failed
        // opening is therefore noted with the engine's error text, and the null pointer goes on to
        // the caller.
        EXPECT_TRUE(file) << IdaErrorToStr(error).toStdString();
        return file;
    }
};

// Writes down every object it is asked to show.
class TLocated : public ILocalizationMgr
{
public:
    // One entry for each call of Localize. A group of three objects is a single entry, which lets
    // the tests tell one showing of a group from several showings of single objects.
    QList<std::shared_ptr<IGrfObject>> Shown;
    void Localize(const std::shared_ptr<IGrfObject>& GrfObj) override { Shown << GrfObj; }
};

// The identifiers of a shown object: the members of a group, else its own.
QList<TGrfIdt> Idts(const IGrfObjectPtr& Obj)
{
    QList<TGrfIdt> out;
    // The group is tried first, since a group is itself an object. A null Obj fails both
    // conditions and gives an empty list.
    if (const auto group = std::dynamic_pointer_cast<IObjGroup>(Obj)) {
        for (const IGrfObjectPtr& o : group->GetObjects())
            out << o->GetIdt();
    } else if (Obj) {
        out << Obj->GetIdt();
    }
    return out;
}

// The tests' points differ in the number alone: Pt(3) is kind 1, level 1, specif 0, number 3. The
// fixture inserts its points with the same parts.
TGrfIdt Pt(int32_t Number) { return TGrfIdt::Make(1, 1, 0, Number); }

// Shared ground of the search and list tests: ROADS with points 1 to 4, an application whose level
// 1 has a database, and a map that writes down what it is asked to show. Browsers are replaced
// through Piece, so a test decides the user's answer.
class LayerGrfActionsSearch : public LayerGrfActionsMenuWorld
{
public:
    void SetUp() override
    {
        LayerGrfActionsMenuWorld::SetUp();
        // A fatal failure in the base SetUp leaves just that function. Without this check the code
        // below would go on with a world that was not built.
        if (HasFatalFailure())
            return;
        // The database search needs a level with a database; the second
        // database of the world's application has none.
        DbApp = std::make_shared<TDbApp>();
        // SetApp below puts DbApp in the place of the world's application, so the companies have
        // to be carried over from it.
        DbApp->Companies = App->Companies;
        // The level's name comes back as the caption of the database browser, in the search and in
        // the list.
        DbApp->Levels = {LevelRec(1, u("Silnice"))};
        TGrfAppDatabaseRec rec = Database(1, u("_Atr"));
        rec.WizardDef = MakeWizardFields({TWizardField::Make(u("Nazev"), wtUnchanged, QString(), wvShow, QString(),
                                                             false, QString(), 120, waDefault, agList, 0, false,
                                                             wfNone, false, QString())});
        // The single record stands at index 0, the index GetPrimaryDatabaseIndex answers for level
        // 1. Records added in front of it would need a change there.
        DbApp->DatabaseRecs = {rec};
        Grf->SetApp(DbApp);
        IGrfFilePtr roads = OpenFile(u("ROADS"));
        ASSERT_TRUE(roads);
        // Adds points 2, 3 and 4 beside point 1, which the world's file already has. Number 3, for
        // example, gets the coordinates 1003 and 2003.
        for (int n = 2; n <= 4; ++n)
            ASSERT_TRUE(roads->ObjectInsert(Point(1, 0, n, 1000 + n, 2000 + n), false));
        roads->Close();
        Located = std::make_shared<TLocated>();
        Map->SetLocalization(Located);
        // The documents live in the session of the application's tables.
        ASSERT_TRUE(AddEngineSession(*Store->Ida, u("applic"), u("MaxRAM=64")));
        // The start comes last, when the application, the file, the map and the session are in
        // place. It places the run-time actions L1 and B1, which the database tests look up by
        // name.
        Start();
    }
    void TearDown() override
    {
        // Taken off the map before the base class takes the world apart.
        Map->SetLocalization(nullptr);
        LayerGrfActionsMenuWorld::TearDown();
    }

    // The located objects' identifiers, one list per showing.
    QList<QList<TGrfIdt>> LocatedIdts() const
    {
        // Keeps the order of the showings and, within a group, the order of its members. An empty
        // outer list means that nothing was shown at all.
        QList<QList<TGrfIdt>> out;
        for (const IGrfObjectPtr& o : Located->Shown)
            out << Idts(o);
        return out;
    }
    // Registers a piece by class name that writes its parameters down and
    // answers through Answer.
    void Piece(const QString& ClassName, std::function<bool(QVariantMap&)> Answer)
    {
        Registered << ClassName;
        // Answer is captured by value because the creator runs long after Piece has returned. What
        // a test's own lambda captures by reference must live until the command has been
        // triggered.
        RegisterClassCreator(ClassName, [this, ClassName, Answer](QVariantMap& Params) {
            // The parameters are copied before Answer may add to them. Runs therefore holds what
            // the command passed in, not what the browser handed back.
            Runs.append({ClassName, Params});
            return Answer(Params);
        });
    }
    // A row of the primary database for the object.
    void AttrRow(const TGrfIdt& Idt, const QString& Name)
    {
        // Opened and closed within the call, so the row is written and the file let go before the
        // command under test opens the database itself.
        const IDbFilePtr file = TDbApp::OpenAttr();
        ASSERT_TRUE(file);
        TidaRecordBuffer rec(file->GetDataSource());
        rec.Set(u("Kind"), Idt.Kind);
        rec.Set(u("Level"), Idt.Level);
        rec.Set(u("Specif"), Idt.Specif);
        rec.Set(u("Number"), Idt.Number);
        rec.Set(u("Nazev"), Name);
        EXPECT_TRUE(file->Write(rec.Data()));
        file->Close();
    }
    QStringList Warnings() const { return ShownOf(dtWRN); }
    QStringList Errors() const { return ShownOf(dtERR); }

    std::shared_ptr<TDbApp> DbApp;
    std::shared_ptr<TLocated> Located;
};

// ---- the object picked in the browser ---------------------------------------------------------

TEST_F(LayerGrfActionsSearch, PickedObjectIsShown)
{
    // The answer a user would give by picking point 3: the four parts of the identifier put into
    // the parameters, and true for accepted. The command has to put Pt(3) together from them.
    Piece(u("TGrfBrw"), [](QVariantMap& P) {
        P.insert(u("Kind"), 1u);
        P.insert(u("Level"), 1u);
        P.insert(u("Specif"), 0);
        P.insert(u("Number"), 3);
        return true;
    });
    Module->A_GrfFindObject->trigger();
    EXPECT_EQ(LocatedIdts(), QList<QList<TGrfIdt>>{{Pt(3)}});
    // Stops the test when the browser did not run exactly once, as the next line reads the first
    // run.
    ASSERT_EQ(Runs.size(), 1);
    EXPECT_EQ(Runs.at(0).Params.value(u("Table")).toString(), u("ROADS"));
    EXPECT_TRUE(Warnings().isEmpty());
}

TEST_F(LayerGrfActionsSearch, CancelledPickShowsNothing)
{
    // False stands for a cancelled browser. A cancel is no error, so neither an object nor a
    // warning may appear.
    Piece(u("TGrfBrw"), [](QVariantMap&) { return false; });
    Module->A_GrfFindObject->trigger();
    EXPECT_TRUE(Located->Shown.isEmpty());
    EXPECT_TRUE(Warnings().isEmpty());
}

// ---- the selected objects ----------------------------------------------------------------------

TEST_F(LayerGrfActionsSearch, SelectedObjectsAreShownAsOneGroupOfTheActiveFile)
{
    const ISelectFilePtr selection = Grf->SelectFile();
    ASSERT_TRUE(selection);
    // Point 4 goes in before point 2, and the group is expected in that same order. Sorting by
    // number on the way would fail the test.
    selection->Insert(Pt(4), 1);
    selection->Insert(Pt(2), 1);
    // Lets the module take in the changed selection before the command is triggered.
    Idle();
    Module->A_GrfFindSelected->trigger();
    ASSERT_EQ(Located->Shown.size(), 1);
    EXPECT_EQ(Idts(Located->Shown.at(0)), (QList<TGrfIdt>{Pt(4), Pt(2)}));
    // The group has to carry the layer and the table of the active file, not just its members.
    EXPECT_EQ(Located->Shown.at(0)->GetLayerType(), ltGrf);
    EXPECT_EQ(Located->Shown.at(0)->GetTable().TableName, u("ROADS"));
}

TEST_F(LayerGrfActionsSearch, EmptySelectionShowsNothing)
{
    // The handler is called directly, so the test does not depend on whether the action is enabled
    // while nothing is selected.
    Module->A_GrfFindSelectedExecute(Module->A_GrfFindSelected);
    EXPECT_TRUE(Located->Shown.isEmpty());
}

// ---- the objects of chosen documents -----------------------------------------------------------

struct TDocCase
{
    const char* Name;
    bool Chosen;                   // the browser's answer
    QVariantList DocIds;           // what it hands back
    QList<TGrfIdt> Shown;          // the group located; none when empty
    const char* Warning;           // the warning shown, or null
};

// GoogleTest finds this function through the namespace of its argument and prints the case's name
// in messages instead of the bytes of the structure.
void PrintTo(const TDocCase& C, std::ostream* Os) { *Os << C.Name; }

// With the links the test writes, document 7 leads to points 1 and 3, document 8 to point 4, and 9
// belongs to another store. A text that is not wholly a number is dropped, not cut to its leading
// digits: "7) OR (1=1" would otherwise show points 1 and 3. Dropping it leaves no document, hence
// the same warning as for an empty choice, while a number beside it still counts. Each Shown list
// has to be written in ascending order of number, as the test sorts what it gets.
const TDocCase DocCases[] = {
    {"OneDocument", true, {7}, {Pt(1), Pt(3)}, nullptr},
    {"TwoDocuments", true, {7, 8}, {Pt(1), Pt(3), Pt(4)}, nullptr},
    {"OtherStoresLinkOnly", true, {9}, {}, "Nenalezen žádný objekt"},
    {"UnlinkedDocument", true, {99}, {}, "Nenalezen žádný objekt"},
    {"NoneChosen", true, {}, {}, "Nebyly vybrány žádné dokumenty"},
    {"TextIsNoNumber", true, {QStringLiteral("7) OR (1=1")}, {}, "Nebyly vybrány žádné dokumenty"},
    {"TextLeftOutNumberKept", true, {QStringLiteral("0) OR (1=1"), 8}, {Pt(4)}, nullptr},
    {"Cancelled", false, {7}, {}, nullptr},
};

class LayerGrfActionsFindDocument : public LayerGrfActionsSearch, public testing::WithParamInterface<TDocCase>
{
};

TEST_P(LayerGrfActionsFindDocument, ShowsTheObjectsLinkedInTheOwnStore)
{
    const TDocCase& c = GetParam();
    {
        TIdaError error;
        // The link table is filled and closed in a block of its own, before the command runs its
        // query over it.
        const auto links = TDocumentLinkTable::Open(u("applic"), Db, u("ROADS_Doc"), QString(), true, error);
        ASSERT_TRUE(links) << IdaErrorToStr(error).toStdString();
        // Point 3 is linked before point 1 on purpose of no order: the comparison below sorts the
        // members, so the order of links is left open.
        ASSERT_TRUE(links->AddLink(Pt(3), {QString(), 7}));
        ASSERT_TRUE(links->AddLink(Pt(1), {QString(), 7}));
        ASSERT_TRUE(links->AddLink(Pt(4), {QString(), 8}));
        // Document 9 of another store: not a document of the file's own.
        ASSERT_TRUE(links->AddLink(Pt(2), {u("Archiv"), 9}));
        links->Close();
    }
    Piece(u("TBrwDocumentSite"), [&c](QVariantMap& P) {
        // The documents are handed back even in the cancelled case. That case thus proves that the
        // browser's answer decides, not the presence of DocIds.
        P.insert(u("DocIds"), c.DocIds);
        return c.Chosen;
    });
    Module->A_GrfFindDocument->trigger();

    ASSERT_EQ(Runs.size(), 1);
    const QVariantMap& p = Runs.at(0).Params;
    EXPECT_TRUE(p.value(u("MultiSelect")).toBool());
    EXPECT_EQ(p.value(u("SessionName")).toString(), u("applic"));
    EXPECT_EQ(p.value(u("DatabaseName")).toString(), Db);
    EXPECT_EQ(p.value(u("TableName")).toString(), u("ROADS_Doc"));
    EXPECT_EQ(p.value(u("DocTypes")).toInt(), 4095);
    QList<QList<TGrfIdt>> expected;
    // A case without objects expects no showing at all, which differs from one showing of an empty
    // group.
    if (!c.Shown.isEmpty())
        expected << c.Shown;
    QList<QList<TGrfIdt>> shown = LocatedIdts();
    for (QList<TGrfIdt>& s : shown)
        std::sort(s.begin(), s.end(), [](const TGrfIdt& A, const TGrfIdt& B) { return A.Number < B.Number; });
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(Warnings(), c.Warning ? QStringList{u(c.Warning)} : QStringList());
    EXPECT_TRUE(Errors().isEmpty()) << Errors().join(u"|").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, LayerGrfActionsFindDocument, testing::ValuesIn(DocCases),
                         [](const testing::TestParamInfo<TDocCase>& Info) { return std::string(Info.param.Name); });

TEST_F(LayerGrfActionsSearch, DocumentSearchWithoutTheLinkTableReportsTheFailedQuery)
{
    // No link table has been made in this test. The choice of document 7 is valid, so the command
    // gets as far as its query, and the query is what fails.
    Piece(u("TBrwDocumentSite"), [](QVariantMap& P) {
        P.insert(u("DocIds"), QVariantList{7});
        return true;
    });
    LogCapture log;
    Module->A_GrfFindDocument->trigger();
    // One error and, as checked below, no warning: a failed query must not pass for a search that
    // found nothing.
    EXPECT_EQ(Errors(), QStringList{u("Chyba při vykonavání sql dotazu")});
    EXPECT_TRUE(Located->Shown.isEmpty());
    EXPECT_TRUE(Warnings().isEmpty());
}

// ---- the level's database ------------------------------------------------------------------

// The action of the module by its name, found after the start placed the
// run-time actions.
QAction* RunTimeAction(TLayerGrfActions& Module, const QString& Name)
{
    // Gives null when no action has the name, so callers assert the result before they trigger it.
    // L1 is the search in the database of level 1, B1 its list.
    for (QAction* a : Module.Actions)
        if (a->objectName() == Name)
            return a;
    return nullptr;
}

struct TDbCase
{
    const char* Name;
    std::optional<int> Choose;     // the number of the row the browser picks; none: cancelled
    QList<TGrfIdt> Shown;
};

void PrintTo(const TDbCase& C, std::ostream* Os) { *Os << C.Name; }

// Row 77 is in the database, but ROADS holds points 1 to 4. The record can therefore be chosen
// while its object cannot be found, and nothing is shown.
const TDbCase DbCases[] = {
    {"ChosenRowShowsItsObject", 3, {Pt(3)}},
    {"RowWithoutObjectShowsNothing", 77, {}},
    {"CancelledShowsNothing", std::nullopt, {}},
};

class LayerGrfActionsFindDatabase : public LayerGrfActionsSearch, public testing::WithParamInterface<TDbCase>
{
};

TEST_P(LayerGrfActionsFindDatabase, RecordChosenInTheLevelsDatabaseLocatesItsObject)
{
    const TDbCase& c = GetParam();
    AttrRow(Pt(3), u("Hlavní"));
    AttrRow(Pt(77), u("Bez objektu"));
    QStringList rows;
    Piece(u("TGrfBrw"), [&](QVariantMap& P) {
        // The command passes its data source and a record buffer in the parameters. The chosen row
        // goes back through these two: nothing is inserted into P, the row is just left read into
        // the buffer.
        const auto source = P.value(u("DataSource")).value<IidaDataSourcePtr>();
        void* rec = P.value(u("Rec")).value<void*>();
        if (!source || !rec || !c.Choose)
            return false;
        // What the browser lists: the rows of the database.
        for (bool ok = source->First(); ok; ok = source->Next())
            if (source->RecordRead(rec, false))
                rows << source->GetValue(rec, u("Nazev")).toString();
        // Walks the rows again and returns at the match, so that the buffer still holds the chosen
        // row. With Choose 3 it stops at "Hlavní"; running on would leave another record there.
        for (bool ok = source->First(); ok; ok = source->Next())
            if (source->RecordRead(rec, false) && source->GetValue(rec, u("Number")).toInt() == *c.Choose)
                return true;
        return false;
    });
    // Taken before the trigger, as the start may have opened the database already.
    const int opened = DbApp->Opened;
    QAction* a = RunTimeAction(*Module, u("L1"));
    ASSERT_TRUE(a);
    a->trigger();
    EXPECT_EQ(DbApp->Opened, opened + 1);
    // A search must not create a missing database, so its last request carries false.
    EXPECT_EQ(DbApp->CanCreate.value(DbApp->CanCreate.size() - 1), false);
    ASSERT_EQ(Runs.size(), 1);
    const QVariantMap& p = Runs.at(0).Params;
    EXPECT_TRUE(p.value(u("Select")).toBool());
    EXPECT_EQ(p.value(u("Name")).toString(), u("Db_Atr"));
    EXPECT_EQ(p.value(u("Caption")).toString(), u("Silnice"));
    const auto wizards = p.value(u("Wizards")).value<TWizardFields>();
    ASSERT_EQ(wizards.size(), 1);
    EXPECT_EQ(wizards.at(0).Name, u("Nazev"));
    // A cancelled browser returns before it lists anything, so the rows are compared just when a
    // row was chosen.
    if (c.Choose) {
        EXPECT_EQ(rows, (QStringList{u("Hlavní"), u("Bez objektu")}));
    }
    QList<QList<TGrfIdt>> expected;
    if (!c.Shown.isEmpty())
        expected << c.Shown;
    EXPECT_EQ(LocatedIdts(), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, LayerGrfActionsFindDatabase, testing::ValuesIn(DbCases),
                         [](const testing::TestParamInfo<TDbCase>& Info) { return std::string(Info.param.Name); });

TEST_F(LayerGrfActionsSearch, LevelWithoutDatabaseOpensNoBrowser)
{
    Record(u("TGrfBrw"));
    QAction a;
    // The handler reads the level from the action's name. Level 7 gets null from the application,
    // so both the search and the list have to stop before the browser.
    a.setObjectName(u("L7"));
    Module->A_GrfFindDatabaseExecute(&a);
    Module->A_GrfBrowserDatabaseExecute(&a);
    EXPECT_TRUE(Runs.isEmpty());
    EXPECT_EQ(DbApp->CanCreate, (QList<bool>{false, true}));
    EXPECT_TRUE(Located->Shown.isEmpty());
}

TEST_F(LayerGrfActionsSearch, ActionNameWithoutLevelAsksForLevelZero)
{
    Record(u("TGrfBrw"));
    QAction a;
    // No number follows the letter. The application is still asked once, and as its answer is null
    // for every level but 1, no browser runs.
    a.setObjectName(u("Lx"));
    Module->A_GrfFindDatabaseExecute(&a);
    EXPECT_TRUE(Runs.isEmpty());
    EXPECT_EQ(DbApp->CanCreate, QList<bool>{false});
}

TEST_F(LayerGrfActionsSearch, DatabaseListBrowsesTheLevelsDatabaseEditable)
{
    AttrRow(Pt(2), u("Vedlejší"));
    // Starts at -1 to tell a missing data source from a table without rows, which would give 0.
    int count = -1;
    Piece(u("TGrfBrw"), [&count](QVariantMap& P) {
        if (const auto source = P.value(u("DataSource")).value<IidaDataSourcePtr>())
            count = source->GetRecordCount();
        return true;
    });
    QAction* a = RunTimeAction(*Module, u("B1"));
    ASSERT_TRUE(a);
    a->trigger();
    ASSERT_EQ(Runs.size(), 1);
    const QVariantMap& p = Runs.at(0).Params;
    EXPECT_TRUE(p.value(u("Execute")).toBool());
    EXPECT_TRUE(p.value(u("CanEdit")).toBool());
    EXPECT_FALSE(p.value(u("MakeSelect")).toBool());
    EXPECT_EQ(p.value(u("Name")).toString(), u("Db_Atr"));
    EXPECT_EQ(p.value(u("Caption")).toString(), u("Silnice"));
    EXPECT_EQ(count, 1);
    // Unlike the search, the list may create the database, so it asks with true.
    EXPECT_EQ(DbApp->CanCreate.value(DbApp->CanCreate.size() - 1), true);
    EXPECT_EQ(Menu->ActiveBrowser(), a);
}

// ---- the lists of the active file ------------------------------------------------------------

TEST_F(LayerGrfActionsSearch, ObjectListBrowsesTheActiveFileEditable)
{
    int count = -1;
    Piece(u("TGrfBrw"), [&count](QVariantMap& P) {
        if (const auto source = P.value(u("DataSource")).value<IidaDataSourcePtr>())
            count = source->GetRecordCount();
        return true;
    });
    Module->A_GrfBrwObject->trigger();
    ASSERT_EQ(Runs.size(), 1);
    const QVariantMap& p = Runs.at(0).Params;
    EXPECT_TRUE(p.value(u("Execute")).toBool());
    EXPECT_TRUE(p.value(u("CanEdit")).toBool());
    EXPECT_FALSE(p.value(u("MakeSelect")).toBool());
    EXPECT_EQ(p.value(u("Name")).toString(), u("GRF"));
    EXPECT_EQ(p.value(u("Caption")).toString(), u("Grafický soubor"));
    EXPECT_EQ(p.value(u("Table")).toString(), u("ROADS"));
    // The browser of the file's objects is set up from the file class's own column descriptions,
    // not from the level's database record.
    EXPECT_EQ(p.value(u("Wizards")).value<TWizardFields>(), TGrfFile::WizardFields());
    // The four points and the levels table of ROADS.
    EXPECT_EQ(count, 5);
    EXPECT_EQ(Menu->ActiveBrowser(), Module->A_GrfBrwObject);
}

TEST_F(LayerGrfActionsSearch, LockListOpensTheLockBrowser)
{
    Record(u("TLockBrw"));
    Module->A_GrfBrwLock->trigger();
    EXPECT_EQ(RunNames(), QStringList{u("TLockBrw")});
    // Opening a list also makes its action the active one of the main menu.
    EXPECT_EQ(Menu->ActiveBrowser(), Module->A_GrfBrwLock);
}

} // namespace

} // namespace layergrfactionssearchtest
