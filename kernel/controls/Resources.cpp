/*
 * Serves pictures, cursors and shared dialogs out of the Qt resources, where each entry lies under
 * ":/module/type/name". Lookups by name alone try the modules in a fixed order, and the bytes
 * found are decoded by one helper, which takes SVG and raster data alike. Cursors go on into the
 * screen's cursor table, the map cursors also into a locked map from name to number. A button
 * image list cuts its frames from one strip and keeps three tinted versions, rebuilt whenever
 * module, id or size changes. The application module owns two such lists and makes its dialogs and
 * printer on first request; the free functions at the end reach it through a single instance
 * pointer.
 */
#include "kernel/controls/Resources.h"

#include "kernel/base/Messages.h"
#include "kernel/base/PictureTypes.h"
#include "kernel/controls/CommonDialogs.h"

#include <QAction>
#include <QBuffer>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QMap>
#include <QMutex>
#include <QPageSetupDialog>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <cmath>

// Stays at global scope: Q_INIT_RESOURCE declares an external function, and inside a namespace
// that declaration would name another symbol and fail to link.
static void initControlsResources()
{
    Q_INIT_RESOURCE(controls);
}

namespace {

void ensureResources()
{
    // The initialiser of a local static runs once, even with several threads calling, so every
    // lookup can call this first at no real cost. The comma expression only gives the void call a
    // value to store.
    static const bool done = (initControlsResources(), true);
    (void)done;
}

QString resourcePath(const QString& Module, const QString& Name, const QString& Type)
{
    return QStringLiteral(":/") + Module + QLatin1Char('/') + Type + QLatin1Char('/') + Name;
}

QStringList moduleOrder()
{
    // The order is the priority: a resource in the module named after the executable hides one of
    // the same name in the two after it. An executable "Editor.exe" gives "Editor".
    return {QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(), QStringLiteral("XarnComm3"),
            QStringLiteral("Program")};
}

// A picture from resource bytes: SVG drawn at the height asked for (0: its
// own size), anything else through Qt's image readers.
QImage pictureFromBytes(const QByteArray& Data, int Height = 0)
{
    // The second test catches SVG files that open with an XML declaration or a comment before the
    // svg element.
    if (Data.trimmed().startsWith("<svg") || Data.contains("<svg ")) {
        QSvgRenderer svg(Data);
        if (!svg.isValid())
            return QImage();
        QSize size = svg.defaultSize();
        // The width follows the height in proportion: a 320 x 32 drawing asked for at height 16
        // becomes 160 x 16. Drawing the vectors at the final size keeps edges sharper than scaling
        // pixels would.
        if (Height > 0 && size.height() > 0)
            size = QSize(static_cast<int>(std::lround(double(size.width()) * Height / size.height())), Height);
        QImage img(size, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        svg.render(&p);
        return img;
    }
    QImage img = QImage::fromData(Data);
    if (!img.isNull() && Height > 0 && img.height() != Height)
        img = img.scaledToHeight(Height, Qt::SmoothTransformation);
    return img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The numbers of the map cursors by name.
struct TMapCursors
{
    // Guards Numbers; both the loader and the lookup take it.
    QMutex Lock;
    QMap<QString, TCursor> Numbers;
};

TMapCursors& mapCursors()
{
    static TMapCursors t;
    return t;
}

// Applies a colour matrix of the form out = m * in + t to every pixel.
// Pixels without any cover keep no colour in the premultiplied result, so
// they are left as they are, and the identity changes nothing at all.
QImage applyMatrix(const QImage& src, const double m[3][3], const double t[3])
{
    const bool identity = m[0][0] == 1 && m[1][1] == 1 && m[2][2] == 1 && m[0][1] == 0 && m[0][2] == 0 &&
                          m[1][0] == 0 && m[1][2] == 0 && m[2][0] == 0 && m[2][1] == 0 && t[0] == 0 && t[1] == 0 &&
                          t[2] == 0;
    // The exact comparison is enough, as the identity comes in as literal ones and zeros. Leaving
    // early also avoids the rounding that a trip through unpremultiplied colour brings.
    if (identity)
        return src.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The matrix has to work on the true colours, not on values already multiplied by alpha, hence
    // the unpremultiplied format here and the conversion back at the end.
    QImage img = src.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            if (qAlpha(line[x]) == 0)
                continue;
            const double in[3] = {qRed(line[x]) / 255.0, qGreen(line[x]) / 255.0, qBlue(line[x]) / 255.0};
            int out[3];
            for (int c = 0; c < 3; ++c) {
                const double v = m[c][0] * in[0] + m[c][1] * in[1] + m[c][2] * in[2] + t[c];
                // A shift can push a channel out of range, so it is clamped: red 200 with a shift
                // of 0.37 comes to 294 and is stored as 255.
                out[c] = qBound(0, static_cast<int>(std::lround(v * 255.0)), 255);
            }
            line[x] = qRgba(out[0], out[1], out[2], qAlpha(line[x]));
        }
    }
    return img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Returns a reference to the pointer itself, so that the module's constructor and destructor can
// set and clear it.
TAplikRes*& aplikResInstance()
{
    static TAplikRes* instance = nullptr;
    return instance;
}

} // namespace

// Path is written only on success; after an empty result it still holds what the caller put there.
QString FindResourceModule(const QString& Name, const QString& Type, QString* Path)
{
    ensureResources();
    for (const QString& module : moduleOrder()) {
        const QString path = resourcePath(module, Name, Type);
        if (QFile::exists(path)) {
            if (Path)
                *Path = path;
            return module;
        }
    }
    return QString();
}

QByteArray LoadModuleResource(const QString& Module, const QString& Name, const QString& Type)
{
    // An empty result can mean a missing resource or one without content; callers treat both
    // alike.
    ensureResources();
    QFile f(resourcePath(Module, Name, Type));
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

bool LoadResourceToStream(const QString& Name, IStream& Stream)
{
    // The stream is emptied before the lookup, so a missing resource leaves it empty and the old
    // contents are gone even when the answer is false.
    Stream.SetSize(0);
    Stream.Seek(0, IStream::STREAM_SEEK_SET);
    QString path;
    if (!FindResourceModule(Name, RT_RCDATA, &path).isEmpty()) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) {
            const QByteArray data = f.readAll();
            Stream.Write(data.constData(), data.size());
        }
    }
    // Seeking to the end yields the length; the second seek rewinds so that the caller reads from
    // the first byte.
    const int64_t size = Stream.Seek(0, IStream::STREAM_SEEK_END);
    Stream.Seek(0, IStream::STREAM_SEEK_SET);
    return size > 0;
}

bool LoadResourceBitmap(const QString& ResName, QImage& Bitmap)
{
    QString path;
    // A BITMAP entry that opens but cannot be decoded ends the search with false. The RCDATA entry
    // is tried only when there is no BITMAP entry or it cannot be opened.
    if (!FindResourceModule(ResName, RT_BITMAP, &path).isEmpty()) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) {
            Bitmap = pictureFromBytes(f.readAll());
            return !Bitmap.isNull();
        }
    }
    TMemoryIStream stream;
    if (!LoadResourceToStream(ResName, stream))
        return false;
    Bitmap = pictureFromBytes(stream.Data());
    return !Bitmap.isNull();
}

namespace {

// The cursor picture of a resource with its hot spot (the middle when the
// picture names none); a null picture when the resource is missing.
QCursor cursorOfResource(const QString& Name, bool& Found)
{
    // Cleared first, so that every early return reports a missing cursor.
    Found = false;
    TMemoryIStream stream;
    if (!LoadResourceToStream(Name, stream))
        return QCursor();
    const QByteArray data = stream.Data();
    const QImage picture = pictureFromBytes(data);
    if (picture.isNull())
        return QCursor();
    // The hot spot travels with the picture.
    int hotX = picture.width() / 2;
    int hotY = picture.height() / 2;
    // An attribute data-hotspot="3 5" in the SVG text puts the hot spot at x 3, y 5. The picture
    // is decoded at its own size, so the numbers need no scaling. Without the attribute a 32 x 32
    // picture gets 16, 16.
    static const QRegularExpression hotspot(QStringLiteral("data-hotspot=\"(\\d+) (\\d+)\""));
    const auto m = hotspot.match(QString::fromUtf8(data));
    if (m.hasMatch()) {
        hotX = m.captured(1).toInt();
        hotY = m.captured(2).toInt();
    }
    Found = true;
    return QCursor(QPixmap::fromImage(picture), hotX, hotY);
}

} // namespace

TCursor LoadCursorResource(const QString& Name)
{
    // A missing resource returns before the search and uses up no number. Nothing looks for an
    // earlier load of the same name, so loading a cursor twice registers it twice.
    bool found = false;
    const QCursor cursor = cursorOfResource(Name, found);
    if (!found)
        return crDefault;
    // A number is free while it shows the default cursor.
    const QCursor defaultCursor = Screen::CursorImage(crDefault);
    int number = 100;
    // The bound is tested before the table is asked; number leaves the loop as 32768 only when
    // everything from 100 to 32767 is taken.
    while (number <= 32767 && Screen::CursorImage(TCursor(number)) != defaultCursor)
        ++number;
    if (number > 32767)
        throw EOutOfResources(QStringLiteral("Nelze zavést kursor"));
    Screen::RegisterCursor(TCursor(number), cursor);
    return TCursor(number);
}

// The caller answers for the number: it is not tested for being free.
bool LoadCursorResourceAs(const QString& Name, TCursor Number)
{
    bool found = false;
    const QCursor cursor = cursorOfResource(Name, found);
    if (found)
        Screen::RegisterCursor(Number, cursor);
    return found;
}

const QStringList& MapCursorNames()
{
    // The order decides the numbers, as each cursor takes the first free one. With nothing
    // registered from 100 on, CUR_ZOOM gets 100 and CUR_ZOOMIN 101; a missing picture takes none,
    // so those after it move down by one.
    static const QStringList names = {
        QStringLiteral("CUR_ZOOM"),          QStringLiteral("CUR_ZOOMIN"),        QStringLiteral("CUR_ZOOMOUT"),
        QStringLiteral("CUR_CROSS"),         QStringLiteral("CUR_CROSSMOVE"),     QStringLiteral("CUR_CROSSLR"),
        QStringLiteral("CUR_CROSSSELECT"),   QStringLiteral("CUR_CROSSINSERT"),   QStringLiteral("CUR_CROSSIDENT"),
        QStringLiteral("CUR_CROSSCONNECT"),  QStringLiteral("CUR_CROSSJOIN"),     QStringLiteral("CUR_CROSSROT"),
        QStringLiteral("CUR_CUTUP"),         QStringLiteral("CUR_CUTDOWN"),       QStringLiteral("CUR_CUTSELECT"),
        QStringLiteral("CUR_ERASEUP"),       QStringLiteral("CUR_ERASEDOWN"),     QStringLiteral("CUR_ERASESELECT"),
        QStringLiteral("CUR_SELECT"),        QStringLiteral("CUR_TRANNESW"),      QStringLiteral("CUR_TRANNS"),
        QStringLiteral("CUR_TRANNWSE"),      QStringLiteral("CUR_TRANWE"),        QStringLiteral("CUR_SLOPENS"),
        QStringLiteral("CUR_SLOPEWE"),       QStringLiteral("CUR_PAINT"),         QStringLiteral("CUR_PAINTSELECT"),
        QStringLiteral("CUR_PAINTLINE"),     QStringLiteral("CUR_DROPPER"),       QStringLiteral("CUR_DROPPERSELECT"),
        QStringLiteral("CUR_DROPPERDROP"),   QStringLiteral("CUR_FILLER"),        QStringLiteral("CUR_FILLERSELECT"),
        QStringLiteral("CUR_FILLERFILL"),
    };
    return names;
}

void LoadMapCursors()
{
    for (const QString& name : MapCursorNames()) {
        const TCursor number = LoadCursorResource(name);
        TMapCursors& t = mapCursors();
        // Held only for the insert, not while the resource is decoded and registered. A cursor
        // whose resource is missing is stored as crDefault; a second run overwrites the numbers
        // kept under the names.
        QMutexLocker lock(&t.Lock);
        t.Numbers.insert(name, number);
    }
}

TCursor MapCursor(const QString& Name)
{
    TMapCursors& t = mapCursors();
    QMutexLocker lock(&t.Lock);
    // A name never loaded and a name whose picture was missing give the same answer, crDefault.
    return t.Numbers.value(Name, crDefault);
}

QString InstalledFontFamily(const QString& Family)
{
    // The name must match exactly, including case; otherwise the system font is taken.
    return QFontDatabase::families().contains(Family) ? Family : SystemSansFamily();
}

QString SystemSansFamily()
{
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

// --- TBtnImageList ----------------------------------------------------------

void TBtnImageList::SetDllName(const QString& Value)
{
    // The comparison is with the stored form, which ends in ".dll": setting "Pics.dll" again does
    // nothing, while "Pics" again loads anew. A path such as "lib/Pics.old.bpl" is stored as
    // "Pics.old.dll", since only the last extension is replaced.
    if (Value == FDllName)
        return;
    // The file-name part (paths may be written either way) with ".dll".
    QString name = Value.mid(qMax(Value.lastIndexOf(QLatin1Char('/')), Value.lastIndexOf(QLatin1Char('\\'))) + 1);
    if (const qsizetype dot = name.lastIndexOf(QLatin1Char('.')); dot >= 0)
        name.truncate(dot);
    FDllName = Value.isEmpty() ? QString() : name + QStringLiteral(".dll");
    LoadImages();
}

void TBtnImageList::Assign(const TBtnImageList& Source)
{
    if (&Source == this)
        return;
    FDllName = Source.FDllName;
    FId = Source.FId;
    FWidth = Source.FWidth;
    FHeight = Source.FHeight;
    FCount = Source.FCount;
    FNormal = Source.FNormal;
    FDisabled = Source.FDisabled;
    FHot = Source.FHot;
    // Comes before OnChange, so that a listener asking for Generation already sees the new number.
    Changed();
    if (OnChange)
        OnChange();
}

void TBtnImageList::Changed()
{
    // Main thread only, as the pictures' users are.
    static quint64 generations = 0;
    // The counter is shared by all lists and starts by handing out 1; a generation of 0 therefore
    // means a list that was neither loaded nor assigned.
    FGeneration = ++generations;
}

void TBtnImageList::SetId(const QString& Value)
{
    if (Value == FId)
        return;
    FId = Value;
    LoadImages();
}

void TBtnImageList::Resize(int Value)
{
    // LoadImages limits the size to 8 to 32 once module and id are set, so Resize(40) then ends at
    // 32.
    if (Value == FWidth && Value == FHeight)
        return;
    FWidth = FHeight = Value;
    LoadImages();
}

void TBtnImageList::LoadImages()
{
    // Everything is cleared before the first test, so that a failed load leaves Loaded() false and
    // a count of 0 instead of the previous pictures. The generation moves on too, so whoever
    // caches pictures drops them.
    FNormal = FDisabled = FHot = QImage();
    FCount = 0;
    Changed();
    auto notify = [this] {
        if (OnChange)
            OnChange();
    };
    // A missing module or id is no error: the two are set one after the other, and the first
    // setter passes through here.
    if (FDllName.isEmpty() || FId.isEmpty()) {
        notify();
        return;
    }
    FWidth = qBound(8, FWidth, 32);
    FHeight = qBound(8, FHeight, 32);
    ensureResources();
    const QString module = QFileInfo(FDllName).completeBaseName();
    bool checked = false;
    if (!QFile::exists(QStringLiteral(":/") + module)) {
        PresentMessage(dtERR, maLeft, QStringLiteral("Chyba"), FDllName + QStringLiteral(" nelze nalézt !"), 0,
                       false, false, checked);
        return;
    }
    // Above 16 pixels the larger strip is taken: id "BMPIMGLIST" at size 24 loads "BMPIMGLIST32"
    // and scales it to 24.
    const QString name = (FWidth > 16 || FHeight > 16) ? FId + QStringLiteral("32") : FId;
    const QByteArray data = LoadModuleResource(module, name, RT_RCDATA);
    if (data.isEmpty()) {
        PresentMessage(dtERR, maLeft, QStringLiteral("Chyba"),
                       QStringLiteral("id \"") + name + QStringLiteral("\" nelze nalézt v dll !"), 0, false, false,
                       checked);
        return;
    }
    const QImage source = pictureFromBytes(data);
    if (source.isNull() || source.height() == 0) {
        notify();
        return;
    }
    // Frames are square, so the strip's own size gives their number: 320 x 32 holds 10.
    FCount = source.width() / source.height();
    // Decoded again at the wanted height and cut to whole frames: a 330 x 32 strip at height 16
    // becomes 165 wide and is cut to 160. Frames here are FHeight wide while Draw steps by FWidth,
    // so the two must stay equal, as Resize and the common limits keep them.
    const QImage strip = pictureFromBytes(data, FHeight).copy(0, 0, FHeight * FCount, FHeight);
    static const double identity[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    static const double none[3] = {0, 0, 0};
    // Three equal rows give all channels one value, a grey. With the shift below, black becomes
    // 144 and white 225, so a disabled picture is pale and low in contrast.
    static const double grey[3][3] = {{0.07598616, 0.2167474, 0.02491350},
                                      {0.07598616, 0.2167474, 0.02491350},
                                      {0.07598616, 0.2167474, 0.02491350}};
    static const double greyShift[3] = {144.0 / 255.0, 144.0 / 255.0, 144.0 / 255.0};
    // Adds most to red and least to blue, for a warm highlight: grey 100, 100, 100 becomes 194,
    // 138, 118.
    static const double hotShift[3] = {0.37, 0.15, 0.07};
    FNormal = applyMatrix(strip, identity, none);
    FDisabled = applyMatrix(strip, grey, greyShift);
    FHot = applyMatrix(strip, identity, hotShift);
    notify();
}

void TBtnImageList::Draw(QPainter& Canvas, int Index, int X, int Y, bool Enabled, bool Hot) const
{
    // An index outside the strip draws nothing; the picture methods below rely on this and then
    // return just their background.
    if (!Loaded() || Index < 0 || Index >= FCount)
        return;
    // Disabled wins over Hot.
    const QImage& strip = !Enabled ? FDisabled : (Hot ? FHot : FNormal);
    Canvas.drawImage(QRect(X, Y, FWidth, FHeight), strip, QRect(Index * FWidth, 0, FWidth, FHeight));
}

QImage TBtnImageList::GetBitmap(int Index) const
{
    QImage img(FWidth, FHeight, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so the background must be filled even when Draw paints
    // nothing.
    img.fill(Qt::white);
    QPainter p(&img);
    Draw(p, Index, 0, 0, true);
    return img;
}

QImage TBtnImageList::GetPicture(int Index, bool Enabled, bool Hot) const
{
    QImage img(FWidth, FHeight, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixels are copied.
        QPainter p(&img);
        Draw(p, Index, 0, 0, Enabled, Hot);
    }
    // A painted image keeps its paint engine, about twice its own pixels,
    // for as long as it lives; a copy of its pixels goes without, and an
    // icon lives as long as the program.
    return img.copy();
}

QIcon TBtnImageList::GetIcon(int Index) const
{
    QIcon icon;
    // Only an unloaded list gives a null icon. A wrong index gives an icon of transparent
    // pictures, which is why SetActionImage tests the range itself.
    if (!Loaded())
        return icon;
    icon.addPixmap(QPixmap::fromImage(GetPicture(Index)), QIcon::Normal);
    icon.addPixmap(QPixmap::fromImage(GetPicture(Index, false)), QIcon::Disabled);
    icon.addPixmap(QPixmap::fromImage(GetPicture(Index, true, true)), QIcon::Active);
    return icon;
}

IStreamPtr TBtnImageList::GetImage(int Index) const
{
    // Null stands for an unloaded list only; a wrong index still yields a PNG, fully transparent.
    // A failed encoding raises an exception.
    if (!Loaded())
        return nullptr;
    const QImage img = GetPicture(Index);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!img.save(&buffer, "PNG"))
        throw Exception(QStringLiteral("Cannot find PNG encoder!"));
    return NewMemoryIStream(png);
}

// --- TAplikRes --------------------------------------------------------------

std::function<int(QDialog&)> TAplikRes::ExecDialog = [](QDialog& d) { return d.exec(); };

TAplikRes::TAplikRes(QObject* Owner) : QObject(Owner)
{
    // The module alone loads nothing, as the id is still empty; the strip is decoded once, when
    // the id follows.
    Images.SetDllName(QStringLiteral("XarnComm3.dll"));
    Images.SetId(QStringLiteral("BMPIMGLIST"));
    // The same strip at the same size: decoded and tinted once.
    ImagesGUI.Assign(Images);

    // The first module made becomes the application's; a later one does not replace it.
    if (!aplikResInstance())
        aplikResInstance() = this;
}

TAplikRes::~TAplikRes()
{
    // Only the registered module clears the pointer, so destroying another leaves AplikRes()
    // working.
    if (aplikResInstance() == this)
        aplikResInstance() = nullptr;
}

namespace {

// The member keeps ownership and callers borrow the pointer. Arguments are evaluated on every
// call, even when the object exists, so they must be cheap or, like Printer(), made only once
// themselves.
template <typename T, typename... Args>
T* madeOnFirstUse(std::unique_ptr<T>& Object, Args&&... Arguments)
{
    if (!Object)
        Object = std::make_unique<T>(std::forward<Args>(Arguments)...);
    return Object.get();
}

} // namespace

QFontDialog* TAplikRes::FontDialog()
{
    // The preset font applies only when the dialog is made; later calls find the dialog as its
    // last user left it.
    if (!FFontDialog) {
        FFontDialog = std::make_unique<QFontDialog>();
        QFont font(InstalledFontFamily(QStringLiteral("MS Sans Serif")));
        font.setPointSize(8);
        FFontDialog->setCurrentFont(font);
    }
    return FFontDialog.get();
}

// Each call returns the same object, so a caller should set whatever it depends on before showing
// the dialog.
QColorDialog* TAplikRes::ColorDialog() { return madeOnFirstUse(FColorDialog); }
TFileDialog* TAplikRes::OpenDialog() { return madeOnFirstUse(FOpenDialog, QFileDialog::AcceptOpen); }
TFileDialog* TAplikRes::SaveDialog() { return madeOnFirstUse(FSaveDialog, QFileDialog::AcceptSave); }

TFileDialog* TAplikRes::OpenPictureDialog()
{
    if (!FOpenPictureDialog) {
        FOpenPictureDialog = std::make_unique<TFileDialog>(
            QFileDialog::AcceptOpen,
            TOpenOptions{ofOverwritePrompt, ofPathMustExist, ofFileMustExist, ofNoReadOnlyReturn});
        FOpenPictureDialog->SetDefaultExt(QStringLiteral(".bmp"));
        FOpenPictureDialog->SetFilter(
            GetImagePictureFilter({itBmp, itPng, itGif, itJpeg, itTiff, itWmf, itEmf, itIcon}, true, true));
    }
    return FOpenPictureDialog.get();
}

TFileDialog* TAplikRes::SavePictureDialog()
{
    if (!FSavePictureDialog) {
        FSavePictureDialog = std::make_unique<TFileDialog>(
            QFileDialog::AcceptSave, TOpenOptions{ofOverwritePrompt, ofPathMustExist, ofNoReadOnlyReturn});
        FSavePictureDialog->SetDefaultExt(QStringLiteral(".bmp"));
        FSavePictureDialog->SetFileName(QStringLiteral("Picture"));
        // Leaves out itWmf, itEmf and itIcon, which the open dialog offers.
        FSavePictureDialog->SetFilter(GetImagePictureFilter({itBmp, itPng, itGif, itJpeg, itTiff}, false, false));
    }
    return FSavePictureDialog.get();
}

QPrinter* TAplikRes::Printer()
{
    if (!FPrinter) {
        FPrinter = std::make_unique<QPrinter>();
        // Printers are looked for once, when the object is made; one installed later does not
        // change an existing Printer.
        if (QPrinterInfo::availablePrinters().isEmpty())
            OfferPdfPrinter(*FPrinter);
    }
    return FPrinter.get();
}

void TAplikRes::OfferPdfPrinter(QPrinter& Printer)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Qt may name a documents folder that does not exist, so it is checked before use.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    Printer.setOutputFormat(QPrinter::PdfFormat);
    Printer.setOutputFileName(QDir(folder).filePath(QStringLiteral("tisk.pdf")));
    Printer.setPageSize(QPageSize(QPageSize::A4));
    Printer.setPageOrientation(QPageLayout::Portrait);
}
// Both print dialogs are built on the one Printer, which asking for either of them creates first.
QPageSetupDialog* TAplikRes::PrinterSetupDialog() { return madeOnFirstUse(FPrinterSetupDialog, Printer()); }
QPrintDialog* TAplikRes::PrintDialog() { return madeOnFirstUse(FPrintDialog, Printer()); }

bool TAplikRes::SelectColor(QColor& aColor, bool OnlyStandard)
{
    QColor chosen;
    if (OnlyStandard) {
        // Qt's colour dialog always shows its part for colours of one's own,
        // so the standard colours alone get a dialog of their own.
        TStandardColorDialog dialog;
        dialog.SetCurrentColor(aColor);
        if (ExecDialog(dialog) != QDialog::Accepted)
            return false;
        chosen = dialog.CurrentColor();
    } else {
        QColorDialog* dialog = ColorDialog();
        // The dialog is shared and still holds the colour of its last use, so it is preset every
        // time.
        dialog->setCurrentColor(aColor);
        if (ExecDialog(*dialog) != QDialog::Accepted)
            return false;
        chosen = dialog->currentColor();
    }
    aColor = chosen;
    return true;
}

TAplikRes* AplikRes()
{
    // The pointer may be null, before the module is made or after it is destroyed; callers must
    // test it.
    return aplikResInstance();
}

const TBtnImageList* SharedButtonImages()
{
    TAplikRes* res = AplikRes();
    return res ? &res->Images : nullptr;
}

void SetActionImage(QAction* Item, int Image)
{
    // Stored even when no icon results, so the number can still be read from the item.
    Item->setProperty("ImageIndex", Image);
    const TBtnImageList* images = AplikRes() ? &AplikRes()->ImagesGUI : nullptr;
    // Image 0 counts as no image here, although the list can draw frame 0. A number that fails the
    // test also removes an icon set earlier.
    if (images && images->Loaded() && Image > 0 && Image < images->ImageCount())
        Item->setIcon(images->GetIcon(Image));
    else
        Item->setIcon(QIcon());
}
