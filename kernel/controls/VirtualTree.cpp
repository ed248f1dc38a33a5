#include "kernel/controls/VirtualTree.h"

#include <QScopeGuard>

#include "kernel/base/Messages.h"

#include <QAccessible>
#include <QApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

namespace {

// Paints a cell with the fonts and colours that OnPaintText sets, and gives
// rows the tree's node height.
class TVirtualTreeDelegate : public QStyledItemDelegate
{
public:
    explicit TVirtualTreeDelegate(TCustomVirtualStringTree* Tree) : QStyledItemDelegate(Tree), FTree(Tree) {}

    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        QStyleOptionViewItem opt = Option;
        initStyleOption(&opt, Index);
        PVirtualNode node = FTree->NodeOf(Index);
        if (node) {
            Painter->save();
            Painter->setFont(opt.font);
            Painter->setPen(opt.palette.color(QPalette::Text));
            FTree->Guarded([&] { FTree->DoPaintText(node, *Painter, FTree->TreeColumn(Index.column()), ttNormal); });
            opt.font = Painter->font();
            // The row under the pointer shows its text underlined.
            if (node == FTree->HotNode() && FTree->TreeOptions().PaintOptions().Contains(toHotTrack))
                opt.font.setUnderline(true);
            opt.fontMetrics = QFontMetrics(opt.font);
            const QColor text = Painter->pen().color();
            opt.palette.setColor(QPalette::Text, text);
            Painter->restore();
        }
        if (node)
            FTree->Guarded([&] {
                FTree->DoBeforeCellPaint(*Painter, node, FTree->TreeColumn(Index.column()), Option.rect);
            });
        if (node && node->MultiLine)
            opt.features |= QStyleOptionViewItem::WrapText;
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, Painter, widget);
        // A delegate that wraps this one draws the static text itself.
        if (node && FTree->itemDelegate() == this && FTree->TreeOptions().StringOptions().Contains(toShowStaticText))
            paintStatic(Painter, opt, node, FTree->TreeColumn(Index.column()));
        if (node && FTree->OnAfterCellPaint)
            FTree->Guarded([&] {
                FTree->DoAfterCellPaint(*Painter, node, FTree->TreeColumn(Index.column()), Option.rect);
            });
    }

    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        PVirtualNode node = FTree->NodeOf(Index);
        int h = node ? FTree->Guarded(FTree->DefaultNodeHeight(), [&] { return FTree->DoMeasureItem(node); })
                     : FTree->DefaultNodeHeight();
        int w = 0;
        // A view that lays out its rows asks with a rectangle of width -1
        // and reads the height only: measuring the text would cost a layout
        // of the cell's text in every column at every change of the rows.
        if (Option.rect.width() < 0 && !(node && node->MultiLine))
            return QSize(0, h);
        if (node && node->MultiLine) {
            const int width = qMax(20, FTree->columnWidth(Index.column()) - 8);
            const QString text = Index.data(Qt::DisplayRole).toString();
            const QRect r = Option.fontMetrics.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, text);
            h = qMax(h, r.height() + 4);
            w = width;
        } else {
            w = QStyledItemDelegate::sizeHint(Option, Index).width();
        }
        return QSize(w, h);
    }

private:
    // The static text follows the normal text of the cell, in the font and
    // colour that OnPaintText gives for ttStatic (the cell's own by default),
    // clipped to what is left of the cell.
    void paintStatic(QPainter* Painter, const QStyleOptionViewItem& Opt, PVirtualNode Node, int Column) const
    {
        const QString text = FTree->Guarded(QString(), [&] { return FTree->DoGetText(Node, Column, ttStatic); });
        if (text.isEmpty())
            return;
        const QWidget* widget = Opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &Opt, widget);
        const int used = Opt.text.isEmpty() ? 0 : Opt.fontMetrics.horizontalAdvance(Opt.text) + StaticTextGap;
        const QRect r(textRect.left() + StaticTextMargin + used, textRect.top(),
                      textRect.width() - StaticTextMargin - used, textRect.height());
        if (r.width() <= 0)
            return;
        Painter->save();
        Painter->setFont(FTree->font());
        Painter->setPen(Opt.palette.color(QPalette::Text));
        FTree->Guarded([&] { FTree->DoPaintText(Node, *Painter, Column, ttStatic); });
        Painter->setClipRect(r);
        const QString shown = QFontMetrics(Painter->font()).elidedText(text, Qt::ElideRight, r.width());
        Painter->drawText(r, int(Qt::AlignLeft | Qt::AlignVCenter) | Qt::TextSingleLine, shown);
        Painter->restore();
    }

    // The style's own margin in front of the text, and the gap between the
    // normal and the static text, in pixels.
    static constexpr int StaticTextMargin = 3;
    static constexpr int StaticTextGap = 6;

    TCustomVirtualStringTree* FTree;
};

Qt::CheckState qtCheckState(TCheckState State)
{
    switch (State) {
    case csCheckedNormal:
    case csCheckedPressed:
        return Qt::Checked;
    case csMixedNormal:
    case csMixedPressed:
        return Qt::PartiallyChecked;
    default:
        return Qt::Unchecked;
    }
}

QVariant qtAlignment(TAlignment Alignment)
{
    const Qt::Alignment h = Alignment == taRightJustify ? Qt::AlignRight
                            : Alignment == taCenter     ? Qt::AlignHCenter
                                                        : Qt::AlignLeft;
    return QVariant::fromValue(h | Qt::AlignVCenter);
}

// The check box of a header section, drawn by the style as the caption's image.
QPixmap headerCheckPixmap(const QWidget* Header, TCheckState State)
{
    QStyle* style = Header ? Header->style() : QApplication::style();
    const int w = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, Header);
    const int h = style->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, Header);
    QPixmap pixmap(w, h);
    pixmap.fill(Qt::transparent);
    QStyleOptionButton option;
    option.rect = QRect(0, 0, w, h);
    option.state = QStyle::State_Enabled;
    if (State == csCheckedNormal || State == csCheckedPressed)
        option.state |= QStyle::State_On;
    else if (State == csMixedNormal || State == csMixedPressed)
        option.state |= QStyle::State_NoChange;
    else
        option.state |= QStyle::State_Off;
    if (State == csUncheckedPressed || State == csCheckedPressed || State == csMixedPressed)
        option.state |= QStyle::State_Sunken;
    QPainter painter(&pixmap);
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, Header);
    return pixmap;
}

bool isChecked(TCheckState State) { return State == csCheckedNormal || State == csCheckedPressed; }
bool isMixed(TCheckState State) { return State == csMixedNormal || State == csMixedPressed; }

} // namespace

// --- TStringEditLink ----------------------------------------------------------

TStringEditLink::TStringEditLink() = default;

TStringEditLink::~TStringEditLink() { delete FEdit; }

bool TStringEditLink::PrepareEdit(TCustomVirtualStringTree* Tree, PVirtualNode Node, int Column)
{
    FTree = Tree;
    FNode = Node;
    FColumn = Column;
    delete FEdit;
    FEdit = new QLineEdit(Tree->viewport());
    FEdit->setObjectName(QStringLiteral("TreeEdit"));
    FEdit->hide();
    FEdit->setText(Tree->Text(Node, Column));
    FEdit->installEventFilter(this);
    return true;
}

void TStringEditLink::SetBounds(const QRect& R)
{
    if (FEdit)
        FEdit->setGeometry(R);
}

QRect TStringEditLink::GetBounds() { return FEdit ? FEdit->geometry() : QRect(); }

bool TStringEditLink::BeginEdit()
{
    if (!FEdit)
        return false;
    FEdit->show();
    FEdit->selectAll();
    FEdit->setFocus();
    return true;
}

bool TStringEditLink::EndEdit()
{
    if (!FEdit || FStopping)
        return true;
    FStopping = true;
    const QString text = FEdit->text();
    FEdit->hide();
    if (FTree && FNode && text != FTree->Text(FNode, FColumn))
        FTree->SetText(FNode, FColumn, text);
    if (FTree)
        FTree->setFocus();
    FStopping = false;
    return true;
}

bool TStringEditLink::CancelEdit()
{
    if (!FEdit || FStopping)
        return true;
    FStopping = true;
    FEdit->hide();
    if (FTree)
        FTree->setFocus();
    FStopping = false;
    return true;
}

void TStringEditLink::ProcessMessage(QEvent* Message)
{
    if (FEdit)
        QApplication::sendEvent(FEdit, Message);
}

bool TStringEditLink::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == FEdit && FTree && !FStopping) {
        if (Event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(Event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                FTree->EndEditNode();
                return true;
            }
            if (key == Qt::Key_Escape) {
                FTree->CancelEditNode();
                return true;
            }
        } else if (Event->type() == QEvent::FocusOut && FEdit->isVisible()) {
            QPointer<TCustomVirtualStringTree> tree = FTree;
            // Leaving the editor ends it once the focus change is over.
            QMetaObject::invokeMethod(
                tree,
                [tree] {
                    if (tree && tree->IsEditing())
                        tree->EditorFocusLost();
                },
                Qt::QueuedConnection);
        }
    }
    return QObject::eventFilter(Watched, Event);
}

// --- columns and header -------------------------------------------------------

TVirtualTreeColumn::TVirtualTreeColumn(TVirtualTreeColumns* Owner)
    : FOwner(Owner),
      FOptions{coAllowClick, coDraggable, coEnabled, coParentColor, coParentBidiMode, coResizable, coShowDropMark,
               coVisible, coAllowFocus}
{
}

void TVirtualTreeColumn::Changed()
{
    if (TCustomVirtualStringTree* tree = FOwner ? FOwner->Tree() : nullptr)
        tree->ApplyColumn(FIndex);
}

void TVirtualTreeColumn::SetText(const QString& Value)
{
    FText = Value;
    Changed();
}

void TVirtualTreeColumn::SetImageIndex(int Value)
{
    FImageIndex = Value;
    Changed();
}

void TVirtualTreeColumn::SetWidth(int Value)
{
    if (Value < 0)
        Value = 0;
    FWidth = Value;
    Changed();
}

int TVirtualTreeColumn::Position() const
{
    TCustomVirtualStringTree* tree = FOwner ? FOwner->Tree() : nullptr;
    return tree ? tree->header()->visualIndex(FIndex) : FIndex;
}

void TVirtualTreeColumn::SetPosition(int Value)
{
    TCustomVirtualStringTree* tree = FOwner ? FOwner->Tree() : nullptr;
    if (!tree || !FOwner)
        return;
    Value = std::clamp(Value, 0, FOwner->Count() - 1);
    QHeaderView* h = tree->header();
    const int from = h->visualIndex(FIndex);
    if (from >= 0 && from != Value)
        h->moveSection(from, Value);
}

void TVirtualTreeColumn::SetAlignment(TAlignment Value)
{
    FAlignment = Value;
    Changed();
}

void TVirtualTreeColumn::SetOptions(TVTColumnOptions Value)
{
    FOptions = Value;
    Changed();
}

void TVirtualTreeColumn::SetCheckBox(bool Value)
{
    FCheckBox = Value;
    Changed();
}

void TVirtualTreeColumn::SetCheckState(TCheckState Value)
{
    FCheckState = Value;
    Changed();
}

TCustomVirtualStringTree* TVirtualTreeColumns::Tree() const { return FHeader ? FHeader->Tree() : nullptr; }

TVirtualTreeColumn* TVirtualTreeColumns::Add()
{
    TCustomVirtualStringTree* tree = Tree();
    const int index = Count();
    std::unique_ptr<TVirtualTreeColumn> column(tree ? tree->CreateColumn(this) : new TVirtualTreeColumn(this));
    column->FIndex = index;
    // The first column takes the place of the main column that a tree
    // without columns shows; later ones are new model columns.
    if (tree && index > 0)
        tree->TreeModel()->beginInsertColumns(QModelIndex(), index, index);
    FItems.push_back(std::move(column));
    if (tree && index > 0)
        tree->TreeModel()->endInsertColumns();
    if (tree)
        tree->ApplyColumn(index);
    return FItems.back().get();
}

TVirtualTreeColumn* TVirtualTreeColumns::Items(int Index) const
{
    return IsValidColumn(Index) ? FItems[size_t(Index)].get() : nullptr;
}

void TVirtualTreeColumns::Clear()
{
    TCustomVirtualStringTree* tree = Tree();
    if (tree && Count() > 1) {
        tree->TreeModel()->beginRemoveColumns(QModelIndex(), 1, Count() - 1);
        FItems.resize(1);
        tree->TreeModel()->endRemoveColumns();
    }
    FItems.clear();
    if (tree)
        tree->ApplyColumn(-1);
}

TVirtualTreeColumn* TVirtualTreeColumns::ColumnAtPosition(int Position) const
{
    TCustomVirtualStringTree* tree = Tree();
    if (!tree)
        return Items(Position);
    return Items(tree->header()->logicalIndex(Position));
}

int TVirtualTreeColumns::VisibleCount() const
{
    int n = 0;
    for (const auto& c : FItems)
        n += c->Visible() ? 1 : 0;
    return n;
}

QFont TVirtualTreeColumns::CaptionFont(int Column) const
{
    const QFont base = FHeader ? FHeader->Font() : QFont();
    const TVirtualTreeColumn* c = Items(Column);
    return c ? c->CaptionFont(base) : base;
}

TVTHeader::TVTHeader(TCustomVirtualStringTree* Owner)
    : FTree(Owner), FColumns(std::make_unique<TVirtualTreeColumns>(this)), FFont(Owner ? Owner->font() : QFont())
{
}

void TVTHeader::SetOptions(TVTHeaderOptions Value)
{
    FOptions = Value;
    if (FTree)
        FTree->ApplyHeaderOptions();
}

void TVTHeader::SetSortColumn(int Value)
{
    FSortColumn = Value;
    if (FTree) {
        FTree->ApplyHeaderOptions();
        if (FTree->TreeOptions().AutoOptions().Contains(toAutoSort) && FSortColumn >= 0)
            FTree->SortTree(FSortColumn, FSortDirection);
    }
}

void TVTHeader::SetSortDirection(TSortDirection Value)
{
    FSortDirection = Value;
    if (FTree) {
        FTree->ApplyHeaderOptions();
        if (FTree->TreeOptions().AutoOptions().Contains(toAutoSort) && FSortColumn >= 0)
            FTree->SortTree(FSortColumn, FSortDirection);
    }
}

void TVTHeader::SetAutoSizeIndex(int Value)
{
    FAutoSizeIndex = Value;
    if (FTree)
        FTree->ApplyHeaderOptions();
}

void TVTHeader::SetMainColumn(int Value)
{
    if (Value < 0)
        Value = 0;
    if (Value == FMainColumn)
        return;
    FMainColumn = Value;
    if (FTree) {
        // -1 keeps Qt's own choice, the column shown first.
        FTree->setTreePosition(Value > 0 ? Value : -1);
        FTree->viewport()->update();
    }
}

void TVTHeader::SetFont(const QFont& Value)
{
    FFont = Value;
    if (FTree) {
        FTree->header()->setFont(Value);
        FTree->ApplyColumn(-1);
    }
}

void TVTHeader::SetImages(const QList<QIcon>& Value)
{
    FImages = Value;
    if (FTree)
        FTree->ApplyColumn(-1);
}

// --- options -----------------------------------------------------------------

void TStringTreeOptions::SetAnimationOptions(TVTAnimationOptions Value)
{
    FAnimation = Value;
    if (FOwner)
        FOwner->ApplyOptions();
}
void TStringTreeOptions::SetAutoOptions(TVTAutoOptions Value)
{
    FAuto = Value;
    if (FOwner)
        FOwner->ApplyOptions();
}
void TStringTreeOptions::SetMiscOptions(TVTMiscOptions Value)
{
    FMisc = Value;
    if (FOwner)
        FOwner->ApplyOptions();
}
void TStringTreeOptions::SetPaintOptions(TVTPaintOptions Value)
{
    FPaint = Value;
    if (FOwner)
        FOwner->ApplyOptions();
}
void TStringTreeOptions::SetSelectionOptions(TVTSelectionOptions Value)
{
    FSelection = Value;
    if (FOwner)
        FOwner->ApplyOptions();
}
void TStringTreeOptions::SetStringOptions(TVTStringOptions Value)
{
    FString = Value;
    if (FOwner)
        FOwner->ApplyOptions();
}
void TStringTreeOptions::Assign(const TStringTreeOptions& Source)
{
    FAnimation = Source.FAnimation;
    FAuto = Source.FAuto;
    FMisc = Source.FMisc;
    FPaint = Source.FPaint;
    FSelection = Source.FSelection;
    FString = Source.FString;
    if (FOwner)
        FOwner->ApplyOptions();
}

// --- the model ---------------------------------------------------------------

PVirtualNode TVirtualTreeModel::nodeOf(const QModelIndex& Index) const
{
    return Index.isValid() ? static_cast<PVirtualNode>(Index.internalPointer()) : FTree->RootNode();
}

QModelIndex TVirtualTreeModel::index(int Row, int Column, const QModelIndex& Parent) const
{
    PVirtualNode parent = nodeOf(Parent);
    if (Row < 0 || Column < 0 || Column >= columnCount() || Row >= parent->ChildCount())
        return QModelIndex();
    return createIndex(Row, Column, parent->Children[size_t(Row)].get());
}

QModelIndex TVirtualTreeModel::parent(const QModelIndex& Child) const
{
    if (!Child.isValid())
        return QModelIndex();
    PVirtualNode p = nodeOf(Child)->Parent;
    if (!p || p == FTree->RootNode())
        return QModelIndex();
    return createIndex(p->Index, 0, p);
}

int TVirtualTreeModel::rowCount(const QModelIndex& Parent) const
{
    if (Parent.column() > 0)
        return 0;
    PVirtualNode node = nodeOf(Parent);
    if (node != FTree->RootNode() && !node->ChildrenInitialized) {
        // The view asks for the rows of a node it opens: made here, silently.
        FTree->Guarded([&] {
            const bool silent = FTree->FModelSilent;
            FTree->FModelSilent = true;
            try {
                FTree->InitNode(node);
                FTree->initChildren(node);
            } catch (...) {
                FTree->FModelSilent = silent;
                throw;
            }
            FTree->FModelSilent = silent;
        });
    }
    return node->ChildCount();
}

int TVirtualTreeModel::columnCount(const QModelIndex&) const
{
    return qMax(1, FTree->Header().Columns().Count());
}

bool TVirtualTreeModel::hasChildren(const QModelIndex& Parent) const
{
    if (Parent.column() > 0)
        return false;
    PVirtualNode node = nodeOf(Parent);
    if (node == FTree->RootNode())
        return node->ChildCount() > 0;
    if (!node->Initialized) {
        const bool silent = FTree->FModelSilent;
        FTree->FModelSilent = true;
        FTree->Guarded([&] { FTree->InitNode(node); });
        FTree->FModelSilent = silent;
    }
    return node->ChildrenInitialized ? node->ChildCount() > 0 : node->HasChildren;
}

QVariant TVirtualTreeModel::data(const QModelIndex& Index, int Role) const
{
    if (!Index.isValid())
        return QVariant();
    PVirtualNode node = nodeOf(Index);
    const int column = FTree->TreeColumn(Index.column());
    return FTree->Guarded(QVariant(), [&]() -> QVariant {
        if (!node->Initialized) {
            const bool silent = FTree->FModelSilent;
            FTree->FModelSilent = true;
            FTree->InitNode(node);
            FTree->FModelSilent = silent;
        }
        switch (Role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return FTree->DoGetText(node, column, ttNormal);
        case Qt::ToolTipRole: {
            const QString hint = FTree->DoGetNodeHint(node, column);
            return hint.isEmpty() ? QVariant() : QVariant(hint);
        }
        case Qt::DecorationRole: {
            bool ghosted = false;
            const int image = FTree->DoGetImageIndex(node, ikNormal, column, ghosted);
            if (image >= 0 && image < FTree->Images().size())
                return FTree->Images()[image];
            return QVariant();
        }
        case Qt::CheckStateRole:
            if (FTree->IsCheckColumn(Index.column()) && node->CheckType != vt::ctNone &&
                FTree->TreeOptions().MiscOptions().Contains(toCheckSupport))
                return int(qtCheckState(node->CheckState));
            return QVariant();
        case Qt::TextAlignmentRole: {
            const TVirtualTreeColumn* c = FTree->Header().Columns().Items(column);
            return c ? qtAlignment(c->Alignment()) : QVariant();
        }
        default:
            return QVariant();
        }
    });
}

bool TVirtualTreeModel::setData(const QModelIndex& Index, const QVariant& Value, int Role)
{
    if (!Index.isValid() || Role != Qt::CheckStateRole || !FTree->IsCheckColumn(Index.column()))
        return false;
    PVirtualNode node = nodeOf(Index);
    if (node->CheckType == vt::ctNone || FTree->TreeOptions().MiscOptions().Contains(toReadOnly))
        return false;
    return FTree->Guarded(false, [&] {
        // A click toggles: checked and mixed become unchecked, unchecked checked.
        const Qt::CheckState wanted = Qt::CheckState(Value.toInt());
        TCheckState next = wanted == Qt::Unchecked ? csUncheckedNormal : csCheckedNormal;
        if (node->CheckType == ctRadioButton)
            next = csCheckedNormal;
        FTree->SetCheckState(node, next);
        return true;
    });
}

Qt::ItemFlags TVirtualTreeModel::flags(const QModelIndex& Index) const
{
    if (!Index.isValid())
        return Qt::NoItemFlags;
    PVirtualNode node = nodeOf(Index);
    Qt::ItemFlags f = Qt::ItemIsSelectable;
    if (!node->Disabled)
        f |= Qt::ItemIsEnabled;
    if (FTree->IsCheckColumn(Index.column()) && node->CheckType != vt::ctNone &&
        FTree->TreeOptions().MiscOptions().Contains(toCheckSupport))
        f |= Qt::ItemIsUserCheckable;
    if (node->ChildrenInitialized && node->ChildCount() == 0)
        f |= Qt::ItemNeverHasChildren;
    return f;
}

QVariant TVirtualTreeModel::headerData(int Section, Qt::Orientation Orientation, int Role) const
{
    if (Orientation != Qt::Horizontal)
        return QVariant();
    const TVirtualTreeColumns& columns = FTree->Header().Columns();
    const TVirtualTreeColumn* c = columns.Items(Section);
    if (!c)
        return QVariant();
    switch (Role) {
    case Qt::DisplayRole:
        return c->Text();
    case Qt::ToolTipRole:
        return c->Hint().isEmpty() ? QVariant() : QVariant(c->Hint());
    case Qt::FontRole:
        return columns.CaptionFont(Section);
    case Qt::DecorationRole: {
        if (c->CheckBox())
            return headerCheckPixmap(FTree->header(), c->CheckState());
        const QList<QIcon>& images = FTree->Header().Images();
        if (FTree->Header().Options().Contains(hoShowImages) && c->ImageIndex() >= 0 &&
            c->ImageIndex() < images.size())
            return images[c->ImageIndex()];
        return QVariant();
    }
    case Qt::TextAlignmentRole:
        return qtAlignment(c->Alignment());
    default:
        return QVariant();
    }
}

// --- the tree ----------------------------------------------------------------

TCustomVirtualStringTree::TCustomVirtualStringTree(QWidget* Parent)
    : QTreeView(Parent), FRoot(std::make_unique<TVirtualNode>())
{
    FRoot->Initialized = true;
    FRoot->ChildrenInitialized = true;
    FHeader = std::make_unique<TVTHeader>(this);
    FOptions = std::make_unique<TStringTreeOptions>(this);
    FModel = new TVirtualTreeModel(this);
    setModel(FModel);
    setItemDelegate(new TVirtualTreeDelegate(this));
    setUniformRowHeights(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    header()->setStretchLastSection(false);
    header()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header(), &QHeaderView::sectionResized, this, [this](int Section, int, int NewSize) {
        TVirtualTreeColumn* c = FHeader->Columns().Items(Section);
        if (c && !header()->isSectionHidden(Section) && NewSize > 0)
            c->FWidth = NewSize;
    });
    // What is shown changes the widest text of a tree without columns.
    connect(this, &QTreeView::expanded, this, [this] { FitMainColumn(); });
    connect(this, &QTreeView::collapsed, this, [this] { FitMainColumn(); });
    // Rows come in runs: measured once after the run.
    const auto fitLater = [this] {
        if (!FFitsMainColumn || FFitPending || (FHeader && FHeader->Columns().Count() > 0))
            return;
        FFitPending = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                FFitPending = false;
                FitMainColumn();
            },
            Qt::QueuedConnection);
    };
    connect(FModel, &QAbstractItemModel::rowsInserted, this, fitLater);
    connect(FModel, &QAbstractItemModel::modelReset, this, fitLater);
    connect(header(), &QHeaderView::sectionClicked, this, [this](int Section) {
        Guarded([&] {
            if (OnHeaderClick && FHeader->Columns().IsValidColumn(Section))
                OnHeaderClick(this, Section);
        });
    });
    header()->viewport()->installEventFilter(this);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& Selected) { Guarded([&] { constrainSelection(Selected); }); });
    FExpandTimer.setSingleShot(true);
    connect(&FExpandTimer, &QTimer::timeout, this, [this] { Guarded([&] { autoExpand(); }); });
    ApplyOptions();
    ApplyHeaderOptions();
}

bool TCustomVirtualStringTree::eventFilter(QObject* Watched, QEvent* Event)
{
    // A press on a header check box toggles it; elsewhere the header acts.
    if (Watched == header()->viewport() && Event->type() == QEvent::MouseButtonPress) {
        const auto* e = static_cast<QMouseEvent*>(Event);
        const int x = int(e->position().x());
        const int section = header()->logicalIndexAt(x);
        TVirtualTreeColumn* c = FHeader ? FHeader->Columns().Items(section) : nullptr;
        const int box = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, header());
        // The style puts the image after a margin at the section's left edge.
        const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header());
        if (c && c->CheckBox() && e->button() == Qt::LeftButton &&
            x - header()->sectionViewportPosition(section) < 2 * margin + box) {
            Guarded([&] {
                c->SetCheckState(isChecked(c->CheckState()) || isMixed(c->CheckState()) ? csUncheckedNormal
                                                                                        : csCheckedNormal);
                if (OnColumnChecked)
                    OnColumnChecked(this, section);
            });
            return true;
        }
    }
    return QTreeView::eventFilter(Watched, Event);
}

TCustomVirtualStringTree::~TCustomVirtualStringTree()
{
    header()->viewport()->removeEventFilter(this);
    FEditLink.reset();
    // The model goes first, so that no view asks a half-freed tree.
    setModel(nullptr);
    delete FModel;
    FModel = nullptr;
}

void TCustomVirtualStringTree::SetHeaderObject(std::unique_ptr<TVTHeader> Header)
{
    FHeader = std::move(Header);
    ApplyHeaderOptions();
}

void TCustomVirtualStringTree::SetOptionsObject(std::unique_ptr<TStringTreeOptions> Options)
{
    FOptions = std::move(Options);
    ApplyOptions();
}

TVirtualTreeColumn* TCustomVirtualStringTree::CreateColumn(TVirtualTreeColumns* Owner)
{
    return new TVirtualTreeColumn(Owner);
}

int TCustomVirtualStringTree::TreeColumn(int ModelColumn) const
{
    return FHeader && FHeader->Columns().Count() > 0 ? ModelColumn : -1;
}

QModelIndex TCustomVirtualStringTree::IndexOf(PVirtualNode Node, int Column) const
{
    if (!Node || Node == FRoot.get() || !FModel)
        return QModelIndex();
    return FModel->index(Node->Index, ModelColumn(Column), IndexOf(Node->Parent == FRoot.get() ? nullptr : Node->Parent, 0));
}

PVirtualNode TCustomVirtualStringTree::NodeOf(const QModelIndex& Index) const
{
    return Index.isValid() && Index.model() == FModel ? static_cast<PVirtualNode>(Index.internalPointer()) : nullptr;
}

void TCustomVirtualStringTree::ApplyColumn(int Column)
{
    if (!FHeader)
        return;
    QHeaderView* h = header();
    const TVirtualTreeColumns& columns = FHeader->Columns();
    const int from = Column < 0 ? 0 : Column;
    const int to = Column < 0 ? columns.Count() - 1 : Column;
    for (int i = from; i <= to; ++i) {
        const TVirtualTreeColumn* c = columns.Items(i);
        if (!c)
            continue;
        h->setSectionHidden(i, !c->Visible());
        // The auto-size column takes what the others leave of the width.
        const bool autoSized = FHeader->Options().Contains(hoAutoResize) && FHeader->AutoSizeIndex() == i;
        const bool resizable = FHeader->Options().Contains(hoColumnResize) && c->Options().Contains(coResizable);
        h->setSectionResizeMode(i, autoSized   ? QHeaderView::Stretch
                                   : resizable ? QHeaderView::Interactive
                                               : QHeaderView::Fixed);
        if (c->Visible() && !autoSized && h->sectionSize(i) != c->Width())
            h->resizeSection(i, c->Width());
    }
    if (FModel && columns.Count() > 0)
        Q_EMIT FModel->headerDataChanged(Qt::Horizontal, from, qMax(from, to));
    h->setVisible(columns.Count() > 0 && FHeader->Options().Contains(hoVisible));
    FitMainColumn();
    viewport()->update();
}

void TCustomVirtualStringTree::FitMainColumn()
{
    if (!FFitsMainColumn || !FHeader || FHeader->Columns().Count() > 0 || !FModel || FModel->columnCount() == 0)
        return;
    QHeaderView* h = header();
    h->setSectionResizeMode(0, QHeaderView::Fixed);
    const int width = std::max({viewport()->width(), sizeHintForColumn(0), h->defaultSectionSize()});
    if (h->sectionSize(0) != width)
        h->resizeSection(0, width);
}

void TCustomVirtualStringTree::resizeEvent(QResizeEvent* Event)
{
    QTreeView::resizeEvent(Event);
    FitMainColumn();
}

void TCustomVirtualStringTree::ApplyHeaderOptions()
{
    if (!FHeader)
        return;
    QHeaderView* h = header();
    const TVTHeaderOptions o = FHeader->Options();
    h->setSectionsMovable(o.Contains(hoDrag));
    h->setSectionsClickable(true);
    h->setSortIndicatorShown(o.Contains(hoShowSortGlyphs) && FHeader->SortColumn() >= 0);
    if (FHeader->SortColumn() >= 0)
        h->setSortIndicator(FHeader->SortColumn(),
                            FHeader->SortDirection() == sdAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
    ApplyColumn(-1);
}

void TCustomVirtualStringTree::ApplyOptions()
{
    if (!FOptions)
        return;
    const TVTPaintOptions paint = FOptions->PaintOptions();
    setRootIsDecorated(paint.Contains(toShowRoot) || paint.Contains(toShowButtons));
    setItemsExpandable(true);
    setAnimated(FOptions->AnimationOptions().Contains(toAnimatedToggle));
    setSelectionMode(FOptions->SelectionOptions().Contains(toMultiSelect) ? QAbstractItemView::ExtendedSelection
                                                                          : QAbstractItemView::SingleSelection);
    // A row whose height the user drags needs rows of their own heights.
    setUniformRowHeights(!FOptions->MiscOptions().Contains(toVariableNodeHeight) &&
                         !FOptions->MiscOptions().Contains(toNodeHeightResize));
    if (FOptions->PaintOptions().Contains(toHotTrack) || FOptions->MiscOptions().Contains(toNodeHeightResize))
        viewport()->setMouseTracking(true);
    if (!FOptions->PaintOptions().Contains(toHotTrack))
        FHotNode = nullptr;
    setExpandsOnDoubleClick(FOptions->MiscOptions().Contains(toToggleOnDblClick));
    viewport()->update();
}

// --- nodes ---------------------------------------------------------------------

void TCustomVirtualStringTree::DoInitNode(PVirtualNode Parent, PVirtualNode Node, TVirtualNodeInitStates& States)
{
    if (OnInitNode)
        OnInitNode(this, Parent == FRoot.get() ? nullptr : Parent, Node, States);
}

int TCustomVirtualStringTree::DoInitChildren(PVirtualNode Node)
{
    int count = 0;
    if (OnInitChildren)
        OnInitChildren(this, Node, count);
    return count;
}

void TCustomVirtualStringTree::initNode(PVirtualNode Node)
{
    Node->Initialized = true;
    TVirtualNodeInitStates states;
    if (Node->HasChildren)
        states.Include(ivsHasChildren);
    DoInitNode(Node->Parent, Node, states);
    if (states.Contains(ivsHasChildren))
        Node->HasChildren = true;
    if (states.Contains(ivsMultiline))
        Node->MultiLine = true;
    if (states.Contains(ivsDisabled))
        Node->Disabled = true;
    if (states.Contains(ivsExpanded) || states.Contains(ivsSelected)) {
        // The view may be asking from inside its layout: change it afterwards.
        QPointer<TCustomVirtualStringTree> self(this);
        const bool expand = states.Contains(ivsExpanded), select = states.Contains(ivsSelected);
        QMetaObject::invokeMethod(
            this,
            [self, Node, expand, select] {
                if (!self)
                    return;
                // The node may have gone meanwhile: find it among the living.
                for (PVirtualNode n = self->GetFirstNoInit(); n; n = self->GetNextNoInit(n))
                    if (n == Node) {
                        if (expand)
                            self->setExpanded(self->IndexOf(Node), true);
                        if (select)
                            self->SetSelected(Node, true);
                        break;
                    }
            },
            Qt::QueuedConnection);
    }
}

void TCustomVirtualStringTree::makeChildren(PVirtualNode Node, int Count)
{
    Node->Children.reserve(size_t(Count));
    for (int i = Node->ChildCount(); i < Count; ++i) {
        auto child = std::make_unique<TVirtualNode>();
        child->Parent = Node;
        child->Index = i;
        Node->Children.push_back(std::move(child));
    }
}

void TCustomVirtualStringTree::initChildren(PVirtualNode Node)
{
    if (Node->ChildrenInitialized)
        return;
    Node->ChildrenInitialized = true;
    if (!Node->HasChildren)
        return;
    const int count = DoInitChildren(Node);
    if (count > Node->ChildCount())
        makeChildren(Node, count);
    Node->HasChildren = Node->ChildCount() > 0;
}

int TCustomVirtualStringTree::ChildCount(PVirtualNode Node)
{
    if (!Node)
        Node = FRoot.get();
    InitNode(Node);
    initChildren(Node);
    return Node->ChildCount();
}

void TCustomVirtualStringTree::SetChildCount(PVirtualNode Node, int Value)
{
    if (!Node)
        Node = FRoot.get();
    Value = qMax(0, Value);
    const bool known = Node == FRoot.get() || Node->ChildrenInitialized;
    const int old = Node->ChildCount();
    if (Value == old && known)
        return;
    if (!known) {
        // The view has never counted these rows: make them without signals.
        Node->ChildrenInitialized = true;
        makeChildren(Node, Value);
        Node->HasChildren = Value > 0;
        if (!FModelSilent) {
            const QModelIndex i = IndexOf(Node);
            Q_EMIT FModel->dataChanged(i, i);
        }
        return;
    }
    if (Value > old) {
        if (!FModelSilent)
            FModel->beginInsertRows(IndexOf(Node), old, Value - 1);
        makeChildren(Node, Value);
        Node->HasChildren = true;
        if (!FModelSilent)
            FModel->endInsertRows();
    } else {
        while (Node->ChildCount() > Value)
            DeleteNode(Node->Children.back().get());
    }
}

PVirtualNode TCustomVirtualStringTree::AddChild(PVirtualNode Parent)
{
    std::vector<std::any> data(1);
    return AddChildren(Parent, std::move(data)).front();
}

std::vector<PVirtualNode> TCustomVirtualStringTree::AddChildren(PVirtualNode Parent, std::vector<std::any> Data)
{
    if (!Parent)
        Parent = FRoot.get();
    InitNode(Parent);
    if (Parent != FRoot.get() && !Parent->ChildrenInitialized) {
        Parent->HasChildren = true;
        initChildren(Parent);
        Parent->ChildrenInitialized = true;
    }
    std::vector<PVirtualNode> added;
    const int old = Parent->ChildCount();
    const int count = int(Data.size());
    if (count == 0)
        return added;
    // The nodes hold their data before the view hears of them.
    if (!FModelSilent)
        FModel->beginInsertRows(IndexOf(Parent), old, old + count - 1);
    makeChildren(Parent, old + count);
    added.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        PVirtualNode n = Parent->Children[size_t(old + i)].get();
        n->Data = std::move(Data[size_t(i)]);
        added.push_back(n);
    }
    Parent->HasChildren = true;
    if (!FModelSilent)
        FModel->endInsertRows();
    return added;
}

PVirtualNode TCustomVirtualStringTree::InsertNode(PVirtualNode Node, TVTNodeAttachMode Mode)
{
    if (Mode == amAddChildLast || !Node)
        return AddChild(Node);
    PVirtualNode added = AddChild(Mode == amAddChildFirst ? Node : Node->Parent);
    if (Mode == amAddChildFirst)
        MoveTo(added, Node, amAddChildFirst, false);
    else
        MoveTo(added, Node, Mode, false);
    return added;
}

void TCustomVirtualStringTree::freeNode(PVirtualNode Node)
{
    for (auto& c : Node->Children)
        freeNode(c.get());
    // No pointer of the drag, the hot row or the selection outlives its node.
    if (FDragNode == Node || FDropTarget == Node) {
        FDragging = false;
        FDragNode = nullptr;
        FDropTarget = nullptr;
        FDropAccepted = false;
    }
    if (FExpandCandidate == Node) {
        FExpandCandidate = nullptr;
        FExpandTimer.stop();
    }
    if (FHotNode == Node)
        FHotNode = nullptr;
    if (FResizeNode == Node)
        FResizeNode = nullptr;
    if (FSelectionAnchor == Node)
        FSelectionAnchor = nullptr;
    NodeFreeing(Node);
    if (OnFreeNode)
        OnFreeNode(this, Node);
}

void TCustomVirtualStringTree::NodeFreeing(PVirtualNode Node)
{
    if (FEditNode == Node) {
        CancelEditNode();
        FEditNode = nullptr;
    }
}

void TCustomVirtualStringTree::renumber(PVirtualNode Parent, int From)
{
    for (int i = qMax(0, From); i < Parent->ChildCount(); ++i)
        Parent->Children[size_t(i)]->Index = i;
}

void TCustomVirtualStringTree::DeleteNode(PVirtualNode Node)
{
    if (!Node || Node == FRoot.get())
        return;
    PVirtualNode parent = Node->Parent;
    const int row = Node->Index;
    freeNode(Node);
    FModel->beginRemoveRows(IndexOf(parent), row, row);
    parent->Children.erase(parent->Children.begin() + row);
    renumber(parent, row);
    if (parent != FRoot.get() && parent->ChildCount() == 0)
        parent->HasChildren = false;
    FModel->endRemoveRows();
}

namespace {

// Everything of a node that belongs to its row's content, not to its place.
void swapContent(TVirtualNode& A, TVirtualNode& B)
{
    std::swap(A.Initialized, B.Initialized);
    std::swap(A.HasChildren, B.HasChildren);
    std::swap(A.ChildrenInitialized, B.ChildrenInitialized);
    std::swap(A.Visible, B.Visible);
    std::swap(A.MultiLine, B.MultiLine);
    std::swap(A.Disabled, B.Disabled);
    std::swap(A.CheckType, B.CheckType);
    std::swap(A.CheckState, B.CheckState);
    std::swap(A.NodeHeight, B.NodeHeight);
    std::swap(A.Data, B.Data);
}

void newContent(TVirtualNode& Node, std::any&& Data)
{
    TVirtualNode fresh;
    fresh.Data = std::move(Data);
    swapContent(Node, fresh);
}

} // namespace

std::vector<PVirtualNode> TCustomVirtualStringTree::SlideChildren(PVirtualNode Parent, std::vector<std::any> Data,
                                                                  bool Forward)
{
    if (!Parent)
        Parent = FRoot.get();
    std::vector<PVirtualNode> added;
    const int count = int(Data.size());
    if (count == 0)
        return added;
    InitNode(Parent);
    initChildren(Parent);
    const int rows = Parent->ChildCount();
    // Rows the view lays out alike: no children, shown, of the default height.
    const auto plain = [](const TVirtualNode& Node) {
        return Node.Children.empty() && !Node.HasChildren && Node.Visible && !Node.MultiLine && Node.NodeHeight == 0;
    };
    const bool flat = std::all_of(Parent->Children.begin(), Parent->Children.end(),
                                  [&](const auto& c) { return plain(*c); });
    if (!flat || count > rows) {
        BeginUpdate();
        const auto done = qScopeGuard([this] { EndUpdate(); });
        PVirtualNode first = rows > 0 ? Parent->Children.front().get() : nullptr;
        for (std::any& d : Data) {
            PVirtualNode n = Forward || !first ? AddChild(Parent) : InsertNode(first, amInsertBefore);
            n->Data = std::move(d);
            added.push_back(n);
        }
        for (int i = 0; i < std::min(count, rows); ++i)
            DeleteNode(Forward ? Parent->Children.front().get() : Parent->Children.back().get());
        return added;
    }
    if (FEditLink && FEditNode && FEditNode->Parent == Parent)
        CancelEditNode();
    // The leaving rows are freed while their nodes still hold them.
    for (int i = 0; i < count; ++i)
        freeNode(Parent->Children[size_t(Forward ? i : rows - 1 - i)].get());
    auto node = [Parent](int Row) -> TVirtualNode& { return *Parent->Children[size_t(Row)]; };
    if (Forward) {
        for (int i = 0; i + count < rows; ++i)
            swapContent(node(i), node(i + count));
        for (int i = 0; i < count; ++i) {
            newContent(node(rows - count + i), std::move(Data[size_t(i)]));
            added.push_back(&node(rows - count + i));
        }
    } else {
        for (int i = rows - 1; i - count >= 0; --i)
            swapContent(node(i), node(i - count));
        for (int i = 0; i < count; ++i) {
            newContent(node(i), std::move(Data[size_t(i)]));
            added.push_back(&node(i));
        }
    }
    // The view would initialise the new rows to learn whether they have
    // children; while they stay plain, its layout holds as it is and only
    // the pixels change.
    bool same = true;
    for (PVirtualNode n : added) {
        InitNode(n);
        same = same && plain(*n);
    }
    FSliding = same && !QAccessible::isActive();
    const auto done = qScopeGuard([this] { FSliding = false; });
    Q_EMIT FModel->dataChanged(IndexOf(Parent->Children.front().get(), 0),
                               IndexOf(Parent->Children.back().get(), FModel->columnCount() - 1));
    return added;
}

void TCustomVirtualStringTree::dataChanged(const QModelIndex& TopLeft, const QModelIndex& BottomRight,
                                           const QList<int>& Roles)
{
    // Rows that slid in place: every row shown changed, none in its height or
    // children. Qt would measure each row's rectangle to learn what to repaint.
    if (FSliding) {
        viewport()->update();
        return;
    }
    QTreeView::dataChanged(TopLeft, BottomRight, Roles);
}

void TCustomVirtualStringTree::DeleteChildren(PVirtualNode Node)
{
    if (!Node)
        Node = FRoot.get();
    if (Node->ChildCount() == 0) {
        Node->HasChildren = false;
        return;
    }
    for (auto& c : Node->Children)
        freeNode(c.get());
    FModel->beginRemoveRows(IndexOf(Node), 0, Node->ChildCount() - 1);
    Node->Children.clear();
    if (Node != FRoot.get())
        Node->HasChildren = false;
    FModel->endRemoveRows();
}

void TCustomVirtualStringTree::Clear()
{
    CancelEditNode();
    for (auto& c : FRoot->Children)
        freeNode(c.get());
    FModel->beginResetModel();
    FRoot->Children.clear();
    FModel->endResetModel();
}

bool TCustomVirtualStringTree::HasChildren(PVirtualNode Node)
{
    if (!Node)
        return false;
    InitNode(Node);
    return Node->ChildrenInitialized ? Node->ChildCount() > 0 : Node->HasChildren;
}

void TCustomVirtualStringTree::SetHasChildren(PVirtualNode Node, bool Value)
{
    if (!Node || Node == FRoot.get())
        return;
    if (!Value) {
        DeleteChildren(Node);
        Node->ChildrenInitialized = false;
    }
    Node->HasChildren = Value;
    const QModelIndex i = IndexOf(Node);
    Q_EMIT FModel->dataChanged(i, i);
}

void TCustomVirtualStringTree::SetExpanded(PVirtualNode Node, bool Value)
{
    if (!Node || Node == FRoot.get())
        return;
    if (Value) {
        InitNode(Node);
        initChildren(Node);
    }
    setExpanded(IndexOf(Node), Value);
}

void TCustomVirtualStringTree::SetMultiLine(PVirtualNode Node, bool Value)
{
    if (!Node)
        return;
    Node->MultiLine = Value;
    const QModelIndex i = IndexOf(Node);
    Q_EMIT FModel->dataChanged(i, i);
}

void TCustomVirtualStringTree::SetVisible(PVirtualNode Node, bool Value)
{
    if (!Node || Node == FRoot.get())
        return;
    Node->Visible = Value;
    setRowHidden(Node->Index, IndexOf(Node->Parent == FRoot.get() ? nullptr : Node->Parent), !Value);
}

bool TCustomVirtualStringTree::Expanded(PVirtualNode Node) const
{
    return Node && Node != FRoot.get() && isExpanded(IndexOf(Node));
}

bool TCustomVirtualStringTree::FullyVisible(PVirtualNode Node) const
{
    if (!Node || !Node->Visible)
        return false;
    for (PVirtualNode p = Node->Parent; p && p != FRoot.get(); p = p->Parent)
        if (!p->Visible || !isExpanded(IndexOf(p)))
            return false;
    return true;
}

int TCustomVirtualStringTree::GetNodeLevel(PVirtualNode Node) const
{
    int level = 0;
    for (PVirtualNode p = Node ? Node->Parent : nullptr; p && p != FRoot.get(); p = p->Parent)
        ++level;
    return level;
}

bool TCustomVirtualStringTree::HasAsParent(PVirtualNode Node, PVirtualNode Parent) const
{
    for (PVirtualNode p = Node ? Node->Parent : nullptr; p; p = p->Parent)
        if (p == Parent)
            return true;
    return false;
}

// --- walking -------------------------------------------------------------------

PVirtualNode TCustomVirtualStringTree::GetFirst() { return GetFirstChild(FRoot.get()); }

PVirtualNode TCustomVirtualStringTree::GetFirstChild(PVirtualNode Node)
{
    if (!Node)
        Node = FRoot.get();
    if (ChildCount(Node) == 0)
        return nullptr;
    PVirtualNode c = Node->Children.front().get();
    InitNode(c);
    return c;
}

PVirtualNode TCustomVirtualStringTree::GetLastChild(PVirtualNode Node)
{
    if (!Node)
        Node = FRoot.get();
    if (ChildCount(Node) == 0)
        return nullptr;
    PVirtualNode c = Node->Children.back().get();
    InitNode(c);
    return c;
}

PVirtualNode TCustomVirtualStringTree::GetNextSibling(PVirtualNode Node) const
{
    if (!Node || !Node->Parent)
        return nullptr;
    const int next = Node->Index + 1;
    return next < Node->Parent->ChildCount() ? Node->Parent->Children[size_t(next)].get() : nullptr;
}

PVirtualNode TCustomVirtualStringTree::GetPreviousSibling(PVirtualNode Node) const
{
    if (!Node || !Node->Parent || Node->Index == 0)
        return nullptr;
    return Node->Parent->Children[size_t(Node->Index - 1)].get();
}

PVirtualNode TCustomVirtualStringTree::GetNext(PVirtualNode Node)
{
    if (!Node)
        return nullptr;
    // Children are looked at only when the node may have some.
    if (!Node->ChildrenInitialized || Node->ChildCount() > 0)
        if (PVirtualNode c = GetFirstChild(Node))
            return c;
    for (PVirtualNode n = Node; n && n != FRoot.get(); n = n->Parent)
        if (PVirtualNode s = GetNextSibling(n)) {
            InitNode(s);
            return s;
        }
    return nullptr;
}

PVirtualNode TCustomVirtualStringTree::GetLast(PVirtualNode Node)
{
    PVirtualNode n = GetLastChild(Node ? Node : FRoot.get());
    while (n && ChildCount(n) > 0)
        n = GetLastChild(n);
    return n;
}

PVirtualNode TCustomVirtualStringTree::GetPrevious(PVirtualNode Node)
{
    if (!Node || Node == FRoot.get())
        return nullptr;
    if (PVirtualNode s = GetPreviousSibling(Node)) {
        InitNode(s);
        PVirtualNode n = s;
        while (ChildCount(n) > 0)
            n = GetLastChild(n);
        return n;
    }
    return Node->Parent == FRoot.get() ? nullptr : Node->Parent;
}

PVirtualNode TCustomVirtualStringTree::GetFirstNoInit() const
{
    return FRoot->ChildCount() ? FRoot->Children.front().get() : nullptr;
}

PVirtualNode TCustomVirtualStringTree::GetLastNoInit(PVirtualNode Node) const
{
    PVirtualNode n = Node ? Node : FRoot.get();
    while (n->ChildCount() > 0)
        n = n->Children.back().get();
    return n == FRoot.get() || n == Node ? nullptr : n;
}

PVirtualNode TCustomVirtualStringTree::GetNextNoInit(PVirtualNode Node) const
{
    if (!Node)
        return nullptr;
    if (Node->ChildCount() > 0)
        return Node->Children.front().get();
    for (PVirtualNode n = Node; n && n != FRoot.get(); n = n->Parent)
        if (PVirtualNode s = GetNextSibling(n))
            return s;
    return nullptr;
}

PVirtualNode TCustomVirtualStringTree::GetPreviousNoInit(PVirtualNode Node) const
{
    if (!Node || Node == FRoot.get())
        return nullptr;
    if (PVirtualNode s = GetPreviousSibling(Node)) {
        while (s->ChildCount() > 0)
            s = s->Children.back().get();
        return s;
    }
    return Node->Parent == FRoot.get() ? nullptr : Node->Parent;
}

PVirtualNode TCustomVirtualStringTree::GetFirstVisible()
{
    PVirtualNode n = GetFirst();
    while (n && !FullyVisible(n))
        n = GetNext(n);
    return n;
}

PVirtualNode TCustomVirtualStringTree::GetNextVisible(PVirtualNode Node)
{
    if (!Node)
        return nullptr;
    // Into the children only when they show.
    if (Expanded(Node) && Node->Visible)
        for (PVirtualNode c = GetFirstChild(Node); c; c = GetNextSibling(c))
            if (c->Visible) {
                InitNode(c);
                return c;
            }
    for (PVirtualNode n = Node; n && n != FRoot.get(); n = n->Parent)
        for (PVirtualNode s = GetNextSibling(n); s; s = GetNextSibling(s))
            if (s->Visible && FullyVisible(s)) {
                InitNode(s);
                return s;
            }
    return nullptr;
}

PVirtualNode TCustomVirtualStringTree::GetLastVisible()
{
    PVirtualNode n = nullptr;
    for (PVirtualNode c = GetLastChild(FRoot.get()); c; c = GetPreviousSibling(c))
        if (c->Visible) {
            n = c;
            break;
        }
    while (n && Expanded(n)) {
        PVirtualNode last = nullptr;
        for (PVirtualNode c = GetLastChild(n); c; c = GetPreviousSibling(c))
            if (c->Visible) {
                last = c;
                break;
            }
        if (!last)
            break;
        n = last;
    }
    if (n)
        InitNode(n);
    return n;
}

PVirtualNode TCustomVirtualStringTree::GetPreviousVisible(PVirtualNode Node)
{
    PVirtualNode n = GetPrevious(Node);
    while (n && !FullyVisible(n))
        n = GetPrevious(n);
    return n;
}

// --- checks ------------------------------------------------------------------------

void TCustomVirtualStringTree::SetCheckType(PVirtualNode Node, TCheckType Value)
{
    if (!Node)
        return;
    Node->CheckType = Value;
    const QModelIndex i = IndexOf(Node);
    Q_EMIT FModel->dataChanged(i, i);
}

void TCustomVirtualStringTree::setCheckStateSilently(PVirtualNode Node, TCheckState Value)
{
    Node->CheckState = Value;
}

void TCustomVirtualStringTree::propagateCheck(PVirtualNode Node)
{
    // Down: a tri-state box gives its (non-mixed) state to its made children.
    if (Node->CheckType == ctTriStateCheckBox && !isMixed(Node->CheckState))
        for (auto& c : Node->Children)
            if (c->CheckType == ctTriStateCheckBox || c->CheckType == ctCheckBox) {
                c->CheckState = isChecked(Node->CheckState) ? csCheckedNormal : csUncheckedNormal;
                propagateCheck(c.get());
            }
}

void TCustomVirtualStringTree::SetCheckState(PVirtualNode Node, TCheckState Value)
{
    if (!Node || Node == FRoot.get())
        return;
    if (Node->CheckType == ctRadioButton && isChecked(Value))
        for (auto& s : Node->Parent->Children)
            if (s.get() != Node && s->CheckType == ctRadioButton)
                s->CheckState = csUncheckedNormal;
    setCheckStateSilently(Node, Value);
    if (FOptions->AutoOptions().Contains(toAutoTristateTracking)) {
        propagateCheck(Node);
        // Up: a tri-state parent shows whether its boxes agree.
        for (PVirtualNode p = Node->Parent; p && p != FRoot.get() && p->CheckType == ctTriStateCheckBox;
             p = p->Parent) {
            int checked = 0, unchecked = 0;
            for (auto& c : p->Children) {
                if (c->CheckType == vt::ctNone)
                    continue;
                if (isChecked(c->CheckState))
                    ++checked;
                else if (isMixed(c->CheckState))
                    ++checked, ++unchecked;
                else
                    ++unchecked;
            }
            p->CheckState = checked && unchecked ? csMixedNormal : checked ? csCheckedNormal : csUncheckedNormal;
        }
    }
    DoChecked(Node);
    viewport()->update();
}

void TCustomVirtualStringTree::DoChecked(PVirtualNode Node)
{
    if (OnChecked)
        OnChecked(this, Node);
}

// --- focus and selection ---------------------------------------------------------------

PVirtualNode TCustomVirtualStringTree::FocusedNode() const
{
    return selectionModel() ? NodeOf(selectionModel()->currentIndex()) : nullptr;
}

void TCustomVirtualStringTree::SetFocusedNode(PVirtualNode Node)
{
    if (!selectionModel())
        return;
    if (!Node) {
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        return;
    }
    selectionModel()->setCurrentIndex(IndexOf(Node, FFocusedColumn), QItemSelectionModel::NoUpdate);
}

void TCustomVirtualStringTree::SetFocusedColumn(int Value)
{
    if (Value == FFocusedColumn)
        return;
    FFocusedColumn = Value;
    if (PVirtualNode n = FocusedNode())
        selectionModel()->setCurrentIndex(IndexOf(n, Value), QItemSelectionModel::NoUpdate);
    DoFocusChange(FocusedNode(), FFocusedColumn);
}

void TCustomVirtualStringTree::currentChanged(const QModelIndex& Current, const QModelIndex& Previous)
{
    QTreeView::currentChanged(Current, Previous);
    if (Current.isValid()) {
        const int column = TreeColumn(Current.column());
        const TVirtualTreeColumn* c = FHeader->Columns().Items(column);
        if (column != FFocusedColumn && (!c || c->Options().Contains(coAllowFocus))) {
            SetFocusedColumn(column);
            return;
        }
    }
    if (NodeOf(Current) != NodeOf(Previous))
        DoFocusChange(NodeOf(Current), FFocusedColumn);
}

void TCustomVirtualStringTree::DoFocusChange(PVirtualNode Node, int Column)
{
    if (OnFocusChanged)
        OnFocusChanged(this, Node, Column);
}

bool TCustomVirtualStringTree::Selected(PVirtualNode Node) const
{
    return Node && selectionModel() && selectionModel()->isRowSelected(Node->Index, IndexOf(Node).parent());
}

void TCustomVirtualStringTree::SetSelected(PVirtualNode Node, bool Value)
{
    if (!Node || Node == FRoot.get() || !selectionModel())
        return;
    QItemSelectionModel::SelectionFlags f = Value ? QItemSelectionModel::Select : QItemSelectionModel::Deselect;
    if (Value && selectionMode() == QAbstractItemView::SingleSelection)
        f = QItemSelectionModel::ClearAndSelect;
    selectionModel()->select(IndexOf(Node), f | QItemSelectionModel::Rows);
}

void TCustomVirtualStringTree::ClearSelection()
{
    if (selectionModel())
        selectionModel()->clearSelection();
}

int TCustomVirtualStringTree::SelectedCount() const
{
    return selectionModel() ? int(selectionModel()->selectedRows().size()) : 0;
}

std::vector<PVirtualNode> TCustomVirtualStringTree::GetSortedSelection(bool Sorted) const
{
    std::vector<PVirtualNode> result;
    if (!selectionModel())
        return result;
    for (const QModelIndex& i : selectionModel()->selectedRows())
        if (PVirtualNode n = NodeOf(i))
            result.push_back(n);
    if (Sorted) {
        // Tree order: compare the chains of sibling indexes from the root.
        auto chain = [this](PVirtualNode n) {
            std::vector<int> c;
            for (; n && n != FRoot.get(); n = n->Parent)
                c.push_back(n->Index);
            std::reverse(c.begin(), c.end());
            return c;
        };
        std::sort(result.begin(), result.end(),
                  [&](PVirtualNode a, PVirtualNode b) { return chain(a) < chain(b); });
    }
    return result;
}

PVirtualNode TCustomVirtualStringTree::TopNode() const { return NodeOf(indexAt(QPoint(1, 1))); }

void TCustomVirtualStringTree::SetTopNode(PVirtualNode Node)
{
    if (Node)
        scrollTo(IndexOf(Node), QAbstractItemView::PositionAtTop);
}

void TCustomVirtualStringTree::ScrollIntoView(PVirtualNode Node)
{
    if (Node)
        scrollTo(IndexOf(Node), FOptions->SelectionOptions().Contains(toCenterScrollIntoView)
                                    ? QAbstractItemView::PositionAtCenter
                                    : QAbstractItemView::EnsureVisible);
}

// --- text -----------------------------------------------------------------------------

QString TCustomVirtualStringTree::DoGetText(PVirtualNode Node, int Column, TVSTTextType TextType)
{
    QString text;
    if (OnGetText)
        OnGetText(this, Node, Column, TextType, text);
    return text;
}

QString TCustomVirtualStringTree::DoGetNodeHint(PVirtualNode Node, int Column)
{
    QString hint;
    if (OnGetHint)
        OnGetHint(this, Node, Column, hint);
    return hint;
}

QString TCustomVirtualStringTree::Text(PVirtualNode Node, int Column)
{
    if (!Node || Node == FRoot.get())
        return QString();
    InitNode(Node);
    return DoGetText(Node, Column, ttNormal);
}

void TCustomVirtualStringTree::SetText(PVirtualNode Node, int Column, const QString& Value)
{
    if (!Node)
        return;
    DoNewText(Node, Column, Value);
    const QModelIndex i = IndexOf(Node, Column);
    Q_EMIT FModel->dataChanged(i, i);
}

void TCustomVirtualStringTree::DoNewText(PVirtualNode Node, int Column, const QString& Text)
{
    if (OnNewText)
        OnNewText(this, Node, Column, Text);
}

void TCustomVirtualStringTree::DoPaintText(PVirtualNode Node, QPainter& Canvas, int Column, TVSTTextType TextType)
{
    if (OnPaintText)
        OnPaintText(this, Canvas, Node, Column, TextType);
}

int TCustomVirtualStringTree::DoGetImageIndex(PVirtualNode Node, TVTImageKind Kind, int Column, bool& Ghosted)
{
    int index = -1;
    if (OnGetImageIndex)
        OnGetImageIndex(this, Node, Kind, Column, Ghosted, index);
    return index;
}

int TCustomVirtualStringTree::DoCompare(PVirtualNode Node1, PVirtualNode Node2, int Column)
{
    int result = 0;
    if (OnCompareNodes)
        OnCompareNodes(this, Node1, Node2, Column, result);
    return result;
}

int TCustomVirtualStringTree::DoIncrementalSearch(PVirtualNode Node, const QString& Text)
{
    int result = 0;
    if (OnIncrementalSearch)
        OnIncrementalSearch(this, Node, Text, result);
    return result;
}

void TCustomVirtualStringTree::SetDefaultNodeHeight(int Value)
{
    FDefaultNodeHeight = qMax(1, Value);
    scheduleDelayedItemsLayout();
}

void TCustomVirtualStringTree::SetImages(const QList<QIcon>& Value)
{
    FImages = Value;
    viewport()->update();
}

// --- moving and sorting ---------------------------------------------------------------

void TCustomVirtualStringTree::moveOne(PVirtualNode Source, PVirtualNode Parent, int Row)
{
    PVirtualNode from = Source->Parent;
    const int src = Source->Index;
    if (from == Parent && (Row == src || Row == src + 1))
        return; // already there
    const QModelIndex fromIndex = IndexOf(from);
    const QModelIndex toIndex = IndexOf(Parent);
    const bool wasExpanded = Expanded(Source);
    if (!FModel->beginMoveRows(fromIndex, src, src, toIndex, Row))
        return;
    std::unique_ptr<TVirtualNode> node = std::move(from->Children[size_t(src)]);
    from->Children.erase(from->Children.begin() + src);
    renumber(from, src);
    if (from == Parent && Row > src)
        --Row;
    node->Parent = Parent;
    Parent->Children.insert(Parent->Children.begin() + Row, std::move(node));
    renumber(Parent, Row);
    Parent->HasChildren = true;
    if (from != FRoot.get() && from->ChildCount() == 0)
        from->HasChildren = false;
    FModel->endMoveRows();
    if (wasExpanded)
        setExpanded(IndexOf(Source), true);
}

void TCustomVirtualStringTree::MoveTo(PVirtualNode Source, PVirtualNode Target, TVTNodeAttachMode Mode,
                                      bool ChildrenOnly)
{
    if (!Source || Source == FRoot.get() || Mode == amNoWhere)
        return;
    if (!Target)
        Target = FRoot.get();
    if (Target == Source || HasAsParent(Target, Source))
        return;
    auto place = [&](PVirtualNode& Parent, int& Row) {
        switch (Mode) {
        case amInsertBefore:
            Parent = Target->Parent;
            Row = Target->Index;
            break;
        case amInsertAfter:
            Parent = Target->Parent;
            Row = Target->Index + 1;
            break;
        case amAddChildFirst:
        case amAddChildLast:
            Parent = Target;
            InitNode(Target);
            if (Target != FRoot.get() && !Target->ChildrenInitialized)
                initChildren(Target);
            Target->ChildrenInitialized = true;
            Row = Mode == amAddChildFirst ? 0 : Target->ChildCount();
            break;
        default:
            Parent = nullptr;
        }
    };
    if (Target == FRoot.get() && (Mode == amInsertBefore || Mode == amInsertAfter))
        return;
    if (!ChildrenOnly) {
        PVirtualNode parent = nullptr;
        int row = 0;
        place(parent, row);
        if (parent)
            moveOne(Source, parent, row);
        return;
    }
    initChildren(Source);
    int offset = 0;
    while (Source->ChildCount() > 0) {
        PVirtualNode child = Source->Children.front().get();
        PVirtualNode parent = nullptr;
        int row = 0;
        place(parent, row);
        if (!parent)
            break;
        // Each child lands after the one moved before it.
        if (Mode == amInsertAfter || Mode == amAddChildFirst)
            row += offset;
        moveOne(child, parent, row);
        ++offset;
    }
}

void TCustomVirtualStringTree::sortChildren(PVirtualNode Node, int Column, TSortDirection Direction, bool Recursive)
{
    if (Node->ChildCount() > 1) {
        std::stable_sort(Node->Children.begin(), Node->Children.end(),
                         [&](const std::unique_ptr<TVirtualNode>& a, const std::unique_ptr<TVirtualNode>& b) {
                             InitNode(a.get());
                             InitNode(b.get());
                             const int r = DoCompare(a.get(), b.get(), Column);
                             return Direction == sdAscending ? r < 0 : r > 0;
                         });
    }
    if (Recursive)
        for (auto& c : Node->Children)
            if (c->ChildrenInitialized)
                sortChildren(c.get(), Column, Direction, true);
}

void TCustomVirtualStringTree::Sort(PVirtualNode Node, int Column, TSortDirection Direction, bool Recursive)
{
    if (!Node)
        Node = FRoot.get();
    if (!OnCompareNodes)
        return;
    Q_EMIT FModel->layoutAboutToBeChanged();
    // Persistent indexes follow their nodes: remember which node each names.
    const QModelIndexList before = FModel->persistentIndexList();
    std::vector<std::pair<PVirtualNode, int>> nodes;
    nodes.reserve(size_t(before.size()));
    for (const QModelIndex& i : before)
        nodes.emplace_back(NodeOf(i), i.column());
    sortChildren(Node, Column, Direction, Recursive);
    std::vector<PVirtualNode> stack{Node};
    while (!stack.empty()) {
        PVirtualNode n = stack.back();
        stack.pop_back();
        renumber(n, 0);
        if (Recursive)
            for (auto& c : n->Children)
                stack.push_back(c.get());
    }
    QModelIndexList after;
    after.reserve(before.size());
    for (const auto& [n, col] : nodes)
        after.append(n ? IndexOf(n, TreeColumn(col)) : QModelIndex());
    FModel->changePersistentIndexList(before, after);
    Q_EMIT FModel->layoutChanged();
}

// --- updates ----------------------------------------------------------------------------

void TCustomVirtualStringTree::BeginUpdate()
{
    if (FUpdateCount++ == 0) {
        setUpdatesEnabled(false);
        // Expanding and collapsing now only record the change; the view lays
        // out once afterwards.
        scheduleDelayedItemsLayout();
    }
}

void TCustomVirtualStringTree::EndUpdate()
{
    if (FUpdateCount == 0)
        return;
    if (--FUpdateCount == 0) {
        setUpdatesEnabled(true);
        viewport()->update();
    }
}

// --- editing ----------------------------------------------------------------------------

QRect TCustomVirtualStringTree::GetDisplayRect(PVirtualNode Node, int Column) const
{
    return visualRect(IndexOf(Node, Column));
}

bool TCustomVirtualStringTree::EditNode(PVirtualNode Node, int Column)
{
    if (!Node || FEditLink || !FOptions->MiscOptions().Contains(toEditable) ||
        FOptions->MiscOptions().Contains(toReadOnly))
        return false;
    IVTEditLinkPtr link;
    if (OnCreateEditor)
        OnCreateEditor(this, Node, Column, link);
    if (!link)
        link = std::make_shared<TStringEditLink>();
    if (!link->PrepareEdit(this, Node, Column))
        return false;
    FEditLink = link;
    FEditNode = Node;
    FEditColumn = Column;
    scrollTo(IndexOf(Node, Column));
    link->SetBounds(GetDisplayRect(Node, Column));
    if (!link->BeginEdit()) {
        FEditLink.reset();
        FEditNode = nullptr;
        return false;
    }
    return true;
}

bool TCustomVirtualStringTree::EndEditNode()
{
    if (!FEditLink)
        return true;
    IVTEditLinkPtr link = FEditLink;
    if (!link->EndEdit())
        return false;
    FEditLink.reset();
    FEditNode = nullptr;
    return true;
}

void TCustomVirtualStringTree::EditorFocusLost()
{
    if (FOptions->StringOptions().Contains(toAutoAcceptEditChange))
        EndEditNode();
    else
        CancelEditNode();
}

void TCustomVirtualStringTree::CancelEditNode()
{
    if (!FEditLink)
        return;
    IVTEditLinkPtr link = FEditLink;
    FEditLink.reset();
    FEditNode = nullptr;
    link->CancelEdit();
}

// --- events -------------------------------------------------------------------------------

void TCustomVirtualStringTree::HandleIncrementalSearch(int) {}

void TCustomVirtualStringTree::HandleMouseDown(QMouseEvent*) {}

bool TCustomVirtualStringTree::event(QEvent* Event)
{
    return Guarded(false, [&] { return QTreeView::event(Event); });
}

void TCustomVirtualStringTree::keyPressEvent(QKeyEvent* Event)
{
    Guarded([&] {
        if (FEditLink) {
            // A key that the editor leaves unused comes back up to the tree:
            // it goes on to the tree's parents rather than to the editor
            // again, which would pass it back here without end.
            if (FForwardingKey) {
                Event->ignore();
                return;
            }
            FForwardingKey = true;
            const auto done = qScopeGuard([this] { FForwardingKey = false; });
            FEditLink->ProcessMessage(Event);
            return;
        }
        if (Event->key() == Qt::Key_F2 && FocusedNode()) {
            EditNode(FocusedNode(), FFocusedColumn);
            return;
        }
        const QString text = Event->text();
        const bool character = !text.isEmpty() && (text[0].isPrint() || text[0] == u'\b' || text[0] == u'\t' ||
                                                   text[0] == QChar(27));
        if (character && FIncrementalSearch != isNone && !(Event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            for (QChar c : text)
                HandleIncrementalSearch(c.unicode());
            // Tab and Esc still belong to the view and its dialog.
            if (text[0] != u'\t' && text[0] != QChar(27))
                return;
        }
        if (Event->key() == Qt::Key_Space && FocusedNode() && FocusedNode()->CheckType != vt::ctNone &&
            FOptions->MiscOptions().Contains(toCheckSupport) && !FOptions->MiscOptions().Contains(toReadOnly)) {
            PVirtualNode n = FocusedNode();
            SetCheckState(n, isChecked(n->CheckState) || isMixed(n->CheckState) ? csUncheckedNormal
                                                                                : csCheckedNormal);
            return;
        }
        ++FUserSelecting;
        const auto done = qScopeGuard([this] { --FUserSelecting; });
        QTreeView::keyPressEvent(Event);
    });
}

void TCustomVirtualStringTree::mousePressEvent(QMouseEvent* Event)
{
    Guarded([&] {
        HandleMouseDown(Event);
        if (FEditLink)
            EndEditNode();
        const QPoint pos = Event->position().toPoint();
        FDragging = false;
        FDragNode = nullptr;
        FResizeNode = nullptr;
        if (Event->button() == Qt::LeftButton && FOptions->MiscOptions().Contains(toNodeHeightResize)) {
            // A press on a row's lower edge takes hold of its height.
            if (PVirtualNode edge = NodeAtLowerEdge(pos)) {
                FResizeNode = edge;
                FResizeStartY = pos.y();
                FResizeStartHeight = DoMeasureItem(edge);
                Event->accept();
                return;
            }
        }
        const QModelIndex hit = indexAt(pos);
        PVirtualNode node = NodeOf(hit);
        if (node && Event->button() == Qt::LeftButton && DoDragAllowed(node, pos)) {
            FDragNode = node;
            FDragStart = pos;
        }
        const bool again = node && node == FocusedNode() && TreeColumn(hit.column()) == FFocusedColumn &&
                           Event->button() == Qt::LeftButton;
        ++FUserSelecting;
        const auto done = qScopeGuard([this] { --FUserSelecting; });
        QTreeView::mousePressEvent(Event);
        if (again && FOptions->MiscOptions().Contains(toEditOnClick))
            EditNode(node, FFocusedColumn);
    });
}

void TCustomVirtualStringTree::mouseDoubleClickEvent(QMouseEvent* Event)
{
    Guarded([&] {
        if (Event->button() == Qt::LeftButton && FOptions->MiscOptions().Contains(toNodeHeightDblClickResize)) {
            // A double click on a row's lower edge gives the default height back.
            if (PVirtualNode edge = NodeAtLowerEdge(Event->position().toPoint())) {
                FResizeNode = nullptr;
                SetNodeHeight(edge, 0);
                Event->accept();
                return;
            }
        }
        ++FUserSelecting;
        const auto done = qScopeGuard([this] { --FUserSelecting; });
        QTreeView::mouseDoubleClickEvent(Event);
        const QModelIndex hit = indexAt(Event->position().toPoint());
        if (PVirtualNode node = NodeOf(hit); node && FOptions->MiscOptions().Contains(toEditOnDblClick))
            EditNode(node, TreeColumn(hit.column()));
    });
}

void TCustomVirtualStringTree::mouseMoveEvent(QMouseEvent* Event)
{
    Guarded([&] {
        const QPoint pos = Event->position().toPoint();
        if (FResizeNode) {
            if (Event->buttons() & Qt::LeftButton)
                SetNodeHeight(FResizeNode, qMax(1, FResizeStartHeight + pos.y() - FResizeStartY));
            Event->accept();
            return;
        }
        if (FDragNode && (Event->buttons() & Qt::LeftButton) && !FDragging &&
            (pos - FDragStart).manhattanLength() >= QApplication::startDragDistance()) {
            FDragging = true;
            // The press's own selection ends here: the release is the drop's.
            setState(NoState);
        }
        if (FDragging) {
            updateDrop(pos);
            Event->accept();
            return;
        }
        if (FOptions->PaintOptions().Contains(toHotTrack))
            setHotNode(NodeOf(indexAt(pos)));
        if (FOptions->MiscOptions().Contains(toNodeHeightResize) && Event->buttons() == Qt::NoButton) {
            if (NodeAtLowerEdge(pos))
                viewport()->setCursor(Qt::SizeVerCursor);
            else
                viewport()->unsetCursor();
        }
        ++FUserSelecting;
        const auto done = qScopeGuard([this] { --FUserSelecting; });
        QTreeView::mouseMoveEvent(Event);
    });
}

void TCustomVirtualStringTree::mouseReleaseEvent(QMouseEvent* Event)
{
    Guarded([&] {
        if (FResizeNode) {
            FResizeNode = nullptr;
            Event->accept();
            return;
        }
        if (FDragging) {
            const QPoint pos = Event->position().toPoint();
            updateDrop(pos);
            const PVirtualNode target = FDropTarget;
            const TDropMode mode = FDropMode;
            const bool accepted = FDropAccepted;
            endDrag();
            setState(NoState);
            if (target && accepted)
                DoDragDrop(target, mode);
            Event->accept();
            return;
        }
        FDragNode = nullptr;
        ++FUserSelecting;
        const auto done = qScopeGuard([this] { --FUserSelecting; });
        QTreeView::mouseReleaseEvent(Event);
    });
}

bool TCustomVirtualStringTree::viewportEvent(QEvent* Event)
{
    if (Event->type() == QEvent::Leave)
        setHotNode(nullptr);
    return QTreeView::viewportEvent(Event);
}

void TCustomVirtualStringTree::selectAll()
{
    ++FUserSelecting;
    const auto done = qScopeGuard([this] { --FUserSelecting; });
    QTreeView::selectAll();
}

// --- dragging inside the tree -----------------------------------------------------------

bool TCustomVirtualStringTree::DoDragAllowed(PVirtualNode Node, const QPoint&)
{
    return Node && OnDragAllowed && OnDragAllowed(this, Node);
}

bool TCustomVirtualStringTree::DoDragOver(QObject* Source, PVirtualNode Target, TDropMode Mode)
{
    // Only the tree's own rows are dragged here; a descendant that takes
    // drags of other widgets says so by overriding this.
    if (Source != this)
        return false;
    return Target && OnDragOver && OnDragOver(this, Source, Target, Mode);
}

void TCustomVirtualStringTree::DoDragDrop(PVirtualNode Target, TDropMode Mode)
{
    if (OnDragDrop)
        OnDragDrop(this, Target, Mode);
}

TDropMode TCustomVirtualStringTree::DropModeAt(PVirtualNode Target, const QPoint& Pos) const
{
    if (!Target)
        return dmNowhere;
    const QRect r = visualRect(IndexOf(Target, 0));
    if (!r.isValid())
        return dmNowhere;
    if (Pos.y() < r.top() + r.height() / 4)
        return dmAbove;
    if (Pos.y() >= r.bottom() - r.height() / 4)
        return dmBelow;
    return dmOnNode;
}

void TCustomVirtualStringTree::updateDrop(const QPoint& Pos)
{
    PVirtualNode target = NodeOf(indexAt(Pos));
    const TDropMode mode = DropModeAt(target, Pos);
    const bool accepted = target && DoDragOver(this, target, mode);
    if (target != FDropTarget || mode != FDropMode || accepted != FDropAccepted) {
        FDropTarget = target;
        FDropMode = mode;
        FDropAccepted = accepted;
        viewport()->update();
    }
    viewport()->setCursor(accepted ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
    // A collapsed row with children opens when the pointer rests on it.
    const bool expandable = target && FOptions->AutoOptions().Contains(toAutoDropExpand) && !Expanded(target) &&
                            HasChildren(target);
    if (!expandable) {
        FExpandCandidate = nullptr;
        FExpandTimer.stop();
    } else if (target != FExpandCandidate) {
        FExpandCandidate = target;
        FExpandTimer.start(FAutoExpandDelay);
    }
}

void TCustomVirtualStringTree::autoExpand()
{
    if (FDragging && FExpandCandidate && FExpandCandidate == FDropTarget)
        SetExpanded(FExpandCandidate, true);
    FExpandCandidate = nullptr;
}

void TCustomVirtualStringTree::endDrag()
{
    FDragging = false;
    FDragNode = nullptr;
    FDropTarget = nullptr;
    FDropMode = dmNowhere;
    FDropAccepted = false;
    FExpandCandidate = nullptr;
    FExpandTimer.stop();
    viewport()->unsetCursor();
    viewport()->update();
}

// --- row heights, hot row, grid lines -------------------------------------------------------

void TCustomVirtualStringTree::updateNodeRow(PVirtualNode Node)
{
    if (!Node || Node == FRoot.get())
        return;
    const QRect r = visualRect(IndexOf(Node, 0));
    if (r.isValid())
        viewport()->update(QRect(0, r.top(), viewport()->width(), r.height()));
}

void TCustomVirtualStringTree::setHotNode(PVirtualNode Node)
{
    if (Node == FHotNode)
        return;
    updateNodeRow(FHotNode);
    FHotNode = Node;
    updateNodeRow(FHotNode);
}

void TCustomVirtualStringTree::SetNodeHeight(PVirtualNode Node, int Value)
{
    if (!Node || Node == FRoot.get())
        return;
    Node->NodeHeight = qMax(0, Value);
    const QModelIndex first = IndexOf(Node, 0);
    const QModelIndex last = IndexOf(Node, FModel->columnCount() - 1);
    if (first.isValid())
        Q_EMIT FModel->dataChanged(first, last, {Qt::SizeHintRole});
    viewport()->update();
}

PVirtualNode TCustomVirtualStringTree::NodeAtLowerEdge(const QPoint& Pos) const
{
    constexpr int Grip = 2;
    for (const int dy : {0, -(Grip + 1)}) {
        PVirtualNode node = NodeOf(indexAt(QPoint(Pos.x(), Pos.y() + dy)));
        if (!node)
            continue;
        const QRect r = visualRect(IndexOf(node, 0));
        if (r.isValid() && Pos.y() >= r.bottom() - Grip && Pos.y() <= r.bottom() + Grip)
            return node;
    }
    return nullptr;
}

void TCustomVirtualStringTree::SetGridLineColor(TColor Value)
{
    FGridLineColor = Value;
    viewport()->update();
}

void TCustomVirtualStringTree::paintEvent(QPaintEvent* Event)
{
    Guarded([&] {
        QTreeView::paintEvent(Event);
        paintGridAndDropMark();
    });
}

void TCustomVirtualStringTree::paintGridAndDropMark()
{
    const TVTPaintOptions paint = FOptions->PaintOptions();
    QPainter p(viewport());
    if (paint.Contains(toShowVertGridLines) && paint.Contains(toFullVertGridLines)) {
        // The column borders run over the whole height, below the rows too.
        p.setPen(TColorToQColor(FGridLineColor));
        const QHeaderView* h = header();
        for (int v = 0; v < h->count(); ++v) {
            const int section = h->logicalIndex(v);
            if (h->isSectionHidden(section))
                continue;
            const int x = h->sectionViewportPosition(section) + h->sectionSize(section) - 1;
            p.drawLine(x, 0, x, viewport()->height() - 1);
        }
    }
    if (FDragging && FDropTarget && FDropAccepted && paint.Contains(toShowDropmark)) {
        const QRect r = visualRect(IndexOf(FDropTarget, 0));
        if (r.isValid()) {
            const QRect row(0, r.top(), viewport()->width(), r.height());
            const QColor mark = palette().color(QPalette::Highlight);
            switch (FDropMode) {
            case dmAbove:
                p.fillRect(QRect(row.left(), row.top(), row.width(), 2), mark);
                break;
            case dmBelow:
                p.fillRect(QRect(row.left(), row.bottom() - 1, row.width(), 2), mark);
                break;
            case dmOnNode:
                p.setPen(mark);
                p.setBrush(Qt::NoBrush);
                p.drawRect(row.adjusted(0, 0, -1, -1));
                break;
            case dmNowhere:
                break;
            }
        }
    }
}

// --- selection constraints ---------------------------------------------------------------

bool TCustomVirtualStringTree::SelectableWith(PVirtualNode Node, PVirtualNode Anchor) const
{
    if (!Node || !Anchor)
        return true;
    const TVTSelectionOptions o = FOptions->SelectionOptions();
    if (o.Contains(toLevelSelectConstraint) && GetNodeLevel(Node) != GetNodeLevel(Anchor))
        return false;
    if (o.Contains(toSiblingSelectConstraint) && Node->Parent != Anchor->Parent)
        return false;
    return true;
}

void TCustomVirtualStringTree::constrainSelection(const QItemSelection& Added)
{
    const TVTSelectionOptions o = FOptions->SelectionOptions();
    if (!o.Contains(toLevelSelectConstraint) && !o.Contains(toSiblingSelectConstraint))
        return;
    std::vector<PVirtualNode> added;
    for (const QModelIndex& i : Added.indexes())
        if (PVirtualNode n = NodeOf(i); n && (added.empty() || added.back() != n) &&
                                        std::find(added.begin(), added.end(), n) == added.end())
            added.push_back(n);
    if (FSelectionAnchor && !Selected(FSelectionAnchor))
        FSelectionAnchor = nullptr;
    if (added.empty())
        return;
    if (!FSelectionAnchor) {
        // The user's click or range starts at its first row; code that
        // selects starts at the row it selected last.
        FSelectionAnchor = FUserSelecting > 0 ? added.front() : added.back();
    } else if (FUserSelecting == 0 && !SelectableWith(added.back(), FSelectionAnchor)) {
        // Code that selects a row of another group starts the selection anew.
        FSelectionAnchor = added.back();
    }
    QItemSelection other;
    const int lastColumn = qMax(0, FModel->columnCount() - 1);
    for (const PVirtualNode n : GetSortedSelection(false))
        if (!SelectableWith(n, FSelectionAnchor))
            other.select(IndexOf(n, 0), IndexOf(n, lastColumn));
    if (!other.isEmpty())
        selectionModel()->select(other, QItemSelectionModel::Deselect);
}

void TCustomVirtualStringTree::drawRow(QPainter* Painter, const QStyleOptionViewItem& Option,
                                       const QModelIndex& Index) const
{
    QTreeView::drawRow(Painter, Option, Index);
    const TVTPaintOptions paint = FOptions->PaintOptions();
    const bool horz = paint.Contains(toShowHorzGridLines);
    const bool vert = paint.Contains(toShowVertGridLines) && !paint.Contains(toFullVertGridLines);
    if (horz || vert) {
        Painter->save();
        Painter->setPen(TColorToQColor(FGridLineColor));
        const QHeaderView* h = header();
        const int y0 = Option.rect.top();
        const int y1 = Option.rect.bottom();
        if (horz) {
            const int right = qMin(viewport()->width(), h->length() - h->offset()) - 1;
            Painter->drawLine(-h->offset(), y1, right, y1);
        }
        if (vert)
            for (int v = 0; v < h->count(); ++v) {
                const int section = h->logicalIndex(v);
                if (h->isSectionHidden(section))
                    continue;
                const int x = h->sectionViewportPosition(section) + h->sectionSize(section) - 1;
                Painter->drawLine(x, y0, x, y1);
            }
        Painter->restore();
    }
    PVirtualNode node = NodeOf(Index);
    if (!node || !OnAfterItemPaint)
        return;
    auto* self = const_cast<TCustomVirtualStringTree*>(this);
    Painter->save();
    self->Guarded([&] { self->DoAfterItemPaint(*Painter, node, Option.rect); });
    Painter->restore();
}

void TCustomVirtualStringTree::DoBeforeCellPaint(QPainter& Canvas, PVirtualNode Node, int Column,
                                                 const QRect& CellRect)
{
    if (!OnBeforeCellPaint)
        return;
    Canvas.save();
    const auto restore = qScopeGuard([&] { Canvas.restore(); });
    OnBeforeCellPaint(this, Canvas, Node, Column, CellRect);
}

void TCustomVirtualStringTree::DoAfterItemPaint(QPainter& Canvas, PVirtualNode Node, const QRect& ItemRect)
{
    if (OnAfterItemPaint)
        OnAfterItemPaint(this, Canvas, Node, ItemRect);
}

void TCustomVirtualStringTree::DoAfterCellPaint(QPainter& Canvas, PVirtualNode Node, int Column,
                                                const QRect& CellRect)
{
    if (!OnAfterCellPaint)
        return;
    // The handler's pens and clips stay with its cell.
    Canvas.save();
    const auto restore = qScopeGuard([&] { Canvas.restore(); });
    OnAfterCellPaint(this, Canvas, Node, Column, CellRect);
}

int TCustomVirtualStringTree::DoMeasureItem(PVirtualNode Node)
{
    int height = Node && Node->NodeHeight > 0 ? Node->NodeHeight : FDefaultNodeHeight;
    if (Node && OnMeasureItem)
        OnMeasureItem(this, Node, height);
    return qMax(1, height);
}

bool TCustomVirtualStringTree::IsCheckColumn(int ModelColumn) const
{
    // A main column beyond the header's columns leaves the boxes in the first.
    const int main = FHeader ? FHeader->MainColumn() : 0;
    const int count = FHeader ? FHeader->Columns().Count() : 0;
    return ModelColumn == (main < count ? main : 0);
}

// --- errors -------------------------------------------------------------------------------

void TCustomVirtualStringTree::HandleHookException(std::exception_ptr Error) noexcept
{
    QString text;
    bool silent = false;
    try {
        std::rethrow_exception(Error);
    } catch (const EAbort&) {
        silent = true;
    } catch (const EMsg& e) {
        text = e.Msg();
    } catch (const Exception& e) {
        text = e.Message();
    } catch (const std::exception& e) {
        text = QString::fromUtf8(e.what());
    } catch (...) {
        text = QStringLiteral("Neznámá chyba");
    }
    if (silent || FErrorQueued)
        return;
    FPendingError = text;
    FErrorQueued = true;
    QMetaObject::invokeMethod(this, [this] { showPendingError(); }, Qt::QueuedConnection);
}

void TCustomVirtualStringTree::showPendingError()
{
    const QString text = FPendingError;
    FPendingError.clear();
    // While the message shows, further failures of the same paint are not queued again.
    MessageError(text);
    FErrorQueued = false;
}
