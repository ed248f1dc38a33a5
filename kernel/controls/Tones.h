#pragma once
// Short tones of a given pitch and length, the program's beeps. The sequence
// is handed to the player at once and never waits: the player schedules the
// tones and returns.
#include <QList>
#include <functional>

struct TTone
{
    // Silence before the tone, in ms (after the previous tone ends).
    int Pause = 0;
    // Pitch in Hz and length in ms.
    int Frequency = 0;
    int Duration = 0;

    bool operator==(const TTone&) const = default;
};

using TTones = QList<TTone>;

// Plays the tones in order. The default synthesises each tone at its pitch
// and length on the audio output (kernel/controls/audio); on a machine
// without one it sounds the desktop's beep at the start of every tone,
// scheduled on the event loop. Tests replace it to hear what would sound.
extern std::function<void(const TTones&)> TonePlayer;

// Plays through TonePlayer when there is one.
void PlayTones(const TTones& Tones);

// The two-tone signal (2000 Hz, then 1000 Hz) of a confirmation and of a
// message dialog that beeps.
TTones TwoToneSignal();
