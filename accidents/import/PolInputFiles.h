#pragma once
// The files that the police publish, read into what the police import
// converts: grids of texts whose row 0 names the columns ("p1", "id_vozidla",
// ...), each row knowing the line (or the XML table row) it came from.
//
// Three forms exist:
// - the single file: semicolon-separated windows-1250 lines, the header line
//   in code page 852, a closing ";" gives no empty field (unless the line
//   has the header's fields only with it: its last field is then empty);
// - the detail text files (accidents with coordinates, pedestrians, vehicles,
//   consequences in vehicles): the header on line 4, fields in UTF-8, a
//   closing ";" gives an empty last field;
// - the same four inputs as XML spreadsheets, cells placed by their column
//   ("ss:Index" honoured, an empty Cell keeping its place).
//
// Every reader also checks what it read, so that an import refuses a damaged
// input before it writes anything: a file that cannot be read, a truncated
// line or document, a line longer than its header, a wrong code page,
// missing columns, a record given twice, a detail of no accident of the
// file and values that cannot be stored, an XML spreadsheet that is no
// UTF-8. A
// refusal is one Czech message naming the file, and for each fault its line
// and what is wrong (TPolInputError). Nothing here touches
// a database. Any thread; no state beyond the objects themselves.
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// Which input of the import a grid holds; it decides the columns that must
// be there and the records that must not come twice.
enum class TPolInput { Accidents, Pedestrians, Vehicles, Consequences, Single };

// How the date item "p2a" is written: the single file and the detail text
// files as "d.m.yyyy", the XML spreadsheets as "d.m.yyyy time".
enum class TPolDateForm { Text, Xml };

// Why an input was refused. Message is what the user reads.
struct TPolInputError
{
    QString Message;
};

// A grid: row 0 is the header; Lines[i] is the line of the file (the row of
// the XML table) that row i came from, counted from 1.
//
// The cells are kept compactly, as the bytes of their UTF-8 text one after
// another with the end of each cell, so that a police export of hundreds of
// thousands of lines costs about its own size in memory rather than an
// object per cell; a cell becomes text when it is asked for. A cell's end
// is counted from its row's first byte in one byte, the width of an
// export's rows, or in two where a row is longer; a grid with a row beyond
// them counts every end from the grid's first byte in four.
class TPolGrid
{
public:
    QList<int> Lines;
    bool Xml = false;

    bool IsEmpty() const { return FRowFirstCell.size() <= 1; }
    int Count() const { return int(FRowFirstCell.size()) - 1; }
    QStringList Header() const { return Row(0); }
    // The cells of a row; empty for a row the grid does not have.
    QStringList Row(int Row) const;
    // The number of cells of a row.
    int CellCount(int Row) const;
    // The cell of a row; the empty text for a cell the row does not have.
    QString Cell(int Row, int Column) const;
    // Where a message about Row points: "řádek n" or "řádek tabulky n".
    QString Where(int Row) const;

    // A row at the end of the grid; its line is added to Lines apart.
    void AppendRow(const QStringList& Cells);
    // The same cell by cell, each in UTF-8: the cells given since the last
    // EndRow are the next row.
    void AppendCell(QByteArrayView Utf8);
    void EndRow();
    // Gives back the room the grid reserved as it grew.
    void Squeeze();

private:
    // The raw cell Column of Row, in UTF-8; Column lies inside the row.
    QByteArrayView CellBytes(int Row, int Column) const;
    // The end of cell Index, counted as FEndWidth counts it.
    uint32_t CellEnd(size_t Index) const;
    // Every end, the row being given included, in Width bytes.
    void Widen(int Width);

    QByteArray FBytes;
    // The end of each cell, the cells of all rows in order, FEndWidth bytes
    // each: in one or two counted from its row's first byte, in four from the
    // first byte of FBytes.
    std::vector<uint8_t> FCellEnd;
    int FEndWidth = 1;
    // Row r's cells are those from FRowFirstCell[r] up to the next row's
    // first, its bytes from FRowFirstByte[r]; the last entry of each is
    // where the row being given begins.
    std::vector<uint32_t> FRowFirstCell{0};
    std::vector<uint32_t> FRowFirstByte{0};
};

// The column positions of a header, looked up by name without regard to
// case (the first of equal names wins); built once per grid.
class TPolColumns
{
public:
    TPolColumns() = default;
    explicit TPolColumns(const QStringList& Header);
    // -1 when the header has no such column.
    int ColumnIndex(const QString& Name) const;
    bool Has(const QString& Name) const { return ColumnIndex(Name) >= 0; }

private:
    QHash<QString, int> FIndex;
};

// The rows of a detail grid by the accident identifier in their first cell
// (without regard to case), header excluded, in ascending order. Built once
// per grid, so that finding the details of every accident costs one look-up
// and no grid is limited in its number of rows.
class TPolDetailIndex
{
public:
    TPolDetailIndex() = default;
    explicit TPolDetailIndex(const TPolGrid& Grid);
    QList<int> FindDetailRows(const QString& Id) const;

private:
    QHash<QString, QList<int>> FRows;
};

// The text cut at every ";". With KeepClosingEmpty the piece after a closing
// ";" counts as an empty field (the detail form); without, it does not (the
// single form). There is no quoting.
QStringList SplitPolLine(const QString& Text, bool KeepClosingEmpty);

// The date of "p2a" in the given form: 0 for an empty text; nullopt for a
// text in any other form and for three parts that form no valid date. A year below 100 is read in the current century unless it lies in the
// future, then in the previous one.
std::optional<double> ParsePolDate(const QString& Text, TPolDateForm Form);

// Reads a detail text file into Grid (the header from line 4). False with
// Error when the file cannot be read or its content is not UTF-8.
bool ReadPolTextGrid(const QString& FileName, TPolGrid& Grid, TPolInputError& Error);
// Reads the single file into Grid: the header converted from code page 852,
// every other line in windows-1250, empty lines passed over. False with Error
// when it cannot be read or is written in UTF-8.
bool ReadPolSingleFile(const QString& FileName, TPolGrid& Grid, TPolInputError& Error);
// Reads the first table of the first Worksheet of an XML spreadsheet into
// Grid. False with Error when the file cannot be read or parsed, or has no
// Worksheet, no Table, or a Table without "ss:ExpandedColumnCount".
// TableNodes gets the number of the Table's child nodes.
bool ReadPolXmlGrid(const QString& FileName, TPolGrid& Grid, int& TableNodes, TPolInputError& Error);

// Checks a grid that was read as Input: its columns, that no data row is
// shorter than the header or longer by fields that are not empty, that no
// record comes twice, and the values that must convert (dates, the amounts
// multiplied by 100, the coordinates and the kilometre). Every fault found
// (the first hundred) is listed in Error, one a line with its file line; an
// empty grid (an empty file) is refused as such.
bool CheckPolGrid(const QString& FileName, const TPolGrid& Grid, TPolInput Input, TPolInputError& Error);

// The texts of the messages.
extern const QString cPolErrOpen;          // "Chyba otevření souboru: "
extern const QString cPolErrFormat;        // "Chybný formát vstupního souboru !"
extern const QString cPolErrAt;            // "<BR>Soubor: <I>%s</I>, %s"
