#pragma once
// TLayerRasCfg: the configuration of the raster layer ("Rastrové snímky",
// section "Layers\RAS"). It keeps the layer's window switches, scale range
// and quality, the attached raster tables (each with its use flag, display
// settings and an attached store that keeps its read cache) and the order in
// which each map window draws them. All tables live in the database the
// application server names for the raster layer kind; table names compare
// without regard to the case of the ASCII letters. Main thread only.
#include "kernel/base/DynArrays.h"
#include "kernel/display/LayerDisplayItem.h"
#include "kernel/forms/layer/LayerConfig.h"
#include "kernel/layers/raster/RasFile.h"
#include "kernel/layers/raster/RasFileCfg.h"

#include <QList>
#include <array>
#include <memory>

class ICfgUniFrame;

// How fine a level the layer draws.
enum TRasQuality : uint8_t { rqFast, rqNormal, rqHigh };
extern const QString RasQualityNames[rqHigh + 1];
// The factor of the window's pixel size below which a level counts as fine
// enough: 2.0, 1.5, 1.0.
double RasQualityFactor(TRasQuality Quality);

struct TRasLayerCfgRec
{
    TWindowCheck Draw{false, false, false, false};
    TMapScaleRange ScaleRange{};
    TRasQuality Quality = rqNormal;
};

class ILayerRASCfg : public virtual ILayerConfig
{
public:
    virtual TMapScaleRange GetScaleRange() const = 0;
    virtual TRasQuality GetQuality() const = 0;
    // The files to draw in a window, in order: the stored order's files in
    // use (each once), then every other file in use in list order.
    virtual TIntegerDynArray GetWindowFileOrder(TWinID WinID) const = 0;
    virtual void SetWindowFileOrder(TWinID WinID, const TIntegerDynArray& Order) = 0;
    virtual IRasFileCfgPtr GetFileCfg(int Index) const = 0;
    virtual bool GetFileUse(int Index) const = 0;
    virtual void SetFileUse(int Index, bool Value) = 0;
    // Null for an index that names no file.
    virtual IRasFilePtr GetFileReadCache(int Index) const = 0;
    virtual int GetFileCount() const = 0;
    virtual int GetFileIndex(const QString& TableName) const = 0;
    virtual bool FileExists(const QString& TableName) const = 0;
    virtual void FileAdd(bool Use, const QString& TableName, const QString& Password) = 0;
    virtual void FileDelete(const QString& TableName) = 0;
    // "" for a table not in the list.
    virtual QString FilePassword(const QString& TableName) const = 0;
};
using ILayerRASCfgPtr = std::shared_ptr<ILayerRASCfg>;

class TLayerRasCfg : public TLayerConfig, public ILayerRASCfg, public std::enable_shared_from_this<TLayerRasCfg>
{
public:
    // Made through TLayerConfig::Create<TLayerRasCfg>().
    TLayerRasCfg();

    static inline const QString DefaultTableName = QStringLiteral("RasData");
    static inline const QString FilePrefix = QStringLiteral("File-");

    struct TFileRec
    {
        bool Use = false;
        IRasFileCfgPtr Cfg;
        IRasFilePtr ReadCache;
    };

    // The database of the raster tables: the one the application-server
    // client names for ltRas.
    static QString LayerDatabase();

    // ---- ILayerConfig ----------------------------------------------------------
    bool GetDraw(TWinID WinID) override;
    void SetDraw(TWinID WinID, bool Value) override;
    bool GetIdent(TWinID) override { return false; }
    void SetIdent(TWinID, bool) override {}
    TLayerRenderQuality GetRenderQuality() override { return lrqBest; }
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                               const QString& Description) override;
    void WDADefine(const std::shared_ptr<IldItem>& RootItem) override;

    // ---- ILayerRASCfg ------------------------------------------------------------
    TMapScaleRange GetScaleRange() const override { return FCfg.ScaleRange; }
    TRasQuality GetQuality() const override { return FCfg.Quality; }
    TIntegerDynArray GetWindowFileOrder(TWinID WinID) const override;
    void SetWindowFileOrder(TWinID WinID, const TIntegerDynArray& Order) override;
    IRasFileCfgPtr GetFileCfg(int Index) const override;
    bool GetFileUse(int Index) const override;
    void SetFileUse(int Index, bool Value) override;
    IRasFilePtr GetFileReadCache(int Index) const override;
    int GetFileCount() const override { return int(FFiles.size()); }
    int GetFileIndex(const QString& TableName) const override;
    bool FileExists(const QString& TableName) const override { return GetFileIndex(TableName) >= 0; }
    void FileAdd(bool Use, const QString& TableName, const QString& Password) override;
    void FileDelete(const QString& TableName) override;
    QString FilePassword(const QString& TableName) const override;

    // The layer page, laid out when the user opens it.
    static void ConfigurationActivated(ICfgUniFrame& Frame);

    // ---- the layer display tree ------------------------------------------------------
    bool WDALoadValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID);
    void WDASaveValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID, bool Value);
    TWdaOrder WDALoadOrder(const IldItemPtr& Item, TWinID WinID);
    void WDASaveOrder(const IldItemPtr& Item, TWinID WinID, const TWdaOrder& Order);
    // The file of an item: the nearest "File" item at or above it; -1 when
    // a "Root" item or the top comes first.
    int ItemFileIndex(const IldItemPtr& Item) const;

private:
    TFileRec makeFile(bool Use, const QString& TableName, const QString& Password) const;

    TRasLayerCfgRec FCfg;
    QList<TFileRec> FFiles;
    std::array<TIntegerDynArray, WinIDCount> FFileOrder;
};
using TLayerRasCfgPtr = std::shared_ptr<TLayerRasCfg>;
