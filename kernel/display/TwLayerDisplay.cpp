/*
 * Shows the display items of one map window as a two-column tree and turns clicks, the space key
 * and drops into calls on those items. DoRedefine has the layer manager build the item tree, keeps
 * its root and gives the rows references to the descendants; DoUpdateData keeps the rows and
 * rereads their states. Texts, colours and pictures are not stored in the rows: callbacks set in
 * DoOnCreate work them out from the item on request, so a viewport repaint is enough after a
 * click. Mouse events pass eventFilter before the tree gets them, and the last pointer position
 * decides what the context menu offers. DoOnCreate has to run first, since it creates the tree and
 * the actions that the other methods use unchecked.
 */
#include "kernel/display/TwLayerDisplay.h"
#include "kernel/base/services/CfgMgr.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/StringRoutines.h"
#include "kernel/base/Variants.h"
#include "kernel/controls/ImageListIcons.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/BaseForm.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <cmath>

namespace {

// The column of the text with the two switches, and the narrow column of
// the active marker left of it.
constexpr int ColText = 0;
constexpr int ColActive = 1;
constexpr int ActiveColumnWidth = 16;
constexpr int DefaultNodeHeight = 19;
// Fixed in pixels. RefreshCfg scales the marker column by the control size, but the switch
// pictures keep this size.
constexpr int StateImageSize = 16;

const QString Caption = QStringLiteral("Zobrazení a identifikace");
const QString Category = QStringLiteral("Režimy\\Zobrazení a identifikace");

// The pictures of a switch by its level and state (Algorithms: images of a
// row): off disabled, on disabled, off enabled, on enabled, on greyed.
struct TSwitchImages
{
    int OffDisabled, OnDisabled, OffEnabled, OnEnabled, Greyed;
};
// The values follow the field order of TSwitchImages: with DrawTop an enabled, checked item gets
// 17, the same item greyed 197, and a disabled unchecked one 22.
constexpr TSwitchImages DrawTop{22, 18, 21, 17, 197};
constexpr TSwitchImages DrawBelow{20, 16, 19, 15, 195};
constexpr TSwitchImages IdentTop{14, 10, 13, 9, 198};
constexpr TSwitchImages IdentBelow{12, 8, 11, 7, 196};
constexpr int ActiveDrawnImage = 70;
constexpr int ActiveNotDrawnImage = 71;
// A real picture index and not "none": a slot with picture 0 still takes its 16 pixels, so the
// texts of lower rows stay aligned when a switch is missing.
constexpr int NoSwitchBelowImage = 0;
constexpr int FirstWindowImage = 52;

// Paints the rows: the switch pictures before the text of column 0 with the
// static text after it, the active marker centred in column 1; everything
// else as the tree's own delegate does.
class TldDelegate : public QStyledItemDelegate
{
public:
    // Base is the delegate that the tree used before this one. It is borrowed and must live as
    // long as the tree paints.
    TldDelegate(TldTreeView* Tree, QAbstractItemDelegate* Base) : QStyledItemDelegate(Tree), FTree(Tree), FBase(Base) {}

    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        const PVirtualNode node = FTree->NodeOf(Index);
        const int column = FTree->TreeColumn(Index.column());
        if (!node) {
            FBase->paint(Painter, Option, Index);
            return;
        }
        // The background of the full cell is drawn here from an option stripped of text, icon and
        // check box. The base delegate later gets a rectangle that starts after the pictures, so
        // it would leave the area under them unpainted.
        QStyleOptionViewItem panel = Option;
        initStyleOption(&panel, Index);
        panel.text.clear();
        panel.icon = QIcon();
        panel.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        QStyle* style = FTree->style();
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &panel, Painter, FTree);
        if (column == ColActive) {
            // Only an output slot for the call; the marker is painted the same whatever comes back
            // in it.
            bool ghosted = false;
            const QIcon icon = FTree->ImageIcon(FTree->DoGetImageIndex(node, ikNormal, ColActive, ghosted));
            if (!icon.isNull())
                icon.paint(Painter, Option.rect, Qt::AlignCenter);
            return;
        }
        QStyleOptionViewItem text = Option;
        // The text starts after the last picture shown. QRect::right() is the last pixel inside,
        // hence the + 1: a picture at x = 20 that is 16 wide ends at 35, and the text begins at
        // 36.
        for (int slot = 0; slot < 2; ++slot)
            if (const QRect r = FTree->StateImageRect(node, slot); !r.isEmpty())
                text.rect.setLeft(r.right() + 1);
        for (int slot = 0; slot < 2; ++slot) {
            const QRect r = FTree->StateImageRect(node, slot);
            if (r.isEmpty())
                continue;
            const QIcon icon = FTree->OnGetStateImage ? FTree->ImageIcon(FTree->OnGetStateImage(node, slot)) : QIcon();
            if (!icon.isNull())
                icon.paint(Painter, r, Qt::AlignCenter, node->Disabled ? QIcon::Disabled : QIcon::Normal);
        }
        // The base delegate paints after the panel, so the panel does not cover its text, and the
        // static text comes last, placed from the same shortened rectangle.
        FBase->paint(Painter, text, Index);
        paintStaticText(Painter, text, node);
    }

    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        // Room for both switches (32 pixels) is added even when a row shows fewer, so the hint may
        // be wider than needed but does not cut the text. A width of zero or less is passed on
        // unchanged.
        QSize s = FBase->sizeHint(Option, Index);
        if (FTree->TreeColumn(Index.column()) == ColText && s.width() > 0)
            s.rwidth() += 2 * StateImageSize;
        return s;
    }

private:
    // The static text follows the text at a small distance, in its own font
    // and colour.
    void paintStaticText(QPainter* Painter, const QStyleOptionViewItem& Cell, PVirtualNode Node) const
    {
        if (!FTree->TreeOptions().StringOptions().Contains(toShowStaticText))
            return;
        const QString stat = FTree->DoGetText(Node, ColText, ttStatic);
        if (stat.isEmpty())
            return;
        Painter->save();
        Painter->setFont(Cell.font);
        // Called for its effect on the painter's font: a bold item is drawn larger, and its width
        // must be measured in that font, or the static text would overlap the end of the normal
        // text.
        FTree->DoPaintText(Node, *Painter, ColText, ttNormal);
        const QString text = FTree->DoGetText(Node, ColText, ttNormal);
        const int margin = FTree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, FTree) + 1;
        // With a focus margin of 2 from the style, margin is 3; a cell starting at 52 with a text
        // 100 wide puts the static text at 52 + 3 + 100 + 6 = 161.
        const int left = Cell.rect.left() + margin + QFontMetrics(Painter->font()).horizontalAdvance(text) + 2 * margin;
        // Font and pen go back to those of the cell, so that the enlargement and colour set for
        // the normal text do not carry over into the static text.
        Painter->setFont(Cell.font);
        Painter->setPen(Cell.palette.color(QPalette::Text));
        FTree->DoPaintText(Node, *Painter, ColText, ttStatic);
        // When the normal text already reaches past the cell, the width becomes 0 instead of
        // negative.
        const QRect r(left, Cell.rect.top(), qMax(0, Cell.rect.right() - left), Cell.rect.height());
        Painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, stat);
        Painter->restore();
    }

    TldTreeView* FTree;
    // Not owned; the delegate's own parent is the tree.
    QAbstractItemDelegate* FBase;
};

// A colour of the settings (ARGB) as the window system takes it: the
// opaque colour of the same red, green and blue.
QColor ArgbToColor(uint32_t Argb) { return QColor::fromRgb((Argb >> 16) & 0xFF, (Argb >> 8) & 0xFF, Argb & 0xFF); }

} // namespace

// ---- the tree ---------------------------------------------------------------------

TldTreeView::TldTreeView(QWidget* Parent) : TcrTreeView(Parent)
{
    // itemDelegate() is evaluated before the replacement takes place, so the new delegate receives
    // the old one as its base. Qt does not take ownership in setItemDelegate; the parent passed to
    // the constructor deletes the new delegate.
    setItemDelegate(new TldDelegate(this, itemDelegate()));
    // Without tracking, Qt reports moves only while a button is held, and the window would not
    // know which row lies under the pointer when the menu opens.
    viewport()->setMouseTracking(true);
}

QIcon TldTreeView::ImageIcon(int Index) const
{
    // An index of −1 or one past the list gives a null icon, which the painting code tests and
    // skips.
    return Index >= 0 && Index < Images().size() ? Images()[Index] : QIcon();
}

// Painting and hit testing both take the switch rectangles from here, so what is drawn and what
// reacts to a click cannot drift apart. The callback is asked anew on each call, hence the result
// follows the present state of the item.
QRect TldTreeView::StateImageRect(PVirtualNode Node, int Slot)
{
    if (!Node || !OnGetStateImage || Slot < 0 || Slot > 1)
        return QRect();
    // visualRect leaves out the indentation of the tree column, so the pictures begin beside the
    // text and not at the window's edge. It is invalid for rows inside a collapsed parent.
    const QRect cell = visualRect(IndexOf(Node, ColText));
    if (!cell.isValid())
        return QRect();
    int left = cell.left();
    // Pictures are packed to the left. In a cell at x = 40, y = 100 and 19 high, slot 0 lies at
    // (40, 101) and slot 1 at (56, 101); if slot 0 gives −1, slot 1 moves to x = 40.
    for (int s = 0; s <= Slot; ++s) {
        const bool shown = OnGetStateImage(Node, s) >= 0;
        if (s == Slot)
            return shown ? QRect(left, cell.top() + (cell.height() - StateImageSize) / 2, StateImageSize,
                                 StateImageSize)
                         : QRect();
        if (shown)
            left += StateImageSize;
    }
    return QRect();
}

// Node and Column are outputs and are set on a miss too, Column to −1. A hit in the marker column
// is reported as hpItem, so callers that care about the marker must test Column as well.
TldTreeView::THitPart TldTreeView::GetHitInfo(const QPoint& Pos, PVirtualNode& Node, int& Column)
{
    const QModelIndex index = indexAt(Pos);
    Node = NodeOf(index);
    Column = index.isValid() ? TreeColumn(index.column()) : -1;
    if (!Node)
        return hpNowhere;
    if (Column == ColText) {
        // The whole height of the row counts, as a click beside a small
        // picture is still meant for it.
        const QRect cell = visualRect(index);
        for (int slot = 0; slot < 2; ++slot) {
            const QRect r = StateImageRect(Node, slot);
            if (!r.isEmpty() && Pos.x() >= r.left() && Pos.x() <= r.right() && Pos.y() >= cell.top() &&
                Pos.y() <= cell.bottom())
                return slot == 0 ? hpState1 : hpState2;
        }
    }
    return hpItem;
}

// The marker column passes this test as hpItem; a drag from there is prevented earlier, because
// the window's event filter swallows the press.
bool TldTreeView::DoDragAllowed(PVirtualNode Node, const QPoint& Pos)
{
    PVirtualNode hitNode = nullptr;
    int column = -1;
    return GetHitInfo(Pos, hitNode, column) == hpItem && hitNode == Node && TcrTreeView::DoDragAllowed(Node, Pos);
}

// ---- the window -------------------------------------------------------------------

TTwLayerDisplay::TTwLayerDisplay(QWidget* Owner) : TMapToolWindow(Owner) {}

// The tree is a child widget and is deleted by the base destructor, after the members of this
// class are gone, while its callbacks still point to the window. Clearing the rows first avoids
// calls into a half-destroyed object. The pointer is null if DoOnCreate never ran.
TTwLayerDisplay::~TTwLayerDisplay()
{
    // The rows release their items before the window's members go.
    if (vstLayers)
        vstLayers->Clear();
    FRoot.reset();
}

TTwLayerDisplay* TTwLayerDisplay::Instance()
{
    // The window is looked up anew on each call and not cached; a registered window of another
    // class gives null through qobject_cast.
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    return gui ? qobject_cast<TTwLayerDisplay*>(gui->FindToolWindow(staticMetaObject)) : nullptr;
}

// The check for a usable configuration store is made here and not in DoRedefine, which opens the
// store at once. Code that calls DoRedefine directly must know that the store can be used.
void TTwLayerDisplay::Redefine()
{
    if (!MapGuiAvailable)
        return;
    if (TTwLayerDisplay* w = Instance())
        w->DoRedefine();
}

void TTwLayerDisplay::UpdateData()
{
    if (TTwLayerDisplay* w = Instance())
        w->DoUpdateData();
}

// Setting the same window again does nothing. For another one the rows stay, and DoUpdateData
// rereads their states and sorts them for the new window.
void TTwLayerDisplay::SetWinId(TWinID Value)
{
    TTwLayerDisplay* w = Instance();
    if (!w || Value == w->FWinID)
        return;
    w->FWinID = Value;
    w->DoUpdateData();
}

void TTwLayerDisplay::DoOnCreate()
{
    if (ToolWin())
        ToolWin()->setWindowTitle(Caption);
    ImageIndex = Image;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    vstLayers = new TldTreeView(this);
    vstLayers->setObjectName(QStringLiteral("vstLayers"));
    layout->addWidget(vstLayers);
    TVTHeader& header = vstLayers->Header();
    header.Columns().Add();
    header.Columns().Add();
    // The text column takes the width that the fixed marker column leaves over.
    header.SetOptions({hoAutoResize});
    header.SetAutoSizeIndex(ColText);
    // The marker's column is narrower than the style's smallest section.
    vstLayers->header()->setMinimumSectionSize(1);
    header.Columns().Items(ColActive)->SetWidth(ActiveColumnWidth);
    // Positions are only the order on screen: the marker has index 1 but is shown first. The
    // callbacks and hit tests work with the index, which TreeColumn gives for a view column.
    header.Columns().Items(ColActive)->SetPosition(0);
    header.Columns().Items(ColText)->SetPosition(1);
    // The tree lines and buttons belong to the text, not to the first column shown.
    vstLayers->setTreePosition(ColText);
    TStringTreeOptions& options = vstLayers->TreeOptions();
    // The option sets are changed in a copy, so a change takes effect only with the matching Set
    // call after it.
    TVTSelectionOptions selection = options.SelectionOptions();
    selection.Include(toMultiSelect);
    selection.Include(toFullRowSelect);
    selection.Include(toLevelSelectConstraint);
    options.SetSelectionOptions(selection);
    TVTPaintOptions paint = options.PaintOptions();
    paint.Include(toShowTreeLines);
    paint.Include(toShowButtons);
    options.SetPaintOptions(paint);
    TVTStringOptions strings = options.StringOptions();
    strings.Include(toShowStaticText);
    options.SetStringOptions(strings);
    vstLayers->SetDefaultNodeHeight(DefaultNodeHeight);
    vstLayers->SetImages(GuiImageIcons());
    vstLayers->SetRootNodeCount(0);
    // Texts exist for column 0 only; a row without an item and the marker column get an empty
    // text.
    vstLayers->OnGetText = [this](TCustomVirtualStringTree*, PVirtualNode Node, int Column, TVSTTextType TextType,
                                  QString& Text) {
        const IldItemPtr item = ItemOf(Node);
        if (!item || Column != ColText)
            Text.clear();
        else
            Text = TextType == ttNormal ? item->Text() : item->StaticText();
    };
    vstLayers->OnPaintText = [this](TCustomVirtualStringTree* Sender, QPainter& Canvas, PVirtualNode Node, int Column,
                                    TVSTTextType TextType) {
        const IldItemPtr item = ItemOf(Node);
        if (!item || Column != ColText)
            return;
        QFont font = Canvas.font();
        QPen pen = Canvas.pen();
        if (TextType == ttNormal) {
            // A bold item is told apart by a larger font, not by the bold face.
            if (item->TextStyle().Contains(fsBold)) {
                // Qt gives a pixel size of −1 for a font set in points, so the unit that is really
                // in use is scaled: 13 pixels become 14, 9 points become 10.
                if (font.pixelSize() > 0)
                    font.setPixelSize(int(std::lround(font.pixelSize() * 1.1)));
                else
                    font.setPointSizeF(std::round(font.pointSizeF() * 1.1));
            }
            // A selected row keeps the pen it came with, so the item's own colour is not put on
            // the selection background.
            if (!Sender->Selected(Node))
                pen.setColor(ArgbToColor(item->TextColor()));
        } else {
            // Unlike the normal text, the static text uses the real font styles, bold included,
            // and keeps its colour on a selected row.
            const TMapFontStyles s = item->StaticTextStyle();
            font.setBold(s.Contains(fsBold));
            font.setItalic(s.Contains(fsItalic));
            font.setUnderline(s.Contains(fsUnderline));
            font.setStrikeOut(s.Contains(fsStrikeOut));
            pen.setColor(ArgbToColor(item->StaticTextColor()));
        }
        Canvas.setFont(font);
        Canvas.setPen(pen);
    };
    vstLayers->OnGetImageIndex = [this](TCustomVirtualStringTree*, PVirtualNode Node, TVTImageKind Kind, int Column,
                                        bool&, int& Index) {
        // Starts from "no picture", so other columns and image kinds show none. The switches of
        // column 0 do not come this way but through OnGetStateImage.
        Index = -1;
        if (Column == ColActive && (Kind == ikNormal || Kind == ikSelected))
            Index = ActiveImageIndex(ItemOf(Node));
    };
    vstLayers->OnGetStateImage = [this](PVirtualNode Node, int Slot) {
        const IldItemPtr item = ItemOf(Node);
        // −1 for both slots of a disabled row means that its text moves left and there is no
        // switch left to hit.
        if (!item || Node->Disabled)
            return -1;
        return StateImageIndex(item, Slot);
    };
    // Rows sort by the place of the item within its parent, which is how DoUpdateData brings a
    // changed order into the tree. A row without an item counts as place 0.
    vstLayers->OnCompareNodes = [this](TCustomVirtualStringTree*, PVirtualNode A, PVirtualNode B, int, int& Result) {
        const IldItemPtr a = ItemOf(A), b = ItemOf(B);
        const int ia = a ? a->ParentIndex() : 0, ib = b ? b->ParentIndex() : 0;
        Result = ia < ib ? -1 : (ia > ib ? 1 : 0);
    };
    // The tag is part of the name so that siblings with the same name stay distinct: name "A" with
    // tag 7 gives "A\7". Without an item the name is left as it came.
    vstLayers->OnGetNodeName = [this](TcrCustomTreeView*, PVirtualNode Node, QString& Name) {
        if (const IldItemPtr item = ItemOf(Node))
            Name = item->Name() + QLatin1Char('\\') + VarToStr(item->Tag());
    };
    vstLayers->OnDragAllowed = [this](TCustomVirtualStringTree*, PVirtualNode Node) { return DragAllowed(Node); };
    vstLayers->OnDragOver = [this](TCustomVirtualStringTree*, QObject*, PVirtualNode Target, TDropMode) {
        return DragOver(Target);
    };
    vstLayers->OnDragDrop = [this](TCustomVirtualStringTree*, PVirtualNode Target, TDropMode Mode) {
        DragDrop(Target, Mode);
    };
    // Both objects are needed: Qt sends mouse events to the viewport but key presses to the tree
    // itself, and eventFilter tells them apart by Watched.
    vstLayers->viewport()->installEventFilter(this);
    vstLayers->installEventFilter(this);
    vstLayers->setContextMenuPolicy(Qt::DefaultContextMenu);

    // ---- actions and the menu ------------------------------------------------
    auto makeAction = [this](const char* Name, const QString& Text, const QString& Hint, const QString& Cat) {
        auto* a = new QAction(Text, TWActions);
        a->setObjectName(QString::fromLatin1(Name));
        if (!Hint.isEmpty()) {
            a->setToolTip(Hint);
            a->setStatusTip(Hint);
        }
        a->setProperty("Category", Cat);
        return a;
    };
    A_LDSelectAll = makeAction("A_LDSelectAll", QStringLiteral("Vybrat všechny vrstvy"),
                               QStringLiteral("Vybrat všechny mapové vrstvy"), Category);
    connect(A_LDSelectAll, &QAction::triggered, this, [this] { selectAll(); });
    // Window numbers are counted from 0 in the code and from 1 in the captions: n = 0 reads "Okna
    // č. 1" with picture 52, n = 3 reads "Okna č. 4" with picture 55.
    for (int n = 0; n < 4; ++n) {
        const QString caption = QStringLiteral("Okna č. %1").arg(n + 1);
        // The pointer from constData() belongs to a temporary that lives until the end of this
        // statement; that is enough, because makeAction copies the name into a QString.
        A_LDLoadFromW[n] = makeAction(QStringLiteral("A_LDLoadFromW%1").arg(n).toLatin1().constData(), caption,
                                      QStringLiteral("Nahrát konfiguraci vybraných mapových vrstev z okna č. %1")
                                          .arg(n + 1),
                                      Category + QStringLiteral("\\Nahrát z"));
        A_LDLoadFromW[n]->setData(n);
        SetItemImage(A_LDLoadFromW[n], FirstWindowImage + n);
        connect(A_LDLoadFromW[n], &QAction::triggered, this, [this, n] { loadFrom(TWinID(n)); });
        A_LDSaveToW[n] = makeAction(QStringLiteral("A_LDSaveToW%1").arg(n).toLatin1().constData(), caption, QString(),
                                    Category + QStringLiteral("\\Zapsat do"));
        A_LDSaveToW[n]->setData(n);
        SetItemImage(A_LDSaveToW[n], FirstWindowImage + n);
        connect(A_LDSaveToW[n], &QAction::triggered, this, [this, n] { saveTo(TWinID(n)); });
    }
    A_LDApplyToAllWnd = makeAction("A_LDApplyToAllWnd", QStringLiteral("Aplikovat na všechna okna"),
                                   QStringLiteral("Aplikovat nastavení konfigurace na všechna mapová okna"), Category);
    A_LDApplyToAllWnd->setCheckable(true);

    QMenu* menu = PopupMenu();
    // The window's entries go above those the menu already has, in the order of the calls below.
    // With an empty menu first is null, and Qt then appends.
    QAction* first = menu->actions().isEmpty() ? nullptr : menu->actions().constFirst();
    menu->insertAction(first, A_LDSelectAll);
    mniLoadFrom = new QMenu(QStringLiteral("Nahrát z"), menu);
    mniLoadFrom->setObjectName(QStringLiteral("mniLoadFrom"));
    mniSaveTo = new QMenu(QStringLiteral("Zapsat do"), menu);
    mniSaveTo->setObjectName(QStringLiteral("mniSaveTo"));
    for (int n = 0; n < 4; ++n) {
        mniLoadFrom->addAction(A_LDLoadFromW[n]);
        mniSaveTo->addAction(A_LDSaveToW[n]);
    }
    menu->insertMenu(first, mniLoadFrom);
    menu->insertMenu(first, mniSaveTo);
    menu->insertAction(first, A_LDApplyToAllWnd);
    SortDefaultBtn = new QAction(QStringLiteral("Nastavit výchozí pořadí"), menu);
    SortDefaultBtn->setObjectName(QStringLiteral("SortDefaultBtn"));
    connect(SortDefaultBtn, &QAction::triggered, this, [this] { sortDefault(); });
    menu->insertAction(first, SortDefaultBtn);
    CfgBtn = new QAction(QStringLiteral("Vlastnosti"), menu);
    CfgBtn->setObjectName(QStringLiteral("CfgBtn"));
    CfgBtn->setToolTip(QStringLiteral("Přejít do konfigurece k tomuto uzlu"));
    CfgBtn->setStatusTip(CfgBtn->toolTip());
    SetItemImage(CfgBtn, PropertiesMenuImage);
    // Works on the page found by the last mouse move. If there is no administration manager, the
    // configuration opens for user 0.
    connect(CfgBtn, &QAction::triggered, this, [this] {
        if (!Map || FActiveCfgFrame.isEmpty())
            return;
        const ICfgMgrPtr cfg = Map->GetCfg();
        const ISysAdminMgrPtr admin = Map->GetSysAdmin();
        if (cfg)
            cfg->EditCfg(admin ? admin->ActiveUser() : 0, FActiveCfgFrame);
    });
    menu->insertAction(first, CfgBtn);
    if (first)
        menu->insertSeparator(first);
    // Both entries stay hidden until MenuPopup finds that they apply to the row under the pointer.
    SortDefaultBtn->setVisible(false);
    CfgBtn->setVisible(false);
}

void TTwLayerDisplay::SetProperties()
{
    TMapToolWindow::SetProperties();
    if (ToolWin())
        ToolWin()->setWindowTitle(Caption);
    SetDockPlaces(DockAreaBit(2) | DockAreaBit(3));
    FDockRow = 0;
    FDockPos = 0;
    FLastDock = 3;
    // Visibility is read before the dock is set and written back after it, so setting the default
    // dock leaves the window shown or hidden as it was.
    const bool visible = ToolVisible();
    SetCurrentDock(3);
    SetToolVisible(visible);
    if (ToolWin()) {
        ToolWin()->Resizeable = true;
        ToolWin()->Stretch = true;
    }
    ImageIndex = Image;
    DefaultVisible = true;
}

void TTwLayerDisplay::UpdateControls()
{
    TMapToolWindow::UpdateControls();
    bool running = false;
    bool activeWindow = false;
    if (Map) {
        if (const IProcessControlMgrPtr process = Map->GetProcessControl())
            running = process->GetRunning();
        if (const IMapGUIPtr gui = Map->GetGUI())
            if (const IMapWindowsPtr windows = gui->GetMapWindows())
                activeWindow = windows->GetActiveWindow() != nullptr;
    }
    // The tree can be used only while no process runs and a map window is active; without a map,
    // activeWindow stays false and everything below is disabled.
    const bool enabled = !running && activeWindow;
    vstLayers->setEnabled(enabled);
    for (int n = 0; n < 4; ++n) {
        // Copying a window onto itself is ruled out: while window 1 is shown, the two entries with
        // n = 1 are disabled.
        A_LDLoadFromW[n]->setEnabled(enabled && n != FWinID);
        A_LDSaveToW[n]->setEnabled(enabled && n != FWinID);
    }
}

void TTwLayerDisplay::RefreshCfg()
{
    TMapToolWindow::RefreshCfg();
    DoUpdateData();
    for (PVirtualNode n = vstLayers->GetFirstNoInit(); n; n = vstLayers->GetNextNoInit(n))
        n->NodeHeight = 0;
    int size = 100;
    if (Map)
        if (const ICfgMgrPtr cfg = Map->GetCfg())
            size = cfg->GetControlSize();
    // The control size is a percentage, 100 without a configuration manager: at 150 the column is
    // 16 * 150 / 100 = 24 pixels wide.
    vstLayers->Header().Columns().Items(ColActive)->SetWidth(int(std::lround(ActiveColumnWidth * size / 100.0)));
    // The heights were changed directly in the nodes, which the view does not notice, so the
    // layout is redone explicitly.
    vstLayers->doItemsLayout();
}

void TTwLayerDisplay::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TMapToolWindow::LoadConfiguration(Cfg, Section);
    // The rows must exist before a saved layout can be applied to them. DoRedefine also restores
    // the layout from before the rebuild; the one from Cfg is loaded after it and so has the last
    // word.
    DoRedefine();
    vstLayers->LoadBodyLayout(Cfg->GetIniFileObject(), Section, false);
    A_LDApplyToAllWnd->setChecked(Cfg->ReadBoolean(Section, QStringLiteral("ApplyToAll"), false));
}

void TTwLayerDisplay::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TMapToolWindow::SaveConfiguration(Cfg, Section);
    vstLayers->SaveBodyLayout(Cfg->GetIniFileObject(), Section, false);
    Cfg->WriteBoolean(Section, QStringLiteral("ApplyToAll"), A_LDApplyToAllWnd->isChecked());
}

QString TTwLayerDisplay::layoutSection() const
{
    int kind = 0;
    if (Map)
        if (const IMapGUIPtr gui = Map->GetGUI())
            kind = gui->GUIKind();
    static const QString kinds[] = {QStringLiteral("Map"), QStringLiteral("PointDef"), QStringLiteral("LineDef"),
                                    QStringLiteral("HatchDef")};
    // For kind 2 the section is "ToolWins\LineDef\TTwLayerDisplay". Kinds outside 0 to 3 are
    // clamped, so the array is never read past its ends: 7 gives "HatchDef", −1 gives "Map".
    return QStringLiteral("ToolWins\\") + kinds[qBound(0, kind, 3)] + QLatin1Char('\\') +
           QString::fromLatin1(metaObject()->className());
}

IldItemPtr TTwLayerDisplay::ItemOf(PVirtualNode Node) const
{
    // Tolerates a missing tree, as before DoOnCreate. The reference is returned by value, so the
    // caller keeps the item even if the row goes meanwhile.
    const IldItemPtr* item = vstLayers ? vstLayers->GetNodeData<IldItemPtr>(Node) : nullptr;
    return item ? *item : nullptr;
}

// Walks the rows one by one, so the cost grows with the size of the tree. The root item has no row
// and gives null.
PVirtualNode TTwLayerDisplay::NodeOfItem(const IldItemPtr& Item)
{
    for (PVirtualNode n = vstLayers->GetFirstNoInit(); n; n = vstLayers->GetNextNoInit(n))
        if (ItemOf(n) == Item)
            return n;
    return nullptr;
}

// Adds the descendants of Item depth first, but not Item itself, which must not be null. Rows are
// marked as initialized at once because their data is complete here and nothing is left to fill in
// on demand.
void TTwLayerDisplay::addNodes(PVirtualNode Parent, const IldItemPtr& Item)
{
    for (int i = 0; i < Item->ItemCount(); ++i) {
        const IldItemPtr child = Item->Items(i);
        PVirtualNode node = vstLayers->AddChild(Parent);
        node->Data = child;
        node->Initialized = true;
        addNodes(node, child);
        node->ChildrenInitialized = true;
        // Set after the recursion, when the number of children is known; a leaf gets false.
        node->HasChildren = node->ChildCount() > 0;
    }
}

void TTwLayerDisplay::DoRedefine()
{
    const auto store = TMapCfgStorage::Create();
    const QString section = layoutSection();
    // The layout has to be saved before Clear, while the old rows still exist, and is loaded at
    // the end from the same section into the new ones.
    vstLayers->SaveBodyLayout(store->GetIniFileObject(), section, false);
    vstLayers->BeginUpdate();
    // Ends the update on each way out, including the early return without a root, which leaves the
    // tree empty.
    const auto done = qScopeGuard([this] { vstLayers->EndUpdate(); });
    vstLayers->Clear();
    // Drops the reference to an item of the old tree, so the menu cannot offer sorting for a row
    // that is gone.
    FActiveSortItem.reset();
    FRoot.reset();
    if (Map)
        if (const ILayerMgrPtr layers = Map->GetLayers()) {
            // The manager must build the settings for this window before its tree is fetched.
            layers->BuildDisplaySettings(FWinID);
            FRoot = layers->GetDisplaySettings();
        }
    if (!FRoot)
        return;
    FRoot->UpdateData(FWinID, true, true, true);
    addNodes(vstLayers->RootNode(), FRoot);
    FRoot->UpdateGrayed();
    vstLayers->LoadBodyLayout(store->GetIniFileObject(), section, false);
}

void TTwLayerDisplay::DoUpdateData()
{
    vstLayers->BeginUpdate();
    const auto done = qScopeGuard([this] { vstLayers->EndUpdate(); });
    if (FRoot) {
        FRoot->UpdateData(FWinID, true, true, true);
        // The greyed states are worked out after the switches have been reread, so that they match
        // the new values.
        FRoot->UpdateGrayed();
    }
    vstLayers->SortTree(ColText, sdAscending);
    vstLayers->viewport()->update();
}

int TTwLayerDisplay::StateImageIndex(const IldItemPtr& Item, int Slot)
{
    if (!Item)
        return -1;
    // True for the direct children of the root, whose parent has no parent itself. They use the
    // "Top" pictures, deeper items the "Below" ones.
    const bool top = Item->Parent() && !Item->Parent()->Parent();
    const bool visible = Slot == 0 ? Item->DrawVisible() : Item->IdentVisible();
    // A missing switch takes no room on the top level but keeps its room below it.
    if (!visible)
        return top ? -1 : NoSwitchBelowImage;
    const TSwitchImages& images = Slot == 0 ? (top ? DrawTop : DrawBelow) : (top ? IdentTop : IdentBelow);
    const bool enabled = Slot == 0 ? Item->DrawEnabled() : Item->IdentEnabled();
    const bool checked = Slot == 0 ? Item->DrawChecked() : Item->IdentChecked();
    const bool greyed = Slot == 0 ? Item->DrawGrayed() : Item->IdentGrayed();
    // Greyed matters only for an enabled, checked switch: a top item whose drawing is checked,
    // greyed and disabled shows 18, and once enabled 197.
    if (!enabled)
        return checked ? images.OnDisabled : images.OffDisabled;
    if (!checked)
        return images.OffEnabled;
    return greyed ? images.Greyed : images.OnEnabled;
}

int TTwLayerDisplay::ActiveImageIndex(const IldItemPtr& Item)
{
    if (!Item || !Item->ActiveVisible() || !Item->ActiveChecked())
        return -1;
    // The active item gets picture 70 only if its drawing is both enabled and checked; if drawing
    // is off, 71 marks it as active but not drawn.
    return Item->ActiveEnabled() && Item->DrawEnabled() && Item->DrawChecked() ? ActiveDrawnImage
                                                                                 : ActiveNotDrawnImage;
}

// ---- mouse, keys and drag -------------------------------------------------------------

bool TTwLayerDisplay::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == vstLayers && Event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(Event);
        if (key->key() == Qt::Key_Space) {
            vstLayers->Guarded([&] {
                spacePressed(key->modifiers().testFlag(Qt::ControlModifier),
                             key->modifiers().testFlag(Qt::ShiftModifier));
            });
            // The space key is consumed even if no selected item reacts, so the tree does not
            // apply its own handling of the key.
            return true;
        }
        return false;
    }
    if (Watched != vstLayers->viewport())
        return false;
    switch (Event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(Event);
        // Button, modifiers and position are kept for the release. The modifiers of the press
        // decide: letting go of Shift before the button still switches the subtree.
        FDownButton = mouse->button();
        FDownShift = mouse->modifiers();
        FDownX = mouse->position().toPoint().x();
        FDownY = mouse->position().toPoint().y();
        PVirtualNode node = nullptr;
        int column = -1;
        const TldTreeView::THitPart hit = vstLayers->GetHitInfo(mouse->position().toPoint(), node, column);
        // A press on a switch or on the active marker is the click's alone:
        // it neither selects nor starts a drag.
        return FDownButton == Qt::LeftButton &&
               (hit == TldTreeView::hpState1 || hit == TldTreeView::hpState2 || column == ColActive);
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(Event);
        if (mouse->button() != Qt::LeftButton || FDownButton != Qt::LeftButton)
            return false;
        PVirtualNode pressed = nullptr, released = nullptr;
        int pc = -1, rc = -1;
        // Both points are tested at release time, against the same layout. A click counts only if
        // row, part and column agree, so pressing a switch and releasing elsewhere changes
        // nothing.
        const auto ph = vstLayers->GetHitInfo(QPoint(FDownX, FDownY), pressed, pc);
        const auto rh = vstLayers->GetHitInfo(mouse->position().toPoint(), released, rc);
        if (pressed && pressed == released && ph == rh && pc == rc &&
            (ph == TldTreeView::hpState1 || ph == TldTreeView::hpState2 || pc == ColActive)) {
            vstLayers->Guarded([&] { clickAt(QPoint(FDownX, FDownY)); });
            return true;
        }
        return false;
    }
    case QEvent::MouseMove:
        vstLayers->Guarded([&] { mouseMoved(static_cast<QMouseEvent*>(Event)->position().toPoint()); });
        // The move is only observed; the tree still gets it for its hover effects and for starting
        // a drag.
        return false;
    default:
        return false;
    }
}

// Shift and "apply to all windows" affect the two switches but not the active marker. When nothing
// was hit, the method returns before the change is reported.
void TTwLayerDisplay::clickAt(const QPoint& Pos)
{
    PVirtualNode node = nullptr;
    int column = -1;
    const TldTreeView::THitPart hit = vstLayers->GetHitInfo(Pos, node, column);
    const IldItemPtr item = ItemOf(node);
    if (!item || node->Disabled)
        return;
    const bool recursive = FDownShift.testFlag(Qt::ShiftModifier);
    const bool all = A_LDApplyToAllWnd->isChecked();
    if (column == ColText && hit == TldTreeView::hpState1)
        item->DoState1Click(recursive, all);
    else if (column == ColText && hit == TldTreeView::hpState2)
        item->DoState2Click(recursive, all);
    else if (column == ColActive && item->ActiveVisible())
        item->DoActiveClick();
    else
        return;
    vstLayers->viewport()->update();
    ConfigurationChanged();
}

void TTwLayerDisplay::spacePressed(bool Ctrl, bool Shift)
{
    const bool all = A_LDApplyToAllWnd->isChecked();
    for (const PVirtualNode n : vstLayers->GetSortedSelection(true)) {
        const IldItemPtr item = ItemOf(n);
        if (!item)
            continue;
        // Plain space works on drawing, Ctrl on identification. An item whose wanted switch is
        // hidden or disabled is passed over; the other switch does not stand in for it.
        if (!Ctrl && item->DrawVisible() && item->DrawEnabled())
            item->DoState1Click(Shift, all);
        else if (Ctrl && item->IdentVisible() && item->IdentEnabled())
            item->DoState2Click(Shift, all);
    }
    vstLayers->viewport()->update();
    ConfigurationChanged();
}

void TTwLayerDisplay::mouseMoved(const QPoint& Pos)
{
    FActiveCfgFrame.clear();
    PVirtualNode node = vstLayers->NodeOf(vstLayers->indexAt(Pos));
    IldItemPtr item = ItemOf(node);
    // Sorting concerns the row under the pointer alone, so this is set before the loop moves item
    // up to its parents. Over an empty area both results end up cleared.
    FActiveSortItem = item && item->ChangeOrderEnabled() ? item : nullptr;
    // The nearest item with a configuration page wins, starting at the row itself. FActiveCfgNode
    // is not cleared when none is found, so it has a meaning only while FActiveCfgFrame is not
    // empty.
    for (; item; item = item->Parent()) {
        if (!item->CfgFrame().isEmpty()) {
            FActiveCfgFrame = item->CfgFrame();
            FActiveCfgNode = item->Text();
            break;
        }
    }
}

bool TTwLayerDisplay::DragAllowed(PVirtualNode Node)
{
    const IldItemPtr item = ItemOf(Node);
    return item && item->ChangeOrderEnabled();
}

bool TTwLayerDisplay::DragOver(PVirtualNode Target)
{
    // The focused row stands for the dragged ones. A target is accepted only among its siblings,
    // which also keeps rows from being dropped into another branch.
    const PVirtualNode focused = vstLayers->FocusedNode();
    const IldItemPtr item = ItemOf(Target);
    return Target && item && Target != focused && focused && Target->Parent == focused->Parent &&
           item->ChangeOrderEnabled();
}

void TTwLayerDisplay::DragDrop(PVirtualNode Target, TDropMode Mode)
{
    if (!Target)
        return;
    std::vector<PVirtualNode> nodes = vstLayers->GetSortedSelection(true);
    // Only siblings of the target move; the target itself stays.
    std::erase_if(nodes, [Target](PVirtualNode n) { return n == Target || n->Parent != Target->Parent; });
    if (nodes.empty())
        return;
    TVTNodeAttachMode attach = amNoWhere;
    // A drop on a row lands on the side the rows come from. In A B C D, D dropped on B has 1 < 3
    // and goes before it: A D B C. A dropped on C has 2 < 0 false and goes after it: B C A D.
    if (Mode == dmAbove || (Mode == dmOnNode && Target->Index < nodes.front()->Index))
        attach = amInsertBefore;
    else if (Mode == dmBelow || Mode == dmOnNode)
        attach = amInsertAfter;
    if (attach == amNoWhere)
        return;
    PVirtualNode parent = Target->Parent;
    // The first row is placed at the target and each further one after its predecessor, so the
    // moved rows keep their order: B and D dropped above A give B D A C.
    vstLayers->MoveTo(nodes.front(), Target, attach, false);
    for (size_t i = 1; i < nodes.size(); ++i)
        vstLayers->MoveTo(nodes[i], nodes[i - 1], amInsertAfter, false);
    // The owner receives the tags of the complete new sequence, read after the moves, and not just
    // those of the moved rows.
    TWdaOrder order;
    for (const auto& child : parent->Children)
        if (const IldItemPtr item = ItemOf(child.get()))
            order.append(item->Tag());
    // The tree's own root node carries no item; for top-level rows the owner is therefore FRoot.
    const IldItemPtr owner = parent == vstLayers->RootNode() ? FRoot : ItemOf(parent);
    if (owner)
        owner->DoChangeOrder(order, A_LDApplyToAllWnd->isChecked());
    vstLayers->viewport()->update();
    ConfigurationChanged();
}

// ---- menu and actions -------------------------------------------------------------------

void TTwLayerDisplay::MenuPopup()
{
    TMapToolWindow::MenuPopup();
    SetItemImage(A_LDApplyToAllWnd, A_LDApplyToAllWnd->isChecked() ? CheckedMenuImage : UncheckedMenuImage);
    // Stays false if any link of the chain is missing, so without a manager or a rights object the
    // entry is hidden.
    bool right = false;
    if (!FActiveCfgFrame.isEmpty() && Map)
        if (const ISysAdminMgrPtr admin = Map->GetSysAdmin())
            if (const IRightsMgrPtr rights = admin->Rights())
                right = rights->HasRight(
                    QStringList{QStringLiteral("Settings"), QStringLiteral("Cfg"), QStringLiteral("Edit")});
    CfgBtn->setVisible(!FActiveCfgFrame.isEmpty() && right);
    CfgBtn->setText(QStringLiteral("Vlastnosti ") + FActiveCfgNode);
    SortDefaultBtn->setVisible(bool(FActiveSortItem));
    SortDefaultBtn->setEnabled(bool(FActiveSortItem));
}

void TTwLayerDisplay::sortDefault()
{
    if (!FActiveSortItem)
        return;
    // The parent is held locally because DoRedefine drops FActiveSortItem. The empty order passed
    // on stands for the default one, and the rebuild then shows the result.
    const IldItemPtr parent = FActiveSortItem->Parent();
    if (parent && parent->OnSaveOrder())
        parent->OnSaveOrder()(parent, FWinID, TWdaOrder());
    DoRedefine();
}

// Selects the top-level rows only, in keeping with the rule that a selection stays on one level.
void TTwLayerDisplay::selectAll()
{
    vstLayers->ClearSelection();
    for (PVirtualNode n = vstLayers->GetFirstChild(vstLayers->RootNode()); n; n = vstLayers->GetNextSibling(n))
        vstLayers->SetSelected(n, true);
}

void TTwLayerDisplay::loadFrom(TWinID Source)
{
    vstLayers->BeginUpdate();
    const auto done = qScopeGuard([this] { vstLayers->EndUpdate(); });
    for (const PVirtualNode n : vstLayers->GetSortedSelection(true))
        if (const IldItemPtr item = ItemOf(n)) {
            item->CopyData(Source, FWinID);
            // After the copy the item rereads its states for the shown window. It passes its
            // present enabled flags, where the root passes true for all three, so a switch
            // disabled from above is not enabled by the copy.
            item->UpdateData(FWinID, item->DrawEnabled(), item->IdentEnabled(), item->ActiveEnabled());
        }
}

// Copies in the other direction, from the shown window to Dest. The states on screen belong to the
// source, so nothing is reread.
void TTwLayerDisplay::saveTo(TWinID Dest)
{
    for (const PVirtualNode n : vstLayers->GetSortedSelection(true))
        if (const IldItemPtr item = ItemOf(n))
            item->CopyData(FWinID, Dest);
}
