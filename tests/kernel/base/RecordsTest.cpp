/*
 * Checks four small record types: a two-part version, an error with its texts, a table name with
 * database and password, and a person's name split into parts. Where many inputs share one rule,
 * the cases sit in a table, and a parameterized test runs once per row; the rest are plain tests.
 * Expected texts are UTF-8 literals turned into QString by one helper before comparison. Several
 * types are checked in both directions, as text or a number is read into a record and written
 * back.
 */
#include "kernel/base/Records.h"

#include <gtest/gtest.h>

namespace recordstest {

namespace {

// The expected texts contain Czech letters, so they are decoded explicitly as UTF-8; a mere
// Latin-1 reading would split each accented letter in two.
QString u(const char* s) { return QString::fromUtf8(s); }

// --- TVersion ---------------------------------------------------------------

struct VersionTextCase
{
    const char* text;
    int makeMajor, makeMinor;   // by Make (StrToVersion)
    int convMajor, convMinor;   // by the plain text conversion
    // GoogleTest finds this by argument-dependent lookup and shows the text when a case fails;
    // without it the struct would be printed as raw bytes.
    friend void PrintTo(const VersionTextCase& c, std::ostream* o)
    {
        auto& os = *o;
        os << '"' << c.text << '"';
    }
};

// Carries no state; it ties the parameter type to the TEST_P below.
class VersionText : public ::testing::TestWithParam<VersionTextCase>
{
};

TEST_P(VersionText, ParsesByBothRules)
{
    const auto& c = GetParam();
    const TVersion m = TVersion::Make(u(c.text));
    EXPECT_EQ(m.Major, c.makeMajor) << c.text;
    EXPECT_EQ(m.Minor, c.makeMinor) << c.text;
    const TVersion v = TVersion::FromString(u(c.text));
    EXPECT_EQ(v.Major, c.convMajor) << c.text;
    EXPECT_EQ(v.Minor, c.convMinor) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Cases, VersionText,
                         ::testing::Values(VersionTextCase{"3", 3, 0, 0, 3},
                                           VersionTextCase{"2.15", 2, 15, 2, 15},
                                           VersionTextCase{"4.1.2.3", 4, 1, 4, 0},
                                           VersionTextCase{" 1 . 2 ", 1, 2, 1, 2},
                                           VersionTextCase{"x.7", 0, 7, 0, 7},
                                           VersionTextCase{"", 0, 0, 0, 0},
                                           VersionTextCase{"abc", 0, 0, 0, 0},
                                           VersionTextCase{"300.258", 44, 2, 44, 2}));

TEST(Version, ComparesMajorThenMinor)
{
    // The parts compare as whole numbers, so 1.10 is newer than 1.9, which a decimal reading would
    // reverse.
    EXPECT_GT(TVersion::Make(1, 10), TVersion::Make(1, 9));
    // The largest minor must not outweigh the next major.
    EXPECT_GT(TVersion::Make(2, 0), TVersion::Make(1, 255));
    EXPECT_LT(TVersion::Make(1, 255), TVersion::Make(2, 0));
    EXPECT_GE(TVersion::Make(3, 1), TVersion::Make(3, 1));
    EXPECT_LE(TVersion::Make(3, 1), TVersion::Make(3, 1));
    EXPECT_EQ(TVersion::Make(3, 1), TVersion::Make(u("3.1")));
    EXPECT_NE(TVersion::Make(3, 1), TVersion::Make(1, 3));
}

TEST(Version, SixteenBitFormHasMajorInTheHighByte)
{
    // The major counts 256 each: 4 * 256 = 1024, and 1 * 256 + 5 = 261 on the next line. Reading
    // back, 0x0A03 splits into 0x0A = 10 and 3.
    EXPECT_EQ(TVersion::Make(4, 0).ToWord(), 1024);
    EXPECT_EQ(TVersion::Make(1, 5).ToWord(), 261);
    const TVersion back = TVersion::FromWord(0x0A03);
    EXPECT_EQ(back.Major, 10);
    EXPECT_EQ(back.Minor, 3);
    // A minor of 200 uses the top bit of the low byte, so this would fail if the byte were
    // sign-extended on the way.
    EXPECT_EQ(TVersion::FromWord(TVersion::Make(7, 200).ToWord()), TVersion::Make(7, 200));
}

TEST(Version, TextAndNull)
{
    // The minor part is written even when it is zero.
    EXPECT_EQ(TVersion::Make(4, 0).ToString(), u("4.0"));
    EXPECT_EQ(TVersion::Make(2, 15).ToString(), u("2.15"));
    TVersion v = TVersion::Make(1, 2);
    EXPECT_TRUE(v.NotNull());
    v.Null();
    EXPECT_TRUE(v.IsNull());
    EXPECT_FALSE(v.NotNull());
}

TEST(Version, FileVersions)
{
    EXPECT_EQ(FileVersionToStr(TFileVersion{0, 0, 0, 0}), QString());
    EXPECT_EQ(FileVersionToStr(TFileVersion{4, 0, 0, 12}), u("4.0.0.12"));
    EXPECT_EQ(FileVersionToStr(TFileVersion{0, 0, 0, 1}), u("0.0.0.1"));
    EXPECT_EQ(FileVersionToVersion(TFileVersion{4, 2, 9, 9}), TVersion::Make(4, 2));
    // Only the low bytes of the first two parts survive: 0x0105 gives 5 and 0x0203 gives 3.
    EXPECT_EQ(FileVersionToVersion(TFileVersion{0x0105, 0x0203, 0, 0}), TVersion::Make(5, 3));
}

// --- TIdaError --------------------------------------------------------------

struct ErrorTextCase
{
    TidaErrorNumber number;
    const char* message;
    friend void PrintTo(const ErrorTextCase& c, std::ostream* o)
    {
        auto& os = *o;
        os << static_cast<int>(c.number);
    }
};

class ErrorText : public ::testing::TestWithParam<ErrorTextCase>
{
};

// With no database result and no extra info, both ways of getting the text must give the bare
// message without parentheses.
TEST_P(ErrorText, EveryNumberHasItsCzechMessage)
{
    const auto& c = GetParam();
    EXPECT_EQ(TIdaError(c.number).ToString(), u(c.message));
    EXPECT_EQ(IdaErrorToStr(TIdaError(c.number)), u(c.message));
}

// One row for each of the 51 numbers, in numeric order. A new error number needs a row here as
// well as the new count in the next test, because nothing ties the length of this table to that
// count.
INSTANTIATE_TEST_SUITE_P(
    AllNumbers, ErrorText,
    ::testing::Values(
        ErrorTextCase{idaNone, "bez chyby"}, ErrorTextCase{idaError, "neupřesněná chyba"},
        ErrorTextCase{idaTimeout, "vypršel časový limit"},
        ErrorTextCase{idaNotSupported, "funkce není podporována"},
        ErrorTextCase{idaNotImplemented, "globální rozhraní není implementováno"},
        ErrorTextCase{idaModuleNotCompatible, "chybná verze IDA DLL"},
        ErrorTextCase{idaForeignThread, "volání v cizím vlákně"},
        ErrorTextCase{idaConnTypeNotSupported, "typ spojení není podporován"},
        ErrorTextCase{idaConnInvalidParams, "chybné parametry připojení"},
        ErrorTextCase{idaConnInvalidUserPass, "neplatné přihlašovací jméno/heslo"},
        ErrorTextCase{idaConnNotEstablished, "spojení se serverem se nepodařilo navázat"},
        ErrorTextCase{idaConnInvalidServerVersion, "nekompatibilní verze serveru"},
        ErrorTextCase{idaConnLost, "spojení se serverem ztraceno"},
        ErrorTextCase{idaSessAlreadyExists, "připojení stejného jména již existuje"},
        ErrorTextCase{idaSessNotFound, "konfigurace připojení nebyla nalezena"},
        ErrorTextCase{idaSessNotImplemented, "implementace připojení není registrována"},
        ErrorTextCase{idaDbUnknown, "databáze neexistuje"},
        ErrorTextCase{idaDbInvalidName, "nesprávné jméno databáze"},
        ErrorTextCase{idaTransCorrupted, "porušená transakce"},
        ErrorTextCase{idaTblOldVersion, "zastaralá verze vnitřního formátu tabulky"},
        ErrorTextCase{idaTblUnknownVersion, "neznámá verze vnitřního formátu tabulky"},
        ErrorTextCase{idaTblUnknown, "tabulka neexistuje"},
        ErrorTextCase{idaTblOpened, "tabulka je používaná"},
        ErrorTextCase{idaTblCreate, "nelze založit tabulku"},
        ErrorTextCase{idaTblExists, "tabulka již existuje"},
        ErrorTextCase{idaTblNotExclusive, "tabulku používá jiný uživatel"},
        ErrorTextCase{idaTblInvalidName, "nesprávné jméno tabulky"},
        ErrorTextCase{idaTblInvalidFieldDef, "chybná definice polí"},
        ErrorTextCase{idaTblInvalidIndexDef, "chybná definice indexu"},
        ErrorTextCase{idaTblNoIndex, "index neexistuje"},
        ErrorTextCase{idaTblNoRecord, "záznam neexistuje"},
        ErrorTextCase{idaTblEmpty, "tabulka neobsahuje žádný záznam"},
        ErrorTextCase{idaTblBof, "kursor je na začátku tabulky"},
        ErrorTextCase{idaTblEof, "kursor je na konci tabulky"},
        ErrorTextCase{idaTblTestTypeFailed, "nesouhlasí typ tabulky"},
        ErrorTextCase{idaTblTestVersionDataFailed, "zastaralá verze tabulky"},
        ErrorTextCase{idaTblTestVersionProgramFailed, "verze tabulky je novější než verze programu"},
        ErrorTextCase{idaTblTestOwnerFailed, "nesouhlasí vlastník tabulky"},
        ErrorTextCase{idaTblTestAppFailed, "nesouhlasí název aplikace"},
        ErrorTextCase{idaTblTestRecSizeFailed, "nesouhlasí délka záznamu"},
        ErrorTextCase{idaTblTestStructureField, "nesouhlasí struktura tabulky"},
        ErrorTextCase{idaTblTestStructureIndex, "nesouhlasí struktura indexu"},
        ErrorTextCase{idaTblInvalidPassword, "chybné heslo"},
        ErrorTextCase{idaTblRestructureFailed, "chyba při restrukturalizaci tabulky"},
        ErrorTextCase{idaTblCannotReadBlob, "chyba při čtení blobu"},
        ErrorTextCase{idaTblCannotWriteBlob, "chyba při zápisu blobu"},
        ErrorTextCase{idaTblCannotWriteRecord, "chyba při zápisu záznamu"},
        ErrorTextCase{idaTblMapping, "chyba mapování záznamu"},
        ErrorTextCase{idaSqlCannotAlloc, "chyba při přípravě dotazu"},
        ErrorTextCase{idaSqlCannotPrepare, "chyba při analýze dotazu"},
        ErrorTextCase{idaSqlCannotExec, "chyba při vykonávání dotazu"}));

TEST(IdaError, EveryNumberIsCoveredAndNumberedInOrder)
{
    // The count and two fixed positions pin the numbering, so inserting a number in the middle
    // shifts them and fails here even if the messages still match.
    EXPECT_EQ(idaErrorNumberCount, 51);
    EXPECT_EQ(static_cast<int>(idaTblInvalidPassword), 42);
    EXPECT_EQ(static_cast<int>(idaTblUnknown), 21);
    for (int n = 0; n < idaErrorNumberCount; ++n)
        EXPECT_FALSE(IdaErrorMessage(static_cast<TidaErrorNumber>(n)).isEmpty()) << n;
    // The first number past the end has no message; it yields empty text instead of a neighbour's.
    EXPECT_TRUE(IdaErrorMessage(static_cast<TidaErrorNumber>(idaErrorNumberCount)).isEmpty());
}

TEST(IdaError, EqualityComparesTheNumberOnly)
{
    // Result 5 with info and result 0 without it still compare equal, so code that needs those
    // details must look at the fields itself.
    EXPECT_TRUE(TIdaError(idaTblUnknown, 5, u("x")) == TIdaError(idaTblUnknown, 0, QString()));
    EXPECT_TRUE(TIdaError(idaTblUnknown, 5, u("x")) != TIdaError(idaTblExists, 5, u("x")));
    // A default error equals the bare number idaNone, so success can be tested without building a
    // second error.
    EXPECT_TRUE(TIdaError() == idaNone);
    const TIdaError e = TIdaError::Make(idaTblCreate, -3, u("info"));
    EXPECT_EQ(e.Number, idaTblCreate);
    EXPECT_EQ(e.DbResult, -3);
    EXPECT_EQ(e.Info, u("info"));
    EXPECT_EQ(e.ToString(), u("nelze založit tabulku"));
}

// Input fields of an error and the complete text expected from them; that text also labels the
// case on failure.
struct ErrorToStrCase
{
    TidaErrorNumber number;
    int dbResult;
    const char* info;
    const char* expected;
    friend void PrintTo(const ErrorToStrCase& c, std::ostream* o)
    {
        auto& os = *o;
        os << c.expected;
    }
};

class ErrorToStr : public ::testing::TestWithParam<ErrorToStrCase>
{
};

TEST_P(ErrorToStr, AddsResultAndInfoAsPresent)
{
    const auto& c = GetParam();
    EXPECT_EQ(IdaErrorToStr(TIdaError(c.number, c.dbResult, u(c.info))), u(c.expected));
}

// A zero result and empty info leave no trace. A nonzero result, negative ones included, goes into
// parentheses, followed by a colon and the info when both are present. The row with percent signs
// shows that the info is inserted literally and not read as a format string.
INSTANTIATE_TEST_SUITE_P(
    Cases, ErrorToStr,
    ::testing::Values(ErrorToStrCase{idaTblUnknown, 0, "", "tabulka neexistuje"},
                      ErrorToStrCase{idaError, 12, "disk plný", "neupřesněná chyba (12: disk plný)"},
                      ErrorToStrCase{idaError, 12, "", "neupřesněná chyba (12)"},
                      ErrorToStrCase{idaError, -8710, "", "neupřesněná chyba (-8710)"},
                      ErrorToStrCase{idaTblExists, 0, "Nehody", "tabulka již existuje (Nehody)"},
                      ErrorToStrCase{idaTblExists, 0, "100% %s", "tabulka již existuje (100% %s)"}));

// --- TIdaFullName -----------------------------------------------------------

TEST(IdaFullName, SuffixAndPrefixGoInsideTemplateBrackets)
{
    // The same name with and without angle brackets, so that each operation can be compared on
    // both forms.
    const TIdaFullName tmpl = TIdaFullName::Make(u("data"), u("<Doc>"), u("pw"));
    const TIdaFullName plain = TIdaFullName::Make(u("data"), u("Doc"), u("pw"));
    // Results are computed while the table is built, and the loop below compares just the table
    // name. A suffix goes before the closing bracket and a prefix after the opening one. A lone
    // "<" is no bracketed name, so the suffix simply follows it. ExcludeSuffix cuts at the first
    // underscore, turning "Doc_a_b" into "Doc", and ChangeSuffix also works when there is no
    // suffix to replace.
    struct Case
    {
        TIdaFullName got;
        const char* table;
    } cases[] = {
        {tmpl + u("_2019"), "<Doc_2019>"},
        {plain + u("_2019"), "Doc_2019"},
        {u("Old") + tmpl, "<OldDoc>"},
        {u("Old") + plain, "OldDoc"},
        {TIdaFullName::Make(u("d"), u("<"), QString()) + u("_x"), "<_x"},
        {TIdaFullName::Make(u("d"), u("<Doc_2019>"), QString()).ExcludeSuffix(), "<Doc>"},
        {TIdaFullName::Make(u("d"), u("Doc_2019"), QString()).ExcludeSuffix(), "Doc"},
        {TIdaFullName::Make(u("d"), u("Doc"), QString()).ExcludeSuffix(), "Doc"},
        {TIdaFullName::Make(u("d"), u("<Doc>"), QString()).ExcludeSuffix(), "<Doc>"},
        {TIdaFullName::Make(u("d"), u("Doc_a_b"), QString()).ExcludeSuffix(), "Doc"},
        {TIdaFullName::Make(u("d"), u("<Doc_2019>"), QString()).ChangeSuffix(u("_2020")), "<Doc_2020>"},
        {TIdaFullName::Make(u("d"), u("Doc"), QString()).ChangeSuffix(u("_1")), "Doc_1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got.TableName, u(c.table));
    // Adding a suffix or prefix builds a new name that carries the database and password along.
    EXPECT_EQ((tmpl + u("_1")).DatabaseName, u("data"));
    EXPECT_EQ((u("x") + tmpl).Password, u("pw"));
}

TEST(IdaFullName, AsString)
{
    // The password stays out of the text, which makes this form usable in messages.
    EXPECT_EQ(TIdaFullName::Make(u("data"), u("roads"), u("secret")).AsString(), u("data->roads"));
}

// --- TUserName --------------------------------------------------------------

struct DecomposeCase
{
    const char* text;
    const char* prefix;
    const char* first;
    const char* last;
    const char* suffix;
    friend void PrintTo(const DecomposeCase& c, std::ostream* o)
    {
        auto& os = *o;
        os << '"' << c.text << '"';
    }
};

class Decompose : public ::testing::TestWithParam<DecomposeCase>
{
};

TEST_P(Decompose, SplitsIntoFourParts)
{
    const auto& c = GetParam();
    TUserName n;
    // Filled beforehand to prove that Decompose overwrites old content; cases with an empty prefix
    // would fail if it were left in place.
    n.Prefix = u("stale");
    n.Decompose(u(c.text));
    EXPECT_EQ(n.Prefix, u(c.prefix)) << c.text;
    EXPECT_EQ(n.First, u(c.first)) << c.text;
    EXPECT_EQ(n.Last, u(c.last)) << c.text;
    EXPECT_EQ(n.Suffix, u(c.suffix)) << c.text;
}

// Leading words ending in a dot form the prefix, and the last remaining word is the last name. The
// suffix is whatever follows the comma, or a trailing dotted word when no comma separates it. Thus
// a last name typed first with a comma puts the first name into the suffix. Repeated spaces shrink
// to one, a closed remark in parentheses is left out, and unpaired parentheses remain as ordinary
// words.
INSTANTIATE_TEST_SUITE_P(
    Cases, Decompose,
    ::testing::Values(DecomposeCase{"Ing. Jan Novák, CSc.", "Ing.", "Jan", "Novák", "CSc."},
                      DecomposeCase{"Petr Pavel Svoboda", "", "Petr Pavel", "Svoboda", ""},
                      DecomposeCase{"Jan Novák Ph.D.", "", "Jan", "Novák", "Ph.D."},
                      DecomposeCase{"Novák", "", "", "Novák", ""},
                      DecomposeCase{"", "", "", "", ""},
                      DecomposeCase{"  Prof.  Ing.   Jan   Novák  ", "Prof. Ing.", "Jan", "Novák", ""},
                      DecomposeCase{"Jan Novák (vedoucí) Ph.D.", "", "Jan", "Novák", "Ph.D."},
                      DecomposeCase{"Novák, Jan", "", "", "Novák", "Jan"},
                      DecomposeCase{"Jan Novák Ph.D.,", "", "Jan", "Novák", "Ph.D.,"},
                      DecomposeCase{"Jan ) Novák (", "", "Jan ) Novák", "(", ""}));

struct FullNameCase
{
    const char* prefix;
    const char* first;
    const char* last;
    const char* suffix;
    const char* expected;
};

// Prefix, first and last name are joined by single spaces, and the suffix follows after a comma
// and a space. A separator appears only between parts that exist, so a suffix alone has no leading
// comma.
TEST(UserName, FullNameLeavesOutEmptyParts)
{
    const FullNameCase cases[] = {
        {"", "", "Novák", "Ph.D.", "Novák, Ph.D."},
        {"", "", "", "", ""},
        {"Ing.", "Jan", "Novák", "CSc.", "Ing. Jan Novák, CSc."},
        {"Ing.", "", "Novák", "", "Ing. Novák"},
        {"", "Jan", "", "", "Jan"},
        {"", "", "", "MBA", "MBA"},
    };
    for (const FullNameCase& c : cases) {
        TUserName n{u(c.prefix), u(c.first), u(c.last), u(c.suffix)};
        EXPECT_EQ(n.FullName(), u(c.expected));
    }
}

// Holds for texts already in the form FullName writes. A suffix typed without a comma would come
// back with one, and repeated spaces would not return.
TEST(UserName, DecomposeThenJoinRoundTrips)
{
    for (const char* text : {"Ing. Jan Novák, CSc.", "Petr Pavel Svoboda", "MUDr. Eva Malá"}) {
        TUserName n;
        n.Decompose(u(text));
        EXPECT_EQ(n.FullName(), u(text));
    }
    TUserName n{u("a"), u("b"), u("c"), u("d")};
    n.Clear();
    // Comparing with a default record covers all four parts at once.
    EXPECT_EQ(n, TUserName());
}

} // namespace

} // namespace recordstest
