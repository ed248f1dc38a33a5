// A new DSPS action imported from DGN drawings laid byte by byte, into a real
// pile "DSPS" and action table "DSPS_Dat" of the store: the elements kept
// and skipped, their levels, numbers and display, the point symbols
// renumbered per file, the record with its registry number, the claimed
// number of two imports running at once, and what a refused element or a
// refused record leaves behind.
#include "DspsImportFixture.h"

#include "kernel/base/ElfHash.h"
#include "kernel/base/StringRoutines.h"
#include "kernel/exchange/dgn/import/DgnPreread.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/objects/ObjPointDefIntf.h"

#include <QDate>

using namespace dgnfixtures;
using namespace dspstables;

namespace importdspstest {

// ---------------------------------------------------------------- elements

struct TElementCase
{
    // The defaults describe a line on level 5 that lies inside and is written once, so a row of
    // the table names only what differs from that.
    const char* Name;
    int Y = 0;        // metres, the element's first corner
    int X = 0;
    int Level = 5;
    // Added to the drawing's level in 16 bits: 5 + 10 gives 15, and 5 + 65535 = 65540 wraps to 4.
    uint16_t Shift = 0;
    // Being outside the working rectangle drops an element only when this is set; otherwise it is
    // written and not counted as outside.
    bool SkipOutside = false;
    bool WorkingElsewhere = false;
    // With 0 the checks of the element and its record are left out, and PileLevel has no meaning.
    int Written = 1;
    uint16_t PileLevel = 5;
    int OutOfExtreme = 0;
    int OutOfWork = 0;
};

// GoogleTest finds this by its name and prints the case's name in failure messages instead of the
// bytes of the struct.
void PrintTo(const TElementCase& C, std::ostream* Os) { *Os << C.Name; }

class DspsImportElements : public DspsImportWorld, public testing::WithParamInterface<TElementCase>
{
};

TEST_P(DspsImportElements, KeptOrSkipped)
{
    const TElementCase& c = GetParam();
    // This rectangle starts at Y 700000, so a line at Y 600050 falls outside it while still inside
    // the extreme rectangle.
    if (c.WorkingElsewhere)
        Asc->SetWorkingRect(TMapRectF{TMapCoordF(700000, 1200000), TMapCoordF(710000, 1210000), 0});
    WriteDrawing(QStringLiteral("a.dgn"), LineAt(c.Y, c.X, c.Level));
    auto controller = NewController({QStringLiteral("a.dgn")});
    controller->SetShiftLev(c.Shift);
    controller->SetMimoUzemi(c.SkipOutside);
    controller->PerformProcessing(pmProgress);

    EXPECT_EQ(controller->OutOfExtremeCount(), c.OutOfExtreme);
    EXPECT_EQ(controller->OutOfWorkCount(), c.OutOfWork);
    const QList<TPileSeen> seen = ReadPile();
    ASSERT_EQ(seen.size(), c.Written);
    if (c.Written > 0) {
        // The action number in the element is what ties it to its record in the action table.
        EXPECT_EQ(seen[0].Number, controller->GetActionId());
        EXPECT_EQ(seen[0].Level, c.PileLevel);
        TDspsDatRec rec;
        ASSERT_TRUE(OpenDat()->RecordRead(controller->GetActionId(), rec));
        EXPECT_EQ(rec.Count, 1);
        // The table keeps millimetres: 600050 m becomes 600050000. LineAt draws 5 m along Y, so
        // the far corner is 600055000.
        EXPECT_EQ(rec.Rect.P1.Y, uint32_t(c.Y) * 1000u);
        EXPECT_EQ(rec.Rect.P1.X, uint32_t(c.X) * 1000u);
        EXPECT_EQ(rec.Rect.P2.Y, uint32_t(c.Y + 5) * 1000u);
    }
    // Comparing with the expected count checks both directions: the line must be there when an
    // element was dropped and must be missing when none was.
    EXPECT_EQ(HasLine(QStringLiteral("1 objektů mimo extrémní výřez")), c.OutOfExtreme > 0)
        << Lines->Lines.join(u'|').toStdString();
    EXPECT_EQ(HasLine(QStringLiteral("1 objektů mimo pracovní výřez")), c.OutOfWork > 0)
        << Lines->Lines.join(u'|').toStdString();
}

// The last row differs from the other skipped ones: an element on level 0 is left out without
// being counted as outside either rectangle.
INSTANTIATE_TEST_SUITE_P(
    Table, DspsImportElements,
    testing::Values(TElementCase{"inside", 600050, 1100050},
                    TElementCase{"shift10", 600050, 1100050, 5, 10, false, false, 1, 15},
                    TElementCase{"shiftWraps", 600050, 1100050, 5, 65535, false, false, 1, 4},
                    TElementCase{"outsideExtreme", 100050, 1100050, 5, 0, false, false, 0, 0, 1, 0},
                    TElementCase{"outsideWorkSkipped", 600050, 1100050, 5, 0, true, true, 0, 0, 0, 1},
                    TElementCase{"outsideWorkKept", 600050, 1100050, 5, 0, false, true, 1, 5},
                    TElementCase{"levelNotSelected", 600050, 1100050, 0, 0, false, false, 0}),
    [](const testing::TestParamInfo<TElementCase>& I) { return std::string(I.param.Name); });

TEST_F(DspsImportWorld, LinesLoseTheirOwnDisplayAndTextsAreConverted)
{
    // "š" is 0xE7 in code table 4 (CP852), as every DGN import reads it, and
    // 0x9A in Windows-1250.
    QByteArray body = LineAt(600050, 1100050, 5, 3);
    // Text takes its point in drawing units and LineAt in metres, so 600060000 here is 600060 m.
    body += Text({600060000, 1100060000}, QByteArray("\xE7la", 3), {.Level = 5});
    WriteDrawing(QStringLiteral("a.dgn"), body);
    auto controller = NewController({QStringLiteral("a.dgn")});
    controller->SetTextEncoding(4);
    controller->PerformProcessing(pmProgress);
    const QList<TPileSeen> seen = ReadPile();
    ASSERT_EQ(seen.size(), 2);
    // The elements are told apart by kind, so the test does not depend on the order in which the
    // pile returns them.
    for (const TPileSeen& s : seen) {
        if (s.Kind == pkText) {
            EXPECT_EQ(s.Text, QStringLiteral("šla"));
        } else {
            EXPECT_EQ(s.Kind, pkLine);
            // The line was drawn with colour 3; after the import its display must equal a default
            // TPileDrawDisplay.
            EXPECT_FALSE(s.HasDisplay) << "the line kept its colour";
        }
    }
}

TEST_F(DspsImportWorld, TextsOfAnotherEncodingStayAsRead)
{
    // The byte 0x9A is "š" in Windows-1250 but "Ü" in CP852, so a conversion made in spite of
    // encoding 0 would show in the text.
    WriteDrawing(QStringLiteral("a.dgn"), Text({600060000, 1100060000}, QByteArray("\x9Ala", 3), {.Level = 5}));
    auto controller = NewController({QStringLiteral("a.dgn")});
    controller->SetTextEncoding(0);
    controller->PerformProcessing(pmProgress);
    const QList<TPileSeen> seen = ReadPile();
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].Text, QStringLiteral("šla"));
}

// ---------------------------------------------------------------- symbols

TEST_F(DspsImportWorld, OneCellNumberInTwoFilesGivesTwoSymbolNumbers)
{
    const QByteArray def = SharedCellDefinition(QStringLiteral("ZNAK"), 500);
    WriteDrawing(QStringLiteral("a.dgn"), def + LineAt(600050, 1100050, 5));
    WriteDrawing(QStringLiteral("b.dgn"), def + LineAt(600060, 1100060, 5));
    // Both files hold the same definition bytes, so the number read from a.dgn is also the one in
    // b.dgn.
    const int32_t old = CellDefinitionNumber(QStringLiteral("a.dgn"));
    auto controller = NewController({QStringLiteral("a.dgn"), QStringLiteral("b.dgn")});
    // Counted before the run, so that only the growth by two is checked and not the total.
    const int32_t before = int32_t(controller->PilePointDefs().size());
    controller->PerformProcessing(pmProgress);
    const int32_t id = controller->GetActionId();
    ASSERT_GT(id, 0);
    QList<int32_t> numbers;
    for (const IPilePointDefPtr& d : StoredPointDefs())
        numbers << d->GetDefNumber();
    ASSERT_EQ(numbers.size(), before + 2);
    // Builds the number a symbol should get: the hash of action number, file name and old number
    // joined by backslashes. For action 1 and an old number 35 the text for the first file would
    // be "1\a.dgn\35". It needs the action number, so it can be computed only after the import.
    const auto hash = [&](const char* File) {
        return int32_t(ElfHash(StrToAnsiBytes(QString::number(id) + u'\\' + QString::fromLatin1(File) + u'\\' +
                                              QString::number(old))));
    };
    // If the two hashes were equal, one stored definition would satisfy both checks below.
    EXPECT_NE(hash("a.dgn"), hash("b.dgn"));
    EXPECT_TRUE(numbers.contains(hash("a.dgn")));
    EXPECT_TRUE(numbers.contains(hash("b.dgn")));
}

TEST_F(DspsImportWorld, ALaterDefinitionOfOneNumberReplacesTheEarlier)
{
    // The same name in one file twice: one number, the second drawing kept.
    WriteDrawing(QStringLiteral("a.dgn"), SharedCellDefinition(QStringLiteral("ZNAK"), 500) +
                                              SharedCellDefinition(QStringLiteral("ZNAK"), 900) +
                                              LineAt(600050, 1100050, 5));
    auto controller = NewController({QStringLiteral("a.dgn")});
    controller->PerformProcessing(pmProgress);
    const TPilePointDefs defs = StoredPointDefs();
    // Both definitions have one name in one file and so one number; a second entry would mean that
    // the later was added beside the earlier.
    ASSERT_EQ(defs.size(), 1);
    const TMapRectF r = PointDefExtent(defs[0]);
    // The extent shows which drawing survived: the limit is meant to be passed by the 900 mm
    // definition and not by the 500 mm one.
    EXPECT_GT(r.P2.Y - r.P1.Y, 1.5) << "the later definition (900 mm) was kept";
}

TEST_F(DspsImportWorld, WithoutSharedCellsNoDefinitionIsImported)
{
    WriteDrawing(QStringLiteral("a.dgn"),
                 SharedCellDefinition(QStringLiteral("ZNAK"), 500) + LineAt(600050, 1100050, 5));
    auto controller = NewController({QStringLiteral("a.dgn")});
    // The set is changed as a copy and has to be handed back. Type 34 is the shared cell
    // definition and 35 its placed instance: choosing definitions alone, without instances, must
    // import no symbol.
    tSetOfDgnKind kinds = controller->GetElementKinds();
    kinds.Exclude(35);
    kinds.Include(34);
    controller->SetElementKinds(kinds);
    controller->PerformProcessing(pmProgress);
    EXPECT_TRUE(StoredPointDefs().isEmpty());
    // The plain line beside the definition is still imported.
    EXPECT_EQ(ReadPile().size(), 1);
}

// ---------------------------------------------------------------- the record

TEST_F(DspsImportWorld, NothingInsideLeavesNoRecordAndTheNumberFree)
{
    WriteDrawing(QStringLiteral("a.dgn"), LineAt(100050, 1100050, 5) + LineAt(100060, 1100050, 5));
    // Taken before the import, as the number the run is expected to claim and then give back.
    const int32_t next = OpenDat()->LastFreeNumber();
    auto controller = NewController({QStringLiteral("a.dgn")});
    controller->PerformProcessing(pmProgress);
    EXPECT_EQ(controller->GetActionId(), next) << "the run's number is kept even without a record";
    EXPECT_FALSE(OpenDat()->RecordExists(next));
    // The same number is offered again, so the run left no claim behind in the table.
    EXPECT_EQ(OpenDat()->LastFreeNumber(), next);
    EXPECT_TRUE(Shown.Texts.contains(TImportDSPSController::MsgNothingImported));
    EXPECT_TRUE(HasLine(QStringLiteral("2 objektů mimo extrémní výřez")));
    EXPECT_TRUE(ReadPile().isEmpty());
}

// One source of the registry number: the automatic one when AutoEc is set, otherwise the text
// given to the controller.
struct TEcCase
{
    const char* Name;
    bool AutoEc;
    QString Given;
    QString Expected;
};

void PrintTo(const TEcCase& C, std::ostream* Os) { *Os << C.Name; }

class DspsImportEc : public DspsImportWorld, public testing::WithParamInterface<TEcCase>
{
};

TEST_P(DspsImportEc, RegistryNumber)
{
    const TEcCase& c = GetParam();
    IDspsDatFilePtr dat = OpenDat();
    // Actions 1 to 11, action 3 registered as "12": the next action is 12.
    for (int32_t id = 1; id <= 11; ++id)
        ASSERT_TRUE(dat->RecordWrite(Action(id, id == 3 ? QStringLiteral("12") : QStringLiteral("E%1").arg(id),
                                            QStringLiteral("A%1").arg(id))));
    // The controller reaches this setting through the layer, so the test sets it on the fixture's
    // Cfg and not on the controller.
    Cfg->AutoEc = c.AutoEc;
    WriteDrawing(QStringLiteral("a.dgn"), LineAt(600050, 1100050, 5));
    auto controller = NewController({QStringLiteral("a.dgn")});
    controller->SetEc(c.Given);
    controller->SetNazev(QStringLiteral("Kanalizace"));
    controller->PerformProcessing(pmProgress);
    ASSERT_EQ(controller->GetActionId(), 12);
    TDspsDatRec rec;
    ASSERT_TRUE(OpenDat()->RecordRead(12, rec));
    // The automatic number would be the action's own, "12", but action 3 already has it, so the
    // expected text carries the prefix "~~".
    EXPECT_EQ(rec.Ec, c.Expected);
    EXPECT_EQ(rec.Nazev, QStringLiteral("Kanalizace"));
    // User 3 is the one DspsWorld logs in.
    EXPECT_EQ(rec.Historie.CreationUser, 3u);
    EXPECT_GT(rec.Historie.CreationTime, 0);
}

// In the second row the automatic number wins even though "X" was given and is not in use.
INSTANTIATE_TEST_SUITE_P(Table, DspsImportEc,
                         testing::Values(TEcCase{"autoTaken", true, QString(), QStringLiteral("~~12")},
                                         TEcCase{"autoOverridesGiven", true, QStringLiteral("X"), QStringLiteral("~~12")},
                                         TEcCase{"given", false, QStringLiteral("7/2021"), QStringLiteral("7/2021")}),
                         [](const testing::TestParamInfo<TEcCase>& I) { return std::string(I.param.Name); });

TEST_F(DspsImportWorld, AutoRegistryNumberIsTheActionNumberWhenFree)
{
    Cfg->AutoEc = true;
    WriteDrawing(QStringLiteral("a.dgn"), LineAt(600050, 1100050, 5));
    auto controller = NewController({QStringLiteral("a.dgn")});
    controller->PerformProcessing(pmProgress);
    TDspsDatRec rec;
    ASSERT_TRUE(OpenDat()->RecordRead(controller->GetActionId(), rec));
    // The table is empty here, so nothing else can hold the number and it is used without a
    // prefix.
    EXPECT_EQ(rec.Ec, QString::number(controller->GetActionId()));
}

// ---------------------------------------------------------------- mended faults

// An import that, while it writes its first element, lets a second import
// (another workstation) run whole.
class TInterleavedImport : public TImportDSPSController
{
public:
    // The other import to run; empty once it has run.
    std::function<void()> During;

protected:
    // Runs the other import before the first element is passed on. By then this import has started
    // but written nothing, which is the moment when two runs could settle on the same number.
    bool WriteElement(const IPileElementPtr& Element) override
    {
        if (During) {
            const auto run = std::move(During);
            // Cleared before the call, since a moved-from std::function is in an unspecified
            // state; the second element then goes straight to the base class.
            During = nullptr;
            run();
        }
        return TImportDSPSController::WriteElement(Element);
    }
};

TEST_F(DspsImportWorld, TwoImportsAtOnceGetTwoNumbersAndDisjointElements)
{
    WriteDrawing(QStringLiteral("a.dgn"), LineAt(600050, 1100050, 5) + LineAt(600060, 1100050, 5));
    WriteDrawing(QStringLiteral("b.dgn"), LineAt(600070, 1100050, 5));
    auto first = Prepared<TInterleavedImport>({QStringLiteral("a.dgn")});
    auto second = NewController({QStringLiteral("b.dgn")});
    // The second import runs nested inside the first on the same thread and ends before the first
    // writes anything. The numbers can differ only if the first has already made its number
    // visible in the table.
    first->During = [&] { second->PerformProcessing(pmProgress); };
    first->PerformProcessing(pmProgress);

    ASSERT_GT(first->GetActionId(), 0);
    ASSERT_GT(second->GetActionId(), 0);
    EXPECT_NE(first->GetActionId(), second->GetActionId());
    int ofFirst = 0, ofSecond = 0;
    for (const TPileSeen& s : ReadPile()) {
        // The comparison adds 1 or 0, so the loop counts the elements carrying either number.
        ofFirst += s.Number == first->GetActionId();
        ofSecond += s.Number == second->GetActionId();
    }
    EXPECT_EQ(ofFirst, 2);
    EXPECT_EQ(ofSecond, 1);
    TDspsDatRec a, b;
    ASSERT_TRUE(OpenDat()->RecordRead(first->GetActionId(), a));
    ASSERT_TRUE(OpenDat()->RecordRead(second->GetActionId(), b));
    // The counts in the records must match the elements in the pile, 2 and 1, with nothing
    // credited to the other import.
    EXPECT_EQ(a.Count, 2);
    EXPECT_EQ(b.Count, 1);
}

TEST_F(DspsImportWorld, ANumberTakenBehindTheLayersBackIsSkipped)
{
    // The layer still answers 1; the table already holds action 1.
    Layer->StaleNumber = 1;
    // Written straight to the table, past the layer, as another workstation would do it.
    ASSERT_TRUE(OpenDat()->RecordWrite(Action(1, QStringLiteral("1/2020"), QStringLiteral("Cizí"))));
    WriteDrawing(QStringLiteral("a.dgn"), LineAt(600050, 1100050, 5));
    auto controller = NewController({QStringLiteral("a.dgn")});
    controller->PerformProcessing(pmProgress);
    // The layer keeps answering 1 however often it is asked, so the controller has to check the
    // number against the table and move on by itself.
    EXPECT_EQ(controller->GetActionId(), 2);
    TDspsDatRec other;
    ASSERT_TRUE(OpenDat()->RecordRead(1, other));
    // The other action's record must not have been overwritten by the import.
    EXPECT_EQ(other.Nazev, QStringLiteral("Cizí"));
}

// Plays a pile that refuses elements by returning false without calling the base class, so a
// refused element never reaches the real pile.
class TRefusingPile : public TImportDSPSController
{
public:
    int Refuse = 2; // the element (from 1) the pile refuses
    bool RefuseEvery = false;
    int Calls = 0;

protected:
    bool WriteElement(const IPileElementPtr& Element) override
    {
        // The counter goes up first, for refused elements too. With Refuse at 2, the calls 1 and 3
        // pass and call 2 fails.
        return ++Calls != Refuse && !RefuseEvery && TImportDSPSController::WriteElement(Element);
    }
};

// Elements given that the pile all refuses are an error that says so, not
// a drawing with nothing inside: no record, nothing in the pile.
TEST_F(DspsImportWorld, EveryElementRefusedEndsWithAnErrorThatSaysSo)
{
    WriteDrawing(QStringLiteral("a.dgn"), LineAt(600050, 1100050, 5) + LineAt(600150, 1100150, 5));
    // Compared after the run to show that the claimed number was released.
    const int32_t next = OpenDat()->LastFreeNumber();
    auto controller = Prepared<TRefusingPile>({QStringLiteral("a.dgn")});
    controller->RefuseEvery = true;
    controller->PerformProcessing(pmProgress);
    EXPECT_FALSE(OpenDat()->RecordExists(controller->GetActionId()));
    EXPECT_EQ(OpenDat()->LastFreeNumber(), next);
    EXPECT_TRUE(ReadPile().isEmpty());
    // Both lines lie inside the extreme rectangle, so the message about nothing to import would be
    // wrong here.
    EXPECT_FALSE(Shown.Texts.contains(TImportDSPSController::MsgNothingImported));
    // One message for the whole run, not one per refused element.
    ASSERT_EQ(Shown.Texts.size(), 1) << Shown.Texts.join(u'|').toStdString();
    EXPECT_TRUE(Shown.Texts[0].startsWith(QStringLiteral("<B>Import se nezdařil, nebyl zapsán žádný objekt!</B><BR>Objektů, "
                                                         "které se nepodařilo zapsat: <I>2</I><BR>Soubor: <I>")))
        << Shown.Texts[0].toStdString();
    EXPECT_TRUE(Shown.Texts[0].contains(QStringLiteral("a.dgn"))) << Shown.Texts[0].toStdString();
}

TEST_F(DspsImportWorld, ARefusedElementIsListedAndNotCounted)
{
    WriteDrawing(QStringLiteral("a.dgn"),
                 LineAt(600050, 1100050, 5) + LineAt(600150, 1100150, 5) + LineAt(600250, 1100250, 5));
    auto controller = Prepared<TRefusingPile>({QStringLiteral("a.dgn")});
    controller->PerformProcessing(pmProgress);
    TDspsDatRec rec;
    ASSERT_TRUE(OpenDat()->RecordRead(controller->GetActionId(), rec));
    // Three lines are given and the second is refused, so the record counts 2.
    EXPECT_EQ(rec.Count, 2);
    EXPECT_EQ(rec.Rect.P1.Y, 600050000u);
    // The far corner comes from the third line: 600250 m plus 5 m is 600255000 mm. The refused
    // line lies between the other two and cannot be seen in the rectangle; the next test covers
    // that.
    EXPECT_EQ(rec.Rect.P2.Y, 600255000u);
    EXPECT_EQ(ReadPile().size(), 2);
    // Exactly one progress line must name both the file and the failed write.
    EXPECT_EQ(std::count_if(Lines->Lines.begin(), Lines->Lines.end(),
                            [](const QString& L) { return L.contains(QStringLiteral("a.dgn")) &&
                                                          L.contains(QStringLiteral("nepodařilo zapsat")); }),
              1)
        << Lines->Lines.join(u'|').toStdString();
}

TEST_F(DspsImportWorld, ARefusedFirstElementMovesTheRectangle)
{
    WriteDrawing(QStringLiteral("a.dgn"), LineAt(600050, 1100050, 5) + LineAt(600250, 1100250, 5));
    auto controller = Prepared<TRefusingPile>({QStringLiteral("a.dgn")});
    // Refuses the line that would otherwise start the rectangle.
    controller->Refuse = 1;
    controller->PerformProcessing(pmProgress);
    TDspsDatRec rec;
    ASSERT_TRUE(OpenDat()->RecordRead(controller->GetActionId(), rec));
    EXPECT_EQ(rec.Count, 1);
    // The rectangle has to start from the first element written, at 600250 m. A start taken before
    // the refusal would leave 600050000 here.
    EXPECT_EQ(rec.Rect.P1.Y, 600250000u);
}

TEST_F(DspsImportWorld, ARefusedRecordLeavesNoElementOfItsNumber)
{
    // Elements of an earlier action in the same place stay.
    WriteDrawing(QStringLiteral("old.dgn"), LineAt(600050, 1100050, 5));
    // This import must finish before FailWrite is set, because its record has to be stored.
    auto earlier = NewController({QStringLiteral("old.dgn")});
    earlier->PerformProcessing(pmProgress);
    ASSERT_EQ(ReadPile().size(), 1);

    // From here the layer returns false for a record write without touching the table, after the
    // elements have gone into the pile.
    Layer->FailWrite = true;
    WriteDrawing(QStringLiteral("a.dgn"), LineAt(600050, 1100050, 5) + LineAt(600060, 1100060, 5));
    auto controller = NewController({QStringLiteral("a.dgn")});
    controller->PerformProcessing(pmProgress);
    const int32_t id = controller->GetActionId();
    // A new number, higher than the earlier action's, so the two sets of elements can be told
    // apart.
    ASSERT_GT(id, earlier->GetActionId());
    EXPECT_TRUE(Shown.Texts.contains(TImportDSPSController::MsgRecordWriteFailed));
    const QList<TPileSeen> seen = ReadPile();
    ASSERT_EQ(seen.size(), 1);
    // The new lines start at the same place as the old one, so the clean-up must pick elements by
    // action number and not by area.
    EXPECT_EQ(seen[0].Number, earlier->GetActionId());
    EXPECT_FALSE(OpenDat()->RecordExists(id)) << "the claimed record is taken back";
}

// ---------------------------------------------------------------- settings

TEST_F(DspsImportWorld, ConfigurationKeepsTheShiftAndForcesThePalette)
{
    const IMapCfgStoragePtr store = TMapCfgStorage::Create();
    {
        // The first controller is gone before the second one loads, so the values can pass only
        // through the store.
        TImportDSPSController c;
        c.SetShiftLev(40);
        c.SetStandardPalette(false);
        c.SetExternalDefFile(true);
        c.SaveConfiguration(store, QStringLiteral("Dsps"));
    }
    // The controller writes into the subsection "Controller" of the section it is given.
    EXPECT_EQ(store->ReadWord(QStringLiteral("Dsps\\Controller"), QStringLiteral("ShiftLev"), 0), 40);
    TImportDSPSController c;
    // Set before loading to show that loading clears it.
    c.SetEc(QStringLiteral("old"));
    c.LoadConfiguration(store, QStringLiteral("Dsps"));
    EXPECT_EQ(c.GetShiftLev(), 40);
    // The palette was saved as false and the external definition file as true; loading turns both
    // round, while the shift is kept.
    EXPECT_TRUE(c.GetStandardPalette());
    EXPECT_FALSE(c.GetExternalDefFile());
    EXPECT_EQ(c.GetRok(), QDate::currentDate().year());
    EXPECT_TRUE(c.GetEc().isEmpty());
}

TEST_F(DspsImportWorld, LevelsComeFromTheFirstChosenFile)
{
    WriteDrawing(QStringLiteral("a.dgn"),
                 LevelNames({{5, QStringLiteral("Kanal")}}) + LineAt(600050, 1100050, 5));
    WriteDrawing(QStringLiteral("b.dgn"),
                 LevelNames({{6, QStringLiteral("Voda")}}) + LineAt(600050, 1100050, 6));
    auto controller = NewController({});
    // Without a chosen file there is nothing to read levels from, and the call reports that with
    // false.
    EXPECT_FALSE(controller->ReadLevels());
    controller->SetImportFiles({QStringLiteral("a.dgn"), QStringLiteral("b.dgn")});
    ASSERT_TRUE(controller->ReadLevels());
    // Reading levels from one file must leave the source set to the folder, which the import
    // combines with the chosen names.
    EXPECT_EQ(controller->GetSourceFileName(), Dir.path());
    const TLevelLinks links = controller->GetLevelLinks();
    // The list holds only level 5 of a.dgn; level 6, named in b.dgn, must not be merged in.
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(links[0].DGNLevelNumber, 5);
    EXPECT_EQ(links[0].DGNSrcLevelName, QStringLiteral("Kanal"));
}

} // namespace importdspstest
