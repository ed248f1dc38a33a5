/*
 * Checks right sets as sorted lists of name=value items, the registry that stores a group letter
 * and a caption for each right, the recognition of system groups in a store, and the loading and
 * saving of right sets as files. Most checks are tables of cases: an action runs on a fresh object
 * and returns a string, after which the items, the shown messages and the logged lines are
 * compared as well. Sorting ties the parts together, since lookups depend on it and both GetText
 * and saved files show the items in that order. Between BeginWrite and EndWrite the order is
 * suspended and lookups find nothing.
 */
#include "kernel/server/AscFixture.h"

#include "kernel/base/AnsiText.h"
#include "kernel/users/RightsObj.h"
#include "kernel/users/TableRecord.h"
#include "support/LogCapture.h"
#include "support/ShownMessages.h"
#include "support/TestSupport.h"

#include <QFile>
#include <functional>
#include <vector>
#include <gtest/gtest.h>

namespace rightsobjtest {

namespace {

// The literals are UTF-8 and hold Czech letters, so they are decoded explicitly.
QString Text(const char* Utf8)
{
    return QString::fromUtf8(Utf8);
}

// The items of a list, each followed by CR LF.
QString Lines(const std::vector<const char*>& Items)
{
    // Builds the form that GetText returns: {"A=True", "B=False"} gives "A=True\r\nB=False\r\n",
    // and an empty list gives an empty text.
    QString text;
    for (const char* i : Items)
        text += QString::fromUtf8(i) + QStringLiteral("\r\n");
    return text;
}

// IndexOfNextAction moves the position it is given, so both results are reported as
// index@position. "1@2" means found at index 1 with the position now at 2; "-1@1" means not found,
// stopped at 1.
QString Walk(const TRightsObject& Set, const char* Name, int From)
{
    int pos = From;
    const int found = Set.IndexOfNextAction(Text(Name), pos);
    return QStringLiteral("%1@%2").arg(found).arg(pos);
}

} // namespace

// ---- right sets --------------------------------------------------------------------------------

struct SetCase
{
    // The name identifies the case in the test's name and, through PrintTo, in failure messages.
    const char* name;
    std::vector<const char*> items; // given through Text
    std::function<QString(TRightsObject&)> act;
    const char* answer;
    // Because empty stands for "as given", the items of such a case must already be listed in
    // sorted order; the set sorts what it receives.
    std::vector<const char*> after; // the items afterwards; empty: as given
    const char* shown = "";                   // the message shown, if any
    const char* logged = "";                  // the error line logged, if any
};
void PrintTo(const SetCase& c, std::ostream* os) { *os << c.name; }

class RightSet : public testing::TestWithParam<SetCase>
{
};

TEST_P(RightSet, AnswersAndKeepsItsItems)
{
    const SetCase& c = GetParam();
    // Both captures are created before the set, so they see everything it shows or logs from its
    // first call on.
    TShownMessages shown;
    karbo::test::LogCapture log;
    TRightsObject set;
    set.SetText(Lines(c.items));
    EXPECT_EQ(c.act(set), Text(c.answer));
    EXPECT_EQ(set.GetText(), c.after.size() ? Lines(c.after) : Lines(c.items));
    const QStringList message = *c.shown ? QStringList{Text(c.shown)} : QStringList();
    EXPECT_EQ(shown.Texts, message);
    // An error message is logged as well.
    EXPECT_EQ(log.Lines(), message + (*c.logged ? QStringList{Text(c.logged)} : QStringList()));
}

// Names are compared without regard to case, values exactly. GetRight answers false silently for
// "A=False", but shows an error when the name is missing or when the value is something else, such
// as "Ano". GetRightIdx on "A=true" is false without a message. The IndexOfNextAction cases fix
// how the position moves: past smaller names, past a match, but not past a later name.
INSTANTIATE_TEST_SUITE_P(
    Table, RightSet,
    testing::Values(
        SetCase{"lookup_ignores_case",
                {"Settings\\Cfg\\Edit=True", "Settings\\Cfg\\View=False"},
                [](TRightsObject& s) -> QString {
                    // ExistAction gives 1 for an item whose value is False: it answers whether the
                    // name is present, not whether the right is granted.
                    return QStringLiteral("%1 %2 %3")
                        .arg(s.IndexOfAction(QStringLiteral("settings\\cfg\\edit")))
                        .arg(int(s.GetRight(QStringLiteral("SETTINGS\\CFG\\EDIT"))))
                        .arg(int(s.ExistAction(QStringLiteral("settings\\cfg\\view"))));
                },
                "0 1 1",
                {}},
        SetCase{"false_without_message",
                {"A=False"},
                [](TRightsObject& s) -> QString { return QString::number(s.GetRight(QStringLiteral("A"))); },
                "0",
                {}},
        SetCase{"missing_name_is_an_error",
                {"B=True"},
                [](TRightsObject& s) -> QString { return QString::number(s.GetRight(QStringLiteral("A"))); },
                "0",
                {},
                "Právo \"A \" není definováno!"},
        SetCase{"other_value_is_an_error",
                {"A=Ano"},
                [](TRightsObject& s) -> QString { return QString::number(s.GetRight(QStringLiteral("A"))); },
                "0",
                {},
                "Právo \"A \" není definováno!"},
        SetCase{"only_True_grants",
                {"A=true", "B=True"},
                [](TRightsObject& s) -> QString { return QStringLiteral("%1 %2").arg(int(s.GetRightIdx(0))).arg(int(s.GetRightIdx(1))); },
                "0 1",
                {}},
        SetCase{"set_right_replaces_in_place_with_the_callers_spelling",
                {"A=False", "B=False", "C=False"},
                [](TRightsObject& s) -> QString {
                    // "b" finds "B=False" at index 1 and the whole item becomes "b=True", so the
                    // caller's spelling wins, while the count stays 3.
                    s.SetRight(QStringLiteral("b"), true);
                    return QString::number(s.GetCount());
                },
                "3",
                {"A=False", "b=True", "C=False"}},
        SetCase{"set_right_adds_in_sorted_place",
                {"A=False", "C=True"},
                [](TRightsObject& s) -> QString {
                    // No item B exists, so one is inserted between A and C, at index 1.
                    s.SetRight(QStringLiteral("B"), true);
                    return QString::number(s.IndexOfAction(QStringLiteral("b")));
                },
                "1",
                {"A=False", "B=True", "C=True"}},
        SetCase{"set_right_idx_changes_the_value_only",
                {"A=False", "B=True"},
                [](TRightsObject& s) -> QString {
                    // Access by index keeps the stored name and changes just the value, so the
                    // names still read "AB" afterwards.
                    s.SetRightIdx(0, true);
                    s.SetRightIdx(1, false);
                    return s.GetActionIdx(0) + s.GetActionIdx(1);
                },
                "AB",
                {"A=True", "B=False"}},
        SetCase{"next_action_passes_names_before",
                {"A=True", "C=True"},
                [](TRightsObject& s) -> QString { return Walk(s, "C", 0); },
                "1@2",
                {}},
        SetCase{"next_action_on_an_equal_name",
                {"A=True", "C=True"},
                [](TRightsObject& s) -> QString { return Walk(s, "c", 1); },
                "1@2",
                {}},
        SetCase{"next_action_stops_on_a_later_name",
                {"A=True", "C=True"},
                [](TRightsObject& s) -> QString { return Walk(s, "B", 0); },
                "-1@1",
                {}},
        SetCase{"next_action_at_the_end",
                {"A=True", "C=True"},
                [](TRightsObject& s) -> QString { return Walk(s, "D", 1); },
                "-1@2",
                {}},
        SetCase{"next_action_walks_a_second_sorted_list",
                {"B=True", "D=False", "E=True"},
                [](TRightsObject& s) -> QString {
                    // Each name of the other list in its order, from one position.
                    QStringList found;
                    // One position serves the whole walk, so two lists in the same order are
                    // matched in a single pass. A stops before B (-1, position 0); B matches (0,
                    // position 1); C stops before D (-1); D and E match (1 and 2, position 3); F
                    // meets the end (-1). A name that came out of order would be missed, as the
                    // position does not go back.
                    int pos = 0;
                    for (const char* name : {"A", "B", "C", "D", "E", "F"})
                        found << QString::number(s.IndexOfNextAction(Text(name), pos));
                    return found.join(QLatin1Char(' ')) + QStringLiteral(" @%1").arg(pos);
                },
                "-1 0 -1 1 2 -1 @3",
                {}},
        SetCase{"add_does_not_look_for_the_name",
                {"A=True"},
                [](TRightsObject& s) -> QString {
                    // Add accepts a name that is already there, even one differing just in case,
                    // and the later item lands behind the earlier one. A caller who wants a single
                    // item per name uses SetRight.
                    s.Add(QStringLiteral("a"), false);
                    return QString::number(s.GetCount());
                },
                "2",
                {"A=True", "a=False"}},
        SetCase{"individual_rights_count_only_True",
                {"A=True", "B=true", "C=False", "D=True", "E="},
                [](TRightsObject& s) -> QString { return QString::number(s.IndividualRights()); },
                "2",
                {}},
        SetCase{"lookups_during_a_batch_find_nothing_until_it_ends",
                {"A=True"},
                [](TRightsObject& s) -> QString {
                    // While a batch is open the list may be out of order, so the lookup refuses
                    // with -1 and logs a line, though A is present. EndWrite sorts "0" before "A",
                    // and the same lookup then gives 1.
                    s.BeginWrite();
                    s.Add(QStringLiteral("0"), true);
                    const int during = s.IndexOfAction(QStringLiteral("A"));
                    s.EndWrite(false);
                    return QStringLiteral("%1 %2").arg(during).arg(s.IndexOfAction(QStringLiteral("A")));
                },
                "-1 1",
                {"0=True", "A=True"},
                "",
                "TRightsObject: IndexOf - heap is not sorted"},
        SetCase{"text_lines_end_at_cr_lf_or_both",
                {"A=True"},
                [](TRightsObject& s) -> QString {
                    // CR ends the first line, LF the second, and the following CR LF ends an empty
                    // one; the last line needs no ending. The empty line counts as an item and
                    // sorts first, which makes four.
                    s.SetText(QStringLiteral("C=True\rA=False\n\r\nB=True"));
                    return QString::number(s.GetCount());
                },
                "4",
                {"", "A=False", "B=True", "C=True"}},
        SetCase{"clear_leaves_a_sorted_empty_set",
                {"B=True", "A=True"},
                [](TRightsObject& s) -> QString {
                    // After Clear the set must still sort on insertion: B is added before A and
                    // yet is found at index 1.
                    s.Clear();
                    s.Add(QStringLiteral("B"), true);
                    s.Add(QStringLiteral("A"), false);
                    return QString::number(s.IndexOfAction(QStringLiteral("B")));
                },
                "1",
                {"A=False", "B=True"}}),
    [](const testing::TestParamInfo<SetCase>& i) { return std::string(i.param.name); });

// ID, kind and history describe the owner and are kept apart from the rights. A new set has ID 0,
// kind rkUser and an empty history.
TEST(RightSetOwner, ANewSetBelongsToNobodyAndKeepsWhatItIsGiven)
{
    TRightsObject set;
    EXPECT_EQ(set.GetID(), 0u);
    EXPECT_EQ(set.GetKind(), rkUser);
    EXPECT_EQ(set.GetHistory(), THistoryRec());
    const THistoryRec h{45000.5, 7, 45001.25, 8};
    set.SetID(42);
    set.SetKind(rkGroup);
    set.SetHistory(h);
    EXPECT_EQ(set.GetID(), 42u);
    EXPECT_EQ(set.GetKind(), rkGroup);
    EXPECT_EQ(set.GetHistory(), h);
}

// ---- the registry ---------------------------------------------------------------------------

struct RegCase
{
    const char* name;
    std::function<QString(TRegRightsObject&)> act;
    const char* answer;
    // Compared as it stands, unlike the items of a set case: the registry starts empty, so an
    // empty list here means that nothing was registered.
    std::vector<const char*> items; // the registry afterwards
    const char* shown = "";
    const char* logged = "";
};
void PrintTo(const RegCase& c, std::ostream* os) { *os << c.name; }

class Registry : public testing::TestWithParam<RegCase>
{
};

TEST_P(Registry, RegistersAndAnswers)
{
    const RegCase& c = GetParam();
    TShownMessages shown;
    karbo::test::LogCapture log;
    // Each case gets its own registry, so registrations cannot leak from one case into another.
    TRegRightsObject reg;
    EXPECT_EQ(c.act(reg), Text(c.answer));
    EXPECT_EQ(reg.GetText(), Lines(c.items));
    const QStringList message = *c.shown ? QStringList{Text(c.shown)} : QStringList();
    EXPECT_EQ(shown.Texts, message);
    // An error message is logged as well.
    EXPECT_EQ(log.Lines(), message + (*c.logged ? QStringList{Text(c.logged)} : QStringList()));
}

// An item has the form name=letter+caption, where G, U and A mark guests, users and
// administrators. "C=ACéčko" is therefore the right C of the administrators with the caption
// "Céčko".
INSTANTIATE_TEST_SUITE_P(
    Table, Registry,
    testing::Values(
        RegCase{"depth_mismatch_registers_nothing_and_the_others_go_on",
                [](TRegRightsObject& r) -> QString {
                    // The name Settings\Cfg\Edit has three levels and its caption two, so it is
                    // refused with a message. The registrations before and after it must still
                    // take effect.
                    IRightsReg& reg = r;
                    reg.RegisterRight(QStringLiteral("A\\B"), Text("Áčko\\Béčko"), sgGuests);
                    reg.RegisterRight(QStringLiteral("Settings\\Cfg\\Edit"), Text("Nastavení\\Editace"), sgUsers);
                    reg.RegisterRight(QStringLiteral("C"), Text("Céčko"), sgAdministrators);
                    return QString::number(r.ExistAction(QStringLiteral("Settings\\Cfg\\Edit")));
                },
                "0",
                {"A\\B=GÁčko\\Béčko", "C=ACéčko"},
                "Registrované právo má různou délku vnoření v názvu a v popisu<br>"
                "RightAction: Settings\\Cfg\\Edit<br>RightDesc: Nastavení\\Editace"},
        RegCase{"users_right_stored_as_U_and_its_caption",
                [](TRegRightsObject& r) -> QString {
                    r.RegisterRight(QStringLiteral("Settings\\Cfg\\Edit"), Text("Nastavení\\Konfigurace\\Editace"),
                                    sgUsers);
                    // Both caption getters leave out the group letter that precedes the caption in
                    // the stored item.
                    return r.GetDescsIdx(0) + QStringLiteral(" %1 ").arg(int(r.GetGroupIdx(0)))
                           + r.GetDesc(QStringLiteral("settings\\cfg\\edit"));
                },
                "Nastavení\\Konfigurace\\Editace 1 Nastavení\\Konfigurace\\Editace",
                {"Settings\\Cfg\\Edit=UNastavení\\Konfigurace\\Editace"}},
        RegCase{"letters_of_the_three_groups",
                [](TRegRightsObject& r) -> QString {
                    // The digits are the numeric values of the enumerators: guests 0, users 1,
                    // administrators 2. The items come out as A, G, U because they are sorted by
                    // name, not by group.
                    r.RegisterRight(QStringLiteral("G"), QStringLiteral("g"), sgGuests);
                    r.RegisterRight(QStringLiteral("U"), QStringLiteral("u"), sgUsers);
                    r.RegisterRight(QStringLiteral("A"), QStringLiteral("a"), sgAdministrators);
                    return QStringLiteral("%1%2%3")
                        .arg(int(r.GetGroup(QStringLiteral("g"))))
                        .arg(int(r.GetGroup(QStringLiteral("u"))))
                        .arg(int(r.GetGroup(QStringLiteral("a"))));
                },
                "012",
                {"A=Aa", "G=Gg", "U=Uu"}},
        RegCase{"stray_letter_gives_guests",
                [](TRegRightsObject& r) -> QString {
                    // SetText fills the registry without the checks of RegisterRight. An unknown
                    // letter or an empty value counts as guests (0), and the caption still loses
                    // its first character, so "QPopis" gives "Popis".
                    r.SetText(QStringLiteral("X=QPopis\r\nY=\r\n"));
                    return QStringLiteral("%1 %2 %3")
                        .arg(int(r.GetGroupIdx(0)))
                        .arg(int(r.GetGroupIdx(1)))
                        .arg(r.GetDesc(QStringLiteral("x")));
                },
                "0 0 Popis",
                {"X=QPopis", "Y="}},
        RegCase{"unregistered_name_has_no_caption_and_guests",
                [](TRegRightsObject& r) -> QString {
                    // An unknown name answers like a guests' right with no caption. The index -1
                    // is what tells the two apart here.
                    r.RegisterRight(QStringLiteral("A"), QStringLiteral("a"), sgAdministrators);
                    return QStringLiteral("[%1] %2 %3")
                        .arg(r.GetDesc(QStringLiteral("B")))
                        .arg(int(r.GetGroup(QStringLiteral("B"))))
                        .arg(r.IndexOfAction(QStringLiteral("B")));
                },
                "[] 0 -1",
                {"A=Aa"}},
        RegCase{"array_form_joins_with_backslash",
                [](TRegRightsObject& r) -> QString {
                    IRightsReg& reg = r;
                    // In the array form the group stands between the name and the caption, and
                    // both arrays are joined level by level with a backslash.
                    reg.RegisterRight(QStringList{QStringLiteral("Settings"), QStringLiteral("Cfg"),
                                                  QStringLiteral("Edit")},
                                      sgAdministrators,
                                      QStringList{Text("Nastavení"), Text("Konfigurace"), Text("Editace")});
                    return r.GetActionIdx(0);
                },
                "Settings\\Cfg\\Edit",
                {"Settings\\Cfg\\Edit=ANastavení\\Konfigurace\\Editace"}},
        RegCase{"array_form_of_different_depth_is_refused",
                [](TRegRightsObject& r) -> QString {
                    // Two name levels against one caption level: the array form follows the same
                    // rule as the text form, and the message shows the joined strings.
                    r.RegisterRight(QStringList{QStringLiteral("A"), QStringLiteral("B")}, sgGuests,
                                    QStringList{QStringLiteral("a")});
                    return QString::number(r.GetCount());
                },
                "0",
                {},
                "Registrované právo má různou délku vnoření v názvu a v popisu<br>RightAction: A\\B<br>RightDesc: a"},
        RegCase{"a_name_registered_twice_gives_two_items",
                [](TRegRightsObject& r) -> QString {
                    // Registration does not look for an existing name, so "A" and "a" both stay,
                    // each with its own caption and group.
                    r.RegisterRight(QStringLiteral("A"), QStringLiteral("prvni"), sgGuests);
                    r.RegisterRight(QStringLiteral("a"), QStringLiteral("druhe"), sgUsers);
                    return QString::number(r.GetCount());
                },
                "2",
                {"A=Gprvni", "a=Udruhe"}},
        RegCase{"a_batch_is_sorted_once_and_found_after_it",
                [](TRegRightsObject& r) -> QString {
                    r.BeginWrite();
                    r.RegisterRight(QStringLiteral("Z"), QStringLiteral("z"), sgGuests);
                    r.RegisterRight(QStringLiteral("M"), QStringLiteral("m"), sgUsers);
                    // Inside the batch the caption of M comes back empty and one line is logged,
                    // as for a set. After EndWrite, M stands before Z and is found.
                    const QString during = r.GetDesc(QStringLiteral("M"));
                    r.EndWrite(false);
                    return QStringLiteral("[%1] [%2]").arg(during, r.GetDesc(QStringLiteral("M")));
                },
                "[] [m]",
                {"M=Um", "Z=Gz"},
                "",
                "TRegRightsObject: IndexOf - heap is not sorted"}),
    [](const testing::TestParamInfo<RegCase>& i) { return std::string(i.param.name); });

// ---- system groups of a provisioned store -------------------------------------------------

class SystemGroups : public asctest::AscFixture
{
};

// A system group is recognised by its ID, which depends on the store's owner, the application name
// and the group's name. The test walks the groups table of a store and expects exactly three
// matches.
TEST_F(SystemGroups, EachSystemGroupOfTheStoreIsRecognisedAndAnotherIsNot)
{
    TAsc& asc = NewClient();
    const uint32_t owner = asc.GetAppOwner();
    const QString app = asc.GetAppName();
    IidaTablePtr t = Ida(0).TableOpen(QStringLiteral("applic"), asc.GetCfgDbName(), cGroupsTable, QString());
    ASSERT_TRUE(t);
    t->SetActiveIndex(QStringLiteral("GroupID"));
    QMap<QString, int> found;
    TTableRecord r(t);
    // First and Next answer whether a record is there, so an empty table skips the loop and fails
    // the comparison below. Each record has to be read into r before its fields are asked for.
    for (bool more = t->First(); more; more = t->Next()) {
        ASSERT_TRUE(t->RecordRead(r.Data(), false));
        // The start value is arbitrary; g is used just when FindSystemGroup answers true.
        TSystemGroup g = sgGuests;
        const uint32_t id = r.Get(QStringLiteral("GroupID")).toUInt();
        if (FindSystemGroup(owner, app, id, g))
            found.insert(r.Get(QStringLiteral("Name")).toString(), int(g));
    }
    // Equality of the whole map catches a missed group as well as a wrongly recognised one.
    const QMap<QString, int> expected{{Text("Hosté"), sgGuests}, {Text("Uživatelé"), sgUsers},
                                      {Text("Správci"), sgAdministrators}};
    EXPECT_EQ(found, expected);
    TSystemGroup g = sgUsers;
    EXPECT_FALSE(FindSystemGroup(owner, app, MakeGroupID(owner, app, Text("Ostatní")), g));
    // The ID is that of the administrators' group, but it was made for another owner and so must
    // not match.
    EXPECT_FALSE(FindSystemGroup(owner + 1, app, MakeGroupID(owner, app, Text("Správci")), g));
    // The order of the letters follows the enumerators: position 0 is G for sgGuests, 1 is U and 2
    // is A.
    EXPECT_EQ(SystemGroupLetters, QStringLiteral("GUA"));
}

// ---- rights files ---------------------------------------------------------------------------

namespace {

// An unreadable file gives a marker text, so it cannot be mistaken for an empty file in a
// comparison.
QByteArray ReadBytes(const QString& Path)
{
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Returns void because the ASSERT macros need that. A failed ASSERT leaves just this helper, not
// the test that called it. The file is closed when f goes out of scope, before the caller reads
// the path again.
void WriteBytes(const QString& Path, const QByteArray& Bytes)
{
    QFile f(Path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(Bytes), Bytes.size());
}

// Writes the byte order mark and then each 16-bit unit in the chosen order: "ř" (U+0159) becomes
// 59 01 in little endian and 01 59 in big endian.
QByteArray Utf16(const QString& Text, bool Little)
{
    QByteArray b = Little ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
    for (const QChar c : Text) {
        const char lo = char(c.unicode() & 0xFF), hi = char(c.unicode() >> 8);
        b.append(Little ? lo : hi).append(Little ? hi : lo);
    }
    return b;
}

} // namespace

struct LoadCase
{
    const char* name;
    QByteArray bytes;
    // Listed in sorted order, since that is how GetText returns the loaded items.
    std::vector<const char*> items;
};
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class RightsFileLoad : public testing::TestWithParam<LoadCase>
{
};

TEST_P(RightsFileLoad, GivesTheItems)
{
    const LoadCase& c = GetParam();
    karbo::test::TempDir dir;
    const QString path = dir.file(QStringLiteral("prava.rgt"));
    WriteBytes(path, c.bytes);
    TRightsObject set;
    // The set holds a right before loading; its absence afterwards proves that the file replaces
    // the content and is not merged into it.
    set.Add(QStringLiteral("Stale"), true);
    ASSERT_TRUE(set.LoadFromFile(path));
    EXPECT_EQ(set.GetText(), Lines(c.items));
}

// One text with a comment, a section header, a right padded with blanks and a name with Czech
// letters, to be stored in different encodings.
const QString cCzech = Text("; komentář\r\n[Sekce]\r\n  X = True  \r\nPráva\\Úprava=False\r\n");

// A byte order mark selects UTF-8 or UTF-16, and without a mark the bytes are read as
// Windows-1250. Comments are dropped and a section name is put before its rights with "|". In the
// case without a leading section, "A" stays an item without a value, the empty line disappears,
// "[S]" gives "S|C=x=y" split at the first equals sign, and "[]" ends the section, so D has no
// prefix.
INSTANTIATE_TEST_SUITE_P(
    Table, RightsFileLoad,
    testing::Values(
        LoadCase{"comment_section_and_blanks", QByteArray("; komentar\r\n[Sekce]\r\nX = True\r\n"), {"Sekce|X=True"}},
        LoadCase{"windows_1250", AnsiEncode(cCzech), {"Sekce|Práva\\Úprava=False", "Sekce|X=True"}},
        LoadCase{"utf8_mark", QByteArray("\xEF\xBB\xBF") + cCzech.toUtf8(),
                 {"Sekce|Práva\\Úprava=False", "Sekce|X=True"}},
        LoadCase{"utf16_little_endian_mark", Utf16(cCzech, true), {"Sekce|Práva\\Úprava=False", "Sekce|X=True"}},
        LoadCase{"utf16_big_endian_mark", Utf16(cCzech, false), {"Sekce|Práva\\Úprava=False", "Sekce|X=True"}},
        LoadCase{"lines_without_section_stay_as_they_are",
                 QByteArray("B=True\nA\n\n[S]\nC=x=y\r[]\rD = False"),
                 {"A", "B=True", "D=False", "S|C=x=y"}},
        LoadCase{"empty_file_empties_the_set", QByteArray(), {}}),
    [](const testing::TestParamInfo<LoadCase>& i) { return std::string(i.param.name); });

TEST(RightsFileSave, TheBytesAreWindows1250WithCrLfAndSectionHeaders)
{
    karbo::test::TempDir dir;
    const QString path = dir.file(QStringLiteral("prava.rgt"));
    TRightsObject set;
    // The part before "|" becomes a section header and is written once for its consecutive rights.
    // An empty line parts one section from the next, but none precedes the first header or follows
    // the last right.
    set.SetText(Text("Nastavení|Úprava=True\r\nA=False\r\nNastavení|B=False\r\nZ|Č=True\r\n"));
    ASSERT_TRUE(set.SaveToFile(path));
    // The items sorted by name: "A", "Nastavení|B", "Nastavení|Úprava", "Z|Č".
    EXPECT_EQ(ReadBytes(path), AnsiEncode(Text("A=False\r\n[Nastavení]\r\nB=False\r\nÚprava=True\r\n\r\n"
                                               "[Z]\r\nČ=True\r\n")));
    // Without a mark, loading takes the file for Windows-1250, which matches how it was written.
    EXPECT_FALSE(ReadBytes(path).startsWith("\xEF\xBB\xBF"));
}

TEST(RightsFileSave, ANormalisedSetSavedAndLoadedGivesTheSameItems)
{
    karbo::test::TempDir dir;
    const QString path = dir.file(QStringLiteral("prava.rgt"));
    TRightsObject set;
    // The names are added out of order within a batch, and EndWrite sorts them before saving.
    set.BeginWrite();
    // The parity of the UTF-8 byte count just mixes the values: "Mapa\Tisk" has 9 bytes and gets
    // False, while the 30 bytes of the first name give True.
    for (const char* n : {"Nastavení\\Konfigurace\\Editace", "Mapa\\Tisk", "Čtení", "Správa\\Uživatelé"})
        set.Add(Text(n), QByteArray(n).size() % 2 == 0);
    set.EndWrite(false);
    ASSERT_TRUE(set.SaveToFile(path));
    // None of the names contains "|", so no header is written and the file equals the encoded
    // GetText. A backslash does not form a section.
    EXPECT_EQ(ReadBytes(path), AnsiEncode(set.GetText())) << "one line per right, nothing else";
    TRightsObject back;
    ASSERT_TRUE(back.LoadFromFile(path));
    EXPECT_EQ(back.GetText(), set.GetText());
}

TEST(RightsFileSave, AMissingFileLeavesTheSetAndAnswersFalse)
{
    karbo::test::TempDir dir;
    TRightsObject set;
    set.Add(QStringLiteral("A"), true);
    // Neither a missing file nor an empty path may touch the set. An existing empty file is
    // different: loading it succeeds and empties the set.
    EXPECT_FALSE(set.LoadFromFile(dir.file(QStringLiteral("neni.rgt"))));
    EXPECT_FALSE(set.LoadFromFile(QString()));
    EXPECT_EQ(set.GetText(), Lines({"A=True"}));
}

TEST(RightsFileSave, AFileInAFolderThatCannotBeWrittenAnswersFalse)
{
    karbo::test::TempDir dir;
    // A plain file stands where the folder should be: no user can write there.
    const QString notAFolder = dir.file(QStringLiteral("soubor"));
    WriteBytes(notAFolder, QByteArray("x"));
    karbo::test::LogCapture log;
    TRightsObject set;
    set.Add(QStringLiteral("A"), true);
    EXPECT_FALSE(set.SaveToFile(notAFolder + QStringLiteral("/prava.rgt")));
    // The folder "neni" does not exist, and saving does not create it.
    EXPECT_FALSE(set.SaveToFile(dir.file(QStringLiteral("neni/prava.rgt"))));
    // Each refused save logs one line.
    EXPECT_EQ(log.Lines().size(), 2);
    EXPECT_EQ(ReadBytes(notAFolder), QByteArray("x"));
}

TEST(RightsFileSave, ANameWithoutAWindows1250FormIsRefusedAndTheOldFileKept)
{
    karbo::test::TempDir dir;
    const QString path = dir.file(QStringLiteral("prava.rgt"));
    WriteBytes(path, QByteArray("Stare=True\r\n"));
    karbo::test::LogCapture log;
    TRightsObject set;
    set.Add(QStringLiteral("A"), true);
    // "Ř" and "€" have a Windows-1250 form, the two Japanese characters have none. One such name
    // refuses the whole save, including the right A that could be written.
    set.Add(Text("Mapa\\Řez€\\日本"), true);
    EXPECT_FALSE(set.SaveToFile(path));
    EXPECT_EQ(ReadBytes(path), QByteArray("Stare=True\r\n"));
    // ASSERT rather than EXPECT, because the next check reads the first line and needs it to
    // exist.
    ASSERT_EQ(log.Lines().size(), 1);
    // The log's own code page carries the name up to its foreign letters.
    EXPECT_TRUE(log.Lines()[0].contains(Text("Mapa\\Řez€\\"))) << log.Lines()[0].toStdString();
}

} // namespace rightsobjtest
