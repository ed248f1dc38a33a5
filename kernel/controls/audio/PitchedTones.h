#pragma once
// Tones of their own pitch on the machine's audio output. Qt Multimedia stays
// inside this library: the header names nothing of it, so the code that
// plays tones compiles without it.
#include "kernel/controls/Tones.h"

#include <QByteArray>
#include <functional>

// The tones as 16-bit signed mono samples (native byte order) at SampleRate:
// each tone's pause as silence, then a sine of the tone's pitch for its
// length. The sine starts at zero and fades in and out over a millisecond, so
// that a short tone does not click.
QByteArray TonesPcm(const TTones& Tones, int SampleRate);

// Whether the machine has an audio output to play on (a build machine often
// has none). Tests replace it.
extern std::function<bool()> AudioOutputPresent;

// Starts the tones, one after the other with their pauses, on the default
// audio output and returns without waiting for them: the output pulls the
// samples from the event loop. Only the first call of a process waits a
// moment, for the sound server. A sequence started while
// another still sounds cuts that one short. Without an output, or when the
// output takes no 16-bit mono samples, hands the tones to Fallback instead,
// quietly.
void PlayTonesAtPitch(const TTones& Tones, const std::function<void(const TTones&)>& Fallback);
