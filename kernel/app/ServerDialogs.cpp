/*
 * Two modal dialogs over the server connection that the global Map hands out. The session list
 * replaces the connection's handler for mtUpdateClients while it exists, passes each announcement
 * on to the handler it found, and refills its tree from a fresh copy of the server's table; its
 * actions then post messages to the selected rows. The module list is filled once the form is
 * shown, by parsing XML from the server, and asks for further text when a row gets the focus or
 * the statistics button is clicked. Both work without a connection, showing empty lists.
 */
#include "kernel/app/ServerDialogs.h"

#include "kernel/base/DateTime.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/Xml.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/HtmlReport.h"
#include "kernel/forms/SortableList.h"
#include "kernel/forms/InputEditDlg.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

// Paths into the tree of rights, from the outermost group to the single right. UpdateActions looks
// them up through HasRight, so a changed name here silently disables the action.
const QStringList TfrmConnectedClients::SendMessageRight = {
    QStringLiteral("SystemMnu"), QStringLiteral("ConnectedClients"), QStringLiteral("SendMessage")};
const QStringList TfrmConnectedClients::HaltRelationRight = {
    QStringLiteral("SystemMnu"), QStringLiteral("ConnectedClients"), QStringLiteral("HaltRelation")};

namespace {

// The connection is fetched anew at each use instead of being kept in a member. It is null when
// there is no Map, so callers test the result first.
IAscPtr Asc()
{
    return Map ? Map->GetAsc() : nullptr;
}

// A missing Map, administration service or rights object counts as a refusal, so the actions stay
// disabled rather than open to everybody.
bool HasRight(const QStringList& Path)
{
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    const auto rights = admin ? admin->Rights() : nullptr;
    return rights && rights->HasRight(Path);
}

// Expects a real date. Callers with an optional time test for zero first, as CellText does for
// LoginTime.
QString TimeText(double Time)
{
    return DateTimeToQDateTime(Time).toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

// Headers and widths are parallel to the column numbers used in CellText and Compare. A new column
// needs an entry in both arrays, a case in CellText and a higher bound in the constructor's loop.
const char* const cHeaders[] = {"Aktivní uživatel", "Jméno zařízení",  "IP adresa",  "Datum a čas připojení",
                                "Jméno uživatele",  "Datum a čas přihlášení", "Aplikace", "Typ aplikace", "Verze"};
const int cWidths[] = {22, 122, 100, 140, 110, 140, 100, 100, 140};
// Indexed directly by AppPlatform, so the order must follow that enumeration and each value below
// AppPlatformCount needs its entry.
const char* const cPlatforms[] = {"mapa", "i-mapa", "přenosný", "nástroj", "sdílení", "servisní"};

// Index of the picture that marks this program's own session in column 0.
constexpr int cOwnImage = 70;

} // namespace

TfrmConnectedClients::TfrmConnectedClients(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("frmConnectedClients"));
    setWindowTitle(QStringLiteral("Aktivní relace"));
    auto* tools = new QToolBar(this);
    actSendMessage = new QAction(QStringLiteral("Poslat zprávu vybraným klientům..."), this);
    actSendMessage->setObjectName(QStringLiteral("actSendMessage"));
    actSendMessage->setToolTip(QStringLiteral("Pošle zprávu vybraným mapovým uživatelům mimo aktivního"));
    SetActionImage(actSendMessage, 184);
    actHaltRelation = new QAction(QStringLiteral("Ukončit vybrané relace"), this);
    actHaltRelation->setObjectName(QStringLiteral("actHaltRelation"));
    actHaltRelation->setToolTip(QStringLiteral("Ukončí vybrané mapové relace mimo aktivní"));
    SetActionImage(actHaltRelation, 185);
    tools->addAction(actSendMessage);
    tools->addAction(actHaltRelation);
    connect(actSendMessage, &QAction::triggered, this, &TfrmConnectedClients::actSendMessageExecute);
    connect(actHaltRelation, &QAction::triggered, this, &TfrmConnectedClients::actHaltRelationExecute);

    // The section name must be set before FormStorage is handed to MakeSortableList below.
    FormStorage.Section = objectName();
    trvClients = new TcrTreeView(this);
    trvClients->setObjectName(QStringLiteral("trvClients"));
    pmnHeader = new TcrTVHeaderPopupMenu(this);
    pmnHeader->setObjectName(QStringLiteral("pmnHeader"));
    MakeSortableList(*trvClients, *pmnHeader, FormStorage);
    TVTHeader& header = trvClients->Header();
    for (int c = 0; c < 9; ++c) {
        header.Columns().Add();
        TcrTreeViewColumn* col = trvClients->Column(c);
        col->SetText(QString::fromUtf8(cHeaders[c]));
        col->SetWidth(cWidths[c]);
        // Exactly the columns for which Compare has a case. A sortable column without one would
        // treat all rows as equal.
        col->SetSortable(c >= 1 && c <= 6);
    }
    header.SetSortColumn(1);
    header.SetMainColumn(1);
    trvClients->setSelectionMode(QAbstractItemView::ExtendedSelection);
    trvClients->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The tree shares the toolbar's action objects, so its context menu consists of them and
    // UpdateActions switches both places at once.
    trvClients->addAction(actSendMessage);
    trvClients->addAction(actHaltRelation);
    trvClients->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The callbacks read the record stored in the node, not FClients. Text is left as it came when
    // the node has no record.
    trvClients->OnGetText = [this](TCustomVirtualStringTree*, PVirtualNode Node, int Column, TVSTTextType,
                                   QString& Text) {
        if (const TClientData* c = Client(Node))
            Text = CellText(*c, Column);
    };
    // State and overlay pictures are asked for through the same callback, so they are excluded;
    // otherwise the mark would be drawn for them as well.
    trvClients->OnGetImageIndex = [this](TCustomVirtualStringTree*, PVirtualNode Node, TVTImageKind Kind, int Column,
                                         bool&, int& Image) {
        const TClientData* c = Client(Node);
        if (c && Column == 0 && Kind != ikState && Kind != ikOverlay && c->CID == FOwnCID)
            Image = cOwnImage;
    };
    // A node without a record compares as equal to any other, which keeps Compare free of null
    // checks.
    trvClients->OnCompareNodes = [this](TCustomVirtualStringTree*, PVirtualNode A, PVirtualNode B, int Column,
                                        int& Result) {
        const TClientData* a = Client(A);
        const TClientData* b = Client(B);
        Result = a && b ? Compare(*a, *b, Column) : 0;
    };
    // Focus and selection can change independently, for example when Ctrl+click removes a row from
    // the selection, so both signals lead to UpdateActions.
    trvClients->OnFocusChanged = [this](TCustomVirtualStringTree*, PVirtualNode, int) { UpdateActions(); };
    connect(trvClients->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TfrmConnectedClients::UpdateActions);

    stbClients = new QLabel(this);
    stbClients->setObjectName(QStringLiteral("stbClients"));
    auto* close = new QPushButton(QStringLiteral("Zavřít"), this);
    connect(close, &QPushButton::clicked, this, [this] { done(1); });
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(stbClients, 1);
    bottom->addWidget(close);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(tools);
    lay->addWidget(trvClients, 1);
    lay->addLayout(bottom);
    resize(900, 400);

    // The server's announcements of changed sessions still reach whoever
    // listened before; the list follows them while the dialog is open.
    if (const IAscPtr asc = Asc()) {
        // Needed before the first Reload, because both the own-session mark and the state of the
        // actions compare against it.
        FOwnCID = asc->OwnCID();
        // The previous handler must be saved before it is replaced: the new one calls it, and the
        // destructor puts it back.
        FOldReceiveMessage = asc->GetReceiveMessage(mtUpdateClients);
        asc->SetReceiveMessage(mtUpdateClients, [this](uint32_t Sender, const QString& Msg) {
            if (FOldReceiveMessage)
                FOldReceiveMessage(Sender, Msg);
            // Runs after the earlier listener, so whatever that one does with the announcement is
            // done before the list is read again.
            Reload();
        });
        // The table as the server has it now: a session whose program died
        // since the last announcement is not shown.
        asc->UpdateClients();
    }
    // Called even without a connection, so that the count shows 0 and the actions get disabled.
    Reload();
}

// The installed handler captures this, so it must be gone before the members are. Restoring the
// saved one also gives the earlier listener its direct place back. This presumes that dialogs
// following the same message are closed in reverse order of opening.
TfrmConnectedClients::~TfrmConnectedClients()
{
    if (const IAscPtr asc = Asc())
        asc->SetReceiveMessage(mtUpdateClients, FOldReceiveMessage);
}

void TfrmConnectedClients::Execute()
{
    // The dialog lives on the stack, so the message handler is installed just for the duration of
    // this call.
    TfrmConnectedClients dlg;
    dlg.DoExecute();
}

// The record belongs to the tree, which Reload clears. Do not keep the pointer across a Reload.
const TClientData* TfrmConnectedClients::Client(PVirtualNode Node) const
{
    return trvClients->GetNodeData<TClientData>(Node);
}

// Also supplies the sort key of the text columns in Compare, so a changed wording here can change
// the order of rows. Column 0 has no text, just the picture.
QString TfrmConnectedClients::CellText(const TClientData& Client, int Column)
{
    switch (Column) {
    case 1:
        return Client.DeviceName;
    case 2:
        return Client.BindingIp;
    case 3:
        return TimeText(Client.ConnectTime);
    case 4:
        // A LoginTime of 0 means nobody has logged in. A map session then says so in words, while
        // for other platforms the cell stays empty.
        if (Client.LoginTime > 0)
            return Client.UserName;
        return Client.AppPlatform == apMap ? QStringLiteral("Uživatel nepřihlášen") : QString();
    case 5:
        return Client.LoginTime > 0 ? TimeText(Client.LoginTime) : QString();
    case 6:
        return Client.AppName;
    case 7:
        // The range test guards the array against a platform number that this program does not
        // know; such a session gets an empty cell.
        return Client.AppPlatform < AppPlatformCount ? QString::fromUtf8(cPlatforms[Client.AppPlatform]) : QString();
    case 8:
        return Client.VersionInfo;
    default:
        return QString();
    }
}

// Returns a negative number, zero or a positive number for ascending order. Columns outside 1 to 6
// give 0.
int TfrmConnectedClients::Compare(const TClientData& A, const TClientData& B, int Column)
{
    // Times are counted in days, so a second is 1/86400, about 0.0000116. Two logins 0.4 s apart
    // give 0, while 10:00:00 against 10:00:05 gives -1. A session without login has time 0 and
    // comes before those with one.
    const auto times = [](double X, double Y) {
        if (std::abs(X - Y) < 1.0 / SecsPerDay)
            return 0;
        return X < Y ? -1 : 1;
    };
    switch (Column) {
    case 1:
    case 2:
    case 4:
    case 6:
        // Compares what the user sees: in column 4 the sessions without login are ordered by their
        // substitute text or by an empty one.
        return CellText(A, Column).compare(CellText(B, Column), Qt::CaseInsensitive);
    case 3:
        return times(A.ConnectTime, B.ConnectTime);
    case 5:
        return times(A.LoginTime, B.LoginTime);
    default:
        return 0;
    }
}

// Rebuilds the list completely instead of merging changes. The nodes are new afterwards, so no
// earlier node pointer may be used.
void TfrmConnectedClients::Reload()
{
    const IAscPtr asc = Asc();
    trvClients->BeginUpdate();
    FClients = asc ? asc->ClientDataTable() : TClientDataTable{};
    trvClients->Clear();
    // Each node gets its own copy of the record, wrapped in std::any. FClients remains a separate
    // copy, used here for the count.
    std::vector<std::any> data;
    for (const TClientData& c : FClients)
        data.emplace_back(c);
    trvClients->AddChildren(nullptr, std::move(data));
    // New nodes arrive in the server's order, so they are sorted before the update ends and the
    // tree repaints.
    trvClients->SortTree(1, sdAscending);
    trvClients->EndUpdate();
    stbClients->setText(QStringLiteral(" Počet aktivních relací : ") + QString::number(FClients.size()));
    // The old selection went with the old nodes, so the actions must be judged again.
    UpdateActions();
}

void TfrmConnectedClients::UpdateActions()
{
    QList<PVirtualNode> selected;
    // The list is flat: sessions are direct children of the root, and walking the siblings reaches
    // all of them.
    for (PVirtualNode n = trvClients->GetFirstChild(trvClients->RootNode()); n; n = trvClients->GetNextSibling(n))
        if (trvClients->Selected(n))
            selected << n;
    const auto allowed = [&](const QStringList& Right) {
        if (!HasRight(Right))
            return false;
        // A single row must be another session running on the map platform. With two rows
        // selected, the own one and another, the action is enabled and PostToSelected skips the
        // own one. An empty selection falls through to false.
        if (selected.size() == 1) {
            const TClientData* c = Client(selected.first());
            return c && c->CID != FOwnCID && c->AppPlatform == apMap;
        }
        // Several sessions: this program's own is left out when posting.
        for (PVirtualNode n : selected)
            if (const TClientData* c = Client(n); c && c->CID != FOwnCID)
                return true;
        return false;
    };
    actSendMessage->setEnabled(allowed(SendMessageRight));
    actHaltRelation->setEnabled(allowed(HaltRelationRight));
}

void TfrmConnectedClients::PostToSelected(TAscMsgType MsgType, const QString& Params)
{
    const IAscPtr asc = Asc();
    if (!asc)
        return;
    // Skipping FOwnCID here is what keeps this program from ending itself when its own row is part
    // of the selection.
    for (PVirtualNode n = trvClients->GetFirstChild(trvClients->RootNode()); n; n = trvClients->GetNextSibling(n))
        if (const TClientData* c = Client(n); c && trvClients->Selected(n) && c->CID != FOwnCID)
            asc->PostMessage(c->CID, MsgType, Params);
}

void TfrmConnectedClients::actSendMessageExecute()
{
    QString text;
    TInputEditDlg dlg;
    dlg.AddMemo(QStringLiteral("Text"), 200, 60, text, ipRequired);
    if (!dlg.Execute(QStringLiteral("Poslat zprávu")))
        return;
    // The selection is read now, after the input dialog has closed, not at the moment the action
    // was started.
    PostToSelected(mtDialog, text);
}

void TfrmConnectedClients::actHaltRelationExecute()
{
    // Ending a session needs a confirmation. The message itself carries no parameters, its type
    // says everything.
    if (MessageQuestion(QStringLiteral("Chcete vybrané relace skutečně ukončit?")))
        PostToSelected(mtHalt, QString());
}

// ---- TPluginInfoDlg ----------------------------------------------------------------------

TPluginInfoDlg::TPluginInfoDlg(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("PluginInfoDlg"));
    setWindowTitle(QStringLiteral("Moduly serveru"));
    Tree = new TcrTreeView(this);
    Tree->setObjectName(QStringLiteral("Tree"));
    const std::pair<const char*, int> cols[] = {{"Jméno", 250}, {"Verze", 100}, {"Stav", 130}};
    for (const auto& [text, width] : cols) {
        TVirtualTreeColumn* col = Tree->Header().Columns().Add();
        col->SetText(QString::fromUtf8(text));
        col->SetWidth(width);
    }
    // The version is put together again from its numbers, so "3.12.7" in the XML is displayed as
    // "3.12". Every column after the second shows the status.
    Tree->OnGetText = [](TCustomVirtualStringTree* Sender, PVirtualNode Node, int Column, TVSTTextType,
                         QString& Text) {
        if (const auto* p = Sender->GetNodeData<TPlugin>(Node))
            Text = Column == 0   ? p->Name
                   : Column == 1 ? QStringLiteral("%1.%2").arg(p->Major).arg(p->Minor)
                                 : p->Status;
    };
    Tree->OnGetImageIndex = [](TCustomVirtualStringTree* Sender, PVirtualNode Node, TVTImageKind Kind, int Column,
                               bool&, int& Image) {
        if (const auto* p = Sender->GetNodeData<TPlugin>(Node); p && Column == 0 && Kind != ikState && Kind != ikOverlay)
            Image = p->Active ? 199 : 202;
    };
    // Details are requested one module at a time, when its row gets the focus. InfoEdi is created
    // further down, which is sufficient because rows are not added until FormShown.
    Tree->OnFocusChanged = [this](TCustomVirtualStringTree*, PVirtualNode Node, int) {
        const auto* p = Tree->GetNodeData<TPlugin>(Node);
        const IAscPtr asc = Asc();
        InfoEdi->setPlainText(p && asc ? asc->PluginInfo(p->Id) : QString());
    };
    InfoEdi = new QPlainTextEdit(this);
    InfoEdi->setObjectName(QStringLiteral("InfoEdi"));
    InfoEdi->setReadOnly(true);
    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(Tree);
    split->addWidget(InfoEdi);
    sbtStatis = new QPushButton(QStringLiteral("Statistické údaje modulů"), this);
    sbtStatis->setObjectName(QStringLiteral("sbtStatis"));
    connect(sbtStatis, &QPushButton::clicked, this, &TPluginInfoDlg::sbtStatisClick);
    auto* close = new QPushButton(QStringLiteral("Zavřít"), this);
    connect(close, &QPushButton::clicked, this, [this] { done(1); });
    StatusBar = new QLabel(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(sbtStatis);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(split, 1);
    lay->addLayout(buttons);
    lay->addWidget(StatusBar);
    resize(520, 420);
}

void TPluginInfoDlg::Execute()
{
    TPluginInfoDlg dlg;
    dlg.DoExecute();
}

// Loading waits until the form is shown, when all the controls that LoadPlugins writes to exist.
void TPluginInfoDlg::FormShown()
{
    LoadPlugins();
}

// Works on text alone, without a connection. Child elements are taken whatever their name, and
// missing values turn into empty texts or zeros instead of dropping the module.
QList<TPluginInfoDlg::TPlugin> TPluginInfoDlg::ParsePlugins(const QString& Xml)
{
    QList<TPlugin> out;
    if (Xml.isEmpty())
        return out;
    TXmlDocument doc;
    if (!doc.LoadFromXml(Xml) || !doc.DocumentElement())
        return out;
    const IXmlNodePtr root = doc.DocumentElement();
    for (int i = 0; i < root->ChildCount(); ++i) {
        const IXmlNodePtr n = root->GetChildNodes(i);
        if (!n)
            continue;
        TPlugin p;
        // A malformed identifier gives a null QUuid; the module is still listed.
        p.Id = QUuid::fromString(n->GetChildValues(QStringLiteral("id")).toString());
        p.Name = n->GetChildValues(QStringLiteral("module-name")).toString();
        const QString version = n->GetChildValues(QStringLiteral("version")).toString();
        // Just the first two parts count: "3.12.7" gives 3 and 12, and "4" gives 4 and 0 because
        // an absent part converts to 0.
        p.Major = version.section(u'.', 0, 0).toInt();
        p.Minor = version.section(u'.', 1, 1).toInt();
        p.Status = n->GetChildValues(QStringLiteral("Status")).toString();
        const QString active = n->GetChildValues(QStringLiteral("active")).toString().trimmed();
        // Accepts "true" in any case and "1", with blanks around them removed. Anything else, such
        // as "yes" or a missing element, means inactive.
        p.Active = active.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0 || active == QLatin1String("1");
        out << p;
    }
    return out;
}

void TPluginInfoDlg::LoadPlugins()
{
    const IAscPtr asc = Asc();
    // No connection, an empty answer and unreadable XML all end as an empty list, shown as 0
    // modules with the statistics button disabled.
    const QList<TPlugin> plugins = ParsePlugins(asc ? asc->PluginList() : QString());
    Tree->BeginUpdate();
    Tree->Clear();
    std::vector<std::any> data;
    for (const TPlugin& p : plugins)
        data.emplace_back(p);
    Tree->AddChildren(nullptr, std::move(data));
    Tree->EndUpdate();
    StatusBar->setText(QStringLiteral(" Počet modulů: ") + QString::number(plugins.size()));
    sbtStatis->setEnabled(!plugins.isEmpty());
}

bool TPluginInfoDlg::StatisticsLines(const QString& Xml, QStringList& Lines)
{
    // Cleared before any check, so a failed call leaves no lines from earlier use.
    Lines.clear();
    TXmlDocument doc;
    if (Xml.isEmpty() || !doc.LoadFromXml(Xml) || !doc.DocumentElement())
        return false;
    // The server's captions and values are text, never markup of the page.
    const auto text = [](const QVariant& V) { return V.toString().toHtmlEscaped(); };
    Lines << QStringLiteral("<h1>Statistika zásuvných modulů</h1>");
    const IXmlNodePtr root = doc.DocumentElement();
    for (int i = 0; i < root->ChildCount(); ++i) {
        const IXmlNodePtr n = root->GetChildNodes(i);
        if (!n)
            continue;
        const QString name = n->Name();
        // An element is a module when its name is P followed by an ASCII digit: "P12" is one,
        // "Pocet" is a plain value. isDigit also accepts digits of other scripts, hence the limit
        // of 128. The length test comes first because name[1] needs two characters.
        const bool module = name.size() >= 2 && name[0] == u'P' && name[1].isDigit() && name[1].unicode() < 128;
        if (module) {
            Lines << QStringLiteral("<p>") << QStringLiteral("<u>Modul:</u>")
                  << QStringLiteral("<b>&nbsp;&nbsp;") + n->Caption().toHtmlEscaped() + QStringLiteral("</b>")
                  << QStringLiteral("</p>");
            // A module's values sit one level below it; anything nested deeper is not visited.
            for (int j = 0; j < n->ChildCount(); ++j) {
                const IXmlNodePtr c = n->GetChildNodes(j);
                if (!c)
                    continue;
                Lines << QStringLiteral("<p>")
                      << QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;") + c->Caption().toHtmlEscaped() +
                             QStringLiteral(":")
                      << QStringLiteral("&nbsp;&nbsp;") + text(c->Value()) << QStringLiteral("</p>");
            }
            Lines << QStringLiteral("<br>");
        } else {
            Lines << QStringLiteral("<p>") << n->Caption().toHtmlEscaped() + QStringLiteral(":")
                  << QStringLiteral("<b>&nbsp;&nbsp;") + text(n->Value()) + QStringLiteral("</b>")
                  << QStringLiteral("</p>");
        }
    }
    return true;
}

void TPluginInfoDlg::sbtStatisClick()
{
    const IAscPtr asc = Asc();
    const QString xml = asc ? asc->PluginStatistics() : QString();
    // An empty answer is passed over silently, whereas text that cannot be parsed is reported to
    // the user below.
    if (xml.isEmpty())
        return;
    QStringList lines;
    if (!StatisticsLines(xml, lines)) {
        MessageError(QStringLiteral("Chybný formát statistických údajů !"));
        return;
    }
    THtmlReport report(QStringLiteral("Statistika zásuvných modulů"));
    for (const QString& l : lines)
        report.Add(l);
    report.Show();
}
