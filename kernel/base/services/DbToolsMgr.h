#pragma once
// The database tools and the calling thread's code-book manager.
#include "kernel/base/MapCfgStoragePtr.h"
#include "kernel/base/services/MapCfgService.h"

#include <memory>

class IRightsReg;
class ICodeBookMgr;
class ICompanyFile;
class ILockMgr;
class IToolHintsMgr;
class IReadCodeBookMgr;
class ITemplateMgr;

// Database tools: code books, companies, templates and the lock manager.
class IDbToolsMgr : public IMapCfgService
{
public:
    virtual ~IDbToolsMgr() = default;
    // The code-book manager attached at activation; null when there is none.
    virtual std::shared_ptr<ICodeBookMgr> GetCodeBook() { return nullptr; }
    virtual void SetCodeBook(const std::shared_ptr<ICodeBookMgr>& Value) { (void)Value; }
    // The company register attached at activation; null when there is none.
    virtual std::shared_ptr<ICompanyFile> GetCompanyFile() { return nullptr; }
    virtual void SetCompanyFile(const std::shared_ptr<ICompanyFile>& Value) { (void)Value; }
    // The lock manager of records and objects; null while inactive.
    virtual std::shared_ptr<ILockMgr> GetLock() { return nullptr; }
    // The tips; null while inactive.
    virtual std::shared_ptr<IToolHintsMgr> GetToolHints() { return nullptr; }
    virtual void RegisterRights(const std::shared_ptr<IRightsReg>& Rights) { (void)Rights; }
    // Attach to and detach from the logged-in user's databases.
    virtual void Activate() {}
    virtual void Deactivate() {}
    // The automatic lock of the program after a time without input
    // ("AutoLock": "Use", "Interval" in seconds).
    virtual bool AutoLockUse() { return false; }
    virtual int AutoLockInterval() { return 300; }
    // The settings-template manager, active while the tools are; null when
    // there is none.
    virtual std::shared_ptr<ITemplateMgr> GetTemplate() { return nullptr; }
    // The code books' part of the user's desktop storage.
    virtual void LoadCodeBookDesktop(const IMapCfgStoragePtr& Dyn) { (void)Dyn; }
    virtual void SaveCodeBookDesktop(const IMapCfgStoragePtr& Dyn) { (void)Dyn; }
};

// The code-book manager of the calling thread, set by the thread's database
// tools at their activation and emptied at their deactivation; empty in every
// other thread. Readers use only its read operations.
inline thread_local std::shared_ptr<IReadCodeBookMgr> CodeBookThreadMgr;
using IDbToolsMgrPtr = std::shared_ptr<IDbToolsMgr>;
