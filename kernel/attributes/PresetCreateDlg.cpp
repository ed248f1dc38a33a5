/*
 * Edits a template of creation presets: a tree of modes, separators and groups on the left, the
 * focused item's values on the right. The template's XML is read into tree nodes that each carry a
 * shared item, and is written back from them. Attribute edits stay in the frame until StoreFrame
 * puts them into the object of FFrameNode, the node the frame was filled from, so commands that
 * read, move or remove items call it first. FocusChanged refills the controls, with FFilling
 * keeping that from counting as user input.
 */
#include "kernel/attributes/PresetCreateDlg.h"

#include "kernel/attributes/frame/GrfAttributesFrame.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/GrfIdt.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/gui/GdiPicture.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/controls/CommonDialogs.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/ImageListIcons.h"
#include "kernel/controls/Resources.h"
#include "kernel/definitions/gui/GrfPreviewFrame.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/layers/LayerGrfCfg.h"
#include "kernel/layers/grf/GrfAppInterfaceStore.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/MapObjects.h"
#include "kernel/objects/ObjectFactory.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSet>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

std::function<void(TfrmPresetCreate&)> TfrmPresetCreate::OnShownForTest;

// A replaceable function, so a caller can answer without a dialog. False means cancelled and
// leaves File as it was.
std::function<bool(QString&)> TfrmPresetCreate::ChooseIconFile = [](QString& File) {
    TFileDialog* dialog = AplikRes()->OpenPictureDialog();
    if (!dialog->Execute())
        return false;
    File = dialog->FileName();
    return true;
};

// The incoming Folder is offered as the starting choice, and it is overwritten only when the
// dialog is confirmed.
std::function<bool(QString&)> TfrmPresetCreate::ChooseIconFolder = [](QString& Folder) {
    TFileDialog dialog(QFileDialog::AcceptOpen, {ofPathMustExist});
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.SetFileName(Folder);
    if (!dialog.Execute())
        return false;
    Folder = dialog.FileName();
    return true;
};

namespace {

// A separator row shows blanks in place of a caption and a line over them.
const QString cSeparatorText(36, u' ');
// Pixels. The row height is applied through OnMeasureItem, the length when the line is painted
// over the blank caption.
constexpr int cSeparatorHeight = 13;
constexpr int cSeparatorLength = 150;

std::shared_ptr<ILayerGrfCfg> LayerCfg() { return GrfAppLayerCfg(); }

IGrfAppInterfacePtr App()
{
    // Null when there is no layer. The helpers below test for it, since the dialog can be built
    // without a working layer.
    const std::shared_ptr<ILayerGRF> layer = GrfLayer();
    return layer ? layer->GetApp() : nullptr;
}

// The application's level record; the default record when the
// application does not describe the level.
TGrfAppLevelRec LevelRecOrDefault(uint16_t Level)
{
    const IGrfAppInterfacePtr app = App();
    return app ? app->GetLevel(Level) : GrfAppDefaultLevelRec(Level);
}

// The application's level record; an empty record when the application
// does not describe the level.
TGrfAppLevelRec LevelRecOrEmpty(uint16_t Level)
{
    TGrfAppLevelRec rec;
    const IGrfAppInterfacePtr app = App();
    const int index = app ? app->GetLevelIndex(Level) : -1;
    // With no application the index is -1, and the test stops before app is used.
    if (index < 0 || !app->GetLevelRec(index, rec))
        return TGrfAppLevelRec();
    return rec;
}

TPresetCreateType CreateTypeOf(const TGrfAppLevelRec& Rec)
{
    // Graphic creation wins when both ways are permitted, and it is also the answer when neither
    // is. Street network creation comes out only when it alone is permitted.
    if (Rec.PermitActions.Contains(dbaCreate))
        return pctGraphic;
    return Rec.PermitActions.Contains(dbaCreateByStn) ? pctByStreetNetwork : pctGraphic;
}

TDroKinds OneKind(uint8_t Kind)
{
    TDroKinds kinds;
    kinds.Include(Kind);
    return kinds;
}

IGrfObjectPtr NewModeObject(uint8_t Kind, uint16_t Level)
{
    // Null when the factory gives no graphic object for the kind. A mode can thus end up without
    // an object, which is why GrfObject is tested wherever it is used.
    const auto obj = std::dynamic_pointer_cast<IGrfObject>(CreateMapObjectByKind(Kind));
    if (!obj)
        return nullptr;
    obj->SetLayerType(ltGrf);
    obj->SetLevel(Level);
    return obj;
}

QAction* NewAction(QObject* Owner, const char* Name, const QString& Caption, const QString& Hint,
                   const QKeySequence& Key = {})
{
    auto* a = new QAction(Caption, Owner);
    a->setObjectName(QString::fromLatin1(Name));
    a->setToolTip(Hint.isEmpty() ? Caption : Hint);
    a->setStatusTip(Hint);
    a->setShortcut(Key);
    // The shortcut works only while a widget the action was added to, or a child of it, has the
    // focus. Owner is merely the parent object, so the constructor adds the actions to the tree;
    // Ctrl+C in the caption edit stays a text copy.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    return a;
}

constexpr uint8_t GroupKind = 8;

bool ClipboardHasObjects()
{
    // The clipboard belongs to QGuiApplication; with a plain QCoreApplication there is none to
    // ask.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasFormat(TMapObjects::ClipFormat());
}

} // namespace

TfrmPresetCreate::TfrmPresetCreate(QWidget* Owner) : TTemplateDlg(Owner)
{
    setObjectName(QStringLiteral("frmPresetCreate"));
    setWindowTitle(QStringLiteral("Nastavení přednastavené tvorby"));
    resize(760, 520);

    // The kind and level a newly added mode starts with. They begin as the layer's active ones and
    // later follow the user's choices in the two combo boxes.
    if (const std::shared_ptr<ILayerGrfCfg> cfg = LayerCfg()) {
        FActiveKind = cfg->GetActiveKind();
        FActiveLevel = cfg->GetActiveLevel();
    }

    auto* client = new QVBoxLayout(ClientArea());
    client->setContentsMargins(0, 0, 0, 0);
    auto* splitter = new QSplitter(Qt::Horizontal, ClientArea());
    client->addWidget(splitter, 1);

    auto* left = new QWidget(splitter);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    tlbTools = new QToolBar(left);
    tlbTools->setObjectName(QStringLiteral("tlbTools"));
    leftLayout->addWidget(tlbTools);
    trvPresetCreate = new TcrTreeView(left);
    trvPresetCreate->SetName(QStringLiteral("trvPresetCreate"));
    // Selection is limited to siblings, so a group and an item inside it are not selected
    // together. Copying, moving and deleting can then treat each selected node as a separate
    // subtree.
    trvPresetCreate->TreeOptions().SetSelectionOptions(
        TVTSelectionOptions{toMultiSelect, toSiblingSelectConstraint, toFullRowSelect});
    TVTMiscOptions misc = trvPresetCreate->TreeOptions().MiscOptions();
    // Needed for OnMeasureItem to have a say, which makes separator rows lower than the others.
    misc.Include(toVariableNodeHeight);
    misc.Exclude(toEditOnClick);
    trvPresetCreate->TreeOptions().SetMiscOptions(misc);
    TVTAutoOptions autoOptions = trvPresetCreate->TreeOptions().AutoOptions();
    autoOptions.Include(toAutoDropExpand);
    trvPresetCreate->TreeOptions().SetAutoOptions(autoOptions);
    trvPresetCreate->SetImages(GuiImageIcons());
    leftLayout->addWidget(trvPresetCreate, 1);

    auto* right = new QWidget(splitter);
    auto* grid = new QGridLayout(right);
    edtCaption = new QLineEdit(right);
    edtCaption->setObjectName(QStringLiteral("edtCaption"));
    cmbGrfKind = new QComboBox(right);
    cmbGrfKind->setObjectName(QStringLiteral("cmbGrfKind"));
    cmbGrfLevel = new QComboBox(right);
    cmbGrfLevel->setObjectName(QStringLiteral("cmbGrfLevel"));
    const auto label = [right](const QString& Text, QWidget* Buddy) {
        auto* l = new QLabel(Text, right);
        l->setBuddy(Buddy);
        return l;
    };
    grid->addWidget(label(QStringLiteral("Název"), edtCaption), 0, 0);
    grid->addWidget(edtCaption, 0, 1);
    grid->addWidget(label(QStringLiteral("Druh"), cmbGrfKind), 1, 0);
    grid->addWidget(cmbGrfKind, 1, 1);
    grid->addWidget(label(QStringLiteral("Vrstva"), cmbGrfLevel), 2, 0);
    grid->addWidget(cmbGrfLevel, 2, 1);
    rbtGrfCreate = new QRadioButton(QStringLiteral("Grafická tvorba"), right);
    rbtGrfCreate->setObjectName(QStringLiteral("rbtGrfCreate"));
    rbtCreateByStn = new QRadioButton(QStringLiteral("Tvorba podle uliční sítě"), right);
    rbtCreateByStn->setObjectName(QStringLiteral("rbtCreateByStn"));
    auto* radios = new QHBoxLayout;
    radios->addWidget(rbtGrfCreate);
    radios->addWidget(rbtCreateByStn);
    radios->addStretch(1);
    grid->addLayout(radios, 3, 0, 1, 2);
    GrfAttributesFrame = TxFrame::Create<TGrfAttributesFrame>(right);
    GrfAttributesFrame->setObjectName(QStringLiteral("GrfAttributesFrame"));
    GrfAttributesFrame->SetLayerType(ltGrf);
    grid->addWidget(GrfAttributesFrame, 4, 0, 1, 2);
    grid->setRowStretch(4, 1);
    splitter->setStretchFactor(1, 1);

    stbPresetCreate = new QLabel(ClientArea());
    stbPresetCreate->setObjectName(QStringLiteral("stbPresetCreate"));
    client->addWidget(stbPresetCreate);

    // The levels of the working file that permit preset creation.
    if (const std::shared_ptr<ILayerGRF> layer = GrfLayer()) {
        // The level number is stored as the item's data and read back from there; the text with
        // number and name is for display only.
        for (const auto& [number, name] : layer->WorkLevelNames())
            if (LevelRecOrDefault(number).PermitActions.Contains(dbaPresetCreate))
                cmbGrfLevel->addItem(QString::number(number) + u' ' + name, int(number));
        GrfAttributesFrame->SetDatabaseName(layer->WorkDatabaseName());
        GrfAttributesFrame->SetTableName(layer->WorkTableName());
    }

    // The frame's settings and the tree's layout travel with the form's
    // placement. The layout names nodes by their places, so it is applied
    // once the template's data are in the tree.
    FormStorage.OnRestorePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        if (const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr)
            GrfAttributesFrame->LoadConfiguration(cfg->GetDyn(), Section);
        // The section is copied key by key into memory, because the layout is applied later, in
        // FormShow, when this Ini is no longer at hand.
        FLayout = std::make_unique<TMemIniFile>();
        FLayoutSection = Section;
        QStringList keys;
        Ini.ReadSection(Section, keys);
        for (const QString& key : keys)
            FLayout->WriteString(Section, key, Ini.ReadString(Section, key, QString()));
    };
    FormStorage.OnSavePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        if (const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr)
            GrfAttributesFrame->SaveConfiguration(cfg->GetDyn(), Section);
        trvPresetCreate->SaveLayout(&Ini, Section, false);
    };

    // ---- the tools ----
    mniTools = new QMenu(QStringLiteral("Nástroje"), this);
    mniTools->setObjectName(QStringLiteral("mniTools"));
    mniAdd = NewAction(this, "mniAdd", QStringLiteral("Vložit ..."), QString(), QKeySequence(Qt::Key_Insert));
    // Tag holds the item type the next plain trigger of mniAdd creates; mniAddClick reads it. It
    // starts as a mode.
    mniAdd->setProperty("Tag", int(pitMode));
    mniAddMode = NewAction(this, "mniAddMode", QStringLiteral("Režim"), QString(),
                           QKeySequence(Qt::CTRL | Qt::Key_Insert));
    mniAddMode->setProperty("Tag", int(pitMode));
    mniAddSeparator = NewAction(this, "mniAddSeparator", QStringLiteral("Oddělovač"), QString(),
                                QKeySequence(Qt::SHIFT | Qt::Key_Insert));
    mniAddSeparator->setProperty("Tag", int(pitSeparator));
    mniAddFolder = NewAction(this, "mniAddFolder", QStringLiteral("Skupina"), QString());
    mniAddFolder->setProperty("Tag", int(pitGroup));
    mniDelete = NewAction(this, "mniDelete", QStringLiteral("Odstranit"), QStringLiteral("Odstranit režim/oddělovač"),
                          QKeySequence(Qt::CTRL | Qt::Key_Delete));
    mniLoadIcon = NewAction(this, "mniLoadIcon", QStringLiteral("Načíst ikonu"), QStringLiteral("Načíst vlastní ikonu"));
    mniDeleteIcon =
        NewAction(this, "mniDeleteIcon", QStringLiteral("Odstranit ikonu"), QStringLiteral("Odstranit vlastní ikonu"));
    mniSaveIcons = NewAction(this, "mniSaveIcons", QStringLiteral("Uložit ikony ..."), QString());
    mniCopy = NewAction(this, "mniCopy", QStringLiteral("Kopírovat"), QString(), QKeySequence(Qt::CTRL | Qt::Key_C));
    mniPaste = NewAction(this, "mniPaste", QStringLiteral("Vložit"), QString(), QKeySequence(Qt::CTRL | Qt::Key_V));
    auto* addMenu = new QMenu(this);
    for (QAction* sub : {mniAddMode, mniAddSeparator, mniAddFolder}) {
        addMenu->addAction(sub);
        // Choosing an entry hands its icon and Tag to mniAdd and then triggers it, so the button
        // repeats the last choice. After picking a separator once, a click on the button or the
        // Insert key adds another separator.
        connect(sub, &QAction::triggered, this, [this, sub] {
            mniAdd->setIcon(sub->icon());
            mniAdd->setProperty("Tag", sub->property("Tag"));
            mniAdd->trigger();
        });
    }
    mniAdd->setMenu(addMenu);
    mniTools->addAction(mniAdd);
    mniTools->addAction(mniDelete);
    mniTools->addSeparator();
    mniTools->addAction(mniLoadIcon);
    mniTools->addAction(mniDeleteIcon);
    mniTools->addAction(mniSaveIcons);
    mniTools->addSeparator();
    mniTools->addAction(mniCopy);
    mniTools->addAction(mniPaste);
    for (QAction* a : mniTools->actions())
        if (!a->isSeparator())
            tlbTools->addAction(a);
    // The buttons go by their commands' names ("mniAddBtn").
    for (QAction* a : tlbTools->actions())
        if (QWidget* w = tlbTools->widgetForAction(a))
            w->setObjectName(a->objectName() + QStringLiteral("Btn"));
    // Splits the button: its main part triggers mniAdd at once and the arrow opens the menu of
    // types.
    if (auto* split = qobject_cast<QToolButton*>(tlbTools->widgetForAction(mniAdd)))
        split->setPopupMode(QToolButton::MenuButtonPopup);
    // Adding the actions to the tree is what makes their shortcuts work while the tree has the
    // focus. The icon commands have no shortcut and are not needed here.
    for (QAction* a : {mniAdd, mniAddMode, mniAddSeparator, mniAddFolder, mniDelete, mniCopy, mniPaste})
        trvPresetCreate->addAction(a);
    connect(mniAdd, &QAction::triggered, this, [this] { mniAddClick(); });
    connect(mniDelete, &QAction::triggered, this, [this] { mniDeleteClick(); });
    connect(mniLoadIcon, &QAction::triggered, this, [this] { mniLoadIconClick(); });
    connect(mniDeleteIcon, &QAction::triggered, this, [this] { mniDeleteIconClick(); });
    connect(mniSaveIcons, &QAction::triggered, this, [this] { mniSaveIconsClick(); });
    connect(mniCopy, &QAction::triggered, this, [this] { mniCopyClick(); });
    connect(mniPaste, &QAction::triggered, this, [this] { mniPasteClick(); });
    trvPresetCreate->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(trvPresetCreate, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& P) { mniTools->popup(trvPresetCreate->viewport()->mapToGlobal(P)); });

    // ---- the tree ----
    trvPresetCreate->OnGetText = [this](TCustomVirtualStringTree*, PVirtualNode Node, int, TVSTTextType,
                                        QString& Text) {
        const TPresetItemPtr item = Item(Node);
        Text = !item ? QString() : item->ItemType == pitSeparator ? cSeparatorText : item->Caption;
    };
    trvPresetCreate->OnGetImageIndex = [this](TCustomVirtualStringTree*, PVirtualNode Node, TVTImageKind Kind, int,
                                              bool&, int& Index) {
        const TPresetItemPtr item = Item(Node);
        if (!item || Kind == ikState)
            return;
        // An own icon is not in the image list. Index 0 just makes the tree reserve the image's
        // place, and OnAfterCellPaint draws the picture there.
        if (item->Glyph) {
            Index = 0;
            return;
        }
        // Kind 0 stands for an item without an object. A result of 0 or less leaves Index as the
        // tree passed it.
        const uint8_t kind = item->GrfObject ? item->GrfObject->GetIdt().Kind : 0;
        const int image = PresetItemImage(item->ItemType, kind);
        if (image > 0)
            Index = image;
    };
    trvPresetCreate->OnMeasureItem = [this](TCustomVirtualStringTree*, PVirtualNode Node, int& Height) {
        const TPresetItemPtr item = Item(Node);
        if (item && item->ItemType == pitSeparator)
            Height = cSeparatorHeight;
    };
    trvPresetCreate->OnAfterCellPaint = [this](TCustomVirtualStringTree*, QPainter& Canvas, PVirtualNode Node, int,
                                               const QRect& CellRect) {
        const TPresetItemPtr item = Item(Node);
        if (!item)
            return;
        const QRect text = trvPresetCreate->GetDisplayRect(Node, 0);
        // The cell's left edge is used when the tree gives no valid text rectangle.
        const int left = text.isValid() ? text.left() : CellRect.left();
        if (item->ItemType == pitSeparator) {
            Canvas.save();
            Canvas.setPen(palette().color(QPalette::Dark));
            // The middle of the row: with a height of 13 the line runs 6 pixels below the top, 150
            // pixels long.
            const int y = CellRect.top() + CellRect.height() / 2;
            Canvas.drawLine(left, y, left + cSeparatorLength, y);
            Canvas.restore();
        } else if (item->Glyph && item->Glyph->Image()) {
            // A 16 by 16 picture ending 2 pixels before the text: with the text at 60 it covers 42
            // to 57.
            item->Glyph->Draw(Canvas, QRect(left - 2 - 16, CellRect.top() + 2, 16, 16));
        }
    };
    trvPresetCreate->OnFocusChanged = [this](TCustomVirtualStringTree*, PVirtualNode Node, int) {
        FocusChanged(Node);
    };
    trvPresetCreate->OnFreeNode = [this](TCustomVirtualStringTree*, PVirtualNode Node) {
        // A freed node must not stay in FFrameNode, because StoreFrame reads the item through it
        // at the next change of focus.
        if (Node == FFrameNode)
            FFrameNode = nullptr;
    };
    // The saved layout finds nodes by these names, that is by their place among siblings, so it
    // fits only a tree that already holds the template's items.
    trvPresetCreate->OnGetNodeName = [](TcrCustomTreeView*, PVirtualNode Node, QString& Name) {
        Name = QString::number(Node->Index);
    };
    trvPresetCreate->OnDragAllowed = [](TCustomVirtualStringTree*, PVirtualNode) { return true; };
    trvPresetCreate->OnDragOver = [this](TCustomVirtualStringTree*, QObject*, PVirtualNode Target, TDropMode) {
        return DropAllowed(Target);
    };
    trvPresetCreate->OnDragDrop = [this](TCustomVirtualStringTree*, PVirtualNode Target, TDropMode Mode) {
        DropSelection(Target, Mode);
    };
    // Selecting more or fewer nodes can leave the focus where it was, so the enabled states follow
    // the selection and not just OnFocusChanged.
    connect(trvPresetCreate->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { UpdateTemplateMenu(); });
    trvPresetCreate->installEventFilter(this);
    // What the clipboard holds decides whether pasting is offered.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
            mniPaste->setEnabled(ClipboardHasObjects() || ClipboardHasPresetItems());
        });

    // ---- the item's values ----
    connect(edtCaption, &QLineEdit::textEdited, this, [this](const QString& Text) { CaptionChanged(Text); });
    // activated is likewise sent for the user's choice only. Code that sets the index and wants
    // the effect must call the handler itself, as cmbGrfLevelChange does.
    connect(cmbGrfKind, &QComboBox::activated, this, [this] { cmbGrfKindChange(); });
    connect(cmbGrfLevel, &QComboBox::activated, this, [this] { cmbGrfLevelChange(); });
    // Unlike the signals above, toggled comes from setChecked too, which is why rbtCreateTypeClick
    // tests FFilling. Only the button that turns on acts, so one switch is handled once.
    connect(rbtGrfCreate, &QRadioButton::toggled, this, [this](bool On) {
        if (On)
            rbtCreateTypeClick(pctGraphic);
    });
    connect(rbtCreateByStn, &QRadioButton::toggled, this, [this](bool On) {
        if (On)
            rbtCreateTypeClick(pctByStreetNetwork);
    });
}

TfrmPresetCreate::~TfrmPresetCreate()
{
    // The tree's nodes go before the frame they may point at.
    trvPresetCreate->OnFreeNode = nullptr;
    // The tree is a child widget and outlives this body, while the dialog's own members do not. A
    // handler called during the tree's destruction would reach members already gone.
    trvPresetCreate->OnFocusChanged = nullptr;
}

bool TfrmPresetCreate::Execute(TTemplateCfg& Template)
{
    return TTemplateDlg::Execute<TfrmPresetCreate>(tmPresetCreate, QString(), Template);
}

TPresetItemPtr TfrmPresetCreate::Item(PVirtualNode Node) const
{
    // Null comes back for a node without an item. Callers pass the focused node, which can be
    // null, and test just the result.
    const TPresetItemPtr* item = trvPresetCreate->GetNodeData<TPresetItemPtr>(Node);
    return item ? *item : nullptr;
}

TPresetItems TfrmPresetCreate::Items(PVirtualNode Node) const
{
    // Builds the written form from the tree, in tree order and recursively; a null Node stands for
    // the whole tree. The nodes' items have empty Children lists, so the children are taken from
    // the nodes and put into copies, leaving the live items unchanged.
    TPresetItems out;
    PVirtualNode parent = Node ? Node : trvPresetCreate->RootNode();
    for (const auto& child : parent->Children) {
        const TPresetItemPtr item = Item(child.get());
        if (!item)
            continue;
        auto copy = std::make_shared<TPresetItem>(*item);
        copy->Children = item->ItemType == pitGroup ? Items(child.get()) : TPresetItems();
        out << copy;
    }
    return out;
}

int TfrmPresetCreate::ModeCount() const
{
    // Modes inside groups count too, while groups and separators do not: one separator, a group of
    // two modes and a single mode give 3.
    int count = 0;
    for (PVirtualNode n = trvPresetCreate->GetFirstNoInit(); n; n = trvPresetCreate->GetNextNoInit(n))
        if (const TPresetItemPtr item = Item(n); item && item->ItemType == pitMode)
            ++count;
    return count;
}

PVirtualNode TfrmPresetCreate::AddItem(PVirtualNode Parent, const TPresetItemPtr& ItemPtr, PVirtualNode After)
{
    // After decides when it is given, and Parent is then not used, since the new node becomes a
    // sibling of After. Without After the node goes to the end of Parent, or of the top level when
    // Parent is null.
    PVirtualNode node = After ? trvPresetCreate->InsertNode(After, amInsertAfter)
                              : trvPresetCreate->AddChild(Parent ? Parent : trvPresetCreate->RootNode());
    node->Data = ItemPtr;
    // The tree keeps a group's children; the item's own list is the
    // written form only.
    const TPresetItems children = std::exchange(ItemPtr->Children, {});
    for (const TPresetItemPtr& child : children)
        AddItem(node, child, nullptr);
    return node;
}

void TfrmPresetCreate::LoadTemplateData(const QString& Data)
{
    const IXmlDocumentPtr doc = TXmlDocument::CreateFromXml(Data);
    {
        trvPresetCreate->BeginUpdate();
        const auto done = qScopeGuard([this] { trvPresetCreate->EndUpdate(); });
        // Forgotten before Clear frees the nodes, so no later StoreFrame writes the old frame
        // content anywhere.
        FFrameNode = nullptr;
        trvPresetCreate->Clear();
        try {
            // The items are read completely before the first is added, so a failure while reading
            // leaves the tree empty. The dialog still opens after the message.
            if (doc->DocumentElement() && CheckPresetDocument(doc))
                for (const TPresetItemPtr& item : ReadPresetItems(doc->DocumentElement()))
                    AddItem(nullptr, item, nullptr);
        } catch (const Exception& e) {
            MessageError(e.Message());
        }
    }
    // Runs after the update has ended. An empty template has no node to focus, so FocusChanged is
    // called directly to empty the controls.
    if (PVirtualNode first = trvPresetCreate->GetFirst())
        FocusNode(first);
    else
        FocusChanged(nullptr);
    Changed();
}

void TfrmPresetCreate::GetTemplateData(QString& Data)
{
    // Without this the attributes changed since the last change of focus would be missing from the
    // XML.
    StoreFrame();
    const IXmlDocumentPtr doc = NewPresetDocument();
    WritePresetItems(doc->DocumentElement(), Items());
    Data = doc->Text();
}

void TfrmPresetCreate::UpdateCaption()
{
    if (FTemplateName.isEmpty()) {
        setWindowTitle(QStringLiteral("Editace přednastavené tvorby"));
        return;
    }
    setWindowTitle(QStringLiteral("Editace přednastavené tvorby - ") +
                   (FTemplateAccess == tacCommon ? QStringLiteral("společné") : QStringLiteral("soukromé")) +
                   QStringLiteral(" šablony ") + FTemplateName);
}

void TfrmPresetCreate::UpdateTemplateMenu()
{
    // The inherited commands are updated first; the rest depends on the focused item and on how
    // many nodes are selected. Editing values requires exactly one selected node.
    TTemplateDlg::UpdateTemplateMenu();
    PVirtualNode focused = trvPresetCreate->FocusedNode();
    const TPresetItemPtr item = Item(focused);
    const int selected = trvPresetCreate->SelectedCount();
    const bool one = focused && selected == 1;
    const bool oneMode = one && item && item->ItemType == pitMode;
    const bool oneIconic = one && item && item->ItemType != pitSeparator;
    edtCaption->setEnabled(one);
    cmbGrfKind->setEnabled(oneMode);
    cmbGrfLevel->setEnabled(oneMode);
    bool bothTypes = false;
    bool styled = false;
    if (oneMode) {
        // A mode without an object has no level of its own, so the one shown in the combo box is
        // used.
        const uint16_t level = item->GrfObject ? item->GrfObject->GetLevel() : uint16_t(cmbGrfLevel->currentData().toInt());
        const TGrfAppLevelRec rec = LevelRecOrDefault(level);
        // The buttons are a choice only when the level permits both ways; otherwise the type is
        // given and both are greyed.
        bothTypes = rec.PermitActions.Contains(dbaCreate) && rec.PermitActions.Contains(dbaCreateByStn);
        const IGrfAppInterfacePtr app = App();
        // A level described by the application and having a style locks the attribute tree and the
        // preview. The index test keeps a default record, returned for an undescribed level, from
        // counting as such a level.
        styled = app && app->GetLevelIndex(level) >= 0 && !rec.Style.isEmpty();
    }
    rbtGrfCreate->setEnabled(bothTypes);
    rbtCreateByStn->setEnabled(bothTypes);
    GrfAttributesFrame->trvAttributes->setEnabled(oneMode && !styled);
    if (GrfAttributesFrame->Preview)
        GrfAttributesFrame->Preview->setEnabled(oneMode && !styled);
    mniDelete->setEnabled(focused != nullptr);
    mniLoadIcon->setEnabled(oneIconic);
    // Reading item here relies on oneIconic being true only for a non-null item.
    mniDeleteIcon->setEnabled(oneIconic && item->Glyph);
    mniCopy->setEnabled(focused && selected > 0);
    mniSaveIcons->setEnabled(trvPresetCreate->RootNodeCount() > 0);
    mniPaste->setEnabled(ClipboardHasObjects() || ClipboardHasPresetItems());
}

void TfrmPresetCreate::Changed()
{
    // To be called after items were added, removed or moved: it refreshes both the commands and
    // the count of modes.
    UpdateTemplateMenu();
    stbPresetCreate->setText(QStringLiteral("Počet režimů tvorby: ") + QString::number(ModeCount()));
}

void TfrmPresetCreate::FocusNode(PVirtualNode Node)
{
    trvPresetCreate->ClearSelection();
    if (Node) {
        trvPresetCreate->SetSelected(Node, true);
        trvPresetCreate->ScrollIntoView(Node);
    }
    trvPresetCreate->SetFocusedNode(Node);
    // Focusing the node already focused tells no change; the controls follow anyway.
    if (Node != FFrameNode || !Node)
        FocusChanged(Node);
    Changed();
}

void TfrmPresetCreate::StoreFrame()
{
    // Goes by FFrameNode, not by the focused node: while the focus moves, the tree already points
    // at the new node and the frame still shows the old one. Items without an object, such as
    // groups and separators, have nothing to store.
    const TPresetItemPtr item = Item(FFrameNode);
    if (!item || !item->GrfObject)
        return;
    GrfAttributesFrame->BeginUpdate();
    const auto done = qScopeGuard([this] { GrfAttributesFrame->EndUpdate(); });
    bool changed = false;
    GrfAttributesFrame->SaveAttrToObject(item->GrfObject, changed);
}

void TfrmPresetCreate::FillKinds(uint16_t Level)
{
    TDroKinds enabled;
    if (const std::shared_ptr<ILayerGrfCfg> cfg = LayerCfg()) {
        // The configuration answers for its active level: the mode's level
        // is set for the question and put back at once.
        const uint16_t previous = cfg->GetActiveLevel();
        // The question must sit between the two calls; the configuration is shared with the rest
        // of the program, which must find its active level unchanged.
        cfg->SetActiveLevel(Level);
        enabled = cfg->GetEnableKinds();
        cfg->SetActiveLevel(previous);
    } else {
        // Without a configuration nothing is restricted, and kinds 1 to 9 are offered apart from
        // the group.
        for (uint8_t k = 1; k <= 9; ++k)
            enabled.Include(k);
    }
    // Clearing loses the current choice, and filling an empty combo box makes its first entry
    // current. Callers therefore read the old choice beforehand and set the index themselves
    // afterwards.
    cmbGrfKind->clear();
    // The graphic kinds; a group is never created as a mode.
    for (uint8_t k = 1; k <= 9; ++k)
        if (k != GroupKind && enabled.Contains(k))
            cmbGrfKind->addItem(GrfKindNames[k], int(k));
}

void TfrmPresetCreate::SetCreateType(TPresetCreateType Type)
{
    // Checking a button also when the state does not change sets the type.
    QRadioButton* button = Type == pctByStreetNetwork ? rbtCreateByStn : rbtGrfCreate;
    // A button that is already checked sends no toggled signal, so the handler is called by hand
    // in that case.
    if (button->isChecked())
        rbtCreateTypeClick(Type);
    else
        button->setChecked(true);
}

void TfrmPresetCreate::FocusChanged(PVirtualNode Node)
{
    // Must come before FFrameNode changes, since StoreFrame writes to the node it points at. After
    // deletions and reloads FFrameNode is null and nothing is stored.
    if (FFrameNode && FFrameNode != Node)
        StoreFrame();
    // Set before the controls are touched: checking a radio button below would otherwise write its
    // type into the focused item.
    FFilling = true;
    GrfAttributesFrame->BeginUpdate();
    {
        const auto done = qScopeGuard([this] {
            GrfAttributesFrame->EndUpdate();
            FFilling = false;
        });
        FFrameNode = Node;
        const TPresetItemPtr item = Item(Node);
        edtCaption->setText(item ? item->Caption : QString());
        // No node, a separator or a group: the mode controls are emptied, and an empty set of
        // kinds leaves the frame with nothing to edit.
        if (!item || item->ItemType != pitMode) {
            cmbGrfKind->setCurrentIndex(-1);
            cmbGrfLevel->setCurrentIndex(-1);
            rbtGrfCreate->setChecked(true);
            GrfAttributesFrame->SetEditKinds(TDroKinds());
        } else {
            const IGrfObjectPtr obj = item->GrfObject;
            const uint16_t level = obj ? obj->GetLevel() : FActiveLevel;
            // The kinds are filled for the item's level before the kind is looked up. A kind or
            // level missing from its list gives -1 and shows as blank, while the object keeps its
            // value.
            FillKinds(level);
            cmbGrfKind->setCurrentIndex(obj ? cmbGrfKind->findData(int(obj->GetIdt().Kind)) : -1);
            cmbGrfLevel->setCurrentIndex(cmbGrfLevel->findData(int(level)));
            (item->CreateType == pctByStreetNetwork ? rbtCreateByStn : rbtGrfCreate)->setChecked(true);
            if (obj) {
                GrfAttributesFrame->SetEditKinds(OneKind(obj->GetIdt().Kind));
                GrfAttributesFrame->LoadAttrFromObject(obj);
            } else {
                GrfAttributesFrame->SetEditKinds(TDroKinds());
            }
        }
    }
    // Keeps the keyboard in the tree, from where eventFilter passes typed characters on to the
    // caption.
    trvPresetCreate->setFocus();
    UpdateTemplateMenu();
}

void TfrmPresetCreate::rbtCreateTypeClick(int Tag)
{
    // Ignores the changes FocusChanged makes while filling; what remains is the user's click or a
    // call from SetCreateType.
    if (FFilling)
        return;
    if (const TPresetItemPtr item = Item(trvPresetCreate->FocusedNode()))
        item->CreateType = Tag == pctByStreetNetwork ? pctByStreetNetwork : pctGraphic;
}

void TfrmPresetCreate::cmbGrfKindChange()
{
    PVirtualNode node = trvPresetCreate->FocusedNode();
    const TPresetItemPtr item = Item(node);
    if (!item || item->ItemType != pitMode || cmbGrfKind->currentIndex() < 0)
        return;
    const uint8_t kind = uint8_t(cmbGrfKind->currentData().toInt());
    const uint16_t level = cmbGrfLevel->currentIndex() >= 0 ? uint16_t(cmbGrfLevel->currentData().toInt())
                                                            : (item->GrfObject ? item->GrfObject->GetLevel() : 0);
    // Another kind means another object, so the attributes set for the old one are dropped and
    // need no StoreFrame. The level comes from the combo box, else from the old object, else it is
    // 0. FFrameNode stays the same node and later stores into the new object.
    item->GrfObject = NewModeObject(kind, level);
    // Remembered so that the next added mode starts with this kind.
    FActiveKind = kind;
    GrfAttributesFrame->BeginUpdate();
    {
        const auto done = qScopeGuard([this] { GrfAttributesFrame->EndUpdate(); });
        GrfAttributesFrame->SetEditKinds(OneKind(kind));
        if (item->GrfObject)
            GrfAttributesFrame->LoadAttrFromObject(item->GrfObject);
    }
    trvPresetCreate->viewport()->update();
    UpdateTemplateMenu();
}

void TfrmPresetCreate::cmbGrfLevelChange()
{
    PVirtualNode node = trvPresetCreate->FocusedNode();
    const TPresetItemPtr item = Item(node);
    if (!item || item->ItemType != pitMode || cmbGrfLevel->currentIndex() < 0)
        return;
    // The level is changed on the existing object, which keeps its attributes as long as its kind
    // is permitted there.
    const uint16_t level = uint16_t(cmbGrfLevel->currentData().toInt());
    if (item->GrfObject)
        item->GrfObject->SetLevel(level);
    FActiveLevel = level;
    // Read before FillKinds, which clears the combo box.
    const QVariant previous = cmbGrfKind->currentData();
    FillKinds(level);
    const int again = previous.isValid() ? cmbGrfKind->findData(previous) : -1;
    // The kind is kept if the new level permits it. Otherwise the first permitted kind replaces
    // the object: for a mode of kind 5 on a level with kinds 2 and 3, the search gives -1, index 0
    // is set and a new object of kind 2 is made. With no permitted kind the object stays.
    if (again >= 0 && item->GrfObject) {
        cmbGrfKind->setCurrentIndex(again);
    } else if (cmbGrfKind->count() > 0) {
        cmbGrfKind->setCurrentIndex(0);
        cmbGrfKindChange();
    }
    // The empty record permits nothing, so a level the application does not describe falls through
    // to graphic creation.
    const TGrfAppLevelRec rec = LevelRecOrEmpty(level);
    if (rec.PermitActions.Contains(dbaCreate))
        SetCreateType(pctGraphic);
    else if (rec.PermitActions.Contains(dbaCreateByStn))
        SetCreateType(pctByStreetNetwork);
    else
        SetCreateType(pctGraphic);
    UpdateTemplateMenu();
}

void TfrmPresetCreate::InsertPlace(PVirtualNode& Parent, PVirtualNode& After)
{
    PVirtualNode focused = trvPresetCreate->FocusedNode();
    const TPresetItemPtr item = Item(focused);
    // Both stay null when nothing is focused, which AddItem takes as the end of the top level. A
    // focused group receives the new item as its last child; any other item gets it as its next
    // sibling.
    Parent = nullptr;
    After = nullptr;
    if (!item)
        return;
    if (item->ItemType == pitGroup) {
        Parent = focused;
        trvPresetCreate->SetExpanded(focused, true);
    } else {
        After = focused;
    }
}

TPresetCreateType TfrmPresetCreate::CreateTypeFor(uint16_t Level) const
{
    return CreateTypeOf(LevelRecOrDefault(Level));
}

void TfrmPresetCreate::mniAddClick()
{
    StoreFrame();
    PVirtualNode parent = nullptr;
    PVirtualNode after = nullptr;
    PVirtualNode node = nullptr;
    {
        // The guard closes the update before the focus moves below, so the tree is up to date when
        // FocusNode scrolls to the new node.
        trvPresetCreate->BeginUpdate();
        const auto done = qScopeGuard([this] { trvPresetCreate->EndUpdate(); });
        InsertPlace(parent, after);
        TPresetItemPtr item;
        switch (mniAdd->property("Tag").toInt()) {
        case pitGroup:
            item = TPresetItem::NewGroup();
            break;
        case pitSeparator:
            item = TPresetItem::NewSeparator();
            break;
        default:
            item = TPresetItem::NewMode();
            // The type follows from what the level permits, so a new mode does not start with a
            // way of creation its level forbids while permitting the other.
            item->CreateType = CreateTypeFor(FActiveLevel);
            item->GrfObject = NewModeObject(FActiveKind, FActiveLevel);
            break;
        }
        node = AddItem(parent, item, after);
    }
    // InsertPlace may have met the group while it was still empty; now it has a child to show.
    if (parent)
        trvPresetCreate->SetExpanded(parent, true);
    FocusNode(node);
}

void TfrmPresetCreate::mniDeleteClick()
{
    StoreFrame();
    PVirtualNode focused = trvPresetCreate->FocusedNode();
    if (!focused)
        return;
    // The node to focus afterwards is found before anything is deleted: the nearest unselected
    // sibling below, else the nearest above. Among A, B, C, D with C and D selected and C focused,
    // nothing is left below and B is taken. Null means no sibling remains.
    PVirtualNode next = nullptr;
    for (PVirtualNode n = trvPresetCreate->GetNextSibling(focused); n && !next;
         n = trvPresetCreate->GetNextSibling(n))
        if (!trvPresetCreate->Selected(n))
            next = n;
    for (PVirtualNode n = trvPresetCreate->GetPreviousSibling(focused); n && !next;
         n = trvPresetCreate->GetPreviousSibling(n))
        if (!trvPresetCreate->Selected(n))
            next = n;
    {
        trvPresetCreate->BeginUpdate();
        const auto done = qScopeGuard([this] { trvPresetCreate->EndUpdate(); });
        std::vector<PVirtualNode> selected = trvPresetCreate->GetSortedSelection(true);
        // A focused node can be unselected; the command then deletes that one.
        if (selected.empty())
            selected.push_back(focused);
        // Cleared first, so the change of focus caused by the deletion does not store the frame
        // into a node being removed.
        FFrameNode = nullptr;
        // Last to first, so a deletion does not shift the nodes still waiting.
        for (auto it = selected.rbegin(); it != selected.rend(); ++it)
            trvPresetCreate->DeleteNode(*it);
    }
    FocusNode(next);
}

void TfrmPresetCreate::mniLoadIconClick()
{
    const TPresetItemPtr item = Item(trvPresetCreate->FocusedNode());
    // Separators have no icon. The function object is tested as well, since calling an empty one
    // would throw.
    if (!item || item->ItemType == pitSeparator || !ChooseIconFile)
        return;
    QString file;
    if (!ChooseIconFile(file))
        return;
    IGdiPicturePtr picture = TGdiPicture::Create();
    picture->LoadFromFile(file);
    // An unusable file is refused before the item is touched, so the old icon stays.
    if (picture->IsEmpty()) {
        MessageError(QStringLiteral("Soubor ") + file + QStringLiteral(" neobsahuje obrázek!"));
        return;
    }
    // Fitted before it is assigned, so the item holds the picture in the form that is drawn and
    // written.
    FitPresetGlyph(picture);
    item->Glyph = picture;
    trvPresetCreate->viewport()->update();
    UpdateTemplateMenu();
}

void TfrmPresetCreate::mniDeleteIconClick()
{
    if (const TPresetItemPtr item = Item(trvPresetCreate->FocusedNode())) {
        item->Glyph.reset();
        trvPresetCreate->viewport()->update();
        UpdateTemplateMenu();
    }
}

void TfrmPresetCreate::mniSaveIconsClick()
{
    QString folder;
    if (!ChooseIconFolder || !ChooseIconFolder(folder) || folder.isEmpty())
        return;
    const QDir dir(folder);
    int number = 0;
    // Full names with extension written in this run. Two icons with the same caption but different
    // image types therefore do not collide.
    QSet<QString> written;
    try {
        for (PVirtualNode n = trvPresetCreate->GetFirst(); n; n = trvPresetCreate->GetNext(n)) {
            const TPresetItemPtr item = Item(n);
            if (!item || !item->Glyph || item->Glyph->IsEmpty())
                continue;
            const QString ext = PresetGlyphExtension(item->Glyph->ImageType());
            // A caption that names another folder, or that this run wrote
            // already, takes a number like a node without caption: the icons
            // stay in the chosen folder and none overwrites another.
            QString name = item->Caption;
            // Separators, dots and a null character would lead out of the folder or make an
            // invalid name. With one extension, the captions "Road", "Road" and an empty one
            // become Road, 0 and 1.
            const bool usable = !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') &&
                                name != QStringLiteral(".") && name != QStringLiteral("..") &&
                                !name.contains(QChar(0)) && !written.contains(name + ext);
            if (!usable) {
                // The counter runs on across the icons, and the loop also passes a number that an
                // earlier caption has already used as its name.
                do
                    name = QString::number(number++);
                while (written.contains(name + ext));
            }
            written.insert(name + ext);
            item->Glyph->SaveToFile(dir.filePath(name + ext));
        }
    } catch (const Exception& e) {
        MessageError(e.Message());
    }
}

void TfrmPresetCreate::mniCopyClick()
{
    StoreFrame();
    TPresetItems items;
    // Sorted, so the copies keep the tree's order and not the order in which they were selected. A
    // group takes its whole content along through Items.
    for (PVirtualNode n : trvPresetCreate->GetSortedSelection(true)) {
        const TPresetItemPtr item = Item(n);
        if (!item)
            continue;
        auto copy = std::make_shared<TPresetItem>(*item);
        copy->Children = item->ItemType == pitGroup ? Items(n) : TPresetItems();
        items << copy;
    }
    // The clipboard is left as it is when there is nothing to copy.
    if (items.isEmpty())
        return;
    CopyPresetItemsToClipboard(items);
    UpdateTemplateMenu();
}

void TfrmPresetCreate::mniPasteClick()
{
    StoreFrame();
    // The clipboard can hold preset items, map objects or both; the two formats are tested and
    // handled one after the other.
    if (ClipboardHasPresetItems()) {
        const IXmlDocumentPtr doc = PresetDocumentFromClipboard();
        PVirtualNode last = nullptr;
        {
            trvPresetCreate->BeginUpdate();
            const auto done = qScopeGuard([this] { trvPresetCreate->EndUpdate(); });
            try {
                if (CheckPresetDocument(doc)) {
                    const IXmlNodePtr root = doc->DocumentElement();
                    const int count = PresetModeCount(root);
                    ProgressInit(pmProgress, count, QStringLiteral("Vkládání objektů"),
                                 QStringLiteral("Chcete skutečně přerušit průběh?"));
                    TProgressDoneGuard progress;
                    PVirtualNode parent = nullptr;
                    PVirtualNode after = nullptr;
                    InsertPlace(parent, after);
                    for (int i = 0; i < count; ++i) {
                        if (ProgressInterrupted())
                            break;
                        last = AddItem(parent, ReadPresetItem(PresetModeChild(root, i)), after);
                        // Each item goes after the one before it: behind A, items 1 and 2 become
                        // A, 1, 2, whereas a fixed place would give A, 2, 1. In a focused group
                        // the first is appended as a child and the following ones join it as
                        // siblings.
                        after = last;
                        ProgressIncrement(1);
                    }
                }
            } catch (const Exception& e) {
                MessageError(e.Message());
            }
        }
        // After an interruption or an error the items added so far remain, and the last of them
        // gets the focus.
        if (last)
            FocusNode(last);
    }
    if (ClipboardHasObjects()) {
        TObjectsGrf objects;
        QString log;
        if (!objects.PasteFromClipBoard(log)) {
            MessageError(log);
        } else {
            PVirtualNode last = nullptr;
            {
                trvPresetCreate->BeginUpdate();
                const auto done = qScopeGuard([this] { trvPresetCreate->EndUpdate(); });
                ProgressInit(pmProgress, objects.GetCount(), QStringLiteral("Vkládání objektů"),
                             QStringLiteral("Chcete skutečně přerušit průběh?"));
                TProgressDoneGuard progress;
                PVirtualNode parent = nullptr;
                PVirtualNode after = nullptr;
                InsertPlace(parent, after);
                for (int i = 0; i < objects.GetCount(); ++i) {
                    if (ProgressInterrupted())
                        break;
                    // Counted before the filter below, so skipped objects also move the progress
                    // and it can reach the total.
                    ProgressIncrement(1);
                    const auto obj = std::dynamic_pointer_cast<IGrfObject>(objects.GetObject(i));
                    const uint8_t kind = obj ? obj->GetIdt().Kind : 0;
                    // Objects that are not graphic, or whose kind lies outside 1 to 9, cannot
                    // become modes and are passed over without a message.
                    if (!obj || kind < 1 || kind > 9)
                        continue;
                    TPresetItemPtr item = TPresetItem::NewMode();
                    item->CreateType = CreateTypeFor(obj->GetLevel());
                    // The mode gets a duplicate, so the changes that follow do not touch the
                    // pasted object, and it is put on the graphic layer type like an object from
                    // NewModeObject.
                    item->GrfObject = obj->DuplicateGrf();
                    item->GrfObject->ClearDescription();
                    item->GrfObject->SetLayerType(ltGrf);
                    last = AddItem(parent, item, after);
                    after = last;
                }
            }
            if (last)
                FocusNode(last);
        }
    }
    // Needed also when nothing was added, since the clipboard's content and the states that depend
    // on it were just examined.
    Changed();
}

void TfrmPresetCreate::CaptionChanged(const QString& Text)
{
    if (const TPresetItemPtr item = Item(trvPresetCreate->FocusedNode())) {
        // Goes straight into the item, so captions need no StoreFrame; the repaint lets the tree
        // show the new text.
        item->Caption = Text;
        trvPresetCreate->viewport()->update();
    }
}

bool TfrmPresetCreate::eventFilter(QObject* Watched, QEvent* Event)
{
    // A character typed in the tree goes on with the caption: the edit takes
    // it, and the focus, with the caret at its end.
    if (Watched == trvPresetCreate && Event->type() == QEvent::KeyPress && edtCaption->isEnabled()) {
        auto* key = static_cast<QKeyEvent*>(Event);
        const QString text = key->text();
        // Shift is allowed, Ctrl and Alt are left for shortcuts. Enter, Delete and the arrows give
        // no single printable character and go on to the tree.
        if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && text.size() == 1 && text.at(0).isPrint()) {
            edtCaption->setFocus();
            edtCaption->setText(edtCaption->text() + text);
            edtCaption->end(false);
            // setText does not send textEdited, so the item is updated by hand. Returning true
            // keeps the tree from handling the same key again.
            CaptionChanged(edtCaption->text());
            return true;
        }
    }
    return TTemplateDlg::eventFilter(Watched, Event);
}

bool TfrmPresetCreate::DropAllowed(PVirtualNode Target) const
{
    // A node at or below a selected node would move into its own subtree.
    for (PVirtualNode n = Target; n && n != trvPresetCreate->RootNode(); n = n->Parent)
        if (trvPresetCreate->Selected(n))
            return false;
    return true;
}

void TfrmPresetCreate::DropSelection(PVirtualNode Target, TDropMode Mode)
{
    // Asked again at the drop itself, because the moves below rely on the target lying outside the
    // selection.
    if (!DropAllowed(Target))
        return;
    StoreFrame();
    const TPresetItemPtr target = Item(Target);
    {
        trvPresetCreate->BeginUpdate();
        const auto done = qScopeGuard([this] { trvPresetCreate->EndUpdate(); });
        // For an ordinary item the tree moves the whole selection itself. Groups are handled
        // below, where a drop on the node means moving into it.
        if (!target || target->ItemType != pitGroup) {
            trvPresetCreate->MoveSelection(Target, Target ? Mode : dmNowhere, false);
        } else {
            PVirtualNode previous = nullptr;
            for (PVirtualNode n : trvPresetCreate->GetSortedSelection(true)) {
                switch (Mode) {
                case dmAbove:
                    // Inserting each node directly before the target keeps the order: X and then Y
                    // give X, Y, Target.
                    trvPresetCreate->MoveTo(n, Target, amInsertBefore, false);
                    break;
                case dmBelow:
                    // Each after the one moved before it: the order stays.
                    trvPresetCreate->MoveTo(n, previous ? previous : Target, amInsertAfter, false);
                    previous = n;
                    break;
                default:
                    // Dropped on the group itself: the nodes are appended to its children in their
                    // sorted order.
                    trvPresetCreate->MoveTo(n, Target, amAddChildLast, false);
                    break;
                }
            }
        }
    }
    if (target && target->ItemType == pitGroup)
        trvPresetCreate->SetExpanded(Target, true);
    Changed();
}

void TfrmPresetCreate::FormShow()
{
    // The inherited part runs first; the layout below needs the template's nodes to be in the
    // tree.
    TTemplateDlg::FormShow();
    if (FLayout) {
        trvPresetCreate->LoadLayout(FLayout.get(), FLayoutSection, false);
        // Used once: a later show must not put back the old layout over what the user has changed
        // meanwhile.
        FLayout.reset();
        // The layout may have moved the focus, so the controls are filled again for the node that
        // has it now.
        FocusChanged(trvPresetCreate->FocusedNode());
    }
    trvPresetCreate->setFocus();
    if (OnShownForTest)
        QTimer::singleShot(0, this, [this] {
            if (OnShownForTest)
                OnShownForTest(*this);
        });
}

bool TfrmPresetCreate::FormCloseQuery(int& r)
{
    // Stored only when the dialog is being accepted, and before the inherited part decides about
    // closing; on cancel the frame's last edits are simply dropped.
    if (r == QDialog::Accepted)
        StoreFrame();
    return TTemplateDlg::FormCloseQuery(r);
}
