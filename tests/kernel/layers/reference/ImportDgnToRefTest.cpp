// The import of design files into a reference file over a real store, with
// drawings laid byte by byte in a temporary folder and their dBase tables
// written through shapelib: the pre-read, the objects on the linked levels
// with their numbers, times and users, the selections, the working
// territory, the text coding, the palette and the cell definitions, the
// linked records in the file's external tables, names from the catalogue
// that reach out of the drawing's folder, the failures, the closing
// information with the attach step, and the configuration.
#include "RefImportFixture.h"

#include "kernel/base/services/LayerMgr.h"
#include "kernel/definitions/ObjLinkTable.h"
#include "kernel/definitions/ObjPalette.h"
#include "kernel/definitions/ObjPointDef.h"
#include "kernel/exchange/dgn/DgnFixtures.h"
#include "kernel/exchange/dgn/DgnLinkFixtures.h"
#include "kernel/exchange/shp/DgnLinkDbFile.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/dbf/IdaDbfDriver.h"
#include "kernel/layers/reference/ImportDgnToRefController.h"
#include "kernel/layers/reference/LayerRef.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjTextIntf.h"
#include "support/ProgressLines.h"
#include "support/StoreFile.h"

#include <QDir>
#include <QTemporaryDir>

#include <functional>
#include <ostream>

namespace importdgntoreftest {

using namespace reftest;
using namespace dgnfixtures;
using namespace dgnlinkfixtures;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// A display that keeps the lines and interrupts the run at its Nth step.
class TStoppingLines : public karbo::test::TProgressLines
{
public:
    // Step counts calls of ProgressSetTo across the dialogs this display creates, starting from 1.
    explicit TStoppingLines(int Step) : FStep(Step) {}
    class TDialog : public karbo::test::TProgressLines::TDialog
    {
    public:
        // Left refers to the display's own counter, so several dialogs count down together and the
        // display has to outlive them.
        TDialog(QStringList& Lines, int& Left) : karbo::test::TProgressLines::TDialog(Lines), FLeft(Left) {}
        void ProgressSetTo(int) override
        {
            // With a step of 2 the first call leaves 1 and the second reaches 0 and interrupts.
            // Later calls go below zero, so the interruption is asked for once.
            if (--FLeft == 0)
                ::ProgressInterrupt();
        }

    private:
        int& FLeft;
    };
    // Hands over the display's own list, so the dialog's lines can be read from the display after
    // the dialog is gone.
    std::unique_ptr<IProgressDialog> CreateDialog() override { return std::make_unique<TDialog>(Lines, FStep); }

private:
    // Counted down in place, so one object serves for one interruption; a second run needs a new
    // one.
    int FStep;
};

// A controller whose write of the Nth object fails.
class TFailingWrite : public TImportDgnToRefController
{
public:
    // Counts from 1. The initial 0 never matches, because the counter is raised before it is
    // compared, so by default no write fails.
    int FailAt = 0;

protected:
    bool WriteObject(const IGrfObjectPtr& Obj) override
    {
        // The failing call returns without reaching the base class, so the object is not stored
        // and the import sees a plain refusal.
        return ++FCalls == FailAt ? false : TImportDgnToRefController::WriteObject(Obj);
    }

private:
    int FCalls = 0;
};

// Entities of the linked drawings: streets ("Ulice.DBF", CP1250) and a
// table named to reach out of the folder.
constexpr uint16_t StreetEntity = 10;
constexpr uint16_t OutsideEntity = 40;
// In the drawing's units, 1000 to a metre: the point stands for 1000 m and 2000 m.
constexpr int X = 1000000, Y = 2000000;

class ImportDgnToRef : public RefImportFixture
{
public:
    void SetUp() override
    {
        RefImportFixture::SetUp();
        // The drawings get a folder of their own so that the temporary folder above it can hold a
        // file which a name like "../tajne" would reach.
        ASSERT_TRUE(QDir(Dir.path()).mkdir(u("vykresy")));
    }

    // The drawings' folder, below the temporary folder.
    QString Folder() const { return Dir.filePath(u("vykresy")); }
    QString Drawing(const QByteArray& Data, const QString& Name = u("vykres.dgn"))
    {
        const QString path = QDir(Folder()).filePath(Name);
        EXPECT_TRUE(WriteFile(path, Data));
        return path;
    }
    // Returns a controller ready to import into "mapa". A test can pass its own object, such as
    // one of a derived class, to have it set up the same way.
    std::shared_ptr<TImportDgnToRefController> Controller(const QString& File,
                                                         std::shared_ptr<TImportDgnToRefController> C = nullptr)
    {
        if (!C)
            C = std::make_shared<TImportDgnToRefController>();
        // An empty storage gives the default settings. It has to come before the setters, as
        // loading afterwards would overwrite them.
        C->LoadConfiguration(TMapCfgStorage::Create(), u("TfrmImportDgnToRef"));
        C->SetSourceFileName(File);
        C->SetDestTableName(u("mapa"));
        // The territory check and the external tables are on by default; they are switched off
        // here and turned on by the tests that are about them.
        C->SetTestWorkingRect(false);
        C->SetImportExternalDb(false);
        return C;
    }
    // Opens and closes the file on each call, so the list shows what is stored at that moment. A
    // file that cannot be opened gives an empty list.
    QList<IGrfObjectPtr> Objects(const QString& Table = u("mapa"))
    {
        QList<IGrfObjectPtr> out;
        if (const IGrfFilePtr file = OpenFile(Table)) {
            file->ReadObjects(pmNone, QString(), [&](const IGrfObjectPtr& O) { out << O; });
            file->Close();
        }
        return out;
    }
    // "kind:level" of every object, in the file's order.
    QStringList KindsAndLevels(const QString& Table = u("mapa"))
    {
        QStringList out;
        for (const IGrfObjectPtr& o : Objects(Table))
            out << QStringLiteral("%1:%2").arg(o->GetKind()).arg(o->GetLevel());
        return out;
    }
    // Reads a single definition object from "mapa". Null means that the file could not be opened
    // or does not hold the object, which some tests expect.
    template <class T>
    std::shared_ptr<T> Def(uint8_t Kind = T::Kind, int32_t Number = 0)
    {
        const IGrfFilePtr file = OpenFile(u("mapa"));
        auto def = NewMapObject<T>();
        const bool read = file && file->ObjectRead(TGrfIdt::Make(Kind, 0, 0, Number), def);
        if (file)
            file->Close();
        return read ? def : nullptr;
    }
    // "Kind.Level.Specif.Number NAZEV" of every record of an external table.
    QStringList Records(const QString& Table)
    {
        // A missing table and a table that will not open each give a marked line instead of an
        // empty list, so a failed comparison tells which of them happened.
        if (!Store->Ida->TableExists(u("Local"), Db, Table))
            return {u("<none>")};
        TIdaError error;
        const IDgnLinkDbFilePtr file = TDgnLinkDbFile::Open(u("Local"), Db, Table, {}, false, error);
        if (!file)
            return {u("<unopened> ") + IdaErrorToStr(error)};
        QStringList out;
        const IidaDataSourcePtr ds = file->GetDataSource();
        TidaRecordBuffer rec(ds);
        for (bool on = ds->First(); on; on = ds->Next()) {
            ds->RecordRead(rec.Data(), true);
            out << QStringLiteral("%1.%2.%3.%4 %5")
                       .arg(ds->GetValue(rec.Data(), u("Kind")).toInt())
                       .arg(ds->GetValue(rec.Data(), u("Level")).toInt())
                       .arg(ds->GetValue(rec.Data(), u("Specif")).toInt())
                       .arg(ds->GetValue(rec.Data(), u("Number")).toInt())
                       .arg(ds->GetValue(rec.Data(), u("NAZEV")).toString().trimmed());
        }
        file->Close();
        return out;
    }
    QStringList Tables()
    {
        QStringList tables;
        Store->Ida->TableList(u("Local"), Db, tables);
        return tables;
    }
    // Warnings and errors are told apart by the icon tag in the progress line, so a changed icon
    // number would empty these lists.
    QStringList Warnings() const { return Lines->Lines.filter(u("<icon=491>")); }
    QStringList Errors() const { return Lines->Lines.filter(u("<icon=157>")); }
    // Text for failure messages: the progress lines first, then the message boxes.
    std::string Said() const { return (Lines->Lines + ShownTexts()).join(u("\n")).toStdString(); }

    // Two line strings of street 1 and a line of street 2, all on level 5,
    // and a line without link on level 9.
    QByteArray LinkedDrawing() const
    {
        // Streets are tied by entity number and record key. Key 1 is used twice, so that one
        // source record has to serve two objects.
        QByteArray d = Seed();
        d += WithLink(Vertices(4, {{X, Y}, {X + 1000, Y + 2000}}, {.Level = 5}), StreetEntity, 1);
        d += WithLink(Vertices(4, {{X, Y + 10}, {X + 1000, Y + 2010}}, {.Level = 5}), StreetEntity, 1);
        d += WithLink(Line({X, Y}, {X + 500, Y + 700}, {.Level = 5}), StreetEntity, 2);
        d += Line({X, Y}, {X + 300, Y + 300}, {.Level = 9});
        return d + EndOfDesign();
    }
    void WriteStreets()
    {
        // The catalogue turns entity 10 into the table name "Ulice"; without it the links in the
        // drawing lead nowhere.
        WriteCatalogue(QDir(Folder()).filePath(u("MSCATLOG.DBF")), {{StreetEntity, u("Ulice")}});
        WriteDbf(QDir(Folder()).filePath(u("Ulice.DBF")), {u("NAZEV")},
                 {{1, {u("Příčná ulice")}}, {2, {u("Žižkova třída")}}}, 87, "CP1250", cpWin1250);
    }

    // Kept for the tests that need offsets into the drawing, as for cutting it inside a named
    // element.
    TDrawing Standard = StandardDrawing();
};

// ---- pre-read ----

struct TPrereadCase
{
    const char* Name;
    // A function, so the bytes are laid when the case runs and not when the table of cases is
    // registered.
    std::function<QByteArray()> Data;
    std::function<void(TImportDgnToRefController&)> Check;
};
void PrintTo(const TPrereadCase& C, std::ostream* Os) { *Os << C.Name; }

class ImportDgnToRefPreread : public ImportDgnToRef, public testing::WithParamInterface<TPrereadCase>
{
};

TEST_P(ImportDgnToRefPreread, LearnsWhatTheWizardShows)
{
    // The case supplies both the drawing and the check; the body just makes sure that the reading
    // ahead succeeded before the check looks at its results.
    const auto c = Controller(Drawing(GetParam().Data()));
    ASSERT_TRUE(c->Preread()) << Said();
    GetParam().Check(*c);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ImportDgnToRefPreread,
    testing::Values(
        TPrereadCase{"standard_drawing",
                     [] { return StandardDrawing().Data; },
                     [](TImportDgnToRefController& C) {
                         EXPECT_EQ(C.GetKinds(), (tSetOfDgnKind{2, 3, 4, 6, 12, 14}));
                         EXPECT_EQ(C.GetLevels(),
                                   (TDgnLevels{{5, u("Silnice"), 3}, {7, u("Budovy"), 2}, {9, u("???"), 1}}));
                         EXPECT_EQ(C.GetDefCount(), 0);
                         EXPECT_EQ(C.GetCoordKind(), ckPositive);
                         EXPECT_DOUBLE_EQ(C.GetRect().P1.Y, 1000);
                         EXPECT_DOUBLE_EQ(C.GetRect().P2.X, 2004);
                         ASSERT_TRUE(C.SrcPalette());
                         // The mask drops the top byte, so just the colour itself is compared:
                         // 0x0A, 0x14 and 0x1E are 10, 20 and 30.
                         EXPECT_EQ(C.SrcPalette()->GetPalette().value(0).Color & 0xFFFFFF, 0x0A141Eu);
                     }},
        TPrereadCase{"level_names_short_and_two_definitions",
                     []() -> QByteArray {
                         return Seed() + SharedCellDefinition(u("ZNAK"), 200) + SharedCellDefinition(u("BOD"), 100) +
                                Line({X, Y}, {X + 10, Y + 10}, {.Level = 2}) +
                                LevelNames({{2, u("Doprava\\Silnice")}}) + EndOfDesign();
                     },
                     [](TImportDgnToRefController& C) {
                         // Of the long name "Doprava\Silnice" the part after the backslash is
                         // kept. The two cell definitions are counted apart and do not add to the
                         // level's count of 1.
                         EXPECT_EQ(C.GetLevels(), (TDgnLevels{{2, u("Silnice"), 1}}));
                         EXPECT_EQ(C.GetDefCount(), 2);
                     }},
        TPrereadCase{"all_at_or_below_zero_is_the_third_quadrant",
                     []() -> QByteArray { return Seed() + Line({-1000, -2000}, {-500, -100}, {.Level = 2}) + EndOfDesign(); },
                     [](TImportDgnToRefController& C) {
                         EXPECT_EQ(C.GetCoordKind(), ckNegative);
                         // Without a colour table the standard colours stay.
                         auto standard = NewMapObject<TObjPalette>();
                         // Filled by the same function the controller is expected to have used, so
                         // the test does not repeat the colours.
                         FillStandardDgnPalette(*standard);
                         ASSERT_TRUE(C.SrcPalette());
                         EXPECT_EQ(C.SrcPalette()->GetPalette(), standard->GetPalette());
                     }},
        TPrereadCase{"nothing_importable_gives_the_empty_extent",
                     []() -> QByteArray { return Seed() + LevelNames({{2, u("Prázdná")}}) + EndOfDesign(); },
                     [](TImportDgnToRefController& C) {
                         EXPECT_TRUE(C.GetKinds().IsEmpty());
                         EXPECT_TRUE(C.GetLevels().isEmpty());
                         EXPECT_TRUE(C.GetRect().P1 == TMapCoordF() && C.GetRect().P2 == TMapCoordF());
                         // The empty extent lies at zero, which falls under the "at or below zero"
                         // case.
                         EXPECT_EQ(C.GetCoordKind(), ckNegative);
                     }}),
    [](const testing::TestParamInfo<TPrereadCase>& I) { return std::string(I.param.Name); });

TEST_F(ImportDgnToRef, ARepeatedPrereadCountsTheDefinitionsOnce)
{
    const auto c = Controller(Drawing(Seed() + SharedCellDefinition(u("ZNAK"), 200) + EndOfDesign()));
    ASSERT_TRUE(c->Preread());
    // The second reading has to start from nothing; if it added to the first, the count would be
    // 2.
    ASSERT_TRUE(c->Preread());
    EXPECT_EQ(c->GetDefCount(), 1);
}

TEST_F(ImportDgnToRef, AnInterruptedOrDamagedPrereadKeepsNothing)
{
    const auto c = Controller(Drawing(Standard.Data));
    {
        // Interrupts at the second progress step, when the reading has begun but is not finished.
        auto stopping = std::make_shared<TStoppingLines>(2);
        // Lives in an inner block so that the fixture's own display is back before the damaged
        // drawing is read; Errors() looks at that one.
        const TProgressPresenterScope scope(stopping);
        EXPECT_FALSE(c->Preread());
    }
    // What the first steps had gathered must be gone too, otherwise the wizard would offer a
    // partial list of levels and kinds.
    EXPECT_TRUE(c->GetKinds().IsEmpty());
    EXPECT_TRUE(c->GetLevels().isEmpty());
    EXPECT_FALSE(c->SrcPalette());
    // Cut 30 bytes after the start of the "chain" element, so complete elements come before the
    // damage.
    const auto d = Controller(Drawing(Standard.Data.left(Standard.offsetOf(u("chain")) + 30), u("poskozeny.dgn")));
    EXPECT_FALSE(d->Preread());
    ASSERT_EQ(Errors().size(), 1) << Said();
    EXPECT_TRUE(Errors().value(0).contains(u("DGN soubor je poškozen"))) << Said();
}

// ---- the objects ----

// The reference file is made inside the run: a run that breaks half way (or
// is killed) leaves no new, empty file behind, and one that was there keeps
// what it held.
TEST_F(ImportDgnToRef, ARunThatBreaksHalfWayLeavesNoNewFileAndTheNextRunMakesIt)
{
    const QString drawing = Drawing(Standard.Data);
    {
        const auto c = Controller(drawing);
        ASSERT_TRUE(c->Preread());
        c->SetLevelLinks({{5, 20, u("Silnice")}, {7, 30, u("Budovy")}});
        // Declines the question at the end of a run about attaching the file to the table of
        // reference files.
        Answer = false;
        // This display makes the import break down part way, after the drawing has been read ahead
        // without trouble.
        const TProgressPresenterScope scope(std::make_shared<karbo::test::TFailingLines>(3));
        c->Import();
        EXPECT_EQ(c->LastResult(), lrError);
        EXPECT_EQ(c->DestCount(), 0);
    }
    EXPECT_FALSE(Store->Ida->TableExists(u("Local"), Db, u("mapa"))) << Said();
    const auto c = Controller(drawing);
    ASSERT_TRUE(c->Preread());
    c->SetLevelLinks({{5, 20, u("Silnice")}, {7, 30, u("Budovy")}});
    Answer = false;
    c->Import();
    ASSERT_EQ(c->LastResult(), lrOK) << Said();
    EXPECT_EQ(Objects().size(), 6);
    const int kept = int(Objects().size());
    {
        const auto again = Controller(drawing);
        ASSERT_TRUE(again->Preread());
        again->SetLevelLinks({{5, 20, u("Silnice")}, {7, 30, u("Budovy")}});
        // Emptying was asked for and the run then broke, so the old objects must come back: the
        // count stays at the 6 of the run before.
        again->SetClearDestFile(true);
        const TProgressPresenterScope scope(std::make_shared<karbo::test::TFailingLines>(3));
        again->Import();
        EXPECT_EQ(again->LastResult(), lrError);
    }
    EXPECT_EQ(int(Objects().size()), kept);
}

TEST_F(ImportDgnToRef, ObjectsLandOnTheLinkedLevelsNumberedAndStampedAndTheLevelTableIsMerged)
{
    // The file exists beforehand with level 20 under another name and a level 1 that the import
    // does not touch. This shows the merge: 20 is renamed, 30 is added and 1 stays.
    MakeFile(u("mapa"), {{20, u("Staré jméno")}, {1, u("Jiná")}});
    const auto c = Controller(Drawing(Standard.Data));
    ASSERT_TRUE(c->Preread());
    c->SetLevelLinks({{5, 20, u("Silnice")}, {7, 30, u("Budovy")}});
    Answer = false;
    c->Import();
    ASSERT_EQ(c->LastResult(), lrOK) << Said();
    EXPECT_TRUE(Errors().isEmpty()) << Said();
    QMap<int, QList<int>> numbersPerLevel;
    for (const IGrfObjectPtr& o : Objects()) {
        numbersPerLevel[o->GetLevel()] << o->GetNumber();
        EXPECT_EQ(o->GetSpecif(), 0);
        // The expected time comes from the fixture, not from the clock, so the comparison can be
        // exact.
        EXPECT_EQ(o->GetCreationTime(), RefAsc->Time);
        EXPECT_EQ(o->GetUpdateTime(), RefAsc->Time);
        EXPECT_EQ(o->GetCreationUser(), Admin->User);
        EXPECT_EQ(o->GetUpdateUser(), Admin->User);
        EXPECT_EQ(o->GetTableExtDbCount(), 0);
    }
    // Level 5: line, line string, chain; level 7: shape, complex shape; the
    // cell on level 9 has no link and lands on 0.
    EXPECT_EQ(numbersPerLevel.keys(), (QList<int>{0, 20, 30}));
    EXPECT_EQ(numbersPerLevel[20].size(), 3);
    EXPECT_EQ(numbersPerLevel[30].size(), 2);
    EXPECT_EQ(numbersPerLevel[0].size(), 1);
    EXPECT_EQ(c->DestCount(), 6);
    const auto levels = Def<TObjLevels>();
    ASSERT_TRUE(levels);
    EXPECT_EQ(levels->GetLevelName(20), u("Silnice"));
    EXPECT_EQ(levels->GetLevelName(30), u("Budovy"));
    EXPECT_EQ(levels->GetLevelName(1), u("Jiná"));
    EXPECT_TRUE(Lines->Lines.contains(u("<icon=40> Import úspěšně dokončen.<br>Naimportováno 6 objektů"))) << Said();

    // A second run numbers on after the first.
    const auto again = Controller(c->GetSourceFileName());
    // No reading ahead this time: the import must work from the drawing's name and the settings
    // alone.
    again->SetLevelLinks({{5, 20, u("Silnice")}});
    // Kind 3 of the drawing is the plain line, stored as an object of kind 2. Level 20 already
    // holds numbers 1 to 3, so the single new line must become 4.
    again->SetSelectedKinds({3});
    again->Import();
    QList<int> lines;
    for (const IGrfObjectPtr& o : Objects())
        if (o->GetKind() == 2 && o->GetLevel() == 20)
            lines << o->GetNumber();
    // Sorted first, so the test does not depend on the order in which the file returns its
    // objects.
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (QList<int>{1, 2, 3, 4}));
}

struct TSelectCase
{
    const char* Name;
    tSetOfDgnKind Kinds;
    TByteSet Levels;
    // Expected both in the stored file and in the controller's own count.
    int Count;
};
void PrintTo(const TSelectCase& C, std::ostream* Os) { *Os << C.Name; }

class ImportDgnToRefSelect : public ImportDgnToRef, public testing::WithParamInterface<TSelectCase>
{
};

TEST_P(ImportDgnToRefSelect, OnlyTheChosenKindsAndLevels)
{
    // The selections are set straight after the configuration, with no reading ahead that could
    // change them.
    const auto c = Controller(Drawing(Standard.Data));
    c->SetSelectedKinds(GetParam().Kinds);
    c->SetSelectedLevels(GetParam().Levels);
    Answer = false;
    c->Import();
    EXPECT_EQ(c->LastResult(), lrOK) << Said();
    EXPECT_EQ(Objects().size(), GetParam().Count);
    EXPECT_EQ(c->DestCount(), GetParam().Count);
}

// The two kinds in lines_only match one element each, a line and a line string. An empty level
// selection imports nothing, yet the run still ends with lrOK. In not_importable_kind the 37 is
// passed over without an error and the one line on level 5 remains.
INSTANTIATE_TEST_SUITE_P(Table, ImportDgnToRefSelect,
                         testing::Values(TSelectCase{"all", DgnImportableKinds(), TByteSet{5, 7, 9}, 6},
                                         TSelectCase{"lines_only", tSetOfDgnKind{3, 4}, TByteSet{5, 7, 9}, 2},
                                         TSelectCase{"level_7_only", DgnImportableKinds(), TByteSet{7}, 2},
                                         TSelectCase{"no_level_selected", DgnImportableKinds(), TByteSet{}, 0},
                                         TSelectCase{"not_importable_kind", tSetOfDgnKind{3, 37}, TByteSet{5}, 1}),
                         [](const testing::TestParamInfo<TSelectCase>& I) { return std::string(I.param.Name); });

TEST_F(ImportDgnToRef, TheWorkingTerritoryKeepsOnlyObjectsWhollyInside)
{
    QByteArray d = Seed();
    d += Line({X, Y}, {X + 1000, Y + 1000}, {.Level = 2});      // inside
    d += Line({X, Y}, {X + 50000, Y + 50000}, {.Level = 2});    // reaches out
    d += Line({X + 90000, Y + 90000}, {X + 91000, Y + 91000}, {.Level = 2}); // outside
    d += EndOfDesign();
    const auto c = Controller(Drawing(d));
    // Map Y is the drawing's X: 1000 m to 1010 m, and 2000 m to 2010 m.
    RefAsc->Working = TMapRectF(TMapCoordF(999, 1999), TMapCoordF(1010, 2010));
    c->SetTestWorkingRect(true);
    Answer = false;
    c->Import();
    EXPECT_EQ(c->DestCount(), 1) << Said();
    c->SetTestWorkingRect(false);
    c->Import();
    // The second run imports all three lines. A result of 4 would mean that the count had been
    // carried over from the run before.
    EXPECT_EQ(c->DestCount(), 3);
}

struct TTextCase
{
    const char* Name;
    int Encoding;
    QString Expected;
};
void PrintTo(const TTextCase& C, std::ostream* Os) { *Os << C.Name; }

class ImportDgnToRefText : public ImportDgnToRef, public testing::WithParamInterface<TTextCase>
{
};

// The byte string is written in two pieces because a hex escape takes in every hex digit after it:
// unsplit, the letter e would become part of the first escape.
TEST_P(ImportDgnToRefText, ConvertedOnlyFromLatin2)
{
    // "Řeška" in code table 4 (CP852), as the active file's DGN import reads
    // it too: Ř 0xFC, e, š 0xE7, k, a.
    const auto c = Controller(
        Drawing(Seed() + Text({X, Y}, QByteArray("\xFC" "e\xE7ka", 5), {.Level = 4}) + EndOfDesign()));
    c->SetTextEncoding(GetParam().Encoding);
    Answer = false;
    c->Import();
    const QList<IGrfObjectPtr> objects = Objects();
    ASSERT_EQ(objects.size(), 1) << Said();
    // Cast to the text interface, so the test does not depend on which class the import stores.
    const auto text = std::dynamic_pointer_cast<IObjText>(objects[0]);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->GetText(), GetParam().Expected);
}

// The same five bytes under two settings: with 4 they are converted and give "Řeška", with 2 they
// stay as read and give "üeçka".
INSTANTIATE_TEST_SUITE_P(Table, ImportDgnToRefText,
                         testing::Values(TTextCase{"latin2_converted", 4, QStringLiteral("Řeška")},
                                         // As read: the bytes taken in Windows-1250.
                                         TTextCase{"windows_1250_as_read", 2, QStringLiteral("üeçka")}),
                         [](const testing::TestParamInfo<TTextCase>& I) { return std::string(I.param.Name); });

TEST_F(ImportDgnToRef, TheDrawingsPaletteIsWrittenOrEverythingIsRemappedToTheDefaultOne)
{
    const QString file = Drawing(Seed() + ColourTable({10, 20, 30}) + SharedCellDefinition(u("ZNAK"), 200) +
                                 Line({X, Y}, {X + 1000, Y + 1000}, {.Level = 2, .Color = 1}) + EndOfDesign());
    const auto c = Controller(file);
    ASSERT_TRUE(c->Preread());
    Answer = false;
    c->Import();
    const auto written = Def<TObjPalette>();
    ASSERT_TRUE(written);
    // With the palette imported, the file holds the drawing's palette unchanged, and so the line
    // can keep its index 1.
    EXPECT_EQ(written->GetPalette(), c->SrcPalette()->GetPalette());
    const auto drawnLine = std::dynamic_pointer_cast<TObjLine>(Objects().value(0));
    ASSERT_TRUE(drawnLine);
    EXPECT_EQ(drawnLine->GetLineColor(), TPaletteColor(1));

    // The drawing's colour 1 is (10, 20, 30); the default palette's nearest
    // to it is what the line gets.
    const auto d = Controller(file);
    ASSERT_TRUE(d->Preread());
    d->SetImportPalette(false);
    // The first run's line has to go, as otherwise the first object read back could be that one
    // with its old colour.
    d->SetClearDestFile(true);
    d->Import();
    auto standard = NewMapObject<TObjPalette>();
    standard->LoadDefault();
    const auto remapped = Def<TObjPalette>();
    ASSERT_TRUE(remapped);
    EXPECT_EQ(remapped->GetPalette(), standard->GetPalette());
    const auto line = std::dynamic_pointer_cast<TObjLine>(Objects().value(0));
    ASSERT_TRUE(line);
    // The expected index comes from the same palette change applied to a bare line, so the test
    // need not name an entry of the default palette.
    auto expected = NewMapObject<TObjLine>();
    expected->SetLineColor(TPaletteColor(1));
    expected->ChangePalette(d->SrcPalette()->GetPalette(), standard->GetPalette());
    EXPECT_EQ(line->GetLineColor(), expected->GetLineColor());
    // If the nearest default colour also had index 1, the comparison above would pass even without
    // remapping.
    EXPECT_NE(line->GetLineColor(), TPaletteColor(1)) << "the fixture's colour must move";
}

TEST_F(ImportDgnToRef, CellDefinitionsBecomePointDefinitionsOnlyWhenAsked)
{
    const QString file = Drawing(Seed() + SharedCellDefinition(u("ZNAK"), 200) + EndOfDesign());
    // Tells whether there is a point definition at all, as 1 or 0; it does not count them.
    const auto count = [&] {
        int n = 0;
        if (const IGrfFilePtr f = OpenFile(u("mapa"))) {
            // Zero parts match any number.
            n = f->ObjectExists(tObjPointDef::Kind, 0, 0, 0) ? 1 : 0;
            f->Close();
        }
        return n;
    };
    Answer = false;
    const auto off = Controller(file);
    // The run without definitions goes first. In the other order a definition from the earlier run
    // would still be in the file.
    off->SetImportDefs(false);
    off->Import();
    EXPECT_EQ(count(), 0) << Said();
    const auto on = Controller(file);
    on->Import();
    EXPECT_EQ(count(), 1) << Said();
}

// ---- external records ----

TEST_F(ImportDgnToRef, LinkedRecordsGoIntoTheFilesExternalTableWithTheObjectsIdentity)
{
    WriteStreets();
    const auto c = Controller(Drawing(LinkedDrawing()));
    c->SetImportExternalDb(true);
    // Level 5 goes to 3, which is the second part of the identities expected below.
    c->SetLevelLinks({{5, 3, u("Ulice")}});
    Answer = false;
    c->Import();
    ASSERT_EQ(c->LastResult(), lrOK) << Said();
    // Two objects share street 1, so its record is copied twice, once under each object's
    // identity. The source key 1 or 2 does not appear; the last part is the object's own number.
    EXPECT_EQ(Records(u("mapa_Ulice")),
              (QStringList{u("2.3.0.1 Příčná ulice"), u("2.3.0.2 Příčná ulice"), u("2.3.0.3 Žižkova třída")}));
    int linked = 0;
    for (const IGrfObjectPtr& o : Objects())
        if (o->GetTableExtDbCount() == 1 && o->GetTableExtDbLink(0) == u("mapa_Ulice"))
            ++linked;
    // Three of the four objects; the line on level 9 has no link in the drawing.
    EXPECT_EQ(linked, 3);
    const auto links = Def<TObjLinkDbTable>();
    ASSERT_TRUE(links);
    ASSERT_EQ(links->GetLinkCount(), 1);
    // The name is the destination table, an underscore and the name from the catalogue. It serves
    // both as the link's name and as the name of the table it leads to.
    EXPECT_EQ(links->GetLinkName(0), u("mapa_Ulice"));
    EXPECT_EQ(links->GetLinkTableName(0), u("mapa_Ulice"));
}

TEST_F(ImportDgnToRef, EmptyingEmptiesEachExternalTableOnceBeforeItsFirstRecord)
{
    WriteStreets();
    const QString file = Drawing(LinkedDrawing());
    Answer = false;
    for (int run = 0; run < 2; ++run) {
        const auto c = Controller(file);
        c->SetImportExternalDb(true);
        c->SetLevelLinks({{5, 3, u("Ulice")}});
        c->Import();
    }
    // Without emptying, the second run appends its three records to the first three.
    EXPECT_EQ(Records(u("mapa_Ulice")).size(), 6);
    const auto c = Controller(file);
    c->SetImportExternalDb(true);
    c->SetLevelLinks({{5, 3, u("Ulice")}});
    c->SetClearDestFile(true);
    c->Import();
    // Three records are left, not one. Emptying the table before each record would keep the last
    // alone, and not emptying it would leave nine. The object numbers start from 1 again.
    EXPECT_EQ(Records(u("mapa_Ulice")),
              (QStringList{u("2.3.0.1 Příčná ulice"), u("2.3.0.2 Příčná ulice"), u("2.3.0.3 Žižkova třída")}));
    EXPECT_EQ(Objects().size(), 4);
}

TEST_F(ImportDgnToRef, WithoutTheCatalogueNoExternalTableAndNoLinkTable)
{
    const auto c = Controller(Drawing(LinkedDrawing()));
    c->SetImportExternalDb(true);
    Answer = false;
    c->Import();
    // The links cannot be followed, but the four objects are imported all the same.
    EXPECT_EQ(c->DestCount(), 4) << Said();
    EXPECT_FALSE(Tables().contains(u("mapa_Ulice"), Qt::CaseInsensitive));
    EXPECT_FALSE(Def<TObjLinkDbTable>());
}

TEST_F(ImportDgnToRef, ATableNameReachingOutOfTheFolderIsRefusedAndNothingOutsideIsRead)
{
    // A table that a path from the catalogue would reach, beside the folder.
    WriteDbf(Dir.filePath(u("tajne.dbf")), {u("NAZEV")}, {{1, {u("cizí")}}}, 87, "CP1250", cpWin1250);
    // Entity 40 gets a name with a path that leads to the table written above, which does exist.
    // The refusal must therefore come from the name and not from a missing file.
    WriteCatalogue(QDir(Folder()).filePath(u("MSCATLOG.DBF")), {{StreetEntity, u("Ulice")}, {OutsideEntity, u("../tajne")}});
    WriteDbf(QDir(Folder()).filePath(u("Ulice.DBF")), {u("NAZEV")}, {{1, {u("Příčná ulice")}}}, 87, "CP1250",
             cpWin1250);
    QByteArray d = Seed();
    // Two elements use the refused table and one the proper one, so the test sees both a repeated
    // refusal and an ordinary link beside it.
    d += WithLink(Line({X, Y}, {X + 10, Y + 10}, {.Level = 5}), OutsideEntity, 1);
    d += WithLink(Line({X, Y}, {X + 20, Y + 20}, {.Level = 5}), OutsideEntity, 1);
    d += WithLink(Line({X, Y}, {X + 30, Y + 30}, {.Level = 5}), StreetEntity, 1);
    d += EndOfDesign();
    const QString file = Drawing(d);
    // Listed before the first run and compared at the end, to show that the import neither adds
    // files to the drawing's folder nor removes any.
    const QStringList before = QDir(Folder()).entryList(QDir::Files, QDir::Name);
    Answer = false;
    for (int run = 0; run < 2; ++run) {
        const auto c = Controller(file);
        c->SetImportExternalDb(true);
        c->Import();
        EXPECT_EQ(c->DestCount(), 3) << Said();
    }
    // Two runs with two such elements each give two warnings: the table is reported once in a run,
    // not once for an element.
    EXPECT_EQ(Warnings().filter(u("../tajne - neplatné jméno tabulky")).size(), 2) << Said();
    for (const QString& t : Tables())
        EXPECT_FALSE(t.contains(u("tajne"), Qt::CaseInsensitive)) << t.toStdString();
    // The proper link still works in both runs and adds one record in each.
    EXPECT_EQ(Records(u("mapa_Ulice")).size(), 2);
    // The temporary database over the folder is registered anew each time;
    // every file of the folder is still there.
    EXPECT_EQ(QDir(Folder()).entryList(QDir::Files, QDir::Name), before);
    EXPECT_TRUE(QFile::exists(Dir.filePath(u("tajne.dbf"))));
}

TEST_F(ImportDgnToRef, ALinkTableNameTheDatabaseRefusesSkipsTheLinkage)
{
    WriteCatalogue(QDir(Folder()).filePath(u("MSCATLOG.DBF")), {{StreetEntity, u("ul.i.ce")}});
    // The source table really exists under this name; it is the name of the destination table made
    // from it that the database does not accept.
    WriteDbf(QDir(Folder()).filePath(u("ul.i.ce.dbf")), {u("NAZEV")}, {{1, {u("a")}}}, 87, "CP1250", cpWin1250);
    const auto c = Controller(Drawing(Seed() + WithLink(Line({X, Y}, {X + 10, Y + 10}, {.Level = 5}), StreetEntity, 1) +
                                      EndOfDesign()));
    c->SetImportExternalDb(true);
    Answer = false;
    c->Import();
    EXPECT_EQ(c->DestCount(), 1) << Said();
    EXPECT_EQ(Warnings().filter(u("mapa_ul.i.ce - neplatné jméno tabulky")).size(), 1) << Said();
    // The -1 stands for a missing object, so it cannot be mistaken for an object without links,
    // which gives the expected 0.
    EXPECT_EQ(Objects().value(0) ? Objects().value(0)->GetTableExtDbCount() : -1, 0);
}

TEST_F(ImportDgnToRef, ADamagedCatalogueEndsOnlyTheExternalPart)
{
    // The file is there under the catalogue's name, unlike in the test without a catalogue, so
    // opening it fails and a message is due.
    WriteFile(QDir(Folder()).filePath(u("MSCATLOG.DBF")), QByteArray("\x03poskozeny katalog", 18));
    const auto c = Controller(Drawing(LinkedDrawing()));
    c->SetImportExternalDb(true);
    Answer = false;
    c->Import();
    // The trouble with the catalogue does not spoil the result: the run ends as a success with all
    // four objects.
    EXPECT_EQ(c->LastResult(), lrOK);
    EXPECT_EQ(c->DestCount(), 4) << Said();
    EXPECT_TRUE(ShownTexts().contains(u("Chyba otevření souboru MSCatlog"))) << Said();
}

// ---- failures and the end of the run ----

TEST_F(ImportDgnToRef, ADestinationThatIsNoGraphicFileEndsBeforeAnythingIsWritten)
{
    MakeTableOfNoGraphicFile(u("mapa"));
    // The streets and the link are in order, so a missing "mapa_Ulice" can be put down to the
    // destination and to nothing else.
    WriteStreets();
    const auto c = Controller(Drawing(LinkedDrawing()));
    c->SetImportExternalDb(true);
    c->Import();
    ASSERT_FALSE(Shown.isEmpty());
    EXPECT_TRUE(Shown[0].Msg.contains(u("mapa"))) << Said();
    EXPECT_EQ(c->DestCount(), 0);
    EXPECT_FALSE(Tables().contains(u("mapa_Ulice"), Qt::CaseInsensitive));
    // A run that did not get as far as writing must not offer to attach its file either.
    EXPECT_FALSE(ShownTexts().contains(u("Chcete importovaný soubor připojit do tabulky referenčních souborů?")));
}

TEST_F(ImportDgnToRef, AnObjectThatCannotBeWrittenIsReportedAndTheRunGoesOn)
{
    // Handed to Controller() below, which sets it up like an ordinary one; the refusal of the
    // second object comes from the overridden WriteObject.
    const auto c = std::make_shared<TFailingWrite>();
    c->FailAt = 2;
    Controller(Drawing(Standard.Data), c);
    c->SetLevelLinks({{5, 20, u("Silnice")}});
    Answer = false;
    c->Import();
    EXPECT_EQ(c->LastResult(), lrOK);
    // The standard drawing gives six objects and one is refused. Both the count and the file must
    // show 5, so the refused one is not counted as imported.
    EXPECT_EQ(c->DestCount(), 5);
    EXPECT_EQ(Objects().size(), 5);
    ASSERT_EQ(Errors().size(), 1) << Said();
    EXPECT_TRUE(Errors()[0].contains(u("<B>Objekt se nepodařilo zapsat!</B><BR>Objekt: <I>"))) << Said();
    EXPECT_TRUE(Errors()[0].contains(u("Soubor: <I>mapa</I>"))) << Said();
}

// Every element refused by the reference file: the run wrote nothing of
// what it was given, the file stays as it was and the error says so.
TEST_F(ImportDgnToRef, EveryObjectRefusedWritesNothingAndEndsWithAnErrorThatSaysSo)
{
    // An ordinary run first, so that there is a file with objects to lose.
    Answer = false;
    Controller(Drawing(Standard.Data))->Import();
    const int stored = int(Objects().size());
    ASSERT_GT(stored, 0);
    // The refusal is put into the database itself as a trigger, so the real writing path fails. It
    // covers kinds below 128; rows with a higher kind are still accepted.
    karbo::test::StoreFileExec(GrfFixture::Dir.path(),
                               u("CREATE TRIGGER refuse_objects BEFORE INSERT ON \"mapa\" WHEN NEW.\"Kind\" < 128 "
                                 "BEGIN SELECT RAISE(ABORT, 'odmítnuto'); END"));
    // Drops the lines of the first run, so that the errors counted below belong to the second.
    Lines->Lines.clear();
    const auto c = Controller(Drawing(Standard.Data));
    c->SetClearDestFile(true);
    c->Import();
    EXPECT_EQ(c->LastResult(), lrError);
    EXPECT_EQ(c->DestCount(), 0);
    // Although emptying was requested, the old objects are still there, because nothing new could
    // take their place.
    EXPECT_EQ(int(Objects().size()), stored);
    const QStringList errors = Errors();
    // One error for each refused object and one more that closes the run, with the number of
    // refused objects in it.
    ASSERT_EQ(errors.size(), stored + 1) << Said();
    EXPECT_TRUE(errors.last().startsWith(u("<icon=157> <B>Import se nezdařil, nebyl zapsán žádný objekt!</B><BR>"
                                           "Objektů, které se nepodařilo zapsat: <I>%1</I>")
                                             .arg(stored)))
        << Said();
    EXPECT_TRUE(errors.last().contains(u("<BR>Popis chyby: <I>chyba při zápisu záznamu"))) << Said();
}

TEST_F(ImportDgnToRef, AnInterruptedRunKeepsWhatWasWrittenAndSaysSo)
{
    const auto c = Controller(Drawing(Standard.Data));
    // Kept outside the inner block, since its lines are read after the scope has ended.
    auto stopping = std::make_shared<TStoppingLines>(4);
    {
        const TProgressPresenterScope scope(stopping);
        Answer = false;
        c->Import();
    }
    EXPECT_EQ(c->LastResult(), lrAbort);
    const int kept = int(Objects().size());
    // Bounds instead of an exact number: the test fixes the step at which the run stops, not how
    // many objects have been written by then.
    EXPECT_GT(kept, 0);
    EXPECT_LT(kept, 6);
    EXPECT_EQ(c->DestCount(), kept);
    // Looked up in the stopping display, because that one, and not the fixture's, was in force
    // during the run.
    EXPECT_TRUE(stopping->Lines.contains(u("<icon=40> Import přerušen uživatelem.<br>Naimportováno ") +
                                         QString::number(kept) + u(" objektů")))
        << stopping->Lines.join(u("\n")).toStdString();
}

TEST_F(ImportDgnToRef, ADamagedDrawingLeavesTheFileAndItsExternalTableAsTheyWere)
{
    WriteStreets();
    const QString good = Drawing(LinkedDrawing());
    Answer = false;
    const auto first = Controller(good);
    first->SetImportExternalDb(true);
    first->Import();
    ASSERT_EQ(Objects().size(), 4);
    // Remembered to be compared afterwards: the external table must be restored together with the
    // objects.
    const QStringList records = Records(u("mapa_Ulice"));
    // Cut in the middle of its third element.
    const QByteArray damaged =
        LinkedDrawing().left(Seed().size() +
                             WithLink(Vertices(4, {{X, Y}, {X + 1000, Y + 2000}}, {.Level = 5}), StreetEntity, 1).size() * 2 +
                             20);
    // Two whole elements and 20 bytes of the third are left, so the damage appears after there has
    // been something to import.
    const auto c = Controller(Drawing(damaged, u("poskozeny.dgn")));
    c->SetImportExternalDb(true);
    // Asks for emptying as well, so the test covers losing the old contents and not just adding to
    // them.
    c->SetClearDestFile(true);
    c->Import();
    EXPECT_EQ(c->LastResult(), lrError);
    EXPECT_EQ(c->DestCount(), 0);
    EXPECT_FALSE(Errors().isEmpty()) << Said();
    EXPECT_EQ(Objects().size(), 4);
    EXPECT_EQ(Records(u("mapa_Ulice")), records);
}

TEST_F(ImportDgnToRef, AtTheEndANewFileIsAttachedOnYesAndAnAttachedOneRefreshed)
{
    const QString file = Drawing(Standard.Data);
    // Answer is left as the fixture sets it, so the question about attaching is answered with yes.
    const auto c = Controller(file);
    c->SetDestPassword(QString());
    c->Import();
    EXPECT_TRUE(ShownTexts().contains(u("Chcete importovaný soubor připojit do tabulky referenčních souborů?")))
        << Said();
    // An index of 0 or more means that the file is now listed among the reference files.
    EXPECT_GE(Cfg->GetFileIndex(u("mapa")), 0);
    Shown.clear();
    Controller(file)->Import();
    // A file that is already attached is not asked about again, and it stays in the list.
    EXPECT_FALSE(ShownTexts().contains(u("Chcete importovaný soubor připojit do tabulky referenčních souborů?")))
        << Said();
    EXPECT_GE(Cfg->GetFileIndex(u("mapa")), 0);
}

// ---- configuration ----

TEST_F(ImportDgnToRef, TheConfigurationComesBackKeyByKeyWithoutThePassword)
{
    // The switches, the encoding and the factors are set to values other than the defaults checked
    // at the end, so a key that is not stored shows up. The two text shifts, 0.2 and 0.3, also
    // differ from each other, so swapped keys would be noticed.
    TImportDgnToRefController c;
    c.SetSourceFileName(u("/data/vykres.dgn"));
    c.SetImportExternalDb(false);
    c.SetImportPalette(false);
    c.SetImportDefs(false);
    c.SetLevelLinks({{5, 7, u("Silnice")}, {9, 12, u("Doprava\\Most")}});
    c.SetSelectedKinds({3, 4});
    c.SetSelectedLevels({5, 9});
    c.SetTestWorkingRect(false);
    c.SetTextEncoding(4);
    c.SetMove(TMapCoordF(-740000, -1045000));
    c.SetZoom(2.5);
    c.SetHeightKoefTxt(0.5);
    c.SetWidthKoefTxt(0.25);
    c.SetMoveYKoefTxt(0.2);
    c.SetMoveXKoefTxt(0.3);
    c.SetDestTableName(u("mapa"));
    // Set so that there is something to leave out: the key must be missing from the storage, and
    // the controller that loads it must have an empty password.
    c.SetDestPassword(u("tajne"));
    c.SetClearDestFile(true);
    const auto store = TMapCfgStorage::Create();
    c.SaveConfiguration(store, u("Import"));
    EXPECT_FALSE(store->KeyExists(u("Import\\Controller"), u("DestPassword")));
    EXPECT_TRUE(store->KeyExists(u("Import\\Controller"), u("MoveXKoefTxt")));
    TImportDgnToRefController d;
    d.LoadConfiguration(store, u("Import"));
    EXPECT_EQ(d.GetSourceFileName(), u("/data/vykres.dgn"));
    EXPECT_FALSE(d.GetImportExternalDb());
    EXPECT_FALSE(d.GetImportPalette());
    EXPECT_FALSE(d.GetImportDefs());
    EXPECT_EQ(d.GetLevelLinks(), c.GetLevelLinks());
    EXPECT_EQ(d.GetSelectedKinds(), (tSetOfDgnKind{3, 4}));
    EXPECT_EQ(d.GetSelectedLevels(), (TByteSet{5, 9}));
    EXPECT_FALSE(d.GetTestWorkingRect());
    EXPECT_EQ(d.GetTextEncoding(), 4);
    EXPECT_EQ(d.GetMove(), TMapCoordF(-740000, -1045000));
    EXPECT_DOUBLE_EQ(d.GetZoom(), 2.5);
    EXPECT_DOUBLE_EQ(d.GetHeightKoefTxt(), 0.5);
    EXPECT_DOUBLE_EQ(d.GetWidthKoefTxt(), 0.25);
    EXPECT_DOUBLE_EQ(d.GetMoveYKoefTxt(), 0.2);
    EXPECT_DOUBLE_EQ(d.GetMoveXKoefTxt(), 0.3);
    EXPECT_EQ(d.GetDestTableName(), u("mapa"));
    EXPECT_TRUE(d.GetClearDestFile());
    EXPECT_TRUE(d.GetDestPassword().isEmpty());

    // Loading from an empty storage shows the default that stands behind each key.
    TImportDgnToRefController e;
    e.LoadConfiguration(TMapCfgStorage::Create(), u("Import"));
    EXPECT_TRUE(e.GetImportExternalDb());
    EXPECT_TRUE(e.GetImportPalette());
    EXPECT_TRUE(e.GetImportDefs());
    EXPECT_TRUE(e.GetTestWorkingRect());
    EXPECT_EQ(e.GetTextEncoding(), 2);
    EXPECT_EQ(e.GetSelectedKinds(), DgnImportableKinds());
    // Other programs put elements on level 0 as well.
    EXPECT_TRUE(e.GetSelectedLevels().Contains(0));
    EXPECT_TRUE(e.GetSelectedLevels().Contains(63));
    EXPECT_DOUBLE_EQ(e.GetZoom(), 1.0);
    EXPECT_DOUBLE_EQ(e.GetHeightKoefTxt(), 0.75);
    EXPECT_DOUBLE_EQ(e.GetWidthKoefTxt(), 0.5);
    EXPECT_DOUBLE_EQ(e.GetMoveYKoefTxt(), 0.1);
    EXPECT_DOUBLE_EQ(e.GetMoveXKoefTxt(), 0.1);
}

struct TLinkTextCase
{
    const char* Name;
    QString Text;
    TDgnLevelLinkRec Expected;
};
void PrintTo(const TLinkTextCase& C, std::ostream* Os) { *Os << C.Name; }

// Needs no store or drawing, as the parser works on the text alone.
class LevelLinkText : public testing::TestWithParam<TLinkTextCase>
{
};

TEST_P(LevelLinkText, ParsedFromTheConfiguration)
{
    EXPECT_EQ(DgnNamedLevelLinkFromText(GetParam().Text), GetParam().Expected);
}

// In "5=7\Silnice" the source level stands before the equals sign, the destination number up to
// the first backslash, and the rest is the name. With no backslash the whole text becomes the
// name, so "5=7" is named "5=7". A lone "5" links to its own number, and parts that are not
// numbers give 0. Later backslashes and equals signs belong to the name.
INSTANTIATE_TEST_SUITE_P(
    Table, LevelLinkText,
    testing::Values(TLinkTextCase{"whole", QStringLiteral("5=7\\Silnice"), {5, 7, QStringLiteral("Silnice")}},
                    TLinkTextCase{"level_only", QStringLiteral("5"), {5, 5, QStringLiteral("5")}},
                    TLinkTextCase{"without_name", QStringLiteral("5=7"), {5, 7, QStringLiteral("5=7")}},
                    TLinkTextCase{"no_numbers", QStringLiteral("x=y\\z"), {0, 0, QStringLiteral("z")}},
                    // A long level name keeps its path and its signs.
                    TLinkTextCase{"name_with_backslash", QStringLiteral("9=12\\Doprava\\Most"),
                                  {9, 12, QStringLiteral("Doprava\\Most")}},
                    TLinkTextCase{"name_with_equals", QStringLiteral("5=7\\A=B"), {5, 7, QStringLiteral("A=B")}}),
    [](const testing::TestParamInfo<TLinkTextCase>& I) { return std::string(I.param.Name); });

} // namespace

} // namespace importdgntoreftest
