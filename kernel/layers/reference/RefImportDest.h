#pragma once
// Where the imports into reference files write: the default session of the
// database manager, the database the application-server client names for
// reference files (ltRef), and the destination reference file opened there,
// created when it does not exist, with the checks of type, version, record
// size, fields and indexes. Shared by the imports from design files, graphic
// files and shapefiles. Main thread only.
#include "kernel/grffiles/GrfFile.h"
#include "kernel/ida/IdaWriteTransaction.h"

#include <functional>

class QVBoxLayout;
class QWidget;
class TcrComboEdit;
class TFileDialog;

QString RefImportDestSessionName();
QString RefImportDestDatabaseName();
// Null with Error when the file cannot be opened or created.
IGrfFilePtr RefImportDestFile(const QString& TableName, const QString& Password, TIdaError& Error);
// The destination database itself (null when it cannot be opened): a run
// that may create its destination does so in a transaction of it.
IidaDatabasePtr RefImportDestDatabase();
// The transaction of the destination database in which a run opens (and so
// perhaps creates) its destination files, started before them and ended
// after the run's own: a run that fails or is killed leaves no new, empty
// file behind. Rolled back unless committed.
std::unique_ptr<TWriteTransaction> RefImportDestMaking();
// Commits Making after a run whose writes lasted; raises EMsg with the
// database's reason when the commit fails (everything of the run is gone
// then). A transaction that could not start has nothing to commit.
void RefImportDestCommit(TWriteTransaction& Making, const QString& Table);

// The source page of the wizards of these imports: on Page its title and
// the source file's field Edit, browsed by Browse, and the file dialog of
// Filter that Owner holds; the page's layout takes what the wizard adds
// under them.
QVBoxLayout* RefImportSourcePage(QWidget* Owner, QWidget* Page, TcrComboEdit*& Edit, TFileDialog*& Dialog,
                                 const QString& Filter, const std::function<void()>& Browse);

// The destination page of the wizards of these imports.
// Whether Table exists in the destination database (what its "Vyprázdnit
// soubor před importem" depends on).
bool RefImportDestExists(const QString& Table);
// The table chooser over the destination database; false when cancelled,
// else Table and Password take the choice.
bool RefImportBrowseDest(QString& Table, QString& Password);
// Whether the page may be left forward with Table: a name, one the default
// session accepts, and a file Open opens or creates; the warning or the
// open-table error shown otherwise.
bool RefImportDestAccepted(const QString& Table, const std::function<void(TIdaError&, IGrfFilePtr&)>& Open);
