// The picture resize dialog offscreen: its first values, the units keeping
// their own values, the locked aspect ratio, Cancel with the values still
// kept; and the resizing of one picture by pixels and percent, a JPEG
// photo keeping its metadata with its new size, and no picture of no
// pixels.
#include "../ExifFixtures.h"

#include "kernel/base/gui/GdiPicture.h"
#include "kernel/documents/metadata/ExifReader.h"
#include "kernel/documents/metadata/ImageMetadata.h"
#include "kernel/documents/metadata/gui/FrmPictureResize.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <ostream>

namespace frmpictureresizetest {

namespace {

using namespace exiffixtures;

QString u(const char* s) { return QString::fromUtf8(s); }

// Removing the group drops the values kept under it, and sync writes the file at once, so that the
// next dialog opens with its first values.
void ForgetPlacement()
{
    QSettings s(TFormStorage().FileName(), QSettings::IniFormat);
    s.remove(QStringLiteral("frmPictureResize"));
    s.sync();
}

struct TShown
{
    // The -1 sizes fit no expected case, so a dialog that did not appear cannot pass for one that
    // showed the right numbers.
    int Width = -1, Height = -1;
    bool Lock = false;
    QString Unit, WidthLabel;
};

// Runs the dialog, lets Act work in it, then presses OK or Návrat.
bool RunDialog(const std::function<void(TfrmPictureResize&)>& Act, bool Ok, TShown& Shown, int& Width, int& Height,
         bool& Keep, TPictureResizeUnits& Unit)
{
    // Queued before Execute, because that call blocks until the form closes. Without a form the
    // lambda reports the failure and leaves Shown as it was.
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<TfrmPictureResize*>(QApplication::activeModalWidget());
        if (!form) {
            ADD_FAILURE() << "no resize dialog";
            return;
        }
        Act(*form);
        // Filled by position in the order of TShown's fields, after Act has worked and before the
        // click ends the dialog.
        Shown = {form->edtWidth->value(), form->edtHeight->value(), form->sbtLock->isChecked(),
                 form->cmbUnit->currentText(), form->lblWidthUnit->text()};
        (Ok ? form->btnOK : form->btnCancel)->click();
    });
    return TfrmPictureResize::Execute(Width, Height, Keep, Unit);
}

struct TDialogCase
{
    // Becomes part of the test's name, so it must be unique in its suite and hold only letters,
    // digits and underscores.
    const char* Name;
    std::function<void(TfrmPictureResize&)> Act;
    // Expected twice: in the edit boxes just before OK and in the caller's variables afterwards.
    int Width, Height;
    bool Lock;
    const char* Unit;
    const char* Label;
};
// GoogleTest finds this by argument lookup and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const TDialogCase& C, std::ostream* Os) { *Os << C.Name; }

class ResizeDialog : public ::testing::TestWithParam<TDialogCase>
{
protected:
    // The dialog keeps its values from one opening to the next, so every case has to start from a
    // cleared group and leave none behind for the next.
    void SetUp() override { ForgetPlacement(); }
    void TearDown() override { ForgetPlacement(); }
};

TEST_P(ResizeDialog, ShowsAndAnswers)
{
    const TDialogCase& c = GetParam();
    TShown shown;
    // These inputs differ from what the first_use case expects, 1024 x 768 pixels with the lock
    // on, so that case passes only if the dialog starts from its own values and writes all four
    // back.
    int w = 0, h = 0;
    bool keep = false;
    TPictureResizeUnits unit = pruPercent;
    ASSERT_TRUE(RunDialog(c.Act, true, shown, w, h, keep, unit));
    EXPECT_EQ(shown.Width, c.Width);
    EXPECT_EQ(shown.Height, c.Height);
    EXPECT_EQ(shown.Lock, c.Lock);
    EXPECT_EQ(shown.Unit, u(c.Unit));
    EXPECT_EQ(shown.WidthLabel, u(c.Label));
    EXPECT_EQ(w, c.Width);
    EXPECT_EQ(h, c.Height);
    EXPECT_EQ(keep, c.Lock);
    EXPECT_EQ(unit, u(c.Unit) == u("Pixely") ? pruPixel : pruPercent);
}

// The lock starts on, so a width of 512 pulls the height to 512 * 768 / 1024 = 384; one click on
// it switches it off and the height stays 768. Percent starts at 100 x 100, apart from the pixel
// values.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResizeDialog,
    ::testing::Values(
        TDialogCase{"first_use", [](TfrmPictureResize&) {}, 1024, 768, true, "Pixely", "px"},
        TDialogCase{"percent", [](TfrmPictureResize& F) { F.cmbUnit->setCurrentIndex(1); }, 100, 100, true,
                    "Procenta", "%"},
        TDialogCase{"back_to_pixels",
                    [](TfrmPictureResize& F) {
                        // The lock goes off first, otherwise 640 would take the height along to
                        // 480. The trip to percent and back must then return 640 x 768, not the
                        // first values.
                        F.sbtLock->click();
                        F.edtWidth->setValue(640);
                        F.edtSave();
                        F.cmbUnit->setCurrentIndex(1);
                        F.cmbUnit->setCurrentIndex(0);
                    },
                    640, 768, false, "Pixely", "px"},
        TDialogCase{"lock_keeps_the_ratio", [](TfrmPictureResize& F) { F.edtWidth->setValue(512); }, 512, 384, true,
                    "Pixely", "px"},
        TDialogCase{"without_lock", [](TfrmPictureResize& F) {
                        F.sbtLock->click();
                        F.edtWidth->setValue(512);
                    }, 512, 768, false, "Pixely", "px"}),
    [](const auto& I) { return std::string(I.param.Name); });

TEST(ResizeDialogCancel, AnswersFalseAndStillKeepsTheValues)
{
    // A plain test has no fixture to clear the kept values, so it does so itself at both ends.
    ForgetPlacement();
    TShown shown;
    int w = 7, h = 7;
    bool keep = false;
    TPictureResizeUnits unit = pruPercent;
    EXPECT_FALSE(RunDialog(
        [](TfrmPictureResize& F) {
            F.cmbUnit->setCurrentIndex(1);
            // The lock is still on, so the height follows to 50, which the second opening checks.
            F.edtWidth->setValue(50);
            F.edtSave();
        },
        false, shown, w, h, keep, unit));
    // The caller's variable keeps its 7 after Cancel; only the dialog's own memory takes the new
    // values.
    EXPECT_EQ(w, 7);
    EXPECT_EQ(unit, pruPercent);
    // The next opening comes in percent with the values left.
    ASSERT_TRUE(RunDialog([](TfrmPictureResize&) {}, true, shown, w, h, keep, unit));
    EXPECT_EQ(unit, pruPercent);
    // The second run was given 7 x 7 and changed nothing in the form, so 50 can only come from
    // what the cancelled run left.
    EXPECT_EQ(w, 50);
    EXPECT_EQ(h, 50);
    EXPECT_EQ(shown.WidthLabel, u("%"));
    ForgetPlacement();
}

// ---------------------------------------------------------------- resizing one picture

struct TSizeCase
{
    const char* Name;
    QSize Picture;
    // A box in pixels or a percentage for each side, depending on Unit.
    int Width, Height;
    bool Keep;
    TPictureResizeUnits Unit;
    QSize Result;
};
void PrintTo(const TSizeCase& C, std::ostream* Os) { *Os << C.Name; }

class NewSizes : public ::testing::TestWithParam<TSizeCase>
{
};

TEST_P(NewSizes, FollowTheUnitAndTheLock)
{
    const TSizeCase& c = GetParam();
    EXPECT_EQ(TfrmPictureResize::NewSize(c.Picture, c.Width, c.Height, c.Keep, c.Unit), c.Result);
}

// Locked pixels fit the picture into the box: 4000 x 3000 in 800 x 800 scales by 0.2 to 800 x 600.
// For a portrait the box is turned, so 1024 x 768 acts as 768 x 1024 and the factor is 0.256.
// Percent ignores the lock: 50 and 25 give 2000 x 750. Two percent of 16 x 12 is 0.32 x 0.24,
// which becomes 0 x 0 and is left for the caller to refuse.
INSTANTIATE_TEST_SUITE_P(
    Cases, NewSizes,
    ::testing::Values(TSizeCase{"pixels_locked", {4000, 3000}, 800, 800, true, pruPixel, {800, 600}},
                      TSizeCase{"pixels_locked_portrait", {3000, 4000}, 1024, 768, true, pruPixel, {768, 1024}},
                      TSizeCase{"pixels_exact", {4000, 3000}, 800, 800, false, pruPixel, {800, 800}},
                      TSizeCase{"percent_each_side", {4000, 3000}, 50, 25, true, pruPercent, {2000, 750}},
                      TSizeCase{"percent_rounds_to_zero", {16, 12}, 2, 2, false, pruPercent, {0, 0}}),
    [](const auto& I) { return std::string(I.param.Name); });

TEST(PictureResize, AJpegPhotoKeepsItsMetadataWithItsNewSize)
{
    // As the program registers it at start.
    RegisterPhotoMetadataWriter();
    const TTiffWriter w(false);
    // The size entries 0xA002 and 0xA003 hold 40 and 30, the size of the encoded picture, so that
    // the checks below can tell new values from old ones carried over.
    const QByteArray photo = Jpeg({App1(w.Tiff({w.Ascii(0x010F, "Canon"), w.Ascii(0x0110, "EOS 5D")},
                                                {w.Ascii(0x9003, "2024:05:31 08:00:01"), w.Short(0xA002, 40),
                                                 w.Short(0xA003, 30)},
                                                {}))},
                                  QtJpeg(40, 30));
    const IGdiPicturePtr picture = TGdiPicture::Create();
    picture->LoadFromStream(NewMemoryIStream(photo));
    ASSERT_EQ(picture->ImageType(), itJpeg);
    // Half of 40 x 30 is 20 x 15, expected both from the picture itself and from its EXIF entries.
    ASSERT_TRUE(TfrmPictureResize::Resize(*picture, 50, 50, true, pruPercent, 90));
    EXPECT_EQ(picture->Width(), 20);
    EXPECT_EQ(picture->Height(), 15);
    EXPECT_EQ(picture->ImageType(), itJpeg);
    tImgMetaData meta;
    // The metadata are read back from the saved stream, so this covers what a stored file would
    // contain and not just the object in memory.
    ASSERT_TRUE(meta.ReadFromStream(itJpeg, picture->SaveToStream()));
    ASSERT_TRUE(meta.ExifObj);
    EXPECT_EQ(meta.ExifObj->LookupTagVal(u("Make")).trimmed(), u("Canon"));
    EXPECT_EQ(meta.ExifObj->LookupTagVal(u("Model")).trimmed(), u("EOS 5D"));
    EXPECT_TRUE(meta.ExifObj->LookupTagVal(u("DateTimeOriginal")).startsWith(u("2024:05:31")))
        << meta.ExifObj->LookupTagVal(u("DateTimeOriginal")).toStdString();
    // The sizes read as the details show them ("20 pixelů").
    EXPECT_EQ(meta.ExifObj->LookupTagVal(u("ExifImageWidth")).section(u' ', 0, 0), u("20"))
        << meta.ExifObj->LookupTagVal(u("ExifImageWidth")).toStdString();
    EXPECT_EQ(meta.ExifObj->LookupTagVal(u("ExifImageLength")).section(u' ', 0, 0), u("15"));
}

TEST(PictureResize, ASizeBelowOnePixelLeavesThePictureAsItWas)
{
    const IGdiPicturePtr picture = TGdiPicture::Create();
    picture->LoadFromStream(NewMemoryIStream(QtJpeg(16, 12)));
    // The encoded bytes are kept for comparison, because an unchanged width alone would not show
    // that the picture had been encoded anew.
    const QByteArray before = picture->SaveToStream()->AsMemory()->Data();
    EXPECT_FALSE(TfrmPictureResize::Resize(*picture, 0, 0, false, pruPercent, 90));
    // One side of zero is enough for a refusal, even with the other at 100 pixels.
    EXPECT_FALSE(TfrmPictureResize::Resize(*picture, 0, 100, false, pruPixel, 90));
    EXPECT_EQ(picture->Width(), 16);
    EXPECT_EQ(picture->SaveToStream()->AsMemory()->Data(), before);
}

} // namespace

} // namespace frmpictureresizetest
