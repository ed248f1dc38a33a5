#pragma once
// TfrmWmsConfig, "WMS": the dialog in which the user connects web map
// services to the layer, chooses for each its coordinate system, image and
// information formats and the levels to draw, and disconnects services.
// Each opening asks every configured service for its capabilities again
// (one after the other, each bounded by the layer's time-out), builds the
// trees from the answers and lays the stored configuration over them; OK
// rebuilds the layer's list of services from the trees and stores it with
// the user's configuration.
//
// The upper tree holds one node per service, with a hidden "Layers" node
// over the service's levels; the lower tree holds copies of the focused
// service's levels, and what is checked, expanded, collapsed or renamed
// there reaches the node of the same tag in the upper tree. A service whose
// capabilities failed is a disabled node: its stored configuration is kept
// whole on saving. Passwords are plain only inside the open dialog. Main
// thread only.
#include "kernel/controls/CrTreeView.h"
#include "kernel/forms/BaseForm.h"
#include "kernel/layers/wms/LayerWmsCfg.h"

#include <QVariant>
#include <array>
#include <functional>
#include <memory>

class QFileDialog;
class THtmlReport;
class QPushButton;
class QSplitter;
class QFrame;

struct TWmsBaseNodeData
{
    virtual ~TWmsBaseNodeData() = default;
    QString FName;
    QString FCaption;
    QVariant FValue; // the description
    bool FEditable = true;
};

struct TWmsServiceNodeData : TWmsBaseNodeData
{
    QString FVersion;
    QString FUrl;
    QString FUserName;
    QString FPassword; // plain while the dialog is open
    QStringList FCRSCodes;
    QString FCRSCode;
    int32_t FMaxWidth = 0;
    int32_t FMaxHeight = 0;
    QStringList FMapFormats;
    QString FMapFormat;
    QStringList FInfoFormats;
    QString FInfoFormat;
    bool FEnabledInfoFormat = false;
    bool FDrawNodeLevel = false;
    bool FEnabledDrawNodeLevel = false;
    TMapScaleRange FScaleRange;
    TWindowCheck FDraw{};
    TWindowCheck FIdent{};
    TWmsPicture FPicture;
    TExceptionReportRec FExceptionReport;

    bool GetDraw(TWinID WinID) const { return WmsFlag(FDraw, WinID); }
    void SetDraw(TWinID WinID, bool Value) { WmsSetFlag(FDraw, WinID, Value); }
    bool GetIdent(TWinID WinID) const { return WmsFlag(FIdent, WinID); }
    void SetIdent(TWinID WinID, bool Value) { WmsSetFlag(FIdent, WinID, Value); }
};

struct TWmsLevelNodeData : TWmsBaseNodeData
{
    QString FTag;
    bool FGroup = false;
    bool FIdentifiable = false;
    bool FOpaque = false;
    TWindowCheck FDraw{};
    TWindowCheck FIdent{};
    std::array<QStringList, WinIDCount> FOrder;
    TMapScaleRange FScaleRange;

    QVariant GetTag() const { return FTag; }
    void SetTag(const QVariant& Value) { FTag = Value.toString(); }
    bool GetDraw(TWinID WinID) const { return WmsFlag(FDraw, WinID); }
    void SetDraw(TWinID WinID, bool Value) { WmsSetFlag(FDraw, WinID, Value); }
    bool GetIdent(TWinID WinID) const { return WmsFlag(FIdent, WinID); }
    void SetIdent(TWinID WinID, bool Value) { WmsSetFlag(FIdent, WinID, Value); }
    QStringList GetOrder(TWinID WinID) const;
    void SetOrder(TWinID WinID, const QStringList& Value);
};
using TWmsNodeDataPtr = std::shared_ptr<TWmsBaseNodeData>;

// The captions of the picture types, by TImagePictureType.
extern const std::array<QString, 10> WmsPictureCaptions;

class TfrmWmsConfig : public TxForm
{
    Q_OBJECT

public:
    explicit TfrmWmsConfig(const TLayerWmsCfgPtr& Cfg, QWidget* Owner = nullptr);
    ~TfrmWmsConfig() override;

    // Opens the dialog over the running layer's configuration; true when it
    // was confirmed and saved.
    static bool Execute();

    // Columns of the upper tree.
    enum TColumn {
        colCaption,
        colDescription,
        colVersion,
        colUrl,
        colCRS,
        colMaxSize,
        colMapFormat,
        colInfoFormat,
        colDrawNodeLevel,
        colErrorCode,
        colErrorText,
        ColumnCount
    };

    // Draws the number of a new service's name, below 10 000; tests pin it.
    static std::function<quint32()> RandomNumber;
    // Chooses the capabilities file of the hidden "add" button; empty: the
    // open dialog.
    static std::function<QString()> ChooseCapabilitiesFile;

    void BeforeExecute() override;
    bool ExecuteResult(int ModalResult) override;

    // ---- the steps, callable from tests ----------------------------------------
    // Asks every configured service for its capabilities and builds the tree.
    void Build();
    // Lays the stored configuration over the built tree.
    void Apply();
    // Rebuilds the layer's services from the tree and stores the configuration.
    void Save();
    // Adds a node for the service of that capabilities document; null when
    // the service offers no supported coordinate system (after the error).
    PVirtualNode AddServiceNode(const QString& Name, const QString& Address, const IXmlDocumentPtr& Document,
                                const QString& Password, const QString& UserName);
    // The closing check of OK: false keeps the dialog open.
    bool FormCloseQuery();
    // Whether the cell of the upper (lower) tree may be edited.
    bool trvServicesEditing(PVirtualNode Node, int Column);
    bool trvLevelsEditing(PVirtualNode Node, int Column);
    // Stores an edited value of a cell of the upper (lower) tree.
    void StoreServiceEdit(PVirtualNode Node, int Column, const QString& Value);
    void StoreLevelEdit(PVirtualNode Node, int Column, const QString& Value);
    // The image of column 8 of a service node.
    int DrawNodeLevelImage(PVirtualNode Node);
    // The report's lines (the body of "Sestava").
    QStringList ReportLines();

    void sbtAddClick();
    void sbtDeleteClick();
    void sbtCfgClick();
    void sbtReportClick();
    void sbtShowCapabilitiesClick();
    void sbtGetCapabilitiesClick();
    void sbtAddCapabilitiesClick();

    // ---- node helpers -----------------------------------------------------------
    static TWmsBaseNodeData* NodeData(TCustomVirtualStringTree* Tree, PVirtualNode Node);
    static TWmsServiceNodeData* ServiceData(TCustomVirtualStringTree* Tree, PVirtualNode Node);
    static TWmsLevelNodeData* LevelData(TCustomVirtualStringTree* Tree, PVirtualNode Node);
    // The service nodes in tree order.
    QList<PVirtualNode> ServiceNodes() const;
    // The hidden "Layers" node of a service node; null without levels.
    PVirtualNode LayersNode(PVirtualNode ServiceNode) const;
    // The top level node of a service node; null without levels.
    PVirtualNode TopLevelNode(PVirtualNode ServiceNode) const;
    // The level node of that tag under a service node; null.
    PVirtualNode FindLevelNode(PVirtualNode ServiceNode, const QString& Tag) const;
    // The upper tree's node of the lower tree's level node Node (the node of
    // the same tag); null while the lower tree is being copied.
    PVirtualNode OriginalOf(PVirtualNode Node) const;
    PVirtualNode CopiedNode() const { return FCopiedNode; }

    QFrame* pnlButtons = nullptr;
    QPushButton* sbtAdd = nullptr;
    QPushButton* sbtDelete = nullptr;
    QPushButton* sbtCfg = nullptr;
    QPushButton* sbtReport = nullptr;
    QPushButton* sbtOK = nullptr;
    QPushButton* sbtCancel = nullptr;
    QPushButton* sbtShowCapabilities = nullptr;
    QPushButton* sbtAddCapabilities = nullptr;
    QPushButton* sbtGetCapabilities = nullptr;
    QFrame* pnlWmsConfig = nullptr;
    QSplitter* Splitter = nullptr;
    TcrTreeView* trvServices = nullptr;
    TcrTreeView* trvLevels = nullptr;
    TcrTVHeaderPopupMenu* hpmWmsConfig = nullptr;
    TcrTVHeaderPopupMenu* hpmLevels = nullptr;
    QList<QIcon> imlServices;

protected:
    void done(int r) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void BuildControls();
    void FillReport(THtmlReport& Report);
    void SetUpServices();
    void SetUpLevels();
    void AddLevelNodes(TCustomVirtualStringTree* Tree, PVirtualNode Parent, const TWmsLevelPtr& Level);
    void ApplyLevel(PVirtualNode Node, const TWmsLevelPtr& Stored);
    void SaveLevel(PVirtualNode Node, const TWmsLevelPtr& Level);
    void FillServiceFromNode(const TWmsServiceCfgPtr& Service, PVirtualNode Node);
    void trvServicesFocusChanged(PVirtualNode Node);
    void CopyLevels(PVirtualNode Source, PVirtualNode TargetParent);
    void trvLevelsChecked(PVirtualNode Node);
    void trvLevelsExpandedChanged(PVirtualNode Node, bool Expanded);
    void trvServicesGetText(PVirtualNode Node, int Column, QString& CellText);
    void trvLevelsGetText(PVirtualNode Node, int Column, QString& CellText);
    IVTEditLinkPtr ServiceEditor(PVirtualNode Node, int Column);
    IVTEditLinkPtr LevelEditor(PVirtualNode Node, int Column);
    QString NewServiceName() const;
    QString NewServiceCaption() const;
    IXmlDocumentPtr FetchCapabilities(const QString& Address, const QString& UserName, const QString& Password);
    bool AskAddress(QString& Address, QString& UserName, QString& Password);
    // The entry "Nová WMS", then the capabilities of the address without its
    // query; null when the user cancelled (Asked false) or the service
    // failed (after the error).
    IXmlDocumentPtr AskCapabilities(QString& Address, QString& UserName, QString& Password, bool& Asked);
    void UpdateButtons();

    TLayerWmsCfgPtr FCfg;
    bool FCellPainting = false;
    bool FNodeCopying = false;
    PVirtualNode FCopiedNode = nullptr;
    PVirtualNode FHitNode = nullptr;
    PVirtualNode FDownNode = nullptr;
    bool FReportShowing = false;
};
