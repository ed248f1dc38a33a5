// The mask designer window offscreen over a real table and the real
// template tables: captions, opening, loading, saving, deleting, closing,
// the fixed access, the menus, the keys, the component list, the property
// list and its follow-ups, files on disk and the layout kept.
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/tools/masks/MaskDesignComponents.h"
#include "kernel/tools/masks/MaskWizardDlg.h"
#include "support/ScriptedMessages.h"
#include "support/TemplateWorld.h"
#include "tests/kernel/tools/masks/MaskTestWorld.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDockWidget>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace maskwizarddlgtest {

using namespace masktestworld;
using karbo::test::TTemplateWorld;

// The expected texts are Czech, and decoding them explicitly as UTF-8 makes the letters with
// diacritics compare equal to what the window shows.
QString u(const char* s) { return QString::fromUtf8(s); }

const QString Session = TTemplateWorld::Session;
const QString CfgDb = TTemplateWorld::CfgDb;
// Put, Stored, Open and Execute all work in this one template group, so what a test stores is what
// the window finds.
const QString Group = QStringLiteral("SGF");

// Answers every name entry: OK with Text typed, or Cancel; records what
// was offered and the field's limit.
class TNameAnswer
{
public:
    // Installs itself as the static hook of the name entry. The lambda holds this, so the object
    // has to stay in scope for as long as an entry may appear, and two of them at once would
    // replace each other's hook.
    explicit TNameAnswer(std::vector<std::pair<bool, QString>> Answers) : FAnswers(std::move(Answers))
    {
        TInputEditDlg::OnShownForTest = [this](TInputEditDlg& d) {
            Captions << d.windowTitle();
            auto* edit = dynamic_cast<TcrCustomEdit*>(d.RowControl(0));
            Offered << (edit ? edit->text() : QString());
            if (edit) {
                // What a user can type into the field.
                edit->clear();
                // Types 65 characters, one more than the 64 the save test expects, so the length
                // left in the field shows its limit. Setting the text in code would not prove what
                // typing allows.
                QTest::keyClicks(edit, QString(65, QLatin1Char('n')));
                MaxLength = int(edit->text().size());
            }
            // Answers are used up front to back, one for each entry shown. Once none is left the
            // entry is cancelled, so a save that asks again after a refused overwrite still comes
            // to an end.
            const auto a = FAnswers.empty() ? std::pair<bool, QString>{false, {}} : FAnswers.front();
            if (!FAnswers.empty())
                FAnswers.erase(FAnswers.begin());
            // Replaces the trial characters typed above. This has to precede the click, because
            // the click ends the dialog with whatever the field then holds.
            if (edit)
                edit->setText(a.second);
            (a.first ? d.OkBtn() : d.CancelBtn())->click();
        };
    }
    // Clears the static hook, which would otherwise keep pointing to a destroyed object and run in
    // later tests.
    ~TNameAnswer() { TInputEditDlg::OnShownForTest = nullptr; }
    QStringList Captions;
    QStringList Offered;
    int MaxLength = 0;

private:
    std::vector<std::pair<bool, QString>> FAnswers;
};

// A template manager that takes everything but refuses writes.
class TRefusingTemplates : public ITemplateMgr
{
public:
    // Shares ownership of the wrapped manager, so reads, lists and rights show exactly what the
    // test stored through the real one.
    explicit TRefusingTemplates(ITemplateMgrPtr Real) : FReal(std::move(Real)) {}
    // Activation is not passed on: putting this wrapper in place or taking it away leaves the
    // state of the wrapped manager alone.
    void Activate() override {}
    void Deactivate() override {}
    void RegisterRights(const std::shared_ptr<IRightsReg>& R) override { FReal->RegisterRights(R); }
    bool HasRight(TTemplateMode M, TTemplateAccess A) override { return FReal->HasRight(M, A); }
    bool HasRight(TTemplateMode M) override { return FReal->HasRight(M); }
    bool Exists(TTemplateMode M, const QString& G, TTemplateAccess A, const QString& N) override
    {
        return FReal->Exists(M, G, A, N);
    }
    bool Read(TTemplateMode M, const QString& G, TTemplateAccess A, const QString& N, QString& D) override
    {
        return FReal->Read(M, G, A, N, D);
    }
    bool Read(TTemplateMode M, const QString& G, TTemplateCfg& T) override { return FReal->Read(M, G, T); }
    // Counts the attempt and reports failure without reaching the wrapped manager, so the stored
    // template stays as it was and a test can tell a failed write from one that was not tried.
    bool Write(TTemplateMode, const QString&, TTemplateAccess, const QString&, const QString&, bool) override
    {
        ++Refused;
        return false;
    }
    bool Delete(TTemplateMode M, const QString& G, TTemplateAccess A, const QString& N) override
    {
        return FReal->Delete(M, G, A, N);
    }
    void ListNames(TTemplateMode M, const QString& G, TTemplateAccess A, QStringList& Names) override
    {
        FReal->ListNames(M, G, A, Names);
    }
    int Count(TTemplateMode M, const QString& G, TTemplateAccess A) override { return FReal->Count(M, G, A); }
    QString Default(TTemplateMode M, const QString& G) override { return FReal->Default(M, G); }
    QString DefaultFactory(TTemplateMode M, const QString& G) override { return FReal->DefaultFactory(M, G); }
    void RegisterTemplate(TTemplateMode M, const QString& G, const QString& N, const QString& R, bool D) override
    {
        FReal->RegisterTemplate(M, G, N, R, D);
    }
    int Refused = 0;

private:
    ITemplateMgrPtr FReal;
};

// Gives each test a fresh template world, an object table with one row and at most one wizard
// window. Open builds the window, Put and Stored go round it straight to the template manager, and
// Add and SelectOnly stand in for drawing and clicking components.
class MaskWizardWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        // The clipboard belongs to the whole process. A component copied by an earlier test would
        // enable Paste, which the edit command test expects to be disabled at first.
        QApplication::clipboard()->clear();
        World = std::make_unique<TTemplateWorld>();
        // The window is given the session, database and table name rather than this pointer, so
        // the table has to exist under those names before Open.
        T = MakeObjectTable(*World->Ida, Session, CfgDb, Objects, {{3, 10, 1, 41, "První", 5}});
        ASSERT_TRUE(T);
    }
    void TearDown() override
    {
        // Takes things down in the reverse order of their use: the window works on the table and
        // the templates, and the table lives in the world.
        W.reset();
        // The table is null when SetUp failed at its assertion. Google Test then skips the test
        // body but still calls TearDown.
        if (T)
            T->Close();
        T.reset();
        World.reset();
    }
    // A window shown without its modal run, on the template (Access, Name).
    TfrmMaskWizard& Open(TTemplateAccess Access, const QString& Name, bool Fixed = false)
    {
        // The new window is built before the assignment destroys an older one. A test that needs
        // the old one gone first, as the layout test does, resets W itself.
        W = std::make_unique<TfrmMaskWizard>(nullptr, Session, CfgDb, Objects, QString());
        W->Setup(Group, Access, Name, Fixed);
        W->show();
        // Lets the events raised by showing the window run, so tests see it settled and not
        // halfway through its first display.
        QApplication::processEvents();
        return *W;
    }
    void Put(TTemplateAccess Access, const QString& Name, const IXmlDocumentPtr& Doc)
    {
        // A failed assertion leaves only this helper. The calling test is marked as failed but
        // goes on with the next line.
        ASSERT_TRUE(World->Mgr->Write(tmDbMask, Group, Access, Name, Doc->Text(), false));
    }
    QString Stored(TTemplateAccess Access, const QString& Name)
    {
        QString data;
        // The marker text keeps a template that cannot be read apart from one stored with empty
        // text.
        return World->Mgr->Read(tmDbMask, Group, Access, Name, data) ? data : QStringLiteral("<none>");
    }
    static IXmlDocumentPtr TwoEdits()
    {
        // Two components on one page. Later tests rely on this: they count 2 component elements in
        // the stored text, or 3 after one addition, and look for Jmeno to recognise this mask.
        return MaskDocument({{"Údaje", {Component(mwctEdit, "Jmeno", "Name", {100, 10, 150, 19}),
                                        Component(mwctSpinEdit, "Pocet", "Count", {100, 40, 100, 19}, 1)}}});
    }
    TmwPage* Page() const { return W->MaskWizard()->ActiveMaskPage(); }
    QList<TmwCustomComponent*> Components() const { return Page()->DesignComponents(); }
    // Creates the component through the wizard instead of the mouse. The rectangle reads left,
    // top, width, height, so {10, 40, 150, 19} is 150 wide and starts at y 40. A window has to be
    // open.
    TmwCustomComponent* Add(TmwComponentType Type, QRect R)
    {
        auto* c = dynamic_cast<TmwCustomComponent*>(W->MaskWizard()->ComponentAdd(Type));
        c->SetBounds(R.left(), R.top(), R.width(), R.height());
        // As a component drawn by the user changes the mask.
        W->MaskWizard()->SetChanged(true);
        return c;
    }
    // Selects the components in the given order, the first of them becoming the active one whose
    // values the property list shows. With {label, edit} the Left row tells the label's 10, with
    // {edit, label} the edit's 100.
    void SelectOnly(std::initializer_list<TmwCustomComponent*> List)
    {
        W->MaskWizard()->ComponentsDeselect(false);
        bool first = true;
        for (TmwCustomComponent* c : List) {
            // The first selection replaces and the following ones add. Without the additive mode
            // each SetSelected would leave just the last component selected.
            W->MaskWizard()->SetAdditiveSelection(!first);
            c->SetSelected(true);
            first = false;
        }
        // Additive mode is switched off again so that later selections in the test replace as
        // usual. The rows depend on the selection, so the list is rebuilt at once and nodes found
        // before this call should not be used after it.
        W->MaskWizard()->SetAdditiveSelection(false);
        W->RebuildPropertyList();
    }

    // Members are destroyed in reverse order of declaration, so window, table, world go in the
    // same order as in TearDown.
    std::unique_ptr<TTemplateWorld> World;
    IidaTablePtr T;
    std::unique_ptr<TfrmMaskWizard> W;
};

// --- captions, opening and loading ------------------------------------------------

TEST_F(MaskWizardWindow, CaptionsNameTheTemplateAndTheSource)
{
    Put(tacCommon, "Společná X", TwoEdits());
    Put(tacPrivate, "Moje", TwoEdits());
    // An empty name stands for a new template, which gives the caption without a name and an empty
    // mask instead of a warning.
    Open(tacPrivate, QString());
    EXPECT_EQ(W->windowTitle(), u("Vytváření nové šablony (CfgData->Objekty)"));
    EXPECT_TRUE(Components().isEmpty()) << "a blank mask";
    W->OpenTemplate(tacCommon, u("Společná X"), false);
    EXPECT_EQ(W->windowTitle(), u("Editace společné šablony Společná X (CfgData->Objekty)"));
    EXPECT_EQ(Components().size(), 2);
    // Loading leaves the mask unchanged. That matters for the next OpenTemplate too, since a
    // changed mask would first ask about saving and no answer is scripted here.
    EXPECT_FALSE(W->MaskWizard()->Changed());
    W->OpenTemplate(tacPrivate, u("Moje"), false);
    EXPECT_EQ(W->windowTitle(), u("Editace soukromé šablony Moje (CfgData->Objekty)"));
    EXPECT_EQ(W->TemplateAccess(), tacPrivate);
}

TEST_F(MaskWizardWindow, AMissingTemplateWarnsAndLoadsTheStandardMask)
{
    // Has to exist before Open, because the warning comes up while the window is being set up.
    TScriptedMessages messages;
    Open(tacCommon, u("Nic"));
    ASSERT_EQ(messages.Texts.size(), 1);
    EXPECT_EQ(messages.Texts[0], u("Společná šablona s názvem Nic neexistuje! Načítám standardní šablonu."));
    EXPECT_FALSE(Components().isEmpty()) << "the standard mask lists the record's fields";
    EXPECT_TRUE(W->TemplateName().isEmpty());
    // The request was for a common template, but the fallback is a new one: no name and private
    // access, so a later save cannot land under the missing name unasked.
    EXPECT_EQ(W->TemplateAccess(), tacPrivate);
}

TEST_F(MaskWizardWindow, LoadingFromKeepsNameAndAccessAndMarksChangedWhenItDiffers)
{
    Put(tacPrivate, "A", TwoEdits());
    Put(tacPrivate, "B", MaskDocument({{"Jiná", {Component(mwctEdit, "Jen", "Name", {10, 10, 150, 19})}}}));
    Open(tacPrivate, u("A"));
    // The last argument true takes only the content: B's single component replaces A's two, while
    // a save would still go to A.
    W->OpenTemplate(tacPrivate, u("B"), true);
    EXPECT_EQ(W->TemplateName(), u("A"));
    EXPECT_EQ(Components().size(), 1);
    EXPECT_TRUE(W->MaskWizard()->Changed());
    W->OpenTemplate(tacPrivate, u("A"), true);
    EXPECT_FALSE(W->MaskWizard()->Changed()) << "loading the template itself is no change";
}

// --- saving, deleting, closing --------------------------------------------------------

TEST_F(MaskWizardWindow, SaveAsCommonFromAPrivateOffersItsNameAndAsksBeforeOverwriting)
{
    Put(tacPrivate, "Moje", TwoEdits());
    Put(tacCommon, "Moje", MaskDocument({{"Stará", {}}}));
    Put(tacCommon, "Jiná", MaskDocument({{"Stará", {}}}));
    Open(tacPrivate, u("Moje"));
    TScriptedMessages messages;
    // The two scripts run in step: the name Moje exists and N refuses it, so the name is asked for
    // again; Jiná exists too and Y lets it be overwritten. One answer fewer in either list would
    // change the path.
    messages.Script = {'N', 'Y'};
    TNameAnswer names({{true, u("Moje")}, {true, u("Jiná")}});
    EXPECT_TRUE(W->SaveTemplate(tacCommon, QString()));
    EXPECT_EQ(names.Captions.value(0), u("Uložit společnou šablonu jako..."));
    // The name passed to SaveTemplate is empty, so the offered text comes from the private
    // template being edited.
    EXPECT_EQ(names.Offered.value(0), u("Moje"));
    EXPECT_EQ(names.MaxLength, 64) << "the store keeps names of 64 characters";
    ASSERT_EQ(messages.Texts.size(), 2);
    EXPECT_EQ(messages.Texts[0], u("Společná šablona s názvem Moje již existuje. Přepsat?"));
    EXPECT_EQ(messages.Texts[1], u("Společná šablona s názvem Jiná již existuje. Přepsat?"));
    EXPECT_EQ(W->TemplateAccess(), tacCommon);
    EXPECT_EQ(W->TemplateName(), u("Jiná"));
    EXPECT_EQ(W->windowTitle(), u("Editace společné šablony Jiná (CfgData->Objekty)"));
    // Jmeno occurs in the edited mask but not in the older common ones, so its presence shows
    // which of the two was overwritten.
    EXPECT_TRUE(Stored(tacCommon, u("Jiná")).contains(u("Jmeno")));
    EXPECT_FALSE(Stored(tacCommon, u("Moje")).contains(u("Jmeno"))) << "the refused overwrite left it";
}

TEST_F(MaskWizardWindow, AFailedWriteShowsAnErrorAndChangesNothing)
{
    Put(tacPrivate, "Moje", TwoEdits());
    auto refusing = std::make_shared<TRefusingTemplates>(World->Mgr);
    // In place before Open, so loading and saving both go through the wrapper. Reading is
    // forwarded, and the template therefore loads normally.
    World->Tools->Templates = refusing;
    Open(tacPrivate, u("Moje"));
    // Makes the mask changed beforehand; otherwise the later check that changes are still unsaved
    // would have nothing to show.
    Add(mwctEdit, {10, 100, 150, 19});
    TScriptedMessages messages;
    // The name is that of the edited template, so neither a name entry nor an overwrite question
    // appears, and the error is the only message.
    EXPECT_FALSE(W->SaveTemplate(tacPrivate, u("Moje")));
    EXPECT_EQ(refusing->Refused, 1);
    ASSERT_EQ(messages.Texts.size(), 1);
    EXPECT_TRUE(messages.Texts[0].contains(u("nelze zapsat"))) << messages.Texts[0].toStdString();
    EXPECT_TRUE(W->MaskWizard()->Changed()) << "the changes are still unsaved";
    EXPECT_EQ(W->TemplateName(), u("Moje"));
    // Puts the real manager back so that closing down runs as in the other tests.
    World->Tools->Templates = World->Mgr;
}

TEST_F(MaskWizardWindow, OkWithACancelledNameKeepsTheWindowOpenAndClosingAsksAboutChanges)
{
    Open(tacPrivate, QString());
    Add(mwctEdit, {10, 10, 150, 19});
    {
        // The inner block limits the cancelling hook to this one attempt. OK on an unnamed
        // template has to save, saving has to ask for a name, and the cancel there stops the
        // closing as well.
        TNameAnswer names({{false, QString()}});
        W->done(QDialog::Accepted);
        EXPECT_TRUE(W->isVisible()) << "no name, no closing";
    }
    Put(tacCommon, "X", TwoEdits());
    TScriptedMessages messages;
    // Opening another template asks about the new one's changes first.
    messages.Script = {'N', 'N'};
    W->OpenTemplate(tacCommon, u("X"), false);
    // The template has no name yet, so nothing stands between the space and the question mark. The
    // texts are compared exactly, spacing included.
    EXPECT_EQ(messages.Texts.value(0), u("Chcete uložit změny provedené v soukromé šabloně ?"));
    Add(mwctEdit, {10, 100, 150, 19});
    W->done(QDialog::Rejected);
    ASSERT_FALSE(messages.Texts.isEmpty());
    EXPECT_EQ(messages.Texts.back(), u("Chcete uložit změny provedené  ve společné šabloně X?"));
    EXPECT_FALSE(W->isVisible());
    // X was stored with two components. A save would have made it three, because one was added
    // before closing.
    EXPECT_EQ(Stored(tacCommon, u("X")).count(u("<component type")), 2) << "No saved nothing";
}

TEST_F(MaskWizardWindow, ClosingWithYesSavesThePrivateTemplate)
{
    Put(tacPrivate, "Moje", TwoEdits());
    Open(tacPrivate, u("Moje"));
    Add(mwctEdit, {10, 100, 150, 19});
    TScriptedMessages messages;
    messages.Script = {'Y'};
    // Even a rejected closing saves when the question is answered with Yes. The template has a
    // name, so no name entry is needed.
    W->done(QDialog::Rejected);
    EXPECT_EQ(messages.Texts.value(0), u("Chcete uložit změny provedené v soukromé šabloně Moje?"));
    EXPECT_FALSE(W->isVisible());
    EXPECT_EQ(Stored(tacPrivate, u("Moje")).count(u("<component type")), 3);
}

TEST_F(MaskWizardWindow, DeletingTheTemplateBeingEditedLeavesANewUnsavedOne)
{
    Put(tacCommon, "X", TwoEdits());
    Open(tacCommon, u("X"));
    TScriptedMessages messages;
    messages.Script = {'Y'};
    W->DeleteTemplate(tacCommon, u("X"));
    EXPECT_EQ(messages.Texts.value(0), u("Chcete smazat společnou šablonu X?"));
    EXPECT_EQ(Stored(tacCommon, u("X")), u("<none>"));
    EXPECT_TRUE(W->TemplateName().isEmpty());
    EXPECT_EQ(W->TemplateAccess(), tacPrivate);
    // The mask now exists only on screen, and being marked as changed makes a later closing ask
    // about it.
    EXPECT_TRUE(W->MaskWizard()->Changed());
    EXPECT_EQ(Components().size(), 2) << "the mask stays on screen";
}

TEST_F(MaskWizardWindow, AFixedCommonAccessHidesThePrivateSaveAndNewTemplatesStayCommon)
{
    Open(tacCommon, QString(), true);
    EXPECT_FALSE(W->mniSaveAsPrivate->isVisible());
    EXPECT_TRUE(W->mniSaveAsCommon->isVisible());
    W->NewTemplate();
    // Without the fixed access a new template would fall back to private, as after a deletion.
    // Here it has to stay common, and the save below passes that access on.
    EXPECT_EQ(W->TemplateAccess(), tacCommon);
    TNameAnswer names({{true, u("Nová")}});
    EXPECT_TRUE(W->SaveTemplate(W->TemplateAccess(), W->TemplateName()));
    EXPECT_NE(Stored(tacCommon, u("Nová")), u("<none>"));
}

TEST_F(MaskWizardWindow, ExecuteReturnsTheTemplateLastSaved)
{
    QString name;
    TNameAnswer names({{true, u("Sdílená")}});
    // Execute runs its own window modally, so the hook must be set beforehand and has to end the
    // run itself. W is empty in this test, which is why the component is added through the window
    // handed in.
    TfrmMaskWizard::OnShownForTest = [](TfrmMaskWizard& w) {
        w.MaskWizard()->ComponentAdd(mwctEdit);
        w.btnOK->click();
    };
    const bool ok = TfrmMaskWizard::Execute(Group, name, Session, CfgDb, Objects, QString());
    TfrmMaskWizard::OnShownForTest = nullptr;
    EXPECT_TRUE(ok);
    // The name goes in empty and comes back as the one entered on saving, although the window
    // itself is gone by then.
    EXPECT_EQ(name, u("Sdílená"));
    EXPECT_TRUE(Stored(tacCommon, u("Sdílená")).contains(u("Edit1")));
}

TEST_F(MaskWizardWindow, AMissingSourceStopsBeforeTheWindow)
{
    TScriptedMessages messages;
    QString name;
    // No hook is set to close a window, so Execute has to return before its modal run or the test
    // would hang here.
    EXPECT_FALSE(TfrmMaskWizard::Execute(Group, name, u("x"), CfgDb, Objects, QString()));
    ASSERT_EQ(messages.Texts.size(), 1);
    EXPECT_TRUE(messages.Texts[0].contains(u("Session \"<I>x</I>\" neexistuje."))) << messages.Texts[0].toStdString();
}

// --- menus, keys, component list -------------------------------------------------------

TEST_F(MaskWizardWindow, EditCommandsFollowTheSelectionAndTheClipboard)
{
    Open(tacPrivate, QString());
    TmwCustomComponent* a = Add(mwctEdit, {10, 10, 150, 19});
    Add(mwctEdit, {10, 40, 150, 19});
    // Starts from an empty selection whatever adding the components has selected.
    W->MaskWizard()->ComponentsDeselect(false);
    W->UpdateEditMenu();
    EXPECT_FALSE(W->mniCut->isEnabled());
    EXPECT_FALSE(W->mniPaste->isEnabled());
    EXPECT_TRUE(W->mniSelectAll->isEnabled());
    SelectOnly({a});
    W->UpdateEditMenu();
    EXPECT_TRUE(W->mniCut->isEnabled());
    EXPECT_TRUE(W->mniDelete->isEnabled());
    // Copying one component fills the clipboard, and that alone turns Paste on; the selection
    // stays as it was.
    W->CopyClick();
    W->UpdateEditMenu();
    EXPECT_TRUE(W->mniPaste->isEnabled());
    W->SelectAllClick();
    W->UpdateEditMenu();
    EXPECT_FALSE(W->mniSelectAll->isEnabled()) << "all are selected";
    W->UpdateAlignmentPalette();
    EXPECT_TRUE(W->AlignmentActions.at(caLeftEdges)->isEnabled());
    EXPECT_TRUE(W->AlignmentActions.at(caAlignToGrid)->isEnabled());
    // Both components are still selected, so only the grid setting can disable this action. The
    // palette is not updated by hand here, hence the click has to refresh it.
    W->GridUseClick(false);
    EXPECT_FALSE(W->AlignmentActions.at(caAlignToGrid)->isEnabled());
    // Select all is still in force from above, so the cut takes both components and leaves the
    // page empty.
    W->CutClick();
    EXPECT_TRUE(Components().isEmpty());
}

TEST_F(MaskWizardWindow, ThePaletteChoiceEndsAfterOneInsertionUnlessRepeated)
{
    Open(tacPrivate, QString());
    W->ChoosePaletteItem(mwctEdit, false);
    // Calls the handler that follows a drawn component directly, without drawing one. The choice
    // then falls back to selecting, while the repeated choice below survives the same call.
    W->MaskWizard()->OnAfterComponentCreate(W->MaskWizard(), nullptr);
    EXPECT_EQ(W->ComponentType(), mwctNone);
    EXPECT_TRUE(W->actSelectComponents->isChecked());
    W->ChoosePaletteItem(mwctLabel, true);
    W->MaskWizard()->OnAfterComponentCreate(W->MaskWizard(), nullptr);
    EXPECT_EQ(W->ComponentType(), mwctLabel);
    EXPECT_TRUE(W->PermanentInsert());
}

TEST_F(MaskWizardWindow, ArrowKeysMoveAndSizeTheSelection)
{
    Open(tacPrivate, QString());
    TmwCustomComponent* a = Add(mwctEdit, {10, 10, 150, 19});
    SelectOnly({a});
    W->SetGridSize(10);
    // Control with Shift moves by the grid, here from x 10 to 20.
    QTest::keyClick(W->MaskWizard(), Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(a->geometry(), QRect(20, 10, 150, 19));
    // Control alone moves by one pixel, y 10 to 11. Shift alone sizes by one: Up takes the height
    // from 19 to 18, Left the width from 150 to 149.
    QTest::keyClick(W->MaskWizard(), Qt::Key_Down, Qt::ControlModifier);
    QTest::keyClick(W->MaskWizard(), Qt::Key_Up, Qt::ShiftModifier);
    QTest::keyClick(W->MaskWizard(), Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(a->geometry(), QRect(20, 11, 149, 18));
}

TEST_F(MaskWizardWindow, EscapeInTheNameEntryClosesOnlyTheEntry)
{
    Open(tacPrivate, QString());
    Add(mwctEdit, {10, 10, 150, 19});
    // The key goes to the field itself, so it travels the way a user's key does. If it reached the
    // wizard as well, the window would start closing, which the last check rules out.
    TInputEditDlg::OnShownForTest = [](TInputEditDlg& d) { QTest::keyClick(d.RowControl(0), Qt::Key_Escape); };
    const bool saved = W->SaveTemplate(tacPrivate, QString());
    TInputEditDlg::OnShownForTest = nullptr;
    EXPECT_FALSE(saved);
    EXPECT_TRUE(W->isVisible());
}

TEST_F(MaskWizardWindow, TheComponentListTellsTheSelection)
{
    Open(tacPrivate, QString());
    QList<TmwCustomComponent*> c;
    for (int i = 0; i < 5; ++i)
        c << Add(mwctEdit, {10, 10 + 30 * i, 150, 19});
    W->MaskWizard()->ComponentsDeselect(false);
    EXPECT_EQ(W->ComponentListText(), u("Nevybráno"));
    SelectOnly({c[1]});
    EXPECT_EQ(W->cbiComponentsList->currentText(), u("Edit2"));
    SelectOnly({c[0], c[1], c[2]});
    // Czech uses one plural form for two to four and another from five on, so 3 and 5 cover both.
    EXPECT_EQ(W->ComponentListText(), u("3 komponenty"));
    SelectOnly({c[0], c[1], c[2], c[3], c[4]});
    EXPECT_EQ(W->ComponentListText(), u("5 komponent"));
    // The index counts from zero in the order of creation, so 3 means the fourth component, Edit4.
    W->ComponentListChosen(3);
    EXPECT_EQ(W->ComponentListText(), u("Edit4"));
}

TEST_F(MaskWizardWindow, ExportThenImportGivesTheSameMask)
{
    Put(tacPrivate, "Moje", TwoEdits());
    Open(tacPrivate, u("Moje"));
    QTemporaryDir dir;
    const QString file = dir.filePath(u("maska.mask"));
    // Taken before the export as the reference; the imported mask has to give the same bytes, not
    // just the same number of components.
    const QByteArray before = W->MaskWizard()->SaveToBytes();
    // The file dialogs answer with the file.
    const auto previous = TAplikRes::ExecDialog;
    // Replaces the shared dialog runner, which is why the previous one is kept and put back
    // afterwards. A dialog other than a file dialog is rejected, so an unexpected question cannot
    // pass as an agreement.
    TAplikRes::ExecDialog = [file](QDialog& d) {
        if (auto* f = dynamic_cast<QFileDialog*>(&d)) {
            f->selectFile(file);
            return int(QDialog::Accepted);
        }
        return int(QDialog::Rejected);
    };
    EXPECT_TRUE(W->ExportTemplate());
    // Empties the mask and drops the name, so whatever appears afterwards can only come from the
    // file.
    W->NewTemplate();
    EXPECT_TRUE(Components().isEmpty());
    EXPECT_TRUE(W->ImportTemplate());
    TAplikRes::ExecDialog = previous;
    EXPECT_EQ(W->MaskWizard()->SaveToBytes(), before);
    EXPECT_TRUE(W->TemplateName().isEmpty()) << "an import keeps name and access";
}

TEST_F(MaskWizardWindow, TheLayoutKeysComeBackAtTheNextOpening)
{
    Open(tacPrivate, QString());
    W->GridUseClick(false);
    W->SetGridSize(7);
    // Grid settings belong to the layout and not to the mask, so closing asks nothing and no
    // answer is scripted.
    W->done(QDialog::Rejected);
    // The old window is gone before the next one is built, so the settings have to come from what
    // was kept and not from a living window.
    W.reset();
    Open(tacPrivate, QString());
    EXPECT_FALSE(W->mniGridUse->isChecked());
    EXPECT_FALSE(W->MaskWizard()->GridUse());
    EXPECT_EQ(W->MaskWizard()->GridSize(), 7);
}

// --- property list ----------------------------------------------------------------------

TEST_F(MaskWizardWindow, ALabelAndAnEditShowOnlyTheKindsBothHaveWithTheActiveOnesValues)
{
    Open(tacPrivate, QString());
    TmwCustomComponent* label = Add(mwctLabel, {10, 10, 60, 13});
    TmwCustomComponent* edit = Add(mwctEdit, {100, 40, 150, 19});
    SelectOnly({edit});
    EXPECT_NE(W->FindPropertyNode(mwpkReadOnly), nullptr);
    EXPECT_NE(W->FindPropertyNode(mwpkFieldName), nullptr);
    SelectOnly({label, edit});
    // A null node means the row is absent. Read only belongs to the edit alone and caption to the
    // label alone, so the joint selection drops both.
    EXPECT_EQ(W->FindPropertyNode(mwpkReadOnly), nullptr);
    EXPECT_EQ(W->FindPropertyNode(mwpkCaption), nullptr) << "the edit has no caption";
    PVirtualNode left = W->FindPropertyNode(mwpkLeft);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(W->ValueText(left), u("10")) << "the label is active";
    EXPECT_EQ(TfrmMaskWizard::UnitText(mwpkLeft), u("px"));
    SelectOnly({edit, label});
    // The node is looked up again because SelectOnly has rebuilt the list since the last lookup.
    EXPECT_EQ(W->ValueText(W->FindPropertyNode(mwpkLeft)), u("100"));
    // Reading shows the active component's value, but writing goes to the whole selection, so both
    // tops become 77.
    W->ApplyNodeValue(W->FindPropertyNode(mwpkTop), 77);
    EXPECT_EQ(label->y(), 77);
    EXPECT_EQ(edit->y(), 77);
    EXPECT_TRUE(W->MaskWizard()->Changed());
}

TEST_F(MaskWizardWindow, RequiredClearsReadOnlyOnEverySelectedComponent)
{
    Open(tacPrivate, QString());
    TmwCustomComponent* a = Add(mwctEdit, {10, 10, 150, 19});
    TmwCustomComponent* b = Add(mwctEdit, {10, 40, 150, 19});
    SelectOnly({a, b});
    W->ApplyNodeValue(W->FindPropertyNode(mwpkReadOnly), true);
    EXPECT_TRUE(b->GetProperties(mwpkReadOnly).toBool());
    // Turning on Required has to undo Read only, set above on both components. Checking b as well
    // shows that the follow-up is not limited to the active one.
    W->ToggleNodeValue(W->FindPropertyNode(mwpkRequired));
    EXPECT_TRUE(a->GetProperties(mwpkRequired).toBool());
    EXPECT_FALSE(a->GetProperties(mwpkReadOnly).toBool());
    EXPECT_FALSE(b->GetProperties(mwpkReadOnly).toBool());
}

TEST_F(MaskWizardWindow, FontStyleBitsFlipAndShowAsASet)
{
    Open(tacPrivate, QString());
    TmwCustomComponent* a = Add(mwctLabel, {10, 10, 60, 13});
    SelectOnly({a});
    PVirtualNode style = W->FindPropertyNode(mwpkFontStyle);
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(W->ValueText(style), u("[]"));
    // The second argument picks one style row by its name. Indexes 0 and 2 are bold and underline;
    // the skipped one between them shows that the set lists only what is on.
    W->ToggleNodeValue(W->FindPropertyNode(mwpkFontStyle, cMaskFontStyleNames[0]));
    W->ToggleNodeValue(W->FindPropertyNode(mwpkFontStyle, cMaskFontStyleNames[2]));
    EXPECT_TRUE(a->font().bold());
    EXPECT_TRUE(a->font().underline());
    // The node was fetched before the toggles and is read again here, so flipping a style must
    // leave the list standing and only refresh its text.
    EXPECT_EQ(W->ValueText(style), QLatin1Char('[') + cMaskFontStyleNames[0] + QStringLiteral(", ") +
                                       cMaskFontStyleNames[2] + QLatin1Char(']'));
}

TEST_F(MaskWizardWindow, AChangedCodeFileTypeEmptiesAFieldThatNoLongerFits)
{
    Open(tacPrivate, QString());
    TmwCustomComponent* c = Add(mwctCodeFile, {10, 10, 150, 19});
    SelectOnly({c});
    // Entries pair the field name with its caption as name=caption. The name is what gets stored
    // in the component, while the row shows the caption Ulice.
    ASSERT_TRUE(W->FieldNames().contains(u("Street=Ulice"))) << W->FieldNames().join(u(",")).toStdString();
    W->ApplyNodeValue(W->FindPropertyNode(mwpkFieldName), u("Street"));
    EXPECT_EQ(c->GetProperties(mwpkFieldName).toString(), u("Street"));
    EXPECT_EQ(W->ValueText(W->FindPropertyNode(mwpkFieldName)), u("Ulice"));
    // User numbers are unsigned 32-bit: the signed street field no longer fits.
    W->ApplyNodeValue(W->FindPropertyNode(mwpkCodeFileType), int(cftUser));
    EXPECT_TRUE(c->GetProperties(mwpkFieldName).toString().isEmpty());
}

TEST_F(MaskWizardWindow, ACommonCodeTableWithoutRowsHidesTheLinkCodeRow)
{
    // A code table with codes of two code names, and one without rows.
    const TidaFields fields = MakeIdaFields({TidaField::Make("CodeName", "", idaUniString, 20, fmData, ""),
                                             TidaField::Make("CodeCaption", "", idaUniString, 40, fmData, ""),
                                             TidaField::Make("Code", "", idaInt32, 0, fmData, "Kód")});
    for (const char* name : {"Kody", "Prazdne"}) {
        IidaTablePtr t = World->Ida->TableOpen(Session, CfgDb, u(name), QString(), fields, {}, TidaTableInfo(),
                                               {ooCanCreate}, nullptr, nullptr);
        ASSERT_TRUE(t);
        if (QLatin1String(name) == QLatin1String("Kody")) {
            // One buffer serves all the rows. It is set to null before each of them, so no value
            // of the previous row can carry over.
            std::vector<char> rec(size_t(t->GetRecordSize()), 0);
            // Code name A occurs twice, with numbers 1 and 3, so the list of code names has to
            // show it once: three rows give two entries.
            const std::tuple<const char*, const char*, int> rows[] = {{"A", "Alfa", 1}, {"B", "Beta", 2}, {"A", "Alfa", 3}};
            for (const auto& [code, caption, number] : rows) {
                t->RecordNull(rec.data());
                t->SetValue(rec.data(), "CodeName", u(code));
                t->SetValue(rec.data(), "CodeCaption", u(caption));
                t->SetValue(rec.data(), "Code", number);
                ASSERT_TRUE(t->RecordAdd(rec.data()));
            }
            t->RecordNull(rec.data());
        }
        // Prazdne is closed without a row, so it exists and can be opened but offers no code
        // names.
        t->Close();
    }
    Open(tacPrivate, QString());
    TmwCustomComponent* c = Add(mwctCommonCodeFile, {10, 10, 150, 19});
    c->SetProperties(mwpkFieldName, u("Count"));
    // The link is a pair of database and table, set before SelectOnly because the rows are built
    // from it.
    c->SetProperties(mwpkCCFDbLink, QStringList{CfgDb, u("Kody")});
    SelectOnly({c});
    EXPECT_EQ(W->LinkCodeNames(), (QStringList{u("A=Alfa"), u("B=Beta")}));
    EXPECT_NE(W->FindPropertyNode(mwpkCCFLinkCodeName), nullptr);
    EXPECT_EQ(W->ValueText(W->FindPropertyNode(mwpkCCFDbLink)), u("CfgData->Kody"));
    c->SetProperties(mwpkCCFDbLink, QStringList{CfgDb, u("Prazdne")});
    // Setting the property directly on the component bypasses the property list, so the list has
    // to be rebuilt by hand to drop the row.
    W->RebuildPropertyList();
    EXPECT_TRUE(W->LinkCodeNames().isEmpty());
    EXPECT_EQ(W->FindPropertyNode(mwpkCCFLinkCodeName), nullptr);
}

struct AcceptCase
{
    const char* Name;
    TidaFieldType Code, Mask;
    bool Accepts;
};
// Lets Google Test print the case name instead of the raw bytes of the structure. It is found by
// argument lookup, so it has to stay in the namespace of AcceptCase.
void PrintTo(const AcceptCase& c, std::ostream* os) { *os << c.Name; }

// Needs neither a window nor a table, because the tested function decides from the two field types
// alone.
class MaskCodeFields : public testing::TestWithParam<AcceptCase>
{
};

TEST_P(MaskCodeFields, HoldTheMaskFieldsTheirTypeCovers)
{
    EXPECT_EQ(MaskCodeFieldAccepts(GetParam().Code, GetParam().Mask), GetParam().Accepts);
}

// A code field accepts a mask field whose whole range it can hold. Word16 covers 0 to 65535 and so
// takes a byte, but refuses Int8, which can be negative; Int32 covers all of Word16 but not Int64.
// The case name becomes part of the test name, so it must be unique and contain only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, MaskCodeFields,
    testing::Values(AcceptCase{"Word16TakesByte", idaWord16, idaByte, true},
                    AcceptCase{"Word16TakesWord16", idaWord16, idaWord16, true},
                    AcceptCase{"Word16RefusesInt8", idaWord16, idaInt8, false},
                    AcceptCase{"Int32TakesWord16", idaInt32, idaWord16, true},
                    AcceptCase{"Int32TakesItself", idaInt32, idaInt32, true},
                    AcceptCase{"Int32RefusesInt64", idaInt32, idaInt64, false},
                    AcceptCase{"Int64TakesInt32", idaInt64, idaInt32, true},
                    AcceptCase{"Word32TakesByte", idaWord32, idaByte, true},
                    AcceptCase{"DoubleTakesSingle", idaDouble, idaSingle, true},
                    AcceptCase{"DoubleRefusesExtended", idaDouble, idaExtended, false},
                    AcceptCase{"ExtendedTakesSingle", idaExtended, idaSingle, true},
                    AcceptCase{"StringOnlyItself", idaUniString, idaUniString, true},
                    AcceptCase{"StringRefusesInt", idaUniString, idaInt32, false}),
    [](const testing::TestParamInfo<AcceptCase>& i) { return std::string(i.param.Name); });

} // namespace maskwizarddlgtest
