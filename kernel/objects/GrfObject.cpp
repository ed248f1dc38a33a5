/*
 * Keeps the state shared by the map objects, such as styles, labels, application data, links and
 * identifier history, and turns it into stored bytes and back. Saving goes from SaveToData or
 * SaveToStream through SaveToDataDyn, which writes a tag and a body for each section that
 * EntityExist reports. Loading runs the other way through LoadFromDataDyn and ReadSection, which
 * also accept older section versions. Display and description bodies are delegated to SaveDisplay,
 * LoadDisplay and their description counterparts. The writer and the reader of a section must
 * agree field by field, because sections carry no length by which an unknown one could be skipped.
 */
#include "kernel/objects/GrfObject.h"

#include "kernel/base/CommonTypes.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapUnits.h"
#include "kernel/objects/ObjSectionIO.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

// Label moves are stored shifted by this many metres, so that a move of
// either sign fits an unsigned integer of millimetres.
constexpr double LabelMoveShift = 1000000.0;
// The largest value an unsigned 32-bit field holds.
constexpr double MaxStoredUInt = 4294967295.0;
// Smallest stored sizes of one item, for checking counts before allocating:
// a label is theme, text length, move, rotation and show; a style theme and
// name length; a link its length; an identifier its packed size.
constexpr int64_t MinLabelSize = 4 + 4 + 8 + 4 + 1;
// These are lower bounds, reached when every text in the item is empty. A count that passes the
// check can therefore still run out of data later, which then ends in a short read.
constexpr int64_t MinStyleSize = 4 + 4;
constexpr int64_t MinLinkSize = 4;
constexpr int64_t MinAnsiLinkSize = 1;

const char* const ReadErrorText = "neznámá chyba při čtení sekce ";

// Raised when the Dyn data end inside a value; the section loop turns it
// into the error of the section being read.
KARBO_DECLARE_EXCEPTION(EDynShortRead, Exception)
[[noreturn]] void DynShortRead() { throw EDynShortRead(QStringLiteral("neočekávaný konec dat")); }
// A failed write is raised as EObjectWriteError directly, while a short read has its own type
// because the section loop must first add the section name.
[[noreturn]] void DynShortWrite() { throw EObjectWriteError(QStringLiteral("zápis do proudu selhal")); }

// value × 1000 rounded half to even, which must fit an unsigned 32-bit field.
uint32_t StoredMillimetres(double Value, const char* What)
{
    int64_t r = 0;
    // The negative check matters because the cast below would turn -1 into 4294967295. The largest
    // value that passes is 4294967.295.
    if (!Thousandths(Value, r) || r < 0 || r > int64_t(MaxStoredUInt))
        throw EObjectWriteError(QString::fromUtf8(What) + QStringLiteral(" mimo ukládaný rozsah (")
                                + QString::number(Value, 'f', 3) + u')');
    return uint32_t(r);
}

// Map-plane millimetres of a rectangle corner value; a value beyond the
// unsigned range keeps its low 32 bits, as the record field always did.
uint32_t RectMillimetres(double Value)
{
    int64_t r = 0;
    Thousandths(Value, r);
    // The cast wraps instead of failing, so -0.001 is kept as 4294967295. Unlike StoredMillimetres
    // this never throws.
    return uint32_t(r);
}

// The lines of a text as a string list holds them: split at CR LF, CR or LF,
// no empty line after a final break.
QStringList TextToLines(const QString& Text)
{
    // For example "a", CR LF, CR LF, "b" gives the three lines "a", "" and "b": the second break
    // closes an empty line, and the rest after the last break is added at the end.
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = Text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = Text.at(i);
        if (c == u'\r' || c == u'\n') {
            lines.append(Text.mid(start, i - start));
            // CR LF counts as one break. Without this step the LF would close an extra empty line.
            if (c == u'\r' && i + 1 < n && Text.at(i + 1) == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.append(Text.mid(start));
    return lines;
}

// The list's text: every item followed by CR LF.
QString LinesToText(const QStringList& Lines)
{
    // The break after the last item lets TextToLines give back a trailing empty item. An item that
    // itself contains a break comes back as several items.
    QString text;
    for (const QString& line : Lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

QString VersionError(const char* What, int Version)
{
    return QString::fromUtf8(What) + QStringLiteral(" (") + QString::number(Version) + u')';
}

} // namespace

// The reader calls DynShortRead when the data run out, and that function throws, so the section
// code reads value after value without testing each one.
TStreamReader DynReader(IStream& Data) { return TStreamReader(Data, &DynShortRead); }
TStreamWriter DynWriter(IStream& Data) { return TStreamWriter(Data, &DynShortWrite); }

void WriteUtf16Text(TStreamWriter& W, const QString& Text)
{
    // The length counts 16-bit units, not bytes or characters: a text of three units takes 4 + 6 =
    // 10 bytes.
    W.I32(int32_t(Text.size()));
    if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
        // On a little-endian machine the units in memory already have the stored byte order and go
        // out in one block; otherwise each one is written as a number.
        W.Bytes(Text.utf16(), int64_t(Text.size()) * 2);
    } else {
        for (QChar c : Text)
            W.U16(c.unicode());
    }
}

QString ReadUtf16Text(TStreamReader& R)
{
    // Held in 64 bits so that doubling the largest stored length cannot overflow in the check
    // below.
    const int64_t n = R.I32();
    // The length comes from stored data: checked before anything is allocated.
    if (n < 0 || n * 2 > R.Left())
        DynShortRead();
    return R.Utf16(n);
}

// The name goes into error and warning texts. A tag without a name gives empty text, so it must
// not be used to tell whether a tag is valid.
QString DynSectionName(uint8_t Tag)
{
    switch (Tag) {
    case dynStyles: return QStringLiteral("tabulka aplikovaných stylů");
    case dynDisplay: return QStringLiteral("zobrazovaci atributy");
    case dynDescription: return QStringLiteral("popisy tvaru");
    case dynTableExtDb: return QStringLiteral("externí databáze");
    case dynOldText: return QStringLiteral("bývalý textovy popis");
    case dynLabels: return QStringLiteral("textova popiska");
    case dynAppData: return QStringLiteral("aplikační data");
    case dynNVData: return QStringLiteral("data NV objektů");
    case dynGid: return QStringLiteral("GID");
    case dynLabelDisplay: return QStringLiteral("zobrazení textové popisky");
    case dynIdtHistory: return QStringLiteral("historie identifikátoru");
    case dynCrossOut: return QStringLiteral("přeškrtnutí");
    case 251: return QStringLiteral("FB");
    case 252: return QStringLiteral("FC");
    case 253: return QStringLiteral("FD");
    case dynEnd: return QStringLiteral("Koncová značka");
    default: return QString();
    }
}

// ---- map object -----------------------------------------------------------

void TGrfObject::Clear()
{
    // LoadFromData clears the object before reading. This is what gives a section left out of the
    // data its default value, so a new stored field needs its default set here too.
    TMapObject::Clear();
    FExpireTime = NeverExpireTime;
    FStore1 = 0;
    FStore2 = 0;
    FTableExtDb.clear();
    FBodyDraw = true;
    FLabelDraw = true;
    FLabels.clear();
    FLabelDisplay = DefaultLabelDisplay;
    FAppData.clear();
    FGid = 0;
    FIdtHistory.clear();
    FDefinition = gdObject;
    FStyles.clear();
    ClearDisplay();
    ClearDescription();
    FCrossOut = DefaultCrossOut;
}

// The values are taken through the getters of IGrfObject, so the source may be any class with that
// interface, not just a TGrfObject. Display and description are not copied at this level.
void TGrfObject::Assign(const IMapObject& Source)
{
    TMapObject::Assign(Source);
    const auto* src = dynamic_cast<const IGrfObject*>(&Source);
    if (!src)
        throw EIntfCastError(QStringLiteral("Interface not supported"));
    FExpireTime = src->GetExpireTime();
    FStore1 = src->GetStore1();
    FStore2 = src->GetStore2();
    FBodyDraw = src->GetBodyDraw();
    FLabelDraw = src->GetLabelDraw();
    FTableExtDb.clear();
    for (int i = 0; i < src->GetTableExtDbCount(); ++i)
        FTableExtDb.append(src->GetTableExtDbLink(i));
    FAppData.clear();
    for (int i = 0; i < src->GetAppDataCount(); ++i)
        FAppData.append(src->GetAppDataFromIndex(i));
    FGid = src->GetGid();
    FIdtHistory = src->GetIdtHistory();
    FDefinition = src->GetDefinition();
    FLabels = src->GetLabels();
    FLabelDisplay = src->GetLabelDisplay();
    FStyles = src->GetStyles();
    FCrossOut = src->GetCrossOut();
}

IMapObjectPtr TGrfObject::Duplicate() const
{
    IMapObjectPtr copy = TMapObject::Duplicate();
    if (auto* g = dynamic_cast<TGrfObject*>(copy.get())) {
        // These four fields have no section in the stored form, so they are carried over by hand
        // on top of what the base class copies.
        g->FBodyDraw = FBodyDraw;
        g->FLabelDraw = FLabelDraw;
        g->FDefinition = FDefinition;
        g->FAttributeApplyStyle = FAttributeApplyStyle;
    }
    return copy;
}

// ---- stored forms -----------------------------------------------------------

bool TGrfObject::HasLabels() const
{
    // Kinds outside this list never get a label or label display section from EntityExist, even
    // when their fields are filled.
    switch (GetKind()) {
    case 1: case 2: case 3: case 5: case 7: case 8: case 9:
        return true;
    default:
        return false;
    }
}

// Decides which sections are stored; what is left out must be what Clear restores. The end mark
// always exists, so the data are always closed. dynNVData and dynOldText fall to the default
// branch and are therefore read from older data but not written here.
bool TGrfObject::EntityExist(uint8_t Tag)
{
    switch (Tag) {
    case dynStyles: return !FStyles.isEmpty();
    case dynDisplay: return ExistDisplay();
    case dynDescription: return ExistDescription();
    case dynTableExtDb: return !FTableExtDb.isEmpty();
    case dynLabels: return HasLabels() && !FLabels.isEmpty();
    case dynAppData: return !FAppData.isEmpty();
    case dynGid: return FGid != 0;
    case dynLabelDisplay: return HasLabels() && !(FLabelDisplay == DefaultLabelDisplay);
    case dynIdtHistory: return !FIdtHistory.isEmpty();
    // The kind alone decides: width, colour and opacity of a cross-out of kind ckNone are not
    // stored.
    case dynCrossOut: return FCrossOut.Kind != ckNone;
    case dynEnd: return true;
    default: return false;
    }
}

void TGrfObject::SaveToDataDyn(IStream& Data)
{
    // The order in which sections are stored. dynEnd must stay last, because the reader stops at
    // it and would not see anything behind it.
    static constexpr uint8_t Order[] = {dynNVData,   dynDescription,  dynStyles, dynDisplay,    dynCrossOut, dynLabels,
                                        dynLabelDisplay, dynAppData, dynTableExtDb, dynIdtHistory, dynGid,    dynEnd};
    TStreamWriter W = DynWriter(Data);
    for (uint8_t tag : Order) {
        if (!EntityExist(tag))
            continue;
        W.U8(tag);
        // Both W and Data are passed on, as some bodies are written through the writer and others
        // straight to the stream. They share one position, so the bytes must reach the stream in
        // the order of the calls.
        WriteSection(tag, W, Data);
    }
}

// Apart from display and description, whose bodies are written elsewhere, each body starts with a
// version byte by which ReadSection picks the layout. Changing a layout means writing a new
// version number and keeping the branch for the old one. The end mark has no body and falls to the
// default branch.
void TGrfObject::WriteSection(uint8_t Tag, TStreamWriter& W, IStream& Data)
{
    switch (Tag) {
    case dynDisplay:
        SaveDisplay(Data);
        break;
    case dynDescription:
        SaveDescription(Data);
        break;
    case dynStyles:
        W.U8(1);
        W.I32(int32_t(FStyles.size()));
        for (const TGrfStyle& s : FStyles) {
            W.I32(s.Theme);
            WriteUtf16Text(W, s.Style);
        }
        break;
    case dynCrossOut:
        W.U8(0);
        W.U8(FCrossOut.Kind);
        W.F64(FCrossOut.LineWidth.Size);
        W.U8(FCrossOut.LineWidth.Units);
        W.U16(FCrossOut.LineColor);
        W.U8(FCrossOut.LineOpacity);
        break;
    case dynLabels:
        WriteLabels(W);
        break;
    case dynLabelDisplay:
        WriteLabelDisplay(W);
        break;
    case dynAppData:
        W.U8(1);
        WriteUtf16Text(W, LinesToText(FAppData));
        break;
    case dynTableExtDb:
        // The count is stored in 16 bits; 65536 links would be written as 0 and the reader would
        // take the first link's text for the next tag.
        if (FTableExtDb.size() > 0xFFFF)
            throw EObjectWriteError(QStringLiteral("příliš mnoho externích odkazů"));
        W.U8(1);
        W.U16(uint16_t(FTableExtDb.size()));
        for (const QString& link : FTableExtDb)
            WriteUtf16Text(W, link);
        break;
    case dynIdtHistory: {
        if (FIdtHistory.size() > 0xFFFF)
            throw EObjectWriteError(QStringLiteral("příliš dlouhá historie identifikátoru"));
        W.U8(0);
        W.U16(uint16_t(FIdtHistory.size()));
        uint8_t packed[TGrfIdt::StoredSize];
        for (const TGrfIdt& idt : FIdtHistory) {
            idt.WriteTo(packed);
            W.Bytes(packed, TGrfIdt::StoredSize);
        }
        break;
    }
    case dynGid:
        W.U8(0);
        W.I64(FGid);
        break;
    default:
        break;
    }
}

void TGrfObject::WriteLabels(TStreamWriter& W)
{
    // An empty label that stands where a new one would is not worth storing;
    // a hidden one is, since hiding is a choice.
    FLabels.removeIf([](const TGrfLabel& l) {
        // The theme is not compared, so such a label is dropped whatever theme it belongs to. The
        // labels are removed from the object itself, not just from the output.
        return l.Text.isEmpty() && l.Move == TMapCoordF() && l.Rotation == 0.0f && l.Show;
    });
    // The count may be 0 here: EntityExist saw labels before the removal and the tag is already
    // written. The section then reads back as an empty list.
    W.U8(4);
    W.I32(int32_t(FLabels.size()));
    for (const TGrfLabel& l : FLabels) {
        W.I32(l.Theme);
        WriteUtf16Text(W, l.Text);
        // Y is stored before X. A move of -12.345 m becomes 999987.655 after the shift and is
        // stored as 999987655. Moves from -1000000 m to 3294967.295 m fit; others throw.
        W.U32(StoredMillimetres(l.Move.Y + LabelMoveShift, "posun popisky"));
        W.U32(StoredMillimetres(l.Move.X + LabelMoveShift, "posun popisky"));
        // The bits of the float are stored as they are, so the rotation comes back exactly.
        W.U32(std::bit_cast<uint32_t>(l.Rotation));
        W.U8(l.Show ? 1 : 0);
    }
}

void TGrfObject::WriteLabelDisplay(TStreamWriter& W) const
{
    const TTextCfg& c = FLabelDisplay;
    // ReadLabelDisplay must read the fields in this same order. Version 1 means the font name is
    // in UTF-16.
    W.U8(1);
    WriteUtf16Text(W, c.FontName);
    W.F64(c.Height.Size);
    W.U8(c.Height.Units);
    W.U8(uint8_t(c.FontStyles.ToMask()));
    W.U8(uint8_t(c.Justification.Horz));
    W.U8(uint8_t(c.Justification.Vert));
    W.U8(uint8_t(c.Rotation));
    W.F64(c.MoveY);
    W.F64(c.MoveX);
    W.U16(c.Color);
    W.U8(c.Opacity);
}

// Writes the same bytes as the label display section but without its tag, so the result is read by
// LoadLabelDisplay and not by the section loop.
void TGrfObject::SaveLabelDisplay(IStream& Data)
{
    TStreamWriter W = DynWriter(Data);
    WriteLabelDisplay(W);
}

void TGrfObject::LoadLabelDisplay(IStream& Data)
{
    TStreamReader R = DynReader(Data);
    ReadLabelDisplay(R);
}

void TGrfObject::RaiseSectionError() const
{
    throw EObjectReadError(QString::fromUtf8(ReadErrorText) + DynSectionName(FReadingTag));
}

// Guards the reserve calls against counts the data cannot hold. With 100 bytes left, 5 labels of
// at least 21 bytes need 105 and are refused, while 4 need 84 and pass. The product is formed in
// 64 bits and cannot overflow for the 32-bit and 16-bit counts used here.
int TGrfObject::CheckedCount(TStreamReader& R, int64_t Count, int64_t ItemSize) const
{
    if (Count < 0 || Count * ItemSize > R.Left())
        RaiseSectionError();
    return int(Count);
}

// An unknown value is replaced and logged instead of failing the whole object. Its byte has been
// consumed either way, so the fields after it are still read from the right place. Max is the
// highest valid value and itself accepted.
uint8_t TGrfObject::ReadEnum(TStreamReader& R, uint8_t Max, uint8_t Default, const char* Field) const
{
    const uint8_t b = R.U8();
    if (b <= Max)
        return b;
    WriteLogLineFmt(mtWrn, QStringLiteral("%s: value %d of %s in section %s is out of range; %d used"),
                    {ClassName(), int(b), Field, DynSectionName(FReadingTag), int(Default)});
    return Default;
}

void TGrfObject::ReadLabelDisplay(TStreamReader& R)
{
    const uint8_t version = R.U8();
    // Filled aside and assigned at the end, so an exception on the way leaves the previous label
    // display whole.
    TTextCfg c;
    if (version == 1)
        c.FontName = ReadUtf16Text(R);
    else if (version == 0)
        c.FontName = R.AnsiText32();
    else
        throw EObjectReadError(VersionError("neznámá verze atributů popisky", version));
    c.Height.Size = R.F64();
    c.Height.Units = TMapUnit(ReadEnum(R, muDynamic, DefaultLabelDisplay.Height.Units, "Height.Units"));
    c.FontStyles = TMapFontStyles::FromMask(R.U8());
    c.Justification.Horz =
        THorzJustification(ReadEnum(R, jhRight, DefaultLabelDisplay.Justification.Horz, "Justification.Horz"));
    c.Justification.Vert =
        TVertJustification(ReadEnum(R, jvBottom, DefaultLabelDisplay.Justification.Vert, "Justification.Vert"));
    c.Rotation = TSymbolRotation(ReadEnum(R, srNone, DefaultLabelDisplay.Rotation, "Rotation"));
    c.MoveY = R.F64();
    c.MoveX = R.F64();
    c.Color = R.U16();
    c.Opacity = R.U8();
    FLabelDisplay = c;
}

void TGrfObject::LoadFromDataDyn(IStream& Data)
{
    TStreamReader R = DynReader(Data);
    // If the data end before the first tag, the error names the end mark. Later the field keeps
    // the section read last, so data ending between two sections are reported under the one
    // before.
    FReadingTag = dynEnd;
    try {
        for (;;) {
            const uint8_t tag = R.U8();
            if (tag == dynEnd)
                return;
            if (tag < dynStyles || tag > dynCrossOut)
                throw EObjectReadError(QStringLiteral("neznámý druh ToC"));
            FReadingTag = tag;
            ReadSection(tag, R, Data);
        }
    } catch (const EDynShortRead&) {
        // Short reads alone are converted here; errors that already carry their own text, such as
        // an unknown version, pass on to the caller unchanged.
        RaiseSectionError();
    }
}

// Reads one body and must consume exactly its bytes, since the next byte is taken as a tag. Lists
// are built in a local variable and replace the field once complete, so a section that occurs
// twice leaves the later contents.
void TGrfObject::ReadSection(uint8_t Tag, TStreamReader& R, IStream& Data)
{
    // Objects stored at version 0.0 carry no version byte in their oldest
    // sections.
    const bool unversioned = FVersion.IsNull();
    switch (Tag) {
    case dynStyles: {
        // Styles have a version byte even in objects of version 0.0, as do the identifier history,
        // GID, label display and cross-out. Here version 0 holds the names in ANSI and version 1
        // in UTF-16.
        const uint8_t version = R.U8();
        if (version > 1)
            throw EObjectReadError(VersionError("neznámá verze stylu", version));
        const int n = CheckedCount(R, R.I32(), MinStyleSize);
        TGrfStyles styles;
        styles.reserve(n);
        for (int i = 0; i < n; ++i) {
            TGrfStyle s;
            s.Theme = R.I32();
            s.Style = version == 1 ? ReadUtf16Text(R) : R.AnsiText32();
            styles.append(s);
        }
        FStyles = styles;
        break;
    }
    case dynDisplay:
        LoadDisplay(Data);
        break;
    case dynDescription:
        LoadDescription(Data);
        break;
    case dynTableExtDb: {
        const uint8_t version = unversioned ? 0 : R.U8();
        if (version > 1)
            throw EObjectReadError(VersionError("neznámá verze tabulky ext. db.", version));
        // The smallest link depends on the version: 4 bytes of length for a UTF-16 text, 1 byte
        // for an ANSI text.
        const int n = CheckedCount(R, R.U16(), version == 1 ? MinLinkSize : MinAnsiLinkSize);
        tTableExtDb links;
        links.reserve(n);
        for (int i = 0; i < n; ++i)
            links.append(version == 1 ? ReadUtf16Text(R) : R.AnsiText8());
        FTableExtDb = links;
        break;
    }
    case dynOldText: {
        if (!unversioned)
            R.U8();
        // The text is not kept, but its bytes have to be passed over to reach the next tag.
        R.Bytes(int64_t(R.I32()));
        break;
    }
    case dynLabels: {
        const uint8_t version = unversioned ? 0 : R.U8();
        TGrfLabels labels;
        auto readMove = [&R](TGrfLabel& l) {
            // Undoes the shift of WriteLabels: 999987655 gives 999987.655 - 1000000 = -12.345 m.
            l.Move.Y = R.U32() / 1000.0 - LabelMoveShift;
            l.Move.X = R.U32() / 1000.0 - LabelMoveShift;
        };
        switch (version) {
        case 0:
        case 1: {
            // The old layouts hold a single label without a theme, so the theme comes from the
            // empty label, and in versions 0 and 1 the show flag as well.
            TGrfLabel l = EmptyGrfLabel;
            // In these versions the move is a pair of plain floats, without the shift and the
            // millimetres used from version 2 on.
            l.Move.Y = std::bit_cast<float>(R.U32());
            l.Move.X = std::bit_cast<float>(R.U32());
            l.Rotation = std::bit_cast<float>(R.U32());
            l.Text = R.AnsiText8();
            if (version == 0)
                R.AnsiText8();
            labels.append(l);
            break;
        }
        case 2: {
            TGrfLabel l = EmptyGrfLabel;
            readMove(l);
            l.Rotation = std::bit_cast<float>(R.U32());
            l.Text = R.AnsiText32();
            l.Show = R.U8() != 0;
            labels.append(l);
            break;
        }
        case 3:
        case 4: {
            // Versions 3 and 4 share one layout with any number of labels and differ just in how
            // the text is encoded.
            const int n = CheckedCount(R, R.I32(), MinLabelSize);
            labels.reserve(n);
            for (int i = 0; i < n; ++i) {
                TGrfLabel l;
                l.Theme = R.I32();
                l.Text = version == 4 ? ReadUtf16Text(R) : R.AnsiText32();
                readMove(l);
                l.Rotation = std::bit_cast<float>(R.U32());
                l.Show = R.U8() != 0;
                labels.append(l);
            }
            break;
        }
        default:
            throw EObjectReadError(VersionError("neznámá verze popisky", version));
        }
        FLabels = labels;
        break;
    }
    case dynAppData: {
        const uint8_t version = unversioned ? 0 : R.U8();
        if (version > 1)
            throw EObjectReadError(VersionError("neznámá verze aplikačních dat", version));
        FAppData = TextToLines(version == 1 ? ReadUtf16Text(R) : R.AnsiText32());
        break;
    }
    // Both tags have the same layout and fill the identifier history; if both occur, the later one
    // in the data counts.
    case dynNVData:
    case dynIdtHistory: {
        const uint8_t version = R.U8();
        if (version != 0)
            throw EObjectReadError(VersionError("neznámá verze historie idt", version));
        const int n = CheckedCount(R, R.U16(), TGrfIdt::StoredSize);
        TGrfIdts idts;
        idts.reserve(n);
        uint8_t packed[TGrfIdt::StoredSize];
        for (int i = 0; i < n; ++i) {
            R.Bytes(packed, TGrfIdt::StoredSize);
            idts.append(TGrfIdt::ReadFrom(packed));
        }
        FIdtHistory = idts;
        break;
    }
    case dynGid: {
        const uint8_t version = R.U8();
        if (version != 0)
            throw EObjectReadError(VersionError("neznámá verze GID", version));
        FGid = R.I64();
        break;
    }
    case dynLabelDisplay:
        ReadLabelDisplay(R);
        break;
    case dynCrossOut: {
        const uint8_t version = R.U8();
        if (version != 0)
            throw EObjectReadError(VersionError("neznámá verze stylu", version));
        TCrossOut c;
        // An unknown kind or unit falls back to the default cross-out's value, with a warning, and
        // the rest of the section is still used.
        c.Kind = TCrossKind(ReadEnum(R, ckDoubleCross, DefaultCrossOut.Kind, "Kind"));
        c.LineWidth.Size = R.F64();
        c.LineWidth.Units = TMapUnit(ReadEnum(R, muDynamic, DefaultCrossOut.LineWidth.Units, "LineWidth.Units"));
        c.LineColor = R.U16();
        c.LineOpacity = R.U8();
        FCrossOut = c;
        break;
    }
    default:
        throw EObjectReadError(QStringLiteral("neznámý druh ToC"));
    }
}

// Library and standard exceptions do not leave this method: they are logged and Rec stays without
// the new data stream. Callers must check Rec.Data, as LoadFromData does when it refuses a record
// without it.
void TGrfObject::SaveToData(TGrfFileRec& Rec)
{
    Rec = TGrfFileRec();
    Rec.Idt = FIdt;
    try {
        const TMapRectF r = Rect(0);
        // Two corners cannot describe a turned rectangle, so with an angle the record keeps the
        // rectangle of an empty record.
        if (AngleIsNull(r.Angle)) {
            Rec.Rect.P1 = TMapCoordI(RectMillimetres(r.P1.Y), RectMillimetres(r.P1.X));
            Rec.Rect.P2 = TMapCoordI(RectMillimetres(r.P2.Y), RectMillimetres(r.P2.X));
        }
        Rec.History = FHistory;
        Rec.ExpireTime = FExpireTime;
        // The data are always written in the current layouts, so the record gets the current
        // version and not FVersion, which tells how the object was loaded.
        Rec.Version = CurrentObjectVersion;
        Rec.Store1 = FStore1;
        Rec.Store2 = FStore2;
        // The stream joins the record only when it is complete: a writer
        // must never store half an object.
        auto data = NewMemoryIStream();
        SaveToDataDyn(*data);
        Rec.Data = data;
    } catch (const Exception& e) {
        WriteLogLineFmt(mtErr, QStringLiteral("%s: Error in SaveToData (druh: %s; text: %s)"),
                        {ClassName(), GrfKindNames[Rec.Idt.Kind], e.Message()});
    } catch (const std::exception& e) {
        WriteLogLineFmt(mtErr, QStringLiteral("%s: Error in SaveToData (druh: %s; text: %s)"),
                        {ClassName(), GrfKindNames[Rec.Idt.Kind], QString::fromUtf8(e.what())});
    }
}

// False comes with the reason in LogText. The object is cleared before the kind is compared, so
// even a refused record wipes the previous contents.
bool TGrfObject::LoadFromData(const TGrfFileRec& Rec, QString& LogText)
{
    LogText.clear();
    Clear();
    if (Rec.Idt.Kind != GetKind()) {
        LogText = QStringLiteral("druh záznamu neodpová načítanému objektu");
        return false;
    }
    FIdt = Rec.Idt;
    FHistory = Rec.History;
    FExpireTime = Rec.ExpireTime;
    FVersion = Rec.Version;
    FStore1 = Rec.Store1;
    FStore2 = Rec.Store2;
    if (!CheckVersion(FVersion, LogText))
        return false;
    if (!Rec.Data) {
        LogText = QStringLiteral("dynamická část záznamu nenalezena");
        return false;
    }
    // A stream just filled by SaveToData stands at its end, so reading has to start by going back
    // to the beginning.
    Rec.Data->Seek(0, IStream::STREAM_SEEK_SET);
    return LoadDynReporting(*Rec.Data, QStringLiteral("chyba čtení objektu: "), LogText);
}

// The layout is the head, 8 + 4 + 4 bytes of expiry time and the two store values, then the
// sections. Unlike SaveToData, write errors reach the caller.
void TGrfObject::SaveToStream(IStream& Data)
{
    WriteStreamHead(Data);
    TStreamWriter W = DynWriter(Data);
    W.F64(FExpireTime);
    W.I32(FStore1);
    W.I32(FStore2);
    SaveToDataDyn(Data);
}

bool TGrfObject::LoadFromStream(IStream& Data, QString& LogText)
{
    LogText.clear();
    const uint8_t kind = GetKind();
    // The head has to be read before the kind is compared, because it fills FIdt, and before
    // CheckVersion, because it fills FVersion.
    ReadStreamHead(Data);
    if (FIdt.Kind != kind) {
        LogText = QStringLiteral("druh záznamu neodpová načítanému objektu");
        return false;
    }
    // Read as far as the stream goes, like the head.
    constexpr int HeaderRest = 8 + 4 + 4;
    // The buffer starts as zeros, so a stream that ends early gives zeros for the values it lacks
    // and not a short read. With 8 bytes left, the expiry time is read and both store values are
    // 0.
    QByteArray rest(HeaderRest, '\0');
    Data.Read(rest.data(), HeaderRest);
    TMemoryIStream header(rest);
    TStreamReader R = DynReader(header);
    FExpireTime = R.F64();
    FStore1 = R.I32();
    FStore2 = R.I32();
    if (!CheckVersion(FVersion, LogText))
        return false;
    return LoadDynReporting(Data, QStringLiteral("Chyba čtení objektu: "), LogText);
}

// No shift is applied here, unlike for label moves, so a coordinate that rounds below zero throws,
// as does one above 4294967.295.
void TGrfObject::WriteCoord(TStreamWriter& W, const TMapCoordF& Point)
{
    W.U32(StoredMillimetres(Point.Y, "souřadnice"));
    W.U32(StoredMillimetres(Point.X, "souřadnice"));
}

void TGrfObject::ReadCoord(TStreamReader& R, TMapCoordF& Point) const
{
    // The divisor depends on the object's definition, so FDefinition must be set before the
    // coordinates are read.
    const double divisor = StoredCoordDivisor(FDefinition);
    // Read in separate statements because C++ leaves the evaluation order of constructor arguments
    // open, and Y has to be taken from the stream first.
    const uint32_t y = R.U32();
    const uint32_t x = R.U32();
    Point = TMapCoordF(y / divisor, x / divisor);
}

// ---- geometry ----------------------------------------------------------------

TMapRectF TGrfObject::DrawnRect()
{
    // Outside drawing the rectangle is computed afresh on each call. During drawing it is computed
    // once and kept, so the shape must not change until FDrawnRectKnown is reset.
    if (!FInDraw)
        return Rect(0);
    if (!FDrawnRectKnown) {
        FDrawnRect = Rect(0);
        FDrawnRectKnown = true;
    }
    return FDrawnRect;
}

TMapCoordF TGrfObject::GetOrigin()
{
    // The origin is the middle of the rectangle: corners (10, 20) and (30, 60) give (20, 40).
    const TMapRectF r = DrawnRect();
    return TMapCoordF((r.P1.Y + r.P2.Y) / 2, (r.P1.X + r.P2.X) / 2);
}

void TGrfObject::Transformation(const TTransformation& Tran)
{
    if (FLabels.isEmpty())
        return;
    // The origin must be that of the shape before the transformation, since the new one is derived
    // from it; a caller that also transforms the shape has to do so afterwards.
    const TMapCoordF origin = GetOrigin();
    const TMapCoordF newOrigin = Tran.T(origin);
    const double angle = Tran.Angle();
    for (TGrfLabel& l : FLabels) {
        // The label's place is transformed as a point and turned back into a move. Doubling all
        // coordinates with origin (10, 10) and move (1, 0) gives (22, 20) - (20, 20) = (2, 0); a
        // pure shift leaves the move as it was.
        l.Move = Tran.T(origin + l.Move) - newOrigin;
        // A label without rotation stays unrotated even when the object is turned; one with its
        // own rotation turns along.
        if (std::fabs(l.Rotation) > 1e-4)
            l.Rotation = float(l.Rotation + angle);
    }
}

// ---- styles ------------------------------------------------------------------

QString TGrfObject::GetStyle(int32_t Theme) const
{
    // The first entry of the theme counts. Empty text means no style, though loaded data may also
    // hold an entry with an empty name, which StyleExists still reports.
    for (const TGrfStyle& s : FStyles)
        if (s.Theme == Theme)
            return s.Style;
    return QString();
}

// An empty Value removes the theme's entry, so this method never stores an empty style name.
void TGrfObject::SetStyle(int32_t Theme, const QString& Value)
{
    for (qsizetype i = 0; i < FStyles.size(); ++i) {
        if (FStyles[i].Theme == Theme) {
            if (Value.isEmpty())
                FStyles.removeAt(i);
            else
                FStyles[i].Style = Value;
            return;
        }
    }
    if (Value.isEmpty())
        return;
    // A new theme goes before the first larger one: 3 set into 1, 4 gives 1, 3, 4. With no larger
    // theme it is appended. Lists read from data keep their stored order.
    const auto at = std::find_if(FStyles.begin(), FStyles.end(), [Theme](const TGrfStyle& s) { return s.Theme > Theme; });
    FStyles.insert(at, TGrfStyle{Theme, Value});
}

bool TGrfObject::StyleExists(int32_t Theme) const
{
    return std::any_of(FStyles.begin(), FStyles.end(), [Theme](const TGrfStyle& s) { return s.Theme == Theme; });
}
