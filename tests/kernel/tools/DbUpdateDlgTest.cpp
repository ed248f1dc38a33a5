// The bulk update of internal databases on real stores: the levels, the
// values read, the plain editors and the run.
#include "DbUpdateWorld.h"

namespace dbupdatetest {


// ---------------------------------------------------------------- levels

struct TLevelCase
{
    const char* Name;
    // Level and number of the selected objects; an empty list leaves the layer without a
    // selection, so the whole file counts.
    QList<std::pair<uint16_t, int32_t>> Selected;
    // The levels in the order the dialog lists them, which is ascending and not the order of the
    // selection.
    QList<uint16_t> Expected;
    bool CaptionSelection;
};
// GoogleTest finds this by the parameter's type and prints the case name instead of the raw bytes.
void PrintTo(const TLevelCase& C, std::ostream* Os) { *Os << C.Name; }

class DbUpdateLevels : public DbUpdate, public testing::WithParamInterface<TLevelCase>
{
};

TEST_P(DbUpdateLevels, ListTheQualifyingLevelsOfTheFileOrTheSelection)
{
    // Levels 1 to 3 get one object with a record each, numbered ten times the level, so 2 has
    // number 20. Level 4 gets a point without a record. Levels 3 and 4 appear in none of the
    // expected lists.
    for (uint16_t level : {1, 2, 3})
        Add(level, level * 10, u("a"), 1);
    AddPoint(4, 40);
    if (!GetParam().Selected.isEmpty())
        Layer->Selection = Selection(GetParam().Selected);
    auto dialog = Open(false);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(Levels(*dialog), GetParam().Expected);
    EXPECT_EQ(dialog->windowTitle().endsWith(u(" - výběr")), GetParam().CaptionSelection) << dialog->windowTitle().toStdString();
    // Here every listed level has a database that opens, so both counts agree. They part when one
    // cannot be opened, as a later test shows.
    EXPECT_EQ(dialog->DbCount(), GetParam().Expected.size());
}

// The second case selects level 2 before 1 and still expects 1, 2. The third keeps the selection's
// caption although just one of its three levels qualifies.
INSTANTIATE_TEST_SUITE_P(
    Cases, DbUpdateLevels,
    testing::Values(TLevelCase{"WholeFile", {}, {1, 2}, false},
                    TLevelCase{"SelectionOfTwoLevels", {{2, 20}, {1, 10}}, {1, 2}, true},
                    TLevelCase{"SelectionWithoutRight", {{2, 20}, {3, 30}, {4, 40}}, {2}, true}));

// The dialog is made directly, without Open, because Prepare itself is expected to refuse: both
// selected levels fail to qualify.
TEST_F(DbUpdate, NoQualifyingLevelWarnsAndDoesNotOpen)
{
    Add(3, 30, u("a"), 1);
    AddPoint(4, 40);
    Layer->Selection = Selection({{3, 30}, {4, 40}});
    TDbUpdateDlg dialog;
    EXPECT_FALSE(dialog.Prepare());
    EXPECT_TRUE(WasShown(u("Nemáte přístup k žádné vrstvě v interní databázi!")));
    EXPECT_FALSE(dialog.isVisible());
}

// The node of level 2 stays in the tree, but DbCount counts databases that were opened. The number
// of nodes and the number of databases are therefore not interchangeable.
TEST_F(DbUpdate, ALevelWhoseDatabaseCannotBeOpenedKeepsItsNodeWithoutValues)
{
    Add(1, 10, u("a"), 1);
    Add(2, 20, u("b"), 2);
    App->Unopenable << 2;
    auto dialog = Open(true);
    ASSERT_TRUE(dialog);
    ASSERT_EQ(Levels(*dialog), (QList<uint16_t>{1, 2}));
    EXPECT_EQ(dialog->DbCount(), 1);
    EXPECT_EQ(dialog->Nodes()[0].RecordCount, 1);
    EXPECT_EQ(dialog->Nodes()[1].RecordCount, 0);
    EXPECT_TRUE(dialog->Nodes()[1].Values.isEmpty());
}

// ---------------------------------------------------------------- reading

TEST_F(DbUpdate, ReadingFindsCommonValuesAndTheFirstOfDifferentOnes)
{
    // The three records share the text and differ in the number. The text row becomes equivalent;
    // the number row does not, yet its editor shows the first value read, 5 of 5, 7 and 9.
    Add(1, 1, u("most"), 5);
    Add(1, 2, u("most"), 7);
    Add(1, 3, u("most"), 9);
    auto dialog = Open(true);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->Nodes()[0].RecordCount, 3);
    EXPECT_EQ(dialog->NodeText(0), u("1 Silnice (3)"));
    EXPECT_EQ(dialog->Tree->topLevelItem(0)->text(0), u("1 Silnice (3)"));
    EXPECT_TRUE(State(*dialog, 1, fNazev)->Equivalent());
    EXPECT_FALSE(State(*dialog, 1, fHodnota)->Equivalent());
    EXPECT_EQ(Editor<TcrEdit>(*dialog, u("ED"), 1, fNazev)->text(), u("most"));
    EXPECT_EQ(Editor<TcrNumericEdit>(*dialog, u("ED"), 1, fHodnota)->Value().toInt(), 5);
}

// A person who answers Yes to the abort question while the first level's
// records are read.
class TInterruptedReadingDlg : public TProbeDlg
{
public:
    // The base class takes the record in first, and the interrupt is asked for when the first
    // level's count stands at two. The reading is thus stopped with values already collected.
    void LoadRecord(void* Rec) override
    {
        TProbeDlg::LoadRecord(Rec);
        if (Nodes()[0].RecordCount == 2)
            ProgressInterrupt();
    }
};

TEST_F(DbUpdate, AnInterruptedReadingKeepsTheLevelsReadSoFar)
{
    for (int32_t i = 1; i <= 4; ++i)
        Add(1, i, u("most"), 5);
    Add(2, 20, u("trať"), 6);
    TInterruptedReadingDlg dialog;
    ASSERT_TRUE(dialog.Prepare());
    dialog.show();
    ASSERT_EQ(Levels(dialog), (QList<uint16_t>{1, 2}));
    // The first level keeps what was read before the answer.
    EXPECT_GE(dialog.Nodes()[0].RecordCount, 2);
    EXPECT_EQ(dialog.Nodes()[0].Values.value(fNazev).toString(), u("most"));
    EXPECT_TRUE(State(dialog, 1, fNazev)->Equivalent());
    // The second was never read: its rows stay different and empty.
    EXPECT_EQ(dialog.Nodes()[1].RecordCount, 0);
    EXPECT_TRUE(dialog.Nodes()[1].Values.isEmpty());
    // The page of a level is built when the level is selected, so its editors cannot be looked up
    // before this.
    dialog.SelectNode(1);
    EXPECT_FALSE(State(dialog, 2, fNazev)->Equivalent());
    EXPECT_TRUE(Editor<TcrEdit>(dialog, u("ED"), 2, fNazev)->text().isEmpty());
}

// Both records hold the same values, so if they had been read the rows would be equivalent. That
// they are different shows that nothing was read.
TEST_F(DbUpdate, AnsweringNoLeavesEveryRowDifferentAndEveryEditorEmpty)
{
    Add(1, 1, u("most"), 5);
    Add(1, 2, u("most"), 5);
    auto dialog = Open(false);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->Nodes()[0].RecordCount, 0);
    EXPECT_EQ(dialog->NodeText(0), u("1 Silnice"));
    for (int f : {fNazev, fHodnota, fPlatny})
        EXPECT_FALSE(State(*dialog, 1, f)->Equivalent()) << f;
    EXPECT_TRUE(Editor<TcrEdit>(*dialog, u("ED"), 1, fNazev)->text().isEmpty());
    EXPECT_TRUE(Editor<TcrNumericEdit>(*dialog, u("ED"), 1, fHodnota)->text().isEmpty())
        << Editor<TcrNumericEdit>(*dialog, u("ED"), 1, fHodnota)->text().toStdString();
}

// Opening builds the page of the first level; the second has none until it is selected. Coming
// back must give the same page object, since a page built anew would lose what was typed into it.
TEST_F(DbUpdate, SelectingALevelShowsOnlyItsPageBuiltOnce)
{
    Add(1, 1, u("a"), 1);
    Add(2, 2, u("b"), 2);
    auto dialog = Open(false);
    ASSERT_TRUE(dialog);
    QScrollArea* first = dialog->Nodes()[0].Page;
    ASSERT_TRUE(first);
    EXPECT_FALSE(dialog->Nodes()[1].Page);
    dialog->SelectNode(1);
    QScrollArea* second = dialog->Nodes()[1].Page;
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->isVisible());
    EXPECT_FALSE(first->isVisible());
    dialog->SelectNode(0);
    EXPECT_EQ(dialog->Nodes()[0].Page, first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(second->isVisible());
}

TEST_F(DbUpdate, TheStartButtonFollowsTheChangedRows)
{
    Add(1, 1, u("a"), 1);
    auto dialog = Open(false);
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->StartBtn->isEnabled());
    // Typing marks the row as changed, and one changed row is enough to enable the button.
    TypeNumber(*dialog, 1, fHodnota, u("42"));
    EXPECT_TRUE(State(*dialog, 1, fHodnota)->Changed());
    EXPECT_TRUE(dialog->StartBtn->isEnabled());
    // A click on the state box clears the row again.
    QWidget* box = State(*dialog, 1, fHodnota);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_FALSE(State(*dialog, 1, fHodnota)->Changed());
    EXPECT_FALSE(dialog->StartBtn->isEnabled());
}

// The first dialog is closed and gone at the end of the inner block, so the second can have the
// settings only from where they were stored.
TEST_F(DbUpdate, TheCheckBoxAndThePanelWidthComeBackAtTheNextOpening)
{
    Add(1, 1, u("a"), 1);
    int width = 0;
    {
        auto dialog = Open(false);
        ASSERT_TRUE(dialog);
        dialog->OnlyNotNillChk->setChecked(true);
        const QList<int> sizes = dialog->FlatSplitter2->sizes();
        dialog->FlatSplitter2->setSizes({sizes[0] + 30, sizes[1] - 30});
        // Read back after the move and not computed, because a splitter may limit the sizes it is
        // given.
        width = dialog->Panel->width();
        dialog->reject();
    }
    auto again = Open(false);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->OnlyNotNillChk->isChecked());
    EXPECT_EQ(again->Panel->width(), width);
}

// Level 2 is left focused. Without the remembered level the first page would be the one shown, as
// it is in a dialog opened for the first time.
TEST_F(DbUpdate, TheFocusedLevelComesBackWithTheValuesRead)
{
    Add(1, 10, u("most"), 5);
    Add(2, 20, u("trať"), 6);
    {
        auto dialog = Open(true);
        ASSERT_TRUE(dialog);
        dialog->SelectNode(1);
        dialog->reject();
    }
    auto again = Open(true);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Tree->indexOfTopLevelItem(again->Tree->currentItem()), 1);
    ASSERT_TRUE(again->Nodes()[1].Page);
    EXPECT_TRUE(again->Nodes()[1].Page->isVisible());
    // Its page was built after the reading, so it shows what was read.
    EXPECT_TRUE(State(*again, 2, fNazev)->Equivalent());
    EXPECT_EQ(Editor<TcrEdit>(*again, u("ED"), 2, fNazev)->text(), u("trať"));
}

// ---------------------------------------------------------------- editors

TEST_F(DbUpdate, EditorsFollowTheFieldTypesAndTheirRows)
{
    Add(1, 1, u("a"), 1);
    auto dialog = Open(false);
    ASSERT_TRUE(dialog);
    auto* name = Editor<TcrEdit>(*dialog, u("ED"), 1, fNazev);
    auto* brief = Editor<TcrEdit>(*dialog, u("ED"), 1, fKratky);
    ASSERT_TRUE(name && brief);
    // Width and input limit both follow the field: the longer text gets 160 pixels and 12
    // characters, the shorter 80 pixels and 5.
    EXPECT_EQ(name->width(), 160);
    EXPECT_EQ(name->MaxLength(), 12);
    EXPECT_EQ(brief->width(), 80);
    EXPECT_EQ(brief->MaxLength(), 5);
    // The date and time field takes two rows: the direction follows lower.
    auto* date = Editor<TcrDateEdit>(*dialog, u("ED"), 1, fDatum);
    auto* time = Editor<TcrTimeEdit>(*dialog, u("TI"), 1, fDatum);
    auto* direction = Editor<QComboBox>(*dialog, u("ED"), 1, fSmer);
    ASSERT_TRUE(date && time && direction);
    // Rows are 24 pixels apart. The time lies one row below the date, so the next field comes at
    // 48 and not at 24.
    EXPECT_EQ(time->y(), date->y() + 24);
    EXPECT_EQ(direction->y(), date->y() + 48);
    EXPECT_EQ(direction->count(), 3);
    EXPECT_EQ(direction->itemText(2), u("směr zpět"));
    // The read-only history fields have no row.
    EXPECT_FALSE(State(*dialog, 1, fUpdUser));
    // The long caption is cut to 110 pixels with "..." and shown whole as hint.
    QLabel* cut = nullptr;
    for (QLabel* l : dialog->findChildren<QLabel*>())
        if (l->toolTip() == Fields()[fKratky].Caption)
            cut = l;
    ASSERT_TRUE(cut);
    EXPECT_TRUE(cut->text().endsWith(u("..."))) << cut->text().toStdString();
    const QString prefix = cut->text().chopped(3);
    // Together the two checks say that the cut is the longest possible: the text before the dots
    // fits into 110 pixels, and one more character of the caption would not. The dots themselves
    // are not measured.
    EXPECT_LE(cut->fontMetrics().horizontalAdvance(prefix), 110);
    EXPECT_GT(cut->fontMetrics().horizontalAdvance(Fields()[fKratky].Caption.left(prefix.size() + 1)), 110);
}

TEST_F(DbUpdate, FloatEditorsAcceptZeroAndNegativeValues)
{
    Add(1, 1, u("a"), 1);
    auto dialog = Open(false);
    ASSERT_TRUE(dialog);
    auto* number = Editor<TcrNumericEdit>(*dialog, u("ED"), 1, fCislo);
    ASSERT_TRUE(number);
    // The lower limit must leave the whole negative range of a double open, or the negative value
    // below would be held back.
    EXPECT_LE(number->MinValue().toDouble(), -DBL_MAX);
    number->SetValue(-12.5);
    EXPECT_DOUBLE_EQ(number->Value().toDouble(), -12.5);
    // Set after -12.5, so that the zero read back is one the editor accepted and not its starting
    // value.
    number->SetValue(0.0);
    EXPECT_DOUBLE_EQ(number->Value().toDouble(), 0.0);
}

TEST_F(DbUpdate, WideningThePanelWidensTextEditorsOnly)
{
    Add(1, 1, u("a"), 1);
    auto dialog = Open(false);
    ASSERT_TRUE(dialog);
    auto* name = Editor<TcrEdit>(*dialog, u("ED"), 1, fNazev);
    auto* direction = Editor<QComboBox>(*dialog, u("ED"), 1, fSmer);
    auto* value = Editor<TcrNumericEdit>(*dialog, u("ED"), 1, fHodnota);
    auto* date = Editor<TcrDateEdit>(*dialog, u("ED"), 1, fDatum);
    // Taken before the resize, as the expected widths are relative to them.
    const int nameW = name->width(), directionW = direction->width(), valueW = value->width(),
              dateW = date->width();
    const int panel = dialog->Panel->width();
    dialog->resize(dialog->width() + 40, dialog->height());
    // Lets the pending layout events run, since the editors follow the panel's new size.
    QCoreApplication::processEvents();
    // Required and not just expected: unless the panel took all 40 pixels, the widths compared
    // below would say nothing. The combo box grows along with the text editor; number and date
    // keep their widths.
    ASSERT_EQ(dialog->Panel->width(), panel + 40);
    EXPECT_EQ(name->width(), nameW + 40);
    EXPECT_EQ(direction->width(), directionW + 40);
    EXPECT_EQ(value->width(), valueW);
    EXPECT_EQ(date->width(), dateW);
}

struct TNetworkListCase
{
    const char* Name;
    int Field;
    bool Network;
    // The number of items offered. It is the same with and without the network, because a missing
    // network disables the list but does not shorten it.
    int Count;
};
void PrintTo(const TNetworkListCase& C, std::ostream* Os) { *Os << C.Name; }

class DbUpdateNetworkLists : public DbUpdate, public testing::WithParamInterface<TNetworkListCase>
{
};

TEST_P(DbUpdateNetworkLists, NetworkCodesAreOfferedOnlyWithTheStreetNetwork)
{
    const TNetworkListCase& c = GetParam();
    if (c.Network)
        CrossLayers->Stn = std::make_shared<TStnDouble>();
    // The dialog's layers get the same network as the cross layers, or null in the cases without
    // one.
    UpdLayers->Stn = CrossLayers->Stn;
    Add(1, 1, u("a"), 1);
    auto dialog = Open(false);
    ASSERT_TRUE(dialog);
    auto* combo = Editor<QComboBox>(*dialog, u("ED"), 1, c.Field);
    ASSERT_TRUE(combo);
    EXPECT_EQ(combo->count(), c.Count);
    EXPECT_EQ(combo->isEnabled(), c.Network);
    if (c.Network) {
        // Qt emits activated for a choice made by the user and not for setCurrentIndex, so the
        // signal is sent by hand to have the row marked as changed.
        combo->setCurrentIndex(3);
        Q_EMIT combo->activated(3);
    } else {
        // The row marked by its state box alone: the disabled list has nothing to give.
        QTest::mouseClick(State(*dialog, 1, c.Field), Qt::LeftButton, {}, QPoint(8, 8));
    }
    ASSERT_TRUE(State(*dialog, 1, c.Field)->Changed());
    dialog->StartBtnClick();
    // With the network the chosen position 3 is stored and the record is stamped with user 11.
    // Without it the marked row supplies no value, so field and stamp both stay 0 and the record
    // is not written.
    EXPECT_EQ(Value(1, 1, Fields()[c.Field].Name).toInt(), c.Network ? 3 : 0);
    EXPECT_EQ(Value(1, 1, u("UpdUser")).toUInt(), c.Network ? 11u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, DbUpdateNetworkLists,
                         testing::Values(TNetworkListCase{"ClassWithNetwork", fTrida, true, 14},
                                         TNetworkListCase{"ClassWithoutNetwork", fTrida, false, 14},
                                         TNetworkListCase{"JunctionWithNetwork", fUzel, true, 15},
                                         TNetworkListCase{"JunctionWithoutNetwork", fUzel, false, 15}));

// ---------------------------------------------------------------- the run

TEST_F(DbUpdate, TheRunWritesEveryRecordOfTheChangedLevelWithItsUserTimeAndStyle)
{
    for (int32_t i = 1; i <= 3; ++i)
        Add(1, i, u("a"), i);
    Add(2, 20, u("b"), 2);
    // A fixed time from the server client, so that the stamp in the records can be compared with a
    // known value.
    CrossAsc->Time = 45000.25;
    auto dialog = Open(false);
    ASSERT_TRUE(dialog);
    TypeNumber(*dialog, 1, fHodnota, u("-7"));
    // The other level is in front when the run starts. What was typed for level 1 must count all
    // the same: the run goes by changed rows, not by the visible page.
    dialog->SelectNode(1);
    dialog->StartBtnClick();
    for (int32_t i = 1; i <= 3; ++i) {
        EXPECT_EQ(Value(1, i, u("Hodnota")).toInt(), -7) << i;
        EXPECT_EQ(Value(1, i, u("UpdUser")).toUInt(), 11u) << i;
        EXPECT_DOUBLE_EQ(Value(1, i, u("UpdTime")).toDouble(), 45000.25) << i;
        // Level 1 takes its style and label from the record.
        EXPECT_EQ(Obj(1, i)->GetStyle(1), u("S-7")) << i;
        EXPECT_EQ(Obj(1, i)->GetLabelText(2), u("a")) << i;
    }
    // The level without a changed row is not touched.
    EXPECT_EQ(Value(2, 20, u("Hodnota")).toInt(), 2);
    EXPECT_EQ(Value(2, 20, u("UpdUser")).toUInt(), 0u);
}

// Counterpart of level 1 in the test before: the record takes the value 8, but the object keeps
// its style instead of getting one derived from the record.
TEST_F(DbUpdate, AStyleOfALevelThatLetsTheUserSetItStays)
{
    Add(2, 20, u("b"), 2);
    auto dialog = Open(false);
    ASSERT_TRUE(dialog);
    dialog->SelectNode(1);
    TypeNumber(*dialog, 2, fHodnota, u("8"));
    const QString before = Obj(2, 20)->GetStyle(1);
    dialog->StartBtnClick();
    EXPECT_EQ(Value(2, 20, u("Hodnota")).toInt(), 8);
    EXPECT_EQ(Obj(2, 20)->GetStyle(1), before);
}

// An object whose styles and labels the new record leaves as they were is
// not written again: the record changes, the object's own history stays.
TEST_F(DbUpdate, AnObjectTheNewRecordShowsNoDifferentlyIsNotWrittenAgain)
{
    Add(2, 20, u("b"), 2);
    // The object's own time before the run. Afterwards the record must carry the new time and the
    // object still this one.
    const TDateTime stamped = Obj(2, 20)->GetUpdateTime();
    CrossAsc->Time = 45000.25;
    auto dialog = Open(false);
    ASSERT_TRUE(dialog);
    dialog->SelectNode(1);
    TypeNumber(*dialog, 2, fHodnota, u("8"));
    dialog->StartBtnClick();
    EXPECT_EQ(Value(2, 20, u("Hodnota")).toInt(), 8);
    EXPECT_DOUBLE_EQ(Value(2, 20, u("UpdTime")).toDouble(), 45000.25);
    EXPECT_DOUBLE_EQ(Obj(2, 20)->GetUpdateTime(), stamped);
    // Leaving the object out is not counted as a failure of the run.
    EXPECT_FALSE(WasShown(u("Aktualizace se nezdařila")));
}

// The level is changed as a whole in the dialog, but just numbers 2 and 4 are selected. The values
// afterwards are 1, 100, 3 and 100.
TEST_F(DbUpdate, WithASelectionOnlyTheSelectedRecordsAreWritten)
{
    for (int32_t i = 1; i <= 4; ++i)
        Add(1, i, u("a"), i);
    Layer->Selection = Selection({{1, 2}, {1, 4}});
    auto dialog = Open(false);
    ASSERT_TRUE(dialog);
    TypeNumber(*dialog, 1, fHodnota, u("100"));
    dialog->StartBtnClick();
    for (int32_t i = 1; i <= 4; ++i)
        EXPECT_EQ(Value(1, i, u("Hodnota")).toInt(), i % 2 == 0 ? 100 : i) << i;
}

struct TSkipCase
{
    const char* Name;
    int Kind; // 0 no object, 1 refused, 2 locked by another user
    // The line the run is expected to report for the skipped record.
    QString Line;
};
void PrintTo(const TSkipCase& C, std::ostream* Os) { *Os << C.Name; }

class DbUpdateSkips : public DbUpdate, public testing::WithParamInterface<TSkipCase>
{
};

TEST_P(DbUpdateSkips, ASkippedRecordIsReportedAndTheOthersAreWritten)
{
    Add(1, 1, u("a"), 1);
    // Record 2 is the one in trouble, between two ordinary ones, so the test also shows that the
    // run goes on after it. For kind 0 the record is added without its object.
    Add(1, 2, u("a"), 2, GetParam().Kind != 0);
    Add(1, 3, u("a"), 3);
    if (GetParam().Kind == 1)
        App->Refused << 2;
    // Kept to be given back at the end, since the locked case replaces the map's tools with ones
    // that report number 2 as locked.
    const IDbToolsMgrPtr tools = Map->GetDbTools();
    auto locks = std::make_shared<TLockTools>();
    if (GetParam().Kind == 2) {
        locks->Locks->Locked << 2;
        Map->SetDbTools(locks);
    }
    auto dialog = Open(false);
    ASSERT_TRUE(dialog);
    TypeNumber(*dialog, 1, fHodnota, u("50"));
    dialog->StartBtnClick();
    EXPECT_TRUE(HasLine(GetParam().Line)) << Plain().join(QLatin1Char('\n')).toStdString();
    // The skipped record keeps its old value, while the neighbours before and after it get 50.
    EXPECT_EQ(Value(1, 2, u("Hodnota")).toInt(), 2);
    EXPECT_EQ(Value(1, 1, u("Hodnota")).toInt(), 50);
    EXPECT_EQ(Value(1, 3, u("Hodnota")).toInt(), 50);
    Map->SetDbTools(tools);
}

// The missing object is named by its identifier's text, as there is no object to take a name from.
INSTANTIATE_TEST_SUITE_P(Cases, DbUpdateSkips,
                         testing::Values(TSkipCase{"NoObject", 0, GrfIdtToStr(TGrfIdt::Make(1, 1, 0, 2)) + QString::fromUtf8(" grafický objekt nenalezen!")},
                                         TSkipCase{"Refused", 1, QString::fromUtf8("Objekt 2 je uzavřen")},
                                         TSkipCase{"LockedByAnother", 2,
                                                   QString::fromUtf8("Bod 2 záznam uzamkl uživatel Petr Zelený")}));

struct TOnlyEmptyCase
{
    const char* Name;
    int Field;
    // Empty in the Boolean case, where the value is set by clicks.
    QString Typed;
    // The stored values of records 1 (filled) and 2 (empty) after the run.
    QVariant Filled, Empty;
};
void PrintTo(const TOnlyEmptyCase& C, std::ostream* Os) { *Os << C.Name; }

class DbUpdateOnlyEmpty : public DbUpdate, public testing::WithParamInterface<TOnlyEmptyCase>
{
};

TEST_P(DbUpdateOnlyEmpty, OnlyEmptyFieldsAreFilled)
{
    // Record 1 is filled and record 2 empty. For the integer field zero is what counts as empty.
    Add(1, 1, u("plný"), 5);
    Add(1, 2, QString(), 0);
    {
        // Record 1 also holds a ticked Boolean.
        const IDbFilePtr db = App->PrimaryActiveDatabase(1, false, false);
        TidaRecordBuffer rec(db->GetDataSource());
        // Read before it is changed, so that writing the buffer back alters the tick and leaves
        // the other fields as they were.
        ASSERT_TRUE(db->Read(TGrfIdt::Make(1, 1, 0, 1), rec.Data(), true));
        rec.Set(u("Platny"), true);
        ASSERT_TRUE(db->Write(rec.Data()));
    }
    auto dialog = Open(false);
    ASSERT_TRUE(dialog);
    dialog->OnlyNotNillChk->setChecked(true);
    const TOnlyEmptyCase& c = GetParam();
    if (c.Field == fHodnota) {
        TypeNumber(*dialog, 1, fHodnota, c.Typed);
    } else if (c.Field == fNazev) {
        auto* e = Editor<TcrEdit>(*dialog, u("ED"), 1, fNazev);
        QTest::keyClicks(e, c.Typed);
    } else {
        // The Boolean is set to unticked: a click ticks, a second unticks.
        auto* b = Editor<QCheckBox>(*dialog, u("ED"), 1, fPlatny);
        b->click();
        b->click();
    }
    dialog->StartBtnClick();
    const QString column = Fields()[c.Field].Name;
    EXPECT_EQ(Value(1, 1, column), c.Filled);
    EXPECT_EQ(Value(1, 2, column), c.Empty);
    // A record that no row applied to is not written at all.
    const bool firstWritten = c.Field == fPlatny;
    // A Boolean has no empty state, so its row applies to the filled record too: the tick is
    // replaced by false and the record stamped. With the integer, record 1 keeps 5 and user 0, as
    // nothing was left to write.
    EXPECT_EQ(Value(1, 1, u("UpdUser")).toUInt(), firstWritten ? 11u : 0u);
    // Record 2 is stamped in all three cases, even in the Boolean one, where the value it gets
    // equals the one it had.
    EXPECT_EQ(Value(1, 2, u("UpdUser")).toUInt(), 11u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DbUpdateOnlyEmpty,
    testing::Values(TOnlyEmptyCase{"Integer", fHodnota, QStringLiteral("9"), 5, 9},
                    TOnlyEmptyCase{"Text", fNazev, QStringLiteral("nova"), QString::fromUtf8("plný"),
                                   QStringLiteral("nova")},
                    TOnlyEmptyCase{"Boolean", fPlatny, QString(), false, false}));

TEST_F(DbUpdate, AFailedRecordWriteLeavesItsObjectAlone)
{
    for (int32_t i = 1; i <= 3; ++i)
        Add(1, i, u("a"), i);
    // The trigger refuses the update of number 2 alone. ABORT undoes the failing statement and
    // leaves the transaction open, so the other records can still be written in the same run.
    Sql(u("CREATE TRIGGER NoRec BEFORE UPDATE ON \"") + Table(1) +
        u("\" WHEN OLD.Number = 2 BEGIN SELECT RAISE(ABORT, 'zamítnuto'); END"));
    const QString before = Obj(1, 2)->GetStyle(1);
    auto dialog = Open(false);
    ASSERT_TRUE(dialog);
    TypeNumber(*dialog, 1, fHodnota, u("60"));
    dialog->StartBtnClick();
    EXPECT_TRUE(HasLine(u("Bod 2 chyba při zápisu záznamu v souboru ") + Table(1)))
        << Plain().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Value(1, 2, u("Hodnota")).toInt(), 2);
    // The object must go on matching its record: as the record kept 2, a style of "S60" would show
    // a value that was not stored.
    EXPECT_EQ(Obj(1, 2)->GetStyle(1), before);
    for (int32_t i : {1, 3}) {
        EXPECT_EQ(Value(1, i, u("Hodnota")).toInt(), 60) << i;
        EXPECT_EQ(Obj(1, i)->GetStyle(1), u("S60")) << i;
    }
}

// Records to change whose every write the table refuses: the run changed
// nothing and ends with an error that says so.
TEST_F(DbUpdate, EveryRecordWriteRefusedEndsWithAnErrorThatSaysSo)
{
    for (int32_t i = 1; i <= 3; ++i)
        Add(1, i, u("a"), i);
    // Without a WHEN clause the trigger refuses the update of each record in the table.
    Sql(u("CREATE TRIGGER NoRec BEFORE UPDATE ON \"") + Table(1) +
        u("\" BEGIN SELECT RAISE(ABORT, 'zamítnuto'); END"));
    auto dialog = Open(false);
    ASSERT_TRUE(dialog);
    TypeNumber(*dialog, 1, fHodnota, u("60"));
    dialog->StartBtnClick();
    for (int32_t i = 1; i <= 3; ++i)
        EXPECT_EQ(Value(1, i, u("Hodnota")).toInt(), i) << i;
    // After the question whether to read the values.
    ASSERT_EQ(Shown.size(), 2);
    const QString error = Shown.last().Msg;
    // The message gives the number of refused records, 3, and the graphic file; the next check
    // looks for the description of the error behind it.
    EXPECT_TRUE(error.startsWith(u("<B>Aktualizace se nezdařila, nebyl zapsán žádný záznam!</B><BR>Záznamů, které se "
                                   "nepodařilo zapsat: <I>3</I><BR>Soubor: <I>Mapa</I>")))
        << error.toStdString();
    EXPECT_TRUE(error.contains(u("<BR>Popis chyby: <I>chyba při zápisu záznamu"))) << error.toStdString();
}

// One record refused of three is that record's error only: no message.
TEST_F(DbUpdate, ARecordWriteRefusedOfThreeShowsNoMessage)
{
    for (int32_t i = 1; i <= 3; ++i)
        Add(1, i, u("a"), i);
    Sql(u("CREATE TRIGGER NoRec BEFORE UPDATE ON \"") + Table(1) +
        u("\" WHEN OLD.Number = 2 BEGIN SELECT RAISE(ABORT, 'zamítnuto'); END"));
    auto dialog = Open(false);
    ASSERT_TRUE(dialog);
    TypeNumber(*dialog, 1, fHodnota, u("60"));
    dialog->StartBtnClick();
    EXPECT_TRUE(HasLine(u("Bod 2 chyba při zápisu záznamu v souboru ") + Table(1)))
        << Plain().join(QLatin1Char('\n')).toStdString();
    // Two of the three records were written, so the refusal is reported as a line and the run as a
    // whole does not count as failed.
    EXPECT_FALSE(WasShown(u("Aktualizace se nezdařila")));
}

TEST_F(DbUpdate, AFailedObjectReplaceTakesItsRecordBack)
{
    for (int32_t i = 1; i <= 3; ++i)
        Add(1, i, u("a"), i);
    // This trigger sits on the graphic table, not on the attribute table. The record of number 2
    // can be written, and the failure comes afterwards at its object.
    Sql(u("CREATE TRIGGER NoObj BEFORE UPDATE ON \"Mapa\" WHEN OLD.Number = 2 "
          "BEGIN SELECT RAISE(ABORT, 'zamítnuto'); END"));
    auto dialog = Open(false);
    ASSERT_TRUE(dialog);
    TypeNumber(*dialog, 1, fHodnota, u("70"));
    dialog->StartBtnClick();
    EXPECT_TRUE(HasLine(u("Bod 2 grafický objekt nelze přepsat!"))) << Plain().join(QLatin1Char('\n')).toStdString();
    // Value and user stamp are both back, so that the record does not run ahead of an object that
    // could not follow it.
    EXPECT_EQ(Value(1, 2, u("Hodnota")).toInt(), 2);
    EXPECT_EQ(Value(1, 2, u("UpdUser")).toUInt(), 0u);
    for (int32_t i : {1, 3})
        EXPECT_EQ(Value(1, i, u("Hodnota")).toInt(), 70) << i;
}

// ---------------------------------------------------------------- archive

class DbUpdateArchived : public DbUpdate
{
public:
    // The base class goes first because the map comes from it. The archive is given to the map
    // before it is activated.
    void SetUp() override
    {
        DbUpdate::SetUp();
        Archive = std::make_shared<TArchiveMgr>();
        Map->SetArchive(Archive);
        Archive->Activate();
    }
    // In the reverse order: the map lets go of the archive before the base class takes its own
    // things down.
    void TearDown() override
    {
        Map->SetArchive(nullptr);
        DbUpdate::TearDown();
    }
    std::shared_ptr<TArchiveMgr> Archive;
};

TEST_F(DbUpdateArchived, UndoRevertsTheWholeRunAsOneStep)
{
    for (int32_t i = 1; i <= 4; ++i)
        Add(1, i, u("a"), i);
    // The style of object 1 serves for all four, since Add gives the objects of a level the same
    // style at the start.
    const QString style = Obj(1, 1)->GetStyle(1);
    auto dialog = Open(false);
    ASSERT_TRUE(dialog);
    TypeNumber(*dialog, 1, fHodnota, u("33"));
    dialog->StartBtnClick();
    for (int32_t i = 1; i <= 4; ++i)
        ASSERT_EQ(Value(1, i, u("Hodnota")).toInt(), 33) << i;
    ASSERT_TRUE(Archive->CanUndo());
    // The caption counts what the step holds, here four objects and four records.
    EXPECT_EQ(Archive->UndoCaption(), TDbUpdateDlg::UndoCaption + u(" - 4 obj., 4 zázn."));
    Archive->Undo();
    for (int32_t i = 1; i <= 4; ++i) {
        EXPECT_EQ(Value(1, i, u("Hodnota")).toInt(), i) << i;
        EXPECT_EQ(Obj(1, i)->GetStyle(1), style) << i;
    }
    // One Undo has used up the history, which is what makes the run a single step.
    EXPECT_FALSE(Archive->CanUndo());
}

TEST_F(DbUpdateArchived, AnInterruptKeepsTheRecordsBeforeItWholeAsOneStep)
{
    // Eight records with the interrupt after the third: 1 to 3 are written with their objects, 4
    // to 8 keep their values and styles.
    constexpr int n = 8, k = 3;
    for (int32_t i = 1; i <= n; ++i)
        Add(1, i, u("a"), i);
    const QString style = Obj(1, 1)->GetStyle(1);
    auto dialog = Open(false);
    ASSERT_TRUE(dialog);
    TypeNumber(*dialog, 1, fHodnota, u("44"));
    // The callback gets the number of records done, so the run can be stopped at an exact place,
    // unlike the reading.
    dialog->OnRecordDone = [](int Done) {
        if (Done == k)
            ProgressInterrupt();
    };
    dialog->StartBtnClick();
    for (int32_t i = 1; i <= n; ++i) {
        const bool written = i <= k;
        EXPECT_EQ(Value(1, i, u("Hodnota")).toInt(), written ? 44 : i) << i;
        EXPECT_EQ(Obj(1, i)->GetStyle(1), written ? u("S44") : style) << i;
    }
    ASSERT_TRUE(Archive->CanUndo());
    // The step counts the three records that were written and not the eight that were to be.
    EXPECT_EQ(Archive->UndoCaption(), TDbUpdateDlg::UndoCaption + u(" - 3 obj., 3 zázn."));
    Archive->Undo();
    for (int32_t i = 1; i <= n; ++i) {
        EXPECT_EQ(Value(1, i, u("Hodnota")).toInt(), i) << i;
        EXPECT_EQ(Obj(1, i)->GetStyle(1), style) << i;
    }
    EXPECT_FALSE(Archive->CanUndo());
}

} // namespace dbupdatetest

// ---------------------------------------------------------------- a killed run

namespace dbupdatetest {

// The folder of the store a second process updates; empty in the test's own run.
const char* const UpdateStoreVariable = "KARBO_DBUPDATE_KILLED_STORE";
// Large enough to have a half way of 10000 records. The expected texts in the test below are
// written out, so they have to change along with this number.
constexpr int UpdateKilledRecords = 20000;

class DbUpdateKilled : public DbUpdate
{
public:
    // Level 1 with Count objects and their records, in one transaction.
    void Fill(int Count)
    {
        const IGrfFilePtr file = OpenFile();
        const IDbFilePtr db = App->PrimaryActiveDatabase(1, true, false);
        ASSERT_TRUE(file && db);
        const auto table = std::dynamic_pointer_cast<IidaTable>(db->GetDataSource());
        // One transaction for the whole filling; otherwise SQLite would commit each of the
        // thousands of rows separately.
        ASSERT_TRUE(table && table->GetDatabase()->TransactionStart(false));
        TidaRecordBuffer rec(db->GetDataSource());
        for (int32_t n = 1; n <= Count; ++n) {
            // The first through the file's own write, which makes the level
            // one of the file's; the others as raw rows, for speed.
            if (n == 1)
                ASSERT_TRUE(file->ObjectInsert(Point(1, 0, n, 2000, 3000, 1), false));
            else
                PutRow(file, Row(TGrfIdt::Make(1, 1, 0, n), 1000, 2000, 1001, 2001));
            rec.Set(u("Kind"), 1);
            rec.Set(u("Level"), 1);
            rec.Set(u("Specif"), 0);
            // Number and Hodnota get the same n, which is how Unchanged recognises a record that
            // was not updated. It also relies on UpdUser, not set here, being 0.
            rec.Set(u("Number"), n);
            rec.Set(u("Nazev"), u("úsek"));
            rec.Set(u("Hodnota"), n);
            ASSERT_TRUE(table->RecordAdd(rec.Data())) << table->GetLastErrorText().toStdString();
        }
        ASSERT_TRUE(table->GetDatabase()->TransactionCommit());
    }
    // Asks the store's file over a connection of its own, so the answer is what the file holds and
    // not what the dialog or its tables remember. Gives the first column of the first row, or an
    // empty text when the query fails or finds nothing.
    QString Ask(const QString& Query)
    {
        sqlite3* db = nullptr;
        const QByteArray path = (Dir.path() + u("/karbolinex.sqlite")).toUtf8();
        // Opened for writing, because SQLite may first have to roll back what a killed process
        // left unfinished.
        if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            return u("(cannot open)");
        QString answer;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, Query.toUtf8().constData(), -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            answer = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        // The column's text belongs to the statement and is copied into answer before this.
        // Finalizing a null statement, as after a failed prepare, does nothing.
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return answer;
    }
    // Gives count and sum of the records still in their first state, such as "3:6" for records 1,
    // 2 and 3. An updated record drops out and lowers both. With none left the sum is NULL, and so
    // is the whole text, which Ask returns as empty.
    QString Unchanged()
    {
        return Ask(u("SELECT COUNT(*) || ':' || SUM(Hodnota) FROM \"") + Table(1) +
                   u("\" WHERE Hodnota = Number AND UpdUser = 0"));
    }
};

// The second process's part: the update of every record of the store named
// by the environment, which says "half" when it is half way and waits there
// to be killed. Run only by KilledMidwayTheStoreIsAsBeforeTheRun.
TEST_F(DbUpdateKilled, DISABLED_UpdatesUntilKilled)
{
    // GoogleTest skips a test whose name begins with DISABLED_ unless told otherwise. The folder
    // tells this process which store to update.
    const QString folder = qEnvironmentVariable(UpdateStoreVariable);
    ASSERT_FALSE(folder.isEmpty());
    // The fixture has made a store of its own under this name; it is dropped and the name bound to
    // the folder of the waiting test.
    ASSERT_TRUE(Store->Session->DatabaseDelete(grftest::Db));
    ASSERT_TRUE(Store->Session->DatabaseCreate(grftest::Db, {folder}));
    auto dialog = Open(false);
    ASSERT_TRUE(dialog);
    TypeNumber(*dialog, 1, fHodnota, u("-1"));
    dialog->OnRecordDone = [](int Done) {
        if (Done != UpdateKilledRecords / 2)
            return;
        std::fputs("half\n", stdout);
        // Output to a pipe is buffered, so without the flush the other process could wait for the
        // word while it still lies in the buffer.
        std::fflush(stdout);
        // Holds the run with half of its records done, so that the kill comes in the middle of the
        // work and not after it.
        for (;;)
            QThread::sleep(1);
    };
    dialog->StartBtnClick();
    // Reached only if the run came to its end, in which case there was nothing half done to kill.
    FAIL() << "the run was to be killed half way";
}

TEST_F(DbUpdateKilled, KilledMidwayTheStoreIsAsBeforeTheRun)
{
    Fill(UpdateKilledRecords);
    const QString before = Unchanged();
    // The sum of 1 to 20000 is 20000 * 20001 / 2 = 200010000. Required before the second process
    // starts, since the later comparison with it would otherwise prove nothing.
    ASSERT_EQ(before, u("20000:200010000"));

    // Starts the other test by its full name and hands it this store's folder in the environment.
    // A renamed test has to be renamed here as well.
    ASSERT_TRUE(KillHalfWay(u("DbUpdateKilled.DISABLED_UpdatesUntilKilled"), {{UpdateStoreVariable, Dir.path()}}));

    EXPECT_EQ(Ask(u("PRAGMA integrity_check")), u("ok"));
    EXPECT_EQ(Unchanged(), before);
    // Counts without a condition, so lost or added rows would show up as well as changed ones.
    EXPECT_EQ(Ask(u("SELECT COUNT(*) FROM \"") + Table(1) + u("\"")), u("20000"));

    // The same run left to finish changes every record.
    auto dialog = Open(false);
    // The comparison run: it shows that the same update does change all 20000 records when it may
    // finish, so the unchanged store above is due to the kill and not to an update without effect.
    ASSERT_TRUE(dialog);
    TypeNumber(*dialog, 1, fHodnota, u("-1"));
    dialog->StartBtnClick();
    EXPECT_EQ(Ask(u("SELECT COUNT(*) FROM \"") + Table(1) + u("\" WHERE Hodnota = -1 AND UpdUser = 11")),
              u("20000"));
}

} // namespace dbupdatetest
