#include "kernel/base/MapOMDTypes.h"

#include <array>

namespace {

constexpr std::array<const char*, OperatingModeTypeCount> ModeCaptions = {{
    "žádný", // omNone
    "Výběr", // omGrfSelect
    "Lupa", // omZoom
    "Posun výřezu", // omMoveView
    "Natočení výřezu", // omRotateView
    "Zvětšení / zmenšení výřezu", // omScaleView
    "Naklopení výřezu do prostoru", // omSkewView
    "Měření", // omMeasureDistance
    "Identifikace", // omIdent
    "Editace bodu", // omEditPoint
    "Editace čáry", // omEditLine
    "Editace plochy", // omEditArea
    "Editace textu", // omEditText
    "Editace oblouku", // omEditArc
    "Editace elipsy", // omEditEllipse
    "Editace kóty", // omEditDimension
    "Editace obrázku", // omEditPicture
    "Editace skupiny", // omEditGroup
    "Tvorba ekvidistanty", // omEquidistantLine
    "Následování kresby", // omFollowContour
    "Konstrukce průniku", // omIntersection
    "Interpolace", // omInterpolation
    "Přenos atributů", // omDropper
    "Geodetické funkce", // omGeodetic
    "Tisk", // omPrint
    "Mapový výřez", // omCutOut
    "Grafická transformace", // omGrfTran
    "Zarovnat, rozmístit", // omGrfAlign
    "Připojení k uliční síti", // omStnConnect
    "Připojení k adrese", // omAdrConnect
    "Připojení k silniční síti", // omRdnConnect
    "Připojení k světelným zařízením", // omLgtConnect
    "Umístění textové popisky", // omGrfLabel
    "Video", // omVideo
    "Testování průniků", // omTestIntersection
    "Tvorba podle uliční sítě", // omCreateByStn
    "Street View", // omStreetView
    "Spojení s prvkem", // omConnect
    "Rozdělení objektu", // omJumper
    "Obsah chráničky", // omContent
    "Monitorování aktuální situace", // omMonitoring
    "Připojení úseku QXU k uliční síti", // omQxuLap
    "Vyhodnocování kolizí akce", // omCollision
    "Vlečný oblouk", // omTrailingCurve
    "Vlečná křivka", // omTrailingSpline
    "Rozhledový na křižovatce", // omViewTriangle
    "Rozhled na sjezdu", // omViewExit
    "Rozhledový v oblouku", // omViewCurve
    "Výběr plochy", // omSelectArea
    "Grafické aplikování databáze", // omDbUpdate
    "Tvorba korektní parcely", // omCreateParcel
    "Volba souřadnice", // OmSetLocation
}};

struct TSensitivityRow
{
    const char* Caption;
    int GridPixels;
    TPointSize Mark;
};

constexpr std::array<TSensitivityRow, SensitivityCount> SensitivityRows = {{
    {"velmi přesná", 1, ps13},
    {"přesná", 3, ps13},
    {"normální", 5, ps13},
    {"široká", 10, ps15},
    {"nejširší", 15, ps19},
}};

// Values outside the enumeration read as the normal sensitivity.
const TSensitivityRow& SensitivityRow(TSensitivity Value)
{
    return SensitivityRows[unsigned(Value) < SensitivityCount ? unsigned(Value) : unsigned(isNormal)];
}

} // namespace

QString OperatingModeCaption(TOperatingModeType Mode)
{
    return unsigned(Mode) < ModeCaptions.size() ? QString::fromUtf8(ModeCaptions[Mode]) : QString();
}

QString SensitivityCaption(TSensitivity Value)
{
    return QString::fromUtf8(SensitivityRow(Value).Caption);
}

int SensitivityGridPixels(TSensitivity Value)
{
    return SensitivityRow(Value).GridPixels;
}

TPointSize SensitivityMarkSize(TSensitivity Value)
{
    return SensitivityRow(Value).Mark;
}
