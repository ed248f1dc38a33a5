/*
 * Exercises the registry of map services, the application state flags and the checks that ask
 * whether a needed service is present. A table pairs each registry slot with closures that fill,
 * read and clear it, so the same tests run over all the slots. Filled services carry a deleter
 * that writes their name to a shared log when they end, and the tests compare that log with the
 * expected release order. Map, AppState and GuiCalls outlive a single test, so a test that changes
 * Map or AppState puts it back, and the refresh test empties GuiCalls before reading it.
 */
#include "kernel/display/MapInterface.h"

#include "kernel/ida/IdaManager.h"
#include "kernel/server/StandInServer.h"
#include "kernel/users/StandInUsers.h"
#include "support/EmptyRegistry.h"
#include "support/LogCapture.h"
#include "support/StandInGrfCache.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace mapinterfacetest {

namespace {

// Names of services in the order in which they ended.
using ReleaseLog = std::shared_ptr<QStringList>;

// Takes ownership of Service. The deleter holds its own copy of the shared log, so a service may
// end after the test has dropped its handle. The delete goes through the interface pointer, which
// needs a virtual destructor in Intf whenever Impl is a derived class.
template <class Intf, class Impl>
std::shared_ptr<Intf> Tracked(const ReleaseLog& Log, const QString& Name, Impl* Service)
{
    return std::shared_ptr<Intf>(Service, [Log, Name](Intf* p) {
        Log->append(Name);
        delete p;
    });
}

template <class Intf>
struct Plain : Intf
{
};

// Writes its name into a list it does not own, so the list has to outlive it. RecordingOMD can
// share the same list, which makes the order between the two visible.
struct RecordingGUI : IMapGUI
{
    explicit RecordingGUI(QStringList* Calls) : FCalls(Calls) {}
    void RefreshCfg() override { FCalls->append(QStringLiteral("GUI")); }
    QStringList* FCalls;
};

struct RecordingOMD : IMapOMD
{
    explicit RecordingOMD(QStringList* Calls) : FCalls(Calls) {}
    void RefreshCfg() override { FCalls->append(QStringLiteral("OMD")); }
    QStringList* FCalls;
};

// Hands out its layer for the one type in FHeld and null for the others, so a test chooses which
// layer exists by setting that field.
struct FakeLayers : ILayerMgr
{
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Layer) override
    {
        return Layer == FHeld ? FLayer : nullptr;
    }
    TLayerType FHeld = ltNone;
    std::shared_ptr<ILayerComm> FLayer = std::make_shared<Plain<ILayerComm>>();
};

// One slot of the registry: how to fill it with a tracked service, read it
// and clear it.
struct Slot
{
    // Kept as a bare pointer and copied into the closures, so it must point to a string literal or
    // something else that lives as long as the table.
    const char* Name;
    // Returns the address of the new service as seen through its interface. Read returns the same
    // kind of address, so the two can be compared even if the implementation has several bases.
    std::function<const void*(IMapInterface&, const ReleaseLog&)> Fill;
    std::function<const void*(const IMapInterface&)> Read;
    std::function<void(IMapInterface&)> Clear;
};

// Found by GoogleTest through argument lookup; it shows the slot's name in messages where the raw
// bytes of the closures would otherwise appear.
void PrintTo(const Slot& s, std::ostream* os) { *os << s.Name; }

// Builds the three closures from a getter and setter pair. New is called at each Fill, so filling
// a slot twice gives two distinct services. Impl cannot be deduced from a lambda, which is why the
// callers spell out both template arguments.
template <class Intf, class Impl>
Slot MakeSlot(const char* Name, std::shared_ptr<Intf> (IMapInterface::*Get)() const,
              void (IMapInterface::*Set)(const std::shared_ptr<Intf>&), std::function<Impl*()> New)
{
    return Slot{Name,
                [=](IMapInterface& r, const ReleaseLog& log) {
                    // The local pointer goes away on return, leaving the registry as the owner.
                    // The address handed back serves for comparison and must not be dereferenced.
                    auto s = Tracked<Intf>(log, QString::fromLatin1(Name), New());
                    (r.*Set)(s);
                    return static_cast<const void*>(s.get());
                },
                [=](const IMapInterface& r) { return static_cast<const void*>((r.*Get)().get()); },
                [=](IMapInterface& r) { (r.*Set)(nullptr); }};
}

// Shared by the recorders from the GUI and OMD slots. The factories in the static table cannot
// reach a list local to a test, so this one sits at namespace scope and keeps its entries between
// tests.
QStringList GuiCalls;

template <class Intf>
std::function<Plain<Intf>*()> NewPlain()
{
    return [] { return new Plain<Intf>; };
}

// In the order of the interface's slots.
const std::vector<Slot>& Slots()
{
    using M = IMapInterface;
    // Built on the first call and kept until the program ends, so references to its entries, such
    // as those from SlotNamed, stay valid.
    static const std::vector<Slot> slots = {
        MakeSlot<IidaManager, TidaManager>("Ida", &M::GetIda, &M::SetIda, [] { return new TidaManager; }),
        MakeSlot<ILayerMgr, FakeLayers>("Layers", &M::GetLayers, &M::SetLayers, [] { return new FakeLayers; }),
        MakeSlot<IPaintMgr, Plain<IPaintMgr>>("Paint", &M::GetPaint, &M::SetPaint, NewPlain<IPaintMgr>()),
        MakeSlot<ICfgMgr, Plain<ICfgMgr>>("Cfg", &M::GetCfg, &M::SetCfg, NewPlain<ICfgMgr>()),
        MakeSlot<IIdentMgr, Plain<IIdentMgr>>("Ident", &M::GetIdent, &M::SetIdent, NewPlain<IIdentMgr>()),
        MakeSlot<IDbToolsMgr, Plain<IDbToolsMgr>>("DbTools", &M::GetDbTools, &M::SetDbTools,
                                                  NewPlain<IDbToolsMgr>()),
        MakeSlot<IArchiveMgr, TStandInArchiveMgr>("Archive", &M::GetArchive, &M::SetArchive,
                                                  [] { return new TStandInArchiveMgr; }),
        MakeSlot<IGRFCache, TStandInGrfCache>("GRFCache", &M::GetGRFCache, &M::SetGRFCache,
                                              [] { return new TStandInGrfCache; }),
        MakeSlot<ISysAdminMgr, TStandInSysAdminMgr>("SysAdmin", &M::GetSysAdmin, &M::SetSysAdmin,
                                                    [] { return new TStandInSysAdminMgr; }),
        MakeSlot<IProcessControlMgr, Plain<IProcessControlMgr>>(
            "ProcessControl", &M::GetProcessControl, &M::SetProcessControl, NewPlain<IProcessControlMgr>()),
        MakeSlot<ILocalizationMgr, Plain<ILocalizationMgr>>("Localization", &M::GetLocalization,
                                                            &M::SetLocalization, NewPlain<ILocalizationMgr>()),
        MakeSlot<IViewControlMgr, Plain<IViewControlMgr>>("ViewControl", &M::GetViewControl,
                                                          &M::SetViewControl, NewPlain<IViewControlMgr>()),
        MakeSlot<IMapGUI, RecordingGUI>("GUI", &M::GetGUI, &M::SetGUI,
                                        [] { return new RecordingGUI(&GuiCalls); }),
        MakeSlot<IMapOMD, RecordingOMD>("OMD", &M::GetOMD, &M::SetOMD,
                                        [] { return new RecordingOMD(&GuiCalls); }),
        MakeSlot<ISnapMgr, Plain<ISnapMgr>>("Snap", &M::GetSnap, &M::SetSnap, NewPlain<ISnapMgr>()),
        MakeSlot<IPrintMgr, Plain<IPrintMgr>>("Print", &M::GetPrint, &M::SetPrint, NewPlain<IPrintMgr>()),
        MakeSlot<ISoundMgr, Plain<ISoundMgr>>("Sound", &M::GetSound, &M::SetSound, NewPlain<ISoundMgr>()),
        MakeSlot<IAsc, TStandInAsc>("Asc", &M::GetAsc, &M::SetAsc, [] {
            return new TStandInAsc(nullptr, std::make_shared<TStandInServer>(TStandInApplication()));
        }),
    };
    return slots;
}

const Slot& SlotNamed(const QString& Name)
{
    for (const Slot& s : Slots())
        if (QLatin1String(s.Name) == Name)
            return s;
    // A misspelt name in a test's list stops that test here instead of quietly leaving a slot
    // empty.
    throw std::logic_error("no such slot");
}

// Fills the named slots, in the given order.
void FillSlots(IMapInterface& r, const ReleaseLog& log, const QStringList& Names)
{
    for (const QString& n : Names)
        SlotNamed(n).Fill(r, log);
}

// Names all 18 slots once. The sequence matches neither release order expected below, forwards or
// backwards, so those orders cannot come from the order of filling.
const QStringList StartUpOrder = {"Ida",      "Asc",          "SysAdmin",       "GRFCache",   "Cfg",   "Ident",
                                  "Layers",   "Paint",        "DbTools",        "Archive",    "ProcessControl",
                                  "Localization", "ViewControl", "Print",       "Snap",       "Sound", "OMD",
                                  "GUI"};

class RegistrySlot : public ::testing::TestWithParam<Slot>
{
};

TEST_P(RegistrySlot, IsSetReadReplacedAndCleared)
{
    const Slot& slot = GetParam();
    auto log = std::make_shared<QStringList>();
    TMapInterface registry;
    EXPECT_EQ(slot.Read(registry), nullptr);

    const void* first = slot.Fill(registry, log);
    EXPECT_EQ(slot.Read(registry), first);
    // The other slots must still be empty, which catches a setter that stores into a neighbour's
    // field.
    for (const Slot& other : Slots()) {
        if (qstrcmp(other.Name, slot.Name) != 0) {
            EXPECT_EQ(other.Read(registry), nullptr) << other.Name;
        }
    }

    // The second service is created while the registry still holds the first, so their addresses
    // differ and the next check cannot pass on the old one.
    const void* second = slot.Fill(registry, log);
    EXPECT_EQ(slot.Read(registry), second);
    EXPECT_EQ(*log, QStringList{QString::fromLatin1(slot.Name)}) << "the replaced service ends";

    slot.Clear(registry);
    EXPECT_EQ(slot.Read(registry), nullptr);
    // One entry from the replacement and one from the clearing: both services have ended by now.
    EXPECT_EQ(log->size(), 2);
}

// The slot name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Slots, RegistrySlot, ::testing::ValuesIn(Slots()),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(Registry, FreeInterfacesReleasesInItsOrderAndLeavesViewControlToTheRegistry)
{
    auto log = std::make_shared<QStringList>();
    auto registry = std::make_shared<TMapInterface>();
    FillSlots(*registry, log, StartUpOrder);
    // No service may have ended yet; an entry here would mean that one filling had pushed out
    // another.
    ASSERT_TRUE(log->isEmpty());

    registry->FreeInterfaces();
    // Seventeen of the 18 names, as ViewControl is still held. Ida comes last although it was
    // filled first.
    EXPECT_EQ(*log, (QStringList{"GRFCache", "GUI", "OMD", "Print", "Snap", "Sound", "Localization",
                                 "ProcessControl", "SysAdmin", "Cfg", "DbTools", "Archive", "Ident", "Paint",
                                 "Layers", "Asc", "Ida"}));
    for (const Slot& s : Slots()) {
        if (QLatin1String(s.Name) != QLatin1String("ViewControl")) {
            EXPECT_EQ(s.Read(*registry), nullptr) << s.Name;
        }
    }
    EXPECT_NE(registry->GetViewControl(), nullptr);

    // Drops the only owner of the registry, so its destructor ends ViewControl as the eighteenth
    // entry.
    registry.reset();
    EXPECT_EQ(log->size(), 18);
    EXPECT_EQ(log->last(), QStringLiteral("ViewControl"));
}

// With just two slots filled, the empty ones must be passed over and the order of these two must
// hold, although Ida was set first.
TEST(Registry, FreeInterfacesReleasesAscBeforeIda)
{
    auto log = std::make_shared<QStringList>();
    TMapInterface registry;
    FillSlots(registry, log, {"Ida", "Asc"});
    registry.FreeInterfaces();
    EXPECT_EQ(*log, (QStringList{"Asc", "Ida"}));
}

// Here FreeInterfaces is not called. Ida ends first and Asc last, whereas FreeInterfaces ends Asc
// and then Ida at the very end.
TEST(Registry, DestructorReleasesWhatIsLeftInFieldOrder)
{
    auto log = std::make_shared<QStringList>();
    {
        TMapInterface registry;
        FillSlots(registry, log, StartUpOrder);
    }
    EXPECT_EQ(*log, (QStringList{"Ida", "Layers", "Paint", "Ident", "DbTools", "Archive", "GRFCache", "Cfg",
                                 "SysAdmin", "ProcessControl", "Localization", "ViewControl", "GUI", "OMD",
                                 "Print", "Snap", "Sound", "Asc"}));
}

TEST(Registry, RefreshCfgGoesToTheUserInterfaceThenToTheModes)
{
    auto log = std::make_shared<QStringList>();
    TMapInterface registry;
    GuiCalls.clear();
    // With both slots empty the call must do nothing, and must not fail on the null services.
    registry.RefreshCfg();
    EXPECT_TRUE(GuiCalls.isEmpty());

    FillSlots(registry, log, {"OMD"});
    registry.RefreshCfg();
    EXPECT_EQ(GuiCalls, QStringList{"OMD"});

    GuiCalls.clear();
    // OMD is still set from the step before and GUI comes second, yet GUI is told first: the order
    // is fixed by RefreshCfg and not by the filling.
    FillSlots(registry, log, {"GUI"});
    registry.RefreshCfg();
    EXPECT_EQ(GuiCalls, (QStringList{"GUI", "OMD"}));
}

TEST(Registry, EveryThreadHasItsOwnMap)
{
    Map = TMapInterface::Create();
    const IMapInterface* mine = Map.get();
    // Starts as the main thread's pointer, so finding null afterwards proves that the worker
    // really read its own empty Map.
    const IMapInterface* seen = mine;
    bool ownSet = false;
    std::thread worker([&] {
        seen = Map.get();
        Map = TMapInterface::Create();
        ownSet = Map != nullptr;
        Map.reset();
    });
    // The locals written by the worker may be read only after the join.
    worker.join();
    EXPECT_EQ(seen, nullptr);
    EXPECT_TRUE(ownSet);
    EXPECT_EQ(Map.get(), mine);
    // Later tests on this thread expect to start with a null Map.
    Map.reset();
}

// ---- application state ----

class AppStateFlag : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override { AppState = 0; }
    void TearDown() override { AppState = 0; }
};

TEST_P(AppStateFlag, IsSetTestedAndReset)
{
    const int flag = GetParam();
    EXPECT_FALSE(IsAppState(flag));
    SetAppState(flag);
    EXPECT_TRUE(IsAppState(flag));
    // Flag n is bit n of AppState: flag 3 gives 1 << 3 = 8. The loop below then checks that none
    // of the other seven reads as set.
    EXPECT_EQ(AppState, 1u << flag);
    for (int other = 0; other < 8; ++other) {
        if (other != flag) {
            EXPECT_FALSE(IsAppState(other)) << other;
        }
    }
    ResetAppState(flag);
    EXPECT_FALSE(IsAppState(flag));
    EXPECT_EQ(AppState, 0);
}

INSTANTIATE_TEST_SUITE_P(Flags, AppStateFlag, ::testing::Range(0, 8));

TEST(AppStateFlags, ANumberAboveSevenIsIgnored)
{
    // Bit 0 is clear in 0x5A, so if 8 wrapped round to flag 0, setting it would give 0x5B. With
    // 0xFF the reset would likewise give 0xFE.
    AppState = 0x5A;
    EXPECT_FALSE(IsAppState(8));
    SetAppState(8);
    EXPECT_EQ(AppState, 0x5A);
    AppState = 0xFF;
    EXPECT_FALSE(IsAppState(8));
    ResetAppState(8);
    EXPECT_EQ(AppState, 0xFF);
    // A plain test has no fixture to clean up after it, so it clears the state itself.
    AppState = 0;
}

// ---- checks of the registry ----

struct CheckCase
{
    const char* name;
    bool registry;
    QStringList present;
    // The bits ask for Asc (1), Ida (2), Paint (4) and GRFCache (8). Ida is still checked before
    // Asc: 15 on an empty registry reports Ida, while 1 reports Asc.
    uint8_t flags;
    const char* line; // null: passes
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class CheckMapInterfacesTable : public ::testing::TestWithParam<CheckCase>
{
};

// A registry that answers Holds through its getters alone, those of Inner.
class TGetterRegistry : public TEmptyRegistry
{
public:
    // Keeps a reference, so Inner must outlive it. Holds is not forwarded, so the answer has to be
    // worked out from the four getters below.
    explicit TGetterRegistry(const IMapInterface& Inner) : FInner(Inner) {}
    std::shared_ptr<IidaManager> GetIda() const override { return FInner.GetIda(); }
    IAscPtr GetAsc() const override { return FInner.GetAsc(); }
    IPaintMgrPtr GetPaint() const override { return FInner.GetPaint(); }
    IGRFCachePtr GetGRFCache() const override { return FInner.GetGRFCache(); }

private:
    const IMapInterface& FInner;
};

TEST_P(CheckMapInterfacesTable, ChecksInOrderAndLogsTheFirstMissing)
{
    const CheckCase& c = GetParam();
    // Set up before the check so that its messages are caught. It also covers the two Holds calls,
    // so a message from them would spoil the exact comparison at the end.
    karbo::test::LogCapture capture;
    auto log = std::make_shared<QStringList>();
    if (c.registry) {
        Map = TMapInterface::Create();
        FillSlots(*Map, log, c.present);
    }
    const bool ok = CheckMapInterfaces(QStringLiteral("TGrfFile.Open"), c.flags);
    if (c.registry) {
        // The registry's own answer and the one through its getters agree
        // with the check, and log nothing.
        EXPECT_EQ(Map->Holds(c.flags), c.line == nullptr);
        EXPECT_EQ(TGetterRegistry(*Map).Holds(c.flags), c.line == nullptr);
    }
    Map.reset();

    EXPECT_EQ(ok, c.line == nullptr);
    if (c.line) {
        // Exactly one line is allowed: the check stops at the first missing service, even when all
        // four are absent.
        EXPECT_EQ(capture.Lines(mtErr), QStringList{QStringLiteral("TGrfFile.Open") + QString::fromUtf8(c.line)});
    } else {
        EXPECT_TRUE(capture.Lines(mtErr).isEmpty());
    }
}

const QStringList AllFour = {"Ida", "Asc", "Paint", "GRFCache"};

INSTANTIATE_TEST_SUITE_P(
    Cases, CheckMapInterfacesTable,
    ::testing::Values(
        CheckCase{"NoRegistryFlags0", false, {}, 0, ": není naalokováno globální rozhraní Map!"},
        CheckCase{"NoRegistryFlags15", false, {}, 15, ": není naalokováno globální rozhraní Map!"},
        CheckCase{"EmptyRegistryFlags0", true, {}, 0, nullptr},
        CheckCase{"AllMissingIdaFirst", true, {}, 15, ": není naalokováno rozhraní Map.Ida!"},
        CheckCase{"AscMissing", true, {}, 1, ": není naalokováno rozhraní Map.Asc!"},
        CheckCase{"AscAfterIda", true, {"Ida"}, 3, ": není naalokováno rozhraní Map.Asc!"},
        CheckCase{"IdaMissing", true, {"Asc"}, 3, ": není naalokováno rozhraní Map.Ida!"},
        CheckCase{"PaintMissing", true, {"Ida", "Asc", "GRFCache"}, 15, ": není naalokováno rozhraní Map.Paint!"},
        CheckCase{"GRFCacheMissing", true, {"Ida", "Asc", "Paint"}, 15,
                  ": není naalokováno rozhraní Map.GRFCache!"},
        CheckCase{"GRFCacheAlone", true, {"Paint"}, 12, ": není naalokováno rozhraní Map.GRFCache!"},
        CheckCase{"UnaskedMissingIsFine", true, {"GRFCache"}, 8, nullptr},
        CheckCase{"AllPresent", true, AllFour, 15, nullptr},
        CheckCase{"HigherBitsAskNothing", true, {}, 0xF0, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LayerExistsCheck, NeedsRegistryLayerManagerAndTheLayer)
{
    // Relies on the tests before it having left Map null.
    EXPECT_FALSE(LayerExists(ltGrf));
    Map = TMapInterface::Create();
    EXPECT_FALSE(LayerExists(ltGrf));
    auto layers = std::make_shared<FakeLayers>();
    layers->FHeld = ltGrf;
    Map->SetLayers(layers);
    EXPECT_TRUE(LayerExists(ltGrf));
    // The manager is there but returns null for this type, the third way to get a no after a
    // missing registry and a missing manager.
    EXPECT_FALSE(LayerExists(ltStn));
    Map.reset();
}

} // namespace

} // namespace mapinterfacetest
