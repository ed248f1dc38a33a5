#include "accidents/import/PolInputFiles.h"

#include "accidents/import/ImportInputFile.h"
#include "accidents/import/PolConversion.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/CommonTypes.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/Format.h"
#include "kernel/base/StringRoutines.h"
#include "kernel/base/Xml.h"
#include "kernel/exchange/StoredMapCoords.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <array>
#include <functional>
#include <limits>
#include <new>
#include <tuple>

const QString cPolErrOpen = QStringLiteral("Chyba otevření souboru: ");
const QString cPolErrFormat = QStringLiteral("Chybný formát vstupního souboru !");
const QString cPolErrAt = QStringLiteral("<BR>Soubor: <I>%s</I>, %s");

namespace {

// The first lines of a detail text file that carry no data: the header is
// on the line after them.
constexpr int cDetailHeaderLine = 4;

const QString msgTruncatedLine = QStringLiteral("Řádek má méně položek (%d) než záhlaví (%d)");
const QString msgLongLine = QStringLiteral("Řádek má více položek (%d) než záhlaví (%d)");
const QString msgTruncatedXml = QStringLiteral("Dokument XML je neúplný nebo poškozený: %s");
const QString msgNotUtf8 = QStringLiteral("Text položek není v kódování UTF-8");
const QString msgSingleUtf8 = QStringLiteral("Soubor je v kódování UTF-8, očekává se záhlaví v kódové stránce 852 "
                                             "a řádky v kódové stránce 1250");
const QString msgMissingColumn = QStringLiteral("Chybí položka \"%s\"");
const QString msgDuplicate = QStringLiteral("Záznam %s je uveden podruhé (poprvé na %s)");
const QString msgBadDate = QStringLiteral("Neplatné datum \"%s\" v položce \"%s\"");
const QString msgBadDecimal = QStringLiteral("Hodnota \"%s\" položky \"%s\" není číslo, které lze uložit");
const QString msgBadAmount = QStringLiteral("Hodnota \"%s\" položky \"%s\" se nevejde do rozsahu čísla");
const QString msgCellBeyond = QStringLiteral("Buňka s indexem %s leží za posledním sloupcem (%d), který vstupní "
                                             "soubor může mít");
const QString msgRowBeyond = QStringLiteral("Řádek s indexem %s leží za posledním řádkem (%d), který vstupní "
                                            "soubor může mít");
const QString msgEmptyFile = QStringLiteral("Soubor je prázdný, chybí v něm záhlaví se jmény položek");
const QString msgMoreFaults = QStringLiteral("… a dalších chyb: %d");
// The faults of one file that a refusal lists; a message of thousands of
// lines would hide the first ones.
constexpr int cMaxFaults = 100;
const QString msgNoMemory = QStringLiteral("Soubor je příliš velký, jeho obsah se nevejde do paměti");
const QString msgSingleGotDetail =
    QStringLiteral("Soubor má tvar souborů policie (záhlaví se jmény položek na 4. řádku), tento import čte "
                   "jediný soubor z policejního prezidia (záhlaví na 1. řádku)");
const QString msgSingleGotXml = QStringLiteral("Soubor je tabulka XML souborů policie, tento import čte jediný "
                                               "textový soubor z policejního prezidia");
const QString msgDetailGotSingle =
    QStringLiteral("Soubor má tvar jediného souboru z policejního prezidia (záhlaví se jmény položek na 1. "
                   "řádku), tento import čte soubory policie se záhlavím na 4. řádku");
const QString msgDetailGotXml =
    QStringLiteral("Soubor je tabulka XML, pro tento tvar zvolte formát XML");

// The XML spreadsheet is the format of a spreadsheet program whose sheets
// have 256 columns; the widest police file has well under a hundred. A
// cell may name its column (ss:Index) and the row is filled with empty
// cells up to it, so a column beyond this bound, which no police file
// uses, is an input error rather than a row grown from a few bytes of the
// file to any size.
constexpr int cMaxXmlColumn = 256;
// A row may name its number as well; it only counts the rows for messages,
// and is bounded by the rows of today's spreadsheet sheets so that the
// count stays a number.
constexpr int cMaxXmlRow = 1048576;

const QString colId = QStringLiteral("p1");
const QString colDate = QStringLiteral("p2a");
const QString colVehicle = QStringLiteral("id_vozidla");

TPolInputError errorAt(const QString& FileName, const QString& Where, const QString& What)
{
    return {What + Format(cPolErrAt, {FileName, Where})};
}

// The faults found in one file. Every fault is listed, so that one run shows
// all that is to be mended; a file damaged throughout lists its first ones.
class TFaultList
{
public:
    explicit TFaultList(const QString& FileName) : FFileName(FileName) {}
    void Add(const QString& Where, const QString& What)
    {
        if (FFaults.size() < cMaxFaults)
            FFaults << errorAt(FFileName, Where, What).Message;
        else
            ++FMore;
    }
    // True when none was found; else false with all of them in Error.
    bool Passed(TPolInputError& Error) const
    {
        if (FFaults.isEmpty())
            return true;
        QStringList lines = FFaults;
        if (FMore > 0)
            lines << Format(msgMoreFaults, {FMore});
        Error = {lines.join(QStringLiteral("<BR>"))};
        return false;
    }

private:
    QString FFileName;
    QStringList FFaults;
    int FMore = 0;
};

// Decimal digits (with a sign) that no 64-bit number holds.
bool tooLongNumber(const QString& Text)
{
    qsizetype from = Text.startsWith(u'-') || Text.startsWith(u'+') ? 1 : 0;
    // Up to 18 digits are always a 64-bit number.
    if (from >= Text.size() || Text.size() - from <= 18)
        return false;
    for (qsizetype i = from; i < Text.size(); ++i)
        if (!Text[i].isDigit() || Text[i].unicode() > '9')
            return false;
    return StrToInt64DefDec(Text, 0) == 0 && StrToInt64DefDec(Text, 1) == 1;
}

// Runs a reader or a check; a file too big for the memory is refused as an
// input error like any other.
template <typename F>
bool guardedMemory(const QString& FileName, TPolInputError& Error, F&& Work)
{
    try {
        return Work();
    } catch (const std::bad_alloc&) {
        Error = {msgNoMemory + Format(QStringLiteral("<BR>Soubor: <I>%s</I>"), {FileName})};
        return false;
    }
}

// A reader so run leaves the grid empty whenever it refuses.
template <typename F>
bool guardedRead(const QString& FileName, TPolGrid& Grid, TPolInputError& Error, F&& Read)
{
    if (guardedMemory(FileName, Error, Read))
        return true;
    Grid = TPolGrid();
    return false;
}

QString lineWhere(int Line)
{
    return QStringLiteral("řádek ") + QString::number(Line);
}

QString fold(const QString& Text)
{
    return Text.toCaseFolded();
}

// Gives each line of a file to Line (its bytes without the line end, its
// number from 1) as the file is read, so that no copy of the whole file is
// held; the end of the last line is no line of its own. Line answers false
// to stop. False when the file cannot be read.
bool forEachLine(const QString& FileName, const std::function<bool(QByteArrayView, int)>& Line)
{
    QFile file(FileName);
    if (!IsRegularInputFile(FileName) || !file.open(QIODevice::ReadOnly))
        return false;
    constexpr qint64 block = 1 << 16;
    QByteArray buffer;
    qsizetype from = 0;
    int number = 0;
    const auto give = [&](qsizetype End) {
        QByteArrayView l(buffer.constData() + from, End - from);
        if (l.endsWith('\r'))
            l.chop(1);
        from = End + 1;
        return Line(l, ++number);
    };
    for (;;) {
        // What is left of the last block moves to the front.
        buffer.remove(0, from);
        from = 0;
        const qsizetype had = buffer.size();
        buffer.resize(had + block);
        const qint64 got = file.read(buffer.data() + had, block);
        if (got < 0)
            return false;
        buffer.resize(had + got);
        if (got == 0)
            break;
        for (qsizetype end = buffer.indexOf('\n', had); end >= 0; end = buffer.indexOf('\n', from))
            if (!give(end))
                return true;
    }
    if (file.error() != QFileDevice::NoError)
        return false;
    if (from < buffer.size())
        give(buffer.size());
    return true;
}

// Trimmed as the run time trims: every control character and blank at both
// ends.
QByteArrayView trimBytes(QByteArrayView B)
{
    qsizetype from = 0;
    qsizetype to = B.size();
    while (from < to && uint8_t(B[from]) <= ' ')
        ++from;
    while (to > from && uint8_t(B[to - 1]) <= ' ')
        --to;
    return B.sliced(from, to - from);
}

bool decodeUtf8(const QByteArray& Bytes, QString& Text)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    Text = decoder.decode(Bytes);
    return !decoder.hasError();
}

// Bytes that read as UTF-8 with at least one character beyond ASCII: text
// that was written in UTF-8 rather than in an 8-bit code page.
bool looksUtf8(const QByteArray& Bytes)
{
    QString text;
    if (!decodeUtf8(Bytes, text))
        return false;
    for (const QChar c : text)
        if (c.unicode() > 0x7f)
            return true;
    return false;
}

// The local part of an element or attribute name ("ss:Table" -> "Table").
QString localName(const QString& Name)
{
    const qsizetype colon = Name.indexOf(QLatin1Char(':'));
    return colon < 0 ? Name : Name.mid(colon + 1);
}

IXmlNodePtr firstChild(const IXmlNodePtr& Node, const QString& Name)
{
    for (int i = 0; Node && i < Node->ChildCount(); ++i) {
        const IXmlNodePtr child = Node->GetChildNodes(i);
        if (child && localName(child->Name()) == Name)
            return child;
    }
    return nullptr;
}

// A spreadsheet attribute, written with its prefix or without.
QVariant spreadsheetAttribute(const IXmlNodePtr& Node, const QString& Name)
{
    const QVariant prefixed = Node->GetAttributesDef(QStringLiteral("ss:") + Name, QVariant());
    return prefixed.isValid() ? prefixed : Node->GetAttributesDef(Name, QVariant());
}

// The encoding that an XML declaration names, lower case; empty without one.
QString xmlDeclaredEncoding(const QByteArray& Bytes)
{
    const qsizetype start = Bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    if (!Bytes.mid(start, 5).startsWith("<?xml"))
        return QString();
    const qsizetype end = Bytes.indexOf("?>", start);
    const QByteArray decl = Bytes.mid(start, end < 0 ? -1 : end - start);
    const qsizetype at = decl.indexOf("encoding");
    if (at < 0)
        return QString();
    qsizetype q = at + 8;
    while (q < decl.size() && decl[q] != '"' && decl[q] != '\'')
        ++q;
    if (q >= decl.size())
        return QString();
    const char quote = decl[q];
    const qsizetype close = decl.indexOf(quote, q + 1);
    return QString::fromLatin1(decl.mid(q + 1, close < 0 ? -1 : close - q - 1)).trimmed().toLower();
}

// The line (from 1) of the first byte sequence that is no UTF-8; 0 when all
// of them are.
int firstNonUtf8Line(const QByteArray& Bytes)
{
    QString text;
    if (decodeUtf8(Bytes, text))
        return 0;
    int line = 1;
    qsizetype from = 0;
    while (from < Bytes.size()) {
        qsizetype end = Bytes.indexOf('\n', from);
        if (end < 0)
            end = Bytes.size();
        if (!decodeUtf8(Bytes.mid(from, end - from), text))
            return line;
        from = end + 1;
        ++line;
    }
    return line;
}

// Where the XML reader would stop: the line of the first fault of the text.
int xmlFaultLine(const QByteArray& Bytes, QString& Reason)
{
    QXmlStreamReader reader(Bytes);
    while (!reader.atEnd())
        reader.readNext();
    Reason = reader.hasError() ? reader.errorString() : QString();
    return int(reader.lineNumber());
}

struct TAmountColumn
{
    TPolInput Input;
    const char* Name;
};

// The items that are stored multiplied by 100 in a 32-bit field.
constexpr TAmountColumn amountColumns[] = {
    {TPolInput::Accidents, "p14"},
    {TPolInput::Single, "p14"},
    {TPolInput::Single, "p53"},
    {TPolInput::Vehicles, "p53"},
};

// The whole-number items that are stored in 16-bit fields.
constexpr const char* accidentSmallItems[] = {"p5a", "p6",  "p7",  "p8",  "p9",  "p10", "p11", "p12", "p13a",
                                              "p13b", "p13c", "p15", "p16", "p17", "p18", "p19", "p20", "p21",
                                              "p22", "p23", "p24", "p27", "p28", "p34", "p35", "p36", "p39"};
constexpr const char* vehicleSmallItems[] = {"p44", "p45a", "p48a", "p49", "p50a", "p50b",
                                             "p51", "p52",  "p55a", "p57", "p58"};
constexpr const char* pedestrianSmallItems[] = {"p29", "p30", "p31", "p32", "p33c", "p33e", "p33f", "p33g"};
constexpr const char* consequenceSmallItems[] = {"p59a", "p59b", "p59c", "p59e", "p59f", "p59g"};

QStringList smallColumns(TPolInput Input)
{
    QStringList names;
    const auto add = [&names](const auto& Items) {
        for (const char* name : Items)
            names << QString::fromLatin1(name);
    };
    switch (Input) {
    case TPolInput::Accidents:
        add(accidentSmallItems);
        names << QStringLiteral("p37");
        break;
    case TPolInput::Single:
        add(accidentSmallItems);
        add(vehicleSmallItems);
        break;
    case TPolInput::Vehicles:
        add(vehicleSmallItems);
        break;
    case TPolInput::Pedestrians:
        add(pedestrianSmallItems);
        break;
    case TPolInput::Consequences:
        add(consequenceSmallItems);
        break;
    }
    return names;
}

QStringList requiredColumns(TPolInput Input)
{
    switch (Input) {
    case TPolInput::Accidents:
    case TPolInput::Single:
        return {colId};
    case TPolInput::Pedestrians:
        return {QStringLiteral("p29")};
    case TPolInput::Vehicles:
        return {colVehicle, QStringLiteral("p44")};
    case TPolInput::Consequences:
        return {colVehicle, QStringLiteral("p59a")};
    }
    return {};
}

// The columns of a record's key: the accident, and for a vehicle its number.
// Pedestrians and consequences are numbered by the import, so any number of
// them may share an accident.
QList<int> keyColumns(TPolInput Input, const TPolColumns& Columns)
{
    switch (Input) {
    case TPolInput::Accidents:
    case TPolInput::Single:
        return {Columns.ColumnIndex(colId)};
    case TPolInput::Vehicles: {
        const int id = Columns.ColumnIndex(colId);
        return {id >= 0 ? id : 0, Columns.ColumnIndex(colVehicle)};
    }
    case TPolInput::Pedestrians:
    case TPolInput::Consequences:
        break;
    }
    return {};
}

} // namespace

// ---------------------------------------------------------------- grid

uint32_t TPolGrid::CellEnd(size_t Index) const
{
    const uint8_t* at = FCellEnd.data() + Index * size_t(FEndWidth);
    switch (FEndWidth) {
    case 1:
        return *at;
    case 2:
        return uint32_t(at[0]) | uint32_t(at[1]) << 8;
    default:
        return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
    }
}

QByteArrayView TPolGrid::CellBytes(int Row, int Column) const
{
    const size_t index = size_t(FRowFirstCell[size_t(Row)]) + size_t(Column);
    const uint32_t row = FRowFirstByte[size_t(Row)];
    uint32_t from, to;
    if (FEndWidth == 4) {
        from = Column == 0 ? row : CellEnd(index - 1);
        to = CellEnd(index);
    } else {
        from = row + (Column == 0 ? 0 : CellEnd(index - 1));
        to = row + CellEnd(index);
    }
    return QByteArrayView(FBytes.constData() + from, to - from);
}

int TPolGrid::CellCount(int Row) const
{
    if (Row < 0 || Row >= Count())
        return 0;
    return int(FRowFirstCell[size_t(Row) + 1] - FRowFirstCell[size_t(Row)]);
}

QString TPolGrid::Cell(int Row, int Column) const
{
    if (Column < 0 || Column >= CellCount(Row))
        return QString();
    const QByteArrayView bytes = CellBytes(Row, Column);
    if (bytes.isEmpty())
        return QString();
    for (const char c : bytes)
        if (uint8_t(c) >= 0x80) {
            // A byte-order mark a cell began with stays its character.
            QStringDecoder decoder(QStringDecoder::Utf8,
                                   QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
            return decoder.decode(bytes);
        }
    return QString::fromLatin1(bytes);
}

QStringList TPolGrid::Row(int Row) const
{
    QStringList cells;
    const int count = CellCount(Row);
    cells.reserve(count);
    for (int c = 0; c < count; ++c)
        cells << Cell(Row, c);
    return cells;
}

void TPolGrid::Widen(int Width)
{
    const size_t cells = FCellEnd.size() / size_t(FEndWidth);
    std::vector<uint8_t> wide(cells * size_t(Width));
    for (size_t r = 0; r < FRowFirstCell.size(); ++r) {
        const size_t last = r + 1 < FRowFirstCell.size() ? FRowFirstCell[r + 1] : cells;
        const uint32_t base = Width == 4 && FEndWidth < 4 ? FRowFirstByte[r] : 0;
        for (size_t i = FRowFirstCell[r]; i < last; ++i) {
            const uint32_t end = base + CellEnd(i);
            for (int k = 0; k < Width; ++k)
                wide[i * size_t(Width) + size_t(k)] = uint8_t(end >> (8 * k));
        }
    }
    FCellEnd = std::move(wide);
    FEndWidth = Width;
}

void TPolGrid::AppendCell(QByteArrayView Utf8)
{
    // The offsets are 32 bits: a grid beyond them is a file too big to read.
    if (quint64(FBytes.size()) + quint64(Utf8.size()) > std::numeric_limits<uint32_t>::max() ||
        FCellEnd.size() / size_t(FEndWidth) >= std::numeric_limits<uint32_t>::max())
        throw std::bad_alloc();
    FBytes.append(Utf8);
    uint32_t end = uint32_t(FBytes.size()) - FRowFirstByte.back();
    if (FEndWidth < 4) {
        const int needed = end <= std::numeric_limits<uint8_t>::max()    ? 1
                           : end <= std::numeric_limits<uint16_t>::max() ? 2
                                                                         : 4;
        if (needed > FEndWidth)
            Widen(needed);
    }
    if (FEndWidth == 4)
        end = uint32_t(FBytes.size());
    for (int k = 0; k < FEndWidth; ++k)
        FCellEnd.push_back(uint8_t(end >> (8 * k)));
}

void TPolGrid::EndRow()
{
    FRowFirstCell.push_back(uint32_t(FCellEnd.size() / size_t(FEndWidth)));
    FRowFirstByte.push_back(uint32_t(FBytes.size()));
}

void TPolGrid::AppendRow(const QStringList& Cells)
{
    for (const QString& c : Cells)
        AppendCell(c.toUtf8());
    EndRow();
}

void TPolGrid::Squeeze()
{
    FBytes.squeeze();
    FCellEnd.shrink_to_fit();
    FRowFirstCell.shrink_to_fit();
    FRowFirstByte.shrink_to_fit();
    Lines.squeeze();
}

QString TPolGrid::Where(int Row) const
{
    const int line = Row >= 0 && Row < Lines.size() ? Lines[Row] : 0;
    return Xml ? QStringLiteral("řádek tabulky ") + QString::number(line) : lineWhere(line);
}

TPolColumns::TPolColumns(const QStringList& Header)
{
    for (int i = 0; i < Header.size(); ++i) {
        const QString key = fold(Header[i].trimmed());
        if (!FIndex.contains(key))
            FIndex.insert(key, i);
    }
}

int TPolColumns::ColumnIndex(const QString& Name) const
{
    // The import's own names are small ASCII, folded as they are.
    for (const QChar c : Name)
        if (c.unicode() >= 0x80 || (c >= u'A' && c <= u'Z'))
            return FIndex.value(fold(Name), -1);
    return FIndex.value(Name, -1);
}

TPolDetailIndex::TPolDetailIndex(const TPolGrid& Grid)
{
    for (int r = 1; r < Grid.Count(); ++r)
        FRows[fold(Grid.Cell(r, 0))].append(r);
}

QList<int> TPolDetailIndex::FindDetailRows(const QString& Id) const
{
    return FRows.value(fold(Id));
}

// ---------------------------------------------------------------- routines

QStringList SplitPolLine(const QString& Text, bool KeepClosingEmpty)
{
    QStringList fields = Text.split(QLatin1Char(';'));
    if (!KeepClosingEmpty && fields.size() > 1 && Text.endsWith(QLatin1Char(';')))
        fields.removeLast();
    return fields;
}

std::optional<double> ParsePolDate(const QString& Text, TPolDateForm Form)
{
    QString date = Text.trimmed();
    // An empty item is an accident without a date; a date written in any
    // other form ("2024-03-16") would be stored as no date at all.
    if (date.isEmpty())
        return 0.0;
    if (Form == TPolDateForm::Xml) {
        const QStringList parts = date.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (parts.size() != 2)
            return std::nullopt;
        date = parts[0];
    }
    const QStringList parts = date.split(QLatin1Char('.'));
    if (parts.size() != 3)
        return std::nullopt;
    const int day = StrToIntDefDec(parts[0].trimmed(), 0);
    const int month = StrToIntDefDec(parts[1].trimmed(), 0);
    int year = StrToIntDefDec(parts[2].trimmed(), 0);
    if (year >= 0 && year < 100 && parts[2].trimmed().size() <= 2)
        year = TwoDigitYear(year);
    TDateTime value = 0;
    if (!TryEncodeDate(year, month, day, value))
        return std::nullopt;
    return double(value);
}

// ---------------------------------------------------------------- readers

namespace {

bool isAscii(QByteArrayView Bytes)
{
    for (const char c : Bytes)
        if (uint8_t(c) >= 0x80)
            return false;
    return true;
}

// The form a police file's lines have: which line holds the header with
// "p1", or an XML document.
enum class TPolForm { Unknown, Single, Detail, Xml };

QByteArrayView withoutBom(QByteArrayView Line)
{
    return Line.startsWith("\xEF\xBB\xBF") ? Line.sliced(3) : Line;
}

TPolForm formOf(const QList<QByteArray>& Lines)
{
    const auto hasId = [&Lines](int Index) {
        if (Index >= Lines.size())
            return false;
        const QByteArrayView line = withoutBom(Lines[Index]);
        for (qsizetype from = 0;;) {
            const qsizetype end = line.indexOf(';', from);
            const QByteArrayView piece = trimBytes(line.sliced(from, (end < 0 ? line.size() : end) - from));
            if (piece.compare("p1", Qt::CaseInsensitive) == 0)
                return true;
            if (end < 0)
                return false;
            from = end + 1;
        }
    };
    for (const QByteArray& line : Lines) {
        const QByteArrayView first = trimBytes(withoutBom(line));
        if (first.isEmpty())
            continue;
        if (first.startsWith("<?xml") || first.startsWith("<Workbook"))
            return TPolForm::Xml;
        break;
    }
    // The header on line 4 makes the detail form whatever the lines before
    // hold; one on line 1 alone the single file's.
    if (hasId(cDetailHeaderLine - 1))
        return TPolForm::Detail;
    if (hasId(0))
        return TPolForm::Single;
    return TPolForm::Unknown;
}

// The form judged from the file's first lines only: the rows are read
// afterwards line by line, never held whole.
TPolForm formOfFile(const QString& FileName)
{
    QList<QByteArray> head;
    bool content = false;
    forEachLine(FileName, [&](QByteArrayView Line, int) {
        head << Line.toByteArray();
        content = content || !trimBytes(withoutBom(Line)).isEmpty();
        return head.size() < cDetailHeaderLine || !content;
    });
    return formOf(head);
}

bool readPolTextGrid(const QString& FileName, TPolGrid& Grid, TPolInputError& Error)
{
    Grid = TPolGrid();
    // A file of the other form is named as such, not by what its lines
    // then seem to lack.
    switch (formOfFile(FileName)) {
    case TPolForm::Single:
        Error = errorAt(FileName, lineWhere(1), msgDetailGotSingle);
        return false;
    case TPolForm::Xml:
        Error = errorAt(FileName, lineWhere(1), msgDetailGotXml);
        return false;
    default:
        break;
    }
    bool refused = false;
    const bool read = forEachLine(FileName, [&](QByteArrayView Line, int Number) {
        if (Number < cDetailHeaderLine || !Line.contains(';'))
            return true;
        qsizetype from = 0;
        for (;;) {
            qsizetype end = Line.indexOf(';', from);
            const bool last = end < 0;
            if (last)
                end = Line.size();
            const QByteArrayView piece = trimBytes(Line.sliced(from, end - from));
            if (isAscii(piece)) {
                Grid.AppendCell(piece);
            } else {
                QString text;
                if (!decodeUtf8(piece.toByteArray(), text)) {
                    Error = errorAt(FileName, lineWhere(Number), msgNotUtf8);
                    refused = true;
                    return false;
                }
                // Stored as its text is, a byte-order mark it began with left out.
                Grid.AppendCell(text.toUtf8());
            }
            if (last)
                break;
            from = end + 1;
        }
        Grid.EndRow();
        Grid.Lines << Number;
        return true;
    });
    if (!read || refused) {
        Grid = TPolGrid();
        if (!read)
            Error = {cPolErrOpen + FileName};
        return false;
    }
    Grid.Squeeze();
    return true;
}

// Which bytes of windows-1250 stand for a blank, as the trimming of a text
// counts them.
const std::array<bool, 256>& ansiBlanks()
{
    static const std::array<bool, 256> blanks = [] {
        std::array<bool, 256> b{};
        for (int i = 0; i < 256; ++i)
            b[size_t(i)] = QChar(AnsiByteToChar(uint8_t(i))).isSpace();
        return b;
    }();
    return blanks;
}

// Bytes of windows-1250 without the blanks at both ends, as the text they
// stand for would be trimmed.
QByteArrayView trimAnsi(QByteArrayView B)
{
    const std::array<bool, 256>& blank = ansiBlanks();
    qsizetype from = 0;
    qsizetype to = B.size();
    while (from < to && blank[uint8_t(B[from])])
        ++from;
    while (to > from && blank[uint8_t(B[to - 1])])
        --to;
    return B.sliced(from, to - from);
}

bool readPolSingleFile(const QString& FileName, TPolGrid& Grid, TPolInputError& Error)
{
    Grid = TPolGrid();
    switch (formOfFile(FileName)) {
    case TPolForm::Detail:
        Error = errorAt(FileName, lineWhere(cDetailHeaderLine), msgSingleGotDetail);
        return false;
    case TPolForm::Xml:
        Error = errorAt(FileName, lineWhere(1), msgSingleGotXml);
        return false;
    default:
        break;
    }
    bool refused = false;
    qsizetype width = 0;
    std::vector<QByteArrayView> pieces;
    const bool read = forEachLine(FileName, [&](QByteArrayView Line, int Number) {
        if (Number == 1) {
            const QByteArray header = Line.toByteArray();
            if (header.startsWith("\xEF\xBB\xBF") || looksUtf8(header)) {
                Error = errorAt(FileName, lineWhere(1), msgSingleUtf8);
                refused = true;
                return false;
            }
            const QStringList names =
                SplitPolLine(AnsiToWideStr(ConvertCodePage(header, cpPcLatin2, cpWin1250)), false);
            width = names.size();
            Grid.AppendRow(names);
            Grid.Lines << 1;
            return true;
        }
        // The line is read as its windows-1250 text trimmed would be; a
        // byte of that code page is one character, so cutting the bytes at
        // ";" is cutting the text.
        const QByteArrayView line = trimAnsi(Line);
        if (line.isEmpty())
            return true;
        pieces.clear();
        for (qsizetype from = 0;;) {
            const qsizetype end = line.indexOf(';', from);
            if (end < 0) {
                pieces.push_back(line.sliced(from));
                break;
            }
            pieces.push_back(line.sliced(from, end - from));
            from = end + 1;
        }
        // A closing ";" ends the line rather than opening a field, unless
        // the field after it is the header's last one, left empty.
        if (qsizetype(pieces.size()) > width && pieces.size() > 1 && pieces.back().isEmpty())
            pieces.pop_back();
        for (const QByteArrayView piece : pieces) {
            const QByteArrayView cell = trimAnsi(piece);
            if (isAscii(cell))
                Grid.AppendCell(cell);
            else
                Grid.AppendCell(AnsiDecode(cell).toUtf8());
        }
        Grid.EndRow();
        Grid.Lines << Number;
        return true;
    });
    if (!read) {
        Grid = TPolGrid();
        Error = {cPolErrOpen + FileName};
        return false;
    }
    if (refused) {
        Grid = TPolGrid();
        return false;
    }
    Grid.Squeeze();
    return true;
}

bool readPolXmlGrid(const QString& FileName, TPolGrid& Grid, int& TableNodes, TPolInputError& Error)
{
    Grid = TPolGrid();
    Grid.Xml = true;
    TableNodes = 0;
    QFile file(FileName);
    if (!IsRegularInputFile(FileName) || !file.open(QIODevice::ReadOnly)) {
        Error = {cPolErrOpen + FileName};
        return false;
    }
    const QByteArray bytes = file.readAll();
    // The parser reads past bytes that are no UTF-8 and stores "?" for
    // them; the spreadsheet is refused as the text files are.
    const QString encoding = xmlDeclaredEncoding(bytes);
    if (encoding.isEmpty() || encoding == QLatin1String("utf-8") || encoding == QLatin1String("utf8")) {
        if (const int bad = firstNonUtf8Line(bytes)) {
            Error = errorAt(FileName, lineWhere(bad), msgNotUtf8);
            return false;
        }
    }
    TXmlDocument document;
    if (!document.LoadFromBytes(bytes) || !document.DocumentElement()) {
        QString reason;
        const int line = xmlFaultLine(bytes, reason);
        Error = errorAt(FileName, lineWhere(line), Format(msgTruncatedXml, {reason.isEmpty() ? cPolErrFormat : reason}));
        return false;
    }
    const IXmlNodePtr sheet = firstChild(document.DocumentElement(), QStringLiteral("Worksheet"));
    const IXmlNodePtr table = firstChild(sheet, QStringLiteral("Table"));
    if (!table || StrToIntDefDec(spreadsheetAttribute(table, QStringLiteral("ExpandedColumnCount")).toString(), 0) == 0) {
        Error = {cPolErrFormat + Format(cPolErrAt, {FileName, QStringLiteral("tabulka")})};
        return false;
    }
    TableNodes = table->ChildCount();
    int rowNumber = 0;
    for (int i = 0; i < table->ChildCount(); ++i) {
        const IXmlNodePtr row = table->GetChildNodes(i);
        if (!row || localName(row->Name()).compare(QStringLiteral("Row"), Qt::CaseInsensitive) != 0)
            continue;
        // A Row may skip empty rows before it; the count follows it.
        const QString rowText = spreadsheetAttribute(row, QStringLiteral("Index")).toString();
        const int64_t rowIndex = tooLongNumber(rowText.trimmed()) ? std::numeric_limits<int64_t>::max()
                                                                   : StrToInt64DefDec(rowText.trimmed(), 0);
        const int64_t nextRow = rowIndex > rowNumber ? rowIndex : int64_t(rowNumber) + 1;
        if (nextRow > cMaxXmlRow) {
            Error = errorAt(FileName, QStringLiteral("za řádkem tabulky ") + QString::number(rowNumber),
                            Format(msgRowBeyond, {rowText.isEmpty() ? QString::number(nextRow) : rowText, cMaxXmlRow}));
            Grid = TPolGrid();
            return false;
        }
        rowNumber = int(nextRow);
        QStringList cells;
        for (int c = 0; c < row->ChildCount(); ++c) {
            const IXmlNodePtr cell = row->GetChildNodes(c);
            if (!cell || localName(cell->Name()).compare(QStringLiteral("Cell"), Qt::CaseInsensitive) != 0)
                continue;
            // ss:Index names the cell's column from 1; cells before it that
            // the row leaves out are empty.
            const QString indexText = spreadsheetAttribute(cell, QStringLiteral("Index")).toString();
            int index = 0;
            if (!indexText.isEmpty()) {
                // A number beyond any column, however written, is the same fault.
                const QString digits = indexText.trimmed();
                const int64_t wide = StrToInt64DefDec(digits, 0);
                if (wide > cMaxXmlColumn || tooLongNumber(digits)) {
                    Error = errorAt(FileName,
                                    QStringLiteral("řádek tabulky ") + QString::number(rowNumber) +
                                        QStringLiteral(", sloupec ") + QString::number(cells.size() + 1),
                                    Format(msgCellBeyond, {indexText, cMaxXmlColumn}));
                    Grid = TPolGrid();
                    return false;
                }
                index = int(wide);
            }
            while (index > 0 && cells.size() < index - 1)
                cells << QString();
            QString value;
            const IXmlNodePtr data = cell->ChildCount() > 0 ? cell->GetChildNodes(0) : nullptr;
            if (data && localName(data->Name()).compare(QStringLiteral("Data"), Qt::CaseInsensitive) == 0 &&
                !data->Value().isNull())
                value = data->Value().toString();
            cells << value;
        }
        Grid.AppendRow(cells);
        Grid.Lines << rowNumber;
    }
    Grid.Squeeze();
    return true;
}

} // namespace

bool ReadPolTextGrid(const QString& FileName, TPolGrid& Grid, TPolInputError& Error)
{
    return guardedRead(FileName, Grid, Error, [&] { return readPolTextGrid(FileName, Grid, Error); });
}

bool ReadPolSingleFile(const QString& FileName, TPolGrid& Grid, TPolInputError& Error)
{
    return guardedRead(FileName, Grid, Error, [&] { return readPolSingleFile(FileName, Grid, Error); });
}

bool ReadPolXmlGrid(const QString& FileName, TPolGrid& Grid, int& TableNodes, TPolInputError& Error)
{
    TableNodes = 0;
    return guardedRead(FileName, Grid, Error, [&] { return readPolXmlGrid(FileName, Grid, TableNodes, Error); });
}

// ---------------------------------------------------------------- checks


namespace {

bool checkPolGrid(const QString& FileName, const TPolGrid& Grid, TPolInput Input, TPolInputError& Error)
{
    if (Grid.IsEmpty()) {
        Error = {msgEmptyFile + Format(QStringLiteral("<BR>Soubor: <I>%s</I>"), {FileName})};
        return false;
    }
    TFaultList faults(FileName);
    const auto fault = [&faults](const QString& Where, const QString& What) { faults.Add(Where, What); };
    const TPolColumns columns(Grid.Header());
    bool keyMissing = false;
    for (const QString& name : requiredColumns(Input))
        if (!columns.Has(name)) {
            fault(Grid.Where(0), Format(msgMissingColumn, {name}));
            keyMissing = true;
        }
    const int width = int(Grid.Header().size());
    const QList<int> key = keyMissing ? QList<int>() : keyColumns(Input, columns);
    QHash<QString, int> seen;
    const int dateColumn =
        Input == TPolInput::Accidents || Input == TPolInput::Single ? columns.ColumnIndex(colDate) : -1;
    // The decimal items: the coordinates of the point and the kilometre.
    QList<std::tuple<int, QString, double>> decimals;
    const auto decimal = [&](const char* Name, double Limit) {
        const QString name = QString::fromLatin1(Name);
        if (columns.Has(name))
            decimals.append({columns.ColumnIndex(name), name, Limit});
    };
    if (Input == TPolInput::Single)
        for (const char* name : {"x", "y"})
            decimal(name, MaxStoredMapCoord);
    if (Input == TPolInput::Accidents) {
        for (const char* name : {"a", "b", "d", "e", "f", "g"})
            decimal(name, MaxStoredMapCoord);
        decimal("p38", cPolMaxKilometre);
    }
    QList<QPair<int, QString>> amounts;
    for (const TAmountColumn& a : amountColumns)
        if (a.Input == Input && columns.Has(QString::fromLatin1(a.Name)))
            amounts.append({columns.ColumnIndex(QString::fromLatin1(a.Name)), QString::fromLatin1(a.Name)});
    QList<QPair<int, QString>> smalls;
    for (const QString& name : smallColumns(Input))
        if (columns.Has(name))
            smalls.append({columns.ColumnIndex(name), name});

    for (int r = 1; r < Grid.Count(); ++r) {
        const int cells = Grid.CellCount(r);
        // An XML row is as long as its last cell; only text lines are cut.
        if (!Grid.Xml && cells < width) {
            fault(Grid.Where(r), Format(msgTruncatedLine, {cells, width}));
            continue;
        }
        // A field beyond the header's is a separator inside a cell or two
        // lines run together: every field after it would be read as the
        // next column's. Empty fields there are a closing ";".
        if (!Grid.Xml && cells > width) {
            bool beyond = false;
            for (int c = width; c < cells && !beyond; ++c)
                beyond = !Grid.Cell(r, c).isEmpty();
            if (beyond) {
                fault(Grid.Where(r), Format(msgLongLine, {cells, width}));
                continue;
            }
        }
        if (!key.isEmpty()) {
            QStringList parts;
            for (const int k : key)
                parts << Grid.Cell(r, k).trimmed();
            if (!parts.first().isEmpty()) {
                const QString k = fold(parts.join(QLatin1Char('/')));
                const auto first = seen.constFind(k);
                if (first != seen.cend())
                    fault(Grid.Where(r), Format(msgDuplicate, {parts.join(QLatin1Char('/')), Grid.Where(*first)}));
                else
                    seen.insert(k, r);
            }
        }
        if (dateColumn >= 0) {
            const QString text = Grid.Cell(r, dateColumn);
            if (!ParsePolDate(text, Grid.Xml ? TPolDateForm::Xml : TPolDateForm::Text))
                fault(Grid.Where(r), Format(msgBadDate, {text, colDate}));
        }
        for (const auto& [column, name, limit] : decimals) {
            const QString text = Grid.Cell(r, column).trimmed();
            if (!PolDecimalFits(text, limit))
                fault(Grid.Where(r), Format(msgBadDecimal, {text, name}));
        }
        for (const auto& [column, name] : amounts) {
            // The value is stored as hundredths in 32 bits: it is compared
            // with the bounds before it is multiplied, and digits beyond any
            // 64-bit number are out of range too.
            constexpr int64_t maxAmount = std::numeric_limits<int32_t>::max() / 100;
            constexpr int64_t minAmount = std::numeric_limits<int32_t>::min() / 100;
            const QString text = Grid.Cell(r, column).trimmed();
            const int64_t value = StrToInt64DefDec(text, 0);
            if (value > maxAmount || value < minAmount || tooLongNumber(text))
                fault(Grid.Where(r), Format(msgBadAmount, {text, name}));
        }
        for (const auto& [column, name] : smalls) {
            const QString text = Grid.Cell(r, column).trimmed();
            if (!PolFitsInt16(text) || tooLongNumber(text))
                fault(Grid.Where(r), Format(msgBadAmount, {text, name}));
        }
    }
    return faults.Passed(Error);
}

} // namespace

bool CheckPolGrid(const QString& FileName, const TPolGrid& Grid, TPolInput Input, TPolInputError& Error)
{
    // A header of millions of names is checked as far as the memory holds.
    return guardedMemory(FileName, Error, [&] { return checkPolGrid(FileName, Grid, Input, Error); });
}
