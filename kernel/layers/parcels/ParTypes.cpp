/*
 * Defines the columns, indices and display columns of the parcel tables, together with the printed
 * form of a parcel number and the captions of two enumerated settings. Row fragments common to the
 * parcel list and its browse copy are declared once and joined by Cat, so a change to a fragment
 * reaches both tables. Each definition is built on the first call of its function and kept in a
 * static, so the returned references stay valid and every caller sees the same object.
 */
#include "kernel/layers/parcels/ParTypes.h"

#include "kernel/layers/parcels/IsknDefinitionRows.h"

using namespace iskn;

namespace {

// The label of a parcel number: its height, rotation, font and justification.
TFieldRows LabelFields(const char* RotationCaption, const char* JustifyCaption)
{
    // The order is part of the record layout: in the parcel list these five are the last columns,
    // read by position as pfCharAscent to pfJustify. Only the two captions differ between the
    // tables.
    return {Field("CharAscent", idaInt32, "Výška znaku v [mm]"), Field("Rotation", idaSingle, RotationCaption),
            Field("FontStyle", idaByte, "Styl fontu"), Field("FontType", idaByte, "Typ fontu"),
            Field("Justify", idaWord16, JustifyCaption)};
}
const TColumnRows LabelColumns = {Hide("CharAscent"), Hide("Rotation"), Hide("FontStyle"), Hide("FontType"),
                                  Hide("Justify")};
constexpr TFieldRow CadNumber = Field("CadNumber", idaWord32, "Číslo katastru");
// Y comes before X, as in TPlotField. Both are unsigned millimetres, the unit to which
// TParFile::CoordBound converts the bounds of a rectangle.
const TFieldRows LabelPoint = {Field("Y", idaWord32, "Y - JTSK"), Field("X", idaWord32, "X - JTSK")};
// The parts of a parcel number, shown left aligned.
const TColumnRows NumberColumns = {Left("Tribe", wvShow, 80), Left("Sap", wvShow, 60), Left("Part", wvShow, 40)};
constexpr TColumnRow Interval(const char* Name, const char* Index = "")
{
    // Index stays empty for a table that has no index on the column: the parcel list passes "Y"
    // for its Y column, the browse copy passes nothing.
    return {.Name = Name, .Visible = wvHide, .Index = Index, .Agregation = agInterval};
}

} // namespace

QString TPlotNumber::ToString() const
{
    // Part is not looked at here, so a number with only a part, such as 0, 0, 5, also prints
    // "0/0/0".
    if (Tribe == 0 && Sap == 0)
        return QStringLiteral("0/0/0");
    QString s = QString::number(Tribe);
    // The part is nested under the subdivision because "123/2" would otherwise be ambiguous: 123,
    // 0, 2 prints "123", 123, 4, 0 prints "123/4", and 0, 4, 0 prints "0/4".
    if (Sap != 0) {
        s += u'/' + QString::number(Sap);
        if (Part != 0)
            s += u'/' + QString::number(Part);
    }
    return s;
}

// Indexed by tPercentPlot, so the order must follow the enum: entry 0 belongs to ppAll, entry 3 to
// pp50A and entry 6 to ppArea.
const std::array<QString, 7> PercentPlotCaptions = {
    QStringLiteral("každá zasažená"),
    QStringLiteral("když zasaženo alespoň 1% plochy"),
    QStringLiteral("když zasaženo alespoň 10% plochy"),
    QStringLiteral("když zasaženo alespoň 50% plochy"),
    QStringLiteral("když zasaženo alespoň 90% plochy"),
    QStringLiteral("když zasaženo alespoň 99% plochy"),
    QStringLiteral("když zasažena celá plocha"),
};

// The position is the category number, so new captions go at the end and ParLandUseCount grows
// with them. Raising the count alone still compiles and leaves an empty caption.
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
    // The order here is what TPlotField counts and what TParFile::HoldsTheList compares with the
    // open table. The widths must add up to PlotLstRecordSize: 4+4+2+1 for the number, 4 for the
    // identifier's reference, 4+4 for the point and 4+4+1+1+2 for the label give 35.
    static const TidaFields fields = MakeFields(
        Cat({{CadNumber, Field("Tribe", idaWord32, "Parcelní číslo - kmen"),
              Field("Sap", idaWord16, "Parcelní číslo - podlomení"), Field("Part", idaByte, "Parcelní číslo - díl"),
              Ref("ISKN_ID", "Parcelní číslo evidence ISKN")},
             LabelPoint, LabelFields("Rotace textu v radiánech", "Justifikace textu")}));
    return fields;
}

const TidaIndices& PlotLstIndices()
{
    // TParFile selects these indices by name and passes the four key values in the order given for
    // ID, so neither can change here alone. ISKNID carries no flags, unlike the index on the
    // identifier in the selection table.
    static const TidaIndices indices = MakeIndexes(
        {{"ID", "CADNUMBER;TRIBE;SAP;PART", "", ixPrimary}, {"ISKNID", "ISKN_ID", "", 0}, By("Y", "")});
    return indices;
}

const TWizardFields& PlotLstColumns()
{
    // The Index names refer to PlotLstIndices. X has none, as the list is not indexed by X.
    static const TWizardFields columns = MakeColumns(Cat(
        {{{.Name = "CadNumber", .Visible = wvShow, .Width = 80, .Alignment = waRightJustify, .Index = "ID",
           .Agregation = agCase}},
         NumberColumns,
         {{.Name = "ISKN_ID", .Visible = wvShow, .Index = "ISKNID", .Agregation = agInterval}, Interval("Y", "Y"),
          Interval("X")},
         LabelColumns}));
    return columns;
}

// ---------------------------------------------------------------- _Plot_Brw

const TidaFields& PlotBrwFields()
{
    // CadName stands first, so every other column lies one place further than in the parcel list:
    // CadNumber is 1 here, not 0, and TPlotField does not fit this table. Its 4-byte reference
    // also accounts for the record size of 39 against 35.
    static const TidaFields fields =
        MakeFields(Cat({{Text("CadName", 50, "Katastr"), CadNumber, Field("Tribe", idaWord32, "Kmen"),
                         Field("Sap", idaWord16, "Podlomení"), Field("Part", idaByte, "Díl"),
                         Ref("ISKN_ID", "Parcelní číslo ISKN")},
                        LabelPoint, LabelFields("Rotace v radiánech", "Justifikace")}));
    return fields;
}

const TidaIndices& PlotBrwIndices()
{
    static const TidaIndices indices = MakeIndexes({{"ID", "CADNUMBER;TRIBE;SAP;PART", "Číslo katastru, Parcelní číslo", ixPrimary},
                                                    {"ISKNID", "ISKN_ID", "ISKN", 0},
                                                    {"CadName", "CADNAME;TRIBE;SAP;PART", "Název katastru, Parcelní číslo", 0}});
    return indices;
}

const TWizardFields& PlotBrwColumns()
{
    // The browse shows the area by name and hides its number, and starts in the order of the
    // CadName index, which sorts by name and then by parcel number.
    static const TWizardFields columns = MakeColumns(
        Cat({{{.Name = "CadName", .Visible = wvShow, .Width = 100, .Index = "CadName", .DefaultIndex = true,
               .Agregation = agCase},
              {.Name = "CadNumber", .Visible = wvHide, .Alignment = waRightJustify, .Index = "Id", .Agregation = agCase}},
             NumberColumns,
             {{.Name = "ISKN_ID", .Visible = wvHide, .Index = "ISKNID", .Agregation = agCase}, Interval("Y"),
              Interval("X")},
             LabelColumns}));
    return columns;
}

// ---------------------------------------------------------------- selection

const TidaFields& SelectPlotFields()
{
    // CadNumber is signed here, while the other two tables keep it as idaWord32. The widths add up
    // to SelectPlotRecordSize: 12 for the first three columns, 12 for the parcel number with its
    // kind, and 16 for the four bounds give 40.
    static const TidaFields fields = MakeFields({
        Field("Id", idaAutoInc, "Pořadí"), Field("Number", idaInt32, "Číslo objektu"), Ref("IsknID", "ID ISKN"),
        Field("CadNumber", idaInt32, "Číslo katastru"), Field("Tribe", idaWord32, "Kmen par.čísla"),
        Field("Sap", idaWord16, "Poddělení par.čísla"), Field("Part", idaByte, "Díl par.čísla"),
        Field("KindNum", idaByte, "Druh číslování"), Field("RectY1", idaWord32, "Mez Y1"),
        Field("RectX1", idaWord32, "Mez X1"), Field("RectY2", idaWord32, "Mez Y2"), Field("RectX2", idaWord32, "Mez X2"),
    });
    return fields;
}

const TidaIndices& SelectPlotIndices()
{
    // The Plot index includes KindNum and is not unique, so one parcel number may appear more than
    // once. Rect covers only RectY1; the other three bounds have no index.
    static const TidaIndices indices = MakeIndexes({
        Key("Number", "Číslo objektu"),
        By("Id", "Pořadí"),
        {"IsknId", "IsknID", "ID ISKN", ixUnique},
        {"Plot", "CadNumber;Tribe;Sap;Part;KindNum", "Číslo parcely", 0},
        {"Rect", "RectY1", "Meze", 0},
    });
    return indices;
}
