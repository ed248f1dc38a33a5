// The work stack of the graphic-file layer over a real selection set of the
// active file: its edge cases, the objects handed on, the objects outside a
// rectangle and whether objects in hand carry documents.
#include "LayerGrfFixture.h"

#include <functional>

namespace layergrfworktest {

using namespace grftest;

namespace {

// The expected messages hold Czech letters, so the literals are read as UTF-8.
QString u(const char* s) { return QString::fromUtf8(s); }

class LayerGrfWork : public LayerGrfFixture
{
public:
    // Four objects are stored, P(1) to P(4), and when this is done the stack holds its base entry,
    // the one that SelectWorkName names and that follows the selection set.
    void SetUp() override
    {
        LayerGrfFixture::SetUp();
        Attach(Tbl, 4);
        Layer->Activate();
    }
    ISelectFilePtr Select() { return Layer->SelectFile(); }
    // Returns the numbers in the order in which the objects were handed on. It also expects lrOK
    // each time, so an empty result here means nothing to hand on and not a failed call.
    QList<int32_t> Handed(bool AllIfNothing)
    {
        QList<int32_t> out;
        EXPECT_EQ(Layer->WorkObjects(pmNone, QString(), [&](const IGrfObjectPtr& o) { out << o->GetIdt().Number; },
                                     AllIfNothing),
                  lrOK);
        return out;
    }
};

// --- the stack's edge cases ---------------------------------------------------

struct TWorkCase
{
    const char* Name;
    // Gets the fixture as an argument, because the cases are made before any fixture exists.
    std::function<void(LayerGrfWork&)> Run;
};
// Lets the test framework print a case by its name.
void PrintTo(const TWorkCase& c, std::ostream* os) { *os << c.Name; }

class WorkStack : public LayerGrfWork, public testing::WithParamInterface<TWorkCase>
{
};

TEST_P(WorkStack, Case)
{
    GetParam().Run(*this);
}

// The names use only letters and underscores, since the test framework accepts no other signs than
// these and digits in a case name.
INSTANTIATE_TEST_SUITE_P(
    LayerGrf, WorkStack,
    testing::Values(
        TWorkCase{"same_name_twice_keeps_one_entry",
                  [](LayerGrfWork& t) {
                      t.Select()->Insert(P(1), 1);
                      t.Select()->Insert(P(2), 1);
                      t.Layer->WorkActivate(u("label"), Tbl, QString(), P(3));
                      // The same name again, now with an object of kind 2 on level 7. It takes the
                      // place of P(3) instead of adding to it, so kind 1 is gone as well.
                      t.Layer->WorkActivate(u("label"), Tbl, QString(), TGrfIdt::Make(2, 7, 0, 9));
                      // WorkCount counts the objects of the top entry, neither the entries of the
                      // stack nor the two objects selected below it.
                      EXPECT_EQ(t.Layer->WorkCount(), 1);
                      EXPECT_EQ(t.Layer->WorkFirstIdt(), TGrfIdt::Make(2, 7, 0, 9));
                      EXPECT_EQ(t.Layer->WorkLevels(), QList<uint16_t>{7});
                      EXPECT_TRUE(t.Layer->WorkKinds().Contains(2));
                      EXPECT_FALSE(t.Layer->WorkKinds().Contains(1));
                      // A single removal must lead back to the base entry; with two entries of
                      // this name one would still be on top.
                      t.Layer->WorkDeactivate(u("label"));
                      // Back on the base entry: the two selected objects.
                      EXPECT_EQ(t.Layer->WorkCount(), 2);
                      EXPECT_EQ(t.Layer->WorkTableName(), Tbl);
                      EXPECT_TRUE(t.Shown.isEmpty());
                  }},
        TWorkCase{"no_selection_set_holds_nothing",
                  [](LayerGrfWork& t) {
                      t.Select()->Insert(P(1), 1);
                      EXPECT_EQ(t.Layer->WorkCount(), 1);
                      // Without a selection set the base entry has nothing to follow, so the
                      // queries below answer with empty values instead of failing.
                      t.Layer->SetSelectFile(nullptr);
                      EXPECT_EQ(t.Layer->WorkCount(), 0);
                      EXPECT_EQ(t.Layer->WorkFirstIdt(), TGrfIdt());
                      EXPECT_FALSE(t.Layer->WorkKinds().Contains(1));
                      EXPECT_EQ(t.Layer->WorkOutOfBounds(TMapRectF{TMapCoordF(0, 0), TMapCoordF(1, 1)}), 0);
                  }},
        TWorkCase{"wrong_name_is_refused",
                  [](LayerGrfWork& t) {
                      t.Layer->WorkActivate(u("label"), Tbl, QString(), P(3));
                      // The name must be that of an entry on the stack. A wrong one gives an error
                      // and leaves the top entry as it was.
                      t.Layer->WorkDeactivate(u("x"));
                      EXPECT_EQ(t.ShownOf(dtERR),
                                QStringList{u("WorkDeactivate: Pokus o deaktivaci neexistující práce x")});
                      EXPECT_EQ(t.Layer->WorkFirstIdt(), P(3));
                      t.Layer->WorkDeactivate(u("label"));
                      // The base entry is on top again and nothing is selected, so the
                      // identification is the default one.
                      EXPECT_EQ(t.Layer->WorkFirstIdt(), TGrfIdt());
                  }},
        TWorkCase{"base_entry_removed",
                  [](LayerGrfWork& t) {
                      t.Select()->Insert(P(1), 1);
                      EXPECT_EQ(t.Layer->WorkCount(), 1);
                      t.Layer->WorkDeactivate(SelectWorkName);
                      EXPECT_TRUE(t.Shown.isEmpty());
                      // P(1) is still selected, but without the base entry nothing on the stack
                      // looks at the selection.
                      EXPECT_EQ(t.Layer->WorkCount(), 0);
                      EXPECT_EQ(t.Layer->WorkFirstIdt(), TGrfIdt());
                      EXPECT_TRUE(t.Layer->WorkTableName().isEmpty());
                      EXPECT_FALSE(t.Layer->IsWorkFile());
                      EXPECT_FALSE(t.Layer->WorkLevelObj());
                      // Nothing left to pop.
                      t.Layer->WorkDeactivate(SelectWorkName);
                      // The first removal was silent, so this one error comes from the attempt on
                      // the empty stack.
                      EXPECT_EQ(t.ShownOf(dtERR).size(), 1);
                  }},
        TWorkCase{"more_selected_objects_followed_without_a_call",
                  [](LayerGrfWork& t) {
                      const ISelectFilePtr select = t.Select();
                      select->Insert(P(2), 1);
                      EXPECT_EQ(t.Layer->WorkCount(), 1);
                      EXPECT_EQ(t.Layer->WorkFirstIdt(), P(2));
                      // Lets the stamp of the last change pass, so that the next inserts get a
                      // later one and the change can be told from the state already counted above.
                      LayerGrfFixture::PassStamp(select->LastUpdated());
                      select->Insert(P(3), 1);
                      select->Insert(TGrfIdt::Make(1, 2, 0, 9), 1);
                      EXPECT_EQ(t.Layer->WorkCount(), 3);
                      // Three objects but two levels: P(2) and P(3) share level 1, and a level is
                      // listed once.
                      EXPECT_EQ(t.Layer->WorkLevels(), (QList<uint16_t>{1, 2}));
                  }},
        TWorkCase{"change_of_active_file_followed",
                  [](LayerGrfWork& t) {
                      t.Attach(u("ROADS"), 2);
                      t.Files->List[1].Password = u("tajne");
                      t.Select()->Insert(P(1), 1);
                      EXPECT_EQ(t.Layer->WorkCount(), 1);
                      // Active is an index into the list of attached files, so this makes the
                      // second one, ROADS, the active file. No call tells the layer; it has to
                      // notice by itself at the next query.
                      t.Files->Active = 1;
                      // The object selected belongs to the first file and must not be counted for
                      // the second.
                      EXPECT_EQ(t.Layer->WorkCount(), 0);
                      EXPECT_EQ(t.Layer->WorkTableName(), u("ROADS"));
                      EXPECT_EQ(t.Layer->WorkPassword(), u("tajne"));
                      EXPECT_TRUE(t.Layer->WorkFileIsActive());
                      // With -1 no file is active, and the work table then has no name either.
                      t.Files->Active = -1;
                      EXPECT_EQ(t.Layer->WorkCount(), 0);
                      EXPECT_TRUE(t.Layer->WorkTable().TableName.isEmpty());
                      EXPECT_FALSE(t.Layer->WorkFileIsActive());
                  }},
        TWorkCase{"clear_under_a_named_entry_empties_the_selection",
                  [](LayerGrfWork& t) {
                      t.Select()->Insert(P(1), 1);
                      t.Select()->Insert(P(2), 1);
                      t.Layer->WorkActivate(u("label"), Tbl, QString(), P(3));
                      // Clears more than the entry on top: the selection set itself is emptied
                      // too, so nothing comes back when the named entry is removed.
                      t.Layer->WorkClear();
                      EXPECT_EQ(t.Layer->WorkCount(), 0);
                      EXPECT_EQ(t.Layer->WorkFirstIdt(), TGrfIdt());
                      EXPECT_EQ(t.Select()->Count(), 0);
                      t.Layer->WorkDeactivate(u("label"));
                      EXPECT_EQ(t.Layer->WorkCount(), 0);
                      EXPECT_EQ(t.Layer->WorkTableName(), Tbl);
                  }},
        TWorkCase{"file_made_active_after_the_base_entry_is_the_work_file",
                  [](LayerGrfWork& t) {
                      // The base entry came with no active file; the user
                      // makes one active later.
                      t.Files->Active = -1;
                      // The base entry is already on the stack at this point, so the file
                      // activated next has to be picked up by an existing entry.
                      EXPECT_FALSE(t.Layer->IsWorkFile());
                      t.Files->Active = 0;
                      EXPECT_TRUE(t.Layer->IsWorkFile());
                      EXPECT_EQ(t.Layer->WorkTableName(), Tbl);
                      EXPECT_TRUE(t.Layer->WorkFileIsActive());
                  }},
        TWorkCase{"named_entry_without_table_or_object_follows_the_active_file",
                  [](LayerGrfWork& t) {
                      t.Attach(u("ROADS"), 2);
                      t.Files->List[1].Password = u("tajne");
                      t.Files->Active = -1;
                      // Neither a table nor an object is given, so the entry has nothing of its
                      // own and takes the table and the password from the active file.
                      t.Layer->WorkActivate(u("ident"), QString(), QString(), TGrfIdt());
                      EXPECT_FALSE(t.Layer->IsWorkFile());
                      t.Files->Active = 1;
                      EXPECT_TRUE(t.Layer->IsWorkFile());
                      EXPECT_EQ(t.Layer->WorkTableName(), u("ROADS"));
                      EXPECT_EQ(t.Layer->WorkPassword(), u("tajne"));
                      EXPECT_TRUE(t.Layer->WorkFileIsActive());
                      EXPECT_EQ(t.Layer->WorkCount(), 0);
                      t.Files->Active = 0;
                      EXPECT_EQ(t.Layer->WorkTableName(), Tbl);
                      // An object in hand names its own table, whatever is active.
                      t.Layer->WorkActivate(u("ident"), u("ROADS"), u("tajne"), P(3));
                      EXPECT_EQ(t.Layer->WorkTableName(), u("ROADS"));
                      // The file with index 0 is active, while the object in hand lies in ROADS.
                      EXPECT_FALSE(t.Layer->WorkFileIsActive());
                      EXPECT_EQ(t.Layer->WorkCount(), 1);
                      // Let go of the object again: back to the active file.
                      t.Layer->WorkActivate(u("ident"), QString(), QString(), TGrfIdt());
                      EXPECT_EQ(t.Layer->WorkTableName(), Tbl);
                      EXPECT_EQ(t.Layer->WorkCount(), 0);
                  }},
        TWorkCase{"update_forces_a_refill",
                  [](LayerGrfWork& t) {
                      t.Select()->Insert(P(4), 1);
                      EXPECT_EQ(t.Layer->WorkCount(), 1);
                      t.Layer->WorkUpdate();
                      // A refill starts from an empty entry: the one selected object is there
                      // again, once and not twice.
                      EXPECT_EQ(t.Layer->WorkFirstIdt(), P(4));
                      EXPECT_EQ(t.Layer->WorkCount(), 1);
                  }}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(LayerGrfWork, TheBaseEntryTakesTheLevelsAndPaletteObjectsOfTheActiveFile)
{
    ASSERT_TRUE(Layer->CreateAppFile(Tbl, QString(), {}));
    // The level and palette tables were created after the base entry had been filled in SetUp, so
    // the entry has to be refilled to get them.
    Layer->WorkUpdate();
    EXPECT_TRUE(Layer->WorkLevelObj());
    EXPECT_TRUE(Layer->WorkPaletteObj());
    EXPECT_EQ(Layer->WorkDatabaseName(), Db);
    EXPECT_TRUE(Layer->IsWorkFile());
}

TEST_F(LayerGrfWork, LevelNamesOfTheWorkingFileInTheOrderOfItsLevelTable)
{
    EXPECT_TRUE(Layer->WorkLevelNames().isEmpty());
    ASSERT_TRUE(Layer->CreateAppFile(Tbl, QString(), {}));
    Layer->WorkUpdate();
    const IObjLevelsPtr levels = Layer->WorkLevelObj();
    ASSERT_TRUE(levels);
    // Drops whatever levels the new file came with, so the expected list holds just the two added
    // here.
    levels->ClearLevels();
    ASSERT_TRUE(levels->AddLevel(7, QStringLiteral("Doprava\\Mosty")));
    ASSERT_TRUE(levels->AddLevel(5, QStringLiteral("Silnice")));
    const QList<std::pair<uint16_t, QString>> expected{{5, QStringLiteral("Silnice")}, {7, QStringLiteral("Mosty")}};
    // Level 7 was added first but 5 comes first, so the order goes by number. Of a name with a
    // path only the last part is given: "Doprava\Mosty" becomes "Mosty".
    EXPECT_EQ(Layer->WorkLevelNames(), expected);
}

// --- objects in hand ----------------------------------------------------------

TEST_F(LayerGrfWork, ObjectsOfANamedEntryOfTheSelectionAndAllIfNothing)
{
    EXPECT_TRUE(Handed(false).isEmpty());
    // Nothing is selected, so the whole file is handed on, but only because the caller asked for
    // that.
    EXPECT_EQ(Handed(true), (QList<int32_t>{1, 2, 3, 4}));
    Select()->Insert(P(3), 1);
    Select()->Insert(P(1), 1);
    // As soon as something is selected the flag has no effect, and the order is that of the
    // selection, 3 before 1, not that of the file.
    EXPECT_EQ(Handed(true), (QList<int32_t>{3, 1}));
    Layer->WorkActivate(u("label"), Tbl, QString(), P(2));
    EXPECT_EQ(Handed(false), QList<int32_t>{2});
    // A named entry without an object hands on nothing.
    Layer->WorkActivate(u("empty"), Tbl, QString(), TGrfIdt());
    // The flag is set here too, so falling back to the whole file is a matter of the base entry
    // alone.
    EXPECT_TRUE(Handed(true).isEmpty());
    // A missing object shows the read error.
    Layer->WorkActivate(u("missing"), Tbl, QString(), P(99));
    // An object that cannot be read shows an error, yet the call still ends with lrOK, which
    // Handed checks.
    EXPECT_TRUE(Handed(false).isEmpty());
    EXPECT_EQ(ShownOf(dtERR).size(), 1);
}

TEST_F(LayerGrfWork, ObjectsOfAWorkFileThatCannotBeOpenedAreAnError)
{
    Layer->WorkActivate(u("label"), u("CHYBI"), QString(), P(1));
    // A file that cannot be opened fails the whole call with lrError, unlike a single missing
    // object in a file that can.
    EXPECT_EQ(Layer->WorkObjects(pmNone, QString(), [](const IGrfObjectPtr&) {}, false), lrError);
    ASSERT_EQ(ShownOf(dtERR).size(), 1);
    EXPECT_TRUE(ShownOf(dtERR).first().contains(u("pracovní aplikační soubor")));
}

TEST_F(LayerGrfWork, ObjectsOutsideARectangleForTheSelectionAndForANamedEntry)
{
    // Points at (1000 + 10 i, 2000 + 10 i).
    const TMapRectF bound{TMapCoordF(1005, 2005), TMapCoordF(1025, 2025), 0};
    Select()->Insert(P(1), 1);
    Select()->Insert(P(3), 1);
    Select()->Insert(P(4), 1);
    // P(1) at 1010 and 2010 lies inside; P(3) at 1030 and 2030 and P(4) at 1040 and 2040 lie
    // beyond 1025 and 2025, which makes 2.
    EXPECT_EQ(Layer->WorkOutOfBounds(bound), 2);
    Layer->WorkActivate(u("one"), Tbl, QString(), P(2));
    // P(2) at 1020 and 2020 is inside. The selection with its two outside objects is not looked at
    // while a named entry is on top.
    EXPECT_EQ(Layer->WorkOutOfBounds(bound), 0);
    Layer->WorkActivate(u("one"), Tbl, QString(), P(3));
    EXPECT_EQ(Layer->WorkOutOfBounds(bound), 1);
    Layer->WorkActivate(u("one"), Tbl, QString(), TGrfIdt());
    EXPECT_EQ(Layer->WorkOutOfBounds(bound), 0);
}

// Counts the openings of document links and answers documents for one object.
struct TDocsScope
{
    // Puts its own procedure in place of the one used to open document links and keeps the former
    // one for the destructor. The procedure holds a pointer to this scope, so the scope must stay
    // where it is as long as the procedure is set.
    explicit TDocsScope(const TGrfIdt& WithDocs)
    {
        Previous = TDocumentLinkFile::SetAttach(
            [this, WithDocs](const QString& Session, const QString& Database, const QString& Table, const QString&) {
                // Recorded at each opening, before any count is asked for, so an empty list means
                // that the links were not opened at all.
                Opened << Session + u("/") + Database + u("/") + Table;
                struct TDocs : IDocumentLinkFile
                {
                    TGrfIdt With;
                    int CountDocs(const TGrfIdt& Idt, TDocumentTypesMask, const QString&) override
                    {
                        // Any number above 0 would do for the chosen object; all others have no
                        // documents.
                        return Idt == With ? 2 : 0;
                    }
                    TDocumentObjectRecs ReadDocs(const TGrfIdt&, TDocumentTypesMask, const QString&) override
                    {
                        return {};
                    }
                };
                auto docs = std::make_shared<TDocs>();
                docs->With = WithDocs;
                return docs;
            });
    }
    // Without this, later tests would call a procedure that points to a scope already gone.
    ~TDocsScope() { TDocumentLinkFile::SetAttach(Previous); }
    TDocumentLinkFile::TAttachProc Previous;
    QStringList Opened;
};

TEST_F(LayerGrfWork, AnyDocumentForTwoObjectsWithoutOpeningAndForOneByItsLinks)
{
    TDocsScope docs(P(2));
    EXPECT_FALSE(Layer->WorkAnyDocumelnt());
    Select()->Insert(P(1), 1);
    Select()->Insert(P(3), 1);
    // Neither object 1 nor object 3 has documents here. For more than one object the answer is yes
    // without looking, so it means that there may be some.
    EXPECT_TRUE(Layer->WorkAnyDocumelnt());
    EXPECT_TRUE(docs.Opened.isEmpty());
    Layer->WorkActivate(u("one"), Tbl, QString(), P(1));
    // For one object the links are really opened and counted, and P(1) gets 0.
    EXPECT_FALSE(Layer->WorkAnyDocumelnt());
    Layer->WorkActivate(u("one"), Tbl, QString(), P(2));
    EXPECT_TRUE(Layer->WorkAnyDocumelnt());
    // The links are looked up in the table of the work file with "_Doc" added to its name.
    EXPECT_EQ(docs.Opened.last(), u("applic/") + Db + u("/") + Tbl + u("_Doc"));
}

TEST_F(LayerGrfWork, WorkFileWithoutATableShowsItsError)
{
    // The file is still attached, but with the base entry gone the stack no longer names any
    // table.
    Layer->WorkDeactivate(SelectWorkName);
    EXPECT_FALSE(Layer->WorkFile(false));
    EXPECT_TRUE(Shown.isEmpty());
    // The flag decides only whether the error is shown; the result is empty either way.
    EXPECT_FALSE(Layer->WorkFile(true));
    EXPECT_EQ(ShownOf(dtERR), QStringList{u("Není vybrán žádný soubor pro práci!")});
}

} // namespace

} // namespace layergrfworktest
