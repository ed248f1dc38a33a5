/*
 * Builds the column setup of a browser in two layers: defaults worked out from the field and its
 * column description, then the values of the setup element laid over them. The writer stores such
 * a column under the same child names, so reader and writer must change together in names and
 * value types. The wizard is one function slot for the whole program, empty at the start, filled
 * by SetBrowserSetupWizard and called by RunBrowserSetupWizard.
 */
#include "kernel/browsers/gui/BrowserSetup.h"

#include "kernel/ida/gui/IdaColumnLayout.h"

namespace {

// Date and time columns fit their text; the pixels per character of a
// short string; strings of this many characters and more get the long width.
constexpr int cDateWidth = 80;
constexpr int cDateTimeWidth = 130;
constexpr int cCharWidth = 10;
constexpr int cShortString = 20;
constexpr int cLongStringWidth = 200;
constexpr int cOtherWidth = 60;

// A function-local static is constructed at first use, so the slot can be filled even from static
// initialisers of other files, whatever their order.
TBrowserSetupWizardRun& wizard()
{
    static TBrowserSetupWizardRun run;
    return run;
}

} // namespace

bool WizardKindCoded(TWizardDataType Kind)
{
    switch (Kind) {
    case wtItems:
    case wtSet:
    case wtCodeBook:
    case wtCodeSet:
    case wtCodeText:
    case wtWard:
    case wtStreet:
    case wtCadaster:
    case wtDistrict:
    case wtSector:
    case wtCreationUser:
    case wtUpdateUser:
    case wtGrfKind:
    case wtGrfLevel:
    case wtLgtCodeFile:
    case wtTrafficDirection:
    case wtStnProvider:
    case wtStnCommunicationType:
    case wtStnStreetNetType:
    case wtStnAuthority:
    case wtStnDivision:
    case wtRdnRoadClass:
    case wtSpecial:
    case wtIskn:
    case wtCompany:
    case wtRegion:
    case wtTownship:
    case wtVillage:
    case wtDSPSKindLocation:
    case wtUser:
    case wtStnBuildingType:
        return true;
    // A kind not listed counts as uncoded; a new coded kind has to be added above to get the
    // switch.
    default:
        return false;
    }
}

int BrowserSetupDefaultWidth(const TidaField& Field, const TWizardField& Wizard)
{
    // A width given in the description wins over the field's type; 0 or less means none was given.
    if (Wizard.Width >= 1)
        return Wizard.Width;
    switch (Field.DataType) {
    case idaDate:
    case idaTime:
        return cDateWidth;
    case idaDateTime:
        return cDateTimeWidth;
    case idaUniString:
    case idaAnsiString:
        // A string of 8 characters gets 80 pixels and one of 19 gets 190; from 20 on the width
        // stays at 200 however long the field is.
        return Field.DataSize < cShortString ? cCharWidth * Field.DataSize : cLongStringWidth;
    default:
        return cOtherWidth;
    }
}

int BrowserSetupDefaultAlignment(const TidaField& Field, const TWizardField& Wizard)
{
    // Turns the layout's alignment into the stored numbers; whatever is neither right nor centred
    // counts as left.
    switch (IdaColumnAlignment(Field, &Wizard)) {
    case waRightJustify:
        return 1;
    case waCenter:
        return 2;
    default:
        return 0;
    }
}

int BrowserSetupDefaultPosition(const TWizardField& Wizard)
{
    // Descriptions count positions from 1 and setups from 0, so 1 becomes 0 and 3 becomes 2; 0 or
    // less sorts last.
    return Wizard.Position >= 1 ? Wizard.Position - 1 : BrowserSetupLastPosition;
}

QString BrowserSetupDefaultCaption(const TidaField& Field)
{
    return Field.Caption.isEmpty() ? Field.Name : Field.Caption;
}

TBrowserSetupColumn ReadSetupColumn(const IXmlNodePtr& Element, const TidaField& Field, const TWizardField& Wizard)
{
    TBrowserSetupColumn c;
    c.Visible = Wizard.Visible == wvShow;
    c.Width = BrowserSetupDefaultWidth(Field, Wizard);
    c.Position = BrowserSetupDefaultPosition(Wizard);
    c.Caption = BrowserSetupDefaultCaption(Field);
    c.Alignment = BrowserSetupDefaultAlignment(Field, Wizard);
    if (!Element)
        return c;
    // Each read passes the value so far as its fallback, so a child missing from the element keeps
    // the default.
    c.Visible = Element->ReadBoolean(QStringLiteral("Visible"), 0, c.Visible);
    c.Width = int(Element->ReadInteger(QStringLiteral("Width"), 0, c.Width));
    c.Position = int(Element->ReadInteger(QStringLiteral("Position"), 0, c.Position));
    c.Caption = Element->ReadUniStr(QStringLiteral("Caption"), 0, c.Caption);
    c.Alignment = int(Element->ReadInteger(QStringLiteral("Alignment"), 0, c.Alignment));
    c.TrueValue = Element->ReadBoolean(QStringLiteral("TrueValue"), 0, c.TrueValue);
    c.Clip = Element->ReadBoolean(QStringLiteral("Clip"), 0, c.Clip);
    return c;
}

void WriteSetupColumn(const IXmlNodePtr& Element, const TBrowserSetupColumn& Column, bool WithClip)
{
    // Writing appends a child: each value first drops the child it replaces.
    const auto fresh = [&](const char* Name) {
        const QString name = QString::fromLatin1(Name);
        // Repeated until Delete finds nothing more, so that duplicates of the name go too and a
        // later read cannot meet an old value.
        while (Element->Delete(name)) {
        }
        return name;
    };
    Element->WriteBoolean(fresh("Visible"), Column.Visible);
    Element->WriteInteger(fresh("Width"), Column.Width);
    Element->WriteInteger(fresh("Position"), Column.Position);
    Element->WriteUniStr(fresh("Caption"), Column.Caption);
    Element->WriteInteger(fresh("Alignment"), Column.Alignment);
    Element->WriteBoolean(fresh("TrueValue"), Column.TrueValue);
    if (WithClip)
        Element->WriteBoolean(fresh("Clip"), Column.Clip);
}

bool RunBrowserSetupWizard(const QString& GroupeName, const TidaFields& Fields, const TWizardFields& Wizards,
                           TTemplateCfg& Setup)
{
    // Runs a copy, so that a wizard which installs another one while it is open does not destroy
    // the function being executed.
    const TBrowserSetupWizardRun run = wizard();
    return run && run(GroupeName, Fields, Wizards, Setup);
}

TBrowserSetupWizardRun SetBrowserSetupWizard(TBrowserSetupWizardRun Run)
{
    // The slot's content is unspecified after the move, so it is assigned anew at once, even when
    // Run is empty.
    TBrowserSetupWizardRun previous = std::move(wizard());
    wizard() = std::move(Run);
    return previous;
}
