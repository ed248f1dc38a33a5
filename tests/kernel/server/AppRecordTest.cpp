// The application record: its XML form field by field, the parsing of
// component versions, the layer kinds and modules that travel, the stored
// form of a fixed record, and readers on other threads while the record
// changes.
#include "kernel/server/AppRecord.h"

#include "kernel/base/DateTime.h"
#include "kernel/base/Xml.h"

#include <QBuffer>
#include <QFile>
#include <QTimeZone>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace apprecordtest {

namespace {

// Returns the whole document, so a test can walk its nodes or write it out.
IXmlDocumentPtr Saved(const TApplicationData& Rec)
{
    IXmlDocumentPtr doc = TXmlDocument::Create(QStringLiteral("application"));
    Rec.SaveToXml(QStringLiteral("ID"), doc->DocumentElement());
    return doc;
}

// Text that does not parse is reported as a failure but still yields a default record, so callers
// can use the result without a null check.
std::shared_ptr<TApplicationData> Loaded(const QString& Xml)
{
    auto rec = std::make_shared<TApplicationData>();
    IXmlDocumentPtr doc = TXmlDocument::CreateFromXml(Xml);
    EXPECT_TRUE(doc && doc->DocumentElement()) << Xml.toStdString();
    if (doc && doc->DocumentElement())
        rec->LoadFromXml(QStringLiteral("ID"), doc->DocumentElement());
    return rec;
}

// Goes through text rather than handing the node tree straight over, so escaping and the
// formatting of numbers and times are tested too; a title such as "Nehody <&>" would otherwise
// prove little.
std::shared_ptr<TApplicationData> RoundTrip(const TApplicationData& Rec)
{
    QString text;
    Saved(Rec)->SaveToXml(text);
    return Loaded(text);
}

// Packs a version and its two flags into one string, the flags as 0 or 1: "4.9/0/1" is version
// 4.9, not a test, with automatic update.
QString VersionText(const TApplicationData& R, TAppVersionKind K)
{
    return R.GetAppVersion(K).ToString() + QLatin1Char('/') + QString::number(R.GetAppVersionTest(K))
           + QLatin1Char('/') + QString::number(R.GetAppVersionAutoUpdate(K));
}

// Puts the four plane coordinates into one string, Y before X, so a rectangle can be compared like
// any other field.
QString RectText(const TMapRectF& R)
{
    return QStringLiteral("%1 %2 %3 %4").arg(R.P1.Y).arg(R.P1.X).arg(R.P2.Y).arg(R.P2.X);
}

// One field of the record. Get must turn it into text that shows any loss, because the test
// compares nothing but that text.
struct TFieldCase
{
    const char* Name;
    std::function<void(TApplicationData&)> Set;
    std::function<QString(const TApplicationData&)> Get;
};

void PrintTo(const TFieldCase& Case, std::ostream* Os)
{
    *Os << Case.Name;
}

class AppRecordField : public testing::TestWithParam<TFieldCase>
{
};

TEST_P(AppRecordField, ComesBackFromTheXmlForm)
{
    const TFieldCase& c = GetParam();
    TApplicationData rec;
    // Read from an untouched record first. A case that set the default value would pass even if
    // the field were never saved, and the assertion below rules that out.
    const QString unset = c.Get(rec);
    c.Set(rec);
    const QString set = c.Get(rec);
    ASSERT_NE(set, unset) << "the case must set a value of its own";
    // The loaded record is a separate object, so the value can only have come through the XML.
    EXPECT_EQ(c.Get(*RoundTrip(rec)), set);
}

TAppOwnerData Owner(uint32_t Id, const QString& Name, const QString& Locality, const TMapRectF& Rect)
{
    TAppOwnerData o;
    o.Id = Id;
    o.Name = Name;
    o.Locality = Locality;
    o.WorkingRect = Rect;
    return o;
}

// The flags of a version default to true, so the cases set them to false; setting true would not
// differ from the default. Times are compared with eight or nine decimals of a day. The ninth is
// about 0.09 ms, so rounding the enrolment time to whole milliseconds or seconds would show.
INSTANTIATE_TEST_SUITE_P(
    Fields, AppRecordField,
    testing::Values(
        TFieldCase{"VersionAsc",
                   [](TApplicationData& r) {
                       r.SetAppVersion(avkAsc, TVersion::Make(4, 9));
                       r.SetAppVersionTest(avkAsc, false);
                   },
                   [](const TApplicationData& r) { return VersionText(r, avkAsc); }},
        TFieldCase{"VersionApp", [](TApplicationData& r) { r.SetAppVersion(avkApp, TVersion::Make(12, 250)); },
                   [](const TApplicationData& r) { return VersionText(r, avkApp); }},
        TFieldCase{"VersionPsc", [](TApplicationData& r) { r.SetAppVersionAutoUpdate(avkPsc, false); },
                   [](const TApplicationData& r) { return VersionText(r, avkPsc); }},
        TFieldCase{"VersionPap",
                   [](TApplicationData& r) {
                       // All three parts differ from the defaults, which read "0.0/1/1"; here the
                       // text becomes "1.0/0/0".
                       r.SetAppVersion(avkPap, TVersion::Make(1, 0));
                       r.SetAppVersionTest(avkPap, false);
                       r.SetAppVersionAutoUpdate(avkPap, false);
                   },
                   [](const TApplicationData& r) { return VersionText(r, avkPap); }},
        TFieldCase{"AppVersionInfo", [](TApplicationData& r) { r.SetAppVersionInfo(QStringLiteral("Verze Ž 7")); },
                   [](const TApplicationData& r) { return r.AppVersionInfo(); }},
        TFieldCase{"AppBuildTime", [](TApplicationData& r) { r.SetAppBuildTime(45356); },
                   [](const TApplicationData& r) { return QString::number(r.AppBuildTime()); }},
        TFieldCase{"AppLastConnectTime", [](TApplicationData& r) { r.SetAppLastConnectTime(45356.5); },
                   [](const TApplicationData& r) { return QString::number(r.AppLastConnectTime(), 'f', 8); }},
        TFieldCase{"NextUploadTime", [](TApplicationData& r) { r.SetNextUploadTime(45357.25); },
                   [](const TApplicationData& r) { return QString::number(r.NextUploadTime(), 'f', 8); }},
        TFieldCase{"AppTitle", [](TApplicationData& r) { r.SetAppTitle(QStringLiteral("Nehody <&>")); },
                   [](const TApplicationData& r) { return r.AppTitle(); }},
        TFieldCase{"WndTitle", [](TApplicationData& r) { r.SetWndTitle(QStringLiteral("Okno")); },
                   [](const TApplicationData& r) { return r.WndTitle(); }},
        TFieldCase{"DefaultAppTableName", [](TApplicationData& r) { r.SetDefaultAppTableName(QStringLiteral("Mapa")); },
                   [](const TApplicationData& r) { return r.DefaultAppTableName(); }},
        TFieldCase{"CfgDbName", [](TApplicationData& r) { r.SetCfgDbName(QStringLiteral("Cfg")); },
                   [](const TApplicationData& r) { return r.CfgDbName(); }},
        TFieldCase{"DbProxyDig", [](TApplicationData& r) { r.SetDbProxy(ltDig, QStringLiteral("Dig")); },
                   [](const TApplicationData& r) { return r.GetDbProxy(ltDig); }},
        TFieldCase{"DbProxyGrf", [](TApplicationData& r) { r.SetDbProxy(ltGrf, QStringLiteral("Grf")); },
                   [](const TApplicationData& r) { return r.GetDbProxy(ltGrf); }},
        TFieldCase{"DbProxyDsp", [](TApplicationData& r) { r.SetDbProxy(ltDsp, QStringLiteral("Dsp")); },
                   [](const TApplicationData& r) { return r.GetDbProxy(ltDsp); }},
        TFieldCase{"ModuleWce", [](TApplicationData& r) { r.SetAppModuleProxy(amWCE, QStringLiteral("W")); },
                   [](const TApplicationData& r) { return r.GetAppModuleProxy(amWCE); }},
        TFieldCase{"ModuleCommonUserInfo",
                   [](TApplicationData& r) { r.SetAppModuleProxy(amCommonUserInfo, QStringLiteral("U")); },
                   [](const TApplicationData& r) { return r.GetAppModuleProxy(amCommonUserInfo); }},
        TFieldCase{"Owner",
                   [](TApplicationData& r) {
                       // Accented letters, negative and fractional coordinates are used together,
                       // as these are what a careless text form would spoil.
                       r.SetOwner(Owner(17, QStringLiteral("Město Ústí"), QStringLiteral("Ústí nad Labem"),
                                        TMapRectF{{-1000.5, -2000.25}, {-900, -1900}, 0}));
                   },
                   [](const TApplicationData& r) -> QString {
                       const TAppOwnerData o = r.Owner();
                       // Name and locality go in through one two-argument call, so a place marker
                       // inside the name would not be replaced by the locality.
                       return QStringLiteral("%1|%2|%3|").arg(o.Id).arg(o.Name, o.Locality) + RectText(o.WorkingRect);
                   }},
        TFieldCase{"AppVars",
                   [](TApplicationData& r) {
                       // The last line holds a backslash and a semicolon inside its value, and the
                       // lines are compared joined, so their order counts as well.
                       r.SetAppVarLines({QStringLiteral("MgrDoc=1"), QStringLiteral("rzv=TRUE"),
                                         QStringLiteral("cesta=C:\\a;b")});
                   },
                   [](const TApplicationData& r) { return r.AppVarLines().join(QLatin1Char('\n')); }},
        TFieldCase{"EnrollDate", [](TApplicationData& r) { r.SetEnrollDate(45356.123456789); },
                   [](const TApplicationData& r) { return QString::number(r.EnrollDate(), 'f', 9); }}),
    [](const testing::TestParamInfo<TFieldCase>& I) { return std::string(I.param.Name); });

TEST(AppRecord, VersionsParseOneTwoOrThreeNumbersAndDefaultToTestAndAutoUpdate)
{
    // The root says version 7, while saving writes 2; the number must not keep the record from
    // loading. "3" is read as 3.0, and of "4.9.1" the text keeps 4.9.
    const auto rec = Loaded(QStringLiteral("<application version=\"7\"><app-version-app><version>3</version>"
                                           "</app-version-app><app-version-psc><version>4.9.1</version>"
                                           "<test>false</test></app-version-psc></application>"));
    // The element is missing altogether, so both the version and the flags are defaults.
    EXPECT_EQ(VersionText(*rec, avkAsc), QStringLiteral("0.0/1/1"));
    EXPECT_EQ(VersionText(*rec, avkApp), QStringLiteral("3.0/1/1"));
    // The test flag is given as false, while the missing automatic update flag still defaults to
    // true.
    EXPECT_EQ(VersionText(*rec, avkPsc), QStringLiteral("4.9/0/1"));
    EXPECT_EQ(VersionText(*rec, avkPap), QStringLiteral("0.0/1/1"));
}

TEST(AppRecord, MissingTitlesAreTheOwnersName)
{
    // Only the window title is given. It must win over the owner's name, while the application
    // title and the default table name fall back to that name.
    const auto rec = Loaded(QStringLiteral("<application><owner><name>Kraj</name></owner>"
                                           "<wnd-title>Okno</wnd-title></application>"));
    EXPECT_EQ(rec->AppTitle(), QStringLiteral("Kraj"));
    EXPECT_EQ(rec->WndTitle(), QStringLiteral("Okno"));
    EXPECT_EQ(rec->DefaultAppTableName(), QStringLiteral("Kraj"));
    // The configuration database has no such fallback and stays empty.
    EXPECT_TRUE(rec->CfgDbName().isEmpty());
}

TEST(AppRecord, AKindWithoutADatabaseInTheRecordStaysEmpty)
{
    // The document does name a database for SGF, yet loading must ignore it, because that kind has
    // none in the record; GRF beside it shows that the mapping itself was read.
    const auto rec = Loaded(QStringLiteral("<application><db-proxy-mapping><SGF>S</SGF><GRF>G</GRF>"
                                           "</db-proxy-mapping></application>"));
    EXPECT_TRUE(rec->GetDbProxy(ltSgf).isEmpty());
    EXPECT_EQ(rec->GetDbProxy(ltGrf), QStringLiteral("G"));
}

TEST(AppRecord, OnlyTheKindsAndModulesWithADatabaseAreWritten)
{
    TApplicationData rec;
    // Each kind and module gets a name of its own, so whatever is absent from the XML was left out
    // by the saving and not because it was empty.
    for (int t = 0; t < LayerTypeCount; ++t)
        rec.SetDbProxy(TLayerType(t), QStringLiteral("D%1").arg(t));
    for (int m = 0; m < AppModuleCount; ++m)
        rec.SetAppModuleProxy(TAppModule(m), QStringLiteral("M%1").arg(m));
    const IXmlNodePtr root = Saved(rec)->DocumentElement();
    QStringList kinds;
    const IXmlNodePtr proxy = root->Find(QStringLiteral("db-proxy-mapping"));
    // A missing element leaves the list empty, so the comparison below fails with a readable
    // difference instead of a crash.
    for (int i = 0; proxy && i < proxy->ChildCount(); ++i)
        kinds << proxy->GetChildNodes(i)->Name();
    EXPECT_EQ(kinds.join(QLatin1Char(',')),
              QStringLiteral("DIG,PAR,ADR,STN,RDN,GRF,REF,RAS,DST,CAD,MSH,WTR,GRN,CNT,LGT,SEC,VID,REG,TWS,VLG,DSP"));
    QStringList modules;
    const IXmlNodePtr mods = root->Find(QStringLiteral("app-modules-proxy"));
    for (int i = 0; mods && i < mods->ChildCount(); ++i)
        modules << mods->GetChildNodes(i)->Name() + QLatin1Char('=') + mods->GetChildNodes(i)->Value().toString();
    // The number after M is the module's enum value. Module 0 is not written, and the order is not
    // that of the enum: 33 stands before 8.
    EXPECT_EQ(modules.join(QLatin1Char(',')),
              QStringLiteral("WCE=M1,PE=M2,REM=M3,StreetView=M4,Codebook=M5,Company=M6,TD=M7,Pelmo=M33,"
                             "Template=M8,CommonUserInfo=M35"));
    EXPECT_EQ(root->ReadAttribute(QStringLiteral("version"), 0).toInt(), 2);
}

TEST(AppRecord, AFixedRecordIsSavedAsStored)
{
    // Times are written with the offset of their zone.
    const QTimeZone zone = SetTimeZone(QTimeZone::utc());
    TApplicationData rec;
    rec.SetAppVersion(avkAsc, TVersion::Make(4, 9));
    // Only the test flag of this kind is changed, so the stored form also covers a version left at
    // its default.
    rec.SetAppVersionTest(avkApp, false);
    rec.SetAppVersionInfo(QStringLiteral("4.9 beta"));
    rec.SetAppBuildTime(45356);
    rec.SetAppLastConnectTime(45356.5);
    rec.SetNextUploadTime(45357.75);
    rec.SetAppTitle(QStringLiteral("Nehody"));
    rec.SetWndTitle(QStringLiteral("Nehody – okno"));
    rec.SetDefaultAppTableName(QStringLiteral("Mapa"));
    rec.SetCfgDbName(QStringLiteral("Cfg"));
    rec.SetDbProxy(ltGrf, QStringLiteral("Grafika"));
    rec.SetAppModuleProxy(amCommonUserInfo, QStringLiteral("Cfg"));
    rec.SetOwner(Owner(5, QStringLiteral("Obec"), QStringLiteral("Brno"), TMapRectF{{-600000, -1200000},
                                                                                  {-550000, -1150000}, 0}));
    rec.SetAppVarLines({QStringLiteral("rzv=TRUE"), QStringLiteral("MgrDoc=Doc")});
    rec.SetEnrollDate(45000.5);
    QBuffer saved;
    saved.open(QIODevice::WriteOnly);
    Saved(rec)->SaveToStream(saved);
    // Put back before the assertion on the resource, which would leave the test early and pass UTC
    // on to later tests.
    SetTimeZone(zone);
    QFile expected(QStringLiteral(":/server/app-record.xml"));
    ASSERT_TRUE(expected.open(QIODevice::ReadOnly));
    // The complete text is compared, so a change in element order, indentation or number format
    // fails here even if the record would still load.
    EXPECT_EQ(QString::fromUtf8(saved.data()), QString::fromUtf8(expected.readAll()));
}

TEST(AppRecord, ReadersOnOtherThreadsSeeOnlyWholeValues)
{
    TApplicationData rec;
    // Both fields start with a value that satisfies the rule below, because a reader may get there
    // before the first write.
    rec.SetAppTitle(QString(8, QLatin1Char('a')));
    rec.SetDbProxy(ltGrf, QString(8, QLatin1Char('a')));
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::atomic<int> reads{0};
    // Every value written is one letter repeated as often as its place in
    // the alphabet says: a torn value mixes letters or lengths.
    const auto whole = [](const QString& V) {
        // Must come first, since there is no first character to take from an empty string.
        if (V.isEmpty())
            return false;
        const QChar c = V.at(0);
        // The letter fixes the length: 'a' goes with 8 characters, 'b' with 9 and 'z' with 33. A
        // string that mixes two writes breaks the count or the length.
        return V.size() == 8 + (c.unicode() - 'a') && V.count(c) == V.size();
    };
    std::vector<std::thread> readers;
    for (int i = 0; i < 4; ++i)
        readers.emplace_back([&] {
            // The flag is atomic, so the readers notice the end without a lock of their own.
            while (!done) {
                // Each field is judged alone. The title and the database name may come from
                // different rounds, as the writer sets them in two separate calls.
                if (!whole(rec.AppTitle()) || !whole(rec.GetDbProxy(ltGrf)))
                    ++torn;
                ++reads;
            }
        });
    // Lengths and letters run through 26 steps and start again: round 27 writes 'b' nine times.
    // The changing length makes the strings differ in size as well as in content.
    for (int i = 0; i < 10000; ++i) {
        const QString v(8 + i % 26, QChar(u'a' + i % 26));
        rec.SetAppTitle(v);
        rec.SetDbProxy(ltGrf, v);
    }
    // Has to precede the joins, or the readers would loop on and join would never return.
    done = true;
    for (std::thread& t : readers)
        t.join();
    EXPECT_EQ(torn, 0);
    // Without at least one read, a count of zero torn values would prove nothing.
    EXPECT_GT(reads, 0);
}

} // namespace

} // namespace apprecordtest
