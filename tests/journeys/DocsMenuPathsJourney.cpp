// The menu paths that README.md and docs/FEATURES.md tell a reader to choose
// are the program's own: every text in double quotes that holds " → " is a
// caption path of the main menu as the program shows it after the first
// login with the application file. A path that exists only in a variant of
// the application is marked by the application variable that makes it,
// right after its closing quote: "Seznamy → Statistiky" (zefu=true); it is
// looked for in a program set up with that variable. A path may end at a
// submenu. The items of a dialog's own menu are written with each caption
// quoted alone ("Soubor" → "Založit"), so they are not taken for the main
// menu's.
#include "journeys/Journey.h"

#include "kernel/app/ProgramEntry.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <ostream>

namespace docsmenupathsjourney {

using journey::TJourney;
using journey::TScript;

const QString cArrow = QStringLiteral(" → ");

// One path named in a document: where, and in which variant.
struct TNamedPath
{
    QString File;
    int Line = 0;
    QStringList Path;
    QString Variant; // "name=value", empty for the program as set up plainly
};

// The documents the check reads, relative to the source tree.
const QStringList cDocuments = {QStringLiteral("README.md"), QStringLiteral("docs/FEATURES.md"),
                                QStringLiteral("docs/VARIABLES.md"), QStringLiteral("docs/SERVER.md")};

// Every quoted menu path of the document's Text. A quote may wrap onto the
// next line; the line break with the indentation around it counts as one
// space. Other spaces are the caption's own: "Deník uživatelů  ..." has two.
QList<TNamedPath> NamedPaths(const QString& File, const QString& Text)
{
    static const QRegularExpression quoted(QStringLiteral(R"re("([^"]*)"(?:\s*\(([A-Za-z]+=[A-Za-z]+)\))?)re"));
    static const QRegularExpression lineBreak(QStringLiteral(R"re([ \t]*\n[ \t]*)re"));
    QList<TNamedPath> paths;
    for (auto it = quoted.globalMatch(Text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString inner = m.captured(1).replace(lineBreak, QStringLiteral(" "));
        if (!inner.contains(cArrow))
            continue;
        TNamedPath p;
        p.File = File;
        p.Line = int(Text.left(m.capturedStart()).count(u'\n')) + 1;
        p.Path = inner.split(cArrow);
        p.Variant = m.captured(2);
        paths << p;
    }
    return paths;
}

QList<TNamedPath> DocumentPaths()
{
    QList<TNamedPath> paths;
    for (const QString& name : cDocuments) {
        QFile f(QStringLiteral(KARBO_SOURCE_TREE "/") + name);
        if (!f.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "cannot read " << f.fileName().toStdString();
            continue;
        }
        paths << NamedPaths(name, QString::fromUtf8(f.readAll()));
    }
    return paths;
}

// The main menu's item paths after the first login, with the application
// file created as a new user agrees to.
TScript CollectMenus(TJourney& J, QList<QStringList>& Menus)
{
    auto loggedIn = J.LogIn(TJourney::FirstPassword);
    co_await loggedIn;
    auto mapUp = J.UntilTrue(QStringLiteral("the first map window"), [] { return TJourney::ActiveMapWindow() != nullptr; });
    co_await mapUp;
    // The application's commands take their places as the layer settles.
    auto settled = J.Pause(200);
    co_await settled;
    Menus = TJourney::MenuPaths();
    auto closed = J.CloseProgram();
    co_await closed;
}

bool InMenus(const QStringList& Path, const QList<QStringList>& Menus)
{
    for (const QStringList& item : Menus)
        if (item.mid(0, Path.size()) == Path)
            return true;
    return false;
}

// The variants the documents may mark; a mark not among them is a fault of
// the documents.
const QStringList cVariants = {QString(), QStringLiteral("zefu=true"), QStringLiteral("rzv=true"),
                               QStringLiteral("export=slope")};

struct TVariantCase
{
    QString Variant;
};

void PrintTo(const TVariantCase& C, std::ostream* Os)
{
    *Os << (C.Variant.isEmpty() ? std::string("plain") : C.Variant.section(u'=', 0, 0).toStdString());
}

class DocsMenuPathsJourney : public ::testing::TestWithParam<TVariantCase>
{};

TEST_P(DocsMenuPathsJourney, EveryMenuPathTheDocumentsNameIsInTheProgramsMenus)
{
    const QString variant = GetParam().Variant;
    const QList<TNamedPath> all = DocumentPaths();
    QList<TNamedPath> named;
    for (const TNamedPath& p : all) {
        if (p.Variant == variant)
            named << p;
        if (variant.isEmpty()) {
            EXPECT_TRUE(cVariants.contains(p.Variant))
                << p.File.toStdString() << ":" << p.Line << ": unknown variant mark (" << p.Variant.toStdString() << ")";
        }
    }
    // The documents name the paths of every variant: a reader learns from
    // them what each variable adds.
    ASSERT_FALSE(named.isEmpty()) << "the documents name no menu path"
                                  << (variant.isEmpty() ? std::string() : " of " + variant.toStdString());

    TJourney journey;
    if (!variant.isEmpty()) {
        // The administrator chooses the variant when he sets the program up.
        QByteArray name("karbolinex"), setup("/setup"), var(variant.toUtf8());
        char* argv[] = {name.data(), setup.data(), var.data(), nullptr};
        ASSERT_EQ(MapProgramEntry(3, argv), 0);
    }
    QList<QStringList> menus;
    EXPECT_EQ(journey.Run([&menus](TJourney& J) { return CollectMenus(J, menus); }), 0);
    ASSERT_FALSE(menus.isEmpty());

    for (const TNamedPath& p : named)
        EXPECT_TRUE(InMenus(p.Path, menus)) << p.File.toStdString() << ":" << p.Line << ": \""
                                            << p.Path.join(cArrow).toStdString() << "\" is not in the menus"
                                            << (variant.isEmpty() ? std::string() : " of " + variant.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Variants, DocsMenuPathsJourney,
                         ::testing::Values(TVariantCase{cVariants.at(0)}, TVariantCase{cVariants.at(1)},
                                           TVariantCase{cVariants.at(2)}, TVariantCase{cVariants.at(3)}));

} // namespace docsmenupathsjourney
