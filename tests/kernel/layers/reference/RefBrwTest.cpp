// The reference objects browser over a real reference file: the check boxes
// and the file's selection set, marking many within the browser's filter,
// the view of the marked records, the selection status and the range of the
// identifier index. The form runs offscreen, driven while it is modal.
#include "RefFixture.h"

#include "kernel/browsers/gui/BrowserFormSupport.h"
#include "kernel/controls/StatusBar.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/layers/reference/LayerRef.h"
#include "kernel/layers/reference/RefBrw.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/HtmlReport.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjLine.h"

#include <QAction>
#include <QMenu>

#include <QAbstractItemModel>

namespace refbrwtest {

using namespace reftest;

namespace {

// Literals here are UTF-8, so expected texts with Czech accents must pass through this before they
// are compared with what the form shows.
QString u(const char* s) { return QString::fromUtf8(s); }

// A layer manager that knows just the reference layer and answers null for the other types. Ref is
// filled in the fixture's SetUp and dropped in TearDown, so a lookup outside that span gives null
// for ltRef as well.
class TRefLayers : public ILayerMgr
{
public:
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Layer) override { return Layer == ltRef ? Ref : nullptr; }
    std::shared_ptr<TLayerRef> Ref;
};

// Browses one file, "plan", whose eight graphic objects carry the numbers 1 to 8. Tests name a row
// by that number alone, so it has to stay unique among the objects put here.
class RefBrw : public RefFixture
{
public:
    void SetUp() override
    {
        RefFixture::SetUp();
        MakeFile(QStringLiteral("plan"), {{1, u("Silnice")}, {5, u("Mosty")}});
        const IGrfFilePtr file = OpenFile(QStringLiteral("plan"));
        ASSERT_TRUE(file);
        // Graphic objects of several kinds and levels, and a definition
        // record on level 5 that marking must never take.
        int n = 0;
        // The number grows with the inner loop: kind 1 gets 1 (level 1) and 2 (level 5), kind 2
        // gets 3 and 4, and so on to 8. Odd numbers are therefore level 1 and even numbers level
        // 5, which the expected lists below rely on.
        for (const uint8_t kind : {1, 2, 3, 4})
            for (const uint16_t level : {1, 5})
                PutRow(file, Row(TGrfIdt::Make(kind, level, 0, ++n), 1000, 2000, 1010, 2010));
        // It shares level 5 with the even numbers, so a level filter lets it through and only its
        // kind, 130, can keep it out of a marking.
        PutRow(file, Row(TGrfIdt::Make(130, 5, 0, 0), 0, 0, 0, 0));
        file->Close();
        Layers->Ref = std::make_shared<TLayerRef>();
        Layers->Ref->SetCfg(Cfg);
        Map->SetLayers(Layers);
        Cfg->FileAdd(true, QStringLiteral("plan"), QString());
        TIdaError error;
        // A second opening, apart from the one that wrote the rows. Browsed keeps the file open
        // for the whole test, and both Run and the index test take their data source from it.
        Browsed = TGrfFile::PublicOpen(ltRef, Db, QStringLiteral("plan"), QString(), error);
        ASSERT_TRUE(Browsed) << IdaErrorToStr(error).toStdString();
        Sql.clear();
        // The hook is static and outlives a test, so it is cleared here and again in TearDown,
        // which also covers a body that an ASSERT left early.
        TRefBrw::ExecSql = nullptr;
    }
    void TearDown() override
    {
        TRefBrw::ExecSql = nullptr;
        // The browsed file and the layer are let go before the base fixture tears down what they
        // were opened on.
        Browsed.reset();
        Layers->Ref.reset();
        RefFixture::TearDown();
    }

    // Runs the browser over the file; Body drives it while it is modal.
    bool Run(const std::function<void(TRefBrw&)>& Body)
    {
        // The body has to be handed over first: Select does not return until the form closes, so
        // nothing after it could still drive the form.
        karbo::test::WhileModal<TRefBrw>(Body);
        const IidaDataSourcePtr source = Browsed->GetDataSource();
        // The arguments carry a bare pointer into this buffer. It is a member, sized to one record
        // and zeroed, and must not be resized while the form is up.
        Record.assign(size_t(source->GetRecordSize()), 0);
        TRefBrowseArgs args{source,      TGrfFile::WizardFields(), Record.data(), QString(), QStringLiteral("plan"),
                            u("Referenční soubor plan"), u("REF\\plan")};
        return TRefBrw::Select(args);
    }
    // Finds a row by walking the root's children and reading Number from each record. A miss
    // records a failure and returns null, but does not stop the calling test.
    static PVirtualNode Node(TRefBrw& Form, int Number)
    {
        for (const auto& node : Form.IdaBrowser->RootNode()->Children)
            if (Form.IdaBrowser->DataSource()
                    ->GetTrueValue(Form.IdaBrowser->Row(node.get())->Record.data(), QStringLiteral("Number"))
                    .toInt() == Number)
                return node.get();
        ADD_FAILURE() << "no row " << Number;
        return nullptr;
    }
    // Keeps the order of the rows in the tree, so a comparison with it checks the sorting as well
    // as the content.
    static QList<int> Numbers(TRefBrw& Form)
    {
        QList<int> r;
        for (const auto& node : Form.IdaBrowser->RootNode()->Children)
            r << Form.IdaBrowser->DataSource()
                     ->GetTrueValue(Form.IdaBrowser->Row(node.get())->Record.data(), QStringLiteral("Number"))
                     .toInt();
        return r;
    }
    // Reads the boxes of the rows, not the selection set. Compared side by side with Marked, it
    // shows whether the screen and the file agree.
    static QList<int> Checked(TRefBrw& Form)
    {
        QList<int> r;
        for (const auto& node : Form.IdaBrowser->RootNode()->Children)
            if (node->CheckState == csCheckedNormal)
                r << Form.IdaBrowser->DataSource()
                         ->GetTrueValue(Form.IdaBrowser->Row(node.get())->Record.data(), QStringLiteral("Number"))
                         .toInt();
        return r;
    }
    // Sets the check state through the model, the route a Qt item delegate takes for a click on a
    // box, so the form reacts without a mouse event or a visible cell.
    static void ClickBox(TRefBrw& Form, int Number, bool On)
    {
        const QModelIndex cell = Form.IdaBrowser->IndexOf(Node(Form, Number), Form.SelectColumn());
        Form.IdaBrowser->model()->setData(cell, On ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    }
    // The identifiers in the file's selection set.
    QList<int> Marked()
    {
        // The set is fetched through the layer rather than the form, so it shows what was really
        // written. A missing set counts as empty, and sorting frees the comparisons from the order
        // of reading.
        QList<int> r;
        const ISelectFilePtr set = Layers->Ref->GetSeleRefFile(QStringLiteral("plan"), QString(), false);
        if (set)
            set->ReadIdts(pmNone, QString(), QString(), [&r](const TGrfIdt& Idt, double) { r << Idt.Number; });
        std::sort(r.begin(), r.end());
        return r;
    }
    static QString Panel(TRefBrw& Form, int Index) { return Form.stbBaseBrowser->Panels().Items(Index)->Text(); }

    std::shared_ptr<TRefLayers> Layers = std::make_shared<TRefLayers>();
    IGrfFilePtr Browsed;
    std::vector<char> Record;
    QStringList Sql;
};

TEST_F(RefBrw, EveryRowHasABoxThatWritesTheSelectionSetWithWeightOne)
{
    // The expectations sit in a callback that runs only if the form becomes modal. Without the
    // flag a form that did not open would let the test pass unchecked.
    bool ran = false;
    Run([&](TRefBrw& f) {
        ran = true;
        EXPECT_EQ(f.windowTitle(), u("Referenční soubor plan"));
        ASSERT_GE(f.SelectColumn(), 0);
        EXPECT_EQ(f.IdaBrowser->Header().MainColumn(), f.SelectColumn());
        EXPECT_TRUE(Checked(f).isEmpty());
        EXPECT_FALSE(f.tbxSeleRec->isEnabled());
        ClickBox(f, 3, true);
        ClickBox(f, 6, true);
        EXPECT_EQ(Marked(), QList<int>({3, 6}));
        // Number 3 is the first object of kind 2, hence level 1 in the identifier. A marked object
        // is stored with the weight 1.0.
        EXPECT_DOUBLE_EQ(f.SelectFile()->Clip(TGrfIdt::Make(2, 1, 0, 3)), 1.0);
        EXPECT_EQ(Panel(f, 1), u(" Vybrané: 2  "));
        EXPECT_TRUE(f.tbxSeleRec->isEnabled());
        // Removing one mark must leave the other: {3, 6} becomes {6} both in the file and in the
        // boxes.
        ClickBox(f, 3, false);
        EXPECT_EQ(Marked(), QList<int>({6}));
        EXPECT_EQ(Checked(f), QList<int>({6}));
    });
    EXPECT_TRUE(ran);
}

TEST_F(RefBrw, MarkingAllTakesTheGraphicObjectsOfTheFilterOnly)
{
    Run([&](TRefBrw& f) {
        // The filter leaves 2, 4, 6 and 8 together with the record of kind 130.
        ASSERT_TRUE(f.ApplyFilter(QStringLiteral("Level=5")));
        // The filter is put in parentheses because "and" binds tighter than "or": a filter such as
        // A or B would otherwise let B escape the limit on Kind.
        EXPECT_EQ(TRefBrw::MarkCondition(f.Filter()), u("(Kind<128)and(") + f.Filter() + u(")"));
        f.SelectAllMnu->trigger();
        EXPECT_EQ(Marked(), QList<int>({2, 4, 6, 8}));
        EXPECT_FALSE(f.SelectFile()->Exists(TGrfIdt::Make(130, 5, 0, 0)));
        // The filter has to go before the inversion, so that the level 1 objects take part in it
        // too.
        ASSERT_TRUE(f.ApplyFilter(QString()));
        ClickBox(f, 1, true);
        // Marked so far are 1, 2, 4, 6 and 8. Turning the eight graphic objects round leaves 3, 5
        // and 7.
        f.InvertAllMnu->trigger();
        // 1 and the level-5 objects were marked: the rest of the graphic objects.
        EXPECT_EQ(Marked(), QList<int>({3, 5, 7}));
        // With no mark left, the set is empty, the button of the marked view is up and the count
        // disappears from its panel instead of showing zero.
        f.DeselectAllMnu->trigger();
        EXPECT_TRUE(Marked().isEmpty());
        EXPECT_FALSE(f.tbxSeleRec->isChecked());
        EXPECT_EQ(Panel(f, 1), QString());
    });
    // An empty filter leaves the limit on Kind alone, with no dangling "and()" behind it.
    EXPECT_EQ(TRefBrw::MarkCondition(QString()), u("Kind<128"));
}

TEST_F(RefBrw, TheMarkedViewShowsTheMarkedRecordsAndEndsWithTheLastOne)
{
    Run([&](TRefBrw& f) {
        // Nothing marked: no view.
        f.tbxSeleRec->setEnabled(true);
        // A disabled QAction ignores trigger(), so the button was enabled by hand to reach the
        // refusal. The button must then spring back to unchecked.
        f.tbxSeleRec->trigger();
        EXPECT_FALSE(f.MarkedOnly());
        EXPECT_FALSE(f.tbxSeleRec->isChecked());
        ClickBox(f, 7, true);
        ClickBox(f, 2, true);
        f.tbxSeleRec->trigger();
        ASSERT_TRUE(f.MarkedOnly());
        EXPECT_TRUE(f.tbxSeleRec->isChecked());
        // The boxes were clicked as 7, then 2, yet the view lists 2 before 7: the order does not
        // follow the clicks.
        EXPECT_EQ(Numbers(f), QList<int>({2, 7}));
        EXPECT_EQ(Checked(f), QList<int>({2, 7}));
        EXPECT_EQ(Panel(f, 0), QString());
        EXPECT_EQ(Panel(f, 1), u(" Vybrané: 2  "));
        // Marking all is switched off while the view holds only marked records.
        EXPECT_FALSE(f.SelectAllMnu->isEnabled());
        ClickBox(f, 2, false);
        // The row may leave the view some time after the click, so the test polls for the new list
        // instead of reading it at once.
        ASSERT_TRUE(karbo::test::WaitFor([&] { return Numbers(f) == QList<int>({7}); }));
        EXPECT_EQ(Marked(), QList<int>({7}));
        ClickBox(f, 7, false);
        // Taking the last mark away empties the view, and the form goes back to the full list by
        // itself.
        ASSERT_TRUE(karbo::test::WaitFor([&] { return !f.MarkedOnly(); }));
        EXPECT_FALSE(f.tbxSeleRec->isChecked());
        // The identifier index lists the eight graphic objects.
        EXPECT_EQ(Numbers(f).size(), 8);
    });
    // The message comes from the first trigger, made with nothing marked. The loop accepts it
    // anywhere among the messages gathered in Shown.
    bool shown = false;
    for (const auto& m : Shown)
        shown = shown || m.Msg == u("Není vybrán žádný objekt!");
    EXPECT_TRUE(shown);
}

TEST_F(RefBrw, AFailingDeleteInTheViewKeepsTheView)
{
    Run([&](TRefBrw& f) {
        ClickBox(f, 4, true);
        ClickBox(f, 5, true);
        f.tbxSeleRec->trigger();
        ASSERT_TRUE(f.MarkedOnly());
        // Replaces the execution of SQL: the statement is only noted, and false reports a failure.
        // It is installed after both marks are made, so their statements are not counted.
        TRefBrw::ExecSql = [&](const QString& Text) {
            Sql << Text;
            return false;
        };
        ClickBox(f, 4, false);
        EXPECT_TRUE(f.MarkedOnly());
        ASSERT_EQ(Sql.size(), 1);
        EXPECT_TRUE(Sql[0].startsWith(u("DELETE FROM \"<plan")));
        // Number 4 is kind 2 on level 5. All four parts of the identifier stand in the condition,
        // so the delete aims at one object only.
        EXPECT_TRUE(Sql[0].endsWith(u("WHERE (Kind=2)and(Level=5)and(Specif=0)and(Number=4)")));
        // Put back before the form closes, because the lambda refers to the state of this test.
        TRefBrw::ExecSql = nullptr;
    });
    bool shown = false;
    for (const auto& m : Shown)
        shown = shown || m.Msg.startsWith(u("Chyba SQL při mazání záznamu"));
    EXPECT_TRUE(shown);
}

TEST_F(RefBrw, TheIdentifierIndexListsGraphicObjectsOnly)
{
    const IidaDataSourcePtr source = Browsed->GetDataSource();
    // The form is not shown; it serves only to call RangeApply on a source that the test walks
    // itself.
    TRefBrw form;
    // The index is chosen before RangeApply, since the range depends on which index is active.
    source->SetActiveIndex(QStringLiteral("Idt"));
    form.RangeApply(source);
    int rows = 0;
    for (bool more = source->First(); more; more = source->Next())
        ++rows;
    EXPECT_EQ(rows, 8);
    // The range of the identifier index is cleared before the switch, so the second count starts
    // from an unlimited source.
    source->RangeClear();
    // Any index but Idt will do: the primary one, or Rect when the primary is Idt itself.
    const QString other = source->GetPrimaryIndexName() == QStringLiteral("Idt") ? QStringLiteral("Rect")
                                                                                 : source->GetPrimaryIndexName();
    source->SetActiveIndex(other);
    form.RangeApply(source);
    rows = 0;
    for (bool more = source->First(); more; more = source->Next())
        ++rows;
    // No range applies on the other index, so the kind 130 record is counted too. SetUp put nine
    // rows; the tenth was in the file besides them.
    EXPECT_EQ(rows, 10);
}

TEST(RefBrwImages, KindsAndDocumentsShowTheirImages)
{
    // Kinds 1 to 4, 6 and 7 sit at 164 plus the kind, but 8 and 9 break that pattern, so the
    // images cannot be computed by an offset. Kinds 5 and 130 have none, written as -1.
    const QList<std::pair<int, int>> kinds{{1, 165}, {2, 166}, {3, 167}, {4, 168}, {5, -1},
                                           {6, 170}, {7, 171}, {8, 270}, {9, 169}, {130, -1}};
    for (const auto& [kind, image] : kinds)
        EXPECT_EQ(TRefBrw::KindImage(kind), image) << kind;
    EXPECT_EQ(TRefBrw::DocumentsImage(QStringLiteral("0")), 0);
    EXPECT_EQ(TRefBrw::DocumentsImage(QStringLiteral("2")), 137);
}

// A reference file whose objects load: the object's information, its
// external links and its documents from the focused record.
class RefBrwObjects : public RefBrw
{
public:
    void SetUp() override
    {
        RefBrw::SetUp();
        RegisterGrfObjectClasses();
        MakeFile(QStringLiteral("mosty"), {{1, u("Mosty")}});
        const IGrfFilePtr file = OpenFile(QStringLiteral("mosty"));
        ASSERT_TRUE(file);
        // Names two links, "dat" and "ext". They are matched by name with the entries of the link
        // table object added below.
        auto linked = NewMapObject<TObjLine>();
        linked->SetIdt(TGrfIdt::Make(2, 1, 0, 1));
        linked->ElementAdd(TDynCoordFArray{TMapCoordF(1000, 920), TMapCoordF(1000, 980)});
        linked->SetTableExtDbCount(2);
        linked->SetTableExtDbLink(0, QStringLiteral("dat"));
        linked->SetTableExtDbLink(1, QStringLiteral("ext"));
        ASSERT_TRUE(file->ObjectInsert(linked, false));
        // The counterpart without links, which shows that the submenu is switched off.
        auto plain = NewMapObject<TObjLine>();
        plain->SetIdt(TGrfIdt::Make(2, 1, 0, 2));
        plain->ElementAdd(TDynCoordFArray{TMapCoordF(1100, 920), TMapCoordF(1100, 980)});
        ASSERT_TRUE(file->ObjectInsert(plain, false));
        const auto links = std::dynamic_pointer_cast<IObjLinkTable>(CreateMapObjectByKind(137));
        ASSERT_TRUE(links);
        links->SetIdt(TGrfIdt::Make(137, 0, 0, 0));
        links->LinkAdd(QStringLiteral("dat"), QString(), QStringLiteral("mosty_Dat"), QString());
        // Only the second entry has a password, so the viewer's parameters show which of the two
        // links was followed.
        links->LinkAdd(QStringLiteral("ext"), QString(), QStringLiteral("mosty_Ext"), QStringLiteral("h2"));
        ASSERT_TRUE(file->ObjectInsert(links, false));
        file->Close();
        Cfg->FileAdd(true, QStringLiteral("mosty"), QString());
        TIdaError error;
        Mosty = TGrfFile::PublicOpen(ltRef, Db, QStringLiteral("mosty"), QString(), error);
        ASSERT_TRUE(Mosty);
        // Takes the place of the viewer and keeps the parameters it was asked to open with.
        // Returning true reports that it opened.
        RegisterClassCreator(QStringLiteral("TfrmMaskViewer"), [this](QVariantMap& P) {
            Viewer << P;
            return true;
        });
        // The report window is a static hook, so the earlier one is kept and put back in TearDown.
        // The replacement notes titles only and captures the fixture, so it must not outlive it.
        Previous = THtmlReport::ShowWindow;
        THtmlReport::ShowWindow = [this](const QString& Title, const QString&, const QStringList&) { Reports << Title; };
    }
    void TearDown() override
    {
        THtmlReport::ShowWindow = Previous;
        ClearClassCreators();
        Mosty.reset();
        RefBrw::TearDown();
    }
    // Browses "mosty" while the layer holds it as the browsed file.
    bool RunMosty(const std::function<void(TRefBrw&)>& Body)
    {
        // The layer opens its browser through this hook. Going through LocalizeFileExecute, and
        // not straight to Select, lets the layer know which file is browsed when a link is
        // followed.
        TLayerRef::SelectBrowser = [&](const TRefBrowseArgs& Args) { return TRefBrw::Select(Args); };
        karbo::test::WhileModal<TRefBrw>(Body);
        QAction action;
        // The layer learns the file from the index stored in the action, so "mosty" must already
        // be in the configuration.
        action.setData(Cfg->GetFileIndex(QStringLiteral("mosty")));
        Layers->Ref->LocalizeFileExecute(&action);
        TLayerRef::SelectBrowser = nullptr;
        return true;
    }
    IGrfFilePtr Mosty;
    QList<QVariantMap> Viewer;
    QStringList Reports;
    std::function<void(const QString&, const QString&, const QStringList&)> Previous;
};

TEST_F(RefBrwObjects, TheFocusedObjectsInformationLinksAndDocuments)
{
    bool ran = false;
    RunMosty([&](TRefBrw& f) {
        ran = true;
        f.IdaBrowser->SetFocusedNode(Node(f, 1));
        f.UpdateControls();
        EXPECT_TRUE(f.InfoBtn->isEnabled());
        EXPECT_TRUE(f.ShowExternalMnu->isEnabled());
        ASSERT_GE(f.DocumentsColumn(), 0);
        EXPECT_TRUE(f.DocumentsShowBtn->isVisible());
        // The count is read from the row instead of being fixed here, so the button and the panel
        // are checked against the same value the column shows.
        const QString documents = f.IdaBrowser->DataSource()
                                      ->GetValue(f.IdaBrowser->Row(Node(f, 1))->Record.data(), f.DocumentsColumn())
                                      .toString();
        EXPECT_EQ(f.DocumentsShowBtn->isEnabled(), documents != u("0"));
        EXPECT_EQ(Panel(f, 3), u(" Připojené dokumenty: ") + documents + u("  "));

        f.InfoBtnClick();
        ASSERT_EQ(Reports.size(), 1);
        EXPECT_EQ(Reports[0], u("Objekt ") + GrfIdtToStr(TGrfIdt::Make(2, 1, 0, 1)));

        // The submenu is filled when it pops up, so the handler is called directly before its
        // actions are counted.
        f.ShowExternalMnuPopup();
        const QList<QAction*> items = f.ShowExternalMenu->actions();
        ASSERT_EQ(items.size(), 2);
        EXPECT_EQ(items[0]->text(), u("dat"));
        EXPECT_EQ(items[1]->text(), u("ext"));
        items[1]->trigger();

        // An object without links leaves the submenu disabled.
        f.IdaBrowser->SetFocusedNode(Node(f, 2));
        f.UpdateControls();
        EXPECT_FALSE(f.ShowExternalMnu->isEnabled());
        f.ShowExternalMnuPopup();
        EXPECT_TRUE(f.ShowExternalMenu->actions().isEmpty());
    });
    EXPECT_TRUE(ran);
    // The second link's record, through the layer.
    ASSERT_EQ(Viewer.size(), 1);
    EXPECT_EQ(Viewer[0].value(QStringLiteral("Table")).toString(), u("mosty_Ext"));
    EXPECT_EQ(Viewer[0].value(QStringLiteral("Password")).toString(), u("h2"));
    // The identifier travels as a list in the order kind, level, specification, number.
    EXPECT_EQ(Viewer[0].value(QStringLiteral("Idt")).toList(), QVariantList({2, 1, 0, 1}));
}

} // namespace

} // namespace refbrwtest
