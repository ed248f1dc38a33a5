/*
 * Shows the switched-off messages of the logged-in user's store as a tree and removes the chosen
 * ones. The store holds a count and numbered entries, each with an identifier and a boolean value.
 * FillTree splits the identifiers at backslashes into groups and leaves, and each leaf remembers
 * the number of its entry. A removal collects these numbers from the selection, fills each freed
 * place with the last entry and then builds the tree anew, because the numbers in the old nodes no
 * longer hold. The tree's layout is carried across a refill through DesktopIniFile.
 */
#include "kernel/forms/OptionalMsgDlg.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/controls/Resources.h"
#include "kernel/controls/StatusBar.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/forms/msg/MapMsg.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The logged-in user's store, where the switched-off entries are kept.
IMapCfgStoragePtr userStore()
{
    // The result is null while Map or its configuration manager is missing, so callers test it:
    // the tree then stays empty and a removal does nothing.
    const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr;
    return cfg ? cfg->GetDyn() : nullptr;
}

constexpr int DeleteImage = 134;

} // namespace

TfrmOptionalMsg::TfrmOptionalMsg(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("frmOptionalMsg"));
    setWindowTitle(QStringLiteral("Seznam vypnutých zpráv"));
    resize(420, 360);
    FormStorage.Section = objectName();

    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    mniDeleteMsg = new QAction(QStringLiteral("Odstranit"), this);
    mniDeleteMsg->setObjectName(QStringLiteral("mniDeleteMsg"));
    mniDeleteMsg->setToolTip(QStringLiteral("Odstraní vybrané zprávy ze seznamu"));
    if (const TBtnImageList* images = SharedButtonImages(); images && images->Loaded())
        mniDeleteMsg->setIcon(images->GetIcon(DeleteImage));
    mniDeleteMsg->setEnabled(false);
    ToolBar->addAction(mniDeleteMsg);
    connect(mniDeleteMsg, &QAction::triggered, this, [this] { mniDeleteMsgClick(); });

    trvOptionalMsg = new TcrTreeView(this);
    trvOptionalMsg->SetName(QStringLiteral("trvOptionalMsg"));
    TStringTreeOptions& options = trvOptionalMsg->TreeOptions();
    // The options are changed in a copy and handed back as a whole, which keeps those already set.
    TVTSelectionOptions selection = options.SelectionOptions();
    selection.Include(toMultiSelect);
    options.SetSelectionOptions(selection);
    TVTMiscOptions misc = options.MiscOptions();
    misc.Include(toReadOnly);
    options.SetMiscOptions(misc);
    trvOptionalMsg->OnGetText = [](TCustomVirtualStringTree* Sender, PVirtualNode Node, int, TVSTTextType,
                                   QString& CellText) {
        if (const auto* data = Sender->GetNodeData<TOptionalMsgNode>(Node))
            CellText = data->Text;
    };
    // The saved layout finds its nodes by these names.
    trvOptionalMsg->OnGetNodeName = [](TcrCustomTreeView* Sender, PVirtualNode Node, QString& NodeName) {
        if (const auto* data = Sender->GetNodeData<TOptionalMsgNode>(Node))
            NodeName = data->Text;
    };
    // Focus, selection and key events each refresh the action, since one of them can change
    // without the others.
    trvOptionalMsg->OnFocusChanged = [this](TCustomVirtualStringTree*, PVirtualNode, int) { UpdateDeleteItem(); };
    trvOptionalMsg->installEventFilter(this);
    if (QItemSelectionModel* model = trvOptionalMsg->selectionModel())
        connect(model, &QItemSelectionModel::selectionChanged, this, [this] { UpdateDeleteItem(); });

    sbtCancel = new QPushButton(QStringLiteral("Zavřít"), this);
    sbtCancel->setObjectName(QStringLiteral("sbtCancel"));
    // Rejecting takes nothing back: a removal is written to the store as soon as the user confirms
    // it.
    connect(sbtCancel, &QPushButton::clicked, this, &QDialog::reject);

    stbOptionalMsg = new TcrStatusBar(this);
    stbOptionalMsg->setObjectName(QStringLiteral("stbOptionalMsg"));
    // FillTree writes the number of messages into this panel as Items(0), so it has to exist
    // before the first fill.
    stbOptionalMsg->Panels().Add()->SetAutoWidth(true);

    // Both arguments are ignored; the layout goes to DesktopIniFile, under the section named after
    // the form.
    FormStorage.OnSavePlacement = [this](TCustomIniFile&, const QString&) { SaveTreeLayout(); };

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(sbtCancel);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->addWidget(ToolBar);
    main->addWidget(trvOptionalMsg, 1);
    main->addLayout(buttons);
    main->addWidget(stbOptionalMsg);
}

TfrmOptionalMsg::~TfrmOptionalMsg() = default;

bool TfrmOptionalMsg::Execute()
{
    return TxForm::Execute<TfrmOptionalMsg>();
}

void TfrmOptionalMsg::BeforeExecute()
{
    FillTree();
}

bool TfrmOptionalMsg::eventFilter(QObject* Watched, QEvent* Event)
{
    // The filter gets a key before the tree does, so a press still finds the old selection. The
    // release that follows finds the new one, which is why both are handled.
    const bool handled = TxForm::eventFilter(Watched, Event);
    if (Watched == trvOptionalMsg && (Event->type() == QEvent::KeyPress || Event->type() == QEvent::KeyRelease))
        UpdateDeleteItem();
    return handled;
}

void TfrmOptionalMsg::SaveTreeLayout()
{
    if (DesktopIniFile)
        trvOptionalMsg->SaveBodyLayout(DesktopIniFile, FormStorage.Section, true);
}

void TfrmOptionalMsg::LoadTreeLayout()
{
    if (DesktopIniFile)
        trvOptionalMsg->LoadBodyLayout(DesktopIniFile, FormStorage.Section, true);
}

void TfrmOptionalMsg::FillTree()
{
    trvOptionalMsg->BeginUpdate();
    // Ends the update on every way out, also when an exception leaves the function. As it runs
    // last, restoring the layout still falls inside the update.
    struct TEnd
    {
        TcrTreeView* Tree;
        ~TEnd() { Tree->EndUpdate(); }
    } end{trvOptionalMsg};

    // On the first fill the tree is empty, and saving it then would overwrite the layout kept from
    // the last time.
    if (trvOptionalMsg->RootNodeCount() > 0)
        SaveTreeLayout();
    trvOptionalMsg->Clear();

    const IMapCfgStoragePtr store = userStore();
    struct TEntry
    {
        QString Id;
        int Index;
        // The number is compared as text too: the same identifier at 2 and at 10 gives "=2" and
        // "=10", so entry 10 comes first.
        QString Key() const { return Id + QLatin1Char('=') + QString::number(Index); }
    };
    std::vector<TEntry> entries;
    int count = 0;
    if (store) {
        count = store->ReadInteger(MapMessagesSection, MapMessagesCountKey, 0);
        // This read differs from the one above only when the count is missing: the status bar then
        // shows 0, while entry 0 is still looked up and is skipped if its identifier is empty.
        const int listed = store->ReadInteger(MapMessagesSection, MapMessagesCountKey, 1);
        for (int n = 0; n < listed; ++n) {
            const QString id = store->ReadString(MapMessagesSection, MapMessageKey(n), QString());
            if (!id.isEmpty())
                entries.push_back({id, n});
        }
    }
    // The list is sorted as text, "identifier=n", without regard to case.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const TEntry& a, const TEntry& b) { return AnsiCompareText(a.Key(), b.Key()) < 0; });

    for (const TEntry& entry : entries) {
        const QStringList parts = entry.Id.split(QLatin1Char('\\'));
        PVirtualNode parent = trvOptionalMsg->RootNode();
        for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
            // Comparing just the last child relies on the sort to bring entries of one group
            // together. After "A\B\X", the entry "A\B\Y" finds A and then B as last children and
            // adds only Y.
            PVirtualNode last = trvOptionalMsg->GetLastChild(parent);
            const auto* data = trvOptionalMsg->GetNodeData<TOptionalMsgNode>(last);
            if (data && AnsiSameText(data->Text, parts[i])) {
                parent = last;
                continue;
            }
            parent = trvOptionalMsg->AddChildren(parent, {std::any(TOptionalMsgNode{parts[i], -1, false})}).front();
        }
        trvOptionalMsg->AddChildren(parent, {std::any(TOptionalMsgNode{parts.last(), entry.Index, false})});
    }

    stbOptionalMsg->Panels().Items(0)->SetText(QStringLiteral(" Počet vypnutých zpráv: ") + QString::number(count));
    // The layout is matched to nodes by name, so it can be loaded only once the nodes are there.
    LoadTreeLayout();
    UpdateDeleteItem();
}

void TfrmOptionalMsg::UpdateDeleteItem()
{
    mniDeleteMsg->setEnabled(trvOptionalMsg->SelectedCount() > 0);
}

void TfrmOptionalMsg::CollectEntries(PVirtualNode Node, QList<int>& Entries)
{
    auto* data = trvOptionalMsg->GetNodeData<TOptionalMsgNode>(Node);
    if (!data)
        return;
    // A group has no entry of its own, so its children are walked, through nested groups down to
    // the entries.
    if (data->Index < 0) {
        for (PVirtualNode child = trvOptionalMsg->GetFirstChild(Node); child;
             child = trvOptionalMsg->GetNextSibling(child))
            CollectEntries(child, Entries);
        return;
    }
    // An entry can be reached twice, by itself and through a selected group. Taken twice, it would
    // lower the count twice and cost another entry its place. The mark needs no reset, since
    // FillTree makes new nodes.
    if (data->Done)
        return;
    data->Done = true;
    Entries.append(data->Index);
}

void TfrmOptionalMsg::mniDeleteMsgClick()
{
    if (!MessageQuestion(QStringLiteral("Chcete odstranit vybrané zprávy ze seznamu?")))
        return;
    const IMapCfgStoragePtr store = userStore();
    if (!store)
        return;
    QList<int> entries;
    for (PVirtualNode node : trvOptionalMsg->Selection())
        CollectEntries(node, entries);
    // From the highest number down, so that the last entry moved into a
    // freed place is never one still to be removed.
    std::sort(entries.begin(), entries.end(), std::greater<int>());
    for (int n : entries) {
        // With entries 0 to 4 and 1 and 3 to be removed, entry 4 first moves to 3 and then on to
        // 1, which leaves three entries: 0, the former 4, and 2. If n is the last entry, it is
        // copied onto itself and drops out through the lower count alone. The keys at c stay in
        // the store but lie beyond the count.
        const int c = store->ReadInteger(MapMessagesSection, MapMessagesCountKey, 1) - 1;
        store->WriteInteger(MapMessagesSection, MapMessagesCountKey, c);
        store->WriteString(MapMessagesSection, MapMessageKey(n),
                           store->ReadString(MapMessagesSection, MapMessageKey(c), QString()));
        store->WriteBoolean(MapMessagesSection, MapMessageValueKey(n),
                            store->ReadBoolean(MapMessagesSection, MapMessageValueKey(c), true));
    }
    FillTree();
}
