// A store whose dictionary was damaged outside the program (a key of an
// index naming a field the table lacks, a field type out of range, a default
// index that is not there) is refused when the table is opened, with a
// message that names the table: never read as if it were whole.
#include "EngineTestSupport.h"
#include "support/StoreFile.h"

namespace damageddictionarytest {

namespace {

using karbo::test::TempDir;

struct DamageCase
{
    const char* Name;
    const char* Damage; // SQL run on the store file behind the engine's back
    const char* Told;   // a part of the message
};
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.Name; }

class DamagedDictionary : public ::testing::TestWithParam<DamageCase>
{
protected:
    void SetUp() override
    {
        auto session = std::make_shared<TEngineSession>();
        auto db = OpenDb(dir.path(), omReadWrite, session);
        ASSERT_TRUE(db);
        TnxDictionary d;
        d.Fields = {Fld("Number", nxtInt32), Fld("Name", nxtWideString, 40)};
        d.Indexes = {Idx("ByName", {Key("Name")}, true)};
        d.DefaultIndex = 1;
        ASSERT_EQ(db->TableBuild(false, "Places", "", d), nxOK) << LastEngineMessage().toStdString();
        auto c = OpenCursor(*db, "Places");
        ASSERT_TRUE(c);
        TnxValues r{TnxValue::Int(1), TnxValue::Text("Brno")};
        ASSERT_EQ(c->Insert(r), nxOK);
    }

    TempDir dir;
};

TEST_P(DamagedDictionary, IsRefusedWithAMessage)
{
    karbo::test::StoreFileExec(dir.path(), QString::fromUtf8(GetParam().Damage));
    auto db = OpenDb(dir.path(), omReadWrite, std::make_shared<TEngineSession>());
    ASSERT_TRUE(db);
    std::unique_ptr<TEngineCursor> c;
    EXPECT_EQ(db->CursorOpen("Places", "", omReadWrite, smShared, 0, c), nxeCorruptFile);
    EXPECT_FALSE(c);
    EXPECT_TRUE(LastEngineMessage().contains(QStringLiteral("Places"))) << LastEngineMessage().toStdString();
    EXPECT_TRUE(LastEngineMessage().contains(QString::fromUtf8(GetParam().Told))) << LastEngineMessage().toStdString();
    TnxDictionary d;
    EXPECT_EQ(db->TableGetDictionary("Places", "", d), nxeCorruptFile);
}

INSTANTIATE_TEST_SUITE_P(
    , DamagedDictionary,
    ::testing::Values(DamageCase{"KeyOfAMissingField", "UPDATE \"nx$keyfields\" SET field = 'Gone'", "Gone"},
                      DamageCase{"FieldRenamedUnderItsKey", "UPDATE \"nx$fields\" SET name = 'Jméno' WHERE name = 'Name'",
                                 "Name"},
                      DamageCase{"TypeBeyondTheLast", "UPDATE \"nx$fields\" SET type = 31 WHERE name = 'Number'",
                                 "typu 31"},
                      DamageCase{"TypeNegative", "UPDATE \"nx$fields\" SET type = -1 WHERE name = 'Number'", "typu -1"},
                      DamageCase{"TypeHuge", "UPDATE \"nx$fields\" SET type = 4294967297 WHERE name = 'Name'",
                                 "typu 4294967297"},
                      DamageCase{"DefaultIndexMissing", "UPDATE \"nx$tables\" SET default_index = 2", "index 2"},
                      DamageCase{"DefaultIndexNegative", "UPDATE \"nx$tables\" SET default_index = -3", "index -3"}),
    [](const ::testing::TestParamInfo<DamageCase>& i) { return std::string(i.param.Name); });

} // namespace

} // namespace damageddictionarytest
