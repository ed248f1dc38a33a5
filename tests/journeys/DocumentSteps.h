#pragma once
// The steps of the journeys through a graphic file's documentation: the
// administrator's file of his own, its document site browser, a folder
// imported into it, the browser and the program closed.
#include "journeys/Journey.h"

#include <QString>
#include <QStringList>

class QWidget;
class TBrwDocumentSite;

namespace documentsteps {

// The administrator's first login (the notice of his first password
// confirmed) and a graphic file of his own named Name, made active.
journey::TScript LogInWithFileOfHisOwn(journey::TJourney& J, QString Name);
// "Seznamy → Dokumentace ..." of the active file: the site browser comes up
// (a store whose editing the server refuses says so first).
journey::TScript OpenDocumentation(journey::TJourney& J, QWidget*& Browser);
// The administrator's first login, a graphic file of his own ("SILNICE")
// and its documentation (OpenDocumentation).
journey::TScript OpenFileDocumentation(journey::TJourney& J, QWidget*& Browser);
// The administrator's later login (ADMIN with Password), until the map
// window shows, and the active file's documentation (OpenDocumentation).
journey::TScript LogInAndOpenDocumentation(journey::TJourney& J, QString Password, QWidget*& Browser);
// "Import → Hromadné připojení ..." of the documents of one type (its row in
// the dialog's list) in Folder, "Připojit dokumenty" clicked; ends as the
// import starts.
journey::TScript StartImport(journey::TJourney& J, TBrwDocumentSite* Site, QString Folder, int Type);
// StartImport to the end of its run: Summary gets the progress's lines.
journey::TScript ImportFolder(journey::TJourney& J, TBrwDocumentSite* Site, QString Folder, int Type,
                              QStringList& Summary);
// The one photograph of Folder imported (the photographs only: the first
// type after the unsupported one); ends when the grid lists it.
journey::TScript ImportPhotograph(journey::TJourney& J, TBrwDocumentSite* Site, QString Folder,
                                  QStringList& Summary);
// Until the ended progress window shows; its lines go into Lines and it is
// closed.
journey::TScript ReadEndedProgress(journey::TJourney& J, QString What, QStringList& Lines);
// "Křížový test" of the browser: the check boxes named Tests that the
// dialog offers (into Offered) checked, the test run, its lines into Lines.
journey::TScript RunCrossTest(journey::TJourney& J, TBrwDocumentSite* Site, QStringList Tests, QStringList& Offered,
                              QStringList& Lines);
// A click on the grid's row Index (from 0), as a person picks a document.
void ClickRow(TBrwDocumentSite* Site, int Index);
// Escape closes the browser, "Systém → Konec" the program.
journey::TScript CloseBrowserAndProgram(journey::TJourney& J, QWidget* Browser, bool& Closed);

} // namespace documentsteps
