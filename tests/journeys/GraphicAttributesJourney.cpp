// The administrator logs in, makes a graphic file of his own with a level
// of his own active and starts drawing an object from "Objekt → Tvorba
// objektu": the "Grafické atributy" tool bar comes up with the attributes of
// the new object's kind, its value controls enabled exactly as the level
// lets him change them; the drawing is broken off and the bar's items fall
// disabled. In "Nástroje → Aktivní soubor → Editor definic" he adds two
// point symbols, their frames typed and their strokes drawn by mouse in the
// definition editor; the find command opens the grid of samples, where he
// narrows it by number, clicks the tile and confirms: the definitions
// dialog shows the chosen definition. He then edits a point definition: a
// click selects one stroke in the editor's window and its object list,
// "Nástroje → Editace grafických atributů ..." gives it a new width typed
// into the tree of attributes, and OK stores the definition in the file:
// opened again, the editor's attributes dialog shows the new width for that
// stroke only. Drawing a point at last, he types into the bar's definition
// list a number that is no definition of the file: a message refuses it and
// the point keeps its definition; the number 7 gives it "Kříž".
#include "journeys/Journey.h"

#include "kernel/attributes/GrfAttrDefDlg.h"
#include "kernel/attributes/frame/GrfAttributesFrame.h"
#include "kernel/attributes/toolbar/DefSelectDlg.h"
#include "kernel/attributes/toolbar/TbGrfAttributes.h"
#include "kernel/attributes/frame/GrfAttrEditControls.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/definitions/editor/ObjDefDlg.h"
#include "kernel/definitions/editor/ObjDefGUI.h"
#include "kernel/definitions/editor/TwDefList.h"
#include "kernel/base/EditModesIntf.h"
#include "kernel/base/OperatingModeIntf.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/gui/MapGUI.h"
#include "kernel/objects/GrfObject.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

namespace graphicattributesjourney {

using journey::CreateGraphicFile;
using journey::AddLevelByHand;
using journey::TJourney;
using journey::TScript;
using journey::ShownPenWidth;

TTwDefList* DefList()
{
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    return gui ? qobject_cast<TTwDefList*>(gui->FindToolWindow(TTwDefList::staticMetaObject)) : nullptr;
}

TTbGrfAttributes* AttributesBar()
{
    auto* gui = dynamic_cast<TMapGUI*>(Map ? Map->GetGUI().get() : nullptr);
    return gui ? dynamic_cast<TTbGrfAttributes*>(gui->FindToolBar(TTbGrfAttributes::staticMetaObject)) : nullptr;
}

// The running edit mode, as the bar follows it.
IOMEdit* RunningEdit()
{
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    return omd ? dynamic_cast<IOMEdit*>(omd->RunningActiveMode().get()) : nullptr;
}

// The bar's list of the point's definitions.
TGrfAttrComboBox* DefinitionList()
{
    TTbGrfAttributes* bar = AttributesBar();
    auto* item = bar ? dynamic_cast<TGrfAttrComboItem*>(bar->ValueItem(akPointDefNumber, 3)) : nullptr;
    return item ? item->Combo() : nullptr;
}

// The definition number of the point being drawn; -1 without one.
int PointDefinition()
{
    IOMEdit* edit = RunningEdit();
    const IGrfObjectPtr obj = edit ? edit->GetGrfObject() : nullptr;
    return obj ? obj->GetAttributeByKind(akPointDefNumber).toInt() : -1;
}

// Opens the definition of the focused row of the definitions list with a
// double click, as a person does.
void DoubleClickFocusedRow(QPointer<TcrTreeView> Rows)
{
    QTimer::singleShot(0, qApp, [Rows] {
        if (Rows && Rows->FocusedNode())
            QTest::mouseDClick(Rows->viewport(), Qt::LeftButton, {},
                               Rows->GetDisplayRect(Rows->FocusedNode(), 1).center());
    });
}

// The editor's own selection mode runs and its object list shows Count objects.
bool EditorReady(int Count)
{
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    TTwDefList* list = DefList();
    return ActiveObjDefDlg && omd && omd->ActiveMode() == omGrfSelect && list &&
           int(list->Tree->RootNodeCount()) == Count;
}

// Clicks the open editor's window at At (metres from the definition's
// origin); ends when object Index alone is selected.
TScript SelectStroke(TJourney& J, TMapCoordF At, int Index)
{
    QTimer::singleShot(0, qApp, [At] {
        if (TObjDefDlg* dlg = ActiveObjDefDlg) {
            const TMapCoordF p{DefOrigin.Y + At.Y, DefOrigin.X + At.X};
            QTest::mouseClick(dlg->PaintPnl, Qt::LeftButton, {}, dlg->Window().GetProjection()->TransformR2W(p));
        }
    });
    auto selected = J.UntilTrue(QStringLiteral("stroke %1 selected").arg(Index + 1), [Index] {
        return ActiveObjDefDlg && ActiveObjDefDlg->GetSelected() == QList<int>{Index};
    });
    co_await selected;
}

// The pen's width of the stroke at At as "Nástroje → Editace grafických
// atributů ..." of the editor shows it; the dialog is left with Escape.
TScript ReadStrokeWidth(TJourney& J, QWidget* Editor, TMapCoordF At, int Index, QStringList& Widths)
{
    auto selected = SelectStroke(J, At, Index);
    co_await selected;
    J.ChooseWindowMenu(Editor, {QStringLiteral("Nástroje"), QStringLiteral("Editace grafických atributů ...")});
    auto shown = J.Window(QStringLiteral("Nastavení grafických atributů"));
    QWidget* attr = co_await shown;
    QPointer<TcrTreeView> tree = attr->findChild<TcrTreeView*>(QStringLiteral("trvAttributes"));
    auto filled =
        J.UntilTrue(QStringLiteral("the stroke's width shown"), [tree] { return !ShownPenWidth(tree).isEmpty(); });
    co_await filled;
    Widths << ShownPenWidth(tree);
    J.Key(attr, Qt::Key_Escape);
    auto gone = J.Gone(QStringLiteral("Nastavení grafických atributů"));
    co_await gone;
}

// "Režimy → Přerušit režim"; a question about the object drawn is answered
// with Answer.
TScript BreakOffDrawing(TJourney& J, QString Answer)
{
    J.ChooseMenu({QStringLiteral("Režimy"), QStringLiteral("Přerušit režim")});
    auto ended = J.UntilTrue(QStringLiteral("the drawing broken off"), [] {
        if (QWidget* question = QApplication::activeModalWidget();
            question && !TJourney::MessageText(question).isEmpty())
            return true;
        const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
        return omd && omd->ActiveAction() != dbaCreate;
    });
    co_await ended;
    if (QWidget* question = QApplication::activeModalWidget(); question && !TJourney::MessageText(question).isEmpty())
        J.Click(question, Answer);
}

TEST(GraphicAttributesJourney, TheBarShowsTheDrawnObjectsAttributesAndTheFindChoosesADefinitionBySight)
{
    TJourney j;
    // The number the list lacks is refused.
    j.ExpectInLog(QStringLiteral("v seznamu definic není"));
    QString title;
    int objKind = 0;
    uint8_t editedKind = 0;
    int shownValues = 0;
    int valuesAsAllowed = 0;
    int values = 0;
    bool disabledAfter = false;
    QString selectTitle;
    int32_t chosen = 0;
    QString listRows;
    bool singleEditing = false;
    QStringList storedWidths;
    int pointNumberBefore = -1;
    int pointNumberRefused = -1;
    QString refusal;
    QString listAfterRefusal;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto noticeShown = J.Message(QStringLiteral("KARBOLINEX_ADMIN_PASSWORD"));
        QWidget* notice = co_await noticeShown;
        J.Click(notice, QStringLiteral("Ok"));
        auto loggedIn = J.LogIn(TJourney::FirstPassword);
        co_await loggedIn;
        auto mapWindowUp =
            J.UntilTrue(QStringLiteral("the first map window"), [] { return TJourney::ActiveMapWindow() != nullptr; });
        co_await mapWindowUp;
        auto file = CreateGraphicFile(J, QStringLiteral("ATRIBUTY"));
        co_await file;
        auto levelAdded = AddLevelByHand(J, 100, QStringLiteral("Místní data\\Body"));
        co_await levelAdded;
        // Objects are drawn from the selection mode.
        auto selecting = journey::ChooseSelectionMode(J);
        co_await selecting;

        J.ChooseMenu({QStringLiteral("Objekt"), QStringLiteral("Tvorba objektu")});
        auto barUp = J.UntilTrue(QStringLiteral("the attributes bar with the new object"), [] {
            TTbGrfAttributes* bar = AttributesBar();
            return bar && RunningEdit() && RunningEdit()->GetGrfObject() && bar->ToolBar()->isVisible() &&
                   bar->LastOMT >= omEditPoint && bar->LastOMT <= omEditGroup && !bar->Items().isEmpty();
        });
        co_await barUp;
        TTbGrfAttributes* bar = AttributesBar();
        title = bar->ToolBar()->windowTitle();
        objKind = bar->LastObjKind;
        editedKind = RunningEdit()->GetGrfObject()->GetIdt().Kind;
        // The value controls follow what the level lets the user change.
        const bool allowed = RunningEdit()->GetAllowEditAttributes();
        for (QAction* item : bar->Items())
            if (GrfAttrItemTag(item).Role == irValue && GrfAttrItemTag(item).Kind != akStyle) {
                ++values;
                shownValues += item->isVisible();
                valuesAsAllowed += item->isEnabled() == allowed;
            }

        auto ended = BreakOffDrawing(J, QStringLiteral("Ano"));
        co_await ended;
        auto disabled = J.UntilTrue(QStringLiteral("the bar's items disabled"), [] {
            TTbGrfAttributes* bar = AttributesBar();
            if (!bar)
                return false;
            for (QAction* item : bar->Items())
                if (GrfAttrItemTag(item).Role == irValue && item->isEnabled())
                    return false;
            return true;
        });
        co_await disabled;
        disabledAfter = true;

        // Two point definitions drawn in the definition editor; then the
        // definitions dialog's find by sight.
        QWidget* defsWindow = nullptr;
        auto defsShown = journey::OpenDefinitionsDialog(J, defsWindow);
        co_await defsShown;
        // Two strokes of a cross inside a frame of 20 m each way.
        auto fiveAdded = journey::AddDefinitionInEditor(
            J, defsWindow, 5, QStringLiteral("Značka pět"),
            {{TMapCoordF{-10, 0}, TMapCoordF{10, 0}}, {TMapCoordF{0, -10}, TMapCoordF{0, 10}}}, {20, 20, 20, 20});
        co_await fiveAdded;
        // Two slanting strokes in the frame the editor gives a new symbol.
        auto sevenAdded = journey::AddDefinitionInEditor(
            J, defsWindow, 7, QStringLiteral("Kříž"),
            {{TMapCoordF{-4, -4}, TMapCoordF{4, 4}}, {TMapCoordF{-4, 4}, TMapCoordF{4, -4}}});
        co_await sevenAdded;
        {
            // The row of "Značka pět" clicked, then "Vyhledat".
            QPointer<TcrTreeView> rows = defsWindow->findChild<TcrTreeView*>(QStringLiteral("Tree"));
            auto fivePicked = journey::ClickTreeRow(J, rows, {QStringLiteral("5")}, 1);
            co_await fivePicked;
            J.Click(defsWindow, QStringLiteral("Vyhledat"));
            auto selectShown = J.Window(QStringLiteral("Výběr z definic bodového objektu"));
            QWidget* selectWindow = co_await selectShown;
            selectTitle = selectWindow->windowTitle();
            // Narrowed by the number.
            J.Type(selectWindow, QStringLiteral("SelectEdi"), QStringLiteral("7"));
            auto filtered = J.UntilTrue(QStringLiteral("one tile left"), [selectWindow] {
                auto* d = qobject_cast<TDefSelectDlg*>(selectWindow);
                return d && d->FRecs.size() == 1;
            });
            co_await filtered;
            auto* select = qobject_cast<TDefSelectDlg*>(selectWindow);
            // The tile is clicked where it is drawn.
            const QRect tile = select->Tree->visualRect(select->Model()->index(0, 0));
            QTest::mouseClick(select->Tree->viewport(), Qt::LeftButton, {}, tile.center());
            J.Click(selectWindow, QStringLiteral("OKBtn"));
            auto selectGone = J.Gone(selectTitle);
            co_await selectGone;
            // The chosen definition is the focused row.
            if (rows && rows->FocusedNode())
                chosen = rows->Text(rows->FocusedNode(), 0).toInt();

            // The definition editor on "Značka pět": a click on the second
            // stroke selects it in the window and in the object list; its
            // graphic attributes are set from the editor's menu and the
            // definition is stored with OK.
            // A double click on its row opens it.
            auto fiveAgain = journey::ClickTreeRow(J, rows, {QStringLiteral("5")}, 1);
            co_await fiveAgain;
            DoubleClickFocusedRow(rows);
            auto editorShown = J.Window(QStringLiteral("Editace bodového objektu Značka pět"));
            QWidget* editorWindow = co_await editorShown;
            auto selecting = J.UntilTrue(QStringLiteral("the editor's selection mode and object list"), [] { return EditorReady(2); });
            co_await selecting;
            auto second = SelectStroke(J, TMapCoordF{0, 6}, 1);
            co_await second;
            auto selected = J.UntilTrue(QStringLiteral("the second stroke selected and checked in the list"), [] {
                TTwDefList* list = DefList();
                PVirtualNode second = list ? list->Tree->GetFirstNoInit() : nullptr;
                second = second ? list->Tree->GetNextNoInit(second) : nullptr;
                return ActiveObjDefDlg && ActiveObjDefDlg->GetSelected() == QList<int>{1} && second &&
                       second->CheckState == csCheckedNormal;
            });
            co_await selected;
            listRows = DefList()->RowText(DefList()->Tree->GetFirstNoInit());
            J.ChooseWindowMenu(editorWindow, {QStringLiteral("Nástroje"), QStringLiteral("Editace grafických atributů ...")});
            auto attrShown = J.Window(QStringLiteral("Nastavení grafických atributů"));
            QWidget* attrWindow = co_await attrShown;
            if (auto* attr = qobject_cast<TfrmGrfAttrDef*>(attrWindow)) {
                singleEditing = !attr->GrfAttributesFrame->MultiEditing();
            }
            // The pen's width clicked in the tree of attributes and typed over.
            QPointer<TcrTreeView> attributes = attrWindow->findChild<TcrTreeView*>(QStringLiteral("trvAttributes"));
            auto typed = journey::TypePenWidth(J, attributes, Qt::Key_3, QStringLiteral("3"));
            co_await typed;
            J.Click(attrWindow, QStringLiteral("sbtPerform"));
            auto recorded = J.UntilTrue(QStringLiteral("the attributes as one step of the editor"), [] {
                return ActiveObjDefDlg && ActiveObjDefDlg->UndoCaption() == QStringLiteral("editace atributů");
            });
            co_await recorded;
            J.Click(editorWindow, QStringLiteral("OkBtn"));
            // The strokes do not fill the frame: it is kept as it is.
            auto unfilled = J.Message(QStringLiteral("Objekty nevyplňují rozměry definice. Upravit rozměr automaticky?"));
            QWidget* keepFrame = co_await unfilled;
            J.Click(keepFrame, QStringLiteral("Ne"));
            auto editorGone = J.Gone(QStringLiteral("Editace bodového objektu Značka pět"));
            co_await editorGone;
            // Opened again, the editor shows each stroke's width as stored.
            auto fiveThird = journey::ClickTreeRow(J, rows, {QStringLiteral("5")}, 1);
            co_await fiveThird;
            DoubleClickFocusedRow(rows);
            auto reopened = J.Window(QStringLiteral("Editace bodového objektu Značka pět"));
            editorWindow = co_await reopened;
            auto readyAgain = J.UntilTrue(QStringLiteral("the stored strokes in the editor"), [] { return EditorReady(2); });
            co_await readyAgain;
            auto firstWidth = ReadStrokeWidth(J, editorWindow, TMapCoordF{6, 0}, 0, storedWidths);
            co_await firstWidth;
            auto secondWidth = ReadStrokeWidth(J, editorWindow, TMapCoordF{0, 6}, 1, storedWidths);
            co_await secondWidth;
            J.Click(editorWindow, QStringLiteral("CancelBtn"));
            auto closedAgain = J.Gone(QStringLiteral("Editace bodového objektu Značka pět"));
            co_await closedAgain;
            J.Key(defsWindow, Qt::Key_Escape);
            auto defsGone = J.Gone(QStringLiteral("Správce definic"));
            co_await defsGone;
        }
        {
            // A new point's definition typed into the bar's definition list:
            // a number that is no definition of the file is refused with a
            // message and the point keeps its definition; "7" gives it
            // "Kříž". His own level lets him choose.
            auto ownLevel = journey::ChooseLevelAndKind(J, QStringLiteral("ATRIBUTY"), QStringLiteral("Místní data"), 100,
                                                        QStringLiteral("Body"), 1);
            co_await ownLevel;
            J.ChooseMenu({QStringLiteral("Objekt"), QStringLiteral("Tvorba objektu")});
            auto pointUp = J.UntilTrue(QStringLiteral("the bar's definition list of a new point"), [] {
                TGrfAttrComboBox* list = DefinitionList();
                return list && list->isVisible() && list->isEnabled() && list->count() == 2 && RunningEdit() &&
                       RunningEdit()->GetGrfObject();
            });
            co_await pointUp;
            pointNumberBefore = PointDefinition();
            QLineEdit* numberEdit = DefinitionList()->lineEdit();
            J.Key(numberEdit, Qt::Key_A, Qt::ControlModifier);
            J.Key(numberEdit, Qt::Key_9);
            J.Key(numberEdit, Qt::Key_9);
            J.Key(numberEdit, Qt::Key_Return);
            auto refusedShown = J.Message(QStringLiteral("Definice číslo 99"));
            QWidget* refused = co_await refusedShown;
            refusal = TJourney::MessageText(refused);
            J.Click(refused, QStringLiteral("Ok"));
            auto refusedGone = J.UntilTrue(QStringLiteral("the refusal closed"), [] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (w->isVisible() && TJourney::MessageText(w).contains(QStringLiteral("Definice číslo 99")))
                        return false;
                return true;
            });
            co_await refusedGone;
            pointNumberRefused = PointDefinition();
            listAfterRefusal = DefinitionList()->currentText();
            J.Key(numberEdit, Qt::Key_A, Qt::ControlModifier);
            J.Key(numberEdit, Qt::Key_7);
            J.Key(numberEdit, Qt::Key_Return);
            auto sevenTaken = J.UntilTrue(QStringLiteral("the point drawn with definition 7"), [] {
                return PointDefinition() == 7 && DefinitionList()->currentText() == QStringLiteral("Kříž");
            });
            co_await sevenTaken;
            // The point, never placed, is not kept.
            auto pointEnded = BreakOffDrawing(J, QStringLiteral("Ne"));
            co_await pointEnded;
            auto pointGone = J.UntilTrue(QStringLiteral("the point's drawing ended"), [] {
                const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
                return !QApplication::activeModalWidget() && omd && omd->ActiveAction() != dbaCreate;
            });
            co_await pointGone;
        }

        J.ChooseMenu({QStringLiteral("Systém"), QStringLiteral("Konec")});
        auto questionShown = J.Message(QStringLiteral("Ukončit program?"));
        QWidget* question = co_await questionShown;
        J.Click(question, QStringLiteral("Ano"));
        auto closed = J.UntilTrue(QStringLiteral("the program to end"), [] { return !TJourney::MainWindow(); });
        co_await closed;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(title, QStringLiteral("Grafické atributy"));
    EXPECT_EQ(objKind, int(editedKind));
    EXPECT_GT(values, 5);
    EXPECT_GT(shownValues, 5);
    EXPECT_EQ(valuesAsAllowed, values);
    EXPECT_TRUE(disabledAfter);
    EXPECT_EQ(selectTitle, QStringLiteral("Výběr z definic bodového objektu souboru ATRIBUTY"));
    EXPECT_EQ(chosen, 7);
    EXPECT_EQ(listRows, QStringLiteral("1. Linie"));
    EXPECT_TRUE(singleEditing);
    // Only the selected stroke took the new width, and it reached the file.
    ASSERT_EQ(storedWidths.size(), 2);
    EXPECT_NE(storedWidths[0], QStringLiteral("3"));
    EXPECT_EQ(storedWidths[1], QStringLiteral("3"));
    // The number that is no definition was refused and changed nothing.
    EXPECT_TRUE(refusal.startsWith(QStringLiteral("Definice číslo 99 v seznamu definic není, zůstává ")))
        << refusal.toStdString();
    EXPECT_NE(pointNumberBefore, -1);
    EXPECT_EQ(pointNumberRefused, pointNumberBefore);
    EXPECT_NE(listAfterRefusal, QStringLiteral("99"));
}

} // namespace graphicattributesjourney
