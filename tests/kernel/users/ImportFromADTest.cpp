// The import of users from the test's own directory server into a real store
// of the embedded server, and the choice of users and groups.
#include "kernel/users/gui/ImportFromAD.h"
#include "kernel/users/gui/UsersAdminFrame.h"
#include "kernel/users/gui/UsersAdminPages.h"

#include "kernel/base/PasswordHash.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/StatusBar.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "DirectoryFixture.h"
#include "UsersStoreFixture.h"
#include "support/ProgressLines.h"
#include "support/StoreFile.h"

#include <QAction>
#include <QApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QPushButton>
#include <QHeaderView>
#include <QStyle>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace importfromadtest {

using namespace karbo::test;

class ImportFromAD : public DirectorySuite<UsersStore>
{
protected:
    void SetUp() override
    {
        DirectorySuite<UsersStore>::SetUp();
        if (HasFatalFailure())
            return;
        // Novák is known already, under another letter case and under an
        // identifier of his own.
        TUserRec known;
        known.Common.UserID = 70;
        known.Common.LoginName = QStringLiteral("NOVAK");
        known.Common.Name.Last = QStringLiteral("Novák");
        ASSERT_TRUE(Sys->UsersFile()->RecordWrite(known));
        FProgress = std::make_shared<TProgressLines>();
    }
    // The login names of the rows in tree order, shown or not, each with
    // "+" when checked.
    static QStringList Rows(TfrmImportFromActiveDirectory& F, bool OnlyShown = false)
    {
        QStringList out;
        for (const auto& n : F.trvUsers->RootNode()->Children)
            if (!OnlyShown || n->Visible)
                out << F.Account(n.get())->LoginName() + (n->CheckState == csCheckedNormal ? u"+" : u"");
        return out;
    }
    static TVirtualNode* Row(TfrmImportFromActiveDirectory& F, const QString& Login)
    {
        for (const auto& n : F.trvUsers->RootNode()->Children)
            if (F.Account(n.get())->LoginName() == Login)
                return n.get();
        return nullptr;
    }
    uint32_t IdOf(const QString& Login)
    {
        TAsc& asc = *Clients[0].Asc;
        return MakeUserID(asc.GetAppOwner(), asc.GetAppName(), Login);
    }

    std::shared_ptr<TProgressLines> FProgress;
};

TEST_F(ImportFromAD, TheAccountsUnknownToTheUsersAreCheckedAndShownTheKnownOnesNot)
{
    TfrmImportFromActiveDirectory form;
    form.Fill();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Uživatelé služby Active Directory"));
    EXPECT_EQ(Rows(form), (QStringList{"a*+", "ab+", "batch+", "novak", "svoboda+"}));
    EXPECT_EQ(form.StatusText(0), QStringLiteral("Počet uživatelů: 5 "));
    EXPECT_EQ(form.StatusText(1), QStringLiteral("Vybraní: 4 "));
    EXPECT_TRUE(form.mniSelect->isEnabled());
    form.SetOnlySelected(true);
    EXPECT_EQ(Rows(form, true), (QStringList{"a*+", "ab+", "batch+", "svoboda+"}));
    EXPECT_TRUE(form.StatusText(0).isEmpty());
}

TEST_F(ImportFromAD, TheSelectionCommandsAndTheLastUncheckSwitchingTheFilterOff)
{
    TfrmImportFromActiveDirectory form;
    form.Fill();
    form.mniSelectAll->trigger();
    EXPECT_EQ(Rows(form), (QStringList{"a*+", "ab+", "batch+", "novak+", "svoboda+"}));
    form.mniSelectNone->trigger();
    EXPECT_EQ(Rows(form), (QStringList{"a*", "ab", "batch", "novak", "svoboda"}));
    EXPECT_TRUE(form.StatusText(1).isEmpty());
    EXPECT_FALSE(form.mniSelect->isEnabled());
    form.mniSelectUnknown->trigger();
    EXPECT_EQ(Rows(form), (QStringList{"a*+", "ab+", "batch+", "novak", "svoboda+"}));
    EXPECT_EQ(form.mniSelectUnknown->toolTip(), QStringLiteral("Vybere uživatele neexistující v aplikaci"));

    form.mniSelect->click();
    ASSERT_TRUE(form.OnlySelected());
    for (const char* login : {"a*", "ab", "batch"})
        form.CheckNode(Row(form, QString::fromLatin1(login)), false);
    EXPECT_TRUE(form.OnlySelected());
    EXPECT_EQ(Rows(form, true), QStringList{"svoboda+"});
    form.CheckNode(Row(form, QStringLiteral("svoboda")), false);
    EXPECT_FALSE(form.OnlySelected()) << "the last uncheck switches the filter off";
    EXPECT_EQ(Rows(form, true).size(), 5);
}

TEST_F(ImportFromAD, RowsSortByLoginOrByFullName)
{
    TfrmImportFromActiveDirectory form;
    form.Fill();
    form.HeaderClick(1);
    EXPECT_EQ(form.trvUsers->Header().SortColumn(), 1);
    // No full name first, then Adam Beneš, Hvězdička, Ing. Eva Svobodová, Jan Novák.
    EXPECT_EQ(Rows(form), (QStringList{"batch+", "ab+", "a*+", "svoboda+", "novak"}));
    form.HeaderClick(0);
    EXPECT_EQ(Rows(form), (QStringList{"a*+", "ab+", "batch+", "novak", "svoboda+"}));
}

TEST_F(ImportFromAD, RunFromTheUsersPageItMarksThePageAndTheListShowsTheNewUsers)
{
    TProgressPresenterScope scope(FProgress);
    std::unique_ptr<QWidget> host;
    TUsersAdminFrame* page = ShowFrame<TUsersAdminFrame>(host, 900, 500);
    ASSERT_TRUE(page);
    const auto listed = [page] {
        QList<uint32_t> ids;
        const IidaDataSourcePtr source = page->brwUsers->DataSource();
        TidaRecordBuffer rec(source);
        for (PVirtualNode n = page->brwUsers->GetFirst(); n; n = page->brwUsers->GetNext(n))
            if (page->brwUsers->GetRecord(n, rec.Data()))
                ids << source->GetTrueValue(rec.Data(), QStringLiteral("UserID")).toUInt();
        return ids;
    };
    ASSERT_FALSE(listed().contains(IdOf(QStringLiteral("svoboda"))));
    const auto exec = TAplikRes::ExecDialog;
    // Closed without importing: nothing changes.
    TAplikRes::ExecDialog = [](QDialog& d) {
        auto& form = dynamic_cast<TfrmImportFromActiveDirectory&>(d);
        form.reject();
        return form.result();
    };
    page->actImportFromActiveDirectory->trigger();
    EXPECT_FALSE(page->Changed());
    TAplikRes::ExecDialog = [](QDialog& d) {
        auto& form = dynamic_cast<TfrmImportFromActiveDirectory&>(d);
        form.mniSelectAll->trigger();
        form.sbtStart->click();
        return form.result();
    };
    page->actImportFromActiveDirectory->trigger();
    TAplikRes::ExecDialog = exec;
    EXPECT_TRUE(page->Changed());
    EXPECT_TRUE(listed().contains(IdOf(QStringLiteral("svoboda")))) << "the browser was read again";
    EXPECT_TRUE(listed().contains(IdOf(QStringLiteral("batch"))));
    // The imported accounts, which cannot log in, say so in their rows; the
    // administrator's row does not.
    const auto hint = [page](uint32_t Id) {
        const IidaDataSourcePtr source = page->brwUsers->DataSource();
        TidaRecordBuffer rec(source);
        for (PVirtualNode n = page->brwUsers->GetFirst(); n; n = page->brwUsers->GetNext(n))
            if (page->brwUsers->GetRecord(n, rec.Data()) &&
                source->GetTrueValue(rec.Data(), QStringLiteral("UserID")).toUInt() == Id)
                return page->brwUsers->model()->index(int(n->Index), 1).data(Qt::ToolTipRole).toString();
        return QStringLiteral("(no row)");
    };
    EXPECT_EQ(hint(IdOf(QStringLiteral("svoboda"))), usersadmin::SystemLoginHint());
    EXPECT_TRUE(hint(AdminId).isEmpty()) << hint(AdminId).toStdString();
}

TEST_F(ImportFromAD, TheListHasItsHeaderAndABoxForEveryAccountThatAClickOrTheSpaceBarTicks)
{
    TfrmImportFromActiveDirectory form;
    form.Fill();
    form.show();
    QApplication::processEvents();
    TcrTreeView* tree = form.trvUsers;
    EXPECT_TRUE(tree->header()->isVisible());
    EXPECT_EQ(tree->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Přihlašovací jméno"));
    EXPECT_EQ(tree->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Jméno"));
    TVirtualNode* svoboda = Row(form, QStringLiteral("svoboda"));
    ASSERT_TRUE(svoboda);
    const QModelIndex cell = tree->model()->index(int(svoboda->Index), 0);
    EXPECT_EQ(cell.data(Qt::CheckStateRole).toInt(), int(Qt::Checked)) << "a box is drawn, ticked";
    EXPECT_TRUE(tree->model()->flags(cell) & Qt::ItemIsUserCheckable);

    tree->setFocus();
    tree->SetFocusedNode(svoboda);
    QTest::keyClick(tree, Qt::Key_Space);
    EXPECT_EQ(Rows(form).last(), QStringLiteral("svoboda"));
    EXPECT_EQ(form.StatusText(1), QStringLiteral("Vybraní: 3 ")) << "the dialog counts the user's uncheck";
    QTest::keyClick(tree, Qt::Key_Space);
    EXPECT_EQ(Rows(form).last(), QStringLiteral("svoboda+"));

    // A click on the box of "novak", which the users know.
    TVirtualNode* novak = Row(form, QStringLiteral("novak"));
    const QRect rect = tree->visualRect(tree->model()->index(int(novak->Index), 0));
    const int box = tree->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, tree);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(rect.left() + 3 + box / 2, rect.center().y()));
    EXPECT_TRUE(Rows(form).contains(QStringLiteral("novak+"))) << Rows(form).join(u' ').toStdString();
    EXPECT_EQ(form.StatusText(1), QStringLiteral("Vybraní: 5 "));
}

TEST_F(ImportFromAD, OkCreatesTheCheckedUsersWithoutAnyUsablePassword)
{
    TProgressPresenterScope scope(FProgress);
    bool shownBeforeOk = false;
    const auto exec = TAplikRes::ExecDialog;
    TAplikRes::ExecDialog = [&](QDialog& d) {
        auto& form = dynamic_cast<TfrmImportFromActiveDirectory&>(d);
        shownBeforeOk = form.trvUsers->RootNode()->ChildCount() == 5;
        form.mniSelectAll->trigger();
        form.sbtStart->click();
        return form.result();
    };
    const bool ok = TfrmImportFromActiveDirectory::Execute();
    TAplikRes::ExecDialog = exec;
    ASSERT_TRUE(ok);
    EXPECT_TRUE(shownBeforeOk);

    TUserRec svoboda;
    ASSERT_TRUE(Sys->UsersFile()->RecordRead(IdOf(QStringLiteral("svoboda")), svoboda));
    EXPECT_EQ(svoboda.Common.LoginName, QStringLiteral("svoboda"));
    EXPECT_EQ(svoboda.Common.Name.Prefix, QStringLiteral("Ing."));
    EXPECT_EQ(svoboda.Common.Name.Last, QStringLiteral("Svobodová"));
    EXPECT_EQ(svoboda.Common.Contact.Email, QStringLiteral("eva.svobodova@karbo.test"));
    EXPECT_TRUE(svoboda.Common.Properties.SystemLogin);
    EXPECT_EQ(svoboda.Common.Properties.AppPlatforms, TAppPlatforms{apMap});
    EXPECT_EQ(svoboda.History.CreationUser, AdminId);
    EXPECT_GT(svoboda.History.CreationTime, 0);
    TUserRec batch;
    ASSERT_TRUE(Sys->UsersFile()->RecordRead(IdOf(QStringLiteral("batch")), batch));
    EXPECT_EQ(batch.Common.Name.Last, QStringLiteral("batch"));
    EXPECT_TRUE(batch.Common.Name.First.isEmpty());
    IRightsObjectPtr set;
    EXPECT_TRUE(Sys->RightsMgr()->ObjectRead(IdOf(QStringLiteral("batch")), rkUser, set));

    EXPECT_EQ(FProgress->Lines,
              (QStringList{QStringLiteral("<icon=40> Uživatel \"Jan Novák\" již existuje a proto nebude importován."),
                           QStringLiteral("<icon=491> ") + usersadmin::ImportedLoginNotice(4)}));
    EXPECT_TRUE(usersadmin::ImportedLoginNotice(4).contains(QStringLiteral("Importovaní uživatelé (4)")));
    EXPECT_FALSE(Sys->UsersFile()->RecordExists(IdOf(QStringLiteral("novak"))))
        << "the known account was not written again";
    ASSERT_FALSE(LogLines().isEmpty());
    EXPECT_EQ(LogLines().last(), QStringLiteral("import 4 uživatelů z adresářové služby"));

    // Read beside the program: no password form, no change demanded.
    const uint32_t id = IdOf(QStringLiteral("svoboda"));
    EXPECT_TRUE(Stored(cUsersTable, id, QStringLiteral("HPassword")).toString().isEmpty());
    EXPECT_FALSE(Stored(cUsersTable, id, QStringLiteral("ChangePassword")).toBool());
    bool change = false;
    EXPECT_FALSE(ServerLogin(QStringLiteral("svoboda"), QString(), QString(), change));
    EXPECT_FALSE(ServerLogin(QStringLiteral("svoboda"), QString(), QStringLiteral("Převzaté heslo 12"), change));
    EXPECT_FALSE(ServerLogin(QStringLiteral("svoboda"), QStringLiteral("cokoli"), QString(), change));
    EXPECT_TRUE(Stored(cUsersTable, id, QStringLiteral("HPassword")).toString().isEmpty());

    // The way the import's notice gives: the operating-system login taken
    // off in his record, "Vymazat heslo", and he logs in with a password of
    // his own.
    svoboda.Common.Properties.SystemLogin = false;
    ASSERT_TRUE(Sys->UsersFile()->RecordWrite(svoboda));
    EXPECT_FALSE(ServerLogin(QStringLiteral("svoboda"), QString(), QStringLiteral("Vlastní heslo 12"), change));
    ASSERT_TRUE(Sys->UsersFile()->PasswordReset(id));
    EXPECT_TRUE(ServerLogin(QStringLiteral("svoboda"), QString(), QStringLiteral("Vlastní heslo 12"), change));
    EXPECT_TRUE(ServerLogin(QStringLiteral("svoboda"), QStringLiteral("Vlastní heslo 12"), QString(), change));
}

// A directory of its own: one person whose first names are longer than
// the users' table holds.
class ImportFromADLongName : public UsersStore
{
};

TEST_F(ImportFromADLongName, IsStoredShortenedOnceAndTheReportSaysSo)
{
    SlapdServer directory(QStringLiteral(
        "dn: dc=karbo,dc=test\nobjectClass: dcObject\nobjectClass: organization\no: karbo\ndc: karbo\n\n"
        "dn: ou=people,dc=karbo,dc=test\nobjectClass: organizationalUnit\nou: people\n\n"
        "dn: uid=mtpk,ou=people,dc=karbo,dc=test\nobjectClass: inetOrgPerson\nuid: mtpk\n"
        "cn: Marie Terezie Ludmila Přívětivá-Kučerová\nsn: Přívětivá-Kučerová\n\n"));
    ASSERT_TRUE(directory.Started()) << directory.Error().toStdString();
    LdapClientEnvironment env(directory.PlainUri(), QLatin1String(SlapdServer::Base), directory.CaFile());
    auto progress = std::make_shared<TProgressLines>();
    TProgressPresenterScope scope(progress);
    TfrmImportFromActiveDirectory form;
    form.Fill();
    form.Import();
    TAsc& asc = *Clients[0].Asc;
    const uint32_t id = MakeUserID(asc.GetAppOwner(), asc.GetAppName(), QStringLiteral("mtpk"));
    TUserRec rec;
    ASSERT_TRUE(Sys->UsersFile()->RecordRead(id, rec));
    EXPECT_EQ(rec.Common.Name.First, QStringLiteral("Marie Terezie Ludmil"));
    EXPECT_EQ(rec.Common.Name.Last, QStringLiteral("Přívětivá-Kučerová"));
    EXPECT_TRUE(progress->Lines.contains(
        QStringLiteral("<icon=491> Uživatel mtpk (Marie Terezie Ludmila Přívětivá-Kučerová): Křestní jméno smí mít "
                       "nejvýše 20 znaků (zadáno 21). Uloženo zkrácené jako \"Marie Terezie Ludmil Přívětivá-Kučerová\".")))
        << progress->Lines.join(u'\n').toStdString();
    // One name everywhere: the information holds the stored one.
    TUserInfoRec info;
    ASSERT_TRUE(Sys->InfoFile()->RecordRead(uikUser, id, info));
    EXPECT_EQ(info.Name, rec.Common.Name.FullName());
}

TEST_F(ImportFromAD, ARightSetThatCannotBeWrittenLeavesNeitherTheUserNorTheSet)
{
    RefuseInserts(cRightsTable);
    TProgressPresenterScope scope(FProgress);
    TfrmImportFromActiveDirectory form;
    form.Fill();
    form.mniSelectNone->trigger();
    form.CheckNode(Row(form, QStringLiteral("svoboda")), true);
    form.Import();
    EXPECT_EQ(FProgress->Lines,
              QStringList{QStringLiteral("<icon=157> Uživatele \"Ing. Eva Svobodová\" se nepodařilo importovat!")});
    EXPECT_FALSE(Sys->UsersFile()->RecordExists(IdOf(QStringLiteral("svoboda"))));
    EXPECT_FALSE(Stored(cRightsTable, IdOf(QStringLiteral("svoboda")), QStringLiteral("ID")).isValid());
}

TEST_F(ImportFromAD, AnInterruptionStopsTheImportWithAWarning)
{
    auto interrupting = std::make_shared<TInterruptingLines>(1);
    TProgressPresenterScope scope(interrupting);
    TfrmImportFromActiveDirectory form;
    form.Fill();
    form.Import();
    EXPECT_EQ(interrupting->Lines, (QStringList{QStringLiteral("<icon=491> Import uživatelů přerušen."),
                                                QStringLiteral("<icon=491> ") + usersadmin::ImportedLoginNotice(1)}))
        << "the one imported cannot log in either";
    // The first row ("a*") was imported, nothing after it.
    EXPECT_TRUE(Sys->UsersFile()->RecordExists(IdOf(QStringLiteral("a*"))));
    EXPECT_FALSE(Sys->UsersFile()->RecordExists(IdOf(QStringLiteral("ab"))));
}

TEST_F(ImportFromAD, ADomainThatCannotBeReachedGivesAnEmptyList)
{
    FEnv->Set("LDAPURI", QStringLiteral("ldap://127.0.0.1:1"));
    TfrmImportFromActiveDirectory form;
    form.Fill();
    EXPECT_EQ(form.trvUsers->RootNode()->ChildCount(), 0);
    EXPECT_EQ(form.StatusText(0), QStringLiteral("Počet uživatelů: 0 "));
}

// ---------------------------------------------------------------- the choice of users and groups

struct TSelectCase
{
    const char* name;
    TCardinalDynArray users, groups;
    const char* caption;
};
void PrintTo(const TSelectCase& c, std::ostream* os) { *os << c.name; }

class UserGroupSelectCaption : public UsersStore, public testing::WithParamInterface<TSelectCase>
{
};

TEST_P(UserGroupSelectCaption, NamesWhatIsOffered)
{
    TfrmUserGroupSelect form;
    form.SetCandidates(GetParam().users, GetParam().groups);
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8(GetParam().caption));
    EXPECT_FALSE(form.sbtOK->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Cases, UserGroupSelectCaption,
                         testing::Values(TSelectCase{"Both", {1}, {UsersStore::GroupId}, "Výběr uživatelů a skupin"},
                                         TSelectCase{"Users", {1}, {}, "Výběr uživatelů"},
                                         TSelectCase{"Groups", {}, {UsersStore::GroupId}, "Výběr skupin uživatelů"},
                                         TSelectCase{"Neither", {}, {}, "Výběr uživatelů a skupin"}),
                         CaseName());

class UserGroupSelect : public UsersStore
{
};

TEST_F(UserGroupSelect, TheChosenUsersAndGroupsComeBackAndCancelKeepsTheArrays)
{
    TCardinalDynArray users{AdminId}, groups{GroupId};
    const auto exec = TAplikRes::ExecDialog;
    bool okFirst = true;
    TAplikRes::ExecDialog = [&](QDialog& d) {
        auto& form = dynamic_cast<TfrmUserGroupSelect&>(d);
        okFirst = form.sbtOK->isEnabled();
        for (const auto& n : form.JustifFrame->vstJustif->RootNode()->Children)
            form.JustifFrame->vstJustif->SetSelected(n.get(), true);
        form.UpdateButtons();
        form.sbtOK->click();
        return form.result();
    };
    ASSERT_TRUE(TfrmUserGroupSelect::Execute(users, groups));
    EXPECT_FALSE(okFirst);
    EXPECT_EQ(users, TCardinalDynArray{AdminId});
    EXPECT_EQ(groups, TCardinalDynArray{GroupId});

    TAplikRes::ExecDialog = [&](QDialog& d) {
        auto& form = dynamic_cast<TfrmUserGroupSelect&>(d);
        for (const auto& n : form.JustifFrame->vstJustif->RootNode()->Children)
            form.JustifFrame->vstJustif->SetSelected(n.get(), true);
        form.sbtCancel->click();
        return form.result();
    };
    TCardinalDynArray keptUsers{AdminId, 5}, keptGroups{};
    EXPECT_FALSE(TfrmUserGroupSelect::Execute(keptUsers, keptGroups));
    EXPECT_EQ(keptUsers, (TCardinalDynArray{AdminId, 5}));
    EXPECT_TRUE(keptGroups.isEmpty());
    TAplikRes::ExecDialog = exec;
}

} // namespace importfromadtest
