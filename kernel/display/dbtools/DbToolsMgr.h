#pragma once
// The database tools of the logged-in session: the code-book manager, the
// company register, the settings templates, the lock manager and the tips,
// made at activation after login and released at logout, and the settings of
// the automatic program lock ("Environment\AutoLock").
//
// The parts are made by the makers given at construction; the default makers
// attach the real tables of the application modules' databases and give an
// everything-unlocked lock manager. Main thread only.
#include "kernel/base/MapServices.h"
#include "kernel/base/ToolHintsIntf.h"

#include <functional>

class ITemplateMgr;

struct TDbToolsMakers
{
    // Attached (not yet activated) to the table "CodeBook" / "Company" of the
    // database named; null when there is none.
    std::function<std::shared_ptr<ICodeBookMgr>(const QString& DatabaseName)> CodeBook;
    std::function<std::shared_ptr<ICompanyFile>(const QString& DatabaseName)> CompanyFile;
    std::function<std::shared_ptr<ITemplateMgr>()> Template;
    std::function<std::shared_ptr<ILockMgr>()> Lock;
    std::function<std::shared_ptr<IToolHintsMgr>()> ToolHints;

    static TDbToolsMakers Default();
};

// Everything unlocked: the lock manager until the application server keeps
// locks of its own.
class TNullLockMgr : public ILockMgr
{
public:
    bool Acquire(const QString&, const QString&, const TGrfIdt&, const QString&, bool) override { return true; }
    QString LastMsg() override { return QString(); }
    bool Release(const QString&, const QString&, const TGrfIdt&) override { return true; }
    bool Unlocked(const QString&, const QString&, const TGrfIdt&, bool) override { return true; }
    TLockType Info(const QString&, const QString&, const TGrfIdt&, TLockRec&) override { return ltUnlocked; }
};

struct TAutoLockCfg
{
    bool Use = false;
    // Seconds without input.
    int32_t Interval = 300;
};

class TDbToolsMgr : public IDbToolsMgr
{
public:
    explicit TDbToolsMgr(TDbToolsMakers Makers = TDbToolsMakers::Default());
    ~TDbToolsMgr() override;

    std::shared_ptr<ICodeBookMgr> GetCodeBook() override { return FCodeBook; }
    void SetCodeBook(const std::shared_ptr<ICodeBookMgr>& Value) override { FCodeBook = Value; }
    std::shared_ptr<ICompanyFile> GetCompanyFile() override { return FCompanyFile; }
    void SetCompanyFile(const std::shared_ptr<ICompanyFile>& Value) override { FCompanyFile = Value; }
    std::shared_ptr<ITemplateMgr> GetTemplate() override { return FTemplate; }
    std::shared_ptr<ILockMgr> GetLock() override { return FLock; }
    bool AutoLockUse() override { return FAutoLock.Use; }
    int AutoLockInterval() override { return FAutoLock.Interval; }
    std::shared_ptr<IToolHintsMgr> GetToolHints() override { return FToolHints; }
    void Activate() override;
    void Deactivate() override;
    void RegisterRights(const std::shared_ptr<IRightsReg>& Rights) override;
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                               const QString& Description) override;
    void LoadCodeBookDesktop(const IMapCfgStoragePtr& Dyn) override;
    void SaveCodeBookDesktop(const IMapCfgStoragePtr& Dyn) override;

private:
    TDbToolsMakers FMakers;
    std::shared_ptr<ICodeBookMgr> FCodeBook;
    std::shared_ptr<ITemplateMgr> FTemplate;
    std::shared_ptr<ICompanyFile> FCompanyFile;
    std::shared_ptr<ILockMgr> FLock;
    std::shared_ptr<IToolHintsMgr> FToolHints;
    TAutoLockCfg FAutoLock;
};
