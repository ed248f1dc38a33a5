#pragma once
// The HTML report: body lines and attached pictures collected by the dialogs
// that offer a report, written as a page, its style sheet and its pictures in
// the program's temporary folder, shown in the report window and deleted
// again when the window closes.
#include "kernel/base/IdaDefs.h"
#include "kernel/base/PictureIntf.h"
#include "kernel/forms/BaseForm.h"

#include <QByteArray>
#include <QIODevice>
#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextBrowser>
#include <QVariant>
#include <functional>

class QPushButton;
class QTextDocument;
class QPrinter;
class QFrame;

// One column of a database browser grid as a report shows it.
struct THtmlReportColumn
{
    TidaField Field;
    TWizardField Wizard;
    int Width = 0;
    TWizardAlignment Alignment = waLeftJustify;
    QString Caption;
};

// The database browser grid as the report reads it: the grid implements it
// over its data source.
class IHtmlReportGrid
{
public:
    virtual ~IHtmlReportGrid() = default;
    virtual int RecordCount() = 0;
    // The visible columns in display order.
    virtual QList<THtmlReportColumn> Columns() = 0;
    // Whether the grid reads its long fields.
    virtual bool WithBlobs() = 0;
    // One pass over the records from the first, with or without the long
    // fields; Row gets each cell's value and display text per column of
    // Columns and returns false to stop.
    virtual void ForEachRecord(bool WithBlobs,
                               const std::function<bool(const QList<QVariant>& Values, const QStringList& Texts)>& Row) = 0;
};

// One attached file: a name relative to the page and its bytes.
struct THtmlReportFile
{
    QString Name;
    QByteArray Data;
};

class THtmlReport;
class TCustomVirtualStringTree;

// Called for every table cell after its text is formed (already encoded);
// it may change the text or attach pictures to the report.
using THRGetCellValueEvent = std::function<void(THtmlReport& Report, int Row, QString& Value, int Column)>;

class THtmlReport
{
public:
    explicit THtmlReport(const QString& Title);
    virtual ~THtmlReport() = default;

    const QString& Title() const { return FTitle; }
    const QStringList& Body() const { return FBody; }
    const QList<THtmlReportFile>& Files() const { return FFiles; }

    // Empties the body; the attached files stay.
    void Clear();
    // Appends one body line, inserted into the page unchanged.
    void Add(const QString& Str);
    // Attaches image IconIndex of the shared button images as a PNG file.
    // Nothing is attached when the images are not loaded or have no such image.
    void AddIcon(const QString& Name, int IconIndex);
    // Attaches image IconIndex of Images (16 x 16) encoded in the picture
    // type of Name's extension, at quality 85 where the type has one.
    void AddIcon(const QString& Name, const QList<QIcon>& Images, int IconIndex);
    // Attaches the picture saved in its own format; nothing for an empty
    // picture or one that cannot be saved.
    void AddPicture(const QString& Name, const IPicture& Picture);
    // Attaches Data as Name; a file of the same name without regard to case
    // gets the new data (and keeps its first name).
    void AddStream(const QString& Name, const QByteArray& Data);
    // Appends a table of the tree's visible nodes in its visible columns.
    // Each image is attached once under a name of its own image index, so
    // different pictures never share a file name.
    void AddTreeTable(TCustomVirtualStringTree& Tree, const THRGetCellValueEvent& OnGetCellValue = {});
    // Appends a table of all records of the grid, with a totals row when
    // there is more than one record. The pass runs under a progress run that
    // the user may interrupt.
    void AddBrowserTable(IHtmlReportGrid& Grid, bool Numbered, const THRGetCellValueEvent& OnGetCellValue = {});
    // Writes the files, shows the report window and deletes the files again.
    // An empty body shows the information "Sestava je prázdná" instead.
    void Show();

    // "Report" and the decimal hash of the title's windows-1250 bytes: the
    // same title always gives the same file names.
    QString BaseName() const;
    // The whole page as text, line by line.
    QStringList PageLines() const;

    // The page as windows-1250 bytes; a character that has no byte there is
    // written as a numeric character reference rather than lost as "?".
    static QByteArray EncodePage(const QString& Text);

    // Shows the written page: the title, the page file and the names of the
    // attached files beside it. The report window installs itself here by
    // default; tests replace it to look at the files while they exist.
    static std::function<void(const QString& Title, const QString& FileName, const QStringList& Attached)>
        ShowWindow;

private:
    QString FTitle;
    QStringList FBody;
    QList<THtmlReportFile> FFiles;
};

// Shows a page made elsewhere as a report titled Title: each line of Html
// (lines separated by "\n") is one body line, and each icon is image Second
// of the shared button images attached as First. The progress dialog's
// report button runs this.
void ShowHtmlReportOf(const QString& Title, const QString& Html, const QList<QPair<QString, int>>& Icons);

// Every placeholder "<icon=N>" of Text (any letter case) becomes the image
// "IconN.png" (N is 0 when it is no number); each file with its image index
// is added to Icons once, for the caller to attach.
QString HtmlIconsToImages(const QString& Text, QList<QPair<QString, int>>& Icons);

// The page view: reads nothing from the network and nothing outside the
// page's own folder, and follows no link.
class THtmlReportBrowser : public QTextBrowser
{
    Q_OBJECT

public:
    explicit THtmlReportBrowser(QWidget* Parent = nullptr);
    // Shows the page FileName, read as windows-1250.
    bool LoadPage(const QString& FileName);
    QVariant loadResource(int Type, const QUrl& Name) override;

    // Reads Page (windows-1250 bytes) into Document as Document.setHtml
    // would. A page of at least twice PieceBytes is read in pieces of about
    // PieceBytes, each ending with a table of the body's own level and read
    // under the page's head: the HTML reader holds some kilobytes for every
    // cell until its text is read whole, gigabytes for an office's list.
    static void ReadPage(QTextDocument& Document, const QByteArray& Page);
    // The pieces' size; tests make it smaller.
    static inline qsizetype PieceBytes = 500000;

private:
    QString FFolder;
};

class THtmlReportDlg : public TxForm
{
    Q_OBJECT

public:
    explicit THtmlReportDlg(QWidget* Owner = nullptr);

    // The style-sheet text of the page.
    static QString Css();
    // Shows the page FileName, with the attached files beside it, in a modal
    // window captioned Title.
    static void Execute(const QString& Title, const QString& FileName, const QStringList& Attached);

    // Prints the document after asking for the printer; raises an exception
    // when printing fails. Tests replace it to print to a PDF file.
    static std::function<void(QTextDocument& Document, QWidget* Parent)> PrintDocument;

    // Turns Printer's page across when Document, laid out for the page
    // upright, is wider than it; Document stays laid out in Printer's pages.
    static void FitPrinterPage(QTextDocument& Document, QPrinter& Printer);
    // Prints Document on Printer's pages, each with its number, laid out
    // for them once more only when they are not those it was fitted to.
    static void PrintPages(QTextDocument& Document, QPrinter& Printer);

    void SetPage(const QString& FileName, const QStringList& Attached);
    // Copies the page, its style sheet (under the new page's base name) and
    // the attached files to FileName's folder; false (after the message
    // "Chyba při ukládání souboru.") when the page cannot be copied.
    bool SaveAs(const QString& FileName);
    void Print();

    THtmlReportBrowser* WebBrw = nullptr;
    QFrame* Panel1 = nullptr;
    QPushButton* sbtSaveAsFile = nullptr;
    QPushButton* ReportBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

private:
    void saveAsClick();

    QString FFileName;
    QStringList FAttached;
};
