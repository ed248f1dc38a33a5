// The palette editor over real stores: the matrix's geometry, hint and
// commands offscreen; a graphic file of 2 000 objects and a definition whose
// colours are corrected in one transaction (swapped and removed colours,
// the counts asked, an interrupt keeping every object as it was); a file
// without a palette; the map base's pile palette written without a
// question; palette files; the report; and the lock of the palette object.
#include "DialogAnswers.h"

#include "kernel/base/PaletteRoutines.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/definitions/ObjLineDef.h"
#include "kernel/layers/mapbase/ObjPaletteDlg.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjectFactory.h"
#include "kernel/server/LockMgr.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QToolButton>

#include <unistd.h>

namespace objpalettedlgtest {

using namespace mapbasetest;
using mapbasetest::PrintTo;

// The values are ARGB with alpha 255 in the top byte. DarkRed differs from Red in the red channel
// alone (0xC0 against 0xFF), which makes it the nearest colour to Red among those listed here.
constexpr uint32_t Red = 0xFFFF0000u, Green = 0xFF00FF00u, Blue = 0xFF0000FFu, Black = 0xFF000000u,
                   DarkRed = 0xFFC00000u;
const QString GrfTable = QStringLiteral("Kresba");
// A multiple of four, so that colours 0 to 3 are used by 500 lines each. The number also appears,
// with a thousands gap, in the question text that the correction test compares.
constexpr int ObjectCount = 2000;

// Hands the editor whatever lock manager the fixture puts into Lock, so a test decides which user
// the editor works as.
class TLockTools : public IDbToolsMgr
{
public:
    std::shared_ptr<ILockMgr> Lock;
    std::shared_ptr<ILockMgr> GetLock() override { return Lock; }
};

// Adds a graphic file and two lock managers to the map-base world. WriteGrf stores the file,
// RunGrf edits it through the dialog, and DrawnColors and StoredGrfPalette open it again, so
// expectations are checked against stored data and not against the editor's own palette.
class ObjPaletteTest : public MapBaseTest
{
protected:
    void SetUp() override
    {
        MapBaseTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so the failure has
        // to be asked for here before the lock managers are built on a half-started world.
        if (HasFatalFailure())
            return;
        RegisterDefinitionClasses();
        const auto names = [](uint32_t Id) { return Id == 7 ? u("Eva") : u("Petr"); };
        // Both managers are built on this one table, which is how a lock taken by user 8 comes to
        // block user 7. The table passed last to each constructor is separate for each manager.
        const auto table = std::make_shared<TLockTable>();
        Mine = std::make_shared<TLockMgr>(table, [] { return 7u; }, names, [] { return 1; },
                                          std::make_shared<TLockTable>());
        Other = std::make_shared<TLockMgr>(table, [] { return 8u; }, names, [] { return 2; },
                                           std::make_shared<TLockTable>());
        Tools = std::make_shared<TLockTools>();
        Tools->Lock = Mine;
        Map->SetDbTools(Tools);
        // Replaces the colour chooser with the Chosen queue: colours are taken from the front, and
        // an empty queue answers false, as a cancelled chooser would. fromRgba keeps the alpha
        // byte, which lets a test pass in a translucent colour.
        TfrmObjPalette::SelectColor = [this](QColor& Color) {
            if (Chosen.isEmpty())
                return false;
            Color = QColor::fromRgba(Chosen.takeFirst());
            return true;
        };
    }
    void TearDown() override
    {
        // The hooks are static and outlive the fixture. SelectColor captures this, so leaving it
        // set would give the next user of the editor a dangling pointer.
        TfrmObjPalette::SelectColor = nullptr;
        TfrmObjPalette::ReportShown = nullptr;
        Map->SetDbTools(nullptr);
        MapBaseTest::TearDown();
    }

    static TPalette Palette(std::initializer_list<uint32_t> Colors)
    {
        TPalette p;
        // Names come from ColorToName, so tests that care about colours alone need not spell them
        // out.
        for (uint32_t c : Colors)
            p << TPaletteRec{c, ColorToName(c)};
        return p;
    }
    // The graphic file: lines of colours 0 to 3 in turn, a line definition
    // of an object of colour 1, and the palette (none when empty).
    void WriteGrf(const TPalette& Colors, int Count = ObjectCount)
    {
        TIdaError error;
        const IGrfFilePtr file = TGrfFile::Open(DigDb, GrfTable, QString(), true, error);
        ASSERT_TRUE(file) << IdaErrorToStr(error).toStdString();
        const auto table = std::dynamic_pointer_cast<IidaTable>(file->GetDataSource());
        ASSERT_TRUE(table);
        // The objects, the definition and the palette go in under one transaction. A failed ASSERT
        // returns before the commit, and callers wrap the call in ASSERT_NO_FATAL_FAILURE so that
        // they stop as well.
        ASSERT_TRUE(table->GetDatabase()->TransactionStart(false));
        for (int i = 0; i < Count; ++i) {
            auto line = NewMapObject<TObjLine>();
            // Identifiers start at 1 while colours start at 0: the line with i = 5 gets number 6
            // and colour 1. DrawnColors rebuilds the same identifiers, so the two loops must
            // change together.
            line->SetIdt(TGrfIdt::Make(2, 1, 0, i + 1));
            line->SetElements({{TMapCoordF(i, 0), TMapCoordF(i, 10)}});
            line->SetLineColor(TPaletteColor(i % 4));
            ASSERT_TRUE(file->ObjectAdd(line, false)) << file->GetLastErrorStr().toStdString();
        }
        auto def = NewMapObject<TObjLineDef>();
        def->SetIdt(TGrfIdt::Make(135, 0, 0, 1));
        def->SetDefName(u("hranice"));
        // The part's colour sits inside the definition and not on a line of the file, so a
        // correction has to reach into definitions too. Colour 1 is affected both by swapping 0
        // with 1 and by removing 0.
        auto part = NewMapObject<TObjLine>();
        part->SetElements({{TMapCoordF(0, 0), TMapCoordF(1, 1)}});
        part->SetLineColor(1);
        def->ObjectAdd(part);
        ASSERT_TRUE(file->ObjectAdd(def, false)) << file->GetLastErrorStr().toStdString();
        // With an empty list no palette object is written at all, which is the state the test of a
        // file without a palette needs.
        if (!Colors.isEmpty()) {
            auto palette = NewMapObject<TObjPalette>();
            // The palette has one fixed identifier, the same one under which the lock tests look
            // for and take the lock.
            palette->SetIdt(TGrfIdt::Make(TObjPalette::Kind, 0, 0, 0));
            palette->SetPalette(Colors);
            ASSERT_TRUE(file->ObjectWrite(palette, false));
        }
        ASSERT_TRUE(table->GetDatabase()->TransactionCommit());
        file->Close();
    }
    // The colour of each line as drawn through the file's stored palette,
    // then the definition's part.
    QList<uint32_t> DrawnColors()
    {
        TIdaError error;
        const IGrfFilePtr file = TGrfFile::Open(DigDb, GrfTable, QString(), false, error);
        // EXPECT with an explicit return is used because ASSERT works only in functions returning
        // void.
        EXPECT_TRUE(file);
        QList<uint32_t> out;
        if (!file)
            return out;
        const TPalette palette = file->GetPalette();
        // An index outside the palette gives 0, as does an object that cannot be read. The colours
        // tested have alpha 255, so 0 never equals one of them and such a loss shows up as a
        // mismatch.
        const auto colorOf = [&](TPaletteColor Index) {
            return Index < palette.size() ? palette[Index].Color : 0u;
        };
        // Reads ObjectCount lines whatever number was written, so it suits files written with the
        // default count. The result has 2001 entries: entry i is line i + 1, and the last is the
        // definition's part.
        for (int i = 0; i < ObjectCount; ++i) {
            const auto line = std::dynamic_pointer_cast<TObjLine>(file->ObjectRead(TGrfIdt::Make(2, 1, 0, i + 1)));
            out << (line ? colorOf(line->GetLineColor()) : 0u);
        }
        const auto def = std::dynamic_pointer_cast<TObjLineDef>(file->ObjectRead(TGrfIdt::Make(135, 0, 0, 1)));
        const auto part = def ? std::dynamic_pointer_cast<TObjLine>(def->GetObjects(0)) : nullptr;
        out << (part ? colorOf(part->GetLineColor()) : 0u);
        file->Close();
        return out;
    }
    TPalette StoredGrfPalette()
    {
        // Opens the file afresh, so the answer is what was stored. A file that does not open gives
        // an empty palette.
        TIdaError error;
        const IGrfFilePtr file = TGrfFile::Open(DigDb, GrfTable, QString(), false, error);
        if (!file)
            return {};
        const TPalette p = file->GetPalette();
        file->Close();
        return p;
    }
    static void Mouse(QWidget* W, QEvent::Type Type, QPoint At, Qt::MouseButtons Buttons)
    {
        // Qt expects a move event to carry no button of its own, just the set still held. Buttons
        // is the state after the event: a release therefore passes NoButton. sendEvent delivers at
        // once, so the effect can be checked on return.
        QMouseEvent e(Type, QPointF(At), W->mapToGlobal(QPointF(At)),
                      Type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, Buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(W, &e);
    }
    static QPoint CellCentre(int Index, int Columns)
    {
        // Cells lie on a grid of 18 pixels, filled row by row. Index 2 in 8 columns is column 2 of
        // row 0, so its centre is 45 pixels right of the margin and 9 below it.
        return QPoint(TObjPaletteMatrix::Margin + (Index % Columns) * 18 + 9,
                      TObjPaletteMatrix::Margin + (Index / Columns) * 18 + 9);
    }
    // Runs the editor on the graphic file; Edit acts inside it and answers.
    bool RunGrf(const std::function<int(TfrmObjPalette&)>& Edit)
    {
        // The answer is set up before Execute, which returns after the dialog is finished. The
        // cast is to a reference, so a dialog of another type throws instead of being edited by
        // mistake.
        TModalAnswer modal([&](QDialog& D) { return Edit(dynamic_cast<TfrmObjPalette&>(D)); });
        return TfrmObjPalette::Execute(ltGrf, DigDb, QString(), GrfTable);
    }

    // Mine is user 7, the one the editor gets through Tools; Other is user 8, used to hold a lock
    // against it.
    std::shared_ptr<TLockMgr> Mine, Other;
    std::shared_ptr<TLockTools> Tools;
    QList<uint32_t> Chosen;
};

// ---- the matrix --------------------------------------------------------------------------

struct TPointCase
{
    const char* Name;
    QPoint At;
    // The expected cell, or -1 where the point hits no colour.
    int Index;
};

// Needs no databases or login, so it does not build on MapBaseTest.
class MatrixIndex : public testing::TestWithParam<TPointCase>
{
};

// Ten colours in four columns: rows of 4, 4 and 2.
TEST_P(MatrixIndex, FollowsTheCellsAndTheirEdges)
{
    // Declared before the matrix, which receives its address, so the palette is destroyed after
    // it.
    TObjPalette palette;
    palette.LoadDefault();
    palette.SetColorCount(10);
    palette.SetColumnCount(4);
    TObjPaletteMatrix matrix;
    matrix.SetPalette(&palette);
    EXPECT_EQ(matrix.IndexAt(GetParam().At), GetParam().Index);
}

// The expected cells agree with (x - 2) / 18 for the column and the same for the row, with 2
// itself still on the margin. Point (20, 40) is column 1 of row 2, so 2 * 4 + 1 = 9, the last
// colour. Point (40, 40) would be cell 10, which a palette of ten colours lacks. At x = 74 the
// column would be 4, beyond the last one.
INSTANTIATE_TEST_SUITE_P(Points, MatrixIndex,
                         testing::Values(TPointCase{"OnTheLeftMargin", {2, 10}, -1},
                                         TPointCase{"OnTheTopMargin", {10, 2}, -1},
                                         TPointCase{"FirstPixelOfTheFirstCell", {3, 3}, 0},
                                         TPointCase{"LastPixelOfTheFirstCell", {19, 19}, 0},
                                         TPointCase{"FirstPixelOfTheSecondCell", {20, 3}, 1},
                                         TPointCase{"SecondRow", {3, 21}, 4},
                                         TPointCase{"LastColumnsLastPixel", {73, 3}, 3},
                                         TPointCase{"RightOfTheColumns", {74, 3}, -1},
                                         TPointCase{"PastTheLastColour", {40, 40}, -1},
                                         TPointCase{"LastColour", {20, 40}, 9}),
                         CaseName<TPointCase>);

TEST_F(ObjPaletteTest, TheMatrixSizeFollowsTheColumnsAndTheWindowKeepsItsRightEdge)
{
    TfrmObjPalette f;
    f.FObjPalette->SetPalette(Palette({Red, Green, Blue, Black, Red, Green, Blue, Black, Red, Green}));
    f.FObjPalette->SetColumnCount(4);
    // The palette was changed directly, so the window has to be told before its matrix and labels
    // follow.
    f.PaletteChanged();
    f.show();
    QCoreApplication::processEvents();
    // Ten colours take three rows in four columns and two rows in five, so one more column makes
    // the matrix wider and lower. The extra 4 pixels are the two margins.
    EXPECT_EQ(f.Matrix->size(), QSize(4 * 18 + 4, 3 * 18 + 4));
    const int right = f.geometry().right();
    f.btnMoreColumns->click();
    EXPECT_EQ(f.FObjPalette->ColumnCount(), 5);
    EXPECT_EQ(f.Matrix->size(), QSize(5 * 18 + 4, 2 * 18 + 4));
    EXPECT_EQ(f.geometry().right(), right);
    // Equal limits mean the user cannot change the width by dragging; the column count decides it.
    EXPECT_EQ(f.minimumWidth(), f.maximumWidth());
    EXPECT_EQ(f.StatusColumns->text(), u(" Počet sloupců : 5"));
    EXPECT_EQ(f.StatusCount->text(), u(" Počet barev palety : 10"));
    // Ten and one are the ends of the column range, where the button leading further is disabled.
    f.SetColumns(10);
    EXPECT_FALSE(f.btnMoreColumns->isEnabled());
    f.SetColumns(1);
    EXPECT_FALSE(f.btnLessColumns->isEnabled());
    EXPECT_TRUE(f.btnMoreColumns->isEnabled());
}

TEST_F(ObjPaletteTest, TheHintSelectionMovesAndTheCommands)
{
    TfrmObjPalette f;
    f.FObjPalette->SetPalette({{DarkRed, u("tmavě červená")}, {Green, u("zelená")}, {Blue, u("modrá")}});
    f.PaletteChanged();
    EXPECT_EQ(f.Matrix->HintOf(0), u("0 - tmavě červená $c00000"));
    EXPECT_FALSE(f.actChange->isEnabled());
    EXPECT_EQ(f.IndexLbl->text(), u("Index : "));
    // The Left arrow moves forward from no selection, never past the end.
    f.SelectNext();
    EXPECT_EQ(f.Matrix->SelectIndex, 0);
    EXPECT_EQ(f.IndexLbl->text(), u("Index : 0"));
    // DarkRed has red 0xC0 = 192. Its lightness is half of that, 96 of 255, which is 90 on a scale
    // of 240.
    EXPECT_EQ(f.edtR->text(), u("192"));
    EXPECT_EQ(f.edtL->text(), u("90"));
    // From index 0 the three calls go to 1, 2 and 2 again, as the palette has three colours.
    f.SelectNext();
    f.SelectNext();
    f.SelectNext();
    EXPECT_EQ(f.Matrix->SelectIndex, 2);
    // Removing the last colour moves the selection back.
    f.RemoveColor();
    EXPECT_EQ(f.FObjPalette->GetColorCount(), 2);
    EXPECT_EQ(f.Matrix->SelectIndex, 1);
    // Inserting without a selection appends, named by the built-in table.
    f.Select(-1);
    Chosen = {0xFFFFFF00u};
    f.InsertColor();
    ASSERT_EQ(f.FObjPalette->GetColorCount(), 3);
    EXPECT_EQ(f.FObjPalette->GetColor(2), 0xFFFFFF00u);
    EXPECT_EQ(f.FObjPalette->GetColorName(2), ColorToName(0xFFFFFF00u));
    // Inserting at a selection puts the colour before it, with alpha 255.
    f.Select(0);
    // Alpha 0x20 is replaced by 0xFF while the blue stays. The former first colour, DarkRed, moves
    // to index 1, which is the one renamed next.
    Chosen = {0x200000FFu};
    f.InsertColor();
    EXPECT_EQ(f.FObjPalette->GetColor(0), 0xFF0000FFu);
    EXPECT_EQ(f.FObjPalette->GetColor(1), DarkRed);
    TInputAnswers input({{{u("nová")}}});
    f.Select(1);
    f.RenameColor();
    EXPECT_EQ(input.Titles, QStringList{u("Přejmenování barvy palety")});
    EXPECT_EQ(f.FObjPalette->GetColorName(1), u("nová"));
    f.LoadStandard16();
    EXPECT_EQ(f.FObjPalette->GetColorCount(), 16);
    EXPECT_EQ(f.FObjPalette->ColumnCount(), 8);
    f.LoadStandard();
    EXPECT_EQ(f.FObjPalette->GetColorCount(), 120);
}

TEST_F(ObjPaletteTest, DraggingTheSelectedCellOntoAnotherSwapsTheTwoColours)
{
    TfrmObjPalette f;
    f.FObjPalette->SetPalette(Palette({Red, Green, Blue}));
    f.PaletteChanged();
    f.show();
    QCoreApplication::processEvents();
    QWidget* m = f.Matrix;
    // The first click just selects cell 0. The second press lands on a cell already selected, and
    // that is what starts a drag. The centres are computed for eight columns, the count the editor
    // has here without being told.
    Mouse(m, QEvent::MouseButtonPress, CellCentre(0, 8), Qt::LeftButton);
    Mouse(m, QEvent::MouseButtonRelease, CellCentre(0, 8), Qt::NoButton);
    ASSERT_EQ(f.Matrix->SelectIndex, 0);
    Mouse(m, QEvent::MouseButtonPress, CellCentre(0, 8), Qt::LeftButton);
    Mouse(m, QEvent::MouseMove, CellCentre(2, 8), Qt::LeftButton);
    EXPECT_EQ(f.Matrix->HoverIndex, 2);
    EXPECT_EQ(f.Matrix->toolTip(), f.Matrix->HintOf(2));
    Mouse(m, QEvent::MouseButtonRelease, CellCentre(2, 8), Qt::NoButton);
    EXPECT_EQ(f.FObjPalette->GetColor(0), Blue);
    EXPECT_EQ(f.FObjPalette->GetColor(2), Red);
    // The selection follows the dragged colour to its new place.
    EXPECT_EQ(f.Matrix->SelectIndex, 2);
}

// ---- the graphic file ------------------------------------------------------------------

TEST_F(ObjPaletteTest, SwappingTwoColoursAndCorrectingLeavesEveryObjectLookingTheSame)
{
    // After the swap the palette is Green, Red, Blue, Black. Correction turns index 0 into 1 and 1
    // into 0 in the lines and in the definition's part, so the drawn colours stay as they were
    // although the stored indexes differ.
    ASSERT_NO_FATAL_FAILURE(WriteGrf(Palette({Red, Green, Blue, Black})));
    const QList<uint32_t> before = DrawnColors();
    TAnswers answers;
    answers.Yes = {true};
    EXPECT_TRUE(RunGrf([](TfrmObjPalette& f) {
        f.Swap(0, 1);
        return int(QDialog::Accepted);
    }));
    ASSERT_EQ(answers.Texts.size(), 1);
    EXPECT_EQ(answers.Texts[0], u("Upravit barvy objektů (2 000) a definic (1) tak,<br> aby vypadaly stejně jako "
                                  "podle původní palety?"));
    EXPECT_EQ(StoredGrfPalette()[0].Color, Green);
    EXPECT_EQ(DrawnColors(), before);
    EXPECT_TRUE(Mine->Unlocked(DigDb, GrfTable, TGrfIdt::Make(TObjPalette::Kind, 0, 0, 0), false))
        << "the palette lock went with the editor";
}

TEST_F(ObjPaletteTest, RemovingAUsedColourAndCorrectingMapsItsObjectsToTheNearestRemainingColour)
{
    // Without Red the palette is Green, Blue, DarkRed. Old index 1 becomes 0, 2 becomes 1 and 3
    // becomes 2, while index 0 has lost its colour and goes to DarkRed, the nearest, also at 2.
    ASSERT_NO_FATAL_FAILURE(WriteGrf(Palette({Red, Green, Blue, DarkRed})));
    TAnswers answers;
    answers.Yes = {true};
    EXPECT_TRUE(RunGrf([](TfrmObjPalette& f) {
        f.Select(0);
        f.RemoveColor();
        return int(QDialog::Accepted);
    }));
    const QList<uint32_t> after = DrawnColors();
    for (int i = 0; i < ObjectCount; ++i) {
        const uint32_t expected = i % 4 == 0 ? DarkRed : (i % 4 == 1 ? Green : (i % 4 == 2 ? Blue : DarkRed));
        ASSERT_EQ(after[i], expected) << "object " << i;
    }
    EXPECT_EQ(after.last(), Green);
}

TEST_F(ObjPaletteTest, NoToTheCorrectionKeepsTheIndexesAndTheNewPalette)
{
    ASSERT_NO_FATAL_FAILURE(WriteGrf(Palette({Red, Green, Blue, Black})));
    TAnswers answers;
    answers.Yes = {false};
    EXPECT_TRUE(RunGrf([](TfrmObjPalette& f) {
        f.Swap(0, 1);
        return int(QDialog::Accepted);
    }));
    const QList<uint32_t> after = DrawnColors();
    EXPECT_EQ(after[0], Green) << "the old index now names the other colour";
    EXPECT_EQ(after[1], Red);
}

TEST_F(ObjPaletteTest, AnInterruptedCorrectionLeavesEveryObjectAsItWasAndTheNewPaletteStored)
{
    ASSERT_NO_FATAL_FAILURE(WriteGrf(Palette({Red, Green, Blue, Black})));
    TAnswers answers;
    answers.Yes = {true};
    {
        // The interrupt is set for halfway, when some lines would already have been rewritten. The
        // first lines are therefore the ones that show whether the work done up to then was
        // undone.
        TProgressPresenterScope progress(std::make_shared<TInterruptingProgress>(ObjectCount / 2));
        EXPECT_TRUE(RunGrf([](TfrmObjPalette& f) {
            f.Swap(0, 1);
            return int(QDialog::Accepted);
        }));
    }
    // The palette is stored apart from the correction: undoing the latter leaves the new palette
    // with the old indexes, the same result as answering No.
    EXPECT_EQ(StoredGrfPalette()[0].Color, Green);
    const QList<uint32_t> after = DrawnColors();
    EXPECT_EQ(after[0], Green) << "no object was corrected";
    EXPECT_EQ(after[1], Red);
    EXPECT_EQ(after.last(), Red);
}

TEST_F(ObjPaletteTest, AFileWithoutAPaletteOpensNothingOnNoAndTheStandardPaletteOnYes)
{
    ASSERT_NO_FATAL_FAILURE(WriteGrf({}, 4));
    {
        // With no answers queued the question counts as No. The block ends before the second half
        // so that its texts are not counted there.
        TAnswers answers;
        int shown = 0;
        // The comma counts the dialog and then answers 0, so an editor that opens unexpectedly is
        // closed and noticed.
        TModalAnswer modal([&shown](QDialog&) { return ++shown, 0; });
        EXPECT_FALSE(TfrmObjPalette::Execute(ltGrf, DigDb, QString(), GrfTable));
        EXPECT_EQ(shown, 0);
        ASSERT_EQ(answers.Texts.size(), 1);
        EXPECT_EQ(answers.Texts[0], u("Soubor neobsahuje paletu barev.<BR>Chcete paletu založit?<BR>Databáze: ") + DigDb +
                                        u("<BR>Soubor: ") + GrfTable);
    }
    TAnswers answers;
    answers.Yes = {true};
    int count = 0;
    EXPECT_TRUE(RunGrf([&count](TfrmObjPalette& f) {
        count = f.FObjPalette->GetColorCount();
        return int(QDialog::Accepted);
    }));
    EXPECT_EQ(count, 120);
    EXPECT_EQ(answers.Texts.size(), 1) << "no correction is offered for a new palette";
    EXPECT_EQ(StoredGrfPalette().size(), 120);
}

TEST_F(ObjPaletteTest, ASecondUserEditingThePaletteGetsTheLockMessage)
{
    ASSERT_NO_FATAL_FAILURE(WriteGrf(Palette({Red}), 1));
    const TGrfIdt idt = TGrfIdt::Make(TObjPalette::Kind, 0, 0, 0);
    // Taken on the palette object alone, through the table shared with Mine. The editor must fail
    // on it before its window appears, hence shown stays 0.
    ASSERT_TRUE(Other->Acquire(DigDb, GrfTable, idt, u("editace"), false));
    TAnswers answers;
    int shown = 0;
    TModalAnswer modal([&shown](QDialog&) { return ++shown, 0; });
    EXPECT_FALSE(TfrmObjPalette::Execute(ltGrf, DigDb, QString(), GrfTable));
    EXPECT_EQ(shown, 0);
    ASSERT_EQ(answers.Texts.size(), 1);
    EXPECT_EQ(answers.Texts[0], Mine->LastMsg());
    EXPECT_FALSE(answers.Texts[0].isEmpty());
    Other->Release(DigDb, GrfTable, idt);
}

// ---- the map base's palette --------------------------------------------------------------

TEST_F(ObjPaletteTest, AMapBasePaletteIsWrittenWithoutAQuestionAndTheLayerHasItAfterTheCommand)
{
    const auto dig = LogIn();
    ASSERT_TRUE(dig);
    // Makes the editor reachable by its class name, the way the command opens it. The registration
    // is global, so the test takes it back at its end.
    RegisterObjPaletteDlg();
    // The map base's command asks its right, which user 7 is given.
    World.SysAdmin->RightsReg()->RegisterRight({u("Tools"), u("Dig"), u("Palette")}, sgUsers,
                                               {u("Nástroje"), u("Mapový podklad"), u("Paleta barev")});
    TAnswers answers;
    {
        TModalAnswer modal([](QDialog& D) {
            auto& f = dynamic_cast<TfrmObjPalette&>(D);
            f.LoadStandard16();
            return int(QDialog::Accepted);
        });
        QVariantMap params{{u("LayerType"), int(ltDig)},
                           {u("DatabaseName"), CfgDb},
                           {u("TableName"), TLayerDIG::PaletteTableName},
                           {u("Password"), QString()},
                           {u("Right"), u("Tools\\Dig\\Palette")}};
        EXPECT_TRUE(RunClassCreator(u("TfrmObjPalette"), params, u("test")));
    }
    EXPECT_TRUE(answers.Texts.isEmpty());
    // The layer is asked to read its palette again, so the size compared below comes from the
    // stored table.
    dig->LoadPalette();
    TPalette basic;
    SetBasicPalette(basic);
    EXPECT_EQ(dig->Palette().size(), basic.size());
    RegisterClassCreator(u("TfrmObjPalette"), nullptr);
}

// ---- palette files and the report ------------------------------------------------------

TEST_F(ObjPaletteTest, APaletteFileRoundTripsAndAFailedSaveKeepsTheOlderFile)
{
    karbo::test::TempDir dir;
    const QString name = dir.file(u("Paleta.pal"));
    TfrmObjPalette f;
    f.FObjPalette->SetPalette({{Red, u("červená")}, {0xFF123456u, u("vlastní")}});
    ASSERT_TRUE(f.SavePaletteFile(name));
    TfrmObjPalette g;
    ASSERT_TRUE(g.LoadPaletteFile(name));
    EXPECT_EQ(g.FObjPalette->GetPalette(), f.FObjPalette->GetPalette());
    // The lambda's file closes on return, so no open handle is left when the later save tries to
    // replace it.
    const QByteArray older = [&] {
        QFile file(name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    ASSERT_FALSE(older.isEmpty());
    // A file in a folder that does not exist cannot be written.
    TAnswers answers;
    const QString bad = dir.file(u("chybi/Paleta.pal"));
    EXPECT_FALSE(f.SavePaletteFile(bad));
    EXPECT_EQ(answers.Texts, QStringList{u("Paletu barev se do souboru nepodařilo uložit!<BR>Soubor: ") + bad});
    // Over a file that cannot be replaced (its folder is read-only) the old
    // contents stay; the superuser writes into any folder.
    if (geteuid() == 0)
        return;
    // Removing write permission from the folder stops files being created or renamed in it, though
    // the palette file itself could still be written. The save must fail here without touching the
    // old file, so it may not fall back to overwriting in place.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    f.FObjPalette->SetPalette({{Blue, u("modrá")}});
    const bool saved = f.SavePaletteFile(name);
    // Restored before the checks, so that the temporary folder can be removed even when one of
    // them fails.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(saved);
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), older);
}

TEST_F(ObjPaletteTest, TheColourListIsWrittenRowByRow)
{
    TfrmObjPalette f;
    // The first name holds a character that HTML needs escaped, the second is empty and must still
    // give a cell. The second colour has components below 0x10, which must keep their leading
    // zeros; alpha is left out of the code.
    f.FObjPalette->SetPalette({{DarkRed, u("a<b")}, {0xFF0A0B0Cu, QString()}});
    EXPECT_EQ(f.ColorListBody(),
              (QStringList{u("<h1>Seznam barev</h1>"), u("<table border=\"1\" cellspacing=\"0\" align=\"center\">"),
                           u("<tr><th>Index</th><th>Název</th><th>Kód</th><th>Barva</th></tr>"),
                           u("<tr><td>0</td><td>a&lt;b</td><td>$c00000</td><td "
                             "style=\"background-color:#c00000\">&nbsp;</td></tr>"),
                           u("<tr><td>1</td><td></td><td>$0a0b0c</td><td "
                             "style=\"background-color:#0a0b0c\">&nbsp;</td></tr>"),
                           u("</table>")}));
}

} // namespace objpalettedlgtest
