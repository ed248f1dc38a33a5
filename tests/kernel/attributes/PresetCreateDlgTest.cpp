// The preset template editor over the graphic-file layer's active file
// ROADS of a real store and the application's levels: where new items go,
// the insert button's memory, the kinds and creation types by level, the
// deletion's focus, icons loaded and saved (never outside the chosen
// folder), copying and pasting items and graphic objects through the
// clipboard, drops that would lose a subtree, the frame's attributes kept
// at OK, and the captions of common and private templates.
#include "PresetWorld.h"

#include "kernel/attributes/PresetCreateDlg.h"
#include "kernel/attributes/frame/GrfAttributesFrame.h"
#include "kernel/base/gui/GdiPicture.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/objects/GrfAttrDefs.h"
#include "kernel/objects/MapObjects.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjectFactory.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMimeData>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace presetcreatedlgtest {

using namespace presetworld;

// Builds a group for Data. The children are shared pointers, so the group holds the same items the
// caller passed, not copies of them.
TPresetItemPtr Group(const char* Caption, const TPresetItems& Children)
{
    TPresetItemPtr g = TPresetItem::NewGroup();
    g->Caption = u(Caption);
    g->Children = Children;
    return g;
}

// A PNG icon of that size in Folder.
QString IconFile(const QString& Folder, const QString& Name, int Width, int Height)
{
    QImage image(Width, Height, QImage::Format_ARGB32);
    image.fill(Qt::yellow);
    const QString file = QDir(Folder).filePath(Name);
    image.save(file, "PNG");
    return file;
}

// Drives the editor in two ways. Open shows a dialog directly and the test works on its actions
// and tree; tests of Execute instead set OnShownForTest, which acts as the user and must close the
// dialog. Lines turns the tree into text for comparison.
class PresetEditor : public PresetWorld
{
public:
    void SetUp() override
    {
        PresetWorld::SetUp();
        if (HasFatalFailure())
            return;
        // Levels must be stored under the same numbers as those in SectionsApp->Levels, as the
        // offered names, such as "5 Silnice", join the two.
        PutLevels({}, {{5, u("Silnice")}, {7, u("Popisy")}, {8, u("Zakázaná")}});
        // 5: lines and areas, graphic creation first; 7: texts along the
        // streets only; 8: no preset creation, so not offered.
        SectionsApp->Levels = {AppLevel(5, {2, 3}, {dbaCreate, dbaCreateByStn, dbaPresetCreate}),
                               AppLevel(7, {4}, {dbaCreateByStn, dbaPresetCreate}), AppLevel(8, {2}, {dbaCreate})};
        FOldFile = TfrmPresetCreate::ChooseIconFile;
        FOldFolder = TfrmPresetCreate::ChooseIconFolder;
        Start();
        // Active level 5 and kind 3 decide what a new mode becomes, which is why added modes read
        // 3/5/0 in the expected lines.
        Cfg->SetActiveLevel(5);
        Cfg->SetActiveKind(3);
    }
    void TearDown() override
    {
        // The dialog goes first, while the world it works on still exists.
        Dlg.reset();
        TfrmPresetCreate::ChooseIconFile = FOldFile;
        TfrmPresetCreate::ChooseIconFolder = FOldFolder;
        // The hook is static; left set, it would run in the next test that calls Execute, with
        // captured references to locals long gone.
        TfrmPresetCreate::OnShownForTest = nullptr;
        PresetWorld::TearDown();
    }
    // Takes the items through their text form, as a stored template would come, so the tree holds
    // newly read items and not the objects passed in.
    void Open(const TPresetItems& Items)
    {
        Dlg = std::make_unique<TfrmPresetCreate>();
        Dlg->show();
        Dlg->LoadTemplateData(Data(Items));
    }
    TcrTreeView* Tree() const { return Dlg->trvPresetCreate; }
    // The tree as lines: "G caption", "S", "M caption kind/level/type",
    // children indented by a dot; "*" marks the focused node.
    QStringList Lines(PVirtualNode Parent = nullptr, int Depth = 0) const
    {
        QStringList out;
        // A null Parent means the root, which has no item and gets no line itself.
        PVirtualNode parent = Parent ? Parent : Tree()->RootNode();
        for (const auto& child : parent->Children) {
            const TPresetItemPtr i = Dlg->Item(child.get());
            // One dot for each level below the top: a mode inside a top-level group starts with
            // ".M".
            QString line = QString(Depth, u'.');
            if (i->ItemType == pitGroup)
                line += u("G ") + i->Caption;
            else if (i->ItemType == pitSeparator)
                line += u("S");
            else
                line += u("M ") + i->Caption + QStringLiteral(" ") +
                        (i->GrfObject ? QStringLiteral("%1/%2/%3")
                                            .arg(i->GrfObject->GetIdt().Kind)
                                            .arg(i->GrfObject->GetLevel())
                                            .arg(int(i->CreateType))
                                      : u("-"));
            // Compared by node, not by caption, so the mark is right even when captions repeat.
            if (child.get() == Tree()->FocusedNode())
                line += u(" *");
            // The child's subtree follows directly after its own line, so the list is in the order
            // shown on screen with all groups open.
            out << line << Lines(child.get(), Depth + 1);
        }
        return out;
    }
    // The node whose item has that caption.
    PVirtualNode Node(const QString& Caption) const
    {
        // Goes through the whole tree, collapsed groups included, and takes the first match; with
        // repeated captions the later nodes can't be reached this way.
        for (PVirtualNode n = Tree()->GetFirstNoInit(); n; n = Tree()->GetNextNoInit(n))
            if (Dlg->Item(n)->Caption == Caption)
                return n;
        return nullptr;
    }
    // Focusing the first caption drops the earlier selection, then the nodes are selected one by
    // one, the first staying focused. Captions must not be empty, as first() needs an element.
    void Select(const QStringList& Captions)
    {
        Dlg->FocusNode(Node(Captions.first()));
        for (const QString& c : Captions)
            Tree()->SetSelected(Node(c), true);
    }

    std::unique_ptr<TfrmPresetCreate> Dlg;

private:
    std::function<bool(QString&)> FOldFile;
    std::function<bool(QString&)> FOldFolder;
};

// The focus before the insertion: on the mode b, on the group G, or nowhere.
enum TInsertAt { iaFocusedMode, iaExpandedGroup, iaNothing };

struct TInsertCase
{
    const char* name;
    TInsertAt at;
    // The whole tree expected after the insertion, in the form Lines gives.
    QStringList lines;
};
void PrintTo(const TInsertCase& c, std::ostream* os) { *os << c.name; }

class PresetInsert : public PresetEditor, public testing::WithParamInterface<TInsertCase>
{
};

TEST_P(PresetInsert, ANewModeGoesWhereTheFocusSays)
{
    const TInsertCase& c = GetParam();
    // The same start for each case: a group with one mode, then two modes on the top level.
    Open({Group("G", {Mode("a", 2, 5)}), Mode("b", 2, 5), Mode("c", 3, 5)});
    if (c.at == iaFocusedMode)
        Dlg->FocusNode(Node(u("b")));
    else if (c.at == iaExpandedGroup)
        Dlg->FocusNode(Node(u("G")));
    else
        Dlg->FocusNode(nullptr);
    Dlg->mniAdd->trigger();
    EXPECT_EQ(Lines(), c.lines);
    if (c.at == iaExpandedGroup) {
        // The group is opened for its new child; otherwise the focused node would be out of sight.
        EXPECT_TRUE(Tree()->Expanded(Node(u("G"))));
    }
    EXPECT_EQ(Tree()->SelectedCount(), 1);
    // Modes a, b, c and the new one make 4; the group is not counted.
    EXPECT_EQ(Dlg->stbPresetCreate->text(), u("Počet režimů tvorby: 4"));
}

// The new mode is an area (the active kind) on level 5 (the active level),
// created graphically (level 5 permits it).
INSTANTIATE_TEST_SUITE_P(
    Cases, PresetInsert,
    testing::Values(TInsertCase{"after_a_focused_mode",
                                iaFocusedMode,
                                {u("G G"), u(".M a 2/5/0"), u("M b 2/5/0"), u("M  3/5/0 *"), u("M c 3/5/0")}},
                    TInsertCase{"last_child_of_a_focused_group",
                                iaExpandedGroup,
                                {u("G G"), u(".M a 2/5/0"), u(".M  3/5/0 *"), u("M b 2/5/0"), u("M c 3/5/0")}},
                    TInsertCase{"last_top_level_without_focus",
                                iaNothing,
                                {u("G G"), u(".M a 2/5/0"), u("M b 2/5/0"), u("M c 3/5/0"), u("M  3/5/0 *")}}),
    [](const testing::TestParamInfo<TInsertCase>& i) { return std::string(i.param.name); });

TEST_F(PresetEditor, TheInsertButtonRepeatsTheLastTypeChosen)
{
    Open({});
    EXPECT_EQ(Dlg->stbPresetCreate->text(), u("Počet režimů tvorby: 0"));
    // The third trigger of this series is the same action as the first but adds a separator, since
    // mniAddSeparator was used in between. Only the explicit choices change what mniAdd adds.
    Dlg->mniAdd->trigger();
    Dlg->mniAddSeparator->trigger();
    Dlg->mniAdd->trigger();
    Dlg->mniAddFolder->trigger();
    EXPECT_EQ(Lines(), (QStringList{u("M  3/5/0"), u("S"), u("S"), u("G Skupina *")}));
    EXPECT_EQ(Dlg->Item(Node(u("Skupina")))->ItemType, pitGroup);
    // The remembered type is kept in the action's "Tag" property, here that of the group added
    // last.
    EXPECT_EQ(Dlg->mniAdd->property("Tag").toInt(), int(pitGroup));
    // The parent of the first node is the root, so this is the second top-level node, a separator,
    // which has a caption although Lines leaves it out.
    EXPECT_EQ(Dlg->Item(Tree()->GetFirst()->Parent->Children[1].get())->Caption, u("Oddělovač"));
}

TEST_F(PresetEditor, TheLevelsOfferedTheKindsByLevelAndTheCreationTypeOfALevel)
{
    Open({Mode("Park", 3, 5)});
    QStringList levels;
    for (int i = 0; i < Dlg->cmbGrfLevel->count(); ++i)
        levels << Dlg->cmbGrfLevel->itemText(i);
    // Level 8 is missing because it lacks dbaPresetCreate.
    EXPECT_EQ(levels, (QStringList{u("5 Silnice"), u("7 Popisy")}));
    EXPECT_EQ(Dlg->cmbGrfKind->currentText(), u("Plocha"));
    // The kinds follow the level: 5 permits 2 and 3, a line and an area.
    EXPECT_EQ(Dlg->cmbGrfKind->count(), 2);
    // Both types permitted on level 5: the choice is open.
    EXPECT_TRUE(Dlg->rbtGrfCreate->isEnabled());
    EXPECT_TRUE(Dlg->rbtGrfCreate->isChecked());
    // Holding the old object keeps it alive, so a new one can't get the same address and the
    // comparison below is reliable.
    const IGrfObjectPtr before = Dlg->Item(Node(u("Park")))->GrfObject;
    before->SetAttributeByKind(akFillingFgColor, 5);
    // Level 7 takes texts only: the mode gets a fresh text of level 7,
    // created along the streets, the only type level 7 permits.
    Dlg->cmbGrfLevel->setCurrentIndex(1);
    // The test calls the handler itself: setCurrentIndex doesn't emit QComboBox::activated, the
    // signal of a user's choice.
    Dlg->cmbGrfLevelChange();
    EXPECT_EQ(Lines(), QStringList{u("M Park 4/7/1 *")});
    EXPECT_NE(Dlg->Item(Node(u("Park")))->GrfObject, before);
    EXPECT_EQ(Dlg->cmbGrfKind->currentText(), u("Text"));
    EXPECT_TRUE(Dlg->rbtCreateByStn->isChecked());
    // With one permitted type there is nothing to choose, so the button is locked.
    EXPECT_FALSE(Dlg->rbtGrfCreate->isEnabled());
    EXPECT_EQ(Dlg->ActiveLevel(), 7);
    EXPECT_EQ(Dlg->ActiveKind(), 4);
    // The configuration's active level was only borrowed.
    EXPECT_EQ(Cfg->GetActiveLevel(), 5);
    // Back on level 5 the text is not offered: the first kind, a line.
    Dlg->cmbGrfLevel->setCurrentIndex(0);
    // Kind 4 is not among the kinds 2 and 3 of level 5, so the mode falls back to the first of
    // them and to graphic creation.
    Dlg->cmbGrfLevelChange();
    EXPECT_EQ(Lines(), QStringList{u("M Park 2/5/0 *")});
}

TEST_F(PresetEditor, AKindChosenGivesAFreshObjectAModeWithoutOneGetsOne)
{
    // A mode element with a caption but no graphic object, which Lines shows as "-".
    const QString data = u("<preset-create><mode><item-type>1</item-type><caption>Bez</caption></mode>"
                           "</preset-create>");
    Dlg = std::make_unique<TfrmPresetCreate>();
    Dlg->show();
    Dlg->LoadTemplateData(data);
    EXPECT_EQ(Lines(), QStringList{u("M Bez - *")});
    // Without an object no kind is chosen in the box, though the kinds are offered.
    EXPECT_EQ(Dlg->cmbGrfKind->currentIndex(), -1);
    Dlg->cmbGrfKind->setCurrentIndex(Dlg->cmbGrfKind->findText(u("Linie")));
    Dlg->cmbGrfKindChange();
    // The object made for the chosen kind gets level 5, the active one, as the mode had none of
    // its own.
    EXPECT_EQ(Lines(), QStringList{u("M Bez 2/5/0 *")});
    EXPECT_TRUE(Dlg->GrfAttributesFrame->EditKinds().Contains(2));
}

TEST_F(PresetEditor, ACharacterTypedInTheTreeGoesOnWithTheCaption)
{
    Open({Mode("Cesta", 2, 5)});
    Dlg->FocusNode(Node(u("Cesta")));
    // The key goes to the tree, not to the edit box; the character must still arrive at the end of
    // the existing caption.
    QTest::keyClick(Tree(), Qt::Key_X);
    EXPECT_EQ(Dlg->edtCaption->text(), u("Cestax"));
    EXPECT_EQ(Dlg->Item(Tree()->GetFirst())->Caption, u("Cestax"));
    // Six is the length of "Cestax": the cursor stands behind the typed character, so typing can
    // go on.
    EXPECT_EQ(Dlg->edtCaption->cursorPosition(), 6);
}

TEST_F(PresetEditor, DeletingTheLastOfSeveralSiblingsFocusesTheNearestPrecedingUnselectedOne)
{
    Open({Mode("a", 2, 5), Mode("b", 2, 5), Mode("c", 2, 5), Mode("d", 2, 5)});
    // Node c is selected but not focused, so the search for a new focus must pass over it: going
    // back from d, c is deleted too and b is the first that stays.
    Select({u("d"), u("c")});
    Tree()->SetFocusedNode(Node(u("d")));
    Dlg->mniDelete->trigger();
    EXPECT_EQ(Lines(), (QStringList{u("M a 2/5/0"), u("M b 2/5/0 *")}));
    EXPECT_TRUE(Tree()->Selected(Node(u("b"))));
    // Selecting a has to release b, which was selected by the previous deletion; otherwise both
    // would go.
    Select({u("a")});
    Dlg->mniDelete->trigger();
    // There is no sibling before a, so the focus falls on the one after it.
    EXPECT_EQ(Lines(), QStringList{u("M b 2/5/0 *")});
    EXPECT_EQ(Dlg->stbPresetCreate->text(), u("Počet režimů tvorby: 1"));
}

TEST_F(PresetEditor, IconsAreLoadedScaledAndSavedNeverOutsideTheFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Twice as wide as the limit: 64 x 16 is halved to 32 x 8, keeping the proportions.
    const QString wide = IconFile(dir.path(), u("wide.png"), 64, 16);
    // The captions cover the hard cases of a file name: none, repeated, and one with a path to the
    // parent folder.
    Open({Mode("", 2, 5), Mode("", 3, 5), Mode("Park", 3, 5), Mode("../venku", 2, 5), Mode("Park", 2, 5),
          Mode("bez ikony", 2, 5)});
    TfrmPresetCreate::ChooseIconFile = [wide](QString& File) {
        File = wide;
        return true;
    };
    // The sixth item is left without an icon, so saving must write five files, not six.
    for (int i = 0; i < 5; ++i) {
        Dlg->FocusNode(Tree()->RootNode()->Children[size_t(i)].get());
        Dlg->mniLoadIcon->trigger();
    }
    const TPresetItemPtr first = Dlg->Item(Tree()->RootNode()->Children[0].get());
    ASSERT_TRUE(first->Glyph);
    EXPECT_EQ(first->Glyph->Width(), 32);
    EXPECT_EQ(first->Glyph->Height(), 8);
    EXPECT_TRUE(Dlg->mniDeleteIcon->isEnabled());
    // A folder inside the temporary one, so a file that escaped upwards would land in dir, where
    // it is looked for below.
    const QString out = dir.filePath(u("out"));
    ASSERT_TRUE(QDir().mkpath(out));
    TfrmPresetCreate::ChooseIconFolder = [out](QString& Folder) {
        Folder = out;
        return true;
    };
    Dlg->mniSaveIcons->trigger();
    QStringList files = QDir(out).entryList(QDir::Files, QDir::Name);
    // Two uncaptioned icons as 0 and 1; the caption naming another folder
    // and the second "Park" take the next numbers.
    EXPECT_EQ(files, (QStringList{u("0.png"), u("1.png"), u("2.png"), u("3.png"), u("Park.png")}));
    // Taken literally, "../venku" would lead from out to this path.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(u("venku.png"))));
    EXPECT_EQ(QImage(QDir(out).filePath(u("0.png"))).size(), QSize(32, 8));
    // The icon removed.
    Dlg->FocusNode(Tree()->RootNode()->Children[0].get());
    Dlg->mniDeleteIcon->trigger();
    // The tree's item is the same object as first, so the removal shows here without asking the
    // tree again.
    EXPECT_FALSE(first->Glyph);
    EXPECT_FALSE(Dlg->mniDeleteIcon->isEnabled());
}

TEST_F(PresetEditor, CopiedItemsArePastedAsTheLastChildrenOfTheFocusedGroup)
{
    Open({Group("A", {Mode("a1", 2, 5), TPresetItem::NewSeparator()}), Mode("b", 3, 5), Group("C", {Mode("c1", 2, 5)})});
    // Only the group and b are selected; the children of A must be copied as part of it.
    Select({u("A"), u("b")});
    Dlg->mniCopy->trigger();
    ASSERT_TRUE(QApplication::clipboard()->mimeData()->hasFormat(PresetClipFormat()));
    Dlg->FocusNode(Node(u("C")));
    EXPECT_TRUE(Dlg->mniPaste->isEnabled());
    Dlg->mniPaste->trigger();
    // The copies follow the existing c1 in their original order, A with its subtree before b, and
    // the last one pasted gets the focus.
    EXPECT_EQ(Lines(), (QStringList{u("G A"), u(".M a1 2/5/0"), u(".S"), u("M b 3/5/0"), u("G C"), u(".M c1 2/5/0"),
                                    u(".G A"), u("..M a1 2/5/0"), u("..S"), u(".M b 3/5/0 *")}));
    EXPECT_TRUE(Tree()->Expanded(Node(u("C"))));
    // Three modes before plus the copies of a1 and b; groups and separators don't count.
    EXPECT_EQ(Dlg->stbPresetCreate->text(), u("Počet režimů tvorby: 5"));
}

TEST_F(PresetEditor, ADocumentOfANewerVersionPastesNothing)
{
    Open({Mode("a", 2, 5)});
    const QStringList before = Lines();
    auto doc = std::make_shared<TXmlDocument>();
    // Apart from its version the document is an ordinary one with a single mode, so the refusal
    // comes from the version alone.
    doc->LoadFromBytes("<preset-create version=\"2\"><mode><caption>x</caption></mode></preset-create>");
    auto* mime = new QMimeData;
    mime->setData(PresetClipFormat(), doc->SaveToBytes());
    // The clipboard takes ownership of mime, so it must not be deleted here.
    QApplication::clipboard()->setMimeData(mime);
    // The clipboard's new content offers pasting at once.
    EXPECT_TRUE(Dlg->mniPaste->isEnabled());
    // Cleared so that the message looked for can only come from pasting.
    Messages.clear();
    Dlg->mniPaste->trigger();
    EXPECT_EQ(Lines(), before);
    EXPECT_TRUE(Messages.contains(PresetNewerVersion)) << Messages.join(u("|")).toStdString();
}

TEST_F(PresetEditor, GraphicObjectsArePastedAsModesWithoutGeometry)
{
    Open({Group("G", {Mode("g1", 2, 5)}), Mode("b", 2, 5)});
    TObjectsGrf objects;
    for (int i = 0; i < 3; ++i) {
        // Two lines on level 5 and the third on level 7, to show that the creation type is chosen
        // for each object by its own level.
        auto line = std::dynamic_pointer_cast<IObjLine>(Object(2, i == 2 ? 7 : 5));
        ASSERT_TRUE(line);
        // Gives each line a real geometry of two points; without it the check for empty geometry
        // at the end would prove nothing.
        line->ElementAdd({TMapCoordF(0, 0), TMapCoordF(10, 10 + i)});
        objects.Add(std::dynamic_pointer_cast<IMapObject>(line));
    }
    objects.CopyToClipBoard();
    Dlg->FocusNode(Node(u("G")));
    Dlg->mniPaste->trigger();
    // Level 7 permits creation along the streets only.
    EXPECT_EQ(Lines(), (QStringList{u("G G"), u(".M g1 2/5/0"), u(".M  2/5/0"), u(".M  2/5/0"), u(".M  2/7/1 *"),
                                    u("M b 2/5/0")}));
    const PVirtualNode group = Node(u("G"));
    // Starts at 1 because child 0 is g1, which was there before; 1 to 3 are the pasted lines.
    for (size_t i = 1; i < 4; ++i) {
        const auto line = std::dynamic_pointer_cast<IObjLine>(Dlg->Item(group->Children[i].get())->GrfObject);
        ASSERT_TRUE(line);
        EXPECT_EQ(line->GetElementCount(), 0);
    }
}

TEST_F(PresetEditor, ADropOntoANodeAtOrBelowTheSelectionIsRefused)
{
    Open({Group("A", {Group("A1", {Mode("x", 2, 5)}), Mode("y", 2, 5)}), Group("B", {}), Mode("z", 2, 5)});
    Select({u("A")});
    // The selected node itself, its child and its grandchild: moving A into any of them would cut
    // the subtree off from the tree.
    EXPECT_FALSE(Dlg->DropAllowed(Node(u("A"))));
    EXPECT_FALSE(Dlg->DropAllowed(Node(u("A1"))));
    EXPECT_FALSE(Dlg->DropAllowed(Node(u("x"))));
    const QStringList before = Lines();
    // DropSelection is called without asking DropAllowed first and has to refuse by itself.
    Dlg->DropSelection(Node(u("A1")), dmOnNode);
    EXPECT_EQ(Lines(), before);
    // Onto another group: its last child, the group expanded.
    EXPECT_TRUE(Dlg->DropAllowed(Node(u("B"))));
    Dlg->DropSelection(Node(u("B")), dmOnNode);
    // A moves with everything below it: B is now first, A its child, and x has gone from depth 2
    // to 3.
    EXPECT_EQ(Lines(), (QStringList{u("G B"), u(".G A *"), u("..G A1"), u("...M x 2/5/0"), u("..M y 2/5/0"),
                                    u("M z 2/5/0")}));
    EXPECT_TRUE(Tree()->Expanded(Node(u("B"))));
    // Below a group, in their order.
    Select({u("A1"), u("y")});
    // Below means after B as siblings, not inside it. A1 and y leave A, which stays in B empty,
    // and A1 still comes before y.
    Dlg->DropSelection(Node(u("B")), dmBelow);
    EXPECT_EQ(Lines(), (QStringList{u("G B"), u(".G A"), u("G A1 *"), u(".M x 2/5/0"), u("M y 2/5/0"),
                                    u("M z 2/5/0")}));
}

TEST_F(PresetEditor, OkKeepsTheFramesAttributesOfTheFocusedMode)
{
    TTemplateCfg t;
    // The access and name don't matter here; what counts is that Execute writes its result back
    // into t.Data.
    t.Make(tacPrivate, QString(), Data({Mode("a", 2, 5)}));
    TfrmPresetCreate::OnShownForTest = [](TfrmPresetCreate& D) {
        // The user edits the focused mode's line width in the frame.
        const PVirtualNode width = D.GrfAttributesFrame->FindAttrNode(2, akLineWidth);
        // If the attribute is not found, OK is still clicked so that Execute returns, and the last
        // expectation reports the missing value.
        if (width)
            D.GrfAttributesFrame->StoreEditedValue(width, QStringLiteral("2 m"));
        D.OKBtn->click();
    };
    ASSERT_TRUE(TfrmPresetCreate::Execute(t));
    // The saved text is read anew, so the value is checked as stored and not as the dialog held
    // it.
    const IXmlDocumentPtr doc = TXmlDocument::CreateFromXml(t.Data);
    ASSERT_TRUE(CheckPresetDocument(doc));
    const TPresetItems items = ReadPresetItems(doc->DocumentElement());
    // Asserted, as the next line reads items[0].
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0]->GrfObject->GetAttributeByKind(akLineWidth).toString(), u("2 m"));
}

TEST_F(PresetEditor, TheExpandedGroupsComeBackWhenTheEditorOpensAgain)
{
    TTemplateCfg t;
    t.Make(tacPrivate, QString(), Data({Group("G", {Mode("g1", 2, 5)}), Group("H", {Mode("h1", 2, 5)})}));
    TfrmPresetCreate::OnShownForTest = [](TfrmPresetCreate& D) {
        TcrTreeView* tree = D.trvPresetCreate;
        // One group is closed and the other opened, so neither "all open" nor "all closed" as a
        // fixed start could pass.
        tree->SetExpanded(tree->RootNode()->Children[0].get(), false);
        tree->SetExpanded(tree->RootNode()->Children[1].get(), true);
        // The state is remembered even though the editor is cancelled.
        D.CancelBtn->click();
    };
    TfrmPresetCreate::Execute(t);
    // Both start with the opposite of the expected value, so the test fails if the second hook
    // doesn't run.
    bool gExpanded = true;
    bool hExpanded = false;
    TfrmPresetCreate::OnShownForTest = [&](TfrmPresetCreate& D) {
        TcrTreeView* tree = D.trvPresetCreate;
        gExpanded = tree->Expanded(tree->RootNode()->Children[0].get());
        hExpanded = tree->Expanded(tree->RootNode()->Children[1].get());
        D.CancelBtn->click();
    };
    TfrmPresetCreate::Execute(t);
    EXPECT_FALSE(gExpanded);
    EXPECT_TRUE(hExpanded);
}

struct TCaptionCase
{
    const char* name;
    // Chooses the wording: "společné" for a common template, "soukromé" for a private one.
    TTemplateAccess access;
    const char* templateName;
    const char* caption;
};
void PrintTo(const TCaptionCase& c, std::ostream* os) { *os << c.name; }

class PresetCaption : public PresetEditor, public testing::WithParamInterface<TCaptionCase>
{
};

TEST_P(PresetCaption, TheCaptionNamesTheTemplateAndItsAccess)
{
    const TCaptionCase& c = GetParam();
    TTemplateCfg t;
    t.Make(c.access, u(c.templateName), Data({Mode("a", 2, 5)}));
    QString caption;
    // The title is read while the dialog is shown and then the dialog is cancelled, so Execute
    // returns false.
    TfrmPresetCreate::OnShownForTest = [&caption](TfrmPresetCreate& D) {
        caption = D.windowTitle();
        D.CancelBtn->click();
    };
    EXPECT_FALSE(TfrmPresetCreate::Execute(t));
    EXPECT_EQ(caption, u(c.caption));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PresetCaption,
    testing::Values(
        TCaptionCase{"common", tacCommon, "Silnice", "Editace přednastavené tvorby - společné šablony Silnice"},
        TCaptionCase{"private", tacPrivate, "Moje", "Editace přednastavené tvorby - soukromé šablony Moje"},
        TCaptionCase{"unnamed", tacPrivate, "", "Editace přednastavené tvorby"}),
    [](const testing::TestParamInfo<TCaptionCase>& i) { return std::string(i.param.name); });

TEST_F(PresetEditor, ABadDocumentIsReportedAndLeavesAnEmptyTree)
{
    // Starts with a filled tree, so the empty one below shows that a failed load clears the old
    // items and doesn't keep them.
    Open({Mode("a", 2, 5)});
    Messages.clear();
    // Well-formed XML with a foreign root element: the refusal concerns the structure, not the
    // syntax.
    Dlg->LoadTemplateData(u("<sql-query version=\"1\"/>"));
    EXPECT_TRUE(Lines().isEmpty());
    EXPECT_TRUE(Messages.contains(u("Invalid XML structure!"))) << Messages.join(u("|")).toStdString();
    // With no node left there is nothing to delete, save or rename, and the controls have to
    // follow.
    EXPECT_FALSE(Dlg->mniDelete->isEnabled());
    EXPECT_FALSE(Dlg->mniSaveIcons->isEnabled());
    EXPECT_FALSE(Dlg->edtCaption->isEnabled());
}

} // namespace presetcreatedlgtest
