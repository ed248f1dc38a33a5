// The import of design files into the active graphic file over a real store,
// with drawings laid byte by byte and, when gdal-bin is there, GDAL's: the
// pre-read (kinds, levels with names and counts, extent, palette, quadrant,
// an interrupted read), the import's level links and selections, colours,
// texts, the application's refusals and numbering, the working territory,
// the summary, a damaged drawing leaving the active file as it was, and the
// configuration's keys.
#include "DgnImportWorld.h"

#include "kernel/definitions/ObjIdtLockTable.h"
#include "kernel/definitions/ObjPointDef.h"
#include "kernel/exchange/dgn/import/DgnPreread.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjPoint.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <ostream>
#include <random>
#include <tuple>

namespace dgnimporttogrftest {

using namespace dgnimportworld;

// ---- pre-read ----

TEST_F(DgnImport, PrereadLearnsKindsLevelsNamesExtentAndPalette)
{
    const auto c = Controller(Drawing(Standard.Data));
    ASSERT_TRUE(c->Preread()) << Progress->Lines.join(u("\n")).toStdString();
    // These are element type numbers of the design file, among them 3 for the line, 6 for the
    // shape and 12 for the chain. Only kinds that occur in the drawing are listed.
    EXPECT_EQ(c->GetKinds(), (tSetOfDgnKind{2, 3, 4, 6, 12, 14}));
    // The cell counts on the level most of its components carry.
    EXPECT_EQ(c->GetLevels(), (TDgnLevels{{5, u("Silnice"), 3}, {7, u("Budovy"), 2}, {9, u("???"), 1}}));
    EXPECT_EQ(c->GetDefCount(), 0);
    EXPECT_EQ(c->GetCoordKind(), ckPositive);
    // Millimetres from 1 000 000 / 2 000 000 up to 5 m further.
    const TMapRectF r = c->GetRect();
    // The extent is in metres while the drawing counts in millimetres: 1 000 000 units become
    // 1000. No shift is added here.
    EXPECT_DOUBLE_EQ(r.P1.Y, 1000);
    EXPECT_DOUBLE_EQ(r.P1.X, 2000);
    EXPECT_DOUBLE_EQ(r.P2.Y, 1005);
    EXPECT_DOUBLE_EQ(r.P2.X, 2004);
    ASSERT_TRUE(c->DgnPalette());
    // The mask drops the top byte, so only the red, green and blue of the first entry are
    // compared.
    EXPECT_EQ(c->DgnPalette()->GetPalette().value(0).Color & 0xFFFFFF, 0x0A141Eu);
    // A repeated pre-read must start from nothing and not add to what the first one found.
    ASSERT_TRUE(c->Preread());
    EXPECT_EQ(c->GetDefCount(), 0);
    EXPECT_EQ(Progress->Captions.value(0), u("Čtení vrstev, druhů, palety:  vykres.dgn|Chcete skutečně přerušit průběh?"));
}

TEST_F(DgnImport, DrawingWithoutColourTableKeepsTheStandardColours)
{
    QByteArray data = Seed();
    // Both ends lie in negative coordinates, which decides the quadrant expected at the end of the
    // test.
    data += Line({-1000, -2000}, {-500, -100}, {.Level = 2});
    data += EndOfDesign();
    const auto c = Controller(Drawing(data));
    ASSERT_TRUE(c->Preread());
    // The expected palette is filled by the function for the standard colours, so the test needs
    // no table of its own.
    auto standard = NewMapObject<TObjPalette>();
    FillStandardDgnPalette(*standard);
    EXPECT_EQ(c->DgnPalette()->GetPalette(), standard->GetPalette());
    // Wholly in non-positive coordinates.
    EXPECT_EQ(c->GetCoordKind(), ckNegative);
}

TEST_F(DgnImport, InterruptedPrereadForgetsKindsAndLevels)
{
    const auto c = Controller(Drawing(Standard.Data));
    // A full pre-read comes first, so that there are kinds and levels to forget. On a new
    // controller the empty sets would prove nothing.
    ASSERT_TRUE(c->Preread());
    Progress->InterruptAt = 2;
    EXPECT_FALSE(c->Preread());
    EXPECT_TRUE(c->GetKinds().IsEmpty());
    EXPECT_TRUE(c->GetLevels().isEmpty());
}

TEST_F(DgnImport, DamagedDrawingFailsThePreread)
{
    // Cut thirty bytes into the chain. The failure is reported as one error line, and Preread
    // returns false instead of letting an exception out.
    const auto c = Controller(Drawing(Standard.Data.left(Standard.offsetOf(u("chain")) + 30)));
    EXPECT_FALSE(c->Preread());
    EXPECT_EQ(Errors().size(), 1);
    EXPECT_TRUE(Errors().value(0).contains(u("DGN soubor je poškozen"))) << Errors().join(u("\n")).toStdString();
}

// ---- import ----

TEST_F(DgnImport, LevelLinksCreateMissingLevelsAndUnlinkedLevelsLandOnZero)
{
    const auto c = Controller(Drawing(Standard.Data));
    // Level 20 exists in the active file and level 30 does not, so the import has to create it
    // under the name in the link. Level 9 is left without a link on purpose.
    c->SetLevelLinks({{5, 20, u("Dvacet")}, {7, 30, u("Budovy z DGN")}});
    c->Import();
    EXPECT_EQ(c->LastResult(), lrOK) << Progress->Lines.join(u("\n")).toStdString();
    EXPECT_TRUE(Errors().isEmpty()) << Errors().join(u("\n")).toStdString();
    QMap<int, int> perLevel;
    QMap<int, int> perKind;
    for (const IGrfObjectPtr& o : Imported()) {
        ++perLevel[o->GetIdt().Level];
        ++perKind[o->GetKind()];
    }
    // Level 5: line, line string, chain; level 7: shape, complex shape;
    // the cell on level 9 has no link.
    EXPECT_EQ(perLevel, (QMap<int, int>{{20, 3}, {30, 2}, {0, 1}}));
    // Kind 2 takes the line, the line string and the chain; kind 3 the shape and the complex
    // shape.
    EXPECT_EQ(perKind.value(2), 3);
    EXPECT_EQ(perKind.value(3), 2);
    const auto levels = ActiveLevelTable();
    ASSERT_TRUE(levels);
    EXPECT_EQ(levels->GetLevelName(30), u("Budovy z DGN"));
    EXPECT_EQ(levels->GetLevelName(20), u("Dvacet"));
    EXPECT_EQ(c->DestCount(), 6);
    EXPECT_EQ(Infos().value(0), u("Import úspěšně dokončen.<br>Naimportováno 6 objektů"));
    // The application is told of the beginning and the end once each for the whole import, with
    // the same action number.
    EXPECT_EQ(Hooks->Actions, (QStringList{u("begin %1").arg(int(dbaGrfImport)), u("end %1").arg(int(dbaGrfImport))}));
    // One undo step.
    EXPECT_EQ(Archive->StepsOf(TStandInArchiveStep::skBegin).size(), 1);
}

// Kinds and Levels are the two selections given to the controller, Count the number of objects
// expected in the active file.
struct TSelectCase
{
    const char* Name;
    tSetOfDgnKind Kinds;
    TByteSet Levels;
    int Count;
};

void PrintTo(const TSelectCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

class DgnImportSelect : public DgnImport, public testing::WithParamInterface<TSelectCase>
{
};

TEST_P(DgnImportSelect, OnlyTheChosenKindsAndLevels)
{
    const TSelectCase& s = GetParam();
    const auto c = Controller(Drawing(Standard.Data));
    // Both selections are set before the import, and an element must pass both: its kind and its
    // level.
    c->SetSelectedKinds(s.Kinds);
    c->SetSelectedLevels(s.Levels);
    c->Import();
    EXPECT_EQ(c->LastResult(), lrOK);
    EXPECT_EQ(Imported().size(), s.Count);
    EXPECT_EQ(c->DestCount(), s.Count);
}

// "lines_only" takes types 3 and 4 and so leaves out the chain, although it also becomes a line
// object. "nothing_matches" selects a kind the drawing lacks: an import with nothing to do ends
// well with zero objects, unlike one whose objects were all refused.
INSTANTIATE_TEST_SUITE_P(Table, DgnImportSelect,
                         testing::Values(TSelectCase{"all", DgnImportableKinds(), TByteSet{5, 7, 9}, 6},
                                         TSelectCase{"lines_only", tSetOfDgnKind{3, 4}, TByteSet{5, 7, 9}, 2},
                                         TSelectCase{"level_7_only", DgnImportableKinds(), TByteSet{7}, 2},
                                         TSelectCase{"cells_only", tSetOfDgnKind{2}, TByteSet{9}, 1},
                                         TSelectCase{"nothing_matches", tSetOfDgnKind{17}, TByteSet{5}, 0}),
                         [](const testing::TestParamInfo<TSelectCase>& I) { return std::string(I.param.Name); });

TEST_F(DgnImport, TextOfLatin2ConvertedAndColoursMappedToTheActivePalette)
{
    QByteArray data = Seed();
    // "Žluť" in CP852: Ž 0xA6, l, u, ť 0x9C.
    data += Text({1000000, 2000000}, QByteArray("\xA6lu\x9C", 4), {.Level = 4, .Color = 3});
    // Shares colour 3 with the text, so one entry of the drawing's palette has to be found again
    // in the active file's.
    data += Line({1000000, 2000000}, {1001000, 2001000}, {.Level = 4, .Color = 3});
    data += EndOfDesign();
    const auto c = Controller(Drawing(data));
    c->SetTextEncoding(4);
    ASSERT_TRUE(c->Preread());
    // The active palette: blue, then the drawing's colour of the line.
    const TPaletteRec drawn = c->DgnPalette()->GetPalette().value(3);
    auto palette = NewMapObject<TObjPalette>();
    palette->SetPalette({{0xFF0000FF, u("modrá")}, {drawn.Color, u("z výkresu")}});
    // The palette has to be in the active file before the import, which matches the drawing's
    // colours against it.
    ASSERT_TRUE(Layer->File->ObjectWrite(palette, false));
    c->Import();
    ASSERT_EQ(c->LastResult(), lrOK) << Progress->Lines.join(u("\n")).toStdString();
    const QList<IGrfObjectPtr> objs = Imported();
    ASSERT_EQ(objs.size(), 2);
    for (const IGrfObjectPtr& o : objs) {
        if (auto text = std::dynamic_pointer_cast<IObjText>(o)) {
            EXPECT_EQ(text->GetText(), u("Žluť"));
        } else if (auto line = std::dynamic_pointer_cast<IObjLine>(o)) {
            // Colour numbers are translated by their colour and not carried over: 3 in the drawing
            // becomes 1, the place of the same colour in the active palette.
            EXPECT_EQ(line->GetLineColor(), 1);
        }
    }
}

TEST_F(DgnImport, ShiftScaleAndTextFactorsReachTheObjects)
{
    QByteArray data = Seed();
    data += Text({1000000, 2000000}, "Most", {.Level = 4});
    data += Line({1000000, 2000000}, {1001000, 2001000}, {.Level = 4});
    data += EndOfDesign();
    const QString file = Drawing(data);
    // The same drawing three times, each onto a level of its own: shifted
    // with texts not offset; scaled with offset texts; with other font
    // factors.
    const auto run = [&](uint16_t Level, const std::function<void(TImportDgnToGrfController&)>& Set) {
        const auto c = Controller(file);
        // The destination level is the key by which the three results are told apart afterwards,
        // since all runs write into the same file.
        c->SetLevelLinks({{4, Level, u("Běh %1").arg(Level)}});
        // Offsets are zeroed before Set is called, so a run that wants them can set its own.
        c->SetMoveYKoefTxt(0);
        c->SetMoveXKoefTxt(0);
        Set(*c);
        c->Import();
        EXPECT_EQ(c->LastResult(), lrOK);
    };
    run(1, [](TImportDgnToGrfController&) {});
    run(20, [](TImportDgnToGrfController& C) {
        C.SetZoom(2);
        C.SetMoveYKoefTxt(0.5);
        C.SetMoveXKoefTxt(0.25);
    });
    run(30, [](TImportDgnToGrfController& C) {
        C.SetHeightKoefTxt(0.375);
        C.SetWidthKoefTxt(0.125);
    });
    QMap<int, std::shared_ptr<IObjTextEx>> texts;
    QMap<int, TMapRectF> lines;
    for (const IGrfObjectPtr& o : Imported()) {
        // A drawing holds one text and one line, so each map ends with one entry per run. An
        // object that is not a text is taken for the line.
        if (auto t = std::dynamic_pointer_cast<IObjTextEx>(o))
            texts[o->GetIdt().Level] = t;
        else
            lines[o->GetIdt().Level] = o->Rect(0);
    }
    ASSERT_EQ(texts.size(), 3);
    ASSERT_EQ(lines.size(), 3);
    // The line: a millimetre a unit, shifted inland, twice as long scaled.
    EXPECT_NEAR(lines[1].P1.Y, Inland.Y + 1000, 1e-6);
    EXPECT_NEAR(lines[1].P2.X, Inland.X + 2001, 1e-6);
    // The zoom is applied before the shift: 1000 m becomes 2000 and 2001 becomes 4002, while the
    // inland shift itself is not doubled.
    EXPECT_NEAR(lines[20].P1.Y, Inland.Y + 2000, 1e-6);
    EXPECT_NEAR(lines[20].P2.X, Inland.X + 4002, 1e-6);
    // The font: the height multiplier (3 mm) and length multiplier (2 mm)
    // divided by the factors, six times; the zoom leaves it alone.
    EXPECT_NEAR(texts[1]->GetHeight().Size, 0.003 / 0.75 * 6, 1e-9);
    EXPECT_NEAR(texts[20]->GetHeight().Size, 0.003 / 0.75 * 6, 1e-9);
    // Half the factor gives twice the size: 0.003 / 0.75 * 6 is 0.024, and 0.003 / 0.375 * 6 is
    // 0.048.
    EXPECT_NEAR(texts[30]->GetHeight().Size, 0.003 / 0.375 * 6, 1e-9);
    EXPECT_NEAR(texts[1]->GetProportion(), (0.002 / 0.5) / (0.003 / 0.75), 1e-6);
    // The proportion is width over height after the factors: 0.016 / 0.008 gives 2, while the
    // first run has 0.004 / 0.004, which is 1.
    EXPECT_NEAR(texts[30]->GetProportion(), (0.002 / 0.125) / (0.003 / 0.375), 1e-6);
    // The offsets move the text by their shares of its width and height,
    // beyond where the scaled drawing puts it.
    const double h = texts[20]->GetHeight().Size, w = h * texts[20]->GetProportion();
    // Subtracting the place where the text was inserted leaves what the import itself added. Any
    // shift common to both runs drops out of the comparison below.
    const TMapCoordF plainShift = texts[1]->GetOrigin() - TMapCoordF(Inland.Y + 1000, Inland.X + 2000);
    const TMapCoordF scaledShift = texts[20]->GetOrigin() - TMapCoordF(Inland.Y + 2000, Inland.X + 4000);
    // Only the length of the offset is compared, so the test does not fix its direction. With
    // height and width both 0.024 the parts are 0.012 and 0.006, about 0.0134 together.
    EXPECT_NEAR(std::hypot(scaledShift.Y - plainShift.Y, scaledShift.X - plainShift.X), std::hypot(0.5 * w, 0.25 * h),
                1e-6);
}

TEST_F(DgnImport, RefusedObjectIsAWarningAndNotCounted)
{
    QByteArray data = Seed();
    data += Text({1000000, 2000000}, "Most", {.Level = 4});
    data += Line({1000000, 2000000}, {1001000, 2001000}, {.Level = 4});
    data += EndOfDesign();
    const auto c = Controller(Drawing(data));
    // The hook refuses the text only. The line behind it must still be written, so one refusal
    // does not end the run.
    Hooks->Refuse = u("AcceptChanges");
    c->Import();
    EXPECT_EQ(c->DestCount(), 1);
    EXPECT_EQ(Warnings(), QStringList{u("<icon=491> AcceptChanges odmítl text")});
    EXPECT_EQ(Infos().value(0), u("Import úspěšně dokončen.<br>Naimportováno 1 objektů"));
}

// Every object refused by the active file: the run wrote nothing of what it
// was given, leaves the file as it was and ends with an error that says so.
TEST_F(DgnImport, EveryObjectRefusedWritesNothingAndEndsWithAnErrorThatSaysSo)
{
    QByteArray data = Seed();
    data += Text({1000000, 2000000}, "Most", {.Level = 4});
    data += Line({1000000, 2000000}, {1001000, 2001000}, {.Level = 4});
    data += EndOfDesign();
    RefuseGraphicObjects(u("odmítnuto"));
    // Taken after the refusal was set up and before the import, so any difference at the end was
    // made by the import.
    const TFileState before = ActiveState();
    const auto c = Controller(Drawing(data));
    c->Import();
    EXPECT_EQ(c->LastResult(), lrError);
    EXPECT_EQ(c->DestCount(), 0);
    const QStringList errors = Errors();
    // Two objects give three lines, and the last is the summary that counts them. No success
    // message may follow, because the run ends as an error once nothing could be written.
    ASSERT_EQ(errors.size(), 3) << Progress->Lines.join(u("\n")).toStdString();
    EXPECT_TRUE(errors.last().startsWith(u("<icon=157> <B>Import se nezdařil, nebyl zapsán žádný objekt!</B><BR>"
                                           "Objektů, které se nepodařilo zapsat: <I>2</I>")))
        << errors.last().toStdString();
    EXPECT_TRUE(errors.last().contains(u("<BR>Popis chyby: <I>chyba při zápisu záznamu"))) << errors.last().toStdString();
    EXPECT_TRUE(Infos().isEmpty()) << Infos().join(u("\n")).toStdString();
    EXPECT_EQ(ActiveState(), before);
}

TEST_F(DgnImport, HookThatRaisesRollsBackAndLeavesNoNumberingValue)
{
    // The file's state and the number of archived objects are taken before the run, because a
    // rollback must restore both.
    const TFileState before = ActiveState();
    const int archived = ArchivedObjects();
    const auto c = Controller(Drawing(Standard.Data));
    // The hook raises at the second object, when the first has already been accepted, so there is
    // something to roll back.
    Hooks->RaiseAt = 2;
    c->Import();
    EXPECT_EQ(c->LastResult(), lrError);
    EXPECT_EQ(Errors(), QStringList{u("<icon=157> aplikace selhala")});
    EXPECT_EQ(ActiveState(), before);
    EXPECT_EQ(ArchivedObjects(), archived);
    // No archive step may stay open after the failure.
    EXPECT_EQ(Archive->Depth(), 0);
    // The hook ran twice, for the object that passed and the one that raised, and saw the default
    // numbering method, 0, both times.
    EXPECT_EQ(Hooks->SeenMethod, (QStringList{u("0"), u("0")}));
}

// Fits tells whether a number is one the method may give. It is a function because the methods
// promise ranges and signs, not particular values.
struct TNumberingCase
{
    const char* Name;
    TNewIdtMethod Method;
    std::function<bool(int32_t)> Fits;
};

void PrintTo(const TNumberingCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

class DgnImportNumbering : public DgnImport, public testing::WithParamInterface<TNumberingCase>
{
};

TEST_P(DgnImportNumbering, NewNumbersByTheMethod)
{
    const TNumberingCase& n = GetParam();
    const auto c = Controller(Drawing(Standard.Data));
    c->SetNewIdtMethod(n.Method);
    c->Import();
    ASSERT_EQ(c->LastResult(), lrOK);
    QSet<QString> ids;
    for (const IGrfObjectPtr& o : Imported()) {
        EXPECT_TRUE(n.Fits(o->GetIdt().Number)) << o->GetIdt().Number;
        // Whole identifiers are compared, not bare numbers, since two objects of different kind or
        // level may share a number.
        ids.insert(GrfIdtToStr(o->GetIdt()));
    }
    EXPECT_EQ(ids.size(), 6);
    EXPECT_EQ(Hooks->SeenMethod.value(0), QString::number(int(n.Method)));
}

// Unique numbers are positive, random ones negative, and free numbering gives the six objects
// numbers from 1 to 6.
INSTANTIATE_TEST_SUITE_P(Table, DgnImportNumbering,
                         testing::Values(TNumberingCase{"unique", nimUnique, [](int32_t N) { return N > 0; }},
                                         TNumberingCase{"random", nimRandom, [](int32_t N) { return N < 0; }},
                                         TNumberingCase{"free", nimFree, [](int32_t N) { return N >= 1 && N <= 6; }}),
                         [](const testing::TestParamInfo<TNumberingCase>& I) { return std::string(I.param.Name); });

// Unique numbers reserved for a whole drawing at once: two runs number
// each series 1, 2, 3 ... without a gap, the number lock afterwards holds
// only the series the objects took, each at its last number, as numbering
// one object at a time leaves it, and the next number asked follows on.
TEST_F(DgnImport, UniqueNumbersOfTwoRunsFollowOnAndTheLockHoldsOnlyTheSeriesTaken)
{
    const QString drawing = Drawing(Standard.Data);
    // The same drawing is imported twice into one file. The second run meets the numbers of the
    // first and has to go on behind them.
    for (int run = 0; run < 2; ++run) {
        const auto c = Controller(drawing);
        ASSERT_TRUE(c->Preread());
        c->SetNewIdtMethod(nimUnique);
        c->Import();
        ASSERT_EQ(c->LastResult(), lrOK) << Progress->Lines.join(u("\n")).toStdString();
    }
    using TSeries = std::tuple<int, int, int>;
    // Numbers grouped by series, which is kind, level and the third part of the identifier. Each
    // series counts on its own.
    std::map<TSeries, QList<int32_t>> numbers;
    for (const IGrfObjectPtr& o : Imported()) {
        const TGrfIdt idt = o->GetIdt();
        numbers[{idt.Kind, idt.Level, idt.Specif}] << idt.Number;
    }
    ASSERT_FALSE(numbers.empty());
    auto lock = NewMapObject<TObjIdtLock>();
    QString log;
    // The number lock is itself an object of the file, stored under a fixed identifier, so it is
    // read like any other.
    ASSERT_TRUE(Layer->File->ObjectRead(TGrfIdt::Make(IdtLockKind, 0, 0, 0), lock, log)) << log.toStdString();
    std::map<TSeries, int32_t> locked, last;
    // Keeps one number for each series in the lock, the last one given out.
    for (const TGrfIdt& e : lock->UsedGrfIdts())
        locked[{e.Kind, e.Level, e.Specif}] = e.Number;
    for (auto& [series, taken] : numbers) {
        std::sort(taken.begin(), taken.end());
        QList<int32_t> expected;
        // The sorted numbers must equal 1 to n exactly, so a gap, a repeated number or a wrong
        // start all fail here.
        for (int32_t n = 1; n <= taken.size(); ++n)
            expected << n;
        EXPECT_EQ(taken, expected) << std::get<0>(series) << "/" << std::get<1>(series);
        last[series] = int32_t(taken.size());
    }
    // Comparing the whole maps works in both directions: a series missing from the lock fails, and
    // so does one locked without having any object.
    EXPECT_EQ(locked, last);
    const auto& [series, taken] = *numbers.begin();
    const TGrfIdt next = TGrfIdt::Make(uint8_t(std::get<0>(series)), uint16_t(std::get<1>(series)), std::get<2>(series), 0);
    // The identifier passed in names the series and has 0 for its number. For a series with two
    // objects the answer must be 3.
    EXPECT_EQ(Layer->File->UniqueIdtNumber(next, log), int32_t(taken.size()) + 1) << log.toStdString();
}

TEST_F(DgnImport, DamagedDrawingLeavesTheActiveFileAsItWas)
{
    const TFileState before = ActiveState();
    const int archived = ArchivedObjects();
    // Cut forty bytes into the element with the level names, so the read fails there.
    const auto c = Controller(Drawing(Standard.Data.left(Standard.offsetOf(u("levels")) + 40)));
    // The link asks for level 40, which the active file does not have. If the import had created
    // it and kept it after the error, the comparison of the states below would fail.
    c->SetLevelLinks({{5, 40, u("Nová")}});
    c->Import();
    EXPECT_EQ(c->LastResult(), lrError);
    // The position in the message is where the damaged element begins, not where the file ends.
    EXPECT_EQ(Errors(), QStringList{u("<icon=157> DGN soubor je poškozen: prvek na pozici %1 přesahuje konec souboru")
                                        .arg(Standard.offsetOf(u("levels")))});
    EXPECT_TRUE(Infos().isEmpty()) << Infos().join(u("\n")).toStdString();
    EXPECT_EQ(ActiveState(), before);
    EXPECT_EQ(ArchivedObjects(), archived);
    EXPECT_EQ(Archive->Depth(), 0);
}

TEST_F(DgnImport, InterruptedImportKeepsWhatItWrote)
{
    const auto c = Controller(Drawing(Standard.Data));
    // Steps: the type control block, the line, the line string, the shape;
    // the interrupt comes during the shape, which is still written, and
    // the next element stops the read.
    Progress->InterruptAt = 4;
    c->Import();
    EXPECT_EQ(c->LastResult(), lrAbort);
    // Three of the six objects are written and stay. Stopping by the user closes the run with a
    // summary, whereas an error takes back everything.
    EXPECT_EQ(c->DestCount(), 3);
    EXPECT_EQ(Imported().size(), 3);
    EXPECT_EQ(Infos().value(0), u("Import přerušen uživatelem.<br>Naimportováno 3 objektů"));
}

// A class whose decoding of the body fails.
class tRefusingShape : public tDgnShape2d
{
public:
    // The element's header is sound, only its body cannot be decoded. This differs from a cut
    // file: the reader knows where the next element begins and can go on.
    void ReadBody(const tDgnData&, int&) override { throw EConvertError(u("vrcholy nelze dekódovat")); }
};

TEST_F(DgnImport, ElementThatCannotBeReadIsListedAndTheRunGoesOn)
{
    const auto c = Controller(Drawing(Standard.Data));
    // Replaces the choice of class for type 6 alone. The other types go through the ordinary
    // function, so the rest of the drawing is read as usual.
    c->ElementClasses = [](int Type, int Level, bool ThreeD) -> tDgnElementFactory {
        if (Type == 6)
            return [] { return tDgnElementPtr(new tRefusingShape); };
        return DgnElementClass(Type, Level, ThreeD);
    };
    // Four elements of the drawing qualify. The shape fails with a warning, and the remaining
    // three are the count expected at the end.
    c->SetSelectedKinds({3, 4, 6, 12});
    c->Import();
    EXPECT_EQ(c->LastResult(), lrOK);
    EXPECT_EQ(Warnings().value(0), u("<icon=491> Prvek Plocha na pozici %1 nelze přečíst: vrcholy nelze dekódovat")
                                       .arg(Standard.offsetOf(u("shape"))));
    // The line, the line string and the chain.
    EXPECT_EQ(c->DestCount(), 3);
}

TEST_F(DgnImport, ObjectsOutsideTheWorkingTerritorySkipped)
{
    auto asc = std::make_shared<karbo::test::TAscDouble>();
    // The territory holds the fixture's objects up to 3 m from its origin:
    // the 5 m line reaches past it.
    asc->Working = {TMapCoordF(Inland.Y + 999, Inland.X + 1999), TMapCoordF(Inland.Y + 1004, Inland.X + 2003.5), 0};
    const IAscPtr saved = Map->GetAsc();
    Map->SetAsc(asc);
    // Returns the former object to the map even when an ASSERT below leaves the test early.
    const auto restore = qScopeGuard([&] { Map->SetAsc(saved); });
    const auto c = Controller(Drawing(Standard.Data));
    c->SetTestWorkingRect(true);
    // Just the line and the line string are candidates. The line ends 1005 m from the shift in Y,
    // beyond the edge at 1004, so one object is left, and the run still counts as successful.
    c->SetSelectedKinds({3, 4});
    c->Import();
    ASSERT_EQ(c->LastResult(), lrOK) << Progress->Lines.join(u("\n")).toStdString();
    const QList<IGrfObjectPtr> objs = Imported();
    ASSERT_EQ(objs.size(), 1);
    EXPECT_EQ(Infos().value(0), u("Import úspěšně dokončen.<br>Naimportováno 1 objektů"));
}

TEST_F(DgnImport, GdalDrawingArrivesAtItsNationalGridPositions)
{
    // The drawing is made by an outside tool. Where it is not installed the test is skipped and
    // not failed.
    if (!HaveOgr2Ogr())
        GTEST_SKIP() << "ogr2ogr (gdal-bin) is not installed: skipped";
    const QString path = GdalDrawing(Temp.path());
    ASSERT_FALSE(path.isEmpty());
    // A controller of its own with the default configuration: with no shift and no scale, the
    // positions checked below come from the drawing alone.
    auto c = std::make_shared<TImportDgnToGrfController>();
    c->LoadConfiguration(std::make_shared<TMapCfgStorage>(), u("TfrmImportDgnToGrf"));
    c->SetSourceFileName(path);
    c->SetTestWorkingRect(false);
    ASSERT_TRUE(c->Preread());
    // The drawing holds the grid positions with negative signs. The quadrant found here is what
    // turns them into the positive coordinates of the active file.
    EXPECT_EQ(c->GetCoordKind(), ckNegative);
    // The point that GDAL left on its default level 0 is named in the
    // pre-read's list and stays out.
    EXPECT_EQ(Warnings(), QStringList{u("<icon=491> ") + DgnLevel0Note(1)}) << Warnings().join(u("\n")).toStdString();
    // Cleared so that the warnings checked after the import belong to the import and not to the
    // pre-read.
    Progress->Lines.clear();
    c->Import();
    ASSERT_EQ(c->LastResult(), lrOK) << Progress->Lines.join(u("\n")).toStdString();
    EXPECT_TRUE(Warnings().isEmpty()) << Warnings().join(u("\n")).toStdString();
    // The point (GDAL's line of no length), the chain, the short line, the
    // polygon as an area that keeps its hole, and the label.
    QStringList kinds;
    for (const IGrfObjectPtr& o : Imported())
        kinds << QString::number(o->GetKind());
    // Kind 1 is the point, 2 the two lines, 3 the area and 4 the text.
    EXPECT_EQ(kinds, (QStringList{u("1"), u("2"), u("2"), u("3"), u("4")}));
    EXPECT_EQ(c->DestCount(), 5) << kinds.join(u(",")).toStdString() << Progress->Lines.join(u("\n")).toStdString();
    for (const IGrfObjectPtr& o : Imported()) {
        if (const auto area = std::dynamic_pointer_cast<IObjArea>(o)) {
            // A polygon imported without its hole would still be one object of kind 3, so the
            // count of kinds alone would not notice the loss.
            EXPECT_EQ(area->GetElementCount(), 2) << "the outline and the hole";
        }
        if (const auto point = std::dynamic_pointer_cast<IObjPoint>(o)) {
            EXPECT_NEAR(point->GetOrigin().Y, 749300.0, 0.001);
            EXPECT_NEAR(point->GetOrigin().X, 1049300.0, 0.001);
        }
    }
    // Without this flag the checks in the loop would be passed over silently if no line were long
    // enough.
    bool longLine = false;
    for (const IGrfObjectPtr& o : Imported()) {
        const TMapRectF r = o->Rect(0);
        // The chain is 298 m long and the other line shorter than the limit of 250, so the length
        // tells them apart.
        if (o->GetKind() == 2 && std::abs(r.P2.Y - r.P1.Y) > 250) {
            longLine = true;
            // -750000 + 298 m east to -750000; north -1050000 to -1049994.
            EXPECT_NEAR(std::min(r.P1.Y, r.P2.Y), 749702.0, 0.001);
            EXPECT_NEAR(std::max(r.P1.Y, r.P2.Y), 750000.0, 0.001);
            EXPECT_NEAR(std::max(r.P1.X, r.P2.X), 1050000.0, 0.001);
        }
    }
    EXPECT_TRUE(longLine);
}

// ---- damaged drawings through the import ----

TEST_F(DgnImport, CutAndChangedDrawingsEndInASummaryOrLeaveTheFileAsItWas)
{
    // Every 19th cut of the elements behind the seed, and 60 changed bytes
    // (fixed seed), each an import of its own into the same active file.
    QList<QByteArray> corpus;
    // Cuts and changes start behind the seed, so every damaged drawing still opens as a design
    // file and the damage falls on the elements.
    const int seed = int(Seed().size());
    for (int n = seed; n < Standard.Data.size(); n += 19)
        corpus << Standard.Data.left(n);
    // The standard fixes the sequence of this generator for a given seed, and the remainder is
    // taken directly instead of through a distribution, whose results may differ between
    // libraries. Every run therefore tests the same drawings.
    std::mt19937 random(225);
    for (int i = 0; i < 60; ++i) {
        QByteArray d = Standard.Data;
        d[seed + int(random() % (d.size() - seed))] = char(random() % 256);
        corpus << d;
    }
    int errors = 0, summaries = 0;
    TFileState before = ActiveState();
    for (int i = 0; i < corpus.size(); ++i) {
        // Taken again for each drawing, because the imports that succeed may add to the archive.
        const int archived = ArchivedObjects();
        Progress->Lines.clear();
        const auto c = Controller(Drawing(corpus[i], u("poskozeny.dgn")));
        c->Import();
        // A failed import must report one error, show no summary and leave file and archive as
        // they were just before it.
        if (c->LastResult() == lrError) {
            ++errors;
            ASSERT_EQ(Errors().size(), 1) << i << Progress->Lines.join(u("\n")).toStdString();
            ASSERT_TRUE(Infos().isEmpty()) << i;
            ASSERT_EQ(ActiveState(), before) << i;
            ASSERT_EQ(ArchivedObjects(), archived) << i;
        } else {
            ++summaries;
            ASSERT_EQ(Infos().size(), 1) << i << Progress->Lines.join(u("\n")).toStdString();
            ASSERT_TRUE(Infos()[0].startsWith(u("Import úspěšně dokončen."))) << i;
            // A successful import may have changed the active file, so its new state becomes the
            // one the next failure is measured against.
            before = ActiveState();
        }
        ASSERT_EQ(Archive->Depth(), 0) << i;
    }
    // Both ends are met: cuts inside elements are errors, cuts between
    // them and most changed bytes import.
    EXPECT_GT(errors, 20);
    EXPECT_GT(summaries, 20);
}

// ---- shared cells ----

// A definition of a cross (half size Size mm) used by two instances on
// level 3, and a line.
QByteArray cellDrawing(int Size)
{
    QByteArray data = Seed();
    // The name is the same for every Size, so two drawings made with different sizes carry
    // competing definitions under one name.
    data += SharedCellDefinition(u("KRIZ"), Size);
    data += SharedCell(u("KRIZ"), {1000000, 2000000}, {.Level = 3});
    data += SharedCell(u("KRIZ"), {1001000, 2001000}, {.Level = 3});
    // Together with the two instances this makes three objects, the count expected from an import
    // that is not stopped.
    data += Line({1000000, 2000000}, {1002000, 2002000}, {.Level = 3});
    data += EndOfDesign();
    return data;
}

// Preset is the answer chosen beforehand, and Answers are used when the preset is to ask.
// OriginalSize is 500 when the first run's definition must survive and 900 when the second one
// replaces it.
struct TCellCase
{
    const char* Name;
    TTriStateCollision Preset;
    QList<TCollisionSolution> Answers;
    // The second run's objects, the questions asked, the number the
    // instances use (0: the drawing's own) and the size of the original
    // definition afterwards.
    int Written;
    int Questions;
    bool NewNumber;
    int OriginalSize;
    TReadResult Result;
};

void PrintTo(const TCellCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

class DgnImportCells : public DgnImport, public testing::WithParamInterface<TCellCase>
{
protected:
    // Reads the definition from the file anew on each call, so calls before and after an import
    // can be compared. Null means that the file has no definition of that number.
    std::shared_ptr<tObjPointDef> Def(int32_t Number) const
    {
        auto def = NewMapObject<tObjPointDef>();
        return Layer->File->ObjectRead(TGrfIdt::Make(tObjPointDef::Kind, 0, 0, Number), def) ? def : nullptr;
    }
};

TEST_F(DgnImport, SharedCellDefinitionsCountedAndCarriedOver)
{
    const auto c = Controller(Drawing(cellDrawing(500)));
    ASSERT_TRUE(c->Preread());
    EXPECT_EQ(c->GetDefCount(), 1);
    ASSERT_TRUE(c->Preread());
    // Still one after a second pre-read: the count starts again and does not add up.
    EXPECT_EQ(c->GetDefCount(), 1);
    c->Import();
    ASSERT_EQ(c->LastResult(), lrOK) << Progress->Lines.join(u("\n")).toStdString();
    EXPECT_EQ(c->DestCount(), 3);
    // The definition's number is computed from the cell's name. Equal names therefore give equal
    // numbers, which is what makes the second drawing of the collision tests collide.
    const int32_t number = StrToRadix50(u("KRIZ"));
    auto def = NewMapObject<tObjPointDef>();
    ASSERT_TRUE(Layer->File->ObjectRead(TGrfIdt::Make(tObjPointDef::Kind, 0, 0, number), def));
    EXPECT_EQ(def->GetDefName(), u("KRIZ"));
    int points = 0;
    for (const IGrfObjectPtr& o : Imported())
        if (auto p = std::dynamic_pointer_cast<IObjPoint>(o)) {
            ++points;
            EXPECT_EQ(p->GetDefNumber(), number);
        }
    EXPECT_EQ(points, 2);
    // The active file had no such definition before, so there is nothing to ask about.
    EXPECT_TRUE(Progress->Questions.isEmpty());
}

TEST_P(DgnImportCells, CollisionsAnsweredByThePresetOrTheUser)
{
    const TCellCase& k = GetParam();
    const int32_t number = StrToRadix50(u("KRIZ"));
    {
        // The first import puts the definition of size 500 into the active file. A block of its
        // own ends this controller before the second import begins.
        const auto first = Controller(Drawing(cellDrawing(500), u("prvni.dgn")));
        first->Import();
        ASSERT_EQ(first->LastResult(), lrOK);
    }
    ASSERT_TRUE(Def(number));
    // The right edge of the stored definition serves as its size. The tests compare against this
    // value and need not know how units are converted.
    const float before = Def(number)->GetRight();
    const int objectsBefore = int(Imported().size());
    Progress->Answers = k.Answers;
    // The same cell name with size 900: the number is taken, and the preset or the answer has to
    // decide.
    const auto c = Controller(Drawing(cellDrawing(900), u("druhy.dgn")));
    c->SetGlobalCollisionDef(k.Preset);
    c->Import();
    EXPECT_EQ(c->LastResult(), k.Result) << Progress->Lines.join(u("\n")).toStdString();
    EXPECT_EQ(c->DestCount(), k.Written);
    EXPECT_EQ(int(Imported().size()), objectsBefore + k.Written);
    EXPECT_EQ(Progress->Questions.size(), k.Questions) << Progress->Questions.join(u("\n")).toStdString();
    if (k.Questions > 0) {
        EXPECT_TRUE(Progress->Questions[0].startsWith(u("Import z DGN|") + ActiveTbl + u("|")));
        EXPECT_TRUE(Progress->Questions[0].endsWith(u(" již v existuje.")));
    }
    ASSERT_TRUE(Def(number));
    // An untouched definition must have exactly the former size. For a replaced one it is enough
    // that it grew.
    if (k.OriginalSize == 500)
        EXPECT_FLOAT_EQ(Def(number)->GetRight(), before);
    else
        EXPECT_GT(Def(number)->GetRight(), before);
    // The second run's points: all under one number.
    QSet<int32_t> used;
    int points = 0;
    for (const IGrfObjectPtr& o : Imported())
        if (auto p = std::dynamic_pointer_cast<IObjPoint>(o); p && p->GetDefNumber() != number) {
            used.insert(p->GetDefNumber());
            ++points;
        }
    if (k.NewNumber) {
        // One new number for both instances: the decision is made once for the definition, and its
        // instances follow it.
        ASSERT_EQ(used.size(), 1);
        EXPECT_EQ(points, 2);
        const int32_t inserted = *used.begin();
        ASSERT_TRUE(Def(inserted));
        // The larger size shows that the new number holds the second drawing's definition and not
        // a copy of the first.
        EXPECT_GT(Def(inserted)->GetRight(), before);
    } else {
        EXPECT_TRUE(used.isEmpty());
    }
}

// "skip_all" still writes three objects: just the definition is skipped, and the instances use the
// one of size 500 already there. Where a question is asked, it is asked once although the cell is
// used twice. On "ask_abort" nothing is written, because the definition stands before the
// instances and the line.
INSTANTIATE_TEST_SUITE_P(
    Table, DgnImportCells,
    testing::Values(TCellCase{"overwrite_all", gcsOverwriteAll, {}, 3, 0, false, 900, lrOK},
                    TCellCase{"skip_all", gcsSkipAll, {}, 3, 0, false, 500, lrOK},
                    TCellCase{"insert_all", gcsInsertAll, {}, 3, 0, true, 500, lrOK},
                    TCellCase{"ask_overwrite", gcsRequest, {csOverwrite}, 3, 1, false, 900, lrOK},
                    TCellCase{"ask_insert", gcsRequest, {csInsert}, 3, 1, true, 500, lrOK},
                    // The read stops after the definition.
                    TCellCase{"ask_abort", gcsRequest, {csAbort}, 0, 1, false, 500, lrAbort}),
    [](const testing::TestParamInfo<TCellCase>& I) { return std::string(I.param.Name); });

// ---- configuration ----

TEST_F(DgnImport, ConfigurationKeysWithTheirDefaultsAndLevelLinks)
{
    auto cfg = std::make_shared<TMapCfgStorage>();
    TImportDgnToGrfController c;
    // Loading from an empty storage is what gives the defaults checked below.
    c.LoadConfiguration(cfg, u("TfrmImportDgnToGrf"));
    EXPECT_TRUE(c.GetSourceFileName().isEmpty());
    EXPECT_TRUE(c.GetLevelLinks().isEmpty());
    TByteSet all;
    // With no stored selection, all levels from 0 to 63 are chosen.
    for (int l = 0; l <= 63; ++l)
        all.Include(uint8_t(l));
    EXPECT_EQ(c.GetSelectedLevels(), all);
    EXPECT_EQ(c.GetSelectedKinds(), DgnImportableKinds());
    EXPECT_TRUE(c.GetTestWorkingRect());
    EXPECT_EQ(c.GetTextEncoding(), 2);
    EXPECT_TRUE(c.GetImportDefs());
    EXPECT_EQ(c.GetMove().Y, 0);
    EXPECT_EQ(c.GetMove().X, 0);
    EXPECT_EQ(c.GetZoom(), 1.0);
    EXPECT_EQ(c.GetHeightKoefTxt(), 0.75);
    EXPECT_EQ(c.GetWidthKoefTxt(), 0.5);
    EXPECT_EQ(c.GetMoveYKoefTxt(), 0.1);
    EXPECT_EQ(c.GetMoveXKoefTxt(), 0.1);
    EXPECT_EQ(c.GetGlobalCollisionDef(), gcsRequest);
    EXPECT_EQ(c.GetNewIdtMethod(), nimUnique);

    // The name in the first link must get lost on the way, since a link is stored as two numbers.
    // 65535 is the highest level the 16-bit number can hold.
    c.SetLevelLinks({{5, 12, u("jméno se neukládá")}, {63, 65535, QString()}});
    c.SetZoom(2.5);
    c.SetGlobalCollisionDef(gcsSkipAll);
    c.SetNewIdtMethod(nimFree);
    c.SaveConfiguration(cfg, u("TfrmImportDgnToGrf"));
    const QString section = u("TfrmImportDgnToGrf\\Controller");
    // Checks each key by its exact name, including the two whose names contain a backslash. A
    // renamed key would make stored settings fall back to their defaults.
    for (const char* key : {"SourceFileName", "LevelLinks", "SelectedLevels", "SelectedKinds", "TestWorkingRect",
                            "TextEncoding", "ImportDefs", "Move\\Y", "Move\\X", "Zoom", "HeightKoefTxt",
                            "WidthKoefTxt", "MoveYKoefTxt", "MoveXKoefTxt", "GlobalCollisionDef", "NewIdtMethod"})
        EXPECT_TRUE(cfg->KeyExists(section, u(key))) << key;
    EXPECT_EQ(cfg->ReadstringArray(section, u("LevelLinks"), {}), (TStringDynArray{u("5=12"), u("63=65535")}));
    // A second controller reads the values back, so nothing can be left over from the one that
    // saved them.
    TImportDgnToGrfController back;
    back.LoadConfiguration(cfg, u("TfrmImportDgnToGrf"));
    EXPECT_EQ(back.GetLevelLinks(), (TDgnLevelLinks{{5, 12, QString()}, {63, 65535, QString()}}));
    EXPECT_EQ(back.GetZoom(), 2.5);
    EXPECT_EQ(back.GetGlobalCollisionDef(), gcsSkipAll);
    EXPECT_EQ(back.GetNewIdtMethod(), nimFree);
}

// Text is a link as the configuration stores it. The two numbers are the levels expected from it,
// on the drawing's side and on the active file's side.
struct TLinkTextCase
{
    const char* Name;
    const char* Text;
    int DgnLevel;
    int GrfLevel;
};

void PrintTo(const TLinkTextCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

class DgnLevelLinkText : public testing::TestWithParam<TLinkTextCase>
{
};

// Malformed text must still give a link and not raise. The name stays empty because the text has
// no place for it.
TEST_P(DgnLevelLinkText, ReadAsStored)
{
    const TLinkTextCase& c = GetParam();
    const TDgnLevelLinkRec link = DgnLevelLinkFromText(QString::fromUtf8(c.Text));
    EXPECT_EQ(link.DGNLevel, c.DgnLevel);
    EXPECT_EQ(link.GrfLevel, c.GrfLevel);
    EXPECT_TRUE(link.GrfName.isEmpty());
}

// The first and the last part count: "5=7=12" gives 5 and 12, and "9" is both parts at once, so 9
// goes to 9. A part that is no number becomes 0, and so do 300 and 70000, which are out of range
// for their levels.
INSTANTIATE_TEST_SUITE_P(Table, DgnLevelLinkText,
                         testing::Values(TLinkTextCase{"plain", "5=12", 5, 12},
                                         TLinkTextCase{"two_signs", "5=7=12", 5, 12},
                                         TLinkTextCase{"no_sign", "9", 9, 9},
                                         TLinkTextCase{"not_a_number", "x=12", 0, 12},
                                         TLinkTextCase{"too_large", "300=70000", 0, 0}),
                         [](const testing::TestParamInfo<TLinkTextCase>& I) { return std::string(I.param.Name); });

} // namespace dgnimporttogrftest
