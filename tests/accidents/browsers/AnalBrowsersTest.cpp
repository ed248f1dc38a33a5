// The analysis browsers reached by their class names, as the accident
// commands open them in the running program: each name opens its own form.
#include "AnalProgram.h"

#include "accidents/browsers/AnalBrowsers.h"
#include "kernel/forms/ClassCreators.h"

#include <ostream>

namespace analbrowserstest {

using namespace analprogram;

struct TNameCase
{
    const char* Name;
    const char* ClassName;
    // The beginning of the window title. The test compares it as a prefix, so a title may go on
    // after it.
    const char* Caption;
};
void PrintTo(const TNameCase& c, std::ostream* os) { *os << c.Name; }

const TNameCase NameCases[] = {
    {"Sections", "TfrmBrwAnalUsek", "Analýza dat nad úseky redukované sítě"},
    {"Nodes", "TfrmBrwAnalUzel", "Analýza dat nad uzly redukované sítě"},
    {"Outside", "TfrmBrwAnalUzelMimo", "Nehody mimo sledovanou síť"},
};

class AnalBrowserByName : public AnalProgramTest, public testing::WithParamInterface<TNameCase>
{
protected:
    // Sets the creators of the three cases to null, and that of TfrmBrwAnalNeh, which has no case
    // here, before the base takes the program down, so that these registrations don't reach a
    // later test.
    void TearDown() override
    {
        for (const TNameCase& c : NameCases)
            RegisterClassCreator(QString::fromLatin1(c.ClassName), nullptr);
        RegisterClassCreator(QStringLiteral("TfrmBrwAnalNeh"), nullptr);
        AnalProgramTest::TearDown();
    }
};

TEST_P(AnalBrowserByName, TheNameOpensItsForm)
{
    const TNameCase& c = GetParam();
    RegisterAnalBrowsers();
    QString opened;
    bool ran = false;
    QStringList shown;
    ASSERT_TRUE(Run([&](TMapMainForm&) {
        const qsizetype mark = Mark();
        Generate(TNetSize{});
        // Set up before the creator runs, so that the form is caught as it comes up and its class
        // and title are noted.
        WhenUp([&](QWidget* w) {
            opened = QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->windowTitle();
        });
        QVariantMap params;
        ran = RunClassCreator(QString::fromLatin1(c.ClassName), params, QStringLiteral("test"));
        shown = Since(mark);
    }));
    EXPECT_TRUE(ran);
    // The space after the class name matters: without it the name TfrmBrwAnalUzel would also
    // accept a form of the class TfrmBrwAnalUzelMimo.
    EXPECT_TRUE(opened.startsWith(QString::fromLatin1(c.ClassName) + QLatin1Char(' ') + QString::fromUtf8(c.Caption)))
        << opened.toStdString();
    // Opening the form must not bring up any message.
    EXPECT_TRUE(shown.isEmpty()) << shown.join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Browsers, AnalBrowserByName, testing::ValuesIn(NameCases),
                         [](const testing::TestParamInfo<TNameCase>& Info) { return std::string(Info.param.Name); });

} // namespace analbrowserstest
