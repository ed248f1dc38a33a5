/*
 * Checks the graphic identifier (its text, comparison, null state and packed bytes) and the field,
 * index and wizard descriptions with their caption tables. Identifiers are built with
 * TGrfIdt::Make from the kind and three further parts, then printed, compared, or written to a
 * buffer and read back. The description tests call the Make functions with positional arguments
 * and look at the named members that result. The tests share no state, so they can run in any
 * order.
 */
#include "kernel/base/GrfIdt.h"
#include "kernel/base/IdaDefs.h"

#include <gtest/gtest.h>

namespace grfidttest {

namespace {

struct IdtText
{
    TGrfIdt Idt;
    const char16_t* Text;
};

// GoogleTest finds this by argument-dependent lookup, so a failing case is reported by its
// expected text and not as a dump of the struct's bytes.
void PrintTo(const IdtText& c, std::ostream* os) { *os << '"' << QString::fromUtf16(c.Text).toStdString() << '"'; }

class GrfIdtToString : public testing::TestWithParam<IdtText>
{
};

TEST_P(GrfIdtToString, NamesTheKindAndParts)
{
    EXPECT_EQ(GetParam().Idt.ToString(), QString::fromUtf16(GetParam().Text));
}

// The kind decides how much of the identifier is printed. Kinds 1, 6 and 143 give the name and all
// three parts, 131 and 136 just the last part, 130 and 137 the bare name. Kind 200 has no name,
// yet its separating space stays, hence " 1/2/3". Kind 6 also shows that negative parts keep their
// sign.
INSTANTIATE_TEST_SUITE_P(
    Kinds, GrfIdtToString,
    testing::Values(IdtText{TGrfIdt::Make(1, 3, 0, 125), u"Bod 3/0/125"},
                    IdtText{TGrfIdt::Make(131, 0, 0, 7), u"Font 7"},
                    IdtText{TGrfIdt::Make(130, 0, 0, 0), u"Paleta"},
                    IdtText{TGrfIdt::Make(200, 1, 2, 3), u" 1/2/3"},
                    IdtText{TGrfIdt::Make(143, 2, 5, 9), u"Dokument 2/5/9"},
                    IdtText{TGrfIdt::Make(6, 1, -2, -3), u"Kóta 1/-2/-3"},
                    IdtText{TGrfIdt::Make(136, 9, 9, 12), u"Uživatelský styl šrafy 12"},
                    IdtText{TGrfIdt::Make(137, 9, 9, 12), u"Tabulka externích databází"}));

// The fields are not compared as one key. Here a is greater by its kind (2 over 1) and b by its
// second part (5 over 1), so both a > b and b > a hold. The operator therefore gives no ordering
// that a sort or a sorted container could use.
TEST(GrfIdt, GreaterAsksEachFieldOnItsOwn)
{
    const TGrfIdt a = TGrfIdt::Make(2, 1, 0, 0), b = TGrfIdt::Make(1, 5, 0, 0);
    EXPECT_TRUE(a > b);
    EXPECT_TRUE(b > a);
    EXPECT_FALSE(a > a);
    // Specif and Number compare signed.
    EXPECT_TRUE(TGrfIdt::Make(0, 0, 1, 0) > TGrfIdt::Make(0, 0, -1, 0));
    EXPECT_FALSE(TGrfIdt::Make(0, 0, -1, 0) > TGrfIdt::Make(0, 0, 1, 0));
}

TEST(GrfIdt, NullAndEquality)
{
    // One nonzero part is enough to make the identifier not null, even with kind 0.
    TGrfIdt idt = TGrfIdt::Make(0, 0, 0, 1);
    EXPECT_TRUE(idt.NotNull());
    EXPECT_FALSE(idt.IsNull());
    EXPECT_NE(idt, TGrfIdt());
    // Null() brings the value back to what the default constructor gives, which the last
    // comparison confirms.
    idt.Null();
    EXPECT_TRUE(idt.IsNull());
    EXPECT_EQ(idt, TGrfIdt());
}

// The layout is one byte of kind, two bytes of the second part, then four bytes each for Specif
// and Number, low byte first and without padding. For example 0x0302 is stored as 02 03, and -2 in
// two's complement as FE FF FF FF. Data already stored depends on these offsets.
TEST(GrfIdt, PackedFormHasElevenBytesAtFixedOffsets)
{
    uint8_t b[TGrfIdt::StoredSize];
    const TGrfIdt idt = TGrfIdt::Make(0x81, 0x0302, -2, 0x07060504);
    idt.WriteTo(b);
    const uint8_t expected[11] = {0x81, 0x02, 0x03, 0xFE, 0xFF, 0xFF, 0xFF, 0x04, 0x05, 0x06, 0x07};
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(b[i], expected[i]) << i;
    // Reading back must restore the sign of Specif too, not just the bytes.
    EXPECT_EQ(TGrfIdt::ReadFrom(b), idt);
}

// The tables are indexed directly by kind. Numbers without a name, such as 10 and 144, still have
// an entry, which is an empty string.
TEST(GrfIdt, KindNameTables)
{
    EXPECT_EQ(GrfKindNames[0], QStringLiteral("???"));
    EXPECT_EQ(GrfKindNames[9], QStringLiteral("Oblouk"));
    EXPECT_TRUE(GrfKindNames[10].isEmpty());
    EXPECT_EQ(GrfKindNames[139], QStringLiteral("X Systémová entita"));
    EXPECT_TRUE(GrfKindNames[144].isEmpty());
    EXPECT_EQ(GrfDefKindPluralNames[1], QStringLiteral("uživatelských stylů čáry"));
}

TEST(IdaDefs, MakeArraysKeepLengthAndOrder)
{
    // A named array and a braced list are both accepted; the single element checks that the length
    // is taken from the array.
    const TidaField one[] = {TidaField::Make("A", "", idaInt32, 0, fmData, "a")};
    EXPECT_EQ(MakeIdaFields(one).size(), 1);
    const TidaFields six = MakeIdaFields({
        TidaField::Make("Mode", "", idaByte, 0, fmData, ""),
        TidaField::Make("GroupName", "", idaAnsiString, 255, fmData, ""),
        TidaField::Make("User", "", idaWord32, 0, fmData, ""),
        TidaField::Make("TemplateName", "Name", idaAnsiString, 64, fmData, ""),
        TidaField::Make("Default", "", idaBoolean, 0, fmData, ""),
        TidaField::Make("Data", "", idaAnsiText, 0, fmData, ""),
    });
    ASSERT_EQ(six.size(), 6);
    // Index 3 is neither the first nor the last, so a reversed or shifted copy would show. Its
    // second argument ends up in OldName.
    EXPECT_EQ(six[3].Name, QStringLiteral("TemplateName"));
    EXPECT_EQ(six[3].OldName, QStringLiteral("Name"));
    EXPECT_EQ(six[5].DataType, idaAnsiText);
    const TidaIndices idx = MakeIdaIndices(
        {TidaIndex::Make("Template", "Mode;GroupName;User;TemplateName", "", true, true, false, false),
         TidaIndex::Make("Default", "Mode;GroupName;User;Default", "", false, false, false, false)});
    ASSERT_EQ(idx.size(), 2);
    EXPECT_TRUE(idx[0].Primary && idx[0].Unique);
    EXPECT_EQ(idx[1].Definition, QStringLiteral("Mode;GroupName;User;Default"));
}

// The arguments are positional and several neighbours convert to one another, so a changed
// parameter order could still compile. The checks follow the argument order, from Name to
// TablePrefix.
TEST(IdaDefs, WizardFieldMakeSetsEveryFieldInOrder)
{
    const TWizardField w = TWizardField::Make("Kind", wtItems, "\"0=Křižovatka\",\"1=Vložený bod\"", wvHide,
                                              "ByKind", true, "3", 0, waDefault, agSum, 0, true,
                                              wfStartText, true, "t");
    EXPECT_EQ(w.Name, QStringLiteral("Kind"));
    EXPECT_EQ(w.DataType, wtItems);
    EXPECT_EQ(w.Params, QStringLiteral("\"0=Křižovatka\",\"1=Vložený bod\""));
    EXPECT_EQ(w.Visible, wvHide);
    EXPECT_EQ(w.LinkIndex, QStringLiteral("ByKind"));
    EXPECT_TRUE(w.DefaultIndex);
    EXPECT_EQ(w.SearchConst, QStringLiteral("3"));
    EXPECT_EQ(w.Width, 0);
    EXPECT_EQ(w.Alignment, waDefault);
    EXPECT_EQ(w.Agregation, agSum);
    EXPECT_EQ(w.Position, 0);
    EXPECT_TRUE(w.ReadOnly);
    EXPECT_EQ(w.Find, wfStartText);
    EXPECT_TRUE(w.Clip);
    EXPECT_EQ(w.TablePrefix, QStringLiteral("t"));
}

TEST(IdaDefs, CaptionTables)
{
    EXPECT_EQ(FieldTypeName(idaInt32), QStringLiteral("idaInt32"));
    EXPECT_EQ(FieldTypeName(idaAnsiText), QStringLiteral("idaAnsiText"));
    EXPECT_EQ(FieldTypeNames[idaAutoInc], QStringLiteral("autoincrement integer"));
    EXPECT_EQ(FieldTypeNames[idaPicture], QStringLiteral("graphics"));
    EXPECT_EQ(FieldTypeCaptions[idaDateTime], QStringLiteral("datum a čas"));
    EXPECT_EQ(FieldTypeCaptions[idaInt32], QStringLiteral("celé číslo"));
    EXPECT_EQ(WizardDataTypeCaptions[wtCodeBook], QStringLiteral("uživatelský číselník"));
    EXPECT_EQ(WizardDataTypeCaptions[wtDocumentsName], QStringLiteral("názvy dokumentů"));
    EXPECT_EQ(AgregationCaptions[agAve], QStringLiteral("průměr"));
    // This table is shifted by one against the enum, so the index is the value less one. The other
    // tables here are indexed by the value itself.
    EXPECT_EQ(WizardAlignmentCaptions[waCenter - 1], QStringLiteral("doprostřed"));
}

} // namespace

} // namespace grfidttest
