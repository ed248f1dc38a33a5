/*
 * Builds a report as a list of HTML lines with named files beside it, and shows, saves or prints
 * the resulting page. Lines and files gather in memory until Show encodes the page, writes it with
 * its style sheet and files into the temporary folder, and passes the path to ShowWindow. The
 * dialog loads the page from that folder, and saving and printing go back to the files there, so
 * they must exist as long as the window is open; Show removes them once ShowWindow returns. Tables
 * come from a tree as it looks on screen, or from a record grid whose columns are measured first
 * and then divided to fit the paper.
 */
#include "kernel/forms/HtmlReport.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/ElfHash.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/Log.h"
#include "kernel/base/Messages.h"
#include "kernel/base/Paths.h"
#include "kernel/base/PictureTypes.h"
#include "kernel/base/gui/PictureCodec.h"
#include "kernel/base/Xml.h"
#include "kernel/controls/Resources.h"
#include "kernel/controls/PrintFile.h"
#include "kernel/controls/VirtualTree.h"
#include "kernel/forms/BaseForm.h"
#include "kernel/forms/cfg/Progress.h"

#include <cmath>
#include <memory>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QAbstractTextDocumentLayout>
#include <QTextFrame>
#include <QPainter>
#include <QFontMetricsF>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QString quoted(const QString& S) { return QLatin1Char('"') + S + QLatin1Char('"'); }

QIcon buttonIcon(int Index)
{
    // Without the shared images the button gets an empty icon and is still usable.
    const TBtnImageList* images = SharedButtonImages();
    return images ? images->GetIcon(Index) : QIcon();
}

bool writeFile(const QString& Path, const QByteArray& Data)
{
    // Success means that the file opened, took all the bytes and could be flushed. The flush is
    // part of the test because a buffered write can fail only when the data reach the disk.
    QFile file(Path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(Data) == Data.size() && file.flush();
}

// Copies Source over Target, replacing a file that is there.
bool copyReplacing(const QString& Source, const QString& Target)
{
    QFile source(Source);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    // The source is opened and read completely before writeFile truncates the target. A source
    // that can't be opened therefore leaves the old target as it was, and a target that is the
    // source itself keeps its content.
    return writeFile(Target, source.readAll());
}

} // namespace

// ---- THtmlReport -----------------------------------------------------------

std::function<void(const QString&, const QString&, const QStringList&)> THtmlReport::ShowWindow =
    [](const QString& Title, const QString& FileName, const QStringList& Attached) {
        // Execute runs the dialog modally and returns when it is closed. Show deletes the files
        // right after this call, so a function put here instead must be done with them before it
        // returns.
        THtmlReportDlg::Execute(Title, FileName, Attached);
    };

THtmlReport::THtmlReport(const QString& Title) : FTitle(Title) {}

// Drops the lines alone: the title and the files added so far stay with the report.
void THtmlReport::Clear() { FBody.clear(); }

void THtmlReport::Add(const QString& Str) { FBody << Str; }

void THtmlReport::AddIcon(const QString& Name, int IconIndex)
{
    // An index outside the shared list, or a list that is not loaded, adds no file and raises no
    // error. The bytes are PNG whatever extension Name has, so the caller has to choose a fitting
    // name.
    const TBtnImageList* images = SharedButtonImages();
    if (!images || !images->Loaded() || IconIndex < 0 || IconIndex >= images->ImageCount())
        return;
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    if (images->GetPicture(IconIndex).save(&buffer, "PNG"))
        AddStream(Name, data);
}

void THtmlReport::AddIcon(const QString& Name, const QList<QIcon>& Images, int IconIndex)
{
    if (IconIndex < 0 || IconIndex >= Images.size())
        return;
    // The picture format follows the name: for "img3.png" the suffix is "png", and the dot that
    // suffix() leaves out is put back before the lookup.
    const TImagePictureType type = GetImagePictureTypeByExt(QLatin1Char('.') + QFileInfo(Name).suffix());
    QBuffer buffer;
    try {
        if (SaveBitmapToStream(Images.at(IconIndex).pixmap(16, 16).toImage(), buffer, type, 85))
            AddStream(Name, buffer.data());
    } catch (const Exception&) {
        // A name whose extension has no encoder gets no file.
    }
}

void THtmlReport::AddPicture(const QString& Name, const IPicture& Picture)
{
    IStreamPtr stream;
    try {
        stream = Picture.SaveToStream();
    } catch (const Exception&) {
        // A picture type without an encoder gives no file.
    }
    // The stream is still null here when SaveToStream threw, so that case ends in the same way as
    // a null result: no file is added.
    if (!stream)
        return;
    AddStream(Name, IStreamToBytes(stream));
}

void THtmlReport::AddStream(const QString& Name, const QByteArray& Data)
{
    // A name is held once. Adding it again replaces the data in place and keeps the first
    // spelling, as the comparison ignores case. The tree table relies on this: it adds the same
    // icon again for each cell that shows it, and the list still holds one file for it.
    for (THtmlReportFile& file : FFiles)
        if (AnsiSameText(file.Name, Name)) {
            file.Data = Data;
            return;
        }
    FFiles.append({Name, Data});
}

namespace {

QString alignmentWord(TAlignment Value)
{
    // Left is also the answer for a value that is neither right nor centre, so the attribute is
    // never empty.
    switch (Value) {
    case taRightJustify:
        return QStringLiteral("right");
    case taCenter:
        return QStringLiteral("center");
    default:
        return QStringLiteral("left");
    }
}

QString alignmentWord(TWizardAlignment Value)
{
    // Goes through the tree's alignment type so that both kinds of table share one set of words.
    return alignmentWord(Value == waRightJustify ? taRightJustify : Value == waCenter ? taCenter : taLeftJustify);
}

QString colourText(const QColor& C)
{
    // Each part takes two hexadecimal digits, padded with a zero: red 255, green 0 and blue 10
    // give "#ff000a". Without the padding the digits would shift between the parts.
    return QStringLiteral("#%1%2%3")
        .arg(C.red(), 2, 16, QLatin1Char('0'))
        .arg(C.green(), 2, 16, QLatin1Char('0'))
        .arg(C.blue(), 2, 16, QLatin1Char('0'));
}

} // namespace

void THtmlReport::AddTreeTable(TCustomVirtualStringTree& Tree, const THRGetCellValueEvent& OnGetCellValue)
{
    // The table repeats what the tree shows: its visible columns in their current order, its
    // visible nodes, their icons, and the text colour that the tree's own paint handler chooses.
    Add(QStringLiteral("<table align=\"center\">"));
    const TVirtualTreeColumns& columns = Tree.Header().Columns();
    // Columns are gathered by position, not by index, since the order on screen can differ from
    // the order in which they were defined. Their indexes are taken from the columns later, for
    // reading texts.
    QList<TVirtualTreeColumn*> shown;
    for (int position = 0; position < columns.Count(); ++position)
        if (TVirtualTreeColumn* c = columns.ColumnAtPosition(position); c && c->Visible())
            shown << c;
    // The file name is made of the prefix and the image's index. Headings and nodes draw from two
    // separate lists that both count from 0, so the prefixes must differ: image 2 becomes
    // "imgh2.png" for a heading and "img2.png" for a cell.
    auto image = [&](const QString& Prefix, const QList<QIcon>& Images, int Index, const QString& Layout) {
        const QString name = Prefix + QString::number(Index) + QStringLiteral(".png");
        AddIcon(name, Images, Index);
        Add(QStringLiteral("<img src=\"%1\" alt=\"%1\" align=\"%2\">").arg(name, Layout));
    };
    if (Tree.Header().Options().Contains(hoVisible)) {
        Add(QStringLiteral("<tr>"));
        for (TVirtualTreeColumn* c : shown) {
            Add(QStringLiteral("<th align=\"") + alignmentWord(c->Alignment()) + QStringLiteral("\">"));
            const QList<QIcon>& images = Tree.Header().Images();
            if (c->ImageIndex() >= 0 && c->ImageIndex() < images.size())
                image(QStringLiteral("imgh"), images, c->ImageIndex(), QStringLiteral("left"));
            Add(EncodeXmlEntities(c->Text(), false) + QStringLiteral("</th>"));
        }
        Add(QStringLiteral("</tr>"));
    }
    // A tree without columns shows its one implicit column.
    QList<int> cells;
    for (TVirtualTreeColumn* c : shown)
        cells << c->Index();
    // The -1 stands for "no column": it is passed on to the tree's handlers and to Text, while the
    // lookup of a column object is skipped and the cell is aligned left. A tree that has columns
    // but hides them all does not come here, and its rows get no cells.
    if (columns.Count() == 0)
        cells << -1;
    // A one-pixel picture to paint on. The paint handler needs an active painter whose pen it may
    // change; the pen's colour is read back afterwards and the picture itself is thrown away.
    QImage probe(1, 1, QImage::Format_ARGB32_Premultiplied);
    for (PVirtualNode node = Tree.GetFirstVisible(); node; node = Tree.GetNextVisible(node)) {
        Add(QStringLiteral("<tr>"));
        for (const int column : cells) {
            const TVirtualTreeColumn* c = column >= 0 ? columns.Items(column) : nullptr;
            Add(QStringLiteral("<td align=\"") + alignmentWord(c ? c->Alignment() : taLeftJustify) +
                QStringLiteral("\">"));
            if (Tree.OnGetImageIndex) {
                bool ghosted = false;
                int index = -1;
                Tree.OnGetImageIndex(&Tree, node, ikNormal, column, ghosted, index);
                if (index >= 0 && index < Tree.Images().size())
                    image(QStringLiteral("img"), Tree.Images(), index, QStringLiteral("left"));
            }
            // The text is encoded before the handler sees it, so a handler may put its own markup
            // in. Whatever it leaves in the text goes into the page as it is, and a handler that
            // inserts plain text must encode it itself.
            QString text = EncodeXmlEntities(Tree.Text(node, column), false);
            if (OnGetCellValue)
                OnGetCellValue(*this, node->Index, text, column);
            // The painter is made anew for each cell, with the tree's font and text colour, so
            // that a pen set for one cell does not colour the next.
            QPainter canvas(&probe);
            canvas.setFont(Tree.font());
            canvas.setPen(Tree.palette().color(QPalette::Text));
            if (Tree.OnPaintText)
                Tree.OnPaintText(&Tree, canvas, node, column, ttNormal);
            const QColor colour = canvas.pen().color();
            canvas.end();
            Add(QStringLiteral("<font color=\"") + colourText(colour) + QStringLiteral("\">"));
            Add(text + QStringLiteral("</font></td>"));
        }
        Add(QStringLiteral("</tr>"));
    }
    Add(QStringLiteral("</table>"));
}

namespace {

// Totals of one column, started from its first value.
struct TColumnTotal
{
    // Min and Max mean something only once Count is above 0.
    double Sum = 0;
    double Min = 0;
    double Max = 0;
    int Count = 0;
    // One value that is no finite number sets this for good, and the column's total is then shown
    // as an error instead of a figure that leaves the value out.
    bool Error = false;
};

QString totalValueText(const THtmlReportColumn& Column, double Value)
{
    // Minimum and maximum are gathered as plain numbers whatever the column holds, so a date or
    // time has to be turned back into its own text here.
    switch (Column.Field.DataType) {
    case idaDate:
        return DateToStr(Value);
    case idaTime:
        return TimeToStr(Value);
    case idaDateTime:
        return DateTimeToStr(Value);
    default:
        return FloatToStrGrouped(3, false, Value);
    }
}

QString totalText(const THtmlReportColumn& Column, const TColumnTotal& Total)
{
    // Returned directly because it is markup already; the other results pass through the encoding
    // at the end, which would turn these tags into visible text.
    if (Total.Error)
        return QStringLiteral("<font color=\"#FF0000\">Chyba!</font>");
    QString text;
    switch (Column.Wizard.Agregation) {
    case agSum:
        text = FloatToStrGrouped(3, false, Total.Sum);
        break;
    case agMin:
        text = totalValueText(Column, Total.Min);
        break;
    case agMax:
        text = totalValueText(Column, Total.Max);
        break;
    case agAve:
        // The mean is taken over the counted values, not over the rows: 10, an empty cell and 20
        // give 30 / 2 = 15. A column with nothing counted divides by 1 and shows zero.
        text = FloatToStrGrouped(3, false, Total.Sum / (Total.Count ? Total.Count : 1));
        break;
    case agInterval:
        text = totalValueText(Column, Total.Min) + QStringLiteral(" - ") + totalValueText(Column, Total.Max);
        break;
    default:
        break;
    }
    return EncodeXmlEntities(text, false);
}

} // namespace

namespace {

// The characters of the report's table font that an A4 page across holds
// with the print's margins: a table wider than that is printed across the
// page, or in parts of columns one after another.
constexpr int cPageChars = 150;
// A longer cell text wraps between its words; a column needs no more.
constexpr int cWrapChars = 20;
// Each cell's padding, in characters.
constexpr int cCellPadding = 2;
// The rows of each table of a long list.
constexpr int cTableRows = 50;

// Gives the length of the longest run without white space: "ab cdef g" gives 4. It is the
// narrowest a column can get while its text breaks only between words.
int longestWord(const QString& Text)
{
    int longest = 0, run = 0;
    for (const QChar c : Text) {
        run = c.isSpace() ? 0 : run + 1;
        longest = std::max(longest, run);
    }
    return longest;
}

// The text a cell shows, without its markup.
QString shownText(const QString& Html)
{
    // A tag runs from an opening bracket to the next closing one, so bold text counts with its
    // letters alone. An opening bracket with no closing one after it stays in the text.
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    return QString(Html).remove(tags);
}

} // namespace

void THtmlReport::AddBrowserTable(IHtmlReportGrid& Grid, bool Numbered, const THRGetCellValueEvent& OnGetCellValue)
{
    // Works in two passes. The first reads all records, keeps their encoded cells, measures the
    // columns and gathers the totals; the second writes the lines. They can't be merged, as the
    // division into parts and the shares of the page depend on the widest cell of the whole list.
    ProgressInit(pmProgress, Grid.RecordCount(), QStringLiteral("Připravuji seznam"),
                 QStringLiteral("Chcete skutečně přerušit průběh?"));
    bool interrupted = false;
    try {
        const QList<THtmlReportColumn> columns = Grid.Columns();
        QList<TColumnTotal> totals(columns.size());
        // The cells are kept until the columns are laid out for the page.
        QList<QStringList> cells;
        // The need of each column in characters, begun with the longest word of its heading, since
        // a heading too may wrap between words.
        QList<int> need(columns.size(), 0);
        for (int i = 0; i < columns.size(); ++i)
            need[i] = longestWord(columns[i].Caption);
        int row = 0;
        // Returning false asks the grid to stop. The rows read up to then are still laid out and
        // totalled, and a note below the tables says that the list was interrupted.
        Grid.ForEachRecord(Grid.WithBlobs(), [&](const QList<QVariant>& Values, const QStringList& Texts) {
            ++row;
            QStringList line;
            line.reserve(columns.size());
            for (int i = 0; i < columns.size(); ++i) {
                QString text = EncodeXmlEntities(Texts.value(i), false);
                // The row passed here counts from 1 and the column from 0. As in the tree table,
                // the text is already encoded and the handler may replace it with markup.
                if (OnGetCellValue)
                    OnGetCellValue(*this, row, text, i);
                const QString shown = shownText(Texts.value(i));
                // A text of 15 characters asks for 15; one of 60 whose longest word has 14 asks
                // for 20, as it can wrap; a single word of 30 asks for 30, as it can't. The
                // measure is taken from the record's own text, not from what the handler made of
                // it.
                need[i] = std::max({need[i], std::min(int(shown.size()), cWrapChars), longestWord(shown)});
                line << text;
                const TAgregationType kind = columns[i].Wizard.Agregation;
                // These two kinds gather no figures. The cell's text is in the line already, so
                // skipping the rest loses nothing.
                if (kind == agList || kind == agCase)
                    continue;
                const QVariant& value = Values.value(i);
                // An empty cell has nothing to count: it is no error of the total.
                if (value.isNull() || (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty()))
                    continue;
                TColumnTotal& t = totals[i];
                bool ok = false;
                // Text is converted by the C locale's rules, whatever the system's language:
                // "12.5" is counted, while "12,5" fails and marks the column's total as an error.
                const double v = value.typeId() == QMetaType::QString ? value.toString().toDouble(&ok)
                                                                       : value.toDouble(&ok);
                // Infinity and NaN convert without complaint, but a single one would spoil the sum
                // and the comparisons, so they count as errors too.
                if (!ok || !std::isfinite(v)) {
                    t.Error = true;
                    continue;
                }
                // The first value starts minimum and maximum alike, whatever its size.
                t.Min = t.Count == 0 ? v : std::min(t.Min, v);
                t.Max = t.Count == 0 ? v : std::max(t.Max, v);
                t.Sum += v;
                ++t.Count;
            }
            cells << line;
            ProgressIncrement(1);
            interrupted = ProgressInterrupted();
            return !interrupted;
        });
        // The columns in parts that each fit the page across, the row
        // numbers repeated in every part.
        const int numberNeed = Numbered ? std::max(int(QString::number(row).size()), 6) + cCellPadding : 0;
        // Each pair holds a part's first column and the one after its last.
        QList<std::pair<int, int>> parts;
        int from = 0, used = numberNeed;
        // Columns are taken in order until the next one would pass the page. With row numbers
        // needing 8 and columns needing 70, 60 and 50, the widths are 72, 62 and 52: 8 + 72 + 62 =
        // 142 fits, 194 does not, so the parts are {0, 2} and {2, 3}. The test i > from gives a
        // column wider than the page a part of its own instead of leaving an empty part before it.
        for (int i = 0; i < columns.size(); ++i) {
            const int w = need[i] + cCellPadding;
            if (i > from && used + w > cPageChars) {
                parts << std::pair{from, i};
                from = i;
                used = numberNeed;
            }
            used += w;
        }
        // Closes the part still open after the loop. A grid without columns gets the one part {0,
        // 0}, so that a table is written for it as well.
        if (from < columns.size() || columns.isEmpty())
            parts << std::pair{from, int(columns.size())};
        // A long list is laid out in tables of a few rows each, one under
        // the other: the page layout of a single table grows with its rows
        // far faster than their count. Their columns then take the same
        // shares of the page, so that they line up.
        const bool split = cells.size() > cTableRows;
        for (qsizetype p = 0; p < parts.size(); ++p) {
            const auto [first, last] = parts[p];
            // Place 0 belongs to the row numbers and place i - first + 1 to column i. The texts
            // stay empty when the list fits one table.
            QStringList share(last - first + 1);
            if (split) {
                int total = numberNeed;
                for (int i = first; i < last; ++i)
                    total += need[i] + cCellPadding;
                // Turns a need into its share of the part: with 8 for the row numbers and columns
                // of 12 and 20, the total is 40 and the shares are 20.00%, 30.00% and 50.00%. The
                // lower bound of 1 prevents a division by zero in a part without columns or
                // numbers.
                const auto percent = [total](int Need) {
                    return QStringLiteral(" width=\"%1%\"").arg(100.0 * Need / std::max(total, 1), 0, 'f', 2);
                };
                share[0] = Numbered ? percent(numberNeed) : QString();
                for (int i = first; i < last; ++i)
                    share[i - first + 1] = percent(need[i] + cCellPadding);
            }
            const QString table = split ? QStringLiteral("<table style=\"margin-top:0px; margin-bottom:0px\">")
                                        : QStringLiteral("<table>");
            // The first column is counted from 0 and the end is exclusive, so only the first needs
            // a 1 added: the part {2, 5} of 7 columns is headed as columns 3 to 5 of 7.
            if (parts.size() > 1)
                Add(QStringLiteral("<h3>Sloupce %1–%2 z %3</h3>").arg(first + 1).arg(last).arg(columns.size()));
            Add(table);
            Add(QStringLiteral("<tr>"));
            // Numbers and the totals' heading are never broken across lines.
            if (Numbered)
                Add(QStringLiteral("<th nowrap%1>č.</th>").arg(share[0]));
            for (int i = first; i < last; ++i) {
                const THtmlReportColumn& c = columns[i];
                // A single table uses the widths the grid gives; the tables of a long list must
                // use the shares, or each would settle on its own widths.
                const QString width = split ? share[i - first + 1] : QStringLiteral(" width=\"%1\"").arg(c.Width);
                Add(QStringLiteral("<th%1 align=\"%2\">").arg(width, alignmentWord(c.Alignment)) +
                    EncodeXmlEntities(c.Caption, false) + QStringLiteral("</th>"));
            }
            Add(QStringLiteral("</tr>"));
            for (qsizetype r = 0; r < cells.size(); ++r) {
                // With 50 rows to a table this is true at r = 50, 100 and so on. A following table
                // has no heading row, so its first row carries the widths that the heading gives
                // to the first table.
                const bool opens = split && r > 0 && r % cTableRows == 0;
                if (opens) {
                    Add(QStringLiteral("</table>"));
                    Add(table);
                }
                Add(QStringLiteral("<tr>"));
                if (Numbered)
                    Add(QStringLiteral("<th valign=\"top\" nowrap%1>").arg(opens ? share[0] : QString()) +
                        QString::number(r + 1) + QStringLiteral("</th>"));
                // The cell's text is joined on after arg() has run, so a "%1" that happens to
                // stand in the data stays plain text and is not taken for a placeholder.
                for (int i = first; i < last; ++i)
                    Add(QStringLiteral("<td%1 align=\"%2\" valign=\"top\">")
                            .arg(opens ? share[i - first + 1] : QString(), alignmentWord(columns[i].Alignment)) +
                        cells[r][i] + QStringLiteral("</td>"));
                Add(QStringLiteral("</tr>"));
            }
            // A single record would only be repeated by its total, so the row appears from two
            // records on. It stands at the end of each part, in the last of that part's tables.
            if (row > 1) {
                Add(QStringLiteral("<tr>"));
                if (Numbered)
                    Add(QStringLiteral("<th nowrap>Celkem</th>"));
                for (int i = first; i < last; ++i)
                    Add(QStringLiteral("<th align=\"%1\">").arg(alignmentWord(columns[i].Alignment)) +
                        totalText(columns[i], totals[i]) + QStringLiteral("</th>"));
                Add(QStringLiteral("</tr>"));
            }
            Add(QStringLiteral("</table>"));
        }
        if (interrupted)
            Add(QStringLiteral("<p><b>Přerušeno uživatelem!</b></p>"));
    } catch (...) {
        // The progress display is closed on the way out by an exception as well, whether it comes
        // from the grid, from the handler or from the layout.
        ProgressDone();
        throw;
    }
    ProgressDone();
}

QString THtmlReport::BaseName() const
{
    // The name depends on the title alone, so the written files and the style sheet link inside
    // the page agree. Being a hash written as a number, it is a valid file name even when the
    // title holds characters that a file name may not.
    return QStringLiteral("Report") + QString::number(ElfHash(AnsiEncode(FTitle)));
}

QStringList THtmlReport::PageLines() const
{
    QStringList page;
    page << QStringLiteral("<!DOCTYPE HTML PUBLIC ") + quoted(QStringLiteral("-//W3C//DTD HTML 4.0 Transitional//EN")) +
                QStringLiteral(">")
         << QStringLiteral("<html>") << QStringLiteral("<head>")
         << QStringLiteral("<meta http-equiv=") + quoted(QStringLiteral("Content-Type")) + QStringLiteral(" content=") +
                quoted(QStringLiteral("text/html;charset=windows-1250")) + QStringLiteral(">")
         << QStringLiteral("<meta http-equiv=") + quoted(QStringLiteral("Content-Language")) +
                QStringLiteral(" content=") + quoted(QStringLiteral("cs")) + QStringLiteral(">")
         << QStringLiteral("<meta name=") + quoted(QStringLiteral("GENERATOR")) + QStringLiteral(" content=") +
                quoted(QStringLiteral("Karbolinex THtmlReport")) + QStringLiteral(">")
         << QStringLiteral("<link rel=") + quoted(QStringLiteral("stylesheet")) + QStringLiteral(" href=") +
                quoted(BaseName() + QStringLiteral(".css")) + QStringLiteral(">")
         // The title is text, not markup: a "<" or "&" in it must not open a tag.
         << QStringLiteral("<title>") + EncodeXmlEntities(FTitle, false) + QStringLiteral("</title>")
         << QStringLiteral("</head>") << QStringLiteral("<body>");
    // The lines go in unchanged because they are markup; whoever adds plain text to the body
    // encodes it beforehand.
    page << FBody;
    page << QStringLiteral("</body>") << QStringLiteral("</html>");
    return page;
}

QByteArray THtmlReport::EncodePage(const QString& Text)
{
    QByteArray out;
    out.reserve(Text.size());
    // Going by whole code points turns a character outside the basic plane into one reference
    // instead of two halves. A character of the code page becomes a single byte, and others a
    // decimal reference: a Greek alpha becomes &#945;, which a browser reads correctly whatever
    // the page's character set.
    for (const char32_t c : Text.toUcs4()) {
        bool ok = false;
        const unsigned char b = CharToAnsiByte(c, &ok);
        if (ok)
            out.append(char(b));
        else
            out.append("&#" + QByteArray::number(uint(c)) + ';');
    }
    return out;
}

void THtmlReport::Show()
{
    if (FBody.isEmpty()) {
        MessageInfo(QStringLiteral("Sestava je prázdná"));
        return;
    }
    // File names are joined straight onto this path, here and for the attached files, so it has to
    // end with a separator.
    const QString dir = GetAppTempDir();
    const QString base = BaseName();
    const QString page = dir + base + QStringLiteral(".htm");
    const QString css = dir + base + QStringLiteral(".css");
    QStringList written;
    QStringList attached;
    auto write = [&](const QString& Path, const QByteArray& Data) {
        if (!writeFile(Path, Data))
            throw EInOutError(QStringLiteral("Nelze zapsat soubor \"%1\"").arg(Path));
        // Noted only after a successful write; both clean-ups below go through this list.
        written << Path;
    };
    try {
        // Line by line: the page of a long list as one text would hold it
        // several times over beside its lines.
        QByteArray bytes;
        for (const QString& line : PageLines())
            bytes += EncodePage(line + QStringLiteral("\r\n"));
        write(page, bytes);
        write(css, AnsiEncode(THtmlReportDlg::Css()));
        for (const THtmlReportFile& file : FFiles) {
            // A name is a file beside the page, never a path elsewhere.
            if (file.Name.isEmpty() || file.Name.contains(QLatin1Char('/')) || file.Name.contains(QLatin1Char('\\')) ||
                file.Name == QStringLiteral(".") || file.Name == QStringLiteral(".."))
                continue;
            write(dir + file.Name, file.Data);
            attached << file.Name;
        }
        // ShowWindow may be empty: the files are then written and removed again without being
        // shown.
        if (ShowWindow)
            ShowWindow(FTitle, page, attached);
    } catch (...) {
        // Removal failures are ignored here, so that the caller gets the exception that caused the
        // clean-up.
        for (const QString& path : written)
            QFile::remove(path);
        throw;
    }
    // The report has been shown by now, so a file that can't be removed is worth a line in the log
    // but no error to the user.
    for (const QString& path : written)
        if (!QFile::remove(path))
            WriteLogLineFmt(mtWrn, QStringLiteral("Metod: %s.Show, Msg: Nepodařilo se smazat dočasný soubor \"%s\"!"),
                            {QStringLiteral("THtmlReport"), path});
}

void ShowHtmlReportOf(const QString& Title, const QString& Html, const QList<QPair<QString, int>>& Icons)
{
    // Icons are pairs of file name and image index, as HtmlIconsToImages gathers them. The Html
    // text must refer to the pictures by those same names.
    THtmlReport report(Title);
    for (const QString& line : Html.split(QLatin1Char('\n')))
        report.Add(line);
    for (const auto& icon : Icons)
        report.AddIcon(icon.first, icon.second);
    report.Show();
}

QString HtmlIconsToImages(const QString& Text, QList<QPair<QString, int>>& Icons)
{
    // An icon tag with the number 5 becomes an image of "Icon5.png", and the pair ("Icon5.png", 5)
    // joins Icons. The list is extended, not cleared, so several texts can share one.
    static const QString tag = QStringLiteral("<icon=");
    QString out = Text;
    qsizetype at = out.indexOf(tag, 0, Qt::CaseInsensitive);
    while (at >= 0) {
        // A tag that is never closed reaches to the end of the text, and all that follows it is
        // replaced together with it.
        qsizetype end = out.indexOf(QLatin1Char('>'), at + tag.size());
        if (end < 0)
            end = out.size();
        bool ok = false;
        int index = out.mid(at + tag.size(), end - at - tag.size()).trimmed().toInt(&ok);
        // A number that can't be read falls back to icon 0.
        if (!ok)
            index = 0;
        const QString file = QStringLiteral("Icon") + QString::number(index) + QStringLiteral(".png");
        // An icon used several times is listed once.
        if (!Icons.contains(QPair<QString, int>(file, index)))
            Icons.append(QPair<QString, int>(file, index));
        const QString image = QStringLiteral("<img src=\"") + file + QStringLiteral("\">");
        // The closing bracket is removed too, when there is one. For a tag at 0 with the number 12
        // the bracket is at 8: the number is read from 6 with length 2, and 9 characters are
        // replaced.
        out.replace(at, end - at + (end < out.size() ? 1 : 0), image);
        // The search goes on behind the inserted image, so each step moves forward and the loop
        // ends.
        at = out.indexOf(tag, at + image.size(), Qt::CaseInsensitive);
    }
    return out;
}

// ---- THtmlReportBrowser ----------------------------------------------------

THtmlReportBrowser::THtmlReportBrowser(QWidget* Parent) : QTextBrowser(Parent)
{
    // A click on a link must not load another page into the window, which would then show
    // something other than the file that is saved and printed.
    setOpenLinks(false);
    setOpenExternalLinks(false);
}

bool THtmlReportBrowser::LoadPage(const QString& FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Set before the page is read, because loadResource looks here for the pictures and the style
    // sheet that the page asks for.
    FFolder = QFileInfo(FileName).absolutePath();
    // The page is windows-1250 by our own table, whatever its meta says.
    const QByteArray page = file.readAll();
    // The same limit as in ReadPage, which would not divide a smaller page either.
    if (page.size() < 2 * PieceBytes) {
        setHtml(AnsiDecode(page));
        return true;
    }
    // A page read in pieces goes into a document of its own that is then
    // shown whole: the window lays it out from its top while it shows, as
    // it lays out a page given at once, instead of all of it before.
    auto* read = new QTextDocument(this);
    // Font, wrapping and style sheet are taken over before the page is read: a default style sheet
    // affects only HTML that is read after it was set.
    read->setDefaultFont(document()->defaultFont());
    read->setDefaultTextOption(document()->defaultTextOption());
    read->setDefaultStyleSheet(document()->defaultStyleSheet());
    ReadPage(*read, page);
    // The window's own first document goes with the window's control; one
    // read here before goes now.
    QTextDocument* shown = document()->parent() == this ? document() : nullptr;
    setDocument(read);
    // Deleted only after the new document has taken its place, so the window never holds one that
    // is gone. For the window's first document the pointer is null, and the delete does nothing.
    delete shown;
    return true;
}

namespace {

// Just past the page's <body> tag; -1 when it has none.
qsizetype bodyStart(QLatin1StringView Page)
{
    // The tag may carry attributes, so its end is looked for separately, from where the tag
    // begins.
    const qsizetype at = Page.indexOf(QLatin1StringView("<body"), 0, Qt::CaseInsensitive);
    const qsizetype end = at < 0 ? -1 : Page.indexOf(QLatin1Char('>'), at);
    return end < 0 ? -1 : end + 1;
}

// Just past the end of the first table of the body's own level that ends at
// From or later, counted from At, a place of that level; -1 when none ends
// before Stop.
qsizetype tableEnd(QLatin1StringView Page, qsizetype At, qsizetype From, qsizetype Stop)
{
    static const QLatin1StringView opening("<table"), closing("</table");
    int depth = 0;
    qsizetype open = Page.indexOf(opening, At, Qt::CaseInsensitive);
    for (qsizetype at = At;;) {
        // Each round looks at the next closing tag and first counts the opening tags that stand
        // before it. With a table nested in another the depth goes 1, 2, 1, 0, and only the last
        // closing tag is a possible result.
        const qsizetype close = Page.indexOf(closing, at, Qt::CaseInsensitive);
        if (close < 0 || close >= Stop)
            return -1;
        if (open >= 0 && open < close) {
            ++depth;
            at = open + opening.size();
            open = Page.indexOf(opening, at, Qt::CaseInsensitive);
            continue;
        }
        const qsizetype end = Page.indexOf(QLatin1Char('>'), close);
        if (end < 0 || end >= Stop)
            return -1;
        at = end + 1;
        // A closing tag without an opening one can't push the depth below zero, which would hide
        // the ends of later tables.
        depth = std::max(depth - 1, 0);
        // A place inside a table is never returned, as a cut there would leave rows in the next
        // piece without their table. A table that ends before From is passed over and the search
        // continues.
        if (depth == 0 && at >= From)
            return at;
    }
}

} // namespace

void THtmlReportBrowser::ReadPage(QTextDocument& Document, const QByteArray& Page)
{
    // Positions are found and cut in the encoded bytes. That works because the code page has one
    // byte for each character, so no cut can fall inside one.
    const QLatin1StringView page(Page);
    const qsizetype body = bodyStart(page);
    const qsizetype stop = body < 0 ? -1 : page.lastIndexOf(QLatin1StringView("</body"), -1, Qt::CaseInsensitive);
    // A short page, or one without both body tags in the right order, is read whole.
    if (Page.size() < 2 * PieceBytes || body < 0 || stop < body) {
        Document.setHtml(AnsiDecode(Page));
        return;
    }
    // The head goes before each piece, so that every piece is read with the same style sheet link
    // as the whole page would be.
    const QString head = AnsiDecode(Page.left(body));
    static const QString tail = QStringLiteral("</body></html>");
    // One edit from the empty page on: a document laid out already is laid
    // out again once, as for a page read whole. A cursor moved outside an
    // edit lays the document out up to its place.
    const bool undo = Document.isUndoRedoEnabled();
    QTextCursor cursor(&Document);
    cursor.beginEditBlock();
    Document.setHtml(head + tail);
    // Nobody undoes the reading of a page.
    Document.setUndoRedoEnabled(false);
    for (qsizetype at = body; at < stop;) {
        // A piece has at least PieceBytes and goes on to the next end of a table at the body's own
        // level. When no such end is left, the rest of the body is the last piece. The next piece
        // starts exactly where this one ended, so nothing is lost or read twice.
        qsizetype end = tableEnd(page, at, at + PieceBytes, stop);
        if (end < 0)
            end = stop;
        // The character count includes the final paragraph mark, so the last place a cursor can
        // take is one less; in an empty document that is 0.
        cursor.setPosition(Document.characterCount() - 1);
        cursor.insertHtml(head + AnsiDecode(Page.mid(at, end - at)) + tail);
        at = end;
    }
    cursor.endEditBlock();
    Document.setUndoRedoEnabled(undo);
}

QVariant THtmlReportBrowser::loadResource(int Type, const QUrl& Name)
{
    // Only plain file names of the page's own folder: no scheme, no folder.
    if (FFolder.isEmpty() || !Name.scheme().isEmpty() || Name.isEmpty())
        return {};
    const QString name = Name.path();
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name == QStringLiteral("..") ||
        name == QStringLiteral("."))
        return {};
    // An empty result tells the document that the resource is missing; the page is then shown
    // without it.
    QFile file(FFolder + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    // The style sheet was written in the same code page as the page, so it is decoded to text by
    // the same table; pictures go back as raw bytes.
    if (Type == QTextDocument::StyleSheetResource)
        return AnsiDecode(data);
    return data;
}

// ---- THtmlReportDlg --------------------------------------------------------

std::function<void(QTextDocument&, QWidget*)> THtmlReportDlg::PrintDocument = [](QTextDocument& Document,
                                                                                   QWidget* Parent) {
    // The application's shared printer is preferred, so the orientation that Print has fitted to
    // it is in force when the dialog opens. The local one serves when there are no application
    // resources.
    TAplikRes* res = AplikRes();
    QPrinter local;
    QPrinter* printer = res ? res->Printer() : &local;
    QPrintDialog dialog(printer, Parent);
    if (TAplikRes::ExecDialog(dialog) != QDialog::Accepted)
        return;
    // The print file object is made before the first page is painted, and Keep is asked only after
    // the printer has reported no error. If Keep refuses, the reason it gives becomes the
    // exception's text, which Print shows.
    TPrintFile file(*printer);
    THtmlReportDlg::PrintPages(Document, *printer);
    if (printer->printerState() == QPrinter::Error)
        throw Exception(QStringLiteral("Tiskárna ohlásila chybu."));
    QString why;
    if (!file.Keep(&why))
        throw Exception(why);
};

THtmlReportDlg::THtmlReportDlg(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("HtmlReportDlg"));
    setWindowTitle(QStringLiteral("Report"));
    resize(687, 459);
    setMinimumSize(259, 115);
    // The browser takes all spare height by its stretch of 1, while the button strip below keeps
    // its fixed height.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    WebBrw = new THtmlReportBrowser(this);
    WebBrw->setObjectName(QStringLiteral("WebBrw"));
    layout->addWidget(WebBrw, 1);
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(31);
    layout->addWidget(Panel1);
    auto* row = new QHBoxLayout(Panel1);
    row->setContentsMargins(4, 3, 4, 3);
    sbtSaveAsFile = new QPushButton(Panel1);
    sbtSaveAsFile->setObjectName(QStringLiteral("sbtSaveAsFile"));
    sbtSaveAsFile->setToolTip(QStringLiteral("Uložit jako soubor"));
    sbtSaveAsFile->setIcon(buttonIcon(154));
    ReportBtn = new QPushButton(Panel1);
    ReportBtn->setObjectName(QStringLiteral("ReportBtn"));
    ReportBtn->setToolTip(QStringLiteral("Tisknout"));
    ReportBtn->setIcon(buttonIcon(42));
    CancelBtn = new QPushButton(QStringLiteral("Zavřít"), Panel1);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    row->addWidget(sbtSaveAsFile);
    row->addWidget(ReportBtn);
    row->addStretch(1);
    row->addWidget(CancelBtn);
    connect(sbtSaveAsFile, &QPushButton::clicked, this, [this] { saveAsClick(); });
    connect(ReportBtn, &QPushButton::clicked, this, [this] { Print(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(1); });
}

QString THtmlReportDlg::Css()
{
    // Serves twice: Show writes it as the file that the page links, and Print sets it directly on
    // its document. The "clear" and "error" classes are for cells whose markup names them; the
    // tables built here set no class.
    return QStringLiteral(
        "BODY { font-family: Tahoma, Arial CE, Arial, Sans-serif; font-size: 90%; background-color: White; "
        "text-align: justify }\n"
        "P { margin-left: 3pt; margin-right: 3pt; margin-top: 5pt; margin-bottom: 5pt; text-indent: 1cm }\n"
        "H1 { font-size: 130%; font-weight: bold; background-color: Silver; padding-top: 3pt; padding-bottom: 3pt; "
        "margin-top: 5pt; margin-bottom: 16pt; color: black; text-align: center }\n"
        "H2 { font-size: 110%; font-weight: bold; margin-top: 5pt; margin-bottom: 5pt; color: black }\n"
        "H3 { font-size: 100%; font-weight: bold; color: black; margin-top: 5pt; margin-bottom: 16pt }\n"
        "TH { padding-left: 3px; padding-right: 3px; padding-top: 1px; padding-bottom: 2px; font-size: 90%; "
        "background-color: Silver; vertical-align: top }\n"
        "TD { padding-left: 3px; padding-right: 3px; padding-top: 1px; padding-bottom: 2px; font-size: 90%; "
        "background-color: #EEEEEE; vertical-align: top }\n"
        "TD.clear { background: transparent }\n"
        "TH.clear { background: transparent }\n"
        "TD.error { background-color: #FFEEEE }\n"
        "TH.error { background-color: #FFCCCC }\n");
}

void THtmlReportDlg::SetPage(const QString& FileName, const QStringList& Attached)
{
    // The names are kept because SaveAs and Print work from the files on disk, not from the text
    // in the window. Attached holds bare names of files in the page's folder.
    FFileName = FileName;
    FAttached = Attached;
    WebBrw->LoadPage(FileName);
}

void THtmlReportDlg::Execute(const QString& Title, const QString& FileName, const QStringList& Attached)
{
    THtmlReportDlg dialog(DialogOwner());
    dialog.setWindowTitle(Title);
    dialog.SetPage(FileName, Attached);
    TAplikRes::ExecDialog(dialog);
}

bool THtmlReportDlg::SaveAs(const QString& FileName)
{
    const TCursor saved = Screen::Cursor();
    Screen::SetCursor(crHourGlass);
    const QFileInfo target(FileName);
    const QString dir = target.absolutePath() + QLatin1Char('/');
    const QString source = QFileInfo(FFileName).absolutePath() + QLatin1Char('/');
    bool ok = copyReplacing(FFileName, FileName);
    if (ok) {
        // The page links its style sheet by the page's own base name.
        const QString css = QFileInfo(FFileName).completeBaseName() + QStringLiteral(".css");
        // The style sheet keeps its name even when the page is saved under another: the link
        // inside the page is copied unchanged and would otherwise lead nowhere.
        ok = copyReplacing(source + css, dir + css);
        // The copy stands before the "&& ok", so the remaining files are still copied after one
        // has failed, while the failure stays recorded.
        for (const QString& name : FAttached)
            ok = copyReplacing(source + name, dir + name) && ok;
    }
    // The cursor is put back before the message, which would otherwise appear under an hourglass.
    Screen::SetCursor(saved);
    if (!ok)
        MessageError(QStringLiteral("Chyba při ukládání souboru."));
    return ok;
}

void THtmlReportDlg::saveAsClick()
{
    QFileDialog dialog(this, QStringLiteral("Uložit jako"));
    dialog.setObjectName(QStringLiteral("svdSaveAsFile"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("HTML dokument(*.htm *.html)"));
    dialog.setDefaultSuffix(QStringLiteral("html"));
    // Overwriting must be confirmed in this dialog, because SaveAs replaces existing files without
    // asking.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    if (TAplikRes::ExecDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    SaveAs(dialog.selectedFiles().first());
}

namespace {

// Lays Document out in Printer's pages as QTextDocument::print lays out a
// document of no pages of its own: 2 cm margins.
void layOutForPrinter(QTextDocument& Document, QPrinter& Printer)
{
    // The layout has to measure with the printer's resolution: with the screen's, lines and pages
    // would break at other places than on paper.
    Document.documentLayout()->setPaintDevice(&Printer);
    QTextFrameFormat frame = Document.rootFrame()->frameFormat();
    // Two centimetres are 2 / 2.54 inches, so at 600 dots per inch the margin is about 472 dots.
    frame.setMargin(2 / 2.54 * Printer.logicalDpiY());
    Document.rootFrame()->setFrameFormat(frame);
    Document.setPageSize(QSizeF(Printer.width(), Printer.height()));
}

} // namespace

void THtmlReportDlg::FitPrinterPage(QTextDocument& Document, QPrinter& Printer)
{
    // The document itself is laid out, never a copy: copying a long list
    // lays the original out once more.
    Printer.setPageOrientation(QPageLayout::Portrait);
    layOutForPrinter(Document, Printer);
    // The layout comes out wider than the page when a table's words leave its columns no more room
    // to shrink. The one extra dot allows for rounding. Turning the page changes the printer's
    // width and height, so the document must be laid out again for them.
    if (Document.documentLayout()->documentSize().width() > Printer.width() + 1) {
        Printer.setPageOrientation(QPageLayout::Landscape);
        layOutForPrinter(Document, Printer);
    }
}

void THtmlReportDlg::PrintPages(QTextDocument& Document, QPrinter& Printer)
{
    // The user may have chosen another printer or paper since the page was fitted. Only then is
    // the layout repeated, as it takes long for a long list.
    if (Document.documentLayout()->paintDevice() != &Printer ||
        Document.pageSize() != QSizeF(Printer.width(), Printer.height()))
        layOutForPrinter(Document, Printer);
    QPainter painter(&Printer);
    if (!painter.isActive())
        throw Exception(QStringLiteral("Tiskárnu nelze otevřít."));
    const QSizeF page = Document.pageSize();
    const int dpi = Printer.logicalDpiY();
    const qreal margin = 2 / 2.54 * dpi;
    // The page's number at its foot on the right, as a printed page has it.
    const QFont font(Document.defaultFont(), &Printer);
    // The number's right edge lies on the right margin, and its baseline is one ascent and 5
    // points below the text area; at 600 dots per inch the 5 points are about 42 dots.
    const QPointF number(page.width() - margin, page.height() - margin + QFontMetricsF(font, &Printer).ascent() +
                                                    5.0 * dpi / 72);
    const int pages = Document.pageCount();
    for (int i = 0; i < pages; ++i) {
        // The painter starts on the first page by itself, so a new one is asked for only from the
        // second on.
        if (i > 0 && !Printer.newPage())
            throw Exception(QStringLiteral("Tiskárna ohlásila chybu."));
        // The document is one tall strip of pages. With a page height of 1000 the third page (i =
        // 2) begins at 2000, and moving the painter up by 2000 brings it to the top of the sheet;
        // the clip keeps out lines of the neighbouring pages.
        const QRectF view(0, i * page.height(), page.width(), page.height());
        painter.save();
        painter.translate(0, -view.top());
        painter.setClipRect(view);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = view;
        // Text without a colour of its own is printed black, even when the desktop's theme uses
        // light text.
        context.palette.setColor(QPalette::Text, Qt::black);
        Document.documentLayout()->draw(&painter, context);
        // The number is drawn without the clip but still with the shifted origin, which is why
        // view.top() is added to its height below.
        painter.setClipping(false);
        painter.setFont(font);
        const QString text = QString::number(i + 1);
        painter.drawText(QPointF(number.x() - QFontMetricsF(font, &Printer).horizontalAdvance(text),
                                 number.y() + view.top()),
                         text);
        painter.restore();
    }
}

void THtmlReportDlg::Print()
{
    try {
        // On paper a word is never broken inside: a column too narrow for
        // its heading widens the table instead, and the page is chosen for it.
        // The page is read anew from its file rather than copied from the
        // screen's: a copy lays a long list out for the screen first, and a
        // copy of the page's text beside the screen's would hold as much
        // again. Its pictures and style sheet come through the browser.
        auto document = std::make_unique<QTextDocument>(WebBrw);
        // The browser is the document's parent so that resources are asked for there, while the
        // unique_ptr deletes the document at the end of this block and thereby takes it off its
        // parent.
        QTextOption option = document->defaultTextOption();
        option.setWrapMode(QTextOption::WordWrap);
        document->setDefaultTextOption(option);
        document->setDefaultFont(WebBrw->document()->defaultFont());
        // The report's own style, whether or not the page links it.
        document->setDefaultStyleSheet(Css());
        QFile page(FFileName);
        // When the file can't be read, the page on the screen is printed from its own HTML
        // instead.
        if (!FFileName.isEmpty() && page.open(QIODevice::ReadOnly))
            THtmlReportBrowser::ReadPage(*document, page.readAll());
        else
            document->setHtml(WebBrw->document()->toHtml());
        // Done before PrintDocument opens its dialog, so the user sees the fitted orientation
        // there and can still change it.
        if (TAplikRes* res = AplikRes())
            FitPrinterPage(*document, *res->Printer());
        if (PrintDocument)
            PrintDocument(*document, this);
    } catch (const Exception& e) {
        // Print is called from a button's click, and an exception must not pass through Qt's event
        // loop, so both kinds end in a message. They need separate handlers because the one gives
        // its text as a QString and the other as UTF-8 bytes.
        MessageErrorFmt(QStringLiteral("Chyba při zpracování tisku: %s"), {e.Message()});
    } catch (const std::exception& e) {
        MessageErrorFmt(QStringLiteral("Chyba při zpracování tisku: %s"), {QString::fromUtf8(e.what())});
    }
}
