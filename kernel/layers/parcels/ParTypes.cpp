#include "kernel/layers/parcels/ParTypes.h"

namespace {

TidaField F(const char* Name, TidaFieldType Type, uint16_t Size, const char* Caption)
{
    return TidaField::Make(QString::fromLatin1(Name), QString(), Type, Size, fmData, QString::fromUtf8(Caption));
}

TidaIndex I(const char* Name, const char* Definition, const char* Caption, bool Primary, bool Unique)
{
    return TidaIndex::Make(QString::fromLatin1(Name), QString::fromLatin1(Definition), QString::fromUtf8(Caption),
                           Primary, Unique, false, false);
}

TWizardField C(const char* Name, TWizardVisible Visible, int Width, TWizardAlignment Alignment, const char* Index,
               TAgregationType Agregation, bool DefaultIndex = false)
{
    TWizardField c;
    c.Name = QString::fromLatin1(Name);
    c.Visible = Visible;
    c.Width = Width;
    c.Alignment = Alignment;
    c.LinkIndex = QString::fromLatin1(Index);
    c.Agregation = Agregation;
    c.DefaultIndex = DefaultIndex;
    return c;
}

} // namespace

QString TPlotNumber::ToString() const
{
    if (Tribe == 0 && Sap == 0)
        return QStringLiteral("0/0/0");
    QString s = QString::number(Tribe);
    if (Sap != 0) {
        s += u'/' + QString::number(Sap);
        if (Part != 0)
            s += u'/' + QString::number(Part);
    }
    return s;
}

const std::array<QString, 7> PercentPlotCaptions = {
    QStringLiteral("každá zasažená"),
    QStringLiteral("když zasaženo alespoň 1% plochy"),
    QStringLiteral("když zasaženo alespoň 10% plochy"),
    QStringLiteral("když zasaženo alespoň 50% plochy"),
    QStringLiteral("když zasaženo alespoň 90% plochy"),
    QStringLiteral("když zasaženo alespoň 99% plochy"),
    QStringLiteral("když zasažena celá plocha"),
};

const std::array<QString, ParLandUseCount> ParLandUseCaptions = {
    QStringLiteral("neurčeno"),
    QStringLiteral("hospodářská půda"),
    QStringLiteral("les (les pro generalizovanou mapu)"),
    QStringLiteral("louky, sady, zahrady (zeleň pro generalizovanou mapu)"),
    QStringLiteral("zeleň v zástavbě"),
    QStringLiteral("vodní plochy, močály"),
    QStringLiteral("zástavba"),
    QStringLiteral("komunikace"),
    QStringLiteral("letiště, přístavy"),
    QStringLiteral("rekreační plochy"),
    QStringLiteral("ostatní"),
    QStringLiteral("železnice"),
    QStringLiteral("chyby"),
    QStringLiteral("chodníky"),
    QStringLiteral("opěrné a protihlukové zdi"),
    QStringLiteral("kolektory"),
    QStringLiteral("terénní plochy, skály"),
    QStringLiteral("mosty a lávky"),
};

// ---------------------------------------------------------------- Plot_Lst

const TidaFields& PlotLstFields()
{
    static const TidaFields fields{
        F("CadNumber", idaWord32, 0, "Číslo katastru"),
        F("Tribe", idaWord32, 0, "Parcelní číslo - kmen"),
        F("Sap", idaWord16, 0, "Parcelní číslo - podlomení"),
        F("Part", idaByte, 0, "Parcelní číslo - díl"),
        F("ISKN_ID", idaAnsiString, 30, "Parcelní číslo evidence ISKN"),
        F("Y", idaWord32, 0, "Y - JTSK"),
        F("X", idaWord32, 0, "X - JTSK"),
        F("CharAscent", idaInt32, 0, "Výška znaku v [mm]"),
        F("Rotation", idaSingle, 0, "Rotace textu v radiánech"),
        F("FontStyle", idaByte, 0, "Styl fontu"),
        F("FontType", idaByte, 0, "Typ fontu"),
        F("Justify", idaWord16, 0, "Justifikace textu"),
    };
    return fields;
}

const TidaIndices& PlotLstIndices()
{
    static const TidaIndices indices{
        I("ID", "CADNUMBER;TRIBE;SAP;PART", "", true, false),
        I("ISKNID", "ISKN_ID", "", false, false),
        I("Y", "Y", "", false, false),
    };
    return indices;
}

const TWizardFields& PlotLstColumns()
{
    static const TWizardFields columns{
        C("CadNumber", wvShow, 80, waRightJustify, "ID", agCase),
        C("Tribe", wvShow, 80, waLeftJustify, "", agList),
        C("Sap", wvShow, 60, waLeftJustify, "", agList),
        C("Part", wvShow, 40, waLeftJustify, "", agList),
        C("ISKN_ID", wvShow, 0, waDefault, "ISKNID", agInterval),
        C("Y", wvHide, 0, waDefault, "Y", agInterval),
        C("X", wvHide, 0, waDefault, "", agInterval),
        C("CharAscent", wvHide, 0, waDefault, "", agList),
        C("Rotation", wvHide, 0, waDefault, "", agList),
        C("FontStyle", wvHide, 0, waDefault, "", agList),
        C("FontType", wvHide, 0, waDefault, "", agList),
        C("Justify", wvHide, 0, waDefault, "", agList),
    };
    return columns;
}

// ---------------------------------------------------------------- _Plot_Brw

const TidaFields& PlotBrwFields()
{
    static const TidaFields fields{
        F("CadName", idaAnsiString, 50, "Katastr"),
        F("CadNumber", idaWord32, 0, "Číslo katastru"),
        F("Tribe", idaWord32, 0, "Kmen"),
        F("Sap", idaWord16, 0, "Podlomení"),
        F("Part", idaByte, 0, "Díl"),
        F("ISKN_ID", idaAnsiString, 30, "Parcelní číslo ISKN"),
        F("Y", idaWord32, 0, "Y - JTSK"),
        F("X", idaWord32, 0, "X - JTSK"),
        F("CharAscent", idaInt32, 0, "Výška znaku v [mm]"),
        F("Rotation", idaSingle, 0, "Rotace v radiánech"),
        F("FontStyle", idaByte, 0, "Styl fontu"),
        F("FontType", idaByte, 0, "Typ fontu"),
        F("Justify", idaWord16, 0, "Justifikace"),
    };
    return fields;
}

const TidaIndices& PlotBrwIndices()
{
    static const TidaIndices indices{
        I("ID", "CADNUMBER;TRIBE;SAP;PART", "Číslo katastru, Parcelní číslo", true, false),
        I("ISKNID", "ISKN_ID", "ISKN", false, false),
        I("CadName", "CADNAME;TRIBE;SAP;PART", "Název katastru, Parcelní číslo", false, false),
    };
    return indices;
}

const TWizardFields& PlotBrwColumns()
{
    static const TWizardFields columns{
        C("CadName", wvShow, 100, waDefault, "CadName", agCase, true),
        C("CadNumber", wvHide, 0, waRightJustify, "Id", agCase),
        C("Tribe", wvShow, 80, waLeftJustify, "", agList),
        C("Sap", wvShow, 60, waLeftJustify, "", agList),
        C("Part", wvShow, 40, waLeftJustify, "", agList),
        C("ISKN_ID", wvHide, 0, waDefault, "ISKNID", agCase),
        C("Y", wvHide, 0, waDefault, "", agInterval),
        C("X", wvHide, 0, waDefault, "", agInterval),
        C("CharAscent", wvHide, 0, waDefault, "", agList),
        C("Rotation", wvHide, 0, waDefault, "", agList),
        C("FontStyle", wvHide, 0, waDefault, "", agList),
        C("FontType", wvHide, 0, waDefault, "", agList),
        C("Justify", wvHide, 0, waDefault, "", agList),
    };
    return columns;
}

// ---------------------------------------------------------------- selection

const TidaFields& SelectPlotFields()
{
    static const TidaFields fields{
        F("Id", idaAutoInc, 0, "Pořadí"),
        F("Number", idaInt32, 0, "Číslo objektu"),
        F("IsknID", idaAnsiString, 30, "ID ISKN"),
        F("CadNumber", idaInt32, 0, "Číslo katastru"),
        F("Tribe", idaWord32, 0, "Kmen par.čísla"),
        F("Sap", idaWord16, 0, "Poddělení par.čísla"),
        F("Part", idaByte, 0, "Díl par.čísla"),
        F("KindNum", idaByte, 0, "Druh číslování"),
        F("RectY1", idaWord32, 0, "Mez Y1"),
        F("RectX1", idaWord32, 0, "Mez X1"),
        F("RectY2", idaWord32, 0, "Mez Y2"),
        F("RectX2", idaWord32, 0, "Mez X2"),
    };
    return fields;
}

const TidaIndices& SelectPlotIndices()
{
    static const TidaIndices indices{
        I("Number", "Number", "Číslo objektu", true, true),
        I("Id", "Id", "Pořadí", false, false),
        I("IsknId", "IsknID", "ID ISKN", false, true),
        I("Plot", "CadNumber;Tribe;Sap;Part;KindNum", "Číslo parcely", false, false),
        I("Rect", "RectY1", "Meze", false, false),
    };
    return indices;
}
