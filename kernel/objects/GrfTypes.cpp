/*
 * Compares label display settings and defines the default records and cross-out names, whose
 * initialisers must follow the field order of their types.
 */
#include "kernel/objects/GrfTypes.h"


// The doubles are compared without tolerance, so a move of 0.3 differs from one computed as 0.1 +
// 0.2.
bool operator==(const TTextCfg& a, const TTextCfg& b)
{
    return a.FontName == b.FontName && a.Height == b.Height && a.FontStyles == b.FontStyles
           && a.Justification == b.Justification && a.Rotation == b.Rotation && a.MoveY == b.MoveY
           && a.MoveX == b.MoveX && a.Color == b.Color && a.Opacity == b.Opacity;
}

const TTextCfg DefaultLabelDisplay = {QStringLiteral("Arial"), {2.0, muDynamic}, {}, {jhCenter, jvTop},
                                      srNonZeroAngle, 0.0, 1.0, 0, 255};

const TCrossOut DefaultCrossOut = {ckNone, {1.0, muPixel}, 0, 255};

const TGrfLabel EmptyGrfLabel = {0, {0, 0}, 0.0f, QString(), true};

// A new cross-out kind needs its name at the same position here.
const QString CrossKindNames[ckDoubleCross + 1] = {
    QStringLiteral("Žádné"),         QStringLiteral("Jednoduché nahoru"), QStringLiteral("Jednoduché dolu"),
    QStringLiteral("Křížem"),        QStringLiteral("Dvojité nahoru"),    QStringLiteral("Dvojité dolu"),
    QStringLiteral("Dvojité křížem")};
