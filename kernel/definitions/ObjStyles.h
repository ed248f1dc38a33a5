#pragma once
// The styles table (kind 132, "Styly") of a graphic file: named styles, each
// a style object (a graphic object of kind 1 to 9) whose display, label
// display and cross-out objects of its kind take when the style is applied.
// One name carries one style per kind.
//
// The styles are kept sorted by name (ASCII letters without regard to case)
// and kind; every lookup is a binary search. A load of stored data or XML
// sorts what it read (a repeated name and kind keeps the first, with one WRN
// line). Stored data are not trusted: counts and lengths are checked before
// anything is allocated, a style that cannot be read fails the load with its
// position, and a failed load leaves the table as it was. A copy of a table
// holds copies of the style objects, never the originals.
#include "kernel/objects/GrfDrawCfg.h"
#include "kernel/objects/NVObject.h"

#include <QStringList>
#include <vector>

class TObjStyles : public TNVObject, public virtual IObjStyles
{
public:
    static constexpr uint8_t Kind = 132;
    static constexpr uint8_t DataVersion = 2;
    // The buffer's first size; it doubles when full.
    static constexpr int MinCapacity = 10;

    QString ClassName() const override { return QStringLiteral("tObjStyles"); }
    // Kind 132, no styles.
    void Clear() override;
    // The source must be a styles table (EIntfCastError otherwise, nothing
    // changed); its style objects are duplicated.
    void Assign(const IMapObject& Source) override;

    // The Specif of the table's identifier.
    int32_t GetTheme() const override { return FIdt.Specif; }
    void SetTheme(int32_t Value) override { FIdt.Specif = Value; }
    TStyleRec GetStyleRec(int Index) const override;
    int GetStyleCount() const override { return FCount; }
    // The length of the buffer the styles are kept in.
    int GetStyleCapacity() const { return int(FStyles.size()); }

    // With an empty name every operation applies nothing and answers True.
    // A kind whose display record the table cannot fill shows an error.
    bool StyleApply(const QString& StyleName, IMapObject& Obj) override;
    bool StyleApplyDisp(const QString& StyleName, uint8_t Kind, TObjDisplayRef Disp) override;
    bool StyleApplyCrossOut(const QString& StyleName, uint8_t Kind, TCrossOut& CrossOut) override;
    bool StyleApplyLabelDisp(const QString& StyleName, uint8_t Kind, TTextCfg& LabelDisp) override;
    TStyleRec StyleFind(const QString& StyleName, uint8_t Kind) const override;
    bool StyleExists(const QString& StyleName, uint8_t Kind) const override { return StyleIndex(StyleName, Kind) >= 0; }
    // Obj loses its description, application data, styles, external links
    // and identifier history and becomes a style definition; a null or
    // non-graphic object shows an error and changes nothing. A replaced
    // style keeps the name as first written.
    void StyleWrite(const QString& StyleName, const QString& Description, const IMapObjectPtr& Obj) override;
    void StyleDelete(const QString& StyleName, uint8_t Kind) override;
    // The position of the style; -1 when there is none.
    int StyleIndex(const QString& StyleName, uint8_t Kind) const;

    // ---- NV data ----
    bool ExistNVData() override { return FCount > 0; }
    void SaveNVData(IStream& Data) override;
    void LoadNVData(IStream& Data) override;
    void InfoNVData(QStringList& Info) override;
    void SaveToXMLDyn(const IXmlNodePtr& ObjNode) override;
    void LoadFromXMLDyn(const IXmlNodePtr& ObjNode) override;

protected:
    IMapObjectPtr NewInstance() const override;

private:
    // A new empty style object of Kind (1 to 9) as a style definition of this
    // table's version; null for another kind or one without a class.
    IMapObjectPtr NewStyleObject(uint8_t Kind) const;
    // Sorts the FCount styles read; drops repeated keys with a WRN line.
    void SortLoaded();

    std::vector<TStyleRec> FStyles;
    int FCount = 0;
};
