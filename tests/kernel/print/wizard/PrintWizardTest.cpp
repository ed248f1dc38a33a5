// The print wizard offscreen over the real template manager (the settings
// templates in store files of the embedded engine), driven as a user drives
// it: palette buttons and clicks on the sheet, keys, menu commands, clicks
// in the property tree, and the template menu's own commands.
#include "kernel/print/PrintWizard.h"

#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/StatusBar.h"
#include "kernel/controls/VTEditors.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/print/PrintTestSupport.h"
#include "kernel/print/ReportDialogs.h"
#include "kernel/base/FloatPicture.h"
#include "kernel/base/UserSettings.h"
#include "kernel/print/PeopleTable.h"
#include "support/ScriptedMessages.h"
#include "support/TemplateWorld.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QFile>
#include <QBuffer>
#include <QPushButton>
#include <QRadioButton>
#include <QLabel>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QSpinBox>
#include <QStatusTipEvent>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <ostream>

namespace printwizardtest {

using namespace printtest;

// The wizards and the direct reads through the template manager share this one group, so a
// template saved from the wizard's menu is found again under the same key.
const QString Group = QString();

// Entries have the form identifier=caption: a drawing area stores the left side and the property
// tree shows the right one, so "Rose" appears as "Růžice". The order matters too. The first entry
// becomes the identifier of a newly drawn area, and one test picks the third by its index.
QStringList MapNames(QStringList& Names)
{
    Names << QStringLiteral("Map=Mapa") << QStringLiteral("Rose=Růžice") << QStringLiteral("Scale=Měřítko");
    return Names;
}

// Forgets what earlier wizards kept: the user's settings and the placement.
void ForgetStoredSettings()
{
    // Removing the group's name removes all keys below it, such as the grid settings under
    // frmPrintWizard/Report.
    OpenUserSettings()->remove(QStringLiteral("frmPrintWizard"));
    // The placement's file name depends on UseRegistry, so both places are cleared. Each QSettings
    // object writes its change when it goes out of scope at the end of the round.
    for (bool registry : {false, true}) {
        TFormStorage storage;
        storage.UseRegistry = registry;
        QSettings placement(storage.FileName(), QSettings::IniFormat);
        placement.remove(QStringLiteral("frmPrintWizard"));
    }
}

// Gives each test its own template store, a pinned printer, no remembered settings and an empty
// clipboard, and offers Run to open the wizard and drive it.
class PrintWizardTest : public testing::Test
{
protected:
    void SetUp() override
    {
        World = std::make_unique<karbo::test::TTemplateWorld>();
        Printer = std::make_unique<TPinnedPrinter>();
        // Cleared before the test as well as after it, because the tests rely on the default grid
        // and on a tree layout nobody has touched.
        ForgetStoredSettings();
        // The edit menu test expects Paste to be disabled at first, which holds only with an empty
        // clipboard.
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() override
    {
        // The hooks are static and may refer to locals of the finished test, so they must not
        // reach the next one.
        TfrmPrintWizard::OnShownForTest = nullptr;
        TInputEditDlg::OnShownForTest = nullptr;
        ForgetStoredSettings();
        // Torn down in the reverse order of SetUp: the printer goes first, the template store
        // last.
        Printer.reset();
        World.reset();
    }

    // Runs the wizard on Template with Body driving it; the wizard is left
    // with Return when Body did not close it, its changes not saved.
    bool Run(TTemplateCfg& Template, const std::function<void(TfrmPrintWizard&)>& Body,
             TGetComponentNamesEvent Names = [](QStringList& N) { MapNames(N); })
    {
        TScriptedMessages answers;
        // Answers no to the questions the wizard may ask on leaving with changes. The texts are
        // recorded as well, so a test can check what was asked.
        answers.Script = {'N', 'N'};
        // The hook runs inside Execute, once the wizard is shown. Execute returns only when the
        // wizard closes, so the whole of Body takes place during the call below.
        TfrmPrintWizard::OnShownForTest = [Body](TfrmPrintWizard& w) {
            Body(w);
            // A Body that pressed OK or Cancel has already hidden the wizard. A failed ASSERT
            // leaves Body alone and not this hook, so the click still closes the wizard and the
            // test goes on instead of waiting.
            if (w.isVisible())
                w.CancelBtn->click();
        };
        const bool ok = TfrmPrintWizard::Execute(Group, Template, nullptr, Names, nullptr);
        TfrmPrintWizard::OnShownForTest = nullptr;
        // The recorder ends with this method, so the texts are copied into the fixture for checks
        // after the run.
        Shown = answers.Texts;
        return ok;
    }
    // A private template without a name or data, which the wizard opens as a new sheet with a
    // single branch.
    TTemplateCfg NewTemplate() const
    {
        TTemplateCfg t;
        t.Make(tacPrivate, QString(), QString());
        return t;
    }

    std::unique_ptr<karbo::test::TTemplateWorld> World;
    std::unique_ptr<TPinnedPrinter> Printer;
    // The messages of the latest Run; each run replaces those of the one before.
    QStringList Shown;
};

// The next question for a template's name is answered with Name.
struct NameAnswer
{
    // Sets the hook for as long as the object lives, so it has to be created before the command
    // that asks for the name and stay in scope until that command returns. The name is copied into
    // the hook.
    explicit NameAnswer(const QString& Name)
    {
        TInputEditDlg::OnShownForTest = [Name](TInputEditDlg& d) {
            // Expects the first row of the dialog to be a line edit; any other control would make
            // the cast give null.
            qobject_cast<QLineEdit*>(d.RowControl(0))->setText(Name);
            d.OkBtn()->click();
        };
    }
    ~NameAnswer() { TInputEditDlg::OnShownForTest = nullptr; }
};

// The branch most tests draw on. It is the first one, and a new template has no other.
TrCustomBranch* Detail(TfrmPrintWizard& W)
{
    return W.Report()->Branches().first();
}

// Draws a component of the palette's chosen type by a drag on the branch.
TrCustomComponent* Draw(TfrmPrintWizard& W, QRect Rect, TrCustomBranch* Branch = nullptr)
{
    TrCustomBranch* b = Branch ? Branch : Detail(W);
    // The number of components is compared before and after the drag, so a drag that only selects,
    // or adds more than one, gives null rather than some older component.
    const int before = int(b->Components().size());
    // The bottom right corner of a QRect lies inside it, hence the added pixel. For QRect(20, 20,
    // 120, 30) the drag runs from (20, 20) to (140, 50), which is the full width and height.
    Drag(b, Rect.topLeft(), Rect.bottomRight() + QPoint(1, 1));
    if (int(b->Components().size()) != before + 1)
        return nullptr;
    return b->Components().last();
}

// The buttons are found by an object name ending in the number of the type. The selection button
// is reached the same way, with rctNone.
QToolButton* PaletteButton(TfrmPrintWizard& W, TrComponentType Type)
{
    return W.tlbComponentPalette->findChild<QToolButton*>(QStringLiteral("btnPalette") + QString::number(int(Type)));
}

void ClickPalette(TfrmPrintWizard& W, TrComponentType Type, Qt::KeyboardModifiers Mods = Qt::NoModifier)
{
    QToolButton* b = PaletteButton(W, Type);
    // A failing ASSERT returns from this helper only; the calling test goes on and fails at its
    // own checks.
    ASSERT_NE(b, nullptr);
    QTest::mouseClick(b, Qt::LeftButton, Mods);
}

// Selects as a click would, but without the mouse. The component's select mode decides what
// SetSelected does to the rest of the selection, so it is set just for this call and then
// restored. The tests use smSelect for the first component and smAdd for further ones.
void Pick(TrCustomComponent* C, TSelectMode Mode)
{
    const TSelectMode old = C->SelectMode();
    C->SetSelectMode(Mode);
    C->SetSelected(Mode != smRemove);
    C->SetSelectMode(old);
}

// Adds components straight to the detail branch.
TrCustomComponent* Add(TfrmPrintWizard& W, TrComponentType Type, QRect Bounds, TrCustomBranch* Branch = nullptr)
{
    // Bypasses the palette and the mouse, so the grid does not move the bounds and the tests can
    // count on exact pixels. The drawn components in Draw are subject to the grid.
    TrCustomComponent* c = (Branch ? Branch : Detail(W))->ComponentAdd(Type);
    c->SetBounds(Bounds.left(), Bounds.top(), Bounds.width(), Bounds.height());
    return c;
}

// ---------------------------------------------------------------------------
// Running the wizard on settings templates

TEST_F(PrintWizardTest, NewTemplateIsDrawnSavedAndOpenedAgain)
{
    TTemplateCfg t = NewTemplate();
    // Lives outside both runs: the first stores the geometry here and the second compares the
    // reopened component with it.
    QRect drawn;
    const bool ok = Run(t, [&drawn](TfrmPrintWizard& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Vytváření nové předlohy "));
        EXPECT_EQ(w.TemplateMode(), tmPrintReport);
        ASSERT_EQ(w.Report()->Branches().size(), 1);
        ClickPalette(w, rctCaption);
        EXPECT_EQ(w.ComponentType(), rctCaption);
        TrCustomComponent* caption = Draw(w, QRect(20, 20, 120, 30));
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->ComponentType(), rctCaption);
        // The grid (5 mm, 19 pixels at 96 dpi) places the new component.
        EXPECT_EQ(caption->pos(), QPoint(19, 19));
        drawn = caption->geometry();
        // One insert, then the palette is back in selection mode.
        EXPECT_EQ(w.ComponentType(), rctNone);
        EXPECT_TRUE(w.actSelectComponents->isChecked());
        ClickPalette(w, rctCanvas);
        TrCustomComponent* canvas = Draw(w, QRect(20, 80, 300, 200));
        ASSERT_NE(canvas, nullptr);
        // The first name of the list is taken over for a new drawing area without asking.
        EXPECT_EQ(static_cast<TrCanvas*>(canvas)->CanvasName(), QStringLiteral("Map"));
        EXPECT_EQ(w.Report()->ActiveComponent(), canvas);
        // Has to outlive the menu command below, which asks for the name while it runs.
        NameAnswer name(QStringLiteral("Mapa A4"));
        w.SaveTemplateAsPrivateMnu->trigger();
        // Saving turns the new template into an existing one, which the title shows at once. From
        // here on the wizard holds the access and the name that Execute gives back.
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Editace soukromé předlohy Mapa A4"));
        w.OKBtn->click();
    });
    ASSERT_TRUE(ok);
    EXPECT_EQ(t.Access, tacPrivate);
    EXPECT_EQ(t.Name, QStringLiteral("Mapa A4"));
    QString stored;
    // Reads the store directly: the text saved by the menu command has to equal the one handed
    // back to the caller on OK.
    ASSERT_TRUE(World->Mgr->Read(tmPrintReport, Group, tacPrivate, QStringLiteral("Mapa A4"), stored));
    EXPECT_EQ(stored, t.Data);
    EXPECT_TRUE(stored.contains(QStringLiteral("report_file")));

    // The same variable now carries the name and the data, so this run opens an existing template
    // instead of a blank one.
    const bool again = Run(t, [&drawn](TfrmPrintWizard& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Editace soukromé předlohy Mapa A4"));
        ASSERT_EQ(w.Report()->ReportComponentCount(), 2);
        EXPECT_EQ(w.Report()->GetReportComponent(0)->ComponentType(), rctCaption);
        // The geometry has to come back to the exact pixel after its way through the stored text.
        EXPECT_EQ(w.Report()->GetReportComponent(0)->geometry(), drawn);
        EXPECT_EQ(w.Report()->GetReportComponent(1)->ComponentType(), rctCanvas);
        EXPECT_EQ(static_cast<TrCanvas*>(w.Report()->GetReportComponent(1))->CanvasName(), QStringLiteral("Map"));
        // Nothing changed: closing asks nothing.
        w.CancelBtn->click();
        EXPECT_FALSE(w.isVisible());
    });
    // Cancel gives false even though nothing was changed or lost.
    EXPECT_FALSE(again);
}

TEST_F(PrintWizardTest, CreateTemplateGivesTheOneCanvasTemplate)
{
    // Static and without a window: the result is a document, which the test checks by loading it
    // into a fresh report.
    const IXmlDocumentPtr doc = TfrmPrintWizard::CreateTemplate([](QStringList& N) { MapNames(N); });
    ASSERT_TRUE(doc && doc->DocumentElement());
    TcrWizardReport back;
    back.LoadFromXML(doc);
    ASSERT_EQ(back.Branches().size(), 1);
    ASSERT_EQ(back.ReportComponentCount(), 1);
    auto* canvas = static_cast<TrCanvas*>(back.GetReportComponent(0));
    ASSERT_EQ(canvas->ComponentType(), rctCanvas);
    EXPECT_EQ(canvas->CanvasName(), QStringLiteral("Map"));
    // Anchored on all four sides, so the single area follows every edge of the sheet when its size
    // changes.
    EXPECT_EQ(canvas->Anchors(), (TrAnchors{akLeft, akTop, akRight, akBottom}));
    EXPECT_EQ(back.TemplateProperties().TemplateType, rttFullPage);

    const IXmlDocumentPtr plain = TfrmPrintWizard::CreateTemplate(nullptr);
    ASSERT_TRUE(plain);
    // Loading replaces what the report held, so component 0 is now the one from the second
    // document. Without a callback for names its identifier stays empty.
    back.LoadFromXML(plain);
    EXPECT_TRUE(static_cast<TrCanvas*>(back.GetReportComponent(0))->CanvasName().isEmpty());
}

TEST_F(PrintWizardTest, RaisingCallbackGivesTheUnexpectedErrorAndFalse)
{
    TScriptedMessages shown;
    TTemplateCfg t = NewTemplate();
    const auto raising = [](QStringList&) { throw Exception(QStringLiteral("Seznam ploch chybí")); };
    int opened = 0;
    TfrmPrintWizard::OnShownForTest = [&](TfrmPrintWizard&) { ++opened; };
    // The callback raises before the wizard is shown, so the counter of opened windows stays at
    // zero and the caller just gets false.
    EXPECT_FALSE(TfrmPrintWizard::Execute(Group, t, nullptr, raising, nullptr));
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(TfrmPrintWizard::CreateTemplate(raising), nullptr);
    // One message from Execute and one from CreateTemplate; both catch the exception themselves
    // and let nothing through to the caller.
    ASSERT_EQ(shown.Texts.size(), 2);
    for (const QString& text : shown.Texts)
        EXPECT_EQ(text, QStringLiteral("<B>Neočekávaná chyba v modulu TfrmPrintWizard!</B><BR>Zpráva : Seznam ploch chybí"));
    // A message of the program's own is shown as it is.
    TScriptedMessages own;
    // An EMsg appears with its bare text, while other exceptions get the heading about an
    // unexpected error. The newer recorder receives the message although the first one is still
    // alive.
    EXPECT_FALSE(TfrmPrintWizard::Execute(Group, t, nullptr,
                                          [](QStringList&) { throw EMsg(QStringLiteral("Žádná mapa")); }, nullptr));
    EXPECT_EQ(own.Texts, QStringList{QStringLiteral("Žádná mapa")});
}

TEST_F(PrintWizardTest, NewFromTheTemplateMenuLoadsABlankPrivateUnnamedTemplate)
{
    TTemplateCfg t = NewTemplate();
    Run(t, [](TfrmPrintWizard& w) {
        ClickPalette(w, rctCaption);
        ASSERT_NE(Draw(w, QRect(20, 20, 100, 30)), nullptr);
        NameAnswer name(QStringLiteral("Šablona 1"));
        w.SaveTemplateAsPrivateMnu->trigger();
        // An assertion, because the checks below mean something only if the wizard really had a
        // name to give up.
        ASSERT_EQ(w.TemplateName(), QStringLiteral("Šablona 1"));
        w.NewTemplateMnu->trigger();
        EXPECT_EQ(w.Report()->ReportComponentCount(), 0);
        EXPECT_EQ(w.TemplateName(), QString());
        // The new sheet is private again and has no name, so the wizard treats it just like a
        // template opened without data.
        EXPECT_EQ(w.TemplateAccess(), tacPrivate);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Vytváření nové předlohy "));
        // The old data stay: the blank sheet differs from what was shown.
        EXPECT_TRUE(w.TemplateModified());
    });
    // The question about saving comes up because of the modified state seen above; Run answers it
    // with no.
    EXPECT_TRUE(Shown.contains(QStringLiteral("Chcete uložit změny?")));
}

// ---------------------------------------------------------------------------
// Palette

TEST_F(PrintWizardTest, NewDrawingAreaGetsNoIdentifierWithoutCanvasNames)
{
    TTemplateCfg t = NewTemplate();
    Run(
        t,
        [](TfrmPrintWizard& w) {
            // The callback for names is null in this run. The area must still be drawn, with an
            // empty identifier in place of the first listed one.
            ClickPalette(w, rctCanvas);
            TrCustomComponent* canvas = Draw(w, QRect(10, 10, 200, 100));
            ASSERT_NE(canvas, nullptr);
            EXPECT_TRUE(static_cast<TrCanvas*>(canvas)->CanvasName().isEmpty());
        },
        nullptr);
}

TEST_F(PrintWizardTest, ShiftPressOnThePaletteInsertsPermanentlyUntilSelectionIsChosen)
{
    TTemplateCfg t = NewTemplate();
    Run(t, [](TfrmPrintWizard& w) {
        // Shift on the palette button keeps the type chosen after a component is drawn. Without it
        // the palette falls back to selection after a single insert.
        ClickPalette(w, rctSysData, Qt::ShiftModifier);
        EXPECT_TRUE(w.PermanentInsert());
        ASSERT_NE(Draw(w, QRect(10, 10, 100, 20)), nullptr);
        ASSERT_NE(Draw(w, QRect(10, 40, 100, 20)), nullptr);
        EXPECT_EQ(w.ComponentType(), rctSysData);
        EXPECT_EQ(w.Report()->ReportComponentCount(), 2);
        // The checked item is framed while the insert is permanent.
        QToolButton* button = PaletteButton(w, rctSysData);
        // Kept for the comparison at the end, where the same button is checked again but without
        // Shift. The two images can then differ only through the frame of the permanent insert.
        const QImage framed = button->grab().toImage();
        ClickPalette(w, rctNone);
        EXPECT_FALSE(w.PermanentInsert());
        EXPECT_EQ(w.ComponentType(), rctNone);
        // A click on the sheet now selects instead of drawing.
        Drag(Detail(w), QPoint(300, 300), QPoint(301, 301));
        EXPECT_EQ(w.Report()->ReportComponentCount(), 2);
        // Unchecking the checked item returns to selection too.
        ClickPalette(w, rctPicture);
        // The first click on a type chooses it and a second click on the same button lets it go,
        // which leaves the selection item checked rather than nothing.
        EXPECT_EQ(w.ComponentType(), rctPicture);
        ClickPalette(w, rctPicture);
        EXPECT_EQ(w.ComponentType(), rctNone);
        EXPECT_TRUE(w.actSelectComponents->isChecked());
        // An ordinary insert ends the permanent state for good: the button is checked as before,
        // yet it is drawn without the frame.
        ClickPalette(w, rctSysData);
        EXPECT_NE(button->grab().toImage(), framed);
    });
}

// ---------------------------------------------------------------------------
// Alignment palette and the edit menu

struct EnablingCase
{
    const char* name;
    int Selected;
    bool Grid;
    // Indexed by the tag of the action, which is also its place in AlignmentActions. Entries left
    // out in a case are false.
    bool Enabled[12];
};
void PrintTo(const EnablingCase& c, std::ostream* os) { *os << c.name; }

class AlignmentEnabling : public PrintWizardTest, public testing::WithParamInterface<EnablingCase>
{
};

TEST_P(AlignmentEnabling, FollowsTheSelectionAndTheGrid)
{
    const EnablingCase& k = GetParam();
    TTemplateCfg t = NewTemplate();
    Run(t, [&](TfrmPrintWizard& w) {
        // Set before the selection, so each case starts from the grid state it names and not from
        // the default.
        w.GridUseMnu->setChecked(k.Grid);
        for (int i = 0; i < 3; ++i) {
            // The captions stand at 10, 50 and 90 with a height of 20, so they do not overlap. All
            // three exist in each case; only the number of selected ones differs.
            TrCustomComponent* c = Add(w, rctCaption, QRect(10, 10 + 40 * i, 80, 20));
            if (i < k.Selected)
                Pick(c, smAdd);
        }
        for (int tag = 0; tag < 12; ++tag)
            EXPECT_EQ(w.AlignmentActions[tag]->isEnabled(), k.Enabled[tag]) << tag;
    });
}

// Read by columns, the table gives the rules. Actions 0 to 5 need at least two selected
// components. Action 6 needs a selection and the grid switched on. Actions 7 to 9 need any
// selection. Actions 10 and 11 need exactly one component, so they go off again at two.
INSTANTIATE_TEST_SUITE_P(
    Counts, AlignmentEnabling,
    testing::Values(EnablingCase{"NoneGridOn", 0, true, {}},
                    EnablingCase{"OneGridOn", 1, true, {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1}},
                    EnablingCase{"OneGridOff", 1, false, {0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1}},
                    EnablingCase{"TwoGridOn", 2, true, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0}},
                    EnablingCase{"ThreeGridOff", 3, false, {1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 0, 0}}),
    [](const testing::TestParamInfo<EnablingCase>& i) { return std::string(i.param.name); });

TEST_F(PrintWizardTest, AlignmentItemAlignsTheSelectionAndShowsItsHintInTheStatusBar)
{
    TTemplateCfg t = NewTemplate();
    Run(t, [](TfrmPrintWizard& w) {
        TrCustomComponent* a = Add(w, rctCaption, QRect(100, 10, 80, 20));
        TrCustomComponent* b = Add(w, rctCaption, QRect(30, 60, 80, 20));
        // The component selected first is the reference: the second one moves from 30 to its left
        // edge at 100. Swapping these two lines would swap the roles.
        Pick(a, smSelect);
        Pick(b, smAdd);
        w.AlignmentActions[caLeftEdges]->trigger();
        EXPECT_EQ(b->x(), 100);
        EXPECT_EQ(w.AlignmentActions[caLeftEdges]->toolTip(), QStringLiteral("Zarovnat k levému okraji"));
        // No mouse moves over the tool bar here, so the event that Qt sends on hovering is sent by
        // hand. Its text has to arrive in the first panel of the status bar.
        QStatusTipEvent tip(w.AlignmentActions[caSendToBack]->statusTip());
        QApplication::sendEvent(w.tlbAlignmentPalette, &tip);
        EXPECT_EQ(w.stbPrintWizard->Panels().Items(0)->Text(), QStringLiteral("Přesunout dozadu"));
    });
}

TEST_F(PrintWizardTest, EditMenuCopiesCutsPastesAndDeletesThroughTheClipboard)
{
    TTemplateCfg t = NewTemplate();
    Run(t, [](TfrmPrintWizard& w) {
        TrCustomComponent* a = Add(w, rctCaption, QRect(10, 10, 80, 20));
        Add(w, rctCanvas, QRect(10, 60, 80, 80));
        // Called by hand, because nothing has been selected yet that would refresh the menu. After
        // the selection below the items follow on their own.
        w.UpdateEditMenu();
        EXPECT_FALSE(w.CopyMnu->isEnabled());
        EXPECT_FALSE(w.CutMnu->isEnabled());
        EXPECT_FALSE(w.DeleteMnu->isEnabled());
        EXPECT_FALSE(w.PasteMnu->isEnabled());
        // Select all needs only components on the sheet, not a selection.
        EXPECT_TRUE(w.SelectAllMnu->isEnabled());
        Pick(a, smSelect);
        EXPECT_TRUE(w.CopyMnu->isEnabled());
        w.CopyMnu->trigger();
        EXPECT_TRUE(w.PasteMnu->isEnabled());
        w.PasteMnu->trigger();
        EXPECT_EQ(w.Report()->ReportComponentCount(), 3);
        // A pasted component is moved by 5 pixels each way, from (10, 10) to (15, 15), so it does
        // not cover its original.
        EXPECT_EQ(w.Report()->GetReportComponent(2)->pos(), QPoint(15, 15));
        // The pasted component has become the selection, so the cut takes it and leaves the two
        // added at the start.
        w.CutMnu->trigger();
        EXPECT_EQ(w.Report()->ReportComponentCount(), 2);
        w.SelectAllMnu->trigger();
        EXPECT_EQ(w.Report()->SelectedComponentCount(), 2);
        w.DeleteMnu->trigger();
        EXPECT_EQ(w.Report()->ReportComponentCount(), 0);
        EXPECT_EQ(w.cbiComponentsList->currentText(), QStringLiteral("Nevybráno"));
        // What the cut took is still on the clipboard.
        w.PasteMnu->trigger();
        EXPECT_EQ(w.Report()->ReportComponentCount(), 1);
    });
}

TEST_F(PrintWizardTest, PasteOfAForeignDocumentShowsTheErrorAndPastesNothing)
{
    TTemplateCfg t = NewTemplate();
    Run(t, [](TfrmPrintWizard& w) {
        // The clipboard takes over the object, so it is created with new and not deleted here.
        auto* mime = new QMimeData;
        // The format is the wizard's own and only the content is foreign, so Paste gets as far as
        // reading the document and fails there.
        mime->setData(TcrWizardReport::ClipboardFormat(), QByteArrayLiteral("<?xml version=\"1.0\"?><report/>"));
        QGuiApplication::clipboard()->setMimeData(mime);
        w.PasteMnu->trigger();
        EXPECT_EQ(w.Report()->ReportComponentCount(), 0);
    });
    // Compared as a whole list: the error is the only message, and since the sheet stayed empty
    // the wizard closes without a question.
    EXPECT_EQ(Shown, QStringList{QStringLiteral("Invalid XML structure.")});
}

// ---------------------------------------------------------------------------
// Keyboard moves

TEST_F(PrintWizardTest, KeysMoveAndResizeTheSelectionOfAFullPageTemplate)
{
    TTemplateCfg t = NewTemplate();
    Run(t, [](TfrmPrintWizard& w) {
        // With 10 mm the grid step is 38 pixels, which cannot be mistaken for the single pixel of
        // the fine moves.
        w.GridSizeEdit->setValue(10);
        ASSERT_EQ(w.Report()->GridSize(), 38); // 10 mm at 96 dpi
        TrCustomComponent* a = Add(w, rctCaption, QRect(50, 50, 80, 20));
        TrCustomComponent* b = Add(w, rctCanvas, QRect(50, 100, 80, 60));
        // Stays out of the selection. Its geometry is checked at the end to show that the keys
        // left it alone.
        TrCustomComponent* c = Add(w, rctCaption, QRect(200, 50, 80, 20));
        Pick(a, smSelect);
        Pick(b, smAdd);
        // The keys go to the property tree and later to the sheet itself, since the wizard has to
        // handle them wherever the focus is.
        QWidget* focus = w.trvPropertyManager;
        // Ctrl with Shift moves by one grid step: 50 + 38 = 88 for both selected components.
        QTest::keyClick(focus, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(a->geometry(), QRect(88, 50, 80, 20));
        EXPECT_EQ(b->geometry(), QRect(88, 100, 80, 60));
        // Shift alone resizes by one pixel. Up takes one from the height, 20 to 19 and 60 to 59,
        // and leaves the position as it is.
        QTest::keyClick(focus, Qt::Key_Up, Qt::ShiftModifier);
        EXPECT_EQ(a->geometry(), QRect(88, 50, 80, 19));
        EXPECT_EQ(b->geometry(), QRect(88, 100, 80, 59));
        // Ctrl with Alt moves by a single pixel, 88 to 87, although the grid is on.
        QTest::keyClick(focus, Qt::Key_Left, Qt::ControlModifier | Qt::AltModifier);
        EXPECT_EQ(a->geometry(), QRect(87, 50, 80, 19));
        // Ctrl alone also moves by one pixel, here from 100 to 101 downwards.
        QTest::keyClick(w.Report(), Qt::Key_Down, Qt::ControlModifier);
        EXPECT_EQ(b->geometry(), QRect(87, 101, 80, 59));
        QTest::keyClick(focus, Qt::Key_Right, Qt::ShiftModifier);
        EXPECT_EQ(b->geometry(), QRect(87, 101, 81, 59));
        EXPECT_EQ(c->geometry(), QRect(200, 50, 80, 20));
        // The tree follows the move.
        const PVirtualNode left = w.FindPropertyNode(pkLeft);
        ASSERT_NE(left, nullptr);
        // The position was last changed by keys and not in the tree, so the tree has to be
        // refreshed by the move. 87 pixels at 96 dpi are about 23.02 mm, shown without decimals as
        // 23.
        EXPECT_EQ(w.ValueText(left), FormatFloat(QStringLiteral("0"), PixelsToMm(87, w.Report()->Dpi().X)));
    });
}

TEST_F(PrintWizardTest, KeysReachTwoBranchesAndPlainArrowsPassToTheFocusedControl)
{
    TTemplateCfg t = NewTemplate();
    Run(t, [](TfrmPrintWizard& w) {
        // The properties are read as a copy, changed and set again; changing the copy alone would
        // not reach the report.
        TrTemplateProperties p = w.Report()->TemplateProperties();
        p.TemplateType = rttColumn;
        w.Report()->SetTemplateProperties(p);
        TrCustomBranch* footer = w.Report()->BranchAdd(rbtPageFooter);
        TrCustomComponent* a = Add(w, rctCaption, QRect(10, 10, 80, 20));
        // The same bounds as the other caption, but counted within the footer, so both start at 10
        // and have to end at 11.
        TrCustomComponent* b = Add(w, rctCaption, QRect(10, 10, 80, 20), footer);
        Pick(a, smSelect);
        Pick(b, smAdd);
        // The text field of the component list. It has uses of its own for the arrow keys, which
        // makes it the strict case for telling the wizard's keys from the control's.
        QLineEdit* edit = w.cbiComponentsList->lineEdit();
        QTest::keyClick(edit, Qt::Key_Right, Qt::ControlModifier);
        EXPECT_EQ(a->x(), 11);
        EXPECT_EQ(b->x(), 11);
        edit->setCursorPosition(3);
        // Without a modifier the arrow belongs to the field: the cursor goes from 3 to 2 and the
        // components stay at 11.
        QTest::keyClick(edit, Qt::Key_Left);
        EXPECT_EQ(edit->cursorPosition(), 2);
        EXPECT_EQ(a->x(), 11);
        EXPECT_EQ(b->x(), 11);
        // With nothing selected the key is consumed all the same.
        w.Report()->ComponentsDeselect(false);
        edit->setCursorPosition(3);
        QTest::keyClick(edit, Qt::Key_Left, Qt::ShiftModifier);
        // Shift with Left would select a character in a line edit. The empty selection shows that
        // the key never got there.
        EXPECT_EQ(edit->selectedText(), QString());
    });
}

// ---------------------------------------------------------------------------
// Settings

TEST_F(PrintWizardTest, GridSwitchedOffInTheSettingsOpensUncheckedWithoutSnapping)
{
    {
        // The block ends the settings object before the wizard opens, so the value is handed over
        // before the wizard reads it.
        auto s = OpenUserSettings();
        s->setValue(QStringLiteral("frmPrintWizard/Report/GridUse"), false);
    }
    TTemplateCfg t = NewTemplate();
    Run(t, [](TfrmPrintWizard& w) {
        EXPECT_FALSE(w.GridUseMnu->isChecked());
        EXPECT_FALSE(w.Report()->GridUse());
        // The report passes the setting on to its branches, and it is the branch that the drag
        // below draws on.
        EXPECT_FALSE(Detail(w)->GridUse());
        ClickPalette(w, rctCaption);
        TrCustomComponent* c = Draw(w, QRect(23, 37, 60, 20));
        ASSERT_NE(c, nullptr);
        // The component starts exactly where the drag did. With the grid on, the start would be
        // moved, as (20, 20) becomes (19, 19) in the first test.
        EXPECT_EQ(c->pos(), QPoint(23, 37));
    });
}

TEST_F(PrintWizardTest, SettingsAndTreeLayoutSurviveClosingAndReopening)
{
    TTemplateCfg t = NewTemplate();
    Run(t, [](TfrmPrintWizard& w) {
        // The defaults have to hold first. Otherwise values left by another test could pass for
        // the ones stored below.
        EXPECT_TRUE(w.GridUseMnu->isChecked());
        EXPECT_EQ(w.GridSizeEdit->value(), 5);
        w.GridUseMnu->setChecked(false);
        w.GridSizeEdit->setValue(7);
        TrCustomComponent* c = Add(w, rctCaption, QRect(10, 10, 80, 20));
        Pick(c, smSelect);
        PVirtualNode font = w.FindGroupNode(6);
        ASSERT_NE(font, nullptr);
        // A group of the tree exists only while a component is selected, so a caption is added and
        // picked before its state can be changed.
        w.trvPropertyManager->SetExpanded(font, true);
        w.trvPropertyManager->Header().Columns().Items(0)->SetWidth(140);
    });
    // The first run ended with Cancel and an unsaved template, yet the grid and the tree layout
    // were kept: they belong to the user and not to the template. The sheet itself is blank again,
    // so a caption has to be added anew.
    Run(t, [](TfrmPrintWizard& w) {
        EXPECT_FALSE(w.GridUseMnu->isChecked());
        EXPECT_FALSE(w.Report()->GridUse());
        EXPECT_EQ(w.GridSizeEdit->value(), 7);
        EXPECT_EQ(w.Report()->GridSize(), TfrmPrintWizard::GridMmToPixels(7));
        EXPECT_EQ(w.trvPropertyManager->Header().Columns().Items(0)->Width(), 140);
        TrCustomComponent* c = Add(w, rctCaption, QRect(10, 10, 80, 20));
        Pick(c, smSelect);
        PVirtualNode font = w.FindGroupNode(6);
        ASSERT_NE(font, nullptr);
        EXPECT_TRUE(w.trvPropertyManager->Expanded(font));
        // A group that was not opened stays closed, so the state is kept for each group and not
        // for the tree as a whole.
        EXPECT_FALSE(w.trvPropertyManager->Expanded(w.FindGroupNode(1)));
    });
}

// ---------------------------------------------------------------------------
// Property tree

TEST_F(PrintWizardTest, ComponentListCountsTheSelection)
{
    TTemplateCfg t = NewTemplate();
    Run(t, [](TfrmPrintWizard& w) {
        std::vector<TrCustomComponent*> c;
        for (int i = 0; i < 5; ++i)
            c.push_back(Add(w, rctCaption, QRect(10, 10 + 30 * i, 80, 20)));
        // The components were added directly, past the wizard, so the list and the tree are
        // rebuilt by hand before they are read.
        w.RebuildPropertyTree();
        EXPECT_EQ(w.cbiComponentsList->currentText(), QStringLiteral("Nevybráno"));
        EXPECT_EQ(w.trvPropertyManager->RootNodeCount(), 0);
        EXPECT_EQ(w.cbiComponentsList->count(), 5);
        Pick(c[0], smSelect);
        EXPECT_EQ(w.cbiComponentsList->currentText(), c[0]->ComponentName());
        EXPECT_GT(w.trvPropertyManager->RootNodeCount(), 0);
        for (int i = 1; i < 4; ++i)
            Pick(c[size_t(i)], smAdd);
        // The text follows Czech plurals: "komponenty" for four, "komponent" from five on. Both
        // sides of that border are checked.
        EXPECT_EQ(w.cbiComponentsList->currentText(), QStringLiteral("4 komponenty"));
        Pick(c[4], smAdd);
        EXPECT_EQ(w.cbiComponentsList->currentText(), QStringLiteral("5 komponent"));
        // Choosing a name selects that component alone.
        w.cbiComponentsList->activated(2);
        EXPECT_EQ(w.Report()->SelectedComponentCount(), 1);
        EXPECT_TRUE(c[2]->Selected());
        EXPECT_EQ(w.cbiComponentsList->currentText(), c[2]->ComponentName());
    });
}

TEST_F(PrintWizardTest, ClickOnBoldSetsBit0OnEverySelectedCaption)
{
    TTemplateCfg t = NewTemplate();
    Run(t, [](TfrmPrintWizard& w) {
        auto* a = static_cast<TrCaption*>(Add(w, rctCaption, QRect(10, 10, 80, 20)));
        auto* b = static_cast<TrCaption*>(Add(w, rctCaption, QRect(10, 50, 80, 20)));
        Pick(a, smSelect);
        Pick(b, smAdd);
        TcrTreeView* tree = w.trvPropertyManager;
        // Both levels have to be open, the group and the style inside it, before the row of a
        // single style has a place on the screen.
        tree->SetExpanded(w.FindGroupNode(6), true);
        tree->SetExpanded(w.FindPropertyNode(pkFontStyle), true);
        // The second argument picks a child of the property by its bit, here bit 0 of the font
        // style.
        PVirtualNode bold = w.FindPropertyNode(pkFontStyle, 0);
        ASSERT_NE(bold, nullptr);
        EXPECT_EQ(tree->Text(bold, 0), QStringLiteral("Tučné"));
        // Brings the row into view first, because a row out of sight may have no rectangle to
        // click on.
        tree->scrollTo(tree->IndexOf(bold, 1));
        const QRect cell = tree->GetDisplayRect(bold, 1);
        ASSERT_FALSE(cell.isEmpty());
        // One click on the value cell toggles the bit, without opening an editor. It applies to
        // both selected captions.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        EXPECT_TRUE(a->FontData().Style.Contains(rfsBold));
        EXPECT_TRUE(b->FontData().Style.Contains(rfsBold));
        // The parent row lists the styles that are set, in brackets, so it has to follow each
        // change of its children.
        EXPECT_EQ(w.ValueText(w.FindPropertyNode(pkFontStyle)), QStringLiteral("[Tučné]"));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        EXPECT_FALSE(b->FontData().Style.Contains(rfsBold));
        EXPECT_EQ(w.ValueText(w.FindPropertyNode(pkFontStyle)), QStringLiteral("[]"));
        // A Boolean property toggles at once on every selected component.
        tree->SetExpanded(w.FindGroupNode(4), true);
        PVirtualNode draw = w.FindPropertyNode(pkPenDraw);
        tree->scrollTo(tree->IndexOf(draw, 1));
        // Both captions were created alike, so the value of the first is a fair starting point for
        // both. Comparing with its opposite frees the test from knowing the default.
        const bool before = a->PenData().Draw;
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->GetDisplayRect(draw, 1).center());
        EXPECT_EQ(a->PenData().Draw, !before);
        EXPECT_EQ(b->PenData().Draw, !before);
    });
}

TEST_F(PrintWizardTest, PureRedPickedInTheColourEditorIsStoredOpaque)
{
    TTemplateCfg t = NewTemplate();
    Run(t, [](TfrmPrintWizard& w) {
        auto* a = static_cast<TrCaption*>(Add(w, rctCaption, QRect(10, 10, 80, 20)));
        Pick(a, smSelect);
        TcrTreeView* tree = w.trvPropertyManager;
        tree->SetExpanded(w.FindGroupNode(6), true);
        PVirtualNode colour = w.FindPropertyNode(pkFontColor);
        ASSERT_TRUE(tree->EditNode(colour, 1));
        // The editor is a child of the tree's viewport and exists only while the cell is being
        // edited.
        auto* button = tree->viewport()->findChild<TcrVTColorButton*>();
        ASSERT_NE(button, nullptr);
        button->SetColor(clRed);
        // Ending the edit is what writes the colour into the component; setting it on the button
        // changes the editor alone.
        ASSERT_TRUE(tree->EndEditNode());
        // The stored value has a full alpha byte in front of the red one. A missing alpha would
        // make the text transparent.
        EXPECT_EQ(a->FontData().Color, 0xFFFF0000u);
        EXPECT_EQ(w.ValueText(w.FindPropertyNode(pkFontColor)), QStringLiteral("clRed"));
        // The cell shows a swatch of the colour.
        const PVirtualNode node = w.FindPropertyNode(pkFontColor);
        tree->scrollTo(tree->IndexOf(node, 1));
        const QRect cell = tree->GetDisplayRect(node, 1);
        const QImage image = tree->viewport()->grab().toImage();
        EXPECT_GT(CountPixels(image, cell, [](const QColor& c) { return c == QColor(Qt::red); }), 20);
    });
}

TEST_F(PrintWizardTest, ExpandedGroupStaysExpandedWhenTheSelectionChanges)
{
    TTemplateCfg t = NewTemplate();
    Run(t, [](TfrmPrintWizard& w) {
        TrCustomComponent* a = Add(w, rctCaption, QRect(10, 10, 80, 20));
        TrCustomComponent* b = Add(w, rctSysData, QRect(10, 50, 80, 20));
        Pick(a, smSelect);
        // Group 5 exists for both kinds of component used here, so its state can be compared
        // across the change of selection.
        w.trvPropertyManager->SetExpanded(w.FindGroupNode(5), true);
        Pick(b, smSelect);
        EXPECT_TRUE(w.trvPropertyManager->Expanded(w.FindGroupNode(5)));
        EXPECT_FALSE(w.trvPropertyManager->Expanded(w.FindGroupNode(6)));
        // Through an empty selection as well.
        w.Report()->ComponentsDeselect(false);
        Pick(a, smSelect);
        EXPECT_TRUE(w.trvPropertyManager->Expanded(w.FindGroupNode(5)));
    });
}

// The value text and unit of every property kind for a component of each class.
struct ValueCase
{
    const char* name;
    TrComponentType Type;
    TPropertyKind Kind;
    // Prepares the component before it is selected. Null leaves the defaults in place, which the
    // expected text then describes.
    std::function<void(TrCustomComponent*)> Set;
    // Stays empty for the properties whose value is only on or off.
    QString Text;
    QString Unit;
};
void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }

class PropertyValues : public PrintWizardTest, public testing::WithParamInterface<ValueCase>
{
};

// Encodes a small green image as PNG in memory, so the tests need no picture file of their own.
// The buffer writes through a pointer into the byte array, which therefore has to be declared
// before it.
QByteArray PngBytes()
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::green);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TEST_P(PropertyValues, ShowTheirTextAndUnit)
{
    const ValueCase& k = GetParam();
    TTemplateCfg t = NewTemplate();
    Run(t, [&](TfrmPrintWizard& w) {
        // These pixels give round millimetres at 96 dpi once rounded: 38 is 10, 19 is 5, 151 is 40
        // and 76 is 20. The cases for position and size expect exactly these numbers.
        TrCustomComponent* c = Add(w, k.Type, QRect(38, 19, 151, 76));
        if (k.Set)
            k.Set(c);
        Pick(c, smSelect);
        // Found even while its group is closed, so the value can be read without opening anything.
        const PVirtualNode node = w.FindPropertyNode(k.Kind);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(w.ValueText(node), k.Text);
        EXPECT_EQ(TfrmPrintWizard::UnitText(k.Kind), k.Unit);
        EXPECT_EQ(w.trvPropertyManager->Text(node, 0), PropertyInfo(k.Kind).Caption);
    });
}

// Some texts are derived. The colour 0xFF123456 has no name, so it loses its alpha and shows its
// bytes in reverse as $00563412. The pen width 2.6 is rounded to 3. The font style 3 has bits 0
// and 1 set and lists two styles. A drawing area's identifier shows its caption when the list has
// one, as "Růžice" for "Rose", and otherwise itself, as "Legend".
INSTANTIATE_TEST_SUITE_P(
    Kinds, PropertyValues,
    testing::Values(
        ValueCase{"Left", rctCaption, pkLeft, nullptr, QStringLiteral("10"), QStringLiteral("mm")},
        ValueCase{"Top", rctCanvas, pkTop, nullptr, QStringLiteral("5"), QStringLiteral("mm")},
        ValueCase{"Width", rctPicture, pkWidth, nullptr, QStringLiteral("40"), QStringLiteral("mm")},
        ValueCase{"Height", rctSysData, pkHeight, nullptr, QStringLiteral("20"), QStringLiteral("mm")},
        ValueCase{"AnchorsLeft", rctCaption, pkAnchorsLeft, nullptr, QString(), QString()},
        ValueCase{"AnchorsTop", rctCaption, pkAnchorsTop, nullptr, QString(), QString()},
        ValueCase{"AnchorsRight", rctCanvas, pkAnchorsRight, nullptr, QString(), QString()},
        ValueCase{"AnchorsBottom", rctCanvas, pkAnchorsBottom, nullptr, QString(), QString()},
        ValueCase{"PenDraw", rctCaption, pkPenDraw, nullptr, QString(), QString()},
        ValueCase{"PenColor", rctCanvas, pkPenColor,
                  [](TrCustomComponent* c) { c->SetProperties(pkPenColor, QVariant::fromValue<uint>(0xFF0000FFu)); },
                  QStringLiteral("clBlue"), QString()},
        ValueCase{"PenColorUnnamed", rctCanvas, pkPenColor,
                  [](TrCustomComponent* c) { c->SetProperties(pkPenColor, QVariant::fromValue<uint>(0xFF123456u)); },
                  QStringLiteral("$00563412"), QString()},
        ValueCase{"PenStyle", rctCaption, pkPenStyle, [](TrCustomComponent* c) { c->SetProperties(pkPenStyle, 3); },
                  QStringLiteral("3"), QString()},
        ValueCase{"PenWidth", rctCaption, pkPenWidth, [](TrCustomComponent* c) { c->SetProperties(pkPenWidth, 2.6); },
                  QStringLiteral("3"), QStringLiteral("px")},
        ValueCase{"AutoSize", rctCaption, pkAutoSize, nullptr, QString(), QString()},
        ValueCase{"Alignment", rctCaption, pkAlignment, [](TrCustomComponent* c) { c->SetProperties(pkAlignment, 1); },
                  QStringLiteral("Doprostřed"), QString()},
        ValueCase{"BrushDraw", rctSysData, pkBrushDraw, nullptr, QString(), QString()},
        ValueCase{"BrushColor", rctDbData, pkBrushColor,
                  [](TrCustomComponent* c) { c->SetProperties(pkBrushColor, QVariant::fromValue<uint>(0xFFFFFF00u)); },
                  QStringLiteral("clYellow"), QString()},
        ValueCase{"BrushStyle", rctCaption, pkBrushStyle,
                  [](TrCustomComponent* c) { c->SetProperties(pkBrushStyle, 53); }, QStringLiteral("53"), QString()},
        ValueCase{"FontColor", rctDbCaption, pkFontColor, nullptr, QStringLiteral("clBlack"), QString()},
        ValueCase{"FontName", rctCaption, pkFontName, nullptr, QStringLiteral("Tahoma"), QString()},
        ValueCase{"FontStyle", rctCaption, pkFontStyle, [](TrCustomComponent* c) { c->SetProperties(pkFontStyle, 3); },
                  QStringLiteral("[Tučné, Kurzíva]"), QString()},
        ValueCase{"FontStyleNone", rctSysData, pkFontStyle, nullptr, QStringLiteral("[]"), QString()},
        ValueCase{"FontSize", rctCaption, pkFontSize, [](TrCustomComponent* c) { c->SetProperties(pkFontSize, 12.0); },
                  QStringLiteral("12"), QStringLiteral("pt")},
        ValueCase{"Caption", rctCaption, pkCaption,
                  [](TrCustomComponent* c) { c->SetProperties(pkCaption, QStringLiteral("Situace nehody")); },
                  QStringLiteral("Situace nehody"), QString()},
        ValueCase{"DbFieldName", rctDbCaption, pkDbFieldName,
                  [](TrCustomComponent* c) { c->SetProperties(pkDbFieldName, QStringLiteral("Id")); },
                  QStringLiteral("Id"), QString()},
        ValueCase{"DbDataShowZero", rctDbData, pkDbDataShowZero, nullptr, QString(), QString()},
        ValueCase{"CanvasNameListed", rctCanvas, pkCanvasName,
                  [](TrCustomComponent* c) { c->SetProperties(pkCanvasName, QStringLiteral("Rose")); },
                  QStringLiteral("Růžice"), QString()},
        ValueCase{"CanvasNameUnlisted", rctCanvas, pkCanvasName,
                  [](TrCustomComponent* c) { c->SetProperties(pkCanvasName, QStringLiteral("Legend")); },
                  QStringLiteral("Legend"), QString()},
        ValueCase{"SysDataType", rctSysData, pkSysDataType,
                  [](TrCustomComponent* c) { c->SetProperties(pkSysDataType, int(sdtPageCount)); },
                  QStringLiteral("Počet stránek"), QString()},
        ValueCase{"PictureEmpty", rctPicture, pkPictureData, nullptr, QStringLiteral("<Prázdný>"), QString()},
        ValueCase{"PicturePng", rctPicture, pkPictureData,
                  [](TrCustomComponent* c) { c->SetProperties(pkPictureData, PngBytes()); }, QStringLiteral("<PNG>"),
                  QString()},
        ValueCase{"PictureProportional", rctPicture, pkPictureProportional, nullptr, QString(), QString()}),
    [](const testing::TestParamInfo<ValueCase>& i) { return std::string(i.param.name); });

// Every editor kind opens on its node.
struct EditorCase
{
    const char* name;
    TrComponentType Type;
    TPropertyKind Kind;
    int Editor; // TVTEditorType
};
void PrintTo(const EditorCase& c, std::ostream* os) { *os << c.name; }

class PropertyEditors : public PrintWizardTest, public testing::WithParamInterface<EditorCase>
{
};

TEST_P(PropertyEditors, OpenOnTheirNode)
{
    const EditorCase& k = GetParam();
    TTemplateCfg t = NewTemplate();
    Run(t, [&](TfrmPrintWizard& w) {
        TrCustomComponent* c = Add(w, k.Type, QRect(10, 10, 150, 80));
        Pick(c, smSelect);
        TcrTreeView* tree = w.trvPropertyManager;
        const PVirtualNode node = w.FindPropertyNode(k.Kind);
        ASSERT_NE(node, nullptr);
        // Rows inside a group cannot be edited while it is closed. Properties standing directly
        // under the root, such as the caption, need no opening.
        if (node->Parent != tree->RootNode())
            tree->SetExpanded(node->Parent, true);
        EXPECT_EQ(w.EditorKind(node), k.Editor);
        // Focusing the value opens the editor at once.
        tree->SetFocusedColumn(1);
        tree->SetFocusedNode(node);
        ASSERT_TRUE(tree->IsEditing());
        const bool text = k.Editor == etEdit || k.Editor == etSpin;
        // While an editor with a text field is open, the Delete command gives up its shortcut, so
        // that the key deletes characters and not the selected component. Lists, colours and
        // pictures leave it in place.
        EXPECT_EQ(w.DeleteMnu->shortcut().isEmpty(), text);
        tree->CancelEditNode();
    });
}

// Names the editor for each property, on a component that has it. The choice follows the kind of
// value: free text, numbers, colours, lists, and a field with a button for pictures.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PropertyEditors,
    testing::Values(EditorCase{"Caption", rctCaption, pkCaption, etEdit},
                    EditorCase{"Left", rctCanvas, pkLeft, etSpin},
                    EditorCase{"PenWidth", rctCanvas, pkPenWidth, etSpin},
                    EditorCase{"FontSize", rctCaption, pkFontSize, etSpin},
                    EditorCase{"PenColor", rctPicture, pkPenColor, etColor},
                    EditorCase{"PenStyle", rctCaption, pkPenStyle, etComboBox},
                    EditorCase{"Alignment", rctCaption, pkAlignment, etComboBox},
                    EditorCase{"BrushStyle", rctCaption, pkBrushStyle, etComboBox},
                    EditorCase{"FontName", rctCaption, pkFontName, etComboBox},
                    EditorCase{"DbFieldName", rctDbData, pkDbFieldName, etComboBox},
                    EditorCase{"CanvasName", rctCanvas, pkCanvasName, etComboBox},
                    EditorCase{"SysDataType", rctSysData, pkSysDataType, etComboBox},
                    EditorCase{"PictureData", rctPicture, pkPictureData, etComboEdit}),
    [](const testing::TestParamInfo<EditorCase>& i) { return std::string(i.param.name); });

TEST_F(PrintWizardTest, ChoiceAcceptedInTheListIsAppliedToEverySelected)
{
    TTemplateCfg t = NewTemplate();
    Run(t, [](TfrmPrintWizard& w) {
        auto* a = static_cast<TrCanvas*>(Add(w, rctCanvas, QRect(10, 10, 150, 80)));
        auto* b = static_cast<TrCanvas*>(Add(w, rctCanvas, QRect(10, 110, 150, 80)));
        Pick(a, smSelect);
        Pick(b, smAdd);
        TcrTreeView* tree = w.trvPropertyManager;
        const PVirtualNode node = w.FindPropertyNode(pkCanvasName);
        ASSERT_TRUE(tree->EditNode(node, 1));
        auto* combo = tree->viewport()->findChild<QComboBox*>();
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->count(), 3);
        // Index 2 is the third entry of MapNames. The identifier "Scale" is stored in both areas,
        // while the tree shows its caption.
        combo->setCurrentIndex(2);
        ASSERT_TRUE(tree->EndEditNode());
        EXPECT_EQ(a->CanvasName(), QStringLiteral("Scale"));
        EXPECT_EQ(b->CanvasName(), QStringLiteral("Scale"));
        EXPECT_EQ(w.ValueText(w.FindPropertyNode(pkCanvasName)), QStringLiteral("Měřítko"));
        // A position typed in millimetres.
        tree->SetExpanded(w.FindGroupNode(1), true);
        ASSERT_TRUE(tree->EditNode(w.FindPropertyNode(pkLeft), 1));
        auto* spin = tree->viewport()->findChild<TcrSpinEdit*>();
        ASSERT_NE(spin, nullptr);
        // Selects the old number, so the typed digits replace it instead of being added to it.
        spin->selectAll();
        QTest::keyClicks(spin, QStringLiteral("20"));
        ASSERT_TRUE(tree->EndEditNode());
        // The typed 20 mm become about 76 pixels at 96 dpi. Both areas get the same left edge,
        // each computed with its own resolution.
        EXPECT_EQ(a->x(), MmToPixels(a->Dpi().X, 20));
        EXPECT_EQ(b->x(), MmToPixels(b->Dpi().X, 20));
    });
}

TEST_F(PrintWizardTest, FieldListOffersTheDataSourcesFieldsByCaption)
{
    TPeopleTable people(QStringLiteral("wizard"));
    ASSERT_NE(people.Table, nullptr);
    TTemplateCfg t = NewTemplate();
    TScriptedMessages answers;
    // Execute is called directly here, because Run passes no data source. The recorder and the
    // answer to the question on closing are therefore set up by the test itself.
    answers.Script = {'N'};
    TfrmPrintWizard::OnShownForTest = [](TfrmPrintWizard& w) {
        // The entries have the form field=caption, in the order of the table. Note stands under
        // its own name on both sides.
        EXPECT_EQ(w.FieldNames(), (QStringList{QStringLiteral("Id=Číslo"), QStringLiteral("Name=Jméno"),
                                               QStringLiteral("Note=Note")}));
        auto* data = static_cast<TrDbData*>(Add(w, rctDbData, QRect(10, 10, 150, 20)));
        data->SetProperties(pkDbFieldName, QStringLiteral("Id"));
        Pick(data, smSelect);
        TcrTreeView* tree = w.trvPropertyManager;
        const PVirtualNode node = w.FindPropertyNode(pkDbFieldName);
        EXPECT_EQ(w.ValueText(node), QStringLiteral("Číslo"));
        ASSERT_TRUE(tree->EditNode(node, 1));
        auto* combo = tree->viewport()->findChild<QComboBox*>();
        ASSERT_NE(combo, nullptr);
        ASSERT_EQ(combo->count(), 3);
        // The list opens on the field already stored in the component: Id is the first entry.
        EXPECT_EQ(combo->currentIndex(), 0);
        combo->setCurrentIndex(2);
        ASSERT_TRUE(tree->EndEditNode());
        // The component stores the field's name and not the caption shown in the list.
        EXPECT_EQ(data->FieldName(), QStringLiteral("Note"));
        // Execute waits until the wizard is closed, so the hook has to end with this click. The
        // changed template brings up the question that the script answers.
        w.CancelBtn->click();
    };
    TfrmPrintWizard::Execute(Group, t, people.Table, nullptr, nullptr);
}

TEST_F(PrintWizardTest, PictureEditorsButtonTakesThePictureOfTheDialog)
{
    karbo::test::TempDir dir;
    const QString file = dir.path() + QStringLiteral("/logo.png");
    {
        // The block closes the file before the wizard runs, so the dialog finds the picture
        // complete on disk.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(PngBytes());
    }
    const auto oldChoose = TfrmOpenPicture::ChooseFile;
    // Answers the choice of a file without a file dialog. It and the hook below are set before
    // Run, because the picture dialog opens and closes inside the call of the button's handler.
    TfrmOpenPicture::ChooseFile = [file](const QString&) { return file; };
    TfrmOpenPicture::OnShownForTest = [](TfrmOpenPicture& d) {
        // Insert loads the chosen file into the dialog, and only OK hands it on to the editor.
        d.btnInsert->click();
        d.btnOK->click();
    };
    TTemplateCfg t = NewTemplate();
    Run(t, [](TfrmPrintWizard& w) {
        auto* picture = static_cast<TrPicture*>(Add(w, rctPicture, QRect(10, 10, 100, 100)));
        Pick(picture, smSelect);
        TcrTreeView* tree = w.trvPropertyManager;
        const PVirtualNode node = w.FindPropertyNode(pkPictureData);
        EXPECT_EQ(w.ValueText(node), QStringLiteral("<Prázdný>"));
        ASSERT_TRUE(tree->EditNode(node, 1));
        auto* edit = tree->viewport()->findChild<TcrVTComboEdit*>();
        ASSERT_NE(edit, nullptr);
        // The handler is checked before it is called, since calling an empty std::function would
        // throw.
        ASSERT_TRUE(bool(edit->OnButtonClick));
        edit->OnButtonClick(edit);
        // The picture reaches the component when the edit ends; until then only the editor holds
        // it.
        ASSERT_TRUE(tree->EndEditNode());
        EXPECT_FALSE(picture->Picture()->IsEmpty());
        EXPECT_EQ(w.ValueText(w.FindPropertyNode(pkPictureData)), QStringLiteral("<PNG>"));
    });
    // TearDown does not know these two hooks, so the test puts them back itself.
    TfrmOpenPicture::OnShownForTest = nullptr;
    TfrmOpenPicture::ChooseFile = oldChoose;
}

TEST_F(PrintWizardTest, DoubleClickEditsTheValueOfAShownRow)
{
    TTemplateCfg t = NewTemplate();
    Run(t, [](TfrmPrintWizard& w) {
        auto* caption = static_cast<TrCaption*>(Add(w, rctCaption, QRect(10, 10, 100, 20)));
        Pick(caption, smSelect);
        TcrTreeView* tree = w.trvPropertyManager;
        const PVirtualNode node = w.FindPropertyNode(pkCaption);
        // The caption stands directly under the root, so its row is shown without opening a group
        // and has a rectangle to click on.
        ASSERT_EQ(node->Parent, tree->RootNode());
        const QRect cell = tree->GetDisplayRect(node, 0);
        // The click lands on the name in column 0, yet the editor has to open on the value in
        // column 1.
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        EXPECT_EQ(tree->FocusedColumn(), 1);
        ASSERT_TRUE(tree->IsEditing());
        auto* edit = tree->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        edit->setText(QStringLiteral("Mapa místa nehody"));
        ASSERT_TRUE(tree->EndEditNode());
        EXPECT_EQ(caption->Text(), QStringLiteral("Mapa místa nehody"));
    });
}

TEST_F(PrintWizardTest, TemplatePropertiesAndAboutOpenFromTheMenus)
{
    TTemplateCfg t = NewTemplate();
    Run(t, [](TfrmPrintWizard& w) {
        const int width = w.Report()->width();
        // The dialog runs inside the menu command, so its answers have to be in place before the
        // command is triggered.
        TfrmReportTemplateProperties::OnShownForTest = [](TfrmReportTemplateProperties& d) {
            d.rbLandscape->setChecked(true);
            d.btnOK->click();
        };
        w.PropertiesMnu->trigger();
        TfrmReportTemplateProperties::OnShownForTest = nullptr;
        EXPECT_EQ(w.Report()->TemplateProperties().Orientation, 2);
        // The sheet is laid out again at once and becomes wider in landscape, and the template
        // counts as changed.
        EXPECT_GT(w.Report()->width(), width);
        EXPECT_TRUE(w.TemplateModified());
        QString about;
        TfrmAboutPrintWizard::OnShownForTest = [&about](TfrmAboutPrintWizard& d) {
            // The text is copied out while the dialog is open, because it is checked only after
            // the dialog has closed.
            about = d.lblTemplateVersion->text();
            d.btnClose->click();
        };
        w.AboutMnu->trigger();
        TfrmAboutPrintWizard::OnShownForTest = nullptr;
        EXPECT_EQ(about, QStringLiteral("Verze tiskové šablony 4.0"));
    });
}

} // namespace printwizardtest
