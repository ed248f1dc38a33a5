// The object styles editor on the styles file "Styles" and the private
// styles file "PrivateStyles" of a real store, opened by its class name as
// the graphic-file layer's command opens it, with an application that
// registers styles and two users' lock managers: the tree of registered,
// standard and private styles, adding, renaming, removing, loading the
// standard, OK into the private or the standard table with the cache told,
// and the lock released on every way out.
#include "LevelsWorld.h"

#include "kernel/attributes/ObjStylesDlg.h"
#include "kernel/attributes/frame/GrfAttributesFrame.h"
#include "kernel/controls/StatusBar.h"
#include "kernel/definitions/ObjStyles.h"
#include "kernel/definitions/ObjThemes.h"
#include "kernel/objects/GrfAttrDefs.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjectFactory.h"
#include "support/StoreFile.h"

#include <QCheckBox>
#include <QComboBox>

#include <gtest/gtest.h>

#include <ostream>

namespace objstylesdlgtest {

using namespace levelsworld;
using T = TfrmObjStyles;

// The application's registered styles of a theme.
class TStylesApp : public TSectionsApp
{
public:
    // Keyed by theme. A theme without an entry has no styles, and an index out of range gives a
    // default record, because both lookups go through value(), which also inserts nothing.
    QMap<int32_t, QList<TGrfAppStyleRec>> Registered;
    int GetRegStyleCount(int32_t Theme) override { return int(Registered.value(Theme).size()); }
    TGrfAppStyleRec GetRegStyleRec(int32_t Theme, int Index) override { return Registered.value(Theme).value(Index); }
};

// One stored style: its name, description, kind and line width.
struct TStyleDef
{
    const char* Name;
    const char* Description;
    // The number of the object kind: the tests use 1 for a point, 2 for a line and 3 for an area.
    uint8_t Kind;
    // In metres; the unit is added when the attribute is written and taken off again when it is
    // read.
    double Width;
};

// The third part of a style table's identity, so each theme has its own table in both files.
constexpr int32_t Theme = 3;
// The fourth part of the identity of the private table. The standard table has 0 there, so mixing
// them up would read or write the wrong table.
constexpr int32_t UserNumber = 5;

// Adds to the levels world an application with registered styles, the two style tables and a hook
// that runs the editor without a user. A test fills the tables, sets OnStyles, calls Run and
// compares what is stored afterwards.
class StylesWorld : public LevelsWorld
{
public:
    void SetUp() override
    {
        LevelsWorld::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so its failure has
        // to be asked for here before the world is used.
        if (HasFatalFailure())
            return;
        // Needed before any style is built, since StyleObject creates its objects by kind number.
        RegisterGrfObjectClasses();
        Styles = std::make_shared<TStylesApp>();
        Grf->SetApp(Styles);
        TfrmObjStyles::Register();
        // The hook set by the base is kept and called for every other dialog; replacing it
        // outright would leave those dialogs without their handler.
        const auto levelsExec = TAplikRes::ExecDialog;
        TAplikRes::ExecDialog = [this, levelsExec](QDialog& D) {
            auto* dialog = dynamic_cast<TfrmObjStyles*>(&D);
            if (!dialog)
                return levelsExec(D);
            ++Opened;
            Caption = dialog->windowTitle();
            dialog->show();
            // The editor is shown without waiting for input, the test's function acts on it, and
            // its return value is the dialog's result. Without a function the result is 0, a
            // cancel.
            return OnStyles ? OnStyles(*dialog) : 0;
        };
    }
    void TearDown() override
    {
        // Taken back before the base world is torn down, the reverse of the order in SetUp.
        RegisterClassCreator(u("TfrmObjStyles"), nullptr);
        LevelsWorld::TearDown();
    }

    // Builds the object that carries a style's attributes. The kind must be one the object factory
    // knows, because the result is used without a check.
    static IGrfObjectPtr StyleObject(uint8_t Kind, double Width)
    {
        auto obj = std::dynamic_pointer_cast<IGrfObject>(CreateMapObjectByKind(Kind));
        obj->SetLayerType(ltGrf);
        obj->SetAttributeByKind(akLineWidth, QString(QString::number(Width) + u(" m")));
        return obj;
    }
    // The style table of the theme in Table under Number.
    void Put(const QString& Table, int32_t Number, const QList<TStyleDef>& Defs)
    {
        // The table is built in memory under its full identity and written as one object, so a
        // second call for the same table and number replaces all its styles.
        auto styles = NewMapObject<TObjStyles>();
        styles->SetIdt(TGrfIdt::Make(132, 0, Theme, Number));
        for (const TStyleDef& d : Defs)
            styles->StyleWrite(u(d.Name), u(d.Description), StyleObject(d.Kind, d.Width));
        IGrfFilePtr f = OpenFile(Table);
        // Ends only this helper, not the test that called it; the failure is still recorded.
        ASSERT_TRUE(f);
        ASSERT_TRUE(f->ObjectWrite(styles, false));
        f->Close();
    }
    void PutStandard(const QList<TStyleDef>& Defs) { Put(u("Styles"), 0, Defs); }
    void PutPrivate(const QList<TStyleDef>& Defs) { Put(u("PrivateStyles"), UserNumber, Defs); }
    // The stored styles of a table as "name|description|kind|width" lines.
    QStringList Stored(const QString& Table, int32_t Number)
    {
        // Stays empty if the file cannot be opened or has no such table, so an empty result means
        // no stored styles for whichever reason.
        QStringList out;
        IGrfFilePtr f = OpenFile(Table);
        const auto styles =
            f ? std::dynamic_pointer_cast<IObjStyles>(f->ObjectRead(TGrfIdt::Make(132, 0, Theme, Number))) : nullptr;
        for (int i = 0; styles && i < styles->GetStyleCount(); ++i) {
            const TStyleRec r = styles->GetStyleRec(i);
            const auto obj = std::dynamic_pointer_cast<IGrfObject>(r.StyleObj);
            // A line reads for example "Řeka|Řeka|2|1": name, description, line kind, width 1
            // without its unit. A style without a graphic object would show kind 0 and no width.
            out << r.Name + u'|' + r.Description + u'|' + QString::number(obj ? obj->GetKind() : 0) + u'|' +
                       (obj ? obj->GetAttributeByKind(akLineWidth).toString().remove(u(" m")) : QString());
        }
        return out;
    }
    QStringList StoredStandard() { return Stored(u("Styles"), 0); }
    QStringList StoredPrivate() { return Stored(u("PrivateStyles"), UserNumber); }

    // Opens the editor by class name with the parameters passed as a map, and returns true only
    // when it was confirmed with success. The table named is the standard one; the private table
    // is found by the editor itself.
    bool Run(int32_t StyleTheme = Theme)
    {
        QVariantMap params{{u("StyleTheme"), StyleTheme},
                           {u("DatabaseName"), Db},
                           {u("Password"), QString()},
                           {u("TableName"), u("Styles")}};
        return RunClassCreator(u("TfrmObjStyles"), params, u("test"));
    }
    // Without the right to save as standard.
    void WithoutRight()
    {
        // Both have to go: the general permission and the single rights granted by name.
        Rights->All = false;
        Rights->Granted.clear();
    }
    // Looks only at the standard table of the theme, the one the editor locks. Whatever lock is
    // reported counts, so the tests call this while the other user holds none.
    bool LockedByMe()
    {
        TLockRec lock;
        return Mine->Info(Db, u("Styles"), TGrfIdt::Make(132, 0, Theme, 0), lock) != ltUnlocked;
    }

    // The tree, one line a node in tree order: dots for the depth, the three
    // columns' texts, and "b" for bold, "g" for grey, "m" for marked.
    static QStringList Lines(T& D)
    {
        QStringList out;
        TcrTreeView& t = *D.trvStyles;
        for (PVirtualNode n = t.GetFirstNoInit(); n; n = t.GetNextNoInit(n)) {
            // Example: ".Most [Linie] Silnice\Most (g)" is a grey node one step below the root,
            // with its shown name, its kinds and its full identifier.
            QString line = QString(t.GetNodeLevel(n), u'.') + D.CellText(n, T::colName) + u(" [") +
                           D.CellText(n, T::colKind) + u("] ") + D.CellText(n, T::colIdent);
            QString flags;
            if (D.Bold(n))
                flags += u'b';
            if (D.Grey(n))
                flags += u'g';
            // State image 81 is the ticked box; an unmarked style has 82, as the first test
            // checks.
            if (D.StateImage(n) == 81)
                flags += u'm';
            if (!flags.isEmpty())
                line += u(" (") + flags + u')';
            out << line;
        }
        return out;
    }
    // Searches by the identifier column and not by the shown name, so it needs the full path for a
    // style in a folder and still finds a style after its renaming. Gives null if nothing matches.
    static PVirtualNode Find(T& D, const QString& Ident)
    {
        for (PVirtualNode n = D.trvStyles->GetFirstNoInit(); n; n = D.trvStyles->GetNextNoInit(n))
            if (D.CellText(n, T::colIdent) == Ident)
                return n;
        return nullptr;
    }
    // Replaces the selection and focuses the first node given, since commands such as adding work
    // from the focused node. An empty list clears the selection and leaves the focus where it was.
    static void Select(T& D, const QList<PVirtualNode>& Nodes)
    {
        D.trvStyles->ClearSelection();
        for (PVirtualNode n : Nodes)
            D.trvStyles->SetSelected(n, true);
        if (!Nodes.isEmpty())
            D.trvStyles->SetFocusedNode(Nodes.first());
    }
    // The frame's line width set as the user types it.
    static void TypeWidth(T& D, const QString& Text)
    {
        PVirtualNode node = D.GrfAttributesFrame->FindAttrNode(2, akLineWidth);
        ASSERT_TRUE(node);
        // Passes the text the way an edit in the frame does; the style's own object is not touched
        // directly, so the editor's handling of a change is tested too.
        D.GrfAttributesFrame->StoreEditedValue(node, Text);
    }
    // Reads the width from the node's object of the given kind, since one node can hold a line and
    // an area with different widths. -1 means there is no object of that kind.
    static double WidthOf(T& D, PVirtualNode Node, uint8_t Kind = 2)
    {
        for (const auto& obj : D.Data(Node)->Objects)
            if (obj->GetKind() == Kind)
                return obj->GetAttributeByKind(akLineWidth).toString().remove(u(" m")).toDouble();
        return -1;
    }

    // Shared with the graphic layer, so styles put into it after SetUp and before Run are seen by
    // the editor.
    std::shared_ptr<TStylesApp> Styles;
    // What the test does in the open editor. Return the result of OkClick to confirm or 0 to
    // cancel.
    std::function<int(T&)> OnStyles;
};

// The world of the Part's example: the standard Silnice\Dálnice a line,
// the private one an area, and a registered Silnice\Most line.
class StylesSample : public StylesWorld
{
public:
    void SetUp() override
    {
        StylesWorld::SetUp();
        if (HasFatalFailure())
            return;
        // Dálnice is a line here and an area in the private table. Name and kind together identify
        // a style, so the tree shows one node with both kinds.
        PutStandard({{"Silnice\\Dálnice", "Silnice\\Dálnice", 2, 2}, {"Řeka", "Řeka", 2, 1}});
        PutPrivate({{"Silnice\\Dálnice", "Silnice\\Dálnice", 3, 4}});
        Styles->Registered[Theme] = {{u("Silnice\\Most"), u("Silnice\\Most"), 2}};
    }
};

// ---- the tree --------------------------------------------------------------------------

TEST_F(StylesSample, OneTreeOfRegisteredStandardAndPrivateStyles)
{
    QStringList lines;
    QString status;
    OnStyles = [&](T& D) {
        // Copied out while the editor is open, because the dialog is gone once Run returns.
        lines = Lines(D);
        status = D.StatusText(0);
        PVirtualNode dalnice = Find(D, u("Silnice\\Dálnice"));
        PVirtualNode most = Find(D, u("Silnice\\Most"));
        PVirtualNode reka = Find(D, u("Řeka"));
        EXPECT_TRUE(dalnice && most && reka);
        // A fatal assertion cannot be used in a function that returns a value, so missing nodes
        // are reported above and the function is left before they are dereferenced.
        if (!dalnice || !most || !reka)
            return 0;
        // Dálnice: private, also standard; Most: the application's; Řeka:
        // standard only.
        EXPECT_EQ(D.OverlayImage(dalnice), 127);
        // 511 marks a node with a private style and 127 one whose name is in the standard table;
        // Dálnice has both, and -1 means no such image.
        EXPECT_EQ(D.NormalImage(dalnice), 511);
        EXPECT_EQ(D.OverlayImage(most), -1);
        EXPECT_EQ(D.NormalImage(most), -1);
        EXPECT_EQ(D.OverlayImage(reka), 127);
        EXPECT_EQ(D.NormalImage(reka), -1);
        EXPECT_EQ(D.StateImage(reka), 82);
        // The folder: a private style below it, none of them standard.
        EXPECT_EQ(D.OverlayImage(dalnice->Parent), 126);
        EXPECT_EQ(D.NormalImage(dalnice->Parent), 511);
        return 0;
    };
    EXPECT_FALSE(Run());
    EXPECT_EQ(Opened, 1);
    // The folder lists the kinds of all its styles once each: the line of Most and the line and
    // area of Dálnice give "Linie, Plocha".
    EXPECT_EQ(lines, (QStringList{u("Řeka [Linie] Řeka"), u("Silnice [Linie, Plocha] Silnice (b)"),
                                  u(".Dálnice [Linie, Plocha] Silnice\\Dálnice"), u(".Most [Linie] Silnice\\Most (g)")}));
    // The folder is not counted, and Dálnice counts once although it is stored in two tables:
    // Řeka, Dálnice and Most make 3.
    EXPECT_EQ(status, u(" Počet definovaných stylů: 3"));
    EXPECT_EQ(Caption, u("Editor stylů - "));
}

TEST_F(StylesWorld, ThemeZeroIsNoThemeInTheCaptionAndTheCountIsGrouped)
{
    QList<TStyleDef> many;
    // TStyleDef keeps bare pointers, so the strings need an owner that lives until the table is
    // written.
    static std::vector<std::string> names;
    names.clear();
    for (int i = 0; i < 1200; ++i)
        names.push_back("Styl " + std::to_string(i));
    // The pointers are taken in a second loop, after the last name is added. A growing vector
    // moves its strings, and short ones keep their characters inside the string object, so earlier
    // pointers would dangle.
    for (const std::string& n : names)
        many << TStyleDef{n.c_str(), n.c_str(), 1, 1};
    PutStandard(many);
    QString status;
    OnStyles = [&](T& D) {
        status = D.StatusText(0);
        return 0;
    };
    // Run here asks for theme 0 while the 1200 styles were stored under theme 3.
    EXPECT_FALSE(Run(0));
    EXPECT_EQ(Caption, u("Editor stylů - bez tématu"));
    // Theme 0's table is another one: none of the 1200 styles are its.
    EXPECT_EQ(status, u(" Počet definovaných stylů: 0"));
    EXPECT_FALSE(Run(Theme));
    // The same styles, now with their own theme, show the count with its thousands set apart.
    EXPECT_EQ(status, u(" Počet definovaných stylů: 1 200"));
}

// ---- adding, as one table ----------------------------------------------------------------

struct TAddCase
{
    const char* Name;
    // Without the private area the node holds only the standard line, so an area can still be
    // added to it.
    bool PrivateArea; // the sample's private area style is there
    const char* StyleName;
    // The position in the dialog's list is one less than the kind number: index 1 is a line, kind
    // 2.
    int KindIndex; // 0 Bod, 1 Linie, 2 Plocha ...
    // Chooses the branch of the checks: with a text the adding must be refused and asked again,
    // without one it must succeed at the first attempt.
    const char* Warning; // empty: added
    // Read from the old node in each case. In the third row it shows that a new neighbour leaves
    // Dálnice as it was.
    const char* Kinds; // of Silnice\Dálnice afterwards
};

void PrintTo(const TAddCase& C, std::ostream* Os) { *Os << C.Name; }

// The first two rows use the same name. A line is already there, so index 1 is refused; without
// the private area, index 2 only adds a second kind to the same node.
const TAddCase AddCases[] = {
    {"SameNameAndKindWarns", true, "Dálnice", 1,
     "Styl již existuje. Zadejte prosím údaje znovu.<br>Název stylu: Dálnice<br>Druh objektu: Linie", "Linie, Plocha"},
    {"AnotherKindIsAdded", false, "Dálnice", 2, "", "Linie, Plocha"},
    {"ANewNameIsAddedBesideIt", true, "Tunel", 1, "", "Linie, Plocha"},
};

// Starts from the plain world and not from the sample, because each row decides for itself whether
// the private table exists.
class StyleAdding : public StylesWorld, public testing::WithParamInterface<TAddCase>
{
};

TEST_P(StyleAdding, InsideTheFocusedNodesFolder)
{
    const TAddCase& c = GetParam();
    PutStandard({{"Silnice\\Dálnice", "Silnice\\Dálnice", 2, 2}});
    if (c.PrivateArea)
        PutPrivate({{"Silnice\\Dálnice", "Silnice\\Dálnice", 3, 4}});
    QString kinds;
    QString added;
    bool marked = false;
    int selected = 0;
    OnStyles = [&](T& D) {
        // The focus is on a style, not on its folder, and the new style still has to land in
        // Silnice.
        Select(D, {Find(D, u("Silnice\\Dálnice"))});
        // A warning opens the dialog again: that second run is cancelled.
        int runs = 0;
        TInputEditDlg::OnShownForTest = [&](TInputEditDlg& In) {
            // One title is recorded per showing, so the length of the list tells how often the
            // dialog opened.
            InputTitles << In.windowTitle();
            if (runs++ > 0) {
                QTest::mouseClick(In.CancelBtn(), Qt::LeftButton);
                return;
            }
            qobject_cast<QLineEdit*>(In.RowControl(0))->setText(u(c.StyleName));
            auto* combo = qobject_cast<QComboBox*>(In.RowControl(1));
            // The kind's control may be the combo box itself or a widget around it.
            if (!combo)
                combo = In.RowControl(1)->findChild<QComboBox*>();
            EXPECT_TRUE(combo);
            if (combo)
                combo->setCurrentIndex(c.KindIndex);
            QTest::mouseClick(In.OkBtn(), Qt::LeftButton);
        };
        D.actAddStyleExecute();
        kinds = D.CellText(Find(D, u("Silnice\\Dálnice")), T::colKind);
        // In the second row this is the same node as Dálnice, because only the kind is new; in the
        // third it is a node of its own.
        PVirtualNode node = Find(D, u("Silnice\\") + u(c.StyleName));
        added = node ? D.CellText(node, T::colKind) : QString();
        marked = node && D.Data(node)->Marked;
        selected = D.trvStyles->SelectedCount();
        return 0;
    };
    EXPECT_FALSE(Run());
    EXPECT_EQ(kinds, u(c.Kinds));
    if (*c.Warning) {
        EXPECT_EQ(Messages, QStringList{u(c.Warning)});
        // Once for the first attempt and once after the warning; the second showing is cancelled,
        // which ends the loop.
        EXPECT_EQ(InputTitles.size(), 2) << "the warning opened the dialog again";
    } else {
        EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u("|")).toStdString();
        EXPECT_TRUE(marked);
        EXPECT_EQ(selected, 1);
        // Turns the list index back into the kind number used by GrfKindNames: index 2 is kind 3,
        // and the other rows use index 1, which is kind 2.
        EXPECT_TRUE(added.contains(GrfKindNames[c.KindIndex == 2 ? 3 : 2])) << added.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, StyleAdding, testing::ValuesIn(AddCases),
                         [](const testing::TestParamInfo<TAddCase>& I) { return std::string(I.param.Name); });

TEST_F(StylesSample, ANameWithABackslashIsRefusedOnRenaming)
{
    QString segment;
    QString name;
    OnStyles = [&](T& D) {
        PVirtualNode dalnice = Find(D, u("Silnice\\Dálnice"));
        Select(D, {dalnice});
        int runs = 0;
        TInputEditDlg::OnShownForTest = [&](TInputEditDlg& In) {
            InputTitles << In.windowTitle();
            auto* edit = qobject_cast<QLineEdit*>(In.RowControl(0));
            // The first answer contains one backslash, which separates folders in a style's path
            // and is therefore refused; the second is accepted.
            edit->setText(runs++ == 0 ? u("Dál\\nice") : u("D1"));
            QTest::mouseClick(In.OkBtn(), Qt::LeftButton);
        };
        D.actRenameStyleExecute();
        // Only the last part of the description is edited here. The folder part is put back on
        // storing, where the description becomes "Silnice\D1".
        segment = D.Data(dalnice)->DescriptionSegment;
        name = D.Data(dalnice)->Name;
        return D.OkClick();
    };
    EXPECT_TRUE(Run());
    EXPECT_EQ(InputTitles, (QStringList{u("Přejmenovat styl"), u("Přejmenovat styl")}));
    EXPECT_EQ(Messages,
              QStringList{u("Název nesmí obsahovat rezervovaný znak \"\\\"!<br>Zadejte prosím název znovu.")});
    EXPECT_EQ(segment, u("D1"));
    EXPECT_EQ(name, u("Silnice\\Dálnice")) << "the identifier stays";
    // Both tables hold the style: both descriptions are rewritten.
    EXPECT_TRUE(StoredStandard().contains(u("Silnice\\Dálnice|Silnice\\D1|2|2"))) << StoredStandard().join(u(" / ")).toStdString();
    // The kind and the width are as before, so renaming touched nothing but the description.
    EXPECT_EQ(StoredPrivate(), QStringList{u("Silnice\\Dálnice|Silnice\\D1|3|4")});
}

// ---- confirming ----------------------------------------------------------------------------

TEST_F(StylesSample, AnEditedStandardStyleBecomesPrivateAndGoesOnlyIntoThePrivateTable)
{
    // Asks the definition cache for the private table of this user and theme; -1 means it gave no
    // style table.
    const auto cached = [this] {
        const auto styles = std::dynamic_pointer_cast<IObjStyles>(
            Cache->CreateDefinition(ltGrf, Db, u("PrivateStyles"), QString(), 132, Theme, UserNumber, false));
        return styles ? styles->GetStyleCount() : -1;
    };
    // Fills the cache with the one private style, so that the 2 at the end can only come from a
    // fresh read after OK.
    EXPECT_EQ(cached(), 1);
    const QStringList standard = StoredStandard();
    OnStyles = [&](T& D) {
        PVirtualNode reka = Find(D, u("Řeka"));
        Select(D, {reka});
        TypeWidth(D, u("3 m"));
        // Choosing another style stores the edit into Řeka.
        Select(D, {Find(D, u("Silnice\\Dálnice"))});
        // The edit turns the style into the user's own and marks it, although nothing was ticked
        // by hand.
        EXPECT_EQ(D.Data(reka)->Origin, soPrivate);
        EXPECT_TRUE(D.Data(reka)->Marked);
        EXPECT_EQ(D.StateImage(reka), 81);
        EXPECT_EQ(D.OverlayImage(reka), 127) << "private, also in the standard table";
        return D.OkClick();
    };
    EXPECT_TRUE(Run());
    // The width of 1 remains in the standard table; the edited 3 goes only to the private one.
    EXPECT_EQ(StoredStandard(), standard);
    const QStringList own = StoredPrivate();
    // The area Dálnice from before and the new line Řeka.
    ASSERT_EQ(own.size(), 2) << own.join(u(" / ")).toStdString();
    EXPECT_TRUE(own.contains(u("Řeka|Řeka|2|3"))) << own.join(u(" / ")).toStdString();
    EXPECT_FALSE(LockedByMe());
    EXPECT_EQ(cached(), 2) << "the cache was told of the private table";
}

TEST_F(StylesSample, AFoldersBoxMarksEveryStyleBelowItAndSpaceTogglesTheSelected)
{
    QStringList afterFolder, afterSecond, afterSpace;
    OnStyles = [&](T& D) {
        PVirtualNode dalnice = Find(D, u("Silnice\\Dálnice"));
        PVirtualNode folder = dalnice->Parent;
        Select(D, {folder});
        // Nothing below the folder is marked yet, so the first toggle marks both styles, including
        // Most, which only the application registers.
        D.ToggleMark(folder);
        afterFolder = Lines(D);
        // Now something below is marked: the box clears them all.
        D.ToggleMark(folder);
        afterSecond = Lines(D);
        Select(D, {dalnice});
        // Sent to the tree as a real key press, so the key handling is covered as well as the
        // toggle method.
        QTest::keyClick(D.trvStyles, Qt::Key_Space);
        afterSpace = Lines(D);
        // One marked style of the two is enough for the full check mark.
        EXPECT_EQ(D.trvStyles->CheckState(folder), csCheckedNormal) << "the folder shows a marked style below";
        return 0;
    };
    EXPECT_FALSE(Run());
    // The "m" on the folder comes from the marks below it, while Řeka outside the folder stays
    // unmarked.
    EXPECT_EQ(afterFolder, (QStringList{u("Řeka [Linie] Řeka"), u("Silnice [Linie, Plocha] Silnice (bm)"),
                                        u(".Dálnice [Linie, Plocha] Silnice\\Dálnice (m)"),
                                        u(".Most [Linie] Silnice\\Most (gm)")}));
    EXPECT_EQ(afterSecond, (QStringList{u("Řeka [Linie] Řeka"), u("Silnice [Linie, Plocha] Silnice (b)"),
                                        u(".Dálnice [Linie, Plocha] Silnice\\Dálnice"),
                                        u(".Most [Linie] Silnice\\Most (g)")}));
    EXPECT_EQ(afterSpace, (QStringList{u("Řeka [Linie] Řeka"), u("Silnice [Linie, Plocha] Silnice (bm)"),
                                       u(".Dálnice [Linie, Plocha] Silnice\\Dálnice (m)"),
                                       u(".Most [Linie] Silnice\\Most (g)")}));
}

TEST_F(StylesSample, WithTheRightAndTheBoxAMarkedPrivateStyleMovesIntoTheStandardTable)
{
    // Looks up the area kind of Dálnice in the cached standard table. "-" means no table, an empty
    // name means the table has no such style; keeping the two apart makes the first check
    // meaningful.
    const auto cached = [this] {
        const auto styles = std::dynamic_pointer_cast<IObjStyles>(
            Cache->CreateDefinition(ltGrf, Db, u("Styles"), QString(), 132, Theme, 0, false));
        return styles ? styles->StyleFind(u("Silnice\\Dálnice"), 3).Name : u("-");
    };
    EXPECT_EQ(cached(), QString()) << "the cache had no private area style in the standard table";
    bool locked = false;
    OnStyles = [&](T& D) {
        // Read while the editor is open, since the lock has to be gone again after Run.
        locked = LockedByMe();
        EXPECT_TRUE(D.SaveAsDefaultRight());
        EXPECT_FALSE(D.chbSaveAsDefault->isHidden());
        PVirtualNode dalnice = Find(D, u("Silnice\\Dálnice"));
        Select(D, {dalnice});
        D.ToggleMark(dalnice);
        EXPECT_TRUE(D.Data(dalnice)->Marked);
        // The box alone moves nothing: the style also has to be marked, and the user needs the
        // right.
        D.chbSaveAsDefault->setChecked(true);
        return D.OkClick();
    };
    EXPECT_TRUE(Run());
    EXPECT_TRUE(locked) << "the standard table was locked while the dialog was open";
    EXPECT_FALSE(LockedByMe());
    // The area arrives with its private width 4; it does not replace the standard line of the same
    // name, which has another kind.
    EXPECT_TRUE(StoredStandard().contains(u("Silnice\\Dálnice|Silnice\\Dálnice|3|4")))
        << StoredStandard().join(u(" / ")).toStdString();
    // The style was moved and not copied, so the private table is left with nothing.
    EXPECT_TRUE(StoredPrivate().isEmpty()) << StoredPrivate().join(u(" / ")).toStdString();
    // Writing the standard table is one archive step.
    EXPECT_EQ(Steps->Log, (QStringList{u("begin editace standardních stylů (") + Db + u(")"), u("end")}));
    EXPECT_EQ(cached(), u("Silnice\\Dálnice")) << "the cache was told";
}

TEST_F(StylesSample, WithoutTheRightRemovalLeavesTheStandardTable)
{
    WithoutRight();
    // Written over the sample's private table, so this table now holds both styles: one that also
    // has a standard version and one that is purely private.
    PutPrivate({{"Silnice\\Dálnice", "Silnice\\Dálnice", 3, 4}, {"Vlastní", "Vlastní", 2, 6}});
    const QStringList standard = StoredStandard();
    QStringList lines;
    bool enabled = false;
    OnStyles = [&](T& D) {
        EXPECT_FALSE(D.SaveAsDefaultRight());
        EXPECT_TRUE(D.chbSaveAsDefault->isHidden());
        // Only the standard table is locked, and without the right it will not be written.
        EXPECT_FALSE(LockedByMe()) << "nothing to lock without the right";
        // Řeka alone is standard, Dálnice also standard: neither is
        // removable without the right.
        Select(D, {Find(D, u("Řeka"))});
        EXPECT_FALSE(D.actRemoveStyle->isEnabled());
        Select(D, {Find(D, u("Silnice\\Dálnice"))});
        EXPECT_FALSE(D.actRemoveStyle->isEnabled());
        // A mixed selection enables the command as soon as one of its styles can be removed; the
        // caption turns to the plural for two.
        Select(D, {Find(D, u("Řeka")), Find(D, u("Vlastní"))});
        enabled = D.actRemoveStyle->isEnabled();
        EXPECT_EQ(D.actRemoveStyle->text(), u("Odstranit styly"));
        D.actRemoveStyleExecute();
        lines = Lines(D);
        return D.OkClick();
    };
    EXPECT_TRUE(Run());
    EXPECT_TRUE(enabled);
    // The private Vlastní goes; the standard Řeka stays, in the tree and in
    // its table.
    EXPECT_EQ(lines, (QStringList{u("Řeka [Linie] Řeka"), u("Silnice [Linie, Plocha] Silnice (b)"),
                                  u(".Dálnice [Linie, Plocha] Silnice\\Dálnice"), u(".Most [Linie] Silnice\\Most (g)")}));
    EXPECT_EQ(StoredStandard(), standard);
    // Vlastní is gone, and Dálnice, which was not selected, keeps its private area.
    EXPECT_EQ(StoredPrivate(), QStringList{u("Silnice\\Dálnice|Silnice\\Dálnice|3|4")});
}

TEST_F(StylesWorld, LoadingTheStandardRestoresItsAttributesAndOkDropsThePrivateOne)
{
    PutStandard({{"Řeka", "Řeka", 2, 1}});
    // Same name and kind as the standard style but with another description and width, so the test
    // can tell which of the two is in use.
    PutPrivate({{"Řeka", "Vodní tok", 2, 5}});
    double before = 0, after = 0;
    QString segment;
    OnStyles = [&](T& D) {
        PVirtualNode reka = Find(D, u("Řeka"));
        Select(D, {reka});
        // Where both tables have the style, the private one is in effect: 5 and not 1.
        before = WidthOf(D, reka);
        EXPECT_TRUE(D.actLoadDefault->isEnabled());
        D.actLoadDefaultExecute();
        after = WidthOf(D, reka);
        segment = D.Data(reka)->DescriptionSegment;
        // Loading replaces the attributes and the description and turns the origin back to
        // standard, still marked as a change to be stored.
        EXPECT_EQ(D.Data(reka)->Origin, soStandard);
        EXPECT_TRUE(D.Data(reka)->Marked);
        return D.OkClick();
    };
    EXPECT_TRUE(Run());
    EXPECT_EQ(before, 5);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(segment, u("Řeka"));
    // A style that equals the standard needs no private copy, so OK takes it out; the standard
    // table is only read.
    EXPECT_TRUE(StoredPrivate().isEmpty()) << StoredPrivate().join(u(" / ")).toStdString();
    EXPECT_EQ(StoredStandard(), QStringList{u("Řeka|Řeka|2|1")});
}

TEST_F(StylesSample, CancelWritesNothingAndReleasesTheLock)
{
    const QStringList standard = StoredStandard();
    const QStringList own = StoredPrivate();
    OnStyles = [&](T& D) {
        Select(D, {Find(D, u("Řeka"))});
        TypeWidth(D, u("7 m"));
        // A changed width and a removal are both pending when the editor is cancelled, and neither
        // may reach the tables.
        D.actRemoveStyleExecute();
        return 0;
    };
    EXPECT_FALSE(Run());
    EXPECT_EQ(StoredStandard(), standard);
    EXPECT_EQ(StoredPrivate(), own);
    EXPECT_FALSE(LockedByMe());
}

// ---- opening and the lock -------------------------------------------------------------------

TEST_F(StylesSample, ATableLockedByAnotherUserShowsTheLockMessageAndOpensNothing)
{
    // The lock is taken on exactly the identity the editor locks: the theme's standard table, with
    // number 0.
    ASSERT_TRUE(Other->Acquire(Db, u("Styles"), TGrfIdt::Make(132, 0, Theme, 0), u("editace"), false));
    EXPECT_FALSE(Run());
    EXPECT_EQ(Opened, 0);
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].contains(u("Petr"))) << Messages[0].toStdString();
    EXPECT_TRUE(Other->Release(Db, u("Styles"), TGrfIdt::Make(132, 0, Theme, 0)));
}

TEST_F(StylesWorld, AMissingPaletteIsInsertedFromTheDefaults)
{
    PutStandard({{"Řeka", "Řeka", 2, 1}});
    OnStyles = [](T&) { return 0; };
    EXPECT_FALSE(Run());
    EXPECT_EQ(Opened, 1);
    // The palette is put in while the editor opens, so it is stored even though the editor was
    // then cancelled.
    IGrfFilePtr f = OpenFile(u("Styles"));
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->ObjectRead(TGrfIdt::Make(130, 0, 0, 0))) << "the palette is there";
}

TEST_F(StylesWorld, APaletteThatCannotBeInsertedEndsTheOpeningAndReleasesTheLock)
{
    PutStandard({{"Řeka", "Řeka", 2, 1}});
    // Created after the styles are written, because it refuses every insertion into the file. The
    // opening then fails on the palette, which still has to be inserted.
    karbo::test::StoreFileExec(Dir.path(), u("CREATE TRIGGER \"RefuseINSERT\" BEFORE INSERT ON \"Styles\" "
                                             "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_FALSE(Run());
    // The failure comes after the lock was taken but before the editor is shown, the point where a
    // lock is easily left behind.
    EXPECT_EQ(Opened, 0);
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].contains(u("Paleta barev"))) << Messages[0].toStdString();
    EXPECT_FALSE(LockedByMe()) << "the lock went with the failed opening";
    // Another user can edit the styles now.
    EXPECT_TRUE(Other->Acquire(Db, u("Styles"), TGrfIdt::Make(132, 0, Theme, 0), u("editace"), false));
}

TEST_F(StylesSample, AWriteThatFailsOnOkReportsAndReleasesTheLock)
{
    // The sample already has a private table, so storing it changes an existing row, and that is
    // what the trigger refuses.
    karbo::test::StoreFileExec(Dir.path(), u("CREATE TRIGGER \"RefuseUPDATE\" BEFORE UPDATE ON \"PrivateStyles\" "
                                             "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    OnStyles = [&](T& D) {
        PVirtualNode dalnice = Find(D, u("Silnice\\Dálnice"));
        Select(D, {dalnice});
        // Marking gives OK something to write; the box for saving as standard is left unticked, so
        // the write goes to the private table.
        D.ToggleMark(dalnice);
        return D.OkClick();
    };
    EXPECT_FALSE(Run());
    // Fatal, because the next line takes the last message and must not do so on an empty list.
    ASSERT_FALSE(Messages.isEmpty());
    EXPECT_TRUE(Messages.last().contains(u("Soukromé styly"))) << Messages.last().toStdString();
    EXPECT_FALSE(LockedByMe()) << "the lock went with the failed write";
}

TEST_F(StylesWorld, AnUnopenableFileRaisesTheOpenError)
{
    // Points the lookup of the private styles at a database the store does not have; the standard
    // file can still be opened, and the message names the private one.
    ActionsAsc->CfgDb = u("NoSuchDatabase");
    EXPECT_FALSE(Run());
    EXPECT_EQ(Opened, 0);
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].contains(u("soubor soukromých stylů"))) << Messages[0].toStdString();
}

TEST_F(StylesSample, TheLayersCommandOpensTheEditor)
{
    Start();
    QAction* a = Action(u("A_EditObjStyles"));
    ASSERT_TRUE(a);
    // The state of the action is refreshed first, since the check below and the trigger both
    // depend on its being enabled: Qt ignores a trigger on a disabled action.
    Gui->UpdateControls();
    EXPECT_TRUE(a->isEnabled()) << a->toolTip().toStdString();
    OnStyles = [](T&) { return 0; };
    a->trigger();
    EXPECT_EQ(Opened, 1);
}

} // namespace objstylesdlgtest
