/*
 * Reads accounts and groups from an LDAP directory and hands them out through the IADMgr, IADUser
 * and IADGroup interfaces. DirectoryEndpoint turns a domain into a URI and base DN, an Open of
 * tADMgr connects and binds, and the searches go through TLdapConn::Search. Users and groups hold
 * a copy of their entry, which answers the attribute getters, and a shared pointer to the manager,
 * whose current connection answers membership questions. Without a successful Open, lookups give
 * empty results. The manager must be owned by a shared_ptr, as it passes itself on with
 * shared_from_this.
 */
#include "kernel/users/ActiveDirectory.h"

#include "kernel/base/Log.h"

#include <QHash>
#include <QSet>
#include <QTimeZone>

#include <ldap.h>
#include <netdb.h>
#include <unistd.h>

#include <functional>

namespace {

// Having one of the two classes is enough. IsAccount tests the same classes on entries already
// fetched, so both have to change together.
const char* const AccountFilter = "(|(objectClass=inetOrgPerson)(objectClass=posixAccount))";
// IsGroup is the counterpart of this filter for fetched entries and has to name the same classes.
const char* const GroupFilter = "(|(objectClass=groupOfNames)(objectClass=groupOfUniqueNames)(objectClass=posixGroup))";
// Seconds a directory may take for one answer before the call gives up.
const int DirectoryTimeout = 10;
// Entries asked for per request: 1200 matches arrive as pages of 500, 500 and 200.
const int PageSize = 500;

// The environment variable wins over the client library's own default, and an empty variable
// counts as not set. The null handle asks for the library's global settings instead of those of
// one connection. The returned string belongs to the caller and is freed here.
QString ConfiguredOption(const char* EnvName, int Option)
{
    const QString fromEnv = qEnvironmentVariable(EnvName);
    if (!fromEnv.isEmpty())
        return fromEnv;
    char* value = nullptr;
    if (ldap_get_option(nullptr, Option, &value) != LDAP_OPT_SUCCESS || value == nullptr)
        return QString();
    const QString result = QString::fromUtf8(value);
    ldap_memfree(value);
    return result;
}

// The parts of the dc= components of a base DN joined by ".".
QString DomainOfBase(const QString& Base)
{
    // "ou=people,dc=example,dc=org" gives "example.org". A DN that does not parse or has no dc
    // part gives an empty string, which the callers treat as no domain.
    QStringList parts;
    LDAPDN dn = nullptr;
    const QByteArray raw = Base.toUtf8();
    if (ldap_str2dn(raw.constData(), &dn, LDAP_DN_FORMAT_LDAPV3) != LDAP_SUCCESS)
        return QString();
    for (int i = 0; dn != nullptr && dn[i] != nullptr; ++i) {
        LDAPRDN rdn = dn[i];
        // One level of a DN may hold several attributes joined by "+", hence the inner loop.
        for (int j = 0; rdn[j] != nullptr; ++j) {
            const QString type = QString::fromUtf8(rdn[j]->la_attr.bv_val, int(rdn[j]->la_attr.bv_len));
            if (type.compare(QLatin1String("dc"), Qt::CaseInsensitive) == 0)
                parts << QString::fromUtf8(rdn[j]->la_value.bv_val, int(rdn[j]->la_value.bv_len));
        }
    }
    ldap_dnfree(dn);
    return parts.join(QLatin1Char('.'));
}

// A DN in one comparable form: its canonical LDAPv3 text in lower case.
QString NormalDn(const QString& Dn)
{
    // "CN=Jan, DC=Example" and "cn=jan,dc=example" come out equal, so membership can be tested by
    // comparing strings. A text that is no DN falls back to its trimmed lower-case form and can
    // still match itself.
    char* out = nullptr;
    const QByteArray raw = Dn.toUtf8();
    if (ldap_dn_normalize(raw.constData(), LDAP_DN_FORMAT_LDAPV3, &out, LDAP_DN_FORMAT_LDAPV3) != LDAP_SUCCESS
        || out == nullptr)
        return Dn.trimmed().toLower();
    const QString result = QString::fromUtf8(out).toLower();
    ldap_memfree(out);
    return result;
}

QDateTime GeneralizedTime(const QString& Value)
{
    // Just the first 14 characters, down to the seconds, are used; a fraction or "Z" after them is
    // dropped. A shorter or unreadable text gives an invalid time.
    if (Value.size() < 14)
        return QDateTime();
    QDateTime t = QDateTime::fromString(Value.left(14), QStringLiteral("yyyyMMddHHmmss"));
    if (!t.isValid())
        return QDateTime();
    // This marks the parsed clock time as UTC without shifting it. It must come before
    // toLocalTime, which then does the shift.
    t.setTimeZone(QTimeZone::utc());
    return t.toLocalTime();
}

// The DNS domain of this host: its canonical name less the first label.
QString HostDomain()
{
    // The zeroed buffer and the length less one guarantee an end mark even when the name is cut
    // off.
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) != 0)
        return QString();
    addrinfo hints = {};
    hints.ai_flags = AI_CANONNAME;
    addrinfo* info = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &info) != 0 || info == nullptr)
        return QString();
    const QString canonical = info->ai_canonname ? QString::fromUtf8(info->ai_canonname) : QString();
    freeaddrinfo(info);
    // "pc1.example.org" gives "example.org"; a name without a dot has no domain and gives an empty
    // string.
    const qsizetype dot = canonical.indexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : canonical.mid(dot + 1);
}

struct TLdapEntry
{
    QString Dn;
    // Attribute names in lower case.
    QHash<QString, QStringList> Values;

    // The name is lowered to match the keys stored by ReadEntry. A missing attribute and one
    // without values both give an empty string.
    QString First(const char* Attr) const
    {
        const QStringList v = Values.value(QString::fromLatin1(Attr).toLower());
        return v.isEmpty() ? QString() : v.first();
    }
    QStringList All(const char* Attr) const { return Values.value(QString::fromLatin1(Attr).toLower()); }
    bool HasClass(std::initializer_list<const char*> Classes) const
    {
        const QStringList have = All("objectClass");
        for (const char* c : Classes)
            if (have.contains(QLatin1String(c), Qt::CaseInsensitive))
                return true;
        return false;
    }
    bool IsAccount() const { return HasClass({"inetOrgPerson", "posixAccount"}); }
    bool IsGroup() const { return HasClass({"groupOfNames", "groupOfUniqueNames", "posixGroup"}); }
};

} // namespace

QString LdapFilterEscape(const QString& Value)
{
    // Works on UTF-8 bytes and writes the special ones as a backslash and two hex digits: "a*(b)"
    // becomes "a\2a\28b\29". The padding matters for the zero byte, which becomes "\00". Bytes of
    // accented letters pass unchanged.
    QByteArray out;
    for (const char ch : Value.toUtf8()) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '*' || c == '(' || c == ')' || c == '\\' || c == 0)
            out += '\\' + QByteArray::number(c, 16).rightJustified(2, '0');
        else
            out += ch;
    }
    return QString::fromUtf8(out);
}

QString LdapDnEscape(const QString& Value)
{
    QString out;
    for (qsizetype i = 0; i < Value.size(); ++i) {
        const QChar c = Value.at(i);
        // A space matters at either end and "#" at the start; inside the value they stay as they
        // are. "#1,x" becomes "\#1\,x".
        const bool edge = (i == 0 && (c == QLatin1Char(' ') || c == QLatin1Char('#')))
                          || (i == Value.size() - 1 && c == QLatin1Char(' '));
        if (c == QChar(0))
            out += QStringLiteral("\\00");
        else if (edge || QStringLiteral(",+\"\\<>;=").contains(c))
            out += QLatin1Char('\\') + c;
        else
            out += c;
    }
    return out;
}

QString CurrentUserDomain()
{
    // The configured base decides first. The host's own name is asked when there is no base or no
    // domain can be taken from it.
    const QString base = ConfiguredOption("LDAPBASE", LDAP_OPT_DEFBASE);
    if (!base.isEmpty()) {
        const QString domain = DomainOfBase(base);
        if (!domain.isEmpty())
            return domain;
    }
    return HostDomain();
}

TDirectoryEndpoint DirectoryEndpoint(const QString& Domain)
{
    const QString uri = ConfiguredOption("LDAPURI", LDAP_OPT_URI);
    const QString base = ConfiguredOption("LDAPBASE", LDAP_OPT_DEFBASE);
    const bool configured = Domain.isEmpty() || (!base.isEmpty() && DomainOfBase(base).compare(Domain, Qt::CaseInsensitive) == 0);
    TDirectoryEndpoint result;
    if (configured && !uri.isEmpty())
        result.Uri = uri;
    else
        result.Uri = QStringLiteral("ldap://") + Domain;
    // URI and base fall back separately: a configured base without a URI is combined with an
    // address made from the domain.
    if (configured && !base.isEmpty()) {
        result.Base = base;
    } else {
        QStringList rdns;
        for (const QString& part : Domain.split(QLatin1Char('.'), Qt::SkipEmptyParts))
            rdns << QStringLiteral("dc=") + LdapDnEscape(part);
        result.Base = rdns.join(QLatin1Char(','));
    }
    return result;
}

namespace {

// One connection to a directory; released with the last manager, account
// or group that uses it.
class TLdapConn
{
public:
    // Takes over the handle. From here on the destructor ends the connection and frees it, so
    // nobody else may unbind it.
    explicit TLdapConn(LDAP* Ld, QString Base) : FLd(Ld), FBase(std::move(Base)) {}
    ~TLdapConn() { ldap_unbind_ext_s(FLd, nullptr, nullptr); }
    // A copy would release the same handle a second time.
    TLdapConn(const TLdapConn&) = delete;
    TLdapConn& operator=(const TLdapConn&) = delete;

    const QString& Base() const { return FBase; }

    // Every entry of the search, page by page where the server pages; a
    // size limit of the server ends it with a log line, the entries found
    // so far kept and the list marked incomplete.
    QList<TLdapEntry> Search(const QString& Base, int Scope, const QString& Filter, const QStringList& Attrs,
                             bool* Complete = nullptr)
    {
        QList<TLdapEntry> result;
        // Set before anything can fail, so each early return leaves it false; just the normal end
        // of the loop sets it true.
        if (Complete)
            *Complete = false;
        QList<QByteArray> attrBytes;
        for (const QString& a : Attrs)
            attrBytes << a.toUtf8();
        // These pointers lead into the buffers of attrBytes, which must therefore live through all
        // pages. The library expects a null at the end of the array.
        std::vector<char*> attrs;
        for (QByteArray& a : attrBytes)
            attrs.push_back(a.data());
        attrs.push_back(nullptr);
        const QByteArray base = Base.toUtf8();
        const QByteArray filter = Filter.toUtf8();
        struct berval* cookie = nullptr;
        // A base search concerns a single entry, so there is nothing to divide into pages.
        bool paging = Scope != LDAP_SCOPE_BASE;
        // One round per page: send the request with the last cookie, collect the entries, take the
        // new cookie. A null cookie asks for the first page.
        for (;;) {
            LDAPControl* page = nullptr;
            // The control is sent as not critical. A server that does not know it may ignore it
            // and send everything at once; no cookie comes back then and the loop ends after one
            // round.
            if (paging && ldap_create_page_control(FLd, PageSize, cookie, 0, &page) != LDAP_SUCCESS)
                paging = false;
            LDAPControl* server[2] = {page, nullptr};
            struct timeval timeout = {DirectoryTimeout, 0};
            LDAPMessage* res = nullptr;
            const int rc = ldap_search_ext_s(FLd, base.constData(), Scope, filter.constData(),
                                             Attrs.isEmpty() ? nullptr : attrs.data(), 0, page ? server : nullptr,
                                             nullptr, &timeout, 0, &res);
            if (page)
                ldap_control_free(page);
            // The result is tested instead of rc, because an answer such as a size limit is an
            // error that still brings entries. Without any result there is nothing more to
            // collect.
            if (res == nullptr) {
                ber_bvfree(cookie);
                return result;
            }
            for (LDAPMessage* e = ldap_first_entry(FLd, res); e != nullptr; e = ldap_next_entry(FLd, e))
                result << ReadEntry(e);
            LDAPControl** returned = nullptr;
            // Starts as rc so that the error is not lost if the answer cannot be parsed.
            int err = rc;
            ldap_parse_result(FLd, res, &err, nullptr, nullptr, nullptr, &returned, 0);
            ldap_msgfree(res);
            ber_bvfree(cookie);
            cookie = nullptr;
            if (err == LDAP_SIZELIMIT_EXCEEDED || rc == LDAP_SIZELIMIT_EXCEEDED) {
                WriteLogLine(mtWrn, QStringLiteral("Adresářová služba omezila počet vrácených záznamů: seznam \"%1\" "
                                                   "pod \"%2\" je neúplný.")
                                        .arg(Filter, Base));
                ldap_controls_free(returned);
                return result;
            }
            // Other errors are not logged here; the caller gets the entries so far and, if it
            // asked, the incomplete mark.
            if (err != LDAP_SUCCESS) {
                ldap_controls_free(returned);
                return result;
            }
            bool more = false;
            if (paging && returned != nullptr) {
                LDAPControl* response = ldap_control_find(LDAP_CONTROL_PAGEDRESULTS, returned, nullptr);
                ber_int_t estimate = 0;
                struct berval next = {0, nullptr};
                if (response != nullptr && ldap_parse_pageresponse_control(FLd, response, &estimate, &next) == LDAP_SUCCESS) {
                    // An empty cookie is the server's sign that this was the last page.
                    if (next.bv_len > 0) {
                        // The cookie is copied because the buffer of next is freed just below,
                        // while the next round still needs it.
                        cookie = ber_bvdup(&next);
                        more = cookie != nullptr;
                    }
                    ber_memfree(next.bv_val);
                }
            }
            ldap_controls_free(returned);
            if (!more)
                break;
        }
        if (Complete)
            *Complete = true;
        return result;
    }

    // Reads one entry by its DN with all its ordinary attributes. Operational ones, such as the
    // password policy's times, are not sent unless named, which is why FindUser makes a search of
    // its own. Entry is left untouched when the result is false.
    bool ReadEntry(const QString& Dn, TLdapEntry& Entry)
    {
        const QList<TLdapEntry> found = Search(Dn, LDAP_SCOPE_BASE, QStringLiteral("(objectClass=*)"), {});
        if (found.isEmpty())
            return false;
        Entry = found.first();
        return true;
    }

private:
    TLdapEntry ReadEntry(LDAPMessage* E)
    {
        TLdapEntry entry;
        if (char* dn = ldap_get_dn(FLd, E)) {
            entry.Dn = QString::fromUtf8(dn);
            ldap_memfree(dn);
        }
        BerElement* ber = nullptr;
        // Each attribute name is allocated by the library and freed after use. The BerElement
        // keeps the position between calls and is freed after the loop, with 0 because its buffer
        // belongs to the message.
        for (char* a = ldap_first_attribute(FLd, E, &ber); a != nullptr; a = ldap_next_attribute(FLd, E, ber)) {
            QStringList values;
            if (struct berval** vals = ldap_get_values_len(FLd, E, a)) {
                for (int i = 0; vals[i] != nullptr; ++i)
                    values << QString::fromUtf8(vals[i]->bv_val, int(vals[i]->bv_len));
                ldap_value_free_len(vals);
            }
            entry.Values.insert(QString::fromUtf8(a).toLower(), values);
            ldap_memfree(a);
        }
        if (ber != nullptr)
            ber_free(ber, 0);
        return entry;
    }

    LDAP* FLd;
    QString FBase;
};
using TLdapConnPtr = std::shared_ptr<TLdapConn>;

bool IsLdapi(const QString& Uri) { return Uri.startsWith(QLatin1String("ldapi://"), Qt::CaseInsensitive); }
bool IsLdaps(const QString& Uri) { return Uri.startsWith(QLatin1String("ldaps://"), Qt::CaseInsensitive); }

// A fresh connection with certificate checks on; null for an unusable URI.
LDAP* Connect(const QString& Uri)
{
    LDAP* ld = nullptr;
    const QByteArray uri = Uri.toUtf8();
    // This does not contact the server yet; one that cannot be reached shows up at the first
    // operation, such as the bind.
    if (ldap_initialize(&ld, uri.constData()) != LDAP_SUCCESS || ld == nullptr)
        return nullptr;
    int version = LDAP_VERSION3;
    ldap_set_option(ld, LDAP_OPT_PROTOCOL_VERSION, &version);
    // The library is kept from following referrals to other servers by itself.
    ldap_set_option(ld, LDAP_OPT_REFERRALS, LDAP_OPT_OFF);
    struct timeval timeout = {DirectoryTimeout, 0};
    // The network timeout limits connecting; the other one limits waiting for answers in
    // synchronous calls.
    ldap_set_option(ld, LDAP_OPT_NETWORK_TIMEOUT, &timeout);
    ldap_set_option(ld, LDAP_OPT_TIMEOUT, &timeout);
    int demand = LDAP_OPT_X_TLS_DEMAND;
    ldap_set_option(ld, LDAP_OPT_X_TLS_REQUIRE_CERT, &demand);
    // The trusted certificates are read when the connection's own TLS
    // context is made, so that LDAPTLS_CACERT set after the client library
    // first started still counts.
    const QByteArray caFile = qgetenv("LDAPTLS_CACERT");
    if (!caFile.isEmpty())
        ldap_set_option(ld, LDAP_OPT_X_TLS_CACERTFILE, caFile.constData());
    int isServer = 0;
    // The new context takes over the TLS options set before it, so this has to stay behind them.
    // The value 0 asks for a client context.
    ldap_set_option(ld, LDAP_OPT_X_TLS_NEWCTX, &isServer);
    return ld;
}

// SASL EXTERNAL on a local socket (the server knows the process's own
// account), else an anonymous bind. EXTERNAL needs an empty initial
// response, not an absent one, or the server waits for another step.
int BindAsProcess(LDAP* Ld, const QString& Uri)
{
    static char nothing[] = "";
    struct berval empty = {0, nothing};
    // LDAP_SASL_SIMPLE with no DN and empty credentials is what makes the bind anonymous.
    return ldap_sasl_bind_s(Ld, nullptr, IsLdapi(Uri) ? "EXTERNAL" : LDAP_SASL_SIMPLE, &empty, nullptr, nullptr,
                            nullptr);
}

// Users and groups hold a pointer to the manager before its class is defined, so their methods
// that call it are defined below it.
class tADMgr;
using tADMgrPtr = std::shared_ptr<tADMgr>;

class tADUser : public IADUser
{
public:
    tADUser(tADMgrPtr Mgr, TLdapEntry Entry, QString LoginName)
        : FMgr(std::move(Mgr)), FEntry(std::move(Entry)), FLogName(std::move(LoginName))
    {
    }
    // The getters answer from the entry as it was fetched and send no request; later changes in
    // the directory show after a new lookup.
    QDateTime LastLogin() override { return GeneralizedTime(FEntry.First("pwdLastSuccess")); }
    QDateTime LastLogoff() override { return QDateTime(); }
    QDateTime LastFailedLogin() override
    {
        // The attribute holds one value per failed attempt, in no promised order. The texts begin
        // with the year and run down to the seconds, so sorting them as text sorts them by time
        // and the last is the latest.
        QStringList all = FEntry.All("pwdFailureTime");
        std::sort(all.begin(), all.end());
        return all.isEmpty() ? QDateTime() : GeneralizedTime(all.last());
    }
    QDateTime PasswordLastChanged() override { return GeneralizedTime(FEntry.First("pwdChangedTime")); }
    QDateTime AccountExpirationDate() override
    {
        bool ok = false;
        // The value counts days since the start of 1970: 31 gives the first of February 1970,
        // midnight UTC, shown in local time. A missing, zero or negative value means no expiry and
        // gives an invalid date.
        const qint64 days = FEntry.First("shadowExpire").toLongLong(&ok);
        if (!ok || days <= 0)
            return QDateTime();
        return QDateTime(QDate(1970, 1, 1), QTime(0, 0), QTimeZone::utc()).addDays(days).toLocalTime();
    }
    QString Description() override { return FEntry.First("description"); }
    QString Division() override { return QString(); }
    QString Department() override { return FEntry.First("departmentNumber"); }
    QString EmployeeID() override { return FEntry.First("employeeNumber"); }
    QString FullName() override
    {
        const QString display = FEntry.First("displayName");
        if (!display.isEmpty())
            return display;
        // Posix accounts must have a cn and often repeat the login in it,
        // which is no name of a person.
        const QString cn = FEntry.First("cn");
        return cn.compare(FLogName, Qt::CaseInsensitive) == 0 ? QString() : cn;
    }
    QString FirstName() override { return FEntry.First("givenName"); }
    QString LastName() override { return FEntry.First("sn"); }
    QString EmailAddress() override { return FEntry.First("mail"); }
    QString HomeDirectory() override { return FEntry.First("homeDirectory"); }
    // A lock time of 00010101000000Z is the password policy's lock until
    // an administrator lifts it.
    bool AccountDisabled() override { return FEntry.First("pwdAccountLockedTime").startsWith(QLatin1String("000001010000")); }
    // Any lock time counts, the permanent one included, so an account reported as disabled is also
    // reported as locked.
    bool IsAccountLocked() override { return !FEntry.First("pwdAccountLockedTime").isEmpty(); }
    int PasswordMinimumLength() override { return 0; }
    bool PasswordRequired() override { return false; }
    bool PasswordCantChange() override { return false; }
    QString LoginName() override { return FLogName; }
    QString ADsPath() override { return FEntry.Dn; }
    void GetUserGroups(IADGroups& Groups) override;

    const TLdapEntry& Entry() const { return FEntry; }

private:
    // Keeps the manager alive as long as this user exists. The connection is asked from it at each
    // call, so after a new Open the group lookup goes to the new directory.
    tADMgrPtr FMgr;
    TLdapEntry FEntry;
    QString FLogName;
};

class tADGroup : public IADGroup
{
public:
    tADGroup(tADMgrPtr Mgr, TLdapEntry Entry) : FMgr(std::move(Mgr)), FEntry(std::move(Entry)) {}
    uint8_t GroupType() override
    {
        bool ok = false;
        const qlonglong type = FEntry.First("groupType").toLongLong(&ok);
        if (!ok)
            return 0;
        // 2 gives 1 and 4 gives 2; other numbers and a missing attribute give 0.
        return type == 2 ? 1 : type == 4 ? 2 : 0;
    }
    QString Name() override { return FEntry.First("cn"); }
    QString Description() override { return FEntry.First("description"); }
    QString GroupObj() override { return FEntry.Dn; }
    // Recurse concerns the groups alone; the accounts are the direct members in either case.
    void GetMembers(IADUsers& Users, IADGroups& Groups, bool Recurse) override
    {
        GetMembers(Users);
        GetMembers(Groups, Recurse);
    }
    void GetMembers(IADUsers& Users) override;
    void GetMembers(IADGroups& Groups, bool Recurse) override;
    // A null user gives false. Otherwise the test goes by DN through the string overload, as for
    // groups.
    bool IsMember(const IADUserPtr& User, bool Recurse) override { return User && IsMember(User->ADsPath(), Recurse); }
    bool IsMember(const IADGroupPtr& Group, bool Recurse) override { return Group && IsMember(Group->GroupObj(), Recurse); }
    bool IsMember(const QString& UserPath, bool Recurse) override;

    const TLdapEntry& Entry() const { return FEntry; }

private:
    // The direct members: accounts and, when wanted, groups.
    void DirectMembers(IADUsers* Users, IADGroups* Groups);
    bool DirectlyHolds(const QString& NormalPath, const QString& Uid) const;

    tADMgrPtr FMgr;
    TLdapEntry FEntry;
};

class tADMgr : public IADMgr, public std::enable_shared_from_this<tADMgr>
{
public:
    bool UserOpen() const override { return FUserOpen; }
    QString Domain() const override { return FDomain; }
    QString UserName() const override { return FUserName; }
    QString Password() const override { return FPassword; }

    bool Open(const QString& DomainName) override
    {
        // The old connection goes first, so a failed Open leaves the manager closed instead of on
        // the former directory.
        Close();
        const TDirectoryEndpoint at = DirectoryEndpoint(DomainName);
        LDAP* ld = Connect(at.Uri);
        if (ld == nullptr)
            return false;
        const int rc = BindAsProcess(ld, at.Uri);
        // The handle is wrapped before rc is tested, so that the early return releases it too.
        auto conn = std::make_shared<TLdapConn>(ld, at.Base);
        // A bind can succeed although the base does not exist or may not be read; reading the base
        // entry settles that before the manager counts as open.
        if (rc != LDAP_SUCCESS || !BaseReachable(*conn))
            return false;
        FConn = conn;
        FDomain = DomainName;
        return true;
    }

    bool Open(const QString& ComputerName, const QString& UserName, const QString& Password) override
    {
        Close();
        const TDirectoryEndpoint at = DirectoryEndpoint(ComputerName);
        LDAP* ld = Connect(at.Uri);
        if (ld == nullptr)
            return false;
        // On a plain address the connection is switched to TLS before the password is sent. A
        // local socket does not leave the machine and ldaps is encrypted from the start, so both
        // skip this step.
        if (!IsLdapi(at.Uri) && !IsLdaps(at.Uri)) {
            const int tls = ldap_start_tls_s(ld, nullptr, nullptr);
            if (tls != LDAP_SUCCESS) {
                // No TLdapConn owns the handle yet, so it is released by hand here.
                ldap_unbind_ext_s(ld, nullptr, nullptr);
                WriteLogLine(mtErr, QStringLiteral("Adresářová služba \"%1\" nenabízí chráněné spojení (%2); "
                                                   "přihlášení uživatele \"%3\" heslem odmítnuto.")
                                        .arg(at.Uri, QString::fromUtf8(ldap_err2string(tls)), UserName));
                return false;
            }
        }
        auto conn = std::make_shared<TLdapConn>(ld, at.Base);
        // The account's DN is looked up anonymously (or as the process on
        // a local socket) before the password is offered for it.
        if (BindAsProcess(ld, at.Uri) != LDAP_SUCCESS)
            return false;
        // "1.1" asks for no attributes at all, since just the DN is needed. The user name is
        // escaped so that a "*" in it stands for itself and does not match other accounts.
        const QList<TLdapEntry> found =
            conn->Search(at.Base, LDAP_SCOPE_SUBTREE,
                         QStringLiteral("(&%1(uid=%2))").arg(QLatin1String(AccountFilter), LdapFilterEscape(UserName)),
                         {QStringLiteral("1.1")});
        // With no match or two, it is not clear whose password to check. An empty password is
        // refused here because a server may answer a simple bind with a DN and no password as a
        // successful anonymous one.
        if (found.size() != 1 || Password.isEmpty())
            return false;
        const QByteArray dn = found.first().Dn.toUtf8();
        QByteArray secret = Password.toUtf8();
        struct berval cred = {static_cast<ber_len_t>(secret.size()), secret.data()};
        // This second bind on the same connection replaces the first, so the base check and later
        // searches run with the user's own rights.
        const int rc = ldap_sasl_bind_s(ld, dn.constData(), LDAP_SASL_SIMPLE, &cred, nullptr, nullptr, nullptr);
        // The buffer is overwritten as soon as the bind no longer needs it.
        secret.fill('\0');
        if (rc != LDAP_SUCCESS || !BaseReachable(*conn))
            return false;
        // The state is set after the last check, so UserOpen and the names describe a connection
        // that really opened.
        FConn = conn;
        FDomain = ComputerName;
        FUserName = UserName;
        FPassword = Password;
        FUserOpen = true;
        return true;
    }

    void GetUsersName(TStringDynArray& Names) override { Names = List(AccountFilter, "uid", false); }
    void GetUsersNameList(QStringList& List_) override { List_ = List(AccountFilter, "uid", true); }
    void GetGroupsName(TStringDynArray& Names) override { Names = List(GroupFilter, "cn", false); }
    void GetGroupsNameList(QStringList& List_) override { List_ = List(GroupFilter, "cn", true); }

    bool GetUserObj(const QString& Name, IADUserPtr& User) override
    {
        User = FindUser(Name);
        return User != nullptr;
    }
    bool GetGroupObj(const QString& Name, IADGroupPtr& Group) override
    {
        // Cleared first, so the caller gets null with each false result.
        Group.reset();
        if (!FConn || Name.isEmpty())
            return false;
        const QList<TLdapEntry> found = FConn->Search(
            FConn->Base(), LDAP_SCOPE_SUBTREE,
            QStringLiteral("(&%1(cn=%2))").arg(QLatin1String(GroupFilter), LdapFilterEscape(Name)), {});
        // If several groups share the cn, the first one returned is taken.
        if (found.isEmpty())
            return false;
        Group = std::make_shared<tADGroup>(shared_from_this(), found.first());
        return true;
    }

    // The account of that uid; null when there is none.
    std::shared_ptr<tADUser> FindUser(const QString& Uid)
    {
        if (!FConn || Uid.isEmpty())
            return nullptr;
        // The star asks for the ordinary attributes. The password policy's times are operational
        // attributes and have to be named, or the date and lock getters of tADUser would find
        // nothing.
        const QList<TLdapEntry> found = FConn->Search(
            FConn->Base(), LDAP_SCOPE_SUBTREE,
            QStringLiteral("(&%1(uid=%2))").arg(QLatin1String(AccountFilter), LdapFilterEscape(Uid)),
            {QStringLiteral("*"), QStringLiteral("pwdChangedTime"), QStringLiteral("pwdAccountLockedTime"),
             QStringLiteral("pwdFailureTime"), QStringLiteral("pwdLastSuccess")});
        if (found.isEmpty())
            return nullptr;
        // The login name comes from the entry, not from the argument, so the directory's spelling
        // is kept: a search for "ADMIN" that finds "admin" gives "admin".
        return std::make_shared<tADUser>(shared_from_this(), found.first(), found.first().First("uid"));
    }

    // Null while closed. The pointer is borrowed and ends with the next Close or Open, so it must
    // not be kept between calls.
    TLdapConn* Conn() const { return FConn.get(); }
    bool ListComplete() const override { return FListComplete; }

    // Searches below the given path instead of the connection's base. A group without a readable
    // cn leaves an empty string in the list, while List skips such entries.
    void GroupsName(const QString& Path, QStringList& Result)
    {
        Result.clear();
        if (!FConn)
            return;
        for (const TLdapEntry& e :
             FConn->Search(Path, LDAP_SCOPE_SUBTREE, QLatin1String(GroupFilter), {QStringLiteral("cn")}))
            Result << e.First("cn");
    }

private:
    // Users and groups handed out earlier still answer from their entries, but their membership
    // lookups find no connection until the next Open.
    void Close()
    {
        FConn.reset();
        FUserOpen = false;
        FDomain.clear();
        FUserName.clear();
        FPassword.clear();
    }

    static bool BaseReachable(TLdapConn& Conn)
    {
        TLdapEntry base;
        return Conn.ReadEntry(Conn.Base(), base);
    }

    QStringList List(const char* Filter, const char* NameAttr, bool WithPath)
    {
        QStringList result;
        // Without a connection the empty list counts as complete. Otherwise Search sets the flag,
        // and ListComplete tells about the latest list.
        FListComplete = true;
        if (!FConn)
            return result;
        for (const TLdapEntry& e : FConn->Search(FConn->Base(), LDAP_SCOPE_SUBTREE, QLatin1String(Filter),
                                                  {QString::fromLatin1(NameAttr)}, &FListComplete)) {
            const QString name = e.First(NameAttr);
            if (name.isEmpty())
                continue;
            // With the path an item reads "jan=uid=jan,dc=example,dc=org". The DN has equals signs
            // of its own, so the first one parts name and path when the name holds none.
            result << (WithPath ? name + QLatin1Char('=') + e.Dn : name);
        }
        return result;
    }

    TLdapConnPtr FConn;
    bool FListComplete = true;
    QString FDomain;
    QString FUserName;
    QString FPassword;
    bool FUserOpen = false;
};

void tADUser::GetUserGroups(IADGroups& Groups)
{
    Groups.clear();
    TLdapConn* conn = FMgr->Conn();
    if (conn == nullptr)
        return;
    // A DN may contain backslashes or brackets, which mean something else in a filter, so it is
    // escaped again for this use.
    const QString dn = LdapFilterEscape(FEntry.Dn);
    // Two of the group classes list members by DN and posix groups by login name, hence the three
    // conditions. All values go in with one arg call, so a "%2" inside a name is not replaced in
    // turn. Just groups that name the account directly are found.
    const QString filter = QStringLiteral("(&%1(|(member=%2)(uniqueMember=%2)(memberUid=%3)))")
                               .arg(QLatin1String(GroupFilter), dn, LdapFilterEscape(FLogName));
    for (const TLdapEntry& e : conn->Search(conn->Base(), LDAP_SCOPE_SUBTREE, filter, {}))
        Groups << std::make_shared<tADGroup>(FMgr, e);
}

// Either pointer may be null when that kind is not wanted. Results are appended, so the callers
// clear their lists first.
void tADGroup::DirectMembers(IADUsers* Users, IADGroups* Groups)
{
    TLdapConn* conn = FMgr->Conn();
    if (conn == nullptr)
        return;
    for (const QString& dn : FEntry.All("member") + FEntry.All("uniqueMember")) {
        TLdapEntry member;
        // A member DN that cannot be read, for instance because its entry was deleted, is passed
        // over without an error.
        if (!conn->ReadEntry(dn, member))
            continue;
        // The group test comes first, so an entry with both a group and an account class counts as
        // a group.
        if (member.IsGroup()) {
            if (Groups)
                *Groups << std::make_shared<tADGroup>(FMgr, member);
        } else if (member.IsAccount() && Users) {
            // The account is looked up again by uid, because the entry read by DN lacks the
            // password policy's attributes. An account without a uid is left out.
            if (auto user = FMgr->FindUser(member.First("uid")))
                *Users << user;
        }
    }
    // memberUid names accounts alone, so this part is skipped when groups are wanted.
    if (Users)
        for (const QString& uid : FEntry.All("memberUid"))
            if (auto user = FMgr->FindUser(uid))
                *Users << user;
}

void tADGroup::GetMembers(IADUsers& Users)
{
    Users.clear();
    DirectMembers(&Users, nullptr);
}

void tADGroup::GetMembers(IADGroups& Groups, bool Recurse)
{
    Groups.clear();
    IADGroups found;
    DirectMembers(nullptr, &found);
    // The group itself counts as visited, so it is not listed among its own members. If A holds B,
    // and B holds A and C, the queue grows from B to B, A, C and the result is B, C.
    QSet<QString> visited{NormalDn(FEntry.Dn)};
    // Breadth first, each group once: groups that contain each other end.
    for (qsizetype i = 0; i < found.size(); ++i) {
        // The cast holds because DirectMembers puts nothing but tADGroup objects into the list.
        auto group = std::static_pointer_cast<tADGroup>(found.at(i));
        if (visited.contains(NormalDn(group->GroupObj())))
            continue;
        visited.insert(NormalDn(group->GroupObj()));
        Groups << group;
        // Without Recurse the queue is not extended, so just the direct member groups are
        // returned.
        if (Recurse)
            group->DirectMembers(nullptr, &found);
    }
}

// NormalPath must already come from NormalDn, since just the group's own DNs are normalised here.
// An empty Uid skips the comparison by login name.
bool tADGroup::DirectlyHolds(const QString& NormalPath, const QString& Uid) const
{
    for (const QString& dn : FEntry.All("member") + FEntry.All("uniqueMember"))
        if (NormalDn(dn) == NormalPath)
            return true;
    if (!Uid.isEmpty())
        for (const QString& uid : FEntry.All("memberUid"))
            if (uid.compare(Uid, Qt::CaseInsensitive) == 0)
                return true;
    return false;
}

bool tADGroup::IsMember(const QString& UserPath, bool Recurse)
{
    TLdapConn* conn = FMgr->Conn();
    if (conn == nullptr || UserPath.isEmpty())
        return false;
    const QString path = NormalDn(UserPath);
    // A posix group names its members by uid.
    QString uid;
    TLdapEntry target;
    // If the path names a group or cannot be read, uid stays empty and the test goes by DN alone.
    if (conn->ReadEntry(UserPath, target) && target.IsAccount())
        uid = target.First("uid");
    // The direct test needs no further request, so it comes before the nested groups are fetched.
    if (DirectlyHolds(path, uid))
        return true;
    if (!Recurse)
        return false;
    IADGroups nested;
    // Collects the groups at every depth, so testing each for direct members is enough. If A holds
    // B and B holds C, a member of C is found at C.
    GetMembers(nested, true);
    for (const IADGroupPtr& g : nested)
        if (std::static_pointer_cast<tADGroup>(g)->DirectlyHolds(path, uid))
            return true;
    return false;
}

} // namespace

IADMgrPtr CreateADMgr() { return std::make_shared<tADMgr>(); }

void GetADObjects(const IADMgrPtr& Mgr, const QString& Path, QStringList& List)
{
    List.clear();
    // A null manager or another implementation of IADMgr fails the cast and leaves the list empty.
    if (auto mgr = std::dynamic_pointer_cast<tADMgr>(Mgr))
        mgr->GroupsName(Path, List);
}
