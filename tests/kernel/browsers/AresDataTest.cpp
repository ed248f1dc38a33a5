// The business-register lookup against a small HTTP server of the test on
// 127.0.0.1, which records the request lines and answers with replies of
// the register's form; the real register is never reached.
#include "kernel/base/UserSettings.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/browsers/AresData.h"
#include "support/LoopbackHttp.h"

#include <QHostAddress>
#include <QMutex>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <ostream>
#include <string>

namespace aresdatatest {

namespace {

// The test's HTTP server with the reply set for every request; a silent
// server keeps the connection open without a word until the client gives up.
class TFakeRegister
{
public:
    quint16 Port() const { return FServer.Port(); }
    // Sets the reply for the requests that follow and ends an earlier silence. The lock pairs with
    // the one in answer(), so a request sees the reply and the flag as they belong together.
    void SetReply(const QByteArray& Raw)
    {
        QMutexLocker lock(&FMutex);
        FReply = Raw;
        FSilent = false;
    }
    // The stored reply stays but is not sent while the flag is up; the next SetReply clears it.
    void SetSilent()
    {
        QMutexLocker lock(&FMutex);
        FSilent = true;
    }
    // Gives what has been recorded so far without waiting. That suits a query that was answered;
    // after one that gave up, the overload with a count is the one to use.
    QStringList Requests() const { return lines(FServer.Requests()); }
    // The requests once Count have come in, or after two seconds those there are.
    QStringList Requests(int Count) const { return lines(FServer.Requests(Count)); }

private:
    // Keeps just the request line of each request, in order of arrival. Latin-1 maps every byte to
    // one character, so even bytes that are no text, such as a TLS handshake, come through without
    // loss.
    static QStringList lines(const QList<TLoopbackRequest>& Requests)
    {
        QStringList result;
        for (const TLoopbackRequest& r : Requests)
            result << QString::fromLatin1(r.RequestLine);
        return result;
    }
    // Called by the server for each request. An empty reply with true says nothing and holds the
    // connection open; otherwise the stored reply goes out and the exchange ends.
    TLoopbackAction answer()
    {
        QMutexLocker lock(&FMutex);
        return FSilent ? TLoopbackAction{{}, true} : TLoopbackAction{FReply, false};
    }

    mutable QMutex FMutex;
    QByteArray FReply;
    bool FSilent = false;
    // Must stay the last member: members are built in the order of declaration, so the mutex and
    // the reply exist before the server can call the handler, and the server is destroyed before
    // them. The handler holds the address of this object, which therefore has to stay in place.
    TLoopbackHttp FServer{[this](const TLoopbackRequest&) { return answer(); }};
};

// Builds a raw reply. An empty ContentType leaves its header out. Without the length the end of
// the body is marked by the closing of the connection alone, so the client cannot know the size in
// advance.
QByteArray httpReply(const QByteArray& StatusLine, const QByteArray& ContentType, const QByteArray& Body,
                     bool WithLength = true)
{
    QByteArray r = StatusLine + "\r\n";
    if (!ContentType.isEmpty())
        r += "Content-Type: " + ContentType + "\r\n";
    // The length is counted on the encoded bytes, so accented letters in the body are counted as
    // the client will receive them.
    if (WithLength)
        r += "Content-Length: " + QByteArray::number(Body.size()) + "\r\n";
    return r + "Connection: close\r\n\r\n" + Body;
}

QByteArray xmlReply(const QByteArray& Body)
{
    return httpReply("HTTP/1.1 200 OK", "text/xml; charset=UTF-8", Body);
}

// A reply of the register: the answer element with the count, then the records.
QByteArray aresXml(const QString& Count, const QString& Records)
{
    // Count is put in as given and not taken from Records, which lets a case announce 3 and
    // deliver 2. Both texts are filled in by a single arg call, so a percent sign within Records
    // is not taken for a place marker.
    const QString text =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<are:Ares_odpovedi xmlns:are=\"http://wwwinfo.mfcr.cz/ares/xml_doc/schemas/ares/"
                       "ares_answer/v_1.0.1\" xmlns:dtt=\"http://wwwinfo.mfcr.cz/ares/xml_doc/schemas/ares/"
                       "ares_datatypes/v_1.0.4\" odpoved_typ=\"Standard\">\n"
                       "<are:Odpoved>\n"
                       "<are:Pocet_zaznamu>%1</are:Pocet_zaznamu>\n"
                       "<are:Typ_vyhledani>FREE</are:Typ_vyhledani>\n"
                       "%2"
                       "</are:Odpoved>\n"
                       "</are:Ares_odpovedi>\n")
            .arg(Count, Records);
    // The bytes have to be UTF-8, as the XML declaration above says so.
    return text.toUtf8();
}

// One "are:Zaznam" with the elements given (an empty text leaves one out).
struct TRecordXml
{
    // The defaults let a case name just the fields it needs. Designated initialisers must follow
    // the order of declaration, so moving a field here can break the cases that use it.
    QString Ico = {};
    QString Name = {};
    QString Founded = {};
    QString LegalForm = {};
    QString Flags = {};
    QString Street = {};
    QString HouseNo = {};
    QString OrientNo = {};
    QString Town = {};
    QString TownPart = {};
    QString Psc = {};
};

// Writes one record with its elements in a fixed order. Values go in as they are, without XML
// escaping, so a test value with an ampersand or a less-than sign would make the document
// malformed.
QString recordXml(const TRecordXml& R)
{
    // Leaves the whole element out for an empty value, so a case gets a missing element and not an
    // empty one. The name is used for both the opening and the closing tag.
    const auto element = [](const char* Name, const QString& Value) {
        return Value.isEmpty() ? QString() : QStringLiteral("<%1>%2</%1>\n").arg(QLatin1String(Name), Value);
    };
    QString r = QStringLiteral("<are:Zaznam>\n<are:Vyhledano_dle>OF</are:Vyhledano_dle>\n");
    r += element("are:Datum_vzniku", R.Founded);
    // Written by hand since the code sits one level deeper, in a Kod_PF element within
    // Pravni_forma.
    if (!R.LegalForm.isEmpty())
        r += QStringLiteral("<are:Pravni_forma><dtt:Kod_PF>%1</dtt:Kod_PF></are:Pravni_forma>\n").arg(R.LegalForm);
    r += element("are:Obchodni_firma", R.Name);
    r += element("are:ICO", R.Ico);
    // The district is the same in each record and cannot be set by a case; subject() expects this
    // very name, so the two must change together.
    r += QStringLiteral("<are:Identifikace><are:Adresa_ARES>\n<dtt:ID_adresy>1</dtt:ID_adresy>\n"
                        "<dtt:Nazev_okresu>Brno-město</dtt:Nazev_okresu>\n");
    r += element("dtt:Nazev_obce", R.Town);
    r += element("dtt:Nazev_casti_obce", R.TownPart);
    r += element("dtt:Nazev_ulice", R.Street);
    r += element("dtt:Cislo_domovni", R.HouseNo);
    r += element("dtt:Cislo_orientacni", R.OrientNo);
    r += element("dtt:PSC", R.Psc);
    r += QStringLiteral("</are:Adresa_ARES></are:Identifikace>\n");
    r += element("are:Priznaky_subjektu", R.Flags);
    return r + QStringLiteral("</are:Zaznam>\n");
}

// The subject expected from a record with just a number and a name. The district comes from the
// fixed part of recordXml; the other fields keep their defaults, and a case sets those it tests.
tSubData subject(const QString& Ico, const QString& Name)
{
    tSubData s;
    s.ICO = Ico;
    s.ObchodniNazev = Name;
    s.Okres = QStringLiteral("Brno-město");
    return s;
}

// Text for the failure message, since the comparison by itself would report no more than false.
// Okres is not printed and the address parts appear joined by Adresa(), so two lists that look
// alike here may still differ in one of those.
std::string describe(const TAresSubjects& Subjects)
{
    std::string r;
    for (const tSubData& s : Subjects)
        r += "{" + s.ICO.toStdString() + " \"" + s.ObchodniNazev.toStdString() + "\" " +
             std::to_string(s.DatumVzniku) + " " + std::to_string(s.PravniForma) + " \"" +
             s.Adresa().toStdString() + "\" " + (s.Insolvence ? "insolvent} " : "} ");
    return r;
}

// Points the program's setting of the register's address at the test's
// server for the life of the fixture, and puts back what was there.
class AresFixture : public ::testing::Test
{
protected:
    AresFixture()
    {
        // The old value has to be read before SetAddress overwrites it. The server is a member and
        // already has its port when this body runs.
        FSaved = OpenUserSettings()->value(cAresAddressSetting);
        SetAddress(QStringLiteral("http://127.0.0.1:%1").arg(Server.Port()));
    }
    ~AresFixture() override
    {
        // An invalid value means that the setting was not there at all. It is then removed again,
        // as writing something back would leave behind an entry that the settings did not have.
        if (FSaved.isValid())
            OpenUserSettings()->setValue(cAresAddressSetting, FSaved);
        else
            OpenUserSettings()->remove(cAresAddressSetting);
    }
    static void SetAddress(const QString& Address) { OpenUserSettings()->setValue(cAresAddressSetting, Address); }

    // Each test gets a server of its own, so the recorded requests begin empty and can be compared
    // as a whole list.
    TFakeRegister Server;

private:
    QVariant FSaved;
};

// One query with the reply served to it and everything expected from it. Subjects also gives the
// expected Count(). Requested is false just where the input must be refused before anything is
// sent.
struct ReplyCase
{
    const char* Name;
    QString Value;
    tAresFind Find;
    QByteArray Reply;
    bool Result;
    QString ErrStr;
    TAresSubjects Subjects;
    bool Requested = true;
};

// GoogleTest finds this by the namespace of its argument, so it has to stay beside ReplyCase;
// without it a failing case would be printed as raw bytes.
void PrintTo(const ReplyCase& c, std::ostream* os)
{
    *os << c.Name;
}

std::vector<ReplyCase> replyCases()
{
    // A reply that would succeed. It is also served to the case with two characters, so a query
    // wrongly sent there would show in the result as well as in the request count.
    const QByteArray one = xmlReply(aresXml(QStringLiteral("1"), recordXml({.Ico = QStringLiteral("25596641"),
                                                                            .Name = QStringLiteral("ABC s.r.o.")})));
    // The announced count decides the size of the list: with 3 announced and two records sent, the
    // third subject stays at its defaults, even without the district.
    TAresSubjects three = {subject(QStringLiteral("11111111"), QStringLiteral("První a.s.")),
                           subject(QStringLiteral("22222222"), QStringLiteral("Druhá v.o.s.")), tSubData()};
    tSubData full = subject(QStringLiteral("44444444"), QStringLiteral("Adresní s.r.o."));
    full.Ulice = QStringLiteral("Dlouhá");
    full.CisloDomovni = QStringLiteral("12");
    full.CisloOrient = QStringLiteral("5");
    full.Obec = QStringLiteral("Brno");
    full.CastObce = QStringLiteral("Líšeň");
    full.PSC = QStringLiteral("62800");
    // Like the full address but without the street and both numbers, whose elements recordXml then
    // leaves out.
    tSubData bare = subject(QStringLiteral("55555555"), QStringLiteral("Bez ulice"));
    bare.Obec = QStringLiteral("Brno");
    bare.CastObce = QStringLiteral("Líšeň");
    bare.PSC = QStringLiteral("62800");
    // No date is set here: 30 February does not exist, and such a date must give the default 0
    // without making the query fail.
    tSubData badDate = subject(QStringLiteral("66666666"), QStringLiteral("Špatné datum"));
    tSubData goodDate = subject(QStringLiteral("77777777"), QStringLiteral("Dobré datum"));
    // Counting on from there, January adds 31 days, so 1 February is 36923 and 3 February is
    // 36925.
    goodDate.DatumVzniku = 36925; // 3 February 2001: 36892 is 1 January 2001
    // Both strings of flags end in the letter E, but here it stands one place too early and must
    // not count. With 22 characters it does count, as a small letter in the next case and as a
    // capital in the test of the getters.
    tSubData flags21 = subject(QStringLiteral("88888888"), QStringLiteral("Krátké příznaky"));
    tSubData flags22 = subject(QStringLiteral("99999999"), QStringLiteral("V insolvenci"));
    flags22.Insolvence = true;
    tSubData sro = subject(QStringLiteral("12121212"), QStringLiteral("Eseró"));
    sro.PravniForma = 112;
    // A code without a text of its own is still kept as a number; the table of legal forms further
    // down expects an empty text for 999.
    tSubData unknownForm = subject(QStringLiteral("13131313"), QStringLiteral("Neznámá forma"));
    unknownForm.PravniForma = 999;

    // Some rows fix the order of the checks. The 404 comes as text/html and must still report its
    // status text, so the status is judged before the type; the page with status 200 fails on its
    // type. A count of 0 is a success without subjects, -1 has a message of its own, and 51 is
    // refused, being above the 50 that a query by name asks for. A count of 1 without any record
    // is an error, although a list that is merely short is not. NoCount renames the opening and
    // the closing tag, so the XML stays well formed.
    return {
        {"NameOfTwoCharacters", QStringLiteral("AB"), afNAME, one, false,
         QStringLiteral("Je nutné zadat nejméně 3 znaků názvu !"), {}, false},
        {"NameOfThreeCharacters", QStringLiteral("ABC"), afNAME, one, true, {},
         {subject(QStringLiteral("25596641"), QStringLiteral("ABC s.r.o."))}},
        {"CountZero", QStringLiteral("Nikdo"), afNAME, xmlReply(aresXml(QStringLiteral("0"), {})), true, {}, {}},
        {"CountMinusOne", QStringLiteral("a.s."), afNAME, xmlReply(aresXml(QStringLiteral("-1"), {})), false,
         QStringLiteral("Chyba při hledání, doporučujeme upřesnit zadání !"), {}},
        {"HtmlPage", QStringLiteral("25596641"), afICO,
         httpReply("HTTP/1.1 200 OK", "text/html; charset=UTF-8", "<html><body>Údržba</body></html>"), false,
         QStringLiteral("Chybný formát odpovědi"), {}},
        {"EmptyBody", QStringLiteral("25596641"), afICO, xmlReply({}), false, QStringLiteral("Prázdná odpověď"), {}},
        {"Status404", QStringLiteral("25596641"), afICO, httpReply("HTTP/1.1 404 Not Found", "text/html", "nic"),
         false, QStringLiteral("Not Found"), {}},
        {"DocumentElementWithoutChildren", QStringLiteral("25596641"), afICO,
         xmlReply("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<are:Ares_odpovedi odpoved_typ=\"Standard\">"
                  "</are:Ares_odpovedi>\n"),
         false, QStringLiteral("Chybný formát XML"), {}},
        {"NoCount", QStringLiteral("25596641"), afICO, xmlReply(aresXml(QStringLiteral("1"), {}).replace(
                                                            "Pocet_zaznamu", "Pocet_vet")),
         false, QStringLiteral("Chybný formát dat !"), {}},
        {"CountThreeWithTwoRecords", QStringLiteral("Druž"), afNAME,
         xmlReply(aresXml(QStringLiteral("3"),
                          recordXml({.Ico = QStringLiteral("11111111"), .Name = QStringLiteral("První a.s.")}) +
                              recordXml({.Ico = QStringLiteral("22222222"), .Name = QStringLiteral("Druhá v.o.s.")}))),
         true, {}, three},
        {"CountFiftyOne", QStringLiteral("Firma"), afNAME,
         xmlReply(aresXml(QStringLiteral("51"), recordXml({.Ico = QStringLiteral("1")}))), false,
         QStringLiteral("Chybný formát dat !"), {}},
        {"CountWithoutRecord", QStringLiteral("Firma"), afNAME, xmlReply(aresXml(QStringLiteral("1"), {})), false,
         QStringLiteral("Chybný formát dat !"), {}},
        {"InvalidDateIsZero", QStringLiteral("66666666"), afICO,
         xmlReply(aresXml(QStringLiteral("1"), recordXml({.Ico = QStringLiteral("66666666"),
                                                          .Name = QStringLiteral("Špatné datum"),
                                                          .Founded = QStringLiteral("2001-02-30")}))),
         true, {}, {badDate}},
        {"ValidDate", QStringLiteral("77777777"), afICO,
         xmlReply(aresXml(QStringLiteral("1"), recordXml({.Ico = QStringLiteral("77777777"),
                                                          .Name = QStringLiteral("Dobré datum"),
                                                          .Founded = QStringLiteral("2001-02-03")}))),
         true, {}, {goodDate}},
        {"FlagsOf21Characters", QStringLiteral("88888888"), afICO,
         xmlReply(aresXml(QStringLiteral("1"), recordXml({.Ico = QStringLiteral("88888888"),
                                                          .Name = QStringLiteral("Krátké příznaky"),
                                                          .Flags = QStringLiteral("NAAANANNNNNNNNNNNNNNE")}))),
         true, {}, {flags21}},
        {"FlagsOf22WithSmallE", QStringLiteral("99999999"), afICO,
         xmlReply(aresXml(QStringLiteral("1"), recordXml({.Ico = QStringLiteral("99999999"),
                                                          .Name = QStringLiteral("V insolvenci"),
                                                          .Flags = QStringLiteral("NAAANANNNNNNNNNNNNNNNe")}))),
         true, {}, {flags22}},
        {"LegalForm112", QStringLiteral("12121212"), afICO,
         xmlReply(aresXml(QStringLiteral("1"), recordXml({.Ico = QStringLiteral("12121212"),
                                                          .Name = QStringLiteral("Eseró"),
                                                          .LegalForm = QStringLiteral("112")}))),
         true, {}, {sro}},
        {"LegalForm999", QStringLiteral("13131313"), afICO,
         xmlReply(aresXml(QStringLiteral("1"), recordXml({.Ico = QStringLiteral("13131313"),
                                                          .Name = QStringLiteral("Neznámá forma"),
                                                          .LegalForm = QStringLiteral("999")}))),
         true, {}, {unknownForm}},
        {"AddressWithStreetAndNumbers", QStringLiteral("44444444"), afICO,
         xmlReply(aresXml(QStringLiteral("1"),
                          recordXml({.Ico = QStringLiteral("44444444"), .Name = QStringLiteral("Adresní s.r.o."),
                                     .Street = QStringLiteral("Dlouhá"), .HouseNo = QStringLiteral("12"),
                                     .OrientNo = QStringLiteral("5"), .Town = QStringLiteral("Brno"),
                                     .TownPart = QStringLiteral("Líšeň"), .Psc = QStringLiteral("62800")}))),
         true, {}, {full}},
        {"AddressWithoutStreetAndNumbers", QStringLiteral("55555555"), afICO,
         xmlReply(aresXml(QStringLiteral("1"),
                          recordXml({.Ico = QStringLiteral("55555555"), .Name = QStringLiteral("Bez ulice"),
                                     .Town = QStringLiteral("Brno"), .TownPart = QStringLiteral("Líšeň"),
                                     .Psc = QStringLiteral("62800")}))),
         true, {}, {bare}},
        {"MimeTypeInCapitals", QStringLiteral("25596641"), afICO,
         httpReply("HTTP/1.1 200 OK", "TEXT/XML",
                   aresXml(QStringLiteral("1"), recordXml({.Ico = QStringLiteral("25596641"),
                                                          .Name = QStringLiteral("ABC s.r.o.")}))),
         true, {}, {subject(QStringLiteral("25596641"), QStringLiteral("ABC s.r.o."))}},
    };
}

// AresFixture is already a Test, so just the parameter interface is added; TestWithParam would
// bring in Test as a base for the second time.
class AresReplies : public AresFixture, public ::testing::WithParamInterface<ReplyCase>
{
};

TEST_P(AresReplies, GiveResultTextAndSubjects)
{
    const ReplyCase& c = GetParam();
    // Has to come before Execute, which sends its request and reads the reply before it returns.
    Server.SetReply(c.Reply);
    tAresData ares;
    EXPECT_EQ(ares.Execute(c.Value, c.Find), c.Result);
    EXPECT_EQ(ares.ErrStr(), c.ErrStr);
    EXPECT_EQ(ares.Count(), int(c.Subjects.size()));
    EXPECT_TRUE(ares.Subjects() == c.Subjects) << describe(ares.Subjects()) << "instead of " << describe(c.Subjects);
    // Tells a refusal of the input, with no request, from a failure found in the reply, and shows
    // that a failed query is not tried again.
    EXPECT_EQ(Server.Requests().size(), c.Requested ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Register, AresReplies, ::testing::ValuesIn(replyCases()),
                         [](const ::testing::TestParamInfo<ReplyCase>& i) { return std::string(i.param.Name); });

TEST_F(AresFixture, NameArrivesPercentEncodedAsUtf8)
{
    // A count of 0 makes the query succeed without a record; this test is about the request lines
    // alone.
    Server.SetReply(xmlReply(aresXml(QStringLiteral("0"), {})));
    tAresData ares;
    EXPECT_TRUE(ares.Execute(QStringLiteral("A&B s.r.o."), afNAME)) << ares.ErrStr().toStdString();
    EXPECT_TRUE(ares.Execute(QStringLiteral("Čedok #1"), afNAME)) << ares.ErrStr().toStdString();
    // Left as it is, the ampersand would begin a new parameter and the number sign would cut off
    // the rest as a fragment. They become %26 and %23, a blank becomes %20, and the accented
    // capital becomes its two UTF-8 bytes, %C4%8C. The list also checks the order of the two
    // queries.
    EXPECT_EQ(Server.Requests(),
              QStringList({QStringLiteral("GET /cgi-bin/ares/darv_std.cgi?obchodni_firma=A%26B%20s.r.o."
                                          "&max_pocet=50&aktivni=true&czk=utf HTTP/1.1"),
                           QStringLiteral("GET /cgi-bin/ares/darv_std.cgi?obchodni_firma=%C4%8Cedok%20%231"
                                          "&max_pocet=50&aktivni=true&czk=utf HTTP/1.1")}));
}

TEST_F(AresFixture, CompanyNumberArrivesWithEightDigits)
{
    Server.SetReply(xmlReply(aresXml(QStringLiteral("0"), {})));
    tAresData ares;
    // Three digits are filled up with zeros from the left, 123 to 00000123; the full number in the
    // next query must pass unchanged.
    EXPECT_TRUE(ares.Execute(QStringLiteral("123"), afICO)) << ares.ErrStr().toStdString();
    EXPECT_TRUE(ares.Execute(QStringLiteral("25596641"), afICO)) << ares.ErrStr().toStdString();
    EXPECT_EQ(Server.Requests(),
              QStringList({QStringLiteral("GET /cgi-bin/ares/darv_std.cgi?ico=00000123&aktivni=true HTTP/1.1"),
                           QStringLiteral("GET /cgi-bin/ares/darv_std.cgi?ico=25596641&aktivni=true HTTP/1.1")}));
}

TEST_F(AresFixture, CompanyNumberOtherThanOneToEightDigitsSendsNothing)
{
    Server.SetReply(xmlReply(aresXml(QStringLiteral("0"), {})));
    tAresData ares;
    // A letter, nothing at all, nine digits, a sign and a blank inside. The sign and the blank
    // would slip through a check that merely converts the text to a number or trims it.
    for (const char* ico : {"12a", "", "123456789", "-123", "1 2"}) {
        EXPECT_FALSE(ares.Execute(QString::fromLatin1(ico), afICO)) << ico;
        EXPECT_EQ(ares.ErrStr(), QStringLiteral("IČ musí mít 1 až 8 číslic !")) << ico;
    }
    // Looked at once after the loop, so a single request from any of the five inputs would fail
    // it.
    EXPECT_TRUE(Server.Requests().isEmpty());
}

TEST_F(AresFixture, SilentRegisterEndsWithTheTimeOutAndTheCursorBack)
{
    Server.SetSilent();
    // The cursor belongs to the whole process, so the test puts back what it found for those that
    // run after it.
    const TCursor before = Screen::Cursor();
    // A shape other than the default, so that the check after the query can tell putting back the
    // earlier cursor from just resetting it to crDefault.
    Screen::SetCursor(crCross);
    tAresData ares;
    // The first limit is for the connection, the second for the answer, in milliseconds; the
    // message shows them in seconds, 200 as 0.2 and 400 as 0.4. The connection is made here, so it
    // is the second one that runs out.
    ares.SetTimeLimits(200, 400);
    EXPECT_FALSE(ares.Execute(QStringLiteral("25596641"), afICO));
    EXPECT_EQ(ares.ErrStr(), QStringLiteral("Registr ARES neodpověděl v časovém limitu (spojení 0.2 s, odpověď 0.4 s)"));
    EXPECT_EQ(ares.Count(), 0);
    EXPECT_EQ(Screen::Cursor(), crCross);
    Screen::SetCursor(before);
    // Waits for the record, since the silent server may note the request later than the client
    // gives up.
    EXPECT_EQ(Server.Requests(1).size(), 1);
}

TEST_F(AresFixture, ReplyAboveOneMebibyteIsRefused)
{
    // 1100 * 1024 blanks are 1126400 bytes, above the 1048576 of one MiB. They stand between the
    // elements, so the document is well formed and its size is the one thing to refuse.
    const QByteArray big = aresXml(QStringLiteral("0"), QString(1100 * 1024, QLatin1Char(' ')));
    ASSERT_GT(big.size(), cAresMaxReplyBytes);
    tAresData ares;
    // Announced by its length, and found out while it comes.
    for (const bool withLength : {true, false}) {
        Server.SetReply(httpReply("HTTP/1.1 200 OK", "text/xml", big, withLength));
        EXPECT_FALSE(ares.Execute(QStringLiteral("123"), afICO)) << withLength;
        EXPECT_EQ(ares.ErrStr(), QStringLiteral("Odpověď registru ARES je větší než 1 MiB")) << withLength;
    }
    // Exactly the limit is accepted.
    QByteArray limit = aresXml(QStringLiteral("0"), {});
    // Fills up with blanks just before the closing tag, by exactly the bytes that are missing. The
    // document stays well formed, and blanks there do not change its meaning.
    limit.insert(limit.indexOf("</are:Ares_odpovedi>"), QByteArray(cAresMaxReplyBytes - limit.size(), ' '));
    ASSERT_EQ(limit.size(), cAresMaxReplyBytes);
    // Sent without a length, so the count of received bytes has to accept equality with the limit.
    Server.SetReply(httpReply("HTTP/1.1 200 OK", "text/xml", limit, false));
    EXPECT_TRUE(ares.Execute(QStringLiteral("123"), afICO)) << ares.ErrStr().toStdString();
}

TEST_F(AresFixture, WithoutTheAddressNothingIsSent)
{
    // Undoes what the constructor of the fixture has set; its destructor still restores the value
    // from before the test.
    OpenUserSettings()->remove(cAresAddressSetting);
    tAresData ares;
    EXPECT_EQ(ares.UrlICO(), QString());
    EXPECT_FALSE(ares.Execute(QStringLiteral("123"), afICO));
    EXPECT_EQ(ares.ErrStr(), QStringLiteral("Adresa registru ARES není nastavena !"));
    EXPECT_FALSE(ares.Execute(QStringLiteral("Firma"), afNAME));
    EXPECT_EQ(ares.ErrStr(), QStringLiteral("Adresa registru ARES není nastavena !"));
    // The server is running all the while, so an empty list shows that the queries stopped at the
    // missing setting and did not fail on the way.
    EXPECT_TRUE(Server.Requests().isEmpty());
}

TEST_F(AresFixture, AddressGoesInFrontOfPathAndQuery)
{
    // The address ends in a slash, and the expected URLs have a single one before the path. The
    // fixture's own address has none and leads to the same path.
    SetAddress(QStringLiteral("https://rejstrik.example/"));
    tAresData ares;
    // The %s is the place for the value asked for and is still unfilled here; no query is sent in
    // this test.
    EXPECT_EQ(ares.UrlICO(), QStringLiteral("https://rejstrik.example/cgi-bin/ares/darv_std.cgi?ico=%s&aktivni=true"));
    EXPECT_EQ(ares.UrlName(), QStringLiteral("https://rejstrik.example/cgi-bin/ares/darv_std.cgi"
                                             "?obchodni_firma=%s&max_pocet=50&aktivni=true&czk=utf"));
}

TEST_F(AresFixture, QueryGoesThroughTheProxyGiven)
{
    SetAddress(QStringLiteral("http://rejstrik.example"));
    Server.SetReply(xmlReply(aresXml(QStringLiteral("0"), {})));
    // Here the test's server plays the proxy. The host in the address is a reserved name, so the
    // reply can come through the proxy alone, and the request line must carry the whole address.
    tAresData ares(QStringLiteral("127.0.0.1"), Server.Port());
    EXPECT_TRUE(ares.Execute(QStringLiteral("123"), afICO)) << ares.ErrStr().toStdString();
    EXPECT_EQ(Server.Requests(),
              QStringList({QStringLiteral("GET http://rejstrik.example/cgi-bin/ares/darv_std.cgi"
                                          "?ico=00000123&aktivni=true HTTP/1.1")}));
}

TEST_F(AresFixture, HttpsAddressIsUsedAsGiven)
{
    // The test's server speaks plain HTTP: what arrives is the start of a
    // TLS handshake, never a request line, and the query fails.
    SetAddress(QStringLiteral("https://127.0.0.1:%1").arg(Server.Port()));
    Server.SetSilent();
    tAresData ares;
    // Short limits, as the silent server will not answer the handshake and the query would
    // otherwise wait for the usual ones.
    ares.SetTimeLimits(300, 300);
    EXPECT_FALSE(ares.Execute(QStringLiteral("123"), afICO));
    // Any text will do here; which step of the connection fails first is left open.
    EXPECT_FALSE(ares.ErrStr().isEmpty());
    // The server records what came once the client has given up.
    const QStringList requests = Server.Requests(1);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_FALSE(requests.first().startsWith(QStringLiteral("GET")));
}

TEST_F(AresFixture, UnreachableRegisterGivesTheConnectionError)
{
    quint16 closed = 0;
    {
        // The inner block ends the life of the probe, which frees the port before the query. Kept
        // open, the probe would let the connection succeed and the error expected here would not
        // come.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closed = probe.serverPort();
    }
    SetAddress(QStringLiteral("http://127.0.0.1:%1").arg(closed));
    tAresData ares;
    EXPECT_FALSE(ares.Execute(QStringLiteral("123"), afICO));
    // Just the beginning is compared, as the cause after the colon is not fixed by this test.
    EXPECT_TRUE(ares.ErrStr().startsWith(QStringLiteral("Chyba spojení s registrem ARES: "))) << ares.ErrStr().toStdString();
    EXPECT_EQ(ares.Count(), 0);
}

TEST_F(AresFixture, GettersBeyondCountGiveEmptyValues)
{
    // Fills every element that recordXml can write, so each getter has a value to return that
    // differs from its empty one.
    Server.SetReply(xmlReply(aresXml(
        QStringLiteral("1"),
        recordXml({.Ico = QStringLiteral("25596641"), .Name = QStringLiteral("ABC s.r.o."),
                   .Founded = QStringLiteral("2001-02-03"), .LegalForm = QStringLiteral("121"),
                   .Flags = QStringLiteral("NAAANANNNNNNNNNNNNNNNE"), .Street = QStringLiteral("Dlouhá"),
                   .HouseNo = QStringLiteral("12"), .OrientNo = QStringLiteral("5"), .Town = QStringLiteral("Brno"),
                   .TownPart = QStringLiteral("Líšeň"), .Psc = QStringLiteral("62800")}))));
    tAresData ares;
    ASSERT_TRUE(ares.Execute(QStringLiteral("25596641"), afICO)) << ares.ErrStr().toStdString();
    EXPECT_EQ(ares.GetICO(0), QStringLiteral("25596641"));
    EXPECT_EQ(ares.GetObchodniNazev(0), QStringLiteral("ABC s.r.o."));
    EXPECT_EQ(ares.GetOkres(0), QStringLiteral("Brno-město"));
    EXPECT_EQ(ares.GetObec(0), QStringLiteral("Brno"));
    EXPECT_EQ(ares.GetCastObce(0), QStringLiteral("Líšeň"));
    EXPECT_EQ(ares.GetUlice(0), QStringLiteral("Dlouhá"));
    EXPECT_EQ(ares.GetCisloDomovni(0), QStringLiteral("12"));
    EXPECT_EQ(ares.GetOrient(0), QStringLiteral("5"));
    EXPECT_EQ(ares.GetPSC(0), QStringLiteral("62800"));
    // The same day as in the ValidDate case, given as a day number.
    EXPECT_EQ(ares.GetDatumVzniku(0), 36925);
    EXPECT_EQ(ares.GetKodPravniFormy(0), 121);
    EXPECT_TRUE(ares.GetInsolvence(0));
    EXPECT_FALSE(ares.XmlData().isEmpty());
    // With one subject, 1 is the first index past the end and 255 the largest the index type can
    // hold. Both must give empty values, zeros and false, and not read outside the list.
    for (const uint8_t i : {uint8_t(1), uint8_t(255)}) {
        EXPECT_EQ(ares.GetICO(i), QString()) << int(i);
        EXPECT_EQ(ares.GetObchodniNazev(i), QString()) << int(i);
        EXPECT_EQ(ares.GetPSC(i), QString()) << int(i);
        EXPECT_EQ(ares.GetDatumVzniku(i), 0) << int(i);
        EXPECT_EQ(ares.GetKodPravniFormy(i), 0) << int(i);
        EXPECT_FALSE(ares.GetInsolvence(i)) << int(i);
        EXPECT_TRUE(ares.GetSubject(i) == tSubData()) << int(i);
    }
    // A failed query leaves no subjects behind.
    Server.SetReply(httpReply("HTTP/1.1 500 Internal Server Error", "text/plain", "x"));
    EXPECT_FALSE(ares.Execute(QStringLiteral("25596641"), afICO));
    EXPECT_EQ(ares.ErrStr(), QStringLiteral("Internal Server Error"));
    EXPECT_EQ(ares.Count(), 0);
    EXPECT_EQ(ares.GetICO(0), QString());
}

struct LegalFormCase
{
    int Kod;
    const char* Text;
};

// Prints the code alone, which is enough to find the row in the table.
void PrintTo(const LegalFormCase& c, std::ostream* os)
{
    *os << c.Kod;
}

class LegalForms : public ::testing::TestWithParam<LegalFormCase>
{
};

TEST_P(LegalForms, TextOfTheCode)
{
    // The text can be asked for through either class, and both ways must agree for each code. The
    // expected text is read as UTF-8 because the table holds plain char strings with accents.
    EXPECT_EQ(tSubData::PopisPravniFormy(GetParam().Kod), QString::fromUtf8(GetParam().Text));
    EXPECT_EQ(tAresData::GetPopisPravniFormy(GetParam().Kod), QString::fromUtf8(GetParam().Text));
}

// Codes without an entry must give an empty text and not an error: 0, then 99 just below the first
// code listed here, and 999.
INSTANTIATE_TEST_SUITE_P(Table, LegalForms,
                         ::testing::Values(LegalFormCase{100, "Podnikající osoba tuzemská"},
                                           LegalFormCase{112, "Společnost s ručením omezeným"},
                                           LegalFormCase{121, "Akciová společnost"},
                                           LegalFormCase{361, "Veřejnoprávní instituce (ČT,ČRo,ČTK)"},
                                           LegalFormCase{950, "Subjekt právním řádem výslovně neupravený"},
                                           LegalFormCase{0, ""}, LegalFormCase{99, ""}, LegalFormCase{999, ""}),
                         [](const ::testing::TestParamInfo<LegalFormCase>& i) {
                             // The name may hold just letters, digits and underscores and must
                             // differ between rows, so it is made from the code, for example
                             // Code112, and not from the text.
                             return "Code" + std::to_string(i.param.Kod);
                         });

// The six parts of an address and the line expected from them. An empty string stands for a part
// that is not known.
struct AddressCase
{
    const char* Name;
    const char* Street;
    const char* House;
    const char* Orient;
    const char* Town;
    const char* Part;
    const char* Psc;
    const char* Expected;
};

void PrintTo(const AddressCase& c, std::ostream* os)
{
    *os << c.Name;
}

class SubjectAddress : public ::testing::TestWithParam<AddressCase>
{
};

TEST_P(SubjectAddress, ReadsAsOneLine)
{
    const AddressCase& c = GetParam();
    // Just the parts of the address are filled in; the number, the name and the district stay at
    // their defaults, as the address line must not depend on them.
    tSubData s;
    s.Ulice = QString::fromUtf8(c.Street);
    s.CisloDomovni = QString::fromUtf8(c.House);
    s.CisloOrient = QString::fromUtf8(c.Orient);
    s.Obec = QString::fromUtf8(c.Town);
    s.CastObce = QString::fromUtf8(c.Part);
    s.PSC = QString::fromUtf8(c.Psc);
    EXPECT_EQ(s.Adresa(), QString::fromUtf8(c.Expected));
}

// A separator may appear only where it has something to separate. With both numbers they are
// joined by a slash, 12 and 5 to 12/5, while 7 or 3a alone stands without one. Without a town the
// dash before its part goes too, and with nothing filled in the line is empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, SubjectAddress,
    ::testing::Values(AddressCase{"Everything", "Dlouhá", "12", "5", "Brno", "Líšeň", "62800", "Dlouhá12/5, Brno - Líšeň 62800"},
                      AddressCase{"NoStreetNoNumbers", "", "", "", "Brno", "Líšeň", "62800", " - Líšeň 62800"},
                      AddressCase{"OnlyPostalCode", "", "", "", "Brno", "", "62800", " 62800"},
                      AddressCase{"HouseNumberOnly", "Krátká", "7", "", "Praha", "", "", "Krátká7, Praha"},
                      AddressCase{"OrientationNumberOnly", "", "", "3a", "Jihlava", "", "", "3a, Jihlava"},
                      AddressCase{"PartWithoutTown", "Nová", "1", "", "", "Horní", "", "Nová1, Horní"},
                      AddressCase{"Nothing", "", "", "", "", "", "", ""}),
    [](const ::testing::TestParamInfo<AddressCase>& i) { return std::string(i.param.Name); });

} // namespace

} // namespace aresdatatest
