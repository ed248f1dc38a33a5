/*
 * Runs the modal dialog that edits the layer's services. The upper tree has one root node per
 * service with the service's levels in a hidden branch; the lower tree shows a copy of the levels
 * of the focused service. Build asks each server for its capabilities and makes the nodes, Apply
 * lays the stored settings over them, and Save rebuilds the stored services from the nodes. Save
 * reads only the upper tree, so changes in the lower one are carried over at once by level tag.
 * FCopiedNode remembers which service the lower tree shows.
 */
#include "kernel/layers/wms/WmsConfigDlg.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/DisplayTexts.h"
#include "kernel/base/IniFile.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/Paths.h"
#include "kernel/base/PictureCaptions.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/controls/VTEditors.h"
#include "kernel/forms/HtmlReport.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/layers/wms/WmsRequests.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QVBoxLayout>

// Indexed by the number of the picture type in mapFormatText, so the entries must keep the order
// of that enumeration.
const std::array<QString, 10> WmsPictureCaptions = {
    ImagePictureCaption(itUnknown), ImagePictureCaption(itBmp),  ImagePictureCaption(itPng),
    ImagePictureCaption(itGif),     ImagePictureCaption(itJpeg), ImagePictureCaption(itTiff),
    ImagePictureCaption(itWmf),     ImagePictureCaption(itEmf),  ImagePictureCaption(itExif),
    ImagePictureCaption(itIcon)};

// Source of the numbers for new service names. It can be replaced; NewServiceName reduces the
// result to four digits again, so a replacement may return larger numbers.
std::function<quint32()> TfrmWmsConfig::RandomNumber = [] { return QRandomGenerator::global()->bounded(10000u); };
// When left empty, sbtAddCapabilitiesClick opens the ordinary file dialog instead.
std::function<QString()> TfrmWmsConfig::ChooseCapabilitiesFile;

namespace {

// Draws of a new name before every name counts as taken.
constexpr int cNameDraws = 10000;
const QString cLayersName = QStringLiteral("Layers");
const QString cConnectionPage = QStringLiteral("Layers\\WMS\\Connection");

// The images of column 8: normal, under the pointer, pressed, not
// available; the same four again with the mark set.
enum { imgNormal, imgHot, imgPressed, imgUnavailable, imgChecked };

// Draws the check box in the current style, four states without the mark and then four with it.
// DrawNodeLevelImage computes an index as state plus 4 for the mark, so the order of the two loops
// has to match the enumeration above.
QList<QIcon> checkImages()
{
    QList<QIcon> images;
    for (int checked = 0; checked < 2; ++checked)
        for (int state = 0; state < 4; ++state) {
            QPixmap pixmap(16, 16);
            pixmap.fill(Qt::transparent);
            QPainter painter(&pixmap);
            QStyleOptionButton option;
            option.rect = QRect(1, 1, 14, 14);
            option.state = checked ? QStyle::State_On : QStyle::State_Off;
            if (state != imgUnavailable)
                option.state |= QStyle::State_Enabled;
            if (state == imgHot)
                option.state |= QStyle::State_MouseOver;
            if (state == imgPressed)
                option.state |= QStyle::State_Sunken;
            QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter);
            // Painting must have ended before the pixmap is handed over to the icon.
            painter.end();
            images << QIcon(pixmap);
        }
    return images;
}

// An editor that never opens: the cell is not editable.
class TNoEditLink : public IVTEditLink
{
public:
    bool BeginEdit() override { return false; }
    bool CancelEdit() override { return true; }
    bool EndEdit() override { return true; }
    QRect GetBounds() override { return {}; }
    bool PrepareEdit(TCustomVirtualStringTree*, PVirtualNode, int) override { return false; }
    void ProcessMessage(QEvent*) override {}
    void SetBounds(const QRect&) override {}
};

// A mixed node counts as chosen because some level below it is checked; if it were skipped when
// saving, those levels would be lost with it.
bool checkedOrMixed(TCheckState State)
{
    return State == csCheckedNormal || State == csCheckedPressed || State == csMixedNormal ||
           State == csMixedPressed;
}

QString crsText(const QString& Name)
{
    // The name follows in brackets only for a supported system with a known code; otherwise the
    // caption stands alone.
    const TCRSCode code = CRSCodeOf(Name);
    QString s = CRSCodeCaptions[code];
    if (IsSupportedCRS(Name) && code != ctUnknown)
        s += QStringLiteral(" (") + Name + QLatin1Char(')');
    return s;
}

QString mapFormatText(const QString& Mime)
{
    return WmsPictureCaptions[size_t(GetImagePictureTypeByMime(Mime))];
}

QString infoFormatText(const QString& Mime)
{
    // The type found for the text is used directly as an index, so TextTypeNames must follow the
    // order of its enumeration.
    return TextTypeNames[size_t(StrToTextMimeType(Mime))];
}

// The defaults of a service that nothing was stored for.
const TWmsServiceCfg& defaultService()
{
    // Built once, at the first call. A service loaded from a newly created storage takes the
    // default of each key, so the defaults need not be repeated here.
    static const TWmsServiceCfg d = [] {
        TWmsServiceCfg s;
        s.LoadConfiguration(TMapCfgStorage::Create(), QStringLiteral("Default"));
        return s;
    }();
    return d;
}

TWmsNodeDataPtr& dataOf(PVirtualNode Node)
{
    // A node without data, or with data of another type, is first given a null pointer of the
    // right type. The returned reference is therefore valid in either case, and callers can assign
    // to it.
    if (!Node->Data.has_value() || !std::any_cast<TWmsNodeDataPtr>(&Node->Data))
        Node->Data = TWmsNodeDataPtr();
    return *std::any_cast<TWmsNodeDataPtr>(&Node->Data);
}

// The look of service S as its node shows it: the scale range, the window
// switches, the monochrome drawing and the picture's settings.
void TakeLook(TWmsServiceNodeData& D, const TWmsServiceCfg& S)
{
    // Used twice: with the defaults when a node is made, and with the stored service in Apply,
    // which then overwrites the defaults.
    D.FScaleRange = S.ScaleRange();
    for (TWinID w = 0; w < WinIDCount; ++w) {
        D.SetDraw(w, S.GetDraw(w));
        D.SetIdent(w, S.GetIdent(w));
    }
    D.FPicture = S.Picture();
}

// What a service and a level take alike from their node when saved: the
// names, the scale range and the window switches.
template <class T, class TNode>
void GiveNames(T& Target, const TNode& D)
{
    // A template, because services and levels share these setters. FValue holds the description,
    // which the trees show in their second column.
    Target.SetName(D.FName);
    Target.SetCaption(D.FCaption);
    Target.SetDescription(D.FValue.toString());
    Target.SetScaleRange(D.FScaleRange);
    for (TWinID w = 0; w < WinIDCount; ++w) {
        Target.SetDraw(w, D.GetDraw(w));
        Target.SetIdent(w, D.GetIdent(w));
    }
}

} // namespace

QStringList TWmsLevelNodeData::GetOrder(TWinID WinID) const
{
    const int w = WmsWindowIndex(WinID);
    // A window without an index has no order and gives an empty list; SetOrder ignores such a
    // window.
    return w >= 0 ? FOrder[size_t(w)] : QStringList();
}

void TWmsLevelNodeData::SetOrder(TWinID WinID, const QStringList& Value)
{
    const int w = WmsWindowIndex(WinID);
    if (w >= 0)
        FOrder[size_t(w)] = Value;
}

// ---- construction ------------------------------------------------------------------------------

TfrmWmsConfig::TfrmWmsConfig(const TLayerWmsCfgPtr& Cfg, QWidget* Owner) : TxForm(Owner), FCfg(Cfg)
{
    setObjectName(QStringLiteral("frmWmsConfig"));
    setWindowTitle(QStringLiteral("WMS"));
    FormStorage.Section = QStringLiteral("frmWmsConfig");
    // The controls come first, since the two set-up methods work on the trees created there.
    BuildControls();
    SetUpServices();
    SetUpLevels();
    FormStorage.OnRestorePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        trvServices->LoadHeaderLayout(&Ini, Section);
        trvLevels->LoadHeaderLayout(&Ini, Section);
        // Without a stored height the splitter stays as it is. Otherwise the stored height goes to
        // the lower tree and the rest to the upper one: sizes 300 and 200 with 150 stored become
        // 350 and 150. The upper tree keeps at least 1, even when the stored height exceeds the
        // whole.
        const int height = Ini.ReadInteger(Section, QStringLiteral("trvLevels.Height"), 0);
        if (height > 0) {
            const QList<int> sizes = Splitter->sizes();
            const int whole = sizes.value(0) + sizes.value(1);
            Splitter->setSizes({std::max(whole - height, 1), height});
        }
    };
    FormStorage.OnSavePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        trvServices->SaveHeaderLayout(&Ini, Section);
        trvLevels->SaveHeaderLayout(&Ini, Section);
        Ini.WriteInteger(Section, QStringLiteral("trvLevels.Height"), trvLevels->height());
    };
    UpdateButtons();
}

TfrmWmsConfig::~TfrmWmsConfig() = default;

void TfrmWmsConfig::BuildControls()
{
    resize(760, 520);
    auto* layout = new QVBoxLayout(this);
    pnlWmsConfig = new QFrame(this);
    pnlWmsConfig->setObjectName(QStringLiteral("pnlWmsConfig"));
    auto* panel = new QVBoxLayout(pnlWmsConfig);
    panel->setContentsMargins(0, 0, 0, 0);
    Splitter = new QSplitter(Qt::Vertical, pnlWmsConfig);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    trvServices = new TcrTreeView(Splitter);
    trvServices->SetName(QStringLiteral("trvServices"));
    trvLevels = new TcrTreeView(Splitter);
    trvLevels->SetName(QStringLiteral("trvLevels"));
    panel->addWidget(Splitter);
    layout->addWidget(pnlWmsConfig, 1);

    pnlButtons = new QFrame(this);
    pnlButtons->setObjectName(QStringLiteral("pnlButtons"));
    auto* buttons = new QHBoxLayout(pnlButtons);
    const auto button = [&](const char* Name, const QString& Caption) {
        auto* b = new QPushButton(Caption, pnlButtons);
        b->setObjectName(QString::fromLatin1(Name));
        // Push buttons in a Qt dialog are auto-default unless told otherwise, and Enter pressed in
        // a tree would then click one of them.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    sbtAdd = button("sbtAdd", QStringLiteral("Připojit ..."));
    sbtDelete = button("sbtDelete", QStringLiteral("Odpojit"));
    sbtCfg = button("sbtCfg", QStringLiteral("Nastavit ..."));
    sbtReport = button("sbtReport", QStringLiteral("Sestava"));
    sbtShowCapabilities = button("sbtShowCapabilities", QStringLiteral("Capabilities"));
    sbtAddCapabilities = button("sbtAddCapabilities", QStringLiteral("Přidat capabilities"));
    sbtGetCapabilities = button("sbtGetCapabilities", QStringLiteral("Získat capabilities"));
    for (QPushButton* hidden : {sbtShowCapabilities, sbtAddCapabilities, sbtGetCapabilities})
        hidden->setVisible(false);
    buttons->addStretch(1);
    sbtOK = button("sbtOK", QStringLiteral("OK"));
    sbtCancel = button("sbtCancel", QStringLiteral("Návrat"));
    layout->addWidget(pnlButtons);

    connect(sbtAdd, &QPushButton::clicked, this, [this] { sbtAddClick(); });
    connect(sbtDelete, &QPushButton::clicked, this, [this] { sbtDeleteClick(); });
    connect(sbtCfg, &QPushButton::clicked, this, [this] { sbtCfgClick(); });
    connect(sbtReport, &QPushButton::clicked, this, [this] { sbtReportClick(); });
    connect(sbtShowCapabilities, &QPushButton::clicked, this, [this] { sbtShowCapabilitiesClick(); });
    connect(sbtAddCapabilities, &QPushButton::clicked, this, [this] { sbtAddCapabilitiesClick(); });
    connect(sbtGetCapabilities, &QPushButton::clicked, this, [this] { sbtGetCapabilitiesClick(); });
    connect(sbtOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(sbtCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The tab order of the form: the trees, then the buttons left to right.
    setTabOrder(trvServices, trvLevels);
    setTabOrder(trvLevels, sbtAdd);
    setTabOrder(sbtAdd, sbtDelete);
    setTabOrder(sbtDelete, sbtCfg);
    setTabOrder(sbtCfg, sbtReport);
    setTabOrder(sbtReport, sbtOK);
    setTabOrder(sbtOK, sbtCancel);

    hpmWmsConfig = new TcrTVHeaderPopupMenu(this);
    hpmWmsConfig->setObjectName(QStringLiteral("hpmWmsConfig"));
    trvServices->SetHeaderPopupMenu(hpmWmsConfig);
    hpmLevels = new TcrTVHeaderPopupMenu(this);
    hpmLevels->setObjectName(QStringLiteral("hpmLevels"));
    trvLevels->SetHeaderPopupMenu(hpmLevels);
    // Has to be ready before SetUpServices, which passes the images to the upper tree.
    imlServices = checkImages();
}

void TfrmWmsConfig::SetUpServices()
{
    // The position of a caption is its column number. The order must agree with the col constants
    // used in the text, editing and image methods, and with the widths below.
    const QStringList captions = {QStringLiteral("Název"),
                                  QStringLiteral("Popis"),
                                  QStringLiteral("Verze"),
                                  QStringLiteral("URL"),
                                  QStringLiteral("Souřadnicový systém"),
                                  QStringLiteral("Maximální velikost výřezu"),
                                  QStringLiteral("Formát mapy"),
                                  QStringLiteral("Formát informace"),
                                  QStringLiteral("Kreslení uzlových vrstev"),
                                  QStringLiteral("Chybový kód"),
                                  QStringLiteral("Popis chyby")};
    const int widths[] = {180, 200, 50, 250, 200, 150, 110, 110, 60, 120, 250};
    for (int c = 0; c < captions.size(); ++c) {
        TVirtualTreeColumn* column = trvServices->Header().Columns().Add();
        column->SetText(captions[c]);
        column->SetWidth(widths[c]);
        // These columns exist but start hidden; trvServicesGetText supplies their text all the
        // same.
        if (c == colDescription || c == colVersion || c == colUrl || c == colErrorCode || c == colErrorText)
            column->SetOptions(column->Options() - coVisible);
    }
    trvServices->Header().SetOptions(trvServices->Header().Options() + hoVisible);
    TStringTreeOptions& options = trvServices->TreeOptions();
    options.SetMiscOptions(options.MiscOptions() + toCheckSupport + toEditable);
    // With this option the tree works out the state of a parent from its children. ApplyLevel
    // relies on it and checks only the lowest levels.
    options.SetAutoOptions(options.AutoOptions() + toAutoTristateTracking);
    trvServices->SetImages(imlServices);
    // The mouse events of a scrolling view arrive at its viewport, so the filter is set there.
    // Tracking is needed to receive moves with no button held, which the image under the pointer
    // depends on.
    trvServices->viewport()->installEventFilter(this);
    trvServices->viewport()->setMouseTracking(true);

    trvServices->OnGetText = [this](TCustomVirtualStringTree*, PVirtualNode Node, int Column, TVSTTextType,
                                    QString& CellText) { trvServicesGetText(Node, Column, CellText); };
    trvServices->OnPaintText = [this](TCustomVirtualStringTree*, QPainter& Canvas, PVirtualNode Node, int Column,
                                      TVSTTextType) {
        // The information format is greyed when no level of the service can be identified, as the
        // choice then has no use.
        const TWmsServiceNodeData* d = ServiceData(trvServices, Node);
        if (d && Column == colInfoFormat && !d->FEnabledInfoFormat)
            Canvas.setPen(QColor(Qt::gray));
    };
    trvServices->OnGetImageIndex = [this](TCustomVirtualStringTree*, PVirtualNode Node, TVTImageKind Kind,
                                          int Column, bool&, int& ImageIndex) {
        // While a report is being made the column gives "Ano" or "Ne" as text, so no image is
        // supplied then.
        if (Column == colDrawNodeLevel && (Kind == ikNormal || Kind == ikSelected) && !FReportShowing)
            ImageIndex = DrawNodeLevelImage(Node);
    };
    trvServices->OnGetNodeName = [this](TcrCustomTreeView*, PVirtualNode Node, QString& NodeName) {
        if (const TWmsBaseNodeData* d = NodeData(trvServices, Node))
            NodeName = d->FName;
    };
    trvServices->OnFocusChanged = [this](TCustomVirtualStringTree*, PVirtualNode Node, int) {
        trvServicesFocusChanged(Node);
    };
    trvServices->OnCreateEditor = [this](TCustomVirtualStringTree*, PVirtualNode Node, int Column,
                                         IVTEditLinkPtr& Link) { Link = ServiceEditor(Node, Column); };
    trvServices->OnNewText = [this](TCustomVirtualStringTree*, PVirtualNode Node, int Column, const QString& Text) {
        StoreServiceEdit(Node, Column, Text);
    };
    trvServices->OnFreeNode = [this](TCustomVirtualStringTree*, PVirtualNode Node) {
        // The dialog keeps plain pointers to nodes, so each must be dropped when its node goes.
        // The lower tree is a copy of the freed service's levels and is emptied with it.
        if (Node == FCopiedNode || (FCopiedNode && trvServices->HasAsParent(FCopiedNode, Node))) {
            FCopiedNode = nullptr;
            trvLevels->Clear();
        }
        if (Node == FHitNode)
            FHitNode = nullptr;
        if (Node == FDownNode)
            FDownNode = nullptr;
    };
}

void TfrmWmsConfig::SetUpLevels()
{
    const QStringList captions = {QStringLiteral("Vrstva"), QStringLiteral("Popis"),
                                  QStringLiteral("Zobrazovací rozsah"), QStringLiteral("Průhlednost")};
    const int widths[] = {250, 250, 150, 80};
    for (int c = 0; c < captions.size(); ++c) {
        TVirtualTreeColumn* column = trvLevels->Header().Columns().Add();
        column->SetText(captions[c]);
        column->SetWidth(widths[c]);
    }
    trvLevels->Header().SetOptions(trvLevels->Header().Options() + hoVisible);
    TStringTreeOptions& options = trvLevels->TreeOptions();
    options.SetMiscOptions(options.MiscOptions() + toCheckSupport + toEditable);
    options.SetAutoOptions(options.AutoOptions() + toAutoTristateTracking);
    trvLevels->OnGetText = [this](TCustomVirtualStringTree*, PVirtualNode Node, int Column, TVSTTextType,
                                  QString& CellText) { trvLevelsGetText(Node, Column, CellText); };
    // Checking, editing and expanding in the lower tree act on copies. Each of the handlers below
    // passes the change on to the original node in the upper tree.
    trvLevels->OnChecked = [this](TCustomVirtualStringTree*, PVirtualNode Node) { trvLevelsChecked(Node); };
    trvLevels->OnCreateEditor = [this](TCustomVirtualStringTree*, PVirtualNode Node, int Column,
                                       IVTEditLinkPtr& Link) { Link = LevelEditor(Node, Column); };
    trvLevels->OnNewText = [this](TCustomVirtualStringTree*, PVirtualNode Node, int Column, const QString& Text) {
        StoreLevelEdit(Node, Column, Text);
    };
    connect(trvLevels, &QTreeView::expanded, this,
            [this](const QModelIndex& Index) { trvLevelsExpandedChanged(trvLevels->NodeOf(Index), true); });
    connect(trvLevels, &QTreeView::collapsed, this,
            [this](const QModelIndex& Index) { trvLevelsExpandedChanged(trvLevels->NodeOf(Index), false); });
}

bool TfrmWmsConfig::Execute()
{
    // Each step may yield null: no map, no layer manager, no such layer, or a configuration of
    // another class. All of them end here as false, without a dialog.
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    const auto layer = layers ? layers->GetLayer(ltWms) : nullptr;
    const auto cfg = layer ? std::dynamic_pointer_cast<TLayerWmsCfg>(layer->Cfg()) : nullptr;
    if (!cfg)
        return false;
    try {
        TfrmWmsConfig dialog(cfg);
        // False covers a cancelled dialog as well as an error shown below, so the caller cannot
        // tell the two apart.
        return dialog.DoExecute();
    } catch (const Exception& e) {
        ShowDialogException(e, QStringLiteral("TfrmWmsConfig"));
    }
    return false;
}

void TfrmWmsConfig::BeforeExecute()
{
    // Build creates the nodes from what the servers offer; only then has Apply something to lay
    // the stored settings on.
    Build();
    Apply();
}

bool TfrmWmsConfig::ExecuteResult(int ModalResult)
{
    if (ModalResult != QDialog::Accepted)
        return false;
    Save();
    return true;
}

void TfrmWmsConfig::done(int r)
{
    // Both OK and Cancel come through here, but only OK is checked. When the check says no, the
    // method returns without closing and the dialog stays open.
    if (r == QDialog::Accepted && !FormCloseQuery())
        return;
    TxForm::done(r);
}

// ---- node helpers --------------------------------------------------------------------------------

TWmsBaseNodeData* TfrmWmsConfig::NodeData(TCustomVirtualStringTree* Tree, PVirtualNode Node)
{
    // The data sits behind a shared pointer in the node; a missing entry and an empty pointer both
    // end as null.
    const TWmsNodeDataPtr* d = Tree ? Tree->GetNodeData<TWmsNodeDataPtr>(Node) : nullptr;
    return d ? d->get() : nullptr;
}

TWmsServiceNodeData* TfrmWmsConfig::ServiceData(TCustomVirtualStringTree* Tree, PVirtualNode Node)
{
    // The cast tells the kinds of nodes apart: a level or the hidden "Layers" node gives null
    // here. Callers use that as their test for a service.
    return dynamic_cast<TWmsServiceNodeData*>(NodeData(Tree, Node));
}

TWmsLevelNodeData* TfrmWmsConfig::LevelData(TCustomVirtualStringTree* Tree, PVirtualNode Node)
{
    return dynamic_cast<TWmsLevelNodeData*>(NodeData(Tree, Node));
}

QList<PVirtualNode> TfrmWmsConfig::ServiceNodes() const
{
    // Takes a copy of the list, in the order of the tree. The pointers are good only until a node
    // is deleted.
    QList<PVirtualNode> nodes;
    for (auto& child : trvServices->RootNode()->Children)
        nodes << child.get();
    return nodes;
}

PVirtualNode TfrmWmsConfig::LayersNode(PVirtualNode ServiceNode) const
{
    if (!ServiceNode)
        return nullptr;
    // Recognised by its internal name, not its caption. A service whose capabilities failed has no
    // children, so the result is null.
    for (auto& child : ServiceNode->Children)
        if (const TWmsBaseNodeData* d = NodeData(trvServices, child.get()); d && d->FName == cLayersName)
            return child.get();
    return nullptr;
}

PVirtualNode TfrmWmsConfig::TopLevelNode(PVirtualNode ServiceNode) const
{
    // AddServiceNode puts a single root level under the "Layers" node, so the first child is the
    // top of the whole level tree.
    const PVirtualNode layers = LayersNode(ServiceNode);
    return layers && layers->ChildCount() > 0 ? layers->Children.front().get() : nullptr;
}

PVirtualNode TfrmWmsConfig::FindLevelNode(PVirtualNode ServiceNode, const QString& Tag) const
{
    // Searches depth first and returns the first node with the tag. The tag is what links a stored
    // level, its node above and its copy below.
    const std::function<PVirtualNode(PVirtualNode)> find = [&](PVirtualNode Node) -> PVirtualNode {
        if (const TWmsLevelNodeData* d = LevelData(trvServices, Node); d && d->FTag == Tag)
            return Node;
        for (auto& child : Node->Children)
            if (PVirtualNode hit = find(child.get()))
                return hit;
        return nullptr;
    };
    const PVirtualNode top = TopLevelNode(ServiceNode);
    return top ? find(top) : nullptr;
}

// ---- building ----------------------------------------------------------------------------------

IXmlDocumentPtr TfrmWmsConfig::FetchCapabilities(const QString& Address, const QString& UserName,
                                                 const QString& Password)
{
    return WmsFetchCapabilities(*FCfg, Address, UserName, Password);
}

// Adds the level and then its children, so the nodes repeat the server's tree. The check state is
// not set here: that is left to Apply for a stored service and to sbtAddClick for a new one.
void TfrmWmsConfig::AddLevelNodes(TCustomVirtualStringTree* Tree, PVirtualNode Parent, const TWmsLevelPtr& Level)
{
    const PVirtualNode node = Tree->AddChild(Parent);
    auto d = std::make_shared<TWmsLevelNodeData>();
    d->FName = Level->Name();
    d->FCaption = Level->Caption();
    d->FValue = Level->Description();
    d->FTag = Level->Tag();
    d->FGroup = Level->Group();
    d->FIdentifiable = Level->Identifiable();
    d->FOpaque = Level->Opaque();
    d->FScaleRange = Level->ScaleRange();
    // Each window starts switched on for drawing and identification; ApplyLevel replaces this for
    // levels that were stored.
    for (TWinID w = 0; w < WinIDCount; ++w) {
        d->SetDraw(w, true);
        d->SetIdent(w, true);
    }
    dataOf(node) = d;
    Tree->SetCheckType(node, ctTriStateCheckBox);
    for (int i = 0; i < Level->ChildCount(); ++i)
        AddLevelNodes(Tree, node, Level->GetChildLevel(i));
}

QString TfrmWmsConfig::NewServiceCaption() const
{
    QStringList captions;
    for (PVirtualNode n : ServiceNodes())
        if (const TWmsBaseNodeData* d = NodeData(trvServices, n))
            captions << d->FCaption;
    // Finds the lowest free number: with "Wms 1" and "Wms 3" in use the result is "Wms 2". The
    // loop ends because the list of captions is finite.
    for (int i = 1;; ++i)
        if (!captions.contains(QStringLiteral("Wms ") + QString::number(i)))
            return QStringLiteral("Wms ") + QString::number(i);
}

QString TfrmWmsConfig::NewServiceName() const
{
    QStringList names;
    // Compared in lower case, because GetServiceIndex also ignores case: "wms0042" and "Wms0042"
    // would lead to the same service.
    for (PVirtualNode n : ServiceNodes())
        if (const TWmsBaseNodeData* d = NodeData(trvServices, n))
            names << d->FName.toLower();
    for (int i = 0; i < cNameDraws; ++i) {
        // The number is padded to four digits, so 42 gives "Wms0042".
        const QString name = QStringLiteral("Wms%1").arg(RandomNumber() % 10000, 4, 10, QLatin1Char('0'));
        if (!names.contains(name.toLower()))
            return name;
    }
    return QString();
}

// Has three outcomes. With no document or an exception report it adds a disabled node that carries
// the error. Capabilities that are refused or list no usable coordinate system are told to the
// user and give null, with the tree unchanged. Otherwise a checked node with its hidden levels is
// added.
PVirtualNode TfrmWmsConfig::AddServiceNode(const QString& Name, const QString& Address,
                                           const IXmlDocumentPtr& Document, const QString& Password,
                                           const QString& UserName)
{
    auto d = std::make_shared<TWmsServiceNodeData>();
    const TWmsServiceCfg& defaults = defaultService();
    d->FName = Name;
    d->FUrl = Address;
    d->FUserName = UserName;
    d->FPassword = Password;
    TakeLook(*d, defaults);

    TExceptionReportRec report;
    if (!Document || ReadExceptionReport(Document, report)) {
        const IXmlNodePtr root = Document ? Document->DocumentElement() : nullptr;
        d->FVersion = WmsVersions[size_t(
            WmsVersionIndex(root ? root->GetAttributes(QStringLiteral("version")).toString() : QString()))];
        d->FMapFormats = {ImagePictureMime(itUnknown)};
        d->FMapFormat = d->FMapFormats.front();
        d->FInfoFormats = {TextTypeMimeTypes[ttUnknown]};
        d->FInfoFormat = d->FInfoFormats.front();
        d->FExceptionReport = report;
        d->FEditable = false;
        const PVirtualNode node = trvServices->AddChild(nullptr);
        dataOf(node) = d;
        trvServices->SetCheckType(node, ctCheckBox);
        // Disabled is the mark of a service that did not answer properly. Save recognises it and
        // keeps the stored service, FormCloseQuery passes over it, and it cannot be edited.
        node->Disabled = true;
        return node;
    }
    TWmsCapabilities caps;
    QString refused;
    if (!ReadCapabilities(Document, caps, &refused)) {
        // The message is shown as HTML, so text that came from the server is escaped before the
        // line break is added.
        MessageError(refused.toHtmlEscaped() + QStringLiteral("<BR>Služba nebude připojena."));
        return nullptr;
    }
    d->FCaption = caps.Caption.isEmpty() ? NewServiceCaption() : caps.Caption;
    d->FValue = caps.Description;
    d->FVersion = caps.Version;
    d->FMaxWidth = caps.MaxWidth;
    d->FMaxHeight = caps.MaxHeight;
    // An empty list is replaced by a single unknown type, so front() has an element and the
    // editors see a list with nothing to choose.
    d->FMapFormats = caps.MapFormats.isEmpty() ? QStringList{ImagePictureMime(itUnknown)} : caps.MapFormats;
    d->FMapFormat = d->FMapFormats.front();
    d->FInfoFormats = caps.InfoFormats.isEmpty() ? QStringList{TextTypeMimeTypes[ttUnknown]} : caps.InfoFormats;
    d->FInfoFormat = d->FInfoFormats.front();
    // Tested before the node is created, so a refused service leaves nothing behind in the tree.
    if (caps.CRSNames.isEmpty()) {
        MessageError(QStringLiteral("Připojovaná WMS neposkytuje data v podporovaných souřadných systémech!<BR>"
                                    "Služba nebude připojena."));
        return nullptr;
    }
    d->FCRSCodes = caps.CRSNames;
    d->FCRSCode = caps.CRSNames.front();
    const PVirtualNode node = trvServices->AddChild(nullptr);
    dataOf(node) = d;
    trvServices->SetCheckType(node, ctCheckBox);
    trvServices->SetCheckState(node, csCheckedNormal);
    const PVirtualNode layers = trvServices->AddChild(node);
    auto layersData = std::make_shared<TWmsBaseNodeData>();
    layersData->FName = cLayersName;
    layersData->FCaption = QStringLiteral("Vrstvy");
    layersData->FEditable = false;
    dataOf(layers) = layersData;
    // The levels are kept here but shown only through the copy in the lower tree.
    trvServices->SetVisible(layers, false);
    AddLevelNodes(trvServices, layers, caps.Levels);
    // Looks through the whole level tree for two abilities. Drawing of node levels is offered when
    // some level that is not a group has children, and an information format when some level is
    // identifiable. The node shares the same data object, so setting these after the node was made
    // still takes effect.
    const std::function<void(const TWmsLevelPtr&)> scan = [&](const TWmsLevelPtr& Level) {
        if (!Level->Group() && Level->ChildCount() > 0)
            d->FEnabledDrawNodeLevel = true;
        if (Level->Identifiable())
            d->FEnabledInfoFormat = true;
        for (int i = 0; i < Level->ChildCount(); ++i)
            scan(Level->GetChildLevel(i));
    };
    scan(caps.Levels);
    return node;
}

void TfrmWmsConfig::Build()
{
    const TScreenCursorScope hourglass(crHourGlass);
    trvServices->Clear();
    trvLevels->Clear();
    FCopiedNode = nullptr;
    // The servers are asked one after another while the dialog waits, so a slow one delays the
    // rest. The nodes follow the order of the stored services.
    for (int i = 0; i < FCfg->ServiceCount(); ++i) {
        const TWmsServiceCfgPtr s = FCfg->GetServices(i);
        const IXmlDocumentPtr doc = FetchCapabilities(s->Url(), s->UserName(), s->Password());
        AddServiceNode(s->Name(), s->Url(), doc, s->Password(), s->UserName());
    }
    UpdateButtons();
}

// ---- applying ----------------------------------------------------------------------------------

void TfrmWmsConfig::ApplyLevel(PVirtualNode Node, const TWmsLevelPtr& Stored)
{
    TWmsLevelNodeData* d = LevelData(trvServices, Node);
    if (!d)
        return;
    // Only the user's part is taken from the stored level. The scale range, the group mark and the
    // opaque mark stay as the server has just given them.
    d->FCaption = Stored->Caption();
    d->FValue = Stored->Description();
    for (TWinID w = 0; w < WinIDCount; ++w) {
        d->SetDraw(w, Stored->GetDraw(w));
        d->SetIdent(w, Stored->GetIdent(w));
        d->SetOrder(w, Stored->GetOrder(w));
    }
    // Only a level without children is checked directly; the state of its parents follows through
    // the tri-state tracking.
    if (Node->ChildCount() == 0)
        trvServices->SetCheckState(Node, csCheckedNormal);
    for (auto& child : Node->Children) {
        const TWmsLevelNodeData* c = LevelData(trvServices, child.get());
        if (!c)
            continue;
        // SaveLevel writes only chosen levels, so a level that is not found was not chosen or is
        // new on the server. It keeps the values from AddLevelNodes.
        if (const TWmsLevelPtr found = Stored->FindByTag(c->FTag))
            ApplyLevel(child.get(), found);
    }
}

void TfrmWmsConfig::Apply()
{
    for (PVirtualNode node : ServiceNodes()) {
        TWmsServiceNodeData* d = ServiceData(trvServices, node);
        if (!d)
            continue;
        const int index = FCfg->GetServiceIndex(d->FName);
        if (index < 0) {
            // The node stays with the values that AddServiceNode gave it, and the remaining
            // services are still applied.
            MessageWarningFmt(QStringLiteral("Konfigurace WMS \"%s\" nenalezena!<BR>Načítám standardní údaje."),
                              {d->FCaption.toHtmlEscaped()});
            continue;
        }
        const TWmsServiceCfgPtr s = FCfg->GetServices(index);
        trvServices->SetCheckState(node, s->Use() ? csCheckedNormal : csUncheckedNormal);
        d->FCaption = s->Caption();
        // A stored choice is taken over only if the server still offers it; otherwise the first
        // offered one, set in AddServiceNode, remains. The map format follows the same rule.
        if (d->FCRSCodes.contains(CRSCodeNames[s->CRSCode()]))
            d->FCRSCode = CRSCodeNames[s->CRSCode()];
        if (d->FMapFormats.contains(ImagePictureMime(s->MapFormat())))
            d->FMapFormat = ImagePictureMime(s->MapFormat());
        const QString info = TextTypeMimeTypes[size_t(s->InfoFormat())];
        // Unlike the two choices above, an information format that is not offered falls back to
        // the unknown type, not to the first in the list.
        d->FInfoFormat = d->FEnabledInfoFormat && d->FInfoFormats.contains(info) ? info : TextTypeMimeTypes[ttUnknown];
        // The stored wish counts only when the server's levels allow it, so the mark is not set on
        // a cell shown as unavailable.
        d->FDrawNodeLevel = d->FEnabledDrawNodeLevel && s->DrawNodeLevel();
        TakeLook(*d, *s);
        const PVirtualNode top = TopLevelNode(node);
        if (s->Levels() && top)
            ApplyLevel(top, s->Levels());
    }
    trvServices->viewport()->update();
}

// ---- saving ------------------------------------------------------------------------------------

void TfrmWmsConfig::SaveLevel(PVirtualNode Node, const TWmsLevelPtr& Level)
{
    const TWmsLevelNodeData* d = LevelData(trvServices, Node);
    if (!d)
        return;
    GiveNames(*Level, *d);
    Level->SetGroup(d->FGroup);
    Level->SetIdentifiable(d->FIdentifiable);
    Level->SetOpaque(d->FOpaque);
    for (TWinID w = 0; w < WinIDCount; ++w)
        Level->SetOrder(w, d->GetOrder(w));
    // Unchecked children are left out together with all that lies below them. Mixed ones are
    // written, since some level under them is checked.
    for (auto& child : Node->Children)
        if (checkedOrMixed(child->CheckState))
            SaveLevel(child.get(), Level->AddLevel());
}

void TfrmWmsConfig::FillServiceFromNode(const TWmsServiceCfgPtr& s, PVirtualNode Node)
{
    // Expects the root node of a service; the data is used below without a test. Save calls this
    // only for nodes that are not disabled.
    const TWmsServiceNodeData* d = ServiceData(trvServices, Node);
    s->SetUse(checkedOrMixed(Node->CheckState));
    GiveNames(*s, *d);
    s->SetVersion(d->FVersion);
    s->SetUrl(d->FUrl);
    s->SetUserName(d->FUserName);
    s->SetPassword(d->FPassword);
    s->SetCRSCode(CRSCodeOf(d->FCRSCode));
    s->SetMaxWidth(d->FMaxWidth);
    s->SetMaxHeight(d->FMaxHeight);
    s->SetMapFormat(GetImagePictureTypeByMime(d->FMapFormat));
    s->SetInfoFormat(StrToTextMimeType(d->FInfoFormat));
    s->SetDrawNodeLevel(d->FDrawNodeLevel);
    s->SetPicture(d->FPicture);
    // When no level is chosen, nothing is set and the newly added service stays without levels.
    const PVirtualNode top = TopLevelNode(Node);
    if (top && checkedOrMixed(top->CheckState)) {
        const TWmsLevelPtr levels = TWmsLevel::Create();
        SaveLevel(top, levels);
        s->SetLevels(levels);
    }
}

// Replaces the list of services by what the nodes say, in the order of the tree. A service that
// has no node is therefore not in the list afterwards.
void TfrmWmsConfig::Save()
{
    // The stored objects of services whose capabilities failed are kept as
    // they are, levels included.
    QList<TWmsServiceCfgPtr> kept;
    for (PVirtualNode node : ServiceNodes())
        if (node->Disabled)
            if (const TWmsBaseNodeData* d = NodeData(trvServices, node))
                if (const TWmsServiceCfgPtr s = FCfg->GetServices(FCfg->GetServiceIndex(d->FName)))
                    kept << s;
    // The kept services had to be collected before this, because they are looked up by name in the
    // list that is cleared here.
    FCfg->ServiceClear();
    for (PVirtualNode node : ServiceNodes()) {
        const TWmsBaseNodeData* d = NodeData(trvServices, node);
        if (!d)
            continue;
        if (node->Disabled) {
            for (const TWmsServiceCfgPtr& s : kept)
                if (s->Name().compare(d->FName, Qt::CaseInsensitive) == 0) {
                    // Appends an empty service and then puts the kept object in its place, so the
                    // service retains its position among the nodes.
                    FCfg->ServiceAdd();
                    FCfg->SetServices(FCfg->ServiceCount() - 1, s);
                    break;
                }
            continue;
        }
        FillServiceFromNode(FCfg->ServiceAdd(), node);
    }
    if (const ICfgMgrPtr cfgMgr = Map ? Map->GetCfg() : nullptr)
        cfgMgr->SaveConfiguration(false);
}

// ---- closing -----------------------------------------------------------------------------------

bool TfrmWmsConfig::FormCloseQuery()
{
    // Looks for a switched-on service with no chosen level. If the user agrees, the service is
    // switched off and the search goes on; if not, it is selected and false keeps the dialog open.
    // Disabled services are passed over, as their levels are not known.
    for (PVirtualNode node : ServiceNodes()) {
        if (node->Disabled || !checkedOrMixed(node->CheckState))
            continue;
        const PVirtualNode top = TopLevelNode(node);
        if (top && checkedOrMixed(top->CheckState))
            continue;
        const TWmsBaseNodeData* d = NodeData(trvServices, node);
        if (MessageQuestionFmt(QStringLiteral("WMS \"%s\" nemá nastavenou žádnou vrstvu pro zobrazení.<BR>"
                                              "Chcete tuto WMS vypnout?"),
                               {d ? d->FCaption.toHtmlEscaped() : QString()})) {
            trvServices->SetCheckState(node, csUncheckedNormal);
            continue;
        }
        trvServices->ClearSelection();
        trvServices->SetSelected(node, true);
        trvServices->SetFocusedNode(node);
        return false;
    }
    return true;
}

// ---- texts and images --------------------------------------------------------------------------

void TfrmWmsConfig::trvServicesGetText(PVirtualNode Node, int Column, QString& CellText)
{
    const TWmsServiceNodeData* d = ServiceData(trvServices, Node);
    // A node other than a service, such as the hidden branch or a level, shows at most its
    // caption.
    if (!d) {
        const TWmsBaseNodeData* b = NodeData(trvServices, Node);
        CellText = b && Column == colCaption ? b->FCaption : QString();
        return;
    }
    switch (Column) {
    case colCaption:
        CellText = d->FCaption;
        break;
    case colDescription:
        CellText = d->FValue.toString();
        break;
    case colVersion:
        CellText = d->FVersion;
        break;
    case colUrl:
        CellText = d->FUrl;
        break;
    case colCRS:
        // While an editor is open the cell gives the bare name, which is the form that
        // StoreServiceEdit compares with the offered names.
        CellText = trvServices->IsEditing() ? d->FCRSCode : crsText(d->FCRSCode);
        break;
    case colMaxSize:
        // A width of 2048 and a height of 1024 read "2048x1024 [px]".
        CellText = QString::number(d->FMaxWidth) + QLatin1Char('x') + QString::number(d->FMaxHeight) +
                   QStringLiteral(" [px]");
        break;
    case colMapFormat:
        CellText = mapFormatText(d->FMapFormat);
        break;
    case colInfoFormat:
        CellText = infoFormatText(d->FInfoFormat);
        break;
    case colDrawNodeLevel:
        // On screen the check image tells the state and the text is empty; the report cannot rely
        // on the image and gets the word.
        CellText = FReportShowing ? (d->FDrawNodeLevel ? QStringLiteral("Ano") : QStringLiteral("Ne")) : QString();
        break;
    case colErrorCode:
        CellText = d->FExceptionReport.Code;
        break;
    case colErrorText:
        CellText = d->FExceptionReport.Description;
        break;
    default:
        CellText.clear();
    }
}

void TfrmWmsConfig::trvLevelsGetText(PVirtualNode Node, int Column, QString& CellText)
{
    CellText.clear();
    const TWmsLevelNodeData* d = LevelData(trvLevels, Node);
    // During copying the nodes are not complete yet, so their cells stay empty until CopyLevels
    // has finished.
    if (FNodeCopying || !d)
        return;
    switch (Column) {
    case 0:
        CellText = d->FCaption;
        break;
    case 1:
        CellText = d->FValue.toString();
        break;
    case 2:
        // The limits are rounded to whole numbers for display only, so 4999.6 shows as 5000 while
        // the stored range keeps its value.
        CellText = ScaleRangeToStr({double(std::llround(d->FScaleRange.Min)), double(std::llround(d->FScaleRange.Max))});
        break;
    case 3:
        // The column is about transparency and the field about opacity, so the answer is turned
        // round: an opaque level reads "Ne".
        CellText = d->FOpaque ? QStringLiteral("Ne") : QStringLiteral("Ano");
        break;
    default:
        break;
    }
}

int TfrmWmsConfig::DrawNodeLevelImage(PVirtualNode Node)
{
    const TWmsServiceNodeData* d = ServiceData(trvServices, Node);
    if (!d)
        return -1;
    // The tests run by priority: not available beats pressed, and pressed beats the pointer being
    // over the cell. The mark then adds 4, so a marked cell under the pointer gives 1 + 4 = 5. A
    // node that is no service gives -1, meaning no image.
    int image = imgNormal;
    if (!trvServices->isEnabled() || Node->Disabled || !d->FEnabledDrawNodeLevel)
        image = imgUnavailable;
    else if (Node == FDownNode)
        image = imgPressed;
    else if (Node == FHitNode)
        image = imgHot;
    return image + (d->FDrawNodeLevel ? imgChecked : 0);
}

bool TfrmWmsConfig::eventFilter(QObject* Watched, QEvent* Event)
{
    // Makes the check image of one column behave like a real check box. Each path ends in the base
    // class, so the tree still receives the events for selection and focus.
    if (Watched != trvServices->viewport())
        return TxForm::eventFilter(Watched, Event);
    const auto* mouse = dynamic_cast<const QMouseEvent*>(Event);
    if (!mouse)
        return TxForm::eventFilter(Watched, Event);
    // The service node and the column under the pointer.
    const QModelIndex index = trvServices->indexAt(mouse->position().toPoint());
    const PVirtualNode node = trvServices->NodeOf(index);
    // True only over that column of a service node, so wherever it holds, node and its service
    // data are not null. The release branch below depends on this.
    const bool onColumn = index.isValid() && trvServices->TreeColumn(index.column()) == colDrawNodeLevel &&
                          ServiceData(trvServices, node);
    const bool left = mouse->button() == Qt::LeftButton;
    switch (Event->type()) {
    case QEvent::MouseMove:
        // The tree is repainted only when the pointer enters or leaves such a cell, not on every
        // move.
        if ((onColumn ? node : nullptr) != FHitNode) {
            FHitNode = onColumn ? node : nullptr;
            trvServices->viewport()->update();
        }
        break;
    case QEvent::MouseButtonPress:
        if (left && onColumn) {
            FDownNode = node;
            trvServices->viewport()->update();
        }
        break;
    case QEvent::MouseButtonRelease: {
        // The pressed node is forgotten on any release, wherever it happens. The mark changes only
        // if the button went down and came up over the same node, so a press can be abandoned by
        // moving away.
        const PVirtualNode down = FDownNode;
        FDownNode = nullptr;
        if (TWmsServiceNodeData* d = ServiceData(trvServices, node);
            left && onColumn && down == node && !node->Disabled && d->FEnabledDrawNodeLevel)
            d->FDrawNodeLevel = !d->FDrawNodeLevel;
        trvServices->viewport()->update();
        break;
    }
    default:
        break;
    }
    return TxForm::eventFilter(Watched, Event);
}

// ---- focus and the lower tree ----------------------------------------------------------------------

void TfrmWmsConfig::CopyLevels(PVirtualNode Source, PVirtualNode TargetParent)
{
    // Copies one level with all its children into the lower tree. FCopiedNode must already be set,
    // since the last line compares with it.
    const TWmsLevelNodeData* s = LevelData(trvServices, Source);
    if (!s)
        return;
    const PVirtualNode copy = trvLevels->AddChild(TargetParent);
    // The data is duplicated, not shared, so an edit in the lower tree does not reach the original
    // by itself; see StoreLevelEdit.
    dataOf(copy) = std::make_shared<TWmsLevelNodeData>(*s);
    trvLevels->SetCheckType(copy, ctTriStateCheckBox);
    for (auto& child : Source->Children)
        CopyLevels(child.get(), copy);
    // Set after the children, so that each keeps its own state.
    copy->CheckState = Source->CheckState;
    // The top level is opened in any case, so the user sees its children at once; deeper levels
    // repeat the state remembered in the upper tree.
    trvLevels->SetExpanded(copy, trvServices->Expanded(Source) || Source->Parent == LayersNode(FCopiedNode));
}

void TfrmWmsConfig::trvServicesFocusChanged(PVirtualNode Node)
{
    // The focus may be on a node deeper in the tree, so climb to the service that owns it. Without
    // a focused node the result is null and the lower tree is emptied.
    PVirtualNode service = Node;
    while (service && service->Parent && service->Parent != trvServices->RootNode())
        service = service->Parent;
    // Moving the focus within the same service leaves the lower tree alone, and with it the user's
    // place there.
    if (service != FCopiedNode) {
        // While this is set, OriginalOf returns null, so events raised by clearing and copying are
        // not written back to the upper tree.
        FNodeCopying = true;
        trvLevels->Clear();
        // Set before the copying, because CopyLevels needs it to recognise the top level.
        FCopiedNode = service;
        if (const PVirtualNode top = TopLevelNode(service))
            CopyLevels(top, nullptr);
        FNodeCopying = false;
        trvLevels->viewport()->update();
    }
    UpdateButtons();
}

PVirtualNode TfrmWmsConfig::OriginalOf(PVirtualNode Node) const
{
    // Gives the upper-tree node that a lower-tree node was copied from. During copying there is no
    // such link, and the callers then do nothing.
    if (FNodeCopying)
        return nullptr;
    const TWmsLevelNodeData* d = LevelData(trvLevels, Node);
    return d ? FindLevelNode(FCopiedNode, d->FTag) : nullptr;
}

void TfrmWmsConfig::trvLevelsChecked(PVirtualNode Node)
{
    // Save reads the states of the upper tree, so a mark that was not passed on would be lost.
    if (const PVirtualNode original = OriginalOf(Node))
        trvServices->SetCheckState(original, Node->CheckState);
}

void TfrmWmsConfig::trvLevelsExpandedChanged(PVirtualNode Node, bool Expanded)
{
    // Remembered in the upper tree so that the same branches are open when the user comes back to
    // this service.
    if (const PVirtualNode original = OriginalOf(Node))
        trvServices->SetExpanded(original, Expanded);
}

// ---- editing -------------------------------------------------------------------------------------

bool TfrmWmsConfig::trvServicesEditing(PVirtualNode Node, int Column)
{
    const TWmsServiceNodeData* d = ServiceData(trvServices, Node);
    // Guards both the opening of an editor and the storing of its result, so the two cannot
    // disagree.
    if (!d || Node->Disabled || !d->FEditable)
        return false;
    switch (Column) {
    case colCaption:
        return true;
    // A choice is offered only when there are at least two entries. The information format also
    // needs an identifiable level.
    case colCRS:
        return d->FCRSCodes.size() > 1;
    case colMapFormat:
        return d->FMapFormats.size() > 1;
    case colInfoFormat:
        return d->FEnabledInfoFormat && d->FInfoFormats.size() > 1;
    default:
        return false;
    }
}

bool TfrmWmsConfig::trvLevelsEditing(PVirtualNode Node, int Column)
{
    const TWmsLevelNodeData* d = LevelData(trvLevels, Node);
    // Only the caption and the description can be changed; the scale range and the transparency
    // come from the server.
    return d && d->FEditable && (Column == 0 || Column == 1);
}

void TfrmWmsConfig::StoreServiceEdit(PVirtualNode Node, int Column, const QString& Value)
{
    TWmsServiceNodeData* d = ServiceData(trvServices, Node);
    if (!d || !trvServicesEditing(Node, Column))
        return;
    switch (Column) {
    case colCaption:
        d->FCaption = Value;
        break;
    // Only a name from the server's list is accepted and any other text is ignored, so the chosen
    // value stays a member of its list. The two formats below work the same way.
    case colCRS:
        if (d->FCRSCodes.contains(Value))
            d->FCRSCode = Value;
        break;
    case colMapFormat:
        if (d->FMapFormats.contains(Value))
            d->FMapFormat = Value;
        break;
    case colInfoFormat:
        if (d->FInfoFormats.contains(Value))
            d->FInfoFormat = Value;
        break;
    default:
        break;
    }
    trvServices->viewport()->update();
}

void TfrmWmsConfig::StoreLevelEdit(PVirtualNode Node, int Column, const QString& Value)
{
    TWmsLevelNodeData* d = LevelData(trvLevels, Node);
    if (!d || !trvLevelsEditing(Node, Column))
        return;
    // The visible copy and the original both get the new text: the first so that the user sees it,
    // the second because Save reads it. A missing original is skipped.
    TWmsLevelNodeData* original = LevelData(trvServices, FindLevelNode(FCopiedNode, d->FTag));
    for (TWmsLevelNodeData* target : {d, original}) {
        if (!target)
            continue;
        if (Column == 0)
            target->FCaption = Value;
        else
            target->FValue = Value;
    }
    trvLevels->viewport()->update();
}

IVTEditLinkPtr TfrmWmsConfig::ServiceEditor(PVirtualNode Node, int Column)
{
    // An editor that refuses to open is returned here, because null has a meaning of its own: it
    // asks for the tree's text editor.
    if (!trvServicesEditing(Node, Column))
        return std::make_shared<TNoEditLink>();
    if (Column == colCaption)
        return nullptr; // the tree's text editor
    const TWmsServiceNodeData* d = ServiceData(trvServices, Node);
    // Each entry shows its caption and carries its name.
    QList<std::pair<QString, QString>> entries;
    // The three list columns share one editor and differ only in the list, the current value and
    // the way an entry is written.
    const QStringList& names = Column == colCRS ? d->FCRSCodes : Column == colMapFormat ? d->FMapFormats
                                                                                        : d->FInfoFormats;
    const QString current = Column == colCRS ? d->FCRSCode : Column == colMapFormat ? d->FMapFormat : d->FInfoFormat;
    for (const QString& n : names)
        entries << std::pair(Column == colCRS         ? CRSCodeCaptions[CRSCodeOf(n)] + QStringLiteral(" (") + n +
                                                            QLatin1Char(')')
                             : Column == colMapFormat ? mapFormatText(n)
                                                      : infoFormatText(n),
                             n);
    auto link = TcrVTEditorLink::Create(trvServices, etComboBox);
    link->SetPromptChangeValue(false);
    // The entries are captured by value, since the editor is prepared after this method has
    // returned.
    link->SetOnPrepareEditor([entries, current](IcrVTEditorLink& Link, TCustomVirtualStringTree*, PVirtualNode, int) {
        auto* combo = static_cast<QComboBox*>(Link.Editor());
        for (const auto& e : entries)
            combo->addItem(e.first, e.second);
        // The current value is found by its name, not by the text shown, as different names may
        // read alike.
        for (int i = 0; i < entries.size(); ++i)
            if (entries[i].second == current)
                combo->setCurrentIndex(i);
    });
    link->SetOnChangeEditedValue([this, entries](IcrVTEditorLink& Link, TCustomVirtualStringTree*, PVirtualNode Edited,
                                                 int EditedColumn, const QVariant&) {
        const auto* combo = static_cast<QComboBox*>(Link.Editor());
        // The position in the combo box equals the position in entries, because both were filled
        // in the same order. With nothing chosen it is -1 and the old value stays.
        const int i = combo ? combo->currentIndex() : -1;
        if (i >= 0 && i < entries.size())
            StoreServiceEdit(Edited, EditedColumn, entries[i].second);
    });
    return link;
}

IVTEditLinkPtr TfrmWmsConfig::LevelEditor(PVirtualNode Node, int Column)
{
    // As in ServiceEditor, null stands for the tree's own text editor and refusing needs an
    // object.
    if (!trvLevelsEditing(Node, Column))
        return std::make_shared<TNoEditLink>();
    return nullptr;
}

// ---- buttons -------------------------------------------------------------------------------------

void TfrmWmsConfig::UpdateButtons()
{
    sbtDelete->setEnabled(trvServices->FocusedNode() != nullptr);
}

bool TfrmWmsConfig::AskAddress(QString& Address, QString& UserName, QString& Password)
{
    // Callers may have an hourglass on; the normal cursor is shown as long as the user is typing.
    const TScreenCursorScope hourglass(crDefault);
    TInputEditDlg dialog;
    // The three arguments supply the first contents of the fields and receive what was entered, so
    // a repeated question starts from the last entry.
    dialog.AddString(QStringLiteral("URL"), 450, Address, 0, ipRequired);
    dialog.AddString(QStringLiteral("Uživatelské jméno"), 150, UserName, 255, 0);
    dialog.AddString(QStringLiteral("Heslo"), 150, Password, 255, 0, QLatin1Char('*'));
    return dialog.Execute(QStringLiteral("Nová WMS"));
}

IXmlDocumentPtr TfrmWmsConfig::AskCapabilities(QString& Address, QString& UserName, QString& Password,
                                               bool& Asked)
{
    // Asked tells the two reasons for a null result apart: false means that the user gave up, true
    // that the service failed and the question may be repeated.
    Asked = AskAddress(Address, UserName, Password);
    if (!Asked)
        return nullptr;
    // A pasted address often brings a whole request along; everything from the question mark on is
    // dropped, so "host/wms?x=1" becomes "host/wms".
    const qsizetype query = Address.indexOf(QLatin1Char('?'));
    if (query >= 0)
        Address.truncate(query);
    Address = Address.trimmed();
    IXmlDocumentPtr doc;
    {
        // The inner block ends the hourglass before an error message can appear.
        const TScreenCursorScope hourglass(crHourGlass);
        doc = FetchCapabilities(Address, UserName, Password);
    }
    TExceptionReportRec report;
    if (!ReadExceptionReport(doc, report))
        return doc;
    MessageErrorFmt(QStringLiteral("Chyba připojované WMS!<BR>Chybový kód: %s<BR>Popis chyby: %s"),
                    {report.Code.toHtmlEscaped(), report.Description.toHtmlEscaped()});
    return nullptr;
}

void TfrmWmsConfig::sbtAddClick()
{
    QString address, user, password;
    // Starts as true so that the loop runs at least once. It ends with a document or when the user
    // cancels.
    bool asked = true;
    IXmlDocumentPtr doc;
    // A failing service is told and the entry offered again with the values entered.
    while (!doc && asked)
        doc = AskCapabilities(address, user, password, asked);
    if (!doc)
        return;
    const QString name = NewServiceName();
    if (name.isEmpty()) {
        // No free name was found within the allowed draws. The document is dropped and the tree
        // stays as it was.
        MessageError(QStringLiteral("Pro novou WMS se nepodařilo vytvořit jedinečný název."));
        return;
    }
    const PVirtualNode node = AddServiceNode(name, address, doc, password, user);
    if (!node)
        return;
    // Must come before the node is focused: the focus change copies the levels with their check
    // states, and the copy would otherwise show the old ones.
    if (const PVirtualNode top = TopLevelNode(node))
        trvServices->SetCheckState(top, csCheckedNormal);
    trvServices->ClearSelection();
    trvServices->SetSelected(node, true);
    trvServices->SetFocusedNode(node);
    // Fills the lower tree if the focus event has not done so already; if it has, the service is
    // the same and only the buttons are updated.
    trvServicesFocusChanged(node);
}

void TfrmWmsConfig::sbtDeleteClick()
{
    PVirtualNode node = trvServices->FocusedNode();
    // Climbs to the service, so a focused child node leads to the removal of the whole service.
    while (node && node->Parent && node->Parent != trvServices->RootNode())
        node = node->Parent;
    if (!node)
        return;
    // The OnFreeNode handler clears the lower tree and the remembered pointers. The stored
    // configuration does not change until Save runs.
    trvServices->DeleteNode(node);
    UpdateButtons();
}

void TfrmWmsConfig::sbtCfgClick()
{
    if (!MessageQuestion(QStringLiteral("Před otevřením konfigurace připojení musíte uložit nastavení WMS.<BR> "
                                        "Chcete nastavení uložit nyní?")))
        return;
    // The form's layout and the services are both stored before the configuration editor opens.
    // Cancelling the dialog afterwards does not take this back.
    FormStorage.Save(*this);
    Save();
    const ICfgMgrPtr cfgMgr = Map ? Map->GetCfg() : nullptr;
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    if (cfgMgr && cfgMgr->EditCfg(admin ? admin->ActiveUser() : 0, cConnectionPage)) {
        // Changed connection settings can alter which services answer, so the servers are asked
        // again and the stored services applied anew. The layout saved above is then restored.
        Build();
        Apply();
        FormStorage.Restore(*this);
    }
}

void TfrmWmsConfig::FillReport(THtmlReport& Report)
{
    // Switches the column for drawing node levels from an image to text while the table is read.
    // The guard resets it even if building the report throws.
    FReportShowing = true;
    const auto done = qScopeGuard([this] { FReportShowing = false; });
    Report.Add(QStringLiteral("<h1>WMS</h1>"));
    Report.AddTreeTable(*trvServices);
}

QStringList TfrmWmsConfig::ReportLines()
{
    THtmlReport report(QStringLiteral("WMS"));
    // Gives the same content as the report button does, but without opening a window.
    FillReport(report);
    return report.Body();
}

void TfrmWmsConfig::sbtReportClick()
{
    THtmlReport report(QStringLiteral("WMS"));
    FillReport(report);
    report.Show();
}

namespace {

// Writes a capabilities document to "Capabilities.xml" in the program's
// temporary folder and shows it in the report window, which reads nothing
// from the network.
void showCapabilities(const IXmlDocumentPtr& Document)
{
    const QString name = GetAppTempDir() + QStringLiteral("Capabilities.xml");
    QFile file(name);
    // Nothing is shown when there is no document or the file cannot be written. An earlier file of
    // the same name is overwritten.
    if (!Document || !file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    Document->SaveToStream(file);
    // Closed first, so that the whole text is on disk when the report window reads the file.
    file.close();
    THtmlReportDlg::Execute(QStringLiteral("Capabilities"), name, {});
}

} // namespace

void TfrmWmsConfig::sbtShowCapabilitiesClick()
{
    // Works on the service shown in the lower tree. With none there, or with other data in the
    // node, it does nothing.
    const TWmsServiceNodeData* d = ServiceData(trvServices, FCopiedNode);
    if (!d)
        return;
    IXmlDocumentPtr doc;
    {
        const TScreenCursorScope hourglass(crHourGlass);
        // The document is fetched again for the display, since the node keeps only the values read
        // from it.
        doc = FetchCapabilities(d->FUrl, d->FUserName, d->FPassword);
    }
    showCapabilities(doc);
}

void TfrmWmsConfig::sbtGetCapabilitiesClick()
{
    QString address, user, password;
    // Only needed to satisfy AskCapabilities: here a failure is reported once and the question is
    // not repeated.
    bool asked = false;
    if (const IXmlDocumentPtr doc = AskCapabilities(address, user, password, asked))
        showCapabilities(doc);
}

void TfrmWmsConfig::sbtAddCapabilitiesClick()
{
    const QString name = ChooseCapabilitiesFile
                             ? ChooseCapabilitiesFile()
                             : QFileDialog::getOpenFileName(this, QString(), QString(),
                                                            QStringLiteral("Soubory XML (*.xml)"));
    // An empty name means that the choice was cancelled, so no message is given.
    if (name.isEmpty())
        return;
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        MessageErrorFmt(QStringLiteral("Soubor nelze otevřít: %s"), {name.toHtmlEscaped()});
        return;
    }
    QString error;
    // A file that cannot be parsed gives null and a reason, which is escaped because the message
    // is shown as HTML.
    const IXmlDocumentPtr doc = WmsParseDocument(file.readAll(), &error);
    if (!doc) {
        MessageErrorFmt(QStringLiteral("%s"), {error.toHtmlEscaped()});
        return;
    }
    AddServiceNode(QStringLiteral("Pokus"), QStringLiteral("URL"), doc, QString(), QString());
}
