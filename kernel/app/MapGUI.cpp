/*
 * Keeps the commands of the main window: the action modules, their actions by name, and their
 * shortcuts, rights and enabled state. A module handed to TMapGUI belongs to it from then on, and
 * its actions enter the list of names. Activate starts the modules, notes the default shortcuts
 * and lays the stored ones over them. After that RefreshControls asks for an update, and
 * UpdateControls sets a common enabled state before each module adjusts its own. Updates of the
 * main window are off from the constructor until Activate, or until the destructor if that comes
 * first.
 */
#include "kernel/app/MapGUI.h"

#include "kernel/app/MapMainForm.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Xml.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/cfg/MapCfgStorage.h"

#include <QAction>
#include <QDockWidget>
#include <QToolBar>
#include <QTimer>
#include <algorithm>
#include <exception>

namespace {

QString Fold(const QString& Name) { return Name.toCaseFolded(); }

// Runs Step; an exception is written to the log as Who + ".UpdateControls: "
// and its message, and the caller goes on.
template <class F>
void Guarded(const QString& Who, F&& Step)
{
    // Exception is caught first because its text is read by Message(). Anything that is neither
    // type passes through and ends the caller's loop.
    try {
        Step();
    } catch (const Exception& e) {
        WriteLogLine(mtErr, Who + QStringLiteral(".UpdateControls: ") + e.Message());
    } catch (const std::exception& e) {
        WriteLogLine(mtErr, Who + QStringLiteral(".UpdateControls: ") + QString::fromUtf8(e.what()));
    }
}

QString ClassOf(const QObject* O) { return QString::fromLatin1(O->metaObject()->className()); }

} // namespace

// ---- TMapActions ------------------------------------------------------------

void TMapActions::RegisterAction(QAction* Action)
{
    if (!Action)
        return;
    // Names differing just in case share one key, so "A_Find" and "a_find" collide. An action
    // without a name is refused with the same exception as a duplicate.
    const QString key = Fold(Action->objectName());
    if (key.isEmpty() || FByName.contains(key))
        throw Exception(QStringLiteral("String list does not allow duplicates"));
    FByName.insert(key, Action);
    // Keeps FNames sorted by key, which gives Action(Index) a fixed order whatever the order of
    // registration.
    FNames.insert(std::lower_bound(FNames.begin(), FNames.end(), key), key);
    // The key is captured, so the entry is found even if the object's name has changed since. The
    // handler uses this list, which therefore has to outlive its actions.
    QObject::connect(Action, &QObject::destroyed, [this, key] {
        FByName.remove(key);
        FNames.removeOne(key);
    });
}

QAction* TMapActions::Find(const QString& Name) const { return FByName.value(Fold(Name)).data(); }

QAction* TMapActions::Action(int Index) const
{
    // The index counts in the sorted order of names. With three names 0 to 2 are valid; -1 and 3
    // give null.
    return Index >= 0 && Index < FNames.size() ? FByName.value(FNames.at(Index)).data() : nullptr;
}

std::vector<std::pair<QString, TShortCut>> TMapActions::ShortCuts() const
{
    // Only actions that have a shortcut are listed, under their names as written, not folded.
    std::vector<std::pair<QString, TShortCut>> result;
    for (const QString& key : FNames)
        if (QAction* a = FByName.value(key))
            if (const TShortCut s = KeySequenceToShortCut(a->shortcut()))
                result.emplace_back(a->objectName(), s);
    return result;
}

// ---- TMapActionModule -------------------------------------------------------

TMapActionModule::TMapActionModule(QObject* Owner) : QObject(Owner) {}

TMapActionModule::~TMapActionModule() = default;

QAction* TMapActionModule::AddAction(const QString& Name, const QString& Caption, TShortCut ShortCut)
{
    // The module is the parent, so deleting it deletes its actions. The action is not in the GUI's
    // list of names until RegisterActions runs.
    auto* a = new QAction(Caption, this);
    a->setObjectName(Name);
    a->setShortcut(ShortCutToKeySequence(ShortCut));
    Actions << a;
    return a;
}

void TMapActionModule::LoadConfiguration(const std::shared_ptr<IMapCfgStorage>&, const QString&) {}
void TMapActionModule::SaveConfiguration(const std::shared_ptr<IMapCfgStorage>&, const QString&) {}
void TMapActionModule::RegisterRights(const IRightsRegPtr&) {}
void TMapActionModule::RefreshRights(const IRightsMgrPtr&) {}

void TMapActionModule::RegisterActions()
{
    // Takes the GUI from the global Map, so the TMapGUI has to be set there before modules are
    // registered; otherwise their actions stay out of the list without an error.
    TMapGUI* gui = MapGUI();
    if (!gui)
        return;
    for (QAction* a : Actions)
        gui->Actions().RegisterAction(a);
}

// ---- TMapGUI ------------------------------------------------------------------

TMapGUI* MapGUI() { return Map ? dynamic_cast<TMapGUI*>(Map->GetGUI().get()) : nullptr; }

TMapGUI::TMapGUI(TMapMainForm* MainForm) : FMainForm(MainForm)
{
    // The window does not lay its docks out again until the activation.
    if (FMainForm)
        FMainForm->setUpdatesEnabled(false);
}

TMapGUI::~TMapGUI()
{
    // The modules are deleted here and not left to QObject's destructor, which runs after the
    // members are gone: the dying actions still remove themselves from FActions. The signals are
    // cut first so that the handler does not touch FActionMd.
    const QList<TMapActionModule*> modules = FActionMd;
    FActionMd.clear();
    for (TMapActionModule* m : modules) {
        disconnect(m, nullptr, this, nullptr);
        delete m;
    }
    if (FMainForm)
        FMainForm->setUpdatesEnabled(true);
}

void TMapGUI::RegisterActionModule(TMapActionModule* Module)
{
    if (!Module)
        return;
    Module->setParent(this);
    // If a name is a duplicate, deleting the module also takes back those of its actions that were
    // already entered, and the exception goes on to the caller. The module is not yet in FActionMd
    // at that point.
    try {
        Module->RegisterActions();
    } catch (...) {
        delete Module;
        throw;
    }
    FActionMd.push_back(Module);
    // A module deleted by somebody else leaves the list by itself. Just the pointer's value is
    // compared, as the object is already being destroyed.
    connect(Module, &QObject::destroyed, this, [this](QObject* O) {
        FActionMd.removeAll(static_cast<TMapActionModule*>(O));
    });
}

TMapActionModule* TMapGUI::FindActionModule(const QString& Name) const
{
    for (TMapActionModule* m : FActionMd)
        if (m->objectName().compare(Name, Qt::CaseInsensitive) == 0)
            return m;
    return nullptr;
}

void TMapGUI::LoadConfiguration(const std::shared_ptr<IMapCfgStorage>& Cfg)
{
    // Runs even without a configuration, so the modules have their properties set in any case.
    for (TMapActionModule* m : FActionMd)
        m->SetProperties();
    if (!Cfg)
        return;
    FLockTools = Cfg->ReadBoolean(QStringLiteral("Docks\\Map"), QStringLiteral("LockTools"), false);
    SetLockTools(FLockTools);
    // The lock is read from Cfg, but the modules' settings come from the dynamic storage of the
    // Map's configuration. Cfg stands in when either is missing. The section ends in the class
    // name, as in "ActionModules\Map\TGuiActions", so renaming a class loses its settings.
    // SaveConfiguration has to choose the same storage and section.
    const std::shared_ptr<IMapCfgStorage> desktop = Map && Map->GetCfg() ? Map->GetCfg()->GetDyn() : Cfg;
    for (TMapActionModule* m : FActionMd)
        m->LoadConfiguration(desktop ? desktop : Cfg, QStringLiteral("ActionModules\\Map\\") + ClassOf(m));
}

void TMapGUI::SaveConfiguration(const std::shared_ptr<IMapCfgStorage>& Cfg)
{
    if (!Cfg)
        return;
    const std::shared_ptr<IMapCfgStorage> desktop = Map && Map->GetCfg() ? Map->GetCfg()->GetDyn() : Cfg;
    for (TMapActionModule* m : FActionMd)
        m->SaveConfiguration(desktop ? desktop : Cfg, QStringLiteral("ActionModules\\Map\\") + ClassOf(m));
    Cfg->WriteBoolean(QStringLiteral("Docks\\Map"), QStringLiteral("LockTools"), FLockTools);
}

void TMapGUI::Activate()
{
    for (TMapActionModule* m : FActionMd)
        m->Activate();
    // Has to be read before ApplyShortCuts, or the user's stored shortcuts would be taken for the
    // defaults.
    FDefaultShortCuts = FActions.ShortCuts();
    // DefaultShortCut searches this list by halves, so both have to use the same comparison.
    std::sort(FDefaultShortCuts.begin(), FDefaultShortCuts.end(), [](const auto& A, const auto& B) {
        return A.first.compare(B.first, Qt::CaseInsensitive) < 0;
    });
    ApplyShortCuts(ShortCutsData);
    // Opens the way for UpdateControls, which does nothing before this.
    FActivated = true;
    RefreshRights();
    RefreshCfg();
    if (FMainForm)
        FMainForm->setUpdatesEnabled(true);
}

void TMapGUI::Deactivate()
{
    for (TMapActionModule* m : FActionMd)
        m->Deactivate();
}

void TMapGUI::RefreshControls()
{
    // Many calls in a row lead to one update: the first posts it to the event loop, the others
    // just find it posted.
    FRefreshControls = true;
    if (FUpdatePosted)
        return;
    FUpdatePosted = true;
    QTimer::singleShot(0, this, [this] {
        FUpdatePosted = false;
        UpdateControls();
    });
}

void TMapGUI::UpdateControls()
{
    // Before the activation the request is not lost: the flag stays set and the next call after
    // Activate serves it.
    if (!FActivated || !FRefreshControls)
        return;
    // Cleared before the modules run, so a request made by one of them during the pass leads to
    // another pass.
    FRefreshControls = false;
    ++FUpdateCount;
    const bool enabled = !IsAppState(2);
    for (TMapActionModule* m : FActionMd) {
        // Guarded per module: if one throws, its remaining steps are skipped, but the other
        // modules are still updated.
        Guarded(ClassOf(m), [m, enabled] {
            for (QAction* a : m->Actions)
                a->setEnabled(enabled && a->isVisible());
            m->UpdateActions();
        });
    }
}

void TMapGUI::RefreshRights()
{
    // Without a system administration the modules receive null and have to cope with it
    // themselves.
    const IRightsMgrPtr rights = Map && Map->GetSysAdmin() ? Map->GetSysAdmin()->Rights() : nullptr;
    for (TMapActionModule* m : FActionMd)
        m->RefreshRights(rights);
}

void TMapGUI::RefreshCfg()
{
    for (TMapActionModule* m : FActionMd)
        m->RefreshCfg();
}

void TMapGUI::RegisterRights(const IRightsRegPtr& Rights)
{
    for (TMapActionModule* m : FActionMd)
        m->RegisterRights(Rights);
}

TShortCut TMapGUI::DefaultShortCut(const QString& ActionName) const
{
    const auto it = std::lower_bound(FDefaultShortCuts.begin(), FDefaultShortCuts.end(), ActionName,
                                     [](const auto& A, const QString& Name) {
                                         return A.first.compare(Name, Qt::CaseInsensitive) < 0;
                                     });
    // The search gives the first name that is not smaller, which may be a different one, so
    // equality is checked. An action without a default gives 0, no shortcut.
    if (it != FDefaultShortCuts.end() && it->first.compare(ActionName, Qt::CaseInsensitive) == 0)
        return it->second;
    return 0;
}

void TMapGUI::ApplyShortCuts(const QString& Data)
{
    // Stays empty for empty or unreadable data, and then every action gets its default.
    QHash<QString, TShortCut> stored;
    if (!Data.isEmpty()) {
        TXmlDocument doc;
        if (doc.LoadFromXml(Data) && doc.DocumentElement()) {
            const IXmlNodePtr root = doc.DocumentElement();
            for (int i = 0; i < root->ChildCount(); ++i) {
                const IXmlNodePtr n = root->GetChildNodes(i);
                bool ok = false;
                // The node's name is the action's and its text the shortcut as a decimal number:
                // 112 is 0x70. A stored 0 is valid and takes the shortcut away, while 70000 is
                // over 0xFFFF and is ignored.
                const int value = n->Value().toInt(&ok);
                // A value that is no number leaves the default.
                if (ok && value >= 0 && value <= 0xFFFF)
                    stored.insert(Fold(n->Name()), TShortCut(value));
            }
        }
    }
    for (int i = 0; i < FActions.Count(); ++i)
        if (QAction* a = FActions.Action(i))
            a->setShortcut(ShortCutToKeySequence(
                stored.value(Fold(a->objectName()), DefaultShortCut(a->objectName()))));
}

void TMapGUI::SetLockTools(bool Value)
{
    FLockTools = Value;
    if (!FMainForm)
        return;
    // Reaches the tool bars and docks that exist at the time of the call, at any depth below the
    // main window. Unlocking gives each dock all three features, whatever it had before the lock.
    for (QToolBar* bar : FMainForm->findChildren<QToolBar*>())
        bar->setMovable(!Value);
    for (QDockWidget* dock : FMainForm->findChildren<QDockWidget*>())
        dock->setFeatures(Value ? QDockWidget::NoDockWidgetFeatures
                                : QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                                      QDockWidget::DockWidgetFloatable);
}
