// The section separation and deletion dialogs offscreen, over the real
// network (the section's fields) and the districts of the test: which
// pieces start ticked, the two refusals of OK, elements moved between the
// pieces and sent back, sorting, captions per separation type, cancel and
// the result; the deletion list's header box and its result.
#include "CreateByStnWorld.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <ostream>

namespace createbystndialogstest {

using namespace createbystnworld;

// Lap 1-2 cut into three pieces: 11 two elements (10 m and 20 m), 12 one
// of 50 m, 13 one of 5 m.
TIntersections ThreePieces()
{
    // The first coordinate grows along the lap and the second stays fixed, so the distance between
    // two points is the difference of their arguments: at(80) to at(100) is 20 m.
    auto at = [](double Y) { return TMapCoordF(TStreetNetWorld::OriginY + Y, TStreetNetWorld::OriginX); };
    TIntersections pieces;
    // The second value must be the sum of the element lengths, here 10 + 20 = 30, because the
    // tests expect it as the piece's length. The pieces leave 65 to 80 uncovered.
    pieces << TIntersection{11, 30, {TDynCoordFArray{at(0), at(10)}, TDynCoordFArray{at(80), at(100)}}};
    pieces << TIntersection{12, 50, {TDynCoordFArray{at(10), at(60)}}};
    pieces << TIntersection{13, 5, {TDynCoordFArray{at(60), at(65)}}};
    return pieces;
}

// Fills the dialog's fields by hand and calls FormShown instead of going through Execute, so a
// test can drive the handlers one by one and look at the state between them without a modal loop.
class SeparationDialog : public CreateByStnWorld
{
protected:
    void SetUp() override
    {
        CreateByStnWorld::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so it has to be
        // checked here before Layers and Grf are used.
        if (HasFatalFailure())
            return;
        Layers->SetLayer(ltDst, Districts);
        // One less than the three pieces, which is what makes them start unticked and lets the
        // upper limit of OK be tested.
        Grf->App->ObjectCount = 2;
        Dialog = std::make_unique<TfrmSeparationCBR>();
        Dialog->FSeparationType = stDistrict;
        Dialog->FLapInfo = LapInfo(1, 2);
        Dialog->FIntersections = ThreePieces();
        Dialog->FormShown();
    }
    void TearDown() override
    {
        // The dialog goes before the layer and the world it was filled from.
        Dialog.reset();
        // TearDown also runs after a SetUp that failed fatally, when Layers may still be null.
        if (Layers)
            Layers->SetLayer(ltDst, nullptr);
        CreateByStnWorld::TearDown();
    }
    QList<int32_t> Order() const
    {
        QList<int32_t> out;
        for (const TSeparationPiece& p : Dialog->PiecesShown())
            out << p.Number;
        return out;
    }
    // Looks the number up in the rows as they stand now, so it stays right after sorting. An
    // unknown number gives -1, which Piece must not be asked for.
    int Row(int32_t Number) const { return int(Order().indexOf(Number)); }
    const TSeparationPiece& Piece(int32_t Number) const { return Dialog->PiecesShown()[Row(Number)]; }
    static void SelectRows(QTreeView* Tree, const QList<int>& Rows)
    {
        // Select adds to what is already selected, so the old selection has to be cleared first;
        // then {0, 1} leaves exactly these two rows selected.
        Tree->clearSelection();
        for (const int r : Rows)
            Tree->selectionModel()->select(Tree->model()->index(r, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    static QStringList Column(QTreeView* Tree, int Col)
    {
        QStringList out;
        for (int r = 0; r < Tree->model()->rowCount(); ++r)
            out << Tree->model()->index(r, Col).data().toString();
        return out;
    }

    std::shared_ptr<TDistricts> Districts = std::make_shared<TDistricts>();
    std::unique_ptr<TfrmSeparationCBR> Dialog;
};

TEST_F(SeparationDialog, ThreePiecesWithTwoAllowedStartUntickedAndSortedByLength)
{
    // By length from the longest: 50 m, 30 m, 5 m, although the pieces were handed over as 11, 12,
    // 13.
    EXPECT_EQ(Order(), (QList<int32_t>{12, 11, 13}));
    for (const TSeparationPiece& p : Dialog->PiecesShown()) {
        EXPECT_TRUE(p.HasBox);
        // Three pieces exceed the two allowed, so the choice is left to the user.
        EXPECT_FALSE(p.Checked) << p.Number;
    }
    EXPECT_EQ(Column(Dialog->trvSeparationCBR, 0), (QStringList{cz("Chlum"), cz("Hora"), cz("Cihelna")}));
    EXPECT_EQ(Column(Dialog->trvSeparationCBR, 1), (QStringList{cz("50"), cz("30"), cz("5")}));
    EXPECT_EQ(Dialog->FocusedPiece(), 0);
    EXPECT_EQ(Dialog->edtStreetLap1->text(), cz("1"));
    EXPECT_EQ(Dialog->edtStreetLap2->text(), cz("2"));
    EXPECT_EQ(Dialog->edtStreet->text(), cz("7"));
    EXPECT_EQ(Dialog->edtStreetName->text(), cz("Husova"));
    // The length of the whole section, not of the pieces, which add up to 30 + 50 + 5 = 85.
    EXPECT_EQ(Dialog->edtStreetLapLength->text(), cz("100,00"));
    EXPECT_FALSE(Dialog->edtStreetLapName->text().isEmpty());
    // The focused piece's elements on the left, every other's on the right.
    EXPECT_EQ(Column(Dialog->trvSelectedElements, 1), QStringList{cz("50")});
    EXPECT_EQ(Column(Dialog->trvOtherElements, 2), (QStringList{cz("Hora"), cz("Hora"), cz("Cihelna")}));
}

// Walks the number of ticked pieces through 0, 3 and 2 against a limit of 2: the first two are
// refused with different messages, and a count equal to the limit passes.
TEST_F(SeparationDialog, OkRefusesNoneAndMoreThanAllowed)
{
    Asked.clear();
    Dialog->btnOKClick();
    EXPECT_EQ(Asked, QStringList{cz("Není vybrána žádná městská část pro uložení objektů.")});
    for (int r = 0; r < 3; ++r)
        Dialog->SetPieceChecked(r, true);
    Asked.clear();
    Dialog->btnOKClick();
    EXPECT_EQ(Asked, QStringList{cz("Byl překročen maximální povolený počet městských částí pro uložení objektů.<BR>"
                                    "Maximální počet městských částí: 2")});
    // QDialog::Rejected is 0 as well, so this proves only that OK has not accepted.
    EXPECT_EQ(Dialog->result(), 0) << "the dialog stays open";
    // Row 2 is Cihelna, the shortest, which leaves Chlum and Hora ticked.
    Dialog->SetPieceChecked(2, false);
    Asked.clear();
    Dialog->btnOKClick();
    EXPECT_TRUE(Asked.isEmpty());
    EXPECT_EQ(Dialog->result(), int(QDialog::Accepted));
    // ExecuteResult reduces FIntersections to the ticked pieces in the order of the rows, hence 12
    // before 11 although 11 came first on input.
    ASSERT_TRUE(Dialog->ExecuteResult(QDialog::Accepted));
    ASSERT_EQ(Dialog->FIntersections.size(), 2);
    EXPECT_EQ(Dialog->FIntersections[0].Number, 12);
    EXPECT_EQ(Dialog->FIntersections[1].Number, 11);
    EXPECT_EQ(Dialog->FIntersections[1].Lines.size(), 2);
}

TEST_F(SeparationDialog, MovingAPiecesOnlyElementAwayRemovesItsBoxAndSendingItBackRestoresIt)
{
    Dialog->FocusPiece(Row(12));
    // The right list: Hora's two elements, then Cihelna's one.
    SelectRows(Dialog->trvOtherElements, {2});
    EXPECT_TRUE(Dialog->sbtAddElement->isEnabled());
    // The selected element joins the focused piece, so Chlum grows to 50 + 5 = 55 while its
    // InitialLength stays at the 50 it was cut with.
    Dialog->sbtAddElementClick();
    EXPECT_FALSE(Piece(13).HasBox) << "a piece without elements cannot be stored";
    EXPECT_TRUE(Piece(13).Elements.isEmpty());
    EXPECT_EQ(Piece(12).Elements.size(), 2);
    EXPECT_DOUBLE_EQ(Piece(12).Length, 55);
    EXPECT_DOUBLE_EQ(Piece(12).InitialLength, 50);
    EXPECT_EQ(Column(Dialog->trvSelectedElements, 2), (QStringList{cz("Chlum"), cz("Cihelna")}));

    // The element cut into Chlum cannot be taken from it ...
    Dialog->FocusPiece(Row(12));
    // The row is looked up again before this, so the test does not depend on whether the changed
    // length reorders the rows. Row 0 is Chlum's own element, row 1 the one taken from Cihelna.
    SelectRows(Dialog->trvSelectedElements, {0});
    EXPECT_FALSE(Dialog->sbtRemoveElement->isEnabled());
    // One element of the piece's own in the selection is enough to disable the button, even next
    // to one that could go back.
    SelectRows(Dialog->trvSelectedElements, {0, 1});
    EXPECT_FALSE(Dialog->sbtRemoveElement->isEnabled());
    // ... Cihelna's goes back.
    SelectRows(Dialog->trvSelectedElements, {1});
    EXPECT_TRUE(Dialog->sbtRemoveElement->isEnabled());
    // The element returns to the piece it was cut into, not to the one chosen last; Cihelna has an
    // element again and with it its box.
    Dialog->sbtRemoveElementClick();
    EXPECT_TRUE(Piece(13).HasBox);
    EXPECT_EQ(Piece(13).Elements.size(), 1);
    EXPECT_EQ(Piece(12).Elements.size(), 1);
    EXPECT_DOUBLE_EQ(Piece(12).Length, 50);
}

TEST_F(SeparationDialog, TheMapShowsTheFocusedPiece)
{
    Grf->App->ObjectCount = 2;
    // The dialog shows its elements through the template of the running mode, so a mode has to
    // exist before the focus is moved. Kind 2 is a line, which the cast below relies on.
    const auto mode = Start(2);
    ASSERT_TRUE(mode);
    Dialog->FocusPiece(Row(11));
    const auto line = std::dynamic_pointer_cast<IObjLine>(mode->GetGrfObject());
    ASSERT_TRUE(line);
    EXPECT_EQ(line->GetElements(), ThreePieces()[0].Lines);
    // With Hora in focus the right list holds Chlum's element and then Cihelna's, so row 0 is the
    // 50 m one. A selection there replaces the focused piece on the map.
    SelectRows(Dialog->trvOtherElements, {0});
    EXPECT_EQ(line->GetElements(), ThreePieces()[1].Lines) << "the selected elements of the right list";
}

// Clicks are the header columns pressed one after another, and Order the piece numbers expected
// from the top row down.
struct TSortCase
{
    const char* Name;
    QList<int> Clicks;
    QList<int32_t> Order;
};

// GoogleTest finds this by its name and prints the case's name in a failure instead of the raw
// bytes of the struct.
void PrintTo(const TSortCase& C, std::ostream* Os) { *Os << C.Name; }

class SeparationSort : public SeparationDialog, public testing::WithParamInterface<TSortCase>
{
};

TEST_P(SeparationSort, OrdersTheRows)
{
    // The dialog starts on column 1, descending. A click on the current column turns the
    // direction, a click on another keeps it: {1} gives lengths ascending, {0} names descending,
    // {0, 0} names ascending, and {1, 2} carries the ascending direction over to the initial
    // length.
    for (const int c : GetParam().Clicks)
        Dialog->HeaderClick(c);
    EXPECT_EQ(Order(), GetParam().Order);
    // Piece 12 starts focused in row 0; after {1} it is in row 2, so the focus has to follow the
    // piece and not the row number.
    EXPECT_EQ(Dialog->PiecesShown()[Dialog->FocusedPiece()].Number, 12) << "the focus stays on its piece";
}

// Czech order puts "ch" after "h": Cihelna, Hora, Chlum.
INSTANTIATE_TEST_SUITE_P(Header, SeparationSort,
                         testing::Values(TSortCase{"LengthAscending", {1}, {13, 11, 12}},
                                         TSortCase{"NameKeepsDescending", {0}, {12, 11, 13}},
                                         TSortCase{"NameAscending", {0, 0}, {13, 11, 12}},
                                         TSortCase{"InitialLength", {1, 2}, {13, 11, 12}},
                                         TSortCase{"InitialLengthDescending", {2}, {12, 11, 13}}),
                         [](const testing::TestParamInfo<TSortCase>& I) { return std::string(I.param.Name); });

// First is the header of column 0 in the list of pieces, Left and Right are the labels over the
// two element lists.
struct TCaptionCase
{
    const char* Name;
    TSeparationType Type;
    const char* Caption;
    const char* First;
    const char* Left;
    const char* Right;
};

void PrintTo(const TCaptionCase& C, std::ostream* Os) { *Os << C.Name; }

class SeparationCaptions : public SeparationDialog, public testing::WithParamInterface<TCaptionCase>
{
};

TEST_P(SeparationCaptions, FollowTheSeparationType)
{
    // A dialog of its own, because the one of the fixture has already been shown as stDistrict.
    // The type has to be set before FormShown, which the texts are checked after.
    TfrmSeparationCBR dialog;
    dialog.FSeparationType = GetParam().Type;
    dialog.FLapInfo = LapInfo(1, 2);
    dialog.FIntersections = ThreePieces();
    dialog.FormShown();
    EXPECT_EQ(dialog.windowTitle(), cz(GetParam().Caption));
    EXPECT_EQ(dialog.trvSeparationCBR->model()->headerData(0, Qt::Horizontal).toString(), cz(GetParam().First));
    EXPECT_EQ(dialog.lblSelectedElements->text(), cz(GetParam().Left));
    EXPECT_EQ(dialog.lblOtherElements->text(), cz(GetParam().Right));
}

// With stNone the title is the bare form name and the other texts speak of objects in general.
INSTANTIATE_TEST_SUITE_P(
    Types, SeparationCaptions,
    testing::Values(TCaptionCase{"Districts", stDistrict, "Rozdělení úseku podle městských částí",
                                 "Zasažené městské části", "Elementy vybrané městské části",
                                 "Elementy ostatních městských částí"},
                    TCaptionCase{"Cadasters", stCadaster, "Rozdělení úseku podle katastrů", "Zasažené katastry",
                                 "Elementy vybraného katastru", "Elementy ostatních katastrů"},
                    TCaptionCase{"Sectors", stSector, "Rozdělení úseku podle oblastí vlivu", "Zasažené oblasti vlivu",
                                 "Elementy vybrané oblasti vlivu", "Elementy ostatních oblastí vlivu"},
                    TCaptionCase{"Other", stNone, "frmSeparationCBR", "Zasažené objekty", "Elementy vybraného objektu",
                                 "Elementy ostatních objektů"}),
    [](const testing::TestParamInfo<TCaptionCase>& I) { return std::string(I.param.Name); });

TEST_F(SeparationDialog, CancelLeavesThePiecesAndOkGivesTheMovedElements)
{
    TIntersections pieces = ThreePieces();
    // Execute returns only after the dialog is closed, so the steps for the open dialog have to be
    // registered before the call.
    WhenShown<TfrmSeparationCBR>([](TfrmSeparationCBR& D) {
        D.SetPieceChecked(0, true);
        D.btnCancel->click();
    });
    // The tick made before Cancel must not reach the caller's list: it still has its three pieces
    // with their elements.
    EXPECT_FALSE(TfrmSeparationCBR::Execute(stDistrict, LapInfo(1, 2), pieces));
    EXPECT_EQ(pieces.size(), 3);
    EXPECT_EQ(pieces[2].Lines, ThreePieces()[2].Lines);

    WhenShown<TfrmSeparationCBR>([](TfrmSeparationCBR& D) {
        // Chlum takes Cihelna's element; Chlum and Hora are stored.
        D.FocusPiece(0);
        // Chlum is focused, so the right list reads Hora, Hora, Cihelna and row 2 is the 5 m
        // element.
        D.trvOtherElements->selectionModel()->select(D.trvOtherElements->model()->index(2, 0),
                                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
        D.sbtAddElementClick();
        // The two ticks stay within the two objects the application allows, so OK accepts.
        D.SetPieceChecked(0, true);
        D.SetPieceChecked(1, true);
        D.btnOK->click();
    });
    ASSERT_TRUE(TfrmSeparationCBR::Execute(stDistrict, LapInfo(1, 2), pieces));
    ASSERT_EQ(pieces.size(), 2);
    EXPECT_EQ(pieces[0].Number, 12);
    // The size is given back with the moved element counted in, 50 + 5, and the lines list the
    // piece's own element before the added one.
    EXPECT_DOUBLE_EQ(pieces[0].Size, 55);
    EXPECT_EQ(pieces[0].Lines, (TLines{ThreePieces()[1].Lines.first(), ThreePieces()[2].Lines.first()}));
    EXPECT_EQ(pieces[1].Number, 11);
}

// Prepares the list of objects to delete without running it modally; rows, identifiers and lines
// belong together by their index.
class DeletionDialog : public CreateByStnWorld
{
protected:
    void SetUp() override
    {
        CreateByStnWorld::SetUp();
        if (HasFatalFailure())
            return;
        Dialog = std::make_unique<TfrmSelectDeletingCBS>();
        // The last numbers run 4, 9, 6 on purpose out of order, so a test can tell the given order
        // from a sorted one.
        Dialog->FIdts = {TGrfIdt::Make(2, 5, 3, 4), TGrfIdt::Make(2, 5, 3, 9), TGrfIdt::Make(2, 5, 3, 6)};
        // One entry for each identifier above, in the same order: unticking row 1 has to drop both
        // identifier 9 and the lines of section 2-3.
        Dialog->FDeletingLines = {LapLines(1, 2), LapLines(2, 3), LapLines(3, 4)};
        Dialog->BeforeExecute();
    }
    void TearDown() override
    {
        Dialog.reset();
        CreateByStnWorld::TearDown();
    }
    std::unique_ptr<TfrmSelectDeletingCBS> Dialog;
};

// The header box changes only when the rows agree: it turns on when they are all ticked and off
// when none is, and a mixture leaves it as it was. That is why one ticked row can go with either
// state.
TEST_F(DeletionDialog, RowsShowTheNamesAndTheHeaderBoxFollowsThem)
{
    EXPECT_EQ(Dialog->windowTitle(), cz("Výběr objektů pro smazání"));
    QStringList names;
    for (int r = 0; r < 3; ++r) {
        names << Dialog->trvDeleting->model()->index(r, 0).data().toString();
        EXPECT_TRUE(Dialog->RowChecked(r));
    }
    EXPECT_EQ(names, (QStringList{cz("objekt 4"), cz("objekt 9"), cz("objekt 6")}));
    EXPECT_TRUE(Dialog->HeaderChecked());
    Dialog->SetRowChecked(1, false);
    EXPECT_TRUE(Dialog->HeaderChecked()) << "some ticked: the header keeps its state";
    Dialog->SetRowChecked(0, false);
    Dialog->SetRowChecked(2, false);
    EXPECT_FALSE(Dialog->HeaderChecked());
    // The same mixture as after the first untick, but reached from the empty side, so the header
    // now stays off.
    Dialog->SetRowChecked(1, true);
    EXPECT_FALSE(Dialog->HeaderChecked());
    // A click turns the header's own state and gives it to the rows: from off to all ticked, and
    // the next click to none.
    Dialog->HeaderBoxClick();
    EXPECT_TRUE(Dialog->HeaderChecked());
    for (int r = 0; r < 3; ++r)
        EXPECT_TRUE(Dialog->RowChecked(r));
    Dialog->HeaderBoxClick();
    for (int r = 0; r < 3; ++r)
        EXPECT_FALSE(Dialog->RowChecked(r));
}

TEST_F(DeletionDialog, TheResultKeepsTheTickedIdentifiersInOrder)
{
    // The mode has to run before a row is changed, as its template is what shows the ticked rows
    // on the map.
    const auto mode = Start(2);
    ASSERT_TRUE(mode);
    Dialog->SetRowChecked(1, false);
    const auto line = std::dynamic_pointer_cast<IObjLine>(mode->GetGrfObject());
    EXPECT_EQ(line->GetElements(), LapLines(1, 2) + LapLines(3, 4)) << "the map shows the ticked rows";
    // Accepting drops the unticked identifiers from FIdts and keeps the order of the rest: 4, 9, 6
    // without row 1 becomes 4, 6.
    ASSERT_TRUE(Dialog->ExecuteResult(QDialog::Accepted));
    EXPECT_EQ(Dialog->FIdts, (TGrfIdts{TGrfIdt::Make(2, 5, 3, 4), TGrfIdt::Make(2, 5, 3, 6)}));
}

// The caller must tell two outcomes apart: Cancel returns false and leaves the identifiers alone,
// while OK with nothing ticked returns true with an empty list.
TEST_F(DeletionDialog, NoneTickedGivesAnEmptyListAndCancelLeavesIt)
{
    TGrfIdts idts{TGrfIdt::Make(2, 5, 3, 4), TGrfIdt::Make(2, 5, 3, 9)};
    WhenShown<TfrmSelectDeletingCBS>([](TfrmSelectDeletingCBS& D) { D.btnCancel->click(); });
    EXPECT_FALSE(TfrmSelectDeletingCBS::Execute(idts, {LapLines(1, 2), LapLines(2, 3)}));
    EXPECT_EQ(idts.size(), 2);
    WhenShown<TfrmSelectDeletingCBS>([](TfrmSelectDeletingCBS& D) {
        // The rows start ticked, so a single click on the header clears them.
        D.HeaderBoxClick();
        D.btnOK->click();
    });
    EXPECT_TRUE(TfrmSelectDeletingCBS::Execute(idts, {LapLines(1, 2), LapLines(2, 3)}));
    EXPECT_TRUE(idts.isEmpty());
}

} // namespace createbystndialogstest
