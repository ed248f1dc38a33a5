/*
 * Lets the user pick a table, several tables or a new table's name from a tree of databases.
 * Execute hands the request to the dialog, and BeforeExecute makes one root node per database. A
 * database is opened when the tree asks for its children: LoadTables counts them and leaves their
 * records in FPending, from where OnInitNode moves each one into its node. Focusing a node asks
 * for a missing password, fills the status bar and switches the OK button. OkBtnClick builds the
 * answer in FTable or FTables, which Execute copies back to the caller.
 */
#include "kernel/ida/gui/OpenTableDlg.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/StoredPassword.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/Resources.h"
#include "kernel/controls/StatusBar.h"
#include "kernel/forms/InputEditDlg.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// Positions in the shared strip. The tree gets just these two pictures, in this order, so
// OnGetImageIndex answers 0 and 1 and not these numbers.
constexpr int DatabaseImage = 161;
constexpr int LockedTableImage = 68;

// Null without a Map or its manager; both Execute overloads that look up a session report a null
// one as an inactive connection and open no dialog.
IidaSessionPtr sessionNamed(const QString& Name)
{
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    return ida ? ida->GetSession(Name) : nullptr;
}

// Looks for the PATH entry among lines of the form key=value. The key is trimmed and compared
// without regard to case, and the line is cut at its first equals sign, so "Path =D:/a=b" gives
// "D:/a=b". Without such a line the path is empty.
QString databasePath(IidaSession& Session, const QString& Database)
{
    QStringList info;
    Session.DatabaseInfo(Database, info);
    for (const QString& line : info) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0 && line.left(eq).trimmed().compare(QStringLiteral("PATH"), Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return {};
}

// Gives an empty icon when the strip is absent or not loaded, so the tree's image list keeps both
// its places.
QIcon sharedImage(int Index)
{
    const TBtnImageList* images = SharedButtonImages();
    return images && images->Loaded() ? images->GetIcon(Index) : QIcon();
}

} // namespace

TOpenTableDlg::TOpenTableDlg(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("OpenTableDlg"));
    setWindowTitle(QStringLiteral("Výběr databáze a jména tabulky"));
    resize(434, 269);
    setMinimumSize(383, 170);
    // Takes the object name set above, so that name has to be set first and also names the section
    // of the stored placement.
    FormStorage.Section = objectName();

    Tree = new TcrTreeView(this);
    Tree->SetName(QStringLiteral("Tree"));
    Tree->Header().Columns().Add();
    Tree->Column(0)->SetWidth(430);
    QFont font(QStringLiteral("Verdana"));
    font.setPointSize(8);
    Tree->setFont(font);
    Tree->SetDefaultNodeHeight(19);
    Tree->SetIncrementalSearch(isAll);
    Tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TStringTreeOptions& options = Tree->TreeOptions();
    TVTSelectionOptions selection = options.SelectionOptions();
    selection.Include(toRightClickSelect);
    selection.Include(toExtendedFocus);
    options.SetSelectionOptions(selection);
    TVTMiscOptions misc = options.MiscOptions();
    misc.Include(toReadOnly);
    // A double click confirms the dialog here, so it must not expand or collapse the node as well.
    misc.Exclude(toToggleOnDblClick);
    options.SetMiscOptions(misc);
    // Two pictures of the shared strip: a database, and a table that wants
    // its password.
    Tree->SetImages({sharedImage(DatabaseImage), sharedImage(LockedTableImage)});

    Tree->OnGetText = [this](TCustomVirtualStringTree*, PVirtualNode Node, int, TVSTTextType, QString& CellText) {
        if (const TOpenTableNodeData* d = Data(Node))
            CellText = d->Name;
    };
    Tree->OnGetNodeName = [this](TcrCustomTreeView*, PVirtualNode Node, QString& NodeName) {
        if (const TOpenTableNodeData* d = Data(Node))
            NodeName = d->Name;
    };
    Tree->OnGetImageIndex = [this](TCustomVirtualStringTree*, PVirtualNode Node, TVTImageKind Kind, int, bool&,
                                   int& ImageIndex) {
        // A database always shows picture 0, a table picture 1 while it waits for its password;
        // other tables leave ImageIndex as it came.
        const TOpenTableNodeData* d = Data(Node);
        if (!d || (Kind != ikNormal && Kind != ikSelected))
            return;
        if (d->IsDatabase)
            ImageIndex = 0;
        else if (d->Error.Number == idaTblInvalidPassword)
            ImageIndex = 1;
    };
    Tree->OnPaintText = [this](TCustomVirtualStringTree*, QPainter& Canvas, PVirtualNode Node, int, TVSTTextType) {
        const TOpenTableNodeData* d = Data(Node);
        if (d && d->IsDatabase) {
            QFont bold = Canvas.font();
            bold.setBold(true);
            Canvas.setFont(bold);
        }
    };
    Tree->OnInitNode = [this](TCustomVirtualStringTree*, PVirtualNode Parent, PVirtualNode Node,
                              TVirtualNodeInitStates& States) {
        // A table made by its database's listing takes its record now.
        if (Parent) {
            // A child's Index is the position of its record in the parent's list, since LoadTables
            // counted exactly the records it stored there. Root nodes have no parent and already
            // got their data in BeforeExecute.
            const auto pending = FPending.find(Parent);
            if (pending != FPending.end() && Node->Index >= 0 && size_t(Node->Index) < pending->second.size())
                Node->Data = pending->second[size_t(Node->Index)];
        }
        // Read after the record was handed over; before that a new table node would have no data
        // to judge its state by.
        const TOpenTableNodeData* d = Data(Node);
        if (!d)
            return;
        // The database is marked as having children without being opened, so the user can expand
        // it and only then are its tables listed. A table with an error is disabled, except one
        // that lacks its password: it must stay open to focus, because focusing it brings up the
        // password question.
        if (d->IsDatabase)
            States.Include(ivsHasChildren);
        else if (d->Error.Number != idaNone && d->Error.Number != idaTblInvalidPassword)
            States.Include(ivsDisabled);
    };
    Tree->OnInitChildren = [this](TCustomVirtualStringTree*, PVirtualNode Node, int& ChildCount) {
        ChildCount = LoadTables(Node);
    };
    Tree->OnFocusChanged = [this](TCustomVirtualStringTree*, PVirtualNode Node, int) { TreeFocusChanged(Node); };
    // The button's state tells whether the focused node may be chosen, so a double click obeys the
    // same rule as the button.
    connect(Tree, &QAbstractItemView::doubleClicked, this, [this] {
        if (OkBtn->isEnabled())
            OkBtnClick();
    });

    pnlAllowCreateTable = new QWidget(this);
    pnlAllowCreateTable->setObjectName(QStringLiteral("pnlAllowCreateTable"));
    lblTable = new QLabel(QStringLiteral("Název tabulky"), pnlAllowCreateTable);
    lblTable->setObjectName(QStringLiteral("lblTable"));
    edtTable = new TcrEdit(pnlAllowCreateTable);
    edtTable->setObjectName(QStringLiteral("edtTable"));
    // Sends the key presses of the name field through eventFilter, which drops the characters
    // refused in table names.
    edtTable->installEventFilter(this);
    lblTable->setBuddy(edtTable);
    lblPassword = new QLabel(QStringLiteral("Heslo"), pnlAllowCreateTable);
    lblPassword->setObjectName(QStringLiteral("lblPassword"));
    edtPassword = new TcrEdit(pnlAllowCreateTable);
    edtPassword->setObjectName(QStringLiteral("edtPassword"));
    edtPassword->setEchoMode(QLineEdit::Password);
    lblPassword->setBuddy(edtPassword);
    auto* grid = new QGridLayout(pnlAllowCreateTable);
    grid->addWidget(lblTable, 0, 0);
    grid->addWidget(edtTable, 0, 1);
    grid->addWidget(lblPassword, 1, 0);
    grid->addWidget(edtPassword, 1, 1);
    grid->setColumnStretch(1, 1);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    OkBtn = new QPushButton(QStringLiteral("OK"), Panel1);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    OkBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Návrat"), Panel1);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout(Panel1);
    buttons->addStretch(1);
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);

    StatusBar = new TcrStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    for (int i = 0; i < 3; ++i)
        StatusBar->Panels().Add()->SetWidth(50);
    // Starts with one plain text; TreeFocusChanged switches to the three panels for a table and
    // sets the first two widths to fit their texts.
    StatusBar->SetSimplePanel(true);

    FormStorage.OnSavePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        Tree->SaveLayout(&Ini, Section, true);
    };

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);
    main->addWidget(Tree, 1);
    main->addWidget(pnlAllowCreateTable);
    main->addWidget(Panel1);
    main->addWidget(StatusBar);
}

TOpenTableDlg::~TOpenTableDlg() = default;

TOpenTableNodeData* TOpenTableDlg::Data(PVirtualNode Node) const
{
    // A table's record reaches its node when the node is first made ready.
    Tree->InitNode(Node);
    return Tree->GetNodeData<TOpenTableNodeData>(Node);
}

bool TOpenTableDlg::TableNameCharAllowed(QChar Char)
{
    static const QString refused = QStringLiteral("\"'*+,/:;<=>?[]|");
    return !refused.contains(Char);
}

// Returning true swallows the key press, so the refused character never reaches the field. Keys
// without text, such as the arrows, pass. Only key presses are checked here; the whole name is
// judged by the session in OkBtnClick.
bool TOpenTableDlg::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == edtTable && Event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(Event)->text();
        if (!text.isEmpty() && std::any_of(text.begin(), text.end(), [](QChar c) { return !TableNameCharAllowed(c); }))
            return true;
    }
    return TxForm::eventFilter(Watched, Event);
}

// Wraps the three strings into one full name for the overload below. They are written back only on
// success, so a cancelled dialog leaves the caller's values as they were.
bool TOpenTableDlg::Execute(const QString& SessionName, QString& DatabaseName, QString& TableName, QString& Password,
                            bool DatabaseLock, TidaFileTypes FileTypes, bool ReadTableInfo, bool AllowCreateTable)
{
    TIdaFullName table = TIdaFullName::Make(DatabaseName, TableName, Password);
    if (!Execute(SessionName, table, DatabaseLock, FileTypes, ReadTableInfo, AllowCreateTable))
        return false;
    DatabaseName = table.DatabaseName;
    TableName = table.TableName;
    Password = table.Password;
    return true;
}

bool TOpenTableDlg::Execute(const QString& SessionName, TIdaFullName& Table, bool DatabaseLock, TidaFileTypes FileTypes,
                            bool ReadTableInfo, bool AllowCreateTable)
{
    const IidaSessionPtr session = sessionNamed(SessionName);
    if (!session) {
        MessageError(QStringLiteral("Připojení není aktivní"));
        return false;
    }
    // A new table's name is typed without choosing a database: OkBtnClick keeps
    // FTable.DatabaseName when the database node is selected. That holds only when the tree shows
    // the one database the caller gave.
    if (AllowCreateTable && !DatabaseLock) {
        MessageError(QStringLiteral("Nelze zakládat tabulky není-li zamknuta databáze!"));
        return false;
    }
    return ExecuteWith<TOpenTableDlg>(
        [&](TOpenTableDlg& Dlg) {
            // BeforeExecute and the tree's handlers work from these fields, so they have to be set
            // before the dialog fills its tree.
            Dlg.FSession = session;
            Dlg.FTable = Table;
            Dlg.FDatabaseLock = DatabaseLock;
            Dlg.FFileTypes = FileTypes;
            Dlg.FReadTableInfo = ReadTableInfo;
            Dlg.FAllowCreateTable = AllowCreateTable;
        },
        [&](TOpenTableDlg& Dlg) { Table = Dlg.FTable; });
}

bool TOpenTableDlg::Execute(const QString& SessionName, const QString& DatabaseName, TIdaFullNames& Tables,
                            bool DatabaseLock, TidaFileTypes FileTypes, bool ReadTableInfo)
{
    // Cleared before anything can fail, so after a false answer the list is empty and holds
    // nothing from an earlier call.
    Tables.clear();
    const IidaSessionPtr session = sessionNamed(SessionName);
    if (!session) {
        MessageError(QStringLiteral("Připojení není aktivní"));
        return false;
    }
    TIdaFullNames chosen;
    const bool ok = ExecuteWith<TOpenTableDlg>(
        [&](TOpenTableDlg& Dlg) {
            Dlg.FSession = session;
            Dlg.FTable.DatabaseName = DatabaseName;
            Dlg.FDatabaseLock = DatabaseLock;
            Dlg.FFileTypes = FileTypes;
            Dlg.FReadTableInfo = ReadTableInfo;
            // Multiple choice and creating a table exclude each other: OkBtnClick returns from its
            // multiple branch before it looks at the name field.
            Dlg.FMultiSelect = true;
            Dlg.FAllowCreateTable = false;
        },
        [&](TOpenTableDlg& Dlg) { chosen = Dlg.FTables; });
    if (!ok || chosen.isEmpty())
        return false;
    Tables = chosen;
    return true;
}

void TOpenTableDlg::BeforeExecute()
{
    {
        const TScreenCursorScope hourGlass(crHourGlass);
        if (FDatabaseLock)
            setWindowTitle(FMultiSelect ? QStringLiteral("Výběr tabulek") : QStringLiteral("Výběr tabulky"));
        else
            setWindowTitle(FMultiSelect ? QStringLiteral("Výběr databází a tabulek")
                                        : QStringLiteral("Výběr databáze a tabulky"));
        QStringList databases;
        if (FSession)
            FSession->DatabaseList(databases);
        // With a lock the tree has a single root, the caller's database, whatever the session
        // listed.
        if (FDatabaseLock)
            databases = QStringList{FTable.DatabaseName};
        for (const QString& name : databases) {
            TOpenTableNodeData d;
            d.Name = name;
            d.IsDatabase = true;
            d.Path = FSession ? databasePath(*FSession, name) : QString();
            PVirtualNode node = Tree->AddChildren(nullptr, {std::any(d)}).front();
            if (FDatabaseLock) {
                // Expanding makes the tree ask LoadTables for the children. If they exist by the
                // next line, ChoosePreset selects the wanted table at once and the call LoadTables
                // queued finds FPresetNode empty. If nothing was listed yet, the direct call does
                // nothing and leaves the work to the queued one.
                Tree->SetExpanded(node, true);
                ChoosePreset();
            } else if (AnsiSameText(name, FTable.DatabaseName))
                Tree->SetFocusedNode(node);
        }
        if (FMultiSelect) {
            TStringTreeOptions& options = Tree->TreeOptions();
            TVTSelectionOptions selection = options.SelectionOptions();
            selection.Include(toMultiSelect);
            options.SetSelectionOptions(selection);
        } else if (FAllowCreateTable) {
            edtTable->setText(FTable.TableName);
        }
        pnlAllowCreateTable->setVisible(FAllowCreateTable);
    }
    // No node has the focus when the caller's database is not in the list; the first one takes it
    // then. An empty list leaves no focus, which the next test allows for.
    if (!Tree->FocusedNode())
        Tree->SetFocusedNode(Tree->GetFirst());
    // Focus alone is not enough, because OkBtnClick takes its answer from the selection.
    if (PVirtualNode focused = Tree->FocusedNode())
        Tree->SetSelected(focused, true);
}

// Answers how many children a database node gets and stores their records for OnInitNode. With
// table info read, three tables of which one is of an unwanted kind and one is locked give 2: the
// readable one and the locked one. Table nodes, a database already listed and a dialog without a
// session give 0.
int TOpenTableDlg::LoadTables(PVirtualNode Node)
{
    TOpenTableNodeData* db = Data(Node);
    if (!db || !db->IsDatabase || db->Loaded || !FSession)
        return 0;
    const TScreenCursorScope hourGlass(crHourGlass);
    const IidaDatabasePtr database = FSession->DatabaseOpen(db->Name);
    QStringList tables;
    if (database)
        database->TableList(tables);
    // Set even when the database did not open, so a failed database is not tried again; its error
    // shows in the status bar when the node is focused.
    db->Loaded = true;
    // Only a database that did not open carries an error: what the session
    // kept from an earlier failure is no fault of this one.
    db->Error = database ? TIdaError() : FSession->GetLastError();
    std::vector<TOpenTableNodeData>& children = FPending[Node];
    children.clear();
    // Counts stored records, not names: if the first table is dropped for its kind and the second
    // is the wanted one, the preset is 0.
    int preset = -1;
    for (const QString& name : tables) {
        TOpenTableNodeData t;
        t.IsDatabase = false;
        // The pointer needs no test here, as without an open database the list of names is empty
        // and the loop does not run.
        t.DatabaseName = database->GetName();
        t.Name = name;
        if (FReadTableInfo) {
            // Opened with an empty password just to learn the kind and version, so a table that
            // wants a password fails here and keeps that error.
            const IidaTablePtr table = database->TableOpen(name, QString(), TidaFields(), TidaIndices(),
                                                           TidaTableInfo(), {}, nullptr, nullptr);
            if (!table) {
                // The kind of a table that did not open is unknown, so it is listed whatever
                // FFileTypes holds. It leaves the loop before the preset test and is therefore not
                // chosen in advance.
                t.Error = database->GetLastError();
                children.push_back(t);
                continue;
            }
            t.TableInfo = table->GetTableInfo();
            if (!FFileTypes.Contains(t.TableInfo.FileType))
                continue;
        }
        // A table that opened (or was not opened) has no error of its own;
        // the database's last error belongs to an earlier call.
        if (AnsiSameText(db->Name, FTable.DatabaseName) && AnsiSameText(name, FTable.TableName))
            preset = int(children.size());
        children.push_back(t);
    }
    if (preset >= 0) {
        // The view makes the children after this answer: the preset table
        // is chosen once they exist.
        FPresetNode = Node;
        FPresetIndex = preset;
        // The queued call runs from the event loop, after the tree has returned from this handler.
        // With the dialog as its context it is dropped if the dialog goes first.
        QMetaObject::invokeMethod(
            this, [this] { ChoosePreset(); }, Qt::QueuedConnection);
    }
    return int(children.size());
}

void TOpenTableDlg::ChoosePreset()
{
    // Takes the node and empties the field in one step, so of the direct and the queued call only
    // one makes the choice.
    PVirtualNode database = std::exchange(FPresetNode, nullptr);
    if (!database)
        return;
    // The stored pointer is compared with the nodes still in the tree before it is followed, as
    // its node may have gone meanwhile. The NoInit walk makes no nodes ready, so looking for one
    // does not touch the others.
    for (PVirtualNode n = Tree->GetFirstNoInit(); n; n = Tree->GetNextNoInit(n))
        if (n == database && FPresetIndex < int(database->Children.size())) {
            PVirtualNode child = database->Children[size_t(FPresetIndex)].get();
            // In multiple choice the database selected by BeforeExecute would otherwise stay
            // selected beside the table.
            Tree->ClearSelection();
            Tree->SetSelected(child, true);
            Tree->SetFocusedNode(child);
            Tree->setFocus();
            return;
        }
}

void TOpenTableDlg::ShowSimpleStatus(const QString& Text)
{
    StatusBar->SetSimplePanel(true);
    StatusBar->SetSimpleText(Text);
}

// Tries one typed password on every locked table of the same database, so tables sharing it are
// unlocked together. Cancelling the question leaves them all locked, without a warning.
void TOpenTableDlg::AskPassword(PVirtualNode Node)
{
    TOpenTableNodeData* d = Data(Node);
    QString password;
    if (!TInputEditDlg::Execute(QStringLiteral("Tabulka ") + d->Name, QStringLiteral("Heslo"), 100, password, 0,
                                ipRequired, QLatin1Char('*')))
        return;
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    if (!ida || !FSession)
        return;
    PVirtualNode parent = Node->Parent;
    // Collected before the tries, because the loop below deletes nodes and could not step on from
    // a deleted one.
    std::vector<PVirtualNode> locked;
    for (PVirtualNode n = Tree->GetFirstChild(parent); n; n = Tree->GetNextSibling(n))
        if (const TOpenTableNodeData* c = Data(n); c && c->Error.Number == idaTblInvalidPassword)
            locked.push_back(n);
    // Copied now: the loop may delete Node and its data with it, while the warning at the end
    // still needs the name.
    const QString name = d->Name;
    bool opened = false;
    for (PVirtualNode n : locked) {
        TOpenTableNodeData* c = Data(n);
        // The password is tried as typed and then, unless it is empty, as its MD5 in lowercase
        // hex.
        IidaTablePtr table = ida->TableOpen(FSession->GetName(), c->DatabaseName, c->Name, password);
        if (!table && !password.isEmpty())
            table = ida->TableOpen(FSession->GetName(), c->DatabaseName, c->Name, Md5LowerHex(password));
        if (!table)
            continue;
        // Noted before the kind is checked, so a right password for a table that is then removed
        // brings no warning about a wrong one.
        opened = opened || n == Node;
        // Keeps the password as the opened table reports it, which may be the hashed form;
        // OkBtnClick passes it on to the caller.
        c->Password = table->GetPassword();
        c->TableInfo = table->GetTableInfo();
        table.reset();
        // Kinds are chosen only where the tables' kinds are read.
        if (!FReadTableInfo || FFileTypes.Contains(c->TableInfo.FileType)) {
            // Clearing the error is what unlocks the node: its picture, its status text and the OK
            // button all go by it. The repaint removes the lock picture.
            c->Error = TIdaError();
            Tree->viewport()->update();
            continue;
        }
        // Moves the focus off the node before it is deleted. TreeFocusChanged ignores the null
        // node, and its outer call sees that the focus is no longer on Node and stops.
        if (n == Tree->FocusedNode())
            Tree->SetFocusedNode(nullptr);
        Tree->DeleteNode(n);
    }
    // The table stays locked: the user is told why, not left guessing.
    if (!opened)
        MessageWarning(QStringLiteral("Chybné heslo k tabulce ") + name);
}

void TOpenTableDlg::TreeFocusChanged(PVirtualNode Node)
{
    if (!Node)
        return;
    if (const TOpenTableNodeData* d = Data(Node); d && d->Error.Number == idaTblInvalidPassword) {
        AskPassword(Node);
        // The node went when its table turned out to be of another kind.
        if (Tree->FocusedNode() != Node)
            return;
    }
    // Read again, since AskPassword may have cleared the error and filled in the table's info.
    const TOpenTableNodeData* d = Data(Node);
    if (!d)
        return;
    // Starting state for every node: OK is on only if a new name may be typed. A database or a
    // table with an error leaves by the returns below with this state, and a table without an
    // error turns it on at the end.
    OkBtn->setEnabled(FAllowCreateTable);
    if (d->Error.Number != idaNone) {
        ShowSimpleStatus(d->Error.Number == idaTblInvalidPassword
                             ? QStringLiteral("Zaheslovaný soubor")
                             : QStringLiteral("Chyba: ") + IdaErrorMessage(d->Error.Number));
        return;
    }
    if (d->IsDatabase) {
        ShowSimpleStatus(QStringLiteral("Database: ") + d->Path);
        if (FAllowCreateTable)
            edtTable->setText(FTable.TableName);
        return;
    }
    // Kind, version and application come from the info stored by LoadTables or AskPassword; when
    // the caller did not ask for table info they show the defaults of an empty TableInfo.
    StatusBar->SetSimplePanel(false);
    const QFontMetrics metrics(StatusBar->font());
    const QString type = QStringLiteral(" typ: ") + IdaFileTypeNames[size_t(d->TableInfo.FileType)];
    const QString version = QStringLiteral(" ver.: ") + QString::number(d->TableInfo.Version.Major) + QLatin1Char('.') +
                            QString::number(d->TableInfo.Version.Minor);
    StatusBar->Panels().Items(0)->SetText(type);
    // The panel is as wide as its text plus 15 pixels, so a text of 80 pixels gets 95.
    StatusBar->Panels().Items(0)->SetWidth(metrics.horizontalAdvance(type) + 15);
    StatusBar->Panels().Items(1)->SetText(version);
    StatusBar->Panels().Items(1)->SetWidth(metrics.horizontalAdvance(version) + 15);
    StatusBar->Panels().Items(2)->SetText(QStringLiteral(" aplikace: ") + d->TableInfo.AppName);
    if (FAllowCreateTable)
        edtTable->setText(d->Name);
    OkBtn->setEnabled(true);
}

// Turns the selection into the dialog's answer. Each return without done leaves the dialog open,
// so the user can choose again.
void TOpenTableDlg::OkBtnClick()
{
    const std::vector<PVirtualNode> selection = Tree->Selection();
    if (FMultiSelect) {
        FTables.clear();
        // Databases and tables with an error are passed over, so a mixed selection yields its
        // usable tables; if none is left the dialog stays open.
        for (PVirtualNode n : selection)
            if (const TOpenTableNodeData* d = Data(n); d && !d->IsDatabase && d->Error.Number == idaNone)
                FTables.append(TIdaFullName::Make(d->DatabaseName, d->Name, d->Password));
        // Orders by database, then by table, both without regard to case: b/Z, A/y, a/X becomes
        // a/X, A/y, b/Z. Equal names keep the order of the selection.
        std::stable_sort(FTables.begin(), FTables.end(), [](const TIdaFullName& a, const TIdaFullName& b) {
            const int byDatabase = AnsiCompareText(a.DatabaseName, b.DatabaseName);
            return byDatabase != 0 ? byDatabase < 0 : AnsiCompareText(a.TableName, b.TableName) < 0;
        });
        if (!FTables.isEmpty())
            done(1);
        return;
    }
    if (selection.empty())
        return;
    const TOpenTableNodeData* d = Data(selection.front());
    if (!d)
        return;
    // A selected database gives no table name, so unless one may be typed below, the empty name
    // test keeps the dialog open.
    if (d->IsDatabase)
        FTable.TableName.clear();
    else
        FTable = TIdaFullName::Make(d->DatabaseName, d->Name, d->Password);
    // The typed name and password replace those of the selected table, while the database stays
    // the one set above.
    if (FAllowCreateTable) {
        FTable.TableName = edtTable->text();
        FTable.Password = edtPassword->text();
    }
    // Spaces around the name do not count: "  orders " is checked as "orders", and a name of
    // spaces alone is taken as empty.
    const QString name = FTable.TableName.trimmed();
    if (name.isEmpty())
        return;
    if (!FSession || !FSession->ValidTableName(name)) {
        MessageWarningFmt(QStringLiteral("Název souboru obsahuje nepovolené znaky."), {});
        return;
    }
    // What was judged is what the caller gets.
    FTable.TableName = name;
    // The result 1 equals QDialog::Accepted, as opposed to the reject of the cancel button.
    done(1);
}
