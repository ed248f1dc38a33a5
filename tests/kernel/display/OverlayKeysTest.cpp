#include "kernel/display/DrawingReport.h"
#include "kernel/display/GridMgr.h"
#include "kernel/display/LocationMgr.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "OverlayDoubles.h"
#include "support/CfgRegRecorder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <functional>
#include <ostream>

namespace overlaykeystest {

namespace {

// One overlay manager with the fixture of its stored section and pages,
// saved when its keys were still written out by hand in load and save.
struct TOverlayKeysCase
{
    const char* Name;
    QString Section;
    QString Description;
    QString Fixture;
    std::function<std::shared_ptr<IOverlayMgr>()> Create;
};

void PrintTo(const TOverlayKeysCase& Case, std::ostream* os)
{
    *os << Case.Name;
}

// The section headers and key names of stored lines, one per line.
std::string KeyNames(const QStringList& Lines)
{
    QStringList names;
    for (const QString& line : Lines)
        names << line.section(QLatin1Char('='), 0, 0);
    return names.join(QLatin1Char('\n')).toStdString();
}

class OverlayKeys : public testing::TestWithParam<TOverlayKeysCase>
{
};

// Every key of the fixture is away from its default, so a key that load
// skips, save forgets or a page misnames changes the text.
TEST_P(OverlayKeys, LoadAndSaveTheFixtureSectionsAndRegisterItsPagesByteForByte)
{
    const TOverlayKeysCase& c = GetParam();
    QFile fixture(c.Fixture);
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QByteArray saved = fixture.readAll();

    const auto store = TMapCfgStorage::Create();
    store->SetStrings(FixtureSections(QString::fromUtf8(saved)));
    const auto mgr = c.Create();
    mgr->LoadConfiguration(store, c.Section);
    EXPECT_EQ(StoredAndRegistered(*mgr, c.Section, c.Description).toUtf8(), saved);
}

// A store without the section gives the factory values, and saving them
// writes every key of the table.
TEST_P(OverlayKeys, AnEmptyStoreGivesTheFactoryValuesWhichSaveEveryKey)
{
    const TOverlayKeysCase& c = GetParam();
    QFile fixture(c.Fixture);
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QStringList sections = FixtureSections(QString::fromUtf8(fixture.readAll()));

    const auto mgr = c.Create();
    mgr->LoadConfiguration(TMapCfgStorage::Create(), c.Section);
    const auto store = TMapCfgStorage::Create();
    mgr->SaveConfiguration(store, c.Section);
    QStringList lines;
    store->GetStrings(lines);
    EXPECT_EQ(KeyNames(lines), KeyNames(sections));
}

INSTANTIATE_TEST_SUITE_P(
    Managers, OverlayKeys,
    testing::Values(
        TOverlayKeysCase{"Grid", QStringLiteral("Paint\\Grid"), QStringLiteral("Zobrazení\\Mřížka"),
                         QStringLiteral(":/display/grid-sections.txt"),
                         [] { return std::shared_ptr<IOverlayMgr>(std::make_shared<TGridMgr>()); }},
        TOverlayKeysCase{"Location", QStringLiteral("Paint\\Location"), QStringLiteral("Zobrazení\\Moje poloha"),
                         QStringLiteral(":/display/location-sections.txt"),
                         [] {
                             return std::shared_ptr<IOverlayMgr>(
                                 TLocationMgr::Create(std::make_shared<karbo::test::TFedSource>()));
                         }},
        TOverlayKeysCase{"DrawingReport", QStringLiteral("Paint\\DrawingReport"),
                         QStringLiteral("Zobrazení\\Zprávy"), QStringLiteral(":/display/drawing-report-sections.txt"),
                         [] { return std::shared_ptr<IOverlayMgr>(std::make_shared<TDrawingReportMgr>()); }}),
    [](const testing::TestParamInfo<TOverlayKeysCase>& Info) { return std::string(Info.param.Name); });

} // namespace

} // namespace overlaykeystest
