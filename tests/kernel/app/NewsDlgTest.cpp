// The program's news: the unseen ones once after the start, all on the menu
// command, newest date first, one date's entries under one date cell, the
// unseen ones in bold, and the newest date shown remembered.
#include "kernel/app/NewsDlg.h"

#include "kernel/base/IniFile.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/forms/HtmlReport.h"

#include <QFile>
#include <gtest/gtest.h>

namespace newsdlgtest {

namespace {

// Installs a desktop storage in memory and catches the reports shown.
class News : public testing::Test
{
protected:
    void SetUp() override
    {
        FSavedIni = std::exchange(DesktopIniFile, &Ini);
        FSavedShow = std::exchange(THtmlReport::ShowWindow,
                                   [this](const QString& Title, const QString& FileName, const QStringList&) {
                                       Titles << Title;
                                       QFile f(FileName);
                                       if (f.open(QIODevice::ReadOnly))
                                           Pages << QString::fromLatin1(f.readAll());
                                   });
    }
    void TearDown() override
    {
        DesktopIniFile = FSavedIni;
        THtmlReport::ShowWindow = FSavedShow;
    }
    static TDateTime NewestKernelDate()
    {
        TDateTime newest = 0;
        for (const QString& line : TNewsDlg::KernelNews())
            newest = std::max(newest, QDateToDateTime(QDate::fromString(line.section(u'=', 0, 0),
                                                                         QStringLiteral("d.M.yyyy"))));
        return newest;
    }
    TMemIniFile Ini;
    QStringList Titles;
    QStringList Pages;

private:
    TCustomIniFile* FSavedIni = nullptr;
    std::function<void(const QString&, const QString&, const QStringList&)> FSavedShow;
};

} // namespace

TEST_F(News, FirstShowingShowsAllInBoldAndStoresTheNewestDate)
{
    TNewsDlg::Execute(false);
    ASSERT_EQ(Titles, QStringList{QStringLiteral("Novinky")});
    EXPECT_DOUBLE_EQ(Ini.ReadDate(QStringLiteral("NewsDlg"), TNewsDlg::LastShowKey, 0), NewestKernelDate());
    // Every entry's text is bold: count the plain cells of texts.
    EXPECT_FALSE(Pages.first().contains(QStringLiteral("<tr><td>") + QStringLiteral("V")));
    EXPECT_TRUE(Pages.first().contains(QStringLiteral("<h1>Novinky</h1>")));

    // The next start shows nothing.
    TNewsDlg::Execute(false);
    EXPECT_EQ(Titles.size(), 1);

    // The menu command shows them all, none bold now.
    TNewsDlg::Execute(true);
    ASSERT_EQ(Titles.size(), 2);
    TNewsDlg dlg;
    dlg.FShowAll = true;
    dlg.FLastShow = NewestKernelDate();
    ASSERT_TRUE(dlg.FillTree());
    for (const QString& line : dlg.ReportLines())
        EXPECT_FALSE(line.contains(QStringLiteral("</td><td><b>")) || line.startsWith(QStringLiteral("<tr><td><b>")))
            << line.toStdString();
}

TEST_F(News, OneDatesEntriesShareTheDateCellInTheirListedOrderNewestFirst)
{
    TNewsDlg dlg;
    dlg.FShowAll = true;
    dlg.FLastShow = 0;
    ASSERT_TRUE(dlg.FillTree());
    const QStringList lines = dlg.ReportLines();
    // The newest date leads, with its two entries: the date cell spans both.
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("<h1>Novinky</h1>"));
    EXPECT_EQ(lines[2], QStringLiteral("<tr><td valign=\"top\" rowspan=\"2\"><b>18.12.2026</b></td><td><b>"
                                       "Kontrola synchronizace při přihlášení</b></td></tr>"));
    EXPECT_EQ(lines[3], QStringLiteral("<tr><td><b>Dialog O aplikaci a seznam novinek</b></td></tr>"));
    EXPECT_EQ(lines.last(), QStringLiteral("</table>"));
    // The oldest date comes last.
    EXPECT_TRUE(lines[lines.size() - 3].contains(QStringLiteral("12.1.2026")));
}

TEST_F(News, OnlyEntriesAfterTheLastShownDateCountAsNew)
{
    TNewsDlg dlg;
    dlg.FShowAll = true;
    dlg.FLastShow = QDateToDateTime(QDate(2026, 9, 14));
    ASSERT_TRUE(dlg.FillTree());
    const QStringList lines = dlg.ReportLines();
    EXPECT_TRUE(lines[2].contains(QStringLiteral("<b>Kontrola synchronizace")));
    for (const QString& line : lines) {
        if (line.contains(QStringLiteral("Archiv změn"))) {
            EXPECT_FALSE(line.contains(QStringLiteral("<b>Archiv")));
        }
    }
    // Without ShowAll only the new date is left.
    TNewsDlg unseen;
    unseen.FLastShow = QDateToDateTime(QDate(2026, 9, 14));
    // The full showing moved its own date on to the newest.
    EXPECT_DOUBLE_EQ(dlg.FLastShow, QDateToDateTime(QDate(2026, 12, 18)));
    ASSERT_TRUE(unseen.FillTree());
    EXPECT_EQ(unseen.ReportLines().size(), 2 + 2 + 1);
    EXPECT_DOUBLE_EQ(unseen.FLastShow, QDateToDateTime(QDate(2026, 12, 18)));
}

TEST_F(News, TheNewsShownStayShownAfterTheDesktopStorageIsStoredAndReadBack)
{
    // The program's desktop storage, as the configuration manager stores
    // it in the user's record at the logout and reads it at the next login.
    const auto desktop = TMapCfgStorage::Create();
    DesktopIniFile = desktop->GetIniFileObject();
    TNewsDlg::Execute(false);
    ASSERT_EQ(Titles.size(), 1);
    const auto next = TMapCfgStorage::Create();
    next->LoadFromStream(desktop->SaveToStream());
    DesktopIniFile = next->GetIniFileObject();
    EXPECT_DOUBLE_EQ(DesktopIniFile->ReadDate(QStringLiteral("NewsDlg"), TNewsDlg::LastShowKey, 0), NewestKernelDate());
    TNewsDlg::Execute(false);
    EXPECT_EQ(Titles.size(), 1) << "the news seen come up again at the next login";
}

TEST_F(News, WithoutADesktopStorageTheMenuCommandStillShowsThem)
{
    DesktopIniFile = nullptr;
    TNewsDlg::Execute(true);
    EXPECT_EQ(Titles.size(), 1);
}

} // namespace newsdlgtest
