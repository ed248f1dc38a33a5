/*
 * Runs the user administration page: a searchable list of accounts with a toolbar and context menu
 * to edit, add, remove, reset, configure, report on, import and export them. Activate opens the
 * users file and hands its data source to the browser; until then the browser has no source and
 * the methods fall back to doing nothing. Commands take their target from FocusedUser, where 0
 * stands for nobody, and UpdateActions must run after a change of focus or data to keep the
 * enabled states right. Changes to one account go through Reposition, which finds the row again,
 * while bulk changes reread the list. Configuration export and import work on a separate
 * configuration file, one storage per user.
 */
#include "kernel/users/gui/UsersAdminFrame.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/Format.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/controls/CommonDialogs.h"
#include "kernel/controls/ImageListIcons.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/HtmlReport.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/forms/cfgdb/MapCfgFile.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/users/SysAdminMgr.h"
#include "kernel/users/gui/ImportFromAD.h"
#include "kernel/users/gui/UserDlg.h"
#include "kernel/users/gui/UsersAdminPages.h"
#include "kernel/users/gui/UsersBrowsers.h"

#include <QAction>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <array>

namespace {

// The browser state is loaded and saved under this section name, so a changed name would leave the
// stored column layout and position behind.
const QString cFrameSection = QStringLiteral("TUsersAdminFrame");
const QString cCfgFilter = QStringLiteral("Soubor konfigurace (*.cfg)|*.cfg");
// Serves both as the field read for the identifier and as the name of the index that Reposition
// and actUserExecute switch to.
const QString cUserID = QStringLiteral("UserID");
// These three are field positions in the data source, not positions on the screen. CellImage
// passes them to GetValue and BuildReport compares them with FieldIndex, so they must move
// together with the order of the source's fields.
constexpr int cActiveUserColumn = 0;
constexpr int cIsMemberColumn = 14;
constexpr int cIndividualRightsColumn = 15;

// Caption is the menu text and is decoded as UTF-8 because of its Czech letters; Sign is plain
// ASCII and goes into file names and section names. A kind is the position in cLayerKinds plus
// one, so inserting a row in the middle renumbers all kinds after it.
struct TLayerKind
{
    const char* Caption;
    const char* Sign;
};
// Layer kinds 1 to 24 as the export offers them.
const std::array<TLayerKind, 24> cLayerKinds{{{"Mapový podklad", "DIG"},      {"Parcely", "PAR"},
                                              {"Adresní body", "ADR"},        {"Uliční síť", "STN"},
                                              {"Silniční síť", "RDN"},        {"Aplikační soubory", "GRF"},
                                              {"Sdílené soubory", "SGF"},     {"Referenční soubory", "REF"},
                                              {"Rastrové snímky", "RAS"},     {"Městské části", "DST"},
                                              {"Katastry", "CAD"},            {"Mapové listy", "MSH"},
                                              {"Vodní plochy a toky", "WTR"}, {"Plochy zeleně", "GRN"},
                                              {"Zpracovávané území", "CNT"},  {"Světelná zařízení", "LGT"},
                                              {"Oblasti vlivu", "SEC"},       {"Videopasport", "VID"},
                                              {"Kraje", "REG"},               {"Okresy", "TWS"},
                                              {"Obce", "VLG"},                {"WMS", "WMS"},
                                              {"DSPS", "DSP"},                {"Sdílené aplikace", "SAP"}}};

// The cast reaches the concrete manager, which gives access to the users log. The result is null
// without a map or when the manager is of another class, so callers test it before use.
std::shared_ptr<TSysAdminMgr> Admin()
{
    return std::dynamic_pointer_cast<TSysAdminMgr>(Map ? Map->GetSysAdmin() : nullptr);
}
// Gives 0 when there is no map or no manager, which equals no focused user's identifier.
uint32_t ActiveUser()
{
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    return admin ? admin->ActiveUser() : 0;
}

// The four %s of both texts are filled by RecordArgs in its order: label, user, database, table.
// Changing the order in one place needs the same change in the other.
const QString cReadFailed =
    QStringLiteral("<B>Záznam se nepodařilo přečíst!</B><BR>%s: <I>%s</I><BR>Databáze: <I>%s</I><BR>Soubor: <I>%s</I>");
const QString cWriteFailed =
    QStringLiteral("<B>Záznam se nepodařilo zapsat!</B><BR>%s: <I>%s</I><BR>Databáze: <I>%s</I><BR>Soubor: <I>%s</I>");

// File is dereferenced without a test, so callers must have opened it. Without a manager the user
// appears by number, such as 17, in place of the name.
TVarRecs RecordArgs(uint32_t UserID, const IMapCfgFilePtr& File)
{
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    return {QStringLiteral("Uživatel"), admin ? admin->GetUserName(UserID) : QString::number(UserID),
            File->GetDatabaseName(), File->GetTableName()};
}

// Sets up the export and the import dialog alike. The name is set on each call, empty for an
// import, so a name left from an earlier use of the same dialog does not reappear.
void PrepareCfgDialog(TFileDialog* Dialog, const QString& FileName)
{
    Dialog->SetDefaultExt(QStringLiteral(".cfg"));
    Dialog->SetFilter(cCfgFilter);
    Dialog->SetOptions(TOpenOptions{ofOverwritePrompt});
    Dialog->SetFileName(FileName);
}

} // namespace

// Builds the browser first, then the actions, then the menus and toolbar that hold them.
// UpdateActions comes last because it touches the actions, tbtConfig and mnuExport, which must all
// exist by then.
TUsersAdminFrame::TUsersAdminFrame(QWidget* Owner) : TAdminFrame(Owner)
{
    setObjectName(QStringLiteral("UsersAdminFrame"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tlbTools = new QToolBar(this);
    tlbTools->setObjectName(QStringLiteral("tlbTools"));
    tlbTools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(tlbTools);
    edtFind = new QLineEdit(this);
    edtFind->setObjectName(QStringLiteral("edtFind"));
    edtFind->setPlaceholderText(QStringLiteral("Hledat podle přihlašovacího jména nebo jména"));
    edtFind->setClearButtonEnabled(true);
    layout->addWidget(edtFind);
    brwUsers = usersadmin::MakeBrowser(this, QStringLiteral("brwUsers"),
                                       [](const IidaDataSourcePtr& Source, const void* Rec, int Column,
                                          const QString&) { return CellImage(Source, Rec, Column); });
    // An account that cannot log in reads grey, and its hint says why.
    const auto cannotLogIn = [this](PVirtualNode Node) {
        // Source, row and record are each tested since painting and hints may ask about a node
        // before its record is there; such a node counts as able to log in.
        const IidaDataSourcePtr source = brwUsers->DataSource();
        const TidaBrowserRow* row = brwUsers->Row(Node);
        return source && row && row->Record.data() &&
               source->GetTrueValue(row->Record.data(), QStringLiteral("SystemLogin")).toBool();
    };
    // The handler set by MakeBrowser is copied before being replaced. Calling the member from
    // inside the new handler would call itself without end.
    const auto basePaint = brwUsers->OnPaintText;
    brwUsers->OnPaintText = [basePaint, cannotLogIn](TCustomVirtualStringTree* Sender, QPainter& Canvas,
                                                     PVirtualNode Node, int Column, TVSTTextType Type) {
        if (basePaint)
            basePaint(Sender, Canvas, Node, Column, Type);
        // The pen is changed after the base handler so that grey wins over its colour. A selected
        // row keeps the colour meant for the selection background.
        if (cannotLogIn(Node) && !Sender->Selected(Node))
            Canvas.setPen(Sender->palette().color(QPalette::Disabled, QPalette::Text));
    };
    const auto baseHint = brwUsers->OnGetHint;
    brwUsers->OnGetHint = [baseHint, cannotLogIn](TCustomVirtualStringTree* Sender, PVirtualNode Node, int Column,
                                                  QString& Hint) {
        if (baseHint)
            baseHint(Sender, Node, Column, Hint);
        // An existing hint is kept and the reason is added on a line of its own; an empty hint is
        // replaced, which avoids a leading blank line.
        if (cannotLogIn(Node))
            Hint = Hint.isEmpty() ? usersadmin::SystemLoginHint() : Hint + u'\n' + usersadmin::SystemLoginHint();
    };
    layout->addWidget(brwUsers, 1);

    using usersadmin::MakeAction;
    actEditUser = MakeAction(this, QStringLiteral("actEditUser"), QStringLiteral("Upravit ..."),
                             QStringLiteral("Úprava uživatele"), [this] { actUserExecute(dmEDIT); });
    actAddUser = MakeAction(this, QStringLiteral("actAddUser"), QStringLiteral("Přidat ..."),
                            QStringLiteral("Přidání uživatele"), [this] { actUserExecute(dmNEW); });
    actRemoveUser = MakeAction(this, QStringLiteral("actRemoveUser"), QStringLiteral("Odebrat"),
                               QStringLiteral("Odebrání uživatele"), [this] { actUserExecute(dmDELETE); });
    actDeletePassword = MakeAction(this, QStringLiteral("actDeletePassword"), QStringLiteral("Vymazat heslo"),
                                   QStringLiteral("Vymazání hesla uživatele"), [this] { actDeletePasswordExecute(); });
    actConfigureUser = MakeAction(this, QStringLiteral("actConfigureUser"), QStringLiteral("Nastavení ..."),
                                  QStringLiteral("Nastavení konfigurace uživatele"),
                                  [this] { actConfigureUserExecute(); });
    actImportCfg = MakeAction(this, QStringLiteral("actImportCfg"), QStringLiteral("Importovat ..."),
                              QStringLiteral("Import konfigurace"), [this] { actImportCfgExecute(); });
    actExportCfg = MakeAction(this, QStringLiteral("actExportCfg"), QStringLiteral("Exportovat ..."),
                              QStringLiteral("Export konfigurace uživatele"), [this] { actExportCfgExecute(0); });
    actReportUsers = MakeAction(this, QStringLiteral("actReportUsers"), QStringLiteral("Seznam uživatelů"),
                                QStringLiteral("Seznam uživatelů"), [this] { actReportUsersExecute(); });
    actImportFromApp = MakeAction(this, QStringLiteral("actImportFromApp"),
                                  QStringLiteral("z předchozích verzí systému ..."),
                                  QStringLiteral("Importování uživatelů z předchozích verzí systému"),
                                  [this] { actImportFromAppExecute(); });
    actImportFromActiveDirectory = MakeAction(
        this, QStringLiteral("actImportFromActiveDirectory"), QStringLiteral("ze služby Active Directory ..."),
        QStringLiteral("Importování uživatelů ze služby Active Directory"),
        [this] { actImportFromActiveDirectoryExecute(); });

    mnuConfig = new QMenu(this);
    mnuConfig->setObjectName(QStringLiteral("mnuConfig"));
    mnuConfig->addAction(actImportCfg);
    // The action was created with a trailing ellipsis; the text is shortened here to match its
    // neighbour "Exportovat" in the same menu.
    actImportCfg->setText(QStringLiteral("Importovat"));
    mnuExport = mnuConfig->addMenu(QStringLiteral("Exportovat"));
    mnuExport->setObjectName(QStringLiteral("mnuExport"));
    // The submenu is rebuilt each time it is about to open. The direct call below fills it once
    // beforehand, so it has entries before its first opening.
    connect(mnuExport, &QMenu::aboutToShow, this, [this] { BuildExportMenu(); });
    BuildExportMenu();
    mnuImportUsers = new QMenu(QStringLiteral("Import uživatelů"), this);
    mnuImportUsers->setObjectName(QStringLiteral("mnuImportUsers"));
    mnuImportUsers->addAction(actImportFromApp);
    mnuImportUsers->addAction(actImportFromActiveDirectory);

    tlbTools->addAction(actEditUser);
    tlbTools->addAction(actAddUser);
    tlbTools->addAction(actRemoveUser);
    tlbTools->addAction(actDeletePassword);
    tlbTools->addSeparator();
    tbtConfig = new QToolButton(this);
    tbtConfig->setObjectName(QStringLiteral("tbtConfig"));
    tbtConfig->setText(QStringLiteral("Konfigurace ..."));
    tbtConfig->setToolTip(QStringLiteral("Konfigurace uživatele"));
    tbtConfig->setMenu(mnuConfig);
    tbtConfig->setPopupMode(QToolButton::MenuButtonPopup);
    // The button has two parts: the arrow opens mnuConfig, the face starts the configuration of
    // the focused user. The button itself stays enabled without a focused user, so the action's
    // own state is asked here.
    connect(tbtConfig, &QToolButton::clicked, this, [this] {
        if (actConfigureUser->isEnabled())
            actConfigureUser->trigger();
    });
    tlbTools->addWidget(tbtConfig);
    tlbTools->addAction(actReportUsers);
    tlbTools->addSeparator();
    auto* importUsers = new QToolButton(this);
    importUsers->setObjectName(QStringLiteral("tbtImportUsers"));
    importUsers->setText(QStringLiteral("Import uživatelů"));
    importUsers->setMenu(mnuImportUsers);
    importUsers->setPopupMode(QToolButton::InstantPopup);
    tlbTools->addWidget(importUsers);

    pmnUsersAdmin = new QMenu(this);
    pmnUsersAdmin->setObjectName(QStringLiteral("pmnUsersAdmin"));
    for (QAction* a : {actEditUser, actAddUser, actRemoveUser, actDeletePassword})
        pmnUsersAdmin->addAction(a);
    pmnUsersAdmin->addSeparator();
    QMenu* config = pmnUsersAdmin->addMenu(QStringLiteral("Konfigurace ..."));
    config->addAction(actConfigureUser);
    // addMenu returns the menu's own action, which is shared wherever mnuConfig is shown, so the
    // text set here belongs to the menu and not to this one place.
    config->addMenu(mnuConfig)->setText(QStringLiteral("Import a export"));
    pmnUsersAdmin->addAction(actReportUsers);
    pmnUsersAdmin->addSeparator();
    pmnUsersAdmin->addMenu(mnuImportUsers);
    brwUsers->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(brwUsers, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& At) { pmnUsersAdmin->popup(brwUsers->viewport()->mapToGlobal(At)); });
    // A double click follows the same rule as the toolbar: it edits only while actEditUser is
    // enabled, that is with a user focused.
    connect(brwUsers, &QAbstractItemView::doubleClicked, this, [this] {
        if (actEditUser->isEnabled())
            actEditUser->trigger();
    });
    // The earlier handler is captured by value and runs first, then the actions are adapted to the
    // newly focused row.
    brwUsers->OnFocusChanged = [this, base = brwUsers->OnFocusChanged](TCustomVirtualStringTree* Sender,
                                                                      PVirtualNode Node, int Column) {
        if (base)
            base(Sender, Node, Column);
        UpdateActions();
    };
    // The search runs on each keystroke with the outer spaces cut off. A blank text starts no
    // search and only clears the tooltip, so the focused row stays where it is.
    connect(edtFind, &QLineEdit::textChanged, this, [this](const QString& Text) {
        if (!Text.trimmed().isEmpty() && !FindUser(Text.trimmed()))
            edtFind->setToolTip(QStringLiteral("Žádný uživatel neodpovídá"));
        else
            edtFind->setToolTip(QString());
    });
    UpdateActions();
}

// Walks a duplicate of the source from its first record and stops at the first match, moving the
// browser only then. The whole list is read if nothing matches. False also covers a missing
// source, an empty list and a record that could not be read, which ends the search at once.
bool TUsersAdminFrame::FindUser(const QString& Text)
{
    const IidaDataSourcePtr source = brwUsers->DataSource();
    const IidaDataSourcePtr cursor = source ? source->Duplicate() : nullptr;
    if (!cursor || cursor->GetRecordCount() == 0)
        return false;
    // The duplicate takes the order shown in the list, so the first match is the topmost one the
    // user sees.
    cursor->SetActiveIndex(source->GetActiveIndex());
    TidaRecordBuffer rec(cursor);
    for (bool more = cursor->First(); more; more = cursor->Next()) {
        if (!cursor->RecordRead(rec.Data(), false))
            return false;
        const auto value = [&](const char* Field) {
            return cursor->GetTrueValue(rec.Data(), QLatin1String(Field)).toString();
        };
        // The four parts are joined so that a text may span them, as "jan nov" finds Jan Novák.
        // Empty parts still add their space: without prefix and suffix the name reads " Jan Novák
        // ", which a contained text does not mind.
        const QString name = QStringList{value("NamePrefix"), value("FirstName"), value("LastName"), value("NameSuffix")}
                                 .join(u' ');
        if (value("LoginName").contains(Text, Qt::CaseInsensitive) || name.contains(Text, Qt::CaseInsensitive)) {
            brwUsers->RereadFromRecord(rec.Data());
            UpdateActions();
            return true;
        }
    }
    return false;
}

QString TUsersAdminFrame::Caption() const { return QStringLiteral("Správa uživatelů"); }

QString TUsersAdminFrame::StatusText() const
{
    const IidaDataSourcePtr source = brwUsers->DataSource();
    return QStringLiteral(" Počet uživatelů: ") + QString::number(source ? source->GetRecordCount() : 0);
}

// False means that the users file or its data source could not be had, and the browser is then
// left untouched. The index is changed only after the browser has been activated, since the sorted
// column is read from its header.
bool TUsersAdminFrame::Activate()
{
    FUsersFile = TUsersFile::Open(false);
    const IidaDataSourcePtr source = FUsersFile ? FUsersFile->GetDataSource() : nullptr;
    if (!source)
        return false;
    brwUsers->Activate(source, UsersWizards(), true);
    // The order the header's arrow shows from the start: its column's
    // index, not the table's primary one.
    const int sorted = brwUsers->Header().SortColumn();
    const TWizardFields& wizards = UsersWizards();
    // The bounds test covers a header without a sorted column and one beyond the field table; both
    // pass an empty index name.
    brwUsers->ChangeIndex(sorted >= 0 && sorted < wizards.size() ? wizards[sorted].LinkIndex : QString());
    UpdateActions();
    return true;
}

// The individual rights are a calculated column, so they are refreshed before the rows are read
// again; the other way round the list would show the old numbers. The argument 0 names no single
// user, unlike the call after an edit.
void TUsersAdminFrame::Update()
{
    if (FUsersFile)
        FUsersFile->UpdateIndividualRights(0);
    brwUsers->RereadRecords();
    UpdateActions();
}

void TUsersAdminFrame::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    usersadmin::LoadBrowserState(brwUsers, Cfg, Section + u'\\' + cFrameSection, QString());
    UpdateActions();
}

// Writes to the same section path that LoadConfiguration reads. PositionKey is passed along so
// that the stored position holds the fields the current order needs.
void TUsersAdminFrame::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    usersadmin::SaveBrowserState(brwUsers, Cfg, Section + u'\\' + cFrameSection, PositionKey());
}

// Return, Insert and Delete are common keys, so they are bound only while the frame is shown;
// DoOnHide takes all four shortcuts away again. The base class is called first here and last
// there, so the two mirror each other.
void TUsersAdminFrame::DoOnShow()
{
    TAdminFrame::DoOnShow();
    usersadmin::SetShortcuts({{actEditUser, QKeySequence(Qt::Key_Return)},
                              {actAddUser, QKeySequence(Qt::Key_Insert)},
                              {actRemoveUser, QKeySequence(Qt::Key_Delete)},
                              {actReportUsers, QKeySequence(Qt::CTRL | Qt::Key_R)}},
                             true);
}

void TUsersAdminFrame::DoOnHide()
{
    usersadmin::SetShortcuts({{actEditUser, {}}, {actAddUser, {}}, {actRemoveUser, {}}, {actReportUsers, {}}},
                             false);
    TAdminFrame::DoOnHide();
}

// Reads the selected row into a buffer of its own and takes the identifier from it. No source and
// no selection both give 0, which callers treat as nothing to do.
uint32_t TUsersAdminFrame::FocusedUser()
{
    const IidaDataSourcePtr source = brwUsers->DataSource();
    if (!source)
        return 0;
    TidaRecordBuffer rec(source);
    if (!brwUsers->GetSelected(rec.Data()))
        return 0;
    return source->GetTrueValue(rec.Data(), cUserID).toUInt();
}

// Derives all states anew from the focused user and the users file, so it can be called at any
// time and as often as needed.
void TUsersAdminFrame::UpdateActions()
{
    const uint32_t user = FocusedUser();
    const bool focused = user != 0;
    actEditUser->setEnabled(focused);
    actReportUsers->setEnabled(focused);
    actConfigureUser->setEnabled(focused);
    // Stays enabled even without a focused user, because its menu holds the import, which asks for
    // its users itself.
    tbtConfig->setEnabled(true);
    // An account of the operating-system login has no usable password; a
    // deleted one would give it the empty password.
    bool systemLogin = false;
    // The properties are looked up only for a focused user; with nobody focused the flag does not
    // matter, as the action is disabled anyway.
    if (focused && FUsersFile)
        systemLogin = FUsersFile->GetProperties(user).SystemLogin;
    actDeletePassword->setEnabled(focused && !systemLogin);
    // Neither the user now logged in nor the last account can be removed. With two accounts the
    // other one can go; the count is then 1 and the action stays disabled for whoever remains.
    actRemoveUser->setEnabled(focused && user != ActiveUser() && FUsersFile && FUsersFile->GetUsersCount() > 1);
    actExportCfg->setEnabled(focused);
    mnuExport->setEnabled(focused);
}

// Picks the image of a cell: the marked columns give their image or 0 when the mark is off, other
// columns give -1. It is called without a frame object, so it must work from its arguments alone.
int TUsersAdminFrame::CellImage(const IidaDataSourcePtr& Source, const void* Rec, int Column)
{
    // The three columns are calculated: only the display value holds them.
    const auto value = [&] { return Source->GetValue(Rec, Column); };
    switch (Column) {
    case cActiveUserColumn: {
        const QVariant v = value();
        // The value may arrive as display text or as a true boolean. As text "ano", "1" and "true"
        // count as on, the words in either case; a plain toBool would take "ne" for true, since a
        // non-empty string is true unless it is "0" or "false".
        const bool on = v.typeId() == QMetaType::QString
                            ? v.toString().compare(QLatin1String("ano"), Qt::CaseInsensitive) == 0 ||
                                  v.toString() == QLatin1String("1") ||
                                  v.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
                            : v.toBool();
        return on ? 70 : 0;
    }
    case cIsMemberColumn:
        return value().toString().isEmpty() ? 0 : 127;
    case cIndividualRightsColumn:
        // The cell holds the number of rights: 3 gives image 201, while 0 or a text that is no
        // number gives 0.
        return value().toInt() > 0 ? 201 : 0;
    default:
        return -1;
    }
}

// Brings the browser to the given user after an edit. The search runs on a duplicate set to the
// identifier index, so the browser's own order is not disturbed. The record found then carries the
// fields by which the browser seeks in that order.
void TUsersAdminFrame::Reposition(uint32_t UserID)
{
    // The list runs in its header's order: it is sought by the whole
    // record, whose fields that order takes.
    const IidaDataSourcePtr source = brwUsers->DataSource();
    const IidaDataSourcePtr cursor = source ? source->Duplicate() : nullptr;
    TidaRecordBuffer rec(cursor ? cursor : source);
    if (cursor) {
        cursor->SetActiveIndex(cUserID);
        // A user who is no longer found, as after a removal, has no row to go to, so the whole
        // list is read again.
        if (cursor->RecordFindF({QVariant::fromValue(UserID)}, rec.Data(), false))
            brwUsers->RereadFromRecord(rec.Data());
        else
            brwUsers->RereadRecords();
    }
    UpdateActions();
}

// The identifier comes first and is not repeated: an order over LastName and UserID gives UserID,
// LastName. Without a source the index is -1, the loop does not run and the identifier stands
// alone.
QStringList TUsersAdminFrame::PositionKey() const
{
    // The identifier and the fields of the order the list runs in.
    QStringList key{cUserID};
    const IidaDataSourcePtr source = brwUsers->DataSource();
    const int index = source ? source->IndexIndex(source->GetActiveIndex()) : -1;
    for (int c = 0; index >= 0 && c < source->GetIndexFieldCount(index); ++c)
        if (!key.contains(source->GetIndexFields(index, c)))
            key << source->GetIndexFields(index, c);
    return key;
}

// The dialog writes the record itself; this method only brings the list and the session up to
// date. On dmNEW user starts at 0 and Execute fills in the new identifier, which Reposition needs
// at the end.
void TUsersAdminFrame::actUserExecute(TModifyMode Mode)
{
    uint32_t user = Mode == dmNEW ? 0 : FocusedUser();
    if (Mode != dmNEW && user == 0)
        return;
    if (!TfrmUser::Execute(Mode, user))
        return;
    SetChanged(true);
    if (Mode == dmNEW) {
        // After an addition the list is switched to the order by identifier, and the new row is
        // sought in that order.
        if (const IidaDataSourcePtr source = brwUsers->DataSource())
            brwUsers->ChangeIndex(cUserID);
    } else {
        // Refreshed before Reposition reads the row, so that the row shows the number after the
        // edit.
        if (FUsersFile)
            FUsersFile->UpdateIndividualRights(user);
        // Whoever edits his own account gets the change in the running session, not only in the
        // stored record.
        if (user == ActiveUser())
            if (const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr)
                admin->UpdateActiveUser();
    }
    Reposition(user);
}

// Asks first, then reads the record, resets the password and writes the log line. The list is not
// reread.
void TUsersAdminFrame::actDeletePasswordExecute()
{
    const uint32_t user = FocusedUser();
    if (user == 0 || !FUsersFile)
        return;
    if (!MessageQuestion(QStringLiteral("Chcete vymazat heslo vybraného uživatele?")))
        return;
    TUserRec rec;
    // The record is needed only for the login name in the log. Reading it before the reset means
    // that a failed read leaves the password as it was.
    if (!FUsersFile->RecordRead(user, rec)) {
        MessageError(QStringLiteral("Nepodařilo se načíst záznam uživatele!"));
        return;
    }
    // The form of the empty password with a change demanded; the record's
    // own password columns are never written from here.
    if (!FUsersFile->PasswordReset(user)) {
        MessageError(QStringLiteral("Nepodařilo se zapsat záznam uživatele!"));
        return;
    }
    MessageInfo(QStringLiteral("Heslo bylo vymazáno."));
    // Reached only after a successful reset, so the log holds no line for a failed one. Without a
    // manager or log file the reset stands and the line is left out.
    if (const auto admin = Admin(); admin && admin->UsersLogFile())
        admin->UsersLogFile()->WriteLog(QStringLiteral("Heslo uživatele ") + rec.Common.LoginName +
                                        QStringLiteral(" bylo vymazáno"));
}

// The empty string is passed on as it is; the editing and saving are left to the configuration
// manager, and the list has nothing to refresh.
void TUsersAdminFrame::actConfigureUserExecute()
{
    const uint32_t user = FocusedUser();
    if (user == 0)
        return;
    if (const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr)
        cfg->EditCfg(user, QString());
}

// Turns the browser's grid into a table with the same marks as on the screen. The heading is added
// before the test, so a report without grid or source still has its title.
void TUsersAdminFrame::BuildReport(THtmlReport& Report)
{
    Report.Add(QStringLiteral("<h1>Seznam uživatelů</h1>"));
    const std::unique_ptr<IHtmlReportGrid> grid = brwUsers->ReportGrid();
    const IidaDataSourcePtr source = brwUsers->DataSource();
    if (!grid || !source)
        return;
    // The report numbers the shown columns; the marks go by the browser's.
    QList<int> numbers;
    for (const THtmlReportColumn& c : grid->Columns())
        numbers << source->FieldIndex(c.Field.Name);
    const QList<QIcon> images = GuiImageIcons();
    Report.AddBrowserTable(*grid, true, [&](THtmlReport& R, int Row, QString& Value, int Shown) {
        const int column = numbers.value(Shown, -1);
        int image = -1;
        if (column == cActiveUserColumn && Value.compare(QLatin1String("ano"), Qt::CaseInsensitive) == 0)
            image = 70;
        else if (column == cIsMemberColumn && Value != QLatin1String("&nbsp;"))
            image = 127;
        else if (column == cIndividualRightsColumn) {
            bool ok = false;
            const int n = Value.toInt(&ok);
            if (ok && n != 0)
                image = 201;
        }
        if (image < 0)
            return;
        // Row and column make the file name: row 3, column 14 gives img31414.png. The column's
        // digits at the end keep the marks of one row apart, and the same name is used for the
        // icon and in the tag.
        const QString name = QStringLiteral("img") + QString::number(Row) + QString::number(column) +
                             QString::number(column) + QStringLiteral(".png");
        R.AddIcon(name, images, image);
        // The grid lays no glyph beside its captions, so align stays empty.
        Value = QStringLiteral("<img src=\"") + name + QStringLiteral("\" alt=\"") + name +
                QStringLiteral("\" align=\"\">") + Value;
    });
}

void TUsersAdminFrame::actReportUsersExecute()
{
    THtmlReport report(QStringLiteral("Seznam uživatelů"));
    BuildReport(report);
    report.Show();
}

// clear deletes the entries the menu owns along with their connections, so repeated openings do
// not pile up duplicates. "Všechno" stands for kind 0, the whole configuration.
void TUsersAdminFrame::BuildExportMenu()
{
    mnuExport->clear();
    QAction* all = mnuExport->addAction(QStringLiteral("Všechno"));
    all->setData(0);
    connect(all, &QAction::triggered, this, [this] { actExportCfgExecute(0); });
    mnuExport->addSeparator();
    for (int k = 1; k <= int(cLayerKinds.size()); ++k) {
        QAction* a = mnuExport->addAction(KindCaption(k));
        a->setData(k);
        // The kind is captured by value, since the loop variable is gone by the time the entry is
        // chosen.
        connect(a, &QAction::triggered, this, [this, k] { actExportCfgExecute(k); });
    }
}

// Kinds count from 1 and the table from 0: kind 2 takes entry 1, "Parcely". Kind 0 and anything
// above 24 give an empty text.
QString TUsersAdminFrame::KindCaption(int Kind)
{
    return Kind >= 1 && Kind <= int(cLayerKinds.size()) ? QString::fromUtf8(cLayerKinds[size_t(Kind - 1)].Caption)
                                                        : QString();
}

QString TUsersAdminFrame::KindSign(int Kind)
{
    return Kind >= 1 && Kind <= int(cLayerKinds.size()) ? QString::fromLatin1(cLayerKinds[size_t(Kind - 1)].Sign)
                                                        : QString();
}

// With a login that SafeFileName leaves as novak, kind 0 gives novak.cfg and kind 2 gives
// novak-PAR.cfg.
QString TUsersAdminFrame::ExportFileName(const QString& Login, int Kind)
{
    QString name = usersadmin::SafeFileName(Login);
    if (Kind > 0)
        name += u'-' + KindSign(Kind);
    return name + QStringLiteral(".cfg");
}

// Copies one user's stored configuration to a file, whole for kind 0 or cut to one layer kind. A
// cancelled dialog ends it before the configuration file is opened.
void TUsersAdminFrame::actExportCfgExecute(int Kind)
{
    const uint32_t user = FocusedUser();
    TAplikRes* res = AplikRes();
    if (user == 0 || !res || !FUsersFile)
        return;
    TFileDialog* dialog = res->SaveDialog();
    PrepareCfgDialog(dialog, ExportFileName(FUsersFile->GetLoginName(user), Kind));
    if (!dialog->Execute())
        return;
    IMapCfgFilePtr file;
    TMapCfgFile::Open(true, file);
    if (!file)
        return;
    const ICfgMgrPtr cfgMgr = Map ? Map->GetCfg() : nullptr;
    // The running session may hold settings not yet stored. They are saved first because the
    // export reads the stored record.
    if (user == ActiveUser() && cfgMgr)
        cfgMgr->SaveConfiguration(true);
    const auto storage = TMapCfgStorage::Create();
    // A failed read is an error only if the record exists. A user who has none yet goes on with
    // the storage as newly created.
    if (!file->Read(user, storage, nullptr) && file->Exists(user)) {
        MessageErrorFmt(cReadFailed, RecordArgs(user, file));
        return;
    }
    // Only the chosen branch is kept, such as Layers\PAR for kind 2; kind 0 skips this and keeps
    // all sections.
    if (Kind > 0)
        storage->ClipToSections(QStringLiteral("Layers\\") + KindSign(Kind));
    if (storage->SaveToFile(dialog->FileName()))
        MessageInfo(QStringLiteral("Export konfigurace uživatele úspěšně dokončen."));
    else
        MessageError(QStringLiteral("Chyba při exportu konfigurace uživatele!"));
}

// Merges one configuration file into the stored configuration of several chosen users. The file is
// loaded once, before the loop, and a file that is missing or cannot be loaded ends the import
// before anything is written.
void TUsersAdminFrame::actImportCfgExecute()
{
    TAplikRes* res = AplikRes();
    if (!res)
        return;
    TFileDialog* dialog = res->OpenDialog();
    PrepareCfgDialog(dialog, QString());
    if (!dialog->Execute())
        return;
    const uint32_t active = ActiveUser();
    QList<uint32_t> busy;
    if (const IAscPtr asc = Map ? Map->GetAsc() : nullptr)
        for (const TClientData& c : asc->ClientDataTable()) {
            const auto id = uint32_t(c.UserID);
            // Collects each other connected user once, even with several clients. The active user
            // is left out, as his running configuration is reloaded below after the write.
            if (id != active && !busy.contains(id))
                busy << id;
        }
    QList<uint32_t> users;
    if (!TbrwUsers::MultiSelect(users, busy) || users.isEmpty())
        return;
    const QString fileName = dialog->FileName();
    const auto source = TMapCfgStorage::Create();
    if (fileName.isEmpty() || !QFileInfo::exists(fileName) || !source->LoadFromFile(fileName)) {
        MessageError(QStringLiteral("Chyba při importu konfigurace!"));
        return;
    }
    ProgressInit(pmProgress, int(users.size()), QStringLiteral("Import konfigurace"),
                 QStringLiteral("Chcete skutečně přerušit průběh?"));
    // Ends the progress on every way out from here, including the early return when the
    // configuration file does not open.
    TProgressDoneGuard done;
    IMapCfgFilePtr file;
    TMapCfgFile::Open(true, file);
    if (!file)
        return;
    const ICfgMgrPtr cfgMgr = Map ? Map->GetCfg() : nullptr;
    for (uint32_t user : users) {
        // A fresh storage for each user keeps one user's settings from reaching the next. The
        // result of the read is not tested: a user without a record gets the imported settings
        // alone.
        const auto target = TMapCfgStorage::Create();
        file->Read(user, target, nullptr);
        target->Merge(source);
        if (file->Write(user, target, nullptr)) {
            // The write changed only the stored record, so the active user's settings are loaded
            // again and the map and its windows follow. This comes after the write, as the load
            // would otherwise miss the import.
            if (user == active) {
                if (cfgMgr)
                    cfgMgr->LoadConfiguration(false);
                if (Map) {
                    Map->RefreshCfg();
                    if (const auto gui = Map->GetGUI())
                        if (const auto windows = gui->GetMapWindows())
                            windows->RedrawModes();
                }
            }
        } else {
            // A failed write is reported and the loop goes on, so one user does not hold up the
            // others.
            ProgressError(Format(cWriteFailed, RecordArgs(user, file)));
        }
        ProgressIncrement(1);
        // Asked after a user is finished, so an interruption never splits one user's write. Users
        // already done keep the imported settings.
        if (ProgressInterrupted()) {
            ProgressWarning(QStringLiteral("Import konfigurace přerušen."));
            break;
        }
    }
    // The success line appears only if no message was added before, so it does not follow a write
    // error or the interruption warning.
    if (!ProgressMessagesExist())
        ProgressInfo(QStringLiteral("Import konfigurace úspěšně dokončen."));
}

// An import may add more than one account, so the whole list is read again instead of one row
// being sought. A cancelled dialog leaves the list and the changed state alone.
void TUsersAdminFrame::actImportFromActiveDirectoryExecute()
{
    if (!TfrmImportFromActiveDirectory::Execute())
        return;
    SetChanged(true);
    brwUsers->RereadRecords();
    UpdateActions();
}
