// The documents' browsers reached by class name: without a registration one
// information line and nothing else; with one, the browser gets the object,
// store and flags and its answer comes back.
#include "kernel/documents/DocumentBrowsers.h"
#include "kernel/forms/ClassCreators.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace documentbrowserstest {

namespace {

// Registers Creator under the name for the scope; the former one comes back.
class TCreatorScope
{
public:
    // The former creator is looked up in the initializer list, before the body registers the new
    // one. In the other order the scope would save its own creator and the destructor would
    // restore nothing.
    TCreatorScope(const QString& Name, const TClassCreator& Creator) : FName(Name), FOld(FindClassCreator(Name))
    {
        RegisterClassCreator(Name, Creator);
    }
    // Runs also when an assertion leaves the test early, so a creator never outlives the locals
    // that its lambda refers to.
    ~TCreatorScope() { RegisterClassCreator(FName, FOld); }
    // A copy would register the former creator a second time, possibly in the middle of another
    // scope, so a scope has exactly one owner.
    TCreatorScope(const TCreatorScope&) = delete;
    TCreatorScope& operator=(const TCreatorScope&) = delete;

private:
    QString FName;
    TClassCreator FOld;
};

// One browser reached by name. Run holds the call under test with fixed arguments, so both tests
// below use the same call, once without and once with a registration.
struct TBrowserCase
{
    const char* Name;
    // Only the address is taken when the cases are built; the string is read inside the test body.
    const QString* ClassName;
    std::function<bool()> Run;
    const char* LogLine;
    QVariantMap Expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const TBrowserCase& c, std::ostream* os)
{
    *os << c.Name;
}

class DocumentBrowsers : public testing::TestWithParam<TBrowserCase>
{
};

TEST_P(DocumentBrowsers, AbsentLogOneLineAndDoNothing)
{
    const TBrowserCase& c = GetParam();
    // A null creator makes the name absent for this test even if something registered it earlier.
    const TCreatorScope none(*c.ClassName, nullptr);
    const karbo::test::LogCapture log;
    EXPECT_FALSE(c.Run());
    // The whole list is compared, so a second information line fails the test just as a missing
    // one does.
    EXPECT_EQ(log.Lines(mtInf), QStringList{QString::fromUtf8(c.LogLine)});
}

TEST_P(DocumentBrowsers, RegisteredGetTheirParametersAndAnswer)
{
    const TBrowserCase& c = GetParam();
    QVariantMap got;
    // The lambda keeps a reference to got, which is declared first and therefore destroyed after
    // the registration is undone.
    const TCreatorScope registered(*c.ClassName, [&](QVariantMap& Params) {
        got = Params;
        return true;
    });
    EXPECT_TRUE(c.Run());
    // Comparing whole maps catches a parameter too many as well as a missing or changed one.
    EXPECT_EQ(got, c.Expected);
}

// The four members come back as the list 1, 10, 0, 42 under the key Idt, so their order in that
// list is checked too.
TGrfIdt Obj()
{
    TGrfIdt i;
    i.Kind = 1;
    i.Level = 10;
    i.Specif = 0;
    i.Number = 42;
    return i;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DocumentBrowsers,
    testing::Values(
        TBrowserCase{"Links", &BrwDocumentLinkClass,
                     [] {
                         // The call's order is not the map's: the password and the table name come
                         // last here. AllDocumentTypes must arrive as 4095, the twelve lowest bits
                         // set.
                         return ExecuteBrwDocumentLink(Obj(), QStringLiteral("RoadNet"), 1, AllDocumentTypes, 3, true,
                                                       QStringLiteral("heslo"), QStringLiteral("RoadNet_Doc"));
                     },
                     "TBrwDocumentLink.Execute: třída TBrwDocumentLink není k dispozici",
                     QVariantMap{{"Idt", QVariantList{1u, 10u, 0, 42}},
                                 {"DatabaseName", QStringLiteral("RoadNet")},
                                 {"SiteTypes", 1u},
                                 {"DocTypes", 4095u},
                                 {"LayerType", 3},
                                 {"Editable", true},
                                 {"Password", QStringLiteral("heslo")},
                                 {"TableName", QStringLiteral("RoadNet_Doc")}}},
        TBrowserCase{"Site", &BrwDocumentSiteClass,
                     [] {
                         // The empty password is still expected as a key of the map, so a browser
                         // can count on finding every parameter.
                         return ExecuteBrwDocumentSite(QStringLiteral("applic"), QStringLiteral("Nehody"), false,
                                                       QString(), QStringLiteral("Archiv_Doc"));
                     },
                     "TBrwDocumentSite.Execute: třída TBrwDocumentSite není k dispozici",
                     QVariantMap{{"SessionName", QStringLiteral("applic")},
                                 {"DatabaseName", QStringLiteral("Nehody")},
                                 {"Editable", false},
                                 {"Password", QString()},
                                 {"TableName", QStringLiteral("Archiv_Doc")}}}),
    [](const testing::TestParamInfo<TBrowserCase>& i) { return std::string(i.param.Name); });

} // namespace

} // namespace documentbrowserstest
