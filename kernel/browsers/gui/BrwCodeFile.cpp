/*
 * Shows, edits and picks the items of one code list out of a table that holds many lists, told
 * apart by CodeName. The static entry points describe the run in a TOpening; RunForm builds a
 * form, Prepare opens the files, and the body calls one of the Internal runs. Those overrides keep
 * the list's filter on the data sources while the base class runs. The record buttons read the
 * selected row, ask through EditCodeRecord, change FCodeFile and, for edits and deletions, the
 * selection file if there is one, then archive the change and reread the browser.
 */
#include "kernel/browsers/gui/BrwCodeFile.h"

#include "kernel/base/Format.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/ArchiveMgr.h"
#include "kernel/browsers/gui/RecordBrowsers.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/IdaTypes.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "platform/engine/SqlLiterals.h"

#include <QScopeGuard>
#include <QStringList>
#include <QToolBar>

namespace {

const QString FieldCodeName = QStringLiteral("CodeName");
const QString FieldCodeCaption = QStringLiteral("CodeCaption");
const QString FieldNumber = QStringLiteral("Number");
const QString FieldName = QStringLiteral("Name");
// The key under which TCodeFilter both applies and removes its condition, so the two calls must
// use the same one.
const QString CodeFilterName = QStringLiteral("BrwCodeFile");



// The longest name an item may have: the width of the table's field.
constexpr int cNameLength = 64;

const QString NumberTaken = QStringLiteral("Číslo položky číselníku již existuje !<br>Zadejte prosím jiné číslo.");
const QString NameTaken = QStringLiteral("Název položky číselníku již existuje !<br>Zadejte prosím jiný název.");

// The numbers as the list of an SQL "in": decimal, joined by ",". Only
// integers of the program reach it, so nothing needs quoting.
QString IntArrayToStr(const std::vector<int32_t>& Numbers)
{
    // {3, 7} gives "3,7". An empty vector gives an empty string, which is no valid "in" list, so
    // PreSelect returns before it gets that far.
    QStringList parts;
    parts.reserve(qsizetype(Numbers.size()));
    for (int32_t n : Numbers)
        parts << QString::number(n);
    return parts.join(QLatin1Char(','));
}

// The list's filter on the sources of a run, taken off on every way out:
// the list's name is quoted as a literal, so no name reaches the condition
// as SQL of its own.
class TCodeFilter
{
public:
    // Null sources are accepted and skipped. The pointers are kept because the destructor has to
    // take the filter off the same sources it was put on.
    TCodeFilter(const QString& CodeName, std::initializer_list<IidaDataSourcePtr> Sources) : FSources(Sources)
    {
        const QString condition = QStringLiteral("CodeName = ") + SqlQuotedStr(CodeName);
        for (const IidaDataSourcePtr& s : FSources)
            if (s)
                s->FilterApply(CodeFilterName, condition);
    }
    ~TCodeFilter()
    {
        for (const IidaDataSourcePtr& s : FSources)
            if (s)
                s->FilterRemove(CodeFilterName);
    }
    // A copy would remove the filter in its own destructor while the run still needs it.
    TCodeFilter(const TCodeFilter&) = delete;
    TCodeFilter& operator=(const TCodeFilter&) = delete;

private:
    std::vector<IidaDataSourcePtr> FSources;
};

} // namespace

TBrwCodeFile::TBrwCodeFile(QWidget* Owner) : TbrwMulti(Owner)
{
    setObjectName(QStringLiteral("BrwCodeFile"));
    setWindowTitle(QStringLiteral("BrwCodeFile"));
    // Click is a pointer to a member function, so one helper can wire all the buttons. It is
    // captured by value because the parameter is gone by the time the action fires.
    const auto item = [this](const char* Name, int Image, void (TBrwCodeFile::*Click)()) {
        auto* action = new QAction(this);
        action->setObjectName(QLatin1String(Name));
        SetActionImage(action, Image);
        Toolbar->addAction(action);
        connect(action, &QAction::triggered, this, [this, Click] { (this->*Click)(); });
        return action;
    };
    // The separators are returned and kept because UpdateControls hides some of them along with
    // their buttons.
    const auto separator = [this](const char* Name) {
        QAction* s = Toolbar->addSeparator();
        s->setObjectName(QLatin1String(Name));
        return s;
    };
    // The order of these calls is the order on the toolbar.
    CodeFileSeparator1 = separator("CodeFileSeparator1");
    mniRecordShow = item("mniRecordShow", RecordShowImage, &TBrwCodeFile::mniRecordShowClick);
    CodeFileSeparator2 = separator("CodeFileSeparator2");
    mniRecordEdit = item("mniRecordEdit", RecordEditImage, &TBrwCodeFile::mniRecordEditClick);
    CodeFileSeparator3 = separator("CodeFileSeparator3");
    mniRecordAdd = item("mniRecordAdd", RecordAddImage, &TBrwCodeFile::mniRecordAddClick);
    CodeFileSeparator4 = separator("CodeFileSeparator4");
    mniRecordDelete = item("mniRecordDelete", RecordDeleteImage, &TBrwCodeFile::mniRecordDeleteClick);
}

TBrwCodeFile::~TBrwCodeFile() = default;

// --- the class operations -------------------------------------------------------------

TWizardFields TBrwCodeFile::Wizards(const QString& aCodeName)
{
    // CodeName and CodeCaption are wvNever: under the filter the rows all belong to one list, so
    // these columns would tell the user nothing. Of the remaining data fields, Name is set to show
    // and Number to hide.
    return MakeWizardFields({
        TWizardField::Make(FieldCodeName, wtUnchanged, QString(), wvNever, QString(), false, aCodeName, 0, waDefault,
                           agList, 0, false, wfNone, false, QString()),
        TWizardField::Make(FieldCodeCaption, wtUnchanged, QString(), wvNever, QString(), false, QString(), 0,
                           waDefault, agList, 0, false, wfNone, false, QString()),
        TWizardField::Make(FieldNumber, wtUnchanged, QString(), wvHide, QStringLiteral("Number"), false, QString(),
                           80, waDefault, agList, 0, false, wfNone, false, QString()),
        TWizardField::Make(FieldName, wtUnchanged, QString(), wvShow, QStringLiteral("Name"), false, QString(), 300,
                           waDefault, agList, 0, false, wfNone, false, QString()),
        TWizardField::Make(QStringLiteral("Select"), wtSelect, QString(), wvNever, QString(), false, QString(), 20,
                           waDefault, agList, 1, true, wfNone, false, QString()),
    });
}

bool TBrwCodeFile::Prepare(const TOpening& Opening)
{
    // The opening's values are stored first, because the runs and the record handlers work from
    // these members and no longer see the opening.
    FCodeName = Opening.CodeName;
    FEditable = Opening.Editable;
    // Table and list together name the browser, so two lists of one table get different names:
    // table T with lists A and B gives T\A and T\B.
    FFormName = Opening.Table + QLatin1Char('\\') + Opening.CodeName;
    const QString kind = IdaFileTypeName(Opening.FileType);
    TIdaError error;
    FCodeFile = TCodeFile::Open(Opening.FileType, Opening.Database, Opening.Table, Opening.Editable, error);
    if (!FCodeFile) {
        MessageOpenError(kind, Opening.Database, Opening.Table, error);
        return false;
    }
    // A caption from the caller wins; otherwise it is read from the file, which therefore has to
    // be open already.
    FCodeCaption = Opening.CodeCaption.isEmpty() ? FCodeFile->CodeCaption(Opening.CodeName) : Opening.CodeCaption;
    const IidaDataSourcePtr table = FCodeFile->GetDataSource();
    // The browser gets a duplicate, so the run's filter is put on that and not on the source
    // FCodeFile hands out for its own work.
    FSource = table ? table->Duplicate() : nullptr;
    if (!FSource) {
        MessageOpenError(kind, Opening.Database, Opening.Table, FCodeFile->GetLastError());
        return false;
    }
    // Single runs end here with FSelectCodeFile left null, which is why the record handlers test
    // it before use.
    if (!Opening.Multi)
        return true;
    // This file holds the marked items of a multiple selection, apart from the list itself.
    FSelectCodeFile = TCodeFile::OpenTemp(Opening.FileType, Opening.Database, Opening.Table, error);
    if (!FSelectCodeFile) {
        MessageWarningFmt(QStringLiteral("Selektivní soubor číselníku nevytvořen!"), {});
        return false;
    }
    return true;
}

bool TBrwCodeFile::RunForm(const TOpening& Opening, const std::function<bool(TBrwCodeFile&)>& Body)
{
    try {
        TBrwCodeFile form;
        // Body runs only when Prepare succeeded, and Prepare has then already told the user about
        // any failure it returns. A false result may thus mean a failed opening, an exception or a
        // cancelled choice. The form is a local object, so whatever Body hands back must be copied
        // out before it returns.
        return form.Prepare(Opening) && Body(form);
    } catch (const Exception& e) {
        ShowDialogException(e, QStringLiteral("TBrwCodeFile"));
        return false;
    }
}

void TBrwCodeFile::Execute(TidaFileType aFileType, const QString& aDatabaseName, const QString& aTableName,
                           const QString& aCodeName, const QString& aCodeCaption, bool aEditable)
{
    RunForm({aFileType, aDatabaseName, aTableName, aCodeName, aCodeCaption, aEditable, false}, [](TBrwCodeFile& f) {
        // The empty configuration name and the list's caption go to the override, which adds the
        // filter before it calls the base.
        f.InternalExecute(f.FSource, Wizards(f.FCodeName), f.FFormName, QString(), f.FCodeCaption);
        return true;
    });
}

bool TBrwCodeFile::SelectRec(const TOpening& Opening, bool ByNumber, TCodeFileRec& Rec)
{
    return RunForm(Opening, [&](TBrwCodeFile& f) {
        // The caller knows the number or the name; the other half is looked up so that the
        // starting record handed to the browser is complete. Number 5 alone, for example, gets the
        // name stored under 5.
        TCodeFileRec start{f.FCodeName, QString(), Rec.Number, Rec.Name};
        if (ByNumber)
            start.Name = f.FCodeFile->Name(f.FCodeName, Rec.Number, QString());
        else
            start.Number = f.FCodeFile->Number(f.FCodeName, Rec.Name);
        // One buffer serves both ways: it carries the starting record in and the chosen record
        // out.
        TidaRecordBuffer rec(f.FSource);
        RecordOf(rec, start);
        if (!f.InternalSelect(f.FSource, Wizards(f.FCodeName), f.FFormName, QString(), f.FCodeCaption, rec.Data()))
            return false;
        // Rec is written only after the user accepted, so a cancel leaves the caller's values
        // alone.
        Rec = RecOf(f.FSource, rec.Data());
        return true;
    });
}

bool TBrwCodeFile::Select(TidaFileType aFileType, const QString& aDatabaseName, const QString& aTableName,
                          const QString& aCodeName, int32_t& aNumber)
{
    TCodeFileRec rec;
    rec.Number = aNumber;
    // The caption is left empty, so Prepare reads it from the file, and the run is neither
    // editable nor multiple.
    if (!SelectRec({aFileType, aDatabaseName, aTableName, aCodeName, QString(), false, false}, true, rec))
        return false;
    aNumber = rec.Number;
    return true;
}

bool TBrwCodeFile::Select(TidaFileType aFileType, const QString& aDatabaseName, const QString& aTableName,
                          const QString& aCodeName, QString& aName)
{
    TCodeFileRec rec;
    rec.Name = aName;
    // The false before rec selects the lookup by name: the number is found from aName before the
    // browser opens.
    if (!SelectRec({aFileType, aDatabaseName, aTableName, aCodeName, QString(), false, false}, false, rec))
        return false;
    aName = rec.Name;
    return true;
}

void TBrwCodeFile::MultiExecute(TidaFileType aFileType, const QString& aDatabaseName, const QString& aTableName,
                                const QString& aCodeName, const QString& aCodeCaption, bool aEditable)
{
    RunForm({aFileType, aDatabaseName, aTableName, aCodeName, aCodeCaption, aEditable, true}, [](TBrwCodeFile& f) {
        // The browser gets two sources, the list and the file of marks, and the run under this
        // override filters both.
        f.InternalMultiExecute(f.FSource, f.FSelectCodeFile->GetDataSource(), Wizards(f.FCodeName), f.FFormName,
                               QString(), f.FCodeCaption);
        return true;
    });
}

bool TBrwCodeFile::MultiSelectRecs(const TOpening& Opening, const std::vector<int32_t>& Numbers, TCodeFileRecs& Recs)
{
    return RunForm(Opening, [&](TBrwCodeFile& f) {
        // The marks have to be in the selection file before the browser starts, or it would open
        // without them.
        f.PreSelect(Numbers);
        if (!f.InternalMultiSelect(f.FSource, f.FSelectCodeFile->GetDataSource(), Wizards(f.FCodeName), f.FFormName,
                                   QString(), f.FCodeCaption))
            return false;
        // Cleared only after acceptance, so a cancelled run leaves Recs as the caller passed it.
        // The filter is already off by now, so the read names the list itself.
        Recs.clear();
        // Read by number, whatever order the user marked them in.
        return f.FSelectCodeFile->ReadAll(f.FCodeName, Recs);
    });
}

bool TBrwCodeFile::MultiSelect(TidaFileType aFileType, const QString& aDatabaseName, const QString& aTableName,
                               const QString& aCodeName, std::vector<int32_t>& aNumbers)
{
    TCodeFileRecs recs;
    // Accepting with nothing marked counts as no selection: the result is false and aNumbers keeps
    // its old content.
    if (!MultiSelectRecs({aFileType, aDatabaseName, aTableName, aCodeName, QString(), false, true}, aNumbers,
                         recs) ||
        recs.empty())
        return false;
    aNumbers.clear();
    for (const TCodeFileRec& r : recs)
        aNumbers.push_back(r.Number);
    return true;
}

bool TBrwCodeFile::MultiSelect(TidaFileType aFileType, const QString& aDatabaseName, const QString& aTableName,
                               const QString& aCodeName, TCodeFileRecs& aRecs)
{
    // Records of other lists have no place in this one's selection.
    std::vector<int32_t> numbers;
    for (const TCodeFileRec& r : aRecs)
        if (r.CodeName == aCodeName)
            numbers.push_back(r.Number);
    TCodeFileRecs recs;
    if (!MultiSelectRecs({aFileType, aDatabaseName, aTableName, aCodeName, QString(), false, true}, numbers, recs))
        return false;
    // Unlike the overload with numbers, accepting with nothing marked empties aRecs here and then
    // returns false.
    aRecs = recs;
    return !aRecs.empty();
}

void TBrwCodeFile::PreSelect(const std::vector<int32_t>& Numbers)
{
    // With no numbers there is nothing to mark, and without a map or its manager there is nothing
    // to run the query.
    if (Numbers.empty() || !FSelectCodeFile || !Map || !Map->GetIda())
        return;
    // The list's name goes in as a literal and is compared whole: a name
    // holding "_" or "%" must not take in the items of another list.
    const QString sql = QStringLiteral("INSERT INTO ") + SqlQuotedIdent(FSelectCodeFile->GetTableName()) +
                        QStringLiteral(" SELECT * FROM ") + SqlQuotedIdent(FCodeFile->GetTableName()) +
                        QStringLiteral(" WHERE (CodeName = ") + SqlQuotedStr(FCodeName) +
                        QStringLiteral(") AND (Number in (") + IntArrayToStr(Numbers) + QStringLiteral("))");
    // For list S and numbers 3 and 7 the condition is (CodeName = 'S') AND (Number in (3,7)).
    // Numbers that the table does not hold are simply not marked. SELECT * matches columns by
    // position, so both tables must have the same fields in the same order.
    const std::shared_ptr<IidaManager> ida = Map->GetIda();
    // The form opens all the same, with nothing marked: the user can still
    // mark by hand what the caller asked for.
    if (!ida->ExecQuery(FSelectCodeFile->GetSessionName(), FSelectCodeFile->GetDatabaseName(),
                        FSelectCodeFile->GetPassword(), sql, PreSelectTimeout))
        WriteLogLine(mtErr, QStringLiteral("TBrwCodeFile.MultiSelect: %1").arg(ida->GetLastErrorText()));
}

// --- the base's runs under the list's filter ---------------------------------------------

void TBrwCodeFile::InternalExecute(const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards,
                                   const QString& BrowserName, const QString& ConfigName,
                                   const QString& BrowserCaption)
{
    // The filter must be a named object: an unnamed temporary would be destroyed, and the
    // condition removed, before the base call starts.
    const TCodeFilter filter(FCodeName, {DataSource});
    TbrwMulti::InternalExecute(DataSource, Wizards, BrowserName, ConfigName, BrowserCaption);
}

bool TBrwCodeFile::InternalSelect(const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards,
                                  const QString& BrowserName, const QString& ConfigName,
                                  const QString& BrowserCaption, void* Rec)
{
    const TCodeFilter filter(FCodeName, {DataSource});
    // The base's result is computed before the filter's destructor runs, so the whole dialog works
    // under the condition.
    return TbrwMulti::InternalSelect(DataSource, Wizards, BrowserName, ConfigName, BrowserCaption, Rec);
}

void TBrwCodeFile::InternalMultiExecute(const IidaDataSourcePtr& DataSource,
                                        const IidaDataSourcePtr& SelectDataSource, const TWizardFields& Wizards,
                                        const QString& BrowserName, const QString& ConfigName,
                                        const QString& BrowserCaption)
{
    // Both sources need the condition, since the browser can switch between the full list and the
    // marked items.
    const TCodeFilter filter(FCodeName, {DataSource, SelectDataSource});
    TbrwMulti::InternalMultiExecute(DataSource, SelectDataSource, Wizards, BrowserName, ConfigName, BrowserCaption);
}

bool TBrwCodeFile::InternalMultiSelect(const IidaDataSourcePtr& DataSource, const IidaDataSourcePtr& SelectDataSource,
                                       const TWizardFields& Wizards, const QString& BrowserName,
                                       const QString& ConfigName, const QString& BrowserCaption)
{
    const TCodeFilter filter(FCodeName, {DataSource, SelectDataSource});
    return TbrwMulti::InternalMultiSelect(DataSource, SelectDataSource, Wizards, BrowserName, ConfigName,
                                         BrowserCaption);
}

void TBrwCodeFile::UpdateControls()
{
    // The base sets its own controls first; the settings below are for the buttons this class
    // added.
    TbrwMulti::UpdateControls();
    const bool selected = IdaBrowser->IsSelected();
    // While the user is choosing, the changing buttons and two separators disappear and the show
    // button stays.
    for (QAction* a : {mniRecordAdd, mniRecordEdit, mniRecordDelete})
        a->setVisible(!SelectMode());
    CodeFileSeparator3->setVisible(!SelectMode());
    CodeFileSeparator4->setVisible(!SelectMode());
    mniRecordShow->setEnabled(selected);
    // Adding needs no selected row, unlike editing and deleting. All three also need a run opened
    // as editable.
    mniRecordAdd->setEnabled(FEditable);
    mniRecordEdit->setEnabled(FEditable && selected);
    mniRecordDelete->setEnabled(FEditable && selected);
}

// --- records -------------------------------------------------------------------------------

void TBrwCodeFile::RecordOf(TidaRecordBuffer& Record, const TCodeFileRec& Rec)
{
    Record.Set(FieldCodeName, Rec.CodeName);
    Record.Set(FieldCodeCaption, Rec.CodeCaption);
    Record.Set(FieldNumber, Rec.Number);
    Record.Set(FieldName, Rec.Name);
}

// The reverse of RecordOf. The buffer must have been laid out for Source, which finds the fields
// in it by name.
TCodeFileRec TBrwCodeFile::RecOf(const IidaDataSourcePtr& Source, const void* Record)
{
    // The stored values: the browser's value hook may show them otherwise.
    TCodeFileRec rec;
    rec.CodeName = Source->GetTrueValue(Record, FieldCodeName).toString();
    rec.CodeCaption = Source->GetTrueValue(Record, FieldCodeCaption).toString();
    rec.Number = Source->GetTrueValue(Record, FieldNumber).toInt();
    rec.Name = Source->GetTrueValue(Record, FieldName).toString();
    return rec;
}

// Rec is filled only on success. A missing source and a failed read end in the same message, so
// callers just return when they get false.
bool TBrwCodeFile::SelectedRecord(TCodeFileRec& Rec)
{
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    if (source) {
        TidaRecordBuffer rec(source);
        if (IdaBrowser->GetSelected(rec.Data())) {
            Rec = RecOf(source, rec.Data());
            return true;
        }
    }
    ShowRecordFailure(ReadFailure, Rec.Number);
    return false;
}

void TBrwCodeFile::ShowRecordFailure(const QString& Format, int32_t Number)
{
    // The format receives the label, the number, the database and the table in this order, so each
    // failure text has to take them that way.
    MessageErrorFmt(Format, {QStringLiteral("Číslo"), QString::number(Number), FCodeFile->GetDatabaseName(),
                             FCodeFile->GetTableName()});
}

void TBrwCodeFile::Archive(const QString& Caption, const TCodeFileRec* OldRec, const TCodeFileRec* NewRec)
{
    // Without a map, an archive or a table the change is not archived, and the caller is not told;
    // the write itself has already been done.
    const IArchiveMgrPtr archive = Map ? Map->GetArchive() : nullptr;
    const IidaDataSourcePtr table = FCodeFile->GetDataSource();
    if (!archive || !table)
        return;
    TidaRecordBuffer oldRec(table);
    TidaRecordBuffer newRec(table);
    // A null OldRec stands for an addition and a null NewRec for a deletion; an edit passes both.
    // The buffer of the absent side is created but not handed on.
    if (OldRec)
        RecordOf(oldRec, *OldRec);
    if (NewRec)
        RecordOf(newRec, *NewRec);
    // Caption has to end with a space because the list's caption is appended directly to it.
    archive->MemoryBegin(Caption + FCodeCaption, {FCodeFile->GetDatabaseName()}, 0, 0);
    // Closes the archive step even when MemoryDb throws.
    const auto done = qScopeGuard([&] { archive->MemoryEnd(); });
    archive->MemoryDb(table, TGrfIdt(), OldRec ? oldRec.Data() : nullptr, NewRec ? newRec.Data() : nullptr);
}

void TBrwCodeFile::RereadAt(const TCodeFileRec& Rec)
{
    // The buffer is made for the source the browser shows at the moment, which may be the
    // selection file and not the list.
    TidaRecordBuffer record(IdaBrowser->DataSource());
    RecordOf(record, Rec);
    IdaBrowser->RereadFromRecord(record.Data());
}

bool TBrwCodeFile::EditCodeRecord(TEditMode Mode, TCodeFileRec& Rec)
{
    // Whatever the caller passed is replaced for a new record; the number suggested comes from the
    // file and can still be changed in the dialog.
    if (Mode == emAdd)
        Rec = TCodeFileRec{FCodeName, FCodeCaption, FCodeFile->GetLastNumber(FCodeName), QString()};
    // The name is edited in a copy, so the checks below can compare the entry with the old name,
    // and Rec.Name changes only on acceptance. The number is edited in Rec itself.
    QString name = Rec.Name;
    TInputEditDlg dlg;
    // The number can be typed only for a new record. An edit can therefore not change it and needs
    // no check for a taken number.
    const TInputParams numberParams = Mode == emAdd ? 0 : ipReadOnly;
    const TInputParams nameParams = Mode == emShow ? TInputParams(ipReadOnly)
                                    : Mode == emEdit ? TInputParams(ipRequired | ipFocused)
                                                     : TInputParams(ipRequired);
    dlg.AddInteger(QStringLiteral("Číslo"), 100, Rec.Number, 0, 0, 1, QString(), numberParams);
    dlg.AddString(QStringLiteral("Název"), 250, name, cNameLength, nameParams);
    const QString caption = Mode == emShow   ? QStringLiteral("Zobrazení záznamu číselníku")
                            : Mode == emEdit ? QStringLiteral("Editace záznamu číselníku")
                                             : QStringLiteral("Založení záznamu číselníku");
    // A refused entry brings the same dialog back with what the user typed. The loop ends with a
    // cancel or an accepted entry; showing a record passes no checks.
    for (;;) {
        if (!dlg.Execute(caption))
            return false;
        // Record 5 renamed from "praha" to "Praha" is found under its own number and accepted.
        // Renaming it to a name held by record 7 is refused.
        if (Mode == emEdit) {
            // The name index ignores case: a name found there may be the
            // record's own one in other letters, which is no duplicate.
            if (name != Rec.Name && FCodeFile->Exists(FCodeName, name) &&
                FCodeFile->Number(FCodeName, name) != Rec.Number) {
                MessageWarning(NameTaken);
                continue;
            }
        } else if (Mode == emAdd) {
            // The number is checked before the name, so when both are taken the user hears about
            // the number first.
            if (FCodeFile->Exists(FCodeName, Rec.Number)) {
                MessageWarning(NumberTaken);
                continue;
            }
            if (FCodeFile->Exists(FCodeName, name)) {
                MessageWarning(NameTaken);
                continue;
            }
        }
        Rec.Name = name;
        return true;
    }
}

void TBrwCodeFile::mniRecordShowClick()
{
    TCodeFileRec rec;
    // The answer of the dialog is ignored, as both of its fields are read-only.
    if (SelectedRecord(rec))
        EditCodeRecord(emShow, rec);
}

void TBrwCodeFile::mniRecordEditClick()
{
    TCodeFileRec old;
    if (!SelectedRecord(old))
        return;
    // The edit works on a copy because the archive needs the record as it was before.
    TCodeFileRec rec = old;
    if (!EditCodeRecord(emEdit, rec))
        return;
    // A record that the selection does not hold is not added there: Modify
    // answers true without writing.
    if (!FCodeFile->Write(rec) || (FSelectCodeFile && !FSelectCodeFile->Modify(rec))) {
        ShowRecordFailure(WriteFailure, rec.Number);
        return;
    }
    // Archived only once the writes have succeeded, so a failed edit leaves no archive entry.
    Archive(QStringLiteral("úprava záznamu číselníku "), &old, &rec);
    RereadAt(rec);
    UpdateControls();
}

void TBrwCodeFile::mniRecordAddClick()
{
    TCodeFileRec rec;
    if (!EditCodeRecord(emAdd, rec))
        return;
    // The selection file is not touched: a new item starts unmarked.
    if (!FCodeFile->Add(rec.CodeName, rec.CodeCaption, rec.Number, rec.Name)) {
        ShowRecordFailure(WriteFailure, rec.Number);
        return;
    }
    Archive(QStringLiteral("přidání záznamu číselníku "), nullptr, &rec);
    RereadAt(rec);
    UpdateControls();
    // The number of records has changed, so the counter starts again; an edit leaves the count
    // alone and skips this.
    RestartRecordCounter();
}

void TBrwCodeFile::mniRecordDeleteClick()
{
    TCodeFileRec rec;
    if (!SelectedRecord(rec))
        return;
    // The number and the name must stay in this order to match %d and %s.
    if (!MessageQuestionFmt(
            QStringLiteral("Chcete odstranit vybraný záznam?<BR>Číslo: <I>%d<I><BR>Název: <I>%s<I><BR>"),
            {rec.Number, rec.Name}))
        return;
    // The item is deleted from the list first. The selection file is asked whether it holds the
    // item, so that an unmarked one is passed over and does not count as a failure.
    if (!FCodeFile->Delete(FCodeName, rec.Number) ||
        (FSelectCodeFile && FSelectCodeFile->Exists(FCodeName, rec.Number) &&
         !FSelectCodeFile->Delete(FCodeName, rec.Number))) {
        ShowRecordFailure(DeleteFailure, rec.Number);
        return;
    }
    // Uses the record read before the deletion, as it can no longer be read from the list.
    Archive(QStringLiteral("vymazání záznamu číselníku "), &rec, nullptr);
    if (MultiMode() && SelectedOnly() && IdaBrowser->RecordCount() == 1) {
        // The last record shown is gone: an empty view of the marks would
        // leave the user nothing to act on.
        mniSelect->setChecked(false);
        // Unchecking the action from code does not emit triggered, so the switch back to the full
        // list is made explicitly. The return skips the reread, which would look for the deleted
        // record.
        SwitchDataSource(FDataSource);
        return;
    }
    RereadAt(rec);
    UpdateControls();
    RestartRecordCounter();
}
