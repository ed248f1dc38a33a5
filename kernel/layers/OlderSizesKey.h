#pragma once
// Layer configurations written by older versions carry the key "SymbolScale":
// their widths and heights were in another measure, so loading such a section
// sets them back to the defaults. Saving takes the key away, so that the sizes
// the user keeps from then on hold at the next load instead of being reset
// every time.
#include "kernel/forms/cfg/CfgKeyTable.h"
#include "kernel/forms/cfg/CfgStorage.h"
#include "kernel/layers/LayerCfgBase.h"
#include "kernel/forms/cfg/MapCfgStorage.h"

#include <QString>

inline void DropOlderSizesKey(IMapCfgStorage& Cfg, const QString& Section)
{
    static const QString key = QStringLiteral("SymbolScale");
    if (auto* store = dynamic_cast<TCfgStorage*>(&Cfg))
        store->RemoveKey(Section, key);
}

// How the saves of the sections that may hold the key begin: the key goes,
// then Rec's scale range and "Draw" switches are written.
template <class TRec>
void SaveRangeAndDraw(IMapCfgStorage& Cfg, const QString& Section, const TRec& Rec)
{
    DropOlderSizesKey(Cfg, Section);
    Cfg.WriteMapScaleRange(Section, layercfg::ScaleRangeKey, Rec.ScaleRange);
    CfgKeyTable::Write(Cfg, Section, layercfg::DrawKey, Rec.Draw);
}
