// The reference layer over reference files of a real store: attaching and
// deleting files with their tables, the selection sets, an object's external
// record and documents, the imports' rights and identification order.
#include "RefFixture.h"

#include "kernel/base/services/RightsMgr.h"
#include "kernel/exchange/Processing.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/layers/reference/ImportDgnToRefDlg.h"
#include "kernel/layers/reference/ImportGrfToRefDlg.h"
#include "kernel/layers/reference/ImportShpToRefDlg.h"
#include "kernel/layers/reference/LayerRef.h"
#include "kernel/objects/GrfObject.h"

#include <QSet>

namespace layerreftest {

using namespace reftest;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// Grants just the rights a test has put into Granted, so a fresh fixture refuses everything.
class TGranted : public IRightsMgr
{
public:
    bool HasRight(const QString& RightName) override { return Granted.contains(RightName); }
    using IRightsMgr::HasRight;
    TDateTime GetUpdateTime() override { return 1; }
    QSet<QString> Granted;
};

// Adds controllable rights to the shared store fixture. Tests act through the layer and then check
// three places: the messages shown, the attached files in Cfg and the tables left in the store.
class LayerRef : public RefFixture
{
public:
    void SetUp() override
    {
        RefFixture::SetUp();
        Rights = std::make_shared<TGranted>();
        Admin->UserRights = Rights;
        Layer = std::make_shared<TLayerRef>();
        Layer->SetCfg(Cfg);
        Cfg->LoadConfiguration(TMapCfgStorage::Create(), QStringLiteral("Layers\\REF"));
    }
    // Creators registered by a test may capture its local variables by reference, so they are
    // removed before another test could run them.
    void TearDown() override
    {
        ClearClassCreators();
        Layer.reset();
        RefFixture::TearDown();
    }
    // Sorted, so that comparisons do not depend on the order in which the store lists its tables.
    QStringList Tables()
    {
        QStringList list;
        Store->Ida->TableList(QStringLiteral("Local"), Db, list);
        list.sort();
        return list;
    }
    // Creates a table that is not a graphic file, with a single ID column and a primary index. The
    // deletion test needs such tables to tell a file's companions from other files with a similar
    // name.
    void Plain(const QString& Name)
    {
        TidaTableInfo info;
        info.FileType = ftExternalDatabase;
        info.Version = TVersion::Make(1, 0);
        ASSERT_TRUE(Store->Ida->TableCreate(
            QStringLiteral("Local"), Db, Name, QString(),
            {TidaField::Make(QStringLiteral("ID"), QString(), idaInt32, 0, fmData, QString())},
            {TidaIndex::Make(QStringLiteral("Primary"), QStringLiteral("ID"), QString(), true, true, false, false)},
            info, false, QString()));
    }
    QStringList ShownTexts() const
    {
        QStringList r;
        for (const auto& s : Shown)
            r << s.Msg;
        return r;
    }
    std::shared_ptr<TGranted> Rights;
    std::shared_ptr<TLayerRef> Layer;
};

// The second attempt differs in case alone, and must still be recognised as the same file: it adds
// no entry, and the warning repeats the name as it was passed in.
TEST_F(LayerRef, AttachingTwiceWarnsAndAFileOnceAttachedIsFoundWithoutRegardToCase)
{
    MakeFile(QStringLiteral("plan"), {{1, u("Silnice")}});
    Layer->FileAdd(true, QStringLiteral("plan"), QString());
    EXPECT_TRUE(Layer->FileExists(QStringLiteral("PLAN")));
    EXPECT_TRUE(Shown.isEmpty());
    Layer->FileAdd(true, QStringLiteral("PLAN"), QString());
    EXPECT_EQ(ShownTexts(), QStringList({u("Soubor PLAN už je připojen")}));
    EXPECT_EQ(Cfg->GetFileCount(), 1);
    EXPECT_FALSE(Layer->FileExists(QStringLiteral("jiny")));
}

// Message is null where the deletion should go through without a word. Remaining lists the tables
// expected in the store afterwards, in sorted order.
struct TDeleteCase
{
    const char* Name;
    bool Right;
    const char* Table;
    bool Attach;
    const char* Message;
    QStringList Remaining;
};

void PrintTo(const TDeleteCase& c, std::ostream* os) { *os << c.Name; }

class RefFileDelete : public LayerRef, public testing::WithParamInterface<TDeleteCase>
{
};

// The names test the limits of the prefix rule. Deleting plan takes plan_Doc and plan_x with it.
// It leaves plan_2020, which has the same prefix but is a graphic file itself, and planx, which
// has no underscore after the name.
TEST_P(RefFileDelete, DeletingAReferenceFileTakesOnlyItsOwnTables)
{
    const TDeleteCase& c = GetParam();
    MakeFile(QStringLiteral("plan"), {{1, u("Silnice")}});
    MakeFile(QStringLiteral("plan_2020"), {{1, u("Silnice")}});
    for (const char* t : {"plan_Doc", "plan_x", "planx"})
        Plain(QString::fromLatin1(t));
    if (c.Attach)
        Cfg->FileAdd(true, QString::fromLatin1(c.Table), QString());
    if (c.Right)
        Rights->Granted.insert(QStringLiteral("Tools\\Ref\\Delete"));
    Layer->FileDelete(QString::fromLatin1(c.Table));
    EXPECT_EQ(ShownTexts(), c.Message ? QStringList({u(c.Message)}) : QStringList());
    EXPECT_EQ(Tables(), c.Remaining);
}

// Has to stay in the order that Tables() returns: the underscore sorts before x, so planx comes
// last.
const QStringList AllTables{u("plan"), u("plan_2020"), u("plan_Doc"), u("plan_x"), u("planx")};

// The refused cases expect the full list, so a refusal must come before any table is removed. The
// missing file is attached, which takes it past the check for attachment to the one for existence.
INSTANTIATE_TEST_SUITE_P(
    Table, RefFileDelete,
    testing::Values(
        TDeleteCase{"WithoutTheRight", false, "plan", true, "Nemáte oprávnění mazat referenční soubor!", AllTables},
        TDeleteCase{"NotAttached", true, "plan", false,
                    "Referenční soubor plan není v tabulce připojených souborů!", AllTables},
        TDeleteCase{"NotExisting", true, "chybi", true, "Soubor chybi neexistuje!", AllTables},
        TDeleteCase{"Deleted", true, "plan", true, nullptr, {u("plan_2020"), u("planx")}}),
    [](const testing::TestParamInfo<TDeleteCase>& i) { return std::string(i.param.Name); });

TEST_F(LayerRef, DeletingTheFileDetachesIt)
{
    MakeFile(QStringLiteral("plan"), {{1, u("Silnice")}});
    Rights->Granted.insert(QStringLiteral("Tools\\Ref\\Delete"));
    Cfg->FileAdd(true, QStringLiteral("plan"), QString());
    Layer->FileDelete(QStringLiteral("plan"));
    EXPECT_FALSE(Layer->FileExists(QStringLiteral("plan")));
}

// The last argument decides whether a missing set is created: with false the first call finds
// nothing, with true the next one makes it. After that plan_dat_x and PLAN both lead to the same
// set, so one graphic file does not end up with several selections.
TEST_F(LayerRef, AnExternalTableUsesTheSelectionSetOfItsGraphicFile)
{
    MakeFile(QStringLiteral("plan"), {{1, u("Silnice")}});
    Cfg->FileAdd(true, QStringLiteral("plan"), QString());
    EXPECT_EQ(Layer->GetSeleRefFile(QStringLiteral("plan"), QString(), false), nullptr);
    const ISelectFilePtr set = Layer->GetSeleRefFile(QStringLiteral("plan"), QString(), true);
    ASSERT_TRUE(set);
    EXPECT_EQ(set->GetGrfTableName(), u("plan"));
    EXPECT_EQ(Layer->GetSeleRefFile(QStringLiteral("plan_dat_x"), QString(), false), set);
    EXPECT_EQ(Layer->GetSeleRefFile(QStringLiteral("PLAN"), QString(), true), set);
    EXPECT_EQ(Layer->SeleRefFiles().size(), 1);
    // A detached table's set goes at the next rebuild of the menu.
    Cfg->FileDelete(0);
    Layer->UpdateLocalizationActions();
    EXPECT_TRUE(Layer->SeleRefFiles().isEmpty());
}

// The two creators stand in for the real windows and keep the parameters they are given. The links
// are stored in the file, while the object carries just their names, so the layer has to open the
// password-protected file to turn a name into a database, table and password.
TEST_F(LayerRef, AnObjectsExternalRecordAndDocumentsOpenWithTheirExactArguments)
{
    QVariantMap viewer, documents;
    RegisterClassCreator(QStringLiteral("TfrmMaskViewer"), [&](QVariantMap& P) { viewer = P; return true; });
    RegisterClassCreator(QStringLiteral("TBrwDocumentLink"), [&](QVariantMap& P) { documents = P; return true; });
    MakeFile(QStringLiteral("plan"), {{1, u("Silnice")}}, u("tajné"));
    TIdaError error;
    const IGrfFilePtr file = TGrfFile::Open(Db, QStringLiteral("plan"), u("tajné"), false, error);
    ASSERT_TRUE(file);
    const auto links = std::dynamic_pointer_cast<IObjLinkTable>(CreateMapObjectByKind(137));
    ASSERT_TRUE(links);
    links->SetIdt(TGrfIdt::Make(137, 0, 0, 0));
    // This link has no database of its own, unlike the next one; together they cover both ways of
    // finding the database.
    links->LinkAdd(QStringLiteral("dat"), QString(), QStringLiteral("plan_Dat"), QStringLiteral("h1"));
    links->LinkAdd(QStringLiteral("ext"), QStringLiteral("JinaDb"), QStringLiteral("plan_Ext"), QStringLiteral("h2"));
    ASSERT_TRUE(file->ObjectInsert(links, false));
    file->Close();

    const auto obj = std::dynamic_pointer_cast<IGrfObject>(CreateMapObjectByKind(1));
    ASSERT_TRUE(obj);
    obj->SetIdt(TGrfIdt::Make(1, 5, 2, 17));
    // The full name carries the password as well. It is the object's source for opening the file
    // and for the password handed to the documents window.
    obj->SetTable(MakeIdaFullName(Db, QStringLiteral("plan"), u("tajné")));
    obj->SetTableExtDbCount(2);
    obj->SetTableExtDbLink(0, QStringLiteral("dat"));
    obj->SetTableExtDbLink(1, QStringLiteral("ext"));
    // The index counts from zero, so 1 selects the link ext and with it JinaDb, plan_Ext and h2.
    obj->SetAppData(QStringLiteral("ExtDbLinkIndex"), QStringLiteral("1"));
    Layer->DbShow(obj);
    EXPECT_EQ(viewer.value(QStringLiteral("Database")).toString(), u("JinaDb"));
    EXPECT_EQ(viewer.value(QStringLiteral("Table")).toString(), u("plan_Ext"));
    EXPECT_EQ(viewer.value(QStringLiteral("Password")).toString(), u("h2"));
    EXPECT_EQ(viewer.value(QStringLiteral("Session")).toString(), u("Local"));
    EXPECT_EQ(viewer.value(QStringLiteral("Idt")).toList(), QVariantList({1, 5, 2, 17}));
    // Without the index the first link; its empty database is the object's.
    obj->SetAppData(QStringLiteral("ExtDbLinkIndex"), QStringLiteral("x"));
    Layer->DbShow(obj);
    EXPECT_EQ(viewer.value(QStringLiteral("Database")).toString(), Db);
    EXPECT_EQ(viewer.value(QStringLiteral("Table")).toString(), u("plan_Dat"));
    // The link to plan_Dat is there, but that table was not created in the store, so a link alone
    // does not count as an existing record.
    EXPECT_FALSE(Layer->DbExists(obj));

    // The documents table takes its name from the graphic file with _Doc added, and uses that
    // file's database and password and not those of a link.
    Layer->DocumentsShow(obj);
    EXPECT_EQ(documents.value(QStringLiteral("TableName")).toString(), u("plan_Doc"));
    EXPECT_EQ(documents.value(QStringLiteral("DatabaseName")).toString(), Db);
    EXPECT_EQ(documents.value(QStringLiteral("Password")).toString(), u("tajné"));
    EXPECT_EQ(documents.value(QStringLiteral("DocTypes")).toUInt(), 4095u);
    EXPECT_EQ(documents.value(QStringLiteral("SiteTypes")).toUInt(), 7u);
    EXPECT_EQ(documents.value(QStringLiteral("LayerType")).toInt(), int(ltRef));
}

// Run is a pointer to a member function, so one test body can serve the three imports. Right is
// what that import asks for, and Class names the dialog it should start.
struct TImportCase
{
    const char* Name;
    bool (TLayerRef::*Run)();
    const char* Right;
    const char* Class;
    const char* Refusal;
    void (*Register)();
    const char* Caption;
};

void PrintTo(const TImportCase& c, std::ostream* os) { *os << c.Name; }

class RefImports : public LayerRef, public testing::WithParamInterface<TImportCase>
{
};

TEST_P(RefImports, AnImportNeedsItsRightAndAnswersItsDialog)
{
    const TImportCase& c = GetParam();
    QStringList run;
    // The hook replaces the dialog and returns true, which the import has to pass on as its own
    // answer. It is static and captures a local list, so it is cleared at the end; the checks are
    // EXPECT, which do not return early and skip that.
    TLayerRef::RunImportDialog = [&](const QString& Class, const QString&) {
        run << Class;
        return true;
    };
    EXPECT_FALSE(((*Layer).*c.Run)());
    EXPECT_EQ(ShownTexts(), QStringList({u(c.Refusal)}));
    EXPECT_TRUE(run.isEmpty());
    Rights->Granted.insert(u(c.Right));
    EXPECT_TRUE(((*Layer).*c.Run)());
    EXPECT_EQ(run, QStringList({u(c.Class)}));
    TLayerRef::RunImportDialog = nullptr;
}

// Reached by its class name (a tool bar, a form's button), the wizard asks
// the same right itself and does not open without it.
TEST_P(RefImports, TheWizardReachedByItsClassNameAsksTheRightItself)
{
    // Here the wizard is started by its class name and so bypasses the layer's own check. The test
    // covers a second check inside the wizard.
    const TImportCase& c = GetParam();
    c.Register();
    int shown = 0;
    // Closing the form as soon as it is shown lets the run return without a user. The counter then
    // separates a wizard that was refused, 0, from one that opened, 1.
    TfrmProcessing::OnShownForTest = [&](TfrmProcessing& Form) {
        ++shown;
        Form.close();
    };
    QVariantMap params{{QStringLiteral("Caption"), u(c.Caption)}};
    EXPECT_FALSE(RunClassCreator(u(c.Class), params, QStringLiteral("test")));
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(ShownTexts(), QStringList({u("Nemáte oprávnění ke spuštění akce „") + u(c.Caption) + u("“.")}));
    Rights->Granted.insert(u(c.Right));
    // The result is not checked, because the form is closed at once and nothing is imported; that
    // it was shown is what counts.
    RunClassCreator(u(c.Class), params, QStringLiteral("test"));
    EXPECT_EQ(shown, 1);
    TfrmProcessing::OnShownForTest = nullptr;
}

INSTANTIATE_TEST_SUITE_P(
    Table, RefImports,
    testing::Values(TImportCase{"Dgn", &TLayerRef::ImportFromDGN, "Tools\\Ref\\Import\\Dgn", "TfrmImportDgnToRef",
                                "Nemáte oprávnění importovat z Dgn", &TfrmImportDgnToRef::Register, "Import z DGN"},
                    TImportCase{"Grf", &TLayerRef::ImportFromGrf, "Tools\\Ref\\Import\\Grf", "TfrmImportGrfToRef",
                                "Nemáte oprávnění importovat z grafického souboru", &TfrmImportGrfToRef::Register,
                                "Import z grafického souboru"},
                    TImportCase{"Shp", &TLayerRef::ImportFromShp, "Tools\\Ref\\Import\\Shp", "TfrmImportShpToRef",
                                "Nemáte oprávnění importovat z formátu Shapefile", &TfrmImportShpToRef::Register,
                                "Import ze Shapefile"}),
    [](const testing::TestParamInfo<TImportCase>& i) { return std::string(i.param.Name); });

// With no file opened for browsing, the call must answer false and leave the caller's pointer
// empty.
TEST_F(LayerRef, BrowsingWithoutAnOpenFileAnswersNothing)
{
    IGrfObjectPtr found;
    EXPECT_FALSE(Layer->Browser(found));
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(Layer->GetBrwGrfFile(), nullptr);
}

// The file is changed behind the configuration's back, from one level to two. FileUpdate must read
// it again and replace the level list already held, and must find the file by a name in other
// case.
TEST_F(LayerRef, UpdatingAFileReloadsItsLevelsPastTheCache)
{
    MakeFile(QStringLiteral("plan"), {{1, u("Silnice")}});
    Layer->FileAdd(true, QStringLiteral("plan"), QString());
    ASSERT_EQ(Cfg->GetFileCfg(0)->GetCfg().Levels.size(), 1);
    {
        const IGrfFilePtr file = OpenFile(QStringLiteral("plan"));
        auto levels = NewMapObject<TObjLevels>();
        levels->AddLevel(1, u("Silnice"));
        levels->AddLevel(2, u("Mosty"));
        ASSERT_TRUE(file->ObjectWrite(levels, false));
        file->Close();
    }
    Layer->FileUpdate(QStringLiteral("PLAN"));
    EXPECT_EQ(Cfg->GetFileCfg(0)->GetCfg().Levels.size(), 2);
}

// Deactivation empties the slots of the selection list but keeps its length, so code walking
// SeleRefFiles() afterwards has to expect null entries. The lookup by name must cope with them
// too, and answers null here.
TEST_F(LayerRef, DeactivationDropsTheSetsAndReleasesTheFiles)
{
    MakeFile(QStringLiteral("plan"), {{1, u("Silnice")}});
    Layer->FileAdd(true, QStringLiteral("plan"), QString());
    ASSERT_TRUE(Layer->GetSeleRefFile(QStringLiteral("plan"), QString(), true));
    Layer->Deactivate();
    ASSERT_EQ(Layer->SeleRefFiles().size(), 1);
    EXPECT_EQ(Layer->SeleRefFiles()[0], nullptr);
    EXPECT_EQ(Cfg->GetFileCount(), 0);
    EXPECT_EQ(Layer->GetSeleRefFile(QStringLiteral("plan"), QString(), false), nullptr);
}

} // namespace

} // namespace layerreftest
