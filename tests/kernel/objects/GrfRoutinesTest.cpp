#include "kernel/objects/GrfRoutines.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

struct IdtTextCase
{
    TGrfIdt idt;
    const char* text;
};
void PrintTo(const IdtTextCase& c, std::ostream* os) { *os << "kind" << int(c.idt.Kind) << "_" << c.idt.Number; }

class IdtText : public ::testing::TestWithParam<IdtTextCase>
{
};

TEST_P(IdtText, IsTheKindNameAndTheNumbersTheKindUses)
{
    EXPECT_EQ(GrfIdtToStr(GetParam().idt), QString::fromUtf8(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IdtText,
    ::testing::Values(IdtTextCase{TGrfIdt::Make(1, 12, 0, 4711), "Bod 12/0/4711"},
                      IdtTextCase{TGrfIdt::Make(2, 12, 0, 4711), "Linie 12/0/4711"},
                      IdtTextCase{TGrfIdt::Make(0, 1, -2, 3), "??? 1/-2/3"},
                      IdtTextCase{TGrfIdt::Make(50, 1, 2, 3), " 1/2/3"},
                      IdtTextCase{TGrfIdt::Make(134, 0, 0, 5), "Definice bodového objektu 5"},
                      IdtTextCase{TGrfIdt::Make(131, 9, 9, 3), "Font 3"},
                      IdtTextCase{TGrfIdt::Make(143, 1, 2, 8), "Dokument 8"},
                      IdtTextCase{TGrfIdt::Make(130, 3, 0, 1), "Paleta"},
                      IdtTextCase{TGrfIdt::Make(142, 3, 0, 1), "Tabulka připojených úložišť"},
                      IdtTextCase{TGrfIdt::Make(138, 1, 2, 3), "Přístup k souboru 1/2/3"}));

TEST(IdtText, DiffersFromTheIdentifiersOwnTextForKinds142And143)
{
    const TGrfIdt storage = TGrfIdt::Make(142, 1, 2, 3);
    const TGrfIdt document = TGrfIdt::Make(143, 1, 2, 3);
    EXPECT_NE(GrfIdtToStr(storage), storage.ToString());
    EXPECT_NE(GrfIdtToStr(document), document.ToString());
}

TEST(IdtCompare, IsLexicographicByKindLevelSpecifNumber)
{
    const TGrfIdt a = TGrfIdt::Make(1, 5, 0, 0);
    const TGrfIdt b = TGrfIdt::Make(1, 4, 9, 9);
    EXPECT_EQ(CompareGrfIdt(a, b), 1);
    EXPECT_EQ(CompareGrfIdt(b, a), -1);
    EXPECT_EQ(CompareGrfIdt(a, a), 0);
    // Each field as a number: a negative specif sorts first.
    EXPECT_EQ(CompareGrfIdt(TGrfIdt::Make(1, 1, -1, 0), TGrfIdt::Make(1, 1, 0, 0)), -1);
    EXPECT_EQ(CompareGrfIdt(TGrfIdt::Make(2, 0, 0, 0), TGrfIdt::Make(1, 65535, 9, 9)), 1);
    // Where the identifier's own ">" answers true both ways, the order is one.
    const TGrfIdt c = TGrfIdt::Make(1, 1, 9, 0);
    const TGrfIdt d = TGrfIdt::Make(1, 2, 0, 0);
    EXPECT_TRUE(c > d && d > c);
    EXPECT_EQ(CompareGrfIdt(c, d), -1);
}

TEST(IdtCompare, SameNeedsAllFourFields)
{
    EXPECT_TRUE(SameGrfIdt(TGrfIdt::Make(1, 2, 3, 4), TGrfIdt::Make(1, 2, 3, 4)));
    EXPECT_FALSE(SameGrfIdt(TGrfIdt::Make(1, 2, 3, 4), TGrfIdt::Make(1, 2, 3, 5)));
    EXPECT_FALSE(SameGrfIdt(TGrfIdt::Make(1, 2, 3, 4), TGrfIdt::Make(2, 2, 3, 4)));
}

} // namespace
