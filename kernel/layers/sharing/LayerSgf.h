#pragma once
// The sharing layer: the graphic files of every sharing in use drawn,
// identified and found as one layer, each sharing in the window's order and
// with its own switches; kept up to date when an administrator changes the
// sharings on any workstation (the change message of the sharings). A file
// that does not open is skipped while drawing and identifying. Main thread.
#include "kernel/base/MapMenuIntf.h"
#include "kernel/layers/LayerComm.h"
#include "kernel/layers/grf/LayerGrfExecutive.h"
#include "kernel/layers/sharing/LayerSgfCfg.h"
#include "kernel/layers/sharing/LayerSgfIntf.h"
#include "kernel/layers/sharing/SgfDefinition.h"

#include <QAction>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// The executive of the sharing layer: one reusable object per kind, the
// configuration of the file being read and the name of its sharing.
class TSgfExecutive : public TGrfExecutive
{
public:
    TSgfExecutive() : TGrfExecutive(ltSgf) {}
    const QString& SharingName() const { return FSharingName; }
    void SetSharingName(const QString& Value) { FSharingName = Value; }

private:
    QString FSharingName;
};

class TLayerSgf : public TLayerComm, public virtual ILayerSgf
{
public:
    TLayerSgf();
    ~TLayerSgf() override;

    static inline const QString ActionModuleClass = QStringLiteral("TLayerSgfActions");
    static inline const QString IdentFrameClass = QStringLiteral("TSgfIdentFrame");
    // The tag of the localisation menu's item of the layer.
    static inline const QString LocalizationTag = QStringLiteral("SGF");
    static inline const QString NoSharedFileInfo = QStringLiteral("Není k dispozici žádný sdílený soubor.");

    ILayerConfigPtr CreateLayerConfig() override;
    void Activate() override;
    void Deactivate() override;

    TReadResult Draw(TTarget Target, TWinID WinID, IMapCanvas& MapCanvas) override;
    TReadResult Ident(TWinID WinID, IMapCanvas& MapCanvas, const TMapRectF& Rect, IMapObjects& Objects) override;
    bool Browser(std::shared_ptr<IGrfObject>& GrfObj) override;
    QString ObjectName(const IMapObject& MapObject) override;
    using TLayerComm::ObjectName;
    bool IsIdent(TWinID WinID, const TSnapInfo& Info) override;

    // ---- ILayerSgf ------------------------------------------------------
    std::shared_ptr<ILayerSgfCfg> GetSgfCfg() override { return std::dynamic_pointer_cast<ILayerSgfCfg>(Cfg()); }
    IMapCfgStoragePtr GetInfoCfg(int Index) override;
    int GetInfoCount() override { return int(FInfo.size()); }
    QString GetInfoName(int Index) override;
    int GetInfoIndex(const QString& Name) override;
    ISgfAppInterfacePtr GetApp() override { return FApp; }
    void SetApp(const ISgfAppInterfacePtr& Value) override { FApp = Value; }
    void LoadInfoTable() override;
    void OnUpdateInfo(int32_t Sender, const QString& Params) override;
    void UpdateLocalizationActions() override;

    // The sharing of an action of the localisation menu by its exact name,
    // its file by the action's index: opened, browsed and the chosen object
    // localised. The browsed file is held only while the browser runs.
    void Localize(const QString& SharingName, int FileIndex, QAction* Action);
    const IGrfFilePtr& BrowsedFile() const { return FBrowsedFile; }
    // The actions of the localisation menu, in menu order.
    const std::vector<std::unique_ptr<QAction>>& LocalizationActions() const { return FActions; }

    // Chooses a record of the browsed file (the filter "Kind<127" applied):
    // true with the record in Rec. A test may answer for the browser.
    using TSelectRecord = std::function<bool(const IidaDataSourcePtr& Source, const TWizardFields& Columns,
                                             const QString& Caption, const QString& ConfigName, void* Rec)>;
    static inline TSelectRecord SelectRecord;
    // Chooses one of several shared files ("sharing (table)") for the find
    // menu's general command of the layer; tests answer here.
    static inline std::function<bool(const QStringList& Files, int32_t& Chosen)> ChooseFile;
    // Opens file FileIndex of sharing Sharing, holds it while the browser
    // runs and reads the chosen object; an unopenable file is reported.
    bool BrowseFile(int Sharing, int FileIndex, std::shared_ptr<IGrfObject>& GrfObj);
    // The general command: one shared file chosen, then browsed.
    bool BrowseChosenFile(std::shared_ptr<IGrfObject>& GrfObj);
    // The 28 columns of a graphic file as the browser shows them here: the
    // lock and selection columns never visible.
    static TWizardFields BrowserColumns();

    // Loads the record into the executive's object of its kind and sets
    // what the sharing adds (layer type, sharing name, table, labels). A
    // record that does not load is reported in the drawing report and its
    // object still handed on; a kind outside 1 to 9 is reported and dropped.
    void LoadRecord(TSgfExecutive& Executive, TTargetID TargetId, const TGrfFileRec& Data, IGrfObjectPtr& Obj);

private:
    struct TInfo
    {
        QString Name;
        IMapCfgStoragePtr Cfg;
    };
    // Opens the shared file of a definition: null when it does not open.
    static IGrfFilePtr OpenFile(const Sgf::TSgfTableRef& File, TIdaError& Error);
    void BindExecutive(TSgfExecutive& Executive, TTargetID TargetId, IMapCanvas& MapCanvas);
    // Walks the sharings of the window whose switch for the sequence is on
    // (in the window's order; reversed for identification) and their files
    // that the window and the scale let read, each opened afresh (a file that
    // does not open is skipped): the executive holds the file's settings and
    // drawing configuration while Read reads it. False from Read leaves that
    // sharing's other files.
    using TReadSharingFile = std::function<bool(IGrfFileCfg& FileCfg, IGrfFile& File)>;
    void ReadSharings(TSgfExecutive& Executive, ILayerSgfCfg& Cfg, TWinID WinID, double Scale,
                      TGrfSequenceType Sequence, const TReadSharingFile& Read);

    std::vector<TInfo> FInfo;
    ISgfAppInterfacePtr FApp;
    IGrfFilePtr FBrowsedFile;
    bool FReceiving = false;
    std::vector<std::unique_ptr<QAction>> FActions;
    // What the localisation menu holds now ("sharing\\table" per file).
    QStringList FLocalizationShape;
    std::weak_ptr<IMapMenuItem> FLocalizationItem;
};

// Makes the layer known to the layer manager under ltSgf.
void RegisterLayerSgfClass();
