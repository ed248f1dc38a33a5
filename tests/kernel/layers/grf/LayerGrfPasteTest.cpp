// Paste from the clipboard and duplication by the graphic-file layer: what
// is gathered and handed to the transformation mode, what the application
// sees, what is stored (each copy with its record and links in one step of
// the work database) and selected, on a real store with the real lock
// manager and link table (see LayerGrfPasteWorld.h).
#include "LayerGrfPasteWorld.h"

#include "kernel/base/RotatedRect.h"
#include "kernel/grffiles/ObjIdtLock.h"

#include <ostream>

namespace layergrfpastetest {

using namespace grfpaste;

// The document manager's settings with pasting set by the test.
class TDocCfgMgr : public TUserCfg
{
public:
    // Public so that a test can set the paste options directly; GetDocument returns them as they
    // are at the time of the call.
    TDocumentCfg Doc;
    TDocumentCfg GetDocument() override { return Doc; }
};

// The world for all paste tests: a file holding objects 1 to 3 of kind 1, level 1, specif 0, and
// settings whose document options are known. A test fills the clipboard or the selection, starts
// an operation, ends the placing mode with FinishPlacing and compares the store with the calls the
// application recorded.
class Pasting : public PasteWorld
{
public:
    void SetUp() override
    {
        PasteWorld::SetUp();
        auto cfg = std::make_shared<TDocCfgMgr>();
        // The new settings replace the world's own in the map, so the storage is carried over to
        // them.
        cfg->Storage = UserCfg->Storage;
        // Links and copies get different options, so a swap of the two on their way to the
        // document paste would show in the recorded call.
        cfg->Doc.PasteLink = gcsSkipAll;
        cfg->Doc.PasteCopy = gcsInsertAll;
        Map->SetCfg(cfg);
        DocCfg = cfg;
        // Objects 1 to 3 of level 1 are in the file, as copied from it.
        const IGrfFilePtr file = OpenFile(Tbl);
        // The objects lie at (900, 1901) to (900, 1903), away from the clipboard objects around
        // (1000, 2000), so a position tells an original from a copy. They also occupy the numbers
        // 1 to 3, which makes 4 the first free one.
        for (int32_t n = 1; n <= 3; ++n)
            ASSERT_TRUE(file->ObjectInsert(Obj(1, 1, 0, n, 900, 1900 + n), false));
    }
    void TearDown() override
    {
        DocCfg.reset();
        PasteWorld::TearDown();
    }
    // Y comes first, as in TMapCoordF: Move(5, -3) takes (1000, 2000) to (1005, 1997).
    static TTransformation Move(double Dy, double Dx)
    {
        TTransformation t;
        t.Move(Dy, Dx);
        return t;
    }
    // Counts exact matches of the whole recorded line, so the action number has to be part of the
    // text asked for.
    int Count(const QString& Call) const { return int(Paste->Calls.count(Call)); }

    std::shared_ptr<TDocCfgMgr> DocCfg;
};

// --- refusals before anything is placed ---------------------------------------

struct TRefusalCase
{
    // One refused operation with the way it is reported. Kind is read only for a message shown as
    // a dialog. An empty Message means that neither a dialog nor a progress line may appear, and
    // InProgress is then not looked at.
    const char* Name;
    TDBAction Action;
    // Sets the world up; the operation then runs.
    std::function<void(Pasting&)> Arrange;
    TAniDialogType Kind;
    // The message shown (a dialog), or the line of the progress list.
    const char* Message;
    bool InProgress;
};

void PrintTo(const TRefusalCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

class RefusedPlacing : public Pasting, public testing::WithParamInterface<TRefusalCase>
{
};

TEST_P(RefusedPlacing, NothingIsPlacedNoModeRunsAndTheFilesAreLetGo)
{
    const TRefusalCase& c = GetParam();
    c.Arrange(*this);
    // Taken after Arrange, which may itself change the file, so that the later comparison shows
    // only what the operation did.
    const QStringList before = StoredIdts();
    switch (c.Action) {
    case dbaAppPaste: Layer->AppPaste(); break;
    case dbaGrfPaste: Layer->GrfPaste(); break;
    // Cases with dbaDuplicate come here; a case for a further action needs its own branch or it
    // would run Duplicate.
    default: Layer->Duplicate(); break;
    }
    EXPECT_FALSE(RunningPlacing());
    EXPECT_TRUE(Placing.isEmpty());
    EXPECT_EQ(StoredIdts(), before);
    EXPECT_FALSE(Layer->TranGrf);
    EXPECT_FALSE(Layer->TranObjs);
    if (QString(cz(c.Message)).isEmpty()) {
        EXPECT_TRUE(Texts().isEmpty()) << All().toStdString();
        EXPECT_TRUE(Progress->Lines.isEmpty()) << All().toStdString();
    } else if (c.InProgress) {
        // Exactly one line is allowed, and endsWith leaves room for whatever the progress list
        // puts before the message.
        EXPECT_EQ(Progress->Lines.size(), 1) << All().toStdString();
        EXPECT_TRUE(ProgressText().endsWith(cz(c.Message))) << All().toStdString();
        EXPECT_TRUE(Texts().isEmpty()) << All().toStdString();
    } else {
        EXPECT_EQ(ShownOf(c.Kind), QStringList{cz(c.Message)}) << All().toStdString();
        // ShownOf looks at one kind of dialog only; the total makes sure that no dialog of another
        // kind came up beside it.
        EXPECT_EQ(Texts().size(), 1) << All().toStdString();
    }
    // No begin call for the action means that the refusal came before the application's
    // transaction was opened.
    EXPECT_EQ(Count(QStringLiteral("begin %1").arg(int(c.Action))), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, RefusedPlacing,
    testing::Values(
        TRefusalCase{"AppPasteWithoutTheMarker", dbaAppPaste,
                     [](Pasting&) { Pasting::ToClipboard({Pasting::Obj(1, 1, 0, 1)}, false); }, dtWRN,
                     "Schránka je prázdná!", false},
        TRefusalCase{"GrfPasteWithoutObjects", dbaGrfPaste,
                     [](Pasting&) { QGuiApplication::clipboard()->setText(QStringLiteral("text")); }, dtWRN,
                     "Schránka je prázdná!", false},
        TRefusalCase{"AppPasteWithoutAnActiveWindow", dbaAppPaste,
                     [](Pasting& W) {
                         Pasting::ToClipboard({Pasting::Obj(1, 1, 0, 1)}, true);
                         W.Gui->Windows->HasActive = false;
                         // The kernel's own consent asks for a window too.
                         W.Paste->KernelPrepare = false;
                     },
                     dtWRN, "Není aktivní mapové okno!", false},
        TRefusalCase{"DuplicateWithoutAnActiveWindow", dbaDuplicate,
                     [](Pasting& W) {
                         // Duplicate takes its objects from the selection, so this case sets no
                         // clipboard. Without the selection the operation could stop for a
                         // different reason than the missing window.
                         W.Layer->SelectFile()->Make({TGrfIdt::Make(1, 1, 0, 1)});
                         W.Gui->Windows->HasActive = false;
                     },
                     dtWRN, "Není aktivní mapové okno!", false},
        TRefusalCase{"GrfPasteIntoAnUndefinedActiveLevel", dbaGrfPaste,
                     [](Pasting& W) {
                         // The clipboard object is of level 1, which exists. Only the active level
                         // 12 is undefined, so the refusal must come from the target level.
                         Pasting::ToClipboard({Pasting::Obj(1, 1, 0, 1)}, false);
                         W.FileCfg()->SetActiveLevel(12);
                     },
                     dtERR, "Vrstva 12 +  neexistuje v souboru Mapa!", false},
        TRefusalCase{"AppPasteWithoutALevelsObject", dbaAppPaste,
                     [](Pasting& W) {
                         Pasting::ToClipboard({Pasting::Obj(1, 1, 0, 1)}, true);
                         // Removes the object that holds the file's levels. The ASSERT leaves only
                         // this lambda, which is allowed because it returns void.
                         ASSERT_TRUE(W.OpenFile(Tbl)->ObjectDelete(TGrfIdt::Make(128, 0, 0, 0)));
                     },
                     dtERR, "V aktivním grafickém souboru není objekt vrstev!", false},
        // An undefined level places nothing, also of the objects before it.
        TRefusalCase{"AppPasteOfAnObjectOfAnUndefinedLevel", dbaAppPaste,
                     [](Pasting&) {
                         Pasting::ToClipboard(
                             {Pasting::Obj(1, 1, 0, 1), Pasting::Obj(1, 12, 0, 2), Pasting::Obj(1, 1, 0, 3)}, true);
                     },
                     dtERR, "Vrstva 12 +  neexistuje v souboru Mapa!", true},
        TRefusalCase{"AppPasteOfDefinitionObjectsOnly", dbaAppPaste,
                     [](Pasting&) { Pasting::ToClipboard({Pasting::Obj(10, 1, 0, 9)}, true); }, dtWRN, "", true},
        TRefusalCase{"DuplicateOfObjectsTheApplicationRefuses", dbaDuplicate,
                     [](Pasting& W) {
                         // The selected object exists in the file and only the application's
                         // refusal of number 2 stands in the way. As it is the sole object,
                         // nothing remains to place and no mode starts. Its reason is expected
                         // with the angle brackets as entities.
                         W.Layer->SelectFile()->Make({TGrfIdt::Make(1, 1, 0, 2)});
                         W.Paste->RefuseAccept = {2};
                     },
                     dtWRN, "Objekt 2 &lt;nelze&gt; použít", true}),
    [](const testing::TestParamInfo<TRefusalCase>& I) { return std::string(I.param.Name); });

TEST_F(Pasting, AnEmptyObjectListStartsNoModeAndSaysNothingMore)
{
    // The marker is present but the list is empty, unlike the case without the marker, which warns
    // of an empty clipboard. The application is still asked once to prepare the action, and then
    // the operation ends quietly.
    ToClipboard({}, true);
    Layer->AppPaste();
    EXPECT_FALSE(RunningPlacing());
    EXPECT_TRUE(Texts().isEmpty()) << All().toStdString();
    EXPECT_TRUE(Progress->Lines.isEmpty());
    EXPECT_EQ(Count(QStringLiteral("prepare %1").arg(int(dbaAppPaste))), 1);
}

// --- AppPaste -----------------------------------------------------------------

TEST_F(Pasting, AppPasteHandsTheAcceptedObjectsToTheModeInItsDuplicateMode)
{
    // The object of kind 10 stands between two usable ones, so leaving it out must neither end the
    // walk nor drop the object behind it.
    ToClipboard({Obj(1, 1, 0, 1, 1000, 2000), Obj(10, 1, 0, 9), Obj(2, 2, 0, 2, 1020, 2010)}, true);
    Layer->AppPaste();
    const std::shared_ptr<TPlacingMode> mode = RunningPlacing();
    ASSERT_TRUE(mode) << All().toStdString();
    EXPECT_EQ(mode->GetAction(), dbaAppPaste);
    EXPECT_EQ(mode->Mode, tmDuplicate);
    // The whole list is compared, so the order counts too: the transformation mode and the
    // callback are set before the objects are assigned, and AllowAcceptObject comes last.
    EXPECT_EQ(mode->Order, QStringList({QStringLiteral("TranMode"), QStringLiteral("CallBack"),
                                        QStringLiteral("Assign"), QStringLiteral("AllowAcceptObject")}));
    EXPECT_TRUE(mode->AllowAccept);
    ASSERT_TRUE(mode->Objects);
    // The kind outside 1 to 9 never reaches the mode nor the application.
    ASSERT_EQ(mode->Objects->GetCount(), 2);
    EXPECT_EQ(mode->Objects->IndexOf(TGrfIdt::Make(10, 1, 0, 9)), -1);
    EXPECT_FALSE(Paste->Calls.contains(QStringLiteral("accept %1 9").arg(int(dbaAppPaste))));
    // Squares of half-side 5 around (1000, 2000) and (1020, 2010).
    EXPECT_NEAR(RectSizeY(mode->Rect), 30, 1e-6);
    EXPECT_NEAR(RectSizeX(mode->Rect), 20, 1e-6);
    // Y runs from 1000 - 5 to 1020 + 5, a size of 30 with its centre at 1010. X runs from 2000 - 5
    // to 2010 + 5, a size of 20 centred at 2005. The left-out object would have no part in either.
    EXPECT_NEAR(RectCentre(mode->Rect).Y, 1010, 1e-6);
    EXPECT_NEAR(RectCentre(mode->Rect).X, 2005, 1e-6);
    EXPECT_FLOAT_EQ(mode->Rect.Angle, 0);
    // The file is held for as long as the mode runs; both finishing and cancelling have to let it
    // go again.
    EXPECT_TRUE(Layer->TranGrf);
}

// --- numbering ------------------------------------------------------------------

// The copies of objects 1 to 3 of level 1 (the file holds them) get new
// numbers from the application where it numbers them itself and from the
// kernel, in the file's identifier lock, for the others: the kernel's
// numbers follow the file's largest and the lock's last alike.
struct TNumberingCase
{
    const char* Name;
    // Maps the number of an original to the number the application chooses for its copy. Originals
    // that are not listed are numbered by the kernel.
    QMap<int32_t, int32_t> Own;
    // The new numbers of the copies of 1, 2 and 3.
    QList<int32_t> Numbers;
    // The lock's last number of the series afterwards (0: none handed out),
    // and the number the kernel gives next.
    uint32_t Last;
    int32_t Next;
};

void PrintTo(const TNumberingCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

class NumberedPasting : public Pasting, public testing::WithParamInterface<TNumberingCase>
{
public:
    uint32_t LastNumber()
    {
        const auto lock = std::dynamic_pointer_cast<IObjIdtLock>(OpenFile(Tbl)->ObjectRead(TGrfIdt::Make(129, 0, 0, 0)));
        return lock ? lock->GetLastUsedNumber(1, 1, 0) : 0;
    }
};

TEST_P(NumberedPasting, CopiesTakeTheApplicationsNumbersOrTheKernelsNextOnes)
{
    const TNumberingCase& c = GetParam();
    Paste->OwnNumbers = c.Own;
    // The originals are 10 apart in Y, so after the move by 100 in X the position (1000 + 10 * i,
    // 2100) tells which copy got which number.
    ToClipboard({Obj(1, 1, 0, 1, 1000, 2000), Obj(1, 1, 0, 2, 1010, 2000), Obj(1, 1, 0, 3, 1020, 2000)}, true);
    Layer->AppPaste();
    ASSERT_TRUE(RunningPlacing()) << All().toStdString();
    FinishPlacing(true, Move(0, 100));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(StoredPosition(TGrfIdt::Make(1, 1, 0, c.Numbers[i])), TMapCoordF(1000 + 10 * i, 2100))
            << c.Numbers[i] << ": " << All().toStdString();
    EXPECT_EQ(SelectedNumbers().size(), 3);
    // The application was asked for every copy.
    EXPECT_EQ(Count(QStringLiteral("newidt")), 3);
    EXPECT_EQ(LastNumber(), c.Last);
    // Without a number handed out the lock record stays away.
    EXPECT_EQ(OpenFile(Tbl)->ObjectExists(TGrfIdt::Make(129, 0, 0, 0)), c.Last != 0);
    QString log;
    // Asked last, after the lock's number has been read and compared, since asking for a number
    // may itself move the series on.
    EXPECT_EQ(OpenFile(Tbl)->UniqueIdtNumber(TGrfIdt::Make(1, 1, 0, 0), log), c.Next) << log.toStdString();
}

// In ApplicationNumberAhead copy 1 gets 4 from the kernel and copy 2 gets 50 from the application.
// Copy 3 then follows the larger of 50 in the file and 4 in the lock, which gives 51, and the next
// is 52. With ApplicationNumbersAll the lock is never used, and 43 follows from the file's
// largest, 42, alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberedPasting,
    testing::Values(TNumberingCase{"KernelNumbersAll", {}, {4, 5, 6}, 6, 7},
                    TNumberingCase{"ApplicationNumbersAll", {{1, 40}, {2, 41}, {3, 42}}, {40, 41, 42}, 0, 43},
                    TNumberingCase{"ApplicationNumberAhead", {{2, 50}}, {4, 50, 51}, 51, 52},
                    TNumberingCase{"ApplicationNumberNext", {{2, 5}}, {4, 5, 6}, 6, 7},
                    TNumberingCase{"ApplicationNumberFree", {{1, 9}}, {9, 10, 11}, 11, 12}),
    [](const testing::TestParamInfo<TNumberingCase>& I) { return std::string(I.param.Name); });

TEST_F(Pasting, AppPasteStoresTheMovedCopiesUnderNewIdentifiersAndSelectsExactlyThem)
{
    // Object 1 is selected beforehand to show that the copies replace the old selection and are
    // not added to it.
    Layer->SelectFile()->Make({TGrfIdt::Make(1, 1, 0, 1)});
    // The three objects belong to three number series. Only kind 1, level 1, specif 0 has objects
    // in the file and continues with 4; the other two series begin at 1.
    ToClipboard({Obj(1, 1, 0, 1, 1000, 2000), Obj(1, 1, 7, 1, 1100, 2100), Obj(2, 2, 0, 2, 1020, 2010)}, true);
    Layer->AppPaste();
    ASSERT_TRUE(RunningPlacing()) << All().toStdString();
    FinishPlacing(true, Move(5, -3));
    // The next free numbers of each kind, level and specif.
    EXPECT_EQ(StoredIdts(), QStringList({QStringLiteral("1.1.0.1"), QStringLiteral("1.1.0.2"),
                                         QStringLiteral("1.1.0.3"), QStringLiteral("1.1.0.4"),
                                         QStringLiteral("1.1.7.1"), QStringLiteral("2.2.0.1")}))
        << All().toStdString();
    EXPECT_EQ(StoredPosition(TGrfIdt::Make(1, 1, 0, 4)), TMapCoordF(1005, 1997));
    EXPECT_EQ(StoredPosition(TGrfIdt::Make(1, 1, 7, 1)), TMapCoordF(1105, 2097));
    // The original in the file stays as it was.
    EXPECT_EQ(StoredPosition(TGrfIdt::Make(1, 1, 0, 1)), TMapCoordF(900, 1901));
    // The application saw where each copy came from; the store does not.
    EXPECT_EQ(Paste->Seen, QStringList({QStringLiteral("4: OldSpecif=0 OldNumber=1"),
                                        QStringLiteral("1: OldSpecif=7 OldNumber=1"),
                                        QStringLiteral("1: OldSpecif=0 OldNumber=2")}));
    for (const TGrfIdt& idt : {TGrfIdt::Make(1, 1, 0, 4), TGrfIdt::Make(1, 1, 7, 1), TGrfIdt::Make(2, 2, 0, 1)}) {
        const IGrfObjectPtr stored = Stored(idt);
        ASSERT_TRUE(stored);
        // The old specif and number travel with the copy as application data, so they have to be
        // removed before the object is written.
        EXPECT_EQ(stored->GetAppDataCount(), 0) << stored->GetAppDataFromIndex(0).toStdString();
    }
    const ISelectFilePtr selected = Layer->SelectFile();
    EXPECT_EQ(selected->Count(), 3);
    for (const TGrfIdt& idt : {TGrfIdt::Make(1, 1, 0, 4), TGrfIdt::Make(1, 1, 7, 1), TGrfIdt::Make(2, 2, 0, 1)})
        EXPECT_TRUE(selected->Exists(idt)) << idt.Number;
    EXPECT_FALSE(selected->Exists(TGrfIdt::Make(1, 1, 0, 1)));
    // The application is asked to sort once, with all three objects together, and not once per
    // object.
    EXPECT_EQ(Count(QStringLiteral("sort 3")), 1);
    EXPECT_EQ(Count(QStringLiteral("begin %1").arg(int(dbaAppPaste))), 1);
    EXPECT_EQ(Count(QStringLiteral("end %1").arg(int(dbaAppPaste))), 1);
    EXPECT_EQ(Standin->Depth(), 0);
    EXPECT_FALSE(Layer->TranGrf);
    EXPECT_FALSE(Layer->TranObjs);
    EXPECT_EQ(Gui->Windows->Active->Drawn.count(ocIdentifiable), 3);
}

TEST_F(Pasting, DocumentsArePastedOnlyWhereTheLevelPermitsEditingThem)
{
    Paste->NoDocumentLevels = {2};
    // Puts document clips on an object under "Documents", the key by which they travel with it
    // through the clipboard.
    const auto clipped = [](IGrfObjectPtr O, int32_t Id) {
        O->SetAppData(QStringLiteral("Documents"),
                      DocumentClipsToStr({TDocumentClip{TIdaFullName::Make(Db, QStringLiteral("Foto"), QString()), Id}}));
        return O;
    };
    ToClipboard({clipped(Obj(1, 1, 0, 1), 11), clipped(Obj(2, 2, 0, 2), 22)}, true);
    Layer->AppPaste();
    ASSERT_TRUE(RunningPlacing()) << All().toStdString();
    FinishPlacing(true);
    ASSERT_TRUE(Docs);
    // Read after FinishPlacing, because the caption takes the name of the stored copy. Its number
    // is 4, the first one free in the file.
    const QString caption = cz("Dokumentace ") + Stored(TGrfIdt::Make(1, 1, 0, 4))->GetObjectName();
    // The single entry also proves that nothing was pasted for the object of level 2, whose clip
    // had the identifier 22.
    EXPECT_EQ(Docs->Pasted, QStringList{QStringLiteral("4 [Foto#11] %1 link=%2 copy=%3")
                                            .arg(caption)
                                            .arg(int(gcsSkipAll))
                                            .arg(int(gcsInsertAll))});
    // The clips were the application's to see, never the store's.
    EXPECT_TRUE(Paste->Seen.join('|').contains(QStringLiteral("Documents="))) << Paste->Seen.join('|').toStdString();
    EXPECT_EQ(Stored(TGrfIdt::Make(2, 2, 0, 1))->GetAppData(QStringLiteral("Documents")), QString());
}

TEST_F(Pasting, ObjectsTheApplicationRefusesAreLeftOutWithItsReasonAndTheOthersPlaced)
{
    // The refused object is the middle one, so the third must still be asked for and accepted.
    Paste->RefuseAccept = {2};
    ToClipboard({Obj(1, 1, 0, 1), Obj(1, 1, 0, 2), Obj(1, 1, 0, 3)}, true);
    Layer->AppPaste();
    const std::shared_ptr<TPlacingMode> mode = RunningPlacing();
    ASSERT_TRUE(mode) << All().toStdString();
    EXPECT_EQ(mode->Objects->GetCount(), 2);
    EXPECT_TRUE(ProgressText().endsWith(cz("Objekt 2 &lt;nelze&gt; použít"))) << ProgressText().toStdString();
}

TEST_F(Pasting, TheUsersInterruptionWhileGatheringPlacesNothing)
{
    ToClipboard({Obj(1, 1, 0, 1), Obj(1, 1, 0, 2), Obj(1, 1, 0, 3)}, true);
    // The hook breaks the walk while object 2 is being accepted. Object 1 had already been
    // accepted, yet no mode starts, and object 3 is never offered to the application.
    Paste->OnAccept = [](int32_t Number) {
        if (Number == 2)
            ProgressInterrupt();
    };
    Layer->AppPaste();
    EXPECT_FALSE(RunningPlacing());
    EXPECT_FALSE(Layer->TranGrf);
    EXPECT_FALSE(Paste->Calls.contains(QStringLiteral("accept %1 3").arg(int(dbaAppPaste))));
}

TEST_F(Pasting, TheUsersInterruptionWhileStoringKeepsTheStoredOnesAndClosesEverything)
{
    ToClipboard({Obj(1, 1, 0, 1), Obj(1, 1, 0, 2), Obj(1, 1, 0, 3)}, true);
    Layer->AppPaste();
    ASSERT_TRUE(RunningPlacing()) << All().toStdString();
    // The hook sees the copies under their new numbers 4, 5 and 6, so 5 is the copy of object 2.
    // The copy in hand at the break is finished, and the loop ends before the next one.
    Paste->OnAdmin = [](TDBAction, IGrfObjectPtr& O) {
        if (O->GetIdt().Number == 5)
            ProgressInterrupt();
    };
    FinishPlacing(true, Move(1, 1));
    // The copies of 1 and 2 are stored whole, with their records; 3 is not.
    EXPECT_EQ(StoredIdts(), QStringList({QStringLiteral("1.1.0.1"), QStringLiteral("1.1.0.2"),
                                         QStringLiteral("1.1.0.3"), QStringLiteral("1.1.0.4"),
                                         QStringLiteral("1.1.0.5")}));
    EXPECT_TRUE(Records->ObjectExists(TGrfIdt::Make(1, 1, 0, 5)));
    EXPECT_FALSE(Records->ObjectExists(TGrfIdt::Make(1, 1, 0, 6)));
    EXPECT_EQ(SelectedNumbers(), QList<int32_t>({4, 5}));
    // The application's transaction, the archive step and the progress list are all closed
    // although the loop was left early.
    EXPECT_EQ(Count(QStringLiteral("end %1").arg(int(dbaAppPaste))), 1);
    EXPECT_EQ(Standin->Depth(), 0);
    EXPECT_EQ(ProgressDepth(), 0);
    EXPECT_FALSE(Layer->TranGrf);
    EXPECT_FALSE(Layer->TranObjs);
}

TEST_F(Pasting, CancellingThePlacingStoresNothingAndLetsTheFilesGo)
{
    ToClipboard({Obj(1, 1, 0, 1)}, true);
    Layer->AppPaste();
    ASSERT_TRUE(RunningPlacing()) << All().toStdString();
    FinishPlacing(false, Move(1, 1));
    EXPECT_EQ(StoredIdts().size(), 3);
    // Cancelling opens no application transaction at all; the file still holds just the three
    // objects from SetUp.
    EXPECT_EQ(Count(QStringLiteral("begin %1").arg(int(dbaAppPaste))), 0);
    EXPECT_FALSE(Layer->TranGrf);
    EXPECT_FALSE(Layer->TranObjs);
    EXPECT_GE(Gui->Windows->Active->SelectRedraws, 1);
}

TEST_F(Pasting, ACopyThatCannotBeStoredIsNamedAndLeavesNoRecordTheOthersAreStored)
{
    // The copies are numbered 4, 5 and 6, so this fails the middle one. It must leave no record
    // behind, and the last copy is still stored, which leaves 4 and 6 selected.
    RefuseInsertOf(5);
    ToClipboard({Obj(1, 1, 0, 1), Obj(1, 1, 0, 2), Obj(1, 1, 0, 3)}, true);
    Layer->AppPaste();
    ASSERT_TRUE(RunningPlacing()) << All().toStdString();
    FinishPlacing(true);
    EXPECT_TRUE(ProgressText().contains(cz("Objekt objekt 5 se nepodařilo zapsat!"))) << ProgressText().toStdString();
    EXPECT_FALSE(Records->ObjectExists(TGrfIdt::Make(1, 1, 0, 5)));
    // The third copy takes the number the failed one did not keep.
    EXPECT_EQ(SelectedNumbers(), QList<int32_t>({4, 6})) << All().toStdString();
}

// --- GrfPaste -----------------------------------------------------------------

TEST_F(Pasting, GrfPasteIntoAPointsOnlyLevelRefusesOtherKindsAndPlacesThePointsThere)
{
    TGrfAppLevelRec points = Signs;
    // The level's record is copied and its kinds are narrowed to kind 1 alone, so the line and the
    // area on the clipboard are refused while the point passes.
    points.Kinds = TDroKinds();
    points.Kinds.Include(1);
    Paste->Changed[2] = points;
    FileCfg()->SetActiveLevel(2);
    ToClipboard({Obj(2, 1, 0, 1), Obj(1, 1, 0, 2), Obj(3, 1, 0, 3)}, false);
    Layer->GrfPaste();
    const std::shared_ptr<TPlacingMode> mode = RunningPlacing();
    ASSERT_TRUE(mode) << All().toStdString();
    EXPECT_EQ(mode->GetAction(), dbaGrfPaste);
    EXPECT_EQ(Progress->Lines.size(), 2);
    EXPECT_TRUE(Progress->Lines.value(0).endsWith(cz("Do aktivní vrstvy není povoleno vložit druh Linie")))
        << ProgressText().toStdString();
    EXPECT_TRUE(Progress->Lines.value(1).endsWith(cz("Do aktivní vrstvy není povoleno vložit druh Plocha")))
        << ProgressText().toStdString();
    ASSERT_EQ(mode->Objects->GetCount(), 1);
    FinishPlacing(true);
    // The point came from level 1 and is stored in the active level 2. That series was empty, so
    // it gets number 1, and the file grows from three objects to four.
    EXPECT_TRUE(StoredIdts().contains(QStringLiteral("1.2.0.1"))) << StoredIdts().join(',').toStdString();
    EXPECT_EQ(StoredIdts().size(), 4);
}

TEST_F(Pasting, GrfPasteIntoTheFilesOwnLevelTakesEveryKindAndTellsOnlyTheApplicationTheOldLevel)
{
    FileCfg()->SetActiveLevel(3);
    // Kinds 1, 2, 3 and 8 are taken and kind 10 is left out without a word, hence four objects and
    // an empty progress list.
    ToClipboard({Obj(1, 1, 0, 1), Obj(2, 2, 0, 2), Obj(3, 1, 0, 3), Obj(8, 1, 0, 4), Obj(10, 1, 0, 5)}, false);
    Layer->GrfPaste();
    const std::shared_ptr<TPlacingMode> mode = RunningPlacing();
    ASSERT_TRUE(mode) << All().toStdString();
    EXPECT_EQ(mode->Objects->GetCount(), 4);
    EXPECT_TRUE(Progress->Lines.isEmpty()) << ProgressText().toStdString();
    FinishPlacing(true);
    for (const char* idt : {"1.3.0.1", "2.3.0.1", "3.3.0.1"})
        EXPECT_TRUE(StoredIdts().contains(QLatin1String(idt))) << idt << " " << StoredIdts().join(',').toStdString();
    EXPECT_TRUE(Paste->Seen.contains(QStringLiteral("1: OldLevel=2 OldSpecif=0 OldNumber=2")))
        << Paste->Seen.join('|').toStdString();
    const IGrfObjectPtr stored = Stored(TGrfIdt::Make(2, 3, 0, 1));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->GetAppDataCount(), 0);
}

// --- Duplicate ----------------------------------------------------------------

class Duplicating : public Pasting
{
public:
    void SetUp() override
    {
        Pasting::SetUp();
        TIdaError error;
        // The table is named after the graphic file with "_Doc" added, in the same database, so
        // the links opened here are the ones the layer copies.
        Links = TDocumentLinkTable::Open(Map->GetIda()->GetDefaultSession(), Db, Tbl + QStringLiteral("_Doc"),
                                         QString(), true, error);
        ASSERT_TRUE(Links);
        // One link per object, with the documents 101 to 103. A copy with its links therefore
        // counts 1 and a copy without them 0.
        for (int32_t n = 1; n <= 3; ++n)
            ASSERT_TRUE(Links->AddLink(TGrfIdt::Make(1, 1, 0, n), TDocumentLink{QString(), 100 + n}));
    }
    void TearDown() override
    {
        // The test's own table is released before the base class takes down the world whose
        // session it was opened on.
        Links.reset();
        Pasting::TearDown();
    }
    // Counts over all document types in the series of kind 1, level 1, specif 0, where both the
    // originals and their copies lie.
    int LinksOf(int32_t Number) { return Links->CountDocs(TGrfIdt::Make(1, 1, 0, Number), AllDocumentTypes, "*"); }

    std::shared_ptr<TDocumentLinkTable> Links;
};

TEST_F(Duplicating, CopiesAreMovedByTheTransformationWithTheirLinksAndSelected)
{
    Layer->SelectFile()->Make({TGrfIdt::Make(1, 1, 0, 1), TGrfIdt::Make(1, 1, 0, 2)});
    Layer->Duplicate();
    const std::shared_ptr<TPlacingMode> mode = RunningPlacing();
    ASSERT_TRUE(mode) << All().toStdString();
    EXPECT_EQ(mode->GetAction(), dbaDuplicate);
    EXPECT_EQ(mode->Mode, tmDuplicate);
    ASSERT_EQ(mode->Objects->GetCount(), 2);
    FinishPlacing(true, Move(10, 20));
    // The original at (900, 1901) moved by (10, 20) gives (910, 1921); the second copy ends one
    // unit further in X.
    EXPECT_EQ(StoredPosition(TGrfIdt::Make(1, 1, 0, 4)), TMapCoordF(910, 1921)) << All().toStdString();
    EXPECT_EQ(StoredPosition(TGrfIdt::Make(1, 1, 0, 5)), TMapCoordF(910, 1922));
    // The originals stay where they were.
    EXPECT_EQ(StoredPosition(TGrfIdt::Make(1, 1, 0, 1)), TMapCoordF(900, 1901));
    EXPECT_EQ(LinksOf(4), 1);
    EXPECT_EQ(LinksOf(5), 1);
    // The original still has its one link, so links are copied and not moved over to the new
    // object.
    EXPECT_EQ(LinksOf(1), 1);
    // The copy starts without an identifier history and without the OldSpecif and OldNumber data
    // that the application saw.
    EXPECT_TRUE(Stored(TGrfIdt::Make(1, 1, 0, 4))->GetIdtHistory().isEmpty());
    EXPECT_EQ(Stored(TGrfIdt::Make(1, 1, 0, 4))->GetAppDataCount(), 0);
    EXPECT_TRUE(Paste->Seen.contains(QStringLiteral("4: OldSpecif=0 OldNumber=1"))) << Paste->Seen.join('|').toStdString();
    EXPECT_EQ(SelectedNumbers(), QList<int32_t>({4, 5}));
    EXPECT_EQ(Count(QStringLiteral("begin %1").arg(int(dbaDuplicate))), 1);
    EXPECT_EQ(Count(QStringLiteral("end %1").arg(int(dbaDuplicate))), 1);
    EXPECT_EQ(Standin->Depth(), 0);
    EXPECT_FALSE(Layer->TranGrf);
}

TEST_F(Duplicating, ARefusedIdentifierSkipsTheObjectSilentlyAndCopiesNoLinks)
{
    // The 2 is the number of the original, whose copy is then refused a number of its own. Nothing
    // is reported for it, and the links are copied just once, for the object that did get one.
    Paste->RefuseNumbers = {2};
    Layer->SelectFile()->Make({TGrfIdt::Make(1, 1, 0, 1), TGrfIdt::Make(1, 1, 0, 2)});
    Layer->Duplicate();
    ASSERT_TRUE(RunningPlacing()) << All().toStdString();
    FinishPlacing(true, Move(1, 1));
    EXPECT_EQ(StoredIdts().size(), 4) << StoredIdts().join(',').toStdString();
    EXPECT_TRUE(Progress->Lines.isEmpty()) << ProgressText().toStdString();
    EXPECT_TRUE(Texts().isEmpty());
    ASSERT_TRUE(Docs);
    EXPECT_EQ(Docs->Copies, 1);
    EXPECT_EQ(LinksOf(4), 1);
    EXPECT_EQ(LinksOf(5), 0);
    EXPECT_EQ(SelectedNumbers(), QList<int32_t>({4}));
}

TEST_F(Duplicating, ACopyThatCannotBeStoredLeavesNoLinksNorRecordBehind)
{
    RefuseInsertOf(5);
    Layer->SelectFile()->Make({TGrfIdt::Make(1, 1, 0, 1), TGrfIdt::Make(1, 1, 0, 2), TGrfIdt::Make(1, 1, 0, 3)});
    Layer->Duplicate();
    ASSERT_TRUE(RunningPlacing()) << All().toStdString();
    FinishPlacing(true);
    EXPECT_TRUE(ProgressText().contains(cz("objekt 5 nelze zapsat!"))) << ProgressText().toStdString();
    // The failed copy must take its links and its record back with it. The copy after it still
    // gets number 6, with its link, and is selected together with 4.
    EXPECT_EQ(LinksOf(5), 0);
    EXPECT_FALSE(Records->ObjectExists(TGrfIdt::Make(1, 1, 0, 5)));
    EXPECT_EQ(LinksOf(4), 1);
    EXPECT_EQ(LinksOf(6), 1);
    EXPECT_EQ(SelectedNumbers(), QList<int32_t>({4, 6}));
}

TEST_F(Duplicating, LinksAreNotCopiedWhereTheLevelDoesNotPermitEditingDocuments)
{
    // The permission concerns only the documents: the copy itself is stored as number 4, but no
    // link follows it.
    Paste->NoDocumentLevels = {1};
    Layer->SelectFile()->Make({TGrfIdt::Make(1, 1, 0, 1)});
    Layer->Duplicate();
    ASSERT_TRUE(RunningPlacing()) << All().toStdString();
    FinishPlacing(true);
    EXPECT_TRUE(OpenFile(Tbl)->ObjectExists(TGrfIdt::Make(1, 1, 0, 4)));
    EXPECT_EQ(LinksOf(4), 0);
}

TEST_F(Duplicating, TheApplicationsOrderIsTheOrderOfStoring)
{
    // Numbers are handed out in the order of storing, so the reversed sort shows in the positions:
    // 4 lies where object 2 is, at (900, 1902), and 5 where object 1 is.
    Paste->ReverseSort = true;
    Layer->SelectFile()->Make({TGrfIdt::Make(1, 1, 0, 1), TGrfIdt::Make(1, 1, 0, 2)});
    Layer->Duplicate();
    ASSERT_TRUE(RunningPlacing()) << All().toStdString();
    FinishPlacing(true);
    // Object 2 came first and got the first free number.
    EXPECT_EQ(StoredPosition(TGrfIdt::Make(1, 1, 0, 4)), TMapCoordF(900, 1902));
    EXPECT_EQ(StoredPosition(TGrfIdt::Make(1, 1, 0, 5)), TMapCoordF(900, 1901));
}

} // namespace layergrfpastetest
