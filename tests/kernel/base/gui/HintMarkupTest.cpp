/*
 * Checks how a hint with %LOGTEXT markup becomes readable text and how an action holds both forms.
 * The first test runs ReadableHint over a table of texts; the second follows one action through
 * SetHintMarkup, HintMarkup and CopyHint. The markup counts only as long as the action's tips
 * still belong to it.
 */
#include "kernel/base/gui/HintMarkup.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QAction>

#include <ostream>

namespace hintmarkuptest {

namespace {

struct TReadCase
{
    const char* name;
    const char* Markup;
    const char* Readable;
};

void PrintTo(const TReadCase& C, std::ostream* Os) { *Os << C.name; }

class ReadableHints : public testing::TestWithParam<TReadCase>
{
};

} // namespace

// The part before the first backslash is the reason, the part after the last one the hint. The
// hint comes first and the reason follows in brackets, so "a\b\c" reads "c (a)"; if one of them is
// empty, the other stands without brackets.
TEST_P(ReadableHints, ReadWithoutTheirMarkup)
{
    const TReadCase& c = GetParam();
    EXPECT_EQ(ReadableHint(QString::fromUtf8(c.Markup)), QString::fromUtf8(c.Readable));
}

INSTANTIATE_TEST_SUITE_P(
    Hints, ReadableHints,
    testing::Values(TReadCase{"ReasonAndHint", "%LOGTEXT:Soubor je zamčen\\Nastavení vrstev", "Nastavení vrstev (Soubor je zamčen)"},
                    TReadCase{"HintAlone", "%LOGTEXT:\\Grafická editace", "Grafická editace"},
                    TReadCase{"ReasonAlone", "%LOGTEXT:Styly jsou zamčeny\\", "Styly jsou zamčeny"},
                    TReadCase{"Nothing", "%LOGTEXT:\\", ""},
                    TReadCase{"MiddlePartsLeftOut", "%LOGTEXT:a\\b\\c", "c (a)"},
                    TReadCase{"OneLine", "%LOGTEXT:Vrstva č. 9 chybí!\\Název: x<BR>Druh: Bod",
                              "Název: x; Druh: Bod (Vrstva č. 9 chybí!)"},
                    TReadCase{"LeadingBlank", "%LOGTEXT: Není definován klíč!\\Street View", "Street View (Není definován klíč!)"},
                    TReadCase{"PlainText", "Uloží mapu", "Uloží mapu"}),
    karbo::test::CaseName());

TEST(HintMarkup, AnActionKeepsItsMarkupBesideReadableTips)
{
    QAction a(QStringLiteral("Vrstvy"), nullptr);
    SetHintMarkup(a, QStringLiteral("%LOGTEXT:Soubor je zamčen\\Nastavení vrstev"));
    EXPECT_EQ(HintMarkup(a), QStringLiteral("%LOGTEXT:Soubor je zamčen\\Nastavení vrstev"));
    EXPECT_EQ(a.toolTip(), QStringLiteral("Nastavení vrstev (Soubor je zamčen)"));
    EXPECT_EQ(a.statusTip(), a.toolTip());
    // A readable text of the caller's own.
    SetHintMarkup(a, QStringLiteral("%VIEW:2"), QStringLiteral("Výřez Centrum"));
    EXPECT_EQ(HintMarkup(a), QStringLiteral("%VIEW:2"));
    EXPECT_EQ(a.toolTip(), QStringLiteral("Výřez Centrum"));
    // A tool tip given since then is the hint: the kept markup is stale.
    a.setStatusTip(QStringLiteral("Jiný"));
    // Only the status tip was changed, and that is enough for it to win over the kept "%VIEW:2".
    EXPECT_EQ(HintMarkup(a), QStringLiteral("Jiný"));

    QAction entry(nullptr);
    SetHintMarkup(a, QStringLiteral("%LOGTEXT:Ne\\Ano"));
    // Setting new markup makes the action's hint valid again after the stale one. The copy takes
    // over the markup as well as the readable tip, so the entry answers like its source.
    CopyHint(a, entry);
    EXPECT_EQ(HintMarkup(entry), QStringLiteral("%LOGTEXT:Ne\\Ano"));
    EXPECT_EQ(entry.statusTip(), QStringLiteral("Ano (Ne)"));
}

} // namespace hintmarkuptest
