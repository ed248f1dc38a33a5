#pragma once
// The world of the graphic-file layer's commands: the real GUI registry over
// a main window, the module made by its class name as the layer's
// activation makes it, a graphic-file layer over real graphic files of a
// store of the embedded engine (its exports and imports recorded), an
// application whose databases, company code books and permissions a test
// sets, the real code-book manager and company register of that store, the
// user's rights granted by name, recorders of the pieces run by class name,
// of the reports shown and of the active-level tool bar's updates.
#include "kernel/layers/grf/LayerGrfFixture.h"

#include "kernel/app/MapGUI.h"
#include "kernel/app/MapMainForm.h"
#include "kernel/app/TbMainMenu.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/browsers/CodeBookMgr.h"
#include "kernel/browsers/CompanyFile.h"
#include "kernel/definitions/ObjLevels.h"
#include "kernel/forms/HtmlReport.h"
#include "kernel/layers/LayerGrfCfg.h"
#include "kernel/layers/grf/actions/LayerGrfActions.h"
#include "support/LogCapture.h"

#include <QAction>
#include <QFile>
#include <QMap>
#include <QSet>

#include <gtest/gtest.h>

#include <memory>

namespace grfactions_world {

using namespace grftest;
using karbo::test::LogCapture;

inline QString u(const char* s) { return QString::fromUtf8(s); }

// The rows of a ";"-separated table of the test's resources, without its
// line of column names; each row must have Columns cells.
inline QList<QStringList> ReadTable(const QString& Resource, int Columns)
{
    QList<QStringList> rows;
    QFile file(Resource);
    if (!file.open(QIODevice::ReadOnly))
        return rows;
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (!lines.isEmpty())
        lines.removeFirst();
    for (const QString& line : lines) {
        const QStringList cells = line.split(QLatin1Char(';'));
        if (cells.size() == Columns)
            rows << cells;
    }
    return rows;
}

// The application as the module asks it. The file checks answer from the
// refusal tables (tool or action -> message) and write down what was asked.
class TActionsApp : public IGrfAppInterface
{
public:
    int Databases = 2;
    int PrimaryDatabases = 1;
    QList<TAppCompanyRec> Companies;
    QSet<int> Refused;
    // When set, the databases are these records (their count included).
    QList<TGrfAppDatabaseRec> DatabaseRecs;
    QList<TGrfAppLevelRec> Levels;
    QMap<int, QString> RefusedTools;
    QMap<int, QString> RefusedAnyActions;
    QMap<int, QString> NotAccepted;
    QList<int> ToolsAsked;
    QList<int> AcceptAsked;
    QStringList TablesAsked;

    int GetDatabaseCount() override { return DatabaseRecs.isEmpty() ? Databases : int(DatabaseRecs.size()); }
    TGrfAppDatabaseRec GetDatabaseRec(int Index) override { return DatabaseRecs.value(Index); }
    int GetLevelCount() override { return int(Levels.size()); }
    bool GetLevelRec(int Index, TGrfAppLevelRec& Rec) override
    {
        if (Index < 0 || Index >= Levels.size())
            return false;
        Rec = Levels.at(Index);
        return true;
    }
    int GetLevelIndex(uint16_t Level) override
    {
        for (int i = 0; i < Levels.size(); ++i)
            if (Levels.at(i).Number == Level)
                return i;
        return -1;
    }
    bool FileAccessTool(const QString& TableName, int Tool, QString& LogText) override
    {
        ToolsAsked << Tool;
        TablesAsked << TableName;
        LogText = RefusedTools.value(Tool);
        return !RefusedTools.contains(Tool);
    }
    bool FileAccessAnyAction(const QString& TableName, TDBAction Action, QString& LogText) override
    {
        TablesAsked << TableName;
        LogText = RefusedAnyActions.value(int(Action));
        return !RefusedAnyActions.contains(int(Action));
    }
    bool AcceptAction(TDBAction Action, QString& LogText) override
    {
        AcceptAsked << int(Action);
        LogText = NotAccepted.value(int(Action));
        return !NotAccepted.contains(int(Action));
    }
    int GetPrimaryDatabaseCount() override { return PrimaryDatabases; }
    int GetCompanyCount() override { return int(Companies.size()); }
    TAppCompanyRec GetCompany(int aIndex) override { return Companies.value(aIndex); }
    bool GetActionPermited(TDBAction Action) override { return !Refused.contains(int(Action)); }
};

inline TGrfAppDatabaseRec Database(uint16_t Level, const QString& Suffix, const QString& ShortCut = QString())
{
    TGrfAppDatabaseRec r;
    r.LevelNumber = Level;
    r.SuffixName = Suffix;
    r.ShortCut = ShortCut;
    return r;
}

inline TGrfAppLevelRec LevelRec(uint16_t Number, const QString& Name)
{
    TGrfAppLevelRec r;
    r.Number = Number;
    r.Name = Name;
    return r;
}

inline TAppCompanyRec Company(const QString& Name, const QString& Caption, bool ReadOnly)
{
    TAppCompanyRec r;
    r.Name = Name;
    r.Caption = Caption;
    r.ReadOnly = ReadOnly;
    return r;
}

// The layer, its exports and imports written down instead of run.
class TRecordingGrf : public TLayerGRF
{
public:
    QStringList Calls;
    void ExportToDGN() override { Calls << u("layer ExportToDGN"); }
    void ExportToGrf() override { Calls << u("layer ExportToGrf"); }
    void ExportToShp() override { Calls << u("layer ExportToShp"); }
    void ImportFromApp() override { Calls << u("layer ImportFromApp"); }
    void ImportFromGrf() override { Calls << u("layer ImportFromGrf"); }
    void ImportFromShp() override { Calls << u("layer ImportFromShp"); }
    void ImportFromDGN() override { Calls << u("layer ImportFromDGN"); }
    void DocumentsBrw() override { Calls << u("layer DocumentsBrw"); }
    // With RecordCreation the two creations are written down instead of run.
    bool RecordCreation = false;
    void GrfCreation(TDBAction Action) override
    {
        if (RecordCreation)
            Calls << u("layer GrfCreation ") + QString::number(int(Action));
        else
            TLayerGRF::GrfCreation(Action);
    }
    void CreationByStn() override
    {
        if (RecordCreation)
            Calls << u("layer CreationByStn");
        else
            TLayerGRF::CreationByStn();
    }
};

class TGrfLayers : public ILayerMgr
{
public:
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Layer) override { return Layer == ltGrf ? Grf : nullptr; }
    std::shared_ptr<ILayerGRF> GetGrf() override { return Grf; }
    std::shared_ptr<TRecordingGrf> Grf;
};

class TTools : public IDbToolsMgr
{
public:
    std::shared_ptr<ICodeBookMgr> GetCodeBook() override { return CodeBook; }
    std::shared_ptr<ICompanyFile> GetCompanyFile() override { return Companies; }
    ICodeBookMgrPtr CodeBook;
    ICompanyFilePtr Companies;
};

// Grants the rights of its set, or every right.
class TGranted : public IRightsMgr
{
public:
    bool HasRight(const QString& RightName) override { return All || Granted.contains(RightName); }
    using IRightsMgr::HasRight;
    TDateTime GetUpdateTime() override { return 1; }
    QSet<QString> Granted;
    bool All = false;
};

// Writes each registration down as "name;code;caption" and keeps the
// segments as they were given.
class TRightsRecorder : public IRightsReg
{
public:
    void RegisterRight(const QStringList& Name, TSystemGroup DefaultGroups, const QStringList& Description) override
    {
        Lines << Name.join(QLatin1Char('\\')) + QLatin1Char(';') + QString::number(int(DefaultGroups)) +
                     QLatin1Char(';') + Description.join(QLatin1Char('\\'));
        Segments << qMakePair(Name, Description);
    }
    QStringList Lines;
    QList<QPair<QStringList, QStringList>> Segments;
};

class LayerGrfActionsWorld : public LayerGrfFixture
{
public:
    void SetUp() override
    {
        LayerGrfFixture::SetUp();
        App = std::make_shared<TActionsApp>();
        App->Companies = {Company(u("FIRMY"), u("Firmy"), false), Company(u("DODAV"), u("Dodavatelé"), true)};
        // The active file ROADS, attached in the layer's real configuration.
        IGrfFilePtr roads = OpenFile(u("ROADS"));
        ASSERT_TRUE(roads);
        ASSERT_TRUE(roads->ObjectInsert(Point(1, 0, 1), false));
        auto levels = NewMapObject<TObjLevels>();
        levels->AddLevel(1, u("Silnice"));
        ASSERT_TRUE(roads->ObjectWrite(levels, false));
        roads->Close();
        Grf = std::make_shared<TRecordingGrf>();
        Cfg = TLayerConfig::Create<TLayerGrfCfg>();
        Grf->SetCfg(Cfg);
        Cfg->FileAdd(true, u("ROADS"), QString());
        Cfg->SetActiveFileIndex(0);
        Grf->SetApp(App);
        Layers = std::make_shared<TGrfLayers>();
        Layers->Grf = Grf;
        Map->SetLayers(Layers);
        Tools = std::make_shared<TTools>();
        Tools->CodeBook = TCodeBookMgr::Attach(Db, u("CodeBook"), true);
        Tools->Companies = TCompanyFile::Attach(Db, u("Company"), QString());
        ASSERT_TRUE(Tools->CodeBook && Tools->Companies);
        Map->SetDbTools(Tools);
        Rights = std::make_shared<TGranted>();
        SysAdmin->UserRights = Rights;
        Main = std::make_unique<TMapMainForm>();
        Gui = std::make_shared<TMapGUI>(Main.get());
        Map->SetGUI(Gui);
        FPreviousReport = THtmlReport::ShowWindow;
        THtmlReport::ShowWindow = [this](const QString& Title, const QString&, const QStringList&) {
            Reports << Title;
        };
        LayerGrfToolBarHooks().ActiveLevelUpdateData = [this] { ++LevelUpdates; };
        // The dialogs that the commands open belong to other libraries: here
        // they are there (and answer nothing), so that the commands' state
        // follows the program's state alone. A test registers its own.
        for (const QString& name : TLayerGrfActions::RequiredClasses())
            if (!IsClassRegistered(name)) {
                RegisterClassCreator(name, [](QVariantMap&) { return false; });
                FStandIns << name;
            }
        RegisterLayerGrfActions();
        QVariantMap params;
        ASSERT_TRUE(RunClassCreator(u("TLayerGrfActions"), params, u("test")));
        Module = qobject_cast<TLayerGrfActions*>(Gui->FindActionModule(u("LayerGrfActions")));
        ASSERT_TRUE(Module);
    }
    void TearDown() override
    {
        RegisterClassCreator(u("TLayerGrfActions"), nullptr);
        for (const QString& name : std::exchange(FStandIns, {}))
            RegisterClassCreator(name, nullptr);
        LayerGrfToolBarHooks() = TLayerGrfToolBarHooks();
        THtmlReport::ShowWindow = FPreviousReport;
        Map->SetGUI(nullptr);
        Gui.reset();
        Main.reset();
        Map->SetDbTools(nullptr);
        Map->SetLayers(nullptr);
        Tools.reset();
        Layers.reset();
        Grf.reset();
        Cfg.reset();
        AppState = 0;
        LayerGrfFixture::TearDown();
    }

    // The action of the module by its name; null when it has none.
    QAction* Action(const QString& Name) const
    {
        for (QAction* a : Module->Actions)
            if (a->objectName() == Name)
                return a;
        return nullptr;
    }
    // What the commands run so far did, in the notation of the catalogue's
    // last column: the layer's operations, the pieces run by class name
    // with their parameters, and the names nobody registered.
    QStringList Observed(const LogCapture& Log) const
    {
        QStringList out = Grf->Calls;
        for (const TRun& r : Runs) {
            QString text = u("dialog ") + r.ClassName;
            QStringList keys = r.Params.keys();
            keys.sort();
            for (const QString& k : keys) {
                const QVariant v = r.Params.value(k);
                const QString value = v.typeId() == QMetaType::QVariantList
                                          ? u("[") + v.toStringList().join(QLatin1Char(',')) + u("]")
                                          : (v.typeId() == QMetaType::Bool ? (v.toBool() ? u("true") : u("false"))
                                                                            : v.toString());
                text += QLatin1Char(' ') + k + QLatin1Char('=') + value;
            }
            out << text;
        }
        if (LevelUpdates > 0)
            out << u("layer InfoBrowse");
        for (const QString& title : Reports)
            out << (title == u("Informace o souboru ROADS") ? u("layer FileInfo") : u("report ") + title);
        for (const QString& line : Log.Lines(mtInf))
            if (line.contains(u("není k dispozici")))
                out << u("missing ") + line;
        return out;
    }

    std::shared_ptr<TActionsApp> App;
    std::shared_ptr<TRecordingGrf> Grf;
    TLayerGrfCfgPtr Cfg;
    std::shared_ptr<TGrfLayers> Layers;
    std::shared_ptr<TTools> Tools;
    std::shared_ptr<TGranted> Rights;
    std::unique_ptr<TMapMainForm> Main;
    std::shared_ptr<TMapGUI> Gui;
    TLayerGrfActions* Module = nullptr;
    QStringList Reports;
    int LevelUpdates = 0;

private:
    decltype(THtmlReport::ShowWindow) FPreviousReport;
    // The dialogs' class names that this world registered.
    QStringList FStandIns;
};

// The server client with a refusal per table ("table" or "table control")
// and a count of the synchronisation questions.
class TActionsAsc : public TLayerAsc
{
public:
    QMap<QString, QString> Refusals;
    int ExistsAsked = 0;
    // The configuration database: the user styles' table lives there.
    QString CfgDb = Db;

    QString GetCfgDbName() override { return CfgDb; }
    bool SyncTableAccess(const QString& Database_, const QString& Table, bool Control, QString& Msg) override
    {
        const QString key = Table + (Control ? u(" control") : QString());
        AccessAsked << Database_ + QLatin1Char('/') + key;
        Msg = Refusals.value(key);
        return !Refusals.contains(key);
    }
    bool SyncTableExists(const QString& Database_, const QString& Table, bool& Exists, QString& Error) override
    {
        ++ExistsAsked;
        return TLayerAsc::SyncTableExists(Database_, Table, Exists, Error);
    }
};

// A dispatcher whose running modes a test sets.
class TRunningModes : public IMapOMD
{
public:
    void RefreshCfg() override {}
    TOperatingModeTypes RunningModes() override { return Running; }
    TOperatingModeTypes Running;
};

// The world with the real main menu, the server client and the dispatcher
// above, activated as the program activates its GUI: the configuration load
// places the actions, the activation builds the menu and gives the rights.
class LayerGrfActionsMenuWorld : public LayerGrfActionsWorld
{
public:
    void SetUp() override
    {
        LayerGrfActionsWorld::SetUp();
        if (HasFatalFailure())
            return;
        ActionsAsc = std::make_shared<TActionsAsc>();
        ActionsAsc->AppName = u("Karbolinex");
        Map->SetAsc(ActionsAsc);
        Modes = std::make_shared<TRunningModes>();
        Map->SetOMD(Modes);
        Rights->All = true;
        Menu = Gui->RegisterToolBar<TTbMainMenu>();
        ASSERT_TRUE(Menu);
    }
    void TearDown() override
    {
        Map->SetOMD(nullptr);
        LayerGrfActionsWorld::TearDown();
    }
    // Loads the configuration (placing the actions) and activates the GUI.
    void Start()
    {
        Gui->LoadConfiguration(TMapCfgStorage::Create());
        // The work file follows the active file from the base entry that
        // the layer's activation makes.
        Grf->WorkActivate(SelectWorkName, QString(), QString(), TGrfIdt());
        Gui->Activate();
        Idle();
    }
    // One idle update of the GUI registry.
    void Idle()
    {
        Gui->RefreshControls();
        Gui->UpdateControls();
    }
    // The children of a menu item, one line each: "position tag caption"
    // with "-" for a separator and the action's name in braces.
    static QStringList Children(const IMapMenuItemPtr& Item)
    {
        QStringList out;
        if (!Item)
            return out;
        for (int i = 0; i < Item->ItemCount(); ++i) {
            const IMapMenuItemPtr c = Item->GetItem(i);
            QString line = QString::number(c->Position()) + QLatin1Char(' ') + c->TagName() + QLatin1Char(' ');
            if (c->Kind() == mikSeparator)
                line += u("-");
            else if (c->Action())
                line += u("{") + c->Action()->objectName() + u("}");
            else
                line += c->Caption();
            out << line;
        }
        return out;
    }

    std::shared_ptr<TActionsAsc> ActionsAsc;
    std::shared_ptr<TRunningModes> Modes;
    TTbMainMenu* Menu = nullptr;
};

} // namespace grfactions_world
