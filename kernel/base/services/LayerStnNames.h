#pragma once
// What the video records name of a street section, asked of the
// street-network layer at once: a layer over the tables reads the section's
// record once for it all, where the single look-ups read it once each (a
// batch of video files asks it of every file).
#include "kernel/base/services/LayerComm.h"

#include <QString>
#include <cstdint>

// Whether the network has the section, its street's number, the names of
// its ends as StreetLapName gives them without the street (Named its
// answer) and its street's name.
struct TStreetLapNames
{
    bool Exists = false;
    int32_t StreetNumber = 0;
    bool Named = false;
    QString LapName;
    QString StreetName;
};

class ILayerStnNames
{
public:
    virtual ~ILayerStnNames() = default;
    virtual TStreetLapNames StreetLapNames(const TStreetLap& Lap) = 0;
};

// The section's names from Stn: at once where the layer can give them so,
// else by its single look-ups, with the same answers.
inline TStreetLapNames StreetLapNamesOf(ILayerStn& Stn, const TStreetLap& Lap)
{
    if (auto* once = dynamic_cast<ILayerStnNames*>(&Stn))
        return once->StreetLapNames(Lap);
    TStreetLapNames names;
    names.Exists = Stn.StreetLapExists(Lap);
    names.StreetNumber = Stn.StreetNumber(Lap);
    names.Named = Stn.StreetLapName(Lap, false, names.LapName);
    names.StreetName = Stn.StreetName(names.StreetNumber, QString());
    return names;
}
