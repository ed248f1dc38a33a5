/*
 * Compares the version word of the communication library with the version compiled in here, and
 * maps fonts the machine lacks to one that it has. Both checks report trouble through the message
 * routines and return false only when the start-up has no way round it; a lesser difference is
 * warned about or logged and gives true. The installed families come from one replaceable reader,
 * which the font check calls once per run.
 */
#include "kernel/controls/StartupChecks.h"

#include "kernel/base/Format.h"
#include "kernel/base/Log.h"
#include "kernel/base/Messages.h"
#include "kernel/controls/Resources.h"

#include <QFont>
#include <QFontDatabase>

namespace {

// The communication library the program was built against.
constexpr uint8_t RequiredCommMajor = 0;
constexpr uint8_t RequiredCommMinor = 3;

QString versionText(const TVersion& V)
{
    return Format(QStringLiteral("%d.%d"), {int(V.Major), int(V.Minor)});
}

// "Dynamická knihovna XarnComm3.dll je starší verze (0.2) než spouštěná
// aplikace (0.3)!": the library's version first, the program's second.
QString versionMismatchText(const TVersion& Library, const TVersion& Program)
{
    // Equal versions would read as "newer" here, so the caller asks for this text only when the
    // major or minor numbers differ.
    const QString fmt = Library < Program ? QStringLiteral("Dynamická knihovna %s je starší verze (")
                                          : QStringLiteral("Dynamická knihovna %s je novější verze (");
    return Format(fmt, {CommLibraryFileName}) + versionText(Library) + QStringLiteral(") než spouštěná aplikace (") +
           versionText(Program) + QStringLiteral(")!");
}

TFontFamiliesReader& fontFamiliesReader()
{
    // Created on the first call and returned by reference, so that SetFontFamiliesReader can swap
    // the reader in place.
    static TFontFamiliesReader reader = [] { return QFontDatabase::families(); };
    return reader;
}

} // namespace

TVersion RequiredCommLibraryVersion()
{
    return TVersion::Make(RequiredCommMajor, RequiredCommMinor);
}

bool CheckCommLibraryVersion(uint16_t LibVersion)
{
    const TVersion program = RequiredCommLibraryVersion();
    const TVersion library = TVersion::FromWord(LibVersion);
    // With 0.3 required, the word 0x0100 means 1.0 and ends in the error, while 0x0002 means 0.2
    // and gets the warning below.
    if (library.Major != program.Major) {
        // The texts hold no percent sign; the message routine formats them once more.
        MessageError(versionMismatchText(library, program));
        return false;
    }
    if (library.Minor != program.Minor)
        MessageWarning(versionMismatchText(library, program));
    return true;
}

TFontFamiliesReader SetFontFamiliesReader(TFontFamiliesReader Reader)
{
    TFontFamiliesReader previous = std::move(fontFamiliesReader());
    // An empty Reader brings back the font database, so the stored function can be called without
    // a test.
    fontFamiliesReader() = Reader ? std::move(Reader) : [] { return QFontDatabase::families(); };
    return previous;
}

bool InstallMissingFonts(const QString& FontNames)
{
    const QStringList families = fontFamiliesReader()();
    QStringList missing;
    // Blank names and repeats in another case are dropped: with neither font installed, "Foo,
    // Bar,,foo" leaves Foo and Bar in the missing list.
    for (const QString& part : FontNames.split(u',', Qt::SkipEmptyParts)) {
        const QString name = part.trimmed();
        if (!name.isEmpty() && !families.contains(name, Qt::CaseInsensitive) &&
            !missing.contains(name, Qt::CaseInsensitive))
            missing << name;
    }
    if (missing.isEmpty())
        return true;

    // Fonts that are not free are never installed: the dialogs are drawn with
    // the system's sans font in their place, for this run only.
    const QString substitute = SystemSansFamily();
    // The substitute must itself be installed, otherwise one missing font would merely point to
    // another.
    if (substitute.isEmpty() || !families.contains(substitute, Qt::CaseInsensitive)) {
        MessageErrorFmt(QStringLiteral("Některá požadovaná písma (<font color=clNavy><b>%s</b></font>) nejsou "
                                       "dostupná a nelze je proto nainstalovat.<BR><BR>Vyžádejte si aktuální "
                                       "verzi knihovny XarnComm3.dll."),
                        {missing.join(QStringLiteral(", "))});
        return false;
    }
    // Qt looks names up in this table when it resolves a font, so the dialogs go on asking for the
    // original family.
    for (const QString& name : missing)
        QFont::insertSubstitution(name, substitute);
    WriteLogLineFmt(mtInf, QStringLiteral("Chybějící písma %s nahrazuje písmo %s"),
                    {missing.join(QStringLiteral(", ")), substitute});
    return true;
}
