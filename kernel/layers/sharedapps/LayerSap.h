#pragma once
// TLayerSap: the shared-application-files layer ("Sdílené aplikace"). It
// draws and identifies the graphic files of other applications that the
// user attached, file by file in the window's file order, read directly from
// their databases; what only the owning application knows (names of its
// objects, the levels a user may see, its searches and forms, its version)
// is asked from that application's sharing library, which TSapShareLibs
// finds, keeps and frees. Main thread only.
#include "kernel/base/TimerEx.h"
#include "kernel/layers/LayerComm.h"
#include "kernel/layers/grf/LayerGrfExecutive.h"
#include "kernel/layers/sharedapps/LayerSapCfg.h"
#include "kernel/layers/sharedapps/SapShareLibs.h"

#include <functional>
#include <memory>

// What the table of shared files and the layer's commands ask of the layer.
class ILayerSap : public virtual ILayerComm
{
public:
    virtual ILayerSapCfgPtr GetCfg() = 0;
    virtual bool ExistsShareDll(const QString& AppEntry, QString& ErrorMsg) = 0;
    virtual bool FindShareDll(const QString& AppEntry, QLibrary*& Handle, QString& ErrorMsg) = 0;
    virtual void LockShareDll(const QString& AppEntry) = 0;
    virtual void UnlockShareDll(const QString& AppEntry) = 0;
    virtual void ClearCache() = 0;
    virtual QString AppVersion(const QString& AppEntry) = 0;
    virtual bool AllowLevel(const QString& AppEntry, const QString& GrfTableName, const QString& Password,
                            uint16_t Level, bool& Allow, QString& ErrorMsg) = 0;
    virtual void DbShow(const QString& AppEntry, const QString& GrfTableName, const QString& Password,
                        const TGrfIdt& Idt) = 0;
    virtual bool DbSelect(const QString& AppEntry, const QString& GrfTableName, const QString& Password,
                          uint16_t Level, TGrfIdt& Idt) = 0;
    virtual bool GrfSelect(const QString& AppEntry, const QString& GrfTableName, const QString& Password,
                           TGrfIdt& Idt) = 0;
    virtual QString AllowLocalize(const QString& AppEntry, const QString& GrfTableName, const QString& Password) = 0;
    virtual std::shared_ptr<IGrfObject> Localize(const QString& AppEntry, const QString& GrfTableName,
                                                 const QString& Password, int Index) = 0;
};
using ILayerSapPtr = std::shared_ptr<ILayerSap>;

// The drawing executive of the layer: one reusable object per kind 1 to 9
// and the display configuration of the file being read.
class TSapExecutive : public TGrfExecutive
{
public:
    TSapExecutive() : TGrfExecutive(ltSap) {}
};

class TLayerSap : public TLayerComm, public virtual ILayerSap
{
public:
    TLayerSap();
    ~TLayerSap() override;

    static inline const QString ActionModuleClass = QStringLiteral("TLayerSapActions");
    static inline const QString IdentFrameClass = QStringLiteral("TSapIdentFrame");
    // The library search path list of the connection file; set by the
    // program's start-up (the default list without it).
    static inline std::function<QString()> SearchPathSource;

    ILayerConfigPtr CreateLayerConfig() override;
    void Activate() override;
    void Deactivate() override;

    TReadResult Draw(TTarget Target, TWinID WinID, IMapCanvas& MapCanvas) override;
    TReadResult Ident(TWinID WinID, IMapCanvas& MapCanvas, const TMapRectF& Rect, IMapObjects& Objects) override;
    QString ObjectName(const IMapObject& MapObject) override;
    QString ObjectName(const QString& TableName, const TGrfIdt& aIdt) override;
    using TLayerComm::ObjectName;
    bool IsIdent(TWinID WinID, const TSnapInfo& Info) override;

    // ---- ILayerSap -------------------------------------------------------
    ILayerSapCfgPtr GetCfg() override { return std::dynamic_pointer_cast<ILayerSapCfg>(Cfg()); }
    bool ExistsShareDll(const QString& AppEntry, QString& ErrorMsg) override;
    bool FindShareDll(const QString& AppEntry, QLibrary*& Handle, QString& ErrorMsg) override;
    void LockShareDll(const QString& AppEntry) override { FLibs.LockShareDll(AppEntry); }
    void UnlockShareDll(const QString& AppEntry) override { FLibs.UnlockShareDll(AppEntry); }
    void ClearCache() override { FLibs.ClearCache(); }
    QString AppVersion(const QString& AppEntry) override;
    bool AllowLevel(const QString& AppEntry, const QString& GrfTableName, const QString& Password, uint16_t Level,
                    bool& Allow, QString& ErrorMsg) override;
    void DbShow(const QString& AppEntry, const QString& GrfTableName, const QString& Password,
                const TGrfIdt& Idt) override;
    bool DbSelect(const QString& AppEntry, const QString& GrfTableName, const QString& Password, uint16_t Level,
                  TGrfIdt& Idt) override;
    bool GrfSelect(const QString& AppEntry, const QString& GrfTableName, const QString& Password,
                   TGrfIdt& Idt) override;
    QString AllowLocalize(const QString& AppEntry, const QString& GrfTableName, const QString& Password) override;
    std::shared_ptr<IGrfObject> Localize(const QString& AppEntry, const QString& GrfTableName,
                                         const QString& Password, int Index) override;

    // The library cache with its seams (tests pin the clock and the waits).
    TSapShareLibs& Libs() { return FLibs; }
    // The release timer; none while the layer is not active.
    const TTimerEx* Timer() const { return FTimer.get(); }

    // Loads a record into the executive's object of its kind and sets what
    // the layer adds (layer type, table, label); a record that does not load
    // is reported in the drawing report and its object still handed on; a
    // kind outside 1 to 9 is reported and dropped.
    void LoadRecord(TSapExecutive& Executive, TTargetID TargetId, const TGrfFileRec& Data, IGrfObjectPtr& Obj);

    // "database\...\table" split into its database (before the first "\")
    // and table (after the last "\"); a name without "\" is both.
    static void SplitTableName(const QString& Name, QString& Database, QString& Table);

private:
    void Bind(TSapExecutive& Executive, TTargetID TargetId, IMapCanvas& MapCanvas);
    // The read copy of the configuration's file Index, the executive set to
    // the file's display (the executive reads that file); null when there is none.
    IGrfFilePtr FileToRead(TSapExecutive& Executive, ILayerSapCfg& Cfg, int Index);
    // The server's entry of the application that uses Database.
    QString AppEntryOf(const QString& Database);
    // Takes the connection file's search path list before a library is sought.
    void SyncSearchPath();
    // Sets the library seams to the running program (server, user, status line).
    void WireLibs();

    TSapShareLibs FLibs;
    QString FLastTableToName;
    TGrfIdt FLastIdtToName;
    bool FLastValid = false;
    QString FLastName;
    std::unique_ptr<TTimerEx> FTimer;
};

// Makes the layer known to the layer manager under ltSap, and its
// configuration pages under its caption.
void RegisterLayerSapClass();
