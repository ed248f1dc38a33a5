// The groups page of the administration offscreen over a real store of the
// embedded server: the actions by the selection, adding and removing
// through the group dialog, the list of groups, the status text, the view
// state and the short-cuts while the page is shown.
#include "kernel/users/gui/GroupsAdminFrame.h"

#include "kernel/base/MapInterface.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/HtmlReport.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/server/AscFixture.h"
#include "kernel/users/GroupsFile.h"
#include "kernel/users/SysAdminMgr.h"
#include "kernel/users/UsersTables.h"
#include "kernel/users/gui/GroupDlg.h"
#include "UsersStoreFixture.h"
#include "support/ScriptedMessages.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace groupsadminframetest {

constexpr uint32_t GroupId = karbo::test::UsersStore::GroupId;
constexpr uint32_t PepaId = 50;

class GroupsAdminFrame : public karbo::test::UsersStore
{
protected:
    void SetUp() override
    {
        UsersStore::SetUp();
        TUserRec rec;
        rec.Common.UserID = PepaId;
        rec.Common.LoginName = QStringLiteral("PEPA");
        rec.Common.Name.Last = QStringLiteral("Novák");
        ASSERT_TRUE(Sys->UsersFile()->RecordWrite(rec));
        FSavedShow = THtmlReport::ShowWindow;
        Frame = ShowFrame<TGroupsAdminFrame>(Host, 600, 400);
        ASSERT_TRUE(Frame);
    }
    void TearDown() override
    {
        Host.reset();
        THtmlReport::ShowWindow = FSavedShow;
        UsersStore::TearDown();
    }
    // The group dialog answered with Act and OK.
    void AnswerGroup(std::function<void(TfrmGroup&)> Act)
    {
        TAplikRes::ExecDialog = [Act](QDialog& d) {
            auto* form = dynamic_cast<TfrmGroup*>(&d);
            if (!form)
                return int(QDialog::Rejected);
            form->show();
            QApplication::processEvents();
            Act(*form);
            form->btnOK->click();
            return form->result();
        };
    }
    void Focus(uint32_t Id, const QString& Name)
    {
        TidaRecordBuffer rec(Frame->brwGroups->DataSource());
        rec.Set(QStringLiteral("GroupID"), Id);
        rec.Set(QStringLiteral("Name"), Name);
        Frame->brwGroups->RereadFromRecord(rec.Data());
        Frame->UpdateActions();
    }
    uint32_t Focused()
    {
        TidaRecordBuffer rec(Frame->brwGroups->DataSource());
        if (!Frame->brwGroups->GetSelected(rec.Data()))
            return 0;
        return rec.Get(QStringLiteral("GroupID")).toUInt();
    }
    int Groups()
    {
        TGroupRecArray all;
        EXPECT_TRUE(Sys->GroupsFile()->RecordsRead(all));
        return int(all.size());
    }

    std::unique_ptr<QWidget> Host;
    TGroupsAdminFrame* Frame = nullptr;

private:
    decltype(THtmlReport::ShowWindow) FSavedShow;
};

TEST_F(GroupsAdminFrame, WithNothingSelectedOnlyAddIsEnabledAndAGroupWithoutMembersCannotBeConfigured)
{
    Frame->brwGroups->Clear();
    Frame->UpdateActions();
    EXPECT_TRUE(Frame->actAddGroup->isEnabled());
    EXPECT_FALSE(Frame->actEditGroup->isEnabled());
    EXPECT_FALSE(Frame->actRemoveGroup->isEnabled());
    EXPECT_FALSE(Frame->actReportGroups->isEnabled());
    EXPECT_FALSE(Frame->actConfigureGroup->isEnabled());

    Frame->Update();
    Focus(GroupId, QStringLiteral("Dispečeři"));
    ASSERT_EQ(Focused(), GroupId);
    EXPECT_TRUE(Frame->actEditGroup->isEnabled());
    EXPECT_TRUE(Frame->actRemoveGroup->isEnabled());
    EXPECT_FALSE(Frame->actConfigureGroup->isEnabled());
    ASSERT_TRUE(Sys->MembershipFile()->WriteUsers(GroupId, {PepaId}));
    Frame->UpdateActions();
    EXPECT_TRUE(Frame->actConfigureGroup->isEnabled());
    EXPECT_EQ(Frame->Caption(), QStringLiteral("Správa skupin uživatelů"));
    EXPECT_EQ(Frame->StatusText(), QStringLiteral(" Počet skupin: ") + QString::number(Groups()));
}

TEST_F(GroupsAdminFrame, AfterAddingTheBrowserStandsOnTheNewGroupAndAfterRemovingNearIt)
{
    const int before = Groups();
    AnswerGroup([](TfrmGroup& F) { F.edtName->setText(QStringLiteral("Analytici")); });
    Frame->actAddGroup->trigger();
    EXPECT_TRUE(Frame->Changed());
    EXPECT_EQ(Groups(), before + 1);
    TAsc& asc = *Clients[0].Asc;
    const uint32_t id = MakeGroupID(asc.GetAppOwner(), asc.GetAppName(), QStringLiteral("Analytici"));
    EXPECT_EQ(Focused(), id);
    EXPECT_EQ(Frame->StatusText(), QStringLiteral(" Počet skupin: ") + QString::number(before + 1));

    TScriptedMessages messages;
    messages.Script = {'Y'};
    Frame->actRemoveGroup->trigger();
    EXPECT_EQ(messages.Texts, QStringList{QStringLiteral("Chcete odebrat vybranou skupinu?")});
    EXPECT_FALSE(Sys->GroupsFile()->RecordExists(id));
    EXPECT_NE(Focused(), 0u);
    EXPECT_NE(Focused(), id);
}

TEST_F(GroupsAdminFrame, TheListOfGroupsHasItsTitleAndNumberedRows)
{
    QString page;
    THtmlReport::ShowWindow = [&](const QString&, const QString& FileName, const QStringList&) {
        QFile f(FileName);
        if (f.open(QIODevice::ReadOnly))
            page = QString::fromLatin1(f.readAll());
    };
    Focus(GroupId, QStringLiteral("Dispečeři"));
    Frame->actReportGroups->trigger();
    EXPECT_TRUE(page.contains(QStringLiteral("<h1>Seznam skupin u")));
    // The first column numbers the rows.
    EXPECT_TRUE(page.contains(QStringLiteral(">1<"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("Dispe"))) << page.toStdString();
    // The number, the name and the description: the other columns are hidden.
    const QString header = page.mid(page.indexOf(QStringLiteral("<table>"))).section(QStringLiteral("</tr>"), 0, 0);
    EXPECT_EQ(header.count(QStringLiteral("<th")), 3) << header.toStdString();
}

TEST_F(GroupsAdminFrame, TheActiveIndexAndTheSelectedRecordComeBack)
{
    auto cfg = TMapCfgStorage::Create();
    Frame->brwGroups->ChangeIndex(QStringLiteral("Name"));
    Focus(GroupId, QStringLiteral("Dispečeři"));
    Frame->SaveConfiguration(cfg, QStringLiteral("Admin"));
    EXPECT_EQ(cfg->ReadString(QStringLiteral("Admin\\TGroupsAdminFrame"), QStringLiteral("ActiveIndex"), QString()),
              QStringLiteral("Name"));

    Host.reset();
    Host = std::make_unique<QWidget>();
    Frame = TxFrame::Embed<TGroupsAdminFrame>(Host.get(), 0, 0);
    ASSERT_TRUE(Frame->Activate());
    Host->show();
    Frame->LoadConfiguration(cfg, QStringLiteral("Admin"));
    EXPECT_EQ(Frame->brwGroups->DataSource()->GetActiveIndex(), QStringLiteral("Name"));
    EXPECT_EQ(Focused(), GroupId);

    // Nothing selected is stored as an empty record.
    Frame->brwGroups->Clear();
    Frame->SaveConfiguration(cfg, QStringLiteral("Admin"));
    EXPECT_EQ(cfg->ReadString(QStringLiteral("Admin\\TGroupsAdminFrame"), QStringLiteral("RecordXml"), QStringLiteral("x")),
              QString());
}

TEST_F(GroupsAdminFrame, TheShortCutsWorkOnlyWhileThePageIsShown)
{
    EXPECT_EQ(Frame->actAddGroup->shortcut(), QKeySequence(Qt::Key_Insert));
    EXPECT_EQ(Frame->actRemoveGroup->shortcut(), QKeySequence(Qt::Key_Delete));
    EXPECT_EQ(Frame->actReportGroups->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
    EXPECT_EQ(Frame->actEditGroup->shortcut(), QKeySequence(Qt::Key_Return));
    // Insert on the shown page adds a group.
    bool asked = false;
    AnswerGroup([&](TfrmGroup& F) {
        asked = true;
        F.edtName->setText(QStringLiteral("Analytici"));
    });
    Host->activateWindow();
    QApplication::setActiveWindow(Host.get());
    Frame->brwGroups->setFocus();
    QTest::keyClick(Frame->brwGroups, Qt::Key_Insert);
    EXPECT_TRUE(asked);
    Frame->hide();
    QApplication::processEvents();
    EXPECT_TRUE(Frame->actAddGroup->shortcut().isEmpty());
    EXPECT_TRUE(Frame->actEditGroup->shortcuts().isEmpty());
    EXPECT_TRUE(Frame->actReportGroups->shortcut().isEmpty());
}

} // namespace groupsadminframetest
