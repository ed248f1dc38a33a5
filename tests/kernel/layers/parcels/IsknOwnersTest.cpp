// The owners of the cadastre's ownership sheets on the fixture's store: the
// relations of a sheet and their shares, the subjects they name, the name,
// address and identification texts of a subject (plain and HTML), the full,
// limited and short owners texts, and the parcels a subject owns.
#include "CadastreFixture.h"
#include "kernel/layers/parcels/IsknCodebook.h"
#include "kernel/ida/IdaRoutines.h"
#include "kernel/layers/parcels/IsknOwners.h"

#include <ostream>
#include <vector>

namespace isknownerstest {

namespace {

// Expected texts join their lines with the library's own constant, so these cases check where a
// line breaks and not which characters break it.
const QString LB = OwnerLineBreak;

// Decodes the Czech literals from UTF-8, so the lengths worked out below count characters and not
// bytes: "Novák" is 5 characters long, though it takes 6 bytes.
QString U(const char* Text) { return QString::fromUtf8(Text); }
QString Blanks(int Count) { return QString(Count, u' '); }

// A fresh store for each test, so a test may delete tables or add relations without touching the
// next one. The sheets are T1, T2 and so on; S1, F1 and C1 are a person, a firm and a couple who
// hold shares in T1.
class Owners : public CadastreStore
{
protected:
    void SetUp() override
    {
        // The override replaces the base version, so the base must be called here, and before the
        // rows are added to the store it sets up.
        CadastreStore::SetUp();
        AddAsc();
        Standard();
        StandardOwners();
    }
    // VLA and OPSUB as the owners texts are handed them.
    void OpenTables()
    {
        Vla = OpenIsknTable(btVLA, 0, false);
        Sub = OpenIsknTable(btOPSUB, 0, false);
        // ASSERT_TRUE leaves the function with a plain return, so a helper that uses it has to
        // return void.
        ASSERT_TRUE(Vla && Sub);
    }
    void TearDown() override
    {
        // The handles are closed while the store still exists, hence before the base tears it
        // down. Tests that never call OpenTables arrive here with both pointers null.
        CloseAndNil(Vla);
        CloseAndNil(Sub);
        CadastreStore::TearDown();
    }
    IidaTablePtr Vla;
    IidaTablePtr Sub;
};

QStringList SubjectIds(const tOpSubBases& Recs)
{
    QStringList ids;
    for (const tOpSubBase& r : Recs)
        ids << r.Id;
    return ids;
}

// A subject of the test's own, not stored.
tOpSubBase Subject(uint8_t Kind, const char* Before, const char* Surname, const char* Name, const char* After,
                   const char* Rc, const char* Business = "")
{
    // Fields without a parameter, such as ICO or the address, keep the defaults of tOpSubBase. A
    // test that needs them sets them on the returned copy.
    tOpSubBase r;
    r.CharOS_Kod = Kind;
    r.Titul_pred_jmenem = U(Before);
    r.Prijmeni = U(Surname);
    r.Jmeno = U(Name);
    r.Titul_za_jmenem = U(After);
    r.Rodne_Cislo = U(Rc);
    r.Nazev = U(Business);
    return r;
}

} // namespace

// ---------------------------------------------------------------- relations

TEST_F(Owners, TheRelationsOfASheetCarryTheirSubjectsTypesAndShares)
{
    tVlaIds ids;
    tVlaParData::GetVlaIds(QStringLiteral("T2"), ids);
    ASSERT_EQ(ids.size(), 2);
    EXPECT_EQ(ids[0], (tVlaId{QStringLiteral("C1"), QStringLiteral("10"), 1, 1}));
    // An empty share and one that is no number are both 0.
    EXPECT_EQ(ids[1], (tVlaId{QStringLiteral("S2"), QStringLiteral("10"), 0, 0}));

    // The same list is passed again on purpose: each call replaces its content, so nothing of T2
    // may remain here, and an unknown sheet such as T9 leaves it empty.
    tVlaParData::GetVlaIds(QStringLiteral("T1"), ids);
    QStringList subjects;
    for (const tVlaId& i : ids)
        subjects << i.OpSub;
    // X9 is listed although OPSUB has no such subject. The relations are read from VLA alone; only
    // the calls that fetch subjects drop it.
    EXPECT_EQ(subjects, QStringList({"S1", "F1", "C1", "X9"}));
    EXPECT_EQ(ids[0].PodilCit, 1);
    EXPECT_EQ(ids[0].PodilJme, 2);

    tVlaParData::GetVlaIds(QStringLiteral("T9"), ids);
    EXPECT_TRUE(ids.isEmpty());
}

TEST_F(Owners, TypeThirtyComesFirstAndEqualTypesKeepTheirOrder)
{
    tVlaIds ids;
    tVlaParData::GetVlaIds(QStringLiteral("T1"), ids);
    tVlaParData::SortVlaID(ids, QStringLiteral("30"));
    QStringList order;
    for (const tVlaId& i : ids)
        order << i.OpSub + u':' + i.TyPrav;
    // F1 moves to the front for its type 30. S1 and X9 share type 10 and keep their stored order,
    // then C1 follows with 20.
    EXPECT_EQ(order, QStringList({"F1:30", "S1:10", "X9:10", "C1:20"}));

    // Types compare trimmed and without regard to case; only an exact match
    // of the trimmed type goes first.
    tVlaIds mixed{{"a", " b "}, {"b", "A"}, {"c", "30 "}, {"d", "a"}, {"e", "B"}};
    tVlaParData::SortVlaID(mixed, QStringLiteral("B"));
    QStringList got;
    for (const tVlaId& i : mixed)
        got << i.OpSub;
    // "e" is the exact match for B and leads. The others sort as 30, A, a, b: "b" stays ahead of
    // "d" because A and a are equal, and " b " goes last because it matches B only when case is
    // ignored.
    EXPECT_EQ(got, QStringList({"e", "c", "b", "d", "a"}));
}

TEST_F(Owners, TheSubjectsOfASheetAreThoseFoundInRelationOrder)
{
    tOpSubBases recs;
    tVlaParData::GetVlaRecs(QStringLiteral("T1"), recs);
    // T1 has four relations but yields three subjects, as X9 has no record. Positions in this list
    // therefore need not match positions in the relation list.
    EXPECT_EQ(SubjectIds(recs), QStringList({"S1", "F1", "C1"}));
    ASSERT_EQ(recs.size(), 3);
    EXPECT_EQ(recs[0].Prijmeni, U("Novák"));
    EXPECT_EQ(recs[0].Cislo_domovni, 12);
    EXPECT_EQ(recs[0].PSC, 11000u);
    EXPECT_EQ(recs[1].ICO, 1234u);
    EXPECT_EQ(recs[2].Id_je_2_partner_BSM, QStringLiteral("S4"));

    // A subject named twice is listed twice.
    InsertVla("V8", "T2", "S2", "20");
    tVlaParData::GetVlaRecs(QStringLiteral("T2"), recs);
    EXPECT_EQ(SubjectIds(recs), QStringList({"C1", "S2", "S2"}));
}

TEST_F(Owners, ASubjectIsFoundByItsIdentifierInEveryForm)
{
    tOpSubBase rec;
    // Three forms are tested: one that needs no table from the caller, one on a table already
    // open, and one that fills a raw record buffer.
    EXPECT_TRUE(tVlaParData::GetOpSub(QStringLiteral("F2"), rec));
    EXPECT_EQ(rec.Nazev, QStringLiteral("Obec Lhota"));
    EXPECT_EQ(rec.Doplnek_ICO, 7);
    EXPECT_FALSE(tVlaParData::GetOpSub(QStringLiteral("X9"), rec));
    // A failed search resets the record to its defaults, so the values of F2 found just before do
    // not survive.
    EXPECT_EQ(rec, tOpSubBase());

    OpenTables();
    EXPECT_TRUE(tVlaParData::GetOpSub(Sub, QStringLiteral("S4"), rec));
    EXPECT_EQ(rec.Nazev_ulice, U("Krátká"));
    EXPECT_FALSE(tVlaParData::GetOpSub(IidaTablePtr(), QStringLiteral("S4"), rec));

    // The raw form is given no length, so the buffer must hold a whole OPSUB record. The open
    // table tells its size.
    std::vector<char> buffer(size_t(Sub->GetRecordSize()), 0);
    ASSERT_TRUE(tVlaParData::GetOpSub(QStringLiteral("S1"), buffer.data()));
    EXPECT_EQ(Sub->GetTrueValue(buffer.data(), QStringLiteral("JMENO")).toString(), QStringLiteral("Jan"));
    // The buffer is cleared first: a subject not found leaves nothing of
    // the last one.
    EXPECT_FALSE(tVlaParData::GetOpSub(QStringLiteral("X9"), buffer.data()));
    EXPECT_TRUE(Sub->GetTrueValue(buffer.data(), QStringLiteral("JMENO")).toString().isEmpty());
    Sub->RecordNull(buffer.data());
}

TEST_F(Owners, TheLogicalRecordTakesTheStoredFieldsByPosition)
{
    // A stored OPSUB of the long list: the calculated name of the
    // characteristic is no stored field, and the two later fields follow PSC.
    Ida->TableDelete(Session, Db, QStringLiteral("OPSUB"));
    TidaFields fields;
    // Only the fields of mode fmData go into the new table, which leaves its layout shorter than
    // the logical record by the fields that are not stored.
    for (const TidaField& f : GetIsknFields(btOPSUB, 300))
        if (f.Mode == fmData)
            fields << f;
    CreateBlock(btOPSUB, fields);
    InsertOpSub("S7", 2,
                {{"JMENO", "Jana"}, {"PRIJMENI", "Malá"}, {"STAT", "CZ"}, {"PSC", 60200}, {"MESTSKA_CAST", "Brno"}});
    tOpSubBase rec;
    ASSERT_TRUE(tVlaParData::GetOpSub(QStringLiteral("S7"), rec));
    // Copying by position has to pass over the calculated field. If it were counted, the stored
    // fields behind it would land one place off.
    EXPECT_EQ(rec.CharOS_Kod, 2);
    EXPECT_EQ(rec.Prijmeni, U("Malá"));
    EXPECT_EQ(rec.Stat, QStringLiteral("CZ"));
    EXPECT_EQ(rec.PSC, 60200u);
}

// ---------------------------------------------------------------- a subject's texts

struct NameCase
{
    const char* Name;
    tOpSubBase Rec;
    // The rows below fill these flags by position, so their order here must match the tables.
    // Swapping two of them would still compile and quietly change what each case tests.
    bool BSM, OutRC, PouzeJmeno, PrazdneRC, Html, ZadneRC, OddelitId;
    QString Expected;
};
// GoogleTest finds this function through the type's namespace and prints the case name in a
// failure instead of the raw bytes of the structure.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.Name; }
class SubjectName : public testing::TestWithParam<NameCase>
{
};
TEST_P(SubjectName, IsWrittenAsTheOwnersTextsNeedIt)
{
    const NameCase& c = GetParam();
    EXPECT_EQ(tVlaParData::SestavitJmenoOpSub(&c.Rec, c.BSM, c.OutRC, c.PouzeJmeno, c.PrazdneRC, c.Html, c.ZadneRC,
                                              c.OddelitId),
              c.Expected);
}
const tOpSubBase Novak = Subject(2, "Ing.", "Novák", "Jan", "CSc.", "8001011234");
// The name starts with a blank, the title before it joins the surname directly and the title after
// it follows a comma. That makes 19 characters, the 19 subtracted in the fill widths below.
const QString NovakName = U(" Ing.Novák Jan,CSc.");
// Objects in one source file are initialised from top to bottom, so Novak and NovakName must stay
// above this table. With separation, the identification starts after 58 characters, or 56 for a
// partner: 58 - 19 gives 39 blanks. The long name already has 62 characters and gets the minimum
// of two. A slash follows the first six digits of a birth number, and the one-digit number "1"
// still gets it, as "1/".
const NameCase NameCases[] = {
    {"TitlesStandAtTheName", Novak, false, false, true, false, false, false, false, NovakName},
    {"FillToColumn58", Novak, false, true, false, false, false, false, true,
     NovakName + Blanks(58 - 19) + U("RČ: 800101/1234")},
    {"PartnerFillToColumn56", Novak, true, true, false, false, false, false, true,
     NovakName + Blanks(56 - 19) + U("RČ: 800101/1234")},
    {"OneBlankWithoutSeparation", Novak, false, true, false, false, false, false, false,
     NovakName + U(" RČ: 800101/1234")},
    {"HiddenBirthNumberOnlyWhenAsked", Novak, false, false, false, true, false, false, false,
     NovakName + U(" RČ: ------/----")},
    {"NoBirthNumberWithoutRights", Novak, false, false, false, false, false, false, false, NovakName + u' '},
    {"NoBirthNumberAtAll", Novak, false, true, false, false, false, true, false, NovakName + u' '},
    {"MissingBirthNumberKeepsItsPlace", Subject(2, "", "Malá", "Jana", "", ""), false, true, false, false, false,
     false, false, U(" Malá Jana") + Blanks(1 + 14)},
    {"LongNameKeepsTwoBlanks", Subject(2, "", "Přespříliš-Dlouhé-Příjmení-Kohosi", "Bartoloměj-Maxmilián-Ludvík", "", "1"),
     false, true, false, false, false, false, true,
     U(" Přespříliš-Dlouhé-Příjmení-Kohosi Bartoloměj-Maxmilián-Ludvík") + Blanks(2) + U("RČ: 1/")},
    {"WithoutPersonalNamesTheBusinessName", Subject(3, "", "", "", "", "", "Obec Lhota"), false, false, true, false,
     false, false, false, U(" Obec Lhota")},
    {"CoupleWithoutNames", Subject(1, "", "", "", "", "", "Svobodovi"), false, false, true, false, false, false,
     false, U(" SJM Svobodovi")},
    {"CoupleWithNames", Subject(1, "", "Svoboda", "Petr", "", ""), false, false, true, false, false, false, false,
     U(" SJM Svoboda Petr")},
    {"HtmlName", Novak, false, false, true, false, true, false, false, U("&nbsp;Ing.Novák Jan,CSc.")},
    {"HtmlFillCountsEntitiesAsCharacters", Novak, false, true, false, false, true, false, true,
     U("&nbsp;Ing.Novák Jan,CSc.") + QStringLiteral("&nbsp;").repeated(58 - 19 + 5) + U("RČ: 800101/1234")},
    {"HtmlMissingBirthNumber", Subject(2, "", "Malá", "Jana", "", ""), false, false, false, false, true, false,
     false, U("&nbsp;Malá Jana") + QStringLiteral("&nbsp;").repeated(1 + 5 + 18)},
    {"HtmlCoupleWithoutNames", Subject(1, "", "", "", "", "", "Svobodovi"), false, false, true, false, true, false,
     false, U("&nbsp;SJM Svobodovi")},
    {"HtmlEscapesTheSubjectsTexts", Subject(3, "", "", "", "", "", "A<B & syn"), false, false, true, false, true,
     false, false, U(" A&lt;B &amp; syn")},
    {"HtmlEscapesAName", Subject(2, "", "Novák <b>", "Jan", "", ""), false, false, true, false, true, false, false,
     U("&nbsp;Novák &lt;b&gt; Jan")},
};
// The row name becomes part of the test name, so it must be unique in the table and consist of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SubjectName, testing::ValuesIn(NameCases),
                         [](const testing::TestParamInfo<NameCase>& i) { return std::string(i.param.Name); });

// These texts are built from the record alone, so plain tests without the store are enough.
TEST(SubjectTexts, TheAddressTakesWhatIsSet)
{
    tOpSubBase r;
    r.Cast_Obce = QStringLiteral("A");
    r.Nazev_ulice = QStringLiteral("B");
    r.Cislo_domovni = 12;
    r.Cislo_orientacni = QStringLiteral("3");
    r.Obec = QStringLiteral("C");
    r.PSC = 11000;
    r.Okres = QStringLiteral("D");
    // The house number follows the street after a blank and the orientation number stands in
    // brackets; the other parts are joined by commas.
    EXPECT_EQ(tVlaParData::SestavitAdresuOpSub(&r), QStringLiteral("A,B 12(3),C,11000,D"));
    tOpSubBase town;
    town.Obec = QStringLiteral("C");
    town.Okres = QStringLiteral("D");
    // Empty texts and zero numbers are left out together with their commas, so a house number of 0
    // or a PSC of 0 never shows.
    EXPECT_EQ(tVlaParData::SestavitAdresuOpSub(&town), QStringLiteral("C,D"));
    tOpSubBase number;
    number.Cislo_domovni = 7;
    number.PSC = 25001;
    // Without a street the house number stands alone, with no blank or comma before it.
    EXPECT_EQ(tVlaParData::SestavitAdresuOpSub(&number), QStringLiteral("7,25001"));
    const tOpSubBase none;
    EXPECT_EQ(tVlaParData::SestavitAdresuOpSub(&none), QString());
}

TEST(SubjectTexts, IdentificationByBusinessOrBirthNumber)
{
    tOpSubBase firm = Subject(3, "", "", "", "", "", "Firma");
    firm.ICO = 1234;
    // The business number is padded to eight digits, 1234 to 00001234, and is written even when
    // birth numbers are not to be shown.
    EXPECT_EQ(GetOpSubIdentText(firm, false), U("IČ: 00001234"));
    firm.ICO = 0;
    // An ICO of 0 means that there is none, and the label goes with it.
    EXPECT_EQ(GetOpSubIdentText(firm, true), QString());
    EXPECT_EQ(GetOpSubIdentText(Novak, true), U("RČ: 800101/1234"));
    EXPECT_EQ(GetOpSubIdentText(Novak, false), U("RČ: ------/----"));
    tOpSubBase couple = Novak;
    couple.CharOS_Kod = 1;
    // Kind 1, a couple, is identified by birth number just as kind 2 is.
    EXPECT_EQ(GetOpSubIdentText(couple, true), U("RČ: 800101/1234"));
    // A missing birth number gives an empty text here, whereas SestavitJmenoOpSub fills its place
    // with blanks.
    EXPECT_EQ(GetOpSubIdentText(Subject(2, "", "Malá", "Jana", "", ""), true), QString());
}

TEST_F(Owners, APartnerIsWrittenWithOrWithoutTheAddress)
{
    OpenTables();
    // The third argument asks for the address, the fourth for the birth number. Unlike the name
    // text above, this one has no leading blank.
    EXPECT_EQ(GetPartnerText(Sub, QStringLiteral("S4"), false, true), U("Svobodová Eva RČ: 785707/4567"));
    EXPECT_EQ(GetPartnerText(Sub, QStringLiteral("S4"), true, false), U("Svobodová Eva") + LB + U("Krátká 5,Lhota,25001"));
    // S3 has no address, yet the line break after the name stays. Callers that ask for the address
    // get two lines even when the second is empty.
    EXPECT_EQ(GetPartnerText(Sub, QStringLiteral("S3"), true, false), U("Svoboda Petr") + LB);
    // An unknown partner gives no text at all, not even the line break.
    EXPECT_EQ(GetPartnerText(Sub, QStringLiteral("X9"), true, true), QString());
}

// ---------------------------------------------------------------- owners texts

struct OwnersCase
{
    const char* Name;
    const char* Sheet;
    bool OutRC;
    // 0 asks for the full text of several lines; any other value asks for a single line cut near
    // that many characters.
    uint16_t MaxZnaku;
    QString Expected;
};
void PrintTo(const OwnersCase& c, std::ostream* os) { *os << c.Name; }
class OwnersText : public Owners, public testing::WithParamInterface<OwnersCase>
{
};
TEST_P(OwnersText, ListsTheSheetsOwners)
{
    const OwnersCase& c = GetParam();
    OpenTables();
    // Both handles come from OpenTables, which has to run first in each test that passes them.
    EXPECT_EQ(tVlaParData::GetVlaParStr(Vla, Sub, QString::fromLatin1(c.Sheet), c.OutRC, c.MaxZnaku), c.Expected);
}
// These strings are used by the table below and must be defined before it for the same reason as
// Novak.
const QString Firm = U("Zemědělské družstvo Lhota");
const QString NovakAddress = U("Staré Město,Dlouhá 12(3),Horní Město,11000,Praha");
const QString EvaAddress = U("Krátká 5,Lhota,25001");
// F1 leads T1 because of its type 30, and X9 is missing. The limit is no hard maximum. The firm's
// name has 25 characters and is written whole at limit 20; at 30 its address would bring the line
// to 38 and is dropped. For T2 the first partner takes 12 characters, and the second with her
// address brings it to 49: too long for 40, fine for 60. The next owner's name is then added
// unchecked, ending at 65.
const OwnersCase OwnersCases[] = {
    {"FullWithBirthNumbers", "T1", true, 0,
     Firm + Blanks(58 - 25) + U("IČ: 00001234") + LB + LB + U("Lhota,25001") + LB + U("Ing.Novák Jan,CSc. RČ: 800101/1234") +
         LB + LB + NovakAddress + LB + U("Svoboda Petr RČ: 750202/3456") + LB + U("Svobodová Eva RČ: 785707/4567") + LB +
         EvaAddress},
    {"FullWithoutBirthNumbers", "T2", false, 0,
     U("Svoboda Petr") + LB + U("Svobodová Eva") + LB + EvaAddress + LB + U("Nováková Marie") + LB + LB + U("Horní Město")},
    {"FirmWithASupplement", "T3", false, 0, U("Obec Lhota") + Blanks(58 - 10) + U("IČ: 00000231-007")},
    {"LimitedLine", "T1", false, 200,
     Firm + U(", Lhota,25001; Ing.Novák Jan,CSc., ") + NovakAddress + U("; Svoboda Petr a Svobodová Eva ") + EvaAddress},
    {"LimitStopsBeforeTheFirstAddress", "T1", false, 30, Firm},
    {"LimitDoesNotCheckTheName", "T1", false, 20, Firm},
    {"LimitTakesTheSecondPartner", "T2", false, 60,
     U("Svoboda Petr a Svobodová Eva ") + EvaAddress + U("; Nováková Marie")},
    {"LimitStopsBeforeTheSecondPartner", "T2", false, 40, U("Svoboda Petr")},
    {"LimitedSupplementWithoutBusinessNumber", "T3", false, 100, U("Obec Lhota-007")},
    {"UnknownSheet", "T9", true, 0, QString()},
};
INSTANTIATE_TEST_SUITE_P(Cases, OwnersText, testing::ValuesIn(OwnersCases),
                         [](const testing::TestParamInfo<OwnersCase>& i) { return std::string(i.param.Name); });

TEST_F(Owners, TheShortListNamesTheOwners)
{
    OpenTables();
    // The type of the last argument chooses the text: uint16_t gives this short list, while a bool
    // in the same place gives the full one. The cast must stay. A couple appears under its own
    // name, not as two partners.
    EXPECT_EQ(tVlaParData::GetVlaParStr(Vla, Sub, QStringLiteral("T1"), uint16_t(0)),
              Firm + U(", Ing.Novák Jan,CSc., SJM Svobodovi"));
    // The firm and Novák take 25 + 2 + 18 = 45 characters. The couple would bring the list to 60,
    // over the limit of 50, so it is left out whole.
    EXPECT_EQ(tVlaParData::GetVlaParStr(Vla, Sub, QStringLiteral("T1"), uint16_t(50)), Firm + U(", Ing.Novák Jan,CSc."));
    EXPECT_EQ(tVlaParData::GetVlaParStr(Vla, Sub, QStringLiteral("T2"), uint16_t(0)), U("SJM Svobodovi, Nováková Marie"));
}

TEST_F(Owners, TheOpeningFormsNeedBothTables)
{
    EXPECT_EQ(tVlaParData::GetVlaParStr(QStringLiteral("T3"), false), U("Obec Lhota") + Blanks(48) + U("IČ: 00000231-007"));
    // Null tables make the call open VLA and OPSUB itself, so both forms must give the same text.
    EXPECT_EQ(tVlaParData::GetVlaParStr(QStringLiteral("T2"), false),
              tVlaParData::GetVlaParStr(nullptr, nullptr, QStringLiteral("T2"), false));
    ASSERT_TRUE(Ida->TableDelete(Session, Db, QStringLiteral("OPSUB")));
    // VLA still has the relation of T3, but without OPSUB no owner can be named and the text is
    // empty.
    EXPECT_EQ(tVlaParData::GetVlaParStr(QStringLiteral("T3"), false), QString());
    tOpSubBases recs;
    tVlaParData::GetVlaRecs(QStringLiteral("T1"), recs);
    EXPECT_TRUE(recs.isEmpty());
    // The relations themselves are still there.
    tVlaIds ids;
    tVlaParData::GetVlaIds(QStringLiteral("T1"), ids);
    EXPECT_EQ(ids.size(), 4);
}

TEST_F(Owners, ASheetOfFifteenHundredRelationsKeepsEveryOwner)
{
    IidaTablePtr t = Ida->TableOpen(Session, Db, QStringLiteral("VLA"), QString());
    ASSERT_TRUE(t);
    constexpr int Count = 1500;
    const size_t size = size_t(t->GetRecordSize());
    // All records lie in one zeroed block, record i at offset size * i, so that they can be added
    // with a single call.
    std::vector<char> recs(size * Count, 0);
    for (int i = 0; i < Count; ++i) {
        void* rec = recs.data() + size * size_t(i);
        // The number is padded to four digits, B0000 to B1499, which keeps every ID distinct and
        // of equal length.
        t->SetValue(rec, QStringLiteral("ID"), QStringLiteral("B%1").arg(i, 4, 10, QChar(u'0')));
        t->SetValue(rec, QStringLiteral("TEL_ID"), QStringLiteral("T8"));
        // Odd rows go to the firm F2 and even ones to the person S2, so each gets 750 of the 1500
        // relations.
        t->SetValue(rec, QStringLiteral("OPSUB_ID"), i % 2 ? QStringLiteral("F2") : QStringLiteral("S2"));
        t->SetValue(rec, QStringLiteral("TYPRAV_KOD"), QStringLiteral("10"));
    }
    ASSERT_TRUE(t->RecordsAdd(recs.data(), Count)) << t->GetLastErrorText().toStdString();
    // Each record is cleared separately, and only after RecordsAdd has read it, while the block
    // and the open table still exist.
    for (int i = 0; i < Count; ++i)
        t->RecordNull(recs.data() + size * size_t(i));
    t->Close();

    tVlaIds ids;
    tVlaParData::GetVlaIds(QStringLiteral("T8"), ids);
    EXPECT_EQ(ids.size(), Count);
    tOpSubBases subjects;
    tVlaParData::GetVlaRecs(QStringLiteral("T8"), subjects);
    // Only two different subjects are involved, but each relation yields its own entry, so the
    // count stays at 1500.
    EXPECT_EQ(subjects.size(), Count);
    OpenTables();
    // Splitting at a comma and a blank counts owners only because neither of the two names
    // contains that pair. Limit 0 means the list is not cut.
    const QStringList items = tVlaParData::GetVlaParStr(Vla, Sub, QStringLiteral("T8"), uint16_t(0)).split(QStringLiteral(", "));
    EXPECT_EQ(items.size(), Count);
    EXPECT_EQ(items.count(QStringLiteral("Obec Lhota")), Count / 2);
    // The full text: the firms' lines and the person's name and address.
    const QString full = tVlaParData::GetVlaParStr(Vla, Sub, QStringLiteral("T8"), false, 0);
    EXPECT_EQ(full.count(U("IČ: 00000231-007")), Count / 2);
    EXPECT_EQ(full.count(U("Nováková Marie")), Count / 2);
}

// ---------------------------------------------------------------- parcels of a subject

TEST_F(Owners, TheParcelsOfASubjectFollowItsCouples)
{
    // The list starts with a stray entry to show that the call replaces the content instead of
    // adding to it.
    tLongIDs ids{QStringLiteral("old")};
    GetOpSubParIds(QStringLiteral("S1"), ids);
    EXPECT_EQ(ids, QStringList({"1001", "1002"}));
    // A partner of the couple: the couple's sheets T1 and T2.
    GetOpSubParIds(QStringLiteral("S4"), ids);
    // S4 is looked up through the couple C1: its relations lead to T1 with parcels 1001 and 1002,
    // and to T2 with 1004 and 1006.
    EXPECT_EQ(ids, QStringList({"1001", "1002", "1004", "1006"}));
    // A sheet without parcels and a subject without relations.
    GetOpSubParIds(QStringLiteral("F2"), ids);
    EXPECT_TRUE(ids.isEmpty());
    GetOpSubParIds(QStringLiteral("S9"), ids);
    EXPECT_TRUE(ids.isEmpty());
    // The relations count, not whether OPSUB lists their subject.
    GetOpSubParIds(QStringLiteral("X9"), ids);
    // X9 has a relation to T1 but no OPSUB record, and still gets the parcels of T1.
    EXPECT_EQ(ids, QStringList({"1001", "1002"}));
    GetOpSubParIds(QString(), ids);
    EXPECT_TRUE(ids.isEmpty());
}

TEST_F(Owners, ASheetReachedTwiceGivesItsParcelsTwice)
{
    // S2 holds T2 itself and through a second couple.
    InsertOpSub("C2", 1, {{"ID_JE_1_PARTNER_BSM", "S9"}, {"ID_JE_2_PARTNER_BSM", "S2"}});
    // The couple C2 now holds T2 as well, so S2 reaches the sheet by two ways.
    InsertVla("V9", "T2", "C2", "20");
    tLongIDs ids;
    GetOpSubParIds(QStringLiteral("S2"), ids);
    // The result is not reduced to distinct parcels. A caller that needs each parcel once has to
    // remove the repeats.
    EXPECT_EQ(ids, QStringList({"1004", "1006", "1004", "1006"}));
}

TEST_F(Owners, WithoutTheOwnershipRelationsASubjectOwnsNothing)
{
    ASSERT_TRUE(Ida->TableDelete(Session, Db, QStringLiteral("VLA")));
    tLongIDs ids{QStringLiteral("old")};
    GetOpSubParIds(QStringLiteral("S1"), ids);
    EXPECT_TRUE(ids.isEmpty());
    // The list is filled beforehand, so an early return that left it untouched would be noticed.
    tVlaIds rels{{"x", "y"}};
    tVlaParData::GetVlaIds(QStringLiteral("T1"), rels);
    EXPECT_TRUE(rels.isEmpty());
    // Without VLA the text is empty although OPSUB is still there; the full text needs both
    // tables.
    EXPECT_EQ(tVlaParData::GetVlaParStr(QStringLiteral("T1"), true), QString());
}

TEST_F(Owners, WithoutTheParcelsTheResultIsEmpty)
{
    ASSERT_TRUE(Ida->TableDelete(Session, Db, QStringLiteral("PAR")));
    tLongIDs ids{QStringLiteral("old")};
    GetOpSubParIds(QStringLiteral("S1"), ids);
    // The relations of S1 still exist, but the parcels themselves are read from PAR, and a missing
    // table gives an empty list instead of the old entry.
    EXPECT_TRUE(ids.isEmpty());
}

TEST_F(Owners, TheRelationsComeFromTheirProceeding)
{
    // The table argument is null here, and the text is still found from the identifier alone.
    EXPECT_EQ(GetRizeniText(nullptr, QStringLiteral("R1000567")), QStringLiteral("V-1234/2015-567"));
}

} // namespace isknownerstest
