/*
 * Shows the state of synchronization in a dockable tool window: a status line with an icon and
 * three trees of servers with their users, tables and statistics. While the window is shown a
 * timer calls Update, which asks the Asc service for one answer and refills the trees through
 * Rebuild. The trees draw no data of their own: each node carries a TSyncNode, and the handlers
 * set in NewTree read text and image from it. The menu commands work on the user nodes of the
 * first tree. Messages about finished actions arrive separately, between Activate and Deactivate.
 */
#include "kernel/server/gui/TwSync.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/IniFile.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/Xml.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/server/gui/ServerGuiIcons.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <exception>

namespace {

// In milliseconds, as QTimer takes it: one refresh every ten seconds.
constexpr int RefreshInterval = 10000;
const QStringList ShowArchiveRight = {QStringLiteral("Tools"), QStringLiteral("DbArchive"), QStringLiteral("Show")};
// Serves both as Update's message when there is no service to ask and as the error of a message
// that could not be sent.
const QString NoConnection = QStringLiteral("Spojení se serverem nenavázáno");

// Null while Map or its service is not there, so callers test the result each time and keep no
// pointer of their own.
IAscPtr Asc() { return Map ? Map->GetAsc() : nullptr; }

ISysAdminMgrPtr SysAdmin() { return Map ? Map->GetSysAdmin() : nullptr; }

// Without the administration service the number itself stands for the name, so a row never loses
// its identity: Id 12 reads "12".
QString InfoName(TUserInfoKind Kind, uint32_t Id)
{
    const ISysAdminMgrPtr admin = SysAdmin();
    return admin ? admin->GetInfo(Kind, Id).Name : QString::number(Id);
}

// The value passes through a double, which holds whole numbers exactly up to 2^53; larger counts
// would be rounded.
QString Grouped(qint64 Value) { return FloatToStrGrouped(0, false, double(Value)); }

// Size is taken as a percentage and rounded to the nearest whole number, halves away from zero:
// Scaled(150, 21) is 31.5 and gives 32.
int Scaled(int Size, int Percent) { return int(std::lround(double(Size) * Percent / 100.0)); }

// A value of the action message: the root's element of that name, else its
// attribute.
QString MessageValue(const IXmlNodePtr& Root, const QString& Name)
{
    // An element that is present wins even when it is empty; the attribute is read only when there
    // is no such element.
    if (Root->Find(Name))
        return Root->ReadStr(Name, 0, QString());
    return Root->GetAttributes(Name).toString();
}

} // namespace

TTwSync::TTwSync(QWidget* Owner) : TMapToolWindow(Owner) {}

TTwSync::~TTwSync() = default;

// Indexes into the shared GUI images. PaintState uses them for the status icon, and a value
// outside the cases falls through to the error image, 202.
int TTwSync::StateImage(TSyncProjectState State)
{
    switch (State) {
    case psStop:
        return 200;
    case psRun:
        return 199;
    case psError:
        return 202;
    case psWarning:
        return 491;
    case psStarting:
        return 29;
    case psStopping:
        return 28;
    }
    return 202;
}

// Builds one tree inside its page. The columns have to exist before RefreshCfg sets the width of
// column 0, and the handlers capture this, so the tree must not outlive the window; being a child
// of the page, it goes with it.
TcrTreeView* TTwSync::NewTree(QWidget* Page, const QString& Name, int Columns, bool MultiSelect)
{
    auto* layout = new QVBoxLayout(Page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* tree = new TcrTreeView(Page);
    tree->SetName(Name);
    layout->addWidget(tree);
    for (int i = 0; i < Columns; ++i)
        tree->Header().Columns().Add();
    // The users' first column may be as narrow as the control size makes it.
    tree->header()->setMinimumSectionSize(1);
    TStringTreeOptions& options = tree->TreeOptions();
    // SelectionOptions is changed in a copy here, so it takes effect only through
    // SetSelectionOptions below.
    TVTSelectionOptions selection = options.SelectionOptions();
    selection.Include(toFullRowSelect);
    if (MultiSelect)
        selection.Include(toMultiSelect);
    options.SetSelectionOptions(selection);
    tree->SetImages(ServerGuiIcons());
    // The cast of Sender holds because these handlers are set only on trees made here. Column may
    // be negative when the tree asks without a column, hence the test for <= 0 rather than for 0.
    tree->OnGetText = [this](TCustomVirtualStringTree* Sender, PVirtualNode Node, int Column, TVSTTextType,
                             QString& Text) {
        const TSyncNode* node = NodeOf(static_cast<TcrTreeView*>(Sender), Node);
        // The second column of the users' tree stays empty: the window
        // fills the first only.
        Text = node && Column <= 0 ? node->Text : QString();
    };
    tree->OnGetImageIndex = [this](TCustomVirtualStringTree* Sender, PVirtualNode Node, TVTImageKind Kind, int Column,
                                   bool&, int& ImageIndex) {
        // State and overlay requests leave ImageIndex as the caller passed it; otherwise the
        // node's image would be drawn again in those places.
        const TSyncNode* node = NodeOf(static_cast<TcrTreeView*>(Sender), Node);
        if (node && Column <= 0 && Kind != ikState && Kind != ikOverlay)
            ImageIndex = node->ImageIndex;
    };
    // The node's name joins image and text, so a server and a user who share a text still get
    // different names. A node whose image changes, such as a table that stops, gets a new name
    // too.
    tree->OnGetNodeName = [this](TcrCustomTreeView* Sender, PVirtualNode Node, QString& NodeName) {
        if (const TSyncNode* node = NodeOf(static_cast<TcrTreeView*>(Sender), Node))
            NodeName = QString::number(node->ImageIndex) + QLatin1Char('\\') + node->Text;
    };
    return tree;
}

// Builds the controls once. The pages come before their trees, and the timer is only prepared
// here: DoOnShow starts it.
void TTwSync::DoOnCreate()
{
    if (ToolWin())
        ToolWin()->setWindowTitle(QStringLiteral("Synchronizace"));
    ImageIndex = Image;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    StatusPanel = new QFrame(this);
    StatusPanel->setObjectName(QStringLiteral("StatusPanel"));
    auto* status = new QHBoxLayout(StatusPanel);
    status->setContentsMargins(0, 0, 0, 0);
    Panel1 = new QFrame(StatusPanel);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* icon = new QHBoxLayout(Panel1);
    icon->setContentsMargins(2, 2, 2, 2);
    ClientModeIco = new QLabel(Panel1);
    ClientModeIco->setObjectName(QStringLiteral("ClientModeIco"));
    ClientModeIco->setAlignment(Qt::AlignCenter);
    icon->addWidget(ClientModeIco);
    Panel2 = new QFrame(StatusPanel);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto* message = new QHBoxLayout(Panel2);
    message->setContentsMargins(2, 2, 2, 2);
    ClientMsgEdi = new QLabel(QStringLiteral("Zpráva"), Panel2);
    ClientMsgEdi->setObjectName(QStringLiteral("ClientMsgEdi"));
    message->addWidget(ClientMsgEdi);
    status->addWidget(Panel1);
    // The stretch of 1 gives the message all the width left beside the icon, whose panel
    // RefreshCfg keeps at a fixed width.
    status->addWidget(Panel2, 1);
    layout->addWidget(StatusPanel);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->setTabPosition(QTabWidget::South);
    ServersPage = new QWidget(PageControl);
    ServersPage->setObjectName(QStringLiteral("ServersPage"));
    FilesPage = new QWidget(PageControl);
    FilesPage->setObjectName(QStringLiteral("FilesPage"));
    StatPage = new QWidget(PageControl);
    StatPage->setObjectName(QStringLiteral("StatPage"));
    PageControl->addTab(ServersPage, QStringLiteral("Uživatelé"));
    PageControl->addTab(FilesPage, QStringLiteral("Tabulky"));
    PageControl->addTab(StatPage, QStringLiteral("Statistika"));
    layout->addWidget(PageControl, 1);
    // Only the users' tree allows a multiple selection, since a message can go to several users at
    // once.
    ServersTree = NewTree(ServersPage, QStringLiteral("ServersTree"), 2, true);
    TablesTree = NewTree(FilesPage, QStringLiteral("TablesTree"), 1, false);
    StatTree = NewTree(StatPage, QStringLiteral("StatTree"), 1, false);

    QMenu* menu = TWXPopupMenu();
    // Both commands and the separator are inserted before the action that was first, so they end
    // up on top in the order of the calls. With an empty menu first is null and Qt appends them
    // instead.
    QAction* first = menu->actions().isEmpty() ? nullptr : menu->actions().first();
    mniSendMessage = new QAction(QStringLiteral("Poslat zprávu"), menu);
    mniSendMessage->setObjectName(QStringLiteral("mniSendMessage"));
    mniSendMessage->setToolTip(
        QStringLiteral("Poslat zprávu vybranému uživateli (všem na serveru a všech podřízených serverech)"));
    mniArchive = new QAction(QStringLiteral("Archiv změn"), menu);
    mniArchive->setObjectName(QStringLiteral("mniArchive"));
    mniArchive->setToolTip(QStringLiteral("Vybrané archivní změny pro zvoleného uživatele (server)"));
    menu->insertAction(first, mniSendMessage);
    menu->insertAction(first, mniArchive);
    menu->insertSeparator(first);
    connect(mniSendMessage, &QAction::triggered, this, &TTwSync::mniSendMessageClick);
    connect(mniArchive, &QAction::triggered, this, &TTwSync::mniArchiveClick);

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(RefreshInterval);
    connect(Timer, &QTimer::timeout, this, &TTwSync::Update);
}

// Allows docks 2 and 3 and starts in dock 3, so the starting dock must stay among the bits passed
// to SetDockPlaces.
void TTwSync::SetProperties()
{
    if (ToolWin())
        ToolWin()->setWindowTitle(QStringLiteral("Synchronizace"));
    SetDockPlaces(DockAreaBit(2) | DockAreaBit(3));
    FDockRow = 0;
    FDockPos = 2;
    FLastDock = 3;
    SetCurrentDock(3);
    ImageIndex = Image;
    DefaultVisible = false;
    if (ToolWin()) {
        ToolWin()->Resizeable = true;
        ToolWin()->Stretch = true;
    }
}

// Takes over the synchronization messages for as long as the window is active; Deactivate gives
// them up again.
void TTwSync::Activate()
{
    TMapToolWindow::Activate();
    if (const IAscPtr asc = Asc()) {
        // The service keeps the handler, so it holds a QPointer rather than this: once the window
        // is destroyed the pointer is null and a late message is dropped.
        QPointer<TTwSync> self(this);
        asc->SetReceiveMessage(mtSynchronization, [self](uint32_t Sender, const QString& Msg) {
            if (self)
                self->ReceiveActionMsg(Sender, Msg);
        });
    }
}

void TTwSync::Deactivate()
{
    // An empty handler replaces the one set in Activate, before the base class deactivates the
    // window.
    if (const IAscPtr asc = Asc())
        asc->SetReceiveMessage(mtSynchronization, {});
    TMapToolWindow::Deactivate();
}

void TTwSync::DoOnShow(QWidget* Host)
{
    TMapToolWindow::DoOnShow(Host);
    // Update is called at once as well, otherwise the window would show old data until the first
    // tick, ten seconds later.
    Timer->start();
    Update();
}

void TTwSync::DoOnHide(QWidget* Host)
{
    TMapToolWindow::DoOnHide(Host);
    // Stops the regular queries to the service while nobody can see the answer.
    Timer->stop();
}

void TTwSync::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TMapToolWindow::LoadConfiguration(Cfg, Section);
    if (!Cfg)
        return;
    // A layout that cannot be read is logged and the window goes on with what was loaded so far;
    // the trees after the failing one keep their present layout.
    try {
        // The stored page is forced into the existing ones: with three pages, 7 becomes 2 and -1
        // becomes 0.
        PageControl->setCurrentIndex(
            qBound(0, int(Cfg->ReadInteger(Section, QStringLiteral("ActivePageIndex"), 0)), PageControl->count() - 1));
        TCustomIniFile* ini = Cfg->GetIniFileObject();
        ServersTree->LoadLayout(ini, Section + QStringLiteral("\\ServersTree"), false);
        // The key "TablesTreeTree" must stay the same here and in SaveConfiguration, or the stored
        // layout of the tables is no longer found.
        TablesTree->LoadLayout(ini, Section + QStringLiteral("\\TablesTreeTree"), false);
        StatTree->LoadLayout(ini, Section + QStringLiteral("\\StatTree"), false);
    } catch (const std::exception& e) {
        WriteLogLine(mtErr, QStringLiteral("TTwSync.LoadConfiguration: ") + QString::fromUtf8(e.what()));
    }
}

void TTwSync::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TMapToolWindow::SaveConfiguration(Cfg, Section);
    if (!Cfg)
        return;
    Cfg->WriteInteger(Section, QStringLiteral("ActivePageIndex"), PageControl->currentIndex());
    TCustomIniFile* ini = Cfg->GetIniFileObject();
    ServersTree->SaveLayout(ini, Section + QStringLiteral("\\ServersTree"), false);
    TablesTree->SaveLayout(ini, Section + QStringLiteral("\\TablesTreeTree"), false);
    StatTree->SaveLayout(ini, Section + QStringLiteral("\\StatTree"), false);
}

void TTwSync::RefreshCfg()
{
    TMapToolWindow::RefreshCfg();
    const int size = ConfiguredControlSize();
    ServersTree->Header().Columns().Items(0)->SetWidth(Scaled(size, 20));
    StatusPanel->setFixedHeight(Scaled(size, 21));
    Panel1->setFixedWidth(Scaled(size, 21));
    for (QWidget* w : {static_cast<QWidget*>(ClientMsgEdi), static_cast<QWidget*>(PageControl)}) {
        QFont font = w->font();
        // QFont accepts only point sizes above zero, so a very small control size still gives 1.
        font.setPointSize(std::max(1, Scaled(size, 8)));
        w->setFont(font);
    }
    Update();
}

void TTwSync::UpdateControls()
{
    TMapToolWindow::UpdateControls();
    const ISysAdminMgrPtr admin = SysAdmin();
    const IRightsMgrPtr rights = admin ? admin->Rights() : nullptr;
    // Without the administration service or its rights the command is hidden, the same as for a
    // user who lacks the right.
    mniArchive->setVisible(rights && rights->HasRight(ShowArchiveRight));
}

void TTwSync::MenuPopup()
{
    TMapToolWindow::MenuPopup();
    // Has to come before the lines below: it sets the archive command's visibility from the right
    // afresh, and they only narrow it to the users' page. Without it, a command hidden on another
    // page would stay hidden.
    UpdateControls();
    const bool users = PageControl->currentWidget() == ServersPage;
    mniSendMessage->setVisible(users);
    mniArchive->setVisible(users && mniArchive->isVisible());
}

// Null for a null tree or node, so callers may pass FocusedNode or a handler's node untested. The
// result points into the node and must not be kept across a Rebuild, which clears the tree.
const TTwSync::TSyncNode* TTwSync::NodeOf(const TcrTreeView* Tree, PVirtualNode Node) const
{
    return Tree && Node ? Tree->GetNodeData<TSyncNode>(Node) : nullptr;
}

// A null Parent puts the node at the top level. The node gets its own copy of the data.
PVirtualNode TTwSync::AddNode(TcrTreeView* Tree, PVirtualNode Parent, const TSyncNode& Node)
{
    const PVirtualNode node = Tree->AddChild(Parent);
    node->Data = Node;
    return node;
}

// Refills a tree without losing the user's view of it: the body layout goes into an in-memory
// store before Clear and comes back after Fill. Name only has to match between the two calls, as
// the store lives no longer than this method.
void TTwSync::Rebuild(TcrTreeView* Tree, const QString& Name, const std::function<void()>& Fill)
{
    TMemIniFile store;
    Tree->BeginUpdate();
    // The guard ends the update even when Fill throws, otherwise the tree would stay frozen.
    const auto done = qScopeGuard([Tree] { Tree->EndUpdate(); });
    Tree->SaveBodyLayout(&store, Name, false);
    Tree->Clear();
    Fill();
    Tree->LoadBodyLayout(&store, Name, false);
}

void TTwSync::PaintState()
{
    const TAplikRes* res = AplikRes();
    // The picture is a square of the larger image side, so images of 16 by 18 give 18. Until the
    // images are loaded it is a blank square of 16 in the button colour.
    const int side = res && res->ImagesGUI.Loaded() ? std::max(res->ImagesGUI.Width(), res->ImagesGUI.Height()) : 16;
    QPixmap picture(side, side);
    picture.fill(palette().color(QPalette::Button));
    if (res && res->ImagesGUI.Loaded()) {
        QPainter painter(&picture);
        res->ImagesGUI.Draw(painter, StateImage(FState), 0, 0, true);
    }
    ClientModeIco->setPixmap(picture);
    // Keeps the index readable on the label, since a pixmap no longer tells which image it was
    // drawn from.
    ClientModeIco->setProperty("ImageIndex", StateImage(FState));
}

// Fetches one answer and shows it everywhere. The values set beforehand are what the window shows
// when there is no service: the error state and the text that no connection was made.
void TTwSync::Update()
{
    // The trees are made in DoOnCreate; a call before that has nothing to fill.
    if (!ServersTree)
        return;
    TSyncProjectState state = psError;
    QString message = NoConnection;
    TSyncProjectTables tables;
    TSyncOnlineInfo online;
    TSyncProjectStat stat;
    TSyncInfoState answer = sisError;
    if (const IAscPtr asc = Asc())
        answer = asc->SyncInfo(asc->GetDbProxy(ltGrf), state, message, tables, online, stat);
    if (answer == sisError) {
        // Nothing of a failed answer is shown but its state and message.
        state = psError;
        // With both lists empty the first two trees come out empty below; the statistics are held
        // back by their own test of answer.
        tables.clear();
        online.clear();
    }
    FState = state;
    PaintState();
    // The label gets the message on one line, while the tooltip keeps its line breaks.
    ClientMsgEdi->setText(QString(message).replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
    ClientMsgEdi->setToolTip(message);

    Rebuild(ServersTree, QStringLiteral("ServersTree"), [&] {
        // A pair with first 0 is a server and second its Id; otherwise first is the server of the
        // user in second. So (0, 5) and (5, 12) give server 5 with user 12 under it. Servers are
        // added in a pass of their own, so the order of the pairs does not matter.
        QList<PVirtualNode> roots;
        for (const TSyncOnlinePair& pair : online)
            if (pair.first == 0)
                roots << AddNode(ServersTree, nullptr,
                                 {roots.isEmpty() ? FirstServerImage : ServerImage, 0, pair.second, 0,
                                  InfoName(uikServer, pair.second)});
        for (const TSyncOnlinePair& pair : online) {
            if (pair.first == 0)
                continue;
            // Stays null when the user's server is not in the list; the user then appears at the
            // top level instead of being lost.
            PVirtualNode parent = nullptr;
            for (const PVirtualNode root : roots)
                if (NodeOf(ServersTree, root)->Id == pair.first)
                    parent = root;
            AddNode(ServersTree, parent, {UserImage, pair.first, pair.second, 0, InfoName(uikUser, pair.second)});
        }
    });
    Rebuild(TablesTree, QStringLiteral("TablesTree"), [&] {
        const auto image = [&](const TSyncProjectTable& Table) {
            // Access counts only while the project runs; in every other state all tables show the
            // stopped image.
            return state != psRun ? TableStoppedImage : Table.Access ? TableAccessImage : TableReadOnlyImage;
        };
        // Names without "_" become the top level first, so that the second pass finds them
        // wherever they stand in the list.
        QList<PVirtualNode> roots;
        for (const TSyncProjectTable& table : tables)
            if (!table.Name.contains(QLatin1Char('_')))
                roots << AddNode(TablesTree, nullptr, {image(table), 0, 0, 0, table.Name});
        for (const TSyncProjectTable& table : tables) {
            if (!table.Name.contains(QLatin1Char('_')))
                continue;
            // The part before the first "_" names the parent, compared without regard to case:
            // "Abc_X_Y" goes under "abc". The tree has two levels at most, and a table without
            // such a parent stays at the top.
            const QString head = table.Name.section(QLatin1Char('_'), 0, 0);
            PVirtualNode parent = nullptr;
            for (const PVirtualNode root : roots)
                if (NodeOf(TablesTree, root)->Text.toLower().localeAwareCompare(head.toLower()) == 0)
                    parent = root;
            AddNode(TablesTree, parent, {image(table), 0, 0, 0, table.Name});
        }
    });
    Rebuild(StatTree, QStringLiteral("StatTree"), [&] {
        // After a failed answer the page stays empty, as zeros would look like real counts.
        if (answer == sisError)
            return;
        const QStringList lines = {
            QStringLiteral("Počet akcí: ") + Grouped(stat.ActionCount) + QStringLiteral(" (") +
                Grouped(stat.ActionPartCount) + QStringLiteral(" zázn.)"),
            QStringLiteral("Zaslané dotazy: ") + Grouped(stat.RequestSendCount) + QStringLiteral(" (") +
                Grouped(stat.RequestSendPartCount) + QStringLiteral(" zázn.)"),
            QStringLiteral("Čekající dotazy: ") + Grouped(stat.RequestWaitingCount) + QStringLiteral(" (") +
                Grouped(stat.RequestWaitingPartCount) + QStringLiteral(" zázn.)"),
            QString(),
            QStringLiteral("Vyřízeno zpráv: ") + Grouped(stat.MsgCount),
            QStringLiteral("Přijato: ") + Grouped(stat.Income) + QStringLiteral(" B"),
            QStringLiteral("Odesláno: ") + Grouped(stat.Outcome) + QStringLiteral(" B"),
            QStringLiteral("Poslední připojení: ") + DateTimeToStr(stat.LastTime),
            QString(),
            QStringLiteral("Zahájeno: ") + DateTimeToStr(stat.StartTime),
            QStringLiteral("Synchronizováno: ") + DateTimeToStr(stat.LastSyncTime),
        };
        // Image -1 means no image; the empty strings in the list become blank rows that separate
        // the groups.
        for (const QString& line : lines)
            AddNode(StatTree, nullptr, {-1, 0, 0, 0, line});
    });
}

// Reports one action received: each readable message goes to the main window's status line, and a
// text without a root element is ignored.
void TTwSync::ReceiveActionMsg(uint32_t Sender, const QString& Params)
{
    (void)Sender;
    const IXmlDocumentPtr doc = TXmlDocument::CreateFromXml(Params);
    const IXmlNodePtr root = doc ? doc->DocumentElement() : nullptr;
    if (!root)
        return;
    const QString id = MessageValue(root, QStringLiteral("Id"));
    const QString name = MessageValue(root, QStringLiteral("Name"));
    const QString error = MessageValue(root, QStringLiteral("Error"));
    // A missing or unreadable number gives user 0.
    const uint32_t user = MessageValue(root, QStringLiteral("User")).toUInt();
    const ISysAdminMgrPtr admin = SysAdmin();
    const QString userName = admin ? admin->GetUserName(user) : QString::number(user);
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    if (IMapMainForm* main = gui ? gui->GetMainForm() : nullptr)
        main->StatusMessage(QStringLiteral("Přijata akce č. ") + id + QStringLiteral(" - ") + name + QLatin1Char(' ') +
                           error + QStringLiteral(" (") + userName + QLatin1Char(')'));
    // The box interrupts only the user whose own action failed; others see the error in the status
    // line alone.
    if (admin && user == admin->ActiveUser() && !error.isEmpty())
        MessageError(QStringLiteral("Akce č. ") + id + QStringLiteral(" - ") + name.toHtmlEscaped() +
                     QStringLiteral("<br>") + error.toHtmlEscaped());
}

void TTwSync::mniSendMessageClick()
{
    const std::vector<PVirtualNode> selected = ServersTree->Selection();
    if (selected.empty())
        return;
    const IAscPtr asc = Asc();
    const ISysAdminMgrPtr admin = SysAdmin();
    const uint32_t ownUser = admin ? admin->ActiveUser() : 0;
    const uint32_t ownServer = asc ? asc->ServerId() : 0;
    // Parallel lists: the same index in both names one recipient. The ids are copied before the
    // dialog opens, because the timer may rebuild the tree and free its nodes while the user is
    // typing.
    TCardinalDynArray servers;
    TCardinalDynArray users;
    for (const PVirtualNode n : selected) {
        const TSyncNode* node = NodeOf(ServersTree, n);
        // Server rows are skipped, and so is the user's own session. That takes both ids to match,
        // so the same user connected to another server still gets the message.
        if (!node || node->ImageIndex != UserImage || (node->Id == ownUser && node->Server == ownServer))
            continue;
        servers << node->Server;
        users << node->Id;
    }
    if (users.isEmpty()) {
        MessageWarning(QStringLiteral("Není vybrán žádný uživatel!"));
        return;
    }
    QString text;
    // The title shows the number of recipients left after the skipping, not of the selected rows;
    // cancelling sends nothing.
    if (!TInputEditDlg::ExecuteMemo(QStringLiteral("Poslat zprávu (") + QString::number(users.size()) +
                                        QLatin1Char(')'),
                                    QStringLiteral("Text"), 200, 60, text, ipRequired))
        return;
    // A successful sending ends silently. What reaches the box is either the service's own error
    // or, without a service, the missing connection.
    QString error;
    if (!asc)
        error = NoConnection;
    else if (asc->SyncSendMsg(servers, users, text, error))
        return;
    MessageError(error);
}

// Opens the action browser for the focused user, not for the whole selection; on a server row or
// with no focus nothing happens.
void TTwSync::mniArchiveClick()
{
    const TSyncNode* node = NodeOf(ServersTree, ServersTree->FocusedNode());
    if (!node || node->ImageIndex != UserImage)
        return;
    const ILayerGRFPtr layer = GrfLayer();
    QVariantMap params;
    params.insert(QStringLiteral("DatabaseName"), layer ? layer->WorkDatabaseName() : QString());
    params.insert(QStringLiteral("TableName"), QStringLiteral("Archive"));
    params.insert(QStringLiteral("Caption"), QString(QStringLiteral("pro uživatele ") + node->Text));
    // Filters by the user's Id alone, as in "User=12", so the server under which the user is
    // listed plays no part.
    params.insert(QStringLiteral("Filter"), QString(QStringLiteral("User=") + QString::number(node->Id)));
    // The browser is created by its registered class name, so this window needs no include of it;
    // the name and the parameter keys must match those of RegisterArchiveBrowsers.
    RunClassCreator(QStringLiteral("TArchiveActDlg"), params, QStringLiteral("TTwSync"));
}
