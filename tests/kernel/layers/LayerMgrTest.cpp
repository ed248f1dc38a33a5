// The layer manager with layers of test classes registered per kind: their
// creation at login with its failures, activation and release, the draw
// orders, the configuration in a real configuration store, the layer
// information and the display tree.
#include "kernel/base/MapInterface.h"
#include "kernel/display/LayerDisplayItem.h"
#include "kernel/display/MapInterface.h"
#include "kernel/forms/BaseForm.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/forms/layer/LayerConfig.h"
#include "kernel/grffiles/GrfFixture.h"
#include "kernel/layers/LayerMgr.h"
#include "support/CfgRegRecorder.h"
#include "support/LogCapture.h"
#include "support/ShownMessages.h"

#include <gtest/gtest.h>

namespace layermgrtest {

namespace {

// What the layers and their configurations were asked, in order.
QStringList Calls;

// A configuration with fixed flags and one stored value. Its load and save calls are recorded with
// their section, which shows which layers the manager reached and in what order.
class TRecCfg : public TLayerConfig
{
public:
    explicit TRecCfg(TLayerType Type) : TLayerConfig(Type) {}
    bool GetDraw(TWinID) override { return true; }
    void SetDraw(TWinID, bool) override {}
    bool GetIdent(TWinID WinID) override { return WinID == 1; }
    void SetIdent(TWinID, bool) override {}
    TLayerRenderQuality GetRenderQuality() override { return lrqCommon; }
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override
    {
        // The default "-" tells a missing key from a saved one: a configuration that was saved
        // without ever setting Value doesn't read back as "-".
        Value = Cfg->ReadString(Section, QStringLiteral("Value"), QStringLiteral("-"));
        Calls << QStringLiteral("load ") + Section;
    }
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override
    {
        Cfg->WriteString(Section, QStringLiteral("Value"), Value);
        Calls << QStringLiteral("save ") + Section;
    }
    void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                               const QString& Description) override
    {
        // The description is passed on as the manager made it, so the recorder shows the path the
        // manager put together.
        Cfg->RegisterFrame(Section, Description, {}, cftUni, LayerTypeCaptions[LayerType()]);
    }
    void WDADefine(const IldItemPtr& RootItem) override
    {
        // The item's name is the sign of the kind, and the tree test recognises the layers by it.
        RootItem->AddItem(LayerTypeSigns[LayerType()], QVariant());
    }
    QString Value;
};

// A layer that writes its sign to Calls and can be told to throw from Activate or Deactivate. The
// entry is written before the throw, so a failing layer still shows up in the list of those tried.
class TRecLayer : public TLayerComm
{
public:
    explicit TRecLayer(TLayerType Type) : TLayerComm(Type) {}
    void Activate() override
    {
        Calls << QStringLiteral("activate ") + GetLayerTypeSign();
        if (ThrowsOnActivate)
            throw Exception(QStringLiteral("nelze spustit"));
    }
    void Deactivate() override
    {
        Calls << QStringLiteral("deactivate ") + GetLayerTypeSign();
        if (ThrowsOnDeactivate)
            throw Exception(QStringLiteral("nelze ukončit"));
    }
    void RegisterRights(const std::shared_ptr<IRightsReg>&) override
    {
        Calls << QStringLiteral("rights ") + GetLayerTypeSign();
    }
    // Gives a configuration of the layer's own kind. A layer that shares the configuration of a
    // main map holds that one instead.
    ILayerConfigPtr CreateLayerConfig() override { return TLayerConfig::Create<TRecCfg>(GetLayerType()); }
    // The manager makes the layers through the registered class, so a test sets these flags on the
    // finished object, after CreateLayers and before the call that should fail.
    bool ThrowsOnActivate = false;
    bool ThrowsOnDeactivate = false;
};

// The server client names the databases of the kinds in Named.
class TAscNaming : public grftest::TAscDouble
{
public:
    TLayerSet Named;
    QString GetDbProxy(TLayerType Layer) override
    {
        // An empty name stands for a kind without a database. A named one gets "Db" and its sign,
        // so GRF becomes "DbGRF".
        return Named.Contains(Layer) ? QStringLiteral("Db") + LayerTypeSigns[Layer] : QString();
    }
};

// Built by counting, so a kind added to the enumeration is included without a change here. Kind 0
// is in the set as well.
const TLayerSet kAllKinds = [] {
    TLayerSet s;
    for (int i = 0; i < LayerTypeCount; ++i)
        s.Include(TLayerType(i));
    return s;
}();

// Each test gets a fresh manager and server client, while the class registry, Map and Calls are
// shared by the whole program. SetUp fills those and TearDown clears the registry and Map. The
// manager is not known to Map unless a test calls SetLayers.
class LayerMgrBase : public testing::Test
{
protected:
    void SetUp() override
    {
        Calls.clear();
        // Kind 0 gets no class, so ltNone is never created, even when it is asked for. The kind is
        // captured by value because the registered function is called long after the loop has
        // ended.
        for (int i = 1; i < LayerTypeCount; ++i)
            RegisterLayerClass(TLayerType(i), [i] { return std::make_shared<TRecLayer>(TLayerType(i)); });
        Asc->Named = kAllKinds;
        Map = TMapInterface::Create();
        // The manager asks this client for the database names, so it has to be in place before
        // CreateLayers.
        Map->SetAsc(Asc);
    }
    void TearDown() override
    {
        // Map goes first, and then every class is replaced by an empty function, so no later test
        // finds a kind registered here.
        Map.reset();
        for (int i = 0; i < LayerTypeCount; ++i)
            RegisterLayerClass(TLayerType(i), {});
    }
    // The layer must have been created, as the pointer is dereferenced at once. A layer of another
    // class would make the cast throw std::bad_cast.
    TRecLayer& Layer(TLayerType Type) { return dynamic_cast<TRecLayer&>(*Mgr->GetLayer(Type)); }

    std::shared_ptr<TAscNaming> Asc = std::make_shared<TAscNaming>();
    std::shared_ptr<TLayerMgr> Mgr = std::make_shared<TLayerMgr>();
};

// ---- creation -------------------------------------------------------------

struct TCreateCase
{
    const char* Name;
    // The kinds passed to CreateLayers; the next three sets then take something away from some of
    // them.
    TLayerSet Valid;
    TLayerSet Unregistered; // kinds without a layer class
    TLayerSet Unnamed;      // kinds whose database the server does not name
    TLayerSet Throwing;     // kinds whose class raises when made
    // The kinds that must exist afterwards. Each kind outside this set must give a null layer.
    TLayerSet Created;
    // Lines of the error level only; a kind without a class leaves an information line, which is
    // not listed here.
    QStringList Log;
    QStringList Shown;
};

void PrintTo(const TCreateCase& Case, std::ostream* os)
{
    *os << Case.Name;
}

class LayerCreation : public LayerMgrBase, public testing::WithParamInterface<TCreateCase>
{
};

TEST_P(LayerCreation, EachKindIsCreatedOrSkippedAlone)
{
    const TCreateCase& c = GetParam();
    // Adapts the full registry and naming of SetUp to the case. A throwing class is registered
    // after the removal, so a kind in both sets would end up throwing.
    for (int i = 0; i < LayerTypeCount; ++i) {
        const auto t = TLayerType(i);
        if (c.Unregistered.Contains(t))
            RegisterLayerClass(t, {});
        if (c.Throwing.Contains(t))
            RegisterLayerClass(t, []() -> TLayerCommPtr { throw Exception(QStringLiteral("konstruktor selhal")); });
        if (c.Unnamed.Contains(t))
            Asc->Named = Asc->Named - TLayerSet{t};
    }
    // Both recorders must exist before CreateLayers, as they can only catch what happens during
    // their life.
    karbo::test::LogCapture log;
    TShownMessages shown;
    // The null second argument means there is no main map, so each layer gets its own
    // configuration.
    Mgr->CreateLayers(c.Valid, nullptr);
    EXPECT_EQ(Mgr->ActiveLayers(), c.Created);
    for (int i = 0; i < LayerTypeCount; ++i)
        EXPECT_EQ(Mgr->GetLayer(TLayerType(i)) != nullptr, c.Created.Contains(TLayerType(i))) << i;
    EXPECT_EQ(log.Lines(mtErr), c.Log);
    EXPECT_EQ(shown.Texts, c.Shown);
}

// The values follow the fields of TCreateCase in order: requested, unregistered, unnamed,
// throwing, created, log, shown. A missing class is noticed before the database name, so CAD
// without either leaves no error. A missing name is both logged and shown, while a throw is only
// logged. SGF, WMS and SAP need no database and come up even when nothing is named.
const TCreateCase kCreateCases[] = {
    {"AllNamedAndRegistered", {ltNone, ltGrf, ltSgf, ltCad}, {}, {}, {}, {ltGrf, ltSgf, ltCad}, {}, {}},
    {"KindWithoutClass",
     {ltGrf, ltWms, ltCad},
     {ltWms},
     {},
     {},
     {ltGrf, ltCad},
     {},
     {}},
    // A kind the program has no class for asks for no database either.
    {"KindWithoutClassNorDatabase", {ltGrf, ltCad}, {ltCad}, {ltCad}, {}, {ltGrf}, {}, {}},
    {"DatabaseNotNamed",
     {ltGrf, ltSgf, ltStn},
     {},
     {ltGrf},
     {},
     {ltSgf, ltStn},
     // The message is logged as it is shown.
     {QStringLiteral("Není nastavena databáze pro mapovou vrstvu \"Aplikační soubory\"!")},
     {QStringLiteral("Není nastavena databáze pro mapovou vrstvu \"Aplikační soubory\"!")}},
    {"ThrowingClass",
     {ltDig, ltRef, ltVid},
     {},
     {},
     {ltRef},
     {ltDig, ltVid},
     {QStringLiteral("Layer init failed (REF, konstruktor selhal)")},
     {}},
    {"KindWithoutDatabaseRoleNeedsNoServer", {ltSgf, ltWms, ltSap}, {}, kAllKinds, {}, {ltSgf, ltWms, ltSap}, {}, {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, LayerCreation, testing::ValuesIn(kCreateCases),
                         [](const testing::TestParamInfo<TCreateCase>& Info) { return std::string(Info.param.Name); });

TEST_F(LayerMgrBase, AKindWithoutClassIsSkippedWithAnInformationLine)
{
    RegisterLayerClass(ltWms, {});
    karbo::test::LogCapture log;
    Mgr->CreateLayers({ltGrf, ltWms}, nullptr);
    EXPECT_EQ(Mgr->ActiveLayers(), TLayerSet{ltGrf});
    // A missing class is normal for a program that leaves a kind out, so it gets an information
    // line and the error level stays empty.
    EXPECT_EQ(log.Lines(mtInf), QStringList{QStringLiteral("TLayerMgr.CreateLayers: vrstva WMS není k dispozici")});
    EXPECT_TRUE(log.Lines(mtErr).isEmpty());
}

TEST_F(LayerMgrBase, WithoutAServerClientNoKindWithADatabaseIsCreated)
{
    // Without a client no database name can be had. CAD needs one and is refused with a message,
    // while WMS has no database role and is created all the same.
    Map->SetAsc(nullptr);
    TShownMessages shown;
    Mgr->CreateLayers({ltCad, ltWms}, nullptr);
    EXPECT_EQ(Mgr->ActiveLayers(), TLayerSet{ltWms});
    EXPECT_EQ(shown.Texts, QStringList{QStringLiteral("Není nastavena databáze pro mapovou vrstvu \"Katastry\"!")});
}

TEST_F(LayerMgrBase, ASecondManagerSharesTheMainMapsConfigurations)
{
    Mgr->CreateLayers({ltGrf, ltCad}, nullptr);
    auto second = std::make_shared<TLayerMgr>();
    // Given a main manager, the second one takes over the configurations of the kinds both have.
    // The layer objects stay separate, so only the settings are common to the two maps.
    second->CreateLayers({ltGrf, ltCad, ltStn}, Mgr);
    EXPECT_EQ(second->GetLayer(ltGrf)->Cfg(), Mgr->GetLayer(ltGrf)->Cfg());
    EXPECT_EQ(second->GetLayer(ltCad)->Cfg(), Mgr->GetLayer(ltCad)->Cfg());
    EXPECT_NE(second->GetLayer(ltGrf), Mgr->GetLayer(ltGrf));
    // The main map has no street network: that layer gets its own.
    ASSERT_NE(second->GetLayer(ltStn)->Cfg(), nullptr);
    EXPECT_NE(second->GetLayer(ltStn)->Cfg(), Mgr->GetLayer(ltCad)->Cfg());
    // Each layer without a main map has one of its own kind.
    auto* own = dynamic_cast<TRecCfg*>(Mgr->GetLayer(ltCad)->Cfg().get());
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->LayerType(), ltCad);
}

TEST_F(LayerMgrBase, InitLayersGoesOnAfterAThrow)
{
    Mgr->CreateLayers({ltDig, ltGrf, ltCad}, nullptr);
    // GRF lies between DIG and CAD in kind order, so the list of calls shows both that the earlier
    // layer ran and that the later one was still reached.
    Layer(ltGrf).ThrowsOnActivate = true;
    karbo::test::LogCapture log;
    Mgr->InitLayers();
    EXPECT_EQ(Calls, (QStringList{"activate DIG", "activate GRF", "activate CAD"}));
    EXPECT_EQ(log.Lines(mtErr), QStringList{QStringLiteral("TLayerMgr.InitLayers (GRF): nelze spustit")});
}

TEST_F(LayerMgrBase, FreeLayersGoesOnAfterAThrowAndKeepsThatLayer)
{
    Mgr->CreateLayers({ltDig, ltGrf, ltCad}, nullptr);
    Layer(ltGrf).ThrowsOnDeactivate = true;
    karbo::test::LogCapture log;
    Mgr->FreeLayers();
    EXPECT_EQ(Calls, (QStringList{"deactivate DIG", "deactivate GRF", "deactivate CAD"}));
    EXPECT_EQ(log.Lines(mtErr), QStringList{QStringLiteral("Layer done failed (GRF, nelze ukončit)")});
    // The two views differ after a failed release: no layer counts as active any more, yet the
    // manager still holds the GRF object that could not be ended.
    EXPECT_TRUE(Mgr->ActiveLayers().IsEmpty());
    EXPECT_EQ(Mgr->GetLayer(ltDig), nullptr);
    EXPECT_NE(Mgr->GetLayer(ltGrf), nullptr);
    EXPECT_EQ(Mgr->GetLayer(ltCad), nullptr);
}

TEST_F(LayerMgrBase, RightsAreRegisteredInKindOrderAndAreaLayersAreTheActiveAreas)
{
    Mgr->CreateLayers({ltVlg, ltGrf, ltCad, ltStn}, nullptr);
    // The recording layer doesn't use the registry object, so null will do. The set was written as
    // VLG, GRF, CAD, STN, and the calls still come in the order of the kinds.
    Mgr->RegisterRights(nullptr);
    EXPECT_EQ(Calls, (QStringList{"rights STN", "rights GRF", "rights CAD", "rights VLG"}));
    EXPECT_EQ(Mgr->AreaLayers(), (TLayerSet{ltCad, ltVlg}));
}

TEST_F(LayerMgrBase, LayerExistsFollowsTheRegistryTheManagerAndTheLayer)
{
    // A class is registered for GRF, but Map has no manager yet. The answer turns true only when
    // Map has the manager and the manager has the layer, and it falls back once Map is gone.
    EXPECT_FALSE(LayerExists(ltGrf));
    Map->SetLayers(Mgr);
    EXPECT_FALSE(LayerExists(ltGrf));
    Mgr->CreateLayers({ltGrf}, nullptr);
    EXPECT_TRUE(LayerExists(ltGrf));
    EXPECT_FALSE(LayerExists(ltCad));
    Map.reset();
    EXPECT_FALSE(LayerExists(ltGrf));
}

// ---- draw orders ----------------------------------------------------------

struct TOrderCase
{
    const char* Name;
    // The order as a window's configuration might hold it: incomplete, with repeats or with kinds
    // that don't exist in this map.
    TLayerArray Configured;
    TLayerArray Expected;
};

void PrintTo(const TOrderCase& Case, std::ostream* os)
{
    *os << Case.Name;
}

class DrawOrder : public LayerMgrBase, public testing::WithParamInterface<TOrderCase>
{
};

// Created: GRF, CAD, STN, RAS; default order of these: RAS, CAD, STN, GRF.
TEST_P(DrawOrder, EveryCreatedLayerOnce)
{
    // The layers are fixed for all cases and only the configured order varies, so each expected
    // list holds exactly these four.
    Mgr->CreateLayers({ltGrf, ltCad, ltStn, ltRas}, nullptr);
    Mgr->SetDrawOrder(2, GetParam().Configured);
    EXPECT_EQ(Mgr->GetDrawOrder(2), GetParam().Expected);
    // The bit 128 beside the window number is ignored when the order is looked up: 130 gives the
    // same answer as 2.
    EXPECT_EQ(Mgr->GetDrawOrder(2 | 128), GetParam().Expected);
}

// Configured kinds come first, each at its first place, and the created ones not named follow in
// the default order. For GRF, CAD, GRF the second GRF drops out, and RAS and STN are added. VID
// and ltNone are not created and vanish, which leaves CAD in front.
const TOrderCase kOrderCases[] = {
    {"Empty", {}, {ltRas, ltCad, ltStn, ltGrf}},
    {"Full", {ltGrf, ltStn, ltCad, ltRas}, {ltGrf, ltStn, ltCad, ltRas}},
    {"Partial", {ltStn}, {ltStn, ltRas, ltCad, ltGrf}},
    {"KindTwice", {ltGrf, ltCad, ltGrf}, {ltGrf, ltCad, ltRas, ltStn}},
    {"KindNotCreated", {ltVid, ltCad, ltNone}, {ltCad, ltRas, ltStn, ltGrf}},
};

INSTANTIATE_TEST_SUITE_P(Cases, DrawOrder, testing::ValuesIn(kOrderCases),
                         [](const testing::TestParamInfo<TOrderCase>& Info) { return std::string(Info.param.Name); });

TEST_F(LayerMgrBase, ALayerSetButNotCreatedIsNotDrawn)
{
    Mgr->CreateLayers({ltGrf}, nullptr);
    // SetLayer hands the object over but doesn't add the kind to the active ones. GetDrawOrder
    // goes by the active kinds, so CAD drops out even though it is configured.
    Mgr->SetLayer(ltCad, std::make_shared<TRecLayer>(ltCad));
    EXPECT_NE(Mgr->GetLayer(ltCad), nullptr);
    EXPECT_EQ(Mgr->ActiveLayers(), TLayerSet{ltGrf});
    Mgr->SetDrawOrder(0, {ltCad, ltGrf});
    EXPECT_EQ(Mgr->GetDrawOrder(0), TLayerArray{ltGrf});
}

TEST_F(LayerMgrBase, AWindowNumberOutsideTheFourIsIgnoredWithOneLogLine)
{
    Mgr->CreateLayers({ltGrf}, nullptr);
    karbo::test::LogCapture log;
    // Windows are numbered 0 to 3, so 4 is the first number outside. Setting changes nothing,
    // reading gives an empty order, and each call logs one line with its own name and number.
    Mgr->SetDrawOrder(4, {ltGrf});
    EXPECT_TRUE(Mgr->GetDrawOrder(7).empty());
    EXPECT_EQ(log.Lines(mtErr), (QStringList{QStringLiteral("TLayerMgr.SetDrawOrder: no map window 4"),
                                             QStringLiteral("TLayerMgr.GetDrawOrder: no map window 7")}));
}

// ---- configuration --------------------------------------------------------

TEST_F(LayerMgrBase, DrawOrdersAndLayerSectionsRoundTripThroughTheStore)
{
    Mgr->CreateLayers({ltGrf, ltCad}, nullptr);
    Mgr->SetDrawOrder(0, {ltGrf, ltCad});
    // Only CAD is given for this window. The store later holds just CAD, so the list is saved as
    // configured, and the missing GRF is added when the order is read.
    Mgr->SetDrawOrder(3, {ltCad});
    dynamic_cast<TRecCfg&>(*Mgr->GetLayer(ltGrf)->Cfg()).Value = QStringLiteral("grf-hodnota");
    const auto store = TMapCfgStorage::Create();
    // The set chooses which layers save their sections. The draw orders are written whatever it
    // holds.
    Mgr->SaveConfiguration(store, {ltGrf, ltCad});
    QStringList list;
    store->ReadList(QStringLiteral("Layers"), QStringLiteral("DrawOrder0"), list);
    EXPECT_EQ(list, (QStringList{"GRF", "CAD"}));
    store->ReadList(QStringLiteral("Layers"), QStringLiteral("DrawOrder3"), list);
    EXPECT_EQ(list, QStringList{"CAD"});
    EXPECT_EQ(store->ReadString(QStringLiteral("Layers\\GRF"), QStringLiteral("Value"), QString()),
              QStringLiteral("grf-hodnota"));

    // Unknown signs read as no kind, which no window draws.
    store->WriteList(QStringLiteral("Layers"), QStringLiteral("DrawOrder1"), {"cad", "QQQ", "GRF"});
    // A second manager with its own layers makes sure that the values checked below came through
    // the store and not from objects still in memory.
    auto other = std::make_shared<TLayerMgr>();
    other->CreateLayers({ltGrf, ltCad}, nullptr);
    // Saving has already left entries in Calls, and only the loading is to be checked.
    Calls.clear();
    other->LoadConfiguration(store);
    EXPECT_EQ(Calls, (QStringList{"load Layers\\GRF", "load Layers\\CAD"}));
    EXPECT_EQ(other->GetDrawOrder(0), (TLayerArray{ltGrf, ltCad}));
    // The sign "cad" is accepted in small letters when read from the store, and "QQQ" falls out,
    // which leaves CAD before GRF.
    EXPECT_EQ(other->GetDrawOrder(1), (TLayerArray{ltCad, ltGrf}));
    EXPECT_EQ(other->GetDrawOrder(3), (TLayerArray{ltCad, ltGrf}));
    EXPECT_EQ(dynamic_cast<TRecCfg&>(*other->GetLayer(ltGrf)->Cfg()).Value, QStringLiteral("grf-hodnota"));
    EXPECT_EQ(dynamic_cast<TRecCfg&>(*other->GetLayer(ltCad)->Cfg()).Value, QString());
}

TEST_F(LayerMgrBase, SavingNoLayersStillWritesTheFourOrders)
{
    Mgr->CreateLayers({ltGrf}, nullptr);
    const auto store = TMapCfgStorage::Create();
    Mgr->SaveConfiguration(store, {});
    // No configuration was asked to save, so the four order keys checked next come from the
    // manager itself.
    EXPECT_TRUE(Calls.isEmpty());
    for (int w = 0; w < 4; ++w)
        EXPECT_TRUE(store->KeyExists(QStringLiteral("Layers"), QStringLiteral("DrawOrder%1").arg(w))) << w;
    EXPECT_FALSE(store->ExistsSection(QStringLiteral("Layers\\GRF")));
}

TEST_F(LayerMgrBase, PagesAreRegisteredUnderMapLayersOnlyWithTheUsersConfiguration)
{
    Mgr->CreateLayers({ltCad, ltGrf}, nullptr);
    auto reg = std::make_shared<TCfgRegRecorder>();
    // MapGuiAvailable is shared by the whole program, so its old value is kept here. It is put
    // back before the first ASSERT, because a failed one leaves the function and would carry the
    // changed value into later tests.
    const bool saved = MapGuiAvailable;
    MapGuiAvailable = false;
    Mgr->RegisterConfiguration(reg);
    EXPECT_TRUE(reg->GetRegFrames().isEmpty());
    MapGuiAvailable = true;
    Mgr->RegisterConfiguration(reg);
    MapGuiAvailable = saved;
    const TRegisterFrames frames = reg->GetRegFrames();
    ASSERT_EQ(frames.size(), 2);
    // The pages come in kind order, GRF before CAD, although the set was written the other way
    // round. The backslash in the description puts each page below the common heading.
    EXPECT_EQ(frames[0].Section, QStringLiteral("Layers\\GRF"));
    EXPECT_EQ(frames[0].Description, QStringLiteral("Mapové vrstvy\\Aplikační soubory"));
    EXPECT_EQ(frames[1].Section, QStringLiteral("Layers\\CAD"));
    EXPECT_EQ(frames[1].Description, QStringLiteral("Mapové vrstvy\\Katastry"));
}

// ---- layer information and display tree ------------------------------------

TEST_F(LayerMgrBase, LayerInfoOfTwoLayers)
{
    Mgr->CreateLayers({ltStn, ltGrf}, nullptr);
    const IXmlDocumentPtr doc = Mgr->LayerInfo();
    const IXmlNodePtr root = doc->DocumentElement();
    EXPECT_EQ(root->Name(), QStringLiteral("layer-info"));
    // One node lists the active signs, and each of the two layers adds a node of its own.
    ASSERT_EQ(root->ChildCount(), 3);
    EXPECT_EQ(root->GetChildNodes(0)->Name(), QStringLiteral("active-layers"));
    EXPECT_EQ(root->GetChildNodes(0)->Value().toString(), QStringLiteral("STN,GRF"));
    const QStringList expected[] = {{"Uliční síť", "STN"}, {"Aplikační soubory", "GRF"}};
    for (int i = 0; i < 2; ++i) {
        // Node 0 is the list of signs, so the layer nodes begin at 1.
        const IXmlNodePtr layer = root->GetChildNodes(i + 1);
        EXPECT_EQ(layer->Name(), QStringLiteral("layer"));
        // A layer node has no value of its own, only the two children for name and sign.
        EXPECT_TRUE(layer->Value().isNull());
        ASSERT_EQ(layer->ChildCount(), 2);
        EXPECT_EQ(layer->GetChildNodes(0)->Name(), QStringLiteral("name"));
        EXPECT_EQ(layer->GetChildNodes(0)->Value().toString(), expected[i][0]);
        EXPECT_EQ(layer->GetChildNodes(1)->Name(), QStringLiteral("sign"));
        EXPECT_EQ(layer->GetChildNodes(1)->Value().toString(), expected[i][1]);
    }
    const QString text = doc->Text();
    EXPECT_LT(text.indexOf(QStringLiteral("<active-layers>STN,GRF</active-layers>")),
              text.indexOf(QStringLiteral("<layer>")));
    EXPECT_LT(text.indexOf(QStringLiteral("<sign>STN</sign>")), text.indexOf(QStringLiteral("<sign>GRF</sign>")));
}

TEST_F(LayerMgrBase, LayerInfoWithoutLayers)
{
    Mgr->CreateLayers({}, nullptr);
    const IXmlNodePtr root = Mgr->LayerInfo()->DocumentElement();
    // The list node is written even when there is nothing to list, so a reader can count on
    // finding it.
    ASSERT_EQ(root->ChildCount(), 1);
    EXPECT_EQ(root->GetChildNodes(0)->Name(), QStringLiteral("active-layers"));
    EXPECT_EQ(root->GetChildNodes(0)->Value().toString(), QString());
}

TEST_F(LayerMgrBase, TheDisplayTreeLoadsAndSavesTheWindowsOrder)
{
    Mgr->CreateLayers({ltGrf, ltCad, ltStn}, nullptr);
    // Only GRF is configured. CAD and STN follow in default order, which gives the sequence GRF,
    // CAD, STN expected for the items.
    Mgr->SetDrawOrder(1, {ltGrf});
    Mgr->BuildDisplaySettings(1);
    const IldItemPtr root = Mgr->GetDisplaySettings();
    ASSERT_NE(root, nullptr);
    // The layers' items in the window's draw order.
    ASSERT_EQ(root->ItemCount(), 3);
    EXPECT_EQ(root->Items(0)->Name(), QStringLiteral("GRF"));
    EXPECT_EQ(root->Items(1)->Name(), QStringLiteral("CAD"));
    EXPECT_EQ(root->Items(2)->Name(), QStringLiteral("STN"));

    // OnLoadOrder returns the handler, and the second pair of brackets calls it with the item and
    // the window. Its answer is the window's layers followed by five fixed entries that are no
    // layers.
    const TWdaOrder loaded = root->OnLoadOrder()(root, 1);
    QStringList texts;
    for (const QVariant& v : loaded)
        texts << v.toString();
    EXPECT_EQ(texts, (QStringList{"GRF", "CAD", "STN", "Grid", "Location", "Rose", "Scale", "DrawingReport"}));

    // Only exact signs are kept; the fixed entries and a small-letter sign go.
    root->OnSaveOrder()(root, 1, TWdaOrder{"Grid", "STN", "cad", "Scale", "GRF"});
    // STN and GRF were taken over. CAD is there only because the order is completed on reading:
    // its small-letter sign was dropped, though the same spelling is accepted from the store.
    EXPECT_EQ(Mgr->GetDrawOrder(1), (TLayerArray{ltStn, ltGrf, ltCad}));
    const auto store = TMapCfgStorage::Create();
    Mgr->SaveConfiguration(store, {});
    QStringList list;
    store->ReadList(QStringLiteral("Layers"), QStringLiteral("DrawOrder1"), list);
    EXPECT_EQ(list, (QStringList{"STN", "GRF"}));

    // The tree outlives its manager without reaching it.
    Mgr.reset();
    // Without the manager no layers can be listed, so only the five fixed entries remain. Saving
    // an order then has to pass without any effect.
    EXPECT_EQ(root->OnLoadOrder()(root, 1).size(), 5);
    root->OnSaveOrder()(root, 1, TWdaOrder{"GRF"});
}

} // namespace

} // namespace layermgrtest
