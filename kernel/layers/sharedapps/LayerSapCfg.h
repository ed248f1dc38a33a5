#pragma once
// TLayerSapCfg: the configuration of the shared-application-files layer
// ("Sdílené aplikace", section "Layers\SAP"). It keeps the graphic files of
// other applications attached to the layer, each with its database, its use
// flag, its display configuration and a read handle; the order in which
// each map window draws them; the layer's scale range, window switches and
// render quality. It loads, saves and registers its section, builds the
// drawing configuration of a table and the layer's branch of the layer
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

extern const QString LayerSapCaption;

// What the layer and the table of shared files ask of the configuration.
// An index is a position in the file list that callers keep within it.
class ILayerSapCfg : public virtual ILayerFilesCfg
{
public:
    virtual int GetFilesCount() const = 0;
    virtual int GetUsedFilesCount() const = 0;
    // The first file of that database and table, letter case aside; -1.
    virtual int GetFileIndex(const QString& DatabaseName, const QString& TableName) const = 0;
    virtual void FileClear() = 0;
    virtual void FileAdd(bool Use, const QString& DatabaseName, const QString& TableName,
                         const QString& Password) = 0;
    virtual void FileDelete(int Index) = 0;
};
using ILayerSapCfgPtr = std::shared_ptr<ILayerSapCfg>;

class TLayerSapCfg : public TFilesLayerCfgOf<ILayerSapCfg, TGrfFilesLayerCfg>,
                     public std::enable_shared_from_this<TLayerSapCfg>
{
public:
    // Made through TLayerConfig::Create<TLayerSapCfg>().
    TLayerSapCfg();

    // ---- ILayerConfig ----------------------------------------------------------
    void GetDrawCfg(const QString& SharingName, const TIdaFullName& Table, TGrfDrawCfg& Cfg) override;
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                               const QString& Description) override;
    void WDADefine(const std::shared_ptr<IldItem>& RootItem) override;

    // ---- ILayerSapCfg -------------------------------------------------------------
    void SetFileUse(int Index, bool Value) override;
    int GetFilesCount() const override { return int(FFiles.size()); }
    int GetUsedFilesCount() const override;
    int GetFileIndex(const QString& DatabaseName, const QString& TableName) const override;
    void FileClear() override;
    void FileAdd(bool Use, const QString& DatabaseName, const QString& TableName, const QString& Password) override;
    void FileDelete(int Index) override;

    // The stored form of a file's password and back: enciphered under a key
    // made of a prefix of ours, the database, the table and the user. It
    // keeps the password out of plain sight in the configuration; it is no
    // protection against anyone who can run this program as that user.
    static QString EncipherPassword(const QString& Database, const QString& Table, const QString& User,
                                    const QString& Password);
    static QString DecipherPassword(const QString& Database, const QString& Table, const QString& User,
                                    const QString& Stored);

    // The layer frame's universal page.
    void ConfigurationActivated(ICfgUniFrame& Frame) const;

    // ---- the layer display tree ------------------------------------------------------
    bool WDALoadValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID);
    void WDASaveValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID, bool Value);
    TWdaOrder WDALoadOrder(const IldItemPtr& Item, TWinID WinID);
    void WDASaveOrder(const IldItemPtr& Item, TWinID WinID, const TWdaOrder& Order);
    // The file of the nearest "File" item at or above Item; -1 when a
    // "Root" item or the top comes first.
    int ItemFileIndex(const IldItemPtr& Item) const;

private:
    int fileIndexOfTag(const QString& Tag) const;
};
using TLayerSapCfgPtr = std::shared_ptr<TLayerSapCfg>;
