/*
 * Runs configuration dialogs made of a tree of sections and a stack of pages. Registered pages are
 * sorted and cut into tree nodes, and NodeFrame creates a node's page only when it is first shown
 * or a range command needs it, loading it from the working storage. OK validates the created
 * pages, collects what they save into an empty storage and hands that to Accept. TCfgDlg merges it
 * into the record of each edited user, and on request into the standard one, while TUniCfgDlg
 * merges it into the caller's storage. Pages are freed before the tree, whose nodes hold the
 * pointers to them.
 */
#include "kernel/forms/cfgdlg/CfgDlg.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/HeapSort.h"
#include "kernel/base/Log.h"
#include "kernel/base/Messages.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/forms/CfgFrame.h"
#include "kernel/forms/CfgUniFrm.h"
#include "kernel/forms/cfgdlg/CfgAttrListFrm.h"
#include "kernel/forms/cfgdlg/CfgDlgServices.h"
#include "kernel/forms/cfgdlg/CfgDrawIdentTreeFrm.h"
#include "kernel/forms/cfgdlg/CfgResolution.h"
#include "kernel/forms/cfgdlg/CfgReg.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The hourglass while a step of the dialog runs.
class TWaitCursor
{
public:
    // Qt keeps override cursors on a stack, so nested instances work as long as each push has one
    // pop. That is why copying is deleted: a copy would pop a second time.
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

// The first level of a path cut at its first "\" (trimmed); Path keeps the rest.
QString CutLevel(QString& Path)
{
    // "A\B" returns "A" and leaves "B"; the next call returns "B" and leaves nothing. A trailing
    // "\" adds no further level, and an empty path gives an empty level.
    const qsizetype p = Path.indexOf(QLatin1Char('\\'));
    QString level;
    if (p < 0) {
        level = Path;
        Path.clear();
    } else {
        level = Path.left(p);
        Path = Path.mid(p + 1);
    }
    return level.trimmed();
}

const QStringList RangeCaptions = {QStringLiteral("Pouze této kapitoly"),
                                   QStringLiteral("Této kapitoly a všech podkapitol"),
                                   QStringLiteral("Celé konfigurace")};
// Paired by index with RangeCaptions and with the menu texts in the TCfgDlg constructor, so the
// order must be the same in all of them.
constexpr TCfgRange Ranges[] = {TCfgRange::Page, TCfgRange::PageAndSubpages, TCfgRange::All};

} // namespace

// ---- TCfgTreeDlg ----------------------------------------------------------------------

TCfgTreeDlg::TCfgTreeDlg(QWidget* Owner) : TxForm(Owner)
{
    resize(800, 560);
    Tree = new TcrTreeView(this);
    Tree->setObjectName(QStringLiteral("Tree"));
    Tree->setMinimumWidth(200);
    Tree->setHeaderHidden(true);
    Tree->OnGetText = [](TCustomVirtualStringTree* Sender, PVirtualNode Node, int, TVSTTextType, QString& Text) {
        if (const auto* data = Sender->GetNodeData<TCfgNodeData>(Node))
            Text = data->Description;
    };
    Tree->OnGetNodeName = [](TCustomVirtualStringTree* Sender, PVirtualNode Node, QString& Name) {
        if (const auto* data = Sender->GetNodeData<TCfgNodeData>(Node))
            Name = data->SectionLevel;
    };
    // SelectNode sets the focus itself, but only if the node does not have it yet, so a call
    // coming back through this handler goes no deeper.
    Tree->OnFocusChanged = [this](TCustomVirtualStringTree*, PVirtualNode Node, int) {
        if (Node)
            SelectNode(Node);
    };

    PagePnl = new QWidget(this);
    PagePnl->setObjectName(QStringLiteral("PagePnl"));
    FPages = new QStackedLayout(PagePnl);
    FPages->setContentsMargins(0, 0, 0, 0);

    auto* split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(Tree);
    split->addWidget(PagePnl);
    split->setStretchFactor(1, 1);
    split->setSizes({220, 580});

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Návrat"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    connect(OKBtn, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(split, 1);
    auto* buttons = new QHBoxLayout;
    // TCfgDlg looks this layout up by name to put its own controls in front of the buttons.
    buttons->setObjectName(QStringLiteral("ButtonsLayout"));
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);
}

TCfgTreeDlg::~TCfgTreeDlg()
{
    // The pages go before the tree whose nodes point at them.
    FreeFrames();
}

// cftUni leaves the switch for the common return, which also takes values that no case lists.
TCfgFrame* TCfgTreeDlg::CreateFrame(TCfgFrameType FrameType, QWidget* Owner)
{
    switch (FrameType) {
    case cftResolution:
        return TxFrame::Create<TCfgResolution>(Owner);
    case cftDrawIdentTree:
        return TxFrame::Create<TCfgDrawIdentTreeFrm>(Owner);
    case cftAttrList:
        return TxFrame::Create<TCfgAttrListFrm>(Owner);
    case cftUni:
        break;
    }
    return TxFrame::Create<TCfgUniFrm>(Owner);
}

TCfgNodeData* TCfgTreeDlg::NodeData(PVirtualNode Node) const { return Tree->GetNodeData<TCfgNodeData>(Node); }

// A null Parent stands for the root and gives the top-level nodes.
QList<PVirtualNode> TCfgTreeDlg::ChildNodes(PVirtualNode Parent) const
{
    QList<PVirtualNode> nodes;
    for (PVirtualNode n = Tree->GetFirstChild(Parent ? Parent : Tree->RootNode()); n; n = Tree->GetNextSibling(n))
        nodes << n;
    return nodes;
}

PVirtualNode TCfgTreeDlg::FocusedNode() const { return Tree->FocusedNode(); }

bool TCfgTreeDlg::Expanded(PVirtualNode Node) const { return Tree->Expanded(Node); }

void TCfgTreeDlg::SetExpanded(PVirtualNode Node, bool Value) { Tree->SetExpanded(Node, Value); }

// Turns each registration into a path of nodes. Section "A\B" with description "X\Y" gives a node
// A shown as X, without page data, and below it B shown as Y, which gets the caption, frame type
// and handler. A description with fewer levels than its section leaves the deeper nodes without
// text. Frames is a copy, so sorting does not disturb the caller's list.
void TCfgTreeDlg::BuildTree(TRegisterFrames Frames, const IMapCfgStoragePtr& WorkCfg)
{
    FWorkCfg = WorkCfg;
    // Nodes are appended as they are first needed, so this order becomes the order of the
    // siblings.
    SortFrames(Frames);
    Tree->BeginUpdate();
    for (const TRegisterFrame& reg : Frames) {
        QString section = reg.Section;
        QString description = reg.Description;
        QString path;
        PVirtualNode parent = Tree->RootNode();
        // A registration with an empty section never enters the loop and adds no node.
        while (!section.isEmpty()) {
            const QString level = CutLevel(section);
            const QString text = CutLevel(description);
            path = path.isEmpty() ? level : path + QLatin1Char('\\') + level;
            const bool last = section.isEmpty();
            PVirtualNode found = nullptr;
            for (PVirtualNode n = Tree->GetFirstChild(parent); n; n = Tree->GetNextSibling(n))
                if (NodeData(n)->SectionLevel == level) {
                    found = n;
                    break;
                }
            if (!found) {
                found = Tree->AddChild(parent);
                TCfgNodeData data;
                data.Section = SectionOfNode(path, reg.Section);
                data.SectionLevel = level;
                data.Description = text;
                if (last) {
                    data.Caption = reg.Caption;
                    data.FrameType = reg.FrameType;
                    data.OnActivate = reg.OnActivate;
                }
                found->Data = std::move(data);
            } else {
                // When a registration meets an existing node, the description already there stays
                // and a differing one is only logged.
                TCfgNodeData* data = NodeData(found);
                if (data->Description != text)
                    WriteLogLineFmt(mtWrn, QStringLiteral("%s: duplicate desctription in section %s"),
                                    {FClassName, text});
                // An inner node made for a deeper registration gets its
                // page when its own registration comes.
                if (last && !data->OnActivate && data->Caption.isEmpty()) {
                    // Reached only while the node has neither handler nor caption; a node that has
                    // either keeps its first registration.
                    data->Caption = reg.Caption;
                    data->FrameType = reg.FrameType;
                    data->OnActivate = reg.OnActivate;
                    data->Section = SectionOfNode(path, reg.Section);
                }
            }
            parent = found;
        }
    }
    Tree->EndUpdate();
}

// The path down to the node itself: for a registration "A\B\C" the node B gets "A\B", so inner
// nodes have a section of their own.
QString TCfgTreeDlg::SectionOfNode(const QString& Path, const QString& Section) const
{
    (void)Section;
    return Path;
}

// Ignores case, unlike the level match in BuildTree, and returns null when no section fits.
PVirtualNode TCfgTreeDlg::FindNode(const QString& Section)
{
    for (PVirtualNode n = Tree->GetFirst(); n; n = Tree->GetNext(n))
        if (NodeData(n)->Section.compare(Section, Qt::CaseInsensitive) == 0)
            return n;
    return nullptr;
}

// Creates the page on first request and returns the same one afterwards. Pages that were never
// requested do not exist, and validation and collection pass over them.
TCfgFrame* TCfgTreeDlg::NodeFrame(PVirtualNode Node)
{
    TCfgNodeData* data = NodeData(Node);
    if (!data)
        return nullptr;
    if (!data->Frame) {
        TCfgFrame* frame = CreateFrame(data->FrameType, PagePnl);
        frame->hide();
        // Stored before the page is activated, so a request for the same node made meanwhile gets
        // this page and not a second one.
        data->Frame = frame;
        // The properties come before Activate, which may build the page from them, and Load comes
        // after it: the attribute list, for one, loads into nodes that Activate creates.
        frame->SetSection(data->Section);
        frame->SetDescription(data->Description);
        frame->SetCaption(data->Caption);
        frame->SetOnActivate(data->OnActivate);
        frame->Activate();
        if (FWorkCfg)
            frame->Load(FWorkCfg);
        FPages->addWidget(frame);
    }
    return data->Frame;
}

// Makes the page first, then moves focus and selection, and last brings the page to the front. A
// node that already has the focus still gets its page shown.
void TCfgTreeDlg::SelectNode(PVirtualNode Node)
{
    if (!Node)
        return;
    TCfgFrame* frame = NodeFrame(Node);
    if (Tree->FocusedNode() != Node) {
        Tree->ClearSelection();
        Tree->SetFocusedNode(Node);
    }
    Tree->SetSelected(Node, true);
    if (frame)
        FPages->setCurrentWidget(frame);
}

TCfgFrame* TCfgTreeDlg::ShownFrame() const { return qobject_cast<TCfgFrame*>(FPages->currentWidget()); }

// The two narrower ranges are empty without a focused node; All ignores the focus.
QList<PVirtualNode> TCfgTreeDlg::RangeNodes(TCfgRange Range)
{
    QList<PVirtualNode> nodes;
    const PVirtualNode focused = Tree->FocusedNode();
    switch (Range) {
    case TCfgRange::Page:
        if (focused)
            nodes << focused;
        break;
    case TCfgRange::PageAndSubpages:
        if (focused)
            Tree->ForSubtree(focused, [&nodes](PVirtualNode n) { nodes << n; });
        break;
    case TCfgRange::All:
        for (PVirtualNode n = Tree->GetFirst(); n; n = Tree->GetNext(n))
            nodes << n;
        break;
    }
    return nodes;
}

// Going through NodeFrame creates and loads pages the user has not opened yet, so their items are
// marked as well. Without a focused node nothing happens, even for All.
void TCfgTreeDlg::MarkAll(TCfgRange Range)
{
    if (!Tree->FocusedNode())
        return;
    const TWaitCursor wait;
    for (const PVirtualNode n : RangeNodes(Range))
        if (TCfgFrame* frame = NodeFrame(n))
            frame->Select();
}

// Stops at the first created page, in tree order, that refuses its values. That page is brought
// forward before its control gets the focus, and a message appears only if the page supplied one.
bool TCfgTreeDlg::ValidatePages()
{
    for (PVirtualNode n = Tree->GetFirst(); n; n = Tree->GetNext(n)) {
        TCfgNodeData* data = NodeData(n);
        if (!data || !data->Frame)
            continue;
        QWidget* focus = nullptr;
        QString msg;
        if (data->Frame->Validate(focus, msg))
            continue;
        SelectNode(n);
        Tree->ScrollIntoView(n);
        if (focus)
            focus->setFocus();
        if (!msg.isEmpty())
            MessageWarning(msg);
        return false;
    }
    return true;
}

// Starts from an empty storage, so it holds only what the created pages chose to save. Sections
// not opened add nothing, and merging the result leaves their stored values alone.
IMapCfgStoragePtr TCfgTreeDlg::CollectPages()
{
    const IMapCfgStoragePtr collected = TMapCfgStorage::Create();
    for (PVirtualNode n = Tree->GetFirst(); n; n = Tree->GetNext(n))
        if (const TCfgNodeData* data = NodeData(n); data && data->Frame)
            data->Frame->Save(collected);
    return collected;
}

// The dialog stays open when a page is invalid or Accept returns false; done(1) is the accepted
// result of a QDialog.
void TCfgTreeDlg::OkClick()
{
    if (!ValidatePages())
        return;
    if (Accept(CollectPages()))
        done(1);
}

// Called by the derived destructors and again by the base one; clearing Frame makes the repeated
// call find nothing to delete. Deleting a page also takes it out of the stacked layout.
void TCfgTreeDlg::FreeFrames()
{
    if (!Tree)
        return;
    for (PVirtualNode n = Tree->GetFirstNoInit(); n; n = Tree->GetNextNoInit(n))
        if (TCfgNodeData* data = NodeData(n); data && data->Frame) {
            delete data->Frame;
            data->Frame = nullptr;
        }
}

// Without a desktop store the tree stays as built. FormStorage.Section differs between the two
// dialogs, so each keeps its own layout.
void TCfgTreeDlg::RestoreTreeState()
{
    if (TCustomIniFile* ini = CfgServices::DesktopIni())
        Tree->LoadBodyLayout(ini, FormStorage.Section, false);
}

void TCfgTreeDlg::SaveTreeState()
{
    if (TCustomIniFile* ini = CfgServices::DesktopIni())
        Tree->SaveBodyLayout(ini, FormStorage.Section, false);
}

// ---- TCfgDlg ----------------------------------------------------------------------------

TCfgDlg::TCfgDlg(QWidget* Owner) : TCfgTreeDlg(Owner)
{
    setObjectName(QStringLiteral("CfgDlg"));
    setWindowTitle(QStringLiteral("Nastavení uživatele"));
    FClassName = QStringLiteral("TCfgDlg");
    FormStorage.Section = QStringLiteral("CfgDlg");

    StandardBtn = new QToolButton(this);
    StandardBtn->setObjectName(QStringLiteral("StandardBtn"));
    StandardBtn->setText(QStringLiteral("Standard"));
    StandardBtn->setToolTip(QStringLiteral("Načíst standardní konfiguraci"));
    StandardBtn->setPopupMode(QToolButton::MenuButtonPopup);
    StandardMnu = new QMenu(StandardBtn);
    StandardMnu->setObjectName(QStringLiteral("StandardMnu"));
    const QStringList factory = {QStringLiteral("Výrobní nastavení této kapitoly"),
                                 QStringLiteral("Výrobní nastavení této a všech podkapitol"),
                                 QStringLiteral("Výrobní nastavení celé konfigurace")};
    const QStringList mark = {QStringLiteral("Označ všechny položky této kapitoly"),
                              QStringLiteral("Označ všechny položky této kapitoly a všech podkapitol"),
                              QStringLiteral("Označ všechny položky celé konfigurace")};
    TreeMnu = new QMenu(Tree);
    TreeMnu->setObjectName(QStringLiteral("TreeMnu"));
    for (int i = 0; i < 3; ++i) {
        // Copied for the lambda, which runs long after the loop has ended.
        const TCfgRange range = Ranges[i];
        LoadStandardActs << StandardMnu->addAction(RangeCaptions[i], this, [this, range] { LoadStandard(range); });
    }
    StandardMnu->addSeparator();
    for (int i = 0; i < 3; ++i) {
        const TCfgRange range = Ranges[i];
        FactoryActs << StandardMnu->addAction(factory[i], this, [this, range] { FactorySettings(range); });
    }
    for (int i = 0; i < 3; ++i) {
        const TCfgRange range = Ranges[i];
        MarkActs << TreeMnu->addAction(mark[i], this, [this, range] { MarkAll(range); });
    }
    // The widget context limits the shortcut to the moments when the tree has the focus, so Space
    // typed into a page still reaches its control. For that the action must belong to the tree
    // too, not just to the menu.
    MarkActs[0]->setShortcut(QKeySequence(Qt::Key_Space));
    MarkActs[0]->setShortcutContext(Qt::WidgetShortcut);
    Tree->addAction(MarkActs[0]);
    StandardBtn->setMenu(StandardMnu);
    connect(StandardBtn, &QToolButton::clicked, this, [this] { LoadStandard(TCfgRange::PageAndSubpages); });
    Tree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Tree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& Pos) { TreeMnu->popup(Tree->viewport()->mapToGlobal(Pos)); });

    SaveDefaultChk = new QCheckBox(QStringLiteral("Uložit standard"), this);
    SaveDefaultChk->setObjectName(QStringLiteral("SaveDefaultChk"));
    SaveDefaultChk->setToolTip(QStringLiteral("Zapíše změněné položky i do standardní konfigurace uživatele"));
    if (auto* buttons = findChild<QHBoxLayout*>(QStringLiteral("ButtonsLayout"))) {
        buttons->insertWidget(0, StandardBtn);
        buttons->insertWidget(1, SaveDefaultChk);
    }
}

TCfgDlg::~TCfgDlg()
{
    FreeFrames();
    // The logged-in user may be one of the edited ones: the program takes
    // the new configuration, the desktop stays as it is.
    if (FAccepted)
        CfgServices::ReloadAfterEdit();
    // The tree is filled only at the first show. Saving the state of a dialog never shown would
    // replace the stored layout with that of an empty tree.
    if (FPrepared)
        SaveTreeState();
}

// An empty user list is refused because Prepare needs at least one record to build the working
// storage. The unique_ptr destroys the dialog on return, and it is that destructor which reloads
// the configuration after an accepted edit.
bool TCfgDlg::Execute(const TCardinalDynArray& Users, const QString& StartFrame)
{
    if (Users.isEmpty()) {
        WriteLogLineFmt(mtErr, QStringLiteral("%s: array of users is empty"), {QStringLiteral("TCfgDlg")});
        return false;
    }
    IMapCfgFilePtr file;
    TMapCfgFile::Open(true, file);
    if (!file)
        return false;
    try {
        std::unique_ptr<TCfgDlg> dialog(new TCfgDlg(CfgServices::MainWindow()));
        dialog->FUsers = Users;
        dialog->FStartFrame = StartFrame;
        dialog->FFile = file;
        return dialog->DoExecute();
    } catch (const Exception& e) {
        ShowDialogException(e, QStringLiteral("TCfgDlg"));
        return false;
    }
}

void TCfgDlg::showEvent(QShowEvent* e)
{
    TCfgTreeDlg::showEvent(e);
    if (!FPrepared) {
        // Show events can come more than once. Setting the flag before Prepare keeps a further
        // one, even during Prepare, from building the tree twice.
        FPrepared = true;
        Prepare();
    }
}

// Never returns null: a user without a record gets an empty storage. The null second argument
// leaves the desktop part unread.
IMapCfgStoragePtr TCfgDlg::ReadUser(uint32_t UserID) const
{
    const IMapCfgStoragePtr cfg = TMapCfgStorage::Create();
    if (FFile && !FFile->Read(UserID, cfg, nullptr))
        cfg->Clear();
    return cfg;
}

void TCfgDlg::Prepare()
{
    const TWaitCursor wait;
    // The table then holds what the program runs with now.
    CfgServices::SaveRunning();
    IMapCfgStoragePtr work;
    for (const uint32_t user : FUsers) {
        const IMapCfgStoragePtr cfg = ReadUser(user);
        // One user's record is used as it is; with three users the first is intersected twice.
        // Each ReadUser returns a fresh storage, so this changes no stored record.
        if (!work)
            work = cfg;
        else
            work->Intersection(cfg);
    }
    const ICfgRegPtr reg = TCfgReg::Create(work);
    CfgServices::RegisterPages(reg);
    BuildTree(reg->GetRegFrames(), work);
    RestoreTreeState();

    // Done after the tree state is restored, so the requested start page has the last word. An
    // unknown section changes nothing.
    if (const PVirtualNode start = FindNode(FStartFrame)) {
        SelectNode(start);
        Tree->SetTopNode(start);
    }

    SaveDefaultChk->setVisible(
        CfgServices::HasRight({QStringLiteral("Settings"), QStringLiteral("Cfg"), QStringLiteral("SaveDefault")}));
    // The standard and factory commands work for a single user only; their methods test the same
    // condition again.
    StandardBtn->setEnabled(FUsers.size() == 1);
}

// A heap sort is not stable, so registrations with equal descriptions may end up in either order.
void TCfgDlg::SortFrames(TRegisterFrames& Frames)
{
    HeapSort(
        int(Frames.size()), [&Frames](int a, int b) { Frames.swapItemsAt(a, b); },
        [&Frames](int a, int b) { return AnsiCompareText(Frames[a].Description, Frames[b].Description); });
}

// Default only changes what the pages show. Select then marks their items, so that OK collects
// them; until then no record is written.
void TCfgDlg::DefaultPages(TCfgRange Range, const IMapCfgStoragePtr& Source)
{
    if (!Tree->FocusedNode())
        return;
    const TWaitCursor wait;
    for (const PVirtualNode n : RangeNodes(Range))
        if (TCfgFrame* frame = NodeFrame(n)) {
            frame->Default(Source);
            frame->Select();
        }
}

// If user 0 has no record, ReadUser gives an empty storage and the result equals that of
// FactorySettings.
void TCfgDlg::LoadStandard(TCfgRange Range)
{
    if (!Tree->FocusedNode() || FUsers.size() != 1)
        return;
    DefaultPages(Range, ReadUser(0));
}

void TCfgDlg::FactorySettings(TCfgRange Range)
{
    if (FUsers.size() != 1)
        return;
    // An empty storage holds no keys, so the pages fall back on their own defaults.
    DefaultPages(Range, TMapCfgStorage::Create());
}

bool TCfgDlg::Accept(const IMapCfgStoragePtr& Collected)
{
    // Each record stands alone: a failed write is reported and the next
    // user is still written.
    for (const uint32_t user : FUsers) {
        // The record is read again instead of writing the working storage, which is only the
        // intersection. With users 7 and 9 each keeps the settings in which they differ, apart
        // from what the pages collected. The null argument to Write preserves the stored desktop.
        const IMapCfgStoragePtr cfg = ReadUser(user);
        cfg->Merge(Collected);
        if (!FFile->Write(user, cfg, nullptr))
            MessageError(QStringLiteral("Chyba při zápisu záznamu konfigurace uživatele ") + QString::number(user));
    }
    // The box is hidden from users without the right, so its check mark alone is not enough.
    // isVisible also requires the dialog to be on the screen, which holds because OkClick calls
    // done only after Accept.
    if (SaveDefaultChk->isVisible() && SaveDefaultChk->isChecked()) {
        const IMapCfgStoragePtr cfg = ReadUser(0);
        cfg->Merge(Collected);
        if (!FFile->Write(0, cfg, nullptr))
            MessageError(QStringLiteral("Chyba při zápisu záznamu výchozí konfigurace"));
    }
    // Tells the destructor to reload the running configuration.
    FAccepted = true;
    return true;
}

// ---- TUniCfgDlg -------------------------------------------------------------------------

TUniCfgDlg::TUniCfgDlg(QWidget* Owner) : TCfgTreeDlg(Owner)
{
    setObjectName(QStringLiteral("UniCfgDlg"));
    setWindowTitle(QStringLiteral("Nastavení"));
    FClassName = QStringLiteral("TUniCfgDlg");
    FormStorage.Section = QStringLiteral("UniCfgDlg");
    // Offered without commands, as the dialog always had them.
    TreeMnu = new QMenu(Tree);
    TreeMnu->setObjectName(QStringLiteral("TreeMnu"));
    for (const QString& caption : RangeCaptions)
        TreeMnu->addAction(caption);
}

TUniCfgDlg::~TUniCfgDlg()
{
    SaveTreeState();
    FreeFrames();
}

void TUniCfgDlg::Setup(const TRegisterFrames& Registration, const IMapCfgStoragePtr& Cfg)
{
    BuildTree(Registration, Cfg);
    RestoreTreeState();
}

bool TUniCfgDlg::Execute(const QString& Caption, const TRegisterFrames& Registration, const IMapCfgStoragePtr& Cfg)
{
    (void)Caption;
    return ExecuteWith<TUniCfgDlg>([&](TUniCfgDlg& Dlg) { Dlg.Setup(Registration, Cfg); }, [](TUniCfgDlg&) {});
}

void TUniCfgDlg::SortFrames(TRegisterFrames& Frames)
{
    // Adjacent swaps until a pass swaps nothing: equal descriptions keep
    // their order.
    bool swapped = true;
    // C, A, B becomes A, B, C in the first pass; the second swaps nothing and ends the loop.
    while (swapped) {
        swapped = false;
        for (qsizetype i = 0; i + 1 < Frames.size(); ++i)
            if (AnsiCompareText(Frames[i].Description, Frames[i + 1].Description) > 0) {
                Frames.swapItemsAt(i, i + 1);
                swapped = true;
            }
    }
}

// FWorkCfg is the caller's own storage, so the changes appear there directly and only after OK. If
// the caller gave none, the pages were not loaded and the collected values are dropped.
bool TUniCfgDlg::Accept(const IMapCfgStoragePtr& Collected)
{
    if (FWorkCfg)
        FWorkCfg->Merge(Collected);
    return true;
}
