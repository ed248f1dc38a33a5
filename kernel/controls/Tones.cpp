#include "kernel/controls/Tones.h"

#include <QApplication>
#include <QTimer>

std::function<void(const TTones&)> TonePlayer = [](const TTones& Tones) {
    int at = 0;
    for (const TTone& tone : Tones) {
        at += tone.Pause;
        if (at == 0)
            QApplication::beep();
        else
            QTimer::singleShot(at, qApp, [] { QApplication::beep(); });
        at += tone.Duration;
    }
};

void PlayTones(const TTones& Tones)
{
    if (TonePlayer && !Tones.isEmpty())
        TonePlayer(Tones);
}

TTones TwoToneSignal() { return {{0, 2000, 15}, {40, 1000, 15}}; }
