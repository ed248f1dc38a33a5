#include "kernel/base/LayerSearch.h"

const TLayerSet LocalizableLayerTypes = {ltAdr, ltSgf, ltRef, ltDst, ltCad, ltMsh, ltWtr,
                                         ltGrn, ltLgt, ltSec, ltReg, ltTws, ltVlg};

// ADR F5, DST F9, CAD F8, MSH F7, LGT F6, SEC F4.
const std::array<uint8_t, LayerTypeCount> LayerSearchFunctionKeys = {0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 9, 8, 7,
                                                                     0, 0, 0, 6, 4, 0, 0, 0, 0, 0, 0, 0};
