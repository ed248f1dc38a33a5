#include "kernel/controls/Tones.h"

#include "kernel/controls/audio/PitchedTones.h"

#include <QApplication>
#include <QTimer>

namespace {

// Where no audio output plays them: the desktop's beep at the start of every
// tone, scheduled on the event loop.
void BeepEachTone(const TTones& Tones)
{
    int at = 0;
    for (const TTone& tone : Tones) {
        at += tone.Pause;
        if (at == 0)
            QApplication::beep();
        else
            QTimer::singleShot(at, qApp, [] { QApplication::beep(); });
        at += tone.Duration;
    }
}

} // namespace

std::function<void(const TTones&)> TonePlayer = [](const TTones& Tones) { PlayTonesAtPitch(Tones, BeepEachTone); };

void PlayTones(const TTones& Tones)
{
    if (TonePlayer && !Tones.isEmpty())
        TonePlayer(Tones);
}

TTones TwoToneSignal() { return {{0, 2000, 15}, {40, 1000, 15}}; }
