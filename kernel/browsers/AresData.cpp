/*
 * Looks up business subjects in the register with one blocking HTTP query and turns the XML reply
 * into a list. Execute drops the results of the previous run, checks the searched value and fills
 * a URL template; Get then makes the exchange, the XML document reads the bytes, and ParseReply
 * has ReadRecord fill one subject per record. A step that fails ends the run with false, so
 * Subjects is of use only after true. All steps work on the members of the one object, which
 * therefore carries one query at a time.
 */
#include "kernel/browsers/AresData.h"

#include "kernel/base/Format.h"
#include "kernel/base/UserSettings.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/base/http/HttpGet.h"

#include <QStringDecoder>
#include <QUrl>

#include <algorithm>

// Read in the constructor alone; an object that already exists keeps its URL templates when the
// setting changes later.
const QString cAresAddressSetting = QStringLiteral("Ares/Address");

namespace {

// The register's query: by company number, or by name (at most 50 active
// subjects, the name sent as UTF-8).
const QString cAresPath = QStringLiteral("/cgi-bin/ares/darv_std.cgi");
// The %s needs no escaping here, as normalizeIco lets nothing but digits through.
const QString cAresQueryICO = QStringLiteral("?ico=%s&aktivni=true");
// The limit in max_pocet goes with cAresMaxSubjects, against which ParseReply checks the count of
// the reply. Raising it here alone would make ParseReply refuse the longer replies.
const QString cAresQueryName = QStringLiteral("?obchodni_firma=%s&max_pocet=50&aktivni=true&czk=utf");
constexpr int cMinNameLength = 3;
// A company number has at most 8 digits; shorter ones are padded with zeros.
constexpr int cIcoDigits = 8;

// One text for the cases in which ParseReply finds no usable count or no first record.
const QString cErrFormatDat = QStringLiteral("Chybný formát dat !");

// The text stays a plain pointer to UTF-8 bytes, so that the whole table is a compile-time
// constant; it is turned into a QString only when a code is looked up.
struct TLegalForm
{
    uint16_t Kod;
    const char* Text;
};

// Sorted by code.
constexpr TLegalForm cLegalForms[] = {
    {100, "Podnikající osoba tuzemská"},
    {101, "Fyzická osoba podnikající dle živnostenského zákona nezapsaná v obchodním rejstříku"},
    {102, "Fyzická osoba podnikající dle živnostenského zákona zapsaná v obchodním rejstříku"},
    {104, "Samostatně hospodařící rolník zapsaný v obchodním rejstříku"},
    {105, "Fyzická osoba podnikající dle jiných zákonů než živnostenského a zákona o zemědělství nezapsaná v obchodním rejstříku"},
    {106, "Fyzická osoba podnikající dle jiných zákonů než živnostenského a zákona o zemědělství zapsaná v obchodním rejstříku"},
    {107, "Zemědělský podnikatel - fyzická osoba nezapsaná v obchodním rejstříku"},
    {108, "Zemědělský podnikatel - fyzická osoba zapsaná v obchodním rejstříku"},
    {111, "Veřejná obchodní společnost"},
    {112, "Společnost s ručením omezeným"},
    {113, "Společnost komanditní"},
    {115, "Společný podnik"},
    {116, "Zájmové sdružení"},
    {117, "Nadace"},
    {118, "Nadační fond"},
    {121, "Akciová společnost"},
    {141, "Obecně prospěšná společnost"},
    {145, "Společenství vlastníků jednotek"},
    {151, "Komoditní burza"},
    {152, "Garanční fond obchodníků s cennými papíry"},
    {161, "Ústav"},
    {201, "Zemědělské družstvo"},
    {205, "Družstvo"},
    {231, "Výrobní družstvo"},
    {232, "Spotřební družstvo"},
    {233, "Bytové družstvo"},
    {234, "Jiné družstvo"},
    {241, "Družstevní podnik (s jedním zakladatelem)"},
    {242, "Společný podnik (s více zakladateli)"},
    {251, "Zájmová organizace družstev"},
    {261, "Společná zájmová organizace družstev"},
    {301, "Státní podnik"},
    {302, "Národní podnik"},
    {312, "Banka-státní peněžní ústav"},
    {313, "Česká národní banka"},
    {314, "Česká konsolidační agentura"},
    {325, "Organizační složka státu"},
    {331, "Příspěvková organizace"},
    {352, "Správa železniční dopravní cesty, státní organizace"},
    {353, "Rada pro veřejný dohled nad auditem"},
    {361, "Veřejnoprávní instituce (ČT,ČRo,ČTK)"},
    {362, "Česká tisková kancelář"},
    {381, "Fond (ze zákona)"},
    {382, "Státní fond ze zákona"},
    {391, "Zdravotní pojišťovna"},
    {401, "Sdružení mezinárodního obchodu"},
    {411, "Podnik se zahraniční majetkovou účastí"},
    {421, "Zahraniční osoba"},
    {422, "Organizační složka zahraničního nadačního fondu"},
    {423, "Organizační složka zahraniční nadace"},
    {424, "Zahraniční"},
    {425, "Odštěpný závod zahraniční fyzické osoby"},
    {441, "Podnik zahraničního obchodu"},
    {501, "Odštěpný závod nebo jiná organizační složka podniku zapisující se do obchodního rejstříku"},
    {521, "Samostatná drobná provozovna obecního úřadu"},
    {541, "Podílový fond"},
    {601, "Vysoká škola"},
    {641, "Školská právnická osoba"},
    {651, "Zdravotnické zařízení"},
    {661, "Veřejná výzkumná instituce"},
    {671, "Veřejné neziskové ústavní zdravotnické zařízení"},
    {701, "Sdružení (svaz, spolek, společnost, klub aj.)"},
    {703, "Odborová organizace a organizace zaměstnavatelů"},
    {704, "Zvláštní organizace pro zastoupení českých zájmů v mezinárodních nevládních organizacích"},
    {705, "Podnik nebo hospodářské zařízení sdružení"},
    {706, "Spolek"},
    {711, "Politická strana, politické hnutí"},
    {715, "Podnik nebo hospodářské zařízení politické strany"},
    {721, "Církevní organizace"},
    {722, "Evidované církevní právnické osoby"},
    {723, "Svazy církví a náboženských společností"},
    {731, "Organizační jednotka sdružení"},
    {732, "Organizační jednotka politické strany, politického hnutí"},
    {733, "Organizační jednotka odborové organizace a organizace zaměstnavatelů"},
    {736, "Pobočný spolek"},
    {741, "Stavovská organizace - profesní komora"},
    {745, "Komora (s výjimkou profesních komor)"},
    {751, "Zájmové sdružení právnických osob"},
    {761, "Honební společenstvo"},
    {771, "Svazek obcí"},
    {801, "Obec nebo městská část hlavního města Prahy"},
    {804, "Kraj"},
    {805, "Regionální rada regionu soudržnosti"},
    {901, "Zastupitelský orgán jiných států"},
    {906, "Zahraniční spolek"},
    {907, "Mezinárodní odborová organizace"},
    {908, "Mezinárodní organizace zaměstnavatelů"},
    {911, "Zahraniční kulturní, informační středisko, rozhlasová, tisková a televizní agentura"},
    {921, "Mezinárodní organizace a sdružení"},
    {922, "Organizační jednotka organizace s mezinárodním prvkem"},
    {931, "Evropské hospodářské zájmové sdružení"},
    {932, "Evropská společnost"},
    {933, "Evropská družstevní společnost"},
    {936, "Zahraniční pobočný spolek"},
    {937, "Pobočná mezinárodní odborová organizace"},
    {938, "Pobočná mezinárodní organizace zaměstnavatelů"},
    {941, "Evropské seskupení pro územní spolupráci"},
    {950, "Subjekt právním řádem výslovně neupravený"},
};

// The body as text by the reply's character set; UTF-8 when it names none
// or one that is not known.
QString decodeBody(const QByteArray& Body, const QByteArray& Charset)
{
    if (!Charset.isEmpty()) {
        QStringDecoder decoder(Charset.constData());
        if (decoder.isValid())
            return decoder.decode(Body);
    }
    // Bytes that are not valid UTF-8 become replacement characters, so the text may be damaged but
    // the call does not fail.
    return QString::fromUtf8(Body);
}

// 1 to 8 digits, padded with zeros to 8; false for anything else.
bool normalizeIco(const QString& Value, QString& Ico)
{
    // Trimmed before the length test, so blanks around a number do not count: " 1234567 " has 7
    // digits and passes.
    const QString v = Value.trimmed();
    if (v.isEmpty() || v.size() > cIcoDigits)
        return false;
    // Compared with the ASCII digits, because QChar::isDigit also accepts the digits of other
    // scripts, which would then get into the URL.
    for (const QChar c : v)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    // "123" becomes "00000123"; eight digits stay as they are. Ico is written on success only, so
    // a refused value leaves the caller's text alone.
    Ico = v.rightJustified(cIcoDigits, QLatin1Char('0'));
    return true;
}

// A missing node reads as empty text, the same as a node without a value, which spares the callers
// a test of their own.
QString nodeText(const IXmlNodePtr& Node)
{
    return Node ? Node->Value().toString() : QString();
}

} // namespace

// --- tSubData ------------------------------------------------------------------

QString tSubData::PopisPravniFormy(int Kod)
{
    const auto* end = std::end(cLegalForms);
    // The search gives the first row whose code is not below Kod, so the rows must stay in
    // ascending order. Code 103 lands on the row of 104, and the comparison below turns that into
    // an empty text. Code 999 lands on the end, which is tested first because it must not be
    // dereferenced.
    const auto* it = std::lower_bound(std::begin(cLegalForms), end, Kod,
                                      [](const TLegalForm& f, int k) { return f.Kod < k; });
    return it != end && it->Kod == Kod ? QString::fromUtf8(it->Text) : QString();
}

// Street "Dlouhá", numbers "12" and "3", municipality "Brno", part "Střed" and postal code "60200"
// give "Dlouhá12/3, Brno - Střed 60200".
QString tSubData::Adresa() const
{
    // The street runs straight into its number, as the register writes it.
    QString s = Ulice;
    // The slash is for two numbers only. With one of them empty, the plain joining below gives the
    // other one alone.
    if (!CisloDomovni.isEmpty() && !CisloOrient.isEmpty())
        s += CisloDomovni + QLatin1Char('/') + CisloOrient;
    else
        s += CisloDomovni + CisloOrient;
    if (!s.isEmpty())
        s += QStringLiteral(", ") + Obec;
    if (!Obec.isEmpty() && !CastObce.isEmpty())
        s += QStringLiteral(" - ") + CastObce;
    else if (!CastObce.isEmpty())
        s += CastObce;
    if (!PSC.isEmpty())
        s += QLatin1Char(' ') + PSC;
    return s;
}

// --- tAresData -----------------------------------------------------------------

tAresData::tAresData(const QString& ProxyServer, int ProxyPort) : FProxyServer(ProxyServer), FProxyPort(ProxyPort)
{
    QString address = OpenUserSettings()->value(cAresAddressSetting).toString().trimmed();
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    // Without an address both templates stay empty, which Execute takes as the sign that the
    // register is not set up. Joining the path to nothing would hide that.
    if (!address.isEmpty()) {
        FUrlICO = address + cAresPath + cAresQueryICO;
        FUrlName = address + cAresPath + cAresQueryName;
    }
    // Made once and loaded anew by each query; ParseReply takes its nodes from here.
    FXml = std::make_shared<TXmlDocument>();
}

tAresData::~tAresData() = default;

// The limits are copied into the request by Get, so a change applies from the next query on. The
// values are taken without a check.
void tAresData::SetTimeLimits(int ConnectMs, int ReplyMs)
{
    FConnectTimeoutMs = ConnectMs;
    FReplyTimeoutMs = ReplyMs;
}

// Hands out a copy, which stays valid when the next Execute clears the list. An 8-bit index is
// wide enough, since ParseReply accepts no more than cAresMaxSubjects records.
tSubData tAresData::GetSubject(uint8_t Ind) const
{
    return Ind < FSubData.size() ? FSubData[Ind] : tSubData();
}

bool tAresData::Execute(const QString& Value, tAresFind AresFind)
{
    // Cleared before the first check, so that a query refused early does not show the error, text
    // or subjects of the one before.
    FErrStr.clear();
    FXmlData.clear();
    FSubData.clear();
    QString url;
    switch (AresFind) {
    case afNAME:
        // Counts the value as it was passed, blanks included; three characters are enough.
        if (Value.size() < cMinNameLength) {
            FErrStr = Format(QStringLiteral("Je nutné zadat nejméně %d znaků názvu !"), {cMinNameLength});
            return false;
        }
        // Leaving the switch with an empty url leads to the message about the missing address
        // below. The value is checked first, so a bad value is reported even when the address is
        // missing too.
        if (FUrlName.isEmpty())
            break;
        // Percent-encoded UTF-8: "&", "#" or a blank of a name must not end
        // the parameter or the query.
        url = Format(FUrlName, {QString::fromLatin1(QUrl::toPercentEncoding(Value))});
        break;
    case afICO: {
        QString ico;
        if (!normalizeIco(Value, ico)) {
            FErrStr = QStringLiteral("IČ musí mít 1 až 8 číslic !");
            return false;
        }
        if (FUrlICO.isEmpty())
            break;
        url = Format(FUrlICO, {ico});
        break;
    }
    default:
        return false;
    }
    if (url.isEmpty()) {
        FErrStr = QStringLiteral("Adresa registru ARES není nastavena !");
        return false;
    }

    THttpReply reply;
    if (!Get(url, reply))
        return false;
    // Get returns true for any HTTP status, so the status is judged here. The body of such a reply
    // does not get into FXmlData.
    if (reply.Status != 200) {
        FErrStr = reply.StatusText;
        return false;
    }
    // Tested ahead of the content type, so that a reply without a body is reported as empty and
    // not as one of a wrong format.
    if (reply.Body.isEmpty()) {
        FErrStr = QStringLiteral("Prázdná odpověď");
        return false;
    }
    // The type alone: "text/xml; charset=UTF-8" is XML too.
    if (HttpMimeType(reply.ContentType) != "text/xml") {
        FErrStr = QStringLiteral("Chybný formát odpovědi");
        return false;
    }
    // Serves XmlData alone. It is stored before the XML is checked, so the text can still be
    // looked at when the reply is refused below.
    FXmlData = decodeBody(reply.Body, HttpCharset(reply.ContentType));
    // The document's own declaration names its encoding: the reader gets
    // the bytes as they came.
    FXml->LoadFromBytes(reply.Body);
    const IXmlNodePtr root = FXml->DocumentElement();
    // ParseReply uses the root without testing it and starts from its first child, so both must be
    // there before it is called.
    if (!root || root->ChildCount() == 0) {
        FErrStr = QStringLiteral("Chybný formát XML");
        return false;
    }
    return ParseReply();
}

bool tAresData::Get(const QString& Url, THttpReply& Reply)
{
    // Bound to the scope of the method, so the hourglass lasts for the blocking call and ends on
    // each way out.
    const TScreenCursorScope busy(crHourGlass);
    THttpRequest request;
    request.Url = Url;
    request.ConnectTimeoutMs = FConnectTimeoutMs;
    request.TotalTimeoutMs = FReplyTimeoutMs;
    // The text for BodyTooLarge names 1 MiB literally and has to change together with this limit.
    request.MaxBodyBytes = cAresMaxReplyBytes;
    // Without a proxy of its own the query goes straight to the register,
    // whatever proxy the environment names; a proxy without a port takes
    // the one its text names.
    request.Proxy.Server = FProxyServer;
    request.Proxy.Port = FProxyPort;
    request.ProxyPortRequired = false;
    const THttpAnswer answer = HttpGet(request);
    switch (answer.Failure) {
    case THttpFailure::None:
        break;
    case THttpFailure::ReadTimeout:
        // Divided by 1000.0 and not by 1000, so that a limit shortened to 250 ms is shown as 0.25
        // s instead of 0.
        FErrStr = QStringLiteral("Registr ARES neodpověděl v časovém limitu (spojení %1 s, odpověď %2 s)")
                      .arg(FConnectTimeoutMs / 1000.0)
                      .arg(FReplyTimeoutMs / 1000.0);
        return false;
    case THttpFailure::BodyTooLarge:
        FErrStr = QStringLiteral("Odpověď registru ARES je větší než 1 MiB");
        return false;
    // Collects the remaining kinds of failure, also kinds added later, so that none of them passes
    // for a reply.
    default:
        FErrStr = QStringLiteral("Chyba spojení s registrem ARES: ") + answer.Message;
        return false;
    }
    // Reached only when the exchange itself worked; up to here Reply is left as the caller made
    // it.
    Reply.Status = answer.Status;
    Reply.StatusText = answer.StatusText();
    Reply.ContentType = answer.ContentType;
    Reply.Body = answer.Body;
    return true;
}

// Expects the count and the records side by side under the first child of the root. True with an
// empty list means that nothing was found.
bool tAresData::ParseReply()
{
    try {
        const IXmlNodePtr answer = FXml->DocumentElement()->GetChildNodes(0);
        const IXmlNodePtr count = answer ? answer->Find(QStringLiteral("are:Pocet_zaznamu")) : nullptr;
        if (!count) {
            FErrStr = cErrFormatDat;
            return false;
        }
        bool ok = false;
        // toInt gives 0 for a text that is not a number, so ok is needed to tell a damaged count
        // from a real zero.
        const int n = nodeText(count).trimmed().toInt(&ok);
        if (!ok || n < -1 || n > cAresMaxSubjects) {
            // More than were asked for: the count cannot be trusted to size anything.
            FErrStr = cErrFormatDat;
            return false;
        }
        // The range check above lets -1 through on purpose: it is the reply's sign of a failed
        // search and gets its own message.
        if (n == -1) {
            FErrStr = QStringLiteral("Chyba při hledání, doporučujeme upřesnit zadání !");
            return false;
        }
        // No match is a success. It must be settled before the search for a record, which would
        // otherwise report the missing record as an error.
        if (n == 0)
            return true;
        int first = -1;
        // The place of the first record is kept, not the node, because the following records are
        // reached by counting on from it.
        for (int i = 0; i < answer->ChildCount(); ++i)
            if (answer->GetChildNodes(i)->Name() == QLatin1String("are:Zaznam")) {
                first = i;
                break;
            }
        if (first < 0) {
            FErrStr = cErrFormatDat;
            return false;
        }
        // Record i is the node i places after the first record; a reply
        // shorter than its count leaves the missing entries cleared.
        FSubData.assign(size_t(n), tSubData());
        // With first = 2, four children and a count of 3, the nodes 2 and 3 are read and the third
        // subject stays blank, while Count still says 3.
        for (int i = 0; i < n && first + i < answer->ChildCount(); ++i)
            ReadRecord(answer->GetChildNodes(first + i), FSubData[size_t(i)]);
        return true;
    } catch (const std::exception& e) {
        // An exception may come in the middle of the records; those already read are dropped, so
        // that false never goes with a partial list.
        FSubData.clear();
        FErrStr = ExceptionText(e);
        return false;
    }
}

// Writes only what the record holds. Data must come in cleared, as a field whose node is missing
// keeps its value.
void tAresData::ReadRecord(const IXmlNodePtr& Record, tSubData& Data) const
{
    const auto child = [&Record](const char* Name) { return Record->Find(QString::fromLatin1(Name)); };
    if (const IXmlNodePtr n = child("are:ICO"))
        Data.ICO = nodeText(n);
    if (const IXmlNodePtr n = child("are:Obchodni_firma"))
        Data.ObchodniNazev = nodeText(n);
    if (const IXmlNodePtr n = child("are:Datum_vzniku")) {
        // "1995-03-07" splits into 1995, 3 and 7. A text that does not give exactly three parts
        // leaves the date at 0.
        const QStringList parts = nodeText(n).split(QLatin1Char('-'));
        if (parts.size() == 3) {
            // Parts that are not numbers read as 0, which no date has.
            TDateTime date = 0;
            Data.DatumVzniku = TryEncodeDate(parts[0].trimmed().toInt(), parts[1].trimmed().toInt(),
                                             parts[2].trimmed().toInt(), date)
                                   ? date
                                   : 0;
        }
    }
    // The code is in the first child of this node, not in the node itself, so a node without
    // children is passed over.
    if (const IXmlNodePtr n = child("are:Pravni_forma"); n && n->ChildCount() > 0) {
        bool ok = false;
        // toUShort refuses negative numbers and those above 65535, so the cast below cannot cut a
        // large number down to some other code.
        const uint v = nodeText(n->GetChildNodes(0)).trimmed().toUShort(&ok);
        Data.PravniForma = ok ? uint16_t(v) : 0;
    }
    if (const IXmlNodePtr n = child("are:Identifikace"); n && n->ChildCount() > 0) {
        const IXmlNodePtr address = n->GetChildNodes(0);
        // Pairs a node name with the member that takes its text; a further address field needs one
        // more row and no more code.
        struct TField
        {
            const char* Name;
            QString tSubData::* Field;
        };
        static const TField fields[] = {
            {"dtt:Nazev_okresu", &tSubData::Okres},          {"dtt:Nazev_obce", &tSubData::Obec},
            {"dtt:Nazev_casti_obce", &tSubData::CastObce},   {"dtt:Nazev_mestske_casti", &tSubData::MestCast},
            {"dtt:Nazev_ulice", &tSubData::Ulice},           {"dtt:Cislo_domovni", &tSubData::CisloDomovni},
            {"dtt:Cislo_orientacni", &tSubData::CisloOrient}, {"dtt:PSC", &tSubData::PSC},
        };
        // Node names are compared without regard to case, unknown ones are skipped, and of two
        // nodes with the same name the later one counts.
        for (int i = 0; i < address->ChildCount(); ++i) {
            const IXmlNodePtr item = address->GetChildNodes(i);
            for (const TField& f : fields)
                if (item->Name().compare(QLatin1String(f.Name), Qt::CaseInsensitive) == 0)
                    Data.*f.Field = nodeText(item);
        }
    }
    if (const IXmlNodePtr n = child("are:Priznaky_subjektu")) {
        // The 22nd flag tells insolvency.
        const QString flags = nodeText(n);
        // The 22nd flag has index 21. The length is tested first, so a shorter text means no
        // insolvency and is not read past its end.
        Data.Insolvence = flags.size() >= 22 && flags.at(21).toUpper() == QLatin1Char('E');
    }
}
