/*
 * Loads, saves, measures and draws a report template whose branches are child objects of one
 * widget, beside helpers for the printer and the paper codes. Printer data comes first:
 * UpdatePrinter copies it into FPrinterProperties, ClearTemplate takes the template's defaults
 * from there, and loading then overwrites whatever the document supplies. The stream, file and
 * text variants parse or serialise a document and leave the work to LoadFromXML, SaveToXML or
 * GetCanvasSizeFromXML. Each branch asks for its data through callbacks that BranchAdd installs,
 * and these answer from the current record, page and time held by the report. Sizes are kept in
 * millimetres and become pixels where a widget is sized or a painter is moved.
 */
#include "kernel/print/CustomReport.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/Messages.h"
#include "kernel/controls/Resources.h"
#include "kernel/ida/IdaIntf.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>

namespace {

// Borrowed, not owned. Whoever sets it must call SetReportPrinter(nullptr) before the printer is
// destroyed, since ReportPrinter returns this pointer as long as it is set.
QPrinter* gPrinter = nullptr;

const QString cInvalidStructure = QStringLiteral("Invalid XML structure!");
const QString cNewerVersion =
    QStringLiteral("Šablonu nelze načíst, protože je uložena v novější verzi programu.");
// Written by SaveToXML and required by ReadHeader, so changing it would make templates already
// stored unreadable.
const QString cRoot = QStringLiteral("report_file");

double screenDpiX()
{
    if (auto* screen = QGuiApplication::primaryScreen())
        return screen->logicalDotsPerInchX();
    // Without a screen a fixed resolution keeps UpdateSize from working with zero.
    return 96;
}

double screenDpiY()
{
    if (auto* screen = QGuiApplication::primaryScreen())
        return screen->logicalDotsPerInchY();
    return 96;
}

// The paper codes of the list and the page sizes they stand for.
struct TPaperEntry
{
    int Code;
    QPageSize::PageSizeId Id;
    const char* Name;
    int Width;
    int Height;
};
// Whole millimetres in portrait, so Width is the smaller number. PaperUser has no row because it
// has no fixed size, which is why the functions below treat it separately. The row order is also
// the order in which FillPaperSizes lists the papers.
const TPaperEntry cPapers[] = {
    {PaperA2, QPageSize::A2, "A2", 420, 594}, {PaperA3, QPageSize::A3, "A3", 297, 420},
    {PaperA4, QPageSize::A4, "A4", 210, 297}, {PaperA5, QPageSize::A5, "A5", 148, 210},
    {PaperA6, QPageSize::A6, "A6", 105, 148},
};

// Goes only into the descriptive text beside a stored margin; the value that is read back is
// written separately with FloatToStrDot.
QString marginDesc(TMilimeters Mm)
{
    return FloatToStrGrouped(2, false, Mm) + QStringLiteral(" mm");
}

// Restores the loading flag and the size whichever way loading ends.
struct TLoadingScope
{
    TcrCustomReport* Report;
    // A reference to the report's own FLoading, so the scope must not outlive the report.
    bool& Flag;
    TLoadingScope(TcrCustomReport* r, bool& f) : Report(r), Flag(f) { Flag = true; }
    // Runs on a normal return, on a refused version and when ReadHeader throws. UpdateSize comes
    // first, so Loading() is still true while the widget is being resized.
    ~TLoadingScope()
    {
        Report->UpdateSize();
        Flag = false;
    }
};

IXmlDocumentPtr documentFromBytes(const QByteArray& Bytes)
{
    auto doc = std::make_shared<TXmlDocument>(QString());
    doc->LoadFromBytes(Bytes);
    return doc;
}

} // namespace

QPrinter* ReportPrinter()
{
    // A pinned printer hides the shared one completely, and the resource module is not even asked
    // for it.
    if (gPrinter)
        return gPrinter;
    if (TAplikRes* res = AplikRes())
        return res->Printer();
    return nullptr;
}

void SetReportPrinter(QPrinter* Printer)
{
    gPrinter = Printer;
}

// The causes are tested from the most specific to the most general. PDF output comes first because
// it needs no installed printer, so an empty printer list would be the wrong explanation for it.
// An empty printer name is reported only when the system does have printers to choose from.
QString PrintStartFailure(const QPrinter& Printer)
{
    QString text = QStringLiteral("Tisk na tiskárnu %1 nelze zahájit").arg(Printer.printerName());
    if (Printer.outputFormat() == QPrinter::PdfFormat)
        return text + QStringLiteral(": soubor %1 nelze zapsat.").arg(Printer.outputFileName());
    if (QPrinterInfo::availablePrinters().isEmpty())
        return text + QStringLiteral(": v systému není nastavena žádná tiskárna.<br>"
                                     "Vyberte v dialogu tisku tiskárnu „Tisk do souboru (PDF)“ nebo uložte "
                                     "náhled jako PDF (Uložit jako ...).");
    if (Printer.printerName().isEmpty())
        return text + QStringLiteral(": není vybrána žádná tiskárna.");
    return text + QStringLiteral(": tiskárna není dostupná.");
}

void GetPrinterDevMode(TrPrinterSettings& Record)
{
    // Cleared before the printer is looked up, so that no values of an earlier printer survive
    // when there is none now.
    Record = TrPrinterSettings();
    QPrinter* printer = ReportPrinter();
    if (!printer)
        return;
    const QPageLayout layout = printer->pageLayout();
    const QPageSize page = layout.pageSize();
    Record.DeviceName = printer->printerName();
    // A size off the list becomes PaperUser here; its real dimensions are still kept in PaperWidth
    // and PaperLength below.
    Record.PaperSize = PageSizeToPaperCode(page.id());
    // The paper in portrait, tenths of a millimetre.
    QSizeF mm = page.size(QPageSize::Millimeter);
    // Turns a sheet of 297 x 210 into 210 x 297. The direction is kept only in Orientation, and
    // GetPaperWidth and GetPaperHeight swap the sides again, so a wide size stored here would be
    // turned twice.
    if (mm.width() > mm.height())
        mm.transpose();
    // Tenths of a millimetre: the 210 mm width of an A4 sheet is stored as 2100.
    Record.PaperWidth = RoundEven(mm.width() * 10);
    Record.PaperLength = RoundEven(mm.height() * 10);
    Record.Orientation = layout.orientation() == QPageLayout::Landscape ? 2 : 1;
    Record.Resolution = printer->resolution();
}

QPageSize::PageSizeId PaperCodeToPageSize(int Code)
{
    for (const TPaperEntry& e : cPapers)
        if (e.Code == Code)
            return e.Id;
    return QPageSize::Custom;
}

// Not a full inverse of PaperCodeToPageSize: a size off the list gives PaperUser, and PaperUser
// gives Custom, so the original size id is lost on the way back.
int PageSizeToPaperCode(QPageSize::PageSizeId Id)
{
    for (const TPaperEntry& e : cPapers)
        if (e.Id == Id)
            return e.Code;
    return PaperUser;
}

void FillPaperSizes(QStringList& List)
{
    List.clear();
    // The code is the name part of each line, for example 9=A4, so a caller can look up an entry
    // by its code.
    for (const TPaperEntry& e : cPapers)
        List.append(QString::number(e.Code) + QLatin1Char('=') + QString::fromLatin1(e.Name));
    List.append(QString::number(PaperUser) + QStringLiteral("=Uživatelský"));
}

QString GetPaperSizeName(int Code)
{
    if (Code == PaperUser)
        return QStringLiteral("Uživatelský");
    for (const TPaperEntry& e : cPapers)
        if (e.Code == Code)
            return QString::fromLatin1(e.Name);
    return QString();
}

void GetPaperSizeMm(int Code, int& Width, int& Height)
{
    for (const TPaperEntry& e : cPapers)
        if (e.Code == Code) {
            Width = e.Width;
            Height = e.Height;
        }
}

// ---------------------------------------------------------------------------

TcrCustomReport::TcrCustomReport(QWidget* Parent) : QWidget(Parent)
{
    // Until a subclass sets the device's, the screen's resolution.
    FDpi = {screenDpiX(), screenDpiY()};
    // A virtual call inside a constructor reaches this class's own version. A subclass that
    // overrides UpdatePrinter has to call it again from its own constructor.
    UpdatePrinter();
}

TcrCustomReport::~TcrCustomReport()
{
    // Each branch leaves the list before it is deleted, so the list never holds a pointer to a
    // destroyed branch. The callbacks set in BranchAdd capture this report, so the branches must
    // not outlive it.
    while (!FBranches.isEmpty())
        delete FBranches.takeLast();
}

int TcrCustomReport::GetPaperWidth() const
{
    const TrPrinterSettings& d = FPrinterProperties.Device;
    // With A4 stored as 2100 x 2970, orientation 2 gives a width of 297 and any other value gives
    // 210. The integer division drops tenths of a millimetre.
    return d.Orientation == 2 ? d.PaperLength / 10 : d.PaperWidth / 10;
}

int TcrCustomReport::GetPaperHeight() const
{
    const TrPrinterSettings& d = FPrinterProperties.Device;
    return d.Orientation == 2 ? d.PaperWidth / 10 : d.PaperLength / 10;
}

int TcrCustomReport::TemplateWidth() const
{
    // Width and Height stay in portrait in the template, and only this method and TemplateHeight
    // turn them. A template of 210 x 297 with orientation 2 is 297 wide and 210 high.
    switch (FTemplateProperties.Orientation) {
    case 1: return FTemplateProperties.Width;
    case 2: return FTemplateProperties.Height;
    default: return 0;
    }
}

int TcrCustomReport::TemplateHeight() const
{
    switch (FTemplateProperties.Orientation) {
    case 1: return FTemplateProperties.Height;
    case 2: return FTemplateProperties.Width;
    default: return 0;
    }
}

// Replaces the whole record but creates and deletes no branches; those present only receive the
// new margins.
void TcrCustomReport::SetTemplateProperties(const TrTemplateProperties& Value)
{
    FTemplateProperties = Value;
    for (TrCustomBranch* b : FBranches)
        b->SetrMargins(Value.Margins);
    UpdateSize();
}

TMilimeters TcrCustomReport::GetMargin(TrMarginPosition Position) const
{
    const TrMargins& m = FTemplateProperties.Margins;
    switch (Position) {
    case rmpLeft: return m.Left;
    case rmpTop: return m.Top;
    case rmpRight: return m.Right;
    case rmpBottom: return m.Bottom;
    }
    return 0;
}

// Changes the template record only. Branches take margins when BranchAdd creates them or when
// SetTemplateProperties passes them on.
void TcrCustomReport::SetMargin(TrMarginPosition Position, TMilimeters Value)
{
    TrMargins& m = FTemplateProperties.Margins;
    switch (Position) {
    case rmpLeft: m.Left = Value; break;
    case rmpTop: m.Top = Value; break;
    case rmpRight: m.Right = Value; break;
    case rmpBottom: m.Bottom = Value; break;
    }
}

// The value is stored as well as passed on, because BranchAdd gives it to branches created later.
// The setters for the conflict colour, monochrome, conflict resolving and resolution follow the
// same pattern.
void TcrCustomReport::SetBackgroundColor(uint32_t Value)
{
    FBackgroundColor = Value;
    for (TrCustomBranch* b : FBranches)
        b->SetBackgroundColor(Value);
    update();
}

// No repaint of the report is requested here, since its own paintEvent uses only the background
// colour.
void TcrCustomReport::SetConflictColor(uint32_t Value)
{
    FConflictColor = Value;
    for (TrCustomBranch* b : FBranches)
        b->SetConflictColor(Value);
}

void TcrCustomReport::SetMonochrome(bool Value)
{
    FMonochrome = Value;
    for (TrCustomBranch* b : FBranches)
        b->SetMonochrome(Value);
}

void TcrCustomReport::SetResolveConflict(bool Value)
{
    FResolveConflict = Value;
    for (TrCustomBranch* b : FBranches)
        b->SetResolveConflict(Value);
}

void TcrCustomReport::SetDpi(const TrDpi& Value)
{
    FDpi = Value;
    for (TrCustomBranch* b : FBranches)
        b->SetDpi(Value);
}

void TcrCustomReport::SetZoom(float Value)
{
    FZoom = Value;
    UpdateSize();
}

// Calls may be nested: the widget is hidden at once and returns only when as many EndUpdate calls
// have followed.
void TcrCustomReport::BeginUpdate()
{
    ++FUpdateCount;
    hide();
}

void TcrCustomReport::EndUpdate()
{
    // The test keeps a surplus call from driving the counter below zero, which would make the next
    // BeginUpdate and EndUpdate pair end on the wrong count.
    if (FUpdateCount > 0)
        --FUpdateCount;
    if (FUpdateCount == 0 && CanShow())
        show();
}

// Sizes the widget to the printer's paper at the screen's resolution and the zoom; neither the
// template's size nor FDpi plays a part. The position is kept.
void TcrCustomReport::UpdateSize()
{
    const int w = RoundEven(MmToPixels(screenDpiX(), PaperWidth()) * double(FZoom));
    const int h = RoundEven(MmToPixels(screenDpiY(), PaperHeight()) * double(FZoom));
    setGeometry(x(), y(), w, h);
    update();
}

void TcrCustomReport::UpdatePrinter()
{
    GetPrinterDevMode(FPrinterProperties.Device);
    // Zeroed first, so that without a printer the margins are zero and not those of an earlier
    // one.
    FPrinterProperties.Offset = TrMargins();
    QPrinter* printer = ReportPrinter();
    if (!printer)
        return;
    // Both rectangles are in device pixels; the difference between them is the strip the printer
    // cannot reach.
    const QRectF paper = printer->paperRect(QPrinter::DevicePixel);
    const QRectF page = printer->pageRect(QPrinter::DevicePixel);
    const double dpiX = printer->logicalDpiX();
    const double dpiY = printer->logicalDpiY();
    const int offsetX = RoundEven(page.left() - paper.left());
    const int offsetY = RoundEven(page.top() - paper.top());
    TrMargins& o = FPrinterProperties.Offset;
    o.Left = PixelsToMm(offsetX, dpiX);
    o.Top = PixelsToMm(offsetY, dpiY);
    // What remains of the paper after the left strip and the printable width. With paper 4960
    // pixels wide, an offset of 100 and a page of 4760, the right strip is 4960 - 100 - 4760 = 100
    // pixels.
    o.Right = PixelsToMm(RoundEven(paper.width()) - offsetX - RoundEven(page.width()), dpiX);
    o.Bottom = PixelsToMm(RoundEven(paper.height()) - offsetY - RoundEven(page.height()), dpiY);
}

// Loading relies on these values as defaults: an element absent from the document keeps what is
// set here. The printer data itself is not read again, so UpdatePrinter must have run for the
// current printer.
void TcrCustomReport::ClearTemplate()
{
    while (!FBranches.isEmpty())
        delete FBranches.takeLast();
    const TrPrinterSettings& d = FPrinterProperties.Device;
    FTemplateProperties.Version = Version;
    // Dividing by 10.0 keeps the fraction for the rounding: 2159 tenths become 216 mm.
    FTemplateProperties.Width = RoundEven(d.PaperWidth / 10.0);
    FTemplateProperties.Height = RoundEven(d.PaperLength / 10.0);
    FTemplateProperties.Branches.Clear();
    // The margins start at the printer's unprintable strips, so a new template begins with the
    // whole printable area.
    FTemplateProperties.Margins = FPrinterProperties.Offset;
    FTemplateProperties.PaperSize = d.PaperSize;
    FTemplateProperties.Orientation = d.Orientation;
}

TrCustomBranch* TcrCustomReport::BranchAdd(int Type)
{
    TrCustomBranch* b = CreateReportBranch(this, Type);
    if (!b)
        return nullptr;
    // A branch of a full-page template cannot be resized. The template type therefore has to be
    // set before branches are added; this method does not revisit existing ones.
    b->SetResizeable(FTemplateProperties.TemplateType != rttFullPage);
    b->SetBackgroundColor(FBackgroundColor);
    b->SetDpi(FDpi);
    b->SetConflictColor(FConflictColor);
    b->SetrMargins(FTemplateProperties.Margins);
    b->SetMonochrome(FMonochrome);
    b->SetResolveConflict(FResolveConflict);
    // The lambda goes through the virtual DoComponentGetData, so a subclass can supply data
    // without touching the branches.
    b->OnComponentGetData = [this](TrCustomBranch* Branch, TrCustomComponent* Component, QVariant& Data) {
        DoComponentGetData(Branch, Component, Data);
    };
    b->OnBranchComponentDraw = [this](TrCustomBranch* Branch, TrCustomComponent* Component) {
        DoComponentDraw(Branch, Component);
    };
    FTemplateProperties.Branches.Include(TrBranchType(Type));
    // The list order is the order in which branches are printed and saved.
    FBranches.append(b);
    return b;
}

namespace {

// A date or a time that its table keeps as a day number prints as the date
// or the time it is; a date of day number zero is no date at all.
QVariant datedValue(TidaFieldType Type, const QVariant& Value)
{
    if (Type != idaDate && Type != idaTime && Type != idaDateTime)
        return Value;
    bool number = false;
    // A null value leaves number false and is handed back unchanged by the next test.
    const double v = Value.isNull() ? 0 : Value.toDouble(&number);
    if (!number || Value.typeId() == QMetaType::QString)
        return Value;
    // Zero is a real value for a time, so it goes on to the conversion, while a zero date or date
    // with time becomes an empty variant and prints nothing.
    if (v == 0 && Type != idaTime)
        return QVariant();
    switch (Type) {
    case idaDate: return DateTimeToQDate(v);
    case idaTime: return DateTimeToQTime(v);
    default: return DateTimeToQDateTime(v);
    }
}

} // namespace

void TcrCustomReport::DoComponentGetData(TrCustomBranch*, TrCustomComponent* Component, QVariant& Data)
{
    // Reset first, so that each early return below leaves an empty value and not what the caller
    // passed in.
    Data = QVariant();
    if (!Component)
        return;
    // The component type decides the static casts below, so a component must report the type that
    // matches its class.
    switch (Component->ComponentType()) {
    case rctDbCaption: {
        const QString field = static_cast<TrDbCaption*>(Component)->FieldName();
        const int index = FDataSource ? FDataSource->FieldIndex(field) : -1;
        // Without a data source or a matching field the caption shows the field name itself, so
        // the template stays readable with no data attached. A field found but lacking a caption
        // falls back to its name in the source.
        if (index < 0) {
            Data = field;
            return;
        }
        const QString caption = FDataSource->GetFieldCaption(index);
        Data = caption.isEmpty() ? FDataSource->GetFields(index).Name : caption;
        return;
    }
    case rctDbData: {
        const QString field = static_cast<TrDbData*>(Component)->FieldName();
        // The record pointer is passed to GetValue, so a value is read only when both a source and
        // a current record are set.
        if (field.isEmpty() || !FDataSource || !FCurrentRecord)
            return;
        const int index = FDataSource->FieldIndex(field);
        if (index >= 0)
            Data = datedValue(FDataSource->GetFields(index).DataType, FDataSource->GetValue(FCurrentRecord, index));
        return;
    }
    case rctSysData:
        switch (static_cast<TrSysData*>(Component)->DataType()) {
        case sdtDate: Data = DateTimeToQDate(FCurrentDateTime); return;
        case sdtTime: Data = DateTimeToQTime(FCurrentDateTime); return;
        // The index counts from zero: index 0 prints as page 1.
        case sdtPageNumber: Data = FCurrentPageIndex + 1; return;
        case sdtPageCount: Data = FCurrentPageCount; return;
        case sdtAppName: Data = AppName; return;
        case sdtActiveUserName: Data = ActiveUserName; return;
        }
        return;
    default: return;
    }
}

void TcrCustomReport::DoComponentDraw(TrCustomBranch* Branch, TrCustomComponent* Component)
{
    // The handler is called only with a current record, so it never receives a null one.
    if (OnComponentDraw && FCurrentRecord)
        OnComponentDraw(this, Branch, Component, FCurrentRecord);
}

void TcrCustomReport::PrintBranches(QPainter* Painter, TrPrintMode Mode)
{
    if (!Painter)
        return;
    int ox = 0, oy = 0;
    // Only rpmPrint is shifted, because a printer's painter starts at the printable area and not
    // at the paper's edge. With a 5 mm left strip at 600 dpi, everything moves left by about 118
    // pixels.
    if (Mode == rpmPrint) {
        ox = MmToPixels(FDpi.X, FPrinterProperties.Offset.Left);
        oy = MmToPixels(FDpi.Y, FPrinterProperties.Offset.Top);
    }
    for (TrCustomBranch* b : FBranches) {
        // Save and restore enclose each branch, so its translation and clip do not add up with
        // those of the next.
        Painter->save();
        const QMargins m = b->contentsMargins();
        Painter->translate(b->x() + m.left() - ox, b->y() + m.top() - oy);
        // Set after the translation, so the rectangle is in the branch's own coordinates.
        // Intersecting keeps a clip that the caller has already placed on the painter.
        Painter->setClipRect(QRect(0, 0, b->width(), b->height()), Qt::IntersectClip);
        b->PrintTo(Painter, Mode);
        Painter->restore();
    }
}

void TcrCustomReport::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(QPen(Qt::black, 2, Qt::SolidLine));
    p.setBrush(QColor::fromRgba(FBackgroundColor));
    // The pen is two pixels wide, so the rectangle is drawn one pixel inside the edge to keep the
    // whole frame within the widget.
    p.drawRect(rect().adjusted(1, 1, -1, -1));
}

// ---------------------------------------------------------------------------
// XML

bool TcrCustomReport::ReadHeader(const IXmlNodePtr& Root)
{
    if (!Root || Root->Name() != cRoot)
        throw Exception(cInvalidStructure);
    // A missing or unreadable attribute gives version 0, which is accepted as an old template. The
    // cast to unsigned turns -1 into 4294967295, which the next test refuses.
    FTemplateProperties.Version = uint32_t(StrToInt64DefDec(Root->GetAttributesDef(QStringLiteral("version"), 0).toString(), 0));
    // The limit is a literal one above the Version constant. Raising that constant alone would
    // make the program refuse the templates it writes.
    if (FTemplateProperties.Version >= 5) {
        MessageError(cNewerVersion);
        return false;
    }
    if (IXmlNodePtr size = Root->Find(QStringLiteral("size"))) {
        FTemplateProperties.Width = int(size->ReadInteger(QStringLiteral("width"), 0, FTemplateProperties.Width));
        FTemplateProperties.Height = int(size->ReadInteger(QStringLiteral("height"), 0, FTemplateProperties.Height));
    }
    return true;
}

void TcrCustomReport::ReadPaper(const IXmlNodePtr& Root)
{
    // Templates older than version 3 keep the paper code and orientation that ClearTemplate took
    // from the printer.
    if (FTemplateProperties.Version < 3)
        return;
    FTemplateProperties.PaperSize =
        int(Root->ReadInteger(QStringLiteral("paper-size"), 0, FTemplateProperties.PaperSize));
    FTemplateProperties.Orientation =
        int(Root->ReadInteger(QStringLiteral("orientation"), 0, FTemplateProperties.Orientation));
}

void TcrCustomReport::LoadFromXML(const IXmlDocumentPtr& Document)
{
    // Declared before anything can fail, so the flag and the size are restored on every way out.
    TLoadingScope scope(this, FLoading);
    ClearTemplate();
    const IXmlNodePtr root = Document ? Document->DocumentElement() : nullptr;
    if (!ReadHeader(root))
        return;
    if (IXmlNodePtr margins = root->Find(QStringLiteral("margins"))) {
        TrMargins& m = FTemplateProperties.Margins;
        auto read = [&](const char* Name, TMilimeters& Value) {
            const IXmlNodePtr n = margins->Find(QString::fromLatin1(Name));
            // A missing margin keeps the printer's value from ClearTemplate, whereas one present
            // with unreadable text becomes 0. All four are read before the branches, because
            // BranchAdd copies the margins into each new branch.
            if (n)
                Value = TMilimeters(StrToFloatDefDot(n->Value().toString(), 0));
        };
        read("left", m.Left);
        read("top", m.Top);
        read("right", m.Right);
        read("bottom", m.Bottom);
    }
    ReadPaper(root);
    // Follows ReadPaper because the orientation decides which side is the width. This size applies
    // while the branches load; when the method ends, the scope's UpdateSize replaces it with that
    // of the printer's paper.
    resize(RoundEven(MmToPixels(FDpi.X, TemplateWidth()) * double(FZoom)),
           RoundEven(MmToPixels(FDpi.Y, TemplateHeight()) * double(FZoom)));
    if (IXmlNodePtr branches = root->Find(QStringLiteral("branches")))
        for (int i = 0; i < branches->ChildCount(); ++i) {
            const IXmlNodePtr node = branches->GetChildNodes(i);
            // A node of unknown type is skipped and the remaining branches still load. The
            // template's version is passed along so that a branch can interpret its older formats.
            if (TrCustomBranch* b = BranchAdd(node->ReadAttribute(QStringLiteral("type"), 0).toInt()))
                b->LoadFromXML(node, int(FTemplateProperties.Version));
        }
}

void TcrCustomReport::SaveToXML(IXmlDocumentPtr& Document)
{
    Document = TXmlDocument::Create(cRoot);
    const IXmlNodePtr root = Document->DocumentElement();
    // The program's own format version is written, not the one that was loaded, so saving a
    // version 2 template turns it into version 4.
    root->SetAttributes(QStringLiteral("version"), QString::number(Version));
    // Description, TemplateType and the set of branch types are not stored. BranchAdd rebuilds
    // that set from the branch nodes on loading.
    const TrTemplateProperties& t = FTemplateProperties;
    IXmlNodePtr size = root->Write(QStringLiteral("size"), QVariant(), QStringLiteral("velikost šablony"));
    size->WriteInteger(QStringLiteral("width"), t.Width, QStringLiteral("šířka"),
                       QString::number(t.Width) + QStringLiteral(" mm"));
    size->WriteInteger(QStringLiteral("height"), t.Height, QStringLiteral("výška"),
                       QString::number(t.Height) + QStringLiteral(" mm"));
    IXmlNodePtr margins = root->Write(QStringLiteral("margins"), QVariant(), QStringLiteral("okraje šablony"));
    margins->WriteStr(QStringLiteral("left"), FloatToStrDot(8, t.Margins.Left), QStringLiteral("vlevo"),
                      marginDesc(t.Margins.Left));
    margins->WriteStr(QStringLiteral("top"), FloatToStrDot(8, t.Margins.Top), QStringLiteral("nahoře"),
                      marginDesc(t.Margins.Top));
    margins->WriteStr(QStringLiteral("right"), FloatToStrDot(8, t.Margins.Right), QStringLiteral("vpravo"),
                      marginDesc(t.Margins.Right));
    margins->WriteStr(QStringLiteral("bottom"), FloatToStrDot(8, t.Margins.Bottom), QStringLiteral("dole"),
                      marginDesc(t.Margins.Bottom));
    root->WriteInteger(QStringLiteral("paper-size"), t.PaperSize, QStringLiteral("velikost papíru"),
                       GetPaperSizeName(t.PaperSize));
    root->WriteInteger(QStringLiteral("orientation"), t.Orientation, QStringLiteral("orientace papíru"),
                       t.Orientation == 1   ? QStringLiteral("na výšku")
                       : t.Orientation == 2 ? QStringLiteral("na šířku")
                                            : QString());
    IXmlNodePtr branches = root->Write(QStringLiteral("branches"), QVariant(), QStringLiteral("oddíly"));
    for (TrCustomBranch* b : FBranches) {
        IXmlNodePtr node =
            branches->Write(QStringLiteral("branch"), QVariant(), QStringLiteral("oddíl ") + BranchTypeName(b->BranchType()));
        // LoadFromXML gives this number to BranchAdd, so the numeric values of the branch types
        // are part of the file format.
        node->WriteAttribute(QStringLiteral("type"), int(b->BranchType()));
        b->SaveToXML(node);
    }
}

void TcrCustomReport::LoadFromXMLText(const QString& Text)
{
    LoadFromXML(TXmlDocument::CreateFromXml(Text));
}

void TcrCustomReport::SaveToXMLText(QString& Text)
{
    IXmlDocumentPtr doc;
    SaveToXML(doc);
    doc->SaveToXml(Text);
}

void TcrCustomReport::LoadFromStream(const IStreamPtr& Stream)
{
    // The document is built completely before LoadFromXML clears the template, so an exception
    // while parsing leaves the present report untouched. The other loading variants work in the
    // same order.
    LoadFromXML(documentFromBytes(IStreamToBytes(Stream)));
}

void TcrCustomReport::SaveToStream(IStreamPtr& Stream)
{
    IXmlDocumentPtr doc;
    SaveToXML(doc);
    // The cast relies on SaveToXML delivering a TXmlDocument; an override that creates another
    // document class would break it.
    Stream = NewMemoryIStream(static_cast<TXmlDocument&>(*doc).SaveToBytes());
}

void TcrCustomReport::LoadFromStream(QIODevice& Stream)
{
    auto doc = std::make_shared<TXmlDocument>(QString());
    doc->LoadFromStream(Stream);
    LoadFromXML(doc);
}

void TcrCustomReport::SaveToStream(std::unique_ptr<QBuffer>& Stream)
{
    IXmlDocumentPtr doc;
    SaveToXML(doc);
    Stream = std::make_unique<QBuffer>();
    // QBuffer accepts new data only while it is closed, so this comes before open. The caller
    // receives the buffer open and positioned at its start.
    Stream->setData(static_cast<TXmlDocument&>(*doc).SaveToBytes());
    Stream->open(QIODevice::ReadWrite);
}

void TcrCustomReport::LoadFromFile(const QString& FileName)
{
    auto doc = std::make_shared<TXmlDocument>(QString());
    doc->LoadFromFile(FileName);
    LoadFromXML(doc);
}

bool TcrCustomReport::SaveToFile(const QString& FileName)
{
    IXmlDocumentPtr doc;
    SaveToXML(doc);
    return doc->SaveToFile(FileName);
}

bool TcrCustomReport::GetCanvasSizeFromXML(const IXmlDocumentPtr& Document, const QString& Identifier, double& Width,
                                           double& Height)
{
    // Set before the first possible failure, so a caller that gets false also finds both sizes at
    // zero.
    Width = 0;
    Height = 0;
    bool result = false;
    TLoadingScope scope(this, FLoading);
    ClearTemplate();
    const IXmlNodePtr root = Document ? Document->DocumentElement() : nullptr;
    if (!ReadHeader(root))
        return false;
    // Needed before the loop because TemplateWidth and TemplateHeight depend on the orientation
    // read here.
    ReadPaper(root);
    const int version = int(FTemplateProperties.Version);
    IXmlNodePtr branches = root->Find(QStringLiteral("branches"));
    for (int i = 0; branches && i < branches->ChildCount(); ++i) {
        const IXmlNodePtr components = branches->GetChildNodes(i)->Find(QStringLiteral("components"));
        for (int j = 0; components && j < components->ChildCount(); ++j) {
            const IXmlNodePtr c = components->GetChildNodes(j);
            // The search does not stop at a match: if several canvases share the name, the last
            // one that has a size element determines the result.
            if (c->ReadAttribute(QStringLiteral("type"), 0).toInt() != rctCanvas ||
                c->ReadStr(QStringLiteral("canvas_name"), 0, QString()) != Identifier)
                continue;
            // Anchored left and top only, a canvas keeps its stored size. This also holds for
            // templates older than version 3, whose anchors are not read.
            bool left = true, top = true, right = false, bottom = false;
            if (version >= 3)
                if (IXmlNodePtr anchors = c->Find(QStringLiteral("anchors"))) {
                    left = XmlStrToBool(anchors->ReadStr(QStringLiteral("left"), 0, QStringLiteral("True")), true);
                    top = XmlStrToBool(anchors->ReadStr(QStringLiteral("top"), 0, QStringLiteral("True")), true);
                    right = XmlStrToBool(anchors->ReadStr(QStringLiteral("right"), 0, QStringLiteral("False")), false);
                    bottom = XmlStrToBool(anchors->ReadStr(QStringLiteral("bottom"), 0, QStringLiteral("False")), false);
                }
            if (IXmlNodePtr size = c->Find(QStringLiteral("size"))) {
                const double w = StrToFloatDefDot(size->ReadStr(QStringLiteral("width"), 0, QStringLiteral("0")), 0);
                const double h = StrToFloatDefDot(size->ReadStr(QStringLiteral("height"), 0, QStringLiteral("0")), 0);
                // Anchored on both sides, the canvas keeps its distance to both edges and absorbs
                // the difference between paper and template. A 190 mm canvas of a 210 mm template
                // on 297 mm paper becomes 297 - 210 + 190 = 277 mm wide. On narrower paper it
                // shrinks in the same way.
                Width = left && right ? PaperWidth() - TemplateWidth() + w : w;
                Height = top && bottom ? PaperHeight() - TemplateHeight() + h : h;
                result = true;
            }
        }
    }
    return result;
}

bool TcrCustomReport::GetCanvasSizeFromXMLText(const QString& Text, const QString& Identifier, double& Width,
                                               double& Height)
{
    return GetCanvasSizeFromXML(TXmlDocument::CreateFromXml(Text), Identifier, Width, Height);
}

bool TcrCustomReport::GetCanvasSizeFromStream(const IStreamPtr& Stream, const QString& Identifier, double& Width,
                                              double& Height)
{
    return GetCanvasSizeFromXML(documentFromBytes(IStreamToBytes(Stream)), Identifier, Width, Height);
}

// The device must be open for reading and allow seeking; a sequential one cannot be rewound and
// put back.
bool TcrCustomReport::GetCanvasSizeFromStream(QIODevice& Stream, const QString& Identifier, double& Width,
                                              double& Height)
{
    // Copied from its start, so that the caller's position does not matter.
    const qint64 pos = Stream.pos();
    Stream.seek(0);
    const QByteArray bytes = Stream.readAll();
    Stream.seek(pos);
    return GetCanvasSizeFromXML(documentFromBytes(bytes), Identifier, Width, Height);
}

bool TcrCustomReport::GetCanvasSizeFromFile(const QString& FileName, const QString& Identifier, double& Width,
                                            double& Height)
{
    auto doc = std::make_shared<TXmlDocument>(QString());
    doc->LoadFromFile(FileName);
    return GetCanvasSizeFromXML(doc, Identifier, Width, Height);
}
