#pragma once
// TLayerRefCfg: the configuration of the reference layer ("Referenční
// soubory", section "Layers\REF"). It keeps the reference files the user
// attached, each with its use flag, its display configuration and a read
// handle that opens on first use; the order in which each map window draws
// the files; the layer's window switches, scale range and render quality.
// It stores all of it in the user's configuration with the file passwords
// enciphered, registers its pages and builds the layer's branch of the layer
// display tree. Main thread only.
#include "kernel/base/DynArrays.h"
#include "kernel/display/LayerDisplayItem.h"
#include "kernel/forms/layer/LayerConfig.h"
#include "kernel/layers/GrfFilesLayerCfg.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/grffiles/GrfFileCfgIntf.h"

#include <QList>
#include <array>

class ICfgUniFrame;

// What the reference layer, its dialogs, browsers and the imports reach the
// list of reference files through.
class ILayerRefCfg : public virtual ILayerFilesCfg
{
public:
    virtual int GetFileCount() const = 0;
    // The index of the file of that table name, ASCII letters compared
    // without regard to case; -1 when none.
    virtual int GetFileIndex(const QString& TableName) const = 0;
    // Closes every read handle and empties the list.
    virtual void Deactivate() = 0;
    // Empties the list without closing.
    virtual void FileClear() = 0;
    // Appends a file; duplicates are the caller's matter.
    virtual void FileAdd(bool Use, const QString& TableName, const QString& Password) = 0;
    // Removes the entry; the later ones move down, the stored window orders
    // keep their numbers.
    virtual void FileDelete(int Index) = 0;
    // The password of an attached file; empty for another.
    virtual QString FilePassword(const QString& TableName) const = 0;
};
using ILayerRefCfgPtr = std::shared_ptr<ILayerRefCfg>;

extern const QString LayerRefCaption; // "Referenční soubory"

class TLayerRefCfg : public TFilesLayerCfgOf<ILayerRefCfg, TTableFilesLayerCfg>,
                     public std::enable_shared_from_this<TLayerRefCfg>
{
public:
    // Made through TLayerConfig::Create<TLayerRefCfg>().
    TLayerRefCfg();

    // ---- ILayerConfig ----------------------------------------------------------
    void GetDrawCfg(const QString& SharingName, const TIdaFullName& Table, TGrfDrawCfg& Cfg) override;
    void WDADefine(const std::shared_ptr<IldItem>& RootItem) override;
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                               const QString& Description) override;

    // ---- ILayerRefCfg ------------------------------------------------------------
    void SetFileUse(int Index, bool Value) override;
    int GetFileCount() const override { return int(FFiles.size()); }
    int GetFileIndex(const QString& TableName) const override { return tableIndex(TableName); }
    void Deactivate() override;
    void FileClear() override;
    void FileAdd(bool Use, const QString& TableName, const QString& Password) override;
    void FileDelete(int Index) override;
    QString FilePassword(const QString& TableName) const override { return tablePassword(TableName); }

    // The stored order of a window as it was set, not the effective one.
    TIntegerDynArray GetStoredFileOrder(TWinID WinID) const { return storedFileOrder(WinID); }
    // The database of the reference files: the one the application-server
    // client names for ltRef.
    static QString LayerDatabase();
    void ConfigurationActivated(ICfgUniFrame& Frame) const;

    // ---- the layer display tree ------------------------------------------------------
    bool WDALoadValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID);
    void WDASaveValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID, bool Value);

private:
};
using TLayerRefCfgPtr = std::shared_ptr<TLayerRefCfg>;
