// The cross test's tests of a primary database's records: the record's
// graphic object, its coded items against their code books and company
// lists, and its history columns. A test finds its columns by their wizard
// type in the database's column definitions, reads the record through the
// database's data source and repairs into the record; the run writes it.
#include "kernel/tools/CrossTestDlg.h"

#include "kernel/base/DateTime.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/browsers/CodeBookMgr.h"
#include "kernel/browsers/CompanyFile.h"
#include "kernel/grffiles/DbFile.h"

namespace {

// Falls back to the local clock when the server's time service is not available.
TDateTime ServerTime()
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    return asc ? asc->ServerTime() : Now();
}

} // namespace

// Returns the name of the first column of the given type, or an empty string when there is none,
// which callers take as "skip this column". Later columns of the same type are not seen, so the
// code book and company tests walk FWizard themselves.
QString TCrossTestDlg::WizardColumn(TWizardDataType Type) const
{
    for (const TWizardField& column : FWizard)
        if (column.DataType == Type)
            return column.Name;
    return QString();
}

// The only test here that fails on a missing object. The others pass such a record, so it is
// reported once, with the result trDelete.
TTestResultType TCrossTestDlg::TestDbObject(const QString&, const IGrfObjectPtr& Obj, void*, QString& ErrorText,
                                            QString&)
{
    if (Obj)
        return trOk;
    ErrorText = QStringLiteral("neexistuje grafický objekt");
    return trDelete;
}

// Checks every code book column and gathers all errors into one text. It changes nothing in the
// record: a wrong code has no value to be derived from, so the result is trList and not trRepair.
TTestResultType TCrossTestDlg::TestDbCodeBook(const QString&, const IGrfObjectPtr& Obj, void* Rec,
                                              QString& ErrorText, QString&)
{
    const IidaDataSourcePtr source = FDbFile ? FDbFile->GetDataSource() : nullptr;
    const IDbToolsMgrPtr tools = Map ? Map->GetDbTools() : nullptr;
    const ICodeBookMgrPtr books = tools ? tools->GetCodeBook() : nullptr;
    if (!Obj || !Rec || !source || !books)
        return trOk;
    QStringList errors;
    for (const TWizardField& column : FWizard) {
        if (column.DataType != wtCodeBook)
            continue;
        const QString book = column.Params;
        // An empty book is reported in place of the value; without the skip, the same column would
        // also be reported for an undefined value.
        if (books->GetCount(book, 0) == 0) {
            errors << QStringLiteral("číselník ") + book + QStringLiteral(" k položce ") + column.Name +
                          QStringLiteral(" neexistuje");
            continue;
        }
        const qint64 value = source->GetValue(Rec, column.Name).toLongLong();
        // A value counts as defined when the book has a non-empty text for it. Zero is looked up
        // too, unlike in TestDbCompany.
        if (books->GetText(book, value).isEmpty())
            errors << QStringLiteral("hodnota ") + QString::number(value) + QStringLiteral(" položky ") +
                          column.Name + QStringLiteral(" není definována v číselníku ") + book;
    }
    ErrorText = errors.join(QStringLiteral("; "));
    return ErrorText.isEmpty() ? trOk : trList;
}

// Works like TestDbCodeBook, but against the company list named in the column's parameters, and
// likewise only reports.
TTestResultType TCrossTestDlg::TestDbCompany(const QString&, const IGrfObjectPtr& Obj, void* Rec, QString& ErrorText,
                                             QString&)
{
    const IidaDataSourcePtr source = FDbFile ? FDbFile->GetDataSource() : nullptr;
    const IDbToolsMgrPtr tools = Map ? Map->GetDbTools() : nullptr;
    const std::shared_ptr<ICompanyFile> companies = tools ? tools->GetCompanyFile() : nullptr;
    if (!Obj || !Rec || !source || !companies)
        return trOk;
    QStringList errors;
    for (const TWizardField& column : FWizard) {
        if (column.DataType != wtCompany)
            continue;
        const QString list = column.Params;
        if (companies->RecordCount(list) == 0) {
            errors << QStringLiteral("číselník firem ") + list + QStringLiteral(" k položce ") + column.Name +
                          QStringLiteral(" není naplněn");
            continue;
        }
        const qint64 value = source->GetValue(Rec, column.Name).toLongLong();
        // Zero passes without a lookup, as a record with no company given.
        if (value != 0 && !companies->IdExists(list, uint32_t(value)))
            errors << QStringLiteral("hodnota ") + QString::number(value) + QStringLiteral(" položky ") +
                          column.Name + QStringLiteral(" není definována v číselníku firem ") + list;
    }
    ErrorText = errors.join(QStringLiteral("; "));
    return ErrorText.isEmpty() ? trOk : trList;
}

// Checks creation and update columns, then repairs them unevenly: a creation column is written
// only if it failed itself, while the update columns are written after any error, since the repair
// is itself an update. For example, with creation time 0 and a known creator 7, the creation time
// is filled in, the creator stays 7, and the update time and user are replaced.
TTestResultType TCrossTestDlg::TestDbHistory(const QString&, const IGrfObjectPtr& Obj, void* Rec, QString& ErrorText,
                                             QString& RepairText)
{
    const IidaDataSourcePtr source = FDbFile ? FDbFile->GetDataSource() : nullptr;
    if (!Obj || !Rec || !source)
        return trOk;
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    const auto unnamed = [&admin](uint32_t User) { return !admin || admin->GetUserName(User).isEmpty(); };
    const QString creationTime = WizardColumn(wtCreationTime);
    const QString creationUser = WizardColumn(wtCreationUser);
    const QString updateTime = WizardColumn(wtUpdateTime);
    const QString updateUser = WizardColumn(wtUpdateUser);
    QStringList errors;
    // These flags remember which creation column failed, so that a valid creation time or creator
    // is not overwritten by the repair.
    bool noCreationTime = false;
    bool noCreationUser = false;
    // A time of 0 stands for "not entered". The name is tested first because a database without
    // this column has nothing to check.
    if (!creationTime.isEmpty() && source->GetValue(Rec, creationTime).toDouble() == 0) {
        errors << QStringLiteral("datum tvorby nezadán");
        noCreationTime = true;
    }
    if (!creationUser.isEmpty()) {
        const uint32_t user = source->GetValue(Rec, creationUser).toUInt();
        if (unnamed(user)) {
            errors << QStringLiteral("tvořitel ") + QString::number(user) + QStringLiteral(" nenalezen");
            noCreationUser = true;
        }
    }
    if (!updateTime.isEmpty() && source->GetValue(Rec, updateTime).toDouble() == 0)
        errors << QStringLiteral("datum aktualizace nezadán");
    if (!updateUser.isEmpty()) {
        const uint32_t user = source->GetValue(Rec, updateUser).toUInt();
        if (unnamed(user))
            errors << QStringLiteral("aktualizující ") + QString::number(user) + QStringLiteral(" nenalezen");
    }
    if (errors.isEmpty())
        return trOk;
    ErrorText = errors.join(QStringLiteral("; "));
    // The time is read once, so a creation time and an update time repaired together are equal.
    const TDateTime now = ServerTime();
    const uint32_t active = admin ? admin->ActiveUser() : 0;
    if (noCreationTime)
        source->SetValue(Rec, creationTime, double(now));
    if (noCreationUser)
        source->SetValue(Rec, creationUser, active);
    // No flag is needed here: reaching this point means that something in the record was wrong and
    // is being changed now.
    if (!updateTime.isEmpty())
        source->SetValue(Rec, updateTime, double(now));
    if (!updateUser.isEmpty())
        source->SetValue(Rec, updateUser, active);
    RepairText = QStringLiteral("opraveno");
    return trRepair;
}
