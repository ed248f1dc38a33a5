#pragma once
// What a user is told when a video or sound cannot be played: the file, the
// cause in words of ours and the player's own text for those who look further.
#include <QFileInfo>
#include <QMediaPlayer>
#include <QString>

inline QString MediaFailureText(const QString& FileName, QMediaPlayer::Error Error, const QString& Detail)
{
    struct TCause
    {
        QMediaPlayer::Error Error;
        const char16_t* Text;
    };
    static constexpr TCause causes[] = {
        {QMediaPlayer::FormatError, u"formát souboru nebo jeho kodek není podporován (chybí dekodér)"},
        {QMediaPlayer::ResourceError, u"soubor nelze přečíst nebo je poškozen"},
        {QMediaPlayer::NetworkError, u"chyba sítě"},
        {QMediaPlayer::AccessDeniedError, u"přístup k souboru byl odepřen"},
    };
    QString cause = QStringLiteral("neznámá chyba přehrávače");
    for (const TCause& c : causes)
        if (c.Error == Error)
            cause = QString::fromUtf16(c.Text);
    QString text = QStringLiteral("Soubor %1 nelze přehrát: %2").arg(QFileInfo(FileName).fileName(), cause);
    if (!Detail.trimmed().isEmpty())
        text += QStringLiteral(" (") + Detail.trimmed() + u')';
    return text;
}
