// The search menu: one command per searchable layer type that has a layer,
// in the layer table's positions with its shortcut and right; the coordinate
// searches; and the commands on the found objects, which are available only
// while something was found.
#include "kernel/app/LocalizationActions.h"

#include "kernel/app/TbMainMenu.h"
#include "kernel/base/LayerSearch.h"
#include "kernel/base/MapMenuIntf.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/services/LayerComm.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/LocalizationMgr.h"
#include "kernel/objects/MapObjects.h"
#include "kernel/objects/ObjLine.h"
#include "support/ScriptedMessages.h"

#include "GuiRegistryFixture.h"

#include <QAction>
#include <QMap>
#include <gtest/gtest.h>
#include <ostream>

namespace localizationactionstest {

namespace {

// Grants everything until a test sets All to false; from then on the names in Granted decide.
class TGranted : public IRightsMgr
{
public:
    bool HasRight(const QString& RightName) override { return All || Granted.contains(RightName); }
    TDateTime GetUpdateTime() override { return 0; }
    bool All = true;
    QStringList Granted;
};

// Writes a right as "name|description|group", for example "Localization\ADR|Vyhledat\Adresní
// body|0".
class TRightsLog : public IRightsReg
{
public:
    void RegisterRight(const QStringList& Name, TSystemGroup Group, const QStringList& Description) override
    {
        Lines << Name.join(u'\\') + QLatin1Char('|') + Description.join(u'\\') + QLatin1Char('|') +
                     QString::number(Group);
    }
    QStringList Lines;
};

// A layer whose browser answers as told: picked (with an object or
// without), or cancelled.
class TSearchLayer : public ILayerComm
{
public:
    explicit TSearchLayer(TLayerType Type) : FType(Type) {}
    TLayerType GetLayerType() override { return FType; }
    bool Browser(std::shared_ptr<IGrfObject>& GrfObj) override
    {
        // Counts the cancelled calls too, so a test can tell a cancelled search from one that
        // never reached the layer.
        ++Browsed;
        // The object is handed over even when the answer is a cancel; the return value alone says
        // whether it counts.
        GrfObj = Pick;
        return Picked;
    }
    bool HasData() override { return Data; }
    // With Picked true and Pick still null, a new layer answers "picked, but without an object",
    // the case that ends in a warning.
    bool Picked = true;
    bool Data = true;
    std::shared_ptr<IGrfObject> Pick;
    int Browsed = 0;

private:
    TLayerType FType;
};

// Holds the layers a test has added. GetLayer and ActiveLayers read the same map, so they cannot
// disagree about which layers exist.
class TLayers : public ILayerMgr
{
public:
    // value() gives a null pointer for a type that was not added, which is how a missing layer
    // looks to the module.
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Layer) override { return Present.value(Layer); }
    TLayerSet ActiveLayers() override
    {
        TLayerSet set;
        for (auto it = Present.cbegin(); it != Present.cend(); ++it)
            set.Include(it.key());
        return set;
    }
    QMap<TLayerType, std::shared_ptr<TSearchLayer>> Present;
};

class TFinder : public ILocalizationMgr
{
public:
    // The collection exists from the start, so "nothing found" is an empty collection and not a
    // null pointer.
    TFinder() : Found(std::make_shared<TMapObjects>()) {}
    std::shared_ptr<IMapObjects> GetObj() override { return Found; }
    // Adds the object to the collection that GetObj returns, so a search changes what the
    // found-object commands see. The cast gives null for an object that is not an IMapObject; the
    // tests pick a TObjLine.
    void Localize(const std::shared_ptr<IGrfObject>& GrfObj) override
    {
        Found->Add(std::dynamic_pointer_cast<IMapObject>(GrfObj));
    }
    // Showing is merely counted; nothing is drawn.
    void ShowLocalized() override { ++Shown; }
    void LocateJtsk() override { Asked << QStringLiteral("JTSK"); }
    void LocateWgs84() override { Asked << QStringLiteral("WGS84"); }
    std::shared_ptr<TMapObjects> Found;
    int Shown = 0;
    QStringList Asked;
};

// Puts the doubles into Map and registers the module over them. A test then adds layers or changes
// the doubles and calls Refresh to let the module see it.
class LocalizationActions : public TGuiRegistryTest
{
protected:
    void SetUp() override
    {
        TGuiRegistryTest::SetUp();
        Layers = std::make_shared<TLayers>();
        Map->SetLayers(Layers);
        Finder = std::make_shared<TFinder>();
        Map->SetLocalization(Finder);
        Rights = std::make_shared<TGranted>();
        // The main menu comes before the module, because Activate adds the module's entries to it.
        Gui->RegisterToolBar<TTbMainMenu>();
        Module = Gui->RegisterActionModule<TLocalizationActions>();
    }
    // Returns the layer so that a test can change its answers later. A second layer of the same
    // type would replace the first in the map.
    std::shared_ptr<TSearchLayer> AddLayer(TLayerType Type)
    {
        auto layer = std::make_shared<TSearchLayer>(Type);
        Layers->Present.insert(Type, layer);
        return layer;
    }
    // Brings the commands up to date: visibility by rights, then the enabled state, then the
    // commands whose service is missing. That last step runs at the end, so what it disables
    // stands when the test looks.
    void Refresh()
    {
        Module->RefreshRights(Rights);
        Module->UpdateActions();
        Module->DisableMissingPieces();
    }
    // The search menu's entries: tag (or caption) and position, by position.
    QStringList MenuEntries()
    {
        const IMapMenuItemPtr find = Gui->MainMenu()->GetItem(QStringLiteral("LocalizationMnu"));
        QList<std::pair<double, QString>> items;
        for (int i = 0; i < find->ItemCount(); ++i) {
            const IMapMenuItemPtr it = find->GetItem(i);
            // Leaves out entries whose action is hidden, as a user would not see them. Separators
            // and submenus have no action and stay in.
            if (it->Action() && !it->Action()->isVisible())
                continue;
            // Takes the first name that fits: "-" for a separator, then the tag ("ADR"), the
            // action's name ("A_LocClear") and last the caption, as for the coordinate submenu.
            const QString name = it->Kind() == mikSeparator ? QStringLiteral("-")
                                 : !it->TagName().isEmpty() ? it->TagName()
                                 : it->Action()          ? it->Action()->objectName()
                                                         : it->Caption();
            items << std::make_pair(it->Position(), name + QLatin1Char('@') + QString::number(it->Position()));
        }
        // Sorts by position, not by the order of insertion; a stable sort keeps entries with equal
        // positions in the order the menu holds them.
        std::stable_sort(items.begin(), items.end(), [](const auto& A, const auto& B) { return A.first < B.first; });
        QStringList out;
        for (const auto& p : items)
            out << p.second;
        return out;
    }

    std::shared_ptr<TLayers> Layers;
    std::shared_ptr<TFinder> Finder;
    std::shared_ptr<TGranted> Rights;
    TLocalizationActions* Module = nullptr;
};

} // namespace

TEST_F(LocalizationActions, TheMenuFollowsTheLayerTableThenTheCoordinatesAndFoundObjects)
{
    // Adds a layer for each type that can be searched, so the menu below is the full one: 13 kinds
    // and the four fixed entries.
    for (int t = 0; t < LayerTypeCount; ++t)
        if (LocalizableLayerTypes.Contains(TLayerType(t)))
            AddLayer(TLayerType(t));
    Module->Activate();
    Refresh();
    // The fractional positions place WTR and GRN between REG at 14 and TWS at 15 without moving
    // the others.
    EXPECT_EQ(MenuEntries(),
              (QStringList{"REF@1", "SGF@2", "SEC@7", "ADR@8", "LGT@9", "MSH@11", "CAD@12", "DST@13", "REG@14",
                           "WTR@14.2", "GRN@14.4", "TWS@15", "VLG@16", "Vyhledat souřadnici@100", "-@101",
                           "A_LocClear@102", "A_LocShow@103"}));
    const IMapMenuItemPtr coords =
        Gui->MainMenu()->GetItem(QStringLiteral("LocalizationMnu"))->FindItemByCaption(QStringLiteral("Vyhledat souřadnici"));
    ASSERT_NE(coords, nullptr);
    // Stops the test here if the count is wrong, because the next lines index both items.
    ASSERT_EQ(coords->ItemCount(), 2);
    EXPECT_EQ(coords->GetItem(0)->Action(), Module->A_LocCoordJtsk);
    EXPECT_EQ(coords->GetItem(1)->Action(), Module->A_LocCoordWGS84);
}

TEST_F(LocalizationActions, AKindWithoutItsLayerShowsNoEntry)
{
    AddLayer(ltAdr);
    Module->Activate();
    Refresh();
    // The found-object commands are listed although nothing was found: they are disabled in that
    // case, not hidden.
    EXPECT_EQ(MenuEntries(), (QStringList{"ADR@8", "Vyhledat souřadnici@100", "-@101", "A_LocClear@102",
                                          "A_LocShow@103"}));
    // The action of a kind without a layer still exists and can be asked; it is just hidden and
    // disabled.
    EXPECT_FALSE(Module->FActions[ltCad]->isVisible());
    EXPECT_FALSE(Module->FActions[ltCad]->isEnabled());
}

namespace {

// One row of expectations for a layer type. The texts are UTF-8 literals and are compared through
// fromUtf8 because of their Czech letters.
struct TKindCase
{
    TLayerType Layer;
    const char* Caption;
    const char* Name;
    int Key; // Qt's function key, 0 for none
    const char* Description;
};
// GoogleTest finds this by the argument's type and prints the layer's code for a parameter instead
// of its raw bytes.
void PrintTo(const TKindCase& c, std::ostream* os) { *os << LayerTypeCodes[c.Layer].toStdString(); }

// The fixture already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class LocalizationKinds : public LocalizationActions, public testing::WithParamInterface<TKindCase>
{
};

} // namespace

TEST_P(LocalizationKinds, CaptionNameShortcutAndRightComeFromTheLayerTable)
{
    const TKindCase& c = GetParam();
    AddLayer(c.Layer);
    // No Refresh has run, so the action with its caption, name and shortcut must exist from the
    // registration of the module.
    QAction* a = Module->FActions[c.Layer];
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(), QString::fromUtf8(c.Caption));
    EXPECT_EQ(a->objectName(), QString::fromUtf8(c.Name));
    EXPECT_EQ(Gui->Actions().Find(QString::fromUtf8(c.Name)), a);
    // A kind with Key 0, such as VLG, must have an empty shortcut.
    EXPECT_EQ(a->shortcut(), c.Key ? QKeySequence(c.Key) : QKeySequence());
    EXPECT_EQ(a->property("Category").toString(), QStringLiteral("Vyhledat"));
    TRightsLog log;
    // The log lives on the stack, so the shared pointer gets a deleter that does nothing; the
    // usual one would delete a local variable.
    Module->RegisterRights(std::shared_ptr<IRightsReg>(&log, [](IRightsReg*) {}));
    // One line is expected because one layer was added: kinds without a layer register no right,
    // and neither do the coordinate and found-object commands.
    EXPECT_EQ(log.Lines, QStringList{QStringLiteral("Localization\\") + LayerTypeCodes[c.Layer] + QLatin1Char('|') +
                                     QString::fromUtf8(c.Description) + QStringLiteral("|0")});
}

// VLG covers the kind without a shortcut. The last argument names each case by its layer code,
// such as ADR, so a failure shows the kind and not an index.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocalizationKinds,
    testing::Values(TKindCase{ltAdr, "Adresní body ...", "A_Locate_ADR", Qt::Key_F5, "Vyhledat\\Adresní body"},
                    TKindCase{ltSec, "Oblasti vlivu ...", "A_Locate_SEC", Qt::Key_F4, "Vyhledat\\Oblasti vlivu"},
                    TKindCase{ltDst, "Městské části ...", "A_Locate_DST", Qt::Key_F9, "Vyhledat\\Městské části"},
                    TKindCase{ltVlg, "Obce ...", "A_Locate_VLG", 0, "Vyhledat\\Obce"}),
    [](const testing::TestParamInfo<TKindCase>& Info) { return LayerTypeCodes[Info.param.Layer].toStdString(); });

TEST_F(LocalizationActions, SearchingShowsThePickedObjectAndEnablesTheFoundCommands)
{
    const auto adr = AddLayer(ltAdr);
    adr->Pick = NewMapObject<TObjLine>();
    Refresh();
    EXPECT_TRUE(Module->FActions[ltAdr]->isEnabled());
    EXPECT_FALSE(Module->A_LocClear->isEnabled());
    EXPECT_FALSE(Module->A_LocShow->isEnabled());

    // The whole path of a search: the command asks the layer's browser, gets Pick and passes it to
    // Localize, which raises the count from 0 to 1.
    Module->FActions[ltAdr]->trigger();
    EXPECT_EQ(Finder->Found->GetCount(), 1);
    // Finding an object does not by itself enable the commands here; the state is computed again
    // in Refresh.
    Refresh();
    EXPECT_TRUE(Module->A_LocClear->isEnabled());
    EXPECT_TRUE(Module->A_LocShow->isEnabled());
    Module->A_LocShow->trigger();
    EXPECT_EQ(Finder->Shown, 1);

    // The count is read from the finder's own collection, so clearing a copy would not pass.
    Module->A_LocClear->trigger();
    EXPECT_EQ(Finder->Found->GetCount(), 0);
    Refresh();
    EXPECT_FALSE(Module->A_LocClear->isEnabled());
    EXPECT_FALSE(Module->A_LocShow->isEnabled());
}

// A layer whose tables are not there yet (a fresh installation) offers no
// search: its command says so, and is enabled once the data come.
TEST_F(LocalizationActions, ALayerWithoutDataIsNotSearchedAndSaysWhy)
{
    const auto adr = AddLayer(ltAdr);
    // The layer is present but empty, which differs from a missing layer: the command is disabled
    // and carries a reason.
    adr->Data = false;
    Refresh();
    QAction* search = Module->FActions[ltAdr];
    EXPECT_FALSE(search->isEnabled());
    EXPECT_TRUE(search->statusTip().contains(QStringLiteral("Vrstva ") + LayerTypeCaptions[ltAdr] +
                                             QStringLiteral(" nemá zatím data")))
        << search->statusTip().toStdString();
    adr->Data = true;
    Refresh();
    EXPECT_TRUE(search->isEnabled());
    // The reason must go away together with the cause, or the enabled command would still claim
    // that there are no data.
    EXPECT_FALSE(search->statusTip().contains(QStringLiteral("nemá zatím data")));
}

TEST_F(LocalizationActions, APickWithoutAnObjectWarnsACancelSaysNothing)
{
    // The layer keeps its defaults, a pick with a null object, so the first trigger leads to the
    // warning.
    const auto adr = AddLayer(ltAdr);
    Refresh();
    // Must exist before the first trigger, since it collects the message that the command shows.
    TScriptedMessages messages;
    Module->FActions[ltAdr]->trigger();
    EXPECT_EQ(messages.Texts, QStringList{QStringLiteral("Grafický objekt nenalezen!")});
    adr->Picked = false;
    Module->FActions[ltAdr]->trigger();
    // The texts add up over both searches, so a size still at 1 means the cancel added none.
    EXPECT_EQ(messages.Texts.size(), 1);
    // Both triggers reached the browser, so the silence after the second is the cancel and not a
    // skipped search.
    EXPECT_EQ(adr->Browsed, 2);
    EXPECT_EQ(Finder->Found->GetCount(), 0);
}

TEST_F(LocalizationActions, CoordinateSearchesAskTheSearchService)
{
    Refresh();
    Module->A_LocCoordJtsk->trigger();
    Module->A_LocCoordWGS84->trigger();
    EXPECT_EQ(Finder->Asked, (QStringList{QStringLiteral("JTSK"), QStringLiteral("WGS84")}));
}

TEST_F(LocalizationActions, ALongProcessDisablesEveryCommandAndRightsHideLayerCommands)
{
    // A layer and a found object give the commands a reason to be enabled; without them the checks
    // below would hold even with no process running.
    AddLayer(ltAdr);
    Finder->Found->Add(NewMapObject<TObjLine>());
    SetAppState(asProcess);
    Refresh();
    for (QAction* a : {Module->FActions[ltAdr], Module->A_LocClear, Module->A_LocShow, Module->A_LocCoordJtsk,
                       Module->A_LocCoordWGS84})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    ResetAppState(asProcess);
    // Granted is still empty, so from here no right is held until one is named.
    Rights->All = false;
    Refresh();
    EXPECT_FALSE(Module->FActions[ltAdr]->isVisible());
    // The right's name is "Localization\" and the layer's code, the same name that RegisterRights
    // reports.
    Rights->Granted = {QStringLiteral("Localization\\ADR")};
    Refresh();
    EXPECT_TRUE(Module->FActions[ltAdr]->isVisible());
}

TEST_F(LocalizationActions, WithoutASearchServiceTheCommandsSayWhy)
{
    // The service is taken away after the module was registered, so the module has to notice it at
    // the Refresh.
    Map->SetLocalization(nullptr);
    Refresh();
    EXPECT_FALSE(Module->A_LocCoordJtsk->isEnabled());
    EXPECT_TRUE(Module->A_LocCoordJtsk->toolTip().contains(QStringLiteral("Vyhledávání není k dispozici")));
}

} // namespace localizationactionstest
