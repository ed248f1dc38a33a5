#pragma once
// TGrfFilesLayerCfg: what the configurations of the layers that show a list
// of attached graphic files (application, reference and shared files) keep
// alike: the files with their use flags, display configurations and read
// handles, each map window's drawing order, the layer's scale range, window
// switches and render quality, and the stored keys of these. Each layer adds
// how it names, finds and stores its files. Main thread only.
#include "kernel/base/DynArrays.h"
#include "kernel/display/LayerDisplayItem.h"
#include "kernel/forms/layer/LayerConfig.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/grffiles/GrfFileCfgIntf.h"

#include <QList>
#include <array>
#include <functional>

class ICfgReg;
class ICfgUniFrame;
class IObjLevels;

class TGrfFilesLayerCfg : public TLayerConfig
{
public:
    // One attached file.
    struct TFileRec
    {
        bool Use = false;
        IGrfFileCfgPtr Cfg;
        IGrfFilePtr ReadCache;
    };

    bool GetDraw(TWinID WinID) override;
    void SetDraw(TWinID WinID, bool Value) override;
    bool GetIdent(TWinID WinID) override;
    void SetIdent(TWinID WinID, bool Value) override;
    TLayerRenderQuality GetRenderQuality() override;

protected:
    // With SecondaryWindows a window number's high bit (a secondary map) is
    // ignored; without it such a number names no window.
    TGrfFilesLayerCfg(TLayerType Type, bool SecondaryWindows);

    // Null, false or null for an index outside the list.
    IGrfFileCfgPtr fileCfg(int Index) const;
    bool fileUse(int Index) const;
    IGrfFilePtr fileReadCache(int Index) const;
    // Every used file once: the window's stored order first, then the rest.
    TIntegerDynArray windowFileOrder(TWinID WinID) const;
    void setWindowFileOrder(TWinID WinID, const TIntegerDynArray& Order);
    // The stored order of a window as it was set.
    TIntegerDynArray storedFileOrder(TWinID WinID) const;

    // A new record: the configuration (given to Prepare first, when there is
    // one), the read handle, the binding when used.
    TFileRec makeFileRec(bool Use, const QString& Database, const QString& Table, const QString& Password,
                         const std::function<void(IGrfFileCfg&)>& Prepare = {}) const;
    void closeReadCaches();

    // The layer's own keys: "ScaleRange", "Draw", "Ident", "FileOrder0".. and
    // "RenderQuality".
    void loadLayerKeys(const IMapCfgStoragePtr& Cfg, const QString& Section, const TMapScaleRange& DefaultScaleRange);
    void saveLayerKeys(const IMapCfgStoragePtr& Cfg, const QString& Section) const;
    // Registers each used file's pages under its section (FileSection of its
    // index), described as "<Description>\Soubor <table>".
    void registerFiles(const std::shared_ptr<ICfgReg>& Cfg, const QString& Description,
                       const std::function<QString(int)>& FileSection) const;

    // The layer item's order: the window's files by Tag, and back by IndexOf.
    // The page of the layer's own keys: its window switches, scale range
    // and render quality, in rows 0 to 2.
    static void addLayerControls(ICfgUniFrame& Frame, const TMapScaleRange& DefaultScaleRange);

    // For a layer whose files are known by their table names alone: the
    // index of that table, ASCII letters compared without regard to case
    // (-1 for none), its password (empty for none), the file of an item of
    // the layer display tree (the nearest "File" at or above it) and the
    // orders of the layer's items.
    int tableIndex(const QString& TableName) const;
    QString tablePassword(const QString& TableName) const;
    int tableItemIndex(const IldItemPtr& Item) const;
    TWdaOrder tableFilesLoadOrder(const IldItemPtr& Item, TWinID WinID) const;
    void tableFilesSaveOrder(const IldItemPtr& Item, TWinID WinID, const TWdaOrder& Order);

    // The files stored as sub-sections "File-<table>" of Section, with their
    // use flags, passwords and display configurations; loading replaces the
    // list, each file read from Database.
    static QString tableFileSection(const QString& Section, const QString& TableName);
    void loadTableFiles(const IMapCfgStoragePtr& Cfg, const QString& Section, const QString& Database);
    void saveTableFiles(const IMapCfgStoragePtr& Cfg, const QString& Section) const;
    void registerTableFiles(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                            const QString& Description) const;
    // The levels of a file for the layer display tree; null, with the open
    // error or "chybí vrstvy!" shown in red on FileItem, when it has none.
    static std::shared_ptr<IObjLevels> fileLevelsShown(const TFileRec& File, const IldItemPtr& FileItem);

    TWdaOrder layerOrder(TWinID WinID, const std::function<QString(const TFileRec&)>& Tag) const;
    void setLayerOrder(TWinID WinID, const TWdaOrder& Order, const std::function<int(const QString&)>& IndexOf);

    TMapScaleRange FScaleRange{};
    TWindowCheck FDraw{};
    TWindowCheck FIdent{};
    QList<TFileRec> FFiles;
    std::array<TIntegerDynArray, WinIDCount> FFileOrder;
    uint8_t FRenderQuality = 0;

private:
    // The window's place in the switches and orders; -1 for none.
    int slot(TWinID WinID) const;

    TLayerType FType;
    bool FSecondaryWindows;
};

// What the configurations of the reference files and of the shared
// applications' files answer alike about their list of files: the scale
// range, a file's display configuration, use and read handle (null, false or
// null for an index outside the list) and each map window's drawing order.
class ILayerFilesCfg : public virtual ILayerConfig
{
public:
    virtual TMapScaleRange GetScaleRange() const = 0;
    virtual void SetScaleRange(const TMapScaleRange& Value) = 0;
    virtual IGrfFileCfgPtr GetFileCfg(int Index) const = 0;
    virtual bool GetFileUse(int Index) const = 0;
    // Switching a file on reloads its levels and kinds into its display
    // configuration.
    virtual void SetFileUse(int Index, bool Value) = 0;
    // Every used file once: the window's stored order first, then the rest
    // in attachment order.
    virtual TIntegerDynArray GetWindowFileOrder(TWinID WinID) const = 0;
    virtual void SetWindowFileOrder(TWinID WinID, const TIntegerDynArray& Order) = 0;
    virtual IGrfFilePtr GetFileReadCache(int Index) const = 0;
};

// The answers of ILayerFilesCfg (through TIntf, derived from it) out of the
// file list that TBase (TGrfFilesLayerCfg or a class derived from it) keeps;
// SetFileUse is each layer's own.
template <class TIntf, class TBase>
class TFilesLayerCfgOf : public TBase, public TIntf
{
public:
    TMapScaleRange GetScaleRange() const override { return this->FScaleRange; }
    void SetScaleRange(const TMapScaleRange& Value) override { this->FScaleRange = Value; }
    IGrfFileCfgPtr GetFileCfg(int Index) const override { return this->fileCfg(Index); }
    bool GetFileUse(int Index) const override { return this->fileUse(Index); }
    TIntegerDynArray GetWindowFileOrder(TWinID WinID) const override { return this->windowFileOrder(WinID); }
    void SetWindowFileOrder(TWinID WinID, const TIntegerDynArray& Order) override
    {
        this->setWindowFileOrder(WinID, Order);
    }
    IGrfFilePtr GetFileReadCache(int Index) const override { return this->fileReadCache(Index); }

protected:
    using TBase::TBase;
};

// A layer whose files are known by their table names alone (the graphic
// files, the reference files): the orders of its items in the layer display
// tree and the file of an item (the nearest "File" at or above it; -1 for
// none), answered by the table names.
class TTableFilesLayerCfg : public TGrfFilesLayerCfg
{
public:
    TWdaOrder WDALoadOrder(const IldItemPtr& Item, TWinID WinID) { return tableFilesLoadOrder(Item, WinID); }
    void WDASaveOrder(const IldItemPtr& Item, TWinID WinID, const TWdaOrder& Order)
    {
        tableFilesSaveOrder(Item, WinID, Order);
    }
    int ItemFileIndex(const IldItemPtr& Item) const { return tableItemIndex(Item); }

protected:
    using TGrfFilesLayerCfg::TGrfFilesLayerCfg;
};
