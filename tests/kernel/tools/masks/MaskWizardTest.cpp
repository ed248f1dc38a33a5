// The mask page control offscreen: its pages and menu, its documents in the
// three modes, the wiring of the viewer controls' lookups, and the record
// binding against a real table with the index "Idt" and a real query.
#include "kernel/base/Exceptions.h"
#include "kernel/base/Messages.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/tools/masks/MaskViewerControls.h"
#include "kernel/tools/masks/MaskWizard.h"
#include "support/ShownMessages.h"
#include "tests/kernel/tools/masks/MaskTestWorld.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace maskwizardtest {

using namespace masktestworld;

// Answers every value-entry dialog: OK with Text typed, or Cancel.
class TInputAnswer
{
public:
    // The hook is a static of the dialog class and captures this, so the answer must stay alive
    // while any dialog can open. Each dialog adds its title to Captions, takes Text into its first
    // row and is closed through the real OK or Cancel button, which runs the dialog's own handlers
    // without a user.
    TInputAnswer(bool Ok, const QString& Text)
    {
        TInputEditDlg::OnShownForTest = [this, Ok, Text](TInputEditDlg& d) {
            Captions << d.windowTitle();
            // A first row that is not a line edit is left as it is, but the button is still
            // clicked so that the dialog gets its answer.
            if (auto* edit = qobject_cast<QLineEdit*>(d.RowControl(0)))
                edit->setText(Text);
            (Ok ? d.OkBtn() : d.CancelBtn())->click();
        };
    }
    // Clearing the hook keeps later dialogs from calling into a destroyed object. It does not
    // restore an earlier hook, so two answers must follow one another and not be nested.
    ~TInputAnswer() { TInputEditDlg::OnShownForTest = nullptr; }
    QStringList Captions;
};

// SetMode is called even for mmWizard, which a new control already has, because moving the tabs is
// switched on by that call and not by the constructor. The control has no parent, so the returned
// pointer owns it.
std::unique_ptr<TcrMaskWizard> NewWizard(TMaskWizardMode Mode)
{
    auto w = std::make_unique<TcrMaskWizard>();
    w->SetMode(Mode);
    w->resize(500, 300);
    return w;
}

// Reads the captions in page order. A control without pages gives an empty list.
QStringList Captions(const TcrCustomMaskWizard& W)
{
    QStringList list;
    for (int i = 0; i < W.PageCount(); ++i)
        list << W.Pages(i)->Caption();
    return list;
}

TEST(MaskWizard, ANewControlHasOnePageUnchangedInTheDesignerMode)
{
    TcrMaskWizard w;
    EXPECT_EQ(Captions(w), QStringList{"Page 1"});
    EXPECT_FALSE(w.Changed());
    EXPECT_EQ(w.Mode(), mmWizard);
    // The tabs move by dragging only once the mode is set after construction.
    EXPECT_FALSE(w.AutoMove());
    w.SetMode(mmWizard);
    EXPECT_TRUE(w.AutoMove());
    w.SetMode(mmViewer);
    EXPECT_FALSE(w.AutoMove());
    // The control is in the viewer mode by now. A type that stands for no component must give null
    // and leave nothing behind on the page.
    EXPECT_EQ(w.ComponentAdd(mwctNone), nullptr);
    EXPECT_TRUE(w.MaskPage(0)->Components().isEmpty());
}

TEST(MaskWizard, ABlankMaskOnAChangedOneLeavesOneEmptyPageUnchanged)
{
    auto w = NewWizard(mmWizard);
    w->PageAdd();
    w->ComponentAdd(mwctEdit);
    // Without this precondition the last check would also pass on a mask that had not been changed
    // at all.
    ASSERT_TRUE(w->Changed());
    w->LoadBlankMask();
    EXPECT_EQ(w->PageCount(), 1);
    EXPECT_TRUE(w->MaskPage(0)->Components().isEmpty());
    EXPECT_FALSE(w->Changed());
}

TEST(MaskWizard, AGridOfZeroKeepsThePreviousSizeEverywhere)
{
    auto w = NewWizard(mmWizard);
    w->SetGridSize(8);
    auto* c = dynamic_cast<TmwCustomComponent*>(w->ComponentAdd(mwctEdit));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->GridSize(), 8);
    // Zero is refused as a size: the 8 set before must survive in the control, on its page and in
    // the component already placed there.
    w->SetGridSize(0);
    EXPECT_EQ(w->GridSize(), 8);
    EXPECT_EQ(w->MaskPage(0)->GridSize(), 8);
    EXPECT_EQ(c->GridSize(), 8);
    // A valid size is passed on to the components that already exist, not just to those added
    // later. The same goes for the grid switch below.
    w->SetGridSize(12);
    EXPECT_EQ(w->MaskPage(0)->GridSize(), 12);
    EXPECT_EQ(c->GridSize(), 12);
    w->SetGridUse(false);
    EXPECT_FALSE(c->GridUse());
}

TEST(MaskWizardPages, AddingThroughTheMenuNamesThePageOrTakesItBackOnCancel)
{
    auto w = NewWizard(mmWizard);
    int changes = 0;
    w->OnPagesChange = [&](QObject*) { ++changes; };
    {
        // The inner scope removes the hook of this answer before the next one installs its own.
        TInputAnswer answer(true, QStringLiteral("Údaje"));
        w->AddPageAction()->trigger();
        EXPECT_EQ(answer.Captions, QStringList{"Pojmenování stránky"});
    }
    EXPECT_EQ(Captions(*w), (QStringList{"Page 1", "Údaje"}));
    EXPECT_TRUE(w->Changed());
    {
        // The text is typed here too, so the test shows that Cancel drops the new page itself and
        // not merely its name.
        TInputAnswer answer(false, QStringLiteral("Nic"));
        w->AddPageAction()->trigger();
    }
    EXPECT_EQ(Captions(*w), (QStringList{"Page 1", "Údaje"}));
    // This is a lower bound, so the test does not fix how many events one addition, naming or
    // withdrawal fires.
    EXPECT_GE(changes, 2);
}

TEST(MaskWizardPages, RenamingMarksTheMaskChangedAndFiresTheChangeEvent)
{
    auto w = NewWizard(mmWizard);
    int changes = 0;
    w->OnPagesChange = [&](QObject*) { ++changes; };
    TInputAnswer answer(true, QStringLiteral("Přehled"));
    w->RenamePageAction()->trigger();
    EXPECT_EQ(answer.Captions, QStringList{"Přejmenování stránky"});
    EXPECT_EQ(Captions(*w), QStringList{"Přehled"});
    EXPECT_TRUE(w->Changed());
    // Unlike adding, a rename must fire exactly one event.
    EXPECT_EQ(changes, 1);
}

TEST(MaskWizardPages, RemovingIsOfferedOnlyWithMoreThanOnePageButWorksByCode)
{
    auto w = NewWizard(mmWizard);
    // The action's state is brought up to date when the menu is about to show. The test emits the
    // signal by hand, since no menu is opened, and must emit it again after the page count
    // changes.
    Q_EMIT w->PagesMenu()->aboutToShow();
    EXPECT_FALSE(w->RemovePageAction()->isEnabled());
    w->PageAdd();
    Q_EMIT w->PagesMenu()->aboutToShow();
    EXPECT_TRUE(w->RemovePageAction()->isEnabled());
    w->RemovePageAction()->trigger();
    EXPECT_EQ(w->PageCount(), 1);
    // The menu's limit does not apply to code, so the last page can go as well. The control must
    // then cope with no active page: the index is invalid, the selection count is 0 and the active
    // component is null.
    w->PageRemove(w->ActivePageIndex());
    EXPECT_EQ(w->PageCount(), 0);
    EXPECT_FALSE(w->ValidActivePageIndex());
    EXPECT_EQ(w->SelectComponentCount(), 0);
    EXPECT_EQ(w->ActiveComponent(), nullptr);
}

TEST(MaskWizardPages, LoadingMarksNothingAndFiresNothing)
{
    auto w = NewWizard(mmWizard);
    int changes = 0;
    // The handler is connected before loading, so that an event fired during the load would be
    // counted.
    w->OnPagesChange = [&](QObject*) { ++changes; };
    w->LoadFromXML(MaskDocument({{"A", {Component(mwctEdit, "Edit1", "Name", {10, 10, 150, 19})}}, {"B", {}}}));
    EXPECT_FALSE(w->Changed());
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(Captions(*w), (QStringList{"A", "B"}));
}

// A designed mask of two pages with an active component on the first.
IXmlDocumentPtr DesignedMask()
{
    auto w = NewWizard(mmWizard);
    w->MaskPage(0)->SetCaption(QStringLiteral("Obecné"));
    auto* name = dynamic_cast<TmwEdit*>(w->ComponentAdd(mwctEdit));
    name->SetFieldName(QStringLiteral("Name"));
    name->SetBounds(100, 10, 150, 19);
    auto* count = dynamic_cast<TmwSpinEdit*>(w->ComponentAdd(mwctSpinEdit));
    count->SetFieldName(QStringLiteral("Count"));
    count->SetReadOnly(true);
    count->SetBounds(100, 40, 100, 19);
    auto* check = dynamic_cast<TmwCheckBox*>(w->ComponentAdd(mwctCheckBox));
    check->SetBounds(100, 70, 100, 13);
    // The spin edit comes first in the tab order.
    count->SetTabOrder(0);
    w->MaskPage(0)->SetActiveComponent(count);
    // The added page becomes the active one, so the memo created next lands on it and not on the
    // first page.
    w->PageAdd()->SetCaption(QStringLiteral("Poznámka"));
    auto* note = dynamic_cast<TmwMemo*>(w->ComponentAdd(mwctMemo));
    note->SetFieldName(QStringLiteral("Note"));
    IXmlDocumentPtr doc;
    w->SaveToXML(doc);
    // Saving to a document also clears the changed flag, although every step above altered the
    // mask.
    EXPECT_FALSE(w->Changed());
    return doc;
}

TEST(MaskWizardDocuments, TheDesignerReadsBackTheSamePagesComponentsAndActiveOnes)
{
    const IXmlDocumentPtr doc = DesignedMask();
    auto w = NewWizard(mmWizard);
    w->LoadFromXML(doc);
    EXPECT_EQ(Captions(*w), (QStringList{"Obecné", "Poznámka"}));
    ASSERT_TRUE(w->MaskPage(0)->ActiveComponent());
    // The mask never set this name: the designer gave it to the first spin edit. The active
    // component is stored by page and must come back as the same one.
    EXPECT_EQ(w->MaskPage(0)->ActiveComponent()->Name(), "SpinEdit1");
    EXPECT_EQ(w->ComponentCount(0), 3);
    EXPECT_EQ(w->ComponentType(1, 0), mwctMemo);
    IXmlDocumentPtr again;
    w->SaveToXML(again);
    // Comparing the bytes of a second save covers what the checks above leave out, such as bounds,
    // field names, flags and tab order.
    EXPECT_EQ(MaskDocumentBytes(again), MaskDocumentBytes(doc));
}

TEST(MaskWizardDocuments, TheViewerMakesEveryInputReadOnlyAndTheEditorKeepsTheFlags)
{
    const IXmlDocumentPtr doc = DesignedMask();
    auto viewer = NewWizard(mmViewer);
    viewer->LoadFromXML(doc);
    ASSERT_EQ(viewer->ComponentCount(0), 3);
    // Both pages are walked, so the memo on the second is covered too. Only the spin edit was
    // stored read-only; for the others the flag must come from the viewer mode.
    for (int p = 0; p < viewer->PageCount(); ++p)
        for (QWidget* c : viewer->MaskPage(p)->Components())
            EXPECT_TRUE(MaskViewerReadOnly(*c)) << c->objectName().toStdString();
    EXPECT_FALSE(viewer->AutoMove());

    auto editor = NewWizard(mmEditor);
    editor->LoadFromXML(doc);
    // The list is in the order of creation (edit, spin edit, check box), not in tab order. That is
    // why the tab order is checked through the focus chain below.
    const QList<QWidget*> first = editor->MaskPage(0)->Components();
    ASSERT_EQ(first.size(), 3);
    EXPECT_FALSE(MaskViewerReadOnly(*first[0])); // the edit
    EXPECT_TRUE(MaskViewerReadOnly(*first[1]));  // the spin edit stored read-only
    EXPECT_EQ(MaskViewerType(*first[2]), mwctCheckBox);
    // The tab order of the page is that of the document: the spin edit first.
    EXPECT_EQ(first[1]->nextInFocusChain(), first[0]);
}

TEST(MaskWizardDocuments, AFileRoundTripAndAWrongRootAreAnswered)
{
    karbo::test::TempDir dir;
    const QString file = dir.file(QStringLiteral("m.mask"));
    auto w = NewWizard(mmWizard);
    w->LoadFromXML(DesignedMask());
    w->SaveToFile(file);
    auto back = NewWizard(mmWizard);
    back->LoadFromFile(file);
    EXPECT_EQ(back->SaveToBytes(), w->SaveToBytes());
    // A document with a foreign root throws, and the mask loaded before is not kept: the control
    // ends with no page. The loading flag must be reset on this path too, or the control would go
    // on behaving as if a load were running.
    EXPECT_THROW(back->LoadFromXML(TXmlDocument::Create(QStringLiteral("other"))), EMsg);
    EXPECT_EQ(back->PageCount(), 0);
    EXPECT_FALSE(back->Loading());
}

TEST(MaskWizardDocuments, AHugeSavedSizeNeverMakesTheFormLargerThanTheScreen)
{
    auto w = NewWizard(mmViewer);
    // The saved size of 100000 by 100000 is far beyond any screen, so the limit has to act in both
    // directions.
    w->LoadFromXML(MaskDocument({{"A", {}}}, {100000, 100000}));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(w->width(), screen.width());
    EXPECT_LE(w->height(), screen.height());
}

// --- lookups ----------------------------------------------------------------

class MaskWizardLookups : public testing::Test
{
protected:
    void SetUp() override
    {
        // The tests fetch the controls by their position in this page: 0 is the code file, 1 the
        // common code file, 2 the documentation and 3 the company file. Inserting or reordering
        // components here means changing those indexes.
        TMaskComponentData street = Component(mwctCodeFile, "Ulice", "Street", {10, 10, 100, 19});
        street.CodeFileType = cftDistrict;
        TMaskComponentData common = Component(mwctCommonCodeFile, "Obecny", "Count", {10, 40, 100, 19});
        common.LinkDatabaseName = "CodeDb";
        common.LinkTableName = "Colors";
        common.LinkCodeName = "BARVA";
        common.LinkFieldCode = "Code";
        common.LinkFieldName = "Text";
        TMaskComponentData doc = Component(mwctDocumentation, "Dokumentace", "", {10, 70, 25, 23});
        doc.ReadOnly = true;
        TMaskComponentData firm = Component(mwctCompanyFile, "Firma", "Count", {10, 100, 100, 19});
        firm.CodeBookName = "DODAVATEL";
        firm.LinkFieldName = "Name";
        Doc = MaskDocument({{"A", {street, common, doc, firm}}});
    }
    // An index past the end gives null through value(), and so does a control of another type
    // through the cast, so callers check the result before using it.
    template <class T>
    T* Control(TcrMaskWizard& W, int Index)
    {
        return dynamic_cast<T*>(W.MaskPage(0)->Components().value(Index));
    }
    IXmlDocumentPtr Doc;
};

TEST_F(MaskWizardLookups, CodeFileButtonsAndNamesGoThroughTheEvents)
{
    auto w = NewWizard(mmViewer);
    // It starts with a type other than the stored cftDistrict, so the later check passes only if
    // the handler was given the type from the document.
    TmwCodeFileType asked = cftStreet;
    w->OnGetCodeFileName = [&](TmwCodeFileType t, qint64 n, QString& name) {
        asked = t;
        name = QStringLiteral("Okres %1").arg(n);
    };
    w->OnSelectCodeFileNumber = [](TmwCodeFileType, qint64& n) {
        n = -7;
        return true;
    };
    w->LoadFromXML(Doc);
    auto* c = Control<TmvCodeFile>(*w, 0);
    ASSERT_TRUE(c);
    // The click is simulated by calling the handler with the control as sender. The select event
    // sets -7, the control takes it as its number and asks for the name of that number, which
    // gives "Okres -7".
    c->OnButtonClick(c);
    EXPECT_EQ(c->Number(), -7);
    EXPECT_EQ(c->text(), "Okres -7");
    EXPECT_EQ(asked, cftDistrict);
    // Without the events the name stays empty and nothing is chosen.
    auto bare = NewWizard(mmViewer);
    bare->LoadFromXML(Doc);
    auto* b = Control<TmvCodeFile>(*bare, 0);
    // With no name handler the number is kept but the text is empty; the click that follows finds
    // no select handler and must leave the 5 alone.
    b->SetNumber(5);
    EXPECT_EQ(b->text(), "");
    b->OnButtonClick(b);
    EXPECT_EQ(b->Number(), 5);
}

TEST_F(MaskWizardLookups, ACommonCodeFileIsAskedOnlyWithEveryLinkNameSet)
{
    for (const bool complete : {true, false}) {
        IXmlDocumentPtr doc = Doc;
        // The incomplete round sets neither the name field nor LinkCodeName. Its document holds
        // just this one component, hence index 0 instead of 1 further down.
        if (!complete) {
            TMaskComponentData c = Component(mwctCommonCodeFile, "Obecny", "Count", {10, 40, 100, 19});
            c.LinkDatabaseName = "CodeDb";
            c.LinkTableName = "Colors";
            c.LinkFieldCode = "Code"; // no name field
            doc = MaskDocument({{"A", {c}}});
        }
        auto w = NewWizard(mmViewer);
        QStringList asked;
        w->OnGetCommonCodeFileName = [&](QObject*, const QString& db, const QString& t, const QString& cn,
                                         const QString& cf, const QString& nf, const QVariant& code, QVariant& name) {
            // Joining the arguments into one string checks their order as well as their values,
            // with the code as the last part.
            asked << QStringList{db, t, cn, cf, nf, code.toString()}.join(',');
            name = QStringLiteral("Červená");
        };
        int selects = 0;
        w->OnSelectCommonCodeFileCode = [&](QObject*, const QString&, const QString&, const QString&, QVariant& code) {
            ++selects;
            code = 3;
            return true;
        };
        w->LoadFromXML(doc);
        auto* c = Control<TmvCommonCodeFile>(*w, complete ? 1 : 0);
        ASSERT_TRUE(c);
        // Setting the code asks for the name of 2, and the click then selects 3 and asks again.
        // That makes two entries in the complete round and none in the other.
        c->SetCode(2);
        c->OnButtonClick(c);
        if (complete) {
            EXPECT_EQ(asked, (QStringList{"CodeDb,Colors,BARVA,Code,Text,2", "CodeDb,Colors,BARVA,Code,Text,3"}));
            EXPECT_EQ(c->text(), "Červená");
        } else {
            EXPECT_TRUE(asked.isEmpty());
            EXPECT_EQ(c->text(), "");
        }
        // The button needs only the database, table and code field.
        EXPECT_EQ(selects, 1);
        EXPECT_EQ(c->Code(), 3);
    }
}

TEST_F(MaskWizardLookups, DocumentationAndCompanyFilesReachTheirEvents)
{
    auto w = NewWizard(mmViewer);
    TGrfIdt shownIdt;
    int shown = 0;
    bool shownReadOnly = false;
    w->OnDocumentationShow = [&](QObject*, const TGrfIdt& idt, bool ro) {
        ++shown;
        shownIdt = idt;
        shownReadOnly = ro;
    };
    QString askedField, askedBook;
    w->OnGetCompanyFileValue = [&](QObject*, const QString& f, const QString& b, quint32 n, QVariant& v) {
        askedField = f;
        askedBook = b;
        v = QStringLiteral("Firma %1").arg(n);
    };
    w->OnSelectCompanyFileId = [](QObject*, const QString&, quint32& n) {
        // The value lies above 2147483647, the largest signed 32-bit number, so it would turn
        // negative if any step on its way to the control or the name event used a signed int.
        n = 4000000000u;
        return true;
    };
    w->LoadFromXML(Doc);
    auto* doc = Control<TmvDocumentation>(*w, 2);
    ASSERT_TRUE(doc);
    // No record is loaded in this test, so the identifier is set by hand. The click must hand over
    // exactly this one.
    doc->Idt = TGrfIdt::Make(3, 10, 1, 42);
    doc->click();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(shownIdt, TGrfIdt::Make(3, 10, 1, 42));
    EXPECT_TRUE(shownReadOnly);
    auto* firm = Control<TmvCompanyFile>(*w, 3);
    ASSERT_TRUE(firm);
    firm->OnButtonClick(firm);
    EXPECT_EQ(firm->Id(), 4000000000u);
    EXPECT_EQ(firm->text(), "Firma 4000000000");
    EXPECT_EQ(askedField, "Name");
    EXPECT_EQ(askedBook, "DODAVATEL");
}

// --- the record ---------------------------------------------------------------

class MaskWizardRecord : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(W.Open());
        // Two rows share Number 42 and differ in Kind, Level and Specif, so a search by the number
        // alone could return the wrong one. The values stand for Kind, Level, Specif, Number, Name
        // and Count.
        T = W.MakeTable(Objects, {{3, 10, 1, 41, "První", 5}, {3, 10, 1, 42, "Druhý", 7}, {4, 2, -1, 42, "Jiný", 9}});
        ASSERT_TRUE(T);
    }
    void TearDown() override
    {
        // TearDown also runs after a failed assertion in SetUp, when there may be no table. The
        // table is closed and released before the world that holds its database stops.
        if (T)
            T->Close();
        T.reset();
        W.Stop();
    }
    // A viewer mask of the name and the count on the first page and the
    // required name again on the second.
    std::unique_ptr<TcrMaskWizard> Viewer(const IidaDataSourcePtr& Source, TMaskWizardMode Mode = mmViewer)
    {
        auto w = NewWizard(Mode);
        w->SetDataSource(Source);
        // Name is bound twice, freely on page A and as required on page B. This lets a save write
        // the first page and then fail on the second.
        TMaskComponentData required = Component(mwctEdit, "Povinne", "Name", {10, 10, 150, 19});
        required.Required = true;
        w->LoadFromXML(MaskDocument({{"A", {Component(mwctEdit, "Jmeno", "Name", {10, 10, 150, 19}),
                                            Component(mwctSpinEdit, "Pocet", "Count", {10, 40, 100, 19})}},
                                     {"B", {required}}}));
        return w;
    }
    TMaskWorld W;
    IidaTablePtr T;
};

TEST_F(MaskWizardRecord, ATableFindsTheRecordThroughItsIdtIndexAndFillsTheControls)
{
    auto w = Viewer(T);
    ASSERT_TRUE(w->LoadData(TGrfIdt::Make(3, 10, 1, 42)));
    EXPECT_EQ(w->Idt(), TGrfIdt::Make(3, 10, 1, 42));
    const QList<QWidget*> c = w->MaskPage(0)->Components();
    EXPECT_EQ(dynamic_cast<TmvEdit*>(c[0])->text(), "Druhý");
    EXPECT_EQ(dynamic_cast<TmvSpinEdit*>(c[1])->text(), "7");
    // The first three parts match existing rows but no row has number 43, and a near match must
    // not be accepted.
    EXPECT_FALSE(w->LoadData(TGrfIdt::Make(3, 10, 1, 43)));
}

TEST_F(MaskWizardRecord, ATableWithoutTheIdtIndexFindsNothing)
{
    // The row does match the identifier asked for below; only the index is left out, through the
    // last argument. The failed load is therefore due to the missing index and not to missing
    // data.
    IidaTablePtr plain = W.MakeTable(QStringLiteral("BezIdt"), {{3, 10, 1, 42, "Druhý", 7}}, false);
    ASSERT_TRUE(plain);
    auto w = Viewer(plain);
    EXPECT_FALSE(w->LoadData(TGrfIdt::Make(3, 10, 1, 42)));
    // SaveData takes a raw record, so the buffer must have the table's full record size.
    // RecordNull is run on it while the table is still open and the memory still exists.
    std::vector<char> rec(size_t(plain->GetRecordSize()), 0);
    EXPECT_FALSE(w->SaveData(rec.data()));
    plain->RecordNull(rec.data());
    plain->Close();
}

TEST_F(MaskWizardRecord, AQueryFindsTheRowByItsFirstFourColumnsOnly)
{
    const IidaQueryPtr q = RunMaskQuery(W.Database(), QString(),
                                        "select Kind, Level, Specif, Number, Name, Count from Objekty", TGrfIdt());
    ASSERT_TRUE(q);
    auto w = Viewer(q);
    // Number 42 also belongs to the row "Druhý", so reaching "Jiný" shows that all four key
    // columns are compared.
    ASSERT_TRUE(w->LoadData(TGrfIdt::Make(4, 2, -1, 42)));
    EXPECT_EQ(dynamic_cast<TmvEdit*>(w->MaskPage(0)->Components()[0])->text(), "Jiný");

    // This query returns the row with Kind 3 and Number 42 as well, but it starts with Name and
    // has no Specif. The columns are taken by position, so nothing can be found in it.
    const IidaQueryPtr other = RunMaskQuery(W.Database(), QString(),
                                            "SELECT Name, Count, Kind, Level, Number FROM Objekty", TGrfIdt());
    ASSERT_TRUE(other);
    auto o = Viewer(other);
    EXPECT_FALSE(o->LoadData(TGrfIdt::Make(3, 10, 1, 42)));
    q->Close();
    other->Close();
}

TEST_F(MaskWizardRecord, SavingStopsAtTheFirstRequiredEmptyEditOnItsPage)
{
    auto w = Viewer(T, mmEditor);
    w->show();
    ASSERT_TRUE(w->LoadData(TGrfIdt::Make(3, 10, 1, 41)));
    const QList<QWidget*> first = w->MaskPage(0)->Components();
    dynamic_cast<TmvSpinEdit*>(first[1])->setText(QStringLiteral("12"));
    auto* required = dynamic_cast<TmvEdit*>(w->MaskPage(1)->Components()[0]);
    // This edit is bound to the same field but is not required, so leaving it empty must not stop
    // the save.
    dynamic_cast<TmvEdit*>(first[0])->setText(QString());
    required->setText(QString());
    // Starting from the first page makes the later check meaningful: index 1 can come only from
    // the save moving to the page with the fault.
    w->SetActivePageIndex(0);
    TShownMessages shown;
    TidaRecordBuffer rec(T);
    EXPECT_FALSE(w->SaveData(rec.Data()));
    ASSERT_EQ(shown.Texts.size(), 1);
    // The message calls the item "Jméno", which is neither the component name "Povinne" nor the
    // field name "Name".
    EXPECT_TRUE(shown.Texts[0].contains("Vyplnění hodnoty položky \"Jméno\" je povinné.")) << shown.Texts[0].toStdString();
    EXPECT_EQ(w->ActivePageIndex(), 1);
    // An offscreen window may not become active, and then hasFocus is false even though the focus
    // was set. The focus widget remembered by the wizard counts as well for that reason.
    EXPECT_TRUE(required->hasFocus() || QApplication::focusWidget() == required || w->focusWidget() == required);
    // What the first page wrote stays in the buffer.
    EXPECT_EQ(rec.Get("Count").toInt(), 12);
    // No control is bound to Number, so the 41 shows that the buffer also carries the fields of
    // the loaded record that the mask does not display.
    EXPECT_EQ(rec.Get("Number").toInt(), 41);
}

TEST_F(MaskWizardRecord, TheDefaultMaskOfABlobAndAnIntegerIsOneLabelAndOneSpinEdit)
{
    const TidaFields fields = MakeIdaFields({TidaField::Make("Data", "", idaBlob, 0, fmData, "Data"),
                                             TidaField::Make("Pocet", "", idaInt32, 0, fmData, "Počet kusů")});
    IidaTablePtr t = W.Ida->TableOpen(karbo::test::TStandInWorld<>::Session, Db, "Blob", QString(), fields, {},
                                      TidaTableInfo(), {ooCanCreate}, nullptr, nullptr);
    ASSERT_TRUE(t);
    QWidget form;
    form.resize(300, 200);
    // The form owns the control as its parent and destroys it at the end of the test, so it must
    // not be deleted here.
    auto* w = new TcrMaskWizard(&form);
    w->setGeometry(0, 0, 300, 150);
    w->SetMode(mmViewer);
    w->SetDataSource(t);
    w->LoadDefaultMask();
    const QList<QWidget*> c = w->MaskPage(0)->Components();
    // Only the integer gets a label and an input; the blob is passed over and leaves no gap, as
    // the positions below start at the top.
    ASSERT_EQ(c.size(), 2);
    auto* label = dynamic_cast<TmvLabel*>(c[0]);
    auto* spin = dynamic_cast<TmvSpinEdit*>(c[1]);
    ASSERT_TRUE(label && spin);
    EXPECT_EQ(label->text(), "Počet kusů");
    EXPECT_EQ(label->pos(), QPoint(10, 13));
    EXPECT_EQ(spin->pos(), QPoint(10 + label->width() + 10, 10));
    EXPECT_EQ(spin->FieldName, "Pocet");
    EXPECT_TRUE(spin->ReadOnly());
    EXPECT_FALSE(w->Changed());
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The spin edit's right end as placed (100 wide), before it was widened.
    const int right = 100 + spin->x() + 10;
    const int bottom = spin->y() + spin->height() + 10;
    // The form grows or shrinks by the difference between the space needed and the old width of
    // the page control. With a label 60 wide the spin edit starts at 80, right is 190 and the form
    // becomes 300 + 190 - 300 = 190, unless the screen width less 100 is smaller.
    EXPECT_EQ(form.width(), std::min(right + 300 - 300, screen.width() - 100));
    // The height follows the same rule with the tab height added: 200 is the old form height and
    // 150 the old height of the page control.
    EXPECT_EQ(form.height(), std::min(200 + bottom + w->TabHeight() - 150, screen.height() - 200));
    // Widened to 14 pixels before the right edge of the page control,
    // whenever the form is resized.
    form.show();
    w->resize(400, 150);
    form.resize(420, 200);
    // Pending events are run first so that the layout has settled. With the control 400 wide the
    // spin edit must end at 386.
    QCoreApplication::processEvents();
    EXPECT_EQ(spin->x() + spin->width(), w->width() - 14);
    t->Close();
}

TEST_F(MaskWizardRecord, ADefaultMaskInTheDesignerBindsReadOnlyDesignComponents)
{
    auto w = NewWizard(mmWizard);
    w->SetDataSource(T);
    w->LoadDefaultMask();
    QStringList fields;
    int labels = 0;
    // In the designer the page holds labels and inputs side by side. A label is not an interactive
    // component, so the two branches count separate things and the field list keeps the order of
    // the table.
    for (TmwCustomComponent* c : MaskComponentsOf(w->MaskPage(0))) {
        if (auto* i = dynamic_cast<TmwInteractiveVisualComponent*>(c)) {
            fields << i->FieldName();
            EXPECT_TRUE(i->ReadOnly());
        } else if (dynamic_cast<TmwLabel*>(c)) {
            ++labels;
        }
    }
    // Every field of the table has a component; the note is a memo.
    EXPECT_EQ(fields, (QStringList{"Kind", "Level", "Specif", "Number", "Name", "Count", "Note", "Street"}));
    EXPECT_EQ(labels, 8);
    // Each field adds a label and then its input, so the input of field n, counted from 0, stands
    // at 2n + 1. Note is field 6, which gives 13.
    EXPECT_EQ(w->ComponentType(0, 13), mwctMemo);
}

// --- the query ------------------------------------------------------------------

struct PrepareCase
{
    const char* Name;
    const char* Sql;
    const char* Result;  // null: refused
    const char* Command; // the command the refusal names
};
// GoogleTest finds this function by the type of its argument and prints the case name in place of
// the raw bytes of the struct.
void PrintTo(const PrepareCase& c, std::ostream* os) { *os << c.Name; }

class MaskQueryPrepare : public testing::TestWithParam<PrepareCase>
{
};

TEST_P(MaskQueryPrepare, AcceptsOnlyATextBeginningWithSelect)
{
    const PrepareCase& c = GetParam();
    // The old text shows that a refusal empties the result, so a caller who ignores the exception
    // is not left with an earlier query.
    QString result = QStringLiteral("old");
    // The parts include a negative number, one above the signed 16-bit range and the largest
    // signed 32-bit value, so a narrowing conversion would show in the expanded text.
    const TGrfIdt idt = TGrfIdt::Make(200, 60000, -5, 2147483647);
    if (c.Result) {
        PrepareMaskQuery(QString::fromUtf8(c.Sql), idt, result);
        EXPECT_EQ(result, QString::fromUtf8(c.Result));
        return;
    }
    try {
        PrepareMaskQuery(QString::fromUtf8(c.Sql), idt, result);
        ADD_FAILURE() << "accepted";
    } catch (const EMsg& e) {
        EXPECT_EQ(e.Msg(), QStringLiteral("<B>Nepovolený příkaz v SQL dotazu!</B><BR>Příkaz: <I>%1</I>")
                               .arg(QString::fromUtf8(c.Command)));
    }
    EXPECT_EQ(result, "");
}

// Placeholders are replaced in any letter case and as often as they occur. The command in a
// refusal is the text before the first blank: a leading blank gives an empty one, a line break
// does not separate and stays in "\nSELECT", and "DROP" without a blank also gives an empty one.
INSTANTIATE_TEST_SUITE_P(
    Cases, MaskQueryPrepare,
    testing::Values(
        PrepareCase{"LowerCase", "select * from t where Kind=%kind%", "select * from t where Kind=200", nullptr},
        PrepareCase{"AllPlaceholders", "SELECT 1 FROM t WHERE %KIND%,%Level%,%specif%,%NUMBER%,%kind%",
                    "SELECT 1 FROM t WHERE 200,60000,-5,2147483647,200", nullptr},
        PrepareCase{"LeadingBlank", " SELECT * FROM t", nullptr, ""},
        PrepareCase{"LeadingLineBreak", "\nSELECT * FROM t", nullptr, "\nSELECT"},
        PrepareCase{"Delete", "DELETE FROM t", nullptr, "DELETE"},
        PrepareCase{"NoBlank", "DROP", nullptr, ""}));

class MaskQueryRun : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(W.Open());
        // Both rows have Kind 1 and a Count above zero; the tests below rely on this when they
        // count rows.
        IidaTablePtr t = W.MakeTable(QStringLiteral("t"), {{1, 1, 1, 1, "a", 1}, {1, 1, 1, 2, "b", 2}});
        ASSERT_TRUE(t);
        t->Close();
    }
    TMaskWorld W;
};

TEST_F(MaskQueryRun, APlainSelectGivesItsRows)
{
    QString expanded;
    const IidaQueryPtr q =
        RunMaskQuery(W.Database(), QString(), "SELECT Number FROM t WHERE Kind=%KIND%", TGrfIdt::Make(1, 0, 0, 0),
                     cMaskQueryTimeout, &expanded);
    ASSERT_TRUE(q);
    EXPECT_EQ(expanded, "SELECT Number FROM t WHERE Kind=1");
    // Both rows match the expanded condition Kind=1, and the zeros in the other parts of the
    // identifier play no role because the text has no placeholder for them.
    EXPECT_EQ(q->GetRecordCount(), 2);
    q->Close();
}

TEST_F(MaskQueryRun, SecondStatementsAndWritesAreRefusedAndTheTableStaysIntact)
{
    // Each text begins with select and so passes the check of the first word; the refusal has to
    // come from a later step. The third hides its second statement inside parentheses.
    for (const char* sql : {"SELECT 1; DELETE FROM t", "select 1 from t; drop table t",
                            "SELECT 1 FROM t WHERE Number IN (SELECT 1; DELETE FROM t)"}) {
        try {
            RunMaskQuery(W.Database(), QString(), QString::fromUtf8(sql), TGrfIdt());
            ADD_FAILURE() << sql << " was run";
        } catch (const EMsg& e) {
            EXPECT_TRUE(e.Msg().startsWith("<B>Nepovolený příkaz v SQL dotazu!</B>")) << e.Msg().toStdString();
        }
        // Counting after every text, and not once at the end, ties a lost row or a dropped table
        // to the statement that caused it.
        EXPECT_EQ(W.Scalar("SELECT count(*) FROM t"), "2") << sql;
    }
}

TEST_F(MaskQueryRun, TheStoreRefusesEveryStatementThatWritesBeforeItRuns)
{
    const IidaDatabasePtr db = W.Database();
    // These go straight to the database without PrepareMaskQuery, so the store has to refuse them
    // by itself, without the check of the first word.
    for (const char* sql : {"DELETE FROM t", "UPDATE t SET Count = 0", "INSERT INTO t (Kind) VALUES (1)"}) {
        EXPECT_FALSE(db->ExecReadOnlyQuery(QString(), QString::fromUtf8(sql), 0)) << sql;
        EXPECT_TRUE(IdaStatementRefused(db->GetLastError())) << sql;
    }
    // A delete or an update to 0 that had got through would lower this count.
    EXPECT_EQ(W.Scalar("SELECT count(*) FROM t WHERE Count > 0"), "2");
    const IidaQueryPtr q = db->ExecReadOnlyQuery(QString(), "SELECT Name FROM t", 0);
    ASSERT_TRUE(q);
    // A query that succeeds must not leave the earlier refusal standing as the last error.
    EXPECT_FALSE(IdaStatementRefused(db->GetLastError()));
    q->Close();
    // A missing table also gives no query, but it is an ordinary error. Callers can tell the two
    // apart only through IdaStatementRefused.
    EXPECT_FALSE(db->ExecReadOnlyQuery(QString(), "SELECT Nothing FROM Missing", 0));
    EXPECT_FALSE(IdaStatementRefused(db->GetLastError()));
}

TEST_F(MaskQueryRun, AFaultyQueryNamesTheDatabaseTheQueryAndTheError)
{
    try {
        RunMaskQuery(W.Database(), QString(), "SELECT Nothing FROM Missing WHERE Kind=%kind%", TGrfIdt::Make(9, 0, 0, 0));
        ADD_FAILURE() << "was run";
    } catch (const EMsg& e) {
        // The message quotes the query with %kind% already replaced by 9, that is, the text that
        // was run. Only the beginning is compared, because the store's own error text is not fixed
        // here.
        EXPECT_TRUE(e.Msg().startsWith("<B>Chyba při vykonávání SQL dotazu</B><BR>Databáze: <I>AppData</I><BR>"
                                       "Dotaz: <I>SELECT Nothing FROM Missing WHERE Kind=9</I>"))
            << e.Msg().toStdString();
    }
}

} // namespace maskwizardtest
