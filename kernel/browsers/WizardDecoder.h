#pragma once
// The display form of stored column values, by the column's data type: code
// books, companies, users, the names of map layers and of the kinds, items
// and bit sets written into the column's parameters, amounts of money. The
// database layer cannot see any of these, so InstallWizardDecoder puts
// DecodeStoredValue behind its DecodeWizardValue at start-up; every table
// wrapper and browser then shows decoded values.
//
// Services are taken from the calling thread's registry and code-book
// manager, so a worker thread with a registry of its own decodes through its
// own services; a look-up whose service or layer is missing leaves the value
// as stored. Any thread.
#include "kernel/base/IdaDefs.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <memory>

class IGrfAppInterface;

// Replaces Value by the text the user sees for Field (or leaves it). A
// decoding that raises gives "Error!" and a line in the log.
void DecodeStoredValue(const TWizardField& Field, QVariant& Value);
// The same, but a decoding that cannot read the value raises, so that the
// caller reports it in its own words.
void DecodeStoredValueRaising(const TWizardField& Field, QVariant& Value);
// DecodeStoredValue's stamp of Field's display form (WizardShownStamp).
uint64_t StoredValueStamp(const TWizardField& Field);
// Makes DecodeStoredValue the decoding of the database layer.
void InstallWizardDecoder();

// The graphic-file layer's application interface in the calling thread's
// registry; null without the layer or an application.
std::shared_ptr<IGrfAppInterface> GrfAppOfRegistry();

// The name of the street, district or cadastral area (Type wtStreet,
// wtDistrict, wtCadaster) of that number from its layer of the calling
// thread's registry, Default when the layer does not know the number; false
// without the layer (Name untouched).
bool WizardLayerName(TWizardDataType Type, int32_t Number, const QString& Default, QString& Name);
// The number of the street, district or cadastral area of that name; false
// without the layer or when it knows no such name.
bool WizardLayerNumber(TWizardDataType Type, const QString& Name, int32_t& Number);

// The next free variant of a name: "Mapa" gives "Mapa (2)", "Mapa (2)"
// gives "Mapa (3)"; the base is cut so that the result has at most
// MaxLength characters.
QString NextNumberedName(const QString& Name, int MaxLength);

// An amount of money with the picture "### ### ### ##0.00" (its blanks are
// literal characters, as a picture's are) and the system's decimal comma.
QString CurrencyPictureText(double Value);

// The street states of the street network, filled by the application at the
// login (empty until then). Main thread writes, any thread reads a copy.
QStringList StreetStateNames();
void SetStreetStateNames(const QStringList& Names);
