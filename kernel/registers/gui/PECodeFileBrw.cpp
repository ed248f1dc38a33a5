/*
 * Shows the entries of one asset code book in a browser window, either to pick an entry or only to
 * look through them. Both static entry points build a form on the stack, open the table through
 * Prepare, set the index, narrow the source to the code book and then run the inherited dialog.
 * FName is the state they share: Prepare sets it and RangeApply reads it, so a range makes sense
 * only after a successful Prepare.
 */
#include "kernel/registers/gui/PECodeFileBrw.h"

#include "kernel/base/Exceptions.h"
#include "kernel/base/Messages.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/registers/PERoutines.h"

#include <QPushButton>

#include <limits>

namespace {

const QString IndexNumber = QStringLiteral("Number");
const QString IndexCode = QStringLiteral("Code");

// LinkIndex also decides the flag that follows it, which is true only for a column linked to the
// Code index; columns without an index pass an empty string.
TWizardField Column(const QString& Name, TWizardDataType Type, TWizardVisible Visible, const QString& LinkIndex,
                    const QString& SearchConst, int Width, int Position, bool ReadOnly)
{
    return TWizardField::Make(Name, Type, QString(), Visible, LinkIndex, LinkIndex == IndexCode, SearchConst, Width,
                              waDefault,
                              agList, Position, ReadOnly, wfNone, false, QString());
}

} // namespace

TBrwPECodeFile::TBrwPECodeFile(QWidget* Owner) : TBrowserDlg(Owner)
{
    setObjectName(QStringLiteral("BrwPECodeFile"));
    setWindowTitle(QStringLiteral("Číselník PE"));
    // Clicking the button from code sends a double click down the same path as OK; outside select
    // mode the double click does nothing here.
    connect(IdaBrowser, &QAbstractItemView::doubleClicked, this, [this] {
        if (SelectMode())
            OkBtn->click();
    });
}

TBrwPECodeFile::~TBrwPECodeFile() = default;

// The loop follows the table's own field list, so a field without a branch here gets no column.
// Name is never shown and carries the code book's name as its search constant, because the range
// admits rows of that book alone.
TWizardFields TBrwPECodeFile::CodeWizards(const QString& Name)
{
    TWizardFields out;
    for (const TidaField& f : PECodeFileFields()) {
        const QString& n = f.Name;
        if (n == QLatin1String("Name"))
            out.append(Column(n, wtUnchanged, wvNever, QString(), Name, 0, 0, false));
        else if (n == QLatin1String("Caption"))
            out.append(Column(n, wtUnchanged, wvNever, QString(), QString(), 0, 0, false));
        else if (n == QLatin1String("Number"))
            out.append(Column(n, wtUnchanged, wvHide, IndexNumber, QString(), 80, 2, false));
        else if (n == QLatin1String("Code"))
            out.append(Column(n, wtUnchanged, wvShow, IndexCode, QString(), 80, 3, false));
        else if (n == QLatin1String("Content"))
            out.append(Column(n, wtUnchanged, wvShow, QString(), QString(), 300, 0, false));
        else if (n == QLatin1String("Select"))
            out.append(Column(n, wtSelect, wvNever, QString(), QString(), 20, 1, true));
    }
    return out;
}

// FName and FCaption are set only once the table is open; on false FPECodeFile is null, so callers
// must stop there.
bool TBrwPECodeFile::Prepare(const QString& Name)
{
    QString database;
    PEDatabaseName(database);
    TIdaError error;
    FPECodeFile = TPECodeFile::OpenForRegister(database, error);
    if (!FPECodeFile) {
        MessageOpenError(QStringLiteral("databáze číselníků GINIS"), database, PECodeFileTable, error);
        return false;
    }
    FName = Name;
    FPECodeFile->CodeCaption(Name, FCaption);
    return true;
}

void TBrwPECodeFile::RangeApply(const IidaDataSourcePtr& DataSource)
{
    // Called from the counter's worker too: only the source given is touched.
    if (!DataSource)
        return;
    // The bounds must match the keys of the active index. Number has the book's name and then the
    // number, so the full int32 span keeps negative numbers too; Code gets the name alone as both
    // bounds, which leaves the codes unrestricted. Any other index gets no range.
    const QString index = DataSource->GetActiveIndex();
    if (index.compare(IndexNumber, Qt::CaseInsensitive) == 0)
        DataSource->RangeApplyF({FName, std::numeric_limits<int32_t>::min()},
                                {FName, std::numeric_limits<int32_t>::max()});
    else if (index.compare(IndexCode, Qt::CaseInsensitive) == 0)
        DataSource->RangeApplyF({FName}, {FName});
}

void TBrwPECodeFile::FormShow()
{
    TBrowserDlg::FormShow();
    // Whatever index the stored settings chose, the entries come by code.
    IdaBrowser->ChangeIndex(IndexCode);
}

bool TBrwPECodeFile::Vyber(const QString& Name, int32_t& Number, QString& Content)
{
    try {
        TBrwPECodeFile form;
        if (!form.Prepare(Name))
            return false;
        const IidaDataSourcePtr source = form.FPECodeFile->GetDataSource();
        // The index has to be set first, because RangeApply picks its bounds by the active one.
        source->SetActiveIndex(IndexCode);
        form.RangeApply(source);
        // The dialog fills this buffer, and the same source decodes it below. Number and Content
        // are written only after a confirmed pick, so a cancel leaves the caller's values alone.
        TidaRecordBuffer rec(source);
        if (!form.InternalSelect(source, CodeWizards(Name), QStringLiteral("CodeFile_PECO"),
                                 QStringLiteral("CodeFile_PECO\\") + Name, form.FCaption, rec.Data()))
            return false;
        Number = source->GetTrueValue(rec.Data(), QStringLiteral("Number")).toInt();
        Content = source->GetTrueValue(rec.Data(), QStringLiteral("Content")).toString();
        return true;
    } catch (const Exception& e) {
        // The exception ends here and becomes false, which the caller cannot tell from a cancel.
        ShowDialogException(e, QStringLiteral("TBrwPECodeFile"));
        return false;
    }
}

void TBrwPECodeFile::Seznam(const QString& Name)
{
    try {
        TBrwPECodeFile form;
        if (!form.Prepare(Name))
            return;
        const IidaDataSourcePtr source = form.FPECodeFile->GetDataSource();
        source->SetActiveIndex(IndexCode);
        form.RangeApply(source);
        // Browsing runs on a duplicate of the source and reads nothing back. Its per-book key
        // starts with S, so it differs from the picker's key for the same code book.
        form.InternalExecute(source->Duplicate(), CodeWizards(Name), QStringLiteral("CodeFile_PECO"),
                             QStringLiteral("SCodeFile_PECO\\") + Name, form.FCaption);
    } catch (const Exception& e) {
        ShowDialogException(e, QStringLiteral("TBrwPECodeFile"));
    }
}
