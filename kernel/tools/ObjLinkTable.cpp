/*
 * Runs the dialog that edits one of three kinds of link table, either stored in a graphic file or
 * held in memory by the caller. Both Execute routes put a working table into FObjLinkTable, show
 * it and hand it back after "OK": Save writes it to the file, CopyLinks returns it to the caller.
 * The table is the source of truth: commands change it first, then RefreshRow reads the link back
 * by its name and tests whether its target opens. The error found drives the colours, the pictures
 * and the enabled commands, so UpdateActions has to follow changes of rows or selection.
 */
#include "kernel/tools/ObjLinkTable.h"

#include "kernel/attributes/AttrDlgParts.h"
#include "kernel/attributes/NumberNameTree.h"
#include "kernel/base/AnsiText.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LockMgr.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/Resources.h"
#include "kernel/controls/StatusBar.h"
#include "kernel/definitions/ObjLinkTable.h"
#include "kernel/documents/store/DocumentSiteFile.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/HtmlReport.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/ida/IdaRoutines.h"
#include "kernel/ida/gui/OpenTableDlg.h"
#include "kernel/layers/grf/GrfAppInterfaceStore.h"
#include "kernel/objects/ObjectFactory.h"

#include <QAction>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

// The images of the shared strip.
constexpr int ImgPassword = 68;
// The pictures of the state column, chosen by whether CheckLink returned idaNone or some other
// error.
constexpr int ImgOpened = 159;
constexpr int ImgFailed = 160;

// Shown in the password prompt in place of an existing password, with the same five characters
// whatever its length. SetPasswordClick compares the answer with it to see that nothing was typed
// over it.
const QString MaskedPassword = QStringLiteral("*****");
// Document stores are opened in this named session, while the other database calls here use the
// manager's default one from SessionName.
const QString DocSiteSession = QStringLiteral("applic");

using attrdlg::Warning;

// Null while there is no Map, so callers test the result. A result that is not null also proves
// that Map is there, which CheckLink relies on when it asks Map for the application's data.
std::shared_ptr<IidaManager> Ida() { return Map ? Map->GetIda() : nullptr; }

// Empty when there is no manager.
QString SessionName()
{
    const std::shared_ptr<IidaManager> ida = Ida();
    return ida ? ida->GetDefaultSession() : QString();
}

// The table's identifier inside a graphic file: its kind, with the other three parts zero. The
// lock and the read both use it, so they mean the same object, and the three link tables of one
// file are locked separately.
TGrfIdt TableIdt(TLinkFrmType Type) { return TGrfIdt::Make(TfrmObjLinkTable::ObjectKind(Type), 0, 0, 0); }

// Creates an empty table of the wanted kind through the object factory. The result is null when
// the factory gives nothing or gives an object without the IObjLinkTable interface, so callers
// check it before use.
std::shared_ptr<IObjLinkTable> NewTable(TLinkFrmType Type)
{
    const IMapObjectPtr obj = CreateMapObjectByKind(TfrmObjLinkTable::ObjectKind(Type));
    if (obj)
        obj->SetLayerType(ltGrf);
    return std::dynamic_pointer_cast<IObjLinkTable>(obj);
}

// The rows as stored: an empty database stays empty, so that the links go
// on meaning "the graphic file's own database" wherever the table moves.
void CopyLinks(const IObjLinkTable& From, IObjLinkTable& To)
{
    // The count is set before the rows, because SetLinks writes to a row by its index.
    const int n = From.GetLinkCount();
    To.SetLinkCount(n);
    for (int i = 0; i < n; ++i)
        To.SetLinks(i, TLinkRow{From.GetLinkName(i),
                                TIdaFullName::Make(From.GetLinkDatabaseName(i), From.GetLinkTableName(i),
                                                   From.GetLinkPassword(i))});
}

// Names are compared without regard to case, so "KIND" satisfies a search for "Kind".
bool HasField(const TidaFields& Fields, const QString& Name)
{
    for (const TidaField& f : Fields)
        if (SameText(f.Name, Name))
            return true;
    return false;
}

bool HasIndex(const TidaIndices& Indices, const QString& Name)
{
    for (const TidaIndex& i : Indices)
        if (SameText(i.Name, Name))
            return true;
    return false;
}

} // namespace

// ---------------------------------------------------------------- types

bool TfrmObjLinkTable::LinkTypeFromName(const QString& Name, TLinkFrmType& Type)
{
    // The comparison is exact in case. An unknown name returns false and leaves Type as the caller
    // set it.
    if (Name == QLatin1String("linDef"))
        Type = linDef;
    else if (Name == QLatin1String("linDb"))
        Type = linDb;
    else if (Name == QLatin1String("linDocSite"))
        Type = linDocSite;
    else
        return false;
    return true;
}

// The phrases are in the Czech genitive plural because callers put them after a form of "tabulka",
// as in "Tabulka externích databází". A new phrase has to fit that position in the window title,
// the questions, the errors and the report.
QString TfrmObjLinkTable::TypeName(TLinkFrmType Type)
{
    switch (Type) {
    case linDef:
        return QStringLiteral("definičních souborů");
    case linDb:
        return QStringLiteral("externích databází");
    case linDocSite:
        return QStringLiteral("úložišť dokumentací");
    }
    return QString();
}

// Gives the object kind that the factory, the lock and the file read work with. The return after
// the switch covers a value outside the enumeration and falls back to the definition files.
uint8_t TfrmObjLinkTable::ObjectKind(TLinkFrmType Type)
{
    switch (Type) {
    case linDef:
        return tObjLinkTable::Kind;
    case linDb:
        return TObjLinkDbTable::Kind;
    case linDocSite:
        return TObjLinkDocSite::Kind;
    }
    return tObjLinkTable::Kind;
}

// The file type offered by the table-opening dialogs, so that a link of one kind can be pointed
// only at files chosen under that filter.
TidaFileType TfrmObjLinkTable::FileType(TLinkFrmType Type)
{
    switch (Type) {
    case linDef:
        return ftGrf;
    case linDb:
        return ftExternalDatabase;
    case linDocSite:
        return ftDocumentSite;
    }
    return ftGrf;
}

// ---------------------------------------------------------------- form

TfrmObjLinkTable::TfrmObjLinkTable(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("frmObjLinkTable"));
    FormStorage.Section = QStringLiteral("frmObjLinkTable");
    CreateLayout();
}

// FGrfFile is set only by Load, so a dialog over a table in memory has nothing to close here. For
// a stored table the file stays open from Load through Save until the dialog is destroyed.
TfrmObjLinkTable::~TfrmObjLinkTable()
{
    if (FGrfFile)
        FGrfFile->Close();
}

// Builds the tree, buttons, menus and status bar and connects them. The handlers capture this and
// use members that are created further down; that holds because they run on later events, after
// the whole method has finished.
void TfrmObjLinkTable::CreateLayout()
{
    trvObjLinkTables = new TcrTreeView(this);
    trvObjLinkTables->SetName(QStringLiteral("trvObjLinkTables"));
    TcrTreeView& tree = *trvObjLinkTables;
    NumberNameTree::SetupList(tree);
    tree.SetIncrementalSearch(isAll);
    TVTHeader& header = tree.Header();
    const auto column = [&header](const QString& Caption, int Width) {
        TVirtualTreeColumn* c = header.Columns().Add();
        c->SetText(Caption);
        c->SetWidth(Width);
    };
    column(QStringLiteral("Identifikátor"), 100);
    column(QStringLiteral("Databáze"), 150);
    column(QStringLiteral("Soubor"), 150);
    column(QStringLiteral("Heslo sdílení"), 30);
    column(QStringLiteral("Připojení"), 30);
    // The sort column set here is also the one Resort reads, so the first ShowTable orders the
    // rows by identifier.
    header.SetSortColumn(colName);
    header.SetSortDirection(sdAscending);
    header.SetMainColumn(colName);

    tree.OnGetText = [this](TCustomVirtualStringTree*, PVirtualNode Node, int Column, TVSTTextType, QString& Text) {
        Text = CellText(Node, Column);
    };
    // An invalid colour from CellColor means "leave the pen alone", so the tree's own text colour
    // stays.
    tree.OnPaintText = [this](TCustomVirtualStringTree*, QPainter& Canvas, PVirtualNode Node, int Column,
                              TVSTTextType) {
        const QColor color = CellColor(Node, Column);
        if (color.isValid())
            Canvas.setPen(color);
    };
    // Only the normal and selected image kinds are answered. The password column gets a picture
    // when the link has a password, whether or not that password was accepted; the state column
    // always shows one of its two pictures.
    tree.OnGetImageIndex = [this](TCustomVirtualStringTree*, PVirtualNode Node, TVTImageKind Kind, int Column, bool&,
                                  int& Image) {
        const TRowData* d = Data(Node);
        if (!d || (Kind != ikNormal && Kind != ikSelected))
            return;
        if (Column == colPassword && !d->Password.isEmpty())
            Image = ImgPassword;
        else if (Column == colState)
            Image = d->State.Number == idaNone ? ImgOpened : ImgFailed;
    };
    // Databases are compared by the effective name from LinkDatabase, not by the displayed text.
    // With the file's own database "B", a link with an empty database sorts among the "B" rows,
    // although its cell begins with "Databáze aktivního souboru". Links in the same database are
    // then ordered by table name. Columns without a case of their own fall back to the identifier.
    tree.OnCompareNodes = [this](TCustomVirtualStringTree*, PVirtualNode A, PVirtualNode B, int Column, int& Result) {
        const TRowData* a = Data(A);
        const TRowData* b = Data(B);
        if (!a || !b)
            return;
        switch (Column) {
        case colDatabase:
            Result = AnsiCompareText(LinkDatabase(*a), LinkDatabase(*b));
            if (Result == 0)
                Result = AnsiCompareText(a->TableName, b->TableName);
            break;
        case colTable:
            Result = AnsiCompareText(a->TableName, b->TableName);
            break;
        default:
            Result = AnsiCompareText(a->Name, b->Name);
        }
    };
    // A click on the current sort column is ignored as well, so it does not turn the order round;
    // Resort always sorts ascending.
    tree.OnHeaderClick = [this](TCustomVirtualStringTree*, int Column) {
        // The pictures say nothing to sort by.
        if (Column < 0 || Column == colPassword || Column == colState ||
            Column == trvObjLinkTables->Header().SortColumn())
            return;
        trvObjLinkTables->Header().SetSortColumn(Column);
        trvObjLinkTables->Header().SetMainColumn(Column);
        trvObjLinkTables->SetFocusedColumn(Column);
        Resort();
    };
    // Which commands are allowed depends on the selected rows, so each change of selection
    // evaluates them again.
    if (QItemSelectionModel* model = tree.selectionModel())
        connect(model, &QItemSelectionModel::selectionChanged, this, [this] { UpdateActions(); });
    // A double click follows the state of the menu item, which UpdateActions enables for exactly
    // one selected row.
    connect(&tree, &QAbstractItemView::doubleClicked, this, [this] {
        if (ChangeMnu->isEnabled())
            ChangeBtnClick();
    });
    // The column layout is kept in the same section as the form's placement, through these two
    // callbacks.
    FormStorage.OnRestorePlacement = [this](TCustomIniFile& Ini, const QString& Sec) {
        trvObjLinkTables->LoadLayout(&Ini, Sec, true);
    };
    FormStorage.OnSavePlacement = [this](TCustomIniFile& Ini, const QString& Sec) {
        trvObjLinkTables->SaveLayout(&Ini, Sec, true);
    };

    // Run may be empty: the password button passes {} and gets no click handler, since it opens a
    // menu instead.
    const auto button = [this](const char* Name, const QString& Hint, int Image,
                               const std::function<void()>& Run) {
        QPushButton* b = NumberNameTree::Button(this, Name, Hint, Image);
        if (Run)
            connect(b, &QPushButton::clicked, this, Run);
        return b;
    };
    NewBtn = button("NewBtn", QStringLiteral("Nové připojení"), 5, [this] { NewBtnClick(); });
    AddBtn = button("AddBtn", QStringLiteral("Přidat soubor(y)"), 6, [this] { AddBtnClick(); });
    ChangeBtn = button("ChangeBtn", QStringLiteral("Změnit soubor"), 8, [this] { ChangeBtnClick(); });
    DeleteBtn = button("DeleteBtn", QStringLiteral("Odebrat soubor"), 7, [this] { DeleteBtnClick(); });
    RenameBtn = button("RenameBtn", QStringLiteral("Přejmenovat identifikátor"), 9, [this] { RenameBtnClick(); });
    GrfDatabaseBtn =
        button("GrfDatabaseBtn", QStringLiteral("Databaze dle gr.souboru"), 158, [this] { GrfDatabaseBtnClick(); });
    PasswordBtn = button("PasswordBtn", QStringLiteral("Heslo sdílení"), ImgPassword, {});
    ReportBtn = button("ReportBtn", QStringLiteral("Seznam definičních souborů"), 13, [this] { ReportBtnClick(); });
    PasswordMnu = new QMenu(this);
    PasswordMnu->setObjectName(QStringLiteral("PasswordMnu"));
    SetPasswordMnu = PasswordMnu->addAction(QStringLiteral("Nastavit heslo sdílení ..."));
    SetPasswordMnu->setObjectName(QStringLiteral("SetPasswordMnu"));
    ClearPasswordMnu = PasswordMnu->addAction(QStringLiteral("Odstranit heslo sdílení"));
    ClearPasswordMnu->setObjectName(QStringLiteral("ClearPasswordMnu"));
    connect(SetPasswordMnu, &QAction::triggered, this, [this] { SetPasswordClick(); });
    connect(ClearPasswordMnu, &QAction::triggered, this, [this] { ClearPasswordClick(); });
    // With a menu set, pressing the button opens the menu, and the two actions do the work.
    PasswordBtn->setMenu(PasswordMnu);

    OkBtn = new QPushButton(QStringLiteral("OK"), this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    OkBtn->setDefault(true);
    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
    CancelBtn = new QPushButton(QStringLiteral("Návrat"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    PopupMnu = new QMenu(this);
    PopupMnu->setObjectName(QStringLiteral("PopupMnu"));
    tree.setContextMenuPolicy(Qt::CustomContextMenu);
    // The states are refreshed just before the menu appears, so that it reflects the rows as they
    // are now.
    connect(&tree, &QWidget::customContextMenuRequested, this, [this](const QPoint& Pos) {
        UpdateActions();
        PopupMnu->popup(trvObjLinkTables->viewport()->mapToGlobal(Pos));
    });
    const auto item = [this](const char* Name, const QString& Caption, const QKeySequence& Key,
                             const std::function<void()>& Run) {
        return NumberNameTree::Item(PopupMnu, *trvObjLinkTables, Name, Caption, Key, QString(), Run);
    };
    ChangeMnu = item("ChangeMnu", QStringLiteral("Změnit soubor ..."), QKeySequence(Qt::Key_Return),
                     [this] { ChangeBtnClick(); });
    AddMnu = item("AddMnu", QStringLiteral("Přidat soubor(y) ..."), QKeySequence(Qt::Key_Insert),
                  [this] { AddBtnClick(); });
    DeleteMnu = item("DeleteMnu", QStringLiteral("Odebrat soubor ..."), QKeySequence(Qt::Key_Delete),
                     [this] { DeleteBtnClick(); });
    RenameMnu = item("RenameMnu", QStringLiteral("Přejmenovat identifikátor ..."), QKeySequence(Qt::Key_F2),
                     [this] { RenameBtnClick(); });
    // The context menu has its own pair of password actions beside those of the button. Both pairs
    // call the same methods, and UpdateActions has to set the state of both.
    PopupPasswordMnu = PopupMnu->addMenu(QStringLiteral("Heslo sdílení"));
    PopupPasswordMnu->setObjectName(QStringLiteral("PopupPasswordMnu"));
    PopupSetPasswordMnu = PopupPasswordMnu->addAction(SetPasswordMnu->text());
    PopupClearPasswordMnu = PopupPasswordMnu->addAction(ClearPasswordMnu->text());
    connect(PopupSetPasswordMnu, &QAction::triggered, this, [this] { SetPasswordClick(); });
    connect(PopupClearPasswordMnu, &QAction::triggered, this, [this] { ClearPasswordClick(); });
    ReportMnu = item("ReportMnu", QStringLiteral("Seznam definičních souborů"), QKeySequence(Qt::CTRL | Qt::Key_R),
                     [this] { ReportBtnClick(); });
    PopupMnu->addSeparator();
    ActiveDatabaseMnu = item("ActiveDatabaseMnu", QStringLiteral("Nastavit databázi shodnou s databází aktivního souboru"),
                             QKeySequence(), [this] { ActiveDatabaseClick(); });
    RemoveInvalidMnu = item("RemoveInvalidMnu", QStringLiteral("Odstranit neplatné odkazy"), QKeySequence(),
                            [this] { RemoveInvalidClick(); });

    stbObjLinkTable = new TcrStatusBar(this);
    stbObjLinkTable->setObjectName(QStringLiteral("stbObjLinkTable"));
    // The single panel at index 0, which UpdateActions fills with the row count and StatusText
    // reads.
    stbObjLinkTable->Panels().Add()->SetAutoWidth(true);

    auto* bottom = new QHBoxLayout;
    for (QPushButton* b : {NewBtn, AddBtn, ChangeBtn, DeleteBtn, RenameBtn, GrfDatabaseBtn, PasswordBtn, ReportBtn})
        bottom->addWidget(b);
    bottom->addStretch(1);
    bottom->addWidget(OkBtn);
    bottom->addWidget(CancelBtn);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(4, 4, 4, 4);
    main->addWidget(trvObjLinkTables, 1);
    main->addLayout(bottom);
    main->addWidget(stbObjLinkTable);
    setMinimumSize(390, 117);
    resize(465, 394);
}

// ---------------------------------------------------------------- running

bool TfrmObjLinkTable::DoExecute()
{
    BeforeExecute();
    return ExecuteResult(TAplikRes::ExecDialog(*this));
}

// Edits the table stored in a graphic file. The order is lock, load, show, run, save: the lock
// comes first so that the content read cannot be edited elsewhere under the same lock before it is
// written back. False covers a refused lock, a failed or declined load, a cancelled dialog, a
// failed write and an exception, so true means that the table was stored.
bool TfrmObjLinkTable::Execute(TLinkFrmType LinkType, const QString& DatabaseName, const QString& TableName,
                               const QString& Password)
{
    try {
        std::unique_ptr<TfrmObjLinkTable> dialog(new TfrmObjLinkTable());
        dialog->FLinkType = LinkType;
        dialog->FDatabaseName = DatabaseName;
        dialog->FTableName = TableName;
        const TGrfIdt idt = TableIdt(LinkType);
        const ILockMgrPtr locks = attrdlg::Locks();
        if (locks && !locks->Acquire(DatabaseName, TableName, idt, QStringLiteral("editace"), false)) {
            Warning(locks->LastMsg());
            return false;
        }
        // Created only after Acquire succeeded, so a refused lock is not released here. From this
        // point every way out gives the lock back, including a cancel and an exception.
        const auto release = qScopeGuard([&] {
            if (locks)
                locks->Release(DatabaseName, TableName, idt);
        });
        if (!dialog->Load(Password))
            return false;
        dialog->ShowTable();
        if (!dialog->DoExecute())
            return false;
        return dialog->Save();
    } catch (const Exception& e) {
        ShowDialogException(e, QStringLiteral("TfrmObjLinkTable"));
        return false;
    }
}

// Edits a table the caller holds in memory; no file is opened and no lock is taken. The dialog
// works on a copy, so a cancel or an exception while it runs leaves the caller's table as it was.
bool TfrmObjLinkTable::Execute(TLinkFrmType LinkType, const QString& DatabaseName,
                               const std::shared_ptr<IObjLinkTable>& aObjLinkTable)
{
    try {
        std::unique_ptr<TfrmObjLinkTable> dialog(new TfrmObjLinkTable());
        const std::shared_ptr<IObjLinkTable> copy = NewTable(LinkType);
        if (!copy || !aObjLinkTable)
            return false;
        CopyLinks(*aObjLinkTable, *copy);
        // The empty table name tells ShowTable to leave the name out of the title. The database is
        // still needed, because links with an empty database are resolved against it.
        dialog->SetTable(LinkType, DatabaseName, QString(), copy);
        dialog->ShowTable();
        if (!dialog->DoExecute())
            return false;
        // Reached only after "OK": the edited rows go back into the caller's own object, so other
        // holders of that object see them too.
        CopyLinks(*copy, *aObjLinkTable);
        return true;
    } catch (const Exception& e) {
        ShowDialogException(e, QStringLiteral("TfrmObjLinkTable"));
        return false;
    }
}

// Registers the creator that opens the dialog by class name with a map of parameters. It checks
// the right to the command, reads the link type and then takes one of two routes: a table passed
// in memory, or a table in the file named by database and table.
void TfrmObjLinkTable::Register()
{
    RegisterClassCreator(QStringLiteral("TfrmObjLinkTable"), [](QVariantMap& Params) {
        // Each command opens one kind of link table: the active file's three
        // (also from the attached files' menu), the styles table's definition
        // files, a reference file's external databases, and the definition
        // files of the shapefile import into a new reference file (kept in
        // memory by the import, which writes them with the file).
        const auto link = [](const char* Type) {
            return QVariantMap{{QStringLiteral("LinkType"), QString::fromLatin1(Type)}};
        };
        // The styles entry starts from the definition-file parameters and adds a fixed table name,
        // which the other entries do not carry.
        QVariantMap styles = link("linDef");
        styles.insert(QStringLiteral("TableName"), QStringLiteral("Styles"));
        if (!ClassEntryAllowed(
                QStringLiteral("TfrmObjLinkTable"), Params,
                {{QStringLiteral("Tools\\Grf\\ActiveFile\\EditObjLinkTable"),
                  QStringLiteral("Nemáte oprávnění k editaci tabulky připojených souborů aplikačního souboru"),
                  link("linDef")},
                 {QStringLiteral("Tools\\Grf\\ActiveFile\\EditObjLinkDbTable"),
                  QStringLiteral("Nemáte oprávnění k editaci tabulky externích databází aplikačního souboru"),
                  link("linDb")},
                 {QStringLiteral("Tools\\Grf\\ActiveFile\\EditObjLinkDocSite"),
                  QStringLiteral("Nemáte oprávnění k editaci tabulky úložišť dokumentace aplikačního souboru"),
                  link("linDocSite")},
                 {QStringLiteral("Tools\\Grf\\Styles\\EditStyleObjLinkTable"),
                  QStringLiteral("Nemáte oprávnění k editaci tabulky definičních souborů souboru stylů"), styles},
                 {QStringLiteral("Tools\\Ref\\EditObjLinkDbTable"),
                  QStringLiteral("Nemáte oprávnění k editaci tabulky externích databází"), link("linDb")},
                 {QStringLiteral("Tools\\Ref\\Import\\Shp"),
                  QStringLiteral("Nemáte oprávnění importovat z formátu Shapefile"), link("linDef")}}))
            return false;
        TLinkFrmType type = linDef;
        if (!LinkTypeFromName(Params.value(QStringLiteral("LinkType")).toString(), type)) {
            MessageError(QStringLiteral("Neznámý typ tabulky připojení"));
            return false;
        }
        const QString database = Params.value(QStringLiteral("DatabaseName")).toString();
        // The presence of the key decides, not its value: a null table under "LinkTable" still
        // means editing in memory and must not fall through to opening a file.
        if (Params.contains(QStringLiteral("LinkTable"))) {
            std::shared_ptr<IObjLinkTable> table =
                Params.value(QStringLiteral("LinkTable")).value<std::shared_ptr<IObjLinkTable>>();
            // A link file that keeps no list gives none: the user starts an
            // empty one, which goes back to the caller.
            if (!table)
                table = NewTable(type);
            if (!Execute(type, database, table))
                return false;
            // Put back after "OK" because the table may be the new one created above, which the
            // caller does not hold yet.
            Params.insert(QStringLiteral("LinkTable"), QVariant::fromValue(table));
            return true;
        }
        return Execute(type, database, Params.value(QStringLiteral("TableName")).toString(),
                       Params.value(QStringLiteral("Password")).toString());
    });
}

// Opens the graphic file and takes its stored table. When there is none, the user is asked whether
// to start one; "yes" keeps the empty table made at the beginning, which reaches the file only
// when Save runs. False means that the file did not open or that the user declined.
bool TfrmObjLinkTable::Load(const QString& Password)
{
    FPassword = Password;
    // Created before the file is opened, so that a kind the factory cannot make ends the load
    // early, and so that an empty table is ready if the file holds none.
    FObjLinkTable = NewTable(FLinkType);
    if (!FObjLinkTable)
        return false;
    TIdaError error;
    FGrfFile = TGrfFile::Open(FDatabaseName, FTableName, Password, false, error);
    if (!FGrfFile) {
        MessageOpenError(QStringLiteral("grafický soubor"), FDatabaseName, FTableName, error);
        return false;
    }
    // An object that is absent and one that is not a link table both give null here and lead to
    // the question.
    if (const auto stored = std::dynamic_pointer_cast<IObjLinkTable>(FGrfFile->ObjectRead(TableIdt(FLinkType)))) {
        FObjLinkTable = stored;
        return true;
    }
    // The message is HTML, so the names are escaped; a name such as "a<b" would otherwise be read
    // as markup.
    const QString question = QStringLiteral("Soubor neobsahuje tabulku ") + TypeName(FLinkType) +
                             QStringLiteral(".<BR>Chcete tabulku založit?<BR>Databáze: ") +
                             FDatabaseName.toHtmlEscaped() + QStringLiteral("<BR>Soubor: ") +
                             FTableName.toHtmlEscaped();
    // The finished text goes in as an argument of "%s", not as the format, so a percent sign in a
    // database or table name stays plain text.
    return MessageQuestionFmt(QStringLiteral("%s"), {question});
}

// Writes FObjLinkTable into the file that Load opened, so it needs a successful Load before it.
// The archive change lives in the inner block and has therefore ended before an error message is
// shown.
bool TfrmObjLinkTable::Save()
{
    bool written = false;
    {
        // The change closes also when the write raises.
        const TGrfAppArchiveChange change(QStringLiteral("změna tabulky ") + TypeName(FLinkType), FDatabaseName);
        written = GrfAppWriteDefinition(*FGrfFile, FObjLinkTable);
    }
    if (!written)
        MessageErrorFmt(QStringLiteral("<B>Objekt se nepodařilo zapsat!</B><BR>Objekt: <I>%s</I><BR>"
                                       "Databáze: <I>%s</I><BR>Soubor: <I>%s</I>"),
                        {QString(QStringLiteral("Tabulka ") + TypeName(FLinkType)), FDatabaseName.toHtmlEscaped(),
                         FTableName.toHtmlEscaped()},
                        0);
    return written;
}

// Replaces Load for a table that is already in memory: it sets the state the rows depend on and
// leaves FGrfFile empty. It has to run before ShowTable.
void TfrmObjLinkTable::SetTable(TLinkFrmType LinkType, const QString& DatabaseName, const QString& TableName,
                                const std::shared_ptr<IObjLinkTable>& Table)
{
    FLinkType = LinkType;
    FDatabaseName = DatabaseName;
    FTableName = TableName;
    FObjLinkTable = Table;
}

// Rebuilds all rows from FObjLinkTable. Adding a row also tests its link, so the time this takes
// grows with the number of links and with how quickly their targets answer.
void TfrmObjLinkTable::ShowTable()
{
    QString caption = QStringLiteral("Tabulka ") + TypeName(FLinkType);
    if (!FTableName.isEmpty())
        caption += QStringLiteral(" – ") + FTableName;
    setWindowTitle(caption);
    trvObjLinkTables->BeginUpdate();
    {
        // The guard ends the update even if testing a link raises, so the tree is not left frozen.
        // The block closes before Resort, which then works on a tree that is out of its update.
        const auto end = qScopeGuard([this] { trvObjLinkTables->EndUpdate(); });
        trvObjLinkTables->Clear();
        if (FObjLinkTable)
            for (int i = 0; i < FObjLinkTable->GetLinkCount(); ++i)
                AddRow(FObjLinkTable->GetLinkName(i));
    }
    Resort();
    UpdateActions();
}

// ---------------------------------------------------------------- rows

TfrmObjLinkTable::TRowData* TfrmObjLinkTable::Data(TVirtualNode* Node) const
{
    return trvObjLinkTables->GetNodeData<TRowData>(Node);
}

// Finds a row by the exact identifier, case included; null when there is none.
TVirtualNode* TfrmObjLinkTable::FindRow(const QString& Name) const
{
    for (PVirtualNode n = trvObjLinkTables->GetFirstNoInit(); n; n = trvObjLinkTables->GetNextNoInit(n))
        if (const TRowData* d = Data(n); d && d->Name == Name)
            return n;
    return nullptr;
}

// The link must already be in FObjLinkTable. The new row holds just the name, and RefreshRow uses
// that name to look up the rest; for an unknown name the row would stay without database, table
// and state.
TVirtualNode* TfrmObjLinkTable::AddRow(const QString& Name)
{
    PVirtualNode node = trvObjLinkTables->AddChild(trvObjLinkTables->RootNode());
    node->Data = TRowData{Name, {}, {}, {}, {}, true};
    RefreshRow(node);
    return node;
}

// Brings one row in line with the table and tests its target again. The row's name is the key, so
// a rename has to change the name in the row and in the table together. A name the table does not
// know leaves the row as it is.
void TfrmObjLinkTable::RefreshRow(TVirtualNode* Node)
{
    TRowData* d = Data(Node);
    if (!d || !FObjLinkTable)
        return;
    const int i = FObjLinkTable->LinkIndex(d->Name);
    if (i < 0)
        return;
    d->Name = FObjLinkTable->GetLinkName(i);
    d->DatabaseName = FObjLinkTable->GetLinkDatabaseName(i);
    d->TableName = FObjLinkTable->GetLinkTableName(i);
    d->Password = FObjLinkTable->GetLinkPassword(i);
    d->State = CheckLink(d->DatabaseName, d->TableName, d->Password);
    // Kept apart from State because a table can exist and still refuse to open. A link with a
    // wrong password has Exists true and a failed state: its text is not greyed and
    // RemoveInvalidClick leaves it alone.
    d->Exists = TableExists(d->DatabaseName, d->TableName);
    trvObjLinkTables->viewport()->update();
}

// An empty database stands for the graphic file's own one. With FDatabaseName "B", a row without a
// database gives "B", and a row with "C" gives "C".
QString TfrmObjLinkTable::LinkDatabase(const TRowData& Row) const
{
    return Row.DatabaseName.isEmpty() ? FDatabaseName : Row.DatabaseName;
}

// False also when there is no manager to ask, the same answer as for a missing table.
bool TfrmObjLinkTable::TableExists(const QString& Database, const QString& Table) const
{
    const std::shared_ptr<IidaManager> ida = Ida();
    return ida && ida->TableExists(SessionName(), Database.isEmpty() ? FDatabaseName : Database, Table);
}

// Tries to open the link's target and returns the error, with idaNone meaning that it opened.
// Definition files and document stores are opened through their own classes and closed at once. An
// external database is opened as a plain table, and its structure is then checked here. Nothing
// stays open after a successful test.
TIdaError TfrmObjLinkTable::CheckLink(const QString& Database, const QString& Table, const QString& Password) const
{
    const QString database = Database.isEmpty() ? FDatabaseName : Database;
    TIdaError error;
    switch (FLinkType) {
    case linDef:
        if (const IGrfFilePtr file = TGrfFile::PublicOpen(ltGrf, database, Table, Password, error))
            file->Close();
        return error;
    case linDocSite:
        if (const IDocumentSiteFilePtr site =
                TDocumentSiteFile::Open(DocSiteSession, database, Table, Password, false, error))
            site->Close();
        return error;
    case linDb:
        break;
    }
    // From here on only external databases are handled, since the other two kinds have returned.
    const std::shared_ptr<IidaManager> ida = Ida();
    if (!ida)
        return TIdaError(idaSessNotFound);
    try {
        TidaTableInfo info;
        info.FileType = ftExternalDatabase;
        if (const IAscPtr asc = Map->GetAsc()) {
            info.Owner = asc->GetAppOwner();
            info.AppName = asc->GetAppName();
        }
        const IidaTablePtr table = ida->TableOpen(SessionName(), database, Table, Password, TidaFields(),
                                                  TidaIndices(), info, TidaTableOpenOptions{ooTestType},
                                                  TidaStoredProcedure(), TidaBeforeRestructureProcedure());
        if (!table)
            return ida->GetLastError();
        // Both lists are taken before the table is closed, so the checks below can return at any
        // point without leaving it open.
        const TidaFields fields = table->GetFieldList();
        const TidaIndices indices = table->GetIndexList();
        table->Close();
        // All four fields are required, in any order and any case; further fields do no harm. A
        // table with Kind, Level and Specif but no Number gives idaTblInvalidFieldDef, and its
        // index is not looked at.
        for (const char* name : {"Kind", "Level", "Specif", "Number"})
            if (!HasField(fields, QString::fromLatin1(name)))
                return TIdaError(idaTblInvalidFieldDef);
        if (!HasIndex(indices, QStringLiteral("Idt")))
            return TIdaError(idaTblInvalidIndexDef);
        return TIdaError();
    } catch (const EidaException& e) {
        // The original error is passed on with its number, because UpdateActions and CellColor
        // tell a refused password and an unknown table apart by that number. Other exceptions are
        // reduced to the general idaError with their message.
        return e.Error;
    } catch (const Exception& e) {
        return TIdaError(idaError, 0, e.Message());
    }
}

// The text of a cell. An empty database is shown as the active file's database with its name in
// brackets, so the user can tell a link that follows the file from one that names the same
// database explicitly.
QString TfrmObjLinkTable::CellText(TVirtualNode* Node, int Column) const
{
    const TRowData* d = Data(Node);
    if (!d)
        return QString();
    switch (Column) {
    case colName:
        return d->Name;
    case colDatabase:
        return d->DatabaseName.isEmpty()
                   ? QStringLiteral("Databáze aktivního souboru (") + FDatabaseName + QLatin1Char(')')
                   : d->DatabaseName;
    case colTable:
        return d->TableName;
    case colState:
        return IdaErrorMessage(d->State.Number);
    default:
        // The password column holds a picture only.
        return QString();
    }
}

// An invalid QColor means the default text colour. In the state column green stands for a link
// that opened, pale red for a table that is not there and full red for any other error, such as a
// refused password.
QColor TfrmObjLinkTable::CellColor(TVirtualNode* Node, int Column) const
{
    const TRowData* d = Data(Node);
    if (!d)
        return QColor();
    // The state keeps its colour; the rest of a row without its table is grey.
    if (Column != colState)
        return d->Exists ? QColor() : QColor(Qt::gray);
    if (d->State.Number == idaNone)
        return QColor(Qt::darkGreen);
    if (d->State.Number == idaTblUnknown)
        return QColor(255, 166, 166);
    return QColor(Qt::red);
}

QString TfrmObjLinkTable::StatusText() const { return stbObjLinkTable->Panels().Items(0)->Text(); }

// Sorts by the header's column, or by identifier when the header has none. It is called after
// changes that can alter a sort key, as the tree is not sorted by the row updates themselves.
void TfrmObjLinkTable::Resort()
{
    const int column = trvObjLinkTables->Header().SortColumn();
    trvObjLinkTables->SortTree(column < 0 ? int(colName) : column, sdAscending);
}

// A separate list of the selected nodes, so callers can delete nodes or change the selection while
// they go through it.
QList<TVirtualNode*> TfrmObjLinkTable::Selected() const
{
    QList<TVirtualNode*> out;
    for (PVirtualNode n : trvObjLinkTables->GetSortedSelection(true))
        out << n;
    return out;
}

// Null for no selection as well as for several rows, so the commands for one row need just one
// test.
TVirtualNode* TfrmObjLinkTable::SingleSelected() const
{
    const QList<TVirtualNode*> selected = Selected();
    return selected.size() == 1 ? selected.first() : nullptr;
}

// Replaces the selection and puts the focus on the last node. With an empty list the selection is
// cleared and the focus is not set.
void TfrmObjLinkTable::SelectOnly(const QList<TVirtualNode*>& Nodes)
{
    trvObjLinkTables->ClearSelection();
    for (TVirtualNode* n : Nodes)
        trvObjLinkTables->SetSelected(n, true);
    if (!Nodes.isEmpty())
        trvObjLinkTables->SetFocusedNode(Nodes.last());
}

// Derives the state of every command from the selected rows and from the table as a whole. It only
// reads the stored results of the last link tests and opens nothing, so it is cheap enough to run
// on each change of selection.
void TfrmObjLinkTable::UpdateActions()
{
    const QList<TVirtualNode*> selected = Selected();
    const int count = int(selected.size());
    // The password menu opens when each selected row has a password or was refused for one. One
    // refused row without a password enables "set" but not "clear"; one row with an accepted
    // password enables "clear" but not "set". If a selected row has no password and was not
    // refused, the whole menu is disabled.
    bool allPasswordOrRefused = count > 0;
    bool anyWithoutPasswordOrRefused = false;
    bool anyPassword = false;
    bool anyDatabase = false;
    for (TVirtualNode* n : selected) {
        const TRowData* d = Data(n);
        if (!d)
            continue;
        const bool refused = d->State.Number == idaTblInvalidPassword;
        const bool password = !d->Password.isEmpty();
        allPasswordOrRefused = allPasswordOrRefused && (password || refused);
        anyWithoutPasswordOrRefused = anyWithoutPasswordOrRefused || !password || refused;
        anyPassword = anyPassword || password;
        anyDatabase = anyDatabase || !d->DatabaseName.isEmpty();
    }
    // Counted over all rows, not the selection: the report needs at least one row, and removing
    // invalid links needs at least one row whose table is missing.
    int rows = 0;
    bool anyMissing = false;
    for (PVirtualNode n = trvObjLinkTables->GetFirstNoInit(); n; n = trvObjLinkTables->GetNextNoInit(n)) {
        ++rows;
        if (const TRowData* d = Data(n); d && !d->Exists)
            anyMissing = true;
    }
    const TRowData* single = count == 1 ? Data(selected.first()) : nullptr;
    ChangeBtn->setEnabled(count == 1);
    ChangeMnu->setEnabled(count == 1);
    RenameBtn->setEnabled(count == 1);
    RenameMnu->setEnabled(count == 1);
    GrfDatabaseBtn->setEnabled(single && !single->DatabaseName.isEmpty());
    DeleteBtn->setEnabled(count > 0);
    DeleteMnu->setEnabled(count > 0);
    const QString deleteCaption = count > 1 ? QStringLiteral("Odebrat soubory ...") : QStringLiteral("Odebrat soubor ...");
    DeleteMnu->setText(deleteCaption);
    DeleteBtn->setToolTip(deleteCaption);
    PasswordBtn->setEnabled(allPasswordOrRefused);
    PopupPasswordMnu->setEnabled(allPasswordOrRefused);
    SetPasswordMnu->setEnabled(anyWithoutPasswordOrRefused);
    PopupSetPasswordMnu->setEnabled(anyWithoutPasswordOrRefused);
    ClearPasswordMnu->setEnabled(anyPassword);
    PopupClearPasswordMnu->setEnabled(anyPassword);
    ActiveDatabaseMnu->setEnabled(anyDatabase);
    ReportBtn->setEnabled(rows > 0);
    ReportMnu->setEnabled(rows > 0);
    RemoveInvalidMnu->setEnabled(anyMissing);
    stbObjLinkTable->Panels().Items(0)->SetText(QStringLiteral(" Počet souborů : ") + QString::number(rows));
}

// ---------------------------------------------------------------- commands

void TfrmObjLinkTable::WarnExists(bool Please) const
{
    Warning(QStringLiteral("Zvolený identifikátor již v tabulce ") + TypeName(FLinkType) +
            QStringLiteral(" existuje!<BR>") +
            (Please ? QStringLiteral("Zvolte prosím jiný název.") : QStringLiteral("Zvolte jiný název.")));
}

// Adds one link: first a free identifier, then the target. An identifier already in use ends the
// command after the warning, whereas AddBtnClick asks again.
void TfrmObjLinkTable::NewBtnClick()
{
    QString name;
    if (!TInputEditDlg::Execute(QStringLiteral("Nové připojení ..."), QStringLiteral("Identifikátor"), 150, name, 0,
                                ipRequired))
        return;
    if (FObjLinkTable->LinkExists(name)) {
        WarnExists(false);
        return;
    }
    TIdaFullName table = TIdaFullName::Make(FDatabaseName, QString(), QString());
    if (!TOpenTableDlg::Execute(SessionName(), table, true, TidaFileTypes{FileType(FLinkType)}, true, true))
        return;
    // The table must take the link before the row is made, because AddRow reads the link back from
    // it.
    if (!FObjLinkTable->LinkAdd(name, table))
        return;
    TVirtualNode* node = AddRow(name);
    SelectOnly({node});
    Resort();
    UpdateActions();
}

// Adds one or more targets under one identifier. The prompt repeats until the identifier is free
// and keeps the text typed so far; cancelling either dialog adds nothing.
void TfrmObjLinkTable::AddBtnClick()
{
    QString name;
    for (;;) {
        if (!TInputEditDlg::Execute(QStringLiteral("Přidat připojení ..."), QStringLiteral("Identifikátor"), 150, name,
                                    0, ipRequired))
            return;
        if (!FObjLinkTable->LinkExists(name))
            break;
        WarnExists(true);
    }
    TIdaFullNames tables;
    if (!TOpenTableDlg::Execute(SessionName(), FDatabaseName, tables, false, TidaFileTypes{FileType(FLinkType)}, true))
        return;
    QList<TVirtualNode*> added;
    if (tables.size() == 1) {
        if (FObjLinkTable->LinkAdd(name, tables.first()))
            added << AddRow(name);
    } else {
        // Several targets get the identifier with a number appended, counted from 0 and skipping
        // names in use. For "A" and three files the names are A0, A1 and A2; if A1 already exists,
        // they are A0, A2 and A3. The counter is not reset between files, so a number is tried
        // once.
        int number = 0;
        for (const TIdaFullName& table : tables) {
            QString numbered;
            do
                numbered = name + QString::number(number++);
            while (FObjLinkTable->LinkExists(numbered));
            if (FObjLinkTable->LinkAdd(numbered, table))
                added << AddRow(numbered);
        }
    }
    SelectOnly(added);
    Resort();
    UpdateActions();
}

// Asks for a password when the last test of the link was refused for one. The row is selected
// first because SetPasswordClick works on the selection; without that, the password could go to
// other rows.
void TfrmObjLinkTable::AskPasswordAfter(TVirtualNode* Node)
{
    if (const TRowData* d = Data(Node); d && d->State.Number == idaTblInvalidPassword) {
        SelectOnly({Node});
        SetPasswordClick();
    }
}

void TfrmObjLinkTable::ChangeBtnClick()
{
    TVirtualNode* node = SingleSelected();
    TRowData* d = node ? Data(node) : nullptr;
    if (!d)
        return;
    // The dialog needs a real database to start from, so the row's empty one is filled in. This
    // touches only the row, not the table, which is why the cancelled path calls RefreshRow to
    // restore what is stored.
    if (d->DatabaseName.isEmpty())
        d->DatabaseName = FDatabaseName;
    const bool own = SameText(d->DatabaseName, FDatabaseName);
    TIdaFullName table = TIdaFullName::Make(d->DatabaseName, d->TableName, d->Password);
    if (!TOpenTableDlg::Execute(SessionName(), table, own, TidaFileTypes{FileType(FLinkType)}, true, own)) {
        RefreshRow(node);
        return;
    }
    // The old password belonged to the old target, so the link is stored without one. If the new
    // target refuses to open for that reason, AskPasswordAfter below asks for its password.
    table.Password.clear();
    FObjLinkTable->LinkUpdate(d->Name, table);
    RefreshRow(node);
    Resort();
    UpdateActions();
    AskPasswordAfter(node);
}

// Removes the selected links without a question. For each row the link goes first, since its name
// is stored in the node that is deleted next.
void TfrmObjLinkTable::DeleteBtnClick()
{
    const QList<TVirtualNode*> selected = Selected();
    for (TVirtualNode* n : selected) {
        if (const TRowData* d = Data(n))
            FObjLinkTable->LinkDelete(d->Name);
        trvObjLinkTables->DeleteNode(n);
    }
    UpdateActions();
}

void TfrmObjLinkTable::RenameBtnClick()
{
    TVirtualNode* node = SingleSelected();
    TRowData* d = node ? Data(node) : nullptr;
    if (!d)
        return;
    QString name = d->Name;
    for (;;) {
        if (!TInputEditDlg::Execute(QStringLiteral("Přejmenovat ..."), QStringLiteral("Identifikátor"), 150, name, 0,
                                    ipRequired))
            return;
        // Keeping the name or changing only its case is allowed at once, for example "abc" to
        // "ABC"; otherwise the row's own link could count as a conflict. Any other name already in
        // use repeats the prompt.
        if (SameText(name, d->Name) || !FObjLinkTable->LinkExists(name))
            break;
        WarnExists(false);
    }
    const int i = FObjLinkTable->LinkIndex(d->Name);
    if (i < 0)
        return;
    // Renaming by index keeps the link's target and password. The row takes the new name right
    // after, because later commands look the link up by it. The target has not changed, so the
    // link is not tested again.
    FObjLinkTable->SetLinkName(i, name);
    d->Name = name;
    trvObjLinkTables->viewport()->update();
    Resort();
}

// Empties the database of one link, so that it follows the graphic file's own database. The
// password is dropped as well, since the link may now point at a different file, and it is asked
// for again if the file refuses to open. ActiveDatabaseClick does the same for several rows but
// keeps their passwords.
void TfrmObjLinkTable::GrfDatabaseBtnClick()
{
    TVirtualNode* node = SingleSelected();
    const TRowData* d = node ? Data(node) : nullptr;
    if (!d || d->DatabaseName.isEmpty())
        return;
    FObjLinkTable->LinkUpdate(d->Name, TIdaFullName::Make(QString(), d->TableName, QString()));
    RefreshRow(node);
    Resort();
    UpdateActions();
    AskPasswordAfter(node);
}

void TfrmObjLinkTable::SetPasswordClick()
{
    const QList<TVirtualNode*> selected = Selected();
    if (selected.isEmpty())
        return;
    // The focused row, if it is among the selected ones, or else the first selected row decides
    // only whether the prompt starts with the mask or empty. The password entered goes to all
    // selected rows.
    TVirtualNode* focused = trvObjLinkTables->FocusedNode();
    const TRowData* f = focused ? Data(focused) : nullptr;
    if (!f || !selected.contains(focused))
        f = Data(selected.first());
    QString password = f && !f->Password.isEmpty() ? MaskedPassword : QString();
    if (!TInputEditDlg::Execute(QStringLiteral("Nastavit heslo sdílení"), QStringLiteral("Heslo"), 150, password, 0,
                                ipRequired, QLatin1Char('*')))
        return;
    // The mask stands for the passwords there are: nothing changes.
    if (password == MaskedPassword)
        return;
    // Database and table are passed on unchanged, because the update replaces the link's whole
    // target. An empty database stays empty and the link keeps following the file.
    UpdateSelected([&password](const TRowData& D) { return TIdaFullName::Make(D.DatabaseName, D.TableName, password); });
}

// Gives each selected link the target computed from its row and tests it again. The function must
// return the complete target, including the parts that stay the same. Its parameter hides the
// NewTable function of this file. Sorting waits until the loop is over, so the rows are ordered
// once, from their final values.
void TfrmObjLinkTable::UpdateSelected(const std::function<TIdaFullName(const TRowData& Row)>& NewTable)
{
    for (TVirtualNode* n : Selected())
        if (const TRowData* d = Data(n)) {
            FObjLinkTable->LinkUpdate(d->Name, NewTable(*d));
            RefreshRow(n);
        }
    Resort();
    UpdateActions();
}

void TfrmObjLinkTable::ClearPasswordClick()
{
    UpdateSelected([](const TRowData& D) { return TIdaFullName::Make(D.DatabaseName, D.TableName, QString()); });
}

void TfrmObjLinkTable::ActiveDatabaseClick()
{
    // The passwords are kept here, and no prompt follows if one is refused; the row's state shows
    // the result.
    UpdateSelected([](const TRowData& D) { return TIdaFullName::Make(QString(), D.TableName, D.Password); });
}

// Removes the links whose table was not found at their last test. Links that failed for another
// reason stay: one with a wrong password is kept, because its table exists.
void TfrmObjLinkTable::RemoveInvalidClick()
{
    // The nodes are collected first, because deleting one during the walk would take away the node
    // from which the next is reached.
    QList<PVirtualNode> missing;
    for (PVirtualNode n = trvObjLinkTables->GetFirstNoInit(); n; n = trvObjLinkTables->GetNextNoInit(n))
        if (const TRowData* d = Data(n); d && !d->Exists)
            missing << n;
    for (PVirtualNode n : missing) {
        FObjLinkTable->LinkDelete(Data(n)->Name);
        trvObjLinkTables->DeleteNode(n);
    }
    UpdateActions();
}

// Builds the report from the tree itself rather than from FObjLinkTable, so it shows the rows as
// the dialog holds them. The table name is escaped because the heading is HTML.
void TfrmObjLinkTable::FillReport(THtmlReport& Report)
{
    Report.Add(QStringLiteral("<h1>Tabulka ") + TypeName(FLinkType) + QStringLiteral(" - ") +
               FTableName.toHtmlEscaped() + QStringLiteral("</h1>"));
    Report.AddTreeTable(*trvObjLinkTables);
}

void TfrmObjLinkTable::ReportBtnClick()
{
    THtmlReport report(QStringLiteral("Tabulka ") + TypeName(FLinkType));
    FillReport(report);
    report.Show();
}
