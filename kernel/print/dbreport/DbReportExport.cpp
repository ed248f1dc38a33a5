/*
 * Turns a laid-out TdbReport into the bytes of one export document. ExportDbReport picks the
 * writer by type: PDF replays the page pictures, while the other formats walk the cell texts of
 * TextPages page by page and row by row, so they carry none of the report's positions or drawings.
 * CSV, TXT and HTML are encoded by AnsiEncode, RTF is reduced to ASCII, and DOCX and XLSX are XML
 * parts packed by TZipWriter, which takes its Add calls first and one Finish last. The writers
 * share no state between calls and throw Exception on failure.
 */
#include "kernel/print/dbreport/DbReportExport.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/Xml.h"
#include "kernel/print/dbreport/DbReport.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <zip.h>

#include <list>

namespace {

using TRows = std::vector<std::vector<QStringList>>;

// Quotes a cell only when it holds the separator, a quote or a line break; a comma needs no
// quoting because textExport joins cells with semicolons. Inner quotes are doubled, so 5" pipe
// becomes "5"" pipe".
QString csvCell(const QString& Text)
{
    if (!Text.contains(u';') && !Text.contains(u'"') && !Text.contains(u'\n') && !Text.contains(u'\r'))
        return Text;
    QString t = Text;
    t.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + t + u'"';
}

QByteArray textExport(const TRows& Pages, bool Csv)
{
    QString out;
    for (size_t p = 0; p < Pages.size(); ++p) {
        // A form feed separates pages in plain text only; in CSV the rows of all pages run on as
        // one table, since a stray control character would end up inside a cell.
        if (p > 0 && !Csv)
            out.append(u'\f');
        for (const QStringList& row : Pages[p]) {
            QStringList cells;
            // Plain text has no quoting, so a line feed inside a cell becomes a space to keep the
            // row on one line. CSV keeps it, protected by the quotes of csvCell.
            for (const QString& c : row)
                cells.append(Csv ? csvCell(c) : QString(c).replace(u'\n', u' '));
            out.append(cells.join(Csv ? QStringLiteral(";") : QStringLiteral("\t")));
            out.append(QStringLiteral("\r\n"));
        }
    }
    return AnsiEncode(out);
}

QByteArray htmlExport(const TRows& Pages)
{
    // The charset declared here has to name the code page that AnsiEncode writes at the end;
    // change the two together or accented letters will show wrongly.
    QString out = QStringLiteral("<!DOCTYPE html>\r\n<html><head><meta charset=\"windows-1250\"/></head><body>\r\n");
    for (size_t p = 0; p < Pages.size(); ++p) {
        out.append(QStringLiteral("<table class=\"page\" id=\"page%1\">\r\n").arg(p + 1));
        for (const QStringList& row : Pages[p]) {
            out.append(QStringLiteral("<tr>"));
            for (const QString& c : row)
                out.append(QStringLiteral("<td>") + EncodeXmlEntities(c, false) + QStringLiteral("</td>"));
            out.append(QStringLiteral("</tr>\r\n"));
        }
        out.append(QStringLiteral("</table>\r\n"));
        // The rule stands between pages only, so the last table is not followed by one. The table
        // ids count from 1, unlike p.
        if (p + 1 < Pages.size())
            out.append(QStringLiteral("<hr/>\r\n"));
    }
    out.append(QStringLiteral("</body></html>\r\n"));
    return AnsiEncode(out);
}

// Escapes a cell so that the result is pure ASCII. The backslash and braces are RTF syntax and get
// a backslash in front; the space after \line ends the control word and is not printed.
QString rtfText(const QString& Text)
{
    QString out;
    for (const QChar c : Text) {
        const ushort u = c.unicode();
        if (c == u'\\' || c == u'{' || c == u'}')
            out.append(u'\\').append(c);
        else if (u == '\n')
            out.append(QStringLiteral("\\line "));
        else if (u < 0x80)
            out.append(c);
        else
            out.append(QStringLiteral("\\u%1?").arg(short(u)));
    }
    return out;
}

QByteArray rtfExport(const TRows& Pages)
{
    QString out = QStringLiteral("{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20\r\n");
    for (size_t p = 0; p < Pages.size(); ++p) {
        if (p > 0)
            out.append(QStringLiteral("\\page\r\n"));
        for (const QStringList& row : Pages[p]) {
            QStringList cells;
            for (const QString& c : row)
                cells.append(rtfText(c));
            out.append(cells.join(QStringLiteral("\\tab ")) + QStringLiteral("\\par\r\n"));
        }
    }
    out.append(QStringLiteral("}\r\n"));
    // Lossless, because rtfText has already turned what lies outside ASCII into escapes.
    return out.toLatin1();
}

QString xmlText(const QString& Text)
{
    return EncodeXmlEntities(Text, false);
}

// An OOXML package in memory.
class TZipWriter
{
public:
    // Opens an empty archive over a growing memory buffer. A successful open hands the source's
    // reference to the archive, so a second one is taken for this object; without it zip_close
    // would free the buffer before Finish could read it.
    TZipWriter()
    {
        zip_error_t error;
        zip_error_init(&error);
        FSource = zip_source_buffer_create(nullptr, 0, 0, &error);
        if (FSource)
            FZip = zip_open_from_source(FSource, ZIP_TRUNCATE, &error);
        zip_error_fini(&error);
        // The destructor does not run when a constructor throws, and a failed open leaves the
        // source with the caller, so it is released here.
        if (!FZip) {
            if (FSource)
                zip_source_free(FSource);
            throw Exception(QStringLiteral("Archiv exportu nelze vytvořit"));
        }
        zip_source_keep(FSource);
    }
    // FZip is still set only when Finish was not reached or its close failed; the archive is then
    // dropped unwritten. The second release gives back the reference kept by the constructor.
    ~TZipWriter()
    {
        if (FZip)
            zip_discard(FZip);
        if (FSource)
            zip_source_free(FSource);
    }
    // Queues one part under its path in the package. The last argument 0 of zip_source_buffer
    // means libzip neither copies nor frees the bytes, so they have to stay in FData. A Name added
    // again replaces the earlier part.
    void Add(const char* Name, const QString& Xml)
    {
        FData.push_back(Xml.toUtf8());
        const QByteArray& bytes = FData.back();
        zip_source_t* s = zip_source_buffer(FZip, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        // The archive owns s only once zip_file_add succeeds; until then it is freed here.
        if (!s || zip_file_add(FZip, Name, s, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
            if (s)
                zip_source_free(s);
            throw Exception(QStringLiteral("Část %1 exportu nelze zapsat").arg(QString::fromLatin1(Name)));
        }
    }
    // Writes the archive into the buffer and returns its bytes. Call it once, after the last Add,
    // as the archive handle is gone afterwards.
    QByteArray Finish()
    {
        const int closed = zip_close(FZip);
        if (closed < 0)
            throw Exception(QStringLiteral("Archiv exportu nelze uzavřít"));
        // zip_close has freed the handle, so it is cleared to keep the destructor from discarding
        // it again. After a failed close it stays set, and the destructor does discard it.
        FZip = nullptr;
        QByteArray out;
        if (zip_source_open(FSource) < 0)
            throw Exception(QStringLiteral("Archiv exportu nelze přečíst"));
        zip_source_seek(FSource, 0, SEEK_END);
        const zip_int64_t size = zip_source_tell(FSource);
        zip_source_seek(FSource, 0, SEEK_SET);
        out.resize(qsizetype(std::max<zip_int64_t>(size, 0)));
        const zip_int64_t read = out.isEmpty() ? 0 : zip_source_read(FSource, out.data(), zip_uint64_t(out.size()));
        zip_source_close(FSource);
        // Catches a short read as well as a failed tell: with size -1 the buffer is empty, read is
        // 0 and the two differ.
        if (read != size)
            throw Exception(QStringLiteral("Archiv exportu nelze přečíst"));
        return out;
    }

private:
    zip_source_t* FSource = nullptr;
    zip_t* FZip = nullptr;
    // Kept until the archive is closed: libzip reads them then.
    std::list<QByteArray> FData;
};

const QString cXmlHead = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n");
const QString cRelationshipTypes = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/");

// A relationships part with one relationship of Type (the last segment of
// its URI) to Target.
QString relationships(const QString& Type, const QString& Target)
{
    return cXmlHead +
           QStringLiteral("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                          "<Relationship Id=\"rId1\" Type=\"") +
           cRelationshipTypes + Type + QStringLiteral("\" Target=\"") + Target +
           QStringLiteral("\"/></Relationships>");
}

// The content types of the parts (path, type) and the package's
// relationship to the first of them, its main part.
void addPackageFrame(TZipWriter& Zip, const QList<QPair<QString, QString>>& Parts)
{
    // The defaults cover parts by extension, and xml alone says nothing of a part's role, so each
    // part in Parts gets an override with its exact type.
    QString types = cXmlHead + QStringLiteral(
                                   "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                                   "<Default Extension=\"rels\" ContentType=\"application/"
                                   "vnd.openxmlformats-package.relationships+xml\"/>"
                                   "<Default Extension=\"xml\" ContentType=\"application/xml\"/>");
    for (const auto& [path, type] : Parts)
        types += QStringLiteral("<Override PartName=\"/") + path + QStringLiteral("\" ContentType=\"") + type +
                 QStringLiteral("\"/>");
    Zip.Add("[Content_Types].xml", types + QStringLiteral("</Types>"));
    // Parts must not be empty, and the main part has to come first: for a workbook that is
    // xl/workbook.xml, ahead of its sheet.
    Zip.Add("_rels/.rels", relationships(QStringLiteral("officeDocument"), Parts.first().first));
}

// A part of text runs, a row a paragraph, its cells apart by tabs, a page
// break between pages.
QByteArray docxExport(const TRows& Pages)
{
    TZipWriter zip;
    addPackageFrame(zip, {{QStringLiteral("word/document.xml"),
                           QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml")}});
    QString body;
    for (size_t p = 0; p < Pages.size(); ++p) {
        // The break sits in a paragraph of its own, put before each page but the first.
        if (p > 0)
            body.append(QStringLiteral("<w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>"));
        for (const QStringList& row : Pages[p]) {
            body.append(QStringLiteral("<w:p>"));
            for (qsizetype i = 0; i < row.size(); ++i) {
                if (i > 0)
                    body.append(QStringLiteral("<w:r><w:tab/></w:r>"));
                body.append(QStringLiteral("<w:r><w:t xml:space=\"preserve\">") + xmlText(row.at(i)) +
                            QStringLiteral("</w:t></w:r>"));
            }
            body.append(QStringLiteral("</w:p>"));
        }
    }
    zip.Add("word/document.xml",
            cXmlHead + QStringLiteral("<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                                      "<w:body>") +
                body + QStringLiteral("</w:body></w:document>"));
    return zip.Finish();
}

// The column letters of a sheet cell: A … Z, AA, AB …
QString columnName(int Index)
{
    QString name;
    // Letters count from 1 with no zero digit, hence the i - 1 in both places. Index 25 gives Z
    // and stops; index 27 starts with i = 28, yields B, goes on with i = 1, yields A, and so makes
    // AB.
    for (int i = Index + 1; i > 0; i = (i - 1) / 26)
        name.prepend(QChar(u'A' + (i - 1) % 26));
    return name;
}



// One sheet of inline strings, a row a branch printed.
QByteArray xlsxExport(const TRows& Pages)
{
    TZipWriter zip;
    addPackageFrame(
        zip, {{QStringLiteral("xl/workbook.xml"),
               QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml")},
              {QStringLiteral("xl/worksheets/sheet1.xml"),
               QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml")}});
    // The sheet's r:id must match the rId1 that relationships() writes into
    // xl/_rels/workbook.xml.rels; the target there is relative to the xl folder.
    zip.Add("xl/workbook.xml",
            cXmlHead + QStringLiteral("<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                                      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                                      "<sheets><sheet name=\"Sestava\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"));
    zip.Add("xl/_rels/workbook.xml.rels", relationships(QStringLiteral("worksheet"), QStringLiteral("worksheets/sheet1.xml")));
    QString rows;
    // Row numbers start at 1 and run on across pages, so the second page continues below the first
    // in the same sheet.
    int r = 0;
    for (const auto& page : Pages)
        for (const QStringList& row : page) {
            ++r;
            rows.append(QStringLiteral("<row r=\"%1\">").arg(r));
            // The cell text is appended after the arg calls rather than passed through them, so a
            // text such as %1 is not taken for a placeholder.
            for (qsizetype c = 0; c < row.size(); ++c)
                rows.append(QStringLiteral("<c r=\"%1%2\" t=\"inlineStr\"><is><t xml:space=\"preserve\">")
                                .arg(columnName(int(c)))
                                .arg(r) +
                            xmlText(row.at(c)) + QStringLiteral("</t></is></c>"));
            rows.append(QStringLiteral("</row>"));
        }
    zip.Add("xl/worksheets/sheet1.xml",
            cXmlHead + QStringLiteral("<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                                      "<sheetData>") +
                rows + QStringLiteral("</sheetData></worksheet>"));
    return zip.Finish();
}

// Plays each page picture onto a PDF page of the template's size in millimetres. Resolution, size
// and margins are set before the painter begins, because they fix the first page; with zero
// margins the painter's origin is the paper's corner. At 300 dpi an A4 width of 210 mm is about
// 2480 pixels.
QByteArray pdfExport(const TdbReport& Report)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setResolution(TdbReport::PageDpi);
        pdf.setPageSize(QPageSize(QSizeF(Report.TemplateWidth(), Report.TemplateHeight()), QPageSize::Millimeter));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        if (!painter.begin(&pdf))
            throw Exception(QStringLiteral("Dokument PDF nelze vytvořit"));
        const QRect page = pdf.pageLayout().fullRectPixels(pdf.resolution());
        for (int i = 0; i < Report.PageCount(); ++i) {
            // The writer starts with its first page open, so a new one is asked for from the
            // second on.
            if (i > 0)
                pdf.newPage();
            Report.DrawPage(painter, i, page.width(), page.height());
        }
        painter.end();
    }
    // Read only after the painter has ended and the writer has gone out of scope, when the
    // document is complete in the buffer.
    return buffer.data();
}

} // namespace

QByteArray ExportDbReport(const TdbReport& Report, TfrExportType Type)
{
    switch (Type) {
    case fretPDF: return pdfExport(Report);
    case fretCSV: return textExport(Report.TextPages(), true);
    case fretTXT: return textExport(Report.TextPages(), false);
    case fretHTML: return htmlExport(Report.TextPages());
    case fretRTF: return rtfExport(Report.TextPages());
    case fretDOCX: return docxExport(Report.TextPages());
    case fretXLSX: return xlsxExport(Report.TextPages());
    }
    // Reached only by a value outside the cases above.
    throw Exception(QStringLiteral("Neznámý typ exportu sestavy"));
}

QString DbReportExportExtension(TfrExportType Type)
{
    // Indexed by the value of Type, so the order must follow TfrExportType, with fretTXT as the
    // highest value. A new type needs an entry here and in the names of DbReportExportFilter, a
    // wider bound and a case in ExportDbReport.
    static const char* const ext[] = {".pdf", ".csv", ".html", ".rtf", ".docx", ".xlsx", ".txt"};
    if (int(Type) < 0 || int(Type) > int(fretTXT))
        return QString();
    return QString::fromLatin1(ext[int(Type)]);
}

// Builds a file dialog filter such as "Dokument PDF (*.pdf)".
QString DbReportExportFilter(TfrExportType Type)
{
    static const char16_t* const names[] = {u"Dokument PDF", u"Text CSV", u"Stránka HTML", u"Dokument RTF",
                                            u"Dokument Word", u"Sešit Excel", u"Prostý text"};
    // An empty extension marks a type out of range, so this check also guards the index into
    // names.
    const QString ext = DbReportExportExtension(Type);
    if (ext.isEmpty())
        return QString();
    return QString::fromUtf16(names[int(Type)]) + QStringLiteral(" (*") + ext + u')';
}
