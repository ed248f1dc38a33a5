/*
 * Runs the modal browser of one code book of companies, to look through, maintain, choose or mark
 * them. A class operation goes through RunForm: Prepare checks the right and opens the tables,
 * then the operation's body hands the sources to an Internal run, which keeps the code book's
 * filter on them while the form is open. The grid starts on FSource, a duplicate of the company
 * table, while the record commands write through the system register and then read the grid again.
 * In the multiple forms the marks are records of the temporary table FSelectCompany, kept in step
 * with those changes.
 */
#include "kernel/browsers/gui/BrwCompanyFile.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/StreamAdapters.h"
#include "kernel/base/gui/Clipboard.h"
#include "kernel/base/services/ArchiveMgr.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/LockMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/browsers/CodeBookMgr.h"
#include "kernel/browsers/gui/BrowserServices.h"
#include "kernel/browsers/gui/CodeChangesLog.h"
#include "kernel/browsers/gui/FrmCompany.h"
#include "kernel/browsers/gui/FrmRepairCompany.h"
#include "kernel/browsers/gui/RecordBrowsers.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "platform/engine/SqlLiterals.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QScopeGuard>
#include <QStringList>
#include <QToolBar>

#include <cstring>

namespace {

const QString FieldCodeBookName = QStringLiteral("CodeBookName");
const QString FieldId = QStringLiteral("Id");
const QString FieldActive = QStringLiteral("Active");
const QString FilterName = QStringLiteral("BrwCompany");
// The caller's own filter in Select has a second name, so that it stands beside the code book's
// filter on the same source and is not replaced or removed with it.
const QString SelectFilterName = QStringLiteral("CompFlt");

constexpr int cCopyImage = 9;
constexpr int cPasteImage = 10;

// Version (2 bytes) and count (4 bytes) before the record.
constexpr int cClipHeaderSize = 6;

const QString NoCompanyOnClipboard = QStringLiteral("Schránka neobsahuje záznam firmy!");

// Null when the map or its database tools are not there, so the commands test the result. Select's
// body does without the test, because Prepare has already refused to open without the register.
ICompanyFilePtr SystemRegister()
{
    const IDbToolsMgrPtr tools = Map ? Map->GetDbTools() : nullptr;
    return tools ? tools->GetCompanyFile() : nullptr;
}

// A gap anywhere in the chain of map, layers and graphics layer gives null, which Prepare treats
// like an application with no companies.
IGrfAppInterfacePtr AppInterface()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    const std::shared_ptr<ILayerGRF> grf = layers ? layers->GetGrf() : nullptr;
    return grf ? grf->GetApp() : nullptr;
}

ILockMgrPtr LockManager()
{
    const IDbToolsMgrPtr tools = Map ? Map->GetDbTools() : nullptr;
    return tools ? tools->GetLock() : nullptr;
}

// The lock identity of a company: its identifier as the object number.
TGrfIdt CompanyIdt(uint32_t Id) { return TGrfIdt::Make(0, 0, 0, int32_t(Id)); }

// Without a system administration manager nobody counts as an administrator.
bool IsAdministrator()
{
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    return admin && admin->GetActiveUserRec().Common.Properties.Administrator;
}

// For the action Show on a book AB the path has the parts Tools, Grf, Companies, Show and AB, so a
// right is asked for by action and by code book.
QString CompanyRight(const char* Action, const QString& CodeBookName)
{
    return JoinPath({QStringLiteral("Tools"), QStringLiteral("Grf"), QStringLiteral("Companies"),
                     QString::fromLatin1(Action), CodeBookName});
}

// The code book's filter on the sources of a run, taken off on every way out.
class TCompanyFilter
{
public:
    // For a book AB the condition is CodeBookName = 'AB', and with OnlyActive (CodeBookName =
    // 'AB') and (Active). The sources are kept as shared pointers, so the destructor reaches the
    // same objects; null entries are allowed and skipped.
    TCompanyFilter(const QString& CodeBookName, bool OnlyActive, std::initializer_list<IidaDataSourcePtr> Sources)
        : FSources(Sources)
    {
        QString condition = QStringLiteral("CodeBookName = ") + SqlQuotedStr(CodeBookName);
        if (OnlyActive)
            condition = u'(' + condition + QStringLiteral(") and (Active)");
        for (const IidaDataSourcePtr& s : FSources)
            if (s)
                s->FilterApply(FilterName, condition);
    }
    ~TCompanyFilter()
    {
        for (const IidaDataSourcePtr& s : FSources)
            if (s)
                s->FilterRemove(FilterName);
    }
    // A copy would take the filter off at its own end, while the original still relied on it.
    TCompanyFilter(const TCompanyFilter&) = delete;
    TCompanyFilter& operator=(const TCompanyFilter&) = delete;

private:
    std::vector<IidaDataSourcePtr> FSources;
};

// Appends the low bytes of Value, lowest first, whatever the byte order of the machine: 0x0205 in
// two bytes becomes 05 02. Higher bytes are dropped without notice.
void PutLE(QByteArray& Data, uint32_t Value, int Bytes)
{
    for (int i = 0; i < Bytes; ++i)
        Data.append(char((Value >> (8 * i)) & 0xFF));
}

// The reverse of PutLE: 05 02 gives 0x0205, that is 517. The caller must have checked that At +
// Bytes lies within the data. The cast through uint8_t keeps a byte such as 0x80 from spreading
// its sign over the higher bits.
uint32_t GetLE(const QByteArray& Data, int At, int Bytes)
{
    uint32_t v = 0;
    for (int i = 0; i < Bytes; ++i)
        v |= uint32_t(uint8_t(Data[At + i])) << (8 * i);
    return v;
}

} // namespace

// Builds the tool bar and the grid's handlers while no table is open yet; Prepare fills the fields
// later, so a handler that can fire earlier must bear an empty FCompanyFile.
TBrwCompanyFile::TBrwCompanyFile(QWidget* Owner) : TbrwMulti(Owner)
{
    setObjectName(QStringLiteral("BrwCompanyFile"));
    setWindowTitle(QStringLiteral("Číselník firem"));
    // The buttons stand in the order of these calls. The form is the parent of the actions and the
    // context of their connections, so neither has to be released by hand.
    const auto item = [this](const char* Name, const QString& Caption, int Image, void (TBrwCompanyFile::*Click)()) {
        auto* action = new QAction(Caption, this);
        action->setObjectName(QLatin1String(Name));
        SetActionImage(action, Image);
        Toolbar->addAction(action);
        connect(action, &QAction::triggered, this, [this, Click] { (this->*Click)(); });
        return action;
    };
    CompanySeparator = Toolbar->addSeparator();
    mniShow = item("mniShow", QStringLiteral("Zobrazení firmy"), RecordShowImage, &TBrwCompanyFile::mniShowClick);
    mniEdit = item("mniEdit", QStringLiteral("Úprava firmy"), RecordEditImage, &TBrwCompanyFile::mniEditClick);
    mniEdit->setShortcut(QKeySequence(Qt::Key_Return));
    mniAdd = item("mniAdd", QStringLiteral("Přidání firmy"), RecordAddImage, &TBrwCompanyFile::mniAddClick);
    mniAdd->setShortcut(QKeySequence(Qt::Key_Insert));
    mniDelete = item("mniDelete", QStringLiteral("Vymazání firmy"), RecordDeleteImage, &TBrwCompanyFile::mniDeleteClick);
    mniDelete->setShortcut(QKeySequence(Qt::Key_Delete));
    ClipSeparator = Toolbar->addSeparator();
    mniCopy = item("mniCopy", QStringLiteral("Copy"), cCopyImage, &TBrwCompanyFile::mniCopyClick);
    mniCopy->setToolTip(QStringLiteral("Zkopírovat záznam firmy do schránky"));
    mniPaste = item("mniPaste", QStringLiteral("Paste"), cPasteImage, &TBrwCompanyFile::mniPasteClick);
    mniPaste->setToolTip(QStringLiteral("Vložit zsáznam firmy ze schránky"));

    // The base confirms on a double click; here the mode decides.
    disconnect(IdaBrowser, &QAbstractItemView::doubleClicked, this, nullptr);
    connect(IdaBrowser, &QAbstractItemView::doubleClicked, this, [this] { GridDoubleClick(); });
    // The earlier handler is copied because the new one calls it; reading OnPaintText inside the
    // lambda instead would make it call itself without end. It runs first, so that the grey pen
    // for inactive companies is set last and holds.
    const auto basePaint = IdaBrowser->OnPaintText;
    IdaBrowser->OnPaintText = [this, basePaint](TCustomVirtualStringTree* Sender, QPainter& Canvas,
                                                PVirtualNode Node, int Column, TVSTTextType TextType) {
        if (basePaint)
            basePaint(Sender, Canvas, Node, Column, TextType);
        if (const TidaBrowserRow* row = IdaBrowser->Row(Node); row && !RowActive(row->Record.data()))
            Canvas.setPen(Qt::gray);
    };
    // "Paste" follows the clipboard, whichever program filled it.
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        connect(clipboard, &QClipboard::dataChanged, this, [this] {
            // The signal may come before Prepare has opened the company file, when there is no
            // code book to judge the commands by.
            if (FCompanyFile)
                UpdateControls();
        });
}

TBrwCompanyFile::~TBrwCompanyFile() = default;

QString TBrwCompanyFile::ClipFormat() { return QStringLiteral("application/x-xarn-companies"); }

// The result is the version, the count 1 and the record. Version 2.5 gives 05 02, then 01 00 00
// 00, then the record's bytes. ReadClipData expects exactly this layout, so the two must change
// together.
QByteArray TBrwCompanyFile::ClipData(const IidaDataSourcePtr& Source, const void* Record)
{
    QByteArray header;
    PutLE(header, uint32_t(CompanyTableVersion.Major) << 8 | CompanyTableVersion.Minor, 2);
    PutLE(header, 1, 4);
    const IStreamAdapterPtr stream = NewMemoryStreamAdapter(header);
    // The record goes behind the header, so the position is moved to the end before writing and
    // back to 0 before the whole is read out.
    stream->SetPosition(stream->GetSize());
    Source->RecordToStream(Record, stream, true);
    stream->SetPosition(0);
    QByteArray data(stream->GetSize(), Qt::Uninitialized);
    stream->Read(data.data(), data.size());
    return data;
}

// --- the class operations -------------------------------------------------------------

TWizardFields TBrwCompanyFile::Wizards(TMode Mode) const
{
    // The common columns are adjusted to this code book, so Prepare must have set FCodeBookName
    // first. Without an application the default settings apply.
    TWizardFields wizards = CompanyWizards();
    const IGrfAppInterfacePtr app = AppInterface();
    const TAppCompanyRec settings = app ? app->GetCompany(app->GetCompanyIndex(FCodeBookName)) : TAppCompanyRec();
    for (TWizardField& w : wizards) {
        if (w.Name == FieldCodeBookName) {
            w.SearchConst = FCodeBookName;
        } else if (w.Name == FieldId && settings.IDEditable) {
            w.Visible = wvHide;
            w.LinkIndex = QStringLiteral("Id");
        } else if (w.Name == QLatin1String("PublicID") && settings.PublicIDEditable && IsAdministrator()) {
            // The public identifier needs both the code book's setting and an administrator;
            // otherwise the column stays as CompanyWizards gave it.
            w.Visible = wvHide;
            w.LinkIndex = QStringLiteral("PublicID");
        } else if (w.Name == FieldActive && (Mode == mSelect || Mode == mMultiSelect)) {
            // The select runs show active companies only, so this column would read the same in
            // every row.
            w.Visible = wvNever;
        }
    }
    return wizards;
}

// The order matters: the mode and the code book come first because the right and the messages use
// them, then the right, the register, the selection table and last the company table. False means
// that the form must not open; the user has been told why, except when there is no application or
// it has no companies.
bool TBrwCompanyFile::Prepare(const QString& aCodeBookName, bool aEditable, TMode Mode)
{
    const IGrfAppInterfacePtr app = AppInterface();
    if (!app || app->GetCompanyCount() == 0)
        return false;
    FMode = Mode;
    FCodeBookName = aCodeBookName;
    FCodeBookCaption = app->GetCompany(app->GetCompanyIndex(aCodeBookName)).Caption;
    FEditable = aEditable;
    if (!BrowserHasRight(CompanyRight("Show", aCodeBookName))) {
        MessageWarningFmt(QStringLiteral("Nemáte právo prohlížet číselník firem!<BR>Název číselníku: %s"),
                          {FCodeBookCaption});
        return false;
    }
    const ICompanyFilePtr system = SystemRegister();
    if (!system) {
        MessageOpenTableError(QString(), QString(), TIdaError(idaNotImplemented));
        return false;
    }
    // The selection table goes into the register's own database, since PreSelect fills it from the
    // company table with a single statement.
    const QString database = system->GetDatabaseName();
    if (Mode == mMultiExecute || Mode == mMultiSelect) {
        TIdaError error(idaNotImplemented);
        const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
        const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
        const IidaSessionPtr session = ida ? ida->GetSession(ida->GetDefaultSession()) : nullptr;
        const IidaDatabasePtr db = session ? session->GetDatabase(database) : nullptr;
        // An empty name stands for a missing manager, session or database. The opening is then
        // skipped and FSelectCompany stays empty, which leads to the warning below.
        const QString name = db ? db->GetUniqueTableName(QStringLiteral("<Company"), QStringLiteral(">")) : QString();
        if (!name.isEmpty() && asc)
            FSelectCompany = TCompanyFile::Open(ida->GetDefaultSession(), database, name, QString(),
                                                asc->GetAppOwner(), asc->GetAppName(),
                                                {ooInMemory, ooCanCreate, ooTemporary, ooTestType, ooTestVersion,
                                                 ooTestApp, ooTestRecordSize, ooTestFields, ooTestIndices},
                                                error);
        if (!FSelectCompany) {
            MessageWarning(QStringLiteral("Selektivní soubor číselníku firem nevytvořen!"));
            return false;
        }
    }
    TIdaError error;
    FCompanyFile = TCompanyFile::Open(database, system->GetTableName(), system->GetPassword(), error);
    const IidaDataSourcePtr table = FCompanyFile ? FCompanyFile->GetDataSource() : nullptr;
    // The grid gets a duplicate, so that the filters put on it do not touch the table FCompanyFile
    // reads and converts through.
    FSource = table ? table->Duplicate() : nullptr;
    if (!FSource) {
        // The message comes before FCompanyFile is let go, because its last error explains a
        // failed duplicate. When the file itself did not open, the error from Open is shown
        // instead.
        MessageOpenTableError(database, system->GetTableName(),
                              FCompanyFile ? FCompanyFile->GetLastError() : error);
        FCompanyFile.reset();
        return false;
    }
    return true;
}

// Body runs only after Prepare has succeeded, so it may use FSource and FCompanyFile, and in the
// multiple modes FSelectCompany, without testing them. The form lives on the stack: when an
// exception leaves the block, the form is destroyed before the message is shown. Exceptions not
// derived from Exception pass on to the caller.
bool TBrwCompanyFile::RunForm(const QString& aCodeBookName, bool aEditable, TMode Mode,
                              const std::function<bool(TBrwCompanyFile&)>& Body)
{
    try {
        TBrwCompanyFile form;
        return form.Prepare(aCodeBookName, aEditable, Mode) && Body(form);
    } catch (const Exception& e) {
        ShowDialogException(e, QStringLiteral("TBrwCompanyFile"));
        return false;
    }
}

// Called once a browsing run has ended, since companies may have been changed in it; a code book
// not used in styles needs nothing.
void TBrwCompanyFile::RegisterStyles()
{
    const IGrfAppInterfacePtr app = AppInterface();
    if (app && app->GetCompany(app->GetCompanyIndex(FCodeBookName)).UseInStyle)
        app->DoRegisterStyles();
}

void TBrwCompanyFile::Execute(const QString& aCodeBookName, bool aEditable)
{
    RunForm(aCodeBookName, aEditable, mExecute, [](TBrwCompanyFile& f) {
        f.InternalExecute(f.FSource, f.Wizards(mExecute), f.FCodeBookName, QString(), f.FCodeBookCaption);
        f.RegisterStyles();
        return true;
    });
}

bool TBrwCompanyFile::Select(const QString& aCodeBookName, TCompanyRec& aRec, bool aEditable, const QString& aFilter)
{
    return RunForm(aCodeBookName, aEditable, mSelect, [&](TBrwCompanyFile& f) {
        // The caller may know just the number. Missing name and IC are then looked up in the
        // register, so that the record used to find the starting row is as full as possible; a
        // number of 0 means no starting company.
        TCompanyRec start = aRec;
        if (start.Id != 0) {
            start.CodeBookName = aCodeBookName;
            const ICompanyFilePtr system = SystemRegister();
            if (start.Name.isEmpty())
                start.Name = system->GetName(aCodeBookName, start.Id, QStringLiteral("??? (%d)"));
            if (start.IC.isEmpty())
                start.IC = system->GetIC(aCodeBookName, start.Id, QString());
        }
        // A filter that cannot be applied is logged and the form still opens, under the code
        // book's filter that InternalSelect puts on separately.
        if (!aFilter.isEmpty() && !f.FSource->FilterApply(SelectFilterName, aFilter))
            WriteLogLine(mtErr, QStringLiteral("TBrwCompanyFile.Select: ") + f.FSource->GetLastErrorText());
        // The buffer carries the starting record in and, once the user confirms, the chosen one
        // out; aRec is not touched before that.
        TidaRecordBuffer rec(f.FSource);
        f.ToRecord(start, rec.Data());
        if (!f.InternalSelect(f.FSource, f.Wizards(mSelect), f.FCodeBookName, QString(), f.FCodeBookCaption,
                              rec.Data()))
            return false;
        aRec = f.FromRecord(rec.Data());
        return true;
    });
}

void TBrwCompanyFile::MultiExecute(const QString& aCodeBookName, bool aEditable)
{
    RunForm(aCodeBookName, aEditable, mMultiExecute, [](TBrwCompanyFile& f) {
        f.InternalMultiExecute(f.FSource, f.FSelectCompany->GetDataSource(), f.Wizards(mMultiExecute),
                               f.FCodeBookName, QString(), f.FCodeBookCaption);
        f.RegisterStyles();
        return true;
    });
}

// Companies of other code books in aRecs are not marked at the start, and a confirmed result does
// not bring them back: with 3 of book A and 8 of book B, opening A marks 3 alone. When the user
// cancels, aRecs stays as it was.
bool TBrwCompanyFile::MultiSelect(const QString& aCodeBookName, TCompanyRecs& aRecs, bool aEditable)
{
    return RunForm(aCodeBookName, aEditable, mMultiSelect, [&](TBrwCompanyFile& f) {
        QList<uint32_t> ids;
        for (const TCompanyRec& r : aRecs)
            if (r.CodeBookName == aCodeBookName)
                ids << r.Id;
        f.PreSelect(ids);
        if (!f.InternalMultiSelect(f.FSource, f.FSelectCompany->GetDataSource(), f.Wizards(mMultiSelect),
                                   f.FCodeBookName, QString(), f.FCodeBookCaption))
            return false;
        TCompanyRecs marked;
        // The marks are final only after the run. Collecting them in a separate list keeps aRecs
        // whole should the reading throw.
        f.FSelectCompany->ReadRecords(pmNone, QString(), aCodeBookName, QString(),
                                      [&](void* Record) { marked << f.FromRecord(Record); });
        aRecs = marked;
        return true;
    });
}

// Marks by copying whole records into the selection table, so both tables must have the same
// columns in the same order. Numbers 3 and 8 give Id in (3,8); an empty list returns early, as SQL
// has no empty in (). It must run before the form opens, so that the marks are there to be shown.
void TBrwCompanyFile::PreSelect(const QList<uint32_t>& Ids)
{
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    if (Ids.isEmpty() || !FSelectCompany || !ida)
        return;
    QStringList list;
    for (uint32_t id : Ids)
        list << QString::number(id);
    // The code book's name goes in as a literal and is compared whole: a
    // name holding "_" or "%" must not take in the companies of another.
    const QString sql = QStringLiteral("INSERT INTO ") + SqlQuotedIdent(FSelectCompany->GetTableName()) +
                        QStringLiteral(" SELECT * FROM ") + SqlQuotedIdent(FCompanyFile->GetTableName()) +
                        QStringLiteral(" WHERE (CodeBookName = ") + SqlQuotedStr(FCodeBookName) +
                        QStringLiteral(") AND (Id in (") + list.join(u',') + QStringLiteral("))");
    // The form opens all the same, with nothing marked.
    if (!ida->ExecQuery(FSelectCompany->GetSessionName(), FSelectCompany->GetDatabaseName(), QString(), sql,
                        PreSelectTimeout))
        WriteLogLine(mtErr, QStringLiteral("TBrwCompanyFile.MultiSelect: ") + ida->GetLastErrorText());
}

// --- the base's runs under the code book's filter ------------------------------------------

void TBrwCompanyFile::InternalExecute(const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards,
                                      const QString& BrowserName, const QString& ConfigName,
                                      const QString& BrowserCaption)
{
    // The guard needs a name: it has to live through the modal run to the end of the method, where
    // it takes the filter off even after an exception. Browsing shows inactive companies too,
    // hence false.
    const TCompanyFilter filter(FCodeBookName, false, {DataSource});
    TbrwMulti::InternalExecute(DataSource, Wizards, BrowserName, ConfigName, BrowserCaption);
}

bool TBrwCompanyFile::InternalSelect(const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards,
                                     const QString& BrowserName, const QString& ConfigName,
                                     const QString& BrowserCaption, void* Rec)
{
    // Inactive companies cannot be chosen, so one given as the start is not among the rows.
    const TCompanyFilter filter(FCodeBookName, true, {DataSource});
    return TbrwMulti::InternalSelect(DataSource, Wizards, BrowserName, ConfigName, BrowserCaption, Rec);
}

void TBrwCompanyFile::InternalMultiExecute(const IidaDataSourcePtr& DataSource,
                                           const IidaDataSourcePtr& SelectDataSource, const TWizardFields& Wizards,
                                           const QString& BrowserName, const QString& ConfigName,
                                           const QString& BrowserCaption)
{
    // The marks are filtered as well, because the grid can be switched to show them alone.
    const TCompanyFilter filter(FCodeBookName, false, {DataSource, SelectDataSource});
    TbrwMulti::InternalMultiExecute(DataSource, SelectDataSource, Wizards, BrowserName, ConfigName, BrowserCaption);
}

bool TBrwCompanyFile::InternalMultiSelect(const IidaDataSourcePtr& DataSource,
                                          const IidaDataSourcePtr& SelectDataSource, const TWizardFields& Wizards,
                                          const QString& BrowserName, const QString& ConfigName,
                                          const QString& BrowserCaption)
{
    const TCompanyFilter filter(FCodeBookName, true, {DataSource, SelectDataSource});
    return TbrwMulti::InternalMultiSelect(DataSource, SelectDataSource, Wizards, BrowserName, ConfigName,
                                         BrowserCaption);
}

// Looks for the format only; whether the content fits is decided by ReadClipData at the time of
// pasting.
bool TBrwCompanyFile::ClipboardHasCompany() const
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* mime = clipboard ? clipboard->mimeData() : nullptr;
    return mime && mime->hasFormat(ClipFormat());
}

void TBrwCompanyFile::UpdateControls()
{
    TbrwMulti::UpdateControls();
    const bool selected = IdaBrowser->IsSelected();
    // Changing takes both the caller's permission and the user's right for this code book; without
    // either, adding, editing and deleting are hidden together. The base has already made its own
    // settings, so those below hold last.
    const bool mayEdit = FEditable && BrowserHasRight(CompanyRight("Edit", FCodeBookName));
    mniAdd->setVisible(mayEdit);
    mniEdit->setVisible(mayEdit);
    mniDelete->setVisible(mayEdit && !SelectMode());
    mniShow->setEnabled(selected);
    mniEdit->setEnabled(selected);
    mniDelete->setEnabled(selected);
    mniCopy->setVisible(!SelectMode());
    mniCopy->setEnabled(selected);
    mniPaste->setVisible(FEditable && !SelectMode());
    mniPaste->setEnabled(FEditable && ClipboardHasCompany());
}

// Asks the grid's current source, which in the multiple forms may be the selection table and not
// FSource. Without a source the row counts as active and is not greyed.
bool TBrwCompanyFile::RowActive(const void* Record)
{
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    return !source || source->GetTrueValue(Record, FieldActive).toBool();
}

void TBrwCompanyFile::GridDoubleClick()
{
    if (SelectMode())
        OkBtnClick();
    else if (FEditable)
        mniEditClick();
    else
        mniShowClick();
}

// --- records -------------------------------------------------------------------------------

void TBrwCompanyFile::ToRecord(const TCompanyRec& Rec, void* Record)
{
    // The wrapper converts through its open table; nothing runs the event
    // loop between opening it and the conversion.
    const auto file = std::dynamic_pointer_cast<TCompanyFile>(FCompanyFile);
    // GetDataSource is more than a test here: it provides the open table the conversion relies on.
    // Without it Record keeps what it held.
    if (file && file->GetDataSource())
        file->RecToRecord(Rec, Record);
}

// An empty record comes back when there is no open table to convert through.
TCompanyRec TBrwCompanyFile::FromRecord(const void* Record)
{
    TCompanyRec rec;
    const auto file = std::dynamic_pointer_cast<TCompanyFile>(FCompanyFile);
    if (file && file->GetDataSource())
        file->RecordToRec(Record, rec);
    return rec;
}

// Takes only the key, the code book and the number, from the grid's row and reads the company
// through FCompanyFile, so the caller gets what the table holds now and not what the grid loaded
// earlier. No selected row and a failed read end in the same message; after false Rec may hold
// just the key.
bool TBrwCompanyFile::SelectedCompany(TCompanyRec& Rec)
{
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    if (source) {
        TidaRecordBuffer record(source);
        if (IdaBrowser->GetSelected(record.Data())) {
            Rec = TCompanyRec();
            Rec.CodeBookName = source->GetTrueValue(record.Data(), FieldCodeBookName).toString();
            Rec.Id = source->GetTrueValue(record.Data(), FieldId).toUInt();
            if (FCompanyFile->RecordRead(Rec, true))
                return true;
        }
    }
    ShowFailure(ReadFailure, QStringLiteral("???"));
    return false;
}

void TBrwCompanyFile::ShowFailure(const QString& Format, const QString& Name)
{
    MessageErrorFmt(Format, {QStringLiteral("Název"), Name, FCompanyFile->GetDatabaseName(),
                             FCompanyFile->GetTableName()});
}

// The record is laid out for the grid's current source, since that is where the grid looks for it.
// After a deletion Rec is no longer in the table and serves only as the place to return to.
void TBrwCompanyFile::RereadAt(const TCompanyRec& Rec)
{
    TidaRecordBuffer record(IdaBrowser->DataSource());
    ToRecord(Rec, record.Data());
    IdaBrowser->RereadFromRecord(record.Data());
}

// --- commands ------------------------------------------------------------------------------

void TBrwCompanyFile::mniShowClick()
{
    TCompanyRec rec;
    if (SelectedCompany(rec))
        TfrmCompany::Execute(matShow, rec);
}

void TBrwCompanyFile::mniAddClick()
{
    // The code book is set before the dialog opens, because the new company has to belong to the
    // one being browsed.
    TCompanyRec rec;
    rec.CodeBookName = FCodeBookName;
    rec.CodeBookCaption = FCodeBookCaption;
    if (!TfrmCompany::Execute(matCreate, rec))
        return;
    const ICompanyFilePtr system = SystemRegister();
    // Made only after the dialog was confirmed, so that cancelling leaves no undo step.
    const TBrowserUndoStep undo(QStringLiteral("přidání firmy"), FCompanyFile->GetDatabaseName());
    if (!system || !system->RecordWrite(rec)) {
        ShowFailure(WriteFailure, rec.Name);
        return;
    }
    RereadAt(rec);
    UpdateControls();
    RestartRecordCounter();
}

// With the number unchanged the record is simply written over. A change from 5 to 9 means writing
// 9 and deleting 5, since a write under the new number would leave the old record behind.
bool TBrwCompanyFile::WriteEdited(const TCompanyRec& Old, TCompanyRec& Rec)
{
    const ICompanyFilePtr system = SystemRegister();
    if (!system)
        return false;
    if (Old.Id == Rec.Id)
        return system->RecordWrite(Rec);
    // The new record and the deletion of the old one stand or fall together:
    // a failed write must not lose the company.
    const auto table = std::dynamic_pointer_cast<IidaTable>(system->GetDataSource());
    const IidaDatabasePtr db = table ? table->GetDatabase() : nullptr;
    if (!db || !db->TransactionStart(false))
        return false;
    // The chain stops at the first failure: the old record goes only after the new one is written,
    // and the commit comes only after both.
    if (system->RecordWrite(Rec) && system->RecordDelete(Old) && db->TransactionCommit())
        return true;
    // A failed commit may already have ended the transaction, hence the question before rolling
    // back.
    if (db->TransactionInProgress())
        db->TransactionRollback();
    return false;
}

// Called after WriteEdited, to keep the marked copy of the company equal to the register's. No
// selection table or no mark on the company means there is nothing to do, which counts as success.
bool TBrwCompanyFile::UpdateSelection(const TCompanyRec& Old, const TCompanyRec& Rec)
{
    if (!FSelectCompany || !FSelectCompany->RecordExists(Old))
        return true;
    if (Old.Id == Rec.Id)
        return FSelectCompany->RecordModify(Rec);
    // The mark follows the company to its new identifier.
    TCompanyRec moved = Rec;
    return FSelectCompany->RecordDelete(Old) && FSelectCompany->RecordWrite(moved);
}

void TBrwCompanyFile::mniEditClick()
{
    TCompanyRec old;
    if (!SelectedCompany(old))
        return;
    // The dialog works on rec, while old stays as the key of the stored record; comparing the two
    // later shows whether the number has changed.
    TCompanyRec rec = old;
    const ILockMgrPtr locks = LockManager();
    const QString database = FCompanyFile->GetDatabaseName();
    const QString table = FCompanyFile->GetTableName();
    // The lock is taken before the dialog, so that it covers the whole time the user is editing.
    if (locks && !locks->Acquire(database, table, CompanyIdt(old.Id), QStringLiteral("editace"), false)) {
        MessageWarning(locks->LastMsg());
        return;
    }
    // Releases on every return below, and under the old number even when the edit has changed it:
    // 5 turned into 9 still releases 5. The guard captures by reference, so old, database and
    // table must be declared before it.
    const auto release = qScopeGuard([&] {
        if (locks)
            locks->Release(database, table, CompanyIdt(old.Id));
    });
    bool repair = false;
    if (!TfrmCompany::Execute(matEdit, rec, repair))
        return;
    const TBrowserUndoStep undo(QStringLiteral("úprava firmy"), database);
    // The marks are touched only once the register has taken the change.
    if (!WriteEdited(old, rec) || !UpdateSelection(old, rec)) {
        ShowFailure(WriteFailure, rec.Name);
        return;
    }
    if (repair && rec.Id != old.Id)
        LogChange(old.Id, rec.Id, old.Name);
    RereadAt(rec);
    UpdateControls();
}

void TBrwCompanyFile::mniDeleteClick()
{
    TCompanyRec rec;
    if (!SelectedCompany(rec))
        return;
    bool repair = false;
    uint32_t newId = rec.Id;
    // The dialog also serves as the confirmation. newId starts as the company's own number, so a
    // value left alone means that there is no replacement to log.
    if (!TfrmRepairCompany::Execute(rec, repair, newId))
        return;
    const IGrfAppInterfacePtr app = AppInterface();
    // The application may refuse the deletion; the method then ends without a message of its own.
    if (app && !app->CanDeleteCompany(FCodeBookName, rec.Id))
        return;
    const ILockMgrPtr locks = LockManager();
    const QString database = FCompanyFile->GetDatabaseName();
    // mniEditClick holds its lock under the same table and identity, so a company being edited is
    // not deleted meanwhile.
    if (locks && !locks->Unlocked(database, FCompanyFile->GetTableName(), CompanyIdt(rec.Id), false)) {
        MessageWarning(locks->LastMsg());
        return;
    }
    const TBrowserUndoStep undo(QStringLiteral("vymazání firmy"), database);
    const ICompanyFilePtr system = SystemRegister();
    // The register comes first. A mark is deleted only where one exists, so an unmarked company
    // does not turn into a failure.
    if (!system || !system->RecordDelete(rec) ||
        (FSelectCompany && FSelectCompany->RecordExists(rec) && !FSelectCompany->RecordDelete(rec))) {
        ShowFailure(DeleteFailure, rec.Name);
        return;
    }
    if (repair && newId != rec.Id)
        LogChange(rec.Id, newId, rec.Name);
    if (MultiMode() && SelectedOnly() && IdaBrowser->RecordCount() == 1) {
        // The last company shown is gone: an empty view of the marks would
        // leave the user nothing to act on.
        mniSelect->setChecked(false);
        // The button and the source change together, so that the tool bar agrees with what the
        // grid shows.
        SwitchDataSource(FDataSource);
        return;
    }
    RereadAt(rec);
    UpdateControls();
    RestartRecordCounter();
}

// --- the change log ----------------------------------------------------------------------

bool TBrwCompanyFile::OpenChanges() { return AskCodeChangesLog(FChanges); }

// The log is opened at the first change that needs it. FChangesInit is set before the question, so
// the user is asked once per form; if no log results, later changes go on without being recorded.
// A failed write to it goes to the program's log only, and the change of the company stands.
void TBrwCompanyFile::LogChange(int64_t OldId, int64_t NewId, const QString& Name)
{
    if (!FChangesInit) {
        FChangesInit = true;
        OpenChanges();
    }
    if (FChanges && !FChanges->Write(FCodeBookName, OldId, NewId, Name))
        WriteLogLine(mtErr, QStringLiteral("TBrwCompanyFile: ") + FChanges->GetLastErrorStr());
}

// --- the clipboard ------------------------------------------------------------------------

void TBrwCompanyFile::mniCopyClick()
{
    TCompanyRec rec;
    if (!SelectedCompany(rec))
        return;
    // Laid out by FSource and not by the grid's current source, because ReadClipData reads the
    // record back in the layout of FSource.
    TidaRecordBuffer record(FSource);
    ToRecord(rec, record.Data());
    const IStreamAdapterPtr stream = NewMemoryStreamAdapter(ClipData(FSource, record.Data()));
    IStreamToClipboard(ClipFormat(), *stream);
    UpdateControls();
}

// Checks the header's size, then the version, the count and the record, and tells the user about
// the first thing that does not fit. Rec is filled only when the answer is true.
bool TBrwCompanyFile::ReadClipData(const QByteArray& Data, TCompanyRec& Rec, int32_t& Count)
{
    if (Data.size() < cClipHeaderSize) {
        MessageWarning(NoCompanyOnClipboard);
        return false;
    }
    // Both numbers compare as one, major first: 2.5 is 517 and 3.0 is 768, so 3.0 counts as newer.
    // Only an equal version goes on to the record.
    const uint32_t version = GetLE(Data, 0, 2);
    const uint32_t current = uint32_t(CompanyTableVersion.Major) << 8 | CompanyTableVersion.Minor;
    if (version < current) {
        MessageWarning(QStringLiteral("Záznam firmy je z aplikace starší verze!"));
        return false;
    }
    if (version > current) {
        MessageWarning(QStringLiteral("Záznam firmy je z aplikace novější verze!"));
        return false;
    }
    // Four bytes of FF become -1 and fail the test below in the same way as 0.
    Count = int32_t(GetLE(Data, 2, 4));
    // The record must read to the end of the data: anything shorter or
    // longer was not written by this program.
    bool parsed = false;
    if (Count >= 1) {
        const IStreamAdapterPtr stream = NewMemoryStreamAdapter(Data);
        stream->SetPosition(cClipHeaderSize);
        TidaRecordBuffer record(FSource);
        try {
            // One record is read, whatever the count says. If it takes 100 bytes, the data must be
            // 6 + 100 = 106 long; a second such record would leave the position at 106 of 206, and
            // the data are refused.
            parsed = FSource->RecordFromStream(record.Data(), stream) && stream->GetPosition() == stream->GetSize();
        } catch (const std::exception& e) {
            WriteLogLine(mtErr, QStringLiteral("TBrwCompanyFile.Paste: ") + ExceptionText(e));
        }
        if (parsed)
            Rec = FromRecord(record.Data());
    }
    if (!parsed)
        MessageWarning(NoCompanyOnClipboard);
    return parsed;
}

void TBrwCompanyFile::mniPasteClick()
{
    const IStreamAdapterPtr stream = ClipboardToIStream(ClipFormat());
    if (!stream) {
        MessageWarning(NoCompanyOnClipboard);
        return;
    }
    QByteArray data(stream->GetSize(), Qt::Uninitialized);
    stream->SetPosition(0);
    // Read may deliver less than the announced size; cutting the array to what came lets
    // ReadClipData check real bytes only.
    data.resize(qsizetype(stream->Read(data.data(), data.size())));
    TCompanyRec rec;
    int32_t count = 0;
    if (!ReadClipData(data, rec, count))
        return;
    if (!MessageQuestion(QStringLiteral("Chcete vložit záznam firmy ze schránky (%1)?").arg(count)))
        return;
    const TBrowserUndoStep undo(QStringLiteral("vložení firmy"), FCompanyFile->GetDatabaseName());
    const ICompanyFilePtr system = SystemRegister();
    // The number is looked up in the browsed code book, not in the one the company was copied
    // from, because the record will be written there.
    if (system && system->IdExists(FCodeBookName, rec.Id) &&
        !MessageQuestion(QStringLiteral("Záznam s číslem ") + FloatToStrGrouped(0, false, rec.Id) +
                         QStringLiteral(" obsadila firma ") + rec.Name + QStringLiteral(".<br>Přepsat?")))
        return;
    // The company changes its code book here, so this must come before the write; it keeps its
    // number.
    rec.CodeBookName = FCodeBookName;
    if (!system || !system->RecordWrite(rec)) {
        MessageError(QString::number(rec.Id) + QStringLiteral(": záznam se nepodařilo zapsat"));
        return;
    }
    RereadAt(rec);
    UpdateControls();
    RestartRecordCounter();
}

// Lets code that knows only the SetSelectCompany hook open this form, so it must be called before
// the hook is used. The lambda just puts the parameters into Select's order.
void InstallCompanyBrowser()
{
    SetSelectCompany([](const QString& CodeBookName, bool Editable, const QString& Filter, TCompanyRec& Rec) {
        return TBrwCompanyFile::Select(CodeBookName, Rec, Editable, Filter);
    });
}
