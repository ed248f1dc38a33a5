/*
 * Opens a table or runs an SQL query, shows one of its records through a mask in a modal dialog
 * and, in edit mode, writes that record back. Execute builds the dialog, hands it the mask name
 * and the mode through Setup and runs it; the first show event then loads the mask and after it
 * the record, so Setup has to come before the dialog is shown. FTableName tells the two kinds of
 * source apart: empty means a query, which is shown but not edited. The constructor binds the mask
 * control's callbacks to the lookup methods, and these reach layers, users, code tables and the
 * company register through the global Map.
 */
#include "kernel/tools/masks/MaskViewerDlg.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/TemplateIntf.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/base/services/LayerBackground.h"
#include "kernel/base/services/LayerComm.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/browsers/CompanyFile.h"
#include "kernel/browsers/gui/BrowserDlg.h"
#include "kernel/browsers/gui/BrwCompanyFile.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaRecordBuffer.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

// The three hooks are static, so a function set here serves every viewer until it is replaced.
// They start empty, and each place that calls one tests it first, because calling an empty
// std::function throws.
std::function<void(TfrmMaskViewer&)> TfrmMaskViewer::OnShownForTest;
std::function<bool(const IidaDataSourcePtr&, const TWizardFields&, const QString&, const QString&, void*)>
    TfrmMaskViewer::SelectRecordForTest;
std::function<bool(const QString&, quint32&)> TfrmMaskViewer::SelectCompanyForTest;

namespace {

// Takes four values in this order: the kind of file, the database, the file and the error text.
const QString cOpenError = QStringLiteral("<B>Nepodařilo se otevřít %s ...</B><BR>Databáze: <I>%s</I><BR>"
                                          "Soubor: <I>%s</I><BR>Popis chyby: <I>%s</I>");
// Adds a fifth value, the component's name. Both parts must stay above the constant that joins
// them: objects of one source file are initialised in the order they are written.
const QString cComponentTail = QStringLiteral("<BR>Komponenta: %s");
// The open error of a component.
const QString cComponentOpenError = cOpenError + cComponentTail;
const QString cDatabaseFile = QStringLiteral("databázový soubor");
const QString cViewCaption = QStringLiteral("Prohlížení databáze objektu ");
const QString cEditCaption = QStringLiteral("Editace databáze objektu ");
// Masks of shared objects are kept in this group of common templates.
const QString cMaskGroup = QStringLiteral("SGF");

// Map is read anew on every call and may be null. The accessors here then answer null themselves,
// so a caller needs one check for both a missing Map and a missing service.
std::shared_ptr<IidaManager> ida() { return Map ? Map->GetIda() : nullptr; }

std::shared_ptr<ILayerMgr> layers() { return Map ? Map->GetLayers() : nullptr; }

// Two steps can fail here, the tools manager and the template manager it holds; either one missing
// gives null.
std::shared_ptr<ITemplateMgr> templates()
{
    const IDbToolsMgrPtr tools = Map ? Map->GetDbTools() : nullptr;
    return tools ? tools->GetTemplate() : nullptr;
}

std::shared_ptr<ICompanyFile> companyFile()
{
    const IDbToolsMgrPtr tools = Map ? Map->GetDbTools() : nullptr;
    return tools ? tools->GetCompanyFile() : nullptr;
}

// Names the component in error messages; a null sender gives an empty name instead of a crash.
QString senderName(QObject* Sender) { return Sender ? Sender->objectName() : QString(); }

// The area layer that answers for a kind of code file; null for streets,
// users and a layer that is not loaded.
std::shared_ptr<ILayerAreaNames> areaLayer(TmwCodeFileType Type)
{
    const std::shared_ptr<ILayerMgr> mgr = layers();
    if (!mgr)
        return nullptr;
    switch (Type) {
    case cftCadaster: return mgr->GetCad();
    case cftDistrict: return mgr->GetDst();
    case cftRegion: return mgr->GetReg();
    case cftTownship: return mgr->GetTws();
    case cftVillage: return mgr->GetVlg();
    // Sectors end here as well. GetCodeFileName asks their layer itself before it turns to this
    // function, because that layer answers through Name and not GetName.
    default: return nullptr;
    }
}

// The choice of one area: the layers differ only in where Select is declared.
bool selectArea(TmwCodeFileType Type, int32_t& Number)
{
    // Number carries the current value in and the chosen one out. A missing layer manager or layer
    // counts as no choice.
    const std::shared_ptr<ILayerMgr> mgr = layers();
    if (!mgr)
        return false;
    switch (Type) {
    case cftCadaster:
        if (auto l = mgr->GetCad())
            return l->Select(Number);
        return false;
    case cftDistrict:
        if (auto l = mgr->GetDst())
            return l->Select(Number);
        return false;
    case cftRegion:
        if (auto l = mgr->GetReg())
            return l->Select(Number);
        return false;
    case cftTownship:
        if (auto l = mgr->GetTws())
            return l->Select(Number);
        return false;
    case cftVillage:
        if (auto l = mgr->GetVlg())
            return l->Select(Number);
        return false;
    case cftSector:
        if (auto l = mgr->GetSec())
            return l->Select(Number);
        return false;
    // Streets and users end here; SelectCodeFileNumber deals with both before it calls this
    // function, since they are chosen through SelectStreet and SelectUser.
    default: return false;
    }
}

// Rebuilds an identifier from a list of exactly four numbers, so {1, 2, 300, 400} becomes Make(1,
// 2, 300, 400). The first must fit 8 bits and the second 16, as the casts keep only the low bits.
// A missing parameter converts to an empty list and, like any other length, gives a default
// identifier.
TGrfIdt idtFromParam(const QVariant& V)
{
    const QVariantList l = V.toList();
    if (l.size() != 4)
        return {};
    return TGrfIdt::Make(uint8_t(l[0].toUInt()), uint16_t(l[1].toUInt()), l[2].toInt(), l[3].toInt());
}

} // namespace

IidaDataSourcePtr OpenMaskDataSource(const QString& aSessionName, const QString& aDatabaseName,
                                     const QString& aTableNameOrSQLQuery, const QString& aPassword,
                                     const TGrfIdt& aIdt, bool Quoted, QString& TableName)
{
    const std::shared_ptr<IidaManager> manager = ida();
    // SessionExists is asked before GetSession, so a wrong name ends in the message below that
    // quotes it; the database is handled the same way.
    const IidaSessionPtr session = manager && manager->SessionExists(aSessionName) ? manager->GetSession(aSessionName)
                                                                                  : nullptr;
    // This has to leave by an exception, because the next statement uses session without another
    // check.
    if (!session)
        RaiseMsgFmt(Quoted ? QStringLiteral("Session \"<I>%s</I>\" neexistuje.")
                           : QStringLiteral("Session <I>%s</I> neexistuje."),
                    {aSessionName});
    const IidaDatabasePtr database = session->DatabaseExists(aDatabaseName) ? session->GetDatabase(aDatabaseName)
                                                                             : nullptr;
    if (!database)
        RaiseMsgFmt(Quoted ? QStringLiteral("Databáze \"<I>%s</I>\" neexistuje.")
                           : QStringLiteral("Databáze <I>%s</I> neexistuje."),
                    {aDatabaseName});

    IidaDataSourcePtr source;
    // Cleared first, so that the query branch leaves it empty. The viewer later reads that
    // emptiness as "nothing to write to".
    TableName.clear();
    // The test ignores case and needs both words: "select * from Parcels" is run as a query, while
    // "Parcels" is opened as a table. The upper-case copy serves the test alone; the text is
    // passed on as it was given.
    const QString upper = aTableNameOrSQLQuery.toUpper();
    if (upper.contains(QStringLiteral("SELECT")) && upper.contains(QStringLiteral("FROM"))) {
        source = RunMaskQuery(database, aPassword, aTableNameOrSQLQuery, aIdt, cMaskQueryTimeout);
    } else {
        TableName = aTableNameOrSQLQuery;
        source = database->TableOpen(aTableNameOrSQLQuery, aPassword, {}, {}, {}, {}, nullptr, nullptr);
        // A failed open answers null and leaves the reason with the database object, so the text
        // is fetched from there for the message.
        if (!source)
            RaiseMsgFmt(cOpenError, {cDatabaseFile, aDatabaseName, aTableNameOrSQLQuery,
                                     database->GetLastErrorText()});
    }
    // Opening the source does not need the templates, yet without their manager the whole call is
    // refused. LoadMask still tests for null, because it asks for the manager again later.
    if (!templates()) {
        // The caller's destructor does not run for a window that is never made.
        source->Close();
        const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
        RaiseMsgFmt(cOpenError, {QStringLiteral("soubor šablon"), asc ? asc->GetCfgDbName() : QString(),
                                 QStringLiteral("Template"), IdaErrorToStr(TIdaError())});
    }
    return source;
}

TfrmMaskViewer::TfrmMaskViewer(QWidget* AOwner, const QString& aSessionName, const QString& aDatabaseName,
                               const QString& aTableNameOrSQLQuery, const QString& aPassword, const TGrfIdt& aIdt)
    : TxForm(AOwner), FSessionName(aSessionName), FDatabaseName(aDatabaseName), FPassword(aPassword), FIdt(aIdt)
{
    setObjectName(QStringLiteral("TfrmMaskViewer"));
    setWindowTitle(cViewCaption);
    resize(449, 307);

    // Opened before any control is created: a failure leaves the constructor by exception with no
    // half-built dialog. The destructor's body does not run in that case, and FDataSource is still
    // null, so there is nothing to close. The call also fills FTableName.
    FDataSource = OpenMaskDataSource(aSessionName, aDatabaseName, aTableNameOrSQLQuery, aPassword, aIdt, false,
                                     FTableName);
    // The controls are created with a parent and are deleted by Qt along with the dialog, which is
    // why the members are plain pointers.
    FMaskWizard = new TcrMaskWizard(this);
    FMaskWizard->SetGridUse(false);
    FMaskWizard->SetDataSource(FDataSource);
    // The handlers capture a bare this. That is enough because the wizard is a child of the dialog
    // and does not outlive it.
    FMaskWizard->OnGetCodeFileName = [this](TmwCodeFileType t, qint64 n, QString& name) { GetCodeFileName(t, n, name); };
    FMaskWizard->OnSelectCodeFileNumber = [this](TmwCodeFileType t, qint64& n) { return SelectCodeFileNumber(t, n); };
    FMaskWizard->OnGetCommonCodeFileName = [this](QObject* s, const QString& db, const QString& table,
                                                  const QString& codeName, const QString& codeField,
                                                  const QString& nameField, const QVariant& code, QVariant& name) {
        GetCommonCodeFileName(s, db, table, codeName, codeField, nameField, code, name);
    };
    FMaskWizard->OnSelectCommonCodeFileCode = [this](QObject* s, const QString& db, const QString& table,
                                                     const QString& codeField, QVariant& code) {
        return SelectCommonCodeFileCode(s, db, table, codeField, code);
    };
    FMaskWizard->OnDocumentationShow = [this](QObject* s, const TGrfIdt& idt, bool ro) { DocumentationShow(s, idt, ro); };
    FMaskWizard->OnGetCompanyFileValue = [this](QObject* s, const QString& field, const QString& book, quint32 n,
                                                QVariant& value) { GetCompanyFileValue(s, field, book, n, value); };
    FMaskWizard->OnSelectCompanyFileId = [this](QObject* s, const QString& book, quint32& n) {
        return SelectCompanyFileId(s, book, n);
    };

    pnlButtons = new QFrame(this);
    auto* buttons = new QHBoxLayout(pnlButtons);
    buttons->setContentsMargins(4, 4, 4, 4);
    buttons->addStretch();
    sbtOK = new QPushButton(QStringLiteral("OK"), pnlButtons);
    sbtCancel = new QPushButton(QStringLiteral("Návrat"), pnlButtons);
    sbtClose = new QPushButton(QStringLiteral("Zavřít"), pnlButtons);
    buttons->addWidget(sbtOK);
    buttons->addWidget(sbtCancel);
    buttons->addWidget(sbtClose);
    // OK goes through sbtOKClick, which may keep the dialog open when the write fails. The other
    // two finish at once, with 0 for leaving without a write and 1 for closing a view.
    connect(sbtOK, &QPushButton::clicked, this, [this] { sbtOKClick(); });
    connect(sbtCancel, &QPushButton::clicked, this, [this] { done(0); });
    connect(sbtClose, &QPushButton::clicked, this, [this] { done(1); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The stretch of 1 gives the mask all the spare height; the button row keeps its own.
    layout->addWidget(FMaskWizard, 1);
    layout->addWidget(pnlButtons);
    // Applies the layout now instead of waiting for a layout event, so the controls have their
    // geometry before the dialog is shown.
    layout->activate();
}

TfrmMaskViewer::~TfrmMaskViewer()
{
    // This body runs before the base class deletes the child widgets, so the wizard still exists
    // when the source it was given is closed.
    if (FDataSource)
        FDataSource->Close();
}

// Only stores the values; FormShow reads the mask name and the mode once, at the first show, so a
// later call does not reload the mask. For a mask "Parcels" the storage section becomes
// "TfrmMaskViewer\Parcels".
void TfrmMaskViewer::Setup(const QString& aMaskName, const std::shared_ptr<IGrfObject>& aGrfObject, TViewerMode aMode,
                           const TDocumentationShowEvent& aDocumentationShow)
{
    FMaskName = aMaskName;
    FGrfObject = aGrfObject;
    FMode = aMode;
    FDocumentationShow = aDocumentationShow;
    // Each mask keeps its own window placement.
    FormStorage.Section = objectName() + QLatin1Char('\\') + aMaskName;
}

bool TfrmMaskViewer::Execute(const QString& aMaskName, const QString& aSessionName, const QString& aDatabaseName,
                             const QString& aTableNameOrSqlQuery, const QString& aPassword, const TGrfIdt& aIdt,
                             const std::shared_ptr<IGrfObject>& aGrfObject, TViewerMode aMode,
                             const TDocumentationShowEvent& aDocumentationShow)
{
    // The block covers the constructor too, where a missing session, database or table raises. The
    // unique_ptr deletes the dialog on a normal return and on an exception alike, and with it goes
    // the open source.
    try {
        std::unique_ptr<TfrmMaskViewer> dialog(
            new TfrmMaskViewer(nullptr, aSessionName, aDatabaseName, aTableNameOrSqlQuery, aPassword, aIdt));
        dialog->Setup(aMaskName, aGrfObject, aMode, aDocumentationShow);
        return dialog->DoExecute();
    } catch (const Exception& e) {
        ShowDialogException(e, QStringLiteral("TfrmMaskViewer"));
    } catch (const std::exception& e) {
        // what() is a plain byte string, so it is decoded in the system's local encoding before it
        // goes into the message.
        MessageErrorFmt(QStringLiteral("<B>Neočekávaná chyba v modulu %s!</B><BR>Zpráva : %s"),
                        {QStringLiteral("TfrmMaskViewer"), QString::fromLocal8Bit(e.what())}, 0);
    }
    return false;
}

void TfrmMaskViewer::Register()
{
    RegisterClassCreator(QStringLiteral("TfrmMaskViewer"), [](QVariantMap& Params) {
        // Only the exact text "vmEdit" allows editing. A missing parameter or another spelling,
        // such as "vmedit", opens the record for viewing.
        const TViewerMode mode =
            Params.value(QStringLiteral("Mode")).toString() == QLatin1String("vmEdit") ? vmEdit : vmView;
        // A parameter that is absent arrives as an empty string. This way of opening passes no
        // graphic object and no documentation handler, so DocumentationShow does nothing in such a
        // viewer.
        return Execute(Params.value(QStringLiteral("MaskName")).toString(),
                       Params.value(QStringLiteral("Session")).toString(),
                       Params.value(QStringLiteral("Database")).toString(),
                       Params.value(QStringLiteral("Table")).toString(),
                       Params.value(QStringLiteral("Password")).toString(),
                       idtFromParam(Params.value(QStringLiteral("Idt"))), nullptr, mode, nullptr);
    });
}

void TfrmMaskViewer::showEvent(QShowEvent* e)
{
    TxForm::showEvent(e);
    // Qt sends a show event each time the window is shown, but the mask and the record are to be
    // loaded once. The flag is set before FormShow, so a show event that arrives during the
    // loading does not start it again.
    if (!FShown) {
        FShown = true;
        FormShow();
    }
}

void TfrmMaskViewer::FormShow()
{
    // A query has no table to write to: its record is only shown.
    const bool edit = FMode == vmEdit && !FTableName.isEmpty();
    // The title follows the effective mode and not FMode: a query opened with vmEdit gets the
    // viewing caption, the viewing buttons and mmViewer.
    setWindowTitle(FIdt.ToString() + QStringLiteral(" .. ") + (edit ? cEditCaption : cViewCaption));
    sbtOK->setVisible(edit);
    sbtCancel->setVisible(edit);
    sbtClose->setVisible(!edit);
    // Set before anything is loaded, and the mask is loaded before the record that is shown
    // through it. sbtOKClick later reads this mode back to decide whether to write.
    FMaskWizard->SetMode(edit ? mmEditor : mmViewer);
    LoadMask(FMaskName);
    resize(width() + 20, height());
    LoadMaskRecord();
}

void TfrmMaskViewer::FormShown()
{
    if (OnShownForTest)
        OnShownForTest(*this);
}

void TfrmMaskViewer::LoadMask(const QString& aMaskName)
{
    const std::shared_ptr<ITemplateMgr> mgr = templates();
    QString text;
    // Only the common template: a user's private template of the same name
    // must not change what everybody is shown.
    if (!mgr || aMaskName.isEmpty() || !mgr->Read(tmDbMask, cMaskGroup, tacCommon, aMaskName, text)) {
        // Reached with no template manager, with an empty mask name or when no common template has
        // that name. The conditions are tested in that order, so Read is called only on an
        // existing manager with a real name. None of these cases is reported as an error.
        FMaskWizard->LoadDefaultMask();
        return;
    }
    try {
        IXmlDocumentPtr doc = TXmlDocument::Create(QString());
        // Raised so that text which is not valid XML takes the same way out as a mask that
        // LoadFromXML refuses: a line in the log and the default mask. A damaged template thus
        // does not stop the user from seeing the record.
        if (!doc->LoadFromXml(text))
            RaiseMsg(QStringLiteral("Invalid XML structure."));
        FMaskWizard->LoadFromXML(doc);
    } catch (const Exception& e) {
        WriteLogLineFmt(mtErr, QStringLiteral("TfrmMaskViewer.LoadMask: %s (%s)"), {e.Message(), aMaskName});
        FMaskWizard->LoadDefaultMask();
    }
}

bool TfrmMaskViewer::LoadMaskRecord() { return FMaskWizard->LoadData(FIdt); }

// Only a table can be written. For a source of another type the cast gives null and the answer is
// false, which SaveMaskRecord reports as a failed write.
bool TfrmMaskViewer::ModifyRecord(const void* Rec)
{
    auto table = std::dynamic_pointer_cast<IidaTable>(FDataSource);
    return table && table->RecordModify(Rec, true);
}

bool TfrmMaskViewer::SaveMaskRecord()
{
    TidaRecordBuffer rec(FDataSource);
    // When the wizard does not hand over its data, nothing is written and this method shows no
    // message of its own; the dialog stays open.
    if (!FMaskWizard->SaveData(rec.Data()))
        return false;
    if (ModifyRecord(rec.Data()))
        return true;
    MessageErrorFmt(QStringLiteral("<B>Záznam se nepodařilo zapsat!</B><BR>%s: <I>%s</I><BR>Databáze: <I>%s</I><BR>"
                                   "Soubor: <I>%s</I>"),
                    {QStringLiteral("Idt"), FIdt.ToString(), FDatabaseName, FTableName}, 0);
    // The user sees the record was not stored and may try again or leave
    // with "Návrat": closing with OK would tell the caller it was.
    return false;
}

void TfrmMaskViewer::sbtOKClick()
{
    // FormShow hides OK unless a table is being edited, but the click can still be triggered from
    // code. It then closes the dialog like "Zavřít" and writes nothing.
    if (FTableName.isEmpty() || FMaskWizard->Mode() != mmEditor) {
        done(1);
        return;
    }
    if (SaveMaskRecord())
        done(1);
}

// ---- lookups ------------------------------------------------------------------

void TfrmMaskViewer::GetCodeFileName(TmwCodeFileType aType, qint64 aNumber, QString& aName)
{
    // Emptied first, so every early way out below leaves an empty name and not the one from an
    // earlier lookup.
    aName.clear();
    if (aType == cftUser) {
        if (const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr)
            aName = admin->GetUserName(uint32_t(aNumber));
        // Returns even without the system administration, since no layer can answer for a user.
        return;
    }
    const std::shared_ptr<ILayerMgr> mgr = layers();
    if (!mgr)
        return;
    // Streets and sectors are asked directly, as their layers name things through StreetName and
    // Name; the remaining kinds share GetName behind areaLayer.
    if (aType == cftStreet) {
        if (const auto stn = mgr->GetStn())
            aName = stn->StreetName(int32_t(aNumber), QString());
    } else if (aType == cftSector) {
        if (const auto sec = mgr->GetSec())
            aName = sec->Name(int32_t(aNumber), QString());
    } else if (const auto area = areaLayer(aType)) {
        aName = area->GetName(int32_t(aNumber), QString());
    }
}

bool TfrmMaskViewer::SelectCodeFileNumber(TmwCodeFileType aType, qint64& aNumber)
{
    if (aType == cftUser) {
        const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
        // The dialog works on a copy, so a cancelled choice leaves aNumber as it was.
        uint32_t user = uint32_t(aNumber);
        if (!admin || !admin->SelectUser(user))
            return false;
        aNumber = qint64(user); // unsigned: a user number never turns negative
        return true;
    }
    // Layers count in signed 32-bit numbers, unlike users. The same bits 0xFFFFFFFB come back as
    // -5 from a layer and as 4294967291 from the user choice, so the two must not share one
    // conversion.
    int32_t number = int32_t(aNumber);
    bool chosen = false;
    if (aType == cftStreet) {
        const std::shared_ptr<ILayerMgr> mgr = layers();
        const auto stn = mgr ? mgr->GetStn() : nullptr;
        // A street layer that is not loaded makes this false without a call, the same as a
        // cancelled choice.
        chosen = stn && stn->SelectStreet(number);
    } else {
        chosen = selectArea(aType, number);
    }
    if (chosen)
        aNumber = qint64(number); // signed: the sign is kept
    return chosen;
}

IidaTablePtr TfrmMaskViewer::OpenCommonTable(QObject* Sender, const QString& aDatabaseName,
                                             const QString& aTableName)
{
    const std::shared_ptr<IidaManager> manager = ida();
    // Without a manager the answer is null and no message appears, as the error text would have to
    // come from the manager itself.
    if (!manager)
        return nullptr;
    IidaTablePtr table = manager->TableOpen(manager->GetDefaultSession(), aDatabaseName, aTableName, QString());
    if (!table)
        MessageErrorFmt(cComponentOpenError,
                        {cDatabaseFile, aDatabaseName, aTableName, manager->GetLastErrorText(), senderName(Sender)}, 0);
    // An open table belongs to the caller, which must close it. Both callers set a scope guard for
    // that straight after their null check.
    return table;
}

void TfrmMaskViewer::GetCommonCodeFileName(QObject* Sender, const QString& aDatabaseName, const QString& aTableName,
                                           const QString& aCodeName, const QString& aCodeField,
                                           const QString& aNameField, const QVariant& aCode, QVariant& aName)
{
    // Reset first: a null value is the answer for every failure below.
    aName = QVariant();
    const std::shared_ptr<IidaManager> manager = ida();
    const IidaSessionPtr session = manager ? manager->GetSession(FSessionName) : nullptr;
    if (!session || !session->DatabaseExists(aDatabaseName)) {
        MessageErrorFmt(cComponentOpenError, {cDatabaseFile, aDatabaseName, aTableName,
                                                      QStringLiteral("Databáze neexistuje."), senderName(Sender)},
                        0);
        return;
    }
    const IidaTablePtr table = OpenCommonTable(Sender, aDatabaseName, aTableName);
    if (!table)
        return;
    // Closes the table on each later return, including the one for a missing index, and when an
    // exception passes through.
    const auto close = qScopeGuard([&] { table->Close(); });
    const bool withName = !aCodeName.isEmpty();
    QString index;
    // Looks for an index made of exactly the key's fields and stops at the first match. With a
    // code name and the field "Code" it must be (CodeName, Code) in that order; without a code
    // name it must be (Code) alone. An index with further fields is passed over, because the key
    // below has no values for them.
    for (int i = 0; i < table->GetIndexCount() && index.isEmpty(); ++i) {
        const int count = table->GetIndexFieldCount(i);
        if (withName && count == 2 &&
            table->GetIndexFields(i, 0).compare(QStringLiteral("CodeName"), Qt::CaseInsensitive) == 0 &&
            table->GetIndexFields(i, 1).compare(aCodeField, Qt::CaseInsensitive) == 0)
            index = table->GetIndices(i).Name;
        else if (!withName && count == 1 && table->GetIndexFields(i, 0).compare(aCodeField, Qt::CaseInsensitive) == 0)
            index = table->GetIndices(i).Name;
    }
    if (index.isEmpty()) {
        if (withName)
            MessageErrorFmt(QStringLiteral("Index na položky \"%s,%s\" nenalezen!<BR>Komponenta: %s"),
                            {QStringLiteral("CodeName"), aCodeField, senderName(Sender)}, 0);
        else
            MessageErrorFmt(QStringLiteral("Index na položku \"%s\" nenalezen!<BR>Komponenta: %s"),
                            {aCodeField, senderName(Sender)}, 0);
        return;
    }
    // The key is listed in the field order of this index, so the index has to be active before the
    // record is looked up.
    table->SetActiveIndex(index);
    // Declared after the guard and therefore destroyed before it, so the buffer is gone by the
    // time the table is closed.
    TidaRecordBuffer rec(table);
    // Found by its key: the code never becomes part of any SQL text.
    const QVariantList key = withName ? QVariantList{aCodeName, aCode} : QVariantList{aCode};
    try {
        // The record is read only when it was found and the name field exists in the table;
        // otherwise aName stays null, with no message.
        if (table->RecordFindF(key, rec.Data(), false) && table->FieldIndex(aNameField) >= 0)
            aName = rec.Get(aNameField);
    } catch (const Exception& e) {
        // A value the code field cannot hold names nothing; the mask stays usable.
        WriteLogLineFmt(mtErr, QStringLiteral("TfrmMaskViewer.GetCommonCodeFileName: %s"), {e.Message()});
    }
}

bool TfrmMaskViewer::SelectCommonCodeFileCode(QObject* Sender, const QString& aDatabaseName,
                                              const QString& aTableName, const QString& aCodeField, QVariant& aCode)
{
    const IidaTablePtr table = OpenCommonTable(Sender, aDatabaseName, aTableName);
    if (!table)
        return false;
    const auto close = qScopeGuard([&] { table->Close(); });
    // One entry for each field of the table, carrying nothing but its name, so the browser learns
    // of all the columns.
    TWizardFields wizards;
    for (int i = 0; i < table->GetFieldCount(); ++i) {
        TWizardField w;
        w.Name = table->GetFields(i).Name;
        wizards << w;
    }
    // Built from the database and the table, for example "CommonCodeFile\Common\Colours", so each
    // code table has a browser name of its own.
    const QString browser = QStringLiteral("CommonCodeFile\\") + aDatabaseName + QLatin1Char('\\') + aTableName;
    const QString caption = QStringLiteral("Obecný číselník");
    TidaRecordBuffer rec(table);
    // Either way the chosen record lands in the same buffer, so the code below does not depend on
    // who made the choice.
    const bool chosen = SelectRecordForTest
                            ? SelectRecordForTest(table, wizards, browser, caption, rec.Data())
                            : TBrowserDlg::Select(table, wizards, browser, browser, caption, rec.Data());
    // A cancelled choice and a code field the table does not have both answer false and leave
    // aCode untouched.
    if (!chosen || table->FieldIndex(aCodeField) < 0)
        return false;
    aCode = rec.Get(aCodeField);
    return true;
}

void TfrmMaskViewer::GetCompanyFileValue(QObject*, const QString& aFieldName, const QString& aCodeBookName,
                                         quint32 aCompanyNumber, QVariant& aValue)
{
    aValue = QVariant();
    const std::shared_ptr<ICompanyFile> file = companyFile();
    const IidaDataSourcePtr source = file ? file->GetDataSource() : nullptr;
    // Checked before use: the field that is to be read and the index that the search needs. If
    // either is missing, or there is no register, the value stays null and nothing is shown.
    if (!source || source->FieldIndex(aFieldName) < 0 || source->IndexIndex(QStringLiteral("Id")) < 0)
        return;
    source->SetActiveIndex(QStringLiteral("Id"));
    TidaRecordBuffer rec(source);
    // The key is the code book's name followed by the number, so company 17 of one book is not
    // mistaken for company 17 of another. The source was obtained from the register and not opened
    // here, so it is not closed either.
    if (source->RecordFindF({aCodeBookName, QVariant::fromValue(aCompanyNumber)}, rec.Data(), false))
        aValue = rec.Get(aFieldName);
}

bool TfrmMaskViewer::SelectCompanyFileId(QObject*, const QString& aCodeBookName, quint32& aCompanyNumber)
{
    if (!companyFile()) {
        // Without a register the number is reset to 0, whereas a choice cancelled in the browser
        // leaves it as it was. The test hook comes after this check, so a test needs a register as
        // well.
        aCompanyNumber = 0;
        return false;
    }
    if (SelectCompanyForTest)
        return SelectCompanyForTest(aCodeBookName, aCompanyNumber);
    // Filled with the current book and number before the browser gets it; the same record brings
    // the choice back, and its Id is taken over only when the choice was confirmed.
    TCompanyRec rec;
    rec.CodeBookName = aCodeBookName;
    rec.Id = aCompanyNumber;
    if (!TBrwCompanyFile::Select(aCodeBookName, rec, false, QString()))
        return false;
    aCompanyNumber = rec.Id;
    return true;
}

void TfrmMaskViewer::DocumentationShow(QObject* Sender, const TGrfIdt& aIdt, bool aReadOnly)
{
    // The handler comes from Setup and may be empty, in which case the request is dropped without
    // a message.
    if (FDocumentationShow)
        FDocumentationShow(Sender, aIdt, aReadOnly);
}
