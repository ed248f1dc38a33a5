#pragma once
// The slope table of the slope export's benchmarks, as the profile builder
// leaves it: one row for the street lap of each section, its altitudes,
// gradients and slopes varying from section to section.
#include "kernel/layers/streets/StnContourLineFile.h"

#include <functional>

// Writes Count rows, the I-th (0 based) for Lap(I), in one transaction;
// each row, once written, is handed to Each when given. False when a row or
// the commit failed.
inline bool WriteSlopeRows(const IStnContourLineFilePtr& Slopes, int Count, const std::function<TStreetLap(int)>& Lap,
                           const std::function<void(int, const tStnContourLineRec&)>& Each = {})
{
    const IidaDatabasePtr db = std::dynamic_pointer_cast<IidaTable>(Slopes->GetDataSource())->GetDatabase();
    db->TransactionStart(false);
    for (int i = 0; i < Count; ++i) {
        tStnContourLineRec r;
        r.StreetLap = Lap(i);
        r.MinAltitude = uint16_t(200 + i % 30);
        r.MaxAltitude = uint16_t(210 + i % 40);
        r.MaxGradient = uint8_t(i % 9);
        r.Slope = float(i % 13) / 4;
        r.Length3D = 100.5;
        r.Profile = Slopes->SetProfile({});
        if (!Slopes->AddRec(r)) {
            db->TransactionRollback();
            return false;
        }
        if (Each)
            Each(i, r);
    }
    return db->TransactionCommit();
}
