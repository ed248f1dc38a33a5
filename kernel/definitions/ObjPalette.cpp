/*
 * Holds a list of named colours addressed by position, together with a column count for laying
 * them out. Changes that could exceed the 16-bit stored count go through CheckCount, which throws,
 * while a bad position goes through CheckIndex, which logs and lets the caller skip the change.
 * Stream and XML loading fill a local palette and assign it once reading is done. The
 * configuration storage carries the colours alone, so loading from it leaves the column count as
 * it was.
 */
#include "kernel/definitions/ObjPalette.h"

#include "kernel/base/Format.h"
#include "kernel/base/Log.h"
#include "kernel/base/PaletteRoutines.h"
#include "kernel/definitions/DefinitionData.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/objects/GrfObject.h"

namespace {

// "$00FF00" (Digits 6: the low 24 bits) or "$FF00FF00" (Digits 8), upper
// case.
QString ColorHex(uint32_t Color, int Digits)
{
    // Six digits give the mask 0xFFFFFF. Eight digits need no mask, and building one would shift a
    // 32-bit value by 32, which C++ leaves undefined.
    const uint32_t Value = Digits >= 8 ? Color : Color & ((1u << (4 * Digits)) - 1);
    return u'$' + QString::number(Value, 16).toUpper().rightJustified(Digits, u'0');
}

void CheckCount(qsizetype Count)
{
    if (Count < 0 || Count > TObjPalette::MaxColors)
        throw ERangeError(QStringLiteral("TObjPalette: neplatný počet barev (") + QString::number(Count) + u')');
}

} // namespace

void TObjPalette::Clear()
{
    TNVObject::Clear();
    FIdt.Kind = Kind;
    FPalette.clear();
    FColumnCount = 8;
}

void TObjPalette::Assign(const IMapObject& Source)
{
    // Unlike the link tables, this asks for the class itself, because it reads the source's
    // members directly.
    const auto* From = dynamic_cast<const TObjPalette*>(&Source);
    if (!From)
        throw EIntfCastError(ClassName() + QStringLiteral(".Assign: ") + Source.ClassName()
                             + QStringLiteral(" is no palette table"));
    // Both values are taken before the base Assign runs, so they survive whatever it does when
    // Source is this very table.
    const TPalette Palette = From->FPalette;
    const int Columns = From->FColumnCount;
    TNVObject::Assign(Source);
    FPalette = Palette;
    FColumnCount = Columns;
}

IMapObjectPtr TObjPalette::NewInstance() const { return NewMapObject<TObjPalette>(); }

void TObjPalette::SetPalette(const TPalette& Value)
{
    CheckCount(Value.size());
    FPalette = Value;
}

void TObjPalette::SetColorCount(int Value)
{
    CheckCount(Value);
    // The old size marks where the new entries start: growing from 3 to 5 fills positions 3 and 4.
    // When shrinking, the loop does not run and the entries at the end are lost.
    const int Old = int(FPalette.size());
    FPalette.resize(Value);
    for (int i = Old; i < Value; ++i)
        FPalette[i] = TPaletteRec{NoColor, ColorHex(0, 6)};
}

// Count is a parameter because ColorInsert allows one position more than the other callers, the
// one just past the last entry.
bool TObjPalette::CheckIndex(int Index, int Count) const
{
    if (Index >= 0 && Index < Count)
        return true;
    WriteLogLine(mtErr, QStringLiteral("TObjPalette: Color index out of range!"));
    return false;
}

uint32_t TObjPalette::GetColor(int Index) const
{
    // Reading outside the list is not logged, unlike writing. A caller cannot tell the result from
    // a stored entry without a colour.
    return Index >= 0 && Index < FPalette.size() ? FPalette[Index].Color : NoColor;
}

QString TObjPalette::GetColorName(int Index) const
{
    return Index >= 0 && Index < FPalette.size() ? FPalette[Index].Name : QString();
}

void TObjPalette::SetColor(int Index, uint32_t Value)
{
    if (CheckIndex(Index, int(FPalette.size())))
        FPalette[Index].Color = Value;
}

void TObjPalette::SetColorName(int Index, const QString& Value)
{
    if (CheckIndex(Index, int(FPalette.size())))
        FPalette[Index].Name = Value;
}

void TObjPalette::SetColumnCount(int Value)
{
    if (Value > 0)
        FColumnCount = Value;
}

void TObjPalette::LoadDefault()
{
    SetDefaultPalette(FPalette);
    FColumnCount = 8;
}

void TObjPalette::LoadDefault16()
{
    SetBasicPalette(FPalette);
    FColumnCount = 8;
}

int TObjPalette::ColorIndex(uint32_t Color) const
{
    // Only the low 24 bits count, so $FF0000FF and $000000FF are the same colour here and the
    // earlier of them is returned.
    for (int i = 0; i < FPalette.size(); ++i)
        if (SameColorRGB(FPalette[i].Color, Color))
            return i;
    return -1;
}

int TObjPalette::ColorIndexMax255(uint32_t Color) const
{
    const int i = ColorIndex(Color);
    // ColorIndex gives the first match, so a result of 300 proves that positions 0 to 255 do not
    // hold the colour. Not found, -1, passes through unchanged.
    return i <= 255 ? i : -1;
}

TPaletteColor TObjPalette::ColorAdd(uint32_t Color, const QString& Name)
{
    // Checked before the append, so a full table is left as it was. An equal colour already
    // present is no obstacle: a second entry is made.
    CheckCount(FPalette.size() + 1);
    FPalette.append(TPaletteRec{Color, Name});
    return TPaletteColor(FPalette.size() - 1);
}

void TObjPalette::ColorInsert(uint32_t Color, const QString& Name, int Index)
{
    if (!CheckIndex(Index, int(FPalette.size()) + 1))
        return;
    CheckCount(FPalette.size() + 1);
    // Entries from Index on move up by one, so a position noted earlier may mean another colour
    // afterwards. The same holds, downwards, for ColorRemove.
    FPalette.insert(Index, TPaletteRec{Color, Name});
}

void TObjPalette::ColorRemove(int Index)
{
    if (CheckIndex(Index, int(FPalette.size())))
        FPalette.removeAt(Index);
}

void TObjPalette::ColorChange(int Index1, int Index2)
{
    if (CheckIndex(Index1, int(FPalette.size())) && CheckIndex(Index2, int(FPalette.size())))
        FPalette.swapItemsAt(Index1, Index2);
}

void TObjPalette::SaveToStorage(const QString& Section, IMapCfgStorage* CS) const
{
    if (!CS) {
        WriteLogLine(mtErr, QStringLiteral("TObjPalette: Unassigned storage!"));
        return;
    }
    for (int i = 0; i < FPalette.size(); ++i)
        CS->WritePaletteColor(Section, QStringLiteral("Colors.") + QString::number(i), FPalette[i]);
    // Bounds what LoadFromStorage reads. Higher "Colors.<i>" keys left by a longer palette are not
    // deleted here, but they are not read back either.
    CS->WriteWord(Section, QStringLiteral("ColorCount"), uint16_t(FPalette.size()));
}

void TObjPalette::LoadFromStorage(const QString& Section, IMapCfgStorage* CS)
{
    if (!CS) {
        WriteLogLine(mtErr, QStringLiteral("TObjPalette: Unassigned storage!"));
        return;
    }
    // Sizes the list first, since the loop hands each present entry to the storage. Positions that
    // are new at this point hold $FF000000 and "$000000".
    SetColorCount(CS->ReadWord(Section, QStringLiteral("ColorCount"), 0));
    for (int i = 0; i < FPalette.size(); ++i)
        FPalette[i] = CS->ReadPaletteColor(Section, QStringLiteral("Colors.") + QString::number(i), FPalette[i]);
}

// ---- NV data -------------------------------------------------------------------------

void TObjPalette::SaveNVData(IStream& Data)
{
    TStreamWriter W = DynWriter(Data);
    W.U8(DataVersion);
    W.U16(uint16_t(FPalette.size()));
    for (const TPaletteRec& Rec : FPalette) {
        W.U32(Rec.Color);
        WriteUtf16Text(W, Rec.Name);
    }
    W.I32(FColumnCount);
}

void TObjPalette::LoadNVData(IStream& Data)
{
    TStreamReader R = DynReader(Data);
    const bool NoVersionByte = FVersion.Major == 0 && FVersion.Minor == 0;
    // 0 stands for records without a version byte. Versions 0 and 1 have short ANSI names, version
    // 2 UTF-16 ones.
    const int Version = NoVersionByte ? 0 : R.U8();
    if (Version > DataVersion)
        RaiseUnknownDataVersion(Version);
    // Colour and the smallest name: a length byte, or a 32-bit length.
    const int32_t Count = CheckedCount(R, R.U16(), Version == 2 ? 4 + 4 : 4 + 1);
    TPalette Palette;
    Palette.reserve(Count);
    for (int32_t i = 0; i < Count; ++i) {
        TPaletteRec Rec;
        Rec.Color = R.U32();
        Rec.Name = Version == 2 ? ReadUtf16Text(R) : ReadShortAnsi(R);
        Palette.append(Rec);
    }
    // Version 0 ends after the colours and gets the usual 8 columns. This is the last read, so a
    // failure up to here leaves both members untouched.
    FColumnCount = Version == 0 ? 8 : R.I32();
    FPalette = Palette;
}

void TObjPalette::InfoNVData(QStringList& Info)
{
    Info << QStringLiteral("Paleta: ") << QStringLiteral("   Počet barev: ") + QString::number(FPalette.size());
    if (FPalette.isEmpty())
        return;
    Info << QStringLiteral("    č.  barva - popis") << QStringLiteral("  -------------------------");
    for (int i = 0; i < FPalette.size(); ++i) {
        // Puts an empty line between rows of the picker: with 8 columns, before the entries
        // printed as 9, 17 and so on. The test for a positive count keeps the remainder from
        // dividing by zero.
        if (i > 0 && FColumnCount > 0 && i % FColumnCount == 0)
            Info << QString();
        Info << Format(QStringLiteral("  %3d. %s - %s"),
                       {i + 1, ColorHex(FPalette[i].Color, 8), FPalette[i].Name});
    }
}

void TObjPalette::SaveToXMLDyn(const IXmlNodePtr& ObjNode)
{
    IXmlNodePtr Node = ObjNode->Write(QStringLiteral("colors"), QVariant(), QStringLiteral("barvy"));
    Node->WriteInteger(QStringLiteral("count"), FPalette.size(), QStringLiteral("počet barev"));
    for (int i = 0; i < FPalette.size(); ++i) {
        IXmlNodePtr Item = Node->Write(QStringLiteral("color"), QVariant(), QStringLiteral("barva č. ") + QString::number(i + 1));
        // The number carries all 32 bits, the text beside it only the low 24, so an entry without
        // a colour shows as "$000000".
        Item->WriteInteger(QStringLiteral("color"), FPalette[i].Color, QStringLiteral("hodnota"),
                           ColorHex(FPalette[i].Color, 6));
        Item->WriteStr(QStringLiteral("name"), FPalette[i].Name, QStringLiteral("popis"));
    }
    Node->WriteInteger(QStringLiteral("column-count"), FColumnCount, QStringLiteral("počet sloupců"));
}

void TObjPalette::LoadFromXMLDyn(const IXmlNodePtr& ObjNode)
{
    const IXmlNodePtr Node = ObjNode->Find(QStringLiteral("colors"));
    if (!Node)
        return;
    const qint64 Count = Node->ReadInteger(QStringLiteral("count"), 0, 0);
    CheckCount(Count);
    TPalette Palette(Count);
    for (int i = 0; i < Count; ++i) {
        const IXmlNodePtr Item = Node->Find(QStringLiteral("color"), i);
        if (!Item)
            continue;
        // The conversion wraps modulo 2^32, so -16777216 also reads as $FF000000.
        Palette[i].Color = uint32_t(Item->ReadInteger(QStringLiteral("color"), 0, NoColor));
        Palette[i].Name = Item->ReadStr(QStringLiteral("name"), 0, QString());
    }
    FPalette = Palette;
    FColumnCount = int(Node->ReadInteger(QStringLiteral("column-count"), 0, 8));
}
