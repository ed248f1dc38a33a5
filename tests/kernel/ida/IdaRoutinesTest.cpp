/*
 * Checks the helpers around IDA errors, names and SQL literals without opening a database: each
 * test hands a routine fixed input and compares the exact text or error number it gives back.
 * Errors are followed both ways, from a TIdaError to its Czech message and from a thrown exception
 * back to a TIdaError. The name tests split and join at the arrow and reduce free text to narrower
 * character sets. The last test closes shared objects and reads the log file back, so it first
 * points the logger into a temporary directory.
 */
#include "kernel/base/Log.h"
#include "kernel/base/DateTime.h"
#include "kernel/ida/IdaRoutines.h"
#include "kernel/ida/IdaSession.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace idaroutinestest {

namespace {

TEST(IdaErrors, EveryNumberHasItsCzechMessage)
{
    // The position in this array is the error number, so an entry must be inserted at the place of
    // its number in TidaErrorNumber; appending it out of order shifts every later comparison.
    const char16_t* messages[] = {
        u"bez chyby", u"neupřesněná chyba", u"vypršel časový limit", u"funkce není podporována",
        u"globální rozhraní není implementováno", u"chybná verze IDA DLL", u"volání v cizím vlákně",
        u"typ spojení není podporován", u"chybné parametry připojení", u"neplatné přihlašovací jméno/heslo",
        u"spojení se serverem se nepodařilo navázat", u"nekompatibilní verze serveru",
        u"spojení se serverem ztraceno", u"připojení stejného jména již existuje",
        u"konfigurace připojení nebyla nalezena", u"implementace připojení není registrována",
        u"databáze neexistuje", u"nesprávné jméno databáze", u"porušená transakce",
        u"zastaralá verze vnitřního formátu tabulky", u"neznámá verze vnitřního formátu tabulky",
        u"tabulka neexistuje", u"tabulka je používaná", u"nelze založit tabulku", u"tabulka již existuje",
        u"tabulku používá jiný uživatel", u"nesprávné jméno tabulky", u"chybná definice polí",
        u"chybná definice indexu", u"index neexistuje", u"záznam neexistuje",
        u"tabulka neobsahuje žádný záznam", u"kursor je na začátku tabulky", u"kursor je na konci tabulky",
        u"nesouhlasí typ tabulky", u"zastaralá verze tabulky", u"verze tabulky je novější než verze programu",
        u"nesouhlasí vlastník tabulky", u"nesouhlasí název aplikace", u"nesouhlasí délka záznamu",
        u"nesouhlasí struktura tabulky", u"nesouhlasí struktura indexu", u"chybné heslo",
        u"chyba při restrukturalizaci tabulky", u"chyba při čtení blobu", u"chyba při zápisu blobu",
        u"chyba při zápisu záznamu", u"chyba mapování záznamu", u"chyba při přípravě dotazu",
        u"chyba při analýze dotazu", u"chyba při vykonávání dotazu"};
    // Stops the test before the loop when the number of errors and of messages differ; with too
    // few messages the loop would read past the end of the array.
    ASSERT_EQ(std::size(messages), size_t(idaErrorNumberCount));
    for (int n = 0; n < idaErrorNumberCount; ++n) {
        const TIdaError e{TidaErrorNumber(n)};
        EXPECT_EQ(IdaErrorToStr(e), QString::fromUtf16(messages[n])) << n;
        // The exception carries the same error and says the same.
        const EidaException ex(TidaErrorNumber(n), 0, QString());
        EXPECT_EQ(ex.Message(), QString::fromUtf16(messages[n]));
        EXPECT_EQ(ExceptionToIdaError(ex).Number, TidaErrorNumber(n));
    }
}

TEST(IdaErrors, ComposedTexts)
{
    // Details follow the message in parentheses: the result code and the info joined by a colon,
    // the code alone when the info is empty, the info alone when the code is 0.
    EXPECT_EQ(IdaErrorToStr(TIdaError(idaError, 12, QStringLiteral("T"))), QStringLiteral("neupřesněná chyba (12: T)"));
    EXPECT_EQ(IdaErrorToStr(TIdaError(idaTblUnknown, 10024, QString())), QStringLiteral("tabulka neexistuje (10024)"));
    EXPECT_EQ(IdaErrorToStr(TIdaError(idaTblUnknown, 0, QStringLiteral("roads"))),
              QStringLiteral("tabulka neexistuje (roads)"));
    // The exception composes its message by the same rule and still keeps the raw result code in
    // Error.DbResult.
    const EidaException e(idaTblNoRecord, 8710, QStringLiteral("x"));
    EXPECT_EQ(e.Message(), QStringLiteral("záznam neexistuje (8710: x)"));
    EXPECT_EQ(e.ClassName(), QStringLiteral("EidaException"));
    EXPECT_EQ(e.Error.DbResult, 8710);
}

TEST(IdaErrors, CheckAndConvert)
{
    // The error number alone decides: with idaNone, a nonzero result code and a text do not make
    // an error.
    EXPECT_NO_THROW(CheckIdaError(idaNone, 5, QStringLiteral("whatever")));
    try {
        CheckIdaError(idaTblExists, 13060, QStringLiteral("t"));
        // Reached if CheckIdaError returns; without it the test would pass although the checks in
        // the handler never ran.
        ADD_FAILURE();
    } catch (const EidaException& e) {
        EXPECT_EQ(e.Error.Number, idaTblExists);
        EXPECT_EQ(e.Error.Info, QStringLiteral("t"));
    }
    EXPECT_THROW(CheckIdaErrorRec(TIdaError(idaTimeout)), EidaException);
    // Neither of these two exceptions carries an IDA error number, so both come out as the general
    // idaError.
    EXPECT_EQ(ExceptionToIdaError(EConvertError(QStringLiteral("x"))).Number, idaError);
    EXPECT_EQ(ExceptionToIdaError(std::runtime_error("x")).Number, idaError);
    try {
        throw EidaException(idaTblOpened, 10031);
    } catch (...) {
        // Takes no argument, so it has to be called inside a handler, while the exception is still
        // current.
        EXPECT_EQ(CurrentExceptionToIdaError().DbResult, 10031);
    }
}

// One full name and the two parts expected from it. The pointers refer to string literals, so
// copies of a case stay valid.
struct NameCase
{
    const char16_t* in;
    const char16_t* db;
    const char16_t* table;
};

// GoogleTest finds this function by argument-dependent lookup and shows the input name in its
// reports instead of the bytes of the struct.
void PrintTo(const NameCase& c, std::ostream* os) { *os << '"' << QString::fromUtf16(c.in).toStdString() << '"'; }

class IdaNames : public testing::TestWithParam<NameCase>
{
};

TEST_P(IdaNames, SplitAtTheFirstArrow)
{
    const TIdaFullName n = StrToIdaFullName(QString::fromUtf16(GetParam().in));
    EXPECT_EQ(n.DatabaseName, QString::fromUtf16(GetParam().db));
    EXPECT_EQ(n.TableName, QString::fromUtf16(GetParam().table));
    // The arrow form has no place for a password, so splitting leaves it empty.
    EXPECT_TRUE(n.Password.isEmpty());
}

// The first arrow divides and later ones belong to the table: "a->b->c" gives "a" and "b->c".
// Without an arrow the whole text is the table name.
INSTANTIATE_TEST_SUITE_P(Cases, IdaNames,
                         testing::Values(NameCase{u"data->roads", u"data", u"roads"},
                                         NameCase{u"a->b->c", u"a", u"b->c"},
                                         NameCase{u"->t", u"", u"t"}, NameCase{u"plain", u"", u"plain"}));

TEST(IdaNameRoutines, FormatsAndSafeNames)
{
    EXPECT_EQ(FormatIdaName(QStringLiteral("data"), QStringLiteral("roads")), QStringLiteral("data->roads"));
    // The password "p" does not reach the text, so a name turned into text and split again has
    // lost it.
    EXPECT_EQ(IdaFullNameToStr(MakeIdaFullName(QStringLiteral("d"), QStringLiteral("t"), QStringLiteral("p"))),
              QStringLiteral("d->t"));
    // A plain ASCII name is lowered and its underscore becomes a hyphen. In the next case Č, í and
    // the space each become one underscore, giving "__slo_2".
    EXPECT_EQ(StrToXmlName(QStringLiteral("Cislo_Nehody")), QStringLiteral("cislo-nehody"));
    EXPECT_EQ(StrToXmlName(QStringLiteral("Číslo 2")), QStringLiteral("__slo_2"));
    EXPECT_EQ(StrToSafeAscii(QStringLiteral("Žluťoučký kůň.txt")), QStringLiteral("Zlutoucky kunxtxt"));
    // The characters between a and b are replaced one for one by x, so the length is kept; those
    // after b pass unchanged.
    EXPECT_EQ(StrToSafeAscii(QStringLiteral("a\"'*,./:;<=>?\\|`b@!#$%&()+-[]^_{}~")),
              QStringLiteral("axxxxxxxxxxxxxxxb@!#$%&()+-[]^_{}~"));
    EXPECT_EQ(StrToSafeAscii(QStringLiteral("ĹĽŔÔÄÖÜ ĺľŕôäöü")), QStringLiteral("LLROAOU llroaou"));
    // Brackets go only as a pair around the text: a lone "<" or a mere closing ">" stays, while
    // "<>" leaves nothing.
    EXPECT_EQ(StripAngleBrackets(QStringLiteral("<")), QStringLiteral("<"));
    EXPECT_EQ(StripAngleBrackets(QStringLiteral("<Doc>")), QStringLiteral("Doc"));
    EXPECT_EQ(StripAngleBrackets(QStringLiteral("<>")), QString());
    EXPECT_EQ(StripAngleBrackets(QStringLiteral("Doc>")), QStringLiteral("Doc>"));
}

TEST(IdaSqlRoutines, LiteralsAndLists)
{
    EXPECT_EQ(DateTimeToSqlStr(EncodeDateTime(2021, 3, 5, 14, 7, 9, 0)),
              QStringLiteral("TIMESTAMP '2021-03-05 14:07:09'"));
    EXPECT_EQ(DateToSqlStr(EncodeDate(2021, 3, 5)), QStringLiteral("DATE '2021-03-05'"));
    // Quotes inside items are doubled: an item never ends the literal early.
    EXPECT_EQ(StrArrayToSqlList({QStringLiteral("a"), QStringLiteral("O'Neil")}), QStringLiteral("'a','O''Neil'"));
    // The calculated field stands between two data fields, so skipping it must not leave a doubled
    // comma.
    const TidaFields fields = MakeIdaFields({TidaField::Make("A", "", idaInt32, 0, fmData, ""),
                                             TidaField::Make("C", "", idaInt32, 0, fmCalculated, ""),
                                             TidaField::Make("B", "", idaInt32, 0, fmData, "")});
    EXPECT_EQ(AliasedFieldList(fields, QStringLiteral("t")), QStringLiteral("t.A, t.B"));
    EXPECT_TRUE(AliasedFieldList({}, QStringLiteral("t")).isEmpty());
}

// Counts its Close calls, which tells real closing from a mere release of the pointer.
class Closable : public TidaDataObject
{
public:
    void Close() override { ++Closed; }
    int Closed = 0;
};

TEST(IdaCloseAndNil, ClosesDataObjectsAndRefusesOthers)
{
    QTemporaryDir dir;
    SetLogFileName(dir.filePath(QStringLiteral("t.log")));
    auto c = std::make_shared<Closable>();
    // A second owner keeps the object alive after CloseAndNil empties c, so that Closed can still
    // be read.
    auto keep = c;
    CloseAndNil(c);
    EXPECT_FALSE(c);
    EXPECT_EQ(keep->Closed, 1);
    auto other = std::make_shared<QString>(QStringLiteral("x"));
    // A QString is no data object: its pointer is emptied all the same, and the refusal shows in
    // the log read below.
    CloseAndNil(other);
    EXPECT_FALSE(other);
    std::shared_ptr<Closable> none;
    CloseAndNil(none);
    QFile log(dir.filePath(QStringLiteral("t.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(QStringLiteral("CloseAndNil: Source nen")));
    SetLogFileName(QString());
}

} // namespace

} // namespace idaroutinestest
