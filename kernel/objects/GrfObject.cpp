#include "kernel/objects/GrfObject.h"

#include "kernel/base/CommonTypes.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/Log.h"
#include "kernel/objects/ObjStream.h"

#include <algorithm>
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
constexpr int64_t MinStyleSize = 4 + 4;
constexpr int64_t MinLinkSize = 4;
constexpr int64_t MinAnsiLinkSize = 1;

const char* const ReadErrorText = "neznámá chyba při čtení sekce ";

// value × 1000 rounded half to even, which must fit an unsigned 32-bit field.
uint32_t StoredMillimetres(double Value, const char* What)
{
    const double r = std::nearbyint(Value * 1000.0);
    if (!(r >= 0.0 && r <= MaxStoredUInt))
        throw EObjectWriteError(QString::fromUtf8(What) + QStringLiteral(" mimo ukládaný rozsah (")
                                + QString::number(Value, 'f', 3) + u')');
    return uint32_t(r);
}

// Map-plane millimetres of a rectangle corner value; a value beyond the
// unsigned range keeps its low 32 bits, as the record field always did.
uint32_t RectMillimetres(double Value)
{
    const double r = std::nearbyint(Value * 1000.0);
    if (!(std::fabs(r) < 9.0e18))
        return 0;
    return uint32_t(int64_t(r));
}

// The lines of a text as a string list holds them: split at CR LF, CR or LF,
// no empty line after a final break.
QStringList TextToLines(const QString& Text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = Text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = Text.at(i);
        if (c == u'\r' || c == u'\n') {
            lines.append(Text.mid(start, i - start));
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
    switch (GetKind()) {
    case 1: case 2: case 3: case 5: case 7: case 8: case 9:
        return true;
    default:
        return false;
    }
}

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
    case dynCrossOut: return FCrossOut.Kind != ckNone;
    case dynEnd: return true;
    default: return false;
    }
}

void TGrfObject::SaveToDataDyn(IStream& Data)
{
    static constexpr uint8_t Order[] = {dynNVData,   dynDescription,  dynStyles, dynDisplay,    dynCrossOut, dynLabels,
                                        dynLabelDisplay, dynAppData, dynTableExtDb, dynIdtHistory, dynGid,    dynEnd};
    TObjWriter W(Data);
    for (uint8_t tag : Order) {
        if (!EntityExist(tag))
            continue;
        W.Byte(tag);
        WriteSection(tag, W);
    }
    W.Flush();
}

void TGrfObject::WriteSection(uint8_t Tag, TObjWriter& W)
{
    switch (Tag) {
    case dynDisplay:
        W.Flush();
        SaveDisplay(W.Stream());
        break;
    case dynDescription:
        W.Flush();
        SaveDescription(W.Stream());
        break;
    case dynStyles:
        W.Byte(1);
        W.Int(int32_t(FStyles.size()));
        for (const TGrfStyle& s : FStyles) {
            W.Int(s.Theme);
            W.Utf16Text(s.Style);
        }
        break;
    case dynCrossOut:
        W.Byte(0);
        W.Byte(FCrossOut.Kind);
        W.Double(FCrossOut.LineWidth.Size);
        W.Byte(FCrossOut.LineWidth.Units);
        W.Word(FCrossOut.LineColor);
        W.Byte(FCrossOut.LineOpacity);
        break;
    case dynLabels:
        WriteLabels(W);
        break;
    case dynLabelDisplay:
        WriteLabelDisplay(W);
        break;
    case dynAppData:
        W.Byte(1);
        W.Utf16Text(LinesToText(FAppData));
        break;
    case dynTableExtDb:
        if (FTableExtDb.size() > 0xFFFF)
            throw EObjectWriteError(QStringLiteral("příliš mnoho externích odkazů"));
        W.Byte(1);
        W.Word(uint16_t(FTableExtDb.size()));
        for (const QString& link : FTableExtDb)
            W.Utf16Text(link);
        break;
    case dynIdtHistory: {
        if (FIdtHistory.size() > 0xFFFF)
            throw EObjectWriteError(QStringLiteral("příliš dlouhá historie identifikátoru"));
        W.Byte(0);
        W.Word(uint16_t(FIdtHistory.size()));
        uint8_t packed[TGrfIdt::StoredSize];
        for (const TGrfIdt& idt : FIdtHistory) {
            idt.WriteTo(packed);
            W.Bytes(packed, TGrfIdt::StoredSize);
        }
        break;
    }
    case dynGid:
        W.Byte(0);
        W.Int64(FGid);
        break;
    default:
        break;
    }
}

void TGrfObject::WriteLabels(TObjWriter& W)
{
    // An empty label that stands where a new one would is not worth storing;
    // a hidden one is, since hiding is a choice.
    FLabels.removeIf([](const TGrfLabel& l) {
        return l.Text.isEmpty() && l.Move == TMapCoordF() && l.Rotation == 0.0f && l.Show;
    });
    W.Byte(4);
    W.Int(int32_t(FLabels.size()));
    for (const TGrfLabel& l : FLabels) {
        W.Int(l.Theme);
        W.Utf16Text(l.Text);
        W.UInt(StoredMillimetres(l.Move.Y + LabelMoveShift, "posun popisky"));
        W.UInt(StoredMillimetres(l.Move.X + LabelMoveShift, "posun popisky"));
        W.Single(l.Rotation);
        W.Byte(l.Show ? 1 : 0);
    }
}

void TGrfObject::WriteLabelDisplay(TObjWriter& W) const
{
    const TTextCfg& c = FLabelDisplay;
    W.Byte(1);
    W.Utf16Text(c.FontName);
    W.Double(c.Height.Size);
    W.Byte(c.Height.Units);
    W.Byte(uint8_t(c.FontStyles.ToMask()));
    W.Byte(uint8_t(c.Justification.Horz));
    W.Byte(uint8_t(c.Justification.Vert));
    W.Byte(uint8_t(c.Rotation));
    W.Double(c.MoveY);
    W.Double(c.MoveX);
    W.Word(c.Color);
    W.Byte(c.Opacity);
}

void TGrfObject::SaveLabelDisplay(IStream& Data)
{
    TObjWriter W(Data);
    WriteLabelDisplay(W);
    W.Flush();
}

void TGrfObject::LoadLabelDisplay(IStream& Data)
{
    TObjReader R(Data);
    ReadLabelDisplay(R);
}

void TGrfObject::RaiseSectionError() const
{
    throw EObjectReadError(QString::fromUtf8(ReadErrorText) + DynSectionName(FReadingTag));
}

int TGrfObject::CheckedCount(TObjReader& R, int64_t Count, int64_t ItemSize) const
{
    if (Count < 0 || Count * ItemSize > R.Left())
        RaiseSectionError();
    return int(Count);
}

QString TGrfObject::ReadUtf16Text(TObjReader& R) const
{
    const int32_t n = R.Int();
    return R.Utf16(CheckedCount(R, n, 2));
}

QString TGrfObject::ReadAnsiText32(TObjReader& R) const
{
    const int32_t n = R.Int();
    QByteArray bytes = R.Bytes(CheckedCount(R, n, 1));
    return AnsiBytesToStr(bytes);
}

QString TGrfObject::ReadAnsiText8(TObjReader& R) const
{
    const uint8_t n = R.Byte();
    QByteArray bytes = R.Bytes(CheckedCount(R, n, 1));
    return AnsiBytesToStr(bytes);
}

uint8_t TGrfObject::ReadEnum(TObjReader& R, uint8_t Max, uint8_t Default, const char* Field) const
{
    const uint8_t b = R.Byte();
    if (b <= Max)
        return b;
    WriteLogLineFmt(mtWrn, QStringLiteral("%s: value %d of %s in section %s is out of range; %d used"),
                    {ClassName(), int(b), Field, DynSectionName(FReadingTag), int(Default)});
    return Default;
}

void TGrfObject::ReadLabelDisplay(TObjReader& R)
{
    const uint8_t version = R.Byte();
    TTextCfg c;
    if (version == 1)
        c.FontName = ReadUtf16Text(R);
    else if (version == 0)
        c.FontName = ReadAnsiText32(R);
    else
        throw EObjectReadError(VersionError("neznámá verze atributů popisky", version));
    c.Height.Size = R.Double();
    c.Height.Units = TMapUnit(ReadEnum(R, muDynamic, DefaultLabelDisplay.Height.Units, "Height.Units"));
    c.FontStyles = TMapFontStyles::FromMask(R.Byte());
    c.Justification.Horz =
        THorzJustification(ReadEnum(R, jhRight, DefaultLabelDisplay.Justification.Horz, "Justification.Horz"));
    c.Justification.Vert =
        TVertJustification(ReadEnum(R, jvBottom, DefaultLabelDisplay.Justification.Vert, "Justification.Vert"));
    c.Rotation = TSymbolRotation(ReadEnum(R, srNone, DefaultLabelDisplay.Rotation, "Rotation"));
    c.MoveY = R.Double();
    c.MoveX = R.Double();
    c.Color = R.Word();
    c.Opacity = R.Byte();
    FLabelDisplay = c;
}

void TGrfObject::LoadFromDataDyn(IStream& Data)
{
    TObjReader R(Data);
    FReadingTag = dynEnd;
    for (;;) {
        uint8_t tag;
        if (!R.Read(&tag, 1))
            RaiseSectionError();
        if (tag == dynEnd)
            return;
        if (tag < dynStyles || tag > dynCrossOut)
            throw EObjectReadError(QStringLiteral("neznámý druh ToC"));
        FReadingTag = tag;
        ReadSection(tag, R);
    }
}

void TGrfObject::ReadSection(uint8_t Tag, TObjReader& R)
{
    // Objects stored at version 0.0 carry no version byte in their oldest
    // sections.
    const bool unversioned = FVersion.IsNull();
    switch (Tag) {
    case dynStyles: {
        const uint8_t version = R.Byte();
        if (version > 1)
            throw EObjectReadError(VersionError("neznámá verze stylu", version));
        const int n = CheckedCount(R, R.Int(), MinStyleSize);
        TGrfStyles styles;
        styles.reserve(n);
        for (int i = 0; i < n; ++i) {
            TGrfStyle s;
            s.Theme = R.Int();
            s.Style = version == 1 ? ReadUtf16Text(R) : ReadAnsiText32(R);
            styles.append(s);
        }
        FStyles = styles;
        break;
    }
    case dynDisplay:
        LoadDisplay(R.Stream());
        break;
    case dynDescription:
        LoadDescription(R.Stream());
        break;
    case dynTableExtDb: {
        const uint8_t version = unversioned ? 0 : R.Byte();
        if (version > 1)
            throw EObjectReadError(VersionError("neznámá verze tabulky ext. db.", version));
        const int n = CheckedCount(R, R.Word(), version == 1 ? MinLinkSize : MinAnsiLinkSize);
        tTableExtDb links;
        links.reserve(n);
        for (int i = 0; i < n; ++i)
            links.append(version == 1 ? ReadUtf16Text(R) : ReadAnsiText8(R));
        FTableExtDb = links;
        break;
    }
    case dynOldText: {
        if (!unversioned)
            R.Byte();
        R.Skip(CheckedCount(R, R.Int(), 1));
        break;
    }
    case dynLabels: {
        const uint8_t version = unversioned ? 0 : R.Byte();
        TGrfLabels labels;
        auto readMove = [&R](TGrfLabel& l) {
            l.Move.Y = R.UInt() / 1000.0 - LabelMoveShift;
            l.Move.X = R.UInt() / 1000.0 - LabelMoveShift;
        };
        switch (version) {
        case 0:
        case 1: {
            TGrfLabel l = EmptyGrfLabel;
            l.Move.Y = R.Single();
            l.Move.X = R.Single();
            l.Rotation = R.Single();
            l.Text = ReadAnsiText8(R);
            if (version == 0)
                ReadAnsiText8(R);
            labels.append(l);
            break;
        }
        case 2: {
            TGrfLabel l = EmptyGrfLabel;
            readMove(l);
            l.Rotation = R.Single();
            l.Text = ReadAnsiText32(R);
            l.Show = R.Byte() != 0;
            labels.append(l);
            break;
        }
        case 3:
        case 4: {
            const int n = CheckedCount(R, R.Int(), MinLabelSize);
            labels.reserve(n);
            for (int i = 0; i < n; ++i) {
                TGrfLabel l;
                l.Theme = R.Int();
                l.Text = version == 4 ? ReadUtf16Text(R) : ReadAnsiText32(R);
                readMove(l);
                l.Rotation = R.Single();
                l.Show = R.Byte() != 0;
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
        const uint8_t version = unversioned ? 0 : R.Byte();
        if (version > 1)
            throw EObjectReadError(VersionError("neznámá verze aplikačních dat", version));
        FAppData = TextToLines(version == 1 ? ReadUtf16Text(R) : ReadAnsiText32(R));
        break;
    }
    case dynNVData:
    case dynIdtHistory: {
        const uint8_t version = R.Byte();
        if (version != 0)
            throw EObjectReadError(VersionError("neznámá verze historie idt", version));
        const int n = CheckedCount(R, R.Word(), TGrfIdt::StoredSize);
        TGrfIdts idts;
        idts.reserve(n);
        uint8_t packed[TGrfIdt::StoredSize];
        for (int i = 0; i < n; ++i) {
            R.Read(packed, TGrfIdt::StoredSize);
            idts.append(TGrfIdt::ReadFrom(packed));
        }
        FIdtHistory = idts;
        break;
    }
    case dynGid: {
        const uint8_t version = R.Byte();
        if (version != 0)
            throw EObjectReadError(VersionError("neznámá verze GID", version));
        FGid = R.Int64();
        break;
    }
    case dynLabelDisplay:
        ReadLabelDisplay(R);
        break;
    case dynCrossOut: {
        const uint8_t version = R.Byte();
        if (version != 0)
            throw EObjectReadError(VersionError("neznámá verze stylu", version));
        TCrossOut c;
        c.Kind = TCrossKind(ReadEnum(R, ckDoubleCross, DefaultCrossOut.Kind, "Kind"));
        c.LineWidth.Size = R.Double();
        c.LineWidth.Units = TMapUnit(ReadEnum(R, muDynamic, DefaultCrossOut.LineWidth.Units, "LineWidth.Units"));
        c.LineColor = R.Word();
        c.LineOpacity = R.Byte();
        FCrossOut = c;
        break;
    }
    default:
        throw EObjectReadError(QStringLiteral("neznámý druh ToC"));
    }
}

void TGrfObject::SaveToData(TGrfFileRec& Rec)
{
    Rec = TGrfFileRec();
    Rec.Idt = FIdt;
    try {
        const TMapRectF r = Rect(0);
        if (AngleIsNull(r.Angle)) {
            Rec.Rect.P1 = TMapCoordI(RectMillimetres(r.P1.Y), RectMillimetres(r.P1.X));
            Rec.Rect.P2 = TMapCoordI(RectMillimetres(r.P2.Y), RectMillimetres(r.P2.X));
        }
        Rec.History = FHistory;
        Rec.ExpireTime = FExpireTime;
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
    Rec.Data->Seek(0, IStream::STREAM_SEEK_SET);
    try {
        LoadFromDataDyn(*Rec.Data);
    } catch (const Exception& e) {
        LogText = QStringLiteral("chyba čtení objektu: ") + e.Message();
        return false;
    } catch (const std::exception& e) {
        LogText = QStringLiteral("chyba čtení objektu: ") + QString::fromUtf8(e.what());
        return false;
    }
    return true;
}

void TGrfObject::SaveToStream(IStream& Data)
{
    TObjWriter W(Data);
    uint8_t packed[TGrfIdt::StoredSize];
    FIdt.WriteTo(packed);
    W.Bytes(packed, TGrfIdt::StoredSize);
    WriteHistoryRec(W, FHistory);
    W.Byte(CurrentObjectVersion.Minor);
    W.Byte(CurrentObjectVersion.Major);
    W.Double(FExpireTime);
    W.Int(FStore1);
    W.Int(FStore2);
    W.Flush();
    SaveToDataDyn(Data);
}

bool TGrfObject::LoadFromStream(IStream& Data, QString& LogText)
{
    LogText.clear();
    const uint8_t kind = GetKind();
    TObjReader R(Data);
    uint8_t packed[TGrfIdt::StoredSize];
    R.Read(packed, TGrfIdt::StoredSize);
    FIdt = TGrfIdt::ReadFrom(packed);
    if (FIdt.Kind != kind) {
        LogText = QStringLiteral("druh záznamu neodpová načítanému objektu");
        return false;
    }
    FHistory = ReadHistoryRec(R);
    FVersion.Minor = R.Byte();
    FVersion.Major = R.Byte();
    FExpireTime = R.Double();
    FStore1 = R.Int();
    FStore2 = R.Int();
    if (!CheckVersion(FVersion, LogText))
        return false;
    try {
        LoadFromDataDyn(Data);
    } catch (const Exception& e) {
        LogText = QStringLiteral("Chyba čtení objektu: ") + e.Message();
        return false;
    } catch (const std::exception& e) {
        LogText = QStringLiteral("Chyba čtení objektu: ") + QString::fromUtf8(e.what());
        return false;
    }
    return true;
}

void TGrfObject::WriteCoord(TObjWriter& W, const TMapCoordF& Point)
{
    W.UInt(StoredMillimetres(Point.Y, "souřadnice"));
    W.UInt(StoredMillimetres(Point.X, "souřadnice"));
}

void TGrfObject::ReadCoord(TObjReader& R, TMapCoordF& Point) const
{
    const double divisor = FDefinition == gdOldPointDef ? 4000000000.0 : 1000.0;
    const uint32_t y = R.UInt();
    const uint32_t x = R.UInt();
    Point = TMapCoordF(y / divisor, x / divisor);
}

// ---- geometry ----------------------------------------------------------------

TMapCoordF TGrfObject::GetOrigin()
{
    const TMapRectF r = Rect(0);
    return TMapCoordF((r.P1.Y + r.P2.Y) / 2, (r.P1.X + r.P2.X) / 2);
}

void TGrfObject::Transformation(const TTransformation& Tran)
{
    if (FLabels.isEmpty())
        return;
    const TMapCoordF origin = GetOrigin();
    const TMapCoordF newOrigin = Tran.T(origin);
    const double angle = Tran.Angle();
    for (TGrfLabel& l : FLabels) {
        l.Move = Tran.T(origin + l.Move) - newOrigin;
        if (std::fabs(l.Rotation) > 1e-4)
            l.Rotation = float(l.Rotation + angle);
    }
}

// ---- styles ------------------------------------------------------------------

QString TGrfObject::GetStyle(int32_t Theme) const
{
    for (const TGrfStyle& s : FStyles)
        if (s.Theme == Theme)
            return s.Style;
    return QString();
}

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
    const auto at = std::find_if(FStyles.begin(), FStyles.end(), [Theme](const TGrfStyle& s) { return s.Theme > Theme; });
    FStyles.insert(at, TGrfStyle{Theme, Value});
}

bool TGrfObject::StyleExists(int32_t Theme) const
{
    return std::any_of(FStyles.begin(), FStyles.end(), [Theme](const TGrfStyle& s) { return s.Theme == Theme; });
}
