#pragma once
// The users' tables of a real store of the embedded server, with the
// administrator logged in, the administration and the rights manager of the
// program's map interface over them, two registered rights and the group
// "Dispečeři" that holds one of them.
#include "kernel/base/MapInterface.h"
#include "kernel/base/PasswordHash.h"
#include "kernel/display/MapInterface.h"
#include "kernel/forms/BaseForm.h"
#include "kernel/controls/Resources.h"
#include "kernel/server/AscFixture.h"
#include "kernel/users/RightsObj.h"
#include "kernel/users/SysAdminMgr.h"
#include "kernel/users/TableRecord.h"
#include "kernel/users/UsersTables.h"
#include "kernel/users/gui/UsersBrowser.h"

#include "support/StoreFile.h"

#include <QApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>

namespace karbo::test {

inline bool StoreHasTable(const QString& Path, const QString& Table)
{
    sqlite3* db = nullptr;
    bool found = false;
    if (sqlite3_open_v2(Path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1", -1, &st,
                               nullptr) == SQLITE_OK) {
            const QByteArray name = Table.toUtf8();
            sqlite3_bind_text(st, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            found = sqlite3_step(st) == SQLITE_ROW;
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return found;
}


class UsersStore : public asctest::AscFixture
{
public:
    static constexpr uint32_t GroupId = 900;

protected:
    void SetUp() override
    {
        AscFixture::SetUp();
        TAsc& asc = NewClient();
        AdminId = LoginAdmin(asc);
        ASSERT_NE(AdminId, 0u);
        // The store's tests count the shared user information they write
        // themselves: the installation's own names go first.
        EmptyUsersInfo();
        FSavedMap = Map;
        Map = std::make_shared<TMapInterface>();
        Map->SetAsc(Clients[0].Asc);
        Map->SetIda(Clients[0].Ida);
        Sys = std::make_shared<TSysAdminMgr>(Clients[0].Ida, Clients[0].Asc);
        Map->SetSysAdmin(Sys);
        Sys->Activate(AdminId);
        Sys->RightsMgr()->OnRegister = [](IRightsReg& Reg) {
            Reg.RegisterRight(QStringLiteral("Mapa\\Tisk"), QStringLiteral("Mapa\\Tisk mapy"), sgAdministrators);
            Reg.RegisterRight(QStringLiteral("Mapa\\Export"), QStringLiteral("Mapa\\Export mapy"), sgAdministrators);
        };
        Sys->RightsMgr()->DoRegisterRights();
        TGroupRec group;
        group.GroupID = GroupId;
        group.Name = QStringLiteral("Dispečeři");
        ASSERT_TRUE(Sys->GroupsFile()->RecordWrite(group));
        TUserInfoRec info;
        info.Kind = uikGroup;
        info.ID = GroupId;
        info.Name = group.Name;
        ASSERT_TRUE(Sys->InfoFile()->RecordWrite(info));
        StoreRights(GroupId, rkGroup, {{"Mapa\\Tisk", true}, {"Mapa\\Export", false}});
        InstallUsersBrowser();
        FSavedExec = TAplikRes::ExecDialog;
    }
    void TearDown() override
    {
        TAplikRes::ExecDialog = FSavedExec;
        Map = FSavedMap;
        Sys.reset();
        AscFixture::TearDown();
    }
    void StoreRights(uint32_t Id, TRightKind Kind, std::initializer_list<std::pair<const char*, bool>> Rights)
    {
        auto set = TRightsObject::Create();
        set->SetID(Id);
        set->SetKind(Kind);
        for (const auto& [name, on] : Rights)
            set->Add(QString::fromLatin1(name), on);
        ASSERT_TRUE(Sys->RightsMgr()->ObjectWrite(set));
    }
    IidaTablePtr Table(const QString& Name) const
    {
        return Clients[0].Ida->TableOpen(QStringLiteral("applic"), Clients[0].Asc->GetCfgDbName(), Name, QString());
    }
    void SetStored(const QString& TableName, uint32_t Id, const QString& Field, const QVariant& Value)
    {
        IidaTablePtr t = Table(TableName);
        ASSERT_TRUE(t);
        TTableRecord r(t);
        ASSERT_TRUE(t->RecordFindF({Id}, r.Data(), true));
        r.Set(Field, Value);
        ASSERT_TRUE(t->RecordModify(r.Data(), true));
    }
    QVariant Stored(const QString& TableName, uint32_t Id, const QString& Field) const
    {
        IidaTablePtr t = Table(TableName);
        if (!t)
            return {};
        TTableRecord r(t);
        if (!t->RecordFindF({Id}, r.Data(), true))
            return {};
        return t->GetValue(r.Data(), Field);
    }
    // The messages of the users log, oldest first.
    QStringList LogLines() const
    {
        QStringList lines;
        IidaTablePtr t = Table(QStringLiteral("UsersLog"));
        if (!t)
            return lines;
        TTableRecord r(t);
        for (bool more = t->First(); more; more = t->Next())
            if (t->RecordRead(r.Data(), false))
                lines << r.Get(QStringLiteral("Msg")).toString();
        return lines;
    }
    // The server's answer to a login from a client of its own.
    bool ServerLogin(const QString& Name, const QString& Password, const QString& NewPassword, bool& Change)
    {
        TAsc& asc = NewClient();
        uint32_t id = 0;
        TMsgType type = mtDbg;
        QString msg;
        Change = false;
        const bool ok = asc.Login(Name, Password, NewPassword, id, type, msg, Change);
        if (ok)
            asc.Logout();
        return ok;
    }
    // A frame of class T in Host, a new shown window of that size, activated
    // and brought up to date as the administration dialog shows its page;
    // null (with a failure) when it cannot be activated.
    template <class T>
    static T* ShowFrame(std::unique_ptr<QWidget>& Host, int Width, int Height)
    {
        Host = std::make_unique<QWidget>();
        Host->resize(Width, Height);
        T* frame = TxFrame::Embed<T>(Host.get(), 0, 0);
        frame->resize(Width, Height);
        if (!frame->Activate()) {
            ADD_FAILURE() << "the frame cannot be activated";
            return nullptr;
        }
        Host->show();
        QApplication::processEvents();
        frame->Update();
        return frame;
    }
    // The user of that stored account logged in on a second client of the
    // server with Password, his administration and rights read there as
    // his own program reads them (an empty set of his own stored first when
    // he has none); null (with a failure) when he cannot log in.
    std::shared_ptr<TSysAdminMgr> SecondClient(uint32_t UserID, const QString& Login, const QString& Password)
    {
        SetStored(cUsersTable, UserID, QStringLiteral("HPassword"), PasswordHashMake(Password));
        // A program reads its user's own set at login: he must have one.
        if (IRightsObjectPtr own; !Sys->RightsMgr()->RightsFile()->ObjectRead(UserID, own)) {
            auto empty = TRightsObject::Create();
            empty->SetID(UserID);
            if (!Sys->RightsMgr()->ObjectWrite(empty)) {
                ADD_FAILURE() << "no set for " << UserID;
                return nullptr;
            }
        }
        TAsc& asc = NewClient();
        uint32_t id = 0;
        TMsgType type = mtDbg;
        QString msg;
        bool change = false;
        if (!asc.Login(Login, Password, QString(), id, type, msg, change) || id != UserID) {
            ADD_FAILURE() << msg.toStdString();
            return nullptr;
        }
        auto other = std::make_shared<TSysAdminMgr>(Clients.back().Ida, Clients.back().Asc);
        other->RightsMgr()->OnRegister = Sys->RightsMgr()->OnRegister;
        other->Activate(UserID);
        other->RightsMgr()->DoRegisterRights();
        return other;
    }
    // The store refuses every new row of the table (only those for which
    // the SQL condition When holds, when given), beside the engine, as a
    // store that fails under the write would.
    void RefuseInserts(const QString& TableName, const QString& When = QString())
    {
        Refuse(QStringLiteral("INSERT"), TableName, When);
    }
    // The same for every change of a row already there.
    void RefuseUpdates(const QString& TableName) { Refuse(QStringLiteral("UPDATE"), TableName, QString()); }
    void Refuse(const QString& Event, const QString& TableName, const QString& When)
    {
        int refused = 0;
        QDirIterator stores(Dir.file(QStringLiteral("data")), {EngineStoreFileName}, QDir::Files,
                            QDirIterator::Subdirectories);
        while (stores.hasNext()) {
            const QFileInfo store(stores.next());
            if (StoreHasTable(store.filePath(), TableName)) {
                StoreFileExec(store.path(), QStringLiteral("CREATE TRIGGER \"refuse_%3_%1\" BEFORE %3 ON \"%1\" %2"
                                                           "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                                .arg(TableName, When.isEmpty() ? QString() : "WHEN " + When + u' ',
                                                     Event));
                ++refused;
            }
        }
        ASSERT_EQ(refused, 1);
    }

    uint32_t AdminId = 0;
    std::shared_ptr<TSysAdminMgr> Sys;

private:
    std::shared_ptr<IMapInterface> FSavedMap;
    std::function<int(QDialog&)> FSavedExec;
};

} // namespace karbo::test
