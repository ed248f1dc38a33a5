// The cadastral viewer's address of a parcel and its opening, through the
// opener and beep seams.
#include "kernel/layers/parcels/gui/ParInfoUrl.h"

#include "kernel/controls/ColorProfile.h"

#include <QScopeGuard>

#include <gtest/gtest.h>

namespace parinfourltest {

const QString Viewer = QStringLiteral("https://nahlizenidokn.cuzk.cz/ZobrazObjekt.aspx?typ=parcela&id=%s");

// Expected is the address as formed, also for the cases that are refused. Opened then tells
// whether that address reaches the opener or ends in a beep.
struct TAddressCase
{
    const char* Name;
    QString Template;
    QString Id;
    QString Expected;
    bool Opened;
};
// Found by GoogleTest through argument-dependent lookup, so it must stay in the namespace of the
// struct. Failures then show the case's name instead of a dump of its bytes.
void PrintTo(const TAddressCase& c, std::ostream* os) { *os << c.Name; }

class ParInfoUrl : public testing::TestWithParam<TAddressCase>
{
};

TEST_P(ParInfoUrl, IsFormedAndOpenedOrRefusedWithABeep)
{
    const TAddressCase& c = GetParam();
    QList<QUrl> opened;
    int beeps = 0;
    // Stands in for the real opener: it records the address and reports success, so no browser is
    // started. It captures a local list, hence the restoring guard below.
    const auto previous = SetParInfoOpener([&](const QUrl& Url) {
        opened << Url;
        return true;
    });
    // Puts the former opener back on every way out, including the early return of the ASSERT
    // below. Being declared after the list and the counter, the guard runs before they are
    // destroyed.
    const auto restore = qScopeGuard([&] { SetParInfoOpener(previous); });
    TBeepHandlerScope beep([&] { ++beeps; });
    EXPECT_EQ(ParInfoAddress(c.Template, c.Id), c.Expected);
    EXPECT_EQ(OpenParInfoUrl(c.Template, c.Id), c.Opened);
    if (c.Opened) {
        ASSERT_EQ(opened.size(), 1);
        // The fully encoded form is needed for the comparison, as the default one would turn %20
        // back into a blank.
        EXPECT_EQ(opened[0].toString(QUrl::FullyEncoded), c.Expected);
        EXPECT_EQ(beeps, 0);
    } else {
        EXPECT_TRUE(opened.isEmpty());
        EXPECT_EQ(beeps, 1);
    }
}

// In "12 3&x=1" the blank becomes %20, the ampersand %26 and the equals sign %3D, so the whole
// identifier stays one query value. Templates with %d or with two %s come back unfilled and are
// refused, while one without any argument is opened unchanged and the identifier is ignored. The
// case names become parts of the test names, so they may hold only letters, digits and underscores
// and must be unique.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParInfoUrl,
    testing::Values(
        TAddressCase{"Identifier", Viewer, QStringLiteral("2345678901"),
                     QStringLiteral("https://nahlizenidokn.cuzk.cz/ZobrazObjekt.aspx?typ=parcela&id=2345678901"), true},
        TAddressCase{"BlankAndAmpersandEncoded", Viewer, QStringLiteral("12 3&x=1"),
                     QStringLiteral("https://nahlizenidokn.cuzk.cz/ZobrazObjekt.aspx?typ=parcela&id=12%203%26x%3D1"),
                     true},
        TAddressCase{"TrimmedTemplate", QStringLiteral("  http://viewer.example/p?id=%s "), QStringLiteral("7"),
                     QStringLiteral("http://viewer.example/p?id=7"), true},
        TAddressCase{"AnotherFormIsNotFormatted", QStringLiteral("https://viewer.example/p?id=%d"),
                     QStringLiteral("7"), QStringLiteral("https://viewer.example/p?id=%d"), false},
        TAddressCase{"TwoArgumentsAreNotFormatted", QStringLiteral("https://viewer.example/%s/%s"),
                     QStringLiteral("7"), QStringLiteral("https://viewer.example/%s/%s"), false},
        TAddressCase{"WithoutArgumentOpensAsItStands", QStringLiteral("https://viewer.example/katastr"),
                     QStringLiteral("7"), QStringLiteral("https://viewer.example/katastr"), true},
        TAddressCase{"NotHttpBeeps", QStringLiteral("file:///etc/passwd?%s"), QStringLiteral("7"),
                     QStringLiteral("file:///etc/passwd?7"), false},
        TAddressCase{"CommandBeeps", QStringLiteral("javascript:alert(%s)"), QStringLiteral("7"),
                     QStringLiteral("javascript:alert(7)"), false},
        TAddressCase{"EmptyBeeps", QString(), QStringLiteral("7"), QString(), false}),
    [](const auto& i) { return std::string(i.param.Name); });

TEST(ParInfoUrlLength, TheAddressIsCutTo2047Characters)
{
    // The address before the identifier takes 63 characters, so 3000 digits go well past the limit
    // and 1984 of them remain in the 2047.
    const QString id(3000, u'9');
    const QString address = ParInfoAddress(Viewer, id);
    EXPECT_EQ(address.size(), ParInfoUrlMaxLength);
    EXPECT_TRUE(address.startsWith(QStringLiteral("https://nahlizenidokn.cuzk.cz/ZobrazObjekt.aspx?typ=parcela&id=999")));
}

TEST(ParInfoUrlOpening, AFailedOpeningBeeps)
{
    int beeps = 0;
    // The address itself is a good one here, so the beep can come only from the opener's false and
    // not from a refusal beforehand.
    const auto previous = SetParInfoOpener([](const QUrl&) { return false; });
    const auto restore = qScopeGuard([&] { SetParInfoOpener(previous); });
    TBeepHandlerScope beep([&] { ++beeps; });
    EXPECT_FALSE(OpenParInfoUrl(Viewer, QStringLiteral("1")));
    EXPECT_EQ(beeps, 1);
}

} // namespace parinfourltest
