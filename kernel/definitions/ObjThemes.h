#pragma once
// The style themes table (kind 140, "Témata stylů") and the label themes
// table (kind 141, "Témata popisek") of a graphic file: the numbered, named
// themes its styles and labels come in. Both hold the same content; a cleared
// table has the one theme 0 "bez tématu".
//
// Theme numbers lie in 0 .. 65535 (the stored field is 16-bit): AddTheme
// refuses others, and an XML form with another number fails to load. Stored
// data are not trusted: counts and lengths are checked against the bytes
// left, and a failed load leaves the table as it was.
#include "kernel/base/GrfThemeRec.h"
#include "kernel/objects/NVObject.h"

#include <QList>
#include <QStringList>


class IObjStyleThemes : public virtual INVObject
{
public:
    // Empty for an unknown number.
    virtual QString GetThemeName(int32_t Number) const = 0;
    // Only an existing theme.
    virtual void SetThemeName(int32_t Number, const QString& Name) = 0;
    virtual bool ThemeExists(int32_t Number) const = 0;
    // Names compare without regard to case.
    virtual bool ThemeNameExists(const QString& Name) const = 0;
    // Index in 0 .. ThemeCount() - 1.
    virtual TGrfThemeRec GetThemeRec(int Index) const = 0;
    // -1 for an unknown number.
    virtual int ThemeIndex(int32_t Number) const = 0;
    virtual int ThemeCount() const = 0;
    virtual QList<int32_t> ThemeNumbers() const = 0;
    // False for a number in use or outside 0 .. 65535, or a name in use;
    // otherwise the theme goes to its place by number.
    virtual bool AddTheme(int32_t Number, const QString& Name) = 0;
    virtual bool DeleteTheme(int32_t Number) = 0;
    // "number=name" per theme, by number (Sort 0), by name without regard to
    // case (Sort 1) or in table order (another value).
    virtual void ThemesToList(QStringList& List, uint8_t Sort) const = 0;
    virtual QString ThemesCommaText(uint8_t Sort) const = 0;
    virtual QString GetThemeNameDef(int32_t Number, const QString& Default) const = 0;
    // Every theme, the default one too.
    virtual void ClearThemes() = 0;
};
using IObjStyleThemesPtr = std::shared_ptr<IObjStyleThemes>;

class IObjLabelThemes : public virtual IObjStyleThemes
{
};
using IObjLabelThemesPtr = std::shared_ptr<IObjLabelThemes>;

class TObjStyleThemes : public TNVObject, public virtual IObjStyleThemes
{
public:
    static constexpr uint8_t Kind = 140;
    static constexpr uint8_t DataVersion = 1;

    QString ClassName() const override { return QStringLiteral("TObjStyleThemes"); }
    // Kind 140 and the one theme 0 "bez tématu".
    void Clear() override;
    // The source must be a themes table (EIntfCastError otherwise, nothing
    // changed).
    void Assign(const IMapObject& Source) override;

    QString GetThemeName(int32_t Number) const override { return GetThemeNameDef(Number, QString()); }
    void SetThemeName(int32_t Number, const QString& Name) override;
    bool ThemeExists(int32_t Number) const override { return ThemeIndex(Number) >= 0; }
    bool ThemeNameExists(const QString& Name) const override;
    TGrfThemeRec GetThemeRec(int Index) const override { return FThemes.value(Index); }
    int ThemeIndex(int32_t Number) const override;
    int ThemeCount() const override { return int(FThemes.size()); }
    QList<int32_t> ThemeNumbers() const override;
    bool AddTheme(int32_t Number, const QString& Name) override;
    bool DeleteTheme(int32_t Number) override;
    void ThemesToList(QStringList& List, uint8_t Sort) const override;
    QString ThemesCommaText(uint8_t Sort) const override;
    QString GetThemeNameDef(int32_t Number, const QString& Default) const override;
    void ClearThemes() override { FThemes.clear(); }

    // ---- NV data ----
    bool ExistNVData() override { return !FThemes.isEmpty(); }
    void SaveNVData(IStream& Data) override;
    void LoadNVData(IStream& Data) override;
    void InfoNVData(QStringList& Info) override;
    void SaveToXMLDyn(const IXmlNodePtr& ObjNode) override;
    void LoadFromXMLDyn(const IXmlNodePtr& ObjNode) override;

protected:
    IMapObjectPtr NewInstance() const override;

private:
    TGrfThemeRecs FThemes;
};

class TObjLabelThemes : public TObjStyleThemes, public IObjLabelThemes
{
public:
    static constexpr uint8_t Kind = 141;
    QString ClassName() const override { return QStringLiteral("TObjLabelThemes"); }
    // As the style themes, with kind 141.
    void Clear() override;

protected:
    IMapObjectPtr NewInstance() const override;
};
