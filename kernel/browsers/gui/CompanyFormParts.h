#pragma once
// What the dialogs of firms and persons have in common: the edits whose
// keys obey their position (tax numbers, phone numbers), the pickers of a
// street, a municipality, a part of a municipality, a state and a bank,
// the web address opened in the desktop's browser (and nothing else), the
// firm name made from a person's name, and the small layout pieces.
#include "kernel/base/Records.h"
#include "kernel/controls/CrEdits.h"

#include <QString>

#include <functional>

class QGridLayout;
class QLabel;
class QToolButton;
class QUrl;
class QWidget;

namespace companyform {

// An edit whose typed characters obey a rule of their position: the
// position where the character would land and the character itself.
class TPositionEdit : public TcrEdit
{
public:
    using TRule = std::function<bool(int Position, QChar Key)>;
    TPositionEdit(TRule Rule, QWidget* Parent);
    bool KeyAccepted(QChar Key) override;

private:
    TRule FRule;
};

// Two letters of the country, then digits.
bool DicKeyAccepted(int Position, QChar Key);
// "+" or a digit first, then digits, blanks, brackets and dashes.
bool PhoneKeyAccepted(int Position, QChar Key);

bool IsDigit(QChar c);
// Only the digits of the text.
QString DigitsOf(const QString& Text);
// Leaving a half-typed masked value beeps; an empty one is no fault.
void BeepWhenPartial(QObject* Sender, int Digits);

// A name picked in a selection: in the field, the cursor at its end.
void ShowPicked(TcrEdit* Edit, const QString& Name);
// The pickers of the map layers, started at the name typed in Edit;
// nothing happens without the layer.
void PickStreet(TcrEdit* Edit);
void PickVillage(TcrEdit* Edit);
void PickDistrict(TcrEdit* Edit);
// Whether the layers have their data, so that their pickers can work.
bool StreetsAvailable();
bool VillagesAvailable();
bool DistrictsAvailable();

inline const QString CountryTable = QStringLiteral("Company_Country");
inline const QString BankTable = QStringLiteral("Company_Bank");
// Whether the table exists in the database of the default session.
bool TableAvailable(const QString& Database, const QString& Table);
// The state code list, started at the typed state; true with the choice in
// Edit. An open failure is reported.
bool PickCountry(const QString& Database, TcrEdit* Edit);
// The bank code book, started at the typed code; true with the name and
// code of the choice. An open failure is reported.
bool PickBank(const QString& Database, TcrEdit* Code, TcrEdit* Name);

// Opens a web address in the desktop's browser: an address of its own
// scheme only when http or https, one without a scheme as an http address.
// False (and a beep) for anything else or when it did not open.
bool OpenWebAddress(const QString& Text);
using TOpenUrlProc = std::function<bool(const QUrl& Url)>;
// Installs the opener and returns the one it replaces (null: the
// desktop's own).
TOpenUrlProc SetOpenUrl(TOpenUrlProc Proc);

// "surname first name", else the one that is there, else empty.
QString NameFromPerson(const TUserName& Person);
// The user's name by the administration; empty for 0 or without it.
QString UserNameOf(uint32_t UserID);

QLabel* AddLabel(QGridLayout* Grid, const QString& Caption, int Row, int Column, QWidget* Buddy);
QToolButton* SelectionButton(const QString& Name, QWidget* Parent);
// An edit beside its button in one cell.
QWidget* WithButton(QWidget* Edit, QToolButton* Button);

} // namespace companyform
