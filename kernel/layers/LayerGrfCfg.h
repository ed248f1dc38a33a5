#pragma once
// TLayerGrfCfg: the configuration of the graphic-file layer ("Aplikační
// soubory", section "Layers\GRF"). It keeps the graphic files attached to the
// layer, each with its use flag, its display configuration and a read handle
// opened on first use; the order in which each map window draws the files;
// which file is active; the layer's scale range, window switches, render
// quality and the options for locks and for objects under editing. It hands
// the active file's level, kind and themes through, refusing changes while an
// editing mode runs; it loads, saves and registers its section, builds the
// drawing configuration of a table and the layer's branch of the layer
// display tree.
//
// The graphic-file layer, its application interface, the mode dispatcher and
// the tool bars are reached through the service registry (Map); what is
// missing there is skipped. Main thread only; nothing is locked.
#include "kernel/base/CanvasTypes.h"
#include "kernel/base/DynArrays.h"
#include "kernel/base/OperatingModes.h"
#include "kernel/display/LayerDisplayItem.h"
#include "kernel/forms/layer/LayerConfig.h"
#include "kernel/layers/GrfFilesLayerCfg.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/grffiles/GrfFileCfgIntf.h"
#include "kernel/layers/LayerGrfFiles.h"

#include <QList>
#include <functional>

class ICfgUniFrame;

// The sign, caption, section and the captions of the stored choices.
extern const QString LayerGrfCaption;
extern const QString DrawEditedObjectNames[deoHide + 1];

// The operating modes during which the active file, level, kind and themes
// stay as they are: the editing modes.
extern const QList<TOperatingModeType> LayerGrfEditingModes;

// The full configuration of the graphic-file layer. ILayerGRFCfg (the
// registry's declaration) is the part that the objects and the graphic files
// below the layers ask for: the active themes; ILayerGrfFiles the part the
// graphic-file layer reads its files through.
class ILayerGrfCfg : public virtual ILayerGRFCfg, public ILayerGrfFiles
{
public:
    virtual TMapScaleRange GetScaleRange() const = 0;
    virtual void SetFileUse(int Index, bool Value) = 0;
    // Null when ActiveFileIndex names no file.
    virtual IGrfFileCfgPtr GetActiveFileCfg() const = 0;
    virtual void SetActiveFileIndex(int32_t Value) = 0;
    // Every used file once: the window's stored order first, then the rest.
    virtual TIntegerDynArray GetWindowFileOrder(TWinID WinID) const = 0;
    virtual void SetWindowFileOrder(TWinID WinID, const TIntegerDynArray& Order) = 0;

    virtual uint8_t GetActiveKind() = 0;
    virtual uint16_t GetActiveLevel() = 0;
    virtual void SetActiveKind(uint8_t Value) = 0;
    virtual void SetActiveLevel(uint16_t Value) = 0;
    virtual void SetActiveStyleTheme(int32_t Value) = 0;
    virtual void SetActiveLabelTheme(int32_t Value) = 0;
    virtual TDroKinds GetEnableKinds() = 0;

    virtual bool GetIgnoreOwnLock() const = 0;
    virtual void SetIgnoreOwnLock(bool Value) = 0;
    virtual bool GetAutoActiveFileChange() const = 0;
    virtual TDrawEditedObject GetDrawEditedObject() const = 0;
    virtual void SetDrawEditedObject(TDrawEditedObject Value) = 0;
    virtual int32_t GetMaxDrawEditedCount() const = 0;

    virtual bool FileExists(const QString& TableName) const = 0;
    virtual void FileClear() = 0;
    virtual void FileDelete(const QString& TableName) = 0;
    // The attached file at Index under a new table name or password: its
    // place, use flag and display configuration stay; its read handle
    // follows the table.
    virtual void FileSetTable(int Index, const QString& TableName, const QString& Password) = 0;

    virtual void UpdateActiveStyleTheme() = 0;
    virtual void UpdateActiveLabelTheme() = 0;
    virtual void UpdateActiveLevel() = 0;
};
using ILayerGrfCfgPtr = std::shared_ptr<ILayerGrfCfg>;

// The tool bars that show the layer's active file, level, themes and draw
// mask belong to later parts of the program; each registers here what
// refreshes it. An empty entry is skipped.
struct TLayerGrfToolBarHooks
{
    std::function<void()> MainMenuUpdateVisibility;
    std::function<void()> ActiveLevelUpdateData;
    std::function<void()> ActiveStyleThemeUpdateData;
    std::function<void()> ActiveLabelThemeUpdateData;
    std::function<void()> ActiveDrawMaskUpdateData;
    std::function<void()> ActiveStyleThemeUpdateControls;
    std::function<void()> ActiveLabelThemeUpdateControls;
    std::function<void()> ActiveDrawMaskUpdateControls;
};
TLayerGrfToolBarHooks& LayerGrfToolBarHooks();

class TLayerGrfCfg : public TTableFilesLayerCfg, public ILayerGrfCfg, public std::enable_shared_from_this<TLayerGrfCfg>
{
public:
    // Made through TLayerConfig::Create<TLayerGrfCfg>().
    TLayerGrfCfg();

    // ---- ILayerConfig ----------------------------------------------------------
    void GetDrawCfg(const QString& SharingName, const TIdaFullName& Table, TGrfDrawCfg& Cfg) override;
    void WDADefine(const std::shared_ptr<IldItem>& RootItem) override;
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                               const QString& Description) override;

    // ---- ILayerGrfCfg ------------------------------------------------------------
    TMapScaleRange GetScaleRange() const override { return FScaleRange; }
    IGrfFileCfgPtr GetFileCfg(int Index) const override { return fileCfg(Index); }
    int GetFileCount() const override { return int(FFiles.size()); }
    bool GetFileUse(int Index) const override { return fileUse(Index); }
    QString GetFileTableName(int Index) const override;
    QString GetFilePassword(int Index) const override;
    void SetFileUse(int Index, bool Value) override;
    IGrfFileCfgPtr GetActiveFileCfg() const override;
    void SetActiveFileIndex(int32_t Value) override;
    int32_t GetActiveFileIndex() const override { return FActiveFileIndex; }
    TIntegerDynArray GetWindowFileOrder(TWinID WinID) const override { return windowFileOrder(WinID); }
    void SetWindowFileOrder(TWinID WinID, const TIntegerDynArray& Order) override
    {
        setWindowFileOrder(WinID, Order);
    }
    uint8_t GetActiveKind() override;
    uint16_t GetActiveLevel() override;
    void SetActiveKind(uint8_t Value) override;
    void SetActiveLevel(uint16_t Value) override;
    int32_t GetActiveStyleTheme() const override;
    void SetActiveStyleTheme(int32_t Value) override;
    int32_t GetActiveLabelTheme() const override;
    void SetActiveLabelTheme(int32_t Value) override;
    TDroKinds GetEnableKinds() override;
    bool GetIgnoreOwnLock() const override { return FIgnoreOwnLock; }
    void SetIgnoreOwnLock(bool Value) override { FIgnoreOwnLock = Value; }
    bool GetAutoActiveFileChange() const override { return FAutoActiveFileChange; }
    void SetAutoActiveFileChange(bool Value) { FAutoActiveFileChange = Value; }
    int GetFileIndex(const QString& TableName) const override { return tableIndex(TableName); }
    TDrawEditedObject GetDrawEditedObject() const override { return FDrawEditedObject; }
    void SetDrawEditedObject(TDrawEditedObject Value) override { FDrawEditedObject = Value; }
    IGrfFilePtr GetFileReadCache(int Index) const override { return fileReadCache(Index); }
    int32_t GetMaxDrawEditedCount() const override { return FMaxDrawEditedCount; }
    void SetMaxDrawEditedCount(int32_t Value) { FMaxDrawEditedCount = Value; }
    void Deactivate() override;
    bool FileExists(const QString& TableName) const override { return GetFileIndex(TableName) >= 0; }
    void FileClear() override;
    void FileAdd(bool Use, const QString& TableName, const QString& Password) override;
    void FileDelete(const QString& TableName) override;
    void FileSetTable(int Index, const QString& TableName, const QString& Password) override;
    QString FilePassword(const QString& TableName) const override { return tablePassword(TableName); }
    void UpdateActiveFile() override;
    void UpdateActiveStyleTheme() override;
    void UpdateActiveLabelTheme() override;
    void UpdateActiveLevel() override;

    // The database of the layer's files: the one the application-server
    // client names for ltGrf.
    static QString LayerDatabase();
    // The layer frame's page, filled only while the configuration store is in use.
    void ConfigurationActivated(ICfgUniFrame& Frame) const;

    // ---- the layer display tree ------------------------------------------------------
    bool WDALoadValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID);
    void WDASaveValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID, bool Value);

private:
    // The active file's configuration while the layer has an active file.
    IGrfFileCfgPtr layerActiveFile() const;
    // Refuses a change while an editing mode runs, with the
    // optional notice MsgId; true when the change may go on.
    static bool editingAllows(const QString& MsgId);
    // The graphic-file layer's state after a change of the files.
    static void workUpdate();

    int32_t FActiveFileIndex = 0;
    bool FIgnoreOwnLock = false;
    bool FAutoActiveFileChange = false;
    TDrawEditedObject FDrawEditedObject = deoBasic;
    int32_t FMaxDrawEditedCount = 0;
};
using TLayerGrfCfgPtr = std::shared_ptr<TLayerGrfCfg>;
