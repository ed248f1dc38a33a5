/*
 * Holds the program's actions, tool bars, tool windows and action modules together and drives them
 * through start, update, configuration and shutdown. Action modules register their actions by
 * case-folded name; configuration is then loaded and the custom bars are built, and Activate
 * records the default keys, applies the user's keys, builds the main menu and opens the gate for
 * updates. From then on RefreshControls gathers requests into one posted UpdateControls, which
 * runs from the modules outward to bars, tool windows, main frame and map windows. That pass ends
 * in ShareShortCuts, because which action may hold a shared key depends on the enabled states just
 * set. Bars and tool windows are kept in guarded lists and read as snapshots through Live, since
 * their owner window can delete them first.
 */
#include "kernel/gui/MapGUI.h"

#include "kernel/base/gui/HintMarkup.h"

#include "kernel/gui/CustomToolBarsEdit.h"
#include "kernel/gui/ShortCutsEdit.h"
#include "kernel/gui/TbCustom.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/Xml.h"
#include "kernel/controls/Resources.h"
#include "kernel/display/TwPreview.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/TemplateDlg.h"
#include "kernel/forms/ToolScale.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/ida/IdaIntf.h"

#include <QAction>
#include <QApplication>
#include <QCollator>
#include <QDockWidget>
#include <QMenu>
#include <QSet>
#include <QToolBar>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <exception>

namespace {

// Folded names are the registry's keys, so "ZoomIn" and "zoomin" are one action, both when
// registering and when a stored shortcut is matched to it.
QString Fold(const QString& Name) { return Name.toCaseFolded(); }

// Runs Step; an exception is written to the log as Who + ".UpdateControls: "
// and its message, and the caller goes on.
template <class F>
void Guarded(const QString& Who, F&& Step)
{
    // One failing tool must not keep the others from being updated. Something thrown that is
    // neither of these two types still leaves the function and ends the whole pass.
    try {
        Step();
    } catch (const Exception& e) {
        WriteLogLine(mtErr, Who + QStringLiteral(".UpdateControls: ") + e.Message());
    } catch (const std::exception& e) {
        WriteLogLine(mtErr, Who + QStringLiteral(".UpdateControls: ") + QString::fromUtf8(e.what()));
    }
}

// The class name serves as a key in the modules' configuration sections and in saved views, so
// renaming a tool's class cuts it off from data stored under the old name.
QString ClassOf(const QObject* O) { return QString::fromLatin1(O->metaObject()->className()); }

// The live entries of a list of guarded tools, in order.
template <class T>
QList<T*> Live(const QList<QPointer<T>>& List)
{
    // The result is a copy of plain pointers: changes to the guarded list do not disturb a loop
    // over it, but a tool deleted during the loop leaves a dangling pointer in the copy.
    QList<T*> result;
    for (const QPointer<T>& p : List)
        if (p)
            result << p.data();
    return result;
}

// The object name is appended to these prefixes, which makes it part of the stored format of bars
// and windows.
const QString cToolBarsSection = QStringLiteral("ToolBars\\Map\\");
const QString cToolWinsSection = QStringLiteral("ToolWins\\Map\\");
// Both groups and tools in a saved view are nodes of this name; GetToolVisibility writes them and
// FindLdItem looks for them.
const QString cLdItem = QStringLiteral("ld-item");
const QString cCustomToolBarsSection = QStringLiteral("CustomToolBars");
const QString cShortCutsSection = QStringLiteral("ShortCuts");
// The dynamic property of an action with the keys it holds back.
const char* const cHeldBackKeys = "karboHeldBackKeys";

// The keys an action is assigned: those it holds and those it holds back.
QList<QKeySequence> AssignedKeys(const QAction* Action)
{
    // ShareShortCuts takes keys away from actions, so shortcuts() alone does not tell what was
    // assigned. An action that holds F5 while Ctrl+D is held back yields both, the held one first.
    QList<QKeySequence> keys = Action->shortcuts();
    for (const QKeySequence& k : Action->property(cHeldBackKeys).value<QList<QKeySequence>>())
        if (!keys.contains(k))
            keys << k;
    return keys;
}

} // namespace

// ControlSize is a percentage of the 16-pixel base image: 100 gives 16, 150 gives 24, and 110
// gives 17.6, rounded to 18.
int GuiImageSize(int ControlSize) { return int(std::lrint(ControlSize * 16 / 100.0)); }

// ---- TMapActions ------------------------------------------------------------

void TMapActions::RegisterAction(QAction* Action)
{
    if (!Action)
        return;
    // An action needs an object name before it comes here: an empty name is refused with the same
    // exception as a duplicate one.
    const QString key = Fold(Action->objectName());
    if (key.isEmpty() || FByName.contains(key))
        throw Exception(QStringLiteral("String list does not allow duplicates"));
    FByName.insert(key, Action);
    // Inserting at the lower bound keeps FNames sorted, so access by index runs in name order,
    // while FOrder keeps the order of registration that ShareShortCuts relies on.
    FNames.insert(std::lower_bound(FNames.begin(), FNames.end(), key), key);
    FOrder.append(Action);
    // The key is captured now, so a later change of the object name does not matter. When the
    // signal comes the object is no longer a QAction, so its address is only compared and never
    // followed.
    FConnections << QObject::connect(Action, &QObject::destroyed, [this, key, Action] {
        if (FByName.value(key) == Action) {
            FByName.remove(key);
            FNames.removeOne(key);
        }
        FOrder.removeAll(Action);
    });
}

TMapActions::~TMapActions()
{
    // These connections have no receiver object that would end them, and their lambdas hold this.
    // An action that outlives the registry would otherwise call into a destroyed one.
    for (const QMetaObject::Connection& c : std::as_const(FConnections))
        QObject::disconnect(c);
}

QAction* TMapActions::Find(const QString& Name) { return FByName.value(Fold(Name)); }

QAction* TMapActions::Action(int Index) const
{
    // An index outside the list gives null, and callers that loop over the indexes test for null
    // as well.
    return Index >= 0 && Index < FNames.size() ? FByName.value(FNames.at(Index)) : nullptr;
}

std::vector<std::pair<QString, TShortCut>> TMapActions::ShortCuts() const
{
    // Runs in folded-name order but returns each name in the action's own spelling. Actions
    // without a key, whose shortcut code is 0, are left out, and of several keys just the primary
    // one counts.
    std::vector<std::pair<QString, TShortCut>> result;
    for (const QString& key : FNames)
        if (QAction* a = FByName.value(key))
            if (const TShortCut s = KeySequenceToShortCut(a->shortcut()))
                result.emplace_back(a->objectName(), s);
    return result;
}

QList<QAction*> TMapActions::InRegistrationOrder() const
{
    return FOrder;
}

// ---- TMapActionModule -------------------------------------------------------

TMapActionModule::TMapActionModule(QObject* Owner) : QObject(Owner) {}

TMapActionModule::~TMapActionModule() = default;

QAction* TMapActionModule::AddAction(const QString& Name, const QString& Caption, TShortCut ShortCut)
{
    // The module is the parent, so the action lives as long as the module. It can be found by name
    // only after RegisterActions has run.
    auto* a = new QAction(Caption, this);
    a->setObjectName(Name);
    a->setShortcut(ShortCutToKeySequence(ShortCut));
    Actions << a;
    return a;
}

QAction* TMapActionModule::AddAction(const QString& Name, const QString& Category, const QString& Caption,
                                     const QString& Hint, int Image, TShortCut ShortCut)
{
    QAction* a = AddAction(Name, Caption, ShortCut);
    a->setProperty("Category", Category);
    a->setToolTip(Hint);
    a->setStatusTip(Hint);
    // A negative image number means the action has no image.
    if (Image >= 0)
        SetActionImage(a, Image);
    return a;
}

void TMapActionModule::LoadConfiguration(const IMapCfgStoragePtr&, const QString&) {}
void TMapActionModule::SaveConfiguration(const IMapCfgStoragePtr&, const QString&) {}
void TMapActionModule::RegisterRights(const IRightsRegPtr&) {}
void TMapActionModule::RefreshRights(const IRightsMgrPtr&) {}

void TMapActionModule::RegisterActions()
{
    // The registry is reached through the global Map. If Map offers no TMapGUI at this moment, the
    // actions stay unregistered and no error is raised.
    TMapGUI* gui = MapGUI();
    if (!gui)
        return;
    for (QAction* a : Actions)
        gui->Actions().RegisterAction(a);
}

void TMapActionModule::RequireClass(QAction* Action, const QString& ClassName)
{
    // The test is stored rather than its result, so a class registered later makes the action
    // available at the next update. ClassName is captured by value because the test outlives this
    // call.
    RequirePiece(Action, [ClassName] { return IsClassRegistered(ClassName); }, MissingClassReason(ClassName));
}

void TMapActionModule::RequirePiece(QAction* Action, std::function<bool()> Available, const QString& Reason)
{
    if (Action)
        FRequiredPieces.append({Action, std::move(Available), Reason});
}

const QString TMapActionModule::NotBuiltReason = QStringLiteral("Tato funkce v programu zatím chybí");

void TMapActionModule::MarkNotBuilt(QAction* Action)
{
    // The condition is constantly false, so each update disables the action again whatever
    // UpdateActions decided.
    RequirePiece(Action, [] { return false; }, NotBuiltReason);
}

void TMapActionModule::RequireData(QAction* Action, std::function<bool()> HasData, const QString& What)
{
    RequirePiece(Action, std::move(HasData), What + QStringLiteral(" nemá zatím data"));
}

bool TMapActionModule::TableHasData(const QString& Database, const QString& Table)
{
    // A table counts as having data once it exists in the default session; its rows are not looked
    // at. Without a database manager or with an empty database name the answer is false.
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    return ida && !Database.isEmpty() && ida->TableExists(ida->GetDefaultSession(), Database, Table);
}

namespace {

// Begins a hint that carries a reason. The whole layout is this prefix, the reason, a backslash
// and the action's plain hint, as in "%LOGTEXT:No file\Save".
const QString cReasonPrefix = QStringLiteral("%LOGTEXT:");

// The action takes its own hint back when it carries Reason.
void DropReasonHint(QAction& Action, const QString& Reason)
{
    // Only a hint with exactly this reason is undone. When an action has several requirements, one
    // that is met must not wipe out the reason set by another that is not.
    const QString tip = HintMarkup(Action);
    if (!tip.startsWith(cReasonPrefix + Reason + QLatin1Char('\\')))
        return;
    // What follows the last backslash is the plain hint: "%LOGTEXT:No file\Save" becomes "Save"
    // again.
    SetHintMarkup(Action, tip.mid(tip.lastIndexOf(QLatin1Char('\\')) + 1));
}

} // namespace

const QString TMapActionModule::BusyReason = QStringLiteral("Právě probíhá kreslení nebo identifikace!");
const QString TMapActionModule::NoActiveFileReason = QStringLiteral("Není zvolen aktivní soubor!");

QString TMapActionModule::ModesRunningReason(const QString& Modes)
{
    return QStringLiteral("Příkaz nelze zahájit, dokud běží režim %1 (ukončí jej „Režimy → Přerušit režim“)!").arg(Modes);
}

void TMapActionModule::DisableMissingPieces()
{
    // Runs after UpdateActions and never enables anything; the enabled state was set earlier in
    // the same pass. With two unmet requirements the later one in the list decides the reason
    // shown.
    for (const TRequiredPiece& p : FRequiredPieces) {
        if (!p.Action)
            continue;
        if (!p.Available()) {
            p.Action->setEnabled(false);
            SetReasonHint(*p.Action, p.Reason);
        } else {
            // The piece or the data came: the action's own hint again.
            DropReasonHint(*p.Action, p.Reason);
        }
    }
    // Every action is disabled while a process runs; one that names no
    // reason of its own names the process.
    const bool busy = IsAppState(asProcess);
    for (QAction* a : Actions) {
        // A hint that already begins with the prefix is kept, so a more specific reason wins over
        // the busy one. Once the process ends, just the busy text is taken back.
        if (busy && !a->isEnabled() && a->isVisible() && !HintMarkup(*a).startsWith(cReasonPrefix))
            SetReasonHint(*a, BusyReason);
        else if (!busy)
            DropReasonHint(*a, BusyReason);
    }
}

QString TMapActionModule::ReasonHint(const QString& Reason, const QString& Hint)
{
    QString reason = Reason;
    // The backslash separates reason from hint, so one inside the reason would move the cut. A
    // reason "a\b" is therefore stored as "a/b".
    reason.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Takes the plain part even from a hint that already carries a reason, so reasons replace each
    // other instead of piling up. Without a backslash lastIndexOf gives -1 and mid(0) returns the
    // whole hint.
    const QString plain = Hint.mid(Hint.lastIndexOf(QLatin1Char('\\')) + 1);
    return QStringLiteral("%LOGTEXT:") + reason + QLatin1Char('\\') + plain;
}

void TMapActionModule::SetReasonHint(QAction& Action, const QString& Reason)
{
    // Most updates leave the hint as it was: it is compared in place before
    // a new one is built.
    const QString& prefix = cReasonPrefix;
    const QString current = HintMarkup(Action);
    const qsizetype cut = current.lastIndexOf(QLatin1Char('\\'));
    // The hint is unchanged when its last backslash stands right behind the wanted reason: the
    // prefix has 9 characters, so a reason of 7 puts it at index 16. A reason with a backslash of
    // its own never matches its stored form and is always built anew.
    if (cut == prefix.size() + Reason.size() && current.startsWith(prefix) &&
        QStringView(current).mid(prefix.size(), Reason.size()) == Reason && !Reason.contains(QLatin1Char('\\')))
        return;
    SetHintMarkup(Action, ReasonHint(Reason, current));
}

// ---- TMapGUI ------------------------------------------------------------------

TMapGUI* MapGUI() { return Map ? dynamic_cast<TMapGUI*>(Map->GetGUI().get()) : nullptr; }

// A null MainForm is allowed: there are then no map windows, no window to hold back from painting,
// and tools are made without an owner.
TMapGUI::TMapGUI(IMapMainFrame* MainForm) : FMainFrame(MainForm), FMainWidget(MainForm ? MainForm->Control() : nullptr)
{
    if (MainForm)
        FMapWindows = MainForm->MakeMapWindows();
    // The window does not lay its docks out again until the activation.
    if (FMainWidget)
        FMainWidget->setUpdatesEnabled(false);
}

TMapGUI::~TMapGUI()
{
    // The registry owns its tools: bars first, then windows, then modules.
    for (TMapToolBar* bar : Live(FToolBars))
        delete bar;
    FToolBars.clear();
    for (TMapToolWindow* win : Live(FToolWins))
        delete win;
    FToolWins.clear();
    // The member list is emptied and the modules are disconnected before deletion, so their
    // destroyed signals do not edit the list that is being walked.
    const QList<TMapActionModule*> modules = FActionMd;
    FActionMd.clear();
    for (TMapActionModule* m : modules) {
        disconnect(m, nullptr, this, nullptr);
        delete m;
    }
    // Ends the hold set in the constructor in case Activate never ran; a window that outlives the
    // registry would otherwise stay unpainted.
    if (FMainWidget)
        FMainWidget->setUpdatesEnabled(true);
}

IMapMainForm* TMapGUI::GetMainForm() { return MainForm(); }

void TMapGUI::CloseMapWindows()
{
    if (FMapWindows)
        FMapWindows->CloseAll();
}

void TMapGUI::RegisterActionModule(TMapActionModule* Module)
{
    if (!Module)
        return;
    Module->setParent(this);
    try {
        // Registration may fail half way, for instance on a duplicate name. Deleting the module
        // then deletes its actions, and their destroyed signals take the names already entered out
        // of the registry. The caller must not use the module after the exception.
        Module->RegisterActions();
    } catch (...) {
        delete Module;
        throw;
    }
    FActionMd.push_back(Module);
    // By the time it is destroyed the object is no module any more: the
    // pointer kept here is removed, never the object cast.
    connect(Module, &QObject::destroyed, this, [this, Module] { FActionMd.removeAll(Module); });
}

TMapActionModule* TMapGUI::FindActionModule(const QString& Name) const
{
    // With several modules of one name the first registered is returned.
    for (TMapActionModule* m : FActionMd)
        if (m->objectName().compare(Name, Qt::CaseInsensitive) == 0)
            return m;
    return nullptr;
}

namespace {

// A tool of Class made by Make for Owner; a class that does not descend
// from Tool raises Refusal before anything is made.
template <class Tool>
Tool* MadeTool(const QMetaObject& Class, const std::function<Tool*(QWidget*)>& Make, QWidget* Owner,
               const QString& Refusal)
{
    // The class is checked before Make is called, so a refused class leaves no half-registered
    // widget behind. A Make that returns null is refused with the same message.
    if (!Class.inherits(&Tool::staticMetaObject) || !Make)
        throw Exception(Refusal);
    Tool* tool = Make(Owner);
    if (!tool)
        throw Exception(Refusal);
    return tool;
}

} // namespace

QWidget* TMapGUI::ToolOwner() const { return MainForm() ? FMainFrame->Control() : nullptr; }

QObject* TMapGUI::RegisterToolBar(const QMetaObject& Class, const std::function<TMapToolBar*(QWidget*)>& Make)
{
    TMapToolBar* bar = MadeTool(Class, Make, ToolOwner(),
                                QStringLiteral("Not a TMapToolBar descendant!"));
    // The main window may be the bar's parent and delete it; the guarded entry then turns null and
    // the bar disappears from ToolBars() without being unregistered.
    FToolBars << bar;
    return bar;
}

QObject* TMapGUI::RegisterToolWindow(const QMetaObject& Class, const std::function<TMapToolWindow*(QWidget*)>& Make)
{
    TMapToolWindow* win = MadeTool(Class, Make, ToolOwner(),
                                   QStringLiteral("Not a TMapToolWindow descendant!"));
    FToolWins << win;
    return win;
}

QObject* TMapGUI::FindToolBar(const QMetaObject& Class)
{
    // Searches from the end, so the latest registered bar of the class is found. The class must
    // match exactly; a bar of a derived class is passed over.
    const QList<TMapToolBar*> bars = ToolBars();
    for (auto it = bars.rbegin(); it != bars.rend(); ++it)
        if ((*it)->metaObject() == &Class)
            return *it;
    return nullptr;
}

TMapToolWindow* TMapGUI::FindToolWindow(const QMetaObject& Class) const
{
    // Same rule as for bars: exact class, latest registered first.
    const QList<TMapToolWindow*> wins = ToolWindows();
    for (auto it = wins.rbegin(); it != wins.rend(); ++it)
        if ((*it)->metaObject() == &Class)
            return *it;
    return nullptr;
}

QList<TMapToolBar*> TMapGUI::ToolBars() const { return Live(FToolBars); }
QList<TMapToolWindow*> TMapGUI::ToolWindows() const { return Live(FToolWins); }

void TMapGUI::LoadConfiguration(const IMapCfgStoragePtr& Cfg)
{
    // The templates have to be read first, because the custom bars are built from their text
    // further down. Without Cfg the templates stay as they are and the tools get just their
    // properties.
    if (Cfg) {
        CustomToolBarsTemplate = TTemplateDlg::LoadCfg(Cfg, cCustomToolBarsSection, tmCustomToolbars, QString());
        ShortCutsTemplate = TTemplateDlg::LoadCfg(Cfg, cShortCutsSection, tmShortCuts, QString());
    }
    for (TMapToolBar* bar : ToolBars())
        bar->SetProperties();
    for (TMapToolWindow* win : ToolWindows())
        win->SetProperties();
    for (TMapActionModule* m : FActionMd)
        m->SetProperties();
    // The custom bars set their own properties as they are built.
    BuildCustomToolBars();
    if (!Cfg)
        return;
    // The tools' places are the user's desktop; the configuration manager
    // hands that same storage over as Cfg.
    const IMapCfgStoragePtr dyn = Map && Map->GetCfg() ? Map->GetCfg()->GetDyn() : nullptr;
    const IMapCfgStoragePtr desktop = dyn ? dyn : Cfg;
    // The list is taken anew after BuildCustomToolBars, so the places of the custom bars are
    // restored along with those of the built-in ones.
    for (TMapToolBar* bar : ToolBars())
        bar->LoadConfiguration(desktop, cToolBarsSection + bar->objectName());
    // Arranging needs the loaded places of all bars, so it waits until the loop above is done.
    TMapToolBar::ArrangeDocked(ToolBars());
    for (TMapToolWindow* win : ToolWindows())
        win->LoadConfiguration(desktop, cToolWinsSection + win->objectName());
    // Locking follows the restoring of bars and windows, because it goes over the bars and docks
    // that the main window has at that moment.
    SetLockTools(Cfg->ReadBoolean(QStringLiteral("Docks\\Map"), QStringLiteral("LockTools"), false));
    for (TMapActionModule* m : FActionMd)
        m->LoadConfiguration(desktop, QStringLiteral("ActionModules\\Map\\") + ClassOf(m));
}

void TMapGUI::SaveConfiguration(const IMapCfgStoragePtr& Cfg)
{
    if (!Cfg)
        return;
    if (FMapWindows)
        FMapWindows->SaveConfiguration(Cfg);
    TMapToolBar::NoteDockPlaces(ToolBars());
    for (TMapToolBar* bar : ToolBars())
        bar->SaveConfiguration(Cfg, cToolBarsSection + bar->objectName());
    for (TMapToolWindow* win : ToolWindows())
        win->SaveConfiguration(Cfg, cToolWinsSection + win->objectName());
    const IMapCfgStoragePtr dyn = Map && Map->GetCfg() ? Map->GetCfg()->GetDyn() : nullptr;
    const IMapCfgStoragePtr desktop = dyn ? dyn : Cfg;
    for (TMapActionModule* m : FActionMd)
        m->SaveConfiguration(desktop, QStringLiteral("ActionModules\\Map\\") + ClassOf(m));
    Cfg->WriteBoolean(QStringLiteral("Docks\\Map"), QStringLiteral("LockTools"), FLockTools);
    TTemplateDlg::SaveCfg(Cfg, cCustomToolBarsSection, CustomToolBarsTemplate);
    TTemplateDlg::SaveCfg(Cfg, cShortCutsSection, ShortCutsTemplate);
}

void TMapGUI::BuildCustomToolBars()
{
    // Goes backwards so that removing an entry does not shift those still to be visited. Entries
    // whose bar is already gone are swept out too; deleting their null pointer does nothing.
    for (qsizetype i = FToolBars.size() - 1; i >= 0; --i) {
        TMapToolBar* bar = FToolBars.at(i).data();
        if (!bar || qobject_cast<TTbCustom*>(bar)) {
            FToolBars.removeAt(i);
            delete bar;
        }
    }
    // An empty text is the normal state of a user without custom bars and is no error. The old
    // custom bars are already gone at this point, so this is also how the last one disappears.
    if (CustomToolBarsTemplate.Data.isEmpty())
        return;
    TXmlDocument doc;
    if (!doc.LoadFromXml(CustomToolBarsTemplate.Data) || !doc.DocumentElement()) {
        WriteLogLine(mtErr, QStringLiteral("Uživatelské nástrojové panely nelze načíst"));
        return;
    }
    const IXmlNodePtr root = doc.DocumentElement();
    QWidget* owner = MainForm() ? FMainFrame->Control() : nullptr;
    // Each top-level "Toolbar" node gives one bar, in document order; nodes of other names are
    // skipped. Two such nodes and one unknown node therefore make two bars.
    for (int i = 0; i < root->ChildCount(); ++i) {
        const IXmlNodePtr node = root->GetChildNodes(i);
        if (!node || node->Name().compare(QStringLiteral("Toolbar"), Qt::CaseInsensitive) != 0)
            continue;
        auto* bar = TMapToolBar::Create<TTbCustom>(owner);
        bar->SetProperties();
        bar->CreateActions(node);
        FToolBars << bar;
    }
}

void TMapGUI::CustomToolBarsEdit()
{
    // The bars' places and switches survive their rebuilding.
    const IMapCfgStoragePtr kept = TMapCfgStorage::Create();
    // Stored in a temporary storage by object name. After the rebuild a bar under the same name
    // gets its place back, while a new or renamed one finds no entry.
    for (TMapToolBar* bar : ToolBars())
        if (qobject_cast<TTbCustom*>(bar))
            bar->SaveConfiguration(kept, bar->objectName());
    // When the dialog reports no change, the existing bars are left alone and the temporary
    // storage is simply dropped.
    if (!TTemplateDlg::Execute<TCustomToolBarsEdi>(tmCustomToolbars, QString(), CustomToolBarsTemplate))
        return;
    BuildCustomToolBars();
    for (TMapToolBar* bar : ToolBars())
        if (qobject_cast<TTbCustom*>(bar)) {
            bar->LoadConfiguration(kept, bar->objectName());
            // The bars are new objects that no update pass has reached yet, so their controls are
            // set at once.
            bar->UpdateControls();
        }
}

void TMapGUI::ShortCutsEdit()
{
    if (TTemplateDlg::Execute<TShortCutsEdi>(tmShortCuts, QString(), ShortCutsTemplate))
        ApplyShortCuts(ShortCutsTemplate.Data);
}

namespace {

// Writes one line per pair of registered actions that are assigned the
// same key, in the order of the action names: Qt would run neither of them,
// the registry lends the key to one at a time, and the user settles it in
// the shortcut editor. The program's own keys share on purpose (a command
// of the object tool bar and its twin of the graphic edit): such a pair is
// noted, a pair the user's own assignment made is a warning.
void WarnSharedShortCuts(TMapActions& Actions, const std::function<bool(QAction*, const QKeySequence&)>& ByDefault)
{
    // A QHash has no order of its own. This list remembers the order in which keys first appear,
    // which makes the log lines come out in action-name order.
    QList<QKeySequence> keys;
    QHash<QKeySequence, QList<QAction*>> holders;
    for (int i = 0; i < Actions.Count(); ++i) {
        QAction* a = Actions.Action(i);
        if (!a)
            continue;
        // Held-back keys have to count: ApplyShortCuts has already shared the keys by now, so the
        // live shortcuts alone would show no conflict.
        for (const QKeySequence& k : AssignedKeys(a)) {
            if (k.isEmpty())
                continue;
            if (!holders.contains(k))
                keys << k;
            holders[k] << a;
        }
    }
    for (const QKeySequence& k : keys) {
        const QList<QAction*>& list = holders.value(k);
        // Each unordered pair is reported once: three actions on one key give three lines, 1-2,
        // 1-3 and 2-3.
        for (qsizetype i = 0; i < list.size(); ++i)
            for (qsizetype j = i + 1; j < list.size(); ++j)
                WriteLogLine(ByDefault(list.at(i), k) && ByDefault(list.at(j), k) ? mtInf : mtWrn,
                             QStringLiteral("Akce %1 a %2 mají stejnou klávesovou zkratku %3")
                                        .arg(list.at(i)->objectName(), list.at(j)->objectName(),
                                             k.toString(QKeySequence::PortableText)));
    }
}

} // namespace

void TMapGUI::Activate()
{
    // Modules come first, so that bars and windows are activated when the modules' actions are
    // ready.
    for (TMapActionModule* m : FActionMd)
        m->Activate();
    for (TMapToolBar* bar : ToolBars())
        bar->Activate();
    for (TMapToolWindow* win : ToolWindows())
        win->Activate();
    // Must stand between the activation of the tools and the user's keys: earlier it would miss
    // keys set during activation, later it would record the user's keys as defaults.
    FDefaultShortCuts = FActions.ShortCuts();
    // Sorted again with the very comparison that the binary search in DefaultShortCut uses; the
    // registry's order comes from comparing folded names and need not agree with it.
    std::sort(FDefaultShortCuts.begin(), FDefaultShortCuts.end(), [](const auto& A, const auto& B) {
        return A.first.compare(B.first, Qt::CaseInsensitive) < 0;
    });
    ApplyShortCuts(ShortCutsTemplate.Data);
    // A key counts as the program's own only when it equals the recorded default. If A has F5 by
    // default and the user gives F5 to B, the test fails for B and the pair is logged as a
    // warning.
    WarnSharedShortCuts(FActions, [this](QAction* A, const QKeySequence& Key) {
        return DefaultShortCut(A->objectName()) == KeySequenceToShortCut(Key);
    });
    BuildMainMenu();
    // Opens UpdateControls. It is set before RefreshCfg, which hands the rights on only when the
    // registry is activated.
    FActivated = true;
    RefreshRights();
    RefreshCfg();
    if (FMainWidget) {
        // Lifted after the tools have their rights and configured sizes, so the window is laid out
        // once instead of after each step.
        FMainWidget->setUpdatesEnabled(true);
        // Windows of their own made under the window while it was held (the
        // floating tool windows) took the hold over, and enabling the main
        // window leaves windows of their own as they are: they would never
        // paint.
        for (QWidget* w : FMainWidget->findChildren<QWidget*>())
            if (w->isWindow() && !w->updatesEnabled())
                w->setUpdatesEnabled(true);
    }
    // A floating tool window's host may be a window of no parent at all.
    for (TMapToolWindow* win : Live(FToolWins))
        if (QWidget* host = win->ToolWin())
            host->setUpdatesEnabled(true);
    // The windows open when the program last ended open again.
    if (FMapWindows) {
        const IMapCfgStoragePtr dyn = Map && Map->GetCfg() ? Map->GetCfg()->GetDyn() : nullptr;
        FMapWindows->LoadConfiguration(dyn);
    }
    TTwPreview::Redraw();
}

IMapMainMenu* TMapGUI::MainMenu() const
{
    // The main menu is itself a registered bar, recognised by its interface; the first one found
    // is used, and null means that none is registered.
    for (TMapToolBar* bar : ToolBars())
        if (auto* menu = dynamic_cast<IMapMainMenu*>(bar))
            return menu;
    return nullptr;
}

void TMapGUI::BuildMainMenu()
{
    IMapMainMenu* menu = MainMenu();
    if (!menu)
        return;
    // The item must be added before Build, which makes the menu from the items present.
    if (const IMapMenuItemPtr settings = menu->GetItem(QStringLiteral("SettingsMnu"))) {
        const IMapMenuItemPtr visibility = settings->Add(mikItem, QStringLiteral("Visibility"), 0);
        visibility->SetCaption(QStringLiteral("Zobrazit nástroje"));
        // The menu can outlive the registry, so the callback holds a guarded pointer and does
        // nothing once the registry is gone.
        QPointer<TMapGUI> self(this);
        // The items are made at each opening, so they show the tools that exist then and their
        // present state.
        visibility->SetOnPopup([self](QMenu* Items) {
            if (self)
                self->CreateMenuVisibilityItems(Items);
        });
    }
    menu->Build();
}

void TMapGUI::Deactivate()
{
    // The reverse of Activate: bars and windows let go first, while the modules behind their
    // actions are still active.
    for (TMapToolBar* bar : ToolBars())
        bar->Deactivate();
    for (TMapToolWindow* win : ToolWindows())
        win->Deactivate();
    for (TMapActionModule* m : FActionMd)
        m->Deactivate();
}

void TMapGUI::RefreshControls()
{
    // Requests made before the posted update runs are merged: ten calls in a row lead to one
    // UpdateControls.
    FRefreshControls = true;
    if (FUpdatePosted)
        return;
    FUpdatePosted = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the update, so a request made during it posts another round instead of
        // being lost.
        FUpdatePosted = false;
        UpdateControls();
    });
}

void TMapGUI::UpdateControls()
{
    // Before activation the request flag is left set, so an early request is kept and served by
    // the first UpdateControls call after Activate.
    if (!FActivated || !FRefreshControls)
        return;
    // Cleared before the work for the same reason: a tool that asks for a refresh while being
    // updated sets it again for the next round.
    FRefreshControls = false;
    ++FUpdateCount;
    const bool enabled = !IsAppState(asProcess);
    for (TMapActionModule* m : FActionMd) {
        Guarded(ClassOf(m), [m, enabled] {
            // Three steps that build on each other: the base state here from the process and
            // visibility, then the module's own conditions, then the unmet requirements. In
            // another order a later step would enable what an earlier one had disabled.
            for (QAction* a : m->Actions)
                a->setEnabled(enabled && a->isVisible());
            m->UpdateActions();
            m->DisableMissingPieces();
        });
    }
    for (TMapToolBar* bar : ToolBars())
        Guarded(ClassOf(bar), [bar, enabled] {
            // The whole bar is disabled while a process runs, and its own UpdateControls still
            // runs afterwards.
            if (QToolBar* tb = bar->ToolBar())
                tb->setEnabled(enabled);
            bar->UpdateControls();
        });
    for (TMapToolWindow* win : ToolWindows())
        Guarded(ClassOf(win), [win, enabled] {
            if (QWidget* host = win->ToolWin())
                host->setEnabled(enabled);
            win->UpdateControls();
        });
    if (IMapMainFrame* frame = MainForm())
        Guarded(QStringLiteral("FMapMainForm"), [frame] { frame->UpdateControls(); });
    if (FMapWindows)
        Guarded(QStringLiteral("FMapWindows"), [this] { FMapWindows->UpdateControls(); });
    // Has to be last, because the sharing is decided by the enabled and visible states that the
    // steps above have just set.
    ShareShortCuts();
}

void TMapGUI::ShareShortCuts()
{
    // Qt runs none of two enabled actions that hold one key, so each key
    // shared by several actions is given to one of them at a time.
    QSet<QAction*> inModules;
    for (TMapActionModule* m : FActionMd)
        for (QAction* a : m->Actions)
            inModules.insert(a);
    // Actions of modules are placed ahead of the others, each group in registration order. This
    // order settles ties, so a module's action is preferred to an equal one from elsewhere.
    QList<QAction*> order;
    const QList<QAction*> registered = FActions.InRegistrationOrder();
    for (QAction* a : registered)
        if (inModules.contains(a))
            order << a;
    for (QAction* a : registered)
        if (!inModules.contains(a))
            order << a;
    // Built from held and held-back keys together, so an action that lost a key in an earlier
    // round competes for it again.
    QHash<QAction*, QList<QKeySequence>> assigned;
    QHash<QKeySequence, QList<QAction*>> holders;
    for (QAction* a : order) {
        const QList<QKeySequence> keys = AssignedKeys(a);
        assigned.insert(a, keys);
        for (const QKeySequence& k : keys)
            if (!k.isEmpty())
                holders[k] << a;
    }
    QHash<QAction*, QList<QKeySequence>> lost;
    for (auto it = holders.cbegin(); it != holders.cend(); ++it) {
        const QList<QAction*>& list = it.value();
        if (list.size() < 2)
            continue;
        // Chosen in three steps: a usable action with the key priority, else the first usable one,
        // else the first in order. With A disabled, B enabled and C enabled with priority, C gets
        // the key; when C is disabled B gets it, and when all are disabled A does.
        QAction* winner = nullptr;
        for (QAction* a : list)
            if (a->isEnabled() && a->isVisible() && a->property(KeyPriorityProperty).toBool()) {
                winner = a;
                break;
            }
        for (QAction* a : list)
            if (!winner && a->isEnabled() && a->isVisible())
                winner = a;
        // With no usable action the key still stays with one of them, so it does not vanish from
        // all of their menu entries.
        if (!winner)
            winner = list.first();
        for (QAction* a : list)
            if (a != winner)
                lost[a] << it.key();
    }
    for (QAction* a : order) {
        const QList<QKeySequence> losing = lost.value(a);
        QList<QKeySequence> live;
        for (const QKeySequence& k : assigned.value(a))
            if (!losing.contains(k))
                live << k;
        // Set only when it differs, so an action whose keys stay the same is not touched on each
        // update.
        if (live != a->shortcuts())
            a->setShortcuts(live);
        // Kept on the action itself, so that the keys go with it.
        a->setProperty(cHeldBackKeys, losing.isEmpty() ? QVariant() : QVariant::fromValue(losing));
    }
}

QList<QKeySequence> TMapGUI::HeldBackKeys(QAction* Action) const
{
    return Action ? Action->property(cHeldBackKeys).value<QList<QKeySequence>>() : QList<QKeySequence>();
}

void TMapGUI::RefreshRights()
{
    // Without a map or an administrator the rights are null and are passed on as such, so each
    // RefreshRights called here has to accept null. RefreshCfg, in contrast, skips the call and
    // leaves the earlier rights in force.
    const IRightsMgrPtr rights = Map && Map->GetSysAdmin() ? Map->GetSysAdmin()->Rights() : nullptr;
    for (TMapActionModule* m : FActionMd)
        m->RefreshRights(rights);
    for (TMapToolBar* bar : ToolBars())
        WithinUpdate(bar->ToolBar(), [&] { bar->RefreshRights(rights); });
    for (TMapToolWindow* win : ToolWindows())
        WithinUpdate(win->ToolWin(), [&] { win->RefreshRights(rights); });
    if (IMapMainFrame* frame = MainForm())
        frame->RefreshCfg();
    if (FMapWindows)
        FMapWindows->RefreshCfg();
}

void TMapGUI::RefreshCfg()
{
    // The shared images are resized before the tools are refreshed, so that the tools take over
    // the new size.
    if (TAplikRes* res = AplikRes())
        res->ImagesGUI.Resize(GuiImageSize(ConfiguredControlSize()));
    // Changed rights come this way too (the server's notice to a running
    // program): the commands follow them before the configuration.
    const IRightsMgrPtr rights = FActivated && Map && Map->GetSysAdmin() ? Map->GetSysAdmin()->Rights() : nullptr;
    for (TMapActionModule* m : FActionMd) {
        if (rights)
            m->RefreshRights(rights);
        m->RefreshCfg();
    }
    for (TMapToolBar* bar : ToolBars())
        WithinUpdate(bar->ToolBar(), [&] {
            if (rights)
                bar->RefreshRights(rights);
            bar->RefreshCfg();
        });
    for (TMapToolWindow* win : ToolWindows())
        WithinUpdate(win->ToolWin(), [&] {
            if (rights)
                win->RefreshRights(rights);
            win->RefreshCfg();
        });
    if (IMapMainFrame* frame = MainForm())
        frame->RefreshCfg();
    if (FMapWindows)
        FMapWindows->RefreshCfg();
}

void TMapGUI::RegisterRights(const IRightsRegPtr& Rights)
{
    for (TMapToolBar* bar : ToolBars())
        bar->RegisterRights(Rights);
    for (TMapToolWindow* win : ToolWindows())
        win->RegisterRights(Rights);
    for (TMapActionModule* m : FActionMd)
        m->RegisterRights(Rights);
}

void TMapGUI::ShowDependedTools(TOperatingModeType Mode)
{
    // All tools are told of the mode; which of them depend on it is decided in the tools, not
    // here.
    for (TMapToolBar* bar : ToolBars())
        bar->ModeStarted(Mode);
    for (TMapToolWindow* win : ToolWindows())
        win->ModeStarted(Mode);
}

void TMapGUI::HideDependedTools(TOperatingModeType Mode)
{
    for (TMapToolBar* bar : ToolBars())
        bar->ModeEnded(Mode);
    for (TMapToolWindow* win : ToolWindows())
        win->ModeEnded(Mode);
}

bool TMapGUI::IsFocusedToolWindow() const
{
    // The focus usually lies in a control inside the tool window, hence the ancestor test; the
    // window itself is compared separately because isAncestorOf does not count a widget as its own
    // ancestor. With no focused widget the answer is false.
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return false;
    for (TMapToolWindow* win : ToolWindows())
        if (win == focus || win->isAncestorOf(focus))
            return true;
    return false;
}

namespace {

// A tool as the visibility menu and the saved views see it.
struct TToolEntry
{
    // The object name when the menu is filled, but the class name in saved views.
    QString Name;
    QString Caption;
    TMapGUITool* Tool;
    // Negative when the tool has no image of its own.
    int Image;
};

} // namespace

void TMapGUI::CreateMenuVisibilityItems(QMenu* Items)
{
    if (!Items)
        return;
    // Bars without a close button and hidden tools are not offered, and neither are tools whose
    // widget does not exist, as the caption is read from it.
    QList<TToolEntry> entries;
    for (TMapToolBar* bar : ToolBars())
        if (bar->CloseButton && !bar->Hidden && bar->ToolBar())
            entries.append({bar->objectName(), bar->ToolBar()->windowTitle(), bar, bar->ImageIndex});
    for (TMapToolWindow* win : ToolWindows())
        if (!win->Hidden && win->ToolWin())
            entries.append({win->objectName(), win->ToolWin()->windowTitle(), win, win->ImageIndex});
    // Captions are compared by language rules and not by character codes, so accented letters sort
    // where a reader looks for them. The stable sort leaves equal captions in registration order,
    // bars before windows.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(entries.begin(), entries.end(), [&](const TToolEntry& A, const TToolEntry& B) {
        return collator.compare(A.Caption, B.Caption) < 0;
    });
    // The menu is filled anew at each opening; clearing it deletes the old items together with
    // their connections.
    Items->clear();
    QFont font = Items->font();
    font.setPointSize(ToolFontPointSize(ConfiguredControlSize()));
    for (const TToolEntry& e : entries) {
        QAction* item = Items->addAction(e.Caption);
        item->setCheckable(true);
        item->setChecked(e.Tool->ToolVisible());
        const QString hint = QStringLiteral("Zobrazí/skryje nástroj \"") + e.Caption + QStringLiteral("\"");
        item->setToolTip(hint);
        item->setStatusTip(hint);
        item->setFont(font);
        // A tool without an image gets a picture of its checked state instead. It is chosen while
        // the menu is filled and is not changed by a later toggle.
        TMapGUITool::SetItemImage(item, e.Image >= 0 ? e.Image
                                                     : (item->isChecked() ? CheckedMenuImage : UncheckedMenuImage));
        TMapGUITool* tool = e.Tool;
        // Connected after setChecked, because the initial state would otherwise fire toggled and
        // act on the tool while the menu is being filled.
        connect(item, &QAction::toggled, Items, [tool](bool Checked) { tool->SetToolVisible(Checked); });
    }
    Items->addSeparator();
    QAction* lock = Items->addAction(QStringLiteral("Uzamknout panely nástrojů"));
    lock->setObjectName(QStringLiteral("LockToolsMnu"));
    lock->setCheckable(true);
    lock->setChecked(FLockTools);
    lock->setFont(font);
    TMapGUITool::SetItemImage(lock, LockToolsImage);
    connect(lock, &QAction::toggled, this, [this](bool Checked) { SetLockTools(Checked); });
}

IXmlDocumentPtr TMapGUI::GetToolVisibility() const
{
    // The view is a "tools" root with two groups, "ToolBars" and "ToolWins", and one node per tool
    // with its name, caption and "draw" flag. SetToolVisibility reads the same shape back, so the
    // two must change together.
    const IXmlDocumentPtr doc = TXmlDocument::Create(QStringLiteral("tools"));
    const IXmlNodePtr root = doc->DocumentElement();
    auto group = [&](const QString& Name, const QString& Caption, const QList<TToolEntry>& Tools) {
        const IXmlNodePtr node = TXmlNode::Create(cLdItem);
        root->Add(node);
        node->WriteStr(QStringLiteral("name"), Name);
        node->WriteStr(QStringLiteral("caption"), Caption);
        for (const TToolEntry& t : Tools) {
            const IXmlNodePtr item = TXmlNode::Create(cLdItem);
            node->Add(item);
            item->WriteStr(QStringLiteral("name"), t.Name);
            // For display only; reading a view back goes by the name.
            item->WriteStr(QStringLiteral("caption"), t.Caption);
            item->WriteBoolean(QStringLiteral("draw"), t.Tool->ToolVisible());
        }
    };
    QList<TToolEntry> bars, wins;
    // Tools are named by class here, matching the lookup in SetToolVisibility. Hidden bars are
    // included, unlike in the menu.
    for (TMapToolBar* bar : ToolBars())
        if (bar->CloseButton && bar->ToolBar())
            bars.append({ClassOf(bar), bar->ToolBar()->windowTitle(), bar, bar->ImageIndex});
    for (TMapToolWindow* win : ToolWindows())
        if (win->ToolWin())
            wins.append({ClassOf(win), win->ToolWin()->windowTitle(), win, win->ImageIndex});
    group(QStringLiteral("ToolBars"), QStringLiteral("Nástrojové panely"), bars);
    group(QStringLiteral("ToolWins"), QStringLiteral("Nástrojová okna"), wins);
    return doc;
}

namespace {

// The first "ld-item" child of Node whose "name" is Name without regard to
// case; null when there is none.
IXmlNodePtr FindLdItem(const IXmlNodePtr& Node, const QString& Name)
{
    // Accepting null lets callers pass on the root of an absent document without testing it.
    if (!Node)
        return nullptr;
    for (int i = 0; i < Node->ChildCount(); ++i) {
        const IXmlNodePtr child = Node->GetChildNodes(i);
        if (child && child->Name() == cLdItem &&
            child->ReadStr(QStringLiteral("name"), 0, QString()).compare(Name, Qt::CaseInsensitive) == 0)
            return child;
    }
    return nullptr;
}

} // namespace

void TMapGUI::SetToolVisibility(const IXmlDocumentPtr& Value)
{
    // Applies what the view names and leaves the rest: a null document, an absent group or an
    // unlisted tool changes nothing, and a node without "draw" keeps the tool's present
    // visibility.
    const IXmlNodePtr root = Value ? Value->DocumentElement() : nullptr;
    if (const IXmlNodePtr bars = FindLdItem(root, QStringLiteral("ToolBars")))
        for (TMapToolBar* bar : ToolBars())
            if (bar->CloseButton)
                if (const IXmlNodePtr item = FindLdItem(bars, ClassOf(bar)))
                    bar->SetToolVisible(item->ReadBoolean(QStringLiteral("draw"), 0, bar->ToolVisible()));
    if (const IXmlNodePtr wins = FindLdItem(root, QStringLiteral("ToolWins")))
        for (TMapToolWindow* win : ToolWindows())
            if (const IXmlNodePtr item = FindLdItem(wins, ClassOf(win)))
                win->SetToolVisible(item->ReadBoolean(QStringLiteral("draw"), 0, win->ToolVisible()));
}

TShortCut TMapGUI::DefaultShortCut(const QString& ActionName) const
{
    // A binary search that relies on the sorting done in Activate with the same comparison. Before
    // Activate the list is empty and the result is 0, which means no key.
    const auto it = std::lower_bound(FDefaultShortCuts.begin(), FDefaultShortCuts.end(), ActionName,
                                     [](const auto& A, const QString& Name) {
                                         return A.first.compare(Name, Qt::CaseInsensitive) < 0;
                                     });
    if (it != FDefaultShortCuts.end() && it->first.compare(ActionName, Qt::CaseInsensitive) == 0)
        return it->second;
    return 0;
}

void TMapGUI::ApplyShortCuts(const QString& Data)
{
    // Collects the user's keys by folded action name. An empty or unreadable text leaves this
    // empty, and all actions then get their default keys.
    QHash<QString, TShortCut> stored;
    if (!Data.isEmpty()) {
        TXmlDocument doc;
        if (doc.LoadFromXml(Data) && doc.DocumentElement()) {
            const IXmlNodePtr root = doc.DocumentElement();
            for (int i = 0; i < root->ChildCount(); ++i) {
                const IXmlNodePtr n = root->GetChildNodes(i);
                bool ok = false;
                // The node's name is the action and its value the shortcut code. A stored 0 is
                // valid and takes the default key away, while "abc", -1 or 70000 is ignored and
                // the default stays.
                const int value = n->Value().toInt(&ok);
                // A value that is no number leaves the default.
                if (ok && value >= 0 && value <= 0xFFFF)
                    stored.insert(Fold(n->Name()), TShortCut(value));
            }
        }
    }
    // Every action gets its assigned key anew; the sharing follows below.
    for (int i = 0; i < FActions.Count(); ++i)
        if (QAction* a = FActions.Action(i)) {
            // Without this, keys held back under the previous assignment would count as assigned
            // again in ShareShortCuts.
            a->setProperty(cHeldBackKeys, QVariant());
            // Replaces all keys of the action with one: the stored key if there is an entry, even
            // a zero one, else the default.
            a->setShortcut(ShortCutToKeySequence(
                stored.value(Fold(a->objectName()), DefaultShortCut(a->objectName()))));
        }
    // The active browser keeps F12, whatever its own shortcut became.
    if (IMapMainMenu* menu = MainMenu())
        if (QAction* browser = menu->ActiveBrowser())
            menu->SetActiveBrowser(browser);
    // Comes after all assignments, the active browser's included, because a key can be shared out
    // only when all its claimants are known.
    ShareShortCuts();
}

void TMapGUI::SetLockTools(bool Value)
{
    FLockTools = Value;
    ApplyLockTools();
}

void TMapGUI::ApplyLockTools()
{
    // The value is remembered in FLockTools even without a window, and SaveConfiguration still
    // writes it.
    if (!FMainWidget)
        return;
    // Locked tools stay where they are; they can still be closed.
    for (QToolBar* bar : FMainWidget->findChildren<QToolBar*>())
        bar->setMovable(!FLockTools);
    for (QDockWidget* dock : FMainWidget->findChildren<QDockWidget*>()) {
        // Starts from the present features so that others, such as a vertical title bar, are kept.
        // Locking removes just moving and floating; unlocking grants both, even to a dock that had
        // neither before.
        QDockWidget::DockWidgetFeatures features = dock->features() | QDockWidget::DockWidgetClosable;
        const QDockWidget::DockWidgetFeatures moving = QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable;
        dock->setFeatures(FLockTools ? features & ~moving : features | moving);
    }
}
