#pragma once
// The world of the graphic-file administration, the name rules, the vertex
// reduction and the archive search: the graphic-file layer made by the layer
// manager with its real configuration, over real graphic files of a store of
// the embedded engine; an application that records its calls; one active map
// window that counts what is drawn and erased; the user's rights; the real
// lock manager; a progress presenter that keeps each run's caption and lines
// and interrupts the run at a chosen step when a test asks.
#include "LayerGrfFixture.h"

#include "kernel/base/MapWindowsIntf.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/layers/LayerGrfCfg.h"
#include "kernel/layers/LayerMgr.h"
#include "kernel/server/LockMgr.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace grfadmin_world {

using namespace grftest;

inline QString u(const char* s) { return QString::fromUtf8(s); }

// The application as the layer's operations ask it.
class TAdminApp : public IGrfAppInterface
{
public:
    QStringList Calls;
    QSet<int32_t> RefuseAccept;
    QSet<int32_t> RefuseDbAdmin;
    TGrfAppDatabaseRecs Databases;
    // Called in the application's step of each object, before its answer.
    std::function<void(TDBAction, const IGrfObjectPtr&)> OnDbAdmin;

    bool PrepareAction(TDBAction Action, QString& LogText) override
    {
        Calls << QStringLiteral("prepare %1").arg(int(Action));
        LogText.clear();
        return true;
    }
    void BeginAction(TDBAction Action) override { Calls << QStringLiteral("begin %1").arg(int(Action)); }
    void EndAction(TDBAction Action) override { Calls << QStringLiteral("end %1").arg(int(Action)); }
    bool AcceptObject(TDBAction, IGrfObject& GrfObj, QString& LogText) override
    {
        const int32_t n = GrfObj.GetIdt().Number;
        LogText = RefuseAccept.contains(n) ? QStringLiteral("nepřijato %1").arg(n) : QString();
        return LogText.isEmpty();
    }
    bool DbAdmin(TDBAction Action, IGrfObjectPtr& GrfObj, QString& LogText) override
    {
        const int32_t n = GrfObj->GetIdt().Number;
        Calls << QStringLiteral("dbadmin %1 %2").arg(int(Action)).arg(n);
        if (OnDbAdmin)
            OnDbAdmin(Action, GrfObj);
        LogText = RefuseDbAdmin.contains(n) ? QStringLiteral("záznam %1 zamítnut").arg(n) : QString();
        return LogText.isEmpty();
    }
    QString ObjectName(const std::shared_ptr<IMapObject>& MapObject) override
    {
        return QStringLiteral("objekt %1").arg(MapObject->GetIdt().Number);
    }
    QString ObjectNameFictive(const TGrfIdt& aIdt) override { return QStringLiteral("fiktivní %1").arg(aIdt.Number); }
    int GetDatabaseCount() override { return int(Databases.size()); }
    TGrfAppDatabaseRec GetDatabaseRec(int Index) override { return Databases.value(Index); }
    void ManageApplicationDb(const QString& GrTableName, bool CanCreate, bool CanRestructure) override
    {
        Calls << QStringLiteral("manage %1 %2 %3").arg(GrTableName).arg(CanCreate).arg(CanRestructure);
    }
};

// The active map window: counts the redraws of the selection and the
// objects erased.
class TWindow : public IMapWindow
{
public:
    int SelectRedraws = 0;
    int Erased = 0;
    TWinID GetWinID() const override { return 0; }
    IMapProjectionPtr GetProjection() const override { return nullptr; }
    void RedrawMap() override {}
    void RedrawModes() override {}
    void Memory(const QString&, int, TWindowZoom) override {}
    void RedrawSelect() override { ++SelectRedraws; }
    void DrawObject(const TObjectDraw&, TObjectCanvas Canvas, TLayerRenderQuality, bool) override
    {
        Erased += Canvas == ocErase;
    }
};

class TWindows : public IMapWindows
{
public:
    std::shared_ptr<TWindow> W = std::make_shared<TWindow>();
    bool Active = true;
    IMapWindowPtr GetWindow(TWinID WinID) const override { return WinID == 0 ? W : nullptr; }
    IMapWindowPtr GetActiveWindow() const override { return Active ? W : nullptr; }
    void RedrawModes() override {}
    void RedrawSelect() override { W->RedrawSelect(); }
};

class TGui : public IMapGUI
{
public:
    std::shared_ptr<TWindows> Windows = std::make_shared<TWindows>();
    std::shared_ptr<IMapWindows> GetMapWindows() override { return Windows; }
    void RefreshCfg() override {}
};

class TTools : public IDbToolsMgr
{
public:
    ILockMgrPtr Lock;
    std::shared_ptr<ILockMgr> GetLock() override { return Lock; }
};

// Rights granted by name; all of the file administration unless revoked.
class TRights : public IRightsMgr
{
public:
    QSet<QString> Revoked;
    bool HasRight(const QString& RightName) override { return !Revoked.contains(RightName); }
    TDateTime GetUpdateTime() override { return 1; }
};

// Keeps each outermost run's captions and message lines; interrupts the
// run on its InterruptAt-th step (0: never).
class TRuns : public TProgressPresenter
{
public:
    QStringList Captions;
    QStringList Lines;
    int InterruptAt = 0;
    int Steps = 0;

    class TDialog : public IProgressDialog
    {
    public:
        explicit TDialog(TRuns& Runs) : F(Runs) {}
        void ProgressInit(TProgressMode, int, const QString& Caption, const QString&) override { F.Captions << Caption; }
        void ProgressDone() override {}
        void ProgressMessage(const QString& LogText) override { F.Lines << LogText; }
        bool ProgressMessagesExists() const override { return !F.Lines.isEmpty(); }
        void ProgressMessagesClear() override {}
        void ProgressIncrement(int) override
        {
            if (++F.Steps == F.InterruptAt)
                ::ProgressInterrupt();
        }
        void ProgressSetTo(int) override {}
        void ProgressUpdate() override {}

    private:
        TRuns& F;
    };
    std::unique_ptr<IProgressDialog> CreateDialog() override { return std::make_unique<TDialog>(*this); }
    // The lines with warnings as "W: ", errors as "E: " and informations as "I: ".
    QStringList Marked() const
    {
        QStringList out;
        for (QString t : Lines)
            out << t.replace(QStringLiteral("<icon=491> "), QStringLiteral("W: "))
                       .replace(QStringLiteral("<icon=157> "), QStringLiteral("E: "))
                       .replace(QRegularExpression(QStringLiteral("^<icon=\\d+> ")), QStringLiteral("I: "));
        return out;
    }
};

class GrfAdminWorld : public LayerGrfFixture
{
public:
    void SetUp() override
    {
        LayerGrfFixture::SetUp();
        RegisterLayerGrfClass();
        Mgr = std::make_shared<TLayerMgr>();
        TLayerSet layers;
        layers.Include(ltGrf);
        Mgr->CreateLayers(layers, nullptr);
        Grf = std::dynamic_pointer_cast<TLayerGRF>(Mgr->GetGrf());
        ASSERT_TRUE(Grf);
        Cfg = std::dynamic_pointer_cast<TLayerGrfCfg>(Grf->Cfg());
        ASSERT_TRUE(Cfg);
        App = std::make_shared<TAdminApp>();
        Grf->SetApp(App);
        Rights = std::make_shared<TRights>();
        SysAdmin->UserRights = Rights;
        LockTable = std::make_shared<TLockTable>();
        Locks = std::make_shared<TLockMgr>(
            LockTable, [] { return 5u; }, [](uint32_t) { return u("Eva"); }, [] { return 0; },
            std::make_shared<TLockTable>());
        Tools = std::make_shared<TTools>();
        Tools->Lock = Locks;
        Map->SetDbTools(Tools);
        Gui = std::make_shared<TGui>();
        Map->SetGUI(Gui);
        Runs = std::make_shared<TRuns>();
        RunsScope = std::make_unique<TProgressPresenterScope>(Runs);
    }
    void TearDown() override
    {
        RunsScope.reset();
        if (Mgr)
            Mgr->FreeLayers();
        Grf.reset();
        Cfg.reset();
        Mgr.reset();
        RegisterLayerClass(ltGrf, nullptr);
        Map->SetGUI(nullptr);
        Map->SetDbTools(nullptr);
        LayerGrfFixture::TearDown();
    }

    // A graphic file of Count points (numbers 1 to Count, level 1).
    void MakeFile(const QString& Table, int Count = 1, const QString& Password = QString())
    {
        TIdaError error;
        IGrfFilePtr file = TGrfFile::Open(Db, Table, Password, true, error);
        ASSERT_TRUE(file) << IdaErrorToStr(error).toStdString();
        for (int i = 1; i <= Count; ++i)
            ASSERT_TRUE(file->ObjectInsert(Point(1, 0, i, 1000 + i, 2000 + i), false));
        file->Close();
    }
    // The tables of the database, sorted, without letter case changed.
    QStringList Tables() const
    {
        QStringList all;
        Store->Ida->TableList(QStringLiteral("Local"), Db, all);
        all.sort(Qt::CaseInsensitive);
        return all;
    }
    // The attached files as "table:password:use".
    QStringList Attached() const
    {
        QStringList out;
        for (int i = 0; i < Cfg->GetFileCount(); ++i)
            out << Cfg->GetFileTableName(i) + QLatin1Char(':') + Cfg->GetFilePassword(i) + QLatin1Char(':') +
                       (Cfg->GetFileUse(i) ? u("on") : u("off"));
        return out;
    }
    // Whether the table opens with the password (and not without one when
    // the password is not empty).
    bool OpensWith(const QString& Table, const QString& Password) const
    {
        const auto opens = [&](const QString& P) {
            IidaTablePtr t = Store->Ida->TableOpen(QStringLiteral("Local"), Db, Table, P);
            if (t)
                t->Close();
            return t != nullptr;
        };
        return opens(Password) && (Password.isEmpty() || !opens(QString()));
    }
    QStringList Warnings() const { return ShownOf(dtWRN); }
    QStringList Errors() const { return ShownOf(dtERR); }

    std::shared_ptr<TLayerMgr> Mgr;
    TLayerGRFPtr Grf;
    TLayerGrfCfgPtr Cfg;
    std::shared_ptr<TAdminApp> App;
    std::shared_ptr<TRights> Rights;
    TLockTablePtr LockTable;
    std::shared_ptr<TLockMgr> Locks;
    std::shared_ptr<TTools> Tools;
    std::shared_ptr<TGui> Gui;
    std::shared_ptr<TRuns> Runs;
    std::unique_ptr<TProgressPresenterScope> RunsScope;
};

} // namespace grfadmin_world
