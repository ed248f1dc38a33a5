#include "kernel/layers/sharedapps/SapShareLibs.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/Format.h"
#include "kernel/base/IStream.h"
#include "kernel/base/Messages.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/ObjectFactory.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScopeGuard>
#include <exception>

const QString SapDefaultSharePath = QStringLiteral("..\\ShareDll\\");

namespace {

// One minute as a fraction of a day.
constexpr double OneMinute = 1.0 / 1440;

const char16_t* utf16(const QString& Text)
{
    return Text.isEmpty() ? nullptr : reinterpret_cast<const char16_t*>(Text.utf16());
}

QString versionText(uint8_t Major, uint8_t Minor) { return QStringLiteral("%1.%2").arg(Major).arg(Minor); }

QString exceptionText(const std::exception_ptr& E)
{
    try {
        std::rethrow_exception(E);
    } catch (const Exception& e) {
        return e.Message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("neznámá chyba");
    }
}

// A text variable the library fills.
struct TTextVar
{
    QString Value;
    ShareTextVar Var{this, [](void* Owner, const char16_t* Text) {
                         static_cast<TTextVar*>(Owner)->Value =
                             Text ? QString::fromUtf16(Text) : QString();
                     }};
};

// Hourglass while a library loads or is released.
struct TBusyCursor
{
    TBusyCursor()
    {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~TBusyCursor()
    {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QGuiApplication::restoreOverrideCursor();
    }
};

// The procedure Name of Lib; when there is none, Missing + "dynamické
// knihovně sdílení nenalezena proceura " + Name shown.
template <class TFn>
TFn procedureShown(QLibrary& Lib, const char* Name, const QString& Missing)
{
    auto fn = reinterpret_cast<TFn>(Lib.resolve(Name));
    if (!fn)
        MessageError(Missing + QStringLiteral("dynamické knihovně sdílení nenalezena proceura ") +
                     QString::fromLatin1(Name));
    return fn;
}

// The text the library gives through Call(text variable); empty, with
// "<AppEntry>: chyba metody <Method>: <failure>" shown, when Call throws.
template <class TCall>
QString textShown(const QString& AppEntry, const char* Method, TCall Call)
{
    TTextVar text;
    try {
        Call(text.Var);
    } catch (...) {
        MessageErrorFmt(QStringLiteral("%s: chyba metody %s: %s"),
                        {AppEntry, QString::fromLatin1(Method), exceptionText(std::current_exception())});
        return QString();
    }
    return text.Value;
}

} // namespace

TSapShareLibs::TSapShareLibs() = default;

TSapShareLibs::~TSapShareLibs()
{
    for (TEntry& e : FEntries)
        if (e.Handle)
            e.Handle->unload();
}

void TSapShareLibs::status(const QString& Text) const
{
    if (Status)
        Status(Text);
}

void TSapShareLibs::wait() const
{
    if (Wait)
        Wait(100);
}

TSapShareLibs::TEntry* TSapShareLibs::find(const QString& AppEntry)
{
    for (TEntry& e : FEntries)
        if (AnsiSameText(e.AppEntry, AppEntry))
            return &e;
    return nullptr;
}

QStringList TSapShareLibs::SearchList() const
{
    const QString exe = ExeDir.isEmpty() ? QCoreApplication::applicationDirPath() : ExeDir;
    const auto withDelimiter = [](QString Path) {
        Path = QDir::cleanPath(Path);
        return Path.endsWith(QLatin1Char('/')) ? Path : Path + QLatin1Char('/');
    };
    QStringList list;
    for (const QString& raw : SearchPath.split(QLatin1Char(';'))) {
        QString part = raw.trimmed();
        part.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (part.isEmpty())
            continue;
        if (QFileInfo(part).isRelative())
            part = QDir(exe).absoluteFilePath(part);
        const QString path = withDelimiter(part);
        if (!list.contains(path))
            list << path;
    }
    const QString exePath = withDelimiter(exe);
    if (!list.contains(exePath))
        list << exePath;
    if (!list.contains(QString()))
        list << QString();
    return list;
}

QString TSapShareLibs::VersionRefusal(const QString& LibName, uint16_t Version)
{
    const uint8_t major = uint8_t(Version >> 8);
    const uint8_t minor = uint8_t(Version & 0xFF);
    const QString lib = versionText(major, minor);
    const QString own = versionText(SapShareMajor, SapShareMinor);
    if (major > SapShareMajor)
        return Format(QStringLiteral("Dynamická knihovna sdílení %s je novější verze (%s) než spouštěná aplikace (%s)!"),
                      {LibName, lib, own});
    if (major < SapShareMajor || minor < SapShareMinor)
        return Format(QStringLiteral("Dynamická knihovna sdílení %s starší verze (%s) než spouštěná aplikace (%s)!"),
                      {LibName, lib, own});
    return QString();
}

bool TSapShareLibs::ExistsShareDll(const QString& AppEntry, QString& ErrorMsg) const
{
    ErrorMsg.clear();
    const QString app = AppNameOf ? AppNameOf(AppEntry) : QString();
    const QString base = app + QStringLiteral("Share");
    for (const QString& path : SearchList())
        for (const QString& file : QStringList{path + QStringLiteral("lib") + base + QStringLiteral(".so"),
                                               path + base + QStringLiteral(".so")})
            if (QFileInfo(file).isFile())
                return true;
    ErrorMsg = QStringLiteral("Dynamiská knihovna ") + LibraryName(app) + QStringLiteral(" nenalezena");
    return false;
}

bool TSapShareLibs::FindShareDll(const QString& AppEntry, QLibrary*& Handle, QString& ErrorMsg)
{
    ErrorMsg.clear();
    Handle = nullptr;
    if (TEntry* e = find(AppEntry)) {
        Handle = e->Handle.get();
        ErrorMsg = e->ErrorMsg;
        e->LastUse = Clock();
        return e->Result;
    }
    FEntries.append(TEntry{AppEntry, false, nullptr, QString(), Clock(), false});
    const int index = int(FEntries.size()) - 1;
    const TBusyCursor busy;
    status(AppEntry + QStringLiteral(": zavádím dynamickou knihovnu sdílení"));
    wait();
    QString libName;
    bool result = false;
    try {
        const QString app = AppNameOf ? AppNameOf(AppEntry) : QString();
        libName = LibraryName(app);
        for (const QString& path : SearchList()) {
            auto lib = std::make_shared<QLibrary>(path + app + QStringLiteral("Share"));
            if (lib->load()) {
                FEntries[index].Handle = lib;
                break;
            }
        }
        QLibrary* lib = FEntries[index].Handle.get();
        if (!lib) {
            ErrorMsg = QStringLiteral("Dynamická knihovna sdílení ") + libName + QStringLiteral(" nenalezena");
        } else if (auto version = reinterpret_cast<TShareVersion>(lib->resolve("ShareVersion")); !version) {
            ErrorMsg = QStringLiteral("V dynamické knihovně sdílení ") + libName +
                       QStringLiteral(" nenalezena procedura ShareVersion");
        } else if (ErrorMsg = VersionRefusal(libName, version()); !ErrorMsg.isEmpty()) {
        } else if (auto init = reinterpret_cast<TShareInit>(lib->resolve("ShareInit")); !init) {
            ErrorMsg = QStringLiteral("V dynamické knihovně sdílení ") + libName +
                       QStringLiteral(" nenalezena procedura ShareInit");
        } else {
            const TInitArgs args = InitArgs ? InitArgs() : TInitArgs();
            bool accepted = false;
            try {
                accepted = init(utf16(AppEntry), utf16(args.ServerAddress), args.ServerPort, utf16(args.AppName),
                                args.UserID) != 0;
                if (!accepted)
                    ErrorMsg = QStringLiteral("Odmítnuto sdílení ") + AppEntry;
            } catch (...) {
                ErrorMsg = Format(QStringLiteral("V dynamické knihovně sdílení %s nastala chyba inicializace: %s"),
                                  {AppEntry, exceptionText(std::current_exception())});
            }
            result = accepted;
        }
    } catch (...) {
        ErrorMsg = Format(QStringLiteral("V dynamické knihovně sdílení %s nastala chyba: %s"),
                          {libName, exceptionText(std::current_exception())});
        result = false;
    }
    TEntry& e = FEntries[index];
    e.Result = result;
    e.ErrorMsg = ErrorMsg;
    Handle = e.Handle.get();
    status(QString());
    return result;
}

void TSapShareLibs::LockShareDll(const QString& AppEntry)
{
    for (TEntry& e : FEntries)
        if (AnsiSameText(e.AppEntry, AppEntry))
            e.Lock = true;
}

void TSapShareLibs::UnlockShareDll(const QString& AppEntry)
{
    for (TEntry& e : FEntries)
        if (AnsiSameText(e.AppEntry, AppEntry)) {
            e.Lock = false;
            e.LastUse = Clock();
        }
}

void TSapShareLibs::release(TEntry& Entry, const QString& MissingDone) const
{
    if (auto done = reinterpret_cast<TShareDone>(Entry.Handle->resolve("ShareDone"))) {
        try {
            done();
        } catch (...) {
            MessageErrorFmt(QStringLiteral("%s: chyba metody Done: %s"),
                            {Entry.AppEntry, exceptionText(std::current_exception())});
        }
    } else {
        MessageError(MissingDone);
    }
    if (!Entry.Handle->unload())
        MessageErrorFmt(QStringLiteral("%s: chyba při uvolňování knihovny: %s"),
                        {Entry.AppEntry, Entry.Handle->errorString()});
    Entry.Handle.reset();
}

void TSapShareLibs::ReleaseUnused()
{
    const TDateTime now = Clock();
    bool released = false;
    for (int i = int(FEntries.size()) - 1; i >= 0; --i) {
        TEntry& e = FEntries[i];
        if (!e.Handle || e.Lock || now - e.LastUse <= OneMinute)
            continue;
        released = true;
        status(e.AppEntry + QStringLiteral(": uvolňuji dynamickou knihovnu sdílení"));
        wait();
        release(e, e.AppEntry + QStringLiteral(": v dynamické knihovně sdílení nenalezena procedura ShareDone"));
        FEntries[i] = FEntries.last();
        FEntries.removeLast();
    }
    // A tick that released nothing leaves what another part of the program
    // shows on the status line.
    if (released)
        status(QString());
}

void TSapShareLibs::ClearCache()
{
    for (TEntry& e : FEntries)
        if (e.Handle) {
            status(e.AppEntry + QStringLiteral(": uvolňuji dynamickou knihovnu sdílení"));
            release(e, e.AppEntry + QStringLiteral(": v dynamické knihovně sdílení nenalezena proceura ShareDone"));
        }
    status(QString());
    FEntries.clear();
}

QString TSapShareLibs::AppVersion(const QString& AppEntry)
{
    QLibrary* lib = ready(AppEntry);
    const auto fn =
        lib ? procedureShown<TShareAppVersion>(*lib, "ShareAppVersion", AppEntry + QStringLiteral(": v ")) : nullptr;
    if (!fn)
        return QString();
    return textShown(AppEntry, "AppVersion", [fn](ShareTextVar& Var) { fn(&Var); });
}

bool TSapShareLibs::AllowLevel(const QString& AppEntry, const QString& GrfTableName, const QString& Password,
                               uint16_t Level, bool& Allow, QString& ErrorMsg)
{
    Allow = false;
    QLibrary* lib = nullptr;
    if (!FindShareDll(AppEntry, lib, ErrorMsg))
        return false;
    auto fn = reinterpret_cast<TShareAllowLevel>(lib->resolve("ShareAllowLevel"));
    if (!fn) {
        ErrorMsg = AppEntry + QStringLiteral(": v dynamické knihovně sdílení nenalezena proceura ShareAllowLevel");
        return false;
    }
    try {
        Allow = fn(utf16(GrfTableName), utf16(Password), uint32_t(Level)) != 0;
    } catch (...) {
        ErrorMsg = Format(QStringLiteral("%s: chyba metody AllowLevel: %s"),
                          {AppEntry, exceptionText(std::current_exception())});
        return false;
    }
    return true;
}

QString TSapShareLibs::AllowLocalize(const QString& AppEntry, const QString& GrfTableName, const QString& Password)
{
    QLibrary* lib = ready(AppEntry);
    const auto fn =
        lib ? procedureShown<TShareAllowLocalize>(*lib, "ShareAllowLocalize", AppEntry + QStringLiteral(": v "))
            : nullptr;
    if (!fn)
        return QString();
    return textShown(AppEntry, "AllowLocalize",
                     [&](ShareTextVar& Var) { fn(&Var, utf16(GrfTableName), utf16(Password)); });
}

QLibrary* TSapShareLibs::ready(const QString& AppEntry)
{
    QLibrary* lib = nullptr;
    QString error;
    if (!FindShareDll(AppEntry, lib, error)) {
        MessageError(error);
        return nullptr;
    }
    return lib;
}

void TSapShareLibs::PackIdt(const TGrfIdt& Idt, uint8_t* Bytes)
{
    Bytes[0] = Idt.Kind;
    for (int i = 0; i < 2; ++i)
        Bytes[1 + i] = uint8_t(Idt.Level >> (8 * i));
    for (int i = 0; i < 4; ++i) {
        Bytes[3 + i] = uint8_t(uint32_t(Idt.Specif) >> (8 * i));
        Bytes[7 + i] = uint8_t(uint32_t(Idt.Number) >> (8 * i));
    }
}

TGrfIdt TSapShareLibs::UnpackIdt(const uint8_t* Bytes)
{
    TGrfIdt idt;
    idt.Kind = Bytes[0];
    idt.Level = uint16_t(Bytes[1] | (Bytes[2] << 8));
    uint32_t specif = 0, number = 0;
    for (int i = 3; i >= 0; --i) {
        specif = (specif << 8) | Bytes[3 + i];
        number = (number << 8) | Bytes[7 + i];
    }
    idt.Specif = int32_t(specif);
    idt.Number = int32_t(number);
    return idt;
}

template <class TFn, class TCall>
bool TSapShareLibs::callWithIdt(const QString& AppEntry, const char* Name, TGrfIdt& Idt, TCall Call)
{
    QLibrary* lib = ready(AppEntry);
    if (!lib)
        return false;
    LockShareDll(AppEntry);
    const auto unlock = qScopeGuard([&] { UnlockShareDll(AppEntry); });
    const auto fn = procedureShown<TFn>(*lib, Name, QStringLiteral("V "));
    if (!fn)
        return false;
    uint8_t bytes[SHARE_IDT_SIZE];
    PackIdt(Idt, bytes);
    try {
        if (!Call(fn, bytes))
            return false;
    } catch (...) {
        MessageError(exceptionText(std::current_exception()));
        return false;
    }
    Idt = UnpackIdt(bytes);
    return true;
}

bool TSapShareLibs::DbSelect(const QString& AppEntry, const QString& GrfTableName, const QString& Password,
                             uint16_t Level, TGrfIdt& Idt)
{
    return callWithIdt<TShareDbSelect>(AppEntry, "ShareDbSelect", Idt, [&](TShareDbSelect Fn, uint8_t* Bytes) {
        return Fn(utf16(GrfTableName), utf16(Password), uint32_t(Level), Bytes) != 0;
    });
}

bool TSapShareLibs::GrfSelect(const QString& AppEntry, const QString& GrfTableName, const QString& Password,
                              TGrfIdt& Idt)
{
    return callWithIdt<TShareGrfSelect>(AppEntry, "ShareGrfSelect", Idt, [&](TShareGrfSelect Fn, uint8_t* Bytes) {
        return Fn(utf16(GrfTableName), utf16(Password), Bytes) != 0;
    });
}

void TSapShareLibs::DbShow(const QString& AppEntry, const QString& GrfTableName, const QString& Password,
                           const TGrfIdt& Idt)
{
    // The library shows the object; the identifier comes back unchanged.
    TGrfIdt idt = Idt;
    callWithIdt<TShareDbShow>(AppEntry, "ShareDbShow", idt, [&](TShareDbShow Fn, uint8_t* Bytes) {
        Fn(utf16(GrfTableName), utf16(Password), Bytes);
        return true;
    });
}

namespace {

// The object variable the library fills: its identifier and stored bytes.
struct TObjectVar
{
    bool Stored = false;
    TGrfIdt Idt;
    QByteArray Data;
    ShareObjectVar Var{this, [](void* Owner, const uint8_t* Idt, const uint8_t* Data, int32_t Size) {
                           auto* self = static_cast<TObjectVar*>(Owner);
                           if (!Idt)
                               return;
                           self->Stored = true;
                           self->Idt = TSapShareLibs::UnpackIdt(Idt);
                           self->Data = Data && Size > 0 ? QByteArray(reinterpret_cast<const char*>(Data), Size)
                                                         : QByteArray();
                       }};
};

} // namespace

IGrfObjectPtr TSapShareLibs::Localize(const QString& AppEntry, const QString& GrfTableName, const QString& Password,
                                      int Index)
{
    QLibrary* lib = ready(AppEntry);
    if (!lib)
        return nullptr;
    LockShareDll(AppEntry);
    const auto unlock = qScopeGuard([&] { UnlockShareDll(AppEntry); });
    const auto fn = procedureShown<TShareLocalize>(*lib, "ShareLocalize", AppEntry + QStringLiteral(": v "));
    if (!fn)
        return nullptr;
    TObjectVar found;
    try {
        fn(&found.Var, utf16(GrfTableName), utf16(Password), int32_t(Index));
    } catch (...) {
        MessageErrorFmt(QStringLiteral("%s: chyba metody Localize: %s"),
                        {AppEntry, exceptionText(std::current_exception())});
        return nullptr;
    }
    if (!found.Stored)
        return nullptr;
    const IGrfObjectPtr obj = std::dynamic_pointer_cast<IGrfObject>(CreateMapObjectByKind(found.Idt.Kind));
    if (!obj)
        return nullptr;
    TGrfFileRec rec;
    rec.Idt = found.Idt;
    // The bytes are in the form of this program's current object version.
    rec.Version = CurrentObjectVersion;
    rec.ExpireTime = NeverExpireTime;
    rec.Data = std::make_shared<TMemoryIStream>(found.Data);
    QString log;
    if (!obj->LoadFromData(rec, log)) {
        MessageErrorFmt(QStringLiteral("%s: chyba metody Localize: %s"), {AppEntry, log});
        return nullptr;
    }
    return obj;
}

void TSapShareLibs::ObjectName(const QString& AppEntry, const TGrfIdt& Idt, QString& Name)
{
    QLibrary* lib = nullptr;
    QString error;
    if (!FindShareDll(AppEntry, lib, error))
        return;
    auto fn = reinterpret_cast<TShareObjectName>(lib->resolve("ShareObjectName"));
    if (!fn)
        return;
    TTextVar name;
    name.Value = Name;
    uint8_t bytes[SHARE_IDT_SIZE];
    PackIdt(Idt, bytes);
    try {
        fn(&name.Var, bytes);
    } catch (...) {
        return;
    }
    Name = name.Value;
}
