#pragma once
// Named connections to outside databases: the database of the police
// accident protocols and the output databases of the exports. A connection
// keeps a connection-string template and the values of its placeholders;
// BuildConnectionString fills them in. Besides, the two small readers of
// protocol values: their date-time texts and the ordinal in a case number.
//
// A connection's password is a secret: nothing here writes it to a log or a
// message, and callers must not either.
#include "kernel/base/DateTime.h"

#include <QList>
#include <QString>
#include <cstdint>

struct TConnectionRec
{
    QString Name; // the user's name of the connection
    QString ConStr; // the connection-string template
    QString Db;
    QString Table;
    QString Host; // server, data source or file
    QString User;
    QString Pass;

    static TConnectionRec Create(const QString& aName, const QString& aConStr, const QString& aDb,
                                 const QString& aTable, const QString& aHost, const QString& aUser,
                                 const QString& aPass);
};
using TConnectionRecs = QList<TConnectionRec>;

// The settings of the collision places that hold connections.
struct tRzvParam
{
    TConnectionRecs DbConnects;
    QString ActiveCon; // the name of the active connection
    TConnectionRec ProtocolCon; // the database of the accident protocols
    double DistStn = 0; // how far a collision place may lie from the street network
    bool TxtOutput = false;
    QString TxtFileName;
};

// The placeholders of the templates.
extern const QString cConHost; // "%HOST%"
extern const QString cConUser; // "%USER%"
extern const QString cConPass; // "%PASS%"
extern const QString cConDb;   // "%DB%", left for the caller

// The built-in templates the connection dialogs offer; names and templates
// are empty beyond the list.
int ConnStrSampleCount();
QString ConnStrSampleName(int Index);
QString ConnStrSample(int Index);

// Names and values are compared without regard to case, by the locale's
// comparison. None of these fails: a name not in the list gives -1, an
// empty record or no change.
int IndexOfConnectionName(const QString& Name, const TConnectionRecs& Connections);
TConnectionRec FindConnection(const QString& Name, const TConnectionRecs& Connections);
// Removes the first connection of the name; the others keep their order.
void DeleteConnection(const QString& Name, TConnectionRecs& Connections);
// The first connection equal to Connection in all but the name.
int IndexOfConnection(const TConnectionRec& Connection, const TConnectionRecs& Connections);
bool SameConnection(const TConnectionRec& A, const TConnectionRec& B);
// Whether two settings (the lists with their active names) are the same.
bool SameConnections(const TConnectionRecs& ConnectionsA, const TConnectionRecs& ConnectionsB,
                     const QString& ActiveA, const QString& ActiveB);
// The template without blanks and control characters at its ends and
// without line breaks, its letter case kept (data-source names and file
// paths tell case apart here), with "%HOST%", "%USER%" and "%PASS%" found
// in any letter case and filled with the host, user and password as they
// are. "%DB%" stays. A value holding ";", "{" or "}" goes in braced by
// OdbcValue, so that it cannot add attributes to the string.
QString BuildConnectionString(const TConnectionRec& Connection);
// A value of a connection string: as it is, or in braces with every "}"
// doubled when it holds ";", "{" or "}".
QString OdbcValue(const QString& Value);

// A protocol's date with an optional time after a blank ("2010-03-05 14:30:15"
// with "-": year first; "05.03.2010" with any other separator: day first);
// 0 when the text is empty or the date has not three parts. A date or time
// that does not exist raises EConvertError.
TDateTime ParseDateTimeStr(const QString& Text, QChar Separator);
// The number between the first "-" and the first "/" of a case number
// ("WDLO-1234/2010" gives 1234); 0 when it is no number or the marks are
// missing or in the other order. Never raises.
int32_t CaseNumberOrdinal(const QString& Text);
