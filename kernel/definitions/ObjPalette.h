#pragma once
// TObjPalette: the palette table of a graphic file (kind 130, "Paleta"): the
// named colours its objects refer to by position, and the number of columns
// colour pickers lay them out in. Colours keep their high byte as stored;
// $FF000000 marks an entry without a colour.
//
// At most 65535 entries (the stored count is 16-bit): adding beyond fails
// with ERangeError. Stored data are not trusted: counts and lengths are
// checked against the bytes left, and a failed load leaves the table as it
// was.
#include "kernel/base/CanvasTypes.h"
#include "kernel/base/MapCfgStoragePtr.h"
#include "kernel/objects/GrfDrawCfg.h"

class TObjPalette : public TNVObject, public IObjPalette
{
public:
    static constexpr uint8_t Kind = 130;
    static constexpr uint8_t DataVersion = 2;
    static constexpr uint32_t NoColor = 0xFF000000u;
    static constexpr int MaxColors = 65535;

    QString ClassName() const override { return QStringLiteral("TObjPalette"); }
    // Kind 130, no entries, 8 columns.
    void Clear() override;
    // The source must be a palette table (EIntfCastError otherwise, nothing
    // changed).
    void Assign(const IMapObject& Source) override;

    TPalette GetPalette() const override { return FPalette; }
    // More than MaxColors entries raise ERangeError, nothing changed.
    void SetPalette(const TPalette& Value);
    int GetColorCount() const override { return int(FPalette.size()); }
    // New entries are $FF000000 named "$000000"; a count outside 0 ..
    // MaxColors raises ERangeError.
    void SetColorCount(int Value);
    // $FF000000 and an empty name for a position not below the count.
    uint32_t GetColor(int Index) const override;
    QString GetColorName(int Index) const;
    // A position not below the count is logged at ERR and changes nothing.
    void SetColor(int Index, uint32_t Value);
    void SetColorName(int Index, const QString& Value);
    int ColumnCount() const { return FColumnCount; }
    // 0 or less keeps the old value.
    void SetColumnCount(int Value);

    // The 120 built-in colours, or their first 16; 8 columns.
    void LoadDefault();
    void LoadDefault16();
    // The first position whose colour has the same low 24 bits; -1 when none
    // (searching positions 0 to 255 only for the Max255 form).
    int ColorIndex(uint32_t Color) const;
    int ColorIndexMax255(uint32_t Color) const;
    bool ColorExists(uint32_t Color) const { return ColorIndex(Color) >= 0; }
    // The new entry's position.
    TPaletteColor ColorAdd(uint32_t Color, const QString& Name);
    // Index 0 .. count inserts before that position; another is logged at
    // ERR and changes nothing, as do bad positions of the two below.
    void ColorInsert(uint32_t Color, const QString& Name, int Index);
    void ColorRemove(int Index);
    void ColorChange(int Index1, int Index2);

    // A colour-palette button (or anything with the same four operations)
    // takes the entries and the column count.
    template <typename TTarget>
    void CopyToComponent(TTarget& Target) const
    {
        Target.SetPaletteCount(int(FPalette.size()));
        for (int i = 0; i < FPalette.size(); ++i) {
            Target.SetPaletteColor(i, FPalette[i].Color);
            Target.SetPaletteName(i, FPalette[i].Name);
        }
        Target.SetColumnCount(FColumnCount);
    }
    // The entries as "Colors.<i>" and their count as "ColorCount" in a
    // section; no storage is logged at ERR.
    void SaveToStorage(const QString& Section, IMapCfgStorage* CS) const;
    void LoadFromStorage(const QString& Section, IMapCfgStorage* CS);

    // ---- NV data ----
    bool ExistNVData() override { return !FPalette.isEmpty(); }
    void SaveNVData(IStream& Data) override;
    void LoadNVData(IStream& Data) override;
    void InfoNVData(QStringList& Info) override;
    void SaveToXMLDyn(const IXmlNodePtr& ObjNode) override;
    void LoadFromXMLDyn(const IXmlNodePtr& ObjNode) override;

protected:
    IMapObjectPtr NewInstance() const override;

private:
    bool CheckIndex(int Index, int Count) const;

    TPalette FPalette;
    int FColumnCount = 8;
};
