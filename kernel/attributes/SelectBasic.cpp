/*
 * Builds a modal dialog with four check trees and four optional time bounds, and turns what is
 * ticked into a new selection of the active graphic file. The constructor makes only the widgets;
 * the first show event fills the trees, loads their saved layout and then sets FRun, which lets
 * edits of a date or time tick their boxes. OK goes through checkRoots, State,
 * SelectBasicCondition and InsertAll, and hands the resulting set to SelectResultStep with the
 * chosen way of combining. The free functions build, fill and read the same kind of trees and rows
 * without needing a dialog object.
 */
#include "kernel/attributes/SelectBasic.h"

#include "kernel/attributes/SelectCombine.h"

#include "kernel/base/GrfIdt.h"
#include "kernel/base/IniFile.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrTimeEdit.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/objects/ObjLevelsIntf.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString NoKindMsg = QStringLiteral("Není vybrán žádný druh!");
const QString NoLevelMsg = QStringLiteral("Není vybrána žádná vrstva!");
const QString NoUserMsg = QStringLiteral("Není vybrán žádný uživatel!");

// The root of every tree carries this value.
constexpr int32_t RootId = -1;
// The levels table of a graphic file.
constexpr uint8_t LevelsKind = 128;

// The pressed state is what a box has while the mouse button is held on it, and it counts as
// ticked too. A mixed node does not count.
bool FullyTicked(TCheckState State)
{
    return State == csCheckedNormal || State == csCheckedPressed;
}

} // namespace

TSelectBasicDlg::TSelectBasicDlg(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("SelectBasicDlg"));
    setWindowTitle(QStringLiteral("Základní výběr uživatelských objektů"));
    resize(560, 420);
    auto* main = new QVBoxLayout(this);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    BasicSht = new QWidget(PageControl);
    BasicSht->setObjectName(QStringLiteral("BasicSht"));
    auto* basic = new QHBoxLayout(BasicSht);
    auto* splitter = new QSplitter(Qt::Horizontal, BasicSht);
    KindTree = newTree(QStringLiteral("KindTree"), splitter);
    LevelTree = newTree(QStringLiteral("LevelTree"), splitter);
    splitter->addWidget(KindTree);
    splitter->addWidget(LevelTree);
    basic->addWidget(splitter);
    PageControl->addTab(BasicSht, QStringLiteral("Základní"));

    HistorySht = new QWidget(PageControl);
    HistorySht->setObjectName(QStringLiteral("HistorySht"));
    auto* history = new QHBoxLayout(HistorySht);
    // Captures this rather than the value of FRun, so each edit reads the flag as it is at that
    // moment; it is still false while the constructor runs.
    const auto ticking = [this] { return FRun; };
    CreatePnl = NewSelectHistoryPanel(HistorySht, QStringLiteral("CreatePnl"), QStringLiteral("Založení objektu"),
                                      QStringLiteral("Creation"), ticking, CreationUsersTree, CreationFromChk,
                                      CreationDateFromEdi, CreationTimeFromEdi, CreationToChk, CreationDateToEdi,
                                      CreationTimeToEdi);
    UpdatePnl = NewSelectHistoryPanel(HistorySht, QStringLiteral("UpdatePnl"), QStringLiteral("Aktualizace objektu"),
                                      QStringLiteral("Update"), ticking, UpdateUsersTree, UpdateFromChk,
                                      UpdateDateFromEdi, UpdateTimeFromEdi, UpdateToChk, UpdateDateToEdi,
                                      UpdateTimeToEdi);
    // These two trees come from NewSelectTree and not from newTree, which installs the filter
    // itself. Without these two calls the space key would bypass treeKeySpace in them.
    CreationUsersTree->installEventFilter(this);
    UpdateUsersTree->installEventFilter(this);
    // The two history panels share the page evenly.
    history->addWidget(CreatePnl, 1);
    history->addWidget(UpdatePnl, 1);
    PageControl->addTab(HistorySht, QStringLiteral("Historie"));
    main->addWidget(PageControl, 1);

    NewSelectCombineRadios(this, QStringLiteral("Panel2"), QString(), QStringLiteral("Rad"), Panel2, NewRad,
                           DisjunctionRad, ConjunctionRad);
    main->addWidget(Panel2);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* buttons = new QHBoxLayout(Panel1);
    buttons->addStretch(1);
    OkBtn = new QPushButton(QStringLiteral("Ok"), Panel1);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    CancelBtn = new QPushButton(QStringLiteral("Návrat"), Panel1);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);
    main->addWidget(Panel1);
    connect(OkBtn, &QPushButton::clicked, this, &TSelectBasicDlg::OkBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

TSelectBasicDlg::~TSelectBasicDlg() = default;

bool TSelectBasicDlg::Execute()
{
    const ILayerGRFPtr layer = GrfLayer();
    // The active file is asked for before the dialog is created, so without one nothing is built
    // and the answer is false.
    if (!layer || !layer->ActiveFile(true))
        return false;
    return TxForm::Execute<TSelectBasicDlg>();
}

bool TSelectBasicDlg::DoExecute()
{
    BeforeExecute();
    // A section set by the caller is kept. configSection falls back to the same object name, so
    // the trees find their layout even when the dialog is shown without passing through here.
    if (FormStorage.Section.isEmpty())
        FormStorage.Section = objectName();
    return ExecuteResult(TAplikRes::ExecDialog(*this));
}

TcrTreeView* NewSelectTree(const QString& Name, QWidget* Parent)
{
    auto* tree = new TcrTreeView(Parent);
    tree->SetName(Name);
    TStringTreeOptions& options = tree->TreeOptions();
    // The options are read into local sets, so a change reaches the tree only through the matching
    // setter.
    TVTMiscOptions misc = options.MiscOptions();
    misc.Include(toCheckSupport);
    options.SetMiscOptions(misc);
    TVTAutoOptions autos = options.AutoOptions();
    // Makes a parent's box follow its children: ticked, unticked or mixed. SelectTreeState and
    // SelectTreeUnticked depend on this, because they judge the whole tree by its root.
    autos.Include(toAutoTristateTracking);
    options.SetAutoOptions(autos);
    TVTSelectionOptions selection = options.SelectionOptions();
    selection.Include(toMultiSelect);
    options.SetSelectionOptions(selection);
    TVTPaintOptions paint = options.PaintOptions();
    paint.Include(toShowTreeLines);
    paint.Include(toShowButtons);
    options.SetPaintOptions(paint);
    tree->OnGetText = [tree](TCustomVirtualStringTree*, PVirtualNode N, int, TVSTTextType, QString& Text) {
        if (const TSelectNode* node = TSelectBasicDlg::Node(tree, N))
            Text = node->Text;
    };
    tree->OnGetNodeName = [tree](TcrCustomTreeView*, PVirtualNode N, QString& Name) {
        if (const TSelectNode* node = TSelectBasicDlg::Node(tree, N))
            Name = TSelectBasicDlg::NodeName(*node);
    };
    return tree;
}

TcrTreeView* TSelectBasicDlg::newTree(const QString& Name, QWidget* Parent)
{
    TcrTreeView* tree = NewSelectTree(Name, Parent);
    tree->installEventFilter(this);
    return tree;
}

// The event filter and the loading and saving of layouts all loop over this list, so a tree added
// to the dialog needs an entry here as well as an installed filter.
QList<TcrTreeView*> TSelectBasicDlg::trees() const
{
    return {KindTree, LevelTree, CreationUsersTree, UpdateUsersTree};
}

TSelectNode* TSelectBasicDlg::Node(const TcrTreeView* Tree, TVirtualNode* N)
{
    return Tree ? Tree->GetNodeData<TSelectNode>(N) : nullptr;
}

QString TSelectBasicDlg::NodeName(const TSelectNode& Node)
{
    // Group nodes are named by their text: named by the value they do not
    // have, the groups under one parent would share their kept states.
    return Node.Group ? Node.Text : QString::number(Node.Id);
}

TVirtualNode* AddSelectNode(TcrTreeView* Tree, TVirtualNode* Parent, const QString& Text, int32_t Id, bool Group)
{
    PVirtualNode node = Tree->AddChild(Parent ? Parent : Tree->RootNode());
    node->Data = TSelectNode{Text, Id, Group};
    node->Initialized = true;
    Tree->SetCheckType(node, ctTriStateCheckBox);
    // Nodes start ticked, so an untouched tree has a fully ticked root and adds no restriction to
    // the condition.
    Tree->SetCheckState(node, csCheckedNormal);
    return node;
}

TVirtualNode* TSelectBasicDlg::addNode(TcrTreeView* Tree, TVirtualNode* Parent, const QString& Text, int32_t Id,
                                       bool Group)
{
    return AddSelectNode(Tree, Parent, Text, Id, Group);
}

TSelectDateRow AddSelectDateRow(QWidget* Panel, QBoxLayout* Box, const QString& CheckName, const QString& Caption,
                                const QString& DateName, const QString& TimeName, const std::function<bool()>& Ticking)
{
    TSelectDateRow r;
    auto* h = new QHBoxLayout();
    r.Check = new QCheckBox(Caption, Panel);
    r.Check->setObjectName(CheckName);
    r.Date = new TcrDateEdit(Panel);
    r.Date->setObjectName(DateName);
    r.Time = new TcrTimeEdit(Panel);
    r.Time->setObjectName(TimeName);
    // Set before the signals are connected below, so this initial value cannot tick the box.
    r.Time->SetTime(0);
    h->addWidget(r.Check);
    h->addWidget(r.Date);
    h->addWidget(r.Time);
    Box->addLayout(h);
    QCheckBox* check = r.Check;
    // Holds the check box pointer and a copy of Ticking, because r and the parameter are gone by
    // the time an edit arrives. It only ever ticks: a box the user unticks stays so until the next
    // edit of its date or time.
    const auto tick = [check, Ticking] {
        if (Ticking && Ticking())
            check->setChecked(true);
    };
    QObject::connect(r.Date, &QLineEdit::textChanged, check, tick);
    QObject::connect(r.Time, &QLineEdit::textChanged, check, tick);
    return r;
}

TSelectHistoryPanel NewSelectHistoryPanel(QWidget* Parent, const QString& Name, const QString& Caption,
                                          const QString& Prefix, const std::function<bool()>& Ticking)
{
    TSelectHistoryPanel p;
    p.Panel = new QGroupBox(Caption, Parent);
    p.Panel->setObjectName(Name);
    auto* v = new QVBoxLayout(p.Panel);
    p.Tree = NewSelectTree(Prefix + QStringLiteral("UsersTree"), p.Panel);
    v->addWidget(p.Tree);
    // Each tuple carries a pointer to its row in p, so one body fills both rows. With the Prefix
    // "Creation" the first pass names its widgets CreationFromChk, CreationDateFromEdi and
    // CreationTimeFromEdi.
    for (auto [what, caption, row] : {std::tuple{QStringLiteral("From"), QStringLiteral("datum od"), &p.From},
                                      std::tuple{QStringLiteral("To"), QStringLiteral("datum do"), &p.To}})
        *row = AddSelectDateRow(p.Panel, v, Prefix + what + QStringLiteral("Chk"), caption,
                                Prefix + QStringLiteral("Date") + what + QStringLiteral("Edi"),
                                Prefix + QStringLiteral("Time") + what + QStringLiteral("Edi"), Ticking);
    return p;
}

QGroupBox* NewSelectHistoryPanel(QWidget* Parent, const QString& Name, const QString& Caption, const QString& Prefix,
                                 const std::function<bool()>& Ticking, TcrTreeView*& Tree, QCheckBox*& FromChk,
                                 TcrDateEdit*& DateFrom, TcrTimeEdit*& TimeFrom, QCheckBox*& ToChk,
                                 TcrDateEdit*& DateTo, TcrTimeEdit*& TimeTo)
{
    const TSelectHistoryPanel p = NewSelectHistoryPanel(Parent, Name, Caption, Prefix, Ticking);
    Tree = p.Tree;
    FromChk = p.From.Check;
    DateFrom = p.From.Date;
    TimeFrom = p.From.Time;
    ToChk = p.To.Check;
    DateTo = p.To.Date;
    TimeTo = p.To.Time;
    return p.Panel;
}

QString TSelectBasicDlg::configSection() const
{
    return FormStorage.Section.isEmpty() ? objectName() : FormStorage.Section;
}

void TSelectBasicDlg::showEvent(QShowEvent* e)
{
    TxForm::showEvent(e);
    // A window can get further show events, for example when it is restored after being minimised.
    // FRun is not reset, so the trees are filled once per dialog object and the user's ticks
    // survive.
    if (!FRun)
        FormShow();
}

void TSelectBasicDlg::hideEvent(QHideEvent* e)
{
    // Saving waits for a completed FormShow, so trees that were never filled cannot overwrite the
    // stored states. It happens on Cancel as well as on OK.
    if (FRun)
        FormHide();
    TxForm::hideEvent(e);
}

void TSelectBasicDlg::FormShow()
{
    const ILayerGRFPtr layer = GrfLayer();
    const ISelectFilePtr current = layer ? layer->SelectFile() : nullptr;
    // Without a layer, a selection file or an object in it there is nothing to combine with, so
    // the two combining choices are disabled.
    const bool any = current && current->Count() > 0;
    ConjunctionRad->setEnabled(any);
    DisjunctionRad->setEnabled(any);
    PageControl->setCurrentWidget(BasicSht);

    KindTree->Clear();
    PVirtualNode kinds = addNode(KindTree, nullptr, QStringLiteral("Druhy"), RootId, false);
    // The number is both the index into GrfKindNames and the value the condition compares with
    // Kind, so the order of that table has to match the stored kinds.
    for (int kind = 1; kind <= 9; ++kind)
        addNode(KindTree, kinds, GrfKindNames[size_t(kind)], kind, false);
    KindTree->SetExpanded(kinds, true);

    LevelTree->Clear();
    PVirtualNode levels = addNode(LevelTree, nullptr, QStringLiteral("Vrstvy"), RootId, false);
    fillLevels(levels);
    LevelTree->SetExpanded(levels, true);

    fillUsers(CreationUsersTree);
    fillUsers(UpdateUsersTree);

    const auto dyn = Map && Map->GetCfg() ? Map->GetCfg()->GetDyn() : nullptr;
    for (TcrTreeView* tree : trees()) {
        // Loaded only now that the nodes exist, because the kept states belong to nodes by their
        // NodeName. Without a configuration the nodes keep the tick they were created with.
        if (dyn)
            tree->LoadBodyLayout(dyn->GetIniFileObject(), configSection(), true);
        // Follows the loading so that the root ends up open whatever the layout held.
        if (PVirtualNode first = tree->GetFirst())
            tree->SetExpanded(first, true);
    }
    FRun = true;
}

void TSelectBasicDlg::FormHide()
{
    const auto dyn = Map && Map->GetCfg() ? Map->GetCfg()->GetDyn() : nullptr;
    if (dyn)
        for (TcrTreeView* tree : trees())
            tree->SaveBodyLayout(dyn->GetIniFileObject(), configSection(), true);
}

void TSelectBasicDlg::fillLevels(TVirtualNode* Root)
{
    const ILayerGRFPtr layer = GrfLayer();
    const IGRFCachePtr cache = Map ? Map->GetGRFCache() : nullptr;
    if (!layer || !cache)
        return;
    const IObjLevelsPtr table = std::dynamic_pointer_cast<IObjLevels>(
        cache->CreateDefinition(ltGrf, layer->ActiveDatabaseName(), layer->ActiveTableName(), layer->ActivePassword(),
                                LevelsKind, 0, 0, true));
    // The tree then keeps its root alone, as it does after the return above. That root is ticked,
    // so checkRoots lets it pass and the condition does not restrict the levels.
    if (!table)
        return;
    for (uint16_t number : table->LevelOrder(lsGroupeNumber)) {
        const QStringList parts = table->GetLevelName(number).split(QLatin1Char('\\'));
        PVirtualNode parent = Root;
        // Each part but the last is a folder. For level 7 named "Roads\Main\Axis" the loop finds
        // or adds Roads and, under it, Main, and the leaf added afterwards reads "7 Axis". A name
        // without a backslash skips the loop and its leaf hangs directly under Root.
        for (int i = 0; i + 1 < parts.size(); ++i) {
            PVirtualNode found = nullptr;
            // Only direct children of parent are searched, so equal folder names under different
            // parents stay apart. The first spelling met is the one shown: a later "roads" joins
            // "Roads".
            for (PVirtualNode child = LevelTree->GetFirstChild(parent); child && !found;
                 child = LevelTree->GetNextSibling(child)) {
                const TSelectNode* node = Node(LevelTree, child);
                if (node && node->Group && node->Text.compare(parts[i], Qt::CaseInsensitive) == 0)
                    found = child;
            }
            parent = found ? found : addNode(LevelTree, parent, parts[i], 0, true);
        }
        // split keeps empty parts and so returns at least one, which makes last() valid even for
        // an empty name.
        addNode(LevelTree, parent, QString::number(number) + QLatin1Char(' ') + parts.last(), number, false);
    }
}

void FillSelectUsers(TcrTreeView* Tree)
{
    Tree->Clear();
    PVirtualNode root = AddSelectNode(Tree, nullptr, QStringLiteral("Uživatelé"), RootId, false);
    QList<QPair<QString, uint32_t>> users;
    if (Map && Map->GetSysAdmin())
        Map->GetSysAdmin()->GetUsersList(users);
    // Only users known to the administration get a node. Once the tree is mixed, objects with
    // other user numbers cannot match; with the root fully ticked they are not excluded.
    for (const auto& [name, id] : users)
        AddSelectNode(Tree, root, name, int32_t(id), false);
    Tree->SetExpanded(root, true);
}

void TSelectBasicDlg::fillUsers(TcrTreeView* Tree)
{
    FillSelectUsers(Tree);
}

bool TSelectBasicDlg::eventFilter(QObject* Watched, QEvent* e)
{
    // Returning true consumes the key, so the tree does not toggle the focused node a second time
    // on its own. With no focused node, and for other events, the base class decides.
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Space)
        for (TcrTreeView* tree : trees())
            if (Watched == tree && tree->FocusedNode()) {
                treeKeySpace(tree);
                return true;
            }
    return TxForm::eventFilter(Watched, e);
}

void TSelectBasicDlg::treeKeySpace(TcrTreeView* Tree)
{
    // The focused node decides for the whole selection: if it is ticked, the selected nodes become
    // unticked, otherwise ticked. A focused mixed node therefore ticks. Nodes of different states
    // end up alike instead of each being inverted.
    const TCheckState state = FullyTicked(Tree->CheckState(Tree->FocusedNode())) ? csUncheckedNormal : csCheckedNormal;
    // Since the nodes all get the same state, it does not matter in which order a selected parent
    // and its selected child are reached.
    for (PVirtualNode node : Tree->Selection())
        Tree->SetCheckState(node, state);
}

TSelectTreeState SelectTreeState(TcrTreeView* Tree)
{
    TSelectTreeState s;
    PVirtualNode root = Tree->GetFirst();
    // Mixed is false for an unticked root just as for a fully ticked one; SelectTreeUnticked is
    // what tells the two apart.
    s.Mixed = Tree->CheckState(root) == csMixedNormal || Tree->CheckState(root) == csMixedPressed;
    // Starts behind the root, so RootId never gets into Ids. With levels 3 and 4 in one folder and
    // only 3 ticked, the folder and the root are mixed and Ids holds just 3.
    for (PVirtualNode n = Tree->GetNext(root); n; n = Tree->GetNext(n)) {
        const TSelectNode* node = TSelectBasicDlg::Node(Tree, n);
        if (node && !node->Group && FullyTicked(Tree->CheckState(n)))
            s.Ids << node->Id;
    }
    return s;
}

bool SelectTreeUnticked(TcrTreeView* Tree)
{
    const TCheckState root = Tree->CheckState(Tree->GetFirst());
    return root == csUncheckedNormal || root == csUncheckedPressed;
}

std::optional<TDateTime> SelectDateTimeBound(const QCheckBox* Check, const TcrDateEdit* Date,
                                             const TcrTimeEdit* Time)
{
    if (!Check->isChecked())
        return std::nullopt;
    // The date's whole days and the time's fraction of a day.
    return std::trunc(Date->Date()) + (Time->Time() - std::trunc(Time->Time()));
}

TSelectBasicState TSelectBasicDlg::State() const
{
    TSelectBasicState s;
    s.Kinds = SelectTreeState(KindTree);
    s.Levels = SelectTreeState(LevelTree);
    s.CreationUsers = SelectTreeState(CreationUsersTree);
    s.UpdateUsers = SelectTreeState(UpdateUsersTree);
    s.CreationFrom = SelectDateTimeBound(CreationFromChk, CreationDateFromEdi, CreationTimeFromEdi);
    s.CreationTo = SelectDateTimeBound(CreationToChk, CreationDateToEdi, CreationTimeToEdi);
    s.UpdateFrom = SelectDateTimeBound(UpdateFromChk, UpdateDateFromEdi, UpdateTimeFromEdi);
    s.UpdateTo = SelectDateTimeBound(UpdateToChk, UpdateDateToEdi, UpdateTimeToEdi);
    return s;
}

bool SelectRootsTicked(QTabWidget* Pages, const QList<TSelectRootCheck>& Checks)
{
    for (const TSelectRootCheck& c : Checks) {
        // GetFirst is tested first because SelectTreeUnticked reads the state of that very node. A
        // mixed root passes, since something below it is ticked.
        if (c.Tree->GetFirst() && SelectTreeUnticked(c.Tree)) {
            MessageWarning(c.Warning);
            Pages->setCurrentWidget(c.Page);
            c.Tree->setFocus();
            return false;
        }
    }
    return true;
}

bool TSelectBasicDlg::checkRoots()
{
    // The order decides which warning appears when several roots are unticked: the trees of the
    // first page come before the user trees.
    return SelectRootsTicked(PageControl, {{KindTree, NoKindMsg, BasicSht},
                                           {LevelTree, NoLevelMsg, BasicSht},
                                           {CreationUsersTree, NoUserMsg, HistorySht},
                                           {UpdateUsersTree, NoUserMsg, HistorySht}});
}

void TSelectBasicDlg::OkBtnClick()
{
    // Has to come before State(): a root with no ticks gives Mixed false, the same as a full one,
    // so the condition would leave that tree out and match everything instead of nothing.
    if (!checkRoots())
        return;
    const ILayerGRFPtr layer = GrfLayer();
    const IidaManagerPtr ida = Map ? Map->GetIda() : nullptr;
    if (!layer || !ida)
        return;
    const TSelectFilePtr set = TSelectFile::Create();
    set->Assign(ida->GetDefaultSession(), layer->ActiveDatabaseName(), layer->ActiveTableName(),
                layer->ActivePassword(), false);
    set->InsertAll(layer->ActiveTable(), SelectBasicCondition(State()));
    // Any answer but srKeepOpen closes the dialog with OK. On srKeepOpen it stays open with its
    // controls as they were, so the user can change the choice and press OK again.
    if (SelectResultStep(*layer, set, SelectCombineOf(DisjunctionRad, ConjunctionRad)) != srKeepOpen)
        accept();
}
