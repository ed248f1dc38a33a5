/*
 * Tests two checks: whether the version of the communication library suits the application, and
 * whether the required fonts are present or can be substituted. ShownMessages takes the place of
 * the message presenter, so a test can read what would have been shown. The font tests also
 * replace the reader of installed families, so a test decides which fonts seem present. That
 * reader and Qt's font substitutions outlive a single test, so the fixture resets them afterwards.
 */
#include "kernel/controls/StartupChecks.h"

#include "kernel/base/Messages.h"
#include "kernel/controls/Resources.h"
#include "support/LogCapture.h"

#include <QDirIterator>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QSet>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace startupcheckstest {

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

struct TShown
{
    TAniDialogType Kind;
    QString Text;
};

// Records every message instead of showing it; questions are answered No.
class ShownMessages
{
public:
    // The callback captures this object, so the object must stay in place for as long as FScope
    // lives. Create it before the call under test, or the messages of that call are not recorded.
    ShownMessages()
        : FScope([this](TAniDialogType Kind, TMsgAlign, const QString&, const QString& Msg, int, bool, bool,
                        bool&) {
            List.push_back({Kind, Msg});
            return false;
        })
    {
    }
    std::vector<TShown> List;

private:
    // Declared after List, so List is constructed before the callback can run and destroyed only
    // after the scope has ended.
    TMessagePresenterScope FScope;
};

// --- communication library --------------------------------------------------

struct VersionCase
{
    // The major version is in the high byte and the minor in the low one: 0x0102 is 1.2 and 0xFF03
    // is 255.3.
    uint16_t Library;
    // When false, the test expects no message at all and does not compare Kind and Text.
    bool Shown;
    TAniDialogType Kind;
    const char* Text;
    bool Result;
};

void PrintTo(const VersionCase& c, std::ostream* os)
{
    *os << (c.Library >> 8) << '_' << (c.Library & 0xFF);
}

class CommLibraryVersion : public ::testing::TestWithParam<VersionCase>
{
};

TEST_P(CommLibraryVersion, MessageKindTextAndResult)
{
    const VersionCase& c = GetParam();
    ShownMessages shown;
    EXPECT_EQ(CheckCommLibraryVersion(c.Library), c.Result);
    if (!c.Shown) {
        EXPECT_TRUE(shown.List.empty());
        return;
    }
    // Stops the test here on a wrong count, because the next lines index the first entry.
    ASSERT_EQ(shown.List.size(), 1u);
    EXPECT_EQ(shown.List[0].Kind, c.Kind);
    EXPECT_EQ(shown.List[0].Text, u(c.Text));
}

// In this table only the equal version is silent. A different minor under the same major warns and
// still returns true, whether older (0.2) or newer (0.4). A different major gives an error and
// returns false.
INSTANTIATE_TEST_SUITE_P(
    AgainstZeroThree, CommLibraryVersion,
    ::testing::Values(
        VersionCase{0x0002, true, dtWRN, "Dynamická knihovna XarnComm3.dll je starší verze (0.2) než spouštěná aplikace (0.3)!",
                    true},
        VersionCase{0x0003, false, dtWRN, "", true},
        VersionCase{0x0004, true, dtWRN, "Dynamická knihovna XarnComm3.dll je novější verze (0.4) než spouštěná aplikace (0.3)!",
                    true},
        VersionCase{0x0100, true, dtERR, "Dynamická knihovna XarnComm3.dll je novější verze (1.0) než spouštěná aplikace (0.3)!",
                    false},
        // Another major version stops the program; its minor is not warned about as well.
        VersionCase{0x0102, true, dtERR, "Dynamická knihovna XarnComm3.dll je novější verze (1.2) než spouštěná aplikace (0.3)!",
                    false},
        VersionCase{0xFF03, true, dtERR, "Dynamická knihovna XarnComm3.dll je novější verze (255.3) než spouštěná aplikace (0.3)!",
                    false}));

// The expected texts in the table above spell out 0.3, so a new required version means changing
// them as well.
TEST(CommLibraryVersion, RequiredVersionIsZeroThree)
{
    EXPECT_EQ(RequiredCommLibraryVersion(), TVersion::Make(0, 3));
}

// --- fonts ------------------------------------------------------------------

// Every file under the user's and the system's font folders.
QSet<QString> fontFolderListing()
{
    // These folders can overlap, so the paths go into a set and a file reached twice counts once.
    // Comparing two listings reveals files added or removed, but not files rewritten in place.
    QStringList folders = QStandardPaths::standardLocations(QStandardPaths::FontsLocation);
    folders << QStringLiteral("/usr/share/fonts") << QStringLiteral("/usr/local/share/fonts")
            << QDir::homePath() + QStringLiteral("/.fonts")
            << QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/fonts");
    QSet<QString> files;
    for (const QString& folder : folders) {
        QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.insert(it.next());
    }
    return files;
}

class Fonts : public ::testing::Test
{
protected:
    // The reader looks at Families when it is called, not when it is installed, so a test can fill
    // the list after SetUp.
    void SetUp() override { FPrevious = SetFontFamiliesReader([this] { return Families; }); }
    // The installed reader refers to this fixture and would dangle once the fixture is destroyed.
    // Substitutions are global in QFont, so leftovers would change the result of later tests.
    void TearDown() override
    {
        SetFontFamiliesReader(std::move(FPrevious));
        QFont::removeSubstitutions(QStringLiteral("Tahoma"));
        QFont::removeSubstitutions(QStringLiteral("Verdana"));
    }

    QStringList Families;

private:
    TFontFamiliesReader FPrevious;
};

TEST_F(Fonts, PresentFontsAskAndLogNothing)
{
    // The lower-case entry shows that family names are matched without regard to case.
    Families = {u("DejaVu Sans"), u("tahoma"), u("Verdana")};
    karbo::test::LogCapture log;
    ShownMessages shown;
    EXPECT_TRUE(InstallMissingFonts(u("Tahoma,Verdana")));
    EXPECT_TRUE(shown.List.empty());
    for (const TMsgType kind : {mtErr, mtWrn, mtInf})
        EXPECT_TRUE(log.Lines(kind).isEmpty()) << MsgTypeTag(kind).toStdString();
    EXPECT_TRUE(QFont::substitutes(u("Tahoma")).isEmpty());
}

TEST_F(Fonts, MissingFontIsDrawnWithTheSansFont)
{
    // With a real Tahoma installed no substitute is needed, and the test would have nothing to
    // observe.
    if (QFontDatabase::families().contains(u("Tahoma"), Qt::CaseInsensitive))
        GTEST_SKIP() << "this machine has Tahoma";
    const QString sans = SystemSansFamily();
    ASSERT_FALSE(sans.isEmpty());
    // The machine's own families plus Verdana leave Tahoma as the one missing name, so the log
    // line must mention Tahoma and not Verdana.
    Families = QFontDatabase::families();
    ASSERT_TRUE(Families.contains(sans, Qt::CaseInsensitive));
    Families << u("Verdana");

    const QSet<QString> before = fontFolderListing();
    karbo::test::LogCapture log;
    ShownMessages shown;
    EXPECT_TRUE(InstallMissingFonts(u("Tahoma,Verdana")));
    EXPECT_TRUE(shown.List.empty());
    // Qt keeps substitutes in lower case.
    const QStringList substitutes = QFont::substitutes(u("Tahoma"));
    ASSERT_EQ(substitutes.size(), 1);
    EXPECT_EQ(substitutes[0].compare(sans, Qt::CaseInsensitive), 0) << substitutes[0].toStdString();
    EXPECT_TRUE(QFont::substitutes(u("Verdana")).isEmpty());
    const QStringList lines = log.Lines(mtInf);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains(u("Tahoma")));
    EXPECT_TRUE(lines[0].contains(sans));
    EXPECT_FALSE(lines[0].contains(u("Verdana")));

    // QFontInfo reports the family Qt really resolves, so this checks the substitution in use and
    // not just its entry in the table.
    QLabel label(u("Žluťoučký kůň"));
    label.setFont(QFont(u("Tahoma"), 9));
    EXPECT_EQ(QFontInfo(label.font()).family(), QFontInfo(QFont(sans, 9)).family());
    // Nothing was written into any font folder.
    EXPECT_EQ(fontFolderListing(), before);
}

TEST_F(Fonts, WithoutAnySubstituteTheFontsAreNotAvailable)
{
    Families = {};
    ShownMessages shown;
    EXPECT_FALSE(InstallMissingFonts(u("Tahoma, Verdana")));
    ASSERT_EQ(shown.List.size(), 1u);
    EXPECT_EQ(shown.List[0].Kind, dtERR);
    EXPECT_EQ(shown.List[0].Text,
              u("Některá požadovaná písma (<font color=clNavy><b>Tahoma, Verdana</b></font>) nejsou dostupná a "
                "nelze je proto nainstalovat.<BR><BR>Vyžádejte si aktuální verzi knihovny XarnComm3.dll."));
    EXPECT_TRUE(QFont::substitutes(u("Tahoma")).isEmpty());
}

TEST_F(Fonts, EmptyListNeedsNothing)
{
    Families = {};
    ShownMessages shown;
    // Families is empty here, so success can only come from nothing being requested. The second
    // call shows that blanks around a comma do not count as font names.
    EXPECT_TRUE(InstallMissingFonts(QString()));
    EXPECT_TRUE(InstallMissingFonts(u(" , ")));
    EXPECT_TRUE(shown.List.empty());
}

} // namespace

} // namespace startupcheckstest
