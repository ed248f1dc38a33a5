/*
 * Records user events in a log table and shows their user identifiers as names. Attach and Open
 * bind the table in the default session and the server client's configuration database. WriteLog
 * then stamps a message with time, user, address and computer, taken from the server client and
 * the administration manager, and adds it inside a Work() scope. If that fails, the entry goes to
 * the general log as a warning instead. SysAdmin() supplies the manager both for writing and for
 * display.
 */
#include "kernel/users/UsersLogFile.h"

#include "kernel/base/DateTime.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/users/UsersColumns.h"

using namespace userscolumns;

const QString cUsersLogTable = QStringLiteral("UsersLog");

namespace {

// The unnamed namespace keeps this apart from the function of the same name in UsersInfoFile.cpp.
IAscPtr RegistryAsc()
{
    return Map ? Map->GetAsc() : nullptr;
}

} // namespace

const TidaFields& UsersLogFields()
{
    // The size of Msg is also read by UsersLogSubject, so changing it here moves the limit there.
    static const TidaFields f = MakeIdaFields({
        TidaField::Make("DateTime", "", idaDateTime, 0, fmData, "Datum"),
        TidaField::Make("Msg", "", idaAnsiString, 60, fmData, "Zpráva"),
        TidaField::Make("UserID", "", idaWord32, 0, fmData, "Uživatel"),
        TidaField::Make("IPAddress", "", idaAnsiString, 60, fmData, "IP adresa"),
        TidaField::Make("ComputerName", "", idaAnsiString, 60, fmData, "Jméno počítače"),
    });
    return f;
}

QString UsersLogSubject(const QString& Name, const QString& Login, const QString& Prefix)
{
    // The limit is looked up in the field list rather than repeated. With a Msg size of 60 and a
    // prefix of 20 characters, a name of 40 fits and is returned; one of 41 makes 61, so the login
    // is used, or the name after all if there is no login. The login itself is not measured.
    for (const TidaField& f : UsersLogFields())
        if (f.Name == QLatin1String("Msg"))
            return Prefix.size() + Name.size() <= f.DataSize || Login.isEmpty() ? Name : Login;
    return Name;
}

const TidaIndices& UsersLogIndices()
{
    // The last three indices have DateTime as their second part, so the entries of one user,
    // address or computer stand together in order of time.
    static const TidaIndices i = MakeIdaIndices({
        TidaIndex::Make("DateTime", "DateTime", "Datum", true, true, false, true),
        TidaIndex::Make("UserId", "UserId;DateTime", "Uživatel", false, true, false, false),
        TidaIndex::Make("IPAddress", "IPAddress;DateTime", "IP adresa", false, true, false, false),
        TidaIndex::Make("ComputerName", "ComputerName;DateTime", "Jméno počítače", false, true, false, false),
    });
    return i;
}

const TWizardFields& UsersLogWizards()
{
    static const TWizardFields w = {
        W("DateTime", wvShow, 120, wtUnchanged, "DateTime"),
        W("Msg", wvShow, 0),
        W("UserID", wvShow, 250, wtUser, "", false, waLeftJustify),
        W("IPAddress", wvShow, 0, wtUnchanged, "IPAddress"),
        W("ComputerName", wvShow, 0, wtUnchanged, "ComputerName"),
    };
    return w;
}

TidaTableOpenOptions UsersLogOpenOptions()
{
    // ooTestApp is asked for here, unlike in UsersInfoOpenOptions(), where several applications
    // share the table.
    return IdaTableChecks({ooCanCreate, ooCanRestructure, ooTestApp});
}

TidaTableInfo UsersLogTableInfo(uint32_t Owner, const QString& AppName)
{
    return TidaTableInfo::Make(ftUsersLog, TVersion::Make(1, 1), 24, Owner, AppName);
}

IUsersLogFilePtr TUsersLogFile::Attach()
{
    const IAscPtr asc = RegistryAsc();
    if (!asc || !CheckMapInterfaces(QStringLiteral("TUsersLogFile.Attach"), cmiIda))
        return nullptr;
    const std::shared_ptr<IidaManager> ida = Map->GetIda();
    // The empty weak pointer makes SysAdmin() fall back to the registry's manager.
    return Attach(ida->GetSession(ida->GetDefaultSession()), asc, {});
}

IUsersLogFilePtr TUsersLogFile::Attach(const IidaSessionPtr& Session, const IAscPtr& Asc,
                                       const std::weak_ptr<ISysAdminMgr>& SysAdmin)
{
    // A null client is accepted: the description then has owner 0 and no application name, and
    // WriteLog later finds no server time, address or computer name.
    const TidaTableInfo info =
        Asc ? UsersLogTableInfo(Asc->GetAppOwner(), Asc->GetAppName()) : UsersLogTableInfo(0, QString());
    auto file = TIdaFile::Attach<TUsersLogFile>(Session, Asc ? Asc->GetCfgDbName() : QString(), cUsersLogTable,
                                                QString(), UsersLogFields(), UsersLogIndices(), info,
                                                UsersLogOpenOptions());
    file->FAsc = Asc;
    file->FSysAdmin = SysAdmin;
    return file;
}

IUsersLogFilePtr TUsersLogFile::Open(bool ShowMsg)
{
    // Preset so that the message below has a cause even when the open is never attempted, for lack
    // of a client or a database manager.
    TIdaError error(idaNotImplemented);
    const IAscPtr asc = RegistryAsc();
    std::shared_ptr<TUsersLogFile> file;
    if (asc && CheckMapInterfaces(QStringLiteral("TUsersLogFile.Open"), cmiIda)) {
        const std::shared_ptr<IidaManager> ida = Map->GetIda();
        file = TIdaFile::Open<TUsersLogFile>(ida->GetSession(ida->GetDefaultSession()), asc->GetCfgDbName(),
                                             cUsersLogTable, QString(), UsersLogFields(), UsersLogIndices(),
                                             UsersLogTableInfo(asc->GetAppOwner(), asc->GetAppName()),
                                             UsersLogOpenOptions(), error);
        // FSysAdmin stays empty on this path, so the manager comes from the registry.
        if (file)
            file->FAsc = asc;
    }
    if (!file && ShowMsg)
        MessageOpenTableError(asc ? asc->GetCfgDbName() : QString(), cUsersLogTable, error);
    return file;
}

std::shared_ptr<ISysAdminMgr> TUsersLogFile::SysAdmin() const
{
    // The weak pointer does not keep the manager alive; lock() yields a shared one for the
    // duration of the call, or null once the manager is gone, and then the registry is asked.
    if (std::shared_ptr<ISysAdminMgr> own = FSysAdmin.lock())
        return own;
    return Map ? Map->GetSysAdmin() : nullptr;
}

bool TUsersLogFile::WriteLog(const QString& Msg)
{
    const std::shared_ptr<ISysAdminMgr> sys = SysAdmin();
    // Collected before Work() is entered and kept outside its block, because the warning below
    // needs the same values. Missing services leave 0 or an empty text and do not stop the entry.
    TUsersLogRec entry;
    entry.DateTime = FAsc ? FAsc->ServerTime() : 0;
    entry.Msg = Msg;
    entry.UserId = sys ? sys->ActiveUser() : 0;
    entry.IpAddress = FAsc ? FAsc->GetClientIPAddress() : QString();
    entry.ComputerName = FAsc ? FAsc->GetClientComputerName() : QString();
    bool added = false;
    QString cause;
    {
        const auto work = Work();
        if (FTable) {
            TidaRecordBuffer rec(FTable);
            rec.Set(QStringLiteral("DateTime"), entry.DateTime);
            rec.Set(QStringLiteral("Msg"), entry.Msg);
            rec.Set(QStringLiteral("UserID"), QVariant::fromValue(entry.UserId));
            rec.Set(QStringLiteral("IPAddress"), entry.IpAddress);
            rec.Set(QStringLiteral("ComputerName"), entry.ComputerName);
            added = FTable->RecordAdd(rec.Data());
            // Fetched straight after the failed add, still inside the Work() scope, before other
            // table work could replace the error text.
            if (!added)
                cause = FTable->GetLastErrorText();
        } else {
            // With no table there is no last error to ask for; the result of opening explains the
            // failure.
            cause = IdaErrorToStr(FOpenResult);
        }
    }
    // The full entry is written out, so the event is not lost with the table: time, message, user
    // number, address and computer joined by "; ", then the cause in brackets. The caller still
    // gets false.
    if (!added)
        WriteLogLine(mtWrn, QStringLiteral("Záznam uživatelského logu nebyl uložen: ") +
                                QStringList{DateTimeToStr(entry.DateTime), entry.Msg,
                                            QString::number(entry.UserId), entry.IpAddress, entry.ComputerName}
                                    .join(QStringLiteral("; ")) +
                                QStringLiteral(" (") + cause + QLatin1Char(')'));
    return added;
}

void TUsersLogFile::StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value)
{
    (void)FieldIndex;
    // Other columns keep their value; just the user number is replaced by a name.
    if (!Rec || !Same(FieldName, "UserId"))
        return;
    const std::shared_ptr<ISysAdminMgr> sys = SysAdmin();
    // Without a manager the name is taken from UnknownUserInfo for that number.
    Value = sys ? sys->GetUserName(Value.toUInt()) : UnknownUserInfo(uikUser, Value.toUInt()).Name;
}
