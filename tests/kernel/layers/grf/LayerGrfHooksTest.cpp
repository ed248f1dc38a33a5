// The graphic-file layer's external database links, the viewer of a link,
// the object browser and the exchange dialogs of the active file, with the
// application's and the server's consent.
#include "LayerGrfFixture.h"

#include "support/LogCapture.h"

namespace layergrfhookstest {

using namespace grftest;

namespace {

// The expected texts hold accented Czech letters, so literals are decoded as UTF-8; a Latin-1
// reading would make the comparisons with shown messages fail.
QString u(const char* s) { return QString::fromUtf8(s); }

// An application that refuses the actions it is told to.
class TRefusingApp : public TGrfAppInterface
{
public:
    // Two gates that refuse independently: an action listed here fails in PrepareAction, while
    // RefuseObject fails AcceptObject whatever the action.
    QList<TDBAction> Refused;
    bool RefuseObject = false;
    // Calls in the order they came, as a verb and the action's number; "accept" also carries the
    // object's number. Tests compare these strings exactly, so their format matters.
    QStringList Calls;
    bool PrepareAction(TDBAction Action, QString& LogText) override
    {
        // Logged before the decision, so a refused request is on record too.
        Calls << u("prepare %1").arg(int(Action));
        // Consent empties LogText, so a text left from an earlier refusal cannot pass for a new
        // one.
        LogText = Refused.contains(Action) ? u("Akce není dovolena.") : QString();
        return !Refused.contains(Action);
    }
    bool AcceptObject(TDBAction Action, IGrfObject& GrfObj, QString& LogText) override
    {
        Calls << u("accept %1 %2").arg(int(Action)).arg(GrfObj.GetIdt().Number);
        LogText = RefuseObject ? u("Objekt nelze zobrazit.") : QString();
        return !RefuseObject;
    }
    void BeginAction(TDBAction Action) override { Calls << u("begin %1").arg(int(Action)); }
    void EndAction(TDBAction Action) override { Calls << u("end %1").arg(int(Action)); }
};

class LayerGrfHooks : public LayerGrfFixture
{
public:
    void SetUp() override
    {
        // The base comes first: Layer, Files and Tbl used below belong to it.
        LayerGrfFixture::SetUp();
        App = std::make_shared<TRefusingApp>();
        Layer->SetApp(App);
        Attach(Tbl, 2);
        // The file starts without a password; the exchange test sets one later to see it reach the
        // dialog.
        Files->List[0].Password = QString();
        // An object of kind 2 with two external links.
        auto obj = NewMapObject<TCountedObj>();
        // Kind 2, level 1, specif 0, number 5: the identifier the link tests ask for. Number 6
        // stays free for the case of a missing object.
        obj->SetIdt(TGrfIdt::Make(2, 1, 0, 5));
        obj->Position = TMapCoordF(1500, 2500);
        // Two links make 0 and 1 the valid indexes, so index 2 is the first one outside.
        obj->TableExtDbAdd(u("nehody"));
        obj->TableExtDbAdd(u("svodky"));
        IGrfFilePtr file = OpenFile();
        EXPECT_TRUE(file->ObjectInsert(obj, false));
        file->Close();
        Layer->Activate();
    }
    std::shared_ptr<TRefusingApp> App;
};

TEST_F(LayerGrfHooks, ExternalDbCountAskedTwiceReadsTheObjectOnce)
{
    // The counter is static and shared by all objects of the class, so loads from earlier work are
    // dropped before counting.
    TCountedObj::Loads = 0;
    const TGrfIdt idt = TGrfIdt::Make(2, 1, 0, 5);
    EXPECT_EQ(Layer->ExternalDbCount(Tbl, idt), 2);
    EXPECT_EQ(TCountedObj::Loads, 1);
    // The table name in lower case must still match the answer already held; a case-sensitive
    // comparison would count 0 or load the object a second time.
    EXPECT_EQ(Layer->ExternalDbCount(Tbl.toLower(), idt), 2);
    EXPECT_EQ(TCountedObj::Loads, 1);
    // A table that is not attached counts 0 without reading.
    EXPECT_EQ(Layer->ExternalDbCount(u("JINA"), idt), 0);
    EXPECT_EQ(TCountedObj::Loads, 1);
    // The table is attached but holds no object number 6, which also counts 0.
    EXPECT_EQ(Layer->ExternalDbCount(Tbl, TGrfIdt::Make(2, 1, 0, 6)), 0);
}

TEST_F(LayerGrfHooks, ExternalDbShowRefusedByTheApplicationOpensNothing)
{
    Record(u("TfrmMaskViewer"));
    // ExternalDbShow takes just a link index; the object whose links it means is the one set here.
    Layer->WorkActivate(u("link"), Tbl, QString(), TGrfIdt::Make(2, 1, 0, 5));
    App->Refused = {dbaExternalDbShow};
    Layer->ExternalDbShow(0);
    EXPECT_EQ(ShownOf(dtWRN), QStringList{u("Akce není dovolena.")});
    EXPECT_TRUE(Runs.isEmpty());

    App->Refused.clear();
    // With the action now allowed, the call gets past PrepareAction and is stopped at
    // AcceptObject, the second gate.
    App->RefuseObject = true;
    Layer->ExternalDbShow(0);
    // Shown is not cleared between the two calls, so the first refusal still counts and the new
    // one is the last.
    EXPECT_EQ(ShownOf(dtWRN).size(), 2);
    EXPECT_EQ(ShownOf(dtWRN).last(), u("Objekt nelze zobrazit."));
    // Number 5 in the log shows that the application judged the very object whose link was asked
    // for.
    EXPECT_TRUE(App->Calls.contains(u("accept %1 5").arg(int(dbaExternalDbShow))));
    EXPECT_TRUE(Runs.isEmpty());
}

TEST_F(LayerGrfHooks, ExternalDbShowOpensTheViewerAndALinkOutsideTheObjectsDoesNothing)
{
    Record(u("TfrmMaskViewer"));
    Layer->WorkActivate(u("link"), Tbl, QString(), TGrfIdt::Make(2, 1, 0, 5));
    karbo::test::LogCapture log;
    // The object has links 0 and 1. Index 2 leaves one error in the log, opens no viewer and, as
    // the end of the test checks, shows the user nothing.
    Layer->ExternalDbShow(2);
    EXPECT_TRUE(Runs.isEmpty());
    EXPECT_EQ(log.Lines(mtErr).size(), 1);
    Layer->ExternalDbShow(1);
    // An assertion rather than an expectation, because Runs.first() below needs an entry.
    ASSERT_EQ(Runs.size(), 1);
    const QVariantMap& p = Runs.first().Params;
    EXPECT_EQ(p.value(u("Mode")).toString(), u("vmView"));
    EXPECT_TRUE(p.value(u("MaskName")).toString().isEmpty());
    EXPECT_EQ(p.value(u("Session")).toString(), Store->Ida->GetDefaultSession());
    // Without a link table the work database is used.
    EXPECT_EQ(p.value(u("Database")).toString(), Db);
    EXPECT_TRUE(p.value(u("Caption")).toString().startsWith(u("Prohlížení databáze objektu ")));
    EXPECT_TRUE(Shown.isEmpty());
}

TEST_F(LayerGrfHooks, BrowserKeepsItsRangeAndReturnsThePickedObject)
{
    IGrfObjectPtr obj;
    // Nothing registered: nothing picked.
    EXPECT_FALSE(Layer->Browser(1, 2, 3, 4, obj));
    EXPECT_FALSE(obj);
    // The fourth argument is kept as the highest level even though no browser could be opened.
    EXPECT_EQ(Layer->Range().MaxLevel, 4);
    Registered << u("TGrfBrw");
    RegisterClassCreator(u("TGrfBrw"), [this](QVariantMap& Params) {
        // Appended before the pick is written, so Runs keeps the parameters as the layer sent
        // them.
        Runs.append({u("TGrfBrw"), Params});
        Params[u("Kind")] = 1;
        Params[u("Level")] = 1;
        Params[u("Specif")] = 0;
        Params[u("Number")] = 2;
        return true;
    });
    // The overload without limits replaces the range left by the first call: kinds 1 to 9 and
    // levels up to 65535 instead of 4.
    EXPECT_TRUE(Layer->Browser(obj));
    ASSERT_TRUE(obj);
    EXPECT_EQ(obj->GetIdt(), P(2));
    EXPECT_EQ(Layer->Range().MinKind, 1);
    EXPECT_EQ(Layer->Range().MaxKind, 9);
    EXPECT_EQ(Layer->Range().MaxLevel, 65535);
    EXPECT_EQ(Runs.first().Params.value(u("Name")).toString(), u("GRF"));
    EXPECT_EQ(Runs.first().Params.value(u("Caption")).toString(), u("Grafický soubor"));
    // Without an active file the browser does not open.
    Files->Active = -1;
    EXPECT_FALSE(Layer->Browser(obj));
    // Still the one run from the successful call above.
    EXPECT_EQ(Runs.size(), 1);
    EXPECT_EQ(ShownOf(dtERR), QStringList{u("Není připojen žádný aplikační soubor!")});
}

// --- exchange hooks -----------------------------------------------------------

struct TExchangeCase
{
    const char* Name;
    // A pointer to member lets one test body drive each of the hooks.
    void (TLayerGRF::*Hook)();
    TDBAction Action;
    const char* ClassName;
    const char* Caption;
    // Decides whose consent the test expects: an import asks the server for write access, an
    // export brackets the dialog with BeginAction and EndAction.
    bool Import;
};
// Without this, GoogleTest would print a failing case as raw bytes.
void PrintTo(const TExchangeCase& c, std::ostream* os) { *os << c.Name; }

class Exchange : public LayerGrfHooks, public testing::WithParamInterface<TExchangeCase>
{
public:
    // The standard smart pointers have no ->* operator, hence the plain pointer from get().
    void Run() { (Layer.get()->*GetParam().Hook)(); }
};

TEST_P(Exchange, RefusedByTheApplication)
{
    const TExchangeCase& c = GetParam();
    Record(QString::fromLatin1(c.ClassName));
    App->Refused = {c.Action};
    Run();
    EXPECT_EQ(ShownOf(dtWRN), QStringList{u("Akce není dovolena.")});
    EXPECT_TRUE(Runs.isEmpty());
    // The application is asked first; after its refusal the server is not troubled.
    EXPECT_TRUE(LayerAsc->AccessAsked.isEmpty());
}

TEST_P(Exchange, RunsTheDialogOverTheActiveFile)
{
    const TExchangeCase& c = GetParam();
    Record(QString::fromLatin1(c.ClassName));
    Files->List[0].Password = u("heslo");
    Run();
    ASSERT_EQ(Runs.size(), 1);
    const QVariantMap& p = Runs.first().Params;
    EXPECT_EQ(p.value(u("Database")).toString(), Db);
    EXPECT_EQ(p.value(u("Table")).toString(), Tbl);
    EXPECT_EQ(p.value(u("Password")).toString(), u("heslo"));
    EXPECT_EQ(p.value(u("Caption")).toString(), QString::fromUtf8(c.Caption));
    const QString action = QString::number(int(c.Action));
    if (c.Import) {
        EXPECT_EQ(LayerAsc->AccessAsked, QStringList{Db + u("/") + Tbl});
        // For an import the hook itself does not announce the beginning of the action to the
        // application.
        EXPECT_FALSE(App->Calls.contains(u("begin ") + action));
    } else {
        EXPECT_TRUE(LayerAsc->AccessAsked.isEmpty());
        // The whole list is compared, so an additional call or another order fails as well.
        EXPECT_EQ(App->Calls, (QStringList{u("prepare ") + action, u("begin ") + action, u("end ") + action}));
    }
    EXPECT_TRUE(Shown.isEmpty());
}

TEST_P(Exchange, WithoutAnActiveFileNothingHappens)
{
    Record(QString::fromLatin1(GetParam().ClassName));
    Files->Active = -1;
    Run();
    EXPECT_TRUE(Runs.isEmpty());
    // The active file is checked before the application is asked, so not even a "prepare" is
    // logged.
    EXPECT_TRUE(App->Calls.isEmpty());
    EXPECT_EQ(ShownOf(dtERR), QStringList{u("Není připojen žádný aplikační soubor!")});
}

// A fixture of its own, so that the test below is instantiated with imports alone; the Exchange
// tests are not repeated for it.
class Import : public Exchange
{
};

TEST_P(Import, NeedsTheServersWriteAccessAndClearsTheCache)
{
    const TExchangeCase& c = GetParam();
    Record(QString::fromLatin1(c.ClassName));
    LayerAsc->AllowWrite = false;
    Run();
    EXPECT_EQ(ShownOf(dtWRN), QStringList{LayerAsc->WriteRefusal});
    EXPECT_TRUE(Runs.isEmpty());
    LayerAsc->AllowWrite = true;
    Shown.clear();
    // The palette definition is created and cached by a first read.
    ASSERT_TRUE(Layer->CreateAppFile(Tbl, QString(), {}));
    ASSERT_TRUE(Cache->CreateDefinition(ltGrf, Db, Tbl, QString(), 130, 0, 0, false));
    // The cache must hold something first, or finding it empty after the import would prove
    // nothing.
    ASSERT_GT(Cache->GetCount(), 0);
    Run();
    // One run in total: the refused attempt added none.
    EXPECT_EQ(Runs.size(), 1);
    EXPECT_EQ(Cache->GetCount(), 0);
}

// Shared by both suites below, so an import added here must also be listed by index in the
// Exchange values.
const TExchangeCase Imports[] = {
    {"import_dgn", &TLayerGRF::ImportFromDGN, dbaDgnImport, "TfrmImportDgnToGrf", "Import z DGN do aktivního souboru",
     true},
    {"import_grf", &TLayerGRF::ImportFromGrf, dbaGrfImport, "TfrmImportGrfToGrf",
     "Import z interního formátu do aktivního souboru", true},
    {"import_app", &TLayerGRF::ImportFromApp, dbaAppImport, "TfrmImportApp",
     "Import (kompletní) z aplikačního do aktivního souboru", true},
    {"import_shp", &TLayerGRF::ImportFromShp, dbaShpImport, "TfrmImportShpToGrf",
     "Import ze Shapefile do aktivního souboru", true}};

// Three exports and four imports, each run through the three Exchange tests.
INSTANTIATE_TEST_SUITE_P(
    LayerGrf, Exchange,
    testing::Values(TExchangeCase{"export_dgn", &TLayerGRF::ExportToDGN, dbaDgnExport, "TfrmExportToDGN",
                                  "Export do souboru formátu DGN", false},
                    TExchangeCase{"export_grf", &TLayerGRF::ExportToGrf, dbaGrfExport, "TfrmExportToGrf",
                                  "Export do souboru interního formátu", false},
                    TExchangeCase{"export_shp", &TLayerGRF::ExportToShp, dbaShpExport, "TfrmExportToShp",
                                  "Export do souboru formátu shapefile", false},
                    Imports[0], Imports[1], Imports[2], Imports[3]),
    [](const auto& info) { return std::string(info.param.Name); });

INSTANTIATE_TEST_SUITE_P(LayerGrf, Import, testing::ValuesIn(Imports),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace

} // namespace layergrfhookstest
