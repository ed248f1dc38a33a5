/*
 * Runs the form that lists switched-off messages against a store made afresh for each test, and
 * checks its tree, its status text and what removal leaves stored. The fixture points Map and
 * DesktopIniFile at that store and answers the message boxes itself. A test usually goes from
 * Write through FillTree and a selection to mniDeleteMsgClick, then reads the result back with
 * Entries and Dump. The number after # in a dump is the entry's number in the store, so tree and
 * store can be compared directly.
 */
#include "kernel/forms/OptionalMsgDlg.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/controls/StatusBar.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/forms/msg/MapMsg.h"
#include "support/StoreCfgRegistry.h"

#include <QAction>
#include <gtest/gtest.h>

#include <utility>

namespace optionalmsgdlgtest {

namespace {

QString u(const char* Text)
{
    return QString::fromUtf8(Text);
}

struct TEntry
{
    QString Id;
    bool Value;
};

class OptionalMsgDlg : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both variables outlive a single test, so their old values are kept for TearDown. The new
        // ones lead to the same Store, which lets a test see there what the form or the message
        // functions wrote.
        FSavedMap = Map;
        FSavedDesktop = DesktopIniFile;
        Store = TMapCfgStorage::Create();
        Map = std::make_shared<TCfgOnlyRegistry>(std::make_shared<TStoreCfg>(Store));
        DesktopIniFile = Store->IniFileObject();
        FMessages = std::make_unique<TMessagePresenterScope>(
            [this](TAniDialogType, TMsgAlign, const QString&, const QString& Msg, int, bool, bool, bool& Checked) {
                // Tick and Answer are read at the moment of the call, so a test can change the
                // reply between two messages.
                Asked << Msg;
                Checked = Tick;
                return Answer;
            });
        Form = std::make_unique<TfrmOptionalMsg>();
    }
    void TearDown() override
    {
        // The form goes first, while the configuration it was made with is still in place.
        // DesktopIniFile is a raw pointer obtained from Store and must not be left pointing there
        // once the fixture is gone.
        Form.reset();
        FMessages.reset();
        DesktopIniFile = FSavedDesktop;
        Map = FSavedMap;
    }

    // Entries are numbered from 0 and the count has a key of its own. Keys left by a longer list
    // written before are not cleared; they just fall outside the count.
    void Write(const QList<TEntry>& Entries)
    {
        Store->WriteInteger(MapMessagesSection, MapMessagesCountKey, int(Entries.size()));
        for (int n = 0; n < Entries.size(); ++n) {
            Store->WriteString(MapMessagesSection, MapMessageKey(n), Entries[n].Id);
            Store->WriteBoolean(MapMessagesSection, MapMessageValueKey(n), Entries[n].Value);
        }
    }
    QList<TEntry> Entries() const
    {
        QList<TEntry> list;
        // The count alone bounds the list, so a section that was never written reads as no
        // entries.
        const int count = Store->ReadInteger(MapMessagesSection, MapMessagesCountKey, 0);
        for (int n = 0; n < count; ++n)
            list.append({Store->ReadString(MapMessagesSection, MapMessageKey(n), QString()),
                         Store->ReadBoolean(MapMessagesSection, MapMessageValueKey(n), true)});
        return list;
    }
    QStringList EntryIds() const
    {
        QStringList ids;
        for (const TEntry& e : Entries())
            ids << e.Id;
        return ids;
    }

    TcrTreeView& Tree() { return *Form->trvOptionalMsg; }
    const TOptionalMsgNode& Data(PVirtualNode Node) { return *Tree().GetNodeData<TOptionalMsgNode>(Node); }

    // The tree as text: "Group(leaf#n,leaf#n) leaf#n", in tree order.
    QString Dump(PVirtualNode Parent = nullptr)
    {
        QStringList parts;
        for (PVirtualNode n = Tree().GetFirstChild(Parent ? Parent : Tree().RootNode()); n;
             n = Tree().GetNextSibling(n)) {
            const TOptionalMsgNode& d = Data(n);
            // A negative Index marks a group, whose children follow in brackets. Group G with a
            // leaf A from entry 0 reads G(A#0).
            parts << (d.Index < 0 ? QString(d.Text + QLatin1Char('(') + Dump(n) + QLatin1Char(')'))
                                  : QString(d.Text + QLatin1Char('#') + QString::number(d.Index)));
        }
        return parts.join(QLatin1Char(','));
    }
    // The node at the path of node texts separated by "/".
    PVirtualNode Node(const QString& Path)
    {
        // Each part is sought among the direct children of the node found before it, with its
        // exact case. A missing part gives null, so a test must name the path as the tree spells
        // it.
        PVirtualNode parent = Tree().RootNode();
        for (const QString& part : Path.split(QLatin1Char('/'))) {
            PVirtualNode found = nullptr;
            for (PVirtualNode n = Tree().GetFirstChild(parent); n && !found; n = Tree().GetNextSibling(n))
                if (Data(n).Text == part)
                    found = n;
            if (!found)
                return nullptr;
            parent = found;
        }
        return parent;
    }
    QString Status() { return Form->stbOptionalMsg->Panels().Items(0)->Text(); }

    std::shared_ptr<TMapCfgStorage> Store;
    std::unique_ptr<TfrmOptionalMsg> Form;
    QStringList Asked;
    bool Tick = true;
    bool Answer = true;

private:
    IMapInterfacePtr FSavedMap;
    TCustomIniFile* FSavedDesktop = nullptr;
    std::unique_ptr<TMessagePresenterScope> FMessages;
};

TEST_F(OptionalMsgDlg, GroupsDifferingInCaseShareTheNodeMadeFirst)
{
    // Entry 0 spells the group with a small v and entry 2 with a capital one. The tree is expected
    // to show the spelling of entry 2, whose leaf Chybí also comes before Prázdná, so stored order
    // does not decide the spelling.
    Write({{u("vrstvy\\Prázdná"), true}, {u("Tisk\\Okraj"), true}, {u("Vrstvy\\Chybí"), true}, {u("Samotná"), true}});
    Form->FillTree();
    EXPECT_EQ(Form->windowTitle(), u("Seznam vypnutých zpráv"));
    EXPECT_EQ(Dump(), u("Samotná#3,Tisk(Okraj#1),Vrstvy(Chybí#2,Prázdná#0)"));
    EXPECT_EQ(Status(), u(" Počet vypnutých zpráv: 4"));
}

TEST_F(OptionalMsgDlg, NoSectionGivesAnEmptyTreeAndACountOfZero)
{
    Form->FillTree();
    EXPECT_EQ(Tree().RootNodeCount(), 0);
    EXPECT_EQ(Status(), u(" Počet vypnutých zpráv: 0"));
    EXPECT_FALSE(Form->mniDeleteMsg->isEnabled());
}

TEST_F(OptionalMsgDlg, AnEmptyIdentifierIsNotListedAndKeepsItsNumber)
{
    Write({{u("A"), true}, {QString(), true}, {u("B"), true}});
    Form->FillTree();
    // B stays number 2 because the number addresses its stored keys; closing the gap would make a
    // removal hit the wrong entry. The status counts stored entries, 3, not the two leaves.
    EXPECT_EQ(Dump(), u("A#0,B#2"));
    EXPECT_EQ(Status(), u(" Počet vypnutých zpráv: 3"));
}

TEST_F(OptionalMsgDlg, RemovingTheFirstAndLastOfFiveMovesTheLastIntoTheGap)
{
    // E0 and E3 carry different answers, so a move that took only the identifier would leave true
    // at number 0 and fail the check below.
    Write({{u("E0"), true}, {u("E1"), false}, {u("E2"), true}, {u("E3"), false}, {u("E4"), true}});
    Form->FillTree();
    Tree().SetSelected(Node(u("E0")), true);
    Tree().SetSelected(Node(u("E4")), true);
    Form->mniDeleteMsgClick();
    ASSERT_EQ(Asked, QStringList{u("Chcete odstranit vybrané zprávy ze seznamu?")});
    const QList<TEntry> left = Entries();
    ASSERT_EQ(left.size(), 3);
    // Entry 4 goes first (it is the last), then the last left, E3, fills 0
    // and brings its remembered answer along.
    EXPECT_EQ(EntryIds(), QStringList({u("E3"), u("E1"), u("E2")}));
    EXPECT_FALSE(left[0].Value);
    EXPECT_FALSE(left[1].Value);
    EXPECT_TRUE(left[2].Value);
    EXPECT_EQ(Dump(), u("E1#1,E2#2,E3#0"));
    EXPECT_EQ(Status(), u(" Počet vypnutých zpráv: 3"));
}

TEST_F(OptionalMsgDlg, RemovingAGroupRemovesEveryEntryBelowIt)
{
    Write({{u("Mapa\\Tisk\\A"), true}, {u("Jiné"), true}, {u("Mapa\\B"), true}, {u("mapa\\Tisk\\C"), true}});
    Form->FillTree();
    ASSERT_EQ(Dump(), u("Jiné#1,Mapa(B#2,Tisk(A#0,C#3))"));
    // The group and one of its own leaves selected together: each entry
    // goes once.
    Tree().SetSelected(Node(u("Mapa")), true);
    Tree().SetSelected(Node(u("Mapa/Tisk/C")), true);
    Form->mniDeleteMsgClick();
    // Entries 0, 2 and 3 go, and the one left moves from number 1 to 0.
    EXPECT_EQ(EntryIds(), QStringList{u("Jiné")});
    EXPECT_EQ(Dump(), u("Jiné#0"));
}

TEST_F(OptionalMsgDlg, DecliningTheQuestionChangesNothing)
{
    Write({{u("A"), true}, {u("B"), false}});
    Form->FillTree();
    Tree().SetSelected(Node(u("A")), true);
    // The refusal has to be set before the click, since the question is answered within it.
    Answer = false;
    Form->mniDeleteMsgClick();
    EXPECT_EQ(Asked.size(), 1);
    EXPECT_EQ(EntryIds(), QStringList({u("A"), u("B")}));
    EXPECT_EQ(Dump(), u("A#0,B#1"));
}

TEST_F(OptionalMsgDlg, RemovalIsOfferedExactlyWhileSomethingIsSelected)
{
    Write({{u("A"), true}, {u("B"), true}});
    Form->FillTree();
    EXPECT_FALSE(Form->mniDeleteMsg->isEnabled());
    Tree().SetSelected(Node(u("B")), true);
    EXPECT_TRUE(Form->mniDeleteMsg->isEnabled());
    Tree().ClearSelection();
    EXPECT_FALSE(Form->mniDeleteMsg->isEnabled());
    EXPECT_EQ(Form->mniDeleteMsg->toolTip(), u("Odstraní vybrané zprávy ze seznamu"));
}

TEST_F(OptionalMsgDlg, ExpandedGroupsSurviveARefillAndTheClosedDialog)
{
    Write({{u("G\\A"), true}, {u("H\\B"), true}});
    Form->FillTree();
    Tree().SetExpanded(Node(u("H")), true);
    Form->FillTree();
    EXPECT_TRUE(Tree().Expanded(Node(u("H"))));
    EXPECT_FALSE(Tree().Expanded(Node(u("G"))));

    // Saved with the placement, loaded by the next dialog.
    Form->FormStorage.OnSavePlacement(*Store->IniFileObject(), Form->FormStorage.Section);
    // The new form is built before the assignment destroys the old one, so the expanded groups can
    // reach it only through the explicit save above.
    Form = std::make_unique<TfrmOptionalMsg>();
    Form->FillTree();
    EXPECT_TRUE(Tree().Expanded(Node(u("H"))));
    EXPECT_FALSE(Tree().Expanded(Node(u("G"))));
}

TEST_F(OptionalMsgDlg, MessagesSwitchedOffByTheirBoxAreListedAndComeBackWhenRemoved)
{
    // A ticked box switches the message off, so each of the three calls below adds one entry to
    // the store.
    Tick = true;
    EXPECT_TRUE(ShowOptionalQuestion(u("Mapa\\Smazat vrstvu"), u("Smazat?"), false));
    OptionalInfoMsg(u("Mapa\\Uloženo"), u("Uloženo."));
    OptionalWarningMsg(u("Tisk"), u("Okraje!"));
    ASSERT_EQ(Asked.size(), 3);
    Form->FillTree();
    EXPECT_EQ(Dump(), u("Mapa(Smazat vrstvu#0,Uloženo#1),Tisk#2"));

    Tree().SetSelected(Node(u("Mapa/Smazat vrstvu")), true);
    Form->mniDeleteMsgClick();
    // Drops the three messages and the removal question, so the last check sees only what is asked
    // from here on.
    Asked.clear();
    // Without the tick the question is not switched off again. Answer is now false, so the result
    // below must come from a fresh question and not from the remembered true.
    Tick = false;
    Answer = false;
    // The question is asked again; the others stay switched off.
    EXPECT_FALSE(ShowOptionalQuestion(u("Mapa\\Smazat vrstvu"), u("Smazat?"), false));
    OptionalInfoMsg(u("Mapa\\Uloženo"), u("Uloženo."));
    OptionalWarningMsg(u("Tisk"), u("Okraje!"));
    EXPECT_EQ(Asked, QStringList{u("Smazat?")});
}

} // namespace

} // namespace optionalmsgdlgtest
