#pragma once
// The program's pictures: button image strips, dialog animations and map
// cursors live in resource modules compiled into the program. A module is
// found by the name of the library that held it in the original system:
// the companion module named after the executable, then "XarnComm3", then the
// program's own. The application resource module holds the shared image
// lists and dialogs.
#include "kernel/base/Exceptions.h"
#include "kernel/base/IStream.h"
#include "kernel/base/TimerEx.h"
#include "kernel/base/gui/ScreenCursor.h"

#include <QByteArray>
#include <QColor>
#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QObject>
#include <QPainter>
#include <QString>
#include <functional>
#include <memory>

class QAction;
class QColorDialog;
class QFontDialog;
class QPageSetupDialog;
class QPrintDialog;
class QPrinter;
class TFileDialog;

// Resource types.
inline const QString RT_RCDATA = QStringLiteral("RCDATA");
inline const QString RT_BITMAP = QStringLiteral("BITMAP");

// The module that holds the resource (its name, e.g. "XarnComm3"), looking in
// the companion module, the communication module and the program in turn;
// empty when none has it. Path receives the resource's path.
QString FindResourceModule(const QString& Name, const QString& Type, QString* Path = nullptr);
// The resource of that name and type in one module; empty when missing.
QByteArray LoadModuleResource(const QString& Module, const QString& Name, const QString& Type);
// Replaces the stream's contents with the RCDATA resource and rewinds it;
// true when the stream is not empty afterwards.
bool LoadResourceToStream(const QString& Name, IStream& Stream);
// A BITMAP resource of that name, else a picture in the RCDATA resource.
bool LoadResourceBitmap(const QString& ResName, QImage& Bitmap);

// Registers the cursor resource in the screen's cursor table under the first
// free number from 100 on and returns it; 0 (the default cursor) when the
// resource is missing. Raises EOutOfResources "Nelze zavést kursor" when no
// number is left.
TCursor LoadCursorResource(const QString& Name);
// Registers the cursor resource under a number of the program's choosing;
// false (and nothing registered) when the resource is missing.
bool LoadCursorResourceAs(const QString& Name, TCursor Number);
// Loads the map cursors in their order and keeps each number under its name.
void LoadMapCursors();
// The number of a map cursor ("CUR_SELECT"); 0 when not loaded.
TCursor MapCursor(const QString& Name);
// The names of the map cursors, in the order they are loaded.
const QStringList& MapCursorNames();

// Family when the machine has that font, else the system's sans font: the
// program's fonts are named as on the system it came from.
QString InstalledFontFamily(const QString& Family);
// The system's sans font, which stands in for a font the machine lacks.
QString SystemSansFamily();

// An image list that takes its pictures from one strip of square frames in
// a resource module, and keeps a normal, a greyed and a highlighted version.
class TBtnImageList
{
public:
    TBtnImageList() = default;

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    int ImageCount() const { return FCount; }
    const QString& DllName() const { return FDllName; }
    const QString& Id() const { return FId; }
    // The module name gets the extension ".dll" (empty stays empty); reloads.
    void SetDllName(const QString& Value);
    void SetId(const QString& Value);
    // Sets width and height to Value and reloads, unless they already are.
    void Resize(int Value);
    // Rebuilds the three strips from the resource.
    void LoadImages();
    // Takes the module, strip, size and pictures of Source without loading
    // them again (the pictures are shared until either list changes); then
    // tells OnChange, which is not copied.
    void Assign(const TBtnImageList& Source);
    bool Loaded() const { return !FNormal.isNull(); }
    // Changes with every load and assignment, never to a number an earlier
    // load of any list had: whoever keeps what the pictures gave knows by it
    // when to make it anew.
    quint64 Generation() const { return FGeneration; }

    // Draws image Index at (X, Y): highlighted when Hot and Enabled, greyed
    // when not Enabled.
    void Draw(QPainter& Canvas, int Index, int X, int Y, bool Enabled, bool Hot = false) const;
    // A Width x Height picture on opaque white.
    QImage GetBitmap(int Index) const;
    // The image on a transparent background.
    QImage GetPicture(int Index, bool Enabled = true, bool Hot = false) const;
    // The image as a button icon with its greyed and highlighted forms.
    QIcon GetIcon(int Index) const;
    // A PNG of the image on a transparent background; null when nothing is loaded.
    IStreamPtr GetImage(int Index) const;
    // Called after every load.
    std::function<void()> OnChange;

private:
    QString FDllName;
    QString FId;
    int FWidth = 16;
    int FHeight = 16;
    int FCount = 0;
    QImage FNormal;
    QImage FDisabled;
    QImage FHot;
    quint64 FGeneration = 0;
    void Changed();
};

// The application resource module: the shared image lists and dialogs.
class TAplikRes : public QObject
{
    Q_OBJECT

public:
    explicit TAplikRes(QObject* Owner = nullptr);
    ~TAplikRes() override;

    // The shared dialogs, each made on first use: a file dialog asks the
    // style for its icons and the file system for its model, which together
    // cost more than the rest of the start-up's resources.
    QFontDialog* FontDialog();
    QColorDialog* ColorDialog();
    // The printer that the two print dialogs set up. All three are made on
    // first use: making them asks the print system for its printers, which
    // can take long on a network, and the start-up should not wait for that.
    // On a machine without any printer set up the printer prints to a PDF
    // file (OfferPdfPrinter), which the print dialog shows and lets change.
    QPrinter* Printer();
    // Turns Printer into the PDF printer: A4 upright, into "tisk.pdf" in the
    // user's documents folder (the home folder when there is none).
    static void OfferPdfPrinter(QPrinter& Printer);
    QPageSetupDialog* PrinterSetupDialog();
    QPrintDialog* PrintDialog();
    TFileDialog* OpenDialog();
    TFileDialog* SaveDialog();
    TBtnImageList Images;
    // Pictures: the image formats the program reads, and those it writes.
    TFileDialog* OpenPictureDialog();
    TFileDialog* SavePictureDialog();
    TBtnImageList ImagesGUI;

    // Shows a colour dialog preset with aColor; with OnlyStandard it offers
    // the standard colours only. True with the colour chosen stored in
    // aColor; a cancel leaves aColor as it was.
    bool SelectColor(QColor& aColor, bool OnlyStandard);
    // How a dialog is run modally; tests replace it to answer.
    static std::function<int(QDialog&)> ExecDialog;

private:
    std::unique_ptr<QFontDialog> FFontDialog;
    std::unique_ptr<QColorDialog> FColorDialog;
    std::unique_ptr<TFileDialog> FOpenDialog;
    std::unique_ptr<TFileDialog> FSaveDialog;
    std::unique_ptr<TFileDialog> FOpenPictureDialog;
    std::unique_ptr<TFileDialog> FSavePictureDialog;
    // The printer comes first, so that it outlives its dialogs.
    std::unique_ptr<QPrinter> FPrinter;
    std::unique_ptr<QPageSetupDialog> FPrinterSetupDialog;
    std::unique_ptr<QPrintDialog> FPrintDialog;
};

// The application's module; null before the start-up creates it.
TAplikRes* AplikRes();
// The shared button images (Images of the module); null without the module.
const TBtnImageList* SharedButtonImages();
// Gives a menu or tool-bar item image Image of the module's GUI list (kept
// in the item's property "ImageIndex"); no icon when the list lacks it.
void SetActionImage(QAction* Item, int Image);
