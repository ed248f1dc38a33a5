// The file access rights of the application interface: the application's
// numbered rights, the answers read from the access table stored in a real
// graphic file (the user listed, a group of the user listed, neither), the
// texts of each kind of refusal, the answers kept until the server says the
// rights changed, and whether an action is allowed in any level.
#include "GrfAppInterfaceAcceptWorld.h"

#include <functional>
#include <ostream>

namespace grfappinterfacefileaccesstest {

namespace {

using namespace grfaccept_world;

// Rights are numbered level * 1000 + action, so deleting in level 12 is 12000 plus the value of
// dbaDelete. The same number ends the key under which the answer is kept.
const int32_t Delete12 = 12 * 1000 + dbaDelete;

// Numbers 0 and -3 are refused because a right must be above zero, and the second 5 because the
// number is taken. A refused registration changes nothing: 5 keeps the name it got first.
TEST_F(AcceptWorld, RegistrationRefusesNumberZeroAndRepeatedNumbers)
{
    App->RegisterFileAccess(0, u("Nula"));
    App->RegisterFileAccess(5, u("Editace"));
    App->RegisterFileAccess(7, u("Tisk"));
    App->RegisterFileAccess(5, u("Jiná"));
    App->RegisterFileAccess(-3, u("Záporné"));
    EXPECT_EQ(ShownOf(dtERR),
              (QStringList{u("Registrované právo 'Nula' pro přístup k souboru musí mít číslo > 0!"),
                           u("Registrované právo 'Jiná' pro přístup k souboru je duplicitní!"),
                           u("Registrované právo 'Záporné' pro přístup k souboru musí mít číslo > 0!")}));
    // The list starts with an entry of its own, so the check also shows that the rights are
    // appended and the caller's lines stay.
    QStringList list{u("první")};
    App->RegisteredFileAccesesList(list);
    EXPECT_EQ(list, (QStringList{u("první"), u("5=Editace"), u("7=Tisk")}));
    EXPECT_EQ(App->FileAccessName(5), u("Editace"));
    EXPECT_EQ(App->FileAccessName(7), u("Tisk"));
    // A number that nobody registered has an empty name.
    EXPECT_EQ(App->FileAccessName(0), QString());
    EXPECT_EQ(App->FileAccessName(9), QString());
}

// ---------------------------------------------------------------- who is let in

struct WhoCase
{
    const char* name;
    // The access table stored in the file; none when null.
    std::function<std::shared_ptr<TObjFileAccess>(AcceptWorld&)> table;
    // The groups that the administration reports for the user. They decide the answer only where
    // the table does not list the user directly.
    QList<uint32_t> groups;
    bool allowed;
};
void PrintTo(const WhoCase& c, std::ostream* os) { *os << c.name; }

class FileAccessWho : public AcceptWorld, public ::testing::WithParamInterface<WhoCase>
{
};

// Each case asks the same question, deleting in level 12, and differs only in the stored table and
// the user's groups.
TEST_P(FileAccessWho, Answers)
{
    const WhoCase& c = GetParam();
    if (c.table)
        Store(c.table(*this));
    Admin->Groups = c.groups;
    // The text starts filled, so a permitted action has to clear it and a refused one has to
    // replace it.
    QString text = u("stale");
    EXPECT_EQ(App->FileAccessAction(Tbl, 12, dbaDelete, text), c.allowed);
    EXPECT_EQ(text, c.allowed ? QString()
                              : u("V souboru <b>Mapa</b> nemáte ve vrstvě č. <b>12</b> povolenu akci <b>Vymazat</b>"));
    // Both outcomes are kept, "1" for permitted and "0" for refused, and the one question leaves
    // exactly one entry.
    EXPECT_EQ(App->Cached(), (QMap<QString, QString>{{u("action\\Mapa\\") + QString::number(Delete12),
                                                      c.allowed ? u("1") : u("0")}}));
}

// User 1 stands second in the list, after 4, so the whole list has to be searched.
std::shared_ptr<TObjFileAccess> ListsUser1(AcceptWorld& W)
{
    auto t = W.AccessTable();
    t->AddUsers(fatAction, Delete12, {4, 1});
    return t;
}
// For deleting in level 12 only user 4 and group 30 are listed, so user 1 can get in through the
// group alone. The two further entries must not help: one has the right action in level 13, the
// other the right level with copying.
std::shared_ptr<TObjFileAccess> ListsGroup30(AcceptWorld& W)
{
    auto t = W.AccessTable();
    t->AddUsers(fatAction, Delete12, {4});
    t->AddGroups(fatAction, Delete12, {30});
    // The user listed for another level and another action only.
    t->AddUsers(fatAction, 13 * 1000 + dbaDelete, {1});
    t->AddUsers(fatAction, 12 * 1000 + dbaCopy, {1});
    return t;
}

// One matching group is enough, 30 out of 20 and 30, while 20 and 31 match nothing. A file with no
// table at all permits the action.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileAccessWho,
    ::testing::Values(WhoCase{"NoTable", nullptr, {}, true},
                      WhoCase{"TableNotInForce",
                              [](AcceptWorld&) {
                                  // Made directly and not through AccessTable(), the table is not
                                  // in force. It lists only user 4, so it would refuse user 1 if
                                  // its lists were consulted, yet the case expects permission.
                                  auto t = NewMapObject<TObjFileAccess>();
                                  t->AddUsers(fatAction, Delete12, {4});
                                  return t;
                              },
                              {}, true},
                      WhoCase{"UserListed", ListsUser1, {}, true},
                      WhoCase{"GroupListed", ListsGroup30, {20, 30}, true},
                      WhoCase{"OtherGroups", ListsGroup30, {20, 31}, false},
                      WhoCase{"InNoGroup", ListsGroup30, {}, false}));

// A table in force refuses what it has no list for: the palette and fast deletion are not
// mentioned in it, and both are refused by name.
TEST_F(AcceptWorld, ToolAndApplicationRefusalsNameWhatIsRefused)
{
    auto table = AccessTable();
    table->AddUsers(fatTool, fanLevels, {1});
    // Right 16 is listed but has no registered name, and is still permitted. Right 15 is the
    // reverse, registered but not listed: it is refused, and the registered name goes into the
    // text.
    table->AddUsers(fatApp, 16, {1});
    Store(table);
    App->RegisterFileAccess(15, u("Tisk sestav"));
    QString text;
    EXPECT_TRUE(App->FileAccessTool(Tbl, fanLevels, text));
    EXPECT_FALSE(App->FileAccessTool(Tbl, fanPalette, text));
    EXPECT_EQ(text, u("V souboru <b>Mapa</b> nemáte povolen nástroj <b>Paleta</b>"));
    EXPECT_FALSE(App->FileAccessTool(Tbl, fanFastDelete, text));
    EXPECT_EQ(text, u("V souboru <b>Mapa</b> nemáte povolen nástroj <b>Rychlé mazání objektů</b>"));
    EXPECT_TRUE(App->FileAccessApp(Tbl, 16, text));
    // The text still held the refusal of fast deletion, so the permitted right has cleared it.
    EXPECT_TRUE(text.isEmpty());
    EXPECT_FALSE(App->FileAccessApp(Tbl, 15, text));
    EXPECT_EQ(text, u("V souboru <b>Mapa</b> nemáte povolenu aplikační akci <b>Tisk sestav</b> "));
    // The value 7 is cast to a kind of access that the check does not know. It answers with a
    // refusal and a fixed text.
    EXPECT_FALSE(App->FileAccessCheck(Tbl, TFileAccessType(7), text, 1));
    EXPECT_EQ(text, u("error: unknown fat"));
    // Each kind of access has its own key prefix, so a tool and an application right with equal
    // numbers do not share an answer.
    EXPECT_TRUE(App->Cached().contains(u("tool\\Mapa\\2")));
    EXPECT_TRUE(App->Cached().contains(u("app\\Mapa\\15")));
}

TEST_F(AcceptWorld, ACachedRefusalKeepsItsTextUntilTheServerSaysTheRightsChanged)
{
    const auto asc = std::make_shared<TMessageAsc>();
    // The change message is delivered through this object later, so the map holds it before the
    // application interface is activated.
    Map->SetAsc(asc);
    App->Activate();
    auto table = AccessTable();
    // The user is listed for level 13 only, which makes the first question about level 12 a
    // refusal worth keeping.
    table->AddUsers(fatAction, 13 * 1000 + dbaDelete, {1});
    Store(table);
    const QString refusal = u("V souboru <b>Mapa</b> nemáte ve vrstvě č. <b>12</b> povolenu akci <b>Vymazat</b>");
    QString text;
    EXPECT_FALSE(App->FileAccessAction(Tbl, 12, dbaDelete, text));
    EXPECT_EQ(text, refusal);

    // The user is let in now; the file's definition is read anew.
    table->AddUsers(fatAction, Delete12, {1});
    Store(table);
    // Without dropping the cached definition, the next refusal could come from the old table. Now
    // it can come only from the answers the application interface keeps.
    Cache->DeleteDefinition(Db, Tbl, TObjFileAccess::Kind, 0, 0);
    // Only "0" is kept for a refusal, so a repeated question has to build its text again over the
    // stale one.
    text = u("stale");
    EXPECT_FALSE(App->FileAccessAction(Tbl, 12, dbaDelete, text));
    EXPECT_EQ(text, refusal);
    EXPECT_EQ(App->FileRightCacheCount(), 1);

    // The message empties the kept answers, and the next question reads the changed table and lets
    // the user in.
    asc->Deliver(mtUpdateFileAccess);
    EXPECT_EQ(App->FileRightCacheCount(), 0);
    EXPECT_TRUE(App->FileAccessAction(Tbl, 12, dbaDelete, text));
    EXPECT_TRUE(text.isEmpty());
    App->Deactivate();
}

// ---------------------------------------------------------------- any level

TEST_F(AcceptWorld, AnActionInAnyLevelOfAnEmptyLevelTableIsRefused)
{
    // No access table is stored, and a question about one given level would then be permitted.
    // Here there is no level that could permit it, so the answer is a refusal.
    Store(NewMapObject<TObjLevels>());
    QString text;
    EXPECT_FALSE(App->FileAccessAnyAction(Tbl, dbaDelete, text));
    EXPECT_EQ(text, u("V souboru <b>Mapa</b> nemáte v žádné vrstvě povolenu akci <b>Vymazat</b>"));
    // The cached answer gives the same text.
    text.clear();
    EXPECT_FALSE(App->FileAccessAnyAction(Tbl, dbaDelete, text));
    EXPECT_EQ(text, u("V souboru <b>Mapa</b> nemáte v žádné vrstvě povolenu akci <b>Vymazat</b>"));
    // The key holds the bare action without a level, and no entry of a single level appears
    // because none was asked.
    EXPECT_EQ(App->Cached(),
              (QMap<QString, QString>{{u("anyaction\\Mapa\\") + QString::number(int(dbaDelete)), u("0")}}));
}

TEST_F(AcceptWorld, AnActionInAnyLevelAsksTheLevelsInTheirOrder)
{
    auto levels = NewMapObject<TObjLevels>();
    levels->AddLevel(12, u("Doprava\\Silnice"));
    levels->AddLevel(13, u("Doprava\\Chodník"));
    levels->AddLevel(14, u("Doprava\\Tramvaj"));
    Store(levels);
    auto table = AccessTable();
    table->AddUsers(fatAction, 13 * 1000 + dbaDbShow, {1});
    // Level 12 lists only user 9, so the search is refused there and has to go on to level 13.
    table->AddUsers(fatAction, 12 * 1000 + dbaDelete, {9});
    table->AddUsers(fatAction, 13 * 1000 + dbaDelete, {1});
    Store(table);
    QString text;
    // Level 13 lets the user delete.
    EXPECT_TRUE(App->FileAccessAnyAction(Tbl, dbaDelete, text));
    EXPECT_TRUE(text.isEmpty());
    const QString key = u("action\\Mapa\\");
    // The entries show the path of the search: level 12 answered "0", level 13 answered "1", and
    // then the summary was kept. Level 14 has no entry, because the first level that permits ends
    // the search.
    EXPECT_EQ(App->Cached(), (QMap<QString, QString>{{key + QString::number(Delete12), u("0")},
                                                     {key + QString::number(13 * 1000 + dbaDelete), u("1")},
                                                     {u("anyaction\\Mapa\\") + QString::number(int(dbaDelete)), u("1")}}));
    // Reading the database is listed for level 13 only, whose application
    // record does not permit it: no level lets it.
    EXPECT_FALSE(App->FileAccessAnyAction(Tbl, dbaDbShow, text));
    EXPECT_EQ(text, u("V souboru <b>Mapa</b> nemáte v žádné vrstvě povolenu akci <b>Prohlížení databáze</b>"));
}

} // namespace

} // namespace grfappinterfacefileaccesstest
