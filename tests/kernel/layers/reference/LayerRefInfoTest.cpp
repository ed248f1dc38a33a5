// The statistics page of an attached reference file, and what the layer
// says when it cannot give one.
#include "RefFixture.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/DateTime.h"
#include "kernel/forms/HtmlReport.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/layers/reference/LayerRef.h"

#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>

namespace layerrefinfotest {

using namespace reftest;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// Puts a function in place of the report window that reads the finished page back as lines, so
// tests can compare its text. A refusal leaves Page empty and adds a message to Shown.
class LayerRefInfo : public RefFixture
{
public:
    void SetUp() override
    {
        RefFixture::SetUp();
        Layer = std::make_shared<TLayerRef>();
        Layer->SetCfg(Cfg);
        Cfg->LoadConfiguration(TMapCfgStorage::Create(), QStringLiteral("Layers\\REF"));
        Previous = THtmlReport::ShowWindow;
        // The page is read inside the call, so the test does not depend on the file outliving it.
        // Splitting accepts both kinds of line ending.
        THtmlReport::ShowWindow = [this](const QString& Title, const QString& FileName, const QStringList&) {
            ReportTitle = Title;
            QFile f(FileName);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            Page = AnsiDecode(f.readAll()).split(QRegularExpression(QStringLiteral("\r?\n")));
        };
    }
    void TearDown() override
    {
        // The hook is static and the replacement captures this fixture, so leaving it in place
        // would let a later report write into a destroyed object.
        THtmlReport::ShowWindow = Previous;
        Layer.reset();
        RefFixture::TearDown();
    }
    QStringList ShownTexts() const
    {
        QStringList r;
        for (const auto& s : Shown)
            r << s.Msg;
        return r;
    }
    std::shared_ptr<TLayerRef> Layer;
    std::function<void(const QString&, const QString&, const QStringList&)> Previous;
    QString ReportTitle;
    QStringList Page;
};

TEST_F(LayerRefInfo, TheStatisticsOfTheFileAsAPage)
{
    TScopedTimeZone zone("UTC");
    // The value counts days, with the time as a fraction: 45000 is 15 March 2023 and .5 is noon,
    // which gives the file date expected on the last line of the page.
    RefAsc->TableTimes[Db + u("\\plan")] = 45000.5;
    {
        // The fixed clock covers just the writing of the file. FileInfo runs after this block and
        // still has to show 9:15, so the time of calculation must come from the file.
        TScopedClock clock(QDateTime(QDate(2026, 3, 2), QTime(9, 15), QTimeZone::utc()));
        MakeFile(u("plan"), {{1, u("Silnice <I.>")}});
        const IGrfFilePtr file = OpenFile(u("plan"));
        ASSERT_TRUE(file);
        // The last argument widens the range by 2 on both sides, so 1500 gives 1498 to 1502 and a
        // width of 4. Level 2 has no name in the file, hence the question marks in its row. It is
        // inserted first but expected after level 1.
        ASSERT_TRUE(file->ObjectInsert(Point(2, 0, 9, 1500, 2500, 2), false));
        ASSERT_TRUE(file->ObjectInsert(Point(1, 0, 3, 1003, 2003), false));
        file->Close();
    }
    Cfg->FileAdd(true, u("plan"), QString());
    Layer->FileInfo(u("plan"));
    EXPECT_TRUE(ShownTexts().isEmpty()) << ShownTexts().join(u("|")).toStdString();
    EXPECT_EQ(ReportTitle, u("Informace o souboru plan"));
    const qsizetype from = Page.indexOf(u("<body>")), to = Page.indexOf(u("</body>"));
    ASSERT_TRUE(from >= 0 && to > from) << Page.join(u("\n")).toStdString();
    // The level name has to arrive with its angle brackets escaped. The total row joins both
    // ranges: 1002 from the first point to 1502 from the second. The backslashes between the
    // question marks keep the compiler from reading a trigraph.
    const QStringList expected{
        u("<h1>Informace o souboru plan</h1>"),
        u("<table align=\"center\">"),
        u("<tr><th>druh</th><th>vrstva</th><th>počet obj.</th><th>rozsah</th><th>max šířka</th></tr>"),
        u("<tr><td>Bod</td><td>Silnice &lt;I.&gt;</td><td align=\"right\">1</td><td>[Y 1 002 m, X 2 002 m] - "
          "[Y 1 004 m, X 2 004 m]</td><td align=\"right\">2</td></tr>"),
        u("<tr><td>Bod</td><td>?\?\?</td><td align=\"right\">1</td><td>[Y 1 498 m, X 2 498 m] - "
          "[Y 1 502 m, X 2 502 m]</td><td align=\"right\">4</td></tr>"),
        u("<tr><th colspan=\"2\">Celkem </th><th align=\"right\">2</th><th colspan=\"2\">[Y 1 002 m, X 2 002 m] - "
          "[Y 1 502 m, X 2 502 m]</th></tr>"),
        u("</table>"),
        u("<p>Vypočteno: 2.3.2026 9:15:00</p>"),
        u("<p>Datum souboru: 15.3.2023 12:00:00</p>"),
    };
    EXPECT_EQ(Page.mid(from + 1, to - from - 1), expected);
}

struct TInfoRefusal
{
    const char* Name;
    const char* Table;
    bool Attach;
    const char* Password;
    const char* Text;
};

void PrintTo(const TInfoRefusal& c, std::ostream* os) { *os << c.Name; }

class RefInfoRefusals : public LayerRefInfo, public testing::WithParamInterface<TInfoRefusal>
{
};

// Both files are created in every case, so the outcome depends on what is attached and with which
// password. The text is compared by its beginning because the message about a failed opening
// continues with a reason after the line break.
TEST_P(RefInfoRefusals, WithoutAPageTheReasonIsShown)
{
    const TInfoRefusal& c = GetParam();
    MakeFile(u("prazdny"), {});
    MakeFile(u("zamceny"), {{1, u("Osy")}}, u("heslo"));
    if (c.Attach)
        Cfg->FileAdd(true, u(c.Table), u(c.Password));
    Layer->FileInfo(u(c.Table));
    EXPECT_TRUE(Page.isEmpty());
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Shown[0].Msg.startsWith(u(c.Text))) << Shown[0].Msg.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Table, RefInfoRefusals,
    testing::Values(TInfoRefusal{"NotAttached", "prazdny", false, "",
                                 "Referenční soubor prazdny není v tabulce připojených referenčních souborů!"},
                    TInfoRefusal{"WithoutLevels", "prazdny", true, "", "Grafický soubor prazdny neobsahuje vrstvy!"},
                    TInfoRefusal{"WrongPassword", "zamceny", true, "spatne",
                                 "Grafický soubor zamceny se nepodařilo otevřít!<br>"}),
    [](const testing::TestParamInfo<TInfoRefusal>& i) { return std::string(i.param.Name); });

} // namespace

} // namespace layerrefinfotest
