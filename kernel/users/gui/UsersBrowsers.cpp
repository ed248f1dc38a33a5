/*
 * Lets the user pick one or more accounts or information records, and edit the parts of a name. A
 * multiple choice works on two tables: the source list and a temporary selection table, which
 * CopyInto fills with the identifiers already chosen, the dialog changes and ReadIds reads back.
 * KeepDisabled then restores the entries the user was not allowed to change. The information list
 * holds several kinds of record under one ID field, so its dialog runs under a kind filter.
 * InstallUsersBrowser connects these dialogs to the hooks through which other code calls them.
 */
#include "kernel/users/gui/UsersBrowsers.h"
#include "kernel/users/gui/UsersBrowser.h"

#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/ServiceTypes.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/ImageListIcons.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/Resources.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/users/SysAdminMgr.h"
#include "kernel/users/UsersFile.h"
#include "kernel/users/UsersInfoFile.h"
#include "platform/engine/SqlLiterals.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int cCopyTimeout = 60000;
// Caps each of the four parts of a name, in the edit fields as well as in the titles loaded into
// the combos.
constexpr int cNamePartLength = 20;
// The name under which the kind filter is put on and taken off; both calls must use the same one,
// or the filter would stay on the data source.
const QString cKindFilter = QStringLiteral("BrwUsersInfo");
const QString cNoSelection = QStringLiteral("Selektivní soubor číselníku uživatelů nevytvořen!");

const TidaTableOpenOptions cSelectionOptions{ooInMemory,   ooCanCreate,      ooTemporary,  ooTestType,
                                             ooTestVersion, ooTestApp,       ooTestRecordSize, ooTestFields,
                                             ooTestIndices};

// Gives the inside of an SQL list: 4, 7 and 12 become "4,7,12". The items are unsigned numbers, so
// nothing needs quoting. An empty list gives an empty text, which CopyInto avoids by returning
// early.
QString JoinIds(const QList<uint32_t>& Ids)
{
    QStringList list;
    for (uint32_t id : Ids)
        list << QString::number(id);
    return list.join(u',');
}

// A name for a new selection table in the database of File.
QString SelectionName(const IidaFile& File, const QString& Prefix)
{
    // Any missing link, from the map down to the database, ends in an empty name. The callers take
    // that as no selection table and show the warning instead of opening one.
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    const IidaSessionPtr session = ida ? ida->GetSession(File.GetSessionName()) : nullptr;
    const IidaDatabasePtr db = session ? session->GetDatabase(File.GetDatabaseName()) : nullptr;
    return db ? db->GetUniqueTableName(Prefix, QStringLiteral(">")) : QString();
}

// Copies the records whose Key is one of Ids from Source into Selection;
// the columns of Concealed stay empty in the copy. Identifiers that no
// longer exist are simply not there to copy.
void CopyInto(const IidaFile& Selection, const IidaFile& Source, const TidaFields& Fields, const QString& Key,
              const QList<uint32_t>& Ids, const QStringList& Concealed)
{
    // An empty list would produce "in ()", which is not a valid condition in standard SQL, and
    // there is nothing to copy anyway.
    if (Ids.isEmpty())
        return;
    QStringList into, from;
    for (const TidaField& f : Fields) {
        // Fields of other modes are left out of the statement, so it names just the data columns.
        if (f.Mode != fmData)
            continue;
        into << SqlQuotedIdent(f.Name);
        // Both lists grow together, because the statement matches columns by position. A concealed
        // column is still named in the target, but its place in the SELECT is taken by NULL, so
        // the stored value is never read into the copy.
        from << (Concealed.contains(f.Name) ? QStringLiteral("NULL") : SqlQuotedIdent(f.Name));
    }
    // With Key UserID and Ids 4 and 7 the condition reads WHERE (UserID in (4,7)), the names being
    // quoted. Table and field names go through SqlQuotedIdent, so a name such as "<Users...>" can
    // stand in the statement.
    const QString sql = QStringLiteral("INSERT INTO ") + SqlQuotedIdent(Selection.GetTableName()) + u'(' +
                        into.join(u',') + QStringLiteral(") SELECT ") + from.join(u',') + QStringLiteral(" FROM ") +
                        SqlQuotedIdent(Source.GetTableName()) + QStringLiteral(" WHERE (") + SqlQuotedIdent(Key) +
                        QStringLiteral(" in (") + JoinIds(Ids) + QStringLiteral("))");
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    // The list opens all the same, with nothing marked.
    if (ida && !ida->ExecQuery(Selection.GetSessionName(), Selection.GetDatabaseName(), QString(), sql, cCopyTimeout))
        WriteLogLine(mtErr, QStringLiteral("UsersBrowser.CopyInto: ") + ida->GetLastErrorText());
}

// The Key values of every record of Selection in its primary order.
QList<uint32_t> ReadIds(const IidaDataSourcePtr& Selection, const QString& Key)
{
    QList<uint32_t> ids;
    if (!Selection)
        return ids;
    // The index stays changed after the call; a caller that needs another order has to set it
    // again.
    Selection->SetActiveIndex(Selection->GetPrimaryIndexName());
    TidaRecordBuffer rec(Selection);
    // A record that cannot be read is left out and the walk goes on with the next one.
    for (bool more = Selection->First(); more; more = Selection->Next())
        if (Selection->RecordRead(rec.Data(), false))
            ids << Selection->GetTrueValue(rec.Data(), Key).toUInt();
    return ids;
}

// Disabled entries keep the state they came with, however the list was
// worked (marking all included).
QList<uint32_t> KeepDisabled(QList<uint32_t> Chosen, const QList<uint32_t>& Initial, const QList<uint32_t>& Disabled)
{
    // Takes out what was newly marked though disabled; the loop below puts back what was unmarked
    // though disabled. With Initial 3 and 5, Disabled 5 and 9 and Chosen 4 and 9, the 9 goes, the
    // 5 returns and the result is 4 and 5. The 3 was free to change, so its unmarking stands.
    Chosen.removeIf([&](uint32_t Id) { return Disabled.contains(Id) && !Initial.contains(Id); });
    for (uint32_t id : Initial)
        if (Disabled.contains(id) && !Chosen.contains(id))
            Chosen << id;
    // The identifiers put back were appended at the end, so the list is sorted to give the callers
    // ascending order.
    std::sort(Chosen.begin(), Chosen.end());
    return Chosen;
}

// The application's images in the grid, and two hooks over the base's: the
// disabled records and the images of Image.
void HookGrid(TbrwMulti& Form, TidaBrowser* Grid, std::function<bool(const IidaDataSourcePtr&, const void*)> Disabled,
              std::function<int(const IidaDataSourcePtr&, const void*, const QString&, TVTImageKind)> Image)
{
    Grid->SetImages(GuiImageIcons());
    (void)Form;
    // The earlier handler is copied before the field is overwritten, and the new one calls it
    // first. The hook therefore adds to the work of the base and has the last word on the disabled
    // state and the image.
    const auto baseInit = Grid->OnInitNode;
    Grid->OnInitNode = [Grid, baseInit, Disabled](TCustomVirtualStringTree* Sender, PVirtualNode Parent,
                                                  PVirtualNode Node, TVirtualNodeInitStates& States) {
        if (baseInit)
            baseInit(Sender, Parent, Node, States);
        const IidaDataSourcePtr source = Grid->DataSource();
        const TidaBrowserRow* row = Grid->Row(Node);
        // The state is decided when a node is initialised, so the set of disabled identifiers must
        // be filled before the dialog shows its rows.
        if (source && row && Disabled(source, row->Record.data()))
            States.Include(ivsDisabled);
    };
    const auto baseImage = Grid->OnGetImageIndex;
    Grid->OnGetImageIndex = [Grid, baseImage, Image](TCustomVirtualStringTree* Sender, PVirtualNode Node,
                                                     TVTImageKind Kind, int Column, bool& Ghosted, int& ImageIndex) {
        if (baseImage)
            baseImage(Sender, Node, Kind, Column, Ghosted, ImageIndex);
        const IidaDataSourcePtr source = Grid->DataSource();
        const TidaBrowserRow* row = Grid->Row(Node);
        if (!source || !row || Column < 0 || Column >= source->GetFieldCount())
            return;
        // A negative result keeps the image of the base, while 0 replaces it like any other index.
        if (const int image = Image(source, row->Record.data(), source->GetFields(Column).Name, Kind); image >= 0)
            ImageIndex = image;
    };
}

} // namespace

// --- TbrwUsers ----------------------------------------------------------------

TbrwUsers::TbrwUsers(QWidget* Owner) : TbrwMulti(Owner)
{
    // The first lambda reads FDisabledUsers through this at each call, so the list may be set
    // after construction, as MultiSelect does. The empty test spares the field read for each row
    // when nothing is disabled.
    HookGrid(
        *this, IdaBrowser,
        [this](const IidaDataSourcePtr& Source, const void* Rec) {
            return !FDisabledUsers.isEmpty() &&
                   FDisabledUsers.contains(Source->GetTrueValue(Rec, QStringLiteral("UserID")).toUInt());
        },
        [](const IidaDataSourcePtr& Source, const void* Rec, const QString& Field, TVTImageKind) {
            return CellImage(Source, Rec, Field);
        });
}

// Gives -1 for a column that has no picture of its own, which leaves the choice to the base. The
// three picture columns give 0 when their condition does not hold, and field names are compared
// without regard to case.
int TbrwUsers::CellImage(const IidaDataSourcePtr& Source, const void* Rec, const QString& Field)
{
    if (Field.compare(QLatin1String("ActiveUser"), Qt::CaseInsensitive) == 0)
        return Source->GetTrueValue(Rec, Field).toBool() ? 70 : 0;
    // Here the content does not matter, only whether the value has any text: an empty one gives 0,
    // anything else 127.
    if (Field.compare(QLatin1String("IsMember"), Qt::CaseInsensitive) == 0)
        return Source->GetValue(Rec, Field).toString().isEmpty() ? 0 : 127;
    if (Field.compare(QLatin1String("IndividualRights"), Qt::CaseInsensitive) == 0)
        return Source->GetTrueValue(Rec, Field).toInt() > 0 ? 201 : 0;
    return -1;
}

// aUser is both the starting point and the result. It changes only when the dialog confirms a
// choice; on a missing data source, a cancelled dialog or an exception it keeps its value and the
// answer is false.
bool TbrwUsers::Select(uint32_t& aUser)
{
    try {
        TbrwUsers form;
        const IUsersFilePtr users = TUsersFile::Open(true);
        const IidaDataSourcePtr source = users ? users->GetDataSource() : nullptr;
        if (!source)
            return false;
        TidaRecordBuffer rec(source);
        // The search below passes a single value, the identifier, so the index over UserID has to
        // be active first.
        source->SetActiveIndex(QStringLiteral("UserID"));
        if (!source->RecordFindF({QVariant::fromValue(aUser)}, rec.Data(), false)) {
            // The user may no longer exist. A record that is null but for the identifier then
            // still gives the dialog a starting point.
            source->RecordNull(rec.Data());
            source->SetValue(rec.Data(), QStringLiteral("UserID"), QVariant::fromValue(aUser));
        }
        if (!form.InternalSelect(source, UsersWizards(), QStringLiteral("TbrwUsers"), QStringLiteral("Users"),
                                 QStringLiteral("Seznam uživatelů"), rec.Data()))
            return false;
        // The dialog gets the record through the same buffer it started from, so after a confirmed
        // choice the buffer holds the chosen user.
        aUser = source->GetTrueValue(rec.Data(), QStringLiteral("UserID")).toUInt();
        return true;
    } catch (const Exception& e) {
        ShowDialogException(e, QStringLiteral("TbrwUsers"));
        return false;
    }
}

bool TbrwUsers::MultiSelect(QList<uint32_t>& aUsers) { return MultiSelect(aUsers, {}); }

// aUsers comes in as the users already marked and goes out as the new choice, in ascending order.
// On a false result it is left as it was.
bool TbrwUsers::MultiSelect(QList<uint32_t>& aUsers, const QList<uint32_t>& aDisabledUsers)
{
    try {
        TbrwUsers form;
        form.FDisabledUsers = aDisabledUsers;
        const IUsersFilePtr users = TUsersFile::Open(true);
        if (!users || !users->GetDataSource())
            return false;
        TIdaError error(idaNotImplemented);
        const QString name = SelectionName(*users, QStringLiteral("<Users"));
        const IUsersFilePtr selection =
            name.isEmpty() ? nullptr : TUsersFile::Open(name, cSelectionOptions, error);
        // Covers an empty table name as well as a table that would not open. The user is told,
        // because without this table there is nowhere to keep the marks.
        if (!selection || !selection->GetDataSource()) {
            MessageWarning(cNoSelection);
            return false;
        }
        // Nobody's password form goes into the copy.
        CopyInto(*selection, *users, UsersFileFields(), QStringLiteral("UserID"), aUsers,
                 {QStringLiteral("HPassword"), QStringLiteral("PasswordHistory")});
        if (!form.InternalMultiSelect(users->GetDataSource(), selection->GetDataSource(), UsersWizards(),
                                      QStringLiteral("TbrwUsers"), QStringLiteral("Users"),
                                      QStringLiteral("Seznam uživatelů")))
            return false;
        // aUsers is still the initial list while KeepDisabled works and is replaced only by its
        // result, so both the old and the new marks are at hand.
        aUsers = KeepDisabled(ReadIds(selection->GetDataSource(), QStringLiteral("UserID")), aUsers, aDisabledUsers);
        return true;
    } catch (const Exception& e) {
        ShowDialogException(e, QStringLiteral("TbrwUsers"));
        return false;
    }
}

// --- TbrwUsersInfoDlg ------------------------------------------------------------

TbrwUsersInfoDlg::TbrwUsersInfoDlg(QWidget* Owner) : TbrwMulti(Owner)
{
    HookGrid(
        *this, IdaBrowser,
        [this](const IidaDataSourcePtr& Source, const void* Rec) {
            // The list mixes kinds that may share an identifier, so the kind is tested before the
            // number. With user 7 disabled, a record of another kind with ID 7 stays open to
            // change.
            return !FDisabledUsers.isEmpty() &&
                   Source->GetTrueValue(Rec, QStringLiteral("Kind")).toInt() == int(uikUser) &&
                   FDisabledUsers.contains(Source->GetTrueValue(Rec, QStringLiteral("ID")).toUInt());
        },
        [](const IidaDataSourcePtr& Source, const void* Rec, const QString& Field, TVTImageKind Kind) {
            // Pictures are given for the state image alone; for the other image kinds the -1
            // leaves the choice to the base.
            if (Kind != ikState)
                return -1;
            const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
            return CellImage(Source, Rec, Field, admin ? admin->ActiveUser() : 0);
        });
}

// ActiveUser is passed in rather than looked up here, so the result depends on the record and the
// arguments alone.
int TbrwUsersInfoDlg::CellImage(const IidaDataSourcePtr& Source, const void* Rec, const QString& Field,
                                uint32_t ActiveUser)
{
    const int kind = Source->GetTrueValue(Rec, QStringLiteral("Kind")).toInt();
    if (Field.compare(QLatin1String("Kind"), Qt::CaseInsensitive) == 0) {
        // The position in the table is the number of the kind, so kind 2 gives 158. A number
        // outside 0 to 4 gives 0 instead of reading past the end. A new kind needs an entry here
        // and a higher bound below.
        static const int images[] = {126, 127, 158, 466, 505};
        return kind >= 0 && kind < 5 ? images[kind] : 0;
    }
    if (Field.compare(QLatin1String("DeleteTime"), Qt::CaseInsensitive) == 0)
        return Source->GetTrueValue(Rec, Field).toDouble() > 0 ? 155 : 0;
    // The identifier alone would not do, since a record of another kind can carry the same number
    // as the logged-in user.
    if (Field.compare(QLatin1String("ActiveUser"), Qt::CaseInsensitive) == 0)
        return kind == int(uikUser) && Source->GetTrueValue(Rec, QStringLiteral("ID")).toUInt() == ActiveUser ? 70
                                                                                                                 : 0;
    return -1;
}

// Turns the set of kinds into a filter expression: the numbers 1 and 2 give "Kind in (1;2)". The
// filter separates its items by semicolons, unlike the SQL built in CopyInto.
QString TbrwUsersInfoDlg::KindFilter(const TUserInfoKinds& Kinds)
{
    QStringList numbers;
    for (int k = uikUser; k <= uikOperator; ++k)
        if (Kinds.Contains(TUserInfoKind(k)))
            numbers << QString::number(k);
    // All five kinds together need no filter, and UnderKindFilter takes the empty text as the sign
    // to apply none. The 5 has to follow the number of kinds the loop runs through.
    return numbers.size() == 5 ? QString() : QStringLiteral("Kind in (") + numbers.join(u';') + u')';
}

namespace {

// The kind filter on both data sources while Step runs, taken off however
// it ends.
template <class F>
auto UnderKindFilter(const QString& Filter, const IidaDataSourcePtr& Source, const IidaDataSourcePtr& Selection,
                     F Step)
{
    // Decided once, so that applying and removing always agree. A filter that could not be applied
    // is logged, and Step still runs.
    const bool on = !Filter.isEmpty();
    if (on) {
        for (const IidaDataSourcePtr& s : {Source, Selection})
            if (s && !s->FilterApply(cKindFilter, Filter))
                WriteLogLine(mtErr, QStringLiteral("TbrwUsersInfo: ") + s->GetLastErrorText());
    }
    // The destructor does the removing, so the filter comes off after a normal return and also
    // when Step throws. It holds its own pointers, which keep both data sources alive until then.
    struct TOff
    {
        bool On;
        IidaDataSourcePtr A, B;
        ~TOff()
        {
            if (!On)
                return;
            for (const IidaDataSourcePtr& s : {A, B})
                if (s)
                    s->FilterRemove(cKindFilter);
        }
    } off{on, Source, Selection};
    return Step();
}

} // namespace

// FUserInfoKinds must be filled before the call, because the filter is built from it once, ahead
// of the dialog.
void TbrwUsersInfoDlg::InternalMultiExecute(const IidaDataSourcePtr& DataSource,
                                            const IidaDataSourcePtr& SelectDataSource, const TWizardFields& Wizards,
                                            const QString& BrowserName, const QString& ConfigName,
                                            const QString& BrowserCaption)
{
    UnderKindFilter(KindFilter(FUserInfoKinds), DataSource, SelectDataSource, [&] {
        TbrwMulti::InternalMultiExecute(DataSource, SelectDataSource, Wizards, BrowserName, ConfigName,
                                        BrowserCaption);
        return 0;
    });
}

bool TbrwUsersInfoDlg::InternalMultiSelect(const IidaDataSourcePtr& DataSource,
                                           const IidaDataSourcePtr& SelectDataSource, const TWizardFields& Wizards,
                                           const QString& BrowserName, const QString& ConfigName,
                                           const QString& BrowserCaption)
{
    return UnderKindFilter(KindFilter(FUserInfoKinds), DataSource, SelectDataSource, [&] {
        return TbrwMulti::InternalMultiSelect(DataSource, SelectDataSource, Wizards, BrowserName, ConfigName,
                                              BrowserCaption);
    });
}

namespace {

// Runs the multiple choice for a single kind. aIDs is replaced only after a confirmed dialog; a
// missing table, a cancelled dialog or an exception leaves it alone and gives false.
bool InfoMultiSelect(TUserInfoKind Kind, QList<uint32_t>& aIDs, const QList<uint32_t>& Disabled, bool SecondCursor)
{
    try {
        const IUsersInfoFilePtr info = TUsersInfoFile::Open(true);
        if (!info || !info->GetDataSource())
            return false;
        TIdaError error(idaNotImplemented);
        const QString name = SelectionName(*info, QStringLiteral("<UsersInfo"));
        const IUsersInfoFilePtr selection =
            name.isEmpty() ? nullptr
                           : TUsersInfoFile::Open(info->GetSessionName(), info->GetDatabaseName(), name,
                                                  cSelectionOptions, error);
        if (!selection || !selection->GetDataSource()) {
            MessageWarning(cNoSelection);
            return false;
        }
        TbrwUsersInfoDlg form;
        form.FUserInfoKinds.Include(Kind);
        form.FDisabledUsers = Disabled;
        CopyInto(*selection, *info, UsersInfoFields(), QStringLiteral("ID"), aIDs, {});
        // With SecondCursor the dialog moves and filters a duplicate of the data source, otherwise
        // the one that belongs to the opened file.
        const IidaDataSourcePtr source = SecondCursor ? info->GetDataSource()->Duplicate() : info->GetDataSource();
        if (!form.InternalMultiSelect(source, selection->GetDataSource(), UsersInfoWizards(),
                                      QStringLiteral("TbrwUsersInfo"), QStringLiteral("UsersInfo"),
                                      QStringLiteral("Informační seznam")))
            return false;
        // The other kinds of the same identifiers were copied too, unseen.
        const IidaDataSourcePtr chosen = selection->GetDataSource();
        // The dialog's own filter is off again by now, so it is put back for the reading. If ID 7
        // exists in two kinds, CopyInto has copied both records, and without the filter the 7
        // would come out twice, or come out although the wanted record was unmarked.
        chosen->FilterApply(cKindFilter, TbrwUsersInfoDlg::KindFilter(form.FUserInfoKinds));
        QList<uint32_t> ids = ReadIds(chosen, QStringLiteral("ID"));
        chosen->FilterRemove(cKindFilter);
        aIDs = KeepDisabled(ids, aIDs, Disabled);
        return true;
    } catch (const Exception& e) {
        ShowDialogException(e, QStringLiteral("TbrwUsersInfo"));
        return false;
    }
}

} // namespace

bool TbrwUsersInfoDlg::MultiSelect(TUserInfoKind aUserInfoKind, QList<uint32_t>& aIDs)
{
    return InfoMultiSelect(aUserInfoKind, aIDs, {}, false);
}

// Disabled identifiers make sense for users alone, as the hook in the constructor tests for that
// kind, so the kind is fixed here.
bool TbrwUsersInfoDlg::MultiSelectUser(QList<uint32_t>& aIDs, const QList<uint32_t>& aDisabledUsers)
{
    return InfoMultiSelect(uikUser, aIDs, aDisabledUsers, true);
}

// --- TfrmUserNameDlg ----------------------------------------------------------------

QStringList TfrmUserNameDlg::PrefixTitles()
{
    // The list is split at semicolons, since the titles themselves hold full stops: "Ing.arch."
    // stays one entry. A title added here should fit into cNamePartLength characters.
    QStringList list;
    for (const QString& t :
         QStringLiteral("Bc.;BcA.;Ing.;Ing.arch.;JUDr.;MDDr.;MUDr.;MVDr.;Mgr.;MgA.;PaedDr.;PharmDr.;PhDr.;PhMr.;RNDr.;ThDr.;ThLic.;prof.;doc.")
             .split(u';'))
        list << t.trimmed();
    return list;
}

QStringList TfrmUserNameDlg::SuffixTitles()
{
    QStringList list;
    for (const QString& t : QStringLiteral("Ph.D.;Th.D.;CSc.;DrSc.;dr.h.c.;DiS.;ml.;st.").split(u';'))
        list << t.trimmed();
    return list;
}

TfrmUserNameDlg::TfrmUserNameDlg(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("frmUserName"));
    setWindowTitle(QStringLiteral("Úprava jména"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // Both helpers make the widget a child of the dialog, which owns it, and give it the object
    // name by which it can be found.
    const auto combo = [this](const char* Name) {
        auto* c = new TcrComboBox(this);
        c->setObjectName(QLatin1String(Name));
        c->setEditable(true);
        // A combo has a line edit only once it is editable, so the length can be set only after
        // the call above.
        if (QLineEdit* e = c->lineEdit())
            e->setMaxLength(cNamePartLength);
        return c;
    };
    const auto edit = [this](const char* Name) {
        auto* e = new TcrEdit(this);
        e->setObjectName(QLatin1String(Name));
        e->setMaxLength(cNamePartLength);
        return e;
    };
    cmbNamePrefix = combo("cmbNamePrefix");
    edtFirstName = edit("edtFirstName");
    edtLastName = edit("edtLastName");
    cmbNameSuffix = combo("cmbNameSuffix");
    form->addRow(QStringLiteral("Titul"), cmbNamePrefix);
    form->addRow(QStringLiteral("Křestní"), edtFirstName);
    form->addRow(QStringLiteral("Příjmení"), edtLastName);
    form->addRow(QStringLiteral("Za příjmením"), cmbNameSuffix);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Návrat"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // The number given to done ends the dialog; ExecuteResult then decides from the modal result
    // whether the name is taken over.
    connect(btnOK, &QPushButton::clicked, this, [this] { done(1); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(2); });
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
}

bool TfrmUserNameDlg::DoExecute()
{
    BeforeExecute();
    // A section set beforehand is kept; otherwise the object name serves. It has to be settled
    // before the dialog runs.
    if (FormStorage.Section.isEmpty())
        FormStorage.Section = objectName();
    return ExecuteResult(TAplikRes::ExecDialog(*this));
}

void TfrmUserNameDlg::BeforeExecute()
{
    // Clearing first keeps the titles from doubling when the same dialog is run again.
    cmbNamePrefix->clear();
    cmbNamePrefix->addItems(PrefixTitles());
    cmbNameSuffix->clear();
    cmbNameSuffix->addItems(SuffixTitles());
    // Set after the items, because filling an empty combo makes its first entry current: a name
    // without a title would otherwise show "Bc.". A text longer than 20 characters is cut to its
    // first 20.
    cmbNamePrefix->setEditText(FUserName.Prefix.left(cNamePartLength));
    edtFirstName->setText(FUserName.First);
    edtLastName->setText(FUserName.Last);
    cmbNameSuffix->setEditText(FUserName.Suffix.left(cNamePartLength));
}

// FUserName changes only if the base accepts the result, so after a cancelled dialog it still
// holds the name it was given.
bool TfrmUserNameDlg::ExecuteResult(int ModalResult)
{
    const bool ok = TxForm::ExecuteResult(ModalResult);
    if (ok) {
        FUserName.Prefix = cmbNamePrefix->currentText();
        FUserName.First = edtFirstName->text();
        FUserName.Last = edtLastName->text();
        FUserName.Suffix = cmbNameSuffix->currentText();
    }
    return ok;
}

// The first lambda carries the name into the dialog before it runs and the second carries it back
// out, so the caller's variable serves for both directions.
bool TfrmUserNameDlg::Execute(TUserName& aUserName)
{
    return TxForm::ExecuteWith<TfrmUserNameDlg>([&](TfrmUserNameDlg& d) { d.FUserName = aUserName; },
                                                [&](TfrmUserNameDlg& d) { aUserName = d.FUserName; });
}

void InstallUsersBrowser()
{
    // Each call builds a form of its own on the stack, so nothing is carried over from one choice
    // to the next. Rec is passed straight on to InternalSelect.
    UsersBrowserSelect = [](const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards,
                            const QString& BrowserName, const QString& ConfigName, const QString& BrowserCaption,
                            void* Rec) {
        TbrwUsers form;
        return form.InternalSelect(DataSource, Wizards, BrowserName, ConfigName, BrowserCaption, Rec);
    };
    TbrwUsersInfo::SetMultiSelect(
        [](TUserInfoKind Kind, TCardinalDynArray& IDs) { return TbrwUsersInfoDlg::MultiSelect(Kind, IDs); });
    TfrmUserName::SetExecute([](TUserName& Name) { return TfrmUserNameDlg::Execute(Name); });
}
