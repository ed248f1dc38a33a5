// The README stays a page a newcomer reads in a few minutes, and its
// architecture table names every folder of the source tree that holds
// sources, and no folder that does not. A row's folders are written in
// backticks; names in "(+ …)" right after a folder are its subfolders:
// `kernel/ida` (+ `gui`, `dbf`) names kernel/ida, kernel/ida/gui and
// kernel/ida/dbf.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

namespace readmetest {

const QString cTree = QStringLiteral(KARBO_SOURCE_TREE);

QString Readme()
{
    QFile f(cTree + QStringLiteral("/README.md"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// The folders the rows of the table under "## Architecture" name.
QSet<QString> TableFolders(const QString& Text)
{
    QSet<QString> folders;
    const qsizetype at = Text.indexOf(QStringLiteral("\n## Architecture"));
    if (at < 0)
        return folders;
    static const QRegularExpression token(QStringLiteral(R"re((\(\+)|(\))|`([^`]+)`)re"));
    bool inTable = false;
    for (const QString& line : Text.mid(at + 1).split(u'\n').mid(1)) {
        if (line.startsWith(QStringLiteral("## ")))
            break;
        if (!line.startsWith(u'|')) {
            if (inTable)
                break;
            continue;
        }
        inTable = true;
        const QString cell = line.section(u'|', 2, 2);
        QString base;
        bool under = false;
        for (auto it = token.globalMatch(cell); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            if (m.hasCaptured(1))
                under = true;
            else if (m.hasCaptured(2))
                under = false;
            else {
                QString name = m.captured(3);
                while (name.endsWith(u'/'))
                    name.chop(1);
                if (under && !base.isEmpty())
                    folders << base + u'/' + name;
                else {
                    base = name;
                    folders << name;
                }
            }
        }
    }
    return folders;
}

bool IsSource(const QString& Name)
{
    return Name.endsWith(QStringLiteral(".cpp")) || Name.endsWith(QStringLiteral(".h"));
}

// The folders of the tree that hold sources of the program: the tests and
// benchmarks mirror them and have a section of their own, build folders are
// made by the build.
QSet<QString> SourceFolders()
{
    QSet<QString> folders;
    const QDir root(cTree);
    QDirIterator it(cTree, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo file(it.next());
        if (!IsSource(file.fileName()))
            continue;
        const QString folder = root.relativeFilePath(file.absolutePath());
        const QString top = folder.section(u'/', 0, 0);
        if (folder == QStringLiteral(".") || top.startsWith(u'.') || top == QStringLiteral("tests") ||
            top == QStringLiteral("bench") || QFileInfo::exists(cTree + u'/' + top + QStringLiteral("/CMakeCache.txt")))
            continue;
        folders << folder;
    }
    return folders;
}

TEST(Readme, TheArchitectureTableNamesEveryFolderThatHoldsSources)
{
    const QString text = Readme();
    ASSERT_FALSE(text.isEmpty()) << "cannot read README.md in " << cTree.toStdString();
    const QSet<QString> named = TableFolders(text);
    const QSet<QString> tree = SourceFolders();
    ASSERT_FALSE(tree.isEmpty());
    QStringList missing = (tree - named).values();
    QStringList stray = (named - tree).values();
    missing.sort();
    stray.sort();
    EXPECT_TRUE(missing.isEmpty()) << "folders the table leaves out: " << missing.join(u' ').toStdString();
    EXPECT_TRUE(stray.isEmpty()) << "folders the table names that hold no sources: " << stray.join(u' ').toStdString();
    // The tests and benchmarks, left out of the table, have their own section.
    EXPECT_TRUE(text.contains(QStringLiteral("`tests/`")));
    EXPECT_TRUE(text.contains(QStringLiteral("`bench/`")));
}

TEST(Readme, ReadsInAFewMinutes)
{
    const QString text = Readme();
    ASSERT_FALSE(text.isEmpty());
    EXPECT_LT(text.size(), 12000) << "README.md has " << text.size() << " characters";
}

// The reading of the table itself, on a row of each form.
TEST(Readme, ATableRowNamesFoldersAndTheirSubfolders)
{
    const QString text = QStringLiteral("intro\n## Architecture\n\n| Layer | Folders |\n|---|---|\n"
                                        "| Base | `kernel/base` (+ `gui`, `services`), `platform/engine` |\n"
                                        "| Top | `app/` |\n\nafter `kernel/not`\n");
    EXPECT_EQ(TableFolders(text), (QSet<QString>{QStringLiteral("kernel/base"), QStringLiteral("kernel/base/gui"),
                                                 QStringLiteral("kernel/base/services"),
                                                 QStringLiteral("platform/engine"), QStringLiteral("app")}));
}

} // namespace readmetest
