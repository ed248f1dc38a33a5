#pragma once
// The accident commands as the GUI registry meets them: the accident world
// (a real store with the database "Nehody", a server client answering the
// application variables and its address, a graphic-file layer double whose
// active file is "MAPA" of that store) with the real GUI registry over a
// main window and its real main menu, in which the kernel's items that the
// commands hang under are made as the graphic-file layer's commands make
// them. The module is made by its class creator, as the application
// interface's activation makes it. The application attached to the layer
// is the accident interface with its SetCommonParam written down; the
// user's rights are granted by name (or all) and every question for one is
// written down; the running modes are the test's.
#include "accidents/app/KarbolinexActions.h"
#include "kernel/app/MapMainForm.h"
#include "kernel/app/TbMainMenu.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/base/services/MapOMD.h"
#include "support/LogCapture.h"
#include "support/SysAdminDouble.h"

#include "AccidentAppWorld.h"

#include <QAction>
#include <QSet>

namespace karbolinexactions_world {

using namespace accidentapp_world;
using karbo::test::LogCapture;

inline QString u(const char* s) { return QString::fromUtf8(s); }

// The accident interface whose storing of the common settings is written
// down instead of going to every user.
class TRecordingApp : public TKarbolinexGrfAppInterface
{
public:
    void SetCommonParam(const QString& Section) override { CommonParams << Section; }
    QStringList CommonParams;
};

// Grants the rights of its set, or all, and writes down every question.
class TGranted : public IRightsMgr
{
public:
    bool HasRight(const QString& RightName) override
    {
        Asked << RightName;
        return All || Granted.contains(RightName);
    }
    using IRightsMgr::HasRight;
    TDateTime GetUpdateTime() override { return 1; }
    QSet<QString> Granted;
    bool All = true;
    QStringList Asked;
};

// A dispatcher whose running modes the test sets.
class TRunningModes : public IMapOMD
{
public:
    void RefreshCfg() override {}
    TOperatingModeTypes RunningModes() override
    {
        ++Asked;
        return Running;
    }
    TOperatingModeTypes Running;
    int Asked = 0;
};

// The kernel items the commands hang under, as the test leaves them.
struct TKernelItems
{
    bool ActiveFile = true; // "GrfActiveFile" with "GrfImport" and "GrfExport" under "ToolsMnu"
    bool Nehody = true;     // an item captioned "Nehody" under "BrowsersMnu"
};

// The rights rows by the variants they belong to.
inline const QStringList cAlwaysRights = {
    u("Brw\\QxuLap;1;Seznamy\\Redukované úseky"),
    u("Brw\\PopNeh;1;Seznamy\\Popis darad RZV"),
    u("Tools\\Grf\\Import\\Intenzity;2;Nástroje\\Aplikační soubory\\Import\\Intenzity"),
    u("Tools\\Grf\\Import\\NehodyPol;2;Nástroje\\Aplikační soubory\\Import\\Nehody z policejního prezidia"),
    u("Tools\\Grf\\Import\\NehodyRzv;2;Nástroje\\Aplikační soubory\\Import\\Nehody z oddělení dopravních darad"),
};
inline const QStringList cSlopeRights = {
    u("Tools\\MakeStnContourLine;1;Nástroje\\Vytvoření popisu průsečíků úseků s vrstevnicemi")};
inline const QStringList cRzvRights = {
    u("Settings\\ParamRZV\\ExportMSTxt;2;Nastavení\\Parametry programu\\Textový výstup místa střetu"),
    u("Settings\\ParamRZV\\SetDb;2;Nastavení\\Parametry programu\\Přístup k databázi darad"),
    u("Settings\\ParamRZV\\SetProt;2;Nastavení\\Parametry programu\\Přístup k databázi protokolů"),
    u("Tools\\Grf\\ActiveFile\\Export\\ExportVIRud;1;Nástroje\\Aplikační soubory\\Aktivní soubor\\Export\\Export míst "
      "střetu do centrální databáze"),
    u("Tools\\Grf\\ActiveFile\\Import\\ImportFromArchive;1;Nástroje\\Aplikační soubory\\Aktivní soubor\\Import\\Import "
      "míst střetu z archivu"),
    u("Tools\\Grf\\ActiveFile\\Export\\ExportToArchive;1;Nástroje\\Aplikační soubory\\Aktivní soubor\\Export\\Export "
      "míst střetu do archivu"),
    u("Tools\\Grf\\ActiveFile\\Export\\ExportProt;2;Nástroje\\Aplikační soubory\\Aktivní soubor\\Export\\Export MS a "
      "protokolů pro externí uživatele"),
};
inline const QStringList cMergeRights = {u("Tools\\MergeAccident;2;Nástroje\\Spojení darad")};

// The dialogs and browsers of other libraries that the commands open by
// class name; the world has each of them, as the program does once it is
// whole, unless a test takes one away.
inline const QStringList cPieceClasses = {
    u("TfrmExportSlope"), u("TMakeStnContourLineDlg"), u("TfrmExportMS"),    u("TfrmTextOut"),
    u("TfrmPristupDb"),   u("TfrmProtDb"),             u("TfrmBrwAnalUsek"), u("TfrmBrwAnalUzel"),
    u("TfrmBrwAnalNeh"),  u("TfrmBrwAnalUzelMimo"),    u("TfrmMergeAcc"),    u("TQxuLapBrw"),
    u("TImportNehodyRZVDlg")};

class KarbolinexActionsWorld : public AccidentAppWorld
{
protected:
    void SetUp() override
    {
        AccidentAppWorld::SetUp();
        if (HasFatalFailure())
            return;
        App = std::make_shared<TRecordingApp>();
        Layers->Grf->SetApp(App);
        Main = std::make_unique<TMapMainForm>();
        RealGui = std::make_shared<TMapGUI>(Main.get());
        Map->SetGUI(RealGui);
        Modes = std::make_shared<TRunningModes>();
        Map->SetOMD(Modes);
        Rights = std::make_shared<TGranted>();
        auto admin = std::make_shared<karbo::test::TSysAdminDouble>();
        admin->UserRights = Rights;
        Map->SetSysAdmin(admin);
        Menu = RealGui->RegisterToolBar<TTbMainMenu>();
        ASSERT_TRUE(Menu);
        TKarbolinexActions::Register();
        for (const QString& name : cPieceClasses)
            if (!IsClassRegistered(name)) {
                RegisterClassCreator(name, [](QVariantMap&) { return true; });
                FStandIns << name;
            }
    }
    void TearDown() override
    {
        for (const QString& name : FStandIns)
            RegisterClassCreator(name, {});
        AppState = 0;
        RegisterClassCreator(TKarbolinexActions::ClassName, {});
        KarbolinexActionsRegisterRightsCls = nullptr;
        Map->SetOMD(nullptr);
        Map->SetGUI(nullptr);
        RealGui.reset();
        Main.reset();
        App.reset();
        AccidentAppWorld::TearDown();
    }

    // Sets the application variables and the server's address.
    void Vars(const QMap<QString, QString>& Values, const QString& Address = u("<dll>"))
    {
        World.Asc->Vars = Values;
        World.Asc->Address = Address;
    }

    // Makes the kernel's items, the module, and activates the GUI registry
    // as the login does: the module hangs its commands, the menu is built
    // and the rights are given.
    TKarbolinexActions* Start(const TKernelItems& Items = {})
    {
        if (Items.ActiveFile) {
            const IMapMenuItemPtr active = Menu->GetItem(u("ToolsMnu"))->Add(mikItem, u("GrfActiveFile"), -1);
            active->SetCaption(u("Aktivní soubor"));
            active->Add(mikItem, u("GrfImport"), -1)->SetCaption(u("Importovat"));
            active->Add(mikItem, u("GrfExport"), -1)->SetCaption(u("Exportovat"));
        }
        if (Items.Nehody)
            Menu->GetItem(u("BrowsersMnu"))->Add(mikItem, u("Nehody"), -1)->SetCaption(u("Nehody"));
        for (const QString& top : {u("BrowsersMnu"), u("ToolsMnu"), u("SettingsMnu")})
            Before[top] = Menu->GetItem(top)->ItemCount();
        QVariantMap params;
        EXPECT_TRUE(RunClassCreator(TKarbolinexActions::ClassName, params, u("test")));
        Module = qobject_cast<TKarbolinexActions*>(RealGui->FindActionModule(TKarbolinexActions::ClassName));
        EXPECT_TRUE(Module);
        RealGui->Activate();
        return Module;
    }

    // One idle update of the GUI registry.
    void Idle()
    {
        RealGui->RefreshControls();
        RealGui->UpdateControls();
    }

    // The module's action by name; null when it has none.
    QAction* Action(const QString& Name) const
    {
        for (QAction* a : Module->Actions)
            if (a->objectName() == Name)
                return a;
        return nullptr;
    }

    // The item at a path of tags from a top menu; null when missing.
    IMapMenuItemPtr Item(const QStringList& Tags) const
    {
        IMapMenuItemPtr item = Menu->GetItem(Tags.first());
        for (qsizetype i = 1; item && i < Tags.size(); ++i)
            item = item->GetItem(Tags.at(i));
        return item;
    }

    // An item written as "tag{action}", "tag(caption)[children]" or "-".
    static QString Render(const IMapMenuItemPtr& Item)
    {
        if (Item->Kind() == mikSeparator)
            return u("-");
        QString text = Item->TagName();
        if (Item->Action())
            return text + u("{") + Item->Action()->objectName() + u("}");
        text += u("(") + Item->Caption() + u(")");
        if (Item->ItemCount() > 0)
            text += u("[") + Children(Item, 0) + u("]");
        return text;
    }
    // The children from First on, joined by " | "; the kernel's show-tools
    // submenu, which the menu appends when it is built, is left out.
    static QString Children(const IMapMenuItemPtr& Item, int First)
    {
        QStringList out;
        for (int i = First; Item && i < Item->ItemCount(); ++i)
            if (const IMapMenuItemPtr c = Item->GetItem(i); c->TagName() != u("Visibility"))
                out << Render(c);
        return out.join(u(" | "));
    }

    std::shared_ptr<TRecordingApp> App;
    std::unique_ptr<TMapMainForm> Main;
    std::shared_ptr<TMapGUI> RealGui;
    std::shared_ptr<TRunningModes> Modes;
    std::shared_ptr<TGranted> Rights;
    TTbMainMenu* Menu = nullptr;
    TKarbolinexActions* Module = nullptr;
    // The number of children of the top menus before the module came.
    QMap<QString, int> Before;
    // The piece classes this world registered, taken away at its end.
    QStringList FStandIns;
};

} // namespace karbolinexactions_world
