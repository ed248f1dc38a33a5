// The definition tables in the object factory: by kind, by class name and
// from their XML element.
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/definitions/ObjLevels.h"
#include "kernel/objects/ObjectFactory.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace definitionfactorytest {

namespace {

// Registers the classes once per suite, not per test. KindWithoutClass inherits this but is a
// suite of its own, so registration runs again for it in the same process and has to bear being
// repeated.
class DefinitionFactory : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { RegisterDefinitionClasses(); }
};

struct NoClassCase
{
    const char* name;
    uint8_t kind;
    const char* line; // null: no line
};
void PrintTo(const NoClassCase& c, std::ostream* os) { *os << c.name; }
// The parameter interface is mixed in separately because the base is a plain fixture, not
// TestWithParam.
class KindWithoutClass : public DefinitionFactory, public ::testing::WithParamInterface<NoClassCase>
{
};
TEST_P(KindWithoutClass, GivesNothing)
{
    // Must exist before the creation call, or the logged line would be missed.
    karbo::test::LogCapture Log;
    EXPECT_FALSE(CreateMapObjectByKind(GetParam().kind));
    const QStringList Expected = GetParam().line ? QStringList{QString::fromUtf8(GetParam().line)} : QStringList();
    // The whole list is compared, so an extra line fails as well. Kind 0 has to give null
    // silently, while 131, 139 and 143 each log one line with their number.
    EXPECT_EQ(Log.Lines(), Expected);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, KindWithoutClass,
    ::testing::Values(NoClassCase{"KindZero", 0, nullptr},
                      NoClassCase{"Font", 131, "Attempt to create unimplemented object class (kind: 131)"},
                      NoClassCase{"SystemEntity", 139, "Attempt to create unimplemented object class (kind: 139)"},
                      NoClassCase{"Document", 143, "Attempt to create unimplemented object class (kind: 143)"}));

TEST_F(DefinitionFactory, FreshTablesCarryTheirKind)
{
    const IMapObjectPtr Levels = CreateMapObjectByKind(128);
    ASSERT_TRUE(Levels);
    EXPECT_EQ(Levels->GetKind(), 128);
    EXPECT_EQ(Levels->ClassName(), QStringLiteral("TObjLevels"));
    EXPECT_TRUE(std::dynamic_pointer_cast<IObjLevels>(Levels));
    // The class name is looked up without regard to letter case, and each spelling must lead to
    // kind 128.
    for (const char* Name : {"TObjLevels", "tobjlevels", "TOBJLEVELS", "tObjLeVeLs"}) {
        const IMapObjectPtr O = CreateMapObjectByClassName(QString::fromUtf8(Name));
        ASSERT_TRUE(O) << Name;
        EXPECT_EQ(O->GetKind(), 128) << Name;
    }
}

TEST_F(DefinitionFactory, FromXmlByItsImplementingClass)
{
    auto Source = NewMapObject<TObjLevels>();
    // A level name with a non-ASCII letter and a table number other than the kind show that the
    // content survives, not just the class.
    Source->AddLevel(4, QStringLiteral("Chodníky"));
    Source->SetNumber(3);
    IXmlNodePtr Node = Source->SaveToXML();

    const auto Levels = std::dynamic_pointer_cast<IObjLevels>(CreateMapObjectFromXml(Node));
    ASSERT_TRUE(Levels);
    EXPECT_EQ(Levels->GetLevelName(4), QStringLiteral("Chodníky"));
    EXPECT_EQ(Levels->GetNumber(), 3);

    // The same node is altered step by step: first the class name in lower case, which is still
    // found, then with one wrong letter, which is not.
    Node->WriteAttribute(QStringLiteral("implementing-class"), QStringLiteral("tobjlevels"));
    EXPECT_TRUE(CreateMapObjectFromXml(Node));
    Node->WriteAttribute(QStringLiteral("implementing-class"), QStringLiteral("TObjLevelz"));
    EXPECT_FALSE(CreateMapObjectFromXml(Node));
    // An element without the class attribute and a null node both give null instead of failing.
    EXPECT_FALSE(CreateMapObjectFromXml(TXmlNode::Create(QStringLiteral("nv-object"))));
    EXPECT_FALSE(CreateMapObjectFromXml(nullptr));
}

} // namespace

} // namespace definitionfactorytest
