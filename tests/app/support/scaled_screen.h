#pragma once
// Tests of what a high-DPI screen shows: the running test again in a child process whose
// screens are scaled, and a probe for pictures scaled up pixel by pixel.

#include <QImage>

namespace prueba {

// True when the screens of this process are scaled by `escala`: the test goes on here. Else the
// running test is run again, alone, in a child process of this test program started with
// QT_SCALE_FACTOR=escala, and false is returned once it has ended, the test failed here when it
// failed there (or did not run).
bool EnPantallaEscalada(double escala);

// Every aligned 2 x 2 block of the picture is of one colour: what a picture drawn at half the
// size and doubled on a scale-2 screen looks like.
bool PixelesDoblados(const QImage& imagen);

}  // namespace prueba
