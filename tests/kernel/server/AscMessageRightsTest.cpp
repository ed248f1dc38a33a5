// The server inside the program delivers a message that opens a dialog at
// another session, or ends it, only from a user whose stored right sets
// grant it, as the clients' rights manager reads them; a refused post
// answers an error that the sender sees, and other messages pass as before.
#include "AscFixture.h"

#include "kernel/base/PasswordHash.h"
#include "kernel/users/GroupsFile.h"
#include "kernel/users/RightsFile.h"
#include "kernel/users/RightsObj.h"
#include "kernel/users/TableRecord.h"
#include "kernel/users/UsersTables.h"
#include "platform/appserver/AppServerData.h"
#include "support/ShownMessages.h"

#include <ostream>

namespace ascmessagerightstest {

using namespace asctest;

namespace {

const char* const cEvaPassword = "Heslo Evy 3";
constexpr uint32_t cEva = 900;
const QString cSendRight = QStringLiteral("SystemMnu\\ConnectedClients\\SendMessage");
const QString cHaltRight = QStringLiteral("SystemMnu\\ConnectedClients\\HaltRelation");

// The cases below fill this by position, so a new or moved field means changing each row.
struct TSenderCase
{
    // Also becomes the name of the generated test, so it must be unique and hold only characters
    // that googletest allows there.
    const char* Name;
    // Eva belongs to the administrators' group.
    bool Administrator;
    // Eva's own set: the rights it names, with their values.
    QList<std::pair<QString, bool>> OwnSet;
    // The key value that gives users the rights their sets do not name.
    bool AutoGain;
    TAscMsgType Kind;
    // When false, the test expects exactly one refusal shown to the sender as well as no delivery.
    bool Delivered;
};
void PrintTo(const TSenderCase& c, std::ostream* os) { *os << c.Name; }

// AscFixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class AscMessageRights : public AscFixture, public testing::WithParamInterface<TSenderCase>
{
protected:
    // A failed ASSERT ends only this method, not the test that calls it, which then goes on to its
    // own checks.
    void AddEva(TAsc& Asc, IidaManager& Ida)
    {
        IidaTablePtr t = Ida.TableOpen(QStringLiteral("applic"), Asc.GetCfgDbName(), cUsersTable, QString());
        ASSERT_TRUE(t);
        TTableRecord n(t);
        n.Set(QStringLiteral("UserID"), cEva);
        n.Set(QStringLiteral("LoginName"), QStringLiteral("EVA"));
        n.Set(QStringLiteral("HPassword"), PasswordHashMake(QString::fromUtf8(cEvaPassword)));
        n.Set(QStringLiteral("MapPlatforms"), 3);
        ASSERT_TRUE(t->RecordAdd(n.Data())) << t->GetLastErrorText().toStdString();
        t->Close();
        const IidaSessionPtr session = Ida.SessionOpen(QStringLiteral("applic"));
        if (GetParam().Administrator) {
            const IMembershipFilePtr members =
                TMembershipFile::Attach(session, Asc.GetCfgDbName(), cAppServerOwner, cAppServerAppName);
            ASSERT_TRUE(members->AddMember(
                cEva, MakeGroupID(cAppServerOwner, cAppServerAppName, SystemGroupNames[sgAdministrators])));
        }
        // With an empty OwnSet no set is written for Eva at all, which differs from a stored set
        // that names a right with the value false.
        if (!GetParam().OwnSet.isEmpty()) {
            const IRightsFilePtr rights =
                TRightsFile::Attach(session, Asc.GetCfgDbName(), cAppServerOwner, cAppServerAppName);
            const TRightsObjectPtr set = TRightsObject::Create();
            // The set carries the user's own identifier, 900, and that ties it to Eva.
            set->SetID(cEva);
            for (const auto& [name, value] : GetParam().OwnSet)
                set->Add(name, value);
            ASSERT_TRUE(rights->ObjectWrite(set));
        }
        if (GetParam().AutoGain)
            Asc.SetKeyValue(Asc.GetAppName() + QStringLiteral("\\AutoGainRights"), QStringLiteral("Ano"));
    }
    static uint32_t Login(TAsc& Asc, const QString& Name, const QString& Password)
    {
        uint32_t id = 0;
        TMsgType type = mtDbg;
        QString msg;
        bool change = false;
        EXPECT_TRUE(Asc.Login(Name, Password, QString(), id, type, msg, change)) << msg.toStdString();
        return id;
    }
};

} // namespace

TEST_P(AscMessageRights, OnlyASenderWithTheRightReachesTheOtherSession)
{
    TAsc& admin = NewClient();
    ASSERT_NE(LoginAdmin(admin), 0u);
    // Eva's group, rights and key value are all stored before her client connects and logs in, so
    // her session starts with them in place.
    AddEva(admin, Ida(0));
    TAsc& eva = NewClient();
    ASSERT_EQ(Login(eva, QStringLiteral("EVA"), QString::fromUtf8(cEvaPassword)), cEva);
    QStringList got;
    admin.SetReceiveMessage(GetParam().Kind, [&](uint32_t Sender, const QString& Msg) {
        got << QString::number(Sender) + QLatin1Char(':') + Msg;
    });
    // Created only after both logins, so that the single text expected below is the answer to the
    // post.
    TShownMessages shown;
    eva.PostMessage(admin.OwnCID(), GetParam().Kind, QStringLiteral("Ahoj"));
    // Received messages are handed over at the poll, so without it the empty list of a refused
    // case would prove nothing.
    admin.PollMessages();
    if (GetParam().Delivered) {
        // The handler joins the sender and the text, so a delivered post reads "900:Ahoj".
        EXPECT_EQ(got, QStringList{QString::number(cEva) + QStringLiteral(":Ahoj")});
        EXPECT_TRUE(shown.Texts.isEmpty()) << shown.Texts.join(u'|').toStdString();
    } else {
        EXPECT_TRUE(got.isEmpty());
        ASSERT_EQ(shown.Texts.size(), 1);
        // Only mtDialog and mtHalt need a text here: the one case of another kind, mtApplication,
        // expects delivery and does not reach this branch.
        const QString refusal = GetParam().Kind == mtHalt ? QStringLiteral("Nemáte právo ukončovat relace")
                                                          : QStringLiteral("Nemáte právo posílat zprávy");
        EXPECT_TRUE(shown.Texts.first().startsWith(QStringLiteral("PostMessage: ")) &&
                    shown.Texts.first().contains(refusal))
            << shown.Texts.first().toStdString();
    }
}

// The rows fix which source of a right wins. A false in Eva's own set beats the automatic gain
// (OwnRightWithdrawn), which helps only where her set is silent (AutoGain). Membership of the
// administrators' group beats a false in her own set (AdministratorOwnSetSilent). The two rights
// are separate: the one for sending does not allow a halt (OwnSendRightHalt).
INSTANTIATE_TEST_SUITE_P(
    Cases, AscMessageRights,
    testing::Values(
        TSenderCase{"PlainUserMessage", false, {}, false, mtDialog, false},
        TSenderCase{"PlainUserHalt", false, {}, false, mtHalt, false},
        TSenderCase{"PlainUserOtherKind", false, {}, false, mtApplication, true},
        TSenderCase{"OwnSendRightMessage", false, {{cSendRight, true}}, false, mtDialog, true},
        TSenderCase{"OwnSendRightHalt", false, {{cSendRight, true}}, false, mtHalt, false},
        TSenderCase{"OwnHaltRight", false, {{cHaltRight, true}}, false, mtHalt, true},
        TSenderCase{"OwnRightWithdrawn", false, {{cSendRight, false}}, true, mtDialog, false},
        TSenderCase{"AutoGain", false, {}, true, mtDialog, true},
        TSenderCase{"AdministratorMessage", true, {}, false, mtDialog, true},
        TSenderCase{"AdministratorHalt", true, {}, false, mtHalt, true},
        TSenderCase{"AdministratorOwnSetSilent", true, {{cSendRight, false}}, false, mtDialog, true}),
    [](const testing::TestParamInfo<TSenderCase>& Info) { return std::string(Info.param.Name); });

} // namespace ascmessagerightstest
