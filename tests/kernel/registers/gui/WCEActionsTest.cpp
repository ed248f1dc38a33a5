// The event register's action module with the register's configuration
// set, the application interface a double over a real primary table and
// the event browser's entry a recording double: the four object actions
// as a table, the levels and application data they need, the refusals and
// rights, the enabling of the batch, the fixed code books through the
// database tools and the firm browser opened editable only with the right.
#include "RegisterGuiFixture.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/MapMenuIntf.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/browsers/CodeBookMgr.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/grffiles/DbFile.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/registers/gui/WCEActions.h"
#include "kernel/registers/gui/WCEFirmBrw.h"

#include <QAction>

#include <ostream>

namespace wceactionstest {

namespace {

const QString Work = QStringLiteral("SVETLA_OBJ");
constexpr uint16_t Lamps = 30;
// Left out of both Levels and EventLevels in SetUp, so an object on it must be turned away.
constexpr uint16_t Poles = 31; // a layer outside the register

// Kind, Level, Specif and Number together identify an object and form the unique index built in
// SetUp. Typ and Pocet hold the values that the application double hands over for an edit. The
// list is static, so each call returns a reference to the same fields.
const TidaFields& LampFields()
{
    static const TidaFields fields = MakeIdaFields({TidaField::Make("Kind", "", idaByte, 0, fmData, ""),
                                                   TidaField::Make("Level", "", idaWord16, 0, fmData, ""),
                                                   TidaField::Make("Specif", "", idaInt32, 0, fmData, ""),
                                                   TidaField::Make("Number", "", idaInt32, 0, fmData, ""),
                                                   TidaField::Make("Typ", "", idaInt32, 0, fmData, ""),
                                                   TidaField::Make("Pocet", "", idaDouble, 0, fmData, "")});
    return fields;
}

// Stands for the application that owns the objects. An empty Refusal accepts every action, any
// other text refuses it and becomes the message. Asked notes each question, refused ones too, so a
// test can also show that the application was never asked.
class TApp : public IGrfAppInterface
{
public:
    IDbFilePtr Table;
    QString Refusal;
    bool GivesData = true;
    QList<int> Asked;
    bool AcceptAction(TDBAction Action, QString& LogText) override
    {
        Asked << int(Action);
        LogText = Refusal;
        return Refusal.isEmpty();
    }
    std::shared_ptr<IDbFile> PrimaryWorkDatabase(uint16_t Level, bool, bool) override
    {
        // Just the lamp level has a primary table; for another level the caller gets null and has
        // to cope with it.
        return Level == Lamps ? Table : nullptr;
    }
    // The three results come as untyped pointers, so the casts below must name exactly the types
    // the action module passes. Only the first element of each array is filled. With GivesData
    // off, the outputs are left untouched and false is returned.
    bool GetDataForWCEFromDbRec(const void* Rec, void* ValuesCodebook, void* CountUnitsMeasure,
                                void* UnitMeasure) override
    {
        if (!GivesData)
            return false;
        const IidaDataSourcePtr t = Table->GetDataSource();
        (*static_cast<tWCE_ValuesCodebook*>(ValuesCodebook))[0] = t->GetValue(Rec, "Typ").toInt();
        (*static_cast<TWCE_CountUnitsMeasure*>(CountUnitsMeasure))[0] = t->GetValue(Rec, "Pocet").toDouble();
        *static_cast<uint8_t*>(UnitMeasure) = twceUM_Item;
        return true;
    }
};

// First is the object the four object actions work on. Active and Selected are plain switches,
// with which the batch test turns the conditions for enabling on and off one at a time.
class TLayer : public ILayerGRF
{
public:
    std::shared_ptr<TApp> App = std::make_shared<TApp>();
    TGrfIdt First;
    bool Active = true;
    int Selected = 1;
    IGrfAppInterfacePtr GetApp() override { return App; }
    QString WorkDatabaseName() override { return Db; }
    QString WorkTableName() override { return Work; }
    QString WorkPassword() override { return QStringLiteral("heslo"); }
    TGrfIdt WorkFirstIdt() override { return First; }
    bool IsActiveFile() override { return Active; }
    int SelectCount() override { return Selected; }
};

class TLayers : public ILayerMgr
{
public:
    std::shared_ptr<TLayer> Grf = std::make_shared<TLayer>();
    std::shared_ptr<ILayerComm> GetLayer(TLayerType) override { return nullptr; }
    ILayerGRFPtr GetGrf() override { return Grf; }
};

// Lets a test set the current operating mode directly, without starting any real map operation.
class TModes : public IMapOMD
{
public:
    TOperatingModeType Mode = omNone;
    void RefreshCfg() override {}
    TOperatingModeType ActiveMode() override { return Mode; }
};

// Books stays null until a test assigns a manager, so the tools can be had with and without code
// books.
class TBooksTools : public TTools
{
public:
    std::shared_ptr<ICodeBookMgr> Books;
    std::shared_ptr<ICodeBookMgr> GetCodeBook() override { return Books; }
};

// What the event browser's entry was asked to open.
struct TOpened
{
    // HasRefs keeps a null pointer apart from references that were passed but hold zeros. Refs is
    // a copy, because the pointer handed to the entry need not stay valid after the call.
    uint8_t Type = 0;
    TGrfIdt Idt;
    QString Table;
    QString Password;
    bool Edit = false;
    bool HasRefs = false;
    TWCEHistoryRefs Refs;
};

class WCEActionsGui : public RegisterGuiWorld<TWCEFirmBrw>
{
protected:
    WCEActionsGui() : RegisterGuiWorld({QStringLiteral("WCEFirmBrw")}) {}

    void SetUp() override
    {
        RegisterGuiWorld::SetUp();
        TWCEConfig c;
        c.Levels = {{Lamps, QStringLiteral("Svítidla")}};
        // Registers the lamp level alone for events, so an object on any other level, such as
        // Poles, falls outside the register.
        c.EventLevels.set(Lamps);
        SetWCEConfig(c);
        Map->SetLayers(Layers);
        TIdaError e;
        // The real table is opened with the fields and the unique identifier index, so the
        // module's record lookup runs against actual data and not against a canned answer.
        Layers->Grf->App->Table =
            TDbFile::Open(Db, Work, QStringLiteral("SVITIDLA"), QString(), LampFields(),
                          MakeIdaIndices({TidaIndex::Make(QStringLiteral("Idt"), "Kind;Level;Specif;Number", "", true,
                                                          true, false, false)}),
                          TWizardFields(), TVersion::Make(1, 0), IdaRecordSize(LampFields()), true, e);
        ASSERT_TRUE(Layers->Grf->App->Table) << IdaErrorToStr(e).toStdString();
        const IidaDataSourcePtr t = Layers->Grf->App->Table->GetDataSource();
        // Writes the one record of the table, for lamp 1. Its type 4 and amount 2.5 come back in
        // the references of an edit action. Lamp 2 is deliberately without a record, which the
        // test of missing data relies on.
        TidaRecordBuffer r(t);
        const TGrfIdt lamp = Lamp(1);
        t->SetValue(r.Data(), QStringLiteral("Kind"), lamp.Kind);
        t->SetValue(r.Data(), QStringLiteral("Level"), lamp.Level);
        t->SetValue(r.Data(), QStringLiteral("Specif"), qlonglong(lamp.Specif));
        t->SetValue(r.Data(), QStringLiteral("Number"), lamp.Number);
        t->SetValue(r.Data(), QStringLiteral("Typ"), 4);
        t->SetValue(r.Data(), QStringLiteral("Pocet"), 2.5);
        ASSERT_TRUE(Layers->Grf->App->Table->Write(r.Data()));
        Layers->Grf->First = lamp;
        // The entries are shared by the whole program, so the current ones are saved before the
        // double replaces History. TearDown puts them back, otherwise later tests would call a
        // lambda whose fixture is gone.
        FSaved = WCEActionEntries();
        InstallDouble();
    }
    // Kept apart from SetUp because RegisterWCEActions overwrites the History entry, after which
    // the double has to be installed again.
    void InstallDouble()
    {
        WCEActionEntries().History = [this](uint8_t Type, const TGrfIdt& Idt, const QString& Table,
                                            const QString& Password, bool Edit, const TWCEHistoryRefs* Refs) {
            // The references are read only when the pointer is not null; a show action passes none
            // and gets default values here.
            TOpened o{Type, Idt, Table, Password, Edit, Refs != nullptr, Refs ? *Refs : TWCEHistoryRefs()};
            Opened << o;
        };
    }
    void TearDown() override
    {
        WCEActionEntries() = FSaved;
        Layers->Grf->App->Table.reset();
        SetWCEConfig({});
        RegisterGuiWorld::TearDown();
    }
    void Modal(QDialog&) override {}
    // Number 1 on the default level is the lamp SetUp stored. Another number or level gives an
    // identifier without a record.
    static TGrfIdt Lamp(int32_t Number, uint16_t Level = Lamps) { return TGrfIdt::Make(1, Level, 0, Number); }

    std::shared_ptr<TLayers> Layers = std::make_shared<TLayers>();
    QList<TOpened> Opened;

private:
    TWCEActionEntries FSaved;
};

// One row of the action table. Type and Edit matter just where Opens is true; for an action that
// opens nothing the test returns before comparing them.
struct TActionCase
{
    const char* Name;
    TDBAction Action;
    bool Opens;
    uint8_t Type;
    bool Edit;
};
// Found by GoogleTest through the argument's type, so a failing case is printed by its name and
// not as raw bytes.
void PrintTo(const TActionCase& C, std::ostream* Os) { *Os << C.Name; }

class WCEObjectActions : public WCEActionsGui, public testing::WithParamInterface<TActionCase>
{
};

} // namespace

TEST_P(WCEObjectActions, OpenTheObjectsEventsOfTheTypeInTheMode)
{
    const TActionCase& c = GetParam();
    TWCEActions::ActionExecute(c.Action);
    ASSERT_EQ(Opened.size(), c.Opens ? 1 : 0);
    if (!c.Opens) {
        // An action that is not one of the four must be dropped before the application is asked,
        // not merely refused by it.
        EXPECT_TRUE(Layers->Grf->App->Asked.isEmpty());
        return;
    }
    const TOpened& o = Opened[0];
    EXPECT_EQ(o.Type, c.Type);
    EXPECT_EQ(o.Edit, c.Edit);
    EXPECT_EQ(o.Idt, Lamp(1));
    EXPECT_EQ(o.Table, Work);
    EXPECT_EQ(o.Password, QStringLiteral("heslo"));
    // References go along with an edit only. A show action passes a null pointer, because it adds
    // no event that would need the object's type or amount.
    EXPECT_EQ(o.HasRefs, c.Edit);
    if (c.Edit) {
        EXPECT_EQ(o.Refs.ValuesCodebook[0], 4);
        EXPECT_DOUBLE_EQ(o.Refs.CountUnitsMeasure[0], 2.5);
        EXPECT_EQ(o.Refs.UnitMeasure, twceUM_Item);
    }
    // The application is asked exactly once, with the very action that was executed. A second
    // question or another action code would change the list.
    EXPECT_EQ(Layers->Grf->App->Asked, QList<int>{int(c.Action)});
}

// Covers both event types in both modes, plus one foreign action as the counterexample. The lambda
// turns each row's name into the test's name, so the names must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, WCEObjectActions,
    testing::Values(TActionCase{"ShowWorking", dbaShowWCEWorking, true, WCETypeWorking, false},
                    TActionCase{"EditWorking", dbaEditWCEWorking, true, WCETypeWorking, true},
                    TActionCase{"ShowCapital", dbaShowWCECapital, true, WCETypeCapital, false},
                    TActionCase{"EditCapital", dbaEditWCECapital, true, WCETypeCapital, true},
                    TActionCase{"OtherAction", dbaShowPE, false, 0, false}),
    [](const testing::TestParamInfo<TActionCase>& I) { return std::string(I.param.Name); });

TEST_F(WCEActionsGui, AnObjectOutsideTheRegistersLayersOpensNothingForAnyOfTheFour)
{
    const TDBAction actions[] = {dbaShowWCEWorking, dbaEditWCEWorking, dbaShowWCECapital, dbaEditWCECapital};
    // Level 31 is a valid layer that is not registered, and 300 is a number too large for one
    // byte. Both have to end silently, with no browser and no message, for each of the four
    // actions.
    for (const TGrfIdt& idt : {Lamp(1, Poles), Lamp(1, 300)}) {
        Layers->Grf->First = idt;
        for (TDBAction a : actions)
            TWCEActions::ActionExecute(a);
    }
    EXPECT_TRUE(Opened.isEmpty());
    EXPECT_TRUE(Shown.isEmpty());
}

TEST_F(WCEActionsGui, TheEditActionsOpenNothingWithoutTheApplicationsData)
{
    // An object without a record, and a record the application gives nothing for.
    Layers->Grf->First = Lamp(2);
    TWCEActions::EditWCEWorkingExecute();
    Layers->Grf->First = Lamp(1);
    // Now the record exists, as the object is lamp 1 again, but the application declines to give
    // its data. This separates the second reason for opening nothing from the missing record
    // before it.
    Layers->Grf->App->GivesData = false;
    TWCEActions::EditWCECapitalExecute();
    EXPECT_TRUE(Opened.isEmpty());
    EXPECT_TRUE(Shown.isEmpty());
    // The show actions need none.
    TWCEActions::ShowWCECapitalExecute();
    EXPECT_EQ(Opened.size(), 1);
}

TEST_F(WCEActionsGui, ARefusalOrAMissingRightIsAWarningAndOpensNothing)
{
    Layers->Grf->App->Refusal = QStringLiteral("Objekt není v evidenci");
    TWCEActions::ShowWCEWorkingExecute();
    Layers->Grf->App->Refusal.clear();
    // With the refusal cleared, the rights are the only obstacle left. Both are denied at once, so
    // the two messages show that viewing asks for the View right and editing for the Edit right.
    SysAdmin->Denying->Denied << QStringLiteral("Brw\\WCE\\View") << QStringLiteral("Brw\\WCE\\Edit");
    TWCEActions::ShowWCEWorkingExecute();
    TWCEActions::EditWCECapitalExecute();
    EXPECT_TRUE(Opened.isEmpty());
    // The list is compared as a whole, so each of the three calls must give exactly one message,
    // in the order of the calls.
    EXPECT_EQ(Shown, (QStringList{QStringLiteral("Objekt není v evidenci"),
                                  QStringLiteral("Nemáte právo prohlížet provozní a kapitálové události"),
                                  QStringLiteral("Nemáte právo editovat provozní a kapitálové události")}));
}

TEST_F(WCEActionsGui, TheDispatchReachesTheObjectActionsByTheClassName)
{
    RegisterWCEActions();
    // The program's start-up gives the module the event browser's entries.
    EXPECT_TRUE(WCEActionEntries().History);
    EXPECT_TRUE(WCEActionEntries().Review);
    // Registration has just put the real browser's entry in place. Without the double the
    // dispatched action would open that browser and Opened would stay empty.
    InstallDouble();
    // The action travels as a plain integer in the parameter map, and the handler has to turn it
    // back into the action code.
    QVariantMap params{{QStringLiteral("Action"), int(dbaEditWCECapital)}};
    EXPECT_TRUE(RunClassCreator(QStringLiteral("TWCEActions.ActionExecute"), params, QStringLiteral("test")));
    ASSERT_EQ(Opened.size(), 1);
    EXPECT_TRUE(Opened[0].Edit);
    EXPECT_EQ(Opened[0].Type, WCETypeCapital);
    EXPECT_TRUE(IsClassRegistered(TWCEActions::ClassName));
}

namespace {

// Writes each right as one line of name, default groups and description, joining the path parts
// with a backslash. Order, group and wording can then be compared in one go.
class TRightsLog : public IRightsReg
{
public:
    void RegisterRight(const QStringList& Name, TSystemGroup DefaultGroups, const QStringList& Description) override
    {
        Lines << Name.join(u'\\') + QStringLiteral(" | ") + QString::number(DefaultGroups) + QStringLiteral(" | ") +
                     Description.join(u'\\');
    }
    QStringList Lines;
};

} // namespace

TEST_F(WCEActionsGui, TheSixRightsInOrderAndTheVisibilityTheyGive)
{
    TWCEActions module;
    const auto log = std::make_shared<TRightsLog>();
    module.RegisterRights(log);
    const QString p = QStringLiteral("Provozní a kapitálové události");
    const QString u = QString::number(sgUsers), a = QString::number(sgAdministrators);
    // Viewing, editing and deleting in the code books default to users; the rights over the
    // history and the batch setting default to administrators.
    EXPECT_EQ(log->Lines,
              (QStringList{"Brw\\WCE\\View | " + u + " | Seznamy\\" + p + "\\Prohlížení",
                           "Brw\\WCE\\Edit | " + u + " | Seznamy\\" + p + "\\Editace číselníků",
                           "Brw\\WCE\\Delete | " + u + " | Seznamy\\" + p + "\\Mazání číselníků",
                           "Brw\\WCE\\EditHistory | " + a + " | Seznamy\\" + p + "\\Editace historie",
                           "Brw\\WCE\\DeleteHistory | " + a + " | Seznamy\\" + p + "\\Mazání historie",
                           "Tools\\WCE\\SettingHistory | " + a + " | Nástroje\\" + p + "\\Dávkové nastavení historie"}));
    // Denying View must hide the four browsing commands but not the batch command, which depends
    // on its own right.
    SysAdmin->Denying->Denied << QStringLiteral("Brw\\WCE\\View");
    module.RefreshRights(SysAdmin->Denying);
    for (QAction* x : {module.A_WCEFirm, module.A_WCEPrice, module.A_WCELegislative, module.A_WCEHistory})
        EXPECT_FALSE(x->isVisible()) << x->text().toStdString();
    EXPECT_TRUE(module.A_SettingWCEHistory->isVisible());
    // Assigning replaces the whole list, so View is allowed again. The firm command must therefore
    // come back at the next refresh while the batch command disappears.
    SysAdmin->Denying->Denied = {QStringLiteral("Tools\\WCE\\SettingHistory")};
    module.RefreshRights(SysAdmin->Denying);
    EXPECT_TRUE(module.A_WCEFirm->isVisible());
    EXPECT_FALSE(module.A_SettingWCEHistory->isVisible());
    // Reached without the menu the commands still refuse.
    SysAdmin->Denying->Denied << QStringLiteral("Brw\\WCE\\View");
    // Calling the handlers directly passes by the hidden menu items, so each handler has to check
    // its right itself. The two messages follow the order of these calls.
    module.A_WCEFirmExecute();
    module.A_SettingWCEHistoryExecute();
    EXPECT_EQ(Shown, (QStringList{QStringLiteral("Nemáte právo prohlížet provozní a kapitálové události"),
                                  QStringLiteral("Nemáte právo pro dávkové nastavení provozní a kapitálové události")}));
}

TEST_F(WCEActionsGui, TheBatchNeedsTheRegistersLayersASelectionAndNoEditingMode)
{
    int settings = 0;
    // Both entries need some function here, even an empty one. Otherwise DisableMissingPieces
    // would disable the commands for lack of a form and hide the conditions under test.
    WCEActionEntries().Setting = [&] { ++settings; };
    WCEActionEntries().Review = [] {};
    TWCEActions module;
    module.RefreshRights(SysAdmin->Denying);
    const auto modes = std::make_shared<TModes>();
    Map->SetOMD(modes);
    // Recomputes the state on each call and returns a pair: first whether both the firm and the
    // history browser are enabled, second whether the batch is. UpdateActions runs first, so that
    // a missing form has the last word.
    const auto enabled = [&] {
        module.UpdateActions();
        module.DisableMissingPieces();
        return std::make_pair(module.A_WCEFirm->isEnabled() && module.A_WCEHistory->isEnabled(),
                              module.A_SettingWCEHistory->isEnabled());
    };
    EXPECT_EQ(enabled(), std::make_pair(true, true));
    Layers->Grf->Active = false;
    EXPECT_EQ(enabled(), std::make_pair(false, false));
    Layers->Grf->Active = true;
    // An editing mode stops the batch alone; the browsers stay enabled. An inactive file, just
    // before, disabled both.
    modes->Mode = omEditLine;
    EXPECT_EQ(enabled(), std::make_pair(true, false));
    // Viewing modes are no editing.
    modes->Mode = omMeasureDistance;
    EXPECT_EQ(enabled(), std::make_pair(true, true));
    modes->Mode = omNone;
    Layers->Grf->Selected = 0;
    EXPECT_EQ(enabled(), std::make_pair(true, false));
    // The selection is restored before the configuration is emptied, so the missing levels are the
    // only cause left for the disabled batch.
    Layers->Grf->Selected = 3;
    SetWCEConfig({});
    EXPECT_EQ(enabled(), std::make_pair(true, false));
    // A disabled QAction ignores trigger(), and the last check left this one disabled. Enabling it
    // by hand allows the test to show that the action is connected to the Setting entry and calls
    // it once.
    module.A_SettingWCEHistory->setEnabled(true);
    module.A_SettingWCEHistory->trigger();
    EXPECT_EQ(settings, 1);
    // The map would otherwise go on holding this test's mode double.
    Map->SetOMD(nullptr);
}

TEST_F(WCEActionsGui, WithoutTheFormsTheReviewAndTheBatchSayTheyAreNotThere)
{
    // A null entry means that no form has been registered. The two commands that depend on one
    // must be disabled with the reason in their tooltip, while the firm browser needs no entry and
    // stays enabled.
    WCEActionEntries().Review = nullptr;
    WCEActionEntries().Setting = nullptr;
    TWCEActions module;
    module.RefreshRights(SysAdmin->Denying);
    module.UpdateActions();
    module.DisableMissingPieces();
    EXPECT_TRUE(module.A_WCEFirm->isEnabled());
    EXPECT_FALSE(module.A_WCEHistory->isEnabled());
    EXPECT_FALSE(module.A_SettingWCEHistory->isEnabled());
    EXPECT_TRUE(module.A_WCEHistory->toolTip().contains(TMapActionModule::NotBuiltReason));
    EXPECT_TRUE(module.A_SettingWCEHistory->toolTip().contains(TMapActionModule::NotBuiltReason));
}

TEST_F(WCEActionsGui, TheFixedCodeBooksGoThroughTheDatabaseToolsCodeBookManager)
{
    TWCEActions module;
    // Without a code-book manager nothing can be written.
    EXPECT_FALSE(module.RequiredCodebooks());
    const auto tools = std::make_shared<TBooksTools>();
    TIdaError e;
    tools->Books = TCodeBookMgr::Open(Db, QStringLiteral("CodeBook"), QString(), true, e);
    ASSERT_TRUE(tools->Books) << IdaErrorToStr(e).toStdString();
    // The manager reaches the module through the map's database tools, not through a parameter, so
    // the same call that failed before now succeeds.
    Map->SetDbTools(tools);
    EXPECT_TRUE(module.RequiredCodebooks());
    TCodeBookRecs finance;
    // Reading one book back shows that its entries were really stored, beyond the true result. The
    // financing book must hold three entries, with the capital funds as the last.
    ASSERT_TRUE(tools->Books->Read(QStringLiteral("PKUZDROJFINANCOVANI"), finance));
    ASSERT_EQ(finance.size(), 3u);
    EXPECT_EQ(finance[2].Text, QStringLiteral("Kapitálové prostředky"));
    // Gives the map back the fixture's own tools, since this test replaced them.
    Map->SetDbTools(Tools);
}

TEST_F(WCEActionsGui, TheFirmBrowserOpensEditableOnlyWithTheEditRight)
{
    TWCEActions module;
    QList<bool> editable;
    // The hook notes the state of each browser that opens. The first is opened with all rights,
    // the second after Edit is denied while View still holds, so the browser must open both times
    // and only its editability may change.
    OnBrowser = [&](TWCEFirmBrw& B) { editable << B.Editable(); };
    Browse([&] { module.A_WCEFirmExecute(); });
    SysAdmin->Denying->Denied << QStringLiteral("Brw\\WCE\\Edit");
    Browse([&] { module.A_WCEFirmExecute(); });
    EXPECT_EQ(editable, (QList<bool>{true, false}));
}

namespace {

// A main menu that keeps its items as a tree, written out by caption.
class TMenuItem : public IMapMenuItem, public std::enable_shared_from_this<TMenuItem>
{
public:
    TMenuItem(TmnuItemKind Kind, QString Tag) : FKind(Kind), FTag(std::move(Tag)) {}
    TmnuItemKind Kind() const override { return FKind; }
    QString TagName() const override { return FTag; }
    double Position() const override { return -1; }
    // An item with an action takes its caption from that action, as the commands do; a submenu has
    // none and shows the caption set on it.
    QString Caption() const override { return FAction ? FAction->text() : FCaption; }
    QAction* Action() const override { return FAction; }
    // Searches the direct children only. Separators and commands may be added without a tag, so an
    // empty tag must find nothing instead of the first untagged item.
    IMapMenuItemPtr GetItem(const QString& Tag) const override
    {
        for (const auto& i : FItems)
            if (!Tag.isEmpty() && i->TagName() == Tag)
                return i;
        return nullptr;
    }
    // QList::value returns a null pointer for an index out of range, where operator[] would not be
    // allowed.
    IMapMenuItemPtr GetItem(int Ind) const override { return FItems.value(Ind); }
    int ItemCount() const override { return int(FItems.size()); }
    void SetCaption(const QString& Value) override { FCaption = Value; }
    void SetAction(QAction* Value) override { FAction = Value; }
    void SetOnPopup(const TMenuPopupEvent&) override {}
    void SetOnVisible(const TOnVisible&) override {}
    void Build(QWidget*, int) override {}
    // The requested position is ignored and the item goes to the end, so the written tree shows
    // the order in which the module adds its items.
    IMapMenuItemPtr Add(TmnuItemKind Kind, const QString& Tag, double) override
    {
        auto item = std::make_shared<TMenuItem>(Kind, Tag);
        FItems << item;
        return item;
    }
    void Clear() override { FItems.clear(); }
    bool UpdateVisibility(int) override { return true; }
    IMapMenuItemPtr FindItemByCaption(const QString&) const override { return nullptr; }
    QAction* TBItem() const override { return nullptr; }
    // Writes the items in order, separated by commas: a separator as "-", others as tag and
    // caption, with children in square brackets. A submenu tagged WCE with a single command reads
    // "WCE caption [command]".
    QString Tree() const
    {
        QStringList parts;
        for (const auto& i : FItems) {
            if (i->Kind() == mikSeparator) {
                parts << QStringLiteral("-");
                continue;
            }
            QString text = (i->TagName().isEmpty() ? QString() : i->TagName() + u' ') + i->Caption();
            if (i->ItemCount() > 0)
                text += QStringLiteral(" [") + i->Tree() + u']';
            parts << text;
        }
        return parts.join(QStringLiteral(", "));
    }

private:
    TmnuItemKind FKind;
    QString FTag;
    QString FCaption;
    QAction* FAction = nullptr;
    QList<std::shared_ptr<TMenuItem>> FItems;
};

class TMainMenu : public IMapMainMenu
{
public:
    std::shared_ptr<TMenuItem> Browsers = std::make_shared<TMenuItem>(mikItem, QStringLiteral("BrowsersMnu"));
    std::shared_ptr<TMenuItem> Tools = std::make_shared<TMenuItem>(mikItem, QStringLiteral("ToolsMnu"));
    // Knows just the two top menus the register hangs its submenus on. Any other tag gives null.
    IMapMenuItemPtr GetItem(const QString& Tag) const override
    {
        return Tag == Browsers->TagName() ? IMapMenuItemPtr(Browsers)
                                          : Tag == Tools->TagName() ? IMapMenuItemPtr(Tools) : nullptr;
    }
    void SetActiveBrowser(QAction*) override {}
    void SetActiveFind(QAction*) override {}
    QAction* ActiveBrowser() const override { return nullptr; }
    QAction* ActiveFind() const override { return nullptr; }
    IMapMenuItemPtr Add(const QString&, const QString&, double) override { return nullptr; }
    void Build() override {}
    void UpdateVisibility() override {}
};

class TMenuGui : public IMapGUI, public IMapMainMenuSource
{
public:
    TMainMenu Menu;
    void RefreshCfg() override {}
    // The interface asks for a changeable menu from a const method, so the constness is cast away.
    // The menu lives inside this object and must not be used after it is gone.
    IMapMainMenu* MainMenu() const override { return const_cast<TMainMenu*>(&Menu); }
};

} // namespace

TEST_F(WCEActionsGui, TheMenusGetTheRegistersSubmenusOnce)
{
    const auto gui = std::make_shared<TMenuGui>();
    // The fixture's GUI is kept and put back at the end, so the map does not stay bound to this
    // test's menu.
    const IMapGUIPtr saved = Map->GetGUI();
    Map->SetGUI(gui);
    TWCEActions module;
    // Activation may happen more than once in a program's run. The second call must find the
    // submenus already there and add neither another separator nor another submenu, so the trees
    // below hold each of them once.
    module.Activate();
    module.Activate();
    EXPECT_EQ(gui->Menu.Browsers->Tree(),
              QStringLiteral("-, WCE Provozní a kapitálové události [Firmy PKU ..., Ceny PKU ..., "
                             "Legislativní dokumenty PKU ..., -, Přehled historie PKU ...]"));
    EXPECT_EQ(gui->Menu.Tools->Tree(),
              QStringLiteral("-, WCE Provozní a kapitálové události [Dávkové nastavení historie PKU]"));
    Map->SetGUI(saved);
}

} // namespace wceactionstest
