#pragma once
// The link of the parcel labels to the cadastre: every label of the parcel
// list "Plot_Lst" whose land parcel the cadastre's PAR holds (by area and
// number, in the register evidence) gets that parcel's register identifier;
// the others keep theirs.
//
// The run can be interrupted. It writes in one transaction committed at the
// end, also after an interruption: every label written is correct on its
// own. Main thread only.
#include <QString>

inline const QString IsknLinkCaption = QStringLiteral("Aktualizace propojení na ISKN");

// False when a table could not be opened or a label could not be written
// (the error shown; the labels written before stay); true otherwise, also
// when interrupted.
bool UpdatePlotIsknIds(const QString& Database);

class ILayerPar;
struct tPlotRec;

inline const QString NoIsknIdText = QStringLiteral("Identifikátor ISKN nebyl nalezen.");

// The cadastral information of a label's parcel through the layer: by the
// label's own identifier, else by the land parcel and then the building
// parcel of its area and number in the register evidence of the cadastre's
// PAR in Database (read only when the layer has it). Without an identifier
// the user is told so; false then.
bool ShowLabelParInfo(ILayerPar& Layer, const QString& Database, const tPlotRec& Label);
