/*
 * Checks how embedded resources are found by module, type and name and turned into streams,
 * bitmaps, cursors and button image lists, and how TAplikRes hands out the program's shared lists,
 * dialogs and printer. Several things here are shared by the whole process: the screen's cursor
 * table, the current TAplikRes, its ExecDialog hook and the message presenter. A TAplikRes is
 * current only while it lives, so tests build one locally. The colour tests put the hook back, and
 * the test that fills the cursor table frees its numbers again.
 */
#include "kernel/controls/Resources.h"

#include "kernel/base/Messages.h"
#include "kernel/base/PictureTypes.h"

#include "kernel/controls/CommonDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QFontDialog>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScopeGuard>
#include <gtest/gtest.h>

#include <QScopeGuard>

namespace resourcestest {

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

TEST(Resources, ModulesAreSearchedInOrder)
{
    QString path;
    // The answer is the bare module name, while the path of the resource, made of module, type and
    // name, goes to the optional last argument.
    EXPECT_EQ(FindResourceModule(u("CUR_ZOOM"), RT_RCDATA, &path), u("XarnComm3"));
    EXPECT_EQ(path, u(":/XarnComm3/RCDATA/CUR_ZOOM"));
    // A module outside the three searched ones is reached only by its name.
    EXPECT_TRUE(FindResourceModule(u("STRIP20"), RT_RCDATA).isEmpty());
    EXPECT_FALSE(LoadModuleResource(u("TestComm"), u("STRIP20"), RT_RCDATA).isEmpty());
    EXPECT_TRUE(FindResourceModule(u("NO_SUCH_THING"), RT_RCDATA).isEmpty());
    // The type is part of the search: CUR_ZOOM was found as RCDATA above, but there is no bitmap
    // of that name.
    EXPECT_TRUE(FindResourceModule(u("CUR_ZOOM"), RT_BITMAP).isEmpty());
}

TEST(Resources, StreamAndBitmap)
{
    // Starts with old contents to show that a load replaces them instead of appending. The
    // position is back at 0 afterwards, so a reader gets the resource from its beginning.
    TMemoryIStream stream(QByteArray("old contents"));
    EXPECT_TRUE(LoadResourceToStream(u("ANIDLG_ERR"), stream));
    EXPECT_EQ(stream.Position(), 0);
    EXPECT_TRUE(stream.Data().contains("<svg"));
    // A failed load empties the stream too, so what an earlier load left there cannot be taken for
    // the result.
    EXPECT_FALSE(LoadResourceToStream(u("ANIDLG_NONE"), stream));
    EXPECT_TRUE(stream.Data().isEmpty());

    QImage strip;
    ASSERT_TRUE(LoadResourceBitmap(u("ANIDLG_WRN"), strip));
    // The strip is a row of square frames 32 pixels high, so its width must be a multiple of 32; a
    // width of 64, for example, would be two frames, the least accepted here.
    EXPECT_EQ(strip.height(), 32);
    EXPECT_EQ(strip.width() % 32, 0);
    EXPECT_GE(strip.width() / 32, 2);
    EXPECT_FALSE(LoadResourceBitmap(u("ANIDLG_NONE"), strip));
}

TEST(Resources, CursorsAreRegisteredFromOneHundredUp)
{
    const TCursor a = LoadCursorResource(u("CUR_SELECT"));
    EXPECT_GE(a, 100);
    // A missing resource gives the default cursor and takes no number.
    EXPECT_EQ(LoadCursorResource(u("CUR_MISSING")), crDefault);
    // The same resource loaded again gets a number of its own. It is exactly the next one, which
    // shows that the failed load in between used none up.
    const TCursor b = LoadCursorResource(u("CUR_SELECT"));
    EXPECT_EQ(b, a + 1);
    // The cursors are the screen's: a window can show them by number.
    const QCursor cursor = Screen::CursorImage(a);
    EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
    EXPECT_EQ(cursor.hotSpot(), QPoint(2, 2));
    EXPECT_EQ(cursor.pixmap().size(), QSize(32, 32));
    // A number someone else registered is not free.
    Screen::RegisterCursor(TCursor(b + 1), QCursor(Qt::OpenHandCursor));
    // If a were 100, b would be 101; 102 is taken by hand, so the next load has to step over it
    // and give 103.
    EXPECT_EQ(LoadCursorResource(u("CUR_SELECT")), b + 2);
}

TEST(Resources, ACursorIsRegisteredUnderTheNumberAskedFor)
{
    // A failed load answers false and leaves no bitmap cursor under the number. The number asked
    // for may also be negative, outside the range that is handed out from 100 up.
    EXPECT_FALSE(LoadCursorResourceAs(u("CUR_MISSING"), TCursor(-23)));
    EXPECT_NE(Screen::CursorImage(TCursor(-23)).shape(), Qt::BitmapCursor);
    ASSERT_TRUE(LoadCursorResourceAs(u("CAT_DRAG_COPY"), TCursor(-23)));
    const QCursor cursor = Screen::CursorImage(TCursor(-23));
    EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
    EXPECT_EQ(cursor.hotSpot(), QPoint(2, 2));
    EXPECT_EQ(cursor.pixmap().size(), QSize(32, 32));
}

TEST(Resources, MapCursorsLoadUnderTheirNames)
{
    LoadMapCursors();
    ASSERT_EQ(MapCursorNames().size(), 34);
    QSet<int> numbers;
    for (const QString& name : MapCursorNames()) {
        const TCursor n = MapCursor(name);
        EXPECT_GE(n, 100) << name.toStdString();
        numbers.insert(n);
    }
    // The set drops duplicates, so 34 entries for 34 names mean that no two names share a cursor
    // number.
    EXPECT_EQ(numbers.size(), 34);
    // An unknown name gives 0, which cannot be confused with a loaded map cursor, as those start
    // at 100.
    EXPECT_EQ(MapCursor(u("CUR_NONE")), 0);
    EXPECT_EQ(Screen::CursorImage(MapCursor(u("CUR_CROSS"))).hotSpot(), QPoint(15, 15));
}

// Catches the messages an image list shows, as "caption: text", and counts its change
// notifications. The presenter scope is held by pointer because it is installed in SetUp and has
// to last for the whole test.
class BtnImageListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        scope = std::make_unique<TMessagePresenterScope>(
            [this](TAniDialogType, TMsgAlign, const QString& caption, const QString& msg, int, bool, bool, bool&) {
                messages << caption + u(": ") + msg;
                // Reports the message as handled, so the test goes on without a dialog.
                return true;
            });
        list.OnChange = [this] { ++loads; };
    }
    std::unique_ptr<TMessagePresenterScope> scope;
    QStringList messages;
    TBtnImageList list;
    int loads = 0;
};

TEST_F(BtnImageListTest, LoadsTheSharedStripInBothSizes)
{
    // Only the base name of the path is kept and its extension becomes dll, so a program's own
    // path can be passed in.
    list.SetDllName(u("C:\\Program\\XarnComm3.exe"));
    EXPECT_EQ(list.DllName(), u("XarnComm3.dll"));
    list.SetId(u("BMPIMGLIST"));
    EXPECT_TRUE(list.Loaded());
    EXPECT_EQ(list.ImageCount(), 640);
    EXPECT_EQ(list.GetBitmap(1).size(), QSize(16, 16));
    // Naming the library and the strip may raise changes of their own, so the count is taken here
    // and only the difference is checked.
    const int before = loads;
    list.Resize(16);   // the same size: no reload
    EXPECT_EQ(loads, before);
    list.Resize(32);
    EXPECT_EQ(loads, before + 1);
    EXPECT_EQ(list.Width(), 32);
    EXPECT_EQ(list.ImageCount(), 640);
    EXPECT_EQ(list.GetBitmap(1).size(), QSize(32, 32));
    list.Resize(100);   // clamped into 8..32
    EXPECT_EQ(list.Width(), 32);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(BtnImageListTest, AnAssignedListDrawsTheSameAndChangesAlone)
{
    list.SetDllName(u("TestComm.dll"));
    list.SetId(u("STRIP20"));
    TBtnImageList copy;
    int copyChanges = 0;
    // The copy has its own handler: Assign raises it once for the whole takeover, and the source's
    // count stays where it was.
    copy.OnChange = [&] { ++copyChanges; };
    const int sourceLoads = loads;
    copy.Assign(list);
    EXPECT_EQ(copyChanges, 1);
    EXPECT_EQ(loads, sourceLoads);
    EXPECT_EQ(copy.DllName(), list.DllName());
    EXPECT_EQ(copy.Id(), list.Id());
    EXPECT_EQ(copy.ImageCount(), 20);
    // All four combinations of enabled and hot are compared, so the derived forms have to match as
    // well as the normal one.
    for (const bool enabled : {true, false})
        for (const bool hot : {true, false})
            EXPECT_EQ(copy.GetPicture(3, enabled, hot), list.GetPicture(3, enabled, hot));
    // The two lists share no size: the copy goes to 32 while the source still gives 16 x 16 frames
    // and reports no change.
    copy.Resize(32);
    EXPECT_EQ(copy.GetBitmap(3).size(), QSize(32, 32));
    EXPECT_EQ(list.GetBitmap(3).size(), QSize(16, 16));
    EXPECT_EQ(loads, sourceLoads);
}

TEST_F(BtnImageListTest, CountsSquareFramesAndDerivesGreyAndHot)
{
    list.SetDllName(u("TestComm.dll"));
    list.SetId(u("STRIP20"));
    ASSERT_EQ(list.ImageCount(), 20);
    const QImage normal = list.GetPicture(3);
    const QImage grey = list.GetPicture(3, false);
    const QImage hot = list.GetPicture(3, true, true);
    // Each frame is painted in its left half only, so (2, 8) is a coloured pixel and (12, 8)
    // further down is a transparent one.
    const QColor n = normal.pixelColor(2, 8);
    const QColor g = grey.pixelColor(2, 8);
    const QColor h = hot.pixelColor(2, 8);
    EXPECT_EQ(n, QColor(255, 0, 0));
    // Grey: 0.076 x red + 0.5647 in every channel.
    EXPECT_NEAR(g.red(), 163, 1);
    // Full red gives (0.076 + 0.5647) x 255, about 163. The channels are compared exactly, since a
    // difference of even one would no longer be a pure grey.
    EXPECT_EQ(g.red(), g.green());
    EXPECT_EQ(g.green(), g.blue());
    // Hot: +0.37 red (clamped), +0.15 green, +0.07 blue.
    EXPECT_EQ(h.red(), 255);
    // From pure red: 0.15 x 255 is about 38 and 0.07 x 255 about 18, while red would reach 1.37
    // and is held at 255.
    EXPECT_NEAR(h.green(), 38, 1);
    EXPECT_NEAR(h.blue(), 18, 1);
    // The right half of each frame stays transparent.
    EXPECT_EQ(normal.pixelColor(12, 8).alpha(), 0);
    // GetBitmap lays the frame on white, whereas GetPicture keeps the transparency; the same pixel
    // is therefore white here and had alpha 0 above.
    const QImage onWhite = list.GetBitmap(3);
    EXPECT_EQ(onWhite.pixelColor(12, 8), QColor(Qt::white));

    const IStreamPtr png = list.GetImage(3);
    ASSERT_TRUE(png);
    // The cast relies on GetImage returning a memory stream. PNG carries alpha, so the transparent
    // half must survive encoding and decoding.
    const QByteArray bytes = static_cast<TMemoryIStream&>(*png).Data();
    QImage decoded = QImage::fromData(bytes, "PNG");
    EXPECT_EQ(decoded.size(), QSize(16, 16));
    EXPECT_EQ(decoded.pixelColor(12, 8).alpha(), 0);
    EXPECT_EQ(decoded.pixelColor(2, 8).red(), 255);
}

TEST_F(BtnImageListTest, MissingLibraryOrStripIsReportedAndLeavesTheListEmpty)
{
    // No library is named yet, so the id alone reports nothing. The list of messages at the end is
    // exact: one for the missing library, one for the missing strip, and none for the valid pair
    // passed through in between.
    list.SetId(u("BMPIMGLIST"));
    list.SetDllName(u("NoSuch.dll"));
    EXPECT_FALSE(list.Loaded());
    list.SetDllName(u("XarnComm3.dll"));
    list.SetId(u("NOSTRIP"));
    EXPECT_FALSE(list.Loaded());
    EXPECT_EQ(list.ImageCount(), 0);
    // An empty list answers with a null stream, so callers have to test the result before using
    // it.
    EXPECT_FALSE(list.GetImage(0));
    EXPECT_EQ(messages, (QStringList{u("Chyba: NoSuch.dll nelze nalézt !"),
                                     u("Chyba: id \"NOSTRIP\" nelze nalézt v dll !")}));
}

TEST(AplikRes, MakesEachDialogOnFirstUse)
{
    // Counts the file dialogs among the application's top-level widgets. Others may exist already,
    // so the checks compare with the count taken before.
    const auto fileDialogs = [] {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += qobject_cast<QFileDialog*>(w) != nullptr;
        return n;
    };
    const int before = fileDialogs();
    TAplikRes res;
    EXPECT_EQ(fileDialogs(), before);
    TFileDialog* open = res.OpenDialog();
    // A second request returns the dialog already made, so asking twice for the open dialog adds
    // just one to the count.
    EXPECT_EQ(res.OpenDialog(), open);
    EXPECT_EQ(fileDialogs(), before + 1);
    EXPECT_NE(res.SaveDialog(), open);
    EXPECT_EQ(fileDialogs(), before + 2);
}

TEST(AplikRes, SharedListsAndDialogs)
{
    // Without a live TAplikRes both accessors give null, and they do so again once the block below
    // has destroyed it.
    EXPECT_EQ(AplikRes(), nullptr);
    EXPECT_EQ(SharedButtonImages(), nullptr);
    {
        TAplikRes res;
        EXPECT_EQ(AplikRes(), &res);
        EXPECT_EQ(SharedButtonImages(), &res.Images);
        EXPECT_EQ(res.Images.ImageCount(), 640);
        EXPECT_EQ(res.ImagesGUI.ImageCount(), 640);

        // Compared with what InstalledFontFamily gives for the name, not with the name itself.
        EXPECT_EQ(res.FontDialog()->currentFont().family(), InstalledFontFamily(u("MS Sans Serif")));
        EXPECT_EQ(res.FontDialog()->currentFont().pointSize(), 8);

        EXPECT_EQ(res.OpenDialog()->acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(res.SaveDialog()->acceptMode(), QFileDialog::AcceptSave);

        const TFileDialog& open = *res.OpenPictureDialog();
        EXPECT_EQ(open.acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(open.Filter(),
                  GetImagePictureFilter({itBmp, itPng, itGif, itJpeg, itTiff, itWmf, itEmf, itIcon}, true, true));
        EXPECT_TRUE(open.Filter().startsWith(u("Všechny obrázky (*.bmp;*.png;*.gif;*.jpg;")));
        // Eight picture types give ten filters when both flags are set; the save dialog below,
        // with both flags off, gets exactly one for each of its five types.
        EXPECT_EQ(open.nameFilters().size(), 10);
        EXPECT_EQ(open.DefaultExt(), u("bmp"));
        EXPECT_TRUE(open.Options() == (TOpenOptions{ofOverwritePrompt, ofPathMustExist, ofFileMustExist,
                                                    ofNoReadOnlyReturn}));

        const TFileDialog& save = *res.SavePictureDialog();
        EXPECT_EQ(save.acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(save.Filter(), GetImagePictureFilter({itBmp, itPng, itGif, itJpeg, itTiff}, false, false));
        EXPECT_EQ(save.nameFilters().size(), 5);
        // Filters keep the order of the types passed in: after bmp, png and gif, JPEG stands at
        // index 3.
        EXPECT_EQ(save.nameFilters().at(3), u("JPEG image file (*.jpg *.jpeg *.jpe *.jfif)"));
        EXPECT_EQ(save.DefaultExt(), u("bmp"));
        EXPECT_EQ(save.FileName(), u("Picture"));
        // Unlike the open dialog, this one lacks ofFileMustExist, because a file about to be saved
        // need not exist yet.
        EXPECT_TRUE(save.Options() == (TOpenOptions{ofOverwritePrompt, ofPathMustExist, ofNoReadOnlyReturn}));
    }
    EXPECT_EQ(AplikRes(), nullptr);
}

TEST(AplikRes, PrintDialogsShareTheModulesPrinter)
{
    TAplikRes res;
    QPrinter* printer = res.Printer();
    ASSERT_NE(printer, nullptr);
    EXPECT_EQ(res.Printer(), printer);
    // Both dialogs work on the very same QPrinter, so a setting made in one is what the other and
    // the printing code see.
    EXPECT_EQ(res.PrinterSetupDialog()->printer(), printer);
    EXPECT_EQ(res.PrintDialog()->printer(), printer);
    EXPECT_EQ(res.PrintDialog(), res.PrintDialog());
    // What the print dialog settles goes to the printer that everyone prints on.
    res.PrintDialog()->setFromTo(2, 3);
    EXPECT_EQ(printer->fromPage(), 2);
    EXPECT_EQ(printer->toPage(), 3);
}

// Without a printer of the system's the program's printer writes a PDF of
// A4 into a folder that is there; with one it prints on it.
TEST(AplikRes, APdfPrinterIsOfferedWhenTheSystemHasNone)
{
    TAplikRes res;
    QPrinter* printer = res.Printer();
    ASSERT_NE(printer, nullptr);
    // Which branch runs depends on the machine, so each one checks its own outcome.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        EXPECT_EQ(printer->outputFormat(), QPrinter::PdfFormat);
        const QFileInfo file(printer->outputFileName());
        EXPECT_EQ(file.fileName(), QStringLiteral("tisk.pdf"));
        // Only the folder has to exist at this point; nothing has been printed into the file yet.
        EXPECT_TRUE(file.absoluteDir().exists()) << file.absolutePath().toStdString();
        EXPECT_EQ(printer->pageLayout().pageSize().id(), QPageSize::A4);
    } else {
        EXPECT_EQ(printer->outputFormat(), QPrinter::NativeFormat);
    }
    // A printer made for PDF ends on paper as the offer says, its file
    // written where the offer put it.
    QPrinter pdf;
    // Letter is set first so that the A4 found below must come from the offer and not from the
    // printer's defaults.
    pdf.setPageSize(QPageSize(QPageSize::Letter));
    TAplikRes::OfferPdfPrinter(pdf);
    EXPECT_EQ(pdf.outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(pdf.pageLayout().pageSize().id(), QPageSize::A4);
    EXPECT_EQ(pdf.pageLayout().orientation(), QPageLayout::Portrait);
    // Removes a file left by an earlier run, so a size above zero can only come from the print
    // that follows.
    QFile::remove(pdf.outputFileName());
    {
        // The painter lives in a block of its own: its destructor ends the print, and the file's
        // size is read only after that.
        QPainter painter;
        ASSERT_TRUE(painter.begin(&pdf));
        painter.drawText(100, 100, QStringLiteral("Mapa"));
    }
    EXPECT_GT(QFileInfo(pdf.outputFileName()).size(), 0);
    QFile::remove(pdf.outputFileName());
}

// ExecDialog is a static hook that stands in for running a dialog. It outlives the test, so the
// former one is saved before and put back after; otherwise later tests would call a lambda whose
// captured locals are gone.
class SelectColorTest : public ::testing::Test
{
protected:
    void SetUp() override { previous = TAplikRes::ExecDialog; }
    void TearDown() override { TAplikRes::ExecDialog = previous; }

    TAplikRes res;
    std::function<int(QDialog&)> previous;
};

TEST_F(SelectColorTest, OnlyStandardOffersTheStandardColoursAlone)
{
    const QColor preset = QColorDialog::standardColor(5);
    // -2 is no swatch index, so if the hook is never called the check against 5 fails.
    int presetShown = -2;
    TAplikRes::ExecDialog = [&](QDialog& d) {
        EXPECT_EQ(qobject_cast<QColorDialog*>(&d), nullptr);
        auto* dialog = dynamic_cast<TStandardColorDialog*>(&d);
        // Rejecting a dialog of another type lets the test fail on its checks instead of
        // dereferencing null.
        if (!dialog)
            return int(QDialog::Rejected);
        presetShown = dialog->SelectedIndex();
        dialog->Swatch(40)->click();
        return int(QDialog::Accepted);
    };
    QColor c = preset;
    EXPECT_TRUE(res.SelectColor(c, true));
    EXPECT_EQ(presetShown, 5);
    EXPECT_EQ(c, QColorDialog::standardColor(40));

    // A swatch is clicked here too, but the dialog is rejected, so the caller's colour must stay
    // as it was.
    TAplikRes::ExecDialog = [](QDialog& d) {
        static_cast<TStandardColorDialog&>(d).Swatch(41)->click();
        return int(QDialog::Rejected);
    };
    c = preset;
    EXPECT_FALSE(res.SelectColor(c, true));
    EXPECT_EQ(c, preset);
}

TEST_F(SelectColorTest, WithoutOnlyStandardTheFullDialogIsShown)
{
    QColor presetShown;
    TAplikRes::ExecDialog = [&](QDialog& d) {
        auto* dialog = qobject_cast<QColorDialog*>(&d);
        if (!dialog)
            return int(QDialog::Rejected);
        // Read before the new colour is set, to see that the dialog opened with the caller's
        // colour.
        presetShown = dialog->currentColor();
        dialog->setCurrentColor(QColor(10, 20, 30));
        return int(QDialog::Accepted);
    };
    QColor c(200, 100, 50);
    EXPECT_TRUE(res.SelectColor(c, false));
    EXPECT_EQ(presetShown, QColor(200, 100, 50));
    EXPECT_EQ(c, QColor(10, 20, 30));

    // The dialog's colour changes before it is rejected, which shows that only an accepted dialog
    // writes back to the caller.
    TAplikRes::ExecDialog = [](QDialog& d) {
        static_cast<QColorDialog&>(d).setCurrentColor(Qt::blue);
        return int(QDialog::Rejected);
    };
    c = Qt::red;
    EXPECT_FALSE(res.SelectColor(c, false));
    EXPECT_EQ(c, QColor(Qt::red));
}

// Last of the file: it fills the screen's cursor table.
TEST(Resources, NoFreeCursorNumberIsAnError)
{
    // A number nobody registered shows the default cursor, and that is how the loop recognises a
    // free one.
    const QCursor defaultCursor = Screen::CursorImage(crDefault);
    QList<int> filled;
    for (int n = 100; n <= 32767; ++n)
        if (Screen::CursorImage(TCursor(n)) == defaultCursor) {
            Screen::RegisterCursor(TCursor(n), QCursor(Qt::CrossCursor));
            // Only numbers filled by this loop are remembered, so cursors registered by others are
            // not released at the end.
            filled << n;
        }
    // The numbers filled here are free again for the tests that follow.
    const auto freeAgain = qScopeGuard([&] {
        // Registering the default cursor makes a number look unused again. The guard does this on
        // each way out, including the early return that FAIL makes.
        for (int n : filled)
            Screen::RegisterCursor(TCursor(n), defaultCursor);
    });
    try {
        LoadCursorResource(u("CUR_SELECT"));
        FAIL() << "a cursor was registered without a free number";
    } catch (const EOutOfResources& e) {
        EXPECT_EQ(e.Message(), u("Nelze zavést kursor"));
    }
    // A missing resource is still just the default cursor.
    EXPECT_EQ(LoadCursorResource(u("CUR_MISSING")), crDefault);
}

} // namespace

namespace {

// Pixels that are not fully transparent.
int paintedPixels(const QImage& Image)
{
    int painted = 0;
    // Converted first so that the alpha can be read the same way whatever format the picture came
    // in.
    const QImage argb = Image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            painted += qAlpha(argb.pixel(x, y)) > 0;
    return painted;
}

} // namespace

TEST_F(BtnImageListTest, ReportAndProgressImagesAreDrawnAndDiffer)
{
    list.SetDllName(u("XarnComm3.dll"));
    list.SetId(u("BMPIMGLIST"));
    ASSERT_TRUE(list.Loaded());
    // An index nothing is drawn at, to tell drawn frames from empty ones.
    const QImage blank = list.GetBitmap(41);
    // Counts the pixels that differ from the empty frame. Both pictures come from GetBitmap of the
    // same list at one size, so they can be compared point by point.
    auto drawn = [&](const QImage& Image) {
        int differ = 0;
        for (int y = 0; y < Image.height(); ++y)
            for (int x = 0; x < Image.width(); ++x)
                differ += Image.pixel(x, y) != blank.pixel(x, y);
        return differ;
    };
    // print, report, save as a file, interrupt; information and warning
    // lines; the tools' properties, locked tool bars and checked menu items
    const int images[] = {42, 63, 154, 157, 40, 491, 72, 279, 521};
    QList<QImage> seen;
    for (const int i : images) {
        const QImage image = list.GetBitmap(i);
        // More than 40 of the 256 pixels of a 16 x 16 frame must be drawn, so a stray dot does not
        // pass for a picture.
        EXPECT_GT(drawn(image), 40) << i;
        // Whole pictures are compared with those already seen, so one drawing used under two
        // indexes fails.
        EXPECT_FALSE(seen.contains(image)) << i;
        seen << image;
    }
}

TEST(Resources, HeaderMenuBitmapsLoadUnderTheirNames)
{
    QList<QImage> seen;
    for (const char* name : {"TEXTALIGNLEFT", "TEXTALIGNRIGHT", "TEXTALIGNCENTER", "UNDO"}) {
        // A new image for each name, so a picture from the previous round cannot pass for this
        // one.
        QImage image;
        ASSERT_TRUE(LoadResourceBitmap(u(name), image)) << name;
        EXPECT_EQ(image.size(), QSize(16, 16)) << name;
        // The size alone would also fit a fully transparent picture, so some pixels must be
        // painted as well.
        EXPECT_GT(paintedPixels(image), 20) << name;
        EXPECT_FALSE(seen.contains(image)) << name;
        seen << image;
    }
}

} // namespace resourcestest
