/*
 * Offers the register's commands to the program and checks rights before they run. The constructor
 * creates the actions, Activate hangs them into two menus, RefreshRights decides what is visible
 * and UpdateActions what is enabled. The list commands for firms, prices and legislative documents
 * call their browsers directly, while the history review, the batch setting and the events of one
 * object go through the hooks in WCEActionEntries. Those hooks have to be installed before the
 * module is constructed, because the constructor marks commands whose hook is empty. The four
 * object commands arrive through ActionExecute and end in ObjectAction.
 */
#include "kernel/registers/gui/WCEActions.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapMenuIntf.h"
#include "kernel/base/Messages.h"
#include "kernel/base/OperatingModes.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/grffiles/DbFile.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/registers/WCERequiredCodebooks.h"
#include "kernel/registers/gui/RegisterModules.h"
#include "kernel/registers/gui/WCEFirmBrw.h"
#include "kernel/registers/gui/WCEHistoryBrw.h"
#include "kernel/registers/gui/SettingWCEHistoryDlg.h"
#include "kernel/registers/gui/WCELegislativeBrw.h"
#include "kernel/registers/gui/WCEPriceBrw.h"

#include <QAction>

const QString TWCEActions::ClassName = QStringLiteral("TWCEActions");

// One table for the whole program, built on the first call, so a form may install its hook no
// matter in which order static objects are initialised. The reference lets callers assign hooks as
// well as call them.
TWCEActionEntries& WCEActionEntries()
{
    static TWCEActionEntries entries;
    return entries;
}

namespace {

const QString ModuleName = QStringLiteral("WCEActions");
const QString ListCategory = QStringLiteral("Seznamy\\Provozní a kapitálové události");
const QString Caption = QStringLiteral("Provozní a kapitálové události");
const QString NoViewRight = QStringLiteral("Nemáte právo prohlížet provozní a kapitálové události");

// Joined by JoinPath when a right is asked for. The parts must equal those given to
// RegisterRights, where right("Brw", "View") also builds Brw, WCE, View; a difference would ask
// for a right that was not registered here.
const QStringList ViewRight = {QStringLiteral("Brw"), QStringLiteral("WCE"), QStringLiteral("View")};
const QStringList EditRight = {QStringLiteral("Brw"), QStringLiteral("WCE"), QStringLiteral("Edit")};
const QStringList SettingRight = {QStringLiteral("Tools"), QStringLiteral("WCE"), QStringLiteral("SettingHistory")};

// The modes that leave the data alone; every other one edits.
const TOperatingModeTypes ViewingModes = {omNone,          omGrfSelect, omZoom,  omMoveView,         omRotateView,
                                          omScaleView,     omSkewView,  omMeasureDistance, omFollowContour,
                                          omGeodetic,      omVideo,     omTestIntersection, omStreetView,
                                          omCreateParcel,  OmSetLocation};

// Without a map, a system administration or a rights manager the answer is true, so a program
// without user administration is not locked out.
bool Granted(const QStringList& Right)
{
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    const IRightsMgrPtr rights = admin ? admin->Rights() : nullptr;
    return !rights || rights->HasRight(JoinPath(Right));
}

void Warn(const QString& Text)
{
    // The text goes in as an argument and not as the format, so a percent sign in a message is
    // shown as it stands.
    MessageWarningFmt(QStringLiteral("%s"), {Text});
}

// The register is usable: no tracked process runs and a file is active.
bool Free()
{
    const ILayerGRFPtr grf = GrfLayer();
    return !IsAppState(asProcess) && grf && grf->IsActiveFile();
}

// A mode counts when it is running or is the active one, and a single mode outside ViewingModes is
// enough. A mode added to the enumeration later therefore counts as editing until it is listed
// there.
bool EditingModeRuns()
{
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    if (!omd)
        return false;
    const TOperatingModeTypes running = omd->RunningModes();
    for (unsigned m = 0; m < OperatingModeTypeCount; ++m) {
        const auto mode = TOperatingModeType(m);
        if ((running.Contains(mode) || omd->ActiveMode() == mode) && !ViewingModes.Contains(mode))
            return true;
    }
    return false;
}

// The common path of the four object commands. The application may refuse first, then the object's
// level is checked, then the right; viewing calls the hook straight away, while editing first
// reads the object's record to obtain the references for the event.
void ObjectAction(TDBAction Action, uint8_t Type, bool Edit)
{
    const ILayerGRFPtr grf = GrfLayer();
    const IGrfAppInterfacePtr app = grf ? grf->GetApp() : nullptr;
    QString message;
    // The application supplies the reason for its refusal in message, and that is what the user
    // sees.
    if (app && !app->AcceptAction(Action, message)) {
        Warn(message);
        return;
    }
    if (!grf)
        return;
    const TGrfIdt idt = grf->WorkFirstIdt();
    // The range test stands first, so the level set is asked only about levels up to 255. A level
    // without events ends the command without a message.
    if (idt.Level > 255 || !WCELevelInSet(WCEConfig().EventLevels, idt.Level))
        return;
    const TWCEActionEntries& entries = WCEActionEntries();
    if (!Edit) {
        if (!Granted(ViewRight)) {
            Warn(NoViewRight);
            return;
        }
        if (!entries.History) {
            Warn(TMapActionModule::NotBuiltReason);
            return;
        }
        // Viewing passes false and no references, so the object's database record is not read.
        entries.History(Type, idt, grf->WorkTableName(), grf->WorkPassword(), false, nullptr);
        return;
    }
    if (!Granted(EditRight)) {
        Warn(QStringLiteral("Nemáte právo editovat provozní a kapitálové události"));
        return;
    }
    // Without an application db stays null and the function returns below, so app can be used
    // without a further test after that.
    const std::shared_ptr<IDbFile> db = app ? app->PrimaryWorkDatabase(idt.Level, false, false) : nullptr;
    if (!db)
        return;
    // The buffer is built for the data source of this very database, and Read then fills it with
    // the object's record.
    TidaRecordBuffer rec(db->GetDataSource());
    if (!db->Read(idt, rec.Data(), false))
        return;
    TWCEHistoryRefs refs;
    // Takes the codebook value, the count and the unit from the record just read. When the
    // application cannot supply them, editing ends without a message.
    if (!app->GetDataForWCEFromDbRec(rec.Data(), &refs.ValuesCodebook, &refs.CountUnitsMeasure, &refs.UnitMeasure))
        return;
    if (!entries.History) {
        Warn(TMapActionModule::NotBuiltReason);
        return;
    }
    // refs is a local variable, so the pointer holds only during this call; a History hook that
    // needs the values later has to copy them.
    entries.History(Type, idt, grf->WorkTableName(), grf->WorkPassword(), true, &refs);
}

} // namespace

TWCEActions::TWCEActions(QObject* Owner) : TMapActionModule(Owner)
{
    setObjectName(ModuleName);
    // Takes the handler as a member pointer, so creating and connecting an action stay in one
    // place and no command is left without its handler.
    const auto action = [this](const char* Name, const QString& Category, const char* Text, const char* Hint,
                               void (TWCEActions::*Handler)()) {
        QAction* a = AddAction(QLatin1String(Name), Category, QString::fromUtf8(Text), QString::fromUtf8(Hint), -1, 0);
        connect(a, &QAction::triggered, this, [this, Handler] { (this->*Handler)(); });
        return a;
    };
    A_WCEFirm = action("A_WCEFirm", ListCategory, "Firmy PKU ...", "Správa firem pro PKU", &TWCEActions::A_WCEFirmExecute);
    A_WCEPrice = action("A_WCEPrice", ListCategory, "Ceny PKU ...", "Správa cen pro PKU", &TWCEActions::A_WCEPriceExecute);
    A_WCELegislative = action("A_WCELegislative", ListCategory, "Legislativní dokumenty PKU ...",
                              "Správa legislativních dokumentů pro PKU", &TWCEActions::A_WCELegislativeExecute);
    A_WCEHistory = action("A_WCEHistory", ListCategory, "Přehled historie PKU ...", "Přehled historie PKU",
                          &TWCEActions::A_WCEHistoryExecute);
    A_SettingWCEHistory = action("A_SettingWCEHistory", QStringLiteral("Nástroje"), "Dávkové nastavení historie PKU",
                                 "Dávkové nastavení historie PKU", &TWCEActions::A_SettingWCEHistoryExecute);
    // Forms that are not in the program leave their commands disabled.
    if (!WCEActionEntries().Review)
        MarkNotBuilt(A_WCEHistory);
    // The hooks are tested once, during construction; assigning one later does not by itself
    // remove the mark.
    if (!WCEActionEntries().Setting)
        MarkNotBuilt(A_SettingWCEHistory);
}

// The commands that hang on the view right. The batch setting is left out because it has its own
// right and stricter conditions in UpdateActions.
QList<QAction*> TWCEActions::ListActions() const
{
    return {A_WCEFirm, A_WCEPrice, A_WCELegislative, A_WCEHistory};
}

// May be called repeatedly: an item tagged WCE shows that the menu is already filled, and it is
// then left alone. The two menus are handled independently, so a missing one does not keep the
// commands out of the other.
void TWCEActions::Activate()
{
    IMapMainMenu* menu = MapMainMenu();
    if (!menu)
        return;
    const QString tag = QStringLiteral("WCE");
    if (const IMapMenuItemPtr browsers = menu->GetItem(QStringLiteral("BrowsersMnu"));
        browsers && !browsers->GetItem(tag)) {
        browsers->Add(mikSeparator);
        // The tag given here is what the test above looks for on the next call; without it each
        // call would add another submenu.
        const IMapMenuItemPtr wce = browsers->Add(mikItem, tag);
        wce->SetCaption(Caption);
        wce->Add(mikItem)->SetAction(A_WCEFirm);
        wce->Add(mikItem)->SetAction(A_WCEPrice);
        wce->Add(mikItem)->SetAction(A_WCELegislative);
        wce->Add(mikSeparator);
        wce->Add(mikItem)->SetAction(A_WCEHistory);
    }
    if (const IMapMenuItemPtr tools = menu->GetItem(QStringLiteral("ToolsMnu")); tools && !tools->GetItem(tag)) {
        tools->Add(mikSeparator);
        const IMapMenuItemPtr wce = tools->Add(mikItem, tag);
        wce->SetCaption(Caption);
        wce->Add(mikItem)->SetAction(A_SettingWCEHistory);
    }
}

// Visibility carries the user's right, set by RefreshRights, so a hidden action is kept disabled
// too and cannot be triggered by a shortcut.
void TWCEActions::UpdateActions()
{
    const bool free = Free();
    for (QAction* a : ListActions())
        a->setEnabled(a->isVisible() && free);
    const ILayerGRFPtr grf = GrfLayer();
    // The order matters: free is true only with a layer present, so grf is used only after it. The
    // batch also needs at least one level with events, no editing mode and a selection.
    A_SettingWCEHistory->setEnabled(A_SettingWCEHistory->isVisible() && free && WCEConfig().EventLevels.any() &&
                                    !EditingModeRuns() && grf->SelectCount() > 0);
}

void TWCEActions::RegisterRights(const IRightsRegPtr& Rights)
{
    TMapActionModule::RegisterRights(Rights);
    if (!Rights)
        return;
    // Builds the path of texts shown for a right, parallel to the path of keys built by the next
    // lambda. Only the keys are used when a right is checked.
    const auto describe = [](const char* Section, const char* Leaf) {
        return QStringList{QString::fromUtf8(Section), Caption, QString::fromUtf8(Leaf)};
    };
    const auto right = [](const char* Section, const char* Operation) {
        return QStringList{QString::fromLatin1(Section), QStringLiteral("WCE"), QString::fromLatin1(Operation)};
    };
    Rights->RegisterRight(right("Brw", "View"), sgUsers, describe("Seznamy", "Prohlížení"));
    Rights->RegisterRight(right("Brw", "Edit"), sgUsers, describe("Seznamy", "Editace číselníků"));
    Rights->RegisterRight(right("Brw", "Delete"), sgUsers, describe("Seznamy", "Mazání číselníků"));
    // Changing or deleting recorded history and the batch setting are registered for
    // administrators, while the codebook rights above are registered for users.
    Rights->RegisterRight(right("Brw", "EditHistory"), sgAdministrators, describe("Seznamy", "Editace historie"));
    Rights->RegisterRight(right("Brw", "DeleteHistory"), sgAdministrators, describe("Seznamy", "Mazání historie"));
    Rights->RegisterRight(right("Tools", "SettingHistory"), sgAdministrators,
                          describe("Nástroje", "Dávkové nastavení historie"));
}

// Only visibility is set here; the enabled state follows from it in the next UpdateActions. A null
// manager shows everything, in line with Granted.
void TWCEActions::RefreshRights(const IRightsMgrPtr& Rights)
{
    const bool view = !Rights || Rights->HasRight(JoinPath(ViewRight));
    for (QAction* a : ListActions())
        a->setVisible(view);
    A_SettingWCEHistory->setVisible(!Rights || Rights->HasRight(JoinPath(SettingRight)));
}

// A missing map, tool manager or codebook manager gives false, the same as codebooks that are not
// satisfied.
bool TWCEActions::RequiredCodebooks()
{
    const IDbToolsMgrPtr tools = Map ? Map->GetDbTools() : nullptr;
    const std::shared_ptr<ICodeBookMgr> books = tools ? tools->GetCodeBook() : nullptr;
    return books && WCERequiredCodebooks(*books);
}

// The view right is tested again when the command runs, whatever the state of the menu. The edit
// right does not block the command; it is passed to the browser as its argument.
void TWCEActions::A_WCEFirmExecute()
{
    if (!Granted(ViewRight))
        return Warn(NoViewRight);
    TWCEFirmBrw::Execute(Granted(EditRight));
}

void TWCEActions::A_WCEPriceExecute()
{
    if (!Granted(ViewRight))
        return Warn(NoViewRight);
    TWCEPriceBrw::Execute(Granted(EditRight));
}

void TWCEActions::A_WCELegislativeExecute()
{
    if (!Granted(ViewRight))
        return Warn(NoViewRight);
    TWCELegislativeBrw::Execute(Granted(EditRight));
}

void TWCEActions::A_WCEHistoryExecute()
{
    if (!Granted(ViewRight))
        return Warn(NoViewRight);
    // An empty hook makes the command do nothing, without a message.
    if (WCEActionEntries().Review)
        WCEActionEntries().Review();
}

void TWCEActions::A_SettingWCEHistoryExecute()
{
    // Only the batch right is required here; the view right of the lists is not asked for.
    if (!Granted(SettingRight))
        return Warn(QStringLiteral("Nemáte právo pro dávkové nastavení provozní a kapitálové události"));
    if (WCEActionEntries().Setting)
        WCEActionEntries().Setting();
}

// Actions other than these four are ignored, so the module can be handed any database action.
// Example: dbaEditWCECapital goes to EditWCECapitalExecute, which calls ObjectAction with
// WCETypeCapital and Edit true.
void TWCEActions::ActionExecute(TDBAction Action)
{
    switch (Action) {
    case dbaShowWCEWorking:
        ShowWCEWorkingExecute();
        break;
    case dbaEditWCEWorking:
        EditWCEWorkingExecute();
        break;
    case dbaShowWCECapital:
        ShowWCECapitalExecute();
        break;
    case dbaEditWCECapital:
        EditWCECapitalExecute();
        break;
    default:
        break;
    }
}

// This and the next three differ only in the action, the event type and the edit flag. The action
// must match the other two, because the application accepts or refuses by it while ObjectAction
// works by the type and the flag.
void TWCEActions::ShowWCEWorkingExecute()
{
    ObjectAction(dbaShowWCEWorking, WCETypeWorking, false);
}

void TWCEActions::EditWCEWorkingExecute()
{
    ObjectAction(dbaEditWCEWorking, WCETypeWorking, true);
}

void TWCEActions::ShowWCECapitalExecute()
{
    ObjectAction(dbaShowWCECapital, WCETypeCapital, false);
}

void TWCEActions::EditWCECapitalExecute()
{
    ObjectAction(dbaEditWCECapital, WCETypeCapital, true);
}

void RegisterWCEActions()
{
    // The event browser is in the program: its entries come first, so that
    // the module's commands find them.
    TWCEHistoryBrw::Register();
    TSettingWCEHistoryDlg::Register();
    // No application of ours registers the module; one that wants the
    // register's menus runs it by this class name.
    RegisterRegisterModule<TWCEActions>(ModuleName);
}
