// The picture edit mode's own operations: loading a file into a new or a
// sized picture (size from the active window, the aspect question, files
// that give no picture), the setters of the tool bar with their undo steps,
// the aspect lock, the construction switch, undo and redo of the mode's
// parameters, the clipboard, clearing and acceptance.
#include "EditPictureWorld.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/CoordText.h"
#include "kernel/objects/MapObjects.h"

#include <QFile>

#include <cmath>
#include <numbers>
#include <ostream>

namespace editpictureloadtest {

using namespace editpictureworld;

namespace {

// Used to turn the degrees in the table and in the view into the radians that rotations are kept
// in.
constexpr double Pi = std::numbers::pi;

// ---- loading -----------------------------------------------------------------------------

struct TLoadCase
{
    // Becomes the last part of the test's name through the lambda given to
    // INSTANTIATE_TEST_SUITE_P, so it has to be unique in the table and hold no spaces or dashes.
    const char* Name;
    int PixelW, PixelH;
    bool Window;            // an active map window
    double Scale;           // metres per pixel of the window
    double ViewDegrees;     // the window's view rotation
    double SizeW, SizeH;    // the object's size before (0: a new picture)
    double Rotation;        // the object's rotation before
    bool Answer;            // to the aspect question
    double W, H;            // expected size
    double ExpectRotation;  // expected rotation in radians
    bool Asked;             // whether the aspect question comes
    bool Lock;              // the lock afterwards
};

// GoogleTest finds this overload by the argument's type and prints the case's name in a failure
// message instead of dumping the bytes of the struct.
void PrintTo(const TLoadCase& C, std::ostream* Out)
{
    *Out << C.Name;
}

// The view is given in degrees but the expected rotation in radians, so the turned rows need the
// same 30 degrees in the other unit.
const double D30 = 30 * Pi / 180;

// A new picture gets half its pixel size times the window's scale: 400 x 100 px at 3 m per pixel
// gives 400 * 3 / 2 = 600 by 150. It is turned against the view, so 30 degrees expects -D30.
// Without a window the width is 1 and the height follows the aspect, 100 / 400 = 0.25. A sized
// picture keeps its width and rotation, and after Yes its height becomes 40 * 100 / 400 = 10.
const TLoadCase LoadCases[] = {
    {"NewUpright", 400, 100, true, 1, 0, 0, 0, 0, true, 200, 50, 0, false, true},
    {"NewTurnedHalfMetre", 400, 100, true, 0.5, 30, 0, 0, 0, true, 100, 25, -D30, false, true},
    {"NewTurnedCoarse", 400, 100, true, 3, 30, 0, 0, 0, true, 600, 150, -D30, false, true},
    {"NewTall", 100, 400, true, 2, 0, 0, 0, 0, true, 100, 400, 0, false, true},
    {"NewNoWindow", 400, 100, false, 1, 0, 0, 0, 0, true, 1, 0.25, 0, false, true},
    {"SizedSameAspect", 400, 100, true, 1, 30, 40, 10, 1.0, true, 40, 10, 1.0, false, true},
    {"SizedKeepYes", 400, 100, true, 1, 30, 40, 30, 1.0, true, 40, 10, 1.0, true, true},
    {"SizedKeepNo", 400, 100, true, 1, 30, 40, 30, 1.0, false, 40, 30, 1.0, true, false},
};

class PictureLoad : public PictureMode, public ::testing::WithParamInterface<TLoadCase>
{
};

// The object is prepared directly, past the mode's setters, and then one LoadPicture call is
// checked for its size, rotation, question, lock and undo step.
TEST_P(PictureLoad, SizesTheNewPictureByTheWindowAndAsksAboutTheAspectOfASizedOne)
{
    const TLoadCase& c = GetParam();
    // Supplies the answer to the aspect question and collects what was asked and reported, so it
    // has to exist before LoadPicture runs.
    TQuestions questions;
    questions.Answer = c.Answer;
    auto mode = StartPicture();
    ASSERT_TRUE(mode);
    SetView(c.Scale, float(c.ViewDegrees * Pi / 180));
    // With no active window the scale and rotation set just above must have no effect, which the
    // NewNoWindow row checks.
    Gui->Windows->HasActive = c.Window;
    const auto p = Obj(mode);
    p->SetWidth(float(c.SizeW));
    p->SetHeight(float(c.SizeH));
    p->SetRotation(float(c.Rotation));
    // Makes the prepared size and rotation the starting state of the undo memory, so that the load
    // alone accounts for index 1 at the end.
    mode->StartMemory();
    const QString file = WritePng(c.PixelW, c.PixelH);
    ASSERT_FALSE(file.isEmpty());
    mode->LoadPicture(file);
    EXPECT_TRUE(questions.Errors.isEmpty()) << questions.Errors.join(u'|').toStdString();
    ASSERT_EQ(p->GetPicture()->Width(), c.PixelW);
    ASSERT_EQ(p->GetPicture()->Height(), c.PixelH);
    // The tolerance is relative to the expected size because the rows range from 0.25 to 600 and
    // the object stores floats.
    EXPECT_NEAR(p->GetWidth(), c.W, 1e-4 * c.W);
    EXPECT_NEAR(p->GetHeight(), c.H, 1e-4 * c.H);
    // Comparing cosine and sine accepts angles that differ by a full turn, so -30 and 330 degrees
    // count as the same rotation.
    EXPECT_NEAR(std::cos(p->GetRotation()), std::cos(c.ExpectRotation), 1e-6);
    EXPECT_NEAR(std::sin(p->GetRotation()), std::sin(c.ExpectRotation), 1e-6);
    EXPECT_EQ(p->GetSkew(), 0.f);
    // The object keeps the bare file name, while the undo caption below carries the whole string
    // passed to LoadPicture.
    EXPECT_EQ(mode->GetSrcFileName(), QStringLiteral("obraz.png"));
    // An assertion that stops the test, because Asked[0] is read next and would be out of range if
    // no question had come.
    ASSERT_EQ(questions.Asked.size(), c.Asked ? 1 : 0);
    if (c.Asked) {
        EXPECT_EQ(questions.Asked[0].Text, cz("Zachovat poměr stran obrázku?"));
        EXPECT_TRUE(questions.Asked[0].ShowCheckBox);
        EXPECT_TRUE(questions.Asked[0].DisableNoWhenChecked);
    }
    // The lock follows the result of the load: only the row answered No keeps 40 by 30 for a 4:1
    // raster and ends with the lock off.
    EXPECT_EQ(mode->GetLockAspect(), c.Lock);
    EXPECT_EQ(p->IsAspect(), c.Lock);
    EXPECT_EQ(mode->MemoryIndex(), 1);
    EXPECT_EQ(mode->UndoCaption(), cz("nahrát obrázek ") + file);
}

INSTANTIATE_TEST_SUITE_P(Cases, PictureLoad, ::testing::ValuesIn(LoadCases),
                         [](const ::testing::TestParamInfo<TLoadCase>& I) { return std::string(I.param.Name); });

// A question switched off with its answer is not asked again: the answer
// remembered decides.
TEST_F(PictureMode, TheSwitchedOffAspectQuestionKeepsTheAspectWithoutAsking)
{
    auto mode = StartPicture();
    ASSERT_TRUE(mode);
    {
        // The box ticked with Yes.
        TMessagePresenterScope scope([](TAniDialogType, TMsgAlign, const QString&, const QString&, int, bool, bool,
                                        bool& Checked) {
            // Checked is passed by reference, so setting it ticks the box, while the returned true
            // is the answer Yes that gets remembered.
            Checked = true;
            return true;
        });
        // Setting 40 by 30 on the object itself bypasses the mode's lock and gives a size that
        // does not fit the 4:1 raster, which is what raises the question.
        Obj(mode)->SetWidth(40);
        Obj(mode)->SetHeight(30);
        mode->LoadPicture(WritePng(400, 100));
        EXPECT_NEAR(Obj(mode)->GetHeight(), 10, 1e-5);
    }
    TQuestions questions;
    // The opposite of the remembered answer: if the question were still put, No would leave the
    // height at 30 instead of 10.
    questions.Answer = false;
    // Distorts the picture again after the first load corrected it, otherwise the second load
    // would have no reason to ask.
    Obj(mode)->SetHeight(30);
    mode->LoadPicture(WritePng(400, 100, QStringLiteral("druhy.png")));
    EXPECT_TRUE(questions.Asked.isEmpty());
    EXPECT_NEAR(Obj(mode)->GetHeight(), 10, 1e-5);
    EXPECT_TRUE(mode->GetLockAspect());
}

// The ways a path can fail to give a picture: no such file, plain text under a .png name, the
// first 40 bytes of a PNG, and a directory.
enum TBadFile { bfMissing, bfGarbage, bfTruncated, bfFolder };

struct TBadCase
{
    const char* Name;
    TBadFile File;
    bool Loaded; // a picture was loaded before
};

void PrintTo(const TBadCase& C, std::ostream* Out)
{
    *Out << C.Name;
}

// The rows over a loaded picture show that the old raster survives the failure, and those into a
// new one that it stays empty.
const TBadCase BadCases[] = {
    {"MissingOverLoaded", bfMissing, true},   {"GarbageOverLoaded", bfGarbage, true},
    {"TruncatedOverLoaded", bfTruncated, true}, {"FolderOverLoaded", bfFolder, true},
    {"MissingIntoNew", bfMissing, false},      {"GarbageIntoNew", bfGarbage, false},
};

class PictureBadFile : public PictureMode, public ::testing::WithParamInterface<TBadCase>
{
};

// A file that gives no picture is reported with the reader's reason and
// changes nothing: neither the raster nor its name, size or undo memory.
TEST_P(PictureBadFile, IsReportedAndChangesNothing)
{
    const TBadCase& c = GetParam();
    TQuestions questions;
    // A placed picture already has a raster and a source name that could be lost, while a started
    // one has an empty raster.
    auto mode = c.Loaded ? PlacedPicture() : StartPicture();
    ASSERT_TRUE(mode);
    QString path;
    switch (c.File) {
    case bfMissing: path = Dir.filePath(QStringLiteral("neni.png")); break;
    case bfGarbage: {
        path = Dir.filePath(QStringLiteral("text.png"));
        // The braces of the case end the life of this QFile, which closes it and writes out its
        // buffer before LoadPicture reads the path.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("toto neni obrazek, jen text\n");
        break;
    }
    case bfTruncated: {
        QFile whole(WritePng(64, 64, QStringLiteral("cely.png")));
        ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
        path = Dir.filePath(QStringLiteral("pul.png"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The PNG signature and header chunk take 8 + 25 = 33 bytes, so 40 bytes still announce a
        // 64 by 64 image but break off before any pixel data. The reader must fail on the
        // contents, not just on the signature.
        f.write(whole.readAll().left(40));
        break;
    }
    case bfFolder: path = Dir.path(); break;
    }
    // The state is taken just before the load, after any setup by PlacedPicture, so a difference
    // afterwards can come only from LoadPicture. Comparing the object's bytes covers its
    // properties without naming them one by one.
    const QByteArray before = Bytes(mode->GetGrfObject());
    const int steps = mode->MemoryIndex();
    const QString name = mode->GetSrcFileName();
    mode->LoadPicture(path);
    ASSERT_EQ(questions.Errors.size(), 1);
    // The message has to name the path that was given, which for the folder row is the directory
    // itself.
    EXPECT_TRUE(questions.Errors[0].contains(path)) << questions.Errors[0].toStdString();
    EXPECT_TRUE(questions.Asked.isEmpty());
    EXPECT_EQ(Bytes(mode->GetGrfObject()), before);
    EXPECT_EQ(mode->MemoryIndex(), steps);
    EXPECT_EQ(mode->GetSrcFileName(), name);
    EXPECT_EQ(Obj(mode)->GetPicture()->IsEmpty(), !c.Loaded);
}

INSTANTIATE_TEST_SUITE_P(Cases, PictureBadFile, ::testing::ValuesIn(BadCases),
                         [](const ::testing::TestParamInfo<TBadCase>& I) { return std::string(I.param.Name); });

// ---- the setters -----------------------------------------------------------------------------

enum TSetter { seWidth, seHeight, seSkew, seRotation };

// W, H and Skew are the full expected state after the call, so a setter that disturbs another
// value is caught too.
struct TSetterCase
{
    const char* Name;
    TSetter Setter;
    bool Lock;
    float Value;
    double W, H, Skew;
    const char* Caption; // empty: "natočit na " and the angle
};

void PrintTo(const TSetterCase& C, std::ostream* Out)
{
    *Out << C.Name;
}

const TSetterCase SetterCases[] = {
    {"WidthLocked", seWidth, true, 10, 10, 2.5, 0, "šířka na 10"},
    {"WidthLockedDecimals", seWidth, true, 12.5f, 12.5, 3.125, 0, "šířka na 12,5"},
    {"WidthFree", seWidth, false, 10, 10, 20, 0, "šířka na 10"},
    {"HeightLocked", seHeight, true, 5, 20, 5, 0, "výška na 5"},
    {"HeightFree", seHeight, false, 5, 80, 5, 0, "výška na 5"},
    {"Skew", seSkew, true, 0.25f, 80, 20, 0.25, "zkosit na 25%"},
    {"SkewFine", seSkew, true, 0.12345f, 80, 20, 0.12345, "zkosit na 12,345%"},
    {"Rotation", seRotation, true, 1.5f, 80, 20, 0, ""},
};

class PictureSetter : public PictureMode, public ::testing::WithParamInterface<TSetterCase>
{
};

TEST_P(PictureSetter, ChangesThePictureAndRecordsTheStep)
{
    const TSetterCase& c = GetParam();
    auto mode = PlacedPicture();
    ASSERT_TRUE(mode);
    const auto p = Obj(mode);
    mode->SetLockAspect(c.Lock);
    // Changing the lock on an undistorted picture is not an undo step, so the setter called next
    // is the first one recorded.
    ASSERT_EQ(mode->MemoryIndex(), 0);
    switch (c.Setter) {
    case seWidth: mode->SetWidth(c.Value); break;
    case seHeight: mode->SetHeight(c.Value); break;
    case seSkew: mode->SetSkew(c.Value); break;
    case seRotation: mode->SetRotation(c.Value); break;
    }
    EXPECT_NEAR(p->GetWidth(), c.W, 1e-5);
    EXPECT_NEAR(p->GetHeight(), c.H, 1e-5);
    EXPECT_NEAR(p->GetSkew(), c.Skew, 1e-6);
    // The mode's getters must return exactly what the object holds, hence equality here and
    // tolerances above.
    EXPECT_EQ(mode->GetWidth(), p->GetWidth());
    EXPECT_EQ(mode->GetHeight(), p->GetHeight());
    EXPECT_EQ(mode->GetSkew(), p->GetSkew());
    if (c.Setter == seRotation) {
        EXPECT_NEAR(mode->GetRotation(), 1.5, 1e-6);
        EXPECT_EQ(mode->UndoCaption(), cz("natočit na ") + FormatAngle(afDeg, 1, true, 1.5f));
        // Checked against a literal as well, so that an error shared with FormatAngle would show:
        // 1.5 * 180 / Pi is 85.94 degrees, written with one decimal.
        EXPECT_TRUE(mode->UndoCaption().contains(cz("85,9"))) << mode->UndoCaption().toStdString();
    } else
        EXPECT_EQ(mode->UndoCaption(), cz(c.Caption));
    EXPECT_EQ(mode->MemoryIndex(), 1);
    mode->Undo();
    // The object is asked from the mode again after Undo, so the check does not depend on p still
    // being the edited one.
    EXPECT_NEAR(Obj(mode)->GetWidth(), 80, 1e-6);
    EXPECT_NEAR(Obj(mode)->GetHeight(), 20, 1e-6);
    EXPECT_EQ(Obj(mode)->GetSkew(), 0.f);
}

INSTANTIATE_TEST_SUITE_P(Cases, PictureSetter, ::testing::ValuesIn(SetterCases),
                         [](const ::testing::TestParamInfo<TSetterCase>& I) { return std::string(I.param.Name); });

TEST_F(PictureMode, TheLockRestoresTheAspectOfADistortedPictureAsAStep)
{
    auto mode = PlacedPicture();
    ASSERT_TRUE(mode);
    const auto p = Obj(mode);
    // Switching off and on an undistorted picture records nothing.
    mode->SetLockAspect(false);
    mode->SetLockAspect(true);
    EXPECT_EQ(mode->MemoryIndex(), 0);
    mode->SetLockAspect(false);
    // With the lock off only the height changes, giving 80 by 35, and this is the first recorded
    // step.
    mode->SetHeight(35);
    ASSERT_FALSE(p->IsAspect());
    ASSERT_EQ(mode->MemoryIndex(), 1);
    // Locking keeps the width and derives the height from the raster, 80 * 100 / 400 = 20. As this
    // changes the picture, it is recorded, unlike the switching above.
    mode->SetLockAspect(true);
    EXPECT_TRUE(mode->GetLockAspect());
    EXPECT_NEAR(p->GetHeight(), 20, 1e-5);
    EXPECT_NEAR(p->GetWidth(), 80, 1e-5);
    EXPECT_EQ(mode->MemoryIndex(), 2);
    EXPECT_EQ(mode->UndoCaption(), cz("zámek rozměrů"));
    // Undo brings back the distortion and the lock that was off with it.
    mode->Undo();
    EXPECT_NEAR(Obj(mode)->GetHeight(), 35, 1e-5);
    EXPECT_FALSE(mode->GetLockAspect());
}

// An edited picture hands its aspect to the lock.
TEST_F(PictureMode, AHandedOverPictureSetsTheLockFromItsAspect)
{
    auto mode = StartPicture();
    ASSERT_TRUE(mode);
    // For a 400 by 100 raster and a width of 40 the true height is 10, so 25 is distorted and must
    // leave the lock off. Taking it first makes the second object turn the lock on again.
    for (double h : {25.0, 10.0}) {
        auto pic = NewMapObject<TObjPicture>();
        pic->GetPicture()->LoadFromFile(WritePng(400, 100));
        pic->SetOrigin(PointMode::O);
        pic->SetWidth(40);
        pic->SetHeight(float(h));
        mode->SetGrfObject(pic);
        EXPECT_EQ(mode->GetLockAspect(), h == 10.0) << h;
    }
}

TEST_F(PictureMode, SwitchingTheConstructionUnsetsTheFittingPointsWithoutAStep)
{
    auto mode = PlacedPicture();
    ASSERT_TRUE(mode);
    mode->SetMode(epimMatch);
    EXPECT_EQ(mode->GetMode(), epimMatch);
    // The first click picks a point on the picture and the second its place on the map; they
    // become match points 1 and 2.
    Click(mode, OnPicture(mode, -0.3, 0));
    Click(mode, TMapCoordF(950, 1950));
    ASSERT_FALSE(mode->MatchPoint(2).IsNull());
    const int steps = mode->MemoryIndex();
    // Setting the construction already in force must keep the points; only a real change unsets
    // them.
    mode->SetMode(epimMatch);
    EXPECT_FALSE(mode->MatchPoint(1).IsNull());
    mode->SetMode(epimBasic);
    EXPECT_EQ(mode->GetMode(), epimBasic);
    // Match points are numbered from 1.
    for (int i = 1; i <= 6; ++i)
        EXPECT_TRUE(mode->MatchPoint(i).IsNull()) << i;
    EXPECT_EQ(mode->MemoryIndex(), steps);
}

// Each memory entry keeps the construction, the lock and the six points.
TEST_F(PictureMode, UndoAndRedoRestoreConstructionLockAndPoints)
{
    auto mode = PlacedPicture();
    ASSERT_TRUE(mode);
    mode->SetMode(epimMatch);
    mode->SetLockAspect(false);
    // Computed before the clicks and kept, because the same coordinates are compared after the
    // undo and redo.
    const TMapCoordF a1 = OnPicture(mode, -0.3, 0), b1(950, 1950);
    Click(mode, a1);
    Click(mode, b1);
    // Only the two clicks are steps; choosing the construction and the lock before them was not
    // recorded.
    ASSERT_EQ(mode->MemoryIndex(), 2);
    EXPECT_EQ(mode->UndoCaption(), cz("první bod na napě"));
    mode->Undo();
    EXPECT_EQ(mode->UndoCaption(), cz("první bod na obrázku"));
    EXPECT_EQ(mode->GetMode(), epimMatch);
    EXPECT_FALSE(mode->GetLockAspect());
    EXPECT_EQ(mode->MatchPoint(1), a1);
    EXPECT_TRUE(mode->MatchPoint(2).IsNull());
    // The starting entry was made before SetMode and SetLockAspect, so going back to it also
    // returns the basic construction and the lock that was on.
    mode->Undo();
    EXPECT_EQ(mode->GetMode(), epimBasic);
    EXPECT_TRUE(mode->GetLockAspect());
    EXPECT_TRUE(mode->MatchPoint(1).IsNull());
    mode->Redo();
    mode->Redo();
    EXPECT_EQ(mode->GetMode(), epimMatch);
    EXPECT_FALSE(mode->GetLockAspect());
    EXPECT_EQ(mode->MatchPoint(1), a1);
    EXPECT_EQ(mode->MatchPoint(2), b1);
}

// ---- clipboard, clearing, acceptance ------------------------------------------------------------

TEST_F(PictureMode, PastingAPictureKeepsTheEditedObjectsIdentity)
{
    auto mode = PlacedPicture();
    ASSERT_TRUE(mode);
    const IGrfObjectPtr edited = mode->GetGrfObject();
    // The identity, the table and the layer type belong to the edited object, so the other picture
    // gets different ones to show which survive the paste.
    edited->SetIdt(TGrfIdt::Make(7, 1, 0, 33));
    const TIdaFullName table = edited->GetTable();
    auto other = NewMapObject<TObjPicture>();
    other->SetIdt(TGrfIdt::Make(7, 2, 0, 99));
    other->SetLayerType(ltNone);
    other->SetTable(TIdaFullName::Make(QStringLiteral("Jina"), QStringLiteral("Obrazy"), QString()));
    other->GetPicture()->LoadFromFile(WritePng(30, 60, QStringLiteral("jiny.png")));
    other->SetSrcFileName(QStringLiteral("jiny.png"));
    other->SetOrigin(TMapCoordF(1000, 2050));
    other->SetWidth(15);
    other->SetHeight(30);
    other->SetRotation(0.5f);
    other->SetBrightness(0.3f);
    auto clip = std::make_shared<TMapObjects>();
    clip->Add(other);
    // The sounds are counted from here, so that exactly one new beep can be put down to the paste.
    const int beeps = int(Sound->Beeps.size());
    mode->PasteSelect(clip);
    // Fetched after the paste, since a pointer taken earlier might not be the object the mode
    // holds now.
    const auto p = Obj(mode);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->GetIdt(), TGrfIdt::Make(7, 1, 0, 33));
    EXPECT_EQ(p->GetLayerType(), ltGrf);
    EXPECT_TRUE(p->GetTable() == table);
    EXPECT_EQ(p->GetPicture()->Width(), 30);
    EXPECT_EQ(p->GetPicture()->Height(), 60);
    EXPECT_EQ(p->GetSrcFileName(), QStringLiteral("jiny.png"));
    EXPECT_EQ(p->GetOrigin(), TMapCoordF(1000, 2050));
    EXPECT_EQ(p->GetWidth(), 15.f);
    EXPECT_EQ(p->GetRotation(), 0.5f);
    EXPECT_EQ(p->GetBrightness(), 0.3f);
    EXPECT_EQ(mode->UndoCaption(), cz("vložit"));
    ASSERT_EQ(int(Sound->Beeps.size()), beeps + 1);
    EXPECT_EQ(Sound->Beeps.last(), btInsertPoint);
    // The clipboard's picture is not the edited one.
    EXPECT_EQ(other->GetIdt(), TGrfIdt::Make(7, 2, 0, 99));
    EXPECT_NE(std::dynamic_pointer_cast<IGrfObject>(other), mode->GetGrfObject());
}

TEST_F(PictureMode, PastingAnotherKindGivesOnlyItsOrigin)
{
    auto mode = PlacedPicture();
    ASSERT_TRUE(mode);
    auto point = NewMapObject<TObjPoint>();
    point->SetOrigin(TMapCoordF(990, 2000));
    // A rotation that must not be carried over: the picture still has 0 after the paste, along
    // with its width and raster.
    point->SetRotation(1.0f);
    auto clip = std::make_shared<TMapObjects>();
    clip->Add(point);
    mode->PasteSelect(clip);
    const auto p = Obj(mode);
    EXPECT_EQ(p->GetOrigin(), TMapCoordF(990, 2000));
    EXPECT_EQ(p->GetWidth(), 80.f);
    EXPECT_EQ(p->GetRotation(), 0.f);
    EXPECT_EQ(p->GetPicture()->Width(), 400);
    EXPECT_EQ(mode->UndoCaption(), cz("vložit"));
    // An empty clipboard does nothing.
    const int steps = mode->MemoryIndex();
    mode->PasteSelect(std::make_shared<TMapObjects>());
    EXPECT_EQ(mode->MemoryIndex(), steps);
}

TEST_F(PictureMode, ClearingKeepsBrightnessAndContrast)
{
    auto mode = PlacedPicture();
    ASSERT_TRUE(mode);
    const auto p = Obj(mode);
    // Filled with distinct values so that the later comparison shows which of them Clear resets
    // and which two it keeps.
    TPictureDisplay d;
    d.MonochromeUse = true;
    d.MonochromeColor = 5;
    d.Brightness = 0.2f;
    d.Contrast = -0.4f;
    d.Gamma = 1.7f;
    d.Opacity = 100;
    d.BorderWidth = TMapSize{2, muPoint};
    d.BorderColor = 3;
    d.BorderOpacity = 50;
    p->SetDisplay(d);
    p->SetSkew(0.1f);
    // Takes the display and skew just set as the starting state; otherwise the Undo at the end
    // could not bring back the gamma of 1.7.
    mode->StartMemory();
    const int beeps = int(Sound->Beeps.size());
    mode->Clear();
    EXPECT_TRUE(p->GetPicture()->IsEmpty());
    EXPECT_TRUE(p->GetSrcFileName().isEmpty());
    // Starts from the defaults and adds just the two kept values and a zero border in metres, so
    // the comparison also fails if any other setting survives.
    TPictureDisplay expected;
    expected.Brightness = 0.2f;
    expected.Contrast = -0.4f;
    expected.BorderWidth = TMapSize{0, muMeter};
    EXPECT_TRUE(p->GetDisplay() == expected);
    // Clearing also removes the placement, not just the raster: origin, size, rotation and skew
    // all go back to null or zero.
    EXPECT_TRUE(p->GetOrigin().IsNull());
    EXPECT_EQ(p->GetWidth(), 0.f);
    EXPECT_EQ(p->GetHeight(), 0.f);
    EXPECT_EQ(p->GetRotation(), 0.f);
    EXPECT_EQ(p->GetSkew(), 0.f);
    EXPECT_EQ(mode->UndoCaption(), cz("vymazat obrázek"));
    ASSERT_EQ(int(Sound->Beeps.size()), beeps + 1);
    EXPECT_EQ(Sound->Beeps.last(), btDeletePoint);
    EXPECT_FALSE(mode->IsActiveRect());
    // Undo gives the picture back whole.
    mode->Undo();
    EXPECT_EQ(Obj(mode)->GetPicture()->Width(), 400);
    EXPECT_EQ(Obj(mode)->GetDisplay().Gamma, 1.7f);
}

TEST_F(PictureMode, APictureWithoutRasterCannotBeAcceptedEvenWhenEmptyIsAllowed)
{
    auto mode = StartPicture();
    ASSERT_TRUE(mode);
    // Allowing an empty object does not lift the need for a raster, so CanAccept stays false here.
    mode->SetAllowEmpty(true);
    EXPECT_FALSE(mode->CanAccept());
    // A click places the picture and gives it an active rectangle, yet a position without a raster
    // is still not enough.
    Click(mode, PointMode::O);
    EXPECT_TRUE(mode->IsActiveRect());
    EXPECT_EQ(mode->ActiveCoord(), PointMode::O);
    EXPECT_FALSE(mode->CanAccept());
    mode->LoadPicture(WritePng(400, 100));
    EXPECT_TRUE(mode->CanAccept());
    mode->Clear();
    EXPECT_FALSE(mode->CanAccept());
}

TEST_F(PictureMode, CopyAndCutPutADuplicateOnTheClipboard)
{
    auto mode = PlacedPicture();
    ASSERT_TRUE(mode);
    EXPECT_TRUE(mode->CanCopySelect());
    EXPECT_TRUE(mode->CanCutSelect());
    EXPECT_TRUE(mode->CanPasteSelect());
    auto clip = std::make_shared<TMapObjects>();
    // Taken before the cut, because cutting empties the edited object.
    const QByteArray before = Bytes(mode->GetGrfObject());
    mode->CutSelect(clip);
    ASSERT_EQ(clip->GetCount(), 1);
    const auto copied = std::dynamic_pointer_cast<IGrfObject>(clip->GetObject(0));
    // The clipboard object still has the full contents although the edited one has been cleared,
    // so the two must not share state.
    EXPECT_EQ(Bytes(copied), before);
    EXPECT_TRUE(Obj(mode)->GetPicture()->IsEmpty());
    EXPECT_FALSE(mode->CanCopySelect());
    // A cut ends in the same undo step as Clear, with the same caption.
    EXPECT_EQ(mode->UndoCaption(), cz("vymazat obrázek"));
}

} // namespace

} // namespace editpictureloadtest
