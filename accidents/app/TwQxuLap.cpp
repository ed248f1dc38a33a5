/*
 * Keeps a tree of street laps in step with the running omQxuLap mode and passes the user's
 * commands on to that mode. The mode holds the laps: a command only calls it, and the tree is
 * rebuilt when the mode calls the static hook TOmQxuLap::OnLapsChanged, which runs UpdateList.
 * FRows is the copy taken from the mode at that moment, and the tree's nodes hold just indices
 * into it. DoOnCreate has to build the actions and the tree before it sets the hook, because
 * UpdateList and UpdateControls use both.
 */
#include "accidents/app/TwQxuLap.h"

#include "accidents/app/OmQxuLap.h"
#include "kernel/gui/MapGUI.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/LayerComm.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/HtmlReport.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/ObjLine.h"

#include <QAction>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

const QString TTWQxuLap::ClassName = QStringLiteral("TTWQxuLap");

namespace {

// The default action gives the button its text, hint and enabled state, so UpdateControls switches
// the actions and never touches the buttons.
QToolButton* Button(QWidget* Parent, const char* Name, QAction* Action)
{
    auto* button = new QToolButton(Parent);
    button->setObjectName(QString::fromLatin1(Name));
    button->setDefaultAction(Action);
    return button;
}

QAction* NewAction(QObject* Owner, const char* Name, const QString& Caption, const QString& Hint)
{
    auto* action = new QAction(Caption, Owner);
    action->setObjectName(QString::fromLatin1(Name));
    action->setToolTip(Hint);
    return action;
}

} // namespace

TTWQxuLap::TTWQxuLap(QWidget* Owner) : TMapToolWindow(Owner) {}

TTWQxuLap::~TTWQxuLap()
{
    // The mode must not call a window that is gone.
    TOmQxuLap::OnLapsChanged = nullptr;
}

// Null without a map, without its mode manager or while the mode is not running; the cast passes a
// null on, so callers test only the result. It asks for the running mode, while UpdateControls
// asks for the active one.
std::shared_ptr<IOMQxuLap> TTWQxuLap::RunningMode()
{
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    return std::dynamic_pointer_cast<IOMQxuLap>(omd ? omd->GetRunningMode(omQxuLap) : nullptr);
}

void TTWQxuLap::DoOnCreate()
{
    if (ToolWin())
        ToolWin()->setWindowTitle(QStringLiteral("Připojení k uliční síti"));
    // From here until the tree exists nothing may call UpdateControls: it takes this first action
    // as the sign that the window is built and then uses the tree.
    A_QxuLapInsert = NewAction(TWActions, "A_QxuLapInsert", QStringLiteral("Přidat nový úsek ul. sítě"),
                               QStringLiteral("Přidat nový úsek ul. sítě"));
    A_QxuLapDelete = NewAction(TWActions, "A_QxuLapDelete", QStringLiteral("Vyjmout"),
                               QStringLiteral("Vyjmout úsek ul. sítě"));
    A_QxuLapInfo = NewAction(TWActions, "A_QxuLapInfo", QStringLiteral("Seznam"),
                             QStringLiteral("Seznam připojených úseků"));
    A_QxuLapAccept = NewAction(TWActions, "A_QxuLapAccept", QStringLiteral("OK"),
                               QStringLiteral("Potvrdit obsah chráničky"));
    A_QxuLapReject = NewAction(TWActions, "A_QxuLapReject", QStringLiteral("Zrušit"),
                               QStringLiteral("Odmítnout obsah chráničky"));
    connect(A_QxuLapInsert, &QAction::triggered, this, [this] { A_QxuLapInsertExecute(); });
    connect(A_QxuLapDelete, &QAction::triggered, this, [this] { A_QxuLapDeleteExecute(); });
    connect(A_QxuLapInfo, &QAction::triggered, this, [this] { A_QxuLapInfoExecute(); });
    connect(A_QxuLapAccept, &QAction::triggered, this, [this] { A_QxuLapAcceptExecute(); });
    connect(A_QxuLapReject, &QAction::triggered, this, [this] { A_QxuLapRejectExecute(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* buttons = new QHBoxLayout(Panel1);
    buttons->setContentsMargins(2, 2, 2, 2);
    CancelBtn = Button(Panel1, "CancelBtn", A_QxuLapReject);
    OkBtn = Button(Panel1, "OkBtn", A_QxuLapAccept);
    InsertBtn = Button(Panel1, "InsertBtn", A_QxuLapInsert);
    DeleteBtn = Button(Panel1, "DeleteBtn", A_QxuLapDelete);
    ListBtn = Button(Panel1, "ListBtn", A_QxuLapInfo);
    for (QToolButton* b : {InsertBtn, DeleteBtn, ListBtn})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);
    layout->addWidget(Panel1);

    Tree = new TcrTreeView(this);
    Tree->setObjectName(QStringLiteral("Tree"));
    Tree->Header().Columns().Add()->SetText(QStringLiteral("Úsek"));
    TStringTreeOptions& options = Tree->TreeOptions();
    options.SetSelectionOptions(options.SelectionOptions() + toFullRowSelect);
    // The rows all stand at the top level, so root lines and expand buttons would have nothing to
    // show.
    options.SetPaintOptions(options.PaintOptions() - toShowRoot - toShowTreeLines - toShowButtons);
    Tree->OnGetText = [this](TCustomVirtualStringTree* Sender, PVirtualNode Node, int, TVSTTextType,
                             QString& CellText) {
        // The range check matters during UpdateList, which replaces FRows before it clears the
        // tree. If three rows shrink to two, the old node with index 2 finds no row and leaves its
        // text alone.
        const int* row = Sender->GetNodeData<int>(Node);
        if (row && *row >= 0 && *row < FRows.size())
            CellText = FRows[*row].Lap.ToString();
    };
    // Deleting depends on the focused row, so its action must be judged again whenever the focus
    // moves.
    Tree->OnFocusChanged = [this](TCustomVirtualStringTree*, PVirtualNode, int) { UpdateControls(); };
    layout->addWidget(Tree, 1);

    TOmQxuLap::OnLapsChanged = [this] { UpdateList(); };
    UpdateControls();
}

void TTWQxuLap::SetProperties()
{
    TMapToolWindow::SetProperties();
    if (ToolWin())
        ToolWin()->setWindowTitle(QStringLiteral("Připojení k uliční síti"));
    DefaultVisible = false;
    DependentModes = TOperatingModeTypes{omQxuLap};
}

void TTWQxuLap::UpdateControls()
{
    TMapToolWindow::UpdateControls();
    // A call that comes before DoOnCreate finds no actions and no tree yet.
    if (!A_QxuLapInsert)
        return;
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    const bool editable = !IsAppState(asProcess) && omd && omd->ActiveMode() == omQxuLap;
    A_QxuLapInsert->setEnabled(editable);
    A_QxuLapAccept->setEnabled(editable);
    A_QxuLapReject->setEnabled(editable);
    A_QxuLapDelete->setEnabled(editable && Tree->FocusedNode() != nullptr);
    A_QxuLapInfo->setEnabled(editable && Tree->RootNodeCount() > 0);
}

// Rebuilds everything from the mode instead of patching single rows, so indices and FRows cannot
// drift apart. Without a running mode both end up empty.
void TTWQxuLap::UpdateList()
{
    const std::shared_ptr<IOMQxuLap> mode = RunningMode();
    FRows = mode ? mode->GetQxuLaps() : TQxuLapRecs();
    Tree->BeginUpdate();
    Tree->Clear();
    std::vector<std::any> data;
    // Each node carries a plain int. OnGetText and A_QxuLapDeleteExecute read it back as
    // GetNodeData<int>, so the type has to change in all three places together.
    for (int i = 0; i < FRows.size(); ++i)
        data.emplace_back(i);
    if (!data.empty())
        Tree->AddChildren(nullptr, std::move(data));
    if (PVirtualNode last = Tree->GetLast()) {
        Tree->SetFocusedNode(last);
        Tree->SetSelected(last, true);
    }
    Tree->EndUpdate();
    // An empty list does not take the keyboard focus.
    if (!FRows.isEmpty())
        Tree->setFocus();
    // Needed even though a focus change updates the controls too: an emptied tree has no row to
    // focus, and its delete and list actions must still go grey.
    UpdateControls();
}

void TTWQxuLap::A_QxuLapInsertExecute()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    const std::shared_ptr<ILayerStn> stn = layers ? layers->GetStn() : nullptr;
    TStreetLap lap;
    if (!stn || !stn->SelectStreetLap(lap))
        return;
    // The mode is looked up only after the user has chosen, so a lap chosen when no mode runs is
    // dropped. The tree is not touched here; the new row arrives through the hook.
    if (const std::shared_ptr<IOMQxuLap> mode = RunningMode())
        mode->AddLap(lap);
}

void TTWQxuLap::A_QxuLapDeleteExecute()
{
    const int* row = Tree->FocusedNode() ? Tree->GetNodeData<int>(Tree->FocusedNode()) : nullptr;
    const std::shared_ptr<IOMQxuLap> mode = RunningMode();
    if (mode && row && *row >= 0 && *row < FRows.size())
        mode->DeleteLap(FRows[*row].Lap);
}

void TTWQxuLap::A_QxuLapInfoExecute()
{
    const std::shared_ptr<IOMQxuLap> mode = RunningMode();
    const auto line = mode ? std::dynamic_pointer_cast<IGrfObject>(mode->GetLine()) : nullptr;
    if (!line)
        return;
    // The section is named by the line's two stored numbers: 12 and 34 give "12 - 34" in both the
    // title and the heading.
    const QString section = QString::number(line->GetStore1()) + QStringLiteral(" - ") +
                            QString::number(line->GetStore2());
    THtmlReport report(QStringLiteral("Úseky pro ") + section);
    report.Add(QStringLiteral("<h1>Úseky sil. sítě definující úsek redukované sítě ") + section +
               QStringLiteral("</h1>"));
    report.AddTreeTable(*Tree);
    report.Show();
}

void TTWQxuLap::A_QxuLapAcceptExecute()
{
    if (const std::shared_ptr<IOMQxuLap> mode = RunningMode())
        mode->Accept();
}

void TTWQxuLap::A_QxuLapRejectExecute()
{
    if (const std::shared_ptr<IOMQxuLap> mode = RunningMode())
        mode->Reject();
}

void RegisterQxuLapToolWindowClass()
{
    // The lookup before registering keeps a repeated activation from adding a second window, which
    // would take over the one static hook. Finding the window already there counts as success;
    // only a missing GUI answers false.
    RegisterClassCreator(TTWQxuLap::ClassName, [](QVariantMap&) {
        TMapGUI* gui = MapGUI();
        if (!gui)
            return false;
        if (!gui->FindToolWindow(TTWQxuLap::staticMetaObject))
            gui->RegisterToolWindow<TTWQxuLap>();
        return true;
    });
}
