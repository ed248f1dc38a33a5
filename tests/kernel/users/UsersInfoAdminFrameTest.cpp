// The users-information page of the administration offscreen over a real
// store of the embedded server: inserting, editing and deleting records
// through the input dialog, the delete question, the images, and the ".uif"
// export and import with their messages.
#include "kernel/users/gui/UsersInfoAdminFrame.h"

#include "kernel/controls/CommonDialogs.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "UsersStoreFixture.h"
#include "support/ScriptedMessages.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace usersinfoadminframetest {

constexpr uint32_t GroupId = karbo::test::UsersStore::GroupId;

class UsersInfoAdmin : public karbo::test::UsersStore
{
protected:
    TUsersInfoAdminFrame* Open()
    {
        Host = std::make_unique<QWidget>();
        Host->resize(900, 500);
        auto* frame = TxFrame::Embed<TUsersInfoAdminFrame>(Host.get(), 0, 0);
        frame->resize(900, 500);
        EXPECT_TRUE(frame->Activate());
        Host->show();
        QApplication::processEvents();
        frame->Update();
        return frame;
    }
    static bool Focus(TidaBrowser* Grid, TUserInfoKind Kind, uint32_t Id)
    {
        const IidaDataSourcePtr source = Grid->DataSource();
        TidaRecordBuffer rec(source);
        for (PVirtualNode n = Grid->GetFirst(); n; n = Grid->GetNext(n))
            if (Grid->GetRecord(n, rec.Data()) && source->GetTrueValue(rec.Data(), QStringLiteral("Kind")).toInt() == Kind &&
                source->GetTrueValue(rec.Data(), QStringLiteral("ID")).toUInt() == Id) {
                Grid->SetFocusedNode(n);
                return true;
            }
        return false;
    }
    // The input dialog gets the kind, number, name and description typed
    // (those given) and OK; file dialogs answer File.
    void Answer(int Kind, const QString& Number, const QString& Name, const QString& Description,
                const QString& File = QString())
    {
        TAplikRes::ExecDialog = [=, this](QDialog& d) {
            if (auto* f = dynamic_cast<TFileDialog*>(&d)) {
                Proposed = f->FileName();
                f->selectFile(File);
                return int(QDialog::Accepted);
            }
            return int(QDialog::Rejected);
        };
        TInputEditDlg::OnShownForTest = [=, this](TInputEditDlg& Dlg) {
            Title = Dlg.windowTitle();
            Rows = Dlg.RowCount();
            if (auto* kind = qobject_cast<QComboBox*>(Dlg.RowControl(0)); kind && Kind >= 0)
                kind->setCurrentIndex(Kind);
            if (auto* number = dynamic_cast<TcrCustomEdit*>(Dlg.RowControl(1)); number && !Number.isNull())
                number->setText(Number);
            if (auto* name = dynamic_cast<TcrCustomEdit*>(Dlg.RowControl(2)); name && !Name.isNull())
                name->setText(Name);
            if (auto* desc = dynamic_cast<TcrCustomEdit*>(Dlg.RowControl(3)); desc && !Description.isNull())
                desc->setText(Description);
            Dlg.OkBtn()->click();
            // A refused OK leaves the dialog open: it is cancelled instead.
            if (Dlg.isVisible())
                Dlg.reject();
        };
    }
    void TearDown() override
    {
        TInputEditDlg::OnShownForTest = nullptr;
        UsersStore::TearDown();
    }
    static int FocusedKind(TUsersInfoAdminFrame* F)
    {
        TUserInfoRec rec;
        return F->SelectedRec(rec) ? int(rec.Kind) : -1;
    }
    TUserInfoRec Info(TUserInfoKind Kind, uint32_t Id)
    {
        TUserInfoRec rec;
        EXPECT_TRUE(Sys->InfoFile()->RecordRead(Kind, Id, rec));
        return rec;
    }

    TAplikRes Res;
    std::unique_ptr<QWidget> Host;
    QTemporaryDir Temp;
    QString Title, Proposed;
    int Rows = 0;
};

TEST(UsersInfoAdminQuestion, TheDeleteQuestionGroupsTheNumber)
{
    TUserInfoRec rec;
    rec.Kind = uikGroup;
    rec.ID = 4711;
    rec.Name = QStringLiteral("Sklad");
    EXPECT_EQ(TUsersInfoAdminFrame::DeleteQuestion(rec),
              QStringLiteral("Skutečne odebrat informační záznam:<br>Skupina č. 4 711 - Sklad"));
}

TEST_F(UsersInfoAdmin, ANewRecordByHandHasNoServerNoOwnerAndTheApplicationsName)
{
    TUsersInfoAdminFrame* f = Open();
    TScriptedMessages messages;
    Answer(uikServer, QStringLiteral("77"), QStringLiteral("Centrála"), QStringLiteral("hlavní"));
    f->A_InsertUserInfo->trigger();
    EXPECT_EQ(Title, QStringLiteral("Nový informační záznam"));
    EXPECT_EQ(Rows, 4);
    EXPECT_TRUE(messages.Texts.isEmpty()) << messages.Texts.join(u'|').toStdString();
    const TUserInfoRec rec = Info(uikServer, 77);
    EXPECT_EQ(rec.Name, QStringLiteral("Centrála"));
    EXPECT_EQ(rec.Description, QStringLiteral("hlavní"));
    EXPECT_EQ(rec.Server, 0u);
    EXPECT_EQ(rec.Owner, 0u);
    EXPECT_EQ(rec.AppName, Clients[0].Asc->GetAppName());
    EXPECT_GT(rec.CreateTime, 0);
    EXPECT_EQ(FocusedKind(f), int(uikServer));

    // Edited, a server's record gets the server and owner and loses the
    // application's name.
    Answer(-1, QString(), QStringLiteral("Centrála 2"), QString());
    f->A_EditUserInfo->trigger();
    EXPECT_EQ(Title, QStringLiteral("Upravit informační záznam"));
    const TUserInfoRec edited = Info(uikServer, 77);
    EXPECT_EQ(edited.Name, QStringLiteral("Centrála 2"));
    EXPECT_EQ(edited.Server, Clients[0].Asc->ServerId());
    EXPECT_EQ(edited.Owner, Clients[0].Asc->GetAppOwner());
    EXPECT_TRUE(edited.AppName.isEmpty());
}

TEST_F(UsersInfoAdmin, AnOwnersRecordNeverNamesAnOwnerWhenEdited)
{
    TUserInfoRec owner;
    owner.Kind = uikOwner;
    owner.ID = 12;
    owner.Name = QStringLiteral("Firma");
    owner.Owner = 5;
    ASSERT_TRUE(Sys->InfoFile()->RecordWrite(owner));
    TUsersInfoAdminFrame* f = Open();
    ASSERT_TRUE(Focus(f->brwUsersInfo, uikOwner, 12));
    Answer(-1, QString(), QStringLiteral("Firma s.r.o."), QString());
    f->A_EditUserInfo->trigger();
    const TUserInfoRec rec = Info(uikOwner, 12);
    EXPECT_EQ(rec.Name, QStringLiteral("Firma s.r.o."));
    EXPECT_EQ(rec.Owner, 0u);
    EXPECT_TRUE(rec.AppName.isEmpty());
}

TEST_F(UsersInfoAdmin, AnExistingKindAndNumberIsRefusedAndLeftUnchanged)
{
    TUsersInfoAdminFrame* f = Open();
    TScriptedMessages messages;
    Answer(uikGroup, QString::number(GroupId), QStringLiteral("Jiné jméno"), QString());
    f->A_InsertUserInfo->trigger();
    EXPECT_EQ(messages.Texts, QStringList{QStringLiteral("Informační záznam už existuje!")});
    EXPECT_EQ(Info(uikGroup, GroupId).Name, QStringLiteral("Dispečeři"));
    EXPECT_EQ(FocusedKind(f), int(uikGroup));
}

TEST_F(UsersInfoAdmin, DeleteAsksAndRemovesOnlyOnYes)
{
    TUsersInfoAdminFrame* f = Open();
    ASSERT_TRUE(Focus(f->brwUsersInfo, uikGroup, GroupId));
    TScriptedMessages messages;
    messages.Script = {'N'};
    f->A_DeleteUserInfo->trigger();
    ASSERT_EQ(messages.Texts.size(), 1);
    EXPECT_EQ(messages.Texts[0], QStringLiteral("Skutečne odebrat informační záznam:<br>Skupina č. 900 - Dispečeři"));
    EXPECT_TRUE(Sys->InfoFile()->RecordExists(uikGroup, GroupId));
    ASSERT_TRUE(Focus(f->brwUsersInfo, uikGroup, GroupId));
    messages.Script = {'Y'};
    f->A_DeleteUserInfo->trigger();
    EXPECT_FALSE(Sys->InfoFile()->RecordExists(uikGroup, GroupId));
}

TEST_F(UsersInfoAdmin, TheImagesMarkKindsTheLoggedInUserAndDeletedRecords)
{
    Sys->UploadInfo();
    TUserInfoRec gone;
    gone.Kind = uikUser;
    gone.ID = 61;
    gone.Name = QStringLiteral("Bývalý");
    gone.DeleteTime = 45000;
    ASSERT_TRUE(Sys->InfoFile()->RecordWrite(gone));
    TUsersInfoAdminFrame* f = Open();
    TidaBrowser* grid = f->brwUsersInfo;
    const IidaDataSourcePtr source = grid->DataSource();
    const auto image = [&](TUserInfoKind Kind, uint32_t Id, const QString& Field) {
        if (!Focus(grid, Kind, Id))
            return -2;
        bool ghosted = false;
        int index = -1;
        grid->OnGetImageIndex(grid, grid->FocusedNode(), ikState, source->FieldIndex(Field), ghosted, index);
        return index;
    };
    EXPECT_EQ(image(uikUser, AdminId, QStringLiteral("ActiveUser")), 70);
    EXPECT_EQ(image(uikUser, 61, QStringLiteral("ActiveUser")), 0);
    EXPECT_EQ(image(uikUser, 61, QStringLiteral("DeleteTime")), 155);
    EXPECT_EQ(image(uikUser, AdminId, QStringLiteral("DeleteTime")), 0);
    EXPECT_EQ(image(uikGroup, GroupId, QStringLiteral("Kind")), 127);
    EXPECT_EQ(image(uikUser, 61, QStringLiteral("Kind")), 126);
}

TEST_F(UsersInfoAdmin, ExportIsDisabledOnAnEmptyTableAndTheFileTravelsBack)
{
    TUsersInfoAdminFrame* f = Open();
    EXPECT_TRUE(f->A_ExportUserInfo->isEnabled());
    EXPECT_EQ(f->StatusText(), QStringLiteral(" Počet záznamů: 1"));
    const QString file = Temp.filePath(QStringLiteral("UsersInfo.uif"));
    TScriptedMessages messages;
    Answer(-1, QString(), QString(), QString(), file);
    f->A_ExportUserInfo->trigger();
    EXPECT_EQ(Proposed, Clients[0].Asc->GetAppName() + QStringLiteral(".uif"));
    EXPECT_EQ(messages.Texts, QStringList{QStringLiteral("Export uživatelů úspěšně dokončen.")});
    ASSERT_TRUE(QFile::exists(file));

    ASSERT_TRUE(Sys->InfoFile()->RecordDelete(uikGroup, GroupId));
    f->Update();
    EXPECT_FALSE(f->A_ExportUserInfo->isEnabled());
    messages.Texts.clear();
    f->A_ImportUserInfo->trigger();
    EXPECT_EQ(messages.Texts, QStringList{QStringLiteral("Import souboru uživatelů úspěšně dokončen.")});
    EXPECT_TRUE(Sys->InfoFile()->RecordExists(uikGroup, GroupId));
    EXPECT_TRUE(f->A_ExportUserInfo->isEnabled());
}

TEST_F(UsersInfoAdmin, AnUnwritableExportAndABrokenImportAreErrors)
{
    TUsersInfoAdminFrame* f = Open();
    TScriptedMessages messages;
    Answer(-1, QString(), QString(), QString(), Temp.filePath(QStringLiteral("chybi/UsersInfo.uif")));
    f->A_ExportUserInfo->trigger();
    EXPECT_TRUE(messages.Texts.contains(QStringLiteral("Chyba při exportu uživatelů!")))
        << messages.Texts.join(u'|').toStdString();
    const QString broken = Temp.filePath(QStringLiteral("rozbity.uif"));
    {
        QFile out(broken);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("toto neni informacni soubor");
    }
    messages.Texts.clear();
    Answer(-1, QString(), QString(), QString(), broken);
    f->A_ImportUserInfo->trigger();
    EXPECT_TRUE(messages.Texts.contains(QStringLiteral("Nepodařilo se importovat soubor uživatelů!")))
        << messages.Texts.join(u'|').toStdString();
}

TEST_F(UsersInfoAdmin, RefreshBringsTheTableUpToDateWithTheUsers)
{
    TUsersInfoAdminFrame* f = Open();
    EXPECT_FALSE(Sys->InfoFile()->RecordExists(uikUser, AdminId));
    f->A_RefreshUserInfo->trigger();
    EXPECT_TRUE(Sys->InfoFile()->RecordExists(uikUser, AdminId));
    EXPECT_TRUE(Focus(f->brwUsersInfo, uikUser, AdminId)) << "the browser reread";
    f->DoOnShow();
    EXPECT_EQ(f->A_RefreshUserInfo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
    EXPECT_EQ(f->A_DeleteUserInfo->shortcut(), QKeySequence(Qt::Key_Delete));
    f->DoOnHide();
    EXPECT_TRUE(f->A_RefreshUserInfo->shortcut().isEmpty());
    EXPECT_TRUE(f->A_InsertUserInfo->shortcut().isEmpty());
}

} // namespace usersinfoadminframetest
