#include "kernel/forms/cfgdlg/CfgDrawIdentTreeFrm.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/Log.h"
#include "kernel/base/WindowChecks.h"
#include "kernel/controls/ImageListIcons.h"
#include "kernel/controls/Resources.h"
#include "kernel/controls/ValueState.h"
#include "kernel/forms/cfgdlg/CfgDlgServices.h"
#include "kernel/forms/cfgdlg/CfgPageActions.h"
#include "kernel/forms/cfgdlg/CfgPageTree.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

const QString KeyDraw = QStringLiteral("Draw");
const QString KeyIdent = QStringLiteral("Ident");
const QString KeyOrder = QStringLiteral("Order");
const QString KeyActive = QStringLiteral("Active");

constexpr int ColItem = 0;
constexpr int ColDraw = 1;
constexpr int ColIdent = 2;

// Images of the shared strip by state (0, 1, 2) and for the active item.
constexpr int DrawImages[3] = {21, 17, 197};
constexpr int IdentImages[3] = {13, 9, 198};
constexpr int ActiveImage = 70;

int StateOf(const TWindowCheck& Flags)
{
    const bool all = std::all_of(Flags.begin(), Flags.end(), [](bool f) { return f; });
    const bool none = std::none_of(Flags.begin(), Flags.end(), [](bool f) { return f; });
    return all ? 1 : none ? 0 : 2;
}

TWindowCheck FlagsOf(int State, const TWindowCheck& Stored)
{
    if (State == 2)
        return Stored;
    TWindowCheck flags;
    flags.fill(State == 1);
    return flags;
}

// "number=rest" split; false when the number is not one.
bool SplitLine(const QString& Line, int32_t& Number, QString& Rest)
{
    const qsizetype eq = Line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return false;
    bool ok = false;
    Number = Line.left(eq).trimmed().toInt(&ok);
    Rest = Line.mid(eq + 1);
    return ok;
}

} // namespace

TCfgDrawIdentTreeFrm::TCfgDrawIdentTreeFrm(QWidget* Owner) : TCfgFrame(Owner)
{
    SetCaption(QStringLiteral("Nastavení viditelnosti a identifikace sbírky"));
    HeadPnl->setText(GetCaption());
    resize(460, 420);
    AddCacheActions(Actions);

    const auto marker = [this](const QString& Name, const QString& Caption, int Left) {
        auto* m = new TValueState(this);
        m->setObjectName(Name);
        m->setGeometry(Left, 28, 16, 16);
        auto* label = new QLabel(Caption, this);
        label->setObjectName(Name + QStringLiteral("Lbl"));
        label->setGeometry(Left + 18, 26, 100, 20);
        return m;
    };
    DrawChk = marker(QStringLiteral("DrawChk"), QStringLiteral("Kreslení"), 8);
    IdentChk = marker(QStringLiteral("IdentChk"), QStringLiteral("Identifikace"), 100);
    OrderChg = marker(QStringLiteral("OrderChg"), QStringLiteral("Pořadí kreslení"), 210);
    ActiveChg = marker(QStringLiteral("ActiveChg"), QStringLiteral("Aktivní"), 340);

    Tree = new TcrTreeView(this);
    Tree->setObjectName(QStringLiteral("Tree"));
    Tree->setGeometry(0, 50, 460, 370);
    TVirtualTreeColumns& columns = Tree->Header().Columns();
    for (int i = 0; i < 3; ++i)
        columns.Add();
    columns.Items(ColItem)->SetWidth(377);
    columns.Items(ColDraw)->SetWidth(35);
    columns.Items(ColIdent)->SetWidth(35);
    columns.Items(ColDraw)->SetPosition(0);
    columns.Items(ColIdent)->SetPosition(1);
    columns.Items(ColItem)->SetPosition(2);
    TStringTreeOptions& options = Tree->TreeOptions();
    TVTSelectionOptions selection = options.SelectionOptions();
    selection.Include(toMultiSelect);
    selection.Include(toFullRowSelect);
    options.SetSelectionOptions(selection);
    if (const TBtnImageList* images = SharedButtonImages())
        Tree->SetImages(ImageListIcons(images));
    Tree->OnGetText = [this](TCustomVirtualStringTree*, PVirtualNode Node, int Column, TVSTTextType, QString& Text) {
        Text = Column == ColItem ? ItemText(Node) : QString();
    };
    Tree->OnPaintText = [](TCustomVirtualStringTree* Sender, QPainter& Canvas, PVirtualNode Node, int, TVSTTextType) {
        if (Sender->ChildCount(Node) > 0) {
            QFont font = Canvas.font();
            font.setBold(true);
            Canvas.setFont(font);
        }
    };
    Tree->OnGetImageIndex = [this](TCustomVirtualStringTree*, PVirtualNode Node, TVTImageKind Kind, int Column, bool&,
                                   int& Index) {
        if (Kind == ikNormal || Kind == ikSelected)
            Index = ImageIndex(Node, Column);
    };
    Tree->OnCompareNodes = [this](TCustomVirtualStringTree*, PVirtualNode A, PVirtualNode B, int, int& Result) {
        Result = compare(A, B);
    };
    Tree->viewport()->installEventFilter(this);
    Tree->installEventFilter(this);

    TreeMnu = new QMenu(Tree);
    TreeMnu->setObjectName(QStringLiteral("TreeMnu"));
    SelectAllAct =
        TreeMnu->addAction(QStringLiteral("Vybrat všechny položky"), this, [this] { SelectItems(allNodes()); });
    InvertSelectionAct =
        TreeMnu->addAction(QStringLiteral("Invertovat výběr"), this, [this] { InvertTreeSelection(Tree); });
    TreeMnu->addSeparator();
    ChangeDrawAct = TreeMnu->addAction(QStringLiteral("Změnit viditelnost"), this,
                                       [this] { forSelected([this](PVirtualNode n) { ToggleDraw(n); }); });
    SetDrawAct = TreeMnu->addAction(QStringLiteral("Nastavit viditelnost"), this,
                                    [this] { forSelected([this](PVirtualNode n) { setDraw(n, 1); }); });
    ClearDrawAct = TreeMnu->addAction(QStringLiteral("Odstranit viditelnost "), this, [this] {
        forSelected([this](PVirtualNode n) {
            setDraw(n, 0);
            setIdent(n, 0);
        });
    });
    ChangeIdentAct = TreeMnu->addAction(QStringLiteral("Změnit identifikaci"), this,
                                        [this] { forSelected([this](PVirtualNode n) { ToggleIdent(n); }); });
    SetIdentAct = TreeMnu->addAction(QStringLiteral("Nastavit identifikaci"), this, [this] {
        forSelected([this](PVirtualNode n) {
            setIdent(n, 1);
            setDraw(n, 1);
        });
    });
    ClearIdentAct = TreeMnu->addAction(QStringLiteral("Odstranit identifikaci"), this,
                                       [this] { forSelected([this](PVirtualNode n) { setIdent(n, 0); }); });
    TreeMnu->addSeparator();
    SortByNumberAct = TreeMnu->addAction(QStringLiteral("Setřídit podle pořadí"), this, [this] {
        sortBy(TSortMode::Number);
        OrderChg->SetChanged(true);
    });
    SortByNameAct = TreeMnu->addAction(QStringLiteral("Setřídit podle názvů"), this, [this] {
        sortBy(TSortMode::Name);
        OrderChg->SetChanged(true);
    });
    Tree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Tree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& Pos) { TreeMnu->popup(Tree->viewport()->mapToGlobal(Pos)); });
}

TCfgDrawIdentTreeFrm::~TCfgDrawIdentTreeFrm() = default;

// ---- building ---------------------------------------------------------------------------

void TCfgDrawIdentTreeFrm::Activate()
{
    FDrawEnabled = true;
    FIdentEnabled = true;
    TCfgFrame::Activate();

    struct TLine
    {
        int32_t Number;
        QString Path;
    };
    QList<TLine> lines;
    for (const QString& line : FItems) {
        TLine l;
        if (SplitLine(line, l.Number, l.Path))
            lines << l;
    }
    // Groups, whose paths end where their members' go on, come first.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const TLine& a, const TLine& b) { return AnsiCompareText(a.Path, b.Path) < 0; });
    QMap<int32_t, QString> filters;
    for (const QString& line : FFilter) {
        int32_t number = 0;
        QString letters;
        if (SplitLine(line, number, letters))
            filters[number] = letters;
    }

    Tree->BeginUpdate();
    Tree->Clear();
    for (const TLine& line : lines) {
        const QStringList levels = line.Path.split(QLatin1Char('\\'));
        PVirtualNode parent = Tree->RootNode();
        for (qsizetype i = 0; i + 1 < levels.size(); ++i) {
            const PVirtualNode last = Tree->GetLastChild(parent);
            if (!last || Item(last)->Name.compare(levels[i], Qt::CaseInsensitive) != 0)
                WriteLogLine(mtErr, QStringLiteral("TCfgDrawIdentTreeFrm.Activate missing groupe ") + levels[i]);
            if (last)
                parent = last;
        }
        const PVirtualNode node = Tree->AddChild(parent);
        TDrawIdentNode data;
        data.Number = line.Number;
        data.Name = levels.last();
        data.Path = line.Path;
        data.Filter = filters.value(line.Number);
        node->Data = std::move(data);
    }
    for (PVirtualNode n = Tree->GetFirst(); n; n = Tree->GetNext(n))
        Tree->SetExpanded(n, true);
    Tree->EndUpdate();
    FOrder.clear();
    for (const TLine& line : lines)
        FOrder << line.Number;

    // One selecting command per filter letter, after the menu's first entry.
    qDeleteAll(FilterActs);
    FilterActs.clear();
    QAction* before = InvertSelectionAct;
    for (const QString& def : FFilterDef) {
        const qsizetype eq = def.indexOf(QLatin1Char('='));
        if (eq < 1)
            continue;
        const QChar letter = def.at(0);
        auto* act = new QAction(def.mid(eq + 1), TreeMnu);
        connect(act, &QAction::triggered, this, [this, letter] { selectByFilter(letter); });
        TreeMnu->insertAction(before, act);
        FilterActs << act;
    }
    applyOffers();
}

void TCfgDrawIdentTreeFrm::applyOffers()
{
    const auto offer = [this](TValueState* Marker, bool Offered) {
        Marker->SetVisible(Offered);
        Marker->SetEnabled(Offered);
        if (auto* label = findChild<QLabel*>(Marker->objectName() + QStringLiteral("Lbl")))
            label->setVisible(Offered);
    };
    offer(DrawChk, FDrawEnabled);
    offer(IdentChk, FIdentEnabled);
    offer(OrderChg, FOrderEnabled);
    offer(ActiveChg, FActiveEnabled);
    TVirtualTreeColumns& columns = Tree->Header().Columns();
    const auto show = [&columns](int Column, bool Visible) {
        TVTColumnOptions options = columns.Items(Column)->Options();
        if (Visible)
            options.Include(coVisible);
        else
            options.Exclude(coVisible);
        columns.Items(Column)->SetOptions(options);
    };
    show(ColDraw, FDrawEnabled);
    show(ColIdent, FIdentEnabled);
    for (QAction* a : {ChangeDrawAct, SetDrawAct, ClearDrawAct})
        a->setVisible(FDrawEnabled);
    for (QAction* a : {ChangeIdentAct, SetIdentAct, ClearIdentAct})
        a->setVisible(FIdentEnabled);
    for (QAction* a : {SortByNumberAct, SortByNameAct})
        a->setVisible(FOrderEnabled);
    Tree->setDragEnabled(FOrderEnabled);
}

// ---- values ----------------------------------------------------------------------------

void TCfgDrawIdentTreeFrm::loadValues(const IMapCfgStoragePtr& Cfg)
{
    const QString section = GetSection();
    TWindowCheckArray draw, ident;
    StrToWindowChecks(Cfg->ReadString(section, KeyDraw, QString()), true, draw);
    StrToWindowChecks(Cfg->ReadString(section, KeyIdent, QString()), true, ident);
    for (const PVirtualNode n : allNodes()) {
        TDrawIdentNode* d = Item(n);
        d->DrawFlags = FindWindowCheck(draw, d->Number, FDefaultDraw);
        d->DrawState = StateOf(d->DrawFlags);
        d->IdentFlags = FindWindowCheck(ident, d->Number, FDefaultIdent);
        d->IdentState = StateOf(d->IdentFlags);
    }
    if (FOrderEnabled) {
        QList<int32_t> own;
        for (const QString& line : FItems) {
            int32_t number = 0;
            QString path;
            if (SplitLine(line, number, path))
                own << number;
        }
        const int window = CfgServices::ActiveWindow();
        FOrder = window >= 0 ? Cfg->ReadLongintArray(section, KeyOrder + QString::number(window), own) : own;
        sortBy(TSortMode::Order);
    } else {
        sortBy(FDefaultSortBy == sbName ? TSortMode::Name : TSortMode::Number);
    }
    if (FActiveEnabled) {
        FActive = Cfg->ReadInteger(section, KeyActive, 0);
        if (!FindItem(FActive)) {
            FActive = 0;
            for (const PVirtualNode n : allNodes())
                if (Item(n)->Number != 0) {
                    FActive = Item(n)->Number;
                    break;
                }
        }
    }
    Tree->viewport()->update();
}

void TCfgDrawIdentTreeFrm::setMarkers(const IMapCfgStoragePtr& Cfg, bool Changed)
{
    const QString section = GetSection();
    const auto set = [&](TValueState* Marker, bool Exists) {
        Marker->SetEquivalent(Exists);
        Marker->SetChanged(Changed);
    };
    set(DrawChk, Cfg->KeyExists(section, KeyDraw));
    set(IdentChk, Cfg->KeyExists(section, KeyIdent));
    const int window = std::max(0, CfgServices::ActiveWindow());
    set(OrderChg, Cfg->KeyExists(section, KeyOrder + QString::number(window)));
    set(ActiveChg, Cfg->KeyExists(section, KeyActive));
}

void TCfgDrawIdentTreeFrm::Load(const IMapCfgStoragePtr& Cfg)
{
    loadValues(Cfg);
    setMarkers(Cfg, false);
}

void TCfgDrawIdentTreeFrm::Default(const IMapCfgStoragePtr& Cfg)
{
    loadValues(Cfg);
    setMarkers(Cfg, true);
}

void TCfgDrawIdentTreeFrm::Select()
{
    DrawChk->SetChanged(FDrawEnabled);
    IdentChk->SetChanged(FIdentEnabled);
    OrderChg->SetChanged(FOrderEnabled);
    ActiveChg->SetChanged(FActiveEnabled);
}

void TCfgDrawIdentTreeFrm::Save(const IMapCfgStoragePtr& Cfg)
{
    const QString section = GetSection();
    TWindowCheckArray draw, ident;
    for (const PVirtualNode n : allNodes()) {
        const TDrawIdentNode* d = Item(n);
        draw << TWindowCheckRec{d->Number, FlagsOf(d->DrawState, d->DrawFlags)};
        ident << TWindowCheckRec{d->Number, FlagsOf(d->IdentState, d->IdentFlags)};
    }
    if (FDrawEnabled && DrawChk->Changed())
        Cfg->WriteString(section, KeyDraw, WindowChecksToStr(draw));
    if (FIdentEnabled && IdentChk->Changed())
        Cfg->WriteString(section, KeyIdent, WindowChecksToStr(ident));
    if (FOrderEnabled && OrderChg->Changed()) {
        const TIntegerDynArray order = TreeOrder();
        for (int w = 0; w < WinIDCount; ++w)
            Cfg->WriteLongintArray(section, KeyOrder + QString::number(w), order);
    }
    if (FActiveEnabled && ActiveChg->Changed())
        Cfg->WriteInteger(section, KeyActive, FActive);
}

// ---- items --------------------------------------------------------------------------------

QList<PVirtualNode> TCfgDrawIdentTreeFrm::allNodes() const { return TreeNodes(Tree); }

TDrawIdentNode* TCfgDrawIdentTreeFrm::Item(PVirtualNode Node) const { return Tree->GetNodeData<TDrawIdentNode>(Node); }

PVirtualNode TCfgDrawIdentTreeFrm::FindItem(int32_t Number) const
{
    return FindTreeNumber<TDrawIdentNode>(Tree, Number);
}

QList<int32_t> TCfgDrawIdentTreeFrm::TreeOrder() const { return TreeNumbers<TDrawIdentNode>(Tree); }

QString TCfgDrawIdentTreeFrm::ItemText(PVirtualNode Node) const
{
    const TDrawIdentNode* d = Item(Node);
    if (!d)
        return QString();
    if (FLongName && Tree->ChildCount(Node) == 0)
        return QString::number(d->Number) + QLatin1Char(' ') + d->Name;
    return d->Name;
}

int TCfgDrawIdentTreeFrm::ImageIndex(PVirtualNode Node, int Column) const
{
    const TDrawIdentNode* d = Item(Node);
    if (!d)
        return -1;
    switch (Column) {
    case ColDraw:
        return DrawImages[d->DrawState];
    case ColIdent:
        return IdentImages[d->IdentState];
    default:
        if (FActiveEnabled && Tree->ChildCount(Node) == 0)
            return d->Number == FActive ? ActiveImage : -1;
        return -1;
    }
}

int TCfgDrawIdentTreeFrm::compare(PVirtualNode A, PVirtualNode B) const
{
    const TDrawIdentNode* a = Item(A);
    const TDrawIdentNode* b = Item(B);
    if (FSortMode == TSortMode::Order) {
        // Items missing from the order go after those it names.
        const auto pos = [this](int32_t n) {
            const qsizetype i = FOrder.indexOf(n);
            return i < 0 ? FOrder.size() : i;
        };
        return int(pos(a->Number) - pos(b->Number));
    }
    const bool groupA = a->Number >= GroupNumbers, groupB = b->Number >= GroupNumbers;
    if (groupA != groupB)
        return groupA ? -1 : 1;
    if (FSortMode == TSortMode::Name)
        if (const int c = AnsiCompareText(a->Name, b->Name))
            return c;
    return a->Number < b->Number ? -1 : a->Number > b->Number ? 1 : 0;
}

void TCfgDrawIdentTreeFrm::sortBy(TSortMode Mode)
{
    FSortMode = Mode;
    Tree->SortTree(ColItem, sdAscending);
}

void TCfgDrawIdentTreeFrm::setDraw(PVirtualNode Node, int State)
{
    TDrawIdentNode* d = Item(Node);
    if (!d || d->DrawState == State)
        return;
    d->DrawState = State;
    DrawChk->SetChanged(true);
    Tree->viewport()->update();
}

void TCfgDrawIdentTreeFrm::setIdent(PVirtualNode Node, int State)
{
    TDrawIdentNode* d = Item(Node);
    if (!d || d->IdentState == State)
        return;
    d->IdentState = State;
    IdentChk->SetChanged(true);
    Tree->viewport()->update();
}

void TCfgDrawIdentTreeFrm::ToggleDraw(PVirtualNode Node)
{
    const TDrawIdentNode* d = Item(Node);
    if (!d || !FDrawEnabled)
        return;
    if (d->DrawState == 1) {
        setDraw(Node, 0);
        // An item not drawn is not identified either.
        setIdent(Node, 0);
    } else {
        setDraw(Node, 1);
    }
}

void TCfgDrawIdentTreeFrm::ToggleIdent(PVirtualNode Node)
{
    const TDrawIdentNode* d = Item(Node);
    if (!d || !FIdentEnabled)
        return;
    if (d->IdentState == 1) {
        setIdent(Node, 0);
    } else {
        setIdent(Node, 1);
        // An identified item is always drawn.
        setDraw(Node, 1);
    }
}

void TCfgDrawIdentTreeFrm::SetActive(PVirtualNode Node)
{
    const TDrawIdentNode* d = Item(Node);
    if (!d || !FActiveEnabled || Tree->ChildCount(Node) > 0)
        return;
    FActive = d->Number;
    ActiveChg->SetChanged(true);
    Tree->viewport()->update();
}

void TCfgDrawIdentTreeFrm::forSelected(const std::function<void(PVirtualNode)>& Fn)
{
    for (const PVirtualNode n : SelectedItems())
        Fn(n);
}

QList<PVirtualNode> TCfgDrawIdentTreeFrm::SelectedItems() const
{
    QList<PVirtualNode> nodes;
    for (const PVirtualNode n : Tree->GetSortedSelection(true))
        nodes << n;
    return nodes;
}

void TCfgDrawIdentTreeFrm::SelectItems(const QList<PVirtualNode>& Nodes) { SelectTreeNodes(Tree, Nodes); }

void TCfgDrawIdentTreeFrm::selectByFilter(QChar Letter)
{
    QList<PVirtualNode> nodes;
    for (const PVirtualNode n : allNodes())
        if (Item(n)->Filter.contains(Letter))
            nodes << n;
    SelectItems(nodes);
}

void TCfgDrawIdentTreeFrm::DropSelected(PVirtualNode Target, TDrawIdentDrop Place)
{
    if (!FOrderEnabled || !Target)
        return;
    // Only the target's siblings move, in their tree order.
    QList<PVirtualNode> moved;
    for (const PVirtualNode n : SelectedItems())
        if (n != Target && n->Parent == Target->Parent)
            moved << n;
    if (moved.isEmpty())
        return;
    bool after = Place == TDrawIdentDrop::Below;
    if (Place == TDrawIdentDrop::On)
        // Before a target above the first dragged item, after one below it.
        after = Target->Index > moved.first()->Index;
    if (after) {
        PVirtualNode anchor = Target;
        for (const PVirtualNode n : moved) {
            Tree->MoveTo(n, anchor, amInsertAfter, false);
            anchor = n;
        }
    } else {
        for (const PVirtualNode n : moved)
            Tree->MoveTo(n, Target, amInsertBefore, false);
    }
    OrderChg->SetChanged(true);
    Tree->viewport()->update();
}

// ---- mouse and keys ---------------------------------------------------------------------

bool TCfgDrawIdentTreeFrm::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == Tree && Event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(Event);
        FShift = key->modifiers().testFlag(Qt::ShiftModifier);
        if (key->key() == Qt::Key_Space) {
            if (FShift)
                forSelected([this](PVirtualNode n) { ToggleIdent(n); });
            else
                forSelected([this](PVirtualNode n) { ToggleDraw(n); });
            return true;
        }
        return false;
    }
    if (Watched != Tree->viewport())
        return false;
    switch (Event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(Event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        const QModelIndex index = Tree->indexAt(mouse->position().toPoint());
        const PVirtualNode node = Tree->NodeOf(index);
        if (!node)
            return false;
        const int column = Tree->TreeColumn(index.column());
        if (column == ColDraw) {
            ToggleDraw(node);
            return true;
        }
        if (column == ColIdent) {
            ToggleIdent(node);
            return true;
        }
        // The state icon at the start of the item's cell.
        const QRect cell = Tree->visualRect(index);
        if (FActiveEnabled && mouse->position().x() < cell.left() + 20 && Tree->ChildCount(node) == 0) {
            SetActive(node);
            return true;
        }
        if (FOrderEnabled && Tree->Selected(node)) {
            FDragNode = node;
            FDragStart = mouse->position().toPoint();
            FDragging = false;
        }
        return false;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(Event);
        if (FDragNode &&
            (mouse->position().toPoint() - FDragStart).manhattanLength() >= QApplication::startDragDistance())
            FDragging = true;
        return FDragging;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(Event);
        const bool dragging = FDragging;
        FDragNode = nullptr;
        FDragging = false;
        if (!dragging)
            return false;
        const QModelIndex index = Tree->indexAt(mouse->position().toPoint());
        const PVirtualNode target = Tree->NodeOf(index);
        if (target) {
            const QRect r = Tree->visualRect(index);
            const int y = mouse->position().toPoint().y();
            const TDrawIdentDrop place = y < r.top() + r.height() / 4       ? TDrawIdentDrop::Above
                                         : y >= r.bottom() - r.height() / 4 ? TDrawIdentDrop::Below
                                                                            : TDrawIdentDrop::On;
            DropSelected(target, place);
        }
        return true;
    }
    case QEvent::MouseButtonDblClick: {
        if (FActiveEnabled)
            SetActive(Tree->FocusedNode());
        return FActiveEnabled;
    }
    default:
        return false;
    }
}
