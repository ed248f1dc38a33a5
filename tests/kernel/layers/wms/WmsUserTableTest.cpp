// The web map service configuration through the per-user configuration
// table of a real store of the embedded engine, as the program keeps it.
#include "WmsFixture.h"

#include "kernel/base/AnsiText.h"
#include "kernel/forms/cfgdb/MapCfgFile.h"
#include "kernel/ida/IdaRecord.h"
#include "kernel/ida/IdaStreams.h"
#include "support/StandInWorld.h"

#include <gtest/gtest.h>

#include <vector>

namespace wmsusertabletest {

using namespace wmsfixture;

namespace {

// The table name CfgDb serves both as the world's constructor argument and as the one entry in the
// list handed to Start.
const QString AppName = QStringLiteral("Karbolinex");
const QString CfgDb = QStringLiteral("CfgData");

class WmsUserTable : public testing::Test, protected karbo::test::TStandInWorld<>
{
protected:
    WmsUserTable() : TStandInWorld(AppName, CfgDb) {}
    // The store has to run before anyone can log in, and Install comes last, on top of both.
    // Number 5 is the user under whom both tests write and read. A failed assertion here leaves
    // SetUp early; googletest then skips the test body but still calls TearDown.
    void SetUp() override
    {
        ASSERT_TRUE(Start({CfgDb}));
        ASSERT_TRUE(LogIn({{5, QStringLiteral("user5")}}, 5));
        Install();
    }
    void TearDown() override { Stop(); }

    // The stored bytes of the user's configuration.
    static QByteArray rawCfg(const IMapCfgFilePtr& File, uint32_t UserID)
    {
        // Goes to the data source beneath the file object, so the test sees the bytes as stored
        // and not as Read would hand them back. A user without a record gives an empty array,
        // which callers must check.
        const IidaDataSourcePtr ds = File->GetDataSource();
        // The buffer takes its size from the data source, so it follows the table's layout; the
        // search below fills it for GetValue to read.
        std::vector<char> rec(static_cast<size_t>(ds->GetRecordSize()), 0);
        QByteArray bytes;
        if (ds->RecordFindF({QVariant::fromValue(UserID)}, rec.data(), true))
            bytes = IdaStreamContent(ds->GetValue(rec.data(), "CfgData").value<IStreamPtr>());
        // Comes after the stream's content has been copied into bytes, because the record buffer
        // is what GetValue took the stream from.
        ds->RecordNull(rec.data());
        return bytes;
    }
};

} // namespace

// Runs one configuration through save, write, read and load, with a look at the raw stored bytes
// in between. A second save of the loaded copy then catches whatever the single field checks don't
// name.
TEST_F(WmsUserTable, ConfigurationComesBackWholeWithoutAPlainPassword)
{
    IMapCfgFilePtr file;
    TMapCfgFile::Open(false, file);
    ASSERT_TRUE(file);
    const TLayerWmsCfgPtr cfg = TLayerConfig::Create<TLayerWmsCfg>();
    fillSample(*cfg);
    const auto store = TMapCfgStorage::Create();
    cfg->SaveConfiguration(store, Section);
    ASSERT_TRUE(file->Write(5, store, nullptr)) << file->GetLastErrorStr().toStdString();

    const QByteArray raw = rawCfg(file, 5);
    ASSERT_FALSE(raw.isEmpty());
    // Each password is sought in three forms: UTF-8, the ANSI encoding and the UTF-16 code units
    // as they lie in memory. A search in one form alone would miss text stored in another.
    for (const QString& plain : {ServicePassword, ProxyPassword}) {
        EXPECT_FALSE(raw.contains(plain.toUtf8())) << plain.toStdString();
        EXPECT_FALSE(raw.contains(AnsiEncode(plain))) << plain.toStdString();
        // The length is in bytes, two for each UTF-16 unit; the name sought below has 7 characters
        // and so takes 14.
        EXPECT_FALSE(raw.contains(QByteArray(reinterpret_cast<const char*>(plain.utf16()), plain.size() * 2)));
    }
    // The service name is there, so the bytes are the configuration.
    EXPECT_TRUE(raw.contains("Wms0001") || raw.contains(QByteArray(reinterpret_cast<const char*>(u"Wms0001"), 14)));

    const auto read = TMapCfgStorage::Create();
    ASSERT_TRUE(file->Read(5, read, nullptr));
    const TLayerWmsCfgPtr loaded = TLayerConfig::Create<TLayerWmsCfg>();
    loaded->LoadConfiguration(read, Section);
    ASSERT_EQ(loaded->ServiceCount(), 2);
    EXPECT_EQ(loaded->GetServices(0)->Password(), ServicePassword);
    EXPECT_EQ(loaded->ManualConnectionInfo().Password, ProxyPassword);
    EXPECT_EQ(loaded->GetServices(0)->Levels()->FindByTag(u("Mapa\\Doprava\\Železnice"))->Caption(), u("Železnice"));
    // A service without levels must come back with a null pointer, not with an empty tree.
    EXPECT_EQ(loaded->GetServices(1)->Levels(), nullptr);
    const auto again = TMapCfgStorage::Create();
    loaded->SaveConfiguration(again, Section);
    QStringList a, b;
    store->GetStrings(a);
    again->GetStrings(b);
    // Sorted on both sides, so the comparison is of the strings alone and a different order of
    // saving doesn't count as a difference.
    a.sort();
    b.sort();
    EXPECT_EQ(a, b);
}

} // namespace wmsusertabletest

namespace wmsusertabletest {

// Compares twice: first the stored strings before and after the table, then the passwords
// themselves, so a failure shows whether the text or its reading went wrong.
TEST_F(WmsUserTable, EveryPasswordSurvivesTheStoredText)
{
    IMapCfgFilePtr file;
    TMapCfgFile::Open(false, file);
    ASSERT_TRUE(file);
    // Enough passwords that their enciphered bytes take every value, line
    // breaks and zero among them.
    const TLayerWmsCfgPtr cfg = TLayerConfig::Create<TLayerWmsCfg>();
    QStringList passwords;
    // The multiplier makes the digits differ widely from one password to the next: 0, 7919, 15838
    // and so on up to 2367781. The accented letters add characters outside ASCII.
    for (int i = 0; i < 300; ++i)
        passwords << QStringLiteral("heslo-%1-ěščř").arg(i * 7919);
    for (const QString& p : passwords) {
        const TWmsServiceCfgPtr s = cfg->ServiceAdd();
        // Asked after ServiceAdd, so the count includes the new service and the names differ.
        s->SetName(QStringLiteral("S%1").arg(cfg->ServiceCount()));
        s->SetPassword(p);
    }
    const auto store = TMapCfgStorage::Create();
    cfg->SaveConfiguration(store, Section);
    ASSERT_TRUE(file->Write(5, store, nullptr));
    const auto read = TMapCfgStorage::Create();
    ASSERT_TRUE(file->Read(5, read, nullptr));
    const TLayerWmsCfgPtr loaded = TLayerConfig::Create<TLayerWmsCfg>();
    loaded->LoadConfiguration(read, Section);
    QStringList before, after;
    store->GetStrings(before);
    read->GetStrings(after);
    // Only an expectation, so that on unequal sizes the loop below still runs and shows where the
    // lists part; std::min keeps it inside the shorter one. Nothing is sorted here: the strings
    // must also come back in their order.
    EXPECT_EQ(after.size(), before.size());
    for (int i = 0; i < std::min(before.size(), after.size()); ++i)
        if (before[i] != after[i]) {
            ADD_FAILURE() << i << " " << before[i].toStdString() << " / " << after[i].toStdString();
            break;
        }
    // Must stop the test on a mismatch, since the loop below indexes the loaded services by the
    // password list.
    ASSERT_EQ(loaded->ServiceCount(), passwords.size());
    int wrong = 0;
    // Each comparison adds 0 or 1, so many bad passwords give one failure with their count.
    for (int i = 0; i < passwords.size(); ++i)
        wrong += loaded->GetServices(i)->Password() != passwords[i];
    EXPECT_EQ(wrong, 0);
}

} // namespace wmsusertabletest
