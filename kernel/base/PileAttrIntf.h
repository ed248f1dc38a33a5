#pragma once
// The services of the uniform displays of pile elements (TPileAttr) that
// the configuration pages use and the graphic-file storage provides: the
// stored form of a display as a configuration value, and the dialog that
// edits the displays of one or several items. The providing library
// installs them in PileAttrServices at start-up; null until then.
//
// QtCore only; main thread only.
#include "kernel/base/CanvasTypes.h"
#include "kernel/base/DisplayTypes.h"
#include "kernel/base/MapCfgStoragePtr.h"

#include <QString>
#include <array>
#include <memory>

// The fields of a TPileAttr, in their order.
enum TPileAttrField : uint8_t {
    pafLineStyle,
    pafLineWidth,
    pafLineColor,
    pafLineOpacity,
    pafFillingUse,
    pafFillingStyle,
    pafFillingSize,
    pafFillingAngle,
    pafFillingFgColor,
    pafFillingFgOpacity,
    pafFillingBgColor,
    pafFillingBgOpacity,
    pafTextZoom,
    pafTextColor,
    pafTextOpacity
};
constexpr int PileAttrFieldCount = 15;
// One flag per field of a TPileAttr: whether the field is set (given, to
// be applied) rather than left to a default.
using TXPileAttr = std::array<bool, PileAttrFieldCount>;

// The flags of the fields in which every display of List equals the first
// (sizes compare value and unit); all set for one display, all clear for none.
TXPileAttr EqualPileAttrFields(const QList<TPileAttr>& List);
// Copies the fields of Source whose flag is set into Target.
void ApplyPileAttrFields(TPileAttr& Target, const TPileAttr& Source, const TXPileAttr& Fields);

class IPileAttrServices
{
public:
    virtual ~IPileAttrServices() = default;
    // The display stored as Section/Name; Default when none is stored.
    virtual void ReadPileAttrFromCfg(const IMapCfgStoragePtr& Cfg, const QString& Section,
                                     const QString& Name, TPileAttr& Attr, const TPileAttr& Default) = 0;
    virtual void WritePileAttrToCfg(const IMapCfgStoragePtr& Cfg, const QString& Section,
                                    const QString& Name, const TPileAttr& Attr) = 0;
    // Edits Attr; XAttr says which fields are shown as set and, on OK,
    // which the user set. True on OK.
    virtual bool ExecutePileAttrDlg(const QString& Description, TPileAttr& Attr, TXPileAttr& XAttr,
                                    const TPalette& Palette, const TPileTypes& Types, const TPileAttr& Default) = 0;
};
using IPileAttrServicesPtr = std::shared_ptr<IPileAttrServices>;

inline IPileAttrServicesPtr PileAttrServices;
