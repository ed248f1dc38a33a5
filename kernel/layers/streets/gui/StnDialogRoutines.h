#pragma once
// What the record dialogs of the street network share: the layer they ask
// for code lists and names, the names of the users of the history stamps,
// and the combo boxes over the layer's code lists ("code=caption" lines, the
// captions shown, the code stored). Main thread only.
#include "kernel/base/services/LayerComm.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class TcrComboBox;

// The street-network layer of the registry's layer manager; null without it.
std::shared_ptr<ILayerStn> StnLayer();
// The name of the user of that number; empty without the system administration.
QString StnUserName(uint32_t User);

// Fills Combo with the captions of the lines of List in their order, each
// item keeping its line's code, and selects the first line whose code is
// Code (none when no line has it).
void FillCodeCombo(TcrComboBox& Combo, const QStringList& List, int32_t Code);
// The code of the selected line: Code when no line is selected, 0 when the
// selected line's code is no number.
int32_t SelectedCode(const TcrComboBox& Combo, int32_t Code);
