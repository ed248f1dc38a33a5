/*
 * Creates, publishes and releases the tools of a session through replaceable makers, and keeps the
 * settings of the automatic lock. Activate fills the members and also publishes the code book in
 * CodeBookThreadMgr; Deactivate closes and empties them. The calls for rights and configuration
 * pass through to whichever tools exist at that moment, so they reach the tools only between these
 * two. The manager's own rights and lock settings are handled whether or not any tool exists.
 */
#include "kernel/display/dbtools/DbToolsMgr.h"

#include "kernel/base/MapInterface.h"
#include "kernel/browsers/CodeBookMgr.h"
#include "kernel/browsers/CompanyFile.h"
#include "kernel/display/ToolHintsMgr.h"
#include "kernel/forms/cfg/CfgFrameIntf.h"
#include "kernel/forms/templates/Template.h"

namespace {

// Both LoadConfiguration and the settings frame take their defaults from here (off, 300 seconds),
// so a missing key and an untouched frame agree.
const TAutoLockCfg AutoLockDefault;

const QString KeyUse = QStringLiteral("Use");
const QString KeyInterval = QStringLiteral("Interval");
const QString AutoLockHint = QStringLiteral("Zamknout program při nečinnosti delší než interval");

// Sub("Environment", "AutoLock") gives "Environment\AutoLock".
QString Sub(const QString& Section, const char* Name) { return Section + QLatin1Char('\\') + QLatin1String(Name); }

// The name is empty when there is no map or it has no Asc, and Activate hands it to the makers as
// it is.
QString ModuleDatabase(TAppModule Module)
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    return asc ? asc->GetAppModuleProxy(Module) : QString();
}

} // namespace

TDbToolsMakers TDbToolsMakers::Default()
{
    // Nothing is attached here: the makers run at each Activate, so the database names are looked
    // up only then.
    TDbToolsMakers m;
    m.CodeBook = [](const QString& DatabaseName) -> std::shared_ptr<ICodeBookMgr> {
        return TCodeBookMgr::Attach(DatabaseName, QStringLiteral("CodeBook"), true);
    };
    m.CompanyFile = [](const QString& DatabaseName) -> std::shared_ptr<ICompanyFile> {
        return TCompanyFile::Attach(DatabaseName, QStringLiteral("Company"), QString());
    };
    m.Template = [] { return std::make_shared<TTemplate>(); };
    m.Lock = [] { return std::make_shared<TNullLockMgr>(); };
    m.ToolHints = [] { return std::make_shared<TToolHintsMgr>(); };
    return m;
}

TDbToolsMgr::TDbToolsMgr(TDbToolsMakers Makers) : FMakers(std::move(Makers)) {}

TDbToolsMgr::~TDbToolsMgr()
{
    // The program-wide tip source and the thread's code books must not
    // outlive the tools that published them.
    try {
        // An exception leaving a destructor would end the program, so it stops here.
        Deactivate();
    } catch (...) {
    }
}

// An empty maker or a null result leaves that tool null and the others are still made. Call
// Deactivate before activating again, because the members are simply overwritten.
void TDbToolsMgr::Activate()
{
    if (FMakers.CodeBook) {
        FCodeBook = FMakers.CodeBook(ModuleDatabase(amCodebook));
        if (FCodeBook) {
            FCodeBook->Activate();
            // Published only after its activation, so users of the thread's code books do not meet
            // a manager that is not yet active.
            CodeBookThreadMgr = FCodeBook;
        }
    }
    if (FMakers.CompanyFile)
        FCompanyFile = FMakers.CompanyFile(ModuleDatabase(amCompany));
    if (FMakers.Template) {
        FTemplate = FMakers.Template();
        if (FTemplate)
            FTemplate->Activate();
    }
    if (FMakers.Lock) {
        FLock = FMakers.Lock();
        if (FLock)
            FLock->Activate();
    }
    if (FMakers.ToolHints) {
        FToolHints = FMakers.ToolHints();
        if (FToolHints)
            FToolHints->Activate();
    }
}

// Each tool is dropped once it is closed, so a repeated call, such as the destructor's after a
// logout, finds nothing left to do.
void TDbToolsMgr::Deactivate()
{
    if (FTemplate) {
        FTemplate->Deactivate();
        FTemplate.reset();
    }
    if (FCodeBook) {
        FCodeBook->Deactivate();
        FCodeBook.reset();
    }
    if (FCompanyFile) {
        FCompanyFile->Close();
        FCompanyFile.reset();
    }
    // Done even when FCodeBook is null, since SetCodeBook may have replaced or emptied the member
    // after Activate published the manager.
    CodeBookThreadMgr.reset();
    if (FLock) {
        FLock->Deactivate();
        FLock.reset();
    }
    if (FToolHints) {
        FToolHints->Deactivate();
        FToolHints.reset();
    }
}

void TDbToolsMgr::RegisterRights(const std::shared_ptr<IRightsReg>& Rights)
{
    if (!Rights)
        return;
    if (FTemplate)
        FTemplate->RegisterRights(Rights);
    if (FCodeBook)
        FCodeBook->RegisterRights(Rights);
    if (FToolHints)
        FToolHints->RegisterRights(Rights);
    // A right is a path, and the two lists run in parallel level by level: "Brw", "Export", "Csv"
    // is shown as "Seznamy", "Export", "Csv".
    struct TRight
    {
        QStringList Names;
        QStringList Captions;
    };
    const TRight own[] = {
        {{QStringLiteral("Settings"), QStringLiteral("Templates"), QStringLiteral("Brw")},
         {QStringLiteral("Nastavení"), QStringLiteral("Šablony"), QStringLiteral("Seznam")}},
        {{QStringLiteral("Brw"), QStringLiteral("Export"), QStringLiteral("Csv")},
         {QStringLiteral("Seznamy"), QStringLiteral("Export"), QStringLiteral("Csv")}},
        {{QStringLiteral("Brw"), QStringLiteral("Export"), QStringLiteral("dBase")},
         {QStringLiteral("Seznamy"), QStringLiteral("Export"), QStringLiteral("dBase")}},
        {{QStringLiteral("Brw"), QStringLiteral("FastReportEdit")},
         {QStringLiteral("Seznamy"), QStringLiteral("Editace tiskové sestavy")}},
    };
    for (const TRight& r : own)
        Rights->RegisterRight(r.Names, sgUsers, r.Captions);
}

void TDbToolsMgr::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    // Without a storage the values in force stay as they are.
    if (!Cfg)
        return;
    if (FToolHints)
        FToolHints->LoadConfiguration(Cfg, Sub(Section, "ToolHints"));
    const QString autoLock = Sub(Section, "AutoLock");
    FAutoLock.Use = Cfg->ReadBoolean(autoLock, KeyUse, AutoLockDefault.Use);
    FAutoLock.Interval = Cfg->ReadInteger(autoLock, KeyInterval, AutoLockDefault.Interval);
}

void TDbToolsMgr::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    if (FToolHints)
        FToolHints->SaveConfiguration(Cfg, Sub(Section, "ToolHints"));
    const QString autoLock = Sub(Section, "AutoLock");
    Cfg->WriteBoolean(autoLock, KeyUse, FAutoLock.Use);
    Cfg->WriteInteger(autoLock, KeyInterval, FAutoLock.Interval);
}

void TDbToolsMgr::RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                                        const QString& Description)
{
    if (!Cfg)
        return;
    if (FToolHints)
        FToolHints->RegisterConfiguration(Cfg, Sub(Section, "ToolHints"),
                                          Description + QStringLiteral("\\Rady a tipy"));
    // The controls use the keys that LoadConfiguration reads. The frame does not touch FAutoLock,
    // so a changed value takes effect at the next load. The callback captures nothing of this
    // object and so does not depend on its lifetime.
    Cfg->RegisterFrame(Sub(Section, "AutoLock"), Description + QStringLiteral("\\Automatický zámek"),
                       TOnActivateCfgUniFrame([](ICfgUniFrame& F) {
                           F.Check(0, 0, KeyUse, QStringLiteral("Použít"), AutoLockHint, AutoLockDefault.Use);
                           F.Numeric(1, 0, KeyInterval, QStringLiteral("Interval"), AutoLockHint, 5, 10000, 60, 100,
                                     QStringLiteral("sec"), AutoLockDefault.Interval);
                       }),
                       QStringLiteral("Automatický zámek programu"));
}

void TDbToolsMgr::LoadCodeBookDesktop(const IMapCfgStoragePtr& Dyn)
{
    if (FCodeBook && Dyn)
        FCodeBook->LoadConfiguration(Dyn);
}

void TDbToolsMgr::SaveCodeBookDesktop(const IMapCfgStoragePtr& Dyn)
{
    if (FCodeBook && Dyn)
        FCodeBook->SaveConfiguration(Dyn);
}
