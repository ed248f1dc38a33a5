// The kernel's application interface: its life cycle against the server
// client, its place in the graphic-file layer, the registries of levels and
// databases, and the primary databases opened beside a graphic table in a
// real store of the embedded engine.
#include "GrfAppInterfaceAcceptWorld.h"
#include "LayerGrfFixture.h"

#include "kernel/base/Exceptions.h"
#include "kernel/grffiles/DbFile.h"
#include "kernel/ida/IdaRecord.h"
#include "kernel/layers/grf/GrfAppInterface.h"

#include <ostream>

namespace grfappinterfacetest {

namespace {

using namespace grftest;
using grfaccept_world::TMessageAsc;

QString u(const char* s) { return QString::fromUtf8(s); }

// The layer manager with the one graphic-file layer.
class TOneLayerMgr : public ILayerMgr
{
public:
    // Any layer but the graphic one is answered with null. Grf is null too until the fixture fills
    // it.
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Layer) override { return Layer == ltGrf ? Grf : nullptr; }
    std::shared_ptr<ILayerGRF> GetGrf() override { return Grf; }
    std::shared_ptr<ILayerGRF> Grf;
};

// An application that fills the file-access cache as answers would, and
// says whether the program may end.
class TTestApp : public TGrfAppInterface
{
public:
    // Writes straight into the inherited cache, with no question to the server. The tests look at
    // the number of entries, not at the answers.
    void CacheAnswer(const QString& Name) { FFileRightCache.insert(Name, QStringLiteral("1")); }
    // The plain interface answers true, so the false set below tells this subclass apart from the
    // layer's default object.
    bool CanFinish() override { return FinishAllowed; }
    bool FinishAllowed = false;
};

TGrfAppLevelRec Level(uint16_t Number, const char* Name, const char* Section = "Mapa")
{
    // The default section is the one that the fixture registers. Tests of refusal pass another
    // one, or an empty text.
    TGrfAppLevelRec rec;
    rec.Section = u(Section);
    rec.Number = Number;
    rec.Name = u(Name);
    return rec;
}

TidaFields AttrFields(TidaFieldType SpecifType = idaInt32, bool WithNote = false)
{
    // The first four fields form the identifier that a database of a level has to begin with:
    // names and types are both checked at registration. SpecifType lets a case spoil one of the
    // types, and WithNote adds a sixth field for the newer layout.
    TidaFields fields = MakeIdaFields({
        TidaField::Make("Kind", "", idaByte, 0, fmData, "Druh"),
        TidaField::Make("Level", "", idaWord16, 0, fmData, "Vrstva"),
        TidaField::Make("Specif", "", SpecifType, 0, fmData, "Specifikace"),
        TidaField::Make("Number", "", idaInt32, 0, fmData, "Číslo"),
        TidaField::Make("Street", "", idaInt32, 0, fmData, "Ulice"),
    });
    if (WithNote)
        fields.append(TidaField::Make("Note", "", idaUniString, 40, fmData, "Poznámka"));
    return fields;
}
TidaIndices AttrIndices(const char* Name = "Idt")
{
    // The index must be called Idt for a database of a level. The name is a parameter so that a
    // case can break that rule or change its case.
    return MakeIdaIndices({TidaIndex::Make(u(Name), "Kind;Level;Specif;Number", "Číslo", true, true, false, false)});
}
TWizardField W(const char* Name, TWizardDataType Type)
{
    return TWizardField::Make(u(Name), Type, QString(), wvShow, QString(), false, QString(), 0, waDefault, agList, 0,
                              false, wfNone, false, QString());
}
const TWizardFields Wizards = MakeWizardFields({W("Kind", wtGrfKind), W("Street", wtStreet)});

// Registers the attribute table "_Atr" for Level: version 1.0, or 1.2 with
// a further column.
void RegisterAttr(IGrfAppInterface& App, uint16_t Level, bool Newer = false)
{
    // The record size is worked out from the fields, since these tables are really created and
    // opened. The newer version goes with the added column, so that the same table in the store
    // needs restructuring.
    const TidaFields fields = AttrFields(idaInt32, Newer);
    App.RegisterDatabase(Level, QStringLiteral("_Atr"), Newer ? TVersion::Make(1, 2) : TVersion::Make(1, 0),
                         IdaRecordSize(fields), fields, AttrIndices(), Wizards, QString());
}
// The record size of layouts that are only registered, never opened.
constexpr int RecSize = 64;

// Joins the base fixture's map, layer and store with a recording server client, a one-layer
// manager and the application under test. App is not installed in the layer; the test that needs
// this calls SetApp itself.
class GrfAppInterface : public LayerGrfFixture
{
public:
    void SetUp() override
    {
        // Has to come first: Map and Layer, used in the next lines, belong to the base fixture.
        LayerGrfFixture::SetUp();
        MsgAsc = std::make_shared<TMessageAsc>();
        Map->SetAsc(MsgAsc);
        Layers = std::make_shared<TOneLayerMgr>();
        Layers->Grf = Layer;
        Map->SetLayers(Layers);
        App = std::make_shared<TTestApp>();
        // Levels naming this section can be registered from here on; without it each of them would
        // be refused.
        App->RegisterLevelSections({{u("Mapa"), u("Mapové vrstvy"), QString()}});
    }
    void TearDown() override
    {
        // The map lets go of this fixture's manager, and with it of the layer, before the base
        // fixture is taken down.
        Map->SetLayers(nullptr);
        LayerGrfFixture::TearDown();
    }
    // Errors alone: a warning, such as the one about a restructured table, is not in this list and
    // has to be read with ShownOf or from Shown.
    QStringList Errors() const { return ShownOf(dtERR); }
    // Asks the engine itself and not the application, so a test can tell a table that was really
    // left alone from one that was merely not returned.
    bool TableExists(const QString& Table) { return Store->Ida->TableExists(QStringLiteral("Local"), Db, Table); }

    std::shared_ptr<TMessageAsc> MsgAsc;
    std::shared_ptr<TOneLayerMgr> Layers;
    std::shared_ptr<TTestApp> App;
};

// ---------------------------------------------------------------- frame

TEST_F(GrfAppInterface, AFreshObjectHasEmptyRegistries)
{
    // The plain interface is used here and not the test subclass, with no section registered, so
    // the state seen is the one the constructor leaves.
    const auto app = std::make_shared<TGrfAppInterface>();
    EXPECT_EQ(app->GetLevelCount(), 0);
    EXPECT_EQ(app->GetDatabaseCount(), 0);
    EXPECT_EQ(app->GetPrimaryDatabaseCount(), 0);
    EXPECT_EQ(app->GetCodeBookCount(), 0);
    EXPECT_EQ(app->GetCompanyCount(), 0);
    EXPECT_EQ(app->GetStyleThemeCount(), 0);
    EXPECT_EQ(app->GetLabelThemeCount(), 0);
    EXPECT_TRUE(app->LevelSections().isEmpty());
    // Minus one has to mark an absent level, because 0 is a valid level number and a valid
    // position. The assertion ends the test at the first wrong level instead of reporting
    // hundreds, and 5000 stands for numbers beyond the range walked here.
    for (int level = 0; level <= 1023; ++level)
        ASSERT_EQ(app->GetLevelIndex(uint16_t(level)), -1) << level;
    EXPECT_EQ(app->GetLevelIndex(5000), -1);
    EXPECT_FALSE(app->GetLevelExists(5000));
    EXPECT_EQ(app->GrfSpecifMode(), gsmHide);
    EXPECT_FALSE(app->UseStationing());
    EXPECT_FALSE(app->GetDeleteSkipUnexistsObjects());
}

TEST_F(GrfAppInterface, WithoutAServerClientActivationDoesNothing)
{
    // Deactivation is tried too, although nothing was activated: it has to cope with a missing
    // client and with having nothing to undo.
    Map->SetAsc(nullptr);
    EXPECT_NO_THROW(App->Activate());
    EXPECT_NO_THROW(App->Deactivate());
}

TEST_F(GrfAppInterface, WhileActiveTheServersFileAccessNewsEmptiesTheCache)
{
    App->CacheAnswer(u("action\\Mapa\\1005"));
    App->CacheAnswer(u("app\\Mapa\\3"));
    // Before activation the news does not reach the application, so both entries stay.
    MsgAsc->Deliver(mtUpdateFileAccess);
    EXPECT_EQ(App->FileRightCacheCount(), 2);

    App->Activate();
    // Another kind of message leaves the cache alone even while the application is active; the
    // file-access message after it is the one that empties it.
    MsgAsc->Deliver(mtUpdateClients);
    EXPECT_EQ(App->FileRightCacheCount(), 2);
    MsgAsc->Deliver(mtUpdateFileAccess);
    EXPECT_EQ(App->FileRightCacheCount(), 0);

    // A new entry shows that deactivation ended the listening: the client reports no receiver for
    // the message, and the same news now leaves the entry in place.
    App->CacheAnswer(u("tool\\Mapa\\2"));
    App->Deactivate();
    EXPECT_FALSE(MsgAsc->GetReceiveMessage(mtUpdateFileAccess));
    MsgAsc->Deliver(mtUpdateFileAccess);
    EXPECT_EQ(App->FileRightCacheCount(), 1);
}

TEST_F(GrfAppInterface, AReleasedObjectLeavesAHarmlessReceiver)
{
    // Watches the object without keeping it alive. If activation gave the client an owning
    // reference, the object would not expire here.
    std::weak_ptr<TTestApp> gone = App;
    App->Activate();
    App.reset();
    EXPECT_TRUE(gone.expired());
    // The object was never deactivated, so the client may still hold a receiver for it. Delivering
    // the news must not touch the released object.
    EXPECT_NO_THROW(MsgAsc->Deliver(mtUpdateFileAccess));
}

TEST_F(GrfAppInterface, TheLayersAppIsTheInstalledSubclassUntilRemoved)
{
    // Without an installed application the layer already answers with a default one, which allows
    // the program to end.
    EXPECT_TRUE(Layer->GetApp()->CanFinish());
    const std::weak_ptr<TTestApp> installed = App;
    Layer->SetApp(App);
    // The test gives up its own reference, so from here the layer alone keeps the application
    // alive, and the false answer has to come from it.
    App.reset();
    EXPECT_FALSE(installed.expired());
    EXPECT_FALSE(Layer->GetApp()->CanFinish());

    // Null removes the installed application and releases it, but GetApp does not become null: the
    // default object answers again.
    Layer->SetApp(nullptr);
    EXPECT_TRUE(installed.expired());
    ASSERT_TRUE(Layer->GetApp());
    EXPECT_TRUE(Layer->GetApp()->CanFinish());
}

// ---------------------------------------------------------------- levels

struct TLevelRefusal
{
    const char* Name;
    // Registered after level 5 has been accepted; it is the registration that has to fail.
    TGrfAppLevelRec Second;
    const char* Text;
};
void PrintTo(const TLevelRefusal& c, std::ostream* os) { *os << c.Name; }

class LevelRefusals : public GrfAppInterface, public testing::WithParamInterface<TLevelRefusal>
{
};

TEST_P(LevelRefusals, LeaveTheRegistryAsItWas)
{
    // A good level goes in first, so that the test can see both that nothing is added and that the
    // old record is not overwritten.
    App->RegisterLevel(Level(5, "Uzly"));
    ASSERT_TRUE(Errors().isEmpty());
    App->RegisterLevel(GetParam().Second);
    // The whole list is compared, so a refusal has to give one message and no more. In the
    // duplicate case the name checked below must still be the first one.
    EXPECT_EQ(Errors(), QStringList({u(GetParam().Text)}));
    EXPECT_EQ(App->GetLevelCount(), 1);
    EXPECT_EQ(App->GetLevel(5).Name, u("Uzly"));
}

// The empty first argument leaves the test names without a prefix. The first case passes an empty
// section, which differs from leaving the argument out: the default would name a registered one.
INSTANTIATE_TEST_SUITE_P(
    , LevelRefusals,
    testing::Values(
        TLevelRefusal{"NoSection", Level(6, "Úseky", ""),
                      "Chyba při registraci vrstvy č. 6 - Úseky<br>Není zadán oddíl vrstev"},
        TLevelRefusal{"UnknownSection", Level(6, "Úseky", "Doprava"),
                      "Chyba při registraci vrstvy č. 6 - Úseky<br>Neznámý oddíl vrstev Doprava"},
        TLevelRefusal{"Duplicate", Level(5, "Nehody"),
                      "Chyba při registraci vrstvy č. 5 - Nehody<br>Duplicitní vrstva"}),
    [](const testing::TestParamInfo<TLevelRefusal>& i) { return std::string(i.param.Name); });

TEST_F(GrfAppInterface, LevelsAreFoundByNumberAndPosition)
{
    App->RegisterLevelSections({{u("Doprava"), u("Dopravní vrstvy"), u("Doprava")}});
    // The section key is matched without regard to case.
    App->RegisterLevels({Level(3, "Komunikace\\Uzly"), Level(2000, "Nehody", "DOPRAVA"), Level(0, "Podklad")});
    EXPECT_TRUE(Errors().isEmpty());
    ASSERT_EQ(App->GetLevelCount(), 3);
    // A position follows the order of registration, not the level number: 3, 2000 and 0 stand at
    // 0, 1 and 2.
    EXPECT_EQ(App->GetLevelIndex(3), 0);
    EXPECT_EQ(App->GetLevelIndex(2000), 1);
    EXPECT_TRUE(App->GetLevelExists(2000));
    EXPECT_EQ(App->GetLevelIndex(0), 2);
    EXPECT_FALSE(App->GetLevelExists(4));
    EXPECT_EQ(App->GetLevel(2000).Name, u("Nehody"));
    // The short name is what follows the last backslash, or the whole name where there is none.
    EXPECT_EQ(App->GetLevelShortName(3), u("Uzly"));
    EXPECT_EQ(App->GetLevelShortName(2000), u("Nehody"));
    EXPECT_EQ(App->GetLevelSectionName(u("doprava")), u("Dopravní vrstvy"));
    EXPECT_EQ(App->GetLevelSectionName(u("Vodstvo")), QString());
    // Lists the sections that the levels use, spelled as the levels spell them and each once,
    // though two levels share the first. LevelSections below gives the registered descriptions
    // instead.
    EXPECT_EQ(App->GetLevelSections(), QStringList({u("Mapa"), u("DOPRAVA")}));
    ASSERT_EQ(App->LevelSections().size(), 2);
    EXPECT_EQ(App->LevelSections()[1].DefaultTableName, u("Doprava"));

    TGrfAppLevelRec rec;
    EXPECT_TRUE(App->GetLevelRec(1, rec));
    EXPECT_EQ(rec.Number, 2000);
    // Three levels end at position 2. The record still holds level 2000 from the call before, and
    // a failed call has to clear it: the number, the name and the permissions all go back to
    // nothing.
    EXPECT_FALSE(App->GetLevelRec(3, rec));
    EXPECT_EQ(rec.Number, 0);
    EXPECT_TRUE(rec.Name.isEmpty());
    EXPECT_FALSE(rec.AllowEditAttributes || rec.AllowEditLabelText || rec.AllowMoreElements || rec.AllowEditParams);
    EXPECT_FALSE(App->GetLevelRec(-1, rec));
}

TEST_F(GrfAppInterface, AnUnregisteredLevelGetsTheDefaultRecordWithItsNumber)
{
    // Asking by number gives a usable record even for an unknown level, with most editing
    // permitted. Asking by a wrong position with GetLevelRec gives false and a record that permits
    // nothing.
    const TGrfAppLevelRec rec = App->GetLevel(77);
    EXPECT_EQ(rec.Number, 77);
    EXPECT_TRUE(rec.Name.isEmpty() && rec.Section.isEmpty() && rec.Style.isEmpty());
    EXPECT_EQ(App->GetLevelShortName(77), QString());
    // Kinds 1 to 9 are allowed; 0 and 10 are tried as the neighbours on either side. The kind is
    // printed as int, since a uint8_t would come out as a character.
    for (uint8_t kind = 0; kind <= 10; ++kind)
        EXPECT_EQ(rec.Kinds.Contains(kind), kind >= 1 && kind <= 9) << int(kind);
    EXPECT_TRUE(rec.AllowEditAttributes);
    EXPECT_FALSE(rec.AllowEditParams);
    EXPECT_TRUE(rec.AllowEditLabelText);
    EXPECT_TRUE(rec.AllowMoreElements);
    EXPECT_FALSE(rec.LevelSync);
    EXPECT_EQ(rec.StreetLap, rlNone);
    // The kernel's editing actions, none on networks, records or the application's own.
    EXPECT_TRUE(rec.PermitActions.Contains(dbaCreate));
    EXPECT_TRUE(rec.PermitActions.Contains(dbaDgnExport));
    EXPECT_TRUE(rec.PermitActions.Contains(dbaEditREM));
    EXPECT_FALSE(rec.PermitActions.Contains(dbaCreateByStn));
    EXPECT_FALSE(rec.PermitActions.Contains(dbaStnConnect));
    EXPECT_FALSE(rec.PermitActions.Contains(dbaDbEdit));
    EXPECT_FALSE(rec.PermitActions.Contains(dbaReport));
    EXPECT_FALSE(rec.PermitActions.Contains(dbaNone));
}

// ---------------------------------------------------------------- databases

struct TDatabaseCase
{
    const char* Name;
    // Zero stands for a database that belongs to no level and is free of the rules for the
    // identifier and the index.
    uint16_t Level;
    const char* Suffix;
    TidaFields Fields;
    TidaIndices Indices;
    int Registered;       // databases afterwards (one was there before)
    QStringList Messages; // shown errors
};
void PrintTo(const TDatabaseCase& c, std::ostream* os) { *os << c.Name; }

class DatabaseRegistration : public GrfAppInterface, public testing::WithParamInterface<TDatabaseCase>
{
};

TEST_P(DatabaseRegistration, RefusesOrWarnsAsItShould)
{
    const TDatabaseCase& c = GetParam();
    // The database that is there beforehand takes level 1 and the suffix "_Atr"; the cases collide
    // with one or the other.
    App->RegisterDatabase(1, u("_Atr"), TVersion::Make(1, 0), RecSize, AttrFields(), AttrIndices(), Wizards,
                          u("Ctrl+A"));
    ASSERT_TRUE(Errors().isEmpty());
    App->RegisterDatabase(c.Level, u(c.Suffix), TVersion::Make(1, 0), RecSize, c.Fields, c.Indices, Wizards,
                          QString());
    // The count tells a refusal from a warning: it stays at 1 when the database is refused and
    // becomes 2 when it is taken in spite of the messages. The messages must match in number and
    // order.
    EXPECT_EQ(Errors(), c.Messages);
    EXPECT_EQ(App->GetDatabaseCount(), c.Registered);
    // Whatever the second call did, the first database keeps its place, its suffix and its
    // shortcut.
    EXPECT_EQ(App->GetDatabaseRec(0).SuffixName, u("_Atr"));
    EXPECT_EQ(App->GetDatabaseRec(0).ShortCut, u("Ctrl+A"));
}

// The same text comes for each of the four fields that is wrong, so a case lists it as many times
// as there are wrong fields. The number in it is fixed and fits just cases that register level 2
// as the second database.
const QString NoIdt = u("Aplikační databáze 2 nezačíná povinnými položkami Idt!");
// Each refusal has one cause: the second database for level 1 has a fresh suffix, and the repeated
// suffix has a fresh level. In the case with four wrong fields the first differs in both name and
// type and still gives one message, so the check counts fields and not differences.
INSTANTIATE_TEST_SUITE_P(
    , DatabaseRegistration,
    testing::Values(
        TDatabaseCase{"SecondForALevel", 1, "_Dalsi", AttrFields(), AttrIndices(), 1,
                      {u("RegisterDatabase: pokus o zaregistrování dvou primárníh databází k jedné vrstvě 1")}},
        TDatabaseCase{"SuffixDifferingInCase", 2, "_ATR", AttrFields(), AttrIndices(), 1,
                      {u("RegisterDatabase: pokus o zaregistrování duplicitní přípony _ATR")}},
        TDatabaseCase{"Good", 2, "_Uzly", AttrFields(), AttrIndices(), 2, {}},
        TDatabaseCase{"SpecifOf16Bits", 2, "_Uzly", AttrFields(idaInt16), AttrIndices(), 2, {NoIdt}},
        TDatabaseCase{"AllFourWrong", 2, "_Uzly",
                      MakeIdaFields({TidaField::Make("Druh", "", idaInt32, 0, fmData, ""),
                                     TidaField::Make("Level", "", idaByte, 0, fmData, ""),
                                     TidaField::Make("Spec", "", idaInt32, 0, fmData, ""),
                                     TidaField::Make("Number", "", idaUniString, 10, fmData, "")}),
                      AttrIndices(), 2, {NoIdt, NoIdt, NoIdt, NoIdt}},
        TDatabaseCase{"NamesMatchedWithoutCase", 2, "_Uzly",
                      MakeIdaFields({TidaField::Make("KIND", "", idaByte, 0, fmData, ""),
                                     TidaField::Make("level", "", idaWord16, 0, fmData, ""),
                                     TidaField::Make("Specif", "", idaInt32, 0, fmData, ""),
                                     TidaField::Make("NUMBER", "", idaInt32, 0, fmData, "")}),
                      AttrIndices("idt"), 2, {}},
        TDatabaseCase{"IndexNotIdt", 2, "_Uzly", AttrFields(), AttrIndices("Klic"), 2,
                      {u("Aplikační databáze 2 neobzahuje povinný index Idt!")}},
        TDatabaseCase{"OfNoLevelNeedsNoIdentifier", 0, "_Obecna",
                      MakeIdaFields({TidaField::Make("Nazev", "", idaUniString, 10, fmData, "")}), TidaIndices(), 2,
                      {}}),
    [](const testing::TestParamInfo<TDatabaseCase>& i) { return std::string(i.param.Name); });

TEST_F(GrfAppInterface, DatabasesAreFoundByLevel)
{
    // The database of level 0 is put in first on purpose, so that a position among all databases
    // differs from a position among the primary ones.
    App->RegisterDatabase(0, u("_Obecna"), TVersion::Make(1, 0), RecSize,
                          MakeIdaFields({TidaField::Make("Nazev", "", idaUniString, 10, fmData, "")}), TidaIndices(),
                          MakeWizardFields({W("Nazev", wtUnchanged)}), QString());
    RegisterAttr(*App, 4);
    EXPECT_EQ(App->GetDatabaseCount(), 2);
    EXPECT_EQ(App->GetPrimaryDatabaseCount(), 1);
    // The position counts all databases, so it is 1 although this is the single primary one. It
    // can therefore be handed to GetDatabaseRec as it is.
    EXPECT_EQ(App->GetPrimaryDatabaseIndex(4), 1);
    EXPECT_TRUE(App->GetPrimaryDatabaseExists(4));
    EXPECT_EQ(App->GetPrimaryDatabaseIndex(3), -1);
    EXPECT_FALSE(App->GetPrimaryDatabaseExists(3));
    const TWizardDataTypes types = App->PrimaryDatabaseWizardTypes();
    // This type comes from the database of level 0 alone, so the set is gathered from all
    // databases and not just from those of a level. The type tested last is used by neither.
    EXPECT_TRUE(types.Contains(wtUnchanged));
    EXPECT_TRUE(types.Contains(wtGrfKind));
    EXPECT_TRUE(types.Contains(wtStreet));
    EXPECT_FALSE(types.Contains(wtGrfLevel));
    // A copy: changing it changes nothing registered.
    TGrfAppDatabaseRec rec = App->GetDatabaseRec(1);
    EXPECT_EQ(rec.FieldDef.size(), 5);
    rec.FieldDef.clear();
    EXPECT_EQ(App->GetDatabaseRec(1).FieldDef.size(), 5);
    // Two databases end at position 1. The position just past the end, a negative one and position
    // 0 of an empty registry are all errors.
    EXPECT_THROW(App->GetDatabaseRec(2), ERangeError);
    EXPECT_THROW(App->GetDatabaseRec(-1), ERangeError);
    EXPECT_THROW(std::make_shared<TGrfAppInterface>()->GetDatabaseRec(0), ERangeError);
}

// ---------------------------------------------------------------- primary databases

TEST_F(GrfAppInterface, AnUnregisteredLevelOpensNothing)
{
    // Asked without messages, an unknown level gives null and no word, even when creating is
    // allowed. Attaching has no switch for messages and stays silent as well; the last call shows
    // the error that the switch brings.
    EXPECT_FALSE(App->PrimaryDatabase(u("Mapa"), QString(), 7, true, false));
    EXPECT_TRUE(Shown.isEmpty());
    EXPECT_FALSE(App->PrimaryDatabaseAttach(u("Mapa"), QString(), 7));
    EXPECT_TRUE(Shown.isEmpty());
    EXPECT_FALSE(App->PrimaryDatabase(u("Mapa"), QString(), 7, true, true));
    EXPECT_EQ(Errors(), QStringList({u("Databáze k vrstvě 7 není registrována!")}));
}

TEST_F(GrfAppInterface, APrimaryDatabaseIsCreatedAndOpenedBesideTheGraphicTable)
{
    RegisterAttr(*App, 1);
    // Not there and not to be created: refused, with the opening error when asked.
    EXPECT_FALSE(App->PrimaryDatabase(u("Mapa"), QString(), 1, false, false));
    EXPECT_TRUE(Shown.isEmpty());
    EXPECT_FALSE(App->PrimaryDatabase(u("Mapa"), QString(), 1, false, true));
    ASSERT_EQ(Errors().size(), 1);
    // Just the telling parts of the text are checked: what kind of database it is and which table
    // was wanted. The check after it makes sure that the failed opening left no table behind.
    EXPECT_TRUE(Errors()[0].contains(u("interní databázi"))) << Errors()[0].toStdString();
    EXPECT_TRUE(Errors()[0].contains(u("Mapa_Atr"))) << Errors()[0].toStdString();
    EXPECT_FALSE(TableExists(u("Mapa_Atr")));
    // Emptied so that the check after the creation speaks of that call alone.
    Shown.clear();

    IDbFilePtr file = App->PrimaryDatabase(u("Mapa"), QString(), 1, true, true);
    ASSERT_TRUE(file);
    EXPECT_TRUE(Shown.isEmpty());
    // The table's name is the graphic table's name with the registered suffix, "Mapa" and "_Atr",
    // and it lies in the same database.
    EXPECT_EQ(file->GetTableName(), u("Mapa_Atr"));
    EXPECT_EQ(file->GetDatabaseName(), Db);
    EXPECT_EQ(file->GetGrfTableName(), u("Mapa"));
    // The buffer takes its size from the opened source, not from the registered layout. RecordNull
    // puts the record into its empty state before single fields are set; Specif is left as it
    // makes it.
    QByteArray rec(file->GetDataSource()->GetRecordSize(), '\0');
    file->RecordNull(rec.data());
    file->GetDataSource()->SetValue(rec.data(), u("Kind"), 1);
    file->GetDataSource()->SetValue(rec.data(), u("Level"), 1);
    file->GetDataSource()->SetValue(rec.data(), u("Number"), 12);
    file->GetDataSource()->SetValue(rec.data(), u("Street"), 345);
    ASSERT_TRUE(file->Write(rec.data()));
    // The file is closed and released before the next opening, so the row read back has to come
    // from the store and not from an object still in memory.
    file->Close();
    file.reset();

    // Opened again, the row is there.
    file = App->PrimaryDatabase(u("Mapa"), QString(), 1, false, true);
    ASSERT_TRUE(file);
    QByteArray back(file->GetDataSource()->GetRecordSize(), '\0');
    // The identifier lists kind, level, specification and number. Specif was never set above, and
    // the row is found with 0 in its place.
    ASSERT_TRUE(file->Read(TGrfIdt::Make(1, 1, 0, 12), back.data(), false));
    EXPECT_EQ(file->GetDataSource()->GetValue(back.data(), u("Street")).toInt(), 345);
    EXPECT_TRUE(Shown.isEmpty());
}

TEST_F(GrfAppInterface, ARestructuredTableIsReportedOnlyWhenAsked)
{
    RegisterAttr(*App, 1);
    // Two tables are made in the old layout, because opening one with the newer description
    // changes it for good: the loud and the quiet trial need one each. The files are temporaries
    // and are released at the end of their statements.
    ASSERT_TRUE(App->PrimaryDatabase(u("Mapa"), QString(), 1, true, true));
    ASSERT_TRUE(App->PrimaryDatabase(u("Jih"), QString(), 1, true, true));

    // A second application stands for a newer program on the same store: it registers the same
    // suffix with version 1.2 and one more column.
    const auto newer = std::make_shared<TGrfAppInterface>();
    RegisterAttr(*newer, 1, true);
    // Creation is not allowed, yet the table is restructured: the switch concerns missing tables,
    // not old ones.
    const IDbFilePtr file = newer->PrimaryDatabase(u("Mapa"), QString(), 1, false, true);
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->GetStateOptions().Contains(soRestructured));
    EXPECT_EQ(ShownOf(dtWRN), QStringList({u("Databáze Mapa_Atr byla zrestruktualizována na verzi 1.2")}));
    Shown.clear();
    const IDbFilePtr quiet = newer->PrimaryDatabase(u("Jih"), QString(), 1, false, false);
    ASSERT_TRUE(quiet);
    // Without messages the table is restructured all the same. The state option is then how a
    // caller can learn of it.
    EXPECT_TRUE(quiet->GetStateOptions().Contains(soRestructured));
    EXPECT_TRUE(Shown.isEmpty());
}

TEST_F(GrfAppInterface, AttachingTakesOnlyAMatchingExistingTable)
{
    RegisterAttr(*App, 1);
    // Nothing to attach to: nothing is created.
    EXPECT_FALSE(App->PrimaryDatabaseAttach(u("Mapa"), QString(), 1));
    EXPECT_FALSE(TableExists(u("Mapa_Atr")));
    // Creates the table for the steps below; the file itself is released at once.
    ASSERT_TRUE(App->PrimaryDatabase(u("Mapa"), QString(), 1, true, false));
    const IDbFilePtr attached = App->PrimaryDatabaseAttach(u("Mapa"), QString(), 1);
    ASSERT_TRUE(attached);
    EXPECT_EQ(attached->GetTableName(), u("Mapa_Atr"));

    // A description that differs: refused, silently, and the table keeps its layout.
    const auto other = std::make_shared<TGrfAppInterface>();
    RegisterAttr(*other, 1, true);
    // The newer description, which made the ordinary opening restructure the table, is turned down
    // here. Attaching takes the table as it is or not at all.
    EXPECT_FALSE(other->PrimaryDatabaseAttach(u("Mapa"), QString(), 1));
    EXPECT_TRUE(Shown.isEmpty());
    const IDbFilePtr again = App->PrimaryDatabaseAttach(u("Mapa"), QString(), 1);
    ASSERT_TRUE(again);
    // Five fields and minor version 0 are the old layout, so the refused attempt changed nothing
    // in the store.
    EXPECT_EQ(again->GetDataSource()->GetFieldCount(), 5);
    EXPECT_EQ(again->GetTableInfo().Version.Minor, 0);
}

// An application that opens its primary databases its own way.
class TOwnOpeningApp : public TGrfAppInterface
{
public:
    std::shared_ptr<IDbFile> PrimaryDatabase(const QString& GrfTableName, const QString& Password, uint16_t Level,
                                             bool CanCreate, bool ShowMsg) override
    {
        // Notes the arguments in the order they came, with the switches as 0 or 1. The name and
        // the password go in through one call of arg, so a percent sign in the first could not be
        // taken for a place to fill.
        Asked << QStringLiteral("%1/%2/%3/%4/%5")
                     .arg(GrfTableName, Password)
                     .arg(Level)
                     .arg(int(CanCreate))
                     .arg(int(ShowMsg));
        // Null is enough, because the test looks at what was asked and not at an opened file.
        return nullptr;
    }
    std::shared_ptr<IDbFile> PrimaryDatabaseAttach(const QString& GrfTableName, const QString& Password,
                                                   uint16_t Level) override
    {
        Asked << QStringLiteral("attach %1/%2/%3").arg(GrfTableName, Password).arg(Level);
        return nullptr;
    }
    QStringList Asked;
};

TEST_F(GrfAppInterface, TheActiveAndWorkFilesGoThroughTheReplaceableOpening)
{
    Attach(u("Mapa"));
    // Set in the list of files, because the calls for the active file pass no password: it has to
    // be taken from there.
    Files->List[0].Password = u("tajne");
    const auto own = std::make_shared<TOwnOpeningApp>();
    // The caller gives just the level and the switches. The graphic table and its password are
    // added from the active file before the overridden opening is reached.
    own->PrimaryActiveDatabase(3, true, false);
    own->PrimaryActiveDatabaseAttach(3);
    // The work file: the file of the object in hand.
    Attach(u("Jih"));
    // The object in hand lies in another file and brings its own password, so the work form can be
    // told from the active one by both.
    Layer->WorkActivate(u("edit"), u("Jih"), u("heslo"), P(1));
    own->PrimaryWorkDatabase(4, false, true);
    // In the first entry level 3 is followed by 1 for creating and 0 for messages; in the last,
    // level 4 by 0 and 1. Swapped switches would therefore show.
    EXPECT_EQ(own->Asked, QStringList({u("Mapa/tajne/3/1/0"), u("attach Mapa/tajne/3"), u("Jih/heslo/4/0/1")}));

    // The kernel's own opening finds the active file's table.
    RegisterAttr(*App, 3);
    // The second file was attached later, but the first is still the active one, so the table is
    // opened beside "Mapa".
    const IDbFilePtr file = App->PrimaryActiveDatabase(3, true, true);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->GetTableName(), u("Mapa_Atr"));
    EXPECT_TRUE(Shown.isEmpty());
}

} // namespace

} // namespace grfappinterfacetest
