// The settings page of the graphic-file cache, as the configuration dialog
// shows it, and what the cache makes of what the page stored.
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/ValueState.h"
#include "kernel/forms/CfgPageHost.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/grffiles/GrfCache.h"
#include "support/CfgRegRecorder.h"

#include <QTest>
#include <gtest/gtest.h>

namespace grfcachepagetest {

namespace {

// Checks the page that TGrfCache registers for its four limits: its layout, what it shows, what it
// saves and what a cache then loads. Registered() yields the recorded page description,
// TCfgPageHost turns it into a live page, and a TMapCfgStorage carries the values between page and
// cache. The host is loaded before a test types into it or saves it. Rows 0 to 3 stand for
// MaxObjects, MaxOpenFiles, ActualTime and ReleaseFileTime, the order in which Limits() lists them
// too.
const QString Section = QStringLiteral("Environment\\GrfCache");
const QString Description = QStringLiteral("Prostředí\\Vyrovnávací paměť");

std::shared_ptr<TCfgRegRecorder> Registered()
{
    // The registry outlives the cache, which is a temporary of the next statement, so what the
    // page needs has to be in the registered frame.
    auto reg = std::make_shared<TCfgRegRecorder>();
    TGrfCache::Create()->RegisterConfiguration(reg, Section, Description);
    return reg;
}

QList<int> Limits(IGRFCache& Cache)
{
    return {Cache.GetMaxObjects(), Cache.GetMaxOpenFiles(), Cache.GetActualTime(), Cache.GetReleaseFileTime()};
}

// Types Text into the number editor of Row as a user does.
void Type(TCfgPageHost& Host, int Row, const QString& Text)
{
    // The editors carry even numbers: row 0 is ED0, row 3 is ED6.
    auto* edit = dynamic_cast<TcrNumericEdit*>(Host.Page->FindControl(QStringLiteral("ED%1").arg(Row * 2)));
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    // Selecting everything makes the keys replace the number shown; otherwise a 7 typed onto a 2
    // would extend it.
    edit->selectAll();
    QTest::keyClicks(edit, Text);
}

TEST(GrfCachePage, RegistersThePageOfTheFourLimits)
{
    const auto reg = Registered(); // the cache is gone: its page still opens
    const TRegisterFrames frames = reg->GetRegFrames();
    ASSERT_EQ(frames.size(), 1);
    EXPECT_EQ(frames[0].Section, Section);
    EXPECT_EQ(frames[0].Description, Description);
    EXPECT_EQ(frames[0].Caption, QStringLiteral("Vyrovnávací paměť"));
    EXPECT_EQ(frames[0].FrameType, cftUni);
    EXPECT_EQ(RecordPage(frames[0]),
              QStringList({QStringLiteral("Numeric 0,0 | MaxObjects | Max. počet objektů v paměti | Maximální "
                                          "počet objektů ve vyrovnávací paměti | 0..10000 | step 100 | w80 | [] | 500"),
                           QStringLiteral("Numeric 1,0 | MaxOpenFiles | Max. počet otevřených souborů | Maximální "
                                          "počet otevřených souborů | 1..100 | step 1 | w80 | [] | 20"),
                           QStringLiteral("Numeric 2,0 | ActualTime | Doba zestárnutí objektu | Doba, po které se "
                                          "objekt z vyrovnávací paměti vymaže | 0..10000 | step 1 | w80 | [s] | 300"),
                           QStringLiteral("Numeric 3,0 | ReleaseFileTime | Doba uvolnění souboru | Doba, po které "
                                          "se otevřený soubor uzavře | 0..1000 | step 1 | w80 | [s] | 5")}));
}

TEST(GrfCachePage, WithoutARegistryNothingHappens)
{
    EXPECT_NO_THROW(TGrfCache::Create()->RegisterConfiguration(nullptr, Section, Description));
}

TEST(GrfCachePage, ShowsTheStoredLimitsAndSavesOnlyTheChangedOne)
{
    const auto stored = TMapCfgStorage::Create();
    const auto cache = TGrfCache::Create();
    cache->SetMaxObjects(1000);
    cache->SetMaxOpenFiles(2);
    cache->SetActualTime(60);
    cache->SetReleaseFileTime(30);
    cache->SaveConfiguration(stored, Section);

    const auto reg = Registered();
    TCfgPageHost host(reg->GetRegFrames()[0]);
    host.Load(stored);
    QList<int> shown;
    for (int row = 0; row < 4; ++row)
        shown << dynamic_cast<TcrNumericEdit*>(host.Page->FindControl(QStringLiteral("ED%1").arg(row * 2)))
                     ->AsInteger();
    EXPECT_EQ(shown, QList<int>({1000, 2, 60, 30}));
    // A loaded but untouched page saves nothing, so opening the dialog leaves the stored values
    // alone.
    EXPECT_EQ(host.SaveMerged(nullptr)->GetCount(), 0);

    Type(host, 1, QStringLiteral("7"));
    EXPECT_EQ(TCfgPageHost::Lines(host.SaveMerged(stored)), QStringList{Section + QStringLiteral("|MaxOpenFiles=7")});
    // A second cache reads the storage after the save: 7 replaced 2, and the three other limits
    // kept what the first cache had stored.
    const auto other = TGrfCache::Create();
    other->LoadConfiguration(stored, Section);
    EXPECT_EQ(Limits(*other), QList<int>({1000, 7, 60, 30}));
}

TEST(GrfCachePage, FactorySettingsGiveTheCacheItsDefaults)
{
    const auto stored = TMapCfgStorage::Create();
    const auto reg = Registered();
    TCfgPageHost host(reg->GetRegFrames()[0]);
    host.Load(stored);
    host.StandardSettings(TMapCfgStorage::Create());
    host.SaveMerged(stored);
    // This count shows that the page wrote the values, since a cache loading from an empty storage
    // would end up with the same four defaults.
    EXPECT_EQ(stored->GetCount(), 4);
    const auto cache = TGrfCache::Create();
    // Values unlike the defaults, so that the load has something to overwrite.
    cache->SetMaxObjects(7);
    cache->SetMaxOpenFiles(3);
    cache->SetActualTime(9);
    cache->SetReleaseFileTime(1);
    cache->LoadConfiguration(stored, Section);
    EXPECT_EQ(Limits(*cache), QList<int>({500, 20, 300, 5}));
}

// The text typed goes into the editor of that row, and saved is the number that has to arrive in
// the storage: 20000 in row 0 becomes 10000.
struct LimitCase
{
    const char* name;
    int row;
    const char* typed;
    int saved;
};
void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class GrfCachePageLimits : public ::testing::TestWithParam<LimitCase>
{
};

// What the user types outside an editor's range is held to the range.
TEST_P(GrfCachePageLimits, ATypedValueOutsideTheRangeIsHeldToIt)
{
    const LimitCase& c = GetParam();
    const auto stored = TMapCfgStorage::Create();
    const auto reg = Registered();
    TCfgPageHost host(reg->GetRegFrames()[0]);
    host.Load(stored);
    Type(host, c.row, QString::fromLatin1(c.typed));
    EXPECT_TRUE(host.Page->Indicator(c.row, 0)->Changed());
    const auto saved = host.SaveMerged(stored);
    ASSERT_EQ(saved->GetCount(), 1);
    // The fallback -1 lies outside each of the four ranges, so a value missing under that name
    // cannot pass for a saved one.
    EXPECT_EQ(saved->ReadInteger(Section, host.Page->Item(c.row, 0).Name, -1), c.saved);
}

// MaxOpenFiles alone has a case at the lower end, as its range starts at 1 and the others start at
// 0.
INSTANTIATE_TEST_SUITE_P(Cases, GrfCachePageLimits,
                         ::testing::Values(LimitCase{"MaxObjectsAbove", 0, "20000", 10000},
                                           LimitCase{"MaxOpenFilesZero", 1, "0", 1},
                                           LimitCase{"MaxOpenFilesAbove", 1, "250", 100},
                                           LimitCase{"ActualTimeAbove", 2, "99999", 10000},
                                           LimitCase{"ReleaseFileTimeAbove", 3, "5000", 1000}));

} // namespace

} // namespace grfcachepagetest
