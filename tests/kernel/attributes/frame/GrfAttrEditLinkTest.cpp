// The in-place editors of the attribute tree offscreen, over a frame whose
// definitions lie in a real store (a palette of 16 colours, a link table,
// point, line and hatch definitions): the controls and values of every
// attribute type, what a change stores and fires, the bounds of number
// edits, clicks and keys, the definition chooser, the dialogs of texts and
// files, and the link's life beside the tree's.
#include "AttrFrameWorld.h"

#include "kernel/attributes/frame/GrfAttrEditLink.h"
#include "kernel/base/Variants.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/controls/CommonDialogs.h"
#include "kernel/controls/Resources.h"
#include "kernel/definitions/ObjHatchDef.h"
#include "kernel/definitions/ObjLineDef.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/objects/ObjPicture.h"
#include "support/LogCapture.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>

namespace grfattreditlinktest {

using namespace attrframetest;

namespace {

// Angles are stored in radians whatever format they are shown in, so the angle rows are written
// with this: Pi / 2 is shown as "90,0" in degrees and Pi as "200,0" in grads.
constexpr double Pi = 3.14159265358979323846;

// The styles of lines that the layer lists, as "name=caption" lines.
const QStringList LineStyles{QStringLiteral("Silnice=Silnice hlavní"), QStringLiteral("Cesta=Polní cesta")};

// Stands in for the graphics layer and answers requests for styles. It also notes how it was
// asked, so that a test can check both the entries and the circumstances of the listing.
class TStyleLayer : public TLayer
{
public:
    // Read as a difference: the test takes the count just before it makes its editor, so listings
    // made earlier, while the object was being shown, do not matter.
    int Calls = 0;
    // The cursor has to be noted from inside the listing, because the hourglass is expected to be
    // gone again once the editor is ready.
    TCursor CursorWhileListing = crDefault;
    void StyleList(QStringList& List, uint8_t Kind) override
    {
        ++Calls;
        CursorWhileListing = Screen::Cursor();
        // Kind 2 alone has styles here. The entries are appended, so whatever the caller put into
        // List beforehand stays in front of them.
        if (Kind == 2)
            List << LineStyles;
    }
};

// Puts back a class creator (or its absence) when the test ends.
class TCreatorGuard
{
public:
    // Takes the creator registered at this moment, so a guard has to be made before the test
    // registers its own creator; otherwise it would save the test's creator and leave it behind.
    explicit TCreatorGuard(const QString& Name) : FName(Name), FSaved(FindClassCreator(Name)) {}
    // An empty saved creator is registered back as well, which is how absence is put back.
    ~TCreatorGuard() { RegisterClassCreator(FName, FSaved); }

private:
    QString FName;
    TClassCreator FSaved;
};

// Two ways lead to an editor here. Focus lets the frame open its own and returns that one. Prepare
// makes a separate link that the frame does not hold and counts its edited events. A test that
// checks Edited therefore needs Prepare, and one about focus, keys or the link's life needs Focus.
class EditWorld : public AttrFrameWorld
{
protected:
    void SetUp() override
    {
        AttrFrameWorld::SetUp();
        // Has to be in place before a test makes an editor of akStyle, whose entries are expected
        // to come from this layer.
        Layers->Grf = Styles;
        // A failed ASSERT in the helper leaves only the helper, but it counts as a fatal failure
        // of SetUp, so GoogleTest does not run the test body over a half-filled store.
        StoreEditDefinitions();
    }

    // Sixteen colours, the links "Druhy" (to a file with point definitions
    // 12 and 3) and "Chybi" (to no file), point definitions 9 and 5, line
    // definitions 7 and 2 and hatch definitions 11 and 4.
    void StoreEditDefinitions()
    {
        const IGrfFilePtr File = OpenFile();
        ASSERT_TRUE(File);
        auto Palette = NewMapObject<TObjPalette>();
        // Opaque greys that grow lighter with the index: entry 1 is 0F0F0F and entry 15 is E1E1E1,
        // since 15 * 15 = 225 still fits into a byte and nothing carries over into the next
        // channel. Sixteen entries make 15 the greatest index, which the colour test relies on.
        for (uint32_t i = 0; i < 16; ++i)
            Palette->ColorAdd(0xFF000000u | (i * 0x0F0F0Fu), QString());
        auto Links = NewMapObject<tObjLinkTable>();
        // The order counts: entry 0 of the link list is the active file, so "Druhy" becomes entry
        // 1, "Chybi" entry 2, and a name that the table lacks lands at entry 3.
        Links->LinkAdd(QStringLiteral("Druhy"), TIdaFullName::Make(grftest::Db, Linked, QString()));
        Links->LinkAdd(QStringLiteral("Chybi"),
                       TIdaFullName::Make(QStringLiteral("NeniDb"), QStringLiteral("Neni"), QString()));
        // In each pair of definitions the greater number is written first. A list that merely kept
        // the order of writing would thus fail DefinitionLists, which expects the numbers
        // ascending.
        std::vector<IMapObjectPtr> defs{Palette, Links, Named(Symbol(9), "Kříž"), Named(Symbol(5), "Kruh")};
        for (const auto& [number, name] : {std::pair{7, "Plot"}, std::pair{2, "Zeď"}}) {
            auto Def = NewMapObject<TObjLineDef>();
            Def->SetNumber(number);
            defs.push_back(Named(Def, name));
        }
        for (const auto& [number, name] : {std::pair{11, "Tráva"}, std::pair{4, "Cihly"}}) {
            auto Def = NewMapObject<TObjHatchDef>();
            Def->SetNumber(number);
            defs.push_back(Named(Def, name));
        }
        for (const IMapObjectPtr& Def : defs)
            ASSERT_TRUE(File->ObjectWrite(Def, false)) << Def->ClassName().toStdString();
        File->Close();
        const IGrfFilePtr Other = OpenFile(Linked);
        ASSERT_TRUE(Other);
        for (const IMapObjectPtr& Def : {IMapObjectPtr(Named(Symbol(12), "Dub")), IMapObjectPtr(Named(Symbol(3), "Lípa"))})
            ASSERT_TRUE(Other->ObjectWrite(Def, false));
        Other->Close();
    }
    template <class T>
    static std::shared_ptr<T> Named(std::shared_ptr<T> Def, const char* Name)
    {
        // The names hold letters outside Latin-1, such as the "ř" of "Kříž", so the bytes of the
        // literal must be read as UTF-8. The object is changed in place and the same pointer is
        // handed back with its own type.
        Def->SetDefName(QString::fromUtf8(Name));
        return Def;
    }

    // A shown frame of Kind over one object of that kind, which first takes
    // the values given.
    IGrfObjectPtr ShowObject(uint8_t Kind, const std::vector<std::pair<TGrfAttrKind, QVariant>>& Values = {})
    {
        MakeFrame({Kind});
        // QWidget::isVisible is true only when the ancestors are shown too, so without this the
        // checks that an editor's controls are visible would fail.
        Frame->show();
        IGrfObjectPtr Obj = NewObject(Kind);
        // The values go into the object and not into the nodes. The nodes are then loaded as
        // asiEquivalent, and a changed state seen later must come from the edit under test.
        for (const auto& [attr, value] : Values)
            Obj->SetAttributeByKind(attr, value);
        Frame->LoadAttrFromObject(Obj);
        return Obj;
    }
    IGrfObjectPtr NewObject(uint8_t Kind) const
    {
        auto Obj = std::dynamic_pointer_cast<IGrfObject>(CreateMapObjectByKind(Kind));
        EXPECT_TRUE(Obj);
        // The same database and table that Prepare hands to its link, so that object and editor
        // refer to one place.
        Obj->SetTable(TIdaFullName::Make(grftest::Db, grftest::Tbl, QString()));
        return Obj;
    }

    // The editor the frame opens when the node takes the focus.
    std::shared_ptr<TGrfAttrEditLink> Focus(PVirtualNode N)
    {
        // The returned pointer shares ownership of the link. A test about the link's life must
        // therefore put it straight into a weak_ptr, or its own copy would keep the link alive.
        TcrTreeView* tree = Frame->trvAttributes;
        tree->scrollTo(tree->IndexOf(N, 1));
        tree->SetFocusedNode(N);
        return Frame->EditLink();
    }

    // An editor made as the frame makes one, whose edited events are counted
    // before the frame handles them.
    std::shared_ptr<TGrfAttrEditLink> Prepare(PVirtualNode N, TGrfAttrEditParams Params)
    {
        auto link = std::make_shared<TGrfAttrEditLink>(ltGrf, grftest::Db, grftest::Tbl, QString(), Params);
        link->SetDefinitionSourceCaption(Frame->DefinitionSourceCaption());
        // Nothing else connects this link with the frame, so the handler passes the event on by
        // hand. The frame then handles the change as it would one from its own editor, and Edited
        // has already been raised when it does.
        link->OnEdited = [this](TCustomVirtualStringTree* Tree, PVirtualNode Node, int Column) {
            ++Edited;
            Frame->trvAttributesEdited(Tree, Node, Column);
        };
        // Keeps the link alive until TearDown. Many tests write Ctl<...>(*Prepare(node), 0) and go
        // on using the control after the returned pointer is gone; without this entry the link
        // would end with that statement. It is added before PrepareEdit, so a link that is refused
        // is kept as well.
        Links.push_back(link);
        // A node without an editor ends here: the caller still gets the link, with no controls in
        // it, and neither bounds nor BeginEdit are applied.
        if (!link->PrepareEdit(Frame->trvAttributes, N, 1))
            return link;
        link->SetBounds(Frame->trvAttributes->GetDisplayRect(N, 1));
        link->BeginEdit();
        return link;
    }
    // Takes the parameters that the frame itself would give for this node. Passing {} to the other
    // overload makes an editor without palette, definitions or sibling units, which several tests
    // use for their "bare" case.
    std::shared_ptr<TGrfAttrEditLink> Prepare(PVirtualNode N) { return Prepare(N, Frame->EditorParams(N)); }

    // The centre of a node's cell in the viewport, after scrolling it in.
    QPoint CellPoint(PVirtualNode N, int Column, int X = -1)
    {
        TcrTreeView* tree = Frame->trvAttributes;
        // Scrolling comes first because the rectangle is in viewport coordinates: one taken before
        // the scroll would point at another row afterwards.
        tree->scrollTo(tree->IndexOf(N, Column));
        const QRect cell = tree->GetDisplayRect(N, Column);
        // A negative X means the middle of the cell. Otherwise X counts pixels from the cell's
        // left edge, so 35 in the value column falls on the second of buttons that are 25 pixels
        // wide.
        return QPoint(X < 0 ? cell.center().x() : cell.left() + X, cell.center().y());
    }

    void TearDown() override
    {
        // The links made here go before the frame's tree does.
        Links.clear();
        AttrFrameWorld::TearDown();
    }

    // Shared with the base's layers through SetUp, so the test can read the counter and the cursor
    // of the very layer that the editor asked.
    std::shared_ptr<TStyleLayer> Styles = std::make_shared<TStyleLayer>();
    // Owners of the links made by Prepare. The frame's own editor is not among them.
    std::vector<std::shared_ptr<TGrfAttrEditLink>> Links;
    // Counts the events of links made by Prepare. An edit in the editor that the frame opened
    // itself does not raise it.
    int Edited = 0;
};

// Gives one letter per button in the order of the bar: "oox" means that the third of three buttons
// is down.
QString ButtonsText(const TGrfAttrToolBar& Bar)
{
    QString s;
    for (int b = 0; b < Bar.ButtonCount(); ++b)
        s += Bar.Button(b)->isChecked() ? u'x' : u'o';
    return s;
}

// What the controls show, control by control: the text of edits, the caption
// of the list's entry ("-" for none), "#" and the index of a palette button,
// "x" or "o" for a check box and for each button of a tool bar.
QString ShownText(const TGrfAttrEditLink& L)
{
    // The parts are joined with "|" in the order of the controls. "5,00|metry" is a number edit
    // followed by a unit list, and "Plot (7)|o" is a definition list followed by a bar with one
    // button that is not down.
    QStringList parts;
    // A control of none of the types tested below gives "?", so an unexpected one breaks the
    // comparison of the text instead of dropping out of it unnoticed.
    for (int i = 0; i < L.EditControlCount(); ++i) {
        QWidget* w = L.GetEditControl(i);
        if (auto* spin = dynamic_cast<TcrSpinEdit*>(w))
            parts << spin->text();
        else if (auto* list = dynamic_cast<TGrfAttrComboBox*>(w))
            parts << (list->currentIndex() < 0 ? QStringLiteral("-") : list->EntryCaption(list->currentIndex()));
        else if (auto* button = dynamic_cast<TGrfAttrColorPaletteButton*>(w))
            parts << QLatin1Char('#') + QString::number(button->ColorIndex());
        else if (auto* check = dynamic_cast<TGrfAttrCheckBox*>(w))
            parts << (check->isChecked() ? QStringLiteral("x") : QStringLiteral("o"));
        else if (auto* edit = dynamic_cast<TGrfAttrComboEdit*>(w))
            parts << edit->text();
        else if (auto* bar = dynamic_cast<TGrfAttrToolBar*>(w))
            parts << ButtonsText(*bar);
        else
            parts << QStringLiteral("?");
    }
    return parts.join(u'|');
}

// Fetches a control with its expected type. A wrong type is reported, but the test goes on with a
// null pointer, since ASSERT cannot be used in a function that returns a value; callers have to
// test the result before they use it.
template <class T>
T* Ctl(const TGrfAttrEditLink& L, int Index)
{
    auto* c = dynamic_cast<T*>(L.GetEditControl(Index));
    EXPECT_TRUE(c) << "control " << Index;
    return c;
}

// One change of a control, as the user makes it.
using TChange = std::function<void(TGrfAttrEditLink&)>;
// Replaces the whole text in one step, which makes one change and so one event, whereas real key
// strokes would make one for each character. The closure keeps the pointer and not the characters,
// so Text must outlive it; a string literal does. On a control that is no line edit it does
// nothing.
TChange Type(int Control, const char* Text)
{
    return [=](TGrfAttrEditLink& L) {
        if (auto* e = dynamic_cast<QLineEdit*>(L.GetEditControl(Control)))
            e->setText(QString::fromUtf8(Text));
    };
}
// Entry is the position in the list, not the stored value, and -1 chooses nothing. The rows name a
// position other than the one shown, because choosing the same entry again would be no change.
TChange Pick(int Control, int Entry)
{
    return [=](TGrfAttrEditLink& L) {
        if (auto* c = Ctl<TGrfAttrComboBox>(L, Control))
            c->setCurrentIndex(Entry);
    };
}
// Acts on control 0, so it suits editors that consist of a tool bar alone. In the editor of a
// definition number the bar is control 1, and the tests of its button reach for it themselves.
TChange Press(int Button)
{
    return [=](TGrfAttrEditLink& L) {
        if (auto* b = Ctl<TGrfAttrToolBar>(L, 0))
            b->Button(Button)->trigger();
    };
}
// click() flips the box as a user's click does, so the result depends on what was shown: the row
// that starts with "x" ends with "o" and stores false.
const TChange Toggle = [](TGrfAttrEditLink& L) {
    if (auto* c = Ctl<TGrfAttrCheckBox>(L, 0))
        c->click();
};
// Uses the default choice of the palette button, which is control 1 of a colour pair. In the row
// for the own outline colour this turns "2|#2" into "-1|#-1".
const TChange NoChange = [](TGrfAttrEditLink& L) {
    if (auto* b = Ctl<TGrfAttrColorPaletteButton>(L, 1))
        b->DoDefaultSelect();
};

// Values whose expectation depends on the machine: "@font0" and "@font1"
// stand for the first two screen fonts.
QVariant Resolve(const QVariant& V)
{
    // Strings alone are looked at; other values pass through unchanged. "@font1" is cut after its
    // fifth character to "1" and gives the second family. If the machine has fewer fonts, value()
    // returns an empty string instead of failing.
    const QString t = V.typeId() == QMetaType::QString ? V.toString() : QString();
    if (t.startsWith(QLatin1String("@font")))
        return QFontDatabase::families().value(t.mid(5).toInt());
    return V;
}

// The type of Expected chooses the comparison, so the way a row writes its number matters. A
// double such as 1.5 * Pi is compared with a tolerance, as it went through a conversion of units.
// Everything else is compared as text, so an int 5 matches a stored value that prints as "5",
// whatever its type.
void ExpectValue(const QVariant& Actual, const QVariant& Expected)
{
    if (Expected.typeId() == QMetaType::Double) {
        EXPECT_NEAR(VarToFloat(Actual), Expected.toDouble(), 1e-9);
    } else {
        EXPECT_EQ(VarToStr(Actual), VarToStr(Expected));
    }
}

// ---- every attribute type -------------------------------------------------------------------

struct TTypeCase
{
    // Becomes part of the test's name, so it has to be unique among the rows and made of letters,
    // digits or underscores, or GoogleTest rejects it.
    const char* Name;
    uint8_t Kind;
    TGrfAttrKind Attr;
    QVariant Initial; // invalid: the new object's own value
    // One for a plain editor, two where a number stands beside a unit list, a palette button or a
    // second list, and where a definition list stands beside its search button.
    int Controls;
    QString ShownBefore;
    // Must fire the edited event exactly once, because the test expects Edited to be 1 right after
    // it.
    TChange Change;
    // Written as a double where the stored number comes from a calculation, for ExpectValue then
    // allows a tolerance; written as int, bool or string where the text must match exactly.
    QVariant Stored;
    QString ShownAfter = {}; // empty: not checked
    // The format in which an angle is shown and typed. The stored value is in radians in all
    // three.
    TSettingMapAngleFormat Angle = safDeg;
    // Values the object takes first.
    std::vector<std::pair<TGrfAttrKind, QVariant>> Before = {};
    // For a type that no object kind carries: the node of this attribute
    // stands for Attr, holding Initial.
    TGrfAttrKind Host = akNone;
};

// GoogleTest finds this by argument lookup and prints the name with a failure. Without it the
// parameter would be shown as raw bytes.
void PrintTo(const TTypeCase& C, std::ostream* Os) { *Os << C.Name; }

class EveryType : public EditWorld, public testing::WithParamInterface<TTypeCase>
{
};

// Follows one row through the whole life of an editor: load the object, prepare, compare what is
// shown, change once, compare what is stored, end, and try the change again. The later checks
// count events from zero, so nothing before the change may fire one.
TEST_P(EveryType, ShowsStoresAndFires)
{
    const TTypeCase& C = GetParam();
    // The format is a static setting that outlives the test. Every row sets it, also those that
    // have nothing to do with angles, so the result does not depend on which row ran before.
    TGrfAttributesFrame::SetSettingAngleFormat(C.Angle);
    std::vector<std::pair<TGrfAttrKind, QVariant>> values = C.Before;
    // The initial value is added after those of Before, so that an attribute depending on a
    // sibling is set last, as the decimal places are after the units. An invalid Initial leaves
    // the new object's own value, and with a host the value goes into the node further down.
    if (C.Initial.isValid() && C.Host == akNone)
        values.emplace_back(C.Attr, Resolve(C.Initial));
    ShowObject(C.Kind, values);
    const PVirtualNode node = Node(C.Kind, C.Host == akNone ? C.Attr : C.Host);
    ASSERT_TRUE(node);
    TGrfAttrNodeRec& rec = *Frame->NodeRec(node);
    // The record is rewritten after loading and before Prepare, since the editor is chosen by the
    // AttrKind found in the record at that time.
    if (C.Host != akNone) {
        rec.AttrKind = C.Attr;
        rec.Value = C.Initial;
    }
    // The starting point for the later check: from asiEquivalent, asiEqChanged can be reached
    // through the change alone.
    ASSERT_EQ(rec.State, asiEquivalent);
    // A copy is needed because rec is a reference to the node's live record, which would change
    // along with the edit.
    const QVariant before = rec.Value;

    const auto link = Prepare(node);
    // Has to stop the test on a mismatch, as the loops below index the controls by the expected
    // count.
    ASSERT_EQ(link->EditControlCount(), C.Controls);
    for (int i = 0; i < C.Controls; ++i)
        EXPECT_TRUE(link->GetEditControl(i)->isVisible()) << i;
    EXPECT_EQ(ShownText(*link), Resolve(C.ShownBefore).toString());
    // Preparing stored nothing and fired nothing.
    EXPECT_EQ(Edited, 0);
    EXPECT_EQ(rec.State, asiEquivalent);
    EXPECT_EQ(VarToStr(rec.Value), VarToStr(before));
    EXPECT_FALSE(rec.Edited);

    C.Change(*link);
    EXPECT_EQ(Edited, 1);
    ExpectValue(rec.Value, Resolve(C.Stored));
    EXPECT_EQ(rec.State, asiEqChanged);
    // ShownAfter is not passed through Resolve, so a row whose result is a font leaves it empty.
    if (!C.ShownAfter.isEmpty()) {
        EXPECT_EQ(ShownText(*link), C.ShownAfter);
    }

    // Ending only hides: the value stays, nothing more is fired.
    EXPECT_TRUE(link->EndEdit());
    // The first call ends the editing; the second finds nothing to end and must say so.
    EXPECT_FALSE(link->EndEdit());
    for (int i = 0; i < C.Controls; ++i)
        EXPECT_FALSE(link->GetEditControl(i)->isVisible()) << i;
    ExpectValue(rec.Value, Resolve(C.Stored));
    EXPECT_EQ(Edited, 1);
    // A change that reaches a hidden control after the end stores nothing.
    const QVariant ended = rec.Value;
    C.Change(*link);
    EXPECT_EQ(VarToStr(rec.Value), VarToStr(ended));
    EXPECT_EQ(Edited, 1);
}

// Some conversions behind the numbers. Opacity is typed in percent and stored from 0 to 255: 50
// gives 127.5, rounded to 128, while -1 is kept as it is. Angles are brought into one full turn:
// -90 degrees becomes 270, that is 1.5 * Pi, and 7 radians become 7 - 2 * Pi, about 0.717. 300
// grads are three quarters of 400, again 1.5 * Pi. A percentage is stored as a factor, so 50 gives
// 0.5.
std::vector<TTypeCase> TypeRows()
{
    // List positions and stored values need not agree. For akLineMode entry 1 stores 2, while for
    // akFillingMode entry 0 stores 0. akLineStartCapZoom packs two choices into one number: 1 +
    // 256 * 2 is shown as "1|2", and choosing 2 in the first list changes the low part and leaves
    // the upper one. A missing style is added after the three regular entries, so entry 2 is still
    // "Cesta".
    return {
        TTypeCase{"Float", 9, akArcAxisB, 5.0, 1, "5,000", Type(0, "7,5"), 7.5},
        TTypeCase{"Boolean", 2, akLineCustomZoomLock, QVariant(), 1, "x", Toggle, false, "o"},
        TTypeCase{"MapSizeToPixels", 2, akLineWidth, "5 m", 2, "5,00|metry", Pick(1, 2), "5 px"},
        TTypeCase{"MapUnit", 2, akLineCustomUnit, 0, 1, "metry", Pick(0, 1), 1},
        TTypeCase{"Color", 2, akLineColor, 3, 2, "3|#3", Type(0, "5"), 5, "5|#5"},
        TTypeCase{"OpacityFifty", 2, akLineOpacity, 255, 1, "100", Type(0, "50"), 128},
        TTypeCase{"AngleDegrees", 4, akTextRotation, Pi / 2, 1, "90,0", Type(0, "-90"), 1.5 * Pi},
        TTypeCase{"AngleRadians", 4, akTextRotation, 1.0, 1, "1,000", Type(0, "7"), 7 - 2 * Pi, "", safRad},
        TTypeCase{"AngleGrads", 4, akTextRotation, Pi, 1, "200,0", Type(0, "300"), 1.5 * Pi, "", safGrad},
        TTypeCase{"Percent", 1, akPointYZoom, 1.5, 1, "150,0", Type(0, "50"), 0.5},
        TTypeCase{"PercentAsSize", 2, akLineCustomZoomWidth, 2.0, 1, "200,0", Type(0, "120"), 1.2},
        TTypeCase{"OwnPenSize", 2, akLineCustomOwnOutlineWidth, "0.5 m", 2, "0,50|metry", Pick(1, 2), "0.5 pt"},
        TTypeCase{"OwnColorNoChange", 2, akLineCustomOwnOutlineColor, 2, 2, "2|#2", NoChange, -1, "-1|#-1"},
        TTypeCase{"OwnOpacityStays", 2, akLineCustomOwnOutlineOpacity, -1, 1, "-1", Type(0, "50"), 128},
        TTypeCase{"OwnOpacityToMinus", 2, akLineCustomOwnOutlineOpacity, 128, 1, "50", Type(0, "-1"), -1},
        TTypeCase{"TextAdaptation", 2, akLineCustomTextAdaptation, 0, 1, "pouze výplň (barvou obrysu)", Pick(0, 1), 1},
        TTypeCase{"StyleChosen", 2, akStyle, "", 1, "Bez stylu", Pick(0, 1), "Silnice", "Silnice hlavní"},
        TTypeCase{"StyleFirstIsNone", 2, akStyle, "Cesta", 1, "Polní cesta", Pick(0, 0), ""},
        TTypeCase{"StyleMissing", 2, akStyle, "Stará", 1, "Stará", Pick(0, 2), "Cesta"},
        TTypeCase{"DefLink", 2, akLineCustomDefLink, "", 1, "Aktivní soubor", Pick(0, 1), "Druhy"},
        TTypeCase{"DefNumber", 2, akLineCustomDefNumber, 7, 2, "Plot (7)|o", Pick(0, 0), 2, "Zeď (2)|o"},
        TTypeCase{"DefNumberNone", 2, akLineCustomDefNumber, 7, 2, "Plot (7)|o", Pick(0, -1), 0, "-|o"},
        TTypeCase{"TextDescription", 4, akTextDescription, "Ahoj", 1, "Ahoj", Type(0, "Nazdar"), "Nazdar"},
        TTypeCase{"DimensionUnits", 6, akDimensionUnits, 3, 1, "m", Pick(0, 5), 5},
        TTypeCase{"DecimalPlaces", 6, akDimensionDecimalPlaces, 2, 1, "2", Type(0, "3"), 3, "", safDeg,
                  {{akDimensionUnits, 3}}},
        TTypeCase{"DimensionArrowStyle", 6, akDimensionArrowStyle, 0, 1, "standardní", Pick(0, 1), 1},
        TTypeCase{"PictureSrcFileName", 2, akPictureSrcFileName, "a.png", 1, "a.png", Type(0, "b.png"), "b.png", "",
                  safDeg, {}, akLabelText},
        TTypeCase{"FontName", 4, akFontName, "@font0", 1, "@font0", Pick(0, 1), "@font1"},
        TTypeCase{"FontStyles", 4, akFontStyles, "B", 1, "xooo", Press(1), "B I", "xxoo"},
        TTypeCase{"FontHorzJustification", 4, akFontHorzJustification, 0, 1, "xoo", Press(2), 2, "oox"},
        TTypeCase{"FontVertJustification", 4, akFontVertJustification, 0, 1, "xooo", Press(3), 3, "ooox"},
        TTypeCase{"DisplayModeOfLines", 2, akLineMode, 1, 1, "standardní", Pick(0, 1), 2, "uživatelský"},
        TTypeCase{"DisplayModeOfAreas", 3, akFillingMode, 1, 1, "standardní", Pick(0, 0), 0, "nezobrazovat"},
        TTypeCase{"DashStyle", 2, akLineDashStyle, 2, 1, "2", Pick(0, 16), 16},
        TTypeCase{"LineCapStyle", 2, akLineStartCapStyle, 0, 1, "0", Pick(0, 18), 18},
        TTypeCase{"LineCapZoom", 2, akLineStartCapZoom, 1 + 256 * 2, 2, "1|2", Pick(0, 2), 2 + 256 * 2},
        TTypeCase{"LineCapShift", 2, akLineStartCapShift, 0, 1, "0", Pick(0, 2), 2},
        TTypeCase{"DashCapStyle", 2, akLineDashCap, 0, 1, "0", Pick(0, 1), 1},
        TTypeCase{"LineLayout", 2, akLineCustomLayout, 0, 1, "oříznutá", Pick(0, 2), 2},
        TTypeCase{"HatchStyle", 3, akFillingHatchStyle, 3, 1, "3", Pick(0, 23), 23},
        TTypeCase{"SymbolRotation", 2, akLabelSymbolRotation, 0, 1, "podle natočení objektu", Pick(0, 2), 2, "", safDeg,
                  {}, akLabelText},
        TTypeCase{"Cross", 2, akCrossOutKind, 0, 1, "Žádné", Pick(0, 3), 3}};
}

INSTANTIATE_TEST_SUITE_P(Types, EveryType, testing::ValuesIn(TypeRows()),
                         [](const testing::TestParamInfo<TTypeCase>& I) { return std::string(I.param.Name); });

// The rows above cover every type that has an editor.
TEST(EveryTypeRows, CoverAllEditedTypes)
{
    // Each row is reduced to the type of its attribute, so several rows of one type count once.
    TGrfAttrTypes covered;
    for (const TTypeCase& c : TypeRows())
        covered.Include(GrfAttrDef(c.Attr).AttrType);
    // Walks the enumeration from atFloat to atCross by number and leaves out atParams. A type
    // added between these two without a row fails here with its number; one added behind atCross
    // is reached only if the upper end is moved as well.
    for (int t = atFloat; t <= atCross; ++t)
        if (t != atParams) {
            EXPECT_TRUE(covered.Contains(TGrfAttrType(t))) << t;
        }
}

// ---- states --------------------------------------------------------------------------------

struct TStateCase
{
    const char* Name;
    // The widths of the loaded lines; a changed state comes from a first edit.
    QStringList Widths;
    // Toggles the node before the editor is made, so the typed number meets a node that already
    // counts as changed.
    bool ChangedFirst;
    // The state remembers whether the loaded objects agreed: two widths, 0.5 m and 0.7 m, lead to
    // asiDiffChanged, although after the edit there is one value for both.
    TGrfAttrStateInternal Expected;
};

void PrintTo(const TStateCase& C, std::ostream* Os) { *Os << C.Name; }

class StateAfterChange : public EditWorld, public testing::WithParamInterface<TStateCase>
{
};

TEST_P(StateAfterChange, BecomesOrStaysChanged)
{
    const TStateCase& C = GetParam();
    MakeFrame({2});
    Frame->show();
    // The objects are loaded one after another into the same frame, and it is the second load with
    // another width that makes the node differ.
    for (const QString& w : C.Widths) {
        IGrfObjectPtr line = NewObject(2);
        line->SetAttributeByKind(akLineWidth, w);
        Frame->LoadAttrFromObject(line);
    }
    const PVirtualNode node = Node(2, akLineWidth);
    if (C.ChangedFirst)
        Frame->ToggleNodeState(node);
    const auto link = Prepare(node);
    Type(0, "3")(*link);
    EXPECT_EQ(Frame->NodeRec(node)->State, C.Expected);
    // The unit comes from the loaded width and stays when just the number is typed. The stored
    // text has a decimal point and no padding, unlike the "3,00" of the edit.
    EXPECT_EQ(VarToStr(Frame->NodeRec(node)->Value), QStringLiteral("3 m"));
    // The same number again leaves the state and fires the event.
    Type(0, "3,00")(*link);
    EXPECT_EQ(Frame->NodeRec(node)->State, C.Expected);
    // "3,00" is a different text from "3" though the number is equal, so the second call still
    // counts as an edit.
    EXPECT_EQ(Edited, 2);
}

INSTANTIATE_TEST_SUITE_P(States, StateAfterChange,
                         testing::Values(TStateCase{"Equivalent", {"0.5 m"}, false, asiEqChanged},
                                         TStateCase{"Different", {"0.5 m", "0.7 m"}, false, asiDiffChanged},
                                         TStateCase{"ChangedStays", {"0.5 m"}, true, asiEqChanged}),
                         [](const testing::TestParamInfo<TStateCase>& I) { return std::string(I.param.Name); });

// ---- the edge cases of the editors -----------------------------------------------------------

TEST_F(EditWorld, TypedOpacityStoresEachStep)
{
    ShowObject(2, {{akLineOpacity, 255}});
    const PVirtualNode node = Node(2, akLineOpacity);
    const auto link = Prepare(node);
    auto* edit = Ctl<TcrSpinEdit>(*link, 0);
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->MaxLength(), 3);
    // The edit shows "100" and takes three characters at most. Without the selection it would be
    // full and refuse the keys; with it the first key replaces the old number.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("50"));
    // One event for "5" and one for "50": the value is stored while it is being typed, not just at
    // the end. The last step leaves 128, the rounded half of 255.
    EXPECT_EQ(Edited, 2);
    EXPECT_EQ(VarToStr(Frame->NodeRec(node)->Value), QStringLiteral("128"));
}

TEST_F(EditWorld, MissingStyleIsRedUnderItsNameAndListedUnderTheHourglass)
{
    ShowObject(2, {{akStyle, QStringLiteral("Stará")}});
    // Showing the object may have asked for the styles already, so the count is taken here and the
    // editor is expected to add exactly one.
    const int calls = Styles->Calls;
    const auto link = Prepare(Node(2, akStyle));
    EXPECT_EQ(Styles->Calls, calls + 1);
    EXPECT_EQ(Styles->CursorWhileListing, crHourGlass);
    // The hourglass must be taken back after the listing, or it would stay on the screen.
    EXPECT_NE(Screen::Cursor(), crHourGlass);
    auto* list = Ctl<TGrfAttrComboBox>(*link, 0);
    ASSERT_TRUE(list);
    // No style, the two styles of the layer and the missing one at the end.
    ASSERT_EQ(list->count(), 4);
    EXPECT_EQ(list->itemText(0), QStringLiteral("Bez stylu=Bez stylu"));
    // Regular entries read "name=caption". The missing style has nothing before the "=", just its
    // old name as the caption.
    EXPECT_EQ(list->itemText(3), QStringLiteral("=Stará"));
    EXPECT_EQ(list->currentIndex(), 3);
    EXPECT_TRUE(list->EntryRed(3));
    EXPECT_FALSE(list->EntryRed(1));
    // The caption starts 4 pixels in, in red.
    QImage image(120, 16, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The painter lives in its own block so that it has finished with the image before the
        // pixels are read.
        QPainter painter(&image);
        list->DrawEntry(painter, 3, image.rect(), false);
    }
    bool red = false;
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 16; ++y)
            EXPECT_NE(image.pixelColor(x, y), QColor(Qt::red));
    // Smoothed letters blend red with the white ground, so a pure red pixel need not exist. A
    // pixel counts as red if its red part is above 200 and its green part below 80, which white
    // and grey fail. The loops stop at the first hit.
    for (int x = 4; x < 120 && !red; ++x)
        for (int y = 0; y < 16 && !red; ++y)
            red = image.pixelColor(x, y).red() > 200 && image.pixelColor(x, y).green() < 80;
    EXPECT_TRUE(red);
}

TEST_F(EditWorld, MapSizeInPixelsKeepsTheNumberThenTakesWholeNumbers)
{
    ShowObject(2, {{akLineWidth, QStringLiteral("5 m")}});
    const PVirtualNode node = Node(2, akLineWidth);
    // This is the frame's own editor, so Edited stays out of the checks and the stored values are
    // read from the node.
    const auto link = Focus(node);
    ASSERT_TRUE(link);
    auto* edit = Ctl<TcrSpinEdit>(*link, 0);
    auto* units = Ctl<TGrfAttrComboBox>(*link, 1);
    ASSERT_TRUE(edit && units);
    EXPECT_EQ(edit->Decimal(), 2);
    EXPECT_DOUBLE_EQ(VarToFloat(edit->MinValue()), 0.01);
    // Entry 2 is pixels. The switch keeps the number 5 and changes the unit, and the bounds of the
    // edit have to follow at once.
    units->setCurrentIndex(2);
    EXPECT_EQ(VarToStr(Frame->NodeRec(node)->Value), QStringLiteral("5 px"));
    EXPECT_EQ(edit->Decimal(), 0);
    EXPECT_DOUBLE_EQ(VarToFloat(edit->MinValue()), 1);
    EXPECT_DOUBLE_EQ(VarToFloat(edit->MaxValue()), 1000);
    EXPECT_DOUBLE_EQ(edit->Increment(), 1);
    // Pixels are whole numbers from 1 to 1000, and what is stored is brought into that range: 0,4
    // rounds to 0 and is raised to 1, 2000 is lowered to 1000, and 7,6 rounds to 8.
    edit->setText(QStringLiteral("0,4"));
    EXPECT_EQ(VarToStr(Frame->NodeRec(node)->Value), QStringLiteral("1 px"));
    edit->setText(QStringLiteral("2000"));
    EXPECT_EQ(VarToStr(Frame->NodeRec(node)->Value), QStringLiteral("1000 px"));
    edit->setText(QStringLiteral("7,6"));
    EXPECT_EQ(VarToStr(Frame->NodeRec(node)->Value), QStringLiteral("8 px"));
}

struct TMapSizeBoundsCase
{
    const char* Name;
    TMapUnit Unit;
    // Chooses among the tables of bounds. Metres have two decimals and a minimum of 0.01 with 0,
    // but three decimals and 0.001 with 1 and 3.
    int Context;
    // Given in the order decimals, minimum, maximum, increment, so {2, 0.01, 1000, 0.1} steps by a
    // tenth.
    TGrfAttrNumBounds Expected;
};

void PrintTo(const TMapSizeBoundsCase& C, std::ostream* Os) { *Os << C.Name; }

class MapSizeBounds : public testing::TestWithParam<TMapSizeBoundsCase>
{
};

// Needs neither frame nor store, as GrfMapSizeBounds works out the bounds from its two arguments.
TEST_P(MapSizeBounds, ByUnitAndContext)
{
    const TMapSizeBoundsCase& C = GetParam();
    const TGrfAttrNumBounds b = GrfMapSizeBounds(C.Unit, C.Context);
    EXPECT_EQ(b.Decimals, C.Expected.Decimals);
    EXPECT_DOUBLE_EQ(b.MinValue, C.Expected.MinValue);
    EXPECT_DOUBLE_EQ(b.MaxValue, C.Expected.MaxValue);
    EXPECT_DOUBLE_EQ(b.Increment, C.Expected.Increment);
}

INSTANTIATE_TEST_SUITE_P(Table, MapSizeBounds,
                         testing::Values(TMapSizeBoundsCase{"MetresInTheMap", muMeter, 0, {2, 0.01, 1000, 0.1}},
                                         TMapSizeBoundsCase{"MetresOfPoints", muMeter, 1, {3, 0.001, 1000, 0.1}},
                                         TMapSizeBoundsCase{"MetresOfHatches", muMeter, 3, {3, 0.001, 1000, 0.1}},
                                         TMapSizeBoundsCase{"Points", muPoint, 0, {1, 0.1, 1000, 0.1}},
                                         TMapSizeBoundsCase{"PixelsOfLines", muPixel, 2, {0, 1, 1000, 1}},
                                         TMapSizeBoundsCase{"Dynamic", muDynamic, 0, {1, 0.01, 1000, 0.1}}),
                         [](const testing::TestParamInfo<TMapSizeBoundsCase>& I) { return std::string(I.param.Name); });

// Whether zero is allowed depends on the attribute and the kind together. The leader lap may be
// zero with kind 6 but not with 0, and the line width with 4 and 7 but not with 2. The arrow size
// shows that kind 6 alone is not enough.
TEST(MapSizeFromZero, DimensionPartsOfOneKindAndPensOfTextsAndPictures)
{
    EXPECT_TRUE(GrfMapSizeFromZero(akDimensionTextSpace, 6));
    EXPECT_TRUE(GrfMapSizeFromZero(akDimensionLeaderRip, 6));
    EXPECT_TRUE(GrfMapSizeFromZero(akDimensionLeaderLap, 6));
    EXPECT_FALSE(GrfMapSizeFromZero(akDimensionLeaderLap, 0));
    EXPECT_TRUE(GrfMapSizeFromZero(akLineWidth, 4));
    EXPECT_TRUE(GrfMapSizeFromZero(akLineWidth, 7));
    EXPECT_FALSE(GrfMapSizeFromZero(akLineWidth, 2));
    EXPECT_FALSE(GrfMapSizeFromZero(akDimensionArrowSize, 6));
}

TEST_F(EditWorld, DimensionRipGoesDownToZero)
{
    ShowObject(6, {{akDimensionLeaderRip, QStringLiteral("2 m")}});
    const auto link = Prepare(Node(6, akDimensionLeaderRip));
    auto* edit = Ctl<TcrSpinEdit>(*link, 0);
    ASSERT_TRUE(edit);
    // Metres would normally start at 0.01 or 0.001. The minimum is 0 here because
    // GrfMapSizeFromZero is true for this attribute and kind 6.
    EXPECT_DOUBLE_EQ(VarToFloat(edit->MinValue()), 0);
    edit->setText(QStringLiteral("0"));
    EXPECT_EQ(VarToStr(Frame->NodeRec(Node(6, akDimensionLeaderRip))->Value), QStringLiteral("0 m"));
}

// The bounds reach two full turns each way in every format: 720 is 2 * 360 and 800 is 2 * 400. For
// radians 4 * Pi is 12.56637..., given as 12.5663, which stays just below it.
TEST(AngleBounds, ByFormatAndTextLength)
{
    const TGrfAttrNumBounds deg = GrfAngleBounds(afDeg), rad = GrfAngleBounds(afRad), grad = GrfAngleBounds(afGrad);
    EXPECT_EQ(deg.Decimals, 1);
    EXPECT_DOUBLE_EQ(deg.MinValue, -720);
    EXPECT_DOUBLE_EQ(deg.Increment, 5);
    EXPECT_EQ(rad.Decimals, 3);
    EXPECT_DOUBLE_EQ(rad.MaxValue, 12.5663);
    EXPECT_DOUBLE_EQ(rad.Increment, 1);
    EXPECT_EQ(grad.Decimals, 1);
    EXPECT_DOUBLE_EQ(grad.MaxValue, 800);
    // Decimals, the longer bound's text and one more: "-12,5663" has 8.
    EXPECT_EQ(GrfNumberMaxLength(3, -12.5663, 12.5663), 12);
    // Two decimals, four characters for "1000" and one more make 7. With no bounds there is no
    // text to measure, and the result is 0.
    EXPECT_EQ(GrfNumberMaxLength(2, 0.01, 1000), 7);
    EXPECT_EQ(GrfNumberMaxLength(0, QVariant(), QVariant()), 0);
}

// ---- own pen sizes: every change of the unit entry ------------------------------------------

struct TPenSwitch
{
    // A std::string because the name is put together at run time; a plain pointer into a temporary
    // would dangle.
    std::string Name;
    // From and To are positions in the unit list and at the same time indices into PenBounds,
    // PenUnits and PenNames.
    int From;
    int To;
};

void PrintTo(const TPenSwitch& C, std::ostream* Os) { *Os << C.Name; }

// The bounds of each entry as the user sees them.
const TGrfAttrNumBounds PenBounds[] = {{0, -1, -1, 1},
                                       {2, 0.01, 1000, 0.1},
                                       {1, 0.1, 1000, 0.1},
                                       {0, 1, 1000, 1},
                                       {1, 0.01, 1000, 0.1}};
// The three arrays run in parallel and in the order of the unit list, entry 0 being the one that
// keeps the size. A new unit has to be put at the same place in all of them, and the loops over 5
// have to grow with it.
const char* const PenUnits[] = {"-", "m", "pt", "px", "dn"};
const char* const PenNames[] = {"Keep", "Metres", "Points", "Pixels", "Dynamic"};

std::vector<TPenSwitch> AllPenSwitches()
{
    // Every ordered pair of different entries, 5 * 4 = 20 cases. Both directions are needed,
    // because going from a low range to a high one is a different problem from coming back.
    std::vector<TPenSwitch> r;
    for (int a = 0; a < 5; ++a)
        for (int b = 0; b < 5; ++b)
            if (a != b)
                r.push_back({std::string(PenNames[a]) + "To" + PenNames[b], a, b});
    return r;
}

class OwnPenSizeSwitch : public EditWorld, public testing::WithParamInterface<TPenSwitch>
{
};

TEST_P(OwnPenSizeSwitch, NeverRaisesAndTakesTheNewBounds)
{
    const TPenSwitch& C = GetParam();
    // The start must lie within the bounds of its own entry: -1 is the one value of the first
    // entry, and 2 fits the other four ranges.
    const QString start = (C.From == 0 ? QStringLiteral("-1 ") : QStringLiteral("2 ")) + QLatin1String(PenUnits[C.From]);
    ShowObject(2, {{akLineCustomOwnOutlineWidth, start}});
    const PVirtualNode node = Node(2, akLineCustomOwnOutlineWidth);
    const auto link = Focus(node);
    ASSERT_TRUE(link);
    auto* edit = Ctl<TcrSpinEdit>(*link, 0);
    auto* units = Ctl<TGrfAttrComboBox>(*link, 1);
    ASSERT_TRUE(edit && units);
    ASSERT_EQ(units->currentIndex(), C.From);
    // The range of entry 0 is -1 to -1 and does not overlap the others. Going up to metres, a new
    // minimum of 0.01 lies above the old maximum; going back, the new maximum of -1 lies below the
    // old minimum. No fixed order of setting the two bounds avoids a crossed range in both
    // directions, so both have to pass without an exception.
    EXPECT_NO_THROW(units->setCurrentIndex(C.To));
    const TGrfAttrNumBounds& b = PenBounds[C.To];
    EXPECT_EQ(edit->Decimal(), b.Decimals);
    EXPECT_DOUBLE_EQ(VarToFloat(edit->MinValue()), b.MinValue);
    EXPECT_DOUBLE_EQ(VarToFloat(edit->MaxValue()), b.MaxValue);
    EXPECT_DOUBLE_EQ(edit->Increment(), b.Increment);
    // The unit alone is checked here; what becomes of the number is left to the tests with fixed
    // values.
    EXPECT_TRUE(VarToStr(Frame->NodeRec(node)->Value).endsWith(QLatin1Char(' ') + QLatin1String(PenUnits[C.To])));
    // The bounds as such, applied straight from one entry's to another's.
    TcrSpinEdit spare;
    const TGrfAttrNumBounds& from = PenBounds[C.From];
    ApplyGrfNumBounds(spare, from.Decimals, from.MinValue, from.MaxValue, from.Increment);
    EXPECT_NO_THROW(ApplyGrfNumBounds(spare, b.Decimals, b.MinValue, b.MaxValue, b.Increment));
    EXPECT_DOUBLE_EQ(VarToFloat(spare.MinValue()), b.MinValue);
}

INSTANTIATE_TEST_SUITE_P(Entries, OwnPenSizeSwitch, testing::ValuesIn(AllPenSwitches()),
                         [](const testing::TestParamInfo<TPenSwitch>& I) { return I.param.Name; });

// ---- decimals of dimensions --------------------------------------------------------------------

TEST_F(EditWorld, DecimalPlacesFollowTheSiblingUnits)
{
    ShowObject(6, {{akDimensionUnits, 3}, {akDimensionDecimalPlaces, 2}});
    const PVirtualNode node = Node(6, akDimensionDecimalPlaces);
    auto* metres = Ctl<TcrSpinEdit>(*Prepare(node), 0);
    ASSERT_TRUE(metres);
    // Units value 3 is metres, for which three decimal places are the most; value 5 below allows
    // six.
    EXPECT_EQ(VarToInt64(metres->MaxValue()), 3);
    EXPECT_EQ(metres->MaxLength(), 1);
    // Written straight into the sibling's record, without any event. The next editor must
    // therefore read the units when its parameters are gathered, and an editor prepared earlier is
    // not expected to follow.
    Frame->NodeRec(Node(6, akDimensionUnits))->Value = 5;
    auto* km = Ctl<TcrSpinEdit>(*Prepare(node), 0);
    ASSERT_TRUE(km);
    EXPECT_EQ(VarToInt64(km->MaxValue()), 6);
    // Without parameters the most is 6.
    auto* bare = Ctl<TcrSpinEdit>(*Prepare(node, {}), 0);
    ASSERT_TRUE(bare);
    EXPECT_EQ(VarToInt64(bare->MaxValue()), 6);
    EXPECT_EQ(VarToInt64(bare->MinValue()), 0);
}

// ---- colour pairs ---------------------------------------------------------------------------

TEST_F(EditWorld, ColourEditAndButtonFollowEachOther)
{
    ShowObject(2, {{akLineColor, 3}});
    const PVirtualNode node = Node(2, akLineColor);
    const auto link = Prepare(node);
    auto* edit = Ctl<TcrSpinEdit>(*link, 0);
    auto* button = Ctl<TGrfAttrColorPaletteButton>(*link, 1);
    ASSERT_TRUE(edit && button);
    EXPECT_EQ(button->PaletteCount(), 16);
    EXPECT_EQ(VarToInt64(edit->MinValue()), 0);
    // The last index of a palette of 16 colours, not their number.
    EXPECT_EQ(VarToInt64(edit->MaxValue()), 15);
    EXPECT_EQ(edit->MaxLength(), 4);
    edit->setText(QStringLiteral("7"));
    EXPECT_EQ(button->ColorIndex(), 7);
    EXPECT_EQ(VarToInt64(Frame->NodeRec(node)->Value), 7);
    button->SetColorIndex(12);
    EXPECT_EQ(edit->text(), QStringLiteral("12"));
    EXPECT_EQ(VarToInt64(Frame->NodeRec(node)->Value), 12);
    // Two changes, two events: one typed and one made through the button. Bringing the other
    // control into line must not fire a second time, or the pair would count four.
    EXPECT_EQ(Edited, 2);
    // An index beyond the palette is stored as the last one, 15.
    edit->setText(QStringLiteral("40"));
    EXPECT_EQ(VarToInt64(Frame->NodeRec(node)->Value), 15);
    // Without a palette the index has no maximum.
    auto* bare = Ctl<TcrSpinEdit>(*Prepare(node, {}), 0);
    ASSERT_TRUE(bare);
    EXPECT_TRUE(VarIsEmpty(bare->MaxValue()));
    EXPECT_EQ(VarToInt64(bare->MinValue()), 0);
}

// ---- definitions ----------------------------------------------------------------------------

struct TDefListCase
{
    const char* Name;
    uint8_t Kind;
    // Number and Link are sibling attributes of one object: the link says in which file the
    // definitions of Number are looked up.
    TGrfAttrKind Number;
    TGrfAttrKind Link;
    QString LinkValue;
    // The items as "number=name", in the order in which the list must show them.
    QStringList Entries;
};

void PrintTo(const TDefListCase& C, std::ostream* Os) { *Os << C.Name; }

class DefinitionLists : public EditWorld, public testing::WithParamInterface<TDefListCase>
{
};

TEST_P(DefinitionLists, InKeyOrderByTheAttributesKind)
{
    const TDefListCase& C = GetParam();
    // The link is set on the object before the editor of the number is made, since the list is
    // filled from the file that the link names.
    ShowObject(C.Kind, {{C.Link, C.LinkValue}});
    const auto link = Prepare(Node(C.Kind, C.Number));
    auto* list = Ctl<TGrfAttrComboBox>(*link, 0);
    ASSERT_TRUE(list);
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries << list->itemText(i);
    // The order is by number and not by text, which would put "12=Dub" before "3=Lípa". A link to
    // a file that does not exist gives an empty list and no failure.
    EXPECT_EQ(entries, C.Entries);
    // Without parameters there is no list.
    auto* bare = Ctl<TGrfAttrComboBox>(*Prepare(Node(C.Kind, C.Number), {}), 0);
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->count(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DefinitionLists,
    testing::Values(TDefListCase{"Points", 1, akPointDefNumber, akPointDefLink, "", {"5=Kruh", "9=Kříž"}},
                    TDefListCase{"PointsLinked", 1, akPointDefNumber, akPointDefLink, "Druhy", {"3=Lípa", "12=Dub"}},
                    TDefListCase{"PointsOfNoFile", 1, akPointDefNumber, akPointDefLink, "Chybi", {}},
                    TDefListCase{"Lines", 2, akLineCustomDefNumber, akLineCustomDefLink, "", {"2=Zeď", "7=Plot"}},
                    TDefListCase{"Hatches", 3, akFillingCustomDefNumber, akFillingCustomDefLink, "",
                                 {"4=Cihly", "11=Tráva"}}),
    [](const testing::TestParamInfo<TDefListCase>& I) { return std::string(I.param.Name); });

TEST_F(EditWorld, DefinitionLinksMarkWhatTheTableLacks)
{
    ShowObject(2, {{akLineCustomDefLink, QStringLiteral("Zmizelo")}});
    const auto link = Prepare(Node(2, akLineCustomDefLink));
    auto* list = Ctl<TGrfAttrComboBox>(*link, 0);
    ASSERT_TRUE(list);
    // The active file, the two links of the table and the object's own link, which the table does
    // not have and which is therefore added at the end and marked.
    ASSERT_EQ(list->count(), 4);
    EXPECT_EQ(list->itemText(0), QStringLiteral("Aktivní soubor"));
    EXPECT_EQ(list->itemText(1), QStringLiteral("Druhy"));
    EXPECT_EQ(list->itemText(3), QStringLiteral("Zmizelo"));
    EXPECT_EQ(list->currentIndex(), 3);
    EXPECT_TRUE(list->EntryRed(3));
    EXPECT_FALSE(list->EntryRed(1));
    EXPECT_FALSE(list->EntryRed(0));
}

TEST_F(EditWorld, SearchButtonChoosesThroughTheChooser)
{
    const TCreatorGuard guard(QStringLiteral("TDefSelectDlg"));
    QVariantMap asked;
    // Plays the dialog: it keeps a copy of what it was asked and writes its choice back into the
    // same map. The editor reads the chosen number from there when the creator returns true.
    RegisterClassCreator(QStringLiteral("TDefSelectDlg"), [&](QVariantMap& Params) {
        asked = Params;
        Params[QStringLiteral("DefNumber")] = 5;
        return true;
    });
    ShowObject(1, {{akPointDefNumber, 9}});
    const PVirtualNode node = Node(1, akPointDefNumber);
    const auto link = Prepare(node);
    auto* bar = Ctl<TGrfAttrToolBar>(*link, 1);
    ASSERT_TRUE(bar);
    ASSERT_EQ(bar->ButtonCount(), 1);
    EXPECT_EQ(bar->Button(0)->toolTip(), QStringLiteral("Vyhledání definice"));
    ASSERT_TRUE(bar->Button(0)->isEnabled());
    bar->Button(0)->trigger();
    EXPECT_EQ(asked.value(QStringLiteral("DatabaseName")).toString(), grftest::Db);
    EXPECT_EQ(asked.value(QStringLiteral("TableName")).toString(), grftest::Tbl);
    EXPECT_EQ(asked.value(QStringLiteral("DefKind")).toInt(), 134);
    EXPECT_EQ(asked.value(QStringLiteral("DefNumber")).toInt(), 9);
    EXPECT_EQ(VarToInt64(Frame->NodeRec(node)->Value), 5);
    // The chosen number reaches the list as well, which now shows the entry of definition 5. That
    // update must not count as an edit of its own, so Edited is still 1.
    EXPECT_EQ(ShownText(*link), QStringLiteral("Kruh (5)|o"));
    EXPECT_EQ(Edited, 1);
    // A refused choice changes nothing.
    RegisterClassCreator(QStringLiteral("TDefSelectDlg"), [](QVariantMap&) { return false; });
    bar->Button(0)->trigger();
    EXPECT_EQ(VarToInt64(Frame->NodeRec(node)->Value), 5);
    EXPECT_EQ(Edited, 1);
}

TEST_F(EditWorld, SearchButtonIsDisabledWithoutAChooser)
{
    const TCreatorGuard guard(QStringLiteral("TDefSelectDlg"));
    // An empty creator stands for no chooser at all. It is registered before Prepare because the
    // button is expected to be disabled in the editor as soon as it is made.
    RegisterClassCreator(QStringLiteral("TDefSelectDlg"), TClassCreator());
    ShowObject(1, {{akPointDefNumber, 9}});
    auto* bar = Ctl<TGrfAttrToolBar>(*Prepare(Node(1, akPointDefNumber)), 1);
    ASSERT_TRUE(bar);
    EXPECT_FALSE(bar->Button(0)->isEnabled());
}

// ---- nodes without an editor ------------------------------------------------------------------

TEST_F(EditWorld, NodesWithoutAnEditorAreLoggedAndGetNoControl)
{
    // Made before the frame and the links, so that whatever they log as an error is caught.
    const karbo::test::LogCapture log;
    ShowObject(2);
    // The parent of an attribute node is a group, which has no value to edit.
    const PVirtualNode group = Node(2, akCrossOutKind)->Parent;
    const auto first = Prepare(group);
    EXPECT_EQ(first->EditControlCount(), 0);
    const PVirtualNode node = Node(2, akLineWidth);
    Frame->NodeRec(node)->AttrKind = akPointParams;
    const auto second = Prepare(node);
    EXPECT_EQ(second->EditControlCount(), 0);
    // Puts the node's own kind back, so that later work on the tree does not meet the borrowed
    // one.
    Frame->NodeRec(node)->AttrKind = akLineWidth;
    // The whole list is compared, so a further error line would fail too. The line for the group
    // has node type 2 and no attribute; the one for the attribute node has type 3 and names it.
    EXPECT_EQ(log.Lines(mtErr),
              QStringList({QStringLiteral("Metod: TGrfAttrEditLink.Create, Msg: Not implemented - NodeType: 2, "
                                          "ObjKind: Linie"),
                           QStringLiteral("Metod: TGrfAttrEditLink.Create, Msg: Not implemented - NodeType: 3, "
                                          "ObjKind: Linie, AttrKind: Parameters")}));
    EXPECT_EQ(Edited, 0);
}

// ---- dialogs --------------------------------------------------------------------------------

TEST_F(EditWorld, TextButtonOpensTheMemoDialog)
{
    const auto saved = TInputEditDlg::OnShownForTest;
    // The hook is static and holds references to locals of this test. The guard puts the old one
    // back on every way out, also after a failed ASSERT.
    const auto restore = qScopeGuard([&] { TInputEditDlg::OnShownForTest = saved; });
    QString caption;
    QSize memo;
    TInputEditDlg::OnShownForTest = [&](TInputEditDlg& D) {
        caption = D.windowTitle();
        auto* text = qobject_cast<QPlainTextEdit*>(D.RowControl(0));
        if (text) {
            memo = text->size();
            EXPECT_EQ(text->toPlainText(), QStringLiteral("Ahoj"));
            text->setPlainText(QStringLiteral("Dva\nřádky"));
        }
        // Clicking Ok closes the dialog from within the hook. Without it the dialog would stay
        // open and the button click below would not return.
        D.OkBtn()->click();
    };
    ShowObject(4, {{akTextDescription, QStringLiteral("Ahoj")}});
    const PVirtualNode node = Node(4, akTextDescription);
    const auto link = Prepare(node);
    auto* edit = Ctl<TGrfAttrComboEdit>(*link, 0);
    ASSERT_TRUE(edit);
    // Returns after the dialog has closed, so caption and memo are filled and the text is stored
    // by the time of the checks.
    edit->Button()->Click();
    EXPECT_EQ(caption, QStringLiteral("Vložení textu"));
    EXPECT_EQ(memo, QSize(200, 100));
    // The line break survives into the stored value although the editor in the tree is a single
    // line.
    EXPECT_EQ(VarToStr(Frame->NodeRec(node)->Value), QStringLiteral("Dva\nřádky"));
}

TEST_F(EditWorld, FileButtonOpensTheSharedDialog)
{
    const auto saved = TAplikRes::ExecDialog;
    const auto restore = qScopeGuard([&] { TAplikRes::ExecDialog = saved; });
    std::unique_ptr<TAplikRes> ownRes;
    // An instance is made for this test if there is none yet; an existing one is left alone and
    // used.
    if (!AplikRes())
        ownRes = std::make_unique<TAplikRes>();
    const karbo::test::TempDir dir;
    const QString file = dir.file(QStringLiteral("obrazek.png"));
    QFile touched(file);
    ASSERT_TRUE(touched.open(QIODevice::WriteOnly));
    touched.close();
    // Takes the place of running the dialog, so nothing waits for a user: the file is selected and
    // the choice accepted. The cast holds because the button pressed in this test opens a file
    // dialog.
    TAplikRes::ExecDialog = [&](QDialog& D) {
        static_cast<QFileDialog&>(D).selectFile(file);
        return int(QDialog::Accepted);
    };
    // No object kind carries the source file: a node stands in for it.
    ShowObject(2);
    const PVirtualNode node = Node(2, akLabelText);
    // The kind is changed before Prepare, which chooses the editor by it.
    Frame->NodeRec(node)->AttrKind = akPictureSrcFileName;
    const auto link = Prepare(node);
    auto* edit = Ctl<TGrfAttrComboEdit>(*link, 0);
    ASSERT_TRUE(edit);
    edit->Button()->Click();
    EXPECT_EQ(VarToStr(Frame->NodeRec(node)->Value), file);
    EXPECT_EQ(Edited, 1);
}

// ---- clicks and keys through the frame ---------------------------------------------------------

class FrameEditing : public EditWorld
{
protected:
    // The window active and the user in the value column (the tree that
    // first takes the focus stands on its first column).
    void Activate()
    {
        Frame->activateWindow();
        // A widget has the keyboard focus only in an active window, so the checks of hasFocus and
        // the keys depend on this wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(Frame));
        Frame->trvAttributes->SetFocusedColumn(1);
    }
};

TEST_F(FrameEditing, ClickOnABooleanValueTogglesItOnce)
{
    ShowObject(2);
    Activate();
    const PVirtualNode node = Node(2, akLineCustomZoomLock);
    // The start has to be True, or the False after the click would prove nothing.
    ASSERT_EQ(VarToStr(Frame->NodeRec(node)->Value), QStringLiteral("True"));
    // One click does three things: it focuses the node, opens the editor and flips the box. If the
    // tree and the new editor both acted on it, the value would be back at True.
    QTest::mouseClick(Frame->trvAttributes->viewport(), Qt::LeftButton, Qt::NoModifier, CellPoint(node, 1));
    EXPECT_EQ(Frame->trvAttributes->FocusedNode(), node);
    ASSERT_TRUE(Frame->EditLink());
    EXPECT_EQ(ShownText(*Frame->EditLink()), QStringLiteral("o"));
    EXPECT_EQ(VarToStr(Frame->NodeRec(node)->Value), QStringLiteral("False"));
    EXPECT_EQ(Frame->NodeRec(node)->State, asiEqChanged);
    // A click on the name opens the editor without touching the value.
    const PVirtualNode other = Node(2, akCrossOutKind);
    // The focus first goes to another node, so that the click on the name really opens the editor
    // of the Boolean anew. 40 pixels into column 0 lies on the name.
    QTest::mouseClick(Frame->trvAttributes->viewport(), Qt::LeftButton, Qt::NoModifier, CellPoint(other, 0, 40));
    QTest::mouseClick(Frame->trvAttributes->viewport(), Qt::LeftButton, Qt::NoModifier, CellPoint(node, 0, 40));
    EXPECT_EQ(Frame->trvAttributes->FocusedNode(), node);
    EXPECT_EQ(VarToStr(Frame->NodeRec(node)->Value), QStringLiteral("False"));
}

TEST_F(FrameEditing, ClicksOnStyleAndJustificationButtons)
{
    ShowObject(4, {{akFontStyles, QString()}, {akFontHorzJustification, 0}});
    Activate();
    const PVirtualNode styles = Node(4, akFontStyles);
    // The buttons are 25 pixels wide, so 25 + 10 is ten pixels into the second one, italics. The
    // same click has to open the editor and press the button.
    QTest::mouseClick(Frame->trvAttributes->viewport(), Qt::LeftButton, Qt::NoModifier, CellPoint(styles, 1, 25 + 10));
    EXPECT_EQ(VarToStr(Frame->NodeRec(styles)->Value), QStringLiteral("I"));
    EXPECT_EQ(Frame->NodeRec(styles)->State, asiEqChanged);
    ASSERT_TRUE(Frame->EditLink());
    auto* bar = Ctl<TGrfAttrToolBar>(*Frame->EditLink(), 0);
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->Button(1)->toolTip(), QStringLiteral("Styl písma - kurzíva"));
    const PVirtualNode horz = Node(4, akFontHorzJustification);
    // Two buttons and ten pixels: the third button, whose value is 2.
    QTest::mouseClick(Frame->trvAttributes->viewport(), Qt::LeftButton, Qt::NoModifier, CellPoint(horz, 1, 50 + 10));
    EXPECT_EQ(VarToStr(Frame->NodeRec(horz)->Value), QStringLiteral("2"));
    ASSERT_TRUE(Frame->EditLink());
    EXPECT_EQ(ShownText(*Frame->EditLink()), QStringLiteral("oox"));
}

TEST_F(FrameEditing, ArrowingWithThePointerOverTheValuesChangesNothing)
{
    ShowObject(4, {{akFontStyles, QStringLiteral("B")}, {akFontHorzJustification, 1}, {akFontVertJustification, 2},
                   {akFontName, QFontDatabase::families().value(0)}});
    Activate();
    TcrTreeView* tree = Frame->trvAttributes;
    const PVirtualNode styles = Node(4, akFontStyles);
    // The pointer rests over the first buttons of the value column.
    QTest::mouseMove(tree->viewport(), CellPoint(styles, 1, 5));
    ASSERT_TRUE(Node(4, akFontSkew));
    ASSERT_TRUE(Focus(Node(4, akFontSkew)));
    std::vector<QString> before;
    for (const TGrfAttrKind k : {akFontStyles, akFontHorzJustification, akFontVertJustification})
        before.push_back(VarToStr(Frame->NodeRec(Node(4, k))->Value));
    PVirtualNode last = nullptr;
    // Three steps down and three back up, so the editors on the way are opened from both
    // directions.
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up}) {
        // Fetched anew in every round, because each move opens another editor. The local copy also
        // keeps the old link alive until its key press has been dealt with.
        const auto link = Frame->EditLink();
        ASSERT_TRUE(link);
        QWidget* control = link->GetEditControl(0);
        last = tree->FocusedNode();
        QTest::keyClick(control, key);
        EXPECT_NE(tree->FocusedNode(), last);
        ASSERT_TRUE(Frame->EditLink());
        EXPECT_EQ(Frame->EditLink()->Node(), tree->FocusedNode());
    }
    int i = 0;
    for (const TGrfAttrKind k : {akFontStyles, akFontHorzJustification, akFontVertJustification}) {
        EXPECT_EQ(VarToStr(Frame->NodeRec(Node(4, k))->Value), before[size_t(i++)]);
        // Equal values are not enough: a button pressed twice would restore the value but leave
        // the node marked as changed.
        EXPECT_EQ(Frame->NodeRec(Node(4, k))->State, asiEquivalent);
    }
}

TEST_F(FrameEditing, ArrowingOverABooleanWithThePointerOverItsValueKeepsIt)
{
    ShowObject(2);
    Activate();
    TcrTreeView* tree = Frame->trvAttributes;
    const PVirtualNode lock = Node(2, akLineCustomZoomLock);
    // The route depends on the order of the rows: the lock must lie between the length and the
    // unit, so that two steps down cross it and two steps up cross it again.
    ASSERT_EQ(tree->GetPreviousVisible(lock), Node(2, akLineCustomZoomLength));
    ASSERT_EQ(tree->GetNextVisible(lock), Node(2, akLineCustomUnit));
    QTest::mouseMove(tree->viewport(), CellPoint(lock, 1, 8));
    ASSERT_TRUE(Focus(Node(2, akLineCustomZoomLength)));
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Up}) {
        const auto link = Frame->EditLink();
        ASSERT_TRUE(link);
        QTest::keyClick(link->GetEditControl(0), key);
    }
    EXPECT_EQ(tree->FocusedNode(), Node(2, akLineCustomZoomLength));
    EXPECT_EQ(VarToStr(Frame->NodeRec(lock)->Value), QStringLiteral("True"));
    EXPECT_EQ(Frame->NodeRec(lock)->State, asiEquivalent);
}

TEST_F(FrameEditing, UpAndDownMoveTheFocusShiftKeepsTheControlsOwn)
{
    ShowObject(2, {{akLineWidth, QStringLiteral("2 m")}, {akLineOpacity, 255}});
    Activate();
    TcrTreeView* tree = Frame->trvAttributes;
    const PVirtualNode width = Node(2, akLineWidth);
    const auto link = Focus(width);
    ASSERT_TRUE(link);
    auto* edit = Ctl<TcrSpinEdit>(*link, 0);
    ASSERT_TRUE(edit);
    EXPECT_TRUE(edit->hasFocus());
    // Shift+Up steps the number; the focus stays.
    QTest::keyClick(edit, Qt::Key_Up, Qt::ShiftModifier);
    // With Shift the key belongs to the number edit and adds one increment of 0.1, so 2 m becomes
    // 2.1 m. Without Shift the same key moves the focus.
    EXPECT_EQ(tree->FocusedNode(), width);
    EXPECT_EQ(VarToStr(Frame->NodeRec(width)->Value), QStringLiteral("2.1 m"));
    // Down goes to the next node and opens its editor there.
    const PVirtualNode next = tree->GetNextVisible(width);
    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_EQ(tree->FocusedNode(), next);
    ASSERT_TRUE(Frame->EditLink());
    EXPECT_EQ(Frame->EditLink()->Node(), next);
    EXPECT_TRUE(Frame->EditLink()->GetEditControl(0)->hasFocus());
    QTest::keyClick(Frame->EditLink()->GetEditControl(0), Qt::Key_Up);
    EXPECT_EQ(tree->FocusedNode(), width);
    ASSERT_TRUE(Frame->EditLink());
    EXPECT_EQ(Frame->EditLink()->Node(), width);
    // The plain Up that led back here must not have stepped the number as well.
    EXPECT_EQ(VarToStr(Frame->NodeRec(width)->Value), QStringLiteral("2.1 m"));
    // Shift+Tab gives the name column.
    QTest::keyClick(Frame->EditLink()->GetEditControl(0), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(tree->FocusedColumn(), 0);
    EXPECT_TRUE(tree->hasFocus());
    tree->SetFocusedColumn(1);
}

TEST_F(FrameEditing, HeldButtonKeepsTheEditorAndReleaseLetsGo)
{
    ShowObject(2, {{akLineWidth, QStringLiteral("2 m")}});
    Activate();
    TcrTreeView* tree = Frame->trvAttributes;
    const PVirtualNode width = Node(2, akLineWidth);
    const auto link = Focus(width);
    ASSERT_TRUE(link);
    QTest::mousePress(tree->viewport(), Qt::LeftButton, Qt::NoModifier, CellPoint(width, 0, 40));
    // While the mouse button is down the end of editing is merely pending: the link reports
    // Stopping, but the tree is still editing with the same link. The press is on the name of the
    // node being edited, so the release has nothing to end and the editor stays.
    EXPECT_TRUE(link->Stopping());
    EXPECT_TRUE(tree->IsEditing());
    EXPECT_EQ(Frame->EditLink(), link);
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, Qt::NoModifier, CellPoint(width, 0, 40));
    EXPECT_FALSE(link->Stopping());
    EXPECT_EQ(Frame->EditLink(), link);
    EXPECT_TRUE(link->GetEditControl(0)->isVisible());
}

// ---- life beside the tree -------------------------------------------------------------------

TEST_F(FrameEditing, TheLinkAndItsControlsGoWithTheTree)
{
    ShowObject(2, {{akLineWidth, QStringLiteral("2 m")}});
    // The result goes straight into a weak_ptr, so the test itself does not keep the link alive.
    // The QPointer below does the same for the control and turns null once the widget is deleted.
    std::weak_ptr<TGrfAttrEditLink> weak = Focus(Node(2, akLineWidth));
    ASSERT_FALSE(weak.expired());
    QPointer<QWidget> control = weak.lock()->GetEditControl(0);
    ASSERT_TRUE(control);
    delete Frame;
    // The frame is gone, so the pointer is cleared before anything later, such as TearDown, can
    // use it.
    Frame = nullptr;
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(control.isNull());
}

TEST_F(FrameEditing, EndedLinksLetTheirControlsGo)
{
    ShowObject(2, {{akLineWidth, QStringLiteral("2 m")}, {akLineOpacity, 255}});
    std::weak_ptr<TGrfAttrEditLink> weak = Focus(Node(2, akLineWidth));
    QPointer<QWidget> control = weak.lock()->GetEditControl(0);
    Focus(Node(2, akLineOpacity));
    // The link goes at once when the next editor opens, but its control outlives it for a while,
    // hidden. That matters when the control is still handling the very event that moved the focus.
    EXPECT_TRUE(weak.expired());
    ASSERT_TRUE(control);
    EXPECT_FALSE(control->isVisible());
    // Deferred deletions wait as posted events for an event loop, and none runs here, so they are
    // delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(control.isNull());
}

} // namespace

} // namespace grfattreditlinktest
