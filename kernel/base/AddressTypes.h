#pragma once
// The records of an address point that the address layer hands to the rest
// of the program: the number part of an address (descriptive number with its
// specification and kind, orientation number with its letter), the whole
// address with its position, cadastre and street, and which number a label
// shows. Header only.
#include "kernel/base/MapTypes.h"

#include <QChar>
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

// The kind of a descriptive number (stored as its byte).
enum TDNKind : uint8_t { dnkDescriptive, dnkRegistration, dnkDevelopment, dnkTemporary, dnkTerritory };
inline constexpr int DNKindCount = dnkTerritory + 1;

// Which number an address label shows.
enum TAdrDisplayFormat : uint8_t { adfDN, adfON, adfBoth };

struct TAdrNumberRec
{
    uint16_t DescriptiveNumber = 0;
    QString DNSpecs; // at most 3 characters stored
    uint8_t DNKind = dnkDescriptive;
    uint16_t OrientationNumber = 0;
    QChar ONSequence; // the null character when none

    bool operator==(const TAdrNumberRec&) const = default;
};

struct TAddressRec
{
    int32_t ID = 0; // 0: no address
    TMapCoordI Coord; // S-JTSK in millimetres
    float Rotation = 0; // of the label, in radians
    int32_t CadNumber = 0;
    QString CadName; // at most 50 characters stored
    int32_t StreetNumber = 0;
    QString StreetName; // at most 64 characters stored
    TAdrNumberRec Number;

    bool operator==(const TAddressRec&) const = default;
    // The position in metres.
    TMapCoordF Position() const { return TMapCoordF(Coord.Y / 1000.0, Coord.X / 1000.0); }
};
using TAddressRecArray = QList<TAddressRec>;
using TAddressReadProc = std::function<void(const TAddressRec& Rec)>;

