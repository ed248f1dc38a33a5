#pragma once
// TcrCustomReport: a report template as a control. One sheet of paper with
// its printer data, the template's size, margins, paper and orientation, and
// an ordered list of branches that hold the components. It reads and writes
// the template as the XML document "report_file", answers the components'
// data requests (database captions and values of the current record, system
// variables) and draws all branches on a painter. The paper operations of
// the template and print dialogs stand beside it. Main thread only.
#include "kernel/base/DateTime.h"
#include "kernel/base/IStream.h"
#include "kernel/base/Xml.h"
#include "kernel/print/ReportBranches.h"

#include <QList>
#include <QPageSize>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class IidaDataSource;
using IidaDataSourcePtr = std::shared_ptr<IidaDataSource>;
class QBuffer;
class QIODevice;
class QPrinter;

// What the report reads of a printer: its name, the paper (a code of the
// paper list, its size in tenths of a millimetre in portrait), the
// orientation (1 portrait, 2 landscape) and the resolution.
struct TrPrinterSettings
{
    QString DeviceName;
    int PaperSize = 0;
    int PaperWidth = 0;
    int PaperLength = 0;
    int Orientation = 0;
    int Resolution = 0;
};

struct TrPrinterProperties
{
    TrPrinterSettings Device;
    // The unprintable margins of the printer, millimetres.
    TrMargins Offset;
};

struct TrTemplateProperties
{
    uint32_t Version = 4;
    QString Description;
    TrTemplateType TemplateType = rttFullPage;
    TrBranches Branches;
    // The paper in portrait, millimetres.
    int Width = 0;
    int Height = 0;
    TrMargins Margins;
    int PaperSize = 0;
    int Orientation = 1;
};

// Paper codes of the paper list.
enum : int { PaperA3 = 8, PaperA4 = 9, PaperA5 = 11, PaperA2 = 66, PaperA6 = 70, PaperUser = 256 };

// The printer that reports read and print on: the one set by
// SetReportPrinter, else the resource module's shared printer, else none.
QPrinter* ReportPrinter();
// Pins the printer (tests, a dialog of its own); null goes back to the
// shared one. The caller keeps ownership.
void SetReportPrinter(QPrinter* Printer);
// What the user is told when printing on Printer cannot start: the printer,
// why (no printer set up in the system, say) and the way out.
QString PrintStartFailure(const QPrinter& Printer);

// The current printer's settings; all zero without a printer.
void GetPrinterDevMode(TrPrinterSettings& Record);
// name=value lines, the code as name: A2, A3, A4, A5, A6, "Uživatelský".
void FillPaperSizes(QStringList& List);
// "A3", "A4", ... "Uživatelský"; empty for other codes.
QString GetPaperSizeName(int Code);
// Portrait millimetres of the code; Width and Height unchanged for other codes.
void GetPaperSizeMm(int Code, int& Width, int& Height);
// The page size of a paper code and the code of a page size: Custom for
// the user-defined code and unknown codes, PaperUser for sizes off the list.
QPageSize::PageSizeId PaperCodeToPageSize(int Code);
int PageSizeToPaperCode(QPageSize::PageSizeId Id);

using TReportComponentDrawEvent =
    std::function<void(TcrCustomReport* Report, TrCustomBranch* Branch, TrCustomComponent* Component, const void* Rec)>;

class TcrCustomReport : public QWidget
{
public:
    explicit TcrCustomReport(QWidget* Parent = nullptr);
    ~TcrCustomReport() override;

    // The template format this program writes.
    static constexpr uint32_t Version = 4;

    const QList<TrCustomBranch*>& Branches() const { return FBranches; }

    // The printer's paper in millimetres (portrait or turned by the
    // orientation); an orientation other than 2 counts as portrait.
    virtual int GetPaperWidth() const;
    virtual int GetPaperHeight() const;
    int PaperWidth() const { return GetPaperWidth(); }
    int PaperHeight() const { return GetPaperHeight(); }
    // The template's width and height turned by its orientation; 0 for an
    // orientation other than 1 and 2.
    int TemplateWidth() const;
    int TemplateHeight() const;

    const TrTemplateProperties& TemplateProperties() const { return FTemplateProperties; }
    virtual void SetTemplateProperties(const TrTemplateProperties& Value);
    const TrPrinterProperties& PrinterProperties() const { return FPrinterProperties; }
    TMilimeters GetMargin(TrMarginPosition Position) const;
    void SetMargin(TrMarginPosition Position, TMilimeters Value);

    uint32_t BackgroundColor() const { return FBackgroundColor; }
    void SetBackgroundColor(uint32_t Value);
    uint32_t ConflictColor() const { return FConflictColor; }
    void SetConflictColor(uint32_t Value);
    bool Monochrome() const { return FMonochrome; }
    void SetMonochrome(bool Value);
    bool ResolveConflict() const { return FResolveConflict; }
    void SetResolveConflict(bool Value);
    TrDpi Dpi() const { return FDpi; }
    void SetDpi(const TrDpi& Value);
    float Zoom() const { return FZoom; }
    void SetZoom(float Value);
    const IidaDataSourcePtr& DataSource() const { return FDataSource; }
    void SetDataSource(const IidaDataSourcePtr& Value) { FDataSource = Value; }
    QString AppName;
    QString ActiveUserName;

    // What a preview, a printout or the design surface is showing: the
    // record buffer (the caller's), the page and the date and time.
    const void* CurrentRecord() const { return FCurrentRecord; }
    void SetCurrentRecord(const void* Rec) { FCurrentRecord = Rec; }
    int CurrentPageIndex() const { return FCurrentPageIndex; }
    void SetCurrentPageIndex(int Value) { FCurrentPageIndex = Value; }
    int CurrentPageCount() const { return FCurrentPageCount; }
    void SetCurrentPageCount(int Value) { FCurrentPageCount = Value; }
    TDateTime CurrentDateTime() const { return FCurrentDateTime; }
    void SetCurrentDateTime(TDateTime Value) { FCurrentDateTime = Value; }
    bool Loading() const { return FLoading; }

    virtual bool CanShow() const { return true; }
    void BeginUpdate();
    void EndUpdate();
    void UpdateSize();
    virtual void UpdatePrinter();
    // Frees every branch and resets the template from the printer; the
    // description and template type stay.
    virtual void ClearTemplate();
    virtual void DoComponentGetData(TrCustomBranch* Branch, TrCustomComponent* Component, QVariant& Data);
    void DoComponentDraw(TrCustomBranch* Branch, TrCustomComponent* Component);
    // A new branch of the type with the report's settings; null for 0 or an
    // unknown type.
    virtual TrCustomBranch* BranchAdd(int Type);
    // Draws every branch on Painter; with rpmPrint shifted by the printer's
    // offsets so that millimetres count from the paper's edge.
    void PrintBranches(QPainter* Painter, TrPrintMode Mode);

    // Raises Exception "Invalid XML structure!" for another root; a newer
    // version is refused with a message and leaves the report empty.
    virtual void LoadFromXML(const IXmlDocumentPtr& Document);
    virtual void SaveToXML(IXmlDocumentPtr& Document);
    void LoadFromXMLText(const QString& Text);
    void SaveToXMLText(QString& Text);
    void LoadFromStream(const IStreamPtr& Stream);
    void SaveToStream(IStreamPtr& Stream);
    void LoadFromStream(QIODevice& Stream);
    void SaveToStream(std::unique_ptr<QBuffer>& Stream);
    void LoadFromFile(const QString& FileName);
    // Written through a save file: a failed write leaves the old file.
    bool SaveToFile(const QString& FileName);

    // The size in millimetres that the canvas Identifier of a stored
    // template takes on the current paper. Clears this report's template:
    // callers use a report of their own.
    bool GetCanvasSizeFromXML(const IXmlDocumentPtr& Document, const QString& Identifier, double& Width,
                              double& Height);
    bool GetCanvasSizeFromXMLText(const QString& Text, const QString& Identifier, double& Width, double& Height);
    bool GetCanvasSizeFromStream(const IStreamPtr& Stream, const QString& Identifier, double& Width, double& Height);
    bool GetCanvasSizeFromStream(QIODevice& Stream, const QString& Identifier, double& Width, double& Height);
    bool GetCanvasSizeFromFile(const QString& FileName, const QString& Identifier, double& Width, double& Height);

    TReportComponentDrawEvent OnComponentDraw;
    TReportComponentFactory ComponentFactory;

protected:
    void paintEvent(QPaintEvent* Event) override;
    // Checks the root and reads the version; false when the version is too
    // new (after the message). Raises for another root.
    bool ReadHeader(const IXmlNodePtr& Root);
    void ReadPaper(const IXmlNodePtr& Root);

    TrTemplateProperties FTemplateProperties;
    TrPrinterProperties FPrinterProperties;
    bool FLoading = false;

private:
    QList<TrCustomBranch*> FBranches;
    int FUpdateCount = 0;
    uint32_t FBackgroundColor = 0xFFFFFFFF;
    uint32_t FConflictColor = 0xFF000000;
    bool FMonochrome = false;
    bool FResolveConflict = true;
    TrDpi FDpi;
    float FZoom = 1.0f;
    IidaDataSourcePtr FDataSource;
    const void* FCurrentRecord = nullptr;
    int FCurrentPageIndex = 0;
    int FCurrentPageCount = 0;
    TDateTime FCurrentDateTime = 0;
};
